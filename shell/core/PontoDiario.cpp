/*
 * Closes the time-clock slots of earlier days and creates today's from each employee's schedule,
 * all in one transaction. vagasDoDia turns one schedule into entry and exit slots; verificar
 * gathers them for every employee who punches the clock and inserts them after locking the
 * parameters row. A conflict with another workstation is reported instead of thrown.
 */
#include "PontoDiario.h"
#include "Anulacoes.h"

namespace PontoDiario {

namespace {

const QTime meiaNoite(0, 0, 0);

// A NULL or unreadable time becomes midnight. A readable one is rebuilt from hour, minute and
// second only, so milliseconds never keep a time from equalling meiaNoite.
QTime horaDaEscala(const Sql& q, const QString& coluna)
{
    const QTime t = q.time(coluna);
    return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : meiaNoite;
}

struct VagaFuncionario {
    QString funcionario;
    Vaga vaga;
};

} // namespace

QList<Vaga> vagasDoDia(const Escala& escala, const QDate& dia)
{
    QList<Vaga> l;
    // dayOfWeek runs from 1 (Monday) to 7 (Sunday), matching Qt::Saturday and Qt::Sunday.
    const int semana = dia.dayOfWeek();
    if ((semana == Qt::Saturday && !escala.sabado) || (semana == Qt::Sunday && !escala.domingo))
        return l;
    for (const auto& turno : escala.turnos) {
        const QTime ent = turno[0].isValid() ? turno[0] : meiaNoite;
        const QTime sai = turno[1].isValid() ? turno[1] : meiaNoite;
        // A shift is skipped only when both ends are midnight. Entry 08:00 with an empty exit
        // still gives two slots: E 08:00 and S 00:00.
        if (ent == meiaNoite && sai == meiaNoite)
            continue;
        l << Vaga{ent, QStringLiteral("E")} << Vaga{sai, QStringLiteral("S")};
    }
    return l;
}

bool existemVagas(const QDate& dia, Database& db)
{
    // FIRST 1 is enough because only the presence of a row matters.
    Sql q(QStringLiteral("SELECT FIRST 1 ID_PONTO FROM PONTO WHERE DATA_DEFINIDA = :DIA"), db);
    q.bind(QStringLiteral("DIA"), dia).exec();
    return !q.isEmpty();
}

Resultado verificar(const QDate& hoje, const QString& usuario, Database& db)
{
    Resultado r;
    try {
        Transaction tx(db);

        // Slots of earlier days that nobody punched: on a registered holiday they are
        // excused as the holiday, otherwise they become absences.
        r.fechadas = Sql(QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, "
                                        "OBS = :OBS, USUARIO = :USUARIO, MARCACAO_AUTO = 'S', ABONADO = 'S' "
                                        "WHERE DATA IS NULL AND DATA_DEFINIDA < :HOJE "
                                        "AND EXISTS (SELECT 1 FROM FERIADO F WHERE F.DATA = PONTO.DATA_DEFINIDA)"),
                         db)
                         .bind(QStringLiteral("OBS"), ObsFeriado)
                         .bind(QStringLiteral("USUARIO"), usuario.left(10))
                         .bind(QStringLiteral("HOJE"), hoje)
                         .exec()
                         .rowsAffected();
        // This runs after the holiday update on purpose: it matches every open past slot that is
        // left, so if the two were swapped, holiday slots would become absences too.
        r.fechadas += Sql(QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, "
                                        "OBS = :OBS, USUARIO = :USUARIO, MARCACAO_AUTO = 'S', ABONADO = 'N' "
                                        "WHERE DATA IS NULL AND DATA_DEFINIDA < :HOJE"),
                         db)
                         .bind(QStringLiteral("OBS"), ObsFalta)
                         .bind(QStringLiteral("USUARIO"), usuario.left(10))
                         .bind(QStringLiteral("HOJE"), hoje)
                         .exec()
                         .rowsAffected();

        // Today's slots already exist, so only the closures are committed; criadas stays 0.
        if (existemVagas(hoje, db)) {
            r.existemHoje = true;
            tx.commit();
            return r;
        }

        // Only employees who punch, are not dismissed and are not in the recycle bin. Ordering by
        // name, then key, fixes the order of insertion.
        Sql f(QStringLiteral("SELECT ID_FUNCIONARIO, TURNO_1_ENT, TURNO_1_SAI, TURNO_2_ENT, TURNO_2_SAI, "
                             "TURNO_3_ENT, TURNO_3_SAI, SOLICITA_PONTO_SAB, SOLICITA_PONTO_DOM "
                             "FROM FUNCIONARIO "
                             "WHERE SOLICITA_PONTO = 'S' AND COALESCE(DEMITIDO, 'N') = 'N' "
                             "AND ") + Anulacoes::naoAnulado("FUNCIONARIO.ID_FUNCIONARIO") + QStringLiteral(" "
                             "ORDER BY NOME, ID_FUNCIONARIO"),
              db);
        f.exec();
        QList<VagaFuncionario> vagas;
        while (f.next()) {
            Escala e;
            static const char* const colunas[3][2] = {{"TURNO_1_ENT", "TURNO_1_SAI"},
                                                      {"TURNO_2_ENT", "TURNO_2_SAI"},
                                                      {"TURNO_3_ENT", "TURNO_3_SAI"}};
            for (int t = 0; t < 3; ++t)
                for (int k = 0; k < 2; ++k)
                    e.turnos[t][k] = horaDaEscala(f, QString::fromLatin1(colunas[t][k]));
            e.sabado = f.text(QStringLiteral("SOLICITA_PONTO_SAB")) == QLatin1String("S");
            e.domingo = f.text(QStringLiteral("SOLICITA_PONTO_DOM")) == QLatin1String("S");
            const QString id = f.text(QStringLiteral("ID_FUNCIONARIO"));
            for (const Vaga& v : vagasDoDia(e, hoje))
                vagas.append({id, v});
        }

        // With no slot to create, nothing is locked and existemHoje stays false, so the timer
        // tries again.
        if (!vagas.isEmpty()) {
            // One workstation at a time creates the day's slots: writing the settings row (a
            // write that changes nothing) makes a second workstation whose check began before
            // this one commits meet an update conflict, instead of writing the slots again.
            Sql(QStringLiteral("UPDATE PARAMETROS SET ID_PARAMETROS = ID_PARAMETROS"), db).exec();
            for (const VagaFuncionario& v : std::as_const(vagas)) {
                Sql(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO) "
                                   "VALUES (:FUNCIONARIO, :HORA, :DIA, :TIPO)"),
                    db)
                    .bind(QStringLiteral("FUNCIONARIO"), v.funcionario)
                    .bind(QStringLiteral("HORA"), v.vaga.hora)
                    .bind(QStringLiteral("DIA"), hoje)
                    .bind(QStringLiteral("TIPO"), v.vaga.tipo)
                    .exec();
            }
            // Counts slots, not employees. Example: two employees with two worked shifts each give
            // 8.
            r.criadas = vagas.size();
            r.existemHoje = true;
        }
        tx.commit();
    } catch (const SqlError& e) {
        // Any other error goes to the caller. A conflict returns a fresh result, so closures
        // counted before it are not reported as done.
        if (!e.isConflict())
            throw;
        return Resultado{0, 0, false, true};
    }
    return r;
}

} // namespace PontoDiario
