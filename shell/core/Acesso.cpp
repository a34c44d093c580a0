/*
 * Lists the active user logins and signs a user in by login and password, filling the session with
 * the user's id, login and permissions.
 */
#include "Acesso.h"
#include "Anulacoes.h"

#include "PasswordHash.h"
#include "Sessao.h"
#include "Sql.h"

namespace Acesso {

QStringList usuariosAtivos()
{
    Sql q(QStringLiteral("SELECT LOGIN FROM USUARIO WHERE ") + Anulacoes::naoAnulado("USUARIO.ID_USUARIO") + QStringLiteral(" ORDER BY LOGIN"));
    q.exec();
    QStringList r;
    while (q.next())
        r << q.text(QStringLiteral("LOGIN"));
    return r;
}

bool Entrar(const QString& login, const QString& senhaDigitada, Sessao& s)
{
    Sql q(QStringLiteral("SELECT ID_USUARIO, LOGIN, SENHA, INCLUI, ALTERA, EXCLUI, CONSULTA, IMPRIME, UTILITARIOS, "
                         "PARAMETROS, MOVIMENTOS, USUARIOS, ACESSO_TOTAL, RELATORIOS_PARTIC FROM USUARIO "
                         "WHERE ") + Anulacoes::naoAnulado("USUARIO.ID_USUARIO") + QStringLiteral(" AND LOGIN = :LOGIN"));
    q.bind(QStringLiteral("LOGIN"), login).exec();
    // The typed password is upper-cased before checking, so the case in which it was typed does
    // not matter.
    const QString senha = senhaDigitada.toUpper();
    int achadas = 0;
    int linha = -1;
    // Every row with this login is checked, not just the first, so duplicates can be counted.
    while (q.next()) {
        if (PasswordHash::verify(senha, q.text(QStringLiteral("SENHA")))) {
            ++achadas;
            linha = q.row();
        }
    }
    // Sign-in succeeds only when exactly one stored password matches; none or several refuse it.
    if (achadas != 1)
        return false;
    // The loop has read past the matching row, so the query goes back to it before the fields are
    // read.
    q.seek(linha);
    s.idUsuario = q.integer(QStringLiteral("ID_USUARIO"));
    s.usuario = q.text(QStringLiteral("LOGIN"));
    s.CarregaPermissoes(q);
    // Only a successful sign-in is logged.
    RegistrarLog(QStringLiteral("Acessou o Sistema"));
    return true;
}

} // namespace Acesso
