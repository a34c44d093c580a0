#pragma once
// "Gráficos - Desempenho": one cell's points per month of a year, one coloured bar a month.
// Gerar draws it filling the window; Esc on the button brings the window back, and closes it
// when it is already back.

#include <QDialog>

class GraficoMeses;
class QComboBox;
class QPushButton;
class QSpinBox;

class TFrmGrafDesempenho : public QDialog {
    Q_OBJECT
public:
    explicit TFrmGrafDesempenho(QWidget* parent = nullptr);

public slots:
    void Gerar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QSpinBox* edtAno = nullptr;
    QComboBox* cbCelula = nullptr;
    QPushButton* btnGerar = nullptr;
    GraficoMeses* Chart1 = nullptr;
};
