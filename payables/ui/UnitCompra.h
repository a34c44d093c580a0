#pragma once
// The purchase list shared by product purchases (TFrmCompraProduto) and raw-material
// purchases (TFrmCompraMateria): the purchases not deleted with their supplier, new / alter /
// view through the kind's editor, delete into the recycle bin, the filter panel and the
// "Mostrar Todos" menu.

#include "Compras.h"
#include "ListForm.h"

class TFrmCompra : public ListForm {
    Q_OBJECT
protected:
    TFrmCompra(Compras::Tipo tipo, const QString& nome, const QString& titulo, QWidget* parent);

    void carregarLista() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    // The kind's editor for OP on the purchase (0 for a new one); true when confirmed.
    virtual bool abrirEditorDe(int idEntrada) = 0;
    bool abrirEditor() override;

private:
    Compras::Tipo m_tipo;
    Compras::Ordem m_ordem = Compras::Ordem::Data;
};
