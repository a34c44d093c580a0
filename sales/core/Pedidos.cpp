/*
 * Handles the sale (PEDIDO) through its life. reservarNumero inserts a bare row under a fresh key.
 * confirmar or alterar then write the header onto that row through gravarCabecalho, which throws
 * if the row has gone. Once payment is settled, concluirVendaPaga posts the commission, royalty
 * and stock. excluir undoes receivables, cheques, store credit and stock, then marks the sale
 * cancelled. Each write path runs in a Transaction inside retryOnConflict, which carries its
 * failure message. The read helpers give stock figures, the list query and single list rows.
 * PreVendas records a pre-sale instead of a paid sale and reads back the latest one.
 */
#include "Pedidos.h"

#include "Anulacoes.h"
#include "CadReceber.h"
#include "Cheques.h"
#include "Crediario.h"
#include "Receber.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "Dialogs.h"
#include "Estoque.h"
#include "Parametros.h"
#include "Sessao.h"

using Anulacoes::naoAnulado;

namespace Pedidos {

namespace {

// Payment-form text that marks a receivable line as paid by cheque, matched exactly against
// RECEBER_DETALHE.FORMA_PAG both when checking and when deleting.
const QString Cheque = QStringLiteral("Cheque");

// An empty value is stored as NULL, so the optional seller, supplier and customer keys are absent
// rather than empty text.
Sql& bindTextoOuNulo(Sql& q, const QString& nome, const QString& v)
{
    if (v.isEmpty())
        return q.bindNull(nome);
    return q.bind(nome, v);
}

// Updates an already reserved row. completo adds the store-credit flag, the customer and, for a
// delivered sale, ENTREGUE = 'S'; ENTREGUE is never cleared here. The observation is stored
// upper-cased, and the commission percentage is zeroed when there is no seller.
void gravarCabecalho(int idPedido, const DadosPedido& d, bool completo, Database& db)
{
    QString sql = QStringLiteral(
        "UPDATE PEDIDO SET TALAO = :TALAO, DATA_PEDIDO = :DATA, DATA_ENTREGA = :ENTREGA, FORMA_PAG = :FORMA, "
        "ID_FUNCIONARIO = :FUNC, ID_FORNECEDOR = :FORN, OBS = :OBS, COMISSAO = :COMISSAO");
    if (completo)
        sql += QStringLiteral(", CREDIARIO = :CRED, COD_CLIENTE = :CLI") + (d.entregue ? QStringLiteral(", ENTREGUE = 'S'") : QString());
    sql += QStringLiteral(" WHERE ID_PEDIDO = :K");
    Sql q(sql, db);
    q.bind(QStringLiteral("TALAO"), d.talao)
        .bind(QStringLiteral("DATA"), d.data)
        .bind(QStringLiteral("ENTREGA"), d.entrega)
        .bind(QStringLiteral("FORMA"), QString(d.formaPag))
        .bind(QStringLiteral("OBS"), d.obs.toUpper())
        .bind(QStringLiteral("COMISSAO"), temVendedor(d.idFuncionario) ? d.comissao : Money())
        .bind(QStringLiteral("K"), idPedido);
    // a sale without a seller names nobody (not the system's default employee)
    bindTextoOuNulo(q, QStringLiteral("FUNC"), temVendedor(d.idFuncionario) ? d.idFuncionario : QString());
    bindTextoOuNulo(q, QStringLiteral("FORN"), d.idFornecedor);
    if (completo) {
        q.bindFlag(QStringLiteral("CRED"), d.crediario);
        bindTextoOuNulo(q, QStringLiteral("CLI"), d.codCliente);
    }
    q.exec();
    // Any count other than one means the reserved row no longer exists; the throw leaves the
    // function before the caller reaches its commit.
    if (q.rowsAffected() != 1)
        throw SqlError(QStringLiteral("A venda %1 não existe mais.").arg(idPedido));
}

// The booklet check, serialised with every other workstation's.
bool talaoRecusado(int idPedido, const DadosPedido& d, bool checarTalao, Database& db)
{
    // A zero booklet number, or a caller that skips the check, never clashes and never takes the
    // serialisation.
    if (!checarTalao || d.talao == 0)
        return false;
    // The serialisation comes before the count, so two stations saving the same booklet and date
    // cannot both find it free.
    serializeCheck(QStringLiteral("PEDIDO.TALAO"), db);
    return talaoUsado(d.talao, d.data, idPedido, db);
}

} // namespace

ItemEstoque estoqueDoItem(const ItemPedido& i)
{
    // A missing colour or fabric falls back to the "no colour" or "no fabric" id, and to 1 when
    // that is unset too, so every item yields a full stock key.
    const int cor = i.idCor.value_or(ItensPedido::semCor().value_or(1));
    const int estofado = i.idEstofado.value_or(ItensPedido::semEstofado().value_or(1));
    return i.codigo.tipo == TipoItem::Conjunto ? ItemEstoque::conjunto(i.codigo.chave, cor, estofado)
                                               : ItemEstoque::produto(i.codigo.chave, cor, estofado);
}

bool temVendedor(const QString& idFuncionario)
{
    // A blank id and the SemVendedor marker both count as no seller; every commission path checks
    // this.
    return !idFuncionario.trimmed().isEmpty() && idFuncionario != SemVendedor;
}

int reservarNumero(Database& db)
{
    // The reservation and the bare row are made in one transaction, so a number is only handed out
    // together with its row.
    return retryOnConflict(QStringLiteral("A venda não foi iniciada"), [&] {
        Transaction tx(db);
        int id = int(nextKey(QStringLiteral("GEN_ID_PEDIDO"), db));
        // Orders brought in from elsewhere may stand above the generator: move it past them.
        const int m = maiorNumero(db);
        // Example: the generator gives 50 while imported orders reach 80. GEN_ID then adds 80 + 1
        // − 50 = 31 and returns 81, the first number above every existing order.
        if (id <= m) {
            Sql salto(QStringLiteral("SELECT GEN_ID(GEN_ID_PEDIDO, CAST(:D AS BIGINT)) AS K FROM RDB$DATABASE"), db);
            salto.bind(QStringLiteral("D"), m + 1 - id).exec();
            salto.next();
            id = salto.integer(QStringLiteral("K"));
        }
        // The bare row holds the number; the header writes later update this row and fail when it
        // is missing.
        Sql(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (:K)"), db).bind(QStringLiteral("K"), id).exec();
        tx.commit();
        return id;
    }, db);
}

int maiorNumero(Database& db)
{
    Sql q(QStringLiteral("SELECT MAX(ID_PEDIDO) AS M FROM PEDIDO"), db);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("M"));
}

// The commission comes off each line. With 10 %, a line of 200 adds 200 to total and 200 − 20 =
// 180 to real, giving comissao 20. The royalty is a share of the full total, not of real. Without
// a commission percentage, real equals total and comissao is zero; without a royalty percentage,
// royalty is left at its default.
Totais calcular(const QList<ItemPedido>& itens, std::optional<Money> percComissao, std::optional<Money> percRoyalty)
{
    Totais t;
    const Money fator = percComissao ? percComissao->dividedBy(100) : Money();
    for (const ItemPedido& i : itens) {
        const Money linha = i.total();
        t.total += linha;
        t.real += percComissao ? linha - linha.times(fator) : linha;
    }
    t.comissao = percComissao ? t.total - t.real : Money();
    if (percRoyalty)
        t.royalty = t.total.times(percRoyalty->dividedBy(100));
    return t;
}

bool talaoUsado(int talao, const QDate& data, int excetoPedido, Database& db)
{
    // Zero stands for no booklet number and never clashes.
    if (talao == 0)
        return false;
    // The sale being saved is excluded, so saving an order again with its own booklet is no clash.
    // The same booklet on a different date is allowed.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM PEDIDO WHERE TALAO = :T AND DATA_PEDIDO = :D AND ID_PEDIDO <> :K"), db);
    q.bind(QStringLiteral("T"), talao).bind(QStringLiteral("D"), data).bind(QStringLiteral("K"), excetoPedido).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

// On a booklet clash it returns TalaoUsado before any write. Otherwise the full header, the
// journal entry and the log entry are committed together.
Confirmacao confirmar(int idPedido, const DadosPedido& d, bool checarTalao, Database& db)
{
    return retryOnConflict(QStringLiteral("A venda não foi confirmada"), [&] {
        Transaction tx(db);
        if (talaoRecusado(idPedido, d, checarTalao, db))
            return Confirmacao::TalaoUsado;
        gravarCabecalho(idPedido, d, true, db);
        // From here until its payment is recorded the sale is in the journal of sales being
        // paid: a crash before the end leaves it there for the next start to show.
        Receber::vendaConfirmada(idPedido, db);
        // A sale with a fiscal coupon is logged in concluirVendaPaga instead, so each sale gets
        // one log line.
        if (!d.cupomFiscal)
            RegistrarLog(QStringLiteral("Realizou Venda de Código -> %1").arg(idPedido), db);
        tx.commit();
        return Confirmacao::Feita;
    }, db);
}

// Written by concluirVendaPaga and rewritten by alterar, so open commission lines show the current
// percentage.
QString descricaoComissao(const Money& percentual)
{
    return QStringLiteral("COMISSÃO DE VENDA (%1 %)").arg(percentual.format());
}

// Only the header fields that stay editable are written, without the customer or credit flag. Open
// commission lines (unpaid and not cancelled) are then either moved to the new seller with the new
// value, or cancelled through ANULACAO rows when the sale now has no seller. Paid commission lines
// are left as they are.
Confirmacao alterar(int idPedido, const DadosPedido& d, const Money& valorComissao, bool checarTalao, Database& db)
{
    return retryOnConflict(QStringLiteral("A venda não foi alterada"), [&] {
        Transaction tx(db);
        if (talaoRecusado(idPedido, d, checarTalao, db))
            return Confirmacao::TalaoUsado;
        gravarCabecalho(idPedido, d, false, db);
        const QString abertas = QStringLiteral("ID_PEDIDO = :K AND DATA_PAG IS NULL AND ") + naoAnulado("FUNCIONARIO_PAGAMENTO.COD_GERAL_F_P");
        if (temVendedor(d.idFuncionario)) {
            Sql(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET ID_FUNCIONARIO_PAGAMENTO = :F, DESCRICAO = :D, VALOR = :V WHERE ") + abertas, db)
                .bind(QStringLiteral("F"), d.idFuncionario)
                .bind(QStringLiteral("D"), descricaoComissao(d.comissao))
                .bind(QStringLiteral("V"), valorComissao.rounded(2))
                .bind(QStringLiteral("K"), idPedido)
                .exec();
        } else {
            Sql q(QStringLiteral("SELECT COD_GERAL_F_P FROM FUNCIONARIO_PAGAMENTO WHERE ") + abertas, db);
            q.bind(QStringLiteral("K"), idPedido).exec();
            while (q.next())
                Sql(QStringLiteral("INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:C)"), db)
                    .bind(QStringLiteral("C"), q.integer(QStringLiteral("COD_GERAL_F_P")))
                    .exec();
        }
        tx.commit();
        return Confirmacao::Feita;
    }, db);
}

// Posts everything that waits for payment, in one transaction: the deferred log line, leaving the
// journal of sales being paid, the commission, the royalty and the stock movement.
void concluirVendaPaga(int idPedido, const DadosPedido& d, const Totais& t, bool gerencial, Database& db)
{
    retryOnConflict(QStringLiteral("A comissão e o estoque da venda não foram lançados"), [&] {
        Transaction tx(db);
        if (d.cupomFiscal)
            RegistrarLog(QStringLiteral("Realizou Venda de Código -> %1").arg(idPedido), db);
        Receber::vendaConcluida(idPedido, db);
        const Money comissao = t.comissao.rounded(2);
        // A commission that rounds to zero, such as 0.004 becoming 0.00, writes no row, and
        // neither does a sale without a seller.
        if (temVendedor(d.idFuncionario) && !comissao.isZero())
            Sql(QStringLiteral("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) "
                               "VALUES (:F, :D, '+', :DESC, :V, :K)"), db)
                .bind(QStringLiteral("F"), d.idFuncionario)
                .bind(QStringLiteral("D"), d.data)
                .bind(QStringLiteral("DESC"), descricaoComissao(d.comissao))
                .bind(QStringLiteral("V"), comissao)
                .bind(QStringLiteral("K"), idPedido)
                .exec();
        const Money royalty = t.royalty.rounded(2);
        // A royalty row needs a supplier and a non-zero amount after rounding to cents.
        if (!d.idFornecedor.isEmpty() && !royalty.isZero())
            Sql(QStringLiteral("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) "
                               "VALUES (:F, :D, '+', :DESC, :V, :K)"), db)
                .bind(QStringLiteral("F"), d.idFornecedor)
                .bind(QStringLiteral("D"), d.data)
                .bind(QStringLiteral("DESC"), DescricaoDireitos)
                .bind(QStringLiteral("V"), royalty)
                .bind(QStringLiteral("K"), idPedido)
                .exec();
        // A management sale (gerencial) moves no stock. Items with an invalid code or zero
        // quantity are skipped.
        if (!gerencial)
            for (const ItemPedido& i : ItensPedido::listar(idPedido))
                if (i.codigo.valido() && i.qtd != 0)
                    Estoque::venda(estoqueDoItem(i), i.qtd);
        tx.commit();
        return 0;
    }, db);
}

// Free stock for one order line: the counter (saldo for the management figure, estoque otherwise)
// minus the quantities of the order's other lines with the same code, colour and fabric. Example:
// estoque 10 and another line of that item and colour holding 3 gives 7. The line itself is not
// subtracted. An unknown line or an invalid code gives nullopt. The reads go through ItensPedido
// and Estoque, so db is not used.
std::optional<int> estoqueLivre(int codGeral, bool gerencial, Database& db)
{
    const std::optional<ItemPedido> item = ItensPedido::item(codGeral);
    if (!item || !item->codigo.valido())
        return std::nullopt;
    const ItemEstoque e = estoqueDoItem(*item);
    const ContadoresEstoque c = Estoque::ler(e);
    int livre = gerencial ? c.saldo : c.estoque;
    for (const ItemPedido& outro : ItensPedido::listar(item->idPedido)) {
        if (outro.codGeral == codGeral || !(outro.codigo == item->codigo))
            continue;
        const ItemEstoque o = estoqueDoItem(outro);
        if (o.idCor == e.idCor && o.idEstofado == e.idEstofado)
            livre -= outro.qtd;
    }
    Q_UNUSED(db);
    return livre;
}

std::optional<EstoqueItem> estoqueTotal(const CodigoItem& item, Database& db)
{
    Sql q(item.tipo == TipoItem::Conjunto
              ? QStringLiteral("SELECT COUNT(*) AS N, CAST(SUM(ESTOQUE) AS INTEGER) AS ESTOQUE, "
                               "CAST(SUM(SALDO) AS INTEGER) AS SALDO FROM ESTOQUE WHERE ID_CONJUNTO = :K")
              : QStringLiteral("SELECT COUNT(*) AS N, CAST(SUM(ESTOQUE) AS INTEGER) AS ESTOQUE, "
                               "CAST(SUM(SALDO) AS INTEGER) AS SALDO FROM ESTOQUE WHERE ID_PRODUTO = :K"),
          db);
    q.bind(QStringLiteral("K"), item.chave).exec();
    q.next();
    // COUNT(*) separates "no stock rows at all" (nullopt) from rows whose sums are zero.
    if (q.integer(QStringLiteral("N")) == 0)
        return std::nullopt;
    return EstoqueItem{q.integer(QStringLiteral("ESTOQUE")), q.integer(QStringLiteral("SALDO"))};
}

int estoqueCor(const CodigoItem& item, int idCor, std::optional<int> idEstofado, bool gerencial, Database& db)
{
    // By [management figure][set][one fabric colour].
    static const char* const textos[2][2][2] = {
        {{"SELECT CAST(SUM(ESTOQUE) AS INTEGER) AS N FROM ESTOQUE WHERE ID_PRODUTO = :K AND ID_COR = :C",
          "SELECT CAST(SUM(ESTOQUE) AS INTEGER) AS N FROM ESTOQUE WHERE ID_PRODUTO = :K AND ID_COR = :C "
          "AND ID_ESTOFADO = :E"},
         {"SELECT CAST(SUM(ESTOQUE) AS INTEGER) AS N FROM ESTOQUE WHERE ID_CONJUNTO = :K AND ID_COR = :C",
          "SELECT CAST(SUM(ESTOQUE) AS INTEGER) AS N FROM ESTOQUE WHERE ID_CONJUNTO = :K AND ID_COR = :C "
          "AND ID_ESTOFADO = :E"}},
        {{"SELECT CAST(SUM(SALDO) AS INTEGER) AS N FROM ESTOQUE WHERE ID_PRODUTO = :K AND ID_COR = :C",
          "SELECT CAST(SUM(SALDO) AS INTEGER) AS N FROM ESTOQUE WHERE ID_PRODUTO = :K AND ID_COR = :C "
          "AND ID_ESTOFADO = :E"},
         {"SELECT CAST(SUM(SALDO) AS INTEGER) AS N FROM ESTOQUE WHERE ID_CONJUNTO = :K AND ID_COR = :C",
          "SELECT CAST(SUM(SALDO) AS INTEGER) AS N FROM ESTOQUE WHERE ID_CONJUNTO = :K AND ID_COR = :C "
          "AND ID_ESTOFADO = :E"}},
    };
    // The indexes pick the table entry. gerencial selects SALDO over ESTOQUE, a set filters by
    // ID_CONJUNTO instead of ID_PRODUTO, and a given fabric adds the ID_ESTOFADO condition.
    // Example: the management figure of a product with a fabric uses textos[1][0][1].
    Sql q(QString::fromLatin1(textos[gerencial][item.tipo == TipoItem::Conjunto][idEstofado.has_value()]), db);
    q.bind(QStringLiteral("K"), item.chave).bind(QStringLiteral("C"), idCor);
    if (idEstofado)
        q.bind(QStringLiteral("E"), *idEstofado);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("N"));
}

namespace {
// Each sale once, with the sum of its receivables, read in the order of the date index so
// that the first page needs no pass over the whole table.
const QString selectLista = QStringLiteral(
    "SELECT P.ID_PEDIDO, P.DATA_PEDIDO, P.DATA_ENTREGA, P.FORMA_PAG, P.ID_FUNCIONARIO, P.ID_FORNECEDOR, P.OBS, "
    "P.ENTREGUE, (SELECT SUM(R.VALOR) FROM RECEBER R WHERE R.ID_PEDIDO = P.ID_PEDIDO) AS VALOR_TOTAL, P.COMISSAO, "
    "P.TALAO, F.NOME AS REPRESENTANTE "
    "FROM PEDIDO P LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO AND F.REPRESENTANTE = 'S' "
    "WHERE EXISTS (SELECT 1 FROM RECEBER R WHERE R.ID_PEDIDO = P.ID_PEDIDO");
} // namespace

// Builds the list statement without running it. The caller gets the text, a binder and the
// ordering, kept apart from the select.
ListQuery lista(const FiltroLista& f)
{
    ListQuery q;
    // The value search looks at the sale's receivables; every other condition at the order.
    QString cond = f.campo == FiltroLista::Valor ? QStringLiteral(" AND R.VALOR = :V) AND ") : QStringLiteral(") AND ");
    cond += naoAnulado("P.ID_PEDIDO");
    switch (f.campo) {
    case FiltroLista::Todos:
        break;
    case FiltroLista::Codigo:
        cond += QStringLiteral(" AND P.ID_PEDIDO = :V");
        break;
    case FiltroLista::DataVenda:
        cond += QStringLiteral(" AND P.DATA_PEDIDO = :V");
        break;
    case FiltroLista::DataEntrega:
        cond += QStringLiteral(" AND P.DATA_ENTREGA = :V");
        break;
    case FiltroLista::Valor:
        break;
    case FiltroLista::Representante:
        cond += QStringLiteral(" AND P.ID_FUNCIONARIO = :V");
        break;
    }
    q.select = selectLista + cond;
    // The binder captures the filter by value, so it stays usable after f is gone. Each case binds
    // :V exactly where the switch above added it, so the two switches must change together.
    q.bind = [f](Sql& s) {
        switch (f.campo) {
        case FiltroLista::Todos:
            break;
        case FiltroLista::Codigo:
            s.bind(QStringLiteral("V"), f.codigo);
            break;
        case FiltroLista::DataVenda:
        case FiltroLista::DataEntrega:
            s.bind(QStringLiteral("V"), f.data);
            break;
        case FiltroLista::Valor:
            s.bind(QStringLiteral("V"), f.valor);
            break;
        case FiltroLista::Representante:
            s.bind(QStringLiteral("V"), f.idFuncionario);
            break;
        }
    };
    q.order = QStringLiteral("P.DATA_PEDIDO, P.ID_PEDIDO");
    return q;
}

// Reuses the list query filtered by key, so a cancelled sale or one with no receivables gives
// nullopt just as it would be missing from the list.
std::optional<LinhaVenda> linha(int idPedido, Database& db)
{
    FiltroLista f;
    f.campo = FiltroLista::Codigo;
    f.codigo = idPedido;
    const ListQuery lq = lista(f);
    Sql q(lq.select, db);
    lq.bind(q);
    q.exec();
    if (!q.next())
        return std::nullopt;
    LinhaVenda l;
    l.idPedido = q.integer(QStringLiteral("ID_PEDIDO"));
    l.data = q.date(QStringLiteral("DATA_PEDIDO"));
    l.entrega = q.date(QStringLiteral("DATA_ENTREGA"));
    const QString forma = q.text(QStringLiteral("FORMA_PAG"));
    // An empty payment form reads as 'A'; otherwise only its first character is kept.
    l.formaPag = forma.isEmpty() ? u'A' : forma[0];
    l.idFuncionario = q.text(QStringLiteral("ID_FUNCIONARIO"));
    l.idFornecedor = q.text(QStringLiteral("ID_FORNECEDOR"));
    l.obs = q.text(QStringLiteral("OBS"));
    l.entregue = q.text(QStringLiteral("ENTREGUE"));
    l.valorTotal = q.money(QStringLiteral("VALOR_TOTAL"));
    l.comissao = q.money(QStringLiteral("COMISSAO"));
    l.talao = q.integer(QStringLiteral("TALAO"));
    return l;
}

// Example: a line settled yesterday in a closed register, or in no register, counts and blocks the
// deletion. A line settled yesterday in the still-open register doesn't count, and unsettled lines
// never do.
bool podeExcluir(int idPedido, const QDate& hoje, Database& db)
{
    // A line the open register received is that register's own, whatever its date (a
    // register kept open past midnight); a line of a closed register, or of no register,
    // goes by its day.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE R.ID_PEDIDO = :K AND D.DATA_BAIXA IS NOT NULL AND D.DATA_BAIXA <> :H "
                         "AND (D.ID_CAIXA IS NULL OR D.ID_CAIXA IS DISTINCT FROM ")
              + sqlCaixaAberto() + u')',
          db);
    q.bind(QStringLiteral("K"), idPedido).bind(QStringLiteral("H"), hoje).exec();
    q.next();
    return q.integer(QStringLiteral("N")) == 0;
}

void registrarEntrega(int idPedido, const QDate& data, Database& db)
{
    retryOnConflict(QStringLiteral("A entrega não foi registrada"), [&] {
        Transaction tx(db);
        Sql(QStringLiteral("UPDATE PEDIDO SET DATA_ENTREGA = :D, ENTREGUE = 'S' WHERE ID_PEDIDO = :K"), db)
            .bind(QStringLiteral("D"), data)
            .bind(QStringLiteral("K"), idPedido)
            .exec();
        // The order date is read back in the same transaction only for the log text.
        Sql v(QStringLiteral("SELECT DATA_PEDIDO FROM PEDIDO WHERE ID_PEDIDO = :K"), db);
        v.bind(QStringLiteral("K"), idPedido).exec();
        v.next();
        RegistrarLog(QStringLiteral("Registrou Entrega de Venda de Código -> %1(%2)")
                         .arg(idPedido)
                         .arg(v.date(QStringLiteral("DATA_PEDIDO")).toString(QStringLiteral("dd/MM/yyyy"))),
                     db);
        tx.commit();
        return 0;
    }, db);
}

Exclusao excluir(int idPedido, Database& db)
{
    return retryOnConflict(QStringLiteral("A venda não foi excluída"), [&] {
        Transaction tx(db);
        // The order's row is written first (a write that changes nothing), so two deletions
        // of one sale run one after the other; the second then finds it deleted and leaves it.
        // Without this a list that still showed a sale deleted elsewhere put its stock back twice.
        const int existe = Sql(QStringLiteral("UPDATE PEDIDO SET ID_PEDIDO = ID_PEDIDO WHERE ID_PEDIDO = :K"), db)
                               .bind(QStringLiteral("K"), idPedido)
                               .exec()
                               .rowsAffected();
        // An ANULACAO row for the key means the sale was already deleted. Committing and returning
        // JaExcluida leaves it as it is.
        Sql anulada(QStringLiteral("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_PEDIDO = :K"), db);
        anulada.bind(QStringLiteral("K"), idPedido).exec();
        if (existe == 0 || !anulada.isEmpty()) {
            tx.commit();
            return Exclusao::JaExcluida;
        }
        // A cheque that paid one of the sale's lines (its money came in by it) and that the cheque
        // register already cleared, passed on, returned or deleted took its money out of the
        // cheque balance there, and its road is recorded there: it is not deleted with the sale
        // nor taken out twice. The sale stays until it is sorted out. A store-credit cheque whose
        // instalment is still open paid nothing: returned (or handed back) it stops nothing, the
        // sale goes with its open instalment, no money moves, and the cheque stays on the list
        // as the record of its return (see the lines below).
        Sql cheques(QStringLiteral("SELECT D.COD_GERAL_CHEQUE FROM RECEBER_DETALHE D "
                                   "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                   "JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE "
                                   "WHERE R.ID_PEDIDO = :K AND D.FORMA_PAG = :F ORDER BY C.ID_CHEQUE"),
                    db);
        cheques.bind(QStringLiteral("K"), idPedido).bind(QStringLiteral("F"), Cheque).exec();
        // The cheques are checked before anything is written, and the first one found out of the
        // balance, in cheque order, is the one reported.
        while (cheques.next()) {
            if (const std::optional<Cheques::Registro> c = Cheques::foraDoSaldo(cheques.integer(0), db)) {
                showMessage(Cheques::vendaComChequeFora(*c, QStringLiteral("A Venda não foi Excluída.")));
                return Exclusao::Recusada;
            }
        }

        // What the store-credit desk wrote beside the sale's instalments (discounts, penalties,
        // cancelled instalments, remainders) goes with the sale, or the sale stays.
        if (const QString recusa = Crediario::desfazerDaVenda(idPedido, QStringLiteral("Excluir"), db); !recusa.isEmpty()) {
            showMessage(recusa);
            return Exclusao::Recusada;
        }
        // The customer's history as if the sale had never been made, its balance running on.
        Crediario::removerHistoricoDaVenda(idPedido, db);

        Sql linhas(QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.VALOR, D.FORMA_PAG, D.DATA_PAG, D.DATA_BAIXA, D.COD_GERAL_CHEQUE "
                                  "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                  "WHERE R.ID_PEDIDO = :K ORDER BY D.ID_RECEBER_DETALHE"),
                   db);
        linhas.bind(QStringLiteral("K"), idPedido).exec();
        while (linhas.next()) {
            // The money each line put into the register goes back out; a register that can't
            // give the cash back refuses the whole deletion (nothing is committed).
            // A line settled on an earlier day stays as that day's entry; its money leaves
            // today's register with a withdrawal row.
            bool mantida = false;
            try {
                // A true result means the line is kept as an earlier day's entry; that line is
                // skipped by the delete below, but its cheque is still handled.
                mantida = CadReceber::estornarPagamento(linhas.integer(QStringLiteral("ID_RECEBER_DETALHE")), db,
                                                        QStringLiteral("EXCLUSÃO DA VENDA DE CÓDIGO %1").arg(idPedido));
            } catch (const CadReceber::Recusa& r) {
                CadReceber::mostrar(r);
                return Exclusao::Recusada;
            }
            const int cheque = linhas.integer(QStringLiteral("COD_GERAL_CHEQUE"));
            // A line paid by cheque takes its cheque with it; the loop at the start has already
            // made sure no such cheque is out of the balance.
            if (linhas.text(QStringLiteral("FORMA_PAG")) == Cheque && cheque > 0)
                Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = :C"), db).bind(QStringLiteral("C"), cheque).exec();
            else if (cheque > 0)
                // The cheque of a store-credit instalment not settled by it: its money never
                // entered the register. Still in hand, it goes with the sale, as with its
                // instalment; left behind, nothing would tell it from a cheque in the cheque balance.
                // Returned or deleted, it stays as the cheque list recorded it.
                Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = :C AND DATA_COMPENSACAO IS NULL "
                                   "AND DEVOLVIDO IS NULL AND EXCLUIDO = 'N'"),
                    db)
                    .bind(QStringLiteral("C"), cheque)
                    .exec();
            if (mantida)
                continue;
            Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :I"), db)
                .bind(QStringLiteral("I"), linhas.integer(QStringLiteral("ID_RECEBER_DETALHE")))
                .exec();
        }
        // The receivables are flagged as excluded rather than removed, after their lines were
        // dealt with above.
        Sql(QStringLiteral("UPDATE RECEBER SET EXCLUIDO = 'S' WHERE ID_PEDIDO = :K"), db).bind(QStringLiteral("K"), idPedido).exec();
        // The customer no longer owes the sale's open instalments.
        Sql clientes(QStringLiteral("SELECT DISTINCT ID_CLIENTE FROM RECEBER WHERE ID_PEDIDO = :K AND ID_CLIENTE IS NOT NULL"), db);
        clientes.bind(QStringLiteral("K"), idPedido).exec();
        // The customers are gathered into a list before any of them is updated.
        QStringList devedores;
        while (clientes.next())
            devedores << clientes.text(0);
        for (const QString& c : std::as_const(devedores))
            Receber::atualizarSituacao(c, 0, db);

        // Every valid item with a non-zero quantity goes back to stock through pedidoExcluido.
        for (const ItemPedido& i : ItensPedido::listar(idPedido))
            if (i.codigo.valido() && i.qtd != 0)
                Estoque::pedidoExcluido(estoqueDoItem(i), i.qtd);

        // This row is what a second deletion finds in the check near the start, and what
        // naoAnulado filters the sales list by.
        Sql(QStringLiteral("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (:K)"), db).bind(QStringLiteral("K"), idPedido).exec();
        RegistrarLog(QStringLiteral("Excluiu Venda de Código -> %1").arg(idPedido), db);
        tx.commit();
        return Exclusao::Feita;
    }, db);
}

// A key that isn't a number raises no objection (empty text). Otherwise restoring is refused with
// TextoVendaDesfeita while the sale still has any item or receivable row; for example 2 items + 0
// receivables = 2 is greater than 0, so it is refused.
QString recusaRestauracao(const QString& chave, Database& db)
{
    bool ok = false;
    const int id = chave.trimmed().toInt(&ok);
    if (!ok)
        return {};
    Sql q(QStringLiteral("SELECT (SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO I WHERE I.ID_PEDIDO = :K) "
                         "+ (SELECT COUNT(*) FROM RECEBER R WHERE R.ID_PEDIDO = :K) FROM RDB$DATABASE"),
          db);
    q.bind(QStringLiteral("K"), id).exec();
    return q.next() && q.integer(0) > 0 ? TextoVendaDesfeita : QString();
}

void registrarNaLixeira()
{
    // Registers the rule, so the deleted-sales list asks recusaRestauracao before it restores a
    // key.
    Anulacoes::registrarRegraRestauracao(Anulacoes::Lista::Pedidos, [](const QString& chave) { return recusaRestauracao(chave); });
}

} // namespace Pedidos

namespace PreVendas {

// Inserts the pre-sale with its amounts rounded to cents and its observation cut to 200
// characters, takes the new key from RETURNING, and takes the sale out of the journal of sales
// being paid, all in one transaction.
int registrar(int idPedido, QChar tipo, const Money& desconto, const Money& valor, const QString& obs, Database& db)
{
    return retryOnConflict(QStringLiteral("A pré-venda não foi registrada"), [&] {
        Transaction tx(db);
        Sql q(QStringLiteral("INSERT INTO PREVENDA (ID_VENDA, TIPO, DESCONTO, VALOR, OBS) VALUES (:P, :T, :D, :V, :O) RETURNING ID_PREVENDA"), db);
        q.bind(QStringLiteral("P"), idPedido)
            .bind(QStringLiteral("T"), QString(tipo))
            .bind(QStringLiteral("D"), desconto.rounded(2))
            .bind(QStringLiteral("V"), valor.rounded(2))
            .bind(QStringLiteral("O"), obs.left(200))
            .exec();
        q.next();
        const int id = q.integer(QStringLiteral("ID_PREVENDA"));
        // The sale goes on as a pre-sale: it is no longer waiting for its payment here.
        Receber::vendaConcluida(idPedido, db);
        tx.commit();
        return id;
    }, db);
}

bool clienteEmAtraso(const QString& idCliente, const QDate& hoje, Database& db)
{
    // Only lines flagged COMPUTAR = 'S' count, and only when they are unsettled and due strictly
    // before today; a line due today is not late.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE RD JOIN RECEBER R ON R.ID_RECEBER = RD.ID_RECEBER "
                         "WHERE RD.COMPUTAR = 'S' AND R.ID_CLIENTE = :C AND RD.DATA_VENC < :H AND RD.DATA_BAIXA IS NULL"),
          db);
    q.bind(QStringLiteral("C"), idCliente).bind(QStringLiteral("H"), hoje).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

std::optional<Ultima> ultima(Database& db)
{
    // The highest ID_PREVENDA is taken as the latest. The LEFT JOINs keep a pre-sale whose order
    // or seller is missing, leaving the seller name empty.
    Sql q(QStringLiteral("SELECT FIRST 1 PR.ID_PREVENDA, PR.ID_VENDA, PR.VALOR, PR.TIPO, PR.DESCONTO, F.NOME "
                         "FROM PREVENDA PR LEFT JOIN PEDIDO P ON P.ID_PEDIDO = PR.ID_VENDA "
                         "LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO ORDER BY PR.ID_PREVENDA DESC"),
          db);
    q.exec();
    if (!q.next())
        return std::nullopt;
    Ultima u;
    u.idPrevenda = q.integer(QStringLiteral("ID_PREVENDA"));
    u.idVenda = q.integer(QStringLiteral("ID_VENDA"));
    u.valor = q.money(QStringLiteral("VALOR"));
    u.desconto = q.money(QStringLiteral("DESCONTO"));
    const QString t = q.text(QStringLiteral("TIPO"));
    // An empty type gives a null QChar, which textoUltima shows as CREDIARIO because only 'A'
    // reads as A VISTA.
    u.tipo = t.isEmpty() ? QChar() : t[0];
    u.vendedor = q.text(QStringLiteral("NOME"));
    return u;
}

QString textoUltima(const Ultima& u)
{
    // "\r\r" separates the lines of the message. The subtotal is valor minus desconto, for example
    // 500.00 − 20.00 = 480.00.
    return QStringLiteral("Última Pré-Venda Realizada\r\rCódigo: %1\r\rTipo: %2\r\rVendedor: %3\r\rValor Total: R$ %4\r\r"
                          "Desconto: R$ %5\r\rSubTotal: R$ %6")
        .arg(u.idPrevenda)
        .arg(u.tipo == u'A' ? QStringLiteral("A VISTA") : QStringLiteral("CREDIARIO"))
        .arg(u.vendedor)
        .arg(u.valor.format(), u.desconto.format(), (u.valor - u.desconto).format());
}

} // namespace PreVendas

#include <QObject>
#include <QVariant>

void definirPreVenda(QObject* dialogo, DadosPreVenda* dados)
{
    // Only a raw pointer is stored on the dialog, which does not own it, so dados must outlive
    // every later preVenda call on that dialog.
    dialogo->setProperty("orvalith_preVenda", QVariant::fromValue(static_cast<void*>(dados)));
}

DadosPreVenda* preVenda(const QObject* dialogo)
{
    // Gives a null pointer when the property was never set on this dialog.
    return static_cast<DadosPreVenda*>(dialogo->property("orvalith_preVenda").value<void*>());
}
