#include "Caixa.h"

#include "CadReceber.h"
#include "Cheques.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "Crediario.h"
#include "Dialogs.h"
#include "Estoque.h"
#include "ItensPedido.h"
#include "Receber.h"
#include "Sessao.h"

namespace Caixa {

namespace {

// Only money that entered the register counts: a line settled in one of the five kinds
// (the roll-up's "Dívida Restante" and a refinancing moved none).
const QString formasComDinheiro = QStringLiteral(
    "('Dinheiro', 'Cartão de Crédito - Visa', 'Cartão de Crédito - Mastercard', 'Cartão de Crédito - Hipercard', 'Cheque')");

QString cliente() { return QStringLiteral("(C' || COALESCE(C.COD_CLIENTE, '') || '-' || COALESCE(C.NOME, '') || ')"); }

// Which rows of a movement table a statement reads. By date: its date within :DATA1..:DATA2 (the
// period's financial movement). By register: the movements written into the registers
// :CAIXA1..:CAIXA2, and those written with no register open dated :DATA1..:DATA2.
QString janela(bool porCaixa, const QString& alias, const QString& data)
{
    const QString periodo = alias + u'.' + data + QStringLiteral(" BETWEEN :DATA1 AND :DATA2");
    if (!porCaixa)
        return u' ' + periodo;
    return QStringLiteral(" (") + alias + QStringLiteral(".ID_CAIXA BETWEEN :CAIXA1 AND :CAIXA2 OR (") + alias
           + QStringLiteral(".ID_CAIXA IS NULL AND ") + periodo + QStringLiteral("))");
}

QString montarEntradas(bool porCaixa)
{
    const QString colunas = QStringLiteral(
        " AS VARCHAR(200)) AS TIPO, CAST('Entrada (+)' AS VARCHAR(20)) AS CD, D.DATA_BAIXA AS DATA_MOV, D.VALOR, "
        "CAST(D.ID_RECEBER_DETALHE AS VARCHAR(20)) AS IDENTIFICADOR, D.USUARIO, D.FORMA_PAG, 0 AS ID_TIPO ");
    const QString forma = QStringLiteral(" -> (' || COALESCE(D.FORMA_PAG, '') || ')'");
    // A deleted sale's lines are gone with their money, except those settled on an earlier day:
    // they stay that day's entries (today's register gave the money back with a row). Lines an
    // older program kept of a sale it deleted were never its day's entries (FORA_DO_EXTRATO).
    const QString naoAnulado = QStringLiteral(
        " AND ((R.EXCLUIDO = 'S' AND R.FORA_DO_EXTRATO IS NULL) "
        "OR NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_PEDIDO = P.ID_PEDIDO))");
    const QString linhas = janela(porCaixa, QStringLiteral("D"), QStringLiteral("DATA_BAIXA"))
                           + QStringLiteral(" AND D.DATA_BAIXA IS NOT NULL AND D.FORMA_PAG IN ") + formasComDinheiro;
    return
        // a sale paid at once
        QStringLiteral("SELECT CAST('(V) - (TV' || COALESCE(P.TALAO, 0) || ') ") + cliente() + forma + colunas
        + QStringLiteral("FROM PEDIDO P JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                         "JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                         "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE WHERE")
        + linhas + QStringLiteral(" AND COALESCE(R.CREDIARIO, 'N') <> 'S'") + naoAnulado
        // a store-credit instalment of a sale
        + QStringLiteral(" UNION ALL SELECT CAST('(P) - (TR' || COALESCE(D.TALAO, 0) || ') (TV' || COALESCE(P.TALAO, 0) || ') ")
        + cliente() + forma + colunas
        + QStringLiteral("FROM PEDIDO P JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                         "JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                         "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE WHERE")
        + linhas + QStringLiteral(" AND R.CREDIARIO = 'S' AND D.COMPUTAR = 'S'") + naoAnulado
        // a store-credit instalment without an order
        + QStringLiteral(" UNION ALL SELECT CAST('(P) - (TR' || COALESCE(D.TALAO, 0) || ') (TV0) ") + cliente() + forma + colunas
        + QStringLiteral("FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                         "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE WHERE")
        + linhas + QStringLiteral(" AND R.ID_PEDIDO = 0 AND R.CREDIARIO = 'S' AND D.COMPUTAR = 'S'")
        // an addition
        + QStringLiteral(" UNION ALL SELECT CAST('(R) -> (' || COALESCE(AD.TIPO, '') || ') - ' || COALESCE(AD.DESCRICAO, '') "
                         "AS VARCHAR(200)), CAST('Entrada (+)' AS VARCHAR(20)), AD.DATA_ADIC, AD.VALOR, "
                         "CAST(AD.ID_ADIC_CAIXA AS VARCHAR(20)), AD.USUARIO, CAST('Reposição' AS VARCHAR(30)), COALESCE(AD.ID_TIPO, 0) "
                         "FROM ADIC_CAIXA AD WHERE")
        + janela(porCaixa, QStringLiteral("AD"), QStringLiteral("DATA_ADIC"))
        // a stand-alone receivable
        + QStringLiteral(" UNION ALL SELECT CAST('(CR) - (CR' || R.ID_RECEBER || ') ") + cliente() + forma + colunas
        + QStringLiteral("FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                         "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE WHERE")
        + linhas + QStringLiteral(" AND R.ID_PEDIDO IS NULL AND COALESCE(R.CREDIARIO, 'N') <> 'S' AND R.EXCLUIDO = 'N'")
        + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM VENDA_EM_PAGAMENTO VP WHERE VP.ID_RECEBER = R.ID_RECEBER)")
        // a line paid for a sale whose payment is not finished (being paid, or cut short): an
        // entry of its sale, never a receivable without description
        + QStringLiteral(" UNION ALL SELECT CAST('(V) - (TV' || COALESCE(P.TALAO, 0) || ') (C-VENDA NÃO CONCLUÍDA)") + forma
        + colunas
        + QStringLiteral("FROM VENDA_EM_PAGAMENTO VP JOIN PEDIDO P ON P.ID_PEDIDO = VP.ID_PEDIDO "
                         "JOIN RECEBER R ON R.ID_RECEBER = VP.ID_RECEBER "
                         "JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER WHERE")
        + linhas + QStringLiteral(" AND R.DESCRICAO IS NULL")
        // Lines of a day with the same value and text in the order of their identifiers, so a
        // period read in parts lists them as it is read whole.
        + QStringLiteral(" ORDER BY 3, 4, 1, 5");
}

QString montarSaidas(bool porCaixa)
{
    // A payment stays its register's exit whatever happens to its payable later: a payable
    // deleted, or an instalment removed from it, in a later register keeps its paid instalment
    // (FORA_DA_CONTA) and gives the money back by an entry of that register. Only a payable
    // deleted in the register that paid it takes its payment out of that register's day, its
    // money back with it.
    return QStringLiteral(
        "SELECT CAST('(R) - ' || COALESCE(RC.DESCRICAO, '') || ' - (' || COALESCE(RC.TIPO, '') || ')' AS VARCHAR(200)) AS TIPO, "
        "CAST('Saída (-)' AS VARCHAR(20)) AS CD, RC.DATA_RET AS DATA_MOV, RC.VALOR, "
        "CAST(RC.ID_RET_CAIXA AS VARCHAR(20)) AS IDENTIFICADOR, RC.USUARIO, RC.TIPO AS FORMA_PAG, COALESCE(RC.ID_TIPO, 0) AS ID_TIPO "
        "FROM RET_CAIXA RC WHERE")
        + janela(porCaixa, QStringLiteral("RC"), QStringLiteral("DATA_RET"))
        + QStringLiteral(" UNION ALL SELECT CAST('(S) - (CP' || PG.ID_PAGAR || ') (F' || COALESCE(F.ID_FORNECEDOR, '') || '-' || "
        "COALESCE(F.NOME, '') || ') -> (' || COALESCE(PD.FORMA_PAG, '') || ')' AS VARCHAR(200)), "
        "CAST('Saída (-)' AS VARCHAR(20)), PD.DATA_PAG, PD.VALOR, CAST(PD.ID_PAGAR_DETALHE AS VARCHAR(20)), PD.USUARIO, PD.FORMA_PAG, 0 "
        "FROM PAGAR PG JOIN PAGAR_DETALHE PD ON PD.ID_PAGAR = PG.ID_PAGAR "
        "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = PG.ID_FORNECEDOR "
        "WHERE")
        + janela(porCaixa, QStringLiteral("PD"), QStringLiteral("DATA_PAG"))
        + QStringLiteral(" AND PD.DATA_PAG IS NOT NULL AND (PG.EXCLUIDO = 'N' OR PD.FORA_DA_CONTA = 'S') "
        "AND PD.COD_GERAL_CHEQUE IS NULL "
        "ORDER BY 3, 4, 1, 5");
}

QList<Movimento> ler(Sql& q)
{
    QList<Movimento> out;
    // Each row becomes a movement as it is read: a busy day's rows are not held twice.
    int cTipo = -1, cCd = -1, cData = -1, cValor = -1, cId = -1, cUsu = -1, cForma = -1, cTipoMov = -1;
    q.forEach([&](const Sql& r) {
        if (cTipo < 0) {
            cTipo = r.indexOf(QStringLiteral("TIPO"));
            cCd = r.indexOf(QStringLiteral("CD"));
            cData = r.indexOf(QStringLiteral("DATA_MOV"));
            cValor = r.indexOf(QStringLiteral("VALOR"));
            cId = r.indexOf(QStringLiteral("IDENTIFICADOR"));
            cUsu = r.indexOf(QStringLiteral("USUARIO"));
            cForma = r.indexOf(QStringLiteral("FORMA_PAG"));
            cTipoMov = r.indexOf(QStringLiteral("ID_TIPO"));
        }
        Movimento m;
        m.historico = r.text(cTipo);
        m.cd = r.text(cCd);
        m.data = r.date(cData);
        m.valor = r.money(cValor);
        m.identificador = r.text(cId).toInt();
        m.usuario = r.text(cUsu);
        m.formaPag = r.text(cForma);
        m.idTipo = r.integer(cTipoMov);
        out << m;
    });
    return out;
}

Money somar(const QList<Movimento>& l)
{
    Money s;
    for (const Movimento& m : l)
        s = s + m.valor;
    return s;
}

int caixasAbertos(Database& db)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA WHERE DATA_FECHA IS NULL"), db);
    q.exec();
    q.next();
    return q.integer(QStringLiteral("N"));
}

// The open register's row is written first (a write that changes nothing), so every other
// movement of the register waits for this operation: the balances it reads stay true.
// 0 when no register (or more than one) is open.
int prenderCaixaAberto(Database& db)
{
    if (caixasAbertos(db) != 1)
        return 0;
    reservarCaixaAberto(db);
    Sql q(QStringLiteral("SELECT ID_CAIXA FROM CAIXA WHERE DATA_FECHA IS NULL"), db);
    q.exec();
    return q.next() ? q.integer(QStringLiteral("ID_CAIXA")) : 0;
}

// Money back into the register by its kind: cash through ControleCaixa (false when it was
// refused; it told the user), a card or cheque into its balance.
bool devolver(const QString& forma, const Money& valor, Database& db)
{
    if (forma == Receber::Dinheiro)
        return ControleCaixa(u'+', valor.format(), QStringLiteral("N"), db) == ResultadoCaixa::Sucesso;
    Receber::moverSaldoDaForma(forma, valor, db);
    return true;
}

// Undoes the money of a paid line (CadReceber's rule); false when the register refused.
bool estornarLinha(int idLinha, Database& db)
{
    try {
        CadReceber::estornarPagamento(idLinha, db);
    } catch (const CadReceber::Recusa& r) {
        CadReceber::mostrar(r);
        return false;
    }
    return true;
}

bool tirarDoSaldo(const QString& forma, const Money& valor, Database& db);

// A line settled in an earlier register, reopened here, would leave no entry in its register:
// refused, the user told what can be done instead (a closed register takes no reversal). The
// sale of an earlier shift of today can still be deleted whole in the sales list, its money
// leaving the open register; money of an earlier day goes back to the customer as a
// withdrawal. True when refused.
bool recebidoEmOutroDia(const Sql& q, Database& db)
{
    const QDate baixa = q.date(QStringLiteral("DATA_BAIXA"));
    if (!deCaixaAnterior(baixa, q.integer(QStringLiteral("ID_CAIXA")), db))
        return false;
    if (baixa >= Clock::today())
        showMessage(QStringLiteral("Este Recebimento foi Feito em um Caixa já Fechado e não pode ser Estornado Sozinho! "
                                   "Para Desfazer a Venda, Exclua-a na Tela de Vendas (\"Excluir Venda\"); "
                                   "Para Devolver só este Valor ao Cliente, Faça uma Retirada em \"Operações Financeiras\"."));
    else
        showMessage(QStringLiteral("Este Recebimento foi Feito em ") + baixa.toString(QStringLiteral("dd/MM/yyyy"))
                    + QStringLiteral(", em um Caixa já Fechado, e não pode mais ser Estornado! "
                                     "Para Devolver o Valor ao Cliente, Faça uma Retirada em \"Operações Financeiras\"."));
    return true;
}

// A cheque the cheque register already cleared, passed on, returned or deleted is not taken
// out of the cheque balance a second time: refused, the cheque named. True when refused.
bool chequeForaDoCaixa(int cheque, Database& db)
{
    const std::optional<Cheques::Registro> c = Cheques::foraDoSaldo(cheque, db);
    if (!c)
        return false;
    showMessage(Cheques::vendaComChequeFora(*c, QStringLiteral("Nada foi Alterado.")));
    return true;
}

// A movement another operation wrote (a payroll or royalty payment, a payable, a cheque) is
// undone only by that operation, which undoes both sides: the register refuses it and says
// where. True when the user was told so.
bool deOutraOperacao(const Sql& q)
{
    const QString onde = Receber::ondeDesfazer(q.text(QStringLiteral("ORIGEM")).trimmed());
    if (onde.isEmpty())
        return false;
    showMessage(onde);
    return true;
}

// A withdrawal or an addition of a register already closed stays in its statement: refused,
// the user told so. True when refused.
bool deCaixaFechado(const Sql& q, Database& db)
{
    const int caixa = q.integer(QStringLiteral("ID_CAIXA"));
    if (caixa <= 0 || !deCaixaAnterior(QDate(), caixa, db))
        return false;
    showMessage(QStringLiteral("Esta Movimentação é de um Caixa já Fechado e não pode ser Desfeita!"));
    return true;
}

Estorno estornarAdicao(int id, Database& db)
{
    Sql q(QStringLiteral("SELECT VALOR, TIPO, ORIGEM, ID_CAIXA FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = :K"), db);
    q.bind(QStringLiteral("K"), id).exec();
    if (!q.next())
        return Estorno::NaoEncontrado;
    // An entry of a closed register (an earlier shift of the day the statement lists) stays
    // in it, a stand-alone cheque's too.
    if (deCaixaFechado(q, db))
        return Estorno::Recusado;
    // A stand-alone cheque's entry: the cheque register takes the cheque out with its money.
    if (const int cheque = Cheques::chequeDaAdicao(id, db); cheque > 0)
        return Cheques::estornarAdicao(id, cheque, db) ? Estorno::Feito : Estorno::Recusado;
    if (deOutraOperacao(q))
        return Estorno::Recusado;
    const Money valor = q.money(QStringLiteral("VALOR"));
    QString forma = q.text(QStringLiteral("TIPO"));
    if (!Receber::formasPagamento().contains(forma))
        forma = Receber::Dinheiro;
    if (forma != Receber::Dinheiro) {
        // A cheque received into the register: its balance must still hold it.
        if (!tirarDoSaldo(forma, valor, db)) {
            showMessage(QStringLiteral("Valor Inexistente em ") + forma + u'!');
            return Estorno::Recusado;
        }
    } else if (ControleCaixa(u'-', valor.format(), QStringLiteral("N"), db) != ResultadoCaixa::Sucesso) {
        showMessage(QStringLiteral("Saldo em Dinheiro Inexistente!"));
        return Estorno::Recusado;
    }
    Sql(QStringLiteral("DELETE FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = :K"), db).bind(QStringLiteral("K"), id).exec();
    RegistrarLog(QStringLiteral("Excluiu Reposição de Caixa!"), db);
    return Estorno::Feito;
}

Estorno estornarParcela(int id, Database& db)
{
    Sql q(QStringLiteral("SELECT D.ID_RECEBER, D.VALOR, D.FORMA_PAG, D.TALAO, D.DATA_BAIXA, D.ID_CAIXA, R.ID_CLIENTE, R.EXCLUIDO "
                         "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE D.ID_RECEBER_DETALHE = :K AND D.DATA_BAIXA IS NOT NULL"),
          db);
    q.bind(QStringLiteral("K"), id).exec();
    if (!q.next())
        return Estorno::NaoEncontrado;
    if (recebidoEmOutroDia(q, db))
        return Estorno::Recusado;
    const int idReceber = q.integer(QStringLiteral("ID_RECEBER"));
    const Money valor = q.money(QStringLiteral("VALOR"));
    const QString forma = q.text(QStringLiteral("FORMA_PAG"));
    const QString idCliente = q.text(QStringLiteral("ID_CLIENTE"));
    const int talao = q.integer(QStringLiteral("TALAO"));
    if (!estornarLinha(id, db))
        return Estorno::Recusado;
    Sql(QStringLiteral("UPDATE RECEBER_DETALHE SET FORMA_PAG = NULL, DATA_BAIXA = NULL, DATA_PAG = NULL, ID_CAIXA = NULL "
                       "WHERE ID_RECEBER_DETALHE = :K"),
        db)
        .bind(QStringLiteral("K"), id)
        .exec();
    // The payment the settlement wrote into the customer's history is taken back.
    if (!idCliente.isEmpty())
        Receber::lancarHistorico(idCliente, 0, u'-', valor,
                                 QStringLiteral("ESTORNO DE RECEBIMENTO DE PARCELA (TR%1)").arg(talao), Clock::today(), db);
    Receber::atualizarSituacao(idCliente, idReceber, db);
    RegistrarLog(QStringLiteral("Estornou Recebimento de Parcela de Crediário -> R$ ") + valor.format() + QStringLiteral(" (")
                     + forma + QStringLiteral(")"),
                 db);
    return Estorno::Feito;
}

Estorno estornarVenda(int id, Database& db)
{
    Sql q(QStringLiteral("SELECT D.ID_RECEBER, D.FORMA_PAG, D.COD_GERAL_CHEQUE, D.DATA_BAIXA, D.ID_CAIXA, R.ID_PEDIDO, R.ID_CLIENTE, "
                         "R.DESCRICAO, R.EXCLUIDO FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE D.ID_RECEBER_DETALHE = :K"),
          db);
    q.bind(QStringLiteral("K"), id).exec();
    // Gone, or open again: another workstation reversed it since the list was read.
    if (!q.next() || q.isNull(QStringLiteral("DATA_BAIXA")))
        return Estorno::NaoEncontrado;
    if (q.isNull(QStringLiteral("DESCRICAO"))) {
        // The payment of a sale not finished yet: its own screen (or, cut short, the list of
        // unfinished sales) finishes or reverses it whole.
        showMessage(QStringLiteral("Este Pagamento é de uma Venda ainda não Concluída e não pode ser Estornado aqui!"));
        return Estorno::Recusado;
    }
    const int idReceber = q.integer(QStringLiteral("ID_RECEBER"));
    const int idPedido = q.integer(QStringLiteral("ID_PEDIDO"));
    const int cheque = q.integer(QStringLiteral("COD_GERAL_CHEQUE"));
    const QString forma = q.text(QStringLiteral("FORMA_PAG"));

    const QString idCliente = q.text(QStringLiteral("ID_CLIENTE"));
    if (q.text(QStringLiteral("EXCLUIDO")) == QLatin1String("S")) {
        // An entry of an earlier day kept by the sale's deletion: its money went back already.
        showMessage(Crediario::VendaJaExcluida);
        return Estorno::Recusado;
    }
    if (cheque > 0 && chequeForaDoCaixa(cheque, db))
        return Estorno::Recusado;

    Sql pagas(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE WHERE ID_RECEBER = :R "
                             "AND ID_RECEBER_DETALHE <> :K AND DATA_BAIXA IS NOT NULL"),
              db);
    pagas.bind(QStringLiteral("R"), idReceber).bind(QStringLiteral("K"), id).exec();
    pagas.next();
    const bool outrasPagas = pagas.integer(QStringLiteral("N")) > 0;
    // A line reopened leaves no entry on its day: only a line paid in the open register's day
    // can be reopened here. The last line of a sale paid on an earlier day undoes the sale and
    // stays that day's entry, its money leaving today's register with a row.
    if (outrasPagas && recebidoEmOutroDia(q, db))
        return Estorno::Recusado;
    bool mantida = false;
    try {
        mantida = CadReceber::estornarPagamento(id, db, QStringLiteral("ESTORNO DA VENDA DE CÓDIGO %1").arg(idPedido));
    } catch (const CadReceber::Recusa& r) {
        CadReceber::mostrar(r);
        return Estorno::Recusado;
    }
    if (forma == Receber::Cheque && cheque > 0)
        Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = :C"), db).bind(QStringLiteral("C"), cheque).exec();

    if (outrasPagas) {
        // Another line of the sale stays paid, with its money: the sale stands, and what this
        // line paid is owed again. The line is open once more, of the same value, so the sale's
        // lines still add up to its value until it is paid another way or the sale reversed.
        Sql(QStringLiteral("UPDATE RECEBER_DETALHE SET FORMA_PAG = NULL, DATA_PAG = NULL, DATA_BAIXA = NULL, ID_CAIXA = NULL, "
                           "COD_GERAL_CHEQUE = NULL WHERE ID_RECEBER_DETALHE = :K"),
            db)
            .bind(QStringLiteral("K"), id)
            .exec();
        Receber::atualizarSituacao(idCliente, idReceber, db);
        RegistrarLog(QStringLiteral("Estornou Pagamento de Venda A Vista de Código -> %1 (").arg(idPedido) + forma
                         + QStringLiteral(")"),
                     db);
        return Estorno::Feito;
    }
    if (!mantida)
        Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K"), db).bind(QStringLiteral("K"), id).exec();
    // The sale's last paid line: the sale itself is undone.
    Sql(QStringLiteral("UPDATE RECEBER SET EXCLUIDO = 'S' WHERE ID_RECEBER = :R"), db).bind(QStringLiteral("R"), idReceber).exec();
    if (idPedido > 0) {
        Sql(QStringLiteral("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (:P)"), db).bind(QStringLiteral("P"), idPedido).exec();
        for (const ItemPedido& i : ItensPedido::listar(idPedido)) {
            if (!i.codigo.valido() || i.qtd == 0)
                continue;
            const int cor = i.idCor.value_or(ItensPedido::semCor().value_or(1));
            const int est = i.idEstofado.value_or(ItensPedido::semEstofado().value_or(1));
            Estoque::vendaEstornada(i.codigo.tipo == TipoItem::Conjunto ? ItemEstoque::conjunto(i.codigo.chave, cor, est)
                                                                         : ItemEstoque::produto(i.codigo.chave, cor, est),
                                    i.qtd);
        }
    }
    // Lines reopened by earlier reversals no longer count for the customer.
    Receber::atualizarSituacao(idCliente, 0, db);
    RegistrarLog(QStringLiteral("Estornou Venda A Vista!"), db);
    return Estorno::Feito;
}

QString formaDaOperacao(Operacao op)
{
    switch (op) {
    case Operacao::RetirarVisa:
    case Operacao::VisaParaDinheiro:
    case Operacao::DinheiroParaVisa:
        return Receber::CartaoVisa;
    case Operacao::RetirarMaster:
    case Operacao::MasterParaDinheiro:
    case Operacao::DinheiroParaMaster:
        return Receber::CartaoMastercard;
    case Operacao::RetirarHiper:
    case Operacao::HiperParaDinheiro:
    case Operacao::DinheiroParaHiper:
        return Receber::CartaoHipercard;
    case Operacao::RetirarCheque:
    case Operacao::ChequeParaDinheiro:
    case Operacao::DinheiroParaCheque:
        return Receber::Cheque;
    default:
        return Receber::Dinheiro;
    }
}

bool paraDinheiro(Operacao op)
{
    return op == Operacao::VisaParaDinheiro || op == Operacao::MasterParaDinheiro || op == Operacao::HiperParaDinheiro
           || op == Operacao::ChequeParaDinheiro;
}

// Takes valor off a card or cheque balance of the open register only when it holds it (the
// register's one rule, the check and the change in one statement).
bool tirarDoSaldo(const QString& forma, const Money& valor, Database& db)
{
    return Receber::moverSaldoDaForma(forma, -valor, db) == ResultadoCaixa::Sucesso;
}

enum class Lancamento { Adicao, Retirada };

void gravarCategoria(Lancamento m, int id, std::optional<int> idTipo, Database& db)
{
    if (!idTipo)
        return;
    Sql(m == Lancamento::Adicao ? QStringLiteral("UPDATE ADIC_CAIXA SET ID_TIPO = :T WHERE ID_ADIC_CAIXA = :K")
                               : QStringLiteral("UPDATE RET_CAIXA SET ID_TIPO = :T WHERE ID_RET_CAIXA = :K"),
        db)
        .bind(QStringLiteral("T"), *idTipo)
        .bind(QStringLiteral("K"), id)
        .exec();
}

} // namespace

// ------------------------------------------------------------------ movements

const QString& sqlEntradas()
{
    static const QString s = montarEntradas(false);
    return s;
}

const QString& sqlSaidas()
{
    static const QString s = montarSaidas(false);
    return s;
}

const QString& sqlEntradasDoCaixa()
{
    static const QString s = montarEntradas(true);
    return s;
}

const QString& sqlSaidasDoCaixa()
{
    static const QString s = montarSaidas(true);
    return s;
}

namespace {

QList<Movimento> lerPeriodo(const QString& sql, const QDate& de, const QDate& ate, Database& db)
{
    Sql q(sql, db);
    q.bind(QStringLiteral("DATA1"), de).bind(QStringLiteral("DATA2"), ate);
    return ler(q);
}

QList<Movimento> lerDoCaixa(const QString& sql, const Extrato& e, Database& db)
{
    Sql q(sql, db);
    vincular(q, e);
    return ler(q);
}

} // namespace

QList<Movimento> entradas(const QDate& de, const QDate& ate, Database& db) { return lerPeriodo(sqlEntradas(), de, ate, db); }
QList<Movimento> saidas(const QDate& de, const QDate& ate, Database& db) { return lerPeriodo(sqlSaidas(), de, ate, db); }

void vincular(Sql& q, const Extrato& e)
{
    q.bind(QStringLiteral("CAIXA1"), e.primeiroCaixa)
        .bind(QStringLiteral("CAIXA2"), e.idCaixa)
        .bind(QStringLiteral("DATA1"), e.de)
        .bind(QStringLiteral("DATA2"), e.semCaixaAte);
}

QString Extrato::titulo() const
{
    const QString f = QStringLiteral("dd/MM/yyyy");
    QString t = QStringLiteral("Movimentações do dia ") + de.toString(f);
    if (ate != de)
        t += QStringLiteral(" até o dia ") + ate.toString(f);
    return t;
}

namespace {

// The register the statement of idCaixa, opened on `abertura` as shift `turno`, starts from:
// itself, or the day's first register when it is a later shift (the statement covers the day).
int primeiroDoDia(int idCaixa, const QDate& abertura, int turno, Database& db)
{
    if (turno == 1)
        return idCaixa;
    Sql p(QStringLiteral("SELECT MIN(ID_CAIXA) AS K FROM CAIXA WHERE DATA_ABERT = :D"), db);
    p.bind(QStringLiteral("D"), abertura).exec();
    return p.next() && !p.isNull(QStringLiteral("K")) ? p.integer(QStringLiteral("K")) : idCaixa;
}

// The register before `primeiro` (whatever keys were deleted in between): its key (0 for
// none) and closing balance.
struct Anterior {
    int id = 0;
    Money fechamento;
};
Anterior fechamentoAntes(int primeiro, Database& db)
{
    Sql a(QStringLiteral("SELECT FIRST 1 ID_CAIXA, VALOR_FECHA FROM CAIXA WHERE ID_CAIXA < :K ORDER BY ID_CAIXA DESC"), db);
    a.bind(QStringLiteral("K"), primeiro).exec();
    if (!a.next())
        return {};
    return {a.integer(QStringLiteral("ID_CAIXA")), a.money(QStringLiteral("VALOR_FECHA"))};
}

} // namespace

Money saldoAnterior(int idCaixa, Database& db)
{
    Sql c(QStringLiteral("SELECT DATA_ABERT, TURNO FROM CAIXA WHERE ID_CAIXA = :K"), db);
    c.bind(QStringLiteral("K"), idCaixa).exec();
    if (!c.next())
        return Money();
    return fechamentoAntes(primeiroDoDia(idCaixa, c.date(QStringLiteral("DATA_ABERT")), c.integer(QStringLiteral("TURNO")), db), db)
        .fechamento;
}

namespace {

std::optional<Extrato> lerCabecalho(int idCaixa, Database& db)
{
    Sql c(QStringLiteral("SELECT C.DATA_ABERT, C.DATA_FECHA, C.TURNO, (SELECT FIRST 1 N.DATA_ABERT FROM CAIXA N "
                         "WHERE N.ID_CAIXA > C.ID_CAIXA ORDER BY N.ID_CAIXA) AS PROXIMA FROM CAIXA C WHERE C.ID_CAIXA = :K"),
          db);
    c.bind(QStringLiteral("K"), idCaixa).exec();
    if (!c.next())
        return std::nullopt;
    Extrato e;
    e.idCaixa = idCaixa;
    e.aberto = c.isNull(QStringLiteral("DATA_FECHA"));
    e.de = c.date(QStringLiteral("DATA_ABERT"));
    e.ate = e.aberto ? Clock::today() : c.date(QStringLiteral("DATA_FECHA"));
    // A movement written while no register was open counts, by its date, in the last register
    // opened by then, unless that one was closed before its date: up to the day before the
    // next register's opening, and never past this one's closing.
    e.semCaixaAte = e.ate;
    if (!c.isNull(QStringLiteral("PROXIMA")))
        e.semCaixaAte = std::min(e.semCaixaAte, c.date(QStringLiteral("PROXIMA")).addDays(-1));
    // The start-up gate dates the register it closes by its opening day, though it may hold
    // movements made after midnight: the statement names the last day it covers.
    if (!e.aberto) {
        Sql u(QStringLiteral("SELECT MAX(DIA) FROM (SELECT MAX(DATA_BAIXA) AS DIA FROM RECEBER_DETALHE WHERE ID_CAIXA = :K "
                             "UNION ALL SELECT MAX(DATA_ADIC) FROM ADIC_CAIXA WHERE ID_CAIXA = :K "
                             "UNION ALL SELECT MAX(DATA_RET) FROM RET_CAIXA WHERE ID_CAIXA = :K "
                             "UNION ALL SELECT MAX(DATA_PAG) FROM PAGAR_DETALHE WHERE ID_CAIXA = :K)"),
              db);
        u.bind(QStringLiteral("K"), idCaixa).exec();
        if (u.next() && !u.isNull(0))
            e.ate = std::max(e.ate, u.date(0));
    }
    // The statement starts after the register whose closing it starts from: the movements of
    // a register deleted in between count here.
    const Anterior anterior = fechamentoAntes(primeiroDoDia(idCaixa, e.de, c.integer(QStringLiteral("TURNO")), db), db);
    e.saldoAnterior = anterior.fechamento;
    e.primeiroCaixa = anterior.id + 1;
    return e;
}

} // namespace

std::optional<Extrato> cabecalho(int idCaixa, Database& db)
{
    Transaction tx(db);
    std::optional<Extrato> e = lerCabecalho(idCaixa, db);
    tx.commit();
    return e;
}

std::optional<Extrato> extrato(int idCaixa, Database& db)
{
    // One reading for the register, the balance before it and its movements.
    Transaction tx(db);
    std::optional<Extrato> e = lerCabecalho(idCaixa, db);
    if (e) {
        e->listaEntradas = lerDoCaixa(sqlEntradasDoCaixa(), *e, db);
        e->listaSaidas = lerDoCaixa(sqlSaidasDoCaixa(), *e, db);
        e->totalEntradas = somar(e->listaEntradas);
        e->totalSaidas = somar(e->listaSaidas);
    }
    tx.commit();
    return e;
}

Saldos saldos(int idCaixa, Database& db)
{
    Saldos s;
    Sql q(QStringLiteral("SELECT ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE, VALOR_FECHA, DATA_FECHA "
                         "FROM CAIXA WHERE ID_CAIXA = :K"),
          db);
    q.bind(QStringLiteral("K"), idCaixa).exec();
    if (!q.next())
        return s;
    s.valores.visa = q.money(QStringLiteral("ATUAL_CARTAO"));
    s.valores.master = q.money(QStringLiteral("ATUAL_MASTER"));
    s.valores.hiper = q.money(QStringLiteral("ATUAL_HIPER"));
    s.valores.cheque = q.money(QStringLiteral("ATUAL_CHEQUE"));
    if (q.isNull(QStringLiteral("DATA_FECHA"))) {
        s.valores.dinheiro = q.money(QStringLiteral("ATUAL"));
        s.total = s.valores.total();
    } else {
        s.total = q.money(QStringLiteral("VALOR_FECHA"));
        s.valores.dinheiro = s.total - s.valores.visa - s.valores.master - s.valores.hiper - s.valores.cheque;
    }
    return s;
}

// ------------------------------------------------------------------ closing, deleting

Fechamento fechar(Database& db)
{
    return retryOnConflict(QStringLiteral("O CAIXA não foi fechado"), [&] {
        Fechamento f;
        Transaction tx(db);
        const int id = prenderCaixaAberto(db);
        if (id == 0) {
            tx.commit();
            return f;
        }
        const std::optional<Extrato> e = extrato(id, db);
        f.idCaixa = id;
        f.valorFecha = e ? e->saldoAtual() : Money();
        const QTime agora = Clock::time();
        Sql(QStringLiteral("UPDATE CAIXA SET DATA_FECHA = :D, HORA_FECHA = :H, VALOR_FECHA = :V "
                           "WHERE ID_CAIXA = :K AND DATA_FECHA IS NULL"),
            db)
            .bind(QStringLiteral("D"), Clock::today())
            .bind(QStringLiteral("H"), QTime(agora.hour(), agora.minute(), agora.second()))
            .bind(QStringLiteral("V"), f.valorFecha)
            .bind(QStringLiteral("K"), id)
            .exec();
        RegistrarLog(QStringLiteral("Registrou Fechamento do Caixa"), db);
        tx.commit();
        f.feito = true;
        return f;
    }, db);
}

Exclusao excluir(int idCaixa, Database& db)
{
    return retryOnConflict(QStringLiteral("O CAIXA não foi excluído"), [&] {
        Transaction tx(db);
        Sql c(QStringLiteral("SELECT DATA_ABERT, TURNO, DATA_FECHA FROM CAIXA WHERE ID_CAIXA = :K"), db);
        c.bind(QStringLiteral("K"), idCaixa).exec();
        if (!c.next())
            return Exclusao::NaoEncontrada;
        if (c.isNull(QStringLiteral("DATA_FECHA")))
            return Exclusao::CaixaAberto;
        const QDate abertura = c.date(QStringLiteral("DATA_ABERT"));
        Sql v(QStringLiteral("SELECT FIRST 1 ID_VENDA FROM VENDA WHERE DATA_VENDA = :D"), db);
        v.bind(QStringLiteral("D"), abertura).exec();
        if (!v.isEmpty())
            return Exclusao::Pendencias;
        const int n = Sql(QStringLiteral("DELETE FROM CAIXA WHERE ID_CAIXA = :K AND DATA_FECHA IS NOT NULL"), db)
                          .bind(QStringLiteral("K"), idCaixa)
                          .exec()
                          .rowsAffected();
        if (n != 1)
            return Exclusao::NaoEncontrada;
        RegistrarLog(QStringLiteral("Excluiu Caixa de %1 (Turno %2)")
                         .arg(abertura.toString(QStringLiteral("dd/MM/yyyy")))
                         .arg(c.integer(QStringLiteral("TURNO"))),
                     db);
        tx.commit();
        return Exclusao::Feita;
    }, db);
}

QString mensagem(Exclusao e)
{
    switch (e) {
    case Exclusao::Feita:
        return QStringLiteral("Movimentação Excluída com Sucesso!");
    case Exclusao::NaoEncontrada:
        return QStringLiteral("Movimentação não encontrada! Ela pode ter sido excluída em outra estação.");
    case Exclusao::CaixaAberto:
        return QStringLiteral("Impossível Excluir o Caixa que se Encontra Aberto! Primeiro Registre o seu Fechamento.");
    case Exclusao::Pendencias:
        return QStringLiteral("Impossível Excluir essa Movimentação, Existem Pendências!");
    }
    return {};
}

// ------------------------------------------------------------------ reversals

Estorno estornarEntrada(const QString& tipo, int identificador, Database& db)
{
    return retryOnConflict(QStringLiteral("O estorno não foi realizado"), [&] {
        Transaction tx(db);
        // A line of a sale: the sale's row before the register's, the order the sales list's
        // deletion takes them in, so that the two run one after the other.
        if (tipo == QLatin1String("(P)") || tipo == QLatin1String("(V)")) {
            Sql c(QStringLiteral("SELECT ID_RECEBER FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K"), db);
            c.bind(QStringLiteral("K"), identificador).exec();
            if (c.next() && !Crediario::travarVendaDaConta(c.integer(0), db)) {
                showMessage(Crediario::VendaJaExcluida);
                return Estorno::Recusado;
            }
        }
        if (prenderCaixaAberto(db) == 0)
            return Estorno::SemCaixaAberto;
        Estorno r = Estorno::NaoEncontrado;
        if (tipo == QLatin1String("(R)"))
            r = estornarAdicao(identificador, db);
        else if (tipo == QLatin1String("(P)"))
            r = estornarParcela(identificador, db);
        else if (tipo == QLatin1String("(V)"))
            r = estornarVenda(identificador, db);
        if (r == Estorno::Feito)
            tx.commit();
        return r;
    }, db);
}

Estorno removerRetirada(int idRetCaixa, Database& db)
{
    return retryOnConflict(QStringLiteral("A retirada não foi removida"), [&] {
        Transaction tx(db);
        if (prenderCaixaAberto(db) == 0)
            return Estorno::SemCaixaAberto;
        Sql q(QStringLiteral("SELECT VALOR, TIPO, ORIGEM, ID_CAIXA FROM RET_CAIXA WHERE ID_RET_CAIXA = :K"), db);
        q.bind(QStringLiteral("K"), idRetCaixa).exec();
        if (!q.next())
            return Estorno::NaoEncontrado;
        if (deOutraOperacao(q) || deCaixaFechado(q, db))
            return Estorno::Recusado;
        QString forma = q.text(QStringLiteral("TIPO"));
        if (!Receber::formasPagamento().contains(forma))
            forma = Receber::Dinheiro;
        if (!devolver(forma, q.money(QStringLiteral("VALOR")), db))
            return Estorno::Recusado;
        Receber::removerRetirada(idRetCaixa, db);
        RegistrarLog(QStringLiteral("Excluiu Retirada de Caixa!"), db);
        tx.commit();
        return Estorno::Feito;
    }, db);
}

QString desfeitaEmOutraTela(bool saida, int identificador, Database& db)
{
    if (!saida && Cheques::chequeDaAdicao(identificador, db) > 0)
        return {};
    Sql q(saida ? QStringLiteral("SELECT ORIGEM FROM RET_CAIXA WHERE ID_RET_CAIXA = :K")
                : QStringLiteral("SELECT ORIGEM FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = :K"),
          db);
    q.bind(QStringLiteral("K"), identificador).exec();
    return q.next() ? Receber::ondeDesfazer(q.text(QStringLiteral("ORIGEM")).trimmed()) : QString();
}

// ------------------------------------------------------------------ financial operations

const QStringList& textosOperacoes()
{
    static const QStringList t{
        QStringLiteral("Retirar Valor em Dinheiro"),
        QStringLiteral("Retirar Valor em Cartão de Crédito - Visa"),
        QStringLiteral("Retirar Valor em Cartão de Crédito - Mastercard"),
        QStringLiteral("Retirar Valor em Cartão de Crédito - Hipercard"),
        QStringLiteral("Retirar Valor em Cheque"),
        QStringLiteral("Converter  ---  Cartão de Crédito - Visa -> Dinheiro"),
        QStringLiteral("Converter  ---  Cartão de Crédito - Mastercard -> Dinheiro"),
        QStringLiteral("Converter  ---  Cartão de Crédito - Hipercard -> Dinheiro"),
        QStringLiteral("Converter  ---  Dinheiro -> Cartão de Crédito - Visa"),
        QStringLiteral("Converter  ---  Dinheiro -> Cartão de Crédito - Mastercard"),
        QStringLiteral("Converter  ---  Dinheiro -> Cartão de Crédito - Hipercard"),
        QStringLiteral("Converter  ---  Cheque -> Dinheiro"),
        QStringLiteral("Converter  ---  Dinheiro -> Cheque"),
        QStringLiteral("Adicionar Valor em Dinheiro (Reposição)"),
    };
    return t;
}

bool ehRetirada(Operacao op) { return op <= Operacao::RetirarCheque; }
bool ehConversao(Operacao op) { return op >= Operacao::VisaParaDinheiro && op <= Operacao::DinheiroParaCheque; }

QString perguntaConversao(Operacao op, const Money& valor)
{
    const QString forma = formaDaOperacao(op);
    const QString origem = paraDinheiro(op) ? forma : Receber::Dinheiro;
    const QString destino = paraDinheiro(op) ? Receber::Dinheiro : forma;
    return QStringLiteral("Deseja Realmente Converter ::: ") + valor.format() + QStringLiteral(" ::: de ") + origem
           + QStringLiteral(" para ") + destino + u'?';
}

QString recusaEntrada(Operacao op, const Money& valor, const QString& obs)
{
    if (valor <= Money())
        return QStringLiteral("Valor Inválido!");
    if (obs.trimmed().isEmpty()) {
        if (ehRetirada(op))
            return QStringLiteral("Informe o Motivo da Retirada para Controle!");
        if (op == Operacao::Adicionar)
            return QStringLiteral("Informe o Histórico da Reposição para Controle!");
    }
    // A withdrawal's or addition's note is its movement's description, 250 characters: a longer
    // one is refused, never cut. (A conversion keeps no note.)
    if ((ehRetirada(op) || op == Operacao::Adicionar) && obs.size() > 250)
        return QStringLiteral("As Observações podem ter no máximo 250 caracteres!");
    return {};
}

Resultado executar(Operacao op, const Money& valor, const QString& obs, std::optional<int> idTipo, Database& db)
{
    const QString recusa = recusaEntrada(op, valor, obs);
    if (!recusa.isEmpty())
        return Resultado{false, recusa, 0};
    const QString forma = formaDaOperacao(op);
    const QString texto = valor.format();
    return retryOnConflict(QStringLiteral("A operação não foi realizada"), [&]() -> Resultado {
        Transaction tx(db);
        const int abertos = caixasAbertos(db);
        if (abertos != 1) {
            avisarResultadoCaixa(abertos == 0 ? ResultadoCaixa::SemCaixaAberto : ResultadoCaixa::MaisDeUmCaixaAberto);
            return Resultado{};
        }
        const QString semSaldo = QStringLiteral("Valor Inexistente em ") + forma + u'!';
        Resultado r;
        if (op == Operacao::Adicionar) {
            if (ControleCaixa(u'+', texto, QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
                return Resultado{};
            r.idMovimento = Receber::registrarAdicao(valor, obs, Receber::Dinheiro, db);
            gravarCategoria(Lancamento::Adicao, r.idMovimento, idTipo, db);
            RegistrarLog(QStringLiteral("Realizou Reposição de ") + texto + QStringLiteral(" ao Caixa em Dinheiro!"), db);
            r.mensagem = QStringLiteral("Reposição Realizada com Sucesso!");
        } else if (ehRetirada(op)) {
            if (forma == Receber::Dinheiro) {
                if (ControleCaixa(u'-', texto, QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
                    return Resultado{};
            } else if (!tirarDoSaldo(forma, valor, db)) {
                return Resultado{false, semSaldo, 0};
            }
            r.idMovimento = Receber::registrarRetirada(valor, obs, forma, db);
            gravarCategoria(Lancamento::Retirada, r.idMovimento, idTipo, db);
            RegistrarLog(QStringLiteral("Retirou ") + texto + QStringLiteral(" do Caixa em ") + forma + u'!', db);
            r.mensagem = QStringLiteral("Retirada Realizada com Sucesso!");
        } else if (paraDinheiro(op)) {
            if (!tirarDoSaldo(forma, valor, db))
                return Resultado{false, semSaldo, 0};
            if (ControleCaixa(u'+', texto, QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
                return Resultado{};
            RegistrarLog(QStringLiteral("Converteu ") + texto + QStringLiteral(" de ") + forma + QStringLiteral(" Para Dinheiro"), db);
            r.mensagem = QStringLiteral("Valores Atualizados com Sucesso!");
        } else {
            if (ControleCaixa(u'-', texto, QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
                return Resultado{};
            Receber::moverSaldoDaForma(forma, valor, db);
            RegistrarLog(QStringLiteral("Converteu ") + texto + QStringLiteral(" de Dinheiro para ") + forma, db);
            r.mensagem = QStringLiteral("Valores Atualizados com Sucesso!");
        }
        tx.commit();
        r.feita = true;
        return r;
    }, db);
}

// ------------------------------------------------------------------ categories

QList<Tipo> tipos(Database& db)
{
    Sql q(QStringLiteral("SELECT ID_TIPO, DESCRICAO FROM TIPO ORDER BY DESCRICAO"), db);
    q.exec();
    QList<Tipo> out;
    while (q.next())
        out << Tipo{q.integer(QStringLiteral("ID_TIPO")), q.text(QStringLiteral("DESCRICAO"))};
    return out;
}

int novoTipo(const QString& descricao, Database& db)
{
    Transaction tx(db);
    Sql ins(QStringLiteral("INSERT INTO TIPO (DESCRICAO) VALUES (:D) RETURNING ID_TIPO"), db);
    ins.bind(QStringLiteral("D"), descricao.trimmed().left(100)).exec();
    ins.next();
    const int id = ins.integer(QStringLiteral("ID_TIPO"));
    tx.commit();
    return id;
}

// ------------------------------------------------------------------ pre-sale pick-up

std::optional<int> pedidoDaPreVenda(const QString& numero, Database& db)
{
    bool ok = false;
    const int n = numero.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    Sql q(QStringLiteral("SELECT ID_VENDA FROM PREVENDA WHERE ID_PREVENDA = :N AND TIPO = 'A'"), db);
    q.bind(QStringLiteral("N"), n).exec();
    if (!q.next())
        return std::nullopt;
    return q.integer(QStringLiteral("ID_VENDA"));
}

} // namespace Caixa
