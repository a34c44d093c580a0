// The sale note: the full note, the economic note and the payment booklet of a cash sale and
// of a store-credit sale of three instalments, the walk-in buyer's name, hidden values, box
// mode, and the refusals.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPapel.h"
#include "PlanoConsulta.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitRelNotaPedido.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QRadioButton>
#include <QTest>

#include <algorithm>

using namespace papel;

namespace {

const QDate kHoje(2026, 3, 14);
const QString Selecione = QStringLiteral("S E L E C I O N E     U M A     V E N D A");

// A cash sale (#10) to an ordinary customer, and a store-credit sale (#11) of three
// instalments to the same customer, with a discount of 10,00.
struct Ids {
    int sofa = 0, mesa = 0;
};

Ids vendas()
{
    vendedor("111.111.111-11", "0001", "CARLOS");
    cliente("222.222.222-22", "0002", "MARIA DA SILVA");
    const int sofa = produto("SOFA 3 LUGARES", "300,00", 0, "0012");
    const int azul = cor("AZ");
    const int mesa = conjunto("MESA COM 4 CADEIRAS");
    pedido(10, kHoje, "111.111.111-11", kHoje.addDays(5), "V", "N", "ENTREGAR DE MANHA");
    itemProduto(10, sofa, 2, "450,00", azul);
    itemConjunto(10, mesa, 1, "800,00");
    const int r10 = receber(10, "222.222.222-22", "1700,00");
    parcela(r10, kHoje, "1700,00", "Dinheiro", kHoje);

    pedido(11, kHoje, "111.111.111-11", kHoje.addDays(5), "A", "S");
    itemProduto(11, sofa, 1, "910,00");
    const int r11 = receber(11, "222.222.222-22", "900,00", "10,00", "S");
    // Out of order on purpose: the note lists them by due date.
    parcela(r11, kHoje.addDays(61), "300,00", "Crediário");
    parcela(r11, kHoje.addDays(31), "300,00", "Crediário");
    parcela(r11, kHoje.addDays(91), "300,00", "Crediário");
    return {sofa, mesa};
}

// A cash sale (#12) to the walk-in buyer.
void vendaAoConsumidor()
{
    const int p = produto("PUFE", "10,00");
    pedido(12, kHoje, "111.111.111-11");
    itemProduto(12, p, 1, "100,00");
    const int r = receber(12, "000.000.000-00", "100,00");
    parcela(r, kHoje, "100,00", "Dinheiro", kHoje);
}

struct Tela {
    ScriptedDialogs d;
    QList<ReportContent> vistos;
    TFrmRelNotaPedido f;
    Tela()
    {
        Dialogs::install(&d);
        setReportViewer([this](const ReportContent& r) { vistos << r; });
    }
    ~Tela()
    {
        setReportViewer({});
        Dialogs::install(nullptr);
    }
    void marcar(const char* nome, bool on = true) { achar<QCheckBox>(&f, nome)->setChecked(on); }
    void imprimir() { clicar(&f, "btnImprimir"); }
};

QStringList cabecalhos(const ReportContent& r)
{
    return textos(r, ReportLine::GroupHeader);
}

QList<QStringList> detalhes(const ReportContent& r)
{
    return linhas(r);
}

QString consumidor(int pedido)
{
    Sql q("SELECT CONSUMIDOR FROM RECEBER WHERE ID_PEDIDO = :P");
    q.bind("P", pedido).exec();
    q.next();
    return q.isNull(0) ? QStringLiteral("<null>") : q.text(0);
}

} // namespace

class TstNotaPedido : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        inicioDoTeste(kHoje);
    }
    void cleanup() { Clock::reset(); }

    void notaCompletaVendaAVista()
    {
        TestDatabase t;
        tParametros().carregar();
        tParametros().set("NOME_FANTASIA", "MOVEIS BOA VISTA");
        tParametros().set("CALCULOPRAZO", "N");
        const Ids ids = vendas();
        Tela s;
        s.f.setPedido(10);
        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
        const ReportContent& r = s.vistos[0];
        QCOMPARE(r.title, QString("Nota de Venda"));
        QCOMPARE(r.company, QString("MOVEIS BOA VISTA"));
        QCOMPARE(r.filter, QString("PEDIDO No. 10"));
        QCOMPARE(r.columns[3].caption, QString("Cor Produto"));
        const QList<QStringList> itens = detalhes(r);
        QCOMPARE(itens.size(), 2);
        QCOMPARE(itens[0], (QStringList{QString("P%1").arg(ids.sofa), "0012", "SOFA 3 LUGARES", "AZ", "", "2", "450,00", "900,00"}));
        QCOMPARE(itens[1][0], QString("C%1").arg(ids.mesa));
        QCOMPARE(itens[1].last(), QString("800,00"));
        const QStringList h = cabecalhos(r);
        QVERIFY(h.contains("Cliente..............: MARIA DA SILVA"));
        QVERIFY(h.contains("Data da Venda: 14/03/2026     Data da Entrega: 19/03/2026     Vendedor: CARLOS     Tipo Venda: V"));
        QVERIFY(r.summary.contains("SUBTOTAL R$ 1.700,00"));
        QVERIFY(r.summary.contains("(-) OUTROS DESCONTOS R$ 0,00"));
        QVERIFY(r.summary.contains("(=) VALOR FINAL DA VENDA R$ 1.700,00"));
        QVERIFY(r.summary.contains("Condições de Pagamento: 0 dias"));
        QVERIFY(r.summary.contains("OBSERVAÇÕES: ENTREGAR DE MANHA"));
        QVERIFY(r.summary.contains("1\t14/03/2026\t1.700,00"));
        QVERIFY(r.summary.contains("     ATENCIOSAMENTE, A DIREÇÃO"));
        QCOMPARE(contaLog("Imprimiu Nota de Venda de No. 10"), 1);
        // An ordinary customer's sale keeps its receivable as it was.
        QCOMPARE(consumidor(10), QString("<null>"));
    }

    // The logo's shape follows LOGO_LARGO and the bands' colour LOGORELLARGO, each alone.
    void logoEFaixasCadaUmPeloSeu()
    {
        TestDatabase t;
        tParametros().carregar();
        vendas();
        const struct {
            const char* logoLargo;
            const char* faixasBrancas;
            bool largo;
            QColor faixa;
        } casos[] = {{"S", "N", true, QColor(0xC0, 0xC0, 0xC0)},
                     {"N", "S", false, QColor(Qt::white)},
                     {"S", "S", true, QColor(Qt::white)},
                     {"N", "N", false, QColor(0xC0, 0xC0, 0xC0)}};
        for (const auto& c : casos) {
            tParametros().set("LOGO_LARGO", c.logoLargo);
            tParametros().set("LOGORELLARGO", c.faixasBrancas);
            for (const bool economica : {false, true}) {
                Tela s;
                s.f.setPedido(10);
                s.marcar("chkEconom", economica);
                s.imprimir();
                QCOMPARE(s.vistos.size(), 1);
                QCOMPARE(s.vistos[0].wideLogo, c.largo);
                QCOMPARE(ReportLayout::bandColour(s.vistos[0]), c.faixa);
            }
        }
    }

    // The three layouts of the store-credit sale of three instalments.
    void tresLayoutsVendaCrediario()
    {
        TestDatabase t;
        tParametros().carregar();
        tParametros().set("CALCULOPRAZO", "S");
        tParametros().set("FECHA_APOS_IMPRIMIR", "N");
        vendas();
        Tela s;
        s.f.setPedido(11);

        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
        // Terms from the delivery date (five days after the sale): 26, 56 and 86 days.
        const QStringList& b = s.vistos[0].summary;
        QVERIFY(b.contains("Condições de Pagamento: 26 | 56 | 86 dias"));
        QVERIFY(b.contains("SUBTOTAL R$ 910,00"));
        QVERIFY(b.contains("(-) OUTROS DESCONTOS R$ 10,00"));
        QVERIFY(b.contains("(=) VALOR FINAL DA VENDA R$ 900,00"));
        QVERIFY(b.contains("Detalhes do Pagamento: R$ 900,00"));
        QVERIFY(b.contains("1\t14/04/2026\t300,00"));
        QVERIFY(b.contains("2\t14/05/2026\t300,00"));
        QVERIFY(b.contains("3\t13/06/2026\t300,00"));
        // The heading and the rows have three cells each: every date and value stands under its heading.
        QVERIFY(b.contains("Parcela\tVencimento\tValor R$"));

        // Economic, two copies on one page.
        s.vistos.clear();
        s.marcar("chkEconom");
        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
        QCOMPARE(s.vistos[0].title, QString("Nota de Pedido"));
        QCOMPARE(detalhes(s.vistos[0]).size(), 2);
        QVERIFY(cabecalhos(s.vistos[0]).contains("(=) SUBTOTAL R$ 910,00"));
        QVERIFY(s.vistos[0].summary.contains("(=) SUBTOTAL R$ 910,00"));
        // First copy only.
        s.vistos.clear();
        s.marcar("chk1Via");
        s.imprimir();
        QCOMPARE(detalhes(s.vistos[0]).size(), 1);
        s.marcar("chk1Via", false);

        // Boleto: one note per instalment.
        s.vistos.clear();
        s.marcar("chkBoleto");
        s.imprimir();
        QCOMPARE(s.vistos.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(s.vistos[i].title, QString("Nota de Pedido - Boleto de Pagamento (PARCELA %1/3)").arg(i + 1));
        const QStringList& b2 = s.vistos[1].summary;
        QVERIFY(b2.contains("Condições de Pagamento: 56 dias"));
        QVERIFY(b2.contains("1\t14/05/2026\t300,00"));
        QVERIFY(b2.contains("Detalhes do Pagamento: R$ 910,00"));
        QVERIFY(b2.contains("(=) VALOR FINAL DA VENDA R$ 900,00"));

        // Booklet: a leaf per instalment, two halves each, on A4, whatever else is ticked.
        s.vistos.clear();
        s.marcar("chkCarne");
        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
        const QList<QStringList> folhas = detalhes(s.vistos[0]);
        QCOMPARE(folhas.size(), 6);
        QCOMPARE(folhas[0], (QStringList{"0", "14/04/2026", "222.222.222-22", "300,00", "1/3", "12.345.678-9", "MARIA DA SILVA", ""}));
        QCOMPARE(folhas[1], folhas[0]);
        QCOMPARE(folhas[5][4], QString("3/3"));
        QVERIFY(s.vistos[0].pageMillimetres.isEmpty());
    }

    void notaDoCaixaAVistaEmModoEconomico()
    {
        TestDatabase t;
        tParametros().carregar();
        vendas();
        Tela s;
        s.f.setPedido(10);
        s.marcar("chkEconom");
        s.marcar("chkBoleto");
        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
        QCOMPARE(s.vistos[0].title, QString("Nota de Pedido - Boleto de Pagamento (PARCELA 1/1)"));
        QVERIFY(s.vistos[0].summary.contains("Condições de Pagamento: 0 dias"));
    }

    // The walk-in buyer: the first press asks for the name, the next prints it and stores it.
    void consumidorFinal()
    {
        TestDatabase t;
        tParametros().carregar();
        vendas();
        vendaAoConsumidor();

        Tela s;
        s.f.setPedido(12);
        s.imprimir();
        QVERIFY(s.vistos.isEmpty());
        auto* painel = achar<QFrame>(&s.f, "PanelConsFinal");
        QVERIFY(!painel->isHidden());
        QCOMPARE(caixa(&s.f, "edtConsFinal")->text(), QString("Consumidor Final"));
        caixa(&s.f, "edtConsFinal")->setText("JOAO D'AVILA");
        QTest::keyClick(caixa(&s.f, "edtConsFinal"), Qt::Key_Return);
        QCOMPARE(s.vistos.size(), 1);
        QVERIFY(cabecalhos(s.vistos[0]).contains("Cliente..............: JOAO D'AVILA"));
        QVERIFY(s.vistos[0].summary.contains("JOAO D'AVILA"));
        QCOMPARE(consumidor(12), QString("JOAO D'AVILA"));
        QVERIFY(painel->isHidden());

        // Another order afterwards: the name typed stays in the box but only the walk-in
        // buyer's receivable ever receives it.
        s.vistos.clear();
        s.f.setPedido(10);
        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
        QCOMPARE(consumidor(10), QString("<null>"));

        // Economic: the first press after choosing the order opens the box, the next prints.
        s.vistos.clear();
        s.f.setPedido(12);
        s.marcar("chkEconom");
        s.imprimir();
        QVERIFY(s.vistos.isEmpty());
        QVERIFY(!painel->isHidden());
        QCOMPARE(caixa(&s.f, "edtConsFinal")->text(), QString("JOAO D'AVILA"));
        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
    }

    // The walk-in buyer stored at the sale: a reprint shows it and keeps it, Enter as the
    // cashier confirms it. A second walk-in order chosen while the box still shows the first
    // one's buyer prints nothing at once: its first press shows its own stored buyer (none:
    // the customer's name), and the first buyer never lands on it.
    void consumidorGuardadoNaVenda()
    {
        TestDatabase t;
        tParametros().carregar();
        vendas();
        vendaAoConsumidor();
        const int p = produto("BANQUETA", "10,00");
        pedido(13, kHoje, "111.111.111-11");
        itemProduto(13, p, 1, "40,00");
        parcela(receber(13, "000.000.000-00", "40,00"), kHoje, "40,00", "Dinheiro", kHoje);
        executar("UPDATE RECEBER SET CONSUMIDOR = 'BRUNO' WHERE ID_PEDIDO = 12", {});

        Tela s;
        auto* cb = achar<QComboBox>(&s.f, "cbPedido");
        auto* nome = caixa(&s.f, "edtConsFinal");
        s.f.setPedido(12);
        s.imprimir();
        QVERIFY(s.vistos.isEmpty());
        QCOMPARE(nome->text(), QString("BRUNO"));
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(s.vistos.size(), 1);
        QVERIFY(cabecalhos(s.vistos[0]).contains("Cliente..............: BRUNO"));
        QCOMPARE(consumidor(12), QString("BRUNO"));

        // Order 12's box open again, then order 13 typed in the chooser and Enter.
        s.vistos.clear();
        s.imprimir();
        QCOMPARE(nome->text(), QString("BRUNO"));
        cb->setFocus();
        QTest::keyClicks(cb, "13");
        QCOMPARE(s.f.pedido(), 13);
        QTest::keyClick(cb, Qt::Key_Return);
        QVERIFY(s.vistos.isEmpty());
        QCOMPARE(consumidor(13), QString("<null>"));
        QCOMPARE(nome->text(), QString("Consumidor Final"));
        nome->setText("CARLA");
        QTest::keyClick(nome, Qt::Key_Return);
        QCOMPARE(s.vistos.size(), 1);
        QVERIFY(cabecalhos(s.vistos[0]).contains("Cliente..............: CARLA"));
        QCOMPARE(consumidor(13), QString("CARLA"));
        QCOMPARE(consumidor(12), QString("BRUNO"));
    }

    void valoresOcultosECaixas()
    {
        TestDatabase t;
        tParametros().carregar();
        tParametros().set("UNIDADES_CAIXA", "S");
        const Ids ids = vendas();
        const int cadeira = produto("CADEIRA", "10,00", 6);
        pedido(13, kHoje, "111.111.111-11");
        itemProduto(13, cadeira, 14, "50,00");
        itemConjunto(13, ids.mesa, 1, "800,00");
        const int r = receber(13, "222.222.222-22", "1500,00", "20,00");
        parcela(r, kHoje.addDays(30), "1480,00", "Crediário");

        Tela s;
        s.f.setPedido(13);
        s.marcar("chkZerado");
        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
        const ReportContent& n = s.vistos[0];
        QCOMPARE(n.columns[3].caption, QString("Caixas"));
        QCOMPARE(n.columns[4].caption, QString("Peças"));
        const QList<QStringList> itens = detalhes(n);
        QCOMPARE(itens[0].mid(3), (QStringList{"2", "2", "14", "0,00", "0,00"}));
        QCOMPARE(itens[1].mid(3), (QStringList{"0", "0", "1", "0,00", "0,00"}));
        for (const char* l : {"SUBTOTAL R$ 0,00", "(-) OUTROS DESCONTOS R$ 0,00", "(=) VALOR FINAL DA VENDA R$ 0,00",
                              "Detalhes do Pagamento: R$ 0,00", "1\t13/04/2026\t0,00",
                              "Condições de Pagamento: 30 dias"})
            QVERIFY2(n.summary.contains(l), l);
    }

    void recusas()
    {
        TestDatabase t;
        tParametros().carregar();
        vendas();
        {
            Tela s;
            s.imprimir();
            QCOMPARE(s.d.messages(), QStringList{"Selecione uma Venda!"});
            QVERIFY(s.vistos.isEmpty());
            QCOMPARE(contaLog("Imprimiu Nota de Venda de No. S E L E C I O N E     U M A     V E N D A"), 1);
        }
        Sessao::atual().IMPRIME = false;
        {
            Tela s;
            s.f.setPedido(10);
            s.imprimir();
            QCOMPARE(s.d.messages(), QStringList{"Usuário sem Permissão para Imprimir Relatórios!"});
            QVERIFY(s.vistos.isEmpty());
        }
    }

    // The order chooser lists every order with a sale date, oldest first; the opener may
    // choose one by name.
    void abertaPeloNome()
    {
        TestDatabase t;
        tParametros().carregar();
        vendas();
        pedido(9, kHoje.addDays(-3), "111.111.111-11");
        executar("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (99)", {});
        std::unique_ptr<QDialog> d(criarTela("TFrmRelNotaPedido"));
        QVERIFY(d);
        d->setProperty("pedido", 11);
        auto* cb = achar<QComboBox>(d.get(), "cbPedido");
        QCOMPARE(cb->currentData().toInt(), 11);
        QCOMPARE(cb->count(), 4);
        QCOMPARE(cb->itemData(1).toInt(), 9);
        QCOMPARE(cb->itemText(0), QString("S E L E C I O N E     U M A     V E N D A"));
    }

    // An opener may choose an order that has no sale date: the chooser shows its bare number
    // and keeps offering it, once; an unknown order chooses nothing.
    void pedidoSemDataDeVenda()
    {
        TestDatabase t;
        tParametros().carregar();
        vendas();
        executar("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (99)", {});
        executar("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (98)", {});
        itemProduto(99, produto("PUFE", "10,00"), 1, "50,00");
        const int r = receber(99, "222.222.222-22", "50,00");
        parcela(r, kHoje, "50,00", "Dinheiro", kHoje);

        Tela s;
        auto* cb = achar<QComboBox>(&s.f, "cbPedido");
        auto textos = [cb] {
            QStringList out;
            for (int i = 0; i < cb->count(); ++i)
                out << cb->itemText(i);
            return out;
        };
        QCOMPARE(textos(), (QStringList{Selecione, "10 / 14/03/2026", "11 / 14/03/2026"}));
        s.f.setPedido(99);
        QCOMPARE(s.f.pedido(), 99);
        QCOMPARE(cb->currentText(), QString("99"));
        s.imprimir();
        QCOMPARE(s.vistos.size(), 1);
        QCOMPARE(s.vistos[0].filter, QString("PEDIDO No. 99"));
        QCOMPARE(contaLog("Imprimiu Nota de Venda de No. 99"), 1);

        s.f.setPedido(10);
        QCOMPARE(cb->currentText(), QString("10 / 14/03/2026"));
        s.f.setPedido(99);
        QCOMPARE(s.f.pedido(), 99);
        QCOMPARE(textos().count("99"), 1);
        QVERIFY(!textos().contains("98"));
        s.f.setPedido(11);
        QCOMPARE(cb->currentText(), QString("11 / 14/03/2026"));

        s.f.setPedido(12345);
        QCOMPARE(s.f.pedido(), 0);
        QCOMPARE(cb->currentText(), Selecione);
    }

    // Past the first page of a big store's orders: the chooser keeps the sale-date order,
    // the opener's order and the arrows reach past the rows read, and typing a number finds
    // its order and does what choosing does (the walk-in panel closes for another customer).
    void muitosPedidos()
    {
        TestDatabase t;
        tParametros().carregar();
        vendas();
        vendaAoConsumidor();
        // Order numbers and sale dates in different orders.
        QList<std::pair<QDate, int>> esperados{{kHoje, 10}, {kHoje, 11}, {kHoje, 12}};
        {
            Transaction tx;
            for (int id = 1000; id < 1450; ++id) {
                const QDate d = kHoje.addDays(-((id * 7) % 11));
                executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO) VALUES (:I, :D)", {{"I", id}, {"D", d}});
                esperados.append({d, id});
            }
            tx.commit();
        }
        std::sort(esperados.begin(), esperados.end());
        auto texto = [](const std::pair<QDate, int>& e) {
            return QString::number(e.second) + " / " + e.first.toString("dd/MM/yyyy");
        };

        Tela s;
        auto* cb = achar<QComboBox>(&s.f, "cbPedido");
        for (int i = 1; i < cb->count(); ++i)
            QCOMPARE(cb->itemText(i), texto(esperados[i - 1]));
        QVERIFY(cb->count() < esperados.size());

        // The last entry read, then one arrow further down.
        const int ultima = cb->count() - 2;
        s.f.setPedido(esperados[ultima].second);
        QCOMPARE(cb->currentIndex(), ultima + 1);
        QTest::keyClick(cb, Qt::Key_Down);
        QCOMPARE(s.f.pedido(), esperados[ultima + 1].second);
        QCOMPARE(cb->currentText(), texto(esperados[ultima + 1]));

        // An order far past the first page, chosen by its opener.
        const auto longe = esperados[400];
        s.f.setPedido(longe.second);
        QCOMPARE(s.f.pedido(), longe.second);
        QCOMPARE(cb->currentText(), texto(longe));
        // The window opens on it: the arrow up reads the orders before it, by date and number.
        QTest::keyClick(cb, Qt::Key_Up);
        QCOMPARE(s.f.pedido(), esperados[399].second);
        QCOMPARE(cb->currentText(), texto(esperados[399]));
        QTest::keyClick(cb, Qt::Key_End);
        QCOMPARE(cb->currentText(), texto(esperados.last()));

        // The walk-in buyer's order opens the name panel; typing another order's number closes it.
        s.f.setPedido(12);
        s.imprimir();
        auto* painel = achar<QFrame>(&s.f, "PanelConsFinal");
        QVERIFY(!painel->isHidden());
        QTest::keyClicks(cb, "1437");
        QCOMPARE(s.f.pedido(), 1437);
        QCOMPARE(cb->currentText(), texto({kHoje.addDays(-((1437 * 7) % 11)), 1437}));
        QVERIFY(painel->isHidden());
    }

    // The chooser's first page and its end are read from the sale-date index, without
    // sorting the orders, also when it offers an order without a sale date.
    void listaDePedidosPeloIndice()
    {
        TestDatabase t;
        for (const QList<int>& avulsos : {QList<int>{}, QList<int>{99, 98}}) {
            const ListaBusca l = TFrmRelNotaPedido::listaPedidos(avulsos);
            const QString inicio = planoDaConsulta(ComboBusca::textoPrimeiraPagina(l));
            QVERIFY2(inicio.contains("IX_PEDIDO_DATA_ID)") && !inicio.contains("SORT"), qPrintable(inicio));
            const QString fim = planoDaConsulta(ComboBusca::textoUltimaPagina(l));
            QVERIFY2(fim.contains("IX_PEDIDO_DATA_ID_DESC") && !fim.contains("SORT"), qPrintable(fim));
        }
    }
};

QTEST_MAIN(TstNotaPedido)
#include "tst_notapedido.moc"
