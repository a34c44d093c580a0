#pragma once
// Receivables (RECEBER and its payment lines RECEBER_DETALHE), the store-credit history
// (HISTORICO_CREDIARIO) and withdrawals from the open register (RET_CAIXA): the rules every
// screen that writes them shares. Amounts are Money; users are the session's login.

#include "ControleCaixa.h"
#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace Receber {

// ---- payment kinds (FORMA_PAG of a line, TIPO of a withdrawal)
inline const QString Dinheiro = QStringLiteral("Dinheiro");
inline const QString CartaoVisa = QStringLiteral("Cartão de Crédito - Visa");
inline const QString CartaoMastercard = QStringLiteral("Cartão de Crédito - Mastercard");
inline const QString CartaoHipercard = QStringLiteral("Cartão de Crédito - Hipercard");
inline const QString Cheque = QStringLiteral("Cheque");
inline const QString Refinanciamento = QStringLiteral("Refinanciamento de Parcela");
inline const QString DividaRestante = QStringLiteral("Dívida Restante");
// The five kinds a payment is received in, in the order of the payment-kind boxes.
const QStringList& formasPagamento();
bool ehCartao(const QString& forma);

// Description of the automatic withdrawal of a card receipt.
inline const QString RetiradaAutomatica = QStringLiteral("Retirada Automática");

// ---- what became of a line's money
// A line is received when it was settled (DATA_BAIXA) with money. The roll-up into the debt
// balance and a refinancing settle a line too, with no money: its debt went on, into the
// customer's balance or into the new plan. A request at the credit desk (DATA_PAG alone) is
// not received until the cash desk settles it, nor is a store-credit instalment settled by a
// cheque that was then returned or handed back before it cleared. SQL conditions over the line's alias `d` and
// its receivable's alias `r`; they bind nothing.
QString sqlRecebida(const QString& d);
// Rolled into the customer's debt balance and still held there (no refinancing since): the
// line carries the roll-up's mark (SALDO_DEVEDOR 'S') and the customer's balance is open.
QString sqlEmSaldoDevedor(const QString& d, const QString& r);
// Still owed: not settled (a request not settled included), or held in the debt balance.
QString sqlDevida(const QString& d, const QString& r);
// The accounts an instalment of the sale `venda` left behind, whose debt is still the sale's:
// a remainder of a request ("Restante de Parcela") and the debt a returned cheque reopened,
// each an account of no sale (ID_PEDIDO 0) naming the sale as its origin. A condition on the
// receivable's alias `r`; `venda` is the sale's column P.ID_PEDIDO or the placeholder :P.
QString sqlDeixadaPelaVenda(const QString& r, const QString& venda);

// ---- status letters
// One line as the screens show it: 'A' open and due before hoje, 'V' open and due hoje or
// later, 'O' settled (DATA_BAIXA set).
QChar situacaoLinha(const QDate& vencimento, const QDate& baixa, const QDate& hoje);
// "Atraso", "A Vencer", "OK" for 'A', 'V', 'O'; the letter itself for anything else.
QString textoSituacao(QChar situacao);

// The status rule, after any change to a receivable's lines: the customer's SITUACAO from the
// open lines of all their receivables not deleted by their flag ('A' too while their debt
// balance is open: it is overdue instalments rolled up), and the receivable's own from its
// lines ('O' nothing open, 'A' some line overdue, else 'V'). An empty customer key skips
// the customer; idReceber <= 0 skips the receivable. Joins the caller's transaction.
void atualizarSituacao(const QString& idCliente, int idReceber, Database& db = Database::session());
// The letter the rule gives, without writing it.
QChar situacaoCliente(const QString& idCliente, Database& db = Database::session());
QChar situacaoReceber(int idReceber, Database& db = Database::session());

// Credit use of a customer: the open lines (DATA_BAIXA empty) that still count (COMPUTAR 'S')
// of their receivables not deleted by their flag. Zero when there is none.
Money creditoUsado(const QString& idCliente, Database& db = Database::session());

// ---- keys
// A new receivable's number, taken atomically (two workstations never get the same one),
// and its row written holding only the key (its lines are written under it before the header
// is complete). Joins the caller's transaction; alone it commits by itself.
int novoReceber(Database& db = Database::session());
// Removes a receivable that was never confirmed: its lines and the key row. Only for a row
// whose header was never completed (DESCRICAO empty); returns whether a row was removed.
// Its entry in RECEBER_EM_LANCAMENTO goes with it.
bool descartarNovo(int idReceber, Database& db = Database::session());

// ---- a receivable entered on its own, while its form fills it (RECEBER_EM_LANCAMENTO)
// Written in the callers' transactions. The key row idReceber is being filled by this
// workstation's attachment, which holds its mark from then on (Database::marcarViva).
void lancamentoAvulso(int idReceber, Database& db = Database::session());
// Its entry ended (confirmed): the row goes.
void lancamentoEncerrado(int idReceber, Database& db = Database::session());
// The key rows whose form died before any line was written under them (the attachment that
// filled one no longer holds its mark; the row is still empty, never confirmed and no sale's)
// are removed, each in a transaction of its own that takes its entry first and checks it
// again. A row a live form fills is never touched; one that holds lines is left as it is; a
// key row written before RECEBER_EM_LANCAMENTO existed has no entry and is left as it is.
// Returns how many were removed. Throws SqlError.
int descartarAbandonadas(Database& db = Database::session());

// ---- store-credit history
// The customer's balance: SALDO of their last history row; zero without rows.
Money saldoCrediario(const QString& idCliente, Database& db = Database::session());
// Writes a movement ('-' debt, '+' payment) with the balance after it: the previous balance
// minus (debt) or plus (payment) valor. The customer's rows are serialised, so two
// workstations never build on the same previous balance. idPedido 0 is a movement of no sale
// (written as 0); a negative one writes NULL. Returns ID_HISTORICO.
int lancarHistorico(const QString& idCliente, int idPedido, QChar tipo, const Money& valor,
                    const QString& descricao, const QDate& data, Database& db = Database::session());
// The same with the balance after the row given: for a movement that sets the balance to
// what the customer owes rather than moving it by its value.
int lancarHistoricoComSaldo(const QString& idCliente, int idPedido, QChar tipo, const Money& valor,
                            const QString& descricao, const QDate& data, const Money& saldo,
                            Database& db = Database::session());

// ---- balances of the open register
// The open register's balance of a card or cheque kind (ATUAL_CARTAO for Visa, ATUAL_MASTER,
// ATUAL_HIPER, ATUAL_CHEQUE); none for cash and the kinds that bring no money.
std::optional<SaldoCaixa> saldoDaForma(const QString& forma);
// Adds valor (negative to take it out) to the open register's balance of a card or cheque
// kind, through the register's one rule (moverSaldoCaixa): money is taken out only when the
// kind's balance holds it, else SaldoInsuficiente and nothing changed; the caller tells the
// user (saldoInsuficiente(forma)) and undoes its operation. Cash goes through ControleCaixa and
// moves nothing here, nor does a kind with no balance (Sucesso).
ResultadoCaixa moverSaldoDaForma(const QString& forma, const Money& valor, Database& db = Database::session());

// ---- which operation wrote a register movement (RET_CAIXA.ORIGEM, ADIC_CAIXA.ORIGEM)
// Empty for the register's own rows (a withdrawal or an addition made at the register, a
// card receipt's automatic withdrawal). A row another operation wrote is undone only by that
// operation, which undoes both sides; the register refuses it and says where.
namespace Origem {
inline const QString Pagar = QStringLiteral("PAGAR");
inline const QString Cheques = QStringLiteral("CHEQUE");
inline const QString Funcionarios = QStringLiteral("FUNCIONARIO");
inline const QString Royalties = QStringLiteral("ROYALTIES");
inline const QString Vendas = QStringLiteral("VENDA");
} // namespace Origem
// Where a movement of that origin is undone, as the register tells the user; empty for the
// register's own rows.
QString ondeDesfazer(const QString& origem);

// ---- withdrawals from the open register
// Writes a RET_CAIXA row (today, now, the session's login, the operation `origem` that wrote
// it) and returns its key. The money of the register itself moves through ControleCaixa; the
// caller does both in one transaction.
int registrarRetirada(const Money& valor, const QString& descricao, const QString& tipo,
                      Database& db = Database::session(), const QString& origem = {});
// Deletes exactly that withdrawal row; returns whether it existed.
bool removerRetirada(int idRetCaixa, Database& db = Database::session());

// ---- additions to the open register
// Writes an ADIC_CAIXA row (today, now, the session's login) and returns its key. As with a
// withdrawal, the register's money moves through ControleCaixa in the caller's transaction.
int registrarAdicao(const Money& valor, const QString& descricao, const QString& tipo,
                    Database& db = Database::session(), const QString& origem = {});

// ---- a sale between its confirmation and the end of its payment (VENDA_EM_PAGAMENTO)
// Written in the callers' transactions, each naming this workstation's database attachment,
// which holds its mark from then on (Database::marcarViva): a row whose attachment no longer
// holds it is a sale a crash (or a form closed unpaid) left unfinished.
// The sale idPedido was confirmed; its payment is still to be made.
void vendaConfirmada(int idPedido, Database& db = Database::session());
// Its payment lines are held by the receivable idReceber (0: by none any more).
void pagamentoDaVenda(int idPedido, int idReceber, Database& db = Database::session());
// The sale is finished (paid, left as a pre-sale, reversed): its row goes.
void vendaConcluida(int idPedido, Database& db = Database::session());

} // namespace Receber
