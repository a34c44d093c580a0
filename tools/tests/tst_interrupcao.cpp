// Backups and setups killed at random moments: no file ever carries a backup's name unless
// it is a whole backup, a database is never left incomplete under its real name, and the
// next run removes what the killed one left and builds or keeps the database as it should.

#include "Backup.h"
#include "Processos.h"
#include "DatabaseCreator.h"
#include "Dependencia.h"
#include "TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace {

const char* const kBackupFilho = "ORV_TESTE_BACKUP_FILHO";
const char* const kEscritorFilho = "ORV_TESTE_ESCRITOR_FILHO";
const QString kSenha = QStringLiteral("SENHA-DO-SETUP");

// The child: one backup of the database into the folder. It says on its output when the
// service has started writing, so that the parent can kill it while it writes.
int fazBackup(const QString& database, const QString& folder)
{
    DatabaseBackup b(database, QString());
    bool avisou = false;
    b.setLineSink([&](const QString&) {
        if (!avisou) {
            std::fputs("gravando\n", stdout);
            std::fflush(stdout);
            avisou = true;
        }
    });
    const auto r = b.backup(folder, QStringLiteral("LOJA"));
    if (!r.ok)
        std::fputs(qPrintable(r.error + u'\n'), stderr);
    return r.ok ? 0 : 1;
}

// The child that another workstation's program stands for: it writes to the database,
// says so, and then stays connected until it is stopped or killed.
int escreveEFica(const QString& database)
{
    Database db(QStringLiteral("Escritor"));
    QString err;
    if (!db.open(ConnectionSettings::load(QString(), database), &err))
        return 1;
    Sql(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO) VALUES (:U, :O)"), db)
        .bind(QStringLiteral("U"), QStringLiteral("TESTE"))
        .bind(QStringLiteral("O"), QStringLiteral("escritor"))
        .exec();
    std::fputs("escreveu\n", stdout);
    std::fflush(stdout);
    for (;;)
        QThread::sleep(1);
}

// Starts the backup child, waits until it writes, and kills it `ms` later (or lets it
// end first). Returns how long it went on writing, or -1 when it never started to within
// a minute; *terminou tells whether it ended by itself, and *erro what it said.
int mataBackup(const QProcessEnvironment& env, int ms, bool* terminou = nullptr, QString* erro = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QCoreApplication::applicationFilePath(), {});
    QByteArray saida;
    while (!saida.contains("gravando") && p.waitForReadyRead(60000))
        saida += p.readAllStandardOutput();
    const bool gravou = saida.contains("gravando");
    QElapsedTimer clock;
    clock.start();
    const bool sozinho = gravou && p.waitForFinished(ms);
    if (!sozinho)
        matarEEsperar(p);
    if (terminou)
        *terminou = sozinho;
    if (erro)
        *erro = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    return gravou ? int(clock.elapsed()) : -1;
}

QString setupPath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    const QString p = here.filePath(QStringLiteral("../bin/orvalith4-setup"));
    return QFile::exists(p) ? p : QString();
}

QProcessEnvironment ambiente()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment(); // FIREBIRD: the tests' engine settings
    env.insert(QStringLiteral("ORVALITH_ADMIN_PASSWORD"), kSenha);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Starts a program and kills it after `ms` (or lets it end when it ends first).
void rodaEMata(const QString& program, const QStringList& args, const QProcessEnvironment& env, int ms)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    QVERIFY(p.waitForStarted());
    if (!p.waitForFinished(ms))
        matarEEsperar(p);
}

int roda(const QString& program, const QStringList& args, const QProcessEnvironment& env, QString* saida = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForFinished(300000)) {
        matarEEsperar(p);
        return -1;
    }
    if (saida)
        *saida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

ConnectionSettings conexao(const QString& path)
{
    return ConnectionSettings::load(QString(), path);
}

QString estado(const QString& path)
{
    switch (DatabaseCreator::inspect(conexao(path))) {
    case DatabaseCreator::State::Missing: return QStringLiteral("ausente");
    case DatabaseCreator::State::Complete: return QStringLiteral("completo");
    case DatabaseCreator::State::Incomplete: return QStringLiteral("incompleto");
    case DatabaseCreator::State::Unreachable: return QStringLiteral("inacessível");
    }
    return {};
}

} // namespace

class TstInterrupcao : public QObject {
    Q_OBJECT
private slots:
    void backupMortoNaoDeixaArquivoTruncado()
    {
        TestDatabase t;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Backups"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kBackupFilho), t.path() + u'|' + folder);

        // A database big enough for its backup to take a while.
        {
            // The test's own text, with a variable of the block (which the wrapper would take
            // for a parameter).
            QSqlQuery q(t.db().handle());
            QVERIFY2(q.exec(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 60000) DO BEGIN "
                                           "INSERT INTO LOG (USUARIO, OPERACAO) VALUES ('TESTE', LPAD(:I, 200, 'X')); "
                                           "I = I + 1; END END")),
                     qPrintable(q.lastError().text()));
        }

        // A process killed inside the embedded engine's shared lock table leaves it locked
        // for every program still attached to the database; the next one to attach alone
        // builds the table anew. So this program holds no connection while children are
        // killed: each child, and the backup at the end, attaches alone as at a store after
        // a crash.
        t.db().close();

        // A whole backup, by a child as the killed ones, gives its size and how long it writes.
        bool terminou = false;
        QString erro;
        const int duracao = mataBackup(env, 120000, &terminou, &erro);
        QVERIFY2(terminou, qPrintable(QStringLiteral("the whole backup did not end within two minutes: ") + erro));
        const QStringList primeiros = QDir(folder).entryList({QStringLiteral("*.gbk")}, QDir::Files);
        QVERIFY2(primeiros.size() == 1, qPrintable(erro));
        const qint64 inteiro = QFileInfo(QDir(folder).filePath(primeiros.first())).size();
        QVERIFY(inteiro > 0);

        QRandomGenerator rng(20240305);
        for (int i = 0; i < 6; ++i) {
            QVERIFY2(mataBackup(env, int(rng.bounded(duracao + 1)), nullptr, &erro) >= 0,
                     qPrintable(QStringLiteral("a backup did not start within a minute: ") + erro));
            for (const QFileInfo& fi : QDir(folder).entryInfoList({QStringLiteral("*.gbk")}, QDir::Files))
                QVERIFY2(fi.size() == inteiro, qPrintable(QStringLiteral("%1: %2 de %3 bytes").arg(fi.fileName()).arg(fi.size()).arg(inteiro)));
        }
        // The next backup removes what the killed ones left. Should the engine stop
        // answering, the backup ends with its message rather than waiting for ever.
        QThread::msleep(1000); // a name of its own second
        DatabaseBackup b(t.path(), QString());
        b.setServiceTimeoutMs(60000);
        const auto r = b.backup(folder, QStringLiteral("LOJA"));
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(QFileInfo(r.file).size(), inteiro);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.parcial")}, QDir::Files | QDir::Hidden), QStringList());
    }

    // Another program stops (here by a signal) while it holds a page of the database that
    // the backup must read, so the engine's service waits on it without a word: the backup
    // gives up after its time limit with its own message, and no file carries a backup's
    // name. Once that program is gone the next backup goes through.
    void backupComServicoParadoTerminaComMensagem()
    {
        TestDatabase t;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("Backups"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kEscritorFilho), t.path());
        QProcess escritor;
        escritor.setProcessEnvironment(env);
        escritor.start(QCoreApplication::applicationFilePath(), {});
        QByteArray saida;
        while (!saida.contains("escreveu") && escritor.waitForReadyRead(60000))
            saida += escritor.readAllStandardOutput();
        QVERIFY2(saida.contains("escreveu"), saida.constData());
        const auto pid = pid_t(escritor.processId());
        QCOMPARE(::kill(pid, SIGSTOP), 0);

        DatabaseBackup b(t.path(), QString());
        b.setServiceTimeoutMs(3000);
        QElapsedTimer clock;
        clock.start();
        const auto r = b.backup(folder, QStringLiteral("LOJA"));
        const qint64 levou = clock.elapsed();
        // Killed while still stopped, it dies holding none of the engine's shared structures
        // (resumed first, the kill could catch it inside them, answering the backup).
        matarEEsperar(escritor);

        QVERIFY(!r.ok);
        QVERIFY2(r.error.startsWith(QStringLiteral("O serviço do banco de dados parou de responder por 3 segundos e o "
                                                   "backup foi interrompido.")),
                 qPrintable(r.error));
        QVERIFY2(levou < 60000, qPrintable(QString::number(levou)));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.gbk")}, QDir::Files), QStringList());

        QThread::msleep(1000); // a name of its own second
        const auto depois = DatabaseBackup(t.path(), QString()).backup(folder, QStringLiteral("LOJA"));
        QVERIFY2(depois.ok, qPrintable(depois.error));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("*.gbk")}, QDir::Files),
                 QStringList{QFileInfo(depois.file).fileName()});
    }

    // A restore cut short left its work file beside the database: the next restore (and
    // the next backup) removes it.
    void sobrasDeRestauracaoRemovidas()
    {
        TestDatabase t;
        QTemporaryDir dir;
        const QFileInfo live(t.path());
        const auto sobras = [&] { return live.dir().entryList({live.fileName() + QStringLiteral(".restaurando*")}, QDir::Files); };
        for (const char* nome : {".restaurando", ".restaurando2"}) {
            QFile f(t.path() + QLatin1String(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("meio banco");
        }
        DatabaseBackup b(t.path(), QString());
        const auto salvo = b.backup(dir.path(), QStringLiteral("LOJA"));
        QVERIFY2(salvo.ok, qPrintable(salvo.error));
        QCOMPARE(sobras(), QStringList());

        QFile f(t.path() + QStringLiteral(".restaurando"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const auto r = b.restore(salvo.file, b.sessionHooks());
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(sobras(), QStringList());
    }

    void setupMortoNuncaDeixaBancoIncompleto()
    {
        const QString setup = setupPath();
        if (setup.isEmpty())
            ORV_SKIP_MISSING("orvalith4-setup is not built beside the tests");
        TestDatabase::templatePath(); // the engine settings the children share
        const QProcessEnvironment env = ambiente();
        QTemporaryDir dir;

        QElapsedTimer clock;
        clock.start();
        QCOMPARE(roda(setup, {QStringLiteral("--database"), dir.filePath(QStringLiteral("medida.GDB"))}, env), 0);
        const int duracao = int(clock.elapsed());

        const QString db = dir.filePath(QStringLiteral("QEV.GDB"));
        QRandomGenerator rng(20240306);
        for (int i = 0; i < 3; ++i) {
            rodaEMata(setup, {QStringLiteral("--database"), db}, env, int(rng.bounded(duracao + 1)));
            const QString e = estado(db);
            QVERIFY2(e == QStringLiteral("ausente") || e == QStringLiteral("completo"), qPrintable(e));
            if (e == QStringLiteral("completo"))
                QVERIFY(QFile::remove(db)); // finished before the kill: try again
        }
        QString saida;
        QCOMPARE(roda(setup, {QStringLiteral("--database"), db}, env, &saida), 0);
        QVERIFY2(saida.contains(QStringLiteral("Banco de dados criado")), qPrintable(saida));
        QCOMPARE(estado(db), QStringLiteral("completo"));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("QEV.GDB.*")}, QDir::Files), QStringList());
    }

    // A database that an older setup left incomplete is built again (the old file kept
    // aside); a complete one is kept as it is.
    void setupRefazIncompletoEMantemCompleto_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<bool>("refeito");
        QTest::newRow("sem usuário") << "sem usuario" << true;
        QTest::newRow("arquivo de zero bytes") << "zero" << true;
        QTest::newRow("completo") << "completo" << false;
    }
    void setupRefazIncompletoEMantemCompleto()
    {
        QFETCH(QString, banco);
        QFETCH(bool, refeito);
        const QString setup = setupPath();
        if (setup.isEmpty())
            ORV_SKIP_MISSING("orvalith4-setup is not built beside the tests");
        TestDatabase::templatePath();
        QTemporaryDir dir;
        const QString db = dir.filePath(QStringLiteral("BANCO DE DADOS/QEV.GDB"));
        QVERIFY(QDir().mkpath(QFileInfo(db).absolutePath()));
        QString err;
        if (banco == QStringLiteral("zero")) {
            QFile f(db);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (banco == QStringLiteral("completo")) {
            QVERIFY(QFile::copy(TestDatabase::templatePath(), db));
            QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner);
            Database c(QStringLiteral("marca"));
            QVERIFY2(c.open(conexao(db), &err), qPrintable(err));
            Sql(QStringLiteral("UPDATE PARAMETROS SET NOME_FANTASIA = 'LOJA QUE FICA'"), c).exec();
        } else {
            // What a setup killed after the scripts and before the first user left.
            QVERIFY2(DatabaseCreator::createEmpty(conexao(db), &err), qPrintable(err));
            Database c(QStringLiteral("scripts"));
            QVERIFY2(c.open(conexao(db), &err), qPrintable(err));
            QVERIFY2(DatabaseCreator::applyScripts(c, DatabaseCreator::schemaDir(), &err), qPrintable(err));
        }
        QCOMPARE(estado(db), refeito ? QStringLiteral("incompleto") : QStringLiteral("completo"));

        QString saida;
        QCOMPARE(roda(setup, {QStringLiteral("--folder"), dir.path()}, ambiente(), &saida), 0);
        QVERIFY2(saida.contains(QStringLiteral("Pasta do programa pronta")), qPrintable(saida));
        QCOMPARE(estado(db), QStringLiteral("completo"));
        QCOMPARE(QFileInfo::exists(db + QStringLiteral(".incompleto")), refeito);
        Database c(QStringLiteral("leitura"));
        QVERIFY2(c.open(conexao(db), &err), qPrintable(err));
        Sql q(QStringLiteral("SELECT NOME_FANTASIA FROM PARAMETROS"), c);
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text(QStringLiteral("NOME_FANTASIA")) == QStringLiteral("LOJA QUE FICA"), !refeito);
        Sql u(QStringLiteral("SELECT LOGIN FROM USUARIO"), c);
        u.exec();
        QVERIFY(u.next());
        QCOMPARE(u.text(QStringLiteral("LOGIN")), QStringLiteral("ADMIN"));
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kEscritorFilho))
        return escreveEFica(qEnvironmentVariable(kEscritorFilho));
    if (qEnvironmentVariableIsSet(kBackupFilho)) {
        const QStringList a = qEnvironmentVariable(kBackupFilho).split(u'|');
        return fazBackup(a.value(0), a.value(1));
    }
    TesteProtegido<TstInterrupcao> t;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&t, argc, argv);
}

#include "tst_interrupcao.moc"
