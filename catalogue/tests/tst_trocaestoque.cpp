/*
 * Tests the stock exchange between stores. A store builds a fixed-width, single-byte encoded file
 * from its own catalogue and stock. A partner imports that file, and the whole receive either
 * changes the database or changes nothing. Transport is over FTP, checked against a local test
 * server. Most receiving tests run on two databases in turn: one for the sender, which produces
 * bytes, and one for the receiver, which imports them with `importar` and is then compared row by
 * row. `init` fixes the session rights and the clock, so file headers and stamped times are
 * predictable; `cleanup` releases the clock. Several tests also cover what a receive in the
 * PRECOS_MATRIZ mode does to keys, colour links and product editors open at the same time.
 */
#include "ArquivoIntegracaoEstoque.h"
#include "ConsultaEstoqueRede.h"
#include "Clock.h"
#include "Dependencia.h"
#include "Dialogs.h"
#include "FtpClient.h"
#include "FtpTestServer.h"
#include "Produtos.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "TextFile1252.h"
#include "TrocaEstoque.h"
#include "SessaoTeste.h"
#include "UnitCadProdutos.h"
#include "UnitVinculo.h"
#include "Vinculos.h"
#include "WidgetDialogs.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QLocale>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace IntegracaoEstoque;

namespace {

// The exact information text shown before a send starts; the two command tests compare dialog
// texts against it and its twin below.
const QString InicioEnvio = QStringLiteral(
    "Será Iniciado Agora o Envio de Atualização do Estoque para as Outras Empresas na Rede, "
    "por favor, Aguarde a Mensagem de Confirmação de Conclusão do Processo!");
const QString InicioRecebimento = QStringLiteral(
    "Será Iniciado Agora o Recebimento de Atualização do Estoque das Outras Empresas na Rede, "
    "por favor, Aguarde a Mensagem de Confirmação de Conclusão do Processo!");

// Inserts a store. `propria` marks it as this installation's own store, and the send refuses to
// run without one. MATRIZ is always 'N' here.
void empresa(int id, const QString& nome, const QString& pasta, bool propria)
{
    Sql("INSERT INTO EMPRESA (ID_EMPRESA, NOME, IDENTIFICACAO, PROPRIA, MATRIZ) VALUES (:I, :N, :F, :P, 'N')")
        .bind("I", id).bind("N", nome).bind("F", pasta).bindFlag("P", propria).exec();
}

// Inserts a product where any price or the deleted flag may be absent. An absent value is bound as
// a typed null, so the export can be tested on null cost and null flag.
void produto(int id, const QString& descricao, std::optional<Money> venda, std::optional<Money> varejo,
             std::optional<Money> custo, std::optional<QString> excluido)
{
    Sql q("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO) "
          "VALUES (:I, :D, :V1, :V2, :C, :X)");
    q.bind("I", id).bind("D", descricao);
    venda ? q.bind("V1", *venda) : q.bindNull("V1", QMetaType::Double);
    varejo ? q.bind("V2", *varejo) : q.bindNull("V2", QMetaType::Double);
    custo ? q.bind("C", *custo) : q.bindNull("C", QMetaType::Double);
    excluido ? q.bind("X", *excluido) : q.bindNull("X");
    q.exec();
}

// Inserts a stock row; an absent `estofado` becomes a null ID_ESTOFADO, which the file writes as a
// blank field.
void estoque(int prod, int conj, int cor, std::optional<int> estofado, int est, int saldo)
{
    Sql q("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, :J, :C, :F, :E, :S)");
    q.bind("P", prod).bind("J", conj).bind("C", cor).bind("E", est).bind("S", saldo);
    estofado ? q.bind("F", *estofado) : q.bindNull("F", QMetaType::Int);
    q.exec();
}

// Gives store `empresaId` a pre-existing received copy of one product with one stock row, so a
// test can show that a receive replaces that store's copy and leaves other stores' copies alone.
void copia(int empresaId, int prod, const QString& descricao)
{
    Sql("INSERT INTO INTEGRACAO_PRODUTO (ID_EMPRESA, ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CUSTO, EXCLUIDO) "
        "VALUES (:E, :P, :D, 1, 2, 3, 'N')").bind("E", empresaId).bind("P", prod).bind("D", descricao).exec();
    Sql("INSERT INTO INTEGRACAO_ESTOQUE (ID_EMPRESA, ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) "
        "VALUES (:E, :P, 1, 1, 4, 4)").bind("E", empresaId).bind("P", prod).exec();
}

// Turns the receiving mode on or off in which the received file also replaces the local product
// list.
void precosMatriz(bool s)
{
    Sql("UPDATE PARAMETROS SET PRECOS_MATRIZ = :S").bindFlag("S", s).exec();
}

// Every row of the tables a receive may touch, as sorted text: equal snapshots mean nothing changed.
QStringList retrato()
{
    QStringList out;
    for (const char* t : {"PRODUTO", "COR_PRODUTO", "COR_ESTOFADO", "ESTOQUE", "INTEGRACAO_PRODUTO",
                          "INTEGRACAO_ESTOQUE", "EMPRESA", "LOG"}) {
        Sql q(comNomes("SELECT * FROM %1", {QString::fromLatin1(t)})); // identifiers from the test's own list
        q.exec();
        QStringList linhas;
        while (q.next()) {
            QStringList v;
            for (int i = 0; i < q.columns().size(); ++i)
                v << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
            linhas << v.join(u'|');
        }
        // Sorting makes the snapshot independent of row order, so only content differences make
        // two snapshots differ.
        linhas.sort();
        out << QLatin1String(t) << linhas;
    }
    // The product generator is read with increment 0, which does not move it. Generators are not
    // undone by a rollback, so the snapshot has to record them separately.
    Sql g("SELECT GEN_ID(GEN_ID_PRODUTO, 0) AS G FROM RDB$DATABASE");
    g.exec();
    g.next();
    out << QStringLiteral("GEN=%1").arg(g.int64("G"));
    return out;
}

// Right-pads with spaces to `n` bytes, matching the file's left-aligned fixed-width fields.
QByteArray pad(const QByteArray& s, int n)
{
    return s + QByteArray(n - s.size(), ' ');
}

// The store "LOJA CENTRO" (number 3, folder "centro") with a small catalogue.
void lojaCentro()
{
    // Own store 3 with folder "centro", plus a partner, store 5.
    empresa(3, "LOJA CENTRO", "centro", true);
    empresa(5, "FILIAL NORTE", "norte", false);
    // Product 2 has a null cost, which the file writes as 18 blanks and the receiver stores as 0.
    produto(2, QStringLiteral("SOFÁ 3 LUGARES AÇÃO"), Money::parse("1234,56"), Money::parse("1500"), std::nullopt, QStringLiteral("N"));
    // The description is 9 + 81 = 90 characters, exactly filling its field. The flag is null, so
    // this line ends one byte short.
    produto(3, QStringLiteral("POLTRONA ") + QString(81, u'X'), Money::parse("0,5"), Money::parse("12,30"),
            Money::parse("99999999,99"), std::nullopt);
    // Curly quotes, a euro sign and a CR LF inside the description. The file writes the CR LF as
    // two spaces, giving "MESA  REDONDA".
    produto(12, QStringLiteral("CADEIRA “LUXO” € MESA\r\nREDONDA"), Money::fromReais(10), Money::fromReais(10),
            Money::parse("7,25"), QStringLiteral("S"));
    // A negative SALDO travels as text, "-3", inside its 5-wide field.
    estoque(2, 0, 1, 1, 5, -3);
    estoque(2, 0, 2, 1, 12, 7);
    estoque(0, 4, 1, 1, 3, 3);       // a set's row: travels as product 0
    // The null fabric shows as a blank 5-wide field in the stock line.
    estoque(3, 0, 1, std::nullopt, 0, 0);
}

// A valid in-memory file for store `idEmpresa` with products 1, 5 and 8 and one stock row each.
// The receiving tests derive good and damaged bytes from it.
ArquivoIntegracao arquivoSimples(int idEmpresa)
{
    ArquivoIntegracao a;
    a.data = QDate(2026, 2, 1);
    a.hora = QTime(18, 30, 0);
    a.idEmpresa = idEmpresa;
    a.produtos << ProdutoIntegracao{1, QStringLiteral("PRODUTO PADRÃO"), Money(), Money(), Money(), QStringLiteral("N")};
    a.produtos << ProdutoIntegracao{5, QStringLiteral("SOFÁ NOVO"), Money::parse("999,90"), Money::parse("1.099,90"),
                                    Money::parse("500"), QStringLiteral("N")};
    a.produtos << ProdutoIntegracao{8, QStringLiteral("MESA"), Money::fromReais(100), Money::fromReais(120),
                                    Money::fromReais(60), QStringLiteral("N")};
    // Each stock entry is product, colour, fabric, ESTOQUE and SALDO; product 5 carries 9 and 8.
    a.estoque << EstoqueIntegracao{1, 1, 1, 0, 0} << EstoqueIntegracao{5, 1, 1, 9, 8} << EstoqueIntegracao{8, 1, 1, 2, 1};
    return a;
}

// Serialises `a`; a refusal fails the test with the builder's reason rather than returning empty
// bytes.
QByteArray bytesDe(const ArquivoIntegracao& a)
{
    QString erro;
    const auto b = montarArquivo(a, &erro);
    if (!b)
        falharTeste(erro);
    return *b;
}

// The receiving side: this store is number 9; the partner read from "centro" is number 3.
EmpresaIntegracao filialRecebendoDoCentro()
{
    // Store 9 is own and store 3 is a partner, so a file from store 3 read from folder "centro" is
    // the expected sender.
    empresa(9, "FILIAL SUL", "sul", true);
    empresa(3, "LOJA CENTRO", "centro", false);
    return EmpresaIntegracao{3, QStringLiteral("LOJA CENTRO"), QStringLiteral("centro")};
}

} // namespace

// Each slot runs with `init` before and `cleanup` after, so every test starts with the same fixed
// clock and rights.
class TstTrocaEstoque : public QObject {
    Q_OBJECT
private slots:
    // Resets the session, then grants both the include and alter rights, which gate sending and
    // receiving respectively (see `rights`).
    void init()
    {
        Sessao::atual() = Sessao{};
        Sessao::atual().usuario = "MARIA";
        Sessao::atual().INCLUI = Sessao::atual().ALTERA = true;
        Clock::setFixed(QDateTime(QDate(2026, 3, 7), QTime(9, 5, 3)));
    }
    // Releases the fixed clock so later code sees real time again.
    void cleanup() { Clock::reset(); }

    // ------------------------------------------------------------------ the file

    void sentFileIsExactBytes()
    {
        // The file's dates and numbers don't follow the machine's locale.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        // The guard restores the C locale even if a check fails and leaves the slot early.
        auto restaura = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
        TestDatabase t;
        lojaCentro();
        StockExchange troca;
        QString erro;
        // Builds the file from the current database without writing or sending it.
        const auto bytes = troca.montarArquivo(&erro);
        QVERIFY2(bytes, qPrintable(erro));

        const QByteArray desc90 = "POLTRONA " + QByteArray(81, 'X');
        QByteArray esperado;
        for (const QByteArray& l : QList<QByteArray>{
                 "07/03/2026",
                 "09:05:03",
                 "3    1    " + pad("PRODUTO PADR\xC3O", 90) + pad("0,00", 18) + pad("0,00", 18) + pad("0,00", 18) + "N",
                 "3    2    " + pad("SOF\xC1 3 LUGARES A\xC7\xC3O", 90) + pad("1234,56", 18) + pad("1500,00", 18)
                     + QByteArray(18, ' ') + "N",
                 "3    3    " + desc90 + pad("0,50", 18) + pad("12,30", 18) + pad("99999999,99", 18),
                 "3    12   " + pad("CADEIRA \x93LUXO\x94 \x80 MESA  REDONDA", 90) + pad("10,00", 18) + pad("10,00", 18)
                     + pad("7,25", 18) + "S",
                 "[ESTOQUE]",
                 "3    0    1    1    3    3    ",
                 "3    1    1    1    0    0    ",
                 "3    2    1    1    5    -3   ",
                 "3    2    2    1    12   7    ",
                 "3    3    1         0    0    ",
                 "[FIM]"})
            esperado += l + "\r\n";
        // Compares the whole byte string, including encoding and line endings.
        QCOMPARE(*bytes, esperado);

        // Widths: a product line ends at 155, or at 154 when EXCLUIDO is null; stock lines are 30.
        const QList<QByteArray> linhas = bytes->split('\n');
        // Splitting on '\n' leaves each line's '\r', hence the + 1. Offsets are zero-based, so
        // `mid(100, 18)` is the sale price the error messages call positions 101-118.
        QCOMPARE(linhas[2].size(), 155 + 1);
        QCOMPARE(linhas[4].size(), 154 + 1);
        QCOMPARE(linhas[4].mid(10, 90), desc90);
        QCOMPARE(linhas[3].mid(100, 18), pad("1234,56", 18));
        QCOMPARE(linhas[8].size(), 30 + 1);
    }

    // A value wider than its field must make the builder refuse with a reason, not overflow into
    // the next field.
    void valueTooWideIsRefusedNotShifted()
    {
        TestDatabase t;
        lojaCentro();
        estoque(2, 0, 3, 1, -10000, 0); // six characters in a five-wide field
        QString erro;
        QVERIFY(!StockExchange().montarArquivo(&erro));
        // The reason quotes the value and the field width.
        QVERIFY2(erro.contains("-10000") && erro.contains("5 posições"), qPrintable(erro));
    }

    // The bytes written record by record are the lines of the file, encoded, each ended by
    // CR LF; a refusal gives the same reason.
    void streamedBytesMatchTheLines()
    {
        // Reference builder: `montarLinhas` gives the text lines, and each is encoded and given CR
        // LF. The streamed `montarArquivo` must give byte-identical output and the same refusal
        // text.
        auto pelasLinhas = [](const ArquivoIntegracao& a, QString* erro) -> std::optional<QByteArray> {
            const auto linhas = montarLinhas(a, erro);
            if (!linhas)
                return std::nullopt;
            QByteArray b;
            for (const QString& l : *linhas)
                b += TextFile1252::encode(l) + "\r\n";
            return b;
        };
        ArquivoIntegracao a = arquivoSimples(12345);
        // A description of exactly 90 'Ç' fits. The prices test a negative value, a value with 11
        // integer digits, and a third decimal digit.
        a.produtos << ProdutoIntegracao{99999, QString(90, u'Ç'), Money::parse("-0,5"), Money::parse("99999999999,99"),
                                        Money::parse("0,004"), std::nullopt};
        a.produtos << ProdutoIntegracao{7, QStringLiteral("TAB\tE “ASPAS” 日本 😀"), std::nullopt, std::nullopt, std::nullopt,
                                        QString()};
        a.produtos << ProdutoIntegracao{8, std::nullopt, Money::parse("0,005"), Money::parse("-1234,567"), Money(),
                                        QStringLiteral("\n")};
        // Longer than its field in the program's text, but one character shorter in the file.
        a.produtos << ProdutoIntegracao{9, QString(89, u'B') + QStringLiteral("😀"), Money(), Money(), Money(), QStringLiteral("S")};
        // One all-default stock entry and one with extreme keys and quantities, all within five
        // characters.
        a.estoque << EstoqueIntegracao{} << EstoqueIntegracao{99999, -9999, 0, -1, 12345};
        QString e1, e2;
        const auto b = montarArquivo(a, &e1);
        QVERIFY2(b, qPrintable(e1));
        QCOMPARE(*b, *pelasLinhas(a, &e2));

        struct Caso {
            const char* nome;
            std::function<void(ArquivoIntegracao&)> muda;
        };
        // Each case alters one field of a copy of `a` so that it no longer fits. Both builders
        // must refuse it with the same non-empty reason.
        const QList<Caso> recusas = {
            {"store number", [](ArquivoIntegracao& x) { x.idEmpresa = -10000; }},
            {"date", [](ArquivoIntegracao& x) { x.hora = QTime(); }},
            {"product key", [](ArquivoIntegracao& x) { x.produtos[1].idProduto = 100000; }},
            {"description", [](ArquivoIntegracao& x) { x.produtos[1].descricao = QString(91, u'A'); }},
            {"description after conversion", [](ArquivoIntegracao& x) { x.produtos[1].descricao = QString(90, u'A') + "\t"; }},
            {"retail price", [](ArquivoIntegracao& x) { x.produtos[2].valorVarejo = Money::fromReais(-Q_INT64_C(900000000000000)); }},
            {"deleted flag", [](ArquivoIntegracao& x) { x.produtos[0].excluido = QStringLiteral("SN"); }},
            {"stock colour", [](ArquivoIntegracao& x) { x.estoque[1].idCor = -10000; }},
            {"stock of no product", [](ArquivoIntegracao& x) { x.estoque[0] = EstoqueIntegracao{std::nullopt, 1, 1, 1, 123456}; }},
        };
        // Each case starts from a fresh copy of the valid file, so one mutation never leaks into
        // the next.
        for (const Caso& c : recusas) {
            ArquivoIntegracao x = a;
            c.muda(x);
            QString r1, r2;
            QVERIFY2(!montarArquivo(x, &r1), c.nome);
            QVERIFY2(!pelasLinhas(x, &r2), c.nome);
            QVERIFY2(!r1.isEmpty(), c.nome);
            QCOMPARE(r1, r2);
        }
    }

    // Without an own store the send stops after the start message, before any file is written.
    void sendWithoutOwnStoreIsRefused()
    {
        TestDatabase t;
        empresa(5, "FILIAL NORTE", "norte", false);
        ScriptedDialogs d;
        QTemporaryDir pasta;
        StockExchange troca;
        troca.setLocalFolder(pasta.path());
        troca.setFtpSettings(FtpSettings{"127.0.0.1", FtpTestServer::freePort(), "u", "p", false});
        // The FTP port is a free one with nothing listening, so a send that went further would
        // fail for another reason.
        QVERIFY(!troca.enviarDados());
        QCOMPARE(d.texts().size(), 2);
        QCOMPARE(d.texts()[0], InicioEnvio);
        QVERIFY(d.texts()[1].startsWith("Nenhuma empresa própria cadastrada"));
        // No local file was created, which shows the refusal happens before writing.
        QVERIFY(!QFile::exists(troca.localFile()));
    }

    // ------------------------------------------------------------------ receiving

    void roundTripIntoAnotherStoresCopy()
    {
        // Sender and receiver use separate test databases in sequence. The bytes are built in the
        // inner scope, and its database is gone before the receive.
        QByteArray bytes;
        {
            TestDatabase a;
            lojaCentro();
            bytes = *StockExchange().montarArquivo();
        }
        TestDatabase b;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        // Store 3's stale copy of product 77 must vanish. Store 4's copy of product 40 must
        // survive untouched.
        copia(3, 77, "LINHA VELHA DO CENTRO");
        copia(4, 40, "OUTRA LOJA");
        const QStringList produtosLocais = linhasDe("SELECT * FROM PRODUTO ORDER BY ID_PRODUTO");
        const QStringList estoqueLocal = linhasDe("SELECT * FROM ESTOQUE ORDER BY ID_PRODUTO, ID_COR");
        const QStringList coresLocais = linhasDe("SELECT * FROM COR_PRODUTO ORDER BY ID_PRODUTO");

        QList<qint64> progresso;
        StockExchange troca;
        // The total is 4 product lines plus 5 stock lines = 9, and the last report must reach it.
        troca.setProgress([&](EtapaTroca e, qint64 feito, qint64 total) {
            QCOMPARE(e, EtapaTroca::Importando);
            QCOMPARE(total, qint64(9));
            progresso << feito;
        });
        for (int vez = 0; vez < 2; ++vez) { // receiving twice leaves one copy
            const auto r = troca.importar(bytes, centro);
            QCOMPARE(int(r.situacao), int(StockExchange::Importacao::Feita));
            // 4 products (1, 2, 3 and 12) and 5 stock rows, including the set's row that travels
            // as product 0.
            QCOMPARE(r.produtos, 4);
            QCOMPARE(r.estoques, 5);
        }
        QCOMPARE(progresso.last(), qint64(9));

        // The received copy: a null cost arrives as 0.00, product 3's null flag arrives as an
        // empty string rather than null, and the description's CR LF is now two spaces.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, DESCRICAO, CAST(VALOR_VENDA AS VARCHAR(20)), CAST(VALOR_VAREJO AS VARCHAR(20)), "
                          "CAST(CUSTO AS VARCHAR(20)), EXCLUIDO, REFERENCIA "
                          "FROM INTEGRACAO_PRODUTO WHERE ID_EMPRESA = 3 ORDER BY ID_PRODUTO"),
                 QStringList({QStringLiteral("1|PRODUTO PADRÃO|0.00|0.00|0.00|N|null"),
                              QStringLiteral("2|SOFÁ 3 LUGARES AÇÃO|1234.56|1500.00|0.00|N|null"), // null cost arrives as 0
                              QStringLiteral("3|POLTRONA ") + QString(81, u'X') + QStringLiteral("|0.50|12.30|99999999.99||null"),
                              QStringLiteral("12|CADEIRA “LUXO” € MESA  REDONDA|10.00|10.00|7.25|S|null")}));
        // The null fabric arrives as null.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM INTEGRACAO_ESTOQUE "
                          "WHERE ID_EMPRESA = 3 ORDER BY ID_PRODUTO, ID_COR"),
                 QStringList({"0|1|1|3|3", "1|1|1|0|0", "2|1|1|5|-3", "2|2|1|12|7", "3|1|null|0|0"}));
        // Another partner's copy stays.
        QCOMPARE(contar("SELECT COUNT(*) FROM INTEGRACAO_PRODUTO WHERE ID_EMPRESA = 4"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM INTEGRACAO_ESTOQUE WHERE ID_EMPRESA = 4"), 1);
        // The sender's date and time stamp the sender's row only.
        QCOMPARE(linhasDe("SELECT ID_EMPRESA, DATA_ULT_ATU, HORA_ULT_ATU FROM EMPRESA ORDER BY ID_EMPRESA"),
                 QStringList({"3|2026-03-07|09:05:03.000", "9|null|null"}));
        // PRECOS_MATRIZ = 'N': the local catalogue is not touched.
        QCOMPARE(linhasDe("SELECT * FROM PRODUTO ORDER BY ID_PRODUTO"), produtosLocais);
        QCOMPARE(linhasDe("SELECT * FROM ESTOQUE ORDER BY ID_PRODUTO, ID_COR"), estoqueLocal);
        QCOMPARE(linhasDe("SELECT * FROM COR_PRODUTO ORDER BY ID_PRODUTO"), coresLocais);
        // One audit row per receive, by the session's user.
        QCOMPARE(linhasDe("SELECT USUARIO, OPERACAO FROM LOG"),
                 QStringList(2, "MARIA|Recebeu Atualização do Estoque da Empresa de Código -> 3 (LOJA CENTRO)"));
    }

    // Each row is a damaged file and a fragment the refusal message must contain; an empty
    // fragment accepts any reason.
    void badFileChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("arquivo");
        QTest::addColumn<QString>("motivo");
        // For `arquivoSimples(3)` the lines are: 1 date, 2 time, 3 to 5 products 1, 5 and 8, 6
        // "[ESTOQUE]", 7 to 9 stock, 10 "[FIM]". The line numbers in the expected messages follow
        // this.
        const QByteArray bom = bytesDe(arquivoSimples(3));
        // Replaces only the first occurrence of `de`; the assert stops a row whose pattern is not
        // in the good file from passing unchanged.
        auto troca = [&](const QByteArray& de, const QByteArray& para) {
            QByteArray b = bom;
            const qsizetype i = b.indexOf(de);
            Q_ASSERT(i >= 0);
            return b.replace(i, de.size(), para);
        };
        QTest::newRow("sem [FIM]") << troca("[FIM]\r\n", "") << "falta a linha \"[FIM]\"";
        // Cut at half the size, mid-line: any reason is accepted.
        QTest::newRow("cortado no meio") << bom.left(bom.size() / 2) << "";
        // Stops 12 bytes before "[FIM]", so the last stock line is cut short and "[FIM]" is gone.
        QTest::newRow("cortado no estoque") << bom.left(bom.indexOf("[FIM]") - 12) << "falta a linha \"[FIM]\"";
        QTest::newRow("sem [ESTOQUE]") << troca("[ESTOQUE]\r\n", "") << "linha 6: o produto de código 1 aparece mais de uma vez";
        QTest::newRow("[FIM] sem [ESTOQUE]") << bom.left(bom.indexOf("[ESTOQUE]")) + "[FIM]\r\n"
                                             << "linha 6: \"[FIM]\" antes da linha \"[ESTOQUE]\"";
        QTest::newRow("vazio") << QByteArray() << "vazio";
        // An impossible day of the month.
        QTest::newRow("data") << troca("01/02/2026", "31/02/2026") << "linha 1: data inválida";
        QTest::newRow("hora") << troca("18:30:00", "18h30") << "linha 2: hora inválida";
        QTest::newRow("empresa não numérica") << troca("3    5    ", "X    5    ") << "número da empresa inválido";
        QTest::newRow("empresa em branco") << troca("3    5    ", "     5    ") << "número da empresa inválido";
        // Changes the store key on product 8's line alone, so the file names two stores.
        QTest::newRow("outra empresa no meio") << troca("3    8    1", "4    8    1") << "diferente";
        QTest::newRow("chave não numérica") << troca("3    5    ", "3    5A   ") << "código do produto inválido";
        QTest::newRow("preço") << troca("999,90", "9x9,90") << "posições 101-118";
        QTest::newRow("linha longa") << troca("3    8    MESA", "3    8    MESA ") << "156 caracteres, o máximo é 155";
        QTest::newRow("estoque") << troca("3    5    1    1    9", "3    5    1    1    Z") << "posições 21-25";
        QTest::newRow("estoque longo") << troca("3    8    1    1    2    1    ", "3    8    1    1    2    1     ")
                                       << "31 caracteres, o máximo é 30";
        QTest::newRow("produto repetido") << troca("3    8    MESA", "3    5    MESA") << "mais de uma vez";
        // Removes the three product lines and keeps the header and stock sections.
        QTest::newRow("sem produtos") << bom.left(bom.indexOf("3    1")) + bom.mid(bom.indexOf("[ESTOQUE]"))
                                      << "nenhum produto";
        // A well-formed stock line after "[FIM]" is still refused.
        QTest::newRow("depois do [FIM]") << bom + "3    1    1    1    0    0    \r\n" << "depois da linha";
        // Well formed, wrong values.
        const QByteArray linhaEstoque = "3    5    1    1    9    8    \r\n";
        const QByteArray venda = QByteArray("999,90").leftJustified(18);
        // Product key 0 is refused on product lines, although stock lines use product 0 for sets.
        QTest::newRow("chave zero") << troca("3    5    ", "3    0    ") << "linha 4: código do produto 0: deve ser maior que zero";
        QTest::newRow("chave negativa") << troca("3    5    ", "3    -5   ") << "código do produto inválido: \"-5\"";
        QTest::newRow("cor negativa") << troca(linhaEstoque, "3    5    -1   1    9    8    \r\n") << "código negativo nas posições 11-15: -1";
        QTest::newRow("estofado negativo") << troca(linhaEstoque, "3    5    1    -2   9    8    \r\n") << "código negativo nas posições 16-20: -2";
        QTest::newRow("estoque de produto negativo") << troca(linhaEstoque, "3    -5   1    1    9    8    \r\n")
                                                     << "linha 8: código negativo nas posições 6-10: -5";
        QTest::newRow("linha de estoque repetida") << troca(linhaEstoque, linhaEstoque + linhaEstoque)
                                                   << "linha 9: o estoque do produto de código 5 na cor 1 e estofado 1 aparece mais de uma vez";
        QTest::newRow("preço com ponto decimal") << troca(venda, QByteArray("999.90").leftJustified(18))
                                                 << "linha 4: valor inválido nas posições 101-118: \"999.90\"";
        // Negative prices and costs are refused on receipt, though `montarArquivo` accepted "-0,5"
        // above.
        QTest::newRow("preço negativo") << troca(venda, QByteArray("-99,90").leftJustified(18)) << "posições 101-118: \"-99,90\"";
        QTest::newRow("custo negativo") << troca(QByteArray("500,00").leftJustified(18) + "N", QByteArray("-0,01").leftJustified(18) + "N")
                                        << "posições 137-154: \"-0,01\"";
        // 17 characters fit the 18-wide field but exceed what the column can store.
        QTest::newRow("preço além da coluna") << troca(venda, QByteArray("10000000000000,00").leftJustified(18))
                                              << "posições 101-118: \"10000000000000,00\"";
        QTest::newRow("excluído inválido") << troca(QByteArray("500,00").leftJustified(18) + "N", QByteArray("500,00").leftJustified(18) + "X")
                                           << "excluído deve ser 'S' ou 'N', não \"X\"";
        QTest::newRow("excluído minúsculo") << troca(QByteArray("500,00").leftJustified(18) + "N", QByteArray("500,00").leftJustified(18) + "s")
                                            << "não \"s\"";
    }

    // Every damaged file must be refused as invalid, with the fixed prefix and suffix around the
    // reason, and the snapshot must show no table or generator change.
    void badFileChangesNothing()
    {
        QFETCH(QByteArray, arquivo);
        QFETCH(QString, motivo);
        TestDatabase t;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        precosMatriz(true); // the most destructive receive
        copia(3, 77, "LINHA VELHA DO CENTRO");
        // A known last-update stamp lets the snapshot show that a refused file does not restamp
        // the sender.
        Sql("UPDATE EMPRESA SET DATA_ULT_ATU = '2026-01-01', HORA_ULT_ATU = '10:00:00' WHERE ID_EMPRESA = 3").exec();
        const QStringList antes = retrato();

        const auto r = StockExchange().importar(arquivo, centro);
        QCOMPARE(int(r.situacao), int(StockExchange::Importacao::ArquivoInvalido));
        // The reason sits between the fixed opening and the closing "Nenhum dado foi alterado!".
        QVERIFY2(r.mensagem.startsWith("O arquivo recebido está incompleto ou danificado: ")
                     && r.mensagem.endsWith("Nenhum dado foi alterado!") && r.mensagem.contains(motivo),
                 qPrintable(r.mensagem));
        QCOMPARE(retrato(), antes);
    }

    // A well-formed file from store 7 read from store 3's folder is refused before any write, and
    // the message names both stores.
    void wrongSenderIsRefused()
    {
        TestDatabase t;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        precosMatriz(true);
        copia(3, 77, "LINHA VELHA DO CENTRO");
        const QStringList antes = retrato();
        // The result also reports the key found in the file.
        const auto r = StockExchange().importar(bytesDe(arquivoSimples(7)), centro);
        QCOMPARE(int(r.situacao), int(StockExchange::Importacao::RemetenteErrado));
        QCOMPARE(r.idEmpresa, 7);
        QCOMPARE(r.mensagem, QStringLiteral("O arquivo recebido da pasta \"centro\" é da empresa de código 7, e não da "
                                            "empresa LOJA CENTRO (código 3). Nenhum dado foi alterado!"));
        QCOMPARE(retrato(), antes);
    }

    // Generator positions before the receive and expected after. 5 is below the file's largest key
    // 8, so it is raised to 8; 20 is above it and stays.
    void branchTakingHeadOfficePricesKeepsKeys_data()
    {
        QTest::addColumn<int>("geradorAntes");
        QTest::addColumn<int>("geradorDepois");
        QTest::newRow("gerador abaixo da maior chave") << 5 << 8;
        QTest::newRow("gerador acima fica") << 20 << 20;
    }

    // In PRECOS_MATRIZ mode the local product list becomes the file's, under the file's own keys,
    // while stock rows, set links, order items and the key generator stay consistent.
    void branchTakingHeadOfficePricesKeepsKeys()
    {
        QFETCH(int, geradorAntes);
        QFETCH(int, geradorDepois);
        TestDatabase t;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        precosMatriz(true);
        // Local catalogue: product 1 (default), 2 and 5; product 5 in two colours with stock;
        // set 9 with its own colour links and stock row; an order item of product 5.
        produto(2, "LOCAL DOIS", Money::fromReais(1), Money::fromReais(1), Money::fromReais(1), QStringLiteral("N"));
        produto(5, "LOCAL CINCO", Money::fromReais(1), Money::fromReais(1), Money::fromReais(1), QStringLiteral("N"));
        Sql("INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (3, 'AZUL', 'AZ')").exec();
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (1, 2, 0)").exec();
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (1, 5, 0)").exec();
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (3, 5, 0)").exec();
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (3, 0, 9)").exec();
        Sql("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO, ID_CONJUNTO) VALUES (1, 5, 0)").exec();
        Sql("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO, ID_CONJUNTO) VALUES (1, 0, 9)").exec();
        estoque(5, 0, 1, 1, 7, 6);
        estoque(5, 0, 3, 1, 2, 2);
        estoque(0, 9, 3, 1, 4, 4);
        Sql("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (COD_GERAL_P_C_P, ID_PEDIDO, ID_CONJUNTO, ID_PRODUTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
            "VALUES (1, 100, 0, 5, 1, 10, 3, 1)").exec();
        // Moves the generator forward by `geradorAntes - 1`, putting it at the data row's starting
        // position.
        Sql("SELECT GEN_ID(GEN_ID_PRODUTO, CAST(:D AS BIGINT)) FROM RDB$DATABASE").bind("D", qint64(geradorAntes - 1)).exec();

        // The file brings products 1, 5 and 8; local product 2 is not in it.
        const auto r = StockExchange().importar(bytesDe(arquivoSimples(3)), centro);
        QCOMPARE(int(r.situacao), int(StockExchange::Importacao::Feita));

        // The product list is the file's, each product under the file's key.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, DESCRICAO, CAST(VALOR_VENDA AS VARCHAR(20)), CAST(VALOR_VAREJO AS VARCHAR(20)), "
                          "CAST(CUSTO AS VARCHAR(20)), EXCLUIDO FROM PRODUTO ORDER BY ID_PRODUTO"),
                 QStringList({QStringLiteral("1|PRODUTO PADRÃO|0.00|0.00|0.00|N"), QStringLiteral("5|SOFÁ NOVO|999.90|1099.90|500.00|N"),
                              QStringLiteral("8|MESA|100.00|120.00|60.00|N")}));
        // Stock rows stay with their product; a product without any gets colour 1, fabric 1, zero.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM ESTOQUE "
                          "ORDER BY ID_CONJUNTO, ID_PRODUTO, ID_COR"),
                 QStringList({"1|0|1|1|0|0", "5|0|1|1|7|6", "5|0|3|1|2|2", "8|0|1|1|0|0", "0|9|3|1|4|4"}));
        // Product colour links are the file's products on colour 1; the set's links stay.
        QCOMPARE(linhasDe("SELECT ID_COR, ID_PRODUTO, ID_CONJUNTO FROM COR_PRODUTO ORDER BY ID_CONJUNTO, ID_PRODUTO, ID_COR"),
                 QStringList({"1|1|0", "1|5|0", "1|8|0", "3|0|9"}));
        // Every product link is rebuilt on colour 1 and fabric 1, so product 5's colour-3 link is
        // gone. Set 9's links survive.
        QCOMPARE(linhasDe("SELECT ID_ESTOFADO, ID_PRODUTO, ID_CONJUNTO FROM COR_ESTOFADO ORDER BY ID_CONJUNTO, ID_PRODUTO"),
                 QStringList({"1|1|0", "1|5|0", "1|8|0", "1|0|9"}));
        // The order item still names the product 5 it was sold as.
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO I JOIN PRODUTO P ON P.ID_PRODUTO = I.ID_PRODUTO"), 1);
        // The generator is never lowered, and a new product takes a fresh key.
        QCOMPARE(contar("SELECT GEN_ID(GEN_ID_PRODUTO, 0) FROM RDB$DATABASE"), geradorDepois);
        // The key comes from the generator inside a committed transaction, and the next one is
        // expected to be `geradorDepois + 1`.
        Sql novo("INSERT INTO PRODUTO (DESCRICAO) VALUES ('NOVO') RETURNING ID_PRODUTO");
        {
            Transaction tx;
            novo.exec();
            tx.commit();
        }
        novo.next();
        QCOMPARE(novo.integer("ID_PRODUTO"), geradorDepois + 1);
    }

    // A branch that took the head office's list keeps the stock rows of its former products
    // and sends them; the head office still takes the branch's file, and its query lists only
    // the products the file brings.
    void branchFileWithStockOfFormerProductsIsTaken()
    {
        // The branch database removes product 2 by receiving, then sends. Its file carries a stock
        // line for product 2 with no product line for it.
        QByteArray daFilial;
        {
            TestDatabase filial;
            filialRecebendoDoCentro();
            precosMatriz(true);
            produto(2, "LOCAL DOIS", Money::fromReais(1), Money::fromReais(1), Money::fromReais(1), QStringLiteral("N"));
            estoque(2, 0, 1, 1, 4, 3);
            // The partner is given inline with the same key, name and folder that
            // `filialRecebendoDoCentro` returns.
            const auto r = StockExchange().importar(bytesDe(arquivoSimples(3)), {3, "LOJA CENTRO", "centro"});
            QCOMPARE(int(r.situacao), int(StockExchange::Importacao::Feita));
            // Product 2 is gone from PRODUTO, but its stock row stays and so travels in the file.
            QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO WHERE ID_PRODUTO = 2"), 0);
            QString erro;
            const auto b = StockExchange().montarArquivo(&erro);
            QVERIFY2(b, qPrintable(erro));
            daFilial = *b;
        }
        TestDatabase centro;
        empresa(3, "LOJA CENTRO", "centro", true);
        empresa(9, "FILIAL SUL", "sul", false);
        // The head office accepts a file whose stock names a product with no product line.
        const auto r = StockExchange().importar(daFilial, {9, "FILIAL SUL", "sul"});
        QVERIFY2(r.situacao == StockExchange::Importacao::Feita, qPrintable(r.mensagem));
        // Product 2's row is stored with the branch's 4 and 3. Products 5 and 8 show 0 because the
        // branch's ESTOQUE holds zero rows for them; the sales quantities in the first file are
        // not copied into local stock.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM INTEGRACAO_ESTOQUE "
                          "WHERE ID_EMPRESA = 9 ORDER BY ID_PRODUTO"),
                 QStringList({"1|1|1|0|0", "2|1|1|4|3", "5|1|1|0|0", "8|1|1|0|0"}));
        QStringList listados;
        // The remote stock query lists store 9's stock only for products present in store 9's
        // product copy, so product 2 is omitted.
        for (const EstoqueRemoto& l : RemoteStockQuery().porEmpresa(9))
            listados << QStringLiteral("%1|%2|%3").arg(l.idProduto).arg(l.estoque).arg(l.saldo);
        QCOMPARE(listados, QStringList({"1|0|0", "5|0|0", "8|0|0"}));
    }

    // A trigger fails the insert of product 8's stock row, part way through the receive. The whole
    // receive must roll back.
    void databaseErrorMidwayRollsEverythingBack()
    {
        TestDatabase t;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        precosMatriz(true);
        copia(3, 77, "LINHA VELHA DO CENTRO");
        // Test-only exception and trigger, created in this test's database.
        Sql("CREATE EXCEPTION TST_FALHA 'falha simulada'").exec();
        Sql("CREATE TRIGGER TST_FALHA_BI FOR INTEGRACAO_ESTOQUE ACTIVE BEFORE INSERT POSITION 0 AS "
            "BEGIN IF (NEW.ID_PRODUTO = 8) THEN EXCEPTION TST_FALHA; END").exec();
        QStringList antes = retrato();
        const auto r = StockExchange().importar(bytesDe(arquivoSimples(3)), centro);
        QCOMPARE(int(r.situacao), int(StockExchange::Importacao::ErroBanco));
        // The user reads a sentence of the system's, not the engine's words.
        QVERIFY2(r.mensagem.startsWith("A operação não foi feita"), qPrintable(r.mensagem));
        // Every row is back; the product generator, outside transactions, stays raised past the
        // file's keys (a gap in keys, never a key given twice).
        QStringList depois = retrato();
        // The generator sits at 8, the file's largest key, because it was raised before the
        // failure and generators ignore rollback. Every table row otherwise equals the snapshot
        // taken before.
        QCOMPARE(depois.takeLast(), QString("GEN=8"));
        antes.removeLast();
        QCOMPARE(depois, antes);
    }

    // A product created on another workstation while a receive that replaces the product list
    // runs takes a key above the file's, so neither of the two collides with the other.
    void aProductCreatedDuringAReceiveTakesAFreshKey()
    {
        // A second connection, standing for another workstation, reserves and inserts a product
        // while the receive is running.
        TestDatabase t;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        precosMatriz(true);
        // The next key would be 5, one the file brings.
        Sql("SELECT GEN_ID(GEN_ID_PRODUTO, 4 - GEN_ID(GEN_ID_PRODUTO, 0)) FROM RDB$DATABASE").exec();
        // `openAnother` gives an independent connection and transaction context on the same test
        // database.
        auto outra = t.openAnother("outra-estacao");
        int chaveLocal = 0;
        QString erroLocal;
        StockExchange troca;
        // Runs once, on the first progress report, so the insert happens mid-receive. It reserves
        // a key and commits on the other connection, and catches any SQL error for the check after
        // the receive.
        troca.setProgress([&](EtapaTroca, qint64 feito, qint64) {
            if (feito != 1)
                return;
            try {
                Transaction tx(*outra);
                chaveLocal = Produtos::reservarChave(*outra);
                Sql("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, EXCLUIDO) VALUES (:K, 'CRIADO NA LOJA', 'N')", *outra)
                    .bind("K", chaveLocal)
                    .exec();
                tx.commit();
            } catch (const SqlError& e) {
                erroLocal = e.message();
            }
        });
        const auto r = troca.importar(bytesDe(arquivoSimples(3)), centro);
        QVERIFY2(erroLocal.isEmpty(), qPrintable(erroLocal));
        QCOMPARE(int(r.situacao), int(StockExchange::Importacao::Feita));
        // By the first progress report the receive has already raised the generator to 8, so the
        // other workstation's key is 9, with no clash with the file's keys.
        QCOMPARE(chaveLocal, 9);
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, DESCRICAO FROM PRODUTO ORDER BY ID_PRODUTO"),
                 (QStringList{QStringLiteral("1|PRODUTO PADRÃO"), QStringLiteral("5|SOFÁ NOVO"), "8|MESA", "9|CRIADO NA LOJA"}));
    }

    // A product editor opened on another workstation before a receive holds a key the file
    // brings: its Confirm after the receive saves the product under a fresh key with the
    // links it wrote, and the received product keeps its own.
    void aProductEditorOpenedBeforeAReceiveSavesUnderAFreshKey()
    {
        // A key reserved before the receive is among the file's keys: the editor's later save must
        // move to a fresh key and take its links with it.
        TestDatabase t;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        precosMatriz(true);
        Sql("SELECT GEN_ID(GEN_ID_PRODUTO, 4 - GEN_ID(GEN_ID_PRODUTO, 0)) FROM RDB$DATABASE").exec();
        Sql("INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (3, 'AZUL', 'AZ')").exec();
        Sql("INSERT INTO MATERIA (ID_MATERIA, DESCRICAO) VALUES (7, 'ESPUMA')").exec();
        auto outra = t.openAnother("outra-estacao");
        // The editor opens: key 5, a recipe picked under it.
        const int reservada = Produtos::reservarChave(*outra);
        // With the generator at 4 the reservation returns 5, which the file also brings.
        QCOMPARE(reservada, 5);
        Sql("INSERT INTO MATERIA_PRODUTO (ID_PRODUTO, ID_MATERIA, DURACAO) VALUES (:K, 7, 2)", *outra).bind("K", reservada).exec();

        // The receive writes product 5 from the file while the other connection still has a recipe
        // row under 5.
        const auto r = StockExchange().importar(bytesDe(arquivoSimples(3)), centro);
        QCOMPARE(int(r.situacao), int(StockExchange::Importacao::Feita));
        // A colour picked after the receive (the receive replaces the products' colour links).
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (3, :K, 0)", *outra).bind("K", reservada).exec();

        // Confirm on the other workstation.
        Database& principal = Database::session();
        // Saving goes through the other connection by switching the session database. The switch
        // back is placed after the try/catch, so it happens even when `incluir` throws.
        Database::setSession(outra.get());
        int gravada = 0;
        bool feito = false;
        QString erro;
        try {
            DadosProduto d;
            d.descricao = QStringLiteral("CRIADO NA LOJA");
            // `incluir` is asked to save under the reserved 5 and reports the key actually used
            // through `gravada`.
            feito = Produtos::incluir(reservada, d, 2, 2, &gravada);
        } catch (const SqlError& e) {
            erro = e.message();
        }
        Database::setSession(&principal);
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QVERIFY(feito);
        // 5 is taken by the received product, and the generator was raised to 8, so the save lands
        // on 9.
        QCOMPARE(gravada, 9);
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, DESCRICAO FROM PRODUTO ORDER BY ID_PRODUTO"),
                 (QStringList{QStringLiteral("1|PRODUTO PADRÃO"), QStringLiteral("5|SOFÁ NOVO"), "8|MESA", "9|CRIADO NA LOJA"}));
        QCOMPARE(linhasDe("SELECT ID_COR, ID_PRODUTO FROM COR_PRODUTO WHERE ID_CONJUNTO = 0 ORDER BY ID_PRODUTO, ID_COR"),
                 (QStringList{"1|1", "1|5", "1|8", "1|9", "3|9"}));
        QCOMPARE(linhasDe("SELECT ID_ESTOFADO, ID_PRODUTO FROM COR_ESTOFADO WHERE ID_CONJUNTO = 0 ORDER BY ID_PRODUTO"),
                 (QStringList{"1|1", "1|5", "1|8", "1|9"}));
        // The recipe picked under 5 now belongs to 9. The received product 5 keeps only the
        // default colour and fabric links.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ID_MATERIA FROM MATERIA_PRODUTO"), QStringList{"9|7"});
        // The saved product gets a stock row with the two 2s passed to `incluir`. The received
        // product 5 has its zero row.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ESTOQUE, SALDO FROM ESTOQUE WHERE ID_PRODUTO IN (5, 9) ORDER BY ID_PRODUTO"),
                 (QStringList{"5|0|0", "9|2|2"}));
    }

    // An editor given up after a receive brought a product under its reserved key leaves
    // that product's links alone; with no such product it takes back what it picked.
    void aProductEditorGivenUpAfterAReceiveLeavesTheReceivedLinks()
    {
        TestDatabase t;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        precosMatriz(true);
        Sql("SELECT GEN_ID(GEN_ID_PRODUTO, 4 - GEN_ID(GEN_ID_PRODUTO, 0)) FROM RDB$DATABASE").exec();
        Sql("INSERT INTO MATERIA (ID_MATERIA, DESCRICAO) VALUES (7, 'ESPUMA')").exec();
        // Cancelling an edit takes back rows in these three link tables for the edit's key.
        const QList<Vinculo> vinculos{Vinculo::CorProduto, Vinculo::EstofadoProduto, Vinculo::MateriaProduto};
        {
            // A reservation that the receive below will also bring.
            EdicaoComVinculos edicao(vinculos, true, Produtos::reservarChave());
            QCOMPARE(edicao.chave(), 5);
            Sql("INSERT INTO MATERIA_PRODUTO (ID_PRODUTO, ID_MATERIA, DURACAO) VALUES (5, 7, 2)").exec();
            const auto r = StockExchange().importar(bytesDe(arquivoSimples(3)), centro);
            QCOMPARE(int(r.situacao), int(StockExchange::Importacao::Feita));
            // Cancelling after the receive must not remove product 5's received links.
            edicao.cancelar();
        }
        // The received product keeps its colour-1 and fabric-1 links.
        QCOMPARE(linhasDe("SELECT ID_COR, ID_PRODUTO FROM COR_PRODUTO WHERE ID_PRODUTO = 5"), QStringList{"1|5"});
        QCOMPARE(linhasDe("SELECT ID_ESTOFADO, ID_PRODUTO FROM COR_ESTOFADO WHERE ID_PRODUTO = 5"), QStringList{"1|5"});
        {
            // A second editor reserves after the receive, so its key lies above the file's 8.
            EdicaoComVinculos edicao(vinculos, true, Produtos::reservarChave());
            const int k = edicao.chave();
            QVERIFY(k > 8);
            Sql("INSERT INTO MATERIA_PRODUTO (ID_PRODUTO, ID_MATERIA, DURACAO) VALUES (:K, 7, 2)").bind("K", k).exec();
            edicao.cancelar();
            // With no received product under the key, cancelling removes the recipe row it picked.
            QCOMPARE(contar("SELECT COUNT(*) FROM MATERIA_PRODUTO WHERE ID_PRODUTO = :K", {{"K", k}}), 0);
        }
    }

    // A product editor open while a receive replaces the product list, on the screen: the
    // colours, fabric colours and recipe it picked before the receive outlive it, whether the
    // file brings a product under the editor's key or not. Confirm saves them with the new
    // product (under a fresh key when the file took the editor's); giving up takes exactly
    // them back, and a received product under the key keeps its own links, once each.
    void anEditorsLinksOutliveAReceive_data()
    {
        // Two flags give four rows: whether the file brings the editor's key, and whether the
        // editor is confirmed or abandoned.
        QTest::addColumn<bool>("chaveNoArquivo");  // the file brings a product under the editor's key
        QTest::addColumn<bool>("confirmar");
        QTest::newRow("chave trazida, confirmado") << true << true;
        QTest::newRow("chave trazida, desistido") << true << false;
        QTest::newRow("chave livre, confirmado") << false << true;
        QTest::newRow("chave livre, desistido") << false << false;
    }
    // Drives the real product editor screen. Its link dialogs are scripted, a receive runs while
    // it is open, and then it is confirmed or cancelled. The resulting link, recipe and stock rows
    // are checked.
    void anEditorsLinksOutliveAReceive()
    {
        QFETCH(bool, chaveNoArquivo);
        QFETCH(bool, confirmar);
        TestDatabase t;
        ScriptedDialogs d;
        const EmpresaIntegracao centro = filialRecebendoDoCentro();
        todosOsDireitos();
        // Parameters are loaded before one is changed, so the editor sees production enabled,
        // which is what exposes the recipe button.
        tParametros().carregar();
        tParametros().set("UTILIZAR_PRODUCAO", "S");
        precosMatriz(true);
        // The file brings products 1, 5 and 8; the editor takes 5, or 11.
        const int proxima = chaveNoArquivo ? 4 : 10;
        // Sets the generator to `proxima`, so the editor reserves 5 (one of the file's keys) or 11
        // (free).
        Sql("SELECT GEN_ID(GEN_ID_PRODUTO, CAST(:N AS BIGINT) - GEN_ID(GEN_ID_PRODUTO, 0)) FROM RDB$DATABASE").bind("N", proxima).exec();
        const int azul = novaCor("AZUL"), couro = novoEstofado("COURO"), espuma = novaMateria("ESPUMA");

        // Maps dialog object names to scripts that run in place of showing each dialog.
        Roteiro r;
        // Registers a script for one link dialog. The script selects each key's row by the link's
        // candidate key column and adds it. When a quantity is given, it fills the quantity box
        // and adds again, then closes the dialog. This local `escolher` hides the combo helper of
        // the same name.
        auto escolher = [&r](const QString& tela, QList<int> chaves, const QString& quantidade = {}) {
            r.telas[tela] = [=](QDialog* dlg) {
                auto* p = qobject_cast<TFrmVinculo*>(dlg);
                for (int k : chaves) {
                    p->grade()->selectRow(p->modelo()->linhaDaChave(Vinculos::definicao(p->vinculo()).chaveCandidato,
                                                                    QString::number(k)));
                    p->Adicionar();
                    if (!quantidade.isEmpty()) {
                        p->findChild<QLineEdit*>("edtQuantidade")->setText(quantidade);
                        p->Adicionar();
                    }
                }
                // Closing ends the scripted dialog so the button's click returns.
                p->Fechar();
            };
        };
        int chave = 0;
        {
            // Opens the editor in include mode, which reserves its key at once.
            TFrmCadProdutos ed("I");
            chave = ed.chave();
            QCOMPARE(chave, proxima + 1);
            escolher("FrmCorProduto", {1, azul});
            ed.findChild<QPushButton*>("btnMaisCor")->click();
            escolher("FrmEstofadoProduto", {couro});
            ed.findChild<QPushButton*>("btnMaisEstofado")->click();
            escolher("FrmMateriaProduto", {espuma}, "2");
            ed.findChild<QPushButton*>("btnMais")->click();

            const auto rec = StockExchange().importar(bytesDe(arquivoSimples(3)), centro);
            QCOMPARE(int(rec.situacao), int(StockExchange::Importacao::Feita));
            // What the editor picked is still there.
            QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = :K AND ID_COR = :C", {{"K", chave}, {"C", azul}}), 1);
            QCOMPARE(contar("SELECT COUNT(*) FROM COR_ESTOFADO WHERE ID_PRODUTO = :K AND ID_ESTOFADO = :E", {{"K", chave}, {"E", couro}}), 1);

            if (confirmar) {
                ed.findChild<QLineEdit*>("edtDescricao")->setText("POLTRONA DA FILIAL");
                ed.findChild<QLineEdit*>("edtSaldo")->setText("3");
                ed.findChild<QLineEdit*>("edtEstoque")->setText("3");
                // Queues a "no" answer for the question the editor asks during confirm.
                d.answer(false);
                ed.findChild<QPushButton*>("btnConfirmar")->click();
                QVERIFY(ed.confirmado());
            } else {
                // Cancelling must remove exactly what the editor picked.
                ed.findChild<QPushButton*>("btnCancelar")->click();
            }
        }
        // The receive raised the generator to the file's 8: the fresh key is 9.
        const int gravada = chaveNoArquivo ? 9 : chave;
        const QString links = "SELECT ID_PRODUTO, ID_COR FROM COR_PRODUTO WHERE ID_CONJUNTO = 0 AND ID_PRODUTO > 1 "
                              "ORDER BY ID_PRODUTO, ID_COR";
        const QString fabrics = "SELECT ID_PRODUTO, ID_ESTOFADO FROM COR_ESTOFADO WHERE ID_CONJUNTO = 0 AND ID_PRODUTO > 1 "
                                "ORDER BY ID_PRODUTO, ID_ESTOFADO";
        // The received products 5 and 8 always keep one colour-1 and fabric-1 link and a zero
        // stock row. Only a confirmed editor adds rows for `gravada`, including colour 1, which it
        // picked itself.
        QStringList cores{"5|1", "8|1"}, estofados{"5|1", "8|1"}, receitas, estoque{"5|0|0", "8|0|0"};
        if (confirmar) {
            cores << QString("%1|1").arg(gravada) << QString("%1|%2").arg(gravada).arg(azul);
            estofados << QString("%1|1").arg(gravada) << QString("%1|%2").arg(gravada).arg(couro);
            receitas << QString("%1|%2").arg(gravada).arg(espuma);
            estoque << QString("%1|3|3").arg(gravada);
        }
        QCOMPARE(linhasDe(links), cores);
        QCOMPARE(linhasDe(fabrics), estofados);
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ID_MATERIA FROM MATERIA_PRODUTO ORDER BY ID_PRODUTO"), receitas);
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ESTOQUE, SALDO FROM ESTOQUE WHERE ID_PRODUTO > 1 AND ID_CONJUNTO = 0 "
                          "ORDER BY ID_PRODUTO"),
                 estoque);
        if (confirmar)
            QCOMPARE(linhasDe("SELECT DESCRICAO FROM PRODUTO WHERE ID_PRODUTO = :K", {{"K", gravada}}),
                     QStringList{"POLTRONA DA FILIAL"});
    }

    // ------------------------------------------------------------------ rights

    void rights()
    {
        // Sending requires the include right and receiving requires the alter right; a default
        // session holds neither.
        Sessao s;
        QVERIFY(!podeEnviarDados(s) && !podeReceberDados(s));
        s.INCLUI = true;
        QVERIFY(podeEnviarDados(s) && !podeReceberDados(s));
        s = Sessao{};
        s.ALTERA = true;
        QVERIFY(!podeEnviarDados(s) && podeReceberDados(s));
    }

    // Without either right both commands stop with a permission message, write no local file and
    // change no row.
    void commandsWithoutTheRightDoNothing()
    {
        TestDatabase t;
        lojaCentro();
        Sessao::atual().INCLUI = Sessao::atual().ALTERA = false;
        ScriptedDialogs d;
        QTemporaryDir pasta;
        StockExchange troca;
        troca.setLocalFolder(pasta.path());
        troca.setFtpSettings(FtpSettings{"127.0.0.1", FtpTestServer::freePort(), "u", "p", false});
        const QStringList antes = retrato();
        QVERIFY(!troca.enviarDados());
        QVERIFY(!troca.receberDados());
        QCOMPARE(d.texts(), QStringList({"Usuário sem permissão para Enviar Dados!", "Usuário sem permissão para Receber Dados!"}));
        QVERIFY(!QFile::exists(troca.localFile()));
        QCOMPARE(retrato(), antes);
    }

    // ------------------------------------------------------------------ FTP

    void ftpSettingsDefaultsAndEnvironment()
    {
        // Defaults use port 21 without TLS and have a non-empty password.
        const FtpSettings d = FtpSettings::defaults();
        QCOMPARE(d.user, QString("brevanti"));
        QCOMPARE(d.port, 21);
        QVERIFY(!d.tls);
        QVERIFY(!d.password.isEmpty());

        // Each environment variable overrides one setting when `load` runs; all are unset
        // afterwards, so other tests see the defaults.
        qputenv("ORVALITH_FTP_HOST", "ftp.exemplo.test");
        qputenv("ORVALITH_FTP_PORT", "2121");
        qputenv("ORVALITH_FTP_USER", "outra");
        qputenv("ORVALITH_FTP_PASSWORD", "outra-senha");
        qputenv("ORVALITH_FTP_TLS", "1");
        const FtpSettings e = FtpSettings::load();
        // A non-numeric port falls back to 21 instead of failing.
        qputenv("ORVALITH_FTP_PORT", "porta");
        const FtpSettings portaRuim = FtpSettings::load();
        for (const char* v : {"ORVALITH_FTP_HOST", "ORVALITH_FTP_PORT", "ORVALITH_FTP_USER", "ORVALITH_FTP_PASSWORD", "ORVALITH_FTP_TLS"})
            qunsetenv(v);
        QCOMPARE(e.host, QString("ftp.exemplo.test"));
        QCOMPARE(e.port, 2121);
        QCOMPARE(e.user, QString("outra"));
        QCOMPARE(e.password, QString("outra-senha"));
        QVERIFY(e.tls);
        QCOMPARE(portaRuim.port, 21);
    }

    // Error texts must not reveal the host, port, user name or password. An empty host and a path
    // with ".." are refused before any connection.
    void ftpFailuresNameNoServerOrAccount()
    {
        // Nothing listens on the port: a connection failure.
        const int porta = FtpTestServer::freePort();
        FtpClient semServidor(FtpSettings{"127.0.0.1", porta, "usuario-x", "senha-secreta-x", false});
        QVERIFY(!semServidor.upload("/integracao/orvalith/centro", "a.txt", "x"));
        QCOMPARE(semServidor.failure(), FtpClient::Failure::Connection);
        // Each of the four settings is checked against the error text separately.
        for (const QString& segredo : {QString("127.0.0.1"), QString::number(porta), QString("usuario-x"), QString("senha-secreta-x")})
            QVERIFY2(!semServidor.errorText().contains(segredo), qPrintable(semServidor.errorText()));

        // An empty host fails as not configured, without trying to connect.
        FtpClient semHost(FtpSettings{"", 21, "u", "p", false});
        QVERIFY(!semHost.download("/integracao/orvalith/centro", "a.txt"));
        QCOMPARE(semHost.failure(), FtpClient::Failure::NotConfigured);

        // ".." in the remote path is refused as a bad path.
        FtpClient caminho(FtpSettings{"127.0.0.1", porta, "u", "p", false});
        QVERIFY(!caminho.download("/integracao/orvalith/..", "a.txt"));
        QCOMPARE(caminho.failure(), FtpClient::Failure::BadPath);
        // The remote folder is built from a store's folder name; names that climb out with ".." or
        // are blank give no folder.
        QVERIFY(!StockExchange::pastaRemota(EmpresaIntegracao{3, "X", "../outra"}));
        QVERIFY(!StockExchange::pastaRemota(EmpresaIntegracao{3, "X", "  "}));
        QCOMPARE(*StockExchange::pastaRemota(EmpresaIntegracao{3, "X", "centro"}), QString("/integracao/orvalith/centro"));
    }

    void ftpUploadAndDownload()
    {
        // Skips when the local test server cannot start, so machines without one still run the
        // other slots.
        FtpTestServer servidor;
        if (!servidor.start())
            ORV_SKIP_MISSING("no local FTP server: " + servidor.why());
        FtpClient ftp(FtpSettings{"127.0.0.1", servidor.port(), FtpTestServer::User, FtpTestServer::Password, false});

        // About 200 KB with high bytes, CR LF and a lone high byte, to show the transfer is binary
        // and unaltered.
        QByteArray dados(200000, 'a');
        dados[0] = '\xC1';
        dados += "\r\n\x80\r\n";
        qint64 ultimoFeito = -1, ultimoTotal = -1;
        QVERIFY2(ftp.upload("/integracao/orvalith/centro", "envioestoque.orvalith4", dados,
                            [&](qint64 f, qint64 t) { ultimoFeito = f; ultimoTotal = t; }),
                 qPrintable(ftp.errorText()));
        // The last progress report carries the full size as both done and total.
        QCOMPARE(ultimoFeito, qint64(dados.size()));
        QCOMPARE(ultimoTotal, qint64(dados.size()));
        QFile noServidor(servidor.root() + "/integracao/orvalith/centro/envioestoque.orvalith4");
        QVERIFY(noServidor.open(QIODevice::ReadOnly));
        QCOMPARE(noServidor.readAll(), dados);
        noServidor.close();

        // A second upload replaces the file; nothing is left under the temporary name.
        QVERIFY(ftp.upload("/integracao/orvalith/centro", "envioestoque.orvalith4", "curto"));
        QCOMPARE(QDir(servidor.root() + "/integracao/orvalith/centro").entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"envioestoque.orvalith4"});
        // An upload that can't be completed leaves the file that was there.
        QVERIFY(QDir(servidor.root()).mkpath("integracao/orvalith/centro/envioestoque.orvalith4.tmp"));
        // A directory at the temporary name blocks the upload, so it fails as a transfer failure
        // and leaves the previous "curto" file in place.
        QVERIFY(!ftp.upload("/integracao/orvalith/centro", "envioestoque.orvalith4", "cortado no meio"));
        QCOMPARE(ftp.failure(), FtpClient::Failure::Transfer);
        QVERIFY(QDir(servidor.root()).rmdir("integracao/orvalith/centro/envioestoque.orvalith4.tmp"));
        // Download returns the whole file and reports progress ending at its 5 bytes.
        const auto baixado = ftp.download("/integracao/orvalith/centro", "envioestoque.orvalith4",
                                          [&](qint64 f, qint64 t) { ultimoFeito = f; ultimoTotal = t; });
        QVERIFY2(baixado, qPrintable(ftp.errorText()));
        QCOMPARE(*baixado, QByteArray("curto"));
        QCOMPARE(ultimoFeito, qint64(5));

        // A missing file and a missing folder fail with distinct codes.
        QVERIFY(!ftp.download("/integracao/orvalith/centro", "outro.orvalith4"));
        QCOMPARE(ftp.failure(), FtpClient::Failure::FileMissing);
        QVERIFY(!ftp.download("/integracao/orvalith/nenhuma", "envioestoque.orvalith4"));
        QCOMPARE(ftp.failure(), FtpClient::Failure::Folder);

        // A wrong password fails as a connection failure, and the text names neither the user nor
        // the password.
        FtpClient senhaErrada(FtpSettings{"127.0.0.1", servidor.port(), FtpTestServer::User, "errada-123", false});
        QVERIFY(!senhaErrada.download("/integracao/orvalith/centro", "envioestoque.orvalith4"));
        QCOMPARE(senhaErrada.failure(), FtpClient::Failure::Connection);
        QVERIFY(!senhaErrada.errorText().contains("errada-123"));
        QVERIFY(!senhaErrada.errorText().contains(FtpTestServer::User));
    }

    // ------------------------------------------------------------------ the two commands

    void sendThenReceiveOverFtp()
    {
        // Full send on one database and receive on another through the test server. It checks the
        // messages, the progress stages and that the local and remote copies are byte-identical.
        FtpTestServer servidor;
        if (!servidor.start())
            ORV_SKIP_MISSING("no local FTP server: " + servidor.why());
        const FtpSettings conta{"127.0.0.1", servidor.port(), FtpTestServer::User, FtpTestServer::Password, false};

        QByteArray enviado;
        {
            TestDatabase a;
            lojaCentro();
            ScriptedDialogs d;
            QTemporaryDir pasta;
            StockExchange troca;
            troca.setLocalFolder(pasta.path());
            troca.setFtpSettings(conta);
            QList<EtapaTroca> etapas;
            // Records each stage once per run of equal stages, so the list shows the order of
            // stages rather than every progress call.
            troca.setProgress([&](EtapaTroca e, qint64, qint64) {
                if (etapas.isEmpty() || etapas.last() != e)
                    etapas << e;
            });
            QVERIFY(troca.enviarDados());
            QCOMPARE(d.texts(), QStringList({InicioEnvio, "Arquivo Enviado com Sucesso!"}));
            // A send builds the file, then uploads it.
            QCOMPARE(etapas, QList<EtapaTroca>({EtapaTroca::Montando, EtapaTroca::Enviando}));
            QFile local(troca.localFile());
            QVERIFY(local.open(QIODevice::ReadOnly));
            enviado = local.readAll();
            QFile remoto(servidor.root() + "/integracao/orvalith/centro/envioestoque.orvalith4");
            QVERIFY(remoto.open(QIODevice::ReadOnly));
            QCOMPARE(remoto.readAll(), enviado);
            QVERIFY(enviado.startsWith("07/03/2026\r\n09:05:03\r\n3    1    "));
        }
        TestDatabase b;
        filialRecebendoDoCentro();
        ScriptedDialogs d;
        QTemporaryDir pasta;
        // A stale file under the local name must be overwritten by the downloaded bytes.
        QFile velho(pasta.filePath("envioestoque.orvalith4"));
        QVERIFY(velho.open(QIODevice::WriteOnly));
        velho.write("arquivo antigo");
        velho.close();
        StockExchange troca;
        troca.setLocalFolder(pasta.path());
        troca.setFtpSettings(conta);
        QVERIFY(troca.receberDados());
        // The success message follows the start message, and store 3's copy gets 4 products and 5
        // stock rows.
        QCOMPARE(d.texts(), QStringList({InicioRecebimento, "Estoque para Consulta Atualizado com Sucesso!"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM INTEGRACAO_PRODUTO WHERE ID_EMPRESA = 3"), 4);
        QCOMPARE(contar("SELECT COUNT(*) FROM INTEGRACAO_ESTOQUE WHERE ID_EMPRESA = 3"), 5);
        QFile local(troca.localFile());
        QVERIFY(local.open(QIODevice::ReadOnly));
        QCOMPARE(local.readAll(), enviado);
    }

    void receiveRefusesABadFileOnTheServer()
    {
        // A server holding a truncated file must produce the invalid-file message and no database
        // change.
        FtpTestServer servidor;
        if (!servidor.start())
            ORV_SKIP_MISSING("no local FTP server: " + servidor.why());
        const FtpSettings conta{"127.0.0.1", servidor.port(), FtpTestServer::User, FtpTestServer::Password, false};
        const QByteArray bom = bytesDe(arquivoSimples(3));
        // Dropping the last 9 bytes removes the CR LF of the last stock line and the whole "[FIM]"
        // line.
        FtpClient(conta).upload("/integracao/orvalith/centro", "envioestoque.orvalith4", bom.left(bom.size() - 9));

        TestDatabase t;
        filialRecebendoDoCentro();
        precosMatriz(true);
        const QStringList antes = retrato();
        ScriptedDialogs d;
        QTemporaryDir pasta;
        StockExchange troca;
        troca.setLocalFolder(pasta.path());
        troca.setFtpSettings(conta);
        // The receive fails after its start message, and the second message gives the parse
        // reason.
        QVERIFY(!troca.receberDados());
        QCOMPARE(d.texts().size(), 2);
        QVERIFY2(d.texts()[1].startsWith("O arquivo recebido está incompleto ou danificado: falta a linha \"[FIM]\""),
                 qPrintable(d.texts()[1]));
        QCOMPARE(retrato(), antes);
    }

    // With nothing listening on the port, each command shows its own connection message, and the
    // database is unchanged.
    void connectionFailuresShowTheirMessages()
    {
        TestDatabase t;
        lojaCentro();
        ScriptedDialogs d;
        QTemporaryDir pasta;
        StockExchange troca;
        troca.setLocalFolder(pasta.path());
        troca.setFtpSettings(FtpSettings{"127.0.0.1", FtpTestServer::freePort(), "u", "p", false});
        const QStringList antes = retrato();

        QVERIFY(!troca.enviarDados());
        QCOMPARE(d.texts(), QStringList({InicioEnvio, "Erro de Conexão com o FTP!"}));
        QVERIFY(QFile::exists(troca.localFile())); // the file written stays in the folder

        d.clear();
        QVERIFY(!troca.receberDados()); // the partner is FILIAL NORTE, folder "norte"
        QCOMPARE(d.texts(), QStringList({InicioRecebimento, "Erro de conexão com a Internet!"}));
        QCOMPARE(retrato(), antes);
    }
};

QTEST_MAIN(TstTrocaEstoque)
#include "tst_trocaestoque.moc"
