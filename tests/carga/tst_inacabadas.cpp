// Two workstations on a Firebird server, each on a database login of its own without
// administrator rights (such a login sees only its own attachments in the server's monitoring
// tables). Workstation A confirms a sale of 150,00 and, in its payment form, pays 100,00 in
// cash into the register, then stands there. While it does, workstation B is offered nothing
// unfinished and can neither finish nor reverse A's sale. A is then killed (SIGKILL, as a power
// cut): B is offered the sale, with what A paid, and its reversal gives the cash back.
// A also has a receivable of its own open in the entry form, no line written yet: B leaves it
// while A lives and removes it once A is killed.
//
// A workstation switched off mid-payment closes nothing: run in network namespaces of its own
// (CMake starts the test in one), with the server machine's keepalive settings as the README
// gives them (scripts/servidor), A pays from a namespace linked to the server's by a virtual
// cable; the cable is cut both ways and A killed, so the server hears nothing more. B is
// offered the sale within the few minutes the README promises.
//
// The same executable is workstation A when ORV_CARGA_PAPEL is "pagar" (with
// ORV_CARGA_ESPERAR_REDE, it first waits for a line on its input: its network is ready).

#include "CadReceber.h"
#include "Processos.h"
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

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdio>

#include <unistd.h>

namespace {

const QString kLoginA = QStringLiteral("CAIXA_A");
const QString kLoginB = QStringLiteral("CAIXA_B");

// The two logins' passwords: the test's own, on its own server.
QString senhaDe(const QString& login) { return senhaServidor() + u'-' + login.toLower(); }

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }


// Workstation A: the sale confirmed, its payment begun with 100,00 in cash, and then the form
// left standing (bounded: it ends by itself after two minutes).
int pagar()
{
    if (qEnvironmentVariableIsSet("ORV_CARGA_ESPERAR_REDE")) {
        char linha[64];
        if (!std::fgets(linha, sizeof linha, stdin))
            return 4;
    }
    Database db(QStringLiteral("Conexao"));
    if (!abrirEstacao(db))
        return 2;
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

// Runs a command (bounded); empty when it worked, otherwise what it said.
QString comando(const QString& programa, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, args);
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished(5000);
        return programa + QStringLiteral(" did not end");
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + u' ' + args.join(u' ') + QStringLiteral(": ") + QString::fromUtf8(p.readAll());
    return {};
}

// The network namespace of a process ("self" or a pid), as the system names it ("net:[…]").
QByteArray redeDe(const QString& processo)
{
    char nome[128] = {};
    const ssize_t n = ::readlink(QFile::encodeName(QStringLiteral("/proc/%1/ns/net").arg(processo)).constData(), nome, sizeof nome - 1);
    return n > 0 ? QByteArray(nome, int(n)) : QByteArray();
}

// True when this process has a network namespace of its own, where cables and routes may be
// made and the system's TCP settings changed: not the one it was started from (named in
// ORV_CARGA_REDE_DE_FORA by whoever made it), and holding nothing but its loopback.
bool redePropria()
{
    const QByteArray minha = redeDe(QStringLiteral("self"));
    const QByteArray fora = qgetenv("ORV_CARGA_REDE_DE_FORA");
    if (minha.isEmpty() || fora.isEmpty() || minha == fora)
        return false;
    QProcess ip;
    ip.start(QStringLiteral("ip"), {QStringLiteral("-o"), QStringLiteral("link"), QStringLiteral("show")});
    if (!ip.waitForFinished(20000) || ip.exitCode() != 0)
        return false;
    const QList<QByteArray> linhas = ip.readAllStandardOutput().trimmed().split('\n');
    return linhas.size() == 1 && linhas[0].contains(": lo:");
}

// The server machine's keepalive settings, as shipped for it (name → value).
QList<QPair<QString, QString>> ajustesDoServidor(QString* erro)
{
    QList<QPair<QString, QString>> r;
    QFile f(QFileInfo(qEnvironmentVariable("ORVALITH_SCHEMA_DIR")).dir().filePath(QStringLiteral("scripts/servidor/60-orvalith4-keepalive.conf")));
    if (!f.open(QIODevice::ReadOnly)) {
        *erro = f.fileName() + QStringLiteral(": ") + f.errorString();
        return r;
    }
    for (const QByteArray& l : f.readAll().split('\n')) {
        const QString t = QString::fromLatin1(l.trimmed());
        if (t.isEmpty() || t.startsWith(u'#'))
            continue;
        r.append({t.section(u'=', 0, 0).trimmed(), t.section(u'=', 1).trimmed()});
    }
    return r;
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
        m_redePropria = redePropria();
        if (m_redePropria) {
            // The server machine as the README sets it up.
            const auto ajustes = ajustesDoServidor(&erro);
            QVERIFY2(erro.isEmpty() && ajustes.size() == 4, qPrintable(erro));
            for (const auto& [nome, valor] : ajustes) {
                QFile f(QStringLiteral("/proc/sys/") + QString(nome).replace(u'.', u'/'));
                QVERIFY2(f.open(QIODevice::WriteOnly) && f.write(valor.toLatin1()) > 0, qPrintable(nome + ": " + f.errorString()));
            }
            QVERIFY2(comando("ip", {"link", "set", "lo", "up"}).isEmpty(), "lo");
            m_servidor.setEscuta(QStringLiteral("0.0.0.0"));
        }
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
        matarEEsperar(m_a);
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

        matarEEsperar(m_a);   // SIGKILL: no handler, no cleanup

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

    // A switched off: its connection is never closed, the server hears nothing more from it.
    // Within the few minutes the server machine's keepalive settings give, the server drops the
    // connection and B is offered the sale.
    void desligadaNoMeioDoPagamento()
    {
        if (!m_redePropria)
            ORV_SKIP_MISSING("a network namespace of its own (ctest starts this test with unshare)");
        // The cable: 10.200.0.1 here, the server's side; 10.200.0.2 on A's side.
        QString e = comando("ip", {"link", "add", "orv0", "type", "veth", "peer", "name", "orv1"});
        QVERIFY2(e.isEmpty(), qPrintable(e));
        for (const QStringList& a : {QStringList{"addr", "add", "10.200.0.1/24", "dev", "orv0"}, QStringList{"link", "set", "orv0", "up"}})
            QVERIFY2((e = comando("ip", a)).isEmpty(), qPrintable(e));

        QProcessEnvironment env = m_servidor.ambiente();
        env.insert(QStringLiteral("ORV_CARGA_PAPEL"), QStringLiteral("pagar"));
        env.insert(QStringLiteral("ORV_CARGA_ESPERAR_REDE"), QStringLiteral("1"));
        env.insert(QStringLiteral("ORV_CARGA_BANCO"), QStringLiteral("10.200.0.1/%1:%2").arg(m_servidor.porta()).arg(QDir(m_servidor.dados()).filePath("loja.fdb")));
        env.insert(QStringLiteral("ORV_CARGA_PRODUTO"), QString::number(m_produto));
        env.insert(QStringLiteral("ORVALITH_DB_USER"), kLoginA);
        env.insert(QStringLiteral("ORVALITH_DB_PASSWORD"), senhaDe(kLoginA));
        QProcess a;
        a.setProcessEnvironment(env);
        a.setProcessChannelMode(QProcess::MergedChannels);
        // A in a network namespace of its own: the cable's other end goes there.
        a.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("--"), QCoreApplication::applicationFilePath()});
        QVERIFY(a.waitForStarted());
        const QString pid = QString::number(a.processId());
        const auto la = [&](const QStringList& args) { return comando("nsenter", QStringList{"-t", pid, "-n", "ip"} + args); };
        // unshare has made A's namespace (bounded: ten seconds).
        for (int i = 0; i < 100 && redeDe(pid) == redeDe(QStringLiteral("self")); ++i)
            QThread::msleep(100);
        QVERIFY2(!redeDe(pid).isEmpty() && redeDe(pid) != redeDe(QStringLiteral("self")), "workstation A's network namespace was not made");
        QVERIFY2((e = comando("ip", {"link", "set", "orv1", "netns", pid})).isEmpty(), qPrintable(e));
        for (const QStringList& args : {QStringList{"addr", "add", "10.200.0.2/24", "dev", "orv1"}, QStringList{"link", "set", "orv1", "up"},
                                        QStringList{"link", "set", "lo", "up"}})
            QVERIFY2((e = la(args)).isEmpty(), qPrintable(e));
        a.write("pronto\n");

        QByteArray dito;
        QElapsedTimer relogio;
        relogio.start();
        while (!dito.contains("PAGANDO") && !dito.contains("FALHA") && relogio.elapsed() < 120000 && a.state() != QProcess::NotRunning) {
            a.waitForReadyRead(200);
            dito += a.readAll();
        }
        QVERIFY2(dito.contains("PAGANDO"), dito.constData());
        const int pedido = QString::fromUtf8(dito).section(QStringLiteral("PAGANDO "), 1).split(u' ').value(0).toInt();
        QVERIFY(pedido > 0);

        if (!m_b.isOpen()) {
            ConnectionSettings s = ConnectionSettings::load(QString(), m_banco);
            s.user = kLoginB;
            s.password = senhaDe(kLoginB);
            QVERIFY2(m_b.open(s, &e), qPrintable(e));
        }
        Database::setSession(&m_b);
        todosOsDireitos();
        tParametros().carregar();
        QVERIFY(VendasInacabadas::listar(m_b).isEmpty());

        // Switched off: nothing passes the cable either way, and A is gone without a word.
        QVERIFY2((e = comando("ip", {"route", "add", "blackhole", "10.200.0.2/32"})).isEmpty(), qPrintable(e));
        QVERIFY2((e = la({"route", "add", "blackhole", "10.200.0.1/32"})).isEmpty(), qPrintable(e));
        matarEEsperar(a);

        // Asked every five seconds, for at most six minutes.
        QList<VendasInacabadas::Venda> l;
        relogio.restart();
        while (l.isEmpty() && relogio.elapsed() < 360000) {
            QThread::sleep(5);
            l = VendasInacabadas::listar(m_b);
        }
        const qint64 segundos = relogio.elapsed() / 1000;
        qInfo("the switched-off workstation's sale %s after %lld s", l.isEmpty() ? "was still not offered" : "was offered", segundos);
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].idPedido, pedido);
        QCOMPARE(l[0].pago.format(), QString("100,00"));
        // The README: "within three minutes".
        QVERIFY2(segundos <= 180, qPrintable(QString::number(segundos)));
        QCOMPARE(VendasInacabadas::estornar(pedido, m_b), VendasInacabadas::Resultado::Feito);
        QVERIFY(comando("ip", {"route", "del", "blackhole", "10.200.0.2/32"}).isEmpty());
    }

private:
    bool m_redePropria = false;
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
