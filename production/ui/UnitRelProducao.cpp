/*
 * Builds the production report with one combo box of three filters. montar turns the chosen entry
 * into a RelatoriosProducao::OpcaoRelatorio and returns a builder. The builder lists each batch
 * from RelatoriosProducao::relatorio with its start date, its day balance measured against today
 * and its S/N conclusion flag, followed by a count of the rows.
 */
#include "UnitRelProducao.h"

#include "Clock.h"
#include "RelatoriosProducao.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

TFrmRelProducao::TFrmRelProducao(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelProducao"), QStringLiteral("Relatório - Produção"), QStringLiteral("Produção"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    l->addWidget(new QLabel(QStringLiteral("Opções"), painelOpcoes()));
    cbOpcoes = new QComboBox(painelOpcoes());
    cbOpcoes->setObjectName(QStringLiteral("cbOpcoes"));
    cbOpcoes->addItems({QStringLiteral("T O D A S   A S   P R O D U Ç Õ E S"),
                        QStringLiteral("A P E N A S   P R O D U Ç Ã O   C O N C L U Í D A"),
                        QStringLiteral("A P E N A S   P R O D U Ç Ã O   N Ã O   C O N C L U Í D A")});
    cbOpcoes->setCurrentIndex(0);
    l->addWidget(cbOpcoes);
    l->addStretch();
    // imprimirComEnter is handed the combo, so Enter pressed there can start the printing.
    imprimirComEnter(cbOpcoes);
    finalizar();
}

ReportForm::Montador TFrmRelProducao::montar()
{
    using RelatoriosProducao::OpcaoRelatorio;
    const int i = cbOpcoes->currentIndex();
    // Index 1 gives Concluidas and index 2 gives NaoConcluidas; any other index, including -1 for
    // no selection, gives Todas.
    const OpcaoRelatorio opcao = i == 1 ? OpcaoRelatorio::Concluidas : i == 2 ? OpcaoRelatorio::NaoConcluidas : OpcaoRelatorio::Todas;
    // The spaced-out entry text doubles as the report's subtitle.
    const QString filtro = cbOpcoes->currentText();
    return [opcao, filtro](ReportContent& r, Montagem& m) {
        m.cabecalho(r, QStringLiteral("Relatório de Produção"), filtro);
        r.columns = {{QStringLiteral("CÓDIGO"), 1.0}, {QStringLiteral("DATA DE INÍCIO"), 1.4},
                     {QStringLiteral("SALDO DE DIAS"), 3.0}, {QStringLiteral("CONCLUÍDO (S/N)"), 1.4}};
        // Today is read each time the builder runs, not when the builder is created.
        const QDate hoje = Clock::today();
        int n = 0;
        for (const RelatoriosProducao::LinhaRelatorio& l : RelatoriosProducao::relatorio(opcao, m.db)) {
            r.addDetail({QString::number(l.id), l.data.toString(QStringLiteral("dd/MM/yyyy")),
                         RelatoriosProducao::saldoDeDias(l.data, hoje), l.concluido ? QStringLiteral("S") : QStringLiteral("N")});
            ++n;
        }
        // n counts the rows actually added, so an empty result still prints a total of 0.
        r.summary = {QStringLiteral("TOTAL DE PRODUÇÕES: %1").arg(n)};
        return true;
    };
}
