#pragma once
// Raw materials: the MATERIA register, its searches, its writes and its report rows.

#include "Money.h"
#include "OrdemTela.h"
#include "Sql.h"

#include <optional>

struct DadosMateria {
    QString descricao;
    Money qtdEstoque;   // in UN_MEDIDA, three decimals shown
    QString unMedida;
    Money avisar;       // warning level
};

namespace Materias {

// Undeleted materials, by description or by key.
Sql listar(bool porCodigo = false);
// The same as a list that streams (RowModel::abrir).
ListQuery lista(bool porCodigo = false);

enum class Busca { Codigo = 0, Descricao = 1, Quantidade = 2 };
// The filter panel's searches (they include deleted materials). A text that isn't a
// number for the key or quantity searches gives std::nullopt.
std::optional<Sql> pesquisar(Busca busca, const QString& texto);

// Whether any material (deleted ones included) has this description.
bool descricaoExiste(const QString& descricao);

// Writes with their audit rows, each in one transaction. incluir returns the new key, or
// nullopt when some material already has the description; alterar returns false when the
// description changed to one another material has. Neither then writes anything; the
// check and the write are one workstation at a time.
// alterar rewrites the stock with the quantity typed (a count corrected by hand) only when it
// differs from `qtdLida`, the quantity the editor showed when it opened: an alteration that
// leaves the quantity as shown keeps whatever purchases and production moved meanwhile.
std::optional<int> incluir(const DadosMateria& d);
bool alterar(int id, const DadosMateria& d, std::optional<Money> qtdLida = std::nullopt);
// The quantity in stock now; nullopt when the material is gone.
std::optional<Money> quantidadeEmEstoque(int id);
void excluir(int id, const QString& descricao);
// How a raw material is found and deleted, for the shared rule of the writes by key: a save
// of one deleted or gone meanwhile throws RegistroAusente, a second deletion
// RegistroJaExcluido; nothing is written.
const Cadastro& cadastro();

// The report's rows: every material, deleted ones included, by description, optionally one
// material or the descriptions matching any of the words.
Sql relatorio(std::optional<int> id, const CondicaoSql& palavras, Database& db = Database::session());

// Raw-material stock (QTD_ESTOQUE): the events that move it, each one relative UPDATE of the
// row (never read-then-write), so two workstations moving the same material never lose each
// other's change. The stock may go negative. Runs inside the caller's Transaction when one
// is open (the movement then stands or falls with the purchase or the production it belongs
// to), otherwise in one of its own. Quantities are exact (three decimals).
//   raw-material purchase (entrada)          + quantity
//   production concluded (consumo)           - quantity
void entrada(int idMateria, const Money& quantidade);
void consumo(int idMateria, const Money& quantidade);

// A material at or below its warning level is at the end of its stock.
inline bool noFimDoEstoque(const Money& qtd, const Money& avisar) { return qtd <= avisar; }

} // namespace Materias
