/*
 * Tests the tool that merges one installation's sales into another database. The source side fills
 * a TestDatabase with povoarOrigem, and UniaoBD::exportar writes it as a Windows-1252 file of
 * eight marked, fixed-width sections with CRLF line ends. The target side opens a fresh
 * TestDatabase, parses the bytes with lerArquivo, checks faltantes and writes with gravar, or
 * drives the same steps through the TFrmUniaoBD screen. init freezes the clock and grants rights
 * before each test, and estado snapshots row counts so a refused or failed import can be shown to
 * have changed nothing.
 */
#include "ArquivoFixo.h"
#include "ArquivosTeste.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasFerramentas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "TextFile1252.h"
#include "UniaoBD.h"
#include "UnitUniaoBD.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The frozen clock's day is what the expected export name exportacaobd25122010 and the
// repeat-import question's 25/12/2010 both come from.
const QDateTime Natal(QDate(2010, 12, 25), QTime(10, 0));

// A source installation's sales: orders 7 (empty notes, no delivery date) and 9, the
// placeholder 10, a scratch item of order 0; receivables of orders 7, 0, none and 10.
void povoarOrigem()
{
    // Order 7 has NULL notes and no delivery date, so its export line shows how empty fields
    // become runs of blanks.
    Sql("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, FORMA_PAG, ID_FUNCIONARIO, OBS, ENTREGUE, COMISSAO, USUARIO, "
        "CREDIARIO, COD_CLIENTE) VALUES (7, '2010-12-20', 'A', '000.000.000-00', NULL, 'N', 5, 'ADMIN', 'N', '0000')")
        .exec();
    // The notes are bound as a parameter so the accents and the line break reach the database
    // intact, and the export must turn them into Windows-1252 bytes and a blank.
    executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, FORMA_PAG, OBS, ENTREGUE, ID_FORNECEDOR, TALAO, "
             "CREDIARIO) VALUES (9, '2010-12-21', '2010-12-30', 'V', :O, 'S', '000.000.000-00', 345, 'S')",
             {{"O", QString::fromUtf8("SOFÁ D'ÁGUA\nENTREGAR À TARDE")}});
    // An order with only its key: the export leaves it out (two order records, not three), and the
    // import leaves out its item and its receivable.
    Sql("INSERT INTO PEDIDO (ID_PEDIDO) VALUES (10)").exec();
    Sql("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
        "VALUES (7, 1, 2, 1234.50, 1, 1)").exec();
    Sql("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR) VALUES (9, 1, 1, 10)").exec();
    // An item of order 0 has no exported order, so the import counts it among the items left out.
    Sql("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR) VALUES (0, 1, 1, 3)").exec();
    Sql("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR) VALUES (10, 1, 1, 4)").exec();
    Sql("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO, SITUACAO) "
        "VALUES (1, '(VENDA)', 1234.50, '000.000.000-00', 7, 'N', 'N', 'O')").exec();
    // A receivable on order 0 is still imported, and it keeps 0 as its order rather than being
    // renumbered.
    Sql("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO, SITUACAO, DESCONTO) "
        "VALUES (2, 'CONTA', 50, '000.000.000-00', 0, 'S', 'N', 'V', 1.5)").exec();
    Sql("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO, SITUACAO) "
        "VALUES (3, 'AVULSA', 20, '000.000.000-00', NULL, 'N', 'N', 'O')").exec();
    // This receivable belongs to the placeholder order 10 and is the one receivable the import
    // leaves out.
    Sql("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO, SITUACAO) "
        "VALUES (4, 'DE RASCUNHO', 30, '000.000.000-00', 10, 'N', 'N', 'O')").exec();
    // With no value this receivable is not exported at all, which is why the receivables section
    // holds four records, not five.
    Sql("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO) VALUES (5, 'SEM VALOR')").exec();
    // One row each here gives the last sections one record each in the export.
    Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, FORMA_PAG) VALUES (1, 1234.50, '2010-12-20', 'Dinheiro')")
        .exec();
    Sql("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, VALOR, DATA_EMISSAO, PREDATADO, TIPO_CHEQUE) "
        "VALUES ('123', 45, 'BANCO', 10, '2010-12-01', '2010-12-10', 'R')").exec();
    Sql("INSERT INTO REPASSE (ID_REPASSE, DATA, REPASSADO, CONCLUIDO) VALUES (1, '2010-12-01', 'N', 'N')").exec();
    Sql("INSERT INTO REPASSE_PEDIDO (ID_REPASSE, ID_PEDIDO, QTD) VALUES (1, 7, 1)").exec();
}

// Exports a populated source database into `pasta`; gives the file's bytes.
QByteArray exportarOrigem(const QString& pasta)
{
    // Kept local so the source database is gone before callers open their own target TestDatabase.
    TestDatabase origem;
    povoarOrigem();
    const UniaoBD::ResultadoExportacao r = UniaoBD::exportar(pasta);
    if (!r.ok)
        falharTeste(QString::asprintf("export failed: %s", qPrintable(r.erro)));
    return lerBytes(r.arquivo);
}

// Splits on CRLF only and drops just the empty piece after the final line end, so "A\r\nB\r\n"
// gives {"A", "B"}, while bytes without a final CRLF keep their last line.
QStringList linhasDoArquivo(const QByteArray& b)
{
    QStringList l = TextFile1252::decode(b).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    return l;
}

// What an import could have written: orders, items, receivables and audit rows.
QString estado()
{
    // Compared before and after an import to prove that nothing was written.
    return contagens({"PEDIDO", "PRODUTO_CONJUNTO_PEDIDO", "RECEBER", "LOG"});
}

} // namespace

class TstUniaoBD : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. UTILITARIOS is the right the import checks, and the fixed clock fixes
    // the file name.
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Sessao::atual().UTILITARIOS = true;
        Clock::setFixed(Natal);
    }
    // Undoes init so no clock or session state leaks into the next test.
    void cleanup()
    {
        Clock::reset();
        Sessao::atual().limpar();
    }

    void exportWritesEightSectionsByteForByte()
    {
        QTemporaryDir dir;
        const QString nome = dir.filePath("exportacaobd25122010.orvalith4");
        // A file of the same day's name already exists; the export must replace it and leave no
        // .parcial file behind.
        gravarBytes(nome, "an older export of the same day");
        const QByteArray bytes = exportarOrigem(dir.path());
        QVERIFY(!QFile::exists(nome + ".parcial"));
        QVERIFY(bytes.endsWith("\r\n"));
        QVERIFY(!bytes.contains("older"));
        // Equal counts mean every \n is part of a CRLF.
        QCOMPARE(bytes.count("\r\n"), bytes.count('\n'));

        const QStringList linhas = linhasDoArquivo(bytes);
        // Every section's marker, in order, each followed by its records of one length.
        const int larguras[] = {285, 53, 247, 110, 519, 17, 40, 2663};
        // Two orders (placeholder 10 is dropped), four items, four receivables (the valueless one
        // is dropped), then one record each.
        const int registros[] = {2, 4, 4, 1, 1, 1, 1, 1};
        int n = 0;
        // n walks the lines, one marker then its records per section, and must end on the last
        // line: 8 markers plus 15 records gives 23.
        for (int s = 0; s < 8; ++s) {
            QCOMPARE(linhas[n++], UniaoBD::secoes()[s].marcador);
            for (int k = 0; k < registros[s]; ++k, ++n)
                QCOMPARE(linhas[n].size(), larguras[s]);
        }
        QCOMPARE(n, linhas.size());

        // Order 7: empty notes as 200 blanks, no delivery date as 10 blanks, commission 5,00.
        const QString pedido7 = QStringLiteral("7    20/12/2010") + QString(10, ' ') + "A000.000.000-00" + QString(200, ' ')
            + "N" + QString(18, ' ') + "5,00  ADMIN     " + QString(5, ' ') + "N0000";
        // Notes start at column 40 and the customer code takes the last four columns, 281 to 284.
        QCOMPARE(linhas[1], pedido7);
        // Order 9: the line break of its notes became a blank, its accents are Windows-1252 bytes.
        QCOMPARE(linhas[2].mid(40, 30), QString::fromUtf8("SOFÁ D'ÁGUA ENTREGAR À TARDE  "));
        // In Windows-1252, Á is byte 0xC1 and À is 0xC0.
        QVERIFY(bytes.contains("SOF\xC1 D'\xC1GUA ENTREGAR \xC0 TARDE"));
        // 1234,50 in 18 places, decimal comma and no thousands point.
        QCOMPARE(linhas[4].mid(25, 18), QStringLiteral("1234,50           "));
        QCOMPARE(linhas[9].mid(95, 18), QStringLiteral("1234,50           "));
        // The receivable without a value stays out; the customer's two one-letter fields
        // with their blank.
        QVERIFY(!bytes.contains("SEM VALOR"));
    }

    void aValueWiderThanItsFieldRefusesTheExportAndKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString nome = dir.filePath("exportacaobd25122010.orvalith4");
        gravarBytes(nome, "the morning's export");
        TestDatabase t;
        // A six-digit order number does not fit the order key's five places, and unlike the fields
        // of unread sections this one must refuse the export.
        Sql("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO) VALUES (123456, '2010-12-20')").exec();
        const UniaoBD::ResultadoExportacao r = UniaoBD::exportar(dir.path());
        QVERIFY(!r.ok);
        // The error names both the value and the field.
        QVERIFY2(r.erro.contains("123456") && r.erro.contains("ID_PEDIDO"), qPrintable(r.erro));
        QCOMPARE(lerBytes(nome), QByteArray("the morning's export"));
        // The old file keeps its bytes and no partial file is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"exportacaobd25122010.orvalith4"});
    }

    // Sections the import doesn't read hold ordinary values wider than their fields: a
    // 6-digit cheque number, an instalment key of 100 000, an income and a limit of 100.000,00,
    // a long cancellation reason. They are written whole and the file imports.
    void wideValuesOfUnreadSectionsAreWrittenWhole()
    {
        QTemporaryDir dir;
        QByteArray bytes;
        {
            // The block ends the source database before the target below is opened.
            TestDatabase origem;
            povoarOrigem();
            // Each of these values is one or more characters wider than its field.
            Sql("UPDATE CHEQUE SET ID_CHEQUE = 123456").exec();
            Sql("INSERT INTO RECEBER_DETALHE (ID_RECEBER_DETALHE, ID_RECEBER, VALOR, DATA_VENC) "
                "VALUES (100000, 2, 50, '2011-01-20')").exec();
            executar("UPDATE CLIENTE SET RENDA = 100000, LIMITE = 1234567.89, MOTIVO_CANCELAMENTO = :M",
                     {{"M", QString(300, 'M')}});
            const UniaoBD::ResultadoExportacao r = UniaoBD::exportar(dir.path());
            QVERIFY2(r.ok, qPrintable(r.erro));
            // The detail section now has two records: the original one and the key-100000
            // instalment.
            QCOMPARE(r.linhas, (QVector<int>{2, 4, 4, 2, 1, 1, 1, 1}));
            bytes = lerBytes(r.arquivo);
        }
        const QStringList l = linhasDoArquivo(bytes);
        const int cheques = int(l.indexOf("[CHEQUES]"));
        // The six-digit cheque number runs straight into the bank name, making the record one
        // character longer (520).
        QCOMPARE(l[cheques + 1].mid(15, 11), QStringLiteral("123456BANCO"));
        QCOMPARE(l[cheques + 1].size(), 519 + 1);
        // The detail record just before [CHEQUES] is the new one: key 100000, receivable 2 in five
        // places, then 50,00.
        QVERIFY(l[cheques - 1].startsWith(QStringLiteral("1000002    50,00")));
        QCOMPARE(l[cheques - 1].size(), 110 + 1);
        const QString cliente = l.last();
        // Income 100000,00 and limit 1234567,89 touch with no separator between them.
        QCOMPARE(cliente.mid(985, 19), QStringLiteral("100000,001234567,89"));
        QVERIFY(cliente.endsWith(QString(300, 'M')));
        // The customer line grows by the overflow of each widened value, 53 characters in all.
        QCOMPARE(cliente.size(), 2663 + 1 + 2 + 50);

        TestDatabase t;
        QString erro;
        const auto c = UniaoBD::lerArquivo(bytes, &erro);
        QVERIFY2(c, qPrintable(erro));
        const UniaoBD::ResultadoImportacao r = UniaoBD::gravar(*c);
        // The widened file still imports the same two orders and three receivables as the plain
        // one.
        QCOMPARE(r.pedidos, 2);
        QCOMPARE(r.receber, 3);
    }

    // What the file's money fields hold: a decimal comma, thousands points only in their
    // places; the writer's own text reads back as the same amount.
    void moneyFieldsReadOnlyWhatTheirFormatSays_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("centavos");   // -1: refused
        // Refused forms: a point as the decimal mark, thousands groups of other than three digits,
        // two commas, and a leading or trailing point.
        QTest::newRow("5.00") << "5.00" << qint64(-1);
        QTest::newRow("1.5") << "1.5" << qint64(-1);
        QTest::newRow("12.34,56") << "12.34,56" << qint64(-1);
        QTest::newRow("1.2345,00") << "1.2345,00" << qint64(-1);
        QTest::newRow("1,2,3") << "1,2,3" << qint64(-1);
        QTest::newRow(".50") << ".50" << qint64(-1);
        QTest::newRow("1.234.") << "1.234." << qint64(-1);
        QTest::newRow("5,00") << "5,00" << qint64(500);
        // Accepted forms: one decimal digit means tenths (1234,5 is 123450 cents), thousands
        // points are optional, a sign is allowed, and a plain integer is whole units.
        QTest::newRow("1234,5") << "1234,5" << qint64(123450);
        QTest::newRow("1.234,56") << "1.234,56" << qint64(123456);
        QTest::newRow("-1.234.567,8") << "-1.234.567,8" << qint64(-123456780);
        QTest::newRow("12") << "12" << qint64(1200);
    }

    void moneyFieldsReadOnlyWhatTheirFormatSays()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, centavos);
        const auto m = ArquivoFixo::lerDinheiro(texto);
        QCOMPARE(m.has_value(), centavos != -1);
        if (m)
            QCOMPARE(m->cents(), centavos);
        // Whatever the row, the writer's text for each amount, including -50 and 99999999999999
        // cents, must read back exactly; the -7 fallback matches none of them, so a refusal fails
        // the compare.
        for (const qint64 c : {qint64(0), qint64(1), qint64(-50), qint64(500), qint64(123450), qint64(99999999999999)}) {
            const QString escrito = ArquivoFixo::textoDinheiro(Money::fromCents(c));
            QCOMPARE(ArquivoFixo::lerDinheiro(escrito).value_or(Money::fromCents(-7)).cents(), c);
        }
    }

    void importTakesNewNumbersAndKeepsEachItemOnItsOrder()
    {
        QTemporaryDir dir;
        const QByteArray bytes = exportarOrigem(dir.path());
        TestDatabase t;
        // The target already holds order 120 and receivable 40, so imported records must take 121
        // onward and 41 onward.
        Sql("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO) VALUES (120, '2010-12-01')").exec();
        Sql("INSERT INTO RECEBER (ID_RECEBER, VALOR) VALUES (40, 1)").exec();

        QString erro;
        const auto c = UniaoBD::lerArquivo(bytes, &erro);
        QVERIFY2(c, qPrintable(erro));
        QCOMPARE(c->itensDeFora, 2);   // the scratch line of order 0 and the placeholder's
        QCOMPARE(c->receberDeFora, 1); // the placeholder's
        // Every product, colour and other reference named in the file exists in the target.
        QVERIFY(UniaoBD::faltantes(*c).isEmpty());
        const UniaoBD::ResultadoImportacao r = UniaoBD::gravar(*c);
        QCOMPARE(r.pedidos, 2);
        QCOMPARE(r.itens, 2);
        QCOMPARE(r.receber, 3);

        // Order 7 became 121 and order 9 became 122. TRIM strips the padding of the one-letter
        // columns, and the notes' line break stays a blank.
        QCOMPARE(linhasDe("SELECT ID_PEDIDO, DATA_PEDIDO, DATA_ENTREGA, TRIM(FORMA_PAG), ID_FUNCIONARIO, OBS, TRIM(ENTREGUE), "
                          "ID_FORNECEDOR, COMISSAO, USUARIO, TALAO, TRIM(CREDIARIO), COD_CLIENTE FROM PEDIDO "
                          "WHERE ID_PEDIDO > 120 ORDER BY ID_PEDIDO"),
                 (QStringList{"121|2010-12-20|null|A|000.000.000-00|null|N|null|5|ADMIN|null|N|0000",
                              QString::fromUtf8("122|2010-12-21|2010-12-30|V|null|SOFÁ D'ÁGUA ENTREGAR À TARDE|S|"
                                                "000.000.000-00|null|null|345|S|null")}));
        QCOMPARE(linhasDe("SELECT ID_PEDIDO, ID_CONJUNTO, ID_PRODUTO, QTD, VALOR, ID_COR, ID_ESTOFADO "
                          "FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO > 120 ORDER BY ID_PEDIDO"),
                 (QStringList{"121|null|1|2|1234.5|1|1", "122|null|1|1|10|null|null"}));
        // Receivable 1 now points at its order's new number 121, while the receivables on order 0
        // and on no order keep 0 and null.
        QCOMPARE(linhasDe("SELECT ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CONSUMIDOR, TRIM(CREDIARIO), "
                          "TRIM(EXCLUIDO), TRIM(SITUACAO), DESCONTO FROM RECEBER WHERE ID_RECEBER > 40 ORDER BY ID_RECEBER"),
                 (QStringList{"41|(VENDA)|1234.5|000.000.000-00|121|null|N|N|O|null",
                              "42|CONTA|50|000.000.000-00|0|null|S|N|V|1.5",
                              "43|AVULSA|20|000.000.000-00|null|null|N|N|O|null"}));
        // The import's last audit row is the text built from its result and the file's summary.
        QCOMPARE(logs().last(), UniaoBD::textoLog(r, c->resumo));

        // The next sale of this installation takes a number after them.
        QVERIFY(contar("SELECT GEN_ID(GEN_ID_PEDIDO, 0) FROM RDB$DATABASE") >= 122);
        QVERIFY(contar("SELECT GEN_ID(GEN_ID_RECEBER, 0) FROM RDB$DATABASE") >= 43);
    }

    void emptyTargetStartsAtOne()
    {
        QTemporaryDir dir;
        const QByteArray bytes = exportarOrigem(dir.path());
        TestDatabase t;
        const auto c = UniaoBD::lerArquivo(bytes);
        QVERIFY(c);
        UniaoBD::gravar(*c);
        // In an empty target numbering starts at 1, and receivable 1 follows order 7 to its new
        // number 1.
        QCOMPARE(linhasDe("SELECT ID_PEDIDO FROM PEDIDO ORDER BY 1"), (QStringList{"1", "2"}));
        QCOMPARE(linhasDe("SELECT ID_RECEBER, ID_PEDIDO FROM RECEBER ORDER BY 1"),
                 (QStringList{"1|1", "2|0", "3|null"}));
    }

    void aBadFileIsRefusedByLineAndWritesNothing_data()
    {
        // Each row names an edit applied below to a good export, and a piece of the single message
        // the screen must show. Line numbers in the messages are 1-based, so an edit to l[2]
        // reports Linha 3.
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("empty") << "vazio" << "O arquivo está vazio.";
        QTest::newRow("first line") << "primeira" << "Linha 1: o arquivo não começa com [PEDIDOS]";
        QTest::newRow("cut before marker 4") << "cortado" << "termina antes do marcador [DETALHE DAS CONTAS A RECEBER]";
        QTest::newRow("short line") << "curta" << "Linha 3: o registro tem 284 caracteres; deveria ter 285.";
        QTest::newRow("31/02/2010") << "data" << "Linha 2, campo DATA_PEDIDO: \"31/02/2010\" não é uma data";
        QTest::newRow("money 1,2,3") << "dinheiro" << "Linha 5, campo VALOR: \"1,2,3\" não é um valor.";
        QTest::newRow("money 5.00") << "ponto" << "Linha 11, campo VALOR: \"5.00\" não é um valor.";
        QTest::newRow("cut after marker 4") << "cortado4" << "termina antes do marcador [CHEQUES]";
        QTest::newRow("cut after the last marker") << "cortado8" << "termina no marcador [CLIENTES], sem nenhum cliente";
        QTest::newRow("cut inside a cheque") << "cortadoCheque" << "Linha 17: o registro de [CHEQUES] tem 200 caracteres";
        QTest::newRow("cut inside the last customer") << "cortadoCliente" << "o registro de [CLIENTES] tem 2600 caracteres";
        QTest::newRow("last line end missing") << "semFim" << "o último registro não termina com a quebra de linha";
        QTest::newRow("NUL byte") << "nulo" << "Linha 4: a linha contém um caractere nulo";
        QTest::newRow("10 MB line") << "enorme" << "Linha 3: a linha tem 10485760 caracteres";
        QTest::newRow("markers out of order") << "ordem" << "Linha 4: o marcador [CONTAS A RECEBER] está fora de ordem";
        QTest::newRow("order twice") << "duplicado" << "Linha 3, campo ID_PEDIDO: o pedido 7 aparece mais de uma vez";
        QTest::newRow("unknown product") << "produto" << "Produto 77";
        QTest::newRow("customer code") << "codigo" << "Cliente de código 0042";
    }

    void aBadFileIsRefusedByLineAndWritesNothing()
    {
        QFETCH(QString, caso);
        QFETCH(QString, esperado);
        QTemporaryDir dir;
        const QByteArray bom = exportarOrigem(dir.path());
        QStringList l = linhasDoArquivo(bom);
        // Lines: 0 [PEDIDOS], 1-2 orders 7 and 9, 3 [ITENS…], 4-7 items, 8 [CONTAS…], 9-12, 13 [DETALHE…]
        QByteArray b;
        // An empty case leaves b as zero bytes.
        if (caso == "vazio") {
        } else if (caso == "primeira") {
            l[0] = "[PEDIDO]";
        } else if (caso == "cortado") {
            // Keeps three of the four receivables; the refusal names the next missing marker
            // rather than the short count.
            l = l.mid(0, 12);
        } else if (caso == "curta") {
            l[2].chop(1);
        } else if (caso == "data") {
            // Columns 5 to 14 of an order hold its date.
            l[1].replace(5, 10, "31/02/2010");
        } else if (caso == "dinheiro") {
            l[4].replace(25, 18, "1,2,3             ");
        } else if (caso == "ordem") {
            l.swapItemsAt(3, 8);
        } else if (caso == "duplicado") {
            l[2].replace(0, 5, "7    ");
        } else if (caso == "produto") {
            // Columns 15 to 19 of an item hold its product.
            l[4].replace(15, 5, "77   ");
        } else if (caso == "codigo") {
            l[1].replace(281, 4, "0042");
        } else if (caso == "ponto") {
            // l[10] is receivable 3, whose value sits at column 95.
            l[10].replace(95, 18, "5.00              ");
        } else if (caso == "cortado4") {
            l = l.mid(0, 15);
        } else if (caso == "cortado8") {
            l.removeLast();
        } else if (caso == "cortadoCheque") {
            l = l.mid(0, 17);
            l[16].truncate(200);
        } else if (caso == "cortadoCliente") {
            l.last().truncate(2600);
        }
        if (caso == "nulo") {
            b = juntar(l);
            b[b.indexOf("[ITENS") + 3] = '\0';
        } else if (caso == "enorme") {
            l[2] = QString(10 * 1024 * 1024, 'x');
            b = juntar(l);
        } else if (caso == "semFim") {
            b = juntar(l);
            b.chop(2);
        } else if (caso != "vazio") {
            b = juntar(l);
        }

        TestDatabase t;
        QTemporaryDir d2;
        const QString arquivo = d2.filePath("exportacaobd25122010.orvalith4");
        gravarBytes(arquivo, b);
        const QString antes = estado();
        ScriptedDialogs d;
        // The first press only shows the path box; the second, with the path filled, imports.
        TFrmUniaoBD f;
        mostrar(f);
        clicar(&f, "btnImportar");
        caixa(&f, "edtImportar")->setText(arquivo);
        clicar(&f, "btnImportar");
        // Exactly one message, holding the expected text and not the success text, with no table's
        // count changed.
        QCOMPARE(d.messages().size(), 1);
        QVERIFY2(d.last().contains(esperado), qPrintable(d.last().left(300)));
        QVERIFY(!d.last().contains("Sucesso"));
        QCOMPARE(estado(), antes);
    }

    void aRefusalOfTheLastReceivableRollsEveryOrderBack()
    {
        QTemporaryDir dir;
        const QByteArray bytes = exportarOrigem(dir.path());
        TestDatabase t;
        // The trigger refuses only the receivable described 'AVULSA', the last receivable written,
        // after both orders and their items.
        Sql("CREATE EXCEPTION E_RECUSA 'recusado'").exec();
        Sql("CREATE TRIGGER T_RECUSA FOR RECEBER BEFORE INSERT AS BEGIN "
            "IF (NEW.DESCRICAO = 'AVULSA') THEN EXCEPTION E_RECUSA; END").exec();
        const QString antes = estado();
        const int gerador = contar("SELECT GEN_ID(GEN_ID_PEDIDO, 0) FROM RDB$DATABASE");
        const auto c = UniaoBD::lerArquivo(bytes);
        QVERIFY(c);
        // The import throws SqlError, and every count returning to its earlier value shows that
        // the orders and items written first were undone too.
        QVERIFY_THROWS_EXCEPTION(SqlError, UniaoBD::gravar(*c));
        QCOMPARE(estado(), antes);
        // Generator steps are not undone, so the generator may only have stayed the same or moved
        // forward.
        QVERIFY(contar("SELECT GEN_ID(GEN_ID_PEDIDO, 0) FROM RDB$DATABASE") >= gerador);
    }

    void screenChoosersMessagesRightsAndASecondImport()
    {
        QTemporaryDir dir;
        const QByteArray bytes = exportarOrigem(dir.path());
        TestDatabase t;
        const QString arquivo = dir.filePath("exportacaobd25122010.orvalith4");
        ScriptedDialogs d;
        registrarTelasFerramentas();
        QVERIFY(telaRegistrada("TFrmUniaoBD"));
        TFrmUniaoBD f;
        mostrar(f);
        QCOMPARE(f.windowTitle(), QString("União de Bancos de Dados"));
        QCOMPARE(achar<QPushButton>(&f, "btnExportar")->text(), QString("Exportar (Enviar)"));
        QCOMPARE(achar<QPushButton>(&f, "btnImportar")->text(), QString("Importar (Receber)"));
        QCOMPARE(achar<QPushButton>(&f, "btnFechar")->text(), QString("Fechar"));
        QLineEdit* pasta = caixa(&f, "edtExportar");
        QLineEdit* arq = caixa(&f, "edtImportar");
        // Both path boxes stay hidden until their button is first pressed.
        QVERIFY(!pasta->isVisible() && !arq->isVisible());

        // The first press only shows the chooser, emptied.
        clicar(&f, "btnExportar");
        QVERIFY(pasta->isVisible());
        // The first press shows no message.
        QVERIFY(d.texts().isEmpty());
        clicar(&f, "btnExportar");
        QCOMPARE(d.last(), QString("Informe a Pasta para a gravação da Exportação!"));
        clicar(&f, "btnImportar");
        QVERIFY(arq->isVisible());
        clicar(&f, "btnImportar");
        QCOMPARE(d.last(), QString("Informe o Local do Arquivo que deseja Importar!"));

        // Without the utilities right the import is refused.
        arq->setText(arquivo);
        Sessao::atual().UTILITARIOS = false;
        clicar(&f, "btnImportar");
        QCOMPARE(d.last(), QString("Usuário sem Permissão para Importar Banco de Dados!"));
        // The refusal happens before anything is written.
        QCOMPARE(contagem("PEDIDO"), 0);
        Sessao::atual().UTILITARIOS = true;

        // A file naming a colour this database lacks is refused with the list; once the colour
        // is registered the same file goes in.
        QStringList l = linhasDoArquivo(bytes);
        // Columns 43 to 47 of item 7 hold its colour; colour 2 does not exist in the target.
        l[4].replace(43, 5, "2    ");
        const QString outro = dir.filePath("outro.orvalith4");
        gravarBytes(outro, juntar(l));
        arq->setText(outro);
        clicar(&f, "btnImportar");
        QVERIFY2(d.last().contains("Cor 2") && d.last().contains("nada foi gravado"), qPrintable(d.last()));
        QCOMPARE(contagem("PEDIDO"), 0);
        Sql("INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (2, 'AZUL', 'AZ')").exec();
        d.clear();
        clicar(&f, "btnImportar");
        QVERIFY2(d.last().startsWith("Importação Realizada com Sucesso"), qPrintable(d.last()));
        // The success message reports the two items and one receivable that were left out.
        QVERIFY(d.last().contains("ficaram de fora 2 itens e 1 contas a receber"));
        QCOMPARE(contagem("PEDIDO"), 2);

        // The same file again: only after Yes.
        d.clear();
        // The file is recognised as already imported on the frozen day; answering No writes
        // nothing.
        d.answer(false);
        clicar(&f, "btnImportar");
        QCOMPARE(d.questions(), QStringList{"Este arquivo já foi importado em 25/12/2010. Importar de novo?"});
        QCOMPARE(contagem("PEDIDO"), 2);
        d.clear();
        d.answer(true);
        // After Yes, the same two orders go in again under new numbers, so PEDIDO holds four.
        clicar(&f, "btnImportar");
        QCOMPARE(d.questions().size(), 1);
        QCOMPARE(contagem("PEDIDO"), 4);

        // The export from the screen.
        QTemporaryDir saida;
        pasta->setText(saida.path());
        d.clear();
        clicar(&f, "btnExportar");
        // The export writes the day's file into the chosen folder and shows only the success
        // message.
        QCOMPARE(d.texts(), QStringList{"Exportação Concluída com Sucesso!"});
        QVERIFY(QFile::exists(saida.filePath("exportacaobd25122010.orvalith4")));
        clicar(&f, "btnFechar");
        QVERIFY(!f.isVisible());
    }
};

QTEST_MAIN(TstUniaoBD)
#include "tst_uniaobd.moc"
