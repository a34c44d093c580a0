// The main window's panels over the picture, its one-second timer, the chat, the alerts
// tree, the support console and the FTP gauge.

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
#include <memory>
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

// ------------------------------------------------------------------ panels over the picture

void TFrmQEV::montarPaineis(QWidget* sobre)
{
    // The grid is taken with an unchecked static_cast, so `sobre` must already carry a QGridLayout
    // before this runs. The chat panel, the alerts tree and the support console are built here
    // hidden and placed on that grid at the end.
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
    // Hidden until a chat icon is clicked: abrirChat shows it and fills it.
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
    // Expanding a section node is what reads that section's lines (TreeView1Expanded). The tree
    // itself only holds titles and counts.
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
    // The support-tools button starts hidden. JvXPButton22Click still checks the support login on
    // its own.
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

    // Chat sits in column 2 spanning rows 0–1 at the top right, the alerts tree in row 1 column 0,
    // and the console in row 3 across all three columns.
    grade->addWidget(Panel5, 0, 2, 2, 1, Qt::AlignRight | Qt::AlignTop);
    grade->addWidget(Panel4, 1, 0, Qt::AlignLeft | Qt::AlignTop);
    grade->addWidget(Panel1, 3, 0, 1, 3, Qt::AlignCenter);
}

// ------------------------------------------------------------------ main timer

bool TFrmQEV::podeUsarBanco() const
{
    // Every condition must hold: not closing, a database session exists and is open, no
    // transaction running, a user logged in, and the parameters loaded. If any fails, the tick
    // skips its database work but still updates the clock, alerts icon and ribbon.
    return !m_encerrando && Database::hasSession() && Database::session().isOpen()
           && !Database::session().inTransaction() && !Sessao::atual().usuario.isEmpty() && tParametros().carregado();
}

// Runs in this order: chat question, clock panels, alerts icon, ribbon, then the time-clock check.
// The clock, icon and ribbon run on every tick the guard lets through. The time-clock check
// returns early in several cases.
void TFrmQEV::Timer1Timer()
{
    // A message box shown by a tick runs its own event loop: the ticks it lets through wait.
    if (m_noTique || m_encerrando)
        return;
    m_noTique = true;
    // Clears the re-entry flag on every way out, including the early returns further down, so the
    // next tick is never blocked for good.
    const auto fim = qScopeGuard([this] { m_noTique = false; });
    Sessao& s = Sessao::atual();

    // Chat: the large icon while unread messages wait; the open panel follows them. Asked on
    // a thread and connection of its own, one tick's question at a time.
    if (podeUsarBanco() && !m_fundoChat.emAndamento()) {
        // Shared so that the worker lambda, which fills it, and the answer lambda, which reads it,
        // both keep it alive after this tick has returned.
        auto novas = std::make_shared<bool>(false);
        // Copied so the answer can be matched against whoever is logged in when it arrives. An
        // answer for a user who has since logged off is dropped.
        const QString usuario = s.usuario;
        m_fundoChat.rodar(
            Database::session(), QStringLiteral("chat"), this,
            [novas, usuario](Database& db) { *novas = Chat::temNaoLidas(usuario, db); },
            [this, novas, usuario](bool semConexao, const QString& erro) {
                if (m_encerrando || Sessao::atual().usuario != usuario)
                    return;
                QString falha = erro;
                // Without a second connection the question is asked on the session's own
                // connection, but only if that connection is still usable now.
                if (semConexao && podeUsarBanco()) {
                    // No second connection to be had: asked here, as before.
                    try {
                        *novas = Chat::temNaoLidas(usuario);
                    } catch (const SqlError& e) {
                        falha = e.message();
                    }
                }
                // At most one error box from the chat at a time. While one shows, later answers
                // that fail are dropped and a later tick asks again.
                if (!falha.isEmpty()) {
                    // One box at a time: the ticks it lets through ask again.
                    if (m_noAvisoChat)
                        return;
                    m_noAvisoChat = true;
                    showError(falha);
                    m_noAvisoChat = false;
                    return;
                }
                // Reached only on success, so the icons never change from a failed question.
                mostrarChat(*novas);
            });
    }

    AtualizaRelogio();
    // Follows the flag that mostrarAlertas sets and Image4Click clears. A shown icon therefore
    // stays in step with the tree's last counts.
    Image4->setVisible(s.Alertas);
    AjustarRibbon();

    // The day's time-clock slots: at the first tick of a day, and while today has none. Checked
    // on a thread and connection of its own, one check at a time (nor while its error shows).
    if (!podeUsarBanco() || !tParametros().flag(QStringLiteral("PONTO_DEFINIDO")))
        return;
    const QDate hoje = Clock::today();
    // Checks run only when the day changed since the last recorded check, or today had no slots.
    // Example: Data_Abertura is yesterday, so it checks. Data_Abertura is today with Ponto_Vazio
    // false, so it skips.
    if (hoje == s.Data_Abertura && !s.Ponto_Vazio)
        return;
    // One check at a time. No check starts either while a previous check's error box is showing.
    if (m_fundoPonto.emAndamento() || m_noAvisoPonto)
        return;
    auto r = std::make_shared<PontoDiario::Resultado>();
    const QString usuario = s.usuario;
    m_fundoPonto.rodar(
        Database::session(), QStringLiteral("ponto"), this,
        [r, hoje, usuario](Database& db) { *r = PontoDiario::verificar(hoje, usuario, db); },
        [this, r, hoje, usuario](bool semConexao, const QString& erro) {
            if (m_encerrando || Sessao::atual().usuario != usuario)
                return;
            QString falha = erro;
            // With no second connection the check runs on the main connection. If that is unusable
            // by now, the answer is dropped and a later tick retries.
            if (semConexao) {
                // No second connection to be had: checked here, as before.
                if (!podeUsarBanco())
                    return;
                try {
                    *r = PontoDiario::verificar(hoje, usuario);
                } catch (const SqlError& e) {
                    falha = e.message();
                }
            }
            if (!falha.isEmpty()) {
                // The ticks the box lets through start no other check.
                m_noAvisoPonto = true;
                showError(falha);
                m_noAvisoPonto = false;
                return;
            }
            // An answer marked outraEstacao leaves the session's date and flag as they were, so
            // the next tick checks again.
            if (!r->outraEstacao) {
                Sessao& sessao = Sessao::atual();
                sessao.Data_Abertura = hoje;
                sessao.Ponto_Vazio = !r->existemHoje;
            }
        });
}

// ------------------------------------------------------------------ chat

void TFrmQEV::mostrarChat(bool novas)
{
    Image7->setVisible(!novas);
    Image6->setVisible(novas);
    // The open panel is refreshed only when unread messages exist. A closed panel is filled when
    // it is next opened.
    if (novas && !Panel5->isHidden()) {
        try {
            tChatAfterOpen();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
}

void TFrmQEV::tChatAfterOpen()
{
    const QString texto = Chat::textoMensagens(Chat::naoLidas(Sessao::atual().usuario), Sessao::atual().usuario);
    // The text is compared first so an unchanged list keeps the user's scroll position. A changed
    // one is rewritten and scrolled to the end, where the latest message is.
    if (Memo1->toPlainText() != texto) {
        Memo1->setPlainText(texto);
        Memo1->verticalScrollBar()->setValue(Memo1->verticalScrollBar()->maximum());
    }
}

void TFrmQEV::abrirChat()
{
    Panel5->show();
    Panel5->raise();
    // Emptied before reloading, so the comparison in tChatAfterOpen always rewrites the memo and
    // scrolls it.
    Memo1->clear();
    try {
        tChatAfterOpen();
        // The chosen recipient survives the reload of the login list. findText gives -1 when that
        // login is no longer listed, which leaves no recipient selected.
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
    // Index -1, or an empty login, means no recipient was chosen.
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
        // Cleared so the reload rewrites the memo and scrolls to the message just sent.
        Memo1->clear();
        tChatAfterOpen();
    } catch (const SqlError& e) {
        showError(e.message());
        // On failure the typed message stays in Memo2 so it can be sent again.
        return;
    }
    Memo2->clear();
    Memo2->setFocus();
}

void TFrmQEV::Button2Click()
{
    try {
        // If marking fails, the panel stays open with its messages.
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
    // The flag and the icon are reset before counting. The icon stays hidden until the new counts
    // arrive.
    s.Alertas = false;
    TreeView1->clear();
    m_secoesAlertas.clear();
    Image4->setVisible(false);
    // Each call numbers its request. Example: calls 1 and 2 both run, and count 1 arrives after 2
    // was asked; 1 ≠ 2, so it is dropped and only the newest counts reach the tree.
    const int pedido = ++m_pedidoAlertas;
    m_montadorAlertas.montar(tParametros(), Clock::today(), Database::session(), this,
                             [this, pedido](const ArvoreAlertas::Montador::Resultado& r) {
                                 if (pedido != m_pedidoAlertas)
                                     return;
                                 // With no second connection, the counts are made here on the main
                                 // connection.
                                 if (r.semConexao) {
                                     // No second connection to be had: counted here, as before.
                                     try {
                                         mostrarAlertas(ArvoreAlertas::montar(tParametros(), Clock::today()));
                                     } catch (const SqlError& e) {
                                         showError(e.message());
                                     }
                                 } else if (!r.erro.isEmpty()) {
                                     showError(r.erro);
                                 } else {
                                     mostrarAlertas(r.arvore);
                                 }
                             });
}

void TFrmQEV::mostrarAlertas(const ArvoreAlertas::Arvore& a)
{
    Sessao& s = Sessao::atual();
    TreeView1->clear();
    // The root is top-level item 0, so section k sits at top-level index k+1. This is the index
    // rule TreeView1Expanded relies on.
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
    Image4->setVisible(s.Alertas);
}

void TFrmQEV::TreeView1Expanded(QTreeWidgetItem* no)
{
    // The root gives -1 and is skipped. A node that already has children was loaded before, so its
    // lines are read only once.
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
    // After loading, the expander stays only if lines were added. After a failure the node has no
    // children, so expanding it again retries.
    no->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

void TFrmQEV::Image4Click()
{
    Panel4->show();
    Panel4->raise();
    // Clearing the flag keeps the next tick from showing the icon again until a new count sets it.
    Sessao::atual().Alertas = false;
    Image4->hide();
}

void TFrmQEV::Button1Click()
{
    Panel4->hide();
    // Hiding the tree rebuilds it. Sections already expanded come back collapsed and are read
    // again.
    AtualizarAlertas();
}

void TFrmQEV::AlertasLembretes1Click()
{
    auto texto = std::make_shared<QString>();
    m_fundoAviso.rodar(
        Database::session(), QStringLiteral("aviso"), this,
        [texto](Database& propria) {
            // The optional hook runs on the worker thread, before the counts.
            if (const auto& antes = Alertas::antesDeContarAviso())
                antes();
            *texto = Alertas::textoAvisoPendencias(propria);
        },
        [texto](bool semConexao, const QString& erro) {
            // Without a second connection the notice is counted and shown by
            // Alertas::AlertasLembretes on the main connection. An empty text shows nothing.
            if (semConexao)
                Alertas::AlertasLembretes();   // no second connection to be had: counted here
            else if (!erro.isEmpty())
                showError(erro);
            else if (!texto->isEmpty())
                showMessage(*texto);
        });
}

// ------------------------------------------------------------------ support console

void TFrmQEV::Suporte()
{
    // The console opens only for a session ConsoleSuporte allows.
    if (!ConsoleSuporte::permitido(Sessao::atual()))
        return;
    Panel1->show();
    Panel1->raise();
    MemSuporte->setFocus();
}

void TFrmQEV::btnExecutarClick()
{
    const QString comando = MemSuporte->toPlainText();
    // executar makes its own permission check. Refused hides the panel without clearing it, a
    // failure leaves the statement for editing, and success clears and hides it.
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
    // Opens the support screen only for the support login, even if the button shows.
    if (ConsoleSuporte::ehLoginSuporte(Sessao::atual()))
        abrir(QStringLiteral("TFrmSuporte"));
}

// ------------------------------------------------------------------ FTP gauge

void TFrmQEV::IdFTP1WorkBegin(qint64 total)
{
    // Zero or a negative size means none was announced, so the size stored in bytesToTranfer is
    // used instead.
    if (total <= 0)
        total = bytesToTranfer;
    // The gauge counts in int: large transfers are counted in kilobytes (or more).
    m_escalaGauge = 1;
    // The scale grows by 1024 until the size fits an int. Example: 5,000,000,000 bytes is over
    // 2,147,483,647, so the scale becomes 1024 and the range is 4,882,812.
    while (total / m_escalaGauge > std::numeric_limits<int>::max())
        m_escalaGauge *= 1024;
    // A range of 0..0 would put QProgressBar into busy mode, so the end is at least 1.
    Gauge1->setRange(0, int(qMax<qint64>(1, total / m_escalaGauge)));
    Gauge1->setValue(0);
    Gauge1->show();
}

void TFrmQEV::IdFTP1Work(qint64 feito)
{
    // Uses the scale set at the start and clamps to 0..maximum. Counts past the announced size, or
    // below zero, stay on the gauge.
    Gauge1->setValue(int(qBound(qint64(0), feito / m_escalaGauge, qint64(Gauge1->maximum()))));
}

void TFrmQEV::IdFTP1WorkEnd()
{
    Gauge1->hide();
}

void ProgressoFTPInicio(qint64 total)
{
    // With no main window alive, the calls do nothing.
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
