#pragma once
// The database backup and restore screen ("Backup").
//
// Page "Criar" backs the database named in edtBDCriar up into the folder edtDirGrav; page
// "Restaurar" puts a backup file in the place of the database named in edtBDRest. Both run
// through the database server's services (tools/core/Backup.h) on this thread, and each
// line the service reports is appended to the page's log as it arrives.
//
// With the session's RealizarBackup = "S" (the end of the working day on the machine
// SERVIDOR) the screen backs up at once with the values it shows and closes; its caller then
// ends the program (see backupAutomaticoConcluido). A failed automatic backup leaves the
// screen open with the error, and the program is not ended by it.
//
// Backup and restore take the UTILITARIOS right, checked when the screen opens and again by
// each command; only the automatic backup runs without it (a restore never does).

#include <QDialog>

class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class TFrmBackup : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBackup(QWidget* parent = nullptr);

    // Whether the screen may open for the session: the UTILITARIOS right, or the automatic
    // end-of-day backup. Tells the user when it may not.
    static bool podeAbrir();

    // True once the automatic backup (RealizarBackup "S") has been made: the program must end.
    bool backupAutomaticoConcluido() const { return m_automaticoConcluido; }
    // True while a backup or a restore runs.
    bool ocupado() const { return m_ocupado; }

    QTabWidget* pages = nullptr;

    // Page "Criar"
    QLineEdit* edtBDCriar = nullptr;   // "Localização do Banco de Dados:"
    QLineEdit* edtDirGrav = nullptr;   // "Caminho para Gravação do Backup:"
    QPlainTextEdit* LogCriar = nullptr;
    QPushButton* btnConfirmar = nullptr; // "Criar"
    QPushButton* JvXPButton6 = nullptr;  // "Sair"

    // Page "Restaurar"
    QLineEdit* edtBackup = nullptr;    // "Arquivo de Backup:"
    QLineEdit* edtBDRest = nullptr;    // "Banco de Dados:"
    QPlainTextEdit* LogRestaurar = nullptr;
    QPushButton* JvXPButton1 = nullptr;  // "Restaurar"
    QPushButton* JvXPButton2 = nullptr;  // "Sair"

    // Whether `folder` may take a backup of `database`: an absolute path that exists as a
    // folder or can be created (its nearest existing parent is a folder we may write into).
    // On a database server elsewhere the folder is that machine's: only its form is checked.
    static bool pastaAceita(const QString& folder, const QString& database);

public slots:
    // Fills the fields (database of the session, the program's backup folder) and, in
    // automatic mode, starts the backup. Runs on the first showing.
    void FormShow();
    // "Criar": the backup. True when it was made (the screen then closes).
    bool btnConfirmarClick();
    // "Restaurar": the restore. True when it was made (the screen then closes).
    bool JvXPButton1Click();
    void JvXPButton6Click() { close(); }
    void JvXPButton2Click() { close(); }

    // Leaving a path field: a path the file dialog put between quotes loses them.
    void edtBDCriarExit();
    void edtDirGravExit();
    void edtBackupExit();
    void edtBDRestExit();

    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QLineEdit* campoCaminho(QWidget* pagina, QGridLayout* grade, int linha, const QString& rotulo,
                            const QString& nome, const QString& nomeBotao);
    void tiraAspas(QLineEdit* campo);
    void ocupar(bool sim);
    void acrescentar(QPlainTextEdit* log, const QString& linha);
    // After a restore of the session's database: what the session keeps from the old one
    // (the parameters row and the user's rights) is read again.
    void recarregarSessao();

    bool m_mostrado = false;
    bool m_ocupado = false;
    bool m_automaticoRodando = false;
    bool m_automaticoConcluido = false;
};
