// The production sheets of a batch, its travel route and the batches report, read as content.
#include "Clock.h"
#include "FixturesProducao.h"
#include "RelatoriosProducao.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitRelProducao.h"
#include "UnitRelRepasseProducao.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QPushButton>
#include <QTest>

namespace {

// The detail rows of a content, cells joined by '|'.
QStringList detalhes(const ReportContent& r)
{
    // Header, group and summary lines are skipped, so a comparison sees only the data rows, in the
    // order the report lays them out.
    QStringList out;
    for (const ReportLine& l : r.lines)
        if (l.kind == ReportLine::Detail)
            out << l.cells.join(u'|');
    return out;
}

// Keeps only the first cell of each group footer, in report order, so tests compare the footer
// captions such as "TOTAL PARCIAL --> 31" and nothing else of the footer.
QStringList rodapes(const ReportContent& r)
{
    QStringList out;
    for (const ReportLine& l : r.lines)
        if (l.kind == ReportLine::GroupFooter)
            out << l.cells.value(0);
    return out;
}

// NOME and NOME_FANTASIA both take the fantasia argument, and the address and state are fixed at
// 'RUA A' and 'PR', so the route sheet shows "LOJA A|RUA A" and headings like "Cidade:
// Curitiba-PR".
void cliente(const char* id, const char* fantasia, const char* cidade)
{
    Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME, NOME_FANTASIA, ENDERECO, CIDADE, ESTADO, EXCLUIDO) "
        "VALUES (:I, :N, :N, 'RUA A', :C, 'PR', 'N')")
        .bind("I", id).bind("N", fantasia).bind("C", cidade).exec();
}

// The value is written as text in the comma-decimal form the reports print ("1.200,00") and parsed
// to Money before binding, so totals can be compared as printed strings.
void receber(int id, int pedido, const char* cliente, const char* valor)
{
    Sql("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, ID_CLIENTE, VALOR) VALUES (:I, :P, :C, :V)")
        .bind("I", id).bind("P", pedido).bind("C", cliente).bind("V", *Money::parse(valor)).exec();
}

} // namespace

// Each slot builds its own TestDatabase; vistos collects every report the forms hand to the
// viewer, so a test counts the sheets produced and reads them in the order they were shown.
class TstRelRepasse : public QObject {
    Q_OBJECT

    QList<ReportContent> vistos;

private slots:
    // Each slot starts from full rights and an empty vistos, so a count like vistos.size() == 5
    // means only the sheets of this slot.
    void init()
    {
        todosOsDireitos();
        vistos.clear();
        // The viewer appends instead of displaying, which lets a print run without a window and
        // keeps every sheet for inspection.
        setReportViewer([this](const ReportContent& r) { vistos << r; });
    }
    // Clearing the viewer keeps the lambda, which captures this object, from being called after
    // the test object is gone.
    void cleanup() { setReportViewer({}); }

    // Two rows: 12 pieces per box and 0 per box, the second checking that a product without boxes
    // still gets a line.
    void caixasEPecas_data()
    {
        QTest::addColumn<int>("porCaixa");
        QTest::addColumn<QString>("linha");
        QTest::newRow("12 por caixa") << 12 << "30|2|6";
        QTest::newRow("sem caixa") << 0 << "30|0|0";
    }
    // Worked: 30 pieces at 12 per box give 2 boxes and 6 loose pieces (2 x 12 = 24, 30 - 24 = 6);
    // at 0 per box boxes and pieces both come out 0.
    void caixasEPecas()
    {
        QFETCH(int, porCaixa);
        QFETCH(QString, linha);
        TestDatabase t;
        const int p = fx::produto("CADEIRA", porCaixa, "N", "C001");
        fx::repasse(1, Clock::today());
        // Arguments are batch, order, product, set, quantity: batch 1 gets 30 of the product with
        // no order and no set.
        fx::itemRepasse(1, 0, p, 0, 30);
        QList<RelatoriosProducao::LinhaGeral> g = RelatoriosProducao::geral(1);
        QCOMPARE(g.size(), 1);
        QCOMPARE(QStringLiteral("%1|%2|%3").arg(g[0].qtd).arg(g[0].caixas()).arg(g[0].pecas()), linha);
        QCOMPARE(g[0].referencia, QStringLiteral("C001"));
    }

    // The sheets in order; the no-colour rows stay off painting and upholstery; printing marks the batch.
    void folhas()
    {
        TestDatabase t;
        // Box units and production use are switched on in the table, then reloaded into the
        // session so the form sees them.
        Sql("UPDATE PARAMETROS SET UNIDADES_CAIXA = 'S', UTILIZAR_PRODUCAO = 'S'").exec();
        tParametros().carregar();
        const int p = fx::produto("MESA", 12);
        const int cad = fx::produto("CADEIRA MAC", 0, "S");
        const int s = fx::conjunto("SALA");
        fx::componente(s, p, 1);
        const int imb = fx::cor("IMBUIA", "IMB");
        const int azul = fx::estofado("AZUL", "AZ");
        fx::repasse(1, QDate(2026, 12, 1));
        fx::itemRepasse(1, 0, p, 0, 30, imb, azul);
        fx::itemRepasse(1, 0, p, 0, 5, 1, 1);       // the 'XXXXX' rows
        fx::itemRepasse(1, 0, cad, 0, 2, 0, azul);
        // One SALA set in IMBUIA with no fabric colour; its single MESA component is what turns
        // the 30 + 5 tables into 36 on the general sheet.
        fx::itemRepasse(1, 0, 0, s, 1, imb, 0);
        ScriptedDialogs d;
        TFrmRelRepasseProducao f;
        f.escolherRepasse(1);
        achar<QCheckBox>(&f, "chkMacarrao")->setChecked(true);
        clicar(&f, "btnImprimir");
        // Five sheets in order: general, sets, painting, upholstery and the chkMacarrao sheet
        // turned on above.
        QCOMPARE(vistos.size(), 5);
        QCOMPARE(vistos[0].title, QStringLiteral("Nota de Produção"));
        QCOMPARE(vistos[0].filter, QStringLiteral("PRODUÇÃO GERAL - 01/12/2026"));
        // Worked: MESA 30 + 5 + 1 from the set = 36, which at 12 per box is 3 boxes and 0 pieces;
        // the chair has 0 per box, so 2 | 0 | 0.
        QCOMPARE(detalhes(vistos[0]), (QStringList{QStringLiteral("P%1||MESA|36|3|0").arg(p), QStringLiteral("P%1||CADEIRA MAC|2|0|0").arg(cad)}));
        QCOMPARE(detalhes(vistos[1]), QStringList{QStringLiteral("C%1|SALA|1").arg(s)});
        QCOMPARE(vistos[2].filter, QStringLiteral("PINTURA - 01/12/2026"));
        // Worked: 30 tables in IMB plus the set in IMB give 31; the rows in colour 1 and the chair
        // with colour 0 stay off.
        QCOMPARE(detalhes(vistos[2]), QStringList{"31|IMB"});
        QCOMPARE(rodapes(vistos[2]), QStringList{"TOTAL PARCIAL --> 31"});
        QCOMPARE(detalhes(vistos[3]), QStringList{"30|AZ"});        // without the chairs
        QCOMPARE(vistos[4].filter, QStringLiteral("MACARRÃO - 01/12/2026"));
        // The two chairs of the product created with "S" come out on this sheet in AZ instead of
        // the upholstery one.
        QCOMPARE(detalhes(vistos[4]), QStringList{"2|AZ"});
        // Printing marks the batch as handed over (REPASSADO = 'S') and leaves a log entry.
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE WHERE REPASSADO = 'S'"), 1);
        QCOMPARE(contaLog("Imprimiu Repasse de Produção de No. 1"), 1);
        QVERIFY(achar<QFrame>(&f, "pnlAguarde")->isHidden());
    }

    void nenhumaFolhaAindaMarca()
    {
        TestDatabase t;
        tParametros().carregar();
        fx::repasse(1, Clock::today());
        TFrmRelRepasseProducao f;
        f.escolherRepasse(1);
        // With every sheet box cleared, printing produces no sheet.
        for (const char* c : {"chkProducao", "chkPintura", "chkEstofados", "chkConjuntos"})
            achar<QCheckBox>(&f, c)->setChecked(false);
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.size(), 0);
        // The batch is still marked even though nothing was printed.
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE WHERE REPASSADO = 'S'"), 1);
    }

    // A procedure refused: no sheet, nothing marked, the waiting panel gone.
    void falhaNaoMarca()
    {
        TestDatabase t;
        tParametros().carregar();
        const int p = fx::produto("MESA");
        fx::repasse(1, Clock::today());
        fx::itemRepasse(1, 0, p, 0, 3, 0, 0);
        // The set procedure is replaced by one that always raises, so the sets sheet fails while
        // being built.
        Sql("CREATE EXCEPTION E_TESTE_RECUSA 'recusado'").exec();
        Sql("ALTER PROCEDURE SP_CONS_PRODUCAO_CONJ (REPASSE INTEGER) RETURNS (ID_CONJUNTO INTEGER, QTD INTEGER) "
            "AS BEGIN EXCEPTION E_TESTE_RECUSA; END").exec();
        ScriptedDialogs d;
        TFrmRelRepasseProducao f;
        f.escolherRepasse(1);
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.size(), 0);
        // The failure reaches the user as exactly one error dialog.
        QCOMPARE(d.shown().size(), 1);
        QCOMPARE(d.shown().first().kind, MessageKind::Error);
        // Unlike the no-sheet case above, a failed print leaves the batch unmarked.
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE WHERE REPASSADO = 'S'"), 0);
        QVERIFY(achar<QFrame>(&f, "pnlAguarde")->isHidden());
    }

    void semRepasse()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs d;
        TFrmRelRepasseProducao f;
        // Both the route and the print button refuse to run with no batch chosen, each giving the
        // same message.
        clicar(&f, "btnRota");
        QCOMPARE(d.last(), QStringLiteral("Selecione um Repasse!"));
        clicar(&f, "btnImprimir");
        QCOMPARE(d.messages(), (QStringList{"Selecione um Repasse!", "Selecione um Repasse!"}));
        // With production off the same form works on deliveries, and its refusal names a delivery
        // instead.
        Sessao::atual().tParametros.set("UTILIZAR_PRODUCAO", "N");
        TFrmRelRepasseProducao entrega;
        clicar(&entrega, "btnImprimir");
        QCOMPARE(d.last(), QStringLiteral("Selecione uma Entrega!"));
    }

    void rota()
    {
        TestDatabase t;
        tParametros().carregar();
        cliente("11.111.111/0001-11", "LOJA A", "Curitiba");
        cliente("22.222.222/0001-22", "LOJA B", "Londrina");
        for (int i : {10, 11, 12, 13})
            fx::pedido(i, Clock::today());
        receber(1, 10, "11.111.111/0001-11", "1.200,00");
        receber(2, 11, "11.111.111/0001-11", "350,50");
        receber(3, 12, "22.222.222/0001-22", "99,90");
        // Worked: LOJA A is 1.200,00 + 350,50 = 1.550,50 and LOJA B is 99,90; order 13's 5,00 is
        // outside the batch, so the grand total is 1.550,50 + 99,90 = 1.650,40.
        receber(4, 13, "22.222.222/0001-22", "5,00");   // not in the batch
        fx::repasse(1, Clock::today());
        for (int i : {10, 11, 12})
            fx::itemRepasse(1, i, 0, 0, 1);
        ScriptedDialogs d;
        TFrmRelRepasseProducao f;
        f.escolherRepasse(1);
        clicar(&f, "btnRota");
        QCOMPARE(vistos.size(), 1);
        QCOMPARE(detalhes(vistos[0]), (QStringList{"10|LOJA A|RUA A|1.200,00", "11|LOJA A|RUA A|350,50", "12|LOJA B|RUA A|99,90"}));
        QCOMPARE(rodapes(vistos[0]), (QStringList{"TOTAL  --> 1.550,50", "TOTAL  --> 99,90"}));
        QCOMPARE(vistos[0].summary, QStringList{"TOTAL --> 1.650,40"});
        // The first line of the sheet is the city heading for Curitiba, joined to the client's
        // state.
        QVERIFY(vistos[0].lines.first().cells.first() == QStringLiteral("Cidade: Curitiba-PR"));
        // The route does not hand the batch over.
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE WHERE REPASSADO = 'S'"), 0);
        // A shop that only delivers has the route of a delivery too.
        Sessao::atual().tParametros.set("UTILIZAR_PRODUCAO", "N");
        TFrmRelRepasseProducao entrega;
        // The form is shown first because isVisible only holds for a widget on screen.
        mostrar(entrega);
        auto* btnRota = achar<QPushButton>(&entrega, "btnRota");
        QVERIFY(btnRota->isVisible());
        // In delivery mode the production sheet box is hidden, but the route button stays.
        QVERIFY(achar<QCheckBox>(&entrega, "chkProducao")->isHidden());
        entrega.escolherRepasse(1);
        btnRota->click();
        QCOMPARE(vistos.size(), 2);
        QCOMPARE(vistos[1].summary, QStringList{"TOTAL --> 1.650,40"});
    }

    void relatorioProducao()
    {
        TestDatabase t;
        tParametros().carregar();
        const QDate hoje = Clock::today();
        // Three batches relative to today: started 3 days ago, started today and concluded ("S"),
        // and starting tomorrow.
        fx::repasse(1, hoje.addDays(-3));
        fx::repasse(2, hoje, "S");
        fx::repasse(3, hoje.addDays(1));
        ScriptedDialogs d;
        TFrmRelProducao f;
        f.Imprimir();
        // The status text is worked from each date against today: days since the start when past,
        // "Iniciada Hoje" on the day, and the days remaining when in the future.
        QCOMPARE(detalhes(f.ultimoRelatorio()),
                 (QStringList{"1|" + hoje.addDays(-3).toString("dd/MM/yyyy") + "|Inciciada a 3 dia(s) atrás|N",
                              "2|" + hoje.toString("dd/MM/yyyy") + "|Iniciada Hoje|S",
                              "3|" + hoje.addDays(1).toString("dd/MM/yyyy") + "|Resta(m) 1 dia(s) de Prazo|N"}));
        QCOMPARE(f.ultimoRelatorio().summary, QStringList{"TOTAL DE PRODUÇÕES: 3"});
        QCOMPARE(contaLog("Imprimiu Relatório de Produção"), 1);
        // Option 1 keeps only concluded batches, so only batch 2 is left and the filter line says
        // so.
        achar<QComboBox>(&f, "cbOpcoes")->setCurrentIndex(1);
        f.Imprimir();
        QCOMPARE(detalhes(f.ultimoRelatorio()).size(), 1);
        QCOMPARE(f.ultimoRelatorio().filter, QStringLiteral("A P E N A S   P R O D U Ç Ã O   C O N C L U Í D A"));
    }
};

QTEST_MAIN(TstRelRepasse)
#include "tst_relrepasse.moc"
