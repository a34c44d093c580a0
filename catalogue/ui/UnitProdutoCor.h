#pragma once
// Picker of the colour editor: the products or sets made in the colour (COR_PRODUTO).
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmProdutoCor : public TFrmVinculo {
public:
    explicit TFrmProdutoCor(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::ProdutoCor, dono, parent)
    {
    }
};
