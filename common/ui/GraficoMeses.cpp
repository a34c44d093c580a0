/*
 * Builds the chart in a view that fills a margin-free layout, and redraws it on each definir. A
 * redraw drops every series and axis, then adds one bar series with a set per bar, a single
 * category and a value axis scaled for amounts or whole counts. Two key filters give a chart
 * screen's button and year box their Enter and Esc behaviour. Each filter is parented to the
 * widget it watches, so it goes when that widget does.
 */
#include "GraficoMeses.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QAbstractSpinBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLocale>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

GraficoMeses::GraficoMeses(QWidget* parent)
    : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    m_chart = new QChart;
    m_chart->legend()->setAlignment(Qt::AlignRight);
    // Numbers on the axis and the bars as the program writes them (decimal comma), not as the
    // chart would by itself (the machine's locale, or a decimal point).
    m_chart->setLocale(locale());
    m_chart->setLocalizeNumbers(true);
    m_view = new QChartView(m_chart, this);
    m_view->setRenderHint(QPainter::Antialiasing);
    l->addWidget(m_view);
}

const QList<QColor>& GraficoMeses::coresMeses()
{
    static const QList<QColor> cores = {QColor(255, 0, 0),     QColor(0, 128, 0),   QColor(255, 255, 0), QColor(0, 0, 255),
                                        QColor(192, 192, 192), QColor(128, 128, 128), QColor(255, 0, 255), QColor(0, 128, 128),
                                        QColor(0, 0, 128),     QColor(128, 0, 0),   QColor(0, 255, 0),   QColor(128, 128, 0)};
    return cores;
}

const QStringList& GraficoMeses::nomesMeses()
{
    static const QStringList nomes = {QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                                      QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
                                      QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
                                      QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro")};
    return nomes;
}

void GraficoMeses::definir(const QString& titulo, const QList<Barra>& barras, const QString& tituloValores, Medida medida)
{
    m_titulo = titulo;
    m_tituloValores = tituloValores;
    m_barras = barras;
    // Old series and axes are removed first, so a second definir does not stack axes or keep
    // earlier bars.
    m_chart->removeAllSeries();
    for (QAbstractAxis* a : m_chart->axes())
        m_chart->removeAxis(a);
    m_chart->setTitle(titulo);

    auto* serie = new QBarSeries;
    qreal maior = 0;
    // Each bar is a QBarSet of one value, which gives it its own colour and legend line. `maior`
    // tracks the tallest bar for the value axis and starts at 0, so it never falls below zero.
    for (const Barra& b : barras) {
        auto* set = new QBarSet(b.legenda);
        set->append(b.valor);
        set->setColor(b.cor);
        serie->append(set);
        maior = std::max(maior, b.valor);
    }
    serie->setLabelsVisible(true);
    m_chart->addSeries(serie);
    auto* x = new QBarCategoryAxis;
    // There is only one category; the first bar's rotulo labels it, and an empty list gives an
    // empty category.
    x->append(barras.isEmpty() ? QString() : barras.first().rotulo);
    m_chart->addAxis(x, Qt::AlignBottom);
    serie->attachAxis(x);
    auto* y = new QValueAxis;
    if (medida == Medida::Contagem) {
        // Whole steps from zero past the tallest bar: "0 1 2 3 4", "0 20 40 60", never "0,83".
        const int topo = std::max(1, int(std::ceil(maior * 1.1)));
        const int passo = std::max(1, int(std::ceil(topo / 5.0)));
        const int passos = (topo + passo - 1) / passo;
        y->setRange(0, passos * passo);
        y->setTickCount(passos + 1);
        y->setMinorTickCount(0);
        y->setLabelFormat(QStringLiteral("%d"));
    } else {
        // This leaves 10% headroom above the tallest bar. When every bar is zero, or there are
        // none, the range is 0..1 so the axis still has a span.
        y->setRange(0, maior > 0 ? maior * 1.1 : 1);
    }
    y->setTitleText(tituloValores);
    m_chart->addAxis(y, Qt::AlignLeft);
    serie->attachAxis(y);
}

namespace {

class TeclasGrafico : public QObject {
public:
    TeclasGrafico(QDialog* tela, std::function<void()> gerar, QObject* parent)
        : QObject(parent)
        , m_tela(tela)
        , m_gerar(std::move(gerar))
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only key presses are looked at; every other event goes on unchanged.
        if (e->type() != QEvent::KeyPress)
            return QObject::eventFilter(o, e);
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            m_gerar();
            return true;
        }
        if (k == Qt::Key_Escape) {
            // A first Esc brings a maximised window back to normal size; only an Esc on the normal
            // window rejects the dialog.
            if (m_tela->isMaximized())
                m_tela->showNormal();
            else
                m_tela->reject();
            return true;
        }
        return QObject::eventFilter(o, e);
    }

private:
    QDialog* m_tela;
    std::function<void()> m_gerar;
};

class EnterDesenha : public QObject {
public:
    EnterDesenha(QAbstractSpinBox* caixa, std::function<void()> gerar)
        : QObject(caixa)
        , m_caixa(caixa)
        , m_gerar(std::move(gerar))
    {
    }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // Only a plain Enter, or Enter on the keypad, draws. With Shift, Ctrl or similar held,
            // the key goes on to the box.
            if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
                // This commits the typed text to the box's value before `gerar` reads it;
                // otherwise a year still being typed might not be used.
                m_caixa->interpretText();
                m_gerar();
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    QAbstractSpinBox* m_caixa;
    std::function<void()> m_gerar;
};

} // namespace

void enterDesenhaGrafico(QAbstractSpinBox* caixa, std::function<void()> gerar)
{
    caixa->installEventFilter(new EnterDesenha(caixa, std::move(gerar)));
}

void teclasBotaoGrafico(QPushButton* botao, QDialog* tela, std::function<void()> gerar)
{
    // The filter is parented to the button, so it is deleted with it.
    botao->installEventFilter(new TeclasGrafico(tela, std::move(gerar), botao));
}
