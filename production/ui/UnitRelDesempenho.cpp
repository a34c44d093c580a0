/*
 * Builds the cell-performance report for a date range. The constructor sets up two date edits that
 * start on the first and last day of the current month. montar reads them and returns a builder
 * that runs Desempenho::relatorio once. The builder then lays the same rows out twice through
 * preencher: first as a cover of per-cell headers and totals, handed to mostrarAntes, then as the
 * full detail report.
 */
#include "UnitRelDesempenho.h"

#include "Clock.h"
#include "Desempenho.h"
#include "ReportPreview.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>

namespace {

QString dia(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// One pass of the report: with `capa`, only each cell's header and total.
void preencher(ReportContent& r, const QList<Desempenho::LinhaRelatorio>& linhas, bool capa)
{
    r.columns = {{QStringLiteral("DATA DE CONCLUSÃO"), 1.2},
                 {QStringLiteral("ORDEM DE SERVIÇO"), 1.0, Qt::AlignRight},
                 {QStringLiteral("PONTOS OBTIDOS"), 1.0, Qt::AlignRight},
                 {QStringLiteral("DETALHES DA OS"), 3.0}};
    r.addGroupHeader(QStringLiteral("DESEMPENHO"));
    Money totalCelula, totalGeral;
    for (int i = 0; i < linhas.size(); ++i) {
        const Desempenho::LinhaRelatorio& l = linhas[i];
        // Groups are runs of consecutive rows with the same celula, so a cell's rows must be
        // adjacent to get a single header and footer.
        if (i == 0 || linhas[i - 1].celula != l.celula)
            r.addGroupHeader(QStringLiteral("CÉLULA: ") + QString::number(l.celula)
                             + (l.membro.isEmpty() ? QString() : QStringLiteral("   ") + l.membro));
        if (!capa)
            r.addDetail({dia(l.data), QString::number(l.os), l.pontos.format(), l.detalhes});
        totalCelula += l.pontos;
        // The footer closes a cell at the last row or where the next row's cell differs. Example:
        // cells 1, 1, 2 with 3, 4 and 5 points give footers of 7 and 5 and a total of 12.
        if (i + 1 == linhas.size() || linhas[i + 1].celula != l.celula) {
            r.addGroupFooter(QStringLiteral("PONTUAÇÃO DA CÉLULA ") + QString::number(l.celula) + QStringLiteral(" --> ")
                             + totalCelula.format());
            totalGeral += totalCelula;
            // The reset starts the next cell's subtotal at zero; without it, every footer would
            // also carry the points of the cells before it.
            totalCelula = Money();
        }
    }
    r.summary = {QStringLiteral("PONTUAÇÃO TOTAL --> ") + totalGeral.format()};
}

} // namespace

TFrmRelDesempenho::TFrmRelDesempenho(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelDesempenho"), QStringLiteral("Desempenho de Células"), QStringLiteral("Desempenho de Células"),
                 parent)
{
    auto* f = new QFormLayout(painelOpcoes());
    const QDate hoje = Clock::today();
    edtDe = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), painelOpcoes());
    edtDe->setObjectName(QStringLiteral("edtDe"));
    // daysInMonth makes the end date follow the month's length, for example 29 in February of a
    // leap year.
    edtAte = new QDateEdit(QDate(hoje.year(), hoje.month(), hoje.daysInMonth()), painelOpcoes());
    edtAte->setObjectName(QStringLiteral("edtAte"));
    for (QDateEdit* e : {edtDe, edtAte}) {
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    f->addRow(QStringLiteral("De"), edtDe);
    f->addRow(QStringLiteral("Até"), edtAte);
    finalizar();
}

ReportForm::Montador TFrmRelDesempenho::montar()
{
    // The dates are read now and captured by value, so changing the edits later does not affect a
    // builder that already exists.
    const QDate de = edtDe->date(), ate = edtAte->date();
    return [de, ate](ReportContent& r, Montagem& m) {
        const QList<Desempenho::LinhaRelatorio> linhas = Desempenho::relatorio(de, ate, m.db);
        const QString faixa = QStringLiteral("De: ") + dia(de) + QStringLiteral("   Até: ") + dia(ate);
        // No cover or pages are added here, and the builder still reports success.
        if (linhas.isEmpty())
            return true; // nothing to show: the screen says so
        ReportContent capa;
        m.cabecalho(capa, QStringLiteral("Relatório de Desempenho de Células"), faixa);
        preencher(capa, linhas, true);
        // The cover is handed over complete before the full report is filled, so both come from
        // the single query above.
        m.mostrarAntes(std::move(capa));
        m.cabecalho(r, QStringLiteral("Relatório de Desempenho de Células"), faixa);
        preencher(r, linhas, false);
        return true;
    };
}
