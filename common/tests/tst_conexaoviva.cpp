// A connection's mark: another connection finds it alive while it holds its mark, and not
// once it has closed; the mark moves on to new transactions by itself, so the database's
// oldest snapshot is not held back by it; nothing is left in TRAVA.

#include "TestDatabase.h"
#include "TestHelpers.h"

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
    void cleanup() { Database::setRenovacaoMarcaMs(15000); }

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

        // The mark moves on by itself and stays held through every move; the oldest snapshot
        // moves past the transaction it began in.
        for (int i = 0; i < 12; ++i) {
            QTest::qWait(60);
            QVERIFY2(outra->conexaoViva(a), qPrintable(QString::number(i)));
            Sql("UPDATE PARAMETROS SET SCRIPT = SCRIPT", *outra).exec();
        }
        t.db().renovarMarca();
        QVERIFY(outra->conexaoViva(a));
        Sql("UPDATE PARAMETROS SET SCRIPT = SCRIPT", *outra).exec();
        QVERIFY2(oldestSnapshot(*outra) > marcadaEm,
                 qPrintable(QStringLiteral("%1 <= %2").arg(oldestSnapshot(*outra)).arg(marcadaEm)));

        t.db().close();
        QVERIFY(!outra->conexaoViva(a));
        QCOMPARE(contar("SELECT COUNT(*) FROM TRAVA", *outra), 0);
    }
};

QTEST_MAIN(TstConexaoViva)
#include "tst_conexaoviva.moc"
