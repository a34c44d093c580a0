#pragma once
// Picker of the set editor: the fabric colours of the set (COR_ESTOFADO).
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmEstofadoConjunto : public TFrmVinculo {
public:
    explicit TFrmEstofadoConjunto(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::EstofadoConjunto, dono, parent)
    {
    }
};
