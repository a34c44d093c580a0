#pragma once
// Screens of the later subsystems are opened from the main window by name: each subsystem
// registers its screens at start-up (the program's main), so the shell does not depend on them.

#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QWidget;

using FabricaTela = std::function<QDialog*(QWidget* parent)>;

void registrarTela(const QString& nome, FabricaTela fabrica);
bool telaRegistrada(const QString& nome);
// The names of every registered screen, sorted.
QStringList telasRegistradas();
// A factory may refuse to create its screen (a right the user lacks): it tells the user why
// and returns nullptr.
// Creates the screen, opens it modally and releases it. False when no such screen exists or
// its factory refused.
bool abrirTela(const QString& nome, QWidget* parent = nullptr);
// Creates the screen without opening it, for a caller that sets something on it first; the
// caller opens it (openModal) and releases it. nullptr when no such screen exists or its
// factory refused.
QDialog* criarTela(const QString& nome, QWidget* parent = nullptr);
