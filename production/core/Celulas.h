#pragma once
// Production cells ("Célula"): numbered teams of employees (CELULA, one row per cell and
// member). A cell exists while it has a row: a new or emptied cell holds the placeholder
// member '000.000.000-00', taken out when the first real member joins and put back when the
// last one leaves.
//
// Every write runs in one transaction; errors throw SqlError.

#include "Sql.h"

#include <QList>
#include <QString>

namespace Celulas {

// The member that stands in an empty cell.
QString placeholder();

// The cells that exist, ascending.
QList<int> lista(Database& db = Database::session());

// A new cell, numbered one above the highest (1 on a new database), with the placeholder.
// When another workstation takes the same number first, the next one is taken.
int criar(Database& db = Database::session());

// Deletes every row of the cell; its orders and points stay.
void excluir(int celula, Database& db = Database::session());

// Puts an employee into the cell (the placeholder goes), in one transaction. False, with
// nothing written, when the employee is already in a cell (another workstation was first).
bool incluirMembro(int celula, const QString& idFuncionario, Database& db = Database::session());
// Takes a member out; the placeholder comes back when no listed member is left.
void retirarMembro(int celula, const QString& idFuncionario, Database& db = Database::session());

// The cell's members by name (the placeholder and employees in the recycle bin left out).
// Columns: ID_FUNCIONARIO, NOME.
Sql membros(int celula, Database& db = Database::session());
// Employees in no cell, one row per employee by name: not dismissed, not in the recycle
// bin, not the system's default employee. Columns: ID_FUNCIONARIO, NOME.
Sql semCelula(Database& db = Database::session());

} // namespace Celulas
