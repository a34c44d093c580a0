#pragma once
// Purchase requests ("Solicitação de Compra"): the requests with their supplier and
// observations, a new one through TFrmCadSolCompra, deletion (with the right to delete) and
// the printed request.

#include "ListForm.h"

class TFrmSolCompra : public ListForm {
    Q_OBJECT
public:
    explicit TFrmSolCompra(QWidget* parent = nullptr);

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void imprimir() override;
    void aplicarPermissoes() override;
};
