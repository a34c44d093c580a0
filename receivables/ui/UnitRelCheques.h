#pragma once
// Cheque report ("Relatório - Cheques"): the cheques of a period by issue or presentation
// date, all or one kind, with the total split into cleared, overdue, scheduled, deposited
// and returned amounts.

#include "RelatorioCheques.h"
#include "ReportForm.h"

class QDateEdit;
class QRadioButton;

class TFrmRelCheques : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelCheques(QWidget* parent = nullptr);

protected:
    Montador montar() override;

private:
    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
    QRadioButton* rbTodos = nullptr;
    QRadioButton* rbEmitidos = nullptr;
    QRadioButton* rbRecebidos = nullptr;
    QRadioButton* chkEmissao = nullptr;
    QRadioButton* chkVenc = nullptr;
};
