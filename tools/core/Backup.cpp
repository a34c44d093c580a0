/*
 * Backs up and restores a Firebird database through the services API. A Service attaches to the
 * service manager, starts a request built as a parameter block, and drains the verbose output;
 * during a restore it also feeds the backup file to the engine. backup writes under a temporary
 * name and renames the file when the service finishes. restore builds a new database beside the
 * live one and checks that it opens, isn't shut down and holds PARAMETROS. It then closes this
 * program's connections through hooks, makes sure nobody else is attached, and only then replaces
 * the file. SafeFile locks keep runs from overlapping, and the leftovers of interrupted runs are
 * removed first.
 */
#include "Backup.h"

#include "Clock.h"
#include "SafeFile.h"
#include "Sessao.h"
#include "MotivoArquivo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringDecoder>
#include <QSysInfo>

#include <vector>

#include <ibase.h>

namespace {

// Page buffers written into the restored database's header.
constexpr int kRestoreBuffers = 3000;

// A backup being written, and a restored database not yet in place.
const QString kPartial = QStringLiteral(".parcial");
// Added to the live database's path for the database being restored; a number follows when that
// name is taken.
const QString kRestoring = QStringLiteral(".restaurando");

QString decodeServerText(const QByteArray& bytes)
{
    // Server texts are tried as UTF-8 first; on a decoding error the same bytes are read in the
    // local 8-bit encoding instead.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8.decode(bytes);
    if (!utf8.hasError())
        return s;
    return QString::fromLocal8Bit(bytes);
}

QString statusText(const ISC_STATUS* status)
{
    QStringList parts;
    char buf[1024];
    const ISC_STATUS* p = status;
    // fb_interpret advances p through the status vector, one message per call, and returns 0 when
    // no message is left.
    while (fb_interpret(buf, sizeof buf, &p)) {
        QString s = decodeServerText(QByteArray(buf)).trimmed();
        // Firebird starts secondary messages with '-', which is dropped so that the lines read as
        // plain sentences.
        if (s.startsWith(u'-'))
            s.remove(0, 1);
        if (!s.isEmpty())
            parts << s;
    }
    if (parts.isEmpty())
        return QStringLiteral("Erro desconhecido do serviço do banco de dados.");
    return parts.join(u'\n');
}

// Service parameter blocks. Attach strings carry a one-byte length, start strings two bytes;
// numbers are four bytes, low byte first.
void addAttachString(QByteArray& b, int tag, const QByteArray& v)
{
    // The one-byte length limits attach strings to 255 bytes, so longer user names or passwords
    // are cut there.
    const QByteArray s = v.left(255);
    b.append(char(tag));
    b.append(char(s.size()));
    b.append(s);
}

void addString(QByteArray& b, int tag, const QByteArray& v)
{
    b.append(char(tag));
    // Low byte first: a 300-byte path is written as 0x2C, 0x01.
    b.append(char(v.size() & 0xFF));
    b.append(char((v.size() >> 8) & 0xFF));
    b.append(v);
}

void addInt(QByteArray& b, int tag, quint32 v)
{
    b.append(char(tag));
    // E.g. 3000 becomes B8 0B 00 00.
    for (int k = 0; k < 4; ++k)
        b.append(char((v >> (8 * k)) & 0xFF));
}

// One attachment to the service manager, running one service.
class Service {
public:
    Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;
    // Copying is deleted so that a handle is detached only once, here, on every path out of the
    // caller.
    ~Service()
    {
        if (m_handle) {
            ISC_STATUS_ARRAY st{};
            isc_service_detach(st, &m_handle);
        }
    }

    bool attach(const QString& name, const ConnectionSettings& s, QString* error)
    {
        QByteArray spb;
        spb.append(char(isc_spb_version));
        spb.append(char(isc_spb_current_version));
        addAttachString(spb, isc_spb_user_name, s.user.toUtf8());
        addAttachString(spb, isc_spb_password, s.password.toUtf8());
        if (!s.role.isEmpty())
            addAttachString(spb, isc_spb_sql_role_name, s.role.toUtf8());
        // File names in the start block are UTF-8.
        spb.append(char(isc_spb_utf8_filename));
        // This flag carries an empty value: a single zero length byte.
        spb.append(char(0));
        ISC_STATUS_ARRAY st{};
        const QByteArray svc = name.toUtf8();
        if (isc_service_attach(st, 0, svc.constData(), &m_handle, static_cast<unsigned short>(spb.size()),
                               spb.constData())) {
            // Keeps the destructor from detaching a handle that never attached.
            m_handle = 0;
            *error = statusText(st);
            return false;
        }
        return true;
    }

    bool start(const QByteArray& request, QString* error)
    {
        ISC_STATUS_ARRAY st{};
        if (isc_service_start(st, &m_handle, nullptr, static_cast<unsigned short>(request.size()),
                              request.constData())) {
            *error = statusText(st);
            return false;
        }
        return true;
    }

    // Reads the service's output line by line until it ends. With `input`, the service
    // reads its backup file from it: each chunk it asks for is sent with the next query,
    // and an empty chunk tells it the file has ended. A service that neither writes a line
    // nor asks for data for `silenceMs` is stuck (its engine waiting on something that will
    // not come): then this gives up with `silentError`.
    bool drain(QFile* input, const std::function<void(const QString&)>& onLine, int silenceMs,
               const QString& silentError, QString* error)
    {
        // Asking for isc_info_svc_stdin makes the service report how many backup bytes it wants
        // next; without input only output lines are requested.
        QByteArray items;
        if (input)
            items.append(char(isc_info_svc_stdin));
        items.append(char(isc_info_svc_line));

        QByteArray wait; // wait at most one second for each answer
        wait.append(char(isc_info_svc_timeout));
        wait.append(char(4));
        wait.append(char(0));
        for (int k = 0; k < 4; ++k)
            wait.append(char(k == 0 ? 1 : 0));

        std::vector<char> answer(16384);
        quint32 wanted = 0;
        QElapsedTimer quiet;
        quiet.start();
        for (;;) {
            QByteArray send = wait;
            if (wanted > 0 && input) {
                // The send block's size is an unsigned short. The room is what is left of 0xFFFF
                // after the timeout item, 3 bytes for the chunk's tag and length, and 1 for
                // isc_info_end. With the 7-byte timeout item that leaves 65523 bytes.
                const qint64 room = 0xFFFF - 1 - send.size() - 3 - 1;
                // At end of file the read returns an empty chunk, and sending it tells the service
                // that the backup has ended.
                QByteArray chunk = input->read(qMin<qint64>(wanted, room));
                if (input->error() != QFileDevice::NoError) {
                    *error = QStringLiteral("Erro ao ler o arquivo de backup: %1").arg(MotivoArquivo::motivo(*input));
                    return false;
                }
                send.append(char(isc_info_svc_line)); // data for the service travels as a "line"
                send.append(char(chunk.size() & 0xFF));
                send.append(char((chunk.size() >> 8) & 0xFF));
                send.append(chunk);
            }
            send.append(char(isc_info_end));

            ISC_STATUS_ARRAY st{};
            if (isc_service_query(st, &m_handle, nullptr, static_cast<unsigned short>(send.size()), send.constData(),
                                  static_cast<unsigned short>(items.size()), items.constData(),
                                  static_cast<unsigned short>(answer.size()), answer.data())) {
                *error = statusText(st);
                return false;
            }

            bool more = false;
            bool progress = false;
            wanted = 0;
            const char* p = answer.data();
            const char* const end = p + answer.size();
            // The answer is a sequence of tagged items ending with isc_info_end; the buffer's end
            // also stops the walk.
            while (p < end && *p != isc_info_end) {
                const char item = *p++;
                switch (item) {
                case isc_info_svc_line: {
                    if (end - p < 2) {
                        *error = QStringLiteral("Resposta incompleta do serviço do banco de dados.");
                        return false;
                    }
                    int len = int(isc_vax_integer(p, 2));
                    p += 2;
                    // The announced length is clamped to the bytes left in the buffer, so the copy
                    // below stays inside the answer.
                    len = int(qMin<qint64>(len, end - p));
                    if (len > 0) {
                        onLine(decodeServerText(QByteArray(p, len)).trimmed());
                        more = true;
                        progress = true;
                    }
                    p += len;
                    break;
                }
                case isc_info_svc_stdin:
                    if (end - p < 4) {
                        *error = QStringLiteral("Resposta incompleta do serviço do banco de dados.");
                        return false;
                    }
                    // The number of bytes the service asks for, sent with the next query; zero
                    // means it needs nothing now.
                    wanted = quint32(isc_vax_integer(p, 4));
                    p += 4;
                    if (wanted > 0)
                        more = progress = true;
                    break;
                // These tags mean "ask again" but are not progress, so the silence timer keeps
                // running through them.
                case isc_info_truncated:
                case isc_info_svc_timeout:
                case isc_info_data_not_ready:
                    more = true;
                    break;
                default:
                    *error = QStringLiteral("Resposta inesperada do serviço do banco de dados (%1).").arg(int(item));
                    return false;
                }
            }
            // No line, no request for data and no "ask again": the service has finished.
            if (!more)
                return true;
            if (progress)
                quiet.restart();
            else if (quiet.hasExpired(silenceMs)) {
                *error = silentError;
                return false;
            }
        }
    }

private:
    isc_svc_handle m_handle = 0;
};

// Opens a connection for a check, and closes it when done.
class CheckConnection {
public:
    // Each check opens its own named connection, and the destructor closes it even when a query
    // throws.
    explicit CheckConnection(const QString& name)
        : m_db(name)
    {
    }
    ~CheckConnection() { m_db.close(); }
    Database& db() { return m_db; }

private:
    Database m_db;
};

// A time limit in whole seconds, as the user is told it.
int seconds(int ms)
{
    // Rounds up, so 1500 ms is told as 2 seconds and 60000 ms as 60.
    return (ms + 999) / 1000;
}

bool writeAudit(const QString& text, QString* error)
{
    // With no open session the audit is skipped and counts as success; a SqlError from
    // RegistrarLog becomes *error rather than failing the caller.
    if (!Database::hasSession() || !Database::session().isOpen())
        return true;
    try {
        RegistrarLog(text);
    } catch (const SqlError& e) {
        *error = e.message();
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------- names

QString DatabaseBackup::safeStoreName(const QString& storeName)
{
    // Drops control characters and characters that Windows forbids in file names, then trims the
    // result: "Loja: Centro/1" becomes "Loja Centro1".
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    QString out;
    out.reserve(storeName.size());
    for (const QChar c : storeName) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c))
            continue;
        out += c;
    }
    return out.trimmed();
}

QString DatabaseBackup::fileName(const QString& storeName, const QDateTime& moment)
{
    // Gives QEV_<store>_Backup_dd_MM_yyyy(HHmmss).gbk, so the name has a resolution of one second.
    return QStringLiteral("QEV_") + safeStoreName(storeName) + QStringLiteral("_Backup_")
        + moment.date().toString(QStringLiteral("dd_MM_yyyy")) + u'('
        + moment.time().toString(QStringLiteral("HHmmss")) + QStringLiteral(").gbk");
}

QString DatabaseBackup::defaultFolder(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("BANCO DE DADOS/Backups"));
}

QString DatabaseBackup::storeName(Database& db)
{
    Sql q(QStringLiteral("SELECT NOME_FANTASIA FROM PARAMETROS"), db);
    q.exec();
    return q.next() ? q.text(QStringLiteral("NOME_FANTASIA")) : QString();
}

QString DatabaseBackup::unquotePath(const QString& path)
{
    // Removes one pair of surrounding quotes, and only when the path both starts and ends with
    // one.
    if (path.size() >= 2 && path.startsWith(u'"') && path.endsWith(u'"'))
        return path.mid(1, path.size() - 2);
    return path;
}

void DatabaseBackup::splitDatabase(const QString& database, QString* host, QString* path)
{
    // A colon after the second character separates a host; "C:\…" is a drive.
    const int colon = database.indexOf(u':');
    // "C:\db.fdb" has its colon at index 1 and is a local path. "srv/3050:C:\db.fdb" gives host
    // "srv/3050" and path "C:\db.fdb".
    if (colon > 1) {
        *host = database.left(colon);
        *path = database.mid(colon + 1);
    } else {
        host->clear();
        *path = database;
    }
}

// ---------------------------------------------------------------- DatabaseBackup

DatabaseBackup::DatabaseBackup(const QString& database, const QString& programFolder)
    : m_database(database)
    , m_settings(ConnectionSettings::load(programFolder, database))
{
    splitDatabase(database, &m_host, &m_path);
    const QString ini = QDir(programFolder).filePath(QStringLiteral("Conexao.ini"));
    // ServiceTimeout is in seconds and is used only when it is a positive integer, capped at 24
    // hours; otherwise the member keeps its initial value.
    if (!programFolder.isEmpty() && QFile::exists(ini)) {
        bool ok = false;
        const int s = QSettings(ini, QSettings::IniFormat).value(QStringLiteral("ServiceTimeout")).toInt(&ok);
        if (ok && s > 0)
            m_serviceTimeoutMs = qMin(s, 24 * 3600) * 1000;
    }
}

bool DatabaseBackup::isLocal() const
{
    if (m_host.isEmpty())
        return true;
    const QString h = m_host.section(u'/', 0, 0); // "host/port"
    return h.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || h == QStringLiteral("127.0.0.1")
        || h.compare(QSysInfo::machineHostName(), Qt::CaseInsensitive) == 0;
}

QString DatabaseBackup::serviceName() const
{
    return m_host.isEmpty() ? QStringLiteral("service_mgr") : m_host + QStringLiteral(":service_mgr");
}

QString DatabaseBackup::onServer(const QString& path) const
{
    // Prefixes the host, so a path on this machine can be opened through the same server as the
    // live database.
    return m_host.isEmpty() ? path : m_host + u':' + path;
}

void DatabaseBackup::emitLine(Result& r, const QString& line) const
{
    // Every line is kept in the Result and, when a sink is set, passed on at once as it arrives.
    r.lines << line;
    if (m_sink)
        m_sink(line);
}

DatabaseBackup::Result DatabaseBackup::backup(const QString& folder, const QString& storeName)
{
    Result r;
    const QDateTime started = Clock::now();
    // On a server the folder is the server's; only here can it be made.
    if (isLocal() && !QDir().mkpath(folder)) {
        r.error = QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(folder));
        return r;
    }
    const QString file = QDir::toNativeSeparators(QDir(folder).filePath(fileName(storeName, started)));
    r.file = file;

    // Here the service writes under a temporary name, and the file takes the backup's name
    // only once the service has finished: a backup cut short never looks like the latest
    // backup. What an earlier one cut short left is removed first. (A server's folder is
    // out of this program's reach: there the service writes the named file itself.)
    std::unique_ptr<QLockFile> held;
    QString target = file;
    if (isLocal()) {
        // The folder lock keeps two backups of this machine from writing into the same folder at
        // once.
        held = SafeFile::lock(folder, 5000);
        if (!held) {
            r.error = QStringLiteral("Outro backup está sendo gravado em %1. Tente novamente quando ele terminar.")
                          .arg(QDir::toNativeSeparators(folder));
            return r;
        }
        // Only files matching the backup pattern with the .parcial suffix are removed, never
        // finished backups.
        SafeFile::removeLeftovers(folder, {QStringLiteral("QEV_*.gbk") + kPartial});
        removeRestoreLeftovers();
        target = file + kPartial;
    }

    QByteArray request;
    request.append(char(isc_action_svc_backup));
    addString(request, isc_spb_dbname, m_path.toUtf8());
    addString(request, isc_spb_bkp_file, target.toUtf8());
    // Asks the service to ignore limbo transactions and write the non-transportable format.
    addInt(request, isc_spb_options, isc_spb_bkp_ignore_limbo | isc_spb_bkp_non_transportable);
    // Verbose output gives drain its lines, and each line also counts as progress against the
    // silence limit.
    request.append(char(isc_spb_verbose));

    Service svc;
    const auto onLine = [&](const QString& line) { emitLine(r, line); };
    const QString silent =
        QStringLiteral("O serviço do banco de dados parou de responder por %1 segundos e o backup foi interrompido. "
                       "Tente novamente; se persistir, feche os programas que usam o banco de dados.")
            .arg(seconds(m_serviceTimeoutMs));
    // The conditions short-circuit, so r.error holds the message of the first step that failed.
    if (!svc.attach(serviceName(), m_settings, &r.error) || !svc.start(request, &r.error)
        || !svc.drain(nullptr, onLine, m_serviceTimeoutMs, silent, &r.error)) {
        if (isLocal())
            QFile::remove(target); // a part written before the failure is no backup
        return r;
    }
    if (target != file) {
        QString why;
        // The rename happens only after the service has reported its end; if it fails, the partial
        // file is removed and no backup is left.
        if (!SafeFile::replace(target, file, &why)) {
            r.error = QStringLiteral("Não foi possível gravar o backup %1: %2").arg(file, why);
            QFile::remove(target);
            return r;
        }
    }
    r.ok = true;
    // A failed audit leaves the backup counted as done and is only reported in auditError.
    writeAudit(QStringLiteral("Criou Backup -> ") + file, &r.auditError);
    return r;
}

void DatabaseBackup::removeRestoreLeftovers() const
{
    // Only when no restore of this machine is at work on the same database.
    const QFileInfo live(m_path);
    // A zero wait: when a restore holds the database's lock, its files are left alone.
    if (const auto held = SafeFile::lock(live.absoluteFilePath(), 0))
        SafeFile::removeLeftoversStartingWith(live.absolutePath(), live.fileName() + kRestoring);
}

DatabaseBackup::RestoreHooks DatabaseBackup::sessionHooks() const
{
    RestoreHooks h;
    // The hooks work on the global session. reopenConnections captures a copy of the settings, so
    // it does not depend on this object's lifetime.
    h.closeConnections = [] {
        if (Database::hasSession())
            Database::session().close();
    };
    const ConnectionSettings s = m_settings;
    h.reopenConnections = [s](QString* error) {
        if (!Database::hasSession())
            return true;
        return Database::session().open(s, error);
    };
    return h;
}

DatabaseBackup::Result DatabaseBackup::restore(const QString& backupFile, const RestoreHooks& hooks)
{
    Result r;
    r.file = backupFile;
    // The new database has to be written beside the live file and then renamed over it, which
    // needs the database's own file system.
    if (!isLocal()) {
        r.error = QStringLiteral("A restauração só pode ser feita no computador onde está o banco de dados (%1).")
                      .arg(m_host);
        return r;
    }
    const QFileInfo live(m_path);
    if (!live.isFile()) {
        r.error = QStringLiteral("O banco de dados %1 não foi encontrado.").arg(QDir::toNativeSeparators(m_path));
        return r;
    }
    QFile input(backupFile);
    if (!input.open(QIODevice::ReadOnly)) {
        r.error = QStringLiteral("Não foi possível abrir o arquivo de backup %1: %2")
                      .arg(QDir::toNativeSeparators(backupFile), MotivoArquivo::motivo(input));
        return r;
    }

    // One restore at a time; what a restore cut short left beside the database goes first.
    const QString livePath = live.absoluteFilePath();
    // The lock on the live path serializes restores, and it also makes removeRestoreLeftovers skip
    // while one is running.
    const auto held = SafeFile::lock(livePath, 5000);
    if (!held) {
        r.error = QStringLiteral("Outra restauração do banco de dados %1 está em andamento.")
                      .arg(QDir::toNativeSeparators(m_path));
        return r;
    }
    SafeFile::removeLeftoversStartingWith(live.absolutePath(), live.fileName() + kRestoring);

    // The new file lives beside the old one, so that the replacement is a rename.
    QString fresh = livePath + kRestoring;
    // If an old file couldn't be removed, a free name is chosen instead: ".restaurando2",
    // ".restaurando3" and so on.
    for (int n = 2; QFileInfo::exists(fresh); ++n)
        fresh = livePath + kRestoring + QString::number(n);
    const auto discardFresh = [&] { QFile::remove(fresh); };

    // The service reads the backup from us rather than from the file itself: a backup that
    // ends too early is then an error, and the engine never asks for "the next volume".
    QByteArray request;
    request.append(char(isc_action_svc_restore));
    // "stdin" makes the service ask drain for the backup's bytes instead of opening a file itself.
    addString(request, isc_spb_bkp_file, QByteArrayLiteral("stdin"));
    addString(request, isc_spb_dbname, QDir::toNativeSeparators(fresh).toUtf8());
    addInt(request, isc_spb_options, isc_spb_res_create | isc_spb_res_use_all_space);
    addInt(request, isc_spb_res_buffers, kRestoreBuffers);
    request.append(char(isc_spb_verbose));

    {
        Service svc;
        const auto onLine = [&](const QString& line) { emitLine(r, line); };
        const QString silent = QStringLiteral("O serviço do banco de dados parou de responder por %1 segundos e a "
                                              "restauração foi interrompida; o banco de dados não foi alterado.")
                                   .arg(seconds(m_serviceTimeoutMs));
        if (!svc.attach(serviceName(), m_settings, &r.error) || !svc.start(request, &r.error)
            || !svc.drain(&input, onLine, m_serviceTimeoutMs, silent, &r.error)) {
            discardFresh();
            return r;
        }
    }
    input.close();

    // The restored file must be whole (a restore cut short leaves it shut down) and be a
    // database of this system.
    {
        CheckConnection check(QStringLiteral("BackupRestauradoVerificacao"));
        ConnectionSettings s = m_settings;
        // The new file is opened through the same host as the live database.
        s.database = onServer(fresh);
        QString err;
        bool good = check.db().open(s, &err);
        if (good) {
            try {
                Sql mode(QStringLiteral("SELECT MON$SHUTDOWN_MODE AS MODO FROM MON$DATABASE"), check.db());
                mode.exec();
                // A non-zero MON$SHUTDOWN_MODE means the restored database is still shut down.
                if (!mode.next() || mode.integer(QStringLiteral("MODO")) != 0) {
                    good = false;
                    err = QStringLiteral("A restauração não foi concluída: o banco restaurado ficou incompleto.");
                } else {
                    // A database without the PARAMETROS table is treated as belonging to some
                    // other system.
                    Sql table(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PARAMETROS'"),
                              check.db());
                    table.exec();
                    if (!table.next() || table.integer(QStringLiteral("N")) == 0) {
                        good = false;
                        err = QStringLiteral("O arquivo %1 não é um backup do banco de dados do sistema.")
                                  .arg(QDir::toNativeSeparators(backupFile));
                    }
                }
            } catch (const SqlError& e) {
                good = false;
                err = e.message();
            }
        }
        // Closed explicitly so that the new file is not held open when it is renamed.
        check.db().close();
        if (!good) {
            r.error = err;
            discardFresh();
            return r;
        }
    }

    // Now the replacement, with this program's connections closed.
    if (hooks.closeConnections)
        hooks.closeConnections();
    const auto reopen = [&] {
        // If reopening fails without a message, a generic one is set so the failure is still
        // reported.
        if (hooks.reopenConnections && !hooks.reopenConnections(&r.reopenError) && r.reopenError.isEmpty())
            r.reopenError = QStringLiteral("Não foi possível reabrir a conexão com o banco de dados.");
    };

    // Nobody else may be using the file that is about to be replaced.
    {
        CheckConnection check(QStringLiteral("BackupSubstituicaoVerificacao"));
        QString err;
        // -1 survives only if the connection or the query failed; it is reported with that error
        // instead of a count.
        int others = -1;
        if (check.db().open(m_settings, &err)) {
            try {
                // CURRENT_CONNECTION excludes this check itself, and MON$SYSTEM_FLAG = 0 excludes
                // the engine's own attachments.
                Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM MON$ATTACHMENTS "
                                     "WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND MON$SYSTEM_FLAG = 0"),
                      check.db());
                q.exec();
                others = q.next() ? q.integer(QStringLiteral("N")) : 0;
            } catch (const SqlError& e) {
                err = e.message();
            }
        }
        check.db().close();
        // Any other user, or a failed check, cancels the replacement. The new file is discarded
        // and the session reopened on the untouched database.
        if (others != 0) {
            r.error = others > 0
                ? QStringLiteral("Há outros computadores ou programas conectados ao banco de dados. "
                                 "Feche-os e tente novamente; o banco de dados não foi alterado.")
                : err;
            discardFresh();
            reopen();
            return r;
        }
    }

    // The new file takes the live file's permissions, so access to the database stays the same
    // after the rename.
    QFile::setPermissions(fresh, QFile::permissions(livePath));
    QString err;
    if (!SafeFile::replace(fresh, livePath, &err)) {
        r.error = QStringLiteral("Não foi possível substituir o banco de dados %1: %2")
                      .arg(QDir::toNativeSeparators(livePath), err);
        discardFresh();
        reopen();
        return r;
    }
    // replaced stays true even if reopening fails. The audit is written only after a successful
    // reopen, since it goes through that session.
    r.replaced = true;
    r.ok = true;
    reopen();
    if (r.reopenError.isEmpty())
        writeAudit(QStringLiteral("Restaurou Backup -> ") + backupFile, &r.auditError);
    return r;
}
