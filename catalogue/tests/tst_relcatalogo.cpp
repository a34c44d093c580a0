/*
 * Checks the product and set catalogue reports, and that the report screens can be opened by name.
 * Each slot builds a fresh test database and seeds it through `fixture`. It installs a report
 * viewer that collects every `ReportContent` instead of showing it, drives the screen's widgets
 * found by object name, and calls `Imprimir`. The tests then compare titles, filter lines, column
 * captions, detail rows, summaries, dialog messages and audit log rows. `cleanup` clears the
 * viewer and modal-opener hooks so that no test's capture lambda outlives the locals it refers to.
 */
#include "Dialogs.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitRelConjuntos.h"
#include "UnitRelProdutos.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Inserts one product with unit 'UN'. The three prices are written in the comma-decimal text the
// reports print and go through `Money::parse`, whose optional result is dereferenced, so each must
// parse. The `excluido` flag defaults to "N"; "S" marks the product deleted by the table's own
// flag, which is separate from the recycle bin.
void produto(int id, const QString& desc, const char* venda, const char* varejo, const char* custo, const char* excluido = "N")
{
    Sql("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, UN_MEDIDA, EXCLUIDO) "
        "VALUES (:ID, :D, :V1, :V2, :C, 'UN', :E)")
        .bind("ID", id).bind("D", desc)
        .bind("V1", *Money::parse(venda)).bind("V2", *Money::parse(varejo)).bind("C", *Money::parse(custo))
        .bind("E", QString(excluido))
        .exec();
}

// Inserts one set with its two prices, parsed like the product prices above.
void conjunto(int id, const QString& desc, const char* venda, const char* varejo)
{
    Sql("INSERT INTO CONJUNTO (ID_CONJUNTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES (:ID, :D, :V1, :V2)")
        .bind("ID", id).bind("D", desc).bind("V1", *Money::parse(venda)).bind("V2", *Money::parse(varejo))
        .exec();
}

// Adds one ESTOQUE row. A product row has `conjunto` 0 and a set row has `produto` 0; `qtd` fills
// ESTOQUE and `saldo` fills SALDO, and the per-colour listings sort by SALDO.
void estoque(int produto, int conjunto, int cor, int estofado, int qtd, int saldo)
{
    Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, :C, :K, :E, :Q, :S)")
        .bind("P", produto).bind("C", conjunto).bind("K", cor).bind("E", estofado).bind("Q", qtd).bind("S", saldo)
        .exec();
}

// Puts a key into the recycle-bin table ANULACAO under the named column. The reports and combos
// leave such keys out, as the assertions on colour 4, product 4 and set 2 show.
void lixeira(const char* coluna, int id)
{
    // identifiers from the test's own list
    Sql(comNomes("INSERT INTO ANULACAO (%1) VALUES (:ID)", {QString::fromLatin1(coluna)})).bind("ID", id).exec();
}

// Products 1 (default), 2 in two colours and fabrics, 3 deleted by the list's flag, 4 in the
// recycle bin; set 1 in two colours, set 2 in the recycle bin; a stock row with both parents 0.
void fixture()
{
    // The company name set here is what every report's `company` field is expected to carry.
    Sql("UPDATE PARAMETROS SET NOME_FANTASIA = 'MÓVEIS BOA VISTA'").exec();
    Sql("INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (2, 'AZUL', 'AZ')").exec();
    Sql("INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (3, 'BRANCO', 'BR')").exec();
    Sql("INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (4, 'ROXO', 'RX')").exec();
    // Colour 4 goes to the recycle bin, which is why the colour combo lists only the other
    // colours.
    lixeira("ID_COR", 4);
    Sql("INSERT INTO ESTOFADO (ID_ESTOFADO, COR, SIGLA) VALUES (2, 'SUEDE BEGE', 'SB')").exec();
    Sql("INSERT INTO ESTOFADO (ID_ESTOFADO, COR, SIGLA) VALUES (3, 'LINHO CINZA', 'LC')").exec();

    // Product 2's two stock rows have SALDO 4 (colour 2) and 3 (colour 3). The per-colour report
    // therefore lists the colour-3 row first.
    produto(2, "SOFÁ CAMA", "150,00", "180,00", "100,00");
    estoque(2, 0, 2, 2, 5, 4);
    estoque(2, 0, 3, 3, 3, 3);
    // Flag-deleted, yet expected in the product listing and in its combo.
    produto(3, "MESA DE JANTAR", "49,99", "59,90", "33,33", "S");
    estoque(3, 0, 1, 1, 7, 7);
    produto(4, "CADEIRA MACARRÃO", "20,05", "25,10", "10,01");
    estoque(4, 0, 1, 1, 2, 2);
    // In the recycle bin: absent from the listings, but still counted by the valuation report.
    lixeira("ID_PRODUTO", 4);

    conjunto(1, "CONJ. SALA", "3.000,00", "3.500,00");
    // Set 1 gets one row on colour 2 and fabric 3 with SALDO 2, and one on colour 1 with SALDO 0,
    // so the per-colour set report prints the colour-1 row first.
    estoque(0, 1, 2, 3, 1, 2);
    estoque(0, 1, 1, 1, 0, 0);
    conjunto(2, "CONJ. VELHO", "10,00", "10,00");
    estoque(0, 2, 1, 1, 1, 1);
    lixeira("ID_CONJUNTO", 2);

    // A stock row of neither kind: it belongs to no product and no set.
    estoque(0, 0, 2, 2, 9, 9);
}

// Keeps only the cells of detail lines, dropping headers and totals, so assertions can compare the
// printed rows alone.
QList<QStringList> detalhes(const ReportContent& r)
{
    QList<QStringList> out;
    for (const ReportLine& l : r.lines)
        if (l.kind == ReportLine::Detail)
            out << l.cells;
    return out;
}

// Lists the column captions in report order.
QStringList captions(const ReportContent& r)
{
    QStringList out;
    for (const ReportColumn& c : r.columns)
        out << c.caption;
    return out;
}

// Selects the entry whose text matches exactly. A missing entry fails the test at once, instead of
// leaving the previous selection in place and passing by accident.
void escolher(QComboBox* cb, const QString& texto)
{
    const int i = cb->findText(texto);
    if (i < 0)
        falharTeste(QString::asprintf("no entry %s", qPrintable(texto)));
    cb->setCurrentIndex(i);
}

} // namespace

// Each slot is run by the Qt Test framework, with `cleanup` called after every slot.
class TstRelCatalogo : public QObject {
    Q_OBJECT
private slots:
    // Resetting both hooks stops a later test or dialog from calling a lambda that captured a
    // finished test's locals.
    void cleanup()
    {
        setModalOpener({});
        setReportViewer({});
    }

    // Covers the plain product listing: the no-option default, the '/'-separated word filter,
    // Enter in the word box, the single-product combo, and the audit row each print writes.
    void produtosSimplesEFiltros()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        fixture();
        QList<ReportContent> vistos;
        // Every preview the report would open lands in `vistos` instead, so the count of entries
        // equals the count of previews.
        setReportViewer([&](const ReportContent& r) { vistos << r; });

        TFrmRelProdutos rel;
        mostrar(rel);

        // Neither option: told, and every product outside the recycle bin, flag-deleted
        // ones included, by key, colours as "-".
        rel.Imprimir();
        // With neither filter ticked the screen still prints, after an information message naming
        // the whole-catalogue default.
        QCOMPARE(d.messages().last(),
                 QString("Nenhuma Opção de Filtragem Selecionada, Será Impresso o Relatório de Todos os Produtos!"));
        QCOMPARE(vistos.size(), 1);
        const ReportContent& r = vistos.last();
        QCOMPARE(r.title, QString("Relatório de Produtos"));
        QCOMPARE(r.company, QString("MÓVEIS BOA VISTA"));
        QCOMPARE(r.filter, QString("Filtro: T O D O S   O S   P R O D U T O S"));
        QCOMPARE(captions(r), (QStringList{"CÓDIGO", "DESCRIÇÃO", "VALOR VENDA 1 R$", "VALOR VENDA 2 R$", "COR 1", "COR 2"}));
        QCOMPARE(detalhes(r), (QList<QStringList>{
                                  {"P1", "PRODUTO PADRÃO", "0,00", "0,00", "-", "-"},
                                  {"P2", "SOFÁ CAMA", "150,00", "180,00", "-", "-"},
                                  {"P3", "MESA DE JANTAR", "49,99", "59,90", "-", "-"},
                              }));
        // The summary counts the detail rows: products 1, 2 and 3, while product 4 in the bin is
        // left out.
        QCOMPARE(r.summary, QStringList{"TOTAL DE PRODUTOS: 3"});
        QCOMPARE(logs(), QStringList{"Imprimiu Relatório de Produtos"});

        // Words separated by '/': any of them; a product in the recycle bin never prints.
        auto* chk2 = achar<QCheckBox>(&rel, "chkFiltro2");
        auto* edt = achar<QLineEdit>(&rel, "edtProdutosFiltro");
        QVERIFY(!edt->isEnabled());
        // Ticking the words option enables the word box, which starts disabled.
        chk2->setChecked(true);
        QVERIFY(edt->isEnabled());
        // Records the message count, so the loop can show that ticked options raise no extra
        // message.
        const int avisos = d.messages().size();
        struct Caso { QString texto; QStringList codigos; };
        // "MESA / SOFÁ / CADEIRA" matches P3 and P2, but CADEIRA is product 4 in the bin, so only
        // two codes remain. "  JANTAR  " matches despite its padding spaces.
        const QList<Caso> casos = {
            {"MESA / SOFÁ / CADEIRA", {"P2", "P3"}},
            {"CAMA", {"P2"}},
            {"  JANTAR  ", {"P3"}},
        };
        for (const Caso& c : casos) {
            edt->setText(c.texto);
            rel.Imprimir();
            QStringList codigos;
            for (const QStringList& l : detalhes(vistos.last()))
                codigos << l[0];
            QCOMPARE(codigos, c.codigos);
            // The filter line repeats the box's text as typed, padding included, not the trimmed
            // words.
            QCOMPARE(vistos.last().filter, "Filtro: " + c.texto);
        }
        QCOMPARE(d.messages().size(), avisos); // no message when an option is ticked

        // A word nobody has: no preview.
        const int antes = vistos.size();
        edt->setText("POLTRONA");
        rel.Imprimir();
        // No row matches, so a message replaces the preview and `vistos` does not grow.
        QCOMPARE(d.messages().last(), QString("Nenhum Registro Encontrado!"));
        QCOMPARE(vistos.size(), antes);

        // An empty box becomes "everything", and stays so on the next printing.
        edt->clear();
        rel.Imprimir();
        // Printing with an empty box writes the "all products" text back into it. The next print
        // then reads that text as the everything option rather than as a word.
        QCOMPARE(edt->text(), QString("T O D O S   O S   P R O D U T O S"));
        QCOMPARE(vistos.last().detailCount(), 3);
        rel.Imprimir();
        QCOMPARE(vistos.last().detailCount(), 3);
        QCOMPARE(vistos.last().filter, QString("Filtro: T O D O S   O S   P R O D U T O S"));

        // Enter in the word box prints.
        edt->setText("SOFÁ");
        edt->setFocus();
        const int n = vistos.size();
        // Return in the focused box triggers one print with the current word, here one product.
        QTest::keyClick(edt, Qt::Key_Return);
        QCOMPARE(vistos.size(), n + 1);
        QCOMPARE(vistos.last().detailCount(), 1);

        // One product chosen; ticking it unticks the words. The combo lists what the
        // report can print (the flag-deleted product, not the one in the recycle bin).
        auto* chk1 = achar<QCheckBox>(&rel, "chkFiltro1");
        auto* cb = achar<QComboBox>(&rel, "cbProduto");
        chk1->setChecked(true);
        QVERIFY(!chk2->isChecked());
        QVERIFY(!edt->isEnabled());
        QVERIFY(cb->isEnabled());
        // Four entries: the spaced "all products" entry plus products 1, 2 and 3. The flag-deleted
        // product 3 is listed; product 4 in the bin is not.
        QCOMPARE(cb->count(), 4);
        QCOMPARE(cb->itemText(0), QString("T O D O S   O S   P R O D U T O S"));
        QCOMPARE(cb->findText("CADEIRA MACARRÃO"), -1);
        // With the first entry selected the report behaves like no filter, giving three rows.
        rel.Imprimir(); // the empty entry: everything
        QCOMPARE(vistos.last().detailCount(), 3);
        escolher(cb, "MESA DE JANTAR");
        rel.Imprimir();
        QCOMPARE(detalhes(vistos.last()), (QList<QStringList>{{"P3", "MESA DE JANTAR", "49,99", "59,90", "-", "-"}}));
        QCOMPARE(vistos.last().filter, QString("Filtro: MESA DE JANTAR"));
        QCOMPARE(vistos.last().summary, QStringList{"TOTAL DE PRODUTOS: 1"});
        chk1->setChecked(false);
        QVERIFY(!cb->isEnabled());

        // Every press of print writes its audit row.
        QCOMPARE(logs().size(), vistos.size() + 1);
        QVERIFY(logs().count("Imprimiu Relatório de Produtos") == logs().size());
    }

    // Covers the per-colour mode: one row per product stock row, joined to colour and fabric
    // names, with the colour, fabric and product combos narrowing the rows.
    void produtosPorCor()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        fixture();
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });

        TFrmRelProdutos rel;
        mostrar(rel);
        // `chkModoEstoque` switches the report to per-colour mode; `PanelCores` holds its three
        // combos and stays disabled until it is ticked.
        auto* modo = achar<QCheckBox>(&rel, "chkModoEstoque");
        auto* painel = achar<QFrame>(&rel, "PanelCores");
        auto* filtros = achar<QGroupBox>(&rel, "gbFiltros");
        auto* cbCor = achar<QComboBox>(&rel, "cbCor");
        auto* cbEstofado = achar<QComboBox>(&rel, "cbEstofado");
        auto* cbProd = achar<QComboBox>(&rel, "cbProd");
        QVERIFY(modo->isVisibleTo(&rel));
        QVERIFY(!painel->isEnabled());

        // Per-colour mode disables the plain filter group and fills the three combos, each
        // starting on its "all" entry.
        modo->setChecked(true);
        QVERIFY(painel->isEnabled());
        QVERIFY(!filtros->isEnabled());
        QCOMPARE(cbCor->count(), 4); // "T O D A S", AZUL, BRANCO, XXXXX (ROXO is in the bin)
        QCOMPARE(cbCor->currentText(), QString("T O D A S"));
        QCOMPARE(cbEstofado->count(), 4);
        QCOMPARE(cbEstofado->currentText(), QString("T O D A S"));
        QCOMPARE(cbProd->count(), 4);
        QCOMPARE(cbProd->currentText(), QString("T O D O S"));

        // Every product stock row, each joined to its own product, colour and fabric colour:
        // set rows and the row of neither kind print nowhere here. By key, SALDO, colour.
        rel.Imprimir();
        QCOMPARE(d.messages().size(), 0);
        QCOMPARE(vistos.size(), 1);
        QCOMPARE(vistos.last().filter, QString("Filtro: T O D O S"));
        // Rows sort by key, then SALDO: P2's BRANCO row (SALDO 3) comes before its AZUL row (SALDO
        // 4). Set rows and the row with both parents 0 do not appear.
        QCOMPARE(detalhes(vistos.last()), (QList<QStringList>{
                                              {"P1", "PRODUTO PADRÃO", "0,00", "0,00", "XXXXX", "XXXXX"},
                                              {"P2", "SOFÁ CAMA", "150,00", "180,00", "BRANCO", "LINHO CINZA"},
                                              {"P2", "SOFÁ CAMA", "150,00", "180,00", "AZUL", "SUEDE BEGE"},
                                              {"P3", "MESA DE JANTAR", "49,99", "59,90", "XXXXX", "XXXXX"},
                                          }));
        QCOMPARE(vistos.last().summary, QStringList{"TOTAL DE PRODUTOS: 4"});

        // Only "Cor 1:": every product stock row of that colour.
        escolher(cbCor, "AZUL");
        rel.Imprimir();
        QCOMPARE(detalhes(vistos.last()), (QList<QStringList>{{"P2", "SOFÁ CAMA", "150,00", "180,00", "AZUL", "SUEDE BEGE"}}));

        // The three together narrow it; the filter line names the product.
        cbCor->setCurrentIndex(0);
        escolher(cbProd, "SOFÁ CAMA");
        rel.Imprimir();
        QCOMPARE(vistos.last().detailCount(), 2);
        QCOMPARE(vistos.last().filter, QString("Filtro: SOFÁ CAMA"));
        escolher(cbEstofado, "LINHO CINZA");
        rel.Imprimir();
        QCOMPARE(detalhes(vistos.last()), (QList<QStringList>{{"P2", "SOFÁ CAMA", "150,00", "180,00", "BRANCO", "LINHO CINZA"}}));
        // AZUL together with LINHO CINZA matches no row of product 2, so nothing is previewed
        // (`vistos` keeps size `n`) and the no-record message appears.
        escolher(cbCor, "AZUL");
        const int n = vistos.size();
        rel.Imprimir();
        QCOMPARE(vistos.size(), n);
        QCOMPARE(d.messages().last(), QString("Nenhum Registro Encontrado!"));

        // A stock row whose colour is gone still prints, with no colour name.
        estoque(3, 0, 0, 2, 1, 9);
        escolher(cbProd, "MESA DE JANTAR");
        cbCor->setCurrentIndex(0);
        cbEstofado->setCurrentIndex(0);
        rel.Imprimir();
        // Both MESA rows, ordered by SALDO: 7 first, then 9.
        QCOMPARE(detalhes(vistos.last()), (QList<QStringList>{
                                              {"P3", "MESA DE JANTAR", "49,99", "59,90", "XXXXX", "XXXXX"},
                                              {"P3", "MESA DE JANTAR", "49,99", "59,90", "-", "SUEDE BEGE"},
                                          }));

        // Unticking: look-ups closed, panel off, filters back with "Produtos Pré-definidos".
        modo->setChecked(false);
        QVERIFY(!painel->isEnabled());
        QVERIFY(filtros->isEnabled());
        QVERIFY(achar<QCheckBox>(&rel, "chkFiltro1")->isChecked());
        QVERIFY(achar<QComboBox>(&rel, "cbProduto")->isEnabled());
        // The colour combo drops to a single entry once the mode is off.
        QCOMPARE(cbCor->count(), 1);
        rel.Imprimir();
        // Back in plain mode the colour columns print "-" again.
        QCOMPARE(vistos.last().lines[0].cells[4], QString("-"));
    }

    // Covers the stock valuation report: grouped by product description, with per-product and
    // grand totals built from ESTOQUE times each price, and independent of the filter options.
    void valoracao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        fixture();
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });

        TFrmRelProdutos rel;
        mostrar(rel);
        // The filter options play no part.
        achar<QCheckBox>(&rel, "chkFiltro2")->setChecked(true);
        achar<QLineEdit>(&rel, "edtProdutosFiltro")->setText("SOFÁ");
        achar<QCheckBox>(&rel, "chkValoracao")->setChecked(true);
        rel.Imprimir();
        rel.Imprimir(); // a second printing starts its totals from zero
        QCOMPARE(d.messages().size(), 0);
        QCOMPARE(vistos.size(), 2);
        const ReportContent& r = vistos.last();
        QCOMPARE(r.title, QString("Relatório de Valoração de Estoque"));
        // The valuation report carries no filter line.
        QCOMPARE(r.filter, QString());
        QCOMPARE(captions(r), (QStringList{"Un. Medida", "Estoque", "Gerencial", "Valor Custo", "Valor Venda 1", "Valor Venda 2"}));

        // Every product with stock rows, the flag-deleted one and the one in the recycle bin
        // included, by description; set rows and the row of neither kind left out.
        QStringList linhas;
        // Each line becomes its kind's number, a colon, and its cells joined by '|', so headers,
        // details and totals can be compared in one list.
        for (const ReportLine& l : r.lines)
            linhas << QString::number(int(l.kind)) + ":" + l.cells.join("|");
        // Totals multiply ESTOQUE, not SALDO, by each price. CADEIRA gives 2 × 10,01 = 20,02, 2 ×
        // 20,05 = 40,10 and 2 × 25,10 = 50,20. MESA gives 7 × 33,33 = 233,31. The groups are
        // ordered by description, and product 4 appears although it sits in the recycle bin.
        const QStringList esperado = {
            "1:Produto: 4 - CADEIRA MACARRÃO",
            "0:UN|2|2|10,01|20,05|25,10",
            "2:TOTAL EM CUSTO: 20,02",
            "2:PREVISÃO VALOR VENDA 1: 40,10",
            "2:PREVISÃO VALOR VENDA 2: 50,20",
            "1:Produto: 3 - MESA DE JANTAR",
            "0:UN|7|7|33,33|49,99|59,90",
            "2:TOTAL EM CUSTO: 233,31",
            "2:PREVISÃO VALOR VENDA 1: 349,93",
            "2:PREVISÃO VALOR VENDA 2: 419,30",
            "1:Produto: 1 - PRODUTO PADRÃO",
            "0:UN|0|0|0,00|0,00|0,00",
            "2:TOTAL EM CUSTO: 0,00",
            "2:PREVISÃO VALOR VENDA 1: 0,00",
            "2:PREVISÃO VALOR VENDA 2: 0,00",
            // stock rows of 5 and 3 units, cost 100,00, prices 150,00 and 180,00
            "1:Produto: 2 - SOFÁ CAMA",
            "0:UN|5|4|100,00|150,00|180,00",
            "0:UN|3|3|100,00|150,00|180,00",
            "2:TOTAL EM CUSTO: 800,00",
            "2:PREVISÃO VALOR VENDA 1: 1.200,00",
            "2:PREVISÃO VALOR VENDA 2: 1.440,00",
        };
        QCOMPARE(linhas, esperado);
        // Grand cost total is 20,02 + 233,31 + 0,00 + 800,00 = 1.053,33. Sale-price totals are
        // 40,10 + 349,93 + 1.200,00 = 1.590,03 and 50,20 + 419,30 + 1.440,00 = 1.909,50.
        QCOMPARE(r.summary, (QStringList{"TOTAL GERAL", "TOTAL EM CUSTO: 1.053,33", "PREVISÃO VALOR VENDA 1: 1.590,03",
                                         "PREVISÃO VALOR VENDA 2: 1.909,50"}));
        // The first printing's summary matches the second's, so totals do not carry over from one
        // printing to the next.
        QCOMPARE(vistos[0].summary, r.summary);
        QCOMPARE(logs(), (QStringList{"Imprimiu Relatório de Produtos", "Imprimiu Relatório de Produtos"}));

        // Large amounts stay exact to the cent; a negative stock row subtracts.
        produto(5, "ARMÁRIO", "0,01", "99.999.999.999,99", "33.333.333.333,33");
        estoque(5, 0, 1, 1, 3, 0);
        estoque(5, 0, 2, 2, -1, 0);
        rel.Imprimir();
        // The detail shows the row's ESTOQUE 3 and SALDO 0 with the prices as stored.
        QCOMPARE(vistos.last().lines[1].cells, (QStringList{"UN", "3", "0", "33.333.333.333,33", "0,01", "99.999.999.999,99"}));
        QCOMPARE(vistos.last().lines[3].cells[0], QString("TOTAL EM CUSTO: 66.666.666.666,66"));
        QCOMPARE(vistos.last().lines[4].cells[0], QString("PREVISÃO VALOR VENDA 1: 0,02"));
        QCOMPARE(vistos.last().lines[5].cells[0], QString("PREVISÃO VALOR VENDA 2: 199.999.999.999,98"));
        QCOMPARE(vistos.last().summary[1], QString("TOTAL EM CUSTO: 66.666.667.719,99"));

        // Laid out on a page.
        QTemporaryDir dir;
        // The same content is laid out into a PDF file, and the call must report at least one.
        QVERIFY(ReportLayout::writePdf(vistos.last(), dir.filePath("v.pdf")) >= 1);

        // No product stock rows: nothing previewed.
        Sql("DELETE FROM ESTOQUE WHERE ID_PRODUTO <> 0").exec();
        const int n = vistos.size();
        rel.Imprimir();
        QCOMPARE(vistos.size(), n);
        QCOMPARE(d.messages().last(), QString("Nenhum Registro Encontrado!"));
    }

    // Checks that the PARAMETROS flag UNIDADES_CAIXA hides the per-colour option on the product
    // screen but not on the set screen.
    void unidadesCaixa()
    {
        TestDatabase t;
        todosOsDireitos();
        {
            TFrmRelProdutos rel;
            mostrar(rel);
            QVERIFY(achar<QCheckBox>(&rel, "chkModoEstoque")->isVisibleTo(&rel));
            QVERIFY(achar<QFrame>(&rel, "PanelCores")->isVisibleTo(&rel));
        }
        // Each screen is built inside its own block because the flag takes effect for screens
        // created after it is set.
        Sql("UPDATE PARAMETROS SET UNIDADES_CAIXA = 'S'").exec();
        {
            TFrmRelProdutos rel;
            mostrar(rel);
            QVERIFY(achar<QCheckBox>(&rel, "chkModoEstoque")->isHidden());
            QVERIFY(achar<QFrame>(&rel, "PanelCores")->isHidden());
            // With the colour panel hidden the product screen is 420 pixels wide, and the
            // valuation option stays visible.
            QCOMPARE(rel.width(), 420);
            QVERIFY(achar<QCheckBox>(&rel, "chkValoracao")->isVisibleTo(&rel));
        }
        {
            // The set screen keeps its colour option.
            TFrmRelConjuntos rel;
            mostrar(rel);
            QVERIFY(achar<QCheckBox>(&rel, "chkModoEstoque")->isVisibleTo(&rel));
        }
    }

    // Covers the set report: the no-option default, words, the recycle bin, and the per-colour
    // mode over the set's own stock rows.
    void conjuntos()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        fixture();
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });

        TFrmRelConjuntos rel;
        mostrar(rel);
        // The set screen has no valuation option at all.
        QVERIFY(!rel.findChild<QCheckBox*>("chkValoracao"));
        auto* cb = achar<QComboBox>(&rel, "cbConjuntos");
        // Two entries: the spaced "all sets" entry and set 1, since set 2 is in the recycle bin.
        QCOMPARE(cb->count(), 2);
        QCOMPARE(cb->itemText(0), QString("T O D O S   O S   C O N J U N T O S"));

        rel.Imprimir();
        QCOMPARE(d.messages().last(),
                 QString("Nenhuma Opção de Filtragem Selecionada, Será Impresso o Relatório de Todos os Conjuntos!"));
        const ReportContent& r = vistos.last();
        QCOMPARE(r.title, QString("Relatório de Conjuntos"));
        QCOMPARE(r.filter, QString("Filtro: T O D O S   O S   C O N J U N T O S"));
        QCOMPARE(captions(r), (QStringList{"CÓDIGO", "DESCRIÇÃO", "VALOR ATACADO R$", "VALOR VAREJO R$", "COR 1", "COR 2"}));
        // One row: set 2 is in the bin, and product rows never appear in the set report.
        QCOMPARE(detalhes(r), (QList<QStringList>{{"C1", "CONJ. SALA", "3.000,00", "3.500,00", "-", "-"}}));
        QCOMPARE(r.summary, QStringList{"TOTAL DE CONJUNTOS: 1"});
        QCOMPARE(logs(), QStringList{"Imprimiu Relatório de Conjuntos"});

        // Words.
        achar<QCheckBox>(&rel, "chkFiltro2")->setChecked(true);
        auto* edt = achar<QLineEdit>(&rel, "edtConjuntosFiltro");
        edt->setText("QUARTO / SALA");
        rel.Imprimir();
        QCOMPARE(vistos.last().detailCount(), 1);
        QCOMPARE(vistos.last().filter, QString("Filtro: QUARTO / SALA"));
        // "VELHO" matches only set 2, which the bin hides, so the result is the no-record message.
        edt->setText("VELHO"); // in the recycle bin
        rel.Imprimir();
        QCOMPARE(d.messages().last(), QString("Nenhum Registro Encontrado!"));
        edt->clear();
        rel.Imprimir();
        QCOMPARE(edt->text(), QString("T O D O S   O S   C O N J U N T O S"));

        // Per colour: the set's own stock rows only.
        auto* modo = achar<QCheckBox>(&rel, "chkModoEstoque");
        modo->setChecked(true);
        auto* cbConj = achar<QComboBox>(&rel, "cbConj");
        QCOMPARE(cbConj->currentText(), QString("T O D O S"));
        rel.Imprimir();
        // Only set 1's two rows, ordered by SALDO (0, then 2). The summary counts them as two
        // sets.
        QCOMPARE(detalhes(vistos.last()), (QList<QStringList>{
                                              {"C1", "CONJ. SALA", "3.000,00", "3.500,00", "XXXXX", "XXXXX"},
                                              {"C1", "CONJ. SALA", "3.000,00", "3.500,00", "AZUL", "LINHO CINZA"},
                                          }));
        QCOMPARE(vistos.last().summary, QStringList{"TOTAL DE CONJUNTOS: 2"});
        // LINHO CINZA is fabric 3, which only set 1's colour-2 row carries, so one row remains.
        escolher(achar<QComboBox>(&rel, "cbEstofado"), "LINHO CINZA");
        escolher(cbConj, "CONJ. SALA");
        rel.Imprimir();
        QCOMPARE(vistos.last().detailCount(), 1);
        QCOMPARE(vistos.last().filter, QString("Filtro: CONJ. SALA"));
        // Unticking falls back to the single-set option, ticked, as on the product screen.
        modo->setChecked(false);
        QVERIFY(achar<QCheckBox>(&rel, "chkFiltro1")->isChecked());
        QVERIFY(logs().count("Imprimiu Relatório de Conjuntos") == logs().size());
    }

    // Checks that, after the catalogue report screens are registered, `abrirTela` finds each class
    // name and opens it as a modal dialog.
    void abertasPeloNome()
    {
        TestDatabase t;
        registrarTelasRelCatalogo();
        QStringList abertas;
        // The opener records the dialog's object name and returns Rejected, so no window is shown
        // and `abrirTela` returns without user input.
        setModalOpener([&](QDialog* d) -> int {
            abertas << d->objectName();
            return QDialog::Rejected;
        });
        QVERIFY(abrirTela("TFrmRelProdutos"));
        QVERIFY(abrirTela("TFrmRelConjuntos"));
        // Object names are the class names without their leading 'T'.
        QCOMPARE(abertas, (QStringList{"FrmRelProdutos", "FrmRelConjuntos"}));
    }
};

QTEST_MAIN(TstRelCatalogo)
#include "tst_relcatalogo.moc"
