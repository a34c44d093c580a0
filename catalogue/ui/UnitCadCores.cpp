#include "UnitCadCores.h"

#include "Dialogs.h"
#include "Helpers.h"
#include "QuantidadeEdit.h"
#include "Telas.h"
#include "UnitEstofadoCor.h"
#include "UnitMateriaCor.h"
#include "UnitMateriaEstofado.h"
#include "UnitProdutoCor.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

using namespace RegistroCores;

namespace {

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QTableView* grade(QWidget* pai, const QString& nome)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

} // namespace

EditorCores::EditorCores(Lado lado, const QString& nome, const QString& op, const LinhaCor& linha, QWidget* parent)
    : EditForm(nome, op, parent)
    , m_lado(lado)
    , m_linha(linha)
{
    const TextosLado& t = textos(lado);
    definirTitulos(t.novo, t.alterar, t.ver);
    definirMenu(QStringLiteral("|| Confirmar Cor - (F10) ||"), QStringLiteral("|| Cancelar Cor - (F12) ||"));

    const bool novo = op == QLatin1String("I");
    int chave = linha.id;
    if (novo) {
        try {
            chave = reservarChave(lado);
        } catch (const SqlError& e) {
            showError(e.message());
            chave = 0;
        }
    }
    m_edicao = std::make_unique<EdicaoComVinculos>(vinculosDoEditor(lado), novo, chave);

    montarCampos();
    if (!novo) {
        edtCor->setText(linha.dados.cor);
        edtSigla->setText(linha.dados.sigla);
    }
    reabrirVinculos();
    reabrirMaterias();
    finalizar();
    if (novo && chave == 0) {
        // Without a key nothing can be written.
        painelCampos()->setEnabled(false);
        botaoConfirmar()->setEnabled(false);
    }
    edtCor->setFocus();
}

EditorCores::~EditorCores()
{
    // Destroyed without being closed: given up, like a Cancel.
    if (!m_fechado && m_edicao) {
        try {
            m_edicao->cancelar();
        } catch (...) {
        }
    }
}

void EditorCores::montarCampos()
{
    auto* vl = new QVBoxLayout(painelCampos());
    auto* form = new QFormLayout;
    edtCor = new QLineEdit(painelCampos());
    edtCor->setObjectName(QStringLiteral("edtCor"));
    edtCor->setMaxLength(20);
    maiusculas(edtCor);
    connect(edtCor, &QLineEdit::editingFinished, this, [this] { edtCor->setText(qev::VerificaPolegada(edtCor->text())); });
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
    m_modeloVinculos = new QStandardItemModel(0, 3, this);
    m_modeloVinculos->setHorizontalHeaderLabels({QStringLiteral("P / C"), QStringLiteral("Código"), QStringLiteral("Descrição")});
    dbgProdutos = grade(painelCampos(), QStringLiteral("dbgProdutos"));
    dbgProdutos->setModel(m_modeloVinculos);
    dbgProdutos->setColumnWidth(0, 45);
    dbgProdutos->setColumnWidth(1, 60);
    colProdutos->addWidget(dbgProdutos, 1);
    auto* bp = new QHBoxLayout;
    btnAdicionarProduto = botao(painelCampos(), QStringLiteral("btnAdicionarProduto"), QStringLiteral("Adicionar Produto a Cor"));
    btnRemoverProduto = botao(painelCampos(), QStringLiteral("btnRemoverProduto"), QStringLiteral("Remover Produto da Cor"));
    connect(btnAdicionarProduto, &QPushButton::clicked, this, &EditorCores::AdicionarProduto);
    connect(btnRemoverProduto, &QPushButton::clicked, this, &EditorCores::RemoverProduto);
    bp->addWidget(btnAdicionarProduto);
    bp->addWidget(btnRemoverProduto);
    colProdutos->addLayout(bp);
    listas->addLayout(colProdutos, 1);

    // The recipe: materials used by one unit made in the colour.
    auto* colMaterias = new QVBoxLayout;
    auto* lblMaterias = new QLabel(QStringLiteral("Matérias\nUtilizadas:"), painelCampos());
    lblMaterias->setObjectName(QStringLiteral("lblMaterias"));
    colMaterias->addWidget(lblMaterias);
    m_materias = new RowModel(this);
    m_materias->setColunas({{"ID_MATERIA", "Código", ColunaGrade::Inteiro, 60},
                            {"DESCRICAO", "Descrição", ColunaGrade::Texto, 220},
                            {"DURACAO", "Uso Fab.", ColunaGrade::Quantidade, 80},
                            {"UN_MEDIDA", "UN. Medida", ColunaGrade::Texto, 70}});
    dbgMaterias = grade(painelCampos(), QStringLiteral("dbgMaterias"));
    dbgMaterias->setModel(m_materias);
    for (int c = 0; c < m_materias->colunas().size(); ++c)
        dbgMaterias->setColumnWidth(c, m_materias->colunas()[c].largura);
    colMaterias->addWidget(dbgMaterias, 1);
    auto* bm = new QHBoxLayout;
    btnAdicionarMateria = botao(painelCampos(), QStringLiteral("btnAdicionarMateria"), QStringLiteral("Adicionar Matéria-Prima ao Produto"));
    btnRemoverMateria = botao(painelCampos(), QStringLiteral("btnRemoverMateria"), QStringLiteral("Remover Matéria-Prima do Produto"));
    connect(btnAdicionarMateria, &QPushButton::clicked, this, &EditorCores::AdicionarMateria);
    connect(btnRemoverMateria, &QPushButton::clicked, this, &EditorCores::RemoverMateria);
    bm->addWidget(btnAdicionarMateria);
    bm->addWidget(btnRemoverMateria);
    colMaterias->addLayout(bm);
    listas->addLayout(colMaterias, 1);
    vl->addLayout(listas, 1);

    // Look-ups in the catalogue, usable in every mode.
    auto* consultas = new QHBoxLayout;
    auto* btnProdutos = botao(this, QStringLiteral("btnProdutos"), QStringLiteral("Produtos"));
    auto* btnConjuntos = botao(this, QStringLiteral("btnConjuntos"), QStringLiteral("Conjuntos"));
    connect(btnProdutos, &QPushButton::clicked, this, &EditorCores::Produtos);
    connect(btnConjuntos, &QPushButton::clicked, this, &EditorCores::Conjuntos);
    consultas->addWidget(btnProdutos);
    consultas->addWidget(btnConjuntos);
    consultas->addStretch();
    layoutPrincipal()->addLayout(consultas);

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

int EditorCores::chave() const { return m_edicao->chave(); }

bool EditorCores::Confirma() const { return m_edicao->salvo(); }

void EditorCores::atualizarBotoes()
{
    btnRemoverProduto->setEnabled(m_modeloVinculos->rowCount() > 0);
    btnRemoverMateria->setEnabled(m_materias->rowCount() > 0);
}

void EditorCores::mostrarVinculos()
{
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
    if (m_modeloVinculos->rowCount() > 0)
        dbgProdutos->selectRow(linha);
    atualizarBotoes();
}

void EditorCores::reabrirVinculos()
{
    try {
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

void EditorCores::reabrirMaterias()
{
    const QModelIndex atual = dbgMaterias->currentIndex();
    const QString antes = atual.isValid() ? m_materias->valor(atual.row(), QStringLiteral("ID_MATERIA")).toString() : QString();
    try {
        m_materias->carregar(Vinculos::listar(textos(m_lado).materias, chave()));
    } catch (const SqlError& e) {
        showError(e.message());
        m_materias->limpar();
    }
    const int r = m_materias->linhaDaChave(QStringLiteral("ID_MATERIA"), antes);
    if (m_materias->rowCount() > 0)
        dbgMaterias->selectRow(r >= 0 ? r : 0);
    atualizarBotoes();
}

void EditorCores::AdicionarProduto()
{
    if (!btnAdicionarProduto->isEnabled() || chave() == 0)
        return;
    const DonoVinculo dono = m_edicao->dono([this] { reabrirVinculos(); });
    if (m_lado == Lado::Cor) {
        TFrmProdutoCor picker(dono, this);
        openModal(&picker);
    } else {
        TFrmEstofadoCor picker(dono, this);
        openModal(&picker);
    }
}

void EditorCores::RemoverProduto()
{
    const QModelIndex atual = dbgProdutos->currentIndex();
    if (!atual.isValid() || atual.row() >= m_lista.size())
        return;
    // Only the list on screen: the links follow at Confirm.
    const LinhaVinculoCor l = m_lista.takeAt(atual.row());
    if (!m_retiradas.contains(l))
        m_retiradas << l;
    mostrarVinculos();
    if (m_modeloVinculos->rowCount() > 0)
        dbgProdutos->selectRow(qMin(atual.row(), m_modeloVinculos->rowCount() - 1));
}

void EditorCores::AdicionarMateria()
{
    if (!btnAdicionarMateria->isEnabled() || chave() == 0)
        return;
    const DonoVinculo dono = m_edicao->dono([this] { reabrirMaterias(); });
    if (m_lado == Lado::Cor) {
        TFrmMateriaCor picker(dono, this);
        openModal(&picker);
    } else {
        TFrmMateriaEstofado picker(dono, this);
        openModal(&picker);
    }
}

void EditorCores::RemoverMateria()
{
    const QModelIndex atual = dbgMaterias->currentIndex();
    if (!atual.isValid())
        return;
    // At once, and not journalled: Cancel doesn't bring it back.
    try {
        Vinculos::remover(textos(m_lado).materias, chave(), m_materias->inteiro(atual.row(), QStringLiteral("ID_MATERIA")));
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    reabrirMaterias();
}

void EditorCores::Produtos()
{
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
    m_edicao->proximoNovo(reservarChave(m_lado));
    m_retiradas.clear();
    reabrirVinculos();
    reabrirMaterias();
    edtCor->clear();
    edtSigla->clear();
    edtCor->setFocus();
}

void EditorCores::Confirmar()
{
    const TextosLado& t = textos(m_lado);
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
    try {
        if ((incluindo || nome != m_linha.dados.cor) && nomeExiste(m_lado, nome)) {
            falha(edtCor, t.duplicado);
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    const DadosCor d{nome, sigla};
    if (incluindo) {
        if (!gravar([&] { incluir(m_lado, chave(), d, m_lista, m_retiradas); }))
            return;
        m_edicao->marcarSalvo();
        ++m_incluidas;
        if (askYesNo(t.cadastrada)) {
            try {
                novaChave();
                return;
            } catch (const SqlError& e) {
                showError(e.message());
            }
        }
        concluir();
    } else {
        if (!gravar([&] { alterar(m_lado, chave(), d, m_lista, m_retiradas); }))
            return;
        m_retiradas.clear();
        showMessage(t.alterada);
        concluir();
    }
}

void EditorCores::reject()
{
    if (!m_fechado) {
        try {
            m_edicao->cancelar();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::reject();
}

void EditorCores::done(int r)
{
    if (!m_fechado) {
        m_fechado = true;
        try {
            m_edicao->encerrar();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::done(r);
}

// ---------------------------------------------------------------- TFrmCadCores

TFrmCadCores::TFrmCadCores(const QString& op, const LinhaCor& linha, QWidget* parent)
    : EditorCores(Lado::Cor, QStringLiteral("FrmCadCores"), op, linha, parent)
{
}
