#include "Concurrency.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

const QString Alheio = QStringLiteral(": outro computador está alterando os mesmos dados neste momento. Tente novamente.");

void contaComSaldo(int saldo)
{
    Sql("CREATE TABLE CONTA (ID INTEGER NOT NULL PRIMARY KEY, V INTEGER)").exec();
    Sql("INSERT INTO CONTA (ID, V) VALUES (1, :V)").bind("V", saldo).exec();
}

// Adds one to the balance as read inside its own transaction. Before its write, the other
// workstation adds ten and commits while `vezesComOutra` runs remain: the write then meets
// a change committed after this transaction began.
int somaUm(Database& outra, int& vezes, int vezesComOutra)
{
    ++vezes;
    Transaction tx;
    Sql r("SELECT V FROM CONTA WHERE ID = 1");
    r.exec();
    r.next();
    const int lido = r.integer("V");
    if (vezes <= vezesComOutra)
        Sql("UPDATE CONTA SET V = V + 10 WHERE ID = 1", outra).exec();
    Sql("UPDATE CONTA SET V = :V WHERE ID = 1").bind("V", lido + 1).exec();
    tx.commit();
    return lido + 1;
}

} // namespace

class TstConcurrency : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { Concurrency::setRetryTimeLimit(10000); }

    // The first run meets the other workstation's change and is run again from its reading.
    void aConflictIsRetriedAgainstWhatTheOtherLeft()
    {
        TestDatabase t;
        contaComSaldo(0);
        auto outra = t.openAnother("outra-estacao");
        int vezes = 0;
        const int v = retryOnConflict("A conta não foi alterada", [&] { return somaUm(*outra, vezes, 1); });
        QCOMPARE(vezes, 2);
        QCOMPARE(v, 11);
        QCOMPARE(contar("SELECT V FROM CONTA"), 11);
    }

    // Inside a caller's transaction it runs once; the conflict goes up in our words, and the
    // database's own text stays available apart.
    void insideACallersTransactionTheConflictGoesUp()
    {
        TestDatabase t;
        contaComSaldo(0);
        auto outra = t.openAnother("outra-estacao");
        int vezes = 0;
        try {
            Transaction externa;
            retryOnConflict("A conta não foi alterada", [&] { return somaUm(*outra, vezes, 1); });
            QFAIL("the conflict should reach the caller");
        } catch (const SqlError& e) {
            QVERIFY(e.isConflict());
            QCOMPARE(e.message(), "A operação não foi feita" + Alheio);
            QCOMPARE(QString::fromUtf8(e.what()), e.message());
            QVERIFY2(e.databaseText().contains("update conflicts", Qt::CaseInsensitive), qPrintable(e.databaseText()));
        }
        QCOMPARE(vezes, 1);
        QCOMPARE(contar("SELECT V FROM CONTA"), 10);
    }

    // A workstation that keeps meeting changes gives up after the time limit, saying what was
    // not done; an error of another kind is not retried.
    void theRetriesAreBounded()
    {
        TestDatabase t;
        contaComSaldo(0);
        auto outra = t.openAnother("outra-estacao");
        Concurrency::setRetryTimeLimit(1000);
        int vezes = 0;
        try {
            retryOnConflict("A conta não foi alterada", [&] { return somaUm(*outra, vezes, 1000); });
            QFAIL("should give up");
        } catch (const SqlError& e) {
            QVERIFY(e.isConflict());
            QCOMPARE(e.message(), "A conta não foi alterada" + Alheio);
        }
        // Each run met a change and wrote nothing of its own.
        QCOMPARE(contar("SELECT V FROM CONTA"), 10 * vezes);

        vezes = 0;
        QVERIFY_THROWS_EXCEPTION(SqlError, retryOnConflict("Nada", [&] {
            ++vezes;
            Sql("SELECT * FROM TABELA_QUE_NAO_EXISTE").exec();
        }));
        QCOMPARE(vezes, 1);
    }

    // The lock row: a workstation whose transaction began before another one took it and
    // committed is refused, whether the row existed (an update) or came with that first use
    // (an insert), so its retry sees what the other one wrote.
    void theLockRowSerialisesChecks_data()
    {
        QTest::addColumn<bool>("linhaExiste");
        QTest::newRow("trava já usada") << true;
        QTest::newRow("primeiro uso") << false;
    }
    void theLockRowSerialisesChecks()
    {
        QFETCH(bool, linhaExiste);
        TestDatabase t;
        auto outra = t.openAnother("outra-estacao");
        if (linhaExiste) {
            Transaction tx;
            serializeCheck("TESTE");
            tx.commit();
        }
        Transaction segunda(*outra);      // began before the first one committed
        {
            Transaction primeira;
            serializeCheck("TESTE");
            primeira.commit();
        }
        try {
            serializeCheck("TESTE", *outra);
            QFAIL("the second workstation should be refused");
        } catch (const SqlError& e) {
            QVERIFY2(e.isConflict(), qPrintable(e.databaseText()));
        }
    }

    void theLockNeedsATransaction()
    {
        TestDatabase t;
        QVERIFY_THROWS_EXCEPTION(SqlError, serializeCheck("TESTE"));
    }

    // writeIfFree: the check and the write under one lock; a value taken writes nothing.
    void writeIfFreeWritesOnlyAFreeValue()
    {
        TestDatabase t;
        Sql("CREATE TABLE NOMES (NOME VARCHAR(10))").exec();
        auto grava = [](const QString& nome) {
            return writeIfFree("NOMES", "O nome não foi gravado",
                               [&] { return contar("SELECT COUNT(*) FROM NOMES WHERE NOME = :N", {{"N", nome}}) > 0; },
                               [&] { Sql("INSERT INTO NOMES (NOME) VALUES (:N)").bind("N", nome).exec(); });
        };
        QVERIFY(grava("ANA"));
        QVERIFY(!grava("ANA"));
        QVERIFY(grava("BIA"));
        QCOMPARE(linhasDe("SELECT NOME FROM NOMES ORDER BY NOME"), (QStringList{"ANA", "BIA"}));
    }
};

QTEST_GUILESS_MAIN(TstConcurrency)
#include "tst_concurrency.moc"
