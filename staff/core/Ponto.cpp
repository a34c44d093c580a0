/*
 * Records employees' time-clock punches as PONTO rows, corrects them and builds the hours report
 * from them. In the free mode a punch inserts a new row whose kind alternates with the employee's
 * previous row; in the scheduled mode it fills the employee's first open slot (a row with no
 * DATA). Every correction runs through correcao, which pairs the write with its audit row in one
 * retried transaction. classificar gives each punched row a class letter, and Montagem uses that
 * letter to count the row, pair it into shifts and total each day against the weekday, Saturday or
 * Sunday workload. Times pass through hora, which drops milliseconds and turns an invalid time
 * into 00:00:00; a scheduled time of 00:00:00 marks a free punch.
 */
#include "Ponto.h"

#include "Clock.h"
#include "Concurrency.h"
#include "FotosCliente.h"
#include "Funcionarios.h"
#include "SafeFile.h"
#include "Sessao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Ponto {

namespace {

// 00:00:00 is both the fallback for an unreadable time and the scheduled time written on every
// free punch.
const QTime meiaNoite(0, 0, 0);

// Keeps whole seconds only, so that two times compare equal no matter what milliseconds were
// stored; an invalid or NULL time becomes midnight.
QTime hora(const QTime& t)
{
    return t.isValid() ? QTime(t.hour(), t.minute(), t.second()) : meiaNoite;
}

// Seconds since midnight, 0..86399; an invalid time counts as 0.
qint64 segundos(const QTime& t)
{
    return meiaNoite.secsTo(hora(t));
}

// Hours, minutes and seconds as hh:mm:ss, the hours with at least two digits.
QString hhmmss(qint64 h, int m, int s)
{
    // Only the hours are padded; m and s must be 0..59 so that each has two digits. Example: (5,
    // 7, 9) gives "05:07:09" and (123, 0, 0) gives "123:00:00".
    QString out = h < 10 ? QStringLiteral("0") + QString::number(h) : QString::number(h);
    const QChar t[6] = {u':', QChar(u'0' + m / 10), QChar(u'0' + m % 10), u':', QChar(u'0' + s / 10), QChar(u'0' + s % 10)};
    out.append(t, 6);
    return out;
}

QString hms(const QTime& t)
{
    const QTime h = hora(t);
    return hhmmss(h.hour(), h.minute(), h.second());
}

// A row of the report's statement, read by position: ID_PONTO, ID_FUNCIONARIO, TIPO,
// DATA_DEFINIDA, HORA_DEFINIDA, DATA, HORA, OBS, MARCACAO_AUTO, ABONADO.
Linha lerLinha(const Sql& q)
{
    Linha l;
    l.id = q.integer(0);
    l.funcionario = q.text(1);
    l.tipo = q.text(2);
    l.dataDefinida = q.date(3);
    l.horaDefinida = hora(q.time(4));
    l.data = q.date(5);
    l.hora = hora(q.time(6));
    l.obs = q.text(7);
    l.marcacaoAuto = q.text(8);
    l.abonado = q.text(9);
    return l;
}

// A free-clock punch: entered by hand with no scheduled time. Such rows are never counted from a
// scheduled time and add nothing to extras or lateness.
bool livre(const Linha& l)
{
    return l.marcacaoAuto == QLatin1String("N") && l.horaDefinida == meiaNoite;
}

// Resolves a stored photo name inside the given subfolder, falling back to the no-photo image.
QString fotoEm(const QString& pastaPrograma, const QString& subpasta, const QString& armazenada)
{
    const FotosCliente fotos(pastaPrograma, subpasta);
    QString nome = armazenada.trimmed();
    // Only the last path component is kept, whether the stored value uses '/' or '\\' separators.
    nome = nome.mid(qMax(nome.lastIndexOf(u'/'), nome.lastIndexOf(u'\\')) + 1);
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        return fotos.semFoto();
    // An empty result from caminhoSeguro also gives the no-photo image.
    const QString seguro = fotos.caminhoSeguro(QDir(fotos.pastaCli()).filePath(nome));
    return seguro.isEmpty() ? fotos.semFoto() : seguro;
}

// One correction: the write, its audit row, one transaction, tried again when another
// workstation's change stood in the way.
template <class Op>
auto correcao(Database& db, Op&& op)
{
    // The whole attempt, transaction included, runs again on a conflict, so op must do nothing
    // outside the database that could not be repeated.
    return retryOnConflict(QStringLiteral("A marcação não foi alterada"), [&] {
        Transaction tx(db);
        auto r = op();
        tx.commit();
        return r;
    }, db);
}

} // namespace

Config Config::ler()
{
    const Parametros& p = tParametros();
    Config c;
    c.definido = p.flag(QStringLiteral("PONTO_DEFINIDO"));
    c.intervalo = p.flag(QStringLiteral("INTERVALO_PONTO"));
    c.foto = p.flag(QStringLiteral("FOTO_PONTO"));
    // An unset tolerance becomes 00:00:00, that is, zero seconds of tolerance.
    c.tolPonto = hora(p.time(QStringLiteral("TOLERANCIA_PONTO")));
    c.tolAtraso = hora(p.time(QStringLiteral("TOLERANCIA_ATRASO")));
    return c;
}

// ---- employees

QString codigoCartao(const QString& chave)
{
    // The card code is a leading "0" followed by what Funcionarios::digitos returns for the key.
    return QStringLiteral("0") + Funcionarios::digitos(chave);
}

QList<Funcionario> ativos(Database& db)
{
    // Ordering by key after the name keeps the order fixed when two employees share a name.
    Sql q(QStringLiteral("SELECT ID_FUNCIONARIO, NOME, FOTO FROM FUNCIONARIO WHERE DEMITIDO = 'N' ORDER BY NOME, ID_FUNCIONARIO"),
          db);
    q.exec();
    QList<Funcionario> l;
    while (q.next()) {
        Funcionario f;
        f.chave = q.text(0);
        f.nome = q.text(1);
        f.foto = q.text(2);
        f.cartao = codigoCartao(f.chave);
        l << f;
    }
    return l;
}

bool senhaConfere(const QString& chave, const QString& senha, Database& db)
{
    Sql q(QStringLiteral("SELECT SENHA_PONTO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K"), db);
    q.bind(QStringLiteral("K"), chave).exec();
    if (!q.next())
        return false;
    // An employee with no stored punch password matches only an empty typed one; an unknown key
    // never matches.
    if (q.text(0).isEmpty())
        return senha.isEmpty();
    return Funcionarios::senhaConfere(chave, senha, db);
}

int codigoPrevisto(Database& db)
{
    // A step of 0 reads the generator without advancing it, so the code is only a forecast: an
    // insert made elsewhere in between takes it first.
    Sql q(QStringLiteral("SELECT GEN_ID(GEN_ID_PONTO, 0) FROM RDB$DATABASE"), db);
    q.exec();
    return q.next() ? q.integer(0) + 1 : 1;
}

int vagaAberta(const QString& chave, Database& db)
{
    // The employee's first open slot by code, or 0 when he has none.
    Sql q(QStringLiteral("SELECT FIRST 1 ID_PONTO FROM PONTO WHERE ID_FUNCIONARIO = :K AND DATA IS NULL ORDER BY ID_PONTO"), db);
    q.bind(QStringLiteral("K"), chave).exec();
    return q.next() ? q.integer(0) : 0;
}

QString fotoPonto(const QString& pastaPrograma, const QString& armazenada)
{
    return fotoEm(pastaPrograma, QStringLiteral("img/pnt"), armazenada);
}

QString fotoFuncionario(const QString& pastaPrograma, const QString& armazenada)
{
    return fotoEm(pastaPrograma, QStringLiteral("img/func"), armazenada);
}

// ---- the punch

QDateTime aplicarIntervalo(const QString& funcionario, const QDateTime& momento, Database& db)
{
    // The employee's latest hand-made punch of either kind, from yesterday up to the moment given.
    // Rows with a later time on the same day are excluded.
    Sql q(QStringLiteral("SELECT FIRST 1 DATA, HORA FROM PONTO WHERE ID_FUNCIONARIO = :K AND MARCACAO_AUTO = 'N' "
                         "AND DATA IS NOT NULL AND DATA >= :ONTEM "
                         "AND (DATA < :DIA OR (DATA = :DIA AND HORA <= :HORA)) ORDER BY DATA DESC, HORA DESC"),
          db);
    q.bind(QStringLiteral("K"), funcionario)
        .bind(QStringLiteral("ONTEM"), momento.date().addDays(-1))
        .bind(QStringLiteral("DIA"), momento.date())
        .bind(QStringLiteral("HORA"), momento.time())
        .exec();
    if (!q.next())
        return momento;
    const QDateTime ultima(q.date(0), hora(q.time(1)));
    // A punch less than two hours after that one is moved to two hours after it. Example: last
    // punch 12:10, entry at 13:05 gives 3300 s < 7200, so it is recorded at 14:10. Across
    // midnight, 23:30 then 00:40 gives 14:10 − … that is, 4200 s, so it is recorded at 01:30.
    if (ultima.secsTo(momento) < 2 * 3600)
        return ultima.addSecs(2 * 3600);
    return momento;
}

Registro registrar(const Pedido& p, const Config& c, Database& db)
{
    // The photo file is handled only after this retried transaction has committed, so a retried
    // attempt never moves a file twice.
    Registro r = retryOnConflict(QStringLiteral("A marcação não foi registrada"), [&] {
        Registro r;
        Transaction tx(db);
        // One punch of an employee at a time, whichever workstation.
        serializeCheck(QStringLiteral("PONTO.") + Funcionarios::digitos(p.funcionario), db);
        // The punch time keeps whole seconds only.
        QDateTime momento(p.data, hora(p.hora));
        if (!c.definido) {
            // Free mode: the kind alternates with the employee's newest row by code. A last row of
            // "E" makes this an exit; no row, or any other kind, makes it an entry.
            Sql u(QStringLiteral("SELECT FIRST 1 TIPO FROM PONTO WHERE ID_FUNCIONARIO = :K ORDER BY ID_PONTO DESC"), db);
            u.bind(QStringLiteral("K"), p.funcionario).exec();
            const bool saida = u.next() && u.text(0) == QLatin1String("E");
            r.tipo = saida ? QStringLiteral("Saída") : QStringLiteral("Entrada");
            Sql ins(QStringLiteral("INSERT INTO PONTO (ID_FUNCIONARIO, HORA_DEFINIDA, DATA_DEFINIDA, TIPO, DATA, HORA, OBS, "
                                   "USUARIO, MARCACAO_AUTO, ABONADO) VALUES (:K, :HD, :DD, :T, :D, :H, :O, :U, 'N', 'N') "
                                   "RETURNING ID_PONTO"),
                    db);
            // The scheduled time is midnight and the scheduled date is today, which is what livre
            // later recognises.
            ins.bind(QStringLiteral("K"), p.funcionario)
                .bind(QStringLiteral("HD"), meiaNoite)
                .bind(QStringLiteral("DD"), Clock::today())
                .bind(QStringLiteral("T"), QString(saida ? "S" : "E"))
                .bind(QStringLiteral("D"), momento.date())
                .bind(QStringLiteral("H"), momento.time())
                .bind(QStringLiteral("O"), p.obs.left(250))
                .bind(QStringLiteral("U"), p.usuario.left(10))
                .exec();
            // RETURNING yields one row holding the new code.
            ins.next();
            r.id = ins.integer(0);
        } else {
            Sql v(QStringLiteral("SELECT FIRST 1 ID_PONTO, TIPO FROM PONTO WHERE ID_FUNCIONARIO = :K AND DATA IS NULL "
                                 "ORDER BY ID_PONTO"),
                  db);
            v.bind(QStringLiteral("K"), p.funcionario).exec();
            // With no open slot nothing is written; semVaga tells the caller so, and the lock
            // taken above ends with the commit.
            if (!v.next()) {
                r.semVaga = true;
                tx.commit();
                return r;
            }
            r.id = v.integer(0);
            // Any kind other than "S" is handled as an entry, and only entries get the two-hour
            // interval.
            const bool entrada = v.text(1) != QLatin1String("S");
            r.tipo = entrada ? QStringLiteral("Entrada") : QStringLiteral("Saída");
            if (entrada && c.intervalo)
                momento = aplicarIntervalo(p.funcionario, momento, db);
            // The DATA IS NULL guard leaves a slot alone if it was filled after it was read above.
            Sql(QStringLiteral("UPDATE PONTO SET DATA = :D, HORA = :H, OBS = :O, USUARIO = :U, MARCACAO_AUTO = 'N', "
                               "ABONADO = 'N' WHERE ID_PONTO = :ID AND DATA IS NULL"),
                db)
                .bind(QStringLiteral("D"), momento.date())
                .bind(QStringLiteral("H"), momento.time())
                .bind(QStringLiteral("O"), p.obs.left(250))
                .bind(QStringLiteral("U"), p.usuario.left(10))
                .bind(QStringLiteral("ID"), r.id)
                .exec();
        }
        r.data = momento.date();
        r.hora = momento.time();
        if (!p.fotoJpeg.isEmpty()) {
            // The photo is named after the row's code inside img/pnt of the program folder; the
            // column keeps at most 255 characters of the path.
            r.foto = QDir(p.pastaPrograma).filePath(QStringLiteral("img/pnt/") + QString::number(r.id) + QStringLiteral(".jpg"));
            Sql(QStringLiteral("UPDATE PONTO SET FOTO = :F WHERE ID_PONTO = :ID"), db)
                .bind(QStringLiteral("F"), r.foto.left(255))
                .bind(QStringLiteral("ID"), r.id)
                .exec();
        }
        RegistrarLog(QStringLiteral("Registrou Ponto de ") + r.tipo + QStringLiteral(" -> ") + QString::number(r.id)
                         + QStringLiteral(" (") + p.nome + QStringLiteral(")"),
                     db);
        tx.commit();
        return r;
    }, db);
    // The temporary JPEG is moved to its final name. When the replace fails it is copied instead,
    // and the temporary file is deleted only if that copy succeeded.
    if (!r.foto.isEmpty()) {
        QDir().mkpath(QFileInfo(r.foto).absolutePath());
        if (!SafeFile::replace(p.fotoJpeg, r.foto) && QFile::copy(p.fotoJpeg, r.foto))
            QFile::remove(p.fotoJpeg);
    } else if (!p.fotoJpeg.isEmpty()) {
        // Reached when no slot was free: the photo is discarded because no row names it.
        QFile::remove(p.fotoJpeg);
    }
    return r;
}

// ---- status classes

QChar classificar(const Linha& l, const Config& c)
{
    // An open slot (no DATA) has no class, and an excused row is 'J' before anything else is
    // checked.
    if (!l.data.isValid())
        return u' ';
    if (l.abonado == QLatin1String("S"))
        return u'J';
    // A punch made by hand is classed against its scheduled time (00:00:00 for a free punch,
    // so a free entry comes out late and a free exit as overtime). A row that fits no class
    // stays without one: an entry later than the punch tolerance but within the lateness
    // tolerance, or a row closed by the program at another time than its scheduled one.
    const bool aMao = l.marcacaoAuto == QLatin1String("N") && l.hora != meiaNoite;
    // With TOLERANCIA_PONTO 00:05 and TOLERANCIA_ATRASO 00:15, an entry scheduled at 08:00 gives:
    // 08:20 → 1200 > 900 → 'A'; 07:50 → 600 > 300 early → 'E'; 08:03 → 180 ≤ 300 → 'O'; 08:10 →
    // 600 fits neither test → ' '.
    const qint64 atraso = l.horaDefinida.secsTo(l.hora);   // > 0: after the scheduled time
    const qint64 tp = segundos(c.tolPonto);
    const qint64 ta = segundos(c.tolAtraso);
    if (aMao && l.tipo == QLatin1String("E")) {
        if (atraso > ta)
            return u'A';
        if (-atraso > tp)
            return u'E';
        return atraso <= tp ? u'O' : u' ';
    }
    // For an exit, any time before the scheduled one is 'A'. For an exit scheduled at 17:00, 17:10
    // is 'E' and 17:04 is 'O'.
    if (aMao && l.tipo == QLatin1String("S")) {
        if (atraso < 0)
            return u'A';
        return atraso > tp ? u'E' : u'O';
    }
    // A row filled by the program at exactly its scheduled time, as registrarFalta writes it, is
    // an absence.
    if (l.marcacaoAuto == QLatin1String("S") && l.hora == l.horaDefinida)
        return u'F';
    return u' ';
}

namespace {

// The same, for a row whose class is already known.
bool atrasoToleradoDaClasse(const Linha& l, QChar classe)
{
    // True only for a hand-made entry left classless, which for such a row happens only when it is
    // later than the punch tolerance but within the lateness tolerance.
    return classe == u' ' && l.data.isValid() && l.abonado != QLatin1String("S") && l.tipo == QLatin1String("E")
           && l.marcacaoAuto == QLatin1String("N") && l.hora != meiaNoite;
}

} // namespace

bool atrasoTolerado(const Linha& l, const Config& c)
{
    return atrasoToleradoDaClasse(l, classificar(l, c));
}

// ---- corrections

bool limpar(int id, Database& db)
{
    return correcao(db, [&] {
        // Turns a punched row back into an open slot. The result is false, and no audit row is
        // written, when the row is missing or already open.
        const int n = Sql(QStringLiteral("UPDATE PONTO SET DATA = NULL, HORA = NULL, OBS = NULL, USUARIO = NULL, "
                                         "MARCACAO_AUTO = NULL, ABONADO = NULL WHERE ID_PONTO = :ID AND DATA IS NOT NULL"),
                          db)
                          .bind(QStringLiteral("ID"), id)
                          .exec()
                          .rowsAffected();
        if (n > 0)
            RegistrarLog(QStringLiteral("Limpeza de Marcação - Código ") + QString::number(id), db);
        return n > 0;
    });
}

bool abonar(int id, const QString& justificativa, const QString& usuario, Database& db)
{
    return correcao(db, [&] {
        // Only a punched row can be excused. The justification replaces OBS and is later shown in
        // the report beside the 'J' status.
        const int n = Sql(QStringLiteral("UPDATE PONTO SET OBS = :O, USUARIO = :U, ABONADO = 'S' "
                                         "WHERE ID_PONTO = :ID AND DATA IS NOT NULL"),
                          db)
                          .bind(QStringLiteral("O"), justificativa.left(250))
                          .bind(QStringLiteral("U"), usuario.left(10))
                          .bind(QStringLiteral("ID"), id)
                          .exec()
                          .rowsAffected();
        if (n > 0)
            RegistrarLog(QStringLiteral("Abonou Marcação de Funcionário - Código: ") + QString::number(id), db);
        return n > 0;
    });
}

int abonarPeriodo(int id, const QString& funcionario, const QDate& de, const QDate& ate, const QString& justificativa,
                  const QString& usuario, Database& db)
{
    return correcao(db, [&] {
        // The period runs over the scheduled date, both ends included.
        const QString periodo = QStringLiteral(" WHERE ID_FUNCIONARIO = :K AND DATA_DEFINIDA >= :DE AND DATA_DEFINIDA <= :ATE");
        int n = 0;
        // Punched rows are excused first; then the open slots are filled at their scheduled time
        // as excused program-made rows. In the other order the newly filled slots would match DATA
        // IS NOT NULL and be counted twice.
        for (const QString& texto :
             {QStringLiteral("UPDATE PONTO SET OBS = :O, USUARIO = :U, ABONADO = 'S'") + periodo
                  + QStringLiteral(" AND DATA IS NOT NULL"),
              QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, OBS = :O, USUARIO = :U, "
                             "MARCACAO_AUTO = 'S', ABONADO = 'S'")
                  + periodo + QStringLiteral(" AND DATA IS NULL")})
            n += Sql(texto, db)
                     .bind(QStringLiteral("O"), justificativa.left(250))
                     .bind(QStringLiteral("U"), usuario.left(10))
                     .bind(QStringLiteral("K"), funcionario)
                     .bind(QStringLiteral("DE"), de)
                     .bind(QStringLiteral("ATE"), ate)
                     .exec()
                     .rowsAffected();
        // This audit row is always written and names the code passed in, even when no row changed.
        RegistrarLog(QStringLiteral("Abonou Marcação de Funcionário - Código: ") + QString::number(id), db);
        return n;
    });
}

bool registrarFalta(int id, const QString& usuario, Database& db)
{
    return correcao(db, [&] {
        // Fills an open slot at its scheduled date and time as a program-made, unexcused row,
        // which classificar then reports as 'F'.
        const int n = Sql(QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, OBS = :O, USUARIO = :U, "
                                         "MARCACAO_AUTO = 'S', ABONADO = 'N' WHERE ID_PONTO = :ID AND DATA IS NULL"),
                          db)
                          .bind(QStringLiteral("O"), ObsFalta)
                          .bind(QStringLiteral("U"), usuario.left(10))
                          .bind(QStringLiteral("ID"), id)
                          .exec()
                          .rowsAffected();
        if (n > 0)
            RegistrarLog(QStringLiteral("Registro de Falta - Código ") + QString::number(id), db);
        return n > 0;
    });
}

int registrarFeriado(const QDate& dia, const QString& usuario, Database& db)
{
    return correcao(db, [&] {
        // For every employee, turns that day's program-made absence rows into excused holiday
        // rows. Open slots of the day are left as they are. Returns how many rows changed, and the
        // FERIADO row is inserted in any case.
        const int n = Sql(QStringLiteral("UPDATE PONTO SET DATA = DATA_DEFINIDA, HORA = HORA_DEFINIDA, OBS = :F, USUARIO = :U, "
                                         "MARCACAO_AUTO = 'S', ABONADO = 'S' WHERE DATA_DEFINIDA = :DIA AND OBS = :FALTA "
                                         "AND MARCACAO_AUTO = 'S'"),
                          db)
                          .bind(QStringLiteral("F"), ObsFeriado)
                          .bind(QStringLiteral("U"), usuario.left(10))
                          .bind(QStringLiteral("DIA"), dia)
                          .bind(QStringLiteral("FALTA"), ObsFalta)
                          .exec()
                          .rowsAffected();
        Sql(QStringLiteral("INSERT INTO FERIADO (DATA) VALUES (:DIA)"), db).bind(QStringLiteral("DIA"), dia).exec();
        RegistrarLog(QStringLiteral("Registro de Feriado - Dia ") + dia.toString(QStringLiteral("dd/MM/yyyy")), db);
        return n;
    });
}

// ---- the book's list

ListQuery lista(const Filtro& f)
{
    ListQuery q;
    q.select = QStringLiteral("SELECT P.ID_PONTO, P.ID_FUNCIONARIO, F.NOME, P.DATA_DEFINIDA, P.HORA_DEFINIDA, P.TIPO, "
                              "P.DATA, P.HORA, P.OBS, P.USUARIO, P.ABONADO, P.MARCACAO_AUTO, P.FOTO, P.OK "
                              "FROM PONTO P JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO WHERE ");
    // With an employee chosen, all his rows are listed whatever their date; without one, the day's
    // rows are listed by punched or scheduled date.
    if (!f.funcionario.isEmpty()) {
        q.select += QStringLiteral("P.ID_FUNCIONARIO = :K");
        const QString k = f.funcionario;
        // The binder keeps its own copy of the key, so the query can be run after the filter is
        // gone.
        q.bind = [k](Sql& s) { s.bind(QStringLiteral("K"), k); };
    } else {
        q.select += QStringLiteral("(P.DATA = :DIA OR P.DATA_DEFINIDA = :DIA)");
        const QDate d = f.dia;
        q.bind = [d](Sql& s) { s.bind(QStringLiteral("DIA"), d); };
    }
    q.order = QStringLiteral("F.NOME, P.DATA_DEFINIDA, P.HORA_DEFINIDA, P.DATA, P.HORA, P.ID_PONTO");
    return q;
}

// ---- the report

QString SecsToHMS(qint64 secs)
{
    // A negative count shows as 00:00:00. The hours are not limited to 24: 90061 s gives
    // "25:01:01".
    if (secs < 0)
        secs = 0;
    return hhmmss(secs / 3600, int((secs / 60) % 60), int(secs % 60));
}

QString diaDaSemana(const QDate& d)
{
    static const char* const nomes[] = {"Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                        "Sexta-Feira",   "Sábado",      "Domingo"};
    // QDate::dayOfWeek runs from 1 for Monday to 7 for Sunday, hence the − 1; an invalid date
    // gives an empty name.
    return d.isValid() ? QString::fromUtf8(nomes[d.dayOfWeek() - 1]) : QString();
}

QString saldo(qint64 aTrabalhar, qint64 trabalhadas)
{
    // The sign comes first, then the absolute difference. Example: 28800 s to work and 27000
    // worked gives "- 00:30:00".
    return trabalhadas >= aTrabalhar ? QStringLiteral("+ ") + SecsToHMS(trabalhadas - aTrabalhar)
                                     : QStringLiteral("- ") + SecsToHMS(aTrabalhar - trabalhadas);
}

QString RelatorioFuncionario::saldo() const
{
    return Ponto::saldo(aTrabalhar, trabalhadas);
}

namespace {

QString textoStatus(QChar k)
{
    // The blank class and any unknown letter give an empty status.
    switch (k.unicode()) {
    case 'O': return QStringLiteral("MARCAÇÃO OK");
    case 'E': return QStringLiteral("HORA EXTRA");
    case 'A': return QStringLiteral("ATRASO OU SAÍDA ANT.");
    case 'F': return QStringLiteral("FALTA");
    case 'J': return QStringLiteral("ABONADO");
    default: return {};
    }
}

struct Batida {
    QString texto;
    qint64 conta = 0;   // the time that counts, in seconds of the day
    bool falta = false;
};

struct Par {
    std::optional<Batida> entrada, saida;
};

// Builds an employee's report from his rows, given in the order of the day and the row's key.
class Montagem {
public:
    // Holds references to the report and the config, so both must outlive it. Rows must arrive
    // grouped by DATA, since each change of date closes the day before it.
    Montagem(RelatorioFuncionario& r, bool completo, const Config& c) : r(r), completo(completo), c(c) {}

    // The workload of a weekday, a Saturday and a Sunday.
    void cargas(const QTime& dia, const QTime& sabado, const QTime& domingo)
    {
        carga[0] = hora(dia);
        carga[1] = hora(sabado);
        carga[2] = hora(domingo);
    }

    void linha(const Linha& l)
    {
        // Days are grouped by the punched date, not the scheduled one.
        if (l.data != atual) {
            fecharDia();
            atual = l.data;
        }
        const QChar k = classificar(l, c);
        const bool eLivre = livre(l);
        // Extras and lateness add the full distance from the scheduled time. Example: an exit
        // scheduled at 17:00 and punched at 17:40 adds 2400 s to extras.
        const qint64 dif = qAbs(l.horaDefinida.secsTo(l.hora));
        if (!eLivre && k == u'E')
            r.extras += dif;
        else if (!eLivre && k == u'A')
            r.atrasos += dif;

        Batida b;
        b.falta = k == u'F';
        // An entry late within the lateness tolerance is forgiven: it counts from its
        // scheduled time, as an entry on time does.
        const bool pelaDefinida = !eLivre
                                  && (k == u'O' || k == u'J' || k == u'F' || atrasoToleradoDaClasse(l, k)
                                      || (completo && (k == u'A' || k == u'E')));
        // In the full report, late and extra rows also count from their scheduled time, so each
        // day shows the time as scheduled.
        b.conta = segundos(pelaDefinida ? l.horaDefinida : l.hora);
        const bool entrada = l.tipo != QLatin1String("S");
        // "hh:mm:ss (ENTRADA - status)", an excused row's reason after its status.
        b.texto = hms(completo && !eLivre ? l.horaDefinida : l.hora);
        b.texto.reserve(48 + (completo ? 0 : l.obs.size()));
        b.texto += entrada ? QStringLiteral(" (ENTRADA - ") : QStringLiteral(" (SAÍDA - ");
        b.texto += textoStatus(completo ? u'O' : k);
        if (!completo && k == u'J') {
            b.texto += u'(';
            b.texto += l.obs;
            b.texto += u')';
        }
        b.texto += u')';

        // A day's rows make its shifts two at a time, in the order they were written: the
        // first of a pair is the shift's entry and the second its exit, whatever kind each
        // row is (after a missed punch the free clock writes a day's kinds the other way
        // round, and the day still counts from arrival to departure).
        if (!pares.isEmpty() && !pares.last().saida)
            pares.last().saida = b;
        else
            pares.append(Par{b, std::nullopt});
    }

    // After the last row.
    void fechar() { fecharDia(); }

private:
    void fecharDia()
    {
        // Nothing to close before the first row, or for an employee with no rows.
        if (!atual.isValid())
            return;
        Dia d;
        d.data = atual;
        const int semana = atual.dayOfWeek();
        // A workload that was never set (no employee row) counts as 0 s.
        d.carga = segundos(carga[semana == Qt::Saturday ? 1 : semana == Qt::Sunday ? 2 : 0]);
        // Only a day's first three pairs become shifts; later rows appear neither in the texts nor
        // in the totals.
        for (int i = 0; i < pares.size() && i < 3; ++i) {
            const Par& p = pares[i];
            Turno& t = d.turnos[i];
            t.texto.clear();
            if (p.entrada)
                t.texto += p.entrada->texto + QStringLiteral(" / ");
            if (p.saida)
                t.texto += p.saida->texto;
            // A shift counts only when both sides are present and, outside the full report,
            // neither side is an absence. An exit before its entry counts 0. Example: 08:00–12:00
            // and 13:00–17:30 give 14400 + 16200 = 30600 s; against an 8-hour load that is "+
            // 00:30:00".
            if (p.entrada && p.saida && (completo || (!p.entrada->falta && !p.saida->falta)))
                t.segundos = qMax<qint64>(0, p.saida->conta - p.entrada->conta);
            d.total += t.segundos;
        }
        d.saldo = saldo(d.carga, d.total);
        r.aTrabalhar += d.carga;
        r.trabalhadas += d.total;
        r.dias << d;
        pares.clear();
    }

    RelatorioFuncionario& r;
    const bool completo;
    const Config& c;
    QTime carga[3];   // weekday, Saturday, Sunday
    QList<Par> pares;
    QDate atual;
};

// The report's columns of PONTO P, in the order lerLinha reads them.
const QString ColunasRelatorio = QStringLiteral(
    "P.ID_PONTO, P.ID_FUNCIONARIO, P.TIPO, P.DATA_DEFINIDA, P.HORA_DEFINIDA, P.DATA, P.HORA, P.OBS, P.MARCACAO_AUTO, "
    "P.ABONADO");

} // namespace

RelatorioFuncionario relatorio(const QString& funcionario, const QDate& de, const QDate& ate, bool completo,
                               const Config& c, Database& db)
{
    RelatorioFuncionario r;
    r.chave = funcionario;
    Montagem m(r, completo, c);
    {
        Sql f(QStringLiteral("SELECT NOME, CARGA_HORARIA_DIA, CARGA_HORARIA_SAB, CARGA_HORARIA_DOM FROM FUNCIONARIO "
                             "WHERE ID_FUNCIONARIO = :K"),
              db);
        f.bind(QStringLiteral("K"), funcionario).exec();
        // For an unknown key the name stays empty and every workload stays 0.
        if (f.next()) {
            r.nome = f.text(0);
            m.cargas(f.time(1), f.time(2), f.time(3));
        }
    }
    // Only punched rows inside the period are read, because an open slot has no DATA. They come in
    // date then code order, as Montagem needs.
    Sql q(QStringLiteral("SELECT ") + ColunasRelatorio
              + QStringLiteral(" FROM PONTO P WHERE P.ID_FUNCIONARIO = :K AND P.DATA >= :DE AND P.DATA <= :ATE "
                               "ORDER BY P.DATA, P.ID_PONTO"),
          db);
    q.bind(QStringLiteral("K"), funcionario).bind(QStringLiteral("DE"), de).bind(QStringLiteral("ATE"), ate);
    q.forEach([&](const Sql& l) { m.linha(lerLinha(l)); });
    m.fechar();
    return r;
}

QList<RelatorioFuncionario> relatorios(const QDate& de, const QDate& ate, bool completo, const Config& c, Database& db)
{
    // Each active employee with his rows of the period, or alone (a row of empty punch
    // columns) when he has none, in one reading: by name as the employee box, then by day
    // and key as one employee's report.
    Sql q(QStringLiteral("SELECT ") + ColunasRelatorio
              + QStringLiteral(", F.ID_FUNCIONARIO AS CHAVE, F.NOME, F.CARGA_HORARIA_DIA, F.CARGA_HORARIA_SAB, "
                               "F.CARGA_HORARIA_DOM FROM FUNCIONARIO F LEFT JOIN PONTO P ON P.ID_FUNCIONARIO = F.ID_FUNCIONARIO "
                               "AND P.DATA >= :DE AND P.DATA <= :ATE WHERE F.DEMITIDO = 'N' "
                               "ORDER BY F.NOME, F.ID_FUNCIONARIO, P.DATA, P.ID_PONTO"),
          db);
    q.bind(QStringLiteral("DE"), de).bind(QStringLiteral("ATE"), ate);
    QList<RelatorioFuncionario> out;
    std::optional<Montagem> m;
    q.forEach([&](const Sql& l) {
        const QString chave = l.text(QStringLiteral("CHAVE"));
        if (out.isEmpty() || out.last().chave != chave) {
            // The previous employee is closed before the append, because an append may relocate
            // the list's items while his Montagem still refers to his report.
            if (m)
                m->fechar();
            out.append(RelatorioFuncionario());
            RelatorioFuncionario& r = out.last();
            r.chave = chave;
            r.nome = l.text(QStringLiteral("NOME"));
            m.emplace(r, completo, c);
            m->cargas(l.time(QStringLiteral("CARGA_HORARIA_DIA")), l.time(QStringLiteral("CARGA_HORARIA_SAB")),
                      l.time(QStringLiteral("CARGA_HORARIA_DOM")));
        }
        // A NULL ID_PONTO is the LEFT JOIN's filler row for an employee with no punch in the
        // period: he gets a report with no days.
        if (!l.isNull(0))
            m->linha(lerLinha(l));
    });
    if (m)
        m->fechar();
    return out;
}

} // namespace Ponto
