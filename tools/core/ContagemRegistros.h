#pragma once
// How many rows the main tables hold, for the "Total de Registros" screen. Every row is
// counted, deleted ones included (the recycle bin and the flag columns only mark them).

#include <QList>
#include <QString>

namespace ContagemRegistros {

struct Tabela {
    QString titulo;   // the screen's caption ("Usuários:")
    QString tabela;   // the table counted
};

// The fifteen tables, in the order the screen shows them.
const QList<Tabela>& tabelas();

// The rows of one table of that list. A name not in the list is refused
// (std::invalid_argument); a database error throws SqlError.
qint64 contar(const QString& tabela);

struct Contagem {
    Tabela tabela;
    qint64 total = 0;
};

// Every table of the list, in its order: one statement per table, nothing cached.
QList<Contagem> contarTodas();

} // namespace ContagemRegistros
