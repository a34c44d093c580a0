/*
 * Tests ControleCaixa, which adds to or withdraws from the open cash register row in CAIXA,
 * together with Analisa_iRetorno's messages. Each test builds its own TestDatabase and
 * ScriptedDialogs, so it starts from an empty database and can read back every message shown.
 * abrirCaixa and saldo are the only direct SQL the tests use: the first opens a register with a
 * given balance, and the second reads back the total held by all open registers. The tests check
 * the returned result, the session's CaixaSucesso flag, the SaldoCaixa flag, the stored balance
 * and the messages shown, including under a caller's transaction and two concurrent connections.
 */
#include "ControleCaixa.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "TestDatabase.h"

#include <QTest>
#include <QThread>

namespace {

// Inserts a register opened today whose DATA_FECHA stays NULL, so saldo counts it. The parse
// result is dereferenced unchecked, so callers pass only well-formed amounts such as "150,00". The
// db parameter lets a second connection open a register, though the tests here use the session's.
void abrirCaixa(const QString& saldo, Database& db = Database::session())
{
    Sql("INSERT INTO CAIXA (DATA_ABERT, ATUAL) VALUES (CURRENT_DATE, :S)", db).bind("S", *Money::parse(saldo)).exec();
}

Money saldo()
{
    // Sums every open register rather than reading one row, so with two open at 10,00 and 20,00 it
    // returns 30,00, which is what the two-register test checks stays unchanged.
    Sql q("SELECT SUM(ATUAL) AS S FROM CAIXA WHERE DATA_FECHA IS NULL");
    q.exec();
    q.next();
    return q.money("S");
}

} // namespace

class TstControleCaixa : public QObject {
    Q_OBJECT
private slots:
    void movimentos_data()
    {
        QTest::addColumn<QString>("saldoInicial");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mostra");
        QTest::addColumn<bool>("sucesso");
        QTest::addColumn<QString>("saldoFinal");
        QTest::addColumn<QString>("mensagem");
        const QString ok = "Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!";
        const QString insuf = "Saldo Insuficiente no CAIXA!";
        // Withdrawing exactly the whole balance is allowed and leaves 0,00, so the balance check
        // must not reject equality.
        QTest::newRow("exact balance") << "150,00" << "-" << "150,00" << "S" << true << "0,00" << ok;
        // One cent short: 1.000,00 against 999,99 is refused, and the balance stays as it was.
        QTest::newRow("thousand against 999,99") << "999,99" << "-" << "1.000,00" << "S" << false << "999,99" << insuf;
        // With mostra "N" a success shows no message, so the expected message list is empty.
        QTest::newRow("deposit silent") << "10,00" << "+" << "1.234,56" << "N" << true << "1.244,56" << "";
        QTest::newRow("withdrawal silent") << "10,00" << "-" << "0,01" << "N" << true << "9,99" << "";
        // An amount without cents, "5", is accepted and takes 5,00 off 10,00.
        QTest::newRow("withdrawal shown") << "10,00" << "-" << "5" << "S" << true << "5,00" << ok;
    }
    void movimentos()
    {
        QFETCH(QString, saldoInicial);
        QFETCH(QString, tipo);
        QFETCH(QString, valor);
        QFETCH(QString, mostra);
        QFETCH(bool, sucesso);
        QFETCH(QString, saldoFinal);
        QFETCH(QString, mensagem);
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa(saldoInicial);
        // What an earlier call left behind: this call's result replaces it, and the
        // balance flag is down again once the call is over.
        Sessao::atual().CaixaSucesso = !sucesso;
        estadoCaixa().SaldoCaixa = true;
        // Only the first character of the type column ('+' or '-') is passed as the movement kind.
        const ResultadoCaixa r = ControleCaixa(tipo[0], valor, mostra);
        QCOMPARE(r == ResultadoCaixa::Sucesso, sucesso);
        QCOMPARE(Sessao::atual().CaixaSucesso, sucesso);
        QCOMPARE(estadoCaixa().SaldoCaixa, false);
        QCOMPARE(saldo().format(), saldoFinal);
        // Each case expects either no message or exactly its one message, never extra dialogs.
        QCOMPARE(d.messages(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    }

    void noRegisterOrTwoRegistersChangeNothing()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // With no open register the call is refused, the success flag stays down and no success
        // message appears.
        QCOMPARE(ControleCaixa(u'+', "10,00", "S"), ResultadoCaixa::SemCaixaAberto);
        QVERIFY(!Sessao::atual().CaixaSucesso);
        QVERIFY(!d.messages().contains("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
        abrirCaixa("10,00");
        abrirCaixa("20,00");
        // Two open registers are refused as ambiguous, and the later saldo check shows neither
        // balance moved.
        QCOMPARE(ControleCaixa(u'+', "5,00", "S"), ResultadoCaixa::MaisDeUmCaixaAberto);
        QCOMPARE(saldo().format(), QString("30,00"));
        // The invalid-value result comes back even with two registers open, so the test requires
        // the amount to be validated before the register count.
        QCOMPARE(ControleCaixa(u'-', "abc", "S"), ResultadoCaixa::ValorInvalido);
    }

    void insideACallersTransactionItRollsBackWithIt()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("100,00");
        {
            // tx is destroyed at the end of this block without commit, and the test expects the
            // withdrawal done inside it to vanish with it.
            Transaction tx;
            QCOMPARE(ControleCaixa(u'-', "40,00", "N"), ResultadoCaixa::Sucesso);
        }
        QCOMPARE(saldo().format(), QString("100,00"));
    }

    // Two workstations withdrawing at once: 70 + 70 against 100. Only one may pass.
    void concurrentWithdrawalsNeverOverdraw()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("100,00");
        // B needs the database file's path so its own connection reaches the same data as A.
        const QString path = t.path();

        // Workstation A withdraws inside a transaction it hasn't committed yet.
        Transaction a;
        // A's 70,00 withdrawal stays uncommitted while B starts, so B must block on it instead of
        // reading the old 100,00.
        QCOMPARE(ControleCaixa(u'-', "70,00", "N"), ResultadoCaixa::Sucesso);

        // Workstation B, on its own connection and thread, tries the same; it must wait for A.
        ResultadoCaixa resultadoB = ResultadoCaixa::Sucesso;
        QString erroB;
        // Captures by reference; resultadoB and erroB are written only on B's thread and read only
        // after wait() has joined it.
        QThread* b = QThread::create([&] {
            Database outra("estacao-b");
            QString e;
            // Any failure to open or SQL error inside B is kept as text so the main thread can
            // report it through QVERIFY2.
            if (!outra.open(ConnectionSettings::load(QString(), path), &e)) {
                erroB = e;
                return;
            }
            try {
                resultadoB = ControleCaixa(u'-', "70,00", "N", outra);
            } catch (const SqlError& err) {
                erroB = err.message();
            }
        });
        b->start();
        // Half a second gives B time to reach the register; still running afterwards means it is
        // waiting on A.
        QTest::qWait(500);
        QVERIFY(b->isRunning()); // held by A's lock
        a.commit();
        // Once A commits, B has at most 30 seconds to finish; the thread object is deleted only
        // after it has stopped.
        QVERIFY(b->wait(30000));
        delete b;
        QVERIFY2(erroB.isEmpty(), qPrintable(erroB));
        // After A commits 100,00 - 70,00 leaves 30,00, so B's second 70,00 must be refused as
        // insufficient, never both passing.
        QCOMPARE(resultadoB, ResultadoCaixa::SaldoInsuficiente);
        QCOMPARE(saldo().format(), QString("30,00"));
    }

    // Return codes 1 and -27 show nothing, while 0 and -6 each show one dialog whose text, caption
    // and kind are checked in order.
    void fiscalReturnCodes()
    {
        ScriptedDialogs d;
        Analisa_iRetorno(1);
        Analisa_iRetorno(-27);
        QVERIFY(d.shown().isEmpty());
        Analisa_iRetorno(0);
        Analisa_iRetorno(-6);
        QCOMPARE(d.shown().size(), 2);
        QCOMPARE(d.shown()[0].text, QString("Erro de Comunicação !"));
        QCOMPARE(d.shown()[0].caption, QString("Erro"));
        QCOMPARE(d.shown()[0].kind, MessageKind::Error);
        QCOMPARE(d.shown()[1].text, QString("Impressora Desligada ou Desconectada"));
        QCOMPARE(d.shown()[1].caption, QString("Atenção"));
        QCOMPARE(d.shown()[1].kind, MessageKind::Info);
    }
};

QTEST_GUILESS_MAIN(TstControleCaixa)
#include "tst_controlecaixa.moc"
