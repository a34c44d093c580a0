#pragma once
// Web pages and outside programs the main window starts (the consultation pages, the
// calculator). The program opens them with the desktop's browser and starts programs
// detached; tests replace both to read what would have been opened. When nothing could be
// started the caller gets a message for the user in `erro`.

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

using AbridorEndereco = std::function<bool(const QUrl&)>;
using IniciadorPrograma = std::function<bool(const QString& programa, const QStringList& argumentos)>;

// Empty puts back the real one (QDesktopServices::openUrl / QProcess::startDetached).
void setAbridorEndereco(AbridorEndereco abridor);
void setIniciadorPrograma(IniciadorPrograma iniciador);

bool abrirEndereco(const QUrl& url, QString* erro = nullptr);
// What the user is told when a page could not be opened.
QString enderecoNaoAberto(const QUrl& url);
bool iniciarPrograma(const QString& programa, const QStringList& argumentos = {});

// The desktop calculators looked for, in order of preference (a fixed list: nothing typed
// reaches it).
const QStringList& calculadorasConhecidas();
// The operating system's calculator: the first installed one of calculadorasConhecidas(),
// found on the PATH and started by its full path.
bool iniciarCalculadora(QString* erro = nullptr);
