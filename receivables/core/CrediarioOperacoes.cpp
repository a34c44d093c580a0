#include "CrediarioOperacoes.h"

#include "Concurrency.h"
#include "Crediario.h"
#include "Estoque.h"
#include "ItensPedido.h"
#include "Parametros.h"
#include "PasswordHash.h"
#include "Permissoes.h"
#include "Receber.h"
#include "Sessao.h"

namespace Crediario {

namespace {

QString login()
{
    return Sessao::atual().usuario.left(10);
}

const QString NaoPermitido = QStringLiteral("Não está permitido Incluir Novas Contas para Este Cliente! ");
const QString ParcelaNaoAberta = QStringLiteral("Esta Parcela já Possui Solicitação de Baixa ou já foi Baixada!");
const QString DescricaoRefinanciamento = QStringLiteral("Refinanciamento de Saldo Devedor");

// The tables of credits ('+') a sale owes to someone: the seller's commission and the
// supplier's royalties. Each has its own fixed statements.
enum class Lancamentos { Comissao, Royalties };

struct ComandosLancamentos {
    const char* pagos;    // the sale's paid credits: PESSOA, VALOR; binds :P
    const char* desconto; // a discount entry ('-') of the same value; binds :F :D :DESC :V
    const char* abertos;  // deletes the sale's unpaid entries; binds :P
};

const ComandosLancamentos& comandos(Lancamentos tabela)
{
    static const ComandosLancamentos comissao{
        "SELECT ID_FUNCIONARIO_PAGAMENTO AS PESSOA, VALOR FROM FUNCIONARIO_PAGAMENTO "
        "WHERE ID_PEDIDO = :P AND TIPO = '+' AND DATA_PAG IS NOT NULL",
        "INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) "
        "VALUES (:F, :D, '-', :DESC, :V, 0)",
        "DELETE FROM FUNCIONARIO_PAGAMENTO WHERE ID_PEDIDO = :P AND DATA_PAG IS NULL"};
    static const ComandosLancamentos royalties{
        "SELECT ID_FORNECEDOR AS PESSOA, VALOR FROM ROYAULTS_PAGAMENTO "
        "WHERE ID_PEDIDO = :P AND TIPO = '+' AND DATA_PAG IS NOT NULL",
        "INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) "
        "VALUES (:F, :D, '-', :DESC, :V, 0)",
        "DELETE FROM ROYAULTS_PAGAMENTO WHERE ID_PEDIDO = :P AND DATA_PAG IS NULL"};
    return tabela == Lancamentos::Comissao ? comissao : royalties;
}

// Removes the unpaid entries of a sale from one of those tables. With `estornarPagos` a paid
// one stays as it was paid and an entry of the same value ('-', a discount) takes it back
// from the next payment.
void anularLancamentos(Lancamentos tabela, int idPedido, bool estornarPagos, const QString& descricao,
                       const QDate& hoje, Database& db)
{
    const ComandosLancamentos& c = comandos(tabela);
    if (estornarPagos) {
        Sql pagos(QString::fromUtf8(c.pagos), db);
        pagos.bind(QStringLiteral("P"), idPedido).exec();
        while (pagos.next())
            Sql(QString::fromUtf8(c.desconto), db)
                .bind(QStringLiteral("F"), pagos.text(QStringLiteral("PESSOA")))
                .bind(QStringLiteral("D"), hoje)
                .bind(QStringLiteral("DESC"), descricao.left(90))
                .bind(QStringLiteral("V"), pagos.money(QStringLiteral("VALOR")))
                .exec();
    }
    Sql(QString::fromUtf8(c.abertos), db).bind(QStringLiteral("P"), idPedido).exec();
}

} // namespace

// ------------------------------------------------------------------ the gate

Bloqueio bloqueioCompra(const QString& idCliente, const QDate& hoje, Database& db)
{
    Sql a(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                         "WHERE R.ID_CLIENTE = :C AND D.COMPUTAR = 'S' AND D.DATA_VENC < :H AND D.DATA_BAIXA IS NULL"),
          db);
    a.bind(QStringLiteral("C"), idCliente).bind(QStringLiteral("H"), hoje).exec();
    if (a.next() && a.integer(QStringLiteral("N")) > 0)
        return Bloqueio::Atraso;
    Sql c(QStringLiteral("SELECT SPC, RESTANTE FROM CLIENTE WHERE ID_CLIENTE = :C"), db);
    c.bind(QStringLiteral("C"), idCliente).exec();
    if (!c.next())
        return Bloqueio::Nenhum;
    if (c.text(QStringLiteral("SPC")) == QLatin1String("S"))
        return Bloqueio::Spc;
    if (c.money(QStringLiteral("RESTANTE")) > Money())
        return Bloqueio::Restante;
    return Bloqueio::Nenhum;
}

QString mensagemBloqueio(Bloqueio b)
{
    switch (b) {
    case Bloqueio::Atraso:
        return NaoPermitido + QStringLiteral("Existem Dívidas em Atraso!");
    case Bloqueio::Spc:
        return NaoPermitido + QStringLiteral("O Cliente se Encontra no SPC do Sistema!");
    case Bloqueio::Restante:
        return NaoPermitido + QStringLiteral("O Cliente Possui Divídas Restantes não Quitadas!");
    case Bloqueio::Nenhum:
        break;
    }
    return QString();
}

bool acessoEspecial(const QString& senha, const QString& clienteTexto, Database& db)
{
    const QString gravada = tParametros().text(QStringLiteral("ACESSO_ESPECIAL"));
    // A password an older program kept in clear is still compared as typed.
    const bool certa = PasswordHash::confere(senha, gravada);
    RegistrarLog((certa ? QStringLiteral("Liberou Acesso Especial no Crediário -> ")
                        : QStringLiteral("Senha de Acesso Especial Incorreta no Crediário -> "))
                     + clienteTexto,
                 db);
    return certa;
}

// ------------------------------------------------------------------ pre-sales

PreVendaCrediario preVendaCrediario(int idPrevenda, Database& db)
{
    // The customer is the one whose unique running code the order carries.
    Sql q(QStringLiteral("SELECT P.ID_PREVENDA, P.ID_VENDA, P.VALOR, F.NOME AS FUNC, C.ID_CLIENTE, C.COD_CLIENTE, "
                         "C.NOME AS CLIENTE, C.ENDERECO FROM PREVENDA P "
                         "JOIN PEDIDO PE ON PE.ID_PEDIDO = P.ID_VENDA "
                         "JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = PE.ID_FUNCIONARIO "
                         "JOIN CLIENTE C ON C.COD_CLIENTE = PE.COD_CLIENTE "
                         "WHERE P.ID_PREVENDA = :K AND P.TIPO = 'C'"),
          db);
    q.bind(QStringLiteral("K"), idPrevenda).exec();
    PreVendaCrediario p;
    if (q.rowCount() != 1 || !q.next())
        return p;
    p.achada = true;
    p.idPrevenda = q.integer(QStringLiteral("ID_PREVENDA"));
    p.idVenda = q.integer(QStringLiteral("ID_VENDA"));
    p.valor = q.money(QStringLiteral("VALOR"));
    p.vendedor = q.text(QStringLiteral("FUNC"));
    p.idCliente = q.text(QStringLiteral("ID_CLIENTE"));
    p.codCliente = q.text(QStringLiteral("COD_CLIENTE")).trimmed();
    p.nomeCliente = q.text(QStringLiteral("CLIENTE"));
    p.endereco = q.text(QStringLiteral("ENDERECO"));
    return p;
}

QString perguntaPreVenda(const PreVendaCrediario& p)
{
    return QStringLiteral("Pré-Venda: ") + QString::number(p.idPrevenda) + QStringLiteral("\n\nValor: R$ ") + p.valor.format()
           + QStringLiteral("\nVendedor: ") + p.vendedor + QStringLiteral("\nCliente: (") + p.codCliente + QStringLiteral(") - ")
           + p.nomeCliente + QStringLiteral("\nEndereço: ") + p.endereco + QStringLiteral("\nConfirmar o Atendimento?");
}

// ------------------------------------------------------------------ refinancing

QList<QDate> vencimentos(const QDate& primeira, int parcelas)
{
    QList<QDate> d;
    QDate v = primeira;
    for (int i = 0; i < parcelas; ++i) {
        d << v;
        v = v.addMonths(1);
    }
    return d;
}

Calculo calcular(const Refinanciamento& r, const QDate& hoje)
{
    Calculo c;
    if (r.parcelas <= 0 || !r.primeira.isValid() || r.primeira < hoje || r.entrada.isNegative())
        return c;
    c.ultima = r.primeira.addMonths(r.parcelas - 1);
    const QDate desde = r.desde.isValid() ? r.desde : hoje;
    auto juros = [&](const Money& base, const QDate& de, const QDate& ate) {
        const qint64 dias = qMax<qint64>(0, de.daysTo(ate));
        return base.scaledBy(r.taxa.units() * dias, Money::Scale * 100 * 30, Rounding::HalfToEven);
    };
    if (r.comJurosAteHoje) {
        // Up to today the whole debt earns; from today on only what the down payment leaves
        // of it. The down payment may take the debt and what it earned up to today.
        c.jurosAteHoje = juros(r.valor, desde, hoje);
        if (r.entrada > (r.valor + c.jurosAteHoje).rounded(2))
            return c;
        const Money resto = r.entrada < r.valor ? r.valor - r.entrada : Money();
        c.juros = c.jurosAteHoje + juros(resto, qMax(desde, hoje), c.ultima);
    } else {
        // The down payment counts from the debt's own date.
        if (r.entrada > r.valor)
            return c;
        const Money financiado = r.valor - r.entrada;
        c.juros = juros(financiado, desde, c.ultima);
        c.jurosAteHoje = qMin(juros(financiado, desde, hoje), c.juros);
    }
    c.valido = true;
    c.total = (r.valor + c.juros).rounded(2);
    c.novaDivida = c.total - r.valor;
    // What the instalments carry: the total less the down payment, each one rounded to the
    // cent and the last one taking what the rounding left, so they add up to the total.
    const Money aParcelar = c.total - r.entrada;
    c.parcela = aParcelar.dividedBy(r.parcelas).rounded(2);
    c.ultimaParcela = aParcelar - c.parcela.times(r.parcelas - 1);
    if (c.ultimaParcela.isNegative())
        c.valido = false; // more instalments than cents to spread
    return c;
}

bool podeAlterarTaxa()
{
    const Sessao& s = Sessao::atual();
    return s.ACESSO_TOTAL || s.PARAMETROS;
}

namespace {

// A received cheque neither cleared, passed on, returned nor deleted.
const QString ChequeEmMaos = QStringLiteral(
    "AND TIPO_CHEQUE = 'R' AND DATA_COMPENSACAO IS NULL AND DEVOLVIDO IS NULL AND EXCLUIDO = 'N'");

} // namespace

ResultadoRefinanciamento concluirRefinanciamento(const ConclusaoRefinanciamento& c, const QDate& hoje, Database& db)
{
    ResultadoRefinanciamento res;
    const Calculo calc = calcular(c.dados, hoje);
    if (!calc.valido) {
        res.recusa = QStringLiteral("Dados do Refinanciamento Incorretos!");
        return res;
    }
    if (c.dados.taxa != tParametros().money(QStringLiteral("TAXA_JUROS")) && !podeAlterarTaxa()) {
        res.recusa = msgSemPermissao(QStringLiteral("Alterar a Taxa de Juros do Refinanciamento"));
        return res;
    }
    return retryOnConflict(QStringLiteral("O refinanciamento não foi concluído"), [&]() -> ResultadoRefinanciamento {
        ResultadoRefinanciamento r;
        Transaction tx(db);
        int idReceberParcela = 0;
        if (c.saldoDevedor) {
            // Only the balance the desk showed: a roll-up or another desk in between refuses.
            Sql u(QStringLiteral("UPDATE CLIENTE SET RESTANTE = 0, DATA_SALDO = NULL WHERE ID_CLIENTE = :C AND RESTANTE = :R "
                                 "AND RESTANTE > 0"),
                  db);
            u.bind(QStringLiteral("C"), c.idCliente).bind(QStringLiteral("R"), c.restanteLido).exec();
            if (u.rowsAffected() != 1) {
                r.recusa = QStringLiteral("O Saldo Devedor deste Cliente foi Alterado! Abra o Cliente Novamente.");
                return r;
            }
            // The lines the balance held are the new plan's debt now.
            Sql(QStringLiteral("UPDATE RECEBER_DETALHE D SET D.SALDO_DEVEDOR = NULL WHERE D.SALDO_DEVEDOR = 'S' "
                               "AND EXISTS (SELECT 1 FROM RECEBER R WHERE R.ID_RECEBER = D.ID_RECEBER AND R.ID_CLIENTE = :C)"),
                db)
                .bind(QStringLiteral("C"), c.idCliente)
                .exec();
        } else {
            Sql l(QStringLiteral("SELECT D.ID_RECEBER FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                 "WHERE D.ID_RECEBER_DETALHE = :K AND R.ID_CLIENTE = :C"),
                  db);
            l.bind(QStringLiteral("K"), c.idDetalhe).bind(QStringLiteral("C"), c.idCliente).exec();
            if (!l.next()) {
                r.recusa = recusaParcelaSumida(c.idReceber, ParcelaNaoAberta, db);
                return r;
            }
            idReceberParcela = l.integer(QStringLiteral("ID_RECEBER"));
            // The instalment's sale first, as its deletion takes it: one waits for the other.
            if (!travarVendaDaConta(idReceberParcela, db)) {
                r.recusa = VendaJaExcluida;
                return r;
            }
            Sql u(QStringLiteral("UPDATE RECEBER_DETALHE SET COMPUTAR = 'N', DATA_BAIXA = DATA_VENC, DATA_PAG = DATA_VENC, "
                                 "USUARIO = 'SISTEMA', FORMA_PAG = :F, TALAO = 0 "
                                 "WHERE ID_RECEBER_DETALHE = :K AND DATA_PAG IS NULL AND DATA_BAIXA IS NULL"),
                  db);
            u.bind(QStringLiteral("F"), Receber::Refinanciamento).bind(QStringLiteral("K"), c.idDetalhe).exec();
            if (u.rowsAffected() != 1) {
                r.recusa = ParcelaNaoAberta;
                return r;
            }
            // Its cheque, still in hand, no longer pays it (the new plan does) and never brought
            // its money into the register: it goes, as when the instalment is cancelled.
            Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = (SELECT D.COD_GERAL_CHEQUE FROM RECEBER_DETALHE D "
                               "WHERE D.ID_RECEBER_DETALHE = :K) ")
                    + ChequeEmMaos,
                db)
                .bind(QStringLiteral("K"), c.idDetalhe)
                .exec();
        }
        r.idReceber = Receber::novoReceber(db);
        Sql(QStringLiteral("UPDATE RECEBER SET DESCRICAO = :D, ID_PEDIDO = 0, VALOR = :V, ID_CLIENTE = :C, CREDIARIO = 'S' "
                           "WHERE ID_RECEBER = :K"),
            db)
            .bind(QStringLiteral("D"), DescricaoRefinanciamento)
            .bind(QStringLiteral("V"), calc.total)
            .bind(QStringLiteral("C"), c.idCliente)
            .bind(QStringLiteral("K"), r.idReceber)
            .exec();
        auto parcela = [&](const Money& valor, const QDate& venc) {
            Sql(QStringLiteral("INSERT INTO RECEBER_DETALHE (ID_RECEBER, USUARIO, VALOR, DATA_VENC, CREDIARIO, COMPUTAR) "
                               "VALUES (:K, :U, :V, :D, 'S', 'S')"),
                db)
                .bind(QStringLiteral("K"), r.idReceber)
                .bind(QStringLiteral("U"), login())
                .bind(QStringLiteral("V"), valor)
                .bind(QStringLiteral("D"), venc)
                .exec();
        };
        if (!c.dados.entrada.isZero())
            parcela(c.dados.entrada, hoje);
        // Instalments of nothing are not written: a down payment that takes all but a few
        // cents leaves them on the last one alone.
        const QList<QDate> datas = vencimentos(c.dados.primeira, c.dados.parcelas);
        for (int i = 0; i < datas.size(); ++i) {
            const Money v = i == datas.size() - 1 ? calc.ultimaParcela : calc.parcela;
            if (!v.isZero())
                parcela(v, datas[i]);
        }
        Receber::atualizarSituacao(c.idCliente, r.idReceber, db);
        if (idReceberParcela > 0)
            Receber::atualizarSituacao(QString(), idReceberParcela, db);
        // The debt was already in the history; the plan adds only its interest, and the
        // balance reads minus what is owed now (the open instalments and any balance left).
        Sql deve(QStringLiteral("SELECT COALESCE((SELECT SUM(D.VALOR) FROM RECEBER_DETALHE D JOIN RECEBER R "
                                "ON R.ID_RECEBER = D.ID_RECEBER WHERE R.ID_CLIENTE = :C AND D.CREDIARIO = 'S' "
                                "AND D.COMPUTAR = 'S' AND D.DATA_BAIXA IS NULL AND R.EXCLUIDO = 'N'), 0) "
                                "+ COALESCE(RESTANTE, 0) AS DEVE FROM CLIENTE WHERE ID_CLIENTE = :C"),
                 db);
        deve.bind(QStringLiteral("C"), c.idCliente).exec();
        const Money devido = deve.next() ? deve.money(QStringLiteral("DEVE")) : Money();
        Receber::lancarHistoricoComSaldo(c.idCliente, 0, u'-', calc.novaDivida, DescricaoRefinanciamento, hoje, -devido, db);
        tx.commit();
        return r;
    }, db);
}

// ------------------------------------------------------------------ collections

void registrarCobranca(const QString& idCliente, const QString& modo, const QDate& hoje, Database& db)
{
    Sql(QStringLiteral("INSERT INTO COBRANCA (ID_CLIENTE, DATA, MODO, USUARIO) VALUES (:C, :D, :M, :U)"), db)
        .bind(QStringLiteral("C"), idCliente)
        .bind(QStringLiteral("D"), hoje)
        .bind(QStringLiteral("M"), modo)
        .bind(QStringLiteral("U"), login())
        .exec();
}

QString cobrancasRealizadas(const QString& idCliente, Database& db)
{
    Sql q(QStringLiteral("SELECT DATA, USUARIO, MODO FROM COBRANCA WHERE ID_CLIENTE = :C ORDER BY DATA"), db);
    q.bind(QStringLiteral("C"), idCliente).exec();
    QString t = QStringLiteral("Cobranças já Realizadas:\n\n");
    while (q.next())
        t += q.date(QStringLiteral("DATA")).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" -> ")
             + q.text(QStringLiteral("USUARIO")).trimmed() + QStringLiteral(", ") + q.text(QStringLiteral("MODO")).trimmed()
             + u'\n';
    return t;
}

// ------------------------------------------------------------------ cancellation


QString cancelarVenda(const QString& idCliente, int idPedido, const QDate& hoje, Database& db)
{
    if (!Sessao::atual().ACESSO_TOTAL)
        return msgSemPermissao(QStringLiteral("Cancelar Vendas"));
    if (idPedido <= 0)
        return QString();
    return retryOnConflict(QStringLiteral("A venda não foi cancelada"), [&]() -> QString {
        Transaction tx(db);
        // The sale's row first: a deletion in the sales list or another desk at the same
        // moment runs before or after this one, never across it. One of them that got there
        // first leaves nothing for this one to undo.
        if (!travarVenda(idPedido, db))
            return VendaJaExcluida;
        Sql rec(QStringLiteral("SELECT ID_RECEBER FROM RECEBER WHERE ID_PEDIDO = :P AND ID_CLIENTE = :C ORDER BY ID_RECEBER"), db);
        rec.bind(QStringLiteral("P"), idPedido).bind(QStringLiteral("C"), idCliente).exec();
        QList<int> receber;
        while (rec.next())
            receber << rec.integer(QStringLiteral("ID_RECEBER"));
        if (receber.isEmpty())
            return QStringLiteral("Impossível Cancelar, Esta Venda não Possui Conta a Receber!");
        Sql est(QStringLiteral("SELECT SUM(CASE WHEN D.DATA_BAIXA IS NOT NULL THEN 1 ELSE 0 END) AS PAGAS, "
                               "SUM(CASE WHEN D.DATA_BAIXA IS NULL AND D.DATA_PAG IS NOT NULL THEN 1 ELSE 0 END) AS PEDIDAS "
                               "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                               "WHERE R.ID_PEDIDO = :P AND R.ID_CLIENTE = :C"),
                db);
        est.bind(QStringLiteral("P"), idPedido).bind(QStringLiteral("C"), idCliente).exec();
        est.next();
        if (est.integer(QStringLiteral("PAGAS")) > 0)
            return QStringLiteral("Impossível Cancelar, Já existem parcelas pagas desta Venda!");
        if (est.integer(QStringLiteral("PEDIDAS")) > 0)
            return QStringLiteral("Impossível Cancelar, Existem Solicitações de Baixa Pendentes desta Venda!");

        // What the desk wrote beside the sale's instalments goes with it, or the sale stays.
        if (const QString recusa = desfazerDaVenda(idPedido, QStringLiteral("Cancelar"), db); !recusa.isEmpty())
            return recusa;

        // The sold items go back to stock.
        for (const ItemPedido& i : ItensPedido::listar(idPedido)) {
            if (!i.codigo.valido() || i.qtd == 0)
                continue;
            const int cor = i.idCor.value_or(ItensPedido::semCor().value_or(1));
            const int estofado = i.idEstofado.value_or(ItensPedido::semEstofado().value_or(1));
            Estoque::vendaCancelada(i.codigo.tipo == TipoItem::Conjunto ? ItemEstoque::conjunto(i.codigo.chave, cor, estofado)
                                                                         : ItemEstoque::produto(i.codigo.chave, cor, estofado),
                                    i.qtd);
        }

        Sql hist(QStringLiteral("SELECT ID_HISTORICO FROM HISTORICO_CREDIARIO WHERE ID_PEDIDO = :P ORDER BY ID_HISTORICO DESC"), db);
        hist.bind(QStringLiteral("P"), idPedido).exec();
        QList<int> historicos;
        while (hist.next())
            historicos << hist.integer(QStringLiteral("ID_HISTORICO"));
        for (int h : historicos)
            removerHistorico(h, db);

        for (int r : receber) {
            Sql(QStringLiteral("DELETE FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE IN "
                               "(SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE WHERE ID_RECEBER = :R)"),
                db)
                .bind(QStringLiteral("R"), r)
                .exec();
            // A cheque taken for an instalment that goes now never brought its money into the
            // register: still in hand, it goes with the instalment, as with the sale's deletion.
            Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE IN (SELECT D.COD_GERAL_CHEQUE FROM RECEBER_DETALHE D "
                               "WHERE D.ID_RECEBER = :R AND D.DATA_BAIXA IS NULL AND D.DATA_PAG IS NULL) ")
                    + ChequeEmMaos,
                db)
                .bind(QStringLiteral("R"), r)
                .exec();
            // Only lines still open without a request: one settled or requested meanwhile
            // stays, and the cancellation is refused below.
            Sql(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER = :R AND DATA_BAIXA IS NULL AND DATA_PAG IS NULL"), db)
                .bind(QStringLiteral("R"), r)
                .exec();
            Sql resto(QStringLiteral("SELECT COUNT(*) AS N FROM RECEBER_DETALHE WHERE ID_RECEBER = :R"), db);
            resto.bind(QStringLiteral("R"), r).exec();
            resto.next();
            if (resto.integer(QStringLiteral("N")) > 0)
                return QStringLiteral("Impossível Cancelar, Já existem parcelas pagas desta Venda!");
            Sql(QStringLiteral("DELETE FROM RECEBER WHERE ID_RECEBER = :R"), db).bind(QStringLiteral("R"), r).exec();
        }
        Sql(QStringLiteral("DELETE FROM PEDIDO WHERE ID_PEDIDO = :P"), db).bind(QStringLiteral("P"), idPedido).exec();

        // The seller's commission is discounted from the next pay when already paid; royalties
        // already paid out stay as they were paid.
        anularLancamentos(Lancamentos::Comissao, idPedido, true,
                          QStringLiteral("ESTORNO DE COMISSÃO - VENDA CANCELADA N.º ") + QString::number(idPedido), hoje, db);
        anularLancamentos(Lancamentos::Royalties, idPedido, false, QString(), hoje, db);

        Receber::atualizarSituacao(idCliente, 0, db);
        RegistrarLog(QStringLiteral("Cancelou Venda!"), db);
        tx.commit();
        return QString();
    }, db);
}

QString cancelarParcela(int idDetalhe, const QString& legenda, const QDate& hoje, int idReceberLido, Database& db)
{
    if (!Sessao::atual().ACESSO_TOTAL)
        return msgSemPermissao(QStringLiteral("Cancelar Parcelas"));
    return retryOnConflict(QStringLiteral("A parcela não foi cancelada"), [&]() -> QString {
        Transaction tx(db);
        Sql l(QStringLiteral("SELECT D.ID_RECEBER, D.VALOR, D.COD_GERAL_CHEQUE, R.ID_CLIENTE FROM RECEBER_DETALHE D "
                             "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER WHERE D.ID_RECEBER_DETALHE = :K"),
              db);
        l.bind(QStringLiteral("K"), idDetalhe).exec();
        if (!l.next())
            return recusaParcelaSumida(idReceberLido, ParcelaNaoAberta, db);
        const int idReceber = l.integer(QStringLiteral("ID_RECEBER"));
        const Money valor = l.money(QStringLiteral("VALOR"));
        const QString idCliente = l.text(QStringLiteral("ID_CLIENTE"));
        // The instalment's sale first, as its deletion takes it: one waits for the other.
        if (!travarVendaDaConta(idReceber, db))
            return VendaJaExcluida;
        Sql del(QStringLiteral("DELETE FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K AND DATA_PAG IS NULL AND DATA_BAIXA IS NULL"),
                db);
        del.bind(QStringLiteral("K"), idDetalhe).exec();
        if (del.rowsAffected() != 1)
            return ParcelaNaoAberta;
        // Its cheque, still in hand, never brought its money into the register: it goes with it.
        if (const int cheque = l.integer(QStringLiteral("COD_GERAL_CHEQUE")); cheque > 0)
            Sql(QStringLiteral("DELETE FROM CHEQUE WHERE COD_GERAL_CHEQUE = :Q ") + ChequeEmMaos, db)
                .bind(QStringLiteral("Q"), cheque)
                .exec();
        Sql(QStringLiteral("DELETE FROM SOLICITACAO_BAIXA WHERE ID_RECEBER_DETALHE = :K"), db).bind(QStringLiteral("K"), idDetalhe).exec();
        // The row names the sale of the instalment, so that undoing the sale takes it back. The
        // receivable keeps its value: the sale sold what it sold; what the customer owes (its
        // open instalments) drops by the instalment.
        const int idHistorico = Receber::lancarHistorico(idCliente, 0, u'+', valor, QStringLiteral("Parcela Cancelada"), hoje, db);
        Sql marca(QStringLiteral("UPDATE HISTORICO_CREDIARIO SET ID_PEDIDO_ORIGEM = :O WHERE ID_HISTORICO = :K"), db);
        marca.bind(QStringLiteral("K"), idHistorico);
        if (const QVariant venda = vendaDaConta(idReceber, db); venda.isNull())
            marca.bindNull(QStringLiteral("O"), QMetaType::Int);
        else
            marca.bind(QStringLiteral("O"), venda.toInt());
        marca.exec();
        Receber::atualizarSituacao(idCliente, idReceber, db);
        RegistrarLog(QStringLiteral("Excluiu Parcela a Receber Valor -> R$ ") + valor.format() + QStringLiteral(" (") + legenda
                         + u')',
                     db);
        tx.commit();
        return QString();
    }, db);
}

} // namespace Crediario
