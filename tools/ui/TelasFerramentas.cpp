#include "TelasFerramentas.h"

#include "Telas.h"
#include "UnitChat.h"
#include "UnitTotalDeReg.h"

void registrarTelasFerramentas()
{
    registrarTela(QStringLiteral("TFrmChat"), [](QWidget* p) { return new TFrmChat(p); });
    registrarTela(QStringLiteral("TFrmTotalDeReg"), [](QWidget* p) { return new TFrmTotalDeReg(p); });
}
