/*
 * Writes, replaces, removes and locks files so that a reader finds either the old whole file or
 * the new one. writeIfDifferent compares the current file first and, only when it differs, writes
 * through QSaveFile, which takes the final name in one rename; replace renames a file already
 * written elsewhere over the target. The removal functions clear a folder's leftovers, and lock
 * gives each absolute path one lock file in the temporary folder.
 */
#include "SafeFile.h"
#include "MotivoArquivo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>

namespace SafeFile {

bool replace(const QString& from, const QString& to, QString* error)
{
    // rename(2): atomic, replaces the destination, and works on the name (a link at `to`
    // is replaced itself). QFile::rename refuses an existing destination.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        if (error)
            *error = MotivoArquivo::motivoSistema(errno);
        return false;
    }
    return true;
}

bool writeIfDifferent(const QString& path, const QByteArray& bytes, QString* error)
{
    {
        QFile current(path);
        // Reading one byte more than expected makes a file that grew after the size check compare
        // unequal.
        if (current.open(QIODevice::ReadOnly) && current.size() == bytes.size() && current.read(bytes.size() + 1) == bytes)
            return true;
    }
    QSaveFile f(path);
    // Without a temporary file the write fails instead of overwriting the target in place.
    f.setDirectWriteFallback(false);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error)
            *error = MotivoArquivo::motivo(f);
        return false;
    }
    return true;
}

namespace {

constexpr QDir::Filters kEveryEntry = QDir::Files | QDir::Dirs | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;

void removeEntry(const QFileInfo& fi)
{
    // A link to a folder is removed as a file, so the folder it points to keeps its contents.
    if (fi.isDir() && !fi.isSymLink())
        QDir(fi.absoluteFilePath()).removeRecursively();
    else
        QFile::remove(fi.absoluteFilePath());
}

} // namespace

void removeLeftovers(const QString& folder, const QStringList& patterns)
{
    for (const QFileInfo& fi : QDir(folder).entryInfoList(patterns, kEveryEntry))
        removeEntry(fi);
}

void removeLeftoversStartingWith(const QString& folder, const QString& prefix)
{
    // An empty prefix would match every entry of the folder.
    if (prefix.isEmpty())
        return;
    for (const QFileInfo& fi : QDir(folder).entryInfoList(kEveryEntry))
        if (fi.fileName().startsWith(prefix))
            removeEntry(fi);
}

std::unique_ptr<QLockFile> lock(const QString& path, int waitMs)
{
    // Twenty hex digits of the path's SHA-1 give a lock name of fixed length for any path, the
    // same for the same absolute path.
    const QByteArray key = QCryptographicHash::hash(QFileInfo(path).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1)
                               .toHex()
                               .left(20);
    auto l = std::make_unique<QLockFile>(QDir::temp().filePath(QStringLiteral("orvalith4-%1.lock").arg(QString::fromLatin1(key))));
    l->setStaleLockTime(0); // only a dead owner makes a lock stale, never its age
    if (!l->tryLock(waitMs))
        return nullptr;
    return l;
}

} // namespace SafeFile
