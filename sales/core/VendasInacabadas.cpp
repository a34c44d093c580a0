/*
 * Lists the sales left in the VENDA_EM_PAGAMENTO journal whose confirming attachment is gone, and
 * resolves each one either by reversing it (estornar) or by completing it as a paid sale
 * (concluir). listar skips journal rows whose attachment still lives, then adds the order total
 * and the payment lines of the row's unconfirmed key receivable. estornar and concluir each run
 * one transaction inside retryOnConflict, and both must first claim the journal row through tomar
 * before writing anything. The helpers only ever read key rows whose DESCRICAO is still NULL.
 * mensagem turns each Resultado into the text shown to the user.
 */
#include "VendasInacabadas.h"

#include "CadReceber.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "ItensPedido.h"
#include "Parametros.h"
#include "Pedidos.h"
#include "Receber.h"
#include "Sessao.h"

#include <QHash>

namespace VendasInacabadas {

namespace {

// Customer key written on the receivable by concluir and passed to Receber::atualizarSituacao for
// that receivable.
const QString ConsumidorFinal = QStringLiteral("000.000.000-00");

// The payment lines of a key row that was never confirmed (a confirmed receivable is the
// sale's own and is left alone).
QList<Linha> linhasDe(int idReceber, Database& db)
{
    QList<Linha> out;
    // An id of 0 means the payment never began, so the function returns an empty list without
    // querying.
    if (idReceber <= 0)
        return out;
    // The join on DESCRICAO IS NULL makes a confirmed receivable yield no lines. Ordering by
    // detail key keeps the lines in a stable order for display and reversal.
    Sql q(QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.VALOR, D.FORMA_PAG, D.DATA_BAIXA FROM RECEBER_DETALHE D "
                         "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE D.ID_RECEBER = :R AND R.DESCRICAO IS NULL ORDER BY D.ID_RECEBER_DETALHE"),
          db);
    q.bind(QStringLiteral("R"), idReceber).exec();
    while (q.next()) {
        Linha l;
        l.id = q.integer(0);
        l.valor = q.money(1);
        l.forma = q.text(2);
        l.baixa = q.date(3);
        out << l;
    }
    return out;
}

// Sums the totals of the order's items; an order with no items gives a zero Money.
Money totalItens(int idPedido)
{
    Money t;
    for (const ItemPedido& i : ItensPedido::listar(idPedido))
        t += i.total();
    return t;
}

// Takes the journal row of an abandoned sale for this transaction: true when it is ours to
// resolve (another workstation resolving it waits, then finds it gone; a row whose
// workstation is still at it is left alone). Fills the receivable.
bool tomar(int idPedido, int* idReceber, Database& db)
{
    Sql q(QStringLiteral("SELECT CONEXAO, ID_RECEBER FROM VENDA_EM_PAGAMENTO WHERE ID_PEDIDO = :P"), db);
    q.bind(QStringLiteral("P"), idPedido).exec();
    // With no journal row the sale was already resolved, so there is nothing to take.
    if (!q.next())
        return false;
    // The NULL test comes first because a NULL attachment takes the IS NULL branch of the claim
    // below, where a read value could not be compared.
    const bool semConexao = q.isNull(0);
    const qint64 conexao = q.int64(0);
    *idReceber = q.integer(1);
    // A live attachment means a workstation is still taking this payment, so the row is left to
    // it.
    if (!semConexao && db.conexaoViva(conexao))
        return false;
    // The claim is a compare-and-set: the row is taken only if CONEXAO still holds what was read.
    // Example: two stations both read a dead attachment 7. A's update wins, and B's update waits
    // on A's row lock. Once A commits, the row is gone or changed, so B updates 0 rows and gets
    // false (NaoEncontrada).
    Sql t(semConexao ? QStringLiteral("UPDATE VENDA_EM_PAGAMENTO SET CONEXAO = CURRENT_CONNECTION "
                                      "WHERE ID_PEDIDO = :P AND CONEXAO IS NULL")
                     : QStringLiteral("UPDATE VENDA_EM_PAGAMENTO SET CONEXAO = CURRENT_CONNECTION "
                                      "WHERE ID_PEDIDO = :P AND CONEXAO = :C"),
          db);
    t.bind(QStringLiteral("P"), idPedido);
    if (!semConexao)
        t.bind(QStringLiteral("C"), conexao);
    t.exec();
    return t.rowsAffected() == 1;
}

// A key row that was never confirmed (the only kind this module touches).
bool chaveAberta(int idReceber, Database& db)
{
    // Non-positive keys mean there is no receivable, so the function returns false without a
    // query.
    if (idReceber <= 0)
        return false;
    Sql q(QStringLiteral("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R AND DESCRICAO IS NULL"), db);
    q.bind(QStringLiteral("R"), idReceber).exec();
    // COUNT(*) always returns one row, so next() is not checked.
    q.next();
    return q.integer(0) > 0;
}

} // namespace

QString Venda::descricao() const
{
    QString t = QStringLiteral("Venda %1").arg(idPedido);
    // A booklet number of 0 is left out of the text.
    if (talao > 0)
        t += QStringLiteral(" (Talão %1)").arg(talao);
    if (crediario)
        t += QStringLiteral(" de Crediário");
    t += QStringLiteral(" de ") + data.toString(QStringLiteral("dd/MM/yyyy")) + u' ' + hora.toString(QStringLiteral("hh:mm:ss"))
         + QStringLiteral(" - ") + usuario;
    // Without a workstation name the parenthesis is omitted.
    if (!nomePC.isEmpty())
        t += QStringLiteral(" (") + nomePC + u')';
    t += QStringLiteral(": Total R$ ") + total.format() + QStringLiteral(" - Pago no Caixa R$ ") + pago.format();
    return t;
}

QList<Venda> listar(Database& db)
{
    QList<Venda> out;
    // The journal scan and the per-sale line queries below run inside this one transaction, which
    // is committed after all sales are filled.
    Transaction tx(db);
    Sql q(QStringLiteral("SELECT V.ID_PEDIDO, V.ID_RECEBER, V.DATA, V.HORA, V.USUARIO, V.NOME_PC, P.TALAO, P.CREDIARIO, "
                         "V.CONEXAO FROM VENDA_EM_PAGAMENTO V LEFT JOIN PEDIDO P ON P.ID_PEDIDO = V.ID_PEDIDO "
                         "ORDER BY V.DATA, V.HORA, V.ID_PEDIDO"),
          db);
    q.exec();
    // Each workstation named by a row is asked once whether it is still at work.
    QHash<qint64, bool> vivas;
    while (q.next()) {
        // A row with NULL CONEXAO names no attachment and is always listed.
        if (!q.isNull(8)) {
            const qint64 conexao = q.int64(8);
            auto viva = vivas.constFind(conexao);
            if (viva == vivas.constEnd())
                viva = vivas.insert(conexao, db.conexaoViva(conexao));
            if (*viva)
                continue;
        }
        Venda v;
        v.idPedido = q.integer(0);
        v.idReceber = q.integer(1);
        v.data = q.date(2);
        v.hora = q.time(3);
        v.usuario = q.text(4);
        v.nomePC = q.text(5);
        v.talao = q.integer(6);
        // With the LEFT JOIN an order row may be missing; only a trimmed "S" marks a store-credit
        // sale.
        v.crediario = q.text(7).trimmed() == QLatin1String("S");
        out << v;
    }
    // Totals and lines are fetched after the journal cursor has been read to the end.
    for (Venda& v : out) {
        v.total = totalItens(v.idPedido);
        v.linhas = linhasDe(v.idReceber, db);
        // pago counts only settled lines. Example: lines of 100,00 settled and 50,00 open give
        // pago 100,00 while linhas holds both.
        for (const Linha& l : std::as_const(v.linhas))
            if (l.paga())
                v.pago += l.valor;
    }
    tx.commit();
    return out;
}

Resultado estornar(int idPedido, Database& db)
{
    // Each retry runs the whole lambda again with a fresh Transaction. An early return leaves it
    // uncommitted, so the claim and any partial writes are not kept.
    return retryOnConflict(QStringLiteral("A venda inacabada não foi estornada"), [&] {
        Transaction tx(db);
        int idReceber = 0;
        if (!tomar(idPedido, &idReceber, db))
            return Resultado::NaoEncontrada;
        // Only an unconfirmed key row is unwound; with no such row the sale goes straight to
        // annulment.
        if (chaveAberta(idReceber, db)) {
            // A line paid into a register closed since is one of that register's entries: the
            // sale is not undone here (its lines and their row would go with it).
            Sql fechado(QStringLiteral("SELECT DATA_BAIXA, ID_CAIXA FROM RECEBER_DETALHE WHERE ID_RECEBER = :R "
                                       "AND DATA_BAIXA IS NOT NULL"),
                        db);
            fechado.bind(QStringLiteral("R"), idReceber).exec();
            // A single line settled into an earlier register stops the reversal before anything is
            // written.
            while (fechado.next())
                if (deCaixaAnterior(fechado.date(0), fechado.integer(1), db))
                    return Resultado::PagoEmCaixaFechado;
            // For each line, the payment is reversed first (money out of the register by its
            // kind), then the line is deleted, then its cheque.
            for (const Linha& l : linhasDe(idReceber, db)) {
                try {
                    CadReceber::estornarPagamento(l.id, db);
                } catch (const CadReceber::Recusa& r) {
                    CadReceber::mostrar(r);
                    return Resultado::Recusada;
                }
                // The cheque key must be read before the line is deleted, because it is needed
                // afterwards.
                Sql ch(QStringLiteral("SELECT COD_GERAL_CHEQUE FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K"), db);
                ch.bind(QStringLiteral("K"), l.id).exec();
                const int cheque = ch.next() ? ch.integer(0) : 0;
                Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K"), db).bind(QStringLiteral("K"), l.id).exec();
                // Only a cheque not yet cleared (DATA_COMPENSACAO NULL) is deleted.
                if (cheque > 0)
                    Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = :C AND DATA_COMPENSACAO IS NULL"), db)
                        .bind(QStringLiteral("C"), cheque)
                        .exec();
            }
            // The key row goes last, once its lines are gone.
            Receber::descartarNovo(idReceber, db);
        }
        // The order is annulled whether or not a key row existed.
        Sql(QStringLiteral("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (:P)"), db).bind(QStringLiteral("P"), idPedido).exec();
        Receber::vendaConcluida(idPedido, db);
        RegistrarLog(QStringLiteral("Estornou Venda Inacabada de Código -> %1").arg(idPedido), db);
        tx.commit();
        return Resultado::Feito;
    }, db);
}

Resultado concluir(int idPedido, Database& db)
{
    return retryOnConflict(QStringLiteral("A venda inacabada não foi concluída"), [&] {
        Transaction tx(db);
        int idReceber = 0;
        if (!tomar(idPedido, &idReceber, db))
            return Resultado::NaoEncontrada;
        Sql p(QStringLiteral("SELECT DATA_PEDIDO, ID_FUNCIONARIO, ID_FORNECEDOR, COMISSAO, CREDIARIO FROM PEDIDO WHERE ID_PEDIDO = :P"),
              db);
        p.bind(QStringLiteral("P"), idPedido).exec();
        // The journal row was claimed but its order is missing, so this is reported as
        // NaoEncontrada and nothing is committed.
        if (!p.next())
            return Resultado::NaoEncontrada;
        // A store-credit sale never recorded its customer and plan, so it can only be reversed.
        if (p.text(4).trimmed() == QLatin1String("S"))
            return Resultado::SoEstorno;
        Pedidos::DadosPedido d;
        // A missing order date falls back to today's clock date.
        d.data = p.date(0).isValid() ? p.date(0) : Clock::today();
        d.idFuncionario = p.text(1);
        d.idFornecedor = p.text(2);
        d.comissao = p.money(3);
        // The order keeps its royalty holder only when a royalty applies to it.
        const std::optional<Money> percComissao =
            Pedidos::temVendedor(d.idFuncionario) ? std::optional<Money>(d.comissao) : std::nullopt;
        // The royalty percentage comes from the PERC_ROY parameter only when the order names a
        // supplier.
        const std::optional<Money> percRoyalty =
            d.idFornecedor.isEmpty() ? std::nullopt : std::optional<Money>(tParametros().money(QStringLiteral("PERC_ROY")));
        const Pedidos::Totais t = Pedidos::calcular(ItensPedido::listar(idPedido), percComissao, percRoyalty);
        // The total is rounded to two decimal places before it is compared with the lines and
        // written to the receivable.
        const Money total = t.total.rounded(2);
        // Nothing left to sell (a picked-up pre-sale got its items back): only a reversal.
        if (total <= Money())
            return Resultado::SoEstorno;

        // When there is no unconfirmed key row (the payment never began), a new receivable is
        // created to carry the sale.
        if (!chaveAberta(idReceber, db))
            idReceber = Receber::novoReceber(db);
        Sql soma(QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R"), db);
        soma.bind(QStringLiteral("R"), idReceber).exec();
        soma.next();
        // The shortfall is measured against every line, paid or open. Example: total 150,00 with
        // lines summing 100,00 gives one open line of 50,00. When the lines already reach the
        // total, no line is added.
        const Money falta = total - soma.money(0);
        if (falta > Money()) {
            // What was not paid is owed: one open line, so the lines add up to the sale.
            Sql(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, USUARIO, COMPUTAR, CREDIARIO) "
                               "VALUES (:R, :V, :D, :U, 'N', 'N')"),
                db)
                .bind(QStringLiteral("R"), idReceber)
                .bind(QStringLiteral("V"), falta)
                .bind(QStringLiteral("D"), Clock::today())
                .bind(QStringLiteral("U"), Sessao::atual().usuario.left(10))
                .exec();
        }
        // Setting DESCRICAO confirms the key row as the sale's receivable, so chaveAberta and
        // linhasDe ignore it from now on.
        Sql(QStringLiteral("UPDATE RECEBER SET DESCRICAO = '(VENDA)', ID_PEDIDO = :P, VALOR = :V, DESCONTO = 0, "
                           "ID_CLIENTE = :C, CREDIARIO = 'N' WHERE ID_RECEBER = :R"),
            db)
            .bind(QStringLiteral("P"), idPedido)
            .bind(QStringLiteral("V"), total)
            .bind(QStringLiteral("C"), ConsumidorFinal)
            .bind(QStringLiteral("R"), idReceber)
            .exec();
        // The receivable's status is refreshed for the customer it was just given.
        Receber::atualizarSituacao(ConsumidorFinal, idReceber, db);
        // Commission, royalty and stock as a paid sale takes them; the journal row goes with them.
        Pedidos::concluirVendaPaga(idPedido, d, t, false, db);
        // The log entry and the commit come last, so the whole completion lands in one
        // transaction.
        RegistrarLog(QStringLiteral("Concluiu Venda Inacabada de Código -> %1").arg(idPedido), db);
        tx.commit();
        return Resultado::Feito;
    }, db);
}

// Gives the user-facing text for a result.
QString mensagem(Resultado r)
{
    switch (r) {
    case Resultado::Feito:
        return QStringLiteral("Operação Realizada com Sucesso!");
    case Resultado::NaoEncontrada:
        return QStringLiteral("Esta Venda já foi Resolvida ou está sendo Feita em Outra Estação!");
    case Resultado::Recusada:
        // The refusal was already shown inside estornar, so there is no further text.
        return {};
    case Resultado::SoEstorno:
        return QStringLiteral("Esta Venda não pode ser Concluída aqui (Venda de Crediário ou sem Itens): Estorne-a e, "
                              "se for o caso, Refaça a Venda!");
    case Resultado::PagoEmCaixaFechado:
        return QStringLiteral("Esta Venda tem Pagamento Recebido em um Caixa já Fechado e não pode ser Estornada aqui! "
                              "Conclua-a e, se for o caso, Exclua-a na Lista de Vendas: o Dinheiro Sai do Caixa Aberto.");
    }
    // Reached only for a value outside the enum's listed cases.
    return {};
}

} // namespace VendasInacabadas
