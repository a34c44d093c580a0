#pragma once
// Fabric-colour editor ("Nova Cor de Estofado", "Alterar Cor de Estofado", "Ver Cor"): the
// twin of the colour editor (UnitCadCores.h) over ESTOFADO, COR_ESTOFADO and MATERIA_ESTOFADO.

#include "UnitCadCores.h"

class TFrmCadEstofados : public EditorCores {
    Q_OBJECT
public:
    TFrmCadEstofados(const QString& op, const LinhaCor& linha, QWidget* parent = nullptr);
};
