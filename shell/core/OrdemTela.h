#pragma once
// Per-user sort order of list screens (one USUARIO.ORD_* column per screen), and the
// multi-term filter "sofá / cama" that becomes bound search conditions (PesquisaTexto.h).

#include "PesquisaTexto.h"
#include "Sql.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

// The USUARIO columns that hold a saved sort order. Only these names reach SQL.
const QStringList& colunasOrdem();

// The saved index for the current user (an empty column, or no such user, reads as 0).
// Throws SqlError for a column that isn't one of colunasOrdem().
int OrdenarTela(const QString& tela, const QString& login, Database& db = Database::session());
void SalvarOrdemTela(const QString& tela, const QString& login, int indice, Database& db = Database::session());

// Each '/'-separated term, trimmed, becomes a contemTexto() search of `campo` (anywhere,
// whatever the case, wildcards taken literally), the terms joined with OR.
// Empty terms (a text ending in '/') add nothing; a text with no term gives an empty condition.
// `campo` must be a column name chosen by the program; `prefixo` names the placeholders.
CondicaoSql FormataConsultaMutipla(const QString& texto, const QString& campo,
                                   const QString& prefixo = QStringLiteral("F"));
