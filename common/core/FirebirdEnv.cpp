#include "FirebirdEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace FirebirdEnv {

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
    for (const char* item : {"firebird.msg", "intl", "plugins", "lib", "UDF", "plugins.conf"}) {
        const QString from = engine + u'/' + QLatin1String(item);
        const QString to = root + u'/' + QLatin1String(item);
        if (QFileInfo::exists(from) && !QFileInfo(to).exists()) {
            QFile::remove(to); // a dangling link
            QFile::link(from, to);
        }
    }
    const QString conf = root + QStringLiteral("/firebird.conf");
    QFile f(conf);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        f.write("# Written by Orvalith 4: lets several programs share the embedded database file.\n"
                "ServerMode = SuperClassic\n");
        f.close();
    }
    qputenv("FIREBIRD", QFile::encodeName(root));
    return true;
}

} // namespace FirebirdEnv
