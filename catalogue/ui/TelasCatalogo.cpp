#include "TelasCatalogo.h"

#include "Telas.h"
#include "UnitCalculoCusto.h"
#include "UnitConjuntos.h"
#include "UnitCores.h"
#include "UnitEmpresas.h"
#include "UnitProdutos.h"
#include "UnitMateria.h"
#include "UnitRelMateria.h"
#include "UnitRelProdutos.h"

void registrarTelasCatalogo()
{
    registrarTela(QStringLiteral("TFrmMateria"), [](QWidget* p) { return new TFrmMateria(p); });
    registrarTela(QStringLiteral("TFrmRelMateria"), [](QWidget* p) { return new TFrmRelMateria(p); });
    registrarTelasRelCatalogo();
    registrarTelasCores();
    registrarTelasCalculoCusto();
    registrarTelasEmpresas();
    registrarTelasConjuntos();
    registrarTelasProdutos();
}
