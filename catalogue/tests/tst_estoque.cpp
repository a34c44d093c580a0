/*
 * Tests the stock counters kept in ESTOQUE. Each row is keyed by product or set, colour and
 * upholstery and carries two counters, ESTOQUE and SALDO. Helper functions write and read rows
 * directly, and Linha compares them field by field. The data-driven slot feeds every event, as a
 * std::function, against an existing row, a missing row and a duplicated row. Other slots check
 * that changes follow the caller's transaction, how NULL columns from old rows are read, which
 * items are refused, and the captions.
 */
#include "Estoque.h"
#include "Sessao.h"
#include "TestDatabase.h"

#include <QTest>
#include <algorithm>
#include <functional>
#include <stdexcept>

namespace {

// One ESTOQUE row. Its field order matches the column order used by linhas and inserir, and
// operator== lets QCOMPARE compare whole lists.
struct Linha {
    int produto, conjunto, cor, estofado, estoque, saldo;
    bool operator==(const Linha& o) const
    {
        return produto == o.produto && conjunto == o.conjunto && cor == o.cor && estofado == o.estofado
            && estoque == o.estoque && saldo == o.saldo;
    }
};

QList<Linha> linhas()
{
    // Ordered by the full key so comparisons are deterministic. Set rows, with ID_PRODUTO 0, come
    // first: {0,5,...} sorts before {5,0,...}.
    Sql q("SELECT ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM ESTOQUE "
          "ORDER BY ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO");
    q.exec();
    QList<Linha> out;
    while (q.next())
        out << Linha{q.integer("ID_PRODUTO"), q.integer("ID_CONJUNTO"), q.integer("ID_COR"), q.integer("ID_ESTOFADO"),
                     q.integer("ESTOQUE"), q.integer("SALDO")};
    return out;
}

void inserir(const Linha& l)
{
    Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
        "VALUES (:P, :C, :COR, :E, :EST, :S)")
        .bind("P", l.produto).bind("C", l.conjunto).bind("COR", l.cor).bind("E", l.estofado)
        .bind("EST", l.estoque).bind("S", l.saldo)
        .exec();
}

using Evento = std::function<void(const ItemEstoque&)>;

} // namespace

// Needed so QTest::addColumn and QFETCH can carry a std::function.
Q_DECLARE_METATYPE(Evento)

class TstEstoque : public QObject {
    Q_OBJECT
private slots:
    // Each event changes the right counter of the right row, and inserts the row when it
    // is missing. The neighbours (another colour of the product, the set with the same
    // number) are never touched.
    void eventos_data()
    {
        QTest::addColumn<Evento>("evento");
        QTest::addColumn<int>("estoque");      // after, starting from ESTOQUE 10, SALDO 20
        QTest::addColumn<int>("saldo");
        QTest::addColumn<int>("estoqueNovo");  // after, when the row was missing
        QTest::addColumn<int>("saldoNovo");

        // Wraps the generic lambda into Evento, so the value streamed into newRow has the declared
        // column type.
        auto e = [](auto f) { return Evento(f); };
        // A sale takes from ESTOQUE: 10 - 3 = 7. A missing row starts at 0, so it ends at -3.
        QTest::newRow("venda") << e([](auto& i) { Estoque::venda(i, 3); }) << 7 << 20 << -3 << 0;
        // The fiscal receipt takes from SALDO instead: 20 - 3 = 17.
        QTest::newRow("cupom fiscal") << e([](auto& i) { Estoque::vendaCupomFiscal(i, 3); }) << 10 << 17 << 0 << -3;
        QTest::newRow("pedido, Gerencial desmarcado") << e([](auto& i) { Estoque::vendaDoPedido(i, 3, false); }) << 7 << 20 << -3 << 0;
        QTest::newRow("pedido, Gerencial marcado") << e([](auto& i) { Estoque::vendaDoPedido(i, 3, true); }) << 10 << 17 << 0 << -3;
        QTest::newRow("pedido excluído") << e([](auto& i) { Estoque::pedidoExcluido(i, 3); }) << 13 << 20 << 3 << 0;
        QTest::newRow("venda cancelada no crediário") << e([](auto& i) { Estoque::vendaCancelada(i, 3); }) << 13 << 20 << 3 << 0;
        QTest::newRow("venda estornada no caixa") << e([](auto& i) { Estoque::vendaEstornada(i, 3); }) << 13 << 20 << 3 << 0;
        QTest::newRow("compra") << e([](auto& i) { Estoque::compra(i, 3); }) << 13 << 20 << 3 << 0;
        QTest::newRow("produção concluída") << e([](auto& i) { Estoque::producaoConcluida(i, 3); }) << 10 << 23 << 0 << 3;
        // Adjustments set absolute values rather than adding, so the existing and missing rows end
        // alike.
        QTest::newRow("ajuste") << e([](auto& i) { Estoque::ajuste(i, 5, 6); }) << 5 << 6 << 5 << 6;
        QTest::newRow("ajuste do Gerencial") << e([](auto& i) { Estoque::ajusteSaldo(i, 6); }) << 10 << 6 << 0 << 6;
        QTest::newRow("ajuste do Estoque") << e([](auto& i) { Estoque::ajusteEstoque(i, 5); }) << 5 << 20 << 5 << 0;
        QTest::newRow("estoque inicial") << e([](auto& i) { Estoque::estoqueInicial(i, 12, 5); }) << 12 << 5 << 12 << 5;
        // Only inserts a zeroed row when it is missing; an existing row keeps 10 and 20.
        QTest::newRow("garantir a linha") << e([](auto& i) { Estoque::garantirLinha(i); }) << 10 << 20 << 0 << 0;
    }

    void eventos()
    {
        QFETCH(Evento, evento);
        QFETCH(int, estoque);
        QFETCH(int, saldo);
        QFETCH(int, estoqueNovo);
        QFETCH(int, saldoNovo);
        TestDatabase t;
        Sql("DELETE FROM ESTOQUE").exec();
        // The neighbours: product 5 in another colour, and set 5, which shares the product's
        // number.
        const Linha vizinhaCor{5, 0, 3, 1, 1, 1};
        const Linha conjunto5{0, 5, 2, 1, 2, 2};
        inserir(vizinhaCor);
        inserir(conjunto5);

        // The product's row exists.
        inserir({5, 0, 2, 1, 10, 20});
        evento(ItemEstoque::produto(5, 2, 1));
        // Sorted by key, the set row comes first, then colour 2, then colour 3. Only the middle
        // row may change.
        QCOMPARE(linhas(), (QList<Linha>{conjunto5, {5, 0, 2, 1, estoque, saldo}, vizinhaCor}));

        // The set's row is missing: it is inserted with the set's key and ID_PRODUTO 0.
        Sql("DELETE FROM ESTOQUE").exec();
        inserir({5, 0, 2, 1, 10, 20});
        // The set's event inserts {0,5,2,1,...} and leaves product 5's row as it was.
        evento(ItemEstoque::conjunto(5, 2, 1));
        QCOMPARE(linhas(), (QList<Linha>{{0, 5, 2, 1, estoqueNovo, saldoNovo}, {5, 0, 2, 1, 10, 20}}));

        // An old database may hold the row twice: the event changes one of them, once.
        Sql("DELETE FROM ESTOQUE").exec();
        inserir({5, 0, 2, 1, 10, 20});
        inserir({5, 0, 2, 1, 10, 20});
        evento(ItemEstoque::produto(5, 2, 1));
        QList<Linha> duas = linhas();
        QList<Linha> esperadas{{5, 0, 2, 1, estoque, saldo}, {5, 0, 2, 1, 10, 20}};
        // Which of the two duplicates changes is not fixed, so both lists are sorted by counters
        // before comparing. For a sale that gives {7,20} and {10,20}.
        auto porContadores = [](const Linha& a, const Linha& b) {
            return std::pair(a.estoque, a.saldo) < std::pair(b.estoque, b.saldo);
        };
        std::sort(duas.begin(), duas.end(), porContadores);
        std::sort(esperadas.begin(), esperadas.end(), porContadores);
        QCOMPARE(duas, esperadas);
    }

    void changesGoWithTheCallersTransaction()
    {
        TestDatabase t;
        Sql("DELETE FROM ESTOQUE").exec();
        inserir({7, 0, 1, 1, 10, 10});
        {
            // Destroying the transaction without commit rolls back both the update and the
            // inserted row.
            Transaction tx;
            Estoque::venda(ItemEstoque::produto(7), 4);
            Estoque::producaoConcluida(ItemEstoque::produto(8), 2); // a new row
            // no commit: the sale failed further on
        }
        QCOMPARE(linhas(), (QList<Linha>{{7, 0, 1, 1, 10, 10}}));
        {
            Transaction tx;
            Estoque::venda(ItemEstoque::produto(7), 4);
            Estoque::producaoConcluida(ItemEstoque::produto(8), 2);
            tx.commit();
        }
        // produto(7) addresses the colour 1, upholstery 1 row. Product 8's row is inserted with
        // only SALDO set to 2.
        QCOMPARE(linhas(), (QList<Linha>{{7, 0, 1, 1, 6, 10}, {8, 0, 1, 1, 0, 2}}));
    }

    void readsAndOldRows()
    {
        TestDatabase t;
        Sql("DELETE FROM ESTOQUE").exec();
        // A row written by an old tool: NULL in the other parent and in a counter.
        Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
            "VALUES (9, NULL, 1, 1, NULL, 4)").exec();
        // The NULL ESTOQUE is read as 0, so the purchase gives 0 + 2 = 2.
        Estoque::compra(ItemEstoque::produto(9), 2);
        ContadoresEstoque c = Estoque::ler(ItemEstoque::produto(9));
        QVERIFY(c.existe);
        QCOMPARE(c.estoque, 2);
        QCOMPARE(c.saldo, 4);
        // true reads SALDO (4), false reads ESTOQUE (2).
        QCOMPARE(Estoque::disponivel(ItemEstoque::produto(9), true), 4);
        QCOMPARE(Estoque::disponivel(ItemEstoque::produto(9), false), 2);
        QVERIFY(!Estoque::ler(ItemEstoque::conjunto(9)).existe);
        // An order item names its parent in one column, the other NULL (0).
        QCOMPARE(ItemEstoque::doItem(0, 4, 2, 3).idConjunto, 4);
        QCOMPARE(ItemEstoque::doItem(6, 0, 2, 3).idProduto, 6);
    }

    void invalidItemsAreRefused()
    {
        TestDatabase t;
        // Each of the three malformed items makes the event throw std::invalid_argument.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Estoque::venda(ItemEstoque{}, 1));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Estoque::venda(ItemEstoque{3, 4, 1, 1}, 1));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Estoque::venda(ItemEstoque::produto(3, 0, 1), 1));
    }

    void captions_data()
    {
        QTest::addColumn<bool>("movimentos");
        QTest::addColumn<QString>("apenasGeral");
        QTest::addColumn<bool>("mostra");
        QTest::newRow("direito e estoque geral N") << true << "N" << true;
        QTest::newRow("sem o direito") << false << "N" << false;
        QTest::newRow("apenas estoque geral") << true << "S" << false;
    }

    void captions()
    {
        QFETCH(bool, movimentos);
        QFETCH(QString, apenasGeral);
        QFETCH(bool, mostra);
        Sessao s;
        s.MOVIMENTOS = movimentos;
        s.tParametros.set("APENAS_ESTOQUE_GERAL", apenasGeral);
        // The Gerencial counter shows only with the MOVIMENTOS right and APENAS_ESTOQUE_GERAL set
        // to "N".
        QCOMPARE(Estoque::mostraGerencial(s), mostra);
        QCOMPARE(Estoque::legendasProdutos().estoque, QString("Estoque"));
        QCOMPARE(Estoque::legendasProdutos().saldo, QString("Gerencial"));
        // For sets the ESTOQUE caption is dashes and SALDO is shown as "Estoque", whatever the
        // session.
        QCOMPARE(Estoque::legendasConjuntos().estoque, QString("----------"));
        QCOMPARE(Estoque::legendasConjuntos().saldo, QString("Estoque"));
    }
};

QTEST_MAIN(TstEstoque)
#include "tst_estoque.moc"
