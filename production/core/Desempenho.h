#pragma once
// Cell performance: the points rows of concluded service orders (PONTOS_CELULA), browsed,
// totalled per cell and month, printed for a period and charted for a year. The browse, the
// month total and the report leave out the points of deleted orders (OS.EXCLUIDO = 'S'); the
// yearly chart counts every points row the cell earned, deleted orders' too.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>

namespace Desempenho {

enum class Ordem { CelulaData, Codigo };
// Columns: ID_PONTOS_CELULA, ID_CELULA, DATA, ID_OS, PONTOS.
ListQuery lista(Ordem ordem = Ordem::CelulaData);
// The cells whose number, as text, contains `texto` ('%' and '_' taken literally).
ListQuery celulaContem(const QString& texto);
ListQuery mes(int mes, int ano);

// Σ points of a cell in a month.
Money totalMes(int celula, int mes, int ano, Database& db = Database::session());

// The report: points rows of the period (both days included), by cell, date and order.
struct LinhaRelatorio {
    int celula = 0;
    QDate data;
    int os = 0;
    Money pontos;
    QString detalhes;   // "(qty) - (Rref description)" of the order's first item
    QString membro;     // the name of one member of the cell
};
QList<LinhaRelatorio> relatorio(const QDate& de, const QDate& ate, Database& db = Database::session());

// A cell's points per month of a year, January first, deleted orders' points included.
std::array<Money, 12> anual(int celula, int ano, Database& db = Database::session());

} // namespace Desempenho
