#pragma once
// Picker of the fabric-colour editor: its recipe (MATERIA_ESTOFADO), with the quantity per unit.
// See UnitVinculo.h for how an editor opens it.

#include "UnitVinculo.h"

class TFrmMateriaEstofado : public TFrmVinculo {
public:
    explicit TFrmMateriaEstofado(const DonoVinculo& dono, QWidget* parent = nullptr)
        : TFrmVinculo(Seletor::MateriaEstofado, dono, parent)
    {
    }
};
