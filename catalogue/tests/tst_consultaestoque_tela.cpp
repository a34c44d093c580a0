/*
 * Drives the network stock query screen through its widgets against a seeded test database. It
 * checks which partner stores the screen offers, which products it lists, and how it filters,
 * sorts and remembers the sort for each user. Each slot opens a TestDatabase, seeds data (mostly
 * with parceiro()), then builds and shows a TFrmConsultaEstoque. It reads results back through
 * linhas(), the grid model and named child widgets. init() resets the shared Sessao before every
 * slot, because slots change its user and its movements right, and audit rows are read back
 * through logs().
 */
#include "Dialogs.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitConsultaEstoque.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// This store is 9; the partner 3 "LOJA CENTRO" sent its stock on 07/03/2026.
void parceiro()
{
    // Store 9 is flagged as this installation's own and 3 as a partner; storeChoice shows that an
    // own store like 8 never reaches the store combo.
    empresaDaRede(9, "FILIAL SUL", true);
    empresaDaRede(3, "LOJA CENTRO", false);
    Sql("UPDATE EMPRESA SET DATA_ULT_ATU = '2026-03-07', HORA_ULT_ATU = '09:05:03' WHERE ID_EMPRESA = 3").exec();
    produtoDaLoja(3, 1, QStringLiteral("SOFÁ RETRÁTIL"), "1.234,56", "900,00", "N");
    produtoDaLoja(3, 2, "CAMA CASAL", "500,00", "1.600,00", "N");
    produtoDaLoja(3, 3, "POLTRONA", "300,00", "350,00", "S");  // deleted by the partner
    produtoDaLoja(3, 4, "MESA", "100,00", "120,00", "N");      // no stock row
    produtoDaLoja(3, 5, "CADEIRA", "50,00", "60,00", "N");     // key in this installation's recycle bin
    produtoDaLoja(3, 7, "BANCO", "800,00", "80,00", "N");
    // Product 1 gets two stock rows whose last two values add up in the grid: 2+3 gives Estoque 5
    // and 1+(-1) gives Gerencial 0.
    estoqueDaLoja(3, 1, 1, 2, 1);
    estoqueDaLoja(3, 1, 2, 3, -1);
    estoqueDaLoja(3, 2, 1, 7, 0);
    estoqueDaLoja(3, 3, 1, 5, 5);
    estoqueDaLoja(3, 5, 1, 1, 1);
    estoqueDaLoja(3, 7, 1, 4, 2);
    // Product 5 in the recycle bin stays in the opening list but is dropped by description
    // searches and filters.
    Sql("INSERT INTO ANULACAO (ID_ANULACAO, ID_PRODUTO) VALUES (1, 5)").exec();
}

// Collects the product keys of the screen's current rows in display order, so a comparison checks
// both content and sort.
QList<int> chaves(const TFrmConsultaEstoque& f)
{
    QList<int> out;
    for (const auto& l : f.linhas())
        out << l.idProduto;
    return out;
}

// Reads row r of the grid model as display text, one string per model column, so columns hidden in
// the view are included.
QStringList linhaDaGrade(TFrmConsultaEstoque& f, int r)
{
    QStringList out;
    auto* m = f.grade()->model();
    for (int c = 0; c < m->columnCount(); ++c)
        out << m->index(r, c).data().toString();
    return out;
}

// Returns the sort choice stored for a login in USUARIO.ORD_PRODUTOS, or -1 when no row has that
// login.
int ordemSalva(const QString& login)
{
    Sql q("SELECT ORD_PRODUTOS FROM USUARIO WHERE LOGIN = :L");
    q.bind("L", login).exec();
    return q.next() ? q.integer("ORD_PRODUTOS") : -1;
}

} // namespace

// Qt Test runs each private slot as a test case and calls init() before every one.
class TstConsultaEstoqueTela : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Rebuilding the session from a default value keeps the MOVIMENTOS right and the user set
        // by one slot from leaking into the next.
        Sessao::atual() = Sessao{};
        Sessao::atual().usuario = "ADMIN";
    }

    void onePartnerIsListedOnOpening()
    {
        TestDatabase t;
        // Collects the dialogs the screen raises; filterPanel reads them back through last() and
        // shown().
        ScriptedDialogs d;
        parceiro();
        TFrmConsultaEstoque tela;
        mostrar(tela);
        QCOMPARE(tela.windowTitle(), QString("Consulta de Estoque na Rede"));
        auto* cb = achar<QComboBox>(&tela, "cbEmpresa");
        QCOMPARE(cb->count(), 1);
        QCOMPARE(cb->currentText(), QString("LOJA CENTRO"));
        QCOMPARE(tela.empresaEscolhida(), 3);
        // Date and time come from the partner's DATA_ULT_ATU and HORA_ULT_ATU, turned from
        // year-first into day/month/year.
        QCOMPARE(achar<QLabel>(&tela, "lblAtualizacao")->text(), QString("Atualizado em: 07/03/2026 às 09:05:03"));
        // Live products with stock; the recycle bin is not looked at here.
        QCOMPARE(chaves(tela), QList<int>({1, 2, 5, 7}));
        QStringList titulos;
        for (int c = 0; c < tela.grade()->model()->columnCount(); ++c)
            titulos << tela.grade()->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, QStringList({"Código", "Descrição", "Cor 1", "Cor 2", "Estoque", "Gerencial", "Venda1 R$", "Venda 2 R$"}));
        // Row 0 is product 1: the colour columns show "-", the stock columns show the sums of its
        // two stock rows, and the prices keep their thousand points.
        QCOMPARE(linhaDaGrade(tela, 0), QStringList({"1", "SOFÁ RETRÁTIL", "-", "-", "5", "0", "1.234,56", "900,00"}));
        QCOMPARE(tela.focusWidget(), achar<QLineEdit>(&tela, "edtDescricao"));
        // Without the movements right the management counter is hidden.
        QVERIFY(tela.grade()->isColumnHidden(5));
        QVERIFY(!tela.grade()->isColumnHidden(6));
        // Opening the screen writes no audit row.
        QVERIFY(logs().isEmpty());
    }

    // Each row pairs the movements right and the APENAS_ESTOQUE_GERAL value with the expected
    // visibility of the Gerencial column, which shows only with the right and the parameter at N.
    void managementColumnFollowsRightAndParameter_data()
    {
        QTest::addColumn<bool>("movimentos");
        QTest::addColumn<QString>("apenasGeral");
        QTest::addColumn<bool>("visivel");
        QTest::newRow("com direito") << true << "N" << true;
        QTest::newRow("estoque geral") << true << "S" << false;
        QTest::newRow("sem direito") << false << "N" << false;
    }

    void managementColumnFollowsRightAndParameter()
    {
        QFETCH(bool, movimentos);
        QFETCH(QString, apenasGeral);
        QFETCH(bool, visivel);
        TestDatabase t;
        Sql("UPDATE PARAMETROS SET APENAS_ESTOQUE_GERAL = :A").bind("A", apenasGeral).exec();
        // Loads the parameters again after the update so the screen built below sees the new
        // value.
        tParametros().carregar();
        Sessao::atual().MOVIMENTOS = movimentos;
        TFrmConsultaEstoque tela;
        mostrar(tela);
        QCOMPARE(!tela.grade()->isColumnHidden(5), visivel);
    }

    void storeChoice()
    {
        TestDatabase t;
        ScriptedDialogs d;
        {
            // No partner: nothing to choose, nothing listed.
            empresaDaRede(8, "OUTRA PRÓPRIA", true);
            TFrmConsultaEstoque vazia;
            mostrar(vazia);
            QCOMPARE(achar<QComboBox>(&vazia, "cbEmpresa")->count(), 0);
            QVERIFY(vazia.linhas().isEmpty());
            // Typing a description with no store chosen still lists nothing.
            QTest::keyClicks(achar<QLineEdit>(&vazia, "edtDescricao"), "SOFA");
            QVERIFY(vazia.linhas().isEmpty());
        }
        parceiro();
        empresaDaRede(4, QStringLiteral("ARMAZÉM"), false);
        produtoDaLoja(4, 1, "SOFÁ OUTRO", "1,00", "1,00", "N");
        estoqueDaLoja(4, 1, 1, 99, 99);
        TFrmConsultaEstoque tela;
        mostrar(tela);
        auto* cb = achar<QComboBox>(&tela, "cbEmpresa");
        QCOMPARE(cb->count(), 2);
        QCOMPARE(cb->itemText(0), QString("ARMAZÉM")); // by name
        // With two partners, neither is preselected, and the list stays empty until one is chosen.
        QCOMPARE(cb->currentIndex(), -1);
        QVERIFY(tela.linhas().isEmpty());
        cb->setCurrentIndex(1);
        QCOMPARE(chaves(tela), QList<int>({1, 2, 5, 7}));
        cb->setCurrentIndex(0);
        // ARMAZÉM has only product 1, and its single stock row gives 99.
        QCOMPARE(chaves(tela), QList<int>({1}));
        QCOMPARE(tela.linhas().first().estoque, qint64(99));
        // A store without an update date leaves both gaps of the label empty.
        QCOMPARE(achar<QLabel>(&tela, "lblAtualizacao")->text(), QString("Atualizado em:  às "));
        cb->setCurrentIndex(-1);
        // Clearing the choice empties the list again.
        QVERIFY(tela.linhas().isEmpty());
    }

    void descriptionBox()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parceiro();
        TFrmConsultaEstoque tela;
        mostrar(tela);
        auto* edt = achar<QLineEdit>(&tela, "edtDescricao");
        // Typed text is upper-cased, and the list is rebuilt on each keystroke.
        QTest::keyClicks(edt, "a");
        QCOMPARE(edt->text(), QString("A"));
        // Products of the store with stock but those in the recycle bin, deleted ones too;
        // "SOFÁ RETRÁTIL" holds no plain A.
        QCOMPARE(chaves(tela), QList<int>({2, 3, 7}));
        // "AM" matches only CAMA CASAL.
        QTest::keyClicks(edt, "m");
        QCOMPARE(chaves(tela), QList<int>({2}));
        edt->clear();
        // An empty box lists the deleted POLTRONA but not CADEIRA from the recycle bin, so the
        // result differs from the opening list 1, 2, 5, 7.
        QCOMPARE(chaves(tela), QList<int>({1, 2, 3, 7}));
        QTest::keyClick(edt, Qt::Key_Return);
        QCOMPARE(tela.focusWidget(), tela.grade());
        QVERIFY(logs().isEmpty());
    }

    void filterPanel()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parceiro();
        TFrmConsultaEstoque tela;
        mostrar(tela);
        auto* painel = achar<QFrame>(&tela, "pnlFiltros");
        auto* edt = achar<QLineEdit>(&tela, "edtFiltro");
        QVERIFY(!painel->isVisible());
        // F3 on the screen opens the panel with Descrição chosen and the edit focused, limited to
        // 20 characters.
        QTest::keyClick(&tela, Qt::Key_F3);
        QVERIFY(painel->isVisible());
        QVERIFY(achar<QRadioButton>(&tela, "rbDescricao")->isChecked());
        QVERIFY(edt->hasFocus());
        QCOMPARE(edt->maxLength(), 20);

        QTest::keyClicks(edt, "poltr");
        // Return runs the search, logs it with the upper-cased text, closes the panel and focuses
        // the grid; POLTR matches only the deleted POLTRONA.
        QTest::keyClick(edt, Qt::Key_Return);
        QCOMPARE(chaves(tela), QList<int>({3}));
        QCOMPARE(logs().last(), QString("Tentou Localizar Produto de Descrição -> POLTR"));
        QVERIFY(!painel->isVisible());
        QCOMPARE(tela.focusWidget(), tela.grade());

        // Up and Down move between the choices without wrapping; each empties the edit.
        achar<QPushButton>(&tela, "btnFiltros")->click();
        QTest::keyClicks(edt, "X");
        QTest::keyClick(edt, Qt::Key_Up);
        QTest::keyClick(edt, Qt::Key_Up);
        QTest::keyClick(edt, Qt::Key_Up);
        QVERIFY(achar<QRadioButton>(&tela, "rbCodigo")->isChecked());
        QCOMPARE(edt->text(), QString());
        QTest::keyClicks(edt, "7");
        QTest::keyClick(edt, Qt::Key_Return);
        // Código 7 finds BANCO alone.
        QCOMPARE(chaves(tela), QList<int>({7}));
        QCOMPARE(logs().last(), QString("Tentou Localizar Produto de Código -> 7"));

        // A price choice: points go away on entry, the money format comes back on exit.
        achar<QPushButton>(&tela, "btnFiltros")->click();
        QTest::keyClick(edt, Qt::Key_Down); // "Valor de Venda 1"
        QVERIFY(achar<QRadioButton>(&tela, "rbValorVenda1")->isChecked());
        QTest::keyClicks(edt, "1234,56");
        achar<QComboBox>(&tela, "cbOrdem")->setFocus();
        QCOMPARE(edt->text(), QString("1.234,56"));
        edt->setFocus();
        QCOMPARE(edt->text(), QString("1234,56"));
        // The formatted text is put back before Return; only SOFÁ RETRÁTIL has a first price of
        // 1.234,56.
        edt->setText("1.234,56");
        QTest::keyClick(edt, Qt::Key_Return);
        QCOMPARE(chaves(tela), QList<int>({1}));
        QCOMPARE(logs().last(), QString("Tentou Localizar Produto de Valor de Venda 1 -> 1.234,56"));

        // "0,00" lists every product of the store (recycle bin left out).
        achar<QPushButton>(&tela, "btnFiltros")->click();
        QTest::keyClick(edt, Qt::Key_Down);
        QTest::keyClick(edt, Qt::Key_Down); // "Valor de Venda 2"
        achar<QComboBox>(&tela, "cbOrdem")->setFocus();
        // An untouched price edit shows 0,00 once focus leaves it.
        QCOMPARE(edt->text(), QString("0,00"));
        edt->setFocus();
        QTest::keyClick(edt, Qt::Key_Return);
        QCOMPARE(chaves(tela), QList<int>({1, 2, 3, 7}));

        // "Data de Cadastro" writes no audit row.
        const int antes = logs().size();
        achar<QPushButton>(&tela, "btnFiltros")->click();
        achar<QRadioButton>(&tela, "rbDataCadastro")->click();
        // Clicking a choice sends focus back to the edit.
        QCOMPARE(tela.focusWidget(), edt);
        QTest::keyClicks(edt, "10/01/2026");
        QTest::keyClick(edt, Qt::Key_Return);
        QVERIFY(tela.linhas().isEmpty()); // the exchange never fills the date
        QCOMPARE(logs().size(), antes);

        // A text the column can't take: the error, the list closed, the panel left open.
        achar<QPushButton>(&tela, "btnFiltros")->click();
        achar<QRadioButton>(&tela, "rbCodigo")->click();
        QTest::keyClicks(edt, "12A");
        QTest::keyClick(edt, Qt::Key_Return);
        // The error dialog quotes the rejected text.
        QVERIFY(d.last().contains("12A"));
        QCOMPARE(d.shown().last().kind, MessageKind::Error);
        QVERIFY(tela.linhas().isEmpty());
        QVERIFY(painel->isVisible());
        // A failed search logs nothing.
        QCOMPARE(logs().size(), antes);

        // Esc closes the panel, as does "x".
        QTest::keyClick(edt, Qt::Key_Escape);
        QVERIFY(!painel->isVisible());
        achar<QPushButton>(&tela, "btnFiltros")->click();
        achar<QPushButton>(&tela, "btnFecharFiltros")->click();
        QVERIFY(!painel->isVisible());
    }

    void sortIsSavedPerUserAndKeepsTheRow()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parceiro();
        Sql("INSERT INTO USUARIO (LOGIN) VALUES ('JOAO')").exec();
        {
            TFrmConsultaEstoque tela;
            mostrar(tela);
            auto* cb = achar<QComboBox>(&tela, "cbOrdem");
            // There are seven sort choices, and Código is the default when nothing is saved.
            QCOMPARE(cb->count(), 7);
            QCOMPARE(cb->itemText(0), QString("Código"));
            QCOMPARE(cb->itemText(6), QString("Valor Varejo"));
            QCOMPARE(cb->currentIndex(), 0);
            // In Código order (1, 2, 5, 7), row 1 is CAMA CASAL.
            tela.grade()->selectRow(1); // CAMA CASAL
            cb->setCurrentIndex(1);     // "Descrição"
            // By description the order is BANCO, CADEIRA, CAMA CASAL, SOFÁ RETRÁTIL; the selection
            // follows CAMA CASAL to row 2, and index 1 is saved at once.
            QCOMPARE(chaves(tela), QList<int>({7, 5, 2, 1}));
            QCOMPARE(tela.grade()->currentIndex().row(), 2); // still on CAMA CASAL
            QCOMPARE(ordemSalva("ADMIN"), 1);
            // The two price items sort by the two price columns.
            cb->setCurrentIndex(5); // "Valor Atacado": Venda1 R$
            // Venda1 values 50,00, 500,00, 800,00 and 1.234,56 give 5, 2, 7, 1, so prices compare
            // as numbers; a text sort would put 1.234,56 first.
            QCOMPARE(chaves(tela), QList<int>({5, 2, 7, 1}));
            cb->setCurrentIndex(6); // "Valor Varejo": Venda 2 R$
            // Venda 2 values 60,00, 80,00, 900,00 and 1.600,00 give 5, 7, 1, 2.
            QCOMPARE(chaves(tela), QList<int>({5, 7, 1, 2}));
            cb->setCurrentIndex(4); // "Qtd. Acabada": Estoque
            // Stock totals 1, 4, 5 and 7 give the same order as Venda 2.
            QCOMPARE(chaves(tela), QList<int>({5, 7, 1, 2}));
            QCOMPARE(ordemSalva("ADMIN"), 4);
            // A new list keeps the chosen order.
            QTest::keyClicks(achar<QLineEdit>(&tela, "edtDescricao"), "A");
            // Only BANCO, POLTRONA and CAMA CASAL hold an A, and they come out by stock 4, 5, 7.
            QCOMPARE(chaves(tela), QList<int>({7, 3, 2}));
            // Index 1 is saved before the screen is destroyed at the end of this block.
            cb->setCurrentIndex(1);
        }
        // The same user finds the order again; another user has their own.
        TFrmConsultaEstoque denovo;
        mostrar(denovo);
        QCOMPARE(achar<QComboBox>(&denovo, "cbOrdem")->currentText(), QString("Descrição"));
        QCOMPARE(chaves(denovo), QList<int>({7, 5, 2, 1}));
        // The next screen reads JOAO's row, which was inserted with only a login, and falls back
        // to Código.
        Sessao::atual().usuario = "JOAO";
        TFrmConsultaEstoque outro;
        mostrar(outro);
        QCOMPARE(achar<QComboBox>(&outro, "cbOrdem")->currentIndex(), 0);
        QCOMPARE(chaves(outro), QList<int>({1, 2, 5, 7}));
        // The product list shares the column.
        QCOMPARE(ordemSalva("ADMIN"), 1);
        // Changing the sort writes no audit row.
        QVERIFY(logs().isEmpty());
    }
};

// Generates the main() that runs the slots; the moc include supplies the meta-object code for the
// class defined in this source file.
QTEST_MAIN(TstConsultaEstoqueTela)
#include "tst_consultaestoque_tela.moc"
