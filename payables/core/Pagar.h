#pragma once
// Accounts payable (PAGAR) and their instalments (PAGAR_DETALHE): the status rule, one
// editing session of a payable, the deletion from the list and the payables report.
//
// One opening of the entry form is one Lancamento: instalments added or removed, payments
// registered (F4) and the cheques issued for them are held here and written by confirmar()
// in one transaction with the register's cash movements, the withdrawal rows of cheque
// payments, the status and the audit rows. Until then nothing is written, so Cancel, closing
// or a crash leave payable, cheques and register as they were.
//
// A purchase creates the payable of a new purchase with the same Lancamento, inside its own
// Transaction (its purchase and stock rows are committed with the payable):
//     Transaction tx;
//     Pagar::Lancamento l = Pagar::Lancamento::novo();
//     l.adicionar({valor, vencimento, {}});          // or adicionarPlano(...)
//     const int idPagar = l.confirmar({"(COMPRA DE PRODUTO)", total, idFornecedor});
//     ... the purchase's rows, linked to idPagar ...
//     tx.commit();
// The entry form "TFrmCadPagar" offers the same to a purchase screen through EntregaCompra
// (UnitCadPagar.h).

#include "Money.h"
#include "Sql.h"

#include <QChar>
#include <QDate>
#include <QList>
#include <QString>
#include <optional>

namespace Pagar {

// An entry of today into the open register's records: an ADIC_CAIXA row of cash ("Dinheiro")
// by the session's login, marked as written by `origem` (the payables unless told), so that
// only that operation undoes it. The register's balance itself moves through ControleCaixa;
// the caller does both in one transaction.
void registrarEntradaCaixa(const Money& valor, const QString& descricao, Database& db = Database::session(),
                           const QString& origem = QStringLiteral("PAGAR"));

// ---- status
// An instalment: 'O' paid, 'A' unpaid and due before hoje, 'V' unpaid and due hoje or later.
QChar situacaoParcela(const QDate& vencimento, const QDate& pagamento, const QDate& hoje);
// "Atraso", "A Vencer", "OK" for 'A', 'V', 'O'; empty for anything else.
QString textoSituacao(QChar situacao);
// The payable's status from its instalments as stored: 'O' none unpaid, 'A' an unpaid one
// overdue, else 'V'.
QChar situacaoPagar(int idPagar, Database& db = Database::session());
// Writes that status into PAGAR.SITUACAO. Joins the caller's transaction.
void atualizarSituacao(int idPagar, Database& db = Database::session());

// A refusal the user is told about (an empty text: the register already told them). Thrown
// inside confirmar(), it undoes everything written.
struct Recusa {
    QString mensagem;
    QString campo; // objectName of the control to focus, if any
};

// ---- an instalment and its cheque
struct Cheque {
    QString conta;   // ID_CONTA (10)
    int numero = 0;  // ID_CHEQUE
    QString banco;   // BANCO (50)
    QString titular; // TITULAR (90)
};

struct NovaParcela {
    Money valor;
    QDate vencimento;
    std::optional<Cheque> cheque;
};

struct Parcela {
    int id = 0;              // ID_PAGAR_DETALHE; 0 for one added in this opening
    Money valor;
    QDate vencimento;
    QDate pagamento;         // DATA_PAG: null while unpaid
    QString forma;           // FORMA_PAG
    QString usuario;         // USUARIO
    int codigoCheque = 0;    // COD_GERAL_CHEQUE of a stored cheque
    std::optional<Cheque> cheque; // the cheque shown (stored, or new with this instalment)
    bool pagaAgora = false;  // its payment was registered in this opening
    bool paga() const { return pagamento.isValid(); }
};

struct Cabecalho {
    QString descricao;
    Money total;
    QString idFornecedor;
};

// Messages of the entry form's checks.
inline const QString ValorParcelaInvalido = QStringLiteral("Valor da Parcela Inválido!");
inline const QString NumeroChequeInvalido = QStringLiteral("Número do Cheque Inválido!");
inline const QString ContaInvalida = QStringLiteral("Número da Conta Inválido!");
inline const QString BancoInvalido = QStringLiteral("Banco do Cheque Inválido!");
inline const QString ChequeJaExiste = QStringLiteral("Este Cheque Já Existe!");
inline const QString DescricaoInvalida = QStringLiteral("Descrição da Despesa à Pagar Inválida!");
inline const QString TotalInvalido = QStringLiteral("Valor Total da Despesa Inválido!");
inline const QString SemParcelas = QStringLiteral("Adicione a Forma de Pagamento no Detalhe");
inline const QString FornecedorInvalido = QStringLiteral("Fornecedor Inválido!");

// Description of the withdrawal of a cheque payment:
// "PAGAMENTO DE CHEQUE N.º 101 (BANCO) A NOME".
QString descricaoPagamentoCheque(const Cheque& c, const QString& nomeFornecedor);

class Lancamento {
public:
    // A new payable: its key is taken now (the code shown), atomically.
    static Lancamento novo(Database& db = Database::session());
    // A stored payable with its instalments, by due date. Throws Recusa when it is gone.
    static Lancamento existente(int idPagar, Database& db = Database::session());

    int id() const { return m_id; }
    bool eNovo() const { return m_novo; }
    const Cabecalho& cabecalhoGuardado() const { return m_guardado; }
    const QList<Parcela>& parcelas() const { return m_parcelas; }
    Money soma() const;

    // Adds an instalment: a value above zero; with a cheque, its number, account and bank
    // given and the account and number not used by any cheque, stored or in this opening.
    // Throws Recusa.
    void adicionar(const NovaParcela& p, Database& db = Database::session());
    // Several (a plan): all of them or, when one is refused, none.
    void adicionarPlano(const QList<NovaParcela>& l, Database& db = Database::session());
    // Removes the instalment at the index (its cheque with it).
    void remover(int indice);
    // Registers the payment of an unpaid instalment today by the session's login; false
    // (nothing changed) when it is paid already.
    bool pagar(int indice);

    // Writes everything in one transaction (the caller's, when one is open): the
    // checks of the header, removed instalments (a paid one's money back into the register
    // first; one paid without cheque in an earlier register is kept as that register's exit,
    // marked FORA_DA_CONTA, and the payable no longer reads it), payments (the cash out of the register, a cheque's withdrawal row and its
    // clearing), new instalments and cheques, the header, the status and the audit rows.
    // Returns the payable's key. Throws Recusa (nothing written), SqlError: RegistroAusente,
    // nothing written, when the payable was deleted meanwhile, or an instalment this opening
    // removed or paid was removed, paid or undone by another workstation since it was read.
    int confirmar(const Cabecalho& c, Database& db = Database::session());

private:
    Lancamento() = default;
    void conferirCheque(const Cheque& c, const QList<Cheque>& outros, Database& db) const;
    void executar(const Cabecalho& c, Database& db);
    int m_id = 0;
    bool m_novo = true;
    Cabecalho m_guardado;
    QList<Parcela> m_parcelas;
    QList<Parcela> m_removidas; // stored instalments removed in this opening
};

// ---- the automatic plan of the entry form: simple monthly interest at taxaMensal per day
// from today to n months after the first due date, held to four decimals; n instalments of
// the total over n in cents, the last one taking what the rounding left so they add up to the
// total; instalment i due the first date plus i − 1 months.
struct Plano {
    Money juros;
    Money total;
    Money valorParcela;
    QDate ultimoVencimento;
    QList<NovaParcela> parcelas; // without cheques
};
Plano calcularPlano(const Money& aParcelar, const Money& taxaMensal, int n, const QDate& primeiro,
                    const QDate& hoje);
// Why a plan must not be made (empty when it may): the number, the amount, the first date
// (which may be before today).
QString recusaPlano(const Money& aParcelar, int n, const QDate& primeiro, const QDate& hoje);
// The plan's instalments with a cheque each, numbered on from the first one.
QList<NovaParcela> comCheques(const QList<NovaParcela>& l, const Cheque& primeiro);

// ---- the payables list
enum class Mostrar { Todas, Pagas, APagar };
ListQuery lista(Mostrar m = Mostrar::Todas);
enum class Filtro { Codigo, Descricao, Valor, Fornecedor };
// Payables not deleted whose code, value or supplier equals the value (an int, a Money, a
// key) or whose description contains the text. nullopt when the value isn't one.
ListQuery pesquisa(Filtro f, const QVariant& valor);
// Whether the payable has an unpaid instalment.
bool temParcelaAberta(int idPagar, Database& db = Database::session());

// Soft delete from the list, in one transaction: the paid instalments' money back into the
// open register (a payment of an earlier register, or one whose cheque withdrawal stays on
// record, with an ADIC_CAIXA entry of today naming the payable; such a payment without cheque
// stays its register's exit, its instalment marked FORA_DA_CONTA), EXCLUIDO 'S' and the
// audit row.
// Refused with the register's message, nothing changed, when money must go back and no
// register is open. parcelasPagasLidas: the list's PARCELAS_PAGAS, how many instalments were
// paid when it read the payable. Returns the amounts given back (one per paid instalment), or
// nullopt when the register refused. Throws SqlError: RegistroJaExcluido when it was deleted
// already, RegistroAusente when it is gone or its instalments were paid (or removed) since the
// list read it; nothing is then written.
std::optional<QList<Money>> excluir(int idPagar, int parcelasPagasLidas, Database& db = Database::session());

// ---- the payables report
enum class SelecaoRelatorio { Todas, APagar, Pagas };
struct LinhaRelatorio {
    int idPagar = 0;
    QString descricao;   // "DESCRICAO - supplier" and " (CHNº 101 / BANCO)" with a cheque
    Money valor;
    QDate vencimento;
    QString atraso;
};
struct Relatorio {
    QList<LinhaRelatorio> linhas;
    int total = 0;
    Money valorTotal, pagas, atrasadas, agendadas;
};
// "Atraso de N dia(s)", "Prazo para Hoje", "Resta(m) N dia(s) de Prazo"; a paid one
// "QUITADA DIA dd/mm/yyyy".
QString textoAtraso(const QDate& vencimento, const QDate& pagamento, const QDate& hoje);
Relatorio relatorio(const QDate& de, const QDate& ate, SelecaoRelatorio s, const QDate& hoje,
                    Database& db = Database::session());

} // namespace Pagar
