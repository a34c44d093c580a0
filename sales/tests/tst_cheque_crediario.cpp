// A cheque taken for a store-credit instalment, down every road it can take: cleared or passed
// on while the instalment is open, handed back or returned after the instalment was paid at
// the cash desk, requested and settled as "Cheque" with either choice of CHEQUE_CREDIARIO.
// After each road: the open register's cash, cheque and total balances, the day's statement
// (equal to the total), what the customer owes and what came in from them.

#include "CadReceber.h"
#include "Caixa.h"
#include "Cheques.h"
#include "Clock.h"
#include "Crediario.h"
#include "CrediarioOperacoes.h"
#include "Dialogs.h"
#include "HistoricoCompras.h"
#include "PagamentoVenda.h"
#include "Pedidos.h"
#include "Receber.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

const QDate kHoje(2026, 3, 10);
const QString Cli = QStringLiteral("123.456.789-09");

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

// Yesterday's register closed on 100,00; today's opened holding those 100,00 in cash.
int abrirCaixa()
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
             "ATUAL_HIPER, ATUAL_CHEQUE, DATA_FECHA, HORA_FECHA, VALOR_FECHA) "
             "VALUES (:D, '08:00:00', 1, 'MARIA', 0, 100, 0, 0, 0, 0, :D, '18:00:00', 100)",
             {{"D", kHoje.addDays(-1)}});
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
             "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'MARIA', 100, 100, 0, 0, 0, 0)",
             {{"D", kHoje}});
    return linhasDe("SELECT ID_CAIXA FROM CAIXA WHERE DATA_FECHA IS NULL").value(0).toInt();
}

// A store-credit sale of 300,00 in one instalment due in a month, taken with the customer's
// cheque N.º 777 of account 4321, as the entry form confirms it. Returns the cheque's key.
int vendaComCheque()
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE) "
             "VALUES (:K, 'ANA', '0007', 'N', 'N', 'O', 'F', 0)",
             {{"K", Cli}});
    executar("INSERT INTO PEDIDO (ID_PEDIDO, TALAO) VALUES (5, 33)", {});
    PagamentoVenda venda;
    venda.idPedido = 5;
    venda.maiorPedidoAntes = 4;
    venda.crediario = true;
    venda.idCliente = Cli;
    CadReceber::Lancamento l = CadReceber::Lancamento::novo(CadReceber::ModoCrediario, &venda);
    l.adicionarLinha({m("300,00"), kHoje.addMonths(1), CadReceber::Cheque{"777", "4321", "BANCO X", ""}}, Cli,
                     "(CREDIÁRIO)");
    l.confirmarNovo({"(CREDIÁRIO)", m("300,00"), Money(), Cli});
    return linhasDe("SELECT COD_GERAL_CHEQUE FROM CHEQUE").value(0).toInt();
}

// "cash|cheques|total" of the open register.
QString saldos(int caixa)
{
    const Caixa::Saldos s = Caixa::saldos(caixa);
    return s.valores.dinheiro.format() + u'|' + s.valores.cheque.format() + u'|' + s.total.format();
}

// The day's movements, each "+valor history" or "-valor history".
QString extrato(const Caixa::Extrato& e)
{
    QStringList l;
    for (const Caixa::Movimento& x : e.listaEntradas)
        l << u'+' + x.valor.format() + u' ' + x.historico;
    for (const Caixa::Movimento& x : e.listaSaidas)
        l << u'-' + x.valor.format() + u' ' + x.historico;
    return l.join(QStringLiteral(" ; "));
}

// "open instalments|debt balance": what the customer owes.
QString deve()
{
    const Money abertas = Crediario::totais(Cli, Money(), Money(), kHoje).agendados;
    Sql q("SELECT COALESCE(RESTANTE, 0) FROM CLIENTE WHERE ID_CLIENTE = :K");
    ligar(q, {{"K", Cli}}).exec();
    q.next();
    const Money restante = q.money(0);
    return abertas.format() + u'|' + restante.format();
}

} // namespace

class TstChequeCrediario : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Sessao::atual().usuario = "MARIA";
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0, 0)));
    }
    void cleanup() { Clock::reset(); }

    void caminhos_data()
    {
        QTest::addColumn<QString>("chequeCrediario");
        QTest::addColumn<QString>("passos");
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("movimentos");
        QTest::addColumn<QString>("devido");
        QTest::addColumn<QString>("recebido");

        const QString pago = QStringLiteral("+300,00 (P) - (TR0) (TV33) (C0007-ANA) -> (Cheque)");
        const QString pagoDinheiro = QStringLiteral("+300,00 (P) - (TR1) (TV33) (C0007-ANA) -> (Dinheiro)");
        const QString pagoCheque = QStringLiteral("+300,00 (P) - (TR1) (TV33) (C0007-ANA) -> (Cheque)");
        const QString compensacao =
            QStringLiteral("+300,00 (R) -> (Dinheiro) - COMPENSAÇÃO DE CHEQUE N.º 777 (BANCO X) - ANA");

        // The sale itself moves no money: the cheque is a promise until it clears.
        QTest::newRow("só a venda") << "N" << "" << "100,00|0,00|100,00" << "" << "300,00|0,00" << "0,00";
        // Cleared while the instalment is open: the instalment is paid by it, the money in cash.
        QTest::newRow("compensado com a parcela aberta") << "N" << "compensa" << "400,00|0,00|400,00" << pago
                                                         << "0,00|0,00" << "300,00";
        QTest::newRow("depositado e compensado") << "N" << "deposita compensa" << "400,00|0,00|400,00" << pago
                                                 << "0,00|0,00" << "300,00";
        // Handed back or returned before its instalment was paid: nothing moves, the debt stays.
        QTest::newRow("excluído com a parcela aberta") << "N" << "exclui" << "100,00|0,00|100,00" << "" << "300,00|0,00" << "0,00";
        QTest::newRow("devolvido com a parcela aberta")
            << "N" << "deposita devolve" << "100,00|0,00|100,00" << "" << "300,00|0,00" << "0,00";
        // Passed on: its money came in and went out at once.
        QTest::newRow("repassado com a parcela aberta")
            << "N" << "repassa" << "100,00|0,00|100,00"
            << pago + " ; -300,00 (R) - REPASSE DE CHEQUE A FORNECEDOR Y - (Cheque)" << "0,00|0,00" << "300,00";
        QTest::newRow("repassado e devolvido")
            << "N" << "repassa devolve" << "100,00|0,00|100,00"
            << pago + " ; -300,00 (R) - REPASSE DE CHEQUE A FORNECEDOR Y - (Cheque)" << "300,00|0,00" << "0,00";
        // Paid in cash at the desks: the cheque is handed back, returned or passed on with no trace
        // in the register; cleared after all, its money enters once, as an addition.
        QTest::newRow("dinheiro e cheque excluído")
            << "N" << "pede:Dinheiro baixa exclui" << "400,00|0,00|400,00" << pagoDinheiro << "0,00|0,00" << "300,00";
        QTest::newRow("dinheiro e cheque devolvido")
            << "N" << "pede:Dinheiro baixa deposita devolve" << "400,00|0,00|400,00" << pagoDinheiro << "0,00|0,00" << "300,00";
        QTest::newRow("dinheiro e cheque repassado")
            << "N" << "pede:Dinheiro baixa repassa" << "400,00|0,00|400,00" << pagoDinheiro << "0,00|0,00" << "300,00";
        QTest::newRow("dinheiro e cheque compensado")
            << "N" << "pede:Dinheiro baixa compensa" << "700,00|0,00|700,00" << pagoDinheiro + " ; " + compensacao
            << "0,00|0,00" << "300,00";
        // Requested as "Cheque" and settled: with CHEQUE_CREDIARIO 'N' it enters the cheques then,
        // with 'S' its money enters when it clears.
        QTest::newRow("N: pedido em cheque e baixado")
            << "N" << "pede:Cheque baixa" << "100,00|300,00|400,00" << pagoCheque << "0,00|0,00" << "300,00";
        QTest::newRow("N: baixado e compensado")
            << "N" << "pede:Cheque baixa compensa" << "400,00|0,00|400,00" << pagoCheque << "0,00|0,00" << "300,00";
        QTest::newRow("S: baixado e compensado")
            << "S" << "pede:Cheque baixa compensa" << "400,00|0,00|400,00" << compensacao << "0,00|0,00" << "300,00";
        // A cheque that settled its instalment and never paid leaves the instalment owed again.
        QTest::newRow("N: baixado e excluído")
            << "N" << "pede:Cheque baixa exclui" << "100,00|0,00|100,00"
            << pagoCheque + " ; -300,00 (R) - EXCLUSÃO DE CHEQUE N.º 777 (BANCO X) - ANA - (Cheque)" << "300,00|0,00" << "0,00";
        QTest::newRow("N: baixado e devolvido")
            << "N" << "pede:Cheque baixa deposita devolve" << "100,00|0,00|100,00"
            << pagoCheque + " ; -300,00 (R) - DEVOLUÇÃO DE CHEQUE ANA - (Cheque)" << "300,00|0,00" << "0,00";
        QTest::newRow("S: baixado e excluído") << "S" << "pede:Cheque baixa exclui" << "100,00|0,00|100,00" << ""
                                               << "300,00|0,00" << "0,00";
        QTest::newRow("S: baixado e devolvido") << "S" << "pede:Cheque baixa deposita devolve" << "100,00|0,00|100,00"
                                                << "" << "300,00|0,00" << "0,00";
        // Overdue while its cheque is at the bank: not rolled into the debt balance, where it
        // would stay owed after the cheque paid it.
        // Taken off the list after it left the hand: a cleared cheque paid its instalment and its
        // money is in cash, so its deletion only hides it; a deposited or passed-on one is at the
        // bank or with a third party and is not deleted ("!" marks a step that must be refused).
        QTest::newRow("compensado e excluído") << "N" << "compensa exclui" << "400,00|0,00|400,00" << pago
                                               << "0,00|0,00" << "300,00";
        QTest::newRow("depositado e excluído") << "N" << "deposita exclui!" << "100,00|0,00|100,00" << ""
                                               << "300,00|0,00" << "0,00";
        QTest::newRow("depositado, compensado e excluído")
            << "N" << "deposita compensa exclui!" << "400,00|0,00|400,00" << pago << "0,00|0,00" << "300,00";
        QTest::newRow("repassado e excluído")
            << "N" << "repassa exclui!" << "100,00|0,00|100,00"
            << pago + " ; -300,00 (R) - REPASSE DE CHEQUE A FORNECEDOR Y - (Cheque)" << "0,00|0,00" << "300,00";
        QTest::newRow("N: baixado, compensado e excluído")
            << "N" << "pede:Cheque baixa compensa exclui" << "400,00|0,00|400,00" << pagoCheque << "0,00|0,00" << "300,00";
        // Requested in part at the credit desk (120,00 now, 180,00 left for later) and then paid
        // whole by its cheque: the request and its remainder are withdrawn, the customer owes
        // nothing. A remainder requested in turn can't be withdrawn: the cheque is refused.
        QTest::newRow("pedido em parte e compensado")
            << "N" << "pedeParte compensa" << "400,00|0,00|400,00" << pago << "0,00|0,00" << "300,00";
        QTest::newRow("pedido em parte e repassado")
            << "N" << "pedeParte repassa" << "100,00|0,00|100,00"
            << pago + " ; -300,00 (R) - REPASSE DE CHEQUE A FORNECEDOR Y - (Cheque)" << "0,00|0,00" << "300,00";
        QTest::newRow("pedido em parte, restante pedido e compensado")
            << "N" << "pedeParte pedeResto compensa!" << "100,00|0,00|100,00" << "" << "300,00|0,00" << "0,00";
        QTest::newRow("vencida com o cheque em mãos") << "N" << "rola" << "100,00|0,00|100,00" << "" << "300,00|0,00" << "0,00";
        QTest::newRow("vencida e compensada") << "N" << "rola deposita compensa" << "400,00|0,00|400,00" << pago
                                              << "0,00|0,00" << "300,00";
    }
    void caminhos()
    {
        QFETCH(QString, chequeCrediario);
        QFETCH(QString, passos);
        QFETCH(QString, caixa);
        QFETCH(QString, movimentos);
        QFETCH(QString, devido);
        QFETCH(QString, recebido);

        TestDatabase t;
        ScriptedDialogs dlg;
        tParametros().carregar();
        tParametros().set("CHEQUE_CREDIARIO", chequeCrediario);
        const int idCaixa = abrirCaixa();
        const int cheque = vendaComCheque();
        QVERIFY(cheque > 0);
        const int parcela = linhasDe("SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE").value(0).toInt();

        for (QString passo : passos.split(u' ', Qt::SkipEmptyParts)) {
            const bool recusado = passo.endsWith(u'!');
            passo.remove(u'!');
            bool feito = true;
            if (passo == "compensa")
                feito = Cheques::compensar(cheque);
            else if (passo == "deposita")
                feito = Cheques::depositar(cheque, "BANCO DO BRASIL");
            else if (passo == "devolve")
                feito = Cheques::devolver(cheque);
            else if (passo == "repassa")
                feito = Cheques::repassar(cheque, "FORNECEDOR Y");
            else if (passo == "exclui")
                feito = Cheques::excluir(cheque);
            else if (passo == "pedeParte" || passo == "pedeResto") {
                Crediario::PedidoUma p;
                p.idDetalhe = passo == "pedeParte" ? parcela
                                                   : contar("SELECT MAX(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE");
                p.idCliente = Cli;
                p.talao = passo == "pedeParte" ? "1" : "2";
                p.forma = Receber::Dinheiro;
                p.parcela = passo == "pedeParte" ? m("120,00") : m("180,00");
                p.dataResta = kHoje.addMonths(2);
                const QString recusa = Crediario::solicitar(p);
                QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            } else if (passo.startsWith("pede:")) {
                Crediario::PedidoUma p;
                p.idDetalhe = parcela;
                p.idCliente = Cli;
                p.talao = "1";
                p.forma = passo.mid(5);
                p.parcela = m("300,00");
                p.dataResta = kHoje.addMonths(1);
                const QString recusa = Crediario::solicitar(p);
                QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
            } else if (passo == "baixa") {
                int baixadas = 0;
                QCOMPARE(Crediario::baixar(Crediario::pendentes(Cli, 1), &baixadas), Crediario::ResultadoBaixa::Baixada);
                QCOMPARE(baixadas, 1);
            } else if (passo == "rola") {
                Crediario::saldoDevedorAutomatico(kHoje.addMonths(2));
            } else {
                QFAIL(qPrintable("passo desconhecido: " + passo));
            }
            QVERIFY2(feito != recusado, qPrintable(passo + ": " + dlg.messages().join(" / ")));
            if (recusado)
                QVERIFY2(!dlg.messages().isEmpty(), qPrintable(passo + ": recusado sem dizer nada"));
            // The cheque refused over a request it can't withdraw names that request.
            if (recusado && passo == "compensa")
                QCOMPARE(dlg.messages().last(), "A Parcela tem Solicitação de Baixa de R$ 120,00 no Talão 1 cujo Restante já foi "
                                                "Solicitado ou Baixado! Corrija a Solicitação no Crediário. Nada foi Alterado.");
            // A return or a pass-on says money left the cheque balance only when it did.
            if (feito && passo == "devolve")
                QCOMPARE(dlg.messages().last().endsWith("Valor retirado de Cheques!"), movimentos.contains("DEVOLUÇÃO DE CHEQUE"));
            if (feito && passo == "repassa")
                QCOMPARE(dlg.messages().last().endsWith("Valores Atualizados no CAIXA!"), movimentos.contains("REPASSE DE CHEQUE"));
        }
        // A deletion done takes the cheque off the list, whatever it paid.
        if (passos.endsWith("exclui"))
            QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE WHERE EXCLUIDO = 'S'"), 1);

        QCOMPARE(saldos(idCaixa), caixa);
        const std::optional<Caixa::Extrato> e = Caixa::extrato(idCaixa);
        QVERIFY(e);
        QCOMPARE(extrato(*e), movimentos);
        QCOMPARE(e->saldoAtual(), Caixa::saldos(idCaixa).total);
        QCOMPARE(deve(), devido);
        // Received is what came in: a cheque returned or handed back after it settled its
        // instalment paid nothing (its debt is owed again on an account of its own).
        QCOMPARE(HistoricoCompras::doCliente(Cli).pago.format(), recebido);
        // The cheque balance never holds less than the cheques that entered it.
        QVERIFY(!Caixa::saldos(idCaixa).valores.cheque.isNegative());
    }

    // The sale deleted while its cheque is still in hand: the cheque goes with its instalment,
    // or a later clearing would take from the cheque balance what never entered it. A cheque
    // returned (or handed back) while its instalment is open paid nothing: it does not stop the
    // deletion, moves no money, and stays on the list as the cheque list recorded it.
    void vendaExcluidaLevaOCheque_data()
    {
        QTest::addColumn<QString>("passos");
        QTest::addColumn<QString>("chequeFica");   // "SITUACAO|EXCLUIDO", empty when it went
        QTest::newRow("em mãos") << "" << "";
        QTest::newRow("depositado e devolvido") << "deposita devolve" << "S|N";
        QTest::newRow("excluído no controle de cheques") << "exclui" << "V|S";
    }
    void vendaExcluidaLevaOCheque()
    {
        QFETCH(QString, passos);
        QFETCH(QString, chequeFica);
        TestDatabase t;
        ScriptedDialogs dlg;
        tParametros().carregar();
        const int idCaixa = abrirCaixa();
        const int cheque = vendaComCheque();
        for (const QString& passo : passos.split(u' ', Qt::SkipEmptyParts))
            QVERIFY(passo == "deposita" ? Cheques::depositar(cheque, "BANCO DO BRASIL")
                    : passo == "devolve" ? Cheques::devolver(cheque)
                                         : Cheques::excluir(cheque));
        QCOMPARE(deve(), "300,00|0,00");
        dlg.clear();
        QCOMPARE(Pedidos::excluir(5), Pedidos::Exclusao::Feita);
        QVERIFY2(dlg.messages().isEmpty(), qPrintable(dlg.messages().join(" / ")));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = 5"), 1);
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO), TRIM(EXCLUIDO) FROM CHEQUE").join(u';'), chequeFica);
        QCOMPARE(saldos(idCaixa), "100,00|0,00|100,00");
        QCOMPARE(extrato(*Caixa::extrato(idCaixa)), "");
        QCOMPARE(deve(), "0,00|0,00");
    }

    // The credit desk cancels the sale or its instalment, or refinances the instalment, while
    // the cheque is still in hand: the cheque goes, as with the sale's deletion. Left behind
    // with no instalment it read as a cheque in the cheque balance, and clearing it took out
    // 300,00 that never entered.
    void mesaCanceladaLevaOCheque_data()
    {
        QTest::addColumn<QString>("como");
        QTest::newRow("cancelar venda") << "venda";
        QTest::newRow("cancelar parcela") << "parcela";
        // Refinanced, the instalment is owed on the new plan: its cheque no longer pays it.
        // Cleared after all it brought 300,00 in while the customer still owed the plan.
        QTest::newRow("refinanciar parcela") << "refinancia";
    }
    void mesaCanceladaLevaOCheque()
    {
        QFETCH(QString, como);
        TestDatabase t;
        ScriptedDialogs dlg;
        tParametros().carregar();
        Sessao::atual().ACESSO_TOTAL = true;
        const int idCaixa = abrirCaixa();
        vendaComCheque();
        const int parcela = linhasDe("SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE").value(0).toInt();
        QString recusa;
        if (como == "venda") {
            recusa = Crediario::cancelarVenda(Cli, 5, kHoje);
        } else if (como == "parcela") {
            recusa = Crediario::cancelarParcela(parcela, "TESTE", kHoje);
        } else {
            Crediario::ConclusaoRefinanciamento c;
            c.idCliente = Cli;
            c.saldoDevedor = false;
            c.idDetalhe = parcela;
            c.dados = {m("300,00"), Money(), Money(), 1, kHoje.addMonths(2), QDate()};
            recusa = Crediario::concluirRefinanciamento(c, kHoje).recusa;
        }
        QVERIFY2(recusa.isEmpty(), qPrintable(recusa));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);
        QCOMPARE(saldos(idCaixa), "100,00|0,00|100,00");
        QCOMPARE(deve(), como == "refinancia" ? "300,00|0,00" : "0,00|0,00");
    }
};

QTEST_MAIN(TstChequeCrediario)
#include "tst_cheque_crediario.moc"
