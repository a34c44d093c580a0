/*
 * Counts the rows of a fixed list of fifteen tables for the record-count screen. tabelas() holds
 * the list, built once. contar() checks that a name belongs to that list before putting it into a
 * COUNT statement. contarTodas() walks the list in order and calls contar() for each table, so one
 * failing table ends the whole call with its exception and no partial list is returned.
 */
#include "ContagemRegistros.h"

#include "Sql.h"

#include <stdexcept>

namespace ContagemRegistros {

const QList<Tabela>& tabelas()
{
    // Built on the first call and shared by every later one; the screen shows the tables in this
    // order.
    static const QList<Tabela> lista = {
        {QStringLiteral("Usuários:"), QStringLiteral("USUARIO")},
        {QStringLiteral("Clientes:"), QStringLiteral("CLIENTE")},
        {QStringLiteral("Matéria-Prima:"), QStringLiteral("MATERIA")},
        {QStringLiteral("Entrada de Matéria-Prima:"), QStringLiteral("ENTRADA_MATERIA")},
        {QStringLiteral("Produtos:"), QStringLiteral("PRODUTO")},
        {QStringLiteral("Conjuntos:"), QStringLiteral("CONJUNTO")},
        {QStringLiteral("Cores de Produtos:"), QStringLiteral("COR_PRODUTO")},
        {QStringLiteral("Cheques:"), QStringLiteral("CHEQUE")},
        {QStringLiteral("Pedidos:"), QStringLiteral("PEDIDO")},
        {QStringLiteral("Contas a Receber:"), QStringLiteral("RECEBER")},
        {QStringLiteral("Contas a Pagar:"), QStringLiteral("PAGAR")},
        {QStringLiteral("Funcionários:"), QStringLiteral("FUNCIONARIO")},
        {QStringLiteral("Pagamentos de Funcionários:"), QStringLiteral("FUNCIONARIO_PAGAMENTO")},
        {QStringLiteral("Fornecedores:"), QStringLiteral("FORNECEDOR")},
        {QStringLiteral("Logs:"), QStringLiteral("LOG")},
    };
    return lista;
}

qint64 contar(const QString& tabela)
{
    // A table name is an identifier and cannot be bound as a value, so the statement is
    // built from the name; only the names of the fixed list above ever get here.
    bool conhecida = false;
    for (const Tabela& t : tabelas())
        if (t.tabela == tabela)
            conhecida = true;
    if (!conhecida)
        throw std::invalid_argument("table not in the record-count list");
    Sql q(QStringLiteral("SELECT COUNT(*) AS TOTAL FROM ") + tabela);
    q.exec();
    // COUNT(*) without GROUP BY always yields exactly one row, so a single next() lands on it.
    q.next();
    return q.int64(QStringLiteral("TOTAL"));
}

QList<Contagem> contarTodas()
{
    QList<Contagem> out;
    for (const Tabela& t : tabelas())
        out.append(Contagem{t, contar(t.tabela)});
    return out;
}

} // namespace ContagemRegistros
