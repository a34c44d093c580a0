#include "LogConsulta.h"

namespace LogConsulta {

namespace {
const QString colunas = QStringLiteral("SELECT ID_LOG, USUARIO, OPERACAO, DATA, HORA FROM LOG ");
// Rows written in the same second keep the order they were written in.
const QString ordemLista = QStringLiteral("DATA, HORA, ID_LOG");
const QString ordem = QStringLiteral(" ORDER BY ") + ordemLista;
} // namespace

ListQuery lista()
{
    return {colunas, {}, ordemLista};
}

ListQuery listaPorUsuario(const QString& usuario)
{
    const QString u = usuario.isNull() ? QStringLiteral("") : usuario;
    return {colunas + QStringLiteral("WHERE USUARIO = :U"), [u](Sql& q) { q.bind(QStringLiteral("U"), u); }, ordemLista};
}

ListQuery listaPorData(const QDate& data)
{
    return {colunas + QStringLiteral("WHERE DATA = :D"), [data](Sql& q) { q.bind(QStringLiteral("D"), data); }, ordemLista};
}

Sql todos(Database& db)
{
    Sql q(colunas + ordem, db);
    q.exec();
    return q;
}

Sql porUsuario(const QString& usuario, Database& db)
{
    Sql q(colunas + QStringLiteral("WHERE USUARIO = :U") + ordem, db);
    q.bind(QStringLiteral("U"), usuario.isNull() ? QStringLiteral("") : usuario).exec();
    return q;
}

Sql porData(const QDate& data)
{
    Sql q(colunas + QStringLiteral("WHERE DATA = :D") + ordem);
    q.bind(QStringLiteral("D"), data).exec();
    return q;
}

Sql logins()
{
    Sql q(QStringLiteral("SELECT LOGIN FROM USUARIO ORDER BY LOGIN"));
    q.exec();
    return q;
}

Sql usuarios()
{
    Sql q(QStringLiteral("SELECT ID_USUARIO, LOGIN FROM USUARIO ORDER BY LOGIN"));
    q.exec();
    return q;
}

Sql relatorio(const std::optional<QString>& usuario, Database& db)
{
    if (!usuario)
        return todos(db);
    return porUsuario(*usuario, db);
}

} // namespace LogConsulta
