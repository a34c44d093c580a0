#pragma once
// Purchases of finished products ("Compra de Produto"): the list of purchases (see UnitCompra.h).

#include "UnitCompra.h"

class TFrmCompraProduto : public TFrmCompra {
    Q_OBJECT
public:
    explicit TFrmCompraProduto(QWidget* parent = nullptr);

protected:
    bool abrirEditorDe(int idEntrada) override;
};
