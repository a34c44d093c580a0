/*
 * Tests the recycle-bin screen TFrmAnulacoes and the Anulacoes functions behind it. A record
 * counts as deleted when a row in ANULACAO holds its key in that kind's column, and restoring it
 * removes that mark. The screen offers one radio button per kind. Clicking a button fills the grid
 * with the marked keys of live records. A double click or Enter asks for confirmation, restores
 * the selected row, shows a success message, writes an audit row and drops the row from the grid.
 * Each test opens a fresh TestDatabase, scripts the dialogs, grants all rights, builds rows with
 * Sql and then checks the model, the dialog texts, the audit log and the mark count.
 */
#include "Anulacoes.h"
#include "Dialogs.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitAnulacoes.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

// Lets the database assign the key and reads it back through RETURNING. next() must come before
// integer() so the query sits on the single returned row.
int materia(const QString& descricao)
{
    Sql q("INSERT INTO MATERIA (DESCRICAO) VALUES (:D) RETURNING ID_MATERIA");
    q.bind("D", descricao).exec();
    q.next();
    return q.integer("ID_MATERIA");
}

// What the raw-material list deletes with, and what it shows.
void excluirMateria(int id)
{
    // Deletes only by marking: the MATERIA row stays. Calling this twice for one key leaves two
    // marks, which keyMarkedTwiceLeavesAfterTheSecondRestore relies on.
    Sql("INSERT INTO ANULACAO (ID_MATERIA) VALUES (:ID)").bind("ID", id).exec();
}

QStringList listaDeMaterias()
{
    // Applies the same filter as the live list: any material with a mark is hidden. For example,
    // with COLA, ESPUMA and TECIDO where the last two are marked, only COLA is returned.
    Sql q("SELECT DESCRICAO FROM MATERIA WHERE ID_MATERIA NOT IN (SELECT ID_MATERIA FROM ANULACAO) ORDER BY DESCRICAO");
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text("DESCRICAO");
    return out;
}

// Reads column c of every row as the model's display text, so dates and amounts come back already
// formatted, such as "05/03/2024" or "1.234,50".
QStringList coluna(const RowModel* m, int c)
{
    QStringList out;
    for (int r = 0; r < m->rowCount(); ++r)
        out << m->data(m->index(r, c)).toString();
    return out;
}

// Selects the row first and then emits doubleClicked on its first cell, standing in for a mouse
// double click without any mouse events.
void duploClique(TFrmAnulacoes& bin, int linha)
{
    bin.grade()->selectRow(linha);
    emit bin.grade()->doubleClicked(bin.modelo()->index(linha, 0));
}

} // namespace

class TstAnulacoes : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function and calls setModalOpener with an empty value.
    void cleanup() { setModalOpener({}); }

    // Showing the screen loads no list, even though a marked material exists. Rows appear only
    // after a kind is chosen.
    void screenHasSixteenListsAndLoadsNoneOnShow()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        excluirMateria(materia("ESPUMA"));
        TFrmAnulacoes bin;
        mostrar(bin);
        QCOMPARE(bin.windowTitle(), QString("Restaurar Anulações (Lixeira)"));
        QStringList titulos;
        for (QRadioButton* rb : bin.findChildren<QRadioButton*>())
            titulos << rb->text();
        // The titles are compared in the order findChildren returns the radio buttons.
        QCOMPARE(titulos, (QStringList{"Clientes", "Usuários", "Matéria-Prima", "Funcionários", "Compras", "Cores de Produtos",
                                       "Pagamento de Funcionários", "Fornecedores", "Caixa", "Cheques", "Contas a Pagar",
                                       "Contas a Receber", "Pedidos", "Conjuntos", "Repasse de Produção", "Produtos"}));
        QVERIFY(!bin.listaAtual());
        QCOMPARE(bin.modelo()->rowCount(), 0);
        // Nothing to restore: no question.
        emit bin.grade()->doubleClicked(QModelIndex());
        QVERIFY(d.texts().isEmpty());
        achar<QPushButton>(&bin, "btnSair")->click();
        QVERIFY(!bin.isVisible());
    }

    void deletedRawMaterialIsListedAndRestored()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        materia("COLA");
        const int espuma = materia("ESPUMA");
        const int tecido = materia("TECIDO");
        excluirMateria(tecido);
        excluirMateria(espuma);
        QCOMPARE(listaDeMaterias(), QStringList{"COLA"});

        TFrmAnulacoes bin;
        mostrar(bin);
        // Clicking the radio loads the list. The key column comes first and the description
        // second.
        achar<QRadioButton>(&bin, "rbMateriaPrima")->click();
        QCOMPARE(bin.modelo()->headerData(0, Qt::Horizontal).toString(), QString("ID_MATERIA"));
        QCOMPARE(bin.modelo()->headerData(1, Qt::Horizontal).toString(), QString("DESCRICAO"));
        // ESPUMA was created before TECIDO, so its key is lower and it comes first, even though
        // TECIDO was marked first.
        QCOMPARE(coluna(bin.modelo(), 1), (QStringList{"ESPUMA", "TECIDO"})); // by key

        // No: nothing changes.
        d.answer(false);
        duploClique(bin, 0);
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Restaurar essa Anulação?"});
        QCOMPARE(bin.modelo()->rowCount(), 2);
        QVERIFY(logs().isEmpty());

        // This second question is answered yes, as the restore checked below shows. The audit row
        // names the column and the key, as in "(ID_MATERIA-5)".
        duploClique(bin, 0);
        QCOMPARE(d.messages(), QStringList{"Informação Restaurada com Sucesso!"});
        QCOMPARE(logs(), QStringList{QString("Restaurou Informação -> (ID_MATERIA-%1)").arg(espuma)});
        QCOMPARE(listaDeMaterias(), (QStringList{"COLA", "ESPUMA"}));
        QCOMPARE(coluna(bin.modelo(), 1), QStringList{"TECIDO"});

        // Enter on the grid restores as well.
        bin.grade()->setFocus();
        bin.grade()->selectRow(0);
        QTest::keyClick(bin.grade(), Qt::Key_Return);
        QCOMPARE(listaDeMaterias(), (QStringList{"COLA", "ESPUMA", "TECIDO"}));
        QCOMPARE(bin.modelo()->rowCount(), 0);
        // Both marks are gone, so no material remains hidden.
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO"), 0);
    }

    void keyMarkedTwiceLeavesAfterTheSecondRestore()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const int id = materia("ESPUMA");
        excluirMateria(id);
        excluirMateria(id);
        TFrmAnulacoes bin;
        mostrar(bin);
        bin.mostrarLista(Anulacoes::Lista::Materias);
        // Two marks on one key still give a single grid row.
        QCOMPARE(bin.modelo()->rowCount(), 1);
        // Each restore removes only one mark. The key stays listed until its second mark goes, and
        // each restore writes its own audit row.
        duploClique(bin, 0);
        QCOMPARE(bin.modelo()->rowCount(), 1);
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO"), 1);
        duploClique(bin, 0);
        QCOMPARE(bin.modelo()->rowCount(), 0);
        QCOMPARE(logs().size(), 2);
    }

    // Another workstation restored the record first: this one's restore finds nothing to
    // undo, says nothing and writes no audit row; the record leaves the list.
    void recordRestoredElsewhereLeavesWithoutAudit_data()
    {
        // Each row gives the SQL that deleted the record and the SQL that a second connection runs
        // before this screen restores it.
        QTest::addColumn<int>("lista");
        QTest::addColumn<QString>("exclusao");    // how the record was deleted
        QTest::addColumn<QString>("restauracao"); // what the other workstation did
        using L = Anulacoes::Lista;
        // Marks every material; only ESPUMA exists in this test.
        QTest::newRow("marca na lixeira") << int(L::Materias)
                                          << "INSERT INTO ANULACAO (ID_MATERIA) SELECT ID_MATERIA FROM MATERIA"
                                          << "DELETE FROM ANULACAO";
        QTest::newRow("marca de produto") << int(L::Produtos) << "INSERT INTO ANULACAO (ID_PRODUTO) VALUES (1)"
                                          << "DELETE FROM ANULACAO";
        // Deleted by its own flag meanwhile: no way back through the bin.
        QTest::newRow("produto excluído pela coluna") << int(L::Produtos) << "INSERT INTO ANULACAO (ID_PRODUTO) VALUES (1)"
                                                      << "UPDATE PRODUTO SET EXCLUIDO = 'S' WHERE ID_PRODUTO = 1";
    }
    void recordRestoredElsewhereLeavesWithoutAudit()
    {
        QFETCH(int, lista);
        QFETCH(QString, exclusao);
        QFETCH(QString, restauracao);
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        materia("ESPUMA");
        Sql(exclusao).exec();
        TFrmAnulacoes bin;
        mostrar(bin);
        bin.mostrarLista(Anulacoes::Lista(lista));
        QCOMPARE(bin.modelo()->rowCount(), 1);
        // A second connection named "outra" stands in for another workstation. Its change happens
        // after this screen has already listed the row.
        auto outra = t.openAnother("outra");
        Sql(restauracao, *outra).exec();
        // The restore finds nothing to undo. The row still leaves the grid, with no message and no
        // audit row.
        duploClique(bin, 0);
        QCOMPARE(bin.modelo()->rowCount(), 0);
        QVERIFY(logs().isEmpty());
        QCOMPARE(d.messages(), QStringList());
    }

    void keyZeroIsNeverTakenAsMarked()
    {
        // Rows marking other kinds hold 0 in this kind's column: a colour keyed 0 stays out
        // of the list, and restoring it could never remove another kind's mark.
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        // A colour keyed 0 is inserted alongside a material mark, whose other columns hold 0
        // according to the test's own comment.
        Sql("INSERT INTO COR (ID_COR, COR) VALUES (0, 'ZERO')").exec();
        excluirMateria(materia("ESPUMA"));
        // Restoring colour "0" is refused, so the material mark survives and ANULACAO still holds
        // one row.
        QVERIFY(!Anulacoes::restaurar(Anulacoes::Lista::Cores, "0"));
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO"), 1);
        TFrmAnulacoes bin;
        mostrar(bin);
        achar<QRadioButton>(&bin, "rbCoresProdutos")->click();
        QCOMPARE(bin.modelo()->rowCount(), 0);
    }

    void everyListShowsItsMarkedRows_data()
    {
        QTest::addColumn<int>("lista");
        // The insert SQL takes its key through :K and is run twice: once with a live key and once
        // with the marked key.
        QTest::addColumn<QString>("insercao");   // a live row and the marked one (key :K)
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("segunda");    // second column as shown

        using L = Anulacoes::Lista;
        auto linha = [](const char* nome, L l, const char* sql, const char* chave, const char* segunda) {
            QTest::newRow(nome) << int(l) << QString::fromUtf8(sql) << QString::fromUtf8(chave) << QString::fromUtf8(segunda);
        };
        linha("Clientes", L::Clientes, "INSERT INTO CLIENTE (ID_CLIENTE, NOME) VALUES (:K, 'ANA')", "123.456.789-09", "ANA");
        linha("Usuarios", L::Usuarios, "INSERT INTO USUARIO (ID_USUARIO, LOGIN) VALUES (:K, 'JOAO')", "7", "JOAO");
        linha("Materia", L::Materias, "INSERT INTO MATERIA (ID_MATERIA, DESCRICAO) VALUES (:K, 'COLA')", "7", "COLA");
        linha("Funcionarios", L::Funcionarios, "INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES (:K, 'BIA', 'N')",
              "111.444.777-35", "BIA");
        // The second column is checked as displayed. A DATA of '2024-03-05' shows as "05/03/2024",
        // and a cheque VALOR of 1234.5 shows as "1.234,50".
        linha("Compras", L::Compras, "INSERT INTO ENTRADA_MATERIA (ID_ENTRADA_MATERIA, DATA) VALUES (:K, '2024-03-05')", "7",
              "05/03/2024");
        linha("Cores", L::Cores, "INSERT INTO COR (ID_COR, COR) VALUES (:K, 'AZUL')", "7", "AZUL");
        linha("PagFuncionarios", L::PagamentoFuncionarios,
              "INSERT INTO FUNCIONARIO_PAGAMENTO (COD_GERAL_F_P, ID_FUNCIONARIO_PAGAMENTO) VALUES (:K, '111.444.777-35')", "7",
              "111.444.777-35");
        linha("Fornecedores", L::Fornecedores, "INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES (:K, 'MADEIRAS SA')",
              "12.345.678/0001-95", "MADEIRAS SA");
        linha("Caixa", L::Caixa, "INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT) VALUES (:K, '2024-03-06')", "7", "06/03/2024");
        linha("Cheques", L::Cheques,
              "INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, VALOR) VALUES (:K, '1', 1, 'B', 1234.5)", "7",
              "1.234,50");
        linha("Pagar", L::Pagar, "INSERT INTO PAGAR (ID_PAGAR, DESCRICAO) VALUES (:K, 'LUZ')", "7", "LUZ");
        linha("Receber", L::Receber, "INSERT INTO RECEBER (ID_RECEBER, DESCRICAO) VALUES (:K, 'VENDA')", "7", "VENDA");
        linha("Pedidos", L::Pedidos, "INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO) VALUES (:K, '2024-03-07')", "7", "07/03/2024");
        linha("Conjuntos", L::Conjuntos, "INSERT INTO CONJUNTO (ID_CONJUNTO, DESCRICAO) VALUES (:K, 'SALA')", "7", "SALA");
        linha("Repasse", L::Repasse, "INSERT INTO REPASSE (ID_REPASSE, DATA) VALUES (:K, '2024-03-08')", "7", "08/03/2024");
        linha("Produtos", L::Produtos, "INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO) VALUES (:K, 'SOFA')", "7", "SOFA");
    }

    void everyListShowsItsMarkedRows()
    {
        QFETCH(int, lista);
        QFETCH(QString, insercao);
        QFETCH(QString, chave);
        QFETCH(QString, segunda);
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        // The per-kind definition supplies several values used here. chaveTexto says whether the
        // key is text, such as a CPF or CNPJ, or an integer. colunaAnulacao is the mark column,
        // colunaChave is the key column shown, and nome is the radio button's object name.
        const Anulacoes::Definicao& def = Anulacoes::definicao(Anulacoes::Lista(lista));
        auto comChave = [&](const QString& sql, const QString& k) {
            Sql q(sql);
            if (def.chaveTexto)
                q.bind("K", k);
            else
                q.bind("K", k.toInt());
            q.exec();
        };
        // A live row of the same kind, with another key, stays out.
        const QString viva = def.chaveTexto ? QString("999.999.999-99") : QString("8");
        comChave(insercao, viva);
        comChave(insercao, chave);
        // comNomes puts the kind's mark column into the statement; the key value is still bound.
        comChave(comNomes("INSERT INTO ANULACAO (%1) VALUES (:K)", {def.colunaAnulacao}), chave); // identifiers from the kinds' fixed list

        TFrmAnulacoes bin;
        mostrar(bin);
        achar<QRadioButton>(&bin, def.nome)->click();
        QCOMPARE(bin.modelo()->headerData(0, Qt::Horizontal).toString(), def.colunaChave);
        QCOMPARE(coluna(bin.modelo(), 0), QStringList{chave});
        QCOMPARE(coluna(bin.modelo(), 1), QStringList{segunda});

        duploClique(bin, 0);
        QCOMPARE(d.messages(), QStringList{"Informação Restaurada com Sucesso!"});
        // A purchase's restore names its own kind's key (a mark without a kind is a raw-material one).
        const QString colunaLog = def.lista == Anulacoes::Lista::Compras ? QString("ID_ENTRADA_MATERIA") : def.colunaChave;
        QCOMPARE(logs(), QStringList{"Restaurou Informação -> (" + colunaLog + "-" + chave + ")"});
        QCOMPARE(bin.modelo()->rowCount(), 0);
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO"), 0);
    }

    void flagDeletedRowsAreNeitherListedNorRestored_data()
    {
        QTest::addColumn<int>("lista");
        // :F carries the deletion flag: EXCLUIDO for customers and products, DEMITIDO for
        // employees.
        QTest::addColumn<QString>("insercao"); // :K key, :F flag
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("leitura");  // the flag of :K

        using L = Anulacoes::Lista;
        QTest::newRow("cliente") << int(L::Clientes) << "INSERT INTO CLIENTE (ID_CLIENTE, NOME, EXCLUIDO) VALUES (:K, 'ANA', :F)"
                                 << "123.456.789-09" << "SELECT EXCLUIDO AS F FROM CLIENTE WHERE ID_CLIENTE = :K";
        QTest::newRow("produto") << int(L::Produtos) << "INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, EXCLUIDO) VALUES (:K, 'SOFA', :F)"
                                 << "7" << "SELECT EXCLUIDO AS F FROM PRODUTO WHERE ID_PRODUTO = :K";
        QTest::newRow("funcionario") << int(L::Funcionarios)
                                     << "INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES (:K, 'BIA', :F)"
                                     << "111.444.777-35" << "SELECT DEMITIDO AS F FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K";
    }

    // Customers, products and employees deleted (dismissed) by their own flag have no way back
    // through the bin: only the ANULACAO marks of live records are listed.
    void flagDeletedRowsAreNeitherListedNorRestored()
    {
        QFETCH(int, lista);
        QFETCH(QString, insercao);
        QFETCH(QString, chave);
        QFETCH(QString, leitura);
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        const Anulacoes::Definicao& def = Anulacoes::definicao(Anulacoes::Lista(lista));
        // Binds the key as text or as an integer according to the kind, and returns the query so
        // that calls can chain.
        auto comChave = [&](Sql& q, const QString& k) -> Sql& {
            return def.chaveTexto ? q.bind("K", k) : q.bind("K", k.toInt());
        };
        auto inserir = [&](const QString& k, const char* flag) {
            Sql q(insercao);
            comChave(q, k).bind("F", flag).exec();
        };
        auto marcar = [&](const QString& k) {
            Sql q(comNomes("INSERT INTO ANULACAO (%1) VALUES (:K)", {def.colunaAnulacao})); // identifiers from the kinds' fixed list
            comChave(q, k).exec();
        };
        auto flag = [&](const QString& k) {
            Sql q(leitura);
            comChave(q, k).exec();
            q.next();
            return q.text("F");
        };
        // Three keys are used. The first is live and marked. The second is flagged and also
        // marked. The third is only flagged.
        const QString marcadoVivo = def.chaveTexto ? "999.999.999-99" : "8";
        const QString soFlag = def.chaveTexto ? "888.888.888-88" : "9";
        inserir(marcadoVivo, "N");
        marcar(marcadoVivo);
        inserir(chave, "S"); // flag and an old mark
        marcar(chave);
        inserir(soFlag, "S"); // flag only

        TFrmAnulacoes bin;
        mostrar(bin);
        achar<QRadioButton>(&bin, def.nome)->click();
        // Only the live marked key is listed; a flag keeps a record out of the bin even when a
        // mark exists.
        QCOMPARE(coluna(bin.modelo(), 0), QStringList{marcadoVivo});
        // Restoring either flagged key is refused. Both flags stay "S", both marks stay, and
        // nothing is logged.
        for (const QString& k : {chave, soFlag})
            QVERIFY(!Anulacoes::restaurar(def.lista, k));
        QCOMPARE(flag(chave), QString("S"));
        QCOMPARE(flag(soFlag), QString("S"));
        QCOMPARE(contar("SELECT COUNT(*) AS N FROM ANULACAO"), 2);
        QVERIFY(logs().isEmpty());

        // Restoring the listed key removes its mark and leaves its flag at "N".
        duploClique(bin, 0);
        QCOMPARE(bin.modelo()->rowCount(), 0);
        QCOMPARE(flag(marcadoVivo), QString("N"));
        QCOMPARE(logs(), QStringList{"Restaurou Informação -> (" + def.colunaChave + "-" + marcadoVivo + ")"});
        QCOMPARE(d.messages(), QStringList{"Informação Restaurada com Sucesso!"});
    }

    void moneyListsShowOnlyTheirMarks()
    {
        // A receivable, payable or cheque deleted by its own list took its money back and its
        // lines away: clearing the flag could not undo that, so the bin leaves them out.
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos();
        Sql("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, EXCLUIDO) VALUES (7, 'VENDA', 'S')").exec();
        Sql("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, EXCLUIDO) VALUES (7, 'LUZ', 'S')").exec();
        Sql("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, EXCLUIDO) VALUES (7, '1', 1, 'B', 'S')").exec();
        // listar gives the query the grid would show. Flag-deleted receivables, payables and
        // cheques yield no rows, and restaurar refuses key "7" for each of them.
        for (auto l : {Anulacoes::Lista::Receber, Anulacoes::Lista::Pagar, Anulacoes::Lista::Cheques}) {
            Sql q = Anulacoes::listar(l);
            QCOMPARE(q.rowCount(), 0);
            QVERIFY(!Anulacoes::restaurar(l, "7"));
        }
        QVERIFY(logs().isEmpty());
    }
};

QTEST_MAIN(TstAnulacoes)
#include "tst_anulacoes.moc"
