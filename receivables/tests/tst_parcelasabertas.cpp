// The open receivable lines kept by customer and due date (PARCELA_ABERTA) stay those of the
// lines themselves whatever writes them: each road that opens, settles, moves, cancels or
// deletes a line, or gives a receivable to another customer, by the program's own operations
// or by hand. After each one the customers "para cobrança" are those the lines themselves
// give.

#include "CadReceber.h"
#include "Clientes.h"
#include "Clock.h"
#include "Crediario.h"
#include "CrediarioOperacoes.h"
#include "FixturesCrediario.h"
#include "Receber.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

#include <functional>

namespace {

using namespace crediario;

// A second customer key beside K, so that roads can hand a receivable or a line over to another
// customer and the check has two debtors to tell apart.
const QString K2 = QStringLiteral("222.222.222-22");

// The lines of the fixture (loja()).
struct Linhas {
    // Each field holds the id that parcela() returned. Receivable 1 belongs to K and holds three
    // of the lines, and receivable 2 belongs to K2 and holds the fourth.
    int vencida = 0;     // K's, receivable 1, 40 days overdue
    int aVencer = 0;     // K's, receivable 1, due in 20 days
    int baixada = 0;     // K's, receivable 1, settled
    int doOutro = 0;     // K2's, receivable 2, 10 days overdue
};

// Inserts a customer who is not deleted, with status 'A', LIMITE 0 and RESTANTE 0. The
// debt-balance branch of devedoresPelasLinhas therefore stays false until some road writes
// RESTANTE.
void cliente(const QString& chave, const char* nome, const char* cod)
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE, RESTANTE) "
             "VALUES (:K, :N, :C, 'N', 'N', 'A', 'F', 0, 0)",
             {{"K", chave}, {"N", QString::fromLatin1(nome)}, {"C", QString::fromLatin1(cod)}});
}

// Inserts an open store-credit receivable of 300. The default pedido 0 links no order; receivable
// 1 passes 10, the order that the "venda cancelada" road cancels.
void receber(int id, const QString& chave, int pedido = 0)
{
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, DESCRICAO, ID_PEDIDO, VALOR, SITUACAO) "
             "VALUES (:R, :K, 'S', 'N', '(CREDIÁRIO)', :P, 300, 'A')",
             {{"R", id}, {"K", chave}, {"P", pedido}});
}

// The fixture has four lines, three of them open. The settled line is first written open and then
// settled by an UPDATE, so the table has already had to drop it once before any road runs. Order
// 10 is linked to MARIA through COD_CLIENTE '0001'.
Linhas loja()
{
    cliente(K, "MARIA", "0001");
    cliente(K2, "JOSE", "0002");
    receber(1, K, 10);
    receber(2, K2);
    executar("INSERT INTO PEDIDO (ID_PEDIDO, COD_CLIENTE, CREDIARIO, DATA_PEDIDO) VALUES (10, '0001', 'S', :D)", {{"D", Hoje}});
    Linhas l;
    l.vencida = parcela(1, Hoje.addDays(-40), "100,00");
    l.aVencer = parcela(1, Hoje.addDays(20), "100,00");
    l.baixada = parcela(1, Hoje.addDays(-60), "100,00");
    executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, DATA_BAIXA = :D, FORMA_PAG = 'Dinheiro' WHERE ID_RECEBER_DETALHE = :L",
             {{"D", Hoje.addDays(-60)}, {"L", l.baixada}});
    l.doOutro = parcela(2, Hoje.addDays(-10), "50,00");
    // A cash register row opened today, for the roads that settle lines through the register.
    executar("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) "
             "VALUES (1, :D, 0, 0, 0, 0, 0)",
             {{"D", Hoje}});
    return l;
}

// Converts the UTF-8 literal (accents included) and passes the bound values on by move.
void sql(const char* texto, Valores v = {}) { executar(QString::fromUtf8(texto), std::move(v)); }

// A text snapshot of the table, ordered by line id, so that caminhos can tell whether a road
// changed the table's contents.
QStringList tabela() { return linhasDe("SELECT ID_RECEBER_DETALHE, ID_CLIENTE, DATA_VENC FROM PARCELA_ABERTA ORDER BY 1"); }

// The customers to collect from with an open line due by `limite` (as the lines themselves say)
// or a debt balance owed since then.
QStringList devedoresPelasLinhas(const QDate& limite)
{
    // The reference answer is read straight from RECEBER_DETALHE and bypasses PARCELA_ABERTA. A
    // customer counts if not deleted and if either a positive RESTANTE is dated on or before the
    // limit, or an unsettled line is due on or before it. The rows are ordered by name, so
    // paraCobranca must return the same order.
    return linhasDe("SELECT C.ID_CLIENTE FROM CLIENTE C WHERE C.EXCLUIDO = 'N' AND ((C.RESTANTE > 0 AND C.DATA_SALDO <= :L) "
                    "OR EXISTS (SELECT 1 FROM RECEBER R "
                    "JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER WHERE R.ID_CLIENTE = C.ID_CLIENTE "
                    "AND D.DATA_BAIXA IS NULL AND D.DATA_VENC <= :L)) ORDER BY C.NOME",
                    {{"L", limite}});
}

// The program's own answer: the Cobranca category at the given limit. It returns ID_CLIENTE from
// each row, in the order the query gives.
QStringList paraCobranca(const QDate& limite)
{
    Clientes::Selecao s;
    s.categoria = Clientes::Categoria::Cobranca;
    s.limite = limite;
    Sql q = Clientes::consultar(s, true);
    QStringList out;
    while (q.next())
        out << q.text("ID_CLIENTE");
    return out;
}

// One write road: its name becomes the data-row tag, the flag states whether the table's contents
// must change, and the action receives the fixture's line ids.
struct Caminho {
    const char* nome;
    bool mudaATabela;  // false: the road writes a line but nothing the table holds
    // A QCOMPARE that fails inside the lambda only returns from the lambda; caminhos still runs
    // its own checks afterwards.
    std::function<void(const Linhas&)> fazer;
};

const QList<Caminho>& roteiro()
{
    // Built once and shared by caminhos_data and caminhos. Each data row carries the index of its
    // entry here.
    static const QList<Caminho> c = {
        // ---- by hand (the support console, an import): each kind of write
        {"nova parcela em aberto", true, [](const Linhas&) { parcela(2, Hoje.addDays(-5), "10,00"); }},
        {"nova parcela já baixada", false, [](const Linhas&) {
             // A line inserted already settled must leave the table as it was.
             sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA) VALUES (2, 5, :D, :D, :D)",
                 {{"D", Hoje}});
         }},
        {"parcela sem vencimento e depois com ele", true, [](const Linhas&) {
             // While the new line has no due date the table must already agree. The later UPDATE
             // catches only this line, because every fixture line has a due date.
             sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR) VALUES (2, 5)");
             QCOMPARE(parcelasAbertasDivergentes(), QStringList());
             sql("UPDATE RECEBER_DETALHE SET DATA_VENC = :D WHERE DATA_VENC IS NULL", {{"D", Hoje.addDays(-1)}});
         }},
        {"baixada", true, [](const Linhas& l) {
             // Settling the line that is 40 days overdue must remove its row.
             sql("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :D WHERE ID_RECEBER_DETALHE = :L", {{"D", Hoje}, {"L", l.vencida}});
         }},
        {"reaberta", true, [](const Linhas& l) {
             // Reopening the line settled 60 days ago must add a row back.
             sql("UPDATE RECEBER_DETALHE SET DATA_BAIXA = NULL WHERE ID_RECEBER_DETALHE = :L", {{"L", l.baixada}});
         }},
        {"vencimento mudado", true, [](const Linhas& l) {
             // Moving the due date from 20 days ahead to 90 days back must update the row. This
             // also makes K due at the Hoje-30 limit through a second line.
             sql("UPDATE RECEBER_DETALHE SET DATA_VENC = :D WHERE ID_RECEBER_DETALHE = :L", {{"D", Hoje.addDays(-90)}, {"L", l.aVencer}});
         }},
        {"solicitação, valor e forma", false, [](const Linhas& l) {
             // A payment request, a new value, a payment form and a talão without DATA_BAIXA leave
             // the line open, so the table must not change.
             sql("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, FORMA_PAG = 'Dinheiro', VALOR = 90, TALAO = 7 "
                 "WHERE ID_RECEBER_DETALHE = :L",
                 {{"D", Hoje}, {"L", l.vencida}});
         }},
        {"levada a outra conta", true, [](const Linhas& l) {
             // Moving the line to receivable 2 must change its row's customer from K to K2.
             sql("UPDATE RECEBER_DETALHE SET ID_RECEBER = 2 WHERE ID_RECEBER_DETALHE = :L", {{"L", l.vencida}});
         }},
        {"chave da linha mudada", true, [](const Linhas& l) {
             sql("UPDATE RECEBER_DETALHE SET ID_RECEBER_DETALHE = 900 WHERE ID_RECEBER_DETALHE = :L", {{"L", l.vencida}});
         }},
        {"excluída", true, [](const Linhas& l) {
             sql("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :L", {{"L", l.vencida}});
         }},
        {"linha antes da sua conta", true, [](const Linhas&) {
             // The line is written before receivable 3 exists, and the check in between requires
             // the table to agree even then. Creating the receivable afterwards gives the line K2
             // as its customer.
             parcela(3, Hoje.addDays(-3), "10,00");
             QCOMPARE(parcelasAbertasDivergentes(), QStringList());
             receber(3, K2);
         }},
        {"conta de outro cliente", true, [](const Linhas&) { sql("UPDATE RECEBER SET ID_CLIENTE = :C WHERE ID_RECEBER = 1", {{"C", K2}}); }},
        {"conta sem cliente", true, [](const Linhas&) { sql("UPDATE RECEBER SET ID_CLIENTE = NULL WHERE ID_RECEBER = 2"); }},
        {"conta renumerada", true, [](const Linhas&) { sql("UPDATE RECEBER SET ID_RECEBER = 9 WHERE ID_RECEBER = 2"); }},
        {"conta excluída da tabela", true, [](const Linhas&) { sql("DELETE FROM RECEBER WHERE ID_RECEBER = 2"); }},
        {"tudo numa transação desfeita", false, [](const Linhas& l) {
             // Nothing commits tx, and the road expects the table unchanged. All three writes are
             // made inside the transaction.
             Transaction tx;
             sql("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :D", {{"D", Hoje}});
             sql("UPDATE RECEBER SET ID_CLIENTE = :C", {{"C", K}});
             parcela(2, Hoje, "1,00");
             // The action does not use the fixture's line ids.
             Q_UNUSED(l);
         }},

        // ---- the program's operations
        {"conta nova com parcelas (lançamento)", true, [](const Linhas&) {
             using namespace CadReceber;
             // A new receivable for K2 with two lines of 30,00: one 2 days overdue and one due in
             // 28 days. It is confirmed with the matching total of 60,00.
             Lancamento lc = Lancamento::novo(ModoNovo);
             lc.adicionarLinhas({{m("30,00"), Hoje.addDays(-2), std::nullopt}, {m("30,00"), Hoje.addDays(28), std::nullopt}}, K2,
                                "CARNÊ");
             lc.confirmarNovo({"CARNÊ", m("60,00"), Money(), K2});
         }},
        {"lançamento cancelado", false, [](const Linhas&) {
             using namespace CadReceber;
             // Cancelling before confirmation must leave no trace in the table.
             Lancamento lc = Lancamento::novo(ModoNovo);
             lc.adicionarLinha({m("30,00"), Hoje.addDays(-2), std::nullopt}, K2, "CARNÊ");
             lc.cancelar();
         }},
        {"linha paga e linha removida na conta", true, [](const Linhas& l) {
             using namespace CadReceber;
             // Edits receivable 2: it pays the 10-day-overdue line, then adds a line and removes
             // it. The check in between requires the added line to appear before its removal.
             Lancamento lc = Lancamento::existente(ModoAlterar, 2);
             lc.pagarLinha(l.doOutro, Receber::Dinheiro);
             const int nova = lc.adicionarLinha({m("20,00"), Hoje.addDays(-1), std::nullopt}, K2, "(CREDIÁRIO)");
             QCOMPARE(parcelasAbertasDivergentes(), QStringList());
             lc.removerLinha(nova, "(CREDIÁRIO)");
         }},
        {"solicitada e baixada no caixa", true, [](const Linhas& l) {
             // Requests 60,00 of the 100,00 overdue line, with the remainder dated a month on. It
             // then settles K's pending requests for talão 12, the same number as p.talao.
             Crediario::PedidoUma p;
             p.idDetalhe = l.vencida;
             p.idCliente = K;
             p.talao = "12";
             p.forma = Receber::Dinheiro;
             p.parcela = m("60,00");
             p.dataResta = Hoje.addMonths(1);
             QCOMPARE(Crediario::solicitar(p), QString());
             QCOMPARE(Crediario::baixar(Crediario::pendentes(K, 12)), Crediario::ResultadoBaixa::Baixada);
         }},
        {"saldo devedor automático", true, [](const Linhas&) { QVERIFY(Crediario::saldoDevedorAutomatico(Hoje).parcelas > 0); }},
        {"uma parcela refinanciada", true, [](const Linhas& l) {
             // Refinances only the 40-day-overdue line (saldoDevedor false). An empty recusa means
             // the refinancing was accepted.
             Crediario::ConclusaoRefinanciamento c;
             c.idCliente = K;
             c.saldoDevedor = false;
             c.idDetalhe = l.vencida;
             c.dados = {m("100,00"), Money(), Money(), 2, Hoje.addMonths(1), Hoje.addDays(-40)};
             QVERIFY(Crediario::concluirRefinanciamento(c, Hoje).recusa.isEmpty());
         }},
        {"parcela cancelada", true, [](const Linhas& l) {
             // Cancels the line due in 20 days; an empty string means no error.
             QCOMPARE(Crediario::cancelarParcela(l.aVencer, "Histórico - (C0001) MARIA", Hoje), QString());
         }},
        {"venda cancelada", true, [](const Linhas&) {
             // Clears settlement on every line of receivable 1, so no line of the sale is paid
             // when order 10 of K is cancelled.
             sql("UPDATE RECEBER_DETALHE SET DATA_PAG = NULL, DATA_BAIXA = NULL, FORMA_PAG = NULL WHERE ID_RECEBER = 1");
             QCOMPARE(Crediario::cancelarVenda(K, 10, Hoje), QString());
         }},
        {"chave do cliente mudada", true, [](const Linhas&) {
             // Changes the customer's key through Clientes::alterar; the table's ID_CLIENTE must
             // follow.
             Clientes::Dados d = Clientes::ler(K);
             d.insert("ID_CLIENTE", "333.333.333-33");
             Clientes::alterar(K, d);
         }},
    };
    return c;
}

} // namespace

class TstParcelasAbertas : public QObject {
    Q_OBJECT
private slots:
    // Before each data row: every right granted, user ANA with full access, and the clock fixed at
    // 10:00 on Hoje so that due-date comparisons do not drift.
    void init()
    {
        todosOsDireitos();
        Sessao::atual().usuario = "ANA";
        Sessao::atual().ACESSO_TOTAL = true;
        Clock::setFixed(QDateTime(Hoje, QTime(10, 0)));
    }
    // Restores the clock and clears the parameters that caminhos loads.
    void cleanup()
    {
        Clock::reset();
        tParametros().limpar();
    }

    // One data row per road, tagged by its name and carrying its index into roteiro().
    void caminhos_data()
    {
        QTest::addColumn<int>("caminho");
        for (int i = 0; i < roteiro().size(); ++i)
            QTest::newRow(roteiro()[i].nome) << i;
    }
    void caminhos()
    {
        QFETCH(int, caminho);
        const Caminho& c = roteiro()[caminho];
        // A fresh database for each road. The parameters are loaded after it opens, so they are
        // read from this database.
        TestDatabase t;
        tParametros().carregar();
        const Linhas l = loja();
        // The fixture alone must already agree, before any road runs.
        QCOMPARE(parcelasAbertasDivergentes(), QStringList());
        const QStringList antes = tabela();
        // Three rows: the overdue line, the line due ahead and K2's line. The settled line is not
        // among them.
        QCOMPARE(antes.size(), 3);

        c.fazer(l);
        QCOMPARE(parcelasAbertasDivergentes(), QStringList());
        // The table must differ from its snapshot exactly when the road is marked as changing it.
        QCOMPARE(tabela() != antes, c.mudaATabela);
        // The limits test different dates. At Hoje-30, only K's line at -40 is due. At Hoje, K2's
        // line at -10 is also due. At Hoje+60, K's line at +20 is due as well.
        for (const QDate& limite : {Hoje, Hoje.addDays(-30), Hoje.addDays(60)})
            QCOMPARE(paraCobranca(limite), devedoresPelasLinhas(limite));
    }
};

QTEST_MAIN(TstParcelasAbertas)
#include "tst_parcelasabertas.moc"
