#pragma once
// Picker of the product editor: the colours the product can be made in (COR_PRODUTO).
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmCorProduto : public TFrmVinculo {
public:
    explicit TFrmCorProduto(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::CorProduto, dono, parent)
    {
    }
};
