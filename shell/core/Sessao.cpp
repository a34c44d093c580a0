#include "Sessao.h"

#include "Clock.h"

Sessao& Sessao::atual()
{
    static Sessao s;
    return s;
}

void RegistrarLog(const QString& operacao, Database& db)
{
    const QDateTime agora = Clock::now();
    Sql(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) VALUES (:USUARIO, :OPERACAO, :DATA, :HORA)"), db)
        .bind(QStringLiteral("USUARIO"), Sessao::atual().usuario.left(10))
        .bind(QStringLiteral("OPERACAO"), operacao.left(250))
        .bind(QStringLiteral("DATA"), agora.date())
        .bind(QStringLiteral("HORA"), agora.time())
        .exec();
}
