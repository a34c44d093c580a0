#pragma once
// Registers the fiscal printer's screens and the financial movement statement by name (see
// Telas.h), for the main window, the cash desk, the withdrawals screen and the order form:
//   "TFrmRotinasFiscais"       the fiscal routines; with "pedido" and "subTotal" set, the coupon of that sale
//   "TFrmAliquotas"            a new tax rate on the fiscal printer
//   "TFrmMovimentoFinanceiro"  the financial movement of a period

void registrarTelasFiscais();
