#pragma once
// The real message boxes, and the one way screens are opened modally.

#include "Dialogs.h"

#include <functional>

class QDialog;
class QWidget;

class WidgetDialogs : public Dialogs {
public:
    void message(const QString& text, MessageKind kind, const QString& caption) override;
    bool question(const QString& text, const QString& caption) override;
};

// Opens a screen modally and returns its result. Tests replace the opener to drive the
// screen themselves (find its controls, type, click) and return a result.
int openModal(QDialog* dialog);
// What the real opener does before showing a form: makes it fit the screen it opens on, its
// contents scrolling where the screen is smaller than the form, and places it wholly on it.
void caberNaTela(QDialog* dialog);
using ModalOpener = std::function<int(QDialog*)>;
void setModalOpener(ModalOpener opener); // empty: the real exec()
