#pragma once
// Makes a new database: an empty file (with the embedded engine, or on a server for
// host:path), then every script of the schema folder in name order, then the first user.

#include "Sql.h"

#include <QString>
#include <QStringList>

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

// All of the above.
bool create(const ConnectionSettings& s, const QString& adminPassword, QString* error,
            const QString& folder = schemaDir());

} // namespace DatabaseCreator
