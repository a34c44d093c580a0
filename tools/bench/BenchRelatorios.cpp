// The long reports besides the sales ones: receivables, cheques, customers, the financial
// movement, the log and payables (the product reports, a catalogue's size, take a tenth of a
// second at scale 1). Each is timed as its builder alone and as the user
// asks for it, from "Imprimir" on its screen to its first page drawn in the program's preview,
// over the biggest period it is asked for (the fixture's year, or everything).

#include "Medicao.h"

#include "Clock.h"
#include "LogConsulta.h"
#include "Pagar.h"
#include "RelMovimentoFinanceiro.h"
#include "RelatorioCheques.h"
#include "RelatorioClientes.h"
#include "RelatorioReceber.h"
#include "Report.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "TrabalhoDeFundo.h"
#include "UnitRelCheques.h"
#include "UnitRelClientes.h"
#include "UnitRelLog.h"
#include "UnitRelMovFinanceiro.h"
#include "UnitRelOsMaisMais.h"
#include "UnitRelPagar.h"
#include "UnitRelReceber.h"

#include <QApplication>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QTimer>

// "Imprimir" on a report screen already shown with its options set: the report built on a
// thread of its own and shown in the program's own preview, until its first page is drawn there
// (the preview is then closed, which drops what is still read), or with `inteira` until the
// whole report is in the preview. The pages and the seconds taken.
std::pair<qint64, double> primeiraPaginaNaVisualizacao(ReportForm& f, bool inteira)
{
    qint64 paginas = 0;
    double ate = 0;
    QElapsedTimer relogio;
    QTimer espiar;
    espiar.setInterval(1);
    QObject::connect(&espiar, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* v = qobject_cast<VisualizacaoRelatorio*>(w);
            if (!v || !v->isVisible() || v->paginasDesenhadas() == 0 || (inteira && v->lendo()))
                continue;
            ate = double(relogio.nsecsElapsed()) / 1e9;
            paginas = v->paginas();
            espiar.stop();
            v->reject();
            return;
        }
    });
    const bool podia = Sessao::atual().IMPRIME;
    Sessao::atual().IMPRIME = true;
    relogio.start();
    espiar.start();
    f.Imprimir();
    Sessao::atual().IMPRIME = podia;
    TrabalhoDeFundo::aguardarTodos();   // outside what is timed: the next load starts clean
    return {paginas, ate};
}

namespace {

// A report screen opened, its period (when it has one) set to the fixture's year after it is
// shown (some screens put today there when shown), timed from "Imprimir" to its first page in
// the preview, and with `inteira` also to the whole report there.
template<class Tela>
void primeiraPagina(const QString& nome, const QDate& de, const QDate& ate, bool comPeriodo = true, bool inteira = false)
{
    const auto medir = [=](bool ateOFim) {
        const bool movimentos = Sessao::atual().MOVIMENTOS;
        Sessao::atual().MOVIMENTOS = true;
        Tela f;
        f.show();
        if (comPeriodo) {
            f.template findChild<QDateEdit*>(QStringLiteral("edtData1"))->setDate(de);
            f.template findChild<QDateEdit*>(QStringLiteral("edtData2"))->setDate(ate);
        }
        const auto [paginas, segundos] = primeiraPaginaNaVisualizacao(f, ateOFim);
        Sessao::atual().MOVIMENTOS = movimentos;
        tempoDaExecucao(segundos);
        return paginas;
    };
    carga(nome + QStringLiteral(": primeira página na visualização"), [=] { return medir(false); }, std::function<qint64()>());
    if (inteira)
        carga(nome + QStringLiteral(": todas as páginas na visualização"), [=] { return medir(true); }, std::function<qint64()>());
}

} // namespace

void medirRelatorios(const QDate& inicio, const QDate& hoje)
{
    // ---- receivables: every instalment due in the year
    {
        RelatorioReceber::Filtro f;
        f.de = inicio;
        f.ate = hoje;
        carga(QStringLiteral("Relatório de contas a receber do ano"), [f] {
            ReportContent r;
            RelatorioReceber::montar(r, f, Database::session());
            return qint64(r.detailCount());
        }, std::function<qint64()>());
        primeiraPagina<TFrmRelReceber>(QStringLiteral("Relatório de contas a receber do ano"), inicio, hoje, true, true);
    }

    // ---- cheques due in the year
    carga(QStringLiteral("Relatório de cheques do ano"), [inicio, hoje] {
        return qint64(RelatorioCheques::ler(inicio, hoje, RelatorioCheques::Tipo::Todos, RelatorioCheques::Base::Vencimento, hoje)
                          .linhas.size());
    }, std::function<qint64()>());
    primeiraPagina<TFrmRelCheques>(QStringLiteral("Relatório de cheques do ano"), inicio, hoje);

    // ---- every customer
    carga(QStringLiteral("Relatório de clientes"), [] {
        ReportContent r;
        RelatorioClientes::montar(r, RelatorioClientes::escolherLayout(false, false), {});
        return qint64(r.detailCount());
    }, std::function<qint64()>());
    primeiraPagina<TFrmRelClientes>(QStringLiteral("Relatório de clientes"), {}, {}, false);

    // ---- the year's financial movement
    {
        RelMovimentoFinanceiro::Filtro f;
        f.de = inicio;
        f.ate = hoje;
        carga(QStringLiteral("Relatório de movimento financeiro do ano"), [f] {
            ReportContent r;
            RelMovimentoFinanceiro::montar(r, f);
            return qint64(r.detailCount());
        }, std::function<qint64()>());
        primeiraPagina<TFrmRelMovFinanceiro>(QStringLiteral("Relatório de movimento financeiro do ano"), inicio, hoje, true, true);
    }

    // ---- the whole log
    carga(QStringLiteral("Relatório do log"), [] {
        ReportContent r;
        LogConsulta::montarRelatorio(r, std::nullopt);
        return qint64(r.detailCount());
    }, std::function<qint64()>());
    primeiraPagina<TFrmRelLog>(QStringLiteral("Relatório do log"), {}, {}, false);

    // ---- payables due in the year
    carga(QStringLiteral("Relatório de contas a pagar do ano"), [inicio, hoje] {
        return qint64(Pagar::relatorio(inicio, hoje, Pagar::SelecaoRelatorio::Todas, hoje).linhas.size());
    }, std::function<qint64()>());
    primeiraPagina<TFrmRelPagar>(QStringLiteral("Relatório de contas a pagar do ano"), inicio, hoje);

    // ---- the ranking of customers: every sale of the year added up before its first line
    primeiraPagina<TFrmRelOsMaisMais>(QStringLiteral("Ranking de clientes do ano"), inicio, hoje);
}
