#pragma once
// The access plan the database chooses for a statement ("PLAN (ANL INDEX (IX_…))"), read by
// preparing it on the connection without running it. For checking that a list's SQL is
// answered from indexes: the tests and the benchmark use it.

#include "Sql.h"

#include <QString>

// `sql` as the Sql wrapper takes it (:named placeholders). Throws SqlError when the
// statement can't be prepared.
QString planoDaConsulta(const QString& sql, Database& db = Database::session());
