/*
 * Builds the SQL text and bound values for case-insensitive text searches. The caller's column
 * goes into the statement, and the typed text is bound under one placeholder cast to
 * VARCHAR(8191). A value too long for that cast gives the always-false "(1 = 0)" with nothing to
 * bind.
 */
#include "PesquisaTexto.h"

namespace {

// The widest text a UTF8 VARCHAR holds; the parameter is cast to it so its width never comes
// from the searched column.
constexpr int LarguraParametro = 8191;

QString condicao(const QString& coluna, const QString& parametro)
{
    // For "P.DESCRICAO" and "BUSCA" this gives "UPPER(P.DESCRICAO) LIKE CAST(:BUSCA AS
    // VARCHAR(8191)) ESCAPE '\'".
    return QStringLiteral("UPPER(") + coluna + QStringLiteral(") LIKE CAST(:") + parametro
           + QStringLiteral(" AS VARCHAR(") + QString::number(LarguraParametro) + QStringLiteral(")) ESCAPE '\\'");
}

} // namespace

void CondicaoSql::aplicar(Sql& q) const
{
    for (const auto& v : valores)
        q.bind(v.first, v.second);
}

QString padraoContem(const QString& texto)
{
    QString t = texto.toUpper();
    // Backslashes are doubled first, since doing it later would double the escapes added for '%'
    // and '_'. For example "10%_a" becomes "%10\%\_A%".
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

CondicaoSql contemTexto(const QString& coluna, const QString& texto, const QString& parametro)
{
    return contemTexto(QStringList{coluna}, texto, parametro);
}

CondicaoSql contemTexto(const QStringList& colunas, const QString& texto, const QString& parametro)
{
    CondicaoSql c;
    const QString padrao = padraoContem(texto);
    // The limit applies to the pattern, with its escapes and two '%' signs, so 8190 plain letters
    // already exceed it.
    if (padrao.size() > LarguraParametro) {
        // Longer than any text column can hold: no row can contain it.
        c.texto = QStringLiteral("(1 = 0)");
        return c;
    }
    QStringList partes;
    for (const QString& coluna : colunas)
        partes << condicao(coluna, parametro);
    // Every column's condition uses the same placeholder, so the pattern is bound once for all of
    // them.
    c.texto = u'(' + partes.join(QStringLiteral(" OR ")) + u')';
    c.valores.append({parametro, padrao});
    return c;
}

CondicaoSql igualTexto(const QString& coluna, const QString& texto, const QString& parametro)
{
    CondicaoSql c;
    if (texto.size() > LarguraParametro) {
        c.texto = QStringLiteral("(1 = 0)");
        return c;
    }
    c.texto = u'(' + coluna + QStringLiteral(" = CAST(:") + parametro + QStringLiteral(" AS VARCHAR(")
              + QString::number(LarguraParametro) + QStringLiteral(")))");
    c.valores.append({parametro, texto});
    return c;
}
