// The sales reports on a small fixture of sales: the general list, by salesman and the profit
// analysis; the store-credit discounts; the rankings; the twelve months of the sales chart.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPapel.h"
#include "GraficoMeses.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QDateEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

using namespace papel;

namespace {

const QDate kHoje(2026, 3, 14);

struct Ids {
    int sofa = 0, cadeira = 0, mesa = 0;
};

// March: #1 (CARLOS) sofa ×2 at 100 with one receivable of 200 less a discount of 10;
// #2 (ANA) a chair without cost and the dining set ×3, paid by two receivables;
// #3 (CARLOS) deleted to the recycle bin; #4 without a receivable (a fiscal coupon sale).
// February: #5 (ANA) a chair.
Ids fixture()
{
    vendedor("111.111.111-11", "0001", "CARLOS");
    vendedor("333.333.333-33", "0002", "ANA");
    cliente("222.222.222-22", "0002", "MARIA DA SILVA");
    cliente("444.444.444-44", "0003", "JOSE SOUZA");
    Ids ids;
    ids.sofa = produto("SOFA", "60,00");
    ids.cadeira = produto("CADEIRA", "0");
    ids.mesa = conjunto("MESA COM CADEIRAS", {{ids.cadeira, 2}});

    pedido(1, QDate(2026, 3, 2), "111.111.111-11", QDate(2026, 3, 9), "A", "N");
    itemProduto(1, ids.sofa, 2, "100,00");
    const int r1 = receber(1, "222.222.222-22", "200,00", "10,00");
    parcela(r1, QDate(2026, 3, 2), "190,00", "Dinheiro", QDate(2026, 3, 2));

    pedido(2, QDate(2026, 3, 10), "333.333.333-33", {}, "V", "S");
    itemProduto(2, ids.cadeira, 1, "50,00");
    itemConjunto(2, ids.mesa, 3, "300,00");
    const int r2a = receber(2, "444.444.444-44", "500,00");
    parcela(r2a, QDate(2026, 4, 10), "500,00", "Crediário");
    const int r2b = receber(2, "444.444.444-44", "450,00");
    parcela(r2b, QDate(2026, 3, 10), "450,00", "Dinheiro", QDate(2026, 3, 10));

    pedido(3, QDate(2026, 3, 11), "111.111.111-11");
    itemProduto(3, ids.sofa, 1, "100,00");
    receber(3, "222.222.222-22", "100,00");
    anular(3);

    pedido(4, QDate(2026, 3, 12), "111.111.111-11");
    itemProduto(4, ids.sofa, 1, "100,00");

    pedido(5, QDate(2026, 2, 20), "333.333.333-33");
    itemProduto(5, ids.cadeira, 4, "25,00");
    receber(5, "444.444.444-44", "100,00");
    return ids;
}

struct Tela : TelaRelatorio {
    using TelaRelatorio::TelaRelatorio;
    void marcar(const char* nome) { achar<QRadioButton>(f.get(), nome)->setChecked(true); }
};

} // namespace

class TstRelVendas : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        inicioDoTeste(kHoje);
        Sessao::atual().RELATORIOS_PARTIC = true;
    }
    void cleanup() { Clock::reset(); }

    void vendasGeral()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        Tela s("TFrmRelPedidos");
        // The current month by default.
        QCOMPARE(achar<QDateEdit>(s.f.get(), "edtData1")->date(), QDate(2026, 3, 1));
        QCOMPARE(achar<QDateEdit>(s.f.get(), "edtData2")->date(), QDate(2026, 3, 31));
        const ReportContent& r = s.imprimir();
        QCOMPARE(r.title, QString("Relatório de Vendas Geral"));
        QCOMPARE(r.filter, QString("De: 01/03/2026   Até: 31/03/2026"));
        // The sale with two receivables once, the deleted one and the one without a receivable left out.
        QCOMPARE(linhas(r), (QList<QStringList>{
                                {"1", "CARLOS", "190,00", "02/03/2026", "09/03/2026", "MARIA DA SILVA", "0,00"},
                                {"2", "ANA", "950,00", "10/03/2026", "", "JOSE SOUZA", "500,00"}}));
        // Each sum under its own column: the value under "VALOR R$", what is owed under "À PAGAR R$".
        QCOMPARE(r.totals, (QList<QStringList>{{"TOTAL R$", "", "1.140,00", "", "", "", "500,00"}}));
        QCOMPARE(contaLog("Imprimiu Relatório de Pedidos"), 1);

        // A one-day period holds that day's sales.
        s.periodo(QDate(2026, 3, 10), QDate(2026, 3, 10));
        QCOMPARE(linhas(s.imprimir()).size(), 1);

        s.periodo(QDate(2026, 1, 1), QDate(2026, 1, 31));
        s.clicarImprimir();
        QVERIFY(s.vistos.isEmpty());
        QCOMPARE(s.d.last(), QString("Nenhum Registro Encontrado!"));
    }

    void porVendedorEAnaliseDeLucros()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        Tela s("TFrmRelPedidos");
        s.marcar("rbVendasVendedor");
        const ReportContent& v = s.imprimir();
        QCOMPARE(v.title, QString("Relatório de Vendas por Vendedor"));
        QCOMPARE(textos(v, ReportLine::GroupHeader), (QStringList{"Vendedor: 0001 - CARLOS", "Vendedor: 0002 - ANA"}));
        // A discount of 10 on 200: each unit at 95 per cent. Sets are not product lines.
        QCOMPARE(linhas(v), (QList<QStringList>{{"1", "02/03/2026", "A", "N", "SOFA", "95,00", "2", "190,00"},
                                                {"2", "10/03/2026", "V", "C", "CADEIRA", "50,00", "1", "50,00"}}));
        // The totals under "Valor Total".
        QCOMPARE(linhas(v, ReportLine::GroupFooter),
                 (QList<QStringList>{{"TOTAL DO VENDEDOR: R$", "", "", "", "", "", "", "190,00"},
                                     {"TOTAL DO VENDEDOR: R$", "", "", "", "", "", "", "50,00"}}));
        QCOMPARE(v.totals, (QList<QStringList>{{"TOTAL GERAL EM VENDAS: R$", "", "", "", "", "", "", "240,00"}}));
        QCOMPARE(v.summary.first(), QString("Legenda"));

        s.marcar("rbAnaliseLucros");
        const ReportContent& l = s.imprimir();
        QCOMPARE(l.title, QString("Relatório de Análise de Lucros"));
        QCOMPARE(textos(l, ReportLine::GroupHeader), (QStringList{"Produto: CADEIRA", "Produto: SOFA"}));
        // A product without cost: markup = sale × 100 − 100.
        QCOMPARE(linhas(l)[0], (QStringList{"2", "10/03/2026", "2", "C", "0,00", "1", "50,00", "0,00", "50,00", "50,00", "4.900,00"}));
        QCOMPARE(linhas(l)[1], (QStringList{"1", "02/03/2026", "1", "N", "60,00", "2", "95,00", "120,00", "190,00", "70,00", "58,33"}));
        // Cost, sale and difference under their total columns, the markup under "Perc %".
        QCOMPARE(linhas(l, ReportLine::GroupFooter)[1],
                 (QStringList{"TOTAL DO PRODUTO: R$", "", "", "", "", "", "", "120,00", "190,00", "70,00", "58,33"}));
        QCOMPARE(l.totals, (QList<QStringList>{{"TOTAL GERAL: R$", "", "", "", "", "", "", "120,00", "240,00", "120,00", "100,00"}}));
    }

    void analiseDeLucrosSoComDireito()
    {
        TestDatabase t;
        tParametros().carregar();
        Sessao::atual().RELATORIOS_PARTIC = false;
        Tela s("TFrmRelPedidos");
        QVERIFY(achar<QRadioButton>(s.f.get(), "rbAnaliseLucros")->isHidden());
        Sessao::atual().IMPRIME = false;
        clicar(s.f.get(), "btnImprimir");
        QCOMPARE(s.d.messages(), QStringList{"Usuário sem Permissão para Imprimir Relatórios!"});
        QCOMPARE(contaLog("Imprimiu Relatório de Pedidos"), 0);
    }

    void descontos()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        auto historico = [](const QString& cliente, const char* desc, const char* valor, const QDate& d, const char* usuario) {
            executar("INSERT INTO HISTORICO_CREDIARIO (ID_CLIENTE, ID_PEDIDO, TIPO, VALOR, DESCRICAO, USUARIO, DATA, SALDO) "
                     "VALUES (:C, 0, '+', :V, :D, :U, :DT, 0)",
                     {{"C", cliente}, {"V", v(valor)}, {"D", desc}, {"U", usuario}, {"DT", d}});
        };
        historico("222.222.222-22", "Desconto Autorizado", "15,50", kHoje, "ADMIN");
        historico("999.999.999-99", "Desconto Autorizado", "4,50", kHoje, "CAIXA1");
        historico("222.222.222-22", "Desconto autorizado", "1,00", kHoje, "ADMIN");
        historico("222.222.222-22", "Desconto Autorizado", "7,00", kHoje.addDays(-1), "ADMIN");
        Tela s("TFrmRelDescontos");
        const ReportContent& r = s.imprimir();
        QCOMPARE(r.title, QString("Relatório de Descontos no Crediário"));
        QCOMPARE(linhas(r), (QList<QStringList>{{"15,50", "14/03/2026", "MARIA DA SILVA", "ADMIN"},
                                                {"4,50", "14/03/2026", "", "CAIXA1"}}));
        QCOMPARE(r.summary, QStringList{"TOTAL R$ 20,00"});
        QCOMPARE(contaLog("Imprimiu Relatório de Pedidos"), 1);
    }

    void rankings()
    {
        TestDatabase t;
        tParametros().carregar();
        const Ids ids = fixture();
        // A raw-material purchase and its payable.
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA) VALUES ('55.555.555/0001-55', 'ESPUMAS SA', 'J')", {});
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) "
                 "VALUES (77, '(COMPRA DE MATÉRIA-PRIMA)', 320, '55.555.555/0001-55', 'N')", {});
        executar("INSERT INTO ENTRADA_MATERIA (ID_ENTRADA_MATERIA, DATA, ID_PAGAR) VALUES (1, :D, 77)", {{"D", kHoje}});
        // A purchase deleted to the recycle bin, and one whose payable was deleted: neither counts.
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) "
                 "VALUES (78, '(COMPRA DE MATÉRIA-PRIMA)', 500, '55.555.555/0001-55', 'N')", {});
        executar("INSERT INTO ENTRADA_MATERIA (ID_ENTRADA_MATERIA, DATA, ID_PAGAR) VALUES (2, :D, 78)", {{"D", kHoje}});
        executar("INSERT INTO ANULACAO (ID_ENTRADA, TIPO_ENTRADA) VALUES (2, 'M')", {});
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) "
                 "VALUES (79, '(COMPRA DE MATÉRIA-PRIMA)', 700, '55.555.555/0001-55', 'S')", {});
        executar("INSERT INTO ENTRADA_MATERIA (ID_ENTRADA_MATERIA, DATA, ID_PAGAR) VALUES (3, :D, 79)", {{"D", kHoje}});

        Tela s("TFrmRelOsMaisMais");
        s.periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
        struct Caso {
            const char* radio;
            QString titulo;
            QList<QStringList> linhas;
            QStringList total; // under the quantity and value columns
        };
        const QList<Caso> casos = {
            {"rbMelClientes", "Relatório - Melhores Clientes",
             {{"444.444.444-44", "JOSE SOUZA", "2", "950,00"}, {"222.222.222-22", "MARIA DA SILVA", "1", "200,00"}},
             QStringList{"TOTAL -->", "", "3", "1.150,00"}},
            {"rbMelForn", "Relatório - Melhores Fornecedores", {{"55.555.555/0001-55", "ESPUMAS SA", "1", "320,00"}},
             QStringList{"TOTAL -->", "", "1", "320,00"}},
            {"rbMelFunc", "Relatório - Melhores Representantes",
             {{"333.333.333-33", "ANA", "2", "950,00"}, {"111.111.111-11", "CARLOS", "1", "200,00"}}, QStringList{"TOTAL -->", "", "3", "1.150,00"}},
            // Quantity times unit value; the deleted sale is left out, the coupon sale counts.
            {"rbProdVend", "Relatório - Produtos mais Vendidos",
             {{QString("P%1").arg(ids.sofa), "SOFA", "3", "300,00"}, {QString("P%1").arg(ids.cadeira), "CADEIRA", "1", "50,00"}},
             QStringList{"TOTAL -->", "", "4", "350,00"}},
            {"rbConjVend", "Relatório - Conjuntos mais Vendidos", {{QString("C%1").arg(ids.mesa), "MESA COM CADEIRAS", "3", "900,00"}},
             QStringList{"TOTAL -->", "", "3", "900,00"}},
            // A set sold 3 times holding 2 chairs: 6 chairs.
            {"rbConjDesagrup", "Relatório - Conjuntos Mais Vendidos (Desagrupados em Produtos)",
             {{QString("P%1").arg(ids.cadeira), "CADEIRA", "6", "0,00"}}, QStringList{"TOTAL -->", "", "6", "0,00"}},
        };
        for (const Caso& c : casos) {
            s.marcar(c.radio);
            const ReportContent& r = s.imprimir();
            QCOMPARE(r.title, c.titulo);
            QCOMPARE(linhas(r), c.linhas);
            QCOMPARE(r.totals, QList<QStringList>{c.total});
        }
        QCOMPARE(contaLog("Imprimiu Relatório Os Mais Mais"), int(casos.size()));
        // Nothing in another period.
        s.periodo(QDate(2025, 1, 1), QDate(2025, 1, 31));
        s.marcar("rbMelClientes");
        s.clicarImprimir();
        QCOMPARE(s.d.last(), QString("Nenhum Registro Encontrado!"));
    }

    void graficoDoAno()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        // A receivable deleted to the recycle bin leaves the value chart only.
        const int r = receber(5, "444.444.444-44", "40,00");
        executar("INSERT INTO ANULACAO (ID_RECEBER) VALUES (:R)", {{"R", r}});
        Tela s("TFrmGrafVendas");
        QCOMPARE(achar<QSpinBox>(s.f.get(), "SpinEdit1")->value(), 2026);
        clicar(s.f.get(), "btnImprimir");
        auto* g = achar<GraficoMeses>(s.f.get(), "Chart1");
        QCOMPARE(g->titulo(), QString("Gráfico Anual de Vendas Realizadas em 2026 - Quantitativos (Número de Vendas)"));
        QCOMPARE(g->barras().size(), 12);
        const QList<int> contagens = {0, 1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int m = 0; m < 12; ++m)
            QCOMPARE(g->barras()[m].valor, qreal(contagens[m]));
        QCOMPARE(g->barras()[0].legenda, QString("Janeiro - 0"));
        QCOMPARE(g->barras()[2].legenda, QString("Março - 3"));
        QCOMPARE(g->barras()[0].rotulo, QString("Aperte ESC para Sair"));
        QCOMPARE(g->barras()[0].cor, QColor(255, 0, 0));
        QCOMPARE(g->barras()[3].cor, QColor(0, 0, 255));

        achar<QRadioButton>(s.f.get(), "rbMonetario")->setChecked(true);
        clicar(s.f.get(), "btnImprimir");
        QCOMPARE(g->titulo(), QString("Gráfico Anual de Vendas Realizadas em 2026 - Valores (R$)"));
        QCOMPARE(g->barras()[1].legenda, QString("Fevereiro - R$ 100,00"));
        QCOMPARE(g->barras()[2].legenda, QString("Março - R$ 1.150,00"));
        QCOMPARE(g->barras()[2].valor, qreal(1150));
        QCOMPARE(g->barras()[11].legenda, QString("Dezembro - R$ 0,00"));

        // A year without sales: twelve empty bars.
        achar<QSpinBox>(s.f.get(), "SpinEdit1")->setValue(2020);
        clicar(s.f.get(), "btnImprimir");
        for (const GraficoMeses::Barra& b : g->barras())
            QCOMPARE(b.valor, qreal(0));
    }
};

QTEST_MAIN(TstRelVendas)
#include "tst_relvendas.moc"
