#pragma once
// Picker of the product editor: the product's recipe (MATERIA_PRODUTO), with the quantity per unit.
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmMateriaProduto : public TFrmVinculo {
public:
    explicit TFrmMateriaProduto(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::MateriaProduto, dono, parent)
    {
    }
};
