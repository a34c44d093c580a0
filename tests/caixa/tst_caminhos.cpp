// Every road that moves money, one row each: a sale paid at once in each kind (and a card
// withdrawn automatically), the cash desk's settlement of a request, the cheque list's clearing,
// pass-on and return, the register's own withdrawal, addition and conversion, the receivable
// form's payment, a payable paid and given back, a staff and a royalty payment paid and given
// back, a sale deleted the same day and the next, and the register's reversals.
//
// Each road runs in the first of two shifts of one day (yesterday's register before them).
// Every movement row it writes or changes (a settled receivable line, an addition, a
// withdrawal, a paid payable line) must name the register open at that moment, and each
// register's statement must end on its closing. A movement naming no register would be read by
// both shifts of the day: the second shift's statement would count it again.

#include "AberturaCaixa.h"
#include "CadReceber.h"
#include "Caixa.h"
#include "Cheques.h"
#include "Clock.h"
#include "Crediario.h"
#include "Dialogs.h"
#include "ItensPedido.h"
#include "PagFuncionarios.h"
#include "PagamentoVenda.h"
#include "Pagar.h"
#include "Parametros.h"
#include "Pedidos.h"
#include "Receber.h"
#include "Royalties.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QMap>
#include <QTest>

#include <functional>

namespace {

const QDate kHoje(2026, 3, 10);
const QString kCliente = QStringLiteral("123.456.789-09");
const QString kConsumidor = QStringLiteral("000.000.000-00");
const QString kFornecedor = QStringLiteral("11.222.333/0001-81");
const QString kFuncionario = QStringLiteral("987.654.321-00");

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }
void agora(const QDate& d, int h) { Clock::setFixed(QDateTime(d, QTime(h, 0))); }

// What a road left for the next step of its row to use.
struct Contexto {
    int pedido = 0;
    int linha = 0;      // a receivable line, a movement row, a payable, an entry: the road's own key
    int cheque = 0;
};

// Every movement row of money: "<table><key>" -> "ID_CAIXA|VALOR".
QMap<QString, QString> movimentos()
{
    Sql q("SELECT 'D' || ID_RECEBER_DETALHE, COALESCE(ID_CAIXA, 0), VALOR FROM RECEBER_DETALHE WHERE DATA_BAIXA IS NOT NULL "
          "UNION ALL SELECT 'A' || ID_ADIC_CAIXA, COALESCE(ID_CAIXA, 0), VALOR FROM ADIC_CAIXA "
          "UNION ALL SELECT 'R' || ID_RET_CAIXA, COALESCE(ID_CAIXA, 0), VALOR FROM RET_CAIXA "
          "UNION ALL SELECT 'P' || ID_PAGAR_DETALHE, COALESCE(ID_CAIXA, 0), VALOR FROM PAGAR_DETALHE WHERE DATA_PAG IS NOT NULL");
    q.exec();
    QMap<QString, QString> r;
    while (q.next())
        r.insert(q.text(0), q.text(1) + u'|' + q.money(2).format());
    return r;
}

int produto()
{
    const int id = inserirRetornando("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES ('SOFA', 10, 10)",
                                     "ID_PRODUTO");
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 10, 10)",
             {{"P", id}});
    return id;
}

// An order of one sofa for `total`, confirmed today.
int pedido(const Money& total, bool crediario)
{
    const int n = Pedidos::reservarNumero();
    ItensPedido::adicionar(n, CodigoItem{TipoItem::Produto, produto()}, 1, total, 1, 1);
    Pedidos::DadosPedido d;
    d.talao = n;
    d.data = Clock::today();
    d.entrega = Clock::today();
    d.crediario = crediario;
    Pedidos::confirmar(n, d, false);
    return n;
}

// A counter sale of 40,00 paid at once in `forma` (a cheque written with its line). Fills the
// order and its line.
void vender(Contexto& c, const QString& forma)
{
    c.pedido = pedido(m("40,00"), false);
    PagamentoVenda venda;
    venda.idPedido = c.pedido;
    venda.total = m("40,00");
    CadReceber::Lancamento l = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
    c.linha = forma == Receber::Cheque
                  ? l.adicionarLinha({m("40,00"), Clock::today(), CadReceber::Cheque{"55", "4321", "BANCO X", ""}}, kConsumidor,
                                     "(VENDA)")
                  : l.adicionarLinhaPaga({m("40,00"), Clock::today(), std::nullopt}, forma, kConsumidor, "(VENDA)");
    l.confirmarNovo({"(VENDA)", m("40,00"), Money(), kConsumidor});
    Pedidos::DadosPedido d;
    d.talao = c.pedido;
    d.data = Clock::today();
    d.entrega = Clock::today();
    Pedidos::Totais t;
    t.total = m("40,00");
    Pedidos::concluirVendaPaga(c.pedido, d, t, false);
}

// A store-credit sale of 300,00 in one instalment due in a month, as the entry form confirms
// it, with the customer's cheque for it when asked. Fills the order, its instalment, the cheque.
void venderACredito(Contexto& c, bool comCheque)
{
    c.pedido = pedido(m("300,00"), true);
    PagamentoVenda venda;
    venda.idPedido = c.pedido;
    venda.maiorPedidoAntes = c.pedido - 1;
    venda.crediario = true;
    venda.idCliente = kCliente;
    CadReceber::Lancamento l = CadReceber::Lancamento::novo(CadReceber::ModoCrediario, &venda);
    c.linha = l.adicionarLinha({m("300,00"), Clock::today().addMonths(1),
                                comCheque ? std::optional(CadReceber::Cheque{"777", "4321", "BANCO X", ""}) : std::nullopt},
                               kCliente, "(CREDIÁRIO)");
    l.confirmarNovo({"(CREDIÁRIO)", m("300,00"), Money(), kCliente});
    c.cheque = comCheque ? contar("SELECT MAX(COD_GERAL_CHEQUE) FROM CHEQUE") : 0;
}

// The instalment requested at the credit desk in `forma` and settled at the cash desk.
void pedir(const Contexto& c, const QString& forma)
{
    Crediario::PedidoUma p;
    p.idDetalhe = c.linha;
    p.idCliente = kCliente;
    p.talao = "1";
    p.forma = forma;
    p.parcela = m("300,00");
    p.dataResta = Clock::today().addMonths(1);
    const QString recusa = Crediario::solicitar(p);
    QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
}
void baixar()
{
    int baixadas = 0;
    QCOMPARE(Crediario::baixar(Crediario::pendentes(kCliente, 1), &baixadas), Crediario::ResultadoBaixa::Baixada);
    QCOMPARE(baixadas, 1);
}

int chequeAvulso()
{
    Cheques::Cheque ch;
    ch.conta = "123";
    ch.numero = 88;
    ch.banco = "BANCO Y";
    ch.valor = m("80,00");
    ch.emissao = Clock::today();
    ch.predatado = Clock::today();
    ch.tipo = u'R';
    return Cheques::incluirAvulso(ch, "FULANO");
}

int operacao(Caixa::Operacao op, const char* valor, const char* obs)
{
    const Caixa::Resultado r = Caixa::executar(op, m(valor), QString::fromLatin1(obs), std::nullopt);
    if (!r.feita)
        QTest::qFail(qPrintable(QStringLiteral("operação recusada: ") + r.mensagem), __FILE__, __LINE__);
    return r.idMovimento;
}

// A payable of 25,00 paid now out of the register's cash.
int pagarConta()
{
    Pagar::Lancamento l = Pagar::Lancamento::novo();
    l.adicionar({m("25,00"), Clock::today(), std::nullopt});
    if (!l.pagar(0))
        return 0;
    return l.confirmar({"ALUGUEL", m("25,00"), kFornecedor});
}

int linhaDoFuncionario()
{
    PagFuncionarios::Linha l;
    l.funcionario = kFuncionario;
    l.nome = "ANA";
    l.vencimento = Clock::today();
    l.tipo = u'+';
    l.descricao = "VALE";
    l.valor = m("30,00");
    return PagFuncionarios::incluir(l);
}

void royalty()
{
    executar("INSERT INTO ROYAULTS_PAGAMENTO (COD_GERAL_ROY_P, ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) "
             "VALUES (1, :F, :D, '+', 'PAGAMENTO DE DIREITOS', 15, 0)",
             {{"F", kFornecedor}, {"D", Clock::today()}});
}

struct Caminho {
    std::function<void(Contexto&)> ontem;      // done in yesterday's register (may be empty)
    std::function<void(Contexto&)> preparar;   // done earlier in the same shift (may be empty)
    std::function<void(Contexto&)> fazer;      // the road itself
};

const QMap<QString, Caminho>& caminhos()
{
    using C = Contexto&;
    static const QMap<QString, Caminho> t{
        {"venda em dinheiro", {{}, {}, [](C c) { vender(c, Receber::Dinheiro); }}},
        {"venda em visa", {{}, {}, [](C c) { vender(c, "Cartão de Crédito - Visa"); }}},
        {"venda em mastercard", {{}, {}, [](C c) { vender(c, "Cartão de Crédito - Mastercard"); }}},
        {"venda em hipercard", {{}, {}, [](C c) { vender(c, "Cartão de Crédito - Hipercard"); }}},
        {"venda em cheque", {{}, {}, [](C c) { vender(c, Receber::Cheque); }}},
        {"venda em visa com retirada automática",
         {{}, [](C) { tParametros().set("RETIRADA_AUTO", "S"); }, [](C c) { vender(c, "Cartão de Crédito - Visa"); }}},
        {"baixa do crediário em dinheiro",
         {{}, [](C c) { venderACredito(c, false); pedir(c, Receber::Dinheiro); }, [](C) { baixar(); }}},
        {"baixa do crediário em cheque",
         {{}, [](C c) { venderACredito(c, false); pedir(c, Receber::Cheque); }, [](C) { baixar(); }}},
        {"baixa do crediário em visa com retirada automática",
         {{},
          [](C c) {
              tParametros().set("RETIRADA_AUTO", "S");
              venderACredito(c, false);
              pedir(c, "Cartão de Crédito - Visa");
          },
          [](C) { baixar(); }}},
        {"compensação do cheque do crediário",
         {{}, [](C c) { venderACredito(c, true); }, [](C c) { QVERIFY(Cheques::compensar(c.cheque)); }}},
        {"repasse do cheque do crediário",
         {{}, [](C c) { venderACredito(c, true); }, [](C c) { QVERIFY(Cheques::repassar(c.cheque, "FORNECEDOR Y")); }}},
        {"devolução do cheque do crediário baixado",
         {{},
          [](C c) {
              venderACredito(c, true);
              pedir(c, Receber::Cheque);
              baixar();
              QVERIFY(Cheques::depositar(c.cheque, "BANCO DO BRASIL"));
          },
          [](C c) { QVERIFY(Cheques::devolver(c.cheque)); }}},
        {"cheque avulso", {{}, {}, [](C) { QVERIFY(chequeAvulso() > 0); }}},
        {"devolução de cheque avulso",
         {{},
          [](C c) {
              c.cheque = chequeAvulso();
              QVERIFY(Cheques::depositar(c.cheque, "BANCO DO BRASIL"));
          },
          [](C c) { QVERIFY(Cheques::devolver(c.cheque)); }}},
        {"retirada", {{}, {}, [](C) { operacao(Caixa::Operacao::RetirarDinheiro, "10,00", "LANCHE"); }}},
        {"reposição", {{}, {}, [](C) { operacao(Caixa::Operacao::Adicionar, "20,00", "TROCO"); }}},
        {"conversão de visa para dinheiro",
         {{}, [](C c) { vender(c, "Cartão de Crédito - Visa"); },
          [](C) { operacao(Caixa::Operacao::VisaParaDinheiro, "40,00", "CONVERSÃO"); }}},
        {"recebimento no contas a receber",
         {{},
          [](C c) {
              CadReceber::Lancamento l = CadReceber::Lancamento::novo(CadReceber::ModoNovo);
              c.linha = l.adicionarLinha({m("70,00"), Clock::today().addDays(10), std::nullopt}, kCliente, "CONSERTO");
              l.confirmarNovo({"CONSERTO", m("70,00"), Money(), kCliente});
              c.pedido = l.idReceber();
          },
          [](C c) { CadReceber::Lancamento::existente(CadReceber::ModoAlterar, c.pedido).pagarLinha(c.linha, Receber::Dinheiro); }}},
        {"conta a pagar paga", {{}, {}, [](C) { QVERIFY(pagarConta() > 0); }}},
        {"conta a pagar paga e devolvida",
         {{}, [](C c) { c.linha = pagarConta(); }, [](C c) { QVERIFY(Pagar::excluir(c.linha, 1).has_value()); }}},
        {"conta a pagar de ontem devolvida",
         {[](C c) { c.linha = pagarConta(); }, {}, [](C c) { QVERIFY(Pagar::excluir(c.linha, 1).has_value()); }}},
        {"pagamento de funcionário",
         {{}, [](C) { linhaDoFuncionario(); },
          [](C) { QCOMPARE(PagFuncionarios::pagarMes(kFuncionario, "ANA", kHoje.month()).format(), QString("30,00")); }}},
        {"pagamento de funcionário excluído",
         {{},
          [](C c) {
              c.linha = linhaDoFuncionario();
              QCOMPARE(PagFuncionarios::pagarMes(kFuncionario, "ANA", kHoje.month()).format(), QString("30,00"));
          },
          [](C c) { PagFuncionarios::excluir(c.linha, true); }}},
        {"pagamento de royalties",
         {{}, [](C) { royalty(); }, [](C) { QCOMPARE(Royalties::pagarMes(kFornecedor, kHoje.month(), 1), std::optional(m("15,00"))); }}},
        {"pagamento de royalties excluído",
         {{},
          [](C) {
              royalty();
              QCOMPARE(Royalties::pagarMes(kFornecedor, kHoje.month(), 1), std::optional(m("15,00")));
          },
          [](C) { QCOMPARE(Royalties::excluir(1, true), std::optional(m("15,00"))); }}},
        {"venda excluída",
         {{}, [](C c) { vender(c, Receber::Dinheiro); },
          [](C c) { QCOMPARE(Pedidos::excluir(c.pedido), Pedidos::Exclusao::Feita); }}},
        {"venda de ontem excluída",
         {[](C c) { vender(c, "Cartão de Crédito - Visa"); }, {},
          [](C c) { QCOMPARE(Pedidos::excluir(c.pedido), Pedidos::Exclusao::Feita); }}},
        {"estorno de venda",
         {{}, [](C c) { vender(c, Receber::Dinheiro); },
          [](C c) { QCOMPARE(Caixa::estornarEntrada("(V)", c.linha), Caixa::Estorno::Feito); }}},
        {"estorno de parcela baixada",
         {{}, [](C c) { venderACredito(c, false); pedir(c, Receber::Dinheiro); baixar(); },
          [](C c) { QCOMPARE(Caixa::estornarEntrada("(P)", c.linha), Caixa::Estorno::Feito); }}},
        {"estorno de reposição",
         {{}, [](C c) { c.linha = operacao(Caixa::Operacao::Adicionar, "20,00", "TROCO"); },
          [](C c) { QCOMPARE(Caixa::estornarEntrada("(R)", c.linha), Caixa::Estorno::Feito); }}},
        {"retirada removida",
         {{}, [](C c) { c.linha = operacao(Caixa::Operacao::RetirarDinheiro, "10,00", "LANCHE"); },
          [](C c) { QCOMPARE(Caixa::removerRetirada(c.linha), Caixa::Estorno::Feito); }}},
    };
    return t;
}

Money valorFecha(int idCaixa)
{
    Sql q("SELECT VALOR_FECHA FROM CAIXA WHERE ID_CAIXA = :K");
    q.bind("K", idCaixa).exec();
    return q.next() ? q.money(0) : Money();
}

// "statement's current balance = closing" of a closed register, or what differs.
QString confere(int idCaixa)
{
    const std::optional<Caixa::Extrato> e = Caixa::extrato(idCaixa);
    if (!e)
        return QStringLiteral("sem extrato");
    return e->saldoAtual() == valorFecha(idCaixa)
               ? QStringLiteral("ok")
               : QStringLiteral("extrato %1, fechamento %2").arg(e->saldoAtual().format(), valorFecha(idCaixa).format());
}

} // namespace

class TstCaminhosDoDinheiro : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Sessao::atual().ACESSO_TOTAL = true;
        Sessao::atual().usuario = "MARIA";
    }
    void cleanup() { Clock::reset(); }

    void cadaMovimentoNoSeuCaixa_data()
    {
        QTest::addColumn<QString>("caminho");
        for (const QString& k : caminhos().keys())
            QTest::newRow(qPrintable(k)) << k;
    }
    void cadaMovimentoNoSeuCaixa()
    {
        QFETCH(QString, caminho);
        const Caminho& c = caminhos().value(caminho);
        TestDatabase t;
        ScriptedDialogs dlg;
        tParametros().carregar();
        tParametros().set("RETIRADA_AUTO", "N");
        tParametros().set("CHEQUE_CREDIARIO", "N");
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE) "
                 "VALUES (:K, 'ANA', '0007', 'N', 'N', 'O', 'F', 0)",
                 {{"K", kCliente}});
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, RG_INSC_EST, PAGAR_ROY) "
                 "VALUES (:K, 'MADEIRAS SUL', 'J', 'ISENTO', 'S')",
                 {{"K", kFornecedor}});
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES (:K, 'ANA', 'N')", {{"K", kFuncionario}});
        Contexto ctx;

        // Yesterday's register: 500,00 in cash when it opened.
        const QDate ontem = kHoje.addDays(-1);
        executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
                 "ATUAL_HIPER, ATUAL_CHEQUE, DATA_FECHA, HORA_FECHA, VALOR_FECHA) "
                 "VALUES (:D, '08:00:00', 1, 'MARIA', 0, 500, 0, 0, 0, 0, :D, '18:00:00', 500)",
                 {{"D", ontem.addDays(-1)}});
        agora(ontem, 8);
        const AberturaCaixa::Abertura a0 = AberturaCaixa::abrir(ontem);
        QVERIFY(a0.aberto);
        if (c.ontem) {
            agora(ontem, 9);
            c.ontem(ctx);
            if (QTest::currentTestFailed())
                return;
        }
        agora(ontem, 18);
        QVERIFY(Caixa::fechar().feito);

        // The first shift: what comes before the road, then the road.
        agora(kHoje, 8);
        const AberturaCaixa::Abertura a1 = AberturaCaixa::abrir(kHoje);
        QVERIFY(a1.aberto);
        if (c.preparar) {
            agora(kHoje, 9);
            c.preparar(ctx);
            if (QTest::currentTestFailed())
                return;
        }
        const QMap<QString, QString> antes = movimentos();
        agora(kHoje, 10);
        dlg.clear();
        c.fazer(ctx);
        if (QTest::currentTestFailed())
            return;
        // Every movement the road wrote or changed names the open register.
        const QMap<QString, QString> depois = movimentos();
        QStringList fora;
        for (auto it = depois.cbegin(); it != depois.cend(); ++it)
            if (antes.value(it.key()) != it.value() && it.value().section(u'|', 0, 0).toInt() != a1.idCaixa)
                fora << it.key() + u'=' + it.value();
        QVERIFY2(fora.isEmpty(), qPrintable(QStringLiteral("movimentos fora do caixa %1: %2").arg(a1.idCaixa).arg(fora.join(u' '))));

        // The day's second shift, with a movement of its own; each register's statement ends
        // on its closing, yesterday's too.
        agora(kHoje, 12);
        QVERIFY(Caixa::fechar().feito);
        agora(kHoje, 13);
        const AberturaCaixa::Abertura a2 = AberturaCaixa::abrir(kHoje);
        QVERIFY(a2.aberto);
        QVERIFY(a2.idCaixa != a1.idCaixa);
        agora(kHoje, 14);
        operacao(Caixa::Operacao::Adicionar, "5,00", "TROCO");
        agora(kHoje, 18);
        QVERIFY(Caixa::fechar().feito);
        QCOMPARE(confere(a0.idCaixa), QString("ok"));
        QCOMPARE(confere(a1.idCaixa), QString("ok"));
        QCOMPARE(confere(a2.idCaixa), QString("ok"));
    }
};

QTEST_MAIN(TstCaminhosDoDinheiro)
#include "tst_caminhos.moc"
