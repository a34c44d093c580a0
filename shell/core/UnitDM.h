#pragma once
// The data module: the session's database connection, created once per run by start-up.
// Every statement reaches it through Database::session(); DM is here for the screens that
// need the connection itself (its name, whether it is open).

#include "Sql.h"

#include <QString>

struct TDM {
    explicit TDM(const QString& nomeConexao = QStringLiteral("Conexao"))
        : Conexao(nomeConexao)
    {
    }
    Database Conexao;
};

// The run's data module while it lives (set by the program), nullptr otherwise.
extern TDM* DM;
