/*
 * Tests the grid and report support: the per-user sort choice saved in the database, the
 * multi-word filter condition, how RowModel turns dates and times into text, which cells are
 * right-aligned as figures, column sort toggling in RowModel and PDF report pagination. Tests that
 * touch SQL build their own TestDatabase, and the date and time queries use Firebird's one-row
 * RDB$DATABASE table to produce values without creating tables. RowModel is filled by setColunas,
 * then carregar with an executed query, in that order, before its data is read.
 */
#include "Estilo.h"
#include "OrdemTela.h"
#include "Report.h"
#include "RowModel.h"
#include "TestDatabase.h"

#include <QDialog>
#include <QFile>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QTemporaryDir>
#include <QTest>

class TstGrade : public QObject {
    Q_OBJECT
private slots:
    void sortOrderIsSavedPerUser()
    {
        TestDatabase t;
        Sql("INSERT INTO USUARIO (LOGIN) VALUES ('JOAO')").exec();
        // A user with no saved choice reads 0.
        QCOMPARE(OrdenarTela("ORD_MATERIAS", "JOAO"), 0); // never chosen
        SalvarOrdemTela("ORD_MATERIAS", "JOAO", 3);
        // ADMIN is saved without the USUARIO insert above, and both users keep separate values for
        // the same screen column.
        SalvarOrdemTela("ORD_MATERIAS", "ADMIN", 1);
        QCOMPARE(OrdenarTela("ORD_MATERIAS", "JOAO"), 3);
        QCOMPARE(OrdenarTela("ORD_MATERIAS", "ADMIN"), 1);
        // The column name matches in lower case too, and an unknown login reads 0 instead of
        // failing.
        QCOMPARE(OrdenarTela("ord_materias", "NINGUEM"), 0);
        // Only the sort columns reach the statement.
        QVERIFY_THROWS_EXCEPTION(SqlError, OrdenarTela("SENHA", "JOAO"));
        // A name that embeds SQL after a valid column is also refused, so the whole text must
        // equal an allowed column.
        QVERIFY_THROWS_EXCEPTION(SqlError, SalvarOrdemTela("ORD_MATERIAS = 1, SENHA", "JOAO", 1));
    }

    // The report filter "ESPUMA / SUEDE": a row is found when any '/'-separated word (blanks
    // around it dropped) appears anywhere in the column; the words reach the statement only
    // bound, so quotes and SQL are just characters; a text with no word filters nothing.
    void multiTermFilter_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("achadas");
        // All five rows sorted by DESCRICAO, which is what a filter that selects nothing must
        // return.
        const QStringList todas{"COLA", "ESPUMA D33", "PREGO 2\"", "TECIDO D'AVILA", "TECIDO SUEDE"};
        // The empty word after the last '/' is dropped, not turned into a match-everything term.
        QTest::newRow("two words") << "ESPUMA/ SUEDE /" << QStringList{"ESPUMA D33", "TECIDO SUEDE"};
        QTest::newRow("one word, in the middle") << "D3" << QStringList{"ESPUMA D33"};
        QTest::newRow("one word, two rows") << "TECIDO" << QStringList{"TECIDO D'AVILA", "TECIDO SUEDE"};
        QTest::newRow("blanks around a word") << "  COLA  /" << QStringList{"COLA"};
        QTest::newRow("a word found nowhere") << "MESA" << QStringList{};
        QTest::newRow("one word of two found") << "MESA / COLA" << QStringList{"COLA"};
        QTest::newRow("quote is a character") << "D'AVILA" << QStringList{"TECIDO D'AVILA"};
        QTest::newRow("inch mark is a character") << "2\"" << QStringList{"PREGO 2\""};
        // The classic injection text is matched as a literal substring and finds no row.
        QTest::newRow("SQL is characters") << "' OR '1'='1" << QStringList{};
        QTest::newRow("only slashes") << " / " << todas;
        QTest::newRow("empty") << "" << todas;
        // Lower-case words find upper-case rows, so the match ignores case.
        QTest::newRow("lower case") << "espuma/ suede" << QStringList{"ESPUMA D33", "TECIDO SUEDE"};
        QTest::newRow("wildcards are characters") << "%/_/\\" << QStringList{};
    }
    void multiTermFilter()
    {
        QFETCH(QString, texto);
        QFETCH(QStringList, achadas);
        TestDatabase t;
        for (const char* d : {"ESPUMA D33", "TECIDO SUEDE", "PREGO 2\"", "COLA", "TECIDO D'AVILA"})
            Sql("INSERT INTO MATERIA (DESCRICAO) VALUES (:D)").bind("D", d).exec();
        // c.texto is spliced into the statement text, while the words themselves are bound later
        // by aplicar; an empty c.texto means no WHERE clause at all.
        const CondicaoSql c = FormataConsultaMutipla(texto, "DESCRICAO");
        Sql q(QStringLiteral("SELECT DESCRICAO FROM MATERIA")
              + (c.texto.isEmpty() ? QString() : QStringLiteral(" WHERE ") + c.texto)
              + QStringLiteral(" ORDER BY DESCRICAO"));
        // The binding must happen after the Sql object is built from the final text and before
        // exec.
        c.aplicar(q);
        q.exec();
        QStringList found;
        while (q.next())
            found << q.text("DESCRICAO");
        QCOMPARE(found, achadas);
    }

    // A grid's date and time cells read as Qt writes dd/MM/yyyy and HH:mm:ss, whatever the
    // value: first and last days, years outside four digits, midnight, no value at all.
    void dateAndTimeCells()
    {
        // The expected text comes from QDate::toString itself, so odd years such as 999, 10000 and
        // -5 and the invalid QDate must read exactly as Qt writes them.
        for (const QDate& d : {QDate(2024, 2, 29), QDate(1999, 12, 31), QDate(2000, 1, 1), QDate(1000, 1, 1),
                               QDate(9999, 12, 31), QDate(999, 5, 7), QDate(10000, 1, 1), QDate(-5, 3, 4), QDate()})
            QCOMPARE(RowModel::textoData(QVariant(d)), d.toString(QStringLiteral("dd/MM/yyyy")));
        for (const QTime& t : {QTime(0, 0), QTime(23, 59, 59, 999), QTime(9, 5, 7), QTime(12, 0, 30), QTime()})
            QCOMPARE(RowModel::textoHora(QVariant(t)), t.toString(QStringLiteral("HH:mm:ss")));
        // A null variant typed as QDate gives empty text, just like no value.
        QCOMPARE(RowModel::textoData(QVariant(QMetaType(QMetaType::QDate))), QString());
        // A QDateTime is accepted too: the date cell shows only its date part and the time cell
        // only its time part.
        QCOMPARE(RowModel::textoData(QVariant(QDateTime(QDate(2023, 7, 8), QTime(10, 0)))), QStringLiteral("08/07/2023"));
        QCOMPARE(RowModel::textoHora(QVariant(QDateTime(QDate(2023, 7, 8), QTime(10, 4, 2)))), QStringLiteral("10:04:02"));

        RowModel m;
        m.setColunas({{"D", "Data", ColunaGrade::Data, 80}, {"H", "Hora", ColunaGrade::Hora, 80}});
        TestDatabase t;
        // The second row's NULL date and time must come out as empty cells in both columns.
        Sql q(QStringLiteral("SELECT CAST('2023-07-08' AS DATE) AS D, CAST('07:05:09' AS TIME) AS H FROM RDB$DATABASE "
                             "UNION ALL SELECT CAST(NULL AS DATE), CAST(NULL AS TIME) FROM RDB$DATABASE"));
        q.exec();
        m.carregar(q);
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.data(m.index(0, 0)).toString(), QStringLiteral("08/07/2023"));
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("07:05:09"));
        QCOMPARE(m.data(m.index(1, 0)).toString(), QString());
        QCOMPARE(m.data(m.index(1, 1)).toString(), QString());
    }

    // A figure stands at the right of its column whatever built the grid: a worked-out column
    // of a list, a cell of a grid filled by hand; a model's own alignment is kept.
    void valoresADireita()
    {
        // Counted as figures: a comma with decimals, dot thousands, a minus sign, an "R$ " prefix,
        // three decimals and surrounding blanks.
        for (const char* v : {"0,00", "1.234,56", "-12,50", "R$ 2.500,00", "30,000", " 150,00 "})
            QVERIFY2(textoDeValor(v), v);
        // Not figures: fractions, dates, times, plain integers without a comma, several commas,
        // and text mixed with numbers.
        for (const char* t : {"", "1/3", "15/06/2026", "SOFA 2,50", "1234", "12:30:00", "1,2,3", "Dinheiro"})
            QVERIFY2(!textoDeValor(t), t);

        RowModel m;
        m.setColunas({{"ID", "Código", ColunaGrade::Inteiro}, {"PARC", "Parcela", ColunaGrade::Calculada},
                      {"JUROS", "Juros", ColunaGrade::Calculada}});
        // The calculated texts decide alignment: the same calculated column kind goes left for
        // "1/3" and right for "1.234,56".
        m.setCalculo("PARC", [](int) { return QStringLiteral("1/3"); });
        m.setCalculo("JUROS", [](int) { return QStringLiteral("1.234,56"); });
        TestDatabase t;
        Sql q("SELECT 7 AS ID FROM RDB$DATABASE");
        q.exec();
        m.carregar(q);
        QCOMPARE(alinhamentoDaCelula(m.index(0, 1)) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(alinhamentoDaCelula(m.index(0, 2)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

        QDialog tela;
        auto* g = new QTableWidget(1, 3, &tela);
        (new QVBoxLayout(&tela))->addWidget(g);
        g->setItem(0, 0, new QTableWidgetItem("15/06/2026"));
        g->setItem(0, 1, new QTableWidgetItem("250,50"));
        auto* centrado = new QTableWidgetItem("9,99");
        centrado->setTextAlignment(Qt::AlignCenter);
        g->setItem(0, 2, centrado);
        // aplicarHabitos must put a PintorGrade delegate on a plain table found inside the dialog.
        aplicarHabitos(&tela, false);
        QVERIFY(dynamic_cast<PintorGrade*>(g->itemDelegate()));
        QCOMPARE(alinhamentoDaCelula(g->model()->index(0, 0)) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(alinhamentoDaCelula(g->model()->index(0, 1)) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        // An alignment already set on the item is kept, not replaced by the figure rule.
        QCOMPARE(alinhamentoDaCelula(g->model()->index(0, 2)) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    }

    void sortingToggles()
    {
        RowModel m;
        m.setColunas({{"ID", "Código", ColunaGrade::Inteiro}, {"NOME", "Nome", ColunaGrade::Texto},
                      {"CALC", "Calc", ColunaGrade::Calculada}});
        TestDatabase t;
        Sql q("SELECT 2 AS ID, 'B' AS NOME FROM RDB$DATABASE UNION ALL SELECT 10, 'A' FROM RDB$DATABASE "
              "UNION ALL SELECT 1, 'C' FROM RDB$DATABASE");
        q.exec();
        m.carregar(q);
        auto ids = [&] {
            QList<int> out;
            for (int r = 0; r < m.rowCount(); ++r)
                out << m.inteiro(r, "ID");
            return out;
        };
        // Each call on the same column flips its direction, starting ascending; ID sorts as
        // numbers, so 10 comes after 2.
        QVERIFY(m.OrdenaDataSetGrid(0));
        QCOMPARE(ids(), QList<int>({1, 2, 10})); // numbers, not text
        QVERIFY(m.OrdenaDataSetGrid(0));
        QCOMPARE(ids(), QList<int>({10, 2, 1}));
        QVERIFY(m.OrdenaDataSetGrid(0));
        QCOMPARE(ids(), QList<int>({1, 2, 10}));
        // Another column, then back: the first keeps the direction it had.
        QVERIFY(m.OrdenaDataSetGrid(1));
        // NOME ascending is A, B, C, which are the rows with IDs 10, 2 and 1.
        QCOMPARE(ids(), QList<int>({10, 2, 1}));
        QVERIFY(m.OrdenaDataSetGrid(0));
        QCOMPARE(ids(), QList<int>({1, 2, 10}));
        // A calculated column is left alone.
        QVERIFY(!m.OrdenaDataSetGrid(2));
        QCOMPARE(ids(), QList<int>({1, 2, 10}));
        // Exact key look-up: 1 is not 10.
        QCOMPARE(m.linhaDaChave("ID", "1"), 0);
        QCOMPARE(m.linhaDaChave("ID", "3"), -1);
    }

    void reportPagesAndBands()
    {
        ReportContent r;
        r.title = "Relatório de Teste";
        r.columns = {{"A", 1}, {"B", 3}};
        for (int i = 0; i < 200; ++i)
            r.addDetail({QString::number(i), "linha"});
        r.summary = {"TOTAL: 200"};
        r.pageMillimetres = QSizeF(210, 297);
        QTemporaryDir dir;
        const QString pdf = dir.filePath("r.pdf");
        const int pages = ReportLayout::writePdf(r, pdf);
        QVERIFY(pages > 1);
        QFile f(pdf);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Counts each page object's "/Type /Page" followed by a newline, return, blank or '>',
        // which leaves out "/Type /Pages" whose next character is 's'.
        QCOMPARE(int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ")
                     + bytes.count("/Type /Page>")), pages);
        // Half the page length: more pages.
        r.pageMillimetres = QSizeF(210, 148);
        // Halving the page height must give strictly more pages for the same content.
        QVERIFY(ReportLayout::writePdf(r, dir.filePath("r2.pdf")) > pages);
        // Absurd sizes fall back to A4.
        r.pageMillimetres = QSizeF(0, 0);
        QCOMPARE(ReportLayout::pageSize(r).id(), QPageSize::A4);
        r.wideLogo = true;
        // The band is white with a wide logo and grey C0C0C0 without one.
        QCOMPARE(ReportLayout::bandColour(r), QColor(Qt::white));
        r.wideLogo = false;
        QCOMPARE(ReportLayout::bandColour(r), QColor(0xC0, 0xC0, 0xC0));
    }
};

QTEST_MAIN(TstGrade)
#include "tst_grade.moc"
