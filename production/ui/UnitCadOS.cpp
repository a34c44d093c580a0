/*
 * An editor for a service order in one of three modes from `op`: insert, alter or view. In insert
 * mode a key is reserved when the editor opens. In alter mode a `DiarioAlteracao` is created and
 * handed to the product picker. The picker writes items at once and reloads the grid through a
 * callback. Removing a row only adds its item key to `m_ocultos`, which is passed to
 * `OrdensServico::confirmar`. Closing without confirming runs `descartar` once, from `done` or the
 * destructor.
 */
#include "UnitCadOS.h"

#include "Clock.h"
#include "DiarioAlteracao.h"
#include "Dialogs.h"
#include "EdicaoProducao.h"
#include "GradeItensOS.h"
#include "Celulas.h"
#include "OrdensServico.h"
#include "SeletorItens.h"
#include "Telas.h"
#include "UnitOSItems.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmCadOS::TFrmCadOS(const QString& op, int idOS, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadOS"), op, parent)
{
    definirTitulos(QStringLiteral("Nova Ordem de Serviço"), QStringLiteral("Alterar Ordem de Serviço"),
                   QStringLiteral("Ver Ordem de Serviço"));
    definirMenu(QStringLiteral("|| Confirmar Repasse - (F10) ||"), QStringLiteral("|| Cancelar Repasse - (F12) ||"));

    auto* v = new QVBoxLayout(painelCampos());
    auto* topo = new QHBoxLayout;
    auto* form = new QFormLayout;
    lblCodigo = new QLabel(painelCampos());
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    form->addRow(QStringLiteral("CÓDIGO DA ORDEM DE SERVIÇO:"), lblCodigo);
    // A new order is dated today; an existing one has this overwritten with its stored date below.
    edtData = new QDateEdit(Clock::today(), painelCampos());
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setCalendarPopup(true);
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    form->addRow(QStringLiteral("Data da OS:"), edtData);
    cbCelula = new QComboBox(painelCampos());
    cbCelula->setObjectName(QStringLiteral("cbCelula"));
    form->addRow(QStringLiteral("Célula N.º:"), cbCelula);
    topo->addLayout(form, 1);
    m_membros = new RowModel(this);
    m_membros->setColunas({{"NOME", "Funcionário", ColunaGrade::Texto, 220}});
    auto* dbgMembros = new QTableView(painelCampos());
    dbgMembros->setObjectName(QStringLiteral("dbgMembros"));
    dbgMembros->setModel(m_membros);
    dbgMembros->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgMembros->verticalHeader()->hide();
    dbgMembros->horizontalHeader()->setStretchLastSection(true);
    dbgMembros->setMaximumHeight(120);
    topo->addWidget(dbgMembros, 1);
    v->addLayout(topo);

    auto* l = new QHBoxLayout;
    m_lista = new RowModel(this);
    m_grade = gradeItensOS(painelCampos(), "dbgItensOS", m_lista);
    l->addWidget(m_grade, 1);
    auto* lateral = new QVBoxLayout;
    btnMais = botaoSeletor(painelCampos(), "btnMais", QStringLiteral("+"), QStringLiteral("Adicionar Produto a OS"));
    btnMenos = botaoSeletor(painelCampos(), "btnMenos", QStringLiteral("-"), QStringLiteral("Remover Produto da OS"));
    auto* btnProdutos = botaoSeletor(painelCampos(), "btnProdutos", QStringLiteral("Produtos"));
    lateral->addWidget(btnMais);
    lateral->addWidget(btnMenos);
    lateral->addSpacing(12);
    lateral->addWidget(btnProdutos);
    lateral->addStretch();
    l->addLayout(lateral);
    v->addLayout(l, 1);

    connect(btnMais, &QPushButton::clicked, this, &TFrmCadOS::Mais);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmCadOS::Menos);
    connect(btnProdutos, &QPushButton::clicked, this, &TFrmCadOS::AbrirProdutos);
    connect(cbCelula, &QComboBox::currentIndexChanged, this, &TFrmCadOS::celulaEscolhida);

    resize(900, 560);
    // The base form is finished before the data loads, so a load error is shown over a built form.
    finalizar();

    // The "none" entry carries 0, which `Confirmar` rejects as no cell chosen.
    cbCelula->addItem(QStringLiteral("NENHUMA CÉLULA"), 0);
    try {
        for (int c : Celulas::lista())
            cbCelula->addItem(QString::number(c), c);
        if (OP() == QLatin1String("I")) {
            // If reserving fails, `m_chave` stays 0: the code label is blank, the list is empty
            // and `Mais` does nothing.
            m_chave = OrdensServico::reservarChave();
        } else {
            m_chave = idOS;
            if (const auto l = OrdensServico::linha(idOS)) {
                edtData->setDate(l->data);
                int i = cbCelula->findData(l->celula);
                // A stored cell no longer in the cell list is added, so the order still shows the
                // cell it was saved with.
                if (i < 0 && l->celula != 0) {
                    cbCelula->addItem(QString::number(l->celula), l->celula);
                    i = cbCelula->count() - 1;
                }
                cbCelula->setCurrentIndex(qMax(0, i));
            }
            // Only alteration keeps a journal. Viewing writes nothing, and a new order is cleaned
            // up by its key.
            if (OP() == QLatin1String("A"))
                m_diario = std::make_unique<DiarioAlteracao>();
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
    lblCodigo->setText(m_chave > 0 ? QString::number(m_chave) : QString());
    recarregarLista();
    if (OP() == QLatin1String("I"))
        edtData->setFocus();
    else
        btnMais->setFocus();
}

TFrmCadOS::~TFrmCadOS()
{
    // Covers closes that never go through `done`; the `m_descartado` guard keeps it to one run.
    descartar();
}

void TFrmCadOS::celulaEscolhida()
{
    const int c = cbCelula->currentData().toInt();
    try {
        // A cell of 0 ("NENHUMA CÉLULA") has no members to show.
        if (c > 0)
            m_membros->carregar(Celulas::membros(c));
        else
            m_membros->limpar();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmCadOS::recarregarLista()
{
    try {
        if (m_chave > 0)
            m_lista->carregar(OrdensServico::itens(m_chave, m_ocultos));
        else
            m_lista->limpar();
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (m_lista->rowCount() > 0)
        m_grade->selectRow(m_lista->rowCount() - 1);
    btnMenos->setEnabled(m_lista->rowCount() > 0 && OP() != QLatin1String("V"));
}

void TFrmCadOS::Mais()
{
    if (OP() == QLatin1String("V") || m_chave <= 0)
        return;
    // The picker reloads this grid each time it writes, and once more after it closes. With no
    // journal (insert mode) the picker gets a null pointer.
    TFrmOSItems picker(m_chave, m_diario.get(), [this] { recarregarLista(); }, this);
    openModal(&picker);
    recarregarLista();
}

void TFrmCadOS::Menos()
{
    if (OP() == QLatin1String("V"))
        return;
    const QModelIndex i = m_grade->currentIndex();
    // With nothing selected, the last row is taken. An empty list gives -1 and nothing happens.
    const int r = i.isValid() ? i.row() : m_lista->rowCount() - 1;
    if (r < 0)
        return;
    // The item is only hidden here; what is hidden goes to `OrdensServico::confirmar` and is never
    // deleted directly by this form.
    m_ocultos << m_lista->inteiro(r, QStringLiteral("ID_OS_ITEM"));
    recarregarLista();
}

void TFrmCadOS::AbrirProdutos()
{
    abrirTela(QStringLiteral("TFrmProdutos"), this);
    // The product screen may change names or prices shown in the grid, so the list is read again.
    recarregarLista();
}

void TFrmCadOS::Confirmar()
{
    if (OP() == QLatin1String("V"))
        return;
    if (m_lista->rowCount() == 0) {
        falha(btnMais, QStringLiteral("Inclua os Produtos a Serem produzidos"));
        return;
    }
    const int celula = cbCelula->currentData().toInt();
    if (celula <= 0) {
        falha(cbCelula, QStringLiteral("Selecione a Célula Desejada!"));
        return;
    }
    // The default applies only when the call throws, and that path returns before using it.
    OrdensServico::Confirmacao res = OrdensServico::Confirmacao::SemItens;
    try {
        res = OrdensServico::confirmar(OP(), m_chave, edtData->date(), celula, m_ocultos);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Even with rows on screen, confirmation can report no items, so the list is reloaded to show
    // what remains.
    if (res == OrdensServico::Confirmacao::SemItens) {
        recarregarLista();
        falha(btnMais, QStringLiteral("Inclua os Produtos a Serem produzidos"));
        return;
    }
    // The flag is set before the journal closes, so `descartar` later keeps the added items
    // instead of removing them.
    m_confirma = true;
    encerrarDiario(m_diario.get());
    showMessage(OP() == QLatin1String("I") ? QStringLiteral("OS Cadastrada com Sucesso!") : QStringLiteral("OS Alterada com Sucesso!"));
    concluir();
}

void TFrmCadOS::done(int r)
{
    // Cleanup runs before the base `done`, so it finishes before the dialog ends.
    descartar();
    EditForm::done(r);
}

// However the editor closes unconfirmed: a new order leaves nothing under its key, an
// alteration takes out what it added; only this session's journal rows go.
void TFrmCadOS::descartar()
{
    // `done` and the destructor both call this; the second call returns at once, so items are not
    // removed twice and the journal is not closed twice.
    if (m_descartado)
        return;
    m_descartado = true;
    descartarEdicao(
        OP() == QLatin1String("I"), m_confirma, m_chave, m_diario.get(), [](int os) { OrdensServico::descartarItens(os); },
        [](int os, const DiarioAlteracao& d) { OrdensServico::removerItens(os, d.chaves(QStringLiteral("P"))); });
}
