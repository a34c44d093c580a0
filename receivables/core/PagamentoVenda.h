#pragma once
// What the order form hands to the receivable entry form when a confirmed order is paid, and
// what it gets back. The order form creates the entry form by its registered name
// ("TFrmCadReceber"), gives it this structure with definirPagamentoVenda() before opening
// it, and reads pago/idReceber after it closes.

#include "Money.h"

#include <QDate>
#include <QList>
#include <QMetaType>
#include <QString>

#include <functional>

class QObject;

struct ItemPagamentoVenda {
    QString codigo;         // "P" + product key or "C" + set key, as the order shows it
    QString referencia;
    QString descricao;      // product or set, with colour/fabric as the order shows it
    QString cor;            // colour ("Cor 1" of the purchase receipt)
    QString corEstofado;    // fabric colour ("Cor 2")
    double quantidade = 0;
    Money unitario;
    Money total;
};

struct PagamentoVenda {
    // ---- in
    int idPedido = 0;         // the order being paid
    int idPrevenda = 0;       // the pre-sale being finished (0 when none)
    int maiorPedidoAntes = 0; // highest order number before this order
    QString idCliente;        // customer of the sale (a store-credit sale's customer)
    Money total;              // the order total, locked on the form
    bool crediario = false;   // a store-credit sale ('CREDIARIO' mode); else a new sale ('I')
    QString titulo;           // the order form's title, shown on the receipt
    QString observacao;       // the order's remarks
    QString talao;            // receipt-booklet number
    QString vendedor;         // the seller's name
    QList<ItemPagamentoVenda> itens;
    // What completes the sale once it is paid (its commission and royalty entries, its stock):
    // run inside the transaction that confirms the payment, so a sale is never left paid but
    // unfinished. Empty: nothing more to do.
    std::function<void()> concluirVenda;
    // ---- out
    bool pago = false;        // the sale's receivable was confirmed
    int idReceber = 0;        // its number
};

// Hands the sale to an entry form created with criarTela("TFrmCadReceber"). The structure
// must outlive the form's modal run; the form writes its results into it.
void definirPagamentoVenda(QObject* formulario, PagamentoVenda* venda);
// The sale handed to this form, or nullptr for a receivable not tied to a sale.
PagamentoVenda* pagamentoVenda(const QObject* formulario);
