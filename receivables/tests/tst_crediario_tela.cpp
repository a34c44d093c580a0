// The store-credit desk and the cash desk's settlement screen as the clerks use them: search,
// a customer's instalments with interest and totals, a request and its withdrawal, the
// several-instalments mode, the refusals, the way out, and the settlement into the register.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesCrediario.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitBaixas.h"
#include "UnitCrediario.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QApplication>
#include <QTest>

namespace {

using namespace crediario;


void cliente(const QString& chave, const QString& nome, const QString& cod, const QString& excluido = "N",
             const char* limite = "0,00")
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE, RESTANTE, "
             "MOTIVO_CANCELAMENTO) VALUES (:K, :N, :C, :E, 'N', 'V', 'F', :L, 0, 'MUDOU-SE')",
             {{"K", chave}, {"N", nome}, {"C", cod}, {"E", excluido}, {"L", QVariant::fromValue(m(limite))}});
}


// A customer with a store-credit account of three instalments: 100 ten days late, 100 and 100 ahead.
void fixture()
{
    executar("UPDATE PARAMETROS SET TAXA_JUROS = 3", {});
    tParametros().carregar();
    cliente(K, "MARIA DA SILVA", "0001", "N", "500,00");
    cliente("222.222.222-22", "MARIO SOUZA", "0002");
    cliente("333.333.333-33", "JOSE CANCELADO", "0003", "S");
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, DESCRICAO, ID_PEDIDO, VALOR) "
             "VALUES (1, :K, 'S', 'N', '(CREDIÁRIO)', 0, 300)",
             {{"K", K}});
    parcela(1, Hoje.addDays(-10), "100,00");
    parcela(1, Hoje.addDays(20), "100,00");
    parcela(1, Hoje.addDays(50), "100,00");
}



void abrirMaria(TFrmCrediario& f)
{
    digitar(&f, "Edit1", "maria");
    QTest::keyClick(caixa(&f, "Edit1"), Qt::Key_Return);
}

} // namespace

class TstCrediarioTela : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        sessaoDoCrediario(QTime(9, 15, 30));
    }
    void cleanup()
    {
        Clock::reset();
        tParametros().limpar();
    }

    // Name search, Enter on the one customer found, the instalments with status, interest and
    // totals; the clock caption.
    void abreClienteComParcelasETotais()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmCrediario f;
        mostrar(f);
        QCOMPARE(texto(&f, "Label1"), QString("Crediário - (ANA) - 15/06/2026 - 09:15:30"));
        QVERIFY(f.findChild<QWidget*>("JvXPButton23")->isVisible());      // the 15th
        abrirMaria(f);
        QVERIFY(achar<QWidget>(&f, "Panel1")->isVisible());
        QCOMPARE(texto(&f, "lblHistorico"), QString("Histórico - (C0001) MARIA DA SILVA"));
        QVERIFY(achar<QRadioButton>(&f, "rbPagar")->isChecked());
        RowModel* p = f.modeloParcelas();
        QCOMPARE(p->rowCount(), 3);
        QCOMPARE(p->texto(0, "situacao"), QString("Atraso"));
        QCOMPARE(p->texto(0, "parcela"), QString("1/3"));
        QCOMPARE(p->texto(0, "juros"), QString("1,00"));
        QCOMPARE(p->texto(0, "total"), QString("101,00"));
        QCOMPARE(p->texto(1, "situacao"), QString("A Vencer"));
        QCOMPARE(p->texto(1, "juros"), QString("0,00"));
        QCOMPARE(texto(&f, "lblTotalAgendados"), QString("300,00"));
        QCOMPARE(texto(&f, "lblTotalAgendadosJuros"), QString("301,00"));
        QCOMPARE(texto(&f, "lblLimiteRestante"), QString("200,00"));
        QVERIFY(!achar<QWidget>(&f, "Panel5")->isVisible());
        QVERIFY(achar<QPushButton>(&f, "JvXPButton2")->isEnabled());
        QVERIFY(!achar<QPushButton>(&f, "JvXPButton6")->isEnabled());
        QVERIFY(d.shown().isEmpty());

        // Back to the search; a code finds the customer too.
        QTest::keyClick(&f, Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!achar<QWidget>(&f, "Panel1")->isVisible());
        digitar(&f, "Edit2", "0002");
        QCOMPARE(f.modeloClientes()->rowCount(), 1);
        QCOMPARE(f.modeloClientes()->texto(0, "NOME"), QString("MARIO SOUZA"));
        QCOMPARE(f.modeloClientes()->texto(0, "auxStatus"), QString("A Vencer"));
    }

    // F4 on the late instalment: penalty = interest, amount = value + penalty; confirming
    // requests it; "Corrigir Solicitação" puts it back.
    void solicitaECorrige()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        QTest::keyClick(&f, Qt::Key_F4);
        QVERIFY(achar<QWidget>(&f, "PanelFormaPag")->isVisible());
        QCOMPARE(caixa(&f, "edtTalao")->text(), QString("0000"));
        QCOMPARE(caixa(&f, "edtValor")->text(), QString("100,00"));
        QCOMPARE(caixa(&f, "edtMulta")->text(), QString("1,00"));
        QCOMPARE(caixa(&f, "edtParcela")->text(), QString("101,00"));
        QCOMPARE(texto(&f, "lblResta"), QString("0,00"));
        // A discount lowers the amount; a lower amount leaves a remainder.
        caixa(&f, "edtDesconto")->setText("10,00");
        QCOMPARE(caixa(&f, "edtParcela")->text(), QString("91,00"));
        caixa(&f, "edtParcela")->setText("50,00");
        QCOMPARE(texto(&f, "lblResta"), QString("41,00"));
        // More than is owed: refused, nothing written.
        caixa(&f, "edtParcela")->setText("95,00");
        QCOMPARE(texto(&f, "lblResta"), QString("-4,00"));
        clicar(&f, "JvXPButton7");
        QCOMPARE(d.last(), QString("O Valor da Parcela é Maior que o Valor com Desconto e Multa! O Restante não pode ficar Negativo."));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE DATA_PAG IS NOT NULL"), 0);

        caixa(&f, "edtParcela")->setText("50,00");
        caixa(&f, "edtTalao")->setText("0042");
        d.clear();
        clicar(&f, "JvXPButton7");
        QCOMPARE(d.questions(), QStringList{"Confirmar a Solicitação do Recebimento desta conta?\nValor: R$ 50,00"});
        QVERIFY(!achar<QWidget>(&f, "PanelFormaPag")->isVisible());
        QCOMPARE(linhasDe("SELECT VALOR || ' ' || TALAO || ' ' || FORMA_PAG FROM RECEBER_DETALHE WHERE DATA_PAG IS NOT NULL"),
                 QStringList{"50.00 42 Dinheiro"});
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO = 'Restante de Parcela'"), 1);
        RowModel* p = f.modeloParcelas();
        QCOMPARE(p->rowCount(), 4);   // the remainder is an instalment of its own
        QCOMPARE(p->texto(0, "juros"), QString("0,00"));   // requested: no more interest
        QVERIFY(!achar<QPushButton>(&f, "JvXPButton2")->isEnabled());
        QVERIFY(achar<QPushButton>(&f, "JvXPButton6")->isEnabled());

        d.clear();
        clicar(&f, "JvXPButton6");
        QCOMPARE(d.texts(), (QStringList{"Deseja Realmente Corrigir a Solicitação do Recebimento desta conta?",
                                         "Limpeza Realizada com Sucesso!"}));
        QCOMPARE(linhasDe("SELECT VALOR || ' ' || COALESCE(TALAO, -1) FROM RECEBER_DETALHE WHERE ID_RECEBER = 1 ORDER BY 1"),
                 (QStringList{"100.00 -1", "100.00 -1", "100.00 -1"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO = 'Restante de Parcela'"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 0);
        QCOMPARE(texto(&f, "lblTotalAgendados"), QString("300,00"));
    }

    // Enter moves on like Tab on the request panel: from the payment kind's radio button
    // without changing it, from the booklet box; the instalment amount goes on to the
    // remainder's date, as it always did.
    void enterSegueNoPedidoDeBaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmCrediario f;
        mostrar(f);
        f.activateWindow();
        abrirMaria(f);
        QTest::keyClick(&f, Qt::Key_F4);
        QVERIFY(achar<QWidget>(&f, "PanelFormaPag")->isVisible());
        auto* dinheiro = achar<QRadioButton>(&f, "rbForma0");
        auto* cheque = achar<QRadioButton>(&f, "rbForma4");
        dinheiro->setChecked(true);
        cheque->setFocus();
        QTest::keyClick(cheque, Qt::Key_Return);
        QVERIFY(dinheiro->isChecked());
        QVERIFY(QApplication::focusWidget() != cheque);
        auto* talao = caixa(&f, "edtTalao");
        talao->setFocus();
        QTest::keyClick(talao, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != talao);
        auto* parcela = caixa(&f, "edtParcela");
        parcela->setFocus();
        QTest::keyClick(parcela, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), achar<QWidget>(&f, "edtDataResta"));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE DATA_PAG IS NOT NULL"), 0);
        QVERIFY(d.shown().isEmpty());
    }

    // Esc on the request panel closes it, from whichever of its boxes has the focus, and
    // leaves the customer's page open; a second Esc changes nothing.
    void escFechaSoOPedidoDeBaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmCrediario f;
        mostrar(f);
        f.activateWindow();
        abrirMaria(f);
        auto* painel = achar<QWidget>(&f, "PanelFormaPag");
        for (const char* nome : {"edtTalao", "rbForma4", "edtDataResta"}) {
            QTest::keyClick(&f, Qt::Key_F4);
            QVERIFY(painel->isVisible());
            auto* foco = achar<QWidget>(&f, nome);
            foco->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY2(!painel->isVisible(), nome);
            QVERIFY2(achar<QWidget>(&f, "Panel1")->isVisible(), nome);
            QVERIFY(f.isVisible());
        }
        // The next Esc, wherever the focus went, does not leave the desk.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(achar<QWidget>(&f, "Panel1")->isVisible());
        QVERIFY(f.isVisible());
        QCOMPARE(f.modeloParcelas()->rowCount(), 3);
        QCOMPARE(contar("SELECT COUNT(*) FROM SOLICITACAO_BAIXA"), 0);
        QVERIFY(d.shown().isEmpty());
    }

    // An amount spread over the instalments by due date, the last one in part.
    void variasParcelas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        clicar(&f, "JvXPButton2");
        clicar(&f, "JvXPButton10");
        QVERIFY(achar<QWidget>(&f, "PanelValorAgregado")->isVisible());
        QCOMPARE(texto(&f, "lblValorMaximo"), QString("300,00"));
        caixa(&f, "edtValorAgregado")->setText("300,01");
        clicar(&f, "JvXPButton7");
        QVERIFY(d.shown().isEmpty());              // above the maximum: nothing happens
        caixa(&f, "edtValorAgregado")->setText("250,00");
        caixa(&f, "edtTalao2")->setText("7");
        achar<QRadioButton>(&f, "rbForma4")->setChecked(true);
        clicar(&f, "JvXPButton7");
        QCOMPARE(d.questions(), QStringList{"Confirmar a Solicitação do Recebimento deste Valor?\nValor: R$ 250,00"});
        QCOMPARE(linhasDe("SELECT VALOR || ' ' || TALAO || ' ' || FORMA_PAG FROM RECEBER_DETALHE WHERE DATA_PAG IS NOT NULL "
                          "ORDER BY DATA_VENC"),
                 (QStringList{"100.00 7 Cheque", "100.00 7 Cheque", "50.00 7 Cheque"}));
        QCOMPARE(texto(&f, "lblTotalAgendados"), QString("300,00"));
    }

    // A cancelled customer, nobody found, a pre-sale code that is no number, and a command
    // whose screen isn't there yet.
    void recusasEMensagens()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        TFrmCrediario f;
        mostrar(f);
        digitar(&f, "Edit2", "0003");
        QCOMPARE(f.modeloClientes()->texto(0, "auxStatus"), QString("CANCELADO"));
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.last(), QString(" --  ATENÇÃO  -- \n\nO CLIENTE (0003-JOSE CANCELADO) FOI CANCELADO!\n\nMotivo: MUDOU-SE"));
        QVERIFY(!achar<QWidget>(&f, "Panel1")->isVisible());
        digitar(&f, "Edit2", "9999");
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.last(), QString("Cliente Não Encontrado!"));
        digitar(&f, "Edit3", "12' OR 1=1");
        QCOMPARE(f.modeloClientes()->rowCount(), 0);
        QTest::keyClick(caixa(&f, "Edit3"), Qt::Key_Return);
        QCOMPARE(d.last(), QString("Pré-Venda do Tipo Crediário Não Encontrada!"));
        QCOMPARE(caixa(&f, "Edit3")->text(), QString());
        abrirMaria(f);
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(d.last(), QString("A tela de Vendas ainda não está disponível nesta versão do Orvalith 4."));
    }

    // A screen registered under the desk's names gets the customer and reloads the list after;
    // "Cobranças" is there for a customer with overdue instalments.
    void abrePorNomeComOCliente()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        QString recebido;
        registrarTela("TFrmClientes", [&](QWidget* p) {
            auto* dlg = new QDialog(p);
            dlg->setObjectName("FrmClientes");
            return dlg;
        });
        Roteiro r;
        r.telas["FrmClientes"] = [&](QDialog* dlg) {
            recebido = dlg->property("Cliente").toString();
            parcela(1, Hoje.addDays(80), "25,00");
        };
        executar("UPDATE CLIENTE SET SITUACAO = 'A' WHERE ID_CLIENTE = :K", {{"K", K}});
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        QVERIFY(achar<QWidget>(&f, "JvXPButton16")->isVisible());   // overdue: "Cobranças" shows
        clicar(&f, "JvXPButton5");
        QCOMPARE(recebido, K);
        QCOMPARE(f.modeloParcelas()->rowCount(), 4);
    }

    // "Fechar": at once off a CREDI workstation; on one, asked, and No keeps the desk.
    void fechar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        {
            TFrmCrediario f;
            mostrar(f);
            clicar(&f, "btnFechar");
            QVERIFY(!f.isVisible());
            QVERIFY(d.shown().isEmpty());
        }
        Sessao::atual().auxTipoPC = "CREDI";
        TFrmCrediario f;
        mostrar(f);
        d.answer(false);
        clicar(&f, "btnFechar");
        QCOMPARE(d.questions(),
                 QStringList{"Tem Certeza que deseja sair do modo \"Crediário\"?! AVISO: O SISTEMA SERÁ FINALIZADO!"});
        QVERIFY(f.isVisible());
        d.answer(true);
        clicar(&f, "btnFechar");
        QCOMPARE(d.last(), QString("Modo \"Crediário\" Encerrado! O Sistema será Finalizado!"));
        QVERIFY(!f.isVisible());
        Sessao::atual().auxTipoPC = "NORMA";
    }

    // "Comissão" by the day of the month: the 15th and the 30th only (never the 30th of February).
    void comissaoPeloDia_data()
    {
        QTest::addColumn<QDate>("dia");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("15") << QDate(2026, 2, 15) << true;
        QTest::newRow("30") << QDate(2026, 4, 30) << true;
        QTest::newRow("28 fev") << QDate(2026, 2, 28) << false;
        QTest::newRow("3") << QDate(2026, 12, 3) << false;
        QTest::newRow("31") << QDate(2026, 12, 31) << false;
    }
    void comissaoPeloDia()
    {
        QFETCH(QDate, dia);
        QFETCH(bool, visivel);
        TestDatabase t;
        tParametros().carregar();
        Clock::setFixed(QDateTime(dia, QTime(8, 0)));
        TFrmCrediario f;
        mostrar(f);
        QCOMPARE(achar<QWidget>(&f, "JvXPButton23")->isVisible(), visivel);
    }

    // The cash desk: requests by customer and booklet, settle all into the open register.
    void baixaNoCaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        tParametros().set("RETIRADA_AUTO", "N");
        {
            TFrmCrediario f;
            mostrar(f);
            abrirMaria(f);
            clicar(&f, "JvXPButton2");
            caixa(&f, "edtTalao")->setText("5");
            clicar(&f, "JvXPButton7");          // 101,00 with the interest as penalty
        }
        {
            TFrmBaixas b;
            mostrar(b);
            QCOMPARE(b.modeloClientes()->rowCount(), 1);
            QCOMPARE(b.modeloClientes()->texto(0, "NOME"), QString("MARIA DA SILVA"));
            QCOMPARE(b.modeloBaixas()->texto(0, "DESCRICAO"), QString("(TR5) (TV0) (CREDIÁRIO)"));
            QCOMPARE(b.modeloBaixas()->texto(0, "VALOR_PARC"), QString("101,00"));
            // Changed at the credit desk after the grids were read: not settled at a value the
            // cashier never saw; the cashier is told and the grids show the new one.
            executar("UPDATE RECEBER_DETALHE SET VALOR = 90 WHERE DATA_PAG IS NOT NULL AND DATA_BAIXA IS NULL", {});
            d.clear();
            QTest::keyClick(&b, Qt::Key_F5);
            QCOMPARE(d.texts(), QStringList{"As Solicitações deste Cliente e Talão foram Alteradas em Outra Estação! "
                                            "Confira a Lista Atualizada. Nada foi Alterado."});
            QCOMPARE(b.modeloBaixas()->texto(0, "VALOR_PARC"), QString("90,00"));
            executar("UPDATE RECEBER_DETALHE SET VALOR = 101 WHERE DATA_PAG IS NOT NULL AND DATA_BAIXA IS NULL", {});
            clicar(&b, "btnAtualizar");
            d.clear();
            QTest::keyClick(&b, Qt::Key_F5);
            QCOMPARE(d.texts(), (QStringList{"Deseja Realmente Confirmar o Recebimento Total deste Cliente com este Talão?\n"
                                             "Descrição: RECEBIMENTO TOTAL\nValor: R$101,00\n",
                                             "Não há CAIXA aberto! Nenhuma baixa foi realizada."}));
            QCOMPARE(b.modeloClientes()->rowCount(), 1);
            executar("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, ATUAL) VALUES (1, :D, 10)", {{"D", Hoje}});
            d.clear();
            QTest::keyClick(&b, Qt::Key_F4);
            QCOMPARE(d.questions(), QStringList{"Confirmar o Recebimento desta conta:\nDescrição: (TR5) (TV0) (CREDIÁRIO)\n"
                                                "Valor: R$101,00\nDinheiro"});
            QCOMPARE(b.modeloClientes()->rowCount(), 0);
            QVERIFY(!achar<QPushButton>(&b, "btnBaixarSelecionada")->isEnabled());
            d.clear();
            QTest::keyClick(&b, Qt::Key_F5);
            QVERIFY(d.shown().isEmpty());
        }
        QCOMPARE(linhasDe("SELECT ATUAL || '' FROM CAIXA"), QStringList{"111.00"});
        QCOMPARE(linhasDe("SELECT TIPO || ' ' || VALOR || ' ' || SALDO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 (QStringList{"- 1.0000 -1.0000", "+ 101.0000 100.0000"}));
        QCOMPARE(contaLog("Acessou Consulta de Contas a Receber Atrasadas"), 1);
    }

    // The sale of a request the cash desk's list shows is deleted at another workstation before
    // the cashier presses F4: the cashier is told so, and nothing is settled.
    void baixaDeVendaExcluida()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        executar("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, ATUAL) VALUES (1, :D, 10)", {{"D", Hoje}});
        executar("INSERT INTO PEDIDO (ID_PEDIDO, TALAO) VALUES (7, 33)", {});
        executar("UPDATE RECEBER SET ID_PEDIDO = 7 WHERE ID_RECEBER = 1", {});
        executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, FORMA_PAG = 'Dinheiro', TALAO = 5 "
                 "WHERE ID_RECEBER_DETALHE = (SELECT MIN(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE)",
                 {{"D", Hoje}});
        TFrmBaixas b;
        mostrar(b);
        QCOMPARE(b.modeloBaixas()->rowCount(), 1);
        executar("UPDATE RECEBER SET EXCLUIDO = 'S' WHERE ID_PEDIDO = 7", {});
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (7)", {});
        d.clear();
        QTest::keyClick(&b, Qt::Key_F4);
        QCOMPARE(d.texts(), QStringList{"Esta Venda já foi Excluída! Nada foi Alterado."});
        QCOMPARE(b.modeloClientes()->rowCount(), 0);
        QCOMPARE(linhasDe("SELECT ATUAL || '' FROM CAIXA"), QStringList{"10.00"});
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO WHERE TIPO = '+'"), 0);
    }

    // A request recorded with no payment kind (register at 5,00, the customer's history at
    // -100,00): settled at the cash desk, alone or with all of its booklet, it moves no money,
    // leaves the lists and writes its history row.
    void baixaSemFormaDePagamento_data()
    {
        QTest::addColumn<bool>("todas");
        QTest::newRow("F4: apenas a selecionada") << false;
        QTest::newRow("F5: todas do cliente e talão") << true;
    }
    void baixaSemFormaDePagamento()
    {
        QFETCH(bool, todas);
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        executar("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) "
                 "VALUES (1, :D, 5, 0, 0, 0, 0)",
                 {{"D", Hoje}});
        executar("INSERT INTO HISTORICO_CREDIARIO (ID_CLIENTE, ID_PEDIDO, TIPO, VALOR, DESCRICAO, USUARIO, DATA, SALDO) "
                 "VALUES (:K, 0, '-', 100, '(CREDIÁRIO)', 'ANA', :D, -100)",
                 {{"K", K}, {"D", Hoje.addDays(-40)}});
        const int id = contar("SELECT MIN(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE");
        executar("UPDATE RECEBER_DETALHE SET VALOR = 40, TALAO = 7, DATA_PAG = :D, FORMA_PAG = NULL "
                 "WHERE ID_RECEBER_DETALHE = :I",
                 {{"D", Hoje}, {"I", id}});
        {
            TFrmBaixas b;
            mostrar(b);
            QCOMPARE(b.modeloBaixas()->rowCount(), 1);
            QCOMPARE(b.modeloBaixas()->texto(0, "VALOR_PARC"), QString("40,00"));
            d.clear();
            QTest::keyClick(&b, todas ? Qt::Key_F5 : Qt::Key_F4);
            QCOMPARE(d.questions().size(), 1);
            QCOMPARE(d.messages(), QStringList());
            QCOMPARE(b.modeloClientes()->rowCount(), 0);
        }
        QCOMPARE(linhasDe("SELECT DATA_BAIXA FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :I", {{"I", id}}),
                 QStringList{Hoje.toString("yyyy-MM-dd")});
        QCOMPARE(linhasDe("SELECT ATUAL || ' ' || ATUAL_CARTAO || ' ' || ATUAL_MASTER || ' ' || ATUAL_HIPER || ' ' || ATUAL_CHEQUE "
                          "FROM CAIXA"),
                 QStringList{"5.00 0.00 0.00 0.00 0.00"});
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
        QCOMPARE(linhasDe("SELECT TIPO || ' ' || VALOR || ' ' || SALDO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 (QStringList{"- 100.0000 -100.0000", "+ 40.0000 -60.0000"}));
    }

    // The session start's hook rolls overdue instalments only with the parameter on.
    void rolagemNaAberturaDaSessao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fixture();
        registrarTelasCrediario();
        QVERIFY(telaRegistrada("TFrmCrediario"));
        QVERIFY(telaRegistrada("TFrmBaixas"));
        QVERIFY(bool(TFrmQEV::telas().saldoDevedor));
        TFrmQEV::telas().saldoDevedor(Hoje);
        QCOMPARE(linhasDe("SELECT RESTANTE || ' ' || COALESCE(CAST(DATA_SALDO AS VARCHAR(10)), '-') FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}),
                 QStringList{"0.00 -"});
        tParametros().set("SALDO_DEVEDOR_AUTOMATICO", "S");
        TFrmQEV::telas().saldoDevedor(Hoje);
        QCOMPARE(linhasDe("SELECT RESTANTE || ' ' || DATA_SALDO FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}),
                 QStringList{"100.00 " + Hoje.addDays(-10).toString("yyyy-MM-dd")});
        TFrmQEV::telas() = TelasSessao{};

        // The desk then shows the balance with its interest since its date.
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        QVERIFY(achar<QWidget>(&f, "Panel5")->isVisible());
        QCOMPARE(texto(&f, "lblSaldoDevedor"), QString("101,00"));
        QCOMPARE(texto(&f, "lblDiaSaldo"), Hoje.addDays(-10).toString("dd/MM/yyyy"));
        QVERIFY(achar<QPushButton>(&f, "JvXPButton3")->isEnabled());
    }
};

QTEST_MAIN(TstCrediarioTela)
#include "tst_crediario_tela.moc"
