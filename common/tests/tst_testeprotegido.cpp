// A test function that ends in an exception (a helper that gives up on a missing control, a
// statement the database refused) fails that function only: the program runs the functions
// after it, cleanupTestCase included, and ends with the number of failures, not a crash.
// Shown on a small test program of failures on purpose, run as a child of this one.

#include "Sql.h"
#include "TestHelpers.h"

#include <QCoreApplication>
#include <QProcess>
#include <QtTest>

#include <stdexcept>

namespace {

const char* const kDemonstracao = "ORV_DEMONSTRACAO_PROTECAO";

// Fails on purpose, each in its own way; every function after a failure passes.
class Demonstracao : public QObject {
    Q_OBJECT
private slots:
    void antes() { QVERIFY(true); }
    // A helper that looks for a control that isn't there.
    void controleAusente()
    {
        QObject tela;
        tela.setObjectName(QStringLiteral("tela"));
        achar<QObject>(&tela, QStringLiteral("naoExiste"))->setObjectName(QStringLiteral("x"));
        QFAIL("depois do auxiliar que desistiu");
    }
    void depoisDoControle() { QVERIFY(true); }
    // Code under test that throws the database layer's error.
    void erroDoBanco() { throw SqlError(QStringLiteral("recusado pelo banco")); }
    void depoisDoBanco() { QVERIFY(true); }
    // An exception in one row of a table: the other rows run.
    void porLinha_data()
    {
        QTest::addColumn<bool>("lanca");
        QTest::newRow("lanca") << true;
        QTest::newRow("passa") << false;
    }
    void porLinha()
    {
        QFETCH(bool, lanca);
        if (lanca)
            throw std::runtime_error("linha que lança");
        QVERIFY(!lanca);
    }
    void cleanupTestCase() { qInfo("limpeza feita"); }
};

class TstTesteProtegido : public QObject {
    Q_OBJECT
private slots:
    void excecaoFalhaSoASuaFuncao()
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QLatin1String(kDemonstracao), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(p.waitForFinished(60000));
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitStatus() == QProcess::NormalExit, qPrintable(saida));
        // QtTest's exit code is the number of failed functions.
        QCOMPARE(p.exitCode(), 3);
        const QStringList esperadas = {
            QStringLiteral("PASS   : Demonstracao::antes()"),
            QStringLiteral("FAIL!  : Demonstracao::controleAusente() controle naoExiste não encontrado em tela"),
            QStringLiteral("PASS   : Demonstracao::depoisDoControle()"),
            QStringLiteral("FAIL!  : Demonstracao::erroDoBanco() exceção não tratada no teste: recusado pelo banco"),
            QStringLiteral("PASS   : Demonstracao::depoisDoBanco()"),
            QStringLiteral("FAIL!  : Demonstracao::porLinha(lanca) exceção não tratada no teste: linha que lança"),
            QStringLiteral("PASS   : Demonstracao::porLinha(passa)"),
            QStringLiteral("QINFO  : Demonstracao::cleanupTestCase() limpeza feita"),
            QStringLiteral("PASS   : Demonstracao::cleanupTestCase()"),
        };
        for (const QString& linha : esperadas)
            QVERIFY2(saida.contains(linha), qPrintable(linha + QStringLiteral("\n--- saída:\n") + saida));
        // The helper's failure is reported once, and the function stopped where it gave up.
        QCOMPARE(saida.count(QStringLiteral("Demonstracao::controleAusente()")), 1);
        QVERIFY(!saida.contains(QStringLiteral("depois do auxiliar que desistiu")));
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(kDemonstracao)) {
        TesteProtegido<Demonstracao> d;
        return QTest::qExec(&d, 1, argv);
    }
    TesteProtegido<TstTesteProtegido> t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_testeprotegido.moc"
