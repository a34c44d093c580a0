#pragma once
// The splash: shows the lines of Param.ini, installs a pending update, then steps through
// start-up (temporary files, required folders and files, the database connection) with its
// gauge and step labels. Accepted when start-up succeeded; rejected when a step failed or
// an update was installed (the program then ends).

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;
class StartUp;
struct TDM;

class TFrmSplash : public QDialog {
    Q_OBJECT
public:
    TFrmSplash(StartUp& startUp, TDM& dm, QWidget* parent = nullptr);

    bool falhou() const;
    bool atualizou() const { return m_atualizou; }

    QLabel* imagem = nullptr;
    QProgressBar* ProgBar = nullptr;
    QLabel* Label2 = nullptr; // "-> Limpeza de arquivos temporários"
    QLabel* Label3 = nullptr; // "-> Verificando existência de arquivos e pastas essenciais"
    QLabel* Label6 = nullptr; // "-> Iniciando Banco de Dados"
    QLabel* Label4 = nullptr; // "-> Verificando Atualizações"
    QLabel* Label5 = nullptr; // "-> Iniciando Orvalith 4..."
    QPlainTextEdit* Memo1 = nullptr;
    QTimer* Timer1 = nullptr;

    void FormShow();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void marcaFeito(QLabel* l);

    StartUp& m_startUp;
    TDM& m_dm;
    bool m_mostrado = false;
    bool m_atualizou = false;
};
