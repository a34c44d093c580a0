#include "UnitGrafDesempenho.h"

#include "Celulas.h"
#include "Clock.h"
#include "Desempenho.h"
#include "Dialogs.h"
#include "Sessao.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLegend>
#include <QPushButton>
#include <QSpinBox>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

const char* const nomesMeses[12] = {"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho",
                                     "Julho", "Agosto", "Setembro", "Outubro", "Novembro", "Dezembro"};
// red, green, yellow, blue, silver, grey, fuchsia, teal, navy, maroon, lime, olive
const QRgb coresMeses[12] = {0xFF0000, 0x008000, 0xFFFF00, 0x0000FF, 0xC0C0C0, 0x808080,
                             0xFF00FF, 0x008080, 0x000080, 0x800000, 0x00FF00, 0x808000};

} // namespace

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
    try {
        for (int c : Celulas::lista())
            cbCelula->addItem(QString::number(c), c);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    topo->addWidget(cbCelula);
    auto* btnGerar = new QPushButton(QStringLiteral("Gerar"), this);
    btnGerar->setObjectName(QStringLiteral("btnGerar"));
    btnGerar->setToolTip(QStringLiteral("Gerar Gráfico"));
    btnGerar->setDefault(true);
    auto* btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    topo->addWidget(btnGerar);
    topo->addWidget(btnSair);
    topo->addStretch();
    l->addLayout(topo);
    auto* chart = new QChart;
    chart->legend()->setAlignment(Qt::AlignRight);
    m_view = new QChartView(chart, this);
    m_view->setObjectName(QStringLiteral("chtDesempenho"));
    l->addWidget(m_view, 1);
    connect(btnGerar, &QPushButton::clicked, this, &TFrmGrafDesempenho::Gerar);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    resize(900, 600);
}

QChart* TFrmGrafDesempenho::grafico() const
{
    return m_view->chart();
}

void TFrmGrafDesempenho::Gerar()
{
    const int celula = cbCelula->currentData().toInt();
    if (celula <= 0) {
        showMessage(QStringLiteral("Selecione a Célula Desejada!"));
        return;
    }
    const int ano = edtAno->value();
    std::array<Money, 12> meses{};
    try {
        meses = Desempenho::anual(celula, ano);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    QChart* chart = m_view->chart();
    chart->removeAllSeries();
    for (QAbstractAxis* a : chart->axes())
        chart->removeAxis(a);
    chart->setTitle(QStringLiteral("Gráfico Anual de Desempenho de Células de ") + QString::number(ano) + QStringLiteral(" - Célula (")
                    + QString::number(celula) + u')');
    auto* series = new QBarSeries;
    series->setName(QStringLiteral("Pontos"));
    double maior = 0;
    for (int m = 0; m < 12; ++m) {
        auto* set = new QBarSet(QString::fromUtf8(nomesMeses[m]) + QStringLiteral(" - ") + meses[size_t(m)].format());
        const double v = double(meses[size_t(m)].cents()) / 100.0; // drawing only
        *set << v;
        maior = qMax(maior, v);
        set->setColor(QColor::fromRgb(coresMeses[m]));
        series->append(set);
    }
    chart->addSeries(series);
    auto* eixoX = new QBarCategoryAxis;
    eixoX->append(QStringLiteral("Aperte ESC para Sair"));
    chart->addAxis(eixoX, Qt::AlignBottom);
    series->attachAxis(eixoX);
    auto* eixoY = new QValueAxis;
    eixoY->setTitleText(QStringLiteral("Pontos"));
    eixoY->setRange(0, maior > 0 ? maior * 1.1 : 1);
    chart->addAxis(eixoY, Qt::AlignLeft);
    series->attachAxis(eixoY);
    chart->legend()->setVisible(true);
    showMaximized();
}

void TFrmGrafDesempenho::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        if (isMaximized()) {
            showNormal();
            return;
        }
        reject();
        return;
    }
    QDialog::keyPressEvent(e);
}
