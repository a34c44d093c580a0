#pragma once
// Reading the audit log back: the viewer's list and searches, and the report's rows.

#include "Report.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

namespace LogConsulta {

// The viewer's lists, streamed a page at a time: every LOG row (ID_LOG, USUARIO, OPERACAO,
// DATA, HORA) by date and time, one login's rows, one calendar day's rows.
ListQuery lista();
ListQuery listaPorUsuario(const QString& usuario);
ListQuery listaPorData(const QDate& data);

// Every LOG row (ID_LOG, USUARIO, OPERACAO, DATA, HORA) by date and time.
Sql todos(Database& db = Database::session());
// The rows of one login (an empty login finds the rows without one), by date and time.
Sql porUsuario(const QString& usuario, Database& db = Database::session());
// The rows of one calendar day, of every user, by time.
Sql porData(const QDate& data);

// Logins for the viewer's user choice (deleted users included), by login.
Sql logins();
// ID_USUARIO and LOGIN for the report's user choice (deleted users included), by login.
Sql usuarios();

// The report's rows: all of them, or one login's.
Sql relatorio(const std::optional<QString>& usuario, Database& db = Database::session());
// The report's columns, lines (all rows, or one login's) and count. With `primeiraVista`, its
// first `linhasDaVista` rows are handed to it as a first look at the report while the whole is
// read; a log that has no more is the report itself and no first look is given.
void montarRelatorio(ReportContent& r, const std::optional<QString>& usuario, Database& db = Database::session(),
                     const std::function<void(const ReportContent&)>& primeiraVista = {}, int linhasDaVista = 400);

} // namespace LogConsulta
