#include "TelasProducao.h"

#include "Telas.h"
#include "UnitRelProducao.h"
#include "UnitRelRepasseProducao.h"
#include "UnitRepasse.h"

void registrarTelasProducao()
{
    registrarTela(QStringLiteral("TFrmRepasse"), [](QWidget* p) { return new TFrmRepasse(p); });
    registrarTela(QStringLiteral("TFrmRelRepasseProducao"), [](QWidget* p) { return new TFrmRelRepasseProducao(p); });
    registrarTela(QStringLiteral("TFrmRelProducao"), [](QWidget* p) { return new TFrmRelProducao(p); });
}
