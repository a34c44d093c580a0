// Two workstations on a Firebird server, each on a database login of its own without
// administrator rights (such a login sees only its own attachments in the server's monitoring
// tables). Workstation A confirms a sale of 150,00 and, in its payment form, pays 100,00 in
// cash into the register, then stands there. While it does, workstation B is offered nothing
// unfinished and can neither finish nor reverse A's sale. A is then killed (SIGKILL, as a power
// cut): B is offered the sale, with what A paid, and its reversal gives the cash back.
// A also has a receivable of its own open in the entry form, no line written yet: B leaves it
// while A lives and removes it once A is killed.
//
// The same executable is workstation A when ORV_CARGA_PAPEL is "pagar".

#include "CadReceber.h"
#include "Caixa.h"
#include "Clock.h"
#include "DatabaseCreator.h"
#include "Dependencia.h"
#include "ItensPedido.h"
#include "PagamentoVenda.h"
#include "Parametros.h"
#include "Pedidos.h"
#include "Receber.h"
#include "ServidorTeste.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "VendasInacabadas.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdio>

namespace {

const QString kLoginA = QStringLiteral("CAIXA_A");
const QString kLoginB = QStringLiteral("CAIXA_B");

// The two logins' passwords: the test's own, on its own server.
QString senhaDe(const QString& login) { return senhaServidor() + u'-' + login.toLower(); }

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

void saida(const QString& linha)
{
    std::fputs(qPrintable(linha + u'\n'), stdout);
    std::fflush(stdout);
}

// Workstation A: the sale confirmed, its payment begun with 100,00 in cash, and then the form
// left standing (bounded: it ends by itself after two minutes).
int pagar()
{
    Database db(QStringLiteral("Conexao"));
    QString erro;
    if (!db.open(ConnectionSettings::load(QString(), qEnvironmentVariable("ORV_CARGA_BANCO")), &erro)) {
        saida(QStringLiteral("FALHA conexão: ") + erro);
        return 2;
    }
    Database::setSession(&db);
    todosOsDireitos();
    Sessao::atual().auxTipoPC = QStringLiteral("CAIXA");
    Sessao::atual().auxNomePC = QStringLiteral("ESTACAO_A");
    try {
        tParametros().carregar();
        const int n = Pedidos::reservarNumero();
        ItensPedido::adicionar(n, CodigoItem{TipoItem::Produto, qEnvironmentVariableIntValue("ORV_CARGA_PRODUTO")}, 1,
                               m("150,00"), 1, 1);
        const Pedidos::Totais t = Pedidos::calcular(ItensPedido::listar(n), std::nullopt, std::nullopt);
        Pedidos::DadosPedido d;
        d.talao = n;
        d.data = Clock::today();
        d.entrega = Clock::today();
        Pedidos::confirmar(n, d, false);
        PagamentoVenda venda;
        venda.idPedido = n;
        venda.total = t.total;
        CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
        lanc.adicionarLinhaPaga({m("100,00"), Clock::today(), std::nullopt}, Receber::Dinheiro, QStringLiteral("000.000.000-00"),
                                QStringLiteral("(VENDA)"));
        const int avulsa = CadReceber::Lancamento::novo(CadReceber::ModoNovo).idReceber();
        saida(QStringLiteral("PAGANDO %1 %2 %3").arg(n).arg(lanc.idReceber()).arg(avulsa));
    } catch (const SqlError& e) {
        saida(QStringLiteral("FALHA ") + e.message() + QStringLiteral(" | ") + e.databaseText());
        return 3;
    } catch (const CadReceber::Recusa& r) {
        saida(QStringLiteral("FALHA ") + r.mensagem);
        return 3;
    }
    QThread::sleep(120);
    return 0;
}

} // namespace

class TstInacabadasServidor : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/sbin/firebird")))
            ORV_SKIP_MISSING("firebird3.0-server (scripts/install-deps.sh installs it)");
        QString erro;
        QVERIFY2(m_servidor.iniciar(&erro), qPrintable(erro));
        const QProcessEnvironment env = m_servidor.ambiente();
        for (const QString& k : {QStringLiteral("FIREBIRD"), QStringLiteral("FIREBIRD_LOCK"), QStringLiteral("FIREBIRD_TMP")})
            qputenv(qPrintable(k), env.value(k).toUtf8());
        m_banco = m_servidor.banco(QStringLiteral("loja.fdb"));
        ConnectionSettings admin = ConnectionSettings::load(QString(), m_banco);
        admin.user = QStringLiteral("SYSDBA");
        admin.password = senhaServidor();
        QVERIFY2(DatabaseCreator::create(admin, QStringLiteral("ADMIN-CARGA"), &erro), qPrintable(erro));
        Database dono(QStringLiteral("Dono"));
        QVERIFY2(dono.open(admin, &erro), qPrintable(erro));
        for (const QString& login : {kLoginA, kLoginB}) {
            QVERIFY2(m_servidor.criarLogin(login, senhaDe(login), &erro), qPrintable(erro));
            QVERIFY2(m_servidor.darDireitos(dono, login, &erro), qPrintable(erro));
        }
        Database::setSession(&dono);
        Sql p("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES ('SOFA', 150, 150) RETURNING ID_PRODUTO");
        {
            Transaction tx;
            p.exec();
            p.next();
            m_produto = p.integer(0);
            tx.commit();
        }
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 10, 10)",
                 {{"P", m_produto}});
        executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
                 "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'ADMIN', 0, 0, 0, 0, 0, 0)",
                 {{"D", Clock::today()}});
        executar("UPDATE PARAMETROS SET RETIRADA_AUTO = 'N'", {});
        Database::setSession(nullptr);
    }

    void cleanupTestCase()
    {
        if (m_a.state() != QProcess::NotRunning) {
            m_a.kill();
            m_a.waitForFinished(10000);
        }
        Database::setSession(nullptr);
        m_b.close();
        m_servidor.parar();
    }

    void pagandoNumaEstacaoMortaNaOutra()
    {
        QProcessEnvironment env = m_servidor.ambiente();
        env.insert(QStringLiteral("ORV_CARGA_PAPEL"), QStringLiteral("pagar"));
        env.insert(QStringLiteral("ORV_CARGA_BANCO"), m_banco);
        env.insert(QStringLiteral("ORV_CARGA_PRODUTO"), QString::number(m_produto));
        env.insert(QStringLiteral("ORVALITH_DB_USER"), kLoginA);
        env.insert(QStringLiteral("ORVALITH_DB_PASSWORD"), senhaDe(kLoginA));
        m_a.setProcessEnvironment(env);
        m_a.setProcessChannelMode(QProcess::MergedChannels);
        m_a.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(m_a.waitForStarted());
        QByteArray dito;
        QElapsedTimer relogio;
        relogio.start();
        while (!dito.contains("PAGANDO") && !dito.contains("FALHA") && relogio.elapsed() < 120000
               && m_a.state() != QProcess::NotRunning) {
            m_a.waitForReadyRead(200);
            dito += m_a.readAll();
        }
        QVERIFY2(dito.contains("PAGANDO"), dito.constData());
        const QStringList campos = QString::fromUtf8(dito).section(QStringLiteral("PAGANDO "), 1).split(u' ');
        const int pedido = campos.value(0).toInt();
        const int receber = campos.value(1).trimmed().toInt();
        const int avulsa = campos.value(2).trimmed().toInt();
        QVERIFY(pedido > 0 && receber > 0 && avulsa > 0);

        // Workstation B, on its own login.
        ConnectionSettings s = ConnectionSettings::load(QString(), m_banco);
        s.user = kLoginB;
        s.password = senhaDe(kLoginB);
        QString erro;
        QVERIFY2(m_b.open(s, &erro), qPrintable(erro));
        Database::setSession(&m_b);
        todosOsDireitos();
        Sessao::atual().auxTipoPC = QStringLiteral("CAIXA");
        Sessao::atual().auxNomePC = QStringLiteral("ESTACAO_B");
        tParametros().carregar();
        // What makes the case: B's login sees none of A's attachments in the monitoring tables.
        QCOMPARE(contar("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$USER = :U", {{"U", kLoginA}}), 0);

        // While A pays, B is offered nothing and changes nothing.
        QVERIFY(VendasInacabadas::listar(m_b).isEmpty());
        QCOMPARE(VendasInacabadas::estornar(pedido, m_b), VendasInacabadas::Resultado::NaoEncontrada);
        QCOMPARE(VendasInacabadas::concluir(pedido, m_b), VendasInacabadas::Resultado::NaoEncontrada);
        QCOMPARE(linhasDe("SELECT ATUAL FROM CAIXA"), QStringList{"100"});
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R", {{"R", receber}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
        QCOMPARE(Receber::descartarAbandonadas(m_b), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R", {{"R", avulsa}}), 1);
        QCOMPARE(m_a.state(), QProcess::Running);

        m_a.kill();   // SIGKILL: no handler, no cleanup
        QVERIFY(m_a.waitForFinished(10000));

        // The server notices the lost client at once or nearly: B is offered the sale.
        QList<VendasInacabadas::Venda> l;
        relogio.restart();
        while (l.isEmpty() && relogio.elapsed() < 30000) {
            l = VendasInacabadas::listar(m_b);
            if (l.isEmpty())
                QThread::msleep(200);
        }
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].idPedido, pedido);
        QCOMPARE(l[0].idReceber, receber);
        QCOMPARE(l[0].total.format(), QString("150,00"));
        QCOMPARE(l[0].pago.format(), QString("100,00"));
        QCOMPARE(l[0].nomePC, QString("ESTACAO_A"));
        QCOMPARE(Receber::descartarAbandonadas(m_b), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R", {{"R", avulsa}}), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_EM_LANCAMENTO"), 0);

        QCOMPARE(VendasInacabadas::estornar(pedido, m_b), VendasInacabadas::Resultado::Feito);
        QCOMPARE(linhasDe("SELECT ATUAL FROM CAIXA"), QStringList{"0"});
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", pedido}}), 1);
        QVERIFY(VendasInacabadas::listar(m_b).isEmpty());
        QCOMPARE(contar("SELECT COUNT(*) FROM TRAVA WHERE NOME STARTING WITH 'CONEXAO'"), 0);
    }

private:
    Servidor m_servidor;
    QString m_banco;
    int m_produto = 0;
    QProcess m_a;
    Database m_b{QStringLiteral("Conexao")};
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (qEnvironmentVariable("ORV_CARGA_PAPEL") == QLatin1String("pagar"))
        return pagar();
    TstInacabadasServidor t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_inacabadas.moc"
