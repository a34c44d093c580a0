#pragma once
// The store-credit desk's operations beyond the payment requests: the credit gate for new
// purchases and the supervisor's special access, the credit pre-sale lookup, refinancing,
// collection contacts, and the cancellation of a credit sale or of one instalment.
//
// Each operation of several writes runs in one transaction; the writes are conditional on
// what the desk showed (an instalment still open, a debt balance unchanged), so another
// workstation's change in between refuses the operation instead of being overwritten.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>

namespace Crediario {

// ---- the credit gate

enum class Bloqueio { Nenhum, Atraso, Spc, Restante };
// The first rule that refuses a new credit purchase for the customer: an instalment that
// counts (COMPUTAR 'S'), fell due before hoje and is not settled (requested ones included,
// store-credit or not); the customer in the credit bureau (SPC 'S'); an unpaid debt balance
// (RESTANTE > 0). Nenhum when the customer may buy.
Bloqueio bloqueioCompra(const QString& idCliente, const QDate& hoje, Database& db = Database::session());
// The refusal the desk shows ("Não está permitido Incluir Novas Contas…"); empty for Nenhum.
QString mensagemBloqueio(Bloqueio b);

// The supervisor's special access: the typed password against PARAMETROS.ACESSO_ESPECIAL
// (kept as a salted hash; one an older program kept in clear is compared as typed). Every attempt, right or wrong, writes an audit row naming the
// customer ("(C" + code + ") " + name). Throws SqlError.
bool acessoEspecial(const QString& senha, const QString& clienteTexto, Database& db = Database::session());

// ---- credit pre-sales

struct PreVendaCrediario {
    bool achada = false;
    int idPrevenda = 0;
    int idVenda = 0;        // the order the sales terminal recorded the items under
    Money valor;
    QString vendedor;
    QString idCliente;      // the customer, found by its unique code
    QString codCliente;
    QString nomeCliente;
    QString endereco;
};
// A store-credit pre-sale (TIPO 'C') with its salesman and a known customer; achada false
// otherwise. Throws SqlError.
PreVendaCrediario preVendaCrediario(int idPrevenda, Database& db = Database::session());
// "Pré-Venda: 12\n\nValor: R$ …\nVendedor: …\nCliente: (0001) - …\nEndereço: …\nConfirmar o Atendimento?"
QString perguntaPreVenda(const PreVendaCrediario& p);

// ---- refinancing

// What the refinancing panel computes from: D the debt without any interest (the customer's
// balance, or the one instalment's value), E the down payment, T the monthly rate (percent),
// n instalments from `primeira` a month apart, `desde` the debt's own date (the balance date,
// or the instalment's due date). The interest is simple, T / 100 / 30 a day:
// - with the interest up to today (as the panel opens): on the whole debt D from `desde` to
//   today, then on what is left after the down payment (D - E, nothing below zero) from today
//   to the last instalment's date; E may be anything up to D plus the interest up to today
//   (in cents), the amount the panel shows;
// - without it ("Sem Juros Até Hoje"): on D - E from `desde` to the last instalment's date;
//   E may be anything up to D.
// The plan is D + J; the interest is never added to D first.
struct Refinanciamento {
    Money valor;            // D
    Money entrada;          // E
    Money taxa;             // T
    int parcelas = 0;       // n
    QDate primeira;
    QDate desde;            // invalid: from today
    bool comJurosAteHoje = true;
};
struct Calculo {
    bool valido = false;    // n > 0, the first date not before hoje, E not above the amount owed
    QDate ultima;           // the last instalment's date (the first plus n - 1 months)
    Money juros;            // J, to four decimals (half to even)
    Money jurosAteHoje;     // the part of J up to hoje (from `desde`), to four decimals
    Money total;            // D + J, to two decimals: the new receivable's value
    Money parcela;          // each instalment (the last one takes the rounding difference)
    Money ultimaParcela;
    Money novaDivida;       // total - D: what the plan adds to what the customer owed
};
Calculo calcular(const Refinanciamento& r, const QDate& hoje);
// The due dates of the n instalments: each one a month after the previous one.
QList<QDate> vencimentos(const QDate& primeira, int parcelas);

struct ConclusaoRefinanciamento {
    QString idCliente;
    Refinanciamento dados;
    // Automatic debt balance: the balance refinanced, as the desk read it (the operation is
    // refused when it changed meanwhile). Otherwise the one overdue instalment refinanced.
    bool saldoDevedor = true;
    Money restanteLido;
    int idDetalhe = 0;
    int idReceber = 0;      // the instalment's receivable, as the desk read it
};
struct ResultadoRefinanciamento {
    QString recusa;         // empty when done
    int idReceber = 0;
};
// Concludes a refinancing in one transaction: the new receivable "Refinanciamento de Saldo
// Devedor" with its down payment (today) and its instalments; in the balance mode the
// customer's RESTANTE cleared and the lines it held unmarked (SALDO_DEVEDOR), in the
// instalment mode the instalment closed as "Refinanciamento de Parcela" (the balance
// untouched); statuses recomputed; the history row. The debt itself
// was already in the history (the sale that made it), so the row's value is only what the
// plan adds (its interest), and its balance is minus what the customer owes afterwards: the
// open instalments that count plus any debt balance left.
// A rate other than the parameter's needs the PARAMETROS or full-access right. Throws SqlError.
ResultadoRefinanciamento concluirRefinanciamento(const ConclusaoRefinanciamento& c, const QDate& hoje,
                                                 Database& db = Database::session());
// Whether the session's user may change the refinancing rate.
bool podeAlterarTaxa();

// ---- collections

// A collection contact: modo "CARTA" or "TELEFONE", today, the session's login.
void registrarCobranca(const QString& idCliente, const QString& modo, const QDate& hoje,
                       Database& db = Database::session());
// "Cobranças já Realizadas:\n\n" and one line per contact, oldest first:
// date + " -> " + login + ", " + mode.
QString cobrancasRealizadas(const QString& idCliente, Database& db = Database::session());

// ---- cancellation

// Cancels a credit sale of the customer in one transaction: refused without the full-access
// right, when the sale was already undone elsewhere (VendaJaExcluida: deleted in the sales list,
// reversed at the register or cancelled at another desk, also at the same moment: the sale's
// row is taken first), without a receivable, with a settled instalment or with a pending request. The
// items go back to stock, the history rows of the sale, its receivables, their instalments
// and the order row are removed, with what the desk wrote beside them (desfazerDaVenda, which
// may refuse), the seller's commission and the royalty entries not yet paid
// are removed (a commission already paid is discounted from the seller's next pay), and the
// customer's status is recomputed; audit row "Cancelou Venda!". Returns the refusal (empty when done). Throws SqlError.
QString cancelarVenda(const QString& idCliente, int idPedido, const QDate& hoje, Database& db = Database::session());

// Cancels an open instalment with no request in one transaction (full access only): the
// history row "Parcela Cancelada" naming the instalment's sale (vendaDaConta), the instalment
// removed, its receivable's and the customer's status recomputed (the receivable keeps its
// value: what was sold stays sold, what is owed drops by the instalment); audit row "Excluiu Parcela a Receber Valor -> R$ " +
// value + " (" + legenda + ")". Returns the refusal (empty when done). Throws SqlError.
// idReceberLido, the instalment's receivable as the desk showed it, lets a refusal say that the
// instalment went with its sale.
QString cancelarParcela(int idDetalhe, const QString& legenda, const QDate& hoje, int idReceberLido = 0,
                        Database& db = Database::session());

} // namespace Crediario
