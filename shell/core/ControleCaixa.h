#pragma once
// Cash in and out of the open register, and the fiscal printer's return codes.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>

// During a call: whether the balance covers the withdrawal. The result of the last call is
// the session's CaixaSucesso (Sessao::atual().CaixaSucesso).
struct EstadoCaixa {
    bool SaldoCaixa = false;
};
EstadoCaixa& estadoCaixa();

enum class ResultadoCaixa {
    Sucesso,
    SaldoInsuficiente,
    SemCaixaAberto,
    MaisDeUmCaixaAberto,
    ValorInvalido,
};

// Tipo '+' puts money in, '-' takes it out; Valor as the user sees it ('1.234,56').
// With MostraSucesso 'S' a success is confirmed to the user. The balance check and the
// change are one conditional statement, so two workstations can never both overdraw.
// Inside the caller's transaction it takes part in it; alone it commits by itself.
ResultadoCaixa ControleCaixa(QChar tipo, const QString& valor, const QString& mostraSucesso,
                             Database& db = Database::session());

// The open register's balances by payment kind: cash (ATUAL) and the card and cheque
// balances (ATUAL_CARTAO for Visa, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE).
enum class SaldoCaixa { Dinheiro, Visa, Master, Hiper, Cheque };

// The one rule of every balance: tipo '+' puts valor into it, '-' takes valor out of it only
// when the balance holds it, so no balance ever goes below zero (the check and the change are
// one statement). Refused with nothing changed: SaldoInsuficiente, SemCaixaAberto,
// MaisDeUmCaixaAberto. Shows nothing (avisarResultadoCaixa tells why). Inside the caller's
// transaction it takes part in it; alone it commits by itself.
ResultadoCaixa moverSaldoCaixa(SaldoCaixa saldo, QChar tipo, const Money& valor, Database& db = Database::session());

// Takes the open register's row for the caller's transaction (a write that changes nothing).
// An operation that moves the register calls it first thing: every other movement then waits
// for it instead of refusing it at its end, which at a busy desk, with the register moved by
// another workstation every few moments, would happen to nearly every attempt.
void reservarCaixaAberto(Database& db = Database::session());

// The open register's key as an SQL expression, NULL when none (or more than one) is open.
// Every statement that writes a movement of money (a settled receivable line, an addition, a
// withdrawal, a payable paid) puts it in the movement's ID_CAIXA, in the same transaction as
// the balance it moves, so the movement belongs to that register's statement and no other.
const QString& sqlCaixaAberto();

// Whether a movement dated `data`, written into the register idCaixa (0 when it names none),
// belongs to a register before the open one: its own register is another, or, naming none, it
// is of an earlier day. Undoing such a movement leaves it in its register's statement and
// moves the money back with a row of the open register.
bool deCaixaAnterior(const QDate& data, int idCaixa, Database& db = Database::session());

// Tells the user why a movement was not made, in ControleCaixa's words (nothing for Sucesso
// and ValorInvalido). For screens that move the register's other balances themselves: with
// the payment kind `forma` of a card or cheque balance, a short balance is told by
// saldoInsuficiente(forma).
void avisarResultadoCaixa(ResultadoCaixa r, const QString& forma = {});

// The refusal of a movement that would take a balance below zero. Cash (an empty forma or
// "Dinheiro"): "Saldo Insuficiente no CAIXA!". A card or cheque kind: the kind named, and how its
// money comes back into the register so the movement can be made.
QString saldoInsuficiente(const QString& forma = {});

// Shows the message of a fiscal printer return code (nothing for success and unknown codes).
void Analisa_iRetorno(int iRetorno);
