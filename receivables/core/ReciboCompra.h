#pragma once
// The purchase receipt ("Comprovante de Compra") a customer takes home when a sale's payment
// is confirmed: the store's heading, the sale's items, the payment conditions with up to five
// instalments, the purchase total and a signature line. Built here as report content; the
// receivables screens print it (receivables/ui ImpressaoRecibo.h).

#include "PagamentoVenda.h"
#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ReciboCompra {

struct Parcela {
    QDate vencimento;
    Money valor;
};

// Everything the receipt prints besides the store's heading.
struct Dados {
    QString cliente;        // "(" + COD_CLIENTE + ") - " + name
    QString vendedor;
    QString talao;
    QString observacao;     // the order's remarks, else the customer's address
    QList<ItemPagamentoVenda> itens;
    QList<Parcela> parcelas; // the receivable's lines, in the order of its line grid
    QDateTime momento;       // the purchase's date and time
};

// How many instalments the table shows; lines after these are left out.
inline constexpr int MaxParcelas = 5;

// The sale handed to the entry form and the receivable it paid: its customer (code, name,
// address) and its lines as the database holds them.
Dados ler(const PagamentoVenda& venda, int idReceber, Database& db = Database::session());

// The conditions in days of the first five lines, each due date less `hoje`; a count ending
// in 1 loses a day (31 -> 30, 61 -> 60, 1 -> 0): "0 | 30 | 60 dias", and "À Vista" when the
// only count is 0.
QString condicoes(const QList<Parcela>& parcelas, const QDate& hoje);

// Sum of the items (quantity × unit value).
Money total(const Dados& d);

// The receipt's content: columns, the items, the group header and the summary band. The
// title band (store name, logo, page size) is the caller's: see cabecalho().
void montar(ReportContent& r, const Dados& d);

// The receipt's own heading from the parameters: store name, logo width flag, and its page
// (LARGURA2 × COMPRIMENTO2 millimetres).
void cabecalho(ReportContent& r, const QDateTime& agora);

} // namespace ReciboCompra
