#pragma once
// Receivables report ("Relatório de Contas a Receber"): the instalments of receivables due
// in a period, all of them, only those received or only those still to receive, one line each
// with its days late or left, the customer, and the cheque that pays it; the summary counts
// them and splits the total into received, overdue and scheduled amounts.

#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <QString>

#include <functional>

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
// The title band is the caller's. With `primeiraVista`, the period's first days (up to the day
// of the line after the first `linhasDaVista`, that day whole) are handed to it as a first look
// at the report, without its summary, while the whole period is read; a period with no more
// lines gives no first look.
void montar(ReportContent& r, const Filtro& f, Database& db = Database::session(),
            const std::function<void(const ReportContent&)>& primeiraVista = {}, int linhasDaVista = 400);

} // namespace RelatorioReceber
