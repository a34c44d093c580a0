/*
 * Binds the shared purchase editor to product purchases under the form name FrmCadCompraProduto.
 */
#include "UnitCadCompraProduto.h"

TFrmCadCompraProduto::TFrmCadCompraProduto(const QString& op, int idEntrada, QWidget* parent)
    : TFrmCadCompra(Compras::Tipo::Produto, QStringLiteral("FrmCadCompraProduto"), op, idEntrada, parent)
{
}
