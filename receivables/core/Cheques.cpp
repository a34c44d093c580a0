#include "Cheques.h"

#include "Clock.h"
#include "Concurrency.h"
#include "Crediario.h"
#include "ControleCaixa.h"
#include "Dialogs.h"
#include "Receber.h"
#include "Sessao.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>

namespace Cheques {

namespace {

// The lock row that serialises "is this cheque already there? then insert it", one per
// account and number (every writer of cheques takes the same one).
QString travaNumero(const QString& conta, int numero)
{
    return QStringLiteral("CHEQUE:") + conta.left(10) + u'/' + QString::number(numero);
}

QString semBrancos(const QString& s) { return s.trimmed(); }

QString login() { return Sessao::atual().usuario.left(10); }

QTime agoraSemMs()
{
    const QTime t = Clock::now().time();
    return QTime(t.hour(), t.minute(), t.second());
}

QString tipoTexto(QChar tipo) { return tipo == u'R' ? QStringLiteral("Recebido") : QStringLiteral("Emitido"); }

// "<texto> em dd/mm/yyyy", as DEPOSITADO and REPASSADO keep where a cheque went and when.
QString comData(const QString& texto)
{
    return texto + QStringLiteral(" em ") + Clock::today().toString(QStringLiteral("dd/MM/yyyy"));
}

// Takes the cheque's row for this transaction (another workstation operating on the same
// cheque waits, then is refused and tries again against what this one left) and reads it.
std::optional<Registro> travarELer(int codigo, Database& db)
{
    const int n = Sql(QStringLiteral("UPDATE CHEQUE SET SITUACAO = SITUACAO WHERE COD_GERAL_CHEQUE = :K"), db)
                      .bind(QStringLiteral("K"), codigo)
                      .exec()
                      .rowsAffected();
    if (n == 0)
        return std::nullopt;
    return ler(codigo, db);
}

void marcar(int codigo, const QString& conjunto, const std::function<void(Sql&)>& valores, Database& db)
{
    Sql q(QStringLiteral("UPDATE CHEQUE SET ") + conjunto + QStringLiteral(" WHERE COD_GERAL_CHEQUE = :K"), db);
    q.bind(QStringLiteral("K"), codigo);
    valores(q);
    q.exec();
}

// The sales of the receivables the cheque pays or was given for (a sale paid at once by it, a
// store-credit instalment), each taken once and in the order of their keys, as the sales
// list's deletion takes its sale: a deletion of one of them and this operation then run one
// after the other, never each holding what the other needs. A sale undone meanwhile is left
// alone: the cheque as that left it says what follows (gone with the sale, or refused).
void travarVendasDoCheque(int codigo, Database& db)
{
    if (codigo <= 0)
        return;
    Sql q(QStringLiteral("SELECT DISTINCT ID_RECEBER FROM RECEBER_DETALHE WHERE COD_GERAL_CHEQUE = :K"), db);
    q.bind(QStringLiteral("K"), codigo).exec();
    QList<int> contas;
    while (q.next())
        contas << q.integer(0);
    QList<int> vendas;
    for (int conta : std::as_const(contas))
        if (const QVariant venda = Crediario::vendaDaConta(conta, db); !venda.isNull() && venda.toInt() > 0
                                                                       && !vendas.contains(venda.toInt()))
            vendas << venda.toInt();
    std::sort(vendas.begin(), vendas.end());
    for (int venda : std::as_const(vendas))
        Crediario::travarVenda(venda, db);
}

// One operation on the cheque `codigo` (0: a new one): its writes in one transaction, run again
// from the start when another workstation's change stood in the way. The cheque's sales are
// taken first, then the register, the order of every road that writes a sale's money. passo
// returns false to refuse (having told the user); the writes are then undone. A database
// refusal is shown and nothing stays written.
bool operacao(Database& db, int codigo, const std::function<bool()>& passo)
{
    try {
        return retryOnConflict(QStringLiteral("O cheque não foi alterado"), [&] {
            Transaction tx(db);
            travarVendasDoCheque(codigo, db);
            reservarCaixaAberto(db);
            if (!passo())
                return false;
            tx.commit();
            return true;
        }, db);
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
}

// The cheque for an operation, or the refusal told.
std::optional<Registro> chequeDaOperacao(int codigo, Database& db)
{
    std::optional<Registro> r = travarELer(codigo, db);
    if (!r)
        showMessage(ChequeNaoEncontrado);
    return r;
}

bool recusar(const QString& texto)
{
    showMessage(texto);
    return false;
}

bool saldoCheque(QChar tipo, const Money& valor, Database& db)
{
    const ResultadoCaixa r = moverSaldoCheque(tipo, valor, db);
    avisarResultadoCaixa(r, Receber::Cheque);
    return r == ResultadoCaixa::Sucesso;
}

bool caixa(QChar tipo, const Money& valor, Database& db)
{
    return ControleCaixa(tipo, valor.format(), QStringLiteral("N"), db) == ResultadoCaixa::Sucesso;
}

// After an emitted cheque clears, each payable one of whose instalments it paid: 'O' when
// every instalment is paid, else 'A' when an unpaid one is overdue, else 'V'.
void atualizarPagar(int codigo, Database& db)
{
    Sql pagar(QStringLiteral("SELECT DISTINCT ID_PAGAR FROM PAGAR_DETALHE WHERE COD_GERAL_CHEQUE = :K"), db);
    pagar.bind(QStringLiteral("K"), codigo).exec();
    while (pagar.next()) {
        const int id = pagar.integer(QStringLiteral("ID_PAGAR"));
        Sql abertas(QStringLiteral("SELECT COUNT(*) AS ABERTAS, "
                                   "SUM(CASE WHEN DATA_VENC < :HOJE THEN 1 ELSE 0 END) AS ATRASADAS "
                                   "FROM PAGAR_DETALHE WHERE ID_PAGAR = :P AND DATA_PAG IS NULL"),
                    db);
        abertas.bind(QStringLiteral("HOJE"), Clock::today()).bind(QStringLiteral("P"), id).exec();
        abertas.next();
        QString situacao = QStringLiteral("O");
        if (abertas.integer(QStringLiteral("ABERTAS")) > 0)
            situacao = abertas.integer(QStringLiteral("ATRASADAS")) > 0 ? QStringLiteral("A") : QStringLiteral("V");
        Sql(QStringLiteral("UPDATE PAGAR SET SITUACAO = :S WHERE ID_PAGAR = :P"), db)
            .bind(QStringLiteral("S"), situacao)
            .bind(QStringLiteral("P"), id)
            .exec();
    }
}

bool vinculado(int codigo, Database& db)
{
    Sql q(QStringLiteral("SELECT (SELECT COUNT(*) FROM PAGAR_DETALHE WHERE COD_GERAL_CHEQUE = :K) + "
                         "(SELECT COUNT(*) FROM RECEBER_DETALHE WHERE COD_GERAL_CHEQUE = :K) AS N FROM RDB$DATABASE"),
          db);
    q.bind(QStringLiteral("K"), codigo).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

// "… de N.º -> 12 de Conta N.º -> 345 (Recebido) de Valor -> R$ 1.234,56 (HISTÓRICO)"
QString cauda(const Cheque& c)
{
    return QString::number(c.numero) + QStringLiteral(" de Conta N.º -> ") + c.conta + QStringLiteral(" (")
        + tipoTexto(c.tipo) + QStringLiteral(") de Valor -> R$ ") + c.valor.format() + QStringLiteral(" (")
        + c.historico + QStringLiteral(")");
}

void bindDados(Sql& q, const Cheque& c)
{
    q.bind(QStringLiteral("CONTA"), c.conta.left(10))
        .bind(QStringLiteral("NUM"), c.numero)
        .bind(QStringLiteral("BANCO"), c.banco.left(50))
        .bind(QStringLiteral("V"), c.valor)
        .bind(QStringLiteral("HIST"), c.historico.left(100))
        .bind(QStringLiteral("TIT"), c.titular.left(90))
        .bind(QStringLiteral("TIPO"), QString(c.tipo));
    if (c.contraparte.isEmpty())
        q.bindNull(QStringLiteral("CP"));
    else
        q.bind(QStringLiteral("CP"), c.contraparte.left(18));
    if (c.emissao.isValid())
        q.bind(QStringLiteral("EM"), c.emissao);
    else
        q.bindNull(QStringLiteral("EM"), QMetaType::QDate);
    if (c.predatado.isValid())
        q.bind(QStringLiteral("PRE"), c.predatado);
    else
        q.bindNull(QStringLiteral("PRE"), QMetaType::QDate);
}

// "ALTERAÇÃO DO CHEQUE N.º 12 (BANCO) - R$ 100,00 PARA R$ 150,00", or "… - RECEBIDO PARA
// EMITIDO" when what changed is its kind.
QString textoAlteracao(const Registro& antes, const Cheque& depois)
{
    const QString inicio = QStringLiteral("ALTERAÇÃO DO CHEQUE N.º ") + QString::number(antes.numero) + QStringLiteral(" (")
                           + antes.banco + QStringLiteral(") - ");
    if (antes.tipo != depois.tipo)
        return inicio + tipoTexto(antes.tipo).toUpper() + QStringLiteral(" PARA ") + tipoTexto(depois.tipo).toUpper();
    return inicio + QStringLiteral("R$ ") + antes.valor.format() + QStringLiteral(" PARA R$ ") + depois.valor.format();
}

// The row of a change of money in the open register that no other row shows: an addition for
// money that came in, a withdrawal for money that went out, of the kind given. The addition
// names the stand-alone cheque it belongs to (codigo 0: none).
void registrarDiferenca(const Money& diferenca, const QString& forma, const QString& descricao, int codigo, Database& db)
{
    if (diferenca.isZero())
        return;
    if (diferenca.isNegative()) {
        Receber::registrarRetirada(-diferenca, descricao, forma, db, Receber::Origem::Cheques);
        return;
    }
    const int id = Receber::registrarAdicao(diferenca, descricao, forma, db, Receber::Origem::Cheques);
    if (codigo > 0)
        Sql(QStringLiteral("UPDATE ADIC_CAIXA SET COD_GERAL_CHEQUE = :C WHERE ID_ADIC_CAIXA = :K"), db)
            .bind(QStringLiteral("C"), codigo)
            .bind(QStringLiteral("K"), id)
            .exec();
}

} // namespace

QString textoSituacao(QChar situacao)
{
    switch (situacao.unicode()) {
    case 'V': return QStringLiteral("A Compensar");
    case 'A': return QStringLiteral("Atrasado");
    case 'O': return QStringLiteral("Compensado");
    case 'S': return QStringLiteral("Devolvido");
    case 'D': return QStringLiteral("Depositado");
    case 'R': return QStringLiteral("Repassado");
    default: return {};
    }
}

std::optional<int> numeroCheque(const QString& texto)
{
    const QString t = semBrancos(texto);
    if (t.isEmpty() || t.size() > 10)
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    const qint64 n = t.toLongLong();
    if (n > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(n);
}

bool existe(const QString& conta, int numero, Database& db)
{
    Sql q(QStringLiteral("SELECT FIRST 1 COD_GERAL_CHEQUE FROM CHEQUE WHERE ID_CONTA = :C AND ID_CHEQUE = :N"), db);
    q.bind(QStringLiteral("C"), conta).bind(QStringLiteral("N"), numero).exec();
    return q.next();
}

int incluir(const Cheque& c, Database& db)
{
    int codigo = 0;
    writeIfFree(
        travaNumero(c.conta, c.numero), QStringLiteral("O cheque não foi gravado"),
        [&] { return existe(c.conta, c.numero, db); },
        [&] {
            Sql ins(QStringLiteral("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, VALOR, "
                                   "DATA_EMISSAO, PREDATADO, HISTORICO, TITULAR, TIPO_CHEQUE) "
                                   "VALUES (:CONTA, :NUM, :BANCO, :CP, :V, :EM, :PRE, :HIST, :TIT, :TIPO) "
                                   "RETURNING COD_GERAL_CHEQUE"),
                    db);
            bindDados(ins, c);
            ins.exec();
            ins.next();
            codigo = ins.integer(QStringLiteral("COD_GERAL_CHEQUE"));
        },
        db);
    return codigo;
}

ResultadoCaixa caixaAberto(Database& db)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA WHERE DATA_FECHA IS NULL"), db);
    q.exec();
    q.next();
    const int n = q.integer(QStringLiteral("N"));
    if (n == 0)
        return ResultadoCaixa::SemCaixaAberto;
    return n == 1 ? ResultadoCaixa::Sucesso : ResultadoCaixa::MaisDeUmCaixaAberto;
}

ResultadoCaixa moverSaldoCheque(QChar tipo, const Money& valor, Database& db)
{
    return moverSaldoCaixa(SaldoCaixa::Cheque, tipo, valor, db);
}

bool Registro::emMaos() const
{
    return recebido() && !compensacao.isValid() && !devolvido.isValid() && repassado.isEmpty() && !excluido;
}

bool Registro::noSaldo() const
{
    return emMaos() && !noCaixa.isZero();
}

std::optional<Registro> foraDoSaldo(int codigo, Database& db)
{
    if (codigo <= 0)
        return std::nullopt;
    std::optional<Registro> c = ler(codigo, db);
    if (!c || !c->recebido() || c->emMaos())
        return std::nullopt;
    return c;
}

QString vendaComChequeFora(const Registro& c, const QString& fim)
{
    return QStringLiteral("O Cheque N.º %1 (Conta %2, Banco %3) desta Venda já foi Compensado, Repassado, "
                          "Devolvido ou Excluído no Controle de Cheques! ")
               .arg(c.numero)
               .arg(c.conta.trimmed(), c.banco.trimmed())
        + fim;
}

std::optional<Registro> ler(int codigo, Database& db)
{
    Sql q(QStringLiteral("SELECT C.COD_GERAL_CHEQUE, C.ID_CONTA, C.ID_CHEQUE, C.BANCO, C.ID_FORNECEDOR_CLIENTE, C.VALOR, "
                         "C.DATA_EMISSAO, C.PREDATADO, C.HISTORICO, C.TITULAR, C.TIPO_CHEQUE, C.SITUACAO, "
                         "C.DATA_COMPENSACAO, C.DEVOLVIDO, C.DEPOSITADO, C.REPASSADO, C.EXCLUIDO, "
                         "CL.NOME AS NOME_CLIENTE, F.NOME AS NOME_FORNECEDOR, "
                         // the store-credit instalments it pays: whether any, what those settled
                         // by it brought into the cheque balance, and the first one still open
                         "(SELECT COUNT(*) FROM RECEBER_DETALHE D WHERE D.COD_GERAL_CHEQUE = C.COD_GERAL_CHEQUE "
                         " AND D.CREDIARIO = 'S') AS PARCELAS_CREDIARIO, "
                         "(SELECT SUM(D.VALOR) FROM RECEBER_DETALHE D WHERE D.COD_GERAL_CHEQUE = C.COD_GERAL_CHEQUE "
                         " AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NOT NULL AND D.FORMA_PAG = 'Cheque' "
                         " AND D.COMPUTAR = 'S') AS ENTROU_CREDIARIO, "
                         "(SELECT FIRST 1 D.ID_RECEBER_DETALHE FROM RECEBER_DETALHE D "
                         " JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER WHERE D.COD_GERAL_CHEQUE = C.COD_GERAL_CHEQUE "
                         " AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NULL AND R.EXCLUIDO = 'N' "
                         " ORDER BY D.ID_RECEBER_DETALHE) AS PARCELA_ABERTA "
                         "FROM CHEQUE C "
                         "LEFT JOIN CLIENTE CL ON CL.ID_CLIENTE = C.ID_FORNECEDOR_CLIENTE "
                         "LEFT JOIN FORNECEDOR F ON F.ID_FORNECEDOR = C.ID_FORNECEDOR_CLIENTE "
                         "WHERE C.COD_GERAL_CHEQUE = :K"),
          db);
    q.bind(QStringLiteral("K"), codigo).exec();
    if (!q.next())
        return std::nullopt;
    Registro r;
    r.codigo = q.integer(QStringLiteral("COD_GERAL_CHEQUE"));
    r.conta = q.text(QStringLiteral("ID_CONTA"));
    r.numero = q.integer(QStringLiteral("ID_CHEQUE"));
    r.banco = q.text(QStringLiteral("BANCO"));
    r.contraparte = q.text(QStringLiteral("ID_FORNECEDOR_CLIENTE"));
    r.valor = q.money(QStringLiteral("VALOR"));
    r.emissao = q.date(QStringLiteral("DATA_EMISSAO"));
    r.predatado = q.date(QStringLiteral("PREDATADO"));
    r.historico = q.text(QStringLiteral("HISTORICO"));
    r.titular = q.text(QStringLiteral("TITULAR"));
    const QString tipo = q.text(QStringLiteral("TIPO_CHEQUE"));
    r.tipo = tipo.isEmpty() ? QChar(u' ') : tipo.at(0);
    const QString sit = q.text(QStringLiteral("SITUACAO"));
    r.situacao = sit.isEmpty() ? QChar(u' ') : sit.at(0);
    r.compensacao = q.date(QStringLiteral("DATA_COMPENSACAO"));
    r.devolvido = q.date(QStringLiteral("DEVOLVIDO"));
    r.depositado = q.text(QStringLiteral("DEPOSITADO"));
    r.repassado = q.text(QStringLiteral("REPASSADO"));
    r.excluido = q.text(QStringLiteral("EXCLUIDO")) == QLatin1String("S");
    r.nomeContraparte = q.text(r.recebido() ? QStringLiteral("NOME_CLIENTE") : QStringLiteral("NOME_FORNECEDOR"));
    r.crediario = r.recebido() && q.integer(QStringLiteral("PARCELAS_CREDIARIO")) > 0;
    if (r.emMaos())
        r.noCaixa = r.crediario ? q.money(QStringLiteral("ENTROU_CREDIARIO")) : r.valor;
    if (r.crediario && !q.isNull(QStringLiteral("PARCELA_ABERTA")))
        r.parcelaAberta = q.integer(QStringLiteral("PARCELA_ABERTA"));
    return r;
}

Acoes acoes(const Registro& r)
{
    Acoes a;
    if (r.excluido)
        return a; // a deleted cheque left the register's accounts: nothing more happens to it
    const bool compensado = r.compensacao.isValid();
    const bool devolvido = r.devolvido.isValid();
    const bool depositado = !r.depositado.isEmpty();
    const bool repassado = !r.repassado.isEmpty();
    if (!r.recebido()) {
        a.compensar = a.excluir = !compensado;
    } else if (!depositado && !repassado) {
        a.depositar = a.repassar = a.compensarPelaTecla = !compensado && !devolvido;
        a.excluir = true;
    } else if (depositado && !repassado) {
        a.compensar = a.devolver = !compensado && !devolvido;
    } else if (repassado) {
        a.devolver = !devolvido;
    }
    a.regularizar = r.situacao == u'S';
    a.compensarPelaTecla = a.compensarPelaTecla || a.compensar;
    return a;
}

namespace {

QString nomeDoCheque(const Registro& r)
{
    return QStringLiteral("CHEQUE N.º ") + QString::number(r.numero) + QStringLiteral(" (") + r.banco + u')';
}

// A store-credit cheque still in hand whose instalment is open brings its money in now (its
// clearing or its passing on): the instalment is settled by it as at the cash desk, kind
// "Cheque" (a request not yet settled is settled so, in place of the kind it asked), its
// payment written in the customer's history and the statuses recomputed. An instalment that
// counts enters the cheque balance by its value, as the cash desk's settlement by cheque does;
// the instalment is then that day's entry. r.noCaixa follows. False (the user told, the caller
// writes nothing) when no single register is open.
bool receberPelaParcela(Registro& r, Database& db)
{
    if (!r.emMaos() || r.parcelaAberta <= 0)
        return true;
    // The history names the payment as the cash desk's settlement does, so that undoing the
    // sale finds it.
    Sql daConta(QStringLiteral("SELECT ID_RECEBER FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K"), db);
    daConta.bind(QStringLiteral("K"), r.parcelaAberta).exec();
    if (!daConta.next())
        return true;
    const int idReceber = daConta.integer(QStringLiteral("ID_RECEBER"));
    // The instalment's sale first, as every road that changes its instalments takes it: a
    // deletion of the sale meanwhile took this cheque with it, which starting again finds.
    if (!Crediario::travarVendaDaConta(idReceber, db))
        throw SqlError::conflict(QStringLiteral("O cheque não foi alterado"));
    // The cheque pays the instalment whole: a request for part of it (its remainder, a discount
    // or a penalty) is withdrawn first, or the remainder would stay owed beside the cheque's
    // money. One whose remainder was requested or settled since is refused, naming it.
    if (const QString recusa = Crediario::retirarSolicitacaoParcial(r.parcelaAberta, db); !recusa.isEmpty())
        return recusar(recusa);
    Sql l(QStringLiteral("SELECT D.VALOR, D.COMPUTAR, R.ID_CLIENTE, "
                         "CAST('(TR' || COALESCE(D.TALAO, 0) || ') (TV' || CASE WHEN R.ID_PEDIDO = 0 THEN '0' "
                         "ELSE COALESCE(CAST(P.TALAO AS VARCHAR(11)), '') END || ') ' || COALESCE(R.DESCRICAO, '') "
                         "AS VARCHAR(122)) AS DESCRICAO "
                         "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "LEFT JOIN PEDIDO P ON P.ID_PEDIDO = R.ID_PEDIDO WHERE D.ID_RECEBER_DETALHE = :K"),
          db);
    l.bind(QStringLiteral("K"), r.parcelaAberta).exec();
    if (!l.next())
        return true;
    const Money valor = l.money(QStringLiteral("VALOR"));
    const bool conta = l.text(QStringLiteral("COMPUTAR")) == QLatin1String("S");
    const QString idCliente = l.text(QStringLiteral("ID_CLIENTE"));
    const QDate hoje = Clock::today();
    Sql baixa(QStringLiteral("UPDATE RECEBER_DETALHE SET DATA_PAG = COALESCE(DATA_PAG, :H), DATA_BAIXA = :H, FORMA_PAG = :F, "
                             "ID_CAIXA = ") + sqlCaixaAberto() + QStringLiteral(" WHERE ID_RECEBER_DETALHE = :K AND DATA_BAIXA IS NULL"),
              db);
    baixa.bind(QStringLiteral("H"), hoje)
        .bind(QStringLiteral("F"), Receber::Cheque)
        .bind(QStringLiteral("K"), r.parcelaAberta)
        .exec();
    // Settled elsewhere since it was read: start again from what that left.
    if (baixa.rowsAffected() != 1)
        throw SqlError::conflict(QStringLiteral("O cheque não foi alterado"));
    Sql(QStringLiteral("DELETE FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE = :K"), db)
        .bind(QStringLiteral("K"), r.parcelaAberta)
        .exec();
    if (conta) {
        if (!saldoCheque(u'+', valor, db))
            return false;
        r.noCaixa += valor;
    }
    if (!idCliente.isEmpty())
        Crediario::lancarDaConta(idCliente, idReceber, u'+', valor, l.text(QStringLiteral("DESCRICAO")), hoje, db);
    Receber::atualizarSituacao(idCliente, idReceber, db);
    RegistrarLog(QStringLiteral("Realizou Baixa de Crediário pelo ") + nomeDoCheque(r) + QStringLiteral(" - R$ ")
                     + valor.format(),
                 db);
    r.parcelaAberta = 0;
    return true;
}

// A store-credit cheque that came back unpaid, or was handed back, paid nothing: each
// instalment it settled is owed again, as a new store-credit account of the customer for its value, due today, with its debt
// in the history (the settlement stays the entry of its day; what it brought into the register
// leaves with the return's or the deletion's own withdrawal).
void reabrirDivida(const Registro& r, Database& db)
{
    Sql q(QStringLiteral("SELECT D.ID_RECEBER, D.VALOR, R.ID_CLIENTE FROM RECEBER_DETALHE D "
                         "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER WHERE D.COD_GERAL_CHEQUE = :K "
                         "AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NOT NULL AND D.FORMA_PAG = :F AND R.EXCLUIDO = 'N' "
                         "AND R.ID_CLIENTE IS NOT NULL ORDER BY D.ID_RECEBER_DETALHE"),
          db);
    q.bind(QStringLiteral("K"), r.codigo).bind(QStringLiteral("F"), Receber::Cheque).exec();
    struct Pago {
        int idReceber;
        Money valor;
        QString idCliente;
    };
    QList<Pago> pagas;
    while (q.next())
        pagas.append({q.integer(0), q.money(1), q.text(2)});
    const QDate hoje = Clock::today();
    const QString descricao = nomeDoCheque(r) + QStringLiteral(" DEVOLVIDO");
    for (const Pago& p : std::as_const(pagas)) {
        const QVariant venda = Crediario::vendaDaConta(p.idReceber, db);
        const int id = Receber::novoReceber(db);
        Sql cab(QStringLiteral("UPDATE RECEBER SET DESCRICAO = :D, ID_PEDIDO = 0, VALOR = :V, ID_CLIENTE = :C, "
                               "CREDIARIO = 'S', ID_PEDIDO_ORIGEM = :O WHERE ID_RECEBER = :K"),
                db);
        cab.bind(QStringLiteral("D"), descricao)
            .bind(QStringLiteral("V"), p.valor)
            .bind(QStringLiteral("C"), p.idCliente)
            .bind(QStringLiteral("K"), id);
        if (venda.isNull())
            cab.bindNull(QStringLiteral("O"), QMetaType::Int);
        else
            cab.bind(QStringLiteral("O"), venda.toInt());
        cab.exec();
        Sql(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, USUARIO, COMPUTAR, CREDIARIO) "
                           "VALUES (:K, :V, :D, :U, 'S', 'S')"),
            db)
            .bind(QStringLiteral("K"), id)
            .bind(QStringLiteral("V"), p.valor)
            .bind(QStringLiteral("D"), hoje)
            .bind(QStringLiteral("U"), login())
            .exec();
        Crediario::lancarDaConta(p.idCliente, id, u'-', p.valor, descricao, hoje, db);
        Receber::atualizarSituacao(p.idCliente, id, db);
        RegistrarLog(QStringLiteral("Reabriu Dívida de Crediário pelo ") + descricao + QStringLiteral(" - R$ ")
                         + p.valor.format(),
                     db);
    }
}

} // namespace

bool compensar(int codigo, Database& db)
{
    bool emitido = false;
    const bool feito = operacao(db, codigo, [&] {
        const std::optional<Registro> r = chequeDaOperacao(codigo, db);
        if (!r)
            return false;
        if (!acoes(*r).compensarPelaTecla)
            return recusar(SituacaoNaoPermite);
        emitido = !r->recebido();
        const QDate hoje = Clock::today();
        if (emitido) {
            if (!caixa(u'-', r->valor, db))
                return false;
            Receber::registrarRetirada(r->valor,
                                       QStringLiteral("PAGAMENTO DE CHEQUE N.º ") + QString::number(r->numero)
                                           + QStringLiteral(" (") + r->banco + QStringLiteral(") A ") + r->nomeContraparte,
                                       Receber::Dinheiro, db, Receber::Origem::Cheques);
            Sql(QStringLiteral("UPDATE PAGAR_DETALHE SET DATA_PAG = :D, FORMA_PAG = :F WHERE COD_GERAL_CHEQUE = :K"), db)
                .bind(QStringLiteral("D"), hoje)
                .bind(QStringLiteral("F"), Receber::Dinheiro)
                .bind(QStringLiteral("K"), codigo)
                .exec();
        } else {
            Registro c = *r;
            if (!receberPelaParcela(c, db) || !caixa(u'+', c.valor, db))
                return false;
            if (!c.noCaixa.isZero() && !saldoCheque(u'-', c.noCaixa, db))
                return false;
            // What the cheque brought into cash beyond what it held in the cheque balance
            // (all of it when its money never entered the register) is an entry of the day.
            registrarDiferenca(c.valor - c.noCaixa, Receber::Dinheiro,
                               QStringLiteral("COMPENSAÇÃO DE ") + nomeDoCheque(c) + QStringLiteral(" - ") + c.nomeContraparte,
                               0, db);
        }
        marcar(codigo, QStringLiteral("DATA_COMPENSACAO = :D, SITUACAO = 'O'"),
               [&](Sql& q) { q.bind(QStringLiteral("D"), hoje); }, db);
        if (emitido)
            atualizarPagar(codigo, db);
        RegistrarLog(QStringLiteral("Registrou Compensação de Cheque %1 de Código -> %2(%3)")
                         .arg(emitido ? QStringLiteral("Emitido") : QStringLiteral("Recebido"))
                         .arg(codigo)
                         .arg(r->banco),
                     db);
        return true;
    });
    if (feito)
        showMessage(emitido ? QStringLiteral("Compensação Realizada com Sucesso! Valor Retirado de Dinheiro!")
                            : QStringLiteral("Compensação Realizada com Sucesso! Valor em Cheque enviado para Dinheiro!"));
    return feito;
}

bool devolver(int codigo, Database& db)
{
    bool retirou = false;
    const bool feito = operacao(db, codigo, [&] {
        retirou = false;
        const std::optional<Registro> r = chequeDaOperacao(codigo, db);
        if (!r)
            return false;
        if (!acoes(*r).devolver)
            return recusar(SituacaoNaoPermite);
        // A deposited cheque is still in the cheque balance and leaves it now; a passed-on one
        // left it (with its withdrawal row) when it was passed on.
        // A store-credit cheque whose money never entered the register takes nothing out of it.
        if (r->repassado.isEmpty() && !r->noCaixa.isZero()) {
            if (!saldoCheque(u'-', r->noCaixa, db))
                return false;
            Receber::registrarRetirada(r->noCaixa, QStringLiteral("DEVOLUÇÃO DE CHEQUE ") + r->nomeContraparte,
                                       Receber::Cheque, db, Receber::Origem::Cheques);
            retirou = true;
        }
        marcar(codigo, QStringLiteral("DEVOLVIDO = :D, SITUACAO = 'S'"),
               [&](Sql& q) { q.bind(QStringLiteral("D"), Clock::today()); }, db);
        if (r->crediario)
            reabrirDivida(*r, db);
        RegistrarLog(QStringLiteral("Registrou Devolução de Cheque Recebido de Código -> %1(%2)").arg(codigo).arg(r->banco), db);
        return true;
    });
    // Only what was done: a cheque whose money had left the cheque balance (passed on) or never
    // entered it (a store-credit one) takes nothing out of it now.
    if (feito)
        showMessage(retirou ? QStringLiteral("Devolução Realizada com Sucesso! Valor retirado de Cheques!")
                            : QStringLiteral("Devolução Realizada com Sucesso!"));
    return feito;
}

bool depositar(int codigo, const QString& onde, Database& db)
{
    const QString texto = onde.trimmed().left(TamanhoDestino);
    const bool feito = operacao(db, codigo, [&] {
        const std::optional<Registro> r = chequeDaOperacao(codigo, db);
        if (!r)
            return false;
        if (!acoes(*r).depositar)
            return recusar(SituacaoNaoPermite);
        marcar(codigo, QStringLiteral("DEPOSITADO = :T, SITUACAO = 'D'"),
               [&](Sql& q) { q.bind(QStringLiteral("T"), comData(texto)); }, db);
        return true;
    });
    if (feito)
        showMessage(QStringLiteral("Deposito Realizado com Sucesso!"));
    return feito;
}

bool repassar(int codigo, const QString& paraQuem, Database& db)
{
    const QString texto = paraQuem.trimmed().left(TamanhoDestino);
    bool moveu = false;
    const bool feito = operacao(db, codigo, [&] {
        moveu = false;
        const std::optional<Registro> r = chequeDaOperacao(codigo, db);
        if (!r)
            return false;
        if (!acoes(*r).repassar)
            return recusar(SituacaoNaoPermite);
        // Passed on, its money came in and went out at once: an open instalment it pays is
        // settled by it. One whose money never entered the register leaves nothing there.
        Registro c = *r;
        if (!receberPelaParcela(c, db))
            return false;
        if (!c.noCaixa.isZero() && !saldoCheque(u'-', c.noCaixa, db))
            return false;
        marcar(codigo, QStringLiteral("REPASSADO = :T, DATA_COMPENSACAO = :D, SITUACAO = 'R'"),
               [&](Sql& q) { q.bind(QStringLiteral("T"), comData(texto)).bind(QStringLiteral("D"), Clock::today()); }, db);
        if (!c.noCaixa.isZero()) {
            Receber::registrarRetirada(c.noCaixa, QStringLiteral("REPASSE DE CHEQUE A ") + texto, Receber::Cheque, db,
                                       Receber::Origem::Cheques);
            moveu = true;
        }
        return true;
    });
    // Only what was done: a store-credit cheque whose money never entered the register moves
    // nothing there.
    if (feito)
        showMessage(moveu ? QStringLiteral("Repasse Realizado com Sucesso! Valores Atualizados no CAIXA!")
                          : QStringLiteral("Repasse Realizado com Sucesso!"));
    return feito;
}

bool regularizar(int codigo, Database& db)
{
    const bool feito = operacao(db, codigo, [&] {
        const std::optional<Registro> r = chequeDaOperacao(codigo, db);
        if (!r)
            return false;
        if (!acoes(*r).regularizar)
            return recusar(SituacaoNaoPermite);
        marcar(codigo, QStringLiteral("SITUACAO = 'O'"), [](Sql&) {}, db);
        RegistrarLog(QStringLiteral("Registrou Regularização de Cheque de Código -> %1(%2)").arg(codigo).arg(r->banco), db);
        return true;
    });
    if (feito)
        showMessage(QStringLiteral("Regularização Realizada com Sucesso!"));
    return feito;
}

bool excluir(int codigo, Database& db)
{
    return operacao(db, codigo, [&] {
        const std::optional<Registro> r = chequeDaOperacao(codigo, db);
        if (!r)
            return false;
        if (!acoes(*r).excluir)
            return recusar(SituacaoNaoPermite);
        // A store-credit cheque handed back before its money entered the register takes
        // nothing out of it.
        if (r->noSaldo()) {
            if (!saldoCheque(u'-', r->noCaixa, db))
                return false;
            Receber::registrarRetirada(r->noCaixa,
                                       QStringLiteral("EXCLUSÃO DE CHEQUE N.º ") + QString::number(r->numero) + QStringLiteral(" (")
                                           + r->banco + QStringLiteral(") - ") + r->nomeContraparte,
                                       Receber::Cheque, db, Receber::Origem::Cheques);
        }
        marcar(codigo, QStringLiteral("EXCLUIDO = 'S'"), [](Sql&) {}, db);
        // Handed back while still in hand, it paid nothing: an instalment it settled is owed
        // again. One already cleared paid it (its money is in cash): deleting it only takes
        // its row off the list.
        if (r->crediario && r->emMaos())
            reabrirDivida(*r, db);
        RegistrarLog(QStringLiteral("Excluiu Cheque de Código -> %1 (%2)").arg(codigo).arg(r->historico), db);
        return true;
    });
}

int incluirAvulso(const Cheque& c, const QString& nomeCliente, Database& db)
{
    int codigo = 0;
    bool duplicado = false;
    operacao(db, 0, [&] {
        codigo = 0;
        duplicado = false;
        const bool recebido = c.tipo == u'R';
        if (recebido) {
            const ResultadoCaixa aberto = caixaAberto(db);
            if (aberto != ResultadoCaixa::Sucesso) {
                avisarResultadoCaixa(aberto);
                return false;
            }
        }
        codigo = incluir(c, db);
        if (codigo == 0) {
            duplicado = true;
            return false;
        }
        if (recebido) {
            if (!saldoCheque(u'+', c.valor, db))
                return false;
            const QDateTime agora = Clock::now();
            Sql(QStringLiteral("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO, COD_GERAL_CHEQUE, "
                               "ORIGEM, ID_CAIXA) VALUES (:D, :H, :V, :DS, :T, :U, :C, :O, ")
                    + sqlCaixaAberto() + QStringLiteral(")"),
                db)
                .bind(QStringLiteral("D"), agora.date())
                .bind(QStringLiteral("H"), agoraSemMs())
                .bind(QStringLiteral("V"), c.valor)
                .bind(QStringLiteral("DS"), (QStringLiteral("CHEQUE N.º ") + QString::number(c.numero) + QStringLiteral(" (")
                                             + c.banco + QStringLiteral(") - ") + nomeCliente)
                                                .left(250))
                .bind(QStringLiteral("T"), Receber::Cheque)
                .bind(QStringLiteral("U"), login())
                .bind(QStringLiteral("C"), codigo)
                .bind(QStringLiteral("O"), Receber::Origem::Cheques)
                .exec();
            RegistrarLog(QStringLiteral("Realizou Reposição de ") + c.valor.format() + QStringLiteral(" ao Caixa em Cheque!"), db);
        }
        RegistrarLog(QStringLiteral("Incluiu Cheque de N.º -> ") + cauda(c), db);
        return true;
    });
    if (duplicado)
        showMessage(JaExiste);
    return duplicado ? 0 : codigo;
}

const Cadastro& cadastro()
{
    static const Cadastro c{QStringLiteral("SELECT EXCLUIDO AS EXCLUIDO FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K WITH LOCK"),
                            {}};
    return c;
}

bool alterar(int codigo, const Cheque& novo, Database& db)
{
    bool moveuCaixa = false;
    bool duplicado = false;
    const bool feito = operacao(db, codigo, [&] {
        moveuCaixa = duplicado = false;
        const std::optional<Registro> r = chequeDaOperacao(codigo, db);
        if (!r)
            return false;
        // Deleted at another workstation after the screen read it: nothing is written.
        exigirRegistro(cadastro(), codigo, Escrita::Alterar, db);
        if (vinculado(codigo, db))
            return recusar(NaoAvulso);
        if (novo.conta != r->conta || novo.numero != r->numero) {
            serializeCheck(travaNumero(novo.conta, novo.numero), db);
            if (existe(novo.conta, novo.numero, db)) {
                duplicado = true;
                return false;
            }
        }
        if (!r->compensacao.isValid()) {
            // Uncleared: the cheque balance holds a received one in hand (a cheque altered here
            // pays no receivable, so in hand is in the balance).
            Registro depois = *r;
            depois.tipo = novo.tipo;
            const Money antes = r->emMaos() ? r->valor : Money();
            const Money agora = depois.emMaos() ? novo.valor : Money();
            if (agora != antes) {
                const Money diferenca = agora - antes;
                if (!saldoCheque(diferenca.isNegative() ? u'-' : u'+', diferenca.isNegative() ? -diferenca : diferenca, db))
                    return false;
                // The cheques in hand changed: the day's statement shows it.
                registrarDiferenca(diferenca, Receber::Cheque, textoAlteracao(*r, novo), codigo, db);
            }
        } else if (!(r->recebido() && !r->repassado.isEmpty())) {
            // Cleared: its clearing moved cash (a pass-on moved the cheque balance only, which
            // the value does not change).
            const Money entra = r->recebido() ? novo.valor : r->valor;
            const Money sai = r->recebido() ? r->valor : novo.valor;
            if (!caixa(u'+', entra, db) || !caixa(u'-', sai, db))
                return false;
            registrarDiferenca(entra - sai, Receber::Dinheiro, textoAlteracao(*r, novo), 0, db);
            moveuCaixa = true;
        }
        Sql up(QStringLiteral("UPDATE CHEQUE SET ID_CONTA = :CONTA, ID_CHEQUE = :NUM, BANCO = :BANCO, "
                              "ID_FORNECEDOR_CLIENTE = :CP, VALOR = :V, DATA_EMISSAO = :EM, PREDATADO = :PRE, "
                              "HISTORICO = :HIST, TITULAR = :TIT, TIPO_CHEQUE = :TIPO WHERE COD_GERAL_CHEQUE = :K"),
               db);
        bindDados(up, novo);
        up.bind(QStringLiteral("K"), codigo).exec();
        RegistrarLog(QStringLiteral("Alterou Cheque de N.º -> ") + cauda(novo), db);
        return true;
    });
    if (duplicado)
        showMessage(JaExiste);
    if (feito)
        showMessage(moveuCaixa ? QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!")
                               : QStringLiteral("Operação Realizada com Sucesso!"));
    return feito;
}

int chequeDaAdicao(int idAdicCaixa, Database& db)
{
    Sql q(QStringLiteral("SELECT COD_GERAL_CHEQUE, DESCRICAO, VALOR, TIPO FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = :K"), db);
    q.bind(QStringLiteral("K"), idAdicCaixa).exec();
    if (!q.next() || q.text(QStringLiteral("TIPO")) != Receber::Cheque)
        return 0;
    if (!q.isNull(QStringLiteral("COD_GERAL_CHEQUE")))
        return q.integer(QStringLiteral("COD_GERAL_CHEQUE"));
    static const QRegularExpression entrada(QStringLiteral("^CHEQUE N\\.º (\\d{1,10}) \\((.*?)\\) - "));
    const QRegularExpressionMatch m = entrada.match(q.text(QStringLiteral("DESCRICAO")));
    const std::optional<int> numero = m.hasMatch() ? numeroCheque(m.captured(1)) : std::nullopt;
    if (!numero)
        return 0;
    Sql c(QStringLiteral("SELECT C.COD_GERAL_CHEQUE FROM CHEQUE C WHERE C.TIPO_CHEQUE = 'R' AND C.ID_CHEQUE = :N "
                         "AND C.BANCO = :B AND C.VALOR = :V "
                         "AND NOT EXISTS (SELECT 1 FROM RECEBER_DETALHE D WHERE D.COD_GERAL_CHEQUE = C.COD_GERAL_CHEQUE) "
                         "AND NOT EXISTS (SELECT 1 FROM PAGAR_DETALHE P WHERE P.COD_GERAL_CHEQUE = C.COD_GERAL_CHEQUE) "
                         "AND NOT EXISTS (SELECT 1 FROM ADIC_CAIXA A WHERE A.COD_GERAL_CHEQUE = C.COD_GERAL_CHEQUE)"),
          db);
    c.bind(QStringLiteral("N"), *numero)
        .bind(QStringLiteral("B"), m.captured(2))
        .bind(QStringLiteral("V"), q.money(QStringLiteral("VALOR")))
        .exec();
    int codigo = 0;
    int achados = 0;
    while (c.next()) {
        codigo = c.integer(QStringLiteral("COD_GERAL_CHEQUE"));
        ++achados;
    }
    return achados == 1 ? codigo : 0;
}

bool estornarAdicao(int idAdicCaixa, int codigo, Database& db)
{
    Sql a(QStringLiteral("SELECT VALOR FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = :K"), db);
    a.bind(QStringLiteral("K"), idAdicCaixa).exec();
    if (!a.next())
        return recusar(ChequeNaoEncontrado);
    const Money valorLinha = a.money(QStringLiteral("VALOR"));
    const std::optional<Registro> r = chequeDaOperacao(codigo, db);
    if (!r)
        return false;
    if (!r->noSaldo())
        return recusar(ForaDoCaixa);
    if (!saldoCheque(u'-', r->valor, db))
        return false;
    Sql(QStringLiteral("DELETE FROM ADIC_CAIXA WHERE ID_ADIC_CAIXA = :K"), db).bind(QStringLiteral("K"), idAdicCaixa).exec();
    // The cheque's other rows (a change of its value) stay in the day: what they moved leaves now.
    registrarDiferenca(valorLinha - r->valor, Receber::Cheque,
                       QStringLiteral("ESTORNO DO CHEQUE N.º ") + QString::number(r->numero) + QStringLiteral(" (") + r->banco
                           + QStringLiteral(") - ") + r->nomeContraparte,
                       codigo, db);
    marcar(codigo, QStringLiteral("EXCLUIDO = 'S'"), [](Sql&) {}, db);
    RegistrarLog(QStringLiteral("Excluiu Reposição de Caixa!"), db);
    RegistrarLog(QStringLiteral("Excluiu Cheque de Código -> %1 (%2)").arg(codigo).arg(r->historico), db);
    return true;
}

} // namespace Cheques
