// The sales side's loads: the session start on a year of sales, the sales, receivables,
// cheque and credit-desk lists, the credit desk on the customer with 200 instalments, a cash
// sale and a store-credit sale confirmed, a request settled at the cash desk, the day
// statement, the year's sales report, chart and rankings, and a backup. The clock stands at
// the fixture's day, when its last register is open.

#include "Medicao.h"

#include "ArvoreAlertas.h"
#include "Alertas.h"
#include "Anulacoes.h"
#include "Backup.h"
#include "CadReceber.h"
#include "Carga.h"
#include "CargaVendas.h"
#include "Caixa.h"
#include "Cheques.h"
#include "Clock.h"
#include "Crediario.h"
#include "InicioSessao.h"
#include "ItensPedido.h"
#include "ListaReceber.h"
#include "PagamentoVenda.h"
#include "Parametros.h"
#include "Pedidos.h"
#include "PlanoConsulta.h"
#include "Receber.h"
#include "RelatoriosVendas.h"
#include "Report.h"
#include "Sessao.h"
#include "ReportPreview.h"
#include "TrabalhoDeFundo.h"
#include "UnitRelPedidos.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateEdit>
#include <QRadioButton>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// The customer the fixture gave 200 store-credit instalments.
QString clienteDaMesa() { return Carga::chaveCliente(0); }

// A product the fixture sells, with one of its stock rows.
struct ItemVenda {
    int produto = 0, cor = 0, estofado = 0;
    Money preco;
};
// Stock rows to sell from, read once before the sales are timed: picking them is the
// fixture's business, not the sale's.
QList<ItemVenda> itensComEstoque(int quantos)
{
    Sql q(QStringLiteral("SELECT FIRST :N E.ID_PRODUTO, E.ID_COR, E.ID_ESTOFADO, P.VALOR_VENDA FROM ESTOQUE E "
                         "JOIN PRODUTO P ON P.ID_PRODUTO = E.ID_PRODUTO WHERE E.ESTOQUE > 5 AND P.EXCLUIDO = 'N' AND ")
          + Anulacoes::naoAnulado("P.ID_PRODUTO") + QStringLiteral(" ORDER BY E.ID_PRODUTO, E.ID_COR, E.ID_ESTOFADO"));
    q.bind(QStringLiteral("N"), quantos).exec();
    QList<ItemVenda> out;
    while (q.next())
        out.append({q.integer(0), q.integer(1), q.integer(2), q.money(3)});
    if (out.isEmpty())
        qFatal("no stock row to sell from");
    return out;
}

// ---- a sale as the order form and the receivable entry form make it

qint64 venderPeloPrograma(bool crediario, const QString& cliente, const ItemVenda& a, const ItemVenda& b)
{
    const QDate hoje = Clock::today();
    const int pedido = Pedidos::reservarNumero();
    ItensPedido::adicionar(pedido, CodigoItem::produto(a.produto), 1, a.preco, a.cor, a.estofado);
    ItensPedido::adicionar(pedido, CodigoItem::produto(b.produto), 2, b.preco, b.cor, b.estofado);
    // The totals of the items on the form's grid (the grid's own reads are the screen's, as on
    // the bare side).
    ItemPedido ia, ib;
    ia.qtd = 1;
    ia.valor = a.preco;
    ib.qtd = 2;
    ib.valor = b.preco;
    const Pedidos::Totais t = Pedidos::calcular({ia, ib}, std::nullopt, std::nullopt);
    Pedidos::DadosPedido d;
    d.talao = pedido;
    d.data = hoje;
    d.entrega = hoje.addDays(15);
    d.crediario = crediario;
    if (Pedidos::confirmar(pedido, d, false) != Pedidos::Confirmacao::Feita)
        qFatal("the sale was not confirmed");

    PagamentoVenda venda;
    venda.idPedido = pedido;
    venda.maiorPedidoAntes = pedido - 1;
    venda.idCliente = crediario ? cliente : QString();
    venda.total = t.total;
    venda.crediario = crediario;
    venda.talao = QString::number(pedido);
    // As the order form hands it over: the sale is completed in the payment's confirmation.
    venda.concluirVenda = [pedido, d, t] { Pedidos::concluirVendaPaga(pedido, d, t, false); };
    using namespace CadReceber;
    try {
        Lancamento l = Lancamento::novo(crediario ? ModoCrediario : ModoNovo, &venda);
        if (crediario) {
            const Plano p = calcularPlano(t.total, Money(), 10, primeiroVencimento(false, hoje), hoje);
            QList<NovaLinha> linhas;
            for (const Parcela& x : p.parcelas)
                linhas.append({x.valor, x.vencimento, std::nullopt});
            l.adicionarLinhas(linhas, cliente, QStringLiteral("(CREDIÁRIO)"));
            l.confirmarNovo({QStringLiteral("(CREDIÁRIO)"), p.total, Money(), cliente});
        } else {
            l.adicionarLinhaPaga({t.total, hoje, std::nullopt}, Receber::Dinheiro, cliente, QStringLiteral("(VENDA)"));
            l.confirmarNovo({QStringLiteral("(VENDA)"), t.total, Money(), cliente});
        }
    } catch (const Recusa& r) {
        qFatal("the payment was refused: %s", qPrintable(r.mensagem));
    }
    if (!venda.pago)
        qFatal("the sale was not paid");
    return pedido;
}

// The same sale's writes as bare statements, committed where the user's steps commit: the
// order's key, each item, the order's row (the sale entering the journal of sales being paid),
// the receivable's key (and the journal's link to it), its lines (with the money into the open
// register), the receivable with the history's debt row, the statuses, the audit rows, the
// stock and the sale leaving the journal.
class Bare {
public:
    Bare()
        : m_h(Database::session().handle())
    {
        m_h.transaction();
    }
    ~Bare()
    {
        if (m_aberta)
            m_h.rollback();
    }
    QSqlQuery& operator()(const QString& sql, const QVariantList& valores)
    {
        QSqlQuery& q = m_preparadas[sql];
        if (!q.isValid() && q.lastQuery() != sql) {
            q = QSqlQuery(m_h);
            if (!q.prepare(sql))
                qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
        }
        for (int i = 0; i < valores.size(); ++i)
            q.bindValue(i, valores[i]);
        if (!q.exec())
            qFatal("%s\n%s", qPrintable(q.lastError().text()), qPrintable(sql));
        return q;
    }
    int chave(const QString& sql, const QVariantList& valores)
    {
        QSqlQuery& q = (*this)(sql, valores);
        q.next();
        return q.value(0).toInt();
    }
    void commit()
    {
        for (QSqlQuery& q : m_preparadas)
            q.finish();
        m_preparadas.clear();
        m_h.commit();
        m_aberta = false;
    }
    // The end of one step the user takes (an item typed, the payment form's key, a line): the
    // program commits there, so the bare side does too.
    void passo()
    {
        commit();
        m_h.transaction();
        m_aberta = true;
    }

private:
    QSqlDatabase m_h;
    QHash<QString, QSqlQuery> m_preparadas;
    bool m_aberta = true;
};

QString log(Bare& b, const QString& texto)
{
    b(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES (?, ?, ?, ?)"),
      {QStringLiteral("ADMIN"), texto, Clock::today(), Clock::time()});
    return texto;
}

// A store-credit history row after the customer's last one: a debt (negative) or a payment.
void historico(Bare& x, const QString& cliente, int pedido, const Money& movimento,
               const QString& descricao = QStringLiteral("(CREDIÁRIO)"))
{
    // The customer's lock row first: two workstations never continue the same balance.
    x(QStringLiteral("UPDATE OR INSERT INTO TRAVA (NOME) VALUES (?) MATCHING (NOME)"), {QStringLiteral("CRED:") + cliente});
    QSqlQuery& s = x(QStringLiteral("SELECT FIRST 1 SALDO FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = ? ORDER BY ID_HISTORICO DESC"),
                     {cliente});
    const Money saldo = s.next() ? Sql::toMoney(s.value(0)) : Money();
    const bool debito = movimento.isNegative();
    x(QStringLiteral("INSERT INTO HISTORICO_CREDIARIO (ID_CLIENTE, ID_PEDIDO, TIPO, VALOR, DESCRICAO, USUARIO, DATA, SALDO) "
                     "VALUES (?, ?, ?, ?, ?, 'ADMIN', ?, ?)"),
      {cliente, pedido, debito ? QStringLiteral("-") : QStringLiteral("+"), (debito ? -movimento : movimento).toDecimalText(),
       descricao, Clock::today(), (saldo + movimento).toDecimalText()});
}

// The receivable's and the customer's status letters worked out and written (the rule over
// their open instalments of receivables not deleted), the receivable first: the customer's
// open instalments are those of their receivables not marked 'O'.
void situacoes(Bare& x, const QVariant& cliente, const QVariant& receber)
{
    x(QStringLiteral("UPDATE RECEBER SET SITUACAO = (SELECT CASE WHEN COUNT(*) = 0 THEN 'O' "
                     "WHEN SUM(CASE WHEN D.DATA_VENC < ? THEN 1 ELSE 0 END) > 0 THEN 'A' ELSE 'V' END "
                     "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                     "WHERE R.ID_RECEBER = ? AND D.DATA_BAIXA IS NULL AND R.EXCLUIDO = 'N') WHERE ID_RECEBER = ?"),
      {Clock::today(), receber, receber});
    x(QStringLiteral("UPDATE CLIENTE SET SITUACAO = (SELECT CASE WHEN COUNT(*) = 0 THEN 'O' "
                     "WHEN SUM(CASE WHEN D.DATA_VENC < ? THEN 1 ELSE 0 END) > 0 THEN 'A' ELSE 'V' END "
                     "FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                     "WHERE ((R.ID_CLIENTE = ? AND R.SITUACAO < 'O') OR (R.ID_CLIENTE = ? AND R.SITUACAO > 'O') "
                     "OR (R.ID_CLIENTE = ? AND R.SITUACAO IS NULL)) AND D.DATA_BAIXA IS NULL AND R.EXCLUIDO = 'N') "
                     "WHERE ID_CLIENTE = ?"),
      {Clock::today(), cliente, cliente, cliente, cliente});
}

qint64 venderBare(bool crediario, const QString& cliente, const ItemVenda& a, const ItemVenda& b)
{
    const QDate hoje = Clock::today();
    const Money total = a.preco + b.preco + b.preco;
    Bare x;
    const int pedido = x.chave(QStringLiteral("SELECT GEN_ID(GEN_ID_PEDIDO, 1) FROM RDB$DATABASE"), {});
    x(QStringLiteral("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (?)"), {pedido});
    x.passo();
    for (const auto& [it, qtd] : {std::pair{a, 1}, std::pair{b, 2}}) {
        x(QStringLiteral("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
                         "VALUES (?, ?, ?, ?, ?, ?)"),
          {pedido, it.produto, qtd, it.preco.toDecimalText(), it.cor, it.estofado});
        x.passo();
    }
    x(QStringLiteral("UPDATE PEDIDO SET TALAO = ?, DATA_PEDIDO = ?, DATA_ENTREGA = ?, FORMA_PAG = 'A', ID_FUNCIONARIO = ?, "
                     "OBS = '', COMISSAO = 0, CREDIARIO = ? WHERE ID_PEDIDO = ?"),
      {pedido, hoje, hoje.addDays(15), Pedidos::SemVendedor, crediario ? QStringLiteral("S") : QStringLiteral("N"), pedido});
    x(QStringLiteral("INSERT INTO VENDA_EM_PAGAMENTO (ID_PEDIDO, CONEXAO, DATA, HORA, USUARIO) "
                     "VALUES (?, CURRENT_CONNECTION, ?, ?, 'ADMIN')"),
      {pedido, hoje, Clock::time()});
    log(x, QStringLiteral("Realizou Venda de Código -> ") + QString::number(pedido));
    x.passo();
    const int receber = x.chave(QStringLiteral("SELECT GEN_ID(GEN_ID_RECEBER, 1) FROM RDB$DATABASE"), {});
    x(QStringLiteral("INSERT INTO RECEBER (ID_RECEBER, EXCLUIDO) VALUES (?, 'N')"), {receber});
    x(QStringLiteral("UPDATE VENDA_EM_PAGAMENTO SET ID_RECEBER = ? WHERE ID_PEDIDO = ?"), {receber, pedido});
    x.passo();
    const QString flag = crediario ? QStringLiteral("S") : QStringLiteral("N");
    if (crediario) {
        const CadReceber::Plano p = CadReceber::calcularPlano(total, Money(), 10, hoje.addMonths(1), hoje);
        for (const CadReceber::Parcela& parcela : p.parcelas) {
            x(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, USUARIO, COMPUTAR, CREDIARIO) "
                             "VALUES (?, ?, ?, 'ADMIN', 'S', 'S')"),
              {receber, parcela.valor.toDecimalText(), parcela.vencimento});
            log(x, QStringLiteral("Incluiu Detalhe de Pagamento de Conta a Receber de Valor -> R$ ") + parcela.valor.format());
        }
    } else {
        const int linha = x.chave(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, USUARIO, COMPUTAR, "
                                                 "CREDIARIO) VALUES (?, ?, ?, 'ADMIN', 'N', 'N') RETURNING ID_RECEBER_DETALHE"),
                                  {receber, total.toDecimalText(), hoje});
        log(x, QStringLiteral("Incluiu Detalhe de Pagamento de Conta a Receber de Valor -> R$ ") + total.format());
        x(QStringLiteral("UPDATE RECEBER_DETALHE SET DATA_PAG = ?, DATA_BAIXA = ?, FORMA_PAG = ? WHERE ID_RECEBER_DETALHE = ?"),
          {hoje, hoje, Receber::Dinheiro, linha});
        x(QStringLiteral("UPDATE CAIXA SET ATUAL = ATUAL + ? WHERE DATA_FECHA IS NULL"), {total.toDecimalText()});
    }
    x.passo();
    x(QStringLiteral("UPDATE RECEBER SET DESCRICAO = ?, ID_PEDIDO = ?, VALOR = ?, DESCONTO = 0, ID_CLIENTE = ?, CREDIARIO = ? "
                     "WHERE ID_RECEBER = ?"),
      {crediario ? QStringLiteral("(CREDIÁRIO)") : QStringLiteral("(VENDA)"), pedido, total.toDecimalText(), cliente, flag,
       receber});
    if (crediario) {
        historico(x, cliente, pedido, -total);
    }
    situacoes(x, cliente, receber);
    log(x, QStringLiteral("Incluiu Conta a Receber de Valor -> R$ ") + total.format());
    x(QStringLiteral("DELETE FROM VENDA_EM_PAGAMENTO WHERE ID_PEDIDO = ?"), {pedido});
    for (const auto& [it, qtd] : {std::pair{a, 1}, std::pair{b, 2}})
        x(QStringLiteral("UPDATE ESTOQUE SET ESTOQUE = ESTOQUE - ? WHERE ID_PRODUTO = ? AND ID_CONJUNTO = 0 AND ID_COR = ? "
                         "AND ID_ESTOFADO = ?"),
          {qtd, it.produto, it.cor, it.estofado});
    x.commit();
    return pedido;
}

// ---- a store-credit request settled at the cash desk

// The open instalments of the desk's customer without a request, by due date, with their
// value: the rows of the desk's instalment grid (read when the customer is opened).
struct Aberta {
    int idDetalhe = 0;
    Money valor;
};
QList<Aberta> parcelasAbertas(const QString& cliente)
{
    Sql q(QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.VALOR FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE R.ID_CLIENTE = :C AND D.CREDIARIO = 'S' AND D.COMPUTAR = 'S' AND D.DATA_PAG IS NULL "
                         "AND D.DATA_BAIXA IS NULL ORDER BY D.DATA_VENC DESC, D.ID_RECEBER_DETALHE DESC"));
    q.bind(QStringLiteral("C"), cliente).exec();
    QList<Aberta> out;
    while (q.next())
        out.append({q.integer(0), q.money(1)});
    return out;
}

// The whole instalment requested in cash, then settled at the cash desk: the request, the
// desk's list of the customer's booklet, the settlement.
qint64 baixarPeloPrograma(const QString& cliente, const Aberta& parcela, int talao)
{
    Crediario::PedidoUma p;
    p.idDetalhe = parcela.idDetalhe;
    p.idCliente = cliente;
    p.talao = QString::number(talao);
    p.forma = Receber::Dinheiro;
    p.parcela = parcela.valor;
    p.dataResta = Clock::today();
    const QString recusa = Crediario::solicitar(p);
    if (!recusa.isEmpty())
        qFatal("request refused: %s", qPrintable(recusa));
    const QList<Crediario::Pendente> pendentes = Crediario::pendentes(cliente, talao);
    int feitas = 0;
    if (Crediario::baixar(pendentes, &feitas) != Crediario::ResultadoBaixa::Baixada || feitas != pendentes.size())
        qFatal("the request was not settled");
    return feitas;
}

qint64 baixarBare(const QString& cliente, const Aberta& parcela, int talao)
{
    const QDate hoje = Clock::today();
    Bare x;
    // The request: the line read, marked while still open, and what it was kept.
    QSqlQuery& v = x(QStringLiteral("SELECT D.ID_RECEBER, D.VALOR, D.TALAO, D.DATA_PAG, D.DATA_BAIXA, R.ID_CLIENTE "
                                    "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                    "WHERE D.ID_RECEBER_DETALHE = ?"),
                     {parcela.idDetalhe});
    v.next();
    const Money valor = Sql::toMoney(v.value(1));
    const QVariant talaoAntes = v.value(2);
    x(QStringLiteral("UPDATE RECEBER_DETALHE SET TALAO = ?, FORMA_PAG = ?, DATA_PAG = ? WHERE ID_RECEBER_DETALHE = ? "
                     "AND DATA_PAG IS NULL AND DATA_BAIXA IS NULL"),
      {talao, Receber::Dinheiro, hoje, parcela.idDetalhe});
    x(QStringLiteral("UPDATE OR INSERT INTO SOLICITACAO_BAIXA (ID_RECEBER_DETALHE, VALOR_ANTERIOR, TALAO_ANTERIOR) VALUES (?, ?, ?)"),
      {parcela.idDetalhe, valor.toDecimalText(), talaoAntes});
    x.passo();
    // The cash desk's list of the customer's booklet: pending requests of a sale that exists or
    // of no sale, with the description the history row takes.
    QSqlQuery& p = x(QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.ID_RECEBER, D.VALOR, "
                                    "CAST('(TR' || COALESCE(D.TALAO, 0) || ') (TV' || CASE WHEN R.ID_PEDIDO = 0 THEN '0' "
                                    "ELSE COALESCE(CAST(P.TALAO AS VARCHAR(11)), '') END || ') ' || COALESCE(R.DESCRICAO, '') "
                                    "AS VARCHAR(122)) "
                                    "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                    "LEFT JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO AND R.ID_PEDIDO <> 0 "
                                    "WHERE R.ID_CLIENTE = ? AND COALESCE(D.TALAO, 0) = ? AND D.DATA_PAG IS NOT NULL "
                                    "AND D.DATA_BAIXA IS NULL AND D.CREDIARIO = 'S' AND D.COMPUTAR = 'S' AND R.EXCLUIDO = 'N' "
                                    "AND (R.ID_PEDIDO = 0 OR P.ID_PEDIDO IS NOT NULL)"),
                     {cliente, talao});
    struct Linha {
        int detalhe, receber;
        Money valor;
        QString descricao;
    };
    QList<Linha> linhas;
    while (p.next())
        linhas.append({p.value(0).toInt(), p.value(1).toInt(), Sql::toMoney(p.value(2)), p.value(3).toString()});
    x.passo();
    // The settlement: the one open register held, each request settled, the statuses, the
    // money, the history row under the customer's lock.
    x(QStringLiteral("UPDATE CAIXA SET ID_CAIXA = ID_CAIXA WHERE DATA_FECHA IS NULL"), {});
    QSqlQuery& n = x(QStringLiteral("SELECT COUNT(*) FROM CAIXA WHERE DATA_FECHA IS NULL"), {});
    n.next();
    if (n.value(0).toInt() != 1)
        qFatal("no single open register");
    for (const Linha& l : linhas) {
        x(QStringLiteral("UPDATE RECEBER_DETALHE SET DATA_BAIXA = ? WHERE ID_RECEBER_DETALHE = ? AND DATA_BAIXA IS NULL "
                         "AND DATA_PAG IS NOT NULL"),
          {hoje, l.detalhe});
        x(QStringLiteral("DELETE FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE = ?"), {l.detalhe});
        situacoes(x, cliente, l.receber);
        x(QStringLiteral("UPDATE CAIXA SET ATUAL = ATUAL + ? WHERE DATA_FECHA IS NULL"), {l.valor.toDecimalText()});
        historico(x, cliente, 0, l.valor, l.descricao);
        log(x, QStringLiteral("Realizou Baixa de Crediário -> ") + l.descricao + QStringLiteral(" - R$ ") + l.valor.format()
                   + QStringLiteral(" (") + Receber::Dinheiro + u')');
    }
    x.commit();
    return linhas.size();
}

} // namespace

// ---- a register's day statement: the register's dates, the balance before it (from the day's
// first register when it is a later shift) and the movements written into its registers (those
// written with none open by their date), in one snapshot.
qint64 extratoBare(int idCaixa)
{
    Bare x;
    QSqlQuery& c = x(QStringLiteral("SELECT C.DATA_ABERT, C.DATA_FECHA, C.TURNO, (SELECT FIRST 1 N.DATA_ABERT FROM CAIXA N "
                                    "WHERE N.ID_CAIXA > C.ID_CAIXA ORDER BY N.ID_CAIXA) FROM CAIXA C WHERE C.ID_CAIXA = ?"),
                     {idCaixa});
    if (!c.next())
        qFatal("no register %d", idCaixa);
    const QDate de = c.value(0).toDate();
    QDate ate = c.value(1).isNull() ? Clock::today() : c.value(1).toDate();
    if (!c.value(3).isNull())
        ate = std::min(ate, c.value(3).toDate().addDays(-1));
    int base = idCaixa;
    if (c.value(2).toInt() != 1) {
        QSqlQuery& p = x(QStringLiteral("SELECT MIN(ID_CAIXA) FROM CAIXA WHERE DATA_ABERT = ?"), {de});
        if (p.next() && !p.value(0).isNull())
            base = p.value(0).toInt();
    }
    QSqlQuery& a = x(QStringLiteral("SELECT FIRST 1 ID_CAIXA, VALOR_FECHA FROM CAIXA WHERE ID_CAIXA < ? ORDER BY ID_CAIXA DESC"), {base});
    int desde = 1;
    if (a.next()) {
        desde = a.value(0).toInt() + 1;
        Sql::toMoney(a.value(1));
    }
    // The movements are read in the same transaction (the driver's, on the same connection).
    const Valores janela{{QStringLiteral("CAIXA1"), desde}, {QStringLiteral("CAIXA2"), idCaixa},
                         {QStringLiteral("DATA1"), de}, {QStringLiteral("DATA2"), ate}};
    const qint64 n = sqlPuro(Database::session(), Caixa::sqlEntradasDoCaixa(), janela)
                     + sqlPuro(Database::session(), Caixa::sqlSaidasDoCaixa(), janela);
    x.commit();
    return n;
}

namespace {

// The transactions f takes, as the database numbers them (reading the number takes one).
qint64 transacoes(const std::function<void()>& f)
{
    auto proxima = [] {
        QSqlQuery q(Database::session().handle());
        if (!q.exec(QStringLiteral("SELECT MON$NEXT_TRANSACTION FROM MON$DATABASE")) || !q.next())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.value(0).toLongLong();
    };
    const qint64 antes = proxima();
    f();
    return proxima() - antes - 1;
}

// A statement's text bound by name, run bare; the rows read.
qint64 bare(const QString& texto, const Valores& valores) { return sqlPuro(Database::session(), texto, valores); }

// The overdue marks' two statements run bare on `x`: the customers still 'V' with an open line
// due before `limite`, the cheques still to clear due before `dia`. The rows they marked.
qint64 marcasBare(Bare& x, const QDate& limite, const QDate& dia)
{
    const auto comMarcadores = [](const QString& t) { return QString(t).replace(QStringLiteral(":DATA"), QStringLiteral("?")); };
    return x(comMarcadores(InicioSessao::comandoClientesAtrasados()), {limite}).numRowsAffected()
         + x(comMarcadores(InicioSessao::comandoChequesAtrasados()), {dia}).numRowsAffected();
}

QDate limiteDosAtrasados(const QDate& dia)
{
    bool ok = false;
    const int dias = tParametros().text(QStringLiteral("CLIENTE_ATRASO")).trimmed().toInt(&ok);
    return dia.addDays(ok && dias > 0 ? -dias : 0);
}

// A login as the main window makes it after the password: the overdue marks and the alerts
// tree set off on threads of their own and the window's thread goes back to its event loop,
// waiting there until both are done, its longest block noted meanwhile.
struct Login {
    InicioSessao::Marcas marcas;
    double marcasSegundos = 0;
    double maiorBloqueio = 0;
};
Login loginDaJanela(const QDate& dia)
{
    Login r;
    QObject janela;
    TrabalhoDeFundo fundo;
    ArvoreAlertas::Montador alertas;
    bool marcou = false, contou = false;
    QEventLoop laco;
    const auto fim = [&] {
        if (marcou && contou)
            laco.quit();
    };
    QElapsedTimer relogio;
    relogio.start();
    const VigiaDaJanela vigia;
    InicioSessao::marcaAtrasadosAoFundo(fundo, Database::session(), &janela, dia, tParametros().text(QStringLiteral("CLIENTE_ATRASO")),
                                        [&](const InicioSessao::Marcas& m, const QString& erro) {
                                            if (!erro.isEmpty())
                                                qFatal("overdue marks: %s", qPrintable(erro));
                                            r.marcas = m;
                                            r.marcasSegundos = relogio.nsecsElapsed() / 1e9;
                                            marcou = true;
                                            fim();
                                        });
    alertas.montar(tParametros(), dia, Database::session(), &janela, [&](const ArvoreAlertas::Montador::Resultado& a) {
        if (!a.erro.isEmpty())
            qFatal("alerts tree: %s", qPrintable(a.erro));
        contou = true;
        fim();
    });
    laco.exec();
    r.maiorBloqueio = vigia.maiorBloqueio();
    return r;
}

// The overdue marks at login on a day after the fixture's: the first login (timed once, the
// bare statements first and undone), then the later ones. What they marked is put back
// afterwards, so that the loads after these, and a --reuse run, find the fixture's marks.
void medirMarcasDeAtraso(const QDate& dia, const QString& rotulo)
{
    const QString nome = QStringLiteral("Sessão: marcas de atraso, ") + rotulo;
    const QString bloqueio = QStringLiteral("Sessão: login, maior bloqueio da janela, ") + rotulo;
    if (!medirCarga(nome) && !medirCarga(bloqueio))
        return;
    const auto chaves = [](const QString& sql) {
        QStringList r;
        Sql q(sql);
        q.forEach([&](const Sql& l) { r << l.text(0); });
        return r;
    };
    const QStringList clientes = chaves(QStringLiteral("SELECT ID_CLIENTE FROM CLIENTE WHERE SITUACAO = 'V'"));
    const QStringList cheques = chaves(QStringLiteral("SELECT COD_GERAL_CHEQUE FROM CHEQUE WHERE SITUACAO = 'V'"));
    const QDate limite = limiteDosAtrasados(dia);

    QElapsedTimer t;
    qint64 nBare = 0;
    double sBare = 0;
    {
        Bare x;
        t.start();
        nBare = marcasBare(x, limite, dia);
        sBare = t.nsecsElapsed() / 1e9;
    }   // undone, untimed
    sqlPuro(Database::session(), QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE SITUACAO || '' = 'A'"), {});
    const Login primeiro = loginDaJanela(dia);
    saida << QStringLiteral("(marcas de atraso em %1, primeiro login: %2 clientes e %3 cheques marcados fora da janela "
                            "em %4 s com a abertura da sua conexão, SQL puro %5 s (%6 linhas, desfeito), razão %7; "
                            "maior bloqueio da janela %8 s)\n")
                 .arg(dia.toString(QStringLiteral("dd/MM/yyyy")))
                 .arg(primeiro.marcas.clientes)
                 .arg(primeiro.marcas.cheques)
                 .arg(primeiro.marcasSegundos, 0, 'f', 3)
                 .arg(sBare, 0, 'f', 3)
                 .arg(nBare)
                 .arg(sBare > 0 ? primeiro.marcasSegundos / sBare : 0.0, 0, 'f', 2)
                 .arg(primeiro.maiorBloqueio, 0, 'f', 3);
    const QString atraso = tParametros().text(QStringLiteral("CLIENTE_ATRASO"));
    carga(nome, [dia, atraso] {
        const InicioSessao::Marcas m = InicioSessao::marcaAtrasados(dia, atraso);
        return qint64(m.clientes + m.cheques);
    }, [limite, dia] {
        Bare x;
        const qint64 n = marcasBare(x, limite, dia);
        x.commit();
        return n;
    }, planoDaConsulta(QString(InicioSessao::comandoClientesAtrasados()).replace(QStringLiteral(":DATA"), QStringLiteral("CURRENT_DATE"))));
    carga(bloqueio, [dia] {
        const Login l = loginDaJanela(dia);
        tempoDaExecucao(l.maiorBloqueio);
        return qint64(l.marcas.clientes + l.marcas.cheques);
    }, std::function<qint64()>());

    Transaction tx;
    Sql c(QStringLiteral("UPDATE CLIENTE SET SITUACAO = 'V' WHERE ID_CLIENTE = :K AND SITUACAO = 'A'"));
    for (const QString& k : clientes)
        c.bind(QStringLiteral("K"), k).exec();
    Sql q(QStringLiteral("UPDATE CHEQUE SET SITUACAO = 'V' WHERE COD_GERAL_CHEQUE = :K AND SITUACAO = 'A'"));
    for (const QString& k : cheques)
        q.bind(QStringLiteral("K"), k.toInt()).exec();
    tx.commit();
}

} // namespace

void medirVendas(const ConnectionSettings& s, const QDate& diaDoPrograma)
{
    const QDate hoje = diaDaCargaVendas();
    const QDate inicio = diaInicialVendas();
    Clock::setFixed(QDateTime(hoje, QTime(15, 0)));
    saida << "\n| Carga (vendas) | Linhas | Programa (s) | SQL puro, 1ª página (s) | SQL puro, tudo (s) | Razão | Pico (MB) |\n"
             "|---|---:|---:|---:|---:|---:|---:|\n";
    const QString cliente = clienteDaMesa();
    const Valores doCliente{{QStringLiteral("C"), cliente}};
    const Valores doAno{{QStringLiteral("DATA1"), inicio}, {QStringLiteral("DATA2"), hoje}};

    // ---- the main lists' first screen
    lista(QStringLiteral("Vendas: lista"), [] { return Pedidos::lista(); });
    lista(QStringLiteral("Vendas: busca por data"), [hoje] {
        Pedidos::FiltroLista f;
        f.campo = Pedidos::FiltroLista::DataVenda;
        f.data = hoje.addDays(-30);
        return Pedidos::lista(f);
    }, {{QStringLiteral("V"), hoje.addDays(-30)}});
    lista(QStringLiteral("Contas a receber: lista"), [] { return ListaReceber::lista({}); });
    lista(QStringLiteral("Contas a receber: a receber"), [] {
        ListaReceber::Selecao s;
        s.visao = ListaReceber::Visao::AReceber;
        return ListaReceber::lista(s);
    });
    lista(QStringLiteral("Cheques: lista"), [] { return Cheques::lista(Cheques::Mostrar::Todos); });
    lista(QStringLiteral("Cheques: a compensar"), [] { return Cheques::lista(Cheques::Mostrar::ACompensar); });
    lista(QStringLiteral("Crediário: clientes"), [] { return Crediario::clientes(Crediario::Busca::Nome, QString()); });

    // ---- the credit desk on the customer with 200 instalments
    lista(QStringLiteral("Crediário: parcelas do cliente"), [cliente] { return Crediario::parcelas(cliente, Crediario::Filtro::Todos); },
          doCliente);
    lista(QStringLiteral("Crediário: histórico do cliente"), [cliente] { return Crediario::historico(cliente); }, doCliente);
    {
        const QString parcelas = Crediario::parcelas(cliente, Crediario::Filtro::Todos).textOf();
        const QString historico = Crediario::historico(cliente).textOf();
        // The customer's open instalments by hand: their receivables, then each one's open
        // lines through (ID_RECEBER, DATA_BAIXA), an order no statistics turn around.
        const QString daMesa = QStringLiteral(
            " FROM RECEBER R LEFT JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER AND D.DATA_BAIXA IS NULL "
            "WHERE R.ID_CLIENTE = :C AND R.EXCLUIDO = 'N' AND D.CREDIARIO = 'S' AND D.COMPUTAR = 'S'");
        const Money taxa = tParametros().money(QStringLiteral("TAXA_JUROS"));
        carga(QStringLiteral("Crediário: abrir o cliente"), [cliente, taxa, hoje] {
            const Crediario::Cliente c = Crediario::lerCliente(cliente);
            Sql p = Crediario::parcelas(cliente, Crediario::Filtro::Todos);
            [[maybe_unused]] const Crediario::Totais t = Crediario::totais(cliente, c.limite, taxa, hoje);
            Sql h = Crediario::historico(cliente);
            Crediario::primeiroVencimentoAberto(cliente);
            Crediario::maximoVarias(cliente);
            return qint64(p.rowCount() + h.rowCount());
        }, [=] {
            return bare(QStringLiteral("SELECT ID_CLIENTE, COD_CLIENTE, NOME, ENDERECO, EXCLUIDO, SPC, MOTIVO_CANCELAMENTO, "
                                       "RESTANTE, LIMITE, DATA_SALDO FROM CLIENTE WHERE ID_CLIENTE = :C"),
                        doCliente)
                + bare(parcelas, doCliente)
                + bare(QStringLiteral("SELECT D.VALOR, D.DATA_VENC, D.DATA_PAG") + daMesa, doCliente)
                + bare(historico, doCliente)
                + bare(QStringLiteral("SELECT MIN(D.DATA_VENC)") + daMesa, doCliente)
                + bare(QStringLiteral("SELECT SUM(D.VALOR)") + daMesa + QStringLiteral(" AND D.DATA_PAG IS NULL"), doCliente);
        }, [] {
            QStringList planos;
            for (const QString& texto : Crediario::consultasDoCliente())
                planos << planoDaConsulta(texto);
            return planos.join(u'\n');
        }());
    }

    // ---- sales confirmed: two products, paid in cash or spread over ten instalments
    {
        const QList<ItemVenda> itens = itensComEstoque(400);
        int n = 0;
        auto item = [&] { return itens[n++ % itens.size()]; };
        carga(QStringLiteral("Venda à vista: confirmar"), [&] { return venderPeloPrograma(false, QStringLiteral("000.000.000-00"), item(), item()) > 0; },
              [&] { return venderBare(false, QStringLiteral("000.000.000-00"), item(), item()) > 0; });
        carga(QStringLiteral("Venda no crediário: confirmar"), [&] { return venderPeloPrograma(true, cliente, item(), item()) > 0; },
              [&] { return venderBare(true, cliente, item(), item()) > 0; });
        if (medirCarga(QStringLiteral("Venda à vista: confirmar")) || medirCarga(QStringLiteral("Venda no crediário: confirmar"))) {
            const QString c = QStringLiteral("000.000.000-00");
            saida << QStringLiteral("Transações de uma venda (programa / SQL puro): à vista %1 / %2, no crediário %3 / %4\n")
                         .arg(transacoes([&] { venderPeloPrograma(false, c, item(), item()); }))
                         .arg(transacoes([&] { venderBare(false, c, item(), item()); }))
                         .arg(transacoes([&] { venderPeloPrograma(true, cliente, item(), item()); }))
                         .arg(transacoes([&] { venderBare(true, cliente, item(), item()); }));
        }
    }

    // ---- a request of the desk's customer settled at the cash desk
    {
        QList<Aberta> abertas = parcelasAbertas(cliente);
        int talao = 5000;
        auto proxima = [&] {
            if (abertas.isEmpty())
                qFatal("no open instalment left");
            return abertas.takeFirst();
        };
        carga(QStringLiteral("Crediário: solicitar e baixar uma parcela"), [&] { return baixarPeloPrograma(cliente, proxima(), ++talao); },
              [&] { return baixarBare(cliente, proxima(), ++talao); });
        lista(QStringLiteral("Caixa: solicitações pendentes"), [] { return Crediario::gruposPendentes(); });
    }

    // ---- the day statement: the open register's day and a closed one's
    {
        const int aberto = int(inicio.daysTo(hoje)) + 1;
        carga(QStringLiteral("Caixa: extrato do dia (aberto)"), [aberto] {
            const auto e = Caixa::extrato(aberto);
            return qint64(e->listaEntradas.size() + e->listaSaidas.size());
        }, [aberto] { return extratoBare(aberto); });
        const QDate fechado = hoje.addDays(-100);
        // The fixture's registers follow their movements: a closed day's statement ends at
        // the closing balance written on its register.
        for (const QDate& d : {inicio, fechado, hoje.addDays(-1)}) {
            const int id = int(inicio.daysTo(d)) + 1;
            Sql f(QStringLiteral("SELECT VALOR_FECHA FROM CAIXA WHERE ID_CAIXA = :K"));
            f.bind(QStringLiteral("K"), id).exec();
            const auto e = Caixa::extrato(id);
            if (!f.next() || !e || e->saldoAtual() != f.money(0))
                saida << QStringLiteral("Aviso: o extrato do caixa %1 não termina no seu fechamento (%2 / %3)\n")
                             .arg(id)
                             .arg(e ? e->saldoAtual().format() : QString(), f.money(0).format());
        }
        carga(QStringLiteral("Caixa: extrato de um dia fechado"), [fechado, inicio] {
            const auto e = Caixa::extrato(int(inicio.daysTo(fechado)) + 1);
            return qint64(e->listaEntradas.size() + e->listaSaidas.size());
        }, [fechado, inicio] { return extratoBare(int(inicio.daysTo(fechado)) + 1); });
    }

    // ---- the year's sales report, the chart and the rankings
    // Its bare side is the fastest hand statement that gives its figures (faster than one
    // correlated lookup per sale for each figure, a join grouped by sale, or the sales read
    // along their date index): the period's sales found through the date index, read in the
    // order they are stored with their receivables and sorted once, the salesman and the
    // customer joined after the sort, to be added up as they come.
    const QString geralAMao = QStringLiteral(
        "SELECT P.ID_PEDIDO, P.DATA_PEDIDO, P.DATA_ENTREGA, F.NOME, R.ID_RECEBER, R.VALOR, R.DESCONTO, C.ID_CLIENTE, C.NOME, "
        "(SELECT SUM(RD.VALOR) FROM RECEBER_DETALHE RD WHERE RD.ID_RECEBER = R.ID_RECEBER AND ")
        + Receber::sqlDevida(QStringLiteral("RD"), QStringLiteral("R"))
        + QStringLiteral("), (SELECT SUM(RD.VALOR) FROM RECEBER R2 JOIN RECEBER_DETALHE RD ON RD.ID_RECEBER = R2.ID_RECEBER "
                         "WHERE R2.ID_PEDIDO = 0 AND R2.ID_PEDIDO_ORIGEM = P.ID_PEDIDO AND R2.EXCLUIDO IS DISTINCT FROM 'S' AND ")
        + Receber::sqlDevida(QStringLiteral("RD"), QStringLiteral("R2"))
        + QStringLiteral(") FROM PEDIDO P JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
        "LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO AND F.REPRESENTANTE = 'S' "
        "LEFT JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE "
        "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2 AND NOT EXISTS "
        "(SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_PEDIDO = P.ID_PEDIDO) ORDER BY P.DATA_PEDIDO + 0, P.ID_PEDIDO");
    carga(QStringLiteral("Relatório de vendas do ano"), [inicio, hoje] {
        ReportContent r;
        RelatoriosVendas::geral(r, inicio, hoje);
        return qint64(r.detailCount());
    }, geralAMao, doAno);
    // The year's item reports read whole: every product line of the period sorted by salesman
    // or by product (on the screen their first groups are shown first, below).
    carga(QStringLiteral("Relatório de vendas por vendedor do ano"), [inicio, hoje] {
        ReportContent r;
        RelatoriosVendas::porVendedor(r, inicio, hoje);
        return qint64(r.detailCount());
    }, std::function<qint64()>());
    carga(QStringLiteral("Relatório de análise de lucros do ano"), [inicio, hoje] {
        ReportContent r;
        RelatoriosVendas::analiseLucros(r, inicio, hoje);
        return qint64(r.detailCount());
    }, std::function<qint64()>());
    // The same report as the user asks for it: "Imprimir" on the sales report screen, the
    // report built on a thread of its own and shown in the program's own preview, until its
    // first page is drawn there (the preview is then closed, which drops what is still read);
    // until the whole report is in the preview; and apart the window's longest block until
    // the first page (a 1 ms timer on its thread).
    const auto primeiraPagina = [inicio, hoje](bool inteira, const char* relatorio = "rbGeral") {
        const bool lucros = Sessao::atual().RELATORIOS_PARTIC;
        Sessao::atual().RELATORIOS_PARTIC = true;
        TFrmRelPedidos f;
        f.findChild<QDateEdit*>(QStringLiteral("edtData1"))->setDate(inicio);
        f.findChild<QDateEdit*>(QStringLiteral("edtData2"))->setDate(hoje);
        f.findChild<QRadioButton*>(QString::fromLatin1(relatorio))->setChecked(true);
        f.show();
        const auto visto = primeiraPaginaNaVisualizacao(f, inteira);
        Sessao::atual().RELATORIOS_PARTIC = lucros;
        return visto;
    };
    carga(QStringLiteral("Relatório de vendas do ano: primeira página na visualização"), [primeiraPagina] {
        const auto [paginas, ate] = primeiraPagina(false);
        tempoDaExecucao(ate);
        return paginas;
    }, std::function<qint64()>());
    carga(QStringLiteral("Relatório de vendas do ano: todas as páginas na visualização"), [primeiraPagina] {
        const auto [paginas, ate] = primeiraPagina(true);
        tempoDaExecucao(ate);
        return paginas;
    }, std::function<qint64()>());
    carga(QStringLiteral("Relatório de vendas do ano: primeira página, maior bloqueio da janela"), [primeiraPagina] {
        const VigiaDaJanela vigia;
        const qint64 n = primeiraPagina(false).first;
        tempoDaExecucao(vigia.maiorBloqueio());
        return n;
    }, std::function<qint64()>());
    carga(QStringLiteral("Relatório de vendas por vendedor do ano: primeira página na visualização"), [primeiraPagina] {
        const auto [paginas, ate] = primeiraPagina(false, "rbVendasVendedor");
        tempoDaExecucao(ate);
        return paginas;
    }, std::function<qint64()>());
    carga(QStringLiteral("Relatório de análise de lucros do ano: primeira página na visualização"), [primeiraPagina] {
        const auto [paginas, ate] = primeiraPagina(false, "rbAnaliseLucros");
        tempoDaExecucao(ate);
        return paginas;
    }, std::function<qint64()>());
    const int ano = hoje.year();
    const Valores doGrafico{{QStringLiteral("DATA1"), QDate(ano, 1, 1)}, {QStringLiteral("DATA2"), QDate(ano, 12, 31)}};
    const QString mes = QStringLiteral("SELECT EXTRACT(MONTH FROM P.DATA_PEDIDO), ");
    const QString quantas = mes + QStringLiteral("COUNT(*) FROM PEDIDO P WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2 AND ")
                            + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" GROUP BY 1");
    const QString valores = mes + QStringLiteral("SUM(R.VALOR) FROM PEDIDO P JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                                                 "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2 AND ")
                            + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" AND ") + Anulacoes::naoAnulado("R.ID_RECEBER")
                            + QStringLiteral(" GROUP BY 1");
    carga(QStringLiteral("Gráfico de vendas (quantidade e valor)"), [ano] {
        RelatoriosVendas::vendasPorMes(ano);
        RelatoriosVendas::valoresPorMes(ano);
        return qint64(24);
    }, [=] { return bare(quantas, doGrafico) + bare(valores, doGrafico); }, planoDaConsulta(valores));
    // The rankings' bare side adds the figures up by key and joins the names to the sums (a
    // third of the time of grouping by key and name).
    const QString agrupa = QStringLiteral(" AND ") + Anulacoes::naoAnulado("P.ID_PEDIDO") + QStringLiteral(" GROUP BY 1) X ");
    const QString ordena = QStringLiteral(" ORDER BY 4 DESC, 3 DESC, 2");
    carga(QStringLiteral("Ranking de clientes do ano"), [inicio, hoje] {
        ReportContent r;
        RelatoriosVendas::ranking(r, RelatoriosVendas::Ranking::Clientes, inicio, hoje);
        return qint64(r.lines.size());
    }, QStringLiteral("SELECT X.ID_CLIENTE, C.NOME, X.N, X.V FROM (SELECT R.ID_CLIENTE, COUNT(*) AS N, SUM(R.VALOR) AS V "
                      "FROM RECEBER R JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO "
                      "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2") + agrupa
          + QStringLiteral("JOIN CLIENTE C ON C.ID_CLIENTE = X.ID_CLIENTE") + ordena,
          doAno);
    carga(QStringLiteral("Ranking de produtos do ano"), [inicio, hoje] {
        ReportContent r;
        RelatoriosVendas::ranking(r, RelatoriosVendas::Ranking::Produtos, inicio, hoje);
        return qint64(r.lines.size());
    }, QStringLiteral("SELECT 'P' || X.ID_PRODUTO, PD.DESCRICAO, X.Q, X.V FROM (SELECT PCP.ID_PRODUTO, SUM(PCP.QTD) AS Q, "
                      "SUM(PCP.QTD * PCP.VALOR) AS V FROM PEDIDO P JOIN PRODUTO_CONJUNTO_PEDIDO PCP ON P.ID_PEDIDO = PCP.ID_PEDIDO "
                      "WHERE P.DATA_PEDIDO >= :DATA1 AND P.DATA_PEDIDO <= :DATA2") + agrupa
          + QStringLiteral("JOIN PRODUTO PD ON PD.ID_PRODUTO = X.ID_PRODUTO") + ordena,
          doAno);

    // ---- the session start after the login: the overdue instalments rolled into the debt
    // balance (SALDO_DEVEDOR_AUTOMATICO), the overdue marks and the alerts tree. The first run
    // rolls what the fixture left overdue; the median is a day's start.
    {
        Parametros& p = tParametros();
        // The roll-up as bare SQL: the customers' sums read, and when there is anything to roll,
        // every balance at once and the instalments closed.
        const QString rolaveis = QStringLiteral(
            "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
            "WHERE D.COMPUTAR = 'S' AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NULL AND D.DATA_PAG IS NULL "
            "AND D.DATA_VENC < ? AND R.EXCLUIDO = 'N' "
            "AND EXISTS (SELECT 1 FROM CLIENTE C2 WHERE C2.ID_CLIENTE = R.ID_CLIENTE)");
        const QString somasRolaveis = QStringLiteral("SELECT R.ID_CLIENTE, SUM(D.VALOR), COUNT(*) ") + rolaveis
                                      + QStringLiteral(" GROUP BY R.ID_CLIENTE ORDER BY R.ID_CLIENTE");
        const auto saldoBare = [=](Bare& x) {
            struct Soma {
                QString cliente;
                Money total;
                qint64 parcelas;
            };
            QList<Soma> somas;
            for (QSqlQuery& q = x(somasRolaveis, {hoje}); q.next();)
                somas.append({q.value(0).toString(), Sql::toMoney(q.value(1)), q.value(2).toLongLong()});
            qint64 n = 0;
            if (!somas.isEmpty()) {
                x(QStringLiteral("MERGE INTO CLIENTE C USING (SELECT R.ID_CLIENTE, COALESCE(SUM(D.VALOR), 0) AS TOTAL, "
                                 "MIN(D.DATA_VENC) AS MAIS_ANTIGA ")
                      + rolaveis
                      + QStringLiteral(" GROUP BY R.ID_CLIENTE) S ON C.ID_CLIENTE = S.ID_CLIENTE "
                                       "WHEN MATCHED THEN UPDATE SET RESTANTE = COALESCE(C.RESTANTE, 0) + S.TOTAL, "
                                       "DATA_SALDO = COALESCE(C.DATA_SALDO, S.MAIS_ANTIGA)"),
                  {hoje});
                n = x(QStringLiteral("UPDATE RECEBER_DETALHE D SET COMPUTAR = 'N', DATA_BAIXA = DATA_VENC, "
                                     "DATA_PAG = DATA_VENC, USUARIO = 'SISTEMA', FORMA_PAG = ?, TALAO = 0, SALDO_DEVEDOR = 'S' "
                                     "WHERE D.COMPUTAR = 'S' AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NULL "
                                     "AND D.DATA_PAG IS NULL AND D.DATA_VENC < ? AND EXISTS (SELECT 1 FROM RECEBER R "
                                     "WHERE R.ID_RECEBER = D.ID_RECEBER AND R.EXCLUIDO = 'N' "
                                     "AND EXISTS (SELECT 1 FROM CLIENTE C WHERE C.ID_CLIENTE = R.ID_CLIENTE))"),
                      {Receber::DividaRestante, hoje})
                        .numRowsAffected();
            }
            return n;
        };
        const QString somasSql = QString(somasRolaveis).replace(u'?', QStringLiteral(":HOJE"));
        // The first start after the fixture rolls every instalment it left overdue: timed once,
        // the bare side first and undone, then the program's. The loads below measure a day's
        // start after it.
        if (medirCarga(QStringLiteral("Sessão: saldo devedor automático"))) {
            // What the rolled-back bare side left behind is cleaned by reads before the program
            // runs, and what the program's run left by a read after it, so neither side pays
            // the engine's clean-up of the other (nor the day's start below).
            const auto limpar = [&] {
                sqlPuro(Database::session(), somasSql, {{QStringLiteral("HOJE"), hoje}});
                sqlPuro(Database::session(), QStringLiteral("SELECT COUNT(*) FROM CLIENTE"), {});
            };
            limpar();
            QElapsedTimer t;
            qint64 nBare = 0;
            double sBare = 0;
            {
                Bare x;
                t.start();
                nBare = saldoBare(x);
                sBare = t.nsecsElapsed() / 1e9;
            }   // undone, untimed
            limpar();
            sqlPuro(Database::session(), QStringLiteral("SELECT COUNT(*) FROM LOG"), {});
            t.restart();
            const Crediario::ResultadoSaldo r = Crediario::saldoDevedorAutomatico(hoje);
            const double sPrograma = t.nsecsElapsed() / 1e9;
            limpar();
            sqlPuro(Database::session(), QStringLiteral("SELECT COUNT(*) FROM RECEBER_DETALHE"), {});
            saida << QStringLiteral("(saldo devedor automático, primeira vez: %1 parcelas de %2 clientes; programa %3 s, "
                                    "SQL puro %4 s (%5 parcelas, desfeito), razão %6)\n")
                         .arg(r.parcelas)
                         .arg(r.clientes)
                         .arg(sPrograma, 0, 'f', 3)
                         .arg(sBare, 0, 'f', 3)
                         .arg(nBare)
                         .arg(sBare > 0 ? sPrograma / sBare : 0.0, 0, 'f', 2);
            if (r.parcelas == 0)
                saida << QStringLiteral("(nada a rolar: esta base já passou pelo saldo devedor; copie a base nova "
                                        "para medir a primeira vez)\n");
        }
        carga(QStringLiteral("Sessão: saldo devedor automático"), [hoje] {
            return qint64(Crediario::saldoDevedorAutomatico(hoje).parcelas);
        }, [=] {
            Bare x;
            const qint64 n = saldoBare(x);
            x.commit();
            return n;
        }, planoDaConsulta(QString(somasRolaveis).replace(u'?', QStringLiteral("CURRENT_DATE"))));
        carga(QStringLiteral("Sessão: marcas de atraso"), [hoje, &p] {
            const InicioSessao::Marcas m = InicioSessao::marcaAtrasados(hoje, p.text(QStringLiteral("CLIENTE_ATRASO")));
            return qint64(m.clientes + m.cheques);
        }, [hoje] {
            Bare x;
            const qint64 n = marcasBare(x, limiteDosAtrasados(hoje), hoje);
            x.commit();
            return n;
        }, planoDaConsulta(QString(InicioSessao::comandoClientesAtrasados()).replace(QStringLiteral(":DATA"), QStringLiteral("CURRENT_DATE"))) + u'\n'
               + planoDaConsulta(QString(InicioSessao::comandoChequesAtrasados()).replace(QStringLiteral(":DATA"), QStringLiteral("CURRENT_DATE"))));
        carga(QStringLiteral("Sessão: árvore de alertas"), [hoje, &p] {
            const ArvoreAlertas::Arvore a = ArvoreAlertas::montar(p, hoje);
            qint64 n = 0;
            for (const ArvoreAlertas::Secao& s : a.secoes)
                n += s.quantidade;
            return n;
        }, std::function<qint64()>());
        carga(QStringLiteral("Sessão: aviso de pendências"), [] { return qint64(Alertas::textoAvisoPendencias().size()); },
              std::function<qint64()>());
    }

    // ---- the overdue marks and the window at a login the day after the fixture's last, and on
    // the program's day (--day, months after it): a store opened after a holiday.
    medirMarcasDeAtraso(hoje.addDays(1), QStringLiteral("no dia seguinte"));
    medirMarcasDeAtraso(diaDoPrograma, QStringLiteral("em ") + diaDoPrograma.toString(QStringLiteral("dd/MM/yyyy")));

    // ---- a backup: the program's (the engine's backup service) against gbak run on the file
    {
        QTemporaryDir pasta(QDir::tempPath() + QStringLiteral("/orvalith-bench-backup-XXXXXX"));
        carga(QStringLiteral("Backup do banco"), [&] {
            DatabaseBackup b(s.database, pasta.path());
            const DatabaseBackup::Result r = b.backup(pasta.path(), QStringLiteral("bench"));
            if (!r.ok)
                qFatal("backup: %s", qPrintable(r.error));
            const qint64 tamanho = QFileInfo(r.file).size();
            QFile::remove(r.file);
            return tamanho / (1024 * 1024);
        }, [&] {
            const QString saidaGbak = QDir(pasta.path()).filePath(QStringLiteral("gbak.fbk"));
            QProcess gbak;
            gbak.start(QStringLiteral("gbak"), {QStringLiteral("-b"), QStringLiteral("-user"), s.user, QStringLiteral("-password"),
                                                s.password, s.database, saidaGbak});
            if (!gbak.waitForFinished(-1) || gbak.exitCode() != 0)
                qFatal("gbak: %s", gbak.readAllStandardError().constData());
            const qint64 tamanho = QFileInfo(saidaGbak).size();
            QFile::remove(saidaGbak);
            return tamanho / (1024 * 1024);
        });
    }

    // ---- the other long reports, the clock still at the fixture's day
    medirRelatorios(inicio, hoje);
    Clock::reset();
}
