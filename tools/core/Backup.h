#pragma once
// Backup and restore of the database through Firebird's services (service_mgr): with the
// embedded engine for a plain path, on the server for host:path.
//
// A backup writes QEV_<store>_Backup_dd_mm_yyyy(hhnnss).gbk into the chosen folder: on
// this machine under the temporary name <that name>.parcial, renamed when complete.
// A restore never writes over the database it replaces: it restores into a new file beside
// it, checks that file, and only then, with every connection of this program closed, puts
// it in the place of the old one. When anything fails the old file stays as it was.
//
// A service that goes silent (no progress line, no request for data) for longer than the
// time limit is given up on: the operation ends with our message instead of waiting on it
// for ever. The limit is ServiceTimeout (seconds) in Conexao.ini of the program's folder;
// 300 seconds when missing.

#include "Sql.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class DatabaseBackup {
public:
    struct Result {
        bool ok = false;
        QString file;        // backup: the file written; restore: the backup file read
        QString error;       // why it failed: the database server's text or ours
        QStringList lines;   // the service's progress lines, as received
        // Restore only: the database file was replaced by the restored one.
        bool replaced = false;
        // Restore only: the connections could not be reopened afterwards (the reason).
        QString reopenError;
        // The audit row could not be written (the database's message); the operation stands.
        QString auditError;
    };

    // Called with each progress line as it arrives (the screen appends it to its log).
    using LineSink = std::function<void(const QString& line)>;

    // What a restore needs from its caller, around the moment the file is replaced.
    struct RestoreHooks {
        // Close every connection this program holds to the database.
        std::function<void()> closeConnections;
        // Open them again; false (with the reason) when that fails. Called whenever
        // closeConnections was called, whether the file was replaced or not.
        std::function<bool(QString* error)> reopenConnections;
    };

    // `database` is a path (embedded engine) or host:path (server), as line 1 of Param.ini;
    // the user and password come from the connection settings of `programFolder`.
    explicit DatabaseBackup(const QString& database, const QString& programFolder);

    void setLineSink(LineSink sink) { m_sink = std::move(sink); }
    // How long the service may go without a sign of progress, in milliseconds.
    int serviceTimeoutMs() const { return m_serviceTimeoutMs; }
    void setServiceTimeoutMs(int ms) { m_serviceTimeoutMs = ms; }
    static constexpr int kDefaultServiceTimeoutSeconds = 300;
    const ConnectionSettings& settings() const { return m_settings; }

    // Backs the database up into `folder` (created when missing), named after `storeName`
    // and the clock's moment at the start. Writes the audit row "Criou Backup -> <file>"
    // through the session's connection when one is open.
    Result backup(const QString& folder, const QString& storeName);

    // Restores `backupFile` in the place of the database. The file is read by this program
    // and handed to the service, so it may be anywhere this machine can read. The database
    // must be a file of this machine (a plain path, or localhost:path). After the
    // replacement (and the reopening) it writes the audit row "Restaurou Backup -> <file>"
    // through the session's connection when one is open.
    Result restore(const QString& backupFile, const RestoreHooks& hooks);

    // Hooks for the usual case: the session's connection (Database::session()) is the only one.
    RestoreHooks sessionHooks() const;

    // QEV_<store>_Backup_dd_mm_yyyy(hhnnss).gbk, the store name made safe for a file name.
    static QString fileName(const QString& storeName, const QDateTime& moment);
    // The store name without the characters a file name can't hold (\ / : * ? " < > | and
    // control characters), blanks at either end removed.
    static QString safeStoreName(const QString& storeName);
    // <program folder>/BANCO DE DADOS/Backups
    static QString defaultFolder(const QString& programFolder);
    // The store's trade name, PARAMETROS.NOME_FANTASIA.
    static QString storeName(Database& db = Database::session());
    // A path as a file dialog may give it, between double quotes when it holds blanks:
    // the quotes are dropped.
    static QString unquotePath(const QString& path);

    // "host:path" → host and path; a plain path (or C:\…) has an empty host.
    static void splitDatabase(const QString& database, QString* host, QString* path);

private:
    bool isLocal() const;
    QString serviceName() const;
    QString onServer(const QString& path) const; // host:path again, for a connection
    void emitLine(Result& r, const QString& line) const;
    void removeRestoreLeftovers() const;

    QString m_database;
    QString m_host;
    QString m_path;
    ConnectionSettings m_settings;
    LineSink m_sink;
    int m_serviceTimeoutMs = kDefaultServiceTimeoutSeconds * 1000;
};
