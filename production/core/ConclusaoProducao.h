#pragma once
// Concluding a production batch: what the factory made reaches the stock. The raw materials
// the recipes assign to every product, colour and fabric colour made leave MATERIA.QTD_ESTOQUE
// (Materias::consumo), and the products and sets made are added to ESTOQUE.SALDO
// (Estoque::producaoConcluida).
//
// What a batch makes (every item, deleted records included):
//   - an order item: each item of that order with its own quantity, colour and fabric colour
//     (the batch row's quantity is not used);
//   - a product or a set item: its quantity, colour and fabric colour.
// A row naming both a product and a set consumes by the product's recipe and adds the set to
// stock.
// A product of quantity Q consumes Q × DURACAO of each row of its recipe (MATERIA_PRODUTO), of
// its colour's (MATERIA_COR) and of its fabric colour's (MATERIA_ESTOFADO). A set consumes,
// for each of its products in the number N kept in PRODUTO_CONJUNTO, N × Q × DURACAO of that
// product's recipe and of the set's colour's and fabric colour's. The set itself, not its
// products, is added to stock. All in exact decimals.
//
// No colour or fabric colour (0 in a batch row, NULL in an order item) consumes no colour or
// fabric recipe and goes to the stock row of the catalogue's 'XXXXX' colour and fabric, the
// row the lists show and sales draw from.
//
// The whole conclusion is one transaction, begun by marking the batch concluded only if it was
// not: two workstations pressing together conclude it once, and a failure changes nothing.

#include "Money.h"
#include "Sql.h"

#include <QMap>

namespace ConclusaoProducao {

enum class Resultado {
    Concluida,      // stock moved, CONCLUIDO = 'S', audit row written
    JaConcluida,    // another workstation (or an earlier press) concluded it: nothing done
};

// What a batch consumes and adds, without writing anything.
struct Movimentos {
    QMap<int, Money> materias;                 // ID_MATERIA -> quantity consumed
    struct Estoque {
        int idProduto = 0, idConjunto = 0, idCor = 0, idEstofado = 0, qtd = 0;
    };
    QList<Estoque> estoque;                    // one per item made, in the batch's order
};
Movimentos calcular(int repasse, Database& db = Database::session());

// Concludes the batch (the caller checks the ALTERA right). Throws SqlError; nothing is then
// written: RegistroAusente when the batch was deleted (or is gone) since the list showed it.
Resultado concluir(int repasse);

// "Repasse Registrado como Concluído!"; the second workstation's refusal.
QString textoConcluido();
QString textoJaConcluido();

} // namespace ConclusaoProducao
