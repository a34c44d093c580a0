/*
 * Prints the time-clock report of one employee over a period, or of every employee in turn, on a
 * ReportForm. The constructor builds the employee combo with nothing selected, a period that
 * defaults to the current month, and the totals-only, Completo and screen/printer options. montar
 * checks that an employee is chosen and returns a builder that uses a report already held in
 * m_todos, or else reads that employee's report through the Montagem's database. JvXPButton1Click
 * fills m_todos once for all employees, then selects each combo entry in turn and calls Imprimir,
 * clearing the map when it leaves.
 */
#include "UnitRelPonto.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Permissoes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <memory>

namespace {

// Every date field here shares the dd/MM/yyyy display and a calendar popup.
QDateEdit* campoData(QWidget* pai, const char* nome, const QDate& d)
{
    auto* e = new QDateEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    e->setCalendarPopup(true);
    e->setDate(d);
    return e;
}

} // namespace

TFrmRelPonto::TFrmRelPonto(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelPonto"), QStringLiteral("Relatório de Ponto"), QStringLiteral("Ponto"), parent)
{
    auto* g = new QGridLayout(painelOpcoes());
    auto* func = new QGroupBox(QStringLiteral("Funcionário"), painelOpcoes());
    auto* fl = new QVBoxLayout(func);
    cbFuncionarios = new QComboBox(func);
    cbFuncionarios->setObjectName(QStringLiteral("cbFuncionarios"));
    // With the index set to -1 below, the placeholder shows and currentData stays empty until a
    // name is picked.
    cbFuncionarios->setPlaceholderText(QStringLiteral("SELECIONE UM FUNCIONÁRIO"));
    cbFuncionarios->setMinimumWidth(300);
    try {
        for (const Ponto::Funcionario& f : Ponto::ativos())
            cbFuncionarios->addItem(f.nome, f.chave);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    cbFuncionarios->setCurrentIndex(-1);
    JvXPButton1 = new QPushButton(QStringLiteral("Imprimir Todos os Funcionários"), func);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton1->setAutoDefault(false);
    fl->addWidget(cbFuncionarios);
    fl->addWidget(JvXPButton1);
    g->addWidget(func, 0, 0);

    auto* periodo = new QGroupBox(QStringLiteral("Período"), painelOpcoes());
    auto* pl = new QGridLayout(periodo);
    const QDate hoje = Clock::today();
    // The period defaults to the whole current month: in a 30-day month, day 1 to day 30.
    edtData1 = campoData(periodo, "edtData1", QDate(hoje.year(), hoje.month(), 1));
    edtData2 = campoData(periodo, "edtData2", QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    pl->addWidget(new QLabel(QStringLiteral("De:"), periodo), 0, 0);
    pl->addWidget(edtData1, 0, 1);
    pl->addWidget(new QLabel(QStringLiteral("Até:"), periodo), 1, 0);
    pl->addWidget(edtData2, 1, 1);
    g->addWidget(periodo, 0, 1);

    auto* outras = new QGroupBox(QStringLiteral("Outras Opções"), painelOpcoes());
    auto* ol = new QVBoxLayout(outras);
    chkApenasTotais = new QCheckBox(QStringLiteral("Mostrar Apenas Totalizadores"), outras);
    chkApenasTotais->setObjectName(QStringLiteral("chkApenasTotais"));
    // The box labelled Completo is read as the completo flag passed to the Ponto queries.
    chkSemExtras = new QCheckBox(QStringLiteral("Completo"), outras);
    chkSemExtras->setObjectName(QStringLiteral("chkSemExtras"));
    rbTela = new QRadioButton(QStringLiteral("Tela"), outras);
    rbTela->setObjectName(QStringLiteral("rbTela"));
    rbTela->setChecked(true);
    rbImpressora = new QRadioButton(QStringLiteral("Impressora"), outras);
    rbImpressora->setObjectName(QStringLiteral("rbImpressora"));
    for (QWidget* w : {static_cast<QWidget*>(chkApenasTotais), static_cast<QWidget*>(chkSemExtras),
                       static_cast<QWidget*>(rbTela), static_cast<QWidget*>(rbImpressora)})
        ol->addWidget(w);
    g->addWidget(outras, 0, 2);

    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmRelPonto::JvXPButton1Click);
    imprimirComEnter(cbFuncionarios);
    // Seen before the report's own keys: Enter in the employee box prints only a name chosen.
    cbFuncionarios->installEventFilter(this);
    // The button is renamed only when the base form has a child called btnSair.
    if (auto* sair = findChild<QPushButton*>(QStringLiteral("btnSair")))
        sair->setText(QStringLiteral("Fechar"));
    finalizar();
}

bool TFrmRelPonto::eventFilter(QObject* o, QEvent* e)
{
    if (o == cbFuncionarios && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        // Empty data means no employee is chosen, so the key press is consumed and nothing prints.
        // Other keys, and Enter with a name chosen, go on to ReportForm.
        if ((k == Qt::Key_Return || k == Qt::Key_Enter) && cbFuncionarios->currentData().toString().isEmpty())
            return true;
    }
    return ReportForm::eventFilter(o, e);
}

bool TFrmRelPonto::imprimirDireto() const
{
    // The result follows rbImpressora alone; with Tela, the default, checked it is false.
    return rbImpressora->isChecked();
}

bool TFrmRelPonto::permitirImpressao()
{
    // The audit text names the employee currently in the combo. During the all-employees round,
    // each Imprimir call sees the name just selected. Printing is never refused here.
    definirAuditoria(QStringLiteral("Imprimiu Relatório de Ponto - (") + cbFuncionarios->currentText() + QStringLiteral(")"));
    return true;
}

void TFrmRelPonto::JvXPButton1Click()
{
    // One refusal for the whole round.
    if (montando() || !podeImprimir())
        return;
    // Every employee's rows of the period are read at once, off the window's thread as a
    // report is built; each one's report is then printed in turn as the box names him (one no
    // longer active is read on his own). Cancelled, nothing is printed.
    const QDate de = edtData1->date(), ate = edtData2->date();
    const bool completo = chkSemExtras->isChecked();
    const Ponto::Config config = Ponto::Config::ler();
    // The pointer is shared so that the builder's copy and this method see the same list after
    // construir returns.
    auto lidos = std::make_shared<QList<Ponto::RelatorioFuncionario>>();
    try {
        // nada and saida only fill construir's parameters; the builder writes to lidos rather than
        // to content.
        ReportContent nada;
        Montagem::Saida saida;
        if (!construir(
                [lidos, de, ate, completo, config](ReportContent&, Montagem& m) {
                    *lidos = Ponto::relatorios(de, ate, completo, config, m.db);
                    return true;
                },
                nada, saida))
            return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Entries are moved into m_todos, keyed by employee key, where montar looks them up.
    for (Ponto::RelatorioFuncionario& f : *lidos)
        m_todos.insert(f.chave, std::move(f));
    // Clears m_todos on every exit from here on, the break included, so a later single print reads
    // the database again.
    const auto esquecer = qScopeGuard([this] { m_todos.clear(); });
    for (int i = 0; i < cbFuncionarios->count(); ++i) {
        // Selecting each entry makes montar and permitirImpressao see that employee.
        cbFuncionarios->setCurrentIndex(i);
        Imprimir();
        // The user who cancels one employee's report stops the round.
        if (montagemCancelada())
            break;
    }
}

ReportForm::Montador TFrmRelPonto::montar()
{
    const QString chave = cbFuncionarios->currentData().toString();
    // Index -1 and an entry with empty data are both refused.
    if (cbFuncionarios->currentIndex() < 0 || chave.isEmpty()) {
        showError(QStringLiteral("Selecione um funcionário!"));
        return {};
    }
    const QDate de = edtData1->date(), ate = edtData2->date();
    const bool completo = chkSemExtras->isChecked();
    const bool apenasTotais = chkApenasTotais->isChecked();
    // A hit means the round already read this employee; the builder then gets a copy and queries
    // nothing. On a miss, the builder reads this employee alone.
    const auto achado = m_todos.constFind(chave);
    std::optional<Ponto::RelatorioFuncionario> lido;
    if (achado != m_todos.constEnd())
        lido = *achado;
    const Ponto::Config config = Ponto::Config::ler();
    return [chave, de, ate, completo, apenasTotais, lido, config](ReportContent& r, Montagem& m) {
    const Ponto::RelatorioFuncionario f = lido ? *lido : Ponto::relatorio(chave, de, ate, completo, config, m.db);
    // A period with no days stops the report with a message instead of printing empty totals.
    if (f.dias.isEmpty())
        return m.parar(QStringLiteral("Nenhum registro encontrado!"));
    const QString dma = QStringLiteral("dd/MM/yyyy");
    m.cabecalho(r, QStringLiteral("Relatório de Ponto"),
                      f.nome + QStringLiteral(")   (De: ") + de.toString(dma) + QStringLiteral("   Até: ") + ate.toString(dma));
    r.columns = {{QStringLiteral("DATA"), 1.4}, {QStringLiteral("HORÁRIOS DE MARCAÇÃO"), 5.0},
                 {QStringLiteral("HORAS TRABALHADAS"), 1.4, Qt::AlignRight}};
    r.addGroupHeader(QStringLiteral("Funcionário: ") + f.nome);
    // Totals-only skips the day rows; the footers and summary print either way.
    if (!apenasTotais) {
        for (const Ponto::Dia& d : f.dias) {
            // Each day takes three rows, one per shift, with the date and weekday only on the
            // first, so d.turnos must hold at least three entries.
            for (int t = 0; t < 3; ++t)
                r.addDetail({t == 0 ? d.data.toString(dma) + u' ' + Ponto::diaDaSemana(d.data) : QString(), d.turnos[t].texto,
                             Ponto::SecsToHMS(d.turnos[t].segundos)});
            // A fourth row shows the daily load and the balance, with the day's total on the
            // right.
            r.addDetail({QString(),
                         QStringLiteral("( - ) Carga Horária Diária: ") + Ponto::SecsToHMS(d.carga)
                             + QStringLiteral("     ( = ) Saldo de Horas: ") + d.saldo,
                         Ponto::SecsToHMS(d.total)});
        }
    }
    r.addGroupFooter(QStringLiteral(">>TOTAL<<") + QString(20, u' ') + QStringLiteral("--- ") + f.nome + QStringLiteral(" --- "));
    r.addGroupFooter(QStringLiteral("Total de Horas a Serem Trabalhadas: ") + Ponto::SecsToHMS(f.aTrabalhar));
    r.addGroupFooter(QStringLiteral("Total de Horas Trabalhadas: ") + Ponto::SecsToHMS(f.trabalhadas));
    r.addGroupFooter(QStringLiteral("Saldo de Horas:  ") + f.saldo());
    r.addGroupFooter(QStringLiteral("Tempo Total de Atrasos: ") + Ponto::SecsToHMS(f.atrasos));
    r.addGroupFooter(QStringLiteral("Tempo Total de Extras: ") + Ponto::SecsToHMS(f.extras));
    r.addGroupFooter(QStringLiteral("____________________________________________"));
    r.addGroupFooter(f.nome);
    // The summary repeats the employee's totals but leaves out delays and extras.
    r.summary = {QStringLiteral(">>TOTAL GERAL<<"),
                 QStringLiteral("Total de Horas a Serem Trabalhadas: ") + Ponto::SecsToHMS(f.aTrabalhar),
                 QStringLiteral("Total de Horas Trabalhadas: ") + Ponto::SecsToHMS(f.trabalhadas),
                 QStringLiteral("Saldo de Horas:  ") + f.saldo()};
    return true;
    };
}
