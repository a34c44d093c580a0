#pragma once
// The sales reports of a period, built as report content (columns, lines, groups, summary):
// the general list of sales, the item lines by salesman, the profit analysis by product, the
// store-credit discounts, the rankings ("Os Mais Mais") and the twelve months of the sales
// chart. Every report counts a sale once, whatever the number of its receivables, and leaves
// out the sales deleted to the recycle bin. The screens add the title band.

#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <array>
#include <functional>

namespace RelatoriosVendas {

// "Vendas - Geral": a line per sale that has a receivable. Its statement (bound with DATA1
// and DATA2) gives a row per receivable of each sale, a sale's rows one after the other.
// `primeiras`: only the first rows (bound with PRIMEIRAS), read along the sales' date index as
// they are found, instead of sorted once read.
QString sqlGeral(bool primeiras = false);
// With `primeiraVista`, the first sales (their first `linhasDaVista` receivables, the last sale
// read left out as it may go on) are handed to it as a first look at the report, without its
// totals, while the whole period is read; a period that has fewer rows is the report itself
// and no first look is given.
void geral(ReportContent& r, const QDate& de, const QDate& ate, Database& db = Database::session(),
           const std::function<void(const ReportContent&)>& primeiraVista = {}, int linhasDaVista = 400);
// "Vendas por Vendedor": the product lines of the sales, grouped by salesman, each unit value
// net of the sale's share of discount.
// With `primeiraVista`, as with geral: the first groups (about `linhasDaVista` lines, the first
// salesmen's first sales or the first products' lines, read along indexes) are handed to it
// without the report's totals, each whole group with its own, while the whole period is read;
// a period read whole that way is the report itself.
void porVendedor(ReportContent& r, const QDate& de, const QDate& ate, Database& db = Database::session(),
                 const std::function<void(const ReportContent&)>& primeiraVista = {}, int linhasDaVista = 400);
// "Análise de Lucros": the same lines grouped by product, with cost, difference and markup.
void analiseLucros(ReportContent& r, const QDate& de, const QDate& ate, Database& db = Database::session(),
                   const std::function<void(const ReportContent&)>& primeiraVista = {}, int linhasDaVista = 400);

// The unit value net of the order's discount: value − value × (discount / receivable total),
// the ratio kept to four decimals; no discount when the receivables total nothing.
Money valorComDesconto(const Money& unitario, const Money& desconto, const Money& totalReceber);
// Markup over cost in per cent: sale × 100 / cost − 100, a cost of 0 taken as 1,00.
Money percentualLucro(const Money& venda, const Money& custo);

// "Relatório de Descontos no Crediário": the discounts granted on store-credit accounts.
void descontos(ReportContent& r, const QDate& de, const QDate& ate, Database& db = Database::session());

// The rankings, in the order of the screen's radio buttons.
enum class Ranking { Clientes, Fornecedores, Representantes, Materias, Produtos, Conjuntos, ConjuntosDesagrupados };
// Its lines come sorted by the statement, which adds up the whole period before the first; with
// `primeiraVista`, its first `linhasDaVista` lines are handed to it as soon as they are read
// (without the totals), while the rest is read.
void ranking(ReportContent& r, Ranking qual, const QDate& de, const QDate& ate, Database& db = Database::session(),
             const std::function<void(const ReportContent&)>& primeiraVista = {}, int linhasDaVista = 400);

// The sales chart's twelve months of a year: the number of sales, or the sum of their
// receivables (receivables deleted to the recycle bin left out).
std::array<qint64, 12> vendasPorMes(int ano, Database& db = Database::session());
std::array<Money, 12> valoresPorMes(int ano, Database& db = Database::session());

} // namespace RelatoriosVendas
