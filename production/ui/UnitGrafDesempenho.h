#pragma once
// "Gráficos - Desempenho": one cell's points per month of a year, one coloured bar a month.

#include <QDialog>

class QChart;
class QChartView;
class QComboBox;
class QSpinBox;

class TFrmGrafDesempenho : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGrafDesempenho(QWidget* parent = nullptr);

    QChart* grafico() const;

public slots:
    void Gerar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QSpinBox* edtAno = nullptr;
    QComboBox* cbCelula = nullptr;
    QChartView* m_view = nullptr;
};
