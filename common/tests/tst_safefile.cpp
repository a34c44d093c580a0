/*
 * Checks SafeFile::removeLeftoversStartingWith, which is given a folder and a prefix and removes
 * the entries whose names begin with that prefix. Each row creates files to remove and files to
 * keep in a temporary folder, plus a subfolder holding a file. It then expects exactly the kept
 * names to remain.
 */
#include "SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstSafeFile : public QObject {
    Q_OBJECT
private slots:
    // Leftovers are found by the database's name letter for letter: a name holding the
    // characters a wildcard gives meaning to removes its own work files and nobody else's.
    void leftoversMatchTheNameLiterally_data()
    {
        QTest::addColumn<QString>("banco");
        QTest::addColumn<QStringList>("removidos");
        QTest::addColumn<QStringList>("mantidos");
        QTest::newRow("comum") << "LOJA.FDB" << QStringList{"LOJA.FDB.restaurando", "LOJA.FDB.restaurando2"}
                               << QStringList{"LOJA.FDB", "LOJA2.FDB.restaurando", "OUTRA.FDB.restaurando"};
        QTest::newRow("interrogação") << "LOJA?.FDB" << QStringList{"LOJA?.FDB.restaurando"}
                                      << QStringList{"LOJA?.FDB", "LOJAB.FDB.restaurando", "LOJA1.FDB.restaurando3"};
        QTest::newRow("asterisco") << "*.FDB" << QStringList{"*.FDB.restaurando"}
                                   << QStringList{"LOJA.FDB.restaurando", "X.FDB.restaurando2"};
        QTest::newRow("colchetes") << "LOJA[12].FDB" << QStringList{"LOJA[12].FDB.restaurando"}
                                   << QStringList{"LOJA1.FDB.restaurando", "LOJA2.FDB.restaurando"};
    }
    void leftoversMatchTheNameLiterally()
    {
        QFETCH(QString, banco);
        QFETCH(QStringList, removidos);
        QFETCH(QStringList, mantidos);
        QTemporaryDir dir;
        for (const QString& nome : removidos + mantidos) {
            QFile f(dir.filePath(nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A folder whose name has the prefix, with a file inside it. The final comparison expects
        // it gone together with its contents.
        QVERIFY(QDir(dir.path()).mkdir(banco + QStringLiteral(".restaurando9")));
        QFile dentro(dir.filePath(banco + QStringLiteral(".restaurando9/parte")));
        QVERIFY(dentro.open(QIODevice::WriteOnly));
        dentro.close();

        // The prefix is the database name plus .restaurando. For LOJA?.FDB, the file
        // LOJAB.FDB.restaurando must stay, so ? is not a wildcard here.
        SafeFile::removeLeftoversStartingWith(dir.path(), banco + QStringLiteral(".restaurando"));

        // Hidden and system entries are listed too, so a leftover cannot escape the comparison by
        // being hidden.
        QStringList restam = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        restam.sort();
        mantidos.sort();
        QCOMPARE(restam, mantidos);
    }
};

QTEST_GUILESS_MAIN(TstSafeFile)
#include "tst_safefile.moc"
