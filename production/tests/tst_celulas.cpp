// Production cells and their members; the performance browse, report and chart on one fixture.
#include "Celulas.h"
#include "Clock.h"
#include "Desempenho.h"
#include "FixturesProducao.h"
#include "GraficoMeses.h"
#include "OrdensServico.h"
#include "OutraEstacao.h"
#include "ReportPreview.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TelasProducao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCelulas.h"
#include "UnitDesempenhoCelulas.h"
#include "UnitGrafDesempenho.h"
#include "UnitRelDesempenho.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

namespace {

// An employee keyed by the given string. Passing "S" as `demitido` makes a dismissed employee,
// which the membros test expects the screen to leave out.
void funcionario(const char* id, const char* nome, const char* demitido = "N")
{
    Sql("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES (:I, :N, :D)").bind("I", id).bind("N", nome).bind("D", demitido).exec();
}

// The keys are sorted, so comparisons don't depend on insertion order. An empty cell shows the
// placeholder "000.000.000-00" here.
QStringList linhasCelula(int c)
{
    return linhasDe("SELECT ID_FUNCIONARIO FROM CELULA WHERE ID_CELULA = :C ORDER BY ID_FUNCIONARIO", {{"C", c}});
}

// Points rows as concluding orders leaves them.
void pontos(int os, int celula, const QDate& data, const char* valor, bool excluida = false)
{
    // The order is written as concluded, and as EXCLUIDO 'S' when `excluida` is set. The points
    // row carries ID_OS, so a query can leave out points whose order is deleted. The value uses a
    // comma decimal, so "14,65" is 14.65.
    Sql("INSERT INTO OS (ID_OS, DATA, ID_CELULA, CONCLUIDO, EXCLUIDO) VALUES (:O, :D, :C, 'S', :E)")
        .bind("O", os).bind("D", data).bind("C", celula).bind("E", excluida ? "S" : "N").exec();
    Sql("INSERT INTO PONTOS_CELULA (DATA, ID_CELULA, PONTOS, ID_OS) VALUES (:D, :C, :P, :O)")
        .bind("D", data).bind("C", celula).bind("P", Money::parse(QLatin1String(valor)).value()).bind("O", os).exec();
}

} // namespace

class TstCelulas : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this before each test function, so rights and parameters set by one test don't
    // carry into the next.
    void init()
    {
        todosOsDireitos();
        Sessao::atual().tParametros.limpar();
    }

    // First 1, then 3 after 1 and 2; two workstations creating a cell at once get 3 and 4.
    void numeracao()
    {
        TestDatabase t;
        QCOMPARE(Celulas::criar(), 1);
        QCOMPARE(Celulas::criar(), 2);
        // Holding this transaction open keeps the third number locked, so the other workstation's
        // criar has to wait until the commit.
        auto a = std::make_unique<Transaction>();
        QCOMPARE(Celulas::criar(), 3);
        int daOutra = 0;
        OutraEstacao b(t.path(), [&](Database& db) { daOutra = Celulas::criar(db); });
        // Half a second gives the other workstation time to reach the lock; that it is still
        // running then shows it is waiting.
        QTest::qWait(500);
        QVERIFY(b.rodando()); // held by the first one's number
        a->commit();
        QVERIFY(b.terminar());
        QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        QCOMPARE(daOutra, 4);
        QCOMPARE(Celulas::lista(), (QList<int>{1, 2, 3, 4}));
        // A new cell starts with the placeholder as its only member.
        QCOMPARE(linhasDe("SELECT ID_FUNCIONARIO FROM CELULA WHERE ID_CELULA = 4"), QStringList{"000.000.000-00"});
    }

    // The placeholder goes with the first member and comes back after the last, the cell
    // still offered; namesakes both listed, a dismissed employee not.
    void membros()
    {
        TestDatabase t;
        funcionario("111.111.111-11", "JOAO");
        funcionario("222.222.222-22", "JOAO");
        funcionario("333.333.333-33", "ANA", "S");
        ScriptedDialogs d;
        TFrmCelulas tela;
        auto* cb = achar<QComboBox>(&tela, "cbCelulas");
        // Index 0 is the no-cell entry, and deletion stays disabled until a cell is chosen.
        QCOMPARE(cb->itemText(0), QStringLiteral("NENHUMA CÉLULA"));
        QVERIFY(!achar<QPushButton>(&tela, "btnExcluirCelula")->isEnabled());
        clicar(&tela, "btnIncluirCelula");
        QCOMPARE(cb->currentText(), QStringLiteral("1"));
        QCOMPARE(linhasCelula(1), QStringList{"000.000.000-00"});
        // Both JOAOs are offered, and ANA is left out because she is dismissed.
        QCOMPARE(tela.tSemCelula()->rowCount(), 2);
        QVERIFY(!achar<QPushButton>(&tela, "btnRetirarFuncionario")->isEnabled());
        // Each click moves one employee from the no-cell list into the cell. After two clicks none
        // is left, so the button is disabled.
        clicar(&tela, "btnIncluirFuncionario");
        clicar(&tela, "btnIncluirFuncionario");
        QCOMPARE(linhasCelula(1), (QStringList{"111.111.111-11", "222.222.222-22"}));
        QCOMPARE(tela.tMembros()->rowCount(), 2);
        QVERIFY(!achar<QPushButton>(&tela, "btnIncluirFuncionario")->isEnabled());
        // Removing both members brings the placeholder back. The cell stays listed, and both
        // employees return to the no-cell list.
        clicar(&tela, "btnRetirarFuncionario");
        clicar(&tela, "btnRetirarFuncionario");
        QCOMPARE(linhasCelula(1), QStringList{"000.000.000-00"});
        QCOMPARE(Celulas::lista(), QList<int>{1});
        QCOMPARE(tela.tSemCelula()->rowCount(), 2);
        clicar(&tela, "btnExcluirCelula");
        QCOMPARE(Celulas::lista(), QList<int>{});
        // Only the no-cell entry is left in the combo.
        QCOMPARE(cb->count(), 1);
    }

    // Two workstations moving members at once: an employee lands in one cell only, and the
    // last two members taken out together leave the placeholder.
    void membrosDuasEstacoes()
    {
        TestDatabase t;
        funcionario("111.111.111-11", "JOAO");
        funcionario("222.222.222-22", "MARIA");
        QCOMPARE(Celulas::criar(), 1);
        QCOMPARE(Celulas::criar(), 2);
        // The first round includes members and the second removes them. The second round relies on
        // the first round's last step, which leaves cell 1 holding both employees.
        for (const bool retirar : {false, true}) {
            auto a = std::make_unique<Transaction>();
            if (retirar)
                Celulas::retirarMembro(1, "111.111.111-11");
            else
                QVERIFY(Celulas::incluirMembro(1, "111.111.111-11"));
            bool deB = true;
            OutraEstacao b(t.path(), [&](Database& db) {
                if (retirar)
                    Celulas::retirarMembro(1, "222.222.222-22", db);
                else
                    deB = Celulas::incluirMembro(2, "111.111.111-11", db);
            });
            QTest::qWait(500);
            QVERIFY(b.rodando()); // held by the first one's move
            a->commit();
            QVERIFY(b.terminar());
            QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
            if (retirar) {
                QCOMPARE(linhasCelula(1), QStringList{"000.000.000-00"});
            } else {
                // The refused move leaves cell 2 with only its placeholder.
                QVERIFY(!deB);
                QCOMPARE(linhasCelula(1), QStringList{"111.111.111-11"});
                QCOMPARE(linhasCelula(2), QStringList{"000.000.000-00"});
                // This prepares the removal round, in which A and B each take one of cell 1's two
                // members out.
                QVERIFY(Celulas::incluirMembro(1, "222.222.222-22"));
            }
        }
    }

    // One fixture for the browse, the report and the chart: cell 1 with 14,65 and 12,35 in
    // March 2024 and a deleted order's 10,00.
    void desempenho()
    {
        TestDatabase t;
        registrarTelasProducao();
        Celulas::criar();
        // Cell 1 gets 14,65 + 12,35 = 27,00 in March 2024 from live orders, plus 10,00 from
        // deleted order 3. Cell 21 gets 5,00 in January 2023.
        pontos(1, 1, QDate(2024, 3, 5), "14,65");
        pontos(2, 1, QDate(2024, 3, 20), "12,35");
        pontos(3, 1, QDate(2024, 3, 21), "10,00", true);
        pontos(4, 21, QDate(2023, 1, 5), "5,00");
        ScriptedDialogs d;
        QList<ReportContent> vistos;
        // The viewer records each report's content instead of showing it.
        setReportViewer([&](const ReportContent& c) { vistos << c; });

        {
            TFrmDesempenhoCelulas tela;
            mostrar(tela);
            QCOMPARE(tela.modelo()->rowCount(), 0);
            QCOMPARE(tela.textoPontosMes(), QStringLiteral("Pontos Obtidos no Mês XX: 0,00"));
            // "13/2024" has no month 13 and "3/24" is not MM/AAAA, so both searches are refused
            // with the same message.
            for (const char* ruim : {"13/2024", "3/24"}) {
                tela.Filtros();
                achar<QRadioButton>(&tela, "rbMesAno")->setChecked(true);
                caixa(&tela, "edtFiltro")->setText(ruim);
                clicar(&tela, "btnLocalizar");
                QCOMPARE(d.last(), QStringLiteral("Informe o Mês/Ano no formato MM/AAAA!"));
            }
            tela.Filtros();
            achar<QRadioButton>(&tela, "rbMesAno")->setChecked(true);
            caixa(&tela, "edtFiltro")->setText("03/2024");
            clicar(&tela, "btnLocalizar");
            // Only March's two live rows appear; the deleted order's row stays out.
            QCOMPARE(tela.modelo()->rowCount(), 2);
            tela.grade()->selectRow(1);
            // The month total shown for the selected row is 14,65 + 12,35 = 27,00.
            QCOMPARE(tela.textoPontosMes(), QStringLiteral("Pontos Obtidos no Mês 03/2024: 27,00"));
            // The cell filter takes '%' literally.
            tela.Filtros();
            achar<QRadioButton>(&tela, "rbCelula")->setChecked(true);
            caixa(&tela, "edtFiltro")->setText("%");
            clicar(&tela, "btnLocalizar");
            // '%' and '_' find nothing, so neither acts as a LIKE wildcard.
            QCOMPARE(tela.modelo()->rowCount(), 0);
            caixa(&tela, "edtFiltro")->setText("_");
            clicar(&tela, "btnLocalizar");
            QCOMPARE(tela.modelo()->rowCount(), 0);
            // "1" also finds cell 21; the deleted order's row stays out.
            caixa(&tela, "edtFiltro")->setText("1");
            clicar(&tela, "btnLocalizar");
            // The cell filter matches text, so "1" finds cell 1's two live rows and cell 21's row:
            // 3 in all.
            QCOMPARE(tela.modelo()->rowCount(), 3);
            caixa(&tela, "edtFiltro")->setText("2");
            clicar(&tela, "btnLocalizar");
            // "2" matches only cell 21.
            QCOMPARE(tela.modelo()->rowCount(), 1);
            // The search for "1" leaves exactly one log row.
            QCOMPARE(contaLog("Tentou Localizar Desempenho de Pontuação de Célula -> 1"), 1);
        }

        {
            TFrmRelDesempenho rel;
            achar<QDateEdit>(&rel, "edtDe")->setDate(QDate(2024, 3, 1));
            achar<QDateEdit>(&rel, "edtAte")->setDate(QDate(2024, 3, 31));
            rel.Imprimir();
            // Printing hands over two contents: the first has no detail lines and the second has
            // March's two.
            QCOMPARE(vistos.size(), 2);
            QCOMPARE(vistos[0].detailCount(), 0);
            QCOMPARE(vistos[1].detailCount(), 2);
            bool achou = false;
            for (const ReportLine& l : vistos[1].lines)
                achou = achou || (l.kind == ReportLine::GroupFooter && l.cells.value(0) == QStringLiteral("PONTUAÇÃO DA CÉLULA 1 --> 27,00"));
            QVERIFY(achou);
            QCOMPARE(vistos[1].summary, QStringList{"PONTUAÇÃO TOTAL --> 27,00"});
            vistos.clear();
            achar<QDateEdit>(&rel, "edtDe")->setDate(QDate(2024, 4, 1));
            achar<QDateEdit>(&rel, "edtAte")->setDate(QDate(2024, 4, 30));
            rel.Imprimir();
            // April has no rows, so the message is shown and no content is handed to the viewer.
            QCOMPARE(d.last(), QStringLiteral("Nenhum Registro Encontrado!"));
            QVERIFY(vistos.isEmpty());
        }

        {
            TFrmGrafDesempenho graf;
            achar<QSpinBox>(&graf, "edtAno")->setValue(2024);
            clicar(&graf, "btnGerar");
            // Generating the chart without a chosen cell is refused.
            QCOMPARE(d.last(), QStringLiteral("Selecione a Célula Desejada!"));
            auto* cb = achar<QComboBox>(&graf, "cbCelula");
            // The cell is chosen by its item data rather than by its position in the combo.
            cb->setCurrentIndex(cb->findData(1));
            clicar(&graf, "btnGerar");
            auto* g = achar<GraficoMeses>(&graf, "Chart1");
            QCOMPARE(g->titulo(), QStringLiteral("Gráfico Anual de Desempenho de Células de 2024 - Célula (1)"));
            QCOMPARE(g->tituloValores(), QStringLiteral("Pontos"));
            // There is one bar per month, and months without points show 0,00.
            QCOMPARE(g->barras().size(), 12);
            QCOMPARE(g->barras()[0].legenda, QStringLiteral("Janeiro - 0,00"));
            // The chart counts the deleted order's 10,00 that the browse and the report leave out.
            QCOMPARE(g->barras()[2].legenda, QStringLiteral("Março - 37,00"));
            // 37 = 14,65 + 12,35 + 10,00.
            QCOMPARE(g->barras()[2].valor, qreal(37));
            QCOMPARE(g->barras()[11].legenda, QStringLiteral("Dezembro - 0,00"));
            QCOMPARE(g->barras()[0].rotulo, QStringLiteral("Aperte ESC para Sair"));
            // Each month takes its colour from coresMeses; March's is yellow.
            for (int m = 0; m < 12; ++m)
                QCOMPARE(g->barras()[m].cor, GraficoMeses::coresMeses()[m]);
            QCOMPARE(g->barras()[2].cor, QColor(Qt::yellow));
            // Generating the chart maximises the window.
            QVERIFY(graf.isMaximized());
            // Esc on the button brings the window back, then closes it.
            auto* btn = achar<QPushButton>(&graf, "btnGerar");
            QTest::keyClick(btn, Qt::Key_Escape);
            QVERIFY(!graf.isMaximized());
            QVERIFY(graf.isVisible());
            QTest::keyClick(btn, Qt::Key_Escape);
            QVERIFY(!graf.isVisible());
        }
        // Clearing the viewer means no callback still refers to `vistos` after this function
        // returns.
        setReportViewer({});
    }
};

QTEST_MAIN(TstCelulas)
#include "tst_celulas.moc"
