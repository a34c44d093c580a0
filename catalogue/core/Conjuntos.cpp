/*
 * Register of product sets. It covers the writes for new, changed and deleted sets, the summary
 * and colour list queries, the filter look-ups and the stock adjustment. List queries are built as
 * a ListQuery (select text, order and binder) by resumo or listaPorCor and run by executar, so the
 * one-shot and the streaming forms share the same SQL. Writes that check a description go through
 * writeIfFree under the CONJUNTO.DESCRICAO lock, with a check lambda and a write lambda. Writes by
 * key call exigirRegistro with cadastro() before they change anything.
 */
#include "Conjuntos.h"
#include "Anulacoes.h"

#include "AjusteEstoque.h"
#include "Concurrency.h"
#include "PesquisaTexto.h"
#include "Sessao.h"

namespace RegistroConjuntos {

namespace {

// Every piece of SQL text below is fixed here; values are always bound.

const QString naoExcluido = Anulacoes::naoAnulado("C.ID_CONJUNTO");

// Descriptions are checked and written one workstation at a time.
const QString travaDescricao = QStringLiteral("CONJUNTO.DESCRICAO");

// One line per live set with stock rows of its own, each set's rows summed through their
// index: the sets are read in key order, so the first lines come from the key's index
// instead of after grouping every stock row.
const QString sqlResumo = QStringLiteral(
    "SELECT C.ID_CONJUNTO, C.DESCRICAO, C.VALOR_VENDA, C.AVISAR, C.VALOR_VAREJO, "
    "0 AS ID_COR, 0 AS ID_ESTOFADO, "
    "(SELECT SUM(COALESCE(E.SALDO, 0)) FROM ESTOQUE E WHERE E.ID_CONJUNTO = C.ID_CONJUNTO "
    "  AND COALESCE(E.ID_PRODUTO, 0) = 0) AS SALDO, "
    "CAST('-' AS VARCHAR(20)) AS COR_CONJUNTO, CAST('-' AS VARCHAR(20)) AS COR_ESTOFADO, "
    "C.REFERENCIA, C.SIT_TRIBUT, "
    "(SELECT SUM(COALESCE(E.ESTOQUE, 0)) FROM ESTOQUE E WHERE E.ID_CONJUNTO = C.ID_CONJUNTO "
    "  AND COALESCE(E.ID_PRODUTO, 0) = 0) AS ESTOQUE "
    "FROM CONJUNTO C "
    "WHERE EXISTS (SELECT 1 FROM ESTOQUE E WHERE E.ID_CONJUNTO = C.ID_CONJUNTO AND COALESCE(E.ID_PRODUTO, 0) = 0) "
    "AND ") + Anulacoes::naoAnulado("C.ID_CONJUNTO") + QStringLiteral(" ");

// The summary's WHERE ends with the not-deleted test and a space, so `condicao` must start with
// "AND ". `vincular` binds the condition's parameters later, in executar.
ListQuery resumo(const QString& condicao = {}, std::function<void(Sql&)> vincular = {})
{
    ListQuery l;
    l.select = sqlResumo + condicao;
    l.order = QStringLiteral("C.ID_CONJUNTO");
    l.bind = std::move(vincular);
    return l;
}

Sql executar(const ListQuery& l)
{
    // ORDER BY is added here rather than stored in select, so a caller can extend select with
    // conditions. The binder runs before exec, and a ListQuery without a binder runs as it is.
    Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
    if (l.bind)
        l.bind(q);
    q.exec();
    return q;
}

// Whether anything already stands under a key: a set, or rows naming it.
bool chaveEmUso(int k)
{
    // The five counts are added together into one row from RDB$DATABASE. For example, a key with
    // no CONJUNTO row but two ESTOQUE rows gives N = 2, so the key counts as in use.
    Sql q(QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM CONJUNTO WHERE ID_CONJUNTO = :K) "
        "+ (SELECT COUNT(*) FROM ESTOQUE WHERE ID_CONJUNTO = :K) "
        "+ (SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_CONJUNTO = :K) "
        "+ (SELECT COUNT(*) FROM COR_ESTOFADO WHERE ID_CONJUNTO = :K) "
        "+ (SELECT COUNT(*) FROM PRODUTO_CONJUNTO WHERE ID_CONJUNTO = :K) AS N FROM RDB$DATABASE"));
    q.bind(QStringLiteral("K"), k).exec();
    // An aggregate over RDB$DATABASE yields exactly one row, so the result of next() is not
    // checked.
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

// Links a default colour or fabric colour to the set, once.
void vincularPadrao(Vinculo v, int chave)
{
    // Removing before adding makes the call repeatable: a link to 1 that is already there is
    // replaced rather than doubled.
    Vinculos::remover(v, chave, 1);
    Vinculos::adicionar(v, chave, 1);
}

} // namespace

int reservarChave()
{
    // Each pass takes a new value from GEN_ID_CONJUNTO. A key that is in use is skipped for good,
    // and the loop ends at the first free one.
    for (;;) {
        const int k = int(nextKey(QStringLiteral("GEN_ID_CONJUNTO")));
        if (!chaveEmUso(k))
            return k;
    }
}

bool descricaoExiste(const QString& descricao)
{
    // There is no not-deleted filter, so sets in the recycle bin count too. The comparison is
    // exact, case included.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM CONJUNTO WHERE DESCRICAO = :D"));
    q.bind(QStringLiteral("D"), descricao).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

QList<Vinculo> vinculosDoEditor()
{
    return {Vinculo::CorConjunto, Vinculo::EstofadoConjunto, Vinculo::ProdutoConjunto};
}

namespace {

// The insert and the update bind the same values: the key and the editor's fields.
void gravarDados(const QString& comando, int chave, const DadosConjunto& d)
{
    // Both prices are rounded to two decimals before binding. The same binder serves the INSERT
    // and the UPDATE, where :K is used in the WHERE.
    Sql(comando)
        .bind(QStringLiteral("K"), chave)
        .bind(QStringLiteral("D"), d.descricao)
        .bind(QStringLiteral("VV"), d.valorVenda.rounded(2))
        .bind(QStringLiteral("VR"), d.valorVarejo.rounded(2))
        .bind(QStringLiteral("A"), d.avisar)
        .bind(QStringLiteral("R"), d.referencia)
        .bind(QStringLiteral("S"), d.sitTribut)
        .exec();
}

} // namespace

bool incluir(int chave, const DadosConjunto& d, int estoque, int segundo)
{
    // Under the description lock, descricaoExiste is the check. When it finds the description,
    // incluir returns false and nothing is written.
    return writeIfFree(travaDescricao, QStringLiteral("O conjunto não foi cadastrado"),
                       [&] { return descricaoExiste(d.descricao); },
                       [&] {
                           // The set row goes first, then its default colour and fabric-colour
                           // links, then the first stock row.
                           gravarDados(QStringLiteral("INSERT INTO CONJUNTO (ID_CONJUNTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, "
                                                      "AVISAR, REFERENCIA, SIT_TRIBUT) VALUES (:K, :D, :VV, :VR, :A, :R, :S)"),
                                       chave, d);
                           vincularPadrao(Vinculo::CorConjunto, chave);
                           vincularPadrao(Vinculo::EstofadoConjunto, chave);
                           // estoqueInicial takes the second figure before the first: `segundo`
                           // goes to ESTOQUE and `estoque` to SALDO.
                           Estoque::estoqueInicial(ItemEstoque::conjunto(chave), segundo, estoque);
                           // The final ')' closes the parenthesis that logIncluiu opens.
                           RegistrarLog(logIncluiu + d.descricao + u')');
                       });
}

const Cadastro& cadastro()
{
    // The first query reads the set's row WITH LOCK, so the row stays locked for the rest of the
    // writing transaction. The second finds its recycle-bin row. The static is built on the first
    // call and shared by every later one.
    static const Cadastro c{QStringLiteral("SELECT 'N' AS EXCLUIDO FROM CONJUNTO WHERE ID_CONJUNTO = :K WITH LOCK"),
                            QStringLiteral("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_CONJUNTO = :K")};
    return c;
}

bool alterar(int chave, const DadosConjunto& d)
{
    // A changed description must be one no other set has.
    const auto tomada = [&] {
        Sql atual(QStringLiteral("SELECT DESCRICAO FROM CONJUNTO WHERE ID_CONJUNTO = :K"));
        atual.bind(QStringLiteral("K"), chave).exec();
        // The result is true only when the new description differs from the stored one (or the row
        // is gone) and some set already has it. For example, saving a set under its own unchanged
        // description gives false, even though descricaoExiste would find the set itself.
        return (!atual.next() || atual.text(QStringLiteral("DESCRICAO")) != d.descricao) && descricaoExiste(d.descricao);
    };
    return writeIfFree(travaDescricao, QStringLiteral("O conjunto não foi alterado"), tomada, [&] {
        // The check comes first, so a set deleted or gone meanwhile throws before its composition
        // or its row is touched.
        exigirRegistro(cadastro(), chave, Escrita::Alterar);
        // Composition rows whose product has a recycle-bin row are dropped. Rows for other
        // products stay.
        Sql(QStringLiteral("DELETE FROM PRODUTO_CONJUNTO WHERE ID_CONJUNTO = :K "
                           "AND ID_PRODUTO IN (SELECT ID_PRODUTO FROM ANULACAO)"))
            .bind(QStringLiteral("K"), chave)
            .exec();
        gravarDados(QStringLiteral("UPDATE CONJUNTO SET DESCRICAO = :D, VALOR_VENDA = :VV, VALOR_VAREJO = :VR, AVISAR = :A, "
                                   "REFERENCIA = :R, SIT_TRIBUT = :S WHERE ID_CONJUNTO = :K"),
                    chave, d);
        RegistrarLog(logAlterou + d.descricao + u')');
    });
}

void excluir(int id, const QString& descricao)
{
    Transaction tx;
    // Deleted once: two bin rows would need two restores.
    exigirRegistro(cadastro(), id, Escrita::Excluir);
    // Only a recycle-bin row is added. CONJUNTO and the rows that name the set stay as they are.
    // The audit row uses the description the caller passes, not the stored one.
    Sql(QStringLiteral("INSERT INTO ANULACAO (ID_CONJUNTO) VALUES (:K)")).bind(QStringLiteral("K"), id).exec();
    RegistrarLog(logExcluiu + QString::number(id) + QStringLiteral(" (") + descricao + u')');
    tx.commit();
}

ListQuery lista()
{
    return resumo();
}

Sql listar()
{
    return executar(lista());
}

QString tituloBusca(Busca b)
{
    switch (b) {
    case Busca::Codigo: return QStringLiteral("Código");
    case Busca::Referencia: return QStringLiteral("Referência");
    case Busca::Descricao: return QStringLiteral("Descrição");
    case Busca::ValorAtacado: return QStringLiteral("Valor de Atacado");
    case Busca::ValorVarejo: return QStringLiteral("Valor de Varejo");
    }
    // This is reached only for a value outside the five enumerators.
    return {};
}

std::optional<ListQuery> busca(Busca b, const QString& texto)
{
    const QString t = texto.trimmed();
    // The text is parsed once, and the result serves both the zero test and the price searches.
    const std::optional<Money> comoValor = Money::parse(t);
    // An empty box or "0,00" is the whole list.
    if (t.isEmpty() || (t == QLatin1String("0,00")) || ((b == Busca::ValorAtacado || b == Busca::ValorVarejo) && comoValor && comoValor->isZero()))
        return lista();
    switch (b) {
    case Busca::Codigo: {
        bool ok = false;
        // The code must be a whole number after trimming. For example, " 12 " searches key 12,
        // while "C12" fails toInt and gives std::nullopt.
        const int id = t.toInt(&ok);
        if (!ok)
            return std::nullopt;
        return resumo(QStringLiteral("AND C.ID_CONJUNTO = :V "), [id](Sql& q) { q.bind(QStringLiteral("V"), id); });
    }
    case Busca::Referencia:
        // The reference is compared exactly as typed after trimming, with no padding applied.
        return resumo(QStringLiteral("AND C.REFERENCIA = :V "), [t](Sql& q) { q.bind(QStringLiteral("V"), t); });
    case Busca::Descricao: {
        // contemTexto returns both the condition text and its binder. `condicao` is captured by
        // value because the binder runs after this function returns.
        const CondicaoSql condicao = contemTexto(QStringLiteral("C.DESCRICAO"), t);
        return resumo(QStringLiteral("AND ") + condicao.texto + u' ', [condicao](Sql& q) { condicao.aplicar(q); });
    }
    case Busca::ValorAtacado:
    case Busca::ValorVarejo: {
        if (!comoValor)
            return std::nullopt;
        // The amount is rounded to two decimals, as gravarDados rounds the stored prices.
        const Money v = comoValor->rounded(2);
        return resumo(b == Busca::ValorAtacado ? QStringLiteral("AND C.VALOR_VENDA = :V ") : QStringLiteral("AND C.VALOR_VAREJO = :V "),
                      [v](Sql& q) { q.bind(QStringLiteral("V"), v); });
    }
    }
    return std::nullopt;
}

std::optional<Sql> pesquisar(Busca b, const QString& texto)
{
    const std::optional<ListQuery> l = busca(b, texto);
    // When the search text is not usable, std::nullopt passes through and no query runs.
    if (!l)
        return std::nullopt;
    return executar(*l);
}

ListQuery listaPorCor(const FiltroCores& f)
{
    // The filters are checked with > 0, so zero or negative values all mean no filter and give the
    // whole list.
    if (f.cor <= 0 && f.estofado <= 0 && f.conjunto <= 0) {
        // The whole list: set by set in key order, each set's stock rows already in the
        // list's order from the procedure, so the first lines come from the key's index
        // instead of after a sort of every stock row. A set without stock rows has one outer
        // line with a NULL counter, left out.
        ListQuery l;
        l.select = QStringLiteral(
                       "SELECT C.ID_CONJUNTO, C.DESCRICAO, C.VALOR_VENDA, C.AVISAR, C.VALOR_VAREJO, X.ID_COR, X.ID_ESTOFADO, "
                       "X.SALDO, X.NOME_COR AS COR_CONJUNTO, X.NOME_ESTOFADO AS COR_ESTOFADO, C.REFERENCIA, C.SIT_TRIBUT, "
                       "X.ESTOQUE "
                       "FROM CONJUNTO C LEFT JOIN SP_ESTOQUE_CORES('C', C.ID_CONJUNTO) X ON 1 = 1 "
                       "WHERE X.SALDO IS NOT NULL AND ")
                   + naoExcluido;
        l.order = QStringLiteral("C.ID_CONJUNTO");
        // 8 is the select-list position of SALDO, so lines are sorted by key, then SALDO, then the
        // colour names.
        l.tieBreak = QStringLiteral("C.ID_CONJUNTO, 8, X.NOME_COR, X.NOME_ESTOFADO");
        return l;
    }
    // The filtered shape reads ESTOQUE rows directly and keeps only the set's own rows (ID_PRODUTO
    // 0 or NULL). A missing colour gives a NULL name through the LEFT JOIN, and NULL counters
    // become 0.
    QString texto = QStringLiteral(
        "SELECT C.ID_CONJUNTO, C.DESCRICAO, C.VALOR_VENDA, C.AVISAR, C.VALOR_VAREJO, E.ID_COR, E.ID_ESTOFADO, "
        "COALESCE(E.SALDO, 0) AS SALDO, CO.COR AS COR_CONJUNTO, ES.COR AS COR_ESTOFADO, C.REFERENCIA, C.SIT_TRIBUT, "
        "COALESCE(E.ESTOQUE, 0) AS ESTOQUE "
        "FROM ESTOQUE E JOIN CONJUNTO C ON C.ID_CONJUNTO = E.ID_CONJUNTO "
        "LEFT JOIN COR CO ON CO.ID_COR = E.ID_COR LEFT JOIN ESTOFADO ES ON ES.ID_ESTOFADO = E.ID_ESTOFADO "
        "WHERE COALESCE(E.ID_PRODUTO, 0) = 0 AND ")
        + naoExcluido;
    // Each filter adds its condition here and its bind in the binder below, under the same test,
    // so the two stay in step. For example, cor 3 with the other filters at 0 adds and binds only
    // :COR.
    if (f.cor > 0)
        texto += QStringLiteral(" AND E.ID_COR = :COR");
    if (f.estofado > 0)
        texto += QStringLiteral(" AND E.ID_ESTOFADO = :ESTOFADO");
    if (f.conjunto > 0)
        texto += QStringLiteral(" AND C.ID_CONJUNTO = :CONJUNTO");
    ListQuery l;
    l.select = texto;
    l.order = QStringLiteral("C.ID_CONJUNTO, 8, CO.COR, ES.COR");
    // `f` is captured by value because the binder runs after this function returns.
    l.bind = [f](Sql& q) {
        if (f.cor > 0)
            q.bind(QStringLiteral("COR"), f.cor);
        if (f.estofado > 0)
            q.bind(QStringLiteral("ESTOFADO"), f.estofado);
        if (f.conjunto > 0)
            q.bind(QStringLiteral("CONJUNTO"), f.conjunto);
    };
    return l;
}

Sql listarPorCor(const FiltroCores& f)
{
    return executar(listaPorCor(f));
}

Sql cores()
{
    // Colours are sorted by name and then by key, so colours with the same name keep a stable
    // order.
    Sql q(QStringLiteral("SELECT ID_COR AS ID, COR FROM COR WHERE ") + Anulacoes::naoAnulado("COR.ID_COR") + QStringLiteral(" "
                         "ORDER BY COR, ID_COR"));
    q.exec();
    return q;
}

Sql estofados()
{
    Sql q(QStringLiteral("SELECT ID_ESTOFADO AS ID, COR FROM ESTOFADO "
                         "WHERE ") + Anulacoes::naoAnulado("ESTOFADO.ID_ESTOFADO") + QStringLiteral(" ORDER BY COR, ID_ESTOFADO"));
    q.exec();
    return q;
}

Sql conjuntos()
{
    // Sets are sorted by description and then by key.
    Sql q(QStringLiteral("SELECT C.ID_CONJUNTO, C.DESCRICAO FROM CONJUNTO C WHERE ") + naoExcluido
          + QStringLiteral(" ORDER BY C.DESCRICAO, C.ID_CONJUNTO"));
    q.exec();
    return q;
}

void ajustarEstoque(int conjunto, int cor, int estofado, int estoque, std::optional<int> segundo)
{
    const ItemEstoque item = ItemEstoque::conjunto(conjunto, cor, estofado);
    // Run again from the reading when another workstation changed the row meanwhile, so the
    // audit row's old figures are the ones replaced.
    retryOnConflict(AjusteEstoque::naoAjustado, [&] {
        // Each attempt opens its own transaction and reads the counters again, so the audit row
        // reports the figures this attempt replaces.
        Transaction tx;
        const ContadoresEstoque antes = Estoque::ler(item);
        // "Cor 1" is the colour key and "Cor 2" the fabric-colour key. For example, an old SALDO
        // of 5 with `estoque` 3 and no `segundo` logs "SALDO: 5 -> 3" with no ESTOQUE part.
        QString log = logAjustou + QString::number(conjunto) + QStringLiteral(" (Cor 1: ") + QString::number(cor)
            + QStringLiteral(" / Cor 2: ") + QString::number(estofado) + QStringLiteral(") SALDO: ")
            + QString::number(antes.saldo) + QStringLiteral(" -> ") + QString::number(estoque);
        if (segundo)
            log += QStringLiteral("; ESTOQUE: ") + QString::number(antes.estoque) + QStringLiteral(" -> ") + QString::number(*segundo);
        // gravar takes `segundo` before `estoque`, the same order estoqueInicial uses.
        AjusteEstoque::gravar(item, segundo, estoque, log);
        tx.commit();
    });
}

} // namespace RegistroConjuntos
