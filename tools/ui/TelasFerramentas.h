#pragma once
// Registers the maintenance tools' screens with the main window, by name (see Telas.h):
// "TFrmChat" (chat history) and "TFrmTotalDeReg" (record counts).
void registrarTelasFerramentas();
