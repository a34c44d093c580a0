// The product editor: new products with their links and first stock row under the key
// reserved when the editor opens, giving a new product up, altering and viewing, the boxes'
// normalisations, the layouts the parameters choose, and the barcode label hand-off.

#include "Clock.h"
#include "Dialogs.h"
#include "Produtos.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadProdutos.h"
#include "UnitVinculo.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace {

// Every product test starts here: a cleared session with all rights, MOVIMENTOS as asked, and
// parameters reloaded and then set so that links, units per box and the managerial stock box are
// on and the default tax code is T1. Tests that need another layout override these after the call.
void sessao(bool movimentos = true)
{
    Sessao::atual().limpar();
    todosOsDireitos();
    Sessao::atual().MOVIMENTOS = movimentos;
    tParametros().carregar();
    tParametros().set("UTILIZAR_PRODUCAO", "S");
    tParametros().set("UNIDADES_CAIXA", "S");
    tParametros().set("APENAS_ESTOQUE_GERAL", "N");
    tParametros().set("ALIQUOTA_PADRAO", "T1");
}

// Every row that names the key, in the product's tables.
int linhasDaChave(int k)
{
    // One query of five subselects against Firebird's one-row RDB$DATABASE returns a single total
    // over every product table. A result of 0 means nothing at all is stored under the key.
    Sql q("SELECT (SELECT COUNT(*) FROM PRODUTO WHERE ID_PRODUTO = :K) + "
          "(SELECT COUNT(*) FROM COR_PRODUTO WHERE ID_PRODUTO = :K) + "
          "(SELECT COUNT(*) FROM COR_ESTOFADO WHERE ID_PRODUTO = :K) + "
          "(SELECT COUNT(*) FROM MATERIA_PRODUTO WHERE ID_PRODUTO = :K) + "
          "(SELECT COUNT(*) FROM ESTOQUE WHERE ID_PRODUTO = :K) FROM RDB$DATABASE");
    q.bind("K", k).exec();
    q.next();
    return q.value(0).toInt();
}

// Binds the key to :K and returns the first column sorted, so comparisons don't depend on the
// order the database returns rows.
QList<int> ids(const QString& sql, int chave)
{
    Sql q(sql);
    q.bind("K", chave).exec();
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    std::sort(out.begin(), out.end());
    return out;
}
QList<int> coresDe(int k) { return ids("SELECT ID_COR FROM COR_PRODUTO WHERE ID_PRODUTO = :K", k); }
QList<int> estofadosDe(int k) { return ids("SELECT ID_ESTOFADO FROM COR_ESTOFADO WHERE ID_PRODUTO = :K", k); }
QList<int> materiasDe(int k) { return ids("SELECT ID_MATERIA FROM MATERIA_PRODUTO WHERE ID_PRODUTO = :K", k); }

// The product's stock rows as "cor/estofado:ESTOQUE/SALDO".
QStringList estoqueDe(int k)
{
    // Each row reads, for example, "1/1:12/5": colour 1, fabric 1, ESTOQUE 12, SALDO 5. A non-zero
    // set id appends " conjunto!", so a row carrying a set cannot equal the plain rows the tests
    // expect.
    Sql q("SELECT ID_COR, ID_ESTOFADO, ESTOQUE, SALDO, ID_CONJUNTO FROM ESTOQUE WHERE ID_PRODUTO = :K ORDER BY ID_COR, ID_ESTOFADO");
    q.bind("K", k).exec();
    QStringList out;
    while (q.next())
        out << QString("%1/%2:%3/%4%5").arg(q.integer("ID_COR")).arg(q.integer("ID_ESTOFADO")).arg(q.integer("ESTOQUE"))
                   .arg(q.integer("SALDO")).arg(q.integer("ID_CONJUNTO") ? " conjunto!" : "");
    return out;
}

// Types into a box as a user does: focus in, the keys, focus out (Tab).
void digitar(QWidget* janela, const char* nome, const QString& texto)
{
    // Selecting all makes the typed keys replace the old text, and a Backspace over the selection
    // clears it when the text is empty. The final Tab moves focus out, which is when the editor
    // rewrites the box, e.g. "7" becomes "0007".
    QLineEdit* e = caixa(janela, nome);
    e->setFocus();
    e->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(e, Qt::Key_Backspace);
    else
        QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Tab);
}

// A picker script: adds the given keys (with a quantity for recipes), then closes.
std::function<void(QDialog*)> adicionar(QList<int> chaves, const QString& quantidade = {})
{
    // Keys and quantity are captured by copy because the script runs later, when the editor opens
    // its picker. Each key is looked up in the picker's model by the link's candidate column; a
    // key the picker doesn't offer fails the test. When a quantity is given, it is typed and
    // Adicionar is called a second time. Closing the picker returns control to the editor.
    return [=](QDialog* d) {
        auto* p = qobject_cast<TFrmVinculo*>(d);
        for (int k : chaves) {
            const int r = p->modelo()->linhaDaChave(Vinculos::definicao(p->vinculo()).chaveCandidato, QString::number(k));
            if (r < 0)
                falharTeste(QString::asprintf("candidate %d not offered", k));
            p->grade()->selectRow(r);
            p->Adicionar();
            if (!quantidade.isEmpty()) {
                achar<QLineEdit>(p, "edtQuantidade")->setText(quantidade);
                p->Adicionar();
            }
        }
        clicar(p, "btnFechar");
    };
}

// A saved product with colour 1, fabric 1 and its stock row, through the register itself.
int produto(const QString& descricao, int estoque = 0)
{
    // Reserves a key before including, as the editor does, with wholesale 10 and retail 12. The
    // same stock figure fills both stock values, so produto("X", 7) gives the row "1/1:7/7".
    const int k = Produtos::reservarChave();
    DadosProduto d;
    d.descricao = descricao;
    d.valorVenda = Money::fromReais(10);
    d.valorVarejo = Money::fromReais(12);
    Produtos::incluir(k, d, estoque, estoque);
    return k;
}

} // namespace

class TstProdutos : public QObject {
    Q_OBJECT
private slots:
    // A fixed clock lets the saved registration date be compared exactly.
    void init() { Clock::setFixed(QDateTime(QDate(2010, 4, 17), QTime(10, 30))); }
    // Undoes what tests leave behind: any installed modal opener, the fixed clock, and the label
    // environment variables set by barcodeLabel.
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
        qunsetenv("ORVALITH_LABEL_PROGRAM");
        qunsetenv("ORVALITH_LABEL_DIR");
    }

    // A new product: its key is reserved when the editor opens, so the links the pickers
    // write and the first stock row all end on it, even when another product is inserted
    // meanwhile; the boxes are normalised as they are left.
    void newProductWithLinksUnderItsReservedKey()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int azul = novaCor("AZUL"), couro = novoEstofado("COURO"), cola = novaMateria("COLA");
        Roteiro r;
        TFrmCadProdutos ed("I");
        mostrar(ed);
        // The key exists as soon as the editor is built, before anything is saved, and Confirma
        // stays false until a save succeeds.
        const int k = ed.chave();
        QCOMPARE(k, 2); // the default product holds 1
        QVERIFY(!ed.Confirma());
        QCOMPARE(ed.windowTitle(), QString("Novo Produto"));
        QCOMPARE(achar<QLabel>(&ed, "lblCodigo")->text(), QString("O Código será Atribuído Automáticamente"));
        QCOMPARE(caixa(&ed, "edtAliquota")->text(), QString("T1")); // ALIQUOTA_PADRAO

        // Another workstation registers a product meanwhile: it gets a key of its own.
        const int outro = inserir("INSERT INTO PRODUTO (DESCRICAO) VALUES (:D) RETURNING ID_PRODUTO", "OUTRO");
        // A direct insert made after the reservation must receive a different key.
        QVERIFY(outro != k);

        r.telas["FrmCorProduto"] = adicionar({1, azul}); // colour 1 too: it is linked once only
        clicar(&ed, "btnMaisCor");
        r.telas["FrmEstofadoProduto"] = adicionar({couro});
        clicar(&ed, "btnMaisEstofado");
        r.telas["FrmMateriaProduto"] = adicionar({cola}, "1,5");
        clicar(&ed, "btnMais");
        // Two colours, not three: 1 and AZUL, since colour 1 is not linked twice.
        QCOMPARE(ed.cores()->rowCount(), 2);
        QCOMPARE(ed.estofados()->rowCount(), 1);
        QCOMPARE(ed.materias()->rowCount(), 1);

        // Leaving the description box upper-cases it and turns two apostrophes into a double
        // quote.
        digitar(&ed, "edtDescricao", "mesa 40''");
        QCOMPARE(caixa(&ed, "edtDescricao")->text(), QString("MESA 40\""));
        digitar(&ed, "edtValor", "1.250,00");
        QCOMPARE(caixa(&ed, "edtValor")->text(), QString("1.250,00"));
        // The money boxes are reformatted with thousands separators and two decimals: "1499,9"
        // becomes "1.499,90".
        digitar(&ed, "edtValorVarejo", "1499,9");
        QCOMPARE(caixa(&ed, "edtValorVarejo")->text(), QString("1.499,90"));
        digitar(&ed, "edtReferencia", "7");
        QCOMPARE(caixa(&ed, "edtReferencia")->text(), QString("0007"));
        // A cleared tax code becomes "II", replacing the T1 default, and a cleared unit becomes
        // "UN".
        digitar(&ed, "edtAliquota", "");
        QCOMPARE(caixa(&ed, "edtAliquota")->text(), QString("II"));
        digitar(&ed, "edtUnMedida", "");
        QCOMPARE(caixa(&ed, "edtUnMedida")->text(), QString("UN"));
        digitar(&ed, "edtQtdCaixa", "6");
        digitar(&ed, "edtAvisar", "3");
        // "Estoque:" goes at once into "Gerencial:"; Gerencial may be changed afterwards.
        digitar(&ed, "edtSaldo", "12");
        QCOMPARE(caixa(&ed, "edtEstoque")->text(), QString("12"));
        digitar(&ed, "edtEstoque", "5");
        achar<QCheckBox>(&ed, "chkMacarrao")->setChecked(true);
        achar<QCheckBox>(&ed, "chkRoy")->setChecked(true);

        // Answering No to "register another?" ends the cycle, so the editor reports itself
        // confirmed with k as the last key included.
        d.answer(false);
        clicar(&ed, "btnConfirmar");
        QCOMPARE(d.questions(), QStringList{"Produto Cadastrado com Sucesso! Deseja Cadastrar Outro Produto?"});
        QVERIFY(ed.confirmado());
        QCOMPARE(ed.ultimoIncluido(), k);

        Sql q("SELECT * FROM PRODUTO WHERE ID_PRODUTO = :K");
        q.bind("K", k).exec();
        QVERIFY(q.next());
        QCOMPARE(q.text("DESCRICAO"), QString("MESA 40\""));
        QCOMPARE(q.money("VALOR_VENDA"), *Money::parse("1250"));
        QCOMPARE(q.money("VALOR_VAREJO"), *Money::parse("1499,90"));
        // An empty cost box saves a zero value, and the ticked boxes save "S".
        QCOMPARE(q.money("CUSTO"), Money());
        QCOMPARE(q.text("REFERENCIA"), QString("0007"));
        QCOMPARE(q.text("SIT_TRIBUT"), QString("II"));
        QCOMPARE(q.text("UN_MEDIDA"), QString("UN"));
        QCOMPARE(q.integer("UNIDADES_CAIXA"), 6);
        QCOMPARE(q.integer("AVISAR"), 3);
        QCOMPARE(q.text("PAGAR_ROY"), QString("S"));
        QCOMPARE(q.text("MACARRAO"), QString("S"));
        QCOMPARE(q.text("EXCLUIDO"), QString("N"));
        QCOMPARE(q.date("DATA_CADASTRO"), QDate(2010, 4, 17));

        // Colour 1 and fabric 1 are present beside the picked links. The stock row shows that the
        // edtSaldo box (12) is written to ESTOQUE and the edtEstoque box (5) to SALDO.
        QCOMPARE(coresDe(k), (QList<int>{1, azul}));
        QCOMPARE(estofadosDe(k), (QList<int>{1, couro}));
        QCOMPARE(materiasDe(k), QList<int>{cola});
        QCOMPARE(estoqueDe(k), QStringList{"1/1:12/5"});
        // Nothing landed on the other product.
        QCOMPARE(linhasDaChave(outro), 1);
        // Exactly one audit line is written. AUX_ALTERACAO, which records links added while
        // altering, must also be left empty after a new product.
        QCOMPARE(logs(), QStringList{"Incluiu Produto de Descrição -> (MESA 40\")"});
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
    }

    // "Yes" prepares the next product under a new key; giving that one up, in any way,
    // leaves nothing under its key and keeps the first.
    void givingUpANewProduct_data()
    {
        // Ways of giving up: 0 the Cancel button, 1 the actCancelar action (row F12), 2 Esc, 3
        // closing the window, 4 destroying the editor while it is still open at the end of the
        // scope.
        QTest::addColumn<int>("modo");
        QTest::newRow("Cancelar") << 0;
        QTest::newRow("F12") << 1;
        QTest::newRow("Esc") << 2;
        QTest::newRow("fechar a janela") << 3;
        QTest::newRow("destruído aberto") << 4;
    }
    void givingUpANewProduct()
    {
        QFETCH(int, modo);
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int azul = novaCor("AZUL"), couro = novoEstofado("COURO"), cola = novaMateria("COLA");
        Roteiro r;
        int primeira = 0, segunda = 0;
        {
            TFrmCadProdutos ed("I");
            mostrar(ed);
            primeira = ed.chave();
            r.telas["FrmCorProduto"] = adicionar({azul});
            clicar(&ed, "btnMaisCor");
            caixa(&ed, "edtDescricao")->setText("CADEIRA");
            caixa(&ed, "edtValor")->setText("10,00");
            caixa(&ed, "edtValorVarejo")->setText("12,00");
            caixa(&ed, "edtReferencia")->setText("0012");
            caixa(&ed, "edtSaldo")->setText("4");
            caixa(&ed, "edtEstoque")->setText("4");
            d.answer(true);
            clicar(&ed, "btnConfirmar");
            // Answering Yes saves the first product and reserves a new, higher key at once.
            segunda = ed.chave();
            QVERIFY(segunda > primeira);
            QVERIFY(!ed.Confirma());
            // Cleared for the next one; the rest is kept.
            QCOMPARE(caixa(&ed, "edtDescricao")->text(), QString());
            QCOMPARE(caixa(&ed, "edtValor")->text(), QString("0,00"));
            QCOMPARE(caixa(&ed, "edtValorVarejo")->text(), QString("0,00"));
            QCOMPARE(caixa(&ed, "edtReferencia")->text(), QString("0000"));
            QCOMPARE(caixa(&ed, "edtUnMedida")->text(), QString("UN"));
            QCOMPARE(caixa(&ed, "edtSaldo")->text(), QString("4"));
            // The links are cleared for the next product, while the stock box keeps its "4".
            QCOMPARE(ed.cores()->rowCount(), 0);

            r.telas["FrmCorProduto"] = adicionar({azul});
            clicar(&ed, "btnMaisCor");
            r.telas["FrmEstofadoProduto"] = adicionar({couro});
            clicar(&ed, "btnMaisEstofado");
            r.telas["FrmMateriaProduto"] = adicionar({cola}, "2");
            clicar(&ed, "btnMais");
            // The pickers write links under the second key immediately, before any Confirm: one
            // colour, one fabric and one material make 3 rows. Every way of giving up must remove
            // all of them.
            QVERIFY(linhasDaChave(segunda) == 3);
            if (modo == 0)
                clicar(&ed, "btnCancelar");
            else if (modo == 1)
                achar<QAction>(&ed, "actCancelar")->trigger();
            else if (modo == 2)
                QTest::keyClick(&ed, Qt::Key_Escape);
            else if (modo == 3)
                ed.close();
            // Mode 4 skips the visibility check, because it leaves the editor open until it is
            // destroyed when the block ends.
            if (modo < 4)
                QVERIFY(!ed.isVisible());
        }
        // Checked after the block, so the editor has already been destroyed in every mode.
        QCOMPARE(linhasDaChave(segunda), 0);
        // The first product is untouched: colour 1 was added beside AZUL, and the stock row is 4/4
        // from the two stock boxes.
        QCOMPARE(coresDe(primeira), (QList<int>{1, azul}));
        QCOMPARE(estoqueDe(primeira), QStringList{"1/1:4/4"});
        QCOMPARE(logs(), QStringList{"Incluiu Produto de Descrição -> (CADEIRA)"});
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
    }

    // A new product with no link added still gets colour 1, fabric 1 and its stock row,
    // also in a shop without production (where the links can't be added at all).
    void newProductWithoutLinks_data()
    {
        QTest::addColumn<QString>("producao");
        QTest::newRow("com produção") << "S";
        QTest::newRow("sem produção") << "N";
    }
    void newProductWithoutLinks()
    {
        QFETCH(QString, producao);
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        tParametros().set("UTILIZAR_PRODUCAO", producao);
        // Confirmed without being shown. With production off the links can't be added at all, yet
        // colour 1, fabric 1 and the stock row are still written.
        TFrmCadProdutos ed("I");
        const int k = ed.chave();
        caixa(&ed, "edtDescricao")->setText("BANCO");
        caixa(&ed, "edtSaldo")->setText("3");
        caixa(&ed, "edtEstoque")->setText("3");
        d.answer(false);
        clicar(&ed, "btnConfirmar");
        QCOMPARE(coresDe(k), QList<int>{1});
        QCOMPARE(estofadosDe(k), QList<int>{1});
        QCOMPARE(estoqueDe(k), QStringList{"1/1:3/3"});
    }

    // Confirm's checks, in order; nothing is written and the focus goes to the box.
    void confirmRefusals_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("valor1");
        QTest::addColumn<QString>("valor2");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::addColumn<QString>("custo");
        // One message covers both an existing product and a deleted one.
        const QString duplicado = "Este Produto Já Esta Cadastrado ou Já foi Excluído do Sistema!";
        QTest::newRow("descrição vazia") << "  " << "" << "" << "Descrição do Produto Inválida!" << "edtDescricao" << "0,00";
        QTest::newRow("atacado vazio") << "MESA" << "" << "" << "Valor de Atacado Inválido!" << "edtValor" << "0,00";
        QTest::newRow("varejo vazio") << "MESA" << "1,00" << "" << "Valor de Varejo Inválido!" << "edtValorVarejo" << "0,00";
        QTest::newRow("já cadastrado") << "SOFA" << "1,00" << "1,00" << duplicado << "edtDescricao" << "0,00";
        QTest::newRow("já excluído") << "POLTRONA" << "1,00" << "1,00" << duplicado << "edtDescricao" << "0,00";
        // The empty values are told before the duplicate.
        QTest::newRow("já cadastrado, atacado vazio") << "SOFA" << "" << "1,00" << "Valor de Atacado Inválido!" << "edtValor" << "0,00";
        QTest::newRow("já excluído, varejo vazio") << "POLTRONA" << "1,00" << "" << "Valor de Varejo Inválido!" << "edtValorVarejo" << "0,00";
        // A cost that is no number is refused, not saved as 0.
        for (const char* c : {"-", ",", ".", "1,2,3", "abc"})
            QTest::addRow("custo '%s'", c) << "MESA" << "1,00" << "1,00"
                                           << QString("'%1' não é um valor válido para Custo Un.!").arg(c) << "edtCusto" << c;
    }
    // SOFA exists. POLTRONA is saved and then deleted, and the count is taken after that, so any
    // refused Confirm must leave it unchanged. Each case expects one message, no question, focus
    // on the named box, and the editor still open.
    void confirmRefusals()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, valor1);
        QFETCH(QString, valor2);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        QFETCH(QString, custo);
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        produto("SOFA");
        const int poltrona = produto("POLTRONA");
        Produtos::excluir(poltrona, "POLTRONA");
        const int antes = contar("SELECT COUNT(*) FROM PRODUTO");
        TFrmCadProdutos ed("I");
        mostrar(ed);
        caixa(&ed, "edtDescricao")->setText(descricao);
        caixa(&ed, "edtValor")->setText(valor1);
        caixa(&ed, "edtValorVarejo")->setText(valor2);
        caixa(&ed, "edtCusto")->setText(custo);
        clicar(&ed, "btnConfirmar");
        QCOMPARE(d.messages(), QStringList{mensagem});
        QVERIFY(d.questions().isEmpty());
        // Compares the name of the application's focus widget, or an empty name when nothing has
        // focus.
        QCOMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), foco);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO"), antes);
        QVERIFY(ed.isVisible());
    }

    // The refusals one after another, each fault mended in turn: the empty boxes in the
    // screen's order before the duplicate; nothing is written until the last Confirm.
    void refusalsInOrder()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        produto("SOFA");
        Produtos::excluir(produto("POLTRONA"), "POLTRONA");
        const int antes = contar("SELECT COUNT(*) FROM PRODUTO");
        const QStringList auditoria = logs();
        TFrmCadProdutos ed("I");
        mostrar(ed);
        // Clears the recorded dialogs each time and answers No in advance, so the final success
        // question closes the cycle. It returns only the texts shown by this Confirm.
        auto confirmar = [&] {
            d.clear();
            d.answer(false);
            clicar(&ed, "btnConfirmar");
            return d.texts();
        };
        auto foco = [&] { return ed.focusWidget() ? ed.focusWidget()->objectName() : QString(); };
        caixa(&ed, "edtDescricao")->setText("");
        caixa(&ed, "edtValor")->setText("");
        caixa(&ed, "edtValorVarejo")->setText("");
        QCOMPARE(confirmar(), QStringList{"Descrição do Produto Inválida!"});
        QCOMPARE(foco(), QString("edtDescricao"));
        caixa(&ed, "edtDescricao")->setText("SOFA");
        QCOMPARE(confirmar(), QStringList{"Valor de Atacado Inválido!"});
        QCOMPARE(foco(), QString("edtValor"));
        caixa(&ed, "edtValor")->setText("10,00");
        QCOMPARE(confirmar(), QStringList{"Valor de Varejo Inválido!"});
        QCOMPARE(foco(), QString("edtValorVarejo"));
        caixa(&ed, "edtValorVarejo")->setText("12,00");
        QCOMPARE(confirmar(), QStringList{"Este Produto Já Esta Cadastrado ou Já foi Excluído do Sistema!"});
        QCOMPARE(foco(), QString("edtDescricao"));
        caixa(&ed, "edtDescricao")->setText("POLTRONA");
        QCOMPARE(confirmar(), QStringList{"Este Produto Já Esta Cadastrado ou Já foi Excluído do Sistema!"});
        // After five refusals there is still no new product row and no new audit line.
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO"), antes);
        QCOMPARE(logs(), auditoria);
        caixa(&ed, "edtDescricao")->setText("MESA");
        QCOMPARE(confirmar(), QStringList{"Produto Cadastrado com Sucesso! Deseja Cadastrar Outro Produto?"});
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO"), antes + 1);
    }

    // Altering: the boxes come from the product; a description left as it was is not
    // checked; links added in the session are undone by Cancel, a removal stays; Confirm
    // writes the row and the audit line and leaves the stock alone.
    void alterAndCancel()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int azul = novaCor("AZUL"), verde = novaCor("VERDE"), preto = novaCor("PRETO");
        // Stock 7 and a PRETO link made outside the editor, so that link already exists when
        // editing starts. The date is backdated to show that altering keeps it, and LOG is cleared
        // so only the editor's lines are counted.
        const int k = produto("ARMARIO", 7);
        Vinculos::adicionar(Vinculo::CorProduto, k, preto);
        Sql("UPDATE PRODUTO SET DATA_CADASTRO = '2009-01-02' WHERE ID_PRODUTO = :K").bind("K", k).exec();
        Sql("DELETE FROM LOG").exec();
        Roteiro r;
        {
            TFrmCadProdutos ed("A", *Produtos::ler(k));
            mostrar(ed);
            QCOMPARE(ed.windowTitle(), QString("Alterar Produto"));
            QCOMPARE(caixa(&ed, "edtDescricao")->text(), QString("ARMARIO"));
            QCOMPARE(caixa(&ed, "edtValor")->text(), QString("10,00"));
            QCOMPARE(caixa(&ed, "edtSaldo")->text(), QString("7"));
            QCOMPARE(caixa(&ed, "edtEstoque")->text(), QString("7"));
            QCOMPARE(ed.cores()->rowCount(), 2); // 1 and PRETO
            r.telas["FrmCorProduto"] = adicionar({azul, verde});
            clicar(&ed, "btnMaisCor");
            // In alter mode each colour added in the session is recorded in AUX_ALTERACAO with
            // type 'C': two rows, one for AZUL and one for VERDE.
            QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO WHERE TIPO = 'C'"), 2);
            auto* g = achar<QTableView>(&ed, "DBGCores");
            g->selectRow(ed.cores()->linhaDaChave("ID_COR", QString::number(preto)));
            clicar(&ed, "btnMenosCor");
            // Links change in the database at once: PRETO is already gone, and AZUL and VERDE are
            // in.
            QCOMPARE(coresDe(k), (QList<int>{1, azul, verde}));
            clicar(&ed, "btnCancelar");
        }
        // Cancel removes the two added colours but does not restore PRETO, leaving only colour 1.
        // It also empties AUX_ALTERACAO and writes no audit line.
        QCOMPARE(coresDe(k), QList<int>{1});
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
        QVERIFY(logs().isEmpty());

        {
            TFrmCadProdutos ed("A", *Produtos::ler(k));
            mostrar(ed);
            r.telas["FrmCorProduto"] = adicionar({azul});
            clicar(&ed, "btnMaisCor");
            caixa(&ed, "edtValor")->setText("1.234,56");
            caixa(&ed, "edtSaldo")->setText("99"); // read-only here: the list adjusts stock
            clicar(&ed, "btnConfirmar");
            QCOMPARE(d.messages().last(), QString("Produto Alterado com Sucesso!"));
            QVERIFY(ed.confirmado());
        }
        QCOMPARE(logs(), QStringList{"Alterou Produto de Descrição -> (ARMARIO)"});
        QCOMPARE(coresDe(k), (QList<int>{1, azul}));
        // The stock row keeps 7/7 although 99 was typed, and the backdated registration date
        // survives the save.
        QCOMPARE(estoqueDe(k), QStringList{"1/1:7/7"});
        const LinhaProduto l = *Produtos::ler(k);
        QCOMPARE(l.dados.valorVenda, *Money::parse("1.234,56"));
        QCOMPARE(l.dataCadastro, QDate(2009, 1, 2));
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);

        // The product went while its editor was open (a stock receive replaced the list
        // without it): Confirm says, as every register's save does, that nothing was saved, and
        // writes nothing.
        {
            TFrmCadProdutos ed("A", *Produtos::ler(k));
            mostrar(ed);
            // The row is deleted under the open editor, so Confirm shows only the missing-record
            // text and the editor stays open.
            Sql("DELETE FROM PRODUTO WHERE ID_PRODUTO = :K").bind("K", k).exec();
            d.clear();
            clicar(&ed, "btnConfirmar");
            QCOMPARE(d.texts(), QStringList{RegistroAusente::Texto});
            QVERIFY(ed.isVisible());
        }
        // Still the single line from the earlier save: the failed Confirm logged nothing.
        QCOMPARE(logs(), QStringList{"Alterou Produto de Descrição -> (ARMARIO)"});
    }

    // View mode: everything read-only but Cancel and the buttons outside the panel.
    void viewMode()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        const int k = produto("ESTANTE", 2);
        Sql("DELETE FROM LOG").exec();
        TFrmCadProdutos ed("V", *Produtos::ler(k));
        mostrar(ed);
        QCOMPARE(ed.windowTitle(), QString("Ver Produto"));
        QVERIFY(!achar<QFrame>(&ed, "pnlCampos")->isEnabled());
        QVERIFY(!achar<QPushButton>(&ed, "btnConfirmar")->isEnabled());
        QVERIFY(!achar<QPushButton>(&ed, "btnMaisCor")->isEnabled());
        QVERIFY(achar<QPushButton>(&ed, "btnCancelar")->isEnabled());
        // The barcode button (JvXPButton1) and JvXPButton4 sit outside the panel, so they stay
        // enabled.
        QVERIFY(achar<QPushButton>(&ed, "JvXPButton1")->isEnabled());
        QVERIFY(achar<QPushButton>(&ed, "JvXPButton4")->isEnabled());
        // The confirm action does nothing in view mode: no message and no question.
        achar<QAction>(&ed, "actConfirmar")->trigger();
        QVERIFY(d.texts().isEmpty());
        // "Matéria-Prima" (Ctrl+M) opens the raw-material list.
        Roteiro r;
        QTest::keyClick(&ed, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(r.abertas, QStringList{"FrmMateria"});
        QVERIFY(logs().isEmpty());
    }

    // The layout each parameter and right chooses.
    void layoutByParameters_data()
    {
        // Expected results per row: the link widgets follow UTILIZAR_PRODUCAO, and the
        // units-per-box box follows UNIDADES_CAIXA. The managerial stock box is hidden either by
        // APENAS_ESTOQUE_GERAL "S" or by a session without MOVIMENTOS.
        QTest::addColumn<QString>("producao");
        QTest::addColumn<QString>("caixas");
        QTest::addColumn<QString>("apenasGeral");
        QTest::addColumn<bool>("movimentos");
        QTest::addColumn<bool>("vinculos");
        QTest::addColumn<bool>("qtdCaixa");
        QTest::addColumn<bool>("gerencial");
        QTest::newRow("tudo") << "S" << "S" << "N" << true << true << true << true;
        QTest::newRow("sem produção") << "N" << "S" << "N" << true << false << true << true;
        QTest::newRow("sem caixas") << "S" << "N" << "N" << true << true << false << true;
        QTest::newRow("apenas estoque geral") << "S" << "S" << "S" << true << true << true << false;
        QTest::newRow("sem MOVIMENTOS") << "S" << "S" << "N" << false << true << true << false;
    }
    void layoutByParameters()
    {
        QFETCH(QString, producao);
        QFETCH(QString, caixas);
        QFETCH(QString, apenasGeral);
        QFETCH(bool, movimentos);
        QFETCH(bool, vinculos);
        QFETCH(bool, qtdCaixa);
        QFETCH(bool, gerencial);
        TestDatabase t;
        ScriptedDialogs d;
        sessao(movimentos);
        tParametros().set("UTILIZAR_PRODUCAO", producao);
        tParametros().set("UNIDADES_CAIXA", caixas);
        tParametros().set("APENAS_ESTOQUE_GERAL", apenasGeral);
        // Both insert and alter are checked on product 1, the product that already exists in a
        // fresh database.
        for (const char* op : {"I", "A"}) {
            TFrmCadProdutos ed(op, *Produtos::ler(1));
            mostrar(ed);
            // isVisibleTo asks whether the widget would show within the editor, so hidden parents
            // count and the window's own state does not.
            const auto visivel = [&](const char* nome) { return achar<QWidget>(&ed, nome)->isVisibleTo(&ed); };
            QCOMPARE(visivel("pnlVinculos"), vinculos);
            QCOMPARE(visivel("DBGCores"), vinculos);
            QCOMPARE(visivel("btnMais"), vinculos);
            QCOMPARE(visivel("JvXPButton4"), vinculos);
            QCOMPARE(visivel("chkRoy"), vinculos);
            QCOMPARE(achar<QAction>(&ed, "actMateriaPrima")->isVisible(), vinculos);
            QCOMPARE(visivel("edtQtdCaixa"), qtdCaixa);
            QCOMPARE(visivel("lblQtdCaixa"), qtdCaixa);
            QCOMPARE(visivel("edtEstoque"), gerencial);
            QCOMPARE(visivel("lblEstoque"), gerencial);
            // The stock box and the barcode button are visible in every layout.
            QVERIFY(visivel("edtSaldo"));
            QVERIFY(visivel("JvXPButton1"));
        }
    }

    // "Código de Barras" writes the label file from the boxes as shown (a new product's
    // label carries its reserved key) and starts the label program.
    void barcodeLabel()
    {
        TestDatabase t;
        ScriptedDialogs d;
        sessao();
        QTemporaryDir dir;
        const QString programa = dir.filePath("labrovex");
        {
            // The program the editor starts is a shell script that writes iniciado.txt in its
            // working directory, so the test can see it ran. The two environment variables point
            // the editor at the script and at the temporary directory.
            QFile f(programa);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\necho iniciado > iniciado.txt\n");
        }
        // Owner execute permission is needed for the editor to start the script.
        QFile::setPermissions(programa, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ORVALITH_LABEL_PROGRAM", QFile::encodeName(programa));
        qputenv("ORVALITH_LABEL_DIR", QFile::encodeName(dir.path()));

        TFrmCadProdutos ed("I");
        mostrar(ed);
        caixa(&ed, "edtDescricao")->setText("POLTRONA RECLINAVEL COURO LEGITIMO MARROM");
        caixa(&ed, "edtValor")->setText("2.345,67");
        caixa(&ed, "edtValorVarejo")->setText("1.499,00");

        // Without the layout file: the message, and nothing written.
        clicar(&ed, "JvXPButton1");
        // Only this message is shown, and no label file is written.
        QCOMPARE(d.messages(), QStringList{"Arquivo rvsCodigoBarras.rav não encontrado! Contate o Suporte!"});
        QVERIFY(!QFile::exists(dir.filePath("barra.txt")));

        QFile rav(dir.filePath("rvsCodigoBarras.rav"));
        QVERIFY(rav.open(QIODevice::WriteOnly));
        rav.write("[Etiqueta]\n");
        rav.close();
        clicar(&ed, "JvXPButton1");
        QCOMPARE(d.messages().size(), 1);
        QFile barra(dir.filePath("barra.txt"));
        QVERIFY(barra.open(QIODevice::ReadOnly));
        // The label file has CRLF line ends. It holds the description cut over two lines with the
        // rest dropped, a code line, the retail value as shown, and "P" followed by the reserved
        // key, since the product is not saved yet.
        QCOMPARE(barra.readAll(), QByteArray("POLTRONA RECLINAVEL\r\n COURO LEGITIMO MAR\r\n88520002.34567\r\n1.499,00\r\nP")
                                      + QByteArray::number(ed.chave()) + "\r\n");
        // The program runs asynchronously, so the test polls up to 100 times 50 ms, about 5 s, for
        // its file.
        for (int i = 0; i < 100 && !QFile::exists(dir.filePath("iniciado.txt")); ++i)
            QTest::qWait(50);
        QVERIFY(QFile::exists(dir.filePath("iniciado.txt")));
    }

    // The boxes' rules, without a screen.
    void normalisations()
    {
        QCOMPARE(Produtos::normalizarReferencia("7"), QString("0007"));
        QCOMPARE(Produtos::normalizarReferencia(""), QString("0000"));
        QCOMPARE(Produtos::normalizarReferencia("1234"), QString("1234"));
        QCOMPARE(Produtos::normalizarAliquota(" "), QString("II"));
        QCOMPARE(Produtos::normalizarAliquota("t1"), QString("T1"));
        QCOMPARE(Produtos::normalizarUnidade(""), QString("UN"));
        // Stock text is read leniently: an empty box is 0, the thousands dot is ignored, decimals
        // round ("12,6" gives 13), and the minus sign is dropped. Malformed text such as "1,2,3"
        // gives no value.
        QCOMPARE(Produtos::lerEstoqueDigitado(""), std::optional<int>(0));
        QCOMPARE(Produtos::lerEstoqueDigitado("1.250"), std::optional<int>(1250));
        QCOMPARE(Produtos::lerEstoqueDigitado("12,6"), std::optional<int>(13));
        QCOMPARE(Produtos::lerEstoqueDigitado("-4"), std::optional<int>(4));
        QCOMPARE(Produtos::lerEstoqueDigitado("1,2,3"), std::optional<int>());
        QCOMPARE(Produtos::lerInteiro("x"), std::optional<int>());
    }
};

QTEST_MAIN(TstProdutos)
#include "tst_produtos.moc"
