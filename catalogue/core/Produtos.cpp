/*
 * Keeps the product register: reserving keys, reading, inserting, altering and flag-deleting
 * products, normalising the editor's boxes, building the list's statements and adjusting one stock
 * row. A new product's key comes from reservarChave when the editor opens; incluir later writes
 * under that key, or under a fresh one when the key was taken meanwhile. incluir and alterar hand
 * a duplicate-description check and a write to writeIfFree under the travaDescricao lock. alterar
 * and excluir first pass the row through exigirRegistro with cadastro(). lista turns a FiltroLista
 * into one of three statement shapes plus a bind callback, and listar runs it once with its ORDER
 * BY.
 */
#include "Produtos.h"
#include "Anulacoes.h"

#include "AjusteEstoque.h"
#include "Clock.h"
#include "Concurrency.h"
#include "PesquisaTexto.h"
#include "Sessao.h"
#include "Vinculos.h"

#include <limits>
#include <stdexcept>

namespace Produtos {

namespace {

// Whether any row names this key: the product itself, or links and stock left under it.
bool chaveEmUso(int chave, Database& db)
{
    // All five counts come back in one row from Firebird's one-row RDB$DATABASE, so the check is
    // one round trip. Any non-zero sum marks the key as used: a key with no product but two
    // MATERIA_PRODUTO rows gives N = 2.
    Sql q(QStringLiteral(
              "SELECT "
              "(SELECT COUNT(*) FROM PRODUTO WHERE ID_PRODUTO = :K) + "
              "(SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = :K) + "
              "(SELECT COUNT(*) FROM COR_ESTOFADO WHERE ID_PRODUTO = :K) + "
              "(SELECT COUNT(*) FROM MATERIA_PRODUTO WHERE ID_PRODUTO = :K) + "
              "(SELECT COUNT(*) FROM ESTOQUE WHERE ID_PRODUTO = :K) AS N FROM RDB$DATABASE"),
          db);
    // The one :K binding serves all five subqueries.
    q.bind(QStringLiteral("K"), chave).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

Sql& dados(Sql& q, const DadosProduto& d)
{
    // Shared by the INSERT and the UPDATE, so both store the same forms. Prices are kept to two
    // decimals. Reference, tax code and unit are stored normalised, and that is what the list's
    // reference search compares against: a reference typed "7" is stored as "0007", and a search
    // for "7" finds it.
    return q.bind(QStringLiteral("DESCRICAO"), d.descricao)
        .bind(QStringLiteral("VALOR_VENDA"), d.valorVenda.rounded(2))
        .bind(QStringLiteral("VALOR_VAREJO"), d.valorVarejo.rounded(2))
        .bind(QStringLiteral("CUSTO"), d.custo.rounded(2))
        .bindFlag(QStringLiteral("PAGAR_ROY"), d.pagarRoy)
        .bind(QStringLiteral("AVISAR"), d.avisar)
        .bind(QStringLiteral("REFERENCIA"), normalizarReferencia(d.referencia))
        .bind(QStringLiteral("SIT_TRIBUT"), normalizarAliquota(d.sitTribut))
        .bind(QStringLiteral("UN_MEDIDA"), normalizarUnidade(d.unMedida))
        .bind(QStringLiteral("UNIDADES_CAIXA"), d.unidadesCaixa)
        .bindFlag(QStringLiteral("MACARRAO"), d.macarrao);
}

// Links a new product to colour 1 or fabric colour 1, unless a picker already did.
void vincularPadrao(const QString& tabela, const QString& coluna, int chave)
{
    // The table and column names are pasted into the text because identifiers can't be bound;
    // incluir passes only literal names.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabela + QStringLiteral(" WHERE ID_PRODUTO = :P AND ") + coluna
          + QStringLiteral(" = 1"));
    q.bind(QStringLiteral("P"), chave).exec();
    q.next();
    // A link to 1 already written by a picker is left alone, so no second row is added.
    if (q.integer(QStringLiteral("N")) > 0)
        return;
    // ID_CONJUNTO 0 puts the link among the rows that the COALESCE(ID_CONJUNTO, 0) = 0 filters
    // elsewhere read.
    Sql(QStringLiteral("INSERT INTO ") + tabela + QStringLiteral(" (") + coluna
        + QStringLiteral(", ID_PRODUTO, ID_CONJUNTO) VALUES (1, :P, 0)"))
        .bind(QStringLiteral("P"), chave)
        .exec();
}

// The columns of both shapes; the parts that differ are filled in by listar(). The summary
// reads the products in key order and sums each one's stock rows through their index, so its
// first rows come at once instead of after a sort of the whole catalogue.
const QString colunasResumo = QStringLiteral(
    "SELECT P.ID_PRODUTO, P.DESCRICAO, P.VALOR_VENDA, P.AVISAR, P.VALOR_VAREJO, "
    "0 AS ID_COR, 0 AS ID_ESTOFADO, "
    "(SELECT SUM(COALESCE(E.SALDO, 0)) FROM ESTOQUE E WHERE E.ID_PRODUTO = P.ID_PRODUTO "
    "  AND COALESCE(E.ID_CONJUNTO, 0) = 0) AS SALDO, "
    "CAST('-' AS VARCHAR(20)) AS COR_PRODUTO, CAST('-' AS VARCHAR(20)) AS COR_ESTOFADO, "
    "P.PAGAR_ROY, P.REFERENCIA, P.SIT_TRIBUT, "
    "(SELECT SUM(COALESCE(E.ESTOQUE, 0)) FROM ESTOQUE E WHERE E.ID_PRODUTO = P.ID_PRODUTO "
    "  AND COALESCE(E.ID_CONJUNTO, 0) = 0) AS ESTOQUE, "
    "P.UN_MEDIDA, P.UNIDADES_CAIXA, P.MACARRAO, P.CUSTO "
    "FROM PRODUTO P ");
// Only products with a stock row of their own; one line each, so the key alone orders them.
const QString agrupamentoResumo = QStringLiteral(
    " AND EXISTS (SELECT 1 FROM ESTOQUE E WHERE E.ID_PRODUTO = P.ID_PRODUTO AND COALESCE(E.ID_CONJUNTO, 0) = 0)");
// One line per product, so the key alone orders the summary.
const QString ordemResumo = QStringLiteral("P.ID_PRODUTO");
const QString colunasPorCor = QStringLiteral(
    "SELECT P.ID_PRODUTO, P.DESCRICAO, P.VALOR_VENDA, P.AVISAR, P.VALOR_VAREJO, "
    "E.ID_COR, E.ID_ESTOFADO, COALESCE(E.SALDO, 0) AS SALDO, "
    "C.COR AS COR_PRODUTO, S.COR AS COR_ESTOFADO, "
    "P.PAGAR_ROY, P.REFERENCIA, P.SIT_TRIBUT, COALESCE(E.ESTOQUE, 0) AS ESTOQUE, "
    "P.UN_MEDIDA, P.UNIDADES_CAIXA, P.MACARRAO, P.CUSTO "
    "FROM PRODUTO P JOIN ESTOQUE E ON E.ID_PRODUTO = P.ID_PRODUTO AND COALESCE(E.ID_CONJUNTO, 0) = 0 "
    "LEFT JOIN COR C ON C.ID_COR = E.ID_COR LEFT JOIN ESTOFADO S ON S.ID_ESTOFADO = E.ID_ESTOFADO ");
// The 8 is a column position: SALDO is the eighth selected column. Lines therefore go by key, then
// SALDO, then colour and fabric name.
const QString ordemPorCor = QStringLiteral("P.ID_PRODUTO, 8, C.COR, S.COR");
// The same lines read product by product in key order, each product's stock rows already in
// the list's order from the procedure: the first lines come from the key's index instead of
// after a sort of every stock row. Used where nothing but the key's index can serve the
// statement (no search, or a search by words of the description, and no colour filters).
const QString colunasPorCorEmOrdem = QStringLiteral(
    "SELECT P.ID_PRODUTO, P.DESCRICAO, P.VALOR_VENDA, P.AVISAR, P.VALOR_VAREJO, "
    "X.ID_COR, X.ID_ESTOFADO, X.SALDO, "
    "X.NOME_COR AS COR_PRODUTO, X.NOME_ESTOFADO AS COR_ESTOFADO, "
    "P.PAGAR_ROY, P.REFERENCIA, P.SIT_TRIBUT, X.ESTOQUE, "
    "P.UN_MEDIDA, P.UNIDADES_CAIXA, P.MACARRAO, P.CUSTO "
    "FROM PRODUTO P LEFT JOIN SP_ESTOQUE_CORES('P', P.ID_PRODUTO) X ON 1 = 1 ");
// A product without stock rows has none: its one outer line holds a NULL counter.
const QString comLinhaDeEstoque = QStringLiteral(" AND X.SALDO IS NOT NULL");
// Only the key, which its index can serve; the procedure already hands each product's rows in
// order.
const QString ordemPorCorEmOrdem = QStringLiteral("P.ID_PRODUTO");
// The full order of the colour view, written on the procedure's name columns and kept as the
// ListQuery's tieBreak.
const QString desempatePorCorEmOrdem = QStringLiteral("P.ID_PRODUTO, 8, X.NOME_COR, X.NOME_ESTOFADO");

} // namespace

// ------------------------------------------------------------------ the register

int reservarChave(Database& db)
{
    // Each pass draws a new generator value and skips it if any row still names it. Example: if
    // 120 has leftover links, 121 is drawn next.
    for (;;) {
        const int chave = int(nextKey(QStringLiteral("GEN_ID_PRODUTO"), db));
        if (!chaveEmUso(chave, db))
            return chave;
    }
}

std::optional<LinhaProduto> ler(int id)
{
    Sql q(QStringLiteral(
        "SELECT P.*, "
        "(SELECT SUM(COALESCE(E.ESTOQUE, 0)) FROM ESTOQUE E WHERE E.ID_PRODUTO = P.ID_PRODUTO "
        "  AND COALESCE(E.ID_CONJUNTO, 0) = 0) AS SOMA_ESTOQUE, "
        "(SELECT SUM(COALESCE(E.SALDO, 0)) FROM ESTOQUE E WHERE E.ID_PRODUTO = P.ID_PRODUTO "
        "  AND COALESCE(E.ID_CONJUNTO, 0) = 0) AS SOMA_SALDO "
        "FROM PRODUTO P WHERE P.ID_PRODUTO = :ID"));
    q.bind(QStringLiteral("ID"), id).exec();
    // No PRODUTO row under the key gives nullopt. A deleted product is still returned, with
    // excluido set.
    if (!q.next())
        return std::nullopt;
    LinhaProduto l;
    l.id = id;
    DadosProduto& d = l.dados;
    d.descricao = q.text(QStringLiteral("DESCRICAO"));
    d.valorVenda = q.money(QStringLiteral("VALOR_VENDA"));
    d.valorVarejo = q.money(QStringLiteral("VALOR_VAREJO"));
    d.custo = q.money(QStringLiteral("CUSTO"));
    // Flags are stored as 'S'; any other value, empty included, reads as false.
    d.pagarRoy = q.text(QStringLiteral("PAGAR_ROY")) == QLatin1String("S");
    d.avisar = q.integer(QStringLiteral("AVISAR"));
    d.referencia = q.text(QStringLiteral("REFERENCIA"));
    d.sitTribut = q.text(QStringLiteral("SIT_TRIBUT"));
    d.unMedida = q.text(QStringLiteral("UN_MEDIDA"));
    d.unidadesCaixa = q.integer(QStringLiteral("UNIDADES_CAIXA"));
    d.macarrao = q.text(QStringLiteral("MACARRAO")) == QLatin1String("S");
    l.dataCadastro = q.date(QStringLiteral("DATA_CADASTRO"));
    l.excluido = q.text(QStringLiteral("EXCLUIDO")) == QLatin1String("S");
    // The counters are the sums over the product's own stock rows (ID_CONJUNTO 0 or null), every
    // colour together.
    l.estoque = q.integer(QStringLiteral("SOMA_ESTOQUE"));
    l.saldo = q.integer(QStringLiteral("SOMA_SALDO"));
    return l;
}

bool descricaoExiste(const QString& descricao)
{
    // Exact comparison with no EXCLUIDO filter, so a deleted product's description also counts as
    // taken.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUTO WHERE DESCRICAO = :D"));
    q.bind(QStringLiteral("D"), descricao).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

// The name of the lock row; the stock receive that replaces the product list takes the same one.
const QString travaProdutos = QStringLiteral("PRODUTO.DESCRICAO");

namespace {
// Descriptions are checked and written one workstation at a time.
const QString& travaDescricao = travaProdutos;

// A product saved under `nova` instead of `chave`: the links the editor wrote under `chave`
// go with it. The received product keeps its own links to colour 1 and fabric colour 1.
void moverVinculos(int chave, int nova)
{
    // All recipe rows move. Colour and fabric links move only outside a set and other than 1,
    // because the received product keeps those two and incluir adds the new product's own through
    // vincularPadrao.
    Sql(QStringLiteral("UPDATE MATERIA_PRODUTO SET ID_PRODUTO = :N WHERE ID_PRODUTO = :K"))
        .bind(QStringLiteral("N"), nova).bind(QStringLiteral("K"), chave).exec();
    Sql(QStringLiteral("UPDATE COR_PRODUTO SET ID_PRODUTO = :N WHERE ID_PRODUTO = :K AND COALESCE(ID_CONJUNTO, 0) = 0 "
                       "AND ID_COR <> 1"))
        .bind(QStringLiteral("N"), nova).bind(QStringLiteral("K"), chave).exec();
    Sql(QStringLiteral("UPDATE COR_ESTOFADO SET ID_PRODUTO = :N WHERE ID_PRODUTO = :K AND COALESCE(ID_CONJUNTO, 0) = 0 "
                       "AND ID_ESTOFADO <> 1"))
        .bind(QStringLiteral("N"), nova).bind(QStringLiteral("K"), chave).exec();
}

// Counts deleted rows too, since any PRODUTO row blocks inserting under the key.
bool produtoExiste(int chave)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM PRODUTO WHERE ID_PRODUTO = :K"));
    q.bind(QStringLiteral("K"), chave).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}
} // namespace

bool incluir(int chaveReservada, const DadosProduto& d, int estoque, int saldo, int* chaveGravada,
             const EdicaoComVinculos* edicao)
{
    // A key of zero or less is refused before any lock or write.
    if (chaveReservada <= 0)
        throw std::invalid_argument("produto sem chave");
    // incluir returns writeIfFree's result, given the lock name, the failure text, the duplicate
    // check and the write.
    return writeIfFree(travaDescricao, QStringLiteral("O produto não foi cadastrado"),
                       [&] { return descricaoExiste(d.descricao); },
                       [&] {
                           // Under the lock a receive is not running: a product it brought
                           // under the reserved key is committed and seen here.
                           int chave = chaveReservada;
                           // The reserved key already holds a product, so a fresh one is drawn.
                           // The links go with it: the editor session's own when `edicao` is
                           // given, otherwise the blanket move of moverVinculos.
                           if (produtoExiste(chave)) {
                               chave = reservarChave();
                               if (edicao)
                                   edicao->moverProprios(chave);
                               else
                                   moverVinculos(chaveReservada, chave);
                           }
                           // Set before the INSERT, so the caller learns the key that was actually
                           // used.
                           if (chaveGravada)
                               *chaveGravada = chave;
                           Sql ins(QStringLiteral(
                               "INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, PAGAR_ROY, AVISAR, "
                               "REFERENCIA, SIT_TRIBUT, DATA_CADASTRO, UN_MEDIDA, UNIDADES_CAIXA, MACARRAO, EXCLUIDO) "
                               "VALUES (:ID, :DESCRICAO, :VALOR_VENDA, :VALOR_VAREJO, :CUSTO, :PAGAR_ROY, :AVISAR, "
                               ":REFERENCIA, :SIT_TRIBUT, :DATA_CADASTRO, :UN_MEDIDA, :UNIDADES_CAIXA, :MACARRAO, 'N')"));
                           // Registered today by Clock; EXCLUIDO is always inserted as 'N'.
                           ins.bind(QStringLiteral("ID"), chave).bind(QStringLiteral("DATA_CADASTRO"), Clock::today());
                           dados(ins, d).exec();
                           vincularPadrao(QStringLiteral("COR_PRODUTO"), QStringLiteral("ID_COR"), chave);
                           vincularPadrao(QStringLiteral("COR_ESTOFADO"), QStringLiteral("ID_ESTOFADO"), chave);
                           // The first stock row is made with the editor's two counters, under the
                           // same key as the row and links above.
                           Estoque::estoqueInicial(ItemEstoque::produto(chave), estoque, saldo);
                           RegistrarLog(QStringLiteral("Incluiu Produto de Descrição -> (") + d.descricao + u')');
                       });
}

const Cadastro& cadastro()
{
    // Built once on first call. WITH LOCK locks the selected row until the transaction ends, so
    // the row can't change between exigirRegistro's check and the write that follows.
    static const Cadastro c{QStringLiteral("SELECT EXCLUIDO AS EXCLUIDO FROM PRODUTO WHERE ID_PRODUTO = :K WITH LOCK"),
                            {}};
    return c;
}

bool alterar(int chave, const DadosProduto& d)
{
    // A changed description must be one no other product has.
    const auto tomada = [&] {
        Sql atual(QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE ID_PRODUTO = :ID"));
        atual.bind(QStringLiteral("ID"), chave).exec();
        return (!atual.next() || atual.text(QStringLiteral("DESCRICAO")) != d.descricao) && descricaoExiste(d.descricao);
    };
    return writeIfFree(travaDescricao, QStringLiteral("O produto não foi alterado"), tomada, [&] {
        // Gone meanwhile (deleted, or a stock receive replaced the product list without it):
        // nothing is saved, and the user is told so.
        exigirRegistro(cadastro(), chave, Escrita::Alterar);
        Sql up(QStringLiteral(
            "UPDATE PRODUTO SET DESCRICAO = :DESCRICAO, VALOR_VENDA = :VALOR_VENDA, VALOR_VAREJO = :VALOR_VAREJO, "
            "CUSTO = :CUSTO, PAGAR_ROY = :PAGAR_ROY, AVISAR = :AVISAR, REFERENCIA = :REFERENCIA, "
            "SIT_TRIBUT = :SIT_TRIBUT, UN_MEDIDA = :UN_MEDIDA, UNIDADES_CAIXA = :UNIDADES_CAIXA, MACARRAO = :MACARRAO "
            "WHERE ID_PRODUTO = :ID"));
        up.bind(QStringLiteral("ID"), chave);
        // The update must touch a row (exigirLinha).
        dados(up, d).exec().exigirLinha();
        RegistrarLog(QStringLiteral("Alterou Produto de Descrição -> (") + d.descricao + u')');
    });
}

void excluir(int id, const QString& descricao)
{
    // The default product is refused before a transaction opens.
    if (ehPadrao(id))
        throw std::invalid_argument("o produto padrão não é excluído");
    // The check, the flag and the audit row are committed together at tx.commit(); a throw before
    // it never reaches the commit.
    Transaction tx;
    exigirRegistro(cadastro(), id, Escrita::Excluir);
    Sql(QStringLiteral("UPDATE PRODUTO SET EXCLUIDO = 'S' WHERE ID_PRODUTO = :ID")).bind(QStringLiteral("ID"), id).exec();
    RegistrarLog(QStringLiteral("Excluiu Produto de Código -> ") + QString::number(id) + QStringLiteral(" (") + descricao
                 + u')');
    tx.commit();
}

// ------------------------------------------------------------------ box normalisations

QString normalizarReferencia(const QString& texto)
{
    // Trimmed first: " 12 " becomes "0012". Texts of four or more characters are kept as they are.
    const QString t = texto.trimmed();
    return t.size() < 4 ? t.rightJustified(4, u'0') : t;
}

QString normalizarAliquota(const QString& texto)
{
    // " ii " gives "II"; blank also gives "II".
    const QString t = texto.trimmed().toUpper();
    return t.isEmpty() ? QStringLiteral("II") : t;
}

QString normalizarUnidade(const QString& texto)
{
    // " kg " gives "KG"; blank gives "UN".
    const QString t = texto.trimmed().toUpper();
    return t.isEmpty() ? QStringLiteral("UN") : t;
}

std::optional<int> lerEstoqueDigitado(const QString& texto)
{
    QString t = texto.trimmed();
    // Separators are dropped before parsing: "1.234" reads as 1234.
    t.remove(u'.');
    t.remove(u'-');
    t.remove(u'/');
    const std::optional<Money> m = Money::parse(t);
    if (!m)
        return std::nullopt;
    // Rounded to whole units and then divided by the scale: "12,6" gives 13.
    const qint64 inteiro = m->rounded(0).units() / Money::Scale;
    // A figure beyond int's range gives nullopt rather than a wrapped value.
    if (inteiro > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(inteiro);
}

std::optional<int> lerInteiro(const QString& texto)
{
    const QString t = texto.trimmed();
    // Blank is 0 here explicitly; text toInt can't read, such as "12a", gives nullopt.
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

// ------------------------------------------------------------------ the list

QString tituloCampo(Campo c)
{
    switch (c) {
    case Campo::Codigo: return QStringLiteral("Código");
    case Campo::Referencia: return QStringLiteral("Referência");
    case Campo::Descricao: return QStringLiteral("Descrição");
    case Campo::ValorVenda: return QStringLiteral("Valor de Venda 1");
    case Campo::ValorVarejo: return QStringLiteral("Valor de Venda 2");
    case Campo::DataCadastro: return QStringLiteral("Data de Cadastro");
    }
    // Reached only by a value outside the enumerators; it returns an empty caption.
    return {};
}

bool semPesquisa(const QString& texto)
{
    const QString t = texto.trimmed();
    // Surrounding spaces don't count, so "  0,00 " is also no search.
    return t.isEmpty() || t == QLatin1String("0,00");
}

std::optional<ListQuery> lista(const FiltroLista& f)
{
    const bool porCor = f.forma == Forma::PorCor;
    // The in-order shape is used only for the colour view with no colour, fabric or product filter
    // and either no search or a description search. A key search or idCor = 3 falls back to
    // colunasPorCor; the summary form always uses colunasResumo.
    const bool emOrdem = porCor && f.idCor <= 0 && f.idEstofado <= 0 && f.idProduto <= 0
                         && (semPesquisa(f.texto) || f.campo == Campo::Descricao);
    QString texto = emOrdem ? colunasPorCorEmOrdem : porCor ? colunasPorCor : colunasResumo;
    // Each column text ends in a space, so WHERE follows directly; every later condition is
    // appended with AND.
    texto += QStringLiteral("WHERE COALESCE(P.EXCLUIDO, 'N') = 'N'");

    // The search condition, its value bound below.
    QVariant valor;
    bool dinheiro = false;
    CondicaoSql busca;
    if (!semPesquisa(f.texto)) {
        const QString t = f.texto.trimmed();
        switch (f.campo) {
        case Campo::Codigo: {
            bool ok = false;
            const int id = t.toInt(&ok);
            // A key that isn't a whole number loads nothing (nullopt).
            if (!ok)
                return std::nullopt;
            texto += QStringLiteral(" AND P.ID_PRODUTO = :BUSCA");
            valor = id;
            break;
        }
        case Campo::Referencia:
            texto += QStringLiteral(" AND P.REFERENCIA = :BUSCA");
            valor = normalizarReferencia(t);
            break;
        case Campo::Descricao:
            // contemTexto returns the condition text and its own bindings, applied later by
            // busca.aplicar. It gets the untrimmed text.
            busca = contemTexto(QStringLiteral("P.DESCRICAO"), f.texto);
            texto += QStringLiteral(" AND ") + busca.texto;
            break;
        case Campo::ValorVenda:
        case Campo::ValorVarejo: {
            const std::optional<Money> m = Money::parse(t);
            if (!m)
                return std::nullopt;
            texto += f.campo == Campo::ValorVenda ? QStringLiteral(" AND P.VALOR_VENDA = :BUSCA")
                                                  : QStringLiteral(" AND P.VALOR_VAREJO = :BUSCA");
            // The price is rounded to two decimals before its units are kept, so "12,345" is
            // compared as a two-decimal price.
            valor = QVariant::fromValue<qlonglong>(m->rounded(2).units());
            dinheiro = true;
            break;
        }
        case Campo::DataCadastro: {
            const QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
            // A text that isn't a real day in dd/MM/yyyy gives nullopt.
            if (!d.isValid())
                return std::nullopt;
            texto += QStringLiteral(" AND P.DATA_CADASTRO = :BUSCA");
            valor = d;
            break;
        }
        }
    }
    // These conditions name alias E, which only colunasPorCor has. emOrdem is false whenever any
    // of these ids is set, so they never meet the procedure shape.
    if (porCor) {
        if (f.idCor > 0)
            texto += QStringLiteral(" AND E.ID_COR = :COR");
        if (f.idEstofado > 0)
            texto += QStringLiteral(" AND E.ID_ESTOFADO = :ESTOFADO");
        if (f.idProduto > 0)
            texto += QStringLiteral(" AND P.ID_PRODUTO = :PRODUTO");
    }
    // The summary keeps only products with a stock row of their own, as the header promises.
    if (!porCor)
        texto += agrupamentoResumo;
    // A product with no stock rows still gets one outer-join line from the procedure; its NULL
    // SALDO drops it.
    if (emOrdem)
        texto += comLinhaDeEstoque;

    ListQuery l;
    l.select = texto;
    l.order = emOrdem ? ordemPorCorEmOrdem : porCor ? ordemPorCor : ordemResumo;
    if (emOrdem)
        l.tieBreak = desempatePorCorEmOrdem;
    // Everything is captured by value, so the callback stays valid after lista returns and binds
    // the same values each time it runs.
    l.bind = [busca, valor, dinheiro, porCor, f](Sql& q) {
        busca.aplicar(q);
        if (valor.isValid()) {
            if (dinheiro)
                q.bind(QStringLiteral("BUSCA"), Money::fromUnits(valor.toLongLong()));
            else if (valor.typeId() == QMetaType::Int)
                q.bind(QStringLiteral("BUSCA"), valor.toInt());
            else if (valor.typeId() == QMetaType::QDate)
                q.bind(QStringLiteral("BUSCA"), valor.toDate());
            else
                q.bind(QStringLiteral("BUSCA"), valor.toString());
        }
        // Uses the same id tests as the conditions above, so each placeholder added there gets
        // exactly one binding.
        if (porCor) {
            if (f.idCor > 0)
                q.bind(QStringLiteral("COR"), f.idCor);
            if (f.idEstofado > 0)
                q.bind(QStringLiteral("ESTOFADO"), f.idEstofado);
            if (f.idProduto > 0)
                q.bind(QStringLiteral("PRODUTO"), f.idProduto);
        }
    };
    return l;
}

std::optional<Sql> listar(const FiltroLista& f)
{
    const std::optional<ListQuery> l = lista(f);
    if (!l)
        return std::nullopt;
    // Ordered by l->order only; the statement runs once here.
    Sql q(l->select + QStringLiteral(" ORDER BY ") + l->order);
    l->bind(q);
    q.exec();
    return q;
}


std::optional<QString> textoAuditoriaPesquisa(Campo c, const QString& texto)
{
    // A day search writes no audit row. Others read, for example, "Tentou Localizar Produto de
    // Código -> 12".
    if (c == Campo::DataCadastro)
        return std::nullopt;
    return QStringLiteral("Tentou Localizar Produto de ") + tituloCampo(c) + QStringLiteral(" -> ") + texto;
}

Sql coresFiltro()
{
    // Ordered by name and then key, so colours with the same name keep a fixed order.
    Sql q(QStringLiteral("SELECT ID_COR AS ID, COR FROM COR WHERE ") + Anulacoes::naoAnulado("COR.ID_COR") + QStringLiteral(" "
                         "ORDER BY COR, ID_COR"));
    q.exec();
    return q;
}

Sql estofadosFiltro()
{
    Sql q(QStringLiteral("SELECT ID_ESTOFADO AS ID, COR FROM ESTOFADO "
                         "WHERE ") + Anulacoes::naoAnulado("ESTOFADO.ID_ESTOFADO") + QStringLiteral(" ORDER BY COR, ID_ESTOFADO"));
    q.exec();
    return q;
}

QString produtosFiltro()
{
    // Only the text is returned; the caller's pick list runs it. It excludes rows naoAnulado
    // filters out and those flagged EXCLUIDO 'S'.
    return QStringLiteral("SELECT ID_PRODUTO AS CHAVE, DESCRICAO AS ORDEM FROM PRODUTO WHERE ")
        + Anulacoes::naoAnulado("PRODUTO.ID_PRODUTO") + QStringLiteral(" AND COALESCE(EXCLUIDO, 'N') <> 'S'");
}

Caixas caixas(int estoque, int unidadesCaixa)
{
    // A non-positive box size gives {0, 0} and avoids a division by zero.
    if (unidadesCaixa <= 0)
        return {};
    // Integer division and remainder: 25 pieces at 12 per box give 2 boxes and 1 piece.
    return {estoque / unidadesCaixa, estoque % unidadesCaixa};
}

// ------------------------------------------------------------------ stock adjustment

bool podeAjustarEstoque(const Sessao& s)
{
    // A branch store is always refused, whatever the other flags say.
    if (s.tParametros.flag(QStringLiteral("SER_FILIAL")))
        return false;
    // Otherwise allowed when ESTOQUE_CREDIARIO is off, or when it is on and the user has
    // MOVIMENTOS.
    return !s.tParametros.flag(QStringLiteral("ESTOQUE_CREDIARIO")) || s.MOVIMENTOS;
}

bool podeAjustarEstoque() { return podeAjustarEstoque(Sessao::atual()); }

void ajustarEstoque(int idProduto, int idCor, int idEstofado, int estoque, int saldo, const QString& descricao)
{
    // The right is checked first, before any item is built or any row is read.
    if (!podeAjustarEstoque())
        throw std::runtime_error(semDireitoAjuste.toStdString());
    AjusteEstoque::LinhaAjuste l;
    l.item = ItemEstoque::produto(idProduto, idCor, idEstofado);
    // An item that fails valido() is refused before a transaction opens.
    if (!l.item.valido())
        throw std::invalid_argument("linha de estoque sem produto, cor e estofado");
    l.descricao = descricao;
    // Run again from the reading when another workstation changed the row meanwhile, so the
    // audit row's old figures are the ones replaced.
    retryOnConflict(AjusteEstoque::naoAjustado, [&] {
        Transaction tx;
        // `l` is captured by reference, so each attempt overwrites its old counters with what that
        // attempt's own transaction read.
        const ContadoresEstoque antes = Estoque::ler(l.item);
        l.estoque = antes.estoque;
        l.saldo = antes.saldo;
        AjusteEstoque::gravar(l.item, estoque, saldo,
                              AjusteEstoque::textoAuditoria(QStringLiteral("Produto"), l, Estoque::legendasProdutos(), estoque, saldo));
        tx.commit();
    });
}

} // namespace Produtos
