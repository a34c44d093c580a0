// The boxes every edit screen shares: what a date box and a number box refuse before anything
// is written (and how they name themselves to the user), and the Enter habit: on to the next
// control like Tab, from check boxes and radio buttons too; push buttons press; a box whose
// screen watches its Enter keeps it.

#include "CamposMascarados.h"
#include "ConferenciaCaixas.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "QuantidadeEdit.h"
#include "ReportForm.h"
#include "Sessao.h"
#include "TestDatabase.h"

#include <QRegularExpressionValidator>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QAction>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>

namespace {

const QString DataRecusada = QStringLiteral("A data informada em \"%1\" não existe no calendário: digite o dia, o mês e o ano "
                                            "de uma data válida (dd/mm/aaaa)!");

void digitar(QLineEdit* e, const QString& texto)
{
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
}

// A screen with its own Enter in one box, as the screens write it.
class TelaComEnter : public QDialog {
public:
    QLineEdit* codigo = nullptr;
    int enterNoCodigo = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == codigo && e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Return) {
            ++enterNoCodigo;
            return true;
        }
        return QDialog::eventFilter(o, e);
    }
};

// A report with a period, as the report screens build it.
class RelatorioDePeriodo : public ReportForm {
public:
    QDateEdit* de = nullptr;
    QDateEdit* ate = nullptr;
    int impressoes = 0;
    RelatorioDePeriodo()
        : ReportForm(QStringLiteral("TFrmRelTeste"), QStringLiteral("Relatório"), QStringLiteral("Teste"))
    {
        auto* l = new QHBoxLayout(painelOpcoes());
        de = new QDateEdit(QDate(2026, 12, 1), painelOpcoes());
        ate = new QDateEdit(QDate(2026, 12, 14), painelOpcoes());
        l->addWidget(de);
        l->addWidget(ate);
        imprimirComEnter(de);
        imprimirComEnter(ate);
        finalizar();
    }

protected:
    Montador montar() override
    {
        ++impressoes;
        return {};
    }
};

} // namespace

class TstCaixas : public QObject {
    Q_OBJECT
private slots:
    // A date typed whole that is not on the calendar is refused as it is typed (the box stays
    // blank); one left half typed is refused by the confirmation.
    void dataDigitada_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<bool>("recusadaAoDigitar");
        QTest::newRow("vazia") << "" << true << QDate() << false;
        QTest::newRow("comum") << "15062026" << true << QDate(2026, 6, 15) << false;
        QTest::newRow("29/02 de ano bissexto") << "29022024" << true << QDate(2024, 2, 29) << false;
        QTest::newRow("29/02 de ano comum") << "29022025" << true << QDate() << true;
        QTest::newRow("31/02") << "31022026" << true << QDate() << true;
        QTest::newRow("31/04") << "31042026" << true << QDate() << true;
        QTest::newRow("00/00/0000") << "00000000" << true << QDate() << true;
        QTest::newRow("mês 13") << "01132026" << true << QDate() << true;
        QTest::newRow("pela metade") << "1506" << false << QDate() << false;
        QTest::newRow("só o dia") << "1" << false << QDate() << false;
    }
    void dataDigitada()
    {
        QFETCH(QString, digitado);
        QFETCH(bool, aceita);
        QFETCH(QDate, data);
        QFETCH(bool, recusadaAoDigitar);
        ScriptedDialogs dlg;
        QWidget w;
        auto* l = new QFormLayout(&w);
        auto* d = new DataEdit(&w);
        l->addRow(QStringLiteral("Nascimento:"), d);
        w.show();
        digitar(d, digitado);
        QCOMPARE(d->valida(), aceita);
        QCOMPARE(d->vazia(), recusadaAoDigitar || digitado.isEmpty());
        QCOMPARE(d->data(), data);
        QCOMPARE(recusaDaCaixa(d), aceita ? QString() : DataRecusada.arg("Nascimento"));
        QCOMPARE(dlg.messages(), recusadaAoDigitar ? QStringList{DataRecusada.arg("Nascimento")} : QStringList{});
    }

    void valorDigitado_data()
    {
        QTest::addColumn<int>("decimais");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("mostrado");   // once the box is left
        QTest::addColumn<QString>("recusa");      // empty: taken
        const QString grande = QStringLiteral("O valor informado em \"Valor\" é maior do que o campo aceita: o máximo é %1!");
        QTest::newRow("dinheiro comum") << 2 << "1234,5" << "1.234,50" << "";
        QTest::newRow("dinheiro vazio") << 2 << "" << "0,00" << "";
        QTest::newRow("dinheiro sem sinal") << 2 << "-5,00" << "5,00" << "";
        QTest::newRow("dinheiro sem terceira decimal") << 2 << "12,345" << "12,34" << "";
        QTest::newRow("quantidade sem quarta decimal") << 3 << "1,2345" << "1,234" << "";
        QTest::newRow("dinheiro no limite") << 2 << "9999999999999,99" << "9.999.999.999.999,99" << "";
        QTest::newRow("dinheiro além do limite") << 2 << "10000000000000" << "10.000.000.000.000,00"
                                                 << grande.arg("9.999.999.999.999,99");
        QTest::newRow("quantidade negativa") << 3 << "-2,5" << "-2,500" << "";
        QTest::newRow("quantidade além do limite") << 3 << "1000000000000" << "1.000.000.000.000,000"
                                                   << grande.arg("999.999.999.999,999");
        QTest::newRow("quantidade negativa além do limite") << 3 << "-1000000000000" << "-1.000.000.000.000,000"
                                                            << grande.arg("999.999.999.999,999");
        QTest::newRow("quantidade negativa no limite") << 3 << "-999999999999,999" << "-999.999.999.999,999" << "";
    }
    void valorDigitado()
    {
        QFETCH(int, decimais);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QFETCH(QString, recusa);
        QWidget w;
        auto* l = new QFormLayout(&w);
        QuantidadeEdit* q = decimais == 2 ? new DinheiroEdit(&w) : new QuantidadeEdit(decimais, &w);
        auto* outra = new QLineEdit(&w);
        l->addRow(QStringLiteral("Valor: R$"), q);
        l->addRow(QStringLiteral("Outra:"), outra);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        digitar(q, digitado);
        outra->setFocus();
        QCOMPARE(q->text(), mostrado);
        QCOMPARE(recusaDaCaixa(q), recusa);
        // What is shown is what is used.
        if (recusa.isEmpty())
            QCOMPARE(q->valor()->format(decimais), mostrado);
    }

    // A box tied to its column takes that column's size: NUMERIC(9,2) holds 9.999.999,99.
    void limiteDaColuna()
    {
        TestDatabase t;
        QWidget w;
        auto* g = new QGridLayout(&w);
        auto* q = new DinheiroEdit(&w);
        q->setColuna("CLIENTE", "LIMITE");
        g->addWidget(new QLabel(QStringLiteral("Limite de Crédito:"), &w), 0, 0);
        g->addWidget(q, 0, 1);
        QCOMPARE(q->maximo(), Money::fromCents(999999999));
        q->setText("9.999.999,99");
        QCOMPARE(recusaDaCaixa(q), QString());
        q->setText("99.999.999,99");
        QCOMPARE(recusaDaCaixa(q),
                 QStringLiteral("O valor informado em \"Limite de Crédito\" é maior do que o campo aceita: o máximo é 9.999.999,99!"));
        q->setColuna("CAIXA", "ATUAL"); // NUMERIC(15,2)
        QCOMPARE(q->maximo(), Money::fromCents(999999999999999));
    }

    // The first refused box is named, brought forward on its tab and focused; a box out of
    // sight or disabled is not the user's to mend now.
    void conferirMostraAPrimeira()
    {
        ScriptedDialogs d;
        QDialog tela;
        auto* v = new QVBoxLayout(&tela);
        auto* abas = new QTabWidget(&tela);
        v->addWidget(abas);
        auto* p1 = new QWidget;
        auto* p2 = new QWidget;
        abas->addTab(p1, "Um");
        abas->addTab(p2, "Dois");
        auto* f1 = new QFormLayout(p1);
        auto* f2 = new QFormLayout(p2);
        auto* desligada = new DataEdit(p1);
        f1->addRow(QStringLiteral("Desligada:"), desligada);
        desligada->setText("31/02/2026");
        desligada->setEnabled(false);
        auto* painel = new QWidget(p1);
        auto* escondida = new DataEdit(painel);
        escondida->setText("31/02/2026");
        f1->addRow(painel);
        painel->hide();
        auto* admissao = new DataEdit(p2);
        f2->addRow(QStringLiteral("Admissão:"), admissao);
        tela.show();
        QVERIFY(conferirCaixas(&tela));
        QVERIFY(d.shown().isEmpty());

        admissao->setText("31/02/2026");
        QVERIFY(!conferirCaixas(&tela));
        QCOMPARE(d.messages(), QStringList{DataRecusada.arg("Admissão")});
        QCOMPARE(abas->currentWidget(), p2);
        QApplication::processEvents();
        QCOMPARE(QApplication::focusWidget(), admissao);
    }

    void enterComoTab_data()
    {
        QTest::addColumn<bool>("enterComoTab");
        QTest::newRow("tela de edição") << true;
        QTest::newRow("tela sem Enter como Tab") << false;
    }
    void enterComoTab()
    {
        QFETCH(bool, enterComoTab);
        TelaComEnter tela;
        auto* v = new QVBoxLayout(&tela);
        auto* nome = new QLineEdit(&tela);
        auto* cheque = new QCheckBox(QStringLiteral("Emitir Cheque"), &tela);
        auto* forma = new QRadioButton(QStringLiteral("Dinheiro"), &tela);
        auto* codigo = new QLineEdit(&tela);
        auto* ultima = new QLineEdit(&tela);
        auto* botao = new QPushButton(QStringLiteral("Confirmar"), &tela);
        botao->setAutoDefault(false);
        for (QWidget* w : std::initializer_list<QWidget*>{nome, cheque, forma, codigo, ultima, botao})
            v->addWidget(w);
        tela.codigo = codigo;
        codigo->installEventFilter(&tela);
        aplicarHabitos(&tela, enterComoTab);
        int pressionado = 0;
        connect(botao, &QPushButton::clicked, &tela, [&] { ++pressionado; });
        cheque->setChecked(true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));

        nome->setFocus();
        QTest::keyClick(nome, Qt::Key_Return);
        if (!enterComoTab) {
            QCOMPARE(QApplication::focusWidget(), nome);
            cheque->setFocus();
            QTest::keyClick(cheque, Qt::Key_Return);
            QVERIFY(!cheque->isChecked());   // as these screens always did
            botao->setFocus();
            QTest::keyClick(botao, Qt::Key_Return);
            QCOMPARE(pressionado, 1);
            return;
        }
        QCOMPARE(QApplication::focusWidget(), cheque);
        QTest::keyClick(cheque, Qt::Key_Return);
        QVERIFY(cheque->isChecked());
        QCOMPARE(QApplication::focusWidget(), forma);
        QTest::keyClick(forma, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!forma->isChecked());
        QCOMPARE(QApplication::focusWidget(), codigo);
        // The screen's own Enter runs and nothing moves.
        QTest::keyClick(codigo, Qt::Key_Return);
        QCOMPARE(tela.enterNoCodigo, 1);
        QCOMPARE(QApplication::focusWidget(), codigo);
        // A box marked as keeping its Enter is left alone.
        enterProprio(ultima);
        ultima->setFocus();
        QTest::keyClick(ultima, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ultima);
        botao->setFocus();
        QTest::keyClick(botao, Qt::Key_Return);
        QCOMPARE(pressionado, 1);
    }

    // Boxes made of parts (a calendar date box, an editable combo): Enter leaves them for the
    // next control, typed as at the keyboard (to the window that has the focus); and a date
    // typed after clicking into a date box is taken whole, with or without its slashes.
    void caixasCompostas_data()
    {
        QTest::addColumn<QString>("digitado");
        QTest::newRow("só os números") << "10032026";
        QTest::newRow("com as barras") << "10/03/2026";
    }
    void caixasCompostas()
    {
        QFETCH(QString, digitado);
        QDialog tela;
        auto* v = new QVBoxLayout(&tela);
        auto* data = new QDateEdit(&tela);
        data->setCalendarPopup(true);
        data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        data->setDate(QDate(2026, 12, 14));
        auto* combo = new QComboBox(&tela);
        combo->setEditable(true);
        combo->addItems({QStringLiteral("ADMIN"), QStringLiteral("JOANA")});
        combo->setCurrentIndex(-1);
        auto* ultima = new QLineEdit(&tela);
        for (QWidget* w : std::initializer_list<QWidget*>{data, combo, ultima})
            v->addWidget(w);
        aplicarHabitos(&tela, true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));

        data->setFocus(Qt::TabFocusReason);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), combo);
        QTest::keyClicks(nullptr, QStringLiteral("JOANA"));
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ultima);
        QCOMPARE(combo->currentText(), QStringLiteral("JOANA"));

        // Clicked into the middle of the box, as a user does, then typed.
        QLineEdit* texto = data->findChild<QLineEdit*>();
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(texto->width() / 3, texto->height() / 2));
        QCOMPARE(QApplication::focusWidget(), data);
        QTest::keyClicks(nullptr, digitado);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(data->date(), QDate(2026, 3, 10));
        QCOMPARE(QApplication::focusWidget(), combo);
    }

    // A money, quantity or date box entered by any road has its value selected: what is typed
    // is the new value, never digits added to the old one.
    void entradaPorQualquerCaminho_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("depois");
        const struct {
            const char* tipo;
            const char* antes;
            const char* digitado;
            const char* depois;
        } caixas[] = {
            {"dinheiro", "2.500,00", "3000", "3.000,00"},
            {"dinheiro", "0,00", "150", "150,00"},
            {"quantidade", "0,000", "30", "30,000"},
            {"data", "14/12/2026", "14102026", "14/10/2026"},
            {"algarismos", "0", "5", "5"},
            {"algarismos", "120", "30", "30"},
            // A plain box the screen reads as a count (the instalments of a plan), with nothing
            // but its figure to tell it.
            {"contagem", "1", "3", "3"},
            {"máscara", "18,00", "1200", "12,00"},
            {"máscara", "18,00", "3", "3,"},
            {"giratória", "1", "3", "3"},
        };
        for (const auto& c : caixas)
            for (const char* caminho : {"programa", "tab", "enter", "atalho", "clique à esquerda", "clique no meio",
                                        "clique à direita"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 por %3").arg(c.tipo, c.antes, caminho)))
                    << c.tipo << caminho << c.antes << c.digitado << c.depois;
    }
    void entradaPorQualquerCaminho()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, caminho);
        QFETCH(QString, antes);
        QFETCH(QString, digitado);
        QFETCH(QString, depois);
        QDialog tela;
        auto* l = new QFormLayout(&tela);
        auto* anterior = new QLineEdit(&tela);
        QWidget* caixa = nullptr;
        QLineEdit* texto = nullptr;   // what the box shows, and where a click lands
        if (tipo == "giratória") {
            auto* g = new QSpinBox(&tela);
            g->setRange(0, 999);
            g->setValue(antes.toInt());
            caixa = g;
            texto = g->findChild<QLineEdit*>();
        } else {
            texto = tipo == "data"         ? static_cast<QLineEdit*>(new DataEdit(&tela))
                    : tipo == "dinheiro"   ? new DinheiroEdit(&tela)
                    : tipo == "quantidade" ? new QuantidadeEdit(3, &tela)
                                           : new QLineEdit(&tela);
            caixa = texto;
        }
        if (tipo == "algarismos") {
            // A stock box of the product form: a plain box that takes a whole number.
            texto->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), texto));
            texto->setAlignment(Qt::AlignRight);
        } else if (tipo == "máscara") {
            // A rate box: a mask of figures.
            texto->setInputMask(QStringLiteral("99,99;_"));
        }
        auto* seguinte = new QLineEdit(&tela);
        l->addRow(QStringLiteral("Anterior:"), anterior);
        l->addRow(QStringLiteral("&Valor:"), caixa);
        l->addRow(QStringLiteral("Seguinte:"), seguinte);
        if (tipo != "giratória")
            texto->setText(antes);
        aplicarHabitos(&tela, true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        anterior->setFocus();
        if (caminho == "programa") {
            caixa->setFocus();
        } else if (caminho == "tab") {
            QTest::keyClick(anterior, Qt::Key_Tab);
        } else if (caminho == "enter") {
            QTest::keyClick(anterior, Qt::Key_Return);
        } else if (caminho == "atalho") {
            QTest::keyClick(anterior, Qt::Key_V, Qt::AltModifier);
        } else {
            const int x = caminho == "clique à esquerda" ? 3 : caminho == "clique no meio" ? texto->width() / 2 : texto->width() - 3;
            QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(x, texto->height() / 2));
        }
        QCOMPARE(QApplication::focusWidget(), caixa);
        QTest::keyClicks(nullptr, digitado);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), seguinte);
        QCOMPARE(texto->text(), depois);
        if (tipo == "data" || caminho != "programa" || !(texto->alignment() & Qt::AlignRight))
            return;
        // Back in the box (put there by the program, its value selected), a click into the
        // empty part before the figure: what is typed is the new value all the same.
        caixa->setFocus();
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(3, texto->height() / 2));
        QTest::keyClicks(nullptr, digitado);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QCOMPARE(texto->text(), depois);
    }

    // Another window taking the keyboard in the middle of typing (a message of another program,
    // Alt+Tab) and giving it back: the digits go on where they stopped, none replaces the value.
    void voltarAJanelaContinuaODigitado_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("depois");
        QTest::newRow("dinheiro") << "dinheiro" << "150,00";
        QTest::newRow("quantidade") << "quantidade" << "150,000";
        QTest::newRow("algarismos") << "algarismos" << "150";
    }
    void voltarAJanelaContinuaODigitado()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, depois);
        QDialog tela;
        auto* l = new QFormLayout(&tela);
        QLineEdit* caixa = tipo == "dinheiro"     ? new DinheiroEdit(&tela)
                           : tipo == "quantidade" ? static_cast<QLineEdit*>(new QuantidadeEdit(3, &tela))
                                                  : new QLineEdit(&tela);
        if (tipo == "algarismos") {
            caixa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), caixa));
            caixa->setAlignment(Qt::AlignRight);
        }
        auto* seguinte = new QLineEdit(&tela);
        l->addRow(QStringLiteral("Valor:"), caixa);
        l->addRow(QStringLiteral("Seguinte:"), seguinte);
        aplicarHabitos(&tela, true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        caixa->setFocus();
        QTest::keyClicks(nullptr, "15");
        QFocusEvent sai(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(caixa, &sai);
        QFocusEvent volta(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(caixa, &volta);
        QTest::keyClicks(nullptr, "0");
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), seguinte);
        QCOMPARE(caixa->text(), depois);
    }

    // A figure box aligned left (a talão, a code): once in it, a click before the digits puts
    // the cursor there, as in any text box; only entering the box selects its value.
    void cliqueNaCaixaAEsquerda()
    {
        QDialog tela;
        auto* l = new QFormLayout(&tela);
        auto* caixa = new QLineEdit(QStringLiteral("120"), &tela);
        caixa->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), caixa));
        l->addRow(QStringLiteral("Talão:"), caixa);
        aplicarHabitos(&tela, true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        caixa->setFocus();
        QVERIFY(caixa->hasSelectedText());
        QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(2, caixa->height() / 2));
        QCOMPARE(caixa->cursorPosition(), 0);
        QVERIFY(!caixa->hasSelectedText());
        QTest::keyClicks(nullptr, "9");
        QCOMPARE(caixa->text(), "9120");
    }

    // Eight digits typed in a row are the whole date, wherever the cursor stood: a second click
    // inside a date box that has the focus, a calendar box entered backwards (on its year).
    void oitoDigitosSaoADataInteira()
    {
        QDialog tela;
        auto* v = new QVBoxLayout(&tela);
        auto* data = new DataEdit(&tela);
        auto* calendario = new QDateEdit(QDate(2026, 12, 14), &tela);
        calendario->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        auto* ultima = new QLineEdit(&tela);
        for (QWidget* w : std::initializer_list<QWidget*>{data, calendario, ultima})
            v->addWidget(w);
        data->setText("01/01/2020");
        aplicarHabitos(&tela, true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        data->setFocus();
        QTest::mouseClick(data, Qt::LeftButton, {}, QPoint(data->width() / 2, data->height() / 2));
        QVERIFY(!data->hasSelectedText());
        QTest::keyClicks(nullptr, "14102026");
        QCOMPARE(data->text(), "14/10/2026");
        // Four digits typed on the year are the year alone.
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_End);
        data->setCursorPosition(6);
        QTest::keyClicks(nullptr, "2027");
        QCOMPARE(data->text(), "14/10/2027");

        ultima->setFocus();
        QTest::keyClick(ultima, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), calendario);
        QTest::keyClicks(nullptr, "14102026");
        QCOMPARE(calendario->date(), QDate(2026, 10, 14));
    }

    // A date typed whole, with or without its slashes, after a click into the day, the month or
    // the year: entering the box by the click, or a second click in a box that has the focus
    // (the cursor stays in that part). Either way the eight digits are day, month and year.
    void dataEmQualquerParte_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<bool>("segundoClique");
        QTest::addColumn<int>("parte");   // the character of "14/12/2026" clicked on
        QTest::addColumn<QString>("digitado");
        for (const char* caixa : {"texto", "calendário"})
            for (const bool segundo : {false, true})
                for (const auto& [parte, nome] : {std::pair{1, "dia"}, std::pair{4, "mês"}, std::pair{8, "ano"}})
                    for (const char* digitado : {"10032026", "10/03/2026"})
                        QTest::newRow(qPrintable(QStringLiteral("%1, %2 no %3, %4")
                                                     .arg(caixa, segundo ? "segundo clique" : "clique ao entrar", nome, digitado)))
                            << caixa << segundo << parte << digitado;
    }
    void dataEmQualquerParte()
    {
        QFETCH(QString, caixa);
        QFETCH(bool, segundoClique);
        QFETCH(int, parte);
        QFETCH(QString, digitado);
        QDialog tela;
        auto* v = new QVBoxLayout(&tela);
        auto* anterior = new QLineEdit(&tela);
        QWidget* data = nullptr;
        QLineEdit* texto = nullptr;
        if (caixa == "texto") {
            auto* d = new DataEdit(&tela);
            d->setData(QDate(2026, 12, 14));
            data = texto = d;
        } else {
            auto* d = new QDateEdit(QDate(2026, 12, 14), &tela);
            d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            data = d;
            texto = d->findChild<QLineEdit*>();
        }
        data->setMinimumWidth(160);
        auto* seguinte = new QLineEdit(&tela);
        for (QWidget* w : std::initializer_list<QWidget*>{anterior, data, seguinte})
            v->addWidget(w);
        aplicarHabitos(&tela, true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        if (segundoClique)
            data->setFocus();
        else
            anterior->setFocus();
        // The middle of the character clicked on (the box's text starts after its frame and margin).
        const QString mostrado = texto->text();
        const QFontMetrics fm(texto->font());
        const int margem = texto->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, texto) + texto->textMargins().left() + 2;
        const int x = margem + fm.horizontalAdvance(mostrado.left(parte)) + fm.horizontalAdvance(mostrado.at(parte)) / 2;
        QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(x, texto->height() / 2));
        QCOMPARE(QApplication::focusWidget(), data);
        if (segundoClique) {
            // The click left the cursor in the part clicked on.
            QVERIFY(!texto->hasSelectedText());
            const int c = texto->cursorPosition();
            QVERIFY2(parte == 1 ? c <= 2 : parte == 4 ? c >= 3 && c <= 5 : c >= 6, qPrintable(QString::number(c)));
        }
        QTest::keyClicks(nullptr, digitado);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), seguinte);
        QCOMPARE(texto->text(), "10/03/2026");
    }

    // Tab and Shift+Tab leave a calendar date box whatever part of the date is selected (the box
    // would move to its next part): what is typed next goes to the box reached, the date stays.
    void tabSaiDaData_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("voltar");
        for (const char* entrada : {"tab", "clique no mês"})
            for (const bool voltar : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(entrada, voltar ? "shift+tab" : "tab"))) << entrada << voltar;
    }
    void tabSaiDaData()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, voltar);
        QDialog tela;
        auto* v = new QVBoxLayout(&tela);
        auto* anterior = new QLineEdit(&tela);
        auto* d = new QDateEdit(QDate(2026, 12, 15), &tela);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setMinimumWidth(160);
        auto* seguinte = new QLineEdit(&tela);
        for (QWidget* w : std::initializer_list<QWidget*>{anterior, d, seguinte})
            v->addWidget(w);
        aplicarHabitos(&tela, true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        anterior->setFocus();
        auto* texto = d->findChild<QLineEdit*>();
        if (entrada == "tab") {
            QTest::keyClick(anterior, Qt::Key_Tab);
        } else {
            const QFontMetrics fm(texto->font());
            const int margem = texto->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, texto) + 2;
            QTest::mouseClick(texto, Qt::LeftButton, {}, QPoint(margem + fm.horizontalAdvance(QStringLiteral("15/1")), texto->height() / 2));
        }
        QCOMPARE(QApplication::focusWidget(), d);
        QTest::keyClick(static_cast<QWidget*>(nullptr), voltar ? Qt::Key_Backtab : Qt::Key_Tab, voltar ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(QApplication::focusWidget(), voltar ? anterior : seguinte);
        QTest::keyClicks(nullptr, QStringLiteral("2350"));
        QCOMPARE(d->date(), QDate(2026, 12, 15));
        QCOMPARE((voltar ? anterior : seguinte)->text(), QStringLiteral("2350"));
    }

    // Eight digits that make no calendar date, typed into any date box over 01/01/2026: refused
    // with a message naming the box, and the box keeps 01/01/2026 (the calendar box would have
    // turned 31/02 into 28/02 without a word). A real date is taken without a message.
    void dataImpossivelRecusada_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("depois");
        for (const char* caixa : {"texto", "calendário"}) {
            for (const char* impossivel : {"31022026", "29022025", "31042026", "00012026", "01132026", "31/02/2026"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(caixa, impossivel))) << caixa << impossivel << "01/01/2026";
            QTest::newRow(qPrintable(QStringLiteral("%1 28/02").arg(caixa))) << caixa << "28022026" << "28/02/2026";
            QTest::newRow(qPrintable(QStringLiteral("%1 29/02 bissexto").arg(caixa))) << caixa << "29022028" << "29/02/2028";
        }
    }
    void dataImpossivelRecusada()
    {
        QFETCH(QString, caixa);
        QFETCH(QString, digitado);
        QFETCH(QString, depois);
        ScriptedDialogs d;
        QDialog tela;
        auto* l = new QFormLayout(&tela);
        QWidget* data = nullptr;
        QLineEdit* texto = nullptr;
        if (caixa == "texto") {
            auto* e = new DataEdit(&tela);
            e->setData(QDate(2026, 1, 1));
            data = texto = e;
        } else {
            auto* e = new QDateEdit(QDate(2026, 1, 1), &tela);
            e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            data = e;
            texto = e->findChild<QLineEdit*>();
        }
        auto* seguinte = new QLineEdit(&tela);
        l->addRow(QStringLiteral("Vencimento:"), data);
        l->addRow(QStringLiteral("Seguinte:"), seguinte);
        aplicarHabitos(&tela, true);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        data->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(nullptr, digitado);
        QCOMPARE(texto->text(), depois);
        QCOMPARE(d.messages(), depois == "01/01/2026" ? QStringList{DataRecusada.arg("Vencimento")} : QStringList{});
        // Still in the box, the date selected: typed again, a real date is taken.
        QCOMPARE(QApplication::focusWidget(), data);
        QTest::keyClicks(nullptr, "15032026");
        QCOMPARE(texto->text(), "15/03/2026");
    }

    // The phone box takes a landline's ten digits and a mobile's eleven, typed or stored, and
    // shows a stored phone whole: a mobile is never cut to ten digits. A stored text that is no
    // phone of ten or eleven digits is shown and kept as it is.
    void foneDigitadoOuGuardado_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("digitado");   // typed over the whole box; empty: not typed
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("fixo digitado") << "" << "3133334444" << "(31)3333-4444";
        QTest::newRow("celular digitado") << "" << "31999998888" << "(31)99999-8888";
        QTest::newRow("celular digitado com os sinais") << "" << "(31) 99999-8888" << "(31)99999-8888";
        QTest::newRow("algarismo além do celular") << "" << "319999988881" << "(31)99999-8888";
        QTest::newRow("pela metade") << "" << "3199" << "(31)99";
        QTest::newRow("celular guardado só com algarismos") << "31999998888" << "" << "(31)99999-8888";
        QTest::newRow("celular guardado com a máscara") << "(31)99999-8888" << "" << "(31)99999-8888";
        QTest::newRow("fixo guardado com espaços") << "3133334444   " << "" << "(31)3333-4444";
        QTest::newRow("fixo guardado com a máscara") << "(31)3333-4444" << "" << "(31)3333-4444";
        QTest::newRow("sem o DDD guardado") << "3333-4444" << "" << "3333-4444";
        QTest::newRow("texto guardado") << "RAMAL 22" << "" << "RAMAL 22";
        QTest::newRow("celular sobre um fixo") << "(31)3333-4444" << "31999998888" << "(31)99999-8888";
        QTest::newRow("fixo sobre um celular") << "31999998888" << "3133334444" << "(31)3333-4444";
    }
    void foneDigitadoOuGuardado()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, digitado);
        QFETCH(QString, mostrado);
        QWidget w;
        auto* l = new QFormLayout(&w);
        QLineEdit* fone = CamposMascarados::novaCaixa(&w, CamposMascarados::Fone);
        l->addRow(QStringLiteral("Telefone:"), fone);
        w.show();
        fone->setText(guardado);
        if (!digitado.isEmpty())
            digitar(fone, digitado);
        QCOMPARE(fone->text(), mostrado);
        QCOMPARE(CamposMascarados::valor(fone), mostrado.trimmed());
    }

    // Mending a phone typed: a digit taken out of a mobile leaves a landline, and the digits
    // typed in the middle go where the cursor stood.
    void foneCorrigido()
    {
        QWidget w;
        auto* l = new QFormLayout(&w);
        QLineEdit* fone = CamposMascarados::novaCaixa(&w, CamposMascarados::Fone);
        l->addRow(QStringLiteral("Telefone:"), fone);
        w.show();
        digitar(fone, "31999998888");
        QTest::keyClick(fone, Qt::Key_Backspace);
        QCOMPARE(fone->text(), "(31)9999-9888");
        fone->setCursorPosition(4);   // after the area code
        QTest::keyClicks(fone, "8");
        QCOMPARE(fone->text(), "(31)89999-9888");
        QCOMPARE(fone->cursorPosition(), 5);
        fone->setCursorPosition(1);
        QTest::keyClick(fone, Qt::Key_Delete);
        QCOMPARE(fone->text(), "(18)9999-9888");
        fone->selectAll();
        QTest::keyClick(fone, Qt::Key_Delete);
        QCOMPARE(CamposMascarados::valor(fone), QString());
    }

    // "Sair (Ctrl + X)" acts with the focus in a text box or a date box (a box would take it as
    // "cut"), and on a box the screen added after its habits were set.
    void ctrlXSaiDeQualquerCaixa_data()
    {
        QTest::addColumn<QString>("caixa");
        QTest::newRow("texto") << "texto";
        QTest::newRow("data") << "data";
        QTest::newRow("acrescentada depois") << "depois";
    }
    void ctrlXSaiDeQualquerCaixa()
    {
        QFETCH(QString, caixa);
        QDialog tela;
        auto* v = new QVBoxLayout(&tela);
        auto* texto = new QLineEdit(QStringLiteral("SOFA"), &tela);
        auto* data = new QDateEdit(QDate(2026, 12, 14), &tela);
        v->addWidget(texto);
        v->addWidget(data);
        auto* sair = new QAction(QStringLiteral("|| Sair - (Ctrl + X) ||"), &tela);
        sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
        connect(sair, &QAction::triggered, &tela, &QDialog::reject);
        tela.addAction(sair);
        aplicarHabitos(&tela, false);
        auto* depois = new QLineEdit(QStringLiteral("MESA"), &tela);
        v->addWidget(depois);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QWidget* foco = caixa == "texto" ? static_cast<QWidget*>(texto) : caixa == "data" ? static_cast<QWidget*>(data) : depois;
        foco->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(foco))
            e->selectAll();
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_X, Qt::ControlModifier);
        QVERIFY(!tela.isVisible());
        QCOMPARE(tela.result(), int(QDialog::Rejected));
        QCOMPARE(texto->text(), "SOFA");
        QCOMPARE(depois->text(), "MESA");
    }

    // A key of the screen's menu pressed as the screen comes up, before the system has made it
    // the active window, reaches the screen as a plain key: it acts all the same.
    void atalhoAntesDeAtiva()
    {
        QDialog tela;
        auto* v = new QVBoxLayout(&tela);
        auto* grade = new QTableView(&tela);
        v->addWidget(grade);
        int incluiu = 0;
        auto* incluir = new QAction(QStringLiteral("|| Incluir - (F2) ||"), &tela);
        incluir->setShortcut(QKeySequence(Qt::Key_F2));
        connect(incluir, &QAction::triggered, &tela, [&] { ++incluiu; });
        tela.addAction(incluir);
        aplicarHabitos(&tela, false);
        QVERIFY(QApplication::activeWindow() != &tela);
        grade->setFocus();
        QKeyEvent f2(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
        QApplication::sendEvent(grade, &f2);
        QCOMPARE(incluiu, 1);
        // Once active, the shortcut runs it, once.
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        QTest::keyClick(grade, Qt::Key_F2);
        QCOMPARE(incluiu, 2);
    }

    // A report's period: Enter in "De" goes on to "Até", Enter there prints.
    void periodoDeRelatorio()
    {
        TestDatabase t;
        ScriptedDialogs d;
        Sessao::atual().IMPRIME = true; // printing needs the right to print reports
        RelatorioDePeriodo tela;
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        tela.de->setFocus();
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tela.ate);
        QCOMPARE(tela.impressoes, 0);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(tela.impressoes, 1);
        // With "Até" out of use, "De" prints.
        tela.ate->setEnabled(false);
        tela.de->setFocus();
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(tela.impressoes, 2);
    }

    // On a screen without Enter-as-Tab (a statement's period) Enter still leaves a date box,
    // from the first date to the second and on to the button that runs it.
    void periodoSemEnterComoTab()
    {
        QDialog tela;
        auto* v = new QVBoxLayout(&tela);
        auto* de = new QDateEdit(QDate(2026, 12, 1), &tela);
        auto* ate = new QDateEdit(QDate(2026, 12, 14), &tela);
        auto* calcular = new QPushButton(QStringLiteral("Calcular"), &tela);
        calcular->setAutoDefault(false);
        int calculou = 0;
        connect(calcular, &QPushButton::clicked, &tela, [&] { ++calculou; });
        for (QDateEdit* d : {de, ate}) {
            d->setCalendarPopup(true);
            v->addWidget(d);
        }
        v->addWidget(calcular);
        aplicarHabitos(&tela, false);
        tela.show();
        tela.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&tela));
        de->setFocus(Qt::TabFocusReason);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), ate);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), calcular);
        QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
        QCOMPARE(calculou, 1);
    }
};

QTEST_MAIN(TstCaixas)
#include "tst_caixas.moc"
