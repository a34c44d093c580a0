/*
 * Tests the record-count screen (TFrmTotalDeReg) and ContagemRegistros. The first test gives each
 * listed table a different number of rows, opens the screen, and checks the captions, the counts,
 * the top-to-bottom order, the audit log entry and the Sair button. The second test opens the
 * screen by name through abrirTela with a modal opener hook and shows that every opening counts
 * again. The third shows that contar accepts only the exact names on its list. init and cleanup
 * reset the session and the opener, so no test leaks state into the next one.
 */
#include "ContagemRegistros.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasFerramentas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitTotalDeReg.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <stdexcept>

namespace {

// One row of the screen: the caption it should show, the table that names both its labels
// ("lblTitulo" + tabela and "lbl" + tabela) and the statement used to fill that table.
struct Caso {
    const char* titulo;
    const char* tabela;
    const char* insercao; // one row; :N is the row's running number
};

// The screen's rows, in its order, each with a statement that adds one row to its table.
const Caso casos[] = {
    {"Usuários:", "USUARIO", "INSERT INTO USUARIO (LOGIN) VALUES ('U' || :N)"},
    {"Clientes:", "CLIENTE", "INSERT INTO CLIENTE (ID_CLIENTE, NOME) VALUES ('C' || :N, 'CLIENTE')"},
    {"Matéria-Prima:", "MATERIA", "INSERT INTO MATERIA (DESCRICAO) VALUES ('M' || :N)"},
    {"Entrada de Matéria-Prima:", "ENTRADA_MATERIA", "INSERT INTO ENTRADA_MATERIA (NOTA_FISCAL) VALUES (:N)"},
    {"Produtos:", "PRODUTO", "INSERT INTO PRODUTO (DESCRICAO) VALUES ('P' || :N)"},
    {"Conjuntos:", "CONJUNTO", "INSERT INTO CONJUNTO (DESCRICAO) VALUES ('J' || :N)"},
    {"Cores de Produtos:", "COR_PRODUTO", "INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (1, :N)"},
    {"Cheques:", "CHEQUE", "INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO) VALUES ('1', :N, 'BANCO')"},
    {"Pedidos:", "PEDIDO", "INSERT INTO PEDIDO (OBS) VALUES ('PED' || :N)"},
    {"Contas a Receber:", "RECEBER", "INSERT INTO RECEBER (DESCRICAO) VALUES ('R' || :N)"},
    {"Contas a Pagar:", "PAGAR", "INSERT INTO PAGAR (DESCRICAO) VALUES ('G' || :N)"},
    {"Funcionários:", "FUNCIONARIO", "INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('E' || :N, 'E', 'N')"},
    {"Pagamentos de Funcionários:", "FUNCIONARIO_PAGAMENTO",
     "INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DESCRICAO) VALUES ('E1', 'FP' || :N)"},
    {"Fornecedores:", "FORNECEDOR", "INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES ('F' || :N, 'F')"},
    {"Logs:", "LOG", "INSERT INTO LOG (USUARIO, OPERACAO) VALUES ('ADMIN', 'L' || :N)"},
};

} // namespace

class TstContagem : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every test starts with an empty session logged in as ADMIN, the user recorded in the
        // audit rows the screen writes.
        Sessao::atual().limpar();
        Sessao::atual().usuario = "ADMIN";
    }
    void cleanup()
    {
        // Clears the hook that countedAgainAtEveryOpeningAndOpenedByName installs, so later tests
        // open dialogs the normal way.
        setModalOpener({});
        Sessao::atual().limpar();
    }

    // The n-th table of the screen holds n rows, so a label showing another table's count
    // shows the wrong number. Some rows are deleted records, which count like any other.
    void eachLabelShowsItsTablesRowsDeletedOnesIncluded()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // n runs from 1 in the order of casos, so USUARIO gets 1 row, CLIENTE 2, MATERIA 3 and so
        // on up to LOG with 15.
        int n = 0;
        for (const Caso& c : casos) {
            ++n;
            // The table is emptied first because a fresh test database is not always empty;
            // FORNECEDOR, for one, holds a default supplier, so without the delete its count would
            // be n + 1.
            Sql(QStringLiteral("DELETE FROM ") + c.tabela).exec();
            // i is bound as text into :N; for MATERIA, with n = 3, this inserts 'M1', 'M2' and
            // 'M3'.
            for (int i = 1; i <= n; ++i)
                Sql(c.insercao).bind("N", QString::number(i)).exec();
        }
        // In the recycle bin: two raw materials and a product; a dismissed employee; a
        // cheque marked as deleted.
        Sql("INSERT INTO ANULACAO (ID_MATERIA) SELECT ID_MATERIA FROM MATERIA WHERE DESCRICAO IN ('M1', 'M2')").exec();
        // These rows stay in their tables: MATERIA must still show 3, PRODUTO 5, CHEQUE 8 and
        // FUNCIONARIO 12.
        Sql("INSERT INTO ANULACAO (ID_PRODUTO) SELECT ID_PRODUTO FROM PRODUTO WHERE DESCRICAO = 'P1'").exec();
        Sql("UPDATE FUNCIONARIO SET DEMITIDO = 'S' WHERE ID_FUNCIONARIO = 'E1'").exec();
        Sql("UPDATE CHEQUE SET EXCLUIDO = 'S' WHERE ID_CHEQUE = 1").exec();

        TFrmTotalDeReg f;
        mostrar(f);
        QCOMPARE(f.windowTitle(), QString("Total de Registros"));
        QStringList titulos, totais;
        QStringList titulosEsperados, totaisEsperados;
        n = 0;
        for (const Caso& c : casos) {
            ++n;
            // For MATERIA this looks up "lblTituloMATERIA" for the caption and "lblMATERIA" for
            // the count.
            titulos << achar<QLabel>(&f, QStringLiteral("lblTitulo") + c.tabela)->text();
            totais << achar<QLabel>(&f, QStringLiteral("lbl") + c.tabela)->text();
            titulosEsperados << QString::fromUtf8(c.titulo);
            totaisEsperados << QString::number(n);
        }
        QCOMPARE(titulos, titulosEsperados);
        QCOMPARE(totais, totaisEsperados);

        // The captions stand on the screen in that order, top to bottom.
        QStringList naTela;
        // findChildren returns labels in child order, so the comparison checks both that no other
        // caption label exists and that their order matches casos.
        for (QLabel* l : f.findChildren<QLabel*>()) {
            if (l->objectName().startsWith("lblTitulo"))
                naTela << l->text();
        }
        QCOMPARE(naTela, titulosEsperados);
        // Starting at -1 lets a first label at y 0 pass; each later caption must then sit strictly
        // lower.
        int y = -1;
        for (const Caso& c : casos) {
            const int yi = achar<QLabel>(&f, QStringLiteral("lblTitulo") + c.tabela)->y();
            QVERIFY2(yi > y, c.tabela);
            y = yi;
        }

        // The log is counted before the audit row of this opening is written.
        QCOMPARE(logs().size(), 16);
        // Sixteen entries are the fifteen inserted LOG rows plus this opening's audit row, which
        // comes last, while the LOG label showed 15.
        QCOMPARE(logs().last(), QString("Verificou Total de Registros"));
        // No message box was raised while the screen was built and closed.
        QVERIFY(d.texts().isEmpty());
        QCOMPARE(achar<QPushButton>(&f, "JvXPButton6")->text(), QString("Sair"));
        achar<QPushButton>(&f, "JvXPButton6")->click();
        QVERIFY(!f.isVisible());
    }

    void countedAgainAtEveryOpeningAndOpenedByName()
    {
        TestDatabase t;
        ScriptedDialogs d;
        registrarTelasFerramentas();
        QString nome, materias, logsMostrados;
        // Stands in for the modal exec. It reads the labels while the screen is shown and returns
        // Rejected, so abrirTela comes back at once.
        setModalOpener([&](QDialog* tela) -> int {
            mostrar(*tela);
            nome = tela->objectName();
            materias = achar<QLabel>(tela, "lblMATERIA")->text();
            logsMostrados = achar<QLabel>(tela, "lblLOG")->text();
            return QDialog::Rejected;
        });
        QVERIFY(abrirTela("TFrmTotalDeReg"));
        QCOMPARE(nome, QString("FrmTotalDeReg"));
        // On a fresh database, the first opening shows 0 materials and 0 log rows.
        QCOMPARE(materias, QString("0"));
        QCOMPARE(logsMostrados, QString("0"));
        Sql("INSERT INTO MATERIA (DESCRICAO) VALUES ('COLA')").exec();
        QVERIFY(abrirTela("TFrmTotalDeReg"));
        QCOMPARE(materias, QString("1"));
        // One log row now: the audit entry of the first opening, written after that opening had
        // counted.
        QCOMPARE(logsMostrados, QString("1"));
        QCOMPARE(logs(), (QStringList{"Verificou Total de Registros", "Verificou Total de Registros"}));
    }

    void onlyTheListedTablesAreCounted()
    {
        TestDatabase t;
        // Fifteen names, one for each row of casos.
        QCOMPARE(ContagemRegistros::tabelas().size(), 15);
        QCOMPARE(ContagemRegistros::contar("FORNECEDOR"), qint64(1)); // the default supplier
        // The name becomes part of the statement, so nothing outside the list gets there.
        for (const char* nome : {"CHAT", "fornecedor", "FORNECEDOR; DELETE FROM LOG", "LOG WHERE 1 = 0", ""})
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ContagemRegistros::contar(nome));
    }
};

QTEST_MAIN(TstContagem)
#include "tst_contagem.moc"
