/*
 * Builds the catalogue report rows from SQL text put together per kind. nomes supplies the table
 * and key names, and every look-up and list query drops recycle-bin rows through
 * Anulacoes::naoAnulado on the qualified key. The look-up lists go through opcoes, which reads ID
 * and NOME columns. The two report lists read cells by position from a cursor, so their select
 * lists and append order must stay aligned. valoracao groups product stock rows as they arrive and
 * works out group and report totals in a second pass.
 */
#include "RelatoriosCatalogo.h"
#include "Anulacoes.h"

#include "Sql.h"

namespace RelatoriosCatalogo {

namespace {

// The names that differ between the two kinds. Only these reach the SQL text.
struct Nomes {
    QString tabela;        // PRODUTO / CONJUNTO
    QString chave;         // ID_PRODUTO / ID_CONJUNTO
    QString outraChave;    // the parent column a stock row of this kind leaves at 0
};

// Returns references to statics built on the first call, so callers may keep the reference; any
// value other than Tipo::Produto yields the set names.
const Nomes& nomes(Tipo tipo)
{
    static const Nomes produto{QStringLiteral("PRODUTO"), QStringLiteral("ID_PRODUTO"), QStringLiteral("ID_CONJUNTO")};
    static const Nomes conjunto{QStringLiteral("CONJUNTO"), QStringLiteral("ID_CONJUNTO"), QStringLiteral("ID_PRODUTO")};
    return tipo == Tipo::Produto ? produto : conjunto;
}

// `qualificador`: the alias or table that names the key, with its dot ("I.", "COR.").
QString foraDaLixeira(const QString& qualificador, const QString& chave)
{
    // Nothing is inserted between the two parts, so the qualifier must carry its dot: ("COR.",
    // "ID_COR") passes "COR.ID_COR".
    return Anulacoes::naoAnulado(qualificador + chave);
}

// Runs the text with nothing bound and maps each row's ID and NOME columns in cursor order, which
// is why the callers alias their columns to those two names; no rows gives an empty list.
QList<Opcao> opcoes(const QString& texto)
{
    Sql q(texto);
    q.exec();
    QList<Opcao> out;
    while (q.next())
        out.append({q.integer(QStringLiteral("ID")), q.text(QStringLiteral("NOME"))});
    return out;
}

} // namespace

QString LinhaCatalogo::codigo(Tipo tipo) const
{
    // A product with id 42 gives "P42" and a set with id 7 gives "C7"; the line does not store its
    // kind, so the caller must pass the kind it was built with.
    return (tipo == Tipo::Produto ? QStringLiteral("P") : QStringLiteral("C")) + QString::number(id);
}

QList<Opcao> itens(Tipo tipo)
{
    const Nomes& n = nomes(tipo);
    return opcoes(QStringLiteral("SELECT ") + n.chave + QStringLiteral(" AS ID, DESCRICAO AS NOME FROM ") + n.tabela
                  + QStringLiteral(" WHERE ") + foraDaLixeira(n.tabela + u'.', n.chave) + QStringLiteral(" ORDER BY DESCRICAO, ")
                  + n.chave);
}

QList<Opcao> cores()
{
    return opcoes(QStringLiteral("SELECT ID_COR AS ID, COR AS NOME FROM COR WHERE ")
                  + foraDaLixeira(QStringLiteral("COR."), QStringLiteral("ID_COR")) + QStringLiteral(" ORDER BY COR, ID_COR"));
}

QList<Opcao> estofados()
{
    return opcoes(QStringLiteral("SELECT ID_ESTOFADO AS ID, COR AS NOME FROM ESTOFADO WHERE ")
                  + foraDaLixeira(QStringLiteral("ESTOFADO."), QStringLiteral("ID_ESTOFADO")) + QStringLiteral(" ORDER BY COR, ID_ESTOFADO"));
}

QList<LinhaCatalogo> listaSimples(Tipo tipo, std::optional<int> id, const CondicaoSql& palavras, Database& db)
{
    const Nomes& n = nomes(tipo);
    QString texto = QStringLiteral("SELECT ") + n.chave + QStringLiteral(" AS ID, DESCRICAO, VALOR_VENDA, VALOR_VAREJO FROM ")
                    + n.tabela + QStringLiteral(" WHERE ") + foraDaLixeira(n.tabela + u'.', n.chave);
    // The key and word conditions are joined with AND, so with both the key's row appears only if
    // its description also matches; with neither, every row outside the recycle bin is listed.
    if (id)
        texto += QStringLiteral(" AND ") + n.chave + QStringLiteral(" = :ID");
    if (!palavras.vazia())
        texto += QStringLiteral(" AND ") + palavras.texto;
    texto += QStringLiteral(" ORDER BY ") + n.chave;
    Sql q(texto, db);
    if (id)
        q.bind(QStringLiteral("ID"), *id);
    palavras.aplicar(q);
    // Rows straight from the cursor, cells by their place in the select list.
    const std::unique_ptr<SqlCursor> c = q.openCursor();
    QList<LinhaCatalogo> out;
    const QString traco = QStringLiteral("-");
    while (c->next())
        out.append({c->integer(0), c->text(1), c->money(2), c->money(3), traco, traco});
    return out;
}

QList<LinhaCatalogo> listaPorCores(Tipo tipo, const FiltroCores& filtro, Database& db)
{
    const Nomes& n = nomes(tipo);
    // Each stock row meets its own parent, colour and fabric colour by their exact keys; a
    // row whose parent of this kind is 0 belongs to the other kind and is left out.
    QString texto = QStringLiteral("SELECT I.") + n.chave + QStringLiteral(" AS ID, I.DESCRICAO, I.VALOR_VENDA, I.VALOR_VAREJO, "
                                                                    "C.COR AS COR1, S.COR AS COR2 "
                                                                    "FROM ESTOQUE E JOIN ")
                    + n.tabela + QStringLiteral(" I ON I.") + n.chave + QStringLiteral(" = E.") + n.chave
                    + QStringLiteral(" LEFT JOIN COR C ON C.ID_COR = E.ID_COR"
                                     " LEFT JOIN ESTOFADO S ON S.ID_ESTOFADO = E.ID_ESTOFADO"
                                     " WHERE COALESCE(E.")
                    + n.outraChave + QStringLiteral(", 0) = 0 AND ") + foraDaLixeira(QStringLiteral("I."), n.chave);
    // Each filter adds a condition here and a bind below under the same name; one without the
    // other leaves a parameter unbound or unused.
    if (filtro.item)
        texto += QStringLiteral(" AND E.") + n.chave + QStringLiteral(" = :ITEM");
    if (filtro.cor)
        texto += QStringLiteral(" AND E.ID_COR = :COR");
    if (filtro.estofado)
        texto += QStringLiteral(" AND E.ID_ESTOFADO = :ESTOFADO");
    texto += QStringLiteral(" ORDER BY I.") + n.chave + QStringLiteral(", E.SALDO, C.COR, S.COR");
    Sql q(texto, db);
    if (filtro.item)
        q.bind(QStringLiteral("ITEM"), *filtro.item);
    if (filtro.cor)
        q.bind(QStringLiteral("COR"), *filtro.cor);
    if (filtro.estofado)
        q.bind(QStringLiteral("ESTOFADO"), *filtro.estofado);
    // Rows straight from the cursor, cells by their place in the select list.
    const std::unique_ptr<SqlCursor> c = q.openCursor();
    QList<LinhaCatalogo> out;
    const QString traco = QStringLiteral("-");
    // The LEFT JOINs leave colour or fabric names NULL when no COR or ESTOFADO row matches; those
    // print as "-", as in the plain form.
    auto nome = [&c, &traco](int coluna) { return c->isNull(coluna) ? traco : c->text(coluna); };
    while (c->next())
        out.append({c->integer(0), c->text(1), c->money(2), c->money(3), nome(4), nome(5)});
    return out;
}

Valoracao valoracao(Database& db)
{
    Sql q(QStringLiteral("SELECT P.ID_PRODUTO, P.DESCRICAO, P.VALOR_VENDA, P.VALOR_VAREJO, P.REFERENCIA, P.UN_MEDIDA, "
                         "P.CUSTO, E.SALDO, E.ESTOQUE "
                         "FROM ESTOQUE E JOIN PRODUTO P ON P.ID_PRODUTO = E.ID_PRODUTO "
                         "WHERE COALESCE(E.ID_CONJUNTO, 0) = 0 "
                         "ORDER BY P.DESCRICAO, P.ID_PRODUTO, E.ID_COR, E.ID_ESTOFADO"),
          db);
    q.exec();
    Valoracao v;
    while (q.next()) {
        const int id = q.integer(QStringLiteral("ID_PRODUTO"));
        // Rows arrive ordered by description and then product key, so one product's rows are
        // adjacent and a new group starts only when the key changes; two products with the same
        // description still form separate groups.
        if (v.grupos.isEmpty() || v.grupos.last().idProduto != id) {
            GrupoValoracao g;
            g.idProduto = id;
            g.descricao = q.text(QStringLiteral("DESCRICAO"));
            g.referencia = q.text(QStringLiteral("REFERENCIA"));
            v.grupos.append(g);
        }
        LinhaValoracao l;
        l.unMedida = q.text(QStringLiteral("UN_MEDIDA"));
        l.estoque = q.integer(QStringLiteral("ESTOQUE"));
        l.saldo = q.integer(QStringLiteral("SALDO"));
        l.custo = q.money(QStringLiteral("CUSTO"));
        l.valorVenda = q.money(QStringLiteral("VALOR_VENDA"));
        l.valorVarejo = q.money(QStringLiteral("VALOR_VAREJO"));
        GrupoValoracao& g = v.grupos.last();
        g.linhas.append(l);
        g.quantidade += l.estoque;
    }
    // The group's quantity times the product's cost and prices (the same on every row of
    // the group); the report totals are the sums of the groups'.
    for (GrupoValoracao& g : v.grupos) {
        // A group is created with its first row, so it always has a line. Lines with ESTOQUE 2, 5
        // and 0 at cost 10.00 give quantidade 7 and totalCusto 70.00.
        const LinhaValoracao& precos = g.linhas.last();
        g.totalCusto = precos.custo.times(qint64(g.quantidade));
        g.totalVenda1 = precos.valorVenda.times(qint64(g.quantidade));
        g.totalVenda2 = precos.valorVarejo.times(qint64(g.quantidade));
        v.totalCusto += g.totalCusto;
        v.totalVenda1 += g.totalVenda1;
        v.totalVenda2 += g.totalVenda2;
    }
    return v;
}

bool unidadesCaixa()
{
    Sql q(QStringLiteral("SELECT UNIDADES_CAIXA FROM PARAMETROS"));
    q.exec();
    // Only the first PARAMETROS row is read; with no row, or any value other than exactly "S", the
    // result is false.
    return q.next() && q.text(QStringLiteral("UNIDADES_CAIXA")) == QLatin1String("S");
}

} // namespace RelatoriosCatalogo
