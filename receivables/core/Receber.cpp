#include "Receber.h"

#include <stdexcept>

#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "Sessao.h"

#include <QHash>

#include <optional>

namespace Receber {

namespace {

QString login()
{
    return Sessao::atual().usuario.left(10);
}

// 'O' when no open line, 'A' when one is overdue, else 'V'; the lines come from `de`, which
// ends in a WHERE clause taking :CHAVE.
QChar regra(const QString& de, const QVariant& chave, Database& db)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS ABERTAS, "
                         "SUM(CASE WHEN D.DATA_VENC < :HOJE THEN 1 ELSE 0 END) AS ATRASADAS ")
              + de + QStringLiteral(" AND D.DATA_BAIXA IS NULL AND R.EXCLUIDO = 'N'"),
          db);
    q.bind(QStringLiteral("HOJE"), Clock::today());
    if (chave.typeId() == QMetaType::Int)
        q.bind(QStringLiteral("CHAVE"), chave.toInt());
    else
        q.bind(QStringLiteral("CHAVE"), chave.toString());
    q.exec();
    q.next();
    if (q.integer(QStringLiteral("ABERTAS")) == 0)
        return QLatin1Char('O');
    return q.integer(QStringLiteral("ATRASADAS")) > 0 ? QLatin1Char('A') : QLatin1Char('V');
}

} // namespace

const QStringList& formasPagamento()
{
    static const QStringList f{Dinheiro, CartaoVisa, CartaoMastercard, CartaoHipercard, Cheque};
    return f;
}

bool ehCartao(const QString& forma)
{
    return forma == CartaoVisa || forma == CartaoMastercard || forma == CartaoHipercard;
}

QChar situacaoLinha(const QDate& vencimento, const QDate& baixa, const QDate& hoje)
{
    if (baixa.isValid())
        return QLatin1Char('O');
    if (vencimento.isValid() && vencimento < hoje)
        return QLatin1Char('A');
    return QLatin1Char('V');
}

QString textoSituacao(QChar situacao)
{
    switch (situacao.unicode()) {
    case 'A': return QStringLiteral("Atraso");
    case 'V': return QStringLiteral("A Vencer");
    case 'O': return QStringLiteral("OK");
    default: return QString(situacao);
    }
}

QChar situacaoCliente(const QString& idCliente, Database& db)
{
    // A debt balance is overdue instalments rolled up: the customer is late while it is open.
    Sql saldo(QStringLiteral("SELECT 1 FROM CLIENTE WHERE ID_CLIENTE = :K AND RESTANTE > 0"), db);
    saldo.bind(QStringLiteral("K"), idCliente).exec();
    if (saldo.next())
        return QLatin1Char('A');
    return regra(QStringLiteral("FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                "WHERE R.ID_CLIENTE = :CHAVE"),
                 idCliente, db);
}

QChar situacaoReceber(int idReceber, Database& db)
{
    return regra(QStringLiteral("FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                "WHERE R.ID_RECEBER = :CHAVE"),
                 idReceber, db);
}

namespace {

// The table aliases the conditions below are written for: a fixed list, never a text from
// outside (an alias can't be bound).
QString apelido(const QString& a)
{
    static const QStringList fixos{QStringLiteral("D"), QStringLiteral("R"), QStringLiteral("RD"), QStringLiteral("R2")};
    if (!fixos.contains(a))
        throw std::invalid_argument("alias not in the fixed list");
    return a;
}

} // namespace

// The payment kinds in these conditions are the fixed texts DividaRestante, Refinanciamento and
// Cheque, written into the statement as literals of the program's own.
QString sqlRecebida(const QString& d)
{
    const QString a = apelido(d);
    // A store-credit instalment settled by a cheque that came back, or was handed back (deleted)
    // still uncleared, paid nothing: its debt is owed again on an account of its own. A cheque
    // deleted after it cleared paid it.
    return u'(' + a + QStringLiteral(".DATA_BAIXA IS NOT NULL AND COALESCE(") + a
           + QStringLiteral(".FORMA_PAG, '') NOT IN ('Dívida Restante', 'Refinanciamento de Parcela') AND NOT (") + a
           + QStringLiteral(".FORMA_PAG = 'Cheque' AND COALESCE(") + a
           + QStringLiteral(".CREDIARIO, 'N') = 'S' AND EXISTS (SELECT 1 FROM CHEQUE CQR WHERE CQR.COD_GERAL_CHEQUE = ") + a
           + QStringLiteral(".COD_GERAL_CHEQUE AND (CQR.DEVOLVIDO IS NOT NULL OR (CQR.EXCLUIDO = 'S' "
                            "AND CQR.DATA_COMPENSACAO IS NULL)))))");
}

QString sqlEmSaldoDevedor(const QString& d, const QString& r)
{
    const QString a = apelido(d), b = apelido(r);
    // The line's own mark says whether the balance holds it (the balance's date says nothing of
    // a line rolled late or of one refinanced before an older one rolled); a customer whose
    // balance reads nothing holds nothing, whatever a copied row's mark says.
    return u'(' + a + QStringLiteral(".FORMA_PAG = 'Dívida Restante' AND ") + a
           + QStringLiteral(".SALDO_DEVEDOR = 'S' AND EXISTS (SELECT 1 FROM CLIENTE CSD WHERE CSD.ID_CLIENTE = ") + b
           + QStringLiteral(".ID_CLIENTE AND CSD.RESTANTE > 0))");
}

QString sqlDevida(const QString& d, const QString& r)
{
    return u'(' + apelido(d) + QStringLiteral(".DATA_BAIXA IS NULL OR ") + sqlEmSaldoDevedor(d, r) + u')';
}

QString sqlDeixadaPelaVenda(const QString& r, const QString& venda)
{
    static const QStringList vendas{QStringLiteral("P.ID_PEDIDO"), QStringLiteral(":P")};
    if (!vendas.contains(venda))
        throw std::invalid_argument("sale expression not in the fixed list");
    const QString b = apelido(r);
    return u'(' + b + QStringLiteral(".ID_PEDIDO = 0 AND ") + b + QStringLiteral(".ID_PEDIDO_ORIGEM = ") + venda + u')';
}

void atualizarSituacao(const QString& idCliente, int idReceber, Database& db)
{
    // The rule of regra() worked out by the statement that writes it: one statement for each
    // status, read and written on the same snapshot. The receivable goes first: the
    // customer's statement reads its letter.
    Transaction tx(db);
    if (idReceber > 0)
        Sql(QStringLiteral("UPDATE RECEBER SET SITUACAO = (SELECT CASE WHEN COUNT(*) = 0 THEN 'O' "
                           "WHEN SUM(CASE WHEN D.DATA_VENC < :HOJE THEN 1 ELSE 0 END) > 0 THEN 'A' ELSE 'V' END "
                           "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                           "WHERE R.ID_RECEBER = :K AND D.DATA_BAIXA IS NULL AND R.EXCLUIDO = 'N') "
                           "WHERE ID_RECEBER = :K"),
            db)
            .bind(QStringLiteral("HOJE"), Clock::today())
            .bind(QStringLiteral("K"), idReceber)
            .exec();
    // Every writer of a receivable's lines, of its flag or of its letter leaves 'O' only on a
    // receivable with nothing open (or deleted by its flag): the customer's open lines are
    // those of their receivables of any other letter, a handful however long their history
    // (the final consumer has one receivable per cash sale). Each branch of the OR names the
    // customer so that each seeks the index on (ID_CLIENTE, SITUACAO).
    // A customer with a debt balance open is late whatever their open lines say.
    if (!idCliente.isEmpty())
        Sql(QStringLiteral("UPDATE CLIENTE SET SITUACAO = CASE WHEN RESTANTE > 0 THEN 'A' ELSE "
                           "(SELECT CASE WHEN COUNT(*) = 0 THEN 'O' "
                           "WHEN SUM(CASE WHEN D.DATA_VENC < :HOJE THEN 1 ELSE 0 END) > 0 THEN 'A' ELSE 'V' END "
                           "FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                           "WHERE ((R.ID_CLIENTE = :K AND R.SITUACAO < 'O') OR (R.ID_CLIENTE = :K AND R.SITUACAO > 'O') "
                           "OR (R.ID_CLIENTE = :K AND R.SITUACAO IS NULL)) "
                           "AND D.DATA_BAIXA IS NULL AND R.EXCLUIDO = 'N') END "
                           "WHERE ID_CLIENTE = :K"),
            db)
            .bind(QStringLiteral("HOJE"), Clock::today())
            .bind(QStringLiteral("K"), idCliente)
            .exec();
    tx.commit();
}

Money creditoUsado(const QString& idCliente, Database& db)
{
    Sql q(QStringLiteral("SELECT SUM(D.VALOR) AS TOTAL FROM RECEBER_DETALHE D "
                         "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE R.ID_CLIENTE = :K AND D.DATA_BAIXA IS NULL AND D.COMPUTAR = 'S' "
                         "AND R.EXCLUIDO = 'N'"),
          db);
    q.bind(QStringLiteral("K"), idCliente).exec();
    return q.next() ? q.money(QStringLiteral("TOTAL")) : Money();
}

int novoReceber(Database& db)
{
    return retryOnConflict(QStringLiteral("A conta a receber não foi criada"), [&] {
        Transaction tx(db);
        int id = int(nextKey(QStringLiteral("GEN_ID_RECEBER"), db));
        // Rows brought in by a migration or a union may stand above the generator: move it
        // past them once (each workstation's GEN_ID still returns a value of its own).
        Sql maior(QStringLiteral("SELECT MAX(ID_RECEBER) AS M FROM RECEBER"), db);
        maior.exec();
        maior.next();
        const int m = maior.integer(QStringLiteral("M"));
        if (id <= m) {
            Sql salto(QStringLiteral("SELECT GEN_ID(GEN_ID_RECEBER, CAST(:D AS BIGINT)) AS K FROM RDB$DATABASE"), db);
            salto.bind(QStringLiteral("D"), m + 1 - id).exec();
            salto.next();
            id = salto.integer(QStringLiteral("K"));
        }
        Sql(QStringLiteral("INSERT INTO RECEBER (ID_RECEBER, EXCLUIDO) VALUES (:K, 'N')"), db)
            .bind(QStringLiteral("K"), id)
            .exec();
        tx.commit();
        return id;
    }, db);
}

bool descartarNovo(int idReceber, Database& db)
{
    Transaction tx(db);
    Sql cab(QStringLiteral("SELECT DESCRICAO FROM RECEBER WHERE ID_RECEBER = :K"), db);
    cab.bind(QStringLiteral("K"), idReceber).exec();
    if (!cab.next() || !cab.isNull(QStringLiteral("DESCRICAO")))
        return false;
    Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER = :K"), db).bind(QStringLiteral("K"), idReceber).exec();
    Sql(QStringLiteral("DELETE FROM RECEBER WHERE ID_RECEBER = :K"), db).bind(QStringLiteral("K"), idReceber).exec();
    lancamentoEncerrado(idReceber, db);
    tx.commit();
    return true;
}

void lancamentoAvulso(int idReceber, Database& db)
{
    db.marcarViva();
    Sql(QStringLiteral("UPDATE OR INSERT INTO RECEBER_EM_LANCAMENTO (ID_RECEBER, CONEXAO) VALUES (:K, CURRENT_CONNECTION) "
                       "MATCHING (ID_RECEBER)"),
        db)
        .bind(QStringLiteral("K"), idReceber)
        .exec();
}

void lancamentoEncerrado(int idReceber, Database& db)
{
    Sql(QStringLiteral("DELETE FROM RECEBER_EM_LANCAMENTO WHERE ID_RECEBER = :K"), db).bind(QStringLiteral("K"), idReceber).exec();
}

int descartarAbandonadas(Database& db)
{
    QList<std::pair<int, qint64>> entradas;
    {
        Transaction tx(db);
        Sql q(QStringLiteral("SELECT ID_RECEBER, CONEXAO FROM RECEBER_EM_LANCAMENTO ORDER BY ID_RECEBER"), db);
        q.exec();
        while (q.next())
            entradas.append({q.integer(0), q.int64(1)});
        tx.commit();
    }
    // Each workstation named is asked once whether it is still at work.
    QHash<qint64, bool> vivas;
    int removidas = 0;
    for (const auto& [id, conexao] : std::as_const(entradas)) {
        auto viva = vivas.constFind(conexao);
        if (viva == vivas.constEnd())
            viva = vivas.insert(conexao, db.conexaoViva(conexao));
        if (*viva)
            continue;
        const bool removida = retryOnConflict(QStringLiteral("A conta a receber abandonada não foi removida"), [&] {
            Transaction tx(db);
            // The entry is taken for this transaction, still naming the attachment that was
            // asked about: another workstation removing it at the same moment waits, then
            // finds it gone.
            Sql toma(QStringLiteral("UPDATE RECEBER_EM_LANCAMENTO SET CONEXAO = CONEXAO WHERE ID_RECEBER = :K AND CONEXAO = :C"),
                     db);
            toma.bind(QStringLiteral("K"), id).bind(QStringLiteral("C"), conexao).exec();
            if (toma.rowsAffected() != 1 || db.conexaoViva(conexao))
                return false;
            Sql r(QStringLiteral("SELECT R.DESCRICAO, R.ID_PEDIDO, "
                                 "(SELECT COUNT(*) FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER) AS LINHAS, "
                                 "(SELECT COUNT(*) FROM VENDA_EM_PAGAMENTO V WHERE V.ID_RECEBER = R.ID_RECEBER) AS VENDAS "
                                 "FROM RECEBER R WHERE R.ID_RECEBER = :K"),
                  db);
            r.bind(QStringLiteral("K"), id).exec();
            if (!r.next() || !r.isNull(QStringLiteral("DESCRICAO"))) {
                // Confirmed (or gone) after all: its entry ended.
                lancamentoEncerrado(id, db);
                tx.commit();
                return false;
            }
            // Lines written under it (perhaps paid into a register) are left for the user.
            if (r.integer(QStringLiteral("LINHAS")) > 0 || r.integer(QStringLiteral("VENDAS")) > 0
                || r.integer(QStringLiteral("ID_PEDIDO")) > 0)
                return false;
            Sql del(QStringLiteral("DELETE FROM RECEBER WHERE ID_RECEBER = :K AND DESCRICAO IS NULL"), db);
            del.bind(QStringLiteral("K"), id).exec();
            lancamentoEncerrado(id, db);
            tx.commit();
            return del.rowsAffected() == 1;
        }, db);
        if (removida)
            ++removidas;
    }
    return removidas;
}

Money saldoCrediario(const QString& idCliente, Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST 1 SALDO FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :K "
                         "ORDER BY ID_HISTORICO DESC"),
          db);
    q.bind(QStringLiteral("K"), idCliente).exec();
    return q.next() ? q.money(QStringLiteral("SALDO")) : Money();
}

namespace {

int inserirHistorico(const QString& idCliente, int idPedido, QChar tipo, const Money& valor, const QString& descricao,
                     const QDate& data, const std::optional<Money>& saldoDado, Database& db)
{
    return retryOnConflict(QStringLiteral("O histórico do crediário não foi alterado"), [&] {
        Transaction tx(db);
        serializeCheck(QStringLiteral("CRED:") + idCliente, db);
        Money saldo;
        if (saldoDado) {
            saldo = *saldoDado;
        } else {
            const Money anterior = saldoCrediario(idCliente, db);
            saldo = tipo == QLatin1Char('-') ? anterior - valor : anterior + valor;
        }
        Sql ins(QStringLiteral("INSERT INTO HISTORICO_CREDIARIO (ID_CLIENTE, ID_PEDIDO, TIPO, VALOR, DESCRICAO, "
                               "USUARIO, DATA, SALDO) VALUES (:C, :P, :T, :V, :D, :U, :DT, :S) "
                               "RETURNING ID_HISTORICO"),
                db);
        ins.bind(QStringLiteral("C"), idCliente)
            .bind(QStringLiteral("T"), QString(tipo))
            .bind(QStringLiteral("V"), valor)
            .bind(QStringLiteral("D"), descricao.left(122))
            .bind(QStringLiteral("U"), login())
            .bind(QStringLiteral("DT"), data)
            .bind(QStringLiteral("S"), saldo);
        if (idPedido >= 0)
            ins.bind(QStringLiteral("P"), idPedido);
        else
            ins.bindNull(QStringLiteral("P"), QMetaType::Int);
        ins.exec();
        ins.next();
        const int id = ins.integer(QStringLiteral("ID_HISTORICO"));
        tx.commit();
        return id;
    }, db);
}

} // namespace

int lancarHistorico(const QString& idCliente, int idPedido, QChar tipo, const Money& valor,
                    const QString& descricao, const QDate& data, Database& db)
{
    return inserirHistorico(idCliente, idPedido, tipo, valor, descricao, data, std::nullopt, db);
}

int lancarHistoricoComSaldo(const QString& idCliente, int idPedido, QChar tipo, const Money& valor,
                            const QString& descricao, const QDate& data, const Money& saldo, Database& db)
{
    return inserirHistorico(idCliente, idPedido, tipo, valor, descricao, data, saldo, db);
}

std::optional<SaldoCaixa> saldoDaForma(const QString& forma)
{
    if (forma == CartaoVisa)
        return SaldoCaixa::Visa;
    if (forma == CartaoMastercard)
        return SaldoCaixa::Master;
    if (forma == CartaoHipercard)
        return SaldoCaixa::Hiper;
    if (forma == Cheque)
        return SaldoCaixa::Cheque;
    return std::nullopt;
}

ResultadoCaixa moverSaldoDaForma(const QString& forma, const Money& valor, Database& db)
{
    const std::optional<SaldoCaixa> saldo = saldoDaForma(forma);
    if (!saldo)
        return ResultadoCaixa::Sucesso;
    return valor.isNegative() ? moverSaldoCaixa(*saldo, u'-', -valor, db) : moverSaldoCaixa(*saldo, u'+', valor, db);
}

namespace {

// A movement row of the open register (RET_CAIXA or ADIC_CAIXA: the statement is one of the
// two fixed texts below), dated now, by the session's login. Returns its key.
int registrarMovimento(const QString& sql, const Money& valor, const QString& descricao, const QString& tipo,
                       const QString& origem, Database& db)
{
    const QDateTime agora = Clock::now();
    Sql ins(sql, db);
    ins.bind(QStringLiteral("D"), agora.date())
        .bind(QStringLiteral("H"), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()))
        .bind(QStringLiteral("V"), valor)
        .bind(QStringLiteral("DS"), descricao.left(250))
        .bind(QStringLiteral("T"), tipo.left(30))
        .bind(QStringLiteral("U"), login());
    if (origem.isEmpty())
        ins.bindNull(QStringLiteral("O"));
    else
        ins.bind(QStringLiteral("O"), origem.left(20));
    ins.exec();
    ins.next();
    return ins.integer(0);
}

} // namespace

QString ondeDesfazer(const QString& origem)
{
    if (origem == Origem::Funcionarios)
        return QStringLiteral("Esta Movimentação foi Lançada pelo Pagamento de Funcionários! "
                              "Para Desfazê-la, Exclua o Pagamento na Tela \"Pagamento de Funcionários\".");
    if (origem == Origem::Royalties)
        return QStringLiteral("Esta Movimentação foi Lançada pelo Pagamento de Royalties! "
                              "Para Desfazê-la, Exclua o Pagamento na Tela \"Pagamento de Royalties\".");
    if (origem == Origem::Pagar)
        return QStringLiteral("Esta Movimentação foi Lançada pelas Contas a Pagar! "
                              "Para Desfazê-la, Use a Tela \"Contas a Pagar\".");
    if (origem == Origem::Cheques)
        return QStringLiteral("Esta Movimentação foi Lançada pelo Controle de Cheques! "
                              "Ela só pode ser Tratada na Tela \"Controle de Cheques\".");
    if (origem == Origem::Vendas)
        return QStringLiteral("Esta Movimentação foi Lançada pela Exclusão ou Estorno de uma Venda Recebida em Outro Dia "
                              "e não pode ser Removida!");
    if (!origem.isEmpty())
        return QStringLiteral("Esta Movimentação foi Lançada por Outra Operação e só pode ser Desfeita por Ela!");
    return {};
}

int registrarRetirada(const Money& valor, const QString& descricao, const QString& tipo, Database& db, const QString& origem)
{
    return registrarMovimento(QStringLiteral("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO, ORIGEM, "
                                             "ID_CAIXA) VALUES (:D, :H, :V, :DS, :T, :U, :O, ")
                                  + sqlCaixaAberto() + QStringLiteral(") RETURNING ID_RET_CAIXA"),
                              valor, descricao, tipo, origem, db);
}

int registrarAdicao(const Money& valor, const QString& descricao, const QString& tipo, Database& db, const QString& origem)
{
    return registrarMovimento(QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO, ORIGEM, "
                                             "ID_CAIXA) VALUES (:D, :H, :V, :DS, :T, :U, :O, ")
                                  + sqlCaixaAberto() + QStringLiteral(") RETURNING ID_ADIC_CAIXA"),
                              valor, descricao, tipo, origem, db);
}

void vendaConfirmada(int idPedido, Database& db)
{
    if (idPedido <= 0)
        return;
    db.marcarViva();
    const QDateTime agora = Clock::now();
    Sql(QStringLiteral("UPDATE OR INSERT INTO VENDA_EM_PAGAMENTO (ID_PEDIDO, ID_RECEBER, CONEXAO, DATA, HORA, USUARIO, NOME_PC) "
                       "VALUES (:P, NULL, CURRENT_CONNECTION, :D, :H, :U, :PC) MATCHING (ID_PEDIDO)"),
        db)
        .bind(QStringLiteral("P"), idPedido)
        .bind(QStringLiteral("D"), agora.date())
        .bind(QStringLiteral("H"), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()))
        .bind(QStringLiteral("U"), login())
        .bind(QStringLiteral("PC"), Sessao::atual().auxNomePC.left(30))
        .exec();
}

void pagamentoDaVenda(int idPedido, int idReceber, Database& db)
{
    if (idPedido <= 0)
        return;
    db.marcarViva();
    Sql q(QStringLiteral("UPDATE VENDA_EM_PAGAMENTO SET ID_RECEBER = :R, CONEXAO = CURRENT_CONNECTION WHERE ID_PEDIDO = :P"), db);
    if (idReceber > 0)
        q.bind(QStringLiteral("R"), idReceber);
    else
        q.bindNull(QStringLiteral("R"), QMetaType::Int);
    q.bind(QStringLiteral("P"), idPedido).exec();
}

void vendaConcluida(int idPedido, Database& db)
{
    if (idPedido > 0)
        Sql(QStringLiteral("DELETE FROM VENDA_EM_PAGAMENTO WHERE ID_PEDIDO = :P"), db).bind(QStringLiteral("P"), idPedido).exec();
}

bool removerRetirada(int idRetCaixa, Database& db)
{
    Sql del(QStringLiteral("DELETE FROM RET_CAIXA WHERE ID_RET_CAIXA = :K"), db);
    del.bind(QStringLiteral("K"), idRetCaixa).exec();
    return del.rowsAffected() > 0;
}

} // namespace Receber
