// The connection to the database and its settings, and the transaction over it: opening and
// closing, the session's connection, the transaction's depth and its end, the prepared
// statements a connection keeps. The statement itself (binding, running, reading) is Sql.cpp.

#include "Sql.h"

#include "FimPedido.h"
#include "SqlInterno.h"

#include <QFile>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdlib>
#include <mutex>

#include <ibase.h>

using namespace SqlInterno;

namespace {
// Set by setSession and cleared by the destructor of the Database it points at; session() asserts
// when it is null, so callers must call setSession first.
Database* g_session = nullptr;
} // namespace

QString ConnectionSettings::defaultPassword()
{
    return QStringLiteral("vendrosal");
}

// Each layer overrides the one before: the built-in password, then Conexao.ini in the program
// folder, then the ORVALITH_DB_* environment variables. A key missing from the file keeps the
// earlier value. An empty programFolder skips the file.
ConnectionSettings ConnectionSettings::load(const QString& programFolder, const QString& database)
{
    ConnectionSettings s;
    s.database = database;
    s.password = defaultPassword();
    const QString ini = programFolder + QStringLiteral("/Conexao.ini");
    if (!programFolder.isEmpty() && QFile::exists(ini)) {
        QSettings f(ini, QSettings::IniFormat);
        s.user = f.value(QStringLiteral("User"), s.user).toString();
        s.password = f.value(QStringLiteral("Password"), s.password).toString();
        s.role = f.value(QStringLiteral("Role"), s.role).toString();
    }
    if (qEnvironmentVariableIsSet("ORVALITH_DB_USER"))
        s.user = qEnvironmentVariable("ORVALITH_DB_USER");
    if (qEnvironmentVariableIsSet("ORVALITH_DB_PASSWORD"))
        s.password = qEnvironmentVariable("ORVALITH_DB_PASSWORD");
    if (qEnvironmentVariableIsSet("ORVALITH_DB_ROLE"))
        s.role = qEnvironmentVariable("ORVALITH_DB_ROLE");
    return s;
}

// ---------------------------------------------------------------- Database

namespace {

// The program ends on SIGTERM and SIGINT by its own handler (FimPedido). Should the database
// library's own handler, which it puts in place while it connects, take the signal in that
// instant, the library ends every connection and the program ends with it, its data already
// safe, rather than stay on the screen failing at every step with its connection gone.
int aoDesligarOBanco(const int motivo, const int, void*)
{
    // Only a shutdown caused by a signal ends the process. std::_Exit runs no destructors or
    // atexit handlers. Any other reason returns 0 and lets the library's shutdown go on.
    if (motivo == fb_shutrsn_signal)
        std::_Exit(EXIT_FAILURE);
    return 0;
}

void terminarComOBanco()
{
    static std::once_flag feito;
    // Registered once per process, however many connections are opened or reopened.
    std::call_once(feito, [] {
        ISC_STATUS_ARRAY status{};
        fb_shutdown_callback(status, aoDesligarOBanco, fb_shut_finish, nullptr);
    });
}

} // namespace

Database::Database(const QString& connectionName)
    : m_name(connectionName)
{
}

Database::~Database()
{
    if (g_session == this)
        g_session = nullptr;
    close();
}

bool Database::open(const ConnectionSettings& s, QString* error)
{
    // Closes whatever this object held, so open can be called again with other settings.
    close();
    contarAbertura();
    terminarComOBanco();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    // The client character set is always UTF8. The role is passed only when one is set.
    QString opts = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    if (!s.role.isEmpty())
        opts += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + s.role;
    db.setConnectOptions(opts);
    const bool aberto = db.open();
    // The library took SIGTERM and SIGINT for itself at its first connection.
    FimPedido::instalar();
    if (!aberto) {
        if (error)
            *error = dbMessage(db.lastError());
        // The copy must be released before removeDatabase, or Qt treats the connection as still in
        // use. On failure m_settings keeps its previous value.
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    m_depth = 0;
    m_doomed = false;
    m_settings = s;
    return true;
}

void Database::close()
{
    contarAbertura();
    // A copy is walked so that closing a cursor may change m_cursors under the loop.
    const QSet<SqlCursor*> cursors = m_cursors;
    for (SqlCursor* c : cursors)
        c->close();
    m_prepared.clear();
    m_columns.clear();
    // Caches and the live mark's transaction go before the Qt connection does. An open transaction
    // is rolled back, never committed.
    liberarMarca();
    if (!QSqlDatabase::contains(m_name))
        return;
    {
        // Scoped so this handle is destroyed before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        if (db.isOpen()) {
            if (m_depth > 0)
                db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(m_name);
    m_depth = 0;
}

bool Database::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

QString Database::databaseName() const
{
    return handle().databaseName();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(m_name, false);
}

Database& Database::session()
{
    Q_ASSERT_X(g_session, "Database::session", "no session connection");
    return *g_session;
}

bool Database::hasSession()
{
    return g_session != nullptr;
}

void Database::setSession(Database* db)
{
    g_session = db;
}

void Database::begin()
{
    const NoBanco noBanco;
    // Only the outermost begin starts a real transaction; nested ones only count. If starting
    // fails, m_depth stays unchanged, so no rollback is owed.
    if (m_depth == 0) {
        QSqlDatabase db = handle();
        if (!db.isOpen())
            throw SqlError(QStringLiteral("Sem conexão com o banco de dados."));
        if (!db.transaction())
            throw SqlError::fromDatabase(dbMessage(db.lastError()));
        m_doomed = false;
    }
    ++m_depth;
}

void Database::endOfTransaction()
{
    // Prepared statements hold the transaction they were prepared in.
    m_prepared.clear();
}

// Caches one description per statement text: names, numeric flags (a Double field reporting a
// precision), text flags, and an upper-cased name index where the first of duplicate names wins.
// Unlike prepared statements, it survives the end of a transaction. At 512 entries the whole cache
// is dropped.
std::shared_ptr<const SqlColumns> Database::columnsOf(const QString& positionalText, QSqlQuery& q)
{
    auto it = m_columns.constFind(positionalText);
    if (it != m_columns.constEnd())
        return *it;
    const QSqlRecord r = q.record();
    auto c = std::make_shared<SqlColumns>();
    for (int i = 0; i < r.count(); ++i) {
        const QSqlField f = r.field(i);
        const QString name = f.name();
        c->names << name;
        const int type = f.metaType().id();
        c->numeric << (type == QMetaType::Double && f.precision() > 0);
        c->text << (type == QMetaType::QString);
        if (!c->index.contains(name.toUpper()))
            c->index.insert(name.toUpper(), i);
    }
    if (m_columns.size() >= 512)
        m_columns.clear();
    m_columns.insert(positionalText, c);
    return c;
}

// Kept per statement text until the transaction ends or the count reaches 64, when all are dropped
// at once. A failed prepare caches nothing and returns null.
QSqlQuery* Database::prepared(const QString& positionalText, QString* error)
{
    auto it = m_prepared.find(positionalText);
    if (it != m_prepared.end())
        return it->get();
    auto q = std::make_shared<QSqlQuery>(handle());
    q->setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    q->setForwardOnly(true);
    if (!q->prepare(positionalText)) {
        if (error)
            *error = dbMessage(q->lastError());
        return nullptr;
    }
    if (m_prepared.size() >= 64)
        m_prepared.clear();
    m_prepared.insert(positionalText, q);
    return q.get();
}

void Database::dropPrepared(const QString& positionalText)
{
    m_prepared.remove(positionalText);
}

void Database::commit()
{
    const NoBanco noBanco;
    Q_ASSERT(m_depth > 0);
    // Only the outermost commit reaches the database. Example: begin, begin, rollback marks the
    // transaction doomed at depth 1; the following commit reaches depth 0, rolls back and throws.
    if (--m_depth > 0)
        return;
    endOfTransaction();
    QSqlDatabase db = handle();
    if (m_doomed) {
        db.rollback();
        m_doomed = false;
        throw SqlError(QStringLiteral("A operação foi desfeita por um erro anterior."));
    }
    pontoDeFalha();
    // A failed commit is rolled back, so no transaction is left open. m_depth is already 0 at this
    // point.
    if (!db.commit()) {
        const QString msg = dbMessage(db.lastError());
        db.rollback();
        throw SqlError::fromDatabase(msg);
    }
}

void Database::rollback()
{
    const NoBanco noBanco;
    Q_ASSERT(m_depth > 0);
    // An inner rollback cannot undo just its own part, so it dooms the outer transaction.
    if (--m_depth > 0) {
        m_doomed = true;
        return;
    }
    endOfTransaction();
    handle().rollback();
    m_doomed = false;
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Database& db)
    : m_db(db)
{
    m_db.begin();
}

Transaction::~Transaction()
{
    // Without a commit, for example when an exception unwinds, this level is rolled back.
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    Q_ASSERT(!m_done);
    // m_done is set before m_db.commit so that, if the commit throws, the destructor does not roll
    // back a depth that commit already decremented.
    m_done = true;
    m_db.commit();
}

