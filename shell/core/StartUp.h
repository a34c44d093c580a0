#pragma once
// Start-up, from the launch to the main window: the local start file Param.ini, the
// first-run choice of the database, the pending update, the splash's steps (temporary
// files, required folders and files, the database connection). Each step is a function
// with a result; messages go through the dialog seam. The forms (TFrmLocalizaBD,
// TFrmSplash) only show the steps' progress.

#include "ParamIni.h"

#include <QString>
#include <QStringList>

struct TDM;

// The common tail of every "missing file" message.
extern const QString kTailArquivoFaltando;

class StartUp {
public:
    explicit StartUp(const QString& pastaPrograma = programFolder());

    QString pasta() const { return m_pasta; }
    QString arquivoParamIni() const;
    bool temParamIni() const;

    // Reads Param.ini (a missing line reads as empty text).
    void carregaParamIni();
    const ParamIni& param() const { return m_param; }
    // The three lines as held (what the splash's memo shows).
    QStringList linhasParamIni() const;

    // ---- pending update: Atualizador/new.rar
    QString arquivoAtualizacao() const;
    bool temAtualizacao() const;
    // The program file that an update replaces; the running program's by default.
    void setArquivoPrograma(const QString& caminho) { m_programa = caminho; }
    QString arquivoPrograma() const { return m_programa; }
    // Installs the update: the archive's files go into the program's folder with their
    // folders (all of them or, on any failure, none), the current program file is kept as
    // old.exe and new.exe takes its place. Shows the messages. True when installed.
    // Either way the program ends afterwards.
    bool instalaAtualizacao();

    // ---- the splash's steps
    // Gauge 1: deletes atual.txt.
    void limpezaTemporarios();
    // Gauge 10: creates the missing folders, then checks every required file; one message
    // per missing item, in order. False when something is missing.
    bool verificaArquivosEPastas();
    // Gauge 50: opens the data module's connection with line 1 as the database and makes
    // it the session's. False (with the message shown) when it can't be opened.
    bool iniciaBancoDeDados(TDM& dm);

    bool falhou() const { return m_falhou; }

    // The folders start-up creates, in order, and the files it requires (paths under the
    // program's folder).
    static QStringList pastasNecessarias();
    static QStringList arquivosNecessarios();

    // Line 1 names a file on this machine (the embedded engine), not host:path on a server.
    static bool bancoLocal(const QString& linha1);

private:
    QString m_pasta;
    QString m_programa;
    ParamIni m_param;
    bool m_falhou = false;
};

// Why the database could not be opened, in the user's words, from the engine's own text
// (which is never shown) and the database named by Param.ini.
QString motivoConexao(const QString& textoMotor, const QString& banco);

// First run: the database path as typed or picked. Surrounding double quotes (a browse
// dialog's quoted path with blanks) are taken off; anything else stays as typed.
QString LimpaCaminhoBanco(const QString& texto);

// First run: writes Param.ini with one line, the database path. False when it can't be written.
bool GravaParamIniPrimeiraVez(const QString& pastaPrograma, const QString& caminhoBanco, QString* erro = nullptr);
