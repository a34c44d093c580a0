#pragma once
// "Relatório de Ponto": for one employee (or each in turn) and a period, a line per day with
// the day's shifts and the hours worked in each, the day's total against the workload and
// its balance, then the employee's totals of hours to work, worked, balance, lateness and
// overtime.

#include "Ponto.h"
#include "ReportForm.h"

#include <QHash>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;

class TFrmRelPonto : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelPonto(QWidget* parent = nullptr);

    QComboBox* cbFuncionarios = nullptr;
    QPushButton* JvXPButton1 = nullptr;   // "Imprimir Todos os Funcionários"
    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
    QCheckBox* chkApenasTotais = nullptr;
    QCheckBox* chkSemExtras = nullptr;     // "Completo"
    QRadioButton* rbTela = nullptr;
    QRadioButton* rbImpressora = nullptr;

public slots:
    void JvXPButton1Click();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    bool permitirImpressao() override;
    Montador montar() override;
    bool semRegistros(const ReportContent& r) const override { return r.lines.isEmpty(); }
    bool imprimirDireto() const override;

private:
    // While every employee is printed: the reports read at once, by employee key.
    QHash<QString, Ponto::RelatorioFuncionario> m_todos;
};
