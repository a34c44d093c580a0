#include "Pagar.h"

#include "Anulacoes.h"
#include "CadReceber.h"
#include "Cheques.h"
#include "Clock.h"
#include "Concurrency.h"
#include "ControleCaixa.h"
#include "Fornecedores.h"
#include "PesquisaTexto.h"
#include "Receber.h"
#include "Sessao.h"

#include <QTime>
#include <algorithm>

namespace Pagar {

namespace {

// The largest amount a NUMERIC(15,2) column holds.
const Money Maximo = Money::fromCents(999'999'999'999'999LL);

QString dataCurta(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

void registrarEntradaCaixa(const Money& valor, const QString& descricao, Database& db, const QString& origem)
{
    const QDateTime agora = Clock::now();
    Sql(QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO, ORIGEM, ID_CAIXA) "
                       "VALUES (:D, :H, :V, :DS, :T, :U, :O, ")
            + sqlCaixaAberto() + QStringLiteral(")"),
        db)
        .bind(QStringLiteral("D"), agora.date())
        .bind(QStringLiteral("H"), QTime(agora.time().hour(), agora.time().minute(), agora.time().second()))
        .bind(QStringLiteral("V"), valor)
        .bind(QStringLiteral("DS"), descricao.left(250))
        .bind(QStringLiteral("T"), Receber::Dinheiro)
        .bind(QStringLiteral("U"), Sessao::atual().usuario.left(10))
        .bind(QStringLiteral("O"), origem.left(20))
        .exec();
}

namespace {

// Money of a paid instalment back into the open register's cash. The day statement counts a
// payment by its instalment (paid without cheque) or by its withdrawal row (cheque). A payment
// of the open register is simply undone there: its instalment leaves the day with its money.
// A payment of an earlier register stays that register's exit (a cheque's by its withdrawal
// row; one without cheque by its instalment, kept and marked out of its payable: see
// tirarDaConta) and the money comes back as an entry of the open register naming the
// payable. Returns whether it came back so. Throws Recusa (the register's message was shown).
bool devolver(int idPagar, const QString& descricao, const Money& valor, const QDate& pago, int idCaixa, bool comCheque,
              Database& db)
{
    if (ControleCaixa(u'+', valor.format(), QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
        throw Recusa{};
    if (!comCheque && !deCaixaAnterior(pago, idCaixa, db))
        return false;
    registrarEntradaCaixa(valor,
                          QStringLiteral("DEVOLUÇÃO DE PAGAMENTO DA CONTA A PAGAR N.º ") + QString::number(idPagar)
                              + QStringLiteral(" (") + descricao + u')',
                          db);
    return true;
}

// A paid instalment without cheque whose money came back in a later register: it stays its
// own register's exit, no longer part of its payable.
void tirarDaConta(int idParcela, Database& db)
{
    Sql(QStringLiteral("UPDATE PAGAR_DETALHE SET FORA_DA_CONTA = 'S' WHERE ID_PAGAR_DETALHE = :K"), db)
        .bind(QStringLiteral("K"), idParcela)
        .exec();
}

QString cauda(const Money& valor, const QString& descricao)
{
    return QStringLiteral("de Valor -> R$ ") + valor.format() + QStringLiteral(" (") + descricao + u')';
}

// The cash out of the register for an instalment paid in this opening; a cheque's payment
// leaves its withdrawal row and clears the cheque.
void pagarNoCaixa(const Money& valor, int codigoCheque, const std::optional<Cheque>& cheque,
                  const QString& nomeFornecedor, const QString& descricao, Database& db)
{
    if (ControleCaixa(u'-', valor.format(), QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
        throw Recusa{};
    RegistrarLog(QStringLiteral("Registrou Pagamento de Conta a Pagar ") + cauda(valor, descricao), db);
    if (codigoCheque <= 0)
        return;
    Receber::registrarRetirada(valor, descricaoPagamentoCheque(cheque.value_or(Cheque{}), nomeFornecedor),
                               Receber::Dinheiro, db, Receber::Origem::Pagar);
    Sql(QStringLiteral("UPDATE CHEQUE SET SITUACAO = 'O', DATA_COMPENSACAO = :D WHERE COD_GERAL_CHEQUE = :K"), db)
        .bind(QStringLiteral("D"), Clock::today())
        .bind(QStringLiteral("K"), codigoCheque)
        .exec();
    RegistrarLog(QStringLiteral("Registrou Compensação de Cheque a Pagar de Código -> R$ ") + QString::number(codigoCheque)
                     + QStringLiteral(" (") + valor.format() + u')',
                 db);
}

// The supplier's name as the supplier choosers know it: a deleted supplier's is blank.
QString fornecedorNaoExcluido()
{
    return QStringLiteral("LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = P.ID_FORNECEDOR AND ")
        + Anulacoes::naoAnulado("F.ID_FORNECEDOR") + u' ';
}

// The status as stored, except that a payable stored "to fall due" whose open instalment has
// fallen due since its last save is shown late: time alone writes no status.
const QString SituacaoHoje = QStringLiteral(
    "CASE WHEN P.SITUACAO = 'V' AND EXISTS (SELECT 1 FROM PAGAR_DETALHE DV WHERE DV.ID_PAGAR = P.ID_PAGAR "
    "AND DV.DATA_PAG IS NULL AND DV.DATA_VENC < CAST(:HOJE AS DATE)) THEN CAST('A' AS CHAR(1)) ELSE P.SITUACAO END AS SITUACAO");

// How many instalments were paid when the list read the payable: its deletion gives back
// exactly those payments (see excluir()).
const QString ParcelasPagas = QStringLiteral(
    ", (SELECT COUNT(*) FROM PAGAR_DETALHE DP WHERE DP.ID_PAGAR = P.ID_PAGAR AND DP.DATA_PAG IS NOT NULL AND DP.FORA_DA_CONTA IS NULL) AS PARCELAS_PAGAS");

QString selecaoLista()
{
    return QStringLiteral("SELECT P.ID_PAGAR, P.DESCRICAO, P.VALOR, P.ID_FORNECEDOR, P.ID_ENTRADA_MATERIA, P.EXCLUIDO, ")
        + SituacaoHoje + ParcelasPagas + QStringLiteral(", F.NOME AS FORNECEDOR FROM PAGAR P ") + fornecedorNaoExcluido()
        + QStringLiteral("WHERE P.EXCLUIDO = 'N'");
}

// Binds today's date for the status, after the query's own values.
void comHoje(ListQuery& q)
{
    const QDate hoje = Clock::today();
    q.bind = [proprio = q.bind, hoje](Sql& s) {
        if (proprio)
            proprio(s);
        s.bind(QStringLiteral("HOJE"), hoje);
    };
}

} // namespace

// ---- status

QChar situacaoParcela(const QDate& vencimento, const QDate& pagamento, const QDate& hoje)
{
    if (pagamento.isValid())
        return u'O';
    return vencimento.isValid() && vencimento < hoje ? u'A' : u'V';
}

QString textoSituacao(QChar s)
{
    if (s == u'A')
        return QStringLiteral("Atraso");
    if (s == u'V')
        return QStringLiteral("A Vencer");
    if (s == u'O')
        return QStringLiteral("OK");
    return {};
}

QChar situacaoPagar(int idPagar, Database& db)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS ABERTAS, SUM(CASE WHEN DATA_VENC < :HOJE THEN 1 ELSE 0 END) AS ATRASADAS "
                         "FROM PAGAR_DETALHE WHERE ID_PAGAR = :P AND DATA_PAG IS NULL AND FORA_DA_CONTA IS NULL"),
          db);
    q.bind(QStringLiteral("HOJE"), Clock::today()).bind(QStringLiteral("P"), idPagar).exec();
    q.next();
    if (q.integer(QStringLiteral("ABERTAS")) == 0)
        return u'O';
    return q.integer(QStringLiteral("ATRASADAS")) > 0 ? u'A' : u'V';
}

void atualizarSituacao(int idPagar, Database& db)
{
    Sql(QStringLiteral("UPDATE PAGAR SET SITUACAO = :S WHERE ID_PAGAR = :P"), db)
        .bind(QStringLiteral("S"), QString(situacaoPagar(idPagar, db)))
        .bind(QStringLiteral("P"), idPagar)
        .exec();
}

QString descricaoPagamentoCheque(const Cheque& c, const QString& nomeFornecedor)
{
    return QStringLiteral("PAGAMENTO DE CHEQUE N.º ") + QString::number(c.numero) + QStringLiteral(" (") + c.banco
        + QStringLiteral(") A ") + nomeFornecedor;
}

// ---- one opening of the entry form

Lancamento Lancamento::novo(Database& db)
{
    Lancamento l;
    l.m_id = int(nextKey(QStringLiteral("GEN_ID_PAGAR"), db));
    l.m_novo = true;
    return l;
}

Lancamento Lancamento::existente(int idPagar, Database& db)
{
    Sql h(QStringLiteral("SELECT DESCRICAO, VALOR, ID_FORNECEDOR FROM PAGAR WHERE ID_PAGAR = :K"), db);
    h.bind(QStringLiteral("K"), idPagar).exec();
    if (!h.next())
        throw Recusa{QStringLiteral("Conta a Pagar Não Encontrada!"), {}};
    Lancamento l;
    l.m_id = idPagar;
    l.m_novo = false;
    l.m_guardado = {h.text(0), h.money(1), h.text(2)};
    Sql q(QStringLiteral("SELECT D.ID_PAGAR_DETALHE, D.VALOR, D.DATA_VENC, D.DATA_PAG, D.FORMA_PAG, D.USUARIO, "
                         "D.COD_GERAL_CHEQUE, C.ID_CONTA, C.ID_CHEQUE, C.BANCO, C.TITULAR "
                         "FROM PAGAR_DETALHE D LEFT JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE "
                         "WHERE D.ID_PAGAR = :K AND D.FORA_DA_CONTA IS NULL ORDER BY D.DATA_VENC, D.ID_PAGAR_DETALHE"),
          db);
    q.bind(QStringLiteral("K"), idPagar).exec();
    while (q.next()) {
        Parcela p;
        p.id = q.integer(0);
        p.valor = q.money(1);
        p.vencimento = q.date(2);
        p.pagamento = q.date(3);
        p.forma = q.text(4);
        p.usuario = q.text(5);
        p.codigoCheque = q.integer(6);
        if (p.codigoCheque > 0)
            p.cheque = Cheque{q.text(7), q.integer(8), q.text(9), q.text(10)};
        l.m_parcelas.append(p);
    }
    return l;
}

Money Lancamento::soma() const
{
    Money s;
    for (const Parcela& p : m_parcelas)
        s += p.valor;
    return s;
}

void Lancamento::conferirCheque(const Cheque& c, const QList<Cheque>& outros, Database& db) const
{
    if (c.numero <= 0)
        throw Recusa{NumeroChequeInvalido, QStringLiteral("edtNumCheque")};
    if (c.conta.trimmed().isEmpty())
        throw Recusa{ContaInvalida, QStringLiteral("edtConta")};
    if (c.banco.trimmed().isEmpty())
        throw Recusa{BancoInvalido, QStringLiteral("edtBanco")};
    auto mesmo = [&](const Cheque& o) { return o.numero == c.numero && o.conta.trimmed() == c.conta.trimmed(); };
    if (std::any_of(outros.cbegin(), outros.cend(), mesmo) || Cheques::existe(c.conta.trimmed(), c.numero, db))
        throw Recusa{ChequeJaExiste, QStringLiteral("edtConta")};
}

void Lancamento::adicionar(const NovaParcela& p, Database& db)
{
    adicionarPlano({p}, db);
}

void Lancamento::adicionarPlano(const QList<NovaParcela>& l, Database& db)
{
    // Cheques of this opening not yet written.
    QList<Cheque> novos;
    for (const Parcela& p : std::as_const(m_parcelas))
        if (p.id == 0 && p.cheque)
            novos << *p.cheque;
    QList<Parcela> prontas;
    for (const NovaParcela& n : l) {
        const Money valor = n.valor.rounded(2);
        if (valor <= Money() || valor > Maximo)
            throw Recusa{ValorParcelaInvalido, QStringLiteral("edtValorParcela")};
        if (!n.vencimento.isValid())
            throw Recusa{QStringLiteral("Data de Vencimento Inválida!"), QStringLiteral("edtVencimento")};
        Parcela p;
        p.valor = valor;
        p.vencimento = n.vencimento;
        if (n.cheque) {
            Cheque c = *n.cheque;
            c.conta = c.conta.trimmed().toUpper().left(10);
            c.banco = c.banco.trimmed().toUpper().left(50);
            c.titular = c.titular.trimmed().toUpper().left(90);
            conferirCheque(c, novos, db);
            novos << c;
            p.cheque = c;
        }
        prontas << p;
    }
    m_parcelas << prontas;
    std::stable_sort(m_parcelas.begin(), m_parcelas.end(),
                     [](const Parcela& a, const Parcela& b) { return a.vencimento < b.vencimento; });
}

void Lancamento::remover(int indice)
{
    if (indice < 0 || indice >= m_parcelas.size())
        return;
    const Parcela p = m_parcelas.takeAt(indice);
    if (p.id > 0)
        m_removidas << p;
}

bool Lancamento::pagar(int indice)
{
    if (indice < 0 || indice >= m_parcelas.size() || m_parcelas[indice].paga())
        return false;
    Parcela& p = m_parcelas[indice];
    p.pagamento = Clock::today();
    p.forma = Receber::Dinheiro;
    p.usuario = Sessao::atual().usuario;
    p.pagaAgora = true;
    return true;
}

int Lancamento::confirmar(const Cabecalho& c, Database& db)
{
    if (c.descricao.trimmed().isEmpty())
        throw Recusa{DescricaoInvalida, QStringLiteral("edtDescricao")};
    if (c.total <= Money() || c.total > Maximo)
        throw Recusa{TotalInvalido, QStringLiteral("edtValorTotal")};
    if (m_parcelas.isEmpty())
        throw Recusa{SemParcelas, QStringLiteral("edtVencimento")};
    if (c.idFornecedor.trimmed().isEmpty())
        throw Recusa{FornecedorInvalido, QStringLiteral("cbFornecedor")};
    retryOnConflict(QStringLiteral("A conta a pagar não foi gravada"), [&] {
        Transaction tx(db);
        executar(c, db);
        tx.commit();
    }, db);
    return m_id;
}

void Lancamento::executar(const Cabecalho& c, Database& db)
{
    const QString descricao = c.descricao.trimmed().toUpper().left(90);
    const Money total = c.total.rounded(2);
    const QString fornecedor = c.idFornecedor.left(18);
    const QString nomeFornecedor = Fornecedores::nome(fornecedor, db);
    const QDate hoje = Clock::today();
    const QString login = Sessao::atual().usuario.left(10);

    // The header first: a new payable under its key, a stored one still there to change.
    if (m_novo) {
        Sql(QStringLiteral("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) VALUES (:K, :D, :V, :F, 'N')"), db)
            .bind(QStringLiteral("K"), m_id)
            .bind(QStringLiteral("D"), descricao)
            .bind(QStringLiteral("V"), total)
            .bind(QStringLiteral("F"), fornecedor)
            .exec();
    } else {
        Sql u(QStringLiteral("UPDATE PAGAR SET DESCRICAO = :D, VALOR = :V, ID_FORNECEDOR = :F "
                             "WHERE ID_PAGAR = :K AND EXCLUIDO = 'N'"),
              db);
        u.bind(QStringLiteral("K"), m_id)
            .bind(QStringLiteral("D"), descricao)
            .bind(QStringLiteral("V"), total)
            .bind(QStringLiteral("F"), fornecedor)
            .exec();
        if (u.rowsAffected() == 0)
            throw RegistroAusente(); // deleted (or gone) at another workstation meanwhile
    }

    // Removed instalments, a paid one's money given back first.
    for (const Parcela& r : std::as_const(m_removidas)) {
        Sql q(QStringLiteral("SELECT VALOR, DATA_PAG, COD_GERAL_CHEQUE, ID_CAIXA FROM PAGAR_DETALHE "
                             "WHERE ID_PAGAR_DETALHE = :K AND FORA_DA_CONTA IS NULL"),
              db);
        q.bind(QStringLiteral("K"), r.id).exec();
        // Removed, paid or undone elsewhere since this opening read it (the header's row, held
        // since the update above, keeps it so until the end): nothing is written.
        if (!q.next() || q.date(1).isValid() != r.paga())
            throw RegistroAusente();
        const Money valor = q.money(0);
        const QDate pago = q.date(1);
        const int cheque = q.integer(2);
        // A payment of an earlier register, without cheque, keeps its row: it is that
        // register's exit. Any other instalment goes.
        if (pago.isValid() && devolver(m_id, descricao, valor, pago, q.integer(3), cheque > 0, db) && cheque <= 0)
            tirarDaConta(r.id, db);
        else
            Sql(QStringLiteral("DELETE FROM PAGAR_DETALHE WHERE ID_PAGAR_DETALHE = :K"), db).bind(QStringLiteral("K"), r.id).exec();
        if (cheque > 0)
            Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K"), db).bind(QStringLiteral("K"), cheque).exec();
        RegistrarLog(QStringLiteral("Excluiu Detalhe de Pagamento de Conta a Pagar ") + cauda(valor, descricao), db);
    }

    // Payments of stored instalments; one paid or removed meanwhile elsewhere is refused.
    for (const Parcela& p : std::as_const(m_parcelas)) {
        if (p.id == 0 || !p.pagaAgora)
            continue;
        Sql u(QStringLiteral("UPDATE PAGAR_DETALHE SET DATA_PAG = :D, FORMA_PAG = :F, USUARIO = :U, ID_CAIXA = ")
                  + sqlCaixaAberto() + QStringLiteral(" WHERE ID_PAGAR_DETALHE = :K AND DATA_PAG IS NULL"),
              db);
        u.bind(QStringLiteral("D"), hoje)
            .bind(QStringLiteral("F"), Receber::Dinheiro)
            .bind(QStringLiteral("U"), login)
            .bind(QStringLiteral("K"), p.id)
            .exec();
        if (u.rowsAffected() == 0)
            throw RegistroAusente();
        pagarNoCaixa(p.valor, p.codigoCheque, p.cheque, nomeFornecedor, descricao, db);
    }

    // New instalments and their cheques.
    for (const Parcela& p : std::as_const(m_parcelas)) {
        if (p.id != 0)
            continue;
        int codigo = 0;
        if (p.cheque) {
            Cheques::Cheque ch;
            ch.conta = p.cheque->conta;
            ch.numero = p.cheque->numero;
            ch.banco = p.cheque->banco;
            ch.titular = p.cheque->titular;
            ch.contraparte = fornecedor;
            ch.valor = p.valor;
            ch.emissao = hoje;
            ch.predatado = p.vencimento;
            ch.historico = QStringLiteral("CHEQUE RELACIONADO A CONTA A PAGAR");
            ch.tipo = u'E';
            codigo = Cheques::incluir(ch, db);
            if (codigo == 0)
                throw Recusa{ChequeJaExiste, QStringLiteral("edtConta")};
            RegistrarLog(QStringLiteral("Incluiu Detalhe de Pagamento de Conta a Pagar (CHEQUE) ") + cauda(p.valor, descricao), db);
        }
        Sql ins(QStringLiteral("INSERT INTO PAGAR_DETALHE (ID_PAGAR, VALOR, DATA_VENC, DATA_PAG, FORMA_PAG, USUARIO, "
                               "COD_GERAL_CHEQUE, ID_CAIXA) VALUES (:P, :V, :VE, :PG, :F, :U, :C, ")
                    + (p.pagaAgora ? sqlCaixaAberto() : QStringLiteral("NULL")) + QStringLiteral(") RETURNING ID_PAGAR_DETALHE"),
                db);
        ins.bind(QStringLiteral("P"), m_id).bind(QStringLiteral("V"), p.valor).bind(QStringLiteral("VE"), p.vencimento);
        if (p.pagaAgora)
            ins.bind(QStringLiteral("PG"), hoje).bind(QStringLiteral("F"), Receber::Dinheiro).bind(QStringLiteral("U"), login);
        else
            ins.bindNull(QStringLiteral("PG"), QMetaType::QDate).bindNull(QStringLiteral("F")).bindNull(QStringLiteral("U"));
        if (codigo > 0)
            ins.bind(QStringLiteral("C"), codigo);
        else
            ins.bindNull(QStringLiteral("C"), QMetaType::Int);
        ins.exec();
        RegistrarLog(QStringLiteral("Incluiu Detalhe de Pagamento de Conta a Pagar ") + cauda(p.valor, descricao), db);
        if (p.pagaAgora)
            pagarNoCaixa(p.valor, codigo, p.cheque, nomeFornecedor, descricao, db);
    }

    RegistrarLog((m_novo ? QStringLiteral("Incluiu Conta a Pagar ") : QStringLiteral("Alterou Conta a Pagar "))
                     + cauda(total, descricao),
                 db);
    atualizarSituacao(m_id, db);
}

// ---- the automatic plan

Plano calcularPlano(const Money& aParcelar, const Money& taxaMensal, int n, const QDate& primeiro, const QDate& hoje)
{
    Plano p;
    if (n < 1 || !primeiro.isValid())
        return p;
    // Simple interest per day, a month being 30 days, from today to a month after the last
    // instalment's month (the first date n months on); held to four decimals, ties to the
    // even digit. A plan of an old bill whose last month is already past carries none.
    const qint64 dias = qMax<qint64>(0, hoje.daysTo(primeiro.addMonths(n)));
    p.juros = aParcelar.scaledBy(taxaMensal.units() * dias, Money::Scale * 3000, Rounding::HalfToEven);
    p.total = aParcelar + p.juros;
    // The instalments as the receivables' plan makes them: they add up to the total in cents
    // and instalment i falls due i − 1 months after the first.
    for (const CadReceber::Parcela& x : CadReceber::repartirPlano(p.total, n, primeiro))
        p.parcelas.append({x.valor, x.vencimento, std::nullopt});
    p.valorParcela = p.parcelas.first().valor;
    p.ultimoVencimento = p.parcelas.last().vencimento;
    return p;
}

QString recusaPlano(const Money& aParcelar, int n, const QDate& primeiro, const QDate&)
{
    // The first due date may be before today: an old bill entered late.
    if (n < 1)
        return QStringLiteral("Número de Parcelas Inválido!");
    if (aParcelar.cents() < n)
        return QStringLiteral("Valor a Parcelar Inválido!");
    if (!primeiro.isValid())
        return QStringLiteral("Data do 1º Vencimento Inválida!");
    return {};
}

QList<NovaParcela> comCheques(const QList<NovaParcela>& l, const Cheque& primeiro)
{
    QList<NovaParcela> out;
    for (int i = 0; i < l.size(); ++i) {
        NovaParcela p = l[i];
        Cheque c = primeiro;
        c.numero = primeiro.numero + i;
        p.cheque = c;
        out << p;
    }
    return out;
}

// ---- the payables list

ListQuery lista(Mostrar m)
{
    ListQuery q;
    q.select = selecaoLista();
    if (m == Mostrar::Pagas)
        q.select += QStringLiteral(" AND EXISTS (SELECT 1 FROM PAGAR_DETALHE D WHERE D.ID_PAGAR = P.ID_PAGAR "
                                   "AND D.DATA_PAG IS NOT NULL AND D.FORA_DA_CONTA IS NULL)");
    else if (m == Mostrar::APagar) {
        // Read from the open instalments (index on DATA_PAG, ID_PAGAR), so the first screen
        // does not walk the paid history: each payable comes once, on its first open
        // instalment. The outer join keeps the instalments as the driving table.
        q.select = QStringLiteral("SELECT P.ID_PAGAR, P.DESCRICAO, P.VALOR, P.ID_FORNECEDOR, P.ID_ENTRADA_MATERIA, "
                                  "P.EXCLUIDO, ")
            + SituacaoHoje + ParcelasPagas
            + QStringLiteral(", F.NOME AS FORNECEDOR FROM PAGAR_DETALHE D LEFT JOIN PAGAR P ON P.ID_PAGAR = D.ID_PAGAR ")
            + fornecedorNaoExcluido() + QStringLiteral(
            "WHERE D.DATA_PAG IS NULL AND P.EXCLUIDO = 'N' AND NOT EXISTS (SELECT 1 FROM PAGAR_DETALHE D2 "
            "WHERE D2.ID_PAGAR = D.ID_PAGAR AND D2.DATA_PAG IS NULL AND D2.ID_PAGAR_DETALHE < D.ID_PAGAR_DETALHE)");
        q.order = QStringLiteral("D.DATA_PAG, D.ID_PAGAR");
        comHoje(q);
        return q;
    }
    q.order = QStringLiteral("P.ID_PAGAR");
    comHoje(q);
    return q;
}

ListQuery pesquisa(Filtro f, const QVariant& valor)
{
    ListQuery q;
    q.select = selecaoLista();
    q.order = QStringLiteral("P.ID_PAGAR");
    switch (f) {
    case Filtro::Codigo: {
        const int k = valor.toInt();
        q.select += QStringLiteral(" AND P.ID_PAGAR = :K");
        q.bind = [k](Sql& s) { s.bind(QStringLiteral("K"), k); };
        break;
    }
    case Filtro::Descricao: {
        const CondicaoSql c = contemTexto(QStringLiteral("P.DESCRICAO"), valor.toString());
        q.select += QStringLiteral(" AND ") + c.texto;
        q.bind = [c](Sql& s) { c.aplicar(s); };
        break;
    }
    case Filtro::Valor: {
        const Money m = valor.value<Money>();
        q.select += QStringLiteral(" AND P.VALOR = :V");
        q.bind = [m](Sql& s) { s.bind(QStringLiteral("V"), m); };
        break;
    }
    case Filtro::Fornecedor: {
        const QString k = valor.toString().left(18);
        q.select += QStringLiteral(" AND P.ID_FORNECEDOR = :F");
        q.bind = [k](Sql& s) { s.bind(QStringLiteral("F"), k); };
        break;
    }
    }
    comHoje(q);
    return q;
}

bool temParcelaAberta(int idPagar, Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST 1 1 FROM PAGAR_DETALHE WHERE ID_PAGAR = :K AND DATA_PAG IS NULL"), db);
    q.bind(QStringLiteral("K"), idPagar).exec();
    return q.next();
}

std::optional<QList<Money>> excluir(int idPagar, int parcelasPagasLidas, Database& db)
{
    std::optional<QList<Money>> devolvidos;
    try {
        retryOnConflict(QStringLiteral("A conta a pagar não foi excluída"), [&] {
            devolvidos.reset();
            Transaction tx(db);
            // The payable's row held (a payment or an alteration elsewhere updates it too), then
            // it must be as the list showed it: not deleted, with the same instalments paid.
            static const Cadastro cadastro{QStringLiteral("SELECT EXCLUIDO AS EXCLUIDO FROM PAGAR WHERE ID_PAGAR = :K WITH LOCK"), {}};
            exigirRegistro(cadastro, idPagar, Escrita::Excluir, db);
            Sql pagas(QStringLiteral("SELECT COUNT(*) FROM PAGAR_DETALHE WHERE ID_PAGAR = :K AND DATA_PAG IS NOT NULL AND FORA_DA_CONTA IS NULL"), db);
            pagas.bind(QStringLiteral("K"), idPagar).exec();
            if (!pagas.next() || pagas.integer(0) != parcelasPagasLidas)
                throw RegistroAusente();
            Sql u(QStringLiteral("UPDATE PAGAR SET EXCLUIDO = 'S' WHERE ID_PAGAR = :K AND EXCLUIDO = 'N'"), db);
            u.bind(QStringLiteral("K"), idPagar).exec().exigirLinha();
            Sql h(QStringLiteral("SELECT DESCRICAO FROM PAGAR WHERE ID_PAGAR = :K"), db);
            h.bind(QStringLiteral("K"), idPagar).exec();
            h.next();
            const QString descricao = h.text(0);
            // Those taken out of it earlier gave their money back then.
            Sql q(QStringLiteral("SELECT VALOR, DATA_PAG, COD_GERAL_CHEQUE, ID_CAIXA, ID_PAGAR_DETALHE FROM PAGAR_DETALHE "
                                 "WHERE ID_PAGAR = :K AND DATA_PAG IS NOT NULL AND FORA_DA_CONTA IS NULL "
                                 "ORDER BY ID_PAGAR_DETALHE"),
                  db);
            q.bind(QStringLiteral("K"), idPagar).exec();
            QList<Money> l;
            while (q.next()) {
                const bool semCheque = q.integer(2) <= 0;
                if (devolver(idPagar, descricao, q.money(0), q.date(1), q.integer(3), !semCheque, db) && semCheque)
                    tirarDaConta(q.integer(4), db);
                l << q.money(0);
            }
            RegistrarLog(QStringLiteral("Excluiu Conta a Pagar de Código -> ") + QString::number(idPagar)
                             + QStringLiteral(" (") + descricao + u')',
                         db);
            tx.commit();
            devolvidos = l;
        }, db);
    } catch (const Recusa&) {
        return std::nullopt;
    }
    return devolvidos;
}

// ---- the payables report

QString textoAtraso(const QDate& vencimento, const QDate& pagamento, const QDate& hoje)
{
    if (pagamento.isValid())
        return QStringLiteral("QUITADA DIA ") + dataCurta(pagamento);
    const qint64 d = vencimento.daysTo(hoje);
    if (d > 0)
        return QStringLiteral("Atraso de %1 dia(s)").arg(d);
    if (d == 0)
        return QStringLiteral("Prazo para Hoje");
    return QStringLiteral("Resta(m) %1 dia(s) de Prazo").arg(-d);
}

Relatorio relatorio(const QDate& de, const QDate& ate, SelecaoRelatorio s, const QDate& hoje, Database& db)
{
    QString filtro;
    if (s == SelecaoRelatorio::Pagas)
        filtro = QStringLiteral(" AND D.DATA_PAG IS NOT NULL");
    else if (s == SelecaoRelatorio::APagar)
        filtro = QStringLiteral(" AND D.DATA_PAG IS NULL");
    Sql q(QStringLiteral("SELECT P.ID_PAGAR, P.DESCRICAO, D.VALOR, D.DATA_VENC, D.DATA_PAG, D.COD_GERAL_CHEQUE, "
                         "F.NOME, C.ID_CHEQUE, C.BANCO "
                         "FROM PAGAR P JOIN PAGAR_DETALHE D ON D.ID_PAGAR = P.ID_PAGAR "
                         "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = P.ID_FORNECEDOR AND ")
              + Anulacoes::naoAnulado("F.ID_FORNECEDOR")
              + QStringLiteral(" LEFT JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = D.COD_GERAL_CHEQUE "
                               "WHERE P.EXCLUIDO = 'N' AND D.FORA_DA_CONTA IS NULL AND D.DATA_VENC BETWEEN :DE AND :ATE")
              + filtro + QStringLiteral(" ORDER BY D.DATA_VENC, P.DESCRICAO, D.ID_PAGAR_DETALHE"),
          db);
    q.bind(QStringLiteral("DE"), de).bind(QStringLiteral("ATE"), ate).exec();
    Relatorio r;
    while (q.next()) {
        LinhaRelatorio l;
        l.idPagar = q.integer(0);
        l.descricao = q.text(1) + QStringLiteral(" - ") + q.text(6);
        if (q.integer(5) > 0)
            l.descricao += QStringLiteral(" (CHNº") + q.text(7) + QStringLiteral(" / ") + q.text(8) + u')';
        l.valor = q.money(2);
        l.vencimento = q.date(3);
        const QDate pago = q.date(4);
        l.atraso = textoAtraso(l.vencimento, pago, hoje);
        ++r.total;
        r.valorTotal += l.valor;
        if (pago.isValid())
            r.pagas += l.valor;
        else if (l.vencimento < hoje)
            r.atrasadas += l.valor;
        else
            r.agendadas += l.valor;
        r.linhas << l;
    }
    return r;
}

} // namespace Pagar
