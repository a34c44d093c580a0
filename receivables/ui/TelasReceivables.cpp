/*
 * Registers each customer and receivables screen under its class name, with a factory that builds
 * it on the given parent. The entry form, credit desk and cheque screens register through their
 * own units' functions.
 */
#include "TelasReceivables.h"

#include "Telas.h"
#include "UnitCadReceber.h"
#include "UnitCheques.h"
#include "UnitClientes.h"
#include "UnitCrediario.h"
#include "UnitReceber.h"
#include "UnitRelClientes.h"
#include "UnitRelReceber.h"

void registrarTelasReceivables()
{
    registrarTela(QStringLiteral("TFrmClientes"), [](QWidget* p) { return new TFrmClientes(p); });
    registrarTela(QStringLiteral("TFrmRelClientes"), [](QWidget* p) { return new TFrmRelClientes(p); });
    registrarTelaCadReceber();
    registrarTelasCrediario();
    registrarTelasCheques();
    registrarTela(QStringLiteral("TFrmReceber"), [](QWidget* p) { return new TFrmReceber(p); });
    registrarTela(QStringLiteral("TFrmRelReceber"), [](QWidget* p) { return new TFrmRelReceber(p); });
}
