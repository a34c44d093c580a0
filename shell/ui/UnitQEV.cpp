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

TFrmQEV* FrmQEV = nullptr;

namespace {

// HINTBALAO 'N': no hints anywhere in the program.
class SemDicas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject*, QEvent* e) override { return e->type() == QEvent::ToolTip; }
};

std::function<bool()> indisponivel(const QString& tela)
{
    return [tela] {
        showMessage(QStringLiteral("%1 ainda não está disponível nesta versão do Orvalith 4.").arg(tela));
        return false;
    };
}

} // namespace

TelasSessao& TFrmQEV::telas()
{
    static TelasSessao t;
    return t;
}

TFrmQEV::TFrmQEV(QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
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
    connect(BitBtn1, &QPushButton::clicked, this, &TFrmQEV::SairdoTarvelle1Click);

    // The main picture, with the logo, the wait caption and the close-password panel over it.
    Image1 = new QLabel(central);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setScaledContents(true);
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
    connect(edtSenha, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString u = t.toUpper();
        if (u != t) {
            const int pos = edtSenha->cursorPosition();
            edtSenha->setText(u);
            edtSenha->setCursorPosition(pos);
        }
    });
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
    connect(Label2, &QToolButton::clicked, PanelSenhaFechar, &QWidget::hide);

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
        JvStatusBar1->addWidget(p, i == 6 ? 1 : 0);
        m_paineis << p;
    }
    m_paineis[4]->setText(QStringLiteral("Versão: ") + qev::GetVersaoArq());
    Gauge1 = new QProgressBar(JvStatusBar1);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setFixedWidth(160);
    Gauge1->hide();
    JvStatusBar1->addPermanentWidget(Gauge1);
    AtualizaRelogio();

    montarRibbon();

    // The session's clock: runs for the whole session, also while modal screens are open.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmQEV::Timer1Timer);
    Timer1->start();

    Sessao& s = Sessao::atual();
    if (s.imgPrincipal.isNull())
        s.imgPrincipal = InicioSessao::imagemEmbutida(true);
    if (s.imgPadrao.isNull())
        s.imgPadrao = InicioSessao::imagemEmbutida(false);
    mostraImagens();
}

TFrmQEV::~TFrmQEV()
{
    if (m_semDicas) {
        qApp->removeEventFilter(m_semDicas);
        delete m_semDicas;
    }
    if (FrmQEV == this)
        FrmQEV = nullptr;
}

QString TFrmQEV::painel(int i) const
{
    return i >= 0 && i < m_paineis.size() ? m_paineis[i]->text() : QString();
}

void TFrmQEV::AtualizaRelogio()
{
    const QDateTime agora = Clock::now();
    m_paineis[0]->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")));
    m_paineis[1]->setText(agora.time().toString(QStringLiteral("hh:mm:ss")));
}

void TFrmQEV::mostraImagens()
{
    const Sessao& s = Sessao::atual();
    Image1->setPixmap(QPixmap::fromImage(s.imgPrincipal));
    if (!s.imgLogo.isNull())
        Image2->setPixmap(QPixmap::fromImage(s.imgLogo));
}

void TFrmQEV::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        // The session starts once the window is on the screen.
        QTimer::singleShot(0, this, [this] { FormShow(); });
    }
}

void TFrmQEV::closeEvent(QCloseEvent* e)
{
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
    Sessao& s = Sessao::atual();
    s.Data_Abertura = Clock::today();
    despacho.Abriu = 0;
    mostraImagens();

    {
        TFrmAcesso acesso(this);
        if (openModal(&acesso) != QDialog::Accepted || acesso.FECHOU != 1) {
            EncerrarSessao();
            return false;
        }
    }
    JvLabel5->setText(s.usuario);
    ativaTray();

    if (!ReabreParametros())
        return false;

    const QDate hoje = Clock::today();
    if (tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO")) && telas().saldoDevedor)
        telas().saldoDevedor(hoje);
    try {
        InicioSessao::marcaAtrasados(hoje, tParametros().text(QStringLiteral("CLIENTE_ATRASO")));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (telas().vendasInacabadas)
        telas().vendasInacabadas();

    ControleMouse();

    if (tParametros().text(QStringLiteral("HINTBALAO")) == QLatin1String("N") && !m_semDicas) {
        m_semDicas = new SemDicas;
        qApp->installEventFilter(m_semDicas);
    }
    return !m_encerrando;
}

bool TFrmQEV::ReabreParametros()
{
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
    Sessao& s = Sessao::atual();
    Parametros& p = tParametros();
    const QString pasta = programFolder();
    const QString versao = qev::GetVersaoArq();

    if (!InicioSessao::verificaVersao(p, versao, pasta))
        return false;
    if (!InicioSessao::verificaScript(p))
        return false;
    try {
        InicioSessao::registraVersao(p, versao);
    } catch (const SqlError& e) {
        showError(e.message());
    }

    JvLabel4->setText(p.text(QStringLiteral("NOME_FANTASIA")));
    InicioSessao::carregaImagens(p, pasta, s);
    mostraImagens();
    definirFundoPadrao(s.imgPadrao);
    definirLogoRelatorio(s.imgLogo);

    m_paineis[2]->setText(QStringLiteral("EMPRESA: ") + p.text(QStringLiteral("NOME_FANTASIA")));
    m_paineis[3]->setText(QStringLiteral("USUÁRIO: ") + s.usuario);
    m_paineis[4]->setText(QStringLiteral("Versão: ") + versao);
    m_paineis[6]->setText(QStringLiteral("BD: Script ") + p.text(QStringLiteral("SCRIPT")));

    Panel2->setVisible(p.flag(QStringLiteral("LOGO_PRINCIPAL")));
    return true;
}

// ------------------------------------------------------------------ dispatch

TelasDespacho TFrmQEV::telasDoDespacho()
{
    TelasDespacho t = telas().despacho;
    // The cash register (the ribbon's "Caixa" command) and the credit desk open by name once
    // their subsystems registered them.
    if (!t.caixa && telaRegistrada(QStringLiteral("TFrmCaixa")))
        t.caixa = [this] { return abrirTela(QStringLiteral("TFrmCaixa"), this); };
    if (!t.crediario && telaRegistrada(QStringLiteral("TFrmCrediario")))
        t.crediario = [this] { return abrirTela(QStringLiteral("TFrmCrediario"), this); };
    if (!t.alertas)
        t.alertas = [] { Alertas::AlertasLembretes(); };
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
    if (m_encerrando || m_despachando)
        return;
    m_despachando = true;
    bool dedicada = false;
    try {
        dedicada = despacho.executar(telasDoDespacho(), Sessao::atual());
    } catch (const SqlError& e) {
        showError(e.message());
    }
    m_despachando = false;
    // A dedicated workstation stays in its screen: it opens again once it closed.
    if (dedicada && !m_encerrando)
        QTimer::singleShot(0, this, &TFrmQEV::Despachar);
}

void TFrmQEV::ControleMouse()
{
    Sessao& s = Sessao::atual();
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
    if (m_encerrando)
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Sair do Sistema?")))
        return;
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
    if (s.ehServidor()) {
        s.RealizarBackup = QStringLiteral("S");
        Backup1Click();
    }
    EncerrarSessao();
}

void TFrmQEV::Backup1Click()
{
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
    m_reiniciar = true;
    EncerrarSessao();
}

void TFrmQEV::EncerrarSessao()
{
    m_encerrando = true;
    if (Timer1)
        Timer1->stop();
    close();
}

// ------------------------------------------------------------------ tray

void TFrmQEV::ativaTray()
{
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

// ------------------------------------------------------------------ ribbon

void TFrmQEV::montarRibbon()
{
    Ribbon1 = new Ribbon(m_areaRibbon);
    Ribbon1->setObjectName(QStringLiteral("Ribbon1"));
    auto* l = new QVBoxLayout(m_areaRibbon);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(Ribbon1);
    for (QWidget* w : std::initializer_list<QWidget*>{Image4, Image7, Image6, JvLabel4, JvLabel5, BitBtn2, BitBtn1})
        Ribbon1->adicionarAoTopo(w);
    Ribbon1->legenda()->setText(QStringLiteral(
        ">>> Orvalith 4               -               Sistema de Controle Empresarial Automatizado               -               Orvalith 4 <<<"));

    // The application menu: the main window's own commands.
    Ribbon1->menuAplicacao()->setText(QStringLiteral("--  Orvalith 4  --  "));
    auto* menu = new QMenu(Ribbon1->menuAplicacao());
    auto item = [&](const char* nome, const QString& texto, void (TFrmQEV::*acao)()) {
        QAction* a = menu->addAction(texto, this, acao);
        a->setObjectName(QString::fromLatin1(nome));
    };
    item("AlertasLembretes1", QStringLiteral("Aviso de Pendências"), &TFrmQEV::AlertasLembretes1Click);
    item("Backup1", QStringLiteral("Backup (Cópia de Segurança)"), &TFrmQEV::Backup1Click);
    item("ExecutarLogOff1", QStringLiteral("Executar LogOff..."), &TFrmQEV::ExecutarLogOff1Click);
    item("SairdoTarvelle1", QStringLiteral("Sair do Orvalith 4"), &TFrmQEV::SairdoTarvelle1Click);
    Ribbon1->menuAplicacao()->setMenu(menu);

    // What a button does: a screen opened by name, enabled once it is registered.
    auto tela = [this](const QString& nome) {
        return ComandoRibbon{[nome] { return telaRegistrada(nome); }, [this, nome] { abrir(nome); }};
    };
    auto sempre = [](std::function<void()> f) { return ComandoRibbon{[] { return true; }, std::move(f)}; };
    // An outside program or web page: the user is told when nothing could be started.
    auto externo = [sempre](std::function<bool(QString*)> iniciar) {
        return sempre([iniciar] {
            QString erro;
            if (!iniciar(&erro))
                showWarning(erro);
        });
    };
    RibbonGrupo* g = nullptr;
    auto botao = [&](const char* nome, const QString& texto, ComandoRibbon c, const QString& item = {}) {
        QToolButton* b = g->adicionarBotao(QString::fromLatin1(nome), texto, item);
        m_comandos.insert(b, std::move(c));
        connect(b, &QToolButton::clicked, this, [this, b] { executarBotao(b); });
        return b;
    };
    auto grupo = [&](QWidget* aba, const char* nome, const QString& titulo, bool mostraItem) {
        g = Ribbon1->adicionarGrupo(aba, QString::fromLatin1(nome), titulo);
        g->setMostraItemSelecionado(mostraItem);
    };

    // >Cadastros<
    QWidget* aba = Ribbon1->adicionarAba(QStringLiteral("tabCadastros"), QStringLiteral(">Cadastros<"));
    grupo(aba, "grpCentralCadastros", QStringLiteral("Central de Cadastros"), true);
    botao("btnPonto", QStringLiteral("Livro de Ponto"), tela(QStringLiteral("TFrmPonto")));
    QToolButton* clientes = botao("btnClientes", QStringLiteral("Clientes"),
                                  {[] { return telaRegistrada(QStringLiteral("TFrmClientes")); },
                                   [this] {
                                       abrir(QStringLiteral("TFrmClientes"));
                                       lblAguarde->hide();
                                   }});
    // The customer browser takes a while to open: the wait caption shows while the button is down.
    connect(clientes, &QToolButton::pressed, this, [this] {
        lblAguarde->show();
        lblAguarde->raise();
        lblAguarde->repaint();
    });
    connect(clientes, &QToolButton::released, this, [this] { QTimer::singleShot(0, lblAguarde, &QWidget::hide); });
    botao("btnFornecedores", QStringLiteral("Fornecedores"), tela(QStringLiteral("TFrmFornecedores")));
    botao("btnFuncionarios", QStringLiteral("Funcionários"), tela(QStringLiteral("TFrmFuncionarios")));
    botao("btnMateria", QStringLiteral("Matéria-Prima"), tela(QStringLiteral("TFrmMateria")));
    botao("btnProdutos", QStringLiteral("Produtos"), tela(QStringLiteral("TFrmProdutos")));
    botao("btnConjuntos", QStringLiteral("Conjuntos"), tela(QStringLiteral("TFrmConjuntos")));
    botao("btnCores", QStringLiteral("Cores de Produtos"), tela(QStringLiteral("TFrmCores")));
    botao("btnEstofados", QStringLiteral("Cores de Estofados"), tela(QStringLiteral("TFrmEstofados")));
    botao("btnCrediario", QStringLiteral("Crediário"), tela(QStringLiteral("TFrmCrediario")));
    botao("btnEntregaProdutos", QStringLiteral("Entrega de Produtos"), tela(QStringLiteral("TFrmRepasse")))->hide();

    // >Financeiro<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabFinanceiro"), QStringLiteral(">Financeiro<"));
    grupo(aba, "grpCentralFinancas", QStringLiteral("Central de Finanças"), true);
    auto telaCompras = [] {
        return tParametros().flag(QStringLiteral("UTILIZAR_PRODUCAO")) ? QStringLiteral("TFrmCompraMateria")
                                                                        : QStringLiteral("TFrmCompraProduto");
    };
    botao("btnCompras", QStringLiteral("Compras"),
          {[telaCompras] { return telaRegistrada(telaCompras()); }, [this, telaCompras] { abrir(telaCompras()); }});
    botao("btnPedidos", QStringLiteral("Vendas"), tela(QStringLiteral("TFrmPedidos")));
    botao("btnNovoPedidos", QStringLiteral("Vendas"), tela(QStringLiteral("TFrmNovoPedidos")))->hide();
    botao("btnCheques", QStringLiteral("Cheques"), tela(QStringLiteral("TFrmCheques")));
    botao("btnPagar", QStringLiteral("Contas a Pagar"), tela(QStringLiteral("TFrmPagar")));
    botao("btnReceber", QStringLiteral("Contas a Receber"), tela(QStringLiteral("TFrmReceber")));
    botao("btnCaixa", QStringLiteral("Caixa"),
          {[] { return bool(telas().despacho.caixa) || telaRegistrada(QStringLiteral("TFrmCaixa")); },
           [this] { abrirCaixa(); }});
    botao("btnPagFuncionarios", QStringLiteral("Pagamento de Funcionários"), tela(QStringLiteral("TFrmPagFuncionarios")));
    botao("btnPagRoyalties", QStringLiteral("Pagamento de Royalties"), tela(QStringLiteral("TFrmPagRoyalties")));
    botao("btnSolCompra", QStringLiteral("Solicitação de Compra"), tela(QStringLiteral("TFrmSolCompra")));
    botao("btnMovimentoFinanceiro", QStringLiteral("Movimento Financeiro"), tela(QStringLiteral("TFrmMovimentoFinanceiro")));

    // >Fiscalização<: the fiscal routines only with a fiscal printer in use.
    aba = Ribbon1->adicionarAba(QStringLiteral("tabFiscalizacao"), QStringLiteral(">Fiscalização<"));
    grupo(aba, "grpCentralFiscalizacao", QStringLiteral("Central de Fiscalização"), true);
    botao("btnRotinasFiscais", QStringLiteral("Rotinas Fiscais"),
          {[] {
               return tParametros().flag(QStringLiteral("UTILIZA_FISCAL")) && telaRegistrada(QStringLiteral("TFrmRotinasFiscais"));
           },
           [this] {
               if (tParametros().flag(QStringLiteral("UTILIZA_FISCAL")))
                   abrir(QStringLiteral("TFrmRotinasFiscais"));
           }});

    // >Produção<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabProducao"), QStringLiteral(">Produção<"));
    grupo(aba, "grpCentralProducao", QStringLiteral("Central de Produção"), true);
    botao("btnRepasse", QStringLiteral("Repasse para Produção"), tela(QStringLiteral("TFrmRepasse")),
          QStringLiteral("Repasse Para Produção"));
    botao("btnCelulas", QStringLiteral("Células"), tela(QStringLiteral("TFrmCelulas")));
    botao("btnOS", QStringLiteral("Ordem de Serviço"), tela(QStringLiteral("TFrmOS")));
    botao("btnDesempenhoCelulas", QStringLiteral("Controle de Desempenho de Células"), tela(QStringLiteral("TFrmDesempenhoCelulas")));
    botao("btnCalculoCustos", QStringLiteral("Cálculo de Custos de Produção"), tela(QStringLiteral("TFrmCalculoCustos")));

    // >Relatórios<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabRelatorios"), QStringLiteral(">Relatórios<"));
    grupo(aba, "grpGerenciais", QStringLiteral("Gerenciais"), false);
    botao("btnRelLog", QStringLiteral("Log de Registro"), tela(QStringLiteral("TFrmRelLog")));
    botao("btnRelProdutos", QStringLiteral("Produtos"), tela(QStringLiteral("TFrmRelProdutos")));
    botao("btnRelProducao", QStringLiteral("Produção"), tela(QStringLiteral("TFrmRelProducao")));
    botao("btnRelDesempenho", QStringLiteral("Desempenho"), tela(QStringLiteral("TFrmRelDesempenho")));
    botao("btnRelClientes", QStringLiteral("Clientes"), tela(QStringLiteral("TFrmRelClientes")));
    botao("btnRelMateria", QStringLiteral("Matéria-Prima"), tela(QStringLiteral("TFrmRelMateria")));
    botao("btnRelConjuntos", QStringLiteral("Conjuntos"), tela(QStringLiteral("TFrmRelConjuntos")));
    botao("btnRelPonto", QStringLiteral("Livro de Ponto"), tela(QStringLiteral("TFrmRelPonto")));
    botao("btnRelFuncionarios", QStringLiteral("Funcionários"), tela(QStringLiteral("TFrmRelFuncionarios")));
    botao("btnRelOsMaisMais", QStringLiteral("Os Mais Mais"), tela(QStringLiteral("TFrmRelOsMaisMais")));
    botao("btnRelFornecedores", QStringLiteral("Fornecedores"), tela(QStringLiteral("TFrmRelFornecedores")));
    botao("btnRelDescontos", QStringLiteral("Descontos Crediário"), tela(QStringLiteral("TFrmRelDescontos")));
    grupo(aba, "grpFinanceiros", QStringLiteral("Financeiros"), false);
    botao("btnRelPagar", QStringLiteral("Contas a Pagar"), tela(QStringLiteral("TFrmRelPagar")));
    botao("btnRelReceber", QStringLiteral("Contas a Receber"), tela(QStringLiteral("TFrmRelReceber")));
    botao("btnRelCheques", QStringLiteral("Cheques"), tela(QStringLiteral("TFrmRelCheques")));
    botao("btnRelPedidos", QStringLiteral("Vendas"), tela(QStringLiteral("TFrmRelPedidos")));
    botao("btnRelPagarFuncionarios", QStringLiteral("Pag. de Funcionários"), tela(QStringLiteral("TFrmRelPagarFuncionarios")));
    botao("btnRelMovFinanceiro", QStringLiteral("Movimento Financeiro"),
          {[] { return telaRegistrada(QStringLiteral("TFrmRelMovFinanceiro")); }, [this] { abrirRelMovFinanceiro(); }});
    grupo(aba, "grpExtratos", QStringLiteral("Extratos"), false);
    botao("btnRelNotaPedido", QStringLiteral("Nota de Venda"), tela(QStringLiteral("TFrmRelNotaPedido")));
    botao("btnRelFolhaPagamento", QStringLiteral("Folha de Pagamento"), tela(QStringLiteral("TFrmRelFolhaPagamento")));
    botao("btnRelRepasseProducao", QStringLiteral("Repasse de Produção"), tela(QStringLiteral("TFrmRelRepasseProducao")));

    // >Gráficos<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabGraficos"), QStringLiteral(">Gráficos<"));
    grupo(aba, "grpCentralGraficos", QStringLiteral("Central de Gráficos"), true);
    botao("btnGrafVendas", QStringLiteral("Gráfico de Vendas"), tela(QStringLiteral("TFrmGrafVendas")));
    botao("btnGrafDesempenho", QStringLiteral("Gráfico de Desempenho de Células"), tela(QStringLiteral("TFrmGrafDesempenho")));

    // >Utilitários<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabUtilitarios"), QStringLiteral(">Utilitários<"));
    grupo(aba, "grpUtilitarios", QStringLiteral("Utilitários"), true);
    botao("btnCalculadora", QStringLiteral("Calculadora"), externo([](QString* erro) { return iniciarCalculadora(erro); }));
    botao("btnBackup", QStringLiteral("Backup (Cópia de Segurança)"),
          {[] { return bool(telas().backup) || telaRegistrada(QStringLiteral("TFrmBackup")); }, [this] { Backup1Click(); }});
    botao("btnSuporte", QStringLiteral("Suporte"),
          {[] { return ConsoleSuporte::permitido(Sessao::atual()); }, [this] { Suporte(); }},
          QStringLiteral("Suporte Técnico"));
    botao("btnAnulacoes", QStringLiteral("Restaurar Anulações"), tela(QStringLiteral("TFrmAnulacoes")));
    botao("btnLogOff", QStringLiteral("Executar LogOff..."), sempre([this] { ExecutarLogOff1Click(); }));
    botao("btnSair", QStringLiteral("Sair do Orvalith 3"), sempre([this] { SairdoTarvelle1Click(); }),
          QStringLiteral("Sair do Orvalith 4"));
    botao("btnUniaoBD", QStringLiteral("União de Bancos de Dados"), tela(QStringLiteral("TFrmUniaoBD")))
        ->setProperty("semItemSelecionado", true);

    // >Configurações<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabConfiguracoes"), QStringLiteral(">Configurações<"));
    grupo(aba, "grpConfiguracoes", QStringLiteral("Configurações"), false);
    botao("btnParametros", QStringLiteral("Parâmetros"), tela(QStringLiteral("TFrmParametros")));
    botao("btnUsuarios", QStringLiteral("Usuários e Permissões"), tela(QStringLiteral("TFrmUsuarios")));

    // >Informações<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabInformacoes"), QStringLiteral(">Informações<"));
    grupo(aba, "grpInformacoes", QStringLiteral("Informações"), false);
    botao("btnAvisoPendencias", QStringLiteral("Aviso de Pendências"), sempre([this] { AlertasLembretes1Click(); }));
    botao("btnTotalDeReg", QStringLiteral("Total de Registros"), tela(QStringLiteral("TFrmTotalDeReg")));
    botao("btnLog", QStringLiteral("Log de Registro"), tela(QStringLiteral("TFrmLog")));
    botao("btnChat", QStringLiteral("Histórico do Chat"), tela(QStringLiteral("TFrmChat")));
    botao("btnVerificarAtualizacoes", QStringLiteral("Verificar Atualizações"),
          externo([](QString* erro) { return InicioSessao::iniciaAtualizador(programFolder(), erro); }));
    botao("btnSobre", QStringLiteral("Sobre o Orvalith 4"), tela(QStringLiteral("TFrmSobre")));

    // >Sites Úteis<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabSitesUteis"), QStringLiteral(">Sites Úteis<"));
    grupo(aba, "grpSites", QStringLiteral("Sites"), false);
    for (const auto& [nome, texto] : {std::pair{"btnConsultaCNPJ", "Consulta CNPJ - Receita Federal"},
                                      std::pair{"btnConsultaCPF", "Consulta CPF - Receita Federal"},
                                      std::pair{"btnConsultaSPC", "Consulta SPC Brasil"},
                                      std::pair{"btnConsultaCheckCheck", "Consulta Check Check"}}) {
        const QString n = QString::fromLatin1(nome);
        botao(nome, QString::fromUtf8(texto), externo([n](QString* erro) { return abrirEndereco(enderecoSite(n), erro); }));
    }

    // >Integração<
    aba = Ribbon1->adicionarAba(QStringLiteral("tabIntegracao"), QStringLiteral(">Integração<"));
    grupo(aba, "grpIntegracaoCadastros", QStringLiteral("Cadastros"), false);
    botao("btnEmpresas", QStringLiteral("Empresas"), tela(QStringLiteral("TFrmEmpresas")))->hide();
    grupo(aba, "grpConsultas", QStringLiteral("Consultas"), false);
    botao("btnConsultaEstoque", QStringLiteral("Consulta de Estoque na Rede"), tela(QStringLiteral("TFrmConsultaEstoque")));
    grupo(aba, "grpAtualizar", QStringLiteral("Atualizar"), false);
    botao("btnEnviarDados", QStringLiteral("Enviar Dados"),
          {[] { return bool(telas().enviarDados); }, [] { telas().enviarDados(); }});
    botao("btnReceberDados", QStringLiteral("Receber Dados"),
          {[] { return bool(telas().receberDados); }, [] { telas().receberDados(); }});
    grupo(aba, "grpTransferencias", QStringLiteral("Transferências"), false);
    const ComandoRibbon nenhum{[] { return false; }, [] {}};
    botao("btnEnviarNotaTransferencia", QStringLiteral("Enviar Nota de Transferência"), nenhum);
    botao("btnReceberNotaTransferencia", QStringLiteral("Receber Nota de Transferência"), nenhum);

    connect(Ribbon1->abas(), &QTabWidget::currentChanged, this, [this] { AjustarRibbon(); });
    AjustarRibbon();
}

QUrl TFrmQEV::enderecoSite(const QString& botao)
{
    static const QHash<QString, QString> enderecos{
        {QStringLiteral("btnConsultaCNPJ"),
         QStringLiteral("http://www.receita.fazenda.gov.br/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao.asp")},
        {QStringLiteral("btnConsultaCPF"),
         QStringLiteral("http://www.receita.fazenda.gov.br/Aplicacoes/ATCTA/CPF/ConsultaPublica.asp")},
        {QStringLiteral("btnConsultaSPC"), QStringLiteral("https://www.spcbrasil.org.br/spcfiles/login.html")},
        {QStringLiteral("btnConsultaCheckCheck"), QStringLiteral("https://www.checkcheck.com.br/consultas/default.asp")},
    };
    return QUrl(enderecos.value(botao));
}

void TFrmQEV::AjustarRibbon()
{
    if (!Ribbon1)
        return;
    const Parametros& p = tParametros();
    const Sessao& s = Sessao::atual();
    // A shop that doesn't manufacture: no raw materials, sets or colours, no production tab;
    // its batches are product deliveries.
    const bool producao = !p.carregado() || p.flag(QStringLiteral("UTILIZAR_PRODUCAO"));
    const bool suporte = ConsoleSuporte::ehLoginSuporte(s);

    auto mostra = [this](const char* nome, bool sim) {
        if (QToolButton* b = Ribbon1->botao(QString::fromLatin1(nome)); b && b->isVisibleTo(b->parentWidget()) != sim)
            b->setVisible(sim);
    };
    for (const char* nome : {"btnMateria", "btnConjuntos", "btnCores", "btnEstofados"})
        mostra(nome, producao);
    mostra("btnEntregaProdutos", !producao);
    Ribbon1->setAbaVisivel(Ribbon1->aba(QStringLiteral("tabProducao")), producao);
    QToolButton* repasse = Ribbon1->botao(QStringLiteral("btnRelRepasseProducao"));
    const QString textoRepasse = producao ? QStringLiteral("Repasse de Produção") : QStringLiteral("Entrega de Produtos");
    if (repasse->text() != textoRepasse) {
        repasse->setText(textoRepasse);
        repasse->setToolTip(textoRepasse);
    }

    // The support login's own buttons.
    mostra("btnEmpresas", suporte);
    if (JvXPButton22->isVisibleTo(Panel1) != suporte)
        JvXPButton22->setVisible(suporte);
    JvXPButton22->setEnabled(telaRegistrada(QStringLiteral("TFrmSuporte")));
    Button4->setEnabled(telaRegistrada(QStringLiteral("TFrmChat")));

    for (auto it = m_comandos.cbegin(); it != m_comandos.cend(); ++it) {
        const bool disponivel = it.value().disponivel();
        if (it.key()->isEnabled() != disponivel)
            it.key()->setEnabled(disponivel);
    }
}

void TFrmQEV::executarBotao(QToolButton* b)
{
    auto it = m_comandos.constFind(b);
    if (it == m_comandos.constEnd() || !it->disponivel())
        return;
    it->executar();
}

void TFrmQEV::abrir(const QString& tela)
{
    try {
        if (!telaRegistrada(tela)) {
            showMessage(QStringLiteral("%1 ainda não está disponível nesta versão do Orvalith 4.").arg(tela));
            return;
        }
        // A screen that refuses to open (a right the user lacks) has said so itself.
        abrirTela(tela, this);
    } catch (const SqlError& e) {
        showError(e.message());
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    }
}

bool TFrmQEV::abrirCaixa()
{
    if (telas().despacho.caixa)
        return telas().despacho.caixa();
    if (!telaRegistrada(QStringLiteral("TFrmCaixa")))
        return false;
    abrir(QStringLiteral("TFrmCaixa"));
    return true;
}

void TFrmQEV::abrirRelMovFinanceiro()
{
    // The ribbon opens the cash-flow report on today's movement.
    abrirRelMovFinanceiroDeHoje(this);
}

// ------------------------------------------------------------------ panels over the picture

void TFrmQEV::montarPaineis(QWidget* sobre)
{
    auto* grade = static_cast<QGridLayout*>(sobre->layout());

    // Chat panel.
    Panel5 = new QFrame(sobre);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFrameShape(QFrame::Box);
    Panel5->setAutoFillBackground(true);
    Panel5->setFixedWidth(360);
    Memo1 = new QPlainTextEdit(Panel5);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    cbFiltroUsuario = new QComboBox(Panel5);
    cbFiltroUsuario->setObjectName(QStringLiteral("cbFiltroUsuario"));
    Memo2 = new QPlainTextEdit(Panel5);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setFixedHeight(60);
    Button3 = new QPushButton(QStringLiteral("Enviar Mensagem"), Panel5);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button4 = new QPushButton(QStringLiteral("Ver Histórico"), Panel5);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button2 = new QPushButton(QStringLiteral("Esconder e Limpar Recebidas"), Panel5);
    Button2->setObjectName(QStringLiteral("Button2"));
    auto* lc = new QVBoxLayout(Panel5);
    lc->addWidget(new QLabel(QStringLiteral("Mensagens:"), Panel5));
    lc->addWidget(Memo1, 1);
    lc->addWidget(new QLabel(QStringLiteral("Enviar para:"), Panel5));
    lc->addWidget(cbFiltroUsuario);
    lc->addWidget(Memo2);
    auto* lb = new QHBoxLayout;
    lb->addWidget(Button3);
    lb->addWidget(Button4);
    lc->addLayout(lb);
    lc->addWidget(Button2);
    Panel5->hide();
    connect(Button3, &QPushButton::clicked, this, &TFrmQEV::Button3Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmQEV::Button2Click);
    connect(Button4, &QPushButton::clicked, this, &TFrmQEV::Button4Click);

    // Alerts tree.
    Panel4 = new QFrame(sobre);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::Box);
    Panel4->setAutoFillBackground(true);
    Panel4->setMinimumSize(520, 320);
    TreeView1 = new QTreeWidget(Panel4);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    connect(TreeView1, &QTreeWidget::itemExpanded, this, &TFrmQEV::TreeView1Expanded);
    Button1 = new QPushButton(QStringLiteral("Esconder"), Panel4);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* la = new QVBoxLayout(Panel4);
    la->addWidget(TreeView1, 1);
    la->addWidget(Button1, 0, Qt::AlignRight);
    Panel4->hide();
    connect(Button1, &QPushButton::clicked, this, &TFrmQEV::Button1Click);

    // Support SQL console.
    Panel1 = new QFrame(sobre);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Box);
    Panel1->setAutoFillBackground(true);
    Panel1->setMinimumWidth(520);
    MemSuporte = new QPlainTextEdit(Panel1);
    MemSuporte->setObjectName(QStringLiteral("MemSuporte"));
    btnExecutar = new QPushButton(QStringLiteral("Executar"), Panel1);
    btnExecutar->setObjectName(QStringLiteral("btnExecutar"));
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), Panel1);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    JvXPButton22 = new QPushButton(QStringLiteral("BREVANTI"), Panel1);
    JvXPButton22->setObjectName(QStringLiteral("JvXPButton22"));
    JvXPButton22->hide();
    auto* ls = new QVBoxLayout(Panel1);
    ls->addWidget(MemSuporte, 1);
    auto* lsb = new QHBoxLayout;
    lsb->addWidget(JvXPButton22);
    lsb->addStretch(1);
    lsb->addWidget(btnExecutar);
    lsb->addWidget(btnCancelar);
    ls->addLayout(lsb);
    Panel1->hide();
    connect(btnExecutar, &QPushButton::clicked, this, &TFrmQEV::btnExecutarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmQEV::btnCancelarClick);
    connect(JvXPButton22, &QPushButton::clicked, this, &TFrmQEV::JvXPButton22Click);

    grade->addWidget(Panel5, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
    grade->addWidget(Panel4, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grade->addWidget(Panel1, 3, 0, 1, 3, Qt::AlignCenter);
}

// ------------------------------------------------------------------ main timer

bool TFrmQEV::podeUsarBanco() const
{
    return !m_encerrando && Database::hasSession() && Database::session().isOpen()
           && !Database::session().inTransaction() && !Sessao::atual().usuario.isEmpty() && tParametros().carregado();
}

void TFrmQEV::Timer1Timer()
{
    // A message box shown by a tick runs its own event loop: the ticks it lets through wait.
    if (m_noTique || m_encerrando)
        return;
    m_noTique = true;
    const auto fim = qScopeGuard([this] { m_noTique = false; });
    Sessao& s = Sessao::atual();

    // Chat: the large icon while unread messages wait; the open panel follows them.
    if (podeUsarBanco()) {
        try {
            const bool novas = Chat::temNaoLidas(s.usuario);
            Image7->setVisible(!novas);
            Image6->setVisible(novas);
            if (novas && !Panel5->isHidden())
                tChatAfterOpen();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }

    AtualizaRelogio();
    Image4->setVisible(s.Alertas);
    AjustarRibbon();

    // The day's time-clock slots: at the first tick of a day, and while today has none.
    if (!podeUsarBanco() || !tParametros().flag(QStringLiteral("PONTO_DEFINIDO")))
        return;
    const QDate hoje = Clock::today();
    if (hoje == s.Data_Abertura && !s.Ponto_Vazio)
        return;
    try {
        const PontoDiario::Resultado r = PontoDiario::verificar(hoje, s.usuario);
        if (!r.outraEstacao) {
            s.Data_Abertura = hoje;
            s.Ponto_Vazio = !r.existemHoje;
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

// ------------------------------------------------------------------ chat

void TFrmQEV::tChatAfterOpen()
{
    const QString texto = Chat::textoMensagens(Chat::naoLidas(Sessao::atual().usuario), Sessao::atual().usuario);
    if (Memo1->toPlainText() != texto) {
        Memo1->setPlainText(texto);
        Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    }
}

void TFrmQEV::abrirChat()
{
    Panel5->show();
    Panel5->raise();
    Memo1->clear();
    try {
        tChatAfterOpen();
        const QString escolhido = cbFiltroUsuario->currentText();
        cbFiltroUsuario->clear();
        cbFiltroUsuario->addItems(Chat::loginsAtivos());
        cbFiltroUsuario->setCurrentIndex(escolhido.isEmpty() ? -1 : cbFiltroUsuario->findText(escolhido));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    Memo2->setFocus();
}

void TFrmQEV::Image6Click()
{
    abrirChat();
}

void TFrmQEV::Image7Click()
{
    abrirChat();
}

void TFrmQEV::Button3Click()
{
    if (cbFiltroUsuario->currentIndex() < 0 || cbFiltroUsuario->currentText().isEmpty()) {
        showMessage(QStringLiteral("Selecione o Destinatário da Mensagem!"));
        cbFiltroUsuario->setFocus();
        return;
    }
    if (Memo2->toPlainText().trimmed().isEmpty()) {
        showMessage(QStringLiteral("Digite a Mensagem a ser enviada!"));
        Memo2->setFocus();
        return;
    }
    try {
        Chat::enviar(Sessao::atual().usuario, cbFiltroUsuario->currentText(), Memo2->toPlainText(), Clock::now());
        Memo1->clear();
        tChatAfterOpen();
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    Memo2->clear();
    Memo2->setFocus();
}

void TFrmQEV::Button2Click()
{
    try {
        Chat::marcarLidas(Sessao::atual().usuario);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    Memo1->clear();
    Memo2->clear();
    cbFiltroUsuario->setCurrentIndex(-1);
    Panel5->hide();
}

void TFrmQEV::Button4Click()
{
    abrir(QStringLiteral("TFrmChat"));
}

// ------------------------------------------------------------------ alerts

void TFrmQEV::AtualizarAlertas()
{
    Sessao& s = Sessao::atual();
    s.Alertas = false;
    TreeView1->clear();
    m_secoesAlertas.clear();
    try {
        const ArvoreAlertas::Arvore a = ArvoreAlertas::montar(tParametros(), Clock::today());
        TreeView1->addTopLevelItem(new QTreeWidgetItem(QStringList{a.raiz}));
        m_secoesAlertas = a.secoes;
        for (const ArvoreAlertas::Secao& secao : a.secoes) {
            auto* no = new QTreeWidgetItem(QStringList{secao.titulo});
            // The expander shows while the lines are still unread.
            no->setChildIndicatorPolicy(secao.quantidade > 0 ? QTreeWidgetItem::ShowIndicator
                                                              : QTreeWidgetItem::DontShowIndicator);
            TreeView1->addTopLevelItem(no);
        }
        s.Alertas = a.alertas;
    } catch (const SqlError& e) {
        showError(e.message());
    }
    Image4->setVisible(s.Alertas);
}

void TFrmQEV::TreeView1Expanded(QTreeWidgetItem* no)
{
    const int i = TreeView1->indexOfTopLevelItem(no) - 1;
    if (i < 0 || i >= m_secoesAlertas.size() || no->childCount() > 0)
        return;
    try {
        const QStringList linhas = ArvoreAlertas::linhas(m_secoesAlertas.at(i));
        QList<QTreeWidgetItem*> filhos;
        filhos.reserve(linhas.size());
        for (const QString& linha : linhas)
            filhos << new QTreeWidgetItem(QStringList{linha});
        no->addChildren(filhos);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    no->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TFrmQEV::Image4Click()
{
    Panel4->show();
    Panel4->raise();
    Sessao::atual().Alertas = false;
    Image4->hide();
}

void TFrmQEV::Button1Click()
{
    Panel4->hide();
    AtualizarAlertas();
}

void TFrmQEV::AlertasLembretes1Click()
{
    Alertas::AlertasLembretes();
}

// ------------------------------------------------------------------ support console

void TFrmQEV::Suporte()
{
    if (!ConsoleSuporte::permitido(Sessao::atual()))
        return;
    Panel1->show();
    Panel1->raise();
    MemSuporte->setFocus();
}

void TFrmQEV::btnExecutarClick()
{
    const QString comando = MemSuporte->toPlainText();
    switch (ConsoleSuporte::executar(comando, Sessao::atual())) {
    case ConsoleSuporte::Resultado::Recusado:
        showWarning(msgSemPermissao(QStringLiteral("Executar Comandos de Suporte")));
        Panel1->hide();
        return;
    case ConsoleSuporte::Resultado::Falhou:
        showMessage(QStringLiteral("Erro ao Executar Comando!"));
        return;
    case ConsoleSuporte::Resultado::Executado:
        showMessage(QStringLiteral("Comando Executado com Sucesso!"));
        MemSuporte->clear();
        Panel1->hide();
        return;
    }
}

void TFrmQEV::btnCancelarClick()
{
    MemSuporte->clear();
    Panel1->hide();
}

void TFrmQEV::JvXPButton22Click()
{
    if (ConsoleSuporte::ehLoginSuporte(Sessao::atual()))
        abrir(QStringLiteral("TFrmSuporte"));
}

// ------------------------------------------------------------------ FTP gauge

void TFrmQEV::IdFTP1WorkBegin(qint64 total)
{
    if (total <= 0)
        total = bytesToTranfer;
    // The gauge counts in int: large transfers are counted in kilobytes (or more).
    m_escalaGauge = 1;
    while (total / m_escalaGauge > std::numeric_limits<int>::max())
        m_escalaGauge *= 1024;
    Gauge1->setRange(0, int(qMax<qint64>(1, total / m_escalaGauge)));
    Gauge1->setValue(0);
    Gauge1->show();
}

void TFrmQEV::IdFTP1Work(qint64 feito)
{
    Gauge1->setValue(int(qBound(qint64(0), feito / m_escalaGauge, qint64(Gauge1->maximum()))));
}

void TFrmQEV::IdFTP1WorkEnd()
{
    Gauge1->hide();
}

void ProgressoFTPInicio(qint64 total)
{
    if (FrmQEV)
        FrmQEV->IdFTP1WorkBegin(total);
}

void ProgressoFTP(qint64 feito)
{
    if (FrmQEV)
        FrmQEV->IdFTP1Work(feito);
}

void ProgressoFTPFim()
{
    if (FrmQEV)
        FrmQEV->IdFTP1WorkEnd();
}
