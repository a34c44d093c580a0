#pragma once
// The session: who is logged in and what they may do, this workstation's kind, the flags
// the screens hand each other through the session, the cached parameters row, the main
// pictures, and the audit log that every action writes through RegistrarLog.
//
// Sessao::atual() is the one session of the run. The main window (TFrmQEV) shows it; the
// screens read and write it here, so they work the same with or without a main window.

#include "Parametros.h"
#include "Sql.h"

#include <QDate>
#include <QImage>
#include <QString>

struct Sessao {
    int idUsuario = 0;
    QString usuario; // login shown in the status bar and written into every user column

    // Rights of the logged-in user.
    bool INCLUI = false, ALTERA = false, EXCLUI = false, CONSULTA = false, IMPRIME = false,
         UTILITARIOS = false, PARAMETROS = false, MOVIMENTOS = false, USUARIOS = false,
         ACESSO_TOTAL = false, RELATORIOS_PARTIC = false;

    QString auxTipoPC; // line 2 of Param.ini: CAIXA, VENDA, CREDI or NORMA (a user with full access works as NORMA)
    QString auxNomePC; // line 3 of Param.ini: SERVIDOR marks the machine that backs the database up

    bool CaixaSucesso = false;  // outcome of the last ControleCaixa; callers write their rows only when true
    QString RealizarBackup;     // "S": the backup screen backs up at once and ends the program
    bool ModoPonto = false;     // the user logged in to punch the time clock (kiosk)
    bool FotoOculta = false;    // true while the time-clock punch screen is open
    QDate Data_Abertura;        // day of the last time-clock slot check (set when the session starts)
    bool Ponto_Vazio = false;   // no time-clock slot exists for today
    bool Alertas = false;       // the alerts tree holds something to see

    // The lowest database script level this program accepts.
    static constexpr int VersaoBDEXE = 232;

    // The cached PARAMETROS row; tParametros() below is the short way to it.
    Parametros tParametros;

    // Main pictures, chosen by PARAMETROS.MODELO_IMG when the parameters are loaded:
    // imgPrincipal the main window's picture, imgPadrao the background every screen copies
    // into its own, imgLogo the store's logo for report title bands (null when there is none).
    QImage imgPrincipal;
    QImage imgPadrao;
    QImage imgLogo;

    // Copies the eleven rights of a USUARIO row: each is true exactly when its column holds 'S'.
    void CarregaPermissoes(const Sql& linha);
    bool ehServidor() const { return auxNomePC == QLatin1String("SERVIDOR"); }
    // Back to an empty session (nobody logged in, nothing loaded).
    void limpar() { *this = Sessao(); }

    static Sessao& atual();
};

// The session's cached parameters row.
inline Parametros& tParametros() { return Sessao::atual().tParametros; }

// Writes one audit row: the session's user, the clock's date and time, and the text as
// given (any character, apostrophes included). Runs inside the caller's transaction when
// there is one, so the row stands or falls with the change it describes. Throws SqlError.
void RegistrarLog(const QString& operacao, Database& db = Database::session());
