// A program asked to end (SIGTERM: the system shutting down, a task manager; SIGINT: Ctrl+C)
// while connected ends, rather than stay running with its connection closed under it. The
// connected program is this test program started again with "--conectado".

#include "Sql.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <cstdio>

class TstFimPedido : public QObject {
    Q_OBJECT
private slots:
    void terminaAoPedido_data()
    {
        QTest::addColumn<int>("sinal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void terminaAoPedido()
    {
        QFETCH(int, sinal);
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--conectado")});
        QVERIFY(p.waitForStarted());
        QByteArray saida;
        while (!saida.contains("pronto") && p.waitForReadyRead(120000))
            saida += p.readAllStandardOutput();
        QVERIFY2(saida.contains("pronto"), p.readAllStandardError().constData());
        ::kill(pid_t(p.processId()), sinal);
        const bool terminou = p.waitForFinished(60000);
        if (!terminou) {
            p.kill();
            p.waitForFinished();
        }
        QVERIFY2(terminou, "o programa continuou rodando sem a conexão com o banco");
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--conectado") == 0) {
        TestDatabase banco;
        Sql(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).exec();
        std::printf("pronto\n");
        std::fflush(stdout);
        return app.exec();
    }
    TstFimPedido t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_fimpedido.moc"
