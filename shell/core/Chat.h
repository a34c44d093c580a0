#pragma once
// The internal chat between the logins of one database (table CHAT): sending a message,
// the unread messages the main window polls every second, the list its chat panel shows,
// and marking a login's received messages as read when the panel is hidden.
//
// A message stays unread (LIDA 'N') until its receiver hides the chat panel; the sender
// keeps seeing it in the panel's list until then.

#include "Sql.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace Chat {

struct Mensagem {
    int id = 0;
    QString envio;     // ID_USUARIO_ENVIO
    QString receb;     // ID_USUARIO_RECEB
    QString mensagem;
    QDate data;
    QTime hora;
};

// Whether the login has any unread message addressed to it. Throws SqlError.
bool temNaoLidas(const QString& login, Database& db = Database::session());

// Unread messages the login sent or received, in the order they were sent. Throws SqlError.
QList<Mensagem> naoLidas(const QString& login, Database& db = Database::session());

// The text of the panel's message list for that login: for each message one heading line
// ("Enviada para: <receiver>, <date> às <time>" for a message it sent, "Recebida de:
// <sender>, <date> às <time>" for one it received) and the message after ten blanks; a
// message to oneself appears twice.
QString textoMensagens(const QList<Mensagem>& mensagens, const QString& login);

// Sends a message: one CHAT row, unread, dated with the given moment (the sending
// workstation's clock). The database refuses a message longer than 250 characters. Throws
// SqlError.
void enviar(const QString& de, const QString& para, const QString& mensagem,
            const QDateTime& quando, Database& db = Database::session());

// Every message addressed to the login becomes read. Returns how many. Throws SqlError.
int marcarLidas(const QString& login, Database& db = Database::session());

// Logins a message can be sent to: users not deleted, in login order. Throws SqlError.
QStringList loginsAtivos(Database& db = Database::session());

} // namespace Chat
