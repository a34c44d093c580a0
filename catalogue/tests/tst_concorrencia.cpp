// Several workstations on one database at the same moment, as separate programs: each
// station is this test program started again with "--estacao", on its own connection.
#include "Concurrency.h"
#include "Conjuntos.h"
#include "ControleCaixa.h"
#include "Cores.h"
#include "Dialogs.h"
#include "Materia.h"
#include "Produtos.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "TrocaEstoque.h"
#include "Usuarios.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QThread>
#include <QUuid>

#include <memory>

namespace {

// ------------------------------------------------------------------ the station program

// Arguments: what to do, the database, the start file, how many times, the station's number.
// Prints "pronto" once connected, waits for the start file, then one line per result and,
// at the end, every text the dialogs showed ("dialogo\t…").
int estacao(const QStringList& a)
{
    const QString oQue = a.value(0), banco = a.value(1), largada = a.value(2);
    const int vezes = a.value(3).toInt(), numero = a.value(4).toInt();
    Database db(QStringLiteral("estacao"));
    QString erro;
    if (!db.open(ConnectionSettings::load(QString(), banco), &erro)) {
        fprintf(stderr, "%s\n", qPrintable(erro));
        return 2;
    }
    Database::setSession(&db);
    Sessao::atual().usuario = QStringLiteral("ESTACAO%1").arg(numero);
    Sessao::atual().INCLUI = Sessao::atual().ALTERA = Sessao::atual().MOVIMENTOS = true;
    // A busy test machine may be much slower than a store's; what is checked here is that
    // nothing is lost or shown raw, not how soon a station gives up.
    Concurrency::setRetryTimeLimit(120000);
    ScriptedDialogs dialogos;
    QTextStream out(stdout);
    out << "pronto\n";
    out.flush();
    while (!QFile::exists(largada))
        QThread::msleep(1);

    for (int i = 1; i <= vezes; ++i) {
        try {
            if (oQue == QLatin1String("cadastros")) {
                out << "usuario " << (Usuarios::incluir(QStringLiteral("U%1").arg(i), QStringLiteral("X")) ? "ok" : "recusado") << '\n';
                DadosProduto p;
                p.descricao = QStringLiteral("SOFA %1").arg(i);
                out << "produto " << (Produtos::incluir(Produtos::reservarChave(), p, 0, 0) ? "ok" : "recusado") << '\n';
                RegistroConjuntos::DadosConjunto c;
                c.descricao = QStringLiteral("JOGO %1").arg(i);
                out << "conjunto " << (RegistroConjuntos::incluir(RegistroConjuntos::reservarChave(), c, 1, 1) ? "ok" : "recusado")
                    << '\n';
                const DadosMateria m{QStringLiteral("ESPUMA %1").arg(i), Money(), QStringLiteral("UN"), Money()};
                out << "materia " << (Materias::incluir(m) ? "ok" : "recusado") << '\n';
                const RegistroCores::DadosCor cor{QStringLiteral("CINZA %1").arg(i), QStringLiteral("CZ")};
                out << "cor "
                    << (RegistroCores::incluir(RegistroCores::Lado::Cor, RegistroCores::reservarChave(RegistroCores::Lado::Cor), cor, {}, {})
                            ? "ok"
                            : "recusado")
                    << '\n';
            } else if (oQue == QLatin1String("caixa")) {
                if (ControleCaixa(u'+', QStringLiteral("1,00"), QStringLiteral("N")) == ResultadoCaixa::Sucesso)
                    out << "deposito\n";
                if (ControleCaixa(u'-', QStringLiteral("0,25"), QStringLiteral("N")) == ResultadoCaixa::Sucesso)
                    out << "retirada\n";
            } else if (oQue == QLatin1String("recebimento")) {
                // The same partner's file, products 1 and 5, stock 9 and 2 of product 5.
                IntegracaoEstoque::ArquivoIntegracao a;
                a.data = QDate(2026, 2, 1);
                a.hora = QTime(18, 30, 0);
                a.idEmpresa = 3;
                a.produtos << IntegracaoEstoque::ProdutoIntegracao{1, QStringLiteral("PADRAO"), Money(), Money(), Money(), QStringLiteral("N")}
                           << IntegracaoEstoque::ProdutoIntegracao{5, QStringLiteral("SOFA"), Money::fromReais(10), Money::fromReais(12),
                                                                   Money::fromReais(5), QStringLiteral("N")};
                a.estoque << IntegracaoEstoque::EstoqueIntegracao{1, 1, 1, 0, 0} << IntegracaoEstoque::EstoqueIntegracao{5, 1, 1, 9, 8}
                          << IntegracaoEstoque::EstoqueIntegracao{5, 2, 1, 2, 2};
                const auto r = StockExchange().importar(*IntegracaoEstoque::montarArquivo(a), {3, QStringLiteral("LOJA CENTRO"), QStringLiteral("centro")});
                if (r.situacao == StockExchange::Importacao::Feita)
                    out << "recebido\n";
                else
                    showError(r.mensagem);
            } else if (oQue == QLatin1String("ajuste")) {
                // Each station sets figures of its own (1001, 1002 … and 2001, 2002 …).
                const int v = numero * 1000 + i;
                Produtos::ajustarEstoque(2, 1, 1, v, v, QStringLiteral("MESA"));
                out << "ajuste\n";
            }
        } catch (const SqlError& e) {
            showError(e.message()); // what the screens do with a refusal
        }
    }
    for (const QString& t : dialogos.texts())
        out << "dialogo\t" << QString(t).replace(u'\n', u' ') << '\n';
    out.flush();
    return 0;
}

// ------------------------------------------------------------------ the test's side

// Starts `quantas` stations, lets them go at the same instant and returns their output lines.
QList<QStringList> rodarEstacoes(const TestDatabase& t, const QString& oQue, int vezes, int quantas = 2)
{
    const QString largada = t.folder() + QStringLiteral("/largada-") + QUuid::createUuid().toString(QUuid::Id128);
    std::vector<std::unique_ptr<QProcess>> estacoes;
    for (int k = 1; k <= quantas; ++k) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {"--estacao", oQue, t.path(), largada, QString::number(vezes), QString::number(k)});
        estacoes.push_back(std::move(p));
    }
    for (auto& p : estacoes) {
        while (!p->canReadLine())
            if (!p->waitForReadyRead(60000))
                falharTeste(QStringLiteral("a station did not start"));
        if (p->readLine().trimmed() != "pronto")
            falharTeste(QStringLiteral("a station did not connect"));
    }
    QFile(largada).open(QIODevice::WriteOnly);
    QList<QStringList> saidas;
    for (auto& p : estacoes) {
        if (!p->waitForFinished(180000) || p->exitCode() != 0)
            falharTeste(QStringLiteral("a station failed"));
        saidas << QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    QFile::remove(largada);
    return saidas;
}

int quantas(const QList<QStringList>& saidas, const QString& linha)
{
    int n = 0;
    for (const QStringList& s : saidas)
        n += s.count(linha);
    return n;
}

// What the stations' users were shown: never the database's own words.
void semTextoDoBanco(const QList<QStringList>& saidas)
{
    static const QRegularExpression motor(QStringLiteral("deadlock|conflict|concurrent|lock|transaction"),
                                          QRegularExpression::CaseInsensitiveOption);
    for (const QStringList& s : saidas)
        for (const QString& l : s)
            if (l.startsWith(QLatin1String("dialogo\t")))
                QVERIFY2(!motor.match(l).hasMatch(), qPrintable(l));
}

} // namespace

class TstConcorrencia : public QObject {
    Q_OBJECT
private slots:
    // Two stations creating the same logins, product and set descriptions, raw materials and colours at the
    // same instant: each is created once, and the other station is refused.
    void theSameRecordFromTwoStationsIsCreatedOnce()
    {
        TestDatabase t;
        const int n = 15;
        const auto saidas = rodarEstacoes(t, "cadastros", n);
        semTextoDoBanco(saidas);
        for (const char* tipo : {"usuario", "produto", "conjunto", "materia", "cor"}) {
            QCOMPARE(quantas(saidas, QString("%1 ok").arg(tipo)), n);
            QCOMPARE(quantas(saidas, QString("%1 recusado").arg(tipo)), n);
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM USUARIO WHERE LOGIN STARTING WITH 'U'"), n);
        QCOMPARE(contar("SELECT COUNT(DISTINCT LOGIN) FROM USUARIO WHERE LOGIN STARTING WITH 'U'"), n);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO WHERE DESCRICAO STARTING WITH 'SOFA '"), n);
        QCOMPARE(contar("SELECT COUNT(DISTINCT DESCRICAO) FROM PRODUTO WHERE DESCRICAO STARTING WITH 'SOFA '"), n);
        QCOMPARE(contar("SELECT COUNT(*) FROM CONJUNTO WHERE DESCRICAO STARTING WITH 'JOGO '"), n);
        QCOMPARE(contar("SELECT COUNT(DISTINCT DESCRICAO) FROM CONJUNTO WHERE DESCRICAO STARTING WITH 'JOGO '"), n);
        // A refused set leaves no stock row behind.
        QCOMPARE(contar("SELECT COUNT(*) FROM ESTOQUE WHERE ID_CONJUNTO > 0"), n);
        QCOMPARE(contar("SELECT COUNT(*) FROM MATERIA WHERE DESCRICAO STARTING WITH 'ESPUMA '"), n);
        QCOMPARE(contar("SELECT COUNT(DISTINCT DESCRICAO) FROM MATERIA WHERE DESCRICAO STARTING WITH 'ESPUMA '"), n);
        QCOMPARE(contar("SELECT COUNT(*) FROM COR WHERE COR STARTING WITH 'CINZA '"), n);
    }

    // Two stations putting money in and taking it out of the register as fast as they can:
    // every movement is applied, none is lost, and nobody sees the database's words.
    void theRegisterUnderTwoStationsAddsUpExactly()
    {
        TestDatabase t;
        Sql("INSERT INTO CAIXA (DATA_ABERT, ATUAL) VALUES (CURRENT_DATE, 100)").exec();
        const int n = 60;
        const auto saidas = rodarEstacoes(t, "caixa", n);
        semTextoDoBanco(saidas);
        QCOMPARE(quantas(saidas, "deposito"), 2 * n);
        QCOMPARE(quantas(saidas, "retirada"), 2 * n);
        Sql s("SELECT ATUAL FROM CAIXA");
        s.exec();
        s.next();
        QCOMPARE(s.money("ATUAL").format(), QString("190,00")); // 100 + 120 × 1,00 − 120 × 0,25
    }

    // Two stations receiving the same partner's file at once: the partner's stock is there once.
    void aStockReceiveFromTwoStationsLeavesOneCopy()
    {
        TestDatabase t;
        Sql("INSERT INTO EMPRESA (ID_EMPRESA, NOME, IDENTIFICACAO, PROPRIA, MATRIZ) VALUES (9, 'FILIAL SUL', 'sul', 'S', 'N')").exec();
        Sql("INSERT INTO EMPRESA (ID_EMPRESA, NOME, IDENTIFICACAO, PROPRIA, MATRIZ) VALUES (3, 'LOJA CENTRO', 'centro', 'N', 'S')").exec();
        const int n = 10;
        const auto saidas = rodarEstacoes(t, "recebimento", n);
        semTextoDoBanco(saidas);
        QCOMPARE(quantas(saidas, "recebido"), 2 * n);
        QCOMPARE(contar("SELECT COUNT(*) FROM INTEGRACAO_PRODUTO WHERE ID_EMPRESA = 3"), 2);
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ID_COR, ESTOQUE, SALDO FROM INTEGRACAO_ESTOQUE WHERE ID_EMPRESA = 3 ORDER BY ID_PRODUTO, ID_COR"),
                 QStringList({"1|1|0|0", "5|1|9|8", "5|2|2|2"}));
    }

    // Two stations adjusting the same stock line: every adjustment lands, and the audit rows
    // chain up, each one's old figure being the previous one's new figure.
    void theStockAdjustmentUnderTwoStationsChainsUp()
    {
        TestDatabase t;
        Sql("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, EXCLUIDO) VALUES (2, 'MESA', 'N')").exec();
        Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (2, 0, 1, 1, 5, 5)").exec();
        const int n = 40;
        const auto saidas = rodarEstacoes(t, "ajuste", n);
        semTextoDoBanco(saidas);
        QCOMPARE(quantas(saidas, "ajuste"), 2 * n);

        static const QRegularExpression figuras(QStringLiteral(" - Estoque: (-?\\d+) -> (-?\\d+) - Gerencial: (-?\\d+) -> (-?\\d+) "));
        int anterior = 5, passos = 0;
        for (const QString& l : logs()) {
            const auto m = figuras.match(l);
            QVERIFY2(m.hasMatch(), qPrintable(l));
            QCOMPARE(m.captured(1).toInt(), anterior);
            QCOMPARE(m.captured(3).toInt(), anterior);
            anterior = m.captured(2).toInt();
            ++passos;
        }
        QCOMPARE(passos, 2 * n);
        QCOMPARE(linhasDe("SELECT ESTOQUE, SALDO FROM ESTOQUE WHERE ID_PRODUTO = 2"),
                 QStringList{QString("%1|%1").arg(anterior)});
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--estacao") == 0) {
        QCoreApplication app(argc, argv);
        return estacao(app.arguments().mid(2));
    }
    QCoreApplication app(argc, argv);
    TesteProtegido<TstConcorrencia> tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_concorrencia.moc"
