/*
 * Reads and writes USUARIO rows for the user-administration screen. One fixed list of right
 * columns drives the listing query, the reading of a row into Direitos and the generated rights
 * update, so index i names the same column everywhere. Login writes run through writeIfFree under
 * a single lock name, paired with a duplicate test. Key writes first pass exigirRegistro with
 * cadastro(), and each write adds its RegistrarLog audit row.
 */
#include "Usuarios.h"
#include "Anulacoes.h"

#include "Concurrency.h"
#include "PasswordHash.h"
#include "Sessao.h"

namespace Usuarios {

// Built once, on the first call. Its order must match the Direitos indices, because
// direitosDaLinha and gravarDireitos both index this list by position.
const QStringList& colunasDireitos()
{
    static const QStringList c{
        QStringLiteral("INCLUI"),      QStringLiteral("ALTERA"),     QStringLiteral("EXCLUI"),
        QStringLiteral("CONSULTA"),    QStringLiteral("IMPRIME"),    QStringLiteral("UTILITARIOS"),
        QStringLiteral("PARAMETROS"),  QStringLiteral("MOVIMENTOS"), QStringLiteral("USUARIOS"),
        QStringLiteral("ACESSO_TOTAL"), QStringLiteral("RELATORIOS_PARTIC")};
    return c;
}

Sql listar()
{
    // Key 1 is filtered out here and deleted users through the shared ANULACAO condition; no
    // password column is selected.
    Sql q(QStringLiteral("SELECT ID_USUARIO, LOGIN, ") + colunasDireitos().join(QStringLiteral(", "))
          + QStringLiteral(" FROM USUARIO "
                           "WHERE ID_USUARIO <> 1 "
                           "AND ") + Anulacoes::naoAnulado("USUARIO.ID_USUARIO") + QStringLiteral(" "
                           "ORDER BY ID_USUARIO"));
    q.exec();
    return q;
}

Direitos direitosDaLinha(const Sql& linha)
{
    Direitos d{};
    for (int i = 0; i < QtdDireitos; ++i)
        d[i] = linha.text(colunasDireitos()[i]) == QLatin1String("S");
    return d;
}

bool loginExiste(const QString& login)
{
    // Counts every row, deleted users and key 1 included, so incluir refuses any login that has
    // ever been stored.
    Sql q(QStringLiteral("SELECT COUNT(*) AS N FROM USUARIO WHERE LOGIN = :L"));
    q.bind(QStringLiteral("L"), login).exec();
    q.next();
    return q.integer(QStringLiteral("N")) > 0;
}

QString hashSenha(const QString& senha)
{
    // Upper-casing first means 'abc' and 'ABC' give the hash the same input, so the password's
    // letter case never matters.
    return PasswordHash::make(senha.toUpper());
}

namespace {
// Logins are checked and written one workstation at a time.
const QString travaLogin = QStringLiteral("USUARIO.LOGIN");
} // namespace

std::optional<int> incluir(const QString& login, const QString& senha)
{
    int id = 0;
    const bool livre = writeIfFree(travaLogin, QStringLiteral("O usuário não foi cadastrado"),
                                   [&] { return loginExiste(login); },
                                   [&] {
                                       Sql ins(QStringLiteral("INSERT INTO USUARIO (LOGIN, SENHA) VALUES (:L, :S) "
                                                              "RETURNING ID_USUARIO"));
                                       ins.bind(QStringLiteral("L"), login).bind(QStringLiteral("S"), hashSenha(senha)).exec();
                                       ins.next();
                                       id = ins.integer(QStringLiteral("ID_USUARIO"));
                                       RegistrarLog(QStringLiteral("Incluiu Usuário -> ") + login);
                                   });
    return livre ? std::optional<int>(id) : std::nullopt;
}

const Cadastro& cadastro()
{
    // The first text locks the user's row and reports it as not deleted; the second looks for an
    // ANULACAO row with the same key :K.
    static const Cadastro c{QStringLiteral("SELECT 'N' AS EXCLUIDO FROM USUARIO WHERE ID_USUARIO = :K WITH LOCK"),
                            QStringLiteral("SELECT FIRST 1 1 FROM ANULACAO WHERE ID_USUARIO = :K")};
    return c;
}

bool alterar(int id, const QString& login, const std::optional<QString>& novaSenha)
{
    // Unlike loginExiste, this skips the user's own row and deleted users, so keeping the same
    // login or taking a deleted user's login is allowed.
    const auto deOutroAtivo = [&] {
        Sql outro(QStringLiteral("SELECT COUNT(*) AS N FROM USUARIO WHERE LOGIN = :L AND ID_USUARIO <> :ID "
                                 "AND ID_USUARIO NOT IN (SELECT ID_USUARIO FROM ANULACAO)"));
        outro.bind(QStringLiteral("L"), login).bind(QStringLiteral("ID"), id).exec();
        outro.next();
        return outro.integer(QStringLiteral("N")) > 0;
    };
    return writeIfFree(travaLogin, QStringLiteral("O usuário não foi alterado"), deOutroAtivo, [&] {
        // Runs inside the guarded write, so a user deleted after the screen loaded throws before
        // either update runs.
        exigirRegistro(cadastro(), id, Escrita::Alterar);
        if (novaSenha) {
            Sql(QStringLiteral("UPDATE USUARIO SET LOGIN = :L, SENHA = :S WHERE ID_USUARIO = :ID"))
                .bind(QStringLiteral("L"), login)
                .bind(QStringLiteral("S"), hashSenha(*novaSenha))
                .bind(QStringLiteral("ID"), id)
                .exec();
        } else {
            Sql(QStringLiteral("UPDATE USUARIO SET LOGIN = :L WHERE ID_USUARIO = :ID"))
                .bind(QStringLiteral("L"), login)
                .bind(QStringLiteral("ID"), id)
                .exec();
        }
        RegistrarLog(QStringLiteral("Atualizou Usuário -> ") + login);
    });
}

void excluir(int id, const QString& login)
{
    // The commit is reached only when the check, the ANULACAO insert and the audit row all
    // succeed; the USUARIO row itself stays.
    Transaction tx;
    exigirRegistro(cadastro(), id, Escrita::Excluir);
    Sql(QStringLiteral("INSERT INTO ANULACAO (ID_USUARIO) VALUES (:ID)")).bind(QStringLiteral("ID"), id).exec();
    RegistrarLog(QStringLiteral("Excluiu Usuário -> ") + login);
    tx.commit();
}

void gravarDireitos(int id, const QString& login, const Direitos& direitos)
{
    // The text built here is UPDATE USUARIO SET INCLUI = :D0, ALTERA = :D1, ... RELATORIOS_PARTIC
    // = :D10 WHERE ID_USUARIO = :ID.
    QString texto = QStringLiteral("UPDATE USUARIO SET ");
    for (int i = 0; i < QtdDireitos; ++i) {
        if (i > 0)
            texto += QStringLiteral(", ");
        // Column names come from the fixed list above; the values are bound.
        texto += colunasDireitos()[i] + QStringLiteral(" = :D") + QString::number(i);
    }
    texto += QStringLiteral(" WHERE ID_USUARIO = :ID");
    Transaction tx;
    exigirRegistro(cadastro(), id, Escrita::Alterar);
    Sql q(texto);
    for (int i = 0; i < QtdDireitos; ++i)
        q.bindFlag(QStringLiteral("D") + QString::number(i), direitos[i]);
    q.bind(QStringLiteral("ID"), id).exec();
    RegistrarLog(QStringLiteral("Atualizou Permissões do Usuário -> ") + login);
    tx.commit();
}

} // namespace Usuarios
