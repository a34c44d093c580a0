#pragma once
// The migration from the programs a store used before ("Migração de Banco de Dados"), opened
// from the support panel: "Net Informática -> Orvalith 4" reads the other program's Firebird
// database, "RESULTH (DOS) -> Orvalith 4" its CLIENTE.txt and PRODUTO.txt exports
// (tools/core/MigracaoBD.h). Each button shows its hidden panel with the file or folder box
// and its "Iniciar".
//
// "Iniciar" takes the UTILITARIOS right. It reads and checks the whole source first; a faulty
// source is refused with its row and field, and nothing changes. Then the six tables are
// emptied and filled in one transaction, and only after it is committed the user is told,
// table by table, and the screen closes.

#include <QDialog>

class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

class TFrmMigracaoBD : public QDialog {
    Q_OBJECT
public:
    explicit TFrmMigracaoBD(QWidget* parent = nullptr);

    QPushButton* btnNet = nullptr;          // "Net Informática -> Orvalith 4"
    QPushButton* Button1 = nullptr;         // "RESULTH (DOS) -> Orvalith 4"
    QLineEdit* JvFilenameEdit1 = nullptr;   // the other program's database file
    QPushButton* btnConfirmar = nullptr;    // "Iniciar" of the database panel
    QLineEdit* JvDirectoryEdit1 = nullptr;  // the folder of the text exports
    QPushButton* JvXPButton1 = nullptr;     // "Iniciar" of the text panel
    QProgressBar* Progresso = nullptr;

public slots:
    void btnNetClick();
    void Button1Click();
    // A path the file dialog put between quotes loses them.
    void JvFilenameEdit1Change();
    // Import from the database.
    void btnConfirmarClick();
    // Import from the text files.
    void JvXPButton1Click();

private:
    bool podeIniciar();
    void procurarArquivo();
    void procurarPasta();

    QWidget* m_painelNet = nullptr;
    QWidget* m_painelDos = nullptr;
};
