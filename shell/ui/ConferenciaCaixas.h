#pragma once
// What every confirmation checks before it writes anything: each date box holds a calendar
// date or nothing, and each number box no more than its column can hold (a text that is no
// number at all is left to the screen's own check and message). The first box that
// doesn't is named in a message, its page of tabs is brought forward and it gets the focus.
// Edit screens run it before their own checks; other screens call it where they confirm.

#include <QString>

class QWidget;

// The caption the user reads beside a box ("Nascimento", "Renda"), else its tooltip or
// placeholder; the box's own name as a last resort.
QString nomeDaCaixa(const QWidget* caixa);

// Checks the enabled date and number boxes inside `tela` (or the one box, when `tela` is
// one), in the order they were made. Returns false, after the message, at the first refusal.
bool conferirCaixas(QWidget* tela);

// The message of a refused box, or empty when it is fine.
QString recusaDaCaixa(const QWidget* caixa);

// The message of a date box holding a date that is not on the calendar.
QString dataInexistente(const QWidget* caixa);
