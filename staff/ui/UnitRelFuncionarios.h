#pragma once
// "Relatório - Funcionários": the records of the active employees (all, or the one chosen),
// with or without their ID badge, or the badges alone.

#include "ReportForm.h"

class QComboBox;
class QRadioButton;

class TFrmRelFuncionarios : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelFuncionarios(QWidget* parent = nullptr);

    // Presets the employee choice (the list prints its current employee).
    void escolherFuncionario(const QString& chave);

    QComboBox* cbFuncionarios = nullptr;
    QRadioButton* rbApenasCadastro = nullptr;
    QRadioButton* rbCadastroCracha = nullptr;
    QRadioButton* rbApenasCracha = nullptr;

protected:
    Montador montar() override;
};
