/*
 * Runs a private Firebird server for load tests inside a temporary folder. iniciar links the
 * installed engine's files into the folder raiz() names, picks a free local port, writes a
 * firebird.conf that limits database files to the data folder, creates a security database holding
 * the SYSDBA password, then starts the server and waits until its port answers. banco, criarLogin
 * and darDireitos all rely on the port iniciar chose, so they belong after it. ambiente hands
 * child processes the same folders and credentials, and parar stops the server.
 */
#include "ServidorTeste.h"

#include "FirebirdEnv.h"
#include "Processos.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <cstdio>

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "FirebirdStatus.h"

QString senhaServidor()
{
    // The same password creates the security database, logs into the service manager and reaches
    // child processes through ambiente, so every one of them reads it here.
    return qEnvironmentVariableIsSet("ORVALITH_CARGA_SENHA") ? qEnvironmentVariable("ORVALITH_CARGA_SENHA")
                                                             : QStringLiteral("carga-teste-31");
}

void saida(const QString& linha)
{
    // Flushed at once because stdout is fully buffered when it is a pipe, and the line must be out
    // before the next step runs.
    std::fputs(qPrintable(linha + u'\n'), stdout);
    std::fflush(stdout);
}

bool abrirEstacao(Database& db)
{
    QString erro;
    // The database comes from ORV_CARGA_BANCO. On failure the error is printed and no session is
    // set.
    if (!db.open(ConnectionSettings::load(QString(), qEnvironmentVariable("ORV_CARGA_BANCO")), &erro)) {
        saida(QStringLiteral("FALHA conexão: ") + erro);
        return false;
    }
    Database::setSession(&db);
    return true;
}

QString Servidor::banco(const QString& arquivo) const
{
    return QStringLiteral("127.0.0.1/%1:%2").arg(m_porta).arg(QDir(dados()).filePath(arquivo));
}

bool Servidor::iniciar(QString* erro)
{
    const QString motor = FirebirdEnv::installedRoot();
    if (motor.isEmpty() || !m_pasta.isValid()) {
        *erro = QStringLiteral("sem motor instalado ou pasta temporária");
        return false;
    }
    QDir d(m_pasta.path());
    for (const char* p : {"fb", "dados", "trava", "backups"})
        d.mkpath(QLatin1String(p));
    // Only items that exist in the installed engine are linked, and a failed link is not checked.
    for (const char* item : {"firebird.msg", "intl", "plugins", "lib", "UDF", "plugins.conf"})
        if (QFileInfo::exists(motor + u'/' + QLatin1String(item)))
            QFile::link(motor + u'/' + QLatin1String(item), raiz() + u'/' + QLatin1String(item));
    {
        // Listening on port 0 lets the system pick a free port. The listener closes at the end of
        // this block, freeing the port for the server.
        QTcpServer livre; // a free port of this machine
        if (!livre.listen(QHostAddress::LocalHost, 0)) {
            *erro = QStringLiteral("sem porta livre");
            return false;
        }
        m_porta = livre.serverPort();
    }
    // Putting the port in the IPC and pipe names keeps two servers on one machine from sharing
    // them.
    const QString nome = QStringLiteral("orvalith_carga_%1").arg(m_porta);
    // The first arg replaces %1. The multi-argument arg then fills the lowest remaining
    // placeholders in order: %2 the security file, %3 the name, %4 the data folder, %5 m_escuta.
    const QString conf = QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = %5\nServerMode = Super\n"
                                        "SecurityDatabase = %2\nIpcName = %3\nRemotePipeName = %3\n"
                                        "DatabaseAccess = Restrict %4\n")
                             .arg(m_porta)
                             .arg(raiz() + QStringLiteral("/security3.fdb"), nome, dados(), m_escuta);
    QFile f(raiz() + QStringLiteral("/firebird.conf"));
    if (!f.open(QIODevice::WriteOnly) || f.write(conf.toUtf8()) < 0) {
        *erro = QStringLiteral("firebird.conf");
        return false;
    }
    f.close();
    QFile(raiz() + QStringLiteral("/databases.conf")).open(QIODevice::WriteOnly);

    // Our own security database, with the test's SYSDBA password, made by the embedded engine.
    QProcess isql;
    isql.setProcessEnvironment(ambiente());
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q")});
    if (!isql.waitForStarted()) {
        *erro = QStringLiteral("isql-fb não encontrado");
        return false;
    }
    // With FIREBIRD pointing at raiz(), isql-fb uses the embedded engine to create the security
    // database and its SYSDBA user before any server is running.
    isql.write(QStringLiteral("CREATE DATABASE '%1' USER SYSDBA;\nCREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\n"
                              "COMMIT;\nQUIT;\n")
                   .arg(raiz() + QStringLiteral("/security3.fdb"), senhaServidor())
                   .toUtf8());
    isql.closeWriteChannel();
    isql.waitForFinished(60000);
    // Success is judged by the file existing, not by the exit code. isql's merged output goes into
    // the error.
    if (!QFileInfo::exists(raiz() + QStringLiteral("/security3.fdb"))) {
        *erro = QStringLiteral("base de segurança não criada: ") + QString::fromUtf8(isql.readAll());
        return false;
    }

    m_processo.setProcessEnvironment(ambiente());
    m_processo.setProcessChannelMode(QProcess::MergedChannels);
    // The server goes with the test however the test ends: parar() on a normal end, and the
    // kernel's signal on the test's death (a crash, a kill, ctest's time limit), where no
    // destructor runs.
    const pid_t teste = ::getpid();
    // The modifier runs in the child after fork and before exec. PR_SET_PDEATHSIG makes the kernel
    // kill the server when the test process dies. The getppid check covers a test that died before
    // prctl ran.
    m_processo.setChildProcessModifier([teste] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != teste) // the test died before the line above
            ::_exit(1);
    });
    m_processo.start(QStringLiteral("/usr/sbin/firebird"), {});
    if (!m_processo.waitForStarted()) {
        *erro = QStringLiteral("o servidor não iniciou");
        return false;
    }
    // Up to 200 tries, each a 100 ms connect wait plus a 100 ms sleep. The loop stops early once
    // the server process has exited.
    for (int i = 0; i < 200; ++i) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, quint16(m_porta));
        if (s.waitForConnected(100))
            return true;
        if (m_processo.state() != QProcess::Running)
            break;
        QThread::msleep(100);
    }
    *erro = QStringLiteral("o servidor não atende: ") + QString::fromUtf8(m_processo.readAll());
    return false;
}

void Servidor::parar()
{
    if (m_processo.state() == QProcess::NotRunning)
        return;
    // terminate asks the server to end. If it has not finished after 15 seconds, matarEEsperar
    // takes over.
    m_processo.terminate();
    if (!m_processo.waitForFinished(15000))
        matarEEsperar(m_processo);
}

QProcessEnvironment Servidor::ambiente() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), raiz());
    env.insert(QStringLiteral("FIREBIRD_LOCK"), m_pasta.filePath(QStringLiteral("trava")));
    env.insert(QStringLiteral("FIREBIRD_TMP"), m_pasta.path());
    env.insert(QStringLiteral("ORVALITH_DB_USER"), QStringLiteral("SYSDBA"));
    env.insert(QStringLiteral("ORVALITH_DB_PASSWORD"), senhaServidor());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

namespace {

// A name of ours that goes into a statement's text as a quoted identifier.
bool nomeSimples(const QString& nome)
{
    // A letter or underscore, then letters, digits, underscores or dollar signs.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    return re.match(nome).hasMatch();
}

// Inner quotes are doubled: a"b becomes "a""b".
QString citado(const QString& nome) { return u'"' + QString(nome).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

} // namespace

bool Servidor::criarLogin(const QString& usuario, const QString& senha, QString* erro)
{
    // Through the service manager: the password travels as the service's argument, never in
    // a statement's text.
    const auto curto = [](QByteArray& b, char tag, const QByteArray& v) {
        // A one-byte length precedes the value.
        b += tag;
        b += char(v.size());
        b += v;
    };
    // A two-byte little-endian length: a 300-byte value is preceded by 0x2C, 0x01.
    const auto longo = [](QByteArray& b, char tag, const QByteArray& v) {
        b += tag;
        b += char(v.size() & 0xff);
        b += char((v.size() >> 8) & 0xff);
        b += v;
    };
    QByteArray spb;
    spb += char(isc_spb_version);
    spb += char(isc_spb_current_version);
    curto(spb, char(isc_spb_user_name), QByteArrayLiteral("SYSDBA"));
    curto(spb, char(isc_spb_password), senhaServidor().toUtf8());
    const QByteArray servico = QStringLiteral("127.0.0.1/%1:service_mgr").arg(m_porta).toUtf8();
    ISC_STATUS_ARRAY st{};
    isc_svc_handle svc = 0;
    // The service manager is attached as SYSDBA with the server's password.
    if (isc_service_attach(st, 0, servico.constData(), &svc, static_cast<unsigned short>(spb.size()), spb.constData())) {
        *erro = textoDoStatusFirebird(st);
        return false;
    }
    QByteArray pedido;
    pedido += char(isc_action_svc_add_user);
    longo(pedido, char(isc_spb_sec_username), usuario.toUtf8());
    longo(pedido, char(isc_spb_sec_password), senha.toUtf8());
    bool ok = !isc_service_start(st, &svc, nullptr, static_cast<unsigned short>(pedido.size()), pedido.constData());
    if (!ok)
        *erro = textoDoStatusFirebird(st);
    // The service's end: its output read until there is no more.
    for (int i = 0; ok && i < 1000; ++i) {
        char item = isc_info_svc_line;
        char buf[1024] = {};
        if (isc_service_query(st, &svc, nullptr, 0, nullptr, 1, &item, sizeof buf, buf)) {
            *erro = textoDoStatusFirebird(st);
            ok = false;
            break;
        }
        // buf[0] is the item's tag and the next two bytes hold the line's length. A length of
        // zero, or a different tag, ends the loop.
        if (buf[0] != isc_info_svc_line || isc_vax_integer(buf + 1, 2) == 0)
            break;
    }
    ISC_STATUS_ARRAY st2{};
    // Detach runs on success and on failure. Its own status array leaves st, already turned into
    // the error text, untouched.
    isc_service_detach(st2, &svc);
    return ok;
}

bool Servidor::darDireitos(Database& db, const QString& usuario, QString* erro)
{
    // Only a name passing nomeSimples goes into the GRANT text.
    if (!nomeSimples(usuario)) {
        *erro = QStringLiteral("login inválido");
        return false;
    }
    // The objects' names come from the database's own catalogue, quoted as identifiers.
    const struct {
        const char* consulta;
        const char* concessao;
    } tipos[] = {
        {"SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0", "GRANT ALL ON TABLE %1 TO USER %2"},
        {"SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
         "GRANT USAGE ON GENERATOR %1 TO USER %2"},
        {"SELECT TRIM(RDB$PROCEDURE_NAME) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL",
         "GRANT EXECUTE ON PROCEDURE %1 TO USER %2"},
        {"SELECT TRIM(RDB$FUNCTION_NAME) FROM RDB$FUNCTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$PACKAGE_NAME IS NULL "
         "AND COALESCE(RDB$LEGACY_FLAG, 0) = 0",
         "GRANT EXECUTE ON FUNCTION %1 TO USER %2"},
        {"SELECT TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0",
         "GRANT USAGE ON EXCEPTION %1 TO USER %2"},
    };
    try {
        for (const auto& t : tipos) {
            // All names are read first, so the GRANT statements run after the catalogue query has
            // been fully read.
            QStringList nomes;
            Sql q(QString::fromLatin1(t.consulta), db);
            q.exec();
            while (q.next())
                nomes << q.text(0);
            for (const QString& nome : std::as_const(nomes))
                Sql(QString::fromLatin1(t.concessao).arg(citado(nome), citado(usuario.toUpper())), db).exec();
        }
    } catch (const SqlError& e) {
        *erro = e.databaseText();
        return false;
    }
    return true;
}
