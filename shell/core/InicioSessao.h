#pragma once
// What the session start does after the login, without widgets: the program and database
// version checks, the outside updater, the main pictures, the overdue marks, and the
// close password. The main window (TFrmQEV) runs them in order and shows the results.

#include "Sql.h"

#include <QDate>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>

class Parametros;
class QObject;
class TrabalhoDeFundo;
struct Sessao;

namespace InicioSessao {

// Compares two versions part by part (major, minor, release, build), each part read as a
// number from its digits ('-' and '/' are ignored, a missing part is 0): <0, 0 or >0.
int comparaVersoes(const QString& a, const QString& b);

// The outside updater in <pasta>/Atualizador (Tervalume, or Tervalume.exe), or empty.
QString atualizadorExterno(const QString& pasta);
// Starts it, detached and without arguments. False (with the reason) when there is none.
bool iniciaAtualizador(const QString& pasta, QString* erro = nullptr);

// This program against PARAMETROS.ULTIMA_VERSAO (the newest version that has run on this
// database). False when this program is older: the message is shown, the updater is
// started (or its absence told) and the program must end. An empty ULTIMA_VERSAO passes.
bool verificaVersao(const Parametros& p, const QString& versaoPrograma, const QString& pasta);
// Records this program's version as ULTIMA_VERSAO (table and cache), looking at the table
// again under a lock: two workstations starting together never put back an older version.
// False, with the cache holding the newer version now recorded, when another workstation
// has meanwhile recorded a newer one: this program is then the older and must end.
// Throws SqlError.
bool registraVersao(Parametros& p, const QString& versaoPrograma, Database& db = Database::session());

// PARAMETROS.SCRIPT against the lowest level this program accepts (Sessao::VersaoBDEXE).
// False when below: the message is shown and the program must end.
bool verificaScript(const Parametros& p);

// The built-in pictures used until (or unless) MODELO_IMG names picture files.
QImage imagemEmbutida(bool principal, const QSize& tamanho = QSize(1024, 640));
// MODELO_IMG '1': img/Orvalith4.jpg and img/Orvalith4_Tela.jpg; '2': img/ModeloExclusivo.jpg
// and img/ModeloExclusivo_Tela.jpg; '0' the built-in pictures; anything else changes
// nothing. A picture that can't be loaded leaves the one in place. Then the logo named by
// LOGO (a relative path is taken from the program's folder); a logo that can't be loaded
// leaves imgLogo as it was. Returns whether the logo was loaded.
bool carregaImagens(const Parametros& p, const QString& pasta, Sessao& s);

// Customers with an instalment due before today minus CLIENTE_ATRASO days and not settled,
// and pre-dated cheques due before today and not cleared, go from 'V' to 'A' (overdue).
// CLIENTE_ATRASO that is not a number, or is negative, counts as 0 days. Another workstation
// marking the same rows at the same moment is waited for. Returns how many of each it marked.
// Throws SqlError.
struct Marcas {
    int clientes = 0;
    int cheques = 0;
};
Marcas marcaAtrasados(const QDate& hoje, const QString& clienteAtraso, Database& db = Database::session());
// The same on a thread of its own, with a connection of its own to the database `db` is open
// on, so that the window that starts the session answers meanwhile (a store opened months
// after its last login marks thousands of customers). `pronta` gets the marks (or the
// database's refusal, for the user) on the thread of `contexto`, through its event loop.
// Without a second connection the marks are made at once on `db`.
void marcaAtrasadosAoFundo(TrabalhoDeFundo& fundo, Database& db, QObject* contexto, const QDate& hoje,
                           const QString& clienteAtraso, std::function<void(const Marcas&, const QString& erro)> pronta);
// Its two statements, each one UPDATE: a customer still 'V' is marked when the open lines
// (PARCELA_ABERTA, by customer and due date) hold one of theirs already due, and only the
// customers still 'V' are looked at (their status index); the cheques from those still to
// clear (SITUACAO 'V'). Neither reads the settled lines nor the cleared cheques however long
// the history grows.
QString comandoClientesAtrasados();
QString comandoChequesAtrasados();

// The close password typed against PARAMETROS.SENHA_FECHAR: compared upper-cased, against
// the salted hash when one is stored, or as text otherwise.
bool confereSenhaFechar(const QString& digitada, const QString& guardada);

} // namespace InicioSessao
