#include "FirebirdEnv.h"

#include "SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FirebirdEnv {

namespace {
const QByteArray kSettings = QByteArrayLiteral(
    "# Written by Orvalith 4: lets several programs share the embedded database file.\n"
    "ServerMode = SuperClassic\n");
}

QString installedRoot()
{
    if (qEnvironmentVariableIsSet("ORVALITH_FIREBIRD_ENGINE"))
        return qEnvironmentVariable("ORVALITH_FIREBIRD_ENGINE");
    const QDir lib(QStringLiteral("/usr/lib"));
    const QStringList arches = lib.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& a : arches) {
        const QString root = lib.filePath(a + QStringLiteral("/firebird/3.0"));
        if (QFileInfo::exists(root + QStringLiteral("/plugins")))
            return root;
    }
    if (QFileInfo::exists(QStringLiteral("/usr/lib/firebird/3.0/plugins")))
        return QStringLiteral("/usr/lib/firebird/3.0");
    return {};
}

bool prepare(const QString& folder, QString* error)
{
    if (qEnvironmentVariableIsSet("FIREBIRD"))
        return true;
    const QString engine = installedRoot();
    if (engine.isEmpty()) {
        if (error)
            *error = QStringLiteral("O motor do banco de dados Firebird 3 não está instalado.");
        return false;
    }
    const QString root = QDir(folder).absoluteFilePath(QStringLiteral("firebird"));
    if (!QDir().mkpath(root)) {
        if (error)
            *error = QStringLiteral("Não foi possível criar a pasta %1.").arg(root);
        return false;
    }
    // Several programs may start at the same moment, each doing this: a link is made under
    // a name of its own and renamed into place, so there is never a moment without it; the
    // settings file is only rewritten when it differs, and then in one rename, so that no
    // engine ever reads it half-written (it would fall back to its default mode and hold
    // the database file for itself).
    for (const char* item : {"firebird.msg", "intl", "plugins", "lib", "UDF", "plugins.conf"}) {
        const QString from = engine + u'/' + QLatin1String(item);
        const QString to = root + u'/' + QLatin1String(item);
        if (QFileInfo::exists(from) && !QFileInfo(to).exists()) {
            const QString fresh = to + QStringLiteral(".%1.tmp").arg(QCoreApplication::applicationPid());
            QFile::remove(fresh);
            if (!QFile::link(from, fresh) || !SafeFile::replace(fresh, to))
                QFile::remove(fresh);
        }
    }
    QString why;
    if (!SafeFile::writeIfDifferent(root + QStringLiteral("/firebird.conf"), kSettings, &why)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar %1/firebird.conf: %2").arg(root, why);
        return false;
    }
    qputenv("FIREBIRD", QFile::encodeName(root));
    return true;
}

} // namespace FirebirdEnv
