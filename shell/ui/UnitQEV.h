#pragma once
// The main window: the session's hub. Its first showing runs the session start (login,
// parameters, version checks, overdue marks, the PC-type dispatch); it shows the session
// (status bar, main picture, logo) and carries the exit, log-off and tray commands.
//
// Its ribbon (Ribbon1) opens every screen of the system by name (shell/ui/Telas.h): a button
// whose screen isn't registered is there but disabled, and is enabled as soon as the screen
// is registered. Its one-second timer (Timer1) polls the chat, keeps the clock panels, shows
// the alerts icon and creates the day's time-clock slots. It also holds the chat panel, the
// alerts tree, the support SQL console and the FTP progress gauge.
//
// What the session knows lives in Sessao (shell/core/Sessao.h): the user and rights,
// auxTipoPC/auxNomePC, the flags, tParametros() and the pictures imgPrincipal, imgPadrao,
// imgLogo. This window only shows them.

#include "ArvoreAlertas.h"
#include "DespachoPC.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QUrl>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QSystemTrayIcon;
class QTimer;
class QTreeWidgetItem;
class QToolButton;
class QTreeWidget;
class Ribbon;

// The screens of other subsystems that the session opens by itself. Each subsystem sets
// its own when its screen exists; an empty one tells the user the screen isn't available.
struct TelasSessao {
    TelasDespacho despacho;                          // cash register, pre-sale, credit desk, time clock, alerts summary
    std::function<void()> backup;                    // the backup screen (with RealizarBackup "S" it backs up and ends the program)
    std::function<void(const QDate&)> saldoDevedor;  // SALDO_DEVEDOR_AUTOMATICO: overdue instalments rolled into the debt balance
    std::function<void()> enviarDados;               // "Enviar Dados": the stock exchange, sending (progress through the FTP gauge)
    std::function<void()> receberDados;              // "Receber Dados": the stock exchange, receiving
    std::function<void()> vendasInacabadas;          // sales a crash left unfinished, shown to be finished or reversed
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
    // After the parameters screen saved: pictures, logos, status bar and ribbon follow the new
    // row, and panel 2 shows the notice of the save.
    void parametrosSalvos();

    // The PC-type dispatch (the cash-register gate and the dedicated screens). Runs once
    // after the session starts and again each time a dedicated screen closes.
    void Despachar();
    // The time-clock slot check of today and the alerts tree, then the dispatch.
    void ControleMouse();

    void SairdoTarvelle1Click();   // exit (asks; optionally the close password)
    void JvXPButton15Click();      // "Ok, Fechar..." of the close-password panel
    void ExecutarLogOff1Click();   // log-off: the program starts again at the login
    void EfetuarLogOff();          // the log-off itself, once asked (the credit desk asks its own)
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

    // ---------------------------------------------------------------- ribbon
    // Fits the ribbon to the parameters and the login: the production buttons and tab
    // (UTILIZAR_PRODUCAO), "Rotinas Fiscais" (UTILIZA_FISCAL), the support login's buttons
    // (ZELADOR), and enables each button whose screen or command exists. Runs after the
    // parameters are loaded and on every tick of the timer.
    void AjustarRibbon();
    // The address each web-link button opens.
    static QUrl enderecoSite(const QString& botao);

    // ---------------------------------------------------------------- timer, chat, alerts
    // One tick of the one-second timer: chat poll, clock, alerts icon, time-clock slots.
    void Timer1Timer();

    void Image6Click();   // the chat icons: the chat panel with its messages and logins
    void Image7Click();
    void tChatAfterOpen(); // fills Memo1 with the unread messages sent or received
    // The icons (and the open panel) after the tick's question for unread messages.
    void mostrarChat(bool novas);
    void Button3Click();  // "Enviar Mensagem"
    void Button2Click();  // "Esconder e Limpar Recebidas"
    void Button4Click();  // "Ver Histórico"

    void Image4Click();   // the alerts icon: the alerts tree
    void Button1Click();  // "Esconder": hides the tree and rebuilds it
    // Counts each section on a thread of its own (its lines are read when its node opens); the
    // tree and the icon follow when the counts arrive, the window answering meanwhile.
    void AtualizarAlertas();
    bool alertasEmAndamento() const { return m_montadorAlertas.emAndamento(); }
    void TreeView1Expanded(QTreeWidgetItem* no);
    // "Aviso de Pendências": counted on a thread of its own as the tree is; the notice shows
    // when the counts arrive, the window answering meanwhile.
    void AlertasLembretes1Click();
    bool avisoEmAndamento() const { return m_fundoAviso.emAndamento(); }
    // The tick's question for unread chat messages, asked and not yet answered.
    bool chatEmAndamento() const { return m_fundoChat.emAndamento(); }
    // The tick's check of the day's time-clock slots, started and not yet answered.
    bool pontoEmAndamento() const { return m_fundoPonto.emAndamento(); }
    // The session start's overdue marks, made on a thread of their own: the window is the
    // user's meanwhile, and the alerts tree is counted again once they marked a cheque.
    bool atrasadosEmAndamento() const { return m_fundoAtrasados.emAndamento(); }

    // ---------------------------------------------------------------- support console
    void Suporte();            // "Suporte": the console, focus in its memo
    void btnExecutarClick();   // runs the statement (support login only)
    void btnCancelarClick();
    void JvXPButton22Click();  // "BREVANTI": the support tools

    // ---------------------------------------------------------------- FTP gauge
    // The transfer starts: the gauge shows at 0 with the announced size as its end, or
    // bytesToTranfer when the transfer announces none.
    void IdFTP1WorkBegin(qint64 total);
    void IdFTP1Work(qint64 feito);   // bytes done so far
    void IdFTP1WorkEnd();            // the transfer ended: the gauge hides
    qint64 bytesToTranfer = 0;

    Ribbon* Ribbon1 = nullptr;
    QTimer* Timer1 = nullptr;
    QToolButton* Image4 = nullptr;   // alerts icon
    QToolButton* Image6 = nullptr;   // chat: new messages
    QToolButton* Image7 = nullptr;   // chat: no new messages
    QFrame* Panel5 = nullptr;        // chat panel
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QComboBox* cbFiltroUsuario = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QFrame* Panel4 = nullptr;        // alerts tree
    QTreeWidget* TreeView1 = nullptr;
    QList<ArvoreAlertas::Secao> m_secoesAlertas; // the tree's sections, by node (top-level index - 1)
    void mostrarAlertas(const ArvoreAlertas::Arvore& a);
    int m_pedidoAlertas = 0;                      // the latest count asked for: an older one arriving is dropped
    ArvoreAlertas::Montador m_montadorAlertas;
    TrabalhoDeFundo m_fundoAviso;                 // the pending-items notice's counts
    TrabalhoDeFundo m_fundoAtrasados;             // the overdue marks of the session start
    FilaDeFundo m_fundoChat;                      // the tick's question for unread chat messages
    bool m_noAvisoChat = false;
    FilaDeFundo m_fundoPonto;                     // the tick's check of the day's time-clock slots
    bool m_noAvisoPonto = false;
    QPushButton* Button1 = nullptr;
    QFrame* Panel1 = nullptr;        // support console
    QPlainTextEdit* MemSuporte = nullptr;
    QPushButton* btnExecutar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* JvXPButton22 = nullptr;
    QProgressBar* Gauge1 = nullptr;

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
    struct ComandoRibbon {
        std::function<bool()> disponivel;
        std::function<void()> executar;
    };

    void sair();
    void mostraImagens();
    // The parameters' pictures, logos and status-bar texts, as the row now reads.
    void mostrarParametros();
    void ativaTray();
    TelasDespacho telasDoDespacho();

    void montarRibbon();
    void montarPaineis(QWidget* sobre);
    void executarBotao(QToolButton* b);
    // Opens a screen by name; a database failure is shown and the main window stays.
    void abrir(const QString& tela);
    bool abrirCaixa();
    void abrirRelMovFinanceiro();
    void abrirChat();
    // The tick's database work runs only in a started session, outside another operation's
    // transaction (a tick can fire while a screen waits for an answer in the middle of one).
    bool podeUsarBanco() const;

    QWidget* m_areaRibbon = nullptr;
    QList<QLabel*> m_paineis;
    QObject* m_semDicas = nullptr;
    bool m_mostrado = false;
    bool m_encerrando = false;
    bool m_reiniciar = false;
    bool m_despachando = false;
    bool m_noTique = false;
    qint64 m_escalaGauge = 1;
    QHash<QToolButton*, ComandoRibbon> m_comandos;
};

// The main window while it lives, nullptr otherwise.
extern TFrmQEV* FrmQEV;

// The main window's FTP progress gauge, for the screens that transfer files (the stock
// exchange): start with the size to transfer (0 when unknown), advance with the bytes done,
// end to hide it. Without a main window they do nothing.
void ProgressoFTPInicio(qint64 total);
void ProgressoFTP(qint64 feito);
void ProgressoFTPFim();
