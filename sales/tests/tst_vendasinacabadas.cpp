// Sales cut short between their confirmation and the end of their payment: what a killed
// workstation leaves is listed once its attachment is gone (never while it lives), the day's
// statement shows its paid lines as entries of their sale, and each is finished into its sale
// (what was not paid owed as an open line, commission and stock taken) or reversed (the money
// out of the register, the order annulled), in one transaction.

#include "AberturaCaixa.h"
#include "CadReceber.h"
#include "Caixa.h"
#include "Clock.h"
#include "Dialogs.h"
#include "ItensPedido.h"
#include "PagamentoVenda.h"
#include "Pedidos.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TelasVendas.h"
#include "TestHelpers.h"
#include "UnitVendasInacabadas.h"
#include "VendasInacabadas.h"
#include "WidgetDialogs.h"

#include <QListWidget>
#include <QTest>

#include <memory>

namespace {

const QDate kHoje(2026, 3, 10);

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }
void parametro(const char* coluna, const QVariant& v) { tParametros().set(QString::fromLatin1(coluna), v); }

void caixaAberto(const char* dinheiro)
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
             "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'ADMIN', 0, :A, 0, 0, 0, 0)",
             {{"D", kHoje}, {"A", QVariant::fromValue(m(dinheiro))}});
}

QStringList saldos()
{
    return linhasDe("SELECT ATUAL, ATUAL_CARTAO, ATUAL_CHEQUE FROM CAIXA WHERE DATA_FECHA IS NULL");
}

int produto()
{
    Sql q("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES ('SOFA', 150, 150) RETURNING ID_PRODUTO");
    Transaction tx;
    q.exec();
    q.next();
    const int id = q.integer(0);
    tx.commit();
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 10, 10)",
             {{"P", id}});
    return id;
}

int estoque(int p) { return contar("SELECT ESTOQUE FROM ESTOQUE WHERE ID_PRODUTO = :P", {{"P", p}}); }

// A sale of one sofa at 150,00 by seller 0007 at 10 %, confirmed.
int confirmada(int sofa, bool crediario = false)
{
    const int n = Pedidos::reservarNumero();
    ItensPedido::adicionar(n, CodigoItem{TipoItem::Produto, sofa}, 1, m("150,00"), 1, 1);
    Pedidos::DadosPedido d;
    d.talao = n;
    d.data = kHoje;
    d.entrega = kHoje;
    d.idFuncionario = "111.111.111-11";
    d.comissao = m("10,00");
    d.crediario = crediario;
    Pedidos::confirmar(n, d, false);
    return n;
}

// The workstation that confirmed the sale is gone: its attachment no longer exists.
void morreu() { executar("UPDATE VENDA_EM_PAGAMENTO SET CONEXAO = -1", {}); }

} // namespace

class TstVendasInacabadas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Sessao::atual().auxTipoPC = "CAIXA";
        Sessao::atual().auxNomePC = "CAIXA1";
        Clock::setFixed(QDateTime(kHoje, QTime(9, 0)));
    }
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
    }

    // Killed while paying, 100,00 in cash in register A, which then closes on it: the next
    // day's register can't reverse the sale (A's statement would lose its entry and B's cash
    // would leave with no row); nothing changes. Concluded instead, A still reads its closing.
    void pagoEmCaixaFechadoNaoSeEstorna()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs d;
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, COMISSAO, DEMITIDO, COD_FUNCIONARIO) "
                 "VALUES ('111.111.111-11', 'VENDEDOR', 'S', 10, 'N', '0007')", {});
        QVERIFY(AberturaCaixa::abrir(kHoje).aberto);
        const int a = contar("SELECT ID_CAIXA FROM CAIXA WHERE DATA_FECHA IS NULL");
        const int sofa = produto();
        const int pedido = confirmada(sofa);
        PagamentoVenda venda;
        venda.idPedido = pedido;
        venda.total = m("150,00");
        CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
        lanc.adicionarLinhaPaga({m("100,00"), kHoje, std::nullopt}, "Dinheiro", "000.000.000-00", "(VENDA)");
        morreu();
        Clock::setFixed(QDateTime(kHoje, QTime(18, 0)));
        QCOMPARE(Caixa::fechar().valorFecha.format(), QString("100,00"));
        Clock::setFixed(QDateTime(kHoje.addDays(1), QTime(8, 0)));
        QVERIFY(AberturaCaixa::abrir(kHoje.addDays(1)).aberto);

        QCOMPARE(VendasInacabadas::estornar(pedido), VendasInacabadas::Resultado::PagoEmCaixaFechado);
        QCOMPARE(VendasInacabadas::mensagem(VendasInacabadas::Resultado::PagoEmCaixaFechado),
                 QString("Esta Venda tem Pagamento Recebido em um Caixa já Fechado e não pode ser Estornada aqui! "
                         "Conclua-a e, se for o caso, Exclua-a na Lista de Vendas: o Dinheiro Sai do Caixa Aberto."));
        QCOMPARE(saldos(), QStringList{"100|0|0"});
        QCOMPARE(VendasInacabadas::listar().size(), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", pedido}}), 0);
        QCOMPARE(Caixa::extrato(a)->saldoAtual().format(), QString("100,00"));

        QCOMPARE(VendasInacabadas::concluir(pedido), VendasInacabadas::Resultado::Feito);
        QCOMPARE(Caixa::extrato(a)->saldoAtual().format(), QString("100,00"));
        QCOMPARE(saldos(), QStringList{"100|0|0"});
    }

    // Killed while paying: 100,00 of 150,00 in cash entered the register under a key row.
    // While the workstation lives nothing is listed; once gone the sale is, its cash shows in
    // the statement as an entry of its sale (not a receivable without description) and can't
    // be reversed there. Finished: the key row becomes the sale's, 50,00 stays owed, the
    // commission (15,00) and the stock (10 → 9) are taken, and nothing is left to list.
    void pagamentoInterrompidoConcluido()
    {
        TestDatabase t;
        tParametros().carregar();
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, COMISSAO, DEMITIDO, COD_FUNCIONARIO) "
                 "VALUES ('111.111.111-11', 'VENDEDOR', 'S', 10, 'N', '0007')", {});
        caixaAberto("0,00");
        const int sofa = produto();
        const int pedido = confirmada(sofa);
        PagamentoVenda venda;
        venda.idPedido = pedido;
        venda.total = m("150,00");
        CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
        const int linha = lanc.adicionarLinhaPaga({m("100,00"), kHoje, std::nullopt}, "Dinheiro", "000.000.000-00", "(VENDA)");
        QCOMPARE(saldos(), (QStringList{"100|0|0"}));
        QVERIFY(VendasInacabadas::listar().isEmpty());   // the workstation is still at it

        morreu();
        const QList<VendasInacabadas::Venda> l = VendasInacabadas::listar();
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].idPedido, pedido);
        QCOMPARE(l[0].idReceber, lanc.idReceber());
        QCOMPARE(l[0].total.format(), QString("150,00"));
        QCOMPARE(l[0].pago.format(), QString("100,00"));
        QCOMPARE(l[0].linhas.size(), 1);
        QCOMPARE(l[0].descricao(),
                 QString("Venda %1 (Talão %1) de 10/03/2026 09:00:00 - ADMIN (CAIXA1): Total R$ 150,00 - Pago no Caixa R$ 100,00")
                     .arg(pedido));

        const QList<Caixa::Movimento> e = Caixa::entradas(kHoje, kHoje);
        QCOMPARE(e.size(), 1);
        QCOMPARE(e[0].historico, QString("(V) - (TV%1) (C-VENDA NÃO CONCLUÍDA) -> (Dinheiro)").arg(pedido));
        ScriptedDialogs dlg;
        QCOMPARE(Caixa::estornarEntrada("(V)", linha), Caixa::Estorno::Recusado);
        QCOMPARE(dlg.messages(), QStringList{"Este Pagamento é de uma Venda ainda não Concluída e não pode ser Estornado aqui!"});
        QCOMPARE(saldos(), (QStringList{"100|0|0"}));

        QCOMPARE(VendasInacabadas::concluir(pedido), VendasInacabadas::Resultado::Feito);
        QVERIFY(VendasInacabadas::listar().isEmpty());
        QCOMPARE(contar("SELECT COUNT(*) FROM VENDA_EM_PAGAMENTO"), 0);
        QCOMPARE(linhasDe("SELECT DESCRICAO, ID_PEDIDO, VALOR, ID_CLIENTE FROM RECEBER"),
                 QStringList{QString("(VENDA)|%1|150|000.000.000-00").arg(pedido)});
        QCOMPARE(linhasDe("SELECT VALOR, FORMA_PAG FROM RECEBER_DETALHE ORDER BY ID_RECEBER_DETALHE"),
                 (QStringList{"100|Dinheiro", "50|null"}));
        QCOMPARE(linhasDe("SELECT VALOR FROM FUNCIONARIO_PAGAMENTO WHERE ID_PEDIDO = :P", {{"P", pedido}}), QStringList{"15"});
        QCOMPARE(estoque(sofa), 9);
        QCOMPARE(saldos(), (QStringList{"100|0|0"}));
        QCOMPARE(contaLog(QString("Concluiu Venda Inacabada de Código -> %1").arg(pedido)), 1);
        const QList<Caixa::Movimento> depois = Caixa::entradas(kHoje, kHoje);
        QCOMPARE(depois.size(), 1);
        QVERIFY(depois[0].historico.startsWith(QString("(V) - (TV%1) (C").arg(pedido)));
        QVERIFY(!depois[0].historico.contains("NÃO CONCLUÍDA"));
        // resolved: a second call changes nothing
        QCOMPARE(VendasInacabadas::concluir(pedido), VendasInacabadas::Resultado::NaoEncontrada);
        QCOMPARE(estoque(sofa), 9);
    }

    // Killed while paying 100,00 cash + 30,00 Visa, then reversed from the screen shown when a
    // register opens: the register gives both back (cash 100 → 0, Visa 30 → 0), the lines and
    // the key row go, the order is annulled and the stock is untouched. With too little cash
    // the reversal is refused and nothing changes.
    void pagamentoInterrompidoEstornado()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        caixaAberto("0,00");
        const int sofa = produto();
        const int pedido = confirmada(sofa);
        PagamentoVenda venda;
        venda.idPedido = pedido;
        venda.total = m("150,00");
        CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
        lanc.adicionarLinhaPaga({m("100,00"), kHoje, std::nullopt}, "Dinheiro", "000.000.000-00", "(VENDA)");
        lanc.adicionarLinhaPaga({m("30,00"), kHoje, std::nullopt}, "Cartão de Crédito - Visa", "000.000.000-00", "(VENDA)");
        QCOMPARE(saldos(), (QStringList{"100|30|0"}));
        morreu();

        ScriptedDialogs dlg;
        executar("UPDATE CAIXA SET ATUAL = 60 WHERE DATA_FECHA IS NULL", {});
        QCOMPARE(VendasInacabadas::estornar(pedido), VendasInacabadas::Resultado::Recusada);
        QCOMPARE(dlg.messages(), QStringList{"Saldo Insuficiente no CAIXA!"});
        QCOMPARE(saldos(), (QStringList{"60|30|0"}));
        QCOMPARE(VendasInacabadas::listar().size(), 1);
        executar("UPDATE CAIXA SET ATUAL = 100 WHERE DATA_FECHA IS NULL", {});

        dlg.clear();
        TFrmVendasInacabadas tela;
        QVERIFY(tela.carregar());
        QCOMPARE(achar<QListWidget>(&tela, "lstVendas")->count(), 1);
        // a user without the delete right is refused before anything is asked or moved
        Sessao::atual().EXCLUI = false;
        clicar(&tela, "btnEstornar");
        QCOMPARE(dlg.texts(), QStringList{"Usuário sem Permissão para Estornar Vendas Inacabadas!"});
        QCOMPARE(tela.quantas(), 1);
        QCOMPARE(saldos(), (QStringList{"100|30|0"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
        QCOMPARE(VendasInacabadas::listar().size(), 1);
        Sessao::atual().EXCLUI = true;
        dlg.clear();
        tela.btnEstornarClick();
        QCOMPARE(dlg.questions(), QStringList{QString("Deseja Realmente Estornar a Venda %1?").arg(pedido)});
        QCOMPARE(dlg.messages(), QStringList{"Operação Realizada com Sucesso!"});
        QCOMPARE(tela.quantas(), 0);
        QCOMPARE(saldos(), (QStringList{"0|0|0"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", pedido}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM VENDA_EM_PAGAMENTO"), 0);
        QCOMPARE(estoque(sofa), 10);
        QVERIFY(Caixa::entradas(kHoje, kHoje).isEmpty());
        QCOMPARE(contaLog(QString("Estornou Venda Inacabada de Código -> %1").arg(pedido)), 1);
    }

    // Killed with 100,00 paid in cash and a cheque of 50,00 entered but not yet in the
    // register: the list shows only the cash as paid at the desk. Finished, the lines already
    // make the sale's 150,00, so nothing more is owed.
    void umaLinhaPagaOutraAberta()
    {
        TestDatabase t;
        tParametros().carregar();
        caixaAberto("0,00");
        const int sofa = produto();
        const int pedido = confirmada(sofa);
        PagamentoVenda venda;
        venda.idPedido = pedido;
        venda.total = m("150,00");
        CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
        lanc.adicionarLinhaPaga({m("100,00"), kHoje, std::nullopt}, "Dinheiro", "000.000.000-00", "(VENDA)");
        lanc.adicionarLinha({m("50,00"), kHoje.addDays(30), std::nullopt}, "000.000.000-00", "(VENDA)");
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE DATA_BAIXA IS NULL"), 1);
        morreu();

        const QList<VendasInacabadas::Venda> l = VendasInacabadas::listar();
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].linhas.size(), 2);
        QCOMPARE(l[0].pago.format(), QString("100,00"));
        TFrmVendasInacabadas tela;
        QVERIFY(tela.carregar());
        QVERIFY2(achar<QListWidget>(&tela, "lstVendas")->item(0)->text().endsWith("Total R$ 150,00 - Pago no Caixa R$ 100,00"),
                 qPrintable(achar<QListWidget>(&tela, "lstVendas")->item(0)->text()));

        QCOMPARE(VendasInacabadas::concluir(pedido), VendasInacabadas::Resultado::Feito);
        QCOMPARE(linhasDe("SELECT VALOR, FORMA_PAG FROM RECEBER_DETALHE ORDER BY ID_RECEBER_DETALHE"),
                 (QStringList{"100|Dinheiro", "50|null"}));
        QCOMPARE(saldos(), (QStringList{"100|0|0"}));
    }

    // On one machine (the embedded database), without the tests' shortcut: a sale being paid
    // on this connection is not offered to another connection of the same database, nor can
    // that one finish or reverse it; once this connection is gone, it is listed there.
    void emPagamentoEmOutraConexao()
    {
        TestDatabase t;
        tParametros().carregar();
        caixaAberto("0,00");
        const int sofa = produto();
        const int pedido = confirmada(sofa);
        PagamentoVenda venda;
        venda.idPedido = pedido;
        venda.total = m("150,00");
        CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
        lanc.adicionarLinhaPaga({m("100,00"), kHoje, std::nullopt}, "Dinheiro", "000.000.000-00", "(VENDA)");

        std::unique_ptr<Database> outra = t.openAnother("CAIXA2");
        QVERIFY(VendasInacabadas::listar(*outra).isEmpty());
        QCOMPARE(VendasInacabadas::estornar(pedido, *outra), VendasInacabadas::Resultado::NaoEncontrada);
        QCOMPARE(VendasInacabadas::concluir(pedido, *outra), VendasInacabadas::Resultado::NaoEncontrada);
        QCOMPARE(contar("SELECT CAST(ATUAL AS INTEGER) FROM CAIXA", *outra), 100);
        QCOMPARE(contar("SELECT COUNT(*) FROM VENDA_EM_PAGAMENTO", *outra), 1);

        t.db().close();
        Database::setSession(outra.get());
        const QList<VendasInacabadas::Venda> l = VendasInacabadas::listar(*outra);
        QCOMPARE(l.size(), 1);
        QCOMPARE(l[0].idPedido, pedido);
        QCOMPARE(l[0].pago.format(), QString("100,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM TRAVA", *outra), 0);   // the mark leaves nothing behind
    }

    // Killed between confirming and paying: listed with nothing paid. Finished, the whole
    // 150,00 is owed as one open line and the sale is completed (stock 10 → 9). A sale paid to
    // its end, a pre-sale, and a payment cancelled in its form (the sale confirmed, no key row)
    // leave: nothing, nothing, the confirmed sale alone. A store-credit sale can only be reversed.
    void confirmadaSemPagamento()
    {
        TestDatabase t;
        tParametros().carregar();
        caixaAberto("0,00");
        const int sofa = produto();
        const int semPagar = confirmada(sofa);

        const int paga = confirmada(sofa);
        Pedidos::Totais tot;
        tot.total = m("150,00");
        Pedidos::DadosPedido d;
        d.data = kHoje;
        Pedidos::concluirVendaPaga(paga, d, tot, false);
        const int pre = confirmada(sofa);
        PreVendas::registrar(pre, u'A', Money(), m("150,00"), "");
        const int cancelada = confirmada(sofa);
        {
            PagamentoVenda venda;
            venda.idPedido = cancelada;
            venda.total = m("150,00");
            CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
            lanc.adicionarLinhaPaga({m("150,00"), kHoje, std::nullopt}, "Dinheiro", "000.000.000-00", "(VENDA)");
            lanc.cancelar();
        }
        const int crediario = confirmada(sofa, true);
        morreu();

        QList<int> listadas;
        for (const VendasInacabadas::Venda& v : VendasInacabadas::listar()) {
            listadas << v.idPedido;
            QVERIFY(v.pago.isZero());
            QVERIFY(v.linhas.isEmpty());
        }
        QCOMPARE(listadas, (QList<int>{semPagar, cancelada, crediario}));
        QCOMPARE(estoque(sofa), 9); // the sale paid to its end

        QCOMPARE(VendasInacabadas::concluir(semPagar), VendasInacabadas::Resultado::Feito);
        QCOMPARE(linhasDe("SELECT D.VALOR, D.FORMA_PAG FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                          "WHERE R.ID_PEDIDO = :P",
                          {{"P", semPagar}}),
                 QStringList{"150|null"});
        QCOMPARE(estoque(sofa), 8);
        QCOMPARE(saldos(), (QStringList{"0|0|0"}));

        QCOMPARE(VendasInacabadas::concluir(crediario), VendasInacabadas::Resultado::SoEstorno);
        QCOMPARE(VendasInacabadas::estornar(crediario), VendasInacabadas::Resultado::Feito);
        QCOMPARE(VendasInacabadas::estornar(cancelada), VendasInacabadas::Resultado::Feito);
        QVERIFY(VendasInacabadas::listar().isEmpty());
        QCOMPARE(estoque(sofa), 8);
    }
};

QTEST_MAIN(TstVendasInacabadas)
#include "tst_vendasinacabadas.moc"
