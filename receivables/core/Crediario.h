#pragma once
// The store-credit desk's rules: late interest, a customer's instalments and totals, payment
// requests (one instalment, or an amount spread over several) and their withdrawal, the
// settlement of requests at the cash desk, and the roll-up of overdue instalments into the
// customer's debt balance at session start.
//
// An instalment moves open (no DATA_PAG) -> requested at the credit desk (DATA_PAG, FORMA_PAG,
// TALAO) -> settled at the cash desk (DATA_BAIXA, money into the open register). Money is held
// to four decimals and shown with two.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace Crediario {

// ---- late interest

// The monthly rate (percent) divided by 30 per day late, on the value, from the due date
// itself (no grace days): valor x taxa / 100 / 30 x days, rounded once to four decimals with
// ties to the even digit. Zero when hoje is not after the due date.
Money juros(const Money& valor, const Money& taxaMensal, const QDate& vencimento, const QDate& hoje);
// As an instalment shows it: nothing more accrues once a payment request is recorded.
Money jurosParcela(const Money& valor, const Money& taxaMensal, const QDate& vencimento,
                   const QDate& dataPagamento, const QDate& hoje);

// ---- the desk's customer list

enum class Busca { Nome, Codigo };
// Customers not in the recycle bin, by name: with Nome those whose name holds the text
// (every customer when it is empty), with Codigo the one whose code is the text (every
// customer when it is empty; nothing for a text that is no code). Columns: ID_CLIENTE,
// COD_CLIENTE, NOME, CONTATO, FONE_1, ENDERECO, EXCLUIDO, SPC, SITUACAO.
ListQuery clientes(Busca busca, const QString& texto);

// The customer as the desk opens it; valid false when there is none.
struct Cliente {
    bool valido = false;
    QString id, codigo, nome, endereco, excluido, spc, motivoCancelamento;
    Money restante, limite;
    QDate dataSaldo;
};
Cliente lerCliente(const QString& idCliente, Database& db = Database::session());

// ---- the customer's instalments

enum class Filtro { Todos, Pagos, APagar };
// The customer's store-credit instalments that count, of receivables not deleted by their
// flag, by due date: all, settled only, or open only. Columns: ID_RECEBER_DETALHE, ID_RECEBER,
// VALOR, COD_GERAL_CHEQUE, DATA_VENC, DATA_PAG, DATA_BAIXA, USUARIO, FORMA_PAG, CREDIARIO,
// COMPUTAR, TALAO, POSICAO and QUANTAS (its place among its receivable's lines, by key).
Sql parcelas(const QString& idCliente, Filtro filtro, Database& db = Database::session());
// The statements the desk runs on a customer's instalments, each bound by the customer as :C:
// the list under each filter, the totals, the first open due date, the most a request over
// several instalments can take and the instalments it takes. For checking their plans.
QStringList consultasDoCliente();
// "2/10".
QString textoParcela(int posicao, int quantas);

struct Totais {
    Money agendados;        // open instalments' values (requested ones included)
    Money agendadosJuros;   // the same with each one's late interest
    bool semLimite = true;  // LIMITE 0: "Limite Total"
    Money limiteRestante;   // LIMITE - agendados (may be negative)
};
// Over every open instalment of the customer, whatever the list shows.
Totais totais(const QString& idCliente, const Money& limite, const Money& taxaMensal, const QDate& hoje,
              Database& db = Database::session());

// The debt balance with interest up to hoje, counted from `desde`.
Money saldoComJuros(const Money& restante, const Money& taxaMensal, const QDate& desde, const QDate& hoje);
// Due date of the customer's first open instalment (invalid without one).
QDate primeiroVencimentoAberto(const QString& idCliente, Database& db = Database::session());

// ---- payment requests

// The five kinds in the order of the request panel (index 0 "Dinheiro" ... 4 "Cheque").
QString formaDoIndice(int indice);

// A booklet number as typed: digits only (empty is 0). False for anything else.
bool talaoValido(const QString& texto, int* talao = nullptr);

// One instalment: value V (its own), discount D, penalty M, amount paid now P; the remainder
// V - P - D + M becomes a new receivable due on dataResta.
struct PedidoUma {
    int idDetalhe = 0;
    QString idCliente;
    QString talao;          // as typed
    QString forma;          // payment kind text
    Money desconto, multa, parcela;
    QDate dataResta;
    int idReceber = 0;      // the instalment's receivable, as the screen read it (0: not known)
};
Money restante(const Money& valor, const Money& desconto, const Money& multa, const Money& parcela);

// Records the request in one transaction. Returns the message for the user when it is
// refused (empty when done): a booklet that is no number, a negative remainder, an
// instalment already requested or settled, or gone with its sale (VendaJaExcluida).
// Throws SqlError.
QString solicitar(const PedidoUma& p, Database& db = Database::session());

// An amount spread over the customer's open instalments that carry no request, by due date;
// the last one reached may be paid in part, its remainder becoming a new receivable due on
// its own due date.
struct PedidoVarias {
    QString idCliente;
    Money valor;
    QString talao;
    QString forma;
};
// The most the several-instalments mode can take: the customer's open instalments without
// a request.
Money maximoVarias(const QString& idCliente, Database& db = Database::session());
struct ResultadoVarias {
    QString recusa;         // empty when done
    int solicitadas = 0;
    int idRestante = 0;     // the remainder receivable, 0 when none
};
// Refused with nothing written when the open instalments no longer hold the amount (the screen
// read them before another workstation changed them): VendaJaExcluida when an instalment it
// reached went with its sale, otherwise ParcelasMudaram.
ResultadoVarias solicitarVarias(const PedidoVarias& p, Database& db = Database::session());
inline const QString ParcelasMudaram =
    QStringLiteral("As Parcelas em Aberto deste Cliente foram Alteradas em Outra Estação e não Cobrem mais este Valor! "
                   "Nada foi Alterado.");

// Withdraws a request not yet settled: the instalment returns to what it was before it
// (value, booklet, no kind, no request date) and the remainder receivable and the discount
// and penalty history rows the request wrote are removed, the later history balances
// following. The instalment's sale is taken first (travarVendaDaConta): one undone meanwhile
// refuses with VendaJaExcluida. Returns the refusal for the user (empty when done). Throws
// SqlError.
QString corrigirSolicitacao(int idDetalhe, Database& db = Database::session());
// The same withdrawal inside the caller's transaction, for a road that pays the instalment
// whole in place of its request (its cheque clearing or passed on): only when the request
// changed the instalment (paid in part, a discount, a penalty); a request of the whole value is
// left as it is. Returns the refusal (empty when done or nothing to withdraw): the request's
// remainder was itself requested or settled since. Throws SqlError.
QString retirarSolicitacaoParcial(int idDetalhe, Database& db = Database::session());

// Removes a history row and moves the balance of the customer's later rows by its amount,
// so the balances still run one from the other.
void removerHistorico(int idHistorico, Database& db = Database::session());
// A deleted sale leaves the customer's history as if it had never been made: its own rows
// (ID_PEDIDO) and the payment rows its store-credit instalments wrote when settled at the cash
// desk or at the receivable form (ID_PEDIDO 0, found by customer, day, amount and the text they
// were written with) are removed, the later balances following. Joins the caller's
// transaction. Throws SqlError.
void removerHistoricoDaVenda(int idPedido, Database& db = Database::session());

// The sale an instalment of the receivable belongs to, as the desk records it beside the
// instalment: the receivable's sale; for a remainder "Restante de Parcela", the sale of the
// instalment it was left from; 0 for an account of no sale (a refinancing). Null when not known
// (a remainder an older version left that the upgrade could not tie to its sale).
QVariant vendaDaConta(int idReceber, Database& db = Database::session());
// Writes a history row beside an instalment of the receivable idReceber (ID_PEDIDO 0), naming
// the instalment's sale (vendaDaConta) so that undoing the sale takes it back. Returns its key.
int lancarDaConta(const QString& idCliente, int idReceber, QChar tipo, const Money& valor, const QString& descricao,
                  const QDate& data, Database& db = Database::session());

// Every road that undoes a sale or changes its instalments (the sales list's deletion, the
// desk's cancellation of the sale or of one instalment, a refinancing of its instalment, the
// register's reversal) takes the sale's order row first in its transaction, with a write that
// changes nothing: two of them on one sale then run one after the other, the second against
// what the first left, instead of each holding rows the other needs until the engine gives
// up on one. False when the sale was already undone: it is marked in the recycle bin
// (ANULACAO), its receivable is flagged EXCLUIDO, or its order row is gone with its receivables
// (cancelled at a desk). Inside the caller's Transaction. Throws SqlError.
bool travarVenda(int idPedido, Database& db = Database::session());
// travarVenda for the sale of the receivable idReceber (vendaDaConta); a receivable whose sale
// is not known stays workable.
bool travarVendaDaConta(int idReceber, Database& db = Database::session());
// What a road that finds the sale already undone says; nothing is written.
inline const QString VendaJaExcluida = QStringLiteral("Esta Venda já foi Excluída! Nada foi Alterado.");
// An instalment of the receivable idReceber (as a screen read it) is no longer there: when it
// went with its sale (the receivable gone or flagged EXCLUIDO, or its sale undone) the sale's
// refusal, otherwise `senao`.
QString recusaParcelaSumida(int idReceber, const QString& senao, Database& db = Database::session());

// Undoing a sale (its deletion in the sales list, its cancellation at the desk) takes back
// what the desk wrote beside its instalments, inside the caller's transaction: the remainder
// receivables their requests left, the "Desconto Autorizado", "Multa Autorizada" and "Parcela
// Cancelada" history rows (the later balances following) and the kept state of their
// requests. Refused with nothing changed when an instalment of the sale was refinanced or rolled
// into the debt balance, when a remainder was requested, settled or rolled into the debt balance
// since, or when the customer has such rows or an open remainder an older
// version wrote without their sale, from this sale on (they may be this sale's). Returns the
// refusal ("Impossível " + verbo + ", …"), empty when done; the caller recomputes the
// customer's status once the sale's own lines are gone. Throws SqlError.
QString desfazerDaVenda(int idPedido, const QString& verbo, Database& db = Database::session());

// ---- settlement at the cash desk

// One row per customer and booklet with pending requests: ID_CLIENTE, NOME, TALAO,
// VALOR_PARC (their sum); by booklet, customer, sum.
Sql gruposPendentes(Database& db = Database::session());

struct Pendente {
    int idDetalhe = 0;
    int idReceber = 0;
    int idPedido = 0;
    QString idCliente;
    QString descricao;      // "(TR<request booklet>) (TV<sale booklet>) <receivable description>"
    Money valorTotal;       // the receivable's VALOR
    Money valor;            // the request's VALOR
    QString forma;
    QDate dataPagamento;
    int codGeralCheque = 0;
};
// The pending requests of a customer and booklet, by payment kind and description. Columns:
// ID_RECEBER_DETALHE, ID_RECEBER, ID_PEDIDO, ID_CLIENTE, DESCRICAO, VALOR_TOTAL, VALOR_PARC,
// FORMA_PAG, DATA_PAG, COD_GERAL_CHEQUE.
Sql consultaPendentes(const QString& idCliente, int talao, Database& db = Database::session());
Pendente lerPendente(const Sql& linha);
QList<Pendente> pendentes(const QString& idCliente, int talao, Database& db = Database::session());

// The customer's store-credit history in its order (every column).
Sql historico(const QString& idCliente, Database& db = Database::session());

enum class ResultadoBaixa { Baixada, SemCaixaAberto, MaisDeUmCaixaAberto };
// Settles the requests in one transaction: each one's settlement date, the customer's and
// the receivable's status, the money into the open register by kind (with the automatic
// card withdrawal of exactly the amount received when RETIRADA_AUTO is 'S'), the history
// row and an audit row. The requests' sales are taken first (travarVendaDaConta, by sale),
// then the register, the order of the sales list's deletion. A request whose sale was undone
// meanwhile, or that another cash desk settled or the credit desk corrected or changed since
// it was read, is skipped. Nothing is done without exactly one open register. Parameters:
// the session's cached row. *baixadas counts what was settled; *aviso is what the cashier is
// told of the requests skipped (empty when none was). Throws SqlError.
ResultadoBaixa baixar(const QList<Pendente>& pedidos, int* baixadas = nullptr, QString* aviso = nullptr,
                      Database& db = Database::session());
// What a request that is no longer there as it was read says.
inline const QString SolicitacaoSumiu =
    QStringLiteral("Esta Solicitação de Baixa foi Baixada, Corrigida ou Alterada em Outra Estação! Nada foi Alterado.");
QString mensagemBaixa(ResultadoBaixa r);

// ---- roll-up of overdue instalments into the debt balance

struct ResultadoSaldo {
    int parcelas = 0;
    int clientes = 0;
    Money total;
};
// Each store-credit instalment that counts, is open, carries no request (those are the cash
// desk's) and fell due before hoje is closed as 'Dívida Restante' and its value added to its
// customer's RESTANTE, marked as held by the balance (SALDO_DEVEDOR 'S'); DATA_SALDO takes
// the oldest due date rolled when it is empty. An
// instalment of a deleted receivable, or of a key with no customer row, is left alone. One
// transaction of a few statements over the whole set (never one per instalment); the
// instalments are closed only while still open, so two workstations starting together roll
// them once. No audit row. Throws SqlError.
ResultadoSaldo saldoDevedorAutomatico(const QDate& hoje, Database& db = Database::session());
// The session start's call: the roll-up when SALDO_DEVEDOR_AUTOMATICO is 'S' (the session's
// cached parameters), nothing otherwise. Throws SqlError.
ResultadoSaldo saldoDevedorDaSessao(const QDate& hoje, Database& db = Database::session());

} // namespace Crediario
