/*
 * Tests the raw-material screens: the list TFrmMateria, the editor TFrmCadMateria and the report
 * TFrmRelMateria, each against a fresh TestDatabase. ScriptedDialogs answers questions from a
 * queue and records every question and message. setModalOpener replaces showing the editor, so a
 * callback fills fields and clicks buttons while the dialog is modal, then returns its result.
 * Rows are seeded straight into MATERIA; a row in ANULACAO marks a material deleted. Checks read
 * back MATERIA, LOG and the list's model.
 */
#include "Dialogs.h"
#include "Materia.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "QuantidadeEdit.h"
#include "UnitCadMateria.h"
#include "UnitMateria.h"
#include "UnitRelMateria.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Inserts one material with unit 'MT' and returns its generated key through RETURNING. The
// quantities are Brazilian-format text such as "1,000". They are parsed by Money::parse and
// dereferenced, so every caller passes text that parses.
int materia(const QString& descricao, const QString& qtd = "1,000", const QString& avisar = "0,500")
{
    Sql q("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA, AVISAR) VALUES (:D, :Q, 'MT', :A) RETURNING ID_MATERIA");
    q.bind("D", descricao).bind("Q", *Money::parse(qtd)).bind("A", *Money::parse(avisar)).exec();
    // The statement yields one row; next() must move onto it before the key can be read.
    q.next();
    return q.integer("ID_MATERIA");
}

// Fills the editor's four text boxes, found by object name. It presses nothing, so no validation
// runs until Confirmar is triggered.
void preencher(QWidget* ed, const QString& desc, const QString& qtd, const QString& avisar, const QString& un)
{
    achar<QLineEdit>(ed, "edtDescricao")->setText(desc);
    achar<QLineEdit>(ed, "edtQtdEstoque")->setText(qtd);
    achar<QLineEdit>(ed, "edtAvisar")->setText(avisar);
    achar<QLineEdit>(ed, "edtUnMedida")->setText(un);
}

// Reads the description of the list's current row through the model, by field name.
QString linhaAtualDescricao(TFrmMateria& f)
{
    return f.modelo()->valor(f.linhaAtual(), "DESCRICAO").toString();
}

} // namespace

class TstMateria : public QObject {
    Q_OBJECT
private slots:
    void cleanup()
    {
        // Qt Test calls cleanup after each test function. Emptying both hooks keeps a callback
        // that captured a finished test's locals from being called by the next test.
        setModalOpener({});
        setReportViewer({});
    }

    void newAlterViewCancel()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        TFrmMateria lista;
        mostrar(lista);
        QString titulo, codigo, qtdMostrada;

        // New.
        setModalOpener([&](QDialog* ed) -> int {
            // Runs inside the Include click, while the editor is modal. Everything captured here
            // is set before the click returns.
            titulo = ed->windowTitle();
            codigo = achar<QLabel>(ed, "lblCodigo")->text();
            preencher(ed, "ESPUMA D33", "12,5", "2", "M3");
            d.answer(false); // no other material
            // Confirming saves the material and asks about another one. The No queued above closes
            // the editor, and its result is returned as exec would return it.
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        achar<QPushButton>(&lista, "btnIncluir")->click();
        QCOMPARE(titulo, QString("Nova Matéria-Prima"));
        QCOMPARE(codigo, QString("O Código será Atribuído Automáticamente"));
        QCOMPARE(d.questions(), QStringList{"Matéria-Prima Cadastrada com Sucesso! Deseja Cadastrar Outra Matéria-Prima?"});
        // Only one material exists, so a single next() reaches it.
        Sql q("SELECT * FROM MATERIA");
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text("DESCRICAO"), QString("ESPUMA D33"));
        // The typed "12,5" is stored and read back with three decimals as 12,500; the warning "2"
        // becomes 2,000.
        QCOMPARE(q.money("QTD_ESTOQUE").format(3), QString("12,500"));
        QCOMPARE(q.money("AVISAR").format(3), QString("2,000"));
        QCOMPARE(q.text("UN_MEDIDA"), QString("M3"));
        QCOMPARE(logs(), QStringList{"Incluiu Matéria-Prima de Descrição -> (ESPUMA D33)"});
        QCOMPARE(lista.modelo()->rowCount(), 1);
        QCOMPARE(lista.modelo()->texto(0, "QTD_ESTOQUE"), QString("12,500"));

        // Alter: three decimals are kept.
        setModalOpener([&](QDialog* ed) -> int {
            titulo = ed->windowTitle();
            // The editor opens with the stored quantity in three-decimal form, checked below as
            // 12,500.
            qtdMostrada = achar<QLineEdit>(ed, "edtQtdEstoque")->text();
            // A dot for thousands and three decimals are accepted; the grid shows the same text
            // back after saving.
            achar<QLineEdit>(ed, "edtQtdEstoque")->setText("1.234,567");
            achar<QPushButton>(ed, "btnConfirmar")->click();
            return ed->result();
        });
        achar<QPushButton>(&lista, "btnAlterar")->click();
        QCOMPARE(titulo, QString("Alterar Matéria-Prima"));
        QCOMPARE(qtdMostrada, QString("12,500"));
        // A confirmed alteration leaves OP at "A"; only the cancel below empties it.
        QCOMPARE(lista.OP, QString("A"));
        QCOMPARE(d.messages().last(), QString("Matéria-Prima Alterada com Sucesso!"));
        QCOMPARE(lista.modelo()->texto(0, "QTD_ESTOQUE"), QString("1.234,567"));

        // View by double click, then cancel: OP is emptied, the next Alter is 'A' again.
        bool painelAtivo = true, confirmarAtivo = true;
        setModalOpener([&](QDialog* ed) -> int {
            titulo = ed->windowTitle();
            painelAtivo = achar<QFrame>(ed, "pnlCampos")->isEnabled();
            confirmarAtivo = achar<QPushButton>(ed, "btnConfirmar")->isEnabled();
            achar<QPushButton>(ed, "btnCancelar")->click();
            return ed->result();
        });
        auto* grade = achar<QTableView>(&lista, "dbgPrin");
        // Row 0, column 1 of the grid's model; a double click there opens the record for viewing,
        // with fields and Confirm disabled.
        emit grade->doubleClicked(grade->model()->index(0, 1));
        QCOMPARE(titulo, QString("Ver Matéria-Prima"));
        QVERIFY(!painelAtivo);
        QVERIFY(!confirmarAtivo);
        QCOMPARE(lista.OP, QString());
        // The viewing opener is still installed, so this Alter dialog is cancelled too: the title
        // says Alter, yet OP ends empty.
        achar<QPushButton>(&lista, "btnAlterar")->click();
        QCOMPARE(titulo, QString("Alterar Matéria-Prima"));
        QCOMPARE(lista.OP, QString());
        // Only the inclusion and the alteration were logged; viewing and cancelling write nothing
        // to LOG.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM LOG"), 2);
    }

    void validationOrderAndTexts()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int excluida = materia("COLA");
        // COLA now counts as deleted, yet its description stays taken, as the duplicate check
        // below shows.
        Sql("INSERT INTO ANULACAO (ID_MATERIA) VALUES (:ID)").bind("ID", excluida).exec();

        // The editor is opened directly in inclusion mode ("I") with an empty line, without a
        // list.
        TFrmCadMateria ed("I", {});
        mostrar(ed);
        // Each call clears the recorded texts and queues No for a possible question about another
        // material. It then invokes Confirmar through the meta-object system and returns the first
        // recorded text, or an empty string when nothing was said.
        auto confirmar = [&] {
            d.clear();
            d.answer(false);
            QMetaObject::invokeMethod(&ed, "Confirmar");
            return d.texts().value(0);
        };
        // Everything empty but the unit: the description is checked first, and focus goes to its
        // box.
        preencher(&ed, "", "", "", "UN");
        QCOMPARE(confirmar(), QString("Descrição da Matéria-Prima Inválida!"));
        QCOMPARE(ed.focusWidget(), achar<QLineEdit>(&ed, "edtDescricao"));
        achar<QLineEdit>(&ed, "edtDescricao")->setText("COLA");
        // With a description, the warning level is checked before the quantity.
        QCOMPARE(confirmar(), QString("Informe Quando Avisar que o Estoque está no Fim!"));
        QCOMPARE(ed.focusWidget(), achar<QLineEdit>(&ed, "edtAvisar"));
        achar<QLineEdit>(&ed, "edtAvisar")->setText("1");
        // An empty quantity becomes zero on screen and the confirmation stops there, silently;
        // the second one goes on, here to the duplicate check: a deleted material's
        // description is taken too.
        QCOMPARE(confirmar(), QString());
        // The empty quantity was replaced by 0,000 on screen, and nothing was inserted: only the
        // seeded COLA exists.
        QCOMPARE(achar<QLineEdit>(&ed, "edtQtdEstoque")->text(), QString("0,000"));
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM MATERIA"), 1);
        QCOMPARE(confirmar(), QString("Esta Matéria-Prima Já Esta Cadastrada ou Já foi excluída do Sistema!"));
        // Two rows with that description (an older database) are refused all the same.
        Sql("INSERT INTO MATERIA (DESCRICAO) VALUES ('COLA')").exec();
        QCOMPARE(confirmar(), QString("Esta Matéria-Prima Já Esta Cadastrada ou Já foi excluída do Sistema!"));
        // Inch marks become a double quote, apostrophes are kept as typed.
        achar<QLineEdit>(&ed, "edtDescricao")->setText("PREGO 2'' D'ÁGUA");
        QCOMPARE(confirmar(), QString("Matéria-Prima Cadastrada com Sucesso! Deseja Cadastrar Outra Matéria-Prima?"));
        // In SQL, 'PREGO 2" D''ÁGUA' is the text PREGO 2" D'ÁGUA. The typed two apostrophes after
        // 2 became one double quote, the single one stayed, and the quantity is still the zero set
        // earlier.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM MATERIA WHERE DESCRICAO = 'PREGO 2\" D''ÁGUA' AND QTD_ESTOQUE = 0"), 1);
    }

    void alterKeepingTheDescriptionSkipsTheDuplicateCheck()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int id = materia("ESPUMA");
        // Editor state matching the stored row: key, then description, quantity, unit and warning
        // level.
        LinhaMateria l{id, {"ESPUMA", *Money::parse("1"), "MT", *Money::parse("0,5")}};
        TFrmCadMateria ed("A", l);
        mostrar(ed);
        achar<QLineEdit>(&ed, "edtAvisar")->setText("0,750");
        QMetaObject::invokeMethod(&ed, "Confirmar");
        // Exactly one text: the unchanged description is not compared with the existing ESPUMA,
        // which is the row itself. The untouched quantity, with no stock moved, raises no
        // question.
        QCOMPARE(d.texts(), QStringList{"Matéria-Prima Alterada com Sucesso!"});
        QCOMPARE(logs(), QStringList{"Alterou Matéria-Prima de Descrição -> (ESPUMA)"});
    }

    // Purchases and production move the stock while an editor is open. Confirming an
    // alteration with the quantity as it was shown keeps those movements; a quantity typed
    // over it is a count corrected by hand and replaces the stock.
    void alterKeepsStockMovedMeanwhileUnlessRecounted_data()
    {
        // The quantity typed over the shown one; empty means left as shown.
        QTest::addColumn<QString>("digitada");
        // The answer queued for the question about stock that moved.
        QTest::addColumn<bool>("resposta");
        // QTD_ESTOQUE expected afterwards, in three-decimal form.
        QTest::addColumn<QString>("esperada");
        // Shown 10,000; a purchase of 2,500 and a production taking 0,750 come in meanwhile.
        // Left as shown, the user is asked whether 10,000 is a count: No keeps what moved.
        QTest::newRow("quantity as shown, kept") << "" << false << "11,750";
        // Answering Yes makes the shown 10,000 the count, dropping the 11,750 that moved in.
        QTest::newRow("quantity as shown, a count") << "" << true << "10,000";
        // A typed quantity asks nothing; the queued answer goes unused and the typed count
        // replaces the stock.
        QTest::newRow("recounted") << "9,125" << true << "9,125";
        QTest::newRow("recounted to zero") << "0" << true << "0,000";
    }

    void alterKeepsStockMovedMeanwhileUnlessRecounted()
    {
        QFETCH(QString, digitada);
        QFETCH(bool, resposta);
        QFETCH(QString, esperada);
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int id = materia("ESPUMA", "10,000", "1,000");
        LinhaMateria l{id, {"ESPUMA", *Money::parse("10"), "MT", *Money::parse("1")}};
        TFrmCadMateria ed("A", l);
        mostrar(ed);
        QCOMPARE(achar<QLineEdit>(&ed, "edtQtdEstoque")->text(), QString("10,000"));
        // 10,000 + 2,500 = 12,500 stored, then 12,500 − 0,750 = 11,750. These change MATERIA while
        // the editor still shows 10,000.
        Materias::entrada(id, *Money::parse("2,5"));
        Materias::consumo(id, *Money::parse("0,75"));
        achar<QLineEdit>(&ed, "edtAvisar")->setText("3,000");
        if (!digitada.isEmpty())
            achar<QLineEdit>(&ed, "edtQtdEstoque")->setText(digitada);
        d.answer(resposta);
        QMetaObject::invokeMethod(&ed, "Confirmar");
        QCOMPARE(d.messages(), QStringList{"Matéria-Prima Alterada com Sucesso!"});
        // The question quotes both the moved 11,750 and the shown 10,000, and is asked only when
        // the quantity was left as shown.
        QCOMPARE(d.questions(),
                 digitada.isEmpty() ? QStringList{"O Estoque desta Matéria-Prima Mudou para 11,750 Enquanto a Tela Estava "
                                                  "Aberta! Deseja Gravar 10,000 como a Quantidade em Estoque?"}
                                    : QStringList());
        Sql q("SELECT QTD_ESTOQUE, AVISAR FROM MATERIA WHERE ID_MATERIA = :ID");
        q.bind("ID", id).exec();
        QVERIFY(q.next());
        QCOMPARE(q.money("QTD_ESTOQUE").format(3), esperada);
        // The new warning level is saved in every case, whatever happens to the quantity.
        QCOMPARE(q.money("AVISAR").format(3), QString("3,000"));
    }

    // Altering opens on the description, so what is typed goes there and Enter moves on.
    void alterOpensOnTheFirstBox()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int id = materia("ESPUMA");
        LinhaMateria l{id, {"ESPUMA", *Money::parse("1"), "MT", *Money::parse("0,5")}};
        TFrmCadMateria ed("A", l);
        mostrar(ed);
        auto* descricao = achar<QLineEdit>(&ed, "edtDescricao");
        QCOMPARE(ed.focusWidget(), descricao);
        // End clears any selection and puts the cursor last, so " D33" is appended instead of
        // replacing the description.
        QTest::keyClick(descricao, Qt::Key_End);
        QTest::keyClicks(descricao, " D33");
        // Return moves focus to the quantity box without confirming: no message, no log line.
        QTest::keyClick(ed.focusWidget(), Qt::Key_Return);
        QCOMPARE(descricao->text(), QString("ESPUMA D33"));
        QCOMPARE(ed.focusWidget(), achar<QLineEdit>(&ed, "edtQtdEstoque"));
        QVERIFY(d.texts().isEmpty());
        QVERIFY(logs().isEmpty());
    }

    void deleteAsksWritesRecycleBinAndLandsOnNextRow()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int a = materia("A-ESPUMA");
        materia("B-TECIDO");
        const int c = materia("C-COLA");
        TFrmMateria lista;
        mostrar(lista);
        QCOMPARE(lista.modelo()->rowCount(), 3);

        // Saying No changes nothing.
        lista.grade()->selectRow(0);
        // The queued No refuses the question, so ANULACAO stays empty.
        d.answer(false);
        achar<QPushButton>(&lista, "btnExcluir")->click();
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO"), 0);

        // With nothing queued, the deletion goes ahead, as the checks below expect.
        lista.grade()->selectRow(0);
        achar<QPushButton>(&lista, "btnExcluir")->click();
        QCOMPARE(d.questions().last(), QString("Deseja Realmente Excluir essa Matéria-Prima?"));
        QCOMPARE(d.messages().last(), QString("Matéria-Prima Excluída com Sucesso!"));
        // Deletion only adds A-ESPUMA's key to ANULACAO; the log quotes its code and description.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO WHERE ID_MATERIA = :K", {{"K", a}}), 1);
        QCOMPARE(logs().last(), QString("Excluiu Matéria-Prima de Código -> %1 (A-ESPUMA)").arg(a));
        QCOMPARE(lista.modelo()->rowCount(), 2);
        // The deleted row is gone, and the current row is the one that followed it, B-TECIDO, now
        // first.
        QCOMPARE(linhaAtualDescricao(lista), QString("B-TECIDO"));

        // The last row: the list comes back on its first row.
        lista.grade()->selectRow(1);
        // Row 1 is C-COLA, the last one. After it is deleted the list returns to its first row,
        // B-TECIDO.
        achar<QPushButton>(&lista, "btnExcluir")->click();
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO WHERE ID_MATERIA = :K", {{"K", c}}), 1);
        QCOMPARE(lista.modelo()->rowCount(), 1);
        QCOMPARE(linhaAtualDescricao(lista), QString("B-TECIDO"));
    }

    void rightsAndEmptyListGateTheButtons()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        {
            // With no rows, Include alone is enabled; Alter and Delete need a current row.
            TFrmMateria vazia;
            mostrar(vazia);
            QVERIFY(achar<QPushButton>(&vazia, "btnIncluir")->isEnabled());
            QVERIFY(!achar<QPushButton>(&vazia, "btnAlterar")->isEnabled());
            QVERIFY(!achar<QPushButton>(&vazia, "btnExcluir")->isEnabled());
        }
        materia("ESPUMA");
        // Denying the include and delete rights leaves Alter enabled on a list with a row.
        Sessao::atual().INCLUI = false;
        Sessao::atual().EXCLUI = false;
        TFrmMateria lista;
        mostrar(lista);
        QVERIFY(!achar<QPushButton>(&lista, "btnIncluir")->isEnabled());
        QVERIFY(achar<QPushButton>(&lista, "btnAlterar")->isEnabled());
        QVERIFY(!achar<QPushButton>(&lista, "btnExcluir")->isEnabled());
        // The keys obey the same rights.
        bool abriu = false;
        setModalOpener([&](QDialog*) -> int { abriu = true; return 0; });
        // F2 opens nothing while including is denied, and Insert still opens a dialog: each key
        // follows the rights that apply to it.
        QTest::keyClick(&lista, Qt::Key_F2);
        QVERIFY(!abriu);
        QTest::keyClick(&lista, Qt::Key_Insert);
        QVERIFY(abriu);
    }

    void sortOrderIsRestoredForTheUser()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        // Quantities 5, 9 and 1. Key order puts B first, and ordering by quantity puts C (1)
        // first.
        materia("B", "5");
        materia("A", "9");
        materia("C", "1");
        {
            TFrmMateria lista;
            mostrar(lista);
            QCOMPARE(achar<QComboBox>(&lista, "cbOrdem")->currentIndex(), 0);
            QCOMPARE(lista.modelo()->texto(0, "DESCRICAO"), QString("B")); // by key
            achar<QComboBox>(&lista, "cbOrdem")->setCurrentIndex(2); // "Qtd. no Estoque"
            QCOMPARE(lista.modelo()->texto(0, "DESCRICAO"), QString("C"));
        }
        // The first list was destroyed at the end of its block. A new one opens on the order
        // chosen there, so the choice outlives the window.
        TFrmMateria outra;
        mostrar(outra);
        QCOMPARE(achar<QComboBox>(&outra, "cbOrdem")->currentText(), QString("Qtd. no Estoque"));
        QCOMPARE(outra.modelo()->texto(0, "DESCRICAO"), QString("C"));
        // "Avisar Restando" sorts by the warning level, not by the unit column.
        achar<QComboBox>(&outra, "cbOrdem")->setCurrentIndex(3);
        // The sorted column is compared with the one the model maps to AVISAR.
        QCOMPARE(outra.modelo()->colunaOrdenada(), outra.modelo()->colunaDoCampo("AVISAR"));
    }

    void filterPanelSearches()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        materia("ESPUMA D33", "2,000");
        materia("TECIDO", "2,000");
        // The deleted ESPUMA VELHA has quantity 7, so only the quantity search leaves it out.
        const int excl = materia("ESPUMA VELHA", "7");
        Sql("INSERT INTO ANULACAO (ID_MATERIA) VALUES (:ID)").bind("ID", excl).exec();
        TFrmMateria lista;
        mostrar(lista);
        // The list leaves out the deleted material: 2 of 3 rows.
        QCOMPARE(lista.modelo()->rowCount(), 2);
        achar<QPushButton>(&lista, "btnFiltros")->click();
        QCOMPARE(achar<QLabel>(&lista, "lblFiltros")->text(), QString("Filtros:"));
        auto* edt = achar<QLineEdit>(&lista, "edtFiltro");
        QVERIFY(edt->hasFocus());
        QTest::keyClick(edt, Qt::Key_Down); // "Descrição"
        QTest::keyClicks(edt, "espuma");
        // Typed in lower case, the filter shows upper case.
        QCOMPARE(edt->text(), QString("ESPUMA"));
        QTest::keyClick(edt, Qt::Key_Return);
        // The search includes deleted materials.
        QCOMPARE(lista.modelo()->rowCount(), 2);
        QCOMPARE(logs().last(), QString("Tentou Localizar Matéria-Prima de Descrição -> ESPUMA"));
        // A search hides the filter panel again.
        QVERIFY(!achar<QFrame>(&lista, "pnlFiltros")->isVisible());

        achar<QPushButton>(&lista, "btnFiltros")->click();
        QTest::keyClick(edt, Qt::Key_Down);
        QTest::keyClick(edt, Qt::Key_Down);
        QTest::keyClick(edt, Qt::Key_Down); // stays on the last choice
        QTest::keyClicks(edt, "2,000");
        QTest::keyClick(edt, Qt::Key_Return);
        // ESPUMA D33 and TECIDO have 2,000; the deleted material's 7 doesn't match.
        QCOMPARE(lista.modelo()->rowCount(), 2);
        QCOMPARE(logs().last(), QString("Tentou Localizar Matéria-Prima de Quantidade no Estoque -> 2,000"));

        achar<QPushButton>(&lista, "btnFiltros")->click();
        QTest::keyClicks(edt, "X' OR 1=1 --");
        QTest::keyClick(edt, Qt::Key_Return); // a code that isn't a number
        // The text is refused as an invalid value with a message, as the expected text shows.
        QVERIFY(d.messages().last().contains("não é um valor válido"));
    }

    void keyboardHabits()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        materia("ESPUMA");
        // Edit screen: Enter moves to the next field; on a button it presses it; F12 cancels.
        TFrmCadMateria ed("I", {});
        mostrar(ed);
        auto* desc = achar<QLineEdit>(&ed, "edtDescricao");
        desc->setFocus();
        // Return on the description box moves to the quantity box, the next in order.
        QTest::keyClick(desc, Qt::Key_Return);
        QCOMPARE(ed.focusWidget(), achar<QLineEdit>(&ed, "edtQtdEstoque"));
        // Focus colouring: navy while focused, white after.
        QCOMPARE(ed.focusWidget()->palette().color(QPalette::Base), QColor(0, 0, 128));
        QCOMPARE(desc->palette().color(QPalette::Base), QColor(Qt::white));
        QTest::keyClick(&ed, Qt::Key_F12);
        // F12 cancels the editor without confirming.
        QVERIFY(ed.cancelado());

        // List: Enter on the grid opens the record for viewing.
        TFrmMateria lista;
        mostrar(lista);
        QString titulo;
        // The opener records the title and returns 0 without clicking anything.
        setModalOpener([&](QDialog* e) -> int { titulo = e->windowTitle(); return 0; });
        lista.grade()->setFocus();
        QTest::keyClick(lista.grade(), Qt::Key_Return);
        QCOMPARE(titulo, QString("Ver Matéria-Prima"));
    }

    void report()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        // Company name and the wide-logo flag come from PARAMETROS, and the report content must
        // carry them.
        Sql("UPDATE PARAMETROS SET NOME_FANTASIA = 'MÓVEIS BOA VISTA', LOGORELLARGO = 'S'").exec();
        QList<ReportContent> vistos;
        // Report contents are collected here instead of being shown.
        setReportViewer([&](const ReportContent& r) { vistos << r; });

        TFrmRelMateria rel;
        mostrar(rel);
        // Empty database: no preview.
        achar<QCheckBox>(&rel, "chkPalavras")->setChecked(true);
        achar<QLineEdit>(&rel, "edtPalavras")->setText("ESPUMA");
        // On an empty database the user is told nothing was found, no content reaches the viewer,
        // and the printing is logged anyway.
        rel.Imprimir();
        QCOMPARE(d.messages().last(), QString("Nenhum Registro Encontrado!"));
        QVERIFY(vistos.isEmpty());
        QCOMPARE(logs().last(), QString("Imprimiu Relatório de Matéria-Prima"));

        materia("ESPUMA D33");
        materia("TECIDO SUEDE");
        const int excl = materia("ESPUMA VELHA");
        materia("COLA");
        Sql("INSERT INTO ANULACAO (ID_MATERIA) VALUES (:ID)").bind("ID", excl).exec();

        // The words are split at "/": ESPUMA matches ESPUMA D33 and ESPUMA VELHA, SUEDE matches
        // TECIDO SUEDE, and COLA matches neither.
        achar<QLineEdit>(&rel, "edtPalavras")->setText("ESPUMA / SUEDE");
        rel.Imprimir();
        rel.Imprimir(); // a second printing counts again
        QCOMPARE(vistos.size(), 2);
        const ReportContent& r = vistos[1];
        QCOMPARE(r.title, QString("Relatório de Matéria-Prima"));
        QCOMPARE(r.filter, QString("Filtro: ESPUMA / SUEDE"));
        QCOMPARE(r.company, QString("MÓVEIS BOA VISTA"));
        QVERIFY(r.wideLogo);
        // The deleted ESPUMA VELHA is printed too; lines[0] and lines[1] hold descriptions in cell
        // 1.
        QCOMPARE(r.detailCount(), 3); // deleted ones included
        QCOMPARE(r.lines[0].cells[1], QString("ESPUMA D33"));
        QCOMPARE(r.lines[1].cells[1], QString("ESPUMA VELHA"));
        QCOMPARE(r.summary, QStringList{"TOTAL DE MATÉRIA-PRIMA: 3"});
        // Both printings give the same total, so the count of one doesn't carry into the next.
        QCOMPARE(vistos[0].summary, vistos[1].summary);

        // Neither box: told, and everything printed.
        achar<QCheckBox>(&rel, "chkPalavras")->setChecked(false);
        // With no box ticked, a message warns that everything will be printed: all four materials,
        // the deleted one included.
        rel.Imprimir();
        QCOMPARE(d.messages().last(), QString("Nenhuma Opção de Filtragem Selecionada, Será Impresso o Relatório de Todos as Matérias!"));
        QCOMPARE(vistos.last().detailCount(), 4);
        QCOMPARE(vistos.last().filter, QString("Filtro: T O D A S   A S   M A T É R I A S"));

        // One material chosen; ticking one box unticks the other.
        TFrmRelMateria rel2;
        mostrar(rel2);
        achar<QCheckBox>(&rel2, "chkPalavras")->setChecked(true);
        achar<QCheckBox>(&rel2, "chkPredefinidas")->setChecked(true);
        QVERIFY(!achar<QCheckBox>(&rel2, "chkPalavras")->isChecked());
        auto* cb = achar<QComboBox>(&rel2, "cbMateria");
        // The combo lists the three undeleted materials plus the "all" entry, so the deleted one
        // can't be chosen.
        QCOMPARE(cb->count(), 4); // the undeleted three and "all"
        // Items end with " - " and the description; matching the end finds COLA whatever precedes
        // it.
        cb->setCurrentIndex(cb->findText(" - COLA", Qt::MatchEndsWith));
        rel2.Imprimir();
        QCOMPARE(vistos.last().detailCount(), 1);
        QCOMPARE(vistos.last().lines[0].cells[1], QString("COLA"));

        // Rendered on the page size of the parameters.
        QTemporaryDir dir;
        // The second report's content is written as a PDF into a temporary directory that removes
        // itself; the call must return 1.
        QCOMPARE(ReportLayout::writePdf(vistos[1], dir.filePath("m.pdf")), 1);
    }
};

QTEST_MAIN(TstMateria)
#include "tst_materia.moc"
