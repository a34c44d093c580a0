/*
 * Exercises RemoteStockQuery, the lookup of partner stores' products and stock, against a seeded
 * test database. The free function rede() builds one fixed network of three companies, seven
 * products and their stock rows. Each slot opens a fresh TestDatabase before calling rede(), so
 * every slot starts from the same data. Slots then call empresas, porEmpresa, porDescricao, buscar
 * and ordenar, reduce the rows to product keys with chaves(), and compare them against lists
 * worked out by hand from that data. init replaces the global session before every slot, so no
 * session state carries from one slot to the next.
 */
#include "ConsultaEstoqueRede.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

// This store is 9; partners 3 "LOJA CENTRO" (received) and 4 "ARMAZÉM" (never received).
void rede()
{
    // Only the store flagged true is this installation. empresas() returns stores 3 and 4 and
    // leaves 9 out.
    empresaDaRede(9, "FILIAL SUL", true);
    empresaDaRede(3, "LOJA CENTRO", false);
    empresaDaRede(4, QStringLiteral("ARMAZÉM"), false);
    // Only store 3 gets an update stamp. Store 4 keeps empty fields, which textoAtualizacao
    // renders as the caption with blank date and time.
    Sql("UPDATE EMPRESA SET DATA_ULT_ATU = '2026-03-07', HORA_ULT_ATU = '09:05:03' WHERE ID_EMPRESA = 3").exec();

    // The description holds a '%' so that the literal-match search for "100%" has something to
    // find.
    produtoDaLoja(3, 1, QStringLiteral("SOFÁ 100% COURO"), "1.234,56", "1.500,00", "N");
    // The '_' lets "A_C" be matched literally. As a wildcard it would also hit "CAMA CASAL" (A,
    // blank, C), so the expected {2} proves it is taken as text.
    produtoDaLoja(3, 2, "SOFA_CAMA", "500,00", "600,00", "N");
    produtoDaLoja(3, 3, "POLTRONA", "300,00", "350,00", "S");  // deleted by the partner
    produtoDaLoja(3, 4, "MESA", "100,00", "120,00", "N");      // no stock row
    produtoDaLoja(3, 5, "CADEIRA", "50,00", "60,00", "N");     // key in this installation's recycle bin
    produtoDaLoja(3, 6, "BANCO", "10,00", "12,00", "");        // flag lost on the way
    produtoDaLoja(3, 7, "CAMA CASAL", "800,00", "900,00", "N");
    // Product 1's reference and registration date are what the Referencia and DataCadastro rows of
    // filterPanelSearch look for.
    Sql("UPDATE INTEGRACAO_PRODUTO SET REFERENCIA = '0101', DATA_CADASTRO = '2026-01-10' WHERE ID_EMPRESA = 3 AND ID_PRODUTO = 1").exec();
    // Product 1 has two colour rows. Their fourth values sum to 2+3=5 and their fifth to 1+(-1)=0,
    // the estoque and saldo that porEmpresa reports.
    estoqueDaLoja(3, 1, 1, 2, 1);
    estoqueDaLoja(3, 1, 2, 3, -1);
    // A stock row of zeros still gets product 2 listed. Having a row is what counts, not a
    // positive amount.
    estoqueDaLoja(3, 2, 1, 0, 0);
    estoqueDaLoja(3, 3, 1, 5, 5);
    estoqueDaLoja(3, 5, 1, 1, 1);
    estoqueDaLoja(3, 6, 1, 1, 1);
    estoqueDaLoja(3, 7, 1, 4, 2);

    produtoDaLoja(4, 1, QStringLiteral("SOFÁ OUTRO"), "1,00", "1,00", "N");
    estoqueDaLoja(4, 1, 1, 99, 99);
    // Store 4 holding key 2 checks that stock is joined on store as well as product. Store 3's key
    // 2 must still show 0.
    estoqueDaLoja(4, 2, 1, 50, 50); // another store's stock of a key that store 3 also uses

    // Key 5 goes into this installation's recycle bin. porDescricao and buscar skip it, while
    // porEmpresa does not.
    Sql("INSERT INTO ANULACAO (ID_ANULACAO, ID_PRODUTO) VALUES (1, 5)").exec();
}

// Keeps the keys in returned order, so each comparison checks both membership and ordering.
QList<int> chaves(const QVector<EstoqueRemoto>& linhas)
{
    QList<int> out;
    for (const auto& l : linhas)
        out << l.idProduto;
    return out;
}

} // namespace

class TstConsultaEstoqueRede : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Resets the global session to a default one, then names a user.
        Sessao::atual() = Sessao{};
        Sessao::atual().usuario = "JOAO";
    }

    void partnerStoresAndTheirStamp()
    {
        TestDatabase t;
        rede();
        RemoteStockQuery c;
        const auto lojas = c.empresas();
        // Only the two partners come back, sorted by name, so "ARMAZÉM" (store 4) comes before
        // "LOJA CENTRO".
        QCOMPARE(lojas.size(), 2);
        QCOMPARE(lojas[0].idEmpresa, 4); // by name
        QCOMPARE(lojas[1].nome, QString("LOJA CENTRO"));
        QCOMPARE(RemoteStockQuery::textoAtualizacao(lojas[1]), QString("Atualizado em: 07/03/2026 às 09:05:03"));
        QCOMPARE(RemoteStockQuery::textoAtualizacao(lojas[0]), QString("Atualizado em:  às "));
    }

    void chosenStoreListsLiveProductsWithStock()
    {
        TestDatabase t;
        rede();
        const auto linhas = RemoteStockQuery().porEmpresa(3);
        // 3 deleted by the partner, 4 without stock and 6 without 'N' are left out; the
        // recycle bin is not looked at here.
        QCOMPARE(chaves(linhas), QList<int>({1, 2, 5, 7}));
        const EstoqueRemoto& sofa = linhas[0];
        QCOMPARE(sofa.descricao, QStringLiteral("SOFÁ 100% COURO"));
        QCOMPARE(sofa.estoque, qint64(5));   // summed over colours
        QCOMPARE(sofa.saldo, qint64(0));
        QCOMPARE(sofa.valorVenda, *Money::parse("1.234,56"));
        QCOMPARE(sofa.valorVarejo, *Money::parse("1.500,00"));
        QCOMPARE(sofa.corProduto, QString("-"));
        QCOMPARE(sofa.corEstofado, QString("-"));
        QCOMPARE(linhas[1].estoque, qint64(0)); // store 4's stock of key 2 is not store 3's
        // A store with no products gives an empty list, not a failure.
        QVERIFY(RemoteStockQuery().porEmpresa(8).isEmpty());
    }

    void descriptionBox()
    {
        TestDatabase t;
        rede();
        RemoteStockQuery c;
        // Empty: every product of the store with stock, except keys in the recycle bin.
        QCOMPARE(chaves(c.porDescricao(3, "")), QList<int>({1, 2, 3, 6, 7}));
        // Contains-match: "CAMA" hits both SOFA_CAMA and CAMA CASAL.
        QCOMPARE(chaves(c.porDescricao(3, "CAMA")), QList<int>({2, 7}));
        // What is typed is taken literally: '_' and '%' are not wildcards.
        QCOMPARE(chaves(c.porDescricao(3, "A_C")), QList<int>({2}));
        QCOMPARE(chaves(c.porDescricao(3, "100%")), QList<int>({1}));
        // Quote characters are matched as plain text too. Nothing matches, and no error or log
        // entry follows.
        QCOMPARE(chaves(c.porDescricao(3, "'; DROP")), QList<int>());
        QVERIFY(logs().isEmpty());
    }

    void filterPanelSearch_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QList<int>>("esperado");
        QTest::addColumn<QString>("auditoria");
        using C = RemoteStockQuery::Campo;
        // An unrestricted search returns every stocked product of store 3 except recycle-bin key
        // 5. That includes partner-deleted 3 and flagless 6.
        const QList<int> todos{1, 2, 3, 6, 7};
        QTest::newRow("código") << int(C::Codigo) << "2" << QList<int>{2} << "Tentou Localizar Produto de Código -> 2";
        // Key 5 has stock but sits in the recycle bin, so even an exact code search finds nothing,
        // though the attempt is still logged.
        QTest::newRow("código na lixeira") << int(C::Codigo) << "5" << QList<int>{} << "Tentou Localizar Produto de Código -> 5";
        QTest::newRow("referência") << int(C::Referencia) << "0101" << QList<int>{1} << "Tentou Localizar Produto de Referência -> 0101";
        // The partner's deletion flag does not hide product 3 from buscar, unlike porEmpresa.
        QTest::newRow("descrição, excluído pelo parceiro") << int(C::Descricao) << "POLTRONA" << QList<int>{3}
                                                           << "Tentou Localizar Produto de Descrição -> POLTRONA";
        // Money text with a thousands separator is parsed before comparison, so it matches product
        // 1's first price.
        QTest::newRow("valor 1 com milhar") << int(C::ValorVenda1) << "1.234,56" << QList<int>{1}
                                            << "Tentou Localizar Produto de Valor de Venda 1 -> 1.234,56";
        QTest::newRow("valor 2") << int(C::ValorVenda2) << "600,00" << QList<int>{2}
                                 << "Tentou Localizar Produto de Valor de Venda 2 -> 600,00";
        // The empty expected text means a date search writes no audit row.
        QTest::newRow("data de cadastro") << int(C::DataCadastro) << "10/01/2026" << QList<int>{1} << "";
        // A zero amount acts like an empty filter and lists everything, but the attempt is still
        // logged.
        QTest::newRow("0,00 lista todos") << int(C::ValorVenda1) << "0,00" << todos
                                          << "Tentou Localizar Produto de Valor de Venda 1 -> 0,00";
        QTest::newRow("vazio lista todos") << int(C::Codigo) << "" << todos << "Tentou Localizar Produto de Código ->"; // read back without the trailing blank
    }

    void filterPanelSearch()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(QList<int>, esperado);
        QFETCH(QString, auditoria);
        TestDatabase t;
        rede();
        // Campo travels through the data table as int and is cast back here.
        const auto b = RemoteStockQuery().buscar(3, RemoteStockQuery::Campo(campo), texto);
        QVERIFY2(b.ok, qPrintable(b.erro));
        QCOMPARE(chaves(b.linhas), esperado);
        QCOMPARE(logs(), auditoria.isEmpty() ? QStringList() : QStringList{auditoria});
    }

    void searchTextThatCantBeComparedIsRefused_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        using C = RemoteStockQuery::Campo;
        // Each row's text cannot be converted for its field. buscar must refuse it with ok false,
        // an error naming the text, no rows and no log.
        QTest::newRow("código com letras") << int(C::Codigo) << "12A";
        QTest::newRow("valor com letras") << int(C::ValorVenda2) << "DOZE";
        QTest::newRow("data impossível") << int(C::DataCadastro) << "31/02/2026";
    }

    void searchTextThatCantBeComparedIsRefused()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        TestDatabase t;
        rede();
        const auto b = RemoteStockQuery().buscar(3, RemoteStockQuery::Campo(campo), texto);
        QVERIFY(!b.ok);
        QVERIFY(b.erro.contains(texto));
        QVERIFY(b.linhas.isEmpty());
        QVERIFY(logs().isEmpty());
    }

    void sortByGridColumn()
    {
        TestDatabase t;
        rede();
        auto linhas = RemoteStockQuery().porDescricao(3, "");
        // Column 1 orders by description: BANCO, CAMA CASAL, POLTRONA, SOFA_CAMA, then SOFÁ 100%
        // COURO.
        RemoteStockQuery::ordenar(linhas, 1);
        QCOMPARE(chaves(linhas), QList<int>({6, 7, 3, 2, 1}));
        RemoteStockQuery::ordenar(linhas, 5); // "Gerencial": 0 (1, 2), 1 (6), 2 (7), 5 (3); ties keep their order
        QCOMPARE(chaves(linhas), QList<int>({2, 1, 6, 7, 3}));
        // Column 0 restores key order.
        RemoteStockQuery::ordenar(linhas, 0);
        QCOMPARE(chaves(linhas), QList<int>({1, 2, 3, 6, 7}));
        // The grid offers seven orderings against six search fields.
        QCOMPARE(RemoteStockQuery::legendasOrdem().size(), 7);
        QCOMPARE(RemoteStockQuery::legendasCampos(),
                 QStringList({"Código", "Referência", "Descrição", "Valor de Venda 1", "Valor de Venda 2", "Data de Cadastro"}));
    }
};

QTEST_GUILESS_MAIN(TstConsultaEstoqueRede)
#include "tst_consultaestoquerede.moc"
