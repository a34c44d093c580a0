#pragma once
// The daily time-clock slots of installations that schedule the time clock
// (PARAMETROS.PONTO_DEFINIDO 'S'). The main window's one-second timer runs verificar() at
// the first tick of a day and while no slot of today exists:
//
//  - every open slot (no DATA) of an earlier day is closed at its scheduled date and time:
//    on a date registered in FERIADO as excused ("FERIADO"), otherwise as an unexcused
//    absence ("MARCAÇÃO NÃO EFETUADA - (FALTA)");
//  - unless PONTO already has a row scheduled for today, each employee who punches the
//    clock (SOLICITA_PONTO 'S', not dismissed; on Saturdays only with SOLICITA_PONTO_SAB
//    'S', on Sundays only with SOLICITA_PONTO_DOM 'S') gets an entry and an exit slot for
//    each of the three shifts whose entry and exit are not both 00:00:00.
//
// It all runs in one transaction. Several workstations run it against the same database:
// before creating, it writes the PARAMETROS row (changing nothing), so that a second
// workstation whose check began before the first one committed meets an update conflict and
// gives up (finding today's slots at its next try) instead of creating them twice.

#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace PontoDiario {

inline const QString ObsFalta = QStringLiteral("MARCAÇÃO NÃO EFETUADA - (FALTA)");
inline const QString ObsFeriado = QStringLiteral("FERIADO");

// One slot of a day: its scheduled time and kind ('E' entry, 'S' exit).
struct Vaga {
    QTime hora;
    QString tipo;
    bool operator==(const Vaga&) const = default;
};

// The schedule of one employee as FUNCIONARIO holds it (a shift time left empty counts as
// 00:00:00).
struct Escala {
    QTime turnos[3][2];   // [shift][0 entry, 1 exit]
    bool sabado = false;  // SOLICITA_PONTO_SAB
    bool domingo = false; // SOLICITA_PONTO_DOM
};

// The slots the employee gets on that day, in the order they are written: per worked shift
// its entry then its exit. None on a Saturday or Sunday the employee doesn't punch.
QList<Vaga> vagasDoDia(const Escala& escala, const QDate& dia);

struct Resultado {
    int fechadas = 0;         // open slots of earlier days closed as absences
    int criadas = 0;          // slots created for today
    bool existemHoje = false; // after the check, PONTO has rows scheduled for today
    bool outraEstacao = false; // another workstation was doing the same: nothing done, try again
};

// The check described above, for the day `hoje`, closing slots in the name of `usuario`.
// Running it again the same day creates nothing more. Throws SqlError (nothing written).
Resultado verificar(const QDate& hoje, const QString& usuario, Database& db = Database::session());

// Whether PONTO has any row scheduled for that day. Throws SqlError.
bool existemVagas(const QDate& dia, Database& db = Database::session());

} // namespace PontoDiario
