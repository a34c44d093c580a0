#pragma once
// "Folha de Pagamento": the monthly payroll of the employees, the monthly statement of one
// salesman, or the monthly royalty statement of one royalty holder, for a month of a year.

#include "ReportForm.h"

class QComboBox;
class QRadioButton;
class QSpinBox;

class TFrmRelFolhaPagamento : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelFolhaPagamento(QWidget* parent = nullptr);

    QComboBox* cbMes = nullptr;
    QSpinBox* edtAno = nullptr;
    QRadioButton* rbFuncionarios = nullptr;
    QRadioButton* rbVendedores = nullptr;
    QRadioButton* rbDireitos = nullptr;
    QComboBox* cbRepresentante = nullptr;
    QComboBox* cbDireito = nullptr;

protected:
    Montador montar() override;

private:
    void escolher();
};
