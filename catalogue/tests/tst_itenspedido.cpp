/*
 * Tests ItensPedido, the module that keeps an order's items in PRODUTO_CONJUNTO_PEDIDO. A code
 * text is read as a letter plus key, then resolved against the catalogue, or refused with a
 * reason. Items are added, coloured, listed, removed, copied and moved between orders. Each test
 * opens a fresh TestDatabase and builds a Catalogo that holds live, flagged and bin-marked
 * products and sets, plus one colour and one upholstery. Writes join the caller's open
 * Transaction, so rolling it back undoes them.
 */
#include "ItensPedido.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

void exec(const QString& sql) { Sql(sql).exec(); }

// Keys returned by each insert. mesa and sala are the only live records; excluido is flagged
// EXCLUIDO 'S', while anulado and salaAnulada are marked in the ANULACAO bin.
struct Catalogo {
    int mesa, excluido, anulado, sala, salaAnulada;
    int imbuia, azul;
    Catalogo()
    {
        mesa = inserirRetornando("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO, UNIDADES_CAIXA, EXCLUIDO) "
                                 "VALUES ('MESA', '1111', 100, 120, 12, 'N')",
                                 "ID_PRODUTO");
        excluido = inserirRetornando("INSERT INTO PRODUTO (DESCRICAO, EXCLUIDO) VALUES ('BANCO', 'S')", "ID_PRODUTO");
        anulado = inserirRetornando("INSERT INTO PRODUTO (DESCRICAO) VALUES ('ESTANTE')", "ID_PRODUTO");
        executar("INSERT INTO ANULACAO (ID_PRODUTO) VALUES (:K)", {{"K", anulado}});
        sala = inserirRetornando("INSERT INTO CONJUNTO (DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO) VALUES ('SALA', '2222', 900, 1000)",
                                 "ID_CONJUNTO");
        salaAnulada = inserirRetornando("INSERT INTO CONJUNTO (DESCRICAO) VALUES ('COPA')", "ID_CONJUNTO");
        executar("INSERT INTO ANULACAO (ID_CONJUNTO) VALUES (:K)", {{"K", salaAnulada}});
        imbuia = inserirRetornando("INSERT INTO COR (COR, SIGLA) VALUES ('IMBUIA', 'IMB')", "ID_COR");
        azul = inserirRetornando("INSERT INTO ESTOFADO (COR, SIGLA) VALUES ('AZUL', 'AZ')", "ID_ESTOFADO");
    }
};

// Joins code, description, quantity, price (or "-"), colour code, upholstery code and total with
// commas. Prices such as "100,00" bring their own comma, giving "P1,MESA,3,100,00,IMB,,300,00",
// where an empty code leaves an empty field.
QString descrever(const ItemPedido& i)
{
    return QStringList{QString(i.codigo.letra()) + QString::number(i.codigo.chave), i.descricao, QString::number(i.qtd),
                       i.valor ? i.valor->format() : QString("-"), i.siglaCor, i.siglaEstofado, i.total().format()}
        .join(",");
}

} // namespace

class TstItensPedido : public QObject {
    Q_OBJECT
private slots:
    // Only an uppercase P or C followed by 1 to 9 digits is accepted, and the key must not be 0;
    // leading zeros are dropped, so "P007" reads as key 7.
    void codesParsed_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("valido");
        QTest::addColumn<QChar>("letra");
        QTest::addColumn<int>("chave");
        QTest::newRow("product") << "P12" << true << QChar('P') << 12;
        QTest::newRow("set") << "C7" << true << QChar('C') << 7;
        QTest::newRow("leading zeros") << "P007" << true << QChar('P') << 7;
        QTest::newRow("nine digits") << "P123456789" << true << QChar('P') << 123456789;
        QTest::newRow("letter alone") << "P" << false << QChar() << 0;
        QTest::newRow("key 0") << "C0" << false << QChar() << 0;
        QTest::newRow("lower case") << "p12" << false << QChar() << 0;
        QTest::newRow("not a number") << "PX1" << false << QChar() << 0;
        QTest::newRow("blank inside") << "P 1" << false << QChar() << 0;
        QTest::newRow("sign") << "P-1" << false << QChar() << 0;
        QTest::newRow("reference") << "R1111" << false << QChar() << 0;
        QTest::newRow("order") << "D5" << false << QChar() << 0;
        QTest::newRow("other letter") << "X5" << false << QChar() << 0;
        QTest::newRow("empty") << "" << false << QChar() << 0;
        QTest::newRow("too long") << "P1234567890" << false << QChar() << 0;
    }

    void codesParsed()
    {
        QFETCH(QString, texto);
        QFETCH(bool, valido);
        QFETCH(QChar, letra);
        QFETCH(int, chave);
        const std::optional<CodigoItem> c = ItensPedido::lerCodigo(texto);
        QCOMPARE(c.has_value(), valido);
        if (c) {
            QCOMPARE(c->letra(), letra);
            QCOMPARE(c->chave, chave);
            // C maps to ID_CONJUNTO; P maps to ID_PRODUTO.
            QCOMPARE(c->coluna(), QString(letra == u'C' ? "ID_CONJUNTO" : "ID_PRODUTO"));
        }
    }

    void codesResolvedAndRefused()
    {
        TestDatabase t;
        Catalogo c;
        // resolver returns a LeituraCodigo that is true when an item was found; a set's
        // unidadesCaixa reads as 0.
        const LeituraCodigo mesa = ItensPedido::resolver(QString("P%1").arg(c.mesa));
        QVERIFY(mesa);
        QCOMPARE(mesa.item->descricao, QString("MESA"));
        QCOMPARE(mesa.item->referencia, QString("1111"));
        QCOMPARE(mesa.item->valorVenda.format(), QString("100,00"));
        QCOMPARE(mesa.item->valorVarejo.format(), QString("120,00"));
        QCOMPARE(mesa.item->unidadesCaixa, 12);
        const LeituraCodigo sala = ItensPedido::resolver(QString("C%1").arg(c.sala));
        QVERIFY(sala);
        QCOMPARE(sala.item->descricao, QString("SALA"));
        QCOMPARE(sala.item->unidadesCaixa, 0);

        // An unknown key gives Inexistente. The EXCLUIDO flag and a bin mark both give Excluido. A
        // code that can't be parsed, including an empty one, gives TextoInvalido.
        const QList<QPair<QString, RecusaCodigo>> recusas = {
            {"P999", RecusaCodigo::Inexistente},
            {"C999", RecusaCodigo::Inexistente},
            {QString("P%1").arg(c.excluido), RecusaCodigo::Excluido},
            {QString("P%1").arg(c.anulado), RecusaCodigo::Excluido},
            {QString("C%1").arg(c.salaAnulada), RecusaCodigo::Excluido},
            {"PMESA", RecusaCodigo::TextoInvalido},
            {"", RecusaCodigo::TextoInvalido},
        };
        for (const auto& [texto, motivo] : recusas) {
            const LeituraCodigo l = ItensPedido::resolver(texto);
            QVERIFY2(!l, qPrintable(texto));
            QVERIFY2(l.recusa == motivo, qPrintable(texto));
        }

        // The lookups leave deleted records out.
        QStringList produtos, conjuntos;
        // Each loop takes the Sql by value and walks it with next(); the test database already
        // holds a product described PRODUTO PADRÃO besides MESA.
        for (Sql q = ItensPedido::catalogo(TipoItem::Produto); q.next();)
            produtos << q.text("DESCRICAO");
        for (Sql q = ItensPedido::catalogo(TipoItem::Conjunto); q.next();)
            conjuntos << q.text("DESCRICAO");
        QCOMPARE(produtos, (QStringList{"MESA", "PRODUTO PADRÃO"}));
        QCOMPARE(conjuntos, QStringList{"SALA"});

        // References: one product, else one set, else nothing.
        exec("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA) VALUES ('A', '5555')");
        // A reference shared by two products matches none of them; a set is only tried when no
        // product has the reference.
        exec("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA) VALUES ('B', '5555')");
        QCOMPARE(ItensPedido::porReferencia("1111"), std::optional(CodigoItem::produto(c.mesa)));
        QCOMPARE(ItensPedido::porReferencia("2222"), std::optional(CodigoItem::conjunto(c.sala)));
        QVERIFY(!ItensPedido::porReferencia("5555"));
        QVERIFY(!ItensPedido::porReferencia("0404"));
    }

    void addColourListRemove()
    {
        TestDatabase t;
        Catalogo c;
        // adicionar returns the new item's key; the optional last arguments set its colour and
        // upholstery.
        const int p = ItensPedido::adicionar(5, CodigoItem::produto(c.mesa), 3, Money::parse("100,00"));
        const int s = ItensPedido::adicionar(5, CodigoItem::conjunto(c.sala), 1, Money::parse("999,99"), c.imbuia, c.azul);
        ItensPedido::adicionar(6, CodigoItem::produto(c.mesa), 1, Money::parse("1,00"));
        ItensPedido::definirCor(p, c.imbuia);
        // std::nullopt writes NULL to the upholstery column.
        ItensPedido::definirEstofado(p, std::nullopt);

        // The unused parent and the colours not chosen are NULL.
        QCOMPARE(contar(QString("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE COD_GERAL_P_C_P = %1 "
                                "AND ID_CONJUNTO IS NULL AND ID_ESTOFADO IS NULL AND ID_COR = %2")
                            .arg(p)
                            .arg(c.imbuia)),
                 1);
        QCOMPARE(contar(QString("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE COD_GERAL_P_C_P = %1 "
                                "AND ID_PRODUTO IS NULL AND ID_CONJUNTO = %2")
                            .arg(s)
                            .arg(c.sala)),
                 1);

        const QList<ItemPedido> itens = ItensPedido::listar(5);
        QCOMPARE(itens.size(), 2);
        QCOMPARE(itens[0].codGeral, p);
        QCOMPARE(descrever(itens[0]), QString("P%1,MESA,3,100,00,IMB,,300,00").arg(c.mesa));
        QCOMPARE(descrever(itens[1]), QString("C%1,SALA,1,999,99,IMB,AZ,999,99").arg(c.sala));
        QCOMPARE(itens[0].idEstofado, std::optional<int>());
        QCOMPARE(itens[1].idEstofado, std::optional<int>(c.azul));
        // Box mode: 3 pieces of a 12-piece box; sets have no boxes.
        QCOMPARE(itens[0].caixas(), 0);
        QCOMPARE(itens[0].pecas(), 3);
        QCOMPARE(itens[1].unidadesCaixa, 0);
        Sql q = ItensPedido::consultar(5);
        QVERIFY(q.next());
        QCOMPARE(q.text("TIPO"), QString("P"));
        QCOMPARE(q.money("TOTAL").format(), QString("300,00"));

        // Legacy rows with 0 in the unused parent and the colours read as not filled.
        const int legado = inserirRetornando(
            QString("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO) "
                    "VALUES (8, 0, %1, 2, 0, 0)")
                .arg(c.sala),
            "COD_GERAL_P_C_P");
        // The row gives 0 for the unused parent and the colours and no price; item() reads those
        // 0s as absent, and the missing price as no value.
        const std::optional<ItemPedido> l = ItensPedido::item(legado);
        QVERIFY(l);
        QCOMPARE(l->codigo, CodigoItem::conjunto(c.sala));
        QVERIFY(!l->idCor && !l->idEstofado && !l->valor);

        // remover is true only when a row was deleted, so a second call on the same key is false.
        QVERIFY(ItensPedido::remover(p));
        QVERIFY(!ItensPedido::remover(p));
        QCOMPARE(ItensPedido::listar(5).size(), 1);
        // removerDoPedido returns the number of rows deleted and leaves order 6's item untouched.
        QCOMPARE(ItensPedido::removerDoPedido(5), 1);
        QCOMPARE(ItensPedido::listar(5).size(), 0);
        QCOMPARE(ItensPedido::listar(6).size(), 1);
    }

    void refusedItemsWriteNothing()
    {
        TestDatabase t;
        Catalogo c;
        // Each refused code must throw ItemRecusado carrying its reason; key 0 counts as invalid
        // text.
        const QList<QPair<CodigoItem, RecusaCodigo>> casos = {
            {CodigoItem::produto(c.excluido), RecusaCodigo::Excluido},
            {CodigoItem::produto(c.anulado), RecusaCodigo::Excluido},
            {CodigoItem::conjunto(c.salaAnulada), RecusaCodigo::Excluido},
            {CodigoItem::produto(999), RecusaCodigo::Inexistente},
            {CodigoItem::produto(0), RecusaCodigo::TextoInvalido},
        };
        for (const auto& [codigo, motivo] : casos) {
            RecusaCodigo visto = RecusaCodigo::Nenhuma;
            try {
                ItensPedido::adicionar(5, codigo, 1, Money::parse("1,00"));
            } catch (const ItemRecusado& e) {
                visto = e.motivo();
            }
            QVERIFY2(visto == motivo, qPrintable(codigo.texto()));
        }
        // The count of 0 shows that no refused call left a row behind.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO"), 0);
    }

    // The sales side writes items as part of its own operations: they stand or fall with it.
    void writesJoinTheCallersTransaction()
    {
        TestDatabase t;
        Catalogo c;
        // This item is committed before the transaction opens, so the rollback must bring it back.
        const int mantido = ItensPedido::adicionar(5, CodigoItem::produto(c.mesa), 1, Money::parse("1,00"));
        {
            // The Transaction ends without a commit, so leaving the block undoes the added set,
            // the colour change and the removal together.
            Transaction tx;
            ItensPedido::adicionar(5, CodigoItem::conjunto(c.sala), 2, Money::parse("2,00"));
            ItensPedido::definirCor(mantido, c.imbuia);
            ItensPedido::remover(mantido);
            // Inside the transaction the set is listed and mantido is already gone, which leaves
            // one item.
            QCOMPARE(ItensPedido::listar(5).size(), 1); // seen inside
            // no commit
        }
        const QList<ItemPedido> itens = ItensPedido::listar(5);
        QCOMPARE(itens.size(), 1);
        QCOMPARE(itens[0].codGeral, mantido);
        QVERIFY(!itens[0].idCor);

        // Another workstation sees a committed item at once.
        auto outra = t.openAnother("outra");
        // The count runs on a second connection, which sees the committed item at once.
        Sql q("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 5", *outra);
        q.exec();
        q.next();
        QCOMPARE(q.integer("N"), 1);
    }

    void copyAndTransfer()
    {
        TestDatabase t;
        Catalogo c;
        ItensPedido::adicionar(5, CodigoItem::produto(c.mesa), 3, Money::parse("100,00"), c.imbuia);
        ItensPedido::adicionar(5, CodigoItem::conjunto(c.sala), 1, Money::parse("999,99"), std::nullopt, c.azul);
        exec("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, QTD) VALUES (5, 4)"); // names nothing

        // copiar returns the new keys in list order and skips the row naming neither product nor
        // set: 3 source rows give 2 copies.
        const QList<int> novos = ItensPedido::copiar(5, 9);
        QCOMPARE(novos.size(), 2);
        const QList<ItemPedido> copia = ItensPedido::listar(9);
        QCOMPARE(copia.size(), 2);
        QCOMPARE(copia[0].codGeral, novos[0]);
        QCOMPARE(descrever(copia[0]), QString("P%1,MESA,3,100,00,IMB,,300,00").arg(c.mesa));
        QCOMPARE(descrever(copia[1]), QString("C%1,SALA,1,999,99,,AZ,999,99").arg(c.sala));
        // Copies store NULL, not 0, in the unused parent and the unchosen colours.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 9 AND ID_CONJUNTO IS NULL "
                        "AND ID_ESTOFADO IS NULL"),
                 1);
        QCOMPARE(ItensPedido::listar(5).size(), 3);

        // transferir returns how many rows moved, and the source order is left empty.
        QCOMPARE(ItensPedido::transferir(9, 10), 2);
        QCOMPARE(ItensPedido::listar(9).size(), 0);
        QCOMPARE(ItensPedido::listar(10).size(), 2);
    }

    void coloursOfAnItem()
    {
        TestDatabase t;
        Catalogo c;
        // The links to a set carry 0 in ID_PRODUTO; cores and estofados still find them by the
        // set's key.
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (1, :P)", {{"P", c.mesa}});
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (:C, :P)", {{"C", c.imbuia}, {"P", c.mesa}});
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (:C, 0, :S)", {{"C", c.imbuia}, {"S", c.sala}});
        executar("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO, ID_CONJUNTO) VALUES (:E, 0, :S)", {{"E", c.azul}, {"S", c.sala}});

        auto chaves = [](Sql q, const char* coluna) {
            QList<int> out;
            while (q.next())
                out << q.integer(coluna);
            return out;
        };
        QCOMPARE(chaves(ItensPedido::cores(CodigoItem::produto(c.mesa)), "ID_COR"), (QList<int>{1, c.imbuia}));
        QCOMPARE(chaves(ItensPedido::cores(CodigoItem::conjunto(c.sala)), "ID_COR"), QList<int>{c.imbuia});
        QCOMPARE(chaves(ItensPedido::estofados(CodigoItem::produto(c.mesa)), "ID_ESTOFADO"), QList<int>());
        QCOMPARE(chaves(ItensPedido::estofados(CodigoItem::conjunto(c.sala)), "ID_ESTOFADO"), QList<int>{c.azul});
        // Both lookups are expected to return key 1, the same colour key already linked to MESA
        // above.
        QCOMPARE(ItensPedido::semCor(), std::optional<int>(1));
        QCOMPARE(ItensPedido::semEstofado(), std::optional<int>(1));
    }
};

QTEST_MAIN(TstItensPedido)
#include "tst_itenspedido.moc"
