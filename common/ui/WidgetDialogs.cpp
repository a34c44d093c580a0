#include "WidgetDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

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
    return dialog->exec();
}

void setModalOpener(ModalOpener opener)
{
    g_opener = std::move(opener);
}
