#pragma once
// Reading the internal chat back for the history viewer: every message, one login's
// conversations, or one day's messages, oldest first. It only reads.

#include "Sql.h"

#include <QDate>
#include <QString>

namespace HistoricoChat {

// Every CHAT row (ID_CHAT, ID_USUARIO_ENVIO, ID_USUARIO_RECEB, MENSAGEM, DATA, HORA, LIDA)
// by date and time.
Sql todas();
// The messages a login sent or received, by date and time. An empty login lists nothing.
Sql doUsuario(const QString& login);
// The messages of one calendar day, of every login, by time.
Sql doDia(const QDate& data);

// Logins for the viewer's user choice (deleted users included), by login.
Sql logins();

} // namespace HistoricoChat
