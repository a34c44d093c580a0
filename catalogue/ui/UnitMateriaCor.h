#pragma once
// Picker of the colour editor: the colour's recipe (MATERIA_COR), with the quantity per unit.
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmMateriaCor : public TFrmVinculo {
public:
    explicit TFrmMateriaCor(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::MateriaCor, dono, parent)
    {
    }
};
