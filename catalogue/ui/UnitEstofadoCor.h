#pragma once
// Picker of the fabric-colour editor: the products or sets made in it (COR_ESTOFADO).
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmEstofadoCor : public TFrmVinculo {
public:
    explicit TFrmEstofadoCor(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::EstofadoCor, dono, parent)
    {
    }
};
