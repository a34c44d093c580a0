#pragma once
// Work that reads the database for a while (counts of a big store) run on a thread of its own,
// on a connection of its own to the database a given connection is open on, so that the
// window that asked for it goes on answering the user meanwhile.
//
// Nobody waits for it on the window's thread: when its owner goes (a screen closed while it
// reads) or cancels it, its statement is cancelled, the work ends on its own connection and
// its result is dropped.

#include "Sql.h"

#include <QString>

#include <functional>
#include <memory>

class QObject;

class TrabalhoDeFundo {
public:
    TrabalhoDeFundo();
    // Drops the work still running (see cancelar) without waiting for it.
    ~TrabalhoDeFundo();
    TrabalhoDeFundo(const TrabalhoDeFundo&) = delete;
    TrabalhoDeFundo& operator=(const TrabalhoDeFundo&) = delete;

    // Runs `trabalho` on the new thread with its own connection (named after `nome` and a
    // number), then hands over to `pronta` on the thread of `contexto`, through its event loop
    // and while `contexto` lives: `semConexao` when no connection could be opened (nothing ran),
    // `erro` the database's refusal of the work for the user, empty when it ran to its end.
    // Work dropped by cancelar(), by this object's end or by the end of `contexto` never gets
    // to `pronta`.
    void rodar(const Database& db, const QString& nome, QObject* contexto, std::function<void(Database&)> trabalho,
               std::function<void(bool semConexao, const QString& erro)> pronta);
    // Work started and not yet handed over to its `pronta` (nor dropped).
    bool emAndamento() const;
    // Drops every work started so far: the statement each one runs is cancelled (it fails on
    // its connection), and its `pronta` never runs. Returns at once.
    void cancelar();

    // Waits for the end of every work of the program still running, dropped ones included
    // (the program's end; a test that leaves a work behind).
    static void aguardarTodos();
    // Tests: called on a work's thread, its connection open, before the work runs (to hold it
    // there); given the name the work was started with.
    static std::function<void(const QString& nome)>& antesDeTrabalhar();

    struct Estado;

private:
    std::shared_ptr<Estado> m_estado;
};

// Small reads asked for again and again (a poll every second) run one after another on one
// thread that keeps its own connection open while its owner lives, instead of a connection
// opened for each. What TrabalhoDeFundo says of handing over, cancelling and never waiting
// holds here too.
class FilaDeFundo {
public:
    FilaDeFundo();
    ~FilaDeFundo();
    FilaDeFundo(const FilaDeFundo&) = delete;
    FilaDeFundo& operator=(const FilaDeFundo&) = delete;

    // As TrabalhoDeFundo::rodar; the connection (named after `nome`) is opened by the first work.
    void rodar(const Database& db, const QString& nome, QObject* contexto, std::function<void(Database&)> trabalho,
               std::function<void(bool semConexao, const QString& erro)> pronta);
    bool emAndamento() const;

    struct Fila;

private:
    std::shared_ptr<TrabalhoDeFundo::Estado> m_estado;
    std::shared_ptr<Fila> m_fila;
};
