/*
 * Builds the cell maintenance dialog: a combo of cells on top, the chosen cell's members on the
 * left, employees without a cell on the right, and arrow buttons between the two grids. Each
 * action calls Celulas (criar, excluir, incluirMembro, retirarMembro) at once and then reloads.
 * carregarCelulas rebuilds the combo, and celulaEscolhida refills both grids, so the screen shows
 * what those queries return rather than edits held in memory. The combo's first entry is a
 * "NENHUMA CÉLULA" placeholder with data 0. celula() reads that data, and a value of 0 or below
 * empties both grids and disables the cell-specific buttons.
 */
#include "UnitCelulas.h"

#include "Celulas.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "SeletorItens.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {


QTableView* grade(QWidget* pai, const char* nome, RowModel* m)
{
    // Both grids share these columns. ID_FUNCIONARIO is read as text and is the value handed to
    // incluirMembro and retirarMembro.
    return gradeSeletor(pai, nome, m, {{"ID_FUNCIONARIO", "Cód.", ColunaGrade::Texto, 120}, {"NOME", "Funcionário", ColunaGrade::Texto, 260}});
}

} // namespace

TFrmCelulas::TFrmCelulas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCelulas"));
    setWindowTitle(QStringLiteral("Células"));
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Célula:"), this));
    cbCelulas = new QComboBox(this);
    cbCelulas->setObjectName(QStringLiteral("cbCelulas"));
    topo->addWidget(cbCelulas, 1);
    btnIncluirCelula = botaoSeletor(this, "btnIncluirCelula", QStringLiteral("+"), QStringLiteral("Incluir Nova Célula"));
    btnExcluirCelula = botaoSeletor(this, "btnExcluirCelula", QStringLiteral("-"), QStringLiteral("Excluir Célula Selecionada"));
    topo->addWidget(btnIncluirCelula);
    topo->addWidget(btnExcluirCelula);
    l->addLayout(topo);

    auto* meio = new QHBoxLayout;
    auto* gbMembros = new QGroupBox(QStringLiteral("Funcionários em Célula:"), this);
    auto* lm = new QVBoxLayout(gbMembros);
    m_membros = new RowModel(this);
    dbgMembros = grade(gbMembros, "dbgMembros", m_membros);
    lm->addWidget(dbgMembros);
    meio->addWidget(gbMembros, 1);
    auto* setas = new QVBoxLayout;
    btnIncluirFuncionario = botaoSeletor(this, "btnIncluirFuncionario", QStringLiteral("<<"), QStringLiteral("Incluir Funcionário na Célula"));
    btnRetirarFuncionario = botaoSeletor(this, "btnRetirarFuncionario", QStringLiteral(">>"), QStringLiteral("Retirar Funcionário da Célula"));
    setas->addStretch();
    setas->addWidget(btnIncluirFuncionario);
    setas->addWidget(btnRetirarFuncionario);
    setas->addStretch();
    meio->addLayout(setas);
    auto* gbSem = new QGroupBox(QStringLiteral("Funcionários Sem Célula"), this);
    auto* ls = new QVBoxLayout(gbSem);
    m_semCelula = new RowModel(this);
    dbgSemCelula = grade(gbSem, "dbgSemCelula", m_semCelula);
    ls->addWidget(dbgSemCelula);
    meio->addWidget(gbSem, 1);
    l->addLayout(meio, 1);

    auto* baixo = new QHBoxLayout;
    baixo->addStretch();
    auto* btnSair = botaoSeletor(this, "btnSair", QStringLiteral("Sair"), QString());
    baixo->addWidget(btnSair);
    l->addLayout(baixo);
    auto* sair = new QAction(QStringLiteral("|| Sair - (Ctrl + X) ||"), this);
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    // Ctrl+X and the Sair button both reject the dialog.
    connect(sair, &QAction::triggered, this, &QDialog::reject);
    addAction(sair);

    connect(btnIncluirCelula, &QPushButton::clicked, this, &TFrmCelulas::IncluirCelula);
    connect(btnExcluirCelula, &QPushButton::clicked, this, &TFrmCelulas::ExcluirCelula);
    connect(btnIncluirFuncionario, &QPushButton::clicked, this, &TFrmCelulas::IncluirFuncionario);
    connect(btnRetirarFuncionario, &QPushButton::clicked, this, &TFrmCelulas::RetirarFuncionario);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Connected after setup. The first fill goes through carregarCelulas, which blocks this signal
    // and calls celulaEscolhida itself.
    connect(cbCelulas, &QComboBox::currentIndexChanged, this, &TFrmCelulas::celulaEscolhida);

    resize(820, 480);
    aplicarHabitos(this, false);
    // 0 selects the placeholder, so the dialog opens with empty grids. The add-cell button is the
    // only cell or member button enabled.
    carregarCelulas(0);
}

int TFrmCelulas::celula() const
{
    // Reads the item data, not the visible text. The placeholder yields 0, and so does an empty
    // combo.
    return cbCelulas->currentData().toInt();
}

void TFrmCelulas::carregarCelulas(int escolher)
{
    {
        // Signals are blocked while the combo is rebuilt, because clear and addItem would
        // otherwise fire currentIndexChanged on the way. celulaEscolhida runs once at the end
        // instead.
        const QSignalBlocker b(cbCelulas);
        cbCelulas->clear();
        cbCelulas->addItem(QStringLiteral("NENHUMA CÉLULA"), 0);
        try {
            for (int c : Celulas::lista())
                cbCelulas->addItem(QString::number(c), c);
        } catch (const SqlError& e) {
            showError(e.message());
        }
        // findData returns -1 when escolher is not listed, and qMax turns that into 0, the
        // placeholder. Example: escolher 5 found at index 3 selects index 3; escolher 99 not found
        // selects index 0.
        cbCelulas->setCurrentIndex(qMax(0, cbCelulas->findData(escolher)));
    }
    celulaEscolhida();
}

void TFrmCelulas::celulaEscolhida()
{
    const int c = celula();
    try {
        if (c > 0) {
            m_membros->carregar(Celulas::membros(c));
            // The list of employees without a cell is read only when a cell is chosen. With the
            // placeholder both grids stay empty, so nobody can be moved.
            m_semCelula->carregar(Celulas::semCelula());
        } else {
            m_membros->limpar();
            m_semCelula->limpar();
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Selecting the first rows gives IncluirFuncionario and RetirarFuncionario a current index
    // without a click.
    if (m_membros->rowCount() > 0)
        dbgMembros->selectRow(0);
    if (m_semCelula->rowCount() > 0)
        dbgSemCelula->selectRow(0);
    atualizarBotoes();
}

void TFrmCelulas::atualizarBotoes()
{
    const bool escolhida = celula() > 0;
    btnExcluirCelula->setEnabled(escolhida);
    // Moving someone in needs a chosen cell and a row in the no-cell grid. Moving someone out
    // needs a chosen cell and a member.
    btnIncluirFuncionario->setEnabled(escolhida && m_semCelula->rowCount() > 0);
    btnRetirarFuncionario->setEnabled(escolhida && m_membros->rowCount() > 0);
}

void TFrmCelulas::IncluirCelula()
{
    int nova = 0;
    try {
        nova = Celulas::criar();
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Reloads with the new cell's number so the combo lands on it. If criar threw, nothing is
    // reloaded.
    carregarCelulas(nova);
}

void TFrmCelulas::ExcluirCelula()
{
    const int c = celula();
    if (c <= 0)
        return;
    try {
        Celulas::excluir(c);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Reloads with 0 even after an error, so the combo returns to the placeholder either way.
    carregarCelulas(0);
}

void TFrmCelulas::IncluirFuncionario()
{
    const int c = celula();
    const QModelIndex i = dbgSemCelula->currentIndex();
    // Acts on the current row of the no-cell grid. With no current index, or no cell chosen,
    // nothing is sent.
    if (c <= 0 || !i.isValid())
        return;
    try {
        Celulas::incluirMembro(c, m_semCelula->texto(i.row(), QStringLiteral("ID_FUNCIONARIO")));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Both grids are read again after the call, whether it succeeded or not.
    celulaEscolhida();
}

void TFrmCelulas::RetirarFuncionario()
{
    const int c = celula();
    const QModelIndex i = dbgMembros->currentIndex();
    if (c <= 0 || !i.isValid())
        return;
    try {
        Celulas::retirarMembro(c, m_membros->texto(i.row(), QStringLiteral("ID_FUNCIONARIO")));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Both grids are read again, so the employee appears wherever the query now places them.
    celulaEscolhida();
}
