#pragma once
// Opening a cash register: one CAIXA row per opening (a day or a shift of a day). The open
// register is the row whose DATA_FECHA is NULL, and there is at most one. A new register
// carries the previous register's closing figures over: the card and cheque balances
// unchanged, and as cash the closing balance less those four.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// The five amounts of a register, one per payment kind.
struct ValoresCaixa {
    Money dinheiro; // ATUAL          "Dinheiro"
    Money visa;     // ATUAL_CARTAO   "Cartão de Crédito - Visa"
    Money master;   // ATUAL_MASTER   "Cartão de Crédito - Mastercard"
    Money hiper;    // ATUAL_HIPER    "Cartão de Crédito - Hipercard"
    Money cheque;   // ATUAL_CHEQUE   "Cheque"

    Money total() const { return dinheiro + visa + master + hiper + cheque; }
    bool operator==(const ValoresCaixa&) const = default;
};

// One register as the opening dialog shows it in its alter mode.
struct RegistroCaixa {
    int id = 0;
    QDate dataAbert;
    QTime horaAbert;
    int turno = 0;
    QString usuario;
    Money valorAbert;
    ValoresCaixa atual; // the running balances
    bool aberto = false; // DATA_FECHA is NULL
};

namespace AberturaCaixa {

// What a new register would open with: the closing figures of the most recent register
// (the highest key). No register at all gives five zeros; a NULL column counts as zero.
// Throws SqlError.
ValoresCaixa valoresAnteriores(Database& db = Database::session());

// Whether a register is open (a row without DATA_FECHA). Throws SqlError.
bool haCaixaAberto(Database& db = Database::session());

// The shift number of a register opened on that date: one more than the highest shift of
// the closed registers opened on it (1 for the first). Throws SqlError.
int proximoTurno(const QDate& dataAbertura, Database& db = Database::session());

// One register by its key; nullopt when there is no such row. Throws SqlError.
std::optional<RegistroCaixa> ler(int idCaixa, Database& db = Database::session());

struct Abertura {
    bool aberto = false;   // false: a register was already open, nothing was written
    int idCaixa = 0;       // the new register's key (given by the database)
    int turno = 0;
    ValoresCaixa valores;  // the opening amounts written
};

// Opens a register on that date, now (the clock's time), for the session's user, with the
// amounts carried over from the previous register; writes the audit row "Registrou
// Abertura do Caixa" in the same transaction. Refused (nothing written) while a register
// is open. Two workstations opening at the same moment are serialised: the previous
// register's row (or, for the very first register, the parameters row) is written first
// (a write that changes nothing), so the second one waits for the first, then sees its
// register and is refused.
// Inside the caller's transaction it takes part in it; alone it commits by itself.
// Throws SqlError.
Abertura abrir(const QDate& dataAbertura, Database& db = Database::session());

} // namespace AberturaCaixa
