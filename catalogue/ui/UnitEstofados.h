#pragma once
// Fabric-colour list ("Cores de Estofados"): the twin of the colour list (UnitCores.h).

#include "UnitCores.h"

class TFrmEstofados : public ListaCores {
    Q_OBJECT
public:
    explicit TFrmEstofados(QWidget* parent = nullptr);
};
