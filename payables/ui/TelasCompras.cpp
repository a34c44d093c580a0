/*
 * Maps the class name of each purchase screen to a factory that builds that form under the parent
 * widget it is given, so the screen can be opened by name.
 */
#include "TelasCompras.h"

#include "Telas.h"
#include "UnitCompraMateria.h"
#include "UnitCompraProduto.h"
#include "UnitSolCompra.h"

void registrarTelasCompras()
{
    registrarTela(QStringLiteral("TFrmCompraProduto"), [](QWidget* p) { return new TFrmCompraProduto(p); });
    registrarTela(QStringLiteral("TFrmCompraMateria"), [](QWidget* p) { return new TFrmCompraMateria(p); });
    registrarTela(QStringLiteral("TFrmSolCompra"), [](QWidget* p) { return new TFrmSolCompra(p); });
}
