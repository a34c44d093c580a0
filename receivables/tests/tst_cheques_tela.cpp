// Cheque screens: the list's row rule and its keys, the deposit box, the filters, the editor's
// checks, and the cheque report with its status buckets.

#include "Cheques.h"
#include "Clock.h"
#include "ComboBusca.h"
#include "Dialogs.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadCheques.h"
#include "UnitCheques.h"
#include "UnitRelCheques.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

const QDate Hoje(2026, 6, 15);

Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

int cheque(int numero, const char* valor, QChar tipo = 'R', const char* estado = nullptr, const QDate& predatado = Hoje)
{
    Cheques::Cheque c;
    c.conta = "1234";
    c.numero = numero;
    c.banco = "CAIXA";
    c.valor = m(valor);
    c.emissao = Hoje.addDays(-10);
    c.predatado = predatado;
    c.historico = "AVULSO";
    c.tipo = tipo;
    const int k = Cheques::incluir(c);
    if (estado)
        executar(QStringLiteral("UPDATE CHEQUE SET ") + QString::fromLatin1(estado) + QStringLiteral(" WHERE COD_GERAL_CHEQUE = :K"),
                 {{"K", k}});
    return k;
}

void abrirCaixa()
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, ATUAL, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 'ADMIN', 100, 1000)",
             {{"D", Hoje}});
}

QString saldos() { return linhasDe("SELECT ATUAL, ATUAL_CHEQUE FROM CAIXA WHERE DATA_FECHA IS NULL").value(0); }

QStringList numeros(TFrmCheques& f)
{
    QStringList out;
    for (int r = 0; r < f.modelo()->rowCount(); ++r)
        out << f.modelo()->texto(r, "ID_CHEQUE");
    return out;
}

bool ligado(QWidget& f, const char* nome) { return achar<QPushButton>(&f, nome)->isEnabled(); }

// Which of the five commands and Excluir the row rule leaves on, in that order.
QString comandos(TFrmCheques& f)
{
    QCoreApplication::processEvents();
    QString s;
    for (const char* b : {"btnCompensar", "btnDevolver", "btnDepositar", "btnRepassar", "btnExcluir", "btnRegularizar"})
        s += ligado(f, b) ? '1' : '0';
    return s;
}

void filtrar(TFrmCheques& f, const char* opcao, const QString& texto)
{
    clicar(&f, "btnFiltros");
    achar<QRadioButton>(&f, opcao)->click();
    caixa(&f, "edtFiltro")->setText(texto);
    clicar(&f, "btnLocalizar");
}

} // namespace

class TstChequesTela : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(9, 15, 0)));
    }
    void cleanup()
    {
        setModalOpener({});
        setReportViewer({});
        Clock::reset();
    }

    // The commands follow the selected cheque's state; F4 also clears a cheque still in hand,
    // never one already cleared.
    void regraDaLinhaETeclas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        const int novo = cheque(1, "200,00");
        const int depositado = cheque(2, "300,00", 'R', "DEPOSITADO = 'ITAU em 10/06/2026', SITUACAO = 'D'");
        const int emitido = cheque(3, "50,00", 'E');
        const int devolvido = cheque(4, "80,00", 'R', "REPASSADO = 'X em 10/06/2026', DATA_COMPENSACAO = '2026-06-10', "
                                                      "DEVOLVIDO = '2026-06-12', SITUACAO = 'S'");
        TFrmCheques f;
        mostrar(f);
        QCOMPARE(numeros(f), (QStringList{"1", "2", "3", "4"}));

        QVERIFY(f.selecionarChave(QString::number(novo)));
        QCOMPARE(comandos(f), "001110");
        QCOMPARE(achar<QTableView>(&f, "dbgPrin")->model()->data(f.modelo()->index(0, 0)).toString(), "A Compensar");
        // F4 on the passed-on and returned one: nothing, not even the question.
        QVERIFY(f.selecionarChave(QString::number(devolvido)));
        QCoreApplication::processEvents();
        achar<QAction>(&f, "actCompensar")->trigger();
        QVERIFY(d.texts().isEmpty());
        QCOMPARE(saldos(), "100|1000");

        QVERIFY(f.selecionarChave(QString::number(depositado)));
        QCOMPARE(comandos(f), "110000");
        QVERIFY(achar<QLabel>(&f, "lblDepositado")->isVisibleTo(&f));
        QVERIFY(f.selecionarChave(QString::number(emitido)));
        QCOMPARE(comandos(f), "100010");
        QVERIFY(f.selecionarChave(QString::number(devolvido)));
        QCOMPARE(comandos(f), "000001");
        QCOMPARE(achar<QLabel>(&f, "lblDevolvido")->text(), "Devolvido: 12/06/2026");

        // Compensating the deposited one: asked, done, the list shows it cleared.
        QVERIFY(f.selecionarChave(QString::number(depositado)));
        QCoreApplication::processEvents();
        achar<QAction>(&f, "actCompensar")->trigger();
        QCOMPARE(d.questions(), (QStringList{"Deseja Realmente Registrar a Compensação do Cheque Selecionado?"}));
        QCOMPARE(d.messages(), (QStringList{"Compensação Realizada com Sucesso! Valor em Cheque enviado para Dinheiro!"}));
        QCOMPARE(saldos(), "400|700");
        QCOMPARE(f.chaveAtual(), QString::number(depositado));
        QCOMPARE(f.modelo()->texto(f.linhaAtual(), "auxStatus"), "Compensado");
        QCOMPARE(comandos(f), "000000");
        // Once more through the key: nothing.
        d.clear();
        achar<QAction>(&f, "actCompensar")->trigger();
        QVERIFY(d.texts().isEmpty());
        QCOMPARE(saldos(), "400|700");

        // F4 on the one never deposited: its button is off, the key still clears it.
        QVERIFY(f.selecionarChave(QString::number(novo)));
        QCoreApplication::processEvents();
        QVERIFY(!ligado(f, "btnCompensar"));
        achar<QAction>(&f, "actCompensar")->trigger();
        QCOMPARE(d.questions(), (QStringList{"Deseja Realmente Registrar a Compensação do Cheque Selecionado?"}));
        QCOMPARE(d.messages(), (QStringList{"Compensação Realizada com Sucesso! Valor em Cheque enviado para Dinheiro!"}));
        QCOMPARE(saldos(), "600|500");
        QCOMPARE(f.modelo()->texto(f.linhaAtual(), "auxStatus"), "Compensado");
    }

    // The deposit box needs its text; Enter confirms it.
    void caixaDeDeposito()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        const int k = cheque(1, "200,00");
        TFrmCheques f;
        mostrar(f);
        QVERIFY(f.selecionarChave(QString::number(k)));
        QCoreApplication::processEvents();
        clicar(&f, "btnDepositar");
        QVERIFY(achar<QFrame>(&f, "pnlDestino")->isVisible());
        QCOMPARE(achar<QLabel>(&f, "lblDestino")->text(), "Depositar:");

        QLineEdit* e = caixa(&f, "edtDestino");
        QTest::keyClicks(e, "bradesco");
        QTest::keyClick(e, Qt::Key_Return);
        QVERIFY(!achar<QFrame>(&f, "pnlDestino")->isVisible());
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO), DEPOSITADO FROM CHEQUE"), (QStringList{"D|BRADESCO em 15/06/2026"}));
        QCOMPARE(d.messages().last(), "Deposito Realizado com Sucesso!");
        QCOMPARE(saldos(), "100|1000");
        QCOMPARE(comandos(f), "110000");
    }

    // Filters: typed texts bound; a number with letters refused with the list kept; the
    // deleted ones only under "Excluidos".
    void filtros()
    {
        TestDatabase t;
        ScriptedDialogs d;
        cheque(10, "150,00");
        cheque(11, "1.234,56");
        const int apagado = cheque(12, "150,00", 'R', "EXCLUIDO = 'S'");
        executar("UPDATE CHEQUE SET BANCO = 'BANCO D''OESTE' WHERE ID_CHEQUE = 11", {});
        TFrmCheques f;
        mostrar(f);
        QCOMPARE(numeros(f), (QStringList{"10", "11"}));

        filtrar(f, "rbNumCheque", "1O");
        QCOMPARE(d.messages(), (QStringList{Cheques::NumeroInvalido}));
        QCOMPARE(numeros(f), (QStringList{"10", "11"}));
        filtrar(f, "rbNumCheque", "11");
        QCOMPARE(numeros(f), (QStringList{"11"}));
        filtrar(f, "rbValor", "150,00");
        QCOMPARE(numeros(f), (QStringList{"10"}));
        // Enter in the empty value box lists every cheque; left first, the box reads "0,00",
        // which finds none.
        filtrar(f, "rbValor", "150,00");
        clicar(&f, "btnFiltros");
        QLineEdit* v = caixa(&f, "edtFiltro");
        v->clear();
        QTest::keyClick(v, Qt::Key_Return);
        QCOMPARE(numeros(f), (QStringList{"10", "11"}));
        clicar(&f, "btnFiltros");
        v->clear();
        QFocusEvent sai(QEvent::FocusOut);
        QCoreApplication::sendEvent(v, &sai);
        QCOMPARE(v->text(), "0,00");
        clicar(&f, "btnLocalizar");
        QVERIFY(numeros(f).isEmpty());
        filtrar(f, "rbBanco", "D'OES");
        QCOMPARE(numeros(f), (QStringList{"11"}));
        filtrar(f, "rbBanco", "");
        QCOMPARE(numeros(f), (QStringList{"10", "11"}));
        // Up and Down in the date box move the option, as in the text box.
        clicar(&f, "btnFiltros");
        achar<QRadioButton>(&f, "rbDataEmissao")->click();
        auto* data = achar<QDateEdit>(&f, "edtDataFiltro");
        QTest::keyClick(data, Qt::Key_Down);
        QVERIFY(achar<QRadioButton>(&f, "rbPredatado")->isChecked());
        QTest::keyClick(achar<QDateEdit>(&f, "edtDataFiltro"), Qt::Key_Up);
        QTest::keyClick(achar<QDateEdit>(&f, "edtDataFiltro"), Qt::Key_Up);
        QVERIFY(achar<QRadioButton>(&f, "rbDataCompensacao")->isChecked());
        QCOMPARE(data->date(), Clock::today()); // the option's own day, not stepped by the arrows
        QTest::keyClick(data, Qt::Key_Escape);

        achar<QComboBox>(&f, "cbMostrar")->setCurrentText("Excluidos");
        QCOMPARE(numeros(f), (QStringList{"12"}));
        QVERIFY(f.selecionarChave(QString::number(apagado)));
        QCOMPARE(comandos(f), "000000");
    }

    // A search for what no cheque can hold (longer than its column, beyond any amount or
    // cheque number) finds nothing, and says nothing; the exact account is still found.
    void filtroAlemDaColuna_data()
    {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("achados");
        QTest::newRow("conta exata") << "rbNumConta" << "1234" << QStringList{"10"};
        QTest::newRow("conta maior que a coluna") << "rbNumConta" << "12345678901234567890" << QStringList{};
        QTest::newRow("conta de 9000") << "rbNumConta" << QString(9000, u'1') << QStringList{};
        QTest::newRow("banco maior que a coluna") << "rbBanco" << QString(80, u'C') << QStringList{};
        QTest::newRow("titular maior que a coluna") << "rbTitular" << QString(120, u'T') << QStringList{};
        QTest::newRow("número além de qualquer cheque") << "rbNumCheque" << "123456789012" << QStringList{};
        QTest::newRow("valor além de qualquer número") << "rbValor" << "99999999999999999999999" << QStringList{};
    }
    void filtroAlemDaColuna()
    {
        QFETCH(QString, opcao);
        QFETCH(QString, texto);
        QFETCH(QStringList, achados);
        TestDatabase t;
        ScriptedDialogs d;
        cheque(10, "150,00");
        TFrmCheques f;
        mostrar(f);
        filtrar(f, opcao.toLatin1().constData(), texto);
        QCOMPARE(d.texts(), QStringList{});
        QCOMPARE(numeros(f), achados);
    }

    // The customer filter offers the customers not cancelled, read a page at a time: one
    // far past the first page is found by typing and filters the list by its key.
    void filtroPorCliente()
    {
        TestDatabase t;
        ScriptedDialogs d;
        const auto chave = [](int i) { return QString("%1.000.000-00").arg(100 + i); };
        {
            Transaction tx;
            Sql q("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, SPC, SITUACAO, EXCLUIDO, TIPO_PESSOA) "
                  "VALUES (:K, :N, :C, 'N', 'O', 'N', 'F')");
            for (int i = 1; i <= 450; ++i)
                q.bind("K", chave(i)).bind("N", QString("CLIENTE %1").arg(i, 4, 10, QChar('0'))).bind("C", QString::number(i)).exec();
            tx.commit();
        }
        executar("INSERT INTO ANULACAO (ID_ANULACAO, ID_CLIENTE) VALUES (1, :K)", {{"K", chave(5)}});
        Cheques::Cheque c;
        c.conta = "1234";
        c.banco = "CAIXA";
        c.valor = m("80,00");
        c.emissao = c.predatado = Hoje;
        c.tipo = 'R';
        for (int i : {7, 430}) {
            c.numero = i;
            c.contraparte = chave(i);
            QVERIFY(Cheques::incluir(c) > 0);
        }
        TFrmCheques f;
        mostrar(f);
        QCOMPARE(numeros(f), (QStringList{"7", "430"}));
        clicar(&f, "btnFiltros");
        achar<QRadioButton>(&f, "rbCliente")->click();
        auto* cb = achar<ComboBusca>(&f, "cbClienteFiltro");
        QVERIFY(cb->isVisibleTo(&f));
        QCOMPARE(cb->currentText(), QString());
        QVERIFY(cb->count() <= 201);
        QVERIFY(!cb->escolherChave(chave(5)));   // cancelled: not offered
        QVERIFY(cb->procurar("CLIENTE 0430"));
        QCOMPARE(cb->currentData().toString(), chave(430));
        clicar(&f, "btnLocalizar");
        QCOMPARE(numeros(f), (QStringList{"430"}));
        QVERIFY(cb->escolherChave(chave(7)));
        clicar(&f, "btnLocalizar");
        QCOMPARE(numeros(f), (QStringList{"7"}));
    }

    // The editor: its checks in order, a number with letters refused before anything is
    // sent, a duplicate refused, a received cheque recorded into the cheque balance.
    void editor()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        cheque(7, "10,00");
        TFrmCadCheques e("I", 0);
        mostrar(e);
        QVERIFY(achar<QRadioButton>(&e, "rbRecebido")->isChecked());
        clicar(&e, "btnConfirmar");
        QCOMPARE(d.last(), "Número do Cheque Inválido!");
        caixa(&e, "edtNumCheque")->setText("12AB");
        caixa(&e, "edtNumConta")->setText("1234");
        caixa(&e, "edtBanco")->setText("CAIXA");
        clicar(&e, "btnConfirmar");
        QCOMPARE(d.last(), "Valor do Cheque Inválido!");
        caixa(&e, "edtValor")->setText("350,00");
        clicar(&e, "btnConfirmar");
        QCOMPARE(d.last(), "Número do Cheque Inválido!");
        QCOMPARE(QApplication::focusWidget(), caixa(&e, "edtNumCheque"));
        caixa(&e, "edtNumCheque")->setText("7");
        clicar(&e, "btnConfirmar");
        QCOMPARE(d.last(), "Este Cheque Já Existe!");
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);

        d.answer(false); // not another one
        caixa(&e, "edtNumCheque")->setText("8");
        clicar(&e, "btnConfirmar");
        QCOMPARE(d.questions(), (QStringList{"Cheque Cadastrado com Sucesso! Deseja Cadastrar Outro Cheque?"}));
        QVERIFY(e.confirmado());
        QCOMPARE(saldos(), "100|1350");
        QCOMPARE(linhasDe("SELECT ID_CHEQUE, VALOR, TRIM(TIPO_CHEQUE), ID_FORNECEDOR_CLIENTE FROM CHEQUE WHERE ID_CHEQUE = 8"),
                 (QStringList{"8|350|R|null"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 1);
    }

    // The customer box reads a page at a time: a stored cheque of a customer past the first
    // page opens on it and keeps it; a new cheque takes a customer found by typing, its key
    // stored and its name in the register's row and the holder.
    void clienteAlemDaPrimeiraPagina()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        for (int i = 0; i < 250; ++i) {
            const QString n = QString::number(i).rightJustified(3, '0');
            executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE) VALUES (:K, :N, :K)", {{"K", "C" + n}, {"N", "CLIENTE " + n}});
        }
        const int k = cheque(3, "40,00");
        executar("UPDATE CHEQUE SET ID_FORNECEDOR_CLIENTE = 'C240' WHERE COD_GERAL_CHEQUE = :K", {{"K", k}});
        for (const char* op : {"V", "A"}) {
            TFrmCadCheques e(op, k);
            mostrar(e);
            auto* cb = achar<QComboBox>(&e, "cbCliente");
            QCOMPARE(cb->currentText(), QString("CLIENTE 240"));
            QCOMPARE(cb->currentData().toString(), QString("C240"));
            QCOMPARE(cb->isEnabled(), QString(op) == "A");
            if (QString(op) == "A") {
                // Moving on from the type button keeps a customer changed; a typed letter applies
                // the type again, back on the cheque's own customer.
                const int outro = cb->findText("CLIENTE 241");
                QVERIFY(outro >= 0);
                cb->setCurrentIndex(outro);
                auto* rb = achar<QRadioButton>(&e, "rbRecebido");
                QTest::keyClick(rb, Qt::Key_Tab);
                QCOMPARE(cb->currentData().toString(), QString("C241"));
                QTest::keyClick(rb, Qt::Key_R);
                QCOMPARE(cb->currentData().toString(), QString("C240"));
                caixa(&e, "edtHistorico")->setText("TROCADO");
                clicar(&e, "btnConfirmar");
                QVERIFY(e.confirmado());
            }
        }
        QCOMPARE(linhasDe("SELECT ID_FORNECEDOR_CLIENTE, HISTORICO FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K", {{"K", k}}),
                 (QStringList{"C240|TROCADO"}));

        TFrmCadCheques e("I", 0);
        mostrar(e);
        auto* cb = achar<QComboBox>(&e, "cbCliente");
        QCOMPARE(cb->findText("CLIENTE 245"), -1);
        cb->setFocus();
        QTest::keyClicks(cb, "CLIENTE 245");
        QCOMPARE(cb->currentText(), QString("CLIENTE 245"));
        caixa(&e, "edtNumCheque")->setText("9");
        caixa(&e, "edtNumConta")->setText("1234");
        caixa(&e, "edtBanco")->setText("CAIXA");
        caixa(&e, "edtValor")->setText("30,00");
        d.answer(false);
        clicar(&e, "btnConfirmar");
        QVERIFY(e.confirmado());
        QCOMPARE(linhasDe("SELECT ID_FORNECEDOR_CLIENTE, TITULAR FROM CHEQUE WHERE ID_CHEQUE = 9"),
                 (QStringList{"C245|CLIENTE 245"}));
        QCOMPARE(linhasDe("SELECT DESCRICAO FROM ADIC_CAIXA"), (QStringList{"CHEQUE N.º 9 (CAIXA) - CLIENTE 245"}));
    }

    // One cheque in each bucket, plus a passed-on one (cleared the day it was passed on);
    // the buckets add up to the total; an empty period says so and shows nothing.
    void relatorio()
    {
        TestDatabase t;
        ScriptedDialogs d;
        cheque(1, "100,00", 'R', "DEPOSITADO = 'A', DATA_COMPENSACAO = '2026-06-12', SITUACAO = 'O'");  // cleared
        cheque(2, "200,00", 'R', "DEPOSITADO = 'A', SITUACAO = 'D'");                                    // deposited
        cheque(3, "300,00", 'R', "DEPOSITADO = 'A', DEVOLVIDO = '2026-06-12', SITUACAO = 'S'");           // returned
        cheque(4, "400,00", 'E', nullptr, Hoje.addDays(-1));                                            // overdue
        cheque(5, "500,00", 'R', nullptr, Hoje);                                                        // due today: scheduled
        cheque(6, "60,00", 'R', "REPASSADO = 'B', DATA_COMPENSACAO = '2026-06-13', SITUACAO = 'R'");    // passed on
        cheque(7, "999,00", 'R', "EXCLUIDO = 'S'");                                                     // deleted
        QList<ReportContent> vistos;
        setReportViewer([&](const ReportContent& r) { vistos << r; });

        TFrmRelCheques f;
        mostrar(f);
        achar<QRadioButton>(&f, "chkEmissao")->setChecked(true);
        achar<QDateEdit>(&f, "edtData1")->setDate(Hoje.addDays(-30));
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.size(), 1);
        const ReportContent& r = vistos.first();
        QCOMPARE(r.title, "Relatório de Cheques");
        QCOMPARE(r.filterLine(), "TODOS (De: 16/05/2026   Até: 15/06/2026)");
        QCOMPARE(r.detailCount(), 6);
        QCOMPARE(r.summary, (QStringList{"VALOR TOTAL DOS CHEQUES R$ 1.560,00", "Compensados: R$ 160,00",
                                          "Atrasados: R$ 400,00", "Agendados: R$ 500,00", "Depositados: R$ 200,00",
                                          "Devolvidos: R$ 300,00"}));
        // By issue date, then presentation date: the overdue one first.
        QCOMPARE(r.lines.at(0).cells.value(1), "4");
        QCOMPARE(r.lines.at(1).cells, (QStringList{"05/06/2026", "1", "1234", "CAIXA", "", "100,00", "15/06/2026", "R",
                                                     "12/06/2026"}));
        QCOMPARE(logs(), (QStringList{"Imprimiu Relatório de Cheques"}));

        // Emitted only; then the presentation-date basis, where only today's cheques fall in.
        achar<QRadioButton>(&f, "rbEmitidos")->setChecked(true);
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.last().detailCount(), 1);
        QCOMPARE(vistos.last().summary.first(), "VALOR TOTAL DOS CHEQUES R$ 400,00");
        achar<QRadioButton>(&f, "rbTodos")->setChecked(true);
        achar<QRadioButton>(&f, "chkVenc")->setChecked(true);
        achar<QDateEdit>(&f, "edtData1")->setDate(Hoje);
        clicar(&f, "btnImprimir");
        QCOMPARE(vistos.last().detailCount(), 5);

        achar<QDateEdit>(&f, "edtData1")->setDate(Hoje.addYears(1));
        achar<QDateEdit>(&f, "edtData2")->setDate(Hoje.addYears(1));
        clicar(&f, "btnImprimir");
        QCOMPARE(d.messages(), (QStringList{"Nenhum Registro Encontrado!"}));
        QCOMPARE(vistos.size(), 3);
    }

    // F2 opens the editor for a new cheque and the list stands on it afterwards; Delete asks
    // and takes a received cheque out of the cheque balance; a double click views a cheque
    // with its clearing date and nothing to confirm.
    void incluirVerEExcluirPelaLista()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        cheque(1, "10,00", 'E', "DATA_COMPENSACAO = '2026-06-14', SITUACAO = 'O'");
        Roteiro roteiro;
        roteiro.telas["FrmCadCheques"] = [](QDialog* e) {
            achar<QRadioButton>(e, "rbEmitido")->click();
            achar<QRadioButton>(e, "rbRecebido")->click();
            caixa(e, "edtNumCheque")->setText("55");
            caixa(e, "edtNumConta")->setText("9");
            caixa(e, "edtBanco")->setText("ITAU");
            caixa(e, "edtValor")->setText("25,00");
            clicar(e, "btnConfirmar");
        };
        d.answer(false);
        TFrmCheques f;
        mostrar(f);
        clicar(&f, "btnIncluir");
        QCOMPARE(roteiro.abertas, (QStringList{"FrmCadCheques"}));
        QCOMPARE(f.modelo()->texto(f.linhaAtual(), "ID_CHEQUE"), "55");
        QCOMPARE(saldos(), "100|1025");

        QCOMPARE(comandos(f), "001110");
        clicar(&f, "btnExcluir");
        QCOMPARE(d.questions().last(), "Deseja Realmente Excluir esse Cheque?");
        QCOMPARE(saldos(), "100|1000");
        QCOMPARE(numeros(f), (QStringList{"1"}));

        bool vista = false;
        roteiro.telas["FrmCadCheques"] = [&](QDialog* e) {
            vista = !achar<QPushButton>(e, "btnConfirmar")->isEnabled()
                && achar<QDateEdit>(e, "edtDataCompensacao")->isVisibleTo(e)
                && achar<QDateEdit>(e, "edtDataCompensacao")->date() == QDate(2026, 6, 14)
                && achar<QRadioButton>(e, "rbEmitido")->isChecked();
        };
        f.Ver();
        QVERIFY(vista);
    }

    void registradas()
    {
        registrarTelasCheques();
        QVERIFY(telaRegistrada("TFrmCheques"));
        QVERIFY(telaRegistrada("TFrmRelCheques"));
    }
};

QTEST_MAIN(TstChequesTela)
#include "tst_cheques_tela.moc"
