#pragma once
// What the time-clock tests share: the clock's settings, employees with a password and a
// schedule, slots and punches written straight into PONTO, and rows read back.

#include "FixturesPessoal.h"
#include "PasswordHash.h"
#include "Ponto.h"

#include <QDate>
#include <QTime>

namespace fixtures {

inline QTime h(const char* t)
{
    const QString s = QString::fromLatin1(t);
    return QTime::fromString(s, s.size() > 5 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
}

// PONTO_DEFINIDO, INTERVALO_PONTO, FOTO_PONTO and the two tolerances, then the cache reloaded.
inline void configurarPonto(bool definido, bool intervalo = false, bool foto = false, const char* tp = "00:10",
                            const char* ta = "00:15")
{
    executar("UPDATE PARAMETROS SET PONTO_DEFINIDO = :D, INTERVALO_PONTO = :I, FOTO_PONTO = :F, TOLERANCIA_PONTO = :TP, "
             "TOLERANCIA_ATRASO = :TA",
             {{"D", QString(definido ? "S" : "N")}, {"I", QString(intervalo ? "S" : "N")}, {"F", QString(foto ? "S" : "N")},
              {"TP", h(tp)}, {"TA", h(ta)}});
    tParametros().carregar();
}

// The password as the employee register keeps it: a salted hash of the upper-cased typing.
inline void senhaPonto(const QString& chave, const QString& senha)
{
    executar("UPDATE FUNCIONARIO SET SENHA_PONTO = :S WHERE ID_FUNCIONARIO = :K",
             {{"S", PasswordHash::make(senha.toUpper())}, {"K", chave}});
}

inline void cargaHoraria(const QString& chave, const char* dia, const char* sab = "00:00", const char* dom = "00:00")
{
    executar("UPDATE FUNCIONARIO SET CARGA_HORARIA_DIA = :D, CARGA_HORARIA_SAB = :S, CARGA_HORARIA_DOM = :O "
             "WHERE ID_FUNCIONARIO = :K",
             {{"D", h(dia)}, {"S", h(sab)}, {"O", h(dom)}, {"K", chave}});
}

// An open slot; gives its key.
inline int vaga(const QString& func, const QDate& dia, const char* hora, const char* tipo)
{
    Sql q("INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO) VALUES (:K, :D, :H, :T) RETURNING ID_PONTO");
    q.bind("K", func).bind("D", dia).bind("H", h(hora)).bind("T", QString::fromLatin1(tipo));
    {
        Transaction tx;
        q.exec();
        tx.commit();
    }
    q.next();
    return q.integer(0);
}

// A scheduled row punched at `marcada` (or, with auto 'S', closed by the program).
inline int batida(const QString& func, const QDate& dia, const char* definida, const char* tipo, const char* marcada,
                  const char* autom = "N", const char* abonado = "N", const QString& obs = {})
{
    const int id = vaga(func, dia, definida, tipo);
    executar("UPDATE PONTO SET DATA = :D, HORA = :H, MARCACAO_AUTO = :A, ABONADO = :B, OBS = :O WHERE ID_PONTO = :ID",
             {{"D", dia}, {"H", h(marcada)}, {"A", QString::fromLatin1(autom)}, {"B", QString::fromLatin1(abonado)},
              {"O", obs}, {"ID", id}});
    return id;
}

// A row read back: "DATA HORA|TIPO|OBS|ABONADO|MARCACAO_AUTO".
inline QString ponto(int id)
{
    Sql q("SELECT DATA, HORA, TIPO, OBS, ABONADO, MARCACAO_AUTO FROM PONTO WHERE ID_PONTO = :ID");
    q.bind("ID", id).exec();
    if (!q.next())
        return {};
    const QString quando = q.isNull(0) ? QStringLiteral("aberta")
                                       : q.date(0).toString("dd/MM/yyyy") + u' ' + q.time(1).toString("HH:mm:ss");
    return QStringList{quando, q.text(2), q.text(3), q.text(4), q.text(5)}.join(u'|');
}

// A punch through the time clock's own rule, by the settings of the session.
inline Ponto::Registro bater(const QString& func, const char* hora, const QDate& dia = QDate(2026, 3, 10),
                             Database& db = Database::session())
{
    Ponto::Pedido p;
    p.funcionario = func;
    p.nome = QStringLiteral("ANA");
    p.data = dia;
    p.hora = h(hora);
    p.usuario = QStringLiteral("ADMIN");
    return Ponto::registrar(p, Ponto::Config::ler(), db);
}

} // namespace fixtures
