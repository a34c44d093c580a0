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
#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <stdexcept>

class QSqlQuery;
class SqlCursor;
struct SqlColumns;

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
    // A statement the database refused: message() is a sentence of ours saying what was
    // not done and why in the user's words; the engine's own text stays in databaseText().
    static SqlError fromDatabase(const QString& databaseText, const QString& sql = {});
    // The user's sentence for what the engine said (a conflict, a value that doesn't fit
    // its column, a repeated key, a row still referenced, a missing value, anything else).
    static QString userMessage(const QString& databaseText);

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
    // What it was opened with: another connection to the same database, for work done on a
    // thread of its own.
    const ConnectionSettings& settings() const { return m_settings; }
    QString databaseName() const;
    QSqlDatabase handle() const;

    bool inTransaction() const { return m_depth > 0; }

    // Column names and types of a statement's result, read from the driver once per text
    // (asking for them costs a catalogue query per NUMERIC column).
    std::shared_ptr<const SqlColumns> columnsOf(const QString& positionalText, QSqlQuery& q);
    // A statement prepared inside the open transaction, reused by every execution of the
    // same text until the transaction ends (a prepared statement holds on to it).
    QSqlQuery* prepared(const QString& positionalText, QString* error);
    void dropPrepared(const QString& positionalText);

    // ---- whether a workstation is still at work
    // From now until this connection closes it holds its mark (nothing more when it already
    // does): a lock row in a transaction of its own on this same attachment, never committed.
    // A connection that dies (a killed program, a machine switched off) loses it with its
    // attachment. Taken before the connection writes its CURRENT_CONNECTION into a row that
    // other workstations judge (see conexaoViva). Throws SqlError.
    void marcarViva();
    // The mark passes to a new transaction of its own, held before the old one ends: an open
    // transaction keeps the database from clearing the row versions written after it began, so
    // the mark's never lives long. Done every few seconds by itself where the thread runs an
    // event loop (the program's); nothing without a mark. Never throws: a mark that could not
    // pass stays where it was.
    void renovarMarca();
    // How often a mark moves by itself (milliseconds; 15 s unless a test shortens it), for the
    // marks taken from then on.
    static void setRenovacaoMarcaMs(int ms);
    // Whether the attachment `conexao` (a CURRENT_CONNECTION) holds its mark now: asked
    // without waiting, and answered alike to every login (the server's monitoring tables show
    // a login without administrator rights only its own attachments). Throws SqlError.
    bool conexaoViva(qint64 conexao);

    // Tests: a statement that runs longer than `segundos` (a wait on a lock another connection
    // never lets go of) is cancelled, and fails with an SqlError saying so; 0 (the program's
    // default) never cancels.
    static void limitarEsperas(int segundos);

    // The session's connection (the data module's Conexao), set by whoever opened it.
    static Database& session();
    static bool hasSession();
    static void setSession(Database* db);

private:
    friend class Transaction;
    friend class Sql;
    friend class SqlCursor;
    void begin();
    void commit();
    void rollback();
    void endOfTransaction();
    void liberarMarca();

    QString m_name;
    ConnectionSettings m_settings;
    int m_depth = 0;
    bool m_doomed = false;
    QHash<QString, std::shared_ptr<const SqlColumns>> m_columns;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared;
    QSet<SqlCursor*> m_cursors;
    struct MarcaViva;
    MarcaViva* m_marca = nullptr;   // this connection's mark, while it holds one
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

// A write by a key that another workstation changed or removed after the screen read it
// changed no row: nothing of its operation may stand (its audit row included), and the user is
// told what happened instead of a success. Thrown by Sql::exigirLinha().
class RegistroAusente : public SqlError {
public:
    RegistroAusente();
    static const QString Texto; // "Este Registro foi Alterado ou Excluído em Outra Estação! Nada foi Gravado."

protected:
    explicit RegistroAusente(const QString& texto);
};

// A deletion of a record another workstation (or this one, a moment ago) deleted already:
// nothing is written a second time, no audit row. Thrown by exigirRegistro(); a screen that
// catches RegistroAusente (show the text, reload the list) catches it too.
class RegistroJaExcluido : public RegistroAusente {
public:
    RegistroJaExcluido();
    static const QString Texto; // "Este Registro já foi Excluído! Nada foi Gravado."
};

// A register's record as the writes by key see it, as two fixed statements of the register's
// own, each with the record's key bound as :K:
//   leitura  locks the record's row and reads whether its own flag ('S': "EXCLUIDO",
//            "DEMITIDO") says it is deleted, as EXCLUIDO ('N' for a register without one):
//            "SELECT EXCLUIDO AS EXCLUIDO FROM CLIENTE WHERE ID_CLIENTE = :K WITH LOCK";
//   anulacao finds the record's mark in the recycle bin, for a register deleted there
//            ("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_FORNECEDOR = :K"), or is empty.
struct Cadastro {
    QString leitura;
    QString anulacao;
};

// What a write by key is about to do to the record a screen opened: save it, save it though
// it was read deleted (a list of inactive records opens them to alter; its state is then
// compared as read, by exigirComoLido), or delete it.
enum class Escrita { Alterar, AlterarExcluido, Excluir };

// The shared rule of every write by key to a register's record: it lands only on the record
// the screen read, still there and not deleted. Call it inside the write's transaction before
// its first write. It locks the record's row for that transaction (another workstation's
// save or deletion of it waits, or meets a conflict and is run again), then throws:
//   RegistroAusente when no row holds the key any more (re-keyed or removed elsewhere), or,
//   for Alterar, when the record is deleted (a save never brings a deleted record back);
//   RegistroJaExcluido when an Excluir finds the record deleted already.
// A register whose key can be changed and given to another record checks the record's
// identity too, with exigirComoLido().
void exigirRegistro(const Cadastro& c, const QVariant& chave, Escrita escrita, Database& db = Database::session());

// The record under the key is still the one the screen read, as it read it: each of `colunas`
// that the reading held (`lido`) holds the same value in `atual`, read again under the lock
// of exigirRegistro() by the same reader. Another record given the key meanwhile, or the
// record changed at another workstation, throws RegistroAusente.
template <typename Celulas>
void exigirComoLido(const Celulas& lido, const Celulas& atual, const QStringList& colunas)
{
    for (const QString& c : colunas)
        if (lido.contains(c) && (!atual.contains(c) || atual.value(c) != lido.value(c)))
            throw RegistroAusente();
}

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
    // The same Sql may be bound again and run again (one row of a batch after another):
    // inside a Transaction its statement is prepared once.
    Sql& exec();
    // Runs a SELECT and hands each row to porLinha as it is read, with this Sql standing on it
    // (cells as after next()); the rows are not kept. Inside a Transaction it reads in that
    // transaction, so several such reads see one snapshot. Throws SqlError.
    void forEach(const std::function<void(const Sql&)>& porLinha);
    // Runs a SELECT as a cursor that reads its rows as they are asked for (see SqlCursor).
    std::unique_ptr<SqlCursor> openCursor();
    int rowsAffected() const { return m_affected; }
    // After exec() of an UPDATE or DELETE by a key: throws RegistroAusente when no row changed.
    Sql& exigirLinha();

    // Rows, iterated as with a query: next() moves to the first row on its first call.
    bool next();
    bool first();
    int rowCount() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int row() const { return m_pos; }
    bool seek(int row);
    QStringList columns() const;

    // Index of a column of the result (case-insensitive), or -1.
    int indexOf(const QString& column) const;

    // Cells by column index (the fast path) and by name.
    QVariant value(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    int integer(int column) const;
    qint64 int64(int column) const;
    Money money(int column) const;
    QDate date(int column) const { return value(column).toDate(); }
    QTime time(int column) const { return value(column).toTime(); }
    QDateTime dateTime(int column) const { return value(column).toDateTime(); }
    QByteArray bytes(int column) const { return value(column).toByteArray(); }

    QVariant value(const QString& column) const;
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
    friend class SqlCursor;
    Sql& bindValue(const QString& name, const QVariant& v, bool isMoney = false);
    int columnIndex(const QString& column) const;
    QString positionalText();
    const QVariant& cell(int column) const;
    // exec()'s work; each row of a SELECT goes to porLinha when given, else into m_rows.
    void run(const std::function<void(const Sql&)>* porLinha);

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
    QString m_positional;               // the text as sent, rebuilt only when money binds change
    QVector<bool> m_positionalMoney;
    std::shared_ptr<const SqlColumns> m_columns;
    QVector<QVector<QVariant>> m_rows;
    int m_pos = -1;
    int m_affected = 0;
};

// The columns of a result: names, and which are NUMERIC (read as Money) or text.
struct SqlColumns {
    QStringList names;
    QVector<bool> numeric;   // a scaled number: the driver hands it over as a double
    QVector<bool> text;      // CHAR/VARCHAR: CHAR padding is removed when read as text
    QHash<QString, int> index;   // upper-cased name -> position (the first of equal names)
    int indexOf(const QString& column) const;
};

// A SELECT whose rows are read as they are asked for: a list of a growing table opens with
// its first page, whatever the table's size, and holds one page of the driver's buffers.
//
// Outside a Transaction the cursor runs in a read transaction of its own, which the driver
// starts for the statement and ends when the cursor is destroyed; writes made meanwhile
// through Transaction on the same connection are not affected by it, nor it by them (it
// keeps reading the rows as they were when it opened). Opened while a Transaction is
// active it would be closed by that transaction's end, so then it reads its rows at once.
// Closing the Database closes its cursors (they then read as finished).
class SqlCursor {
public:
    ~SqlCursor();
    SqlCursor(const SqlCursor&) = delete;
    SqlCursor& operator=(const SqlCursor&) = delete;

    QStringList columns() const { return m_columns->names; }
    int indexOf(const QString& column) const { return m_columns->indexOf(column); }

    // Moves to the next row; false at the end. Throws SqlError.
    bool next();
    bool atEnd() const { return m_atEnd; }
    int rowsRead() const { return m_read; }

    QVariant value(int column) const;
    bool isNull(int column) const;
    QString text(int column) const;
    Money money(int column) const;
    int integer(int column) const;

private:
    friend class Sql;
    friend class Database;
    SqlCursor(Database& db, const QString& text);
    void close();

    Database* m_db;
    QString m_text;
    std::unique_ptr<QSqlQuery> m_query;     // live: rows come from the driver
    std::unique_ptr<Sql> m_all;             // opened inside a Transaction: rows read at once
    std::shared_ptr<const SqlColumns> m_columns;
    QVector<QVariant> m_row;
    bool m_atEnd = false;
    int m_read = 0;
};

// A list's statement, for a model that streams it and sorts it in SQL: the SELECT without
// ORDER BY, what binds its :placeholders, and the list's own order (also what keeps equal
// values of a sorted column in a steady order).
struct ListQuery {
    QString select;
    std::function<void(Sql&)> bind;
    QString order;   // "DATA, HORA, ID_LOG"
    // What keeps equal values of a sorted column in a steady order when the list's own order
    // leaves that to the rows' reading (a statement whose index-read key is followed by rows
    // that come in their own order); empty: the order.
    QString tieBreak;
};

// Takes the next value of a generator atomically (never read-then-add).
qint64 nextKey(const QString& generator, Database& db = Database::session());
