/*
 * Registers five payables screens by class name, each with a factory that builds the form under
 * the parent widget it receives. It then calls registrarTelasCompras, so this one call also makes
 * the purchase screens reachable by name.
 */
#include "TelasPagar.h"

#include "Telas.h"
#include "TelasCompras.h"
#include "UnitFornecedores.h"
#include "UnitPagRoyalties.h"
#include "UnitPagar.h"
#include "UnitRelFornecedores.h"
#include "UnitRelPagar.h"

void registrarTelasPagar()
{
    registrarTela(QStringLiteral("TFrmFornecedores"), [](QWidget* p) { return new TFrmFornecedores(p); });
    registrarTela(QStringLiteral("TFrmPagar"), [](QWidget* p) { return new TFrmPagar(p); });
    registrarTela(QStringLiteral("TFrmRelPagar"), [](QWidget* p) { return new TFrmRelPagar(p); });
    registrarTela(QStringLiteral("TFrmPagRoyalties"), [](QWidget* p) { return new TFrmPagRoyalties(p); });
    registrarTela(QStringLiteral("TFrmRelFornecedores"), [](QWidget* p) { return new TFrmRelFornecedores(p); });
    registrarTelasCompras();
}
