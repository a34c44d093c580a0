/*
 * Builds a dialog that asks for a year and a cell. On Gerar it fetches twelve monthly point totals
 * from Desempenho::anual and passes them to a GraficoMeses as coloured, labelled bars. The year
 * box starts on the current year within 1900 to 9999. The cell combo starts on a placeholder with
 * data 0, which Gerar rejects.
 */
#include "UnitGrafDesempenho.h"

#include "Celulas.h"
#include "Clock.h"
#include "Desempenho.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "GraficoMeses.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TFrmGrafDesempenho::TFrmGrafDesempenho(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmGrafDesempenho"));
    setWindowTitle(QStringLiteral("Gráficos - Desempenho"));
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Ano do Gráfico:"), this));
    edtAno = new QSpinBox(this);
    edtAno->setObjectName(QStringLiteral("edtAno"));
    edtAno->setRange(1900, 9999);
    edtAno->setValue(Clock::today().year());
    topo->addWidget(edtAno);
    topo->addWidget(new QLabel(QStringLiteral("Célula:"), this));
    cbCelula = new QComboBox(this);
    cbCelula->setObjectName(QStringLiteral("cbCelula"));
    cbCelula->addItem(QStringLiteral("NENHUMA CÉLULA"), 0);
    // If the query fails, the combo may hold only the placeholder, and Gerar then stops at its
    // check.
    try {
        for (int c : Celulas::lista())
            cbCelula->addItem(QString::number(c), c);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    topo->addWidget(cbCelula);
    btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnGerar->setToolTip(QStringLiteral("Gerar Gráfico"));
    btnGerar->setAutoDefault(false);
    // Gerar can be reached both through teclasBotaoGrafico and through the clicked signal
    // connected below.
    teclasBotaoGrafico(btnGerar, this, [this] { Gerar(); });
    auto* btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    topo->addWidget(btnGerar);
    topo->addWidget(btnSair);
    topo->addStretch();
    l->addLayout(topo);
    Chart1 = new GraficoMeses(this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    l->addWidget(Chart1, 1);
    connect(btnGerar, &QPushButton::clicked, this, &TFrmGrafDesempenho::Gerar);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 600);
    aplicarHabitos(this, false);
}

void TFrmGrafDesempenho::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The background is applied after the base show handling, on every show.
    aplicarFundo(this);
}

void TFrmGrafDesempenho::Gerar()
{
    const int celula = cbCelula->currentData().toInt();
    if (celula <= 0) {
        showMessage(QStringLiteral("Selecione a Célula Desejada!"));
        return;
    }
    const int ano = edtAno->value();
    // The array starts zero-filled. On an error the method returns before any bar is built, so the
    // chart keeps its previous content.
    std::array<Money, 12> meses{};
    try {
        meses = Desempenho::anual(celula, ano);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    QList<GraficoMeses::Barra> barras;
    // Each label is the month name plus the formatted total. The height is cents divided by 100,
    // so 12345 cents draws 123.45.
    for (int m = 0; m < 12; ++m)
        barras.append({GraficoMeses::nomesMeses()[m] + QStringLiteral(" - ") + meses[size_t(m)].format(),
                       double(meses[size_t(m)].cents()) / 100.0, // drawn height only
                       GraficoMeses::coresMeses()[m], {}});
    // The first bar's label is replaced by the Esc hint, so that month's total shows only as the
    // bar's height.
    barras.first().rotulo = QStringLiteral("Aperte ESC para Sair");
    Chart1->definir(QStringLiteral("Gráfico Anual de Desempenho de Células de ") + QString::number(ano) + QStringLiteral(" - Célula (")
                        + QString::number(celula) + u')',
                    barras, QStringLiteral("Pontos"));
    // The window is maximised on every Gerar, and focus returns to the button.
    showMaximized();
    btnGerar->setFocus();
}
