#pragma once
// "Desempenho de Células" report: the points of a period per cell, previewed first as a
// cover (each cell's header and total), then in full.

#include "ReportForm.h"

class QDateEdit;

class TFrmRelDesempenho : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelDesempenho(QWidget* parent = nullptr);

protected:
    Montador montar() override;

private:
    QDateEdit* edtDe = nullptr;
    QDateEdit* edtAte = nullptr;
};
