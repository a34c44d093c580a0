/*
 * Creates the program's database and checks that it is usable. ensure takes a file lock and uses
 * inspect to classify the database as missing, unreachable, incomplete or complete; unless it is
 * complete, ensure asks for the first user's password and calls create. For a local file, create
 * builds under a ".criando" name and then gives it the real name; an incomplete local file is
 * first moved aside as ".incompleto". build makes an empty database through the client library,
 * opens it through Database, runs each .sql file of the schema folder through splitScript, and
 * inserts the ADMIN user.
 */
#include "DatabaseCreator.h"

#include "ParamIni.h"
#include "PasswordHash.h"
#include "SafeFile.h"
#include "MotivoArquivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <ibase.h>

namespace DatabaseCreator {

const char* pastaEsquemaDaFonte(); // PastaEsquemaFonte.cpp

QString schemaDir()
{
    // Lookup order: the environment variable, then a "schema" folder beside the program, then the
    // folder compiled into the source.
    if (qEnvironmentVariableIsSet("ORVALITH_SCHEMA_DIR"))
        return qEnvironmentVariable("ORVALITH_SCHEMA_DIR");
    const QString beside = programFolder() + QStringLiteral("/schema");
    if (QFileInfo::exists(beside))
        return beside;
    return QString::fromUtf8(pastaEsquemaDaFonte());
}

// Splits an isql-style script at the current terminator. Quoted text is kept whole, with a doubled
// quote as an escaped one. Line comments are dropped and block comments become a space. Example:
// "SET TERM ^ ;" ends at ";" and makes "^" the terminator, so "CREATE PROCEDURE P AS BEGIN X;
// END^" comes out as one statement with its inner ";".
QStringList splitScript(const QString& text)
{
    QStringList out;
    QString term = QStringLiteral(";");
    QString cur;
    const int n = text.size();
    int i = 0;
    auto flush = [&]() {
        const QString s = cur.trimmed();
        cur.clear();
        if (s.isEmpty())
            return;
        // The statement is trimmed before matching, so the regex sees only "SET TERM x".
        static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto m = setTerm.match(s);
        if (m.hasMatch()) {
            term = m.captured(1);
            return;
        }
        // isql's own commands; SET GENERATOR and SET STATISTICS are the database's and stay.
        static const QRegularExpression isqlCommand(
            QStringLiteral("^(COMMIT(\\s+WORK)?|SET\\s+(SQL\\s+DIALECT|AUTODDL|NAMES|ECHO|BAIL|LIST|STATS|HEADING|WARNINGS|TRANSACTION|COUNT|PLAN|TIME)\\b.*)$"),
            QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        if (isqlCommand.match(s).hasMatch())
            return;
        out << s;
    };
    while (i < n) {
        const QChar c = text[i];
        if (c == u'\'' || c == u'"') {
            int j = i + 1;
            while (j < n) {
                if (text[j] == c) {
                    if (j + 1 < n && text[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // An unclosed quote makes j equal n, so the rest of the text is taken as quoted.
            cur += QStringView(text).mid(i, j + 1 - i);
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n') ++i;
        } else if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            int j = text.indexOf(QLatin1String("*/"), i + 2);
            // An unclosed block comment runs to the end of the text.
            j = j < 0 ? n : j + 2;
            cur += u' ';
            i = j;
        } else if (QStringView(text).mid(i).startsWith(term)) {
            // A "SET TERM x <old>" line is ended by the old terminator.
            flush();
            i += term.size();
        } else {
            cur += c;
            ++i;
        }
    }
    flush();
    return out;
}

bool createEmpty(const ConnectionSettings& s, QString* error)
{
    QByteArray dpb;
    // Parameter block: a version byte, then each entry as tag, one-byte length and value; integers
    // go as four little-endian bytes.
    dpb.append(char(isc_dpb_version1));
    auto addString = [&dpb](char tag, const QByteArray& v) {
        dpb.append(tag);
        dpb.append(char(v.size()));
        dpb.append(v);
    };
    auto addInt = [&dpb](char tag, int v) {
        dpb.append(tag);
        dpb.append(char(4));
        for (int k = 0; k < 4; ++k)
            dpb.append(char((v >> (8 * k)) & 0xFF));
    };
    addString(char(isc_dpb_user_name), s.user.toUtf8());
    addString(char(isc_dpb_password), s.password.toUtf8());
    addString(char(isc_dpb_set_db_charset), "UTF8");
    addString(char(isc_dpb_lc_ctype), "UTF8");
    // Dialect 3, 8192-byte pages, UTF8 as the default character set.
    addInt(char(isc_dpb_sql_dialect), 3);
    addInt(char(isc_dpb_page_size), 8192);

    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    const QByteArray path = s.database.toUtf8();
    if (isc_create_database(status, 0, path.constData(), &handle, short(dpb.size()), dpb.constData(), 0)) {
        char buf[512];
        const ISC_STATUS* p = status;
        QStringList parts;
        // Every status message, joined by spaces, becomes the error.
        while (fb_interpret(buf, sizeof buf, &p))
            parts << QString::fromUtf8(buf);
        if (error)
            *error = parts.join(u' ');
        return false;
    }
    // Detached at once; build opens the file again through Database.
    isc_detach_database(status, &handle);
    return true;
}

bool applyScripts(Database& db, const QString& folder, QString* error)
{
    QDir dir(folder);
    // Files run in name order, so their names set the schema's order.
    const QStringList files = dir.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        if (error)
            *error = QStringLiteral("Nenhum script de banco de dados em %1.").arg(folder);
        return false;
    }
    QSqlDatabase h = db.handle();
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        if (!f.open(QIODevice::ReadOnly)) {
            if (error) *error = MotivoArquivo::motivo(f);
            return false;
        }
        const QStringList statements = splitScript(QString::fromUtf8(f.readAll()));
        for (const QString& st : statements) {
            // Our own scripts, run as they stand: no value of anyone's reaches them.
            h.transaction();
            QSqlQuery q(h);
            if (!q.exec(st)) {
                if (error)
                    *error = QStringLiteral("%1: %2\n%3").arg(name, q.lastError().text(), st.left(300));
                q.finish();
                h.rollback();
                return false;
            }
            q.finish();
            if (!h.commit()) {
                if (error)
                    *error = QStringLiteral("%1: %2\n%3").arg(name, h.lastError().text(), st.left(300));
                return false;
            }
        }
    }
    return true;
}

bool createAdmin(Database& db, const QString& password, QString* error)
{
    if (password.trimmed().isEmpty()) {
        if (error)
            *error = QStringLiteral("A senha do primeiro usuário não pode ficar vazia.");
        return false;
    }
    try {
        Transaction tx(db);
        Sql ins(QStringLiteral(
                    "INSERT INTO USUARIO (ID_USUARIO, LOGIN, SENHA, INCLUI, ALTERA, EXCLUI, CONSULTA, IMPRIME,"
                    " UTILITARIOS, PARAMETROS, MOVIMENTOS, USUARIOS, ACESSO_TOTAL, RELATORIOS_PARTIC)"
                    " VALUES (1, :LOGIN, :SENHA, :S, :S, :S, :S, :S, :S, :S, :S, :S, :S, :S)"),
                db);
        // The hash is made from the upper-cased password. One :S parameter fills all eleven
        // permission columns.
        ins.bind(QStringLiteral("LOGIN"), QStringLiteral("ADMIN"))
            .bind(QStringLiteral("SENHA"), PasswordHash::make(password.toUpper()))
            .bind(QStringLiteral("S"), QStringLiteral("S"))
            .exec();
        // Keep the key generator past the first user.
        Sql gen(QStringLiteral("SELECT GEN_ID(GEN_ID_USUARIO, 1 - GEN_ID(GEN_ID_USUARIO, 0)) AS K FROM RDB$DATABASE"), db);
        gen.exec();
        tx.commit();
    } catch (const SqlError& e) {
        if (error)
            *error = e.message();
        return false;
    }
    return true;
}

bool isLocalFile(const QString& database)
{
    // "C:\\…" and "/…" are this machine's; "host:path" and "host/port:path" are a server's.
    return database.startsWith(u'/') || database.indexOf(u':') <= 1;
}

namespace {

const QString kBuilding = QStringLiteral(".criando");

bool build(const ConnectionSettings& s, const QString& adminPassword, QString* error, const QString& folder)
{
    if (!createEmpty(s, error))
        return false;
    // A unique connection name keeps this from clashing with any other Qt connection open at the
    // same time. On failure the file stays; create removes it for local paths.
    Database db(QStringLiteral("criacao-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!db.open(s, error))
        return false;
    const bool ok = applyScripts(db, folder, error) && createAdmin(db, adminPassword, error);
    db.close();
    return ok;
}

// Attaches without Qt, to tell "no database at all" from "can't be reached now".
bool notADatabase(const ConnectionSettings& s)
{
    // An empty file counts as not a database. A successful attach means it is one. Among the
    // failures, only a bad-format status counts; any other error (server down, wrong password)
    // leaves the database unreachable.
    const QFileInfo fi(s.database);
    if (fi.isFile() && fi.size() == 0)
        return true;
    QByteArray dpb;
    dpb.append(char(isc_dpb_version1));
    for (const auto& [tag, v] : {std::pair{isc_dpb_user_name, s.user.toUtf8()}, std::pair{isc_dpb_password, s.password.toUtf8()}}) {
        dpb.append(char(tag));
        dpb.append(char(v.size()));
        dpb.append(v);
    }
    ISC_STATUS_ARRAY status{};
    isc_db_handle handle = 0;
    const QByteArray path = s.database.toUtf8();
    if (!isc_attach_database(status, 0, path.constData(), &handle, short(dpb.size()), dpb.constData())) {
        isc_detach_database(status, &handle);
        return false;
    }
    for (int i = 0; i + 1 < ISC_STATUS_LENGTH && status[i] != isc_arg_end; i += 2)
        if (status[i] == isc_arg_gds && status[i + 1] == isc_bad_db_format)
            return true;
    return false;
}

} // namespace

bool create(const ConnectionSettings& s, const QString& adminPassword, QString* error, const QString& folder)
{
    // On a server the database is built in place, under its real name.
    if (!isLocalFile(s.database))
        return build(s, adminPassword, error, folder);

    const QFileInfo target(s.database);
    // Refuses any existing entry, a dangling symlink included.
    if (target.exists() || target.isSymLink()) {
        if (error)
            *error = QStringLiteral("Já existe um arquivo em %1.").arg(QDir::toNativeSeparators(s.database));
        return false;
    }
    // Clears leftovers of interrupted builds before this one begins.
    SafeFile::removeLeftoversStartingWith(target.absolutePath(), target.fileName() + kBuilding);
    ConnectionSettings temp = s;
    temp.database = s.database + kBuilding;
    QString why;
    if (!build(temp, adminPassword, error, folder) || !SafeFile::replace(temp.database, s.database, &why)) {
        // Only a failed rename replaces the message; a build failure keeps its own message.
        if (error && !why.isEmpty())
            *error = QStringLiteral("Não foi possível dar o nome %1 ao banco de dados: %2")
                         .arg(QDir::toNativeSeparators(s.database), why);
        QFile::remove(temp.database);
        return false;
    }
    return true;
}

State inspect(const ConnectionSettings& s, QString* error)
{
    // Missing only for a local path that does not exist. A server path always goes on to an open.
    if (isLocalFile(s.database) && !QFileInfo::exists(s.database))
        return State::Missing;
    Database db(QStringLiteral("verificacao-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
    QString why;
    if (!db.open(s, &why)) {
        if (error)
            *error = why;
        return notADatabase(s) ? State::Incomplete : State::Unreachable;
    }
    State state = State::Incomplete;
    try {
        Sql tables(QStringLiteral("SELECT COUNT(*) AS N FROM RDB$RELATIONS "
                                  "WHERE RDB$RELATION_NAME IN ('PARAMETROS', 'USUARIO')"),
                   db);
        tables.exec();
        // Complete needs both tables and at least one row in each. A query error leaves the state
        // Incomplete, with the error text.
        if (tables.next() && tables.integer(QStringLiteral("N")) == 2) {
            Sql rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM PARAMETROS) AS P, "
                                    "(SELECT COUNT(*) FROM USUARIO) AS U FROM RDB$DATABASE"),
                     db);
            rows.exec();
            if (rows.next() && rows.integer(QStringLiteral("P")) > 0 && rows.integer(QStringLiteral("U")) > 0)
                state = State::Complete;
        }
        if (state == State::Incomplete && error)
            *error = QStringLiteral("O banco de dados %1 está incompleto.").arg(QDir::toNativeSeparators(s.database));
    } catch (const SqlError& e) {
        if (error)
            *error = e.message();
    }
    db.close();
    return state;
}

Outcome ensure(const ConnectionSettings& s, const std::function<QString()>& password, QString* error, const QString& folder)
{
    // Two setups at once would each find the file missing (or incomplete) and build it.
    const auto held = SafeFile::lock(s.database, 2 * 60 * 1000);
    if (!held) {
        if (error)
            *error = QStringLiteral("Outro programa está criando o banco de dados %1.").arg(QDir::toNativeSeparators(s.database));
        return Outcome::Failed;
    }
    QString why;
    const State state = inspect(s, &why);
    if (state == State::Complete)
        return Outcome::Kept;
    // On a server, a missing database can't be told from one out of reach: the server
    // refuses to create one over an existing file.
    if (state == State::Unreachable && isLocalFile(s.database)) {
        if (error)
            *error = why;
        return Outcome::Failed;
    }
    // The password is asked only when something must be built, so a complete database never
    // prompts.
    const QString pw = password ? password() : QString();
    if (pw.isEmpty()) {
        if (error)
            *error = QStringLiteral("A senha do primeiro usuário não pode ficar vazia.");
        return Outcome::Failed;
    }
    if (state == State::Incomplete && isLocalFile(s.database)) {
        // Kept beside it, not deleted: whatever it holds can still be looked at.
        const QString aside = s.database + QStringLiteral(".incompleto");
        // The previous aside copy is removed so that replace can take its name; only the latest
        // incomplete file is kept.
        QFile::remove(aside);
        if (!SafeFile::replace(s.database, aside, &why)) {
            if (error)
                *error = QStringLiteral("Não foi possível separar o banco de dados incompleto %1: %2")
                             .arg(QDir::toNativeSeparators(s.database), why);
            return Outcome::Failed;
        }
    }
    if (!create(s, pw, error, folder))
        return Outcome::Failed;
    // Rebuilt only when a local incomplete file was moved aside; every other build reports
    // Created.
    return state == State::Incomplete && isLocalFile(s.database) ? Outcome::Rebuilt : Outcome::Created;
}

} // namespace DatabaseCreator
