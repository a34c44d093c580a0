#pragma once
// Registers the shell's screens with the main window, by name (see Telas.h).

// "TFrmUsuarios": users and rights.
void registrarTelasUsuarios();
