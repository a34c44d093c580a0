/*
 * Binds the shared purchase editor to raw-material purchases under the form name
 * FrmCadCompraMateria.
 */
#include "UnitCadCompraMateria.h"

TFrmCadCompraMateria::TFrmCadCompraMateria(const QString& op, int idEntrada, QWidget* parent)
    : TFrmCadCompra(Compras::Tipo::Materia, QStringLiteral("FrmCadCompraMateria"), op, idEntrada, parent)
{
}
