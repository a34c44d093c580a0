/*
 * Reads and writes the CHAT table of messages between logins, whose LIDA letter is 'N' until the
 * receiver marks it 'S'. It checks quickly for unread messages, loads the unread ones a login sent
 * or received, formats them as text, inserts a new one and marks received ones read. Every query
 * runs on the Database passed in.
 */
#include "Chat.h"
#include "Anulacoes.h"

namespace Chat {

bool temNaoLidas(const QString& login, Database& db)
{
    // FIRST 1 stops at the first match. Only messages received by the login count here, unlike
    // naoLidas.
    Sql q(QStringLiteral("SELECT FIRST 1 ID_CHAT FROM CHAT WHERE LIDA = 'N' AND ID_USUARIO_RECEB = :LOGIN"), db);
    q.bind(QStringLiteral("LOGIN"), login).exec();
    return !q.isEmpty();
}

QList<Mensagem> naoLidas(const QString& login, Database& db)
{
    // Messages the login sent also come back while their receiver has not read them, in ID_CHAT
    // order.
    Sql q(QStringLiteral("SELECT ID_CHAT, ID_USUARIO_ENVIO, ID_USUARIO_RECEB, MENSAGEM, DATA, HORA "
                         "FROM CHAT WHERE LIDA = 'N' "
                         "AND (ID_USUARIO_ENVIO = :LOGIN OR ID_USUARIO_RECEB = :LOGIN) "
                         "ORDER BY ID_CHAT"),
          db);
    q.bind(QStringLiteral("LOGIN"), login).exec();
    QList<Mensagem> l;
    while (q.next()) {
        Mensagem m;
        m.id = q.integer(QStringLiteral("ID_CHAT"));
        m.envio = q.text(QStringLiteral("ID_USUARIO_ENVIO"));
        m.receb = q.text(QStringLiteral("ID_USUARIO_RECEB"));
        m.mensagem = q.text(QStringLiteral("MENSAGEM"));
        m.data = q.date(QStringLiteral("DATA"));
        m.hora = q.time(QStringLiteral("HORA"));
        l << m;
    }
    return l;
}

QString textoMensagens(const QList<Mensagem>& mensagens, const QString& login)
{
    // Ten spaces indent each message body under its header line.
    const QString recuo(10, u' ');
    QString t;
    auto linha = [&](const QString& cabeca, const QString& quem, const Mensagem& m) {
        t += cabeca + quem + QStringLiteral(", ") + m.data.toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral(" às ") + m.hora.toString(QStringLiteral("hh:mm:ss")) + u'\n'
             + recuo + m.mensagem + u'\n';
    };
    for (const Mensagem& m : mensagens) {
        // Both tests hold for a message a login sent to itself, so it appears twice: once as
        // "Enviada para" and once as "Recebida de".
        if (m.envio == login)
            linha(QStringLiteral("Enviada para: "), m.receb, m);
        if (m.receb == login)
            linha(QStringLiteral("Recebida de: "), m.envio, m);
    }
    return t;
}

void enviar(const QString& de, const QString& para, const QString& mensagem, const QDateTime& quando, Database& db)
{
    Sql(QStringLiteral("INSERT INTO CHAT (ID_USUARIO_ENVIO, ID_USUARIO_RECEB, MENSAGEM, DATA, HORA, LIDA) "
                       "VALUES (:DE, :PARA, :MENSAGEM, :DATA, :HORA, 'N')"),
        db)
        .bind(QStringLiteral("DE"), de)
        .bind(QStringLiteral("PARA"), para)
        .bind(QStringLiteral("MENSAGEM"), mensagem)
        .bind(QStringLiteral("DATA"), quando.date())
        .bind(QStringLiteral("HORA"), QTime(quando.time().hour(), quando.time().minute(), quando.time().second()))
        .exec();
}

int marcarLidas(const QString& login, Database& db)
{
    // Returns how many rows were marked. Sent messages stay unread until their receiver runs this.
    return Sql(QStringLiteral("UPDATE CHAT SET LIDA = 'S' WHERE ID_USUARIO_RECEB = :LOGIN AND LIDA = 'N'"), db)
        .bind(QStringLiteral("LOGIN"), login)
        .exec()
        .rowsAffected();
}

QStringList loginsAtivos(Database& db)
{
    // The condition from Anulacoes::naoAnulado on the user id decides which logins are listed.
    Sql q(QStringLiteral("SELECT LOGIN FROM USUARIO "
                         "WHERE ") + Anulacoes::naoAnulado("USUARIO.ID_USUARIO") + QStringLiteral(" "
                         "ORDER BY LOGIN"),
          db);
    q.exec();
    QStringList l;
    while (q.next())
        l << q.text(QStringLiteral("LOGIN"));
    return l;
}

} // namespace Chat
