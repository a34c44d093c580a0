#pragma once
// Files that must never be seen half-written: each is written under a temporary name in
// its own folder and takes its final name in one rename, when complete. What a killed
// process leaves behind carries the temporary name only and is removed by the next run.

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <QStringList>

#include <memory>

namespace SafeFile {

// Renames `from` to `to` in one step, replacing `to` when it exists: until the rename,
// `to` is the old file; after it, the new one. A link at `to` is replaced, never followed.
bool replace(const QString& from, const QString& to, QString* error = nullptr);

// Writes `bytes` as `path` (through a temporary file and a rename), unless the file
// already holds exactly these bytes. False (with the reason) when it can't be written.
bool writeIfDifferent(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Removes the files and folders of `folder` whose names match one of `patterns`
// (wildcards as QDir takes them). Links are removed, never followed.
void removeLeftovers(const QString& folder, const QStringList& patterns);

// Removes the files and folders of `folder` whose names start with `prefix`, taken letter
// for letter: a file name holding '*', '?' or '[' matches only its own leftovers, never
// another file's. Links are removed, never followed.
void removeLeftoversStartingWith(const QString& folder, const QString& prefix);

// Serialises the work of this machine's programs on `path` (a creation, a backup into a
// folder): the lock lives in the temporary folder and is let go when the returned object
// is destroyed, or by the system when its process dies. Null when another program still
// holds it after `waitMs`.
std::unique_ptr<QLockFile> lock(const QString& path, int waitMs);

} // namespace SafeFile
