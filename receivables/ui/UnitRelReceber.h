#pragma once
// Receivables report screen ("Relatório - Contas a Receber"): the period ("De", "Até", both
// today when it opens) and the status (TODAS, A RECEBER, RECEBIDAS).

#include "ReportForm.h"

class QDateEdit;
class QRadioButton;

class TFrmRelReceber : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelReceber(QWidget* parent = nullptr);

protected:
    Montador montar() override;
    void showEvent(QShowEvent* e) override;

private:
    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
    QRadioButton* rbTodas = nullptr;
    QRadioButton* rbReceber = nullptr;
    QRadioButton* rbRecebidas = nullptr;
};
