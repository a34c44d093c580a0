// Concluding a batch into stock: what the recipes take out of raw-material stock and what
// reaches finished stock, all or nothing, once.
#include "Clock.h"
#include "ConclusaoProducao.h"
#include "FixturesProducao.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QTest>

// Test suite for ConclusaoProducao::concluir. Each test builds its own TestDatabase and Base
// fixture, so stock figures start from the fixture values every time.
class TstConclusao : public QObject {
    Q_OBJECT

private:
    // S = 2 x A + 1 x B; recipes A: M1 1,500, B: M2 0,250, colour C: M3 0,100; stocks 100 / 10 / 5.
    struct Base {
        // Keys returned by the fixture helpers: the three raw materials, products A and B, set S,
        // and colour C.
        int m1, m2, m3, a, b, s, c;
        Base()
        {
            m1 = fx::materia("M1", "100");
            m2 = fx::materia("M2", "10");
            m3 = fx::materia("M3", "5");
            a = fx::produto("A");
            b = fx::produto("B");
            s = fx::conjunto("S");
            // S is made of two A and one B. Concluding a set uses these counts to multiply the
            // product recipes.
            fx::componente(s, a, 2);
            fx::componente(s, b, 1);
            c = fx::cor("CAFE", "CF");
            fx::receitaProduto(a, m1, "1.500");
            fx::receitaProduto(b, m2, "0.250");
            fx::receitaCor(c, m3, "0.100");
        }
    };

private slots:
    // Runs before each test function and grants all rights.
    void init() { todosOsDireitos(); }

    // Three sets S in colour C. M1 drops by 3 x 2 x 1,500 = 9 to 91,000. M2 drops by 3 x 1 x 0,250
    // = 0,750 to 9,250. The colour recipe counts every component unit: 3 x (2 + 1) x 0,100 = 0,900
    // leaves 4,100 of M3.
    void conjuntoComCor()
    {
        TestDatabase t;
        Base f;
        // A stock row for A in colour 1 and fabric 1. Its "7|8" reading afterwards shows the
        // helper prints ESTOQUE|SALDO, and that the conclusion leaves this row alone.
        Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 7, 8)").bind("P", f.a).exec();
        fx::repasse(1, Clock::today());
        // Arguments: batch 1, no order, no product, set S, 3 units, colour C, fabric 0. The
        // resulting stock row is keyed with fabric 1.
        fx::itemRepasse(1, 0, 0, f.s, 3, f.c, 0);
        // The row count is taken before concluding, to prove that exactly one stock row (the
        // set's) is inserted.
        const int linhasAntes = contar("SELECT COUNT(*) FROM ESTOQUE");
        QCOMPARE(ConclusaoProducao::concluir(1), ConclusaoProducao::Resultado::Concluida);
        QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("91,000"));
        QCOMPARE(fx::estoqueMateria(f.m2), QStringLiteral("9,250"));
        QCOMPARE(fx::estoqueMateria(f.m3), QStringLiteral("4,100"));
        // A new row starts at 0 in ESTOQUE and receives the 3 units in SALDO.
        QCOMPARE(fx::estoque(0, f.s, f.c, 1), QStringLiteral("0|3"));
        // The set's products are not added; existing counters stay as they were.
        QCOMPARE(fx::estoque(f.a, 0, 1, 1), QStringLiteral("7|8"));
        QCOMPARE(fx::estoque(f.a, 0, f.c, 1), QStringLiteral("none"));
        QCOMPARE(fx::estoque(f.b, 0, f.c, 1), QStringLiteral("none"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ESTOQUE"), linhasAntes + 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE WHERE CONCLUIDO = 'S'"), 1);
        QCOMPARE(contaLog(QStringLiteral("Registrou Conclusão de Produção de Código -> 1(")
                          + Clock::today().toString("dd/MM/yyyy") + ")"), 1);
        // Pressed again: nothing more.
        QCOMPARE(ConclusaoProducao::concluir(1), ConclusaoProducao::Resultado::JaConcluida);
        QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("91,000"));
        QCOMPARE(fx::estoque(0, f.s, f.c, 1), QStringLiteral("0|3"));
    }

    // Each row's number picks one branch of the switch in casos.
    void casos_data()
    {
        QTest::addColumn<int>("caso");
        QTest::newRow("sem receitas: só o estoque") << 0;
        QTest::newRow("pedido com seus itens") << 1;
        QTest::newRow("0,125 x 3") << 2;
        QTest::newRow("estoque negativo") << 3;
        QTest::newRow("cor nova insere a linha") << 4;
        QTest::newRow("produto e conjunto na mesma linha") << 5;
        QTest::newRow("item de pedido com produto e conjunto") << 6;
    }
    // Every case starts from a fresh database with batch 1 dated today. Each case adds its own
    // batch rows before concluding.
    void casos()
    {
        QFETCH(int, caso);
        TestDatabase t;
        Base f;
        fx::repasse(1, Clock::today());
        switch (caso) {
        case 0: {
            const int p = fx::produto("SEM RECEITA");
            // Four units of a product with no recipe reach stock in colour 1 and fabric 1, and no
            // raw material moves.
            fx::itemRepasse(1, 0, p, 0, 4);
            QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::Concluida);
            QCOMPARE(fx::estoque(p, 0, 1, 1), QStringLiteral("0|4"));
            QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("100,000"));
            QCOMPARE(fx::estoqueMateria(f.m2), QStringLiteral("10,000"));
            QCOMPARE(fx::estoqueMateria(f.m3), QStringLiteral("5,000"));
            break;
        }
        case 1: {
            const int p = fx::produto("P");
            const int fab = fx::estofado("AZUL", "AZ");
            fx::pedido(7, Clock::today());
            fx::itemPedido(7, p, 0, 2, f.c, fab);
            fx::itemPedido(7, 0, f.s, 1);
            // This batch row names order 7 with product and set 0, so its contents come from the
            // order's two items.
            fx::itemRepasse(1, 7, 0, 0, 1);
            QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::Concluida);
            QCOMPARE(fx::estoque(p, 0, f.c, fab), QStringLiteral("0|2"));
            QCOMPARE(fx::estoque(0, f.s, 1, 1), QStringLiteral("0|1"));
            // P's colour: 2 x 0,100; S without colour: no colour recipe; S's products once.
            QCOMPARE(fx::estoqueMateria(f.m3), QStringLiteral("4,800"));
            QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("97,000"));
            QCOMPARE(fx::estoqueMateria(f.m2), QStringLiteral("9,750"));
            break;
        }
        case 2: {
            const int p = fx::produto("P");
            // 3 x 0,125 = 0,375, which leaves 99,625 of M1. Three decimal places survive without
            // rounding.
            fx::receitaProduto(p, f.m1, "0.125");
            fx::itemRepasse(1, 0, p, 0, 3);
            QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::Concluida);
            QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("99,625"));
            break;
        }
        case 3: {
            // 70 x 1,500 = 105 is taken from 100. Stock is allowed to go below zero, ending at
            // -5,000.
            fx::itemRepasse(1, 0, f.a, 0, 70);
            QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::Concluida);
            QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("-5,000"));
            break;
        }
        case 4: {
            // A stock row for A exists only in colour 1. Concluding in colour C must insert a
            // separate row instead of adding to this one.
            Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 5, 5)").bind("P", f.a).exec();
            fx::itemRepasse(1, 0, f.a, 0, 6, f.c, 0);
            QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::Concluida);
            QCOMPARE(fx::estoque(f.a, 0, f.c, 1), QStringLiteral("0|6"));
            QCOMPARE(fx::estoque(f.a, 0, 1, 1), QStringLiteral("5|5"));
            break;
        }
        case 5: {
            // A row naming product A and set S, 2 made in colour C: A's recipe and C's for 2
            // units (1,500 x 2 of M1, 0,100 x 2 of M3, none of B's M2); the 2 reach S's stock.
            fx::itemRepasse(1, 0, f.a, f.s, 2, f.c, 0);
            QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::Concluida);
            QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("97,000"));
            QCOMPARE(fx::estoqueMateria(f.m2), QStringLiteral("10,000"));
            QCOMPARE(fx::estoqueMateria(f.m3), QStringLiteral("4,800"));
            QCOMPARE(fx::estoque(0, f.s, f.c, 1), QStringLiteral("0|2"));
            QCOMPARE(fx::estoque(f.a, 0, f.c, 1), QStringLiteral("none"));
            break;
        }
        case 6: {
            // The same through an order item holding both keys, quantity 3 (the batch row's 9
            // is not used).
            fx::pedido(8, Clock::today());
            fx::itemPedido(8, f.a, f.s, 3, f.c);
            // The order item's quantity of 3 drives the figures: 3 x 1,500 = 4,500 from M1 gives
            // 95,500, and 3 x 0,100 from M3 gives 4,700.
            fx::itemRepasse(1, 8, 0, 0, 9);
            QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::Concluida);
            QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("95,500"));
            QCOMPARE(fx::estoqueMateria(f.m2), QStringLiteral("10,000"));
            QCOMPARE(fx::estoqueMateria(f.m3), QStringLiteral("4,700"));
            QCOMPARE(fx::estoque(0, f.s, f.c, 1), QStringLiteral("0|3"));
            QCOMPARE(fx::estoque(f.a, 0, f.c, 1), QStringLiteral("none"));
            break;
        }
        }
    }

    // The database refuses the last movement: nothing of the conclusion stays, and a retry
    // applies it once.
    void recusaNaoDeixaNada()
    {
        TestDatabase t;
        Base f;
        fx::repasse(1, Clock::today());
        fx::itemRepasse(1, 0, 0, f.s, 3, f.c, 0);
        Sql("CREATE EXCEPTION E_TESTE_RECUSA 'recusado'").exec();
        // The trigger raises on every insert or update of ESTOQUE, so concluir throws SqlError
        // once it writes finished stock.
        Sql("CREATE TRIGGER T_TESTE_RECUSA FOR ESTOQUE BEFORE INSERT OR UPDATE AS BEGIN EXCEPTION E_TESTE_RECUSA; END").exec();
        const int logsAntes = contar("SELECT COUNT(*) FROM LOG");
        // Full snapshot of the stock rows, to prove that the failed attempt leaves nothing behind.
        const QStringList estoqueAntes = linhasDe("SELECT * FROM ESTOQUE ORDER BY 1");
        QVERIFY_THROWS_EXCEPTION(SqlError, ConclusaoProducao::concluir(1));
        QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("100,000"));
        QCOMPARE(fx::estoqueMateria(f.m2), QStringLiteral("10,000"));
        QCOMPARE(fx::estoqueMateria(f.m3), QStringLiteral("5,000"));
        QCOMPARE(linhasDe("SELECT * FROM ESTOQUE ORDER BY 1"), estoqueAntes);
        // The batch stays open (CONCLUIDO = 'N') and no log row is written, so a retry is still
        // possible.
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE WHERE CONCLUIDO = 'N'"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), logsAntes);

        // With the trigger gone, the same batch concludes normally. M1 goes to 91,000 exactly
        // once, as in conjuntoComCor.
        Sql("DROP TRIGGER T_TESTE_RECUSA").exec();
        QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::Concluida);
        QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("91,000"));
        QCOMPARE(fx::estoque(0, f.s, f.c, 1), QStringLiteral("0|3"));
    }

    // Two workstations conclude the same batch: it is applied once, the second is told.
    void duasEstacoes()
    {
        TestDatabase t;
        Base f;
        fx::repasse(1, Clock::today());
        fx::itemRepasse(1, 0, f.a, 0, 2);
        // A second connection to the same database. setSession makes concluir use it, as if from
        // another workstation.
        std::unique_ptr<Database> outra = t.openAnother(QStringLiteral("estacao2"));
        Database::setSession(outra.get());
        const auto primeira = ConclusaoProducao::concluir(1);
        // The session is switched back, so the second call comes through the test's own connection
        // and finds the batch done.
        Database::setSession(&t.db());
        QVERIFY(primeira == ConclusaoProducao::Resultado::Concluida);
        QVERIFY(ConclusaoProducao::concluir(1) == ConclusaoProducao::Resultado::JaConcluida);
        // Two A at 1,500 take 3,000 from M1 only once, and only one conclusion log row exists.
        QCOMPARE(fx::estoqueMateria(f.m1), QStringLiteral("97,000"));
        QCOMPARE(fx::estoque(f.a, 0, 1, 1), QStringLiteral("0|2"));
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Registrou Conclus'"), 1);
    }
};

// Runs the suite with a GUI-less application object.
QTEST_GUILESS_MAIN(TstConclusao)
#include "tst_conclusao.moc"
