#pragma once
// Registers the shell's screens with the main window (opened by name through abrirTela).

void registrarTelasUsuarios();
// Every screen of the shell: users, parameters, recycle bin, audit log, about box, alerts.
void registrarTelasShell();
