/*
 * Checks that RegistrarLog writes exactly one LOG row carrying the session user, the fixed clock's
 * date and time and the text unchanged. It also checks that the row disappears with a Transaction
 * that leaves scope without a commit.
 */
#include "Clock.h"
#include "Sessao.h"
#include "TestDatabase.h"

#include <QTest>

class TstRegistrarLog : public QObject {
    Q_OBJECT
private slots:
    void writesOneRowWithUserDateTimeAndText()
    {
        TestDatabase t;
        // The user is set on the shared session before logging, because the USUARIO column is
        // expected to come from there rather than from any argument.
        Sessao::atual().usuario = "MARIA";
        // A fixed clock half a minute after midnight makes DATA and HORA exact, so they can be
        // compared below.
        Clock::setFixed(QDateTime(QDate(2026, 12, 31), QTime(0, 0, 30)));
        // Quotes, a semicolon, a double dash and accented letters must all come back byte for byte
        // in OPERACAO.
        const QString text = "Alterou Matéria-Prima de Código -> 7 (tecido 2'' d'água; -- ok)";
        RegistrarLog(text);
        Sql q("SELECT USUARIO, OPERACAO, DATA, HORA FROM LOG");
        q.exec();
        QCOMPARE(q.rowCount(), 1);
        q.next();
        QCOMPARE(q.text("USUARIO"), QString("MARIA"));
        QCOMPARE(q.text("OPERACAO"), text);
        QCOMPARE(q.date("DATA"), QDate(2026, 12, 31));
        QCOMPARE(q.time("HORA"), QTime(0, 0, 30));
        // The clock is put back so the fixed time does not carry into other tests.
        Clock::reset();
    }

    void standsOrFallsWithItsOperation()
    {
        TestDatabase t;
        Sessao::atual().usuario = "MARIA";
        {
            Transaction tx;
            RegistrarLog("Excluiu algo");
            // no commit: the operation failed
        }
        // This runs after the Transaction has left scope uncommitted, so a count of zero means the
        // log row went away with it.
        Sql q("SELECT COUNT(*) AS N FROM LOG");
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 0);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstRegistrarLog)
#include "tst_registrarlog.moc"
