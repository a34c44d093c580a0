#pragma once
// The time clock (PONTO): punches, the status class of each row, the corrections of the
// time-clock book and the hours of the time-clock report.
//
// A punch is an entry (TIPO 'E') or an exit ('S'). In free mode (PARAMETROS.PONTO_DEFINIDO
// not 'S') each punch is a new row, entries and exits alternating per employee; in scheduled
// mode the main timer creates the day's open slots and a punch fills the employee's oldest
// open one. Punches of one employee are serialised across workstations (a lock row per
// employee), so a double card read or two workstations never take the same slot or both
// write an entry.

#include "PontoDiario.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <optional>

namespace Ponto {

using PontoDiario::ObsFalta;
using PontoDiario::ObsFeriado;

// The settings the time clock reads.
struct Config {
    bool definido = false;   // PONTO_DEFINIDO: scheduled slots
    bool intervalo = false;  // INTERVALO_PONTO: the 2-hour break rule
    bool foto = false;       // FOTO_PONTO: a photo at each punch
    QTime tolPonto;          // TOLERANCIA_PONTO (invalid reads as 00:00:00)
    QTime tolAtraso;         // TOLERANCIA_ATRASO
    // From the session's parameters row.
    static Config ler();
};

// ---- employees

struct Funcionario {
    QString chave;
    QString nome;
    QString foto;     // FUNCIONARIO.FOTO as stored
    QString cartao;   // "0" + the CPF's eleven digits: what the card reader types
};
// Active employees by name (and key, between equal names).
QList<Funcionario> ativos(Database& db = Database::session());
QString codigoCartao(const QString& chave);

// The typed password against the employee's stored hash (the typing upper-cased, as the
// register stores it). An employee without a password matches an empty box only.
bool senhaConfere(const QString& chave, const QString& senha, Database& db = Database::session());

// The code a free punch would probably take (shown only; the row's real key is its own).
int codigoPrevisto(Database& db = Database::session());
// The employee's oldest open slot, or 0.
int vagaAberta(const QString& chave, Database& db = Database::session());

// The picture files of punches and employees: a stored path is opened only by its file name
// inside the program folder's img/pnt (punches) or img/func (employees); anything else, or
// a missing file, gives the placeholder img/nofoto.jpg.
QString fotoPonto(const QString& pastaPrograma, const QString& armazenada);
QString fotoFuncionario(const QString& pastaPrograma, const QString& armazenada);

// ---- the punch

struct Pedido {
    QString funcionario;   // key
    QString nome;
    QDate data;            // as typed (or today)
    QTime hora;
    QString obs;
    QString usuario;
    QString pastaPrograma;
    QString fotoJpeg;      // a captured JPEG to keep as img/pnt/<key>.jpg (empty: none)
};

struct Registro {
    bool semVaga = false;  // scheduled mode, no open slot: nothing written
    int id = 0;            // the row's key
    QString tipo;          // "Entrada" or "Saída"
    QDate data;            // what was recorded
    QTime hora;
    QString foto;          // FOTO as stored (empty without photo)
};

// The punch, with its FOTO and its audit row in one transaction; the photo file is moved
// into img/pnt after the commit. Throws SqlError.
Registro registrar(const Pedido& p, const Config& c, Database& db = Database::session());

// The break rule: an entry less than two hours after the employee's last punch is
// recorded at that punch plus two hours (date and time, so past midnight it is the next
// day). Gives the moment to record.
QDateTime aplicarIntervalo(const QString& funcionario, const QDateTime& momento, Database& db = Database::session());

// ---- status classes

// 'O' ok, 'E' overtime, 'A' late or early leave, 'F' absence, 'J' excused, ' ' none (an
// open slot, or a row that fits no class: an entry later than TOLERANCIA_PONTO but not later
// than TOLERANCIA_ATRASO). A free punch is classed against 00:00:00: entries 'A', exits 'E'.
struct Linha {
    int id = 0;
    QString funcionario;
    QString tipo;          // 'E' / 'S'
    QDate dataDefinida;
    QTime horaDefinida;
    QDate data;            // invalid: open slot
    QTime hora;
    QString obs;
    QString marcacaoAuto;
    QString abonado;
};
QChar classificar(const Linha& l, const Config& c);
// An entry punched later than TOLERANCIA_PONTO but not later than TOLERANCIA_ATRASO: no
// class, and the hours report counts it from its scheduled time.
bool atrasoTolerado(const Linha& l, const Config& c);

// ---- corrections of the book (each one transaction with its audit row; false when the
// row is no longer as the book showed it and nothing was written)

// A punched row becomes an open slot again.
bool limpar(int id, Database& db = Database::session());
// The row is excused with the justification.
bool abonar(int id, const QString& justificativa, const QString& usuario, Database& db = Database::session());
// Every punched row of the employee scheduled in the period is excused, whatever its class,
// and the period's open slots are closed as excused absences (at their scheduled time), so
// that neither the next punch nor the daily closing takes them; the row `id` names the audit
// row. Returns how many rows changed.
int abonarPeriodo(int id, const QString& funcionario, const QDate& de, const QDate& ate, const QString& justificativa,
                  const QString& usuario, Database& db = Database::session());
// An open slot becomes an absence at its scheduled time.
bool registrarFalta(int id, const QString& usuario, Database& db = Database::session());
// The date becomes a holiday: its recorded absences become excused "FERIADO" rows and the
// date is kept in FERIADO, so the daily closing closes its slots still open the same way.
int registrarFeriado(const QDate& dia, const QString& usuario, Database& db = Database::session());

// ---- the book's list

struct Filtro {
    QString funcionario;   // employee mode when not empty
    QDate dia;             // date mode: punched or scheduled on that day
};
ListQuery lista(const Filtro& f);

// ---- the report

QString SecsToHMS(qint64 secs);
QString diaDaSemana(const QDate& d);

struct Turno {
    QString texto = QStringLiteral("-----");
    qint64 segundos = 0;
};
struct Dia {
    QDate data;
    Turno turnos[3];
    qint64 total = 0;
    qint64 carga = 0;
    QString saldo;         // "+ hh:mm:ss" / "- hh:mm:ss"
};
struct RelatorioFuncionario {
    QString chave;
    QString nome;
    QList<Dia> dias;
    qint64 aTrabalhar = 0;
    qint64 trabalhadas = 0;
    qint64 atrasos = 0;
    qint64 extras = 0;
    QString saldo() const;
};
// The employee's punched rows of the period, a line per day. `completo` counts every row at
// its scheduled time as "MARCAÇÃO OK" (free punches keep their own time).
RelatorioFuncionario relatorio(const QString& funcionario, const QDate& de, const QDate& ate, bool completo,
                               const Config& c, Database& db = Database::session());
// The report of every active employee, in the order of ativos(), read in one statement: each
// one as relatorio() gives it (an employee without rows in the period with no day).
QList<RelatorioFuncionario> relatorios(const QDate& de, const QDate& ate, bool completo, const Config& c,
                                       Database& db = Database::session());
QString saldo(qint64 aTrabalhar, qint64 trabalhadas);

} // namespace Ponto
