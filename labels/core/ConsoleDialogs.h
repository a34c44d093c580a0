#pragma once
// Messages written to the standard error stream, for runs with nobody at the screen
// (the label program writing a PDF file). Questions are answered No.

#include "Dialogs.h"

class ConsoleDialogs : public Dialogs {
public:
    void message(const QString& text, MessageKind kind, const QString& caption) override;
    bool question(const QString& text, const QString& caption) override;
};
