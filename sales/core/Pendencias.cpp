/*
 * Customer pendencies are read, added, changed, hidden and ticked off here, each write paired with
 * its audit row before a single commit. Deleting never removes the PENDENCIA row: it adds an
 * ANULACAO key, which lista then filters out.
 */
#include "Pendencias.h"

#include "Anulacoes.h"
#include "Sessao.h"

namespace Pendencias {

Sql lista(Database& db)
{
    // LEFT JOIN keeps a pendency whose customer row no longer exists, with a null CLIENTE.
    Sql q(QStringLiteral("SELECT P.ID_PENDENCIA, C.NOME AS CLIENTE, P.DESCRICAO, P.DATA, P.CONCLUIDO, P.ID_CLIENTE "
                         "FROM PENDENCIA P LEFT JOIN CLIENTE C ON C.ID_CLIENTE = P.ID_CLIENTE WHERE ")
              + Anulacoes::naoAnulado("P.ID_PENDENCIA") + QStringLiteral(" ORDER BY P.ID_PENDENCIA"),
          db);
    q.exec();
    return q;
}

QString clientes()
{
    return QStringLiteral("SELECT ID_CLIENTE AS CHAVE, NOME AS ORDEM FROM CLIENTE");
}

int incluir(const Dados& d, const QString& nomeCliente, Database& db)
{
    Transaction tx(db);
    Sql q(QStringLiteral("INSERT INTO PENDENCIA (ID_CLIENTE, DESCRICAO, DATA, CONCLUIDO) VALUES (:C, :D, :DT, 'N') "
                         "RETURNING ID_PENDENCIA"),
          db);
    q.bind(QStringLiteral("C"), d.idCliente).bind(QStringLiteral("D"), d.descricao).bind(QStringLiteral("DT"), d.data).exec();
    // The new key comes back from the insert's own RETURNING row, so no separate read of the
    // highest key is needed.
    q.next();
    const int id = q.integer(0);
    RegistrarLog(QStringLiteral("Incluiu Pendência com Cliente  (") + nomeCliente + u')', db);
    tx.commit();
    return id;
}

void alterar(int id, const Dados& d, const QString& nomeCliente, Database& db)
{
    Transaction tx(db);
    Sql(QStringLiteral("UPDATE PENDENCIA SET ID_CLIENTE = :C, DESCRICAO = :D, DATA = :DT WHERE ID_PENDENCIA = :ID"), db)
        .bind(QStringLiteral("C"), d.idCliente)
        .bind(QStringLiteral("D"), d.descricao)
        .bind(QStringLiteral("DT"), d.data)
        .bind(QStringLiteral("ID"), id)
        .exec();
    RegistrarLog(QStringLiteral("Atualizou Pendência com Cliente (") + nomeCliente + u')', db);
    tx.commit();
}

void excluir(int id, Database& db)
{
    Transaction tx(db);
    RegistrarLog(QStringLiteral("Excluiu Pendência com Cliente de Código -> ") + QString::number(id), db);
    // The row itself stays; this key is what makes lista skip it.
    Sql(QStringLiteral("INSERT INTO ANULACAO (ID_PENDENCIA) VALUES (:ID)"), db).bind(QStringLiteral("ID"), id).exec();
    tx.commit();
}

bool concluir(int id, const QString& idCliente, Database& db)
{
    Transaction tx(db);
    // COALESCE counts a NULL CONCLUIDO as not done, and the condition makes a second call, or an
    // unknown id, match zero rows.
    Sql u(QStringLiteral("UPDATE PENDENCIA SET CONCLUIDO = 'S' WHERE ID_PENDENCIA = :ID AND COALESCE(CONCLUIDO, 'N') <> 'S'"), db);
    u.bind(QStringLiteral("ID"), id).exec();
    // Returns before the audit row and the commit, so nothing is logged for a pendency already
    // done.
    if (u.rowsAffected() == 0)
        return false;
    RegistrarLog(QStringLiteral("Registrou Conclusão de Pendência de Código -> ") + QString::number(id) + u'(' + idCliente + u')', db);
    tx.commit();
    return true;
}

} // namespace Pendencias
