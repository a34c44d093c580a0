#pragma once
// Sales reports ("Relatório - Vendas"): the general list of the period's sales, the item lines
// by salesman, and the profit analysis by product (only for users with RELATORIOS_PARTIC).

#include "ReportForm.h"

class QDateEdit;
class QRadioButton;

class TFrmRelPedidos : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelPedidos(QWidget* parent = nullptr);

protected:
    Montador montar() override;
    bool permitirImpressao() override;

private:
    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
    QRadioButton* rbGeral = nullptr;
    QRadioButton* rbVendasVendedor = nullptr;
    QRadioButton* rbAnaliseLucros = nullptr;
};
