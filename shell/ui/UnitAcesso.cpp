/*
 * The login dialog: a frameless form with an alternating picture, a user combo filled from the
 * active users, an upper-case password field and a time-clock check box. FormShow lays the form
 * out by the session's PC type. JvXPButton1Click checks the credentials through Acesso::Entrar,
 * sets the session's time-clock flag, and on success sets FECHOU to 1 and accepts. A one-second
 * timer swaps the picture, but only while the form is shown. The reject() override ignores Esc and
 * closing once FECHOU is 1.
 */
#include "UnitAcesso.h"

#include "Acesso.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "InicioSessao.h"
#include "Sessao.h"
#include "Sql.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TFrmAcesso::TFrmAcesso(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmAcesso"));
    setWindowTitle(QStringLiteral("Orvalith 4"));
    resize(520, 360);

    JvImageTransform1 = new QLabel(this);
    JvImageTransform1->setObjectName(QStringLiteral("JvImageTransform1"));
    JvImageTransform1->setFixedHeight(120);
    JvImageTransform1->setScaledContents(true);
    // The picture is drawn to the form's width: its own size (the main window's pictures,
    // as large as a screen) never widens the form beyond the screen.
    JvImageTransform1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    JvImageTransform1->setMinimumWidth(1);

    JvPanel1 = new QFrame(this);
    JvPanel1->setObjectName(QStringLiteral("JvPanel1"));
    cbUsuario = new QComboBox(JvPanel1);
    cbUsuario->setObjectName(QStringLiteral("cbUsuario"));
    // Editable with NoInsert: a login typed by hand is not added to the list, and currentText()
    // returns what was typed.
    cbUsuario->setEditable(true);
    cbUsuario->setInsertPolicy(QComboBox::NoInsert);
    JvEdit2 = new QLineEdit(JvPanel1);
    JvEdit2->setObjectName(QStringLiteral("JvEdit2"));
    JvEdit2->setEchoMode(QLineEdit::Password);
    // No length limit: the first user's password is chosen when the database is made.
    // Upper case as typed, like every password of the system.
    connect(JvEdit2, &QLineEdit::textEdited, this, [this](const QString& t) {
        // For example, typing "abc" becomes "ABC". The cursor is put back so that an edit in the
        // middle does not jump to the end; the comparison skips setText when the text is already
        // upper case.
        const QString u = t.toUpper();
        if (u != t) {
            const int pos = JvEdit2->cursorPosition();
            JvEdit2->setText(u);
            JvEdit2->setCursorPosition(pos);
        }
    });
    auto* g = new QGridLayout(JvPanel1);
    g->addWidget(new QLabel(QStringLiteral("Usuário:"), JvPanel1), 0, 0);
    g->addWidget(cbUsuario, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Senha:"), JvPanel1), 1, 0);
    g->addWidget(JvEdit2, 1, 1);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    chkPonto = new QCheckBox(QStringLiteral("Acessar em modo  \"MARCAÇÃO DE PONTO\""), Panel1);
    chkPonto->setObjectName(QStringLiteral("chkPonto"));
    auto* p1 = new QHBoxLayout(Panel1);
    p1->addWidget(chkPonto);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::Box);
    auto* aviso = new QLabel(QStringLiteral("TIPO DE PC NÃO CADASTRADO"), Panel2);
    aviso->setAlignment(Qt::AlignCenter);
    QFont f = aviso->font();
    f.setBold(true);
    aviso->setFont(f);
    auto* p2 = new QHBoxLayout(Panel2);
    p2->addWidget(aviso);
    Panel2->hide();

    JvXPButton1 = new QPushButton(QStringLiteral("Acessar o sistema"), this);
    JvXPButton1->setObjectName(QStringLiteral("JvXPButton1"));
    JvXPButton1->setToolTip(QStringLiteral("Acessar o sistema"));
    JvXPButton2 = new QPushButton(QStringLiteral("Cancelar acesso"), this);
    JvXPButton2->setObjectName(QStringLiteral("JvXPButton2"));
    JvXPButton2->setToolTip(QStringLiteral("Cancelar acesso"));
    // Neither button is ever the default, so Enter is left to aplicarHabitos, which moves the
    // focus or presses the focused button.
    for (QPushButton* b : {JvXPButton1, JvXPButton2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(JvXPButton1);
    botoes->addWidget(JvXPButton2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(JvImageTransform1);
    l->addWidget(JvPanel1);
    l->addWidget(Panel1);
    l->addWidget(Panel2);
    l->addStretch(1);
    l->addLayout(botoes);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The picture changes every 1000 ms.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmAcesso::Timer1Timer);
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmAcesso::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TFrmAcesso::JvXPButton2Click);
    // Enter moves on like Tab, Enter on a button presses it; focus colouring.
    aplicarHabitos(this, true);
    // Installed last, so it sees Enter on the time-clock box first.
    chkPonto->installEventFilter(this);

    // The first picture is set before the timer's first tick, and the users are loaded as soon as
    // the form is built.
    Timer1Timer();
    FormShow();
}

bool TFrmAcesso::eventFilter(QObject* o, QEvent* e)
{
    if (o == chkPonto && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            // Enter on the check box only moves the focus to "Acessar o sistema"; a second Enter
            // presses it.
            JvXPButton1->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmAcesso::FormShow()
{
    cbUsuario->clear();
    try {
        cbUsuario->addItems(Acesso::usuariosAtivos());
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // No user is preselected. The edit text is also cleared because the combo is editable.
    cbUsuario->setCurrentIndex(-1);
    cbUsuario->clearEditText();

    const QString tipo = Sessao::atual().auxTipoPC;
    // On "NORMA" the time-clock option is offered. On VENDA, CREDI and CAIXA it is hidden and
    // unchecked. Any other value hides the login entirely and shows the warning.
    if (tipo == QLatin1String("NORMA")) {
        Panel1->show();
        JvPanel1->show();
        JvXPButton1->show();
        Panel2->hide();
    } else if (tipo == QLatin1String("VENDA") || tipo == QLatin1String("CREDI") || tipo == QLatin1String("CAIXA")) {
        Panel1->hide();
        chkPonto->setChecked(false);
        JvPanel1->show();
        JvXPButton1->show();
        Panel2->hide();
    } else {
        // An unknown PC type (or none) can only cancel.
        Panel1->hide();
        chkPonto->setChecked(false);
        JvPanel1->hide();
        JvXPButton1->hide();
        Panel2->show();
    }
}

void TFrmAcesso::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The timer runs only while the form is visible; hideEvent stops it.
    Timer1->start();
    // The focus goes to the user only when the login panel is shown, that is, for a known PC type.
    if (JvPanel1->isVisible())
        cbUsuario->setFocus();
}

void TFrmAcesso::hideEvent(QHideEvent* e)
{
    Timer1->stop();
    QDialog::hideEvent(e);
}

void TFrmAcesso::Timer1Timer()
{
    const Sessao& s = Sessao::atual();
    // m_figura starts at 0, so the first call picks 1 (imgPrincipal), the next 2 (imgPadrao), then
    // 1 again, and so on.
    m_figura = m_figura == 1 ? 2 : 1;
    QImage img = m_figura == 1 ? s.imgPrincipal : s.imgPadrao;
    if (img.isNull())
        img = InicioSessao::imagemEmbutida(m_figura == 1, QSize(520, 120));
    JvImageTransform1->setPixmap(QPixmap::fromImage(img));
}

void TFrmAcesso::JvXPButton1Click()
{
    // Unknown PC types hide the button; this guard keeps a call that arrives anyway from logging
    // in.
    if (JvXPButton1->isHidden())
        return;
    Sessao& s = Sessao::atual();
    bool acessou = false;
    try {
        acessou = Acesso::Entrar(cbUsuario->currentText(), JvEdit2->text(), s);
    } catch (const SqlError& e) {
        showError(e.message());
        // On a database error, the fields are kept and no "invalid" message is shown.
        return;
    }
    // ModoPonto is true only when the time-clock panel is visible and checked. It is written even
    // when the login fails.
    s.ModoPonto = !Panel1->isHidden() && chkPonto->isChecked();
    if (acessou) {
        // FECHOU is set before accept() so the reject() override ignores any later Esc or close.
        FECHOU = 1;
        accept();
        return;
    }
    showMessage(QStringLiteral("Usuário ou Senha Inválido(a)!"));
    // After a failed attempt both fields are emptied and the user is typed again.
    cbUsuario->setCurrentIndex(-1);
    cbUsuario->clearEditText();
    JvEdit2->clear();
    cbUsuario->setFocus();
}

void TFrmAcesso::JvXPButton2Click()
{
    // Calls the base reject directly, which cancels even when FECHOU is 1.
    QDialog::reject();
}

void TFrmAcesso::reject()
{
    // Esc or closing the window: the login is cancelled like with "Cancelar acesso".
    if (FECHOU == 1)
        return;
    QDialog::reject();
}
