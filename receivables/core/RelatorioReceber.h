#pragma once
// Receivables report ("Relatório de Contas a Receber"): the instalments of receivables due
// in a period, all of them, only those received or only those still to receive, one line each
// with its days late or left, the customer, and the cheque that pays it; the summary counts
// them and splits the total into received, overdue and scheduled amounts.

#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <QString>

namespace RelatorioReceber {

enum class Status { Todas, AReceber, Recebidas };

struct Filtro {
    QDate de;
    QDate ate;
    Status status = Status::Todas;
};

// "Atraso de n dia(s)", "Prazo para Hoje", "Resta(m) n dia(s) de Prazo"; a paid instalment
// "QUITADA DIA dd/mm/yyyy".
QString textoAtraso(const QDate& vencimento, const QDate& pagamento, const QDate& hoje);

// "TODAS", "A PAGAR" or "PAGAS", then " (De: dd/mm/yyyy   Até: dd/mm/yyyy)".
QString linhaFiltro(const Filtro& f);

// Columns, one line per instalment (by due date, then description) and the summary band.
// The title band is the caller's.
void montar(ReportContent& r, const Filtro& f, Database& db = Database::session());

} // namespace RelatorioReceber
