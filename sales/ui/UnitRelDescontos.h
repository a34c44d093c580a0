#pragma once
// Discounts report ("Relatório - Descontos"): the discounts authorised on store-credit
// accounts in a period, with their total.

#include "ReportForm.h"

class QDateEdit;

class TFrmRelDescontos : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelDescontos(QWidget* parent = nullptr);

protected:
    Montador montar() override;

private:
    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
};
