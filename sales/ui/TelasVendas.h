#pragma once
// Registers the sales screens with the main window, by name (see Telas.h), and gives the
// session's PC-type dispatch its cash register.
//   "TFrmCadCaixa"               a new cash-register opening (mode 'I')
//   "TFrmPedidos"                the sales list
//   "TFrmCadPedidos"             the order form (mode and fields set as properties, see UnitCadPedidos.h)
//   "TFrmPreVenda"               the pre-sale dialog of a sales terminal
//   "TFrmProdutoConjuntoPedido"  the order form's item picker
//   "TFrmConsultas"              the completed sales by customer
//   "TFrmConsultasItensPedidos"  the read-only items of one order (property PEDIDO)
//   "TFrmRelNotaPedido"          the sale note (property pedido: the order; imprimirAoMostrar: print at once)
//   "TFrmRelPedidos"             the sales reports (general, by salesman, profit analysis)
//   "TFrmRelMovFinanceiro"       the financial movement report (dates edtData1/edtData2)
//   "TFrmGrafVendas"             the sales chart of a year
//   "TFrmRelOsMaisMais"          the rankings
//   "TFrmRelDescontos"           the store-credit discounts report
//   "TFrmPendencias"             the customer pendencies
//   "TFrmNovoPedidos"            the alternative sales list

class QWidget;

void registrarTelasVendas();

// The cash register as the session's dispatch opens it (TFrmQEV::telas().despacho.caixa):
// the cash-register screen "TFrmCaixa" when that screen is registered; otherwise the
// opening dialog, offered while no register is open (with one open there is nothing to do
// here and the user is told the cash-register screen isn't available). True when the
// workstation should be dispatched again: the screen was shown, or a register was opened.
bool abrirCaixaDoDespacho(QWidget* parent = nullptr);

// The pre-sale terminal as the session's dispatch opens it on a VENDA workstation
// (TFrmQEV::telas().despacho.preVenda): the order form in pre-sale mode.
bool abrirPreVendaDoDespacho(QWidget* parent = nullptr);
