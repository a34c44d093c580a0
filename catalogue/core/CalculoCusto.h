#pragma once
// Production-cost calculation: how much of each raw material a list of products and sets
// needs, each in a colour, a fabric colour and a quantity.
//
// While the editor builds the list, its lines are scratch items of order 0 in
// PRODUTO_CONJUNTO_PEDIDO (ItensPedido). Each editor keeps the keys of the scratch lines it
// wrote and works on those only, so two workstations building a calculation at the same time
// neither see nor delete each other's lines. Confirming replaces CALCULO_CUSTO as a whole
// (the installation keeps one calculation: the last one confirmed); the view VW_CALCULO_CUSTO
// turns it into quantities of raw material by the recipes, the rule production uses when a
// batch is concluded.

#include "ItensPedido.h"
#include "Money.h"
#include "Sql.h"

#include <QList>
#include <QString>

// One line of CALCULO_CUSTO. 0 stands for none in every key column.
struct LinhaCalculo {
    int idProduto = 0;   // 0 for a set line
    int idConjunto = 0;  // 0 for a product line
    int idCor = 0;
    int idEstofado = 0;
    int qtd = 0;

    static LinhaCalculo de(const ItemPedido& i);
    bool operator==(const LinhaCalculo&) const = default;
};

// One line of the result: a raw material and the quantity needed, in its unit of measure.
struct NecessidadeMateria {
    QString id;          // the material's code
    QString descricao;
    QString unMedida;
    Money quantidade;    // three decimals
};

namespace CalculoCusto {

// Scratch lines (order 0) ------------------------------------------------------------------

// Writes a scratch line for a live product or set with the quantity; its key. Refused
// codes throw ItemRecusado.
int adicionarLinha(const CodigoItem& codigo, int qtd);
// The "D" + order number code: a scratch line for every item of the order that names a
// product (or else a set), with its quantity, colour and fabric colour (0 when none); the
// new lines' keys in order. An order without items gives none.
QList<int> copiarPedido(int idPedido);
// The scratch lines among `chaves`, in the order they were written.
QList<ItemPedido> linhas(const QList<int>& chaves);
// Deletes the scratch lines among `chaves` (the editor closing).
void descartar(const QList<int>& chaves);

// The confirmed calculation -----------------------------------------------------------------

// Replaces CALCULO_CUSTO with the lines and writes the audit row, in one transaction.
void confirmar(const QList<LinhaCalculo>& linhas);
// What CALCULO_CUSTO holds.
QList<LinhaCalculo> confirmadas();
// Empties CALCULO_CUSTO.
void limpar();

// The raw material needed: VW_CALCULO_CUSTO grouped by ID, DESCRICAO and UN_MEDIDA with VALOR
// summed, by description. Columns: ID, DESCRICAO, VALOR, UN_MEDIDA.
Sql resultado();
QList<NecessidadeMateria> necessidades();
Money total(const QList<NecessidadeMateria>& linhas);

} // namespace CalculoCusto
