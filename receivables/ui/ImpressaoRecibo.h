#pragma once
// Printing of the purchase receipt when a sale's payment is confirmed.

#include "PagamentoVenda.h"
#include "Report.h"

// Prints the purchase receipt of the sale's receivable idReceber, as the parameters say:
// nothing unless IMPRIMIR_COMPROVANTES is 'S'; with PERGUNTAR_COMPROVANTES 'S' the user is
// asked first ("Deseja Imprimir o Comprovante de Compra?"); one copy, and a second one with
// IMPRIMIR_2COMPROVANTES 'S'; on the receipt's own page size, straight to the printer.
// Returns the number of copies printed. Throws SqlError.
int imprimirReciboCompra(const PagamentoVenda& venda, int idReceber);

// The receipt as it prints (heading, logo, page), for a caller that shows it elsewhere.
ReportContent reciboCompra(const PagamentoVenda& venda, int idReceber);
