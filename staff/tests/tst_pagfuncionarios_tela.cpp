// The employee payments screen: it opens on the current month, shows the current line's
// month total, pays it from the register (the command then off), generates the payroll
// asking before a regeneration, needs the include right for both, and the entry form's
// checks and "Cadastrar Outro?".

#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "FixturesPessoal.h"
#include "QuantidadeEdit.h"
#include "TestDatabase.h"
#include "UnitCadPagFuncionarios.h"
#include "UnitPagFuncionarios.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace fixtures;

namespace {
const QDate Hoje(2026, 3, 10);
}

// Each test slot builds its own TestDatabase and ScriptedDialogs, so data and scripted answers
// never carry over between slots; init and cleanup run around every slot.
class TstPagFuncionariosTela : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        // Fixing the clock at 9:00 on Hoje makes March 2026 the current month, which decides which
        // lines the screen opens on and the date a new entry gets.
        Clock::setFixed(QDateTime(Hoje, QTime(9, 0)));
    }
    void cleanup()
    {
        // Clears any modal opener a slot may have installed, so the next slot starts with none.
        setModalOpener({});
        // Undoes the fixed clock so later code sees real time again.
        Clock::reset();
    }

    void pagarOMes()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Ana's fixture gets a 1.500,00 salary and 11,00, and the month's lines below carry her
        // INSS deduction of 165,00, which is 11% of 1.500,00.
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        abrirCaixa(Hoje, "2.000,00");
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.500,00");
        linha(Ana, QDate(2026, 3, 5), "-", "DESCONTO MENSAL INSS", "165,00");
        linha(Ana, QDate(2026, 3, 8), "+", "COMISSÃO DE VENDA (5,00 %)", "17,50", {}, 12);
        linha(Ana, QDate(2026, 3, 9), "-", "VALE", "200,00");
        // The April line lies outside the current month, so it is neither shown nor counted nor
        // paid.
        linha(Ana, QDate(2026, 4, 5), "+", "ABRIL", "99,00");
        TFrmPagFuncionarios lista(nullptr);
        mostrar(lista);
        auto* grade = achar<QTableView>(&lista, "dbgPrin");
        QCOMPARE(grade->model()->rowCount(), 4); // the current month only
        // Month total traced: 1.500,00 − 165,00 + 17,50 − 200,00 = 1.152,50.
        QCOMPARE(achar<QLabel>(&lista, "lblTotalMes")->text(), QString("Total a Receber / Descontar no Mês 03: R$ 1.152,50"));
        auto* pagar = achar<QPushButton>(&lista, "btnEfetuarPagamento");
        QVERIFY(pagar->isEnabled());
        pagar->click();
        QCOMPARE(d.messages().last(), QString("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"));
        // The register drops by the whole month total: 2.000,00 − 1.152,50 = 847,50.
        QCOMPARE(caixa(), QString("847,50"));
        // A single register movement covers the whole payment, not one per line.
        QCOMPARE(movimentos(), QStringList{"-1.152,50"});
        // All four March lines are now marked paid, while the April line stays open.
        QCOMPARE(pagas(Ana), 4);
        QCOMPARE(achar<QLabel>(&lista, "lblTotalMes")->text(), QString("Total a Receber / Descontar no Mês 03: R$ 0,00"));
        QCOMPARE(achar<QLabel>(&lista, "lblTotalPagoMes")->text(), QString("Total Recebido / Descontado no Mês 03: R$ 1.152,50"));
        // With nothing left to pay for the month, the command is disabled.
        QVERIFY(!pagar->isEnabled());

        // Undone from this screen, line by line: the paid advance of 200,00 had kept that much
        // in the register, so deleting it pays it out (847,50 − 200,00 = 647,50); the paid
        // salary of 1.500,00 comes back (647,50 + 1.500,00 = 2.147,50).
        d.answer(true);
        // Two Yes answers are queued, one for each deletion question asked in the loop below.
        d.answer(true);
        const QList<QPair<QString, QString>> passos = {{"VALE", "647,50"}, {"FOLHA DE PAGAMENTO MENSAL", "2.147,50"}};
        for (const auto& [descricao, esperado] : passos) {
            const int codigo = contar("SELECT COD_GERAL_F_P FROM FUNCIONARIO_PAGAMENTO WHERE DESCRICAO = :D", {{"D", descricao}});
            // selecionarChave returns whether the row with that key was found and selected; the
            // deletion below acts on that selected row.
            QVERIFY(lista.selecionarChave(QString::number(codigo)));
            achar<QPushButton>(&lista, "btnExcluir")->click();
            QCOMPARE(d.questions().last(), QString("Deseja Realmente Excluir esse Pagamento?"));
            QCOMPARE(caixa(), esperado);
        }
        // The movements keep their order: the payment first, then one reversal for each deleted
        // line.
        QCOMPARE(movimentos(), (QStringList{"-1.152,50", "-200,00", "+1.500,00"}));
        // Only the INSS and commission lines are left in the grid.
        QCOMPARE(grade->model()->rowCount(), 2);
        // What stays paid of the month: the INSS 165,00 and the commission 17,50.
        QCOMPARE(achar<QLabel>(&lista, "lblTotalPagoMes")->text(), QString("Total Recebido / Descontado no Mês 03: R$ -147,50"));
    }

    void semDireitoDeIncluir()
    {
        TestDatabase t;
        ScriptedDialogs d;
        todosOsDireitos(false);
        funcionario({Ana, "ANA", "1.500,00"});
        abrirCaixa(Hoje, "2.000,00");
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.500,00");
        TFrmPagFuncionarios lista(nullptr);
        mostrar(lista);
        QVERIFY(!achar<QPushButton>(&lista, "btnEfetuarPagamento")->isEnabled());
        QVERIFY(!achar<QPushButton>(&lista, "btnGerarFolha")->isEnabled());
        // The methods are called directly, bypassing the disabled buttons, to show that they check
        // the right themselves; the unchanged register and the single row prove nothing was done.
        lista.EfetuarPagamento();
        lista.GerarFolha();
        QCOMPARE(caixa(), QString("2.000,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO"), 1);
    }

    void gerarFolha()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        tParametros().set("DATAFOLHAPAG", 31);
        TFrmPagFuncionarios lista(nullptr);
        mostrar(lista);
        auto* gerar = achar<QPushButton>(&lista, "btnGerarFolha");
        gerar->click();
        // With no active employee, generation reports that and asks no question.
        QCOMPARE(d.messages().last(), QString("Nenhum Funcionário Ativo para Gerar a Folha de Pagamento!"));
        QVERIFY(d.questions().isEmpty());

        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        gerar->click();
        QCOMPARE(d.messages().last(), QString("Folha de Pagamento Gerada com Sucesso!"));
        // One generation for Ana gives two rows, her salary and her INSS deduction.
        QCOMPARE(achar<QTableView>(&lista, "dbgPrin")->model()->rowCount(), 2);
        // Again: asked; No leaves everything.
        d.answer(false);
        gerar->click();
        QCOMPARE(d.questions().last(), QString("A Folha de Pagamento Já se Encontra Gerada Para esse Mês! Deseja Gerá-la "
                                               "Novamente para Esse Mês?"));
        // After the No answer the row count stays at two, so nothing was removed or added.
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO"), 2);
        // Yes regenerates once, with the salary as it is now.
        executar("UPDATE FUNCIONARIO SET SALARIO_BASE = 2000 WHERE ID_FUNCIONARIO = :K", {{"K", Ana}});
        d.answer(true);
        gerar->click();
        QCOMPARE(d.questions().size(), 2);
        // The values are 2000 and 220, which is 11% of the new salary, so regeneration reads the
        // salary as it is now. Sorting by TIPO puts "+" before "-" in character order, which puts
        // the salary first.
        QCOMPARE(linhasDe("SELECT VALOR FROM FUNCIONARIO_PAGAMENTO ORDER BY TIPO"), (QStringList{"2000", "220"}));
        // Once the month is paid, Yes writes nothing and says so, not success.
        executar("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = CURRENT_DATE", {});
        const int mensagens = d.messages().size();
        gerar->click();
        QCOMPARE(d.questions().size(), 3);
        // Exactly one message follows the third question, and it is the refusal, not the success
        // message.
        QCOMPARE(d.messages().size(), mensagens + 1);
        QCOMPARE(d.messages().last(), QString("A Folha de Pagamento desse Mês Já foi Paga! Nada foi Gerado Novamente."));
        QCOMPARE(linhasDe("SELECT VALOR FROM FUNCIONARIO_PAGAMENTO ORDER BY TIPO"), (QStringList{"2000", "220"}));

        tParametros().set("DATAFOLHAPAG", 0);
        gerar->click();
        // With the parameter at 0, generation reports a message that names DATAFOLHAPAG.
        QVERIFY(d.messages().last().contains("DATAFOLHAPAG"));
    }

    void filtroDeMesInvalido()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        linha(Ana, QDate(2026, 3, 5), "+", "SALARIO", "150,00");
        TFrmPagFuncionarios lista(nullptr);
        mostrar(lista);
        achar<QPushButton>(&lista, "btnFiltros")->click();
        achar<QRadioButton>(&lista, "rbMes")->click();
        auto* filtro = achar<QLineEdit>(&lista, "edtFiltro");
        // 13 lies outside the range 1 to 12, so the month filter must be rejected.
        filtro->setText("13");
        QTest::keyClick(filtro, Qt::Key_Return);
        QCOMPARE(d.messages().last(), QString("Mês Inválido! Digite um Mês de 1 a 12."));
        // The grid still shows its one row, so the invalid filter was not applied.
        QCOMPARE(achar<QTableView>(&lista, "dbgPrin")->model()->rowCount(), 1);
    }

    void novoPagamento()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        // Bruno is created dismissed, so the form must not offer him.
        funcionario({Bruno, "BRUNO", "0,00", "0,00", false, true});
        TFrmCadPagFuncionarios ed("I", 0, nullptr);
        mostrar(ed);
        // Dismissed employees are not offered.
        QCOMPARE(ed.cbFuncionario->count(), 2);
        // The checks run in order: employee, then description, then value; each confirm stops at
        // the first failure.
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages().last(), QString("Funcionário Inválido"));
        ed.cbFuncionario->setCurrentIndex(ed.cbFuncionario->findData(Ana));
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages().last(), QString("Descrição Inválida"));
        ed.edtDescricao->setText("VALE");
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.messages().last(), QString("Valor Inválido!"));
        ed.edtValor->setText("1.234,56");
        d.answer(true);
        // The queued Yes answers "Cadastrar Outro?", so the form stays open and is reset for the
        // next entry.
        achar<QPushButton>(&ed, "btnConfirmar")->click();
        QCOMPARE(d.questions().last(),
                 QString("Detalhe de Pagamento de Funcionário Cadastrado com Sucesso! Deseja Cadastrar Outro?"));
        QVERIFY(ed.edtDescricao->text().isEmpty());
        // After the reset, Desconto is the selected type again.
        QVERIFY(ed.rbDesconto->isChecked());
        QCOMPARE(linhasDe("SELECT ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TRIM(TIPO), DESCRICAO, VALOR, ID_PEDIDO, DATA_PAG "
                          "FROM FUNCIONARIO_PAGAMENTO"),
                 QStringList{"529.982.247-25|2026-03-10|-|VALE|1234.56|0|null"});
        // The inclusion is logged exactly once, with the value in the R$ format.
        QCOMPARE(contaLog("Incluiu Detalhe de Pagamento de Funcionário de Valor -> R$ 1.234,56 (VALE)"), 1);
    }
};

// QTEST_MAIN creates the application and runs each private slot. The .moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TstPagFuncionariosTela)
#include "tst_pagfuncionarios_tela.moc"
