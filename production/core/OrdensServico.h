#pragma once
// Service orders ("Ordem de Serviço", OS): a production cell is given products to make, each
// with a quantity, a colour and a fabric colour (OS_ITEM, NULL for none). Concluding an order
// credits its cell with points (PONTOS_CELULA): a tenth of the order's value at sale prices.
//
// A new order's key is taken from the generator when its editor opens (reservarChave); the
// items written under it before the order row exists are that editor's alone, and the order
// row takes the same key on confirmation.
//
//   const int os = OrdensServico::reservarChave();
//   const int item = OrdensServico::adicionarItem(os, idProduto, 3);
//   OrdensServico::definirCor(item, idCor);
//   OrdensServico::confirmar('I', os, data, celula, {});
//   OrdensServico::concluir(os, dataConclusao);
//
// Every write runs in one transaction; errors throw SqlError.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

class DiarioAlteracao;

struct LinhaOS {
    int id = 0;
    QDate data;
    int celula = 0;     // 0: none
    bool concluido = false;
    bool excluido = false;
};

namespace OrdensServico {

// A cell's points for an order worth `soma`: a tenth, rounded half up to the cent.
Money pontosDaSoma(const Money& soma);
// Σ QTD × VALOR of the order's items, exact (0 without items).
Money somaItens(int os, Database& db = Database::session());

// A new order's key, taken atomically from GEN_ID_OS (1 on a new database).
int reservarChave(Database& db = Database::session());

// Items -----------------------------------------------------------------------------------

// Writes one item at the product's current sale price and returns its ID_OS_ITEM. With a
// journal (an order being altered) the item and its journal row (the item's key, kind 'P')
// are written together, or neither.
int adicionarItem(int os, int idProduto, int qtd, DiarioAlteracao* diario = nullptr, Database& db = Database::session());
void definirCor(int item, std::optional<int> idCor, Database& db = Database::session());
void definirEstofado(int item, std::optional<int> idEstofado, Database& db = Database::session());

// The order's items oldest first, without the keys in `ocultos` (taken off the list on
// screen). VALOR is the product's current sale price. Columns: ID_OS_ITEM, ID_OS, ID_PRODUTO,
// REFERENCIA, DESCRICAO, SIGLACOR, SIGLAESTOFADO ("XXXXX" for none), QTD, VALOR, VALORTOTAL,
// ID_COR, ID_ESTOFADO.
Sql itens(int os, const QList<int>& ocultos = {}, Database& db = Database::session());
// Deletes every item under a key (a new order abandoned before its confirmation).
void descartarItens(int os, Database& db = Database::session());
// Deletes the order's items among `chaves` (an alteration cancelled: what it added).
void removerItens(int os, const QList<int>& chaves, Database& db = Database::session());

// The products that can be put on an order, by description. Columns: ID, REFERENCIA, DESCRICAO.
Sql produtos(Database& db = Database::session());

// Confirmation ----------------------------------------------------------------------------

enum class Confirmacao { Gravada, SemItens };
// `op` 'I' or 'A'. In one transaction: the items listed (without `ocultos`) are written again
// at current sale prices and the others go; a new order's row is written under its key, an
// existing one's date and cell updated and, when it is concluded, its points row recomputed
// and moved to the cell; the audit row. Nothing is written when no item is left, nor (throws
// RegistroAusente) when an altered order was deleted at another workstation meanwhile.
Confirmacao confirmar(const QString& op, int os, const QDate& data, int celula, const QList<int>& ocultos,
                      Database& db = Database::session());

// Conclusion ------------------------------------------------------------------------------

enum class Conclusao { Feita, JaFeita };
// Marks the order concluded and writes its points row dated `data`, with the audit row, in
// one transaction; an order already concluded (another workstation was first) is left alone.
// The conclusion and its cancelling throw RegistroAusente, writing nothing, for an order
// deleted (or gone) since it was read.
Conclusao concluir(int os, const QDate& data, Database& db = Database::session());
// Undoes a conclusion: points rows deleted, CONCLUIDO 'N', audit row; JaFeita when it was not concluded.
Conclusao cancelarConclusao(int os, Database& db = Database::session());

// Soft delete (EXCLUIDO 'S') and its audit row; points rows stay. Throws RegistroJaExcluido
// (nothing written) when it was deleted already.
void excluir(int os, Database& db = Database::session());

std::optional<LinhaOS> linha(int os, Database& db = Database::session());

// The list -------------------------------------------------------------------------------

enum class OrdemLista { CelulaData, Codigo, Data };
// Orders not deleted. Columns: ID_OS, DATA, ID_CELULA, CONCLUIDO.
ListQuery lista(OrdemLista ordem = OrdemLista::CelulaData);
ListQuery pesquisaCodigo(int os);
ListQuery pesquisaMes(int mes, int ano);

// "MM/AAAA" with a month 01–12 and a four-digit year; std::nullopt otherwise.
std::optional<std::pair<int, int>> lerMesAno(const QString& texto);

} // namespace OrdensServico
