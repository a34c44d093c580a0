#include "WidgetDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace {
ModalOpener g_opener;

QWidget* activeParent()
{
    return QApplication::activeWindow();
}
} // namespace

void WidgetDialogs::message(const QString& text, MessageKind kind, const QString& caption)
{
    const QString title = caption.isEmpty() ? QStringLiteral("Orvalith 4") : caption;
    switch (kind) {
    case MessageKind::Info:
        QMessageBox::information(activeParent(), title, text);
        break;
    case MessageKind::Warning:
        QMessageBox::warning(activeParent(), title, text);
        break;
    case MessageKind::Error:
        QMessageBox::critical(activeParent(), title, text);
        break;
    }
}

bool WidgetDialogs::question(const QString& text, const QString& caption)
{
    QMessageBox box(QMessageBox::Question, caption.isEmpty() ? QStringLiteral("Confirmação") : caption, text,
                    QMessageBox::Yes | QMessageBox::No, activeParent());
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sim"));
    box.button(QMessageBox::No)->setText(QStringLiteral("Não"));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

int openModal(QDialog* dialog)
{
    if (g_opener)
        return g_opener(dialog);
    caberNaTela(dialog);
    return dialog->exec();
}

void caberNaTela(QDialog* dialog)
{
    QWidget* pai = dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
    QScreen* tela = pai ? pai->screen() : dialog->screen();
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    // Room left for the window's frame and title bar.
    const QSize cabe = area.size() - QSize(16, 40);
    dialog->ensurePolished();
    if (QLayout* l = dialog->layout())
        l->activate();
    const QSize minimo = dialog->minimumSizeHint().expandedTo(dialog->minimumSize());
    if ((minimo.width() > cabe.width() || minimo.height() > cabe.height()) && dialog->layout()
        && !dialog->property("orvRolagem").toBool()) {
        // The screen is smaller than the form: its contents go into a scroll area, so that every
        // box and button can still be reached. Moving the layout moves the widgets it holds.
        dialog->setProperty("orvRolagem", true);
        auto* conteudo = new QWidget;
        conteudo->setObjectName(QStringLiteral("orvConteudoRolavel"));
        conteudo->setLayout(dialog->layout());
        auto* rolagem = new QScrollArea(dialog);
        rolagem->setObjectName(QStringLiteral("orvRolagem"));
        rolagem->setFrameShape(QFrame::NoFrame);
        rolagem->setWidgetResizable(true);
        rolagem->setWidget(conteudo);
        auto* raiz = new QVBoxLayout(dialog);
        raiz->setContentsMargins(0, 0, 0, 0);
        raiz->addWidget(rolagem);
        dialog->setMinimumSize(0, 0);
        raiz->activate();
    }
    // A form that fills the screen is laid on it whole, wherever it was placed before.
    if (dialog->windowState() & Qt::WindowFullScreen) {
        dialog->setGeometry(tela->geometry());
        return;
    }
    if (dialog->windowState() & Qt::WindowMaximized) {
        dialog->setGeometry(area);
        return;
    }
    const QSize tamanho = dialog->size().expandedTo(dialog->sizeHint()).boundedTo(cabe);
    dialog->resize(tamanho);
    // Wholly on the screen, centred on its caller where it fits.
    QRect g(QPoint(0, 0), tamanho);
    g.moveCenter(pai ? pai->geometry().center() : area.center());
    g.moveLeft(std::clamp(g.left(), area.left(), std::max(area.left(), area.right() - tamanho.width() - 16)));
    g.moveTop(std::clamp(g.top(), area.top(), std::max(area.top(), area.bottom() - tamanho.height() - 40)));
    dialog->move(g.topLeft());
}

void setModalOpener(ModalOpener opener)
{
    g_opener = std::move(opener);
}
