// The cashier's keyboard: a whole cash sale and a withdrawal typed as at the counter, keys
// only, the focus where the program puts it; "Sair (Ctrl + X)" closing every screen that has it
// with the focus in the screen's first box; and every box of every screen that holds a figure
// taking what is typed after entering it as its new value.

#include "AberturaCaixa.h"
#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "QuantidadeEdit.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "Telas.h"
#include "TelasDoPrograma.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitCadPedidos.h"
#include "UnitRetiraDinheiro.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QValidator>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

const QDate Hoje(2026, 10, 14);

QWidget* foco() { return QApplication::focusWidget(); }
QString nomeDoFoco() { return foco() ? foco()->objectName() : QString(); }

void tecla(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(static_cast<QWidget*>(nullptr), k, m); }
void digitar(const QString& t) { QTest::keyClicks(nullptr, t); }

QString caixaAtual()
{
    Sql q("SELECT ATUAL FROM CAIXA WHERE DATA_FECHA IS NULL");
    q.exec();
    return q.next() ? q.money("ATUAL").format() : QString();
}

// The first box of the screen, in its Tab order: a text, number or date box, or a combo
// typed into.
QWidget* primeiraCaixa(QWidget* tela)
{
    for (QWidget* w = tela->nextInFocusChain(); w && w != tela; w = w->nextInFocusChain()) {
        const bool caixa = qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w)
                           || (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->isEditable());
        if (caixa && w->window() == tela && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus)
            && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) && !qobject_cast<QComboBox*>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

// A figure as a box shows it: "3", "120", "-5", "1.234,56".
bool figura(const QString& t)
{
    static const QRegularExpression re(QStringLiteral("^-?[0-9.]*[0-9](,[0-9]*)?$"));
    return re.match(t.trimmed()).hasMatch();
}

QString algarismos(const QString& t)
{
    QString r;
    for (const QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// A box that takes digits and refuses letters, by its validator or by a mask of digits.
bool soAlgarismos(const QLineEdit* e)
{
    if (!e->inputMask().isEmpty()) {
        const QString m = e->inputMask().section(u';', 0, 0);
        for (const QChar c : m)
            if (!QStringView(u"90#,.").contains(c))
                return false;
        return true;
    }
    if (!e->validator())
        return false;
    QString letra = QStringLiteral("a"), um = QStringLiteral("1");
    int p = 0;
    return e->validator()->validate(letra, p) == QValidator::Invalid && e->validator()->validate(um, p) != QValidator::Invalid;
}

// The boxes of a window that hold a figure, found by what they are and what they show, never by
// name: number boxes, spin boxes (a calendar date box is a date), boxes that take digits only,
// and any other text box that shows a figure. A box the screen disabled itself is left out (a
// total shown); one inside a closed panel is in.
QList<QWidget*> caixasDeFigura(QWidget* tela)
{
    QList<QWidget*> r;
    for (QWidget* w : tela->findChildren<QWidget*>()) {
        if (w->window() != tela || w->testAttribute(Qt::WA_ForceDisabled))
            continue;
        if (auto* s = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!s->isReadOnly() && !qobject_cast<QDateTimeEdit*>(s))
                r << s;
            continue;
        }
        auto* e = qobject_cast<QLineEdit*>(w);
        if (!e || e->isReadOnly() || qobject_cast<DataEdit*>(e) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())
            || qobject_cast<QComboBox*>(e->parentWidget()))
            continue;
        if (qobject_cast<QuantidadeEdit*>(e) || soAlgarismos(e) || figura(e->text()))
            r << e;
    }
    return r;
}

// Brings a box into reach as the screen would: its panel open and enabled, its page in front.
void trazer(QWidget* caixa, QWidget* tela)
{
    for (QWidget* w = caixa; w && w != tela; w = w->parentWidget()) {
        if (auto* pilha = qobject_cast<QStackedWidget*>(w->parentWidget()))
            pilha->setCurrentWidget(w);
        else if (w->isHidden())
            w->show();
        if (w->testAttribute(Qt::WA_ForceDisabled) && w != caixa)
            w->setEnabled(true);
    }
}

// Each figure box of the window entered by a click at the right of its figure and by the
// program putting the focus there, then a figure typed: it must be the box's new value, never
// digits added to the one it held. Returns what went wrong, naming the box.
QStringList figurasAcrescentadas(QWidget* tela, const QString& nomeDaTela)
{
    QStringList r;
    for (QWidget* c : caixasDeFigura(tela)) {
        trazer(c, tela);
        auto* giratoria = qobject_cast<QAbstractSpinBox*>(c);
        auto* texto = giratoria ? giratoria->findChild<QLineEdit*>() : static_cast<QLineEdit*>(c);
        for (const char* caminho : {"clique", "programa"}) {
            c->clearFocus();
            // A figure in the box, and one to type that is another.
            QString digitado = QStringLiteral("3");
            if (auto* s = qobject_cast<QSpinBox*>(c)) {
                s->setValue(s->value() == s->minimum() ? s->minimum() + 1 : s->minimum());
                digitado = QString::number(s->value() == s->minimum() ? s->minimum() + 1 : s->minimum());
            } else if (auto* q = qobject_cast<QuantidadeEdit*>(c)) {
                q->setValor(Money::fromReais(1));
            } else if (!giratoria && algarismos(texto->text()).isEmpty()) {
                texto->setText(texto->inputMask().isEmpty() ? QStringLiteral("1") : QStringLiteral("11111111"));
            }
            const QString antes = texto->text();
            if (qstrcmp(caminho, "clique") == 0) {
                // As a click does: the focus first, then the button pressed and released.
                c->setFocus(Qt::MouseFocusReason);
                const QPoint p(texto->width() - 3, texto->height() / 2);
                QMouseEvent aperta(QEvent::MouseButtonPress, p, texto->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
                QApplication::sendEvent(texto, &aperta);
                QMouseEvent solta(QEvent::MouseButtonRelease, p, texto->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
                QApplication::sendEvent(texto, &solta);
            } else {
                c->setFocus();
            }
            if (!c->hasFocus())
                continue;   // a box the screen keeps out of reach now
            QTest::keyClicks(QApplication::focusWidget(), digitado);
            const QString depois = texto->text();
            if (algarismos(depois) != digitado)
                r << QStringLiteral("%1: %2 (%3) por %4: \"%5\" + %6 = \"%7\"")
                         .arg(nomeDaTela, c->objectName(), QLatin1String(c->metaObject()->className()), QLatin1String(caminho),
                              antes, digitado, depois);
        }
        c->clearFocus();
    }
    return r;
}

// A registered screen opened on the test's day with every right given and the register
// open, its modal children refused; null when it does not open on this database. The caller
// holds the database and the dialog script.
std::unique_ptr<QDialog> abrirTelaComTudo(const QString& tela)
{
    Clock::setFixed(QDateTime(Hoje, QTime(10, 0)));
    entrarComTodosOsDireitos();
    AberturaCaixa::abrir(Hoje);
    setModalOpener([](QDialog*) { return int(QDialog::Rejected); });
    return std::unique_ptr<QDialog>(criarTela(tela));
}

} // namespace

class TstTeclado : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registrarTelasDoPrograma();
        setReportViewer([](const ReportContent&) {});
    }
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
    }

    // A cash sale of 2.500,00 paid with 3.000,00, then 150,00 taken out of the register, typed
    // as a cashier types them: the screens put the focus, the keys do the rest.
    void vendaEmDinheiroERetirada()
    {
        TestDatabase banco;
        Clock::setFixed(QDateTime(Hoje, QTime(10, 0)));
        entrarComTodosOsDireitos();
        tParametros().set("USAR_TALAO", "N");
        tParametros().set("UTILIZAR_PRODUCAO", "N");
        tParametros().set("IMPRIMIR_NOTA_VENDA", "N");
        tParametros().set("UTILIZA_FISCAL", "N");
        AberturaCaixa::abrir(Hoje);
        QCOMPARE(caixaAtual(), "0,00");
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, COMISSAO, DEMITIDO, COD_FUNCIONARIO) "
                 "VALUES ('111.111.111-11', 'VENDEDOR', 'S', 0, 'N', '0007')", {});
        executar("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES (2, 'SOFA', 2500, 2500)", {});
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (2, 0, 1, 1, 5, 5)", {});
        ScriptedDialogs dlg;
        QStringList pagamento;
        // Screens open as the program opens them, modal in their own event loop; the payment
        // form is typed into once it has the keyboard.
        setModalOpener([&](QDialog* d) -> int {
            if (d->objectName() != "TFrmCadReceber") {
                QTimer::singleShot(0, d, &QDialog::reject);
                return d->exec();
            }
            QTimer::singleShot(0, d, [&, d] {
                d->activateWindow();
                // The first key once the form has the keyboard (qWaitForWindowActive is content
                // with the window of the form it came from).
                if (!QTest::qWaitFor([d] { return QApplication::activeWindow() == d; })) {
                    pagamento << "sem teclado";
                    d->done(QDialog::Rejected);
                    return;
                }
                // F3: cash, the box holding the total; what is typed is the cash handed over.
                tecla(Qt::Key_F3);
                pagamento << nomeDoFoco() << caixa(d, "edtDinheiroTroco")->text();
                digitar("3000");
                pagamento << caixa(d, "edtDinheiroTroco")->text() << achar<QLabel>(d, "lblTroco")->text();
                tecla(Qt::Key_Return);
            });
            return d->exec();
        });

        TFrmCadPedidos f;
        f.OP = "I";
        mostrar(f);
        QStringList caminho{nomeDoFoco()};
        for (int i = 0; i < 3; ++i) {
            tecla(Qt::Key_Return);
            caminho << nomeDoFoco();
        }
        QCOMPARE(caminho, (QStringList{"edtTalao", "edtDataPedido", "rbAtacado", "edtCodVendedor"}));
        digitar("7");
        tecla(Qt::Key_Return);
        QCOMPARE(nomeDoFoco(), "edtComissao");
        tecla(Qt::Key_Return);
        QCOMPARE(nomeDoFoco(), "edtCodProd");
        digitar("P2");
        tecla(Qt::Key_Return);
        const int pedido = f.auxCodigo;
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, QTD FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", pedido}}),
                 QStringList{"2|1"});
        QCOMPARE(nomeDoFoco(), "edtCodProd");
        tecla(Qt::Key_F10);
        QCOMPARE(dlg.questions(), QStringList{"Confirmar Venda?"});
        QCOMPARE(pagamento, (QStringList{"edtDinheiroTroco", "2500,00", "3000", "TROCO: R$ 500,00"}));
        QCOMPARE(dlg.messages(),
                 (QStringList{"Efetue Agora a Forma de Pagamento desta Venda!", "Conta a Receber Cadastrada com Sucesso!"}));
        QCOMPARE(linhasDe("SELECT D.VALOR, D.FORMA_PAG FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                          "WHERE R.ID_PEDIDO = :P AND D.DATA_PAG IS NOT NULL",
                          {{"P", pedido}}),
                 QStringList{"2500|Dinheiro"});
        QCOMPARE(caixaAtual(), "2.500,00");
        f.reject();

        // The withdrawal: the operation chosen with the space bar, the amount typed where the
        // screen puts the focus, the note, and Enter on to "Confirmar".
        dlg.clear();
        TFrmRetiraDinheiro r;
        mostrar(r);
        QCOMPARE(nomeDoFoco(), "rbOperacao0");
        tecla(Qt::Key_Space);
        QCOMPARE(nomeDoFoco(), "edtValor");
        digitar("150");
        tecla(Qt::Key_Tab);
        QCOMPARE(nomeDoFoco(), "MemoObs");
        QCOMPARE(caixa(&r, "edtValor")->text(), "150,00");
        digitar("TROCO DO DIA");
        tecla(Qt::Key_Return);
        QCOMPARE(nomeDoFoco(), "JvXPButton7");
        tecla(Qt::Key_Return);
        QCOMPARE(r.result(), int(QDialog::Accepted));
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO FROM RET_CAIXA"), QStringList{"150|TROCO DO DIA|Dinheiro"});
        QCOMPARE(caixaAtual(), "2.350,00");
    }

    // "Sair / Fechar (Ctrl + X)" with the focus in the screen's first box closes the screen, on
    // every screen that has the key and a box to type in.
    void ctrlXFechaCadaTela()
    {
        int fechadas = 0;
        for (const QString& tela : telasRegistradas()) {
            TestDatabase banco;
            ScriptedDialogs dialogos;
            std::unique_ptr<QDialog> d = abrirTelaComTudo(tela);
            if (!d || !temAtalho(d.get(), QKeySequence(Qt::CTRL | Qt::Key_X)))
                continue;   // a screen that does not open on this database, or has no Ctrl+X
            mostrar(*d);
            QWidget* primeira = primeiraCaixa(d.get());
            // A list shows its search box with F3.
            if (!primeira && temAtalho(d.get(), QKeySequence(Qt::Key_F3))) {
                tecla(Qt::Key_F3);
                primeira = primeiraCaixa(d.get());
            }
            if (!primeira)
                continue;   // nothing to type in
            primeira->setFocus();
            QVERIFY2(QApplication::focusWidget() == primeira, qPrintable(tela));
            tecla(Qt::Key_X, Qt::ControlModifier);
            QVERIFY2(!d->isVisible(), qPrintable(tela + ": " + primeira->objectName()));
            ++fechadas;
        }
        // The walk reached the screens with the key (a registry that lost them would pass unseen).
        QVERIFY(fechadas > 0);
    }

    // Every report screen opens with the focus in its first box, where a date typed at once
    // lands, and Tab from its last box goes on to "Imprimir".
    void relatorioAbreNaPrimeiraCaixa()
    {
        int relatorios = 0;
        for (const QString& tela : telasRegistradas()) {
            TestDatabase banco;
            ScriptedDialogs dialogos;
            std::unique_ptr<QDialog> d = abrirTelaComTudo(tela);
            auto* painel = d ? d->findChild<QWidget*>(QStringLiteral("pnlOpcoes")) : nullptr;
            auto* imprimir = d ? d->findChild<QWidget*>(QStringLiteral("btnImprimir")) : nullptr;
            if (!painel || !imprimir)
                continue;   // not a report screen
            QList<QWidget*> caixas;   // the panel's boxes in Tab order
            for (QWidget* w = d->nextInFocusChain(); w != d.get(); w = w->nextInFocusChain())
                if (painel->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(d.get()))
                    caixas << w;
            if (caixas.isEmpty())
                continue;   // nothing to type in
            ++relatorios;
            mostrar(*d);
            QWidget* primeiro = foco();
            QVERIFY2(primeiro && painel->isAncestorOf(primeiro), qPrintable(tela + ": " + nomeDoFoco()));
            // From the last box Tab goes on to "Imprimir".
            caixas.last()->setFocus();
            tecla(Qt::Key_Tab);
            QVERIFY2(foco() == imprimir, qPrintable(tela + ": " + nomeDoFoco()));
        }
        // The walk reached the report screens (a registry that lost them would pass unseen).
        QVERIFY(relatorios > 0);
    }

    // Every box that holds a figure, on every screen and the editor each list opens (their
    // closed panels too: a plan's number of instalments, a count of days), entered by a click at
    // the right of its figure or by the program, takes what is typed as its new value.
    void figuraDigitadaSubstitui()
    {
        QStringList problemas;
        int caixas = 0;
        for (const QString& nome : telasRegistradas()) {
            TestDatabase banco;
            ScriptedDialogs dialogos;
            std::unique_ptr<QDialog> d = abrirTelaComTudo(nome);
            if (!d)
                continue;   // a screen that does not open on this database
            mostrar(*d);
            caixas += caixasDeFigura(d.get()).size();
            problemas << figurasAcrescentadas(d.get(), nome);
            // The editor the list opens for a new record, shown as the program shows it.
            if (auto* incluir = d->findChild<QAbstractButton*>(QStringLiteral("btnIncluir")); incluir && incluir->isEnabled()) {
                setModalOpener([&](QDialog* e) {
                    if (!e->isVisible()) {
                        mostrar(*e);
                        caixas += caixasDeFigura(e).size();
                        problemas << figurasAcrescentadas(e, nome + QStringLiteral(" > ") + e->objectName());
                    }
                    return int(QDialog::Rejected);
                });
                incluir->click();
                setModalOpener([](QDialog*) { return int(QDialog::Rejected); });
            }
        }
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
        // The walk found the figure boxes (a search that found none would pass unseen).
        QVERIFY(caixas > 0);
    }
};

QTEST_MAIN(TstTeclado)
#include "tst_teclado.moc"
