#pragma once
// A Firebird server of the test's own: the installed engine with its own settings, security
// database and SYSDBA password, on 127.0.0.1 and a free port, in a temporary folder (never the
// machine's service). Started by iniciar(), stopped by parar() or when it goes.

#include "Sql.h"

#include <QProcess>
#include <QDir>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

// The server's SYSDBA password: the test's own setting (ORVALITH_CARGA_SENHA), never the machine's.
QString senhaServidor();

// A workstation process of a load test (this test program started again): a line to the parent
// process, at once.
void saida(const QString& linha);
// Its connection: the database ORV_CARGA_BANCO names, opened on db and made the session. On a
// failure the parent is told "FALHA conexão: …" and the result is false.
bool abrirEstacao(Database& db);

class Servidor {
public:
    ~Servidor() { parar(); }

    QString raiz() const { return m_pasta.filePath(QStringLiteral("fb")); }
    QString dados() const { return m_pasta.filePath(QStringLiteral("dados")); }
    QString pasta() const { return m_pasta.path(); }
    int porta() const { return m_porta; }
    // The connection string of a database file in the server's data folder.
    QString banco(const QString& arquivo) const;

    // The address the server listens on (127.0.0.1 unless set before iniciar()).
    void setEscuta(const QString& endereco) { m_escuta = endereco; }
    bool iniciar(QString* erro);
    void parar();

    // The engine's settings (client and server) and the connection of every process (SYSDBA).
    QProcessEnvironment ambiente() const;

    // A database login of the server without administrator rights (its password given by
    // the caller).
    bool criarLogin(const QString& usuario, const QString& senha, QString* erro);
    // Gives the login every right on the tables, views, generators, procedures and exceptions
    // of the database open on `db` (an administrator's connection), as a store that gives its
    // workstations logins of their own would.
    bool darDireitos(Database& db, const QString& usuario, QString* erro);

private:
    QTemporaryDir m_pasta{QDir::tempPath() + QStringLiteral("/orvalith-servidor-XXXXXX")};
    QProcess m_processo;
    int m_porta = 0;
    QString m_escuta = QStringLiteral("127.0.0.1");
};
