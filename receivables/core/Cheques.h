#pragma once
// Cheques (CHEQUE): the ones the business writes to suppliers ('E') and the ones it takes
// from customers ('R'), and the money each step of their life moves in the open register.
// Cash moves through ControleCaixa; the register's cheque balance (ATUAL_CHEQUE) through
// moverSaldoCheque below. Every operation is one transaction: all its rows or none.

#include "ControleCaixa.h"
#include "Money.h"
#include "Sql.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QString>

#include <optional>

namespace Cheques {

// ---- texts every cheque screen shares
inline const QString JaExiste = QStringLiteral("Este Cheque Já Existe!");
inline const QString NumeroInvalido = QStringLiteral("Número do Cheque Inválido!");
inline const QString NaoAvulso = QStringLiteral("Este Cheque Não é Avulso, Verifique em Contas a Pagar ou Receber!");
// A received cheque the cheque list already took out of the cheque balance: what brought it in
// can't give it back again elsewhere.
inline const QString ForaDoCaixa =
    QStringLiteral("Este Cheque já foi Compensado, Repassado, Devolvido ou Excluído: Verifique no Controle de Cheques!");

// Status letters of SITUACAO and their texts: 'V' "A Compensar", 'A' "Atrasado",
// 'O' "Compensado", 'S' "Devolvido", 'D' "Depositado", 'R' "Repassado"; any other letter
// shows an empty text.
QString textoSituacao(QChar situacao);

// The cheque number as typed in its 10-character box: digits only (blanks round it are
// dropped) and within the column's range. nullopt for an empty text, letters or signs.
std::optional<int> numeroCheque(const QString& texto);

struct Cheque {
    QString conta;        // ID_CONTA, as typed (upper case)
    int numero = 0;       // ID_CHEQUE
    QString banco;        // BANCO
    QString contraparte;  // ID_FORNECEDOR_CLIENTE: customer (received) or supplier (emitted); empty: none
    Money valor;          // VALOR
    QDate emissao;        // DATA_EMISSAO
    QDate predatado;      // PREDATADO
    QString historico;    // HISTORICO
    QString titular;      // TITULAR
    QChar tipo = QLatin1Char('R'); // TIPO_CHEQUE: 'E' emitted, 'R' received
};

// Whether a cheque with this account and number is already in CHEQUE (any row, deleted
// ones included: the account and number identify a cheque).
bool existe(const QString& conta, int numero, Database& db = Database::session());

// Inserts the cheque unless one with the same account and number is already there, and
// returns its COD_GERAL_CHEQUE (taken from GEN_COD_GERAL_CHEQUE by the insert itself);
// returns 0, having written nothing, for a duplicate (the screens say JaExiste). The check
// and the insert are serialised: two workstations inserting the same cheque at once never
// both pass. Joins the caller's transaction (whose end releases the serialisation); alone it
// commits by itself and retries when it meets another workstation.
int incluir(const Cheque& c, Database& db = Database::session());

// ---- a cheque as stored, and what may be done with it

struct Registro : Cheque {
    int codigo = 0;          // COD_GERAL_CHEQUE
    QChar situacao;          // SITUACAO
    QDate compensacao;       // DATA_COMPENSACAO
    QDate devolvido;         // DEVOLVIDO
    QString depositado;      // DEPOSITADO
    QString repassado;       // REPASSADO
    bool excluido = false;   // EXCLUIDO 'S'
    QString nomeContraparte; // the customer's (received) or the supplier's (emitted) NOME

    // A received cheque taken for a store-credit instalment is a promise, not money: its value
    // enters the register's cheque balance only when the instalment is settled by it (at the
    // cash desk as a "Cheque" that counts, by its clearing or by its passing on). Until then
    // taking it out (clearing, return, pass-on, deletion) moves no cheque balance and writes no
    // withdrawal.
    bool crediario = false;  // it pays a store-credit instalment
    Money noCaixa;           // what it holds in the register's cheque balance now (0 out of it)
    int parcelaAberta = 0;   // the open store-credit instalment it pays (0: none)

    bool recebido() const { return tipo == u'R'; }
    // Still in hand: a received cheque neither cleared, passed on, returned nor deleted.
    bool emMaos() const;
    // In hand and counted in the register's cheque balance.
    bool noSaldo() const;
};

// The cheque by its key; nullopt when there is none.
std::optional<Registro> ler(int codigo, Database& db = Database::session());
// A received cheque the cheque list already cleared, passed on, returned or deleted: it left
// the cheque balance there (or, a store-credit one, never entered it), so what brought it in
// can't take it out again. nullopt when the cheque is still in hand, is no received cheque, or
// is none.
std::optional<Registro> foraDoSaldo(int codigo, Database& db = Database::session());
// A sale held back by such a cheque: the cheque named, `fim` the sentence that ends it.
QString vendaComChequeFora(const Registro& c, const QString& fim);

// The commands the cheque list offers for a cheque, by its state.
struct Acoes {
    bool compensar = false, devolver = false, depositar = false, repassar = false, excluir = false,
         regularizar = false;
    // F4 also clears a received cheque still in hand (never deposited nor passed on): its value
    // goes from the cheque balance to cash, as when a deposited one clears.
    bool compensarPelaTecla = false;
};
Acoes acoes(const Registro& r);

// ---- operations
// Each one reads the cheque again inside its transaction and refuses (nothing written, the
// user told) when the cheque's state no longer allows it (another workstation's change, a
// shortcut key), or when money must move and no register is open. Each tells the user the
// outcome and returns whether it was done. The screen asks its question first.

// Messages of the refusals these operations share.
inline const QString SituacaoNaoPermite = QStringLiteral("A Situação do Cheque Selecionado Não Permite Esta Operação!");
inline const QString ChequeNaoEncontrado = QStringLiteral("Cheque Não Encontrado!");
// Longest text typed for a deposit or pass-on ("<texto> em dd/mm/yyyy" fills the column; with
// nothing typed, " em dd/mm/yyyy" still keeps the day).
constexpr int TamanhoDestino = 76;

// Clearing a received cheque puts its value in cash, taking out of the cheque balance what it
// holds there; a store-credit cheque whose instalment is still open settles that instalment
// first (its payment written in the customer's history, the statuses recomputed), as a pass-on
// does too; a request for part of that instalment (a remainder, a discount, a penalty) is
// withdrawn first, so the cheque pays it whole, and refused, naming the request, when the
// request's remainder was requested or settled since. Money that entered with no row of its own (a store-credit cheque whose instalment
// was settled otherwise) gets an addition row, so the day's statement stays equal to the
// balances.
bool compensar(int codigo, Database& db = Database::session());
// A return, and a deletion below of one still in hand, of a store-credit cheque that settled
// its instalment leave that instalment owed again: a new store-credit account of the
// customer, due today. The message names the withdrawal only when money left the cheque
// balance.
bool devolver(int codigo, Database& db = Database::session());
bool depositar(int codigo, const QString& onde, Database& db = Database::session());
bool repassar(int codigo, const QString& paraQuem, Database& db = Database::session());
bool regularizar(int codigo, Database& db = Database::session());
// Soft delete (EXCLUIDO 'S'); a cheque still in the cheque balance leaves it. A cheque already
// cleared (F4) only leaves the list: its money stays in cash and what it paid stays paid.
bool excluir(int codigo, Database& db = Database::session());

// The stand-alone cheque of the cheque editor. A received one enters the open register's
// cheque balance with its ADIC_CAIXA row ("Reposição"). Returns the new key; 0 when refused
// (duplicate: JaExiste, no register for a received cheque), the user told.
// nomeCliente is the customer's name as the editor shows it, for the addition's description.
int incluirAvulso(const Cheque& c, const QString& nomeCliente, Database& db = Database::session());

// Alteration from the cheque editor. Refused for a cheque of a payable or receivable
// (NaoAvulso). Changes only that cheque (its key). Money: an uncleared received cheque moves
// the cheque balance by the difference; a cleared one corrects the cash its clearing moved
// (received: + new − old; emitted: + old − new), refused as a whole when the cash does not
// cover it; a passed-on cheque moved no cash and moves none. Tells the user the outcome and
// returns whether it was done. A cheque deleted meanwhile is refused with the shared text of
// the writes by key (RegistroAusente), nothing written.
bool alterar(int codigo, const Cheque& novo, Database& db = Database::session());
// How a cheque is found and deleted, for the shared rule of the writes by key.
const Cadastro& cadastro();

// The stand-alone received cheque an addition row of the register belongs to (its entry, or
// a change of its value): the row's own link or, for a row written before rows named their
// cheque, the one stand-alone received cheque of the number, bank and value its description
// names ("CHEQUE N.º <n> (<bank>) - …"). 0 when the row is no cheque's.
int chequeDaAdicao(int idAdicCaixa, Database& db = Database::session());

// The register's reversal of such a row, joining the caller's transaction: refused (the user
// told, nothing written) unless the cheque is still in hand (not cleared, passed on, returned
// or deleted). The cheque leaves the cheque balance at its value, the row is deleted, a row
// for what the deleted one does not account for (the cheque's value changed since) keeps the
// day's statement equal to the balances, and the cheque is marked deleted, so no later
// clearing counts it again. Audit rows for the addition and the cheque.
bool estornarAdicao(int idAdicCaixa, int codigo, Database& db = Database::session());

// ---- pick lists of the cheque screens

struct Pessoa {
    QString chave;
    QString nome;
};
// Customers (fornecedores false) or suppliers, key and name, ordered by name: every row
// (todos), or only those not recorded in the recycle bin.
QList<Pessoa> contrapartes(bool fornecedores, bool todos, Database& db = Database::session());

// The list's customer filter: the customers not cancelled, as a pick list reads them a page
// at a time (columns ORDEM, the name, and CHAVE, the key).
QString clientesDoFiltro();

// ---- the cheque list

// "Mostrar Apenas" items, in their order.
enum class Mostrar { Todos, Emitidos, Recebidos, ACompensar, Compensados, Depositados, Devolvidos, Repassados,
                     Atrasados, Excluidos };
const QStringList& itensMostrar();
ListQuery lista(Mostrar m);

// The filter panel's options, in the panel's order ("Titular" last: reached only by clicking).
enum class Campo { Valor, Numero, Conta, Banco, DataCompensacao, DataEmissao, Predatado, Cliente, Fornecedor,
                   Titular };
// The cheques not deleted whose column matches: Valor a Money, Numero an int, Conta the
// text (equal), Banco and Titular the text (anywhere), the dates a QDate, Cliente and
// Fornecedor a key. An empty or null value (an empty text box) lists them all. A Valor or
// Numero that is no Money or int (digits beyond any amount or cheque number) and an account
// longer than the column find nothing.
ListQuery pesquisa(Campo c, const QVariant& valor);

// Changes the open register's cheque balance ATUAL_CHEQUE by valor: tipo '+' adds, '-'
// subtracts only what the balance holds (moverSaldoCaixa). Refused (nothing changed) unless
// exactly one register is open (SemCaixaAberto, MaisDeUmCaixaAberto) or when the balance is
// short (SaldoInsuficiente). Shows nothing; the caller's operation tells the user
// (avisarResultadoCaixa). Joins the caller's transaction.
ResultadoCaixa moverSaldoCheque(QChar tipo, const Money& valor, Database& db = Database::session());

// Sucesso when exactly one register is open (the one every movement goes to), else why not.
ResultadoCaixa caixaAberto(Database& db = Database::session());

} // namespace Cheques
