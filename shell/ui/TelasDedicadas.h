#pragma once
// What the screens that hold a dedicated workstation (the cash register, the credit desk)
// share with the main window: leaving the workstation's mode, logging off, and the day's
// financial movement report.

#include <QString>

class QWidget;

// Leaving a screen that holds a dedicated workstation (PC type `tipoPC`; `modo` names it in
// the question): elsewhere, or for a user with full access, the screen simply closes; on
// such a workstation the program ends once the user confirms, after a backup on the
// SERVIDOR machine when `backup`. True when the screen should close.
bool sairDaTelaDedicada(const QString& tipoPC, const QString& modo, bool backup);
// Log-off from a screen, once the user confirms: the session restarts at the login. True
// when it was done (the screen then closes).
bool logOffDaTela();
// The financial movement report over today ("TFrmRelMovFinanceiro" with both its dates set
// to today), modally over `parent`. False when that screen doesn't exist.
bool abrirRelMovFinanceiroDeHoje(QWidget* parent);
