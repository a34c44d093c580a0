/*
 * The session's main window: it builds the top bar, the main picture with its overlays (logo, wait
 * caption, close-password panel), the status-bar panels, the ribbon and a one-second clock, then
 * starts the session once it is first shown. FormShow runs the login dialog, loads and checks the
 * parameters, starts the background marking of overdue customers and hands over to the dispatch of
 * the workstation's screen. Every way out (exit command, log-off, failed login or failed parameter
 * load) ends in EncerrarSessao, whose m_encerrando flag is the only thing that lets closeEvent
 * accept. Screens come from the static telas() registry, and telasDoDespacho fills empty entries
 * with by-name screens or "not available" messages. The global FrmQEV and the parameters-saved
 * callback belong to the window that set them.
 */
#include "UnitQEV.h"

#include "Alertas.h"
#include "ArvoreAlertas.h"
#include "Chat.h"
#include "Clock.h"
#include "ConsoleSuporte.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Externos.h"
#include "Helpers.h"
#include "InicioSessao.h"
#include "ParamIni.h"
#include "ParametrosEdicao.h"
#include "Permissoes.h"
#include "PontoDiario.h"
#include "Ribbon.h"
#include "Sessao.h"
#include "Sql.h"
#include "Telas.h"
#include "TelasDedicadas.h"
#include "UnitAcesso.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <limits>
#include <memory>

// Points at the live main window; the constructor sets it and the destructor clears it only when
// it still points at that instance.
TFrmQEV* FrmQEV = nullptr;

namespace {

// HINTBALAO 'N': no hints anywhere in the program.
class SemDicas : public QObject {
public:
    using QObject::QObject;
    // Swallows every ToolTip event it sees; FormShow installs it application-wide when HINTBALAO
    // is "N", and the destructor removes it.
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};

// The screen name is captured by value, so the returned callable outlives the argument; each call
// shows the message and reports false, as a dispatch entry that opened nothing.
std::function<bool()> indisponivel(const QString& tela)
{
    return [tela] {
        showMessage(QStringLiteral("%1 ainda não está disponível nesta versão do Orvalith 4.").arg(tela));
        return false;
    };
}

} // namespace

// Function-local static: one registry for the whole process, created on first use and shared by
// every caller.
TelasSessao& TFrmQEV::telas()
{
    static TelasSessao t;
    return t;
}

// CustomizeWindowHint with only WindowTitleHint keeps the title bar without the platform's own
// buttons; BitBtn2 and BitBtn1 provide minimize and close instead.
TFrmQEV::TFrmQEV(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Set before anything else in the constructor runs, and checked again in the destructor.
    FrmQEV = this;
    setObjectName(QStringLiteral("FrmQEV"));
    setWindowTitle(QStringLiteral("Orvalith 4             -               Sistema de Controle Empresarial Automatizado"));
    resize(1024, 700);

    auto* central = new QWidget(this);
    auto* l = new QVBoxLayout(central);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);

    // Top: the ribbon's place, the session's labels and the window's own buttons.
    auto* topo = new QWidget(central);
    topo->setObjectName(QStringLiteral("topo"));
    auto* lt = new QHBoxLayout(topo);
    lt->setContentsMargins(4, 2, 4, 2);
    m_areaRibbon = new QWidget(topo);
    m_areaRibbon->setObjectName(QStringLiteral("areaRibbon"));
    m_areaRibbon->setMinimumHeight(24);
    m_areaRibbon->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    JvLabel4 = new QLabel(topo);
    JvLabel4->setObjectName(QStringLiteral("JvLabel4"));
    JvLabel5 = new QLabel(topo);
    JvLabel5->setObjectName(QStringLiteral("JvLabel5"));
    BitBtn2 = new QPushButton(QStringLiteral("Minimizar"), topo);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn1 = new QPushButton(QStringLiteral("Fechar"), topo);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    // The alerts icon and the two chat icons.
    Image4 = new QToolButton(topo);
    Image4->setObjectName(QStringLiteral("Image4"));
    Image4->setToolTip(QStringLiteral("Avisos"));
    Image4->setIcon(style()->standardIcon(QStyle::SP_MessageBoxWarning));
    Image4->setAutoRaise(true);
    Image4->hide();
    Image7 = new QToolButton(topo);
    Image7->setObjectName(QStringLiteral("Image7"));
    Image7->setToolTip(QStringLiteral("Abrir Chat, Você não possui novas mensagens"));
    Image7->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    Image7->setAutoRaise(true);
    Image6 = new QToolButton(topo);
    Image6->setObjectName(QStringLiteral("Image6"));
    Image6->setToolTip(QStringLiteral("Você Recebeu Novas Mensagens"));
    Image6->setIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));
    Image6->setIconSize(QSize(40, 40));
    Image6->setAutoRaise(true);
    // The new-messages icon is larger (40x40) than the others and starts hidden, like the alerts
    // icon.
    Image6->hide();
    connect(Image4, &QToolButton::clicked, this, &TFrmQEV::Image4Click);
    connect(Image6, &QToolButton::clicked, this, &TFrmQEV::Image6Click);
    connect(Image7, &QToolButton::clicked, this, &TFrmQEV::Image7Click);

    // The icons, labels and buttons go on the ribbon's caption line (montarRibbon), so that
    // the tabs have the whole width.
    lt->addWidget(m_areaRibbon, 1);
    for (QLabel* rotulo : {JvLabel4, JvLabel5}) {
        rotulo->setContentsMargins(6, 0, 6, 0);
        // A long store name is cut rather than widening the window.
        rotulo->setMaximumWidth(260);
    }
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::showMinimized);
    // Closing goes through the exit command (confirmation, then the optional password) instead of
    // closing the window directly.
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmQEV::SairdoTarvelle1Click);

    // The main picture, with the logo, the wait caption and the close-password panel over it.
    Image1 = new QLabel(central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
    // Ignored size policy lets the picture follow the window's size instead of forcing the window
    // to the pixmap's size.
    Image1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    auto* sobre = new QGridLayout(Image1);
    // The panels shown over the picture (chat, alerts, console) share the window's room and
    // never make the window larger than the screen.
    sobre->setSizeConstraint(QLayout::SetNoConstraint);

    Panel2 = new QFrame(Image1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Image2 = new QLabel(Panel2);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setFixedSize(220, 110);
    Image2->setScaledContents(true);
    auto* lp2 = new QHBoxLayout(Panel2);
    lp2->addWidget(Image2);
    Panel2->hide();

    lblAguarde = new QLabel(QStringLiteral("Por Favor, Aguarde... Carregando Informações."), Image1);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    lblAguarde->setStyleSheet(QStringLiteral("background: white; padding: 8px;"));
    lblAguarde->hide();

    PanelSenhaFechar = new QFrame(Image1);
    PanelSenhaFechar->setObjectName(QStringLiteral("PanelSenhaFechar"));
    PanelSenhaFechar->setFrameShape(QFrame::Box);
    PanelSenhaFechar->setAutoFillBackground(true);
    auto* titulo = new QLabel(QStringLiteral("Senha"), PanelSenhaFechar);
    Label2 = new QToolButton(PanelSenhaFechar);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("x"));
    Label2->setToolTip(QStringLiteral("Cancelar"));
    Label2->setAutoRaise(true);
    edtSenha = new QLineEdit(PanelSenhaFechar);
    edtSenha->setObjectName(QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    // Turns typed letters into capitals while keeping the cursor where it was; setText does not
    // emit textEdited, so this never calls itself, and the comparison skips text that is already
    // in capitals.
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString u = t.toUpper();
        if (u != t) {
            const int pos = edtSenha->cursorPosition();
            edtSenha->setText(u);
            edtSenha->setCursorPosition(pos);
        }
    });
    // Lets eventFilter turn Enter into "Ok, Fechar..." and Escape into hiding the panel.
    edtSenha->installEventFilter(this);
    JvXPButton15 = new QPushButton(QStringLiteral("Ok, Fechar..."), PanelSenhaFechar);
    JvXPButton15->setObjectName(QStringLiteral("JvXPButton15"));
    auto* lps = new QGridLayout(PanelSenhaFechar);
    lps->addWidget(titulo, 0, 0);
    lps->addWidget(Label2, 0, 1, Qt::AlignRight);
    lps->addWidget(edtSenha, 1, 0, 1, 2);
    lps->addWidget(JvXPButton15, 2, 0, 1, 2);
    PanelSenhaFechar->setFixedWidth(240);
    PanelSenhaFechar->hide();
    connect(JvXPButton15, &QPushButton::clicked, this, &TFrmQEV::JvXPButton15Click);
    // The "x" only hides the panel, abandoning the exit; SairdoTarvelle1Click clears the password
    // box the next time it opens.
    connect(Label2, &QToolButton::clicked, PanelSenhaFechar, &QWidget::hide);

    // Row 1 and column 1 get all the stretch, so row 0 and column 0 stay at their minimum and
    // Panel2 sits in the top-left corner while the password panel and the wait caption stay
    // centred.
    sobre->addWidget(Panel2, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    sobre->addWidget(PanelSenhaFechar, 1, 1, Qt::AlignCenter);
    sobre->addWidget(lblAguarde, 2, 1, Qt::AlignCenter);
    sobre->setRowStretch(1, 1);
    sobre->setColumnStretch(1, 1);
    montarPaineis(Image1);

    l->addWidget(topo);
    l->addWidget(Image1, 1);
    setCentralWidget(central);

    // Status bar: date, time, store, user, version, (empty), database script.
    JvStatusBar1 = statusBar();
    JvStatusBar1->setObjectName(QStringLiteral("JvStatusBar1"));
    // Narrow enough for a 1024-pixel screen with the FTP gauge shown.
    const int larguras[] = {70, 60, 220, 130, 120, 100, 50};
    for (int i = 0; i < 7; ++i) {
        auto* p = new QLabel(JvStatusBar1);
        p->setObjectName(QStringLiteral("Painel%1").arg(i));
        p->setMinimumWidth(larguras[i]);
        // Only panel 6 gets stretch factor 1, so any leftover width of the bar goes to the script
        // panel.
        JvStatusBar1->addWidget(p, i == 6 ? 1 : 0);
        m_paineis << p;
    }
    // Set here so the version shows before login; mostrarParametros writes it again once the
    // parameters are read.
    m_paineis[4]->setText(QStringLiteral("Versão: ") + qev::GetVersaoArq());
    Gauge1 = new QProgressBar(JvStatusBar1);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setFixedWidth(160);
    Gauge1->hide();
    JvStatusBar1->addPermanentWidget(Gauge1);
    // Fills the date and time panels before the timer's first tick, so they are never blank.
    AtualizaRelogio();

    montarRibbon();

    // The session's clock: runs for the whole session, also while modal screens are open.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmQEV::Timer1Timer);
    Timer1->start();

    Sessao& s = Sessao::atual();
    // The built-in pictures are used only when the session holds none yet.
    if (s.imgPrincipal.isNull())
        s.imgPrincipal = InicioSessao::imagemEmbutida(true);
    if (s.imgPadrao.isNull())
        s.imgPadrao = InicioSessao::imagemEmbutida(false);
    mostraImagens();
    // The destructor clears this callback again, so the parameters screen never calls into a
    // destroyed window.
    ParametrosEdicao::aoSalvarParametros([this] { parametrosSalvos(); });
}

TFrmQEV::~TFrmQEV()
{
    // The filter was created without a parent, so it is taken off the application and deleted here
    // by hand.
    if (m_semDicas) {
        qApp->removeEventFilter(m_semDicas);
        delete m_semDicas;
    }
    // Only the window that still owns the global unhooks the callback, so destroying an older
    // window cannot undo a newer window's registration.
    if (FrmQEV == this) {
        ParametrosEdicao::aoSalvarParametros({});
        FrmQEV = nullptr;
    }
}

QString TFrmQEV::painel(int i) const
{
    // An index outside 0..size-1 gives an empty text instead of reading past the list.
    return i >= 0 && i < m_paineis.size() ? m_paineis[i]->text() : QString();
}

void TFrmQEV::AtualizaRelogio()
{
    const QDateTime agora = Clock::now();
    // Day/month/four-digit year in panel 0 and 24-hour time in panel 1, both from Clock::now().
    m_paineis[0]->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    m_paineis[1]->setText(agora.time().toString(QStringLiteral("hh:mm:ss")));
}

void TFrmQEV::mostraImagens()
{
    const Sessao& s = Sessao::atual();
    Image1->setPixmap(QPixmap::fromImage(s.imgPrincipal));
    // A null session logo leaves the picture already in Image2 in place.
    if (!s.imgLogo.isNull())
        Image2->setPixmap(QPixmap::fromImage(s.imgLogo));
}

void TFrmQEV::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // m_mostrado makes the session start only on the first show, not after a restore; the
    // zero-delay timer lets the window paint before the modal login opens.
    if (!m_mostrado) {
        m_mostrado = true;
        // The session starts once the window is on the screen.
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

void TFrmQEV::closeEvent(QCloseEvent* e)
{
    // Only a close begun by EncerrarSessao gets here; the tray icon is hidden first so it does not
    // stay behind the closed window.
    if (m_encerrando) {
        if (RxTrayIcon1)
            RxTrayIcon1->hide();
        e->accept();
        return;
    }
    // Closing the window another way is the exit command.
    e->ignore();
    SairdoTarvelle1Click();
}

bool TFrmQEV::eventFilter(QObject* o, QEvent* e)
{
    // Only key presses on the close-password box are handled; every other event goes to the base
    // class.
    if (o == edtSenha && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            JvXPButton15Click();
            return true;
        }
        if (k == Qt::Key_Escape) {
            PanelSenhaFechar->hide();
            return true;
        }
    }
    return QMainWindow::eventFilter(o, e);
}

// ------------------------------------------------------------------ session start

bool TFrmQEV::FormShow()
{
    // The opening date and despacho.Abriu are reset before the login, because a log-off can start
    // the whole sequence again.
    Sessao& s = Sessao::atual();
    s.Data_Abertura = Clock::today();
    despacho.Abriu = 0;
    mostraImagens();

    {
        // Scoped so the login dialog is destroyed before the session goes on; a rejected dialog or
        // FECHOU other than 1 ends the session.
        TFrmAcesso acesso(this);
        if (openModal(&acesso) != QDialog::Accepted || acesso.FECHOU != 1) {
            EncerrarSessao();
            return false;
        }
    }
    JvLabel5->setText(s.usuario);
    ativaTray();

    // ReabreParametros has already ended the session when it returns false.
    if (!ReabreParametros())
        return false;

    const QDate hoje = Clock::today();
    // Runs only when the flag is set and a routine for it was registered.
    if (tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO")) && telas().saldoDevedor)
        telas().saldoDevedor(hoje);
    // Runs in the background; its callback shows an error, or refreshes the alerts when cheques
    // were marked, unless the session began ending meanwhile.
    InicioSessao::marcaAtrasadosAoFundo(m_fundoAtrasados, Database::session(), this, hoje,
                                        tParametros().text(QStringLiteral("CLIENTE_ATRASO")),
                                        [this](const InicioSessao::Marcas& m, const QString& erro) {
                                            if (!erro.isEmpty())
                                                showError(erro);
                                            else if (m.cheques > 0 && !m_encerrando)
                                                AtualizarAlertas();   // its "Cheques Atrasados"
                                        });
    if (telas().vendasInacabadas)
        telas().vendasInacabadas();

    ControleMouse();

    // The flag check on m_semDicas keeps the filter from being installed twice.
    if (tParametros().text(QStringLiteral("HINTBALAO")) == QLatin1String("N") && !m_semDicas) {
        m_semDicas = new SemDicas;
        qApp->installEventFilter(m_semDicas);
    }
    // False when something during these steps ended the session.
    return !m_encerrando;
}

bool TFrmQEV::ReabreParametros()
{
    // A load error is shown and ends the session; the ribbon is adjusted only after both the load
    // and the post-load checks pass.
    try {
        tParametros().carregar();
    } catch (const SqlError& e) {
        showError(e.message());
        EncerrarSessao();
        return false;
    }
    if (!tParametrosAfterOpen()) {
        EncerrarSessao();
        return false;
    }
    // The ribbon follows UTILIZAR_PRODUCAO, UTILIZA_FISCAL and the support login.
    AjustarRibbon();
    return true;
}

bool TFrmQEV::tParametrosAfterOpen()
{
    Parametros& p = tParametros();
    const QString pasta = programFolder();
    const QString versao = qev::GetVersaoArq();

    // Order matters: version check, script check, then recording this workstation's version;
    // failing any of them stops the session before anything is shown.
    if (!InicioSessao::verificaVersao(p, versao, pasta))
        return false;
    if (!InicioSessao::verificaScript(p))
        return false;
    try {
        // Another workstation may have recorded a newer version since the parameters were read.
        if (!InicioSessao::registraVersao(p, versao)) {
            // Run again against the newer version that was recorded so the user gets its message;
            // its result is not used, the session stops either way.
            InicioSessao::verificaVersao(p, versao, pasta);
            return false;
        }
    } catch (const SqlError& e) {
        // An SQL error while recording the version is shown, but the session still goes on and the
        // parameters are displayed.
        showError(e.message());
    }

    mostrarParametros();
    return true;
}

void TFrmQEV::mostrarParametros()
{
    Sessao& s = Sessao::atual();
    Parametros& p = tParametros();
    const QString pasta = programFolder();
    const QString versao = qev::GetVersaoArq();
    JvLabel4->setText(p.text(QStringLiteral("NOME_FANTASIA")));
    InicioSessao::carregaImagens(p, pasta, s);
    mostraImagens();
    definirFundoPadrao(s.imgPadrao);
    definirLogoRelatorio(s.imgLogo);

    m_paineis[2]->setText(QStringLiteral("EMPRESA: ") + p.text(QStringLiteral("NOME_FANTASIA")));
    m_paineis[3]->setText(QStringLiteral("USUÁRIO: ") + s.usuario);
    m_paineis[4]->setText(QStringLiteral("Versão: ") + versao);
    m_paineis[6]->setText(QStringLiteral("BD: Script ") + p.text(QStringLiteral("SCRIPT")));

    // The logo panel over the main picture is visible only while LOGO_PRINCIPAL is set.
    Panel2->setVisible(p.flag(QStringLiteral("LOGO_PRINCIPAL")));
}

void TFrmQEV::parametrosSalvos()
{
    // The parameters screen reloaded the row: pictures, logos, status bar and ribbon follow it,
    // and panel 2 tells that the other workstations get it at their next access.
    mostrarParametros();
    AjustarRibbon();
    // Replaces the store name that mostrarParametros has just written in panel 2.
    m_paineis[2]->setText(ParametrosEdicao::avisoParametrosSalvos());
}

// ------------------------------------------------------------------ dispatch

TelasDespacho TFrmQEV::telasDoDespacho()
{
    // Works on a copy, so the fallbacks added below never change the shared registry; the by-name
    // screens are tried before the "not available" messages fill whatever is still empty.
    TelasDespacho t = telas().despacho;
    // The cash register (the ribbon's "Caixa" command) and the credit desk open by name once
    // their subsystems registered them.
    if (!t.caixa && telaRegistrada(QStringLiteral("TFrmCaixa")))
        t.caixa = [this] { return abrirTela(QStringLiteral("TFrmCaixa"), this); };
    if (!t.crediario && telaRegistrada(QStringLiteral("TFrmCrediario")))
        t.crediario = [this] { return abrirTela(QStringLiteral("TFrmCrediario"), this); };
    if (!t.alertas)
        t.alertas = [this] { AlertasLembretes1Click(); };
    if (!t.caixa)
        t.caixa = indisponivel(QStringLiteral("A tela do Caixa"));
    if (!t.preVenda)
        t.preVenda = indisponivel(QStringLiteral("A tela de Pré-Venda"));
    if (!t.crediario)
        t.crediario = indisponivel(QStringLiteral("A tela do Crediário"));
    if (!t.ponto)
        t.ponto = indisponivel(QStringLiteral("A tela de Marcação de Ponto"));
    return t;
}

void TFrmQEV::Despachar()
{
    // A call made while a dispatch is running, or after the session began ending, returns at once.
    if (m_encerrando || m_despachando)
        return;
    m_despachando = true;
    bool dedicada = false;
    try {
        dedicada = despacho.executar(telasDoDespacho(), Sessao::atual());
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Cleared before the re-dispatch is scheduled, so the deferred call is not refused by the
    // guard.
    m_despachando = false;
    // A dedicated workstation stays in its screen: it opens again once it closed.
    if (dedicada && !m_encerrando)
        QTimer::singleShot(0, this, &TFrmQEV::Despachar);
}

void TFrmQEV::ControleMouse()
{
    Sessao& s = Sessao::atual();
    // Ponto_Vazio is set false first, so an SQL error leaves it false; it becomes true only when
    // the flag is set and no PONTO row has today's DATA_DEFINIDA.
    if (tParametros().flag(QStringLiteral("PONTO_DEFINIDO"))) {
        s.Ponto_Vazio = false;
        s.Data_Abertura = Clock::today();
        try {
            Sql q(QStringLiteral("SELECT FIRST 1 ID_PONTO FROM PONTO WHERE DATA_DEFINIDA = :HOJE"));
            q.bind(QStringLiteral("HOJE"), Clock::today()).exec();
            s.Ponto_Vazio = q.isEmpty();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    AtualizarAlertas();
    Despachar();
}

// ------------------------------------------------------------------ exit, log-off, backup

void TFrmQEV::SairdoTarvelle1Click()
{
    // Ignored once the session is ending.
    if (m_encerrando)
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Sair do Sistema?")))
        return;
    // Without FECHA_SENHA the user leaves at once; otherwise the cleared password panel is raised
    // over the other overlays and JvXPButton15Click finishes the exit.
    if (!tParametros().flag(QStringLiteral("FECHA_SENHA"))) {
        sair();
        return;
    }
    edtSenha->clear();
    PanelSenhaFechar->show();
    PanelSenhaFechar->raise();
    edtSenha->setFocus();
}

void TFrmQEV::JvXPButton15Click()
{
    // A wrong password keeps the panel open, empties the box and gives it back the focus.
    if (!InicioSessao::confereSenhaFechar(edtSenha->text(), tParametros().text(QStringLiteral("SENHA_FECHAR")))) {
        showMessage(QStringLiteral("Senha Incorreta!"));
        edtSenha->clear();
        edtSenha->setFocus();
        return;
    }
    PanelSenhaFechar->hide();
    sair();
}

void TFrmQEV::sair()
{
    try {
        RegistrarLog(QStringLiteral("Saiu do Sistema"));
    } catch (const SqlError& e) {
        // The user still leaves; only the audit row is lost.
        showError(e.message());
    }
    Sessao& s = Sessao::atual();
    // A server workstation sets RealizarBackup to "S" and runs the backup before the session ends.
    if (s.ehServidor()) {
        s.RealizarBackup = QStringLiteral("S");
        Backup1Click();
    }
    EncerrarSessao();
}

void TFrmQEV::Backup1Click()
{
    // The registered backup routine comes first, then the "TFrmBackup" screen by name, and
    // otherwise only the "not available" message.
    if (telas().backup)
        telas().backup();
    else if (telaRegistrada(QStringLiteral("TFrmBackup")))
        abrir(QStringLiteral("TFrmBackup"));
    else
        indisponivel(QStringLiteral("A tela de Backup"))();
}

void TFrmQEV::ExecutarLogOff1Click()
{
    if (m_encerrando)
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Fazer LogOff do Sistema...?")))
        return;
    EfetuarLogOff();
}

void TFrmQEV::EfetuarLogOff()
{
    if (m_encerrando)
        return;
    try {
        RegistrarLog(QStringLiteral("Efetuou LogOff..."));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Unlike sair, no backup is made; m_reiniciar is set before the session ends.
    m_reiniciar = true;
    EncerrarSessao();
}

void TFrmQEV::EncerrarSessao()
{
    // Set before close() so that closeEvent accepts; the clock stops so no tick runs during the
    // close.
    m_encerrando = true;
    if (Timer1)
        Timer1->stop();
    close();
}

// ------------------------------------------------------------------ tray

void TFrmQEV::ativaTray()
{
    // The tray icon is created once, and only when the system has a tray; later calls return at
    // once.
    if (RxTrayIcon1 || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    RxTrayIcon1 = new QSystemTrayIcon(this);
    RxTrayIcon1->setObjectName(QStringLiteral("RxTrayIcon1"));
    RxTrayIcon1->setIcon(QIcon(QPixmap::fromImage(Sessao::atual().imgPrincipal.scaled(32, 32))));
    RxTrayIcon1->setToolTip(QStringLiteral("Orvalith 4 - Em Execução..."));
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("----- Maximizar -----"), this, &QWidget::showMaximized);
    menu->addSeparator();
    menu->addAction(QStringLiteral("------- Fechar -------"), this, &TFrmQEV::SairdoTarvelle1Click);
    menu->addAction(QStringLiteral("- Orvalith -"))->setEnabled(false);
    RxTrayIcon1->setContextMenu(menu);
    // Only a double-click acts: a minimized window is maximized, a maximized one minimized, and a
    // window in normal state is left as it is.
    connect(RxTrayIcon1, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r != QSystemTrayIcon::DoubleClick)
            return;
        if (windowState() & Qt::WindowMinimized)
            showMaximized();
        else if (windowState() & Qt::WindowMaximized)
            showMinimized();
    });
    RxTrayIcon1->show();
}
