/*
 * Builds and keeps a production-cost calculation. Its lines are first written as scratch items of
 * the draft order (ItensPedido::PedidoRascunho), added one at a time or copied from an existing
 * order. The caller keeps the returned keys and passes them back to read or discard only its own
 * lines. Confirming turns the lines into LinhaCalculo rows that replace CALCULO_CUSTO, and
 * resultado and necessidades read the summed material quantities from VW_CALCULO_CUSTO.
 */
#include "CalculoCusto.h"

#include "Sessao.h"

// An invalid code leaves both keys 0. A set code fills idConjunto and any other code fills
// idProduto. An absent colour or fabric colour becomes 0, which is the none value CALCULO_CUSTO
// uses.
LinhaCalculo LinhaCalculo::de(const ItemPedido& i)
{
    LinhaCalculo l;
    if (i.codigo.valido()) {
        if (i.codigo.tipo == TipoItem::Conjunto)
            l.idConjunto = i.codigo.chave;
        else
            l.idProduto = i.codigo.chave;
    }
    l.idCor = i.idCor.value_or(0);
    l.idEstofado = i.idEstofado.value_or(0);
    l.qtd = i.qtd;
    return l;
}

namespace CalculoCusto {

int adicionarLinha(const CodigoItem& codigo, int qtd)
{
    // The line is written under the draft order, so linhas and descartar can find it by the key
    // returned here.
    return ItensPedido::adicionar(ItensPedido::PedidoRascunho, codigo, qtd, std::nullopt);
}

QList<int> copiarPedido(int idPedido)
{
    // The commit comes only after the loop, so every copied line is committed together.
    Transaction tx;
    QList<int> novos;
    // Reading in key order gives new keys that follow the source order, so novos lists them in the
    // order the source items were written.
    Sql itens(QStringLiteral("SELECT ID_PRODUTO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO FROM PRODUTO_CONJUNTO_PEDIDO "
                             "WHERE ID_PEDIDO = :PEDIDO ORDER BY COD_GERAL_P_C_P"));
    itens.bind(QStringLiteral("PEDIDO"), idPedido).exec();
    while (itens.next()) {
        // A product line when ID_PRODUTO is filled, else a set line when ID_CONJUNTO is.
        const char* texto = nullptr;
        int chave = 0;
        if (itens.integer(QStringLiteral("ID_PRODUTO")) != 0) {
            texto = "INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, ID_COR, ID_ESTOFADO) "
                    "VALUES (:PEDIDO, :CHAVE, :QTD, :COR, :ESTOFADO) RETURNING COD_GERAL_P_C_P";
            chave = itens.integer(QStringLiteral("ID_PRODUTO"));
        } else if (itens.integer(QStringLiteral("ID_CONJUNTO")) != 0) {
            texto = "INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO) "
                    "VALUES (:PEDIDO, :CHAVE, :QTD, :COR, :ESTOFADO) RETURNING COD_GERAL_P_C_P";
            chave = itens.integer(QStringLiteral("ID_CONJUNTO"));
        } else {
            // An item with neither key is skipped, so novos can be shorter than the order's item
            // list.
            continue;
        }
        Sql ins(QString::fromLatin1(texto));
        ins.bind(QStringLiteral("PEDIDO"), ItensPedido::PedidoRascunho)
            .bind(QStringLiteral("CHAVE"), chave)
            .bind(QStringLiteral("QTD"), itens.integer(QStringLiteral("QTD")))
            .bind(QStringLiteral("COR"), itens.integer(QStringLiteral("ID_COR")))
            .bind(QStringLiteral("ESTOFADO"), itens.integer(QStringLiteral("ID_ESTOFADO")))
            .exec();
        // next() moves onto the row from RETURNING, which must happen before the new key can be
        // read.
        ins.next();
        novos << ins.integer(QStringLiteral("COD_GERAL_P_C_P"));
    }
    tx.commit();
    return novos;
}

QList<ItemPedido> linhas(const QList<int>& chaves)
{
    QList<ItemPedido> out;
    // consultar limits the rows to the draft order and to `chaves`, so scratch lines written by
    // other workstations are left out.
    Sql q = ItensPedido::consultar(ItensPedido::PedidoRascunho, chaves);
    while (q.next())
        out << ItensPedido::lerLinha(q);
    return out;
}

void descartar(const QList<int>& chaves)
{
    // An empty key list returns without opening a transaction.
    if (chaves.isEmpty())
        return;
    Transaction tx;
    // Each delete also requires the draft order. A key that belongs to a real order's item
    // therefore deletes nothing.
    for (int chave : chaves)
        Sql(QStringLiteral("DELETE FROM PRODUTO_CONJUNTO_PEDIDO WHERE COD_GERAL_P_C_P = :ID AND ID_PEDIDO = :PEDIDO"))
            .bind(QStringLiteral("ID"), chave)
            .bind(QStringLiteral("PEDIDO"), ItensPedido::PedidoRascunho)
            .exec();
    tx.commit();
}

void confirmar(const QList<LinhaCalculo>& linhas)
{
    Transaction tx;
    // The table is emptied first, in the same transaction, so it ends up holding exactly `linhas`.
    // An empty list leaves it empty, and duplicate lines become separate rows.
    Sql(QStringLiteral("DELETE FROM CALCULO_CUSTO")).exec();
    for (const LinhaCalculo& l : linhas)
        Sql(QStringLiteral("INSERT INTO CALCULO_CUSTO (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, QTD) "
                           "VALUES (:PRODUTO, :CONJUNTO, :COR, :ESTOFADO, :QTD)"))
            .bind(QStringLiteral("PRODUTO"), l.idProduto)
            .bind(QStringLiteral("CONJUNTO"), l.idConjunto)
            .bind(QStringLiteral("COR"), l.idCor)
            .bind(QStringLiteral("ESTOFADO"), l.idEstofado)
            .bind(QStringLiteral("QTD"), l.qtd)
            .exec();
    // The audit row is written before the commit, so it is committed together with the rows.
    RegistrarLog(QStringLiteral("Realizou Cálculo de Custos de Produção"));
    tx.commit();
}

QList<LinhaCalculo> confirmadas()
{
    QList<LinhaCalculo> out;
    Sql q(QStringLiteral("SELECT ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, QTD FROM CALCULO_CUSTO"));
    q.exec();
    // The braces fill the fields in declaration order (idProduto, idConjunto, idCor, idEstofado,
    // qtd), which matches the SELECT's column order.
    while (q.next())
        out << LinhaCalculo{q.integer(QStringLiteral("ID_PRODUTO")), q.integer(QStringLiteral("ID_CONJUNTO")),
                            q.integer(QStringLiteral("ID_COR")), q.integer(QStringLiteral("ID_ESTOFADO")),
                            q.integer(QStringLiteral("QTD"))};
    return out;
}

void limpar()
{
    // Unlike confirmar, this runs without its own transaction and writes no audit row.
    Sql(QStringLiteral("DELETE FROM CALCULO_CUSTO")).exec();
}

Sql resultado()
{
    // A material that appears in several view rows with the same ID, description and unit becomes
    // one line, with its VALOR summed.
    Sql q(QStringLiteral("SELECT ID, DESCRICAO, SUM(VALOR) AS VALOR, UN_MEDIDA FROM VW_CALCULO_CUSTO "
                         "GROUP BY ID, DESCRICAO, UN_MEDIDA ORDER BY DESCRICAO, ID"));
    q.exec();
    return q;
}

QList<NecessidadeMateria> necessidades()
{
    QList<NecessidadeMateria> out;
    // Reusing resultado gives necessidades the same grouping and order.
    Sql q = resultado();
    while (q.next())
        out << NecessidadeMateria{q.text(QStringLiteral("ID")), q.text(QStringLiteral("DESCRICAO")),
                                  q.text(QStringLiteral("UN_MEDIDA")), q.money(QStringLiteral("VALOR"))};
    return out;
}

Money total(const QList<NecessidadeMateria>& linhas)
{
    // The sum starts from a default-constructed Money, so an empty list returns that value.
    Money t;
    for (const NecessidadeMateria& n : linhas)
        t += n.quantidade;
    return t;
}

} // namespace CalculoCusto
