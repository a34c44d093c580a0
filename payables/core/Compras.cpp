/*
 * Keeps both kinds of purchase, products and raw materials, on one code path: most statements are
 * written once with placeholders, and sql() swaps in the kind's table, key, line and item names
 * from nomes(). Typed text is checked by the ler* functions before lines are written. A new
 * purchase's lines are committed one by one under a key from reservarCodigo, and gravarNova then
 * moves their stock and inserts the header inside the caller's transaction. Alterations and
 * deletions run their own transactions through retryOnConflict, both serialized on
 * ANULACAO_ENTRADA. A deletion only adds an ANULACAO row, which the list queries built by
 * consulta() filter out.
 */
#include "Compras.h"

#include "Concurrency.h"
#include "Estoque.h"
#include "Materia.h"
#include "PesquisaTexto.h"
#include "Sessao.h"

#include <limits>

namespace Compras {

namespace {

// The fixed names of each kind; every identifier composed into a statement below comes
// from here.
struct Nomes {
    QString cabecalho;   // ENTRADA_PRODUTO
    QString chave;       // ID_ENTRADA_PRODUTO
    QString itens;       // ITENS_ENTRADA_PRODUTO
    QString codigo;      // COD_GERAL_I_E_P
    QString item;        // ID_PRODUTO
    QString tabelaItem;  // PRODUTO
    QString gerador;     // GEN_ID_ENTRADA_PRODUTO
};

// Both name sets are built once, on the first call, and returned by reference; any Tipo other than
// Produto gets the raw-material names.
const Nomes& nomes(Tipo t)
{
    static const Nomes produto{QStringLiteral("ENTRADA_PRODUTO"),       QStringLiteral("ID_ENTRADA_PRODUTO"),
                               QStringLiteral("ITENS_ENTRADA_PRODUTO"), QStringLiteral("COD_GERAL_I_E_P"),
                               QStringLiteral("ID_PRODUTO"),            QStringLiteral("PRODUTO"),
                               QStringLiteral("GEN_ID_ENTRADA_PRODUTO")};
    static const Nomes materia{QStringLiteral("ENTRADA_MATERIA"),       QStringLiteral("ID_ENTRADA_MATERIA"),
                               QStringLiteral("ITENS_ENTRADA_MATERIA"), QStringLiteral("COD_GERAL_I_E_M"),
                               QStringLiteral("ID_MATERIA"),            QStringLiteral("MATERIA"),
                               QStringLiteral("GEN_ID_ENTRADA_MATERIA")};
    return t == Tipo::Produto ? produto : materia;
}

// A statement with the kind's names in place of {CAB}, {CHAVE}, {ITENS}, {COD}, {ITEM}, {TAB}.
QString sql(Tipo t, QString texto)
{
    // Each placeholder is replaced everywhere it occurs; the generator name has no placeholder and
    // is only reached through nomes() directly.
    const Nomes& n = nomes(t);
    texto.replace(QLatin1String("{CAB}"), n.cabecalho);
    texto.replace(QLatin1String("{CHAVE}"), n.chave);
    texto.replace(QLatin1String("{ITENS}"), n.itens);
    texto.replace(QLatin1String("{COD}"), n.codigo);
    texto.replace(QLatin1String("{ITEM}"), n.item);
    texto.replace(QLatin1String("{TAB}"), n.tabelaItem);
    return texto;
}

// NUMERIC(15,3) and NUMERIC(15,2) hold less than 10^12.
const Money LimiteColuna = Money::fromReais(999'999'999'999LL);

// The one place a line's quantity changes stock: a positive qtd goes in, a negative one comes back
// out. Products count whole pieces, because dividing units() by Money::Scale drops any fraction,
// so less than one piece moves nothing; 12 pieces call Estoque::compra with 12, and -12 call
// compraDesfeita with 12. Raw materials keep their decimals and pass a positive amount to consumo
// or entrada.
void moverEstoque(Tipo t, int idItem, const Money& qtd)
{
    if (t == Tipo::Produto) {
        const qint64 pecas = qtd.units() / Money::Scale;
        if (pecas > 0)
            Estoque::compra(ItemEstoque::produto(idItem), int(pecas));
        else if (pecas < 0)
            Estoque::compraDesfeita(ItemEstoque::produto(idItem), int(-pecas));
        return;
    }
    if (qtd.isNegative())
        Materias::consumo(idItem, -qtd);
    else
        Materias::entrada(idItem, qtd);
}

QString textoCompra(Tipo t)
{
    return QStringLiteral("Compra de ") + nome(t);
}

const QString naoGravada = QStringLiteral("A compra não foi gravada");

// Ends inside a WHERE clause, so every condition appended to it must begin with AND. The :TIPO
// letter stops a deleted purchase of the other kind with the same key from hiding this one.
QString colunasLista(Tipo t)
{
    return sql(t, QStringLiteral("SELECT E.{CHAVE} AS ID_ENTRADA, E.ID_PAGAR, E.DATA, E.FRETE, E.ENCARGOS, "
                                 "E.NOTA_FISCAL, F.NOME FROM {CAB} E "
                                 "JOIN PAGAR P ON P.ID_PAGAR = E.ID_PAGAR "
                                 "JOIN FORNECEDOR F ON F.ID_FORNECEDOR = P.ID_FORNECEDOR "
                                 "WHERE NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_ENTRADA = E.{CHAVE} "
                                 "AND ANL.TIPO_ENTRADA = :TIPO) "));
}

// TIPO is always bound because colunasLista needs it. ligar, when not empty, binds the parameters
// that condicao adds. The letter and ligar are captured by value, so the ListQuery can run after
// this returns.
ListQuery consulta(Tipo t, const QString& condicao, std::function<void(Sql&)> ligar, const QString& ordem)
{
    ListQuery q;
    q.select = colunasLista(t) + condicao;
    const QString letra = letraAnulacao(t);
    q.bind = [letra, ligar](Sql& s) {
        s.bind(QStringLiteral("TIPO"), letra);
        if (ligar)
            ligar(s);
    };
    q.order = ordem;
    return q;
}

QString ordemData(Tipo t) { return sql(t, QStringLiteral("E.DATA, E.{CHAVE}")); }

} // namespace

QString letraAnulacao(Tipo t) { return t == Tipo::Produto ? QStringLiteral("P") : QStringLiteral("M"); }

QString descricaoPagar(Tipo t)
{
    return t == Tipo::Produto ? QStringLiteral("(COMPRA DE PRODUTO)") : QStringLiteral("(COMPRA DE MATÉRIA-PRIMA)");
}

QString nome(Tipo t) { return t == Tipo::Produto ? QStringLiteral("Produto") : QStringLiteral("Matéria-Prima"); }

// 2 boxes of 12 plus 1 piece gives 25; with porCaixa 0 only the single pieces count.
qint64 quantidadeDe(qint64 caixas, qint64 pecas, int porCaixa) { return caixas * porCaixa + pecas; }

// The inverse of quantidadeDe: 25 with porCaixa 12 gives {2, 1}. The zero check avoids a division
// by zero.
std::pair<qint64, qint64> caixasPecas(qint64 quantidade, int porCaixa)
{
    if (porCaixa == 0)
        return {0, 0};
    return {quantidade / porCaixa, quantidade % porCaixa};
}

// Unparsable text, zero, negatives and anything above LimiteColuna are refused before the kind's
// own rules are applied.
std::optional<Money> lerQuantidade(Tipo t, const QString& texto)
{
    const std::optional<Money> q = Money::parse(texto);
    if (!q || *q <= Money() || *q > LimiteColuna)
        return std::nullopt;
    // A product's quantity is returned unrounded. It must be a whole number of pieces that fits in
    // int, since moverEstoque hands it to the stock counter as int; 2.5 is refused.
    if (t == Tipo::Produto) {
        // Whole pieces, and few enough for the stock counter.
        if (q->units() % Money::Scale != 0 || q->units() / Money::Scale > std::numeric_limits<int>::max())
            return std::nullopt;
        return q;
    }
    // A raw material keeps three decimals; a positive entry that rounds to zero, such as 0.0004,
    // is refused here.
    const Money tres = q->rounded(3);
    if (tres <= Money())
        return std::nullopt;
    return tres;
}

// Same bounds as a quantity, checked before the value is rounded to the two decimals of its
// column.
std::optional<Money> lerValor(const QString& texto)
{
    const std::optional<Money> v = Money::parse(texto);
    if (!v || *v <= Money() || *v > LimiteColuna)
        return std::nullopt;
    return v->rounded(2);
}

// Only digits pass, so a sign or a separator fails. Text too long for toLongLong leaves ok false,
// and anything above int's maximum is refused, to match the int kept in Cabecalho::nota.
std::optional<int> lerNota(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return 0;
    for (QChar c : t)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    if (!ok || n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

// The two kinds read different columns, so each statement is written out in full instead of going
// through sql(). The COD and ITEM aliases let one loop read both kinds, and the lines come in key
// order. The db parameter lets gravarNova read them on the connection of its transaction.
QList<Linha> linhas(Tipo t, int idEntrada, Database& db)
{
    const QString texto = t == Tipo::Produto
        ? QStringLiteral("SELECT L.COD_GERAL_I_E_P AS COD, L.ID_PRODUTO AS ITEM, P.REFERENCIA, P.DESCRICAO, P.UN_MEDIDA, "
                         "P.UNIDADES_CAIXA, L.QTD, L.VALOR FROM ITENS_ENTRADA_PRODUTO L "
                         "JOIN PRODUTO P ON P.ID_PRODUTO = L.ID_PRODUTO "
                         "WHERE L.ID_ENTRADA_PRODUTO = :E ORDER BY L.COD_GERAL_I_E_P")
        : QStringLiteral("SELECT L.COD_GERAL_I_E_M AS COD, L.ID_MATERIA AS ITEM, M.DESCRICAO, M.UN_MEDIDA, "
                         "L.QTD, L.VALOR FROM ITENS_ENTRADA_MATERIA L "
                         "JOIN MATERIA M ON M.ID_MATERIA = L.ID_MATERIA "
                         "WHERE L.ID_ENTRADA_MATERIA = :E ORDER BY L.COD_GERAL_I_E_M");
    Sql q(texto, db);
    q.bind(QStringLiteral("E"), idEntrada).exec();
    QList<Linha> out;
    const bool produto = t == Tipo::Produto;
    while (q.next()) {
        Linha l;
        l.codigo = q.integer(QStringLiteral("COD"));
        l.idItem = q.integer(QStringLiteral("ITEM"));
        // REFERENCIA and UNIDADES_CAIXA are only selected for products; for raw materials those
        // fields keep their defaults.
        if (produto) {
            l.referencia = q.text(QStringLiteral("REFERENCIA"));
            l.unidadesCaixa = q.integer(QStringLiteral("UNIDADES_CAIXA"));
        }
        l.descricao = q.text(QStringLiteral("DESCRICAO"));
        l.unidade = q.text(QStringLiteral("UN_MEDIDA"));
        l.qtd = q.money(QStringLiteral("QTD"));
        l.valor = q.money(QStringLiteral("VALOR"));
        out.append(l);
    }
    return out;
}

// Lines of 100.00 and 50.00 with freight 10.00 and charges 4.00 total 164.00; an empty list gives
// freight plus charges.
Money total(const QList<Linha>& l, const Money& frete, const Money& encargos)
{
    Money s = frete + encargos;
    for (const Linha& x : l)
        s += x.valor;
    return s;
}

// Freight and charges are shared n ways. For valor 100, qtd 5, n 2, freight 10 and charges 4: (200
// + 14) ÷ 10 = 21.4, the same as (100 + 5 + 2) ÷ 5. A zero quantity or an n of 0 or less returns
// zero instead of dividing.
Money custoUnitario(const Linha& l, int n, const Money& frete, const Money& encargos)
{
    if (l.qtd.isZero() || n <= 0)
        return Money();
    // Everything over n × quantity with one rounding: (v·n + frete + encargos) ÷ (n·q).
    const Money soma = l.valor.times(n) + frete + encargos;
    return soma.dividedBy(l.qtd.times(n));
}

// A product is labelled by its reference, and a raw material by its numeric key, so material 17
// shows as "17/" followed by its description. The product-only columns are read only for products,
// and no ANULACAO filter is applied.
QList<Escolha> escolhas(Tipo t)
{
    const bool produto = t == Tipo::Produto;
    Sql q(produto ? QStringLiteral("SELECT ID_PRODUTO AS ID, REFERENCIA, DESCRICAO, UNIDADES_CAIXA, CUSTO, UN_MEDIDA "
                                   "FROM PRODUTO ORDER BY DESCRICAO, ID_PRODUTO")
                  : QStringLiteral("SELECT ID_MATERIA AS ID, DESCRICAO, UN_MEDIDA FROM MATERIA ORDER BY DESCRICAO, ID_MATERIA"));
    q.exec();
    QList<Escolha> out;
    while (q.next()) {
        Escolha e;
        e.id = q.integer(QStringLiteral("ID"));
        e.descricao = q.text(QStringLiteral("DESCRICAO"));
        e.texto = (produto ? q.text(QStringLiteral("REFERENCIA")) : QString::number(e.id)) + u'/' + e.descricao;
        if (produto) {
            e.referencia = q.text(QStringLiteral("REFERENCIA"));
            e.unidadesCaixa = q.integer(QStringLiteral("UNIDADES_CAIXA"));
            e.custo = q.money(QStringLiteral("CUSTO"));
        }
        e.unidade = q.text(QStringLiteral("UN_MEDIDA"));
        out.append(e);
    }
    return out;
}

// Only the first matching row is used. A key that was reserved but never confirmed has no header
// row and gives nullopt.
std::optional<Cabecalho> ler(Tipo t, int idEntrada)
{
    Sql q(sql(t, QStringLiteral("SELECT DATA, FRETE, ENCARGOS, NOTA_FISCAL FROM {CAB} WHERE {CHAVE} = :E")));
    q.bind(QStringLiteral("E"), idEntrada).exec();
    if (!q.next())
        return std::nullopt;
    return Cabecalho{q.date(QStringLiteral("DATA")), q.money(QStringLiteral("FRETE")), q.money(QStringLiteral("ENCARGOS")),
                     q.integer(QStringLiteral("NOTA_FISCAL"))};
}

// nextKey's wider result is narrowed to int. Each kind has its own generator, so product keys and
// material keys come from separate sequences.
int reservarCodigo(Tipo t, Database& db) { return int(nextKey(nomes(t).gerador, db)); }

namespace {

// The RETURNING clause hands back the key the database gave the line, read from the single result
// row. This has no transaction of its own, so callers wrap it.
int inserirLinha(Tipo t, int idEntrada, int idItem, const Money& qtd, const Money& valor)
{
    Sql ins(sql(t, QStringLiteral("INSERT INTO {ITENS} ({CHAVE}, {ITEM}, QTD, VALOR) VALUES (:E, :I, :Q, :V) "
                                  "RETURNING {COD}")));
    ins.bind(QStringLiteral("E"), idEntrada)
        .bind(QStringLiteral("I"), idItem)
        .bind(QStringLiteral("Q"), qtd)
        .bind(QStringLiteral("V"), valor)
        .exec();
    ins.next();
    return ins.integer(0);
}

// Deletes a line of the purchase; what it held, or nullopt when it was gone already
// (another workstation removed it first).
std::optional<std::pair<int, Money>> apagarLinha(Tipo t, int codigo, int idEntrada = 0)
{
    // The line is read first, so its item and stored quantity can be returned for the stock
    // reversal. An idEntrada of 0, as removerLinha passes, skips the check that the line belongs
    // to that purchase.
    Sql le(sql(t, QStringLiteral("SELECT {ITEM} AS ITEM, QTD, {CHAVE} AS ENTRADA FROM {ITENS} WHERE {COD} = :C")));
    le.bind(QStringLiteral("C"), codigo).exec();
    if (!le.next() || (idEntrada > 0 && le.integer(QStringLiteral("ENTRADA")) != idEntrada))
        return std::nullopt;
    const std::pair<int, Money> linha{le.integer(QStringLiteral("ITEM")), le.money(QStringLiteral("QTD"))};
    Sql del(sql(t, QStringLiteral("DELETE FROM {ITENS} WHERE {COD} = :C")));
    // A row count of zero means the line vanished between the read and the delete; it is treated
    // like a line that was already gone.
    if (del.bind(QStringLiteral("C"), codigo).exec().rowsAffected() == 0)
        return std::nullopt;
    return linha;
}

} // namespace

// Each line is committed on its own, so a new purchase's lines exist before it is confirmed and
// need descartar if it is abandoned.
int adicionarLinha(Tipo t, int idEntrada, int idItem, const Money& qtd, const Money& valor)
{
    int codigo = 0;
    retryOnConflict(QStringLiteral("O item não foi gravado"), [&] {
        Transaction tx;
        codigo = inserirLinha(t, idEntrada, idItem, qtd, valor);
        tx.commit();
    });
    return codigo;
}

// Stock is not touched: the lines of an unconfirmed purchase never moved any.
bool removerLinha(Tipo t, int codigo)
{
    bool removida = false;
    retryOnConflict(QStringLiteral("O item não foi removido"), [&] {
        Transaction tx;
        removida = apagarLinha(t, codigo).has_value();
        tx.commit();
    });
    return removida;
}

// A single statement with no transaction or retry of its own. Only lines are deleted, because a
// new purchase has no header until gravarNova.
void descartar(Tipo t, int idEntrada)
{
    Sql(sql(t, QStringLiteral("DELETE FROM {ITENS} WHERE {CHAVE} = :E"))).bind(QStringLiteral("E"), idEntrada).exec();
}

// Every statement uses db and nothing is committed here, so stock, header and audit row all depend
// on the caller's transaction. Stock is moved first, from the lines as stored under idEntrada.
void gravarNova(Tipo t, int idEntrada, const Cabecalho& c, int idPagar, const Money& totalCompra, Database& db)
{
    for (const Linha& l : linhas(t, idEntrada, db))
        moverEstoque(t, l.idItem, l.qtd);
    Sql(sql(t, QStringLiteral("INSERT INTO {CAB} ({CHAVE}, DATA, ID_PAGAR, FRETE, ENCARGOS, NOTA_FISCAL) "
                              "VALUES (:E, :D, :P, :F, :EN, :N)")),
        db)
        .bind(QStringLiteral("E"), idEntrada)
        .bind(QStringLiteral("D"), c.data)
        .bind(QStringLiteral("P"), idPagar)
        .bind(QStringLiteral("F"), c.frete)
        .bind(QStringLiteral("EN"), c.encargos)
        .bind(QStringLiteral("N"), c.nota)
        .exec();
    // Only a raw-material purchase is linked back from its payable.
    if (t == Tipo::Materia)
        Sql(QStringLiteral("UPDATE PAGAR SET ID_ENTRADA_MATERIA = :E WHERE ID_PAGAR = :P"), db)
            .bind(QStringLiteral("E"), idEntrada)
            .bind(QStringLiteral("P"), idPagar)
            .exec();
    RegistrarLog(QStringLiteral("Incluiu ") + textoCompra(t) + QStringLiteral(" de Valor R$ -> ") + totalCompra.format(), db);
}

QString textoLinhaRemovida(Tipo t, int idEntrada, const Linha& l)
{
    return QStringLiteral("Removeu Item da ") + textoCompra(t) + QStringLiteral(" de Código -> ") + QString::number(idEntrada)
        + QStringLiteral(" (") + l.descricao + QStringLiteral(", Qtd. ") + l.qtd.format(3) + QStringLiteral(", Valor R$ ")
        + l.valor.format() + u')';
}

void alterar(Tipo t, int idEntrada, const Cabecalho& c, const QList<Linha>& adicionadas, const QList<Linha>& removidas,
             const QString& textoValor)
{
    retryOnConflict(naoGravada, [&] {
        Transaction tx;
        // Under the deletions' own lock: a purchase another workstation deleted while this one
        // was being altered keeps its lines and its stock as the deletion left them.
        serializeCheck(QStringLiteral("ANULACAO_ENTRADA"));
        Sql marcada(QStringLiteral("SELECT COUNT(*) FROM ANULACAO WHERE ID_ENTRADA = :E AND TIPO_ENTRADA = :T"));
        marcada.bind(QStringLiteral("E"), idEntrada).bind(QStringLiteral("T"), letraAnulacao(t)).exec();
        marcada.next();
        // A deleted purchase aborts by throwing before any write, and its transaction is never
        // committed.
        if (marcada.integer(0) > 0)
            throw SqlError(ExcluidaEmOutraEstacao);
        // Removals run before additions. Passing idEntrada means a line code belonging to another
        // purchase is never removed.
        for (const Linha& l : removidas) {
            // As stored, whatever the screen showed: the quantity that went into stock comes out.
            const std::optional<std::pair<int, Money>> apagada = apagarLinha(t, l.codigo, idEntrada);
            if (!apagada)
                continue;
            // The stored quantity is negated so moverEstoque takes it back out of stock, and the
            // audit row shows that stored quantity rather than the one on screen.
            moverEstoque(t, apagada->first, -apagada->second);
            Linha registrada = l;
            registrada.qtd = apagada->second;
            RegistrarLog(textoLinhaRemovida(t, idEntrada, registrada));
        }
        for (const Linha& l : adicionadas) {
            // Each added line goes into stock as it is written; the key returned is not needed.
            inserirLinha(t, idEntrada, l.idItem, l.qtd, l.valor);
            moverEstoque(t, l.idItem, l.qtd);
        }
        Sql(sql(t, QStringLiteral("UPDATE {CAB} SET DATA = :D, FRETE = :F, ENCARGOS = :EN, NOTA_FISCAL = :N "
                                  "WHERE {CHAVE} = :E")))
            .bind(QStringLiteral("D"), c.data)
            .bind(QStringLiteral("F"), c.frete)
            .bind(QStringLiteral("EN"), c.encargos)
            .bind(QStringLiteral("N"), c.nota)
            .bind(QStringLiteral("E"), idEntrada)
            .exec();
        RegistrarLog(QStringLiteral("Atualizou ") + textoCompra(t) + QStringLiteral(" de Valor R$ -> ") + textoValor);
        tx.commit();
    });
}

// Returns 0 both when no header matches and when the payable's EXCLUIDO is anything but 'N'.
int pagarDaCompra(Tipo t, int idEntrada)
{
    Sql q(sql(t, QStringLiteral("SELECT P.ID_PAGAR FROM {CAB} E JOIN PAGAR P ON P.ID_PAGAR = E.ID_PAGAR "
                                "WHERE E.{CHAVE} = :E AND P.EXCLUIDO = 'N'")));
    q.bind(QStringLiteral("E"), idEntrada).exec();
    return q.next() ? q.integer(0) : 0;
}

// A missing payable and a NULL VALOR both give nullopt, so the caller cannot tell them apart.
std::optional<Money> valorDoPagar(int idPagar)
{
    Sql q(QStringLiteral("SELECT VALOR FROM PAGAR WHERE ID_PAGAR = :P"));
    q.bind(QStringLiteral("P"), idPagar).exec();
    if (!q.next() || q.isNull(QStringLiteral("VALOR")))
        return std::nullopt;
    return q.money(QStringLiteral("VALOR"));
}

QString pagarNaoConfere(const Money& totalCompra, const Money& valorPagar)
{
    return QStringLiteral("O Valor da Conta a Pagar desta Compra (R$ ") + valorPagar.format()
        + QStringLiteral(") Não Confere com o Total da Compra (R$ ") + totalCompra.format() + QStringLiteral(")!");
}

bool excluir(Tipo t, int idEntrada)
{
    bool feito = false;
    retryOnConflict(QStringLiteral("A compra não foi excluída"), [&] {
        // Reset at the start of every run of the lambda, so only a run that reached the commit
        // reports true.
        feito = false;
        Transaction tx;
        // One deletion at a time, so two workstations never both mark the same purchase.
        serializeCheck(QStringLiteral("ANULACAO_ENTRADA"));
        Sql marcada(QStringLiteral("SELECT COUNT(*) FROM ANULACAO WHERE ID_ENTRADA = :E AND TIPO_ENTRADA = :T"));
        marcada.bind(QStringLiteral("E"), idEntrada).bind(QStringLiteral("T"), letraAnulacao(t)).exec();
        marcada.next();
        // Already marked: the lambda returns without committing, and feito stays false.
        if (marcada.integer(0) > 0)
            return;
        // Lines, stock and payable stay as they are; only this mark hides the purchase from the
        // lists.
        Sql(QStringLiteral("INSERT INTO ANULACAO (ID_ENTRADA, TIPO_ENTRADA) VALUES (:E, :T)"))
            .bind(QStringLiteral("E"), idEntrada)
            .bind(QStringLiteral("T"), letraAnulacao(t))
            .exec();
        RegistrarLog(QStringLiteral("Excluiu ") + textoCompra(t) + QStringLiteral(" de Código -> ") + QString::number(idEntrada));
        tx.commit();
        feito = true;
    });
    return feito;
}

// Every order ends with the key, so purchases with equal dates or supplier names keep a stable
// order. No extra condition or binding is added.
ListQuery lista(Tipo t, Ordem o)
{
    QString ordem;
    switch (o) {
    case Ordem::Data:
        ordem = ordemData(t);
        break;
    case Ordem::Codigo:
        ordem = sql(t, QStringLiteral("E.{CHAVE}"));
        break;
    case Ordem::Alfabetica:
        ordem = sql(t, QStringLiteral("F.NOME, E.{CHAVE}"));
        break;
    }
    return consulta(t, QString(), {}, ordem);
}

ListQuery pesquisaData(Tipo t, const QDate& dia)
{
    // The day is captured by value for the later binding.
    return consulta(t, QStringLiteral("AND E.DATA = :DIA"), [dia](Sql& s) { s.bind(QStringLiteral("DIA"), dia); }, ordemData(t));
}

std::optional<ListQuery> pesquisa(Tipo t, Filtro f, const QString& texto)
{
    // The opening EXISTS is left unclosed; each case appends its test together with the closing
    // parenthesis.
    const QString linha = sql(t, QStringLiteral("AND EXISTS (SELECT 1 FROM {ITENS} L WHERE L.{CHAVE} = E.{CHAVE} AND "));
    switch (f) {
    case Filtro::Data: {
        // Only text in day/month/four-digit-year form is accepted; anything else gives nullopt.
        const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            return std::nullopt;
        return pesquisaData(t, d);
    }
    case Filtro::CodigoItem: {
        bool ok = false;
        const int id = texto.trimmed().toInt(&ok);
        if (!ok)
            return std::nullopt;
        return consulta(t, linha + sql(t, QStringLiteral("L.{ITEM} = :ID)")), [id](Sql& s) { s.bind(QStringLiteral("ID"), id); },
                        ordemData(t));
    }
    case Filtro::Item: {
        // The description is searched through a second EXISTS on the kind's item table, hence the
        // two closing parentheses. contemTexto supplies both the condition text and the bindings
        // it needs.
        const CondicaoSql c = contemTexto(QStringLiteral("I.DESCRICAO"), texto.trimmed());
        return consulta(t,
                        linha + sql(t, QStringLiteral("EXISTS (SELECT 1 FROM {TAB} I WHERE I.{ITEM} = L.{ITEM} AND "))
                            + c.texto + QStringLiteral("))"),
                        [c](Sql& s) { c.aplicar(s); }, ordemData(t));
    }
    case Filtro::Quantidade:
    case Filtro::Valor: {
        const std::optional<Money> v = Money::parse(texto.trimmed());
        // Empty text is refused even when parse accepts it. The value is compared exactly as
        // typed, without the rounding that lerQuantidade and lerValor apply.
        if (!v || texto.trimmed().isEmpty())
            return std::nullopt;
        const QString coluna = f == Filtro::Quantidade ? QStringLiteral("L.QTD = :V)") : QStringLiteral("L.VALOR = :V)");
        const Money m = *v;
        return consulta(t, linha + coluna, [m](Sql& s) { s.bind(QStringLiteral("V"), m); }, ordemData(t));
    }
    }
    // Reached only for a Filtro value outside its enumerators.
    return std::nullopt;
}

} // namespace Compras
