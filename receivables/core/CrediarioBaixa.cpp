// The cash desk's side of store credit: the pending requests it lists and their settlement
// into the open register, and the roll-up of overdue instalments into the debt balance. The
// credit desk's side (customers, instalments, requests and the undoing of a sale's instalments)
// is Crediario.cpp.

#include "Crediario.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "Receber.h"
#include "Sessao.h"

#include <QMap>
#include <QPair>
#include <QSet>

namespace Crediario {

// ------------------------------------------------------------------ settlement

namespace {

// The pending requests: requested, not settled, store credit that counts, of a receivable
// not deleted that belongs to an order that exists or to no order (ID_PEDIDO 0). With the
// customer's name, the customer (C) is joined when not in the recycle bin. They are found
// through the index that holds only the requested and unsettled instalments (its expression
// is repeated here word for word so the database uses it), never by reading every open one.
QString pendentesSql(bool comNome)
{
    return QStringLiteral("FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                          "LEFT JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO AND R.ID_PEDIDO <> 0 ")
           + (comNome ? QStringLiteral("LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE AND ")
                            + Anulacoes::naoAnulado("C.ID_CLIENTE") + u' '
                      : QString())
           + QStringLiteral("WHERE (CASE WHEN D.DATA_BAIXA IS NULL AND D.DATA_PAG IS NOT NULL THEN 1 END) = 1 "
                            "AND D.DATA_BAIXA IS NULL AND D.DATA_PAG IS NOT NULL AND D.CREDIARIO = 'S' "
                            "AND D.COMPUTAR = 'S' AND R.EXCLUIDO = 'N' AND (R.ID_PEDIDO = 0 OR P.ID_PEDIDO IS NOT NULL)");
}

} // namespace

Sql gruposPendentes(Database& db)
{
    Sql q(QStringLiteral("SELECT R.ID_CLIENTE, C.NOME, COALESCE(D.TALAO, 0) AS TALAO, SUM(D.VALOR) AS VALOR_PARC ")
              + pendentesSql(true) + QStringLiteral(" GROUP BY R.ID_CLIENTE, COALESCE(D.TALAO, 0), C.NOME ORDER BY 3, 1, 4"),
          db);
    q.exec();
    return q;
}

Sql consultaPendentes(const QString& idCliente, int talao, Database& db)
{
    Sql q(QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.ID_RECEBER, R.ID_PEDIDO, R.ID_CLIENTE, "
                         "CAST('(TR' || COALESCE(D.TALAO, 0) || ') (TV' || CASE WHEN R.ID_PEDIDO = 0 THEN '0' "
                         "ELSE COALESCE(CAST(P.TALAO AS VARCHAR(11)), '') END || ') ' || COALESCE(R.DESCRICAO, '') "
                         "AS VARCHAR(122)) AS DESCRICAO, "
                         "R.VALOR AS VALOR_TOTAL, D.VALOR AS VALOR_PARC, D.FORMA_PAG, D.DATA_PAG, D.COD_GERAL_CHEQUE ")
              + pendentesSql(false)
              + QStringLiteral(" AND R.ID_CLIENTE = :C AND COALESCE(D.TALAO, 0) = :T "
                               "ORDER BY D.FORMA_PAG, 5, D.ID_RECEBER_DETALHE"),
          db);
    q.bind(QStringLiteral("C"), idCliente).bind(QStringLiteral("T"), talao).exec();
    return q;
}

Pendente lerPendente(const Sql& q)
{
    Pendente p;
    p.idDetalhe = q.integer(QStringLiteral("ID_RECEBER_DETALHE"));
    p.idReceber = q.integer(QStringLiteral("ID_RECEBER"));
    p.idPedido = q.integer(QStringLiteral("ID_PEDIDO"));
    p.idCliente = q.text(QStringLiteral("ID_CLIENTE"));
    p.descricao = q.text(QStringLiteral("DESCRICAO"));
    p.valorTotal = q.money(QStringLiteral("VALOR_TOTAL"));
    p.valor = q.money(QStringLiteral("VALOR_PARC"));
    p.forma = q.text(QStringLiteral("FORMA_PAG"));
    p.dataPagamento = q.date(QStringLiteral("DATA_PAG"));
    p.codGeralCheque = q.integer(QStringLiteral("COD_GERAL_CHEQUE"));
    return p;
}

QList<Pendente> pendentes(const QString& idCliente, int talao, Database& db)
{
    Sql q = consultaPendentes(idCliente, talao, db);
    QList<Pendente> out;
    while (q.next())
        out << lerPendente(q);
    return out;
}

Sql historico(const QString& idCliente, Database& db)
{
    Sql q(QStringLiteral("SELECT ID_HISTORICO, ID_CLIENTE, ID_PEDIDO, TIPO, VALOR, DESCRICAO, USUARIO, DATA, SALDO "
                         "FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :C ORDER BY ID_HISTORICO"),
          db);
    q.bind(QStringLiteral("C"), idCliente).exec();
    return q;
}

namespace {

// What the cashier is told of the requests not settled: the one asked for says why; of several,
// each one not settled is named with why, then whether the others were settled.
QString avisoNaoBaixadas(const QList<QPair<const Pendente*, QString>>& naoBaixadas, int pedidos, int feitas)
{
    if (naoBaixadas.isEmpty())
        return QString();
    if (pedidos == 1)
        return naoBaixadas.first().second;
    QStringList l{QStringLiteral("Estas Solicitações não foram Baixadas:")};
    for (const auto& [p, motivo] : naoBaixadas)
        l << p->descricao + QStringLiteral(" - R$ ") + p->valor.format() + QStringLiteral(" (") + p->forma
                 + QStringLiteral("): ") + motivo;
    l << (feitas > 0 ? QStringLiteral("As Demais foram Baixadas.") : QStringLiteral("Nada foi Alterado."));
    return l.join(u'\n');
}

} // namespace

ResultadoBaixa baixar(const QList<Pendente>& pedidos, int* baixadas, QString* aviso, Database& db)
{
    const Parametros& par = tParametros();
    const bool chequeFora = par.flag(QStringLiteral("CHEQUE_CREDIARIO"));
    const bool retiradaAuto = par.flag(QStringLiteral("RETIRADA_AUTO"));
    int feitas = 0;
    QList<QPair<const Pendente*, QString>> naoBaixadas;
    const ResultadoBaixa r = retryOnConflict(QStringLiteral("A baixa não foi realizada"), [&] {
        feitas = 0;
        naoBaixadas.clear();
        Transaction tx(db);
        // The requests' sales first, each once and in the order of their keys, then the register:
        // the order the sales list's deletion takes them in, so that the two run one after the
        // other. A sale undone meanwhile leaves its requests unsettled.
        QMap<int, QList<int>> contasPorVenda;   // sale -> receivables; -1: sale not known
        for (const Pendente& p : pedidos) {
            const QVariant venda = vendaDaConta(p.idReceber, db);
            QList<int>& contas = contasPorVenda[venda.isNull() ? -1 : venda.toInt()];
            if (!contas.contains(p.idReceber))
                contas << p.idReceber;
        }
        QSet<int> contasDesfeitas;
        for (auto v = contasPorVenda.cbegin(); v != contasPorVenda.cend(); ++v)
            if (v.key() > 0 && !travarVenda(v.key(), db))
                for (int c : v.value())
                    contasDesfeitas.insert(c);
        reservarCaixaAberto(db);
        Sql abertos(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA WHERE DATA_FECHA IS NULL"), db);
        abertos.exec();
        abertos.next();
        const int n = abertos.integer(QStringLiteral("N"));
        if (n == 0)
            return ResultadoBaixa::SemCaixaAberto;
        if (n > 1)
            return ResultadoBaixa::MaisDeUmCaixaAberto;
        const QDate hoje = Clock::today();
        for (const Pendente& p : pedidos) {
            if (contasDesfeitas.contains(p.idReceber)) {
                naoBaixadas.append({&p, VendaJaExcluida});
                continue;
            }
            // Only while still requested and open, at the value and kind read: another cash desk
            // may have settled it, or the credit desk corrected the request meanwhile (it is
            // then left for the next reading of the list, the cashier told). A request recorded
            // with no kind holds none (NULL) and is read as an empty text: it is settled as
            // well, moving no money.
            Sql baixa(QStringLiteral("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :H, ID_CAIXA = ") + sqlCaixaAberto()
                          + (chequeFora && p.forma == Receber::Cheque ? QStringLiteral(", COMPUTAR = 'N'") : QString())
                          + QStringLiteral(" WHERE ID_RECEBER_DETALHE = :K AND DATA_BAIXA IS NULL AND DATA_PAG IS NOT NULL "
                                           "AND VALOR = :V AND COALESCE(FORMA_PAG, '') = :F"),
                      db);
            baixa.bind(QStringLiteral("H"), hoje)
                .bind(QStringLiteral("K"), p.idDetalhe)
                .bind(QStringLiteral("V"), p.valor)
                .bind(QStringLiteral("F"), p.forma)
                .exec();
            if (baixa.rowsAffected() != 1) {
                naoBaixadas.append({&p, recusaParcelaSumida(p.idReceber, SolicitacaoSumiu, db)});
                continue;
            }
            Sql(QStringLiteral("DELETE FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE = :K"), db)
                .bind(QStringLiteral("K"), p.idDetalhe)
                .exec();
            Receber::atualizarSituacao(p.idCliente, p.idReceber, db);

            if (p.forma == Receber::Dinheiro) {
                ControleCaixa(u'+', p.valor.format(), QStringLiteral("N"), db);
            } else if (Receber::ehCartao(p.forma)) {
                if (retiradaAuto) {
                    // Received and withdrawn at once: the card balance keeps what it held.
                    Receber::registrarRetirada(p.valor, Receber::RetiradaAutomatica, p.forma, db);
                    RegistrarLog(QStringLiteral("Retirou Automáticamente") + p.valor.format()
                                     + QStringLiteral(" do Caixa em ") + p.forma + u'!',
                                 db);
                } else {
                    Receber::moverSaldoDaForma(p.forma, p.valor, db);
                }
            } else if (p.forma == Receber::Cheque && !chequeFora) {
                Receber::moverSaldoDaForma(Receber::Cheque, p.valor, db);
            }

            Receber::lancarHistorico(p.idCliente, 0, u'+', p.valor, p.descricao, hoje, db);
            RegistrarLog(QStringLiteral("Realizou Baixa de Crediário -> ") + p.descricao.left(150)
                             + QStringLiteral(" - R$ ") + p.valor.format() + QStringLiteral(" (") + p.forma + u')',
                         db);
            ++feitas;
        }
        tx.commit();
        return ResultadoBaixa::Baixada;
    }, db);
    if (baixadas)
        *baixadas = feitas;
    if (aviso)
        *aviso = r == ResultadoBaixa::Baixada ? avisoNaoBaixadas(naoBaixadas, pedidos.size(), feitas) : QString();
    return r;
}

QString mensagemBaixa(ResultadoBaixa r)
{
    switch (r) {
    case ResultadoBaixa::SemCaixaAberto:
        return QStringLiteral("Não há CAIXA aberto! Nenhuma baixa foi realizada.");
    case ResultadoBaixa::MaisDeUmCaixaAberto:
        return QStringLiteral("Há mais de um CAIXA aberto! Nenhuma baixa foi realizada.");
    case ResultadoBaixa::Baixada:
        break;
    }
    return QString();
}

// ------------------------------------------------------------------ roll-up

namespace {

// An instalment that carries a received cheque still in hand (deposited or not) is paid by that
// cheque when it clears: it is not rolled into the debt balance meanwhile, or the customer
// would owe it there after the cheque paid it.
const QString SemChequeEmMaos = QStringLiteral(
    "AND NOT EXISTS (SELECT 1 FROM CHEQUE CQ WHERE CQ.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE AND CQ.TIPO_CHEQUE = 'R' "
    "AND CQ.EXCLUIDO = 'N' AND CQ.DATA_COMPENSACAO IS NULL AND CQ.DEVOLVIDO IS NULL) ");

} // namespace

ResultadoSaldo saldoDevedorAutomatico(const QDate& hoje, Database& db)
{
    return retryOnConflict(QStringLiteral("O saldo devedor não foi atualizado"), [&] {
        ResultadoSaldo r;
        Transaction tx(db);
        struct Soma {
            QString cliente;
            Money total;
            int parcelas = 0;
        };
        QList<Soma> somas;
        // The instalments the roll-up takes: store credit that counts, still open, carrying no
        // request (those are the cash desk's), due before :HOJE, of a live receivable whose
        // customer has a row to carry the balance (an instalment of a key without one stays
        // open: closed, its value would be owed by nobody). Found through the open instalments'
        // due-date index, so a day with nothing to roll reads little. The balances' MERGE and
        // the closing UPDATE below take the same instalments.
        Sql q(QStringLiteral("SELECT R.ID_CLIENTE, SUM(D.VALOR) AS TOTAL, COUNT(*) AS PARCELAS "
                             "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                             "WHERE D.COMPUTAR = 'S' AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NULL AND D.DATA_PAG IS NULL "
                             "AND D.DATA_VENC < :HOJE AND R.EXCLUIDO = 'N' ") + SemChequeEmMaos
                             + QStringLiteral("AND EXISTS (SELECT 1 FROM CLIENTE C WHERE C.ID_CLIENTE = R.ID_CLIENTE) "
                             "GROUP BY R.ID_CLIENTE ORDER BY R.ID_CLIENTE"),
              db);
        q.bind(QStringLiteral("HOJE"), hoje).forEach([&](const Sql& l) {
            somas.append({l.text(0), l.money(1), l.integer(2)});
            r.parcelas += somas.last().parcelas;
            r.total += somas.last().total;
        });
        if (somas.isEmpty()) {
            tx.commit();
            return r;
        }

        // Every balance at once from the same instalments (this transaction sees them as the
        // read above did; a customer with a balance is late), then the instalments closed,
        // each only while still open and unrequested: another workstation rolling them
        // meanwhile makes this one wait for it and start again, so a debt is never rolled twice.
        Sql(QStringLiteral("MERGE INTO CLIENTE C USING (SELECT R.ID_CLIENTE, COALESCE(SUM(D.VALOR), 0) AS TOTAL, "
                           "MIN(D.DATA_VENC) AS MAIS_ANTIGA "
                           "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                           "WHERE D.COMPUTAR = 'S' AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NULL AND D.DATA_PAG IS NULL "
                           "AND D.DATA_VENC < :HOJE AND R.EXCLUIDO = 'N' ") + SemChequeEmMaos
                           + QStringLiteral("AND EXISTS (SELECT 1 FROM CLIENTE C2 WHERE C2.ID_CLIENTE = R.ID_CLIENTE) "
                           "GROUP BY R.ID_CLIENTE) S ON C.ID_CLIENTE = S.ID_CLIENTE "
                           "WHEN MATCHED THEN UPDATE SET RESTANTE = COALESCE(C.RESTANTE, 0) + S.TOTAL, "
                           "DATA_SALDO = COALESCE(C.DATA_SALDO, S.MAIS_ANTIGA), "
                           "SITUACAO = CASE WHEN COALESCE(C.RESTANTE, 0) + S.TOTAL > 0 THEN 'A' ELSE C.SITUACAO END"),
            db)
            .bind(QStringLiteral("HOJE"), hoje)
            .exec();
        // Each closed line carries the mark of the balance that holds it now, whatever the
        // balance's date (an instalment that rolls late, after a request withdrawn or a cheque
        // returned, is held all the same).
        Sql fecha(QStringLiteral("UPDATE RECEBER_DETALHE D SET COMPUTAR = 'N', DATA_BAIXA = DATA_VENC, "
                                 "DATA_PAG = DATA_VENC, USUARIO = 'SISTEMA', FORMA_PAG = :F, TALAO = 0, SALDO_DEVEDOR = 'S' "
                                 "WHERE D.COMPUTAR = 'S' AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NULL "
                                 "AND D.DATA_PAG IS NULL AND D.DATA_VENC < :HOJE ") + SemChequeEmMaos
                                 + QStringLiteral("AND EXISTS (SELECT 1 FROM RECEBER R "
                                 "WHERE R.ID_RECEBER = D.ID_RECEBER AND R.EXCLUIDO = 'N' "
                                 "AND EXISTS (SELECT 1 FROM CLIENTE C WHERE C.ID_CLIENTE = R.ID_CLIENTE))"),
                  db);
        fecha.bind(QStringLiteral("F"), Receber::DividaRestante).bind(QStringLiteral("HOJE"), hoje).exec();
        if (fecha.rowsAffected() != r.parcelas)
            throw SqlError::conflict(QStringLiteral("O saldo devedor não foi atualizado"));

        // The rolled instalments themselves ('Dívida Restante' by 'SISTEMA') are the record:
        // the roll-up writes no audit row.
        r.clientes = somas.size();
        tx.commit();
        return r;
    }, db);
}

ResultadoSaldo saldoDevedorDaSessao(const QDate& hoje, Database& db)
{
    if (!tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO")))
        return ResultadoSaldo();
    return saldoDevedorAutomatico(hoje, db);
}

} // namespace Crediario
