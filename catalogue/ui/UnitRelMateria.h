/*
 * Declares the raw-material report screen: a ReportForm whose options pair a checkbox with a combo
 * and a checkbox with a line edit, and whose static todas() gives the all-materials text.
 */
#pragma once
// Raw-material report ("Relatório - Matéria-Prima").

#include "ReportForm.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TFrmRelMateria : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelMateria(QWidget* parent = nullptr);

    static QString todas() { return QStringLiteral("T O D A S   A S   M A T É R I A S"); }

protected:
    Montador montar() override;
    void showEvent(QShowEvent* e) override;

private:
    QCheckBox* chkPredefinidas;
    QComboBox* cbMateria;
    QCheckBox* chkPalavras;
    QLineEdit* edtPalavras;
};
