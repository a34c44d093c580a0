#include "CadReceber.h"

#include "Cheques.h"
#include "Clock.h"
#include "Concurrency.h"
#include "Crediario.h"
#include "ControleCaixa.h"
#include "Dialogs.h"
#include "PagamentoVenda.h"
#include "PasswordHash.h"
#include "Permissoes.h"
#include "Receber.h"
#include "Sessao.h"

#include <QObject>
#include <QVariant>

namespace CadReceber {

namespace {

// Wide enough for a product of two amounts in ten-thousandths.
__extension__ typedef __int128 Largo;

// n / d rounded half away from zero.
qint64 dividir(Largo n, Largo d)
{
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const Largo q = (n >= 0 ? n + d / 2 : n - d / 2) / d;
    return qint64(q);
}

QString login()
{
    return Sessao::atual().usuario.left(10);
}

// The value as the audit texts write it, with a decimal point: 150.00.
QString comPonto(const Money& v)
{
    const qint64 c = v.cents();
    const qint64 a = c < 0 ? -c : c;
    return QStringLiteral("%1%2.%3").arg(c < 0 ? QStringLiteral("-") : QString()).arg(a / 100).arg(a % 100, 2, 10, QLatin1Char('0'));
}

// Exactly one register open, or the operation is refused.
void exigirCaixaAberto(Database& db)
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM CAIXA WHERE DATA_FECHA IS NULL"), db);
    q.exec();
    q.next();
    const int n = q.integer(QStringLiteral("N"));
    if (n == 0)
        throw Recusa{QStringLiteral("Não há CAIXA aberto! Nenhuma movimentação foi feita."), false, {}};
    if (n > 1)
        throw Recusa{QStringLiteral("Há mais de um CAIXA aberto! Nenhuma movimentação foi feita."), false, {}};
}

// Runs op in a transaction of its own, again from the start when another workstation's
// change stood in the way. Entries move the register: its row is taken first, after the sale
// of the receivable idReceber (0: none, or one being made here), the order of every road that
// writes a sale's money, so that the sales list's deletion of that sale and this operation run
// one after the other. A sale undone meanwhile refuses the operation, nothing written.
template <class Op>
void operacao(const QString& naoFeito, int idReceber, Op&& op)
{
    retryOnConflict(naoFeito, [&] {
        Transaction tx;
        if (idReceber > 0 && !Crediario::travarVendaDaConta(idReceber))
            throw Recusa{Crediario::VendaJaExcluida, false, {}};
        reservarCaixaAberto();
        op();
        tx.commit();
    });
}

struct Linha {
    int id = 0;
    int idReceber = 0;
    Money valor;
    QDate pagamento;
    QDate baixa;
    QString forma;
    int cheque = 0;
    bool crediario = false; // a store-credit instalment
    bool computar = false;  // still counted in the customer's credit use
    int idCaixa = 0;        // the register its settlement was written into (0: none named)
};

std::optional<Linha> lerLinha(int idLinha, Database& db)
{
    Sql q(QStringLiteral("SELECT ID_RECEBER, VALOR, DATA_PAG, DATA_BAIXA, FORMA_PAG, COD_GERAL_CHEQUE, CREDIARIO, COMPUTAR, "
                         "ID_CAIXA FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K"),
          db);
    q.bind(QStringLiteral("K"), idLinha).exec();
    if (!q.next())
        return std::nullopt;
    Linha l;
    l.id = idLinha;
    l.idReceber = q.integer(QStringLiteral("ID_RECEBER"));
    l.valor = q.money(QStringLiteral("VALOR"));
    l.pagamento = q.date(QStringLiteral("DATA_PAG"));
    l.baixa = q.date(QStringLiteral("DATA_BAIXA"));
    l.forma = q.text(QStringLiteral("FORMA_PAG"));
    l.cheque = q.integer(QStringLiteral("COD_GERAL_CHEQUE"));
    l.crediario = q.text(QStringLiteral("CREDIARIO")).trimmed() == QLatin1String("S");
    l.computar = q.text(QStringLiteral("COMPUTAR")).trimmed() == QLatin1String("S");
    l.idCaixa = q.integer(QStringLiteral("ID_CAIXA"));
    return l;
}

// Deletes a line and, when its cheque was never cleared, the cheque.
void apagarLinha(const Linha& l, Database& db)
{
    Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K"), db)
        .bind(QStringLiteral("K"), l.id)
        .exec();
    if (l.cheque > 0)
        Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K AND DATA_COMPENSACAO IS NULL"), db)
            .bind(QStringLiteral("K"), l.cheque)
            .exec();
}

// An existing receivable's lines changed: its status and its customer's follow at once (a
// new receivable gets both when it is confirmed). One whose header was never completed
// still gets its own: a letter 'O' left on it would hide its open lines from its customer's.
void situacaoDoExistente(int idReceber, Database& db)
{
    Sql q(QStringLiteral("SELECT ID_CLIENTE, DESCRICAO FROM RECEBER WHERE ID_RECEBER = :K"), db);
    q.bind(QStringLiteral("K"), idReceber).exec();
    if (q.next())
        Receber::atualizarSituacao(q.isNull(QStringLiteral("DESCRICAO")) ? QString() : q.text(QStringLiteral("ID_CLIENTE")),
                                   idReceber, db);
}

// The customer of a store-credit sale's instalment (a line marked so, of a confirmed
// store-credit receivable), whose history holds what they owe; empty for any other line.
// What such an instalment changes in the debt through this form goes into that history too,
// as the credit desk and the cash desk write it.
QString clienteDoCrediario(int idLinha, Database& db)
{
    Sql q(QStringLiteral("SELECT R.ID_CLIENTE FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE D.ID_RECEBER_DETALHE = :K AND D.CREDIARIO = 'S' AND R.CREDIARIO = 'S' "
                         "AND R.DESCRICAO IS NOT NULL"),
          db);
    q.bind(QStringLiteral("K"), idLinha).exec();
    return q.next() ? q.text(QStringLiteral("ID_CLIENTE")).trimmed() : QString();
}

QString descricaoReceber(int idReceber, Database& db)
{
    Sql q(QStringLiteral("SELECT DESCRICAO FROM RECEBER WHERE ID_RECEBER = :K"), db);
    q.bind(QStringLiteral("K"), idReceber).exec();
    return q.next() ? q.text(QStringLiteral("DESCRICAO")) : QString();
}

// Marks an unpaid line paid and settled today in kind `forma` and moves its money into the
// open register. Joins the caller's transaction.
void registrarPagamento(int idLinha, int idReceber, const QString& forma, Database& db)
{
    if (!Receber::formasPagamento().contains(forma))
        throw Recusa{QStringLiteral("Selecione a Forma de Pagamento!"), false, {}};
    exigirCaixaAberto(db);
    const std::optional<Linha> l = lerLinha(idLinha, db);
    if (!l || l->idReceber != idReceber)
        throw Recusa{QStringLiteral("Parcela não encontrada! Ela pode ter sido removida em outra estação."), false, {}};
    const QDate hoje = Clock::today();
    Sql marca(QStringLiteral("UPDATE RECEBER_DETALHE SET DATA_PAG = :H, DATA_BAIXA = :H, FORMA_PAG = :F, ID_CAIXA = ")
                  + sqlCaixaAberto() + QStringLiteral(" WHERE ID_RECEBER_DETALHE = :K AND DATA_PAG IS NULL AND DATA_BAIXA IS NULL"),
              db);
    marca.bind(QStringLiteral("H"), hoje).bind(QStringLiteral("F"), forma).bind(QStringLiteral("K"), idLinha).exec();
    if (marca.rowsAffected() != 1)
        throw Recusa{QStringLiteral("Esta Parcela Já Foi Recebida!"), false, {}};
    // A store-credit instalment received here is a payment in its customer's history (a line
    // not marked store credit, as a cash sale's, has no such customer to look up).
    if (const QString cliente = l->crediario ? clienteDoCrediario(idLinha, db) : QString(); !cliente.isEmpty())
        Receber::lancarHistorico(cliente, 0, u'+', l->valor,
                                 QStringLiteral("RECEBIMENTO DE PARCELA - ") + descricaoReceber(idReceber, db), hoje, db);

    if (forma == Receber::Dinheiro) {
        if (ControleCaixa(u'+', l->valor.format(), QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
            throw Recusa{};
        return;
    }
    if (Receber::ehCartao(forma) && tParametros().flag(QStringLiteral("RETIRADA_AUTO"))) {
        // The receipt leaves the register again at once, exactly its amount: the card balance
        // keeps what it held.
        Receber::registrarRetirada(l->valor, Receber::RetiradaAutomatica, forma, db);
        RegistrarLog(QStringLiteral("Retirou Automáticamente") + comPonto(l->valor) + QStringLiteral(" do Caixa em ")
                         + forma + QStringLiteral("!"),
                     db);
        return;
    }
    Receber::moverSaldoDaForma(forma, l->valor, db);
}

} // namespace

void definirModo(QObject* formulario, const QString& op, int idReceber)
{
    formulario->setProperty("OP", op);
    formulario->setProperty("idReceber", idReceber);
}

void mostrar(const Recusa& r)
{
    if (r.mensagem.isEmpty())
        return;
    if (r.erro)
        showError(r.mensagem);
    else
        showMessage(r.mensagem);
}

// ---- instalment plan

QDate primeiroVencimento(bool comEntrada, const QDate& hoje)
{
    return comEntrada ? hoje : hoje.addMonths(1);
}

Plano calcularPlano(const Money& aParcelar, const Money& taxaMensal, int n, const QDate& primeiro, const QDate& hoje)
{
    Plano p;
    if (n < 1 || !primeiro.isValid())
        return p;
    // Interest runs from today to one month after the last instalment.
    const qint64 dias = hoje.daysTo(primeiro.addMonths(n));
    // J = V × (r / 100) / 30 × days, to four decimals.
    const Largo produto = Largo(aParcelar.units()) * taxaMensal.units() * dias;
    p.juros = Money::fromUnits(dividir(produto, Largo(Money::Scale) * 3000));
    p.jurosMostrado = Money::fromCents(dividir(produto, Largo(Money::Scale) * 3000 * 100));
    p.total = aParcelar + p.juros;
    p.parcelas = repartirPlano(p.total, n, primeiro);
    p.valorParcela = p.parcelas.first().valor;
    p.ultimoVencimento = p.parcelas.last().vencimento;
    return p;
}

QList<Parcela> repartirPlano(const Money& total, int n, const QDate& primeiro)
{
    QList<Parcela> l;
    if (n < 1 || !primeiro.isValid())
        return l;
    const qint64 totalCentavos = total.cents();
    const qint64 parcelaCentavos = dividir(total.units(), Largo(n) * 100);
    for (int i = 0; i < n; ++i) {
        const qint64 c = i < n - 1 ? parcelaCentavos : totalCentavos - parcelaCentavos * (n - 1);
        l.append({primeiro.addMonths(i), Money::fromCents(c)});
    }
    return l;
}

QString recusaPlano(const Money& aParcelar, int n, const QDate& primeiro, const QDate& hoje)
{
    if (n < 1)
        return QStringLiteral("Número de Parcelas Inválido!");
    if (aParcelar.cents() < n)
        return QStringLiteral("Valor a Parcelar Inválido!");
    if (!primeiro.isValid() || primeiro < hoje)
        return QStringLiteral("Data do 1º Vencimento Inválida!");
    return {};
}

// ---- discount and limits

Money descontoPorPercentual(const Money& total, const Money& percentual)
{
    return Money::fromCents(dividir(Largo(total.units()) * percentual.units(), Largo(Money::Scale) * 100 * 100));
}

bool descontoExcedeLimite(const Money& total, const Money& desconto, const Money& limitePercentual)
{
    // desconto > total × limite / 100, exactly.
    return Largo(desconto.units()) * 100 * Money::Scale > Largo(total.units()) * limitePercentual.units();
}

QString msgLimiteDesconto(const Money& limitePercentual)
{
    return QStringLiteral("Operação Não Aprovada - Limite de Desconto Excedido! O Limite Máximo Permitido é de ")
           + limitePercentual.format() + QStringLiteral("%");
}

bool excedeLimiteCredito(const Money& limite, const Money& usadoOutras, const Money& total)
{
    return limite > Money() && total > limite - usadoOutras;
}

Money creditoUsadoForaDe(const QString& idCliente, int idReceber, Database& db)
{
    Sql q(QStringLiteral("SELECT SUM(D.VALOR) AS TOTAL FROM RECEBER_DETALHE D "
                         "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE R.ID_CLIENTE = :K AND D.DATA_BAIXA IS NULL AND D.COMPUTAR = 'S' "
                         "AND R.EXCLUIDO = 'N' AND R.ID_RECEBER <> :R"),
          db);
    q.bind(QStringLiteral("K"), idCliente).bind(QStringLiteral("R"), idReceber).exec();
    return q.next() ? q.money(QStringLiteral("TOTAL")) : Money();
}

Money limiteCliente(const QString& idCliente, Database& db)
{
    Sql q(QStringLiteral("SELECT LIMITE FROM CLIENTE WHERE ID_CLIENTE = :K"), db);
    q.bind(QStringLiteral("K"), idCliente).exec();
    return q.next() ? q.money(QStringLiteral("LIMITE")) : Money();
}

bool acessoEspecial(const QString& digitada, const QString& guardada)
{
    const bool ok = PasswordHash::confere(digitada.toUpper(), guardada);
    RegistrarLog(ok ? QStringLiteral("Acesso Especial Autorizado (Limite de Desconto)")
                    : QStringLiteral("Acesso Especial Recusado: Senha Incorreta"));
    return ok;
}

bool alterarLimite(const QString& idCliente, const Money& novo)
{
    if (!confereDireito(Sessao::atual().ALTERA, QStringLiteral("Alterar o Limite de Compras do Cliente")))
        return false;
    operacao(QStringLiteral("O limite não foi alterado"), 0, [&] {
        const Money antes = limiteCliente(idCliente);
        Sql(QStringLiteral("UPDATE CLIENTE SET LIMITE = :L WHERE ID_CLIENTE = :K"))
            .bind(QStringLiteral("L"), novo)
            .bind(QStringLiteral("K"), idCliente)
            .exec();
        RegistrarLog(QStringLiteral("Alterou Limite de Compras de Cliente (%1: R$ %2 -> R$ %3)")
                         .arg(idCliente, antes.format(), novo.format()));
    });
    return true;
}

// ---- payment lines

namespace {

// The automatic withdrawal a card line wrote at once on the day it was settled (the latest
// of equal ones). Found by the row itself, whatever the setting says today: the store may have
// turned automatic withdrawal on or off since the line was paid.
std::optional<int> retiradaAutomatica(const Linha& l, Database& db)
{
    if (!Receber::ehCartao(l.forma))
        return std::nullopt;
    Sql ret(QStringLiteral("SELECT FIRST 1 ID_RET_CAIXA FROM RET_CAIXA WHERE DATA_RET = :D AND VALOR = :V "
                           "AND DESCRICAO = :DS AND TIPO = :T ORDER BY ID_RET_CAIXA DESC"),
            db);
    ret.bind(QStringLiteral("D"), l.baixa)
        .bind(QStringLiteral("V"), l.valor)
        .bind(QStringLiteral("DS"), Receber::RetiradaAutomatica)
        .bind(QStringLiteral("T"), l.forma)
        .exec();
    return ret.next() ? std::optional<int>(ret.integer(QStringLiteral("ID_RET_CAIXA"))) : std::nullopt;
}

// Takes a paid line's card or cheque money out of the open register's balance of its kind.
// Money already gone from that balance (withdrawn, or converted into cash) is not taken a
// second time: refused, the kind named, nothing written.
void tirarDoSaldo(const Linha& l, Database& db)
{
    const ResultadoCaixa r = Receber::moverSaldoDaForma(l.forma, -l.valor, db);
    if (r == ResultadoCaixa::SaldoInsuficiente)
        throw Recusa{saldoInsuficiente(l.forma), false, {}};
    if (r != ResultadoCaixa::Sucesso) {
        avisarResultadoCaixa(r);
        throw Recusa{};
    }
}

} // namespace

bool estornarPagamento(int idLinha, Database& db, const QString& retiradaDe)
{
    const std::optional<Linha> l = lerLinha(idLinha, db);
    // Only money that entered the register goes back: a line paid and settled here in one of
    // the five kinds (a request at the credit desk or a refinancing moved none).
    if (!l || !l->pagamento.isValid() || !l->baixa.isValid() || !Receber::formasPagamento().contains(l->forma))
        return false;
    // A store-credit instalment settled at the cash desk by cheque while the store keeps such
    // cheques out of the store credit left the cheque balance as it was (and stopped counting).
    if (l->forma == Receber::Cheque && l->crediario && !l->computar)
        return false;
    if (l->forma == Receber::Cheque && Cheques::foraDoSaldo(l->cheque, db))
        throw Recusa{Cheques::ForaDoCaixa, false, {}};
    exigirCaixaAberto(db);
    if (!retiradaDe.isEmpty() && deCaixaAnterior(l->baixa, l->idCaixa, db)) {
        // That register's statement keeps the entry; the open register gives the money back
        // with a row of its own, so every statement still ends on the balances held.
        const QString historico = retiradaDe + QStringLiteral(" (RECEBIDO EM ") + l->baixa.toString(QStringLiteral("dd/MM/yyyy"))
                                  + QStringLiteral(")");
        if (l->forma == Receber::Dinheiro) {
            if (ControleCaixa(u'-', l->valor.format(), QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
                throw Recusa{};
        } else {
            // Withdrawn at once on its day: the money is no longer in any register here.
            if (retiradaAutomatica(*l, db))
                return true;
            tirarDoSaldo(*l, db);
        }
        Receber::registrarRetirada(l->valor, historico, l->forma, db, Receber::Origem::Vendas);
        return true;
    }
    if (l->forma == Receber::Dinheiro) {
        if (ControleCaixa(u'-', l->valor.format(), QStringLiteral("N"), db) != ResultadoCaixa::Sucesso)
            throw Recusa{};
        return false;
    }
    // The receipt was withdrawn at once, on the day it was settled at the desk: that
    // withdrawal goes, the balance stays.
    if (const std::optional<int> ret = retiradaAutomatica(*l, db)) {
        Receber::removerRetirada(*ret, db);
        return false;
    }
    tirarDoSaldo(*l, db);
    return false;
}

Lancamento Lancamento::novo(const QString& op, PagamentoVenda* venda)
{
    Lancamento l;
    l.m_op = op;
    l.m_venda = venda;
    // The key row and, for a sale, its link from the sale's journal row go in together: the
    // sale's payment lines are held by this key row from now on, and a crash leaves it
    // findable by its sale, never a key row of no one. A receivable entered on its own names
    // the attachment filling it instead: a crash before its first line leaves an empty row
    // the next check removes (Receber::descartarAbandonadas).
    l.m_idReceber = retryOnConflict(QStringLiteral("A conta a receber não foi criada"), [&] {
        Transaction tx;
        const int id = Receber::novoReceber();
        if (venda && venda->idPedido > 0)
            Receber::pagamentoDaVenda(venda->idPedido, id);
        else
            Receber::lancamentoAvulso(id);
        tx.commit();
        return id;
    });
    return l;
}

Lancamento Lancamento::existente(const QString& op, int idReceber)
{
    Lancamento l;
    l.m_op = op;
    l.m_idReceber = idReceber;
    return l;
}

namespace {

void conferirLinha(const NovaLinha& nova, int* numeroCheque)
{
    if (nova.valor <= Money())
        throw Recusa{QStringLiteral("Valor da Parcela Inválido!"), false, QStringLiteral("edtValorParcela")};
    if (!nova.vencimento.isValid())
        throw Recusa{QStringLiteral("Data de Vencimento Inválida!"), false, QStringLiteral("edtDataVenc")};
    *numeroCheque = 0;
    if (nova.cheque) {
        bool ok = false;
        *numeroCheque = nova.cheque->numero.trimmed().toInt(&ok);
        if (!ok || *numeroCheque <= 0)
            throw Recusa{QStringLiteral("Número do Cheque Inválido!"), false, QStringLiteral("edtNumCheque")};
        if (nova.cheque->conta.trimmed().isEmpty())
            throw Recusa{QStringLiteral("Número da Conta Inválido!"), false, QStringLiteral("edtNumConta")};
        if (nova.cheque->banco.trimmed().isEmpty())
            throw Recusa{QStringLiteral("Banco do Cheque Inválido!"), false, QStringLiteral("edtBanco")};
    }
}

} // namespace

int Lancamento::inserirLinha(const NovaLinha& nova, const QString& idCliente, const QString& descricao)
{
    int numeroCheque = 0;
    conferirLinha(nova, &numeroCheque);
    const QString valorTexto = nova.valor.format();
    QVariant codCheque;
    if (nova.cheque) {
        const QString conta = nova.cheque->conta.trimmed();
        Cheques::Cheque c;
        c.conta = conta.left(10);
        c.numero = numeroCheque;
        c.banco = nova.cheque->banco.trimmed().toUpper();
        c.valor = nova.valor;
        c.contraparte = idCliente;
        c.emissao = Clock::today();
        c.predatado = nova.vencimento;
        c.historico = QStringLiteral("CHEQUE");
        c.titular = nova.cheque->titular.trimmed().toUpper();
        c.tipo = QLatin1Char('R');
        const int cod = Cheques::incluir(c);
        if (cod == 0)
            throw Recusa{Cheques::JaExiste, false, QStringLiteral("edtNumConta")};
        codCheque = cod;
        RegistrarLog(QStringLiteral("Incluiu Detalhe de Pagamento de Conta a Receber (CHEQUE) de Valor -> R$ ")
                     + valorTexto + QStringLiteral(" (") + descricao + QStringLiteral(")"));
    }
    const bool comFlags = novoReceber();
    Sql ins(comFlags ? QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, COD_GERAL_CHEQUE, DATA_VENC, "
                                      "USUARIO, COMPUTAR, CREDIARIO) VALUES (:R, :V, :C, :D, :U, :F, :F) "
                                      "RETURNING ID_RECEBER_DETALHE")
                     : QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, COD_GERAL_CHEQUE, DATA_VENC, "
                                      "USUARIO) VALUES (:R, :V, :C, :D, :U) RETURNING ID_RECEBER_DETALHE"));
    ins.bind(QStringLiteral("R"), m_idReceber)
        .bind(QStringLiteral("V"), nova.valor)
        .bind(QStringLiteral("D"), nova.vencimento)
        .bind(QStringLiteral("U"), login());
    if (codCheque.isValid())
        ins.bind(QStringLiteral("C"), codCheque.toInt());
    else
        ins.bindNull(QStringLiteral("C"), QMetaType::Int);
    if (comFlags)
        ins.bindFlag(QStringLiteral("F"), crediario());
    ins.exec();
    ins.next();
    const int idLinha = ins.integer(QStringLiteral("ID_RECEBER_DETALHE"));
    RegistrarLog(QStringLiteral("Incluiu Detalhe de Pagamento de Conta a Receber de Valor -> R$ ") + valorTexto
                 + QStringLiteral(" (") + descricao + QStringLiteral(")"));
    // A received cheque is paid at once (a store-credit sale's lines are never paid here).
    if (codCheque.isValid() && !crediario())
        registrarPagamento(idLinha, m_idReceber, Receber::Cheque, Database::session());
    return idLinha;
}

int Lancamento::adicionarLinha(const NovaLinha& nova, const QString& idCliente, const QString& descricao)
{
    return adicionarLinhas({nova}, idCliente, descricao).value(0);
}

QList<int> Lancamento::adicionarLinhas(const QList<NovaLinha>& novas, const QString& idCliente, const QString& descricao)
{
    if (m_op == ModoVer)
        throw Recusa{};
    QList<int> ids;
    operacao(QStringLiteral("A parcela não foi incluída"), contaExistente(), [&] {
        ids.clear();
        for (const NovaLinha& n : novas)
            ids.append(inserirLinha(n, idCliente, descricao));
        if (!novoReceber())
            situacaoDoExistente(m_idReceber, Database::session());
    });
    m_adicionadas += ids;
    return ids;
}

int Lancamento::adicionarLinhaPaga(const NovaLinha& nova, const QString& forma, const QString& idCliente,
                                   const QString& descricao)
{
    if (m_op == ModoVer || crediario())
        throw Recusa{};
    int id = 0;
    operacao(QStringLiteral("O recebimento não foi registrado"), contaExistente(), [&] {
        id = inserirLinha(nova, idCliente, descricao);
        registrarPagamento(id, m_idReceber, forma, Database::session());
    });
    m_adicionadas.append(id);
    return id;
}

void Lancamento::pagarLinha(int idLinha, const QString& forma)
{
    if (crediario() || m_op == ModoVer)
        return;
    operacao(QStringLiteral("O recebimento não foi registrado"), contaExistente(),
             [&] {
                 registrarPagamento(idLinha, m_idReceber, forma, Database::session());
                 if (!novoReceber())
                     situacaoDoExistente(m_idReceber, Database::session());
             });
}

void Lancamento::removerLinha(int idLinha, const QString& descricao)
{
    if (m_op == ModoVer)
        throw Recusa{};
    Money valor;
    operacao(QStringLiteral("A parcela não foi removida"), contaExistente(), [&] {
        const std::optional<Linha> l = lerLinha(idLinha, Database::session());
        if (!l || l->idReceber != m_idReceber)
            throw Recusa{QStringLiteral("Parcela não encontrada! Ela pode ter sido removida em outra estação."), false, {}};
        if (l->pagamento.isValid() && l->pagamento != Clock::today())
            throw Recusa{QStringLiteral("Só é possível remover um recebimento registrado hoje!"), false, {}};
        // Settled today in a register closed since (an earlier shift, or the register of the day
        // before closed after midnight): that register's statement keeps its entry.
        if (l->baixa.isValid() && Receber::formasPagamento().contains(l->forma)
            && deCaixaAnterior(l->baixa, l->idCaixa, Database::session()))
            throw Recusa{QStringLiteral("Este Recebimento foi Feito em um Caixa já Fechado e não pode ser Removido!"), false, {}};
        const QString clienteCrediario = clienteDoCrediario(idLinha, Database::session());
        // A payment request is undone where it was made, with what it changed.
        if (!clienteCrediario.isEmpty() && l->pagamento.isValid() && !l->baixa.isValid())
            throw Recusa{QStringLiteral("Esta Parcela Possui Solicitação de Baixa! Para Removê-la, Desfaça a "
                                        "Solicitação na Tela de Crediário."),
                         false, {}};
        estornarPagamento(idLinha);
        apagarLinha(*l, Database::session());
        // An open store-credit instalment removed is a debt the customer no longer owes, as
        // when the credit desk cancels it; a paid one had its payment written already.
        if (!clienteCrediario.isEmpty() && !l->pagamento.isValid())
            Crediario::lancarDaConta(clienteCrediario, m_idReceber, u'+', l->valor, QStringLiteral("Parcela Cancelada"),
                                     Clock::today());
        valor = l->valor;
        RegistrarLog(QStringLiteral("Excluiu Detalhe de Pagamento de Conta a Receber de Valor -> R$ ") + l->valor.format()
                     + QStringLiteral(" (") + descricao + QStringLiteral(")"));
        if (!novoReceber())
            situacaoDoExistente(m_idReceber, Database::session());
    });
    m_adicionadas.removeAll(idLinha);
}

Money Lancamento::somaLinhas(Database& db) const
{
    Sql q(QStringLiteral("SELECT SUM(VALOR) AS S FROM RECEBER_DETALHE WHERE ID_RECEBER = :R"), db);
    q.bind(QStringLiteral("R"), m_idReceber).exec();
    return q.next() ? q.money(QStringLiteral("S")) : Money();
}

int Lancamento::quantasLinhas(Database& db) const
{
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE WHERE ID_RECEBER = :R"), db);
    q.bind(QStringLiteral("R"), m_idReceber).exec();
    q.next();
    return q.integer(QStringLiteral("N"));
}

namespace {

void validar(const Cabecalho& c, int linhas)
{
    if (c.idCliente.isEmpty())
        throw Recusa{QStringLiteral("Cliente Inválido!"), false, QStringLiteral("cbCliente")};
    if (c.descricao.trimmed().isEmpty())
        throw Recusa{QStringLiteral("Descrição da Receita à Receber Inválida!"), false, QStringLiteral("edtDescricao")};
    if (c.total <= Money())
        throw Recusa{QStringLiteral("Valor Total da Receita Inválido!"), false, QStringLiteral("edtValorTotal")};
    if (linhas == 0)
        throw Recusa{QStringLiteral("Adicione a Forma de Pagamento no Detalhe"), false, QStringLiteral("edtDataVenc")};
}

} // namespace

void Lancamento::confirmarNovo(const Cabecalho& c)
{
    const QString descricao = c.descricao.trimmed().toUpper().left(90);
    // The lines are counted in the transaction that writes the header: one commit for the whole
    // confirmation, and no line removed elsewhere in between goes unseen.
    retryOnConflict(QStringLiteral("A conta a receber não foi gravada"), [&] {
        Transaction tx;
        validar(c, quantasLinhas());
        reservarCaixaAberto();
        if (crediario()) {
            // Two sales to one customer at the same moment are checked one after the other.
            serializeCheck(QStringLiteral("CRED:") + c.idCliente);
            if (excedeLimiteCredito(limiteCliente(c.idCliente), creditoUsadoForaDe(c.idCliente, m_idReceber), c.total))
                throw Recusa{MsgLimiteCredito, true, {}};
        }
        Sql up(QStringLiteral("UPDATE RECEBER SET DESCRICAO = :D, ID_PEDIDO = :P, VALOR = :V, DESCONTO = :DS, "
                              "ID_CLIENTE = :C, CREDIARIO = :CR WHERE ID_RECEBER = :K"));
        up.bind(QStringLiteral("D"), descricao)
            .bind(QStringLiteral("V"), c.total)
            .bind(QStringLiteral("DS"), c.desconto)
            .bind(QStringLiteral("C"), c.idCliente)
            .bindFlag(QStringLiteral("CR"), crediario())
            .bind(QStringLiteral("K"), m_idReceber);
        if (m_venda && m_venda->idPedido > 0)
            up.bind(QStringLiteral("P"), m_venda->idPedido);
        else
            up.bindNull(QStringLiteral("P"), QMetaType::Int);
        up.exec();
        if (up.rowsAffected() != 1)
            throw Recusa{QStringLiteral("Esta Conta a Receber não existe mais!"), false, {}};
        Receber::lancamentoEncerrado(m_idReceber);
        if (crediario()) {
            // The debt is what the lines ask of the customer; value and balance change agree.
            Receber::lancarHistorico(c.idCliente, m_venda ? m_venda->idPedido : 0, u'-', somaLinhas(), descricao,
                                     Clock::today());
        }
        Receber::atualizarSituacao(c.idCliente, m_idReceber);
        RegistrarLog(QStringLiteral("Incluiu Conta a Receber de Valor -> R$ ") + c.total.format() + QStringLiteral(" (")
                     + descricao + QStringLiteral(")"));
        if (m_venda && m_venda->concluirVenda)
            m_venda->concluirVenda();
        tx.commit();
    });
    if (m_venda) {
        m_venda->pago = true;
        m_venda->idReceber = m_idReceber;
    }
    m_adicionadas.clear();
}

void Lancamento::confirmarAlteracao(const Cabecalho& c)
{
    if (m_op != ModoAlterar)
        throw Recusa{};
    validar(c, quantasLinhas());
    const QString descricao = c.descricao.trimmed().toUpper().left(90);
    operacao(QStringLiteral("A conta a receber não foi gravada"), contaExistente(), [&] {
        Sql cab(QStringLiteral("SELECT ID_PEDIDO, ID_CLIENTE FROM RECEBER WHERE ID_RECEBER = :K"));
        cab.bind(QStringLiteral("K"), m_idReceber).exec();
        if (!cab.next())
            throw Recusa{QStringLiteral("Esta Conta a Receber não existe mais!"), false, {}};
        const int pedido = cab.integer(QStringLiteral("ID_PEDIDO"));
        const QString clienteAntes = cab.text(QStringLiteral("ID_CLIENTE"));
        if (pedido > 0) {
            Sql ped(QStringLiteral("SELECT ID_FUNCIONARIO, COMISSAO FROM PEDIDO WHERE ID_PEDIDO = :P"));
            ped.bind(QStringLiteral("P"), pedido).exec();
            if (ped.next()) {
                const QString vendedor = ped.text(QStringLiteral("ID_FUNCIONARIO"));
                if (!vendedor.isEmpty() && vendedor != QLatin1String("000.000.000-00")) {
                    // The seller's commission follows the new total while it is unpaid; one the
                    // staff payment already took out of the register stays as it was paid.
                    const Money comissao = descontoPorPercentual(c.total, ped.money(QStringLiteral("COMISSAO")));
                    Sql(QStringLiteral("UPDATE FUNCIONARIO_PAGAMENTO SET VALOR = :V WHERE ID_PEDIDO = :P AND DATA_PAG IS NULL"))
                        .bind(QStringLiteral("V"), comissao)
                        .bind(QStringLiteral("P"), pedido)
                        .exec();
                }
            }
        }
        Sql(QStringLiteral("UPDATE RECEBER SET DESCRICAO = :D, DESCONTO = :DS, VALOR = :V, ID_CLIENTE = :C "
                           "WHERE ID_RECEBER = :K"))
            .bind(QStringLiteral("D"), descricao)
            .bind(QStringLiteral("DS"), c.desconto)
            .bind(QStringLiteral("V"), c.total)
            .bind(QStringLiteral("C"), c.idCliente)
            .bind(QStringLiteral("K"), m_idReceber)
            .exec();
        RegistrarLog(QStringLiteral("Alterou Conta a Receber de Valor -> R$ ") + c.total.format() + QStringLiteral(" (")
                     + descricao + QStringLiteral(")"));
        Receber::atualizarSituacao(c.idCliente, m_idReceber);
        if (!clienteAntes.isEmpty() && clienteAntes != c.idCliente)
            Receber::atualizarSituacao(clienteAntes, 0);
    });
    m_adicionadas.clear();
}

void Lancamento::cancelar()
{
    if (m_op == ModoVer)
        return;
    operacao(QStringLiteral("O cancelamento não foi feito"), contaExistente(), [&] {
        QList<int> linhas = m_adicionadas;
        if (novoReceber()) {
            Sql q(QStringLiteral("SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE WHERE ID_RECEBER = :R"));
            q.bind(QStringLiteral("R"), m_idReceber).exec();
            linhas.clear();
            while (q.next())
                linhas.append(q.integer(0));
        }
        for (int id : linhas) {
            const std::optional<Linha> l = lerLinha(id, Database::session());
            if (!l || l->idReceber != m_idReceber)
                continue;
            estornarPagamento(id);
            apagarLinha(*l, Database::session());
        }
        if (crediario() && m_venda && m_venda->idPedido > 0)
            Sql(QStringLiteral("UPDATE PEDIDO SET TALAO = NULL WHERE ID_PEDIDO = :P"))
                .bind(QStringLiteral("P"), m_venda->idPedido)
                .exec();
        if (novoReceber()) {
            Receber::descartarNovo(m_idReceber);
            if (m_venda && m_venda->idPedido > 0)
                Receber::pagamentoDaVenda(m_venda->idPedido, 0);
            RegistrarLog(QStringLiteral("Cancelou a Inclusão de Conta a Receber!"));
        } else if (!linhas.isEmpty()) {
            situacaoDoExistente(m_idReceber, Database::session());
        }
    });
    m_adicionadas.clear();
}

} // namespace CadReceber
