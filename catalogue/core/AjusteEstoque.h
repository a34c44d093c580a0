#pragma once
// The stock adjustment of the product and set lists: the counters of one stock row set to
// new figures, with an audit row, in one transaction. Only that row changes. Shared by the
// product list (TFrmProdutos) and the set list (TFrmConjuntos); the screens' panel is
// PainelAjusteEstoque (catalogue/ui/PainelAjusteEstoque.h).

#include "Estoque.h"

#include <QString>
#include <optional>

namespace AjusteEstoque {

// What the user is told when other workstations kept the row busy past the retries.
inline const QString naoAjustado = QStringLiteral("O estoque não foi ajustado");

// The line being adjusted, as the panel shows it.
struct LinhaAjuste {
    ItemEstoque item;          // product or set, colour, fabric colour
    QString descricao;         // of the product or set
    QString cor;               // colour name
    QString estofado;          // fabric colour name
    int estoque = 0;           // ESTOQUE of the row
    int saldo = 0;             // SALDO of the row
};

// "Ajustou Estoque do <entidade> de Código -> 12 - Cor 1 -> 3 - Cor 2 -> 1 - Estoque: 5 -> 7
//  - Gerencial: 5 -> 7 (MESA)": old and new figures under the screen's captions (legendas).
QString textoAuditoria(const QString& entidade, const LinhaAjuste& linha, const LegendasEstoque& legendas,
                       int novoEstoque, int novoSaldo);

// ESTOQUE = novoEstoque (left as it is when not given) and SALDO = novoSaldo on the item's
// row, and the audit row, in one transaction (the caller's when one is open). Throws
// SqlError; an invalid item throws std::invalid_argument.
void gravar(const ItemEstoque& item, std::optional<int> novoEstoque, int novoSaldo, const QString& auditoria);

} // namespace AjusteEstoque
