#pragma once
// What the payroll and employee reports print: the monthly payroll, a salesman's and a
// royalty holder's monthly statement, the list of payment lines. A month is a month of a
// year; lines annulled (their own code or their order in the recycle bin) are left out.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>

namespace RelatoriosPessoal {

// The employees the payroll is generated for (active, not the default one, not in the recycle
// bin) who have no salary line due in that month of that year; empty when it is generated.
QStringList semFolha(int mes, int ano, Database& db = Database::session());

struct LinhaFolha {
    QString nome;
    Money bruto;      // salary lines
    Money extras;     // other credits
    Money descontos;  // other discounts
    Money inss;       // INSS lines
    Money liquido;    // credits less discounts
};
// One row per active employee who is not a salesman (the default one aside), by name.
QList<LinhaFolha> folha(int mes, int ano, Database& db = Database::session());

struct Credito {
    int pedido = 0;          // 0: a credit of no order
    QString cliente;         // the order's customer, or the line's description
    Money valorPedido;       // the order's receivable
    Money percentual;        // the order's commission rate
    Money valor;             // the line's value
    bool temPedido = false;
};
struct Desconto {
    QDate data;
    QString descricao;
    Money valor;
};
struct Extrato {
    QList<Credito> creditos;
    QList<Desconto> descontos;
    Money totalPedidos, totalCreditos, totalDescontos;
    Money total() const { return totalCreditos - totalDescontos; }
    bool vazio() const { return creditos.isEmpty() && descontos.isEmpty(); }
};
// A salesman's month: his credits (of existing orders, and those of no order) and discounts.
Extrato vendedor(const QString& funcionario, int mes, int ano, Database& db = Database::session());
// A royalty holder's month: each line with its own value (discounts as deductions).
Extrato direitos(const QString& fornecedor, int mes, int ano, Database& db = Database::session());

struct Escolha {
    QString chave;
    QString nome;
};
// Royalty holders (suppliers with PAGAR_ROY 'S' not in the recycle bin), by name.
QList<Escolha> detentoresDireitos(Database& db = Database::session());

// The payment lines list: all, paid only or unpaid only, by due date.
enum class Situacao { Todos, Pagos, APagar };
struct LinhaPagamento {
    QString nome;
    QDate vencimento, pagamento;
    QChar tipo;
    QString descricao;
    Money valor;
};
QList<LinhaPagamento> pagamentos(Situacao s, Database& db = Database::session());
// Credits less discounts.
Money totalPagamentos(const QList<LinhaPagamento>& linhas);

} // namespace RelatoriosPessoal
