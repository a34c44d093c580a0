/*
 * Exercises DatabaseBackup against a real test database: the file name built from store name and
 * moment, the path helpers, writing a backup into a folder, and restoring it through session
 * hooks. Each case builds a TestDatabase and fixes the clock where the name matters. It then
 * checks the result struct, the audit rows from logs(), the database file's inode and any
 * '.restaurando' files left beside it. CountingHooks wraps the backup's own session hooks, so a
 * case can see how often this program's connections were closed and reopened around a restore:
 * zero of each on early failures, one of each when the restore is refused or succeeds.
 */
#include "Backup.h"
#include "Clock.h"
#include "DatabaseCreator.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Updates every row of PARAMETROS, since there is no WHERE, so a later storeName() or post-restore
// check reads back exactly this name.
void setStore(const QString& name)
{
    Sql("UPDATE PARAMETROS SET NOME_FANTASIA = :N").bind("N", name).exec();
}

// Returns 0 when stat fails. Comparing the inode before and after a restore tells whether the
// database file was swapped for another file, which row checks alone could not show.
quint64 inode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint64(st.st_ino);
}

// Files that a restore left beside the database.
QStringList leftovers(const QString& dbPath)
{
    // The pattern is the database's own file name followed by '.restaurando' and any suffix,
    // matched only against regular files in the database's folder.
    const QFileInfo fi(dbPath);
    return fi.dir().entryList({fi.fileName() + ".restaurando*"}, QDir::Files);
}

// The session's hooks, counting their calls.
struct CountingHooks {
    int closed = 0;
    int reopened = 0;
    DatabaseBackup::RestoreHooks hooks;
    explicit CountingHooks(const DatabaseBackup& b)
    {
        // inner is captured by value in both lambdas, so each keeps its own copy of the original
        // hooks.
        const auto inner = b.sessionHooks();
        hooks.closeConnections = [this, inner] {
            ++closed;
            inner.closeConnections();
        };
        // The error pointer is passed through and the inner result returned unchanged, so a reopen
        // failure still reaches the restore.
        hooks.reopenConnections = [this, inner](QString* e) {
            ++reopened;
            return inner.reopenConnections(e);
        };
    }
};

} // namespace

// Each case is bracketed by init and cleanup, so the session user and the clock start the same
// every time.
class TstBackup : public QObject {
    Q_OBJECT
private slots:
    // Makes ADMIN the session user and clears any fixed moment left by an earlier case.
    void init()
    {
        Sessao::atual().usuario = "ADMIN";
        Clock::reset();
    }
    // Clears the clock again so no case ends with a fixed moment still set.
    void cleanup() { Clock::reset(); }

    // Rows give store name, moment and expected name. The form is
    // QEV_<store>_Backup_<day>_<month>_<year>(<HHmmss>).gbk, zero-padded on a 24-hour clock:
    // 18:07:09 becomes (180709) and midnight becomes (000000).
    void namesTheFileAfterStoreAndMoment_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<QString>("expected");
        QTest::newRow("example") << "LOJA" << QDateTime(QDate(2024, 3, 5), QTime(18, 7, 9))
                                 << "QEV_LOJA_Backup_05_03_2024(180709).gbk";
        QTest::newRow("midnight, 24-hour clock") << "Loja Centro" << QDateTime(QDate(2025, 1, 1), QTime(0, 0, 0))
                                                 << "QEV_Loja Centro_Backup_01_01_2025(000000).gbk";
        QTest::newRow("afternoon") << "X" << QDateTime(QDate(2025, 12, 31), QTime(23, 59, 59))
                                   << "QEV_X_Backup_31_12_2025(235959).gbk";
        // Slashes, backslashes and colons are removed, not replaced, so 'MÓVEIS/ZÉ\SUL: LTDA'
        // becomes 'MÓVEISZÉSUL LTDA'. The space after the colon and the accents are kept.
        QTest::newRow("separators and drive colon dropped")
            << "MÓVEIS/ZÉ\\SUL: LTDA" << QDateTime(QDate(2024, 3, 5), QTime(8, 0, 1))
            << "QEV_MÓVEISZÉSUL LTDA_Backup_05_03_2024(080001).gbk";
        // Each of * ? " < > | and the tab is dropped, leaving only the letters A to H.
        QTest::newRow("every unsafe character") << "A*B?C\"D<E>F|G\tH" << QDateTime(QDate(2024, 3, 5), QTime(8, 0, 1))
                                                << "QEV_ABCDEFGH_Backup_05_03_2024(080001).gbk";
        // Apostrophes, ampersands and dots stay, including dots at the very end of the store name.
        QTest::newRow("dots and apostrophes kept") << "D'Ávila & Cia. ..." << QDateTime(QDate(2024, 3, 5), QTime(8, 0, 1))
                                                   << "QEV_D'Ávila & Cia. ..._Backup_05_03_2024(080001).gbk";
        // An empty store name still yields a name, with two underscores in a row.
        QTest::newRow("no store name") << "" << QDateTime(QDate(2024, 3, 5), QTime(8, 0, 1))
                                       << "QEV__Backup_05_03_2024(080001).gbk";
    }
    void namesTheFileAfterStoreAndMoment()
    {
        QFETCH(QString, store);
        QFETCH(QDateTime, moment);
        QFETCH(QString, expected);
        QCOMPARE(DatabaseBackup::fileName(store, moment), expected);
    }

    // defaultFolder appends 'BANCO DE DADOS/Backups' to the program folder. unquotePath strips one
    // surrounding pair of double quotes; an unquoted path, or a lone quote, comes back as given.
    void pathHelpers()
    {
        QCOMPARE(DatabaseBackup::defaultFolder("/opt/qev"), QString("/opt/qev/BANCO DE DADOS/Backups"));
        QCOMPARE(DatabaseBackup::unquotePath("\"C:\\Meus Backups\\x.gbk\""), QString("C:\\Meus Backups\\x.gbk"));
        QCOMPARE(DatabaseBackup::unquotePath("\"/home/loja/meus backups\""), QString("/home/loja/meus backups"));
        QCOMPARE(DatabaseBackup::unquotePath("C:\\Backups"), QString("C:\\Backups"));
        QCOMPARE(DatabaseBackup::unquotePath("\""), QString("\""));

        // splitDatabase separates host and path. A plain path, including one starting with a
        // single drive letter and colon, gives an empty host. 'SERVIDOR:C:\...' splits at the
        // first colon only, and a host written with a '/3051' suffix keeps that suffix in the host
        // part.
        const struct { const char* db; const char* host; const char* path; } cases[] = {
            {"/dados/QEV.GDB", "", "/dados/QEV.GDB"},
            {"C:\\QEV\\QEV.GDB", "", "C:\\QEV\\QEV.GDB"},
            {"SERVIDOR:C:\\QEV\\QEV.GDB", "SERVIDOR", "C:\\QEV\\QEV.GDB"},
            {"servidor/3051:/dados/qev.fdb", "servidor/3051", "/dados/qev.fdb"},
        };
        for (const auto& c : cases) {
            QString host, path;
            DatabaseBackup::splitDatabase(c.db, &host, &path);
            QCOMPARE(host, QString(c.host));
            QCOMPARE(path, QString(c.path));
        }
    }

    // A real backup is written under the exact name, into a folder that is made when missing,
    // and audited with that name.
    void backupWritesTheNamedFile_data()
    {
        QTest::addColumn<QString>("store");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "LOJA" << "QEV_LOJA_Backup_05_03_2024(180709).gbk";
        QTest::newRow("unsafe and accented") << "MÓVEIS/ZÉ: LTDA" << "QEV_MÓVEISZÉ LTDA_Backup_05_03_2024(180709).gbk";
    }
    // The clock is fixed so the expected name is known, and the folder two levels under the
    // temporary dir does not exist yet, so the backup must create it. The sink must receive
    // exactly r.lines in order. The folder must then hold that one file, and a single audit row
    // must name its full path.
    void backupWritesTheNamedFile()
    {
        QFETCH(QString, store);
        QFETCH(QString, expected);
        TestDatabase t;
        setStore(store);
        Clock::setFixed(QDateTime(QDate(2024, 3, 5), QTime(18, 7, 9)));
        QTemporaryDir dir;
        const QString folder = dir.filePath("BANCO DE DADOS/Backups");

        DatabaseBackup b(t.path(), QString());
        QStringList seen;
        b.setLineSink([&](const QString& l) { seen << l; });
        const auto r = b.backup(folder, DatabaseBackup::storeName());

        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(QFileInfo(r.file).fileName(), expected);
        QCOMPARE(QFileInfo(r.file).absolutePath(), QFileInfo(folder).absoluteFilePath());
        QVERIFY(QFileInfo(r.file).size() > 0);
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{expected});
        QVERIFY(!r.lines.isEmpty());
        QCOMPARE(seen, r.lines);
        QVERIFY(r.auditError.isEmpty());
        QCOMPARE(logs(), QStringList{"Criou Backup -> " + r.file});
    }

    // The database path does not exist, so the backup fails with an error, whatever path r.file
    // holds is not on disk, and no audit row is written. The TestDatabase gives logs() a live
    // database to read.
    void backupOfAMissingDatabaseFailsAndLeavesNoFile()
    {
        TestDatabase t;
        QTemporaryDir dir;
        DatabaseBackup b(dir.filePath("nao-existe.fdb"), QString());
        const auto r = b.backup(dir.path(), "LOJA");
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(!QFileInfo::exists(r.file));
        QVERIFY(logs().isEmpty());
    }

    // The marker row and store name go into the backup. Afterwards LOG is emptied and new work is
    // done, so a good restore must bring back the old rows and drop the later ones. Each hook runs
    // exactly once and the session is open again afterwards.
    void restoreBringsTheBackupBack()
    {
        TestDatabase t;
        RegistrarLog("MARCADOR");
        setStore("LOJA ANTES");
        QTemporaryDir dir;
        DatabaseBackup b(t.path(), QString());
        const auto saved = b.backup(dir.path(), "LOJA");
        QVERIFY2(saved.ok, qPrintable(saved.error));

        // Work done after the backup, which the restore takes away.
        Sql("DELETE FROM LOG").exec();
        RegistrarLog("DEPOIS DO BACKUP");
        setStore("LOJA DEPOIS");

        CountingHooks h(b);
        QStringList seen;
        b.setLineSink([&](const QString& l) { seen << l; });
        const auto r = b.restore(saved.file, h.hooks);

        QVERIFY2(r.ok, qPrintable(r.error));
        QVERIFY(r.replaced);
        QVERIFY(r.reopenError.isEmpty());
        QCOMPARE(h.closed, 1);
        QCOMPARE(h.reopened, 1);
        QVERIFY(!seen.isEmpty());
        QVERIFY(Database::session().isOpen());
        QCOMPARE(DatabaseBackup::storeName(), QString("LOJA ANTES"));
        // The backup's own audit row was written after it was taken.
        QCOMPARE(logs(), (QStringList{"MARCADOR", "Restaurou Backup -> " + saved.file}));
        QCOMPARE(leftovers(t.path()), QStringList());
        // The restored database takes new work.
        RegistrarLog("DEPOIS DA RESTAURACAO");
        // Three rows: the marker, the restore's audit row and this one, which shows new writes
        // reach the restored file.
        QCOMPARE(logs().size(), 3);
    }

    // Whatever goes wrong, the live database is the same file with the same rows, this
    // program's connections were never closed, and nothing is left beside it.
    void failedRestoreLeavesTheDatabaseAlone_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << "random";
        QTest::newRow("backup cut in half") << "truncated";
        // Only its closing mark missing: the hardest cut to see (the zeros after it are padding).
        QTest::newRow("backup without its end mark") << "tail";
        QTest::newRow("empty file") << "empty";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("backup of another database") << "foreign";
    }
    // Builds a bad backup of the given kind at ruim.gbk, or for 'missing' writes nothing there. It
    // then asserts that the restore fails before either hook runs, with the same inode, the single
    // ATUAL row and no leftovers.
    void failedRestoreLeavesTheDatabaseAlone()
    {
        QFETCH(QString, kind);
        TestDatabase t;
        QTemporaryDir dir;
        DatabaseBackup b(t.path(), QString());
        const QString bad = dir.filePath("ruim.gbk");
        if (kind == "random") {
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray junk;
            // 50000 bytes from a fixed formula, so the content is the same on every run and is not
            // a valid backup.
            for (int i = 0; i < 50000; ++i)
                junk.append(char((i * 7919 + 13) % 251));
            f.write(junk);
        } else if (kind == "truncated" || kind == "tail") {
            const auto whole = b.backup(dir.path(), "LOJA");
            QVERIFY2(whole.ok, qPrintable(whole.error));
            QFile in(whole.file);
            QVERIFY(in.open(QIODevice::ReadOnly));
            const QByteArray all = in.readAll();
            QFile out(bad);
            QVERIFY(out.open(QIODevice::WriteOnly));
            // fim stops before the trailing zero padding. 'tail' keeps everything up to, but not
            // including, the last non-zero byte; 'truncated' keeps the first half of the whole
            // file. For 1000 bytes ending in 200 zeros, fim is 800, tail writes 799 bytes and
            // truncated writes 500.
            qsizetype fim = all.size();
            while (fim > 0 && all.at(fim - 1) == 0)
                --fim;
            out.write(all.left(kind == "tail" ? fim - 1 : all.size() / 2));
        } else if (kind == "empty") {
            // Opening for writing creates the file with no bytes; f closes it when the block ends.
            QFile f(bad);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "foreign") {
            // A database that isn't this system's: an empty one.
            const QString other = dir.filePath("outro.fdb");
            // Settings are loaded for the new path and createEmpty makes a fresh database there.
            // Its backup is well formed but lacks this system's data, and it is renamed to
            // ruim.gbk.
            ConnectionSettings s = ConnectionSettings::load(QString(), other);
            QString err;
            QVERIFY2(DatabaseCreator::createEmpty(s, &err), qPrintable(err));
            const auto r = DatabaseBackup(other, QString()).backup(dir.path(), "OUTRO");
            QVERIFY2(r.ok, qPrintable(r.error));
            QVERIFY(QFile::rename(r.file, bad));
        }
        // This runs after every branch, so the backups made for 'truncated', 'tail' and 'foreign'
        // leave no audit row behind, and ATUAL is the only row a failed restore may leave.
        Sql("DELETE FROM LOG").exec();
        RegistrarLog("ATUAL");
        const quint64 before = inode(t.path());

        CountingHooks h(b);
        const auto r = b.restore(bad, h.hooks);

        QVERIFY(!r.ok);
        QVERIFY(!r.replaced);
        QVERIFY(!r.error.isEmpty());
        // Zero closes: each of these kinds must be rejected before this program's connections are
        // touched.
        QCOMPARE(h.closed, 0);
        QCOMPARE(h.reopened, 0);
        QVERIFY(Database::session().isOpen());
        QCOMPARE(inode(t.path()), before);
        QCOMPARE(logs(), QStringList{"ATUAL"});
        QCOMPARE(leftovers(t.path()), QStringList());
    }

    // Another workstation still connected: the file isn't replaced, and this program's
    // connection comes back.
    void restoreRefusedWhileOthersAreConnected()
    {
        TestDatabase t;
        QTemporaryDir dir;
        DatabaseBackup b(t.path(), QString());
        const auto saved = b.backup(dir.path(), "LOJA");
        QVERIFY2(saved.ok, qPrintable(saved.error));
        RegistrarLog("DEPOIS DO BACKUP");
        auto other = t.openAnother("outra-estacao");
        const quint64 before = inode(t.path());

        CountingHooks h(b);
        const auto r = b.restore(saved.file, h.hooks);

        QVERIFY(!r.ok);
        QVERIFY(!r.replaced);
        // The refusal is recognised only by the word 'conectados' in the message.
        QVERIFY(r.error.contains("conectados"));
        QCOMPARE(h.closed, 1);
        QCOMPARE(h.reopened, 1);
        QVERIFY(Database::session().isOpen());
        QCOMPARE(inode(t.path()), before);
        QVERIFY(logs().contains("DEPOIS DO BACKUP"));
        QCOMPARE(leftovers(t.path()), QStringList());

        // Once the other workstation has left, the same restore goes through.
        other.reset();
        const auto again = b.restore(saved.file, h.hooks);
        QVERIFY2(again.ok, qPrintable(again.error));
        QVERIFY(!logs().contains("DEPOIS DO BACKUP"));
        QCOMPARE(leftovers(t.path()), QStringList());
    }

    // The database string names another host, so restore refuses before reading the empty backup
    // or calling either hook. The error names that host, and no TestDatabase is needed.
    void restoreRefusedForADatabaseOnAnotherMachine()
    {
        QTemporaryDir dir;
        QFile f(dir.filePath("x.gbk"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        int calls = 0;
        DatabaseBackup::RestoreHooks hooks;
        // Both hooks bump the same counter, so calls equal to 0 shows neither ran.
        hooks.closeConnections = [&] { ++calls; };
        hooks.reopenConnections = [&](QString*) { ++calls; return true; };
        const auto r = DatabaseBackup("outra-maquina:/dados/QEV.GDB", QString()).restore(f.fileName(), hooks);
        QVERIFY(!r.ok);
        QVERIFY(r.error.contains("outra-maquina"));
        QCOMPARE(calls, 0);
    }

    // A backup file that can't be opened is named with the reason in Portuguese, never the
    // system's own words (the failures here happen to any user, root included).
    void unreadableBackupSaysWhyInPortuguese_data()
    {
        QTest::addColumn<QString>("relativo");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("missing") << "falta.gbk" << "arquivo ou pasta não encontrado";
        QTest::newRow("inside a file") << "arquivo.gbk/dentro.gbk" << "uma parte do caminho não é uma pasta";
        QTest::newRow("a folder") << "pasta.gbk" << "o caminho é de uma pasta, não de um arquivo";
    }
    // Makes a regular file and a folder with a .gbk name, then restores from a missing file, a
    // path through the regular file, or the folder. The error must show the native-separator path
    // and the Portuguese reason for each case, with no connection closed.
    void unreadableBackupSaysWhyInPortuguese()
    {
        QFETCH(QString, relativo);
        QFETCH(QString, motivo);
        TestDatabase t;
        QTemporaryDir dir;
        QFile arquivo(dir.filePath("arquivo.gbk"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        QVERIFY(QDir(dir.path()).mkdir("pasta.gbk"));
        const QString caminho = dir.filePath(relativo);
        DatabaseBackup b(t.path(), QString());
        CountingHooks h(b);
        const auto r = b.restore(caminho, h.hooks);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, QStringLiteral("Não foi possível abrir o arquivo de backup %1: %2")
                              .arg(QDir::toNativeSeparators(caminho), motivo));
        QCOMPARE(h.closed, 0);
    }
};

// Runs the cases without a GUI application object, since no widgets are made here.
QTEST_GUILESS_MAIN(TstBackup)
#include "tst_backup.moc"
