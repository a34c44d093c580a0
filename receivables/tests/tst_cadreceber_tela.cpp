// The receivable entry form on screen, in each of its modes: what the user types and clicks,
// what they are told, and what the database and the open register hold afterwards.

#include "CadReceber.h"
#include "Clock.h"
#include "FixturesReceber.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Money.h"
#include "PagamentoVenda.h"
#include "PasswordHash.h"
#include "QuantidadeEdit.h"
#include "Receber.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadReceber.h"
#include "UnitClientes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <memory>

using namespace fixtures;

namespace {

// Sets the text and then emits textEdited and editingFinished by hand, so handlers wired to typing
// and to leaving the box both run, as if the user had typed and tabbed out, without the focus
// moving; with an empty text this is how a box is cleared "by typing".
void digitar(QWidget* f, const char* nome, const QString& texto)
{
    QLineEdit* e = caixa(f, nome);
    e->setText(texto);
    emit e->textEdited(texto);
    emit e->editingFinished();
}

// Whatever cheque boxes are filled when the add button is clicked go along with the line, which
// linhaDeCheque and cancelarDeixaTudoComoEstava rely on; the due date defaults to today.
void novaLinha(QWidget* f, const QString& valor, const QDate& venc = Hoje)
{
    achar<DataEdit>(f, "edtDataVenc")->setData(venc);
    digitar(f, "edtValorParcela", valor);
    clicar(f, "btnAdicDetalhe");
}

// Looked up by object name on each call, so it works on any form instance passed in.
QTableWidget* grade(QWidget* f) { return achar<QTableWidget>(f, "DBGrid1"); }

// Every row of the tables the form writes, to compare before and after.
QStringList fotografia()
{
    // Each table contributes only its COUNT(*), so equal snapshots mean no row was added or
    // removed and the register string is unchanged; a row updated in place leaves the counts as
    // they were.
    QStringList out;
    for (const char* t : {"RECEBER", "RECEBER_DETALHE", "CHEQUE", "RET_CAIXA", "HISTORICO_CREDIARIO"})
        out << QString::number(contar(comNomes("SELECT COUNT(*) FROM %1", {t})));
    // The register's state as one pipe-separated string, the same form the other tests compare
    // against after opening it with "5".
    out << caixa();
    return out;
}

} // namespace

// Each slot builds its own TestDatabase and ScriptedDialogs as locals, so no rows or recorded
// messages carry over from one test to the next; init and cleanup handle the session and the
// clock.
class TstCadReceberTela : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every test starts with all rights granted and a fixed user, and the clock is frozen at
        // today 10:30:15, so dates the form derives, such as a first due date a month ahead, are
        // reproducible.
        todosOsDireitos(true);
        Sessao::atual().usuario = "MARIA";
        Clock::setFixed(QDateTime(Hoje, QTime(10, 30, 15)));
    }
    // Resets the clock so the frozen time cannot leak into tests that run afterwards.
    void cleanup() { Clock::reset(); }

    // The browser opens the form by name and hands over mode and key.
    void abertoPeloNomeEmAlterarEVer()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Parameters are loaded before any form is created, since the form reads them when iniciar
        // runs.
        tParametros().carregar();
        // Registration must come before criarTela, which builds a form from its registered name.
        registrarTelasReceivables();
        cliente(Cli);
        // Receivable 4 totals 300 with a discount of 10; its single line of 290 (300 − 10) fell
        // due two days ago, which is why the grid's first cell reads "Atraso" and the included
        // total is 290,00.
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, DESCONTO, ID_CLIENTE, EXCLUIDO) "
                 "VALUES (4, 'MESA', 300, 10, :C, 'N')",
                 {{"C", Cli}});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC) VALUES (4, 290, :D)", {{"D", Hoje.addDays(-2)}});
        // criarTela hands back a bare QDialog, owned here by the unique_ptr; it is null when the
        // name is unknown, hence the QVERIFY before any use.
        std::unique_ptr<QDialog> f(criarTela("TFrmCadReceber"));
        QVERIFY(f);
        // The mode and key must be set before iniciar, which loads record 4 and lays out the form
        // for view mode.
        CadReceber::definirModo(f.get(), "V", 4);
        QVERIFY(static_cast<TFrmCadReceber*>(f.get())->iniciar());
        QCOMPARE(achar<QLabel>(f.get(), "Label1")->text(), "Ver Conta a Receber");
        QCOMPARE(caixa(f.get(), "edtDescricao")->text(), "MESA");
        QCOMPARE(caixa(f.get(), "edtValorTotal")->text(), "300,00");
        QCOMPARE(caixa(f.get(), "edtDesconto")->text(), "10,00");
        QCOMPARE(achar<QComboBox>(f.get(), "cbCliente")->currentData().toString(), Cli);
        QCOMPARE(grade(f.get())->item(0, 0)->text(), "Atraso");
        QCOMPARE(achar<QLabel>(f.get(), "lblTotalIncluso")->text(), "Total Incluso no Detalhe >> R$ 290,00");
        // In view mode both the editing panel and the confirm button stay disabled.
        QVERIFY(!achar<QWidget>(f.get(), "JvPanel1")->isEnabled());
        QVERIFY(!achar<QPushButton>(f.get(), "btnConfirmar")->isEnabled());

        // 'A': a new description and a line; confirmation writes them and the status.
        std::unique_ptr<QDialog> a(criarTela("TFrmCadReceber"));
        // A second, separate form on the same key, this time in alter mode.
        CadReceber::definirModo(a.get(), "A", 4);
        QVERIFY(static_cast<TFrmCadReceber*>(a.get())->iniciar());
        digitar(a.get(), "edtDescricao", "MESA GRANDE");
        clicar(a.get(), "btnConfirmar");
        QCOMPARE(d.last(), "Conta Alterada com Sucesso!");
        // Held only as a QDialog, the form's confirmation is read through its dynamic property.
        QVERIFY(a->property("confirmado").toBool());
        // SITUACAO is trimmed before comparing, so padding in the column does not affect the "A"
        // check.
        QCOMPARE(linhasDe("SELECT DESCRICAO, TRIM(SITUACAO) FROM RECEBER WHERE ID_RECEBER = 4"), QStringList{"MESA GRANDE|A"});
    }

    // A sale that brings no pre-sale discount (none picked up, or the pre-sale already gone)
    // proposes "0,00" in the discount box, as a money box shows nothing.
    void vendaSemDescontoDePreVenda_data()
    {
        // Row 0 names no pre-sale, 9 names one absent from the table, and 7 one inserted with no
        // DESCONTO; pre-sale 8, with a discount of 10, exists in every row but is never named, so
        // the discount must come from the id alone.
        QTest::addColumn<int>("prevenda");
        QTest::newRow("sem pré-venda") << 0;
        QTest::newRow("pré-venda que não existe mais") << 9;
        QTest::newRow("pré-venda sem desconto") << 7;
    }
    void vendaSemDescontoDePreVenda()
    {
        QFETCH(int, prevenda);
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        abrirCaixa("5");
        executar("INSERT INTO PREVENDA (ID_PREVENDA, DESCONTO) VALUES (8, 10)", {});
        executar("INSERT INTO PREVENDA (ID_PREVENDA) VALUES (7)", {});
        // The form writes back into this struct (pago, idReceber), so it is declared before the
        // form; locals are destroyed in reverse order, and the form therefore goes first.
        PagamentoVenda venda;
        venda.idPedido = 32;
        venda.idPrevenda = prevenda;
        venda.total = m("110,00");
        TFrmCadReceber f;
        // Handing over a sale before iniciar puts the form into the new-receivable mode seen in
        // the title.
        definirPagamentoVenda(&f, &venda);
        QVERIFY(f.iniciar());
        QCOMPARE(achar<QLabel>(&f, "Label1")->text(), "Nova Conta a Receber");
        QCOMPARE(caixa(&f, "edtDesconto")->text(), "0,00");
    }

    // "Este Cheque Já Existe!" in a real box: once it is answered the form has the keyboard
    // again, in the account box, so the right number is typed over the wrong one.
    void chequeRepetidoVoltaParaAConta()
    {
        TestDatabase t;
        ScriptedDialogs roteiro;
        tParametros().carregar();
        abrirCaixa("5");
        cliente(Cli);
        // The same cheque number, account and bank are typed below, so adding the line meets an
        // existing cheque.
        executar("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, VALOR, TIPO_CHEQUE) VALUES ('4455', 1001, 'BB', 80, 'R')", {});
        TFrmCadReceber f;
        // Insert mode has to be set before iniciar.
        f.setOP("I");
        QVERIFY(f.iniciar());
        // The form is shown so that window activation and keyboard focus can be checked once the
        // box closes.
        mostrar(f);
        // Ticking this box enables the cheque fields.
        achar<QCheckBox>(&f, "JvCheckBox3")->setChecked(true);
        digitar(&f, "edtNumCheque", "1001");
        digitar(&f, "edtNumConta", "4455");
        digitar(&f, "edtBanco", "BB");
        achar<DataEdit>(&f, "edtDataVenc")->setData(Hoje);
        digitar(&f, "edtValorParcela", "80,00");
        {
            // Within these braces message boxes are really shown, and their texts are collected in
            // vistas.
            CaixasReais caixas;
            achar<QPushButton>(&f, "btnAdicDetalhe")->setFocus();
            // With a null widget QTest sends the key to the focused widget, here the add button,
            // so Return acts as a user pressing Enter rather than a programmatic click.
            QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
            QCOMPARE(caixas.vistas, QStringList{"Este Cheque Já Existe!"});
        }
        // Polled, because activation returns to the form only after the real box has closed.
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget*>(&f));
        QCOMPARE(QApplication::focusWidget(), caixa(&f, "edtNumConta"));
        // Still one row: the refused cheque wrote nothing.
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
    }

    // A sale paid in cash with F3: one line of total − discount, paid, cash in the register.
    void vendaAVista()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        abrirCaixa("5");
        // Pre-sale 8 carries a discount of 10 against a total of 110, so the amount due is 100.
        executar("INSERT INTO PREVENDA (ID_PREVENDA, DESCONTO) VALUES (8, 10)", {});
        PagamentoVenda venda;
        venda.idPedido = 31;
        venda.idPrevenda = 8;
        venda.total = m("110,00");
        TFrmCadReceber f;
        definirPagamentoVenda(&f, &venda);
        QVERIFY(f.iniciar());
        QCOMPARE(caixa(&f, "edtDescricao")->text(), "(VENDA)");
        QCOMPARE(caixa(&f, "edtDesconto")->text(), "10,00");
        mostrar(f);
        // F3 opens the cash panel and proposes the net amount, 110 − 10 = 100,00, as the cash
        // tendered.
        QTest::keyClick(&f, Qt::Key_F3);
        QVERIFY(!achar<QWidget>(&f, "Panel3")->isHidden());
        QCOMPARE(caixa(&f, "edtDinheiroTroco")->text(), "100,00");
        // Tendering 120 against 100 due gives a change of 20.
        caixa(&f, "edtDinheiroTroco")->setText("120,00");
        QCOMPARE(achar<QLabel>(&f, "lblTroco")->text(), "TROCO: R$ 20,00");
        // Left empty, the cash tendered takes the total's text.
        caixa(&f, "edtDinheiroTroco")->clear();
        // Immediately after clearing, the change shows 0,00; the box is filled only when the focus
        // leaves it.
        QCOMPARE(achar<QLabel>(&f, "lblTroco")->text(), "TROCO: R$ 0,00");
        // Leaving the empty box fills it with "110,00", the total's text rather than the net, so
        // the change becomes 110 − 100 = 10,00.
        caixa(&f, "edtValorParcela")->setFocus();
        QCOMPARE(caixa(&f, "edtDinheiroTroco")->text(), "110,00");
        QCOMPARE(achar<QLabel>(&f, "lblTroco")->text(), "TROCO: R$ 10,00");
        caixa(&f, "edtDinheiroTroco")->setFocus();
        caixa(&f, "edtDinheiroTroco")->setText("120,00");
        // Return in the tendered box confirms the whole receivable, not just the panel.
        QTest::keyClick(caixa(&f, "edtDinheiroTroco"), Qt::Key_Return);
        QCOMPARE(d.last(), "Conta a Receber Cadastrada com Sucesso!");
        QVERIFY(venda.pago);
        QVERIFY(f.confirmado());
        // One line of 100, due and paid today, in cash.
        QCOMPARE(linhasDoReceber(venda.idReceber), "100|2026-06-15|2026-06-15|Dinheiro");
        // The register opened with 5 and takes in the 100 received, giving 105,00; the change
        // handed back does not enter it.
        QCOMPARE(caixa(), "105,00|0,00|0,00|0,00|0,00");
        // The header keeps the gross 110 and the discount 10 separately; with no customer given,
        // the client column holds the value shown.
        QCOMPARE(linhasDe("SELECT ID_PEDIDO, VALOR, DESCONTO, ID_CLIENTE, TRIM(CREDIARIO), TRIM(SITUACAO) FROM RECEBER"),
                 QStringList{"31|110|10|000.000.000-00|N|O"});
    }

    // The lines' grid paints each line in its status' colour, and after a removal it stands on
    // the line that followed the one removed.
    void linhasNaCorDaSituacaoERemocao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        abrirCaixa("5");
        TFrmCadReceber f;
        f.setOP("I");
        QVERIFY(f.iniciar());
        digitar(&f, "edtDescricao", "conserto");
        // A total of 300 split into three lines of 100, due in 10, 20 and 30 days.
        digitar(&f, "edtValorTotal", "300,00");
        for (const int dias : {10, 20, 30})
            novaLinha(&f, "100,00", Hoje.addDays(dias));
        mostrar(f);
        QTableWidget* g = grade(&f);
        QCOMPARE(g->rowCount(), 3);
        // After each addition the current row is the line just added, here index 2.
        QCOMPARE(g->currentRow(), 2);
        // Column 4 carries the status colour; all three lines fall due in the future, so they
        // share one colour.
        const QColor aVencer = g->item(0, 4)->background().color();
        QVERIFY(g->item(0, 4)->background().style() != Qt::NoBrush);
        // Grabbing the viewport checks that the brush is really painted, not merely set on the
        // item; each pixel is sampled 2 px inside its cell, away from the grid lines.
        const QImage tela = g->viewport()->grab().toImage();
        QCOMPARE(tela.pixelColor(g->visualItemRect(g->item(0, 4)).topLeft() + QPoint(2, 2)), aVencer);
        QCOMPARE(tela.pixelColor(g->visualItemRect(g->item(1, 4)).topLeft() + QPoint(2, 2)), aVencer);

        // Selects the middle line, the one due in 20 days.
        g->setCurrentCell(1, 0);
        clicar(&f, "btnRemDetalhe");
        QCOMPARE(g->rowCount(), 2);
        // The current row stays at index 1, which now holds the 30-day line.
        QCOMPARE(g->currentRow(), 1);
        QCOMPARE(g->item(1, 1)->text(), Hoje.addDays(30).toString("dd/MM/yyyy"));
        // The last line removed: the one before it.
        clicar(&f, "btnRemDetalhe");
        QCOMPARE(g->rowCount(), 1);
        // The only line left is the 10-day one, at row 0.
        QCOMPARE(g->currentRow(), 0);
        QCOMPARE(g->item(0, 1)->text(), Hoje.addDays(10).toString("dd/MM/yyyy"));
    }

    // A card line paid with F4; with RETIRADA_AUTO its receipt is withdrawn again at once.
    void cartaoComRetiradaAutomatica()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros({{"RETIRADA_AUTO", "S"}});
        abrirCaixa("5");
        TFrmCadReceber f;
        f.setOP("I");
        QVERIFY(f.iniciar());
        digitar(&f, "edtDescricao", "conserto");
        digitar(&f, "edtValorTotal", "150,00");
        // A single line of 150 due today, so it can be paid at once.
        novaLinha(&f, "150,00");
        mostrar(f);
        // F4 opens the payment-form panel for the current line.
        QTest::keyClick(&f, Qt::Key_F4);
        QVERIFY(!achar<QWidget>(&f, "PanelFormaPag")->isHidden());
        // Esc closes the panel, never the receivable.
        QTest::keyClick(&f, Qt::Key_Escape);
        QVERIFY(achar<QWidget>(&f, "PanelFormaPag")->isHidden());
        QVERIFY(f.isVisible());
        QTest::keyClick(&f, Qt::Key_F4);
        // rbForma1 picks the card form; JvXPButton7 confirms the payment.
        achar<QRadioButton>(&f, "rbForma1")->setChecked(true);
        clicar(&f, "JvXPButton7");
        QCOMPARE(grade(&f)->item(0, 6)->text(), "Cartão de Crédito - Visa");
        // The register is back at its opening 5,00 because the 150 card receipt is withdrawn
        // straight away, as the RET_CAIXA row shows.
        QCOMPARE(caixa(), "5,00|0,00|0,00|0,00|0,00");
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO FROM RET_CAIXA"),
                 QStringList{"150|Retirada Automática|Cartão de Crédito - Visa"});
        // Paid today: it can still be removed, and the withdrawal goes with it.
        QVERIFY(achar<QPushButton>(&f, "btnRemDetalhe")->isEnabled());
        // The line is already paid, so registering a payment is disabled.
        QVERIFY(!achar<QPushButton>(&f, "btnRegPag")->isEnabled());
        clicar(&f, "btnRemDetalhe");
        // Removing the paid line also deletes its automatic withdrawal.
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
        QCOMPARE(grade(&f)->rowCount(), 0);
    }

    void semCaixaNadaPago()
    {
        // No register is opened in this test.
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        TFrmCadReceber f;
        f.setOP("I");
        QVERIFY(f.iniciar());
        novaLinha(&f, "40,00");
        // Opens the payment panel and confirms it with the default form.
        clicar(&f, "btnRegPag");
        clicar(&f, "JvXPButton7");
        QCOMPARE(d.last(), "Não há CAIXA aberto! Nenhuma movimentação foi feita.");
        // The line stays unpaid: its payment date and form come back null.
        QCOMPARE(linhasDoReceber(f.idReceber()), "40|2026-06-15|null|null");
    }

    // With the trade name shown first, typing finds a customer by the text the list shows:
    // the trade name, or the name of one who has none. Either way the hint names key, name
    // and trade name.
    void clientePelaFantasia()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // cliente(Cli) adds the customer named ANA, who has no trade name.
        cliente(Cli);
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, NOME_FANTASIA, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA) "
                 "VALUES ('222.333.444-05', 'BRUNO', 'ZECA MOVEIS', '0008', 'N', 'N', 'O', 'F')", {});
        // Each call builds a new form, so the customer list is reloaded under whatever parameter
        // is current; if iniciar fails, the empty list makes the comparison fail.
        const auto procurar = [](const char* texto) {
            TFrmCadReceber f;
            f.setOP("I");
            if (!f.iniciar())
                return QStringList();
            auto* cb = achar<QComboBox>(&f, "cbCliente");
            // Typing into the combo lets its completion select the matching entry.
            QTest::keyClicks(cb, texto);
            // The hint is read from the tooltip role of the selected item.
            return QStringList{cb->currentData().toString(), cb->currentText(),
                               cb->itemData(cb->currentIndex(), Qt::ToolTipRole).toString()};
        };
        const QString bruno = "222.333.444-05 / BRUNO / ZECA MOVEIS";
        tParametros().carregar();
        // By default the list shows names, so "bru" finds BRUNO.
        QCOMPARE(procurar("bru"), (QStringList{"222.333.444-05", "BRUNO", bruno}));
        // With the flag set to 'S' the list shows trade names, so "zeca" finds the same customer
        // and the current text becomes the trade name.
        Sql("UPDATE PARAMETROS SET INVERTER_RAZAO_FANTASIA = 'S'").exec();
        tParametros().carregar();
        QCOMPARE(procurar("zeca"), (QStringList{"222.333.444-05", "ZECA MOVEIS", bruno}));
        // ANA has no trade name, so her name is shown and the hint ends in " / " followed by
        // nothing.
        QCOMPARE(procurar("ana"), (QStringList{Cli, "ANA", Cli + " / ANA / "}));
    }

    void linhaDeCheque()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        abrirCaixa("5");
        cliente(Cli);
        TFrmCadReceber f;
        f.setOP("I");
        QVERIFY(f.iniciar());
        QTest::keyClicks(achar<QComboBox>(&f, "cbCliente"), "ana");
        QCOMPARE(achar<QComboBox>(&f, "cbCliente")->currentData().toString(), Cli);
        digitar(&f, "edtDescricao", "X");
        // The cheque's boxes and their captions come and go together.
        auto rotuloDe = [&](const char* nome) {
            for (QLabel* l : f.findChildren<QLabel*>())
                if (l->buddy() == caixa(&f, nome))
                    return l;
            return static_cast<QLabel*>(nullptr);
        };
        // Before the cheque box is ticked, the holder's caption is disabled together with its box.
        QVERIFY(rotuloDe("edtTitular") && !rotuloDe("edtTitular")->isEnabled());
        achar<QCheckBox>(&f, "JvCheckBox3")->setChecked(true);
        QVERIFY(caixa(&f, "edtNumCheque")->isEnabled());
        for (const char* nome : {"edtNumCheque", "edtNumConta", "edtBanco", "edtTitular"})
            QVERIFY2(rotuloDe(nome) && rotuloDe(nome)->isEnabled(), nome);
        // The holder is cleared by typing and the bank is typed in lower case, to show how both
        // are stored.
        auto cheque = [&](const char* numero) {
            digitar(&f, "edtNumCheque", numero);
            digitar(&f, "edtNumConta", "4455");
            digitar(&f, "edtBanco", "banco do brasil");
            digitar(&f, "edtTitular", "");
            novaLinha(&f, "80,00", Hoje.addDays(20));
        };
        cheque("1001");
        // The bank is stored upper-cased, the empty holder takes the customer's name, and the
        // customer's key goes into ID_FORNECEDOR_CLIENTE.
        QCOMPARE(linhasDe("SELECT ID_CHEQUE, ID_CONTA, BANCO, TITULAR, ID_FORNECEDOR_CLIENTE FROM CHEQUE"),
                 QStringList{"1001|4455|BANCO DO BRASIL|ANA|123.456.789-09"});
        QCOMPARE(grade(&f)->item(0, 3)->text(), "1001");
        QCOMPARE(grade(&f)->item(0, 6)->text(), "Cheque");
        // From the opening 5, the cheque line adds 80 to the register's last field.
        QCOMPARE(caixa(), "5,00|0,00|0,00|0,00|80,00");
        // The same cheque number again is refused: no second CHEQUE row and no second grid line.
        cheque("1001");
        QCOMPARE(d.last(), "Este Cheque Já Existe!");
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
        QCOMPARE(grade(&f)->rowCount(), 1);
        // An incomplete cheque is refused before anything is written.
        digitar(&f, "edtNumCheque", "");
        novaLinha(&f, "10,00");
        QCOMPARE(d.last(), "Número do Cheque Inválido!");
    }

    // Store-credit sale: plan with interest, limit counted once, one history debt row.
    void crediarioComParcelamento()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Interest of 3,00 per month; PADRAO_PARC_COM_ENTRADA 'N' means the plan has no down
        // payment, so the first due date falls a month ahead.
        parametros({{"JUROS_VENDA", QVariant::fromValue(m("3,00"))}, {"PADRAO_PARC_COM_ENTRADA", "N"}});
        // The customer's credit limit is 1.000,00, above the 673,20 financed.
        cliente(Cli, "1.000,00");
        PagamentoVenda venda;
        venda.idPedido = 50;
        venda.crediario = true;
        venda.idCliente = Cli;
        venda.total = m("600,00");
        venda.titulo = "Crediário - ANA";
        TFrmCadReceber f;
        definirPagamentoVenda(&f, &venda);
        QVERIFY(f.iniciar());
        // A sale flagged as store credit switches the form's operation to CREDIARIO.
        QCOMPARE(f.OP(), "CREDIARIO");
        // The customer is fixed by the sale, and paying on the spot is not offered.
        QVERIFY(achar<QPushButton>(&f, "btnRegPag")->isHidden());
        QVERIFY(!achar<QPushButton>(&f, "Button3")->isEnabled());
        QVERIFY(!achar<QComboBox>(&f, "cbCliente")->isEnabled());
        QCOMPARE(caixa(&f, "edtDescricao")->text(), "(CREDIÁRIO)");
        mostrar(f);
        // F2 opens the instalment panel with the sale's total and the rate from the parameters.
        QTest::keyClick(&f, Qt::Key_F2);
        QCOMPARE(achar<QLabel>(&f, "lblValorTotal")->text(), "600,00");
        QCOMPARE(caixa(&f, "edtTaxaJuros")->text(), "3,00");
        QCOMPARE(achar<DataEdit>(&f, "edtData1Venc")->data(), QDate(2026, 7, 15));
        caixa(&f, "edtNumParcelas")->setText("3");
        // Today to a month after the third instalment: 122 days → 600 × 3 % / 30 × 122 = 73,20.
        QCOMPARE(achar<QLabel>(&f, "lblTotalJuros")->text(), "73,20");
        // 600 + 73,20 = 673,20, and 673,20 / 3 = 224,40 per instalment.
        QCOMPARE(achar<QLabel>(&f, "lblTotalParcelamento")->text(), "673,20");
        QCOMPARE(caixa(&f, "edtParcelaValor")->text(), "224,40");
        QCOMPARE(achar<QLabel>(&f, "lblDataUltPrestação")->text(), "15/09/2026");
        // Button2 turns the plan into the three grid lines.
        clicar(&f, "Button2");
        QCOMPARE(grade(&f)->rowCount(), 3);
        QCOMPARE(achar<QLabel>(&f, "lblTotalIncluso")->text(), "Total Incluso no Detalhe >> R$ 673,20");
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.last(), "Conta a Receber Cadastrada com Sucesso!");
        QVERIFY(venda.pago);
        // A single history row, of type '-', holds the whole financed total with interest, 673.2,
        // and leaves a balance of −673.2; the debt is recorded once, not per instalment.
        QCOMPARE(linhasDe("SELECT ID_PEDIDO, TRIM(TIPO), VALOR, SALDO FROM HISTORICO_CREDIARIO"),
                 QStringList{"50|-|673.2|-673.2"});
        // All three instalments remain unpaid and counted.
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE DATA_PAG IS NULL AND COMPUTAR = 'S'"), 3);
    }

    void limiteDeCreditoEAlterarLimite()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        // A limit of 500 against a sale of 600.
        cliente(Cli, "500,00");
        PagamentoVenda venda;
        venda.crediario = true;
        venda.idCliente = Cli;
        venda.total = m("600,00");
        TFrmCadReceber f;
        definirPagamentoVenda(&f, &venda);
        QVERIFY(f.iniciar());
        // One line of 600 due a month ahead.
        novaLinha(&f, "600,00", Hoje.addMonths(1));
        clicar(&f, "btnConfirmar");
        // The refusal is shown as an error and the sale is not marked paid.
        QVERIFY(d.shown().last().kind == MessageKind::Error);
        QCOMPARE(d.last(), "Operação Não Aprovada - Limite de Crédito do Cliente Excedido!");
        QVERIFY(!venda.pago);
        // JvXPButton5 opens the limit panel with the current limit.
        clicar(&f, "JvXPButton5");
        QCOMPARE(achar<QLabel>(&f, "lblLimiteAtual")->text(), "Limite Atual: R$ 500,00");
        // Without ALTERA the change is refused; the second click on Button4 reuses the 1.000,00
        // still typed in the box.
        Sessao::atual().ALTERA = false;
        digitar(&f, "edtNovoLimite", "1.000,00");
        clicar(&f, "Button4");
        QCOMPARE(d.last(), "Usuário sem Permissão para Alterar o Limite de Compras do Cliente!");
        Sessao::atual().ALTERA = true;
        clicar(&f, "Button4");
        QCOMPARE(d.last(), "Limite Alterado com Sucesso!");
        // Limit 1.000,00 and no other debt: the 600,00 sale now passes.
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.last(), "Conta a Receber Cadastrada com Sucesso!");
        QVERIFY(venda.pago);
    }

    void limiteDeDescontoEAcessoEspecial()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // The discount limit is 10 %, and the special-access password is stored as a hash of
        // "CHEFE".
        parametros({{"USAR_ACESSO_ESPECIAL", "S"},
                    {"LIMITE_DESCONTO", QVariant::fromValue(m("10,00"))},
                    {"ACESSO_ESPECIAL", PasswordHash::make("CHEFE")}});
        abrirCaixa("5");
        TFrmCadReceber f;
        f.setOP("I");
        QVERIFY(f.iniciar());
        // The special-access button is shown only because USAR_ACESSO_ESPECIAL is 'S'.
        QVERIFY(!achar<QPushButton>(&f, "btnAcessoEspecial")->isHidden());
        digitar(&f, "edtDescricao", "X");
        digitar(&f, "edtValorTotal", "1.000,00");
        // 10 % of 1.000,00 fills the discount box with 100,00.
        digitar(&f, "edtPercDesconto", "10");
        QCOMPARE(caixa(&f, "edtDesconto")->text(), "100,00");
        novaLinha(&f, "900,00");
        // 100,01 on 1.000,00 is 10,001 %, just over the limit, so confirming is refused and
        // nothing is written.
        digitar(&f, "edtDesconto", "100,01");
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.last(), "Operação Não Aprovada - Limite de Desconto Excedido! O Limite Máximo Permitido é de 10,00%");
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO IS NOT NULL"), 0);
        clicar(&f, "btnAcessoEspecial");
        digitar(&f, "edtSenha", "errada");
        clicar(&f, "JvXPButton15");
        QCOMPARE(d.last(), "Senha de Aceso Especial Incorreta!");
        clicar(&f, "btnAcessoEspecial");
        // Lower-case "chefe" is accepted against the hash made from "CHEFE".
        digitar(&f, "edtSenha", "chefe");
        clicar(&f, "JvXPButton15");
        QCOMPARE(d.last(), "Acesso Autorizado!");
        // Once authorized, the button hides and the next confirmation passes with 100,01 kept.
        QVERIFY(achar<QPushButton>(&f, "btnAcessoEspecial")->isHidden());
        clicar(&f, "btnConfirmar");
        QCOMPARE(d.last(), "Conta a Receber Cadastrada com Sucesso!");
        // The failed attempt and the success are each logged once.
        QCOMPARE(contaLog("Acesso Especial Recusado: Senha Incorreta"), 1);
        QCOMPARE(contaLog("Acesso Especial Autorizado (Limite de Desconto)"), 1);
    }

    // A due date that is not on the calendar, or an amount its column can't hold, is refused
    // with the box named and the focus on it, before anything is written: on F10 (the box still
    // being typed in) and on adding a line. Mended, the same form goes on.
    void caixaForaDoCampoRecusada_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("adicionar"); // the line's button, else F10
        QTest::addColumn<QString>("mensagem");
        // Message templates whose %1 is the box's caption.
        const QString data = QStringLiteral("A data informada em \"%1\" não existe no calendário: digite o dia, o mês e o ano "
                                            "de uma data válida (dd/mm/aaaa)!");
        const QString grande =
            QStringLiteral("O valor informado em \"%1\" é maior do que o campo aceita: o máximo é 9.999.999.999.999,99!");
        // 31022026 and 00000000 are eight digits with no separators, one invalid day and one
        // all-zero date.
        QTest::newRow("vencimento 31/02 no F10") << "edtDataVenc" << "31022026" << false << data.arg("Vencimento");
        QTest::newRow("vencimento 00/00/0000 no F10") << "edtDataVenc" << "00000000" << false << data.arg("Vencimento");
        QTest::newRow("vencimento 31/02 na parcela") << "edtDataVenc" << "31022026" << true << data.arg("Vencimento");
        QTest::newRow("vencimento 00/00/0000 na parcela") << "edtDataVenc" << "00000000" << true << data.arg("Vencimento");
        // 10000000000000 is 10.000.000.000.000,00, one cent over the stated maximum
        // 9.999.999.999.999,99; the discount row's value is larger still.
        QTest::newRow("valor total") << "edtValorTotal" << "10000000000000" << false << grande.arg("Valor Total");
        QTest::newRow("desconto") << "edtDesconto" << "99999999999999,99" << false << grande.arg("Desconto (R$)");
        QTest::newRow("parcela") << "edtValorParcela" << "10000000000000" << true << grande.arg("Valor da Parcela");
    }
    void caixaForaDoCampoRecusada()
    {
        QFETCH(QString, nome);
        QFETCH(QString, valor);
        QFETCH(bool, adicionar);
        QFETCH(QString, mensagem);
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        TFrmCadReceber f;
        f.setOP("I");
        QVERIFY(f.iniciar());
        mostrar(f);
        digitar(&f, "edtDescricao", "conserto");
        digitar(&f, "edtValorTotal", "100,00");
        // A valid line comes first, so F10 would otherwise confirm; only the bad box stands in the
        // way.
        novaLinha(&f, "100,00");
        QCOMPARE(grade(&f)->rowCount(), 1);
        // The snapshot and cleared messages are taken after the valid line, so only the refusal
        // itself is measured.
        const QStringList antes = fotografia();
        d.clear();
        auto* box = caixa(&f, qPrintable(nome));
        box->setFocus();
        box->selectAll();
        // DataEdit is found by cast; only its eight-digit values are set directly.
        if (qobject_cast<DataEdit*>(box) && valor.size() == 8)
            box->setText(valor);   // left so by typing its parts apart: eight digits in a row are refused as typed
        else
            QTest::keyClicks(box, valor);
        if (adicionar)
            clicar(&f, "btnAdicDetalhe");
        else
            QTest::keyClick(box, Qt::Key_F10);
        // Exactly one message, naming the box.
        QCOMPARE(d.messages(), QStringList{mensagem});
        // The focus is back on the offending box.
        QCOMPARE(QApplication::focusWidget(), box);
        QVERIFY(!f.confirmado());
        QCOMPARE(fotografia(), antes);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO IS NOT NULL"), 0);

        // Mended, the form confirms what it shows.
        d.clear();
        box->setFocus();
        box->selectAll();
        // A bad date is mended to today; on the add path the instalment value is typed again
        // before the line is added.
        if (qobject_cast<DataEdit*>(box)) {
            achar<DataEdit>(&f, "edtDataVenc")->setData(Hoje);
            if (adicionar)
                digitar(&f, "edtValorParcela", "100,00");
        } else
            QTest::keyClicks(box, nome == "edtDesconto" ? "9,99" : "100,00");
        if (adicionar)
            clicar(&f, "btnAdicDetalhe");
        QTest::keyClick(&f, Qt::Key_F10);
        QVERIFY2(f.confirmado(), qPrintable(d.messages().join('|')));
        // The header keeps the mended discount, 9.99, or 0 when another box was at fault.
        QCOMPARE(linhasDe("SELECT VALOR, DESCONTO FROM RECEBER WHERE ID_RECEBER = :R", {{"R", f.idReceber()}}),
                 QStringList{nome == "edtDesconto" ? "100|9.99" : "100|0"});
        // Two lines when the refused addition is retried, otherwise only the first.
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), adicionar ? 2 : 1);
    }

    void cancelarDeixaTudoComoEstava()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // With RETIRADA_AUTO the card payment below also writes a withdrawal, so cancelling has to
        // undo that too.
        parametros({{"RETIRADA_AUTO", "S"}});
        abrirCaixa("5");
        // Taken before the form opens, including the register.
        const QStringList antes = fotografia();
        TFrmCadReceber f;
        f.setOP("I");
        QVERIFY(f.iniciar());
        novaLinha(&f, "30,00");
        clicar(&f, "btnRegPag");
        clicar(&f, "JvXPButton7"); // cash
        novaLinha(&f, "20,00");
        clicar(&f, "btnRegPag");
        // rbForma2 picks the second payment form for the 20,00 line.
        achar<QRadioButton>(&f, "rbForma2")->setChecked(true);
        clicar(&f, "JvXPButton7");
        // The third line, of 15,00, is a cheque.
        achar<QCheckBox>(&f, "JvCheckBox3")->setChecked(true);
        digitar(&f, "edtNumCheque", "9");
        digitar(&f, "edtNumConta", "1");
        digitar(&f, "edtBanco", "B");
        novaLinha(&f, "15,00");
        QCOMPARE(grade(&f)->rowCount(), 3);
        // Lines and payments are written as they are made, before any confirmation.
        QVERIFY(fotografia() != antes);
        mostrar(f);
        // F12 cancels: every row is removed and the register returns to its earlier state.
        QTest::keyClick(&f, Qt::Key_F12);
        QCOMPARE(fotografia(), antes);
        // The operation is cleared, nothing is confirmed, and the cancellation is logged once.
        QVERIFY(f.OP().isEmpty());
        QVERIFY(!f.confirmado());
        QCOMPARE(contaLog("Cancelou a Inclusão de Conta a Receber!"), 1);
    }
};

// QTEST_MAIN builds the QApplication the widgets need; the moc include is required because the
// Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TstCadReceberTela)
#include "tst_cadreceber_tela.moc"
