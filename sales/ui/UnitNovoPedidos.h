#pragma once
// The alternative sales list ("Pedidos"), over its own read-only table: it lists and searches
// the rows and starts a new sale in the order form. Its rows belong to no order, so they are
// neither changed nor deleted here.

#include "ListForm.h"

class TFrmNovoPedidos : public ListForm {
    Q_OBJECT
public:
    explicit TFrmNovoPedidos(QWidget* parent = nullptr);

    QString Caixa;

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    void pesquisar(int opcao, const QString& texto) override;
    void aplicarPermissoes() override;
    void showEvent(QShowEvent* e) override;
};
