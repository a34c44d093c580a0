/*
 * Reads the cheques of a period for the cheque report, one row each. As ler reads each row, balde
 * sorts it into a bucket and ler adds its value to Totais. The SQL is assembled from fixed
 * fragments picked by the date basis and the kind, and only the period is bound. Every value goes
 * into total and into exactly one bucket, so the five bucket amounts always add up to total.
 */
#include "RelatorioCheques.h"

namespace RelatorioCheques {

void Totais::somar(Balde b, const Money& v)
{
    total += v;
    switch (b) {
    case Balde::Compensados: compensados += v; break;
    case Balde::Depositados: depositados += v; break;
    case Balde::Devolvidos: devolvidos += v; break;
    case Balde::Atrasados: atrasados += v; break;
    case Balde::Agendados: agendados += v; break;
    }
}

Balde balde(const QDate& compensacao, const QDate& devolvido, const QString& depositado, const QDate& predatado,
            const QDate& hoje)
{
    const bool foiDevolvido = devolvido.isValid();
    // The rules run in order, so a cleared cheque that was later returned skips this one and is
    // judged by deposit and date. For example, a cheque that is cleared and returned, with
    // DEPOSITADO empty and predatado tomorrow, lands in Agendados.
    if (compensacao.isValid() && !foiDevolvido)
        return Balde::Compensados;
    // Any non-empty DEPOSITADO text counts as deposited; its content is not read.
    if (!depositado.isEmpty())
        return foiDevolvido ? Balde::Devolvidos : Balde::Depositados;
    // A cheque without a presentation date is payable at sight: already due.
    if (!predatado.isValid() || predatado < hoje)
        return Balde::Atrasados;
    return Balde::Agendados;
}

// The name comes by kind: 'E' takes the supplier's and 'R' the customer's, because both joins use
// the same ID_FORNECEDOR_CLIENTE. Any other kind gets no name.
Resultado ler(const QDate& de, const QDate& ate, Tipo tipo, Base base, const QDate& hoje, Database& db)
{
    // The date basis and the kind pick one of fixed texts; the values are bound.
    QString sql = QStringLiteral(
        "SELECT C.COD_GERAL_CHEQUE, C.DATA_EMISSAO, C.ID_CHEQUE, C.ID_CONTA, C.BANCO, C.VALOR, C.PREDATADO, "
        "C.TIPO_CHEQUE, C.DATA_COMPENSACAO, C.DEVOLVIDO, C.DEPOSITADO, "
        "CASE WHEN C.TIPO_CHEQUE = 'E' THEN F.NOME WHEN C.TIPO_CHEQUE = 'R' THEN CL.NOME END AS NOME "
        "FROM CHEQUE C "
        "LEFT JOIN CLIENTE CL ON CL.ID_CLIENTE = C.ID_FORNECEDOR_CLIENTE "
        "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = C.ID_FORNECEDOR_CLIENTE "
        "WHERE C.EXCLUIDO = 'N' ");
    sql += base == Base::Emissao ? QStringLiteral("AND C.DATA_EMISSAO BETWEEN :DE AND :ATE ")
                                 : QStringLiteral("AND C.PREDATADO BETWEEN :DE AND :ATE ");
    if (tipo == Tipo::Emitidos)
        sql += QStringLiteral("AND C.TIPO_CHEQUE = 'E' ");
    else if (tipo == Tipo::Recebidos)
        sql += QStringLiteral("AND C.TIPO_CHEQUE = 'R' ");
    sql += base == Base::Emissao ? QStringLiteral("ORDER BY C.DATA_EMISSAO, C.PREDATADO, C.COD_GERAL_CHEQUE")
                                 : QStringLiteral("ORDER BY C.PREDATADO, C.DATA_EMISSAO, C.COD_GERAL_CHEQUE");
    Sql q(sql, db);
    q.bind(QStringLiteral("DE"), de).bind(QStringLiteral("ATE"), ate).exec();
    Resultado r;
    while (q.next()) {
        Linha l;
        l.codigo = q.integer(QStringLiteral("COD_GERAL_CHEQUE"));
        l.emissao = q.date(QStringLiteral("DATA_EMISSAO"));
        l.numero = q.integer(QStringLiteral("ID_CHEQUE"));
        l.conta = q.text(QStringLiteral("ID_CONTA"));
        l.banco = q.text(QStringLiteral("BANCO"));
        l.nome = q.text(QStringLiteral("NOME"));
        l.valor = q.money(QStringLiteral("VALOR"));
        l.predatado = q.date(QStringLiteral("PREDATADO"));
        const QString t = q.text(QStringLiteral("TIPO_CHEQUE"));
        // An empty TIPO_CHEQUE becomes a space, so tipo always holds a character.
        l.tipo = t.isEmpty() ? QChar(u' ') : t.at(0);
        l.compensacao = q.date(QStringLiteral("DATA_COMPENSACAO"));
        // The bucket depends on the caller's hoje, so the same rows can fall into other buckets on
        // another day.
        l.balde = balde(l.compensacao, q.date(QStringLiteral("DEVOLVIDO")), q.text(QStringLiteral("DEPOSITADO")),
                        l.predatado, hoje);
        r.totais.somar(l.balde, l.valor);
        r.linhas.append(l);
    }
    return r;
}

} // namespace RelatorioCheques
