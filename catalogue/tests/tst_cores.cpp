/*
 * Drives the colour and upholstery-colour registers through their list and editor windows against
 * a test database. Message boxes are answered by ScriptedDialogs, and child windows are run by
 * Roteiro scripts keyed by window name. Data-driven slots run once per Lado through porLado,
 * because both registers sit behind the ListaCores and EditorCores bases and differ only in
 * tables, window names and texts. The helpers read links and recipes straight from the link and
 * recipe tables, so tests see what was actually written, including under the key an editor
 * reserves on opening. AUX_ALTERACAO holds alter-session changes until confirm or cancel, and
 * cleanup clears the modal opener after each slot.
 */
#include "Dialogs.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadCores.h"
#include "UnitCadEstofados.h"
#include "UnitCores.h"
#include "UnitEstofados.h"
#include "UnitVinculo.h"
#include "WidgetDialogs.h"

#include <QFrame>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

using RegistroCores::Lado;

// Registers Lado with the meta-type system so it can be a QTest data column and a QFETCH value.
Q_DECLARE_METATYPE(RegistroCores::Lado)

namespace {

// Returns the generated set key through RETURNING. The price is fixed because tests only need the
// key.
int conjunto(const QString& d) { return inserir("INSERT INTO CONJUNTO (DESCRICAO, VALOR_VENDA) VALUES (:D, 10) RETURNING ID_CONJUNTO", d); }
// Lets data-driven slots build fixtures for either side with one call.
int cor(Lado l, const QString& nome) { return l == Lado::Cor ? novaCor(nome) : novoEstofado(nome); }

// The links of a colour as "P5", "C2" (product 5, set 2), sorted.
QStringList vinculosDe(Lado l, int chave)
{
    // Both tables hold ID_PRODUTO and ID_CONJUNTO. A non-zero set key makes the entry "C",
    // otherwise it is "P", so product 5 and set 5 stay distinct.
    Sql q(l == Lado::Cor ? "SELECT ID_PRODUTO, ID_CONJUNTO FROM COR_PRODUTO WHERE ID_COR = :K"
                         : "SELECT ID_PRODUTO, ID_CONJUNTO FROM COR_ESTOFADO WHERE ID_ESTOFADO = :K");
    q.bind("K", chave).exec();
    QStringList out;
    while (q.next())
        out << (q.integer("ID_CONJUNTO") ? QString("C%1").arg(q.integer("ID_CONJUNTO")) : QString("P%1").arg(q.integer("ID_PRODUTO")));
    // Sorting makes comparisons independent of row order; "C" entries come before "P".
    out.sort();
    return out;
}

// The recipe of a colour as "material=quantity".
QStringList receitaDe(Lado l, int chave)
{
    Sql q(l == Lado::Cor ? "SELECT ID_MATERIA, DURACAO FROM MATERIA_COR WHERE ID_COR = :K ORDER BY ID_MATERIA"
                         : "SELECT ID_MATERIA, DURACAO FROM MATERIA_ESTOFADO WHERE ID_ESTOFADO = :K ORDER BY ID_MATERIA");
    q.bind("K", chave).exec();
    QStringList out;
    while (q.next())
        out << QString("%1=%2").arg(q.integer("ID_MATERIA")).arg(q.money("DURACAO").format(3));
    return out;
}

// A picker script: adds the given keys (with a quantity for recipes), then closes.
std::function<void(QDialog*)> adicionar(QList<int> chaves, const QString& quantidade = {}, bool conjuntos = false)
{
    // Captures by value because the script runs later, when Roteiro opens the picker, after this
    // call has returned.
    return [=](QDialog* d) {
        auto* p = qobject_cast<TFrmVinculo*>(d);
        // Switching to the set radio changes the candidate list to product sets before any key is
        // looked up.
        if (conjuntos)
            achar<QRadioButton>(p, "rbConjuntos")->setChecked(true);
        for (int k : chaves) {
            // Looks up the grid row by the candidate key column that the link definition names. An
            // unoffered key fails the test instead of selecting a wrong row.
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
        // Closing the picker hands control back to the script that clicked the add button.
        clicar(p, "btnFechar");
    };
}

void preencher(QWidget* ed, const QString& nome, const QString& sigla)
{
    achar<QLineEdit>(ed, "edtCor")->setText(nome);
    achar<QLineEdit>(ed, "edtSigla")->setText(sigla);
}

// Returns the concrete list for a side behind the shared base. unique_ptr destroys it at the end
// of the slot.
std::unique_ptr<ListaCores> lista(Lado l)
{
    if (l == Lado::Cor)
        return std::make_unique<TFrmCores>();
    return std::make_unique<TFrmEstofados>();
}

// op is the mode letter. These tests pass "I" for a new record and "A" to alter one.
std::unique_ptr<EditorCores> editor(Lado l, const QString& op, const LinhaCor& linha)
{
    if (l == Lado::Cor)
        return std::make_unique<TFrmCadCores>(op, linha);
    return std::make_unique<TFrmCadEstofados>(op, linha);
}

// Shared body of the _data slots: one row per register.
void porLado()
{
    QTest::addColumn<Lado>("lado");
    QTest::newRow("cores") << Lado::Cor;
    QTest::newRow("estofados") << Lado::Estofado;
}

} // namespace

class TstCores : public QObject {
    Q_OBJECT
private slots:
    // Clears any opener a Roteiro left installed, so later slots start without a script.
    void cleanup() { setModalOpener({}); }

    void defaultRowIsProtected_data() { porLado(); }
    // Row 0 is the system default shown as XXXXX. Alterar and double-click must both be refused
    // with the same text, open no editor and leave OP empty. Excluir is refused before any
    // question is asked and writes nothing to ANULACAO.
    void defaultRowIsProtected()
    {
        QFETCH(Lado, lado);
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        cor(lado, "AZUL");
        Roteiro r;
        auto l = lista(lado);
        mostrar(*l);
        QCOMPARE(l->modelo()->texto(0, "COR"), QString("XXXXX"));
        l->grade()->selectRow(0);
        clicar(l.get(), "btnAlterar");
        emit l->grade()->doubleClicked(l->modelo()->index(0, 1));
        // One refusal for each of the two attempts.
        QCOMPARE(d.messages(), QStringList(2, "Impossível Alterar Essa Cor - Padrão do Sistema!"));
        QVERIFY(r.abertas.isEmpty());
        QCOMPARE(l->OP, QString());
        clicar(l.get(), "btnExcluir");
        QCOMPARE(d.texts().last(), QString("Impossível Excluir Essa Cor - Padrão do Sistema!"));
        QVERIFY(d.questions().isEmpty());
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
    }

    // New record through the list, with its links and recipe, then "another" that is
    // cancelled; then the record is deleted. The two registers, each with its own texts.
    void newAndDelete_data()
    {
        QTest::addColumn<Lado>("lado");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("pergunta");
        QTest::addColumn<QString>("logIncluiu");
        QTest::addColumn<QString>("perguntaExcluir");
        QTest::addColumn<QString>("excluida");
        QTest::addColumn<QString>("logExcluiu");
        QTest::newRow("cores") << Lado::Cor << "Nova Cor" << "Cor Cadastrada com Sucesso! Deseja Cadastrar Outra Cor?"
                               << "Incluiu Cor de Descrição -> (AZUL 2\")" << "Deseja Realmente Excluir essa Cor?"
                               << "Cor Excluída com Sucesso!" << "Excluiu Cor de Código -> %1 (AZUL 2\")";
        QTest::newRow("estofados") << Lado::Estofado << "Nova Cor de Estofado"
                                   << "Cor de Estofado Cadastrada com Sucesso! Deseja Cadastrar Outra Cor?"
                                   << "Incluiu Cor de Estofado de Descrição -> (AZUL 2\")"
                                   << "Deseja Realmente Excluir essa Cor de Estofado?" << "Cor de Estofado Excluída com Sucesso!"
                                   << "Excluiu Cor de Estofado de Código -> %1 (AZUL 2\")";
    }

    void newAndDelete()
    {
        QFETCH(Lado, lado);
        QFETCH(QString, titulo);
        QFETCH(QString, pergunta);
        QFETCH(QString, logIncluiu);
        QFETCH(QString, perguntaExcluir);
        QFETCH(QString, excluida);
        QFETCH(QString, logExcluiu);
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int cadeira = novoProduto("CADEIRA"), mesa = novoProduto("MESA");
        const int jogo = conjunto("JOGO");
        const int espuma = novaMateria("ESPUMA");
        // Roteiro finds scripts by window name, so each side needs its own product picker and
        // recipe picker names.
        const QString picker = lado == Lado::Cor ? "FrmProdutoCor" : "FrmEstofadoCor";
        const QString pickerMateria = lado == Lado::Cor ? "FrmMateriaCor" : "FrmMateriaEstofado";
        Roteiro r;
        int primeira = 0, segunda = 0;
        QString tituloVisto;
        int linhasNaTela = 0;
        // Runs inside the modal editor that btnIncluir opens. The picker script is reassigned
        // before each click because every click opens a window with the same name.
        r.telas[lado == Lado::Cor ? "FrmCadCores" : "FrmCadEstofados"] = [&](QDialog* dlg) {
            auto* ed = static_cast<EditorCores*>(dlg);
            tituloVisto = ed->windowTitle();
            // The editor reserves its key on opening, before saving, so links can be written under
            // it while editing.
            primeira = ed->chave();
            r.telas[picker] = adicionar({cadeira, mesa});
            clicar(ed, "btnAdicionarProduto");
            r.telas[picker] = adicionar({jogo}, {}, true);
            clicar(ed, "btnAdicionarProduto");
            r.telas[pickerMateria] = adicionar({espuma}, "2,5");
            clicar(ed, "btnAdicionarMateria");
            // Three links on screen: CADEIRA, MESA and set JOGO.
            linhasNaTela = ed->vinculosNaTela().size();
            // MESA is taken out of the list before saving: it is not saved.
            auto* g = achar<QTableView>(ed, "dbgProdutos");
            // Only a product row with MESA's key is selected. A set with the same number would
            // carry tipo 'C'.
            for (int i = 0; i < ed->vinculosNaTela().size(); ++i)
                if (ed->vinculosNaTela()[i].codigo == mesa && ed->vinculosNaTela()[i].tipo == u'P')
                    g->selectRow(i);
            clicar(ed, "btnRemoverProduto");
            // Lower case and two apostrophes are typed. The saved row is checked below as upper
            // case with one double quote, and the abbreviation as "AZ".
            preencher(ed, "azul 2''", "az");
            d.answer(true); // another one
            clicar(ed, "btnConfirmar");
            // The second colour: a link, then Cancel.
            segunda = ed->chave();
            r.telas[picker] = adicionar({cadeira});
            clicar(ed, "btnAdicionarProduto");
            r.telas[pickerMateria] = adicionar({espuma}, "1");
            clicar(ed, "btnAdicionarMateria");
            // Cancel must undo the link and recipe already written under the second key.
            clicar(ed, "btnCancelar");
        };
        auto l = lista(lado);
        mostrar(*l);
        clicar(l.get(), "btnIncluir");

        QCOMPARE(tituloVisto, titulo);
        QCOMPARE(linhasNaTela, 3);
        // Key 1 belongs to the default row, so a new colour gets a higher key.
        QVERIFY(primeira > 1);
        QCOMPARE(segunda, primeira + 1);
        const QString tabela = lado == Lado::Cor ? "COR" : "ESTOFADO";
        const QString chave = lado == Lado::Cor ? "ID_COR" : "ID_ESTOFADO";
        Sql q(comNomes("SELECT %1 AS K, COR, SIGLA FROM %2 WHERE %1 > 1", {chave, tabela})); // identifiers from the test's own list
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.integer("K"), primeira);  // the key reserved when the editor opened
        QCOMPARE(q.text("COR"), QString("AZUL 2\""));
        QCOMPARE(q.text("SIGLA"), QString("AZ"));
        QVERIFY(!q.next());
        QCOMPARE(vinculosDe(lado, primeira), (QStringList{QString("C%1").arg(jogo), QString("P%1").arg(cadeira)}));
        QCOMPARE(receitaDe(lado, primeira), QStringList{QString("%1=2,500").arg(espuma)});
        // The cancelled second colour left nothing under its key.
        QCOMPARE(vinculosDe(lado, segunda), QStringList{});
        QCOMPARE(receitaDe(lado, segunda), QStringList{});
        QCOMPARE(d.questions(), QStringList{pergunta});
        QCOMPARE(logs(), QStringList{logIncluiu});
        // An insert session leaves no journal rows behind.
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
        // The default row plus the new colour. The cancelled second one never reached the table.
        QCOMPARE(l->modelo()->rowCount(), 2);

        // Delete: No changes nothing; Yes writes the recycle bin and the audit row.
        l->grade()->selectRow(l->modelo()->linhaDaChave(chave, QString::number(primeira)));
        d.answer(false);
        clicar(l.get(), "btnExcluir");
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
        clicar(l.get(), "btnExcluir");
        QCOMPARE(d.questions().last(), perguntaExcluir);
        QCOMPARE(d.messages().last(), excluida);
        // identifiers from the test's own list
        QCOMPARE(contar(comNomes("SELECT COUNT(*) FROM ANULACAO WHERE %1 = :K", {chave}), {{"K", primeira}}), 1);
        QCOMPARE(logs().last(), logExcluiu.arg(primeira));
        // The deleted colour leaves the list, so only the default remains.
        QCOMPARE(l->modelo()->rowCount(), 1);
    }

    // A new record given up in any way leaves nothing under its reserved key.
    void givingUpANewColour_data()
    {
        QTest::addColumn<int>("modo");
        QTest::newRow("Cancelar") << 0;
        QTest::newRow("Esc") << 1;
        QTest::newRow("fechar a janela") << 2;
        QTest::newRow("destruído aberto") << 3;
    }

    void givingUpANewColour()
    {
        QFETCH(int, modo);
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int p = novoProduto("CADEIRA"), m = novaMateria("COLA");
        int chave = 0;
        {
            TFrmCadCores ed("I", {});
            chave = ed.chave();
            QVERIFY(chave > 1);
            // Links are written under the reserved key directly, as a picker would, so the
            // database holds them before the record is given up.
            Vinculos::adicionar(Vinculo::ProdutoCor, chave, p);
            Vinculos::adicionar(Vinculo::MateriaCor, chave, m, nullptr, Money::fromReais(1));
            QCOMPARE(vinculosDe(Lado::Cor, chave).size(), 1);
            // Modes 0 to 2 need a visible window to cancel, press Esc on or close.
            if (modo < 3)
                mostrar(ed);
            if (modo == 0)
                clicar(&ed, "btnCancelar");
            else if (modo == 1)
                QTest::keyClick(&ed, Qt::Key_Escape);
            else if (modo == 2)
                ed.close();
        }
        QCOMPARE(vinculosDe(Lado::Cor, chave), QStringList{});
        QCOMPARE(receitaDe(Lado::Cor, chave), QStringList{});
        // No COR row was ever written under the reserved key.
        QCOMPARE(contar("SELECT COUNT(*) FROM COR WHERE ID_COR = :K", {{"K", chave}}), 0);
        // The key is not handed out again.
        TFrmCadCores outro("I", {});
        QVERIFY(outro.chave() > chave);
    }

    // Two editors alter two colours at the same time; one cancels, the other confirms.
    void alterSessionsAreSeparate()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int azul = cor(Lado::Cor, "AZUL"), verde = cor(Lado::Cor, "VERDE");
        const int cadeira = novoProduto("CADEIRA"), mesa = novoProduto("MESA"), banco = novoProduto("BANCO");
        const int cola = novaMateria("COLA"), espuma = novaMateria("ESPUMA");
        Vinculos::adicionar(Vinculo::ProdutoCor, azul, mesa);                       // linked before
        Vinculos::adicionar(Vinculo::MateriaCor, azul, cola, nullptr, Money::fromReais(1));
        Roteiro r;
        TFrmCadCores a("A", {azul, {"AZUL", "S"}});
        TFrmCadCores b("A", {verde, {"VERDE", "S"}});
        QCOMPARE(a.windowTitle(), QString("Alterar Cor"));
        QCOMPARE(achar<QLineEdit>(&a, "edtCor")->text(), QString("AZUL"));
        // Alter mode loads existing links and recipe from the database: MESA and COLA.
        QCOMPARE(a.vinculosNaTela().size(), 1);
        QCOMPARE(a.materias()->rowCount(), 1);

        r.telas["FrmProdutoCor"] = adicionar({cadeira});
        clicar(&a, "btnAdicionarProduto");
        // b's picker runs the same FrmProdutoCor script, still set to CADEIRA, so CADEIRA is
        // linked to VERDE.
        clicar(&b, "btnAdicionarProduto");
        r.telas["FrmMateriaCor"] = adicionar({espuma}, "3");
        clicar(&a, "btnAdicionarMateria");
        // In the editor: MESA taken out of the list, COLA out of the recipe (at once).
        achar<QTableView>(&a, "dbgProdutos")->selectRow(1);
        QCOMPARE(a.vinculosNaTela()[1].codigo, mesa);
        clicar(&a, "btnRemoverProduto");
        achar<QTableView>(&a, "dbgMaterias")->selectRow(0);
        QCOMPARE(a.materias()->inteiro(0, "ID_MATERIA"), cola);
        clicar(&a, "btnRemoverMateria");
        // Recipe changes are written at once: only ESPUMA is stored while the editor is still
        // open.
        QCOMPARE(receitaDe(Lado::Cor, azul), QStringList{QString("%1=3,000").arg(espuma)});
        // Both sessions' pending link changes are journaled here until confirm or cancel.
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 3);

        // A picker's reload keeps what was taken out of the list.
        r.telas["FrmProdutoCor"] = adicionar({banco});
        clicar(&a, "btnAdicionarProduto");
        QCOMPARE(a.vinculosNaTela().size(), 2); // CADEIRA and BANCO, MESA stays out

        // Cancel reverses only a's journaled changes, leaving b's intact.
        clicar(&a, "btnCancelar");
        // Only a's additions are gone; MESA comes back, COLA stays removed.
        QCOMPARE(vinculosDe(Lado::Cor, azul), QStringList{QString("P%1").arg(mesa)});
        // ESPUMA was added during a's session, so cancel removes it as well, leaving the recipe
        // empty.
        QCOMPARE(receitaDe(Lado::Cor, azul), QStringList{});
        // b's link and journal row are untouched.
        QCOMPARE(vinculosDe(Lado::Cor, verde), QStringList{QString("P%1").arg(cadeira)});
        // Matched by CADEIRA's key and type 'P', this journal row is b's pending link.
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO WHERE ID = :K AND TIPO = 'P'", {{"K", cadeira}}), 1);

        achar<QLineEdit>(&b, "edtSigla")->setText("VD");
        clicar(&b, "btnConfirmar");
        QCOMPARE(d.messages().last(), QString("Cor Alterada com Sucesso!"));
        QCOMPARE(logs(), QStringList{"Alterou Cor de Descrição -> (VERDE)"});
        QCOMPARE(vinculosDe(Lado::Cor, verde), QStringList{QString("P%1").arg(cadeira)});
        // Confirm clears b's remaining journal row, so the table ends empty.
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
    }

    // Confirm makes the links match the list on screen, and keeps a link another
    // workstation added meanwhile.
    void confirmRewritesTheLinks()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int azul = cor(Lado::Cor, "AZUL");
        const int mesa = novoProduto("MESA"), banco = novoProduto("BANCO"), cadeira = novoProduto("CADEIRA");
        const int jogo = conjunto("JOGO");
        Vinculos::adicionar(Vinculo::ProdutoCor, azul, mesa);
        Vinculos::adicionar(Vinculo::ProdutoCor, azul, banco);
        Vinculos::adicionar(Vinculo::ConjuntoCor, azul, mesa); // set and product with the same number? told apart
        Vinculos::adicionar(Vinculo::ProdutoCor, azul, banco); // an old duplicate
        TFrmCadCores ed("A", {azul, {"AZUL", "S"}});
        // Four rows collapse to three on screen because the duplicate BANCO shows once, beside P
        // MESA and C MESA.
        QCOMPARE(ed.vinculosNaTela().size(), 3);
        ed.findChild<QTableView*>("dbgProdutos")->selectRow(0); // P MESA
        QCOMPARE(ed.vinculosNaTela()[0].codigo, mesa);
        QCOMPARE(ed.vinculosNaTela()[0].tipo, QChar('P'));
        clicar(&ed, "btnRemoverProduto");
        Vinculos::adicionar(Vinculo::ConjuntoCor, azul, jogo); // another workstation
        Vinculos::adicionar(Vinculo::ProdutoCor, azul, cadeira);
        achar<QLineEdit>(&ed, "edtCor")->setText("AZUL MARINHO");
        // Only what was removed on screen is deleted, and rows added elsewhere are left alone. The
        // result holds C JOGO, C MESA, one P BANCO and P CADEIRA; P MESA is gone.
        clicar(&ed, "btnConfirmar");
        QCOMPARE(d.texts(), QStringList{"Cor Alterada com Sucesso!"});
        QCOMPARE(vinculosDe(Lado::Cor, azul),
                 (QStringList{QString("C%1").arg(jogo), QString("C%1").arg(mesa), QString("P%1").arg(banco),
                              QString("P%1").arg(cadeira)}));
        QCOMPARE(contar("SELECT COUNT(*) FROM COR WHERE ID_COR = :K AND COR = 'AZUL MARINHO'", {{"K", azul}}), 1);
    }

    void validationOrderAndTexts_data()
    {
        QTest::addColumn<Lado>("lado");
        QTest::addColumn<QStringList>("textos"); // name, abbreviation, duplicate, saved, title, altered
        QTest::newRow("cores") << Lado::Cor
                               << QStringList{"Descrição da Cor Inválida!", "Abreviação para Impressão da Cor Inválida!",
                                              "Esta Cor Já Esta Cadastrado ou Já foi Excluída do Sistema!",
                                              "Cor Cadastrada com Sucesso! Deseja Cadastrar Outra Cor?", "Alterar Cor",
                                              "Cor Alterada com Sucesso!"};
        QTest::newRow("estofados")
            << Lado::Estofado
            << QStringList{"Descrição da Cor do Estofado Inválida!", "Abreviação para Impressão da Cor do Estofado Inválida!",
                           "Esta Cor de Estofado Já Esta Cadastrado ou Já foi Excluída do Sistema!",
                           "Cor de Estofado Cadastrada com Sucesso! Deseja Cadastrar Outra Cor?", "Alterar Cor de Estofado",
                           "Cor de Estofado Alterada com Sucesso!"};
    }
    void validationOrderAndTexts()
    {
        QFETCH(Lado, lado);
        QFETCH(QStringList, textos);
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        // VELHA goes into the recycle bin, so the duplicate check must still treat its name as
        // taken.
        const int velha = cor(lado, "VELHA");
        Sql(lado == Lado::Cor ? "INSERT INTO ANULACAO (ID_COR) VALUES (:K)" : "INSERT INTO ANULACAO (ID_ESTOFADO) VALUES (:K)")
            .bind("K", velha).exec();
        auto ed = editor(lado, "I", {});
        mostrar(*ed);
        // Each attempt starts with cleared dialogs and a No queued. A successful save then
        // declines "another", and the first text shown is returned.
        auto confirmar = [&] {
            d.clear();
            d.answer(false);
            // invokeMethod calls Confirmar by name, so it must be an invokable member.
            QMetaObject::invokeMethod(ed.get(), "Confirmar");
            return d.texts().value(0);
        };
        preencher(ed.get(), "", "");
        QCOMPARE(confirmar(), textos[0]);
        // Each refusal puts focus on the field at fault.
        QCOMPARE(ed->focusWidget(), achar<QLineEdit>(ed.get(), "edtCor"));
        achar<QLineEdit>(ed.get(), "edtCor")->setText("VELHA");
        QCOMPARE(confirmar(), textos[1]);
        QCOMPARE(ed->focusWidget(), achar<QLineEdit>(ed.get(), "edtSigla"));
        achar<QLineEdit>(ed.get(), "edtSigla")->setText("VL");
        // A deleted colour's name is taken too.
        QCOMPARE(confirmar(), textos[2]);
        QCOMPARE(ed->focusWidget(), achar<QLineEdit>(ed.get(), "edtCor"));
        // The name field caps input at 20 characters.
        QCOMPARE(achar<QLineEdit>(ed.get(), "edtCor")->maxLength(), 20);
        achar<QLineEdit>(ed.get(), "edtCor")->setText("NOVA");
        QCOMPARE(confirmar(), textos[3]);

        // Altering without changing the name skips the duplicate check.
        const int viva = cor(lado, "VIVA");
        auto alt = editor(lado, "A", {viva, {"VIVA", "VV"}});
        QCOMPARE(alt->windowTitle(), textos[4]);
        d.clear();
        // No answer is queued because alter mode asks nothing and only shows its success text.
        QMetaObject::invokeMethod(alt.get(), "Confirmar");
        QCOMPARE(d.texts(), QStringList{textos[5]});
    }

    void viewIsReadOnly()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int azul = cor(Lado::Cor, "AZUL");
        Vinculos::adicionar(Vinculo::ProdutoCor, azul, novoProduto("MESA"));
        Roteiro r;
        bool painel = true, confirmar = true, produtos = false;
        QString titulo;
        int linhas = 0;
        r.telas["FrmCadCores"] = [&](QDialog* dlg) {
            titulo = dlg->windowTitle();
            painel = achar<QFrame>(dlg, "pnlCampos")->isEnabled();
            confirmar = achar<QPushButton>(dlg, "btnConfirmar")->isEnabled();
            produtos = achar<QPushButton>(dlg, "btnProdutos")->isEnabled();
            linhas = static_cast<EditorCores*>(dlg)->vinculosNaTela().size();
            clicar(dlg, "btnCancelar");
        };
        TFrmCores l;
        mostrar(l);
        // Row 1 is AZUL; row 0 is the default.
        l.grade()->selectRow(1);
        // Double-clicking a normal row opens the editor in view mode.
        emit l.grade()->doubleClicked(l.modelo()->index(1, 1));
        QCOMPARE(titulo, QString("Ver Cor"));
        QVERIFY(!painel);
        QVERIFY(!confirmar);
        // The product-list button stays enabled even though the fields and Confirm are disabled.
        QVERIFY(produtos);
        QCOMPARE(linhas, 1);
        QCOMPARE(l.OP, QString());
        // Viewing leaves the stored link untouched.
        QCOMPARE(vinculosDe(Lado::Cor, azul).size(), 1);
    }

    void filterPanel()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int azul = cor(Lado::Cor, "AZUL");
        cor(Lado::Cor, "VERDE AZULADO");
        const int excl = cor(Lado::Cor, "AZUL VELHO");
        // AZUL VELHO goes into the recycle bin. The unfiltered list shows three rows: the default,
        // AZUL and VERDE AZULADO.
        Sql("INSERT INTO ANULACAO (ID_COR) VALUES (:K)").bind("K", excl).exec();
        TFrmCores l;
        mostrar(l);
        QCOMPARE(l.windowTitle(), QString("Cores de Produtos"));
        QCOMPARE(l.modelo()->rowCount(), 3);
        auto* edt = achar<QLineEdit>(&l, "edtFiltro");
        // Opens the filter panel, moves down the field list descer times from Código, types the
        // text and presses Return. One step down selects the Cor field.
        auto buscar = [&](int descer, const QString& texto) {
            clicar(&l, "btnFiltros");
            for (int i = 0; i < descer; ++i)
                QTest::keyClick(edt, Qt::Key_Down);
            QTest::keyClicks(edt, texto);
            QTest::keyClick(edt, Qt::Key_Return);
            return l.modelo()->rowCount();
        };
        QCOMPARE(buscar(1, "azul"), 2); // "Cor" contains, deleted ones left out
        QCOMPARE(logs().last(), QString("Tentou Localizar Cor de Cor -> AZUL"));
        // A Código search matches the key exactly.
        QCOMPARE(buscar(0, QString::number(azul)), 1);
        QCOMPARE(l.modelo()->texto(0, "COR"), QString("AZUL"));
        QCOMPARE(logs().last(), QString("Tentou Localizar Cor de Código -> %1").arg(azul));
        QCOMPARE(buscar(0, "X"), 0); // not a key
        QCOMPARE(buscar(0, ""), 3);  // empty: the whole list
    }
};

QTEST_MAIN(TstCores)
#include "tst_cores.moc"
