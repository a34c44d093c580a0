#pragma once
// Makes a new database: an empty file (with the embedded engine, or on a server for
// host:path), then every script of the schema folder in name order, then the first user.

#include "Sql.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace DatabaseCreator {

// The schema folder: ORVALITH_SCHEMA_DIR, else <program folder>/schema, else the source tree's.
QString schemaDir();

// Splits a script as isql reads it: statements end with the current terminator, which
// SET TERM changes; comments and quoted texts are respected. COMMIT and SET lines are dropped.
QStringList splitScript(const QString& text);

bool createEmpty(const ConnectionSettings& s, QString* error);
bool applyScripts(Database& db, const QString& folder, QString* error);

// The first user: key 1, login ADMIN, every right, the password given (stored hashed,
// upper-cased as every password of the system is compared).
bool createAdmin(Database& db, const QString& password, QString* error);

// All of the above. A database that is a file of this machine is built under a temporary
// name beside it (<file>.criando) and takes its name only when complete, so that a
// creation cut short never leaves a database under the real name; what such a creation
// left is removed first. Refused when a file already has the name.
bool create(const ConnectionSettings& s, const QString& adminPassword, QString* error,
            const QString& folder = schemaDir());

// A path of this machine (the embedded engine), not host:path on a server.
bool isLocalFile(const QString& database);

enum class State {
    Missing,     // no file under the name (local files only)
    Complete,    // it opens, PARAMETROS has its row and a user exists
    Incomplete,  // it opens without them, or the file is no database at all
    Unreachable, // it can't be opened now (in use, no rights, no server): left alone
};
State inspect(const ConnectionSettings& s, QString* error = nullptr);

enum class Outcome { Kept, Created, Rebuilt, Failed };
// Makes sure a complete database is there: a complete one is kept; a missing one is
// created; an incomplete one is set aside as <file>.incompleto and built again. The
// password of the first user is asked (through `password`) only when one is built.
// Setups of this machine run this one at a time for the same file.
Outcome ensure(const ConnectionSettings& s, const std::function<QString()>& password, QString* error,
               const QString& folder = schemaDir());

} // namespace DatabaseCreator
