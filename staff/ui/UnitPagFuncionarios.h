#pragma once
// Employee payments ("Pagamento de Funcionários"): the payment lines with their employee,
// filtered by employee, CPF, month, description or value (the current month when it opens),
// the totals of the current line's employee and month, paying that month from the open
// register, lines entered, altered and deleted by hand, and the monthly payroll generation.

#include "ListForm.h"
#include "PagFuncionarios.h"

class QLabel;
class QPushButton;

class TFrmPagFuncionarios : public ListForm {
    Q_OBJECT
public:
    explicit TFrmPagFuncionarios(QWidget* parent = nullptr);

    QPushButton* btnEfetuarPagamento = nullptr;
    QPushButton* btnGerarFolha = nullptr;
    QLabel* lblTotalMes = nullptr;
    QLabel* lblTotalPagoMes = nullptr;

public slots:
    void EfetuarPagamento();
    void GerarFolha();
    // The whole list again, by due date or by name.
    void mostrarTodos(PagFuncionarios::Ordem o);

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void aplicarPermissoes() override;

private:
    void atualizarTotais();

    PagFuncionarios::Filtro m_filtro = PagFuncionarios::Filtro::Mes;
    QString m_texto;
    PagFuncionarios::Ordem m_ordem = PagFuncionarios::Ordem::Vencimento;
    bool m_primeira = true;
    QString m_funcionario;   // the employee and month the totals are of
    QString m_nome;
    int m_mes = 0;
};
