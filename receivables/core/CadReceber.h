#pragma once
// The receivable entry form's rules, without widgets: the mode it is opened in, the
// instalment plan, the discount and credit limits, the special access, and the writes of one
// editing session (lines added, paid into the open register and removed; confirmation;
// Cancel). Every write is one transaction: it is all done or nothing is.
//
// How a screen opens the entry form (registered as "TFrmCadReceber"):
//     QDialog* f = criarTela("TFrmCadReceber", this);
//     CadReceber::definirModo(f, "A", idReceber);   // or "V"; "I" for a new receivable
//     openModal(f);                                   // f->property("confirmado") afterwards
//     delete f;
// A sale's payment is handed with definirPagamentoVenda() instead (PagamentoVenda.h): the
// mode is then 'CREDIARIO' for a store-credit sale, else 'I'.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

class QObject;
struct PagamentoVenda;

namespace CadReceber {

// ---- the mode the form is opened in
inline const QString ModoNovo = QStringLiteral("I");
inline const QString ModoCrediario = QStringLiteral("CREDIARIO");
inline const QString ModoAlterar = QStringLiteral("A");
inline const QString ModoVer = QStringLiteral("V");
// Sets the form's properties "OP" (the mode) and "idReceber" (the receivable of 'A' and 'V')
// before it is opened. After it closes, the property "confirmado" tells whether it was
// confirmed, and "OP" is empty after a Cancel.
void definirModo(QObject* formulario, const QString& op, int idReceber = 0);

// A refusal the user is told about: thrown inside an operation, it undoes everything the
// operation wrote. An empty text means the user was already told (the register's own box).
struct Recusa {
    QString mensagem;
    bool erro = false;   // an error box rather than an information box
    QString campo;       // objectName of the control to focus, if any
};
// Shows a refusal as its kind of box (nothing when it is empty).
void mostrar(const Recusa& r);

// ---- instalment plan
struct Parcela {
    QDate vencimento;
    Money valor;
};
struct Plano {
    Money juros;            // interest, four decimals
    Money jurosMostrado;    // the interest as shown: the unrounded value in cents
    Money total;            // amount to spread + interest
    Money valorParcela;     // the instalment shown: total / N in cents
    QDate ultimoVencimento; // due date of the last instalment
    QList<Parcela> parcelas; // N lines adding up to the total in cents; the last takes the difference
};
// First due date proposed: today with a down payment, else a month from today.
QDate primeiroVencimento(bool comEntrada, const QDate& hoje);
// Simple monthly interest at taxaMensal percent, per day (a month counting 30 days), from
// today to one month after the last instalment. Instalment i falls due on the first due date
// plus i − 1 months, each counted from the first (31/01 gives 28/02 or 29/02, then 31/03).
// N < 1 gives an empty plan.
Plano calcularPlano(const Money& aParcelar, const Money& taxaMensal, int n, const QDate& primeiro,
                    const QDate& hoje);
// The n instalments of a plan of `total`: each the total over n in cents, the last one what
// is left, so they add up to the total in cents; instalment i falls due on the first date
// plus i − 1 months, each counted from the first (a 31st stays the 31st, or the month's last
// day). The payables' plan shares it.
QList<Parcela> repartirPlano(const Money& total, int n, const QDate& primeiro);
// Why a plan must not be written (empty when it may).
QString recusaPlano(const Money& aParcelar, int n, const QDate& primeiro, const QDate& hoje);

// ---- discount and limits
// The discount of a percentage of the total, in cents.
Money descontoPorPercentual(const Money& total, const Money& percentual);
// Whether the discount is above limitePercentual percent of the total (at the limit passes).
bool descontoExcedeLimite(const Money& total, const Money& desconto, const Money& limitePercentual);
QString msgLimiteDesconto(const Money& limitePercentual);
// Whether a store-credit sale of `total` goes over the customer's limit, with `usadoOutras`
// the credit used by the customer's other receivables (this sale counted once, by its
// total). A limit of zero or less is no limit.
bool excedeLimiteCredito(const Money& limite, const Money& usadoOutras, const Money& total);
inline const QString MsgLimiteCredito = QStringLiteral("Operação Não Aprovada - Limite de Crédito do Cliente Excedido!");
// The customer's credit use leaving out the lines of receivable idReceber.
Money creditoUsadoForaDe(const QString& idCliente, int idReceber, Database& db = Database::session());
Money limiteCliente(const QString& idCliente, Database& db = Database::session());

// The special-access password typed against the stored one (PARAMETROS.ACESSO_ESPECIAL, a
// salted hash; compared upper-cased as the field types it). An empty stored password matches
// nothing. Each try writes an audit row. Throws SqlError.
bool acessoEspecial(const QString& digitada, const QString& guardada);

// Raises or lowers a customer's credit limit: needs the ALTERA right (the user is told when
// it is missing) and writes an audit row with the old and new limits. Returns whether it
// was written. Throws SqlError.
bool alterarLimite(const QString& idCliente, const Money& novo);

// ---- payment lines
struct Cheque {
    QString numero;  // ID_CHEQUE, digits
    QString conta;
    QString banco;
    QString titular;
};
struct NovaLinha {
    Money valor;
    QDate vencimento;
    std::optional<Cheque> cheque;
};
struct Cabecalho {
    QString descricao;
    Money total;
    Money desconto;
    QString idCliente; // empty: no customer
};

// Moves a paid line's money back out of the open register, by its kind: cash through the
// register's cash control (a refusal throws Recusa with nothing more written), a card from its
// balance or, when its receipt was withdrawn at once, by deleting that withdrawal; a cheque
// from the cheque balance. A line never paid (no DATA_PAG) moves nothing. Joins the caller's
// transaction. Throws Recusa, SqlError.
// With `retiradaDe` given, a line settled on an earlier day (its money went into that day's
// register, and its entry stays in that day's statement) leaves today's register as a
// withdrawal row of today, described so and marked as written by the sale's deletion
// (Receber::Origem::Vendas); the caller then keeps the line as that day's entry and the result
// is true. A card receipt already withdrawn on its day moves nothing. Without it, or for a
// line settled today, the money goes back as above and the result is false.
bool estornarPagamento(int idLinha, Database& db = Database::session(), const QString& retiradaDe = {});

// One opening of the entry form on one receivable, and what it wrote.
class Lancamento {
public:
    // A new receivable ('I' or 'CREDIARIO'): its number is taken and its key row written.
    static Lancamento novo(const QString& op, PagamentoVenda* venda = nullptr);
    // An existing receivable ('A' or 'V').
    static Lancamento existente(const QString& op, int idReceber);

    const QString& op() const { return m_op; }
    int idReceber() const { return m_idReceber; }
    bool crediario() const { return m_op == ModoCrediario; }
    bool novoReceber() const { return m_op == ModoNovo || m_op == ModoCrediario; }
    // The receivable when it existed before this opening (its sale is taken before the
    // register by every write), 0 for a new one.
    int contaExistente() const { return novoReceber() ? 0 : m_idReceber; }
    // Lines this opening added and that are still there.
    const QList<int>& linhasAdicionadas() const { return m_adicionadas; }

    // Adds a line (and its cheque: a received cheque is written, and paid into the register at
    // once outside the store-credit mode). Refuses a value that is not positive, an
    // incomplete or repeated cheque ("Este Cheque Já Existe!"), a cheque without an open
    // register. Returns the line's key. Throws Recusa, SqlError.
    int adicionarLinha(const NovaLinha& l, const QString& idCliente, const QString& descricao);
    // Several lines (an instalment plan): all of them, or none when one is refused.
    QList<int> adicionarLinhas(const QList<NovaLinha>& l, const QString& idCliente, const QString& descricao);
    // A line added and paid at once in kind `forma` (the cash sale): both, or neither.
    int adicionarLinhaPaga(const NovaLinha& l, const QString& forma, const QString& idCliente,
                           const QString& descricao);
    // Records the payment of an unpaid line in kind `forma` and moves its money into the open
    // register; with RETIRADA_AUTO a card receipt is withdrawn again at once, exactly its
    // amount. In the store-credit mode nothing is written. Throws Recusa (no open register,
    // a paid line), SqlError.
    void pagarLinha(int idLinha, const QString& forma);
    // Removes a line (unpaid, or paid today), its money moved back first and its uncleared
    // cheque deleted. Throws Recusa, SqlError.
    void removerLinha(int idLinha, const QString& descricao);

    // Lines of the receivable and their sum.
    Money somaLinhas(Database& db = Database::session()) const;
    int quantasLinhas(Database& db = Database::session()) const;

    // Confirmation of a new receivable ('I', 'CREDIARIO'): the header; for a store-credit
    // sale, its credit limit (checked here, under the customer's lock) and one debt row in the
    // history under the order's number, of the sum of its lines; the status rule; the audit
    // row; and what completes a sale (PagamentoVenda::concluirVenda), all in one transaction.
    // Throws Recusa, SqlError.
    void confirmarNovo(const Cabecalho& c);
    // Confirmation of a change ('A'): the commission of the order's seller follows the new
    // total, the header, the audit row, the status rule. Throws Recusa, SqlError.
    void confirmarAlteracao(const Cabecalho& c);
    // Cancel: removes the lines this opening added, moving their money back, and their
    // uncleared cheques; a new receivable's key row goes too; a store-credit sale's order
    // loses its booklet number. Nothing stays when the register refuses a reversal (Recusa).
    void cancelar();

private:
    Lancamento() = default;
    int inserirLinha(const NovaLinha& l, const QString& idCliente, const QString& descricao);
    QString m_op;
    int m_idReceber = 0;
    PagamentoVenda* m_venda = nullptr;
    QList<int> m_adicionadas;
};

} // namespace CadReceber
