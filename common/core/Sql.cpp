#include "Sql.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QTextStream>

namespace {
Database* g_session = nullptr;

QString dbMessage(const QSqlError& e)
{
    QString m = e.databaseText().trimmed();
    if (m.isEmpty())
        m = e.text().trimmed();
    return m;
}
} // namespace

namespace {
// The engine's words when another transaction's change stands in the way: waiting on it
// ended in a deadlock or an update conflict, or a lock could not be had.
bool conflictText(const QString& m)
{
    static const char* const marks[] = {"deadlock", "update conflicts with concurrent update",
                                        "concurrent transaction number", "lock conflict on no wait",
                                        "lock time-out on wait"};
    for (const char* mark : marks)
        if (m.contains(QLatin1String(mark), Qt::CaseInsensitive))
            return true;
    return false;
}

QString conflictMessage(const QString& naoFeito)
{
    return (naoFeito.isEmpty() ? QStringLiteral("A operação não foi feita") : naoFeito)
        + QStringLiteral(": outro computador está alterando os mesmos dados neste momento. Tente novamente.");
}
} // namespace

SqlError::SqlError(const QString& message, const QString& sql)
    : std::runtime_error((conflictText(message) ? conflictMessage({}) : message).toStdString())
    , m_message(QString::fromStdString(std::runtime_error::what()))
    , m_sql(sql)
    , m_databaseText(message)
    , m_conflict(conflictText(message))
{
}

SqlError SqlError::conflict(const QString& naoFeito)
{
    SqlError e(conflictMessage(naoFeito));
    e.m_conflict = true;
    return e;
}

QString ConnectionSettings::defaultPassword()
{
    return QStringLiteral("vendrosal");
}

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
    close();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), m_name);
    db.setDatabaseName(s.database);
    db.setUserName(s.user);
    db.setPassword(s.password);
    QString opts = QStringLiteral("ISC_DPB_LC_CTYPE=UTF8");
    if (!s.role.isEmpty())
        opts += QStringLiteral(";ISC_DPB_SQL_ROLE_NAME=") + s.role;
    db.setConnectOptions(opts);
    if (!db.open()) {
        if (error)
            *error = dbMessage(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
        return false;
    }
    m_depth = 0;
    m_doomed = false;
    return true;
}

void Database::close()
{
    if (!QSqlDatabase::contains(m_name))
        return;
    {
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
    if (m_depth == 0) {
        QSqlDatabase db = handle();
        if (!db.isOpen())
            throw SqlError(QStringLiteral("Sem conexão com o banco de dados."));
        if (!db.transaction())
            throw SqlError(dbMessage(db.lastError()));
        m_doomed = false;
    }
    ++m_depth;
}

void Database::commit()
{
    Q_ASSERT(m_depth > 0);
    if (--m_depth > 0)
        return;
    QSqlDatabase db = handle();
    if (m_doomed) {
        db.rollback();
        m_doomed = false;
        throw SqlError(QStringLiteral("A operação foi desfeita por um erro anterior."));
    }
    if (!db.commit()) {
        const QString msg = dbMessage(db.lastError());
        db.rollback();
        throw SqlError(msg);
    }
}

void Database::rollback()
{
    Q_ASSERT(m_depth > 0);
    if (--m_depth > 0) {
        m_doomed = true;
        return;
    }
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
    if (!m_done)
        m_db.rollback();
}

void Transaction::commit()
{
    Q_ASSERT(!m_done);
    m_done = true;
    m_db.commit();
}

// ---------------------------------------------------------------- Sql

Sql::Sql(const QString& text, Database& db)
    : m_db(db)
    , m_text(text)
{
    // Find the :name placeholders outside quoted texts, quoted names and comments.
    const int n = text.size();
    int i = 0;
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            ++i;
            while (i < n) {
                if (text[i] == c) {
                    if (i + 1 < n && text[i + 1] == c) { i += 2; continue; }
                    break;
                }
                ++i;
            }
            ++i;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            i += 2;
            while (i + 1 < n && !(text[i] == u'*' && text[i + 1] == u'/')) ++i;
            i += 2;
        } else if (c == u':' && i + 1 < n && (text[i + 1].isLetter() || text[i + 1] == u'_')) {
            int j = i + 1;
            while (j < n && (text[j].isLetterOrNumber() || text[j] == u'_')) ++j;
            const QString name = text.mid(i + 1, j - i - 1).toUpper();
            m_names << name;
            m_nameStart << i;
            m_nameLen << (j - i);
            m_bound.insert(name, Bound{});
            i = j;
        } else {
            ++i;
        }
    }
}

Sql& Sql::bindValue(const QString& name, const QVariant& v, bool isMoney)
{
    const QString key = name.startsWith(u':') ? name.mid(1).toUpper() : name.toUpper();
    auto it = m_bound.find(key);
    if (it == m_bound.end())
        throw SqlError(QStringLiteral("Parâmetro desconhecido: %1").arg(name), m_text);
    it->value = v;
    it->money = isMoney;
    it->set = true;
    return *this;
}

Sql& Sql::bind(const QString& name, const QString& v) { return bindValue(name, v.isNull() ? QString(QLatin1String("")) : v); }
Sql& Sql::bind(const QString& name, int v) { return bindValue(name, v); }
Sql& Sql::bind(const QString& name, qint64 v) { return bindValue(name, QVariant::fromValue<qlonglong>(v)); }
Sql& Sql::bind(const QString& name, const Money& v) { return bindValue(name, v.toDecimalText(), true); }
Sql& Sql::bind(const QString& name, const QDate& v) { return v.isValid() ? bindValue(name, v) : bindNull(name, QMetaType::QDate); }
Sql& Sql::bind(const QString& name, const QTime& v) { return v.isValid() ? bindValue(name, v) : bindNull(name, QMetaType::QTime); }
Sql& Sql::bind(const QString& name, const QDateTime& v) { return v.isValid() ? bindValue(name, v) : bindNull(name, QMetaType::QDateTime); }
Sql& Sql::bind(const QString& name, const QByteArray& v) { return bindValue(name, v); }

Sql& Sql::bindNull(const QString& name, QMetaType::Type type)
{
    return bindValue(name, QVariant(QMetaType(type)));
}

Sql& Sql::exec()
{
    // Every placeholder must have a value.
    for (auto it = m_bound.cbegin(); it != m_bound.cend(); ++it)
        if (!it->set)
            throw SqlError(QStringLiteral("Parâmetro sem valor: :%1").arg(it.key()), m_text);

    // Positional text. Money goes over as decimal text and is turned into a number by the
    // database itself, so that no amount passes through floating point in the driver.
    QString sql;
    int last = 0;
    for (int k = 0; k < m_names.size(); ++k) {
        sql += QStringView(m_text).mid(last, m_nameStart[k] - last);
        sql += m_bound[m_names[k]].money ? QStringLiteral("CAST(CAST(? AS VARCHAR(40)) AS NUMERIC(18,4))")
                                         : QStringLiteral("?");
        last = m_nameStart[k] + m_nameLen[k];
    }
    sql += QStringView(m_text).mid(last);

    m_rows.clear();
    m_record = QSqlRecord();
    m_pos = -1;
    m_affected = 0;

    Transaction tx(m_db);
    {
        QSqlQuery q(m_db.handle());
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.setForwardOnly(true);
        if (!q.prepare(sql))
            throw SqlError(dbMessage(q.lastError()), m_text);
        for (const QString& name : std::as_const(m_names))
            q.addBindValue(m_bound[name].value);
        if (!q.exec())
            throw SqlError(dbMessage(q.lastError()), m_text);
        static const QRegularExpression writes(QStringLiteral("^\\s*(INSERT|UPDATE|DELETE|MERGE)\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
        static const QRegularExpression singleton(QStringLiteral("^\\s*EXECUTE\\s+PROCEDURE\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        const bool isWrite = writes.match(m_text).hasMatch();
        if (isWrite)
            m_affected = q.numRowsAffected();
        if (q.isSelect()) {
            m_record = q.record();
            const int cols = m_record.count();
            // A write's RETURNING, like EXECUTE PROCEDURE, gives one row; the driver would
            // hand that row over again on every fetch.
            const bool oneRow = isWrite || singleton.match(m_text).hasMatch();
            while ((!oneRow || m_rows.isEmpty()) && q.next()) {
                QVector<QVariant> r(cols);
                for (int c = 0; c < cols; ++c)
                    r[c] = q.value(c);
                m_rows.append(std::move(r));
            }
        }
        q.finish();
    }
    tx.commit();
    return *this;
}

bool Sql::next()
{
    if (m_pos + 1 >= m_rows.size()) {
        m_pos = m_rows.size();
        return false;
    }
    ++m_pos;
    return true;
}

bool Sql::first()
{
    m_pos = -1;
    return next();
}

bool Sql::seek(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    m_pos = row;
    return true;
}

QStringList Sql::columns() const
{
    QStringList out;
    for (int i = 0; i < m_record.count(); ++i)
        out << m_record.fieldName(i);
    return out;
}

int Sql::columnIndex(const QString& column) const
{
    const int i = m_record.indexOf(column);
    if (i < 0)
        throw SqlError(QStringLiteral("Coluna desconhecida: %1").arg(column), m_text);
    return i;
}

QVariant Sql::value(int column) const
{
    if (m_pos < 0 || m_pos >= m_rows.size())
        throw SqlError(QStringLiteral("Nenhuma linha corrente."), m_text);
    if (column < 0 || column >= m_record.count())
        throw SqlError(QStringLiteral("Coluna fora do resultado."), m_text);
    return m_rows[m_pos][column];
}

QVariant Sql::value(const QString& column) const { return value(columnIndex(column)); }
bool Sql::isNull(const QString& column) const { return value(column).isNull(); }

QString Sql::text(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return {};
    QString s = v.toString();
    if (m_record.field(columnIndex(column)).metaType().id() == QMetaType::QString) {
        // CHAR columns come back padded with blanks.
        qsizetype e = s.size();
        while (e > 0 && s[e - 1] == u' ') --e;
        s.truncate(e);
    }
    return s;
}

int Sql::integer(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString)
        return int(toMoney(v).units() / Money::Scale);
    return v.toInt();
}

qint64 Sql::int64(const QString& column) const
{
    const QVariant v = value(column);
    if (v.isNull())
        return 0;
    if (v.metaType().id() == QMetaType::QString)
        return toMoney(v).units() / Money::Scale;
    return v.toLongLong();
}

Money Sql::toMoney(const QVariant& v)
{
    if (v.isNull())
        return Money();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
        return Money::fromReais(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        // The driver may hand a scaled integer over as a double; 17 significant digits
        // carry it exactly enough for the rounding to four decimals to restore it.
        return Money::fromDecimalText(QString::number(v.toDouble(), 'g', 17)).value_or(Money());
    default:
        return Money::fromDecimalText(v.toString()).value_or(Money());
    }
}

Money Sql::money(const QString& column) const { return toMoney(value(column)); }
QDate Sql::date(const QString& column) const { return value(column).toDate(); }
QTime Sql::time(const QString& column) const { return value(column).toTime(); }
QDateTime Sql::dateTime(const QString& column) const { return value(column).toDateTime(); }
QByteArray Sql::bytes(const QString& column) const { return value(column).toByteArray(); }

qint64 nextKey(const QString& generator, Database& db)
{
    // A generator's name can't be bound; it must name one that exists, letters, digits and '_'.
    for (QChar c : generator)
        if (!(c.isLetterOrNumber() || c == u'_'))
            throw SqlError(QStringLiteral("Nome de gerador inválido: %1").arg(generator));
    Sql check(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NOME"), db);
    check.bind(QStringLiteral("NOME"), generator.toUpper()).exec();
    check.next();
    if (check.integer(QStringLiteral("N")) != 1)
        throw SqlError(QStringLiteral("Gerador inexistente: %1").arg(generator));
    const QString text = QStringLiteral("SELECT GEN_ID(") + generator.toUpper() + QStringLiteral(", 1) AS K FROM RDB$DATABASE");
    Sql q(text, db);
    q.exec();
    q.next();
    return q.int64(QStringLiteral("K"));
}
