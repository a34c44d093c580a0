// Customer browser: start panel and categories, payment states, the final consumer's
// refusals, delete with a reason and recovery, search, sort order kept per user, and the
// customer reports (layouts, filters, the customers shown with their overdue debt).

#include "Clientes.h"
#include "Clock.h"
#include "ComboBusca.h"
#include "Dialogs.h"
#include "OrdemTela.h"
#include "RelatorioClientes.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "OutraEstacao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitClientes.h"
#include "UnitRelClientes.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCommandLinkButton>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Works like the register tests' helper, but the parameters come in a different order (spc,
// situacao, excluido, contato). The defaults give an active customer, not in SPC, with SITUACAO
// "O" and no contact.
void cliente(const QString& chave, const QString& nome, const QString& codigo, const QString& spc = "N",
             const QString& situacao = "O", const QString& excluido = "N", const QString& contato = {})
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, SPC, SITUACAO, EXCLUIDO, CONTATO, TIPO_PESSOA) "
             "VALUES (:K, :N, :C, :S, :T, :E, :CT, 'F')",
             {{"K", chave}, {"N", nome}, {"C", codigo}, {"S", spc}, {"T", situacao}, {"E", excluido}, {"CT", contato}});
}

// Picks a category on the start panel and waits for its list (or its refusal).
void categoria(TFrmClientes& f, const char* botao)
{
    // The click alone can return before the list or the "nothing found" message is in place. The
    // helper waits up to 3 s until the form's tmrProcesso timer reports it is no longer active,
    // and only then do the assertions run.
    achar<QCommandLinkButton>(&f, botao)->click();
    QTRY_VERIFY_WITH_TIMEOUT(!f.findChild<QObject*>("tmrProcesso")->property("active").toBool(), 3000);
}

// Reads a field from every row the model holds at that moment. In a paged list these are only the
// rows already fetched.
QStringList coluna(TFrmClientes& f, const QString& campo)
{
    QStringList out;
    for (int r = 0; r < f.modelo()->rowCount(); ++r)
        out << f.modelo()->texto(r, campo);
    return out;
}

bool escolher(TFrmClientes& f, const QString& chave)
{
    // Returns whether the key was found and made current.
    return f.selecionarChave(chave);
}

} // namespace

class TstClientesTela : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    // Clears the modal-opener and report-viewer hooks that Roteiro and setReportViewer install, so
    // one test's scripted screens and captured reports cannot reach the next test.
    void cleanup()
    {
        setModalOpener({});
        setReportViewer({});
        Clock::reset();
    }

    void inicioComContagens()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        TFrmClientes f;
        mostrar(f);
        // The fresh database holds only the final consumer, which gives (1) for all customers and
        // (0) in arrears. The collection button shows no count.
        QCOMPARE(achar<QCommandLinkButton>(&f, "btnTodos")->text(), QString("Todos os clientes - (1)"));
        QCOMPARE(achar<QCommandLinkButton>(&f, "btnEmAtraso")->text(), QString("Apenas clientes em atraso - (0)"));
        QCOMPARE(achar<QCommandLinkButton>(&f, "btnCobranca")->text(), QString("Apenas Clientes para Cobrança"));
        // The grid stays hidden until a category with rows is chosen.
        QVERIFY(!achar<QTableView>(&f, "dbgPrin")->isVisible());
        // An empty category goes back to the start panel.
        categoria(f, "btnEmAtraso");
        QCOMPARE(d.messages(), QStringList{"Nenhum registro encontrado!"});
        QCOMPARE(achar<QLabel>(&f, "lblStatus")->text(), QString("  ---  Selecione uma Opção  ---"));
        QCOMPARE(achar<QLabel>(&f, "lblProcesso")->text(), QString("Processo"));
        QVERIFY(!achar<QTableView>(&f, "dbgPrin")->isVisible());
        QVERIFY(!f.listaMostrada());
        // A category with rows shows the list.
        categoria(f, "btnTodos");
        QVERIFY(f.listaMostrada());
        QVERIFY(achar<QTableView>(&f, "dbgPrin")->isVisible());
        QCOMPARE(achar<QLabel>(&f, "lblTitulo")->text(), QString("Clientes -> Processo: Todos os clientes"));
    }

    void situacaoECores()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        cliente("111.111.111-11", "A SPC E ATRASO", "0001", "S", "A");
        cliente("222.222.222-22", "B ATRASO", "0002", "N", "A");
        cliente("333.333.333-33", "C A VENCER", "0003", "N", "V");
        TFrmClientes f;
        mostrar(f);
        categoria(f, "btnTodos");
        // The rows come in name order (A, B, C, Consumidor Final), and each label follows
        // auxStatus's precedence: SPC over arrears for A.
        QCOMPARE(coluna(f, "auxStatus"), (QStringList{"SPC", "Atraso", "A Vencer", "OK"}));
        // A search finds deleted customers too, shown as "CANCELADO" with "Recuperar".
        executar("UPDATE CLIENTE SET EXCLUIDO = 'S' WHERE ID_CLIENTE = '222.222.222-22'", {});
        achar<QPushButton>(&f, "btnFiltros")->click();
        // rbCampo1 is the default search field; it is the name field, as the comment on this line
        // notes.
        QVERIFY(achar<QRadioButton>(&f, "rbCampo1")->isChecked());   // "Nome / Razão Social"
        auto* busca = achar<QLineEdit>(&f, "edtFiltro");
        // The text is typed in lower case and matched against upper-case names. The title and the
        // audit line show it upper-cased as "ATRASO".
        busca->setText("atraso");
        QTest::keyClick(busca, Qt::Key_Return);
        QCOMPARE(coluna(f, "NOME"), (QStringList{"A SPC E ATRASO", "B ATRASO"}));
        // B was deleted after the list was loaded. The search reads it again, now labelled
        // "CANCELADO".
        QCOMPARE(coluna(f, "auxStatus"), (QStringList{"SPC", "CANCELADO"}));
        QCOMPARE(achar<QLabel>(&f, "lblTitulo")->text(), QString("Clientes -> Localizar Cliente (ATRASO)"));
        QCOMPARE(logs(), QStringList{"Tentou Localizar Cliente de Nome / Razão Social -> ATRASO"});
        escolher(f, "222.222.222-22");
        // btnRecuperar is shown only while a deleted customer is the current row.
        QVERIFY(achar<QPushButton>(&f, "btnRecuperar")->isVisible());
        escolher(f, "111.111.111-11");
        QVERIFY(!achar<QPushButton>(&f, "btnRecuperar")->isVisible());
    }

    void consumidorFinalRecusado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        Roteiro roteiro;
        TFrmClientes f;
        mostrar(f);
        categoria(f, "btnTodos");
        QVERIFY(escolher(f, Clientes::ConsumidorFinal));
        achar<QPushButton>(&f, "btnAlterar")->click();
        achar<QPushButton>(&f, "btnExcluir")->click();
        auto* grade = achar<QTableView>(&f, "dbgPrin");
        // A double-click on the final consumer's row would otherwise open it for editing. It is
        // refused with the same message as btnAlterar.
        emit grade->doubleClicked(grade->model()->index(grade->currentIndex().row(), 1));
        QCOMPARE(d.messages(), (QStringList{"Impossível Alterar Esse Cliente - Padrão do Sistema!",
                                            "Impossível Excluir Esse Cliente - Padrão do Sistema!",
                                            "Impossível Alterar Esse Cliente - Padrão do Sistema!"}));
        // All three refusals come before any question is asked or any screen is opened; Roteiro
        // records every screen opened.
        QVERIFY(d.questions().isEmpty());
        QVERIFY(roteiro.abertas.isEmpty());
    }

    void excluirERecuperar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        cliente("111.111.111-11", "ANA", "0001");
        cliente("222.222.222-22", "BIA", "0002");
        TFrmClientes f;
        mostrar(f);
        categoria(f, "btnTodos");
        escolher(f, "111.111.111-11");
        achar<QPushButton>(&f, "btnExcluir")->click();
        // The delete first asks for confirmation, and the reason panel opens only after the
        // scripted answer.
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir esse Cliente?"});
        QVERIFY(achar<QFrame>(&f, "pnlMotivo")->isVisible());
        auto* motivo = achar<QPlainTextEdit>(&f, "mmMotivo");
        QTest::keyClicks(motivo, "mudou de cidade");
        achar<QPushButton>(&f, "btnOkMotivo")->click();
        QCOMPARE(d.messages(), QStringList{"Cliente Excluído com Sucesso!"});
        // The typed reason is stored upper-cased.
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO), MOTIVO_CANCELAMENTO FROM CLIENTE WHERE ID_CLIENTE = '111.111.111-11'"),
                 QStringList{"S|MUDOU DE CIDADE"});
        QVERIFY(!coluna(f, "ID_CLIENTE").contains("111.111.111-11"));
        // The deleted row leaves the list and the next row, BIA, becomes current.
        QCOMPARE(f.chaveAtual(), QString("222.222.222-22"));
        QCOMPARE(achar<QCommandLinkButton>(&f, "btnInativos")->text(), QString("Apenas Clientes Inativos - (1)"));

        // Recovering takes the delete right.
        QAction* inativos = f.findChild<QAction*>("actInativos");
        inativos->trigger();
        QCOMPARE(coluna(f, "ID_CLIENTE"), QStringList{"111.111.111-11"});
        Sessao::atual().EXCLUI = false;
        inativos->trigger();
        // Without the delete right, btnRecuperar is disabled. Calling Recuperar() directly still
        // changes nothing, so the right is checked on both paths.
        QVERIFY(!achar<QPushButton>(&f, "btnRecuperar")->isEnabled());
        f.Recuperar();
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE WHERE EXCLUIDO = 'S'"), 1);
        Sessao::atual().EXCLUI = true;
        inativos->trigger();
        QVERIFY(achar<QPushButton>(&f, "btnRecuperar")->isEnabled());
        achar<QPushButton>(&f, "btnRecuperar")->click();
        // Recovery asks for its own confirmation before writing, and then reports success.
        QCOMPARE(d.questions().last(), QString("Deseja Realmente Recuperar esse Cliente? (Isso o Tornará Ativo Novamente)"));
        QCOMPARE(d.messages().last(), QString("Cliente Recuperado com Sucesso!"));
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO), MOTIVO_CANCELAMENTO FROM CLIENTE WHERE ID_CLIENTE = '111.111.111-11'"),
                 QStringList{"N|MUDOU DE CIDADE"});
        QCOMPARE(logs().mid(logs().size() - 2),
                 (QStringList{"Excluiu Cliente de CPF / CNPJ -> 111.111.111-11 (ANA)",
                              "Recuperou Cliente de CPF / CNPJ -> 111.111.111-11 (ANA)"}));
    }

    // Deleting or recovering a customer that another workstation re-keyed (or already deleted
    // or recovered) meanwhile changes no row: refused with what happened, no audit row, no
    // success, and the list catches up.
    void exclusaoERecuperacaoDeOutraEstacao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        cliente("111.111.111-11", "ANA", "0001");
        cliente("222.222.222-22", "BIA", "0002");
        cliente("333.333.333-33", "CAIO", "0003", "N", "O", "S");
        TFrmClientes f;
        mostrar(f);
        categoria(f, "btnTodos");
        escolher(f, "111.111.111-11");
        achar<QPushButton>(&f, "btnExcluir")->click();
        QTest::keyClicks(achar<QPlainTextEdit>(&f, "mmMotivo"), "mudou de cidade");
        // Runs one statement on a second connection to the same database file and waits for it,
        // failing the test if it reported an error. This makes a change the open form has not
        // seen.
        const auto outra = [&](const char* sql) {
            OutraEstacao b(t.path(), [sql](Database& db) { Sql(QString::fromLatin1(sql), db).exec(); });
            QVERIFY(b.terminar());
            QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        };
        // ANA is re-keyed after the reason was typed but before it is confirmed, so the delete
        // under the old key finds no row.
        outra("UPDATE CLIENTE SET ID_CLIENTE = '529.982.247-25' WHERE ID_CLIENTE = '111.111.111-11'");
        const QStringList antes = logs();
        d.clear();
        achar<QPushButton>(&f, "btnOkMotivo")->click();
        // Exactly one dialog appears, with RegistroAusente's text. There is no success message and
        // no audit line, and the only deleted row is still CAIO from the setup.
        QCOMPARE(d.texts(), QStringList{RegistroAusente::Texto});
        QCOMPARE(logs(), antes);
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE WHERE EXCLUIDO = 'S'"), 1);
        QVERIFY(!achar<QFrame>(&f, "pnlMotivo")->isVisible());
        // The panel closes and the list is read again, so it now shows the new key.
        QVERIFY(coluna(f, "ID_CLIENTE").contains("529.982.247-25"));

        // Deleted at the other workstation first: told it is deleted already, not deleted twice,
        // its reason kept.
        escolher(f, "222.222.222-22");
        achar<QPushButton>(&f, "btnExcluir")->click();
        QTest::keyClicks(achar<QPlainTextEdit>(&f, "mmMotivo"), "outro motivo");
        // The other workstation deletes BIA first, with a reason of its own. The form's delete
        // must report RegistroJaExcluido and leave the reason "FALECEU" in place.
        outra("UPDATE CLIENTE SET EXCLUIDO = 'S', MOTIVO_CANCELAMENTO = 'FALECEU' WHERE ID_CLIENTE = '222.222.222-22'");
        d.clear();
        achar<QPushButton>(&f, "btnOkMotivo")->click();
        QCOMPARE(d.texts(), QStringList{RegistroJaExcluido::Texto});
        QCOMPARE(logs(), antes);
        QCOMPARE(linhasDe("SELECT MOTIVO_CANCELAMENTO FROM CLIENTE WHERE ID_CLIENTE = '222.222.222-22'"), QStringList{"FALECEU"});

        // A deleted customer among the inactive ones is not offered a deletion: told it is
        // deleted already, nothing asked or written.
        f.findChild<QAction*>("actInativos")->trigger();
        escolher(f, "222.222.222-22");
        d.clear();
        // In the inactive list BIA is already deleted, so btnExcluir refuses at once, before
        // asking anything or opening the panel.
        achar<QPushButton>(&f, "btnExcluir")->click();
        QCOMPARE(d.texts(), QStringList{RegistroJaExcluido::Texto});
        QVERIFY(!achar<QFrame>(&f, "pnlMotivo")->isVisible());
        QCOMPARE(logs(), antes);

        // Recovered at the other workstation first.
        escolher(f, "333.333.333-33");
        // CAIO was deleted in the setup. Once the other workstation has recovered CAIO, the form's
        // recovery changes no row and reports RegistroAusente.
        outra("UPDATE CLIENTE SET EXCLUIDO = 'N' WHERE ID_CLIENTE = '333.333.333-33'");
        d.clear();
        achar<QPushButton>(&f, "btnRecuperar")->click();
        QCOMPARE(d.messages(), QStringList{RegistroAusente::Texto});
        QCOMPARE(logs(), antes);
    }

    void ordemEscolhidaVoltaAoAbrir()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        // With NOME_FANTASIA_CLIENTE at "S", index 4 must still be "Contato", as this line's
        // comment says.
        tParametros().set("NOME_FANTASIA_CLIENTE", "S");   // the trade-name column does not shift the sort
        cliente("111.111.111-11", "ANA", "0003", "N", "O", "N", "ZECA");
        cliente("222.222.222-22", "BIA", "0001", "N", "O", "N", "ALICE");
        {
            TFrmClientes f;
            mostrar(f);
            categoria(f, "btnTodos");
            achar<QComboBox>(&f, "cbOrdem")->setCurrentIndex(4);   // "Contato"
            // Sorted by contact, the final consumer comes first with its empty contact, then ALICE
            // and ZECA.
            QCOMPARE(coluna(f, "CONTATO"), (QStringList{"", "ALICE", "ZECA"}));
        }
        // After the first form is destroyed, the stored order for ORD_CLIENTES and ADMIN reads 4.
        // The second form opens with "Contato" already chosen.
        QCOMPARE(OrdenarTela("ORD_CLIENTES", "ADMIN"), 4);
        TFrmClientes f;
        mostrar(f);
        QCOMPARE(achar<QComboBox>(&f, "cbOrdem")->currentText(), QString("Contato"));
        categoria(f, "btnTodos");
        QCOMPARE(coluna(f, "CONTATO"), (QStringList{"", "ALICE", "ZECA"}));
        achar<QComboBox>(&f, "cbOrdem")->setCurrentIndex(1);   // "Código"
        // Switching to the code order sorts by COD_CLIENTE, which puts the final consumer's "0000"
        // first.
        QCOMPARE(coluna(f, "COD_CLIENTE"), (QStringList{"0000", "0001", "0003"}));
    }

    // A register of several pages opens with its first page only; the rest comes as the grid
    // asks (or as a key is looked for); a category or a search that finds nothing before the
    // list is shown keeps the start panel, and one shown keeps the rows it had.
    void listaGrandeEmPaginas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        // Two full pages plus 50 rows. With the final consumer the register holds n + 1 rows, so a
        // third page exists.
        const int n = 2 * RowModel::TamanhoPagina + 50;
        {
            // All the inserts reuse one prepared statement and are committed together at the end.
            Transaction tx;
            Sql q("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, SPC, SITUACAO, EXCLUIDO, TIPO_PESSOA) "
                  "VALUES (:K, :N, :C, 'N', 'O', 'N', 'F')");
            for (int i = 1; i <= n; ++i) {
                // Each i gives a distinct 11-digit string, 10000000001 upward. formatarChave turns
                // it into the key, and the last key is rebuilt the same way further down.
                const QString d11 = QString::number(10000000000LL + i);
                q.bind("K", Clientes::formatarChave(d11))
                    .bind("N", QString("CLIENTE %1").arg(i, 4, 10, QChar('0')))
                    .bind("C", QString("%1").arg(i, 4, 10, QChar('0')))
                    .exec();
            }
            tx.commit();
        }
        TFrmClientes f;
        mostrar(f);
        categoria(f, "btnEmAtraso");   // nothing yet: the start panel stays
        QVERIFY(!f.listaMostrada());
        categoria(f, "btnTodos");
        QVERIFY(f.listaMostrada());
        // Only the first page has been fetched, and more remains to be fetched.
        QCOMPARE(f.modelo()->rowCount(), RowModel::TamanhoPagina);
        QVERIFY(f.modelo()->canFetchMore());
        QCOMPARE(f.modelo()->texto(0, "NOME"), QString("CLIENTE 0001"));
        // A customer past the pages read is read on to.
        const QString ultimo = Clientes::formatarChave(QString::number(10000000000LL + n));
        QVERIFY(escolher(f, ultimo));
        // Selecting the last generated key fetches every remaining page: all n + 1 rows are loaded
        // and nothing is left to fetch.
        QCOMPARE(f.modelo()->rowCount(), n + 1);
        QVERIFY(!f.modelo()->canFetchMore());
        QCOMPARE(f.chaveAtual(), ultimo);

        // A category that finds nothing keeps the list and its row.
        d.clear();
        f.mostrarCategoria(Clientes::Categoria::SPC);
        // A category with no rows, once the list is shown, only says so; rows, current key and
        // title stay as they were.
        QCOMPARE(d.messages(), QStringList{"Nenhum registro encontrado!"});
        QCOMPARE(f.modelo()->rowCount(), n + 1);
        QCOMPARE(f.chaveAtual(), ultimo);
        QCOMPARE(achar<QLabel>(&f, "lblTitulo")->text(), QString("Clientes -> Processo: Todos os clientes"));

        // A search keeps the row it stood on; one that finds nothing empties the list shown and says so.
        achar<QPushButton>(&f, "btnFiltros")->click();
        auto* busca = achar<QLineEdit>(&f, "edtFiltro");
        busca->setText("CLIENTE 0");
        QTest::keyClick(busca, Qt::Key_Return);
        QCOMPARE(f.selecao().categoria, Clientes::Categoria::Busca);
        // The search for "CLIENTE 0" is expected to match all n generated names but not
        // "Consumidor Final". The current row stays on the last key, which is read on to again.
        QCOMPARE(f.chaveAtual(), ultimo);   // still listed: read on to it
        QCOMPARE(f.modelo()->rowCount(), n);
        d.clear();
        achar<QPushButton>(&f, "btnFiltros")->click();
        busca->setText("NINGUEM");
        QTest::keyClick(busca, Qt::Key_Return);
        QCOMPARE(d.messages(), QStringList{"Nenhum registro encontrado!"});
        // Unlike a category, a search that finds nothing leaves the list shown but empty, with the
        // title naming the search.
        QCOMPARE(f.modelo()->rowCount(), 0);
        QCOMPARE(achar<QLabel>(&f, "lblTitulo")->text(), QString("Clientes -> Localizar Cliente (NINGUEM)"));
    }

    void cobrancaPedeDias()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        cliente("111.111.111-11", "ANA", "0001");
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE) VALUES (1, '111.111.111-11')", {});
        // These instalments set only value and due date. The test expects both customers to be
        // listed with the column defaults.
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER_DETALHE, ID_RECEBER, VALOR, DATA_VENC) VALUES (1, 1, 10, :D)",
                 {{"D", QDate(2026, 5, 1)}});
        // registered after ANA, before her by name
        cliente("222.222.222-22", "ABEL", "0002");
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE) VALUES (2, '222.222.222-22')", {});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER_DETALHE, ID_RECEBER, VALOR, DATA_VENC) VALUES (2, 2, 10, :D)",
                 {{"D", QDate(2026, 5, 1)}});
        TFrmClientes f;
        mostrar(f);
        achar<QCommandLinkButton>(&f, "btnCobranca")->click();
        auto* dias = achar<QLineEdit>(&f, "edtDias");
        // The days field starts at "0".
        QCOMPARE(dias->text(), QString("0"));
        dias->setText("x");
        achar<QPushButton>(&f, "btnOkCobranca")->click();
        // The refusal is waited for with a timeout because it appears after the click returns. Its
        // text is the conversion error for "x", and no list is shown.
        QTRY_COMPARE_WITH_TIMEOUT(d.messages().size(), 1, 3000);
        QCOMPARE(d.messages().first(), QString("'x' não é um valor inteiro válido."));
        QVERIFY(!f.listaMostrada());
        achar<QCommandLinkButton>(&f, "btnCobranca")->click();
        // Thirty days back gives a limit of 16/05; both instalments, due on 01/05, fall on or
        // before it.
        dias->setText("30");
        QTest::keyClick(dias, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(f.listaMostrada(), 3000);
        // In the order the customers are walked, not sorted by name: the first page comes
        // before the whole register is read.
        QCOMPARE(coluna(f, "ID_CLIENTE"), (QStringList{"111.111.111-11", "222.222.222-22"}));
        QCOMPARE(achar<QLabel>(&f, "lblTitulo")->text(), QString("Clientes -> Processo: Apenas clientes para cobrança"));
    }

    void incluirPeloNavegador()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        tParametros().set("PADRAO_CNPJ", "N");
        cliente("111.111.111-11", "ANA", "0001");
        Roteiro roteiro;
        // Roteiro runs this script when the form opens the screen registered as "FrmCadClientes",
        // and records the name in abertas.
        roteiro.telas["FrmCadClientes"] = [](QDialog* ed) {
            // The 11 digits are typed bare; the key comes back formatted as "123.456.789-09".
            achar<QLineEdit>(ed, "edtCpf_Cnpj")->setText("12345678909");
            achar<QLineEdit>(ed, "edtNome")->setText("ZULMIRA");
            achar<QLineEdit>(ed, "edtRG_InscEst")->setText("1");
            achar<QPushButton>(ed, "btnConfirmar")->click();
        };
        TFrmClientes f;
        mostrar(f);
        categoria(f, "btnTodos");
        achar<QPushButton>(&f, "btnIncluir")->click();
        QCOMPARE(roteiro.abertas, QStringList{"FrmCadClientes"});
        QCOMPARE(f.chaveAtual(), QString("123.456.789-09"));
        // ANA, the final consumer and the new customer make 3.
        QCOMPARE(achar<QCommandLinkButton>(&f, "btnTodos")->text(), QString("Todos os clientes - (3)"));
    }

    void registradoNaJanelaPrincipal()
    {
        // registrarTelasReceivables registers both screens by the names criarTela looks up.
        registrarTelasReceivables();
        QVERIFY(telaRegistrada("TFrmClientes"));
        QVERIFY(telaRegistrada("TFrmRelClientes"));
    }

    // The browser opens the report by its registered name and hands it its current customer
    // and the list on its screen; opened from the main window it has neither.
    void relatorioAbertoPeloNavegador()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        registrarTelasReceivables();
        cliente("111.111.111-11", "ANA", "0001");
        cliente("222.222.222-22", "BIA", "0002");
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });
        TFrmClientes f;
        mostrar(f);
        categoria(f, "btnTodos");
        QVERIFY(escolher(f, "222.222.222-22"));
        Roteiro roteiro;
        QString escolhido;
        bool botaoTela = false;
        roteiro.telas["FrmRelClientes"] = [&](QDialog* rel) {
            // Inside the report screen, cbCliente already holds the browser's current customer,
            // and JvXPButton1 is shown. Clicking it prints the browser's list.
            escolhido = achar<ComboBusca>(rel, "cbCliente")->chaveEscolhida();
            botaoTela = !achar<QPushButton>(rel, "JvXPButton1")->isHidden();
            achar<QPushButton>(rel, "JvXPButton1")->click();
        };
        achar<QPushButton>(&f, "btnImprimir")->click();
        QCOMPARE(roteiro.abertas, QStringList{"FrmRelClientes"});
        QCOMPARE(escolhido, QString("222.222.222-22"));
        QVERIFY(botaoTela);
        QCOMPARE(vistos.size(), 1);
        QCOMPARE(vistos[0].title, QString("Relatório de Clientes  Mostrados na Tela"));
        QStringList nomes;
        for (const ReportLine& l : vistos[0].lines)
            nomes << l.cells.join('|');
        // The printed list holds every row on the browser's screen, ANA as well as BIA, not only
        // the chosen customer.
        QVERIFY2(nomes.join('\n').contains("ANA") && nomes.join('\n').contains("BIA"), qPrintable(nomes.join('\n')));

        // Opened by name from elsewhere: no list to print, no customer chosen.
        std::unique_ptr<QDialog> solto(criarTela("TFrmRelClientes"));
        mostrar(*solto);
        // Built by name with no browser, the screen hides the button for the browser's list and
        // chooses no customer.
        QVERIFY(!achar<QPushButton>(solto.get(), "JvXPButton1")->isVisible());
        QVERIFY(achar<ComboBusca>(solto.get(), "cbCliente")->chaveEscolhida().isEmpty());
    }

    // ---- reports

    void escolhaDoLayout_data()
    {
        QTest::addColumn<bool>("resumido");
        QTest::addColumn<bool>("porCidade");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("nenhum") << false << false << "Relatório de Clientes";
        QTest::newRow("resumido") << true << false << "Relatório Resumido de Clientes";
        // The by-city title appears only with the summary also ticked.
        QTest::newRow("resumido por cidade") << true << true << "Relatório de Clientes por Cidades";
    }
    void escolhaDoLayout()
    {
        QFETCH(bool, resumido);
        QFETCH(bool, porCidade);
        QFETCH(QString, titulo);
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        cliente("111.111.111-11", "ANA", "0001", "N", "O", "S");
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });
        TFrmRelClientes rel;
        mostrar(rel);
        QVERIFY(!achar<QPushButton>(&rel, "JvXPButton1")->isVisible());
        auto* porCid = achar<QCheckBox>(&rel, "chkClientesPorCidade");
        // The by-city box starts disabled. Setting it from code below does not depend on its being
        // enabled.
        QVERIFY(!porCid->isEnabled());
        achar<QCheckBox>(&rel, "chkResumido")->setChecked(resumido);
        porCid->setChecked(porCidade);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        QCOMPARE(vistos.size(), 1);
        QCOMPARE(vistos[0].title, titulo);
        // This is the filter text for a report with no filter chosen.
        QCOMPARE(vistos[0].filter, QString("T O D O S   O S   C L I E N T E S"));
        // Every customer, the deleted one and the final consumer included, by name.
        const QString todos = [&] {
            QStringList s;
            for (const ReportLine& l : vistos[0].lines)
                s << l.cells.join('|');
            return s.join('\n');
        }();
        // ANA is deleted, yet she is printed. Customers are shown as "(code) - name", and in name
        // order, so ANA comes before "Consumidor Final".
        QVERIFY(todos.contains("(0001) - ANA"));
        QVERIFY(todos.contains("(0000) - Consumidor Final"));
        QVERIFY(todos.indexOf("ANA") < todos.indexOf("Consumidor Final"));
        // Printing from the report screen writes this audit line.
        QCOMPARE(logs(), QStringList{"Imprimiu Relatório de Clientes"});
        // Unticking the summary unticks the by-city box.
        achar<QCheckBox>(&rel, "chkResumido")->setChecked(false);
        // Unticking the summary also unticks the by-city box.
        QVERIFY(!porCid->isChecked());
    }

    // A long customer list opens on its first customers while the whole is read, in each
    // layout: the first look is the report's lines of its first n customers (by name, then key),
    // and the report built with a first look is the one built without, a filter kept in both.
    void primeiraVistaDosClientes()
    {
        TestDatabase t;
        cliente("333.333.333-33", "BIA", "0003");
        cliente("111.111.111-11", "ANA", "0001");
        // The two BIAs are inserted out of key order. The report must break the name tie by key
        // and print 0002 before 0003.
        cliente("222.222.222-22", "BIA", "0002");   // same name, lower key: before the other BIA
        cliente("444.444.444-44", "CAIO", "0004");
        // Each line is encoded with its kind and its cells, so two reports compare equal only if
        // the kinds match as well.
        const auto linhas = [](const ReportContent& r) {
            QStringList s;
            for (const ReportLine& l : r.lines)
                s << QString::number(l.kind) + ':' + l.cells.join('|');
            return s;
        };
        using RelatorioClientes::Layout;
        for (const Layout layout : {Layout::Completo, Layout::Resumido, Layout::PorCidade}) {
            for (const bool soUm : {false, true}) {
                RelatorioClientes::Filtro f;
                if (soUm)
                    f.cliente = "222.222.222-22";
                ReportContent sem;
                // The report is first built without a first look. That result is the reference
                // every later build must equal.
                RelatorioClientes::montar(sem, layout, f);
                const QStringList todas = linhas(sem);
                // Each customer's first line names it: its position in the lines.
                QList<int> inicios;
                // A customer starts at a Detail line in the by-city layout and at a GroupHeader
                // line in the others. In both cases the first cell begins with "(".
                for (int i = 0; i < sem.lines.size(); ++i)
                    if (sem.lines[i].kind == (layout == Layout::PorCidade ? ReportLine::Detail : ReportLine::GroupHeader)
                        && sem.lines[i].cells.value(0).startsWith('('))
                        inicios << i;
                QStringList nomes;
                for (int i : inicios)
                    nomes << sem.lines[i].cells.value(0);
                QCOMPARE(nomes, soUm ? QStringList{"(0002) - BIA"}
                                     : (QStringList{"(0001) - ANA", "(0002) - BIA", "(0003) - BIA", "(0004) - CAIO",
                                                    "(0000) - Consumidor Final"}));
                // The counts try the first customer, two, all but one, all, and more than there
                // are. A count below 1 is skipped: with one customer, all but one is 0.
                for (int primeiras : {1, 2, int(inicios.size()) - 1, int(inicios.size()), 50}) {
                    if (primeiras < 1)
                        continue;
                    const QString caso = QString("%1 %2 %3").arg(int(layout)).arg(soUm).arg(primeiras);
                    QList<ReportContent> vistas;
                    ReportContent r;
                    r.title = "Relatório de Clientes";
                    // The same montar is called with the session database, a callback that
                    // receives the first look, and the number of customers that look should hold.
                    RelatorioClientes::montar(r, layout, f, Database::session(), [&](const ReportContent& v) { vistas << v; },
                                              primeiras);
                    // Asking for a first look must not change the full report: its lines and its
                    // columns equal those built without one.
                    QVERIFY2(linhas(r) == todas, qPrintable(caso));
                    QVERIFY2(r.columns.size() == sem.columns.size(), qPrintable(caso));
                    // The first look arrives once when the count is no more than the number of
                    // customers, and never when it is more. For example, with a single customer, 2
                    // and 50 give no first look.
                    QVERIFY2(vistas.size() == (primeiras <= inicios.size() ? 1 : 0), qPrintable(caso));
                    if (vistas.isEmpty())
                        continue;
                    // The first look ends where the next customer starts, or at the end when all
                    // are included. With five customers and 2 asked, it holds the lines before the
                    // third customer's first line.
                    const int ate = primeiras < inicios.size() ? inicios[primeiras] : int(todas.size());
                    QVERIFY2(linhas(vistas[0]) == todas.mid(0, ate), qPrintable(caso));
                    // The first look carries the title set on the report before montar.
                    QCOMPARE(vistas[0].title, r.title);
                }
            }
        }
    }

    void filtrosSemResultado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE) VALUES ('1', 'VENDEDOR UM', 'S')", {});
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE) VALUES ('2', 'VENDEDOR DOIS', 'S')", {});
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, CIDADE, ESTADO, ID_FUNCIONARIO) "
                 "VALUES ('111.111.111-11', 'ANA', '0001', 'BETIM', 'MG', '1')", {});
        int vistos = 0;
        setReportViewer([&](const ReportContent&) { ++vistos; });
        TFrmRelClientes rel;
        auto* cidades = achar<QComboBox>(&rel, "cbCidades");
        // ANA's city entry reads "BETIM-MG": the city and the state joined by '-'.
        cidades->setCurrentIndex(cidades->findText("BETIM-MG"));
        auto* vendedores = achar<QComboBox>(&rel, "cbRepresentante");
        vendedores->setCurrentIndex(vendedores->findText("VENDEDOR DOIS"));
        achar<QPushButton>(&rel, "btnImprimir")->click();
        // The city matches but seller two has none of its customers, so the filter combination
        // finds nothing: a message is shown and the viewer is never called.
        QCOMPARE(d.messages(), QStringList{"Nenhum Registro Encontrado!"});
        QCOMPARE(vistos, 0);
        vendedores->setCurrentIndex(vendedores->findText("VENDEDOR UM"));
        achar<QPushButton>(&rel, "btnImprimir")->click();
        QCOMPARE(vistos, 1);
        // With seller one the same city finds ANA, and the last report built starts with her.
        QVERIFY(rel.ultimoRelatorio().lines.first().cells.first().contains("ANA"));
    }

    // The city list: each city and state once, by city and then state, a blank one (NULL or
    // empty) read as empty; printing by city takes the customers of that city AND state.
    void cidadesPorCidadeEEstado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        // Key, city, state; '#' stands for NULL. The final consumer has neither.
        const QList<QStringList> clientes = {
            {"01", "#", "#"},        {"02", "#", "MG"},      {"03", "", ""},          {"04", "BETIM", "SP"},
            {"05", "BETIM", "MG"},   {"06", "BETIM", "#"},   {"07", "BETIM", "MG"},   {"08", "SÃO JOSÉ", "SC"},
            {"09", "SAO JOSE", "SP"}, {"10", "SAO JOSE DO RIO PRETO", "SP"}, {"11", "CONTAGEM", "MG"}, {"12", "BETIM", ""}};
        // COD_CLIENTE is set to the key, so the lines read "(05) - CLIENTE 05".
        for (const QStringList& c : clientes)
            executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, CIDADE, ESTADO) "
                     "VALUES (:K, :N, :K, NULLIF(:C, '#'), NULLIF(:E, '#'))",
                     {{"K", c[0]}, {"N", "CLIENTE " + c[0]}, {"C", c[1]}, {"E", c[2]}});
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });
        TFrmRelClientes rel;
        mostrar(rel);
        auto* cidades = achar<QComboBox>(&rel, "cbCidades");
        QStringList textos;
        for (int i = 0; i < cidades->count(); ++i)
            textos << cidades->itemText(i);
        // NULL and empty are both shown as empty, so 01, 03 and the final consumer fall under "-",
        // and BETIM with a NULL or an empty state falls under "BETIM-". The list is sorted by city
        // and then state, with the accented "SÃO JOSÉ" after the unaccented names.
        QCOMPARE(textos, (QStringList{"T O D A S   A S   C I D A D E S", "-", "-MG", "BETIM-", "BETIM-MG", "BETIM-SP",
                                      "CONTAGEM-MG", "SAO JOSE-SP", "SAO JOSE DO RIO PRETO-SP", "SÃO JOSÉ-SC"}));
        // The list opens on the entry for all cities.
        QCOMPARE(cidades->currentIndex(), 0);

        achar<QCheckBox>(&rel, "chkResumido")->setChecked(true);
        achar<QCheckBox>(&rel, "chkClientesPorCidade")->setChecked(true);
        const QList<std::pair<QString, QStringList>> casos = {
            {"BETIM-MG", {"(05) - CLIENTE 05", "(07) - CLIENTE 07"}},
            {"BETIM-", {"(06) - CLIENTE 06", "(12) - CLIENTE 12"}},
            {"-", {"(01) - CLIENTE 01", "(03) - CLIENTE 03", "(0000) - Consumidor Final"}},
            {"-MG", {"(02) - CLIENTE 02"}},
            {"SÃO JOSÉ-SC", {"(08) - CLIENTE 08"}}};
        // Each case prints by city with the summary, and compares the first cell of every line
        // with the customers expected for that city and state.
        for (const auto& [cidade, esperados] : casos) {
            cidades->setCurrentIndex(cidades->findText(cidade));
            QCOMPARE(cidades->currentText(), cidade);
            achar<QPushButton>(&rel, "btnImprimir")->click();
            QStringList nomes;
            for (const ReportLine& l : vistos.last().lines)
                nomes << l.cells.value(0);
            QCOMPARE(nomes, esperados);
        }
    }

    // A city past the list's first page is found by typing its name, and the report takes
    // that city in the state chosen, not its namesake in another state.
    void cidadeAlemDaPrimeiraPagina()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        for (int i = 0; i < 240; ++i) {
            // Each customer gets a city of its own ("CIDADE 000" to "CIDADE 239", all in MG) and
            // the code "1" followed by the last three digits: i = 230 gives key "0230", code
            // "1230" and city "CIDADE 230".
            const QString n = QString::number(i).rightJustified(4, '0');
            executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, CIDADE, ESTADO) VALUES (:K, :N, :CD, :C, 'MG')",
                     {{"K", n}, {"N", "CLIENTE " + n}, {"CD", "1" + n.mid(1)}, {"C", "CIDADE " + n.mid(1)}});
        }
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, CIDADE, ESTADO) "
                 "VALUES ('9999', 'OUTRO ESTADO', '9999', 'CIDADE 230', 'AC')",
                 {});
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });
        TFrmRelClientes rel;
        mostrar(rel);
        auto* cidades = achar<ComboBusca>(&rel, "cbCidades");
        // The AC entry is beyond the items the list has loaded, so findText does not see it yet.
        QCOMPARE(cidades->findText("CIDADE 230-AC"), -1);
        cidades->setFocus();
        // Typing in lower case finds the city and selects "CIDADE 230-AC", the entry of the same
        // city that comes first by state.
        QTest::keyClicks(cidades, "cidade 230");
        QCOMPARE(cidades->currentText(), QString("CIDADE 230-AC"));
        achar<QCheckBox>(&rel, "chkResumido")->setChecked(true);
        achar<QCheckBox>(&rel, "chkClientesPorCidade")->setChecked(true);
        achar<QPushButton>(&rel, "btnImprimir")->click();
        QCOMPARE(vistos.size(), 1);
        QCOMPARE(vistos.last().lines.size(), 1);
        // The report takes only that city in AC, so the MG customer with the same city name is not
        // printed.
        QCOMPARE(vistos.last().lines.first().cells.value(0), QString("(9999) - OUTRO ESTADO"));
        // The key moves the list there too; the entry after it is the same city's other state.
        QVERIFY(cidades->escolherChave("CIDADE 230-MG"));
        achar<QPushButton>(&rel, "btnImprimir")->click();
        QCOMPARE(vistos.last().lines.size(), 1);
        QCOMPARE(vistos.last().lines.first().cells.value(0), QString("(1230) - CLIENTE 0230"));
        QCOMPARE(cidades->itemText(cidades->currentIndex() - 1), QString("CIDADE 230-AC"));
    }

    void clientesMostradosComDividaAtrasada()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        cliente("111.111.111-11", "ANA", "0001");
        cliente("222.222.222-22", "BIA", "0002");
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE) VALUES (1, '111.111.111-11')", {});
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE) VALUES (2, '222.222.222-22')", {});
        const char* parcela = "INSERT INTO RECEBER_DETALHE (ID_RECEBER_DETALHE, ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR) "
                              "VALUES (GEN_ID(GEN_ID_RECEBER_DETALHE, 1), :R, :V, :D, 'S', :C)";
        executar(parcela, {{"R", 1}, {"V", QVariant::fromValue(*Money::parse("100,00"))}, {"D", QDate(2026, 5, 1)}, {"C", "S"}});
        executar(parcela, {{"R", 1}, {"V", QVariant::fromValue(*Money::parse("20,50"))}, {"D", QDate(2026, 6, 1)}, {"C", "S"}});
        // Rolled into the debt balance: no longer counted here.
        executar(parcela, {{"R", 2}, {"V", QVariant::fromValue(*Money::parse("80,00"))}, {"D", QDate(2026, 5, 1)}, {"C", "N"}});
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });
        TFrmClientes f;
        mostrar(f);
        categoria(f, "btnTodos");
        Roteiro roteiro;
        roteiro.telas["FrmRelClientes"] = [](QDialog* rel) {
            rel->show();
            QVERIFY(achar<QPushButton>(rel, "JvXPButton1")->isVisible());
            // The report screen opens on the browser's current customer, shown by name.
            QCOMPARE(achar<QComboBox>(rel, "cbCliente")->currentText(), QString("ANA"));
            achar<QPushButton>(rel, "JvXPButton1")->click();
        };
        escolher(f, "111.111.111-11");
        achar<QPushButton>(&f, "btnImprimir")->click();
        QCOMPARE(vistos.size(), 1);
        const ReportContent& r = vistos[0];
        QCOMPARE(r.title, QString("Relatório de Clientes  Mostrados na Tela"));
        // The report's filter is the browser's title for the list being shown.
        QCOMPARE(r.filter, QString("Clientes -> Processo: Todos os clientes"));
        QCOMPARE(r.lines.size(), 3);
        // ANA's two instalments are both due before 15/06: 100,00 + 20,50 = 120,50.
        QCOMPARE(r.lines[0].cells, (QStringList{"(0001) - ANA", "120,50"}));
        QCOMPARE(r.lines[1].cells, (QStringList{"(0002) - BIA", "0,00"}));
        QCOMPARE(r.lines[2].cells, (QStringList{"(0000) - Consumidor Final", "0,00"}));
        // The summary counts the three customers shown and totals their overdue debt: 120,50 +
        // 0,00 + 0,00.
        QCOMPARE(r.summary, (QStringList{"Quantidade de Clientes: 3", "TOTAL: R$ 120,50"}));
        // Printing the browser's list, unlike printing from the report screen's own button, writes
        // no audit line.
        QVERIFY(logs().isEmpty());
    }
};

QTEST_MAIN(TstClientesTela)
#include "tst_clientes_tela.moc"
