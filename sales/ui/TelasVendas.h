#pragma once
// Registers the sales screens with the main window, by name (see Telas.h), and gives the
// session's PC-type dispatch its cash register.
//   "TFrmCadCaixa"  a new cash-register opening (mode 'I')

class QWidget;

void registrarTelasVendas();

// The cash register as the session's dispatch opens it (TFrmQEV::telas().despacho.caixa):
// the cash-register screen "TFrmCaixa" when that screen is registered; otherwise the
// opening dialog, offered while no register is open (with one open there is nothing to do
// here and the user is told the cash-register screen isn't available). True when the
// workstation should be dispatched again: the screen was shown, or a register was opened.
bool abrirCaixaDoDespacho(QWidget* parent = nullptr);
