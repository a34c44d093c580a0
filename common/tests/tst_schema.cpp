/*
 * Checks the schema a new test database is created with. It covers the tables, generators,
 * procedures and view it must hold, the rows it starts with, the nullability of ANULACAO's
 * columns, and the password columns. Catalogue queries read the RDB$ system tables. The helper
 * names returns the trimmed NOME column of every row, and count returns the integer N of the first
 * row. Each test builds its own TestDatabase before its first query.
 */
#include "PasswordHash.h"
#include "Sql.h"
#include "TestDatabase.h"

#include <QTest>

namespace {

QStringList names(const QString& text)
{
    Sql q(text);
    q.exec();
    QStringList out;
    // Catalogue names are fixed-width CHAR columns padded with spaces, so trimming is needed
    // before comparing them with plain names.
    while (q.next())
        out << q.text("NOME").trimmed();
    return out;
}

int count(const QString& text)
{
    Sql q(text);
    q.exec();
    // Only the first row is read. Callers alias their COUNT(*) as N.
    q.next();
    return q.integer("N");
}

} // namespace

class TstSchema : public QObject {
    Q_OBJECT
private slots:
    void everyObjectExists()
    {
        TestDatabase t;
        // User tables only: a system flag that is null or zero, and no view BLR, which leaves
        // views out.
        const QStringList tables = names("SELECT RDB$RELATION_NAME AS NOME FROM RDB$RELATIONS "
                                         "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL");
        const QStringList expected = {
            "LOG", "CHAT", "PONTO", "PARAMETROS", "USUARIO", "ANULACAO",
            "PRODUTO", "ESTOQUE", "COR_PRODUTO", "COR_ESTOFADO", "AUX_ALTERACAO", "CONJUNTO",
            "PRODUTO_CONJUNTO", "MATERIA", "COR", "ESTOFADO", "MATERIA_PRODUTO", "MATERIA_COR",
            "MATERIA_ESTOFADO", "PRODUTO_CONJUNTO_PEDIDO", "CALCULO_CUSTO", "EMPRESA",
            "INTEGRACAO_PRODUTO", "INTEGRACAO_ESTOQUE",
            "CLIENTE", "RECEBER", "RECEBER_DETALHE", "HISTORICO_CREDIARIO", "RET_CAIXA", "COBRANCA",
            "CHEQUE", "ADIC_CAIXA",
            "PEDIDO", "FUNCIONARIO_PAGAMENTO", "ROYAULTS_PAGAMENTO", "PREVENDA", "CAIXA", "VENDA",
            "TIPO", "PENDENCIA", "NOVOPEDIDO",
            "PAGAR", "PAGAR_DETALHE", "FORNECEDOR", "ENTRADA_PRODUTO", "ITENS_ENTRADA_PRODUTO",
            "ENTRADA_MATERIA", "ITENS_ENTRADA_MATERIA", "SOL_COMPRA", "ITENS_SOL_COMPRA",
            "ITENS_FORNECEDORES",
            "REPASSE", "REPASSE_PEDIDO", "OS", "OS_ITEM", "PONTOS_CELULA", "CELULA",
            "FUNCIONARIO", "FERIADO"};
        // Only presence is checked, so extra tables in the database do not fail the test.
        for (const QString& name : expected)
            QVERIFY2(tables.contains(name), qPrintable("missing table " + name));

        const QStringList generators = names("SELECT RDB$GENERATOR_NAME AS NOME FROM RDB$GENERATORS");
        for (const char* g : {"GEN_ID_PRODUTO", "GEN_ID_PONTO", "GEN_ID_RECEBER_DETALHE", "GEN_COD_GERAL_CHEQUE",
                              "GEN_ID_PAGAR", "GEN_ID_PAGAR_DETALHE", "GEN_ID_ENTRADA_PRODUTO",
                              "GEN_ID_ENTRADA_MATERIA", "GEN_ID_SOL_COMPRA", "GEN_ID_OS"})
            QVERIFY2(generators.contains(g), g);

        const QStringList procedures = names("SELECT RDB$PROCEDURE_NAME AS NOME FROM RDB$PROCEDURES");
        for (const char* p : {"SP_CONS_PRODUCAO_GERAL", "SP_CONS_PRODUCAO_CONJ", "SP_CONS_PRODUCAO_PINTURA",
                              "SP_CONS_PRODUCAO_ESTOFADO", "SP_CONS_PRODUCAO_ESTOFADO_SEP",
                              "SP_CONS_PRODUCAO_MACARRAO", "SP_CONS_CONSUMO_MATERIA"})
            QVERIFY2(procedures.contains(p), p);

        // The view is looked up in the same catalogue as the tables, picked out by having a view
        // BLR.
        QCOMPARE(count("SELECT COUNT(*) AS N FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VW_CALCULO_CUSTO' "
                       "AND RDB$VIEW_BLR IS NOT NULL"), 1);
        // The view and the procedures can be read on an empty database.
        Sql("SELECT * FROM VW_CALCULO_CUSTO").exec();
        // Nothing is checked on the results. These lines pass if exec does not throw on the empty
        // schema.
        Sql("SELECT * FROM SP_CONS_PRODUCAO_GERAL('1')").exec();
        // The date arguments are written month first.
        Sql("SELECT * FROM SP_CONS_CONSUMO_MATERIA('01/01/2026', '12/31/2026')").exec();
    }

    void defaultRows()
    {
        TestDatabase t;
        // MAX over the single row lets one query return the row count and both default values.
        Sql p("SELECT COUNT(*) AS N, MAX(SCRIPT) AS SCRIPT, MAX(ALIQUOTA_PADRAO) AS ALIQ FROM PARAMETROS");
        p.exec();
        p.next();
        QCOMPARE(p.integer("N"), 1);
        QCOMPARE(p.integer("SCRIPT"), 263);
        QCOMPARE(p.text("ALIQ"), QString("II"));

        QCOMPARE(count("SELECT COUNT(*) AS N FROM COR WHERE ID_COR = 1 AND COR = 'XXXXX'"), 1);
        QCOMPARE(count("SELECT COUNT(*) AS N FROM ESTOFADO WHERE ID_ESTOFADO = 1 AND COR = 'XXXXX'"), 1);
        QCOMPARE(count("SELECT COUNT(*) AS N FROM PRODUTO WHERE ID_PRODUTO = 1"), 1);
        // The default client, supplier and employee rows share the same all-zero document key.
        QCOMPARE(count("SELECT COUNT(*) AS N FROM CLIENTE WHERE ID_CLIENTE = '000.000.000-00'"), 1);
        QCOMPARE(count("SELECT COUNT(*) AS N FROM FORNECEDOR WHERE ID_FORNECEDOR = '000.000.000-00'"), 1);
        QCOMPARE(count("SELECT COUNT(*) AS N FROM FUNCIONARIO WHERE ID_FUNCIONARIO = '000.000.000-00'"), 1);

        // The first user holds every right and a salted hash of the password chosen at creation.
        Sql u("SELECT * FROM USUARIO");
        u.exec();
        QCOMPARE(u.rowCount(), 1);
        u.next();
        QCOMPARE(u.integer("ID_USUARIO"), 1);
        QCOMPARE(u.text("LOGIN"), QString("ADMIN"));
        for (const char* r : {"INCLUI", "ALTERA", "EXCLUI", "CONSULTA", "IMPRIME", "UTILITARIOS", "PARAMETROS",
                              "MOVIMENTOS", "USUARIOS", "ACESSO_TOTAL", "RELATORIOS_PARTIC"})
            QCOMPARE(u.text(r), QString("S"));
        const QString stored = u.text("SENHA");
        // The plain password must not appear in the stored value. verify accepts the password
        // upper-cased and rejects another word.
        QVERIFY(!stored.contains(TestDatabase::adminPassword()));
        QVERIFY(PasswordHash::verify(TestDatabase::adminPassword().toUpper(), stored));
        QVERIFY(!PasswordHash::verify("OUTRA", stored));

        // New keys follow the default rows.
        Sql c("INSERT INTO COR (COR) VALUES ('AZUL') RETURNING ID_COR");
        c.exec();
        c.next();
        // Key 2 for both a new colour and a new user shows that the key sources continue after the
        // default row with key 1.
        QCOMPARE(c.integer("ID_COR"), 2);
        Sql us("INSERT INTO USUARIO (LOGIN) VALUES ('JOAO') RETURNING ID_USUARIO");
        us.exec();
        us.next();
        QCOMPARE(us.integer("ID_USUARIO"), 2);
    }

    void everyRecycleBinColumnRefusesNull()
    {
        TestDatabase t;
        const QStringList cols = names("SELECT RDB$FIELD_NAME AS NOME FROM RDB$RELATION_FIELDS "
                                       "WHERE RDB$RELATION_NAME = 'ANULACAO' AND RDB$FIELD_NAME <> 'ID_ANULACAO' "
                                       "AND RDB$FIELD_NAME <> 'TIPO_ENTRADA'");
        // ANULACAO has 22 columns: these 20 plus ID_ANULACAO and TIPO_ENTRADA, which are left out
        // and handled apart.
        QCOMPARE(cols.size(), 20);
        // The purchase kind beside ID_ENTRADA is no entity: 'M' unless a purchase says 'P'.
        QVERIFY_THROWS_EXCEPTION(SqlError, Sql("INSERT INTO ANULACAO (TIPO_ENTRADA) VALUES (NULL)").exec());
        // A row naming one entity: every other column reads 0 / '0'.
        Sql("INSERT INTO ANULACAO (ID_MATERIA) VALUES (7)").exec();
        // Only ID_MATERIA was given, so each of the other columns must have taken a non-null
        // default that reads as 0.
        Sql row("SELECT * FROM ANULACAO");
        row.exec();
        row.next();
        for (const QString& c : cols) {
            QVERIFY2(!row.isNull(c), qPrintable(c));
            if (c != "ID_MATERIA")
                QCOMPARE(row.text(c), QString("0"));
        }
        // An explicit NULL is refused, column by column. The names come from the catalogue above.
        for (const QString& c : cols) {
            // Each insert sets one column to NULL and leaves the rest to their defaults, so the
            // refusal comes from that column's own rule.
            const QString text = QStringLiteral("INSERT INTO ANULACAO (") + c + QStringLiteral(") VALUES (NULL)");
            QVERIFY_THROWS_EXCEPTION(SqlError, Sql(text).exec());
        }
    }

    void passwordColumnsHoldAHash()
    {
        TestDatabase t;
        const QString hash = PasswordHash::make("X");
        // One hash is written into all three password columns, showing each accepts a value of
        // that length. Only USUARIO.SENHA is read back and compared.
        Sql("UPDATE USUARIO SET SENHA = :S WHERE ID_USUARIO = 1").bind("S", hash).exec();
        Sql("UPDATE PARAMETROS SET SENHA_FECHAR = :S, ACESSO_ESPECIAL = :S").bind("S", hash).exec();
        Sql q("SELECT SENHA FROM USUARIO WHERE ID_USUARIO = 1");
        q.exec();
        q.next();
        QCOMPARE(q.text("SENHA"), hash);
    }
};

QTEST_GUILESS_MAIN(TstSchema)
#include "tst_schema.moc"
