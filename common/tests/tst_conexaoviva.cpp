// A connection's mark: another connection finds it alive while it holds its mark, and not
// once it has closed; the mark moves on to new transactions by itself, so the database's
// oldest snapshot is not held back by it; nothing is left in TRAVA.

#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QElapsedTimer>
#include <QTest>

#include <memory>

namespace {

qint64 conexaoDe(Database& db)
{
    Sql q("SELECT CURRENT_CONNECTION FROM RDB$DATABASE", db);
    q.exec();
    q.next();
    return q.int64(0);
}

int oldestSnapshot(Database& db) { return contar("SELECT MON$OLDEST_SNAPSHOT FROM MON$DATABASE", db); }
int proxima(Database& db) { return contar("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE", db); }

} // namespace

class TstConexaoViva : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        Database::setRenovacaoMarcaMs(15000);
        Database::limitarEsperas(60);
    }

    // In the tests a statement waiting on a lock another connection never lets go of gives up
    // within seconds and fails saying why, instead of hanging until the test framework's own
    // limit ends the whole program; the waiting connection still works afterwards.
    void esperaSemFimDesiste()
    {
        TestDatabase t;
        Database::limitarEsperas(2);
        std::unique_ptr<Database> outra = t.openAnother("Outra");
        Transaction segura(t.db());
        Sql("UPDATE PARAMETROS SET SCRIPT = SCRIPT", t.db()).exec();
        QElapsedTimer relogio;
        relogio.start();
        QString erro;
        try {
            Sql("UPDATE PARAMETROS SET SCRIPT = SCRIPT", *outra).exec();
        } catch (const SqlError& e) {
            erro = e.message();
        }
        QVERIFY2(erro.contains("gave up after 2 s") && erro.contains("UPDATE PARAMETROS"), qPrintable(erro));
        QVERIFY2(relogio.elapsed() < 30000, qPrintable(QString::number(relogio.elapsed())));
        segura.commit();
        Sql("UPDATE PARAMETROS SET SCRIPT = SCRIPT", *outra).exec();
    }

    void vivaEnquantoMarcada()
    {
        Database::setRenovacaoMarcaMs(100);
        TestDatabase t;
        std::unique_ptr<Database> outra = t.openAnother("Outra");
        const qint64 a = conexaoDe(t.db());
        QVERIFY(!outra->conexaoViva(a));   // connected, but never marked
        QVERIFY(!outra->conexaoViva(0));

        t.db().marcarViva();
        t.db().marcarViva();   // once is enough
        const int marcadaEm = proxima(t.db());
        QVERIFY(outra->conexaoViva(a));
        QVERIFY(t.db().conexaoViva(a));
        QVERIFY(!t.db().conexaoViva(conexaoDe(*outra)));

        // The mark moves on by itself — nothing here asks it to — and stays held through every
        // move; the oldest snapshot moves past the transaction it began in. Given up after five
        // seconds (fifty of its moves).
        int mais = -1;
        QElapsedTimer relogio;
        relogio.start();
        for (int i = 0; mais <= marcadaEm && relogio.elapsed() < 5000; ++i) {
            QTest::qWait(60);
            QVERIFY2(outra->conexaoViva(a), qPrintable(QString::number(i)));
            Sql("UPDATE PARAMETROS SET SCRIPT = SCRIPT", *outra).exec();
            mais = oldestSnapshot(*outra);
        }
        QVERIFY2(mais > marcadaEm,
                 qPrintable(QStringLiteral("the mark never moved by itself: the oldest snapshot is still %1, the mark began in %2")
                                .arg(mais)
                                .arg(marcadaEm)));
        for (int i = 0; i < 4; ++i) {
            QTest::qWait(60);
            QVERIFY(outra->conexaoViva(a));
        }

        t.db().close();
        QVERIFY(!outra->conexaoViva(a));
        QCOMPARE(contar("SELECT COUNT(*) FROM TRAVA", *outra), 0);
    }
};

QTEST_MAIN(TstConexaoViva)
#include "tst_conexaoviva.moc"
