#pragma once
// Picker of the product editor: the fabric colours of the product (COR_ESTOFADO).
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmEstofadoProduto : public TFrmVinculo {
public:
    explicit TFrmEstofadoProduto(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::EstofadoProduto, dono, parent)
    {
    }
};
