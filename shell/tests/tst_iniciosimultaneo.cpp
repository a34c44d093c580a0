// Several programs of one machine starting at the same moment: each prepares the engine's
// settings in the program's folder and opens the same database, and every one opens it.

#include "Dialogs.h"
#include "StartUp.h"
#include "TestDatabase.h"
#include "UnitDM.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

namespace {

// Presence of this variable makes main run the program as one starting child instead of as the
// test; its value is the temporary folder the child starts in.
const char* const kFilho = "ORV_TESTE_INICIO_FILHO";
// Milliseconds since the epoch at which every child leaves its wait, so that all of them reach
// start-up together.
const char* const kMomento = "ORV_TESTE_INICIO_MOMENTO";

// The exact text that firebird/firebird.conf must hold once every child has finished, whatever the
// folder held before.
const QByteArray kConfiguracao = "# Written by Orvalith 4: lets several programs share the embedded database file.\n"
                                 "ServerMode = SuperClassic\n";

// One program starting: waits for the agreed moment, runs start-up's database step and
// reads the database while the others do the same.
int inicia(const QString& pasta)
{
    // If the variable is missing, toLongLong gives 0 and the wait below ends at once.
    const qint64 momento = qEnvironmentVariable(kMomento).toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < momento)
        QThread::usleep(200);
    ScriptedDialogs dlg;
    Dialogs::install(&dlg);
    int rc = 0;
    {
        StartUp s(pasta);
        s.carregaParamIni();
        TDM dm;
        // Each failure gets its own exit code (1 start-up refused, 2 wrong row count, 3 SQL
        // error); the parent only checks for 0 and shows stderr.
        if (!s.iniciaBancoDeDados(dm)) {
            // The collected dialog texts go to stderr so the parent's failure message shows why
            // start-up refused.
            std::fprintf(stderr, "%s\n", qPrintable(dlg.texts().join(u'\n')));
            rc = 1;
        } else {
            try {
                Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM PARAMETROS"));
                q.exec();
                rc = q.next() && q.integer(QStringLiteral("N")) == 1 ? 0 : 2;
                QThread::msleep(300); // still connected while the others open it
            } catch (const SqlError& e) {
                std::fprintf(stderr, "%s\n", qPrintable(e.message()));
                rc = 3;
            }
        }
        Database::setSession(nullptr);
    }
    // Uninstalled before dlg leaves scope, after the inner block has destroyed s and dm.
    Dialogs::install(nullptr);
    return rc;
}

quint64 inode(const QString& path)
{
    struct stat st {};
    // Gives 0 when stat fails, such as when the file does not exist yet; the result is only
    // compared in the "em dia" case, where the file exists.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

QByteArray le(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty array, so in the "nenhuma" case conteudoAntes
    // is empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TstInicioSimultaneo : public QObject {
    Q_OBJECT
private slots:
    void todosAbremOBanco_data()
    {
        QTest::addColumn<QString>("configuracao"); // what firebird/ holds before the start
        QTest::addColumn<int>("programas");
        // "nenhuma" creates no firebird folder, "antiga" and "outra" write settings that differ
        // from kConfiguracao, and "em dia" writes kConfiguracao itself.
        QTest::newRow("pasta nova, 2") << "nenhuma" << 2;
        QTest::newRow("pasta nova, 6") << "nenhuma" << 6;
        QTest::newRow("configuração antiga, 4") << "antiga" << 4;
        QTest::newRow("configuração de outro modo, 6") << "outra" << 6;
        QTest::newRow("configuração em dia, 6") << "em dia" << 6;
        QTest::newRow("configuração em dia, 3") << "em dia" << 3;
    }
    void todosAbremOBanco()
    {
        QFETCH(QString, configuracao);
        QFETCH(int, programas);
        QTemporaryDir d;
        const QString banco = d.filePath("BANCO DE DADOS/QEV.GDB");
        QVERIFY(QDir().mkpath(QFileInfo(banco).absolutePath()));
        QVERIFY(QFile::copy(TestDatabase::templatePath(), banco));
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        {
            QFile ini(d.filePath("Param.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            // Param.ini gets CRLF-separated lines with the database path first.
            ini.write((banco + "\r\nNORMA\r\nESTACAO\r\n").toUtf8());
        }
        const QString conf = d.filePath("firebird/firebird.conf");
        if (configuracao != "nenhuma") {
            QVERIFY(QDir().mkpath(d.filePath("firebird")));
            QFile f(conf);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(configuracao == "antiga" ? QByteArray("ServerMode = SuperClassic\n")
                    : configuracao == "outra" ? QByteArray("ServerMode = Super\n")
                                              : kConfiguracao);
        }
        const QByteArray conteudoAntes = le(conf);
        // The file's time is moved a day back so that any rewrite shows up as a changed
        // modification time in the "em dia" check.
        const QDateTime velho = QDateTime::currentDateTime().addDays(-1);
        if (configuracao != "nenhuma") {
            QFile f(conf);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(velho, QFileDevice::FileModificationTime));
        }
        // The inode is kept to tell whether the file was replaced, for instance by a rename,
        // rather than left alone.
        const quint64 antes = inode(conf);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("FIREBIRD"); // each program prepares the folder's engine settings itself
        env.insert(kFilho, d.path());
        // The 1500 ms lead gives the loop below time to launch every child before any of them
        // leaves its wait.
        env.insert(kMomento, QString::number(QDateTime::currentMSecsSinceEpoch() + 1500));
        std::vector<std::unique_ptr<QProcess>> ps;
        for (int i = 0; i < programas; ++i) {
            auto p = std::make_unique<QProcess>();
            p->setProcessEnvironment(env);
            // The test binary runs itself; the inherited kFilho sends each copy into inicia.
            p->start(QCoreApplication::applicationFilePath(), {});
            ps.push_back(std::move(p));
        }
        // Meanwhile the settings are read as an engine reads them: never anything but the
        // old text or the new one.
        QSet<QByteArray> lidos;
        QElapsedTimer limite;
        limite.start();
        // The loop polls until every child has stopped or 120 s have passed, reading the file 200
        // times in each round.
        for (bool rodando = true; rodando && limite.elapsed() < 120000;) {
            for (int k = 0; k < 200; ++k) {
                QFile f(conf);
                if (f.open(QIODevice::ReadOnly))
                    lidos.insert(f.readAll());
            }
            rodando = false;
            for (auto& p : ps) {
                if (p->state() != QProcess::NotRunning)
                    p->waitForFinished(0);
                rodando = rodando || p->state() != QProcess::NotRunning;
            }
        }
        // Whatever is left after removing the new and old texts is a read that was neither, such
        // as a half-written file; the reads are joined with '|' for the failure message.
        lidos.remove(kConfiguracao);
        lidos.remove(conteudoAntes);
        QVERIFY2(lidos.isEmpty(), lidos.values().join("|").constData());
        for (auto& p : ps) {
            // This fails when the 120 s limit ran out with a child still running.
            QCOMPARE(p->state(), QProcess::NotRunning);
            QCOMPARE(p->exitStatus(), QProcess::NormalExit);
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
        }
        QCOMPARE(le(conf), kConfiguracao);
        // Settings already right are never written again (another program may be reading them).
        if (configuracao == "em dia") {
            QCOMPARE(inode(conf), antes);
            QCOMPARE(QFileInfo(conf).lastModified(), velho);
        }
        // No temporary file or link is left behind.
        QCOMPARE(QDir(d.filePath("firebird")).entryList({"*.tmp", "*.XXXXXX", "firebird.conf.*"}, QDir::AllEntries | QDir::System | QDir::Hidden), QStringList());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Child mode: skips the test runner and returns the start-up result as the exit code.
    if (qEnvironmentVariableIsSet(kFilho))
        return inicia(qEnvironmentVariable(kFilho));
    TesteProtegido<TstInicioSimultaneo> t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_iniciosimultaneo.moc"
