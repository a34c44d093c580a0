#pragma once
// The editor of a product purchase (see UnitCadCompra.h).

#include "UnitCadCompra.h"

class TFrmCadCompraProduto : public TFrmCadCompra {
    Q_OBJECT
public:
    TFrmCadCompraProduto(const QString& op, int idEntrada, QWidget* parent = nullptr);
};
