#pragma once
// A chart of one bar per month (or per any short period): each bar its own series, with its
// colour and its line in the legend. Sales by month, production cells by month … every
// chart of the program is drawn by this widget.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QChart;
class QChartView;
class QAbstractSpinBox;
class QDialog;
class QPushButton;

class GraficoMeses : public QWidget {
    Q_OBJECT
public:
    struct Barra {
        QString legenda;   // the series' line in the legend
        qreal valor = 0;   // drawn height
        QColor cor;
        QString rotulo;    // text on the bar, if any
    };

    explicit GraficoMeses(QWidget* parent = nullptr);

    // Room for the twelve bars, their legend and the title: the chart window opens (and comes
    // back from maximised) at a size the chart can be read in, never as a strip.
    QSize sizeHint() const override { return {760, 480}; }
    QSize minimumSizeHint() const override { return {480, 300}; }

    // What the bars measure: an amount, or a count (whole numbers on the value axis, each line
    // of it on a whole number).
    enum class Medida { Valor, Contagem };

    // Clears the chart and draws the bars, in order, under the title; `tituloValores` names
    // what the bars measure (beside the value axis).
    void definir(const QString& titulo, const QList<Barra>& barras, const QString& tituloValores = {},
                 Medida medida = Medida::Valor);

    QString titulo() const { return m_titulo; }
    QString tituloValores() const { return m_tituloValores; }
    const QList<Barra>& barras() const { return m_barras; }

    // January to December: red, green, yellow, blue, silver, grey, fuchsia, teal, navy,
    // maroon, lime, olive.
    static const QList<QColor>& coresMeses();
    // "Janeiro" to "Dezembro".
    static const QStringList& nomesMeses();

private:
    QChart* m_chart = nullptr;
    QChartView* m_view = nullptr;
    QString m_titulo;
    QString m_tituloValores;
    QList<Barra> m_barras;
};

// The chart screens' button: Enter on it draws (`gerar`); Esc on it brings the maximised
// window back, and closes the window when it is already back.
void teclasBotaoGrafico(QPushButton* botao, QDialog* tela, std::function<void()> gerar);
// A box the chart is drawn from (its year): Enter there takes what was typed and draws, as
// Enter on the button does.
void enterDesenhaGrafico(QAbstractSpinBox* caixa, std::function<void()> gerar);
