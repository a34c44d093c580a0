#pragma once
// The session: who is logged in and what they may do, and the audit log that every
// action writes through RegistrarLog.

#include "Sql.h"

#include <QString>

struct Sessao {
    int idUsuario = 0;
    QString usuario; // login shown in the status bar and written into every user column

    // Rights of the logged-in user.
    bool INCLUI = false, ALTERA = false, EXCLUI = false, CONSULTA = false, IMPRIME = false,
         UTILITARIOS = false, PARAMETROS = false, MOVIMENTOS = false, USUARIOS = false,
         ACESSO_TOTAL = false, RELATORIOS_PARTIC = false;

    QString auxTipoPC; // line 2 of Param.ini
    QString auxNomePC; // line 3 of Param.ini

    static Sessao& atual();
};

// Writes one audit row: the session's user, the clock's date and time, and the text as
// given (any character, apostrophes included). Runs inside the caller's transaction when
// there is one, so the row stands or falls with the change it describes. Throws SqlError.
void RegistrarLog(const QString& operacao, Database& db = Database::session());
