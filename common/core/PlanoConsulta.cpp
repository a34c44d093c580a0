/*
 * Asks Firebird for a statement's access plan without running it. comMarcadores turns :name
 * placeholders into the '?' the client API expects. planoDaConsulta takes the raw handle from the
 * Qt driver and prepares the statement in a transaction of its own. It reads the plan, then frees
 * the statement and rolls back before throwing or returning.
 */
#include "PlanoConsulta.h"

#include <QRegularExpression>
#include <QSqlDriver>

#include "FirebirdStatus.h"

namespace {

// :NAME becomes the driver's ? (quoted texts left alone).
QString comMarcadores(const QString& sql)
{
    QString out;
    out.reserve(sql.size());
    QChar aspa;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (!aspa.isNull()) {
            if (c == aspa)
                aspa = QChar();
            out += c;
        } else if (c == u'\'' || c == u'"') {
            aspa = c;
            out += c;
        } else if (c == u':' && i + 1 < sql.size() && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            while (i + 1 < sql.size() && (sql[i + 1].isLetterOrNumber() || sql[i + 1] == u'_'))
                ++i;
            out += u'?';
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

QString planoDaConsulta(const QString& sql, Database& db)
{
    const QVariant h = db.handle().driver()->handle();
    // The variant's size must match isc_db_handle before its bytes are read as one.
    if (!h.isValid() || h.metaType().sizeOf() != int(sizeof(isc_db_handle)))
        throw SqlError(QStringLiteral("A conexão não dá acesso ao plano das consultas."), sql);
    isc_db_handle banco = *static_cast<const isc_db_handle*>(h.constData());

    ISC_STATUS_ARRAY st{};
    isc_tr_handle tr = 0;
    if (isc_start_transaction(st, &tr, 1, &banco, 0, nullptr))
        throw SqlError(textoDoStatusFirebird(st), sql);
    isc_stmt_handle stmt = 0;
    QString erro;
    QString plano;
    if (isc_dsql_allocate_statement(st, &banco, &stmt)) {
        erro = textoDoStatusFirebird(st);
    } else {
        const QByteArray texto = comMarcadores(sql).toUtf8();
        if (isc_dsql_prepare(st, &tr, &stmt, 0, texto.constData(), SQL_DIALECT_V6, nullptr)) {
            erro = textoDoStatusFirebird(st);
        } else {
            char item = isc_info_sql_get_plan;
            QByteArray buf(32000, '\0');
            if (isc_dsql_sql_info(st, &stmt, 1, &item, short(buf.size() - 1), buf.data())) {
                erro = textoDoStatusFirebird(st);
            } else if (buf[0] == isc_info_sql_get_plan) {
                const int n = int(isc_vax_integer(buf.constData() + 1, 2));
                plano = QString::fromUtf8(buf.constData() + 3, n).trimmed();
            }
        }
        // Cleanup uses status arrays of its own, so its errors never replace the error kept in
        // erro.
        ISC_STATUS_ARRAY st2{};
        isc_dsql_free_statement(st2, &stmt, DSQL_drop);
    }
    ISC_STATUS_ARRAY st3{};
    isc_rollback_transaction(st3, &tr);
    if (!erro.isEmpty())
        throw SqlError(erro, sql);
    return plano;
}
