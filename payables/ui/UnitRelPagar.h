#pragma once
// Payables report ("Relatório de Contas a Pagar"): a line per instalment due in the period,
// all, unpaid or paid, with the days late or left, the count and four totals.

#include "ReportForm.h"

class QDateEdit;
class QRadioButton;

class TFrmRelPagar : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelPagar(QWidget* parent = nullptr);

protected:
    Montador montar() override;

private:
    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
    QRadioButton* rbTodas = nullptr;
    QRadioButton* rbAPagar = nullptr;
    QRadioButton* rbPagas = nullptr;
};
