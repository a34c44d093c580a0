/*
 * Reads and writes the lines of sales orders in PRODUTO_CONJUNTO_PEDIDO and looks up the catalogue
 * products and sets those lines point to. A typed code goes through lerCodigo (syntax only), then
 * buscar (live record), and resolver adds the reason for a refusal; adicionar reuses both before
 * it inserts. Order lines are read through one shared select, selectItens, whose TIPO and CODIGO
 * columns fold the two parent keys into one, and lerLinha turns each row into an ItemPedido for
 * listar, item and copiar. Colour and fabric-colour keys are NULL in the database and nullopt in
 * memory, and 0 counts as none in both directions.
 */
#include "ItensPedido.h"
#include "Anulacoes.h"

namespace ItensPedido {

namespace {

// TIPO and CODIGO test the set key first, so a row with both ID_CONJUNTO and ID_PRODUTO filled
// reads as a set. A row with neither gives TIPO '' and CODIGO 0, which lerLinha turns into a
// product with key 0 that valido() rejects. The LEFT JOINs keep a line whose parent, colour or
// fabric colour is missing, with NULL in the joined columns, and TOTAL is NULL whenever VALOR is.
const QString selectItens = QStringLiteral(
    "SELECT I.COD_GERAL_P_C_P, I.ID_PEDIDO, I.ID_PRODUTO, I.ID_CONJUNTO, I.QTD, I.VALOR, I.ID_COR, I.ID_ESTOFADO, "
    "CASE WHEN COALESCE(I.ID_CONJUNTO, 0) <> 0 THEN 'C' WHEN COALESCE(I.ID_PRODUTO, 0) <> 0 THEN 'P' ELSE '' END AS TIPO, "
    "CASE WHEN COALESCE(I.ID_CONJUNTO, 0) <> 0 THEN I.ID_CONJUNTO WHEN COALESCE(I.ID_PRODUTO, 0) <> 0 THEN I.ID_PRODUTO "
    "ELSE 0 END AS CODIGO, "
    "CASE WHEN COALESCE(I.ID_CONJUNTO, 0) <> 0 THEN S.DESCRICAO ELSE P.DESCRICAO END AS DESCRICAO, "
    "CASE WHEN COALESCE(I.ID_CONJUNTO, 0) <> 0 THEN S.REFERENCIA ELSE P.REFERENCIA END AS REFERENCIA, "
    "CASE WHEN COALESCE(I.ID_CONJUNTO, 0) <> 0 THEN 0 ELSE COALESCE(P.UNIDADES_CAIXA, 0) END AS UNIDADES_CAIXA, "
    "C.SIGLA AS SIGLA_COR, E.SIGLA AS SIGLA_ESTOFADO, "
    "CAST(I.QTD * I.VALOR AS NUMERIC(18,2)) AS TOTAL "
    "FROM PRODUTO_CONJUNTO_PEDIDO I "
    "LEFT JOIN CONJUNTO S ON S.ID_CONJUNTO = I.ID_CONJUNTO "
    "LEFT JOIN PRODUTO P ON P.ID_PRODUTO = I.ID_PRODUTO "
    "LEFT JOIN COR C ON C.ID_COR = I.ID_COR "
    "LEFT JOIN ESTOFADO E ON E.ID_ESTOFADO = I.ID_ESTOFADO ");

// The trailing space lets a filter or ordemItens be appended directly.
const QString doPedido = QStringLiteral("WHERE I.ID_PEDIDO = :PEDIDO ");

// Every statement here reads one order, so leading with it orders nothing differently: it
// lets the engine read the items from the (order, item) index instead of walking every item.
const QString ordemItens = QStringLiteral("ORDER BY I.ID_PEDIDO, I.COD_GERAL_P_C_P");

// The item row of a product or of a set: the key goes to the column of its kind.
QString textoInsercao(const CodigoItem& codigo)
{
    // Both texts use the same placeholder names, so callers bind :CHAVE without knowing which
    // column it fills; the unused parent column is left out and so stays NULL. RETURNING yields
    // the generated COD_GERAL_P_C_P as a result row, which callers read after next().
    return codigo.tipo == TipoItem::Conjunto
               ? QStringLiteral("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_CONJUNTO, QTD, VALOR, ID_COR, "
                                "ID_ESTOFADO) VALUES (:PEDIDO, :CHAVE, :QTD, :VALOR, :COR, :ESTOFADO) "
                                "RETURNING COD_GERAL_P_C_P")
               : QStringLiteral("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR, ID_COR, "
                                "ID_ESTOFADO) VALUES (:PEDIDO, :CHAVE, :QTD, :VALOR, :COR, :ESTOFADO) "
                                "RETURNING COD_GERAL_P_C_P");
}

// Returns q so binds can chain. Both nullopt and 0 write NULL: idCor = 0 stores NULL, and opcional
// reads it back as nullopt.
Sql& bindOpcional(Sql& q, const QString& nome, std::optional<int> v)
{
    if (v && *v != 0)
        return q.bind(nome, *v);
    return q.bindNull(nome, QMetaType::Int);
}

// The inverse of bindOpcional: both NULL and 0 come back as nullopt.
std::optional<int> opcional(const Sql& q, const QString& coluna)
{
    if (q.isNull(coluna) || q.integer(coluna) == 0)
        return std::nullopt;
    return q.integer(coluna);
}

} // namespace

std::optional<CodigoItem> lerCodigo(const QString& texto)
{
    // One letter plus one to nine digits, so the number is at most 999999999 and always fits an
    // int.
    if (texto.size() < 2 || texto.size() > 10)
        return std::nullopt;
    CodigoItem c;
    if (texto[0] == u'P')
        c.tipo = TipoItem::Produto;
    else if (texto[0] == u'C')
        c.tipo = TipoItem::Conjunto;
    else
        return std::nullopt;
    // Checking each character first refuses signs that toInt would accept, such as "P+5". Leading
    // zeros pass: "P0012" gives key 12, while "P0" passes here and is refused by the chave <= 0
    // test.
    for (int i = 1; i < texto.size(); ++i)
        if (texto[i] < u'0' || texto[i] > u'9')
            return std::nullopt;
    bool ok = false;
    c.chave = texto.mid(1).toInt(&ok);
    if (!ok || c.chave <= 0)
        return std::nullopt;
    return c;
}

// An invalid code returns at once without touching the database.
std::optional<ItemCatalogo> buscar(const CodigoItem& codigo)
{
    if (!codigo.valido())
        return std::nullopt;
    // Products must also have EXCLUIDO other than 'S'; sets are filtered only by the appended
    // Anulacoes condition. Both kinds give the same column names, and sets report 0 units per box.
    Sql q(codigo.tipo == TipoItem::Produto
              ? QStringLiteral("SELECT ID_PRODUTO AS ID, DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO, CARREGO, "
                               "COALESCE(UNIDADES_CAIXA, 0) AS UNIDADES_CAIXA FROM PRODUTO "
                               "WHERE ID_PRODUTO = :ID AND COALESCE(EXCLUIDO, 'N') <> 'S' "
                               "AND ") + Anulacoes::naoAnulado("PRODUTO.ID_PRODUTO")
              : QStringLiteral("SELECT ID_CONJUNTO AS ID, DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO, CARREGO, "
                               "0 AS UNIDADES_CAIXA FROM CONJUNTO "
                               "WHERE ID_CONJUNTO = :ID AND ") + Anulacoes::naoAnulado("CONJUNTO.ID_CONJUNTO"));
    q.bind(QStringLiteral("ID"), codigo.chave).exec();
    if (!q.next())
        return std::nullopt;
    ItemCatalogo i;
    i.codigo = codigo;
    i.descricao = q.text(QStringLiteral("DESCRICAO"));
    i.referencia = q.text(QStringLiteral("REFERENCIA"));
    i.valorVenda = q.money(QStringLiteral("VALOR_VENDA"));
    i.valorVarejo = q.money(QStringLiteral("VALOR_VAREJO"));
    i.carrego = q.integer(QStringLiteral("CARREGO"));
    i.unidadesCaixa = q.integer(QStringLiteral("UNIDADES_CAIXA"));
    return i;
}

LeituraCodigo resolver(const QString& texto)
{
    LeituraCodigo l;
    const std::optional<CodigoItem> c = lerCodigo(texto);
    if (!c) {
        l.recusa = RecusaCodigo::TextoInvalido;
        return l;
    }
    // When buscar finds nothing, l.item stays nullopt, so the result tests false whichever refusal
    // is set below.
    l.item = buscar(*c);
    if (l.item)
        return l;
    // Tell a deleted record from a key nobody has.
    Sql q(c->tipo == TipoItem::Produto
              ? QStringLiteral("SELECT COUNT(*) AS N FROM PRODUTO WHERE ID_PRODUTO = :ID")
              : QStringLiteral("SELECT COUNT(*) AS N FROM CONJUNTO WHERE ID_CONJUNTO = :ID"));
    q.bind(QStringLiteral("ID"), c->chave).exec();
    // COUNT(*) always returns one row, so next() needs no check.
    q.next();
    l.recusa = q.integer(QStringLiteral("N")) > 0 ? RecusaCodigo::Excluido : RecusaCodigo::Inexistente;
    return l;
}

std::optional<CodigoItem> porReferencia(const QString& referencia)
{
    // Products win: when exactly one product matches, sets are not read. With zero or several
    // matching products, a single matching set is still returned. Unlike buscar, no deletion test
    // is applied here, so buscar or adicionar may still refuse the code this returns.
    Sql p(QStringLiteral("SELECT ID_PRODUTO FROM PRODUTO WHERE REFERENCIA = :R ORDER BY DESCRICAO"));
    p.bind(QStringLiteral("R"), referencia).exec();
    if (p.rowCount() == 1) {
        p.next();
        return CodigoItem::produto(p.integer(QStringLiteral("ID_PRODUTO")));
    }
    Sql s(QStringLiteral("SELECT ID_CONJUNTO FROM CONJUNTO WHERE REFERENCIA = :R ORDER BY DESCRICAO"));
    s.bind(QStringLiteral("R"), referencia).exec();
    if (s.rowCount() == 1) {
        s.next();
        return CodigoItem::conjunto(s.integer(QStringLiteral("ID_CONJUNTO")));
    }
    return std::nullopt;
}

// The select and the order are kept apart so callers can stream the rows or append their own ORDER
// BY. Ties on DESCRICAO are broken by the key, which gives a repeatable order.
ListQuery listaCatalogo(TipoItem tipo)
{
    ListQuery l;
    if (tipo == TipoItem::Produto) {
        l.select = QStringLiteral("SELECT ID_PRODUTO AS ID, DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO, CARREGO, "
                                  "COALESCE(UNIDADES_CAIXA, 0) AS UNIDADES_CAIXA FROM PRODUTO "
                                  "WHERE COALESCE(EXCLUIDO, 'N') <> 'S' AND ") + Anulacoes::naoAnulado("PRODUTO.ID_PRODUTO");
        l.order = QStringLiteral("DESCRICAO, ID_PRODUTO");
    } else {
        l.select = QStringLiteral("SELECT ID_CONJUNTO AS ID, DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO, CARREGO, "
                                  "0 AS UNIDADES_CAIXA FROM CONJUNTO "
                                  "WHERE ") + Anulacoes::naoAnulado("CONJUNTO.ID_CONJUNTO");
        l.order = QStringLiteral("DESCRICAO, ID_CONJUNTO");
    }
    return l;
}

// The same text and order as descricoes, handed back executed so the caller steps through the
// rows.
Sql catalogo(TipoItem tipo)
{
    const ListQuery l = listaCatalogo(tipo);
    Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
    q.exec();
    return q;
}

QList<ItemCatalogo> descricoes(TipoItem tipo)
{
    const ListQuery l = listaCatalogo(tipo);
    Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
    QList<ItemCatalogo> out;
    // Cells by their place in the select list: ID, DESCRICAO, REFERENCIA, VALOR_VENDA,
    // VALOR_VAREJO, CARREGO, UNIDADES_CAIXA.
    q.forEach([&out, tipo](const Sql& r) {
        ItemCatalogo i;
        // The ID column is shared by both kinds, so the kind comes from tipo, not from the row.
        i.codigo = {tipo, r.integer(0)};
        i.descricao = r.text(1);
        i.referencia = r.text(2);
        i.valorVenda = r.money(3);
        i.valorVarejo = r.money(4);
        i.carrego = r.integer(5);
        i.unidadesCaixa = r.integer(6);
        out.append(std::move(i));
    });
    return out;
}

int adicionar(int idPedido, const CodigoItem& codigo, int qtd, std::optional<Money> valor, std::optional<int> idCor,
              std::optional<int> idEstofado)
{
    // The check and the insert run in one transaction, so the parent is verified in the same unit
    // of work that writes the line.
    Transaction tx;
    if (!buscar(codigo)) {
        // Only on failure is the code looked up again through its text, to learn the refusal
        // reason. A key of 0 or below gives text such as "P0", which lerCodigo refuses anyway; the
        // ternary keeps TextoInvalido explicit for that case.
        const LeituraCodigo l = resolver(codigo.texto());
        throw ItemRecusado(codigo.valido() ? l.recusa : RecusaCodigo::TextoInvalido);
    }
    Sql ins(textoInsercao(codigo));
    ins.bind(QStringLiteral("PEDIDO"), idPedido).bind(QStringLiteral("CHAVE"), codigo.chave).bind(QStringLiteral("QTD"), qtd);
    // With no value, VALOR is written as a NULL typed as Double.
    if (valor)
        ins.bind(QStringLiteral("VALOR"), *valor);
    else
        ins.bindNull(QStringLiteral("VALOR"), QMetaType::Double);
    bindOpcional(ins, QStringLiteral("COR"), idCor);
    bindOpcional(ins, QStringLiteral("ESTOFADO"), idEstofado);
    ins.exec();
    ins.next();
    // The new line's key comes from the RETURNING row.
    const int chave = ins.integer(QStringLiteral("COD_GERAL_P_C_P"));
    tx.commit();
    return chave;
}

// An unknown codGeral updates no row and raises nothing. The same holds for definirEstofado.
void definirCor(int codGeral, std::optional<int> idCor)
{
    Sql q(QStringLiteral("UPDATE PRODUTO_CONJUNTO_PEDIDO SET ID_COR = :COR WHERE COD_GERAL_P_C_P = :ID"));
    bindOpcional(q, QStringLiteral("COR"), idCor).bind(QStringLiteral("ID"), codGeral).exec();
}

void definirEstofado(int codGeral, std::optional<int> idEstofado)
{
    Sql q(QStringLiteral("UPDATE PRODUTO_CONJUNTO_PEDIDO SET ID_ESTOFADO = :ESTOFADO WHERE COD_GERAL_P_C_P = :ID"));
    bindOpcional(q, QStringLiteral("ESTOFADO"), idEstofado).bind(QStringLiteral("ID"), codGeral).exec();
}

// True only when a row was actually deleted.
bool remover(int codGeral)
{
    return Sql(QStringLiteral("DELETE FROM PRODUTO_CONJUNTO_PEDIDO WHERE COD_GERAL_P_C_P = :ID"))
               .bind(QStringLiteral("ID"), codGeral)
               .exec()
               .rowsAffected()
        > 0;
}

// Returns the number of lines deleted; 0 when the order had none.
int removerDoPedido(int idPedido)
{
    return Sql(QStringLiteral("DELETE FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :PEDIDO"))
        .bind(QStringLiteral("PEDIDO"), idPedido)
        .exec()
        .rowsAffected();
}

Sql consultar(int idPedido)
{
    Sql q(selectItens + doPedido + ordemItens);
    q.bind(QStringLiteral("PEDIDO"), idPedido).exec();
    return q;
}

// For chaves {5, 9} the filter is "AND I.COD_GERAL_P_C_P IN (:K0,:K1) ", with K0 = 5 and K1 = 9.
// An empty list gives the always-false "AND 1 = 0", since "IN ()" is not valid SQL. Keys that
// belong to another order are still excluded by the ID_PEDIDO test.
Sql consultar(int idPedido, const QList<int>& chaves)
{
    // One placeholder per key; the keys themselves are bound.
    QStringList nomes;
    for (int i = 0; i < chaves.size(); ++i)
        nomes << QStringLiteral(":K%1").arg(i);
    const QString filtro = chaves.isEmpty() ? QStringLiteral("AND 1 = 0 ")
                                            : QStringLiteral("AND I.COD_GERAL_P_C_P IN (") + nomes.join(u',') + QStringLiteral(") ");
    Sql q(selectItens + doPedido + filtro + ordemItens);
    q.bind(QStringLiteral("PEDIDO"), idPedido);
    for (int i = 0; i < chaves.size(); ++i)
        q.bind(QStringLiteral("K%1").arg(i), chaves[i]);
    q.exec();
    return q;
}

// Needs the columns of selectItens. A TIPO other than 'C', including '', gives a product. TOTAL is
// not read, because total() recomputes it from qtd and valor.
ItemPedido lerLinha(const Sql& q)
{
    ItemPedido i;
    i.codGeral = q.integer(QStringLiteral("COD_GERAL_P_C_P"));
    i.idPedido = q.integer(QStringLiteral("ID_PEDIDO"));
    i.codigo.tipo = q.text(QStringLiteral("TIPO")) == QLatin1String("C") ? TipoItem::Conjunto : TipoItem::Produto;
    i.codigo.chave = q.integer(QStringLiteral("CODIGO"));
    i.qtd = q.integer(QStringLiteral("QTD"));
    if (!q.isNull(QStringLiteral("VALOR")))
        i.valor = q.money(QStringLiteral("VALOR"));
    i.idCor = opcional(q, QStringLiteral("ID_COR"));
    i.idEstofado = opcional(q, QStringLiteral("ID_ESTOFADO"));
    i.descricao = q.text(QStringLiteral("DESCRICAO"));
    i.referencia = q.text(QStringLiteral("REFERENCIA"));
    i.siglaCor = q.text(QStringLiteral("SIGLA_COR"));
    i.siglaEstofado = q.text(QStringLiteral("SIGLA_ESTOFADO"));
    i.unidadesCaixa = q.integer(QStringLiteral("UNIDADES_CAIXA"));
    return i;
}

QList<ItemPedido> listar(int idPedido)
{
    Sql q = consultar(idPedido);
    return listar(q);
}

QList<ItemPedido> listar(Sql& itens)
{
    QList<ItemPedido> out;
    // Each next() advances the statement, so afterwards it stands past its last row.
    while (itens.next())
        out << lerLinha(itens);
    return out;
}

std::optional<ItemPedido> item(int codGeral)
{
    // No order filter is applied, so a line of any order is found, the scratch order 0 included.
    Sql q(selectItens + QStringLiteral("WHERE I.COD_GERAL_P_C_P = :ID"));
    q.bind(QStringLiteral("ID"), codGeral).exec();
    if (!q.next())
        return std::nullopt;
    return lerLinha(q);
}

QList<int> copiar(int origem, int destino)
{
    Transaction tx;
    QList<int> novos;
    // listar(origem) is read whole before the first insert, so copying an order into itself
    // doubles it once and does not loop. Skipped rows add no key, so the result can be shorter
    // than the source. Unlike adicionar, the catalogue is not checked here.
    for (const ItemPedido& i : listar(origem)) {
        if (!i.codigo.valido())
            continue;
        Sql ins(textoInsercao(i.codigo));
        ins.bind(QStringLiteral("PEDIDO"), destino).bind(QStringLiteral("CHAVE"), i.codigo.chave).bind(QStringLiteral("QTD"), i.qtd);
        if (i.valor)
            ins.bind(QStringLiteral("VALOR"), *i.valor);
        else
            ins.bindNull(QStringLiteral("VALOR"), QMetaType::Double);
        bindOpcional(ins, QStringLiteral("COR"), i.idCor);
        bindOpcional(ins, QStringLiteral("ESTOFADO"), i.idEstofado);
        ins.exec();
        ins.next();
        novos << ins.integer(QStringLiteral("COD_GERAL_P_C_P"));
    }
    tx.commit();
    return novos;
}

// The lines keep their COD_GERAL_P_C_P keys; only ID_PEDIDO changes. Returns how many moved.
int transferir(int origem, int destino)
{
    return Sql(QStringLiteral("UPDATE PRODUTO_CONJUNTO_PEDIDO SET ID_PEDIDO = :DESTINO WHERE ID_PEDIDO = :ORIGEM"))
        .bind(QStringLiteral("DESTINO"), destino)
        .bind(QStringLiteral("ORIGEM"), origem)
        .exec()
        .rowsAffected();
}

// Only the join column differs between products and sets; rows are ordered by colour key.
Sql cores(const CodigoItem& codigo)
{
    Sql q(codigo.tipo == TipoItem::Conjunto
              ? QStringLiteral("SELECT C.ID_COR, C.COR, C.SIGLA FROM COR C JOIN COR_PRODUTO CP ON CP.ID_COR = C.ID_COR "
                               "WHERE CP.ID_CONJUNTO = :CHAVE ORDER BY C.ID_COR")
              : QStringLiteral("SELECT C.ID_COR, C.COR, C.SIGLA FROM COR C JOIN COR_PRODUTO CP ON CP.ID_COR = C.ID_COR "
                               "WHERE CP.ID_PRODUTO = :CHAVE ORDER BY C.ID_COR"));
    q.bind(QStringLiteral("CHAVE"), codigo.chave).exec();
    return q;
}

Sql estofados(const CodigoItem& codigo)
{
    Sql q(codigo.tipo == TipoItem::Conjunto
              ? QStringLiteral("SELECT E.ID_ESTOFADO, E.COR, E.SIGLA FROM ESTOFADO E "
                               "JOIN COR_ESTOFADO CE ON CE.ID_ESTOFADO = E.ID_ESTOFADO "
                               "WHERE CE.ID_CONJUNTO = :CHAVE ORDER BY E.ID_ESTOFADO")
              : QStringLiteral("SELECT E.ID_ESTOFADO, E.COR, E.SIGLA FROM ESTOFADO E "
                               "JOIN COR_ESTOFADO CE ON CE.ID_ESTOFADO = E.ID_ESTOFADO "
                               "WHERE CE.ID_PRODUTO = :CHAVE ORDER BY E.ID_ESTOFADO"));
    q.bind(QStringLiteral("CHAVE"), codigo.chave).exec();
    return q;
}

// MIN picks the lowest key when several rows match. The aggregate always yields one row, NULL when
// none match, which is why the NULL test is needed.
std::optional<int> semCor()
{
    Sql q(QStringLiteral("SELECT MIN(ID_COR) AS ID FROM COR WHERE COR = 'XXXXX'"));
    q.exec();
    if (!q.next() || q.isNull(QStringLiteral("ID")))
        return std::nullopt;
    return q.integer(QStringLiteral("ID"));
}

std::optional<int> semEstofado()
{
    Sql q(QStringLiteral("SELECT MIN(ID_ESTOFADO) AS ID FROM ESTOFADO WHERE COR = 'XXXXX'"));
    q.exec();
    if (!q.next() || q.isNull(QStringLiteral("ID")))
        return std::nullopt;
    return q.integer(QStringLiteral("ID"));
}

} // namespace ItensPedido
