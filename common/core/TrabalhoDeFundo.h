#pragma once
// Work that reads the database for a while (counts of a big store) run on a thread of its own,
// on a connection of its own to the database a given connection is open on, so that the
// window that asked for it goes on answering the user meanwhile.

#include "Sql.h"

#include <QList>
#include <QString>

#include <functional>

class QObject;
class QThread;

class TrabalhoDeFundo {
public:
    TrabalhoDeFundo() = default;
    // Waits for the work still running.
    ~TrabalhoDeFundo();
    TrabalhoDeFundo(const TrabalhoDeFundo&) = delete;
    TrabalhoDeFundo& operator=(const TrabalhoDeFundo&) = delete;

    // Runs `trabalho` on the new thread with its own connection (named after `nome` and a
    // number), then hands over to `pronta` on the thread of `contexto`, through its event loop
    // and while `contexto` lives: `semConexao` when no connection could be opened (nothing ran),
    // `erro` the database's refusal of the work for the user, empty when it ran to its end.
    void rodar(const Database& db, const QString& nome, QObject* contexto, std::function<void(Database&)> trabalho,
               std::function<void(bool semConexao, const QString& erro)> pronta);
    // Work started and not yet handed over to its `pronta`.
    bool emAndamento() const { return m_pendentes > 0; }

private:
    QList<QThread*> m_threads;
    int m_pendentes = 0;  // on the asking thread only
};
