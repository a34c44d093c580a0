// The daily time-clock slots: each punching employee's entry and exit slots of today,
// created once per day per database (also when two workstations check at the same moment),
// and open slots of earlier days closed as absences; the main window's timer runs the check.

#include "Clock.h"
#include "Dialogs.h"
#include "PontoDiario.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "TrabalhoDeFundo.h"
#include "UnitQEV.h"

#include <QElapsedTimer>
#include <QThread>
#include <QtTest>

#include <atomic>

namespace {

const QDate kTerca(2026, 3, 10);   // a Tuesday
const QDate kSabado(2026, 3, 14);
const QDate kDomingo(2026, 3, 15);

struct Turnos {
    QString t1e, t1s, t2e, t2s, t3e, t3s;
};

void funcionario(const QString& id, const QString& nome, const Turnos& t, const QString& solicita = "S",
                 const QString& sab = "N", const QString& dom = "N", const QString& demitido = "N")
{
    Sql("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, "
        "TURNO_3_ENT, TURNO_3_SAI, SOLICITA_PONTO, SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM, DEMITIDO) "
        "VALUES (:I, :N, :A, :B, :C, :D, :E, :F, :S, :SAB, :DOM, :DEM)")
        .bind("I", id).bind("N", nome)
        .bind("A", QTime::fromString(t.t1e)).bind("B", QTime::fromString(t.t1s))
        .bind("C", QTime::fromString(t.t2e)).bind("D", QTime::fromString(t.t2s))
        .bind("E", QTime::fromString(t.t3e)).bind("F", QTime::fromString(t.t3s))
        .bind("S", solicita).bind("SAB", sab).bind("DOM", dom).bind("DEM", demitido)
        .exec();
}

// The usual fixture: one worker with shifts 1 and 3, one with a shift starting at midnight
// who also works Saturdays, one dismissed, one who doesn't punch.
void equipe()
{
    funcionario("111.111.111-11", "ANA", {"08:00:00", "12:00:00", "00:00:00", "00:00:00", "13:00:00", "18:00:00"});
    funcionario("222.222.222-22", "BRUNO", {"00:00:00", "06:00:00", "00:00:00", "00:00:00", "00:00:00", "00:00:00"}, "S", "S");
    funcionario("333.333.333-33", "CARLA", {"08:00:00", "17:00:00", "00:00:00", "00:00:00", "00:00:00", "00:00:00"}, "S", "S",
                "S", "S");
    funcionario("444.444.444-44", "DIEGO", {"08:00:00", "17:00:00", "00:00:00", "00:00:00", "00:00:00", "00:00:00"}, "N", "S",
                "S");
}

// Slots of a day as "employee TIPO hh:mm:ss", in key order.
QStringList vagas(const QDate& dia)
{
    Sql q("SELECT ID_FUNCIONARIO, TIPO, HORA_DEFINIDA FROM PONTO WHERE DATA_DEFINIDA = :D ORDER BY ID_PONTO");
    q.bind("D", dia).exec();
    QStringList l;
    while (q.next())
        l << q.text("ID_FUNCIONARIO") + " " + q.text("TIPO") + " " + q.time("HORA_DEFINIDA").toString("hh:mm:ss");
    return l;
}

int contarPonto()
{
    Sql q("SELECT COUNT(*) AS N FROM PONTO");
    q.exec();
    q.next();
    return q.integer("N");
}

int vagaAberta(const QString& funcionario, const QDate& dia, const QTime& hora, const QString& tipo)
{
    Transaction tx;
    Sql q("INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO) VALUES (:F, :D, :H, :T) RETURNING ID_PONTO");
    q.bind("F", funcionario).bind("D", dia).bind("H", hora).bind("T", tipo).exec();
    q.next();
    const int id = q.integer("ID_PONTO");
    tx.commit();
    return id;
}

void parametro(const char* coluna, const QString& valor)
{
    // identifiers from the test's own list
    Sql(comNomes("UPDATE PARAMETROS SET %1 = :V", {QString::fromLatin1(coluna)})).bind("V", valor).exec();
    tParametros().carregar();
}

const QStringList kTercaEsperadas{
    "111.111.111-11 E 08:00:00", "111.111.111-11 S 12:00:00", "111.111.111-11 E 13:00:00", "111.111.111-11 S 18:00:00",
    "222.222.222-22 E 00:00:00", "222.222.222-22 S 06:00:00",
};

// A tick of the main window, and the end of the check it started on its own thread.
bool tique(TFrmQEV& f)
{
    f.Timer1Timer();
    return QTest::qWaitFor([&] { return !f.pontoEmAndamento(); }, 30000);
}

} // namespace

class TstPontoDiario : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Sessao::atual().limpar();
        Sessao::atual().usuario = "ADMIN";
        Clock::setFixed(QDateTime(kTerca, QTime(7, 30)));
    }
    void cleanup()
    {
        Clock::reset();
        TrabalhoDeFundo::antesDeTrabalhar() = nullptr;
    }

    void vagasDoDia_data()
    {
        QTest::addColumn<QStringList>("turnos");  // six times
        QTest::addColumn<QString>("sabDom");      // SOLICITA_PONTO_SAB, _DOM
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<QStringList>("esperadas");
        const QStringList tres{"08:00:00", "12:00:00", "13:00:00", "17:00:00", "19:00:00", "22:00:00"};
        QTest::newRow("três turnos") << tres << "NN" << kTerca
                                     << QStringList{"E 08:00:00", "S 12:00:00", "E 13:00:00", "S 17:00:00", "E 19:00:00", "S 22:00:00"};
        QTest::newRow("turno 2 vazio") << QStringList{"08:00:00", "12:00:00", "00:00:00", "00:00:00", "13:00:00", "18:00:00"} << "NN"
                                       << kTerca << QStringList{"E 08:00:00", "S 12:00:00", "E 13:00:00", "S 18:00:00"};
        QTest::newRow("entrada à meia-noite") << QStringList{"00:00:00", "12:00:00", "", "", "", ""} << "NN" << kTerca
                                              << QStringList{"E 00:00:00", "S 12:00:00"};
        QTest::newRow("sábado sem sábado") << tres << "NS" << kSabado << QStringList{};
        QTest::newRow("sábado com sábado") << QStringList{"08:00:00", "12:00:00", "", "", "", ""} << "SN" << kSabado
                                           << QStringList{"E 08:00:00", "S 12:00:00"};
        QTest::newRow("domingo sem domingo") << tres << "SN" << kDomingo << QStringList{};
        QTest::newRow("domingo com domingo") << QStringList{"08:00:00", "12:00:00", "", "", "", ""} << "NS" << kDomingo
                                             << QStringList{"E 08:00:00", "S 12:00:00"};
        QTest::newRow("nenhum turno") << QStringList{"", "", "00:00:00", "00:00:00", "", ""} << "SS" << kTerca << QStringList{};
    }
    void vagasDoDia()
    {
        QFETCH(QStringList, turnos);
        QFETCH(QString, sabDom);
        QFETCH(QDate, dia);
        QFETCH(QStringList, esperadas);
        PontoDiario::Escala e;
        for (int i = 0; i < 6; ++i)
            e.turnos[i / 2][i % 2] = QTime::fromString(turnos[i], "hh:mm:ss");
        e.sabado = sabDom[0] == 'S';
        e.domingo = sabDom[1] == 'S';
        QStringList l;
        for (const PontoDiario::Vaga& v : PontoDiario::vagasDoDia(e, dia))
            l << v.tipo + " " + v.hora.toString("hh:mm:ss");
        QCOMPARE(l, esperadas);
    }

    void criaVagasUmaVezPorDia()
    {
        TestDatabase t;
        equipe();
        const PontoDiario::Resultado r = PontoDiario::verificar(kTerca, "ADMIN");
        QCOMPARE(r.criadas, 6);
        QVERIFY(r.existemHoje);
        QVERIFY(!r.outraEstacao);
        QCOMPARE(vagas(kTerca), kTercaEsperadas);
        // Open slots: no punch date, nothing else filled.
        Sql q("SELECT COUNT(*) AS N FROM PONTO WHERE DATA IS NULL AND HORA IS NULL AND OBS IS NULL AND USUARIO IS NULL "
              "AND MARCACAO_AUTO IS NULL AND ABONADO IS NULL");
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 6);

        // Again the same day (even after a new employee came in): nothing more.
        funcionario("555.555.555-55", "EVA", {"08:00:00", "12:00:00", "", "", "", ""});
        const PontoDiario::Resultado r2 = PontoDiario::verificar(kTerca, "ADMIN");
        QCOMPARE(r2.criadas, 0);
        QVERIFY(r2.existemHoje);
        QCOMPARE(contarPonto(), 6);

        // Saturday: only those who punch on Saturdays.
        QCOMPARE(PontoDiario::verificar(kSabado, "ADMIN").criadas, 2);
        QCOMPARE(vagas(kSabado), (QStringList{"222.222.222-22 E 00:00:00", "222.222.222-22 S 06:00:00"}));
    }

    void vagasPerdidasViramFaltas()
    {
        TestDatabase t;
        equipe();
        const QDate ontem = kTerca.addDays(-1);
        const int perdida = vagaAberta("111.111.111-11", ontem, QTime(8, 0), "E");
        const int antiga = vagaAberta("111.111.111-11", ontem.addDays(-7), QTime(18, 0), "S");
        // A punched slot of yesterday and an open slot of today stay as they are.
        const int batida = vagaAberta("111.111.111-11", ontem, QTime(12, 0), "S");
        Sql("UPDATE PONTO SET DATA = :D, HORA = :H, USUARIO = 'MARIA', MARCACAO_AUTO = 'N', ABONADO = 'N' WHERE ID_PONTO = :I")
            .bind("D", ontem).bind("H", QTime(12, 3)).bind("I", batida).exec();
        const int deHoje = vagaAberta("111.111.111-11", kTerca, QTime(8, 0), "E");

        Sessao::atual().usuario = "JOSE";
        const PontoDiario::Resultado r = PontoDiario::verificar(kTerca, "JOSE");
        QCOMPARE(r.fechadas, 2);
        QCOMPARE(r.criadas, 0); // today already has a slot
        QVERIFY(r.existemHoje);

        Sql q("SELECT ID_PONTO, DATA, HORA, OBS, USUARIO, MARCACAO_AUTO, ABONADO FROM PONTO ORDER BY ID_PONTO");
        q.exec();
        QMap<int, QStringList> linhas;
        while (q.next())
            linhas[q.integer("ID_PONTO")] = {q.date("DATA").toString("dd/MM/yyyy"), q.time("HORA").toString("hh:mm:ss"),
                                             q.text("OBS"), q.text("USUARIO"), q.text("MARCACAO_AUTO"), q.text("ABONADO")};
        QCOMPARE(linhas[perdida], (QStringList{"09/03/2026", "08:00:00", PontoDiario::ObsFalta, "JOSE", "S", "N"}));
        QCOMPARE(linhas[antiga], (QStringList{"02/03/2026", "18:00:00", PontoDiario::ObsFalta, "JOSE", "S", "N"}));
        QCOMPARE(linhas[batida], (QStringList{"09/03/2026", "12:03:00", "", "MARIA", "N", "N"}));
        QCOMPARE(linhas[deHoje], (QStringList{"", "", "", "", "", ""}));

        // Nothing left to close: a second run changes nothing.
        QCOMPARE(PontoDiario::verificar(kTerca, "JOSE").fechadas, 0);
    }

    // Two workstations check at the same moment: the one that started before the other
    // committed gives up instead of creating the day's slots a second time.
    void duasEstacoesNaoDuplicam()
    {
        TestDatabase t;
        equipe();
        std::unique_ptr<Database> outra = t.openAnother("estacao2");
        {
            Transaction emAndamento(*outra); // its check began before the first one committed
            QVERIFY(!PontoDiario::existemVagas(kTerca, *outra));
            QCOMPARE(PontoDiario::verificar(kTerca, "ADMIN").criadas, 6);
            const PontoDiario::Resultado r = PontoDiario::verificar(kTerca, "ADMIN", *outra);
            QVERIFY(r.outraEstacao);
            QCOMPARE(r.criadas, 0);
        }
        QCOMPARE(vagas(kTerca), kTercaEsperadas);
        // Its next try sees today's slots.
        const PontoDiario::Resultado depois = PontoDiario::verificar(kTerca, "ADMIN", *outra);
        QVERIFY(!depois.outraEstacao);
        QVERIFY(depois.existemHoje);
        QCOMPARE(contarPonto(), 6);
    }

    // ---------------------------------------------------------------- the main window's timer

    void relogioCriaEFechaVagas()
    {
        TestDatabase t;
        equipe();
        parametro("PONTO_DEFINIDO", "S");
        ScriptedDialogs dlg;
        TFrmQEV f;
        Sessao& s = Sessao::atual();
        s.Data_Abertura = kTerca;
        f.ControleMouse(); // finds no slot for today
        QVERIFY(s.Ponto_Vazio);

        QVERIFY(tique(f));
        QCOMPARE(vagas(kTerca), kTercaEsperadas);
        QVERIFY(!s.Ponto_Vazio);
        QVERIFY(tique(f));
        QCOMPARE(contarPonto(), 6);

        // The first tick after midnight: yesterday's open slots become absences and the
        // new day's slots are created.
        Clock::setFixed(QDateTime(kTerca.addDays(1), QTime(0, 0, 1)));
        QVERIFY(tique(f));
        QCOMPARE(s.Data_Abertura, kTerca.addDays(1));
        QCOMPARE(vagas(kTerca.addDays(1)).size(), 6);
        Sql q("SELECT COUNT(*) AS N FROM PONTO WHERE DATA_DEFINIDA = :D AND DATA = :D AND OBS = :O AND MARCACAO_AUTO = 'S'");
        q.bind("D", kTerca).bind("O", PontoDiario::ObsFalta).exec();
        q.next();
        QCOMPARE(q.integer("N"), 6);
        QVERIFY(dlg.messages().isEmpty());
    }

    // The tick's check runs on a thread of its own: held there, the window's thread goes on
    // (its timers fire, further ticks return at once and start no second check) and the
    // session's flags wait for the answer; the answer sets them. A check the database refuses
    // is shown as an error and leaves the flags as they were.
    void relogioVerificaForaDaJanela()
    {
        TestDatabase t;
        equipe();
        parametro("PONTO_DEFINIDO", "S");
        ScriptedDialogs dlg;
        TFrmQEV f;
        Sessao& s = Sessao::atual();
        s.Data_Abertura = kTerca;
        s.Ponto_Vazio = true;
        std::atomic<bool> solta{false};
        std::atomic<int> comecos{0};
        QThread* onde = nullptr;
        TrabalhoDeFundo::antesDeTrabalhar() = [&](const QString& nome) {
            if (nome != QLatin1String("ponto"))
                return;
            onde = QThread::currentThread();
            ++comecos;
            QElapsedTimer espera;
            espera.start();
            while (!solta && espera.elapsed() < 60000)
                QThread::msleep(5);
        };
        int tiques = 0;
        QTimer relogio;
        connect(&relogio, &QTimer::timeout, this, [&] { ++tiques; });
        relogio.start(10);
        f.Timer1Timer();
        QVERIFY(f.pontoEmAndamento());
        QTRY_COMPARE(comecos.load(), 1);
        QTRY_VERIFY(tiques > 5);
        for (int i = 0; i < 3; ++i) {
            f.Timer1Timer();
            QTest::qWait(20);
        }
        QCOMPARE(comecos.load(), 1);
        QVERIFY(s.Ponto_Vazio);
        QCOMPARE(contarPonto(), 0);
        solta = true;
        QTRY_VERIFY(!f.pontoEmAndamento());
        relogio.stop();
        QVERIFY(onde && onde != QThread::currentThread());
        QVERIFY(!s.Ponto_Vazio);
        QCOMPARE(s.Data_Abertura, kTerca);
        QCOMPARE(vagas(kTerca), kTercaEsperadas);
        QVERIFY(dlg.messages().isEmpty());

        // Refused by the database: the error is shown, the day is checked again later.
        s.Data_Abertura = kTerca.addDays(-1);
        TrabalhoDeFundo::antesDeTrabalhar() = [](const QString& nome) {
            if (nome == QLatin1String("ponto"))
                throw SqlError(QStringLiteral("Conexão perdida com o servidor."));
        };
        QVERIFY(tique(f));
        QTRY_COMPARE(dlg.messages(), QStringList{QStringLiteral("Conexão perdida com o servidor.")});
        QCOMPARE(s.Data_Abertura, kTerca.addDays(-1));
        TrabalhoDeFundo::antesDeTrabalhar() = nullptr;
        QVERIFY(tique(f));
        QCOMPARE(s.Data_Abertura, kTerca);
        QCOMPARE(dlg.messages().size(), 1);
    }

    void semPontoDefinidoNadaMuda()
    {
        TestDatabase t;
        equipe();
        vagaAberta("111.111.111-11", kTerca.addDays(-1), QTime(8, 0), "E");
        parametro("PONTO_DEFINIDO", "N");
        TFrmQEV f;
        Sessao& s = Sessao::atual();
        s.Data_Abertura = kTerca.addDays(-1);
        s.Ponto_Vazio = true; // even a flag left from before the parameter changed
        QVERIFY(tique(f));
        QCOMPARE(contarPonto(), 1);
        Sql q("SELECT COUNT(*) AS N FROM PONTO WHERE DATA IS NULL");
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 1);
    }

    // A tick that fires while a screen is in the middle of its own transaction (a question
    // box open) leaves the database alone: its writes would join that transaction.
    void tiqueDentroDeTransacaoNaoEscreve()
    {
        TestDatabase t;
        equipe();
        parametro("PONTO_DEFINIDO", "S");
        TFrmQEV f;
        Sessao::atual().Ponto_Vazio = true;
        {
            Transaction tx;
            QVERIFY(tique(f));
        }
        QCOMPARE(contarPonto(), 0);
        QVERIFY(tique(f));
        QCOMPARE(contarPonto(), 6);
    }
};

QTEST_MAIN(TstPontoDiario)
#include "tst_pontodiario.moc"
