// What a store-credit sale still owes, read by every screen and report that shows it: the
// purchase history (the sale's figures and status), the receivables report, the receivables
// list and the general sales report. Each must equal what the customer owes by their own
// totals, whichever road the sale's instalments took: rolled into the debt balance in any
// order, the balance refinanced before or after an older instalment rolls, a cheque that
// paid an instalment and came back.

#include "CadReceber.h"
#include "Cheques.h"
#include "Clock.h"
#include "Crediario.h"
#include "CrediarioOperacoes.h"
#include "Dialogs.h"
#include "HistoricoCompras.h"
#include "ListaReceber.h"
#include "PagamentoVenda.h"
#include "Parametros.h"
#include "Receber.h"
#include "RelatorioReceber.h"
#include "RelatoriosVendas.h"
#include "Report.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

const QString Cli = QStringLiteral("123.456.789-09");
const QDate kVenda(2026, 3, 1);

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

void dia(const QDate& d) { Clock::setFixed(QDateTime(d, QTime(10, 0))); }

// A store-credit sale N.º 5 of 300,00 on 01/03/2026 as the entry form confirms it: the
// instalments {value, due date}, the first one taken with the customer's cheque N.º 777 when
// `cheque`. The automatic debt balance is on, at no interest.
void venda(const QList<std::pair<const char*, QDate>>& parcelas, bool cheque = false)
{
    executar("UPDATE PARAMETROS SET SALDO_DEVEDOR_AUTOMATICO = 'S', TAXA_JUROS = 0, CHEQUE_CREDIARIO = 'N'", {});
    tParametros().carregar();
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE, RESTANTE) "
             "VALUES (:K, 'ANA', '0007', 'N', 'N', 'O', 'F', 0, 0)",
             {{"K", Cli}});
    executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, TALAO, CREDIARIO) VALUES (5, :D, 33, 'S')", {{"D", kVenda}});
    dia(kVenda);
    PagamentoVenda v;
    v.idPedido = 5;
    v.maiorPedidoAntes = 4;
    v.crediario = true;
    v.idCliente = Cli;
    CadReceber::Lancamento l = CadReceber::Lancamento::novo(CadReceber::ModoCrediario, &v);
    Money total;
    for (int i = 0; i < parcelas.size(); ++i) {
        CadReceber::NovaLinha n{m(parcelas[i].first), parcelas[i].second, std::nullopt};
        if (cheque && i == 0)
            n.cheque = CadReceber::Cheque{"777", "4321", "BANCO X", ""};
        l.adicionarLinha(n, Cli, "(CREDIÁRIO)");
        total += m(parcelas[i].first);
    }
    l.confirmarNovo({"(CREDIÁRIO)", total, Money(), Cli});
}

int parcela(const QDate& vencimento)
{
    return linhasDe("SELECT D.ID_RECEBER_DETALHE FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                    "WHERE R.ID_PEDIDO = 5 AND D.DATA_VENC = :V",
                    {{"V", vencimento}})
        .value(0)
        .toInt();
}

void pedir(const QDate& vencimento, const char* valor, const QString& forma)
{
    Crediario::PedidoUma p;
    p.idDetalhe = parcela(vencimento);
    p.idCliente = Cli;
    p.talao = "1";
    p.forma = forma;
    p.parcela = m(valor);
    p.dataResta = vencimento;
    const QString recusa = Crediario::solicitar(p);
    QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
}

void refinanciarSaldo(const QDate& hoje, int parcelas, const QDate& primeira)
{
    const Crediario::Cliente c = Crediario::lerCliente(Cli);
    Crediario::ConclusaoRefinanciamento r;
    r.idCliente = Cli;
    r.restanteLido = c.restante;
    r.dados = {c.restante, Money(), Money(), parcelas, primeira, c.dataSaldo};
    const QString recusa = Crediario::concluirRefinanciamento(r, hoje).recusa;
    QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
}

// The history's status text of sale 5.
QString situacaoDaVenda(const QDate& hoje)
{
    const ListQuery l = HistoricoCompras::vendas(Cli, hoje);
    Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
    l.bind(q);
    q.exec();
    return q.next() ? Receber::textoSituacao(q.text(QStringLiteral("AUX_STATUS")).at(0)) : QString();
}

// "lines|total" of the receivables report's instalments still to receive, 01/03 to 31/07/2026.
QString relatorioAReceber()
{
    ReportContent r;
    RelatorioReceber::montar(r, {QDate(2026, 3, 1), QDate(2026, 7, 31), RelatorioReceber::Status::AReceber});
    return r.summary.value(0).section(u' ', -1) + u'|' + r.summary.value(1).section(u' ', -1);
}

// The general sales report's "À PAGAR R$" of sale 5.
QString geralAPagar()
{
    ReportContent r;
    RelatoriosVendas::geral(r, kVenda, kVenda);
    for (const ReportLine& l : r.expandedLines())
        if (l.kind == ReportLine::Detail && l.cells.value(0) == "5")
            return l.cells.value(6);
    return {};
}

// What the customer owes by every receivable's lines the shared rule says are owed: the sum
// over all their receivables, which must be the customer's own total.
Money devidoPelasLinhas()
{
    Sql q(QStringLiteral("SELECT SUM(D.VALOR) FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE R.ID_CLIENTE = :C AND R.EXCLUIDO = 'N' AND ")
          + Receber::sqlDevida(QStringLiteral("D"), QStringLiteral("R")));
    q.bind(QStringLiteral("C"), Cli).exec();
    q.next();
    return q.money(0);
}

// The receivables the list's "to receive" view shows.
QStringList listaAReceber()
{
    const ListQuery l = ListaReceber::lista({ListaReceber::Visao::AReceber, ListaReceber::Campo::Codigo, {}});
    Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
    if (l.bind)
        l.bind(q);
    q.exec();
    QStringList k;
    while (q.next())
        k << q.text(QStringLiteral("DESCRICAO"));
    return k;
}

} // namespace

class TstDividaDaVenda : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Sessao::atual().usuario = "MARIA";
    }
    void cleanup() { Clock::reset(); }

    // A sale of 3 x 100,00 due 01/04, 01/05 and 01/06/2026, seen on 10/05/2026. The first
    // instalment is requested at the desk on its day, so the roll-up of 02/05 passes it by and
    // takes only the second (the balance dates from 01/05); the request is then withdrawn
    // and the first rolls on 03/05, a month before the balance's date.
    void saldoDevedorPelaMarca_data()
    {
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("aPagarVenda");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("restante");
        QTest::addColumn<QStringList>("lista");
        // Rolled late: the balance holds both rolled instalments (200,00) though the first fell
        // due before its date; the sale owes all three.
        QTest::newRow("rolada depois da data do saldo")
            << "tarde" << "300,00" << "Atraso" << "200,00" << QStringList{"(CREDIÁRIO)"};
        // The balance (the second instalment) refinanced into 1 x 100,00 due 02/06 before the
        // first rolls: the balance now dates from 01/04 and holds only the first; the second
        // is the plan's debt, not the sale's again.
        QTest::newRow("refinanciada antes da mais antiga")
            << "antes" << "200,00" << "Atraso" << "100,00"
            << QStringList{"(CREDIÁRIO)", "Refinanciamento de Saldo Devedor"};
        // Both rolled, then the whole balance refinanced into 2 x 100,00 from 03/06: the sale
        // owes its last instalment only.
        QTest::newRow("saldo todo refinanciado")
            << "tudo" << "100,00" << "A Vencer" << "0,00"
            << QStringList{"(CREDIÁRIO)", "Refinanciamento de Saldo Devedor"};
    }
    void saldoDevedorPelaMarca()
    {
        QFETCH(QString, caminho);
        QFETCH(QString, aPagarVenda);
        QFETCH(QString, situacao);
        QFETCH(QString, restante);
        QFETCH(QStringList, lista);
        TestDatabase t;
        ScriptedDialogs dlg;
        const QDate p1(2026, 4, 1), p2(2026, 5, 1), p3(2026, 6, 1);
        venda({{"100,00", p1}, {"100,00", p2}, {"100,00", p3}});
        dia(p1);
        pedir(p1, "100,00", Receber::Dinheiro);
        dia(QDate(2026, 5, 2));
        QCOMPARE(Crediario::saldoDevedorAutomatico(QDate(2026, 5, 2)).parcelas, 1);
        if (caminho == "antes")
            refinanciarSaldo(QDate(2026, 5, 2), 1, QDate(2026, 6, 2));
        QCOMPARE(Crediario::corrigirSolicitacao(parcela(p1)), QString());
        dia(QDate(2026, 5, 3));
        QCOMPARE(Crediario::saldoDevedorAutomatico(QDate(2026, 5, 3)).parcelas, 1);
        if (caminho == "tudo")
            refinanciarSaldo(QDate(2026, 5, 3), 2, QDate(2026, 6, 3));

        const QDate hoje(2026, 5, 10);
        dia(hoje);
        QCOMPARE(Crediario::lerCliente(Cli).restante.format(), restante);
        // The customer owes 300,00 whatever the road: open instalments and balance.
        const HistoricoCompras::Totais cliente = HistoricoCompras::doCliente(Cli);
        QCOMPARE(cliente.aPagar.format(), QString("300,00"));
        QCOMPARE(cliente.pago.format(), QString("0,00"));
        QCOMPARE(devidoPelasLinhas().format(), QString("300,00"));
        // The sale's own figures and status, and the general sales report's.
        const HistoricoCompras::Totais v = HistoricoCompras::daVenda(Cli, 5);
        QCOMPARE(v.vendido.format(), QString("300,00"));
        QCOMPARE(v.pago.format(), QString("0,00"));
        QCOMPARE(v.aPagar.format(), aPagarVenda);
        QCOMPARE(situacaoDaVenda(hoje), situacao);
        QCOMPARE(geralAPagar(), aPagarVenda);
        // The report lists each debt once: 3 lines of 100,00, as much as the customer owes.
        QCOMPARE(relatorioAReceber(), QString("3|300,00"));
        QCOMPARE(listaAReceber(), lista);
    }

    // One instalment of 300,00 settled at the desk as "Cheque" with the customer's cheque,
    // which is deposited and comes back: the debt is owed again on an account of its own. The
    // sale owes it ("A Vencer" today), in the history and in the general sales report alike;
    // rolled into the debt balance when overdue, the sale still owes it, now late.
    void chequeDevolvidoFicaNaVenda()
    {
        TestDatabase t;
        ScriptedDialogs dlg;
        const QDate hoje(2026, 3, 10);
        venda({{"300,00", QDate(2026, 4, 10)}}, true);
        executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
                 "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'MARIA', 0, 0, 0, 0, 0, 0)",
                 {{"D", hoje}});
        dia(hoje);
        pedir(QDate(2026, 4, 10), "300,00", Receber::Cheque);
        int baixadas = 0;
        QCOMPARE(Crediario::baixar(Crediario::pendentes(Cli, 1), &baixadas), Crediario::ResultadoBaixa::Baixada);
        QCOMPARE(baixadas, 1);
        const int cheque = linhasDe("SELECT COD_GERAL_CHEQUE FROM CHEQUE").value(0).toInt();
        QVERIFY(Cheques::depositar(cheque, "BANCO DO BRASIL"));
        QVERIFY(Cheques::devolver(cheque));

        const auto confere = [&](const QDate& d, const char* situacao) {
            const HistoricoCompras::Totais v = HistoricoCompras::daVenda(Cli, 5);
            QCOMPARE(v.vendido.format(), QString("300,00"));
            QCOMPARE(v.pago.format(), QString("0,00"));
            QCOMPARE(v.aPagar.format(), QString("300,00"));
            QCOMPARE(situacaoDaVenda(d), QString(situacao));
            QCOMPARE(geralAPagar(), QString("300,00"));
            const HistoricoCompras::Totais c = HistoricoCompras::doCliente(Cli);
            QCOMPARE(c.aPagar.format(), QString("300,00"));
            QCOMPARE(devidoPelasLinhas().format(), QString("300,00"));
        };
        confere(hoje, "A Vencer");
        // A month later the roll-up takes the reopened debt into the balance.
        const QDate depois(2026, 4, 20);
        dia(depois);
        QCOMPARE(Crediario::saldoDevedorAutomatico(depois).total.format(), QString("300,00"));
        confere(depois, "Atraso");
    }
};

QTEST_MAIN(TstDividaDaVenda)
#include "tst_dividadavenda.moc"
