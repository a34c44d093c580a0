#pragma once
// The financial movement report of a period: the money that came in (settled instalments of
// sales, store credit and stand-alone receivables, cash additions) and went out (withdrawals,
// payable instalments paid other than by an issued cheque), each list with its totals by
// payment kind, and the balance line: previous balance + entries − exits = current balance.

#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <optional>

namespace RelMovimentoFinanceiro {

struct Movimento {
    QString historico;
    QDate data;
    Money valor;
    QString identificador;
    QString usuario;
    QString formaPag;
    int idTipo = 0;
};

struct Filtro {
    QDate de, ate;
    std::optional<int> idTipo;   // only additions and withdrawals of this kind of movement
    bool apenasCartoes = false;  // card receipts only: no cash, no cheques, no additions, no exits
};

// Both lists ordered by date, value and history text.
QList<Movimento> entradas(const Filtro& f, Database& db = Database::session());
QList<Movimento> saidas(const Filtro& f, Database& db = Database::session());

// The closing balance of the last register opened before the first day; 0 when there was none
// (or it is still open).
Money saldoAnterior(const QDate& de, Database& db = Database::session());

// The movements stored without a kind become kind 0 (the report lists them there).
void corrigirTipos(Database& db = Database::session());

// The report's columns, lines, totals and balance line.
void montar(ReportContent& r, const Filtro& f, Database& db = Database::session());

} // namespace RelMovimentoFinanceiro
