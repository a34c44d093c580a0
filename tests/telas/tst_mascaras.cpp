// The boxes every screen shares, as staff meet them: a box of a mask (CPF, CNPJ, postcode, a
// rate, a date) takes the digits typed after entering it by any road, a click anywhere in it
// included, from its first blank; a CPF or CNPJ not yet typed is not refused as its box is left;
// a number of instalments keeps to two digits; read-only boxes are drawn as read-only; a
// phone column shows a mobile's number whole; the "Informações" buttons say when there is
// nothing to show; the count of sales is charted in whole numbers.

#include "AberturaCaixa.h"
#include "CamposMascarados.h"
#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "GraficoMeses.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "Telas.h"
#include "TelasDoPrograma.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitCadClientes.h"
#include "UnitCadFornecedores.h"
#include "UnitCadFuncionarios.h"
#include "UnitCadProdutos.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QValueAxis>
#include <QtTest>

#include <memory>

namespace {

const QDate Hoje(2026, 10, 14);

QString algarismos(const QString& t)
{
    QString r;
    for (const QChar c : t)
        if (c.isDigit())
            r += c;
    return r;
}

// As a click does: the button pressed and released at x (from the box's left edge), the focus
// given by the press when the box did not have it.
void clicarEm(QLineEdit* e, int x)
{
    const QPoint p(x, e->height() / 2);
    if (!e->hasFocus())
        e->setFocus(Qt::MouseFocusReason);
    QMouseEvent aperta(QEvent::MouseButtonPress, p, e->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, {});
    QApplication::sendEvent(e, &aperta);
    QMouseEvent solta(QEvent::MouseButtonRelease, p, e->mapToGlobal(p), Qt::LeftButton, Qt::NoButton, {});
    QApplication::sendEvent(e, &solta);
}

// Every kind of mask the program's boxes carry, with digits that fill it.
struct TipoDeMascara {
    const char* nome;
    QString mascara;   // empty: a date box
    QString digitos;
};

QList<TipoDeMascara> tiposDeMascara()
{
    return {{"CPF", CamposMascarados::Cpf, QStringLiteral("52998224725")},
            {"CNPJ", CamposMascarados::Cnpj, QStringLiteral("11222333000181")},
            {"CEP", CamposMascarados::Cep, QStringLiteral("30130010")},
            {"CNPJ dos parâmetros", QStringLiteral("00.000.000/0000-00;_"), QStringLiteral("11222333000181")},
            {"alíquota", QStringLiteral("99,99;_"), QStringLiteral("1750")},
            {"data", {}, QStringLiteral("15102026")}};
}

// A small form as the screens build theirs: a box before, the masked box, a box after, the
// shared habits (Enter as Tab) on it.
struct Formulario {
    QDialog d;
    QLineEdit* antes = nullptr;
    QLineEdit* caixa = nullptr;
    QLineEdit* depois = nullptr;

    explicit Formulario(const QString& mascara)
    {
        auto* l = new QVBoxLayout(&d);
        antes = new QLineEdit(&d);
        caixa = mascara.isEmpty() ? new DataEdit(&d) : CamposMascarados::novaCaixa(&d, mascara);
        caixa->setObjectName(QStringLiteral("caixa"));
        depois = new QLineEdit(&d);
        l->addWidget(antes);
        l->addWidget(caixa);
        l->addWidget(depois);
        aplicarHabitos(&d, true);
        mostrar(d);
    }
};

// Opens every registered screen and the editor each list opens for a new record, as
// tst_teclado does, and hands each window to `ver` while it is shown.
void percorrerTelas(const std::function<void(QDialog*, const QString&)>& ver)
{
    for (const QString& nome : telasRegistradas()) {
        TestDatabase banco;
        ScriptedDialogs dialogos;
        Clock::setFixed(QDateTime(Hoje, QTime(10, 0)));
        entrarComTodosOsDireitos();
        AberturaCaixa::abrir(Hoje);
        setModalOpener([](QDialog*) { return int(QDialog::Rejected); });
        std::unique_ptr<QDialog> d(criarTela(nome));
        if (!d)
            continue;
        mostrar(*d);
        ver(d.get(), nome);
        if (auto* incluir = d->findChild<QAbstractButton*>(QStringLiteral("btnIncluir")); incluir && incluir->isEnabled()) {
            setModalOpener([&](QDialog* e) {
                if (!e->isVisible()) {
                    mostrar(*e);
                    ver(e, nome + QStringLiteral(" > ") + e->objectName());
                }
                return int(QDialog::Rejected);
            });
            incluir->click();
        }
        setModalOpener({});
    }
    Clock::reset();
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

bool desenhadaSomenteLeitura(const QWidget* w)
{
    return w->palette().color(QPalette::Base) != QColor(Qt::white);
}

// The editors that check a CPF or CNPJ, each with its key box and a way to choose the person
// type.
enum class Editor { Cliente, Funcionario, Fornecedor };

std::unique_ptr<QDialog> abrirEditor(Editor e)
{
    switch (e) {
    case Editor::Cliente:
        return std::make_unique<TFrmCadClientes>(QStringLiteral("I"), QString());
    case Editor::Funcionario:
        return std::make_unique<TFrmCadFuncionarios>(QStringLiteral("I"), QString());
    case Editor::Fornecedor:
        return std::make_unique<TFrmCadFornecedores>(QStringLiteral("I"), QString());
    }
    return {};
}

} // namespace

class TstMascaras : public QObject {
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

    // Every kind of mask, entered by every road, empty, partly typed or full: the digits typed
    // then are the box's, from its first blank (a click past the mask's end, on an empty box,
    // included); a click among what was typed before keeps the place.
    void mascaraDigitada_data()
    {
        QTest::addColumn<QString>("mascara");
        QTest::addColumn<QString>("digitos");
        QTest::addColumn<QString>("caminho");
        QTest::addColumn<QString>("antes");      // digits already in the box
        QTest::addColumn<QString>("esperado");   // the box's digits after typing
        for (const TipoDeMascara& t : tiposDeMascara()) {
            const QString d = t.digitos;
            const QString tres = d.left(3);
            const auto linha = [&](const char* caminho, const QString& antes, const QString& digitado, const QString& esperado) {
                QTest::addRow("%s, %s, %s", t.nome, caminho, antes.isEmpty() ? "vazia" : antes.size() == d.size() ? "cheia" : "começada")
                    << t.mascara << digitado << QString::fromLatin1(caminho) << antes << esperado;
            };
            for (const char* c : {"clique à esquerda", "clique no meio", "clique à direita", "clique além da máscara", "Tab",
                                  "Enter", "Shift+Tab"}) {
                linha(c, {}, d, d);
                linha(c, d, d, d);   // typed over: the new value replaces the old
            }
            // Entered by a click, the value is chosen whole, as in every figure box.
            linha("clique à direita", tres, d, d);
            // Already in the box: a click past what was typed goes on from the first blank.
            linha("segundo clique à direita", tres, d.mid(3), d);
            linha("segundo clique além da máscara", tres, d.mid(3), d);
        }
    }

    void mascaraDigitada()
    {
        QFETCH(QString, mascara);
        QFETCH(QString, digitos);
        QFETCH(QString, caminho);
        QFETCH(QString, antes);
        QFETCH(QString, esperado);
        ScriptedDialogs dialogos;
        Formulario f(mascara);
        QLineEdit* c = f.caixa;
        if (!antes.isEmpty()) {
            c->setFocus();
            c->setCursorPosition(0);
            QTest::keyClicks(c, antes);
            if (!caminho.startsWith(QLatin1String("segundo")))
                f.antes->setFocus();
        } else {
            f.antes->setFocus();
        }
        const int largura = c->width();
        if (caminho.endsWith(QLatin1String("à esquerda")))
            clicarEm(c, 3);
        else if (caminho.endsWith(QLatin1String("no meio")))
            clicarEm(c, largura / 2);
        else if (caminho.endsWith(QLatin1String("à direita")))
            clicarEm(c, c->fontMetrics().horizontalAdvance(c->displayText()) + 4);
        else if (caminho.endsWith(QLatin1String("além da máscara")))
            clicarEm(c, largura - 3);
        else if (caminho == QLatin1String("Tab")) {
            f.antes->setFocus();
            QTest::keyClick(f.antes, Qt::Key_Tab);
        } else if (caminho == QLatin1String("Enter")) {
            f.antes->setFocus();
            QTest::keyClick(f.antes, Qt::Key_Return);
        } else if (caminho == QLatin1String("Shift+Tab")) {
            f.depois->setFocus();
            QTest::keyClick(f.depois, Qt::Key_Backtab, Qt::ShiftModifier);
        }
        QVERIFY2(c->hasFocus(), qPrintable(caminho));
        QTest::keyClicks(c, digitos);
        QCOMPARE(algarismos(c->text()), esperado);
        QVERIFY2(dialogos.messages().isEmpty(), qPrintable(dialogos.messages().join(u'|')));
    }

    // The masked boxes of every screen and of the editor each list opens: each is of a kind the
    // table above covers, and an empty one clicked at its right end takes the digits typed.
    void mascarasDasTelas()
    {
        QStringList problemas;
        QSet<QString> vistas;
        QSet<QString> conhecidas;
        // A mask as a box gives it back: without its blank when that is a space.
        const auto modelo = [](const QString& m) { return m.section(u';', 0, 0); };
        for (const TipoDeMascara& t : tiposDeMascara())
            if (!t.mascara.isEmpty())
                conhecidas.insert(modelo(t.mascara));
        int caixas = 0;
        percorrerTelas([&](QDialog* d, const QString& nome) {
            for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
                if (e->inputMask().isEmpty() || e->isReadOnly() || qobject_cast<DataEdit*>(e) || e->window() != d
                    || e->testAttribute(Qt::WA_ForceDisabled))
                    continue;
                vistas.insert(modelo(e->inputMask()));
                if (!conhecidas.contains(modelo(e->inputMask())))
                    problemas << QStringLiteral("%1: %2 com a máscara \"%3\", fora da tabela").arg(nome, e->objectName(), e->inputMask());
                QString digitos;
                for (const TipoDeMascara& t : tiposDeMascara())
                    if (modelo(t.mascara) == modelo(e->inputMask()))
                        digitos = t.digitos;
                if (digitos.isEmpty())
                    continue;
                trazer(e, d);
                e->clear();
                e->clearFocus();
                if (!e->isEnabled() || !e->isVisible())
                    continue;
                clicarEm(e, e->width() - 3);
                if (!e->hasFocus())
                    continue;
                ++caixas;
                QTest::keyClicks(e, digitos);
                if (algarismos(e->text()) != digitos)
                    problemas << QStringLiteral("%1: %2 \"%3\" depois de %4").arg(nome, e->objectName(), e->text(), digitos);
                e->clear();
                e->clearFocus();
            }
        });
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
        QVERIFY(caixas > 0);
        // The register editors' kinds were among those found.
        for (const QString& m : {CamposMascarados::Cpf, CamposMascarados::Cep})
            QVERIFY2(vistas.contains(modelo(m)), qPrintable(m));
    }

    // A CPF or CNPJ box left blank is not judged as it is left (the form may be filled in
    // another order, and the keys typed next are not lost to a message); one typed wrong is;
    // and the confirmation refuses the blank one. The same for the state registration.
    void documentoEmBrancoAoSair_data()
    {
        QTest::addColumn<int>("editor");
        QTest::addColumn<bool>("juridica");
        QTest::addColumn<QString>("nomeCaixa");
        QTest::addColumn<QString>("errado");
        QTest::addColumn<QString>("recusa");
        QTest::newRow("cliente, CPF") << int(Editor::Cliente) << false << "edtCpf_Cnpj" << "11111111112" << "CPF Inválido!";
        QTest::newRow("cliente, CNPJ") << int(Editor::Cliente) << true << "edtCpf_Cnpj" << "11222333000182" << "CNPJ Inválido!";
        QTest::newRow("funcionário, CPF") << int(Editor::Funcionario) << false << "edtCPF" << "11111111112" << "CPF Inválido!";
        QTest::newRow("fornecedor, CPF") << int(Editor::Fornecedor) << false << "edtCpf_Cnpj" << "11111111112" << "CPF Inválido!";
        QTest::newRow("fornecedor, CNPJ") << int(Editor::Fornecedor) << true << "edtCpf_Cnpj" << "11222333000182"
                                          << "CNPJ Inválido!";
    }

    void documentoEmBrancoAoSair()
    {
        QFETCH(int, editor);
        QFETCH(bool, juridica);
        QFETCH(QString, nomeCaixa);
        QFETCH(QString, errado);
        QFETCH(QString, recusa);
        TestDatabase banco;
        entrarComTodosOsDireitos();
        tParametros().set(QStringLiteral("VERIF_CPF_CNPJ"), QStringLiteral("S"));
        tParametros().set(QStringLiteral("VERIF_IE"), QStringLiteral("S"));
        tParametros().set(QStringLiteral("PADRAO_CNPJ"), QStringLiteral("N"));
        ScriptedDialogs dialogos;
        setModalOpener([](QDialog*) { return int(QDialog::Rejected); });
        std::unique_ptr<QDialog> d = abrirEditor(Editor(editor));
        mostrar(*d);
        if (juridica)
            achar<QRadioButton>(d.get(), QStringLiteral("rbPJ"))->click();
        auto* chave = caixa(d.get(), nomeCaixa);
        // Left blank by Tab, then by a click elsewhere: nothing said.
        chave->setFocus();
        QTest::keyClick(chave, Qt::Key_Tab);
        QVERIFY(!chave->hasFocus());
        chave->setFocus();
        clicarEm(caixa(d.get(), QStringLiteral("edtNome")), 3);
        QVERIFY(!chave->hasFocus());
        QVERIFY2(dialogos.messages().isEmpty(), qPrintable(dialogos.messages().join(u'|')));
        // The state registration left blank: judged on confirmation only.
        if (juridica) {
            if (auto* ie = d->findChild<QLineEdit*>(QStringLiteral("edtRG_InscEst")); ie && ie->isEnabled()) {
                if (auto* uf = d->findChild<QLineEdit*>(QStringLiteral("edtUF")))
                    uf->setText(QStringLiteral("MG"));
                ie->setFocus();
                QTest::keyClick(ie, Qt::Key_Tab);
                QVERIFY2(dialogos.messages().isEmpty(), qPrintable(dialogos.messages().join(u'|')));
            }
        }
        // Confirmed blank: refused.
        caixa(d.get(), QStringLiteral("edtNome"))->setText(QStringLiteral("JOSE DA SILVA"));
        achar<QAction>(d.get(), QStringLiteral("actConfirmar"))->trigger();
        QVERIFY2(dialogos.messages().contains(recusa), qPrintable(dialogos.messages().join(u'|')));
        dialogos.clear();
        // Typed wrong: said as it is left.
        chave->setFocus();
        chave->selectAll();
        QTest::keyClicks(chave, errado);
        QTest::keyClick(chave, Qt::Key_Tab);
        QCOMPARE(dialogos.messages(), QStringList{recusa});
    }

    // The number of instalments of the three plans (the receivables' entry, the refinancing at
    // the credit desk, the plan of bills) keeps to two digits: "250" meant for the next box
    // makes 25, never 250.
    void parcelasComDoisAlgarismos()
    {
        QStringList problemas;
        QSet<QString> janelas;
        percorrerTelas([&](QDialog* d, const QString& nome) {
            for (QLineEdit* e : d->findChildren<QLineEdit*>(QStringLiteral("edtNumParcelas"))) {
                if (e->window() != d)
                    continue;
                janelas.insert(d->objectName());
                trazer(e, d);
                e->setEnabled(true);
                e->setFocus();
                e->selectAll();
                QTest::keyClicks(e, QStringLiteral("250"));
                if (e->text() != QLatin1String("25"))
                    problemas << QStringLiteral("%1: \"%2\"").arg(nome, e->text());
            }
        });
        // The payment of an order (the receivables' entry) is no registered screen of its own.
        {
            TestDatabase banco;
            ScriptedDialogs dialogos;
            entrarComTodosOsDireitos();
            std::unique_ptr<QDialog> d(criarTela(QStringLiteral("TFrmCadReceber")));
            QVERIFY(d);
            janelas.insert(d->objectName());
            auto* e = caixa(d.get(), QStringLiteral("edtNumParcelas"));
            e->setText(QString());
            QTest::keyClicks(e, QStringLiteral("250"));
            if (e->text() != QLatin1String("25"))
                problemas << QStringLiteral("TFrmCadReceber: \"%1\"").arg(e->text());
        }
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
        QVERIFY2(janelas.size() >= 3, qPrintable(QStringList(janelas.values()).join(u',')));
    }

    // Read-only boxes, on every screen and editor, and those a screen makes read-only as it
    // loads (an existing product's stock), are drawn in the window's colour, not the white of
    // a box that takes typing; and back to white when a box becomes editable.
    void somenteLeituraDesenhadas()
    {
        QStringList problemas;
        QSet<QString> vistas;
        percorrerTelas([&](QDialog* d, const QString& nome) {
            for (QWidget* w : d->findChildren<QWidget*>()) {
                const bool leitura = (qobject_cast<QLineEdit*>(w) && static_cast<QLineEdit*>(w)->isReadOnly()
                                      && !qobject_cast<QAbstractSpinBox*>(w->parentWidget())
                                      && !qobject_cast<QComboBox*>(w->parentWidget()))
                                     || (qobject_cast<QAbstractSpinBox*>(w) && static_cast<QAbstractSpinBox*>(w)->isReadOnly());
                if (!leitura || w->window() != d || w->hasFocus())
                    continue;
                vistas.insert(nome + u'/' + w->objectName());
                if (!desenhadaSomenteLeitura(w))
                    problemas << QStringLiteral("%1: %2 branca").arg(nome, w->objectName());
            }
        });
        // The register's opening amounts and the plan's rate were among them.
        QVERIFY2(std::any_of(vistas.begin(), vistas.end(), [](const QString& v) { return v.startsWith(QLatin1String("TFrmCadCaixa/")); }),
                 "abertura do caixa");
        {
            TestDatabase banco;
            ScriptedDialogs dialogos;
            entrarComTodosOsDireitos();
            LinhaProduto linha;
            linha.id = 1;   // the installation's own product
            TFrmCadProdutos p(QStringLiteral("A"), linha);
            mostrar(p);
            auto* estoque = caixa(&p, QStringLiteral("edtEstoque"));
            QVERIFY(estoque->isReadOnly());
            if (!desenhadaSomenteLeitura(estoque))
                problemas << QStringLiteral("produto existente: edtEstoque branca");
            // Entered and left: read-only still.
            estoque->setFocus();
            caixa(&p, QStringLiteral("edtDescricao"))->setFocus();
            if (!desenhadaSomenteLeitura(estoque))
                problemas << QStringLiteral("produto existente: edtEstoque branca depois do foco");
            estoque->setReadOnly(false);
            if (desenhadaSomenteLeitura(estoque))
                problemas << QStringLiteral("edtEstoque editável desenhada como somente leitura");
        }
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
    }

    // The phone columns of every list show a mobile's number whole.
    void telefonesInteiros()
    {
        QStringList problemas;
        int colunas = 0;
        percorrerTelas([&](QDialog* d, const QString& nome) {
            for (QTableView* g : d->findChildren<QTableView*>()) {
                if (!g->model() || g->window() != d)
                    continue;
                const int fone = g->fontMetrics().horizontalAdvance(QStringLiteral("(31)99999-8888")) + 8;
                for (int c = 0; c < g->model()->columnCount(); ++c) {
                    const QString t = g->model()->headerData(c, Qt::Horizontal).toString();
                    if (g->isColumnHidden(c) || !(t.startsWith(QLatin1String("Telefone")) || t == QLatin1String("Fax")))
                        continue;
                    ++colunas;
                    if (g->columnWidth(c) < fone)
                        problemas << QStringLiteral("%1: \"%2\" com %3 de %4 px").arg(nome, t).arg(g->columnWidth(c)).arg(fone);
                }
            }
        });
        QVERIFY2(problemas.isEmpty(), qPrintable(problemas.join(u'\n')));
        QVERIFY(colunas >= 3);
    }

    // The credit desk's and the register's "Informações" with no text in the parameters say
    // that there is none; with a text, show it.
    void informacoesSemTexto_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("botao");
        QTest::newRow("crediário") << "TFrmCrediario" << "JvXPButton13";
        QTest::newRow("caixa") << "TFrmCaixa" << "btnInformacoes";
    }

    void informacoesSemTexto()
    {
        QFETCH(QString, tela);
        QFETCH(QString, botao);
        TestDatabase banco;
        ScriptedDialogs dialogos;
        Clock::setFixed(QDateTime(Hoje, QTime(10, 0)));
        entrarComTodosOsDireitos();
        AberturaCaixa::abrir(Hoje);
        setModalOpener([](QDialog*) { return int(QDialog::Rejected); });
        std::unique_ptr<QDialog> d(criarTela(tela));
        QVERIFY(d);
        mostrar(*d);
        for (const QString& texto : {QString(), QStringLiteral("   "), QStringLiteral("ENTREGAS AS TERCAS")}) {
            tParametros().set(QStringLiteral("INFORMACOES"), texto);
            dialogos.clear();
            auto* b = achar<QAbstractButton>(d.get(), botao);
            b->setEnabled(true);
            b->click();
            QCOMPARE(dialogos.messages(), QStringList{texto.trimmed().isEmpty()
                                                          ? QStringLiteral("Nenhuma Informação Cadastrada nos Parâmetros!")
                                                          : texto});
        }
    }

    // The chart of the number of sales: whole numbers on its value axis, each line on one.
    void graficoDeContagem_data()
    {
        QTest::addColumn<int>("vendas");
        QTest::newRow("nenhuma") << 0;
        QTest::newRow("três") << 3;
        QTest::newRow("sete") << 7;
        QTest::newRow("cento e vinte e três") << 123;
    }

    void graficoDeContagem()
    {
        QFETCH(int, vendas);
        GraficoMeses g;
        QList<GraficoMeses::Barra> barras;
        for (int m = 0; m < 12; ++m)
            barras.append({GraficoMeses::nomesMeses()[m], qreal(m == 5 ? vendas : vendas / 3), GraficoMeses::coresMeses()[m], {}});
        g.definir(QStringLiteral("Vendas"), barras, {}, GraficoMeses::Medida::Contagem);
        auto* vista = g.findChild<QChartView*>();
        QVERIFY(vista);
        const auto eixos = vista->chart()->axes(Qt::Vertical);
        QCOMPARE(eixos.size(), 1);
        auto* y = qobject_cast<QValueAxis*>(eixos.first());
        QVERIFY(y);
        QCOMPARE(y->min(), 0.0);
        QVERIFY(y->max() >= vendas);
        QVERIFY(y->tickCount() >= 2);
        const double passo = (y->max() - y->min()) / (y->tickCount() - 1);
        QVERIFY2(passo >= 1 && passo == std::floor(passo), qPrintable(QString::number(passo)));
        QCOMPARE(y->labelFormat(), QStringLiteral("%d"));
    }
};

QTEST_MAIN(TstMascaras)
#include "tst_mascaras.moc"
