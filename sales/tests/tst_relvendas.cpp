// The sales reports on a small fixture of sales: the general list, by salesman and the profit
// analysis; the store-credit discounts; the rankings; the twelve months of the sales chart;
// and which sales each of them counts when the sales are made, reversed and deleted through
// the calls the screens make.

#include "CadReceber.h"
#include "Caixa.h"
#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPapel.h"
#include "GraficoMeses.h"
#include "ItensPedido.h"
#include "PagamentoVenda.h"
#include "Pedidos.h"
#include "RelatoriosVendas.h"
#include "ReportForm.h"
#include "ReportPreview.h"
#include "TrabalhoDeFundo.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTimer>
#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace papel;

namespace {

const QDate kHoje(2026, 3, 14);

struct Ids {
    int sofa = 0, cadeira = 0, mesa = 0;
};

// March: #1 (CARLOS) sofa ×2 at 100 with one receivable of 200 less a discount of 10;
// #2 (ANA) a chair without cost and the dining set ×3, paid by two receivables;
// #3 (CARLOS) deleted to the recycle bin; #4 without a receivable (a fiscal coupon sale).
// February: #5 (ANA) a chair.
Ids fixture()
{
    vendedor("111.111.111-11", "0001", "CARLOS");
    vendedor("333.333.333-33", "0002", "ANA");
    cliente("222.222.222-22", "0002", "MARIA DA SILVA");
    cliente("444.444.444-44", "0003", "JOSE SOUZA");
    Ids ids;
    ids.sofa = produto("SOFA", "60,00");
    ids.cadeira = produto("CADEIRA", "0");
    ids.mesa = conjunto("MESA COM CADEIRAS", {{ids.cadeira, 2}});

    pedido(1, QDate(2026, 3, 2), "111.111.111-11", QDate(2026, 3, 9), "A", "N");
    itemProduto(1, ids.sofa, 2, "100,00");
    const int r1 = receber(1, "222.222.222-22", "200,00", "10,00");
    parcela(r1, QDate(2026, 3, 2), "190,00", "Dinheiro", QDate(2026, 3, 2));

    pedido(2, QDate(2026, 3, 10), "333.333.333-33", {}, "V", "S");
    itemProduto(2, ids.cadeira, 1, "50,00");
    itemConjunto(2, ids.mesa, 3, "300,00");
    const int r2a = receber(2, "444.444.444-44", "500,00");
    parcela(r2a, QDate(2026, 4, 10), "500,00", "Crediário");
    const int r2b = receber(2, "444.444.444-44", "450,00");
    parcela(r2b, QDate(2026, 3, 10), "450,00", "Dinheiro", QDate(2026, 3, 10));

    pedido(3, QDate(2026, 3, 11), "111.111.111-11");
    itemProduto(3, ids.sofa, 1, "100,00");
    receber(3, "222.222.222-22", "100,00");
    anular(3);

    pedido(4, QDate(2026, 3, 12), "111.111.111-11");
    itemProduto(4, ids.sofa, 1, "100,00");

    pedido(5, QDate(2026, 2, 20), "333.333.333-33");
    itemProduto(5, ids.cadeira, 4, "25,00");
    receber(5, "444.444.444-44", "100,00");
    return ids;
}

struct Tela : TelaRelatorio {
    using TelaRelatorio::TelaRelatorio;
    void marcar(const char* nome) { achar<QRadioButton>(f.get(), nome)->setChecked(true); }
};

// Each line of a movement report as "history = value".
QStringList historicos(const ReportContent& r)
{
    QStringList out;
    for (const QStringList& l : linhas(r))
        out << l[0] + " = " + l[2];
    return out;
}

// Sales made, paid, reversed, deleted, left half-paid and kept as a pre-sale through the calls
// the screens make, on the 14th of March: a sale paid in cash and Visa (#A, 2 sofas, 200,00),
// a sale reversed whole at the register (#B, 100,00), a sale whose Visa line was reversed
// (#C, 2 sofas, 200,00: 150,00 cash stays, 50,00 owed again), a sale paid and then deleted
// from the sales list (#F, 80,00), a payment cut short after 60,00 in cash (#D, 1 sofa) and a
// pre-sale (#E, 1 sofa). The register closed 500,00 the day before.
struct Vendas {
    int a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    int sofa = 0;
};

Pedidos::DadosPedido dadosVenda(int n)
{
    Pedidos::DadosPedido d;
    d.talao = n;
    d.data = kHoje;
    d.entrega = kHoje;
    d.idFuncionario = "111.111.111-11";
    return d;
}

// `qtd` sofas at 100,00 each, confirmed.
int confirmada(int sofa, int qtd)
{
    const int n = Pedidos::reservarNumero();
    ItensPedido::adicionar(n, CodigoItem{TipoItem::Produto, sofa}, qtd, m("100,00"), 1, 1);
    Pedidos::confirmar(n, dadosVenda(n), false);
    return n;
}

// Confirmed and paid in the lines given (kind, amount), as the receivable form and the order
// form record it; the lines' keys in order.
QList<int> paga(int n, const QList<QPair<QString, const char*>>& linhas)
{
    Money total;
    for (const auto& l : linhas)
        total += m(l.second);
    PagamentoVenda venda;
    venda.idPedido = n;
    venda.total = total;
    CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
    QList<int> chaves;
    for (const auto& l : linhas)
        chaves << lanc.adicionarLinhaPaga({m(l.second), kHoje, std::nullopt}, l.first, "000.000.000-00", "(VENDA)");
    lanc.confirmarNovo({"(VENDA)", total, Money(), "000.000.000-00"});
    Pedidos::Totais t;
    t.total = total;
    Pedidos::concluirVendaPaga(n, dadosVenda(n), t, false);
    return chaves;
}

Vendas vendasDoDia()
{
    vendedor("111.111.111-11", "0001", "CARLOS");
    executar("UPDATE OR INSERT INTO CLIENTE (ID_CLIENTE, COD_CLIENTE, NOME) VALUES ('000.000.000-00', '0000', 'CONSUMIDOR FINAL') "
             "MATCHING (ID_CLIENTE)", {});
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, DATA_FECHA, VALOR_FECHA) "
             "VALUES (:D, '08:00:00', 1, 'ADMIN', 0, 0, :D, 500)", {{"D", kHoje.addDays(-1)}});
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
             "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'ADMIN', 500, 500, 0, 0, 0, 0)", {{"D", kHoje}});
    Vendas v;
    v.sofa = produto("SOFA", "60,00");
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 20, 20)",
             {{"P", v.sofa}});

    v.a = confirmada(v.sofa, 2);
    paga(v.a, {{"Dinheiro", "150,00"}, {"Cartão de Crédito - Visa", "50,00"}});

    v.b = confirmada(v.sofa, 1);
    const QList<int> lb = paga(v.b, {{"Dinheiro", "100,00"}});
    if (Caixa::estornarEntrada("(V)", lb[0]) != Caixa::Estorno::Feito)
        falharTeste(QStringLiteral("reversal of #B refused"));

    v.c = confirmada(v.sofa, 2);
    const QList<int> lc = paga(v.c, {{"Dinheiro", "150,00"}, {"Cartão de Crédito - Visa", "50,00"}});
    if (Caixa::estornarEntrada("(V)", lc[1]) != Caixa::Estorno::Feito)
        falharTeste(QStringLiteral("reversal of #C's Visa line refused"));

    v.f = confirmada(v.sofa, 1);
    executar("UPDATE PRODUTO_CONJUNTO_PEDIDO SET VALOR = 80 WHERE ID_PEDIDO = :P", {{"P", v.f}});
    paga(v.f, {{"Dinheiro", "80,00"}});
    if (Pedidos::excluir(v.f) != Pedidos::Exclusao::Feita)
        falharTeste(QStringLiteral("deletion of #F refused"));

    v.d = confirmada(v.sofa, 1);
    PagamentoVenda interrompida;
    interrompida.idPedido = v.d;
    interrompida.total = m("100,00");
    CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &interrompida);
    lanc.adicionarLinhaPaga({m("60,00"), kHoje, std::nullopt}, "Dinheiro", "000.000.000-00", "(VENDA)");

    v.e = confirmada(v.sofa, 1);
    PreVendas::registrar(v.e, u'A', Money(), m("100,00"), QString());
    return v;
}

} // namespace

class TstRelVendas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        inicioDoTeste(kHoje);
        Sessao::atual().RELATORIOS_PARTIC = true;
    }
    void cleanup() { Clock::reset(); }

    void vendasGeral()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        Tela s("TFrmRelPedidos");
        // The current month by default.
        QCOMPARE(achar<QDateEdit>(s.f.get(), "edtData1")->date(), QDate(2026, 3, 1));
        QCOMPARE(achar<QDateEdit>(s.f.get(), "edtData2")->date(), QDate(2026, 3, 31));
        const ReportContent& r = s.imprimir();
        QCOMPARE(r.title, QString("Relatório de Vendas Geral"));
        QCOMPARE(r.filter, QString("De: 01/03/2026   Até: 31/03/2026"));
        // The sale with two receivables once, the deleted one and the one without a receivable left out.
        QCOMPARE(linhas(r), (QList<QStringList>{
                                {"1", "CARLOS", "190,00", "02/03/2026", "09/03/2026", "MARIA DA SILVA", "0,00"},
                                {"2", "ANA", "950,00", "10/03/2026", "", "JOSE SOUZA", "500,00"}}));
        // Each sum under its own column: the value under "VALOR R$", what is owed under "À PAGAR R$".
        QCOMPARE(r.totals, (QList<QStringList>{{"TOTAL R$", "", "1.140,00", "", "", "", "500,00"}}));
        QCOMPARE(contaLog("Imprimiu Relatório de Pedidos"), 1);

        // A one-day period holds that day's sales.
        s.periodo(QDate(2026, 3, 10), QDate(2026, 3, 10));
        QCOMPARE(linhas(s.imprimir()).size(), 1);

        s.periodo(QDate(2026, 1, 1), QDate(2026, 1, 31));
        s.clicarImprimir();
        QVERIFY(s.vistos.isEmpty());
        QCOMPARE(s.d.last(), QString("Nenhum Registro Encontrado!"));
    }

    // What a sale still owes is what no money came in for: a request the cash desk has not
    // settled and an instalment the debt balance holds are owed; one settled at the cash desk
    // is not, nor one closed by a refinancing (its debt is the new plan's).
    void aPagarSemDinheiro()
    {
        TestDatabase t;
        vendedor("111.111.111-11", "0001", "CARLOS");
        cliente("222.222.222-22", "0002", "MARIA DA SILVA");
        executar("UPDATE CLIENTE SET RESTANTE = 100, DATA_SALDO = :D WHERE ID_CLIENTE = '222.222.222-22'",
                 {{"D", QDate(2026, 1, 5)}});
        pedido(1, QDate(2026, 3, 2), "111.111.111-11", {}, "V", "S");
        const int r = receber(1, "222.222.222-22", "400,00", "0", "S");
        parcela(r, QDate(2026, 1, 5), "100,00", "Dívida Restante", QDate(2026, 1, 5), "S");
        executar("UPDATE RECEBER_DETALHE SET SALDO_DEVEDOR = 'S' WHERE FORMA_PAG = 'Dívida Restante'", {});
        parcela(r, QDate(2026, 2, 5), "100,00", "Refinanciamento de Parcela", QDate(2026, 2, 5), "S");
        parcela(r, QDate(2026, 3, 5), "100,00", "Dinheiro", QDate(2026, 3, 13), "S");
        parcela(r, QDate(2026, 4, 5), "100,00", {}, {}, "S", "S");
        executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :H, FORMA_PAG = 'Dinheiro' WHERE DATA_VENC = :D",
                 {{"H", kHoje}, {"D", QDate(2026, 4, 5)}});
        Tela s("TFrmRelPedidos");
        QCOMPARE(linhas(s.imprimir()),
                 (QList<QStringList>{{"1", "CARLOS", "400,00", "02/03/2026", "", "MARIA DA SILVA", "200,00"}}));
    }

    // A sale paid through several receivables is one line: their values less their discounts,
    // what their lines still owe, and the customer of the first of them whose customer is on
    // the register; a salesman who is not a representative prints no name.
    void vendasGeralDeVariasContas()
    {
        TestDatabase t;
        vendedor("111.111.111-11", "0001", "CARLOS");
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, DEMITIDO, COD_FUNCIONARIO) "
                 "VALUES ('555.555.555-55', 'PAULO', 'N', 'N', '0005')", {});
        cliente("222.222.222-22", "0002", "MARIA DA SILVA");
        cliente("444.444.444-44", "0003", "JOSE SOUZA");
        pedido(10, QDate(2026, 3, 5), "555.555.555-55");
        const int semCadastro = receber(10, "999.999.999-99", "100,00", "5,00");
        parcela(semCadastro, QDate(2026, 4, 5), "60,00", "Crediário");
        parcela(semCadastro, QDate(2026, 3, 5), "40,00", "Dinheiro", QDate(2026, 3, 5));
        parcela(receber(10, "222.222.222-22", "50,00"), QDate(2026, 4, 5), "50,00", "Crediário");
        parcela(receber(10, "444.444.444-44", "30,00"), QDate(2026, 3, 5), "30,00", "Dinheiro", QDate(2026, 3, 5));
        pedido(11, QDate(2026, 3, 6), "111.111.111-11");
        receber(11, "999.999.999-99", "20,00");
        ReportContent r;
        RelatoriosVendas::geral(r, QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(linhas(r), (QList<QStringList>{{"10", "", "175,00", "05/03/2026", "", "MARIA DA SILVA", "110,00"},
                                                {"11", "CARLOS", "20,00", "06/03/2026", "", "", "0,00"}}));
        QCOMPARE(r.totals, (QList<QStringList>{{"TOTAL R$", "", "195,00", "", "", "", "110,00"}}));
    }

    // A first look at the general report: the first sales read along the index, the last sale
    // read left out (its other receivables may come after the cut), no totals; then the whole
    // report, the same as without a first look. A period that fits in the first read is the
    // report itself, and a first read that holds only part of one sale shows nothing.
    void primeiraVistaDasVendas()
    {
        TestDatabase t;
        cliente("222.222.222-22", "0002", "MARIA DA SILVA");
        pedido(10, QDate(2026, 3, 5), "111.111.111-11");
        for (const char* v : {"100,00", "50,00", "30,00"})
            receber(10, "222.222.222-22", v);
        pedido(11, QDate(2026, 3, 6), "111.111.111-11");
        receber(11, "222.222.222-22", "20,00");
        // Same day, a lower key: read first.
        pedido(9, QDate(2026, 3, 6), "111.111.111-11");
        receber(9, "222.222.222-22", "7,00");
        const QDate de(2026, 3, 1), ate(2026, 3, 31);
        ReportContent sem;
        RelatoriosVendas::geral(sem, de, ate);
        QCOMPARE(linhas(sem).size(), 3);
        const struct {
            int primeiras;
            QStringList vista;   // keys of the first look's lines; empty: none given
        } casos[] = {
            {10, {}}, {6, {}},                  // five rows: the first read is the report
            {5, {"10", "9"}},                   // every row read, but the last sale may go on
            {4, {"10"}},
            {3, {}}, {1, {}},                   // only part of the first sale
        };
        for (const auto& c : casos) {
            QList<ReportContent> vistas;
            ReportContent r;
            r.title = QStringLiteral("Relatório de Vendas Geral");
            RelatoriosVendas::geral(r, de, ate, Database::session(),
                                    [&](const ReportContent& v) { vistas << v; }, c.primeiras);
            const QString caso = QString::number(c.primeiras);
            QVERIFY2(linhas(r) == linhas(sem) && r.totals == sem.totals, qPrintable(caso));
            QCOMPARE(vistas.size(), c.vista.isEmpty() ? 0 : 1);
            if (vistas.isEmpty())
                continue;
            QStringList chaves;
            for (const QStringList& l : linhas(vistas[0]))
                chaves << l[0];
            QVERIFY2(chaves == c.vista, qPrintable(caso + ": " + chaves.join(',')));
            QVERIFY2(vistas[0].totals.isEmpty(), qPrintable(caso));
            QCOMPARE(vistas[0].title, r.title);
            QCOMPARE(vistas[0].columns.size(), r.columns.size());
            // The first look's line of a sale is the whole report's.
            QCOMPARE(linhas(vistas[0]).first(), linhas(sem).first());
        }
    }

    // The item reports' first looks: the first salesmen's first sales (a salesman not on the
    // register skipped, however many sales he has), the first products by description (two of
    // the same description apart, those that sold nothing skipped), whole groups with their
    // totals, a group that may go on without them, never the report's totals; whatever the
    // size of the first look, the report read after it is the one read without, and a first
    // look that reads every group is the report itself.
    void primeiraVistaDosItens()
    {
        TestDatabase t;
        vendedor("111.111.111-11", "0001", "CARLOS");
        vendedor("333.333.333-33", "0003", "ANA");
        vendedor("555.555.555-55", "0005", "ZE");
        cliente("222.222.222-22", "0002", "MARIA DA SILVA");
        const int banco = produto("BANCO", "5,00");
        const int cadeira = produto("CADEIRA", "10,00");
        produto("MESA", "20,00");   // never sold
        const int sofa1 = produto("SOFA", "60,00");
        const int sofa2 = produto("SOFA", "70,00");
        const int mesa = conjunto("MESA COM CADEIRAS", {{cadeira, 2}});
        struct Venda {
            int id;
            QDate data;
            const char* vendedor;
            QList<QPair<int, int>> itens;   // product, quantity
            bool receber = true, anulada = false;
        };
        const QList<Venda> vendas = {
            {1, QDate(2026, 3, 3), "111.111.111-11", {{sofa1, 1}, {cadeira, 2}}},
            {2, QDate(2026, 3, 2), "111.111.111-11", {{sofa2, 1}}},
            {3, QDate(2026, 3, 3), "111.111.111-11", {}},                 // no product line
            {4, QDate(2026, 3, 4), "111.111.111-11", {{cadeira, 1}}},
            {5, QDate(2026, 2, 20), "111.111.111-11", {{banco, 1}}},     // before the period
            {6, QDate(2026, 3, 2), "222.000.000-00", {{sofa1, 3}}},       // salesman not on the register
            {7, QDate(2026, 3, 5), "222.000.000-00", {{sofa1, 1}}},
            {8, QDate(2026, 3, 6), "333.333.333-33", {{sofa2, 2}, {sofa1, 1}}},
            {9, QDate(2026, 3, 7), "333.333.333-33", {{cadeira, 4}}},
            {10, QDate(2026, 3, 8), "555.555.555-55", {{sofa1, 1}}, true, true},   // deleted
            {11, QDate(2026, 3, 8), "555.555.555-55", {{sofa2, 1}}, false},        // no receivable
        };
        for (const Venda& v : vendas) {
            pedido(v.id, v.data, v.vendedor, {}, v.id % 2 ? "A" : "V", v.id % 3 ? "N" : "S");
            for (const auto& [p, q] : v.itens)
                itemProduto(v.id, p, q, "100,00");
            if (v.id == 8)
                itemConjunto(8, mesa, 1, "300,00");
            if (v.receber)
                receber(v.id, "222.222.222-22", "500,00", v.id == 1 ? "50,00" : "0");
            if (v.anulada)
                anular(v.id);
        }
        const QDate de(2026, 3, 1), ate(2026, 3, 31);
        using Relatorio = void (*)(ReportContent&, const QDate&, const QDate&, Database&,
                                   const std::function<void(const ReportContent&)>&, int);
        // Every line, of every kind, as "kind: cells".
        auto todas = [](const ReportContent& r) {
            QStringList out;
            for (const ReportLine& l : r.expandedLines())
                out << QString::number(l.kind) + ": " + l.cells.join('|');
            return out;
        };
        const struct {
            const char* nome;
            Relatorio relatorio;
            int primeiras;
            QStringList cabecalhos;   // the first look's group headers; empty: no first look
            int rodapes;              // its group totals
        } casos[] = {
            {"vendedor", RelatoriosVendas::porVendedor, 1, {"Vendedor: 0001 - CARLOS"}, 0},
            {"vendedor", RelatoriosVendas::porVendedor, 3, {"Vendedor: 0001 - CARLOS"}, 0},
            // As many sales read as asked for: the salesman may have more.
            {"vendedor", RelatoriosVendas::porVendedor, 4, {"Vendedor: 0001 - CARLOS"}, 0},
            {"vendedor", RelatoriosVendas::porVendedor, 5, {"Vendedor: 0001 - CARLOS", "Vendedor: 0003 - ANA"}, 1},
            {"vendedor", RelatoriosVendas::porVendedor, 7, {"Vendedor: 0001 - CARLOS", "Vendedor: 0003 - ANA"}, 2},
            {"vendedor", RelatoriosVendas::porVendedor, 400, {}, 0},
            {"lucros", RelatoriosVendas::analiseLucros, 1, {"Produto: CADEIRA"}, 1},
            {"lucros", RelatoriosVendas::analiseLucros, 3, {"Produto: CADEIRA"}, 1},
            // Its third step reaches the last product: the report itself.
            {"lucros", RelatoriosVendas::analiseLucros, 4, {}, 0},
            {"lucros", RelatoriosVendas::analiseLucros, 400, {}, 0},
        };
        for (const auto& c : casos) {
            const QString caso = QStringLiteral("%1 %2").arg(c.nome).arg(c.primeiras);
            ReportContent sem;
            c.relatorio(sem, de, ate, Database::session(), {}, 400);
            QList<ReportContent> vistas;
            ReportContent r;
            c.relatorio(r, de, ate, Database::session(), [&](const ReportContent& v) { vistas << v; }, c.primeiras);
            QVERIFY2(todas(r) == todas(sem), qPrintable(caso));
            QVERIFY2(r.totals == sem.totals && r.summary == sem.summary && !r.totals.isEmpty(), qPrintable(caso));
            QVERIFY2(vistas.size() == (c.cabecalhos.isEmpty() ? 0 : 1), qPrintable(caso));
            if (vistas.isEmpty())
                continue;
            const ReportContent& vista = vistas.first();
            QVERIFY2(textos(vista, ReportLine::GroupHeader) == c.cabecalhos,
                     qPrintable(caso + ": " + textos(vista, ReportLine::GroupHeader).join(',')));
            QVERIFY2(linhas(vista, ReportLine::GroupFooter).size() == c.rodapes, qPrintable(caso));
            QVERIFY2(vista.totals.isEmpty() && vista.summary.isEmpty(), qPrintable(caso));
            // The first look is the report's beginning, line by line.
            const QStringList inicio = todas(vista);
            QVERIFY2(!inicio.isEmpty() && inicio == todas(r).mid(0, inicio.size()), qPrintable(caso + "\n" + inicio.join('\n')));
        }
        // What the whole reports hold, as before: the sale of two lines in key order, its 10 %
        // discount; the deleted sale, the one without a receivable and the set line left out;
        // by salesman, the one not on the register left out too; by product, two products of
        // one description apart.
        ReportContent v;
        RelatoriosVendas::porVendedor(v, de, ate);
        QCOMPARE(textos(v, ReportLine::GroupHeader), (QStringList{"Vendedor: 0001 - CARLOS", "Vendedor: 0003 - ANA"}));
        QCOMPARE(linhas(v), (QList<QStringList>{{"2", "02/03/2026", "V", "N", "SOFA", "100,00", "1", "100,00"},
                                                {"1", "03/03/2026", "A", "N", "SOFA", "90,00", "1", "90,00"},
                                                {"1", "03/03/2026", "A", "N", "CADEIRA", "90,00", "2", "180,00"},
                                                {"4", "04/03/2026", "V", "N", "CADEIRA", "100,00", "1", "100,00"},
                                                {"8", "06/03/2026", "V", "N", "SOFA", "100,00", "2", "200,00"},
                                                {"8", "06/03/2026", "V", "N", "SOFA", "100,00", "1", "100,00"},
                                                {"9", "07/03/2026", "A", "C", "CADEIRA", "100,00", "4", "400,00"}}));
        QCOMPARE(v.totals, (QList<QStringList>{{"TOTAL GERAL EM VENDAS: R$", "", "", "", "", "", "", "1.170,00"}}));
        ReportContent l;
        RelatoriosVendas::analiseLucros(l, de, ate);
        QCOMPARE(textos(l, ReportLine::GroupHeader), (QStringList{"Produto: CADEIRA", "Produto: SOFA", "Produto: SOFA"}));
        QCOMPARE(linhas(l, ReportLine::GroupFooter),
                 (QList<QStringList>{{"TOTAL DO PRODUTO: R$", "", "", "", "", "", "", "70,00", "680,00", "610,00", "871,43"},
                                     {"TOTAL DO PRODUTO: R$", "", "", "", "", "", "", "360,00", "590,00", "230,00", "63,89"},
                                     {"TOTAL DO PRODUTO: R$", "", "", "", "", "", "", "210,00", "300,00", "90,00", "42,86"}}));
        QCOMPARE(l.totals, (QList<QStringList>{{"TOTAL GERAL: R$", "", "", "", "", "", "", "640,00", "1.570,00", "930,00", "145,31"}}));
    }

    // On the screen, a long period opens the preview on its first pages while the rest is read
    // (the general report and the one by salesman; "Imprimir..." waits for the whole report),
    // then the preview holds the whole report;
    // closing the preview while it reads drops the build and shows nothing else.
    void primeirasPaginasEnquantoLe()
    {
        TestDatabase t;
        tParametros().carregar();
        vendedor("111.111.111-11", "0001", "CARLOS");
        cliente("222.222.222-22", "0002", "MARIA DA SILVA");
        const int sofa = produto("SOFA", "6,00");
        {
            Transaction tx;
            for (int i = 1; i <= 460; ++i) {
                pedido(i, QDate(2026, 3, 1).addDays(i % 28), "111.111.111-11");
                itemProduto(i, sofa, 1, "10,00");
                receber(i, "222.222.222-22", "10,00");
            }
            tx.commit();
        }
        TelaRelatorio s("TFrmRelPedidos");
        setReportViewer({});   // the program's own preview
        QSemaphore segurar, chegou;
        ReportForm::depoisDaPrimeiraVista() = [&] {
            chegou.release();
            segurar.tryAcquire(1, 30000);   // bounded: a build on the window's thread fails, not hangs
        };
        const auto limpar = qScopeGuard([] { ReportForm::depoisDaPrimeiraVista() = nullptr; });
        auto* f = static_cast<ReportForm*>(s.f.get());
        auto aberta = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* v = qobject_cast<VisualizacaoRelatorio*>(w); v && v->isVisible())
                    return v;
            return static_cast<VisualizacaoRelatorio*>(nullptr);
        };
        // The general report and the one by salesman (its first 400 sales).
        for (const auto& [relatorio, fecharLendo] : {std::pair{"rbGeral", false}, std::pair{"rbGeral", true},
                                                     std::pair{"rbVendasVendedor", false}}) {
            achar<QRadioButton>(f, relatorio)->setChecked(true);
            // Once, the preview stays up longer than the reading bar waits before showing
            // itself: the bar stays hidden under the first pages.
            const bool esperarBarra = relatorio == QLatin1String("rbGeral") && !fecharLendo;
            // What the preview showed, looked at from the window's event loop while "Imprimir"
            // waits in its own.
            struct Visto {
                bool lendo = false, imprimir = true, lendoVisivel = false;
                int primeiras = 0, desenhadas = 0, largura = 0;
                bool completou = false, imprimirDepois = false, lendoDepois = true, barraDepois = false;
                int paginas = 0;
                QString total;
            } visto;
            int passo = 0;
            QElapsedTimer desde;
            desde.start();
            QTimer espiar;
            espiar.setInterval(5);
            QObject::connect(&espiar, &QTimer::timeout, [&] {
                VisualizacaoRelatorio* v = aberta();
                if (passo == 0 && v && v->paginasDesenhadas() > 0 && chegou.tryAcquire()) {
                    visto.lendo = v->lendo();
                    visto.imprimir = achar<QPushButton>(v, "btnImprimir")->isEnabled();
                    visto.lendoVisivel = achar<QLabel>(v, "lblLendo")->isVisible();
                    visto.primeiras = v->paginas();
                    visto.desenhadas = v->paginasDesenhadas();
                    visto.largura = v->minimumSizeHint().width();
                    passo = 1;
                    if (fecharLendo)
                        clicar(v, "btnFechar");
                    else if (esperarBarra)
                        passo = 3;   // the build held past the bar's own few seconds
                    if (passo == 1)
                        segurar.release();
                } else if (passo == 3 && desde.elapsed() > 4600) {
                    visto.barraDepois = achar<QProgressDialog>(f, "barraRelatorio")->isVisible();
                    passo = 1;
                    segurar.release();
                } else if (passo == 1 && v && !v->lendo()) {
                    visto.completou = true;
                    visto.imprimirDepois = achar<QPushButton>(v, "btnImprimir")->isEnabled();
                    visto.lendoDepois = achar<QLabel>(v, "lblLendo")->isVisible();
                    visto.paginas = v->paginas();
                    visto.total = achar<QLabel>(v, "lblPaginas")->text();
                    passo = 2;
                    clicar(v, "btnFechar");
                } else if (passo == 0 && v && desde.elapsed() > 30000) {
                    clicar(v, "btnFechar");   // no first look came: the checks below say so
                }
            });
            espiar.start();
            const int antes = f->ultimoRelatorio().detailCount();
            clicar(f, "btnImprimir");   // returns once the preview is closed
            espiar.stop();
            QVERIFY(visto.lendo);
            QVERIFY(!visto.imprimir);
            QVERIFY(visto.lendoVisivel);
            QVERIFY(visto.primeiras >= 1);
            QVERIFY(visto.desenhadas >= 1);
            // The notice does not widen the preview past a 1024-pixel screen.
            QVERIFY2(visto.largura <= 1024, qPrintable(QString::number(visto.largura)));
            QVERIFY(!aberta());
            if (fecharLendo) {
                QVERIFY(!visto.completou);
                QCOMPARE(f->ultimoRelatorio().detailCount(), antes);
                QVERIFY(s.d.texts().isEmpty());
                QVERIFY(s.vistos.isEmpty());
                continue;
            }
            QVERIFY(visto.completou);
            QVERIFY(!visto.barraDepois);
            QVERIFY(visto.imprimirDepois);
            QVERIFY(!visto.lendoDepois);
            QCOMPARE(f->ultimoRelatorio().detailCount(), 460);
            QVERIFY(!f->ultimoRelatorio().totals.isEmpty());
            QVERIFY(visto.paginas > visto.primeiras);
            QCOMPARE(visto.total, QStringLiteral("de %1").arg(visto.paginas));
        }
        TrabalhoDeFundo::aguardarTodos();
    }

    void porVendedorEAnaliseDeLucros()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        Tela s("TFrmRelPedidos");
        s.marcar("rbVendasVendedor");
        const ReportContent& v = s.imprimir();
        QCOMPARE(v.title, QString("Relatório de Vendas por Vendedor"));
        QCOMPARE(textos(v, ReportLine::GroupHeader), (QStringList{"Vendedor: 0001 - CARLOS", "Vendedor: 0002 - ANA"}));
        // A discount of 10 on 200: each unit at 95 per cent. Sets are not product lines.
        QCOMPARE(linhas(v), (QList<QStringList>{{"1", "02/03/2026", "A", "N", "SOFA", "95,00", "2", "190,00"},
                                                {"2", "10/03/2026", "V", "C", "CADEIRA", "50,00", "1", "50,00"}}));
        // The totals under "Valor Total".
        QCOMPARE(linhas(v, ReportLine::GroupFooter),
                 (QList<QStringList>{{"TOTAL DO VENDEDOR: R$", "", "", "", "", "", "", "190,00"},
                                     {"TOTAL DO VENDEDOR: R$", "", "", "", "", "", "", "50,00"}}));
        QCOMPARE(v.totals, (QList<QStringList>{{"TOTAL GERAL EM VENDAS: R$", "", "", "", "", "", "", "240,00"}}));
        QCOMPARE(v.summary.first(), QString("Legenda"));

        s.marcar("rbAnaliseLucros");
        const ReportContent& l = s.imprimir();
        QCOMPARE(l.title, QString("Relatório de Análise de Lucros"));
        QCOMPARE(textos(l, ReportLine::GroupHeader), (QStringList{"Produto: CADEIRA", "Produto: SOFA"}));
        // A product without cost: markup = sale × 100 − 100.
        QCOMPARE(linhas(l)[0], (QStringList{"2", "10/03/2026", "2", "C", "0,00", "1", "50,00", "0,00", "50,00", "50,00", "4.900,00"}));
        QCOMPARE(linhas(l)[1], (QStringList{"1", "02/03/2026", "1", "N", "60,00", "2", "95,00", "120,00", "190,00", "70,00", "58,33"}));
        // Cost, sale and difference under their total columns, the markup under "Perc %".
        QCOMPARE(linhas(l, ReportLine::GroupFooter)[1],
                 (QStringList{"TOTAL DO PRODUTO: R$", "", "", "", "", "", "", "120,00", "190,00", "70,00", "58,33"}));
        QCOMPARE(l.totals, (QList<QStringList>{{"TOTAL GERAL: R$", "", "", "", "", "", "", "120,00", "240,00", "120,00", "100,00"}}));
    }

    void analiseDeLucrosSoComDireito()
    {
        TestDatabase t;
        tParametros().carregar();
        Sessao::atual().RELATORIOS_PARTIC = false;
        Tela s("TFrmRelPedidos");
        QVERIFY(achar<QRadioButton>(s.f.get(), "rbAnaliseLucros")->isHidden());
        Sessao::atual().IMPRIME = false;
        clicar(s.f.get(), "btnImprimir");
        QCOMPARE(s.d.messages(), QStringList{"Usuário sem Permissão para Imprimir Relatórios!"});
        QCOMPARE(contaLog("Imprimiu Relatório de Pedidos"), 0);
    }

    void descontos()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        auto historico = [](const QString& cliente, const char* desc, const char* valor, const QDate& d, const char* usuario) {
            executar("INSERT INTO HISTORICO_CREDIARIO (ID_CLIENTE, ID_PEDIDO, TIPO, VALOR, DESCRICAO, USUARIO, DATA, SALDO) "
                     "VALUES (:C, 0, '+', :V, :D, :U, :DT, 0)",
                     {{"C", cliente}, {"V", v(valor)}, {"D", desc}, {"U", usuario}, {"DT", d}});
        };
        historico("222.222.222-22", "Desconto Autorizado", "15,50", kHoje, "ADMIN");
        historico("999.999.999-99", "Desconto Autorizado", "4,50", kHoje, "CAIXA1");
        historico("222.222.222-22", "Desconto autorizado", "1,00", kHoje, "ADMIN");
        historico("222.222.222-22", "Desconto Autorizado", "7,00", kHoje.addDays(-1), "ADMIN");
        Tela s("TFrmRelDescontos");
        const ReportContent& r = s.imprimir();
        QCOMPARE(r.title, QString("Relatório de Descontos no Crediário"));
        QCOMPARE(linhas(r), (QList<QStringList>{{"15,50", "14/03/2026", "MARIA DA SILVA", "ADMIN"},
                                                {"4,50", "14/03/2026", "", "CAIXA1"}}));
        QCOMPARE(r.summary, QStringList{"TOTAL R$ 20,00"});
        QCOMPARE(contaLog("Imprimiu Relatório de Pedidos"), 1);
    }

    void rankings()
    {
        TestDatabase t;
        tParametros().carregar();
        const Ids ids = fixture();
        // A raw-material purchase and its payable.
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA) VALUES ('55.555.555/0001-55', 'ESPUMAS SA', 'J')", {});
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) "
                 "VALUES (77, '(COMPRA DE MATÉRIA-PRIMA)', 320, '55.555.555/0001-55', 'N')", {});
        executar("INSERT INTO ENTRADA_MATERIA (ID_ENTRADA_MATERIA, DATA, ID_PAGAR) VALUES (1, :D, 77)", {{"D", kHoje}});
        // A purchase deleted to the recycle bin, and one whose payable was deleted: neither counts.
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) "
                 "VALUES (78, '(COMPRA DE MATÉRIA-PRIMA)', 500, '55.555.555/0001-55', 'N')", {});
        executar("INSERT INTO ENTRADA_MATERIA (ID_ENTRADA_MATERIA, DATA, ID_PAGAR) VALUES (2, :D, 78)", {{"D", kHoje}});
        executar("INSERT INTO ANULACAO (ID_ENTRADA, TIPO_ENTRADA) VALUES (2, 'M')", {});
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) "
                 "VALUES (79, '(COMPRA DE MATÉRIA-PRIMA)', 700, '55.555.555/0001-55', 'S')", {});
        executar("INSERT INTO ENTRADA_MATERIA (ID_ENTRADA_MATERIA, DATA, ID_PAGAR) VALUES (3, :D, 79)", {{"D", kHoje}});

        Tela s("TFrmRelOsMaisMais");
        s.periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
        struct Caso {
            const char* radio;
            QString titulo;
            QList<QStringList> linhas;
            QStringList total; // under the quantity and value columns
        };
        const QList<Caso> casos = {
            {"rbMelClientes", "Relatório - Melhores Clientes",
             {{"444.444.444-44", "JOSE SOUZA", "2", "950,00"}, {"222.222.222-22", "MARIA DA SILVA", "1", "200,00"}},
             QStringList{"TOTAL -->", "", "3", "1.150,00"}},
            {"rbMelForn", "Relatório - Melhores Fornecedores", {{"55.555.555/0001-55", "ESPUMAS SA", "1", "320,00"}},
             QStringList{"TOTAL -->", "", "1", "320,00"}},
            {"rbMelFunc", "Relatório - Melhores Representantes",
             {{"333.333.333-33", "ANA", "2", "950,00"}, {"111.111.111-11", "CARLOS", "1", "200,00"}}, QStringList{"TOTAL -->", "", "3", "1.150,00"}},
            // Quantity times unit value; the deleted sale is left out, the coupon sale counts.
            {"rbProdVend", "Relatório - Produtos mais Vendidos",
             {{QString("P%1").arg(ids.sofa), "SOFA", "3", "300,00"}, {QString("P%1").arg(ids.cadeira), "CADEIRA", "1", "50,00"}},
             QStringList{"TOTAL -->", "", "4", "350,00"}},
            {"rbConjVend", "Relatório - Conjuntos mais Vendidos", {{QString("C%1").arg(ids.mesa), "MESA COM CADEIRAS", "3", "900,00"}},
             QStringList{"TOTAL -->", "", "3", "900,00"}},
            // A set sold 3 times holding 2 chairs: 6 chairs.
            {"rbConjDesagrup", "Relatório - Conjuntos Mais Vendidos (Desagrupados em Produtos)",
             {{QString("P%1").arg(ids.cadeira), "CADEIRA", "6", "0,00"}}, QStringList{"TOTAL -->", "", "6", "0,00"}},
        };
        for (const Caso& c : casos) {
            s.marcar(c.radio);
            const ReportContent& r = s.imprimir();
            QCOMPARE(r.title, c.titulo);
            QCOMPARE(linhas(r), c.linhas);
            QCOMPARE(r.totals, QList<QStringList>{c.total});
        }
        QCOMPARE(contaLog("Imprimiu Relatório Os Mais Mais"), int(casos.size()));
        // The top of a ranking is shown as soon as its first lines are fetched, without totals;
        // the ranking read on is the same.
        for (const auto& [primeiras, vistas] : {std::pair{1, 1}, std::pair{2, 1}, std::pair{3, 0}}) {
            ReportContent sem, com;
            RelatoriosVendas::ranking(sem, RelatoriosVendas::Ranking::Clientes, QDate(2026, 3, 1), QDate(2026, 3, 31));
            QList<ReportContent> vistos;
            RelatoriosVendas::ranking(com, RelatoriosVendas::Ranking::Clientes, QDate(2026, 3, 1), QDate(2026, 3, 31),
                                      Database::session(), [&](const ReportContent& v) { vistos << v; }, primeiras);
            QCOMPARE(linhas(com), linhas(sem));
            QCOMPARE(com.totals, sem.totals);
            QCOMPARE(vistos.size(), vistas);
            if (vistas) {
                QCOMPARE(linhas(vistos[0]), linhas(sem).mid(0, primeiras));
                QVERIFY(vistos[0].totals.isEmpty());
            }
        }
        // Nothing in another period.
        s.periodo(QDate(2025, 1, 1), QDate(2025, 1, 31));
        s.marcar("rbMelClientes");
        s.clicarImprimir();
        QCOMPARE(s.d.last(), QString("Nenhum Registro Encontrado!"));
    }

    void graficoDoAno()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        // A receivable deleted to the recycle bin leaves the value chart only.
        const int r = receber(5, "444.444.444-44", "40,00");
        executar("INSERT INTO ANULACAO (ID_RECEBER) VALUES (:R)", {{"R", r}});
        Tela s("TFrmGrafVendas");
        QCOMPARE(achar<QSpinBox>(s.f.get(), "SpinEdit1")->value(), 2026);
        clicar(s.f.get(), "btnImprimir");
        auto* g = achar<GraficoMeses>(s.f.get(), "Chart1");
        QCOMPARE(g->titulo(), QString("Gráfico Anual de Vendas Realizadas em 2026 - Quantitativos (Número de Vendas)"));
        QCOMPARE(g->barras().size(), 12);
        const QList<int> contagens = {0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int m = 0; m < 12; ++m)
            QCOMPARE(g->barras()[m].valor, qreal(contagens[m]));
        QCOMPARE(g->barras()[0].legenda, QString("Janeiro - 0"));
        QCOMPARE(g->barras()[2].legenda, QString("Março - 3"));
        QCOMPARE(g->barras()[0].rotulo, QString("Aperte ESC para Sair"));
        QCOMPARE(g->barras()[0].cor, QColor(255, 0, 0));
        QCOMPARE(g->barras()[3].cor, QColor(0, 0, 255));

        achar<QRadioButton>(s.f.get(), "rbMonetario")->setChecked(true);
        clicar(s.f.get(), "btnImprimir");
        QCOMPARE(g->titulo(), QString("Gráfico Anual de Vendas Realizadas em 2026 - Valores (R$)"));
        QCOMPARE(g->barras()[1].legenda, QString("Fevereiro - R$ 100,00"));
        QCOMPARE(g->barras()[2].legenda, QString("Março - R$ 1.150,00"));
        QCOMPARE(g->barras()[2].valor, qreal(1150));
        QCOMPARE(g->barras()[11].legenda, QString("Dezembro - R$ 0,00"));

        // A year without sales: twelve empty bars.
        achar<QSpinBox>(s.f.get(), "SpinEdit1")->setValue(2020);
        clicar(s.f.get(), "btnImprimir");
        for (const GraficoMeses::Barra& b : g->barras())
            QCOMPARE(b.valor, qreal(0));
    }

    // The chart opens with the focus in the year box: a year typed there and Enter draw that
    // year's chart, as the button does.
    void graficoPeloAnoDigitado()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        Clock::setFixed(QDateTime(QDate(2027, 5, 2), QTime(10, 0)));
        Tela s("TFrmGrafVendas");
        s.f->show();
        QVERIFY(QTest::qWaitForWindowActive(s.f.get()));
        auto* ano = achar<QSpinBox>(s.f.get(), "SpinEdit1");
        QCOMPARE(QApplication::focusWidget(), ano);
        QCOMPARE(ano->value(), 2027);
        ano->selectAll();
        QTest::keyClicks(ano, "2026");
        QTest::keyClick(ano, Qt::Key_Return);
        auto* g = achar<GraficoMeses>(s.f.get(), "Chart1");
        QCOMPARE(g->titulo(), QString("Gráfico Anual de Vendas Realizadas em 2026 - Quantitativos (Número de Vendas)"));
        QCOMPARE(g->barras()[2].legenda, QString("Março - 3"));
        QVERIFY(s.f->isMaximized());
    }

    // Which sales each report counts, run through the calls the screens make (see
    // vendasDoDia): the paid sale and the one with a line reversed count in every report, at
    // their value less what is owed again; the sale reversed at the register and the deleted
    // one count nowhere; the payment cut short and the pre-sale have no receivable of their
    // sale yet, so only the count chart and the item rankings, which count every order of the
    // period, take them in. The movement report's current balance is the register's.
    void quaisVendasContam()
    {
        TestDatabase t;
        tParametros().carregar();
        tParametros().set("RETIRADA_AUTO", "N");
        const Vendas v = vendasDoDia();
        // The register after all that: 500 + 150 + 150 + 60 in cash, 50 in Visa.
        QCOMPARE(linhasDe("SELECT ATUAL, ATUAL_CARTAO FROM CAIXA WHERE DATA_FECHA IS NULL"), QStringList{"860|50"});

        Tela s("TFrmRelPedidos");
        const ReportContent& r = s.imprimir();
        QCOMPARE(linhas(r), (QList<QStringList>{
                                {QString::number(v.a), "CARLOS", "200,00", "14/03/2026", "14/03/2026", "CONSUMIDOR FINAL", "0,00"},
                                {QString::number(v.c), "CARLOS", "200,00", "14/03/2026", "14/03/2026", "CONSUMIDOR FINAL", "50,00"}}));
        QCOMPARE(r.totals, (QList<QStringList>{{"TOTAL R$", "", "400,00", "", "", "", "50,00"}}));

        s.marcar("rbVendasVendedor");
        const ReportContent& pv = s.imprimir();
        QList<QStringList> itens;
        for (const QStringList& l : linhas(pv))
            itens << QStringList{l[0], l[4], l[5], l[6], l[7]};
        QCOMPARE(itens, (QList<QStringList>{{QString::number(v.a), "SOFA", "100,00", "2", "200,00"},
                                            {QString::number(v.c), "SOFA", "100,00", "2", "200,00"}}));
        QCOMPARE(pv.totals.first().last(), QString("400,00"));

        Tela g("TFrmGrafVendas");
        clicar(g.f.get(), "btnImprimir");
        auto* grafico = achar<GraficoMeses>(g.f.get(), "Chart1");
        QCOMPARE(grafico->barras()[2].legenda, QString("Março - 4")); // #A, #C, #D and #E
        achar<QRadioButton>(g.f.get(), "rbMonetario")->setChecked(true);
        clicar(g.f.get(), "btnImprimir");
        QCOMPARE(grafico->barras()[2].legenda, QString("Março - R$ 400,00"));

        Tela k("TFrmRelOsMaisMais");
        k.periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
        QCOMPARE(linhas(k.imprimir()), (QList<QStringList>{{"000.000.000-00", "CONSUMIDOR FINAL", "2", "400,00"}}));
        k.marcar("rbProdVend");
        QCOMPARE(linhas(k.imprimir()), (QList<QStringList>{{QString("P%1").arg(v.sofa), "SOFA", "6", "600,00"}}));

        Sessao::atual().MOVIMENTOS = true;
        TelaRelatorio mov("TFrmRelMovFinanceiro");
        mov.periodo(kHoje, kHoje);
        const ReportContent& mr = mov.imprimir();
        const QString venda = QStringLiteral("(V) - (TV%1) (C0000-CONSUMIDOR FINAL) -> (%2) = %3");
        QCOMPARE(historicos(mr), (QStringList{venda.arg(v.a).arg("Cartão de Crédito - Visa", "50,00"),
                                              QString("(V) - (TV%1) (C-VENDA NÃO CONCLUÍDA) -> (Dinheiro) = 60,00").arg(v.d),
                                              venda.arg(v.a).arg("Dinheiro", "150,00"), venda.arg(v.c).arg("Dinheiro", "150,00")}));
        QCOMPARE(textos(mr, ReportLine::GroupFooter).mid(0, 2),
                 (QStringList{"Entrada em Dinheiro: R$ 360,00", "Entrada em Cartão de Crédito - Visa: R$ 50,00"}));
        // 500,00 + 410,00 − 0,00 = 910,00: the register's cash and Visa together.
        QCOMPARE(mr.summary[1].split(u'\t'), (QStringList{"500,00", "", "410,00", "", "0,00", "", "910,00"}));
    }
};

QTEST_MAIN(TstRelVendas)
#include "tst_relvendas.moc"
