#pragma once
// Production batches ("repasse"; product deliveries in a shop that does not manufacture):
// the batch row (REPASSE), its items (REPASSE_PEDIDO: a whole sales order, or a product or a
// set with a quantity, a colour and a fabric colour, 0 meaning none), the list of the
// production desk and its deletion.
//
// A new batch's key is taken from the generator when its editor opens (reservarChave), so
// the items written under it before the batch row exists are that editor's alone, whatever
// other workstations do; the batch row takes the same key on confirmation.
//
//   const int chave = Repasses::reservarChave();
//   const int item = Repasses::adicionarItem(chave, {TipoItemRepasse::Produto, idProduto}, 3);
//   Repasses::definirCor(item, idCor);
//   Repasses::confirmarNovo(chave, {});           // REPASSE row, items as shown, audit row
//
// Every write runs in one transaction (the caller's when one is open); errors throw SqlError.

#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class DiarioAlteracao;

enum class TipoItemRepasse { Pedido, Produto, Conjunto };

// What one item names: an order, a product or a set, by key.
struct ItemAlvo {
    TipoItemRepasse tipo = TipoItemRepasse::Produto;
    int chave = 0;

    // The kind's letter as the editor shows it and the undo journal keeps it: 'V', 'P', 'C'.
    QString letra() const;
    // The column of REPASSE_PEDIDO that holds the key.
    QString coluna() const;
};

// One row of REPASSE_PEDIDO.
struct ItemRepasse {
    int codGeral = 0;
    ItemAlvo alvo;
    int idCor = 0;       // 0: none
    int idEstofado = 0;  // 0: none
    int qtd = 0;
};

struct LinhaRepasse {
    int id = 0;
    QDate data;
    bool concluido = false;
    bool repassado = false;
};

namespace Repasses {

// The batch as a write by key finds it (exigirRegistro): its REPASSE row locked, deleted while
// its key is in the recycle bin. An alteration, a conclusion and a deletion land only on a batch
// still there and not deleted; a second deletion is refused.
const Cadastro& cadastro();

// A new batch's key, taken atomically from GEN_ID_REPASSE (1 on a new database).
int reservarChave(Database& db = Database::session());

// Items ---------------------------------------------------------------------------------------

// Writes one item under the batch and returns its COD_GERAL_R_P: QTD is 1 for an order and
// `qtd` otherwise; colour and fabric colour start at 0. With a journal (an existing batch
// being altered) the item and its journal row, holding the item's own key and kind letter,
// are written together, or neither.
int adicionarItem(int repasse, const ItemAlvo& alvo, int qtd, DiarioAlteracao* diario = nullptr,
                  Database& db = Database::session());
// The colour or fabric colour of one item (0: none).
void definirCor(int codGeral, int idCor, Database& db = Database::session());
void definirEstofado(int codGeral, int idEstofado, Database& db = Database::session());

// The items as the editor lists them, oldest first, leaving out those whose order, product or
// set is in the recycle bin and the keys in `ocultos` (taken off the list on screen).
// Columns: COD_GERAL_R_P, ID_REPASSE, ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO,
// QTD, TIPO ('V', 'P', 'C'), CODIGO, DESCRICAO ("PEDIDO REALIZADO DIA dd/mm/yyyy" for an
// order), SIGLACOR, SIGLAESTOFADO ("XXXXX" for none).
Sql itens(int repasse, const QList<int>& ocultos = {}, Database& db = Database::session());
QList<ItemRepasse> listarItens(int repasse, const QList<int>& ocultos = {}, Database& db = Database::session());

// Deletes every item under a key (a new batch abandoned before its confirmation).
void descartarItens(int repasse, Database& db = Database::session());
// Deletes the items of the batch among `chaves` (an alteration cancelled: what it added).
void removerItens(int repasse, const QList<int>& chaves, Database& db = Database::session());

// Confirmation -----------------------------------------------------------------------------

// A new batch: the items in `ocultos` are deleted, the REPASSE row is written with the
// reserved key, today's date and CONCLUIDO = REPASSADO = 'N', and the audit row, in one
// transaction. Returns false, writing nothing, when no item is left.
bool confirmarNovo(int repasse, const QList<int>& ocultos, Database& db = Database::session());
// An altered batch: its items are replaced by those listed (without `ocultos`), each written
// again with its quantity, colour and fabric colour, and the audit row, in one transaction.
// Returns false, writing nothing, when no item is left. Throws RegistroAusente (nothing
// written) when the batch was deleted at another workstation meanwhile.
bool confirmarAlteracao(int repasse, const QList<int>& ocultos, Database& db = Database::session());

// Orders that can be added to a batch ---------------------------------------------------------

// Orders not in the recycle bin, with an order date, not yet in this batch, by key (or by
// date, then key, with `porData`).
// Columns: ID, DESCRICAO (the order date as "PEDIDO REALIZADO DIA dd/mm/yyyy"), DATA_PEDIDO.
Sql pedidosDisponiveis(int repasse, bool porData = false, Database& db = Database::session());
// The same orders whose key lies between `de` and `ate` (both included), or whose date is `data`.
QList<int> pedidosNaFaixa(int repasse, int de, int ate, Database& db = Database::session());
QList<int> pedidosDoDia(int repasse, const QDate& data, Database& db = Database::session());

// The production desk ---------------------------------------------------------------------

enum class OrdemLista { Codigo, Data };
// Batches not in the recycle bin. Columns: ID_REPASSE, DATA, CONCLUIDO, REPASSADO.
ListQuery lista(OrdemLista ordem = OrdemLista::Codigo);
ListQuery pesquisaCodigo(int id);
ListQuery pesquisaData(const QDate& data);
std::optional<LinhaRepasse> linha(int id, Database& db = Database::session());
// Every live batch by date (the sheets' batch choice).
QList<LinhaRepasse> escolhas(Database& db = Database::session());

// Soft delete: ANULACAO.ID_REPASSE and the audit row "Excluiu Repasse de Código -> key (date)",
// in one transaction. Items and any stock movements stay. Throws RegistroJaExcluido (nothing
// written) when it was deleted already.
void excluir(int id, const QDate& data, Database& db = Database::session());

// "Selecione um Repasse!" or, in a shop without production, "Selecione uma Entrega!".
QString textoSelecione(bool producao);

} // namespace Repasses
