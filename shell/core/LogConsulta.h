#pragma once
// Reading the audit log back: the viewer's list and searches, and the report's rows.

#include "Sql.h"

#include <QDate>
#include <QString>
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

} // namespace LogConsulta
