/*
 * Drives the backup and restore screen TFrmBackup the way a user would: fields are filled, buttons
 * are clicked with QTest and messages are captured by ScriptedDialogs. Outcomes are checked on
 * disk, in the LOG table, in the session and in the screen's two log panes. ORVALITH_HOME points
 * the program's folder at a temporary directory for the whole run, and init removes its 'BANCO DE
 * DADOS' entry so each case starts without a backups folder. The automatic end-of-day backup runs
 * from queued work, so those cases pump events until the screen reports or a minute passes.
 */
#include "Backup.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasFerramentas.h"
#include "TestDatabase.h"
#include "UnitBackup.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// Searches all descendants of w for a T with that object name, and fails the test naming the
// control when none is found.
template <typename T>
T* achar(QWidget* w, const QString& nome)
{
    T* c = w->findChild<T*>(nome);
    if (!c)
        falharTeste(QString::asprintf("control %s not found", qPrintable(nome)));
    return c;
}

// Waiting for activation lets focus checks and clicks reach the window. If activation never comes,
// it only warns and the case goes on.
void mostrar(QWidget& w)
{
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w))
        qWarning("window not active");
}

// Lets queued work (the automatic backup) run until `pronto` holds or a minute passes.
template <typename F>
void esperar(F pronto)
{
    // Processes events in slices of up to 50 ms and returns when pronto() holds or 60000 ms have
    // passed. It does not report which, so the caller's checks decide.
    QElapsedTimer t;
    t.start();
    while (!pronto() && t.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

// Returns every OPERACAO in ID_LOG order, so audit rows can be compared as an ordered list.
QStringList logTexts()
{
    Sql q("SELECT OPERACAO FROM LOG ORDER BY ID_LOG");
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text("OPERACAO");
    return out;
}

void setStore(const QString& name)
{
    Sql("UPDATE PARAMETROS SET NOME_FANTASIA = :N").bind("N", name).exec();
}

quint64 inode(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint64(st.st_ino);
}

// Splits on newlines keeping empty parts, so a blank line in the pane shows up as an empty string.
QStringList linhas(QPlainTextEdit* log)
{
    return log->toPlainText().split(u'\n');
}

void escrever(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        falharTeste(QString::asprintf("cannot write %s", qPrintable(path)));
    f.write(bytes);
}

// kArquivo is the name a backup of store LOJA gets when started at kMomento.
const QDateTime kMomento(QDate(2024, 3, 5), QTime(18, 7, 9));
const QString kArquivo = QStringLiteral("QEV_LOJA_Backup_05_03_2024(180709).gbk");

} // namespace

// m_home lives as long as the test object, so the folder named by ORVALITH_HOME exists for every
// case.
class TstBackupTela : public QObject {
    Q_OBJECT

    QTemporaryDir m_home; // the program's folder (ORVALITH_HOME)

private slots:
    // Set once, before any screen is made, so every screen built later finds the program's folder
    // under the temporary directory.
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        qputenv("ORVALITH_HOME", QFile::encodeName(m_home.path()));
    }

    // Gives the session the ADMIN user with id 1 and the UTILITARIOS right. It removes BANCO DE
    // DADOS whether it was left as a folder or as a file, so refusals can check that it is still
    // absent.
    void init()
    {
        Sessao::atual().limpar();
        Sessao::atual().usuario = "ADMIN";
        Sessao::atual().idUsuario = 1;
        Sessao::atual().UTILITARIOS = true;
        Clock::reset();
        QDir(m_home.filePath("BANCO DE DADOS")).removeRecursively();
        QFile::remove(m_home.filePath("BANCO DE DADOS"));
    }

    // Clearing the modal opener keeps a lambda that captured an ended case's locals from being
    // called later.
    void cleanup()
    {
        setModalOpener({});
        Sessao::atual().limpar();
        Clock::reset();
    }

    // The fields start with the session's database and the program's backup folder; a
    // backup names its file after the cached store name and the moment it starts, copies
    // the service's lines into the log, ends it with where the file went, and closes.
    void backupFromTheScreen()
    {
        TestDatabase t;
        setStore("LOJA");
        tParametros().carregar();
        Clock::setFixed(kMomento);
        QTemporaryDir destino;
        const QString pasta = destino.filePath("meus backups/loja");
        ScriptedDialogs d;

        TFrmBackup f;
        mostrar(f);
        QCOMPARE(f.edtBDCriar->text(), t.path());
        QCOMPARE(f.edtBDRest->text(), t.path());
        QCOMPARE(f.edtDirGrav->text(), QDir::toNativeSeparators(m_home.filePath("BANCO DE DADOS/Backups")));
        QVERIFY(f.edtBackup->text().isEmpty());

        // A path the file dialog put between quotes loses them when the field is left.
        f.edtDirGrav->setFocus();
        f.edtDirGrav->setText('"' + pasta + '"');
        f.edtBDCriar->setFocus();
        QCOMPARE(f.edtDirGrav->text(), pasta);

        // The case checks right after the click, so the backup must have finished, shown its
        // message, and accepted and hidden the dialog by the time the click returns.
        QTest::mouseClick(achar<QPushButton>(&f, "btnConfirmar"), Qt::LeftButton);

        const QString arquivo = QDir(pasta).filePath(kArquivo);
        // On failure, the dialogs' texts are printed to show why.
        QVERIFY2(QFileInfo(arquivo).size() > 0, qPrintable(d.texts().join(" | ")));
        QCOMPARE(d.messages(), QStringList{"Backup Efetuado com Sucesso"});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!f.isVisible());
        const QStringList log = linhas(f.LogCriar);
        QVERIFY(log.size() > 3);
        // The last three pane lines are a blank line, the completion caption and the file's full
        // path.
        QCOMPARE(log.mid(log.size() - 3), (QStringList{"", "Backup Completado - Arquivo Salvo em:", arquivo}));
        QCOMPARE(logTexts(), QStringList{"Criou Backup -> " + arquivo});
        // A backup started by the button does not count as the automatic one.
        QVERIFY(!f.backupAutomaticoConcluido());
        QVERIFY(f.LogRestaurar->toPlainText().isEmpty());
    }

    // Each refusal names the missing value, puts the focus on its field, keeps the screen
    // open and leaves the database and its connection as they were.
    void refusals_data()
    {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        const QString pasta = "Indique o Local de Gravação do Backup!";
        // Two spaces: a blank value counts as no database.
        QTest::newRow("no database") << "btnConfirmar" << "edtBDCriar" << "  "
                                     << "Indique o Local do Banco de Dados que Deseja Realizar o Backup!";
        QTest::newRow("no folder") << "btnConfirmar" << "edtDirGrav" << "" << pasta;
        // A drive root, quoted or not, and a relative name get the same message as an empty
        // folder.
        QTest::newRow("drive root") << "btnConfirmar" << "edtDirGrav" << "C:\\" << pasta;
        QTest::newRow("quoted drive root") << "btnConfirmar" << "edtDirGrav" << "\"C:\\\"" << pasta;
        QTest::newRow("relative folder") << "btnConfirmar" << "edtDirGrav" << "Backups" << pasta;
        QTest::newRow("a file, not a folder") << "btnConfirmar" << "edtDirGrav" << "<arquivo>" << pasta;
        QTest::newRow("below a file") << "btnConfirmar" << "edtDirGrav" << "<arquivo>/sub" << pasta;
        QTest::newRow("no backup file") << "JvXPButton1" << "edtBackup" << ""
                                        << "Indique Onde se Encontra o Seu Arquivo de Backup!";
        QTest::newRow("no database to replace") << "JvXPButton1" << "edtBDRest" << ""
                                                << "Indique o Banco que o seu Backup Substituirá!";
    }
    // A regular file is made so the '<arquivo>' rows can point the folder at a file or below one.
    // edtBackup is filled first, so each restore row fails only on the field under test. Exactly
    // one message, focus on that field and an untouched database are expected.
    void refusals()
    {
        QFETCH(QString, botao);
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        TestDatabase t;
        QTemporaryDir dir;
        const QString arquivo = dir.filePath("arquivo.txt");
        escrever(arquivo, "x");
        valor.replace("<arquivo>", arquivo);
        const quint64 antes = inode(t.path());
        ScriptedDialogs d;

        TFrmBackup f;
        mostrar(f);
        f.edtBackup->setText(dir.filePath("algum.gbk")); // the restore's other field is filled
        auto* alvo = achar<QLineEdit>(&f, campo);
        alvo->setText(valor);
        QTest::mouseClick(achar<QPushButton>(&f, botao), Qt::LeftButton);

        QCOMPARE(d.messages(), QStringList{mensagem});
        QCOMPARE(f.focusWidget(), alvo);
        QVERIFY(f.isVisible());
        QVERIFY(Database::session().isOpen());
        QCOMPARE(inode(t.path()), antes);
        QVERIFY(logTexts().isEmpty());
        QVERIFY(f.LogCriar->toPlainText().isEmpty());
        QVERIFY(f.LogRestaurar->toPlainText().isEmpty());
        QVERIFY(!QFileInfo::exists(m_home.filePath("BANCO DE DADOS")));
    }

    // For a local database, the folder may exist, be missing at any depth, or be quoted. For a
    // database on another machine, only the folder's form is judged: a path below a drive or the
    // root passes, while a bare drive root, a bare drive letter or a relative name is refused.
    void acceptedFolders()
    {
        QTemporaryDir dir;
        const QString local = dir.filePath("x.fdb");
        QVERIFY(TFrmBackup::pastaAceita(dir.path(), local));
        QVERIFY(TFrmBackup::pastaAceita(dir.filePath("novo/mais fundo"), local));
        QVERIFY(TFrmBackup::pastaAceita('"' + dir.filePath("com espaço") + '"', local));
        // A database on another machine: the folder is that machine's, only its form counts.
        const QString remoto = "servidor-da-loja:C:\\QEV\\QEV.GDB";
        QVERIFY(TFrmBackup::pastaAceita("C:\\Backups", remoto));
        QVERIFY(TFrmBackup::pastaAceita("D:/B", remoto));
        QVERIFY(TFrmBackup::pastaAceita("/srv/backups", remoto));
        QVERIFY(!TFrmBackup::pastaAceita("C:\\", remoto));
        QVERIFY(!TFrmBackup::pastaAceita("D:", remoto));
        QVERIFY(!TFrmBackup::pastaAceita("Backups", remoto));
    }

    // After a failed attempt the same screen restores the one database named: the rows of the
    // backup are back, and the session reads again what it kept from the old database.
    void restoreFromTheScreen()
    {
        TestDatabase t;
        RegistrarLog("MARCADOR");
        setStore("LOJA ANTES");
        QTemporaryDir dir;
        const auto salvo = DatabaseBackup(t.path(), QString()).backup(dir.filePath("com espaço"), "LOJA");
        QVERIFY2(salvo.ok, qPrintable(salvo.error));

        // Work done after the backup, which the restore takes away.
        Sql("DELETE FROM LOG").exec();
        RegistrarLog("DEPOIS DO BACKUP");
        setStore("LOJA DEPOIS");
        Sql("UPDATE USUARIO SET INCLUI = 'N', ACESSO_TOTAL = 'N' WHERE LOGIN = 'ADMIN'").exec();
        tParametros().carregar();
        Sessao& s = Sessao::atual();
        s.INCLUI = s.ACESSO_TOTAL = false;

        ScriptedDialogs d;
        TFrmBackup f;
        mostrar(f);
        // Index 1 shows the screen's second page before the restore button is clicked.
        f.pages->setCurrentIndex(1);
        f.edtBackup->setText(dir.filePath("nao-existe.gbk"));
        QTest::mouseClick(f.JvXPButton1, Qt::LeftButton);
        QCOMPARE(d.messages().size(), 1);
        QCOMPARE(d.shown().first().kind, MessageKind::Error);
        QVERIFY(f.isVisible());
        QVERIFY(logTexts().contains("DEPOIS DO BACKUP"));

        d.clear();
        f.edtBackup->setText('"' + salvo.file + '"');
        QTest::mouseClick(f.JvXPButton1, Qt::LeftButton);

        QCOMPARE(d.messages(), QStringList{"Restauração Efetuada com Sucesso!"});
        QCOMPARE(f.result(), int(QDialog::Accepted));
        QVERIFY(!f.isVisible());
        // The quotes given with the path are gone from the field after the restore.
        QCOMPARE(f.edtBackup->text(), salvo.file);
        QVERIFY(!f.LogRestaurar->toPlainText().isEmpty());
        QVERIFY(f.LogCriar->toPlainText().isEmpty());
        QVERIFY(Database::session().isOpen());
        QCOMPARE(logTexts(), (QStringList{"MARCADOR", "Restaurou Backup -> " + salvo.file}));
        QCOMPARE(tParametros().text("NOME_FANTASIA"), QString("LOJA ANTES"));
        QVERIFY(s.INCLUI);
        QVERIFY(s.ACESSO_TOTAL);
        const QFileInfo banco(t.path());
        // No '.restaurando' file is left beside the database.
        QCOMPARE(banco.dir().entryList({banco.fileName() + ".restaurando*"}, QDir::Files), QStringList());
    }

    // A restore that fails shows the reason, keeps the screen open with the lines received
    // so far, writes no audit row, and leaves the database file and the session's connection.
    void failedRestoreShowsTheErrorAndLeavesTheDatabase_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("not a backup") << "random";
        QTest::newRow("another workstation connected") << "connected";
    }
    // 'random' writes 50000 formula bytes. 'connected' makes a real backup and keeps another
    // attachment through outra, which lives until the case ends. Both need one error message, an
    // open screen with the button enabled and ocupado() false, the same inode and only the ATUAL
    // row.
    void failedRestoreShowsTheErrorAndLeavesTheDatabase()
    {
        QFETCH(QString, kind);
        TestDatabase t;
        QTemporaryDir dir;
        QString arquivo = dir.filePath("ruim.gbk");
        std::unique_ptr<Database> outra;
        if (kind == "random") {
            QByteArray lixo;
            for (int i = 0; i < 50000; ++i)
                lixo.append(char((i * 7919 + 13) % 251));
            escrever(arquivo, lixo);
        } else {
            const auto r = DatabaseBackup(t.path(), QString()).backup(dir.path(), "LOJA");
            QVERIFY2(r.ok, qPrintable(r.error));
            arquivo = r.file;
            outra = t.openAnother("outra-estacao");
        }
        Sql("DELETE FROM LOG").exec();
        RegistrarLog("ATUAL");
        const quint64 antes = inode(t.path());
        ScriptedDialogs d;

        TFrmBackup f;
        mostrar(f);
        f.edtBackup->setText(arquivo);
        QTest::mouseClick(f.JvXPButton1, Qt::LeftButton);

        QCOMPARE(d.messages().size(), 1);
        QCOMPARE(d.shown().first().kind, MessageKind::Error);
        QVERIFY(!d.messages().first().isEmpty());
        if (kind == "connected") {
            QVERIFY(d.messages().first().contains("conectados"));
            // Only the 'connected' case requires lines in the restore pane before its refusal.
            QVERIFY(!f.LogRestaurar->toPlainText().isEmpty());
        }
        QVERIFY(f.isVisible());
        QVERIFY(f.JvXPButton1->isEnabled());
        QVERIFY(!f.ocupado());
        QVERIFY(Database::session().isOpen());
        QCOMPARE(inode(t.path()), antes);
        QCOMPARE(logTexts(), QStringList{"ATUAL"});
        f.close();
    }

    // Without UTILITARIOS the screen doesn't open, whether by the main window's command or by
    // its registered name, and each command refuses when reached on a screen made directly:
    // no file written, the database file untouched, no audit row, and only the refusal said.
    void withoutTheRightNothingIsBackedUpOrRestored()
    {
        TestDatabase t;
        setStore("LOJA");
        tParametros().carregar();
        Clock::setFixed(kMomento);
        QTemporaryDir dir;
        const auto salvo = DatabaseBackup(t.path(), QString()).backup(dir.path(), "LOJA");
        QVERIFY2(salvo.ok, qPrintable(salvo.error));
        Sql("DELETE FROM LOG").exec();
        Sessao::atual().UTILITARIOS = false;
        // Registers the tools screens so that the main window's command and
        // abrirTela("TFrmBackup") both have something to reach.
        registrarTelasFerramentas();
        const quint64 antes = inode(t.path());
        QStringList abertas;
        setModalOpener([&](QDialog* tela) {
            abertas << tela->objectName();
            return int(QDialog::Rejected);
        });
        ScriptedDialogs d;

        TFrmQEV::telas().backup();
        QVERIFY(!abrirTela("TFrmBackup"));
        QCOMPARE(abertas, QStringList());
        const QString recusa = "Usuário sem Permissão para Acessar Backup e Restauração!";
        QCOMPARE(d.messages(), (QStringList{recusa, recusa}));

        d.clear();
        TFrmBackup f;
        mostrar(f);
        const QString pasta = dir.filePath("novos");
        f.edtDirGrav->setText(pasta);
        f.edtBackup->setText(salvo.file);
        // Calling the handlers directly skips the screen-level check, so each command's own
        // permission check is what stops it.
        QVERIFY(!f.btnConfirmarClick());
        QVERIFY(!f.JvXPButton1Click());
        QCOMPARE(d.messages(), (QStringList{"Usuário sem Permissão para Realizar Backup!",
                                            "Usuário sem Permissão para Restaurar Backup!"}));
        QVERIFY(!QFileInfo::exists(pasta));
        QCOMPARE(inode(t.path()), antes);
        QVERIFY(Database::session().isOpen());
        QVERIFY(logTexts().isEmpty());
        QVERIFY(f.LogCriar->toPlainText().isEmpty());
        QVERIFY(f.LogRestaurar->toPlainText().isEmpty());
    }

    // At the end of the day on SERVIDOR the main window's backup command backs up at once into
    // the program's folder and closes; nothing is restored.
    void automaticModeOnlyBacksUp()
    {
        TestDatabase t;
        setStore("LOJA");
        tParametros().carregar();
        Clock::setFixed(kMomento);
        Sessao::atual().RealizarBackup = "S";
        Sessao::atual().UTILITARIOS = false; // the end-of-day backup is the program's own
        registrarTelasFerramentas();
        ScriptedDialogs d;
        QString nome, restaurar;
        int resultado = -1;
        bool concluido = false;
        setModalOpener([&](QDialog* tela) -> int {
            nome = tela->objectName();
            tela->show();
            esperar([&] { return !tela->isVisible(); });
            auto* f = qobject_cast<TFrmBackup*>(tela);
            restaurar = f->LogRestaurar->toPlainText();
            concluido = f->backupAutomaticoConcluido();
            resultado = tela->result();
            return resultado;
        });
        // Checks the backup command was registered before calling it.
        QVERIFY(TFrmQEV::telas().backup);
        TFrmQEV::telas().backup();

        QCOMPARE(nome, QString("FrmBackup"));
        const QString arquivo = QDir::toNativeSeparators(m_home.filePath("BANCO DE DADOS/Backups/" + kArquivo));
        QVERIFY2(QFileInfo(arquivo).size() > 0, qPrintable(d.texts().join(" | ")));
        QCOMPARE(d.messages(), QStringList{"Backup Efetuado com Sucesso"});
        QCOMPARE(resultado, int(QDialog::Accepted));
        QVERIFY(concluido);
        QVERIFY(restaurar.isEmpty());
        QCOMPARE(logTexts(), QStringList{"Criou Backup -> " + arquivo});
    }

    // An automatic backup that fails leaves the screen open with the error; the program is
    // not ended by it.
    void failedAutomaticBackupStaysOpen()
    {
        TestDatabase t;
        setStore("LOJA");
        tParametros().carregar();
        Clock::setFixed(kMomento);
        Sessao::atual().RealizarBackup = "S";
        // Something that isn't a file already has the backup's name.
        QVERIFY(QDir().mkpath(m_home.filePath("BANCO DE DADOS/Backups/" + kArquivo)));
        ScriptedDialogs d;

        TFrmBackup f;
        mostrar(f);
        // Returns once the queued automatic backup has shown any message, or after a minute.
        esperar([&] { return !d.messages().isEmpty(); });

        QCOMPARE(d.messages().size(), 1);
        QCOMPARE(d.shown().first().kind, MessageKind::Error);
        QVERIFY(f.isVisible());
        QVERIFY(!f.backupAutomaticoConcluido());
        QVERIFY(!f.LogCriar->toPlainText().contains("Backup Completado"));
        QVERIFY(logTexts().isEmpty());
        f.close();
        QVERIFY(!f.backupAutomaticoConcluido());
    }
};

// Needs a full QApplication, since these cases build and show widgets.
QTEST_MAIN(TstBackupTela)
#include "tst_backup_tela.moc"
