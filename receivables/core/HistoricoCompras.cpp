#include "HistoricoCompras.h"

#include "Anulacoes.h"
#include "Receber.h"

namespace HistoricoCompras {

ListQuery vendas(const QString& idCliente, const QDate& hoje)
{
    ListQuery q;
    // A sale's status reads the lines of its own receivables and of the accounts its
    // instalments left (a remainder, the debt its returned cheque reopened).
    const QString daVenda = QStringLiteral("(R2.ID_PEDIDO = P.ID_PEDIDO OR ")
                            + Receber::sqlDeixadaPelaVenda(QStringLiteral("R2"), QStringLiteral("P.ID_PEDIDO")) + u')';
    q.select = QStringLiteral(
                   "SELECT P.ID_PEDIDO, P.DATA_PEDIDO, P.DATA_ENTREGA, P.FORMA_PAG, P.ID_FUNCIONARIO, F.NOME AS REPRESENTANTE, P.OBS, "
                   "P.ENTREGUE, P.ID_FORNECEDOR, SUM(R.VALOR) AS VALOR_TOTAL, R.ID_CLIENTE, "
                   "CASE WHEN EXISTS (SELECT 1 FROM RECEBER_DETALHE D JOIN RECEBER R2 ON R2.ID_RECEBER = D.ID_RECEBER "
                   "WHERE ") + daVenda + QStringLiteral(" AND D.DATA_VENC < :HOJE AND (D.DATA_BAIXA IS NULL OR ")
               + Receber::sqlEmSaldoDevedor(QStringLiteral("D"), QStringLiteral("R2"))
               + QStringLiteral(")) THEN 'A' "
                   "WHEN EXISTS (SELECT 1 FROM RECEBER_DETALHE D JOIN RECEBER R2 ON R2.ID_RECEBER = D.ID_RECEBER "
                   "WHERE ") + daVenda + QStringLiteral(" AND D.DATA_VENC >= :HOJE AND D.DATA_BAIXA IS NULL) THEN 'V' "
                   "ELSE 'O' END AS AUX_STATUS "
                   "FROM PEDIDO P JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO AND R.ID_CLIENTE = :CLIENTE "
                   "AND R.EXCLUIDO IS DISTINCT FROM 'S' "
                   "LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO AND F.REPRESENTANTE = 'S' WHERE ")
               + Anulacoes::naoAnulado("P.ID_PEDIDO")
               + QStringLiteral(" GROUP BY P.ID_PEDIDO, P.DATA_PEDIDO, P.DATA_ENTREGA, P.FORMA_PAG, P.ID_FUNCIONARIO, F.NOME, P.OBS, "
                                "P.ENTREGUE, P.ID_FORNECEDOR, R.ID_CLIENTE");
    q.bind = [idCliente, hoje](Sql& s) { s.bind(QStringLiteral("CLIENTE"), idCliente).bind(QStringLiteral("HOJE"), hoje); };
    q.order = QStringLiteral("P.DATA_PEDIDO, P.ID_PEDIDO");
    return q;
}

namespace {

Totais somar(const QString& idCliente, int idPedido, bool porVenda, Database& db)
{
    // A receivable deleted in the receivables list (its lines gone with it) is no sale any more.
    // What a sale sold is its own receivables; what was paid and what is owed for it counts the
    // accounts its instalments left too (a remainder, the debt its returned cheque reopened).
    const QString base = QStringLiteral("R.ID_CLIENTE = :C AND R.EXCLUIDO IS DISTINCT FROM 'S' AND ")
                         + Anulacoes::naoAnulado("R.ID_RECEBER");
    const QString cond = base + (porVenda ? QStringLiteral(" AND R.ID_PEDIDO = :P") : QString());
    const QString condLinhas = porVenda ? base + QStringLiteral(" AND (R.ID_PEDIDO = :P OR ")
                                              + Receber::sqlDeixadaPelaVenda(QStringLiteral("R"), QStringLiteral(":P")) + u')'
                                        : cond;
    auto bind = [&](Sql& s) {
        s.bind(QStringLiteral("C"), idCliente);
        if (porVenda)
            s.bind(QStringLiteral("P"), idPedido);
    };
    Totais t;
    Sql v(QStringLiteral("SELECT SUM(R.VALOR) AS V FROM RECEBER R WHERE ") + cond, db);
    bind(v);
    v.exec();
    v.next();
    t.vendido = v.money(QStringLiteral("V"));
    // Paid is what came in as money; owed is what is not settled (a request the cash desk has
    // not settled yet included). A sale's instalments rolled into the debt balance are owed
    // while the balance holds them; the customer owes the whole balance, whatever sale it
    // came from.
    const QString d = QStringLiteral("D"), r = QStringLiteral("R");
    Sql l(QStringLiteral("SELECT SUM(CASE WHEN ") + Receber::sqlRecebida(d) + QStringLiteral(" THEN D.VALOR ELSE 0 END) AS PAGO, "
                         "SUM(CASE WHEN ")
              + (porVenda ? Receber::sqlDevida(d, r) : QStringLiteral("D.DATA_BAIXA IS NULL"))
              + QStringLiteral(" THEN D.VALOR ELSE 0 END) AS ABERTO "
                               "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER WHERE ") + condLinhas,
          db);
    bind(l);
    l.exec();
    l.next();
    t.pago = l.money(QStringLiteral("PAGO"));
    t.aPagar = l.money(QStringLiteral("ABERTO"));
    if (!porVenda) {
        Sql saldo(QStringLiteral("SELECT RESTANTE FROM CLIENTE WHERE ID_CLIENTE = :C AND RESTANTE > 0"), db);
        saldo.bind(QStringLiteral("C"), idCliente).exec();
        if (saldo.next())
            t.aPagar += saldo.money(QStringLiteral("RESTANTE"));
    }
    return t;
}

} // namespace

Totais doCliente(const QString& idCliente, Database& db) { return somar(idCliente, 0, false, db); }
Totais daVenda(const QString& idCliente, int idPedido, Database& db) { return somar(idCliente, idPedido, true, db); }

int receberDaVenda(const QString& idCliente, int idPedido, Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST 1 R.ID_RECEBER FROM RECEBER R WHERE R.ID_CLIENTE = :C AND R.ID_PEDIDO = :P "
                         "AND R.EXCLUIDO IS DISTINCT FROM 'S' AND ")
              + Anulacoes::naoAnulado("R.ID_RECEBER") + QStringLiteral(" ORDER BY R.ID_RECEBER"),
          db);
    q.bind(QStringLiteral("C"), idCliente).bind(QStringLiteral("P"), idPedido).exec();
    return q.next() ? q.integer(QStringLiteral("ID_RECEBER")) : 0;
}

} // namespace HistoricoCompras
