// Receivables report: instalments due in the period, their days late or left, the cheque
// that pays them, the status choice and the summary's count and split.

#include "Clock.h"
#include "Crediario.h"
#include "CrediarioOperacoes.h"
#include "Parametros.h"
#include "Receber.h"
#include "RelatorioReceber.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitRelReceber.h"
#include "WidgetDialogs.h"

#include <QDateEdit>
#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QRadioButton>
#include <QTest>

namespace {

const QDate Hoje(2026, 6, 15);

void receber(int id, const QString& descricao, const QVariant& pedido, const QString& excluido = "N")
{
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO) "
             "VALUES (:R, :D, 999, '111.111.111-11', :P, 'N', :E)",
             {{"R", id}, {"D", descricao}, {"P", pedido}, {"E", excluido}});
}

// A line paid at the entry form: paid and settled on `pag`.
void linha(int id, int centavos, const QDate& venc, const QDate& pag = {}, int cheque = 0)
{
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, COD_GERAL_CHEQUE) "
             "VALUES (:R, :V, :DV, :DP, :DP, :CH)",
             {{"R", id}, {"V", QVariant::fromValue(Money::fromCents(centavos))}, {"DV", venc},
              {"DP", pag.isValid() ? QVariant(pag) : QVariant(QMetaType(QMetaType::QDate))},
              {"CH", cheque ? QVariant(cheque) : QVariant(QMetaType(QMetaType::Int))}});
}

QStringList detalhes(const ReportContent& r)
{
    QStringList out;
    for (const ReportLine& l : r.expandedLines())
        if (l.kind == ReportLine::Detail)
            out << l.cells.join('|');
    return out;
}

} // namespace

class TstRelReceber : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(9, 0)));
    }
    void cleanup()
    {
        setModalOpener({});
        setReportViewer({});
        Clock::reset();
    }

    void textoDeDias_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("pago");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("atraso") << -3 << false << "Atraso de 3 dia(s)";
        QTest::newRow("hoje") << 0 << false << "Prazo para Hoje";
        QTest::newRow("prazo") << 12 << false << "Resta(m) 12 dia(s) de Prazo";
        QTest::newRow("quitada atrasada") << -40 << true << "QUITADA DIA 10/06/2026";
    }
    void textoDeDias()
    {
        QFETCH(int, dias);
        QFETCH(bool, pago);
        QFETCH(QString, esperado);
        QCOMPARE(RelatorioReceber::textoAtraso(Hoje.addDays(dias), pago ? QDate(2026, 6, 10) : QDate(), Hoje), esperado);
    }

    // Printed on A4, the days column shows each of its texts whole: a paid line's year of
    // payment, and long counts of days late or left. The layout the page is drawn with is read
    // back: every cell of the column fits its width.
    void colunaDeDiasInteiraNoA4()
    {
        TestDatabase t;
        tParametros().carregar();
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE) VALUES ('111.111.111-11', 'MARIA', '0001')", {});
        receber(1, "VENDA COM UMA DESCRIÇÃO BEM COMPRIDA DE UM SOFÁ DE TRÊS LUGARES", 31);
        linha(1, 10000, Hoje.addDays(-20), Hoje.addDays(-18));
        linha(1, 10000, Hoje.addDays(-1234));
        linha(1, 10000, Hoje.addDays(365));
        linha(1, 10000, Hoje);
        RelatorioReceber::Filtro f;
        f.de = Hoje.addDays(-2000);
        f.ate = Hoje.addDays(400);
        ReportContent r;
        r.pageMillimetres = QSizeF(210, 297);
        RelatorioReceber::montar(r, f);
        QCOMPARE(detalhes(r).size(), 4);
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("r.pdf"));
        pdf.setResolution(300);
        const ReportLayout::ColumnLayout l = ReportLayout::columnLayout(r, pdf);
        QFont fonte = l.headerFont;
        fonte.setBold(false);
        fonte.setPointSizeF(8);
        const QFontMetricsF fm(fonte, &pdf);
        const double espaco = l.width(3) - 2 * l.padding;
        QStringList vistos;
        for (const ReportLine& d : r.expandedLines()) {
            if (d.kind != ReportLine::Detail)
                continue;
            const QString dias = d.cells.value(3);
            vistos << dias;
            QVERIFY2(fm.elidedText(dias, Qt::ElideRight, espaco) == dias,
                     qPrintable(QString("%1: %2 > %3").arg(dias).arg(fm.horizontalAdvance(dias)).arg(espaco)));
        }
        QCOMPARE(vistos, (QStringList{"Atraso de 1234 dia(s)", "QUITADA DIA 28/05/2026", "Prazo para Hoje",
                                      "Resta(m) 365 dia(s) de Prazo"}));
        QCOMPARE(ReportLayout::render(r, pdf), 1);
    }

    void relatorio()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE) VALUES ('111.111.111-11', 'MARIA', '0001')", {});
        executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, VALOR) VALUES (7, '9', 4521, 'BANCO X', 50)", {});
        receber(1, "VENDA A", 31);
        linha(1, 10000, Hoje.addDays(-5));                       // overdue
        linha(1, 5000, Hoje.addDays(-2), Hoje.addDays(-1), 7);   // paid by cheque
        receber(2, "AVULSA", QVariant(QMetaType(QMetaType::Int)));
        linha(2, 2550, Hoje);                                    // due today
        linha(2, 1000, Hoje.addDays(40));                        // outside the period
        receber(3, "EXCLUIDA", 32, "S");
        linha(3, 7000, Hoje);

        TFrmRelReceber f;
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& c) { vistos << c; });
        mostrar(f);
        QCOMPARE(achar<QDateEdit>(&f, "edtData1")->date(), Hoje);
        QVERIFY(achar<QRadioButton>(&f, "rbTodas")->isChecked());
        // Today alone: the one due today.
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.size(), 1);
        QCOMPARE(detalhes(vistos[0]), QStringList{"2|AVULSA - MARIA|15/06/2026|Prazo para Hoje|25,50|"});

        achar<QDateEdit>(&f, "edtData1")->setDate(Hoje.addDays(-10));
        achar<QDateEdit>(&f, "edtData2")->setDate(Hoje.addDays(10));
        clicar(&f, "btnImprimir");
        const ReportContent r = vistos.last();
        QCOMPARE(r.title, QString("Relatório de Contas a Receber"));
        QCOMPARE(r.filterLine(), QString("TODAS (De: 05/06/2026   Até: 25/06/2026)"));
        QCOMPARE(detalhes(r), (QStringList{"1|VENDA A - MARIA|10/06/2026|Atraso de 5 dia(s)|100,00|31",
                                           "1|VENDA A - MARIA (CH Nº4521/BANCO X)|13/06/2026|QUITADA DIA 14/06/2026|50,00|31",
                                           "2|AVULSA - MARIA|15/06/2026|Prazo para Hoje|25,50|"}));
        QCOMPARE(r.summary, (QStringList{"TOTAL DE CONTAS: 3", "VALOR TOTAL: R$ 175,50", "Recebidas: R$ 50,00",
                                         "Atrasadas: R$ 100,00", "Agendadas: R$ 25,50"}));
        // A second printing starts from zero.
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.last().summary, r.summary);

        achar<QRadioButton>(&f, "rbReceber")->click();
        clicar(&f, "btnImprimir");
        QVERIFY(vistos.last().filter.startsWith("A PAGAR"));
        QCOMPARE(vistos.last().detailCount(), 2);
        achar<QRadioButton>(&f, "rbRecebidas")->click();
        clicar(&f, "btnImprimir");
        QVERIFY(vistos.last().filter.startsWith("PAGAS"));
        QCOMPARE(vistos.last().detailCount(), 1);
        QCOMPARE(contaLog("Imprimiu Relatório de Contas a Receber"), 5);

        // Nothing in the period.
        const int antes = vistos.size();
        achar<QDateEdit>(&f, "edtData1")->setDate(Hoje.addDays(100));
        achar<QDateEdit>(&f, "edtData2")->setDate(Hoje.addDays(101));
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.size(), antes);
        QCOMPARE(d.messages(), QStringList{"Nenhum Registro Encontrado!"});
    }

    // A long period opens on its first days while the whole is read: the first look holds the
    // lines of the days up to the one of the line after the first n, that day whole and sorted
    // by description as the report sorts it, no summary; the report built with a first look is
    // the one built without.
    void primeiraVistaDoPeriodo()
    {
        TestDatabase t;
        tParametros().carregar();
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE) VALUES ('111.111.111-11', 'MARIA', '0001')", {});
        receber(1, "VENDA B", 31);
        receber(2, "VENDA A", 32);
        receber(3, "EXCLUIDA", 33, "S");
        const QDate d0 = Hoje.addDays(-3);
        linha(1, 1000, d0);
        linha(2, 2000, d0, d0);
        linha(3, 9900, d0);                       // deleted: not in the report nor counted
        linha(1, 3000, d0.addDays(1));
        linha(2, 4000, d0.addDays(2));
        linha(1, 5000, d0.addDays(2), d0.addDays(2));
        linha(1, 6000, d0.addDays(4));
        linha(2, 7000, d0.addDays(40));           // outside the period
        RelatorioReceber::Filtro f;
        f.de = d0;
        f.ate = d0.addDays(10);
        ReportContent sem;
        RelatorioReceber::montar(sem, f);
        const QStringList todas = detalhes(sem);
        QCOMPARE(todas, (QStringList{"2|VENDA A - MARIA|12/06/2026|QUITADA DIA 12/06/2026|20,00|32",
                                     "1|VENDA B - MARIA|12/06/2026|Atraso de 3 dia(s)|10,00|31",
                                     "1|VENDA B - MARIA|13/06/2026|Atraso de 2 dia(s)|30,00|31",
                                     "2|VENDA A - MARIA|14/06/2026|Atraso de 1 dia(s)|40,00|32",
                                     "1|VENDA B - MARIA|14/06/2026|QUITADA DIA 14/06/2026|50,00|31",
                                     "1|VENDA B - MARIA|16/06/2026|Resta(m) 1 dia(s) de Prazo|60,00|31"}));
        const struct {
            int primeiras;
            int vista;   // lines of the first look; -1: none given
        } casos[] = {{1, 2}, {2, 3}, {3, 5}, {4, 5}, {5, 6}, {6, -1}, {50, -1}};
        for (const auto& c : casos) {
            const QString caso = QString::number(c.primeiras);
            QList<ReportContent> vistas;
            ReportContent r;
            r.title = QStringLiteral("Relatório de Contas a Receber");
            RelatorioReceber::montar(r, f, Database::session(), [&](const ReportContent& v) { vistas << v; }, c.primeiras);
            QVERIFY2(detalhes(r) == todas && r.summary == sem.summary, qPrintable(caso));
            QVERIFY2(vistas.size() == (c.vista < 0 ? 0 : 1), qPrintable(caso));
            if (vistas.isEmpty())
                continue;
            QVERIFY2(detalhes(vistas[0]) == todas.mid(0, c.vista), qPrintable(caso + ": " + detalhes(vistas[0]).join(" / ")));
            QVERIFY2(vistas[0].summary.isEmpty(), qPrintable(caso));
            QCOMPARE(vistas[0].title, r.title);
            QCOMPARE(vistas[0].columns.size(), r.columns.size());
        }
        // The status choice holds in the first look too: the lines received alone.
        f.status = RelatorioReceber::Status::Recebidas;
        QList<ReportContent> vistas;
        ReportContent r;
        RelatorioReceber::montar(r, f, Database::session(), [&](const ReportContent& v) { vistas << v; }, 1);
        QCOMPARE(detalhes(r), (QStringList{todas[0], todas[4]}));
        QCOMPARE(vistas.size(), 1);
        QCOMPARE(detalhes(vistas[0]), detalhes(r));

        // Lines of one day and one description (as every sale's) come in the order of their
        // keys, whatever the order they were written in: a first look and the whole read that
        // follows it sort them alike.
        receber(5, "VENDA C", 35);
        receber(4, "VENDA C", 34);
        linha(5, 8000, d0.addDays(6));
        linha(4, 8100, d0.addDays(6));
        f.status = RelatorioReceber::Status::Todas;
        ReportContent empates;
        RelatorioReceber::montar(empates, f);
        QCOMPARE(detalhes(empates).mid(6), (QStringList{"4|VENDA C - MARIA|18/06/2026|Resta(m) 3 dia(s) de Prazo|81,00|34",
                                                        "5|VENDA C - MARIA|18/06/2026|Resta(m) 3 dia(s) de Prazo|80,00|35"}));
    }

    // Received is money that came in. A store-credit debt of 70,00 due 10/05, rolled into the
    // debt balance at login, then refinanced into 2 x 35,00, then a request at the credit desk
    // on the first new instalment not yet settled at the cash desk: the customer paid nothing
    // at any step and owes 70,00 throughout.
    void recebidasSoComDinheiro_data()
    {
        QTest::addColumn<int>("etapas");
        QTest::addColumn<QStringList>("linhas");
        QTest::addColumn<QStringList>("resumo");
        QTest::addColumn<int>("recebidas");
        const QString rolada = "1|(CREDIÁRIO) - MARIA|10/05/2026|Atraso de 36 dia(s)|70,00|";
        const QString p1 = "2|Refinanciamento de Saldo Devedor - MARIA|15/07/2026|Resta(m) 30 dia(s) de Prazo|35,00|0";
        const QString p2 = "2|Refinanciamento de Saldo Devedor - MARIA|15/08/2026|Resta(m) 61 dia(s) de Prazo|35,00|0";
        // in the balance: owed and overdue
        QTest::newRow("saldo devedor") << 1 << QStringList{rolada}
                                       << QStringList{"TOTAL DE CONTAS: 1", "VALOR TOTAL: R$ 70,00", "Recebidas: R$ 0,00",
                                                      "Atrasadas: R$ 70,00", "Agendadas: R$ 0,00"}
                                       << 0;
        // refinanced: the debt is the new plan's; the rolled instalment is no longer owed there
        QTest::newRow("refinanciada") << 2 << QStringList{p1, p2}
                                      << QStringList{"TOTAL DE CONTAS: 2", "VALOR TOTAL: R$ 70,00", "Recebidas: R$ 0,00",
                                                     "Atrasadas: R$ 0,00", "Agendadas: R$ 70,00"}
                                      << 0;
        // a request is no payment until the cash desk settles it
        QTest::newRow("solicitada") << 3 << QStringList{p1, p2}
                                    << QStringList{"TOTAL DE CONTAS: 2", "VALOR TOTAL: R$ 70,00", "Recebidas: R$ 0,00",
                                                   "Atrasadas: R$ 0,00", "Agendadas: R$ 70,00"}
                                    << 0;
        // settled at the cash desk: received
        QTest::newRow("baixada") << 4
                                 << QStringList{"2|Refinanciamento de Saldo Devedor - MARIA|15/07/2026|QUITADA DIA 15/06/2026|35,00|0", p2}
                                 << QStringList{"TOTAL DE CONTAS: 2", "VALOR TOTAL: R$ 70,00", "Recebidas: R$ 35,00",
                                                "Atrasadas: R$ 0,00", "Agendadas: R$ 35,00"}
                                 << 1;
    }
    void recebidasSoComDinheiro()
    {
        QFETCH(int, etapas);
        QFETCH(QStringList, linhas);
        QFETCH(QStringList, resumo);
        QFETCH(int, recebidas);
        TestDatabase t;
        ScriptedDialogs d;
        executar("UPDATE PARAMETROS SET SALDO_DEVEDOR_AUTOMATICO = 'S', TAXA_JUROS = 0", {});
        tParametros().carregar();
        const QString k = "111.111.111-11";
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, RESTANTE) VALUES (:K, 'MARIA', '0001', 0)", {{"K", k}});
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, CREDIARIO, EXCLUIDO) "
                 "VALUES (1, '(CREDIÁRIO)', 70, :K, 'S', 'N')", {{"K", k}});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR, USUARIO) "
                 "VALUES (1, 70, :D, 'S', 'S', 'ANA')", {{"D", QDate(2026, 5, 10)}});
        QCOMPARE(Crediario::saldoDevedorAutomatico(Hoje).total.format(), QString("70,00"));
        if (etapas >= 2) {
            Crediario::ConclusaoRefinanciamento c;
            c.idCliente = k;
            c.restanteLido = Money::fromReais(70);
            c.dados = {Money::fromReais(70), Money(), Money(), 2, QDate(2026, 7, 15), QDate(2026, 5, 10)};
            QVERIFY(Crediario::concluirRefinanciamento(c, Hoje).recusa.isEmpty());
        }
        if (etapas >= 3) {
            Crediario::PedidoUma p;
            p.idDetalhe = linhasDe("SELECT MIN(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE WHERE ID_RECEBER = 2").value(0).toInt();
            p.idCliente = k;
            p.talao = "0001";
            p.forma = Receber::Dinheiro;
            p.parcela = Money::fromReais(35);
            p.dataResta = QDate(2026, 7, 15);
            QCOMPARE(Crediario::solicitar(p), QString());
        }
        if (etapas >= 4)
            executar("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :H, COMPUTAR = 'N' WHERE DATA_PAG = :H AND DATA_BAIXA IS NULL",
                     {{"H", Hoje}});

        TFrmRelReceber f;
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& c) { vistos << c; });
        mostrar(f);
        achar<QDateEdit>(&f, "edtData1")->setDate(QDate(2026, 5, 1));
        achar<QDateEdit>(&f, "edtData2")->setDate(QDate(2026, 8, 31));
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.size(), 1);
        QCOMPARE(detalhes(vistos[0]), linhas);
        QCOMPARE(vistos[0].summary, resumo);
        // the choices split the same lines
        achar<QRadioButton>(&f, "rbRecebidas")->click();
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.size() == 2 ? vistos[1].detailCount() : 0, recebidas);
        achar<QRadioButton>(&f, "rbReceber")->click();
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.last().detailCount(), int(linhas.size()) - recebidas);
    }
};

QTEST_MAIN(TstRelReceber)
#include "tst_relreceber.moc"
