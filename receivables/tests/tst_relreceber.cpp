// Receivables report: instalments due in the period, their days late or left, the cheque
// that pays them, the status choice and the summary's count and split.

#include "Clock.h"
#include "Parametros.h"
#include "RelatorioReceber.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitRelReceber.h"
#include "WidgetDialogs.h"

#include <QDateEdit>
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

void linha(int id, int centavos, const QDate& venc, const QDate& pag = {}, int cheque = 0)
{
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, COD_GERAL_CHEQUE) "
             "VALUES (:R, :V, :DV, :DP, :CH)",
             {{"R", id}, {"V", QVariant::fromValue(Money::fromCents(centavos))}, {"DV", venc},
              {"DP", pag.isValid() ? QVariant(pag) : QVariant(QMetaType(QMetaType::QDate))},
              {"CH", cheque ? QVariant(cheque) : QVariant(QMetaType(QMetaType::Int))}});
}

QStringList detalhes(const ReportContent& r)
{
    QStringList out;
    for (const ReportLine& l : r.lines)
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
        QCOMPARE(r.filter, QString("TODAS (De: 05/06/2026   Até: 25/06/2026)"));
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
};

QTEST_MAIN(TstRelReceber)
#include "tst_relreceber.moc"
