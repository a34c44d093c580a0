#pragma once
// A payment line of an employee: new ('I', with "Cadastrar Outro?"), alter ('A') and view
// ('V'). Altering a paid line moves the register by the difference it makes.

#include "EditForm.h"
#include "PagFuncionarios.h"

#include <optional>

class DataEdit;
class DinheiroEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmCadPagFuncionarios : public EditForm {
    Q_OBJECT
public:
    // `codigo`: the line altered or viewed (0 for a new one).
    TFrmCadPagFuncionarios(const QString& op, int codigo, QWidget* parent = nullptr);

    // Whether something was written (the list reloads and stands on codigoGravado).
    bool gravou = false;
    int codigoGravado = 0;

    QComboBox* cbFuncionario = nullptr;
    DataEdit* edtDataVenc = nullptr;
    DataEdit* edtDataPag = nullptr;
    QRadioButton* rbCredito = nullptr;
    QRadioButton* rbDesconto = nullptr;
    QLineEdit* edtDescricao = nullptr;
    DinheiroEdit* edtValor = nullptr;
    QPushButton* btnFuncionarios = nullptr;

public slots:
    void Confirmar() override;
    void Funcionarios();

private:
    void carregarFuncionarios();
    void carregar();
    void limpar();

    int m_codigo = 0;
    // The line as the editor read it: its alteration lands only on it in that state.
    std::optional<PagFuncionarios::Linha> m_lida;
    QLabel* lblDataPag = nullptr;
};
