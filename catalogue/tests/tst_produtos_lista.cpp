// The product list: its two shapes, the counters and columns it shows, searches, the
// default product, delete by flag, the colour/fabric view with the stock adjustment, new
// products through the editor, and the 'CONSULTA' hand-off of an item code.

#include "Dialogs.h"
#include "PainelAjusteEstoque.h"
#include "Produtos.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitProdutos.h"
#include "Vinculos.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

void sessao(bool movimentos = true)
{
    Sessao::atual().limpar();
    todosOsDireitos();
    Sessao::atual().MOVIMENTOS = movimentos;
    // Loading comes before the overrides, so the values read from the database cannot replace the
    // five forced ones that follow.
    tParametros().carregar();
    tParametros().set("UTILIZAR_PRODUCAO", "S");
    tParametros().set("UNIDADES_CAIXA", "N");
    tParametros().set("APENAS_ESTOQUE_GERAL", "N");
    tParametros().set("ESTOQUE_CREDIARIO", "N");
    tParametros().set("SER_FILIAL", "N");
}

// A product through the register, with its first stock row (colour 1, fabric 1).
int produto(const QString& descricao, int estoque = 0, const QString& valor = "10,00", int porCaixa = 0)
{
    // The reserved key doubles as the reference text, so a reference search for "2" finds the
    // product whose key is 2.
    const int k = Produtos::reservarChave();
    DadosProduto d;
    d.descricao = descricao;
    // Prices are typed in the comma-decimal form the screens use, e.g. "1.234,56" with a thousands
    // point or "10,00".
    d.valorVenda = *Money::parse(valor);
    // Every product made here has the same second price of 12, which is why the "valor 2" search
    // for "12" finds all three products made there but not the default product.
    d.valorVarejo = Money::fromReais(12);
    d.unidadesCaixa = porCaixa;
    d.referencia = QString::number(k);
    // The opening figure goes into both counters, so produto("MESA", 5) gives a first stock row of
    // 5/5.
    Produtos::incluir(k, d, estoque, estoque);
    return k;
}

// Writes a raw stock row on fabric 1 and set 0, bypassing the register, so ESTOQUE and SALDO can
// differ (2 and 1 in shapes) and one product can hold several colour rows.
void linhaEstoque(int produto, int cor, int estoque, int saldo)
{
    Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, 1, :E, :S)")
        .bind("P", produto).bind("C", cor).bind("E", estoque).bind("S", saldo).exec();
}

// The product's stock rows as "cor/estofado:ESTOQUE/SALDO".
QStringList estoqueDe(int k)
{
    // Sorting by colour then fabric makes the list comparable as a whole; the colour-1 row made by
    // produto comes before a row on a newly created colour.
    Sql q("SELECT ID_COR, ID_ESTOFADO, ESTOQUE, SALDO FROM ESTOQUE WHERE ID_PRODUTO = :K ORDER BY ID_COR, ID_ESTOFADO");
    q.bind("K", k).exec();
    QStringList out;
    while (q.next())
        out << QString("%1/%2:%3/%4").arg(q.integer("ID_COR")).arg(q.integer("ID_ESTOFADO")).arg(q.integer("ESTOQUE")).arg(q.integer("SALDO"));
    return out;
}

// The grid's lines as "key:column value" for the columns asked.
QStringList linhas(TFrmProdutos& l, const QStringList& campos)
{
    // The key is always the first field, so an empty field list gives the keys alone; e.g. fields
    // ESTOQUE, SALDO, COR_PRODUTO on the default product give "1:0:0:-".
    QStringList out;
    for (int r = 0; r < l.modelo()->rowCount(); ++r) {
        QStringList partes{l.modelo()->texto(r, "ID_PRODUTO")};
        for (const QString& c : campos)
            partes << l.modelo()->texto(r, c);
        out << partes.join(':');
    }
    return out;
}

QStringList chaves(TFrmProdutos& l) { return linhas(l, {}); }

bool colunaVisivel(TFrmProdutos& l, const QString& campo)
{
    // Maps the field to its model column and reports whether the grid hides that column.
    return !l.grade()->isColumnHidden(l.modelo()->colunaDoCampo(campo));
}

// An idCor of 0 matches any colour, so in the colour/fabric view it selects the product's first
// listed row.
void selecionar(TFrmProdutos& l, int chave, int idCor = 0)
{
    for (int r = 0; r < l.modelo()->rowCount(); ++r)
        if (l.modelo()->inteiro(r, "ID_PRODUTO") == chave && (idCor == 0 || l.modelo()->inteiro(r, "ID_COR") == idCor)) {
            l.grade()->selectRow(r);
            return;
        }
    // No matching line ends the test with the key and colour in the message.
    falharTeste(QString::asprintf("line %d/%d not in the list", chave, idCor));
}

// The panel is opened before the radio is clicked, because opening it resets the choice to
// "Descrição" (see quickSearchAndPanelKeys).
void buscar(TFrmProdutos& l, const char* radio, const QString& texto)
{
    clicar(&l, "btnFiltros");
    achar<QRadioButton>(&l, radio)->click();
    auto* e = achar<QLineEdit>(&l, "edtFiltro");
    e->setText(texto);
    clicar(&l, "btnLocalizar");
}

} // namespace

// Each slot builds its own test database, dialog script and list, so no state is carried from one
// test to the next apart from the modal opener, which cleanup resets.
class TstProdutosLista : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test, so an opener installed by one test is never used by the next.
    void cleanup() { setModalOpener({}); }

    // Summary: one line per live product with stock rows, counters summed; colour/fabric
    // view: one line per stock row, by key, then SALDO, then colour.
    void shapes()
    {
        // The database and the scripted dialogs live for the slot's scope; d records every message
        // and question the list raises.
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int azul = novaCor("AZUL");
        // MESA gets 5/5 on colour 1 plus 2/1 on AZUL, so the summary line adds them to 7 and 6.
        const int mesa = produto("MESA", 5);
        linhaEstoque(mesa, azul, 2, 1);
        // With its stock rows removed this product has no line in the summary, and APAGADO is left
        // out because it is flagged as deleted.
        const int semEstoque = produto("SEM ESTOQUE");
        Sql("DELETE FROM ESTOQUE WHERE ID_PRODUTO = :K").bind("K", semEstoque).exec();
        const int apagado = produto("APAGADO", 3);
        Produtos::excluir(apagado, "APAGADO");

        TFrmProdutos l;
        mostrar(l);
        // Expected: the default product with 0/0, then MESA with 5+2=7 and 5+1=6; the colour shows
        // as "-" because the summary merges colours.
        QCOMPARE(linhas(l, {"ESTOQUE", "SALDO", "COR_PRODUTO"}), (QStringList{"1:0:0:-", QString("%1:7:6:-").arg(mesa)}));
        // Columns 7 and 8 are the two counters, captioned "Estoque" and "Gerencial" in this
        // parameter set.
        QCOMPARE(l.modelo()->headerData(7, Qt::Horizontal).toString(), QString("Estoque"));
        QCOMPARE(l.modelo()->headerData(8, Qt::Horizontal).toString(), QString("Gerencial"));
        QVERIFY(!achar<QPushButton>(&l, "btnAjustarEstoque")->isVisibleTo(&l));
        QVERIFY(!achar<QFrame>(&l, "PanelCores")->isVisibleTo(&l));

        achar<QCheckBox>(&l, "chkModoEstoque")->click();
        // In the colour/fabric view MESA's AZUL row (SALDO 1) comes before its colour-1 row (SALDO
        // 5), because rows of one key are ordered by SALDO before colour.
        QCOMPARE(linhas(l, {"COR_PRODUTO", "COR_ESTOFADO", "ESTOQUE", "SALDO"}),
                 (QStringList{"1:XXXXX:XXXXX:0:0", QString("%1:AZUL:XXXXX:2:1").arg(mesa), QString("%1:XXXXX:XXXXX:5:5").arg(mesa)}));
        QVERIFY(achar<QPushButton>(&l, "btnAjustarEstoque")->isVisibleTo(&l));
        QVERIFY(achar<QFrame>(&l, "PanelCores")->isVisibleTo(&l));
        QVERIFY(!achar<QPushButton>(&l, "btnFiltros")->isVisibleTo(&l));

        // Colour filters: each combo adds its condition; "T O D A S" is none.
        auto* cbCor = achar<QComboBox>(&l, "cbCor");
        QCOMPARE(cbCor->itemText(0), QString("T O D A S"));
        QCOMPARE(achar<QComboBox>(&l, "cbProduto")->itemText(0), QString("T O D O S"));
        QVERIFY(achar<QComboBox>(&l, "cbProduto")->findData(apagado) < 0); // deleted: not offered
        // Colour items read "id/NAME"; only MESA has an AZUL row, so it alone remains.
        cbCor->setCurrentIndex(cbCor->findText(QString("%1/AZUL").arg(azul)));
        QCOMPARE(chaves(l), QStringList{QString::number(mesa)});
        auto* cbProduto = achar<QComboBox>(&l, "cbProduto");
        // Adding product 1 to the AZUL filter matches no row, which raises the not-found message
        // and disables the adjustment button with nothing to adjust.
        cbProduto->setCurrentIndex(cbProduto->findData(1));
        QVERIFY(d.messages().contains("Nenhum Item Encontrado!"));
        QVERIFY(!achar<QPushButton>(&l, "btnAjustarEstoque")->isEnabled());

        // Unticked: the combos are reset and the summary is back.
        achar<QCheckBox>(&l, "chkModoEstoque")->click();
        // Leaving the view puts the colour combo back on its "T O D A S" item and reloads the
        // summary with both products.
        QCOMPARE(cbCor->currentIndex(), 0);
        QCOMPARE(chaves(l), (QStringList{"1", QString::number(mesa)}));
        QVERIFY(achar<QPushButton>(&l, "btnFiltros")->isVisibleTo(&l));
    }

    // Which counters the list shows, by right, parameter and the order form's box.
    void countersShown_data()
    {
        QTest::addColumn<bool>("movimentos");
        QTest::addColumn<QString>("apenasGeral");
        // -1 leaves gerencialDoPedido at whatever the list starts with, as when the list is not
        // opened from an order form.
        QTest::addColumn<int>("pedido"); // -1 no order form, 0 unticked, 1 "Gerencial" ticked
        QTest::addColumn<bool>("estoque");
        QTest::addColumn<bool>("gerencial");
        QTest::newRow("MOVIMENTOS") << true << "N" << -1 << true << true;
        QTest::newRow("MOVIMENTOS, pedido gerencial") << true << "N" << 1 << true << true;
        QTest::newRow("apenas estoque geral") << true << "S" << -1 << true << false;
        QTest::newRow("sem MOVIMENTOS") << false << "N" << -1 << true << false;
        QTest::newRow("sem MOVIMENTOS, pedido normal") << false << "N" << 0 << true << false;
        // Only here is ESTOQUE hidden: without MOVIMENTOS the order form's "Gerencial" box swaps
        // the shown counter rather than adding one.
        QTest::newRow("sem MOVIMENTOS, pedido gerencial") << false << "N" << 1 << false << true;
    }
    void countersShown()
    {
        QFETCH(bool, movimentos);
        QFETCH(QString, apenasGeral);
        QFETCH(int, pedido);
        QFETCH(bool, estoque);
        QFETCH(bool, gerencial);
        TestDatabase t;
        ScriptedDialogs d;
        sessao(movimentos);
        tParametros().set("APENAS_ESTOQUE_GERAL", apenasGeral);
        TFrmProdutos l;
        // The order form's choice must be set before mostrar, which lays out the columns.
        if (pedido >= 0)
            l.gerencialDoPedido = pedido == 1;
        mostrar(l);
        QCOMPARE(colunaVisivel(l, "ESTOQUE"), estoque);
        QCOMPARE(colunaVisivel(l, "SALDO"), gerencial);
        // The new "Gerencial" figure in the adjustment panel is offered only when MOVIMENTOS is on
        // and APENAS_ESTOQUE_GERAL is "N".
        QCOMPARE(l.painelAjuste()->edtNovoEstoque()->isVisibleTo(l.painelAjuste()), movimentos && apenasGeral == "N");
    }

    // Pieces per box: whole boxes and the pieces left, in place of the colours.
    void boxes()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        tParametros().set("UNIDADES_CAIXA", "S");
        // 25 pieces at 12 per box give 25/12 = 2 whole boxes and 25 - 24 = 1 piece left.
        const int cadeira = produto("CADEIRA", 25, "10,00", 12);
        // A product with 0 pieces per box shows 0 boxes and 0 pieces even with 25 in stock.
        const int mesa = produto("MESA", 25, "10,00", 0);
        TFrmProdutos l;
        mostrar(l);
        QCOMPARE(linhas(l, {"caixas", "pecas"}), (QStringList{"1:0:0", QString("%1:2:1").arg(cadeira), QString("%1:0:0").arg(mesa)}));
        QVERIFY(colunaVisivel(l, "caixas") && colunaVisivel(l, "pecas"));
        // With boxes shown the two colour columns are hidden in their place.
        QVERIFY(!colunaVisivel(l, "COR_PRODUTO") && !colunaVisivel(l, "COR_ESTOFADO"));
        const int col = l.modelo()->colunaDoCampo("ESTOQUE");
        QCOMPARE(l.modelo()->headerData(col, Qt::Horizontal).toString(), QString("Estoque Geral"));
        QCOMPARE(l.modelo()->headerData(l.modelo()->colunaDoCampo("caixas"), Qt::Horizontal).toString(), QString("Caixas Completas"));
        QCOMPARE(l.modelo()->headerData(l.modelo()->colunaDoCampo("pecas"), Qt::Horizontal).toString(), QString("Peças Únicas"));
        // The stock column is also widened to 100 when boxes are shown.
        QCOMPARE(l.grade()->columnWidth(col), 100);
    }

    // Product 1 is never altered, viewed or deleted from the list.
    void defaultProductIsProtected()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        Roteiro r;
        TFrmProdutos l;
        mostrar(l);
        // Product 1 is the only line, so row 0 in the double click below is the same product.
        selecionar(l, 1);
        clicar(&l, "btnAlterar");
        emit l.grade()->doubleClicked(l.modelo()->index(0, 0));
        clicar(&l, "btnExcluir");
        // Change by button and by double click are refused with the same message, and delete with
        // its own, before any question is asked.
        QCOMPARE(d.messages(), (QStringList{"Impossível Alterar Esse Produto - Padrão do Sistema!",
                                            "Impossível Alterar Esse Produto - Padrão do Sistema!",
                                            "Impossível Excluir Esse Produto - Padrão do Sistema!"}));
        QVERIFY(d.questions().isEmpty());
        // No editor screen was opened and OP stays empty, so no operation was begun.
        QVERIFY(r.abertas.isEmpty());
        QCOMPARE(l.OP, QString());
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO WHERE EXCLUIDO = 'S'"), 0);
    }

    // Delete by flag: asked, flagged with its audit line, gone from the list and the
    // pickers; its links and stock rows stay.
    void deleteByFlag()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int mesa = produto("MESA", 4), banco = produto("BANCO");
        // Clearing the audit table leaves logs() holding only what this test writes.
        Sql("DELETE FROM LOG").exec();
        TFrmProdutos l;
        mostrar(l);
        selecionar(l, mesa);
        // The queued No belongs to the first question, so the first click flags nothing and the
        // second click goes through to the deletion.
        d.answer(false);
        clicar(&l, "btnExcluir");
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO WHERE EXCLUIDO = 'S'"), 0);
        clicar(&l, "btnExcluir");
        QCOMPARE(d.questions(), QStringList(2, "Deseja Realmente Excluir esse Produto?"));
        QCOMPARE(d.messages(), QStringList{"Produto Excluído com Sucesso!"});
        QCOMPARE(logs(), QStringList{QString("Excluiu Produto de Código -> %1 (MESA)").arg(mesa)});
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO WHERE EXCLUIDO = 'S' AND ID_PRODUTO = :K", {{"K", mesa}}), 1);
        // Delete is only a flag: the 4/4 stock row and the COR_PRODUTO link remain.
        QCOMPARE(estoqueDe(mesa), QStringList{"1/1:4/4"});
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = :K", {{"K", mesa}}), 1);
        QCOMPARE(chaves(l), (QStringList{"1", QString::number(banco)}));
        // After the deletion the grid stands on the line that followed the deleted one.
        QCOMPARE(l.chaveAtual(), QString::number(banco)); // on the next line

        // Not offered by the pickers any more.
        Sql c = Vinculos::candidatos(Vinculo::ProdutoConjunto, 99);
        QStringList oferecidos;
        while (c.next())
            oferecidos << c.text("ID_PRODUTO");
        QVERIFY(!oferecidos.contains(QString::number(mesa)));
        QVERIFY(oferecidos.contains(QString::number(banco)));
    }

    // The filter panel: each column bound and compared as what it is; the price as typed
    // money; audit lines for all but the day; a text that can't be read is refused.
    void searches_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("esperado"); // descriptions found
        QTest::addColumn<QString>("log");          // empty: none
        QTest::newRow("descrição") << "rbDescricao" << "SOF" << QStringList{"SOFÁ 3 LUGARES", "SOFÁ D'ÁGUA"}
                                   << "Tentou Localizar Produto de Descrição -> SOF";
        QTest::newRow("apóstrofo") << "rbDescricao" << "D'Á" << QStringList{"SOFÁ D'ÁGUA"}
                                   << "Tentou Localizar Produto de Descrição -> D'Á";
        // "1.234,56" and "1234,56" read as the same amount; the match is exact, so the "1.234,50"
        // product is not found.
        QTest::newRow("valor 1 com milhar") << "rbValorVenda1" << "1.234,56" << QStringList{"SOFÁ 3 LUGARES"}
                                            << "Tentou Localizar Produto de Valor de Venda 1 -> 1.234,56";
        QTest::newRow("valor 1 sem milhar") << "rbValorVenda1" << "1234,56" << QStringList{"SOFÁ 3 LUGARES"}
                                            << "Tentou Localizar Produto de Valor de Venda 1 -> 1234,56";
        QTest::newRow("valor 2") << "rbValorVenda2" << "12" << QStringList{"MESA", "SOFÁ 3 LUGARES", "SOFÁ D'ÁGUA"}
                                 << "Tentou Localizar Produto de Valor de Venda 2 -> 12";
        // A zero price is taken as no condition, so all four products are found, the default one
        // included.
        QTest::newRow("0,00 é tudo") << "rbValorVenda1" << "0,00"
                                     << QStringList{"PRODUTO PADRÃO", "MESA", "SOFÁ 3 LUGARES", "SOFÁ D'ÁGUA"}
                                     << "Tentou Localizar Produto de Valor de Venda 1 -> 0,00";
        // The keys run in creation order after the default product 1: MESA 2, SOFÁ 3 LUGARES 3,
        // SOFÁ D'ÁGUA 4.
        QTest::newRow("código") << "rbCodigo" << "3" << QStringList{"SOFÁ 3 LUGARES"} << "Tentou Localizar Produto de Código -> 3";
        QTest::newRow("referência") << "rbReferencia" << "2" << QStringList{"MESA"} << "Tentou Localizar Produto de Referência -> 2";
        // The date is typed as day/month/year against the stored '2010-04-17', and this search
        // writes no audit line.
        QTest::newRow("data") << "rbDataCadastro" << "17/04/2010" << QStringList{"SOFÁ D'ÁGUA"} << "";
    }
    void searches()
    {
        QFETCH(QString, radio);
        QFETCH(QString, texto);
        QFETCH(QStringList, esperado);
        QFETCH(QString, log);
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        produto("MESA");                                 // 2, reference 0002
        produto("SOFÁ 3 LUGARES", 0, "1.234,56");        // 3
        const int agua = produto("SOFÁ D'ÁGUA", 0, "1.234,50");
        // Only SOFÁ D'ÁGUA carries this date, so it is the only one the date search finds.
        Sql("UPDATE PRODUTO SET DATA_CADASTRO = '2010-04-17' WHERE ID_PRODUTO = :K").bind("K", agua).exec();
        Sql("DELETE FROM LOG").exec();
        TFrmProdutos l;
        mostrar(l);
        buscar(l, qPrintable(radio), texto);
        // The leading "key:" is removed so the rows are compared by description alone, in list
        // order.
        QCOMPARE(linhas(l, {"DESCRICAO"}).replaceInStrings(QRegularExpression("^\\d+:"), ""), esperado);
        QCOMPARE(logs(), log.isEmpty() ? QStringList{} : QStringList{log});
        // A search hides the filter panel and shows no message.
        QVERIFY(!achar<QFrame>(&l, "pnlFiltros")->isVisibleTo(&l));
        QVERIFY(d.messages().isEmpty());
    }

    void searchRefusesWhatItCantRead_data()
    {
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("código") << "rbCodigo" << "ABC" << "'ABC' não é um valor válido para Código!";
        // 31 February is not a real day, so the text is refused as a date rather than rolled over.
        QTest::newRow("data") << "rbDataCadastro" << "31/02/2010" << "'31/02/2010' não é um valor válido para Data de Cadastro!";
    }
    void searchRefusesWhatItCantRead()
    {
        QFETCH(QString, radio);
        QFETCH(QString, texto);
        QFETCH(QString, mensagem);
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        produto("MESA");
        Sql("DELETE FROM LOG").exec();
        TFrmProdutos l;
        mostrar(l);
        buscar(l, qPrintable(radio), texto);
        QCOMPARE(d.messages(), QStringList{mensagem});
        // Two lines are the default product and MESA: a refused text leaves the list loaded, with
        // no audit line.
        QCOMPARE(l.modelo()->rowCount(), 2); // the list as it was
        QVERIFY(logs().isEmpty());
    }

    // The quick search (any case, bound) and the filter panel's keys.
    void quickSearchAndPanelKeys()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int mesa = produto("MESA REDONDA");
        produto("BANCO");
        TFrmProdutos l;
        mostrar(l);
        auto* busca = achar<QLineEdit>(&l, "Edit2");
        // The quick-search box holds the focus when the list opens.
        QCOMPARE(QApplication::focusWidget(), busca);
        // Lower-case "redo" finds "MESA REDONDA", so the quick search matches any part of the
        // description regardless of case.
        QTest::keyClicks(busca, "redo");
        QCOMPARE(chaves(l), QStringList{QString::number(mesa)});
        // The text is treated as a value to match: no line has it, and the clear below shows all
        // three products again, so nothing was deleted.
        busca->setText("'; DELETE FROM PRODUTO; --");
        QCOMPARE(l.modelo()->rowCount(), 0);
        busca->clear();
        QCOMPARE(l.modelo()->rowCount(), 3);
        QVERIFY(logs().filter("Tentou").isEmpty()); // the quick search writes no audit line

        // "Filtros" opens on "Descrição"; the arrows move in their order and stop at the ends.
        clicar(&l, "btnFiltros");
        auto* filtro = achar<QLineEdit>(&l, "edtFiltro");
        QVERIFY(achar<QRadioButton>(&l, "rbDescricao")->isChecked());
        QTest::keyClick(filtro, Qt::Key_Up);
        // The radios run Código, Referência, Descrição upwards; the third Up finds Código already
        // at the top and stays.
        QVERIFY(achar<QRadioButton>(&l, "rbReferencia")->isChecked());
        QTest::keyClick(filtro, Qt::Key_Up);
        QTest::keyClick(filtro, Qt::Key_Up);
        QVERIFY(achar<QRadioButton>(&l, "rbCodigo")->isChecked());
        // Seven Downs are more than there are radios, so the focus stops on the last one, "Data de
        // Cadastro".
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(filtro, Qt::Key_Down);
        QVERIFY(achar<QRadioButton>(&l, "rbDataCadastro")->isChecked());
        // A price radio: no thousands points while typing, '#,##0.00' when left.
        achar<QRadioButton>(&l, "rbValorVenda1")->click();
        // "1234,5" typed while focused becomes "1.234,50" on leaving, and the thousands point is
        // dropped again on re-entering.
        QTest::keyClicks(filtro, "1234,5");
        QTest::keyClick(filtro, Qt::Key_Tab);
        QCOMPARE(filtro->text(), QString("1.234,50"));
        filtro->setFocus();
        QCOMPARE(filtro->text(), QString("1234,50"));
        // Escape hides the filter panel without searching.
        QTest::keyClick(filtro, Qt::Key_Escape);
        QVERIFY(!achar<QFrame>(&l, "pnlFiltros")->isVisibleTo(&l));

        // Typing a letter in the grid goes to the first description starting with it.
        l.grade()->setFocus();
        // M goes to "MESA REDONDA", the only description starting with M; BANCO and PRODUTO PADRÃO
        // do not.
        QTest::keyClick(l.grade(), Qt::Key_M);
        QCOMPARE(l.chaveAtual(), QString::number(mesa));
    }

    // The sort combo sorts by the column its item names.
    void sortComboMatchesItsCaptions()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        produto("A", 0, "30,00");
        produto("B", 0, "20,00");
        TFrmProdutos l;
        mostrar(l);
        auto* cb = achar<QComboBox>(&l, "cbOrdem");
        // The two lists are parallel: item i of the combo must sort by field i.
        const QStringList itens{"Código", "Referência", "Descrição", "Cor", "Estofado", "Qtd. Acabada",
                                "Valor Atacado", "Valor Varejo", "Avisar Restando"};
        const QStringList campos{"ID_PRODUTO", "REFERENCIA", "DESCRICAO", "COR_PRODUTO", "COR_ESTOFADO", "ESTOQUE",
                                 "VALOR_VENDA", "VALOR_VAREJO", "AVISAR"};
        QCOMPARE(cb->count(), itens.size());
        for (int i = 0; i < itens.size(); ++i) {
            QCOMPARE(cb->itemText(i), itens[i]);
            cb->setCurrentIndex(i);
            QCOMPARE(l.modelo()->colunaOrdenada(), l.modelo()->colunaDoCampo(campos[i]));
        }
        // Item 6 is "Valor Atacado", sorting by VALOR_VENDA upwards, so the default product's 0,00
        // comes before B at 20,00 and A at 30,00.
        cb->setCurrentIndex(6);
        QCOMPARE(linhas(l, {"VALOR_VENDA"}).first(), QString("1:0,00"));
    }

    // A catalogue of several pages opens with its first page; typing an initial and choosing
    // a sort read on to the product wanted, the sort done by the database.
    void aLongCatalogueOpensOnItsFirstPage()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        // Two full pages plus 50: the loop makes n - 1 "Pnnnn" products, ZEBRA makes n, and the
        // default product one more.
        const int n = 2 * RowModel::TamanhoPagina + 50;
        int zebra = 0;
        {
            Transaction tx;
            for (int i = 1; i < n; ++i)
                produto(QString("P%1").arg(i, 4, 10, QChar('0')));
            zebra = produto("ZEBRA");
            tx.commit();
        }
        TFrmProdutos l;
        mostrar(l);
        // Only the first page is loaded and more remain, so ZEBRA, the last key, is not yet in the
        // model.
        QCOMPARE(l.modelo()->rowCount(), RowModel::TamanhoPagina);
        QVERIFY(l.modelo()->canFetchMore());
        // Typing z still reaches ZEBRA, so the initial search reads on past the loaded rows.
        QTest::keyClick(l.grade(), 'z');
        QCOMPARE(l.chaveAtual(), QString::number(zebra));
        achar<QComboBox>(&l, "cbOrdem")->setCurrentIndex(2);   // "Descrição"
        // Every "P0…" sorts before "PRODUTO PADRÃO" because '0' comes before 'R', and ZEBRA sorts
        // last; the grid stays on ZEBRA with PRODUTO PADRÃO just above it.
        QCOMPARE(l.modelo()->texto(0, "DESCRICAO"), QString("P0001"));
        QCOMPARE(l.chaveAtual(), QString::number(zebra));
        QCOMPARE(l.modelo()->texto(l.linhaAtual() - 1, "DESCRICAO"), QString("PRODUTO PADRÃO"));
    }

    // The adjustment sets both counters of the chosen line only, with an audit line;
    // without the right it is neither offered nor written.
    void stockAdjustment_data()
    {
        QTest::addColumn<QString>("estoqueCrediario");
        QTest::addColumn<bool>("movimentos");
        QTest::addColumn<QString>("filial");
        QTest::addColumn<bool>("permitido");
        QTest::addColumn<QString>("apenasGeral");
        QTest::newRow("qualquer usuário") << "N" << false << "N" << true << "N";
        QTest::newRow("crediário com MOVIMENTOS") << "S" << true << "N" << true << "N";
        // With ESTOQUE_CREDIARIO "S" the adjustment also needs MOVIMENTOS.
        QTest::newRow("crediário sem MOVIMENTOS") << "S" << false << "N" << false << "N";
        // A branch store never gets the adjustment, whatever the right.
        QTest::newRow("filial") << "N" << true << "S" << false << "N";
        // "Gerencial:" hidden: both counters take the figure typed in "Estoque:".
        QTest::newRow("apenas estoque geral") << "N" << true << "N" << true << "S";
    }
    void stockAdjustment()
    {
        QFETCH(QString, estoqueCrediario);
        QFETCH(bool, movimentos);
        QFETCH(QString, filial);
        QFETCH(bool, permitido);
        QFETCH(QString, apenasGeral);
        // The same rule as the edtNovoEstoque check in countersShown decides whether "Gerencial:"
        // can be typed.
        const bool gerencialVisivel = movimentos && apenasGeral == "N";
        TestDatabase t;
        ScriptedDialogs d;
        sessao(movimentos);
        tParametros().set("APENAS_ESTOQUE_GERAL", apenasGeral);
        tParametros().set("ESTOQUE_CREDIARIO", estoqueCrediario);
        tParametros().set("SER_FILIAL", filial);
        const int azul = novaCor("AZUL");
        const int mesa = produto("MESA", 5), banco = produto("BANCO", 8);
        linhaEstoque(mesa, azul, 2, 1);
        Sql("DELETE FROM LOG").exec();

        TFrmProdutos l;
        mostrar(l);
        auto* chk = achar<QCheckBox>(&l, "chkModoEstoque");
        QCOMPARE(chk->isVisibleTo(&l), permitido);
        if (!permitido) {
            // Calling ModoEstoque directly, the menu action and Produtos::ajustarEstoque itself
            // are all refused, so the rule holds below the screen too; the stock rows and the
            // audit table stay as they were.
            l.ModoEstoque(true);
            QVERIFY(!chk->isChecked());
            QCOMPARE(l.filtro().forma, Produtos::Forma::Resumo);
            achar<QAction>(&l, "actAjustarEstoque")->trigger();
            QVERIFY(!l.painelAjuste()->aberto());
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, Produtos::ajustarEstoque(mesa, azul, 1, 9, 9, "MESA"));
            QCOMPARE(estoqueDe(mesa), (QStringList{"1/1:5/5", QString("%1/1:2/1").arg(azul)}));
            QVERIFY(logs().isEmpty());
            return;
        }
        chk->click();
        // The AZUL row of MESA is chosen so the adjustment is shown to touch that row only, not
        // MESA's colour-1 row or BANCO.
        selecionar(l, mesa, azul);
        achar<QAction>(&l, "actAjustarEstoque")->trigger();
        auto* painel = l.painelAjuste();
        QVERIFY(painel->aberto());
        QCOMPARE(achar<QLabel>(painel, "lblProduto")->text(), QString("%1 - MESA").arg(mesa));
        QCOMPARE(achar<QLabel>(painel, "lblCor1")->text(), QString("%1 - AZUL").arg(azul));
        QCOMPARE(achar<QLabel>(painel, "lblCor2")->text(), QString("1 - XXXXX"));
        // The panel opens on the row's current figures, 2 for ESTOQUE and 1 for SALDO, with the
        // focus on the ESTOQUE field.
        QCOMPARE(achar<QLabel>(painel, "lblEstoqueAtual")->text(), QString("2"));
        QCOMPARE(painel->edtNovoReal()->text(), QString("2"));
        QCOMPARE(painel->edtNovoEstoque()->text(), QString("1"));
        QCOMPARE(QApplication::focusWidget(), painel->edtNovoReal());
        // "Estoque:" goes into "Gerencial:", which may then be changed; Enter saves.
        QTest::keyClicks(painel->edtNovoReal(), "9");
        QCOMPARE(painel->edtNovoEstoque()->text(), QString("9"));
        QCOMPARE(painel->edtNovoEstoque()->isVisibleTo(painel), gerencialVisivel);
        if (gerencialVisivel) {
            painel->edtNovoEstoque()->setText("4");
        }
        QTest::keyClick(painel->edtNovoReal(), Qt::Key_Return);
        // With "Gerencial:" shown it was changed to 4; hidden, SALDO takes the 9 typed in
        // "Estoque:".
        const QString saldo = gerencialVisivel ? "4" : "9";
        QCOMPARE(estoqueDe(mesa), (QStringList{"1/1:5/5", QString("%1/1:9/%2").arg(azul).arg(saldo)}));
        QCOMPARE(estoqueDe(banco), QStringList{"1/1:8/8"});
        QCOMPARE(d.messages(), QStringList{"Estoque do Produto Atualizado!"});
        // The audit line records both colours and each counter's old and new figure, with the
        // description at the end.
        QCOMPARE(logs(), QStringList{QString("Ajustou Estoque do Produto de Código -> %1 - Cor 1 -> %2 - Cor 2 -> 1 - "
                                             "Estoque: 2 -> 9 - Gerencial: 1 -> %3 (MESA)")
                                         .arg(mesa).arg(azul).arg(saldo)});
        QVERIFY(!painel->aberto());
        // After the save the grid is still on the AZUL row, now showing 9.
        QCOMPARE(l.modelo()->inteiro(l.linhaAtual(), "ID_COR"), azul);
        QCOMPARE(l.modelo()->inteiro(l.linhaAtual(), "ESTOQUE"), 9);
        // Esc hides the panel, not the list.
        achar<QAction>(&l, "actAjustarEstoque")->trigger();
        QVERIFY(painel->aberto());
        // Escape on the panel closes it alone; the list stays open.
        QTest::keyClick(painel->edtNovoReal(), Qt::Key_Escape);
        QVERIFY(!painel->aberto());
        QVERIFY(l.isVisible());
    }

    // On a branch store F2, Insert and Delete do nothing.
    void branchStore()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        tParametros().set("SER_FILIAL", "S");
        const int mesa = produto("MESA");
        Roteiro r;
        TFrmProdutos l;
        mostrar(l);
        // With SER_FILIAL "S" the three buttons are hidden, and the keys below stand in for them.
        for (const char* b : {"btnIncluir", "btnAlterar", "btnExcluir"})
            QVERIFY(!achar<QPushButton>(&l, b)->isVisibleTo(&l));
        selecionar(l, mesa);
        QTest::keyClick(&l, Qt::Key_F2);
        QTest::keyClick(&l, Qt::Key_Insert);
        QTest::keyClick(&l, Qt::Key_Delete);
        // No editor was opened, no dialog shown and nothing flagged.
        QVERIFY(r.abertas.isEmpty());
        QVERIFY(d.texts().isEmpty());
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO WHERE EXCLUIDO = 'S'"), 0);
    }

    // F2 opens the editor; after "No" the list stands on the new product. Double click views.
    void newAndViewThroughTheList()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        produto("A");
        produto("B");
        Roteiro r;
        QString titulo;
        // The script runs when the editor opens: it fills the three fields, queues No for the
        // question asked after saving and confirms.
        r.telas["FrmCadProdutos"] = [&](QDialog* dlg) {
            auto* ed = dlg;
            titulo = ed->windowTitle();
            achar<QLineEdit>(ed, "edtDescricao")->setText("CAMA");
            achar<QLineEdit>(ed, "edtValor")->setText("1,00");
            achar<QLineEdit>(ed, "edtValorVarejo")->setText("2,00");
            d.answer(false);
            clicar(ed, "btnConfirmar");
        };
        TFrmProdutos l;
        mostrar(l);
        selecionar(l, 1);
        // F2 creates a product even with the protected product 1 selected.
        QTest::keyClick(&l, Qt::Key_F2);
        QCOMPARE(titulo, QString("Novo Produto"));
        // OP keeps "I" after the insertion, and the grid stands on the new product.
        QCOMPARE(l.OP, QString("I"));
        const QString chave = l.chaveAtual();
        QCOMPARE(l.modelo()->texto(l.linhaAtual(), "DESCRICAO"), QString("CAMA"));
        // A new product gets a 0/0 stock row on colour 1, fabric 1.
        QCOMPARE(estoqueDe(chave.toInt()), QStringList{"1/1:0/0"});

        r.telas["FrmCadProdutos"] = [&](QDialog* dlg) {
            titulo = dlg->windowTitle();
            clicar(dlg, "btnCancelar");
        };
        // A double click opens the same editor in view mode; cancelling it empties OP and leaves
        // the grid where it was.
        emit l.grade()->doubleClicked(l.modelo()->index(l.linhaAtual(), 0));
        QCOMPARE(titulo, QString("Ver Produto"));
        QCOMPARE(l.OP, QString()); // cancelled: emptied
        QCOMPARE(l.chaveAtual(), chave);
    }

    // A product saved in the editor is offered by "Produto:" at once (when the colour view
    // has been shown), before "Cadastrar Outro" is answered; the product chosen there stays chosen.
    void newProductJoinsTheProductFilter()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int a = produto("A");
        TFrmProdutos l;
        mostrar(l);
        auto* cb = achar<QComboBox>(&l, "cbProduto");
        Roteiro r;
        QStringList novos{"CAMA", "BANCO"};
        QStringList oferecidos;
        // Each opening takes the next name; Yes is queued for "Cadastrar Outro", the combo is read
        // after the save and before the editor is cancelled.
        r.telas["FrmCadProdutos"] = [&](QDialog* ed) {
            achar<QLineEdit>(ed, "edtDescricao")->setText(novos.takeFirst());
            achar<QLineEdit>(ed, "edtValor")->setText("1,00");
            d.answer(true); // "Deseja Cadastrar Outro Produto?"
            clicar(ed, "btnConfirmar");
            oferecidos.clear();
            for (int i = 0; i < cb->count(); ++i)
                oferecidos << cb->itemText(i).section('/', 1);
            clicar(ed, "btnCancelar");
        };
        QTest::keyClick(&l, Qt::Key_F2);
        // The summary view leaves the colour view's combos empty until that view is shown,
        // which offers what was saved meanwhile.
        QCOMPARE(oferecidos, QStringList{});
        achar<QCheckBox>(&l, "chkModoEstoque")->click();
        oferecidos.clear();
        for (int i = 0; i < cb->count(); ++i)
            oferecidos << cb->itemText(i).section('/', 1);
        // The first item "T O D O S" has no '/' and gives ""; the rest follow in name order, CAMA
        // included.
        QCOMPARE(oferecidos, (QStringList{"", "A", "CAMA", "PRODUTO PADRÃO"}));

        // In the colour/fabric view, with "A" chosen.
        cb->setCurrentIndex(cb->findData(a));
        QTest::keyClick(&l, Qt::Key_F2);
        // BANCO appears in its name order right after saving, and the product chosen before, A,
        // stays chosen with its line alone in the grid.
        QCOMPARE(oferecidos, (QStringList{"", "A", "BANCO", "CAMA", "PRODUTO PADRÃO"}));
        QCOMPARE(cb->currentData().toInt(), a);
        QCOMPARE(chaves(l), QStringList{QString::number(a)});
    }

    // The quick search and the filter panel search the summary view, also when the
    // colour/fabric view is on; every reload keeps the grid on its product while it is listed.
    void searchesLoadTheSummaryAndKeepTheProduct()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int azul = novaCor("AZUL");
        const int mesa = produto("MESA REDONDA", 1);
        const int banco = produto("BANCO", 2);
        linhaEstoque(banco, azul, 3, 3);
        const QString b = QString::number(banco);
        TFrmProdutos l;
        mostrar(l);
        auto* modo = achar<QCheckBox>(&l, "chkModoEstoque");
        // The summary view is recognised by four signs together: the filter's shape, the unticked
        // box, the hidden colour panel and the visible "Filtros" button.
        auto resumo = [&] {
            return l.filtro().forma == Produtos::Forma::Resumo && !modo->isChecked()
                && !achar<QFrame>(&l, "PanelCores")->isVisibleTo(&l) && achar<QPushButton>(&l, "btnFiltros")->isVisibleTo(&l);
        };

        selecionar(l, banco);
        modo->click();
        QCOMPARE(l.chaveAtual(), b);
        // Four rows: product 1, MESA's single row and BANCO's rows on colour 1 and AZUL.
        QCOMPARE(l.modelo()->rowCount(), 4);
        selecionar(l, banco, azul);
        auto* cbCor = achar<QComboBox>(&l, "cbCor");
        cbCor->setCurrentIndex(cbCor->findData(azul));
        QCOMPARE(l.chaveAtual(), b);

        auto* busca = achar<QLineEdit>(&l, "Edit2");
        // "an" is in BANCO only, so the quick search leaves the colour view for the summary and
        // keeps BANCO selected.
        QTest::keyClicks(busca, "an");
        QVERIFY(resumo());
        QCOMPARE(chaves(l), QStringList{b});
        QCOMPARE(l.chaveAtual(), b);
        busca->clear();
        QCOMPARE(chaves(l), (QStringList{"1", QString::number(mesa), b}));
        QCOMPARE(l.chaveAtual(), b);

        // F3 reaches the panel from the colour/fabric view too.
        modo->click();
        QCOMPARE(l.chaveAtual(), b);
        QTest::keyClick(&l, Qt::Key_F3);
        auto* filtro = achar<QLineEdit>(&l, "edtFiltro");
        // "O" is in all three descriptions, so every product returns and BANCO stays selected.
        filtro->setText("O");
        QTest::keyClick(filtro, Qt::Key_Return);
        QVERIFY(resumo());
        QCOMPARE(chaves(l), (QStringList{"1", QString::number(mesa), b}));
        QCOMPARE(l.chaveAtual(), b);
        // A search that leaves the product out lands on the first line.
        buscar(l, "rbDescricao", "MESA");
        QCOMPARE(l.chaveAtual(), QString::number(mesa));

        // Either view opens whole: a quick search is dropped with the box's text.
        QTest::keyClicks(busca, "MESA");
        modo->click();
        QCOMPARE(busca->text(), QString());
        QCOMPARE(l.modelo()->rowCount(), 4);
        QVERIFY(d.messages().isEmpty());
    }

    // 'CONSULTA': choosing a line hands "P" + key back, also after the editor was used.
    void consultaHandsTheCodeBack()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int mesa = produto("MESA"), banco = produto("BANCO");
        Roteiro r;
        r.telas["FrmCadProdutos"] = [&](QDialog* dlg) {
            achar<QLineEdit>(dlg, "edtValor")->setText("5,00");
            clicar(dlg, "btnConfirmar");
        };
        {
            TFrmProdutos l;
            // In 'CONSULTA' the change button still opens the editor; only choosing a line hands a
            // code back.
            l.OP = "CONSULTA";
            mostrar(l);
            selecionar(l, banco);
            clicar(&l, "btnAlterar");               // the editor, confirmed
            QCOMPARE(r.abertas, QStringList{"FrmCadProdutos"});
            selecionar(l, mesa);
            // Return on the grid sets the code to "P" plus the key, accepts the dialog and hides
            // it without opening another editor.
            QTest::keyClick(l.grade(), Qt::Key_Return);
            QCOMPARE(l.codigoEscolhido, QString("P%1").arg(mesa));
            QCOMPARE(l.result(), int(QDialog::Accepted));
            QVERIFY(!l.isVisible());
            QCOMPARE(r.abertas.size(), 1);          // no editor for the choice
        }
        {
            // Through the modal opener, as the order form does it.
            setModalOpener({});
            Roteiro r2;
            // The script runs when the list is opened modally, standing on product 1 and choosing
            // it by double click.
            r2.telas["FrmProdutos"] = [&](QDialog* dlg) {
                auto* l = static_cast<TFrmProdutos*>(dlg);
                mostrar(*l);
                selecionar(*l, 1);
                emit l->grade()->doubleClicked(l->modelo()->index(l->linhaAtual(), 0));
            };
            TFrmProdutos l;
            l.OP = "CONSULTA";
            // Set as the order form would before opening; the choice is still handed back as "P1".
            l.gerencialDoPedido = true;
            QCOMPARE(openModal(&l), int(QDialog::Accepted));
            QCOMPARE(l.codigoEscolhido, QString("P1"));
        }
    }
};

// Builds the test runner's main for this class.
QTEST_MAIN(TstProdutosLista)
#include "tst_produtos_lista.moc"
