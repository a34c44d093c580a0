// The store-credit desk's operations as the clerk uses them: the credit gate with the
// supervisor's override, credit sales and credit pre-sales handed to the order form, the
// refinancing panel, collection letters and calls, the statement, and the history's sale
// commands with the cancellations.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesCrediario.h"
#include "PasswordHash.h"
#include "Receber.h"
#include "ReportPreview.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitCrediario.h"
#include "WidgetDialogs.h"

#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

using namespace crediario;


void parametro(const QString& coluna, const QVariant& valor)
{
    executar(comNomes("UPDATE PARAMETROS SET %1 = :V", {coluna}), {{"V", valor}});
    tParametros().carregar();
}

void maria(const QString& spc = "N", const char* restante = "0,00", const QDate& desde = QDate())
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE, RESTANTE, "
             "DATA_SALDO, ENDERECO) VALUES (:K, 'MARIA DA SILVA', '0001', 'N', :S, 'V', 'F', 0, :R, :D, 'RUA A, 10')",
             {{"K", K}, {"S", spc}, {"R", QVariant::fromValue(m(restante))},
              {"D", desde.isValid() ? QVariant(desde) : QVariant(QMetaType(QMetaType::QDate))}});
}


// A credit sale (order 10) of 300,00 in three instalments, the first one overdue.
void venda()
{
    executar("INSERT INTO PEDIDO (ID_PEDIDO, COD_CLIENTE, CREDIARIO, DATA_PEDIDO) VALUES (10, '0001', 'S', :D)", {{"D", Hoje}});
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, DESCRICAO, ID_PEDIDO, VALOR) "
             "VALUES (1, :K, 'S', 'N', '(CREDIÁRIO)', 10, 300)",
             {{"K", K}});
    parcela(1, Hoje.addDays(-1), "100,00");
    parcela(1, Hoje.addDays(30), "100,00");
    parcela(1, Hoje.addDays(60), "100,00");
    Receber::lancarHistorico(K, 10, u'-', m("300,00"), "(CREDIÁRIO)", Hoje);
}



void abrirMaria(TFrmCrediario& f)
{
    digitar(&f, "Edit2", "0001");
    QTest::keyClick(caixa(&f, "Edit2"), Qt::Key_Return);
    QVERIFY(achar<QWidget>(&f, "Panel1")->isVisible());
}

// The order form as the desk opens it by name: a stand-in that keeps what it was given.
struct OrdemVenda {
    int vezes = 0;
    QString op, cliente;
    int preVenda = 0;
};
void registrarPedido(Roteiro& r, OrdemVenda& o)
{
    registrarTela("TFrmCadPedidos", [](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName("FrmCadPedidos");
        return d;
    });
    r.telas["FrmCadPedidos"] = [&o](QDialog* d) {
        ++o.vezes;
        o.op = d->property("OP").toString();
        o.cliente = d->property("Cliente").toString();
        o.preVenda = d->property("auxPedidoPreVenda").toInt();
    };
}

void telaVazia(const QString& nome, const QString& objeto)
{
    registrarTela(nome, [objeto](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName(objeto);
        return d;
    });
}

} // namespace

class TstCrediarioOperacoesTela : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        sessaoDoCrediario(QTime(9, 0));
    }
    void cleanup()
    {
        Clock::reset();
        setReportPrinter({});
        setReportPrinterOutcome({});
        setReportViewer({});
        tParametros().limpar();
    }

    // Overdue and in the credit bureau: refused for the overdue debt first; a wrong password
    // keeps the gate, the right one lifts it for this customer only.
    void portaoEAcessoEspecial()
    {
        TestDatabase t;
        ScriptedDialogs d;
        Roteiro r;
        OrdemVenda o;
        registrarPedido(r, o);
        parametro("USAR_ACESSO_ESPECIAL", "S");
        parametro("ACESSO_ESPECIAL", PasswordHash::make("CHEFE"));
        maria("S");
        venda();
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        QVERIFY(achar<QWidget>(&f, "JvXPButton4")->isVisible());
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(d.last(), QString("Não está permitido Incluir Novas Contas para Este Cliente! Existem Dívidas em Atraso!"));
        QCOMPARE(o.vezes, 0);

        clicar(&f, "JvXPButton4");
        QVERIFY(achar<QWidget>(&f, "PanelAcessoEspecial")->isVisible());
        digitar(&f, "edtSenha", "chef");
        QTest::keyClick(caixa(&f, "edtSenha"), Qt::Key_Return);
        QCOMPARE(d.last(), QString("Senha de Aceso Especial Incorreta!"));
        QVERIFY(!achar<QWidget>(&f, "PanelAcessoEspecial")->isVisible());
        clicar(&f, "btnAdicionar");
        QCOMPARE(o.vezes, 0);

        clicar(&f, "JvXPButton4");
        digitar(&f, "edtSenha", "chefe");   // typed in capitals
        clicar(&f, "JvXPButton15");
        QCOMPARE(d.last(), QString("Acesso Autorizado!"));
        QVERIFY(!achar<QWidget>(&f, "JvXPButton4")->isVisible());
        d.clear();
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(o.vezes, 1);
        QCOMPARE(o.op, QString("CREDIARIO"));
        QCOMPARE(o.cliente, K);
        QVERIFY(d.shown().isEmpty());
        QCOMPARE(logs(), (QStringList{"Senha de Acesso Especial Incorreta no Crediário -> (C0001) MARIA DA SILVA",
                                      "Liberou Acesso Especial no Crediário -> (C0001) MARIA DA SILVA"}));

        // The next customer opened (the same one again) finds the gate armed.
        QTest::keyClick(&f, Qt::Key_X, Qt::ControlModifier);
        abrirMaria(f);
        QVERIFY(achar<QWidget>(&f, "JvXPButton4")->isVisible());
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(o.vezes, 1);
        QCOMPARE(d.last(), QString("Não está permitido Incluir Novas Contas para Este Cliente! Existem Dívidas em Atraso!"));

        // Without the special access in use the gate never refuses.
        parametro("USAR_ACESSO_ESPECIAL", "N");
        QTest::keyClick(&f, Qt::Key_X, Qt::ControlModifier);
        abrirMaria(f);
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(o.vezes, 2);
    }

    // A credit pre-sale found by its code, confirmed, opens its customer and the order form
    // with the pre-sale's order; a cash pre-sale is not found.
    void preVendaCrediario()
    {
        TestDatabase t;
        ScriptedDialogs d;
        Roteiro r;
        OrdemVenda o;
        registrarPedido(r, o);
        parametro("USAR_ACESSO_ESPECIAL", "N");
        maria();
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, DEMITIDO) VALUES ('222.222.222-22', 'JOAO', 'S', 'N')", {});
        executar("INSERT INTO PEDIDO (ID_PEDIDO, COD_CLIENTE, ID_FUNCIONARIO, DATA_PEDIDO) VALUES (40, '0001', '222.222.222-22', :D)",
                 {{"D", Hoje}});
        const int credito = inserirRetornando("INSERT INTO PREVENDA (ID_VENDA, TIPO, DESCONTO, VALOR) VALUES (40, 'C', 0, 250)", "ID_PREVENDA");
        const int vista = inserirRetornando("INSERT INTO PREVENDA (ID_VENDA, TIPO, DESCONTO, VALOR) VALUES (40, 'A', 0, 250)", "ID_PREVENDA");
        TFrmCrediario f;
        mostrar(f);
        digitar(&f, "Edit3", QString::number(vista));
        QTest::keyClick(caixa(&f, "Edit3"), Qt::Key_Return);
        QCOMPARE(d.last(), QString("Pré-Venda do Tipo Crediário Não Encontrada!"));

        d.answer(true);
        digitar(&f, "Edit3", QString::number(credito));
        QTest::keyClick(caixa(&f, "Edit3"), Qt::Key_Return);
        QCOMPARE(d.questions(), QStringList{QString("Pré-Venda: %1\n\nValor: R$ 250,00\nVendedor: JOAO\nCliente: (0001) - MARIA DA SILVA\n"
                                                    "Endereço: RUA A, 10\nConfirmar o Atendimento?")
                                                .arg(credito)});
        QVERIFY(achar<QWidget>(&f, "Panel1")->isVisible());
        QCOMPARE(texto(&f, "lblHistorico"), QString("Histórico - (C0001) MARIA DA SILVA"));
        QCOMPARE(o.vezes, 1);
        QCOMPARE(o.cliente, K);
        QCOMPARE(o.preVenda, 40);
        QCOMPARE(caixa(&f, "Edit3")->text(), QString());
    }

    // 1.000,00 rolled up 30 days ago at 3 %: the panel offers 1.030,00 (the interest up to
    // today); three instalments from a month ahead carry 122 days of interest on the 1.000,00,
    // 30 of them already in the amount shown, so 92,00 more; concluding clears the balance.
    void refinanciamento()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametro("TAXA_JUROS", QVariant::fromValue(m("3,00")));
        parametro("SALDO_DEVEDOR_AUTOMATICO", "S");
        maria("N", "1.000,00", Hoje.addDays(-30));
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        QCOMPARE(texto(&f, "lblSaldoDevedor"), QString("1.030,00"));
        QTest::keyClick(&f, Qt::Key_F5);
        QVERIFY(achar<QWidget>(&f, "PanelParcelamento")->isVisible());
        QCOMPARE(texto(&f, "lblValorTotal"), QString("1.030,00"));
        QCOMPARE(texto(&f, "lblTotalJuros"), QString("30,00"));   // one instalment a month ahead: 60 days
        QCOMPARE(texto(&f, "lblTotalParcelamento"), QString("1.060,00"));
        QCOMPARE(achar<QDateEdit>(&f, "edtData1Venc")->date(), QDate(2026, 7, 15));
        QVERIFY(!caixa(&f, "edtTaxaJuros")->isEnabled());   // the store's rate, without the right to change it
        caixa(&f, "edtNumParcelas")->setText("3");
        QCOMPARE(caixa(&f, "edtParcelaValor")->text(), QString("374,00"));
        QCOMPARE(texto(&f, "lblTotalJuros"), QString("92,00"));
        QCOMPARE(texto(&f, "lblTotalParcelamento"), QString("1.122,00"));
        QCOMPARE(texto(&f, "lblUltimaPrestacao"), QString("15/09/2026"));

        // Without the interest up to today the amount is the balance itself and the interest
        // the whole of it: the same plan.
        clicar(&f, "Button1");
        QCOMPARE(texto(&f, "lblValorTotal"), QString("1.000,00"));
        QCOMPARE(texto(&f, "lblTotalJuros"), QString("122,00"));
        QCOMPARE(texto(&f, "lblTotalParcelamento"), QString("1.122,00"));
        clicar(&f, "Button1");
        QCOMPARE(texto(&f, "lblValorTotal"), QString("1.030,00"));
        caixa(&f, "edtNumParcelas")->setText("3");
        // The amount shown may be the down payment: nothing is left to spread.
        caixa(&f, "edtValorEntrada")->setText("1.030,00");
        QCOMPARE(texto(&f, "lblValorTotal"), QString("1.030,00"));
        QCOMPARE(texto(&f, "lblTotalParcelamento"), QString("1.030,00"));
        QCOMPARE(caixa(&f, "edtParcelaValor")->text(), QString("0,00"));
        QCOMPARE(texto(&f, "lblUltimaPrestacao"), QString("15/09/2026"));
        caixa(&f, "edtValorEntrada")->setText("0,00");

        achar<QDateEdit>(&f, "edtData1Venc")->setDate(Hoje.addDays(-1));
        QCOMPARE(texto(&f, "lblUltimaPrestacao"), QString("--"));
        clicar(&f, "Button2");
        QCOMPARE(d.last(), QString("Dados do Refinanciamento Incorretos!"));
        achar<QDateEdit>(&f, "edtData1Venc")->setDate(QDate(2026, 7, 15));
        clicar(&f, "Button2");
        QVERIFY(!achar<QWidget>(&f, "PanelParcelamento")->isVisible());
        QVERIFY(!achar<QWidget>(&f, "Panel5")->isVisible());
        QVERIFY(!achar<QPushButton>(&f, "JvXPButton3")->isEnabled());
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)) FROM RECEBER"), QStringList{"1122.00"});
        QCOMPARE(f.modeloParcelas()->rowCount(), 3);
        QCOMPARE(texto(&f, "lblTotalAgendados"), QString("1.122,00"));
        QCOMPARE(linhasDe("SELECT CAST(RESTANTE AS VARCHAR(20)) FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}), QStringList{"0.00"});
    }

    // A letter prints the open instalments and is then on record; a call is only recorded.
    void cobrancas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        QList<ReportContent> impressos;
        setReportPrinter([&](const ReportContent& c) { impressos << c; });
        parametro("TAXA_JUROS", QVariant::fromValue(m("3,00")));
        parametro("COBRANCA_PADRAO", "Procure a loja");
        maria();
        venda();
        executar("UPDATE CLIENTE SET SITUACAO = 'A'", {});
        executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, DATA_BAIXA = :D WHERE DATA_VENC > :H AND DATA_VENC < :L",
                 {{"D", Hoje}, {"H", Hoje}, {"L", Hoje.addDays(45)}});
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        achar<QRadioButton>(&f, "rbTodos")->click();
        QCOMPARE(f.modeloParcelas()->rowCount(), 3);
        QVERIFY(achar<QWidget>(&f, "JvXPButton16")->isVisible());
        clicar(&f, "JvXPButton16");
        QVERIFY(achar<QWidget>(&f, "Panel6")->isVisible());
        QCOMPARE(achar<QPlainTextEdit>(&f, "Memo2")->toPlainText(), QString("PROCURE A LOJA"));
        clicar(&f, "JvXPButton17");
        QCOMPARE(impressos.size(), 1);
        QCOMPARE(impressos[0].title, QString("Carta de Cobrança"));
        QCOMPARE(impressos[0].detailCount(), 2);   // the settled one is not owed
        QCOMPARE(impressos[0].summary.value(0), QString("TOTAIS R$   200,00   0,10   200,10"));
        QVERIFY(!achar<QWidget>(&f, "Panel6")->isVisible());

        clicar(&f, "JvXPButton16");
        achar<QRadioButton>(&f, "rbFone")->click();
        clicar(&f, "JvXPButton17");
        QCOMPARE(impressos.size(), 1);
        QCOMPARE(linhasDe("SELECT TRIM(MODO), USUARIO, DATA FROM COBRANCA"),
                 (QStringList{"CARTA|ANA|2026-06-15", "TELEFONE|ANA|2026-06-15"}));
        clicar(&f, "JvXPButton16");
        clicar(&f, "JvXPButton26");
        QCOMPARE(d.last(), QString("Cobranças já Realizadas:\n\n15/06/2026 -> ANA, CARTA\n15/06/2026 -> ANA, TELEFONE\n"));
    }

    // Without a printer the letter opens in the preview, from where it is printed: the contact
    // is on record as for a printed letter. A printer that failed sent nothing: no record, and
    // the clerk is told.
    void cartaSemImpressora()
    {
        const struct {
            DestinoRelatorio destino;
            int vistas;
            QStringList cobrancas, mensagens;
        } casos[] = {
            {DestinoRelatorio::Visualizacao, 1, {"CARTA|ANA"}, {}},
            {DestinoRelatorio::Falha, 0, {}, {"A Carta de Cobrança não foi Impressa! A Cobrança não foi Registrada."}},
        };
        for (const auto& c : casos) {
            TestDatabase t;
            ScriptedDialogs d;
            QList<ReportContent> vistas;
            setReportViewer([&](const ReportContent& r) { vistas << r; });
            setReportPrinterOutcome([&](const ReportContent&) { return c.destino; });
            maria();
            venda();
            executar("UPDATE CLIENTE SET SITUACAO = 'A'", {});
            TFrmCrediario f;
            mostrar(f);
            abrirMaria(f);
            clicar(&f, "JvXPButton16");
            d.clear();
            clicar(&f, "JvXPButton17");
            QCOMPARE(vistas.size(), c.vistas);
            if (c.vistas)
                QCOMPARE(vistas[0].title, QString("Carta de Cobrança"));
            QCOMPARE(linhasDe("SELECT TRIM(MODO), USUARIO FROM COBRANCA"), c.cobrancas);
            QCOMPARE(d.messages(), c.mensagens);
        }
    }

    // "Apenas Atrasados" prints the overdue instalment only, twice when receipts print twice.
    void extrato()
    {
        TestDatabase t;
        ScriptedDialogs d;
        QList<ReportContent> impressos;
        setReportPrinter([&](const ReportContent& c) { impressos << c; });
        parametro("TAXA_JUROS", QVariant::fromValue(m("3,00")));
        parametro("IMPRIMIR_2COMPROVANTES", "S");
        maria();
        venda();
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        clicar(&f, "JvXPButton14");
        QVERIFY(achar<QWidget>(&f, "Panel7")->isVisible());
        achar<QRadioButton>(&f, "rbAtrasado")->click();
        clicar(&f, "Button3");
        QCOMPARE(impressos.size(), 2);
        QCOMPARE(impressos[0].title, QString("Extrato de Conta"));
        QCOMPARE(impressos[0].detailCount(), 1);
        QCOMPARE(impressos[0].lines.last().cells, (QStringList{"14/06/2026", "100,00", "", "0,10", "100,10"}));
        QVERIFY(impressos[1].summary.contains("Valor Total Restante Agendado com Juros: R$ 100,10"));
        QVERIFY(!achar<QWidget>(&f, "Panel7")->isVisible());
    }

    // The history's sale: its note and items open on it; cancelling it takes full access and
    // removes the sale; an instalment is cancelled from the customer panel.
    void historicoDaVenda()
    {
        TestDatabase t;
        ScriptedDialogs d;
        Roteiro r;
        telaVazia("TFrmRelNotaPedido", "FrmRelNotaPedido");
        telaVazia("TFrmConsultasItensPedidos", "FrmConsultasItensPedidos");
        int nota = 0, itens = 0;
        r.telas["FrmRelNotaPedido"] = [&](QDialog* dlg) { nota = dlg->property("pedido").toInt(); };
        r.telas["FrmConsultasItensPedidos"] = [&](QDialog* dlg) { itens = dlg->property("PEDIDO").toInt(); };
        maria();
        venda();
        // a discount granted on an account of no sale
        const int desconto = Receber::lancarHistorico(K, 0, u'+', m("10,00"), "Desconto Autorizado", Hoje);
        executar("UPDATE HISTORICO_CREDIARIO SET ID_PEDIDO_ORIGEM = 0 WHERE ID_HISTORICO = :K", {{"K", desconto}});
        TFrmCrediario f;
        mostrar(f);
        abrirMaria(f);
        QVERIFY(!achar<QWidget>(&f, "JvXPButton25")->isVisible());   // no full access
        clicar(&f, "JvXPButton19");
        auto* grade = achar<QTableView>(&f, "DBGrid2");
        grade->selectRow(0);
        QVERIFY(!achar<QPushButton>(&f, "JvXPButton9")->isEnabled());
        clicar(&f, "JvXPButton22");
        clicar(&f, "JvXPButton24");
        QCOMPARE(nota, 10);
        QCOMPARE(itens, 10);
        grade->selectRow(1);   // a payment row: no sale
        nota = 0;
        clicar(&f, "JvXPButton22");
        QCOMPARE(nota, 0);

        Sessao::atual().ACESSO_TOTAL = true;
        voltar(f);
        abrirMaria(f);
        QVERIFY(achar<QWidget>(&f, "JvXPButton25")->isVisible());
        d.answer(true);
        clicar(&f, "JvXPButton25");   // the overdue 100,00, first in the list
        QCOMPARE(d.texts(), (QStringList{"Deseja Realmente Cancelar a Parcela Selecionada?", "Parcela Cancelada com Sucesso!"}));
        QCOMPARE(f.modeloParcelas()->rowCount(), 2);
        QCOMPARE(texto(&f, "lblTotalAgendados"), QString("200,00"));

        d.clear();
        clicar(&f, "JvXPButton19");
        grade->selectRow(0);
        QVERIFY(achar<QPushButton>(&f, "JvXPButton9")->isEnabled());
        d.answer(true);
        clicar(&f, "JvXPButton9");
        QCOMPARE(d.texts(), (QStringList{"Deseja Realmente Cancelar a Venda Selecionada?", "Venda Cancelada com Sucesso!"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO WHERE ID_PEDIDO = 10"), 0);
        QCOMPARE(f.modeloParcelas()->rowCount(), 0);
        QCOMPARE(f.modeloHistorico()->rowCount(), 1);   // the discount; the cancelled instalment went with the sale
    }

private:
    static void voltar(TFrmCrediario& f) { QTest::keyClick(&f, Qt::Key_X, Qt::ControlModifier); }
};

QTEST_MAIN(TstCrediarioOperacoesTela)
#include "tst_crediario_operacoes_tela.moc"
