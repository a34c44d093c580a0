#pragma once
// Registers this subsystem's screens with the main window, by name (see Telas.h).

void registrarTelasPagar();
