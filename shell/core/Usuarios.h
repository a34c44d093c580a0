#pragma once
// Users and their rights: the USUARIO rows the administration screen lists, and its writes.
// The first user (key 1) is never listed; users recorded in ANULACAO are deleted.
// Passwords are kept as salted hashes of the upper-cased password, never as typed.

#include "Sql.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace Usuarios {

inline constexpr int QtdDireitos = 11;
// One flag per right, in the order of colunasDireitos().
using Direitos = std::array<bool, QtdDireitos>;

// The eleven right columns in the table's order, which is also the order of the rights panel:
// INCLUI, ALTERA, EXCLUI, CONSULTA, IMPRIME, UTILITARIOS, PARAMETROS, MOVIMENTOS, USUARIOS,
// ACESSO_TOTAL, RELATORIOS_PARTIC.
const QStringList& colunasDireitos();

// The listed users: ID_USUARIO, LOGIN and the eleven rights (no password), by key, without
// key 1 and without the deleted ones. Throws SqlError.
Sql listar();

// Reads the rights of the current row of a query holding the eleven columns: each is true
// exactly when its column holds 'S'.
Direitos direitosDaLinha(const Sql& linha);

// Whether any user row (deleted ones and key 1 included) has exactly this login.
bool loginExiste(const QString& login);

// The hash kept for a typed password (compared upper-cased, as it is typed).
QString hashSenha(const QString& senha);

// Each write runs in one transaction with its audit row. Throw SqlError.
// A new user with no rights (they stay empty, that is refused). Returns the new key, or
// nullopt when some user row (deleted ones included) already has the login: nothing is
// written. Two workstations creating the same login at once: one of them gets nullopt.
std::optional<int> incluir(const QString& login, const QString& senha);
// Changes the login; the password only when a new one is given (otherwise the stored hash
// stays). Returns false, writing nothing, when another user that is not deleted already
// has the login (two users with one login could neither of them log in).
bool alterar(int id, const QString& login, const std::optional<QString>& novaSenha);
// Records the user in ANULACAO.
void excluir(int id, const QString& login);
// How a user is found and deleted, for the shared rule of the writes by key: a save of one
// deleted or gone meanwhile throws RegistroAusente, a second deletion RegistroJaExcluido;
// nothing is written.
const Cadastro& cadastro();
// Writes the eleven rights as 'S' or 'N'.
void gravarDireitos(int id, const QString& login, const Direitos& direitos);

} // namespace Usuarios
