// Orders on their road, below the screens: numbers taken atomically, totals with commission
// and royalty, the confirmation with its booklet check, the entries and stock of a paid sale,
// the change of a sale, deletion with its money and stock, pre-sale rows.

#include "Clock.h"
#include "Dialogs.h"
#include "ItensPedido.h"
#include "Anulacoes.h"
#include "Pedidos.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

const QDate kHoje(2026, 3, 14);

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

void vendedor(const QString& id, const QString& cod, const char* comissao, const QString& demitido = "N")
{
    executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, COMISSAO, DEMITIDO, COD_FUNCIONARIO) "
             "VALUES (:I, :N, 'S', :C, :D, :K)",
             {{"I", id}, {"N", "VENDEDOR " + cod}, {"C", QVariant::fromValue(m(comissao))}, {"D", demitido}, {"K", cod}});
}

void detentor(const QString& id)
{
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, PAGAR_ROY) VALUES (:I, 'DIREITOS LTDA', 'S')", {{"I", id}});
}

int produto(const QString& desc, const char* venda, int estoqueXXXXX = 0)
{
    Sql q("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, UNIDADES_CAIXA) VALUES (:D, :V, :V, 0) RETURNING ID_PRODUTO");
    int id = 0;
    {
        Transaction tx;
        q.bind("D", desc).bind("V", m(venda)).exec();
        q.next();
        id = q.integer("ID_PRODUTO");
        tx.commit();
    }
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, :E, :E)",
             {{"P", id}, {"E", estoqueXXXXX}});
    return id;
}

int estoque(int idProduto, int cor, int est)
{
    return contar("SELECT COALESCE(SUM(ESTOQUE), 0) AS N FROM ESTOQUE WHERE ID_PRODUTO = :P AND ID_COR = :C AND ID_ESTOFADO = :E",
                  {{"P", idProduto}, {"C", cor}, {"E", est}});
}

void abrirCaixa(const char* dinheiro)
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL) VALUES (:D, '08:00:00', 1, 'ADMIN', 0, :A)",
             {{"D", kHoje}, {"A", QVariant::fromValue(m(dinheiro))}});
}

QString caixa(const char* coluna)
{
    Sql q(comNomes("SELECT %1 AS V FROM CAIXA WHERE DATA_FECHA IS NULL", {coluna}));
    q.exec();
    q.next();
    return q.money("V").format();
}

// A receivable of the order with its lines: {kind, value, paid today}.
struct Linha {
    QString forma;
    const char* valor;
    bool paga = true;
    int cheque = 0;
    QDate baixa = kHoje;
};
int receber(int pedido, const QList<Linha>& linhas, const QString& cliente = "000.000.000-00")
{
    const int id = contar("SELECT COALESCE(MAX(ID_RECEBER), 0) + 1 AS N FROM RECEBER");
    Money total;
    for (const Linha& l : linhas)
        total += m(l.valor);
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO) "
             "VALUES (:I, '(VENDA)', :V, :C, :P, 'N', 'N')",
             {{"I", id}, {"V", QVariant::fromValue(total)}, {"C", cliente}, {"P", pedido}});
    for (const Linha& l : linhas)
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, FORMA_PAG, DATA_VENC, DATA_PAG, DATA_BAIXA, COD_GERAL_CHEQUE, COMPUTAR) "
                 "VALUES (:R, :V, :F, :D, :P, :B, :C, 'S')",
                 {{"R", id}, {"V", QVariant::fromValue(m(l.valor))}, {"F", l.forma}, {"D", kHoje},
                  {"P", l.paga ? QVariant(l.baixa) : QVariant(QMetaType(QMetaType::QDate))},
                  {"B", l.paga ? QVariant(l.baixa) : QVariant(QMetaType(QMetaType::QDate))},
                  {"C", l.cheque > 0 ? QVariant(l.cheque) : QVariant(QMetaType(QMetaType::Int))}});
    return id;
}

Pedidos::DadosPedido dados(const QString& vendedor = {}, const QString& detentor = {}, const char* perc = "0")
{
    Pedidos::DadosPedido d;
    d.data = kHoje;
    d.entrega = kHoje;
    d.idFuncionario = vendedor;
    d.idFornecedor = detentor;
    d.comissao = m(perc);
    return d;
}

} // namespace

class TstPedidos : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
    }
    void cleanup() { Clock::reset(); }

    // Numbers: 1 on an empty table; above every order already there (placeholders and rows
    // brought in by hand included); two workstations interleaving never share one.
    void numeros()
    {
        TestDatabase t;
        QCOMPARE(Pedidos::reservarNumero(), 1);
        QCOMPARE(Pedidos::reservarNumero(), 2);
        executar("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (57)", {});
        QCOMPARE(Pedidos::reservarNumero(), 58);
        auto outro = t.openAnother("outra");
        QSet<int> vistos{1, 2, 57, 58};
        for (int i = 0; i < 5; ++i) {
            const int a = Pedidos::reservarNumero();
            const int b = Pedidos::reservarNumero(*outro);
            QVERIFY(!vistos.contains(a) && !vistos.contains(b) && a != b);
            vistos << a << b;
            // each keeps its own items
            ItensPedido::adicionar(a, CodigoItem::produto(1), 1, m("1,00"));
            Sql(QStringLiteral("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR) VALUES (:P, 1, 2, 1)"), *outro)
                .bind("P", b).exec();
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE QTD = 1"), 5);
        QCOMPARE(contar("SELECT COUNT(DISTINCT ID_PEDIDO) FROM PRODUTO_CONJUNTO_PEDIDO"), 10);
    }

    // The worked example: 3 × 100,00 + 1 × 50,00, seller at 5,00 %, PERC_ROY 2,00.
    void totaisEEntradas()
    {
        TestDatabase t;
        vendedor("111.111.111-11", "0001", "5,00");
        detentor("22.222.222/0001-22");
        const int a = produto("SOFA", "100,00", 10);
        const int b = produto("PUFE", "50,00", 10);
        const int cor = novaCor("AZUL");
        const int est = novoEstofado("LINHO");
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, :E, 8, 8)",
                 {{"P", a}, {"C", cor}, {"E", est}});
        const int n = Pedidos::reservarNumero();
        ItensPedido::adicionar(n, CodigoItem::produto(a), 3, m("100,00"), cor, est);
        ItensPedido::adicionar(n, CodigoItem::produto(b), 1, m("50,00"));

        const Pedidos::Totais tt = Pedidos::calcular(ItensPedido::listar(n), m("5,00"), m("2,00"));
        QCOMPARE(tt.total.format(), QString("350,00"));
        QCOMPARE(tt.comissao.format(), QString("17,50"));
        QCOMPARE(tt.royalty.format(), QString("7,00"));
        QCOMPARE(tt.valorReal().format(), QString("325,50"));
        const Pedidos::Totais sem = Pedidos::calcular(ItensPedido::listar(n), std::nullopt, m("2,00"));
        QCOMPARE(sem.comissao.format(), QString("0,00"));
        QCOMPARE(sem.valorReal().format(), QString("343,00"));

        const auto d = dados("111.111.111-11", "22.222.222/0001-22", "5,00");
        QCOMPARE(Pedidos::confirmar(n, d, false), Pedidos::Confirmacao::Feita);
        QCOMPARE(logs().last(), QString("Realizou Venda de Código -> %1").arg(n));
        Pedidos::concluirVendaPaga(n, d, tt, false);
        QCOMPARE(linhasDe("SELECT ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TRIM(TIPO), DESCRICAO, VALOR, ID_PEDIDO, DATA_PAG FROM FUNCIONARIO_PAGAMENTO"),
                 QStringList{QString("111.111.111-11|2026-03-14|+|COMISSÃO DE VENDA (5,00 %)|17.5|%1|null").arg(n)});
        QCOMPARE(linhasDe("SELECT ID_FORNECEDOR, DATA_VENC, TRIM(TIPO), DESCRICAO, VALOR, ID_PEDIDO FROM ROYAULTS_PAGAMENTO"),
                 QStringList{QString("22.222.222/0001-22|2026-03-14|+|PAGAMENTO DE DIREITOS|7|%1").arg(n)});
        // stock: the coloured row of the sofa, the default row of the pouf
        QCOMPARE(estoque(a, cor, est), 5);
        QCOMPARE(estoque(a, 1, 1), 10);
        QCOMPARE(estoque(b, 1, 1), 9);
        QCOMPARE(linhasDe("SELECT TALAO, DATA_PEDIDO, TRIM(FORMA_PAG), ID_FUNCIONARIO, ID_FORNECEDOR, COMISSAO, TRIM(CREDIARIO), TRIM(ENTREGUE) FROM PEDIDO "
                          "WHERE ID_PEDIDO = :K", {{"K", n}}),
                 QStringList{"0|2026-03-14|A|111.111.111-11|22.222.222/0001-22|5|N|null"});
    }

    // No seller, no holder, a fiscal sale: no entries, ESTOQUE untouched. The rule is the
    // core's own: totals that carry a commission and a royalty (as a caller other than the
    // order form could hand in) still write no entry without a seller (in either of its
    // representations) or without a holder.
    void semVendedorNemDetentor()
    {
        for (const QString& semVendedor : {QString(), QString("000.000.000-00"), QString("   ")}) {
            TestDatabase t;
            const int a = produto("SOFA", "100,00", 10);
            const int n = Pedidos::reservarNumero();
            ItensPedido::adicionar(n, CodigoItem::produto(a), 2, m("100,00"));
            auto d = dados(semVendedor, {}, "5,00");
            d.entregue = true;
            Pedidos::confirmar(n, d, false);
            const Pedidos::Totais tt = Pedidos::calcular(ItensPedido::listar(n), m("5,00"), m("2,00"));
            QCOMPARE(tt.comissao.format(), QString("10,00"));
            QCOMPARE(tt.royalty.format(), QString("4,00"));
            Pedidos::concluirVendaPaga(n, d, tt, true);
            QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO"), 0);
            QCOMPARE(contar("SELECT COUNT(*) FROM ROYAULTS_PAGAMENTO"), 0);
            QCOMPARE(estoque(a, 1, 1), 10);
            QCOMPARE(linhasDe("SELECT ID_FUNCIONARIO, COMISSAO, TRIM(ENTREGUE) FROM PEDIDO WHERE ID_PEDIDO = :K", {{"K", n}}),
                     QStringList{"null|0|S"});
        }
    }

    // The booklet: 0 never counted; used once on that date refuses; another date passes; the
    // order's own number doesn't refuse it again.
    void talao()
    {
        TestDatabase t;
        auto d = dados();
        d.talao = 77;
        const int a = Pedidos::reservarNumero();
        QCOMPARE(Pedidos::confirmar(a, d, true), Pedidos::Confirmacao::Feita);
        QCOMPARE(Pedidos::confirmar(a, d, true), Pedidos::Confirmacao::Feita);
        const int b = Pedidos::reservarNumero();
        QCOMPARE(Pedidos::confirmar(b, d, true), Pedidos::Confirmacao::TalaoUsado);
        QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO WHERE TALAO = 77"), 1);
        QCOMPARE(Pedidos::confirmar(b, d, false), Pedidos::Confirmacao::Feita); // booklets not in use
        const int c = Pedidos::reservarNumero();
        QCOMPARE(Pedidos::confirmar(c, d, true), Pedidos::Confirmacao::TalaoUsado); // used twice: still refused
        d.data = kHoje.addDays(1);
        QCOMPARE(Pedidos::confirmar(c, d, true), Pedidos::Confirmacao::Feita);
        d.talao = 0;
        const int e = Pedidos::reservarNumero();
        QCOMPARE(Pedidos::confirmar(e, d, true), Pedidos::Confirmacao::Feita);
    }

    // Change of a sale: the open entry moves to the new seller with the new text and value;
    // a paid entry stays; no seller left annuls the open one; none is created.
    void alteracao()
    {
        TestDatabase t;
        vendedor("111.111.111-11", "0001", "5,00");
        vendedor("333.333.333-33", "0002", "3,00");
        const int n = Pedidos::reservarNumero();
        ItensPedido::adicionar(n, CodigoItem::produto(1), 1, m("200,00"));
        auto d = dados("111.111.111-11", {}, "5,00");
        Pedidos::confirmar(n, d, false);
        Pedidos::concluirVendaPaga(n, d, Pedidos::calcular(ItensPedido::listar(n), m("5,00"), std::nullopt), true);

        d.idFuncionario = "333.333.333-33";
        d.comissao = m("3,00");
        QCOMPARE(Pedidos::alterar(n, d, m("6,00"), false), Pedidos::Confirmacao::Feita);
        QCOMPARE(linhasDe("SELECT ID_FUNCIONARIO_PAGAMENTO, DESCRICAO, VALOR FROM FUNCIONARIO_PAGAMENTO"),
                 QStringList{"333.333.333-33|COMISSÃO DE VENDA (3,00 %)|6"});
        executar("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = :D", {{"D", kHoje}});
        d.idFuncionario = "111.111.111-11";
        d.comissao = m("5,00");
        Pedidos::alterar(n, d, m("10,00"), false);
        QCOMPARE(linhasDe("SELECT ID_FUNCIONARIO_PAGAMENTO, VALOR FROM FUNCIONARIO_PAGAMENTO"), QStringList{"333.333.333-33|6"});
        executar("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = NULL", {});
        d.idFuncionario.clear();
        Pedidos::alterar(n, d, Money(), false);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE COD_GERAL_F_P > 0"), 1);
        QCOMPARE(linhasDe("SELECT ID_FUNCIONARIO, COMISSAO FROM PEDIDO WHERE ID_PEDIDO = :K", {{"K", n}}),
                 QStringList{"null|0"});
        // a sale that never had an entry gets none
        const int o = Pedidos::reservarNumero();
        Pedidos::confirmar(o, dados(), false);
        Pedidos::alterar(o, dados("111.111.111-11", {}, "5,00"), m("10,00"), false);
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_PEDIDO = :K", {{"K", o}}), 0);
    }

    // Deleting a cash sale gives the cash back, removes its lines, marks the receivable and
    // the order, and puts the items back; a register short of cash leaves everything.
    void exclusaoDinheiro()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        const int a = produto("SOFA", "100,00", 9);
        // A set sold with it: its own stock row (ID_PRODUTO 0) takes the quantity back too.
        const int jogo = inserirRetornando("INSERT INTO CONJUNTO (DESCRICAO) VALUES ('JOGO')", "ID_CONJUNTO");
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (0, :K, 1, 1, 4, 4)",
                 {{"K", jogo}});
        const auto estoqueJogo = [&] {
            return contar("SELECT ESTOQUE FROM ESTOQUE WHERE ID_CONJUNTO = :K AND ID_PRODUTO = 0", {{"K", jogo}});
        };
        const int n = Pedidos::reservarNumero();
        ItensPedido::adicionar(n, CodigoItem::produto(a), 1, m("100,00"));
        ItensPedido::adicionar(n, CodigoItem::conjunto(jogo), 2, m("0,00"));
        Pedidos::confirmar(n, dados(), false);
        receber(n, {{"Dinheiro", "100,00"}});
        executar("INSERT INTO HISTORICO_CREDIARIO (ID_HISTORICO, ID_CLIENTE, ID_PEDIDO, TIPO, VALOR) VALUES (1, 'X', :P, '-', 1)", {{"P", n}});
        QVERIFY(Pedidos::lista().select.contains("ANULACAO"));
        QVERIFY(Pedidos::linha(n));
        QVERIFY(Pedidos::podeExcluir(n, kHoje));

        abrirCaixa("60,00");
        QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::Recusada);
        QCOMPARE(dlg.messages(), QStringList{"Saldo Insuficiente no CAIXA!"});
        QCOMPARE(caixa("ATUAL"), QString("60,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
        QCOMPARE(estoque(a, 1, 1), 9);
        QCOMPARE(estoqueJogo(), 4);

        executar("UPDATE CAIXA SET ATUAL = 250", {});
        QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::Feita);
        QCOMPARE(caixa("ATUAL"), QString("150,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 0);
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO) FROM RECEBER"), QStringList{"S"});
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :K", {{"K", n}}), 1);
        QCOMPARE(estoque(a, 1, 1), 10);
        QCOMPARE(estoqueJogo(), 6);
        QCOMPARE(logs().last(), QString("Excluiu Venda de Código -> %1").arg(n));
        QVERIFY(!Pedidos::linha(n));

        // deleted again, from a list on another workstation that still shows it, or from this
        // one: nothing is given back twice
        auto outra = t.openAnother("estacao-2");
        QCOMPARE(Pedidos::excluir(n, *outra), Pedidos::Exclusao::JaExcluida);
        QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::JaExcluida);
        QCOMPARE(Pedidos::excluir(n + 100), Pedidos::Exclusao::JaExcluida);
        QCOMPARE(caixa("ATUAL"), QString("150,00"));
        QCOMPARE(estoque(a, 1, 1), 10);
        QCOMPARE(estoqueJogo(), 6);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :K", {{"K", n}}), 1);
        QCOMPARE(contaLog(QString("Excluiu Venda de Código -> %1").arg(n)), 1);

        // Its goods and money went back: the bin keeps it, and the stock and register stay.
        Pedidos::registrarNaLixeira();
        QCOMPARE(Anulacoes::recusaRestauracao(Anulacoes::Lista::Pedidos, QString::number(n)), Pedidos::TextoVendaDesfeita);
        QVERIFY(!Anulacoes::restaurar(Anulacoes::Lista::Pedidos, QString::number(n)));
        QVERIFY(!Pedidos::linha(n));
        QCOMPARE(estoque(a, 1, 1), 10);
        // A number reserved and given up, with nothing sold on it, comes back.
        const int vazio = Pedidos::reservarNumero();
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (:K)", {{"K", vazio}});
        QVERIFY(Anulacoes::recusaRestauracao(Anulacoes::Lista::Pedidos, QString::number(vazio)).isEmpty());
        QVERIFY(Anulacoes::restaurar(Anulacoes::Lista::Pedidos, QString::number(vazio)));
    }

    // Cards and cheques: with automatic withdrawal the sale's own withdrawal goes (another
    // one of another kind stays); without it the card balance falls; the sale's cheque goes.
    void exclusaoCartaoECheque()
    {
        TestDatabase t;
        tParametros().carregar();
        abrirCaixa("0");
        executar("UPDATE CAIXA SET ATUAL_MASTER = 80, ATUAL_CHEQUE = 40", {});
        executar("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO) VALUES (:D, '09:00:00', 150, 'Retirada Automática', :T, 'A')",
                 {{"D", kHoje}, {"T", "Cartão de Crédito - Visa"}});
        executar("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO) VALUES (:D, '09:00:00', 150, 'Retirada Automática', :T, 'A')",
                 {{"D", kHoje}, {"T", "Cartão de Crédito - Hipercard"}});
        executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, VALOR) VALUES (5, '1', 1, 'B', 40)", {});
        executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, VALOR) VALUES (6, '1', 2, 'B', 40)", {});
        const int n = Pedidos::reservarNumero();
        Pedidos::confirmar(n, dados(), false);
        receber(n, {{"Cartão de Crédito - Visa", "150,00"}, {"Cheque", "40,00", true, 5}});
        tParametros().set("RETIRADA_AUTO", "S");
        QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::Feita);
        QCOMPARE(linhasDe("SELECT TIPO FROM RET_CAIXA"), QStringList{"Cartão de Crédito - Hipercard"});
        QCOMPARE(linhasDe("SELECT COD_GERAL_CHEQUE FROM CHEQUE"), QStringList{"6"});
        QCOMPARE(caixa("ATUAL_CHEQUE"), QString("0,00"));

        const int o = Pedidos::reservarNumero();
        Pedidos::confirmar(o, dados(), false);
        receber(o, {{"Cartão de Crédito - Mastercard", "30,00"}, {"Dinheiro", "500,00", false}});
        tParametros().set("RETIRADA_AUTO", "N");
        QCOMPARE(Pedidos::excluir(o), Pedidos::Exclusao::Feita); // the unpaid cash line moved no money
        QCOMPARE(caixa("ATUAL_MASTER"), QString("50,00"));
        QCOMPARE(caixa("ATUAL"), QString("0,00"));
    }

    // A sale with a line settled on another day can't be deleted; unsettled lines don't block.
    void podeExcluir()
    {
        TestDatabase t;
        const int n = Pedidos::reservarNumero();
        receber(n, {{"Dinheiro", "10,00", false}});
        QVERIFY(Pedidos::podeExcluir(n, kHoje));
        const int o = Pedidos::reservarNumero();
        receber(o, {{"Dinheiro", "10,00", true, 0, kHoje.addDays(-1)}, {"Dinheiro", "10,00", false}});
        QVERIFY(!Pedidos::podeExcluir(o, kHoje));
    }

    // Delivery, and the list: only sales with a receivable; a total of a million whole.
    void entregaELista()
    {
        TestDatabase t;
        const int n = Pedidos::reservarNumero();
        Pedidos::confirmar(n, dados(), false);
        const int semReceber = Pedidos::reservarNumero();
        Pedidos::confirmar(semReceber, dados(), false);
        receber(n, {{"Dinheiro", "1.234.567,89", false}});
        Pedidos::registrarEntrega(n, QDate(2026, 10, 3));
        QCOMPARE(linhasDe("SELECT DATA_ENTREGA, TRIM(ENTREGUE) FROM PEDIDO WHERE ID_PEDIDO = :K", {{"K", n}}), QStringList{"2026-10-03|S"});
        QCOMPARE(logs().last(), QString("Registrou Entrega de Venda de Código -> %1(14/03/2026)").arg(n));
        const ListQuery lq = Pedidos::lista();
        Sql q(lq.select + " ORDER BY " + lq.order);
        lq.bind(q);
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.integer("ID_PEDIDO"), n);
        QCOMPARE(q.money("VALOR_TOTAL").format(), QString("1.234.567,89"));
        QVERIFY(!q.next());
        Pedidos::FiltroLista f;
        f.campo = Pedidos::FiltroLista::Valor;
        f.valor = m("1.234.567,89");
        const ListQuery porValor = Pedidos::lista(f);
        Sql v(porValor.select);
        porValor.bind(v);
        v.exec();
        QCOMPARE(v.rowCount(), 1);
    }

    // A sale paid through two receivables is listed once with their sum, by date then number;
    // the value search finds it by either receivable and still shows the whole sum.
    void listaUmaLinhaPorVenda()
    {
        TestDatabase t;
        auto vendaDe = [](const QDate& dia) {
            const int n = Pedidos::reservarNumero();
            Pedidos::DadosPedido d = dados();
            d.data = dia;
            Pedidos::confirmar(n, d, false);
            return n;
        };
        const int hoje = vendaDe(kHoje);
        const int ontem = vendaDe(kHoje.addDays(-1));
        receber(hoje, {{"Dinheiro", "10,00"}});
        receber(ontem, {{"Dinheiro", "1.000,00"}});
        receber(ontem, {{"Cheque", "234,56", false}});
        auto linhas = [](const Pedidos::FiltroLista& f) {
            const ListQuery lq = Pedidos::lista(f);
            Sql q(lq.select + " ORDER BY " + lq.order);
            lq.bind(q);
            q.exec();
            QStringList out;
            while (q.next())
                out << QString("%1:%2").arg(q.integer("ID_PEDIDO")).arg(q.money("VALOR_TOTAL").format());
            return out;
        };
        QCOMPARE(linhas({}), (QStringList{QString("%1:1.234,56").arg(ontem), QString("%1:10,00").arg(hoje)}));
        Pedidos::FiltroLista porValor;
        porValor.campo = Pedidos::FiltroLista::Valor;
        porValor.valor = m("234,56");
        QCOMPARE(linhas(porValor), QStringList{QString("%1:1.234,56").arg(ontem)});
    }

    // Pre-sales: the number the insert got, consecutive; F8's text; overdue customers.
    void preVendas()
    {
        TestDatabase t;
        QVERIFY(!PreVendas::ultima());
        vendedor("111.111.111-11", "0001", "5,00");
        const int n = Pedidos::reservarNumero();
        Pedidos::confirmar(n, dados("111.111.111-11", {}, "5,00"), false);
        const int p1 = PreVendas::registrar(n, u'A', m("35,00"), m("350,00"), "OBS");
        const int p2 = PreVendas::registrar(n, u'C', Money(), m("350,00"), "");
        QCOMPARE(p2, p1 + 1);
        const auto u = PreVendas::ultima();
        QVERIFY(u);
        QCOMPARE(u->idPrevenda, p2);
        const auto primeira = PreVendas::Ultima{p1, n, m("350,00"), m("35,00"), u'A', "VENDEDOR 0001"};
        QCOMPARE(PreVendas::textoUltima(primeira),
                 QString("Última Pré-Venda Realizada\r\rCódigo: %1\r\rTipo: A VISTA\r\rVendedor: VENDEDOR 0001\r\r"
                         "Valor Total: R$ 350,00\r\rDesconto: R$ 35,00\r\rSubTotal: R$ 315,00").arg(p1));

        const QString cli = "123.456.789-09";
        const int r = receber(0, {{"", "10,00", false}}, cli);
        QVERIFY(!PreVendas::clienteEmAtraso(cli, kHoje));
        executar("UPDATE RECEBER_DETALHE SET DATA_VENC = :D WHERE ID_RECEBER = :R", {{"D", kHoje.addDays(-1)}, {"R", r}});
        QVERIFY(PreVendas::clienteEmAtraso(cli, kHoje));
        executar("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :D WHERE ID_RECEBER = :R", {{"D", kHoje}, {"R", r}});
        QVERIFY(!PreVendas::clienteEmAtraso(cli, kHoje));
    }

    // The stock the sale will lower: the item's own colour and fabric row, less the order's
    // other items on that row.
    void estoqueDaCor()
    {
        TestDatabase t;
        const int a = produto("SOFA", "100,00", 50);
        const int cor = novaCor("AZUL");
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, 1, 3, 7)",
                 {{"P", a}, {"C", cor}});
        const int n = Pedidos::reservarNumero();
        const int i1 = ItensPedido::adicionar(n, CodigoItem::produto(a), 2, m("1,00"), cor, 1);
        const int i2 = ItensPedido::adicionar(n, CodigoItem::produto(a), 2, m("1,00"), cor, 1);
        QCOMPARE(*Pedidos::estoqueLivre(i2, false), 1);  // 3 - 2 of the first item
        QCOMPARE(*Pedidos::estoqueLivre(i1, true), 5);
        QCOMPARE(Pedidos::estoqueTotal(CodigoItem::produto(a))->estoque, 53);
        QVERIFY(!Pedidos::estoqueTotal(CodigoItem::produto(999)));
        QCOMPARE(Pedidos::estoqueCor(CodigoItem::produto(a), cor, std::nullopt, true), 7);
    }
};

QTEST_MAIN(TstPedidos)
#include "tst_pedidos.moc"
