#pragma once
// Sales chart ("Gráficos - Vendas"): one bar per month of a year, the number of sales or their
// value. Gerar Gráfico draws it filling the window; Esc brings the window back, and closes
// it when it is already back.

#include <QDialog>

class GraficoMeses;
class QPushButton;
class QRadioButton;
class QSpinBox;

class TFrmGrafVendas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGrafVendas(QWidget* parent = nullptr);

public slots:
    void GerarGrafico();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QSpinBox* SpinEdit1 = nullptr;
    QRadioButton* rbQuantitativo = nullptr;
    QRadioButton* rbMonetario = nullptr;
    QPushButton* btnImprimir = nullptr;
    GraficoMeses* Chart1 = nullptr;
};
