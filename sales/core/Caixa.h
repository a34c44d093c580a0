#pragma once
// The cash desk's day: the registers (CAIXA rows), the balances of one register, its day
// statement (previous closing balance + the day's entries − the day's exits), closing and
// deleting a register, reversing an entry or removing a withdrawal, the financial
// operations (withdrawals by payment kind, conversions between kinds, the cash addition)
// with their categories (TIPO), and the pick-up of a cash pre-sale at the desk.
//
// Every operation of several writes runs in one transaction: it is all done or nothing is.
// Cash moves only through ControleCaixa; card and cheque balances through the receivables'
// rule (Receber::moverSaldoDaForma). A refusal that the register itself explains
// (ControleCaixa's own message) has already been shown when a function returns.

#include "AberturaCaixa.h"
#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace Caixa {

// ---- the day's movements
struct Movimento {
    QString historico;      // "(V) - (TV12) (C0001-FULANO) -> (Dinheiro)"; its first three characters give the kind
    QString cd;             // "Entrada (+)" or "Saída (-)"
    QDate data;
    Money valor;
    int identificador = 0;  // key of the source row
    QString usuario;
    QString formaPag;
    int idTipo = 0;         // the category of an addition or withdrawal (TIPO); 0 for every other row
    QString tipo() const { return historico.left(3); }
};

// The SQL of the entries and of the exits of a date window (both ends included), columns
// TIPO, CD, DATA_MOV, VALOR, IDENTIFICADOR, USUARIO, FORMA_PAG, ID_TIPO, ordered by date, amount
// and history line. Bind :DATA1 and :DATA2. The period's financial movement reads these.
const QString& sqlEntradas();
const QString& sqlSaidas();
QList<Movimento> entradas(const QDate& de, const QDate& ate, Database& db = Database::session());
QList<Movimento> saidas(const QDate& de, const QDate& ate, Database& db = Database::session());
// The same lists for a register's statement: each movement is read in the register it was
// written into (its ID_CAIXA), whatever its date, so a register kept open past midnight, or
// closed after it, lists its own movements and the next register none of them. Bound by
// vincular() below.
const QString& sqlEntradasDoCaixa();
const QString& sqlSaidasDoCaixa();

// The statement of one register.
struct Extrato {
    int idCaixa = 0;
    bool aberto = false;
    QDate de, ate;              // the window: opening date to closing date (today while open), or to its last
                                // movement's date when later (a register the start-up gate closed)
    int primeiroCaixa = 0;      // the movements of the registers from this key to idCaixa count: those after the
                                // register whose closing is the previous balance (the day's first for a later shift)
    QDate semCaixaAte;          // the movements written with no register open count from `de` to this date
    Money saldoAnterior;
    Money totalEntradas;
    Money totalSaidas;
    QList<Movimento> listaEntradas;
    QList<Movimento> listaSaidas;
    Money saldoAtual() const { return saldoAnterior + totalEntradas - totalSaidas; }
    // "Movimentações do dia 10/03/2026" or "… até o dia 11/03/2026".
    QString titulo() const;
};
// The closing balance of the register before this one's day: for the day's first shift the
// register just before it, for a later shift the register before the day's first one
// (whatever keys were deleted in between); zero when there is none.
Money saldoAnterior(int idCaixa, Database& db = Database::session());
// nullopt when the register doesn't exist. The movements are those of the registers after the
// one whose closing is the previous balance, up to this one.
std::optional<Extrato> extrato(int idCaixa, Database& db = Database::session());
// The statement without its movements (no lists, totals zero): what a screen that reads the
// lists itself (sqlEntradasDoCaixa, sqlSaidasDoCaixa) needs around them.
std::optional<Extrato> cabecalho(int idCaixa, Database& db = Database::session());
// Binds the statement's lists (sqlEntradasDoCaixa, sqlSaidasDoCaixa) to a register's statement.
void vincular(Sql& q, const Extrato& e);

// The balance panel of one register: the running balances while open; for a closed one the
// cash is the closing balance less the card and cheque balances.
struct Saldos {
    ValoresCaixa valores;
    Money total;
};
Saldos saldos(int idCaixa, Database& db = Database::session());

// ---- closing and deleting
struct Fechamento {
    bool feito = false;   // false: no register was open
    int idCaixa = 0;
    Money valorFecha;     // the statement's current balance written as VALOR_FECHA
};
// Closes the open register today, now, with the current balance of its day statement, and
// writes "Registrou Fechamento do Caixa". Serialised against every movement of the register.
Fechamento fechar(Database& db = Database::session());

enum class Exclusao { Feita, NaoEncontrada, CaixaAberto, Pendencias };
// Deletes a closed register (needs the caller to have checked EXCLUI) with an audit row.
// The open register is never deleted; a day with rows in VENDA is refused.
Exclusao excluir(int idCaixa, Database& db = Database::session());
QString mensagem(Exclusao e);

// ---- reversals
enum class Estorno {
    Feito,
    Recusado,      // the register refused the money (the user was told); nothing changed
    NaoEncontrado, // the row is gone (another workstation); nothing changed
    SemCaixaAberto,
};
// Reverses an entry of the open register's day by its kind: "(R)" an addition (its money
// leaves by its kind: cash through ControleCaixa), "(P)" a store-credit instalment settled
// at the desk (reopened; its money leaves; the customer's history gets the reversal), "(V)"
// one payment line of a sale paid at once (its money leaves; its cheque goes; while another
// line of the sale stays paid the line is open again, of its value, owed until it is paid
// another way; when it was the sale's last paid line it is deleted, the sale is annulled, its
// receivable deleted and its items return to stock). Each writes its own audit row. An addition another operation wrote (RET_CAIXA /
// ADIC_CAIXA ORIGEM set: staff or royalty payments, payables, cheques) is refused with a
// message naming where it is undone.
Estorno estornarEntrada(const QString& tipo, int identificador, Database& db = Database::session());
// Removes a withdrawal: its money returns to the balance of its kind; "Excluiu Retirada de Caixa!".
// A withdrawal another operation wrote is refused the same way (Recusado, the user told where).
Estorno removerRetirada(int idRetCaixa, Database& db = Database::session());
// Where a movement another operation wrote is undone (the refusal above), read before the user
// is asked anything: `saida` a withdrawal, otherwise an addition ("(R)" rows). Empty when the
// register undoes it itself (its own rows, a stand-alone cheque's entry) or the row is gone.
QString desfeitaEmOutraTela(bool saida, int identificador, Database& db = Database::session());

// ---- financial operations
enum class Operacao {
    RetirarDinheiro,
    RetirarVisa,
    RetirarMaster,
    RetirarHiper,
    RetirarCheque,
    VisaParaDinheiro,
    MasterParaDinheiro,
    HiperParaDinheiro,
    DinheiroParaVisa,
    DinheiroParaMaster,
    DinheiroParaHiper,
    ChequeParaDinheiro,
    DinheiroParaCheque,
    Adicionar,
};
// The fourteen entries of the operation list, in the order of Operacao.
const QStringList& textosOperacoes();
bool ehRetirada(Operacao op);
bool ehConversao(Operacao op);
// "Deseja Realmente Converter ::: 10,00 ::: de Cartão de Crédito - Visa para Dinheiro?"
QString perguntaConversao(Operacao op, const Money& valor);

struct Resultado {
    bool feita = false;
    QString mensagem;      // what to tell the user (a success or a refusal); empty when already told
    int idMovimento = 0;   // the RET_CAIXA or ADIC_CAIXA row written
};
// Runs one operation in one transaction: the balance checked in the statement that changes
// it, the row (withdrawal or addition) with its category, the audit row. Notes are required
// for withdrawals and the addition (the caller checks the amount and the notes first with
// recusaEntrada).
Resultado executar(Operacao op, const Money& valor, const QString& obs, std::optional<int> idTipo,
                   Database& db = Database::session());
// Why the typed amount or notes can't go ahead (empty when they can).
QString recusaEntrada(Operacao op, const Money& valor, const QString& obs);

// ---- categories
struct Tipo {
    int id = 0;
    QString descricao;
};
QList<Tipo> tipos(Database& db = Database::session());
int novoTipo(const QString& descricao, Database& db = Database::session());

// ---- cash pre-sale pick-up
// The order of a cash pre-sale ('A') by its typed number; nullopt for none (or a store-credit one).
std::optional<int> pedidoDaPreVenda(const QString& numero, Database& db = Database::session());
// The order form moves the pre-sale's items itself (its property auxPedidoPreVenda).

} // namespace Caixa
