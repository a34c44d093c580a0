#pragma once
// Web pages and outside programs the main window starts (the consultation pages, the
// calculator). The program opens them with the desktop's browser and starts programs
// detached; tests replace both to read what would have been opened. A page or program that
// can't be started fails silently: the callers only learn whether it started.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

using AbridorEndereco = std::function<bool(const QUrl&)>;
using IniciadorPrograma = std::function<bool(const QString& programa, const QStringList& argumentos)>;

// Empty puts back the real one (QDesktopServices::openUrl / QProcess::startDetached).
void setAbridorEndereco(AbridorEndereco abridor);
void setIniciadorPrograma(IniciadorPrograma iniciador);

bool abrirEndereco(const QUrl& url);
bool iniciarPrograma(const QString& programa, const QStringList& argumentos = {});

// The operating system's calculator: the first of the usual calculator programs that starts.
bool iniciarCalculadora();
