#pragma once
// Picker of the set editor: the products that make up the set (PRODUTO_CONJUNTO), with
// the units of each product in one set.
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmProdutoConjunto : public TFrmVinculo {
public:
    explicit TFrmProdutoConjunto(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::ProdutoConjunto, dono, parent)
    {
    }
};
