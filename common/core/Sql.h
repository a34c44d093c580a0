#pragma once
// The SQL layer. Statements are text with :named placeholders; every value is bound with
// its type and never spliced into the text. A placeholder left unbound, or a value bound
// to a name the text doesn't have, is refused. NUMERIC values are read as Money.
//
// Every statement runs inside a transaction: the caller's Transaction when one is open,
// otherwise one of its own that commits when the statement is done. Errors throw SqlError
// (the database's message); an open Transaction then rolls back when it goes out of scope.

#include "Money.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <stdexcept>

class SqlError : public std::runtime_error {
public:
    SqlError(const QString& message, const QString& sql = {});
    // The text for the user. When another workstation's change stood in the way (see
    // isConflict) it is a sentence of ours, never the database's own words.
    const QString& message() const { return m_message; }
    const QString& sql() const { return m_sql; }
    // Another workstation's change, uncommitted or committed after this transaction began,
    // refused the statement: the whole operation may succeed when tried again.
    bool isConflict() const { return m_conflict; }
    // What the database said, unchanged (for a conflict message() is replaced).
    const QString& databaseText() const { return m_databaseText; }

    // A conflict that outlasted its retries; naoFeito names what was not done
    // ("O saldo do CAIXA não foi alterado"); empty says "A operação não foi feita".
    static SqlError conflict(const QString& naoFeito = {});

private:
    QString m_message;
    QString m_sql;
    QString m_databaseText;
    bool m_conflict = false;
};

struct ConnectionSettings {
    QString database;            // a path (embedded engine) or host:path (server)
    QString user = QStringLiteral("SYSDBA");
    QString password;            // see defaultPassword()
    QString role;

    static QString defaultPassword();
    // Defaults, then the environment (ORVALITH_DB_USER, ORVALITH_DB_PASSWORD, ORVALITH_DB_ROLE)
    // and the optional file Conexao.ini in the program's folder (keys User, Password, Role).
    static ConnectionSettings load(const QString& programFolder, const QString& database);
};

class Database {
public:
    explicit Database(const QString& connectionName = QStringLiteral("Conexao"));
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const ConnectionSettings& s, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString connectionName() const { return m_name; }
    QString databaseName() const;
    QSqlDatabase handle() const;

    bool inTransaction() const { return m_depth > 0; }

    // The session's connection (the data module's Conexao), set by whoever opened it.
    static Database& session();
    static bool hasSession();
    static void setSession(Database* db);

private:
    friend class Transaction;
    friend class Sql;
    void begin();
    void commit();
    void rollback();

    QString m_name;
    int m_depth = 0;
    bool m_doomed = false;
};

// All or nothing: writes made while it lives are committed by commit(), and rolled back
// when it is destroyed without commit (an exception, an early return). Nested
// transactions join the outer one; an inner one that is abandoned dooms the outer.
class Transaction {
public:
    explicit Transaction(Database& db = Database::session());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

class Sql {
public:
    explicit Sql(const QString& text, Database& db = Database::session());

    Sql& bind(const QString& name, const QString& v);
    Sql& bind(const QString& name, const char* v) { return bind(name, QString::fromUtf8(v)); }
    Sql& bind(const QString& name, int v);
    Sql& bind(const QString& name, qint64 v);
    Sql& bind(const QString& name, const Money& v);
    Sql& bind(const QString& name, const QDate& v);
    Sql& bind(const QString& name, const QTime& v);
    Sql& bind(const QString& name, const QDateTime& v);
    Sql& bind(const QString& name, const QByteArray& v);
    // A NULL of the given type (a date, a text …).
    Sql& bindNull(const QString& name, QMetaType::Type type = QMetaType::QString);
    // 'S' or 'N'.
    Sql& bindFlag(const QString& name, bool v) { return bind(name, QString(v ? "S" : "N")); }

    // Runs the statement; throws SqlError. Rows of a SELECT (or RETURNING) are read at once.
    Sql& exec();
    int rowsAffected() const { return m_affected; }

    // Rows, iterated as with a query: next() moves to the first row on its first call.
    bool next();
    bool first();
    int rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int row() const { return m_pos; }
    bool seek(int row);
    QStringList columns() const;

    QVariant value(const QString& column) const;
    QVariant value(int column) const;
    bool isNull(const QString& column) const;
    QString text(const QString& column) const;       // NULL reads as empty; CHAR padding removed
    int integer(const QString& column) const;        // NULL reads as 0
    qint64 int64(const QString& column) const;
    Money money(const QString& column) const;        // NULL reads as zero
    QDate date(const QString& column) const;
    QTime time(const QString& column) const;
    QDateTime dateTime(const QString& column) const;
    QByteArray bytes(const QString& column) const;

    const QString& textOf() const { return m_text; }

    // Converts a value as read from the driver into Money (four decimals).
    static Money toMoney(const QVariant& v);

private:
    Sql& bindValue(const QString& name, const QVariant& v, bool isMoney = false);
    int columnIndex(const QString& column) const;

    struct Bound {
        QVariant value;
        bool money = false;
        bool set = false;
    };
    Database& m_db;
    QString m_text;
    QStringList m_names;                // placeholder names in order of appearance
    QVector<int> m_nameStart, m_nameLen; // where each placeholder stands in m_text
    QHash<QString, Bound> m_bound;
    QSqlRecord m_record;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = -1;
    int m_affected = 0;
};

// Takes the next value of a generator atomically (never read-then-add).
qint64 nextKey(const QString& generator, Database& db = Database::session());
