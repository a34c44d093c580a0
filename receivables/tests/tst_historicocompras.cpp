// A customer's purchase history: the sales with their status, the totals of the customer and
// of the sale selected, deleted orders and receivables, and the question before a payment.

#include "Clock.h"
#include "Crediario.h"
#include "CrediarioOperacoes.h"
#include "Dialogs.h"
#include "ListaReceber.h"
#include "Parametros.h"
#include "Receber.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadClientes.h"
#include "UnitHistoricoCompras.h"
#include "WidgetDialogs.h"

#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

const QDate kHoje(2026, 3, 14);
const QString kCliente = "123.456.789-09";

void pedido(int id)
{
    executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, OBS) VALUES (:I, :D, 'OBS')", {{"I", id}, {"D", kHoje.addDays(-id)}});
}

// A receivable of the customer (an order, or none) with lines {value, due in days, paid, settled}.
struct Linha {
    int valor;
    int vence;
    bool paga;
    bool baixada;
};
int receber(int id, std::optional<int> idPedido, const QList<Linha>& linhas)
{
    int total = 0;
    for (const Linha& l : linhas)
        total += l.valor;
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO) VALUES (:I, 'X', :V, :C, :P)",
             {{"I", id}, {"V", total}, {"C", kCliente}, {"P", idPedido ? QVariant(*idPedido) : QVariant(QMetaType(QMetaType::Int))}});
    for (const Linha& l : linhas)
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA) VALUES (:R, :V, :D, :P, :B)",
                 {{"R", id}, {"V", l.valor}, {"D", kHoje.addDays(l.vence)},
                  {"P", l.paga ? QVariant(kHoje) : QVariant(QMetaType(QMetaType::QDate))},
                  {"B", l.baixada ? QVariant(kHoje) : QVariant(QMetaType(QMetaType::QDate))}});
    return id;
}

// The history's customer with a store-credit sale of 300,00 (3 x 100,00 due 01/05, 01/06 and
// 01/07/2026) and a cash sale of 180,00 paid when it was made, seen on 15/06/2026.
const QDate kJunho(2026, 6, 15);
void duasVendas()
{
    executar("UPDATE PARAMETROS SET SALDO_DEVEDOR_AUTOMATICO = 'S', TAXA_JUROS = 0", {});
    tParametros().carregar();
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, RESTANTE) VALUES (:K, 'ANA', '0007', 0)", {{"K", kCliente}});
    executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, CREDIARIO) VALUES (1, :D, 'S')", {{"D", QDate(2026, 4, 1)}});
    executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, CREDIARIO) VALUES (2, :D, 'N')", {{"D", QDate(2026, 6, 10)}});
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO) "
             "VALUES (1, '(CREDIÁRIO)', 300, :C, 1, 'S')", {{"C", kCliente}});
    for (int mes : {5, 6, 7})
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR, USUARIO) "
                 "VALUES (1, 100, :D, 'S', 'S', 'ANA')", {{"D", QDate(2026, mes, 1)}});
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO) "
             "VALUES (2, '(VENDA)', 180, :C, 2, 'N')", {{"C", kCliente}});
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, CREDIARIO, COMPUTAR, USUARIO) "
             "VALUES (2, 180, :D, :D, :D, 'Dinheiro', 'N', 'N', 'ANA')", {{"D", QDate(2026, 6, 10)}});
}

int ultimaParcela()
{
    return linhasDe("SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE WHERE ID_RECEBER = 1 AND DATA_VENC = :D",
                    {{"D", QDate(2026, 7, 1)}}).value(0).toInt();
}

QString rot(QWidget* w, const char* nome) { return achar<QLabel>(w, nome)->text(); }

} // namespace

class TstHistoricoCompras : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
    }
    void cleanup() { Clock::reset(); }

    void semVendas()
    {
        TestDatabase t;
        HistoricoComprasCliente h;
        h.carregar(kCliente);
        QCOMPARE(rot(&h, "lblListagemPedidos"), QString("Listagem de Vendas - (0 Venda(s))"));
        QCOMPARE(rot(&h, "lblTotalPedidos"), QString("Valor Total das Vendas: R$ 0,00"));
        QCOMPARE(rot(&h, "lblTotalPago"), QString("Valor Total Pago: R$ 0,00"));
        QCOMPARE(rot(&h, "lblTotalPagar"), QString("Valor Total a Pagar: R$ 0,00"));
        QCOMPARE(achar<QTableView>(&h, "DBGridListagemPedidos")->model()->rowCount(), 0);
    }

    // Status by the lines; a receivable without an order counts only in the totals; an order
    // in the recycle bin leaves the grid but its receivable still counts.
    void situacoesETotais()
    {
        TestDatabase t;
        pedido(1);
        pedido(2);
        pedido(3);
        pedido(4);
        receber(10, 1, {{100, -1, false, false}, {50, -10, true, true}}); // one overdue: Atraso
        receber(11, 2, {{70, 5, false, false}});                         // open ahead: A Vencer
        receber(12, 3, {{30, -5, true, true}});                           // settled: OK
        receber(13, std::nullopt, {{40, 1, false, false}});               // no order
        receber(14, 4, {{20, 1, false, false}});
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (4)", {});
        ScriptedDialogs dlg;
        HistoricoComprasCliente h;
        h.carregar(kCliente);
        QCOMPARE(rot(&h, "lblListagemPedidos"), QString("Listagem de Vendas - (3 Venda(s))"));
        auto* g = achar<QTableView>(&h, "DBGridListagemPedidos");
        QStringList situacoes;
        for (int r = 0; r < g->model()->rowCount(); ++r)
            situacoes << g->model()->index(r, 1).data().toString() + " " + g->model()->index(r, 0).data().toString();
        QCOMPARE(situacoes, (QStringList{"3 OK", "2 A Vencer", "1 Atraso"}));
        QCOMPARE(rot(&h, "lblTotalPedidos"), QString("Valor Total das Vendas: R$ 310,00"));
        QCOMPARE(rot(&h, "lblTotalPago"), QString("Valor Total Pago: R$ 80,00"));
        QCOMPARE(rot(&h, "lblTotalPagar"), QString("Valor Total a Pagar: R$ 230,00"));
        g->setCurrentIndex(g->model()->index(2, 1));
        QCOMPARE(rot(&h, "lblPedidoSelecionado"), QString("Detalhes da Venda Selecionada - (Venda N.º 1)"));
        QCOMPARE(rot(&h, "lblValorPedidoSelecionado"), QString("Valor da Venda Selecionada: R$ 150,00"));
        QCOMPARE(rot(&h, "lblValorPagoSelecionado"), QString("Valor Pago da Venda Selecionada: R$ 50,00"));
        QCOMPARE(rot(&h, "lblValorPagarSelecionado"), QString("Valor a Pagar da Venda Selecionada: R$ 100,00"));
        // the receivable itself in the bin leaves the totals
        executar("INSERT INTO ANULACAO (ID_RECEBER) VALUES (14)", {});
        h.carregar(kCliente);
        QCOMPARE(rot(&h, "lblTotalPedidos"), QString("Valor Total das Vendas: R$ 290,00"));
        // a receivable deleted in the receivables list (its lines go with it) leaves them too
        QCOMPARE(ListaReceber::excluir(13), ListaReceber::Exclusao::Excluida);
        h.carregar(kCliente);
        QCOMPARE(rot(&h, "lblTotalPedidos"), QString("Valor Total das Vendas: R$ 250,00"));
        QCOMPARE(rot(&h, "lblTotalPago"), QString("Valor Total Pago: R$ 80,00"));
        QCOMPARE(rot(&h, "lblTotalPagar"), QString("Valor Total a Pagar: R$ 170,00"));
        // answering No opens nothing
        dlg.answer(false);
        emit g->doubleClicked(g->currentIndex());
        QCOMPARE(dlg.questions(), QStringList{"Deseja Registrar o Recebimento desta Conta?"});
    }

    // Paid is money that came in; what the customer owes includes the debt balance. The two
    // sales, the roll-up at login, then what the credit desk and the cash desk do next.
    void pagoEDevido_data()
    {
        QTest::addColumn<QString>("etapa");
        QTest::addColumn<QString>("pago");
        QTest::addColumn<QString>("aPagar");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("pagoVenda");
        QTest::addColumn<QString>("aPagarVenda");
        // 200,00 in the balance and 100,00 open: the sale is late
        QTest::newRow("saldo devedor") << "saldo" << "180,00" << "300,00" << "Atraso" << "0,00" << "300,00";
        // a request not settled at the cash desk yet is no payment
        QTest::newRow("solicitada") << "solicitada" << "180,00" << "300,00" << "Atraso" << "0,00" << "300,00";
        // settled at the cash desk: 100,00 came in
        QTest::newRow("baixada") << "baixada" << "280,00" << "200,00" << "Atraso" << "100,00" << "200,00";
        // the balance refinanced into 2 x 100,00: the customer owes the new plan, the sale its
        // last instalment
        QTest::newRow("refinanciada") << "refinanciada" << "180,00" << "300,00" << "A Vencer" << "0,00" << "100,00";
    }
    void pagoEDevido()
    {
        QFETCH(QString, etapa);
        QFETCH(QString, pago);
        QFETCH(QString, aPagar);
        QFETCH(QString, situacao);
        QFETCH(QString, pagoVenda);
        QFETCH(QString, aPagarVenda);
        TestDatabase t;
        Clock::setFixed(QDateTime(kJunho, QTime(10, 0)));
        duasVendas();
        QCOMPARE(Crediario::saldoDevedorAutomatico(kJunho).total.format(), QString("200,00"));
        if (etapa == "solicitada" || etapa == "baixada") {
            Crediario::PedidoUma p;
            p.idDetalhe = ultimaParcela();
            p.idCliente = kCliente;
            p.talao = "0001";
            p.forma = Receber::Dinheiro;
            p.parcela = Money::fromReais(100);
            p.dataResta = QDate(2026, 7, 1);
            QCOMPARE(Crediario::solicitar(p), QString());
        }
        if (etapa == "baixada")
            executar("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :H, COMPUTAR = 'N' WHERE ID_RECEBER_DETALHE = :K",
                     {{"H", kJunho}, {"K", ultimaParcela()}});
        if (etapa == "refinanciada") {
            Crediario::ConclusaoRefinanciamento c;
            c.idCliente = kCliente;
            c.restanteLido = Money::fromReais(200);
            c.dados = {Money::fromReais(200), Money(), Money(), 2, QDate(2026, 7, 15), QDate(2026, 5, 1)};
            QVERIFY(Crediario::concluirRefinanciamento(c, kJunho).recusa.isEmpty());
        }
        HistoricoComprasCliente h;
        h.carregar(kCliente);
        QCOMPARE(rot(&h, "lblTotalPago"), "Valor Total Pago: R$ " + pago);
        QCOMPARE(rot(&h, "lblTotalPagar"), "Valor Total a Pagar: R$ " + aPagar);
        auto* g = achar<QTableView>(&h, "DBGridListagemPedidos");
        QCOMPARE(g->model()->rowCount(), 2);
        QCOMPARE(g->model()->index(0, 1).data().toString() + " " + g->model()->index(0, 0).data().toString(), "1 " + situacao);
        QCOMPARE(g->model()->index(1, 0).data().toString(), QString("OK"));
        g->setCurrentIndex(g->model()->index(0, 1));
        QCOMPARE(rot(&h, "lblValorPagoSelecionado"), "Valor Pago da Venda Selecionada: R$ " + pagoVenda);
        QCOMPARE(rot(&h, "lblValorPagarSelecionado"), "Valor a Pagar da Venda Selecionada: R$ " + aPagarVenda);
        g->setCurrentIndex(g->model()->index(1, 1));
        QCOMPARE(rot(&h, "lblValorPagoSelecionado"), QString("Valor Pago da Venda Selecionada: R$ 180,00"));
        QCOMPARE(rot(&h, "lblValorPagarSelecionado"), QString("Valor a Pagar da Venda Selecionada: R$ 0,00"));
    }

    // A double-click opens the sale's receivable to take a payment: only with the rights the
    // receivables list asks for it, the missing one named; without them nothing is asked or opened.
    void recebimentoPedeDireitos_data()
    {
        QTest::addColumn<bool>("inclui");
        QTest::addColumn<bool>("altera");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QStringList>("abertos");
        const QString pergunta = "Deseja Registrar o Recebimento desta Conta?";
        QTest::newRow("só consulta") << false << false << QStringList{"Usuário sem Permissão para Incluir!"} << QStringList{};
        QTest::newRow("sem alterar") << true << false << QStringList{"Usuário sem Permissão para Alterar!"} << QStringList{};
        QTest::newRow("sem incluir") << false << true << QStringList{"Usuário sem Permissão para Incluir!"} << QStringList{};
        QTest::newRow("ambos") << true << true << QStringList{pergunta} << QStringList{"A:10"};
    }
    void recebimentoPedeDireitos()
    {
        QFETCH(bool, inclui);
        QFETCH(bool, altera);
        QFETCH(QStringList, textos);
        QFETCH(QStringList, abertos);
        TestDatabase t;
        pedido(1);
        receber(10, 1, {{100, 5, false, false}});
        Sessao::atual().INCLUI = inclui;
        Sessao::atual().ALTERA = altera;
        Sessao::atual().EXCLUI = false;
        registrarTela("TFrmCadReceber", [](QWidget* p) {
            auto* dlg = new QDialog(p);
            dlg->setObjectName("FrmCadReceber");
            return dlg;
        });
        QStringList vistos;
        Roteiro roteiro;
        roteiro.telas["FrmCadReceber"] = [&](QDialog* dlg) {
            vistos << dlg->property("OP").toString() + ":" + dlg->property("idReceber").toString();
        };
        ScriptedDialogs dlg;
        dlg.answer(true);
        HistoricoComprasCliente h;
        h.carregar(kCliente);
        auto* g = achar<QTableView>(&h, "DBGridListagemPedidos");
        emit g->doubleClicked(g->currentIndex());
        QCOMPARE(dlg.texts(), textos);
        QCOMPARE(vistos, abertos);
    }
};

QTEST_MAIN(TstHistoricoCompras)
#include "tst_historicocompras.moc"
