#pragma once
// The customer reports: the full registration sheet, the summary, the list by city, and the
// customers a browser shows with their overdue store-credit debt.

#include "Clientes.h"
#include "Report.h"

#include <functional>

namespace RelatorioClientes {

enum class Layout { Completo, Resumido, PorCidade, Tela };

// Summary ticked and by city ticked: by city; summary only: the summary; otherwise the sheet.
Layout escolherLayout(bool resumido, bool porCidade);
QString titulo(Layout l);

// The choices of the report screen; empty ones don't filter.
struct Filtro {
    QString cliente;        // ID_CLIENTE
    QString vendedor;       // ID_FUNCIONARIO
    bool porCidade = false; // CIDADE and ESTADO below
    QString cidade;
    QString estado;
};

// The cities customers live in, each with its state once, by city and then state, as a list
// a pick list reads a page at a time (ComboBusca): columns ORDEM, the city, and ESTADO, the
// state (either empty when blank), and CHAVE, the text "CIDADE-UF". The pairs come from
// SP_CIDADES_CLIENTES, which seeks them in the index one by one instead of reading every customer.
QString cidades();

// Columns and lines of one of the first three layouts: every customer (deleted ones and the
// final consumer included), by name, within the filter. With `primeiraVista`, the first
// `clientesDaVista` customers are handed to it as a first look at the report while the whole
// list is read; a list that has fewer is the report itself and no first look is given.
void montar(ReportContent& r, Layout l, const Filtro& f, Database& db = Database::session(),
            const std::function<void(const ReportContent&)>& primeiraVista = {}, int clientesDaVista = 100);

// The customers of a browser selection by name, each with its overdue debt; the summary has
// the count and the total.
void montarTela(ReportContent& r, const Clientes::Selecao& s, const QDate& hoje, Database& db = Database::session());

} // namespace RelatorioClientes
