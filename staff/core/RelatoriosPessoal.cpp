/*
 * Builds the payroll and staff statements from the payment tables with one parameterised query per
 * report, each bound to a month's first and last day through ligarMes. semFolha and folha read
 * FUNCIONARIO_PAGAMENTO against the employees. vendedor and direitos each read their own payment
 * table with the DadosPedido subselects and hand the cursor to extrato, which splits the lines
 * into credits and discounts and keeps the totals. pagamentos lists lines by paid state and
 * totalPagamentos nets them. Annulled rows are filtered in SQL through the Anulacoes conditions.
 */
#include "RelatoriosPessoal.h"

#include "Anulacoes.h"
#include "Funcionarios.h"
#include "PagFuncionarios.h"

namespace RelatoriosPessoal {

namespace {

QDate inicioMes(int mes, int ano) { return QDate(ano, mes, 1); }
// The first of the next month less one day, so February 2024 ends on the 29th and December ends on
// the 31st, since addMonths rolls into the next year.
QDate fimMes(int mes, int ano) { return QDate(ano, mes, 1).addMonths(1).addDays(-1); }

// Every query here filters with BETWEEN :INICIO AND :FIM, which is inclusive on both ends, so a
// line due on the month's last day is counted.
void ligarMes(Sql& q, int mes, int ano)
{
    q.bind(QStringLiteral("INICIO"), inicioMes(mes, ano)).bind(QStringLiteral("FIM"), fimMes(mes, ano));
}

// Subselects of an order's receivable: its value and its customer's name (the first one).
const QString DadosPedido = QStringLiteral(
    "(SELECT FIRST 1 R.VALOR FROM RECEBER R WHERE R.ID_PEDIDO = X.ID_PEDIDO ORDER BY R.ID_RECEBER) AS VALOR_PEDIDO, "
    "(SELECT FIRST 1 C.NOME FROM RECEBER R JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
    " WHERE R.ID_PEDIDO = X.ID_PEDIDO ORDER BY R.ID_RECEBER) AS CLIENTE, "
    "(SELECT P.COMISSAO FROM PEDIDO P WHERE P.ID_PEDIDO = X.ID_PEDIDO) AS PERC_PEDIDO, "
    "(SELECT COUNT(*) FROM PEDIDO P WHERE P.ID_PEDIDO = X.ID_PEDIDO) AS EXISTE_PEDIDO ");

} // namespace

QStringList semFolha(int mes, int ano, Database& db)
{
    // The NOT EXISTS only looks for a non-annulled line with the salary description due inside the
    // month, so an employee who has only other lines that month is still listed. Unlike folha,
    // salesmen are not excluded here.
    Sql q(QStringLiteral("SELECT F.NOME FROM FUNCIONARIO F WHERE F.DEMITIDO = 'N' AND F.ID_FUNCIONARIO <> :PADRAO AND ")
              + Anulacoes::naoAnulado("F.ID_FUNCIONARIO")
              + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM FUNCIONARIO_PAGAMENTO FP "
                               "WHERE FP.ID_FUNCIONARIO_PAGAMENTO = F.ID_FUNCIONARIO AND FP.DESCRICAO = :FOLHA "
                               "AND FP.DATA_VENC BETWEEN :INICIO AND :FIM AND ")
              + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(") ORDER BY F.NOME"),
          db);
    // The default employee is left out by key in both the outer query and the payroll.
    q.bind(QStringLiteral("PADRAO"), Funcionarios::Padrao).bind(QStringLiteral("FOLHA"), PagFuncionarios::DescricaoFolha);
    ligarMes(q, mes, ano);
    q.exec();
    QStringList out;
    // Only the names come back, in NOME order.
    while (q.next())
        out << q.text(0);
    return out;
}

QList<LinhaFolha> folha(int mes, int ano, Database& db)
{
    // The month's lines are read once, summed by employee and kind, and joined to the
    // employees (one without lines shows zeros).
    Sql q(QStringLiteral("SELECT F.NOME, COALESCE(M.BRUTO, 0) AS BRUTO, COALESCE(M.EXTRAS, 0) AS EXTRAS, "
                         "COALESCE(M.DESCONTOS, 0) AS DESCONTOS, COALESCE(M.INSS, 0) AS INSS FROM FUNCIONARIO F "
                         "LEFT JOIN (SELECT FP.ID_FUNCIONARIO_PAGAMENTO AS ID, "
                         "SUM(CASE WHEN FP.TIPO = '+' AND FP.DESCRICAO = :FOLHA THEN FP.VALOR ELSE 0 END) AS BRUTO, "
                         "SUM(CASE WHEN FP.TIPO = '+' AND FP.DESCRICAO <> :FOLHA THEN FP.VALOR ELSE 0 END) AS EXTRAS, "
                         "SUM(CASE WHEN FP.TIPO = '-' AND FP.DESCRICAO <> :INSS THEN FP.VALOR ELSE 0 END) AS DESCONTOS, "
                         "SUM(CASE WHEN FP.TIPO = '-' AND FP.DESCRICAO = :INSS THEN FP.VALOR ELSE 0 END) AS INSS "
                         "FROM FUNCIONARIO_PAGAMENTO FP WHERE FP.DATA_VENC BETWEEN :INICIO AND :FIM AND ")
              + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" AND ") + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO")
              + QStringLiteral(" GROUP BY FP.ID_FUNCIONARIO_PAGAMENTO) M ON M.ID = F.ID_FUNCIONARIO "
                               "WHERE F.DEMITIDO = 'N' AND F.REPRESENTANTE = 'N' AND F.ID_FUNCIONARIO <> :PADRAO "
                               "ORDER BY F.NOME, F.ID_FUNCIONARIO"),
          db);
    q.bind(QStringLiteral("PADRAO"), Funcionarios::Padrao)
        .bind(QStringLiteral("FOLHA"), PagFuncionarios::DescricaoFolha)
        .bind(QStringLiteral("INSS"), PagFuncionarios::DescricaoInss);
    ligarMes(q, mes, ano);
    q.exec();
    QList<LinhaFolha> out;
    // A '+' line goes to bruto when its description is the salary one and to extras otherwise. A
    // '-' line goes to inss or descontos by its description. A TIPO that is neither '+' nor '-'
    // adds to none of the four sums.
    while (q.next()) {
        LinhaFolha l;
        l.nome = q.text(0);
        l.bruto = q.money(1);
        l.extras = q.money(2);
        l.descontos = q.money(3);
        l.inss = q.money(4);
        // For example, bruto 2000, extras 300, descontos 150 and inss 220 give a liquido of 1930.
        l.liquido = l.bruto + l.extras - l.descontos - l.inss;
        out << l;
    }
    return out;
}

namespace {

// A month's statement from the lines a query gives (ID_PEDIDO, TIPO, DESCRICAO, VALOR,
// DATA_VENC and the order's data): credits of an order, or of none, and discounts. With
// soPedidosExistentes a credit naming an order that is not there is left out.
Extrato extrato(Sql& q, bool soPedidosExistentes)
{
    Extrato e;
    while (q.next()) {
        const int pedido = q.integer(QStringLiteral("ID_PEDIDO"));
        const Money valor = q.money(QStringLiteral("VALOR"));
        // Any TIPO other than "+" is a discount. It keeps its due date and description and is
        // never checked against its order.
        if (q.text(QStringLiteral("TIPO")) != QLatin1String("+")) {
            e.descontos << Desconto{q.date(QStringLiteral("DATA_VENC")), q.text(QStringLiteral("DESCRICAO")), valor};
            e.totalDescontos += valor;
            continue;
        }
        // When soPedidosExistentes is set, a credit whose nonzero order has an EXISTE_PEDIDO count
        // of zero is dropped before it reaches any total.
        if (soPedidosExistentes && pedido != 0 && q.integer(QStringLiteral("EXISTE_PEDIDO")) == 0)
            continue;
        Credito c;
        c.pedido = pedido;
        c.temPedido = pedido != 0;
        // A credit of no order shows its own description in the cliente column and zero for the
        // order value and rate. Because of this, totalPedidos grows only with order credits.
        c.cliente = c.temPedido ? q.text(QStringLiteral("CLIENTE")) : q.text(QStringLiteral("DESCRICAO"));
        c.valorPedido = c.temPedido ? q.money(QStringLiteral("VALOR_PEDIDO")) : Money();
        c.percentual = c.temPedido ? q.money(QStringLiteral("PERC_PEDIDO")) : Money();
        c.valor = valor;
        e.totalPedidos += c.valorPedido;
        e.totalCreditos += valor;
        e.creditos << c;
    }
    return e;
}

} // namespace

Extrato vendedor(const QString& funcionario, int mes, int ano, Database& db)
{
    // Ordering by due date and then by code keeps lines of the same day in a fixed order. The
    // DadosPedido text ends in a space, so FROM joins it correctly.
    Sql q(QStringLiteral("SELECT X.ID_PEDIDO, X.TIPO, X.DESCRICAO, X.VALOR, X.DATA_VENC, ") + DadosPedido
              + QStringLiteral("FROM FUNCIONARIO_PAGAMENTO X WHERE X.ID_FUNCIONARIO_PAGAMENTO = :FUNC "
                               "AND X.DATA_VENC BETWEEN :INICIO AND :FIM AND ")
              + Anulacoes::naoAnulado("X.COD_GERAL_F_P") + QStringLiteral(" AND ")
              + Anulacoes::vinculoNaoAnulado("X.ID_PEDIDO") + QStringLiteral(" ORDER BY X.DATA_VENC, X.COD_GERAL_F_P"),
          db);
    q.bind(QStringLiteral("FUNC"), funcionario);
    ligarMes(q, mes, ano);
    q.exec();
    return extrato(q, true);
}

Extrato direitos(const QString& fornecedor, int mes, int ano, Database& db)
{
    // This has the same shape as vendedor, but reads ROYAULTS_PAGAMENTO keyed by supplier and uses
    // that table's own code column for the annulment test.
    Sql q(QStringLiteral("SELECT X.ID_PEDIDO, X.TIPO, X.DESCRICAO, X.VALOR, X.DATA_VENC, ") + DadosPedido
              + QStringLiteral("FROM ROYAULTS_PAGAMENTO X WHERE X.ID_FORNECEDOR = :FORN "
                               "AND X.DATA_VENC BETWEEN :INICIO AND :FIM AND ")
              + Anulacoes::naoAnulado("X.COD_GERAL_ROY_P") + QStringLiteral(" AND ")
              + Anulacoes::vinculoNaoAnulado("X.ID_PEDIDO") + QStringLiteral(" ORDER BY X.DATA_VENC, X.COD_GERAL_ROY_P"),
          db);
    q.bind(QStringLiteral("FORN"), fornecedor);
    ligarMes(q, mes, ano);
    q.exec();
    // Each line prints its own value: one of no order is a line like any other.
    return extrato(q, false);
}

QList<Escolha> detentoresDireitos(Database& db)
{
    // Ordering by name and then by key keeps suppliers with equal names in a fixed order.
    Sql q(QStringLiteral("SELECT F.ID_FORNECEDOR, F.NOME FROM FORNECEDOR F WHERE F.PAGAR_ROY = 'S' AND ")
              + Anulacoes::naoAnulado("F.ID_FORNECEDOR") + QStringLiteral(" ORDER BY F.NOME, F.ID_FORNECEDOR"),
          db);
    q.exec();
    QList<Escolha> out;
    while (q.next())
        out.append({q.text(0), q.text(1)});
    return out;
}

QList<LinhaPagamento> pagamentos(Situacao s, Database& db)
{
    QString cond;
    if (s == Situacao::Pagos)
        cond = QStringLiteral(" AND FP.DATA_PAG IS NOT NULL");
    else if (s == Situacao::APagar)
        cond = QStringLiteral(" AND FP.DATA_PAG IS NULL");
    Sql q(QStringLiteral("SELECT F.NOME, FP.DATA_VENC, FP.DATA_PAG, FP.TIPO, FP.DESCRICAO, FP.VALOR "
                         "FROM FUNCIONARIO_PAGAMENTO FP JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO "
                         "WHERE ")
              + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" AND ")
              + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO") + cond
              + QStringLiteral(" ORDER BY FP.DATA_VENC, F.NOME, FP.COD_GERAL_F_P"),
          db);
    q.exec();
    QList<LinhaPagamento> out;
    while (q.next())
        out.append({q.text(0), q.date(1), q.date(2), q.text(3).startsWith(u'-') ? u'-' : u'+', q.text(4), q.money(5)});
    return out;
}

// Credits add and discounts subtract, so lines of +100, -30 and +5 total 75. An empty list gives a
// default Money.
Money totalPagamentos(const QList<LinhaPagamento>& linhas)
{
    Money t;
    for (const LinhaPagamento& l : linhas)
        t += l.tipo == u'-' ? -l.valor : l.valor;
    return t;
}

} // namespace RelatoriosPessoal
