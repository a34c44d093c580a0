/*
 * Runs one support SQL statement typed by a user: permitido gates it on the session's UTILITARIOS
 * flag, and executar runs the text and its audit row in one transaction, reporting any SqlError
 * through erro.
 */
#include "ConsoleSuporte.h"

#include "Sessao.h"

namespace ConsoleSuporte {

bool permitido(const Sessao& s)
{
    return s.UTILITARIOS;
}

bool ehLoginSuporte(const Sessao& s)
{
    return s.usuario == LoginSuporte;
}

Resultado executar(const QString& comando, const Sessao& s, QString* erro, Database& db)
{
    if (!permitido(s))
        return Resultado::Recusado;
    try {
        Transaction tx(db);
        Sql(comando, db).exec();
        RegistrarLog(QStringLiteral("Executou comando de Suporte -> ") + comando, db);
        tx.commit();
    } catch (const SqlError& e) {
        if (erro)
            *erro = e.message();
        return Resultado::Falhou;
    }
    return Resultado::Executado;
}

} // namespace ConsoleSuporte
