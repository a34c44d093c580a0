#pragma once
// Employee payment lines (FUNCIONARIO_PAGAMENTO): credits '+' and discounts '-' with a due
// date; the month's totals of an employee; paying an employee's month from the open
// register; lines entered, altered and deleted by hand; the monthly salary and social-
// security lines.
//
// Every money movement goes through ControleCaixa and leaves its register row: RET_CAIXA for
// money out, ADIC_CAIXA for money in, each naming the employee. A line is annulled by an
// ANULACAO row holding its code; lines of an annulled order are left out too (a line of no
// order, 0 or NULL, never is).

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>

namespace PagFuncionarios {

inline const QString DescricaoFolha = QStringLiteral("FOLHA DE PAGAMENTO MENSAL");
inline const QString DescricaoInss = QStringLiteral("DESCONTO MENSAL INSS");

// The open register refused the movement (its message was shown) or there is none: nothing
// was written.
struct Recusa : std::runtime_error {
    Recusa() : std::runtime_error("register refused") {}
};

// The list's selections.
enum class Filtro { Todos, Funcionario, Cpf, Mes, Descricao, Valor };
enum class Ordem { Vencimento, Alfabetica };
// The lines not annulled with their employee. A month is 1..12 (any year); a value is read
// as '1.234,56'. A month or value that can't be read throws std::invalid_argument.
ListQuery lista(Filtro f = Filtro::Todos, const QString& texto = {}, Ordem o = Ordem::Vencimento);
// Reads the month typed in the filter: 1..12, else nullopt.
std::optional<int> lerMes(const QString& texto);

struct Linha {
    int codigo = 0;
    QString funcionario;      // the employee's key
    QString nome;
    QDate vencimento;
    QChar tipo = u'-';
    QString descricao;
    Money valor;
    QDate pagamento;          // invalid while unpaid
    int pedido = 0;
    bool pago() const { return pagamento.isValid(); }
};
std::optional<Linha> ler(int codigo, Database& db = Database::session());

// Totals of an employee's month (month number, any year), lines not annulled.
struct TotaisMes {
    Money aPagar;   // unpaid credits less unpaid discounts
    Money pago;     // paid credits less paid discounts
};
TotaisMes totaisMes(const QString& funcionario, int mes, Database& db = Database::session());

// Pays the employee's month: in one transaction the unpaid lines that make the amount are
// marked paid today and the amount moves through the register (a positive month leaves it
// with a RET_CAIXA row, a negative one enters it with an ADIC_CAIXA row), with the audit
// row. Returns the amount paid (zero: nothing to pay, nothing written). Throws Recusa or
// SqlError.
Money pagarMes(const QString& funcionario, const QString& nome, int mes, Database& db = Database::session());

// A new line entered by hand (ID_PEDIDO left to its default 0); returns its code.
int incluir(const Linha& l, Database& db = Database::session());
// Rewrites a line. When it is paid, the register takes or gives the difference the change
// makes to what was paid (a credit raised pays more out, a discount raised takes more in).
// `lida` is the line as the editor read it: one deleted (or its order deleted), gone, or paid
// or undone elsewhere since is not written (RegistroAusente). Throws Recusa or SqlError.
void alterar(int codigo, const Linha& nova, const Linha& lida, Database& db = Database::session());
// Annuls a line that the list showed paid (pagoLido) or open. A paid credit's value comes back
// into the register; a paid discount's value is paid out. Throws Recusa or SqlError:
// RegistroJaExcluido when it was annulled already, RegistroAusente when it is gone or no longer
// paid or open as shown; nothing is then written.
void excluir(int codigo, bool pagoLido, Database& db = Database::session());

// Why a deleted line can't come back from the recycle bin, or empty when it can: a month's
// salary or INSS line whose month was generated again after it was deleted (bringing it back
// would pay or discount the month twice).
QString recusaRestauracao(const QString& chave, Database& db = Database::session());
inline const QString TextoFolhaGeradaDeNovo =
    QStringLiteral("A Folha deste Mês já foi Gerada Novamente para este Funcionário! Restaurar este Lançamento o "
                   "Deixaria em Dobro no Mês.");
// Gives the recycle bin the rule above.
void registrarNaLixeira();

// ---- the monthly payroll

// The due date of the month's payroll: the parameter's day, no later than the month's last
// day (February: the 28th, also in leap years).
QDate vencimentoFolha(int dia, int mes, int ano);
// The social-security discount of a salary at a rate in percent, to the cent (half up).
Money descontoInss(const Money& salario, const Money& percentual);

enum class Geracao {
    Gerada,          // lines written
    JaGerada,        // every employee has the month's salary line: ask before regenerating
    JaPaga,          // regenerating: every employee's salary line of the month is paid, nothing written
    SemFuncionarios, // no active employee to generate for
    DiaInvalido,     // DATAFOLHAPAG outside 1..31
};
// The payroll of hoje's month: a salary line (and an INSS line when the rate is above zero)
// for each active employee, not the default one nor one in the recycle bin, who has no salary
// line due in that month of that year; his INSS line only when the month has no live one of
// his (one line of each kind per employee and month). With regerar, the month's unpaid salary and INSS lines
// go first (paid ones stay, and their employees are not paid twice). One transaction, under a
// lock so two workstations never generate the same month twice. `gerados` receives how many
// employees got lines.
Geracao gerarFolha(const QDate& hoje, int diaFolha, bool regerar, int* gerados = nullptr,
                   Database& db = Database::session());

} // namespace PagFuncionarios
