/*
 * Maps each of the three fiscal screen names to a factory that builds that dialog under the parent
 * widget it is given.
 */
#include "TelasFiscais.h"

#include "Telas.h"
#include "UnitAliquotas.h"
#include "UnitMovimentoFinanceiro.h"
#include "UnitRotinasFiscais.h"

void registrarTelasFiscais()
{
    registrarTela(QStringLiteral("TFrmRotinasFiscais"), [](QWidget* p) { return new TFrmRotinasFiscais(p); });
    registrarTela(QStringLiteral("TFrmAliquotas"), [](QWidget* p) { return new TFrmAliquotas(p); });
    registrarTela(QStringLiteral("TFrmMovimentoFinanceiro"), [](QWidget* p) { return new TFrmMovimentoFinanceiro(p); });
}
