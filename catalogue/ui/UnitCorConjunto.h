#pragma once
// Picker of the set editor: the colours the set can be made in (COR_PRODUTO).
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmCorConjunto : public TFrmVinculo {
public:
    explicit TFrmCorConjunto(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::CorConjunto, dono, parent)
    {
    }
};
