#include "WidgetDialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
ModalOpener g_opener;

// The window a box belongs to: the active one, or while none is (one form just closed, the
// window manager not yet done), the form on top.
QWidget* activeParent()
{
    if (QWidget* w = QApplication::activeWindow())
        return w;
    return QApplication::activeModalWidget();
}

// Once a box or a form opened over a window is gone and no window has the keyboard, that
// window takes it again. The window manager does not always give it back by itself (a form that
// shows its success and closes at once left no window active), and then the F-keys and Ctrl+X
// did nothing until a click. A window that took the keyboard meanwhile keeps it.
void devolverTeclado(const QPointer<QWidget>& janela)
{
    QWidget* ativa = QApplication::activeWindow();
    if (janela && janela->isVisible() && (!ativa || !ativa->isVisible()))
        janela->activateWindow();
}
} // namespace

void WidgetDialogs::message(const QString& text, MessageKind kind, const QString& caption)
{
    const QString title = caption.isEmpty() ? QStringLiteral("Orvalith 4") : caption;
    const QPointer<QWidget> pai = activeParent();
    switch (kind) {
    case MessageKind::Info:
        QMessageBox::information(pai, title, text);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(pai, title, text);
        break;
    case MessageKind::Error:
        QMessageBox::critical(pai, title, text);
        break;
    }
    devolverTeclado(pai);
}

bool WidgetDialogs::question(const QString& text, const QString& caption)
{
    const QPointer<QWidget> pai = activeParent();
    bool sim = false;
    {
        QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("Confirmação") : caption, text,
                        QMessageBox::Yes | QMessageBox::No, pai);
        box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
        box.setDefaultButton(QMessageBox::No);
        sim = box.exec() == QMessageBox::Yes;
    }
    devolverTeclado(pai);
    return sim;
}

int openModal(QDialog* dialog)
{
    if (g_opener)
        return g_opener(dialog);
    QPointer<QWidget> quemAbriu = QApplication::activeWindow();
    if (!quemAbriu && dialog->parentWidget())
        quemAbriu = dialog->parentWidget()->window();
    caberNaTela(dialog);
    const int r = dialog->exec();
    devolverTeclado(quemAbriu);
    return r;
}

namespace {

QScreen* telaDe(QDialog* dialog)
{
    QWidget* pai = dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
    if (pai == dialog)
        pai = nullptr;
    QScreen* tela = pai ? pai->screen() : dialog->screen();
    return tela ? tela : QGuiApplication::primaryScreen();
}

// Room on the screen for the window's inside: what is left of the available area once the
// window's frame and title bar are taken (guessed until the window has a frame).
QSize espacoInterno(QDialog* dialog, const QRect& area)
{
    const QRect f = dialog->frameGeometry();
    const QRect g = dialog->geometry();
    QSize moldura(16, 40);
    if (dialog->isVisible() && f.size() != g.size())
        moldura = f.size() - g.size();
    return area.size() - moldura;
}

// Whether a layout item is a row of buttons alone (with spacing): the buttons that confirm,
// cancel or leave a form.
bool linhaDeBotoes(QLayoutItem* item)
{
    if (!item)
        return false;
    if (QWidget* w = item->widget())
        return qobject_cast<QDialogButtonBox*>(w) != nullptr;
    QLayout* l = item->layout();
    if (!l)
        return false;
    bool algum = false;
    for (int i = 0; i < l->count(); ++i) {
        QLayoutItem* it = l->itemAt(i);
        if (it->spacerItem())
            continue;
        if (QWidget* w = it->widget()) {
            if (!qobject_cast<QAbstractButton*>(w) && !qobject_cast<QDialogButtonBox*>(w))
                return false;
            algum = true;
            continue;
        }
        return false;
    }
    return algum;
}

// The screen is smaller than the form: its contents go into a scroll area, so that every box
// and button can still be reached, while the row of buttons at its foot stays under the
// scroll area, in view. Moving the layout moves the widgets it holds.
void rolarConteudo(QDialog* dialog)
{
    dialog->setProperty("orvRolagem", true);
    QLayout* antigo = dialog->layout();
    QList<QLayoutItem*> rodape;
    if (auto* caixa = qobject_cast<QBoxLayout*>(antigo); caixa && caixa->direction() == QBoxLayout::TopToBottom) {
        while (caixa->count() > 1 && linhaDeBotoes(caixa->itemAt(caixa->count() - 1)))
            rodape.prepend(caixa->takeAt(caixa->count() - 1));
    }
    QWidget* menu = antigo->menuBar();
    if (menu)
        antigo->setMenuBar(nullptr);
    auto* conteudo = new QWidget;
    conteudo->setObjectName(QStringLiteral("orvConteudoRolavel"));
    conteudo->setLayout(antigo);
    auto* rolagem = new QScrollArea(dialog);
    rolagem->setObjectName(QStringLiteral("orvRolagem"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(conteudo);
    auto* raiz = new QVBoxLayout(dialog);
    raiz->setContentsMargins(0, 0, 0, 0);
    if (menu)
        raiz->setMenuBar(menu);
    raiz->addWidget(rolagem, 1);
    if (!rodape.isEmpty()) {
        auto* pe = new QVBoxLayout;
        const QMargins m = antigo->contentsMargins();
        pe->setContentsMargins(m.left(), 0, m.right(), m.bottom());
        for (QLayoutItem* it : rodape) {
            if (QLayout* l = it->layout()) {
                pe->addLayout(l);
            } else {
                pe->addWidget(it->widget());
                delete it;
            }
        }
        raiz->addLayout(pe);
    }
    dialog->setMinimumSize(0, 0);
    raiz->activate();
}

void ajustar(QDialog* dialog, bool centrar);

// Keeps a form wholly on the screen while it is open: a panel that opens and makes it grow
// moves it back onto the screen (and makes it scroll where it no longer fits).
class GuardaNaTela : public QObject {
public:
    explicit GuardaNaTela(QDialog* d)
        : QObject(d)
    {
        d->installEventFilter(this);
    }

    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* d = static_cast<QDialog*>(o);
        if ((e->type() == QEvent::Resize || e->type() == QEvent::LayoutRequest) && d->isVisible() && !m_pendente) {
            m_pendente = true;
            QTimer::singleShot(0, this, [this, d] {
                m_pendente = false;
                if (d->isVisible())
                    ajustar(d, false);
            });
        }
        return false;
    }

private:
    bool m_pendente = false;
};

void ajustar(QDialog* dialog, bool centrar)
{
    QScreen* tela = telaDe(dialog);
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    const QSize cabe = espacoInterno(dialog, area);
    if (QLayout* l = dialog->layout())
        l->activate();
    const QSize minimo = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
    if ((minimo.width() > cabe.width() || minimo.height() > cabe.height()) && dialog->layout()
        && !dialog->property("orvRolagem").toBool())
        rolarConteudo(dialog);
    // A form that fills the screen is laid on it whole, wherever it was placed before.
    if (dialog->windowState() & Qt::WindowFullScreen) {
        if (dialog->geometry() != tela->geometry())
            dialog->setGeometry(tela->geometry());
        return;
    }
    if (dialog->windowState() & Qt::WindowMaximized) {
        if (!dialog->isVisible())
            dialog->setGeometry(area);
        return;
    }
    const QSize tamanho = centrar ? dialog->size().expandedTo(dialog->sizeHint()).boundedTo(cabe) : dialog->size().boundedTo(cabe);
    if (tamanho != dialog->size())
        dialog->resize(tamanho);
    const QSize moldura = area.size() - cabe;
    QRect g(centrar ? QPoint(0, 0) : dialog->pos(), tamanho);
    if (centrar) {
        // Centred on its caller where it fits.
        QWidget* pai = dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
        g.moveCenter(pai && pai != dialog ? pai->geometry().center() : area.center());
    }
    // Wholly on the screen.
    g.moveLeft(std::clamp(g.left(), area.left(), std::max(area.left(), area.right() + 1 - tamanho.width() - moldura.width())));
    g.moveTop(std::clamp(g.top(), area.top(), std::max(area.top(), area.bottom() + 1 - tamanho.height() - moldura.height())));
    if (g.topLeft() != dialog->pos())
        dialog->move(g.topLeft());
}

} // namespace

void caberNaTela(QDialog* dialog)
{
    dialog->ensurePolished();
    ajustar(dialog, true);
    // Once per form. (A search by its class would find any child: the guard declares no
    // class of its own to the meta-object system, and every form has children.)
    if (!dialog->property("orvGuardaNaTela").toBool()) {
        dialog->setProperty("orvGuardaNaTela", true);
        new GuardaNaTela(dialog);
    }
}

void setModalOpener(ModalOpener opener)
{
    g_opener = std::move(opener);
}
