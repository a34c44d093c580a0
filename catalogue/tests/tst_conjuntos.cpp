/*
 * Exercises the set list (TFrmConjuntos) and set editor (TFrmCadConjuntos) against a fresh
 * TestDatabase per slot, with ScriptedDialogs recording every message and question and supplying
 * queued answers. Screens opened modally are driven by a Roteiro whose telas map holds one script
 * per dialog object name; a script often replaces another entry just before clicking the button
 * that opens that picker, because the picker runs inside the click. Helpers insert sets the way
 * the editor leaves them and read tables back as sorted "a|b|c" strings, so expected values do not
 * depend on row order. Most slots call sessao after TestDatabase and set single parameters
 * afterwards.
 */
#include "Conjuntos.h"
#include "Dialogs.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadConjuntos.h"
#include "UnitConjuntos.h"
#include "UnitVinculo.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>

namespace {

// Puts the session into a known state: rights granted or withheld in bulk, then MOVIMENTOS on its
// own, then the stored parameters read again.
void sessao(bool movimentos = true, bool direitos = true)
{
    // Cleared first, so the rights and MOVIMENTOS set below are not wiped by it.
    Sessao::atual().limpar();
    todosOsDireitos(direitos);
    Sessao::atual().MOVIMENTOS = movimentos;
    // Loaded after the session is set; slots that need a particular parameter call
    // tParametros().set after sessao so the reload does not overwrite it.
    tParametros().carregar();
}

// A set as the editor leaves it, with its stock rows {colour, fabric, SALDO, ESTOQUE}.
int conjunto(const QString& d, const QString& atacado = "10,00", const QString& varejo = "12,00",
             const QList<QList<int>>& estoques = {{1, 1, 0, 0}}, const QString& ref = "0001")
{
    // AVISAR is fixed at 2 and SIT_TRIBUT at 'FF'; alterSet's expected boxes "2" and "FF" come
    // from here. Prices are given as the screen shows them, e.g. "1.234,56", and parsed with
    // Money::parse.
    Sql q("INSERT INTO CONJUNTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, AVISAR, REFERENCIA, SIT_TRIBUT) "
          "VALUES (:D, :V, :R, 2, :REF, 'FF') RETURNING ID_CONJUNTO");
    // RETURNING hands back the key the database assigned, read by next() and integer() below.
    q.bind("D", d).bind("V", *Money::parse(atacado)).bind("R", *Money::parse(varejo)).bind("REF", ref).exec();
    q.next();
    const int id = q.integer("ID_CONJUNTO");
    // Each entry is {colour, fabric, SALDO, ESTOQUE}, but estoqueInicial is given ESTOQUE (e[3])
    // before SALDO (e[2]). Example: {1, 1, 5, 7} gives SALDO 5 and ESTOQUE 7, read back by
    // estoqueDe as "1|1|5|7|0".
    for (const QList<int>& e : estoques)
        Estoque::estoqueInicial(ItemEstoque::conjunto(id, e[0], e[1]), e[3], e[2]);
    // With the default argument every set gets one stock row for colour 1, fabric 1, both counters
    // 0.
    return id;
}

// Sorts a copy, so a hand-written expected list can be compared with linhas' sorted output.
QStringList ord(QStringList l)
{
    // QStringList::sort orders by string, so "12|2" comes before "3|1"; both sides go through the
    // same sort.
    l.sort();
    return l;
}

// Runs a query with :K bound to the key and turns each row into its columns joined by '|', in the
// query's column order. An empty result gives an empty list.
QStringList linhas(const QString& sql, int chave)
{
    Sql q(sql);
    q.bind("K", chave).exec();
    QStringList out;
    // Every column is read as text, so numbers appear as the database formats them, e.g. "0" for a
    // zero counter.
    while (q.next()) {
        QStringList l;
        for (const QString& c : q.columns())
            l << q.text(c);
        out << l.join(u'|');
    }
    // Sorted so the comparison does not rest on the order the database returns rows in.
    out.sort();
    return out;
}
// "product|units" per composition line; newSet expects "<poltrona>|2" after the units box was
// given "2".
QStringList composicao(int k) { return linhas("SELECT ID_PRODUTO, DURACAO FROM PRODUTO_CONJUNTO WHERE ID_CONJUNTO = :K", k); }
// "colour|product"; rows for the set itself carry product 0, as in the expected "1|0".
QStringList coresDe(int k) { return linhas("SELECT ID_COR, ID_PRODUTO FROM COR_PRODUTO WHERE ID_CONJUNTO = :K", k); }
// "fabric|product", with the same product-0 convention as coresDe.
QStringList estofadosDe(int k) { return linhas("SELECT ID_ESTOFADO, ID_PRODUTO FROM COR_ESTOFADO WHERE ID_CONJUNTO = :K", k); }
// "colour|fabric|SALDO|ESTOQUE|product"
QStringList estoqueDe(int k)
{
    // SALDO comes before ESTOQUE here, the reverse of estoqueInicial's argument order.
    return linhas("SELECT ID_COR, ID_ESTOFADO, SALDO, ESTOQUE, ID_PRODUTO FROM ESTOQUE WHERE ID_CONJUNTO = :K", k);
}
// Everything written under a key, of every kind.
int tudoSob(int k)
{
    // Adds up the rows under one key in the five tables a set writes to. RDB$DATABASE is
    // Firebird's one-row table, so the outer SELECT yields exactly one total. newSet expects 1 for
    // the other connection's set (its CONJUNTO row alone) and 0 for a cancelled one.
    return contar(QString("SELECT (SELECT COUNT(*) FROM CONJUNTO WHERE ID_CONJUNTO = %1) + (SELECT COUNT(*) FROM ESTOQUE "
                          "WHERE ID_CONJUNTO = %1) + (SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_CONJUNTO = %1) + (SELECT "
                          "COUNT(*) FROM COR_ESTOFADO WHERE ID_CONJUNTO = %1) + (SELECT COUNT(*) FROM PRODUTO_CONJUNTO "
                          "WHERE ID_CONJUNTO = %1) FROM RDB$DATABASE")
                      .arg(k));
}

// A picker script: adds the keys (with the units of a product in the set), then closes.
std::function<void(QDialog*)> adicionar(QList<int> chaves, const QString& quantidade = {})
{
    // Captures by value because the script runs later, inside the click that opens the picker,
    // after the caller's list and quantity are gone.
    return [=](QDialog* d) {
        auto* p = qobject_cast<TFrmVinculo*>(d);
        for (int k : chaves) {
            // The candidate's row is found by the key column the link's definition names, compared
            // as text.
            const int r = p->modelo()->linhaDaChave(Vinculos::definicao(p->vinculo()).chaveCandidato, QString::number(k));
            // A key the picker does not offer stops the test at once, naming the key.
            if (r < 0)
                falharTeste(QString::asprintf("candidate %d not offered", k));
            // The row must be selected before Adicionar, which works on the selected row.
            p->grade()->selectRow(r);
            p->Adicionar();
            // With units given, the first Adicionar is followed by typing the units into Edit1 and
            // a second Adicionar; newSet's DURACAO of 2 comes through this path.
            if (!quantidade.isEmpty()) {
                achar<QLineEdit>(p, "Edit1")->setText(quantidade);
                p->Adicionar();
            }
        }
        // Closing the picker returns control to the editor's script, which continues after its
        // clicar.
        clicar(p, "btnFechar");
    };
}

// Fills the boxes as a user types them, as text, so parsing and formatting happen in the editor.
void preencher(QWidget* ed, const QString& desc, const QString& atacado, const QString& varejo)
{
    caixa(ed, "edtDescricao")->setText(desc);
    caixa(ed, "edtValor")->setText(atacado);
    caixa(ed, "edtValorVarejo")->setText(varejo);
}

// Returns -1 when the key is not listed; listAndDelete relies on that for a set with no stock
// rows.
int linhaDe(ListForm& l, int chave) { return l.modelo()->linhaDaChave("ID_CONJUNTO", QString::number(chave)); }

// In the colour/fabric view a set has one line per colour and fabric; -1 for either means any
// value, and the first matching line is selected.
void selecionar(TFrmConjuntos& l, int conjunto, int corId = -1, int estofadoId = -1)
{
    // Lines are scanned in grid order, so with no colour or fabric given the set's first line
    // wins.
    for (int r = 0; r < l.modelo()->rowCount(); ++r)
        if (l.modelo()->inteiro(r, "ID_CONJUNTO") == conjunto && (corId < 0 || l.modelo()->inteiro(r, "ID_COR") == corId)
            && (estofadoId < 0 || l.modelo()->inteiro(r, "ID_ESTOFADO") == estofadoId)) {
            l.grade()->selectRow(r);
            return;
        }
    // No match ends the test, naming the set.
    falharTeste(QString::asprintf("line of set %d not listed", conjunto));
}

} // namespace

// Each slot builds its own TestDatabase, so no slot depends on another's rows.
class TstConjuntos : public QObject {
    Q_OBJECT
private slots:
    // An empty opener is set after every slot, so a modal opener left by one slot does not reach
    // the next.
    void cleanup() { setModalOpener({}); }

    // A new set through the list: composition, colours, fabric colours and the first stock
    // row, all under the key reserved when the editor opened, whatever another workstation
    // inserts meanwhile; "another" is then given up and leaves nothing behind.
    void newSet_data()
    {
        // Whether the user has MOVIMENTOS, i.e. whether the second stock box is shown.
        QTest::addColumn<bool>("movimentos");
        // Value of APENAS_ESTOQUE_GERAL; per the rows below it does not change what a new set
        // stores.
        QTest::addColumn<QString>("apenasGeral");
        QTest::addColumn<QString>("segundo");    // typed into the second stock box ("" = untouched)
        QTest::addColumn<QString>("estoque");    // expected row: colour|fabric|SALDO|ESTOQUE|product
        // Expected "1|1|12|5|0": colour 1, fabric 1, SALDO 12 from edtSaldo, ESTOQUE 5 typed into
        // the second box, product 0.
        QTest::newRow("com MOVIMENTOS, segundo número mudado") << true << "N" << "5" << "1|1|12|5|0";
        // Left untouched, the second box ends with SALDO's 12, so ESTOQUE is 12 as well.
        QTest::newRow("com MOVIMENTOS, segundo número copiado") << true << "N" << "" << "1|1|12|12|0";
        // Without MOVIMENTOS the second box is hidden, nothing is typed, and ESTOQUE again follows
        // SALDO.
        QTest::newRow("sem MOVIMENTOS") << false << "N" << "" << "1|1|12|12|0";
        QTest::newRow("apenas estoque geral, segundo número mudado") << true << "S" << "5" << "1|1|12|5|0";
        QTest::newRow("sem MOVIMENTOS, apenas estoque geral") << false << "S" << "" << "1|1|12|12|0";
    }

    // The whole editor session runs inside the FrmCadConjuntos script; the checks after btnIncluir
    // read what the script captured.
    void newSet()
    {
        QFETCH(bool, movimentos);
        QFETCH(QString, apenasGeral);
        QFETCH(QString, segundo);
        QFETCH(QString, estoque);
        TestDatabase t;
        ScriptedDialogs d;
        sessao(movimentos);
        // Set after sessao, which reloads the parameters; the editor shows it as the default
        // aliquota, checked as "FF".
        tParametros().set("ALIQUOTA_PADRAO", "FF");
        tParametros().set("APENAS_ESTOQUE_GERAL", apenasGeral);
        // The second box is offered to a user with MOVIMENTOS, whatever the parameter.
        const bool segundoVisto = movimentos;
        const int sofa = novoProduto("SOFÁ 3 LUGARES"), poltrona = novoProduto("POLTRONA"), mesa = novoProduto("MESA");
        const int azul = novaCor("AZUL"), linho = novoEstofado("LINHO");
        // A second connection, standing for another workstation writing at the same time.
        auto outro = t.openAnother("outra");
        Roteiro r;
        int chave = 0, segunda = 0, doOutro = 0;
        QString titulo, aliquota, codigo;
        bool segundoVisivel = false;
        QStringList naTela;
        // Captured by reference; the variables are read only after clicar(&l, "btnIncluir")
        // returns.
        r.telas["FrmCadConjuntos"] = [&](QDialog* dlg) {
            auto* ed = static_cast<TFrmCadConjuntos*>(dlg);
            titulo = ed->windowTitle();
            // The key reserved when the editor opened, read before anything is linked, so every
            // later row can be checked against it.
            chave = ed->chave();
            aliquota = caixa(ed, "edtAliquota")->text();
            codigo = achar<QLabel>(ed, "lblCodigo")->text();
            segundoVisivel = !caixa(ed, "edtEstoque")->isHidden();
            // The picker script must be in place before btnMais, since the click runs the picker
            // to completion.
            r.telas["FrmProdutoConjunto"] = adicionar({sofa, poltrona, mesa}, "2");
            clicar(ed, "btnMais");
            r.telas["FrmCorConjunto"] = adicionar({azul});
            clicar(ed, "btnMaisCor");
            r.telas["FrmEstofadoConjunto"] = adicionar({linho});
            clicar(ed, "btnMaisEstofado");
            // MESA leaves the composition at once, from the reserved key.
            auto* g = achar<QTableView>(ed, "DBGProdutos");
            // MESA's composition line is found by product key, so the removal does not rest on the
            // grid's order.
            g->selectRow(ed->tProdutosConjunto()->linhaDaChave("ID_PRODUTO", QString::number(mesa)));
            clicar(ed, "btnMenos");
            // Read after the removal: naTela must hold POLTRONA and SOFÁ only, each with its 2
            // units.
            for (int i = 0; i < ed->tProdutosConjunto()->rowCount(); ++i)
                naTela << ed->tProdutosConjunto()->texto(i, "DESCRICAO") + "=" + ed->tProdutosConjunto()->texto(i, "DURACAO");
            // Another workstation registers a set meanwhile: it gets another key.
            Sql("INSERT INTO CONJUNTO (DESCRICAO) VALUES ('DO OUTRO')", *outro).exec();
            // Read on the default connection to learn the key the other station got.
            Sql q("SELECT ID_CONJUNTO FROM CONJUNTO WHERE DESCRICAO = 'DO OUTRO'");
            q.exec();
            q.next();
            doOutro = q.integer("ID_CONJUNTO");

            // Lower case and a doubled apostrophe: stored as "JOGO DE SOFÁ 3\"", upper-cased with
            // '' read as a double quote. "1.500,5" is stored as 1500,50.
            preencher(ed, "jogo de sofá 3''", "1.250,00", "1.500,5");
            caixa(ed, "edtAvisar")->setText("3");
            // A reference of "7" is stored zero-padded as "0007".
            caixa(ed, "edtReferencia")->setText("7");
            caixa(ed, "edtSaldo")->setText("12");
            if (!segundo.isEmpty())
                caixa(ed, "edtEstoque")->setText(segundo);
            // Queued answer to the question after a successful save; yes keeps the editor open for
            // another set.
            d.answer(true); // another one
            clicar(ed, "btnConfirmar");
            // The second set: fields reset, a new key; a colour, then Cancel.
            segunda = ed->chave();
            QCOMPARE(caixa(ed, "edtDescricao")->text(), QString());
            QCOMPARE(caixa(ed, "edtValor")->text(), QString("0,00"));
            QCOMPARE(caixa(ed, "edtReferencia")->text(), QString("0000"));
            QCOMPARE(ed->tCorConjunto()->rowCount(), 0);
            r.telas["FrmCorConjunto"] = adicionar({azul});
            clicar(ed, "btnMaisCor");
            r.telas["FrmProdutoConjunto"] = adicionar({sofa}, "1");
            clicar(ed, "btnMais");
            // The second set is given up with a colour and a product linked, so tudoSob(segunda)
            // proves Cancel removes rows already written.
            clicar(ed, "btnCancelar");
        };
        TFrmConjuntos l;
        mostrar(l);
        // Opens the editor, which runs the script above and returns once the editor is closed.
        clicar(&l, "btnIncluir");

        QCOMPARE(titulo, QString("Novo Conjunto"));
        QCOMPARE(aliquota, QString("FF"));
        QCOMPARE(codigo, QString("O Código será Atribuído Automáticamente"));
        QCOMPARE(segundoVisivel, segundoVisto);
        QCOMPARE(naTela, (QStringList{"POLTRONA=2", "SOFÁ 3 LUGARES=2"}));
        QVERIFY(chave > 0);
        // The other station's insert took a key other than the one reserved here.
        QVERIFY(doOutro != chave);
        QVERIFY(segunda != chave && segunda != doOutro);
        Sql q("SELECT * FROM CONJUNTO WHERE ID_CONJUNTO = :K");
        q.bind("K", chave).exec();
        QVERIFY(q.next());
        // Read back on the reserved key, which proves the save used it rather than a new key.
        QCOMPARE(q.text("DESCRICAO"), QString("JOGO DE SOFÁ 3\""));
        QCOMPARE(q.money("VALOR_VENDA"), *Money::parse("1250"));
        QCOMPARE(q.money("VALOR_VAREJO"), *Money::parse("1500,50"));
        QCOMPARE(q.integer("AVISAR"), 3);
        QCOMPARE(q.text("REFERENCIA"), QString("0007"));
        QCOMPARE(q.text("SIT_TRIBUT"), QString("FF"));
        // MESA is absent: its removal inside the editor was written at once.
        QCOMPARE(composicao(chave), ord({QString("%1|2").arg(poltrona), QString("%1|2").arg(sofa)}));
        QCOMPARE(coresDe(chave), ord({"1|0", QString("%1|0").arg(azul)}));
        QCOMPARE(estofadosDe(chave), ord({"1|0", QString("%1|0").arg(linho)}));
        // The set's counters: "Estoque:" is SALDO, the second box ESTOQUE.
        QCOMPARE(estoqueDe(chave), QStringList{estoque});
        // The other workstation's set owns nothing of ours; the cancelled one left nothing.
        QCOMPARE(tudoSob(doOutro), 1);
        // Nothing survives under the cancelled second key, though a colour and a product were
        // linked to it.
        QCOMPARE(tudoSob(segunda), 0);
        // The only question asked is the one after the first save; d.answer(true) answered it.
        QCOMPARE(d.questions(), QStringList{"Conjunto Cadastrado com Sucesso! Deseja Cadastrar Outro Conjunto?"});
        QCOMPARE(logs(), QStringList{"Incluiu Conjunto de Descrição -> (JOGO DE SOFÁ 3\")"});
        // AUX_ALTERACAO is empty after inserting, as it is after an alteration ends.
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
        // The list stands on the set entered.
        QCOMPARE(l.chaveAtual(), QString::number(chave));
        // The list records "I" as the last operation.
        QCOMPARE(l.OP, QString("I"));
    }

    // A new set given up in any way leaves nothing under its reserved key, and the key is
    // not handed out again.
    void givingUpANewSet_data()
    {
        // 0 Cancel button, 1 F12, 2 Esc, 3 close(), 4 destroyed without ever being shown.
        QTest::addColumn<int>("modo");
        QTest::newRow("Cancelar") << 0;
        QTest::newRow("F12") << 1;
        QTest::newRow("Esc") << 2;
        QTest::newRow("fechar a janela") << 3;
        QTest::newRow("destruído aberto") << 4;
    }

    // Each way of leaving must remove what was linked under the reserved key.
    void givingUpANewSet()
    {
        // Selects the way the editor is left, per the rows above.
        QFETCH(int, modo);
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int p = novoProduto("CADEIRA"), c = novaCor("AZUL"), e = novoEstofado("LINHO");
        int chave = 0;
        {
            TFrmCadConjuntos ed("I", {});
            chave = ed.chave();
            QVERIFY(chave > 0);
            // Links written directly, one row each in PRODUTO_CONJUNTO, COR_PRODUTO and
            // COR_ESTOFADO; tudoSob counts 3 since CONJUNTO has no row yet.
            Vinculos::adicionar(Vinculo::ProdutoConjunto, chave, p, nullptr, Money::fromReais(3));
            Vinculos::adicionar(Vinculo::CorConjunto, chave, c);
            Vinculos::adicionar(Vinculo::EstofadoConjunto, chave, e);
            QCOMPARE(tudoSob(chave), 3);
            // Mode 4 never shows the editor, so only its destruction can clean up.
            if (modo < 4)
                mostrar(ed);
            if (modo == 0)
                clicar(&ed, "btnCancelar");
            else if (modo == 1)
                QTest::keyClick(&ed, Qt::Key_F12);
            else if (modo == 2)
                QTest::keyClick(&ed, Qt::Key_Escape);
            else if (modo == 3)
                ed.close();
        }
        // Zero rows under the key, whichever way the editor was left.
        QCOMPARE(tudoSob(chave), 0);
        // No composition line anywhere, not only under this key.
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO"), 0);
        // Giving up asks nothing and reports nothing.
        QCOMPARE(d.texts(), QStringList{});
        // The product's own links are untouched.
        QCOMPARE(contar("SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = 1"), 1);
        // A fresh editor reserves a larger key, so the one given up is not reused.
        TFrmCadConjuntos outro("I", {});
        QVERIFY(outro.chave() > chave);
    }

    // A key already holding a set or rows (written by another tool) is skipped.
    void reservedKeySkipsUsedKeys()
    {
        // Key 1 is taken by a CONJUNTO row, key 2 only by a COR_PRODUTO row; both are skipped,
        // giving 3.
        TestDatabase t;
        sessao();
        Sql("INSERT INTO CONJUNTO (ID_CONJUNTO, DESCRICAO) VALUES (1, 'IMPORTADO')").exec();
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_CONJUNTO) VALUES (1, 2)").exec();
        QCOMPARE(RegistroConjuntos::reservarChave(), 3);
    }

    // Alter: the list's row in the boxes; an addition is undone by Cancel and kept by
    // Confirm; a removal is done at once; a product in the recycle bin leaves the composition.
    void alterSet()
    {
        // The list stays open while the editor is opened twice from it, first cancelled, then
        // confirmed.
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int sofa = novoProduto("SOFÁ"), poltrona = novoProduto("POLTRONA"), velho = novoProduto("VELHO");
        const int azul = novaCor("AZUL"), linho = novoEstofado("LINHO");
        // Prices as the list formats them, read back in the editor's boxes as "1.234,56" and
        // "1.500,00".
        const int jogo = conjunto("JOGO", "1.234,56", "1.500,00");
        Vinculos::adicionar(Vinculo::ProdutoConjunto, jogo, sofa, nullptr, Money::fromReais(1));
        Vinculos::adicionar(Vinculo::ProdutoConjunto, jogo, velho, nullptr, Money::fromReais(1));
        Vinculos::adicionar(Vinculo::CorConjunto, jogo, 1);
        // VELHO goes to the recycle bin while still in the composition; the editor counts 1 line
        // (SOFÁ) and confirming drops VELHO.
        Sql("INSERT INTO ANULACAO (ID_PRODUTO) VALUES (:K)").bind("K", velho).exec();
        Roteiro r;
        TFrmConjuntos l;
        mostrar(l);
        // The set's row is selected before btnAlterar, whose editor is filled from that row.
        l.grade()->selectRow(linhaDe(l, jogo));

        // 1: add POLTRONA ×2 and AZUL, then Cancel: both gone again.
        QStringList vistos;
        // Records the boxes as the editor opened them, then adds a product, a colour and a fabric
        // and cancels.
        r.telas["FrmCadConjuntos"] = [&](QDialog* dlg) {
            auto* ed = static_cast<TFrmCadConjuntos*>(dlg);
            vistos << ed->windowTitle() << caixa(ed, "edtDescricao")->text() << caixa(ed, "edtValor")->text()
                   << caixa(ed, "edtValorVarejo")->text() << caixa(ed, "edtAvisar")->text()
                   << caixa(ed, "edtReferencia")->text() << caixa(ed, "edtAliquota")->text()
                   << QString::number(ed->tProdutosConjunto()->rowCount());
            // The first-stock box is hidden when altering; stock is changed through the list's
            // adjustment panel instead.
            QVERIFY(caixa(ed, "edtSaldo")->isHidden());
            r.telas["FrmProdutoConjunto"] = adicionar({poltrona}, "2");
            clicar(ed, "btnMais");
            r.telas["FrmCorConjunto"] = adicionar({azul});
            clicar(ed, "btnMaisCor");
            r.telas["FrmEstofadoConjunto"] = adicionar({linho});
            clicar(ed, "btnMaisEstofado");
            // Each of the three additions leaves one AUX_ALTERACAO row while the editor is open;
            // Cancel must undo them.
            QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 3);
            clicar(ed, "btnCancelar");
        };
        clicar(&l, "btnAlterar");
        // The last entry, "1", is the composition count: VELHO in the bin is not shown.
        QCOMPARE(vistos, (QStringList{"Alterar Conjunto", "JOGO", "1.234,56", "1.500,00", "2", "0001", "FF", "1"}));
        // Cancel restored the composition: POLTRONA gone, VELHO still stored with SOFÁ.
        QCOMPARE(composicao(jogo), ord({QString("%1|1").arg(sofa), QString("%1|1").arg(velho)}));
        QCOMPARE(coresDe(jogo), QStringList{"1|0"});
        // The fabric added and cancelled is gone; the set had none before.
        QCOMPARE(estofadosDe(jogo), QStringList{});
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
        // A cancelled alteration leaves no last operation and no audit row.
        QCOMPARE(l.OP, QString());
        QCOMPARE(logs(), QStringList{});

        // 2: add POLTRONA ×2, remove colour 1 (at once), change the prices, Confirm.
        r.telas["FrmCadConjuntos"] = [&](QDialog* dlg) {
            auto* ed = static_cast<TFrmCadConjuntos*>(dlg);
            r.telas["FrmProdutoConjunto"] = adicionar({poltrona}, "2");
            clicar(ed, "btnMais");
            achar<QTableView>(ed, "DBGCores")->selectRow(0);
            clicar(ed, "btnMenosCor");
            // With the only colour gone, nothing is left to remove.
            QVERIFY(!achar<QPushButton>(ed, "btnMenosCor")->isEnabled());
            preencher(ed, "JOGO NOVO", "2.000,00", "2.500,00");
            clicar(ed, "btnConfirmar");
        };
        clicar(&l, "btnAlterar");
        QCOMPARE(d.messages(), QStringList{"Conjunto Alterado com Sucesso!"});
        // Confirm keeps POLTRONA ×2 and SOFÁ ×1; VELHO, in the bin, left the composition.
        QCOMPARE(composicao(jogo), ord({QString("%1|2").arg(poltrona), QString("%1|1").arg(sofa)}));
        QCOMPARE(coresDe(jogo), QStringList{});
        QCOMPARE(logs(), QStringList{"Alterou Conjunto de Descrição -> (JOGO NOVO)"});
        // Reference and tax situation were not edited and keep '0001' and 'FF'.
        QCOMPARE(contar(QString("SELECT COUNT(*) FROM CONJUNTO WHERE ID_CONJUNTO = %1 AND VALOR_VENDA = 2000 "
                                "AND VALOR_VAREJO = 2500 AND REFERENCIA = '0001' AND SIT_TRIBUT = 'FF'")
                            .arg(jogo)),
                 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
        // The stock rows are not touched by an alteration.
        QCOMPARE(estoqueDe(jogo), QStringList{"1|1|0|0|0"});
        // The list's current row shows the new description without being reopened.
        QCOMPARE(l.modelo()->texto(l.linhaAtual(), "DESCRICAO"), QString("JOGO NOVO"));
    }

    // View, by a double click: everything read-only except browsing and Cancel; nothing written.
    void viewSet()
    {
        // A view must write nothing, ask nothing and leave no audit row.
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int jogo = conjunto("JOGO");
        Vinculos::adicionar(Vinculo::ProdutoConjunto, jogo, novoProduto("SOFÁ"), nullptr, Money::fromReais(2));
        Roteiro r;
        QString titulo;
        QList<bool> estados;
        r.telas["FrmCadConjuntos"] = [&](QDialog* dlg) {
            titulo = dlg->windowTitle();
            // Order: fields panel, Confirm, add product, remove product, add colour, product grid,
            // JvXPButton4.
            estados << achar<QFrame>(dlg, "pnlCampos")->isEnabled() << achar<QPushButton>(dlg, "btnConfirmar")->isEnabled()
                    << achar<QPushButton>(dlg, "btnMais")->isEnabled() << achar<QPushButton>(dlg, "btnMenos")->isEnabled()
                    << achar<QPushButton>(dlg, "btnMaisCor")->isEnabled()
                    << achar<QTableView>(dlg, "DBGProdutos")->isEnabled()
                    << achar<QPushButton>(dlg, "JvXPButton4")->isEnabled();
            // F10 is pressed in the view; r.abertas checked below shows it opened no other screen.
            QTest::keyClick(dlg, Qt::Key_F10);
            clicar(dlg, "btnCancelar");
        };
        TFrmConjuntos l;
        mostrar(l);
        l.grade()->selectRow(linhaDe(l, jogo));
        // The double click is emitted directly on the current row's column 2.
        emit l.grade()->doubleClicked(l.modelo()->index(l.linhaAtual(), 2));
        QCOMPARE(r.abertas, QStringList{"FrmCadConjuntos"});
        QCOMPARE(titulo, QString("Ver Conjunto"));
        // Only the product grid and JvXPButton4 stay enabled.
        QCOMPARE(estados, (QList<bool>{false, false, false, false, false, true, true}));
        QCOMPARE(l.OP, QString());
        QCOMPARE(d.texts(), QStringList{});
        QCOMPARE(logs(), QStringList{});
    }

    // The refusals, in their order, each with the focus on its box; nothing written.
    void validation()
    {
        // Each refusal is checked with the box fixed for the previous one, so the order is part of
        // what is tested.
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int velho = conjunto("VELHO");
        // VELHO goes to the bin; a new set may still not take its description.
        Sql("INSERT INTO ANULACAO (ID_CONJUNTO) VALUES (:K)").bind("K", velho).exec();
        TFrmCadConjuntos ed("I", {});
        mostrar(ed);
        // Clears what the dialogs recorded, queues a "no" for a success question, calls the
        // Confirmar slot by name and returns the first text shown, or an empty string if none.
        auto confirmar = [&] {
            d.clear();
            d.answer(false);
            QMetaObject::invokeMethod(&ed, "Confirmar");
            return d.texts().value(0);
        };
        // All three boxes empty: the description is checked first.
        preencher(&ed, "", "", "");
        QCOMPARE(confirmar(), QString("Descrição do Conjunto Inválida!"));
        QCOMPARE(ed.focusWidget(), caixa(&ed, "edtDescricao"));
        caixa(&ed, "edtDescricao")->setText("VELHO");
        // Description "VELHO" passes the emptiness check; the wholesale value is refused next.
        QCOMPARE(confirmar(), QString("Valor de Atacado Inválido!"));
        QCOMPARE(ed.focusWidget(), caixa(&ed, "edtValor"));
        caixa(&ed, "edtValor")->setText("10,00");
        QCOMPARE(confirmar(), QString("Valor de Varejo Inválido!"));
        QCOMPARE(ed.focusWidget(), caixa(&ed, "edtValorVarejo"));
        caixa(&ed, "edtValorVarejo")->setText("12,00");
        // A deleted set's description is taken too.
        QCOMPARE(confirmar(), QString("Este Conjunto Já Esta Cadastrado ou Já foi Excluído do Sistema!"));
        QCOMPARE(ed.focusWidget(), caixa(&ed, "edtDescricao"));
        // Only VELHO exists: none of the refusals wrote a set.
        QCOMPARE(contar("SELECT COUNT(*) FROM CONJUNTO"), 1);
        QCOMPARE(logs(), QStringList{});
        caixa(&ed, "edtDescricao")->setText("NOVO");
        // A description no set has ever had is saved; the queued "no" declines another.
        QCOMPARE(confirmar(), QString("Conjunto Cadastrado com Sucesso! Deseja Cadastrar Outro Conjunto?"));

        // Altering without changing the description skips the duplicate check; changing it
        // to a deleted set's is refused.
        const int vivo = conjunto("VIVO");
        // The row the list would hand the editor, here with the set's unchanged description.
        LinhaConjunto linha{vivo, {"VIVO", Money::fromReais(10), Money::fromReais(12), 2, "0001", "FF"}};
        TFrmCadConjuntos alt("A", linha);
        d.clear();
        // Description untouched, so the duplicate check is skipped and the save goes through.
        QMetaObject::invokeMethod(&alt, "Confirmar");
        QCOMPARE(d.texts(), QStringList{"Conjunto Alterado com Sucesso!"});
        // A different set renamed to a description in the bin is refused.
        TFrmCadConjuntos alt2("A", {conjunto("OUTRO"), {"OUTRO", Money::fromReais(1), Money::fromReais(1), 0, "0000", "II"}});
        caixa(&alt2, "edtDescricao")->setText("VELHO");
        d.clear();
        QMetaObject::invokeMethod(&alt2, "Confirmar");
        QCOMPARE(d.texts(), QStringList{"Este Conjunto Já Esta Cadastrado ou Já foi Excluído do Sistema!"});
    }

    // The list: only live sets with stock rows, their counters summed; delete into the bin.
    void listAndDelete()
    {
        // Two sets with stock rows and one without, to check which ones the list shows and how
        // counters add up.
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int azul = novaCor("AZUL");
        // Two stock rows: SALDO 5 and 2, ESTOQUE 7 and 3.
        const int jogo = conjunto("JOGO", "10,00", "12,00", {{1, 1, 5, 7}, {azul, 1, 2, 3}});
        const int mesa = conjunto("MESA");
        // Inserted with no stock row, so the list does not offer it.
        const int semEstoque = inserir("INSERT INTO CONJUNTO (DESCRICAO) VALUES (:D) RETURNING ID_CONJUNTO", "SEM ESTOQUE");
        TFrmConjuntos l;
        mostrar(l);
        QCOMPARE(l.windowTitle(), QString("Conjuntos"));
        // JOGO and MESA; the set without stock rows is left out.
        QCOMPARE(l.modelo()->rowCount(), 2);
        QCOMPARE(linhaDe(l, semEstoque), -1);
        const int r = linhaDe(l, jogo);
        // Summed over JOGO's rows: SALDO 5 + 2 = 7, ESTOQUE 7 + 3 = 10.
        QCOMPARE(l.modelo()->texto(r, "SALDO"), QString("7"));
        QCOMPARE(l.modelo()->texto(r, "ESTOQUE"), QString("10"));
        // The summary's colour column shows "-".
        QCOMPARE(l.modelo()->texto(r, "COR_CONJUNTO"), QString("-"));
        QCOMPARE(l.modelo()->texto(r, "VALOR_VENDA"), QString("10,00"));
        QStringList titulos;
        // Ten leading column headings; the sixth reads "----------".
        for (int c = 0; c < 10; ++c)
            titulos << l.modelo()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Código", "Ref.", "Descrição", "Cor 1", "Cor 2", "----------", "Estoque",
                                       "Valor Atacado", "Valor Varejo", "Avisar Restando"}));
        QCOMPARE(achar<QPushButton>(&l, "btnIncluir")->text(), QString("Novo Conjunto"));
        QCOMPARE(l.findChild<QAction*>("actIncluir")->text(), QString("|| Novo Conjunto  - (F2) ||"));

        l.grade()->selectRow(r);
        // The first delete question is answered no, so nothing goes to the bin.
        d.answer(false);
        clicar(&l, "btnExcluir");
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir esse Conjunto?"});
        // The second click deletes: a bin row and an audit row follow.
        clicar(&l, "btnExcluir");
        QCOMPARE(d.messages(), QStringList{"Conjunto Excluído com Sucesso!"});
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_CONJUNTO = :K", {{"K", jogo}}), 1);
        QCOMPARE(logs(), QStringList{QString("Excluiu Conjunto de Código -> %1 (JOGO)").arg(jogo)});
        // JOGO leaves the list, and the current row moves to MESA.
        QCOMPARE(l.modelo()->rowCount(), 1);
        QCOMPARE(l.chaveAtual(), QString::number(mesa));
        // Its rows stay; the set combo of the colour view no longer offers it.
        QCOMPARE(estoqueDe(jogo).size(), 2);
        auto* cb = achar<QComboBox>(&l, "cbConjunto");
        // The set combo no longer lists the deleted set; index 0 is the "T O D O S" entry.
        QCOMPARE(cb->findData(jogo), -1);
        QVERIFY(cb->findData(mesa) > 0);
        QCOMPARE(cb->itemText(0), QString("T O D O S"));
        QCOMPARE(achar<QComboBox>(&l, "cbCor")->itemText(0), QString("T O D A S"));
    }

    // Searches of the filter panel: each column, bound text, and a price typed as money.
    void searches_data()
    {
        // Radio button object name that picks the column to search.
        QTest::addColumn<QString>("radio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("achados");   // descriptions found
        // An empty log means the search is refused with a message and writes no audit row.
        QTest::addColumn<QString>("log");           // empty: refused, no audit row
        // "#2" is replaced in searches by MESA's key, which the database assigns.
        QTest::newRow("código") << "rbCodigo" << "#2" << QStringList{"MESA 1.234"} << "Tentou Localizar Conjunto de Código -> #2";
        // Non-numeric code: refused, every set still listed.
        QTest::newRow("código não numérico") << "rbCodigo" << "AB" << QStringList{"JOGO'S", "MESA 1.234", "SALA"} << "";
        // Description search is text: "1.2" finds "MESA 1.234" and no price.
        QTest::newRow("descrição") << "rbDescricao" << "1.2" << QStringList{"MESA 1.234"}
                                   << "Tentou Localizar Conjunto de Descrição -> 1.2";
        // An apostrophe in the search text is matched literally.
        QTest::newRow("descrição com apóstrofo") << "rbDescricao" << "O'S" << QStringList{"JOGO'S"}
                                                 << "Tentou Localizar Conjunto de Descrição -> O'S";
        QTest::newRow("referência") << "rbReferencia" << "0042" << QStringList{"SALA"}
                                    << "Tentou Localizar Conjunto de Referência -> 0042";
        // Wholesale value with or without the thousands point both find 1.234,56.
        QTest::newRow("atacado com milhar") << "rbValorAtacado" << "1.234,56" << QStringList{"JOGO'S"}
                                            << "Tentou Localizar Conjunto de Valor de Atacado -> 1.234,56";
        QTest::newRow("atacado sem milhar") << "rbValorAtacado" << "1234,56" << QStringList{"JOGO'S"}
                                            << "Tentou Localizar Conjunto de Valor de Atacado -> 1234,56";
        // Retail 99 matches MESA and SALA, both 99,00.
        QTest::newRow("varejo") << "rbValorVarejo" << "99" << QStringList{"MESA 1.234", "SALA"}
                                << "Tentou Localizar Conjunto de Valor de Varejo -> 99";
        // "1,2,3" is not money: refused, the list unchanged.
        QTest::newRow("valor inválido") << "rbValorVarejo" << "1,2,3" << QStringList{"JOGO'S", "MESA 1.234", "SALA"} << "";
        QTest::newRow("vazio") << "rbDescricao" << "" << QStringList{"JOGO'S", "MESA 1.234", "SALA"}
                               << "Tentou Localizar Conjunto de Descrição ->"; // read back without its trailing blank
        // A zero value lists every set and is still logged.
        QTest::newRow("0,00") << "rbValorAtacado" << "0,00" << QStringList{"JOGO'S", "MESA 1.234", "SALA"}
                              << "Tentou Localizar Conjunto de Valor de Atacado -> 0,00";
    }

    // Builds three sets, runs one search from the filter panel and compares sorted descriptions.
    void searches()
    {
        QFETCH(QString, radio);
        QFETCH(QString, texto);
        QFETCH(QStringList, achados);
        QFETCH(QString, log);
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        // JOGO'S 1.234,56/2.000,00; MESA 1.234,00/99,00; SALA 1.234,50/99,00 with reference 0042.
        conjunto("JOGO'S", "1.234,56", "2.000,00");
        const int mesa = conjunto("MESA 1.234", "1.234,00", "99,00");
        conjunto("SALA", "1.234,50", "99,00", {{1, 1, 0, 0}}, "0042");
        QString busca = texto;
        // The same key goes into the search text and the expected log.
        busca.replace("#2", QString::number(mesa));
        log.replace("#2", QString::number(mesa));
        TFrmConjuntos l;
        mostrar(l);
        clicar(&l, "btnFiltros");
        QVERIFY(!achar<QFrame>(&l, "pnlFiltros")->isHidden());
        achar<QRadioButton>(&l, qPrintable(radio))->click();
        // The search box takes at most 20 characters.
        QCOMPARE(caixa(&l, "Edit1")->maxLength(), 20);
        caixa(&l, "Edit1")->setText(busca);
        // Return in the box runs the search.
        QTest::keyClick(caixa(&l, "Edit1"), Qt::Key_Return);
        QStringList vistos;
        for (int r = 0; r < l.modelo()->rowCount(); ++r)
            vistos << l.modelo()->texto(r, "DESCRICAO");
        vistos.sort();
        QCOMPARE(vistos, achados);
        QCOMPARE(logs(), log.isEmpty() ? QStringList{} : QStringList{log});
        // A refused search shows one message; an accepted one shows nothing.
        if (log.isEmpty())
            QCOMPARE(d.messages().size(), 1);
        else
            QCOMPARE(d.texts(), QStringList{});
        // The panel hides after a search.
        QVERIFY(achar<QFrame>(&l, "pnlFiltros")->isHidden());

        // "Filtros" again keeps the choice of the last search and empties the box.
        clicar(&l, "btnFiltros");
        QVERIFY(achar<QRadioButton>(&l, qPrintable(radio))->isChecked());
        QCOMPARE(caixa(&l, "Edit1")->text(), QString());
    }

    // The value box shows money; the arrow keys move Código → Referência → Descrição →
    // Valor de Atacado → Valor de Varejo; a reopened list keeps the search.
    void filterPanelHabits()
    {
        // Arrow keys, money formatting and reopening after the editor, all on one list.
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int jogo = conjunto("JOGO", "1.234,56");
        conjunto("MESA", "5,00");
        Roteiro r;
        TFrmConjuntos l;
        mostrar(l);
        clicar(&l, "btnFiltros");
        auto* box = caixa(&l, "Edit1");
        QVERIFY(achar<QRadioButton>(&l, "rbCodigo")->isChecked());
        QStringList ordem;
        // Records the checked radio, then presses Down, five times.
        for (int i = 0; i < 5; ++i) {
            for (const char* n : {"rbCodigo", "rbReferencia", "rbDescricao", "rbValorAtacado", "rbValorVarejo"})
                if (achar<QRadioButton>(&l, n)->isChecked())
                    ordem << n;
            QTest::keyClick(box, Qt::Key_Down);
        }
        QCOMPARE(ordem, (QStringList{"rbCodigo", "rbReferencia", "rbDescricao", "rbValorAtacado", "rbValorVarejo"}));
        // Down on the last radio stays there: after the fifth Down, Up lands on Valor de Atacado,
        // not Valor de Varejo.
        QTest::keyClick(box, Qt::Key_Up);
        QVERIFY(achar<QRadioButton>(&l, "rbValorAtacado")->isChecked());
        // Leaving the box formats "1234,5" as "1.234,50"; entering it again shows "1234,50"
        // without the point.
        box->setText("1234,5");
        l.grade()->setFocus();
        QCOMPARE(box->text(), QString("1.234,50"));
        box->setFocus();
        QCOMPARE(box->text(), QString("1234,50"));
        box->setText("1.234,56");
        QTest::keyClick(box, Qt::Key_Return);
        // Only JOGO, at 1.234,56.
        QCOMPARE(l.modelo()->rowCount(), 1);
        // The editor closes; the list is reopened with the same search.
        r.telas["FrmCadConjuntos"] = [&](QDialog* dlg) { clicar(dlg, "btnCancelar"); };
        // The editor opened and cancelled, the list comes back with the search in force and JOGO
        // current.
        clicar(&l, "btnAlterar");
        QCOMPARE(l.modelo()->rowCount(), 1);
        QCOMPARE(l.chaveAtual(), QString::number(jogo));
    }

    // The sort combo's items sort by the column they name, and the choice is saved.
    void sortOrder()
    {
        // Sets given in neither name nor value order: SALDO B 1, A 3, C 2; wholesale B 30, A 10, C
        // 20; retail B 10, A 30, C 20.
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        conjunto("B", "30,00", "10,00", {{1, 1, 1, 9}});
        conjunto("A", "10,00", "30,00", {{1, 1, 3, 8}});
        conjunto("C", "20,00", "20,00", {{1, 1, 2, 7}});
        TFrmConjuntos l;
        mostrar(l);
        auto* cb = achar<QComboBox>(&l, "cbOrdem");
        QStringList itens;
        for (int i = 0; i < cb->count(); ++i)
            itens << cb->itemText(i);
        QCOMPARE(itens, (QStringList{"Código", "Referência", "Descrição", "Cor", "Estofado", "Qtd. Acabada", "Valor Atacado",
                                     "Valor Varejo"}));
        auto primeira = [&] { return l.modelo()->texto(0, "DESCRICAO"); };
        // Ascending SALDO puts B (1) first.
        cb->setCurrentIndex(5);  // Qtd. Acabada: the "Estoque" column, SALDO
        QCOMPARE(l.modelo()->colunaOrdenada(), l.modelo()->colunaDoCampo("SALDO"));
        QCOMPARE(primeira(), QString("B"));
        // Ascending wholesale puts A (10) first.
        cb->setCurrentIndex(6);  // Valor Atacado
        QCOMPARE(l.modelo()->colunaOrdenada(), l.modelo()->colunaDoCampo("VALOR_VENDA"));
        QCOMPARE(primeira(), QString("A"));
        // Ascending retail puts B (10) first.
        cb->setCurrentIndex(7);  // Valor Varejo
        QCOMPARE(l.modelo()->colunaOrdenada(), l.modelo()->colunaDoCampo("VALOR_VAREJO"));
        QCOMPARE(primeira(), QString("B"));
        // The last index chosen, 7, is stored in ORD_CONJUNTOS for the ADMIN login.
        QCOMPARE(contar("SELECT ORD_CONJUNTOS FROM USUARIO WHERE LOGIN = 'ADMIN'"), 7);
    }

    // A summary of several pages opens with its first page; read to the end it holds the
    // same rows as the summary read whole, and a search still finds a set past that page.
    void aLongSummaryOpensOnItsFirstPage()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        // Two full pages plus 20 rows, so the list needs two fetches after opening.
        const int n = 2 * RowModel::TamanhoPagina + 20;
        int ultimo = 0;
        {
            // All rows are committed before the list opens.
            Transaction tx;
            for (int i = 1; i <= n; ++i)
                ultimo = conjunto(QString("JOGO %1").arg(i, 4, 10, QChar('0')), "10,00", "12,00", {{1, 1, i % 7, 1}});
            tx.commit();
        }
        TFrmConjuntos l;
        mostrar(l);
        // Opens with one page only, more still to fetch.
        QCOMPARE(l.modelo()->rowCount(), RowModel::TamanhoPagina);
        QVERIFY(l.modelo()->canFetchMore());
        // Fetches until the model reports nothing left.
        while (l.modelo()->canFetchMore())
            l.modelo()->fetchMore({});
        QStringList naTela, inteira;
        for (int r = 0; r < l.modelo()->rowCount(); ++r)
            naTela << l.modelo()->texto(r, "ID_CONJUNTO") + u'|' + l.modelo()->texto(r, "SALDO");
        // The same summary read whole, without the model's paging.
        for (Sql q = RegistroConjuntos::listar(); q.next();)
            inteira << q.text("ID_CONJUNTO") + u'|' + q.text("SALDO");
        QCOMPARE(naTela.size(), n);
        // Same rows in the same order: pages neither drop nor repeat a row.
        QCOMPARE(naTela, inteira);
        clicar(&l, "btnFiltros");
        achar<QRadioButton>(&l, "rbDescricao")->click();
        // The last set, on the last page, is found by description.
        caixa(&l, "Edit1")->setText(QString("JOGO %1").arg(n, 4, 10, QChar('0')));
        QTest::keyClick(caixa(&l, "Edit1"), Qt::Key_Return);
        QCOMPARE(l.modelo()->rowCount(), 1);
        QCOMPARE(l.modelo()->inteiro(0, "ID_CONJUNTO"), ultimo);
    }

    // The colour/fabric view and the adjustment of one stock row. With the right to see
    // ESTOQUE both counters are set; without it only SALDO, and ESTOQUE keeps what another
    // workstation did to it meanwhile. Only the chosen row changes; an audit row is written.
    void stockAdjustment_data()
    {
        // MOVIMENTOS, APENAS_ESTOQUE_GERAL, and whether ESTOQUE may be seen and set.
        QTest::addColumn<bool>("movimentos");
        QTest::addColumn<QString>("apenasGeral");
        QTest::addColumn<bool>("direito");
        // The right is there only with MOVIMENTOS and without APENAS_ESTOQUE_GERAL.
        QTest::newRow("com o direito") << true << "N" << true;
        QTest::newRow("sem MOVIMENTOS") << false << "N" << false;
        QTest::newRow("apenas estoque geral") << true << "S" << false;
    }

    // Only the selected stock row may change, and ESTOQUE only with the right.
    void stockAdjustment()
    {
        QFETCH(bool, movimentos);
        QFETCH(QString, apenasGeral);
        QFETCH(bool, direito);
        TestDatabase t;
        ScriptedDialogs d;
        sessao(movimentos);
        tParametros().set("APENAS_ESTOQUE_GERAL", apenasGeral);
        const int azul = novaCor("AZUL"), linho = novoEstofado("LINHO");
        // JOGO gets two stock rows; its AZUL/LINHO row has SALDO 2, ESTOQUE 3.
        const int jogo = conjunto("JOGO", "10,00", "12,00", {{1, 1, 5, 7}, {azul, linho, 2, 3}});
        // MESA's only row has the same colour, fabric and figures as JOGO's, so a change to the
        // wrong set's row would show.
        const int mesa = conjunto("MESA", "10,00", "12,00", {{azul, linho, 2, 3}});
        // A product's stock row with the same colour, fabric and figures, checked unchanged after
        // the adjustment.
        Sql("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, :E, 3, 2)")
            .bind("P", novoProduto("CADEIRA")).bind("C", azul).bind("E", linho).exec();
        auto outro = t.openAnother("outra");
        TFrmConjuntos l;
        mostrar(l);
        const int colunaGeral = l.modelo()->colunaDoCampo("ESTOQUE");
        // The ESTOQUE column is hidden without the right.
        QCOMPARE(l.grade()->isColumnHidden(colunaGeral), !direito);
        auto* ajustar = achar<QPushButton>(&l, "btnAjustarEstoque");
        // The adjustment button is hidden in the summary.
        QVERIFY(ajustar->isHidden());

        // The colour/fabric view lists three set lines; the product's row is not among them.
        achar<QCheckBox>(&l, "chkModoEstoque")->setChecked(true);
        QVERIFY(!ajustar->isHidden() && ajustar->isEnabled());
        QVERIFY(achar<QPushButton>(&l, "btnFiltros")->isHidden());
        QVERIFY(!achar<QFrame>(&l, "pnlCores")->isHidden());
        QCOMPARE(l.modelo()->rowCount(), 3);
        selecionar(l, jogo, azul, linho);
        QCOMPARE(l.modelo()->texto(l.linhaAtual(), "COR_CONJUNTO"), QString("AZUL"));
        clicar(&l, "btnAjustarEstoque");
        QVERIFY(!achar<QFrame>(&l, "pnlAjuste")->isHidden());
        QCOMPARE(achar<QLabel>(&l, "lblConjuntoAjuste")->text(), QString("%1 - JOGO").arg(jogo));
        QCOMPARE(achar<QLabel>(&l, "lblCor1Ajuste")->text(), QString("%1 - AZUL").arg(azul));
        QCOMPARE(achar<QLabel>(&l, "lblCor2Ajuste")->text(), QString("%1 - LINHO").arg(linho));
        // Current SALDO 2; the new-value boxes start at SALDO 2 and ESTOQUE 3.
        QCOMPARE(achar<QLabel>(&l, "lblEstoqueAtual")->text(), QString("2"));
        QCOMPARE(caixa(&l, "edtNovoEstoque")->text(), QString("2"));
        QCOMPARE(caixa(&l, "edtNovoReal")->text(), QString("3"));
        QCOMPARE(caixa(&l, "edtNovoReal")->isHidden(), !direito);
        QCOMPARE(l.focusWidget(), caixa(&l, "edtNovoEstoque"));

        // Meanwhile a sale elsewhere takes one from ESTOQUE, and the grid moves on.
        Sql("UPDATE ESTOQUE SET ESTOQUE = ESTOQUE - 1 WHERE ID_CONJUNTO = :K AND ID_COR = :C", *outro)
            .bind("K", jogo).bind("C", azul).exec();
        // The grid moves away; the adjustment must still apply to the line the panel was opened
        // for.
        l.grade()->selectRow(0);
        // A box that holds no number is refused, not read as 0; the panel stays open.
        caixa(&l, "edtNovoEstoque")->setText("-");
        QTest::keyClick(caixa(&l, "edtNovoEstoque"), Qt::Key_Return);
        QCOMPARE(d.messages(), QStringList{"'-' não é um valor válido para Estoque!"});
        QVERIFY(!achar<QFrame>(&l, "pnlAjuste")->isHidden());
        QCOMPARE(logs(), QStringList());
        caixa(&l, "edtNovoEstoque")->setText("9");
        caixa(&l, "edtNovoReal")->setText("4");
        QTest::keyClick(caixa(&l, "edtNovoEstoque"), Qt::Key_Return);

        QCOMPARE(d.messages(), (QStringList{"'-' não é um valor válido para Estoque!", "Estoque do Conjunto Atualizado!"}));
        QVERIFY(achar<QFrame>(&l, "pnlAjuste")->isHidden());
        // SALDO becomes 9. With the right ESTOQUE becomes 4; without it ESTOQUE stays at the other
        // station's 2, not the 3 the panel showed.
        QCOMPARE(estoqueDe(jogo), ord({"1|1|5|7|0", QString("%1|%2|9|%3|0").arg(azul).arg(linho).arg(direito ? 4 : 2)}));
        // MESA's identical row is untouched.
        QCOMPARE(estoqueDe(mesa), (QStringList{QString("%1|%2|2|3|0").arg(azul).arg(linho)}));
        QCOMPARE(contar("SELECT COUNT(*) FROM ESTOQUE WHERE ID_PRODUTO > 0 AND ID_COR = :C AND ESTOQUE = 3 AND SALDO = 2", {{"C", azul}}), 1);
        // Old ESTOQUE in the log is 2, the figure after the other station's sale, not the 3 shown
        // in the box.
        const QString log = QString("Ajustou Estoque do Conjunto de Código -> %1 (Cor 1: %2 / Cor 2: %3) SALDO: 2 -> 9")
                                .arg(jogo).arg(azul).arg(linho)
            + (direito ? "; ESTOQUE: 2 -> 4" : "");
        QCOMPARE(logs(), QStringList{log});
        // The grid stands on the adjusted row.
        QCOMPARE(l.modelo()->inteiro(l.linhaAtual(), "ID_COR"), azul);
        QCOMPARE(l.modelo()->texto(l.linhaAtual(), "SALDO"), QString("9"));

        // The colour filters; an empty result says so and disables the adjustment.
        auto* cbEst = achar<QComboBox>(&l, "cbEstofado");
        // Fabric LINHO leaves JOGO's AZUL line and MESA's.
        cbEst->setCurrentIndex(cbEst->findData(linho));
        QCOMPARE(l.modelo()->rowCount(), 2);
        auto* cbConj = achar<QComboBox>(&l, "cbConjunto");
        // Set MESA narrows it to one.
        cbConj->setCurrentIndex(cbConj->findData(mesa));
        QCOMPARE(l.modelo()->rowCount(), 1);
        auto* cbCor = achar<QComboBox>(&l, "cbCor");
        // Colour 1 excludes MESA's AZUL line, so nothing is left.
        cbCor->setCurrentIndex(cbCor->findData(1));
        QCOMPARE(l.modelo()->rowCount(), 0);
        QCOMPARE(d.messages().last(), QString("Nenhum Item Encontrado!"));
        QVERIFY(!ajustar->isEnabled());

        // Back to the summary: the filters start over.
        achar<QCheckBox>(&l, "chkModoEstoque")->setChecked(false);
        QVERIFY(ajustar->isHidden());
        QCOMPARE(cbCor->currentIndex(), 0);
        QCOMPARE(l.modelo()->rowCount(), 2);
    }

    // 'CONSULTA': choosing a line hands "C" + key back through CodProd, also after the
    // editor was opened and cancelled; without it a double click views the set.
    void consultaHandOff()
    {
        // Picking mode is driven through a modal open with OP "CONSULTA"; plain browsing is
        // checked after.
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        conjunto("JOGO");
        const int mesa = conjunto("MESA");
        // Registers the list screens and checks TFrmConjuntos is among them.
        registrarTelasConjuntos();
        QVERIFY(telaRegistrada("TFrmConjuntos"));
        Roteiro r;
        r.telas["FrmCadConjuntos"] = [&](QDialog* dlg) { clicar(dlg, "btnCancelar"); };
        QString escolhido;
        int resultado = -1;
        // The list opened modally; it is shown, must report consulta(), and is steered by the
        // lines below.
        r.telas["FrmConjuntos"] = [&](QDialog* dlg) {
            auto* l = static_cast<TFrmConjuntos*>(dlg);
            mostrar(*l);
            QVERIFY(l->consulta());
            l->grade()->selectRow(linhaDe(*l, mesa));
            // The editor opens and is cancelled by its script; OP is then empty, and the Return
            // after it must still hand the line back.
            clicar(l, "btnAlterar");  // the editor, cancelled: still picking
            QCOMPARE(l->OP, QString());
            l->grade()->selectRow(linhaDe(*l, mesa));
            // Return on the grid picks the selected line.
            QTest::keyClick(l->grade(), Qt::Key_Return);
        };
        {
            TFrmConjuntos lista;
            lista.OP = "CONSULTA";
            // Accepted, and CodProd read while the list still exists.
            resultado = openModal(&lista);
            escolhido = lista.CodProd;
        }
        QCOMPARE(resultado, int(QDialog::Accepted));
        // The key handed back with a "C" in front, e.g. "C2" for key 2.
        QCOMPARE(escolhido, QString("C%1").arg(mesa));
        // The list opened first, then the editor from within it.
        QCOMPARE(r.abertas, (QStringList{"FrmConjuntos", "FrmCadConjuntos"}));

        // Browsing: a double click views, nothing is handed back.
        r.abertas.clear();
        TFrmConjuntos plain;
        mostrar(plain);
        plain.grade()->selectRow(0);
        // Without CONSULTA a double click opens the editor in view and hands nothing back.
        emit plain.grade()->doubleClicked(plain.modelo()->index(0, 0));
        QCOMPARE(r.abertas, QStringList{"FrmCadConjuntos"});
        QCOMPARE(plain.CodProd, QString());
        // The list stays open after the view closes.
        QVERIFY(plain.isVisible());
    }

    // Rights gating of the list, as every list.
    void rights()
    {
        // No rights and no MOVIMENTOS.
        TestDatabase t;
        ScriptedDialogs d;
        sessao(false, false);
        conjunto("JOGO");
        TFrmConjuntos l;
        mostrar(l);
        // Include, alter and delete are all disabled.
        for (const char* b : {"btnIncluir", "btnAlterar", "btnExcluir"})
            QVERIFY(!achar<QPushButton>(&l, b)->isEnabled());
        // The Delete key, like the button, asks nothing and shows nothing.
        QTest::keyClick(&l, Qt::Key_Delete);
        QCOMPARE(d.texts(), QStringList{});
    }
};

// Creates the application object and runs every private slot of TstConjuntos.
QTEST_MAIN(TstConjuntos)
#include "tst_conjuntos.moc"
