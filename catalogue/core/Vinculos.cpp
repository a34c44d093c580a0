/*
 * Turns each link kind's fixed definition into SQL for listing, picking, inserting, moving and
 * deleting link rows, and runs one editor session's bookkeeping on top of those calls. Every
 * statement takes its table and column names from the definition table in def() and binds the
 * owner and child keys as parameters. An existing record's additions go through the journal, so
 * cancelling deletes one row per journalled addition. A new record's additions are remembered in
 * m_proprios, so giving it up can spare links that a record now standing under the same key owns.
 */
#include "Vinculos.h"

#include "Anulacoes.h"

#include <QHash>

#include <stdexcept>

namespace Vinculos {

namespace {

using Q = QuantidadeVinculo;

// Every identifier below is fixed here; no SQL text is built from values.
const DefinicaoVinculo& def(Vinculo v)
{
    // Indexed by the enum's position, so the rows must stay in the order Vinculo declares its
    // values. The fields are table, owner column, child column, journal kind, quantity kind,
    // candidate key column and candidate name column.
    static const DefinicaoVinculo defs[] = {
        /* CorProduto */ {"COR_PRODUTO", "ID_PRODUTO", "ID_COR", "C", Q::Nenhuma, "ID_COR", "COR"},
        /* EstofadoProduto */ {"COR_ESTOFADO", "ID_PRODUTO", "ID_ESTOFADO", "E", Q::Nenhuma, "ID_ESTOFADO", "COR"},
        /* MateriaProduto */ {"MATERIA_PRODUTO", "ID_PRODUTO", "ID_MATERIA", "", Q::Decimal, "ID_MATERIA", "DESCRICAO"},
        /* CorConjunto */ {"COR_PRODUTO", "ID_CONJUNTO", "ID_COR", "C", Q::Nenhuma, "ID_COR", "COR"},
        /* EstofadoConjunto */ {"COR_ESTOFADO", "ID_CONJUNTO", "ID_ESTOFADO", "E", Q::Nenhuma, "ID_ESTOFADO", "COR"},
        /* ProdutoConjunto */ {"PRODUTO_CONJUNTO", "ID_CONJUNTO", "ID_PRODUTO", "", Q::Inteira, "ID_PRODUTO", "DESCRICAO"},
        /* MateriaCor */ {"MATERIA_COR", "ID_COR", "ID_MATERIA", "", Q::Decimal, "ID_MATERIA", "DESCRICAO"},
        /* MateriaEstofado */ {"MATERIA_ESTOFADO", "ID_ESTOFADO", "ID_MATERIA", "", Q::Decimal, "ID_MATERIA", "DESCRICAO"},
        /* ProdutoCor */ {"COR_PRODUTO", "ID_COR", "ID_PRODUTO", "P", Q::Nenhuma, "CODIGO", "DESCRICAO"},
        /* ConjuntoCor */ {"COR_PRODUTO", "ID_COR", "ID_CONJUNTO", "C", Q::Nenhuma, "CODIGO", "DESCRICAO"},
        /* ProdutoEstofado */ {"COR_ESTOFADO", "ID_ESTOFADO", "ID_PRODUTO", "P", Q::Nenhuma, "CODIGO", "DESCRICAO"},
        /* ConjuntoEstofado */ {"COR_ESTOFADO", "ID_ESTOFADO", "ID_CONJUNTO", "C", Q::Nenhuma, "CODIGO", "DESCRICAO"},
    };
    return defs[int(v)];
}

enum class Filho { Cor, Estofado, Materia, Produto, Conjunto };

// The child kind comes only from the child column, and any column not matched earlier counts as a
// set; ConjuntoCor's ID_CONJUNTO, for example, gives Filho::Conjunto.
Filho filho(Vinculo v)
{
    const QString& c = def(v).colunaFilho;
    if (c == QLatin1String("ID_COR"))
        return Filho::Cor;
    if (c == QLatin1String("ID_ESTOFADO"))
        return Filho::Estofado;
    if (c == QLatin1String("ID_MATERIA"))
        return Filho::Materia;
    if (c == QLatin1String("ID_PRODUTO"))
        return Filho::Produto;
    return Filho::Conjunto;
}

// In the colour tables a row names a product or a set; the parent it doesn't name is 0.
// A colour's or fabric colour's links to products are told from those to sets by it.
QString soDoFilho(Vinculo v)
{
    const DefinicaoVinculo& d = def(v);
    // For ProdutoCor this gives " AND COALESCE(ID_PRODUTO, 0) <> 0". Deleting colour 5's product
    // links then leaves its set links, which sit under the same ID_COR with ID_PRODUTO 0. For
    // CorProduto the child is ID_COR, so nothing is added.
    if ((d.tabela == QLatin1String("COR_PRODUTO") || d.tabela == QLatin1String("COR_ESTOFADO"))
        && (d.colunaFilho == QLatin1String("ID_PRODUTO") || d.colunaFilho == QLatin1String("ID_CONJUNTO")))
        return QStringLiteral(" AND COALESCE(") + d.colunaFilho + QStringLiteral(", 0) <> 0");
    return {};
}

// "Not linked yet to the owner", for the candidate whose key is `chave`.
QString naoVinculado(Vinculo v, const QString& chave)
{
    const DefinicaoVinculo& d = def(v);
    // A correlated subquery on the candidate's key; :DONO is bound later by candidatos(). For
    // CorProduto it reads "NOT EXISTS (SELECT 1 FROM COR_PRODUTO L WHERE L.ID_PRODUTO = :DONO AND
    // L.ID_COR = C.ID_COR)".
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM ") + d.tabela + QStringLiteral(" L WHERE L.") + d.colunaDono
        + QStringLiteral(" = :DONO AND L.") + d.colunaFilho + QStringLiteral(" = ") + chave + u')';
}

} // namespace

const DefinicaoVinculo& definicao(Vinculo v) { return def(v); }

Sql candidatos(Vinculo v, int dono, Ordem ordem)
{
    QString texto;
    QString porCodigo, porNome;
    switch (filho(v)) {
    case Filho::Cor:
        texto = QStringLiteral("SELECT C.ID_COR, C.COR, C.SIGLA FROM COR C "
                               "WHERE ") + Anulacoes::naoAnulado("C.ID_COR") + QStringLiteral(" AND ")
            + naoVinculado(v, QStringLiteral("C.ID_COR"));
        porCodigo = QStringLiteral("C.ID_COR");
        porNome = QStringLiteral("C.COR");
        // Only colours and fabric colours turn Padrao into key order. Materials, products and sets
        // keep Padrao, which the ORDER BY below treats like Descricao.
        if (ordem == Ordem::Padrao)
            ordem = Ordem::Codigo;
        break;
    case Filho::Estofado:
        texto = QStringLiteral("SELECT E.ID_ESTOFADO, E.COR, E.SIGLA FROM ESTOFADO E "
                               "WHERE ") + Anulacoes::naoAnulado("E.ID_ESTOFADO") + QStringLiteral(" AND ")
            + naoVinculado(v, QStringLiteral("E.ID_ESTOFADO"));
        porCodigo = QStringLiteral("E.ID_ESTOFADO");
        porNome = QStringLiteral("E.COR");
        if (ordem == Ordem::Padrao)
            ordem = Ordem::Codigo;
        break;
    case Filho::Materia:
        texto = QStringLiteral("SELECT M.ID_MATERIA, M.DESCRICAO, M.QTD_ESTOQUE, M.UN_MEDIDA FROM MATERIA M "
                               "WHERE ") + Anulacoes::naoAnulado("M.ID_MATERIA") + QStringLiteral(" AND ")
            + naoVinculado(v, QStringLiteral("M.ID_MATERIA"));
        porCodigo = QStringLiteral("M.ID_MATERIA");
        porNome = QStringLiteral("M.DESCRICAO");
        break;
    case Filho::Produto:
        // A set's product picker shows stock and cost, while a colour's product picker shows
        // prices under the alias CODIGO. The stock sum counts only ESTOQUE rows with no set
        // (ID_CONJUNTO null or 0).
        texto = v == Vinculo::ProdutoConjunto
            // The product's stock as the product list sums it, and its cost.
            ? QStringLiteral("SELECT P.ID_PRODUTO, P.DESCRICAO, "
                             "COALESCE((SELECT SUM(E.ESTOQUE) FROM ESTOQUE E WHERE E.ID_PRODUTO = P.ID_PRODUTO "
                             "AND COALESCE(E.ID_CONJUNTO, 0) = 0), 0) AS ESTOQUE, P.CUSTO FROM PRODUTO P ")
            : QStringLiteral("SELECT P.ID_PRODUTO AS CODIGO, P.DESCRICAO, P.VALOR_VENDA, P.CARREGO, P.VALOR_VAREJO "
                             "FROM PRODUTO P ");
        // Products are left out both when they are in the recycle bin and when EXCLUIDO = 'S'.
        texto += QStringLiteral("WHERE ") + Anulacoes::naoAnulado("P.ID_PRODUTO") + QStringLiteral(" "
                                "AND COALESCE(P.EXCLUIDO, 'N') <> 'S' AND ")
            + naoVinculado(v, QStringLiteral("P.ID_PRODUTO"));
        porCodigo = QStringLiteral("P.ID_PRODUTO");
        porNome = QStringLiteral("P.DESCRICAO");
        break;
    case Filho::Conjunto:
        texto = QStringLiteral("SELECT S.ID_CONJUNTO AS CODIGO, S.DESCRICAO, S.VALOR_VENDA, S.CARREGO, S.VALOR_VAREJO "
                               "FROM CONJUNTO S WHERE ") + Anulacoes::naoAnulado("S.ID_CONJUNTO") + QStringLiteral(" AND ")
            + naoVinculado(v, QStringLiteral("S.ID_CONJUNTO"));
        porCodigo = QStringLiteral("S.ID_CONJUNTO");
        porNome = QStringLiteral("S.DESCRICAO");
        break;
    }
    // Any order other than Codigo sorts by name with the key as tie-breaker. Descricao on
    // materials, for example, gives "ORDER BY M.DESCRICAO, M.ID_MATERIA".
    texto += QStringLiteral(" ORDER BY ") + (ordem == Ordem::Codigo ? porCodigo : porNome + QStringLiteral(", ") + porCodigo);
    Sql q(texto);
    // The one :DONO placeholder is the one naoVinculado() wrote. The query has already run when it
    // is returned, so the caller only iterates it.
    q.bind(QStringLiteral("DONO"), dono).exec();
    return q;
}

Sql listar(Vinculo v, int dono)
{
    const DefinicaoVinculo& d = def(v);
    const QString l = QStringLiteral("L.") + d.colunaDono;
    QString texto;
    switch (filho(v)) {
    case Filho::Cor:
        // The owner column leads every row so a grid can tell whose link it is.
        texto = QStringLiteral("SELECT ") + l + QStringLiteral(", C.ID_COR, C.COR, C.SIGLA FROM ") + d.tabela
            + QStringLiteral(" L JOIN COR C ON C.ID_COR = L.ID_COR WHERE ") + l
            + QStringLiteral(" = :DONO AND ") + Anulacoes::naoAnulado("C.ID_COR") + QStringLiteral(" ORDER BY C.ID_COR");
        break;
    case Filho::Estofado:
        texto = QStringLiteral("SELECT ") + l + QStringLiteral(", E.ID_ESTOFADO, E.COR, E.SIGLA FROM ") + d.tabela
            + QStringLiteral(" L JOIN ESTOFADO E ON E.ID_ESTOFADO = L.ID_ESTOFADO WHERE ") + l
            + QStringLiteral(" = :DONO AND ") + Anulacoes::naoAnulado("E.ID_ESTOFADO") + QStringLiteral(" ORDER BY E.ID_ESTOFADO");
        break;
    case Filho::Materia:
        texto = QStringLiteral("SELECT ") + l + QStringLiteral(", L.ID_MATERIA, M.DESCRICAO, M.UN_MEDIDA, L.DURACAO FROM ")
            + d.tabela + QStringLiteral(" L JOIN MATERIA M ON M.ID_MATERIA = L.ID_MATERIA WHERE ") + l
            + QStringLiteral(" = :DONO AND ") + Anulacoes::naoAnulado("M.ID_MATERIA") + QStringLiteral(" "
                             "ORDER BY M.DESCRICAO, L.ID_MATERIA");
        break;
    case Filho::Produto:
        // Only PRODUTO_CONJUNTO carries a quantity (DURACAO). The colour tables' product and set
        // links have none, so those rows carry only the code and description.
        if (v == Vinculo::ProdutoConjunto)
            texto = QStringLiteral("SELECT L.ID_CONJUNTO, L.ID_PRODUTO, P.DESCRICAO, L.DURACAO FROM PRODUTO_CONJUNTO L "
                                   "JOIN PRODUTO P ON P.ID_PRODUTO = L.ID_PRODUTO WHERE L.ID_CONJUNTO = :DONO "
                                   "AND ") + Anulacoes::naoAnulado("P.ID_PRODUTO") + QStringLiteral(" "
                                   "ORDER BY P.DESCRICAO, L.ID_PRODUTO");
        else
            texto = QStringLiteral("SELECT ") + l + QStringLiteral(", P.ID_PRODUTO AS CODIGO, P.DESCRICAO FROM ") + d.tabela
                + QStringLiteral(" L JOIN PRODUTO P ON P.ID_PRODUTO = L.ID_PRODUTO WHERE ") + l
                + QStringLiteral(" = :DONO ORDER BY P.DESCRICAO, P.ID_PRODUTO");
        break;
    case Filho::Conjunto:
        texto = QStringLiteral("SELECT ") + l + QStringLiteral(", S.ID_CONJUNTO AS CODIGO, S.DESCRICAO FROM ") + d.tabela
            + QStringLiteral(" L JOIN CONJUNTO S ON S.ID_CONJUNTO = L.ID_CONJUNTO WHERE ") + l
            + QStringLiteral(" = :DONO ORDER BY S.DESCRICAO, S.ID_CONJUNTO");
        break;
    }
    Sql q(texto);
    q.bind(QStringLiteral("DONO"), dono).exec();
    return q;
}

bool quantidadeValida(Vinculo v, const Money& quantidade)
{
    switch (def(v).quantidade) {
    case QuantidadeVinculo::Nenhuma: return true;
    case QuantidadeVinculo::Decimal: return quantidade.rounded(3) > Money::zero();
    case QuantidadeVinculo::Inteira: return quantidade > Money::zero() && quantidade.units() % Money::Scale == 0;
    }
    // Reached only for a value outside the three declared quantity kinds.
    return false;
}

void adicionar(Vinculo v, int dono, int filhoId, DiarioAlteracao* diario, std::optional<Money> quantidade)
{
    const DefinicaoVinculo& d = def(v);
    const bool comQuantidade = d.quantidade != QuantidadeVinculo::Nenhuma;
    // Checked before anything is written, so an invalid quantity leaves no row and no journal
    // entry behind.
    if (comQuantidade && (!quantidade || !quantidadeValida(v, *quantidade)))
        throw std::invalid_argument("quantidade do vínculo inválida");
    // Captures by reference and runs at most once, either inside the journal's registration or
    // inside a local transaction.
    auto escrever = [&] {
        Sql ins(QStringLiteral("INSERT INTO ") + d.tabela + QStringLiteral(" (") + d.colunaDono + QStringLiteral(", ") + d.colunaFilho
                + (comQuantidade ? QStringLiteral(", DURACAO) VALUES (:DONO, :FILHO, :Q)")
                                 : QStringLiteral(") VALUES (:DONO, :FILHO)")));
        ins.bind(QStringLiteral("DONO"), dono).bind(QStringLiteral("FILHO"), filhoId);
        // A recipe stores the quantity rounded to three decimals; a set stores the whole count
        // (units / Scale), so 3.000 is written as 3.
        if (d.quantidade == QuantidadeVinculo::Decimal)
            ins.bind(QStringLiteral("Q"), quantidade->rounded(3));
        else if (d.quantidade == QuantidadeVinculo::Inteira)
            ins.bind(QStringLiteral("Q"), qint64(quantidade->units() / Money::Scale));
        ins.exec();
    };
    // With a journal, the insert and its journal row are registered together under the kind's
    // letter, which is what desfazer() later reads back. Without one, commit is reached only when
    // the insert didn't throw.
    if (diario) {
        diario->registrar(filhoId, d.tipoDiario, escrever);
    } else {
        Transaction tx;
        escrever();
        tx.commit();
    }
}

namespace {

// The link rows of an owner and a child; `limite` is empty (all of them) or " ROWS 1".
void apagar(Vinculo v, int dono, int filhoId, const QString& limite)
{
    const DefinicaoVinculo& d = def(v);
    // The limit text is appended last, after the WHERE clause, so " ROWS 1" caps the delete at a
    // single matching row.
    Sql(QStringLiteral("DELETE FROM ") + d.tabela + QStringLiteral(" WHERE ") + d.colunaDono
        + QStringLiteral(" = :DONO AND ") + d.colunaFilho + QStringLiteral(" = :FILHO") + limite)
        .bind(QStringLiteral("DONO"), dono)
        .bind(QStringLiteral("FILHO"), filhoId)
        .exec();
}

} // namespace

void remover(Vinculo v, int dono, int filhoId)
{
    apagar(v, dono, filhoId, {});
}

void removerUm(Vinculo v, int dono, int filhoId)
{
    apagar(v, dono, filhoId, QStringLiteral(" ROWS 1"));
}

void moverUm(Vinculo v, int dono, int filhoId, int novoDono)
{
    const DefinicaoVinculo& d = def(v);
    // ROWS 1 moves only one of several equal rows, matching one remembered addition.
    Sql(QStringLiteral("UPDATE ") + d.tabela + QStringLiteral(" SET ") + d.colunaDono + QStringLiteral(" = :NOVO WHERE ")
        + d.colunaDono + QStringLiteral(" = :DONO AND ") + d.colunaFilho + QStringLiteral(" = :FILHO ROWS 1"))
        .bind(QStringLiteral("NOVO"), novoDono)
        .bind(QStringLiteral("DONO"), dono)
        .bind(QStringLiteral("FILHO"), filhoId)
        .exec();
}

void removerTodos(Vinculo v, int dono)
{
    // Owner 0 stands for "the other kind" in the shared link tables: never a real owner.
    if (dono <= 0)
        return;
    const DefinicaoVinculo& d = def(v);
    // The owner guard runs first. soDoFilho() then keeps a colour's product links and set links
    // apart in the shared table.
    Sql(QStringLiteral("DELETE FROM ") + d.tabela + QStringLiteral(" WHERE ") + d.colunaDono + QStringLiteral(" = :DONO")
        + soDoFilho(v))
        .bind(QStringLiteral("DONO"), dono)
        .exec();
}

void desfazer(Vinculo v, int dono, const DiarioAlteracao& diario)
{
    // One removerUm() per journalled key, so a key journalled twice removes two equal rows, and
    // rows beyond the journalled count stay. All removals commit together.
    const QList<int> chaves = diario.chaves(def(v).tipoDiario);
    if (chaves.isEmpty())
        return;
    Transaction tx;
    for (int k : chaves)
        removerUm(v, dono, k);
    tx.commit();
}

} // namespace Vinculos

// ---------------------------------------------------------------- EdicaoComVinculos

EdicaoComVinculos::EdicaoComVinculos(QList<Vinculo> vinculos, bool novo, int chave, Database& db)
    : m_vinculos(std::move(vinculos))
    , m_novo(novo)
    , m_chave(chave)
    , m_diario(db)
{
}

// Exceptions are swallowed so that destruction never throws. If encerrar() fails, m_encerrado
// stays false.
EdicaoComVinculos::~EdicaoComVinculos()
{
    try {
        encerrar();
    } catch (...) {
        // Closing never fails; what stays behind is under a key no other record uses.
    }
}

DonoVinculo EdicaoComVinculos::dono(std::function<void()> reabrir)
{
    // An existing record gets the journal through diario() (null for a new one). Only a new record
    // gets the adicionado callback, which records each written link in m_proprios.
    DonoVinculo d{m_chave, diario(), std::move(reabrir), {}};
    if (m_novo)
        d.adicionado = [this](Vinculo v, int filho) { m_proprios.append({v, filho}); };
    return d;
}

void EdicaoComVinculos::removido(Vinculo v, int filho)
{
    // removeAll drops every equal pair, so two additions of the same link are both forgotten by
    // one "-".
    m_proprios.removeAll(QPair<Vinculo, int>(v, filho));
}

void EdicaoComVinculos::moverProprios(int novaChave) const
{
    // Each remembered pair moves exactly one row from the current key, so links written under that
    // key by others stay.
    for (const auto& [v, filho] : m_proprios)
        Vinculos::moverUm(v, m_chave, filho, novaChave);
}

// Starts a fresh new-record session. The journal is not reset here.
void EdicaoComVinculos::proximoNovo(int chave)
{
    m_encerrado = false;
    m_novo = true;
    m_chave = chave;
    m_salvo = false;
    m_proprios.clear();
}

void EdicaoComVinculos::descartar()
{
    // Each kind is checked on its own, because the owner table differs per kind (products, sets,
    // colours, fabric colours).
    for (Vinculo v : std::as_const(m_vinculos)) {
        // A record that has come to stand under the reserved key meanwhile (a product a stock
        // receive brought) keeps its own links: only those this session wrote go.
        if (donoExiste(v)) {
            for (const auto& [tipo, filho] : std::as_const(m_proprios))
                if (tipo == v)
                    Vinculos::removerUm(v, m_chave, filho);
            continue;
        }
        Vinculos::removerTodos(v, m_chave);
    }
}

// An owner column missing from the map counts as "no owner", which sends descartar() to
// removerTodos().
bool EdicaoComVinculos::donoExiste(Vinculo v) const
{
    // The owner's table, from a fixed list: never from anything typed.
    static const QHash<QString, QString> tabelas{
        {QStringLiteral("ID_PRODUTO"), QStringLiteral("PRODUTO")},
        {QStringLiteral("ID_CONJUNTO"), QStringLiteral("CONJUNTO")},
        {QStringLiteral("ID_COR"), QStringLiteral("COR")},
        {QStringLiteral("ID_ESTOFADO"), QStringLiteral("ESTOFADO")},
    };
    const QString coluna = Vinculos::definicao(v).colunaDono;
    const auto t = tabelas.constFind(coluna);
    if (t == tabelas.cend())
        return false;
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM ") + *t + QStringLiteral(" WHERE ") + coluna + QStringLiteral(" = :K"));
    q.bind(QStringLiteral("K"), m_chave).exec();
    // True only when a row in the owner's table already carries the session's key.
    return q.next() && q.integer(QStringLiteral("N")) > 0;
}

void EdicaoComVinculos::cancelar()
{
    // Key 0 is "no record": removing rows under it would take other records' links.
    if (m_chave <= 0)
        return;
    Transaction tx;
    if (m_novo) {
        if (!m_salvo)
            descartar();
    } else {
        for (Vinculo v : std::as_const(m_vinculos))
            Vinculos::desfazer(v, m_chave, m_diario);
    }
    tx.commit();
    // Taken back once: a second give-up (the close after Cancel) must not take equal rows
    // that aren't this session's.
    if (m_novo && !m_salvo)
        m_proprios.clear();
}

void EdicaoComVinculos::encerrar()
{
    if (m_encerrado)
        return;
    // The database checks keep closing from touching a connection that is gone or closed, for
    // example when the destructor runs after the session ends. In that case the links are left
    // under the key.
    if (m_novo && !m_salvo && m_chave > 0 && Database::hasSession() && Database::session().isOpen()) {
        Transaction tx;
        descartar();
        tx.commit();
        m_proprios.clear();
    }
    m_diario.encerrar();
    // Set only after the journal is closed, so a throw before this line lets a later call try
    // again.
    m_encerrado = true;
}
