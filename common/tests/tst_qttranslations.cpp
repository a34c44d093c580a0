// Qt's own texts in Portuguese: loaded when the translation is there, and nothing breaks
// when it isn't.

#include "Dependencia.h"
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QTest>

class TstQtTranslations : public QObject {
    Q_OBJECT
private slots:
    void semTraducaoSegueEmIngles()
    {
        QTemporaryDir vazia;
        QVERIFY(!installQtTranslations(*QCoreApplication::instance(), {vazia.path(), vazia.filePath("nao-existe")}));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }

    void comTraducaoFalaPortugues()
    {
        const QString pasta = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        if (!QFileInfo::exists(pasta + "/qtbase_pt_BR.qm"))
            ORV_SKIP_MISSING("Qt's translations (Debian package qt6-translations-l10n)");
        QTemporaryDir vazia;
        // The first folder that has it counts.
        QVERIFY(installQtTranslations(*QCoreApplication::instance(), {vazia.path(), pasta}));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancelar"));
    }
};

QTEST_MAIN(TstQtTranslations)
#include "tst_qttranslations.moc"
