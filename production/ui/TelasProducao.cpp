#include "TelasProducao.h"

#include "Telas.h"

void registrarTelasProducao()
{
}
