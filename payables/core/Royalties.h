#pragma once
// Royalty entries (ROYAULTS_PAGAMENTO): what the store owes each royalty holder, written by
// each paid sale or typed by hand, summed per holder and month, paid out of the open register.
//
// An entry counts only while it is not deleted (ANULACAO.COD_GERAL_ROY_P) and its order, when
// it has one, is not deleted (ANULACAO.ID_PEDIDO); hand entries carry order 0. Months are
// matched by number whatever the year: an unpaid March entry of an earlier year is counted
// and paid with this March.
//
// Every movement of money leaves its movement row in the same transaction as the change it
// pays for and its audit row: a payment a RET_CAIXA row, the correction of a paid entry one
// RET_CAIXA (more paid) or ADIC_CAIXA (less paid) row, the deletion of a paid entry an
// ADIC_CAIXA row. With a short register, or none, nothing is written and the register's
// message has been shown.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <optional>

namespace Royalties {

inline const QString FornecedorInvalido = QStringLiteral("Fornecedor Inválido");
inline const QString DescricaoInvalida = QStringLiteral("Descrição Inválida");
inline const QString ValorInvalido = QStringLiteral("Valor Inválido!");

// A refusal the user is told about (empty: the register already told them).
struct Recusa {
    QString mensagem;
    QString campo; // objectName of the control to focus, if any
};

struct Entrada {
    int codigo = 0;          // COD_GERAL_ROY_P
    QString idFornecedor;
    QString nomeFornecedor;
    QDate vencimento;
    QString descricao;
    Money valor;
    QDate pagamento;         // null while unpaid
    int idPedido = 0;
    bool paga() const { return pagamento.isValid(); }
};

// A visible entry; nullopt when there is none (deleted, or its order deleted).
std::optional<Entrada> ler(int codigo, Database& db = Database::session());

// ---- the list
enum class Ordem { Vencimento, VencimentoNome, NomeVencimento };
ListQuery lista(Ordem o = Ordem::Vencimento);
enum class Filtro { Fornecedor, Mes, Descricao, Valor };
// The visible entries whose holder's name or description contains the text (bound, matched
// literally), whose due month is the number, or whose value equals the amount; by due date.
ListQuery pesquisa(Filtro f, const QVariant& valor);
// The month a "Mês" filter text names: 1 to 12; 0 for an empty text (everything); nullopt
// for anything else.
std::optional<int> mesDigitado(const QString& texto);

// ---- month totals of a holder
struct Totais {
    Money aPagar;
    Money pago;
};
Totais totais(const QString& idFornecedor, int mes, Database& db = Database::session());
// "Total a Pagar no Mês 03: R$ 150,00" and "Total Pago no Mês 03: R$ 30,00".
QString legendaAPagar(int mes, const Money& valor);
QString legendaPago(int mes, const Money& valor);

// Pays the holder's month: in one transaction, marks paid today exactly the visible unpaid
// entries of that holder and month, sums them, takes the sum out of the register's cash with
// its RET_CAIXA row ("PAGAMENTO DE ROYALTIES DO MÊS 03 A " + name) and writes the audit row
// (naming the entry codigoAtual). Returns the amount paid: zero when nothing was left to pay
// (nothing written); nullopt when the register refused (its message was shown, nothing
// written). Throws SqlError.
std::optional<Money> pagarMes(const QString& idFornecedor, int mes, int codigoAtual,
                              Database& db = Database::session());

// ---- the editor
struct Dados {
    QString idFornecedor;
    QDate vencimento;
    QString descricao;
    Money valor;
};
// The checks of a confirmation, in order. Throws Recusa.
void conferir(const Dados& d);
// A hand entry ('+', order 0) with its audit row; returns its key. Throws Recusa, SqlError.
int incluir(const Dados& d, Database& db = Database::session());
// Alters an entry from its stored values. A paid entry stays paid and only the difference
// moves through the register (one movement row). Returns the difference moved (positive:
// out of the register); nullopt when the register refused (message shown, nothing written).
// pagaLida: the entry was paid when the editor read it. Throws Recusa, SqlError:
// RegistroAusente (nothing written) when the entry was deleted, or paid, since it was read.
std::optional<Money> alterar(int codigo, const Dados& d, bool pagaLida, Database& db = Database::session());
// Deletes the entry into the recycle bin with its audit row; a paid entry's money goes back
// into the register with an ADIC_CAIXA row. Returns the amount given back (zero for an
// unpaid entry); nullopt when the register refused. pagaLida: the list showed it paid.
// Throws SqlError: RegistroJaExcluido when it was deleted already, RegistroAusente when it
// is gone or no longer paid or unpaid as shown; nothing is then written.
std::optional<Money> excluir(int codigo, bool pagaLida, Database& db = Database::session());

} // namespace Royalties
