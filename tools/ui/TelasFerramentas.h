#pragma once
// Registers the maintenance tools' screens with the main window, by name (see Telas.h):
// "TFrmChat" (chat history), "TFrmTotalDeReg" (record counts), "TFrmSuporte" (support panel),
// "TFrmMigracaoBD" (migration from earlier programs, opened from the support panel),
// "TFrmUniaoBD" (union of two databases) and "TFrmBackup" (backup and restore, which is also
// the main window's backup hook).
void registrarTelasFerramentas();
