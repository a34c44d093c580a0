/*
 * Tests the migration into the target tables from two sources: another program's database file,
 * and fixed-width text exports. It drives both the MigracaoBD calls and the TFrmMigracaoBD form.
 * Each test first builds its source, either a fresh database through BancoAntigo or text files
 * through registro and arquivoDos. It then opens a TestDatabase as the target, seeds it with
 * alvoComDados, runs the import and compares query results as "|"-joined rows. Failure cases take
 * estado() before and after, so a refused source must leave every counted table unchanged and show
 * exactly one message. init and cleanup reset the session around each test so rights never leak
 * between tests.
 */
#include "ArquivosTeste.h"
#include "DatabaseCreator.h"
#include "Dialogs.h"
#include "MigracaoBD.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasFerramentas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "TextFile1252.h"
#include "UnitMigracaoBD.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The other program's database, made by the test with the tables the migration reads. The
// customer's name column names no character set (Windows-1252 bytes); the rest are UTF8.
struct BancoAntigo {
    // Path of the source file inside the caller's folder; every later connection is opened from it
    // alone.
    QString caminho;
    // comTitulos false leaves TITREC out, which is how the missing-table case is built.
    explicit BancoAntigo(const QString& pasta, bool comTitulos = true)
        : caminho(QDir(pasta).filePath("ANTIGO.GDB"))
    {
        const ConnectionSettings s = ConnectionSettings::load(QString(), caminho);
        QString erro;
        // Any failure to create or open the source ends the test at once with the database's
        // reason, so later steps never run on a half-made fixture.
        if (!DatabaseCreator::createEmpty(s, &erro))
            falharTeste(QString::asprintf("source database: %s", qPrintable(erro)));
        Database db(QStringLiteral("Fixture"));
        if (!db.open(s, &erro))
            falharTeste(QString::asprintf("source database: %s", qPrintable(erro)));
        // Only the columns the migration reads are created. Their widths matter to the refusal
        // cases: a 31-character city fits this VARCHAR(60) but is refused when migrated.
        QStringList ddl{
            "CREATE TABLE CLIENTE (NOME VARCHAR(90) CHARACTER SET NONE, CPFCGC VARCHAR(18), NOMEFANT VARCHAR(50), "
            "INSCEST VARCHAR(20), ENDERECO VARCHAR(100), BAIRRO VARCHAR(20), CIDADE VARCHAR(60), ESTADO CHAR(2), "
            "CEP VARCHAR(9), FONE VARCHAR(13), FAX VARCHAR(13), CONTATO VARCHAR(20), LIMCRE NUMERIC(15,2), "
            "EMPRESADP VARCHAR(50), SALARIO NUMERIC(15,2), IDENTIDADE VARCHAR(20), ORGAO VARCHAR(6), DTNASC DATE, "
            "CIVIL CHAR(1), PAI VARCHAR(90), MAE VARCHAR(90), NACIONALID VARCHAR(30), NATURALID VARCHAR(30), "
            "CARGO VARCHAR(30), INCLUSAO DATE, OBSERV1 VARCHAR(250), CLIFOR CHAR(1))",
            "CREATE TABLE PRODUTOS (COD_COMPL INTEGER, DESCRICAO VARCHAR(60), PRCOMPRA NUMERIC(15,2), "
            "PRECO NUMERIC(15,2), PRECO2 NUMERIC(15,2), COMPLEM1 VARCHAR(20), TIPO CHAR(1))",
            "CREATE TABLE SALDO (PRODUTO INTEGER, FISICOOF NUMERIC(15,3), FISICOGR NUMERIC(15,3))"};
        if (comTitulos)
            ddl << "CREATE TABLE TITREC (DPRCLIENTE VARCHAR(18), DTVENCIMEN DATE, DTQUITACAO DATE, "
                   "VALORPAGAR NUMERIC(15,2), DPRSTATUS CHAR(1))";
        // Each statement runs on its own, in list order, on the connection opened above.
        for (const QString& s : ddl)
            Sql(s, db).exec();
    }

    // Runs statements on the source, values bound.
    void executar(const QString& sql, Valores valores = {})
    {
        // A new connection per call, so callers never hold one of their own between statements.
        Database db(QStringLiteral("Fixture"));
        QString erro;
        if (!db.open(ConnectionSettings::load(QString(), caminho), &erro))
            falharTeste(QString::asprintf("source database: %s", qPrintable(erro)));
        Sql q(sql, db);
        // ligar binds each named value in valores to q before the statement runs.
        ligar(q, valores).exec();
    }

    // Every customer gets the same fixed registration, limit 500 and inclusion date; the migration
    // test expects exactly these values copied. clifor "F" makes the row a supplier in the target
    // instead of a customer.
    void cliente(const QString& nome, const QString& doc, const QString& clifor = "C", const QString& cidade = "CIDADE")
    {
        // The cast stores the name's characters in that set inside the untyped column, so the
        // migration must read those bytes back as Windows-1252 to get the same text.
        executar("INSERT INTO CLIENTE (NOME, CPFCGC, INSCEST, IDENTIDADE, CIDADE, LIMCRE, CLIFOR, INCLUSAO) "
                 "VALUES (CAST(:N AS VARCHAR(90) CHARACTER SET WIN1252), :D, 'INSC', 'RG', :C, 500, :F, '2009-03-04')",
                 {{"N", nome}, {"D", doc}, {"C", cidade}, {"F", clifor}});
    }
};

// The six tables the migration empties and fills, and the audit rows.
QString estado()
{
    // One text summarising the counts of these tables; equal before and after means a refused
    // import wrote nothing and logged nothing.
    return contagens({"CLIENTE", "FORNECEDOR", "PRODUTO", "ESTOQUE", "RECEBER", "RECEBER_DETALHE", "LOG"});
}

// What the target held before: a customer, a supplier, a product with stock, an account.
void alvoComDados()
{
    // None of these rows appears in the expected results of a successful migration, which proves
    // the tables are emptied first; in the refusal tests they must still be there.
    Sql("INSERT INTO CLIENTE (ID_CLIENTE, NOME) VALUES ('111.111.111-11', 'VELHO')").exec();
    Sql("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES ('222.222.222-22', 'VELHO')").exec();
    // The migrated products in the first test get keys 3 and 4, after this product's key, and
    // product 1 is kept.
    const int p = novoProduto("VELHO");
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 9, 9)",
             {{"P", p}});
    Sql("INSERT INTO RECEBER (ID_RECEBER, VALOR) VALUES (1, 5)").exec();
    Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR) VALUES (1, 5)").exec();
}

// A fixed-width DOS record: each (position, text) placed in a line of blanks.
QString registro(int largura, std::initializer_list<std::pair<int, QString>> campos)
{
    // Positions are 1-based, as the error messages quote them. For example, {2, "0001"} fills
    // columns 2 to 5, so a name placed at 6 follows it directly.
    QString l(largura, u' ');
    // replace overwrites exactly t.size() characters, so the width stays largura as long as each
    // field ends inside the line.
    for (const auto& [pos, t] : campos)
        l.replace(pos - 1, t.size(), t);
    return l;
}

// 905 is the width the customer file's messages expect. The document at 210 is the field quoted as
// positions 210-227.
QString clienteDos(const QString& codigo, const QString& nome, const QString& doc)
{
    return registro(905, {{2, codigo}, {6, nome}, {180, "CIDADE"}, {200, "SP"}, {210, doc}, {656, "OBS"}});
}

// The sale price sits at 69, the field quoted as positions 69-90. The retail price is always
// "20,00", which arrives as VALOR_VAREJO 20. Cutting a record to 640 characters ends it inside the
// balance field at 632.
QString produtoDos(const QString& desc, const QString& un, const QString& venda, const QString& estoque,
                   const QString& custo, const QString& saldo)
{
    return registro(653, {{6, desc}, {41, un}, {69, venda}, {91, "20,00"}, {165, estoque}, {307, custo}, {632, saldo}});
}

// Records on lines 1, 3, 5 …; the lines between them are separators the migration skips.
QByteArray arquivoDos(const QStringList& registros)
{
    QStringList linhas;
    for (const QString& r : registros)
        linhas << r << QString(40, u'-');
    return juntar(linhas);
}

} // namespace

class TstMigracaoBD : public QObject {
    Q_OBJECT
private slots:
    // UTILITARIOS is the right the form checks before a text import, so each test starts with it
    // granted and one test turns it off.
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Sessao::atual().UTILITARIOS = true;
    }
    void cleanup() { Sessao::atual().limpar(); }

    // 11 digits take the pattern with type F and 14 digits the pattern with type J. Surrounding
    // blanks and existing punctuation are ignored. 13 digits, a letter or nothing at all give no
    // result.
    void documentsAreMaskedByTheirDigits_data()
    {
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("tipo");
        QTest::newRow("11 digits") << "12345678901" << "123.456.789-01" << "F";
        QTest::newRow("14 digits") << "12345678000195" << "12.345.678/0001-95" << "J";
        QTest::newRow("punctuated") << " 123.456.789-01 " << "123.456.789-01" << "F";
        QTest::newRow("13 digits") << "1234567800019" << "" << "";
        QTest::newRow("letters") << "1234567890A" << "" << "";
        QTest::newRow("empty") << "" << "" << "";
    }
    void documentsAreMaskedByTheirDigits()
    {
        QFETCH(QString, doc);
        QFETCH(QString, chave);
        QFETCH(QString, tipo);
        // A missing result compares as empty text, matching the empty expected columns of the
        // refused rows.
        const auto d = MigracaoBD::mascararDocumento(doc);
        QCOMPARE(d ? d->chave : QString(), chave);
        QCOMPARE(d ? d->tipoPessoa : QString(), tipo);
    }

    // The source holds three customers, one of them a supplier, three products and three titles.
    // The service product (type S) and the title with status C are left out, which gives 2
    // products and 2 accounts.
    void databaseMigrationFillsTheSixTablesAndKeepsTheDefaults()
    {
        QTemporaryDir dir;
        BancoAntigo antigo(dir.path());
        // The accented name goes through the Windows-1252 column and must come back as the same
        // text.
        antigo.cliente(QString::fromUtf8("JOÃO DA CONCEIÇÃO"), "12345678901");
        antigo.cliente("MOVEIS LTDA", "12345678000195");
        antigo.cliente("FORNECE", "98765432100", "F");
        antigo.executar("INSERT INTO PRODUTOS VALUES (10, 'SOFA', 100, 150.5, 160, 'AZUL', 'A')");
        antigo.executar("INSERT INTO PRODUTOS VALUES (11, 'MESA', 50, 70, 80, 'PINHO', 'A')");
        antigo.executar("INSERT INTO PRODUTOS VALUES (12, 'SERVICO', 0, 0, 0, '', 'S')");
        antigo.executar("INSERT INTO SALDO VALUES (10, 12.75, 3)");
        // Only the whole part is kept, toward zero: 12.75 becomes ESTOQUE 12 and -2.5 becomes
        // SALDO -2; FISICOOF feeds ESTOQUE and FISICOGR feeds SALDO.
        antigo.executar("INSERT INTO SALDO VALUES (11, 0, -2.5)");
        antigo.executar("INSERT INTO SALDO VALUES (12, 1, 1)");
        antigo.executar("INSERT INTO TITREC VALUES ('12345678901', '2010-02-10', NULL, 99.9, 'A')");
        antigo.executar("INSERT INTO TITREC VALUES ('12345678000195', '2010-01-10', '2010-01-15', 40, 'Q')");
        antigo.executar("INSERT INTO TITREC VALUES ('12345678901', '2010-03-10', NULL, 7, 'C')");

        TestDatabase t;
        alvoComDados();
        QString erro;
        // Reading and writing are separate steps. lerBancoNet yields the whole source, or nothing
        // with erro set, and only then does gravar touch the current target.
        const auto d = MigracaoBD::lerBancoNet(antigo.caminho, QString(), &erro);
        QVERIFY2(d, qPrintable(erro));
        // The label given here shows up in parentheses in the audit line checked at the end.
        const MigracaoBD::Resultado r = MigracaoBD::gravar(*d, "Net Informática");
        QCOMPARE(r.clientes, 2);
        QCOMPARE(r.fornecedores, 1);
        QCOMPARE(r.produtos, 2);
        QCOMPARE(r.contas, 2);

        // DTNASC and SALARIO are null in the source, so the defaults 1900-01-01 and 0 appear;
        // LIMCRE 500 becomes LIMITE and INCLUSAO becomes DATA_CADASTRO. '12.345…' sorts before
        // '123.4…' because '.' sorts before '3'.
        QCOMPARE(linhasDe("SELECT ID_CLIENTE, TRIM(TIPO_PESSOA), NOME, RG_INSC_EST, DATA_NASCIMENTO, DATA_CADASTRO, "
                          "RENDA, LIMITE, TRIM(SPC) FROM CLIENTE WHERE ID_CLIENTE <> '000.000.000-00' ORDER BY ID_CLIENTE"),
                 (QStringList{"12.345.678/0001-95|J|MOVEIS LTDA|INSC|1900-01-01|2009-03-04|0|500|N",
                              QString::fromUtf8("123.456.789-01|F|JOÃO DA CONCEIÇÃO|RG|1900-01-01|2009-03-04|0|500|N")}));
        // The default customer exists exactly once after the tables are emptied and filled.
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE WHERE ID_CLIENTE = '000.000.000-00'"), 1);
        // The supplier table holds the default supplier plus the one customer marked F.
        QCOMPARE(linhasDe("SELECT ID_FORNECEDOR, TRIM(TIPO_PESSOA), NOME FROM FORNECEDOR ORDER BY ID_FORNECEDOR"),
                 (QStringList{QString::fromUtf8("000.000.000-00|F|FORNECEDOR PADRÃO"), "987.654.321-00|F|FORNECE"}));
        // Product 1 stays; the new products take the keys the generator gives, and their stock
        // rows name those keys, with the whole part of the source's stock.
        QCOMPARE(linhasDe("SELECT P.ID_PRODUTO, P.DESCRICAO, P.CUSTO, P.VALOR_VENDA, P.VALOR_VAREJO, P.CARREGO, P.REFERENCIA, "
                          "P.UN_MEDIDA, E.ID_CONJUNTO, E.ID_COR, E.ID_ESTOFADO, E.ESTOQUE, E.SALDO FROM PRODUTO P "
                          "JOIN ESTOQUE E ON E.ID_PRODUTO = P.ID_PRODUTO ORDER BY P.ID_PRODUTO"),
                 (QStringList{QString::fromUtf8("1|PRODUTO PADRÃO|0|0|0|0|0000|UN|0|1|1|0|0"),
                              "3|SOFA (AZUL)|100|150.5|160|0|0000|UN|0|1|1|12|3",
                              "4|MESA (PINHO)|50|70|80|0|0000|UN|0|1|1|0|-2"}));
        // Each title becomes a RECEBER of value 0 with one detail carrying the title's value. The
        // paid title also gets its settlement date as both payment and write-off date, with
        // payment form Dinheiro; the open one leaves these null.
        QCOMPARE(linhasDe("SELECT R.DESCRICAO, R.VALOR, R.ID_CLIENTE, R.ID_PEDIDO, TRIM(R.CREDIARIO), D.VALOR, D.DATA_VENC, "
                          "D.DATA_PAG, D.USUARIO, D.FORMA_PAG, D.DATA_BAIXA, TRIM(D.CREDIARIO), TRIM(D.COMPUTAR), D.TALAO "
                          "FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER ORDER BY D.DATA_VENC"),
                 (QStringList{"(CONTA DERIVADA DO SISTEMA ANTIGO)|0|12.345.678/0001-95|0|S|40|2010-01-10|2010-01-15|SISTEMA|"
                              "Dinheiro|2010-01-15|S|S|null",
                              "(CONTA DERIVADA DO SISTEMA ANTIGO)|0|123.456.789-01|0|S|99.9|2010-02-10|null|SISTEMA|null|null|"
                              "S|S|null"}));
        // One RECEBER per migrated title, none merged.
        QCOMPARE(contar("SELECT COUNT(DISTINCT ID_RECEBER) FROM RECEBER"), 2);
        QCOMPARE(logs().last(), QString::fromUtf8("Migrou Banco de Dados (Net Informática): 2 clientes, 1 fornecedores, "
                                                  "2 produtos, 2 contas"));
    }

    // The import of the other program's database closes the form after its last message.
    void databaseImportFromTheScreenClosesTheForm()
    {
        QTemporaryDir dir;
        BancoAntigo antigo(dir.path());
        antigo.cliente("MARIA", "12345678901");
        TestDatabase t;
        alvoComDados();
        ScriptedDialogs d;
        TFrmMigracaoBD f;
        mostrar(f);
        // btnNet picks the database source, whose file name goes in JvFilenameEdit1.
        clicar(&f, "btnNet");
        caixa(&f, "JvFilenameEdit1")->setText(antigo.caminho);
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.last(), QString::fromUtf8("Migração concluída com Sucesso!"));
        // After a database import the form closes; the text import checked later leaves it open.
        QVERIFY(!f.isVisible());
    }

    void aFaultySourceChangesNothing_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("esperado");
        // Each row gives a way to spoil the source and a fragment the single message must contain.
        // Customers are named by row number and name, so "Cliente 2 … (B)" is the second inserted.
        QTest::newRow("13 digits") << "13" << "Cliente 2 do banco antigo (B), campo CPFCGC: o documento \"1234567800019\"";
        // Row 250 is i = 249, whose zero-padded name is C0249 and whose 31-character city is
        // refused. The 249 rows before it are valid, so nothing may be written despite them.
        QTest::newRow("bad row among 500") << "500" << "Cliente 250 do banco antigo (C0249), campo CIDADE";
        QTest::newRow("account of nobody") << "conta" << "campo DPRCLIENTE: nenhum cliente tem o documento 999.999.999-99";
        QTest::newRow("missing table") << "tabela" << "O banco de dados antigo não tem a tabela TITREC";
        // The column is widened to 1000 so the source can hold 900 characters; the message quotes
        // the first 60 and gives the 250 the target takes.
        QTest::newRow("text past any column") << "longo" << "campo OBSERV1: \"" + QString(60, 'O') + "\" tem mais de 400 caracteres; cabem 250.";
        QTest::newRow("whole number too big") << "grande" << "campo FISICOOF: o valor 1000000000000 é grande demais.";
        QTest::newRow("number past the reading") << "enorme" << "a leitura dos produtos parou num valor";
        // A column in a character set the migration does not handle is refused by name before
        // anything is written.
        QTest::newRow("unknown character set") << "conjunto" << "A coluna CARGO da tabela CLIENTE do banco de dados antigo usa o conjunto de caracteres WIN1250";
        QTest::newRow("garbage file") << "lixo" << "Não foi possível abrir";
        QTest::newRow("no file") << "nada" << "não existe";
    }
    void aFaultySourceChangesNothing()
    {
        QFETCH(QString, caso);
        QFETCH(QString, esperado);
        QTemporaryDir dir;
        QString caminho;
        // 64 KiB of 'x' is a file that exists but cannot be opened as a database.
        if (caso == "lixo") {
            caminho = dir.filePath("LIXO.GDB");
            gravarBytes(caminho, QByteArray(64 * 1024, 'x'));
        } else if (caso == "nada") {
            // The path is never created, for the "não existe" case.
            caminho = dir.filePath("NENHUM.GDB");
        } else {
            // Every case but "tabela" gets TITREC, so the missing-table case differs from a valid
            // source only by that table.
            BancoAntigo antigo(dir.path(), caso != "tabela");
            caminho = antigo.caminho;
            if (caso == "13") {
                antigo.cliente("A", "12345678901");
                antigo.cliente("B", "1234567800019");
            } else if (caso == "500") {
                // Names run C0000 to C0499 and documents from 00000000001 to 00000000500, each
                // padded to 11 digits so every document is valid.
                for (int i = 0; i < 500; ++i)
                    antigo.cliente(QString("C%1").arg(i, 4, 10, QLatin1Char('0')), QString("%1").arg(i + 1, 11, 10, QLatin1Char('0')),
                                   "C", i == 249 ? QString(31, 'X') : "CIDADE");
            } else if (caso == "longo") {
                antigo.executar("ALTER TABLE CLIENTE ALTER OBSERV1 TYPE VARCHAR(1000)");
                antigo.cliente("A", "12345678901");
                antigo.executar("UPDATE CLIENTE SET OBSERV1 = :O", {{"O", QString(900, 'O')}});
            } else if (caso == "grande" || caso == "enorme") {
                // Whole-number columns; the second value is past what the source is read with.
                antigo.executar("DROP TABLE SALDO");
                // Whole-number and floating columns replace the numeric ones. 10^12 fits BIGINT
                // but is too big for the target, and 1e30 cannot even be read.
                antigo.executar("CREATE TABLE SALDO (PRODUTO INTEGER, FISICOOF BIGINT, FISICOGR DOUBLE PRECISION)");
                antigo.executar("INSERT INTO PRODUTOS VALUES (10, 'SOFA', 100, 150, 160, 'AZUL', 'A')");
                if (caso == "grande")
                    antigo.executar("INSERT INTO SALDO VALUES (10, 1000000000000, 1)");
                else
                    antigo.executar("INSERT INTO SALDO VALUES (10, 1, 1e30)");
            } else if (caso == "conjunto") {
                // The column is dropped and re-added with another set, so only its character set
                // differs from the fixture.
                antigo.executar("ALTER TABLE CLIENTE DROP CARGO");
                antigo.executar("ALTER TABLE CLIENTE ADD CARGO VARCHAR(30) CHARACTER SET WIN1250");
                antigo.cliente("A", "12345678901");
            } else if (caso == "conta") {
                antigo.cliente("A", "12345678901");
                // A title whose document belongs to no customer, for the "conta" case.
                antigo.executar("INSERT INTO TITREC VALUES ('99999999999', '2010-02-10', NULL, 1, 'A')");
            }
        }
        TestDatabase t;
        alvoComDados();
        const QString antes = estado();
        ScriptedDialogs d;
        TFrmMigracaoBD f;
        mostrar(f);
        clicar(&f, "btnNet");
        // The path is typed wrapped in quotes; the next check shows the edit strips them.
        caixa(&f, "JvFilenameEdit1")->setText(QString("\"") + caminho + QString("\""));
        QCOMPARE(caixa(&f, "JvFilenameEdit1")->text(), caminho);
        clicar(&f, "btnConfirmar");
        // Exactly one message; on failure all shown texts are printed joined.
        QVERIFY2(d.messages().size() == 1, qPrintable(d.texts().join(" / ")));
        QVERIFY2(d.last().contains(esperado), qPrintable(d.last()));
        QVERIFY(!d.last().contains("Sucesso"));
        // The message must be the migration's own wording, with none of the database driver's
        // error vocabulary leaking through.
        for (const char* doBanco : {"SQL", "arithmetic", "overflow", "truncation", "transliterate", "Malformed", "isc_"})
            QVERIFY2(!d.last().contains(doBanco, Qt::CaseInsensitive), qPrintable(d.last()));
        QCOMPARE(estado(), antes);
        // A refused migration leaves the form open so the user can pick another source.
        QVERIFY(f.isVisible());
    }

    // Texts of any script come over as they stand, whatever set their column names; whole-number
    // columns are read as numbers.
    void textsOfAnyScriptAndWholeNumbersMigrate()
    {
        QTemporaryDir dir;
        BancoAntigo antigo(dir.path());
        // A city with CJK characters and an emoji, stored in a UTF8 column, must arrive unchanged.
        antigo.cliente(QString::fromUtf8("AÇÃO"), "12345678901", "C", QString::fromUtf8("東京 😀"));
        // "O'BRIEN 日本語 " is 12 characters, so with 238 x's the text is exactly 250 characters, the
        // most the target column takes according to the refusal message.
        antigo.executar("UPDATE CLIENTE SET OBSERV1 = :O", {{"O", QString::fromUtf8("O'BRIEN 日本語 ") + QString(238, 'x')}});
        antigo.executar("DROP TABLE SALDO");
        // Integer and BIGINT stock columns, read as numbers; 12 and -3 arrive as they are.
        antigo.executar("CREATE TABLE SALDO (PRODUTO INTEGER, FISICOOF INTEGER, FISICOGR BIGINT)");
        antigo.executar("INSERT INTO PRODUTOS VALUES (10, 'SOFÁ', 100, 150.5, 160, 'AZUL', 'A')");
        antigo.executar("INSERT INTO SALDO VALUES (10, 12, -3)");

        TestDatabase t;
        QString erro;
        const auto d = MigracaoBD::lerBancoNet(antigo.caminho, QString(), &erro);
        QVERIFY2(d, qPrintable(erro));
        MigracaoBD::gravar(*d, "Net Informática");
        QCOMPARE(linhasDe("SELECT NOME, CIDADE, OBSERVACAO FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-01'"),
                 QStringList{QString::fromUtf8("AÇÃO|東京 😀|O'BRIEN 日本語 ") + QString(238, 'x')});
        QCOMPARE(linhasDe("SELECT P.DESCRICAO, P.VALOR_VENDA, E.ESTOQUE, E.SALDO FROM PRODUTO P "
                          "JOIN ESTOQUE E ON E.ID_PRODUTO = P.ID_PRODUTO WHERE P.ID_PRODUTO <> 1"),
                 QStringList{QString::fromUtf8("SOFÁ (AZUL)|150.5|12|-3")});
    }

    void dosExportsFromTheScreen()
    {
        QTemporaryDir dir;
        // The file names are given in mixed case while the messages say CLIENTE.txt and
        // PRODUTO.txt, so the files are expected to be found whatever their letter case.
        gravarBytes(dir.filePath("cliente.TXT"),
               arquivoDos({clienteDos("0001", "SEM DOC UM", ""), clienteDos("0002", "PONTUADO", "123.456.789-01"),
                           clienteDos("0003", "SEM DOC DOIS", "   "), clienteDos("0004", "EMPRESA", "12.345.678/0001-95"),
                           clienteDos("", "SEM DOC TRES", "")}));
        // Values use a decimal comma and a dot for thousands: "1.234,50" becomes 1234.5. An empty
        // stock or cost becomes 0, and the balance keeps its whole part, so "-1,9" becomes -1.
        gravarBytes(dir.filePath("Produto.txt"), arquivoDos({produtoDos("CADEIRA", "", "10,50", "12,75", "5,00", "3"),
                                                        produtoDos("TAPETE", "M2", "1.234,50", "", "", "-1,9")}));
        TestDatabase t;
        alvoComDados();
        ScriptedDialogs d;
        // Registering the tool screens makes the form known by its class name.
        registrarTelasFerramentas();
        QVERIFY(telaRegistrada("TFrmMigracaoBD"));
        TFrmMigracaoBD f;
        mostrar(f);
        QCOMPARE(f.windowTitle(), QString("Migração de Banco de Dados"));
        QCOMPARE(achar<QPushButton>(&f, "btnNet")->text(), QString("Net Informática -> Orvalith 4"));
        QCOMPARE(achar<QPushButton>(&f, "Button1")->text(), QString("RESULTH (DOS) -> Orvalith 4"));
        QLineEdit* pasta = caixa(&f, "JvDirectoryEdit1");
        // The folder edit stays hidden until the text-export button is chosen.
        QVERIFY(!pasta->isVisible());
        clicar(&f, "Button1");
        QVERIFY(pasta->isVisible());
        pasta->setText(dir.path());

        // Without the utilities right nothing happens.
        Sessao::atual().UTILITARIOS = false;
        const QString antes = estado();
        clicar(&f, "JvXPButton1");
        QCOMPARE(d.texts(), QStringList{"Usuário sem Permissão para Migrar Banco de Dados!"});
        QCOMPARE(estado(), antes);
        Sessao::atual().UTILITARIOS = true;
        d.clear();

        clicar(&f, "JvXPButton1");
        // One message per table in this order, then the closing one.
        QCOMPARE(d.texts(), (QStringList{"Tabela de Clientes Transferida com Sucesso!",
                                         "Tabela de Fornecedores Transferida com Sucesso!",
                                         "Tabela de Produtos e Estoque Transferida com Sucesso!",
                                         "Tabela de Contas de Clientes Transferida com Sucesso!",
                                         QString::fromUtf8("Migração concluída com Sucesso!")}));
        // The text import leaves the form open after its last message.
        QVERIFY(f.isVisible());
        // Customers with no document get keys 000.000.000-01, -02 and -03 in file order: UM first,
        // DOIS second, TRES third. The record with no code keeps COD_CLIENTE null, and each
        // document is typed F or J by its digits.
        QCOMPARE(linhasDe("SELECT ID_CLIENTE, TRIM(TIPO_PESSOA), TRIM(COD_CLIENTE), NOME, CIDADE, ESTADO, OBSERVACAO, "
                          "DATA_NASCIMENTO, DATA_CADASTRO FROM CLIENTE WHERE ID_CLIENTE <> '000.000.000-00' ORDER BY NOME"),
                 (QStringList{"12.345.678/0001-95|J|0004|EMPRESA|CIDADE|SP|OBS|1900-01-01|2010-01-01",
                              "123.456.789-01|F|0002|PONTUADO|CIDADE|SP|OBS|1900-01-01|2010-01-01",
                              "000.000.000-02|F|0003|SEM DOC DOIS|CIDADE|SP|OBS|1900-01-01|2010-01-01",
                              "000.000.000-03|F|null|SEM DOC TRES|CIDADE|SP|OBS|1900-01-01|2010-01-01",
                              "000.000.000-01|F|0001|SEM DOC UM|CIDADE|SP|OBS|1900-01-01|2010-01-01"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM FORNECEDOR"), 1);
        // CADEIRA's empty unit becomes UN, "12,75" becomes stock 12 and the fixed "20,00" becomes
        // the retail price 20.
        QCOMPARE(linhasDe("SELECT P.DESCRICAO, P.CUSTO, P.VALOR_VENDA, P.VALOR_VAREJO, P.UN_MEDIDA, E.ESTOQUE, E.SALDO "
                          "FROM PRODUTO P JOIN ESTOQUE E ON E.ID_PRODUTO = P.ID_PRODUTO WHERE P.ID_PRODUTO > 1 "
                          "ORDER BY P.ID_PRODUTO"),
                 (QStringList{"CADEIRA|5|10.5|20|UN|12|3", "TAPETE|0|1234.5|20|M2|0|-1"}));
        // The text exports carry no receivables, so RECEBER is left empty.
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO WHERE ID_PRODUTO = 1"), 1);
    }

    void aFaultyDosExportChangesNothing_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("13 digits") << "13" << "CLIENTE.txt, linha 3, campo documento (posições 210-227): o documento \"1234567800019\"";
        QTest::newRow("code twice") << "codigo" << "CLIENTE.txt, linha 3, campo código: o código 0001 aparece mais de uma vez.";
        // 0000 belongs to the default customer and is refused wherever it appears.
        QTest::newRow("final consumer's code") << "zero" << QString::fromUtf8("CLIENTE.txt, linha 1, campo código: o código 0000 é o do Consumidor Final");
        QTest::newRow("money") << "valor" << "PRODUTO.txt, linha 3, campo valor de venda (posições 69-90): \"1,2,3\" não é um valor.";
        // Byte 3 of the product file is set to NUL inside the first record's leading blanks.
        QTest::newRow("NUL") << "nulo" << "PRODUTO.txt, linha 1: a linha contém um caractere nulo";
        QTest::newRow("no products file") << "falta" << "O arquivo PRODUTO.txt não foi encontrado";
        // The second customer record is replaced by 8 characters, far short of the 905 its fields
        // need.
        QTest::newRow("customer cut short") << "curto" << "CLIENTE.txt, linha 3: o registro tem 8 caracteres, mas seus campos vão até a posição 905";
        QTest::newRow("product cut in its last field") << "produtoCurto" << "PRODUTO.txt, linha 1: o registro tem 640 caracteres";
        // A customers file of one line ending with no record in it, and a products file of zero
        // bytes.
        QTest::newRow("empty customers file") << "clientesVazio" << "O arquivo CLIENTE.txt não tem nenhum registro.";
        QTest::newRow("empty products file") << "produtosVazio" << "O arquivo PRODUTO.txt não tem nenhum registro.";
    }
    void aFaultyDosExportChangesNothing()
    {
        QFETCH(QString, caso);
        QFETCH(QString, esperado);
        QTemporaryDir dir;
        // Two valid customers by default; each case spoils one field of the second record, or
        // codes the first 0000.
        QStringList clientes{clienteDos(caso == "zero" ? "0000" : "0001", "A", "12345678901"),
                             clienteDos(caso == "codigo" ? "0001" : "0002", "B", caso == "13" ? "1234567800019" : "")};
        if (caso == "curto")
            clientes[1] = " 0002BRU";
        gravarBytes(dir.filePath("CLIENTE.TXT"), caso == "clientesVazio" ? QByteArray("\r\n") : arquivoDos(clientes));
        QStringList registrosProdutos{produtoDos("X", "UN", "1", "1", "1", "1"),
                                      produtoDos("Y", "UN", caso == "valor" ? "1,2,3" : "2", "1", "1", "1")};
        if (caso == "produtoCurto")
            registrosProdutos[0].truncate(640);
        QByteArray produtos = caso == "produtosVazio" ? QByteArray() : arquivoDos(registrosProdutos);
        if (caso == "nulo")
            produtos[3] = '\0';
        // The "falta" case writes no products file at all.
        if (caso != "falta")
            gravarBytes(dir.filePath("PRODUTO.TXT"), produtos);
        TestDatabase t;
        alvoComDados();
        const QString antes = estado();
        ScriptedDialogs d;
        TFrmMigracaoBD f;
        mostrar(f);
        clicar(&f, "Button1");
        caixa(&f, "JvDirectoryEdit1")->setText(dir.path());
        clicar(&f, "JvXPButton1");
        // Whatever the fault, the user sees one message and the target counts stay as they were.
        QCOMPARE(d.messages().size(), 1);
        QVERIFY2(d.last().contains(esperado), qPrintable(d.last()));
        QCOMPARE(estado(), antes);
    }
};

QTEST_MAIN(TstMigracaoBD)
#include "tst_migracaobd.moc"
