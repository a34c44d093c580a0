#pragma once
// The main window: the session's hub. Its first showing runs the session start (login,
// parameters, version checks, overdue marks, the PC-type dispatch); it shows the session
// (status bar, main picture, logo) and carries the exit, log-off and tray commands.
//
// What the session knows lives in Sessao (shell/core/Sessao.h): the user and rights,
// auxTipoPC/auxNomePC, the flags, tParametros() and the pictures imgPrincipal, imgPadrao,
// imgLogo. This window only shows them.

#include "DespachoPC.h"

#include <QDate>
#include <QMainWindow>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QToolButton;

// The screens of other subsystems that the session opens by itself. Each subsystem sets
// its own when its screen exists; an empty one tells the user the screen isn't available.
struct TelasSessao {
    TelasDespacho despacho;                          // cash register, pre-sale, credit desk, time clock, alerts summary
    std::function<void()> backup;                    // the backup screen (with RealizarBackup "S" it backs up and ends the program)
    std::function<void(const QDate&)> saldoDevedor;  // SALDO_DEVEDOR_AUTOMATICO: overdue instalments rolled into the debt balance
    std::function<void()> alertasArvore;             // rebuild the alerts tree (AtualizarAlertas)
};

class TFrmQEV : public QMainWindow {
    Q_OBJECT
public:
    explicit TFrmQEV(QWidget* parent = nullptr);
    ~TFrmQEV() override;

    static TelasSessao& telas();

    // The session start. False when the program must end (login cancelled, parameters
    // unreadable, program older than the database's record, database script too old).
    bool FormShow();
    // Reloads tParametros and applies it (tParametrosAfterOpen). The parameters screen calls
    // it after saving. False when the program must end (the session is then being closed).
    bool ReabreParametros();
    bool tParametrosAfterOpen();

    // The PC-type dispatch (the cash-register gate and the dedicated screens). Runs once
    // after the session starts and again each time a dedicated screen closes.
    void Despachar();
    // The time-clock slot check of today and the alerts tree, then the dispatch.
    void ControleMouse();

    void SairdoTarvelle1Click();   // exit (asks; optionally the close password)
    void JvXPButton15Click();      // "Ok, Fechar..." of the close-password panel
    void ExecutarLogOff1Click();   // log-off: the program starts again at the login
    void Backup1Click();           // the backup screen

    // Ends the session: the window closes and the program ends.
    void EncerrarSessao();
    bool encerrada() const { return m_encerrando; }
    bool reiniciarAoSair() const { return m_reiniciar; }

    // Status bar panels 0 (date dd/MM/yyyy) and 1 (time) from the clock.
    void AtualizaRelogio();
    QString painel(int i) const;

    // Where the ribbon goes.
    QWidget* areaRibbon() const { return m_areaRibbon; }

    DespachoPC despacho; // holds Abriu

    QLabel* JvLabel5 = nullptr;        // the login
    QLabel* JvLabel4 = nullptr;        // the trade name
    QStatusBar* JvStatusBar1 = nullptr;
    QLabel* Image1 = nullptr;          // the main picture
    QFrame* Panel2 = nullptr;          // the logo on the main screen
    QLabel* Image2 = nullptr;
    QLabel* lblAguarde = nullptr;
    QFrame* PanelSenhaFechar = nullptr;
    QLineEdit* edtSenha = nullptr;
    QPushButton* JvXPButton15 = nullptr; // "Ok, Fechar..."
    QToolButton* Label2 = nullptr;       // "x"
    QPushButton* BitBtn1 = nullptr;      // "Fechar"
    QPushButton* BitBtn2 = nullptr;      // "Minimizar"
    QSystemTrayIcon* RxTrayIcon1 = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void sair();
    void mostraImagens();
    void ativaTray();
    TelasDespacho telasDoDespacho();

    QWidget* m_areaRibbon = nullptr;
    QList<QLabel*> m_paineis;
    QObject* m_semDicas = nullptr;
    bool m_mostrado = false;
    bool m_encerrando = false;
    bool m_reiniciar = false;
    bool m_despachando = false;
};

// The main window while it lives, nullptr otherwise.
extern TFrmQEV* FrmQEV;
