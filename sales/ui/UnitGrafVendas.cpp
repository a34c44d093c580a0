/*
 * Builds a dialog that charts a year of sales month by month. The top row holds the year, the
 * choice between counting sales and summing their value, and the Gerar Gráfico and Sair buttons;
 * the GraficoMeses widget fills the rest. GerarGrafico reads the year and the choice and asks
 * RelatoriosVendas for twelve monthly figures. It turns each figure into a named, coloured bar,
 * hands the set to the chart and maximizes the window. A database error is shown and leaves the
 * chart as it was.
 */
#include "UnitGrafVendas.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "GraficoMeses.h"
#include "RelatoriosVendas.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>


TFrmGrafVendas::TFrmGrafVendas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmGrafVendas"));
    setWindowTitle(QStringLiteral("Gráficos - Vendas"));
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Ano do Gráfico:"), this));
    SpinEdit1 = new QSpinBox(this);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // Years outside 1900 to 9999 can't be entered, and the box starts at the current year from
    // Clock.
    SpinEdit1->setRange(1900, 9999);
    SpinEdit1->setValue(Clock::today().year());
    topo->addWidget(SpinEdit1);
    auto* grupo = new QGroupBox(QStringLiteral("Tipo de Cálculo:"), this);
    grupo->setObjectName(QStringLiteral("RadioGroup1"));
    auto* gl = new QHBoxLayout(grupo);
    auto* bg = new QButtonGroup(grupo);
    rbQuantitativo = new QRadioButton(QStringLiteral("Quantitativo (Número de Vendas)"), grupo);
    rbQuantitativo->setObjectName(QStringLiteral("rbQuantitativo"));
    rbMonetario = new QRadioButton(QStringLiteral("Monetário (Valor das Vendas)"), grupo);
    rbMonetario->setObjectName(QStringLiteral("rbMonetario"));
    bg->addButton(rbQuantitativo);
    bg->addButton(rbMonetario);
    // Counting is the default measure, and the exclusive button group keeps exactly one of the two
    // choices checked.
    rbQuantitativo->setChecked(true);
    gl->addWidget(rbQuantitativo);
    gl->addWidget(rbMonetario);
    topo->addWidget(grupo, 1);
    btnImprimir = new QPushButton(QStringLiteral("Gerar Gráfico"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    // With autoDefault off, the dialog does not make this button the Enter target; its keys come
    // through teclasBotaoGrafico.
    btnImprimir->setAutoDefault(false);
    teclasBotaoGrafico(btnImprimir, this, [this] { GerarGrafico(); });
    // The screen opens in the year box: Enter there draws too.
    enterDesenhaGrafico(SpinEdit1, [this] { GerarGrafico(); });
    topo->addWidget(btnImprimir);
    auto* btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    topo->addWidget(btnSair);
    raiz->addLayout(topo);
    Chart1 = new GraficoMeses(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    raiz->addWidget(Chart1, 1);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmGrafVendas::GerarGrafico);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    aplicarHabitos(this, false);
}

void TFrmGrafVendas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
}

void TFrmGrafVendas::GerarGrafico()
{
    const int ano = SpinEdit1->value();
    const bool valores = rbMonetario->isChecked();
    QList<GraficoMeses::Barra> barras;
    try {
        if (valores) {
            const auto v = RelatoriosVendas::valoresPorMes(ano);
            for (int m = 0; m < 12; ++m)
                barras.append({GraficoMeses::nomesMeses()[m] + QStringLiteral(" - R$ ") + v[m].format(), double(v[m].cents()) / 100.0,
                               GraficoMeses::coresMeses()[m], {}});
        } else {
            const auto n = RelatoriosVendas::vendasPorMes(ano);
            for (int m = 0; m < 12; ++m)
                barras.append({GraficoMeses::nomesMeses()[m] + QStringLiteral(" - ") + QString::number(n[m]), qreal(n[m]),
                               GraficoMeses::coresMeses()[m], {}});
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Both branches add all twelve bars, so first() is January. Only its label gets the exit hint;
    // the others keep the empty fourth field.
    barras.first().rotulo = QStringLiteral("Aperte ESC para Sair");
    // The title names the year and the measure, and the Medida value tells the chart whether the
    // figures are money or counts.
    Chart1->definir(QStringLiteral("Gráfico Anual de Vendas Realizadas em ") + QString::number(ano)
                        + (valores ? QStringLiteral(" - Valores (R$)") : QStringLiteral(" - Quantitativos (Número de Vendas)")),
                    barras, {}, valores ? GraficoMeses::Medida::Valor : GraficoMeses::Medida::Contagem);
    showMaximized();
    // Focus moves to the button and away from the year box.
    btnImprimir->setFocus();
}
