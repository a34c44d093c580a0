#pragma once
// The sales list ("TFrmPedidos", title "Vendas"): the completed sales (those with a
// receivable), the order form for a new sale (a pre-sale on a sales terminal), a change or a
// view, the delivery, and the deletion of a sale with the money and stock it moved.

#include "ListForm.h"
#include "Pedidos.h"

class QCheckBox;
class QDateEdit;
class QPushButton;

class TFrmPedidos : public ListForm {
    Q_OBJECT
public:
    explicit TFrmPedidos(QWidget* parent = nullptr);
    // "Sim" when the cash register screen started the sale; emptied when the list is shown.
    QString Caixa;

public slots:
    void RegistrarEntrega();

protected:
    void showEvent(QShowEvent* e) override;
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;

private:
    void estadoLinha();
    int pedidoDaLinha() const;

    QPushButton* btnEntrega = nullptr;
    QCheckBox* chkDataManual = nullptr;
    QDateEdit* edtDataManual = nullptr;
    // The filter applied: the list is read again under it (after a delivery, a deletion, the
    // order form) until "Mostrar Todos" or another search.
    Pedidos::FiltroLista m_filtro;
};
