// A customer's purchase history: the sales with their status, the totals of the customer and
// of the sale selected, deleted orders and receivables, and the question before a payment.

#include "Clock.h"
#include "Dialogs.h"
#include "ListaReceber.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadClientes.h"
#include "UnitHistoricoCompras.h"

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
};

QTEST_MAIN(TstHistoricoCompras)
#include "tst_historicocompras.moc"
