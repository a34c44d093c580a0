#pragma once
// A customer's purchase history (the customer form's "Histórico de Compras"): the sales
// charged to the customer with their payment state, and what was sold, paid and is still owed.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>

namespace HistoricoCompras {

// The customer's sales (orders with a receivable of theirs, not deleted), by date and number.
// Columns: ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, FORMA_PAG, ID_FUNCIONARIO, REPRESENTANTE
// (the seller's name), OBS, ENTREGUE, ID_FORNECEDOR, VALOR_TOTAL (the customer's receivables
// of the order), ID_CLIENTE, AUX_STATUS: 'A' some line overdue on hoje and not settled or held
// in the debt balance, else 'V' some line open, else 'O'; the lines of the sale's receivables
// and of the accounts its instalments left (Receber::sqlDeixadaPelaVenda).
ListQuery vendas(const QString& idCliente, const QDate& hoje);

struct Totais {
    Money vendido;   // receivables not in the recycle bin nor deleted (EXCLUIDO 'S')
    Money pago;      // their lines received (settled with money)
    Money aPagar;    // their lines not settled; of a sale also its lines the debt balance
                     // holds, of the customer the whole debt balance
};
// All the customer's receivables (with or without an order).
Totais doCliente(const QString& idCliente, Database& db = Database::session());
// The customer's receivables of one order (vendido); paid and owed count also the lines of the
// accounts its instalments left (a remainder, the debt its returned cheque reopened).
Totais daVenda(const QString& idCliente, int idPedido, Database& db = Database::session());
// The customer's receivable of the order, to register a payment on it (0 when none).
int receberDaVenda(const QString& idCliente, int idPedido, Database& db = Database::session());

} // namespace HistoricoCompras
