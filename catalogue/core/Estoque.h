#pragma once
// Finished stock: the two counters of each ESTOQUE row (one row per product or set, colour
// and fabric colour) and the events that move them. Every subsystem changes finished stock
// through these functions only.
//
//   event                                        ESTOQUE           SALDO
//   new product or set (estoqueInicial)          set               set
//   stock adjustment (ajuste)                    set               set
//   ordinary sale paid (venda)                   - quantity
//   sale through the fiscal coupon               .                 - quantity
//   fiscal coupon cancelled                      .                 + quantity
//   order deleted, credit sale cancelled,
//   cash sale reversed                           + quantity
//   purchase of finished products (compra)       + quantity
//   purchase line removed (compraDesfeita)       - quantity
//   production batch concluded                   .                 + quantity
//
// Each change is one relative UPDATE of the row (never read-then-write), so two
// workstations selling the same item never lose each other's change. A missing row is
// inserted with the change in its counter and 0 in the other. Everything runs inside the
// caller's Transaction when one is open (the change then stands or falls with the sale,
// purchase or batch it belongs to), otherwise in one of its own.
//
// Captions: the product list shows ESTOQUE as "Estoque" and SALDO as "Gerencial"; the set
// list shows SALDO as "Estoque" and ESTOQUE under "----------"; the order form's
// "Gerencial" box sells from SALDO, otherwise from ESTOQUE. SALDO is shown only to a user
// with MOVIMENTOS when APENAS_ESTOQUE_GERAL is 'N' (mostraGerencial).

#include "Sql.h"

#include <QString>

struct Sessao;

// The row a counter belongs to: a product's row (idConjunto 0) or a set's (idProduto 0),
// in a colour and a fabric colour (1 is the default 'XXXXX' of both).
struct ItemEstoque {
    int idProduto = 0;
    int idConjunto = 0;
    int idCor = 1;
    int idEstofado = 1;

    static ItemEstoque produto(int id, int cor = 1, int estofado = 1) { return {id, 0, cor, estofado}; }
    static ItemEstoque conjunto(int id, int cor = 1, int estofado = 1) { return {0, id, cor, estofado}; }
    // An order item names a product or a set (the other is NULL or 0), like the rows of
    // PRODUTO_CONJUNTO_PEDIDO.
    static ItemEstoque doItem(int idProduto, int idConjunto, int cor, int estofado)
    {
        return idConjunto > 0 ? conjunto(idConjunto, cor, estofado) : produto(idProduto, cor, estofado);
    }
    // Exactly one parent, and a colour and a fabric colour.
    bool valido() const { return (idProduto > 0) != (idConjunto > 0) && idCor > 0 && idEstofado > 0; }
};

struct ContadoresEstoque {
    int estoque = 0;   // ESTOQUE
    int saldo = 0;     // SALDO
    bool existe = false;
};

// Captions of the two counters on a screen.
struct LegendasEstoque {
    QString estoque;   // caption of ESTOQUE
    QString saldo;     // caption of SALDO
};

namespace Estoque {

// Quantities are the positive amount of the event; an invalid item throws
// std::invalid_argument (a mistake in the caller), a database refusal throws SqlError.

// Ordinary sale paid (the order form's "Gerencial" box unticked): ESTOQUE - qtd.
void venda(const ItemEstoque& item, int qtd);
// Sale through the fiscal coupon: SALDO - qtd.
void vendaCupomFiscal(const ItemEstoque& item, int qtd);
// Fiscal coupon cancelled: SALDO + qtd.
void cupomFiscalCancelado(const ItemEstoque& item, int qtd);
// The sale's counter for the order form: SALDO when "Gerencial" is ticked, else ESTOQUE.
void vendaDoPedido(const ItemEstoque& item, int qtd, bool gerencial);
// Order deleted: ESTOQUE + qtd.
void pedidoExcluido(const ItemEstoque& item, int qtd);
// Credit sale cancelled at the store-credit desk: ESTOQUE + qtd.
void vendaCancelada(const ItemEstoque& item, int qtd);
// Cash sale reversed at the cash register: ESTOQUE + qtd.
void vendaEstornada(const ItemEstoque& item, int qtd);
// Purchase of finished products: ESTOQUE + qtd.
void compra(const ItemEstoque& item, int qtd);
// A purchase's line removed while the purchase is altered: ESTOQUE - qtd.
void compraDesfeita(const ItemEstoque& item, int qtd);
// Production batch concluded: SALDO + qtd.
void producaoConcluida(const ItemEstoque& item, int qtd);

// Stock adjustment of the product and set lists: both counters set to the new figures.
void ajuste(const ItemEstoque& item, int estoque, int saldo);
// Adjustment of SALDO alone (a user who may not see ESTOQUE; the support tools).
void ajusteSaldo(const ItemEstoque& item, int saldo);
// Adjustment of ESTOQUE alone.
void ajusteEstoque(const ItemEstoque& item, int estoque);
// A new product's or set's first row: both counters as typed.
void estoqueInicial(const ItemEstoque& item, int estoque, int saldo);
// The row exists afterwards (inserted with both counters 0 when missing), as the price
// import between stores needs it.
void garantirLinha(const ItemEstoque& item);

// The counters of one row (summed, should an old database hold the row twice).
ContadoresEstoque ler(const ItemEstoque& item);
// What the order form offers: SALDO when "Gerencial" is ticked, else ESTOQUE.
int disponivel(const ItemEstoque& item, bool gerencial);

// Whether SALDO may be shown to the session's user.
bool mostraGerencial(const Sessao& s);
bool mostraGerencial();
LegendasEstoque legendasProdutos();   // {"Estoque", "Gerencial"}
LegendasEstoque legendasConjuntos();  // {"----------", "Estoque"}

} // namespace Estoque
