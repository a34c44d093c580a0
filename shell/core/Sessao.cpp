/*
 * Keeps the one session object of the run, fills its rights from a USUARIO row, and writes audit
 * rows stamped with that session's user and the clock's time.
 */
#include "Sessao.h"

#include "Clock.h"

Sessao& Sessao::atual()
{
    // Function-local static: built on the first call and shared by all later calls.
    static Sessao s;
    return s;
}

void Sessao::CarregaPermissoes(const Sql& linha)
{
    const auto direito = [&](const char* coluna) { return linha.text(QLatin1String(coluna)) == QLatin1String("S"); };
    INCLUI = direito("INCLUI");
    ALTERA = direito("ALTERA");
    EXCLUI = direito("EXCLUI");
    CONSULTA = direito("CONSULTA");
    IMPRIME = direito("IMPRIME");
    UTILITARIOS = direito("UTILITARIOS");
    PARAMETROS = direito("PARAMETROS");
    MOVIMENTOS = direito("MOVIMENTOS");
    USUARIOS = direito("USUARIOS");
    ACESSO_TOTAL = direito("ACESSO_TOTAL");
    RELATORIOS_PARTIC = direito("RELATORIOS_PARTIC");
}

void RegistrarLog(const QString& operacao, Database& db)
{
    const QDateTime agora = Clock::now();
    // The user is cut to 10 characters and the text to 250. Both go as bound parameters, so
    // apostrophes need no escaping.
    Sql(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES (:USUARIO, :OPERACAO, :DATA, :HORA)"), db)
        .bind(QStringLiteral("USUARIO"), Sessao::atual().usuario.left(10))
        .bind(QStringLiteral("OPERACAO"), operacao.left(250))
        .bind(QStringLiteral("DATA"), agora.date())
        .bind(QStringLiteral("HORA"), agora.time())
        .exec();
}
