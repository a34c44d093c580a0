/*
 * Installs Qt's pt_BR "qtbase" translation from the first folder that has it, and makes pt_BR the
 * default locale.
 */
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslations(QCoreApplication& app, const QStringList& pastas)
{
    const QStringList onde = pastas.isEmpty()
        ? QStringList{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                      QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))}
        : pastas;
    const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    for (const QString& pasta : onde) {
        // Each translator is owned by the app; one that fails to load or install is deleted and
        // the next folder is tried.
        auto* t = new QTranslator(&app);
        if (t->load(ptBR, QStringLiteral("qtbase"), QStringLiteral("_"), pasta) && app.installTranslator(t))
            return true;
        delete t;
    }
    return false;
}

void usarPortuguesDoBrasil(QCoreApplication& app)
{
    // Set before installing, so QLocale objects made afterwards use pt_BR.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    installQtTranslations(app);
}
