// The batch editor, its item picker and the production desk, driven as the user does.
#include "Clock.h"
#include "DiarioAlteracao.h"
#include "FixturesProducao.h"
#include "PlanoConsulta.h"
#include "Repasses.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TelasProducao.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadRepasse.h"
#include "UnitRepasse.h"
#include "UnitRepassePedido.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Stands the picker's list on the row of a key, in the kind of its radio button.
void escolher(QDialog* p, const char* radio, int id)
{
    // The radio button is set first so the list reloads in that kind before the key is looked for.
    achar<QRadioButton>(p, radio)->setChecked(true);
    auto* g = achar<QTableView>(p, "dbgItens");
    // linhaDaChave gives -1 for a key the list does not hold, which stops the test with the radio
    // named.
    const int r = static_cast<RowModel*>(g->model())->linhaDaChave("ID", QString::number(id));
    if (r < 0)
        falharTeste(QString::asprintf("key %d not offered under %s", id, radio));
    g->selectRow(r);
}

// A product or set added with a quantity, then "Sem Cor" on both steps.
void adicionarSemCor(QDialog* p, const char* radio, int id, const QString& qtd)
{
    // The first btnAdicionar moves to the quantity box; the second adds the row with that quantity
    // and opens the colour step.
    escolher(p, radio, id);
    clicar(p, "btnAdicionar");
    caixa(p, "edtQtd")->setText(qtd);
    clicar(p, "btnAdicionar");
    clicar(p, "btnSemCor");
    clicar(p, "btnSemEstofado");
}

QStringList itensDe(int repasse)
{
    // Ordered by COD_GERAL_R_P, so rows come in the order they were written; each reads
    // order|product|set|qty|colour|fabric, with 0 for none.
    return linhasDe("SELECT ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, ID_COR, ID_ESTOFADO FROM REPASSE_PEDIDO "
                    "WHERE ID_REPASSE = :R ORDER BY COD_GERAL_R_P",
                    {{"R", repasse}});
}

} // namespace

class TstRepasseTela : public QObject {
    Q_OBJECT

private slots:
    // Session parameters are cleared because some slots set UTILIZAR_PRODUCAO to 'N', and that
    // would carry into the next slot.
    void init()
    {
        todosOsDireitos();
        Sessao::atual().tParametros.limpar();
    }

    // The list by date reads its first rows in order from an index: no sort of every batch.
    void listaPorDataSemOrdenarTudo()
    {
        TestDatabase t;
        const ListQuery l = Repasses::lista(Repasses::OrdemLista::Data);
        const QString plano = planoDaConsulta(l.select + " ORDER BY " + l.order);
        // The plan text must name the ordered index IX_REPASSE_DATA_ID and contain no SORT, and it
        // is printed if the check fails.
        QVERIFY2(plano.contains("R ORDER IX_REPASSE_DATA_ID") && !plano.contains("SORT"), qPrintable(plano));
    }

    void novoNaChaveUmEVazioRecusado()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs d;
        // Mode "I" with key 0 opens a new batch; on an empty database the editor takes key 1.
        TFrmCadRepasse ed("I", 0);
        QCOMPARE(ed.chave(), 1);
        // btnMenos starts disabled because there is no row to take off.
        QVERIFY(!achar<QPushButton>(&ed, "btnMenos")->isEnabled());
        clicar(&ed, "btnConfirmar");
        QCOMPARE(d.last(), QStringLiteral("Inclua os Produtos a Serem produzidos"));
        // The refused confirm writes no REPASSE row and leaves the editor unconfirmed.
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE"), 0);
        QVERIFY(!ed.confirmado());
    }

    // Each editor works under its own key: two workstations building batches at once keep their items.
    void duasEstacoesGuardamSeusItens()
    {
        TestDatabase t;
        tParametros().carregar();
        const int a = fx::produto("MESA"), b = fx::produto("CADEIRA");
        ScriptedDialogs d;
        // The default answer no turns down "Cadastrar Outro?", so each editor ends on its own
        // first key.
        d.setDefaultAnswer(false);
        Roteiro roteiro;
        int qual = a;
        // Roteiro runs this lambda on the picker named FrmRepassePedido when it opens; qual is
        // captured by reference, so the second editor adds product b.
        roteiro.telas["FrmRepassePedido"] = [&](QDialog* p) { adicionarSemCor(p, "rbProdutos", qual, "2"); };
        TFrmCadRepasse ed1("I", 0), ed2("I", 0);
        // Two editors opened one after the other reserve different keys.
        QVERIFY(ed1.chave() != ed2.chave());
        clicar(&ed1, "btnMais");
        qual = b;
        clicar(&ed2, "btnMais");
        // They are confirmed in the reverse order of adding, and each still writes only its own
        // item.
        clicar(&ed2, "btnConfirmar");
        clicar(&ed1, "btnConfirmar");
        QVERIFY(ed1.confirmado() && ed2.confirmado());
        QCOMPARE(itensDe(ed1.chave()), QStringList{QStringLiteral("0|%1|0|2|0|0").arg(a)});
        QCOMPARE(itensDe(ed2.chave()), QStringList{QStringLiteral("0|%1|0|2|0|0").arg(b)});
        QCOMPARE(linhasDe("SELECT ID_REPASSE, TRIM(CONCLUIDO), TRIM(REPASSADO) FROM REPASSE ORDER BY 1"),
                 (QStringList{QStringLiteral("%1|N|N").arg(ed1.chave()), QStringLiteral("%1|N|N").arg(ed2.chave())}));
        // Each confirmed batch leaves its own inclusion entry, dated today.
        QCOMPARE(contaLog(QStringLiteral("Incluiu Repasse de Produção na Data -> (") + Clock::today().toString("dd/MM/yyyy") + ")"), 2);
    }

    // "Sem Cor" twice keeps 0 and shows "XXXXX"; a colour chosen goes to the row just added.
    void coresDoItemAdicionado()
    {
        TestDatabase t;
        tParametros().carregar();
        const int p = fx::produto("SOFA");
        const int cor = fx::cor("IMBUIA", "IMB");
        // Linking the colour to the product is what puts IMBUIA in the colour list and enables
        // btnConfirmarCor.
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (:C, :P)").bind("C", cor).bind("P", p).exec();
        ScriptedDialogs d;
        Roteiro roteiro;
        roteiro.telas["FrmRepassePedido"] = [&](QDialog* dlg) {
            adicionarSemCor(dlg, "rbProdutos", p, "1");
            // The second one takes the colour.
            escolher(dlg, "rbProdutos", p);
            clicar(dlg, "btnAdicionar");
            caixa(dlg, "edtQtd")->setText("4");
            clicar(dlg, "btnAdicionar");
            QVERIFY(achar<QPushButton>(dlg, "btnConfirmarCor")->isEnabled());
            clicar(dlg, "btnConfirmarCor");
            // The fabric step opens, but with no fabric colour linked to SOFA its confirm button
            // stays disabled.
            QVERIFY(!achar<QFrame>(dlg, "pnlEstofado")->isHidden());
            QVERIFY(!achar<QPushButton>(dlg, "btnConfirmarEstofado")->isEnabled());
            clicar(dlg, "btnSemEstofado");
        };
        TFrmCadRepasse ed("I", 0);
        clicar(&ed, "btnMais");
        RowModel* m = ed.tProdutosRepasse();
        QCOMPARE(m->rowCount(), 2);
        // Colour and fabric stored as 0 show as "XXXXX" in the editor's list.
        QCOMPARE(m->texto(0, "SIGLACOR"), QStringLiteral("XXXXX"));
        QCOMPARE(m->texto(0, "SIGLAESTOFADO"), QStringLiteral("XXXXX"));
        QCOMPARE(m->texto(1, "SIGLACOR"), QStringLiteral("IMB"));
        QCOMPARE(m->texto(1, "DESCRICAO"), QStringLiteral("SOFA"));
        // The colour goes only to the second row (quantity 4); the first keeps 0.
        QCOMPARE(itensDe(ed.chave()), (QStringList{QStringLiteral("0|%1|0|1|0|0").arg(p), QStringLiteral("0|%1|0|4|%2|0").arg(p).arg(cor)}));
    }

    // As the user does it, by keyboard on a picker on screen: Enter in the quantity box adds,
    // Enter on the colour list takes its colour, Esc on the fabric colour list leaves none.
    void pelaTeclado()
    {
        TestDatabase t;
        tParametros().carregar();
        const int p = fx::produto("SOFA");
        const int cor = fx::cor("IMBUIA", "IMB");
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (:C, :P)").bind("C", cor).bind("P", p).exec();
        // The picker is opened directly on a reserved key, with no editor, and writes its rows
        // under that key.
        const int chave = Repasses::reservarChave();
        ScriptedDialogs d;
        TFrmRepassePedido picker(chave, nullptr, {});
        mostrar(picker);
        escolher(&picker, "rbProdutos", p);
        picker.grade()->setFocus();
        // Enter on the list opens the quantity box and moves focus there.
        QTest::keyClick(picker.grade(), Qt::Key_Return);
        auto* qtd = caixa(&picker, "edtQtd");
        QVERIFY(qtd->hasFocus());
        qtd->setText("2");
        QTest::keyClick(qtd, Qt::Key_Return);
        auto* gradeCor = achar<QTableView>(&picker, "dbgCor");
        QVERIFY(!achar<QFrame>(&picker, "pnlCor")->isHidden());
        QVERIFY(gradeCor->hasFocus());
        // Enter on the colour list takes the current colour, the only one linked, and moves on to
        // the fabric step.
        QTest::keyClick(gradeCor, Qt::Key_Return);
        auto* gradeEstofado = achar<QTableView>(&picker, "dbgEstofado");
        QVERIFY(!achar<QFrame>(&picker, "pnlEstofado")->isHidden());
        QTest::keyClick(gradeEstofado, Qt::Key_Escape);
        // Esc on the fabric list leaves fabric 0 and puts focus back on the item list.
        QVERIFY(picker.grade()->hasFocus());
        QCOMPARE(itensDe(chave), QStringList{QStringLiteral("0|%1|0|2|%2|0").arg(p).arg(cor)});
        // Going back to the list while the colour is asked abandons the colour steps.
        QTest::keyClick(picker.grade(), Qt::Key_Return);
        qtd->setText("1");
        QTest::keyClick(qtd, Qt::Key_Return);
        QVERIFY(gradeCor->hasFocus());
        // Moving focus back to the list hides the colour panel, so the later btnConfirmarCor
        // changes nothing.
        picker.grade()->setFocus();
        QVERIFY(achar<QFrame>(&picker, "pnlCor")->isHidden());
        clicar(&picker, "btnConfirmarCor");
        // The second row is already written with colour 0, showing that the row is stored before
        // any colour step.
        QCOMPARE(itensDe(chave).value(1), QStringLiteral("0|%1|0|1|0|0").arg(p));
    }

    // A character typed on the list finds an order by its date as the database writes it
    // (yyyy-mm-dd), a product by its description; the quantity box is empty again after an
    // add and after Esc.
    void digitarNaListaEQuantidadeVazia()
    {
        TestDatabase t;
        tParametros().carregar();
        // Order 1 is dated 2026-01-02 and order 2 is dated 1999-05-05, so the two dates begin with
        // different digits.
        fx::pedido(1, QDate(2026, 1, 2));
        fx::pedido(2, QDate(1999, 5, 5));
        fx::produto("ZEBU");
        const int banco = fx::produto("BANCO");
        const int chave = Repasses::reservarChave();
        ScriptedDialogs d;
        TFrmRepassePedido picker(chave, nullptr, {});
        mostrar(picker);
        QTableView* g = picker.grade();
        g->setFocus();
        auto linhaAtual = [&] { return picker.tItens()->inteiro(g->currentIndex().row(), "ID"); };
        QTest::keyClicks(g, "1");
        // "1" lands on order 2, whose stored date begins with 1999, not on order 1 by its key.
        QCOMPARE(linhaAtual(), 2);
        QTest::keyClicks(g, "2");
        // "2" then lands on order 1, whose date begins with 2026.
        QCOMPARE(linhaAtual(), 1);

        achar<QRadioButton>(&picker, "rbProdutos")->click();
        g->setFocus();
        // The products are searched by description, so "b" finds BANCO ahead of ZEBU.
        QTest::keyClicks(g, "b");
        QCOMPARE(linhaAtual(), banco);
        auto* qtd = caixa(&picker, "edtQtd");
        QTest::keyClick(g, Qt::Key_Return);
        QVERIFY(qtd->hasFocus());
        QTest::keyClicks(qtd, "3");
        // Esc abandons the quantity: focus goes back to the list and the typed 3 is cleared.
        QTest::keyClick(qtd, Qt::Key_Escape);
        QVERIFY(g->hasFocus());
        QCOMPARE(qtd->text(), QString());
        QTest::keyClick(g, Qt::Key_Return);
        // Reopening the quantity after Esc starts empty.
        QCOMPARE(qtd->text(), QString());
        QTest::keyClicks(qtd, "3");
        QTest::keyClick(qtd, Qt::Key_Return);
        QCOMPARE(itensDe(chave), QStringList{QStringLiteral("0|%1|0|3|0|0").arg(banco)});
        // After a successful add the box is empty again for the next item.
        QCOMPARE(qtd->text(), QString());
    }

    // Zero, empty, negative, fractional and non-numeric quantities are all expected to be refused.
    void quantidadeInvalida_data()
    {
        QTest::addColumn<QString>("qtd");
        QTest::newRow("zero") << "0";
        QTest::newRow("vazia") << "";
        QTest::newRow("negativa") << "-2";
        QTest::newRow("fração") << "1,5";
        QTest::newRow("texto") << "abc";
    }
    void quantidadeInvalida()
    {
        QFETCH(QString, qtd);
        TestDatabase t;
        tParametros().carregar();
        const int p = fx::produto("SOFA");
        ScriptedDialogs d;
        TFrmRepassePedido picker(Repasses::reservarChave(), nullptr, {});
        escolher(&picker, "rbProdutos", p);
        clicar(&picker, "btnAdicionar");
        caixa(&picker, "edtQtd")->setText(qtd);
        clicar(&picker, "btnAdicionar");
        QCOMPARE(d.last(), QStringLiteral("Quantidade Inválida!"));
        // A refused quantity writes no row.
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE_PEDIDO"), 0);
    }

    // The bulk panel adds the orders of a range, with QTD 1; a range upside down adds nothing.
    void variosPedidos()
    {
        TestDatabase t;
        tParametros().carregar();
        // Order i is dated i days before today, so order 6 is the oldest.
        for (int i = 1; i <= 6; ++i)
            fx::pedido(i, Clock::today().addDays(-i));
        // Order 2 is put in ANULACAO, so the lists leave it out.
        Sql("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (2)").exec();
        const int chave = Repasses::reservarChave();
        ScriptedDialogs d;
        TFrmRepassePedido picker(chave, nullptr, {});
        // While the list shows products, the panel still adds orders only.
        achar<QRadioButton>(&picker, "rbProdutos")->setChecked(true);
        clicar(&picker, "btnVariosPedidos");
        caixa(&picker, "edtDe")->setText("5");
        caixa(&picker, "edtAte")->setText("3");
        clicar(&picker, "btnAdicionarVarios");
        // A range from 5 down to 3 adds nothing, and the panel stays open for a correction.
        QVERIFY(!achar<QFrame>(&picker, "pnlVarios")->isHidden());
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE_PEDIDO"), 0);
        caixa(&picker, "edtDe")->setText("3");
        caixa(&picker, "edtAte")->setText("5");
        clicar(&picker, "btnAdicionarVarios");
        // A valid range closes the panel.
        QVERIFY(achar<QFrame>(&picker, "pnlVarios")->isHidden());
        // Orders 3, 4 and 5 are added with quantity 1, even though the list was showing products.
        QCOMPARE(itensDe(chave), (QStringList{"3|0|0|1|0|0", "4|0|0|1|0|0", "5|0|0|1|0|0"}));
        // By day: order 6 only; orders already in the batch are not offered again.
        clicar(&picker, "btnVariosPedidos");
        achar<QRadioButton>(&picker, "rbData")->setChecked(true);
        achar<QDateEdit>(&picker, "edtData")->setDate(Clock::today().addDays(-6));
        clicar(&picker, "btnAdicionarVarios");
        achar<QRadioButton>(&picker, "rbPedidos")->setChecked(true);
        // Order 2 is in the recycle bin.
        QCOMPARE(picker.tItens()->rowCount(), 1);
        QCOMPARE(picker.tItens()->texto(0, "DESCRICAO"),
                 QStringLiteral("PEDIDO REALIZADO DIA ") + Clock::today().addDays(-1).toString("dd/MM/yyyy"));
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE_PEDIDO WHERE ID_PEDIDO = 6"), 1);
    }

    // An order's description is its date: "Descrição" lists the orders by date, not by the
    // day of the month written first; the products still by their description.
    void pedidosPorData()
    {
        TestDatabase t;
        tParametros().carregar();
        fx::pedido(1, QDate(2026, 1, 2));
        // Worked: by date the order is 2 (2025-12-01), 3 (2025-12-15), 1 (2026-01-02); sorting the
        // dd/MM text would give 2 (01/12), 1 (02/01), 3 (15/12).
        fx::pedido(2, QDate(2025, 12, 1));
        fx::pedido(3, QDate(2025, 12, 15));
        const int z = fx::produto("ZEBU"), b = fx::produto("BANCO");
        ScriptedDialogs d;
        auto ids = [](TFrmRepassePedido& p) {
            QList<int> out;
            for (int r = 0; r < p.tItens()->rowCount(); ++r)
                out << p.tItens()->inteiro(r, "ID");
            return out;
        };
        {
            TFrmRepassePedido picker(Repasses::reservarChave(), nullptr, {});
            // The default order is by key.
            QCOMPARE(ids(picker), (QList<int>{1, 2, 3}));
            auto* cb = achar<QComboBox>(&picker, "cbOrdem");
            cb->setCurrentIndex(1);
            // setCurrentIndex alone does not emit activated, so the signal is sent by hand, as a
            // user's choice would.
            emit cb->activated(1);
            QCOMPARE(ids(picker), (QList<int>{2, 3, 1}));
            achar<QRadioButton>(&picker, "rbProdutos")->setChecked(true);
            // Products under the same order still sort by description, so BANCO comes before ZEBU.
            QVERIFY(ids(picker).indexOf(b) < ids(picker).indexOf(z));
        }
        // The choice is kept for the next opening.
        TFrmRepassePedido outro(Repasses::reservarChave(), nullptr, {});
        // A picker opened later starts with the date order chosen in the first one.
        QCOMPARE(ids(outro), (QList<int>{2, 3, 1}));
    }

    // btnMenos takes a row off the list; Confirm writes the list as shown; "Cadastrar Outro"
    // starts a new key, and cancelling that one leaves nothing under it.
    void menosECadastrarOutro()
    {
        TestDatabase t;
        tParametros().carregar();
        const int a = fx::produto("MESA"), b = fx::produto("CADEIRA");
        ScriptedDialogs d;
        // The answer yes to "Cadastrar Outro?" makes the editor start a new batch after
        // confirming.
        d.answer(true);
        Roteiro roteiro;
        roteiro.telas["FrmRepassePedido"] = [&](QDialog* p) {
            adicionarSemCor(p, "rbProdutos", a, "1");
            adicionarSemCor(p, "rbProdutos", b, "2");
        };
        TFrmCadRepasse ed("I", 0);
        const int primeira = ed.chave();
        clicar(&ed, "btnMais");
        ed.grade()->selectRow(0);
        // Row 0, MESA x1, is taken off the list, so the confirm writes only CADEIRA x2.
        clicar(&ed, "btnMenos");
        QCOMPARE(ed.tProdutosRepasse()->rowCount(), 1);
        clicar(&ed, "btnConfirmar");
        QCOMPARE(d.questions().last(), QStringLiteral("Repasse Cadastrado com Sucesso! Deseja Cadastrar Outro?"));
        QCOMPARE(itensDe(primeira), QStringList{QStringLiteral("0|%1|0|2|0|0").arg(b)});
        // After yes, the editor moves to a new key with an empty list.
        const int segunda = ed.chave();
        QVERIFY(segunda != primeira);
        QCOMPARE(ed.tProdutosRepasse()->rowCount(), 0);
        clicar(&ed, "btnMais");
        // The picker writes its rows under the new key as soon as they are added, before any
        // confirm.
        QCOMPARE(itensDe(segunda).size(), 2);
        ed.Cancelar();
        // Cancel deletes the rows written under the unconfirmed key.
        QCOMPARE(itensDe(segunda), QStringList{});
        QCOMPARE(itensDe(primeira).size(), 1);
        // Only the first batch has a REPASSE row; the cancelled key never got one.
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE"), 1);
    }

    // Cancel of an alteration takes out what it added, and not an older row of the same product.
    void alterarCancelado()
    {
        TestDatabase t;
        tParametros().carregar();
        const int a = fx::produto("MESA");
        fx::pedido(9, Clock::today());
        fx::repasse(1, Clock::today());
        fx::itemRepasse(1, 0, a, 0, 5);
        fx::itemRepasse(1, 9, 0, 0, 1);
        ScriptedDialogs d;
        Roteiro roteiro;
        roteiro.telas["FrmRepassePedido"] = [&](QDialog* p) { adicionarSemCor(p, "rbProdutos", a, "3"); };
        {
            // Mode "A" loads the stored rows of batch 1, here MESA x5 and order 9.
            TFrmCadRepasse ed("A", 1);
            QCOMPARE(ed.tProdutosRepasse()->rowCount(), 2);
            clicar(&ed, "btnMais");
            QCOMPARE(ed.tProdutosRepasse()->rowCount(), 3);
            // AUX_ALTERACAO holds one row for the single row added during this alteration.
            QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 1);
            ed.Cancelar();
        }
        // Cancel removed only the added MESA x3, not the older MESA x5 of the same product.
        QCOMPARE(itensDe(1), (QStringList{QStringLiteral("0|%1|0|5|0|0").arg(a), "9|0|0|1|0|0"}));
        // The rows in AUX_ALTERACAO are cleared again when the alteration ends.
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);

        // Confirmed: the list as shown, without the row taken off.
        {
            TFrmCadRepasse ed("A", 1);
            clicar(&ed, "btnMais");
            // The rows are MESA x5, order 9, MESA x3; row 1 is order 9, and it is the row taken
            // off.
            ed.grade()->selectRow(1);
            clicar(&ed, "btnMenos");
            clicar(&ed, "btnConfirmar");
            QVERIFY(ed.confirmado());
        }
        QCOMPARE(itensDe(1), (QStringList{QStringLiteral("0|%1|0|5|0|0").arg(a), QStringLiteral("0|%1|0|3|0|0").arg(a)}));
        QCOMPARE(d.last(), QStringLiteral("Repasse Alterado com Sucesso!"));
        QCOMPARE(contaLog("Alterou Repasse de Produção -> (1)"), 1);
    }

    void verNaoGrava()
    {
        TestDatabase t;
        tParametros().carregar();
        const int a = fx::produto("MESA");
        fx::repasse(1, Clock::today());
        fx::itemRepasse(1, 0, a, 0, 5);
        const QStringList antes = itensDe(1);
        const int logs = contar("SELECT COUNT(*) FROM LOG");
        ScriptedDialogs d;
        Roteiro roteiro;
        {
            // Mode "V" only shows batch 1: confirm is disabled and the title reads "Ver Repasse".
            TFrmCadRepasse ed("V", 1);
            QCOMPARE(ed.windowTitle(), QStringLiteral("Ver Repasse"));
            QVERIFY(!achar<QPushButton>(&ed, "btnConfirmar")->isEnabled());
            clicar(&ed, "btnMais");
            clicar(&ed, "btnMenos");
            // Confirmar and Cancelar are called directly, past the disabled button, to check that
            // they still write nothing.
            ed.Confirmar();
            ed.Cancelar();
        }
        // btnMais opened no picker in view mode.
        QCOMPARE(roteiro.abertas, QStringList{});
        QCOMPARE(itensDe(1), antes);
        // Viewing leaves no log entry.
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), logs);
    }

    // The whole road on a fresh database, with figures worked by hand. Set S = 2 x A + 1 x B;
    // recipes A: M1 1,500, B: M2 0,250, colour C: M3 0,100, fabric colour E: M4 0,200;
    // stocks 100 / 10 / 5 / 20. The batch: S x 3 in C, A x 2 in E, and order 9 (B x 4).
    // Materials: M1 6 x 1,5 + 2 x 1,5 = 12; M2 3 x 0,25 + 4 x 0,25 = 1,75; M3 (6 + 3) x 0,1 = 0,9;
    // M4 2 x 0,2 = 0,4. Stock: S in C +3, A in E +2, B +4, each on SALDO.
    void daTelaAoEstoque()
    {
        TestDatabase t;
        tParametros().carregar();
        const int m1 = fx::materia("M1", "100"), m2 = fx::materia("M2", "10"), m3 = fx::materia("M3", "5"),
                  m4 = fx::materia("M4", "20");
        const int a = fx::produto("A"), b = fx::produto("B"), s = fx::conjunto("S");
        fx::componente(s, a, 2);
        fx::componente(s, b, 1);
        const int c = fx::cor("CAFE", "CF"), e = fx::estofado("LINHO", "LN");
        Sql("INSERT INTO COR_PRODUTO (ID_COR, ID_CONJUNTO) VALUES (:C, :S)").bind("C", c).bind("S", s).exec();
        Sql("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (:E, :P)").bind("E", e).bind("P", a).exec();
        fx::receitaProduto(a, m1, "1.500");
        fx::receitaProduto(b, m2, "0.250");
        fx::receitaCor(c, m3, "0.100");
        fx::receitaEstofado(e, m4, "0.200");
        fx::pedido(9, Clock::today());
        fx::itemPedido(9, b, 0, 4);

        ScriptedDialogs d;
        d.answer(false); // no second batch
        Roteiro roteiro;
        roteiro.telas["FrmRepassePedido"] = [&](QDialog* p) {
            escolher(p, "rbConjuntos", s);
            clicar(p, "btnAdicionar");
            caixa(p, "edtQtd")->setText("3");
            clicar(p, "btnAdicionar");
            // S has colour C linked, so its colour can be confirmed; it has no fabric link, so
            // fabric is confirmed as none.
            clicar(p, "btnConfirmarCor");
            QVERIFY(!achar<QPushButton>(p, "btnConfirmarEstofado")->isEnabled());
            clicar(p, "btnSemEstofado");
            escolher(p, "rbProdutos", a);
            clicar(p, "btnAdicionar");
            caixa(p, "edtQtd")->setText("2");
            clicar(p, "btnAdicionar");
            // A has no colour link, so its colour confirm is disabled, but fabric E is linked to A
            // and is confirmed.
            QVERIFY(!achar<QPushButton>(p, "btnConfirmarCor")->isEnabled());
            clicar(p, "btnSemCor");
            clicar(p, "btnConfirmarEstofado");
            escolher(p, "rbPedidos", 9);
            clicar(p, "btnAdicionar");
            // Once order 9 is in the batch it is no longer offered, and it was the only order, so
            // the list is empty.
            QCOMPARE(static_cast<TFrmRepassePedido*>(p)->tItens()->rowCount(), 0);
        };
        int chave = 0;
        {
            TFrmCadRepasse ed("I", 0);
            chave = ed.chave();
            clicar(&ed, "btnMais");
            RowModel* m = ed.tProdutosRepasse();
            QCOMPARE(m->rowCount(), 3);
            QCOMPARE(QStringList({m->texto(0, "TIPO"), m->texto(0, "SIGLACOR"), m->texto(0, "SIGLAESTOFADO")}),
                     (QStringList{"C", "CF", "XXXXX"}));
            QCOMPARE(QStringList({m->texto(1, "TIPO"), m->texto(1, "SIGLACOR"), m->texto(1, "SIGLAESTOFADO")}),
                     (QStringList{"P", "XXXXX", "LN"}));
            QCOMPARE(m->texto(2, "DESCRICAO"), QStringLiteral("PEDIDO REALIZADO DIA ") + Clock::today().toString("dd/MM/yyyy"));
            clicar(&ed, "btnConfirmar");
            QVERIFY(ed.confirmado());
        }
        const QStringList itens{QStringLiteral("0|0|%1|3|%2|0").arg(s).arg(c), QStringLiteral("0|%1|0|2|0|%2").arg(a).arg(e),
                                "9|0|0|1|0|0"};
        QCOMPARE(itensDe(chave), itens);

        // Altered and confirmed as it stands: the rows are written again under new keys with
        // their quantity, colour and fabric colour.
        const QStringList chavesAntes = linhasDe("SELECT COD_GERAL_R_P FROM REPASSE_PEDIDO ORDER BY 1");
        {
            TFrmCadRepasse ed("A", chave);
            clicar(&ed, "btnConfirmar");
            QVERIFY(ed.confirmado());
        }
        QCOMPARE(itensDe(chave), itens);
        const QStringList chavesDepois = linhasDe("SELECT COD_GERAL_R_P FROM REPASSE_PEDIDO ORDER BY 1");
        QCOMPARE(chavesDepois.size(), 3);
        for (const QString& k : chavesDepois)
            QVERIFY(!chavesAntes.contains(k));

        TFrmRepasse lista;
        mostrar(lista);
        lista.selecionarChave(QString::number(chave));
        // Concluding from the list is what consumes the materials and adds the stock.
        clicar(&lista, "btnConcluir");
        QCOMPARE(d.last(), QStringLiteral("Repasse Registrado como Concluído!"));
        // Worked: M1 100 - 12 = 88, M2 10 - 1,75 = 8,25, M3 5 - 0,9 = 4,1 and M4 20 - 0,4 = 19,6.
        QCOMPARE(fx::estoqueMateria(m1), QStringLiteral("88,000"));
        QCOMPARE(fx::estoqueMateria(m2), QStringLiteral("8,250"));
        QCOMPARE(fx::estoqueMateria(m3), QStringLiteral("4,100"));
        QCOMPARE(fx::estoqueMateria(m4), QStringLiteral("19,600"));
        // Stock is looked up with 1 where the item row holds 0 for a colour or fabric: S in C with
        // fabric 1, B with both 1.
        QCOMPARE(fx::estoque(0, s, c, 1), QStringLiteral("0|3"));
        QCOMPARE(fx::estoque(a, 0, 1, e), QStringLiteral("0|2"));
        QCOMPARE(fx::estoque(b, 0, 1, 1), QStringLiteral("0|4"));
        // A has no stock row without a colour and fabric; its two units were stocked under fabric
        // E.
        QCOMPARE(fx::estoque(a, 0, 1, 1), QStringLiteral("none"));
    }

    // The desk: concluding the current batch, once; deleting it.
    void mesaDeProducao()
    {
        TestDatabase t;
        tParametros().carregar();
        const int a = fx::produto("MESA");
        fx::repasse(1, Clock::today());
        fx::itemRepasse(1, 0, a, 0, 5);
        // Batch 2 starts concluded, so concluding is offered only for batch 1.
        fx::repasse(2, Clock::today(), "S");
        ScriptedDialogs d;
        TFrmRepasse lista;
        mostrar(lista);
        auto* concluir = achar<QPushButton>(&lista, "btnConcluir");
        lista.grade()->selectRow(1);
        QVERIFY(!concluir->isEnabled());
        lista.grade()->selectRow(0);
        QVERIFY(concluir->isEnabled());
        concluir->click();
        QCOMPARE(d.last(), QStringLiteral("Repasse Registrado como Concluído!"));
        QCOMPARE(fx::estoque(a, 0, 1, 1), QStringLiteral("0|5"));
        lista.grade()->selectRow(0);
        // Once batch 1 is concluded, the button is disabled on it, so the same batch cannot be
        // concluded twice.
        QVERIFY(!concluir->isEnabled());

        // Without the right to alter, nothing is concluded.
        fx::repasse(3, Clock::today());
        fx::itemRepasse(3, 0, a, 0, 1);
        lista.reabrir();
        // With the rights withdrawn, the click leaves batch 3 unconcluded; the rights are restored
        // before the delete.
        todosOsDireitos(false);
        lista.selecionarChave("3");
        concluir->click();
        QCOMPARE(contar("SELECT COUNT(*) FROM REPASSE WHERE ID_REPASSE = 3 AND CONCLUIDO = 'N'"), 1);
        todosOsDireitos();

        d.answer(true);
        lista.reabrir();
        lista.selecionarChave("1");
        // Deleting moves the batch into ANULACAO, takes it off the list and logs the code with the
        // batch date.
        lista.Excluir();
        QCOMPARE(d.last(), QStringLiteral("Repasse Excluído com Sucesso!"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_REPASSE = 1"), 1);
        QCOMPARE(lista.modelo()->linhaDaChave("ID_REPASSE", "1"), -1);
        QCOMPARE(contaLog(QStringLiteral("Excluiu Repasse de Código -> 1 (") + Clock::today().toString("dd/MM/yyyy") + ")"), 1);
    }

    // Search by key and by day, the sheets opened on the current batch, the delivery captions.
    void pesquisaRelatorioEEntrega()
    {
        TestDatabase t;
        tParametros().carregar();
        // The production screens are registered so that btnRelatorio can open
        // FrmRelRepasseProducao by its name.
        registrarTelasProducao();
        fx::repasse(1, Clock::today().addDays(-2));
        fx::repasse(2, Clock::today());
        ScriptedDialogs d;
        {
            TFrmRepasse lista;
            mostrar(lista);
            QCOMPARE(lista.windowTitle(), QStringLiteral("Repasse para Produção"));
            QCOMPARE(lista.modelo()->rowCount(), 2);
            lista.Filtros();
            caixa(&lista, "edtFiltro")->setText("2");
            // The filter text "2" is searched as a key, leaves only batch 2 and logs the attempt.
            clicar(&lista, "btnLocalizar");
            QCOMPARE(lista.modelo()->rowCount(), 1);
            QCOMPARE(lista.modelo()->inteiro(0, "ID_REPASSE"), 2);
            QCOMPARE(contaLog("Tentou Localizar Repasse de Código -> 2"), 1);
            lista.Filtros();
            achar<QRadioButton>(&lista, "rbData")->setChecked(true);
            // The search by day two days ago finds only batch 1.
            achar<QDateEdit>(&lista, "edtDataFiltro")->setDate(Clock::today().addDays(-2));
            clicar(&lista, "btnLocalizar");
            QCOMPARE(lista.modelo()->rowCount(), 1);
            QCOMPARE(lista.modelo()->inteiro(0, "ID_REPASSE"), 1);

            Roteiro roteiro;
            int escolhido = 0;
            roteiro.telas["FrmRelRepasseProducao"] = [&](QDialog* rel) {
                // The report dialog opens with the batch selected on the list already set in
                // cbRepasse.
                escolhido = achar<QComboBox>(rel, "cbRepasse")->currentData().toInt();
            };
            lista.grade()->selectRow(0);
            clicar(&lista, "btnRelatorio");
            QCOMPARE(roteiro.abertas, QStringList{"FrmRelRepasseProducao"});
            QCOMPARE(escolhido, 1);
        }
        Sessao::atual().tParametros.set("UTILIZAR_PRODUCAO", "N");
        TFrmRepasse entregas;
        QCOMPARE(entregas.windowTitle(), QStringLiteral("Entrega de Produtos"));
        QCOMPARE(achar<QPushButton>(&entregas, "btnConcluir")->text(), QStringLiteral("Concluir Entrega"));
        // In delivery mode the titles and button text change, and column 3 of the list is hidden.
        QVERIFY(entregas.grade()->isColumnHidden(3));
        TFrmCadRepasse ed("I", 0);
        QCOMPARE(ed.windowTitle(), QStringLiteral("Nova Entrega"));
    }
};

QTEST_MAIN(TstRepasseTela)
#include "tst_repasse_tela.moc"
