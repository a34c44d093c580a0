#include "HistoricoChat.h"

namespace HistoricoChat {

namespace {
const QString colunas = QStringLiteral(
    "SELECT ID_CHAT, ID_USUARIO_ENVIO, ID_USUARIO_RECEB, MENSAGEM, DATA, HORA, LIDA FROM CHAT ");
// Messages sent in the same second keep the order they were written in.
const QString ordem = QStringLiteral(" ORDER BY DATA, HORA, ID_CHAT");
} // namespace

Sql todas()
{
    Sql q(colunas + ordem);
    q.exec();
    return q;
}

Sql doUsuario(const QString& login)
{
    // No login chosen lists nothing (not the rows whose sender or receiver is blank).
    if (login.isEmpty()) {
        Sql q(colunas + QStringLiteral("WHERE 1 = 0") + ordem);
        q.exec();
        return q;
    }
    Sql q(colunas + QStringLiteral("WHERE ID_USUARIO_ENVIO = :L OR ID_USUARIO_RECEB = :L") + ordem);
    q.bind(QStringLiteral("L"), login).exec();
    return q;
}

Sql doDia(const QDate& data)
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

} // namespace HistoricoChat
