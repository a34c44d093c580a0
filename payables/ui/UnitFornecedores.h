#pragma once
// Supplier list ("Fornecedores"): the suppliers not deleted, search by any of thirteen fields,
// the sort order kept per user, the pop-up menu of selections, new / alter / view through the
// supplier editor and delete into the recycle bin. The default supplier is neither altered,
// viewed nor deleted here.

#include "Fornecedores.h"
#include "ListForm.h"

class TFrmFornecedores : public ListForm {
    Q_OBJECT
public:
    explicit TFrmFornecedores(QWidget* parent = nullptr);

    // A selection of the pop-up menu, at once.
    void mostrar(Fornecedores::Mostrar m);

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;

private:
    Fornecedores::Mostrar m_mostrar = Fornecedores::Mostrar::PorNome;
};
