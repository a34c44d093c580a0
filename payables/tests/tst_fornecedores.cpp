// Supplier register: the editor's confirm checks in their order under the parameters, insert,
// alteration with the key change carried to every row that names the supplier, the default
// supplier's protection, delete into the recycle bin and the list's search.

#include "Clock.h"
#include "Dialogs.h"
#include "Fornecedores.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadFornecedores.h"
#include "UnitFornecedores.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

void parametros(const QString& verifDoc, const QString& verifIE, const QString& padraoCnpj = "N")
{
    executar("UPDATE PARAMETROS SET VERIF_CPF_CNPJ = :D, VERIF_IE = :I, PADRAO_CNPJ = :C",
             {{"D", verifDoc}, {"I", verifIE}, {"C", padraoCnpj}});
    tParametros().carregar();
}

void fornecedor(const QString& chave, const QString& nome, const QString& tipo = "J")
{
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA, RG_INSC_EST, PAGAR_ROY) VALUES (:K, :N, :T, 'ISENTO', 'N')",
             {{"K", chave}, {"N", nome}, {"T", tipo}});
}

// Sets a line edit found by object name; setText emits textChanged but not editingFinished, so a
// check bound to leaving the field does not run here and only Confirmar's checks apply.
void digitar(QWidget* ed, const char* nome, const QString& texto)
{
    achar<QLineEdit>(ed, nome)->setText(texto);
}

} // namespace

class TstFornecedores : public QObject {
    Q_OBJECT
private slots:
    // Each test starts with every right granted and the clock fixed at 10:00 on 2025-03-10, so
    // dates and audit rows written during the test do not depend on when it runs.
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(QDate(2025, 3, 10), QTime(10, 0)));
    }
    void cleanup()
    {
        // Undoes what a test may have installed, a modal opener and the fixed clock, so the next
        // test starts from the defaults.
        setModalOpener({});
        Clock::reset();
    }

    // Each row is one attempt at inclusion; esperado holds the single message Confirmar must show,
    // or is empty when the supplier must be saved with no message at all.
    void verificacoes_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("verifDoc");
        QTest::addColumn<QString>("verifIE");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("doc");
        QTest::addColumn<QString>("rg");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("esperado"); // empty: saved
        // The name is refused even though the CPF and RG would pass.
        QTest::newRow("sem nome") << "F" << "N" << "N" << "" << "52998224725" << "123" << "" << "Fornecedor Inválido!";
        // For a person the CPF is refused when empty or short even with the document check off;
        // only its check digits depend on VERIF_CPF_CNPJ, as the two rows for 11144477736 show.
        QTest::newRow("CPF vazio") << "F" << "N" << "N" << "ANA" << "" << "123" << "" << "CPF Inválido!";
        QTest::newRow("CPF parcial") << "F" << "N" << "N" << "ANA" << "529982" << "123" << "" << "CPF Inválido!";
        QTest::newRow("CPF inválido verificado") << "F" << "S" << "N" << "ANA" << "11144477736" << "123" << "" << "CPF Inválido!";
        QTest::newRow("CPF inválido sem verificar") << "F" << "N" << "N" << "ANA" << "11144477736" << "123" << "" << "";
        QTest::newRow("pessoa sem RG") << "F" << "N" << "N" << "ANA" << "52998224725" << "" << "" << "Número do R.G. Inválido!";
        // For a company an empty registration is refused whatever VERIF_IE says; with VERIF_IE on,
        // '123' is refused while 'ISENTO' is accepted.
        QTest::newRow("empresa sem inscrição, IE N") << "J" << "N" << "N" << "MADEIRAS" << "11222333000181" << "" << "SP"
                                                     << "Inscrição Estadual Inválida!";
        QTest::newRow("empresa sem inscrição, IE S") << "J" << "N" << "S" << "MADEIRAS" << "11222333000181" << "" << "SP"
                                                     << "Inscrição Estadual Inválida!";
        QTest::newRow("inscrição inválida, IE S") << "J" << "N" << "S" << "MADEIRAS" << "11222333000181" << "123" << "SP"
                                                  << "Inscrição Estadual Inválida!";
        QTest::newRow("ISENTO, IE S") << "J" << "N" << "S" << "MADEIRAS" << "11222333000181" << "ISENTO" << "SP" << "";
        // The state is demanded only under VERIF_IE 'S'; the next row saves with no state when it
        // is 'N'.
        QTest::newRow("sem estado, IE S") << "J" << "N" << "S" << "MADEIRAS" << "11222333000181" << "ISENTO" << ""
                                          << "Estado Inválido!";
        QTest::newRow("sem estado, IE N") << "J" << "N" << "N" << "MADEIRAS" << "11222333000181" << "123" << "" << "";
        QTest::newRow("CNPJ inválido verificado") << "J" << "S" << "N" << "MADEIRAS" << "11222333000182" << "1" << ""
                                                  << "CNPJ Inválido!";
        // 11144477735 is the CPF of the annulled supplier set up in the test, so it is refused
        // even with every check off.
        QTest::newRow("número de um excluído") << "F" << "N" << "N" << "ANA" << "11144477735" << "123" << ""
                                               << "Este CPF/CNPJ Já Está Cadastrado ou Já Foi Excluído do Sistema!";
    }
    // Each row runs on a fresh database holding one annulled supplier. A saved row must add
    // exactly one FORNECEDOR row, ask only the "register another?" question and close the editor;
    // a refused row shows only its message and adds nothing.
    void verificacoes()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, verifDoc);
        QFETCH(QString, verifIE);
        QFETCH(QString, nome);
        QFETCH(QString, doc);
        QFETCH(QString, rg);
        QFETCH(QString, uf);
        QFETCH(QString, esperado);
        TestDatabase t;
        ScriptedDialogs d;
        // Answers No to "register another?", which is why a successful row ends with confirmado()
        // true.
        d.answer(false); // no other supplier
        parametros(verifDoc, verifIE);
        fornecedor("111.444.777-35", "EXCLUIDO", "F");
        // The ANULACAO row marks that supplier as deleted, so its number is the one the last data
        // row reuses.
        executar("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES ('111.444.777-35')", {});
        TFrmCadFornecedores ed("I", {}, nullptr);
        // escolherTipo takes the single letter, 'F' for a person or 'J' for a company.
        ed.escolherTipo(tipo.at(0));
        digitar(&ed, "edtNome", nome);
        digitar(&ed, "edtCpf_Cnpj", doc);
        digitar(&ed, "edtRG_InscEst", rg);
        digitar(&ed, "edtUF", uf);
        // Counted after setup so the comparison sees only what Confirmar inserts.
        const int antes = contar("SELECT COUNT(*) FROM FORNECEDOR");
        ed.Confirmar();
        if (esperado.isEmpty()) {
            QCOMPARE(d.messages(), QStringList());
            QCOMPARE(contar("SELECT COUNT(*) FROM FORNECEDOR"), antes + 1);
            QCOMPARE(d.questions(), QStringList{"Fornecedor Cadastrado com Sucesso! Deseja Cadastrar Outro Fornecedor?"});
            QVERIFY(ed.confirmado());
        } else {
            QCOMPARE(d.messages(), QStringList{esperado});
            QCOMPARE(contar("SELECT COUNT(*) FROM FORNECEDOR"), antes);
        }
    }

    // With the CPF check on, choosing the person type with a click leaves the empty CPF box
    // without a word (the choice empties it anyway); leaving it for another field still checks.
    void tipoDePessoaSemConferirCpf()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        TFrmCadFornecedores ed("I", {}, nullptr);
        mostrar(ed);
        // The editor opens with focus in the CPF box, so the click on the radio button is what
        // moves focus away from an empty box.
        QCOMPARE(QApplication::focusWidget(), achar<QLineEdit>(&ed, "edtCpf_Cnpj"));
        auto* pj = achar<QRadioButton>(&ed, "rbPJ");
        // The click lands 8 pixels from the button's left edge at half its height, which is inside
        // the button near its indicator.
        QTest::mouseClick(pj, Qt::LeftButton, {}, QPoint(8, pj->height() / 2));
        QCOMPARE(d.messages(), QStringList());
        QVERIFY(pj->isChecked());
        QCOMPARE(achar<QLabel>(&ed, "lblCpf_Cnpj")->text(), "CNPJ:");
        QCOMPARE(QApplication::focusWidget(), achar<QLineEdit>(&ed, "edtCpf_Cnpj"));
        // A null widget sends the keys to the focused widget, the CNPJ box; the Tab then leaves
        // it, and that leave is what raises the check.
        QTest::keyClicks(nullptr, "1234");
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QCOMPARE(d.messages(), QStringList{"CNPJ Inválido!"});
    }

    void incluiEOutro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Yes to "register another?" keeps the editor open and reset for a new entry.
        d.answer(true);
        // PADRAO_CNPJ 'S' makes a new editor start as a company, hence rbPJ checked and the "Razão
        // Social:" label.
        parametros("S", "N", "S");
        TFrmCadFornecedores ed("I", {}, nullptr);
        QVERIFY(achar<QRadioButton>(&ed, "rbPJ")->isChecked());
        QCOMPARE(achar<QLabel>(&ed, "lblNome")->text(), QString("Razão Social:"));
        digitar(&ed, "edtNome", "madeiras sul");
        digitar(&ed, "edtCpf_Cnpj", "11222333000181");
        digitar(&ed, "edtRG_InscEst", "ISENTO");
        digitar(&ed, "edtFone1", "4933334444");
        achar<QCheckBox>(&ed, "chkPagarRoy")->setChecked(true);
        ed.Confirmar();
        // The default supplier 000.000.000-00 already exists in the test database, so it is left
        // out. The row shows the name upper-cased, the bare CNPJ stored masked and 4933334444
        // stored as (49)3333-4444; FAX and CEP stay empty.
        QCOMPARE(linhasDe("SELECT ID_FORNECEDOR, TRIM(TIPO_PESSOA), NOME, FONE_1, FAX, CEP, TRIM(PAGAR_ROY) FROM FORNECEDOR "
                          "WHERE ID_FORNECEDOR <> '000.000.000-00'"),
                 QStringList{"11.222.333/0001-81|J|MADEIRAS SUL|(49)3333-4444|||S"});
        QCOMPARE(contaLog("Incluiu Fornecedor de CPF / CNPJ -> 11.222.333/0001-81 (MADEIRAS SUL)"), 1);
        // Stays open for the next one, which picks its type first.
        QVERIFY(!ed.confirmado());
        QVERIFY(!achar<QRadioButton>(&ed, "rbPJ")->isChecked() && !achar<QRadioButton>(&ed, "rbPF")->isChecked());
        QCOMPARE(achar<QLabel>(&ed, "lblNome")->text(), QString("Fornecedor:"));
        QCOMPARE(achar<QLineEdit>(&ed, "edtNome")->text(), QString());
        // The royalties box keeps the previous entry's choice while the name and the person type
        // are cleared.
        QVERIFY(achar<QCheckBox>(&ed, "chkPagarRoy")->isChecked());
    }

    // The supplier's key is named by PAGAR, ROYAULTS_PAGAMENTO, SOL_COMPRA, PEDIDO, CHEQUE and
    // PARAMETROS.PADRAO_DIREITOS; changing its CPF must move every one of them, and the supplier
    // row itself.
    void trocaDeChaveLevaAsLinhas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        fornecedor("111.444.777-35", "JOAO", "F");
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR) VALUES (1, 'LUZ', 10, '111.444.777-35')", {});
        executar("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) "
                 "VALUES ('111.444.777-35', '2025-03-10', 'C', 'ROY', 5, 1)", {});
        executar("INSERT INTO SOL_COMPRA (DATA_SOL, ID_FORNECEDOR) VALUES ('2025-03-10', '111.444.777-35')", {});
        executar("INSERT INTO PEDIDO (ID_PEDIDO, ID_FORNECEDOR) VALUES (9, '111.444.777-35')", {});
        executar("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, TIPO_CHEQUE) VALUES ('1', 1, 'B', '111.444.777-35', 'E')", {});
        // Same key and account as the cheque above, but of type 'R'; this one must keep the old
        // key.
        executar("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, TIPO_CHEQUE) VALUES ('1', 2, 'B', '111.444.777-35', 'R')", {});
        executar("UPDATE PARAMETROS SET PADRAO_DIREITOS = '111.444.777-35'", {});
        TFrmCadFornecedores ed("A", "111.444.777-35", nullptr);
        QCOMPARE(achar<QLineEdit>(&ed, "edtNome")->text(), QString("JOAO"));
        // Bare digits are typed; the key is stored masked, 52998224725 becoming 529.982.247-25.
        digitar(&ed, "edtCpf_Cnpj", "52998224725");
        ed.Confirmar();
        QCOMPARE(d.messages(), QStringList{"Fornecedor Alterado com Sucesso!"});
        const QString nova = "529.982.247-25";
        // Each query must find exactly one row under the new key; for CHEQUE that is the 'E'
        // cheque alone, because the 'R' cheque keeps the old key. QVERIFY2 reports the query text
        // on failure, naming the table that did not follow.
        for (const char* s : {"SELECT COUNT(*) FROM PAGAR WHERE ID_FORNECEDOR = :K",
                              "SELECT COUNT(*) FROM ROYAULTS_PAGAMENTO WHERE ID_FORNECEDOR = :K",
                              "SELECT COUNT(*) FROM SOL_COMPRA WHERE ID_FORNECEDOR = :K",
                              "SELECT COUNT(*) FROM PEDIDO WHERE ID_FORNECEDOR = :K",
                              "SELECT COUNT(*) FROM CHEQUE WHERE ID_FORNECEDOR_CLIENTE = :K",
                              "SELECT COUNT(*) FROM PARAMETROS WHERE PADRAO_DIREITOS = :K",
                              "SELECT COUNT(*) FROM FORNECEDOR WHERE ID_FORNECEDOR = :K"})
            QVERIFY2(contar(s, {{"K", nova}}) == 1, s);
        // The customer's cheque under the same number stays with the customer.
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE WHERE ID_FORNECEDOR_CLIENTE = '111.444.777-35' AND TIPO_CHEQUE = 'R'"), 1);
        QCOMPARE(contaLog("Alterou Fornecedor de CPF / CNPJ -> 529.982.247-25 (JOAO)"), 1);
    }

    // Another workstation changes the supplier's key while this one alters it: refused with
    // what happened, no audit row, no success, nothing written.
    void chaveMudadaEmOutraEstacao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("S", "N");
        fornecedor("111.444.777-35", "JOAO", "F");
        TFrmCadFornecedores ed("A", "111.444.777-35", nullptr);
        digitar(&ed, "edtNome", "JOAO DA SILVA");
        // Changes the key behind the open editor, which still holds 111.444.777-35 as the record
        // it is altering.
        executar("UPDATE FORNECEDOR SET ID_FORNECEDOR = '529.982.247-25' WHERE ID_FORNECEDOR = '111.444.777-35'", {});
        ed.Confirmar();
        QCOMPARE(d.messages(), QStringList{RegistroAusente::Texto});
        QVERIFY(!ed.confirmado());
        // No LOG row at all: the refused alteration leaves no audit entry.
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), 0);
        // The row under its new key still has the old name, so nothing from the editor was
        // written.
        QCOMPARE(linhasDe("SELECT NOME FROM FORNECEDOR WHERE ID_FORNECEDOR = '529.982.247-25'"), QStringList{"JOAO"});
    }

    // With the registration check asked for, a supplier whose stored registration fails it
    // can still have its other data changed; a registration typed anew is checked.
    void alteracaoComInscricaoGuardada()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("N", "S");
        fornecedor("11.222.333/0001-81", "MADEIRAS");
        // No WHERE clause is needed, since MADEIRAS is the only supplier; '123' is a registration
        // that the verificacoes rows show failing under VERIF_IE 'S'.
        executar("UPDATE FORNECEDOR SET RG_INSC_EST = '123', ESTADO = 'SP'", {});
        {
            // The block destroys this editor before the second one opens on the same supplier.
            TFrmCadFornecedores ed("A", "11.222.333/0001-81", nullptr);
            digitar(&ed, "edtNome", "MADEIRAS SUL");
            ed.Confirmar();
            QCOMPARE(d.messages(), QStringList{"Fornecedor Alterado com Sucesso!"});
        }
        // The name changed while the stored registration '123' was kept untouched.
        QCOMPARE(linhasDe("SELECT NOME, RG_INSC_EST FROM FORNECEDOR WHERE ID_FORNECEDOR = '11.222.333/0001-81'"),
                 QStringList{"MADEIRAS SUL|123"});
        // Drops the recorded dialogs so the next comparison sees only the second editor's message.
        d.clear();
        TFrmCadFornecedores ed("A", "11.222.333/0001-81", nullptr);
        digitar(&ed, "edtRG_InscEst", "456");
        ed.Confirmar();
        QCOMPARE(d.messages(), QStringList{"Inscrição Estadual Inválida!"});
        QVERIFY(!ed.confirmado());
    }

    // A supplier re-keyed at another workstation after the list read it: its deletion by the
    // old key is refused with what happened; no mark, no audit row, no success, and the list
    // catches up with the new key.
    void exclusaoDeFornecedorRechaveado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("N", "N");
        fornecedor("11.222.333/0001-81", "ZULU");
        TFrmFornecedores f;
        mostrar(f);
        // The list row is selected under the old key before the other workstation changes it.
        QVERIFY(f.selecionarChave("11.222.333/0001-81"));
        executar("UPDATE FORNECEDOR SET ID_FORNECEDOR = '22.333.444/0001-90' WHERE ID_FORNECEDOR = '11.222.333/0001-81'", {});
        // Snapshot of the audit rows, compared afterwards to prove the refused deletion adds none.
        const QStringList antes = logs();
        d.answer(true);
        f.Excluir();
        // texts() holds questions and messages in the order shown: the deletion is confirmed
        // first, then refused.
        QCOMPARE(d.texts(), (QStringList{"Deseja Realmente Excluir esse Cliente?", RegistroAusente::Texto}));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
        QCOMPARE(logs(), antes);
        // After the refusal the list holds the supplier under its new key.
        QVERIFY(f.selecionarChave("22.333.444/0001-90"));
    }

    // A mobile stored bare (as the migration writes it) and a landline are saved whole by a
    // confirmation that did not touch them.
    void celularGuardadoVoltaInteiro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("N", "N");
        fornecedor("11.222.333/0001-81", "MADEIRAS");
        // The mobile is stored as 11 bare digits and the landline as 10.
        executar("UPDATE FORNECEDOR SET FONE_1 = '31999998888', FAX = '3133334444'", {});
        {
            TFrmCadFornecedores ed("A", "11.222.333/0001-81", nullptr);
            // The 11-digit number is shown with a five-digit prefix, (31)99999-8888.
            QCOMPARE(caixa(&ed, "edtFone1")->text(), "(31)99999-8888");
            ed.Confirmar();
            QCOMPARE(d.messages(), QStringList{"Fornecedor Alterado com Sucesso!"});
        }
        // Both numbers are written back formatted: 11 digits split 5+4 and 10 digits split 4+4
        // after the area code.
        QCOMPARE(linhasDe("SELECT FONE_1, FAX FROM FORNECEDOR WHERE ID_FORNECEDOR = '11.222.333/0001-81'"), QStringList{"(31)99999-8888|(31)3333-4444"});
    }

    void listaProtegePadraoEExclui()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros("N", "N");
        fornecedor("11.222.333/0001-81", "ZULU");
        fornecedor("22.333.444/0001-90", "ALFA");
        // Roteiro records the windows opened while it lives; abertas staying empty proves that
        // none of the three refused actions opened an editor.
        Roteiro roteiro;
        TFrmFornecedores f;
        mostrar(f);
        // The default supplier plus the two inserted here.
        QCOMPARE(f.modelo()->rowCount(), 3);
        QCOMPARE(f.modelo()->texto(0, "ID_FORNECEDOR"), QString("000.000.000-00")); // the first sort entry
        QVERIFY(f.selecionarChave("000.000.000-00"));
        // Ver is refused with the same "Alterar" message as Alterar, giving the first two entries
        // below.
        f.Alterar();
        f.Ver();
        f.Excluir();
        QCOMPARE(d.messages(), (QStringList{"Impossível Alterar Esse Fornecedor - Padrão do Sistema!",
                                            "Impossível Alterar Esse Fornecedor - Padrão do Sistema!",
                                            "Impossível Excluir Esse Fornecedor - Padrão do Sistema!"}));
        QVERIFY(roteiro.abertas.isEmpty());
        d.clear();
        QVERIFY(f.selecionarChave("11.222.333/0001-81"));
        d.answer(true);
        f.Excluir();
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir esse Cliente?"});
        QCOMPARE(d.messages(), QStringList{"Fornecedor Excluído com Sucesso!"});
        // The list drops ZULU from 3 rows to 2, while the FORNECEDOR row itself is kept and only
        // marked as deleted.
        QCOMPARE(f.modelo()->rowCount(), 2);
        QCOMPARE(contar("SELECT COUNT(*) FROM FORNECEDOR WHERE ID_FORNECEDOR = '11.222.333/0001-81'"), 1);
        QCOMPARE(contaLog("Excluiu Fornecedor de CPF / CNPJ -> 11.222.333/0001-81 (ZULU)"), 1);
        QCOMPARE(Fornecedores::escolhas().size(), 2);
        QCOMPARE(Fornecedores::todos().size(), 3);

        // Search: the text matched literally, anywhere in the field.
        f.Filtros();
        // Chooses the name as the searched field; "LF" matches inside ALFA, not at its start.
        achar<QRadioButton>(&f, "rbNome")->click();
        caixa(&f, "edtFiltro")->setText("LF");
        QTest::keyClick(caixa(&f, "edtFiltro"), Qt::Key_Return);
        QCOMPARE(f.modelo()->rowCount(), 1);
        QCOMPARE(contaLog("Tentou Localizar Fornecedor de Nome / Razão Social -> LF"), 1);
        f.Filtros();
        // "%" is searched as a literal character; no name contains it, so no rows come back
        // instead of all of them.
        caixa(&f, "edtFiltro")->setText("%");
        QTest::keyClick(caixa(&f, "edtFiltro"), Qt::Key_Return);
        QCOMPARE(f.modelo()->rowCount(), 0);

        // Pop-up selections.
        f.mostrar(Fornecedores::Mostrar::Fisicas);
        QCOMPARE(f.modelo()->rowCount(), 1);
        f.mostrar(Fornecedores::Mostrar::Juridicas);
        QCOMPARE(f.modelo()->rowCount(), 1);
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot as a test, with init and cleanup
// around every one and verificacoes once per row of verificacoes_data.
QTEST_MAIN(TstFornecedores)
#include "tst_fornecedores.moc"
