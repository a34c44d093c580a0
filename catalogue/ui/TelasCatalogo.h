#pragma once
// Registers the catalogue's screens with the main window.
void registrarTelasCatalogo();
