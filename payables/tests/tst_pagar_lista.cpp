// Payables list (delete with the money back, selections, search, "Registrar Pagamento" and
// its right) and the payables and supplier reports.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPagar.h"
#include "Pagar.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadPagar.h"
#include "UnitPagar.h"
#include "UnitRelFornecedores.h"
#include "UnitRelPagar.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QDateEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace fixtures;

namespace {

// The fixed "today" for every test. init pins the clock to it at 09:30, so due-date arithmetic
// such as "Atraso de 5 dia(s)" for an instalment due on 5 March comes out the same on every run.
const QDate Hoje(2025, 3, 10);

// Collects the ID_PAGAR text of each row of the form's model in display order, so a test can check
// both which payables are listed and their order with one QStringList comparison.
QStringList codigos(TFrmPagar& f)
{
    QStringList out;
    for (int r = 0; r < f.modelo()->rowCount(); ++r)
        out << f.modelo()->texto(r, "ID_PAGAR");
    return out;
}

} // namespace

class TstPagarLista : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test. It grants every right, freezes the clock, and installs a report
    // viewer that does nothing, so Imprimir can run without a preview appearing. Tests that need
    // fewer rights clear them on Sessao::atual() afterwards.
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(9, 30)));
        setReportViewer([](const ReportContent&) {});
    }
    // Runs after each test and clears the global hooks that init or a test installed, so a
    // scripted modal opener or viewer cannot reach the next test. The clock goes back to real
    // time.
    void cleanup()
    {
        setModalOpener({});
        setReportViewer({});
        Clock::reset();
    }

    // Payable 5 has two instalments paid today (100 and 50) and one open (30). Payable 6 is unpaid
    // and must stay listed untouched after 5 is deleted.
    void excluirDevolveAoCaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        abrirCaixa(Hoje, "500");
        pagar(5, "LUZ", {{"100", Hoje, Hoje}, {"50", Hoje, Hoje}, {"30", Hoje.addDays(5), {}}});
        pagar(6, "AGUA", {{"10", Hoje, {}}});
        // Sets the balance to 500 − 100 − 50 = 350, so that before any deletion the day statement
        // agrees with the balance, which the next check requires.
        executar("UPDATE CAIXA SET ATUAL = 350", {}); // the two payments of today came out of it
        QCOMPARE(extrato(Hoje), caixa());
        TFrmPagar f;
        mostrar(f);
        QCOMPARE(codigos(f), (QStringList{"5", "6"}));
        QVERIFY(f.selecionarChave("5"));
        // Pre-answers "yes" to the confirmation question. ScriptedDialogs also records every
        // question and message for the checks that follow.
        d.answer(true);
        const int antes = logs().size();
        f.Excluir();
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir essa Conta a Pagar?"});
        // One success message is expected for each paid instalment given back (100 and 50), while
        // the next checks expect only one log line for the whole deletion.
        QCOMPARE(d.messages(), (QStringList{"Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!",
                                            "Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"}));
        // The balance is 350 + 100 + 50 = 500,00. The unpaid 30 gives nothing back.
        QCOMPARE(caixa(), QString("500,00"));
        QCOMPARE(logs().size(), antes + 1);
        QCOMPARE(contaLog("Excluiu Conta a Pagar de Código -> 5 (LUZ)"), 1);
        QCOMPARE(codigos(f), QStringList{"6"});
        // Paid today and deleted: the statement drops the exits with the cash back.
        QCOMPARE(extrato(Hoje), caixa());
        // Payments made today come back with no new ADIC_CAIXA row. In contrast,
        // excluirPagamentoDeOntem expects yesterday's payment to return as a new entry.
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 0);
    }

    // No register is opened here, so deleting a paid payable is refused. The row keeps EXCLUIDO =
    // 'N', stays in the list, and no deletion is logged.
    void excluirSemCaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        pagar(5, "LUZ", {{"100", Hoje, Hoje}});
        TFrmPagar f;
        mostrar(f);
        d.answer(true);
        // No key is selected first. The list holds only payable 5, and that row is the one acted
        // on.
        f.Excluir();
        QCOMPARE(d.messages(), QStringList{"Não há CAIXA aberto! Nenhuma movimentação foi feita."});
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO) FROM PAGAR"), QStringList{"N"});
        QCOMPARE(codigos(f), QStringList{"5"});
        QCOMPARE(contaLog("Excluiu Conta a Pagar de Código -> 5 (LUZ)"), 0);
    }

    // Paid through the entry form, then deleted from the list: the money goes out and comes
    // back through the register, and the day statement agrees with the balance at each step.
    void excluirDepoisDePagar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        abrirCaixa(Hoje, "500");
        // 180,00 in three: 100,00 by cheque N.º 101 and 50,00 in cash paid now, 30,00 left open.
        Pagar::Lancamento l = Pagar::Lancamento::novo();
        l.adicionar({m("100"), Hoje, Pagar::Cheque{"77", 101, "BANCO", {}}});
        l.adicionar({m("50"), Hoje.addDays(1), std::nullopt});
        l.adicionar({m("30"), Hoje.addDays(30), std::nullopt});
        QVERIFY(l.pagar(0));
        QVERIFY(l.pagar(1));
        const int id = l.confirmar({"MADEIRA", m("180"), Forn});
        QCOMPARE(caixa(), QString("350,00")); // 500 - 100 - 50
        QCOMPARE(extrato(Hoje), caixa());

        TFrmPagar f;
        mostrar(f);
        QVERIFY(f.selecionarChave(QString::number(id)));
        d.answer(true);
        f.Excluir();
        QCOMPARE(d.messages(), (QStringList{"Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!",
                                            "Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"}));
        QCOMPARE(caixa(), QString("500,00")); // 350 + 100 + 50
        // The cheque's withdrawal stays on record, so its money comes back as an entry; the
        // cash payment of today leaves the statement with its payable.
        QCOMPARE(linhasDe("SELECT VALOR, TRIM(ORIGEM) FROM ADIC_CAIXA"), QStringList{"100|PAGAR"});
        QCOMPARE(linhasDe("SELECT VALOR, TRIM(ORIGEM) FROM RET_CAIXA"), QStringList{"100|PAGAR"});
        QCOMPARE(extrato(Hoje), caixa());
        // The instalments and the cheque stay where they were.
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR_DETALHE WHERE ID_PAGAR = :K", {{"K", id}}), 3);
        QCOMPARE(linhasDe("SELECT ID_CHEQUE, TRIM(SITUACAO) FROM CHEQUE"), QStringList{"101|O"});
        // A second deletion (a list left open elsewhere) gives nothing back again.
        QVERIFY_THROWS_EXCEPTION(RegistroJaExcluido, Pagar::excluir(id, 2));
        // Neither the balance nor the log count moved, so the throw happened without a second
        // refund or a second log line.
        QCOMPARE(caixa(), QString("500,00"));
        QCOMPARE(contaLog("Excluiu Conta a Pagar de Código -> " + QString::number(id) + " (MADEIRA)"), 1);
    }

    // The list showed the payable with nothing paid; another workstation then paid an
    // instalment (300,00 out of its register). Deleting it here would give that payment back
    // unseen: refused, nothing written, and the list catches up.
    void excluirPagaEmOutraEstacao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        abrirCaixa(Hoje, "1000");
        pagar(5, "LUZ", {{"300", Hoje, {}}, {"300", Hoje.addMonths(1), {}}, {"300", Hoje.addMonths(2), {}}});
        TFrmPagar f;
        mostrar(f);
        QVERIFY(f.selecionarChave("5"));
        {
            // A second connection commits the payment of the instalment due today and lowers the
            // balance to 1000 − 300 = 700. Meanwhile the form still holds the read it made before
            // the payment.
            auto outra = t.openAnother("outra");
            Transaction tx(*outra);
            Sql("UPDATE PAGAR_DETALHE SET DATA_PAG = :D, FORMA_PAG = 'Dinheiro' WHERE ID_PAGAR = 5 AND DATA_VENC = :D", *outra)
                .bind("D", Hoje)
                .exec();
            Sql("UPDATE CAIXA SET ATUAL = 700", *outra).exec();
            tx.commit();
        }
        // A snapshot of PAGAR, CAIXA and the log, taken after the other station's commit. After
        // the refused deletion, the same snapshot must come back unchanged.
        const QStringList antes = linhasDe("SELECT * FROM PAGAR") + linhasDe("SELECT * FROM CAIXA") + logs();
        d.answer(true);
        f.Excluir();
        QCOMPARE(d.messages(), QStringList{RegistroAusente::Texto});
        QCOMPARE(linhasDe("SELECT * FROM PAGAR") + linhasDe("SELECT * FROM CAIXA") + logs(), antes);
        QCOMPARE(caixa(), QString("700,00"));
        // Read again, the list shows what was paid, and the deletion gives it back.
        QVERIFY(f.selecionarChave("5"));
        // Drops the messages recorded so far, so the next check sees only the second deletion's
        // single message for the one paid instalment.
        d.clear();
        d.answer(true);
        f.Excluir();
        QCOMPARE(d.messages(), QStringList{"Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"});
        // The balance is 700 + 300 = 1.000,00, with thousands grouped by a dot.
        QCOMPARE(caixa(), QString("1.000,00"));
    }

    // A payment dated yesterday, with the register opened today at 500. Pagar::excluir returns an
    // optional that holds a value on success. The refund of 150 is written as a new ADIC_CAIXA
    // entry dated today, with type Dinheiro and a description naming the payable, giving 500 + 150
    // = 650.
    void excluirPagamentoDeOntem()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        abrirCaixa(Hoje, "500");
        pagar(5, "LUZ", {{"150", Hoje.addDays(-1), Hoje.addDays(-1)}});
        QCOMPARE(extrato(Hoje), caixa());
        QVERIFY(Pagar::excluir(5, 1).has_value());
        QCOMPARE(caixa(), QString("650,00"));
        QCOMPARE(linhasDe("SELECT VALOR, TIPO, DATA_ADIC, DESCRICAO FROM ADIC_CAIXA"),
                 QStringList{"150|Dinheiro|2025-03-10|DEVOLUÇÃO DE PAGAMENTO DA CONTA A PAGAR N.º 5 (LUZ)"});
        QCOMPARE(extrato(Hoje), caixa());
    }

    void selecoesEPesquisa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        fornecedor("22.333.444/0001-90", "COLAS");
        // Payable 1 has one paid and one open instalment, so it must show under both Pagas and
        // APagar. Payable 2 is only paid. Payable 3 is only open and belongs to the second
        // supplier.
        pagar(1, "LUZ", {{"10", Hoje, Hoje}, {"20", Hoje, {}}});
        pagar(2, "AGUA", {{"10", Hoje, Hoje}});
        pagar(3, "GAS 100%", {{"10", Hoje, {}}}, "22.333.444/0001-90");
        // Sets payable 1's stored total to 30, the only total the value search for "30,00" below
        // should match.
        executar("UPDATE PAGAR SET VALOR = 30 WHERE ID_PAGAR = 1", {});
        TFrmPagar f;
        mostrar(f);
        f.mostrar(Pagar::Mostrar::Pagas);
        QCOMPARE(codigos(f), (QStringList{"1", "2"}));
        f.mostrar(Pagar::Mostrar::APagar);
        QCOMPARE(codigos(f), (QStringList{"1", "3"}));
        f.mostrar(Pagar::Mostrar::Todas);
        QCOMPARE(f.modelo()->texto(0, "FORNECEDOR"), QString("MADEIRAS SUL"));

        // Opens the filter panel, picks the radio button, types the text and presses Return to run
        // the search.
        auto buscar = [&](const char* radio, const QString& texto) {
            f.Filtros();
            achar<QRadioButton>(&f, radio)->click();
            caixa(&f, "edtFiltro")->setText(texto);
            QTest::keyClick(caixa(&f, "edtFiltro"), Qt::Key_Return);
        };
        // Both "100%" and a bare "%" find only payable 3. So the percent sign is matched as a
        // literal character and not as a wildcard that would list everything.
        buscar("rbDescricao", "100%");
        QCOMPARE(codigos(f), QStringList{"3"});
        buscar("rbDescricao", "%");
        QCOMPARE(codigos(f), QStringList{"3"});
        buscar("rbValor", "30,00");
        QCOMPARE(codigos(f), QStringList{"1"});
        buscar("rbCodigo", "2");
        QCOMPARE(codigos(f), QStringList{"2"});
        // An empty code lifts the filter and brings all three payables back.
        buscar("rbCodigo", "");
        QCOMPARE(codigos(f), (QStringList{"1", "2", "3"}));
        // A code the form refuses is reported back, quoted, in a message.
        buscar("rbCodigo", "99999999999");
        QCOMPARE(d.messages(), QStringList{"'99999999999' não é um código válido!"});
        f.Filtros();
        achar<QRadioButton>(&f, "rbFornecedor")->click();
        // The supplier chooser becomes visible only for the supplier filter. Its items carry the
        // supplier key as data, which findData looks up.
        auto* cb = achar<QComboBox>(&f, "cbFiltroFornecedor");
        QVERIFY(cb->isVisibleTo(&f));
        cb->setCurrentIndex(cb->findData("22.333.444/0001-90"));
        QTest::keyClick(cb, Qt::Key_Return);
        QCOMPARE(codigos(f), QStringList{"3"});
        // A supplier search logs the supplier's name, not its key.
        QCOMPARE(contaLog("Tentou Localizar Conta a Pagar de Fornecedor -> COLAS"), 1);
        // no supplier chosen: no payable listed, and no search logged
        f.Filtros();
        achar<QRadioButton>(&f, "rbFornecedor")->click();
        // Reopened, the chooser starts with no supplier. Return then lists nothing and logs
        // nothing, as the following checks show.
        QCOMPARE(cb->currentData().toString(), QString());
        QTest::keyClick(cb, Qt::Key_Return);
        QCOMPARE(codigos(f), QStringList{});
        QCOMPARE(contaLog("Tentou Localizar Conta a Pagar de Fornecedor -> "), 0);

        // The value box shows money: "0,00" when left empty, dots when left, none while typed in.
        f.Filtros();
        achar<QRadioButton>(&f, "rbValor")->click();
        QLineEdit* valor = caixa(&f, "edtFiltro");
        // In these cases, leaving the box formats money: empty becomes "0,00" and "1234,5" becomes
        // "1.234,50". Entering it strips the grouping dots.
        emit valor->editingFinished();
        QCOMPARE(valor->text(), QString("0,00"));
        valor->setText("1234,5");
        emit valor->editingFinished();
        QCOMPARE(valor->text(), QString("1.234,50"));
        QFocusEvent entrou(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(valor, &entrou);
        QCOMPARE(valor->text(), QString("1234,50"));
        // On focus-in only the digits and the comma survive in these cases: "-1.234/5" loses its
        // sign, dot and slash and becomes "12345".
        valor->setText("-1.234/5");
        QApplication::sendEvent(valor, &entrou);
        QCOMPARE(valor->text(), QString("12345"));
        // A value of 0,00 lists all three payables, so a zero value applies no filter.
        valor->setText("0,00");
        QTest::keyClick(valor, Qt::Key_Return);
        QCOMPARE(codigos(f), (QStringList{"1", "2", "3"}));

        // A deleted supplier's name is blank, as in every supplier chooser.
        executar("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES ('22.333.444/0001-90')", {});
        for (Pagar::Mostrar sel : {Pagar::Mostrar::Todas, Pagar::Mostrar::APagar}) {
            f.mostrar(sel);
            QVERIFY(f.selecionarChave("3"));
            // The row is found by key, because the blank name may change where payable 3 sorts.
            QCOMPARE(f.modelo()->texto(f.modelo()->linhaDaChave("ID_PAGAR", "3"), "FORNECEDOR"), QString());
            QCOMPARE(f.modelo()->texto(0, "FORNECEDOR"), QString("MADEIRAS SUL"));
        }
    }

    // "Apenas Contas a Pagar" reads the open instalments: each payable with at least one
    // comes once, in payable order, whatever order its instalments were written in; deleted
    // payables, paid ones and those without instalments stay out; every column still sorts.
    void aPagarPelasParcelasAbertas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        // The payables are created out of key order, and with open instalments both before and
        // after paid ones, so the list has to impose key order itself and show each payable once.
        pagar(7, "DUAS ABERTAS", {{"10", Hoje, {}}, {"20", Hoje.addDays(30), {}}});
        pagar(2, "PAGA", {{"10", Hoje, Hoje}});
        pagar(9, "ABERTA DEPOIS DA PAGA", {{"10", Hoje, Hoje}, {"20", Hoje, {}}});
        pagar(4, "SEM PARCELAS", {});
        pagar(3, "EXCLUIDA", {{"10", Hoje, {}}});
        pagar(5, "ABERTA ANTES DA PAGA", {{"10", Hoje, {}}, {"20", Hoje, Hoje}});
        pagar(1, "TRES ABERTAS", {{"1", Hoje, {}}, {"2", Hoje, {}}, {"3", Hoje, {}}});
        executar("UPDATE PAGAR SET EXCLUIDO = 'S' WHERE ID_PAGAR = 3", {});
        // This SQL spells out the rule and serves as the reference the form's list must equal.
        // Payable 2 is fully paid, 3 is deleted and 4 has no instalments, which leaves 1, 5, 7 and
        // 9.
        const QStringList regra = linhasDe(
            "SELECT P.ID_PAGAR FROM PAGAR P WHERE P.EXCLUIDO = 'N' AND EXISTS (SELECT 1 FROM PAGAR_DETALHE D "
            "WHERE D.ID_PAGAR = P.ID_PAGAR AND D.DATA_PAG IS NULL) ORDER BY P.ID_PAGAR");
        QCOMPARE(regra, (QStringList{"1", "5", "7", "9"}));
        TFrmPagar f;
        mostrar(f);
        f.mostrar(Pagar::Mostrar::APagar);
        QCOMPARE(codigos(f), regra);
        QCOMPARE(f.modelo()->texto(0, "FORNECEDOR"), QString("MADEIRAS SUL"));
        // Sorting by each stored column must keep exactly four rows, so payable 1, with three open
        // instalments, never appears more than once. Calculated columns are skipped.
        for (int c = 0; c < f.modelo()->columnCount(); ++c) {
            if (f.modelo()->colunas()[c].tipo == ColunaGrade::Calculada)
                continue;
            f.modelo()->OrdenaDataSetGrid(c);
            QCOMPARE(f.modelo()->rowCount(), 4);
        }
        // Sorting twice on ID_PAGAR leaves the list in descending key order, as the check shows.
        f.modelo()->OrdenaDataSetGrid(f.modelo()->colunaDoCampo("ID_PAGAR"));
        f.modelo()->OrdenaDataSetGrid(f.modelo()->colunaDoCampo("ID_PAGAR"));
        QCOMPARE(codigos(f), (QStringList{"9", "7", "5", "1"}));
        QVERIFY(d.messages().isEmpty());
    }

    // The status column: as stored, except a payable stored "A Vencer" whose open instalment
    // has fallen due since it was saved.
    void situacaoNaLista_data()
    {
        // Each row gives the stored SITUACAO, the due and payment dates of the single instalment
        // (an invalid date means unpaid) and the text expected in column 0.
        QTest::addColumn<QString>("guardada");
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<QDate>("pagamento");
        QTest::addColumn<QString>("mostrada");
        // Due yesterday and unpaid shows "Atraso", while due today still shows "A Vencer". So only
        // a date before today counts as late, and a paid instalment keeps the stored text.
        QTest::newRow("vencida desde a gravação") << "V" << Hoje.addDays(-1) << QDate() << "Atraso";
        QTest::newRow("vence hoje") << "V" << Hoje << QDate() << "A Vencer";
        QTest::newRow("vencida mas paga") << "V" << Hoje.addDays(-1) << Hoje.addDays(-1) << "A Vencer";
        QTest::newRow("paga") << "O" << Hoje.addDays(-1) << Hoje.addDays(-1) << "OK";
        QTest::newRow("atrasada guardada") << "A" << Hoje.addDays(-3) << QDate() << "Atraso";
        QTest::newRow("sem situação") << "" << Hoje.addDays(-1) << QDate() << "";
    }
    void situacaoNaLista()
    {
        QFETCH(QString, guardada);
        QFETCH(QDate, vencimento);
        QFETCH(QDate, pagamento);
        QFETCH(QString, mostrada);
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        pagar(1, "LUZ", {{"10", vencimento, pagamento}});
        // NULLIF stores the empty case as SQL NULL, so the last row checks a NULL status, which
        // must show blank.
        executar("UPDATE PAGAR SET SITUACAO = NULLIF(:S, '')", {{"S", guardada}});
        TFrmPagar f;
        mostrar(f);
        QCOMPARE(f.modelo()->rowCount(), 1);
        QCOMPARE(f.modelo()->data(f.modelo()->index(0, 0)).toString(), mostrada);
        // Unpaid rows are checked again under APagar, the list read from open instalments, so both
        // queries must apply the same status rule.
        if (!pagamento.isValid()) {
            f.mostrar(Pagar::Mostrar::APagar);
            QCOMPARE(f.modelo()->data(f.modelo()->index(0, 0)).toString(), mostrada);
        }
        // The stored status never changes. The late text is worked out for display only.
        QCOMPARE(linhasDe("SELECT COALESCE(TRIM(SITUACAO), '') FROM PAGAR"), QStringList{guardada}); // only shown
    }

    void registrarPagamentoERegra()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        pagar(1, "LUZ", {{"10", Hoje, Hoje}});
        pagar(2, "AGUA", {{"10", Hoje, {}}});
        executar("UPDATE PAGAR SET SITUACAO = 'O' WHERE ID_PAGAR = 1", {});
        // Roteiro records which modal forms open (abertas) and runs the script registered per form
        // name in telas, as the checks below use it.
        Roteiro roteiro;
        {
            // Without the right to include, the button is disabled and both the P key and
            // RegistrarPagamento do nothing: no form opens and no question is asked. The inner
            // scope destroys this form before the right comes back.
            Sessao::atual().INCLUI = false;
            TFrmPagar f;
            mostrar(f);
            QVERIFY(f.selecionarChave("2"));
            QVERIFY(!achar<QPushButton>(&f, "btnRegistrarPagamento")->isEnabled());
            QTest::keyClick(f.grade(), Qt::Key_P);
            f.RegistrarPagamento();
            QVERIFY(roteiro.abertas.isEmpty());
            QVERIFY(d.questions().isEmpty());
        }
        Sessao::atual().INCLUI = true;
        TFrmPagar f;
        mostrar(f);
        // With the right, the button is enabled only for payable 2, which is open, and not for
        // payable 1, which is paid with status 'O'.
        QVERIFY(f.selecionarChave("1"));
        QVERIFY(!achar<QPushButton>(&f, "btnRegistrarPagamento")->isEnabled());
        QVERIFY(f.selecionarChave("2"));
        QVERIFY(achar<QPushButton>(&f, "btnRegistrarPagamento")->isEnabled());
        // The entry form opened by "P" pays the instalment (F4) and confirms: 10,00 leaves the
        // register's 70,00 (80,00 opened, LUZ paid today), and the list comes back with the
        // payable settled.
        abrirCaixa(Hoje, "80");
        // Opened at 80 and lowered by the 10 paid today on LUZ, the balance is 70. Paying AGUA's
        // 10 should leave 60.
        executar("UPDATE CAIXA SET ATUAL = 70", {});
        // The script for the entry form fills in the total, registers the payment and confirms,
        // all on the dialog that the P key opens.
        roteiro.telas["FrmCadPagar"] = [](QDialog* dlg) {
            auto* ed = qobject_cast<TFrmCadPagar*>(dlg);
            QVERIFY(ed);
            caixa(ed, "edtValorTotal")->setText("10,00");
            ed->RegistrarPagamento();
            ed->Confirmar();
        };
        d.answer(true);
        QTest::keyClick(f.grade(), Qt::Key_P);
        QCOMPARE(d.questions(), QStringList{"Deseja Registrar o Pagamento desta Conta?"});
        QCOMPARE(roteiro.abertas, QStringList{"FrmCadPagar"});
        QCOMPARE(d.messages(), QStringList{"Conta Alterada com Sucesso!"});
        QCOMPARE(caixa(), QString("60,00"));
        QCOMPARE(extrato(Hoje), caixa());
        // After the entry form closes, payable 2 is still the current row, its status reads OK,
        // and the button is disabled again.
        QCOMPARE(f.chaveAtual(), QString("2"));
        QCOMPARE(f.modelo()->data(f.modelo()->index(f.linhaAtual(), 0)).toString(), QString("OK"));
        QVERIFY(!achar<QPushButton>(&f, "btnRegistrarPagamento")->isEnabled());
        // Paid in full: "P" asks nothing more.
        QTest::keyClick(f.grade(), Qt::Key_P);
        // The question count stays at one, so a fully paid payable makes P do nothing.
        QCOMPARE(d.questions().size(), 1);
    }

    // The payment is written through the entry form opened to alter: without the right to
    // alter, the button and the P key are refused with that right named, nothing asked or opened.
    void registrarPagamentoSemAlterar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        pagar(2, "AGUA", {{"10", Hoje, {}}});
        // Only the right to alter is removed. The right to include, granted in init, remains.
        Sessao::atual().ALTERA = false;
        Roteiro roteiro;
        TFrmPagar f;
        mostrar(f);
        QVERIFY(f.selecionarChave("2"));
        d.answer(true);
        achar<QPushButton>(&f, "btnRegistrarPagamento")->click();
        QTest::keyClick(f.grade(), Qt::Key_P);
        // Both the button and the P key are refused with the same text, one message each.
        QCOMPARE(d.texts(), (QStringList{"Usuário sem Permissão para Alterar!", "Usuário sem Permissão para Alterar!"}));
        QVERIFY(roteiro.abertas.isEmpty());
        QCOMPARE(linhasDe("SELECT DESCRICAO FROM PAGAR"), QStringList{"AGUA"});
    }

    void relatorioPagar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        // Inside the March window: A is due on the 5th (5 days late against the 10th), B is due
        // today, C is due on the 20th (10 days ahead) with a second instalment in April outside
        // the window, D was paid on the 2nd, and E is deleted and must not appear.
        pagar(1, "A", {{"100", QDate(2025, 3, 5), {}}});
        pagar(2, "B", {{"200", QDate(2025, 3, 10), {}}});
        pagar(3, "C", {{"300", QDate(2025, 3, 20), {}}, {"70", QDate(2025, 4, 1), {}}});
        pagar(4, "D", {{"50", QDate(2025, 3, 1), QDate(2025, 3, 2)}});
        pagar(5, "E", {{"999", QDate(2025, 3, 6), {}}});
        executar("UPDATE PAGAR SET EXCLUIDO = 'S' WHERE ID_PAGAR = 5", {});
        TFrmRelPagar r;
        achar<QDateEdit>(&r, "edtData1")->setDate(QDate(2025, 3, 1));
        achar<QDateEdit>(&r, "edtData2")->setDate(QDate(2025, 3, 31));
        // Printing twice with the same filter must give identical totals, so totals are not
        // carried over between prints.
        for (int vez = 0; vez < 2; ++vez) { // a reprint counts afresh
            r.Imprimir();
            const ReportContent& c = r.ultimoRelatorio();
            QCOMPARE(c.filter, QString("TODAS (De: 01/03/2025   Até: 31/03/2025)"));
            QVERIFY(!c.filterInParentheses); // printed as it is, not "(TODAS (De: …))"
            QStringList linhas;
            for (const ReportLine& l : c.lines)
                linhas << l.cells.join('|');
            // Lines come in due-date order. The summary adds 50 + 100 + 200 + 300 = 650, split as
            // paid 50, late 100 and scheduled 200 + 300 = 500, so an instalment due today counts
            // as scheduled.
            QCOMPARE(linhas, (QStringList{"4|D - MADEIRAS SUL|50,00|01/03/2025|QUITADA DIA 02/03/2025",
                                          "1|A - MADEIRAS SUL|100,00|05/03/2025|Atraso de 5 dia(s)",
                                          "2|B - MADEIRAS SUL|200,00|10/03/2025|Prazo para Hoje",
                                          "3|C - MADEIRAS SUL|300,00|20/03/2025|Resta(m) 10 dia(s) de Prazo"}));
            QCOMPARE(c.summary, (QStringList{"TOTAL DE CONTAS: 4", "VALOR TOTAL: R$ 650,00", "Pagas: R$ 50,00",
                                             "Atrasadas: R$ 100,00", "Agendadas: R$ 500,00"}));
        }
        QCOMPARE(contaLog("Imprimiu Relatório de Contas a Pagar"), 2);
        // Restricting the report to payables still to pay drops the paid D: 650 − 50 = 600.
        achar<QRadioButton>(&r, "rbAPagar")->setChecked(true);
        r.Imprimir();
        QCOMPARE(r.ultimoRelatorio().summary.at(1), QString("VALOR TOTAL: R$ 600,00"));
        // A cheque names itself in the description.
        executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, TIPO_CHEQUE) VALUES (8, '1', 101, 'BB', 'E')", {});
        executar("UPDATE PAGAR_DETALHE SET COD_GERAL_CHEQUE = 8 WHERE ID_PAGAR = 2", {});
        r.Imprimir();
        QCOMPARE(r.ultimoRelatorio().lines.at(1).cells.at(1), QString("B - MADEIRAS SUL (CHNº101 / BB)"));
        QVERIFY(d.messages().isEmpty());
        // A May window holds no instalment, so printing shows "Nenhum Registro Encontrado!"
        // instead of a report.
        achar<QDateEdit>(&r, "edtData1")->setDate(QDate(2025, 5, 1));
        achar<QDateEdit>(&r, "edtData2")->setDate(QDate(2025, 5, 31));
        r.Imprimir();
        QCOMPARE(d.messages(), QStringList{"Nenhum Registro Encontrado!"});
    }

    void relatorioFornecedores()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        fornecedor("22.333.444/0001-90", "COLAS");
        executar("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES ('22.333.444/0001-90')", {});
        TFrmRelFornecedores r;
        auto* cb = achar<QComboBox>(&r, "cbFornecedor");
        // The chooser opens on the entry that covers every supplier.
        QCOMPARE(cb->currentText(), QString("T O D O S   O S   F O R N E C E D O R E S"));
        r.Imprimir();
        const ReportContent& c = r.ultimoRelatorio();
        // Three suppliers are counted though this test adds only two, so the database already
        // holds a third. The supplier listed in ANULACAO is still reported. The group headers come
        // in name order.
        QCOMPARE(c.summary, QStringList{"TOTAL DE FORNECEDORES: 3"});
        QStringList blocos;
        for (const ReportLine& l : c.lines)
            if (l.kind == ReportLine::GroupHeader)
                blocos << l.cells.at(0);
        QCOMPARE(blocos, (QStringList{"NOME FANTASIA: COLAS", "NOME FANTASIA: FORNECEDOR PADRÃO", "NOME FANTASIA: MADEIRAS SUL"}));
        // Choosing one supplier by its key narrows the report to that supplier, puts its name in
        // the filter text, and includes a line with its CNPJ / CPF.
        cb->setCurrentIndex(cb->findData(Forn));
        r.Imprimir();
        QCOMPARE(r.ultimoRelatorio().summary, QStringList{"TOTAL DE FORNECEDORES: 1"});
        QCOMPARE(r.ultimoRelatorio().filter, QString("MADEIRAS SUL"));
        bool achou = false;
        for (const ReportLine& l : r.ultimoRelatorio().lines)
            achou = achou || l.cells == QStringList{"CNPJ / CPF..........:", Forn};
        QVERIFY(achou);
    }
};

QTEST_MAIN(TstPagarLista)
#include "tst_pagar_lista.moc"
