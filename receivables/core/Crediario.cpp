/*
 * Does the store-credit desk's database work: it lists a customer's desk instalments and totals
 * with late interest, records payment requests for one instalment or for several up to an amount,
 * and takes requests back. It also removes what a sale left in the credit history when the sale is
 * undone. Each request write runs in a transaction under retryOnConflict and first locks the
 * instalment's sale through travarVendaDaConta, so a deletion of that sale waits for it or makes
 * it refuse. SOLICITACAO_BAIXA keeps what each request changed, and desfazerSolicitacao restores
 * it from there. History rows are only removed through removerHistorico, which moves the later
 * balances with them.
 */
#include "Crediario.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "PesquisaTexto.h"
#include "Receber.h"
#include "Sessao.h"

#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>

namespace Crediario {

namespace {

// This description marks a remainder receivable. vendaDaConta gives no sale (null) for a
// receivable with this description and no origin, and desfazerDaVenda looks for remainders written
// without an origin by this text.
const QString DescricaoRestante = QStringLiteral("Restante de Parcela");

// These are the columns clientes() lists. EXCLUIDO, SPC and SITUACAO come along so the list can
// show each customer's payment state.
const QString ClienteLista = QStringLiteral("C.ID_CLIENTE, C.COD_CLIENTE, C.NOME, C.CONTATO, C.FONE_1, C.ENDERECO, "
                                            "C.EXCLUIDO, C.SPC, C.SITUACAO");

// The instalments the desk deals with: store credit, counted, of a receivable of the
// customer not deleted by its flag; with `soAbertas` only those not settled.
// Read from the customer's receivables into their lines whatever the index statistics say:
// the lines are the inner side of an outer join, which the engine never reads first, and
// only their receivable's key (with DATA_BAIXA, through IX_RECEBER_DETALHE_REC_BAIXA) finds
// them. An inner join let a store's statistics start from the lines' settlement and
// payment-date indexes, a pass over every open line of every customer. The conditions in
// WHERE leave out the rows without a line, so the rows are the inner join's.
QString daDesk(bool soAbertas)
{
    // The text ends inside WHERE, so callers append further " AND …" conditions and an ORDER BY
    // straight after it.
    return QStringLiteral("FROM RECEBER R LEFT JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER")
        + (soAbertas ? QStringLiteral(" AND D.DATA_BAIXA IS NULL") : QString())
        + QStringLiteral(" WHERE R.ID_CLIENTE = :C AND R.EXCLUIDO = 'N' AND D.CREDIARIO = 'S' AND D.COMPUTAR = 'S'");
}

// The statements below, each bound by the customer as :C.
QString textoParcelas(Filtro filtro)
{
    QString filtroSql;
    if (filtro == Filtro::Pagos)
        filtroSql = QStringLiteral(" AND D.DATA_BAIXA IS NOT NULL");
    return QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.ID_RECEBER, D.VALOR, D.COD_GERAL_CHEQUE, D.DATA_VENC, "
                          "D.DATA_PAG, D.DATA_BAIXA, D.USUARIO, D.FORMA_PAG, D.CREDIARIO, D.COMPUTAR, D.TALAO, "
                          "(SELECT COUNT(*) FROM RECEBER_DETALHE X WHERE X.ID_RECEBER = D.ID_RECEBER "
                          "AND X.ID_RECEBER_DETALHE <= D.ID_RECEBER_DETALHE) AS POSICAO, "
                          "(SELECT COUNT(*) FROM RECEBER_DETALHE X WHERE X.ID_RECEBER = D.ID_RECEBER) AS QUANTAS ")
        + daDesk(filtro == Filtro::APagar) + filtroSql + QStringLiteral(" ORDER BY D.DATA_VENC, D.ID_RECEBER_DETALHE");
}

// These are the open desk instalments read by totais(). DATA_PAG is read so that requested ones
// take no interest.
const QString TextoTotais = QStringLiteral("SELECT D.VALOR, D.DATA_VENC, D.DATA_PAG ") + daDesk(true);
// MIN without GROUP BY always gives one row, whose V is null when nothing is open.
const QString TextoPrimeiroVencimento = QStringLiteral("SELECT MIN(D.DATA_VENC) AS V ") + daDesk(true);
// The open instalments without a request.
const QString TextoMaximoVarias = QStringLiteral("SELECT SUM(D.VALOR) AS T ") + daDesk(true)
                                  + QStringLiteral(" AND D.DATA_PAG IS NULL");
// Earliest due first, so solicitarVarias spends the amount on the oldest open, unrequested
// instalments.
const QString TextoVarias = QStringLiteral("SELECT D.ID_RECEBER_DETALHE, D.ID_RECEBER, D.VALOR, D.TALAO, D.DATA_VENC ")
                            + daDesk(true)
                            + QStringLiteral(" AND D.DATA_PAG IS NULL ORDER BY D.DATA_VENC, D.ID_RECEBER_DETALHE");

// The session's user name, cut to ten characters, is what the desk writes into USUARIO.
QString login()
{
    return Sessao::atual().usuario.left(10);
}

// A null sale is bound as SQL NULL, unlike 0. vendaDaConta gives 0 for a receivable of no sale
// that is not a remainder, and null when there is no sale to name.
void ligarVenda(Sql& q, const QString& nome, const QVariant& venda)
{
    if (venda.isNull())
        q.bindNull(nome, QMetaType::Int);
    else
        q.bind(nome, venda.toInt());
}

// A remainder receivable "Restante de Parcela" for the customer with its one instalment, left
// from an instalment of `venda` (vendaDaConta).
int criarRestante(const QString& idCliente, const Money& valor, const QDate& vencimento, const QVariant& venda,
                  Database& db)
{
    // novoReceber gives the key of a new receivable row, which this UPDATE fills in. ID_PEDIDO = 0
    // ties the remainder to no sale directly. Its origin goes to ID_PEDIDO_ORIGEM, which is how
    // desfazerDaVenda finds it (ID_PEDIDO_ORIGEM = sale, ID_PEDIDO = 0).
    const int id = Receber::novoReceber(db);
    Sql cab(QStringLiteral("UPDATE RECEBER SET DESCRICAO = :D, ID_PEDIDO = 0, VALOR = :V, "
                           "ID_CLIENTE = :C, CREDIARIO = 'S', ID_PEDIDO_ORIGEM = :O WHERE ID_RECEBER = :K"),
            db);
    cab.bind(QStringLiteral("D"), DescricaoRestante)
        .bind(QStringLiteral("V"), valor)
        .bind(QStringLiteral("C"), idCliente)
        .bind(QStringLiteral("K"), id);
    ligarVenda(cab, QStringLiteral("O"), venda);
    cab.exec();
    // The remainder's single line carries the whole value and is counted and store credit, so
    // daDesk lists it as an ordinary open instalment.
    Sql(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, USUARIO, COMPUTAR, CREDIARIO) "
                       "VALUES (:K, :V, :D, :U, 'S', 'S')"),
        db)
        .bind(QStringLiteral("K"), id)
        .bind(QStringLiteral("V"), valor)
        .bind(QStringLiteral("D"), vencimento)
        .bind(QStringLiteral("U"), login())
        .exec();
    // The receivable's state is refreshed after its line is inserted.
    Receber::atualizarSituacao(QString(), id, db);
    return id;
}

// Writes a history row the desk writes beside an instalment of `venda` (vendaDaConta).
int lancarDaParcela(const QString& idCliente, const QVariant& venda, QChar tipo, const Money& valor,
                    const QString& descricao, const QDate& data, Database& db)
{
    Transaction tx(db);
    // lancarHistorico writes the row with sale 0. The UPDATE then records the sale of origin, so
    // desfazerDaVenda can find the discount and penalty rows by ID_PEDIDO_ORIGEM.
    const int id = Receber::lancarHistorico(idCliente, 0, tipo, valor, descricao, data, db);
    Sql q(QStringLiteral("UPDATE HISTORICO_CREDIARIO SET ID_PEDIDO_ORIGEM = :O WHERE ID_HISTORICO = :K"), db);
    q.bind(QStringLiteral("K"), id);
    ligarVenda(q, QStringLiteral("O"), venda);
    q.exec();
    tx.commit();
    return id;
}

// What the request changes, kept so it can be withdrawn.
void guardarAnterior(int idDetalhe, const Money& valor, const QVariant& talao, int idRestante, int idDesconto,
                     int idMulta, Database& db)
{
    // Firebird's UPDATE OR INSERT … MATCHING keeps one row per instalment: a second request on the
    // same line replaces the first record instead of adding one.
    Sql q(QStringLiteral("UPDATE OR INSERT INTO SOLICITACAO_BAIXA (ID_RECEBER_DETALHE, VALOR_ANTERIOR, TALAO_ANTERIOR, "
                         "ID_RECEBER_RESTANTE, ID_HISTORICO_DESCONTO, ID_HISTORICO_MULTA) "
                         "VALUES (:K, :V, :T, :R, :D, :M) MATCHING (ID_RECEBER_DETALHE)"),
          db);
    q.bind(QStringLiteral("K"), idDetalhe).bind(QStringLiteral("V"), valor);
    if (talao.isNull())
        q.bindNull(QStringLiteral("T"), QMetaType::Int);
    else
        q.bind(QStringLiteral("T"), talao.toInt());
    // An id of zero or less means that row was not created, and it is stored as NULL.
    // desfazerSolicitacao acts only on ids above zero.
    auto chave = [&](const char* nome, int v) {
        if (v > 0)
            q.bind(QString::fromLatin1(nome), v);
        else
            q.bindNull(QString::fromLatin1(nome), QMetaType::Int);
    };
    chave("R", idRestante);
    chave("D", idDesconto);
    chave("M", idMulta);
    q.exec();
}

// existe stays false when the instalment is gone, and then every other field keeps its default.
struct Linha {
    bool existe = false;
    int idReceber = 0;
    Money valor;
    QVariant talao;
    QDate vencimento, pagamento, baixa;
    QString idCliente;
};

// The join with RECEBER brings the owning customer, which corrigirSolicitacao passes to
// atualizarSituacao.
Linha lerLinha(int idDetalhe, Database& db)
{
    Sql q(QStringLiteral("SELECT D.ID_RECEBER, D.VALOR, D.TALAO, D.DATA_VENC, D.DATA_PAG, D.DATA_BAIXA, R.ID_CLIENTE "
                         "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE D.ID_RECEBER_DETALHE = :K"),
          db);
    q.bind(QStringLiteral("K"), idDetalhe).exec();
    Linha l;
    if (!q.next())
        return l;
    l.existe = true;
    l.idReceber = q.integer(QStringLiteral("ID_RECEBER"));
    l.valor = q.money(QStringLiteral("VALOR"));
    l.talao = q.isNull(QStringLiteral("TALAO")) ? QVariant() : QVariant(q.integer(QStringLiteral("TALAO")));
    l.vencimento = q.date(QStringLiteral("DATA_VENC"));
    l.pagamento = q.date(QStringLiteral("DATA_PAG"));
    l.baixa = q.date(QStringLiteral("DATA_BAIXA"));
    l.idCliente = q.text(QStringLiteral("ID_CLIENTE"));
    return l;
}

// Marks the instalment requested, only while it is open without a request (another
// workstation may have requested or settled it meanwhile). Returns whether it was.
bool marcarSolicitada(int idDetalhe, const QVariant& valor, int talao, const QString& forma, Database& db)
{
    // DATA_PAG set to today is what marks a line requested. The WHERE makes this a
    // compare-and-set, so a line requested or settled elsewhere since it was read changes nothing
    // and rowsAffected is 0. VALOR is rewritten only when a value is given, as for a partial
    // request.
    Sql q(QStringLiteral("UPDATE RECEBER_DETALHE SET TALAO = :T, FORMA_PAG = :F, DATA_PAG = :D")
              + (valor.isValid() ? QStringLiteral(", VALOR = :V") : QString())
              + QStringLiteral(" WHERE ID_RECEBER_DETALHE = :K AND DATA_PAG IS NULL AND DATA_BAIXA IS NULL"),
          db);
    q.bind(QStringLiteral("T"), talao)
        .bind(QStringLiteral("D"), Clock::today())
        .bind(QStringLiteral("K"), idDetalhe);
    if (forma.isEmpty())
        q.bindNull(QStringLiteral("F"));
    else
        q.bind(QStringLiteral("F"), forma.left(30));
    if (valor.isValid())
        q.bind(QStringLiteral("V"), valor.value<Money>());
    q.exec();
    return q.rowsAffected() == 1;
}

// This refusal is shown when the line is no longer open without a request.
const QString JaSolicitada = QStringLiteral("Esta Parcela já Possui Solicitação de Baixa ou já foi Baixada!");

} // namespace

// ------------------------------------------------------------------ late interest

Money juros(const Money& valor, const Money& taxaMensal, const QDate& vencimento, const QDate& hoje)
{
    // When either date is invalid the result is no interest.
    if (!vencimento.isValid() || !hoje.isValid())
        return Money();
    // Interest is simple and daily. Example: valor 100.00 at a monthly rate of 3.00 (30000 units)
    // and 10 days late gives 100 × 30000 × 10 / (10000 × 100 × 30) = 1.00, if Money::Scale is
    // 10000 as the unit comment says. A due date of today or later gives zero.
    const qint64 dias = vencimento.daysTo(hoje);
    if (dias <= 0)
        return Money();
    // valor x (taxa / 100) / 30 x dias, with taxa held as Money (units of 1/10000).
    return valor.scaledBy(taxaMensal.units() * dias, Money::Scale * 100 * 30, Rounding::HalfToEven);
}

// An instalment already requested (DATA_PAG set) accrues no further interest.
Money jurosParcela(const Money& valor, const Money& taxaMensal, const QDate& vencimento, const QDate& dataPagamento,
                   const QDate& hoje)
{
    if (dataPagamento.isValid())
        return Money();
    return juros(valor, taxaMensal, vencimento, hoje);
}

// ------------------------------------------------------------------ customers

ListQuery clientes(Busca busca, const QString& texto)
{
    // Customers that Anulacoes::naoAnulado filters out never appear, whatever the search.
    ListQuery q;
    const QString base = QStringLiteral("SELECT ") + ClienteLista + QStringLiteral(" FROM CLIENTE C WHERE ")
                         + Anulacoes::naoAnulado("C.ID_CLIENTE");
    // Ordering by name with the key as tie-breaker gives equal names a fixed order when the list
    // is read a page at a time.
    q.order = QStringLiteral("C.NOME, C.ID_CLIENTE");
    const QString t = texto.trimmed();
    // Blank text lists every customer the base selects.
    if (t.isEmpty()) {
        q.select = base;
        return q;
    }
    // contemTexto builds the condition and its binding. The binding is captured so it runs when
    // the list's query is prepared.
    if (busca == Busca::Nome) {
        const CondicaoSql c = contemTexto(QStringLiteral("C.NOME"), t);
        q.select = base + QStringLiteral(" AND ") + c.texto;
        q.bind = [c](Sql& s) { c.aplicar(s); };
        return q;
    }
    // A code is at most four characters; anything longer is no customer's.
    if (t.size() > 4) {
        q.select = base + QStringLiteral(" AND 1 = 0");
        return q;
    }
    // The text is compared as typed, so a code is found only in its stored four-digit form, for
    // example "0012" and not "12".
    q.select = base + QStringLiteral(" AND C.COD_CLIENTE = :COD");
    q.bind = [t](Sql& s) { s.bind(QStringLiteral("COD"), t); };
    return q;
}

// When no customer has this id, the result comes back with valido false and its other fields
// empty.
Cliente lerCliente(const QString& idCliente, Database& db)
{
    Sql q(QStringLiteral("SELECT ID_CLIENTE, COD_CLIENTE, NOME, ENDERECO, EXCLUIDO, SPC, MOTIVO_CANCELAMENTO, "
                         "RESTANTE, LIMITE, DATA_SALDO FROM CLIENTE WHERE ID_CLIENTE = :K"),
          db);
    q.bind(QStringLiteral("K"), idCliente).exec();
    Cliente c;
    if (!q.next())
        return c;
    c.valido = true;
    c.id = q.text(QStringLiteral("ID_CLIENTE"));
    c.codigo = q.text(QStringLiteral("COD_CLIENTE"));
    c.nome = q.text(QStringLiteral("NOME"));
    c.endereco = q.text(QStringLiteral("ENDERECO"));
    c.excluido = q.text(QStringLiteral("EXCLUIDO"));
    c.spc = q.text(QStringLiteral("SPC"));
    c.motivoCancelamento = q.text(QStringLiteral("MOTIVO_CANCELAMENTO"));
    c.restante = q.money(QStringLiteral("RESTANTE"));
    c.limite = q.money(QStringLiteral("LIMITE"));
    c.dataSaldo = q.date(QStringLiteral("DATA_SALDO"));
    return c;
}

// ------------------------------------------------------------------ instalments

Sql parcelas(const QString& idCliente, Filtro filtro, Database& db)
{
    // The query comes back already executed, for the caller to walk with next().
    Sql q(textoParcelas(filtro), db);
    q.bind(QStringLiteral("C"), idCliente).exec();
    return q;
}

// These are the seven statement texts the functions above run, each bound by :C.
QStringList consultasDoCliente()
{
    return {textoParcelas(Filtro::Todos), textoParcelas(Filtro::Pagos), textoParcelas(Filtro::APagar), TextoTotais,
            TextoPrimeiroVencimento,      TextoMaximoVarias,             TextoVarias};
}

// Example: position 2 of 3 gives "2/3".
QString textoParcela(int posicao, int quantas)
{
    return QString::number(posicao) + u'/' + QString::number(quantas);
}

// agendados sums the open desk instalments. agendadosJuros adds to each its late interest unless
// it was requested. A zero limit means no limit (semLimite). limiteRestante is the limit minus the
// open total: with limit 500.00 and open 200.00 + 150.00 it is 150.00, and it goes negative when
// the open total exceeds the limit.
Totais totais(const QString& idCliente, const Money& limite, const Money& taxaMensal, const QDate& hoje, Database& db)
{
    Sql q(TextoTotais, db);
    q.bind(QStringLiteral("C"), idCliente).exec();
    Totais t;
    while (q.next()) {
        const Money v = q.money(QStringLiteral("VALOR"));
        t.agendados += v;
        t.agendadosJuros += v + jurosParcela(v, taxaMensal, q.date(QStringLiteral("DATA_VENC")),
                                             q.date(QStringLiteral("DATA_PAG")), hoje);
    }
    t.semLimite = limite.isZero();
    t.limiteRestante = limite - t.agendados;
    return t;
}

// The debt balance plus simple interest on it from `desde` to `hoje`, with the same rule as
// juros().
Money saldoComJuros(const Money& restante, const Money& taxaMensal, const QDate& desde, const QDate& hoje)
{
    return restante + juros(restante, taxaMensal, desde, hoje);
}

// The date is invalid when the customer has nothing open.
QDate primeiroVencimentoAberto(const QString& idCliente, Database& db)
{
    Sql q(TextoPrimeiroVencimento, db);
    q.bind(QStringLiteral("C"), idCliente).exec();
    return q.next() ? q.date(QStringLiteral("V")) : QDate();
}

// ------------------------------------------------------------------ requests

QString formaDoIndice(int indice)
{
    // An index outside the payment-form list gives an empty form, which marcarSolicitada stores as
    // NULL.
    const QStringList& f = Receber::formasPagamento();
    return indice >= 0 && indice < f.size() ? f[indice] : QString();
}

// Blank counts as valid and means booklet 0. Otherwise only one to nine ASCII digits pass, so a
// sign, a space or a tenth digit is refused. Nine digits always fit in an int (999999999).
bool talaoValido(const QString& texto, int* talao)
{
    const QString t = texto.trimmed();
    if (t.isEmpty()) {
        if (talao)
            *talao = 0;
        return true;
    }
    if (t.size() > 9)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    if (talao)
        *talao = t.toInt();
    return true;
}

// Example: valor 100.00, requested parcela 80.00, desconto 10.00, multa 5.00 gives 100 − 80 − 10 +
// 5 = 15.00 left to pay later. A negative result is refused by solicitar.
Money restante(const Money& valor, const Money& desconto, const Money& multa, const Money& parcela)
{
    return valor - parcela - desconto + multa;
}

QString solicitar(const PedidoUma& p, Database& db)
{
    int talao = 0;
    // The booklet is checked once, before the attempt, as it does not depend on the database.
    if (!talaoValido(p.talao, &talao))
        return QStringLiteral("O Talão deve ser um Número!");
    // Every read and write of the attempt sits in this lambda, so a conflicting attempt can start
    // again from a fresh reading. A non-empty result is the refusal to show the clerk.
    return retryOnConflict(QStringLiteral("A solicitação não foi registrada"), [&]() -> QString {
        Transaction tx(db);
        const Linha l = lerLinha(p.idDetalhe, db);
        // Gone with its sale (deleted at another workstation) says so.
        if (!l.existe || l.pagamento.isValid() || l.baixa.isValid())
            return recusaParcelaSumida(l.existe ? l.idReceber : p.idReceber, JaSolicitada, db);
        // The instalment's sale first, as its deletion takes it: one waits for the other.
        if (!travarVendaDaConta(l.idReceber, db))
            return VendaJaExcluida;
        // The remainder is worked out from the value as read now, not the one the screen showed.
        const Money resto = restante(l.valor, p.desconto, p.multa, p.parcela);
        if (resto.isNegative())
            return QStringLiteral("O Valor da Parcela é Maior que o Valor com Desconto e Multa! "
                                  "O Restante não pode ficar Negativo.");
        // Only when the requested amount differs from the line's value is the value rewritten and
        // the discount, penalty and remainder recorded. An amount equal to the value writes none
        // of them.
        const bool muda = p.parcela != l.valor;
        if (!marcarSolicitada(p.idDetalhe, muda ? QVariant::fromValue(p.parcela) : QVariant(), talao, p.forma, db))
            return JaSolicitada;
        int idDesconto = 0, idMulta = 0, idRestante = 0;
        if (muda) {
            const QDate hoje = Clock::today();
            const QVariant venda = vendaDaConta(l.idReceber, db);
            // The discount is written as '+', lowering the debt, and the penalty as '-', raising
            // it. Each row is tied to the instalment's sale through lancarDaParcela.
            if (!p.desconto.isZero())
                idDesconto = lancarDaParcela(p.idCliente, venda, u'+', p.desconto, QStringLiteral("Desconto Autorizado"),
                                             hoje, db);
            if (!p.multa.isZero())
                idMulta = lancarDaParcela(p.idCliente, venda, u'-', p.multa, QStringLiteral("Multa Autorizada"), hoje, db);
            // A zero remainder creates no receivable. Otherwise one is created, due on the date
            // the clerk gave (dataResta).
            if (!resto.isZero())
                idRestante = criarRestante(p.idCliente, resto, p.dataResta, venda, db);
        }
        // This runs whether or not the amount changed, so every request leaves a SOLICITACAO_BAIXA
        // record for corrigirSolicitacao or retirarSolicitacaoParcial to undo.
        guardarAnterior(p.idDetalhe, l.valor, l.talao, idRestante, idDesconto, idMulta, db);
        tx.commit();
        return QString();
    }, db);
}

// This is the most solicitarVarias can ask for: the sum of the open instalments that are not
// requested.
Money maximoVarias(const QString& idCliente, Database& db)
{
    Sql q(TextoMaximoVarias, db);
    q.bind(QStringLiteral("C"), idCliente).exec();
    return q.next() ? q.money(QStringLiteral("T")) : Money();
}

ResultadoVarias solicitarVarias(const PedidoVarias& p, Database& db)
{
    ResultadoVarias r;
    int talao = 0;
    if (!talaoValido(p.talao, &talao)) {
        r.recusa = QStringLiteral("O Talão deve ser um Número!");
        return r;
    }
    // Zero or a negative amount gives an empty result with nothing written.
    if (p.valor.isNegative() || p.valor.isZero())
        return r;
    // The receivables an attempt reached: one that another workstation's deletion made start
    // again is gone from the next reading, and still tells why.
    QSet<int> contasLidas;
    return retryOnConflict(QStringLiteral("A solicitação não foi registrada"), [&] {
        ResultadoVarias res;
        Transaction tx(db);
        Sql q(TextoVarias, db);
        q.bind(QStringLiteral("C"), p.idCliente).exec();
        Money solicitado;
        bool vendaDesfeita = false;
        // The loop stops once the amount is used up, or when the open instalments run out.
        while (p.valor > solicitado && q.next()) {
            const int id = q.integer(QStringLiteral("ID_RECEBER_DETALHE"));
            contasLidas.insert(q.integer(QStringLiteral("ID_RECEBER")));
            // Each instalment's sale first, as its deletion takes it: one waits for the other.
            // An instalment of a sale already undone is not asked for.
            if (!travarVendaDaConta(q.integer(QStringLiteral("ID_RECEBER")), db)) {
                vendaDesfeita = true;
                continue;
            }
            const Money valor = q.money(QStringLiteral("VALOR"));
            const QVariant talaoAnterior = q.isNull(QStringLiteral("TALAO")) ? QVariant()
                                                                              : QVariant(q.integer(QStringLiteral("TALAO")));
            const Money resto = p.valor - solicitado;
            if (resto >= valor) {
                // A line taken elsewhere since the reading throws a conflict, so the whole attempt
                // rolls back and runs again.
                if (!marcarSolicitada(id, QVariant(), talao, p.forma, db))
                    throw SqlError::conflict(QStringLiteral("A solicitação não foi registrada"));
                solicitado += valor;
                guardarAnterior(id, valor, talaoAnterior, 0, 0, 0, db);
            } else {
                if (!marcarSolicitada(id, QVariant::fromValue(resto), talao, p.forma, db))
                    throw SqlError::conflict(QStringLiteral("A solicitação não foi registrada"));
                res.idRestante = criarRestante(p.idCliente, valor - resto, q.date(QStringLiteral("DATA_VENC")),
                                               vendaDaConta(q.integer(QStringLiteral("ID_RECEBER")), db), db);
                guardarAnterior(id, valor, talaoAnterior, res.idRestante, 0, 0, db);
                // Setting solicitado to the full amount ends the loop after this partial
                // instalment.
                solicitado = p.valor;
            }
            ++res.solicitadas;
        }
        // The amount the screen offered is no longer open (a sale deleted, an instalment
        // requested or settled elsewhere since it was read): nothing is asked for, and the
        // clerk is told why.
        if (solicitado < p.valor) {
            // The receivables of every attempt are asked, because a sale deleted during an earlier
            // attempt no longer shows in this reading.
            for (auto c = contasLidas.cbegin(); !vendaDesfeita && c != contasLidas.cend(); ++c)
                vendaDesfeita = recusaParcelaSumida(*c, QString(), db) == VendaJaExcluida;
            return ResultadoVarias{vendaDesfeita ? VendaJaExcluida : ParcelasMudaram, 0, 0};
        }
        // The commit happens only when the whole amount was requested. A shortfall returns above
        // without committing.
        tx.commit();
        return res;
    }, db);
}

// A history row that no longer exists is not an error: the transaction commits with nothing
// changed.
void removerHistorico(int idHistorico, Database& db)
{
    Transaction tx(db);
    Sql h(QStringLiteral("SELECT ID_CLIENTE, TIPO, VALOR FROM HISTORICO_CREDIARIO WHERE ID_HISTORICO = :K"), db);
    h.bind(QStringLiteral("K"), idHistorico).exec();
    if (!h.next()) {
        tx.commit();
        return;
    }
    const QString cliente = h.text(QStringLiteral("ID_CLIENTE"));
    // The customer's key is checked here, before that customer's later balances are rewritten.
    serializeCheck(QStringLiteral("CRED:") + cliente, db);
    // A payment ('+') raised every later balance; a debt ('-') lowered it.
    const Money valor = h.money(QStringLiteral("VALOR"));
    // Example: removing a '+' of 30.00 lowers SALDO by 30.00 on every later row of the customer.
    // Removing a '-' of 30.00 raises them by 30.00.
    const Money ajuste = h.text(QStringLiteral("TIPO")) == QLatin1String("+") ? -valor : valor;
    // Only rows with a higher ID_HISTORICO are treated as later and moved.
    Sql(QStringLiteral("UPDATE HISTORICO_CREDIARIO SET SALDO = SALDO + :A WHERE ID_CLIENTE = :C AND ID_HISTORICO > :K"),
        db)
        .bind(QStringLiteral("A"), ajuste)
        .bind(QStringLiteral("C"), cliente)
        .bind(QStringLiteral("K"), idHistorico)
        .exec();
    Sql(QStringLiteral("DELETE FROM HISTORICO_CREDIARIO WHERE ID_HISTORICO = :K"), db)
        .bind(QStringLiteral("K"), idHistorico)
        .exec();
    tx.commit();
}

// The rows to remove are those written with the sale's own key, plus one payment row matched for
// each settled store-credit instalment of the sale. They are all gathered first and only then
// removed.
void removerHistoricoDaVenda(int idPedido, Database& db)
{
    QList<int> ids;
    Sql proprias(QStringLiteral("SELECT ID_HISTORICO FROM HISTORICO_CREDIARIO WHERE ID_PEDIDO = :K"), db);
    proprias.bind(QStringLiteral("K"), idPedido).exec();
    while (proprias.next())
        ids << proprias.integer(0);
    // Each settled instalment's payment row, written with no sale: the latest one that matches,
    // each row taken once.
    Sql pagas(QStringLiteral("SELECT R.ID_CLIENTE, D.VALOR, D.DATA_BAIXA, "
                             "CAST('(TR' || COALESCE(D.TALAO, 0) || ') (TV' || COALESCE(CAST(P.TALAO AS VARCHAR(11)), '') "
                             "|| ') ' || COALESCE(R.DESCRICAO, '') AS VARCHAR(122)) AS NA_BAIXA, "
                             "CAST('RECEBIMENTO DE PARCELA - ' || COALESCE(R.DESCRICAO, '') AS VARCHAR(122)) AS NO_RECEBIMENTO "
                             "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                             "LEFT JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO "
                             "WHERE R.ID_PEDIDO = :K AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NOT NULL "
                             "AND R.ID_CLIENTE IS NOT NULL ORDER BY D.ID_RECEBER_DETALHE"),
              db);
    pagas.bind(QStringLiteral("K"), idPedido).exec();
    while (pagas.next()) {
        Sql h(QStringLiteral("SELECT ID_HISTORICO FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :C AND ID_PEDIDO = 0 "
                             "AND TIPO = '+' AND VALOR = :V AND DATA = :D AND (DESCRICAO = :B OR DESCRICAO = :R) "
                             "ORDER BY ID_HISTORICO DESC"),
              db);
        h.bind(QStringLiteral("C"), pagas.text(QStringLiteral("ID_CLIENTE")))
            .bind(QStringLiteral("V"), pagas.money(QStringLiteral("VALOR")))
            .bind(QStringLiteral("D"), pagas.date(QStringLiteral("DATA_BAIXA")))
            .bind(QStringLiteral("B"), pagas.text(QStringLiteral("NA_BAIXA")))
            .bind(QStringLiteral("R"), pagas.text(QStringLiteral("NO_RECEBIMENTO")))
            .exec();
        // Taking the newest row not already in ids lets two equal payments on the same day map to
        // two different rows, not the same one twice.
        while (h.next()) {
            const int id = h.integer(0);
            if (!ids.contains(id)) {
                ids << id;
                break;
            }
        }
    }
    // Each row goes through removerHistorico so the later balances follow each removal.
    for (int id : std::as_const(ids))
        removerHistorico(id, db);
}

// The sale is chosen in order: ID_PEDIDO when above zero, else ID_PEDIDO_ORIGEM when set.
// Otherwise a remainder gives null (its sale unknown) and any other receivable gives 0. A missing
// receivable also gives null.
QVariant vendaDaConta(int idReceber, Database& db)
{
    Sql q(QStringLiteral("SELECT ID_PEDIDO, ID_PEDIDO_ORIGEM, DESCRICAO FROM RECEBER WHERE ID_RECEBER = :R"), db);
    q.bind(QStringLiteral("R"), idReceber).exec();
    if (!q.next())
        return QVariant();
    if (q.integer(QStringLiteral("ID_PEDIDO")) > 0)
        return q.integer(QStringLiteral("ID_PEDIDO"));
    if (!q.isNull(QStringLiteral("ID_PEDIDO_ORIGEM")))
        return q.integer(QStringLiteral("ID_PEDIDO_ORIGEM"));
    return q.text(QStringLiteral("DESCRICAO")) == DescricaoRestante ? QVariant() : QVariant(0);
}

// The sale recorded on the history row is worked out from the receivable by vendaDaConta.
int lancarDaConta(const QString& idCliente, int idReceber, QChar tipo, const Money& valor, const QString& descricao,
                  const QDate& data, Database& db)
{
    Transaction tx(db);
    const int id = lancarDaParcela(idCliente, vendaDaConta(idReceber, db), tipo, valor, descricao, data, db);
    tx.commit();
    return id;
}

// A null sale has nothing to lock and counts as workable.
bool travarVendaDaConta(int idReceber, Database& db)
{
    const QVariant venda = vendaDaConta(idReceber, db);
    return venda.isNull() || travarVenda(venda.toInt(), db);
}

bool travarVenda(int idPedido, Database& db)
{
    // A key of zero or less is no sale, so there is nothing to lock and nothing undone.
    if (idPedido <= 0)
        return true;
    // This no-op UPDATE takes the order row's write lock. Another transaction deleting or locking
    // the same sale then waits for this one, or meets a conflict.
    const int linhas = Sql(QStringLiteral("UPDATE PEDIDO SET ID_PEDIDO = ID_PEDIDO WHERE ID_PEDIDO = :K"), db)
                           .bind(QStringLiteral("K"), idPedido)
                           .exec()
                           .rowsAffected();
    // RDB$DATABASE is Firebird's one-row table, so the three counts come back in a single row.
    Sql q(QStringLiteral("SELECT (SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :K), "
                         "(SELECT COUNT(*) FROM RECEBER WHERE ID_PEDIDO = :K AND EXCLUIDO = 'S'), "
                         "(SELECT COUNT(*) FROM RECEBER WHERE ID_PEDIDO = :K) FROM RDB$DATABASE"),
          db);
    q.bind(QStringLiteral("K"), idPedido).exec();
    q.next();
    // A sale in ANULACAO, or with any receivable marked deleted, counts as undone.
    if (q.integer(0) > 0 || q.integer(1) > 0)
        return false;
    // The desk's cancellation removes the order row with its receivables. A receivable whose
    // order row an older program lost has nothing to lock and stays workable.
    return linhas > 0 || q.integer(2) > 0;
}

// The result is VendaJaExcluida when the receivable's sale is gone or undone, otherwise `senao`. A
// key of zero or less gives `senao` at once.
QString recusaParcelaSumida(int idReceber, const QString& senao, Database& db)
{
    if (idReceber <= 0)
        return senao;
    Sql q(QStringLiteral("SELECT EXCLUIDO FROM RECEBER WHERE ID_RECEBER = :R"), db);
    q.bind(QStringLiteral("R"), idReceber).exec();
    // Only the undoing of a sale removes a receivable (the desk's cancellation of a sale, and
    // of the remainders its instalments left).
    if (!q.next() || q.text(0) == QLatin1String("S"))
        return VendaJaExcluida;
    // A remainder without an origin, or a receivable of no sale, gives `senao`.
    const QVariant venda = vendaDaConta(idReceber, db);
    if (venda.isNull() || venda.toInt() <= 0)
        return senao;
    Sql v(QStringLiteral("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :K"), db);
    v.bind(QStringLiteral("K"), venda.toInt()).exec();
    return v.next() && v.integer(0) > 0 ? VendaJaExcluida : senao;
}

// Gives an empty string when done, otherwise a refusal built with `verbo`. Every check runs before
// the first delete, so a refusal returns having written nothing.
QString desfazerDaVenda(int idPedido, const QString& verbo, Database& db)
{
    Transaction tx(db);
    // An instalment refinanced or rolled into the debt balance is owed now on another account
    // (the refinancing's, the customer's balance), which may have been paid or refinanced in
    // turn: the sale can't be taken back without it.
    Sql movidas(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                               "WHERE R.ID_PEDIDO = :P AND D.DATA_BAIXA IS NOT NULL AND D.FORMA_PAG IN (:F1, :F2)"),
                db);
    // Lines settled as refinancing or as moved to the debt balance block the undoing.
    movidas.bind(QStringLiteral("P"), idPedido)
        .bind(QStringLiteral("F1"), Receber::Refinanciamento)
        .bind(QStringLiteral("F2"), Receber::DividaRestante)
        .exec();
    movidas.next();
    if (movidas.integer(QStringLiteral("N")) > 0)
        return QStringLiteral("Impossível ") + verbo
               + QStringLiteral(", uma Parcela desta Venda foi Refinanciada ou Passada para o Saldo Devedor no Crediário! "
                                "Nada foi Alterado.");
    Sql d(QStringLiteral("SELECT DATA_PEDIDO FROM PEDIDO WHERE ID_PEDIDO = :P"), db);
    d.bind(QStringLiteral("P"), idPedido).exec();
    // When the order row has no date, 1900-01-01 is used below, so every undated-sale row counts
    // from any date.
    const QDate dataVenda = d.next() ? d.date(QStringLiteral("DATA_PEDIDO")) : QDate();

    // The sale's customers (one, unless its receivable changed hands) and its first receivable:
    // a remainder made after it has a higher key.
    struct Cliente {
        QString id;
        int primeiraConta = 0;
    };
    QList<Cliente> clientes;
    // Grouping by customer gives each customer's lowest receivable key for the sale. The check of
    // remainders written without an origin compares against it.
    Sql c(QStringLiteral("SELECT ID_CLIENTE, MIN(ID_RECEBER) AS PRIMEIRA FROM RECEBER WHERE ID_PEDIDO = :P "
                         "AND ID_CLIENTE IS NOT NULL GROUP BY ID_CLIENTE"),
          db);
    c.bind(QStringLiteral("P"), idPedido).exec();
    while (c.next())
        clientes.append({c.text(QStringLiteral("ID_CLIENTE")), c.integer(QStringLiteral("PRIMEIRA"))});

    QList<int> restantes;
    for (const Cliente& cl : std::as_const(clientes)) {
        // A remainder that was requested, settled or rolled into the debt balance moved its money
        // or its debt on: it is not taken back behind the cash desk's or the balance's back.
        Sql r(QStringLiteral("SELECT R.ID_RECEBER, (SELECT COUNT(*) FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER "
                             "AND (D.DATA_PAG IS NOT NULL OR D.DATA_BAIXA IS NOT NULL)) AS USADAS FROM RECEBER R "
                             "WHERE R.ID_CLIENTE = :C AND R.ID_PEDIDO_ORIGEM = :P AND R.ID_PEDIDO = 0 AND R.EXCLUIDO = 'N'"),
              db);
        r.bind(QStringLiteral("C"), cl.id).bind(QStringLiteral("P"), idPedido).exec();
        while (r.next()) {
            if (r.integer(QStringLiteral("USADAS")) > 0)
                return QStringLiteral("Impossível ") + verbo
                       + QStringLiteral(", o Restante de Parcela desta Venda já foi Solicitado ou Baixado no Crediário! "
                                        "Nada foi Alterado.");
            restantes << r.integer(QStringLiteral("ID_RECEBER"));
        }
        // What an older version wrote beside an instalment without saying of which sale, dated
        // from this sale on: it may be this sale's, and is not left behind nor taken by guess.
        Sql h(QStringLiteral("SELECT COUNT(*) AS N FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :C AND ID_PEDIDO = 0 "
                             "AND ID_PEDIDO_ORIGEM IS NULL AND DESCRICAO IN ('Desconto Autorizado', 'Multa Autorizada', "
                             "'Parcela Cancelada') AND (DATA >= :D OR DATA IS NULL)"),
              db);
        h.bind(QStringLiteral("C"), cl.id)
            .bind(QStringLiteral("D"), dataVenda.isValid() ? dataVenda : QDate(1900, 1, 1))
            .exec();
        h.next();
        // These are open remainders with no origin, made after the sale's first receivable, that
        // may have come from this sale.
        Sql v(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER R WHERE R.ID_CLIENTE = :C AND R.ID_PEDIDO = 0 "
                             "AND R.ID_PEDIDO_ORIGEM IS NULL AND R.DESCRICAO = :R AND R.EXCLUIDO = 'N' AND R.ID_RECEBER > :K "
                             "AND EXISTS (SELECT 1 FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER "
                             "AND D.DATA_BAIXA IS NULL)"),
              db);
        v.bind(QStringLiteral("C"), cl.id)
            .bind(QStringLiteral("R"), DescricaoRestante)
            .bind(QStringLiteral("K"), cl.primeiraConta)
            .exec();
        v.next();
        if (h.integer(QStringLiteral("N")) > 0 || v.integer(QStringLiteral("N")) > 0)
            return QStringLiteral("Impossível ") + verbo
                   + QStringLiteral(", o Crediário deste Cliente tem Desconto, Multa, Parcela Cancelada ou Restante de "
                                    "Parcela Lançado por uma Versão Anterior sem a Venda a que Pertence! Nada foi Alterado.");
    }

    // Each remainder found above is removed with its request records and its lines, after every
    // check has passed.
    for (int r : std::as_const(restantes)) {
        Sql(QStringLiteral("DELETE FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE IN "
                           "(SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE WHERE ID_RECEBER = :R)"),
            db)
            .bind(QStringLiteral("R"), r)
            .exec();
        Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER = :R"), db).bind(QStringLiteral("R"), r).exec();
        Sql(QStringLiteral("DELETE FROM RECEBER WHERE ID_RECEBER = :R"), db).bind(QStringLiteral("R"), r).exec();
    }
    // Each customer's history rows tied to this sale through ID_PEDIDO_ORIGEM are removed newest
    // first, through removerHistorico.
    for (const Cliente& cl : std::as_const(clientes)) {
        QList<int> ids;
        Sql h(QStringLiteral("SELECT ID_HISTORICO FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :C AND ID_PEDIDO_ORIGEM = :P "
                             "AND ID_PEDIDO = 0 ORDER BY ID_HISTORICO DESC"),
              db);
        h.bind(QStringLiteral("C"), cl.id).bind(QStringLiteral("P"), idPedido).exec();
        while (h.next())
            ids << h.integer(0);
        for (int id : std::as_const(ids))
            removerHistorico(id, db);
    }
    // The requests on the sale's own lines go with them.
    Sql(QStringLiteral("DELETE FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE IN (SELECT D.ID_RECEBER_DETALHE "
                       "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER WHERE R.ID_PEDIDO = :P)"),
        db)
        .bind(QStringLiteral("P"), idPedido)
        .exec();
    tx.commit();
    return QString();
}

namespace {

// Takes back what the request on the instalment wrote, as SOLICITACAO_BAIXA keeps it: its
// remainder receivable, its discount and penalty history rows (the later balances following),
// the instalment's value and booklet. False, having written nothing, when the remainder was
// requested or settled since.
bool desfazerSolicitacao(int idDetalhe, Database& db)
{
    // The record is read before anything changes, as it names the remainder and history rows to
    // remove.
    Sql a(QStringLiteral("SELECT VALOR_ANTERIOR, TALAO_ANTERIOR, ID_RECEBER_RESTANTE, ID_HISTORICO_DESCONTO, "
                         "ID_HISTORICO_MULTA FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE = :K"),
          db);
    a.bind(QStringLiteral("K"), idDetalhe).exec();
    // An instalment without a record has nothing to restore, which counts as success.
    if (!a.next())
        return true;
    const int restante = a.integer(QStringLiteral("ID_RECEBER_RESTANTE"));
    if (restante > 0) {
        // The remainder goes only while nothing was done with it.
        Sql u(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE WHERE ID_RECEBER = :R "
                             "AND (DATA_PAG IS NOT NULL OR DATA_BAIXA IS NOT NULL)"),
              db);
        u.bind(QStringLiteral("R"), restante).exec();
        u.next();
        if (u.integer(QStringLiteral("N")) > 0)
            return false;
        Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER = :R"), db).bind(QStringLiteral("R"), restante).exec();
        Sql(QStringLiteral("DELETE FROM RECEBER WHERE ID_RECEBER = :R"), db).bind(QStringLiteral("R"), restante).exec();
    }
    // The discount and penalty rows are removed with their balances moved, each only if it was
    // written.
    for (const char* col : {"ID_HISTORICO_DESCONTO", "ID_HISTORICO_MULTA"})
        if (const int h = a.integer(QString::fromLatin1(col)); h > 0)
            removerHistorico(h, db);
    // The value and booklet are restored from before the request. DATA_PAG and FORMA_PAG are left
    // for the caller to clear.
    Sql volta(QStringLiteral("UPDATE RECEBER_DETALHE SET VALOR = :V, TALAO = :T WHERE ID_RECEBER_DETALHE = :K"), db);
    volta.bind(QStringLiteral("V"), a.money(QStringLiteral("VALOR_ANTERIOR"))).bind(QStringLiteral("K"), idDetalhe);
    if (a.isNull(QStringLiteral("TALAO_ANTERIOR")))
        volta.bindNull(QStringLiteral("T"), QMetaType::Int);
    else
        volta.bind(QStringLiteral("T"), a.integer(QStringLiteral("TALAO_ANTERIOR")));
    volta.exec();
    Sql(QStringLiteral("DELETE FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE = :K"), db)
        .bind(QStringLiteral("K"), idDetalhe)
        .exec();
    return true;
}

} // namespace

// The request is undone in full: the line is cleared and the request's record reverted, then the
// receivable's state is refreshed. Refuses when the sale is undone, the line holds no open
// request, or the remainder was used since.
QString corrigirSolicitacao(int idDetalhe, Database& db)
{
    return retryOnConflict(QStringLiteral("A solicitação não foi corrigida"), [&]() -> QString {
        Transaction tx(db);
        const Linha l = lerLinha(idDetalhe, db);
        // The instalment's sale first, as every road that changes a sale's instalments takes
        // it: the sales list's deletion of the sale and this correction run one after the other.
        if (l.existe && !travarVendaDaConta(l.idReceber, db))
            return VendaJaExcluida;
        // The line is cleared only while it is requested and not settled, so a settlement made
        // elsewhere in the meantime makes rowsAffected 0.
        Sql limpa(QStringLiteral("UPDATE RECEBER_DETALHE SET FORMA_PAG = NULL, DATA_PAG = NULL "
                                 "WHERE ID_RECEBER_DETALHE = :K AND DATA_PAG IS NOT NULL AND DATA_BAIXA IS NULL"),
                  db);
        limpa.bind(QStringLiteral("K"), idDetalhe).exec();
        if (!l.existe || limpa.rowsAffected() != 1)
            return QStringLiteral("Esta Parcela não Possui Solicitação em Aberto! Nada foi Alterado.");
        if (!desfazerSolicitacao(idDetalhe, db))
            return QStringLiteral("O Restante desta Solicitação já foi Solicitado ou Baixado! "
                                  "A Correção não foi Realizada.");
        Receber::atualizarSituacao(l.idCliente, l.idReceber, db);
        tx.commit();
        return QString();
    }, db);
}

// Only a partial request is withdrawn, one whose VALOR differs from the value kept before it. A
// missing line, a request for the full value, or a line without a request returns empty with
// nothing changed.
QString retirarSolicitacaoParcial(int idDetalhe, Database& db)
{
    Transaction tx(db);
    Sql q(QStringLiteral("SELECT D.VALOR, D.TALAO, S.VALOR_ANTERIOR FROM RECEBER_DETALHE D "
                         "JOIN SOLICITACAO_BAIXA S ON S.ID_RECEBER_DETALHE = D.ID_RECEBER_DETALHE "
                         "WHERE D.ID_RECEBER_DETALHE = :K AND D.DATA_PAG IS NOT NULL AND D.DATA_BAIXA IS NULL"),
          db);
    q.bind(QStringLiteral("K"), idDetalhe).exec();
    if (!q.next() || q.money(QStringLiteral("VALOR")) == q.money(QStringLiteral("VALOR_ANTERIOR"))) {
        tx.commit();
        return QString();
    }
    // This text names the requested value and its booklet, with 0 shown when there is no booklet,
    // and opens the refusal below.
    const QString pedido = QStringLiteral("A Parcela tem Solicitação de Baixa de R$ %1 no Talão %2")
                               .arg(q.money(QStringLiteral("VALOR")).format())
                               .arg(q.isNull(QStringLiteral("TALAO")) ? 0 : q.integer(QStringLiteral("TALAO")));
    if (!desfazerSolicitacao(idDetalhe, db))
        return pedido + QStringLiteral(" cujo Restante já foi Solicitado ou Baixado! Corrija a Solicitação no Crediário. "
                                       "Nada foi Alterado.");
    // The request marks are cleared only after desfazerSolicitacao has restored the value, so the
    // line is open again at its old amount.
    Sql(QStringLiteral("UPDATE RECEBER_DETALHE SET FORMA_PAG = NULL, DATA_PAG = NULL WHERE ID_RECEBER_DETALHE = :K"), db)
        .bind(QStringLiteral("K"), idDetalhe)
        .exec();
    tx.commit();
    return QString();
}

} // namespace Crediario
