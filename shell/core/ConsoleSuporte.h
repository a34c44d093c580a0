#pragma once
// The support SQL console of the main window: a user with the right to the utilities
// (UTILITARIOS) types one SQL statement and runs it against the database as it stands. That
// is its whole purpose, so the text is run as typed; it is kept to that right, and every
// statement run is written to the audit log ("Executou comando de Suporte -> " + the
// statement) in the same transaction, so a statement that fails leaves no trace and no change.

#include "Sql.h"

#include <QString>

struct Sessao;

namespace ConsoleSuporte {

inline const QString LoginSuporte = QStringLiteral("ZELADOR");

// Whether the session may use the console: the UTILITARIOS right.
bool permitido(const Sessao& s);
// The support login, which alone sees the stores register and the support tools' button.
bool ehLoginSuporte(const Sessao& s);

enum class Resultado {
    Executado,  // the statement ran and its audit row is written
    Recusado,   // the user may not use the console: nothing ran
    Falhou,     // the database refused the statement: nothing changed
};

// Runs the text as one statement with its audit row, in one transaction. `erro` receives
// the database's message when it fails.
Resultado executar(const QString& comando, const Sessao& s, QString* erro = nullptr,
                   Database& db = Database::session());

} // namespace ConsoleSuporte
