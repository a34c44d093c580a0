/*
 * Tests the production cost screens: the list screen TFrmCalculoCustos, the line editor
 * TFrmCadCalculoCustos and the product picker opened from it, all run against a TestDatabase that
 * holds a small hand-built catalogue. Modal dialogs are caught with setModalOpener, so a lambda
 * can drive the editor while it is open, and ScriptedDialogs records messages and answers
 * questions. Stored lines are read back through CalculoCusto::confirmadas() and the summed
 * material needs through CalculoCusto::necessidades(), then compared with totals worked out by
 * hand from the Catalogo recipes. Scratch rows in PRODUTO_CONJUNTO_PEDIDO are counted to check
 * that each editor removes its own rows and only those.
 */
#include "CalculoCusto.h"
#include "Dialogs.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadCalculoCusto.h"
#include "UnitCalculoCusto.h"
#include "UnitProdutoCustoProducao.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

void exec(const QString& sql) { Sql(sql).exec(); }
// A fixture row with its keys bound as :A, :B.
void exec(const QString& sql, int a, int b = 0)
{
    Sql q(sql);
    q.bind("A", a);
    // :B is bound only when the text names it, so a statement with one key gets no extra binding;
    // b defaults to 0 and is otherwise ignored.
    if (sql.contains(":B"))
        q.bind("B", b);
    q.exec();
}

// A small catalogue with recipes whose needs are worked out by hand in the tests:
//   MESA      COLA 0,250  ESPUMA 1,500       colour IMBUIA: TINTA 0,333
//   CADEIRA   COLA 0,125  TECIDO 0,800       fabric AZUL:   TECIDO 2,005
//   set SALA  = 1 MESA + 4 CADEIRA
struct Catalogo {
    // Keys of the rows inserted below, read back through RETURNING, so the tests never depend on
    // which values the database hands out.
    int cola, espuma, tinta, tecido;
    int mesa, cadeira, excluido;
    int sala;
    int imbuia, azul;

    Catalogo()
    {
        // Each raw material starts with zero stock and AVISAR 0; only its description and unit
        // vary.
        auto materia = [](const char* d, const char* un) {
            Sql q("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES (:D, 0, :U, 0) RETURNING ID_MATERIA");
            q.bind("D", d).bind("U", un).exec();
            q.next();
            return q.integer("ID_MATERIA");
        };
        cola = materia("COLA", "L");
        espuma = materia("ESPUMA", "M3");
        tinta = materia("TINTA", "L");
        tecido = materia("TECIDO", "M");
        // Products default to EXCLUIDO 'N'; BANCO is inserted with 'S', so it serves as the
        // deleted product in the code-field test.
        auto produto = [](const char* d, const char* ref, const char* excluido = "N") {
            Sql q("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO, CARREGO, EXCLUIDO) "
                  "VALUES (:D, :R, 100, 120, 5, :E) RETURNING ID_PRODUTO");
            q.bind("D", d).bind("R", ref).bind("E", excluido).exec();
            q.next();
            return q.integer("ID_PRODUTO");
        };
        mesa = produto("MESA", "1111");
        cadeira = produto("CADEIRA", "2222");
        excluido = produto("BANCO", "3333", "S");
        sala = inserirRetornando("INSERT INTO CONJUNTO (DESCRICAO, REFERENCIA, VALOR_VENDA, VALOR_VAREJO) VALUES ('SALA', '4444', 900, 1000)",
                                 "ID_CONJUNTO");
        imbuia = inserirRetornando("INSERT INTO COR (COR, SIGLA) VALUES ('IMBUIA', 'IMB')", "ID_COR");
        azul = inserirRetornando("INSERT INTO ESTOFADO (COR, SIGLA) VALUES ('AZUL', 'AZ')", "ID_ESTOFADO");

        // The recipe table and its owner column come from the calls below, never from data.
        auto receita = [](const char* tabela, const char* dono, int chave, int materia, const char* duracao) {
            // DURACAO holds the quantity of the material per unit of the owner, parsed from
            // decimal text through Money; for example, 0.250 of COLA for each MESA.
            Sql(QStringLiteral("INSERT INTO ") + QLatin1String(tabela) + QStringLiteral(" (") + QLatin1String(dono)
                + QStringLiteral(", ID_MATERIA, DURACAO) VALUES (:C, :M, :Q)"))
                .bind("C", chave)
                .bind("M", materia)
                .bind("Q", Money::fromDecimalText(QLatin1String(duracao)).value())
                .exec();
        };
        receita("MATERIA_PRODUTO", "ID_PRODUTO", mesa, cola, "0.250");
        receita("MATERIA_PRODUTO", "ID_PRODUTO", mesa, espuma, "1.500");
        receita("MATERIA_PRODUTO", "ID_PRODUTO", cadeira, cola, "0.125");
        receita("MATERIA_PRODUTO", "ID_PRODUTO", cadeira, tecido, "0.800");
        receita("MATERIA_COR", "ID_COR", imbuia, tinta, "0.333");
        receita("MATERIA_ESTOFADO", "ID_ESTOFADO", azul, tecido, "2.005");
        // DURACAO here is the count of each product in the set: one MESA and four CADEIRA make a
        // SALA.
        exec("INSERT INTO PRODUTO_CONJUNTO (ID_CONJUNTO, ID_PRODUTO, DURACAO) VALUES (:A, :B, 1)", sala, mesa);
        exec("INSERT INTO PRODUTO_CONJUNTO (ID_CONJUNTO, ID_PRODUTO, DURACAO) VALUES (:A, :B, 4)", sala, cadeira);
        // Every product and set is made in the 'XXXXX' rows too.
        for (int p : {mesa, cadeira}) {
            // Key 1 is not inserted in COR or ESTOFADO here, so the rows with that key come with
            // the test database; together with IMBUIA they give MESA the two colour rows the first
            // test counts.
            exec("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (1, :A)", p);
            exec("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (1, :A)", p);
        }
        exec("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (:A, :B)", imbuia, mesa);
        exec("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (:A, :B)", azul, mesa);
        // A set's colour row carries product 0 and the set in ID_CONJUNTO. SALA gets IMBUIA as its
        // only colour and no fabric colour row, which is why the first test sees one colour and
        // zero fabric colours for it.
        exec("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO, ID_CONJUNTO) VALUES (:A, 0, :B)", imbuia, sala);
    }
};

QString celula(RowModel* m, int row, const char* campo) { return m->texto(row, campo); }

// Picks the row of a colour or fabric-colour grid by its key.
void escolher(QWidget* ed, const char* grade, const char* campo, int chave)
{
    // Finds the model row whose field holds the key and selects it; a missing key fails the test
    // instead of selecting row -1.
    auto* g = achar<QTableView>(ed, grade);
    auto* m = static_cast<RowModel*>(g->model());
    const int r = m->linhaDaChave(campo, QString::number(chave));
    if (r < 0)
        falharTeste(QString::asprintf("key %d not in %s", chave, grade));
    g->selectRow(r);
}

// Types a code and a quantity and presses the add button.
void adicionar(QWidget* ed, const QString& codigo, const QString& qtd = {})
{
    achar<QLineEdit>(ed, "edtCodProd")->setText(codigo);
    // A null qtd leaves the quantity field as the editor set it, while an empty non-null one
    // clears it; the refusal test passes "" to get "Informe a Quantidade!".
    if (!qtd.isNull())
        achar<QLineEdit>(ed, "edtQtd")->setText(qtd);
    achar<QPushButton>(ed, "btnAdic")->click();
}

// The rows of the result, as "description=quantity unit".
QStringList resultado()
{
    QStringList out;
    // Each needed material becomes, for example, "COLA=2,250 L": the quantity formatted with three
    // decimals, then the unit.
    for (const NecessidadeMateria& n : CalculoCusto::necessidades())
        out << n.descricao + "=" + n.quantidade.format(3) + " " + n.unMedida;
    return out;
}

// Each LinhaCalculo compares as {product, set, colour, fabric colour, quantity}, with 0 in the
// places a line doesn't use.
QList<LinhaCalculo> calculo()
{
    return CalculoCusto::confirmadas();
}

} // namespace

class TstCalculoCusto : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test. It clears both hooks, so a lambda that captured a finished test's
    // locals is never called again.
    void cleanup()
    {
        setModalOpener({});
        setReportViewer({});
    }

    // A product line and a set line, with colours and fabric colours chosen on the panels,
    // confirmed from the result screen; the result is what the recipes give by hand.
    void productAndSetLinesGiveTheRecipesNeeds()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Catalogo c;
        TFrmCalculoCustos tela;
        QCOMPARE(tela.tCalculo()->rowCount(), 0);

        QString titulo, descricao, qtd, lista;
        // estofadosSala starts at -1, so an opener that never reached that step can't pass the
        // later check for 0.
        int coresMesa = 0, coresSala = 0, estofadosSala = -1;
        bool painelCor = false, painelEstofado = false, semCorFocado = false;
        QString codigoDepois;
        // The editor runs inside this opener while btnNovo's handler waits for it. Every
        // observation is captured into locals and checked after the click returns, because
        // QCOMPARE returns from the enclosing function and can't be used in a lambda that returns
        // int.
        setModalOpener([&](QDialog* dlg) -> int {
            auto* ed = static_cast<TFrmCadCalculoCustos*>(dlg);
            ed->show();
            titulo = ed->windowTitle();
            // Product line: the lookup shows it and proposes one unit.
            achar<QLineEdit>(ed, "edtCodProd")->setText(QString("P%1").arg(c.mesa));
            descricao = achar<QComboBox>(ed, "cbProduto")->currentText();
            qtd = achar<QLineEdit>(ed, "edtQtd")->text();
            adicionar(ed, QString("P%1").arg(c.mesa), "3");
            // Adding a product line opens the colour panel first; confirming a colour then swaps
            // it for the fabric panel.
            painelCor = ed->painelCorAberto();
            coresMesa = achar<QTableView>(ed, "dbgCor")->model()->rowCount();
            escolher(ed, "dbgCor", "ID_COR", c.imbuia);
            achar<QPushButton>(ed, "btnConfirmarCor")->click();
            painelEstofado = ed->painelEstofadoAberto() && !ed->painelCorAberto();
            escolher(ed, "dbgEstofado", "ID_ESTOFADO", c.azul);
            achar<QPushButton>(ed, "btnConfirmarEstofado")->click();
            // Both fields are expected to be empty once the line is complete, which gives "|".
            codigoDepois = achar<QLineEdit>(ed, "edtCodProd")->text() + "|" + achar<QLineEdit>(ed, "edtQtd")->text();

            // Set line, added with Enter in the quantity; Esc in the colour grid is "Sem Cor",
            // and the set has no fabric colour at all.
            achar<QLineEdit>(ed, "edtCodProd")->setText(QString("C%1").arg(c.sala));
            achar<QLineEdit>(ed, "edtQtd")->setText("2");
            // Return in the quantity field adds the line the same way btnAdic does.
            QTest::keyClick(achar<QLineEdit>(ed, "edtQtd"), Qt::Key_Return);
            coresSala = achar<QTableView>(ed, "dbgCor")->model()->rowCount();
            escolher(ed, "dbgCor", "ID_COR", c.imbuia);
            QTest::keyClick(achar<QTableView>(ed, "dbgCor"), Qt::Key_Return); // Enter confirms
            estofadosSala = achar<QTableView>(ed, "dbgEstofado")->model()->rowCount();
            // Either the no-fabric button has the focus, or confirming is disabled because SALA's
            // fabric grid is empty.
            semCorFocado = QApplication::focusWidget() == achar<QPushButton>(ed, "btnSemEstofado")
                || !achar<QPushButton>(ed, "btnConfirmarEstofado")->isEnabled();
            achar<QPushButton>(ed, "btnSemEstofado")->click();

            RowModel* m = ed->tProdutosPedidos();
            // Each list line is flattened as type,code,description,colour,fabric,quantity and
            // ended with ';', in list order.
            for (int r = 0; r < m->rowCount(); ++r)
                lista += QStringList{celula(m, r, "TIPO"), celula(m, r, "CODIGO"), celula(m, r, "DESCRICAO"),
                                     celula(m, r, "SIGLA_COR"), celula(m, r, "SIGLA_ESTOFADO"), celula(m, r, "QTD")}
                             .join(",")
                    + ";";
            // Queues a yes for the "Confirmar?" question that btnConfirmar asks.
            d.answer(true);
            achar<QPushButton>(ed, "btnConfirmar")->click();
            // The dialog's own result is returned, as exec() would have returned it.
            return ed->result();
        });
        achar<QPushButton>(&tela, "btnNovo")->click();

        // The screen's mode after btnNovo, the same "I" that other tests pass to the editor
        // directly.
        QCOMPARE(tela.OP, QString("I"));
        QCOMPARE(titulo, QString("Novo Cálculo de Custo"));
        QCOMPARE(descricao, QString("MESA"));
        QCOMPARE(qtd, QString("1"));
        QVERIFY(painelCor);
        QCOMPARE(coresMesa, 2); // 'XXXXX' and IMBUIA
        QVERIFY(painelEstofado);
        QCOMPARE(codigoDepois, QString("|"));
        QCOMPARE(coresSala, 1);
        QCOMPARE(estofadosSala, 0);
        QVERIFY(semCorFocado);
        QCOMPARE(lista, QString("P,%1,MESA,IMB,AZ,3;C,%2,SALA,IMB,,2;").arg(c.mesa).arg(c.sala));
        QCOMPARE(d.questions(), QStringList{"Confirmar?"});

        // The set line's missing fabric colour and the parent each line doesn't use are 0.
        const QList<LinhaCalculo> esperado{{c.mesa, 0, c.imbuia, c.azul, 3}, {0, c.sala, c.imbuia, 0, 2}};
        QCOMPARE(calculo(), esperado);
        // No key column holds NULL: a product, set, colour or fabric colour that a line lacks is
        // stored as 0.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CALCULO_CUSTO WHERE ID_PRODUTO IS NULL OR ID_CONJUNTO IS NULL "
                        "OR ID_COR IS NULL OR ID_ESTOFADO IS NULL"),
                 0);
        QCOMPARE(logs(), QStringList{"Realizou Cálculo de Custos de Produção"});
        // The scratch lines went with the editor.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO"), 0);

        // By hand:
        //   MESA x3:  COLA 0,750  ESPUMA 4,500  TINTA 3 x 0,333 = 0,999  TECIDO 3 x 2,005 = 6,015
        //   SALA x2:  MESA 1x2: COLA 0,500 ESPUMA 3,000 TINTA 0,666
        //             CADEIRA 4x2: COLA 1,000 TECIDO 6,400 TINTA 2,664
        QCOMPARE(resultado(), (QStringList{"COLA=2,250 L", "ESPUMA=7,500 M3", "TECIDO=12,415 M", "TINTA=4,329 L"}));
        // The sums above add up per material: COLA 0,750+0,500+1,000=2,250; ESPUMA
        // 4,500+3,000=7,500; TECIDO 6,015+6,400=12,415; TINTA 0,999+0,666+2,664=4,329. The set's
        // colour applies to all eight CADEIRA as well, and the rows come in description order
        // rather than key order.
        RowModel* r = tela.tCalculo();
        // The screen's table holds the same four rows, with the material key, description,
        // quantity and unit columns.
        QCOMPARE(r->rowCount(), 4);
        QCOMPARE(r->texto(0, "ID"), QString::number(c.cola));
        QCOMPARE(r->texto(0, "DESCRICAO"), QString("COLA"));
        QCOMPARE(r->texto(0, "VALOR"), QString("2,250"));
        QCOMPARE(r->texto(0, "UN_MEDIDA"), QString("L"));
        QCOMPARE(r->texto(3, "VALOR"), QString("4,329"));
        QCOMPARE(r->headerData(0, Qt::Horizontal).toString(), QString("Cód. Matéria"));
        QCOMPARE(r->headerData(1, Qt::Horizontal).toString(), QString("Matéria-Prima"));
        QCOMPARE(r->headerData(2, Qt::Horizontal).toString(), QString("Quantidade"));
        QCOMPARE(r->headerData(3, Qt::Horizontal).toString(), QString("Un. de Medida"));
    }

    // A second confirmation replaces the first as a whole; a line taken off the list is not
    // stored, though its scratch row stays until the editor closes.
    void secondConfirmationReplacesTheWholeAndRemovedLinesStayOut()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Catalogo c;
        // A previous calculation already gives four materials; the confirmation below must replace
        // it rather than add to it.
        CalculoCusto::confirmar({{c.mesa, 0, c.imbuia, c.azul, 3}, {0, c.sala, 0, 0, 1}});
        TFrmCalculoCustos tela;
        QCOMPARE(tela.tCalculo()->rowCount(), 4);

        int rascunhoAntesDeFechar = 0, linhasDepoisDeRemover = 0;
        bool botoesSemLinhas = true;
        setModalOpener([&](QDialog* dlg) -> int {
            auto* ed = static_cast<TFrmCadCalculoCustos*>(dlg);
            ed->show();
            // With no lines, btnMenos and both selection buttons must be disabled; any one of them
            // enabled makes this true.
            botoesSemLinhas = achar<QPushButton>(ed, "btnMenos")->isEnabled()
                || achar<QPushButton>(ed, "btnSelCor")->isEnabled() || achar<QPushButton>(ed, "btnSelEstofado")->isEnabled();
            // A quantity of 2000 shows that large totals are formatted with a thousands separator,
            // as in 1.600,000.
            adicionar(ed, QString("P%1").arg(c.cadeira), "2000");
            achar<QPushButton>(ed, "btnSemCor")->click();
            achar<QPushButton>(ed, "btnSemEstofado")->click();
            adicionar(ed, QString("P%1").arg(c.mesa), "5");
            achar<QPushButton>(ed, "btnSemCor")->click();
            achar<QPushButton>(ed, "btnSemEstofado")->click();
            // Row 1 is the MESA line, so removing it leaves only CADEIRA.
            ed->grade()->selectRow(1);
            achar<QPushButton>(ed, "btnMenos")->click();
            linhasDepoisDeRemover = ed->tProdutosPedidos()->rowCount();
            // Both scratch rows are still there: removing a line only drops it from the list until
            // the editor closes.
            rascunhoAntesDeFechar = contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 0");
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        achar<QPushButton>(&tela, "btnNovo")->click();

        QVERIFY(!botoesSemLinhas);
        QCOMPARE(linhasDepoisDeRemover, 1);
        QCOMPARE(rascunhoAntesDeFechar, 2);
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO"), 0);
        // The earlier MESA and SALA lines are gone entirely, not merged with the new one.
        QCOMPARE(calculo(), (QList<LinhaCalculo>{{c.cadeira, 0, 0, 0, 2000}}));
        // CADEIRA x2000: COLA 250,000  TECIDO 1.600,000
        QCOMPARE(resultado(), (QStringList{"COLA=250,000 L", "TECIDO=1.600,000 M"}));
        QCOMPARE(tela.tCalculo()->rowCount(), 2);
        QCOMPARE(tela.tCalculo()->texto(1, "VALOR"), QString("1.600,000"));
    }

    // The code field: references, unknown and deleted keys, other letters, and "D" + order.
    void codeField()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Catalogo c;
        // A second product with the reference 9999 and one set with 8888 (and a product 8888
        // nowhere): "R8888" becomes the set.
        exec("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA) VALUES ('X1', '9999')");
        exec("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA) VALUES ('X2', '9999')");
        const int jogo = inserirRetornando("INSERT INTO CONJUNTO (DESCRICAO, REFERENCIA) VALUES ('JOGO', '8888')", "ID_CONJUNTO");
        // A set with no reference, put in ANULACAO so that it counts as in the recycle bin.
        const int conjuntoExcluido = inserirRetornando("INSERT INTO CONJUNTO (DESCRICAO) VALUES ('VELHO')", "ID_CONJUNTO");
        exec("INSERT INTO ANULACAO (ID_CONJUNTO) VALUES (:A)", conjuntoExcluido);
        const int anulado = inserirRetornando("INSERT INTO PRODUTO (DESCRICAO) VALUES ('ANULADO')", "ID_PRODUTO");
        exec("INSERT INTO ANULACAO (ID_PRODUTO) VALUES (:A)", anulado);

        TFrmCadCalculoCustos ed("I");
        ed.show();
        auto* cod = achar<QLineEdit>(&ed, "edtCodProd");
        auto* cb = achar<QComboBox>(&ed, "cbProduto");
        auto* qtd = achar<QLineEdit>(&ed, "edtQtd");

        struct Caso {
            QString digitado, codigo, item, qtd;
        };
        // Each case holds what is typed, what the field then holds, the lookup's text and the
        // proposed quantity. An R reference with four digits is rewritten to P or C plus the key
        // only when exactly one item matches. Quantity 1 is proposed for any P or C code, even one
        // that is then refused, but never for other letters.
        const QList<Caso> casos = {
            {"R1111", QString("P%1").arg(c.mesa), "MESA", "1"},
            {"R8888", QString("C%1").arg(jogo), "JOGO", "1"},
            {"R9999", "R9999", "", ""},              // two products: nothing
            {"R111", "R111", "", ""},                // waits for a fifth character
            {QString("P%1").arg(c.excluido), QString("P%1").arg(c.excluido), "", "1"}, // EXCLUIDO = 'S'
            {QString("P%1").arg(anulado), QString("P%1").arg(anulado), "", "1"},       // recycle bin
            {QString("C%1").arg(conjuntoExcluido), QString("C%1").arg(conjuntoExcluido), "", "1"},
            {"P999", "P999", "", "1"},
            {"X5", "X5", "", ""},
            {"D3", "D3", "", ""},
        };
        for (const Caso& k : casos) {
            // Cleared each time, so a 1 left by an earlier case can't make the next case pass.
            qtd->clear();
            cod->setText(k.digitado);
            QCOMPARE(cod->text(), k.codigo);
            QCOMPARE(cb->currentText(), k.item);
            QCOMPARE(qtd->text(), k.qtd);
        }
        // Typed in lower case: upper case, and the reference resolved.
        cod->clear();
        // keyClicks types one character at a time; the field upper-cases each one and resolves the
        // reference once the fifth character arrives.
        QTest::keyClicks(cod, "r1111");
        QCOMPARE(cod->text(), QString("P%1").arg(c.mesa));
        QCOMPARE(cb->currentText(), QString("MESA"));

        // "P" alone loads the lookup (undeleted products only) and chooses nothing.
        cod->setText("P");
        QCOMPARE(cb->currentIndex(), -1);
        QStringList produtos;
        for (int i = 0; i < cb->count(); ++i)
            produtos << cb->itemText(i);
        QVERIFY(produtos.contains("MESA"));
        QVERIFY(!produtos.contains("BANCO"));
        QVERIFY(!produtos.contains("ANULADO"));
        // Choosing in the lookup rewrites the code.
        cb->setCurrentIndex(cb->findText("CADEIRA"));
        // setCurrentIndex doesn't emit activated, so the user's choice is simulated by emitting it
        // here.
        emit cb->activated(cb->currentIndex());
        QCOMPARE(cod->text(), QString("P%1").arg(c.cadeira));

        // Refusals: nothing is written.
        for (const QString& codigo : {QString("P999"), QString("P%1").arg(c.excluido), QString(), QString("X5"), QString("D0"),
                                      QString("DX")}) {
            d.clear();
            adicionar(&ed, codigo, "1");
            // Unknown, deleted, empty, other-letter and malformed D codes all get the same single
            // message.
            QCOMPARE(d.texts(), QStringList{"Item Inexistente!"});
        }
        d.clear();
        // A missing quantity gets its own message; no refusal leaves a list line or a scratch row
        // behind.
        adicionar(&ed, QString("P%1").arg(c.mesa), "");
        QCOMPARE(d.texts(), QStringList{"Informe a Quantidade!"});
        QCOMPARE(ed.tProdutosPedidos()->rowCount(), 0);
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO"), 0);

        // "D" + order: every product and set item with its colour and quantity; a fabric colour
        // not chosen becomes 0, a row naming nothing is skipped, and the code is emptied.
        exec(QString("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, QTD, VALOR, ID_COR) VALUES (7, %1, 4, 100, %2)")
                 .arg(c.mesa)
                 .arg(c.imbuia));
        exec(QString("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO) "
                     "VALUES (7, 0, %1, 1, 0, %2)")
                 .arg(c.sala)
                 .arg(c.azul));
        // A row with neither a product nor a set: this is the one the import skips.
        exec("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, QTD) VALUES (7, 9)");
        d.clear();
        // No quantity is given: a D code takes its quantities from the order rows.
        adicionar(&ed, "D7");
        QCOMPARE(d.texts(), QStringList());
        QCOMPARE(cod->text(), QString());
        RowModel* m = ed.tProdutosPedidos();
        QCOMPARE(m->rowCount(), 2);
        QCOMPARE(m->texto(0, "TIPO") + m->texto(0, "CODIGO") + m->texto(0, "SIGLA_COR") + m->texto(0, "QTD"),
                 QString("P%1IMB4").arg(c.mesa));
        QCOMPARE(m->texto(1, "TIPO") + m->texto(1, "CODIGO") + m->texto(1, "SIGLA_ESTOFADO") + m->texto(1, "QTD"),
                 QString("C%1AZ1").arg(c.sala));
        // The copied rows hold 0 rather than NULL for a colour or fabric colour the order row left
        // out.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 0 AND ID_COR IS NOT NULL "
                        "AND ID_ESTOFADO IS NOT NULL"),
                 2);
        // The source order is untouched.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 7"), 3);
        d.answer(true);
        // The stored lines keep those zeros: MESA has no fabric colour and SALA has colour 0.
        ed.Confirmar();
        QCOMPARE(calculo(), (QList<LinhaCalculo>{{c.mesa, 0, c.imbuia, 0, 4}, {0, c.sala, 0, c.azul, 1}}));
    }

    // Closing without confirming leaves the calculation as it was and takes this editor's
    // scratch lines away, and only those: another workstation's editor keeps its own.
    void cancelKeepsCalculationAndOnlyOwnScratchLines()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Catalogo c;
        CalculoCusto::confirmar({{c.mesa, 0, 0, 0, 1}});
        // A scratch line written outside this editor; its key is kept to check later that it
        // survives.
        const int outro = CalculoCusto::adicionarLinha(CodigoItem::produto(c.cadeira), 8); // another editor's line

        {
            TFrmCadCalculoCustos ed("I");
            ed.show();
            QCOMPARE(ed.tProdutosPedidos()->rowCount(), 0);
            adicionar(&ed, QString("C%1").arg(c.sala), "3");
            achar<QPushButton>(&ed, "btnSemCor")->click();
            achar<QPushButton>(&ed, "btnSemEstofado")->click();
            QCOMPARE(ed.tProdutosPedidos()->rowCount(), 1);
            // Two order-0 rows: the set line just added and the other editor's line.
            QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 0"), 2);
            achar<QPushButton>(&ed, "btnCancelar")->click();
            QVERIFY(ed.cancelado());
            // Only the other editor's line is left.
            QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO"), 1);
        }
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO WHERE COD_GERAL_P_C_P = :K", {{"K", outro}}), 1);
        QCOMPARE(calculo(), (QList<LinhaCalculo>{{c.mesa, 0, 0, 0, 1}}));
        // Still a single audit entry, so cancelling logged nothing.
        QCOMPARE(logs(), QStringList{"Realizou Cálculo de Custos de Produção"});

        // Destroyed without being closed (the program ending): the lines go too.
        {
            TFrmCadCalculoCustos ed("I");
            adicionar(&ed, QString("P%1").arg(c.mesa), "1");
        }
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM PRODUTO_CONJUNTO_PEDIDO"), 1);
    }

    void refusalsAndOtherModes()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Catalogo c;

        TFrmCadCalculoCustos ed("I");
        ed.show();
        // Waiting until the window is active lets the focus check below see a real focus widget.
        QVERIFY(QTest::qWaitForWindowActive(&ed));
        // Confirming with no lines warns and moves the focus to btnProdutos.
        ed.Confirmar();
        QCOMPARE(d.texts(), QStringList{"Informe os Produtos Solicitados!"});
        QCOMPARE(QApplication::focusWidget(), achar<QPushButton>(&ed, "btnProdutos"));

        // "No" to "Confirmar?" writes nothing and keeps the editor open.
        adicionar(&ed, QString("P%1").arg(c.mesa), "2");
        achar<QPushButton>(&ed, "btnSemCor")->click();
        achar<QPushButton>(&ed, "btnSemEstofado")->click();
        d.clear();
        d.answer(false);
        ed.Confirmar();
        QCOMPARE(d.questions(), QStringList{"Confirmar?"});
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CALCULO_CUSTO"), 0);
        QVERIFY(ed.isVisible());

        // Any mode but 'I': no title, nothing works.
        TFrmCadCalculoCustos outro("A");
        QCOMPARE(outro.windowTitle(), QString());
        QVERIFY(!achar<QFrame>(&outro, "pnlCampos")->isEnabled());
        QVERIFY(!achar<QPushButton>(&outro, "btnConfirmar")->isEnabled());
    }

    // "Selecionar Cor do Produto" reopens the choice for the current line; entering the list
    // closes the panels.
    void colourChoiceForTheCurrentLine()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Catalogo c;
        TFrmCadCalculoCustos ed("I");
        ed.show();
        QVERIFY(QTest::qWaitForWindowActive(&ed));
        adicionar(&ed, QString("P%1").arg(c.mesa), "1");
        achar<QPushButton>(&ed, "btnSemCor")->click();
        achar<QPushButton>(&ed, "btnSemEstofado")->click();
        adicionar(&ed, QString("P%1").arg(c.cadeira), "1");
        achar<QPushButton>(&ed, "btnSemCor")->click();
        achar<QPushButton>(&ed, "btnSemEstofado")->click();

        // Row 0 is the MESA line, whose colour grid offers IMBUIA.
        ed.grade()->selectRow(0);
        achar<QPushButton>(&ed, "btnSelCor")->click();
        QVERIFY(ed.painelCorAberto());
        escolher(&ed, "dbgCor", "ID_COR", c.imbuia);
        // A double click on the colour grid confirms the colour as btnConfirmarCor does, then
        // moves on to the fabric panel.
        emit achar<QTableView>(&ed, "dbgCor")->doubleClicked(achar<QTableView>(&ed, "dbgCor")->currentIndex());
        QVERIFY(ed.painelEstofadoAberto());
        QTest::keyClick(achar<QTableView>(&ed, "dbgEstofado"), Qt::Key_Escape); // "Sem Cor"
        QVERIFY(!ed.painelEstofadoAberto());
        QCOMPARE(ed.tProdutosPedidos()->texto(0, "SIGLA_COR"), QString("IMB"));
        // Only the current line changes; the CADEIRA line keeps no colour.
        QCOMPARE(ed.tProdutosPedidos()->texto(1, "SIGLA_COR"), QString());

        achar<QPushButton>(&ed, "btnSelEstofado")->click();
        QVERIFY(ed.painelEstofadoAberto());
        // Focusing the line grid closes whichever panel is open.
        ed.grade()->setFocus();
        QVERIFY(!ed.painelEstofadoAberto() && !ed.painelCorAberto());
    }

    // The product picker: live products by description, a letter jumps, "Adicionar" writes
    // the code, "Fechar" reloads the editor's list.
    void productPicker()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Catalogo c;
        TFrmCadCalculoCustos ed("I");
        ed.show();
        QString titulo;
        QStringList descricoes, cabecalhos;
        int linhaC = -1;
        setModalOpener([&](QDialog* dlg) -> int {
            auto* p = static_cast<TFrmProdutoCustoProducao*>(dlg);
            titulo = p->windowTitle();
            for (int r = 0; r < p->modelo()->rowCount(); ++r)
                descricoes << p->modelo()->texto(r, "DESCRICAO");
            for (int i = 0; i < p->modelo()->columnCount(); ++i)
                cabecalhos << p->modelo()->headerData(i, Qt::Horizontal).toString();
            // C jumps to the first description that starts with that letter, which is row 0 in
            // description order.
            QTest::keyClick(p->grade(), Qt::Key_C);
            linhaC = p->grade()->currentIndex().row();
            achar<QPushButton>(p, "btnAdicionar")->click();
            return p->result();
        });
        achar<QPushButton>(&ed, "btnProdutos")->click();
        QCOMPARE(titulo, QString("Adicione os Items que Compõem este Pedido:"));
        // PRODUTO PADRÃO comes with the test database; BANCO is left out because it is deleted.
        QCOMPARE(descricoes, (QStringList{"CADEIRA", "MESA", "PRODUTO PADRÃO"}));
        QCOMPARE(cabecalhos, (QStringList{"Cód.", "Descrição", "Valor de Atacado", "Estoque", "Valor de Varejo"}));
        QCOMPARE(linhaC, 0);
        QCOMPARE(achar<QLineEdit>(&ed, "edtCodProd")->text(), QString("P%1").arg(c.cadeira));
        QCOMPARE(achar<QComboBox>(&ed, "cbProduto")->currentText(), QString("CADEIRA"));
        // The picked product reaches the editor with quantity 1 proposed.
        QCOMPARE(achar<QLineEdit>(&ed, "edtQtd")->text(), QString("1"));

        // "Ordenar Por" and Esc.
        bool recarregou = false;
        QString primeiro;
        setModalOpener([&](QDialog* dlg) -> int {
            auto* p = static_cast<TFrmProdutoCustoProducao*>(dlg);
            auto* cb = achar<QComboBox>(p, "cbOrdem");
            // Ordering by code puts PRODUTO PADRÃO first, ahead of the products the catalogue
            // inserted.
            cb->setCurrentIndex(0); // "Código"
            emit cb->activated(0);
            primeiro = p->modelo()->texto(0, "DESCRICAO");
            QTest::keyClick(p->grade(), Qt::Key_Escape);
            // Esc closes the picker as Rejected.
            recarregou = p->result() == QDialog::Rejected;
            return p->result();
        });
        achar<QPushButton>(&ed, "btnProdutos")->click();
        QCOMPARE(primeiro, QString("PRODUTO PADRÃO"));
        QVERIFY(recarregou);
    }

    void printedResult()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Catalogo c;
        QList<ReportContent> vistos;
        // Reports are collected into the list instead of being shown.
        setReportViewer([&](const ReportContent& r) { vistos << r; });
        exec("UPDATE PARAMETROS SET NOME_FANTASIA = 'MOVEIS ORVALITH'");

        TFrmCalculoCustos tela;
        // Empty: told, nothing previewed, the audit row written all the same.
        achar<QPushButton>(&tela, "btnImprimir")->click();
        QCOMPARE(d.texts(), QStringList{"Nenhum Registro Encontrado!"});
        QVERIFY(vistos.isEmpty());
        QCOMPARE(logs(), QStringList{"Imprimiu Relatório de Cálculo de Custos de Produção"});

        // Confirmed elsewhere meanwhile: printing reloads the list first.
        CalculoCusto::confirmar({{c.mesa, 0, c.imbuia, c.azul, 3}, {0, c.sala, c.imbuia, 0, 2}});
        // The screen hasn't reloaded yet: the confirmation was made without it.
        QCOMPARE(tela.tCalculo()->rowCount(), 0);
        tela.ImprimirCalculo();
        // Printing twice shows the total is not carried over from the previous printing.
        tela.ImprimirCalculo(); // the total starts again on every printing
        QCOMPARE(vistos.size(), 2);
        QCOMPARE(tela.tCalculo()->rowCount(), 4);
        const ReportContent& r = vistos[0];
        QCOMPARE(r.title, QString("Relatório de Cálculo de Custos com Produção"));
        QCOMPARE(r.company, QString("MOVEIS ORVALITH"));
        QCOMPARE(r.columns.size(), 3);
        QCOMPARE(r.columns[0].caption, QString("CÓD. MATÉRIA"));
        QCOMPARE(r.columns[1].caption, QString("DESCRIÇÃO"));
        QCOMPARE(r.columns[2].caption, QString("QUANTIDADE"));
        QCOMPARE(r.detailCount(), 4);
        QCOMPARE(r.lines[0].cells, (QStringList{QString::number(c.cola), "COLA", "2,250"}));
        QCOMPARE(r.lines[1].cells, (QStringList{QString::number(c.espuma), "ESPUMA", "7,500"}));
        QCOMPARE(r.lines[2].cells, (QStringList{QString::number(c.tecido), "TECIDO", "12,415"}));
        QCOMPARE(r.lines[3].cells, (QStringList{QString::number(c.tinta), "TINTA", "4,329"}));
        // 26,494 is 2,250+7,500+12,415+4,329, the quantities of all four materials added together
        // across units.
        QCOMPARE(r.summary, QStringList{"TOTAL --> 26,494"});
        QCOMPARE(vistos[1].summary, r.summary);
        // Three entries: the empty printing and these two.
        QCOMPARE(logs().count("Imprimiu Relatório de Cálculo de Custos de Produção"), 3);

        // "Limpar Cálculo" empties it without asking.
        d.clear();
        achar<QPushButton>(&tela, "btnLimpar")->click();
        QCOMPARE(d.texts(), QStringList());
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM CALCULO_CUSTO"), 0);
        QCOMPARE(tela.tCalculo()->rowCount(), 0);
    }

    void registeredByName()
    {
        TestDatabase t;
        // Registration makes the list screen findable by its class name.
        registrarTelasCalculoCusto();
        QVERIFY(telaRegistrada("TFrmCalculoCustos"));
    }
};

// Builds a QApplication, which the widgets need, and runs each private slot as a test, with
// cleanup() after each one.
QTEST_MAIN(TstCalculoCusto)
#include "tst_calculocusto.moc"
