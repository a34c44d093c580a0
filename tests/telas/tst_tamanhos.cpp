// Every registered screen, and the editor each list opens, on a 1280×800 and a 1024×768 screen
// (the size comes from the offscreen platform's screen, set by the test's environment), opened
// as the program opens it: the window is wholly on the screen and every button on the window
// (or in the scroll area that holds the form where the screen is smaller than it), every button,
// check box and tab shows its whole caption, every masked or date box its whole content, every
// grid header its title. Confirm and cancel buttons and a form's totals are in view as the form
// opens, not only by scrolling; every text box and choice shows its whole text, and a number
// box the largest value it holds. The forms that change as they are used are seen open too:
// the login, the payment with each of its panels, a sale with its item and colour choice, the
// register's day, a purchase with its line, every list with its filter panel open.
// ORV_FOTOS=<folder> keeps a picture of each form looked at.

#include "AberturaCaixa.h"
#include "PagamentoVenda.h"
#include "UnitAcesso.h"
#include "UnitCadPedidos.h"
#include "UnitCadProdutos.h"
#include "UnitCadCompraMateria.h"
#include "UnitCadCompraProduto.h"
#include "Clock.h"
#include "ConsoleSuporte.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "PasswordHash.h"
#include "QuantidadeEdit.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasDoPrograma.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "WidgetDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QComboBox>
#include <QLabel>
#include <QStyleOptionComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <memory>

namespace {

QString semAtalho(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return t;
}

// What a control is called in a report: its name, else its class.
QString nome(const QWidget* w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Whether w is shown: itself and every parent up to the screen visible.
bool mostrado(const QWidget* w)
{
    return w->isVisible() && w->width() > 0 && w->height() > 0;
}

// The part of w that can be seen inside its window (scroll areas and parents clip it).
QRect visivelNaJanela(const QWidget* w)
{
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget()) {
        const QRect pr(p->mapTo(p->window(), QPoint(0, 0)), p->size());
        r &= pr;
    }
    return r;
}

// Buttons that confirm, cancel or leave a form: in view as the form opens, never only by
// scrolling to them.
bool confirmaOuCancela(const QAbstractButton* b)
{
    static const QRegularExpression re(QStringLiteral(
        "^(Confirmar|Cancelar|Sair|Fechar|OK|Ok|Atualizar|Gravar|Salvar|Acessar o sistema|Calculadora)\\b"));
    return qobject_cast<const QPushButton*>(b) && re.match(semAtalho(b->text()).trimmed()).hasMatch();
}

// The width a text box leaves to its text.
int larguraDoTexto(const QLineEdit* e)
{
    const QMargins m = e->textMargins();
    return e->width() - 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) - 4 - m.left() - m.right();
}

QStringList problemas(QDialog* d)
{
    QStringList r;
    const QRect tela = d->screen()->availableGeometry();
    const QRect janela = d->frameGeometry();
    if (!tela.contains(janela))
        r << QStringLiteral("janela %1x%2 em %3,%4 fora da tela %5x%6 (mínimo %7x%8)")
                 .arg(janela.width()).arg(janela.height()).arg(janela.x()).arg(janela.y()).arg(tela.width()).arg(tela.height())
                 .arg(d->minimumSizeHint().width()).arg(d->minimumSizeHint().height());
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (!mostrado(b) || b->text().isEmpty())
            continue;
        const QRect v = visivelNaJanela(b);
        // Confirm and cancel in view as the form stands; any other button at least reachable,
        // wholly on the window or inside a scroll area that scrolls to it.
        bool rolavel = false;
        for (QWidget* p = b->parentWidget(); p && p != d; p = p->parentWidget())
            if (qobject_cast<QScrollArea*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr) || qobject_cast<QAbstractScrollArea*>(p))
                rolavel = true;
        if (confirmaOuCancela(b) && v.size() != b->size())
            r << QStringLiteral("botão %1 \"%2\" fora da vista").arg(nome(b), semAtalho(b->text()));
        else if (!rolavel && v.size() != b->size())
            r << QStringLiteral("botão %1 \"%2\" fora da janela").arg(nome(b), semAtalho(b->text()));
        const QFontMetrics fm(b->font());
        const int texto = fm.horizontalAdvance(semAtalho(b->text()));
        int cabe = b->width();
        if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
            cabe -= b->style()->pixelMetric(QStyle::PM_IndicatorWidth) + b->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 2;
        else if (qobject_cast<QPushButton*>(b))
            cabe -= 8 + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        if (texto > cabe)
            r << QStringLiteral("botão %1 \"%2\" cortado (%3 de %4 px)").arg(nome(b), semAtalho(b->text())).arg(cabe).arg(texto);
        // Whole in height too: a push button squeezed by its window shows its caption cut
        // through.
        if (qobject_cast<QPushButton*>(b) && b->height() < b->minimumSizeHint().height())
            r << QStringLiteral("botão %1 \"%2\" esmagado (%3 de %4 px de altura)")
                     .arg(nome(b), semAtalho(b->text())).arg(b->height()).arg(b->minimumSizeHint().height());
    }
    // A form's totals in view as it opens.
    for (QLabel* l : d->findChildren<QLabel*>()) {
        if (mostrado(l) && l->objectName().startsWith(QLatin1String("lblTotal")) && visivelNaJanela(l).size() != l->size())
            r << QStringLiteral("total %1 fora da vista").arg(nome(l));
    }
    {
        for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
            if (!mostrado(e) || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                continue;
            // What the box shows, whole: its text; an empty masked box its mask; a number box
            // the largest value its column holds.
            QString modelo = e->displayText();
            if (modelo.trimmed().isEmpty() && !e->inputMask().isEmpty())
                modelo = e->inputMask().section(u';', 0, 0).remove(QRegularExpression(QStringLiteral("[<>!\\\\]"))).replace(QRegularExpression(QStringLiteral("[A-Za-z0-9#]")), QStringLiteral("0"));
            if (auto* q = qobject_cast<QuantidadeEdit*>(e)) {
                const QString maximo = q->maximo().format(q->decimais());
                if (e->fontMetrics().horizontalAdvance(maximo) > e->fontMetrics().horizontalAdvance(modelo))
                    modelo = maximo;
            }
            const int texto = e->fontMetrics().horizontalAdvance(modelo);
            if (texto > larguraDoTexto(e))
                r << QStringLiteral("caixa %1 estreita para \"%2\" (%3 de %4 px)").arg(nome(e), modelo).arg(larguraDoTexto(e)).arg(texto);
        }
        for (QComboBox* c : d->findChildren<QComboBox*>()) {
            if (!mostrado(c) || c->isEditable() || c->currentText().isEmpty())
                continue;
            QStyleOptionComboBox o;
            o.initFrom(c);
            o.editable = false;
            o.frame = c->hasFrame();
            const int cabe = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c).width();
            const int texto = c->fontMetrics().horizontalAdvance(c->currentText());
            if (texto > cabe)
                r << QStringLiteral("escolha %1 estreita para \"%2\" (%3 de %4 px)").arg(nome(c), c->currentText()).arg(cabe).arg(texto);
        }
        for (QDateEdit* e : d->findChildren<QDateEdit*>()) {
            if (!mostrado(e))
                continue;
            const int texto = e->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 24;
            if (texto > e->width())
                r << QStringLiteral("data %1 estreita (%2 de %3 px)").arg(nome(e)).arg(e->width()).arg(texto);
        }
        for (QTableView* g : d->findChildren<QTableView*>()) {
            if (!mostrado(g) || !g->model())
                continue;
            QHeaderView* h = g->horizontalHeader();
            // A header that marks the chosen row's columns draws their titles in bold.
            QFont fonte = h->font();
            if (h->highlightSections() && g->selectionModel() && g->selectionModel()->hasSelection())
                fonte.setBold(true);
            const QFontMetrics fm(fonte);
            // Painted by the shared painter: figures at the right of their column.
            if (!dynamic_cast<PintorGrade*>(g->itemDelegate()))
                r << QStringLiteral("grade %1 sem o pintor comum (%2)").arg(nome(g), QLatin1String(g->itemDelegate()->metaObject()->className()));
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                    continue;
                const QString t = g->model()->headerData(c, Qt::Horizontal).toString();
                const int texto = fm.horizontalAdvance(t) + 8;
                if (texto > h->sectionSize(c))
                    r << QStringLiteral("coluna \"%1\" de %2 cortada (%3 de %4 px)").arg(t, nome(g)).arg(h->sectionSize(c)).arg(texto);
            }
        }
        for (QTabBar* t : d->findChildren<QTabBar*>()) {
            if (!mostrado(t))
                continue;
            for (int i = 0; i < t->count(); ++i) {
                if (!t->isTabVisible(i))
                    continue;
                const int texto = t->fontMetrics().horizontalAdvance(semAtalho(t->tabText(i))) + 8;
                if (texto > t->tabRect(i).width())
                    r << QStringLiteral("aba \"%1\" cortada").arg(t->tabText(i));
            }
        }
    }
    if (!qEnvironmentVariableIsEmpty("ORV_FOTOS"))
        d->grab().save(qEnvironmentVariable("ORV_FOTOS") + u'/' + d->objectName() + QStringLiteral(".png"));
    return r;
}

// Every column of a grid in view, none reached only by scrolling sideways.
QStringList colunasForaDaGrade(QTableView* g)
{
    QStringList r;
    QHeaderView* h = g->horizontalHeader();
    for (int c = 0; c < h->count(); ++c) {
        if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
            continue;
        if (h->sectionViewportPosition(c) < 0 || h->sectionViewportPosition(c) + h->sectionSize(c) > g->viewport()->width())
            r << QStringLiteral("coluna \"%1\" de %2 fora da grade (%3 a %4 de %5 px)")
                     .arg(g->model()->headerData(c, Qt::Horizontal).toString(), g->objectName())
                     .arg(h->sectionViewportPosition(c)).arg(h->sectionViewportPosition(c) + h->sectionSize(c))
                     .arg(g->viewport()->width());
    }
    return r;
}

// Opens a screen's filter panel as the user does: its F3 item ("actFiltros"), else its
// "Filtros" button. False when the screen has neither.
bool abrirFiltros(QDialog* d)
{
    if (auto* a = d->findChild<QAction*>(QStringLiteral("actFiltros")); a && a->isEnabled()) {
        a->trigger();
        return true;
    }
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (mostrado(b) && b->isEnabled() && semAtalho(b->text()).trimmed().startsWith(QLatin1String("Filtros"))) {
            b->click();
            return true;
        }
    }
    return false;
}

// Where a heading stands on the window: the part of the label that holds it.
std::pair<int, int> posicaoDoTitulo(const QLabel* l, const QString& titulo)
{
    const int i = l->text().indexOf(titulo);
    if (i < 0)
        return {0, 0};
    const QFontMetrics fm(l->font());
    int x = l->contentsRect().left();
    const int livre = l->contentsRect().width() - fm.horizontalAdvance(l->text());
    if (l->alignment() & Qt::AlignHCenter)
        x += livre / 2;
    else if (l->alignment() & Qt::AlignRight)
        x += livre;
    x += fm.horizontalAdvance(l->text().left(i)) + l->mapTo(l->window(), QPoint(0, 0)).x();
    return {x, x + fm.horizontalAdvance(titulo)};
}

// A registered screen as its user opens it, every right given and the register open, with
// its modal children refused; a screen only the support login opens, opened as it. Null when
// it does not open on this database. The caller holds the database and the dialog script.
std::unique_ptr<QDialog> abrirTelaComTudo(const QString& tela)
{
    entrarComTodosOsDireitos();
    AberturaCaixa::abrir(Clock::today());
    setModalOpener([](QDialog*) { return int(QDialog::Rejected); });
    std::unique_ptr<QDialog> d(criarTela(tela));
    if (!d) {
        Sessao::atual().usuario = ConsoleSuporte::LoginSuporte;
        d.reset(criarTela(tela));
    }
    return d;
}

} // namespace

class TstTamanhos : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registrarTelasDoPrograma();
        setReportViewer([](const ReportContent&) {});
    }

    void telas_data()
    {
        QTest::addColumn<QString>("tela");
        for (const QString& n : telasRegistradas())
            QTest::newRow(qPrintable(n)) << n;
    }

    void telas()
    {
        QFETCH(QString, tela);
        TestDatabase banco;
        ScriptedDialogs dialogos;
        std::unique_ptr<QDialog> d = abrirTelaComTudo(tela);
        if (!d)
            QSKIP("a tela não abre neste banco");
        // As the program opens it.
        caberNaTela(d.get());
        d->show();
        QCoreApplication::processEvents();
        QStringList p = problemas(d.get());
        // The editor a list opens for a new record, shown as the program shows it.
        if (auto* incluir = d->findChild<QAbstractButton*>(QStringLiteral("btnIncluir")); incluir && incluir->isEnabled()) {
            setModalOpener([&](QDialog* e) {
                if (!e->isVisible()) {
                    caberNaTela(e);
                    e->show();
                    QCoreApplication::processEvents();
                    for (const QString& x : problemas(e))
                        p << e->objectName() + QStringLiteral(": ") + x;
                }
                return int(QDialog::Rejected);
            });
            incluir->click();
            QCoreApplication::processEvents();
        }
        QVERIFY2(p.isEmpty(), qPrintable(tela + QStringLiteral(": ") + p.join(QStringLiteral("; "))));
    }

    // Every list's filter panel open (F3 or its "Filtros" button), and each of its choices
    // taken in turn: the window stays on the screen, and every control of the panel is in view,
    // none past the window's edge or reached only by scrolling.
    void filtrosAbertos()
    {
        QStringList r;
        QStringList abertos;
        for (const QString& tela : telasRegistradas()) {
            TestDatabase banco;
            ScriptedDialogs dialogos;
            std::unique_ptr<QDialog> d = abrirTelaComTudo(tela);
            if (!d)
                continue;
            caberNaTela(d.get());
            d->show();
            QCoreApplication::processEvents();
            const auto mostrados = [&] {
                QSet<QWidget*> v;
                for (QWidget* w : d->findChildren<QWidget*>())
                    if (mostrado(w))
                        v.insert(w);
                return v;
            };
            const QSet<QWidget*> antes = mostrados();
            if (!abrirFiltros(d.get()))
                continue;
            abertos << tela;
            // The panel's controls: what its opening brought into view.
            const auto conferir = [&](const QString& escolha) {
                // Laid out, and the window kept on the screen, as the user sees it a moment later.
                QTest::qWait(50);
                const QString onde = escolha.isEmpty() ? tela : tela + QStringLiteral(" (") + escolha + u')';
                for (const QString& x : problemas(d.get()))
                    r << onde + QStringLiteral(": ") + x;
                const QRect area = d->screen()->availableGeometry();
                for (QWidget* w : mostrados() - antes) {
                    if (!(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w)
                          || qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QLabel*>(w))
                        || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
                        continue;
                    const QRect naTela(w->mapToGlobal(QPoint(0, 0)), w->size());
                    if (visivelNaJanela(w).size() != w->size() || !area.contains(naTela))
                        r << QStringLiteral("%1: %2 fora da vista").arg(onde, nome(w));
                }
            };
            conferir({});
            QList<QRadioButton*> escolhas;
            for (QWidget* w : mostrados() - antes)
                if (auto* rb = qobject_cast<QRadioButton*>(w))
                    escolhas << rb;
            for (QRadioButton* rb : escolhas) {
                if (!mostrado(rb) || !rb->isEnabled())
                    continue;
                rb->click();
                conferir(semAtalho(rb->text()));
            }
            if (mostrados() == antes)
                r << tela + QStringLiteral(": os filtros não abriram");
        }
        setModalOpener({});
        // The lists the cashier searches most are among those looked at.
        for (const char* lista : {"TFrmClientes", "TFrmFornecedores", "TFrmProdutos"})
            QVERIFY2(abertos.contains(QLatin1String(lista)), lista);
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // A list's choices that open a row of their own before they run (the customers' "Apenas
    // clientes no SPC - (No período)" asks for its dates, "Apenas Clientes para Cobrança" for
    // its days), each taken on the screen as it opens, and the grid's own choices once a list is
    // shown: the window stays on the screen and every control of the row is in view.
    void escolhasComLinha()
    {
        QStringList r;
        int escolhas = 0;
        for (const QString& tela : telasRegistradas()) {
            TestDatabase banco;
            ScriptedDialogs dialogos;
            QStringList nomes;
            {
                std::unique_ptr<QDialog> d = abrirTelaComTudo(tela);
                if (!d)
                    continue;
                for (QCommandLinkButton* b : d->findChildren<QCommandLinkButton*>())
                    if (!b->objectName().isEmpty())
                        nomes << b->objectName();
            }
            for (const QString& nomeEscolha : nomes) {
                std::unique_ptr<QDialog> d = abrirTelaComTudo(tela);
                caberNaTela(d.get());
                d->show();
                QCoreApplication::processEvents();
                auto* b = d->findChild<QCommandLinkButton*>(nomeEscolha);
                if (!b || !mostrado(b) || !b->isEnabled())
                    continue;
                const QString onde = tela + QStringLiteral(" (") + semAtalho(b->text()) + u')';
                b->click();
                ++escolhas;
                // A choice that runs after a moment (its list read once the row is answered).
                QTest::qWait(50);
                if (!d->isVisible())
                    continue;
                for (const QString& x : problemas(d.get()))
                    r << onde + QStringLiteral(": ") + x;
                const QRect area = d->screen()->availableGeometry();
                for (QWidget* w : d->findChildren<QWidget*>()) {
                    if (!mostrado(w) || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
                        || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QComboBox*>(w->parentWidget()))
                        continue;
                    const QRect naTela(w->mapToGlobal(QPoint(0, 0)), w->size());
                    bool rolavel = false;
                    for (QWidget* p = w->parentWidget(); p && p != d.get(); p = p->parentWidget())
                        if (qobject_cast<QScrollArea*>(p))
                            rolavel = true;
                    if (!rolavel && (visivelNaJanela(w).size() != w->size() || !area.contains(naTela)))
                        r << QStringLiteral("%1: %2 fora da vista").arg(onde, nome(w));
                }
                // The row answered (its OK), the list shown: the grid's choices that ask again.
                for (QPushButton* ok : d->findChildren<QPushButton*>())
                    if (mostrado(ok) && semAtalho(ok->text()) == QLatin1String("OK"))
                        ok->click();
                QTest::qWait(1500);
                for (QTableView* g : d->findChildren<QTableView*>()) {
                    if (!mostrado(g))
                        continue;
                    for (QAction* a : g->actions()) {
                        if (!a->isVisible() || !a->isEnabled())
                            continue;
                        a->trigger();
                        QCoreApplication::processEvents();
                        QCoreApplication::processEvents();
                        for (const QString& x : problemas(d.get()))
                            r << onde + QStringLiteral(" > ") + semAtalho(a->text()) + QStringLiteral(": ") + x;
                    }
                }
            }
        }
        setModalOpener({});
        QVERIFY(escolhas > 0);
        r.removeDuplicates();
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // The login, as the program opens it before anything else.
    void acesso()
    {
        TestDatabase banco;
        Sessao::atual().limpar();
        Sessao::atual().auxTipoPC = QStringLiteral("NORMA");
        // The main window's pictures, which the login shows in turn, as large as a screen.
        Sessao::atual().imgPrincipal = QImage(1600, 1200, QImage::Format_RGB32);
        Sessao::atual().imgPrincipal.fill(Qt::darkBlue);
        Sessao::atual().imgPadrao = Sessao::atual().imgPrincipal;
        TFrmAcesso d;
        caberNaTela(&d);
        d.show();
        QCoreApplication::processEvents();
        QStringList p = problemas(&d);
        // A small form of its own size, whatever the size of the picture it shows.
        if (d.findChild<QScrollArea*>(QStringLiteral("orvRolagem")) || d.width() > 600)
            p << QStringLiteral("o acesso tem %1 px de largura").arg(d.width());
        Sessao::atual().imgPrincipal = Sessao::atual().imgPadrao = QImage();
        QVERIFY2(p.isEmpty(), qPrintable(p.join(QStringLiteral("; "))));
    }

    // The payment of a sale with each of its panels open: the panel, and the form's own
    // confirm and cancel, in view on the screen.
    void pagamentoComPainel_data()
    {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<QString>("painel");
        QTest::newRow("parcelamento (F2)") << int(Qt::Key_F2) << QStringLiteral("PanelParcelamento");
        QTest::newRow("à vista (F3)") << int(Qt::Key_F3) << QStringLiteral("Panel3");
        QTest::newRow("forma de pagamento (F4)") << int(Qt::Key_F4) << QStringLiteral("PanelFormaPag");
    }

    void pagamentoComPainel()
    {
        QFETCH(int, tecla);
        QFETCH(QString, painel);
        TestDatabase banco;
        entrarComTodosOsDireitos();
        AberturaCaixa::abrir(Clock::today());
        ScriptedDialogs dialogos;
        PagamentoVenda venda;
        venda.idPedido = 1;
        venda.total = *Money::parse(QStringLiteral("2.500,00"));
        std::unique_ptr<QDialog> d(criarTela(QStringLiteral("TFrmCadReceber")));
        QVERIFY(d);
        definirPagamentoVenda(d.get(), &venda);
        caberNaTela(d.get());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        // The kind of payment is asked for the line chosen.
        if (painel == QLatin1String("PanelFormaPag")) {
            caixa(d.get(), QStringLiteral("edtValorParcela"))->setText(QStringLiteral("2.500,00"));
            clicar(d.get(), QStringLiteral("btnAdicDetalhe"));
        }
        QTest::keyClick(d.get(), Qt::Key(tecla));
        // The panel laid out and the window grown for it, as the user sees it a moment later.
        QTest::qWait(100);
        auto* p = achar<QWidget>(d.get(), painel);
        QVERIFY(p->isVisible());
        QStringList r = problemas(d.get());
        if (visivelNaJanela(p).size() != p->size())
            r << painel + QStringLiteral(" fora da vista");
        // The lines' columns in view beside the cash panel and the kinds of payment, none
        // reached by scrolling sideways (the instalments' panel takes most of the row while it
        // is open).
        if (painel != QLatin1String("PanelParcelamento")) {
            // A line of the longest kind, as the form lists it once the cash is taken.
            auto* linhas = achar<QTableWidget>(d.get(), QStringLiteral("DBGrid1"));
            linhas->insertRow(0);
            const QStringList cel{QStringLiteral("OK"), QStringLiteral("15/12/2026"), QStringLiteral("123456"),
                                  QStringLiteral("000123"), QStringLiteral("2.500,00"), QStringLiteral("15/12/2026"),
                                  QStringLiteral("Cartão de Crédito - Mastercard"), QStringLiteral("JOSE DA SILVA")};
            for (int c = 0; c < cel.size(); ++c)
                linhas->setItem(0, c, new QTableWidgetItem(cel[c]));
            QCoreApplication::processEvents();
            r << colunasForaDaGrade(linhas);
        }
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // A sale with a long description and a price of thousands: the boxes show them whole, and
    // the colour and fabric choices each say which they are.
    void pedidoComItem()
    {
        TestDatabase banco;
        entrarComTodosOsDireitos();
        tParametros().set(QStringLiteral("UTILIZAR_PRODUCAO"), QStringLiteral("S"));
        AberturaCaixa::abrir(Clock::today());
        ScriptedDialogs dialogos;
        const int sofa = inserir(QStringLiteral("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) "
                                                "VALUES (:D, 2500, 2500) RETURNING ID_PRODUTO"),
                                 QStringLiteral("SOFA RETRATIL E RECLINAVEL 3 LUGARES"));
        const int cinza = novaCor(QStringLiteral("CINZA"));
        executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (:C, :P)", {{"C", cinza}, {"P", sofa}});
        executar("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (1, :P)", {{"P", sofa}});
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, 1, 1500, 1500)",
                 {{"P", sofa}, {"C", cinza}});
        auto* d = new TFrmCadPedidos;
        std::unique_ptr<QDialog> dono(d);
        d->OP = QStringLiteral("I");
        caberNaTela(d);
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d));
        caixa(d, QStringLiteral("edtCodProd"))->setText(QStringLiteral("P") + QString::number(sofa));
        QCoreApplication::processEvents();
        QCOMPARE(caixa(d, QStringLiteral("edtValorUnit"))->text(), QStringLiteral("2.500,00"));
        QStringList r = problemas(d);
        caixa(d, QStringLiteral("edtQtd"))->setText(QStringLiteral("1"));
        clicar(d, QStringLiteral("btnAdic"));
        QCoreApplication::processEvents();
        auto* cor = achar<QWidget>(d, QStringLiteral("pnlCor"));
        QVERIFY(cor->isVisible());
        r << problemas(d);
        const QLabel* legendaCor = cor->findChild<QLabel*>(QStringLiteral("lblTituloCor"));
        if (!legendaCor || !legendaCor->isVisible() || legendaCor->text().isEmpty())
            r << QStringLiteral("painel de cores sem legenda");
        clicar(d, QStringLiteral("btnConfirmarCor"));
        QCoreApplication::processEvents();
        auto* est = achar<QWidget>(d, QStringLiteral("pnlEstofado"));
        QVERIFY(est->isVisible());
        const QLabel* legendaEst = est->findChild<QLabel*>(QStringLiteral("lblTituloEstofado"));
        if (!legendaEst || !legendaEst->isVisible() || legendaEst->text().isEmpty()
            || (legendaCor && legendaEst->text() == legendaCor->text()))
            r << QStringLiteral("painel de estofados sem legenda própria");
        // The item's description whole in the grid: its column takes the room the others leave.
        auto* itens = achar<QTableView>(d, QStringLiteral("dbgItens"));
        QHeaderView* h = itens->horizontalHeader();
        QCOMPARE(itens->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        QCOMPARE(itens->model()->rowCount(), 1);
        const int texto = itens->fontMetrics().horizontalAdvance(itens->model()->index(0, 3).data().toString()) + 8;
        if (h->sectionSize(3) < texto)
            r << QStringLiteral("descrição do item cortada (%1 de %2 px)").arg(h->sectionSize(3)).arg(texto);
        if (h->length() < itens->viewport()->width() - 2)
            r << QStringLiteral("grade de itens com %1 px vazios").arg(itens->viewport()->width() - h->length());
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // A purchase line with a long name and a value of thousands: the name on one line and
    // whole, its column taking the room the others leave; every other column as wide as its
    // title or its figures, not more; no column reached by scrolling sideways.
    void compraComItem_data()
    {
        QTest::addColumn<bool>("produto");
        QTest::newRow("produtos") << true;
        QTest::newRow("matérias-primas") << false;
    }

    void compraComItem()
    {
        QFETCH(bool, produto);
        TestDatabase banco;
        entrarComTodosOsDireitos();
        ScriptedDialogs dialogos;
        const QString nomeItem = produto ? QStringLiteral("SOFA RETRATIL E RECLINAVEL 3 LUGARES")
                                         : QStringLiteral("ESPUMA D33 PARA ASSENTO DE SOFA 10 CM");
        const int id = produto ? inserir(QStringLiteral("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA, VALOR_VENDA, UNIDADES_CAIXA, "
                                                        "CUSTO, UN_MEDIDA) VALUES (:D, '0001', 10, 0, 0, 'PC') RETURNING ID_PRODUTO"),
                                         nomeItem)
                               : inserir(QStringLiteral("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA) "
                                                        "VALUES (:D, 0, 'MT') RETURNING ID_MATERIA"),
                                         nomeItem);
        std::unique_ptr<QDialog> d;
        if (produto)
            d = std::make_unique<TFrmCadCompraProduto>(QStringLiteral("I"), 0);
        else
            d = std::make_unique<TFrmCadCompraMateria>(QStringLiteral("I"), 0);
        caberNaTela(d.get());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto* cb = achar<QComboBox>(d.get(), QStringLiteral("cbMateria"));
        cb->setCurrentIndex(cb->findData(id));
        auto* qtd = caixa(d.get(), QStringLiteral("edtQtd"));
        qtd->clear();
        QTest::keyClicks(qtd, produto ? QStringLiteral("12") : QStringLiteral("12,5"));
        caixa(d.get(), QStringLiteral("edtValor"))->setText(QStringLiteral("12.345,67"));
        clicar(d.get(), QStringLiteral("btnAdic"));
        QCoreApplication::processEvents();
        auto* itens = achar<QTableWidget>(d.get(), QStringLiteral("dbgItens"));
        QCOMPARE(itens->rowCount(), 1);
        const int colNome = produto ? 2 : 1;
        QCOMPARE(itens->item(0, colNome)->text(), nomeItem);
        QStringList r = problemas(d.get());
        r << colunasForaDaGrade(itens);
        QHeaderView* h = itens->horizontalHeader();
        const QFontMetrics fm(itens->font());
        if (h->sectionSize(colNome) < fm.horizontalAdvance(nomeItem) + 8)
            r << QStringLiteral("nome cortado (%1 de %2 px)").arg(h->sectionSize(colNome)).arg(fm.horizontalAdvance(nomeItem) + 8);
        for (int c = 0; c < itens->columnCount(); ++c) {
            if (c == colNome || h->isSectionHidden(c))
                continue;
            const QString titulo = itens->horizontalHeaderItem(c)->text();
            const int conteudo = std::max(h->fontMetrics().horizontalAdvance(titulo), fm.horizontalAdvance(itens->item(0, c)->text()));
            if (h->sectionSize(c) > conteudo + 40)
                r << QStringLiteral("coluna \"%1\" com %2 px para %3 px de conteúdo").arg(titulo).arg(h->sectionSize(c)).arg(conteudo);
        }
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // Forms that open over the main window carry a title bar (they can be moved off what the
    // cashier needs to read), and every box of every page shows as the page opens, without
    // scrolling to it.
    void janelasComTitulo_data()
    {
        QTest::addColumn<QString>("tela");
        QTest::newRow("parâmetros") << QStringLiteral("TFrmParametros");
        QTest::newRow("crediário") << QStringLiteral("TFrmCrediario");
    }

    void janelasComTitulo()
    {
        QFETCH(QString, tela);
        TestDatabase banco;
        entrarComTodosOsDireitos();
        ScriptedDialogs dialogos;
        std::unique_ptr<QDialog> d(criarTela(tela));
        QVERIFY(d);
        QStringList r;
        if (d->windowFlags() & Qt::FramelessWindowHint)
            r << QStringLiteral("janela sem barra de título");
        caberNaTela(d.get());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto caixasForaDaVista = [&](const QString& pagina) {
            for (QWidget* w : d->findChildren<QWidget*>()) {
                if (!mostrado(w) || !(qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractButton*>(w)
                                      || qobject_cast<QAbstractSpinBox*>(w))
                    || qobject_cast<QAbstractSpinBox*>(w->parentWidget()) || qobject_cast<QTabBar*>(w->parentWidget()))
                    continue;
                if (visivelNaJanela(w).size() != w->size())
                    r << QStringLiteral("%1: %2 fora da vista").arg(pagina, nome(w));
            }
        };
        if (auto* abas = d->findChild<QTabWidget*>()) {
            for (int i = 0; i < abas->count(); ++i) {
                if (!abas->isTabVisible(i))
                    continue;
                abas->setCurrentIndex(i);
                QCoreApplication::processEvents();
                caixasForaDaVista(abas->tabText(i));
            }
        } else {
            caixasForaDaVista(tela);
        }
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // The sales chart, drawn (Enter, maximised) and then back from maximised (Esc): a chart that
    // can be read, never a strip under the buttons, and the window on the screen.
    void graficoDepoisDoEsc()
    {
        TestDatabase banco;
        entrarComTodosOsDireitos();
        ScriptedDialogs dialogos;
        std::unique_ptr<QDialog> d(criarTela(QStringLiteral("TFrmGrafVendas")));
        QVERIFY(d);
        caberNaTela(d.get());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        auto* grafico = achar<QWidget>(d.get(), QStringLiteral("Chart1"));
        QPushButton* gerar = nullptr;
        for (QPushButton* b : d->findChildren<QPushButton*>())
            if (b->text().startsWith(QLatin1String("Gerar")))
                gerar = b;
        QVERIFY(gerar);
        gerar->setFocus();
        QTest::keyClick(gerar, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(d->isMaximized());
        QTest::keyClick(gerar, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QVERIFY(d->isVisible());
        QVERIFY(!d->isMaximized());
        QVERIFY2(grafico->height() >= 300 && grafico->width() >= 480,
                 qPrintable(QStringLiteral("gráfico de %1x%2 px").arg(grafico->width()).arg(grafico->height())));
        const QStringList r = problemas(d.get());
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // A product of a shop that makes its furniture: the raw materials', colours' and fabrics'
    // grids each show every column and its whole title, none reached by scrolling sideways.
    void produtoComVinculos()
    {
        TestDatabase banco;
        entrarComTodosOsDireitos();
        tParametros().set(QStringLiteral("UTILIZAR_PRODUCAO"), QStringLiteral("S"));
        ScriptedDialogs dialogos;
        TFrmCadProdutos d(QStringLiteral("I"));
        caberNaTela(&d);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QCoreApplication::processEvents();
        QStringList r = problemas(&d);
        for (const char* g : {"DBGProdutos", "DBGCores", "DBGEstofados"}) {
            auto* grade = achar<QTableView>(&d, QLatin1String(g));
            QVERIFY(grade->isVisible());
            r << colunasForaDaGrade(grade);
        }
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }

    // The register's day with entries and exits: each figure of the statement line under its
    // own heading, every column of the three grids in view.
    void caixaDoDia()
    {
        TestDatabase banco;
        entrarComTodosOsDireitos();
        AberturaCaixa::abrir(Clock::today());
        ScriptedDialogs dialogos;
        executar("UPDATE CAIXA SET VALOR_ABERT = 1234567.89, VALOR_FECHA = 1234567.89, ATUAL = 1234567.89, "
                 "ATUAL_CARTAO = 123456.78", {});
        executar("INSERT INTO ADIC_CAIXA (DATA_ADIC, VALOR, TIPO, DESCRICAO, USUARIO) "
                 "VALUES (:D, 98765.43, 'Dinheiro', 'TROCO DO DIA PARA A GAVETA DO CAIXA', 'ADMIN')",
                 {{"D", Clock::today()}});
        executar("INSERT INTO RET_CAIXA (DATA_RET, VALOR, TIPO, DESCRICAO, USUARIO) "
                 "VALUES (:D, 45678.90, 'Dinheiro', 'PAGAMENTO DO FRETE DA ENTREGA DE SOFAS', 'ADMIN')",
                 {{"D", Clock::today()}});
        std::unique_ptr<QDialog> d(criarTela(QStringLiteral("TFrmCaixa")));
        QVERIFY(d);
        caberNaTela(d.get());
        d->show();
        QVERIFY(QTest::qWaitForWindowExposed(d.get()));
        QCoreApplication::processEvents();
        QStringList r = problemas(d.get());
        // The day's entries and exits whole on either screen; the registers' eight columns
        // from 1280 pixels on.
        for (const char* g : {"dbgMov", "dbgSaidas"})
            r << colunasForaDaGrade(achar<QTableView>(d.get(), QLatin1String(g)));
        if (d->screen()->availableGeometry().width() >= 1280)
            r << colunasForaDaGrade(achar<QTableView>(d.get(), QStringLiteral("dbgCaixa")));
        // The register's balance of millions on one line.
        {
            auto* saldo = achar<QLabel>(d.get(), QStringLiteral("lblSaldoAtual"));
            const QFontMetrics fm(saldo->font());
            if (!saldo->text().contains(QLatin1String("1.358.024,67")))
                r << QStringLiteral("saldo \"%1\"").arg(saldo->text());
            if (fm.horizontalAdvance(saldo->text()) > saldo->contentsRect().width())
                r << QStringLiteral("\"%1\" em mais de uma linha (%2 de %3 px)")
                         .arg(saldo->text()).arg(saldo->contentsRect().width()).arg(fm.horizontalAdvance(saldo->text()));
        }
        const std::pair<const char*, const char*> figuras[] = {{"Saldo Anterior (R$)", "lblSaldoAnterior"},
                                                               {"Entradas (R$)", "lblEntradas"},
                                                               {"Saídas (R$)", "lblSaidas"},
                                                               {"Saldo Atual (R$)", "lblSaldoFinal"}};
        for (const auto& [titulo, nomeFigura] : figuras) {
            const QString t = QString::fromUtf8(titulo);
            const QLabel* cab = nullptr;
            for (const QLabel* l : d->findChildren<QLabel*>())
                if (l->isVisible() && l->text().contains(t))
                    cab = l;
            if (!cab) {
                r << QStringLiteral("sem o título \"%1\"").arg(t);
                continue;
            }
            const auto [x0, x1] = posicaoDoTitulo(cab, t);
            auto* fig = achar<QLabel>(d.get(), QLatin1String(nomeFigura));
            const QFontMetrics fm(fig->font());
            int fx = fig->contentsRect().left();
            const int livre = fig->contentsRect().width() - fm.horizontalAdvance(fig->text());
            if (fig->alignment() & Qt::AlignHCenter)
                fx += livre / 2;
            else if (fig->alignment() & Qt::AlignRight)
                fx += livre;
            fx += fig->mapTo(d.get(), QPoint(0, 0)).x();
            const int centro = fx + fm.horizontalAdvance(fig->text()) / 2;
            if (centro < x0 || centro > x1)
                r << QStringLiteral("\"%1\" (%2, centro em %3) fora do título \"%4\" (%5 a %6)")
                         .arg(fig->text(), QLatin1String(nomeFigura)).arg(centro).arg(t).arg(x0).arg(x1);
        }
        QVERIFY2(r.isEmpty(), qPrintable(r.join(QStringLiteral("; "))));
    }
};

QTEST_MAIN(TstTamanhos)
#include "tst_tamanhos.moc"
