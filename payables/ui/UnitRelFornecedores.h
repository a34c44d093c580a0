#pragma once
// Supplier report ("Relatório de Fornecedores"): a block per supplier, deleted ones included,
// or only the one chosen.

#include "ReportForm.h"

class QComboBox;

class TFrmRelFornecedores : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelFornecedores(QWidget* parent = nullptr);

protected:
    Montador montar() override;

private:
    QComboBox* cbFornecedor = nullptr;
};
