/*
 * Registers each production screen under its class name with a factory that builds it on a given
 * parent. `registrarTela` stores the pair, and `abrirTela` can then open a screen by name, as the
 * order editor does for "TFrmProdutos". A screen missing from this list can't be opened by name.
 */
#include "TelasProducao.h"

#include "Telas.h"
#include "UnitRelProducao.h"
#include "UnitRelRepasseProducao.h"
#include "UnitCelulas.h"
#include "UnitDesempenhoCelulas.h"
#include "UnitGrafDesempenho.h"
#include "UnitOS.h"
#include "UnitRelDesempenho.h"
#include "UnitRepasse.h"

void registrarTelasProducao()
{
    registrarTela(QStringLiteral("TFrmRepasse"), [](QWidget* p) { return new TFrmRepasse(p); });
    registrarTela(QStringLiteral("TFrmRelRepasseProducao"), [](QWidget* p) { return new TFrmRelRepasseProducao(p); });
    registrarTela(QStringLiteral("TFrmOS"), [](QWidget* p) { return new TFrmOS(p); });
    registrarTela(QStringLiteral("TFrmCelulas"), [](QWidget* p) { return new TFrmCelulas(p); });
    registrarTela(QStringLiteral("TFrmDesempenhoCelulas"), [](QWidget* p) { return new TFrmDesempenhoCelulas(p); });
    registrarTela(QStringLiteral("TFrmRelDesempenho"), [](QWidget* p) { return new TFrmRelDesempenho(p); });
    registrarTela(QStringLiteral("TFrmGrafDesempenho"), [](QWidget* p) { return new TFrmGrafDesempenho(p); });
    registrarTela(QStringLiteral("TFrmRelProducao"), [](QWidget* p) { return new TFrmRelProducao(p); });
}
