#pragma once
// "Pagamento de Funcionários": the list of employee payment lines, all, paid or unpaid.

#include "ReportForm.h"

class QComboBox;

class TFrmRelPagarFuncionarios : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelPagarFuncionarios(QWidget* parent = nullptr);

    QComboBox* cbPag = nullptr;

protected:
    Montador montar() override;
};
