#include "OrdemTela.h"
#include "Report.h"
#include "RowModel.h"
#include "TestDatabase.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TstGrade : public QObject {
    Q_OBJECT
private slots:
    void sortOrderIsSavedPerUser()
    {
        TestDatabase t;
        Sql("INSERT INTO USUARIO (LOGIN) VALUES ('JOAO')").exec();
        QCOMPARE(OrdenarTela("ORD_MATERIAS", "JOAO"), 0); // never chosen
        SalvarOrdemTela("ORD_MATERIAS", "JOAO", 3);
        SalvarOrdemTela("ORD_MATERIAS", "ADMIN", 1);
        QCOMPARE(OrdenarTela("ORD_MATERIAS", "JOAO"), 3);
        QCOMPARE(OrdenarTela("ORD_MATERIAS", "ADMIN"), 1);
        QCOMPARE(OrdenarTela("ord_materias", "NINGUEM"), 0);
        // Only the sort columns reach the statement.
        QVERIFY_THROWS_EXCEPTION(SqlError, OrdenarTela("SENHA", "JOAO"));
        QVERIFY_THROWS_EXCEPTION(SqlError, SalvarOrdemTela("ORD_MATERIAS = 1, SENHA", "JOAO", 1));
    }

    void multiTermFilter_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("condicao");
        QTest::addColumn<QStringList>("valores");
        QTest::newRow("two terms") << "sofá / cama" << "(DESCRICAO LIKE :F0 OR DESCRICAO LIKE :F1)" << QStringList{"%sofá%", "%cama%"};
        QTest::newRow("one term") << "mesa" << "(DESCRICAO LIKE :F0)" << QStringList{"%mesa%"};
        QTest::newRow("trailing slash adds nothing") << "mesa/" << "(DESCRICAO LIKE :F0)" << QStringList{"%mesa%"};
        QTest::newRow("only slashes") << " / " << "" << QStringList{};
        QTest::newRow("quote is a value") << "2'' pol" << "(DESCRICAO LIKE :F0)" << QStringList{"%2'' pol%"};
    }
    void multiTermFilter()
    {
        QFETCH(QString, texto);
        QFETCH(QString, condicao);
        QFETCH(QStringList, valores);
        const CondicaoSql c = FormataConsultaMutipla(texto, "DESCRICAO");
        QCOMPARE(c.texto, condicao);
        QStringList got;
        for (const auto& v : c.valores)
            got << v.second;
        QCOMPARE(got, valores);
    }

    void multiTermFilterFindsEitherWord()
    {
        TestDatabase t;
        for (const char* d : {"ESPUMA D33", "TECIDO SUEDE", "PREGO 2\"", "COLA"})
            Sql("INSERT INTO MATERIA (DESCRICAO) VALUES (:D)").bind("D", d).exec();
        const CondicaoSql c = FormataConsultaMutipla("espuma/ suede /", "UPPER(DESCRICAO)");
        // The condition's text holds only placeholders; aplicar() binds the words.
        Sql q(QStringLiteral("SELECT DESCRICAO FROM MATERIA WHERE ") + c.texto + QStringLiteral(" ORDER BY DESCRICAO"));
        // The terms are matched as typed; screens upper-case what the user types.
        const CondicaoSql upper = FormataConsultaMutipla("ESPUMA/ SUEDE /", "DESCRICAO");
        Sql u(QStringLiteral("SELECT DESCRICAO FROM MATERIA WHERE ") + upper.texto + QStringLiteral(" ORDER BY DESCRICAO"));
        upper.aplicar(u);
        u.exec();
        QStringList found;
        while (u.next())
            found << u.text("DESCRICAO");
        QCOMPARE(found, QStringList({"ESPUMA D33", "TECIDO SUEDE"}));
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
        QVERIFY(m.OrdenaDataSetGrid(0));
        QCOMPARE(ids(), QList<int>({1, 2, 10})); // numbers, not text
        QVERIFY(m.OrdenaDataSetGrid(0));
        QCOMPARE(ids(), QList<int>({10, 2, 1}));
        QVERIFY(m.OrdenaDataSetGrid(0));
        QCOMPARE(ids(), QList<int>({1, 2, 10}));
        // Another column, then back: the first keeps the direction it had.
        QVERIFY(m.OrdenaDataSetGrid(1));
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
        QCOMPARE(int(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page ")
                     + bytes.count("/Type /Page>")), pages);
        // Half the page length: more pages.
        r.pageMillimetres = QSizeF(210, 148);
        QVERIFY(ReportLayout::writePdf(r, dir.filePath("r2.pdf")) > pages);
        // Absurd sizes fall back to A4.
        r.pageMillimetres = QSizeF(0, 0);
        QCOMPARE(ReportLayout::pageSize(r).id(), QPageSize::A4);
        r.wideLogo = true;
        QCOMPARE(ReportLayout::bandColour(r), QColor(Qt::white));
        r.wideLogo = false;
        QCOMPARE(ReportLayout::bandColour(r), QColor(0xC0, 0xC0, 0xC0));
    }
};

QTEST_MAIN(TstGrade)
#include "tst_grade.moc"
