#pragma once
// The embedded database engine reads its settings from the folder that the FIREBIRD
// environment variable names. Ours keeps the engine in SuperClassic mode, so that the
// main program and the label program can open the same database file at once.

#include <QString>

namespace FirebirdEnv {

// Prepares <folder>/firebird (settings file and links to the installed engine) and points
// FIREBIRD at it, unless FIREBIRD is already set. Must run before the first connection.
// Returns false (with a reason) when the installed engine can't be found.
bool prepare(const QString& folder, QString* error = nullptr);

// The installed engine's own folder (plugins, messages, character sets), or empty.
QString installedRoot();

} // namespace FirebirdEnv
