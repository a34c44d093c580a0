#pragma once
// Accounts payable list ("Contas a Pagar"): the payables not deleted with their status
// colours, the pop-up selections, search by code, description, value or supplier, the sort
// order kept per user, new / alter / view and "Registrar Pagamento" through the entry form,
// delete with the paid money back into the register, and the payables report.

#include "ListForm.h"
#include "Pagar.h"

class QComboBox;
class QPushButton;

class TFrmPagar : public ListForm {
    Q_OBJECT
public:
    explicit TFrmPagar(QWidget* parent = nullptr);

    // A selection of the pop-up menu, at once.
    void mostrar(Pagar::Mostrar m);

public slots:
    void RegistrarPagamento();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void imprimir() override;
    void aplicarPermissoes() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void linhaMudou();
    void escolherFiltro(int opcao);

    Pagar::Mostrar m_mostrar = Pagar::Mostrar::Todas;
    QPushButton* btnRegistrarPagamento = nullptr;
    QComboBox* cbFiltroFornecedor = nullptr;
};
