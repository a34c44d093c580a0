#pragma once
// Rankings of a period ("Relatório - Os Mais Mais"): best customers, suppliers and salesmen,
// most used raw materials, best-selling products and sets, and sets broken into products.

#include "ReportForm.h"

#include <QList>

class QDateEdit;
class QRadioButton;

class TFrmRelOsMaisMais : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelOsMaisMais(QWidget* parent = nullptr);

protected:
    Montador montar() override;

private:
    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
    QList<QRadioButton*> m_rankings; // in the order of RelatoriosVendas::Ranking
};
