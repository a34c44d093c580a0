#pragma once
// The support tools: imports of an earlier system's comma-separated and fixed-width text
// files, data repairs after such an import, and the product table exported as SQL.
//
// Only the support login (ZELADOR) holding the utilities right (UTILITARIOS) reaches them.
// Each tool reads its whole source first; a file is refused, naming its line and field, before
// anything is written (ArquivoLegado::Recusado). Then every write and one audit row run in one
// transaction: all of it or nothing. Values from the files are parsed, checked and bound.

#include "ArquivoLegado.h"
#include "Sql.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>

struct Sessao;

namespace Suporte {

// Whether the session may use the support tools.
bool permitido(const Sessao& s);

// Told after each record: how many are done out of how many.
using Progresso = std::function<void(int feito, int total)>;

// ---- imports (the lines of the chosen file); each returns the records written.
// Throws ArquivoLegado::Recusado (nothing written) or SqlError (nothing written).

// "Produtos": ignored, "description", "quantity", price.
int importarProdutos(const QStringList& linhas, const Progresso& p = {}, Database& db = Database::session());
// "(3)": line n holds, in its first ten characters, the legacy quantity of the n-th product
// after the system's default product 1, in key order (the products as the product import
// wrote them).
int importarQuantidades(const QStringList& linhas, const Progresso& p = {}, Database& db = Database::session());
// "Sem Endereços": customers, 44 fields.
int importarClientes(const QStringList& linhas, const Progresso& p = {}, Database& db = Database::session());
// "Apenas Endereços": code, work, home and guarantor's addresses of customers already there.
int importarEnderecos(const QStringList& linhas, const Progresso& p = {}, Database& db = Database::session());
// "Contas a Receber": store-credit instalments; consecutive lines of one customer code, user
// and account date make one account.
int importarContasReceber(const QStringList& linhas, const Progresso& p = {}, Database& db = Database::session());

// ---- repairs; each returns the records it changed (or looked at, as told).

// Employees with an 11-digit key whose photo img/func/<digits>.jpg exists in the program's
// folder get that path in FOTO.
int corrigirFotosFuncionarios(const QString& pastaPrograma, const Progresso& p = {}, Database& db = Database::session());
// Customers' rolled-over debts cleared, and the instalments those balances held opened again
// (a rolled instalment whose balance was refinanced is owed in the new plan and stays closed).
int zerarSaldosRestantes(const Progresso& p = {}, Database& db = Database::session());

// Customers (or employees) without a code get the next codes after the highest held, in
// name order. Throws CodigosEsgotados (nothing written) when they would pass 9999.
class CodigosEsgotados : public std::runtime_error {
public:
    CodigosEsgotados() : std::runtime_error("codes exhausted") {}
};
int codigosClientesNovos(const Progresso& p = {}, Database& db = Database::session());
int codigosFuncionariosNovos(const Progresso& p = {}, Database& db = Database::session());

// Every customer's and receivable's status from their open instalments; returns the customers.
int atualizarSituacoes(const Progresso& p = {}, Database& db = Database::session());

// Stock rows for every colour and fabric linked to a live product or set that has none;
// returns the rows inserted.
int criarLinhasEstoque(const Progresso& p = {}, Database& db = Database::session());
// Every product linked to colour 1 and fabric 1 where it isn't yet; returns the links added.
int vincularCorEstofadoPadrao(const Progresso& p = {}, Database& db = Database::session());
// Each product's legacy quantity (CARREGO) becomes the SALDO of its colour 1 / fabric 1 row
// (only that row, once), or of its one stock row when it is stocked in a single other colour
// and fabric. A product with a quantity and neither (no stock row, or several other ones) is
// left as it is and named ("code - description (quantity)").
struct QuantidadesEstoque {
    int linhas = 0;                  // stock rows set
    QStringList naoAtualizados;      // products whose quantity reached no stock row
};
QuantidadesEstoque quantidadesParaEstoque(const Progresso& p = {}, Database& db = Database::session());

// ---- export
// The product table (but the default product 1, which every database holds) as INSERT
// statements, one per line (Windows-1252, CR LF), written as `arquivo` only when complete. Returns the products written; throws std::runtime_error
// with the reason when the file can't be written (nothing replaced).
int exportarProdutos(const QString& arquivo, const Progresso& p = {}, Database& db = Database::session());

} // namespace Suporte
