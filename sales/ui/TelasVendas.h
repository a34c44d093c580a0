#pragma once
// Registers the sales screens with the main window, by name (see Telas.h), and gives the
// session's PC-type dispatch its cash register.
//   "TFrmCadCaixa"               a new cash-register opening (mode 'I')
//   "TFrmCaixa"                  the cash register screen
//   "TFrmRetiraDinheiro"         the register's financial operations (withdrawals, conversions, addition)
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
// the cash-register screen "TFrmCaixa". True when it was shown (the workstation is then
// dispatched again).
bool abrirCaixaDoDespacho(QWidget* parent = nullptr);

// The pre-sale terminal as the session's dispatch opens it on a VENDA workstation
// (TFrmQEV::telas().despacho.preVenda): the order form in pre-sale mode.
bool abrirPreVendaDoDespacho(QWidget* parent = nullptr);
