#pragma once
// Purchases of raw materials ("Compra de Matéria-Prima"): the list of purchases (see UnitCompra.h).

#include "UnitCompra.h"

class TFrmCompraMateria : public TFrmCompra {
    Q_OBJECT
public:
    explicit TFrmCompraMateria(QWidget* parent = nullptr);

protected:
    bool abrirEditorDe(int idEntrada) override;
};
