#pragma once
// The alternative sales list (NOVOPEDIDO): read only; nothing in the program writes it.

#include "Sql.h"

#include <QDate>

namespace NovoPedidos {

// Every row by date.
Sql lista(Database& db = Database::session());

enum class Busca { Codigo, DataVenda, Representante };
// The rows of the typed key, of the sale date, or of the salesmen whose name holds the text;
// an empty text gives the whole list.
Sql pesquisar(Busca b, const QString& texto, Database& db = Database::session());

} // namespace NovoPedidos
