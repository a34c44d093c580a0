/*
 * Registers each group of shell screens with the name table in Telas, one call per group.
 */
#include "TelasShell.h"

#include "UnitAlertas.h"
#include "UnitAnulacoes.h"
#include "UnitParametros.h"

void registrarTelasShell()
{
    registrarTelasUsuarios();
    registrarTelaParametros();
    registrarTelasAuditoria();
    registrarTelasAlertas();
}
