#pragma once
// The financial movement of a period, as the movement statement screen shows it and the
// report prints it: the money that came in and went out (the cash desk's own entry and exit
// lists over the period, so one day reads exactly as that day's register statement), each list
// with its totals by payment kind, and the balance line: previous balance + entries − exits =
// current balance.

#include "Caixa.h"
#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QStringList>
#include <functional>
#include <optional>

namespace RelMovimentoFinanceiro {

using Movimento = Caixa::Movimento;

struct Filtro {
    QDate de, ate;
    std::optional<int> idTipo;   // only additions and withdrawals of this category
    bool apenasCartoes = false;  // card receipts only: no cash, no cheques, no additions, no exits
};

// Both lists ordered by date, value and history text; every exit reads "(S) - …".
QList<Movimento> entradas(const Filtro& f, Database& db = Database::session());
QList<Movimento> saidas(const Filtro& f, Database& db = Database::session());

// The money at the period's first instant (00:00 of its first day): the last register opened
// before that day (closed before it, closed after midnight, or still open) ended on its
// closing balance (its statement's current balance while open) less what its movements made
// from the first day on brought; 0 when no register was opened before. A movement is thus
// counted once, in the previous balance or in the period.
Money saldoAnterior(const QDate& de, Database& db = Database::session());
// What the period holds of a register that crossed midnight into it (its movements from 00:00
// of the first day on are the period's, the earlier ones in the previous balance) or out of it
// (its movements after the last day are not the period's): one sentence each, empty when none.
QStringList abrangencia(const QDate& de, const QDate& ate, Database& db = Database::session());

// The movements stored without a category become category 0.
void corrigirTipos(Database& db = Database::session());

// The totals line of each payment kind: its caption ("Entrada em Dinheiro: R$ ") and the
// payment kind it sums ("Reposição" for the additions).
const QList<QPair<QString, QString>>& rotulosEntradas();
const QList<QPair<QString, QString>>& rotulosSaidas();
// The sum of the movements of one payment kind; of all of them when forma is empty.
Money total(const QList<Movimento>& l, const QString& forma = {});

// The report's columns, lines, totals and balance line. With `primeiraVista`, the entries of the
// period's first whole days (as many days as give `linhasDaVista` entries) are handed to it as a
// first look at the report while the whole period is read; a period those days would cover
// gives no first look.
void montar(ReportContent& r, const Filtro& f, Database& db = Database::session(),
            const std::function<void(const ReportContent&)>& primeiraVista = {}, int linhasDaVista = 400);

} // namespace RelMovimentoFinanceiro
