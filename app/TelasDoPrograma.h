#pragma once
// The screens the main window opens by name: every subsystem registers its own. The program's
// main calls this at start-up; a test that goes over every screen calls the same.

#include "TelasCatalogo.h"
#include "TelasFerramentas.h"
#include "TelasPagar.h"
#include "TelasPessoal.h"
#include "TelasProducao.h"
#include "TelasReceivables.h"
#include "TelasShell.h"
#include "TelasVendas.h"

inline void registrarTelasDoPrograma()
{
    registrarTelasShell();
    registrarTelasCatalogo();
    registrarTelasReceivables();
    registrarTelasFerramentas();
    registrarTelasVendas();
    registrarTelasPagar();
    registrarTelasProducao();
    registrarTelasPessoal();
}
