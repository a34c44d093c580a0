#pragma once
// The login: the list of active users and the check of a login and password against
// USUARIO. Passwords are compared upper-cased (as they are typed and kept) against the
// salted hash in USUARIO.SENHA.

#include <QString>
#include <QStringList>

struct Sessao;

namespace Acesso {

// Logins of the users not recorded in the recycle bin, in login order. Throws SqlError.
QStringList usuariosAtivos();

// True when exactly one active user has this login and this password. The session then
// holds the user and its eleven rights, and the audit row "Acessou o Sistema" is written.
// Any other count (none, or two rows with the same login and password) refuses the login
// and leaves the session as it was. Throws SqlError.
bool Entrar(const QString& login, const QString& senhaDigitada, Sessao& s);

} // namespace Acesso
