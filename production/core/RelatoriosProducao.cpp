/*
 * Reads what the production sheets, the travel route and the batches report show for production
 * batches (REPASSE). Each sheet reader calls one SP_CONS_PRODUCAO_ procedure with the batch key,
 * groups its rows here to sum QTD per product, set, or product and colour, and copies each row
 * into a plain struct. marcarRepassado is the one writer, flagging the batch and logging it in one
 * transaction. saldoDeDias is a text helper for the report's day count.
 */
#include "RelatoriosProducao.h"

#include "Anulacoes.h"
#include "ItensPedido.h"
#include "Sessao.h"

namespace RelatoriosProducao {

QList<LinhaGeral> geral(int repasse, Database& db)
{
    // Grouping by the product key leaves one PRODUTO row per group, so MAX only carries its
    // columns out of the GROUP BY. UNIDADES_CAIXA is coalesced to 0, so caixas() and pecas() give
    // 0 for products not sold in boxes. A product missing from PRODUTO still gets a row, with NULL
    // reference and description.
    Sql q(QStringLiteral("SELECT G.ID_PRODUTO, SUM(G.QTD) AS QTD, MAX(P.REFERENCIA) AS REFERENCIA, "
                         "MAX(P.DESCRICAO) AS DESCRICAO, MAX(COALESCE(P.UNIDADES_CAIXA, 0)) AS UNIDADES_CAIXA "
                         "FROM SP_CONS_PRODUCAO_GERAL(:R) G LEFT JOIN PRODUTO P ON P.ID_PRODUTO = G.ID_PRODUTO "
                         "GROUP BY G.ID_PRODUTO ORDER BY G.ID_PRODUTO"),
          db);
    q.bind(QStringLiteral("R"), repasse).exec();
    QList<LinhaGeral> out;
    while (q.next()) {
        LinhaGeral l;
        l.idProduto = q.integer(QStringLiteral("ID_PRODUTO"));
        l.referencia = q.text(QStringLiteral("REFERENCIA"));
        l.descricao = q.text(QStringLiteral("DESCRICAO"));
        l.qtd = q.integer(QStringLiteral("QTD"));
        l.unidadesCaixa = q.integer(QStringLiteral("UNIDADES_CAIXA"));
        out << l;
    }
    return out;
}

QList<LinhaConjunto> conjuntos(int repasse, Database& db)
{
    // Same shape as geral: quantities are summed per set, and the description is carried through
    // MAX.
    Sql q(QStringLiteral("SELECT G.ID_CONJUNTO, SUM(G.QTD) AS QTD, MAX(C.DESCRICAO) AS DESCRICAO "
                         "FROM SP_CONS_PRODUCAO_CONJ(:R) G LEFT JOIN CONJUNTO C ON C.ID_CONJUNTO = G.ID_CONJUNTO "
                         "GROUP BY G.ID_CONJUNTO ORDER BY G.ID_CONJUNTO"),
          db);
    q.bind(QStringLiteral("R"), repasse).exec();
    QList<LinhaConjunto> out;
    while (q.next())
        out << LinhaConjunto{q.integer(QStringLiteral("ID_CONJUNTO")), q.text(QStringLiteral("DESCRICAO")),
                             q.integer(QStringLiteral("QTD"))};
    return out;
}

QList<LinhaAcabamento> acabamento(int repasse, Acabamento qual, Database& db)
{
    // One statement a kind, in the order of Acabamento: the procedure, its colour column and
    // the catalogue table of the colours.
    static const char* const porAcabamento[] = {
        "SELECT G.ID_PRODUTO, G.ID_COR AS ACAB, SUM(G.QTD) AS QTD, MAX(P.DESCRICAO) AS DESCRICAO, MAX(T.SIGLA) AS SIGLA "
        "FROM SP_CONS_PRODUCAO_PINTURA(:R) G LEFT JOIN PRODUTO P ON P.ID_PRODUTO = G.ID_PRODUTO "
        "LEFT JOIN COR T ON T.ID_COR = G.ID_COR WHERE COALESCE(G.ID_COR, 0) <> :PADRAO "
        "GROUP BY G.ID_PRODUTO, G.ID_COR ORDER BY G.ID_PRODUTO, G.ID_COR",
        "SELECT G.ID_PRODUTO, G.ID_ESTOFADO AS ACAB, SUM(G.QTD) AS QTD, MAX(P.DESCRICAO) AS DESCRICAO, MAX(T.SIGLA) AS SIGLA "
        "FROM SP_CONS_PRODUCAO_ESTOFADO(:R) G LEFT JOIN PRODUTO P ON P.ID_PRODUTO = G.ID_PRODUTO "
        "LEFT JOIN ESTOFADO T ON T.ID_ESTOFADO = G.ID_ESTOFADO WHERE COALESCE(G.ID_ESTOFADO, 0) <> :PADRAO "
        "GROUP BY G.ID_PRODUTO, G.ID_ESTOFADO ORDER BY G.ID_PRODUTO, G.ID_ESTOFADO",
        "SELECT G.ID_PRODUTO, G.ID_ESTOFADO AS ACAB, SUM(G.QTD) AS QTD, MAX(P.DESCRICAO) AS DESCRICAO, MAX(T.SIGLA) AS SIGLA "
        "FROM SP_CONS_PRODUCAO_ESTOFADO_SEP(:R) G LEFT JOIN PRODUTO P ON P.ID_PRODUTO = G.ID_PRODUTO "
        "LEFT JOIN ESTOFADO T ON T.ID_ESTOFADO = G.ID_ESTOFADO WHERE COALESCE(G.ID_ESTOFADO, 0) <> :PADRAO "
        "GROUP BY G.ID_PRODUTO, G.ID_ESTOFADO ORDER BY G.ID_PRODUTO, G.ID_ESTOFADO",
        "SELECT G.ID_PRODUTO, G.ID_ESTOFADO AS ACAB, SUM(G.QTD) AS QTD, MAX(P.DESCRICAO) AS DESCRICAO, MAX(T.SIGLA) AS SIGLA "
        "FROM SP_CONS_PRODUCAO_MACARRAO(:R) G LEFT JOIN PRODUTO P ON P.ID_PRODUTO = G.ID_PRODUTO "
        "LEFT JOIN ESTOFADO T ON T.ID_ESTOFADO = G.ID_ESTOFADO WHERE COALESCE(G.ID_ESTOFADO, 0) <> :PADRAO "
        "GROUP BY G.ID_PRODUTO, G.ID_ESTOFADO ORDER BY G.ID_PRODUTO, G.ID_ESTOFADO",
    };
    // The catalogue's row that stands for none is not painted or upholstered.
    const std::optional<int> padrao = qual == Acabamento::Pintura ? ItensPedido::semCor() : ItensPedido::semEstofado();
    // The enum value is the array index, so the four statements must stay in the enumerator order.
    // Only Pintura reads the COR catalogue; the other three share ESTOFADO and its "none" row.
    Sql q(QString::fromLatin1(porAcabamento[static_cast<int>(qual)]), db);
    // When the catalogue has no "none" row, -1 is bound. A missing colour is coalesced to 0, so
    // those rows still pass the filter.
    q.bind(QStringLiteral("R"), repasse).bind(QStringLiteral("PADRAO"), padrao.value_or(-1)).exec();
    QList<LinhaAcabamento> out;
    while (q.next()) {
        LinhaAcabamento l;
        l.idProduto = q.integer(QStringLiteral("ID_PRODUTO"));
        l.descricao = q.text(QStringLiteral("DESCRICAO"));
        l.qtd = q.integer(QStringLiteral("QTD"));
        // A row whose ACAB reads 0 shows "XXXXX" instead of a catalogue abbreviation.
        l.sigla = q.integer(QStringLiteral("ACAB")) != 0 ? q.text(QStringLiteral("SIGLA")) : QStringLiteral("XXXXX");
        out << l;
    }
    return out;
}

QList<LinhaRota> rota(int repasse, Database& db)
{
    // Gives one row per RECEBER row of each order, so an order with three receivables appears
    // three times. The inner joins drop orders without a receivable or a client. ID_PEDIDO <> 0
    // leaves out the batch's rows that are not orders.
    Sql q(QStringLiteral("SELECT C.ID_CLIENTE, C.NOME_FANTASIA, C.ENDERECO, C.CIDADE, C.ESTADO, R.ID_PEDIDO, R.VALOR "
                         "FROM REPASSE_PEDIDO RP JOIN RECEBER R ON R.ID_PEDIDO = RP.ID_PEDIDO "
                         "JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
                         "WHERE RP.ID_REPASSE = :R AND RP.ID_PEDIDO <> 0 "
                         "ORDER BY C.CIDADE, C.ESTADO, R.ID_PEDIDO, R.ID_RECEBER"),
          db);
    q.bind(QStringLiteral("R"), repasse).exec();
    QList<LinhaRota> out;
    while (q.next()) {
        LinhaRota l;
        l.cidade = q.text(QStringLiteral("CIDADE")) + u'-' + q.text(QStringLiteral("ESTADO"));
        l.idPedido = q.integer(QStringLiteral("ID_PEDIDO"));
        l.nomeFantasia = q.text(QStringLiteral("NOME_FANTASIA"));
        l.endereco = q.text(QStringLiteral("ENDERECO"));
        l.valor = q.money(QStringLiteral("VALOR"));
        out << l;
    }
    return out;
}

void marcarRepassado(int repasse, bool producao, Database& db)
{
    // The flag and its audit row commit together; producao only chooses the wording of the audit
    // text.
    Transaction tx(db);
    Sql(QStringLiteral("UPDATE REPASSE SET REPASSADO = 'S' WHERE ID_REPASSE = :R"), db).bind(QStringLiteral("R"), repasse).exec();
    RegistrarLog((producao ? QStringLiteral("Imprimiu Repasse de Produção de No. ") : QStringLiteral("Imprimiu Entrega de Produtos de No. "))
                     + QString::number(repasse),
                 db);
    tx.commit();
}

QList<LinhaRelatorio> relatorio(OpcaoRelatorio opcao, Database& db)
{
    QString filtro;
    // Todas adds no filter. NaoConcluidas coalesces, so a NULL CONCLUIDO counts as not concluded,
    // while Concluidas needs exactly 'S'.
    if (opcao == OpcaoRelatorio::Concluidas)
        filtro = QStringLiteral(" AND R.CONCLUIDO = 'S'");
    else if (opcao == OpcaoRelatorio::NaoConcluidas)
        filtro = QStringLiteral(" AND COALESCE(R.CONCLUIDO, 'N') = 'N'");
    Sql q(QStringLiteral("SELECT R.ID_REPASSE, R.DATA, R.CONCLUIDO FROM REPASSE R WHERE ") + Anulacoes::naoAnulado("R.ID_REPASSE")
              + filtro + QStringLiteral(" ORDER BY R.ID_REPASSE"),
          db);
    q.exec();
    QList<LinhaRelatorio> out;
    while (q.next())
        out << LinhaRelatorio{q.integer(QStringLiteral("ID_REPASSE")), q.date(QStringLiteral("DATA")),
                              q.text(QStringLiteral("CONCLUIDO")) == QLatin1String("S")};
    return out;
}

QString saldoDeDias(const QDate& data, const QDate& hoje)
{
    // daysTo counts from the batch's date to hoje. A date 3 days before hoje gives 3 and the
    // "started" text; 2 days after gives -2 and "Resta(m) 2 dia(s) de Prazo". An invalid date is
    // taken as 0 and reads as started today.
    const qint64 d = data.isValid() ? data.daysTo(hoje) : 0;
    if (d > 0)
        return QStringLiteral("Inciciada a %1 dia(s) atrás").arg(d);
    if (d == 0)
        return QStringLiteral("Iniciada Hoje");
    return QStringLiteral("Resta(m) %1 dia(s) de Prazo").arg(-d);
}

} // namespace RelatoriosProducao
