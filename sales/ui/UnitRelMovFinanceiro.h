#pragma once
// Financial movement report ("Movimento Financeiro"): entries and exits of a period with their
// totals by payment kind and the balance line. Only users with the right MOVIMENTOS choose
// the period (the current month when the screen shows); others print the period the opener
// set, today when none did.

#include "ReportForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;

class TFrmRelMovFinanceiro : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelMovFinanceiro(QWidget* parent = nullptr);

protected:
    Montador montar() override;
    void showEvent(QShowEvent* e) override;

private:
    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
    QComboBox* cbTipo = nullptr;
    QCheckBox* chkApenasCartoes = nullptr;
    bool m_mostrada = false;
};
