/*
 * Tests the text-search conditions. padraoContem turns typed text into a LIKE pattern. contemTexto
 * and igualTexto build a CondicaoSql: its texto goes into a WHERE clause, and its aplicar binds
 * its values to the finished query. The helper achados builds eight rows from bound values cast to
 * VARCHAR(20) and appends the condition. It binds the row values and then the condition's, and
 * returns the matching names in row order. The cases check that wildcards, quotes and backslashes
 * match as themselves, that lower case and accents match upper-case data, and that texts longer
 * than the column find nothing instead of failing.
 */
#include "PesquisaTexto.h"
#include "TestDatabase.h"

#include <QTest>

namespace {

// The names of a narrow column (VARCHAR(20), as a colour's) that contain the text.
QStringList achados(const QString& texto)
{
    // One name per row. The index i gives both the placeholder V<i> and the row number N, so
    // results come back in this order. The list must be as long as the SELECTs in linhas, because
    // each placeholder is bound from it.
    static const QStringList nomes = {"D'AGUA 100%", "D'AGUA 1000", "A_B", "AXB", "C\\D", "CD", "ALGODÃO",
                                      "ABCDEFGHIJKLMNOPQRST"};
    // Every value is cast to VARCHAR(20), so the search runs against a narrow column. The last
    // name is exactly 20 characters, the full width.
    static const QString linhas = QStringLiteral(
        "SELECT 0 AS N, CAST(:V0 AS VARCHAR(20)) AS NOME FROM RDB$DATABASE UNION ALL "
        "SELECT 1, CAST(:V1 AS VARCHAR(20)) FROM RDB$DATABASE UNION ALL "
        "SELECT 2, CAST(:V2 AS VARCHAR(20)) FROM RDB$DATABASE UNION ALL "
        "SELECT 3, CAST(:V3 AS VARCHAR(20)) FROM RDB$DATABASE UNION ALL "
        "SELECT 4, CAST(:V4 AS VARCHAR(20)) FROM RDB$DATABASE UNION ALL "
        "SELECT 5, CAST(:V5 AS VARCHAR(20)) FROM RDB$DATABASE UNION ALL "
        "SELECT 6, CAST(:V6 AS VARCHAR(20)) FROM RDB$DATABASE UNION ALL "
        "SELECT 7, CAST(:V7 AS VARCHAR(20)) FROM RDB$DATABASE");
    // The condition is built first so its text can go into the WHERE clause. Its values are bound
    // only later, at aplicar, once the Sql object exists.
    const CondicaoSql c = contemTexto(QStringLiteral("NOME"), texto);
    Sql q(QStringLiteral("SELECT NOME FROM (") + linhas + QStringLiteral(") WHERE ") + c.texto + QStringLiteral(" ORDER BY N"));
    for (int i = 0; i < nomes.size(); ++i)
        q.bind(QStringLiteral("V%1").arg(i), nomes[i]);
    // Binds the condition's own values after the row values. Without this call, exec would meet an
    // unbound placeholder.
    c.aplicar(q);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(QStringLiteral("NOME"));
    return out;
}

} // namespace

class TstPesquisaTexto : public QObject {
    Q_OBJECT
private slots:
    void pattern_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("padrao");
        QTest::newRow("plain, upper-cased") << "sofá" << "%SOFÁ%";
        QTest::newRow("wildcards and escape") << "1%_\\" << "%1\\%\\_\\\\%";
        QTest::newRow("empty matches all") << "" << "%%";
    }
    void pattern()
    {
        QFETCH(QString, texto);
        QFETCH(QString, padrao);
        QCOMPARE(padraoContem(texto), padrao);
    }

    void searchesANarrowColumn_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado");
        // A lone percent finds only the one name that holds a percent sign, not all eight, which
        // shows it is escaped.
        QTest::newRow("percent is a character") << "100%" << QStringList{"D'AGUA 100%"};
        QTest::newRow("lone percent") << "%" << QStringList{"D'AGUA 100%"};
        QTest::newRow("underscore is a character") << "_" << QStringList{"A_B"};
        QTest::newRow("backslash is a character") << "\\" << QStringList{"C\\D"};
        QTest::newRow("lower case") << "agua" << QStringList{"D'AGUA 100%", "D'AGUA 1000"};
        QTest::newRow("lower case accented") << "algodão" << QStringList{"ALGODÃO"};
        // The quotes are matched as data, and no name contains this text, so the list is empty. If
        // the text were spliced into the SQL, the OR would match every row.
        QTest::newRow("quote") << "' OR '1'='1" << QStringList{};
        QTest::newRow("as long as the column") << "abcdefghijklmnopqrst" << QStringList{"ABCDEFGHIJKLMNOPQRST"};
        // The three long cases (50, 90 and 9000 characters) exceed the column's 20 and must give
        // an empty list without a database error. The 90 wildcards double once escaped.
        QTest::newRow("longer than the column") << QString(50, u'A') << QStringList{};
        QTest::newRow("many wildcards") << QString(90, u'%') << QStringList{};
        QTest::newRow("longer than any text") << QString(9000, u'A') << QStringList{};
    }
    void searchesANarrowColumn()
    {
        // Kept alive for the whole row, so the query in achados has a database to run on.
        TestDatabase t;
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        QCOMPARE(achados(texto), esperado);
    }

    // A whole value typed (an account number): found as typed; longer than the column it
    // finds nothing, without an error.
    void equalsANarrowColumn_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("achados");
        QTest::newRow("as long as the column") << "ABCDEFGHIJKLMNOPQRST" << 1;
        QTest::newRow("a part is not equal") << "ABCDEFGHIJ" << 0;
        QTest::newRow("longer than the column") << "ABCDEFGHIJKLMNOPQRSTU" << 0;
        QTest::newRow("longer than any text") << QString(9000, u'A') << 0;
        QTest::newRow("quote") << "' OR '1'='1" << 0;
    }
    void equalsANarrowColumn()
    {
        TestDatabase t;
        QFETCH(QString, texto);
        QFETCH(int, achados);
        // An equality, not a substring. ABCDEFGHIJ is a prefix of the only value yet counts 0, and
        // 21 or more characters give 0 instead of an error.
        const CondicaoSql c = igualTexto(QStringLiteral("NOME"), texto);
        Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM (SELECT CAST('ABCDEFGHIJKLMNOPQRST' AS VARCHAR(20)) AS NOME "
                             "FROM RDB$DATABASE) WHERE ")
              + c.texto);
        c.aplicar(q);
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.integer(QStringLiteral("N")), achados);
    }

    void severalColumnsShareOnePlaceholder()
    {
        TestDatabase t;
        // One text is searched in two columns, and only one value is bound for both. Rows 1 and 2
        // match because X_ occurs in A or in B with the underscore taken literally. Row 3 holds XY
        // and XZ, which would match only if _ were a wildcard.
        const CondicaoSql c = contemTexto(QStringList{"A", "B"}, "x_");
        QCOMPARE(c.valores.size(), 1);
        Sql q(QStringLiteral("SELECT N FROM (SELECT 1 AS N, 'AX_' AS A, 'Q' AS B FROM RDB$DATABASE UNION ALL "
                             "SELECT 2, 'Q', 'X_Z' FROM RDB$DATABASE UNION ALL SELECT 3, 'XY', 'XZ' FROM RDB$DATABASE) WHERE ")
              + c.texto + QStringLiteral(" ORDER BY N"));
        c.aplicar(q);
        q.exec();
        QStringList n;
        while (q.next())
            n << q.text("N");
        QCOMPARE(n, QStringList({"1", "2"}));
    }
};

QTEST_MAIN(TstPesquisaTexto)
#include "tst_pesquisatexto.moc"
