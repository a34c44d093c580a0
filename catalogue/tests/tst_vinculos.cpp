/*
 * Tests how catalogue records (products, sets, colours and materials) are linked, and how each
 * editing session journals its own links so that cancelling can take them back. The helpers insert
 * fixture rows and read the journal and colour-link tables back as ordered string lists, so each
 * test compares whole table states. Each test opens its own TestDatabase. It then drives
 * EdicaoComVinculos sessions, Vinculos calls or picker forms, and checks rows after adding,
 * cancelling and closing with encerrar. The picker tests grant every right first and use scripted
 * dialogs, so messages can be read back instead of blocking.
 */
#include "DiarioAlteracao.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCorProduto.h"
#include "UnitMateriaProduto.h"
#include "UnitProdutoConjunto.h"
#include "UnitProdutoCor.h"
#include "Vinculos.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <stdexcept>

namespace {

// Each fixture helper inserts one row with fixed figures, binds only the description and returns
// the key produced by the RETURNING clause. Tests therefore never depend on generator values.
int produto(const QString& d) { return inserir("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CARREGO) VALUES (:D, 10, 12, 3) RETURNING ID_PRODUTO", d); }
int conjunto(const QString& d) { return inserir("INSERT INTO CONJUNTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, CARREGO) VALUES (:D, 10, 12, 3) RETURNING ID_CONJUNTO", d); }
int materia(const QString& d) { return inserir("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES (:D, 5, 'MT', 1) RETURNING ID_MATERIA", d); }

// (ID, TIPO) of every journal row, as "5C" ("5-" without a kind).
QStringList diario()
{
    // The rows are sorted by ID and then TIPO, so the list does not depend on insertion order or
    // on which session wrote a row. The same key journalled by two sessions appears twice.
    Sql q("SELECT ID, TIPO FROM AUX_ALTERACAO ORDER BY ID, TIPO");
    q.exec();
    QStringList out;
    while (q.next())
        out << QString::number(q.integer("ID")) + (q.isNull("TIPO") ? QString("-") : q.text("TIPO"));
    return out;
}

QStringList coresDoProduto(int p)
{
    // The SQL sorts numerically by colour key, so comparisons against a QStringList built in
    // ascending key order line up.
    Sql q("SELECT ID_COR FROM COR_PRODUTO WHERE ID_PRODUTO = :P ORDER BY ID_COR");
    q.bind("P", p).exec();
    QStringList out;
    while (q.next())
        out << QString::number(q.integer("ID_COR"));
    return out;
}

// Looks the key up in the column that the link's definition names as the candidate key, and
// selects that row. The picker then acts on it as if the user had chosen it.
void escolher(TFrmVinculo& p, int chave)
{
    const int r = p.modelo()->linhaDaChave(Vinculos::definicao(p.vinculo()).chaveCandidato, QString::number(chave));
    // A negative row means the key is not among the listed candidates.
    if (r < 0)
        falharTeste(QString::asprintf("candidate %d not listed", chave));
    p.grade()->selectRow(r);
}

// Collects the candidate key of every model row and sorts it. Comparisons then ignore whichever
// display order the picker uses.
QList<int> candidatos(TFrmVinculo& p)
{
    QList<int> out;
    const QString campo = Vinculos::definicao(p.vinculo()).chaveCandidato;
    for (int r = 0; r < p.modelo()->rowCount(); ++r)
        out << p.modelo()->valor(r, campo).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

class TstVinculos : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test and resets the modal opener to an empty function, so a scripted opener
    // cannot carry over into the next test.
    void cleanup() { setModalOpener({}); }

    // Closing one editor's journal never touches another's rows, even on another
    // workstation and even when both journalled the same key.
    void journalBelongsToItsSession()
    {
        TestDatabase t;
        // A second connection, identified as another workstation, gives editor b a session
        // distinct from a's.
        auto outra = t.openAnother("estacao2");
        DiarioAlteracao a;
        {
            DiarioAlteracao b(*outra);
            a.registrar(5, "C");
            a.registrar(7);
            b.registrar(5, "C");
            b.registrar(9, "+", {}, *Money::parse("12,345"));
            // Both sessions' 5C rows are present, which shows that journal rows are not
            // deduplicated across sessions.
            QCOMPARE(diario(), (QStringList{"5C", "5C", "7-", "9+"}));
            QCOMPARE(a.chaves("C"), QList<int>{5});
            // Without a kind, chaves returns only rows journalled without a kind: 7, not 5.
            QCOMPARE(a.chaves(), QList<int>{7});
            // The value parsed from "12,345" is formatted with two decimals as "12,35".
            QCOMPARE(b.entradas().last().valor->format(), QString("12,35"));

            // Closing a removes only a's rows (5C and 7-). b's 5C and 9+ remain, although b also
            // used key 5 with kind C.
            a.encerrar();
            QCOMPARE(diario(), (QStringList{"5C", "9+"}));
            QVERIFY(a.vazio());
            QCOMPARE(b.chaves("C"), QList<int>{5});
        } // b's editor goes away without closing: its destructor closes it
        QCOMPARE(diario(), QStringList{});
    }

    // The detail row and its journal row are written together, or neither is.
    void linkAndJournalRowAreOneWrite()
    {
        TestDatabase t;
        const int p = produto("CADEIRA");
        const int c = novaCor("AZUL");
        DiarioAlteracao d;
        // The link insert is handed to registrar as the action that must be written together with
        // the journal row.
        auto link = [&] { Sql("INSERT INTO COR_PRODUTO (ID_PRODUTO, ID_COR) VALUES (:P, :C)").bind("P", p).bind("C", c).exec(); };
        // The journal row is refused (a kind longer than its column): the link goes too.
        QVERIFY_THROWS_EXCEPTION(SqlError, d.registrar(c, "CC", link));
        QCOMPARE(coresDoProduto(p), QStringList{});
        QVERIFY(d.vazio());
        // The link is refused (the material is already in the recipe): no journal row.
        const int m = materia("ESPUMA");
        // The first addition succeeds and journals the material key without a kind.
        Vinculos::adicionar(Vinculo::MateriaProduto, p, m, &d, Money::fromReais(1));
        QVERIFY_THROWS_EXCEPTION(SqlError, Vinculos::adicionar(Vinculo::MateriaProduto, p, m, &d, Money::fromReais(2)));
        // The failed second addition left no journal row, so only the first one's row is present.
        QCOMPARE(diario(), QStringList{QString("%1-").arg(m)});
        QCOMPARE(d.entradas().size(), 1);
        // A write that must stand alone can't run inside someone else's transaction.
        Transaction tx;
        // registrar refuses with std::logic_error while an outer Transaction is open.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, d.registrar(c, "C", link));
    }

    // Two editors alter two products at once and add the same colour; one cancels.
    void cancellingOneSessionKeepsTheOther()
    {
        TestDatabase t;
        const int p1 = produto("CADEIRA"), p2 = produto("MESA");
        const int azul = novaCor("AZUL"), verde = novaCor("VERDE");
        // This link is made without a journal, so no session's cancel can take it back.
        Vinculos::adicionar(Vinculo::CorProduto, p1, verde); // before the edit
        const QList<Vinculo> vs{Vinculo::CorProduto, Vinculo::EstofadoProduto, Vinculo::MateriaProduto};
        // false marks an existing record, so each session journals its links under its own product
        // key.
        EdicaoComVinculos e1(vs, false, p1), e2(vs, false, p2);
        Vinculos::adicionar(Vinculo::CorProduto, p1, azul, e1.diario());
        Vinculos::adicionar(Vinculo::CorProduto, p2, azul, e2.diario());
        Vinculos::adicionar(Vinculo::CorProduto, p2, verde, e2.diario());
        // Two azul rows (one from each session) and one verde row.
        QCOMPARE(diario(), (QStringList{QString("%1C").arg(azul), QString("%1C").arg(azul), QString("%1C").arg(verde)}));

        e1.cancelar();
        // cancelar undoes e1's journalled additions, and encerrar then deletes e1's journal rows.
        e1.encerrar();
        QCOMPARE(coresDoProduto(p1), QStringList{QString::number(verde)});  // only its own addition went
        QCOMPARE(coresDoProduto(p2), (QStringList{QString::number(azul), QString::number(verde)}));
        QCOMPARE(diario(), (QStringList{QString("%1C").arg(azul), QString("%1C").arg(verde)}));

        e2.encerrar(); // Confirm: the links stay, the journal empties
        QCOMPARE(coresDoProduto(p2), (QStringList{QString::number(azul), QString::number(verde)}));
        QCOMPARE(diario(), QStringList{});

        // Two editors of the same product both add yellow (each picker listed it before the
        // other added it): the one that cancels takes back its own link, the other's stays.
        const int amarelo = novaCor("AMARELO");
        EdicaoComVinculos e3(vs, false, p1), e4(vs, false, p1);
        Vinculos::adicionar(Vinculo::CorProduto, p1, amarelo, e3.diario());
        // Adding the same colour a second time does not throw here. After e3 cancels, the link
        // still stands for e4.
        Vinculos::adicionar(Vinculo::CorProduto, p1, amarelo, e4.diario());
        e3.cancelar();
        e3.encerrar();
        QCOMPARE(coresDoProduto(p1), (QStringList{QString::number(verde), QString::number(amarelo)}));
        e4.encerrar();
        QCOMPARE(coresDoProduto(p1), (QStringList{QString::number(verde), QString::number(amarelo)}));
    }

    // A new record: links under its reserved key, no journal; giving it up removes them all.
    void newRecordLinksGoWithIt()
    {
        TestDatabase t;
        const int azul = novaCor("AZUL");
        const int m = materia("ESPUMA");
        // The key is reserved from the generator before the product row exists, and the new-record
        // session links under it.
        const int chave = int(nextKey("GEN_ID_PRODUTO"));
        {
            EdicaoComVinculos e({Vinculo::CorProduto, Vinculo::EstofadoProduto, Vinculo::MateriaProduto}, true, chave);
            // A new record has no journal, so diario() is null and additions go unjournalled.
            QVERIFY(!e.diario());
            Vinculos::adicionar(Vinculo::CorProduto, chave, azul, e.diario());
            Vinculos::adicionar(Vinculo::MateriaProduto, chave, m, e.diario(), *Money::parse("1,5"));
            QCOMPARE(diario(), QStringList{});
            // "1,5" is parsed with a comma decimal separator and stored as 1.5.
            QCOMPARE(contar("SELECT COUNT(*) FROM MATERIA_PRODUTO WHERE ID_PRODUTO = :P AND DURACAO = 1.5", {{"P", chave}}), 1);
        } // closed without saving
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = :P", {{"P", chave}}), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM MATERIA_PRODUTO WHERE ID_PRODUTO = :P", {{"P", chave}}), 0);

        // Saved, then "another": cancelling the second keeps the first one's links.
        const int k2 = int(nextKey("GEN_ID_PRODUTO"));
        EdicaoComVinculos e({Vinculo::CorProduto}, true, k2);
        Vinculos::adicionar(Vinculo::CorProduto, k2, azul);
        // marcarSalvo keeps k2's links. proximoNovo then moves the same session on to the fresh
        // key k3, so a later cancel only concerns k3.
        e.marcarSalvo();
        const int k3 = int(nextKey("GEN_ID_PRODUTO"));
        e.proximoNovo(k3);
        Vinculos::adicionar(Vinculo::CorProduto, k3, azul);
        e.cancelar();
        e.encerrar();
        QCOMPARE(coresDoProduto(k2), QStringList{QString::number(azul)});
        QCOMPARE(coresDoProduto(k3), QStringList{});
    }

    // Key 0 means "the other kind" in the shared link tables: cancelling an editor whose key
    // couldn't be reserved must not take every set's or product's links with it.
    void keyZeroNeverRemovesOthersLinks()
    {
        TestDatabase t;
        const int azul = novaCor("AZUL");
        const int c = conjunto("MESA COM 4 CADEIRAS");
        // A set's colour is stored in COR_PRODUTO with ID_PRODUTO 0, so key 0 already owns rows
        // that belong to sets.
        Vinculos::adicionar(Vinculo::CorConjunto, c, azul);
        const int antes = contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = 0");
        QVERIFY(antes > 0);
        // A new-record session whose key is 0, as when no key could be reserved.
        EdicaoComVinculos e({Vinculo::CorProduto, Vinculo::EstofadoProduto}, true, 0);
        e.cancelar();
        e.encerrar();
        // Even an explicit removerTodos with key 0 must leave the set rows counted in antes.
        Vinculos::removerTodos(Vinculo::CorProduto, 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = 0"), antes);
    }

    // Candidates: neither linked nor deleted.
    void candidatesLeaveOutLinkedAndDeleted()
    {
        TestDatabase t;
        const int p = produto("CADEIRA");
        const int azul = novaCor("AZUL"), verde = novaCor("VERDE"), velha = novaCor("VELHA");
        // An ANULACAO row marks the colour as in the bin, so it must not be offered.
        Sql("INSERT INTO ANULACAO (ID_COR) VALUES (:C)").bind("C", velha).exec();
        Vinculos::adicionar(Vinculo::CorProduto, p, verde);
        Sql q = Vinculos::candidatos(Vinculo::CorProduto, p);
        QList<int> ids;
        while (q.next())
            ids << q.integer("ID_COR");
        // Colour 1 is not created here but is expected among the candidates. verde is linked and
        // velha is in the bin, so only 1 and azul remain, with 1 listed first.
        QCOMPARE(ids, (QList<int>{1, azul}));

        // Products flagged deleted, or in the bin, are not offered to a set.
        const int s = conjunto("JOGO");
        const int apagado = produto("APAGADO"), lixeira = produto("LIXEIRA"), mesa = produto("MESA");
        Sql("UPDATE PRODUTO SET EXCLUIDO = 'S' WHERE ID_PRODUTO = :P").bind("P", apagado).exec();
        Sql("INSERT INTO ANULACAO (ID_PRODUTO) VALUES (:P)").bind("P", lixeira).exec();
        // Ordem::Codigo orders the set's candidates by code. That gives 1, then p, then mesa, with
        // the excluded products left out.
        Sql c = Vinculos::candidatos(Vinculo::ProdutoConjunto, s, Vinculos::Ordem::Codigo);
        ids.clear();
        while (c.next())
            ids << c.integer("ID_PRODUTO");
        QCOMPARE(ids, (QList<int>{1, p, mesa}));
    }

    void colourPickerOfAnExistingProduct()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Grants every right, so the picker's actions are not refused.
        todosOsDireitos();
        const int p = produto("CADEIRA");
        const int azul = novaCor("AZUL"), verde = novaCor("VERDE");
        EdicaoComVinculos e({Vinculo::CorProduto, Vinculo::EstofadoProduto, Vinculo::MateriaProduto}, false, p);
        int reaberturas = 0;
        // The callback counts how often the editor's list is reopened. The count checks that the
        // picker refreshes its owner.
        TFrmCorProduto picker(e.dono([&] { ++reaberturas; }));
        QCOMPARE(picker.objectName(), QString("FrmCorProduto"));
        QCOMPARE(achar<QLabel>(&picker, "lblTitulo")->text(), QString("Adicione as Cores que este Conjunto pode Assumir:"));
        // Sorted keys: colour 1, plus the two colours created here.
        QCOMPARE(candidatos(picker), (QList<int>{1, azul, verde}));

        escolher(picker, azul);
        achar<QPushButton>(&picker, "btnAdicionar")->click();
        QCOMPARE(coresDoProduto(p), QStringList{QString::number(azul)});
        QCOMPARE(diario(), QStringList{QString("%1C").arg(azul)});
        QCOMPARE(candidatos(picker), (QList<int>{1, verde}));
        // One reopening per addition.
        QCOMPARE(reaberturas, 1);
        // The cursor stands where the added row was.
        QCOMPARE(picker.modelo()->valor(picker.grade()->currentIndex().row(), "ID_COR").toInt(), verde);

        // Enter on the grid adds too; typing a letter finds a colour by its name.
        mostrar(picker);
        picker.grade()->setFocus();
        // A letter key moves the cursor by name. X lands on the row whose COR is "XXXXX".
        QTest::keyClick(picker.grade(), Qt::Key_X);
        QCOMPARE(picker.modelo()->valor(picker.grade()->currentIndex().row(), "COR").toString(), QString("XXXXX"));
        QTest::keyClick(picker.grade(), Qt::Key_V);
        // V moves to VERDE and Return adds it, just as the add button would.
        QTest::keyClick(picker.grade(), Qt::Key_Return);
        QCOMPARE(coresDoProduto(p), (QStringList{QString::number(azul), QString::number(verde)}));
        QCOMPARE(picker.adicionados(), 2);

        // Closing reopens the editor's list; Cancel of the edit undoes both additions.
        achar<QPushButton>(&picker, "btnFechar")->click();
        // Three reopenings: one for each of the two additions and one on closing.
        QCOMPARE(reaberturas, 3);
        e.cancelar();
        e.encerrar();
        QCOMPARE(coresDoProduto(p), QStringList{});
        QCOMPARE(diario(), QStringList{});
    }

    void emptyCandidateListWritesNothing()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int p = produto("CADEIRA");
        // Linking colour 1 leaves no candidate colour for p.
        Vinculos::adicionar(Vinculo::CorProduto, p, 1); // the only colour
        EdicaoComVinculos e({Vinculo::CorProduto}, false, p);
        TFrmCorProduto picker(e.dono());
        QCOMPARE(picker.modelo()->rowCount(), 0);
        achar<QPushButton>(&picker, "btnAdicionar")->click();
        // The count is still 1, so pressing add on an empty grid wrote no link.
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO <> 1"), 1);
        QCOMPARE(diario(), QStringList{});
        // No dialog message was shown either.
        QVERIFY(d.texts().isEmpty());
    }

    void setCompositionAsksForWholeUnits()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int s = conjunto("JOGO DE JANTAR");
        const int mesa = produto("MESA");
        EdicaoComVinculos e({Vinculo::ProdutoConjunto}, false, s);
        TFrmProdutoConjunto picker(e.dono());
        mostrar(picker);
        escolher(picker, mesa);
        auto* adicionar = achar<QPushButton>(&picker, "btnAdicionar");
        // Edit1 is the quantity box in the quantity panel.
        auto* qtd = achar<QLineEdit>(&picker, "Edit1");
        // The first press only opens the panel.
        adicionar->click();
        QVERIFY(picker.painelQuantidadeAberto());
        QVERIFY(achar<QFrame>(&picker, "pnlQuantidade")->isVisible());
        QCOMPARE(qtd->text(), QString("0"));
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO"), 0);
        // Zero, empty, fractional, negative and non-numeric quantities are all refused. Each time
        // a message is shown and the focus stays in the box.
        for (const char* recusada : {"0", "", "1,5", "-2", "A"}) {
            qtd->setText(recusada);
            adicionar->click();
            QCOMPARE(d.last(), QString("Quantidade Utilizada no Conjunto Inválida!"));
            QVERIFY(qtd->hasFocus());
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO"), 0);
        qtd->setText("2");
        // Return in the box confirms, just as a second press of the add button does.
        QTest::keyClick(qtd, Qt::Key_Return);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO WHERE ID_CONJUNTO = :S AND ID_PRODUTO = :P AND DURACAO = 2",
                        {{"S", s}, {"P", mesa}}), 1);
        QCOMPARE(diario(), QStringList{QString("%1-").arg(mesa)}); // journalled without a kind
        QVERIFY(!picker.painelQuantidadeAberto());
        QVERIFY(!candidatos(picker).contains(mesa));

        // Esc in the box empties it and goes back to the grid; the picker stays open.
        adicionar->click();
        qtd->setText("3");
        QTest::keyClick(qtd, Qt::Key_Escape);
        QVERIFY(!picker.painelQuantidadeAberto());
        QVERIFY(picker.isVisible());
        QCOMPARE(qtd->text(), QString());
    }

    // The set's product picker shows each product's stock (its stock rows summed) and its cost.
    void setProductPickerShowsStockAndCost()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int s = conjunto("JOGO DE JANTAR");
        const int mesa = produto("MESA"), banco = produto("BANCO");
        Sql("UPDATE PRODUTO SET CUSTO = 45.5, VALOR_VENDA = 99 WHERE ID_PRODUTO = :P").bind("P", mesa).exec();
        // Two stock rows of 5 and 2 for the table, shown as a stock of 7.
        for (const auto& [cor, qtd] : {std::pair{1, 5}, std::pair{2, 2}})
            Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, 1, :Q, 1)")
                .bind("P", mesa).bind("C", cor).bind("Q", qtd).exec();
        // A stock row of the set itself (ID_PRODUTO 0) must not count toward any product.
        Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE) VALUES (0, :S, 1, 1, 40)").bind("S", s).exec();
        EdicaoComVinculos e({Vinculo::ProdutoConjunto}, false, s);
        TFrmProdutoConjunto picker(e.dono());
        mostrar(picker);
        // Finds the column by its header title. A missing column returns a marker text, so the
        // comparison fails visibly.
        auto celula = [&](int chave, const QString& titulo) {
            const RowModel* m = picker.modelo();
            const int r = m->linhaDaChave("ID_PRODUTO", QString::number(chave));
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal).toString() == titulo)
                    return m->data(m->index(r, c)).toString();
            return QString("(sem coluna)");
        };
        QCOMPARE(celula(mesa, "Qtd. no Estoque"), QString("7"));
        // A cost of 45.5 is shown with a comma and two decimals.
        QCOMPARE(celula(mesa, "Valor de Custo"), QString("45,50"));
        QCOMPARE(celula(banco, "Qtd. no Estoque"), QString("0"));
    }

    void materialPickerOfANewProduct()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int espuma = materia("ESPUMA");
        const int chave = int(nextKey("GEN_ID_PRODUTO"));
        EdicaoComVinculos e({Vinculo::MateriaProduto}, true, chave);
        TFrmMateriaProduto picker(e.dono());
        mostrar(picker);
        QCOMPARE(achar<QLabel>(&picker, "lblTitulo")->text(),
                 QString("Adicione as Matérias-Primas que serão utilizadas para Fabricar este Produto:"));
        escolher(picker, espuma);
        // The first press opens the quantity entry and shows the material's unit, MT as set by the
        // materia helper.
        achar<QPushButton>(&picker, "btnAdicionar")->click();
        QCOMPARE(achar<QLabel>(&picker, "lblUnidade")->text(), QString("MT"));
        auto* qtd = achar<QLineEdit>(&picker, "edtQuantidade");
        // A zero quantity written with three decimals is still refused.
        qtd->setText("0,000");
        achar<QPushButton>(&picker, "btnAdicionar")->click();
        QCOMPARE(d.last(), QString("Quantidade Utilizada na Fabricação Inválida!"));
        qtd->setText("1,25");
        achar<QPushButton>(&picker, "btnAdicionar")->click();
        Sql q("SELECT DURACAO FROM MATERIA_PRODUTO WHERE ID_PRODUTO = :P AND ID_MATERIA = :M");
        q.bind("P", chave).bind("M", espuma).exec();
        QVERIFY(q.next());
        // The 1,25 typed in is stored as 1.25 and read back with three decimals.
        QCOMPARE(q.money("DURACAO").format(3), QString("1,250"));
        QCOMPARE(diario(), QStringList{}); // a new record is not journalled
    }

    void productsOrSetsOfAColourAndTheSavedSortOrder()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int azul = novaCor("AZUL");
        const int s = conjunto("JOGO");
        const int p = produto("BANCO");
        // Links azul to the product whose key equals the set's key. The later cancel must
        // distinguish this row from the set's row.
        Vinculos::adicionar(Vinculo::ProdutoCor, azul, s); // the product numbered like the set, linked before
        EdicaoComVinculos e({Vinculo::ProdutoCor, Vinculo::ConjuntoCor, Vinculo::MateriaCor}, false, azul);
        {
            TFrmProdutoCor picker(e.dono());
            // By default the picker lists products.
            QVERIFY(candidatos(picker).contains(p));
            achar<QRadioButton>(&picker, "rbConjuntos")->setChecked(true);
            // Switching to sets lists only s, even though the product numbered s is already linked
            // to azul.
            QCOMPARE(candidatos(picker), QList<int>{s});
            escolher(picker, s);
            achar<QPushButton>(&picker, "btnAdicionar")->click();
            // The set link is stored with ID_COR, ID_CONJUNTO = s and ID_PRODUTO = 0.
            QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_COR = :C AND ID_CONJUNTO = :S AND ID_PRODUTO = 0",
                            {{"C", azul}, {"S", s}}), 1);
            QCOMPARE(diario(), QStringList{QString("%1C").arg(s)});
            // Picks the sort order before the picker is destroyed at the end of the block.
            achar<QComboBox>(&picker, "cbOrdem")->setCurrentIndex(2); // "Valor de Atacado"
        }
        TFrmProdutoCor outro(e.dono());
        QCOMPARE(achar<QComboBox>(&outro, "cbOrdem")->currentText(), QString("Valor de Atacado"));
        // A newly opened picker restores the saved order both in the combo and in the model's
        // sorted column.
        QCOMPARE(outro.modelo()->colunaOrdenada(), 2);
        // Cancel takes out the set added, not the product with the same number.
        e.cancelar();
        // No set link remains for azul after the cancel.
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_COR = :C AND ID_CONJUNTO <> 0", {{"C", azul}}), 0);
        // The product link made before the edit still stands.
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_COR = :C AND ID_PRODUTO = :P", {{"C", azul}, {"P", s}}), 1);
    }
};

// QTEST_MAIN supplies main(), which creates the application and runs each private slot in turn.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TstVinculos)
#include "tst_vinculos.moc"
