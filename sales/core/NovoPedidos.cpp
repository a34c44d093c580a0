/*
 * Reads the NOVOPEDIDO sales list, either whole or narrowed by key, by sale date or by salesman
 * name. Both functions build on the same column list and ordering, so results always come sorted
 * by date and then by key. Each query is executed before it is returned, ready for the caller to
 * step through its rows.
 */
#include "NovoPedidos.h"

#include "PesquisaTexto.h"

namespace NovoPedidos {

namespace {
const QString Colunas = QStringLiteral("SELECT N.ID_NOVOPEDIDO, N.DATA_PEDIDO, N.ENTREGA_QUINZENA, N.ENTREGA_MES, N.CONDICAO, N.FRETE, "
                                       "N.COMPRADOR, N.COMISSAO, N.ID_FUNCIONARIO, N.OBS FROM NOVOPEDIDO N");
const QString Ordem = QStringLiteral(" ORDER BY N.DATA_PEDIDO, N.ID_NOVOPEDIDO");
}

Sql lista(Database& db)
{
    Sql q(Colunas + Ordem, db);
    q.exec();
    return q;
}

Sql pesquisar(Busca b, const QString& texto, Database& db)
{
    // Surrounding spaces are dropped, so a blank or whitespace-only text gives the full list
    // instead of matching nothing.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return lista(db);
    switch (b) {
    case Busca::Codigo: {
        bool ok = false;
        const int id = t.toInt(&ok);
        Sql q(Colunas + QStringLiteral(" WHERE N.ID_NOVOPEDIDO = :ID") + Ordem, db);
        // A key that doesn't parse, such as "12a", binds -1 in its place so the statement still
        // runs with a bound value.
        q.bind(QStringLiteral("ID"), ok ? id : -1).exec();
        return q;
    }
    case Busca::DataVenda: {
        const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        Sql q(Colunas + QStringLiteral(" WHERE N.DATA_PEDIDO = :D") + Ordem, db);
        // A text that isn't a valid dd/MM/yyyy date, such as "31/02/2024", binds 1 January of year
        // 1 instead.
        q.bind(QStringLiteral("D"), d.isValid() ? d : QDate(1, 1, 1)).exec();
        return q;
    }
    case Busca::Representante:
        break;
    }
    // Representante leaves the switch to reach this point; contemTexto builds the name condition,
    // and aplicar binds its values once the statement exists.
    const CondicaoSql c = contemTexto(QStringLiteral("F.NOME"), t);
    Sql q(Colunas + QStringLiteral(" WHERE N.ID_FUNCIONARIO IN (SELECT F.ID_FUNCIONARIO FROM FUNCIONARIO F WHERE F.REPRESENTANTE = 'S' AND ")
              + c.texto + u')' + Ordem,
          db);
    c.aplicar(q);
    q.exec();
    return q;
}

} // namespace NovoPedidos
