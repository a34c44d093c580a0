// A program asked to end (SIGTERM: the system shutting down, a task manager; SIGINT: Ctrl+C)
// ends, whenever the request comes: before it connects, while it connects, and while it writes,
// and what it was writing is either all in the database or not at all. The program is this
// test program started again with "--conectado <database>": it connects and then writes, one
// transaction after another, two rows of the same number.

#include "DatabaseCreator.h"
#include "Processos.h"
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
#include <QTimer>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>

namespace {

// The database each run starts from, with the table the program writes to.
QTemporaryDir g_pasta;
QString g_base;

// One start of the program, on its own copy of the base.
struct Programa {
    QString banco;
    QProcess p;
    QString quando;   // when the signal was sent, for the failure's text
    bool enviado = false;

    void sinal(int s)
    {
        if (p.state() == QProcess::NotRunning)
            return;
        enviado = true;
        ::kill(pid_t(p.processId()), s);
    }
};

bool iniciar(Programa& pr, const QTemporaryDir& pasta, int n)
{
    pr.banco = pasta.filePath(QStringLiteral("r%1.fdb").arg(n));
    if (!QFile::copy(g_base, pr.banco))
        return false;
    QFile::setPermissions(pr.banco, QFile::ReadOwner | QFile::WriteOwner);
    pr.p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--conectado"), pr.banco});
    return pr.p.waitForStarted();
}

// What a program that did not end was doing: its signals (pending, blocked, caught) and each
// thread's name, where it waits and what it blocks.
QString estado(qint64 pid)
{
    const auto linhas = [](const QString& arquivo) {
        QFile f(arquivo);
        QStringList out;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.startsWith("Sig") || l.startsWith("ShdPnd"))
                    out << QString::fromLatin1(l.simplified());
        return out;
    };
    const auto texto = [](const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll().trimmed()) : QString();
    };
    const QString base = QStringLiteral("/proc/%1").arg(pid);
    QStringList out = linhas(base + QStringLiteral("/status"));
    for (const QString& t : QDir(base + QStringLiteral("/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString tb = base + QStringLiteral("/task/") + t;
        out << t + u' ' + texto(tb + QStringLiteral("/comm")) + u' ' + texto(tb + QStringLiteral("/wchan")) + u' '
                + linhas(tb + QStringLiteral("/status")).filter(QStringLiteral("SigBlk")).join(u' ');
    }
    return out.join(QStringLiteral("; "));
}

// Once the signal was sent and the time to end has passed: empty when the program ended and
// left every pair whole; otherwise what went wrong.
QString conferir(Programa& pr)
{
    if (pr.p.state() != QProcess::NotRunning) {
        const QString como = estado(pr.p.processId());
        matarEEsperar(pr.p);
        return QStringLiteral("still running 30 s after the signal sent ") + pr.quando + QStringLiteral(" (") + como + u')';
    }
    // Ended before it was signalled: it could not connect. (Signalled while it connects, it may
    // end through the connection failing as the library shuts down.)
    if (!pr.enviado)
        return QStringLiteral("ended before the signal: ") + QString::fromLocal8Bit(pr.p.readAllStandardError());
    Database db(QStringLiteral("conferencia"));
    QString erro;
    if (!db.open(ConnectionSettings::load(QString(), pr.banco), &erro))
        return QStringLiteral("database left unreadable: ") + erro;
    Sql q(QStringLiteral("SELECT COUNT(*) FROM (SELECT N FROM FIM_PEDIDO GROUP BY N HAVING COUNT(*) <> 2)"), db);
    q.exec();
    if (!q.next() || q.integer(0) != 0)
        return QStringLiteral("a transaction was left half-written by the signal sent ") + pr.quando;
    db.close();
    QFile::remove(pr.banco);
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

    // Once while it writes; then several at once, each at an instant of its own start, spread
    // from the first instant to a while after it connected.
    void terminaAoPedido()
    {
        QFETCH(int, sinal);
        QTemporaryDir pasta;
        Programa primeiro;
        QElapsedTimer relogio;
        relogio.start();
        QVERIFY(iniciar(primeiro, pasta, 0));
        QByteArray saida;
        while (!saida.contains("pronto") && primeiro.p.waitForReadyRead(120000))
            saida += primeiro.p.readAllStandardOutput();
        QVERIFY2(saida.contains("pronto"), primeiro.p.readAllStandardError().constData());
        const int inicio = int(qMax<qint64>(relogio.elapsed(), 200));
        primeiro.quando = QStringLiteral("while it wrote");
        primeiro.sinal(sinal);
        primeiro.p.waitForFinished(30000);
        QString falha = conferir(primeiro);
        QVERIFY2(falha.isEmpty(), qPrintable(falha));

        // One instant in each eighth of the time, a different one on every run.
        constexpr int partes = 8;
        const int ate = inicio * 3 / 2;
        std::array<Programa, partes> programas;
        for (int n = 0; n < partes; ++n) {
            Programa& pr = programas[n];
            QVERIFY(iniciar(pr, pasta, n + 1));
            const int atraso = n * ate / partes + int(QRandomGenerator::global()->bounded(ate / partes));
            pr.quando = QStringLiteral("%1 ms after its start").arg(atraso);
            QTimer::singleShot(atraso, &pr.p, [&pr, sinal] { pr.sinal(sinal); });
        }
        // conferir() names any still running.
        (void)QTest::qWaitFor([&] {
            return std::all_of(programas.begin(), programas.end(), [](const Programa& pr) { return pr.p.state() == QProcess::NotRunning; });
        }, ate + 30000);
        for (Programa& pr : programas) {
            falha = conferir(pr);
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
