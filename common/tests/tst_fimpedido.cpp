// A program asked to end (SIGTERM: the system shutting down, a task manager; SIGINT: Ctrl+C)
// ends, whenever the request comes: before it connects, while it connects, and while it writes,
// and what it was writing is either all in the database or not at all. The program is this
// test program started again with "--conectado <database>": it connects and then writes, one
// transaction after another, two rows of the same number.

#include "DatabaseCreator.h"
#include "FimPedido.h"
#include "FirebirdEnv.h"
#include "Sql.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <csignal>
#include <cstdio>

namespace {

// The database each run starts from, with the table the program writes to.
QTemporaryDir g_pasta;
QString g_base;

// Starts the program on a copy of the base, sends `sinal` after `atraso` ms (or, with -1, once
// it says it is writing, `ateEscrever` then telling when that was) and waits for it to end.
// Empty when it ended and left every pair whole; otherwise what went wrong.
QString rodada(const QTemporaryDir& pasta, int n, int sinal, int atraso, qint64* ateEscrever = nullptr)
{
    const QString banco = pasta.filePath(QStringLiteral("r%1.fdb").arg(n));
    if (!QFile::copy(g_base, banco))
        return QStringLiteral("could not copy the database");
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
    QProcess p;
    QElapsedTimer relogio;
    relogio.start();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--conectado"), banco});
    if (!p.waitForStarted())
        return QStringLiteral("did not start");
    if (atraso < 0) {
        QByteArray saida;
        while (!saida.contains("pronto") && p.waitForReadyRead(120000))
            saida += p.readAllStandardOutput();
        if (!saida.contains("pronto"))
            return QStringLiteral("never connected: ") + QString::fromLocal8Bit(p.readAllStandardError());
        if (ateEscrever)
            *ateEscrever = relogio.elapsed();
    } else {
        QThread::msleep(ulong(atraso));
    }
    ::kill(pid_t(p.processId()), sinal);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return QStringLiteral("still running 30 s after the signal sent %1 ms after its start").arg(atraso);
    }
    Database db(QStringLiteral("conferencia"));
    QString erro;
    if (!db.open(ConnectionSettings::load(QString(), banco), &erro))
        return QStringLiteral("database left unreadable: ") + erro;
    Sql q(QStringLiteral("SELECT COUNT(*) FROM (SELECT N FROM FIM_PEDIDO GROUP BY N HAVING COUNT(*) <> 2)"), db);
    q.exec();
    if (!q.next() || q.integer(0) != 0)
        return QStringLiteral("a transaction was left half-written (signal at %1 ms)").arg(atraso);
    db.close();
    QFile::remove(banco);
    return {};
}

} // namespace

class TstFimPedido : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // An empty database with the one table the program writes: the system's tables play
        // no part here.
        QVERIFY(g_pasta.isValid());
        QString erro;
        QVERIFY2(FirebirdEnv::prepare(g_pasta.path(), &erro), qPrintable(erro));
        g_base = g_pasta.filePath(QStringLiteral("base.fdb"));
        const ConnectionSettings s = ConnectionSettings::load(QString(), g_base);
        QVERIFY2(DatabaseCreator::createEmpty(s, &erro), qPrintable(erro));
        Database db(QStringLiteral("base"));
        QVERIFY2(db.open(s, &erro), qPrintable(erro));
        Sql(QStringLiteral("CREATE TABLE FIM_PEDIDO (N INTEGER NOT NULL, K INTEGER NOT NULL)"), db).exec();
    }

    void terminaAoPedido_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    // Once while it writes, then at instants spread over its start, from the first instant
    // to a while after it connected.
    void terminaAoPedido()
    {
        QFETCH(int, sinal);
        QTemporaryDir pasta;
        qint64 ateEscrever = 0;
        QString falha = rodada(pasta, 0, sinal, -1, &ateEscrever);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));
        const int inicio = int(qMax<qint64>(ateEscrever, 200));
        // One instant in each sixth of the time, a different one on every run.
        const int partes = 6, ate = inicio * 3 / 2;
        for (int n = 1; n <= partes; ++n) {
            const int atraso = (n - 1) * ate / partes + int(QRandomGenerator::global()->bounded(ate / partes));
            falha = rodada(pasta, n, sinal, atraso);
            QVERIFY2(falha.isEmpty(), qPrintable(falha));
        }
    }
};

int main(int argc, char** argv)
{
    const bool programa = argc > 2 && qstrcmp(argv[1], "--conectado") == 0;
    if (programa)
        FimPedido::instalar();
    QCoreApplication app(argc, argv);
    if (programa) {
        Database db;
        QString erro;
        if (!db.open(ConnectionSettings::load(QString(), QString::fromLocal8Bit(argv[2])), &erro)) {
            std::fprintf(stderr, "%s\n", qPrintable(erro));
            return 2;
        }
        Database::setSession(&db);
        int n = 0;
        QTimer escreve;
        QObject::connect(&escreve, &QTimer::timeout, [&] {
            // Once the library is shut down every statement fails, until the program ends.
            try {
                Transaction t(db);
                ++n;
                for (int k : {1, 2})
                    Sql(QStringLiteral("INSERT INTO FIM_PEDIDO (N, K) VALUES (:N, :K)"), db)
                        .bind(QStringLiteral("N"), n)
                        .bind(QStringLiteral("K"), k)
                        .exec();
                t.commit();
            } catch (const SqlError&) {
            }
        });
        escreve.start(0);
        std::printf("pronto\n");
        std::fflush(stdout);
        return app.exec();
    }
    TstFimPedido t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_fimpedido.moc"
