// Every registered screen, and the editor each list opens, on a 1280×800 and a 1024×768 screen
// (the size comes from the offscreen platform's screen, set by the test's environment), opened
// as the program opens it: the window is wholly on the screen and every button on the window
// (or in the scroll area that holds the form where the screen is smaller than it), every button,
// check box and tab shows its whole caption, every masked or date box its whole content, every
// grid header its title.

#include "AberturaCaixa.h"
#include "Clock.h"
#include "ConsoleSuporte.h"
#include "Dialogs.h"
#include "PasswordHash.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasDoPrograma.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "WidgetDialogs.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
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
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

QString semAtalho(QString t)
{
    t.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return t;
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

QStringList problemas(QDialog* d)
{
    QStringList r;
    const QRect tela = d->screen()->availableGeometry();
    const QRect janela = d->frameGeometry();
    if (!tela.contains(janela))
        r << QStringLiteral("janela %1x%2 em %3,%4 fora da tela %5x%6 (mínimo %7x%8)")
                 .arg(janela.width()).arg(janela.height()).arg(janela.x()).arg(janela.y()).arg(tela.width()).arg(tela.height())
                 .arg(d->minimumSizeHint().width()).arg(d->minimumSizeHint().height());
    auto nome = [](const QWidget* w) {
        return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    };
    for (QAbstractButton* b : d->findChildren<QAbstractButton*>()) {
        if (!mostrado(b) || b->text().isEmpty())
            continue;
        const QRect v = visivelNaJanela(b);
        // A button must be reachable: wholly on the window, or inside a scroll area that scrolls to it.
        bool rolavel = false;
        for (QWidget* p = b->parentWidget(); p && p != d; p = p->parentWidget())
            if (qobject_cast<QScrollArea*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr) || qobject_cast<QAbstractScrollArea*>(p))
                rolavel = true;
        if (!rolavel && v.size() != b->size())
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
    }
    {
        for (QLineEdit* e : d->findChildren<QLineEdit*>()) {
            if (!mostrado(e) || e->inputMask().isEmpty() || qobject_cast<QAbstractSpinBox*>(e->parentWidget()))
                continue;
            QString modelo = e->displayText();
            if (modelo.trimmed().isEmpty())
                modelo = e->inputMask().section(u';', 0, 0).remove(QRegularExpression(QStringLiteral("[<>!\\\\]"))).replace(QRegularExpression(QStringLiteral("[A-Za-z0-9#]")), QStringLiteral("0"));
            const int texto = e->fontMetrics().horizontalAdvance(modelo) + 8;
            if (texto > e->width())
                r << QStringLiteral("caixa %1 estreita (%2 de %3 px)").arg(nome(e)).arg(e->width()).arg(texto);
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
            for (int c = 0; c < g->model()->columnCount(); ++c) {
                if (h->isSectionHidden(c) || h->sectionSize(c) == 0)
                    continue;
                const QString t = g->model()->headerData(c, Qt::Horizontal).toString();
                const int texto = h->fontMetrics().horizontalAdvance(t) + 8;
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
    return r;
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
        entrarComTodosOsDireitos();
        AberturaCaixa::abrir(Clock::today());
        ScriptedDialogs dialogos;
        setModalOpener([](QDialog*) { return int(QDialog::Rejected); });
        std::unique_ptr<QDialog> d(criarTela(tela));
        if (!d) {
            Sessao::atual().usuario = ConsoleSuporte::LoginSuporte;
            d.reset(criarTela(tela));
        }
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
};

QTEST_MAIN(TstTamanhos)
#include "tst_tamanhos.moc"
