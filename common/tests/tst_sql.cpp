/*
 * Exercises the Sql wrapper: named placeholders with bind and bindNull, exec, reading cells by
 * position or name, Transaction and commit, nextKey, cursors, and the SqlError it throws. Most
 * tests create the scratch table T_TESTE in a fresh TestDatabase, write through placeholders, then
 * read back and compare. Texts must come back unchanged whatever quotes or placeholder-like words
 * they hold, and money must round-trip exactly at 2 and 4 decimals. A failure must undo the whole
 * transaction, and the user-facing message must be a Portuguese sentence while the engine's text
 * stays in databaseText.
 */
#include "Clock.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QTest>

class TstSql : public QObject {
    Q_OBJECT

    static void makeScratchTable()
    {
        // V2 and V4 have scales 2 and 4, so the money test sees rounding in one and exactness in
        // the other. TXT's 100 characters is the limit the failing inserts exceed.
        Sql("CREATE TABLE T_TESTE (ID INTEGER, TXT VARCHAR(100), V2 NUMERIC(15,2), V4 NUMERIC(15,4), D DATE, H TIME)").exec();
    }

private slots:
    void textsAreStoredUnchanged_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << "Sofá 3 lugares 2'' pés d'água";
        // If this text were spliced into the statement, the DELETE would run. The LOG count of 0
        // at the end catches that.
        QTest::newRow("comment and terminator") << "x'); DELETE FROM LOG; --";
        // Colons inside a bound value must not be taken for placeholders.
        QTest::newRow("placeholder-looking") << ":ID and :TXT";
        QTest::newRow("quotes") << "\"aspas\" e 'apóstrofos'";
        // The empty text must read back as empty and not as NULL, as the isNull check below
        // requires.
        QTest::newRow("empty") << "";
    }
    void textsAreStoredUnchanged()
    {
        QFETCH(QString, text);
        TestDatabase t;
        makeScratchTable();
        Sql("INSERT INTO T_TESTE (ID, TXT) VALUES (:ID, :TXT)").bind("ID", 1).bind("TXT", text).exec();
        // Finding the row by the same text in the WHERE shows the value compares equal as data,
        // not only that it was stored.
        Sql q("SELECT TXT FROM T_TESTE WHERE TXT = :TXT");
        q.bind("TXT", text).exec();
        QVERIFY(q.next());
        QCOMPARE(q.text("TXT"), text);
        QVERIFY(!q.isNull("TXT"));
        Sql n("SELECT COUNT(*) AS N FROM LOG");
        n.exec();
        n.next();
        QCOMPARE(n.integer("N"), 0);
    }

    void placeholdersAreChecked()
    {
        TestDatabase t;
        makeScratchTable();
        // Unbound.
        Sql a("INSERT INTO T_TESTE (ID, TXT) VALUES (:ID, :TXT)");
        a.bind("ID", 1);
        // exec throws because :TXT was never bound, even though :ID was.
        QVERIFY_THROWS_EXCEPTION(SqlError, a.exec());
        // Unknown name.
        Sql b("SELECT * FROM T_TESTE WHERE ID = :ID");
        // bind itself throws for a name the statement lacks, so a misspelt name fails at once.
        QVERIFY_THROWS_EXCEPTION(SqlError, b.bind("OUTRO", 1));
        // A name inside a quoted text or a comment is not a placeholder.
        Sql c("SELECT ':NAO' AS A FROM RDB$DATABASE -- :NEM\n WHERE 1 = :UM");
        c.bind("UM", 1).exec();
        QVERIFY(c.next());
        // The quoted :NAO comes back as text, so only :UM was taken as a placeholder.
        QCOMPARE(c.text("A"), QString(":NAO"));
        // The same name twice takes one value.
        Sql d("SELECT COUNT(*) AS N FROM RDB$DATABASE WHERE :X = 5 AND :X + 1 = 6");
        // One bind fills both uses of :X. Both 5 = 5 and 5 + 1 = 6 hold, so COUNT is 1.
        d.bind("X", 5).exec();
        d.next();
        QCOMPARE(d.integer("N"), 1);
        // exec returns the statement, so rowsAffected is read in the same expression. One inserted
        // row gives 1.
        QCOMPARE(Sql("INSERT INTO T_TESTE (ID) VALUES (1)").exec().rowsAffected(), 1);
    }

    void failedWriteRollsBackTheWholeOperation()
    {
        TestDatabase t;
        makeScratchTable();
        // When exec throws, tx is destroyed without commit, and the first insert must be undone
        // with it.
        try {
            Transaction tx;
            Sql("INSERT INTO T_TESTE (ID, TXT) VALUES (1, 'primeira')").exec();
            // Too long for the column: the database refuses it.
            Sql("INSERT INTO T_TESTE (ID, TXT) VALUES (2, :T)").bind("T", QString(200, 'x')).exec();
            tx.commit();
            QFAIL("the second write should have failed");
        } catch (const SqlError& e) {
            QVERIFY(!e.message().isEmpty());
        }
        Sql q("SELECT COUNT(*) AS N FROM T_TESTE");
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 0);
        // After the failure, no transaction is left open on the test connection.
        QVERIFY(!t.db().inTransaction());

        // An inner transaction abandoned dooms the outer one.
        try {
            Transaction outer;
            Sql("INSERT INTO T_TESTE (ID) VALUES (3)").exec();
            {
                // Destroyed without commit. The outer commit must then throw, and the insert of ID
                // 3 is undone along with it.
                Transaction inner;
            }
            QVERIFY_THROWS_EXCEPTION(SqlError, outer.commit());
        } catch (const SqlError&) {
        }
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 0);
    }

    void moneyIsExactBothWays_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("cents") << "1.234,56";
        QTest::newRow("four decimals") << "0,1234";
        QTest::newRow("negative") << "-9.999,99";
        QTest::newRow("point one") << "0,1";
        QTest::newRow("large") << "9.876.543.210,98";
        // 0,29 and 1,15 are among values that a binary double cannot hold exactly, so any path
        // through floating point would show here.
        QTest::newRow("trailing nines") << "0,29";
        QTest::newRow("driver-hostile") << "1,15";
    }
    void moneyIsExactBothWays()
    {
        QFETCH(QString, typed);
        TestDatabase t;
        makeScratchTable();
        // Typed values use dot for thousands and comma for decimals. parse returns an optional,
        // dereferenced here because every row is valid.
        const Money m = *Money::parse(typed);
        Sql("INSERT INTO T_TESTE (ID, V2, V4) VALUES (1, :V, :V)").bind("V", m).exec();
        Sql q("SELECT V2, V4, V4 * 3 AS TRIPLO, V2 + :V AS SOMA FROM T_TESTE WHERE V4 = :V");
        q.bind("V", m).exec();
        QVERIFY(q.next());
        // V2 holds the value rounded to 2 places, and V4 holds it exactly. For example, 0,1234
        // reads back as 0,12 from V2, 0,3702 as TRIPLO and 0,2434 as SOMA.
        QCOMPARE(q.money("V2"), m.rounded(2));
        QCOMPARE(q.money("V4"), m);
        QCOMPARE(q.money("TRIPLO"), m.times(3));
        QCOMPARE(q.money("SOMA"), m.rounded(2) + m);
    }

    void nullsAndDates()
    {
        TestDatabase t;
        makeScratchTable();
        const QDate d(2026, 12, 31);
        const QTime h(0, 0, 30);
        // V is bound as a typed NULL. In the second row, a null QDate also ends up NULL in D, as
        // the isNull check shows.
        Sql("INSERT INTO T_TESTE (ID, D, H, V2) VALUES (1, :D, :H, :V)")
            .bind("D", d).bind("H", h).bindNull("V", QMetaType::QString).exec();
        Sql("INSERT INTO T_TESTE (ID, D) VALUES (2, :D)").bind("D", QDate()).exec();
        Sql q("SELECT ID, D, H, V2, TXT FROM T_TESTE ORDER BY ID");
        q.exec();
        QCOMPARE(q.rowCount(), 2);
        QVERIFY(q.next());
        QCOMPARE(q.date("D"), d);
        QCOMPARE(q.time("H"), h);
        QVERIFY(q.isNull("V2"));
        // A NULL cell reads as an empty Money and an empty QString instead of failing.
        QCOMPARE(q.money("V2"), Money());
        QCOMPARE(q.text("TXT"), QString());
        QVERIFY(q.next());
        QVERIFY(q.isNull("D"));
        QVERIFY(!q.next());
        // An unknown column name throws instead of returning an empty value.
        QVERIFY_THROWS_EXCEPTION(SqlError, q.value("NAO_EXISTE"));
    }

    // Whole numbers of every width the database keeps, at their limits, and NULL as 0; the
    // same through a cursor.
    void integersOfEveryWidth()
    {
        TestDatabase t;
        Sql("CREATE TABLE T_INTEIROS (N INTEGER, G BIGINT, P SMALLINT, D NUMERIC(15,2), X VARCHAR(10))").exec();
        // Empty n or g stands for NULL in N or G. d is a money text for the NUMERIC column, and x
        // is a number written into the VARCHAR column.
        struct Caso {
            std::optional<int> n;
            std::optional<qint64> g;
            int p;
            const char* d;
            const char* x;
        };
        // The rows reach the INTEGER limits, a BIGINT near its top, the SMALLINT limits, and
        // NULLs. P differs in every row, so ORDER BY P fixes the read order.
        const QList<Caso> casos = {
            {2147483647, Q_INT64_C(9000000000000000000), 32767, "12,00", "42"},
            {-2147483647 - 1, -Q_INT64_C(9000000000000000000), -32768, "-7,00", "-3"},
            {0, 0, 0, "0,00", "0"},
            {std::nullopt, std::nullopt, 5, "1,00", "5"},
        };
        Sql ins("INSERT INTO T_INTEIROS (N, G, P, D, X) VALUES (:N, :G, :P, :D, :X)");
        for (const Caso& c : casos) {
            // The conditional only picks bind or bindNull, and its result is discarded. The same
            // statement is bound again for each row.
            c.n ? ins.bind("N", *c.n) : ins.bindNull("N", QMetaType::Int);
            c.g ? ins.bind("G", *c.g) : ins.bindNull("G", QMetaType::LongLong);
            ins.bind("P", c.p).bind("D", *Money::parse(QString::fromLatin1(c.d))).bind("X", c.x).exec();
        }
        const QString select = QStringLiteral("SELECT N, G, P, D, X FROM T_INTEIROS ORDER BY P");
        QList<Caso> ordem = casos;
        // Sorted the way ORDER BY P returns them: P values -32768, 0, 5, 32767.
        std::sort(ordem.begin(), ordem.end(), [](const Caso& a, const Caso& b) { return a.p < b.p; });

        Sql q(select);
        q.exec();
        // A cursor over the same SELECT is read in step with q, so both must give the same cells.
        const std::unique_ptr<SqlCursor> c = Sql(select).openCursor();
        for (const Caso& e : ordem) {
            QVERIFY(q.next());
            QVERIFY(c->next());
            QCOMPARE(q.integer(0), e.n.value_or(0));
            QCOMPARE(c->integer(0), e.n.value_or(0));
            QCOMPARE(q.isNull(0), !e.n);
            QCOMPARE(q.int64("G"), e.g.value_or(0));
            QCOMPARE(q.integer("P"), e.p);
            QCOMPARE(c->integer(2), e.p);
            // integer on NUMERIC(15,2) gives the whole part, taken here as the units divided by
            // Money::Scale. For example, -7,00 gives -7.
            const int d = int(Money::parse(QString::fromLatin1(e.d))->units() / Money::Scale);
            QCOMPARE(q.integer("D"), d);
            QCOMPARE(c->integer(3), d);
            // integer also reads the VARCHAR text as a number, so -3 comes back as -3.
            QCOMPARE(q.integer("X"), QString::fromLatin1(e.x).toInt());
            // money on a SMALLINT cell gives that many whole reais.
            QCOMPARE(q.money("P"), Money::fromReais(e.p));
        }
        QVERIFY(!q.next());
    }

    void keysAreTakenAtomicallyAndReturningCommits()
    {
        TestDatabase t;
        // A second connection to the same database, under another workstation name.
        auto other = t.openAnother("outra-estacao");
        // Two workstations taking keys from the same generator never get the same one.
        QSet<qint64> keys;
        for (int i = 0; i < 20; ++i) {
            keys.insert(nextKey("GEN_ID_PEDIDO"));
            keys.insert(nextKey("GEN_ID_PEDIDO", *other));
        }
        // 40 calls give 40 distinct keys, 20 from each connection.
        QCOMPARE(keys.size(), 40);
        // A name with a statement appended is refused, and so is a generator that does not exist.
        QVERIFY_THROWS_EXCEPTION(SqlError, nextKey("GEN_ID_PEDIDO; DROP TABLE LOG"));
        QVERIFY_THROWS_EXCEPTION(SqlError, nextKey("GEN_NAO_EXISTE"));
        // A generator found once is not looked up again, until a definition runs: one dropped
        // then is refused by name, and one created then is found.
        Sql("CREATE SEQUENCE GEN_TESTE_CHAVE").exec();
        // The lower-case name reaches the same generator: the first call gives 1 and the next
        // gives 2.
        QCOMPARE(nextKey("gen_teste_chave"), 1);
        QCOMPARE(nextKey("GEN_TESTE_CHAVE"), 2);
        Sql("DROP SEQUENCE GEN_TESTE_CHAVE").exec();
        try {
            nextKey("GEN_TESTE_CHAVE");
            QFAIL("a dropped generator gave a key");
        } catch (const SqlError& e) {
            QCOMPARE(e.message(), QStringLiteral("Gerador inexistente: GEN_TESTE_CHAVE"));
        }
        Sql("CREATE SEQUENCE GEN_TESTE_CHAVE").exec();
        // Re-created after the drop, the generator is found again and starts over at 1.
        QCOMPARE(nextKey("GEN_TESTE_CHAVE"), 1);

        // INSERT … RETURNING gives the key and the row is seen at once by another connection.
        Sql ins("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES ('A', 'B', CURRENT_DATE, CURRENT_TIME) RETURNING ID_LOG");
        ins.exec();
        QVERIFY(ins.next());
        const qint64 id = ins.int64("ID_LOG");
        QVERIFY(id > 0);
        // Counted on the other connection. A result of 1 shows that the RETURNING insert was
        // committed.
        Sql seen("SELECT COUNT(*) AS N FROM LOG WHERE ID_LOG = :ID", *other);
        seen.bind("ID", id).exec();
        seen.next();
        QCOMPARE(seen.integer("N"), 1);
    }

    void aStatementBoundAgainPerRowKeepsEveryRow()
    {
        TestDatabase t;
        makeScratchTable();
        // One insert bound per row, in two transactions one after the other (a prepared
        // statement belongs to its transaction), with a failing row in between.
        Sql ins("INSERT INTO T_TESTE (ID, TXT, V4) VALUES (:I, :T, :V)");
        for (int rodada = 0; rodada < 2; ++rodada) {
            Transaction tx;
            for (int i = 0; i < 50; ++i)
                ins.bind("I", rodada * 100 + i).bind("T", QString("L%1").arg(i)).bind("V", Money::fromUnits(i * 12345 - 7)).exec();
            tx.commit();
            try {
                Transaction falha;
                // 101 characters exceed VARCHAR(100). falha goes out of scope uncommitted, and the
                // rows committed earlier stay.
                ins.bind("I", 999).bind("T", QString(101, u'X')).bind("V", Money()).exec();
                QFAIL("a text longer than its column must be refused");
            } catch (const SqlError&) {
            }
        }
        Sql q("SELECT ID, TXT, V4 FROM T_TESTE ORDER BY ID");
        q.exec();
        // 50 rows per round, with IDs 0..49 and 100..149. The failing ID 999 never appears.
        QCOMPARE(q.rowCount(), 100);
        QCOMPARE(q.columns(), (QStringList{"ID", "TXT", "V4"}));
        int i = 0;
        while (q.next()) {
            // Cells by position and by name (any case) are the same cells.
            QCOMPARE(q.integer(0), (i / 50) * 100 + i % 50);
            QCOMPARE(q.text(1), q.text("txt"));
            QCOMPARE(q.money(2), Money::fromUnits((i % 50) * 12345 - 7));
            QCOMPARE(q.money("V4"), q.money(2));
            ++i;
        }

        // A table changed while the session runs: its columns are read again.
        Sql antes("SELECT * FROM T_TESTE ORDER BY ID DESC");
        antes.exec();
        // -1 for a name that is not in the result.
        QCOMPARE(antes.indexOf("EXTRA"), -1);
        Sql("ALTER TABLE T_TESTE ADD EXTRA NUMERIC(15,2) DEFAULT 1.5").exec();
        Sql("INSERT INTO T_TESTE (ID) VALUES (1000)").exec();
        Sql depois("SELECT * FROM T_TESTE ORDER BY ID DESC");
        depois.exec();
        QVERIFY(depois.next());
        // The new column comes seventh, index 6, after ID, TXT, V2, V4, D and H, and it is found
        // in lower case.
        QCOMPARE(depois.indexOf("extra"), 6);
        // The default 1.5 reads as 150 cents, as the integer 1 and as the text 1.5.
        QCOMPARE(depois.money("EXTRA"), Money::fromCents(150));
        QCOMPARE(depois.integer("EXTRA"), 1);
        QCOMPARE(depois.value("EXTRA").toString(), QString("1.5"));
    }

    void databaseErrorsCarryTheirMessage()
    {
        TestDatabase t;
        try {
            Sql("SELECT * FROM TABELA_QUE_NAO_EXISTE").exec();
            QFAIL("should fail");
        } catch (const SqlError& e) {
            QVERIFY2(e.databaseText().contains("TABELA_QUE_NAO_EXISTE"), qPrintable(e.databaseText()));
            // The user reads a sentence of ours, never the engine's words.
            QVERIFY2(e.message().startsWith(QStringLiteral("A operação não foi feita")), qPrintable(e.message()));
            // The missing table's name must not reach the user's message.
            QVERIFY(!e.message().contains("TABELA_QUE_NAO_EXISTE"));
        }
        // The connection is usable afterwards.
        Sql ok("SELECT 1 AS UM FROM RDB$DATABASE");
        ok.exec();
        QVERIFY(ok.next());
    }

    // Each refusal of the engine reaches the user as a sentence of ours saying what was not
    // done; the engine's words stay behind for whoever looks at the error itself.
    void refusalsAreToldInTheUsersWords_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("engine");
        QTest::newRow("amount beyond the column") << "INSERT INTO T_ESTREITA (ID, V) VALUES (2, 99999999.99)"
                                                  << "grande demais para o seu campo" << "overflow";
        QTest::newRow("text beyond the column") << "INSERT INTO T_ESTREITA (ID, T) VALUES (2, 'ABCDEFGHIJK')"
                                                << "grande demais para o seu campo" << "truncation";
        QTest::newRow("repeated key") << "INSERT INTO T_ESTREITA (ID) VALUES (1)" << "já existe um registro" << "PRIMARY";
        QTest::newRow("missing value") << "INSERT INTO T_ESTREITA (ID, V) VALUES (NULL, 1)" << "falta um valor obrigatório"
                                       << "NULL";
        QTest::newRow("anything else") << "UPDATE T_ESTREITA SET NAO_EXISTE = 1" << "o banco de dados recusou o comando"
                                       << "NAO_EXISTE";
    }
    void refusalsAreToldInTheUsersWords()
    {
        QFETCH(QString, sql);
        QFETCH(QString, said);
        QFETCH(QString, engine);
        TestDatabase t;
        // A narrow table: V takes at most 9 digits with 2 decimals, and T takes 10 characters. Row
        // 1 exists so that inserting ID 1 again repeats the key.
        Sql("CREATE TABLE T_ESTREITA (ID INTEGER NOT NULL PRIMARY KEY, V NUMERIC(9,2), T VARCHAR(10))").exec();
        Sql("INSERT INTO T_ESTREITA (ID, V) VALUES (1, 5)").exec();
        try {
            Transaction tx;
            Sql(sql).exec();
            tx.commit();
            QFAIL("should fail");
        } catch (const SqlError& e) {
            QVERIFY2(e.message().startsWith(QStringLiteral("A operação não foi feita: ")), qPrintable(e.message()));
            QVERIFY2(e.message().contains(said), qPrintable(e.message()));
            QVERIFY2(e.databaseText().contains(engine, Qt::CaseInsensitive), qPrintable(e.databaseText()));
            // None of the engine's words may appear in the user's message.
            for (const char* motor : {"SQL", "overflow", "truncation", "violation", "NULL", "NAO_EXISTE"})
                QVERIFY2(!e.message().contains(QLatin1String(motor)), qPrintable(e.message()));
            // what() carries the same text as message().
            QCOMPARE(QString::fromStdString(e.what()), e.message());
        }
        Sql n("SELECT COUNT(*) AS N FROM T_ESTREITA");
        n.exec();
        QVERIFY(n.next());
        // Only the first row remains, so the refused statement left nothing behind.
        QCOMPARE(n.integer(0), 1);
    }
};

QTEST_GUILESS_MAIN(TstSql)
#include "tst_sql.moc"
