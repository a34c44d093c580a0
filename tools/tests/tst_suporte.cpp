/*
 * Tests the support tools that import the old system's comma-separated files and repair or export
 * data in the target database. The files hold customers, addresses, receivables, products and
 * quantities. The tests drive both the Suporte calls and the TFrmSuporte panel. A refused import
 * throws ArquivoLegado::Recusado carrying a Recusa with line, field and reason; recusaDe catches
 * it, and the tests check that nothing was written and no Suporte log row appeared. initTestCase
 * points the home variable at a temporary folder once, and init gives each test a fresh database,
 * user ZELADOR with utilities and a fixed clock, which cleanup undoes.
 */
#include "ArquivoLegado.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "Suporte.h"
#include "Telas.h"
#include "TelasFerramentas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "TextFile1252.h"
#include "UnitSuporte.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A customer line of the old system: 44 fields, each followed by a comma. `trocas` replaces
// fields by number (as written in the file, quotes included).
QString linhaCliente(const QHash<int, QString>& trocas)
{
    // Every field starts as an empty quoted text. The defaults cover the code, name, document
    // (field 5), unquoted birth date (field 6), income (field 14), field 15 and field 21.
    QStringList f;
    for (int i = 1; i <= 44; ++i)
        f << QStringLiteral("\"\"");
    f[0] = QStringLiteral("\"0001\"");
    f[1] = QStringLiteral("\"CLIENTE\"");
    f[4] = QStringLiteral("\"123.456.789-01\"");
    f[5] = QStringLiteral("1980-05-17");
    f[13] = QStringLiteral("1500.00");
    f[14] = QStringLiteral(".00");
    f[20] = QStringLiteral("350.00");
    // Keys are 1-based field numbers, hence it.key() - 1 into the 0-based list.
    for (auto it = trocas.cbegin(); it != trocas.cend(); ++it)
        f[it.key() - 1] = it.value();
    // Every field, the last one too, ends with a comma: three fields a, b, c would give "a,b,c,".
    return f.join(u',') + u',';
}

void escrever(const QString& caminho, const QByteArray& bytes)
{
    // Opening WriteOnly replaces any earlier content; a failure ends the test.
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly))
        falharTeste(QString::asprintf("cannot write %s", qPrintable(caminho)));
    f.write(bytes);
}

// An empty codigo stores COD_CLIENTE as NULL, which is how the code-assigning test makes customers
// without codes.
void cliente(const QString& chave, const QString& codigo, const QString& nome)
{
    Sql q("INSERT INTO CLIENTE (ID_CLIENTE, COD_CLIENTE, NOME) VALUES (:K, :C, :N)");
    q.bind("K", chave).bind("N", nome);
    codigo.isEmpty() ? void(q.bindNull("C")) : void(q.bind("C", codigo));
    q.exec();
}

// The insert runs inside its own committed transaction and returns the generated key read from
// RETURNING.
int produto(const QString& descricao, int carrego = 0)
{
    Sql q("INSERT INTO PRODUTO (DESCRICAO, CARREGO, VALOR_VENDA, VALOR_VAREJO) VALUES (:D, :Q, 10, 12) RETURNING ID_PRODUTO");
    Transaction tx;
    q.bind("D", descricao).bind("Q", carrego).exec();
    q.next();
    const int id = q.integer(0);
    tx.commit();
    return id;
}

// What a refused import said, and whether it named the line and field expected.
ArquivoLegado::Recusa recusaDe(const std::function<void()>& f)
{
    // Only Recusado is caught; any other exception escapes to the test. With no exception a
    // default Recusa comes back, so the tests' line and field checks then fail.
    try {
        f();
    } catch (const ArquivoLegado::Recusado& r) {
        return r.recusa();
    }
    return {};
}

} // namespace

class TstSuporte : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    // Held by pointer so init and cleanup can create and drop a database per test, and the export
    // test can swap in a new one midway.
    std::unique_ptr<TestDatabase> m_db;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // The home folder is set before the screens are registered and stays the same for every
        // test of the case.
        qputenv("ORVALITH_HOME", QFile::encodeName(m_home.path()));
        registrarTelasFerramentas();
    }

    void init()
    {
        m_db = std::make_unique<TestDatabase>();
        Sessao::atual().limpar();
        Sessao::atual().usuario = "ZELADOR";
        Sessao::atual().UTILITARIOS = true;
        // A fixed clock makes the overdue or not-yet-due results of the balance tests repeatable.
        Clock::setFixed(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    }

    void cleanup()
    {
        // The database is dropped first, then the clock and the session are reset.
        m_db.reset();
        Clock::reset();
        Sessao::atual().limpar();
    }

    // ---- customers

    void clientes_camposLidosComoNoSistemaAntigo()
    {
        // Field 3 drives SPC: "NADA CONSTA" and an empty text give N, and other text gives S.
        // Field 21 at .00 gives ALUGUEL 0 and CASA_PROPRIA S, against 350 and N by default. An
        // empty field 6 leaves the birth date null, and a missing field 20 becomes 1900-01-01.
        const QStringList linhas{
            linhaCliente({{1, "\"0001\""}, {2, "\"JOANA D'ARC\""}, {3, "\"NADA CONSTA\""}, {5, "\"111.111.111-11\""},
                          {21, ".00"}}),
            linhaCliente({{1, "\"0002\""}, {3, "\"\""}, {5, "\"22.222.222/0001-22\""}, {20, "\"1975-12-31\""}}),
            linhaCliente({{1, "\"0003\""}, {3, "\"DEVE NA PRAÇA\""}, {5, "\"333.333.333-33\""}, {6, ""}}),
        };
        // The count returned is the number of lines imported.
        QCOMPARE(Suporte::importarClientes(linhas), 3);
        QCOMPARE(linhasDe("SELECT ID_CLIENTE, TRIM(COD_CLIENTE), NOME, TRIM(SPC), ALUGUEL, TRIM(CASA_PROPRIA), DATA_NASCIMENTO, "
                          "DATA_NASCIMENTO_CONJUGE, RENDA, LIMITE FROM CLIENTE WHERE ID_CLIENTE <> '000.000.000-00' "
                          "ORDER BY COD_CLIENTE"),
                 (QStringList{
                     "111.111.111-11|0001|JOANA D'ARC|N|0|S|1980-05-17|1900-01-01|1500|0",
                     "22.222.222/0001-22|0002|CLIENTE|N|350|N|1980-05-17|1975-12-31|1500|0",
                     "333.333.333-33|0003|CLIENTE|S|350|N|null|1900-01-01|1500|0",
                 }));
        QCOMPARE(logs().last(), QStringLiteral("Suporte -> Importou Banco de Dados de Clientes (Sem Endereços) (3 registros)"));
    }

    void clientes_linhaRecusadaNaoGravaNada_data()
    {
        QTest::addColumn<QString>("ruim");
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("motivo");
        QString curta = linhaCliente({{5, "\"444.444.444-44\""}});
        // lastIndexOf starts before the trailing comma, so cutting just after the comma it finds
        // drops exactly the 44th field.
        curta = curta.left(curta.lastIndexOf(u',', curta.size() - 2) + 1); // 43 fields
        // Campo 0 means the line as a whole is refused, not one field.
        QTest::newRow("43 campos") << curta << 0 << "a linha tem 43 campos; são esperados 44.";
        // Every other row has its own document 444…, so only the named fault can cause the
        // refusal.
        QTest::newRow("documento de 13 dígitos") << linhaCliente({{5, "\"1234567890123\""}}) << 5 << "";
        QTest::newRow("data impossível") << linhaCliente({{5, "\"444.444.444-44\""}, {6, "2010-02-31"}}) << 6 << "";
        QTest::newRow("renda sem número") << linhaCliente({{5, "\"444.444.444-44\""}, {14, "MIL"}}) << 14 << "";
        // 91 characters is one more than a name of 90 fits.
        QTest::newRow("nome maior que a coluna")
            << linhaCliente({{5, "\"444.444.444-44\""}, {2, '"' + QString(91, u'A') + '"'}}) << 2 << "";
        QTest::newRow("texto sem aspas") << linhaCliente({{5, "\"444.444.444-44\""}, {2, "SEM ASPAS"}}) << 2 << "";
        QTest::newRow("mesmo CPF de outra linha") << linhaCliente({{1, "\"0009\""}}) << 5 << "";
        // 999.999.999-99 is the customer this test inserts before importing.
        QTest::newRow("CPF já cadastrado") << linhaCliente({{1, "\"0009\""}, {5, "\"999.999.999-99\""}}) << 5 << "";
        // 0077 is the code of that same customer, given here with a different document.
        QTest::newRow("código de outro cliente") << linhaCliente({{1, "\"0077\""}, {5, "\"444.444.444-44\""}}) << 1 << "";
    }
    void clientes_linhaRecusadaNaoGravaNada()
    {
        QFETCH(QString, ruim);
        QFETCH(int, campo);
        QFETCH(QString, motivo);
        cliente("999.999.999-99", "0077", "JA CADASTRADO");
        const int antes = contar("SELECT COUNT(*) FROM CLIENTE");
        const QStringList linhas{linhaCliente({}), ruim};
        const ArquivoLegado::Recusa r = recusaDe([&] { Suporte::importarClientes(linhas); });
        QCOMPARE(r.linha, 2);
        QCOMPARE(r.campo, campo);
        if (!motivo.isEmpty())
            QCOMPARE(r.motivo, motivo);
        // The Recusa's text starts with the line number given to the user.
        QVERIFY(r.texto().startsWith(QStringLiteral("Linha 2")));
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE"), antes);
        // A refused import also writes no audit line.
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Suporte'"), 0);
    }

    void enderecos_gravadosPorCodigo()
    {
        cliente("111.111.111-11", "0001", "ANA");
        cliente("222.222.222-22", "0002", "BIA");
        // Fields are code, work address, address and guarantor address. One line has a trailing
        // comma and one lacks it, and both are accepted; empty quoted fields are stored as empty
        // text, not null.
        QCOMPARE(Suporte::importarEnderecos({"\"0001\",\"RUA DO TRABALHO 1\",\"RUA D'AJUDA 5\",\"AV. AVAL 9\"",
                                             "\"0002\",\"\",\"RUA B\",\"\","}),
                 2);
        QCOMPARE(linhasDe("SELECT END_TRABALHO, ENDERECO, AVAL_ENDERECO FROM CLIENTE WHERE COD_CLIENTE IN ('0001', '0002') "
                          "ORDER BY COD_CLIENTE"),
                 (QStringList{"RUA DO TRABALHO 1|RUA D'AJUDA 5|AV. AVAL 9", "|RUA B|"}));
    }

    void enderecos_recusados_data()
    {
        QTest::addColumn<QString>("ruim");
        QTest::addColumn<int>("campo");
        // A code no customer holds is refused on field 1.
        QTest::newRow("código sem cliente") << "\"0099\",\"X\",\"Y\",\"Z\"" << 1;
        // A field can't hold a comma: the line then has a field too many.
        QTest::newRow("vírgula no texto") << "\"0001\",\"RUA A, 1\",\"Y\",\"Z\"" << 0;
        // Three fields is one short of four, so the whole line is refused.
        QTest::newRow("três campos") << "\"0001\",\"X\",\"Y\"" << 0;
    }
    void enderecos_recusados()
    {
        QFETCH(QString, ruim);
        QFETCH(int, campo);
        cliente("111.111.111-11", "0001", "ANA");
        const ArquivoLegado::Recusa r = recusaDe([&] { Suporte::importarEnderecos({"\"0001\",\"X\",\"Y\",\"Z\"", ruim}); });
        QCOMPARE(r.linha, 2);
        QCOMPARE(r.campo, campo);
        // The valid first line's address Y was not written either.
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE WHERE ENDERECO = 'Y'"), 0);
    }

    // ---- receivables

    void contasReceber_agrupadasPorCodigoUsuarioEData()
    {
        cliente("111.111.111-11", "0001", "ANA");
        // Fields are code, user, date, due date, payment date and value. Lines with the same code,
        // user and date share one RECEBER: the first two make one account with two parcels, the
        // third its own.
        const QStringList linhas{
            "\"0001\",\"MARIA\",2009-01-05,2009-02-05,2009-02-04,100.00",
            "\"0001\",\"MARIA\",2009-01-05,,,50.50",
            "\"0001\",\"MARIA\",2009-03-01,2009-04-01,,70.00",
        };
        QCOMPARE(Suporte::importarContasReceber(linhas), 3);
        // Each account is stored with value 0, order 0 and crediário S; the parcels carry the
        // values.
        QCOMPARE(linhasDe("SELECT R.DESCRICAO, R.VALOR, R.ID_PEDIDO, TRIM(R.CREDIARIO), R.ID_CLIENTE, COUNT(*) FROM RECEBER R "
                          "JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER GROUP BY 1, 2, 3, 4, 5, R.ID_RECEBER "
                          "ORDER BY R.ID_RECEBER"),
                 (QStringList{"(CONTA DERIVADA DO SISTEMA ANTIGO)|0|0|S|111.111.111-11|2",
                              "(CONTA DERIVADA DO SISTEMA ANTIGO)|0|0|S|111.111.111-11|1"}));
        // A payment date fills both DATA_PAG and DATA_BAIXA. Every parcel gets payment form
        // Dinheiro, even unpaid ones, and no TALAO.
        QCOMPARE(linhasDe("SELECT VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, USUARIO, FORMA_PAG, TRIM(CREDIARIO), TRIM(COMPUTAR), TALAO "
                          "FROM RECEBER_DETALHE ORDER BY ID_RECEBER_DETALHE"),
                 (QStringList{"100|2009-02-05|2009-02-04|2009-02-04|MARIA|Dinheiro|S|S|null",
                              "50.5|null|null|null|MARIA|Dinheiro|S|S|null",
                              "70|2009-04-01|null|null|MARIA|Dinheiro|S|S|null"}));
        QCOMPARE(logs().last(),
                 QStringLiteral("Suporte -> Importou Banco de Dados de Contas a Receber (2 contas, 3 parcelas)"));
    }

    void contasReceber_codigoSemClienteRecusaTudo()
    {
        cliente("111.111.111-11", "0001", "ANA");
        const ArquivoLegado::Recusa r = recusaDe([] {
            Suporte::importarContasReceber({"\"0001\",\"MARIA\",2009-01-05,2009-02-05,,100.00",
                                            "\"0002\",\"MARIA\",2009-01-05,2009-02-05,,100.00"});
        });
        QCOMPARE(r.linha, 2);
        QCOMPARE(r.campo, 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
    }

    // ---- products

    void produtos_importadosEQuantidadesNaOrdemDoArquivo()
    {
        // Fields are number, description, quoted quantity and price. The quantity becomes CARREGO,
        // the price fills both sale and retail, and ".50" reads as 0.5.
        QCOMPARE(Suporte::importarProdutos({"1,\"MESA D'AGUA\",\"5\",150.00", "2,\"CADEIRA\",\"-2\",.50"}), 2);
        QCOMPARE(linhasDe("SELECT DESCRICAO, CARREGO, AVISAR, REFERENCIA, VALOR_VENDA, VALOR_VAREJO FROM PRODUTO "
                          "WHERE ID_PRODUTO > 1 ORDER BY ID_PRODUTO"),
                 (QStringList{"MESA D'AGUA|5|0|0|150|150", "CADEIRA|-2|0|0|0.5|0.5"}));
        // The quantities file follows the products file: its first line is the first product
        // imported, not the default product 1.
        QCOMPARE(Suporte::importarQuantidades({"        12resto ignorado", "3"}), 2);
        // Only the leading number counts: leading blanks are skipped and trailing text ignored, so
        // the first line gives 12. Product 1 keeps 0.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, CARREGO FROM PRODUTO ORDER BY ID_PRODUTO"),
                 (QStringList{"1|0", "2|12", "3|3"}));
        const ArquivoLegado::Recusa demais = recusaDe([] { Suporte::importarQuantidades({"1", "2", "3"}); });
        QCOMPARE(demais.linha, 3);
        QCOMPARE(contar("SELECT CARREGO FROM PRODUTO WHERE ID_PRODUTO = 2"), 12);
        const ArquivoLegado::Recusa preco = recusaDe([] { Suporte::importarProdutos({"1,\"X\",\"1\",150.00", "1,\"Y\",\"1\",1.2.3"}); });
        QCOMPARE(preco.linha, 2);
        QCOMPARE(preco.campo, 4);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO"), 3);
    }

    void estoques1_acrescentaSoOsVinculosQueFaltam()
    {
        const int p = produto("MESA");
        // Running it again finds nothing missing and adds 0 links.
        QCOMPARE(Suporte::vincularCorEstofadoPadrao(), 2);
        QCOMPARE(Suporte::vincularCorEstofadoPadrao(), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = :P AND ID_COR = 1", {{"P", p}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_ESTOFADO WHERE ID_PRODUTO = :P AND ID_ESTOFADO = 1", {{"P", p}}), 1);
        // Product 1 still has exactly one colour-1 link.
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = 1"), 1);
    }

    void estoqueProdutosConjuntos_criaAsLinhasQueFaltam()
    {
        const int p = produto("MESA");
        // Colour 2 is added so MESA can have a second colour.
        executar("INSERT INTO COR (ID_COR, COR, SIGLA) VALUES (2, 'AZUL', 'AZ')", {});
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (1, :P)", {{"P", p}});
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (2, :P)", {{"P", p}});
        // A repeated link must still give a single stock row.
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (2, :P)", {{"P", p}}); // held twice
        executar("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (1, :P)", {{"P", p}});
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 4, 4)",
                 {{"P", p}});
        // Set 7 has links but no product, so its stock row has ID_PRODUTO 0.
        executar("INSERT INTO CONJUNTO (ID_CONJUNTO, DESCRICAO) VALUES (7, 'JOGO')", {});
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_CONJUNTO) VALUES (1, 7)", {});
        executar("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_CONJUNTO) VALUES (1, 7)", {});
        // A deleted product has links too, but gets no stock row.
        const int q = produto("APAGADO");
        executar("UPDATE PRODUTO SET EXCLUIDO = 'S' WHERE ID_PRODUTO = :P", {{"P", q}});
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (1, :P)", {{"P", q}});
        executar("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (1, :P)", {{"P", q}});

        // The two rows added are MESA in colour 2 and set 7. The existing colour-1 row keeps its
        // stock of 4, and a second run adds none.
        QCOMPARE(Suporte::criarLinhasEstoque(), 2);
        QCOMPARE(Suporte::criarLinhasEstoque(), 0);
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM ESTOQUE "
                          "ORDER BY ID_CONJUNTO, ID_PRODUTO, ID_COR"),
                 (QStringList{"1|0|1|1|0|0", QString("%1|0|1|1|4|4").arg(p), QString("%1|0|2|1|0|0").arg(p), "0|7|1|1|0|0"}));
    }

    // The legacy quantity goes to the colour 1 / fabric 1 row alone; a product stocked in a
    // single other colour takes it there; one stocked in several other colours, or in none, is
    // named and left as it was (unless it has no quantity to carry).
    void estoques2_quantidadeNoEstoqueDoProduto()
    {
        const auto linha = [](int p, int cor, int estofado, int saldo) {
            executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, :E, 0, :S)",
                     {{"P", p}, {"C", cor}, {"E", estofado}, {"S", saldo}});
        };
        // MESA has a colour-1/fabric-1 row, so 9 goes there and the colour-2 row keeps its 3.
        const int mesa = produto("MESA", 9);
        linha(mesa, 1, 1, 2);
        linha(mesa, 2, 1, 3);
        // BANCO's only row has colour 2, so that row takes the 5.
        const int banco = produto("BANCO", 5);
        linha(banco, 2, 3, 0);
        // SOFA has rows in two other colours and is named, its rows unchanged.
        const int sofa = produto("SOFA", 4);
        linha(sofa, 2, 1, 1);
        linha(sofa, 3, 1, 1);
        // PUFE has no row at all and is named, with its quantity in parentheses.
        const int pufe = produto("PUFE", 6);
        // CADEIRA also has no row but carries no quantity, so it is not named.
        produto("CADEIRA", 0);
        const Suporte::QuantidadesEstoque r = Suporte::quantidadesParaEstoque();
        QCOMPARE(r.linhas, 3); // product 1, MESA and BANCO
        QCOMPARE(r.naoAtualizados, (QStringList{QString("%1 - SOFA (4)").arg(sofa), QString("%1 - PUFE (6)").arg(pufe)}));
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, ID_COR, ID_ESTOFADO, SALDO FROM ESTOQUE WHERE ID_PRODUTO > 1 ORDER BY ID_PRODUTO, ID_COR"),
                 (QStringList{QString("%1|1|1|9").arg(mesa), QString("%1|2|1|3").arg(mesa), QString("%1|2|3|5").arg(banco),
                              QString("%1|2|1|1").arg(sofa), QString("%1|3|1|1").arg(sofa)}));
    }

    void exportarProdutos_sqlValidoComApostrofos()
    {
        // The description holds both an apostrophe and a comma, to test quoting in the exported
        // SQL.
        produto("MESA D'AGUA 1,20 M", 3);
        produto("CADEIRA", 0);
        // UNIDADES_CAIXA is nulled so the export must also carry a null back.
        executar("UPDATE PRODUTO SET CUSTO = 1234.5, DATA_CADASTRO = '2010-12-25', UNIDADES_CAIXA = NULL "
                 "WHERE DESCRICAO STARTING WITH 'MESA'",
                 {});
        const QString produtos = "SELECT ID_PRODUTO, DESCRICAO, VALOR_VENDA, AVISAR, VALOR_VAREJO, PAGAR_ROY, REFERENCIA, "
                                 "SIT_TRIBUT, DATA_CADASTRO, UN_MEDIDA, UNIDADES_CAIXA, MACARRAO, CUSTO, CARREGO "
                                 "FROM PRODUTO WHERE ID_PRODUTO > 1 ORDER BY ID_PRODUTO";
        QStringList antes = linhasDe(produtos);
        // The exported quantity is always zero, so the expected rows show the first product's
        // CARREGO 3 as 0.
        antes[0].replace(QRegularExpression("\\|3$"), "|0"); // the quantity is not carried
        const QString arquivo = m_home.filePath("Produtos.txt");
        // A file already there must be replaced, not appended to: the check below expects exactly
        // two lines.
        escrever(arquivo, "antigo");
        QCOMPARE(Suporte::exportarProdutos(arquivo), 2);
        const QStringList linhas = *TextFile1252::readLines(arquivo);
        QCOMPARE(linhas.size(), 2);
        // The apostrophe is doubled inside the quotes, and the comma stays inside them.
        QVERIFY(linhas[0].contains(QStringLiteral(",'MESA D''AGUA 1,20 M','0',")));
        // The cost is written with two decimals, so 1234.5 becomes 1234.50.
        QVERIFY(linhas[0].endsWith(QStringLiteral(",1234.50);")));

        // On a new database, run as they stand, they give the same products.
        m_db.reset();
        // A fresh database, holding only what a new one has, before the exported statements run.
        m_db = std::make_unique<TestDatabase>();
        // A plain query on the raw handle runs each line exactly as written.
        QSqlQuery q(m_db->db().handle());
        for (const QString& l : linhas) {
            QString sql = l;
            sql.chop(1); // the statement's closing ';'
            QVERIFY2(q.exec(sql), qPrintable(q.lastError().text() + " :: " + sql));
        }
        // Running the statements reproduces every exported column.
        QCOMPARE(linhasDe(produtos), antes);
    }

    // ---- codes, photos, balances, statuses

    void codigos_continuamDepoisDoMaior()
    {
        cliente("111.111.111-11", "0001", "ANA");
        cliente("222.222.222-22", "0002", "BIA");
        cliente("333.333.333-33", "0003", "CAIO");
        // Customers without codes get the numbers after the highest code, 0003. A second run finds
        // none without a code and returns 0.
        cliente("555.555.555-55", "", "ZECA");
        cliente("444.444.444-44", "", "BETO");
        QCOMPARE(Suporte::codigosClientesNovos(), 2);
        QCOMPARE(linhasDe("SELECT NOME, TRIM(COD_CLIENTE) FROM CLIENTE WHERE COD_CLIENTE > '0003' ORDER BY COD_CLIENTE"),
                 (QStringList{"BETO|0004", "ZECA|0005"}));
        QCOMPARE(Suporte::codigosClientesNovos(), 0);

        // The employee codes continue the same way: the highest is 0007, so the employee without
        // one gets 0008.
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, COD_FUNCIONARIO, DEMITIDO) VALUES ('1', 'A', '0007', 'N')", {});
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('2', 'B', 'N')", {});
        QCOMPARE(Suporte::codigosFuncionariosNovos(), 1);
        QCOMPARE(linhasDe("SELECT COD_FUNCIONARIO FROM FUNCIONARIO WHERE ID_FUNCIONARIO = '2'"), QStringList{"0008"});
        QCOMPARE(logs().last(), QStringLiteral("Suporte -> Atribuiu Código a Funcionários Novos (1 registros)"));
    }

    void fotos_soChavesDeOnzeDigitosDentroDaPasta()
    {
        QDir(m_home.path()).mkpath("img/func");
        QImage foto(4, 4, QImage::Format_RGB32);
        foto.fill(Qt::red);
        QVERIFY(foto.save(m_home.filePath("img/func/12345678901.jpg")));
        // A photo outside img/func whose name matches the digits of a key that is not eleven
        // digits; it must not be linked.
        QVERIFY(foto.save(m_home.filePath("img/1234.jpg")));
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('123.456.789-01', 'ANA', 'N')", {});
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('987.654.321-00', 'BIA', 'N')", {});
        // A key with a path step in it is left without a photo.
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('../1234', 'CAIO', 'N')", {});
        // Only ANA's key has eleven digits and a matching file, so one photo is linked, stored
        // with its full path.
        QCOMPARE(Suporte::corrigirFotosFuncionarios(m_home.path()), 1);
        QCOMPARE(linhasDe("SELECT ID_FUNCIONARIO, COALESCE(FOTO, '-') FROM FUNCIONARIO WHERE NOME IN ('ANA', 'BIA', 'CAIO') ORDER BY NOME"),
                 (QStringList{"123.456.789-01|" + QDir(m_home.path()).filePath("img/func/12345678901.jpg"),
                              "987.654.321-00|-", "../1234|-"}));
    }

    void saldosRestantesESituacoes()
    {
        cliente("111.111.111-11", "0001", "ANA");
        cliente("222.222.222-22", "0002", "BIA");
        // ANA carries a remaining balance of 50. The detail below is the line rolled into it,
        // marked with SALDO_DEVEDOR.
        executar("UPDATE CLIENTE SET RESTANTE = 50, DATA_SALDO = '2024-01-01' WHERE COD_CLIENTE = '0001'", {});
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, EXCLUIDO) VALUES (1, '111.111.111-11', 'N')", {});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, COMPUTAR, TALAO, "
                 "SALDO_DEVEDOR) VALUES (1, 50, '2024-01-01', '2024-02-01', '2024-02-01', :F, 'N', 3, 'S')",
                 {{"F", QStringLiteral("Dívida Restante")}});
        // BIA's receivable 2 is unpaid and due after the fixed clock.
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, EXCLUIDO) VALUES (2, '222.222.222-22', 'N')", {});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC) VALUES (2, 10, '2024-05-01')", {});
        // Rolled later than the balance's date and refinanced since: its debt is the new plan's.
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, EXCLUIDO, SITUACAO) VALUES (3, '111.111.111-11', 'N', 'O')", {});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, COMPUTAR, TALAO) "
                 "VALUES (3, 70, '2024-03-01', '2024-03-01', '2024-03-01', :F, 'N', 0)",
                 {{"F", QStringLiteral("Dívida Restante")}});

        // The rolled-up receivable reads 'O' (nothing of it open), as do its customer.
        executar("UPDATE RECEBER SET SITUACAO = 'O' WHERE ID_RECEBER = 1", {});

        // Only ANA has a balance to clear, so the call returns 1 and her RESTANTE and DATA_SALDO
        // are cleared.
        QCOMPARE(Suporte::zerarSaldosRestantes(), 1);
        QCOMPARE(linhasDe("SELECT RESTANTE, DATA_SALDO FROM CLIENTE WHERE COD_CLIENTE = '0001'"), QStringList{"0|null"});
        // The marked line is reopened: its write-off, payment and form are cleared, COMPUTAR goes
        // back to S and TALAO and the mark are cleared. Receivable 3 has the same form but no mark
        // and keeps its settlement.
        QCOMPARE(linhasDe("SELECT ID_RECEBER, DATA_BAIXA, DATA_PAG, FORMA_PAG, TRIM(COMPUTAR), TALAO, SALDO_DEVEDOR "
                          "FROM RECEBER_DETALHE WHERE ID_RECEBER IN (1, 3) ORDER BY ID_RECEBER"),
                 (QStringList{"1|null|null|null|S|null|null", "3|2024-03-01|2024-03-01|Dívida Restante|N|0|null"}));
        // The debt open again is overdue: the receivable and its customer say so at once; the
        // other customer is left as it was.
        QCOMPARE(linhasDe("SELECT ID_RECEBER, COALESCE(TRIM(SITUACAO), '-') FROM RECEBER ORDER BY ID_RECEBER"),
                 (QStringList{"1|A", "2|-", "3|O"}));
        QCOMPARE(linhasDe("SELECT ID_CLIENTE, TRIM(SITUACAO) FROM CLIENTE WHERE ID_CLIENTE <> '000.000.000-00' ORDER BY ID_CLIENTE"),
                 (QStringList{"111.111.111-11|A", "222.222.222-22|O"}));

        // The call returns one per customer, the default customer included.
        QCOMPARE(Suporte::atualizarSituacoes(), contar("SELECT COUNT(*) FROM CLIENTE"));
        // BIA, whose only debt is not yet due, now reads V; the default customer reads O.
        QCOMPARE(linhasDe("SELECT ID_CLIENTE, TRIM(SITUACAO) FROM CLIENTE ORDER BY ID_CLIENTE"),
                 (QStringList{"000.000.000-00|O", "111.111.111-11|A", "222.222.222-22|V"}));
        QCOMPARE(linhasDe("SELECT ID_RECEBER, TRIM(SITUACAO) FROM RECEBER ORDER BY ID_RECEBER"), (QStringList{"1|A", "2|V", "3|O"}));
    }

    // A customer with no balance whose rolled line still carries a balance's mark (rows copied
    // from another store): no balance holds that line, its debt was settled elsewhere, and
    // clearing the balances leaves it closed (reopened, the customer would owe it twice).
    void saldosRestantesClienteSemSaldo()
    {
        cliente("111.111.111-11", "0001", "ANA");
        cliente("333.333.333-33", "0003", "CIDA");
        executar("UPDATE CLIENTE SET RESTANTE = 50, DATA_SALDO = '2024-01-01' WHERE COD_CLIENTE = '0001'", {});
        // The same marked, settled line is written for a customer with a balance and for one
        // without.
        for (const auto& [receber, dono] : {std::pair{1, "111.111.111-11"}, std::pair{4, "333.333.333-33"}}) {
            executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, EXCLUIDO, SITUACAO) VALUES (:R, :C, 'N', 'O')",
                     {{"R", receber}, {"C", QString::fromLatin1(dono)}});
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, COMPUTAR, "
                     "TALAO, SALDO_DEVEDOR) VALUES (:R, 50, '2024-01-01', '2024-02-01', '2024-02-01', :F, 'N', 3, 'S')",
                     {{"R", receber}, {"F", QStringLiteral("Dívida Restante")}});
        }
        // CIDA's situation before the call, which must survive it.
        executar("UPDATE CLIENTE SET SITUACAO = 'O' WHERE COD_CLIENTE = '0003'", {});

        // Only ANA holds a balance, so only her line is reopened and the count is 1.
        QCOMPARE(Suporte::zerarSaldosRestantes(), 1);
        // The customer with a balance gets its line back open; the one without keeps its line
        // closed, only the mark gone, and owes nothing.
        QCOMPARE(linhasDe("SELECT ID_RECEBER, DATA_BAIXA, FORMA_PAG, TRIM(COMPUTAR), SALDO_DEVEDOR FROM RECEBER_DETALHE "
                          "ORDER BY ID_RECEBER"),
                 (QStringList{"1|null|null|S|null", "4|2024-02-01|Dívida Restante|N|null"}));
        // Receivable 1 reopens as A; receivable 4 stays O.
        QCOMPARE(linhasDe("SELECT ID_RECEBER, TRIM(SITUACAO) FROM RECEBER ORDER BY ID_RECEBER"), (QStringList{"1|A", "4|O"}));
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO), RESTANTE FROM CLIENTE WHERE COD_CLIENTE = '0003'"), QStringList{"O|0"});
    }

    // ---- the file

    void arquivo_nulosELinhasLongasRecusados()
    {
        const QString a = m_home.filePath("nulo.txt");
        escrever(a, QByteArray("\"0001\",\"A\"\r\n\"0002\",\"B") + '\0' + QByteArray("\"\r\n"));
        ArquivoLegado::Recusa r = recusaDe([&] { ArquivoLegado::lerLinhas(a); });
        QCOMPARE(r.linha, 2);
        escrever(a, "curta\r\n" + QByteArray(ArquivoLegado::LinhaMaxima + 1, 'x') + "\r\n");
        r = recusaDe([&] { ArquivoLegado::lerLinhas(a); });
        QCOMPARE(r.linha, 2);
        // Each byte is read as one character, and lines end in CRLF or bare LF. The blank line,
        // the line of blanks and the trailing control byte give no lines.
        escrever(a, "JO\xc3\x83O\r\nMAR\xc7O\n\r\n  \r\n\x1a");
        QCOMPARE(ArquivoLegado::lerLinhas(a), (QStringList{QStringLiteral("JOÃ\u0192O"), QStringLiteral("MARÇO")}));
    }

    // ---- the panel

    void painel_soParaOSuporteComUtilitarios()
    {
        ScriptedDialogs d;
        // A user other than ZELADOR is refused even with the utilities right.
        Sessao::atual().usuario = "ADMIN";
        QVERIFY(!criarTela("TFrmSuporte"));
        Sessao::atual().usuario = "ZELADOR";
        // ZELADOR without the utilities right is refused with this message.
        Sessao::atual().UTILITARIOS = false;
        QVERIFY(!criarTela("TFrmSuporte"));
        QCOMPARE(d.last(), QStringLiteral("Usuário sem Permissão para Acessar Suporte!"));
        Sessao::atual().UTILITARIOS = true;
        // With both, the screen is created; the test owns and deletes it.
        std::unique_ptr<QDialog> tela(criarTela("TFrmSuporte"));
        QVERIFY(tela);
    }

    void painel_importaPeloArquivoEFecha()
    {
        ScriptedDialogs d;
        const QString arquivo = m_home.filePath("clientes.txt");
        TFrmSuporte tela;
        mostrar(tela);
        // This button sets the panel's mode, read back in Flag, and shows the file field.
        clicar(&tela, "btnImportarClientes");
        QCOMPARE(tela.Flag, QStringLiteral("Sem Endereços"));
        QVERIFY(tela.edtArquivo->isVisible());

        // A refused file: the line named, nothing written, the panel still open.
        escrever(arquivo, TextFile1252::encode(linhaCliente({}) + "\r\n" + linhaCliente({{5, "\"12\""}}) + "\r\n"));
        // The path is given in quotes; carregarArquivo accepts it with them and counts the file's
        // two lines.
        tela.edtArquivo->setText('"' + arquivo + '"');
        QVERIFY(tela.carregarArquivo(tela.edtArquivo->text()));
        QCOMPARE(tela.lblTotalRegistros->text(), QStringLiteral("Total de Registros: 2"));
        clicar(&tela, "btnIniciar");
        QVERIFY2(d.last().contains(QStringLiteral("Linha 2, campo 5")), qPrintable(d.last()));
        QVERIFY(tela.isVisible());
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE"), 1);

        // A name with accents and an apostrophe, written in Windows-1252, imports as the same text
        // and the panel closes.
        escrever(arquivo, TextFile1252::encode(linhaCliente({{2, "\"JOSÉ D'ÁVILA\""}}) + "\r\n"));
        QVERIFY(tela.carregarArquivo(arquivo));
        clicar(&tela, "btnIniciar");
        QCOMPARE(d.last(), QStringLiteral("Que Sucesso!, Operação Finalizada Perfeitamente!"));
        QVERIFY(!tela.isVisible());
        QCOMPARE(linhasDe("SELECT NOME FROM CLIENTE WHERE COD_CLIENTE = '0001'"), QStringList{"JOSÉ D'ÁVILA"});
    }

    // A refused file, then the same panel imports a mended one, of either layout; the panel
    // then closes cleanly.
    void painel_recusaEDepoisImporta_data()
    {
        // Each row gives the button, the bad lines, what the refusal must contain, the mended
        // lines, and a count that must grow by one per mended line.
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QStringList>("ruins");
        QTest::addColumn<QString>("recusa");
        QTest::addColumn<QStringList>("boas");
        QTest::addColumn<QString>("contagem");
        const QString conta = QStringLiteral("\"0001\",\"MARIA\",2009-01-05,2009-02-05,,100.00");
        // One field short refuses the whole line, so the message starts with the line alone.
        QTest::newRow("contas: campo a menos")
            << "btnImportarContasReceber" << QStringList{conta, "\"0001\",\"MARIA\",2009-01-05,2009-02-05,100.00"}
            << "Linha 2:" << QStringList{conta, conta} << "SELECT COUNT(*) FROM RECEBER_DETALHE";
        QTest::newRow("contas: campo a mais")
            << "btnImportarContasReceber" << QStringList{conta, conta + ",7.00"} << "Linha 2:" << QStringList{conta}
            << "SELECT COUNT(*) FROM RECEBER_DETALHE";
        QTest::newRow("contas: valor ruim")
            << "btnImportarContasReceber" << QStringList{"\"0001\",\"MARIA\",2009-01-05,2009-02-05,,1,00"}
            << "Linha 1" << QStringList{conta} << "SELECT COUNT(*) FROM RECEBER_DETALHE";
        // The comma inside the quotes splits the work address, so the line has a field too many.
        QTest::newRow("endereços: campo a mais")
            << "btnImportarEnderecos" << QStringList{"\"0001\",\"RUA A, 10\",\"RUA B\",\"RUA C\""} << "Linha 1:"
            << QStringList{"\"0001\",\"RUA A 10\",\"RUA B\",\"RUA C\""}
            << "SELECT COUNT(*) FROM CLIENTE WHERE END_TRABALHO = 'RUA A 10'";
        // The customer line goes on past its 44 fields in the old system's files: those are not read.
        QTest::newRow("clientes: CPF ruim, campos depois do 44º")
            << "btnImportarClientes" << QStringList{linhaCliente({{1, "\"0005\""}, {5, "\"12\""}}) + "\"X\",\"Y\","}
            << "Linha 1, campo 5"
            << QStringList{linhaCliente({{1, "\"0005\""}, {5, "\"222.222.222-22\""}}) + "\"X\",\"Y\","}
            << "SELECT COUNT(*) FROM CLIENTE WHERE ID_CLIENTE = '222.222.222-22'";
    }

    // The same panel object is kept throughout: one file is refused, then a mended file is loaded
    // and imported in full.
    void painel_recusaEDepoisImporta()
    {
        QFETCH(QString, botao);
        QFETCH(QStringList, ruins);
        QFETCH(QString, recusa);
        QFETCH(QStringList, boas);
        QFETCH(QString, contagem);
        cliente("111.111.111-11", "0001", "ANA");
        ScriptedDialogs d;
        const QString arquivo = m_home.filePath("importar.txt");
        auto tela = std::make_unique<TFrmSuporte>();
        mostrar(*tela);
        // The button chooses which import btnIniciar runs.
        clicar(tela.get(), botao.toLatin1().constData());
        escrever(arquivo, TextFile1252::encode(ruins.join("\r\n") + "\r\n"));
        tela->edtArquivo->setText(arquivo);
        QVERIFY(tela->carregarArquivo(arquivo));
        clicar(tela.get(), "btnIniciar");
        QVERIFY2(d.last().contains(recusa), qPrintable(d.last()));
        QVERIFY(tela->isVisible());
        // The baseline is taken after the refusal, so only the mended import can change the count.
        const int antes = contar(contagem);

        // The file mended and chosen again: the second import runs whole.
        escrever(arquivo, TextFile1252::encode(boas.join("\r\n") + "\r\n"));
        // Reloading replaces the refused lines: linhas() holds exactly the new file.
        QVERIFY(tela->carregarArquivo(arquivo));
        QCOMPARE(tela->linhas(), boas);
        clicar(tela.get(), "btnIniciar");
        QVERIFY2(d.last().startsWith(QStringLiteral("Que Sucesso!")), qPrintable(d.last()));
        QVERIFY(!tela->isVisible());
        // Each mended line adds one to the count; here every mended line is a new row.
        QCOMPARE(contar(contagem), antes + int(boas.size()));
        tela.reset();
    }

    // "Atualizar Estoques (2)" says success only when every quantity reached a stock row, and
    // otherwise names the products left out.
    void painel_estoques2NomeiaOsProdutosNaoAtualizados()
    {
        ScriptedDialogs d;
        const int banco = produto("BANCO", 5);
        // BANCO's only stock row has colour 2 and fabric 1, so the quantity goes there and the
        // plain success message appears.
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, SALDO) VALUES (:P, 0, 2, 1, 0)", {{"P", banco}});
        TFrmSuporte tela;
        clicar(&tela, "btnEstoques2");
        // Exactly one message is shown.
        QCOMPARE(d.shown().size(), 1);
        QCOMPARE(d.last(), QStringLiteral("Atualização Concluída com Sucesso!"));
        QCOMPARE(contar("SELECT SALDO FROM ESTOQUE WHERE ID_PRODUTO = :P", {{"P", banco}}), 5);

        // PUFE has no stock row at all and carries 6, so the second run names it.
        const int pufe = produto("PUFE", 6);
        d.clear();
        clicar(&tela, "btnEstoques2");
        QCOMPARE(d.shown().size(), 1);
        // The text lists each left-out product on its own line after the explanation, as key, name
        // and quantity.
        QCOMPARE(d.last(), QStringLiteral("Atualização Concluída, mas a quantidade destes produtos não foi levada ao estoque "
                                          "(sem linha de estoque na cor 1 e estofado 1, nem uma única linha de outra cor):\n")
                               + QString("%1 - PUFE (6)").arg(pufe));
    }

    void painel_exportaNaPastaDoPrograma()
    {
        ScriptedDialogs d;
        produto("MESA");
        TFrmSuporte tela;
        // The file goes into the home folder set in initTestCase, with the one product apart from
        // product 1.
        clicar(&tela, "btnExportarProdutos");
        QCOMPARE(d.last(), QStringLiteral("Processo Concluído com Sucesso!"));
        QCOMPARE(TextFile1252::readLines(m_home.filePath("Produtos.txt"))->size(), 1);
        QCOMPARE(logs().last(), QStringLiteral("Suporte -> Exportou Produtos (1 registros)"));
    }
};

QTEST_MAIN(TstSuporte)
#include "tst_suporte.moc"
