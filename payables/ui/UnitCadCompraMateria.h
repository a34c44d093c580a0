#pragma once
// The editor of a raw-material purchase (see UnitCadCompra.h).

#include "UnitCadCompra.h"

class TFrmCadCompraMateria : public TFrmCadCompra {
    Q_OBJECT
public:
    TFrmCadCompraMateria(const QString& op, int idEntrada, QWidget* parent = nullptr);
};
