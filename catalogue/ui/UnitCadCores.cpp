/*
 * Builds the editor that colours and fabric colours share, with the side chosen by Lado: the name
 * and abbreviation boxes, a grid of the products and sets linked to the key, and a recipe grid
 * that the EditorVinculos base runs. The links are read into m_lista and shown through
 * m_modeloVinculos in the same order, so a grid row number is an index into m_lista. Rows the user
 * takes out are kept in m_retiradas, filtered out of every reload, and handed to the write
 * together with m_lista at Confirm.
 */
#include "UnitCadCores.h"

#include "Dialogs.h"
#include "Helpers.h"
#include "QuantidadeEdit.h"
#include "Telas.h"
#include "UnitEstofadoCor.h"
#include "UnitMateriaCor.h"
#include "UnitMateriaEstofado.h"
#include "UnitProdutoCor.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace RegistroCores;

// The side picks the texts, the link tables and the pickers. iniciarEdicao is called before any
// list is loaded because reabrirVinculos and the recipe grid read chave(); the lambda gives the
// base a way to reserve a key for this side.
EditorCores::EditorCores(Lado lado, const QString& nome, const QString& op, const LinhaCor& linha, QWidget* parent)
    : EditorVinculos(nome, op, parent)
    , m_lado(lado)
    , m_linha(linha)
{
    const TextosLado& t = textos(lado);
    definirTitulos(t.novo, t.alterar, t.ver);
    definirMenu(QStringLiteral("|| Confirmar Cor - (F10) ||"), QStringLiteral("|| Cancelar Cor - (F12) ||"));
    iniciarEdicao(vinculosDoEditor(lado), linha.id, [lado] { return reservarChave(lado); });

    // montarCampos must run before the reloads below, which fill the m_modeloVinculos, dbgProdutos
    // and m_gMaterias it creates.
    montarCampos();
    // Alter and view start from the list's row; a new colour starts with empty boxes.
    if (OP() != QLatin1String("I")) {
        edtCor->setText(linha.dados.cor);
        edtSigla->setText(linha.dados.sigla);
    }
    reabrirVinculos();
    reabrirMaterias();
    finalizar();
    bloquearSemChave();
    edtCor->setFocus();
}

void EditorCores::montarCampos()
{
    auto* vl = new QVBoxLayout(painelCampos());
    auto* form = new QFormLayout;
    edtCor = new QLineEdit(painelCampos());
    edtCor->setObjectName(QStringLiteral("edtCor"));
    edtCor->setMaxLength(20);
    maiusculas(edtCor);
    // Confirmar applies VerificaPolegada again, so a name confirmed without leaving the box is
    // normalised as well.
    normalizarAoSair(edtCor, qev::VerificaPolegada);
    form->addRow(QStringLiteral("Cor:"), edtCor);
    edtSigla = new QLineEdit(painelCampos());
    edtSigla->setObjectName(QStringLiteral("edtSigla"));
    edtSigla->setMaxLength(5);
    maiusculas(edtSigla);
    form->addRow(QStringLiteral("Sigla de Impressão:"), edtSigla);
    vl->addLayout(form);

    auto* listas = new QHBoxLayout;

    // Products and sets made in the colour.
    auto* colProdutos = new QVBoxLayout;
    auto* lblProdutos = new QLabel(QStringLiteral("Produtos\nFabricados:"), painelCampos());
    lblProdutos->setObjectName(QStringLiteral("lblProdutos"));
    colProdutos->addWidget(lblProdutos);
    // Three columns: the type letter ('P' product, 'C' set), the code and the description, filled
    // by mostrarVinculos in that order.
    m_modeloVinculos = new QStandardItemModel(0, 3, this);
    m_modeloVinculos->setHorizontalHeaderLabels({QStringLiteral("P / C"), QStringLiteral("Código"), QStringLiteral("Descrição")});
    dbgProdutos = gradeEditor(painelCampos(), QStringLiteral("dbgProdutos"), m_modeloVinculos);
    dbgProdutos->setColumnWidth(0, 45);
    dbgProdutos->setColumnWidth(1, 60);
    colProdutos->addWidget(dbgProdutos, 1);
    auto* bp = new QHBoxLayout;
    btnAdicionarProduto = botaoEditor(painelCampos(), QStringLiteral("btnAdicionarProduto"), QStringLiteral("Adicionar Produto a Cor"));
    btnRemoverProduto = botaoEditor(painelCampos(), QStringLiteral("btnRemoverProduto"), QStringLiteral("Remover Produto da Cor"));
    connect(btnAdicionarProduto, &QPushButton::clicked, this, &EditorCores::AdicionarProduto);
    connect(btnRemoverProduto, &QPushButton::clicked, this, &EditorCores::RemoverProduto);
    bp->addWidget(btnAdicionarProduto);
    bp->addWidget(btnRemoverProduto);
    colProdutos->addLayout(bp);
    listas->addLayout(colProdutos, 1);

    // The recipe: materials used by one unit made in the colour.
    m_gMaterias = &novaGrade({.vinculo = textos(m_lado).materias,
                              .campoFilho = QStringLiteral("ID_MATERIA"),
                              .colunas = {{"ID_MATERIA", "Código", ColunaGrade::Inteiro, 60},
                                          {"DESCRICAO", "Descrição", ColunaGrade::Texto, 220},
                                          {"DURACAO", "Uso Fab.", ColunaGrade::Quantidade, 80},
                                          {"UN_MEDIDA", "UN. Medida", ColunaGrade::Texto, 70}},
                              .nomeGrade = QStringLiteral("dbgMaterias"),
                              .legenda = QStringLiteral("Matérias\nUtilizadas:"),
                              .nomeLegenda = QStringLiteral("lblMaterias"),
                              .nomeMais = QStringLiteral("btnAdicionarMateria"),
                              .textoMais = QStringLiteral("Adicionar Matéria-Prima ao Produto"),
                              .nomeMenos = QStringLiteral("btnRemoverMateria"),
                              .textoMenos = QStringLiteral("Remover Matéria-Prima do Produto"),
                              .abrirSeletor = m_lado == Lado::Cor ? seletor<TFrmMateriaCor>()
                                                                  : seletor<TFrmMateriaEstofado>()},
                             painelCampos(), listas);
    vl->addLayout(listas, 1);

    // Look-ups in the catalogue, usable in every mode.
    auto* consultas = new QHBoxLayout;
    // Parented to the window and placed in the main layout, outside the fields panel.
    auto* btnProdutos = botaoEditor(this, QStringLiteral("btnProdutos"), QStringLiteral("Produtos"));
    auto* btnConjuntos = botaoEditor(this, QStringLiteral("btnConjuntos"), QStringLiteral("Conjuntos"));
    connect(btnProdutos, &QPushButton::clicked, this, &EditorCores::Produtos);
    connect(btnConjuntos, &QPushButton::clicked, this, &EditorCores::Conjuntos);
    consultas->addWidget(btnProdutos);
    consultas->addWidget(btnConjuntos);
    consultas->addStretch();
    layoutPrincipal()->addLayout(consultas);

    // The menu bar may be absent; each action is still added to the window itself, so its shortcut
    // works either way.
    auto* menu = findChild<QMenuBar*>(QStringLiteral("MainMenu1"));
    auto acao = [&](const QString& nome, const QString& texto, const QKeySequence& tecla, void (EditorCores::*slot)()) {
        auto* a = new QAction(texto, this);
        a->setObjectName(nome);
        a->setShortcut(tecla);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        if (menu)
            menu->addAction(a);
    };
    acao(QStringLiteral("actProdutos"), QStringLiteral("|| Produtos - (Ctrl + P) ||"), QKeySequence(Qt::CTRL | Qt::Key_P),
         &EditorCores::Produtos);
    acao(QStringLiteral("actConjuntos"), QStringLiteral("|| Conjuntos - (Ctrl + J) ||"), QKeySequence(Qt::CTRL | Qt::Key_J),
         &EditorCores::Conjuntos);
    resize(860, 520);
}

void EditorCores::atualizarBotoes()
{
    // Remove needs a row to act on; habilitarBotoes then applies the base's rules to the other
    // buttons.
    btnRemoverProduto->setEnabled(m_modeloVinculos->rowCount() > 0);
    habilitarBotoes();
}

void EditorCores::mostrarVinculos()
{
    // The selected row is remembered by its type and code joined, so 'P' with code 12 gives "P12"
    // and the same link is selected again after the rebuild; when it is gone, row 0 is selected.
    const QModelIndex atual = dbgProdutos->currentIndex();
    const QString antes = atual.isValid() ? m_modeloVinculos->index(atual.row(), 0).data().toString()
            + m_modeloVinculos->index(atual.row(), 1).data().toString()
                                          : QString();
    m_modeloVinculos->removeRows(0, m_modeloVinculos->rowCount());
    int linha = 0;
    for (int i = 0; i < m_lista.size(); ++i) {
        const LinhaVinculoCor& l = m_lista[i];
        QList<QStandardItem*> itens{new QStandardItem(QString(l.tipo)), new QStandardItem(QString::number(l.codigo)),
                                    new QStandardItem(l.descricao)};
        itens[1]->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_modeloVinculos->appendRow(itens);
        if (QString(l.tipo) + QString::number(l.codigo) == antes)
            linha = i;
    }
    // An empty list leaves nothing selected.
    if (m_modeloVinculos->rowCount() > 0)
        dbgProdutos->selectRow(linha);
    atualizarBotoes();
}

void EditorCores::reabrirVinculos()
{
    try {
        // A read error is shown and leaves an empty list rather than stale rows.
        m_lista = vinculos(m_lado, chave());
    } catch (const SqlError& e) {
        showError(e.message());
        m_lista.clear();
    }
    // What was taken out of the list stays out until Confirm or Cancel.
    for (const LinhaVinculoCor& r : std::as_const(m_retiradas))
        m_lista.removeAll(r);
    mostrarVinculos();
}

void EditorCores::reabrirMaterias() { recarregar(*m_gMaterias); }

void EditorCores::AdicionarProduto()
{
    // Returns quietly when the button is disabled or there is no key, since the picker's rows are
    // written under chave().
    if (!btnAdicionarProduto->isEnabled() || chave() == 0)
        return;
    const auto abrir = m_lado == Lado::Cor ? seletor<TFrmProdutoCor>() : seletor<TFrmEstofadoCor>();
    // The callback passed through dono reloads the list, so the picker's new rows appear and
    // earlier removals stay hidden.
    abrir(dono([this] { reabrirVinculos(); }));
}

void EditorCores::RemoverProduto()
{
    const QModelIndex atual = dbgProdutos->currentIndex();
    // Grid rows follow m_lista's order, so the row number indexes the list; the bound check covers
    // a grid out of step with it.
    if (!atual.isValid() || atual.row() >= m_lista.size())
        return;
    // Only the list on screen: the links follow at Confirm.
    const LinhaVinculoCor l = m_lista.takeAt(atual.row());
    if (!m_retiradas.contains(l))
        m_retiradas << l;
    mostrarVinculos();
    // mostrarVinculos falls back to row 0 because the removed link is gone; this selects the
    // neighbour instead: removing row 2 of three leaves two rows and selects row 1.
    if (m_modeloVinculos->rowCount() > 0)
        dbgProdutos->selectRow(qMin(atual.row(), m_modeloVinculos->rowCount() - 1));
}

void EditorCores::AdicionarMateria() { adicionar(*m_gMaterias); }

void EditorCores::RemoverMateria() { remover(*m_gMaterias); }

void EditorCores::Produtos()
{
    // The browsing screen opens with this editor as parent, and the links are read again
    // afterwards.
    abrirTela(QStringLiteral("TFrmProdutos"), this);
    reabrirVinculos();
}

void EditorCores::Conjuntos()
{
    abrirTela(QStringLiteral("TFrmConjuntos"), this);
    reabrirVinculos();
}

void EditorCores::novaChave()
{
    // The removals belonged to the colour just saved, so they are dropped before the links are
    // read under the key chave() now returns.
    m_retiradas.clear();
    reabrirVinculos();
    edtCor->clear();
    edtSigla->clear();
    edtCor->setFocus();
}

void EditorCores::Confirmar()
{
    const TextosLado& t = textos(m_lado);
    // Trimmed, upper-cased and normalised as when the box is left; the name is checked before the
    // abbreviation, and each failure points at its own box.
    const QString nome = qev::VerificaPolegada(edtCor->text().trimmed().toUpper());
    const QString sigla = edtSigla->text().trimmed().toUpper();
    if (nome.isEmpty()) {
        falha(edtCor, t.nomeInvalido);
        return;
    }
    if (sigla.isEmpty()) {
        falha(edtSigla, t.siglaInvalida);
        return;
    }
    const bool incluindo = OP() == QLatin1String("I");
    const DadosCor d{nome, sigla};
    // The name is checked with the write, one workstation at a time.
    bool livre = false;
    // incluir and alterar receive both the links on screen and those taken out, and report through
    // livre whether the name was free; a false gravar means the write failed and the editor stays
    // open.
    if (incluindo) {
        if (!gravar([&] { livre = incluir(m_lado, chave(), d, m_lista, m_retiradas); }))
            return;
        if (!livre) {
            falha(edtCor, t.duplicado);
            return;
        }
        // novaChave is handed to cadastrarOutro to reset the screen for another colour.
        cadastrarOutro(t.cadastrada, [this] { novaChave(); });
    } else {
        if (!gravar([&] { livre = alterar(m_lado, chave(), d, m_lista, m_retiradas); }))
            return;
        if (!livre) {
            falha(edtCor, t.duplicado);
            return;
        }
        // The removals are now written, so the journal is emptied before the editor closes.
        m_retiradas.clear();
        showMessage(t.alterada);
        concluir();
    }
}

// ---------------------------------------------------------------- TFrmCadCores

TFrmCadCores::TFrmCadCores(const QString& op, const LinhaCor& linha, QWidget* parent)
    : EditorCores(Lado::Cor, QStringLiteral("FrmCadCores"), op, linha, parent)
{
}
