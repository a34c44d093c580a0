/*
 * Shows the result of the production-cost calculation. The constructor builds a menu bar of
 * shortcut actions, a read-only single-row-selection grid over a RowModel, and four buttons, and
 * then loads the result. New Calculation sets OP to "I", runs the editor modally and reloads.
 * Clear empties the calculation and reloads even after an error. Print reads the result again,
 * builds a report with a total line, keeps a copy of it and shows it.
 */
#include "UnitCalculoCusto.h"

#include "CalculoCusto.h"
#include "Dialogs.h"
#include "Permissoes.h"
#include "Estilo.h"
#include "ReportForm.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadCalculoCusto.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

void registrarTelasCalculoCusto()
{
    // Registers a factory under the name "TFrmCalculoCustos" that creates the screen with the
    // given parent.
    registrarTela(QStringLiteral("TFrmCalculoCustos"), [](QWidget* p) { return new TFrmCalculoCustos(p); });
}

namespace {

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // With autoDefault off, Enter in the dialog does not press whichever of these buttons has
    // focus.
    b->setAutoDefault(false);
    return b;
}

// Adding the action to the dialog as well as to the menu keeps its shortcut active anywhere in the
// dialog.
QAction* acao(QWidget* pai, QMenuBar* menu, const char* nome, const QString& texto, const QKeySequence& tecla)
{
    auto* a = new QAction(texto, pai);
    a->setObjectName(QString::fromLatin1(nome));
    a->setShortcut(tecla);
    menu->addAction(a);
    pai->addAction(a);
    return a;
}

} // namespace

TFrmCalculoCustos::TFrmCalculoCustos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCalculoCustos"));
    setWindowTitle(QStringLiteral("Cálculo de Custos com Produção"));
    auto* layout = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    // A disabled entry that only labels the shortcuts that follow.
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    connect(acao(this, menu, "actNovo", QStringLiteral("|| Novo Cálculo - (F2) ||"), QKeySequence(Qt::Key_F2)),
            &QAction::triggered, this, &TFrmCalculoCustos::NovoCalculo);
    connect(acao(this, menu, "actImprimir", QStringLiteral("|| Imprimir Cálculo - (Ctrl + I) ||"),
                 QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &TFrmCalculoCustos::ImprimirCalculo);
    connect(acao(this, menu, "actSair", QStringLiteral("|| Sair - (Ctrl + X) ||"), QKeySequence(Qt::CTRL | Qt::Key_X)),
            &QAction::triggered, this, &TFrmCalculoCustos::Sair);
    layout->setMenuBar(menu);

    m_modelo = new RowModel(this);
    const QList<ColunaGrade> colunas = {{"ID", "Cód. Matéria", ColunaGrade::Texto, 100},
                                        {"DESCRICAO", "Matéria-Prima", ColunaGrade::Texto, 380},
                                        {"VALOR", "Quantidade", ColunaGrade::Quantidade, 120},
                                        {"UN_MEDIDA", "Un. de Medida", ColunaGrade::Texto, 100}};
    m_modelo->setColunas(colunas);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("dbgCalculo"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    // Takes the widths from the model's own column list, so the grid matches the widths declared
    // above.
    for (int c = 0; c < colunas.size(); ++c)
        m_grade->setColumnWidth(c, m_modelo->colunas()[c].largura);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grade, 1);

    auto* botoes = new QHBoxLayout;
    auto* btnNovo = botao(this, "btnNovo", QStringLiteral("Novo Cálculo"));
    auto* btnLimpar = botao(this, "btnLimpar", QStringLiteral("Limpar Cálculo"));
    auto* btnImprimir = botao(this, "btnImprimir", QStringLiteral("Imprimir Cálculo"));
    auto* btnSair = botao(this, "btnSair", QStringLiteral("Sair"));
    connect(btnNovo, &QPushButton::clicked, this, &TFrmCalculoCustos::NovoCalculo);
    connect(btnLimpar, &QPushButton::clicked, this, &TFrmCalculoCustos::LimparCalculo);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmCalculoCustos::ImprimirCalculo);
    connect(btnSair, &QPushButton::clicked, this, &TFrmCalculoCustos::Sair);
    botoes->addWidget(btnNovo);
    botoes->addWidget(btnLimpar);
    botoes->addWidget(btnImprimir);
    botoes->addStretch();
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    resize(760, 480);
    aplicarHabitos(this, false);
    carregar();
}

// Applies the background on every show, after the base handling.
void TFrmCalculoCustos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
}

// On a database error the list is emptied and the error shown. The first row is selected only when
// there is at least one row.
void TFrmCalculoCustos::carregar()
{
    try {
        m_modelo->carregar(CalculoCusto::resultado());
    } catch (const SqlError& e) {
        m_modelo->limpar();
        showError(e.message());
        return;
    }
    if (m_modelo->rowCount() > 0)
        m_grade->selectRow(0);
}

void TFrmCalculoCustos::NovoCalculo()
{
    // OP is set before the editor is constructed from it.
    OP = QStringLiteral("I");
    TFrmCadCalculoCustos editor(OP, this);
    openModal(&editor);
    carregar();
}

void TFrmCalculoCustos::LimparCalculo()
{
    try {
        CalculoCusto::limpar();
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Reloads even after a failed clear, so the list shows whatever the database still holds.
    carregar();
}

void TFrmCalculoCustos::ImprimirCalculo()
{
    if (!podeImprimir())
        return;
    try {
        // The log entry is written first; a database error from either call empties the list and
        // stops the printing.
        RegistrarLog(QStringLiteral("Imprimiu Relatório de Cálculo de Custos de Produção"));
        m_modelo->carregar(CalculoCusto::resultado());
    } catch (const SqlError& e) {
        m_modelo->limpar();
        showError(e.message());
        return;
    }
    if (m_modelo->rowCount() == 0) {
        showMessage(QStringLiteral("Nenhum Registro Encontrado!"));
        return;
    }
    m_grade->selectRow(0);
    // Built afresh on every printing, so the total starts again each time.
    ReportContent r;
    try {
        prepararCabecalho(r, QStringLiteral("Relatório de Cálculo de Custos com Produção"), QString());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // UN_MEDIDA is not among the printed columns.
    r.columns = {{QStringLiteral("CÓD. MATÉRIA"), 1.2, Qt::AlignLeft},
                 {QStringLiteral("DESCRIÇÃO"), 5, Qt::AlignLeft},
                 {QStringLiteral("QUANTIDADE"), 2, Qt::AlignRight}};
    // The total adds every line's VALOR; for example, lines of 1.5 and 0.25 give 1.75, printed
    // with three decimal places.
    Money total;
    for (int i = 0; i < m_modelo->rowCount(); ++i) {
        const Money q = m_modelo->dinheiro(i, QStringLiteral("VALOR"));
        r.addDetail({m_modelo->texto(i, QStringLiteral("ID")), m_modelo->texto(i, QStringLiteral("DESCRICAO")), q.format(3)});
        total += q;
    }
    r.summary = {QStringLiteral("TOTAL --> ") + total.format(3)};
    // Kept before the preview opens, so ultimoRelatorio returns exactly what was shown.
    m_ultimo = r;
    mostrarRelatorio(r);
}
