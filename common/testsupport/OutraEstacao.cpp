/*
 * Runs `op` on a thread of its own that opens its own named connection to the file at `caminho`.
 * It starts as soon as the object is built. A failure to open, or an SqlError out of `op`, is kept
 * for erro().
 */
#include "OutraEstacao.h"

#include <QThread>
#include <atomic>

namespace {
std::atomic<int> contador{0};
}

OutraEstacao::OutraEstacao(const QString& caminho, std::function<void(Database&)> op)
{
    // The counter gives each instance its own connection name, e.g. "outra-estacao-1", then
    // "outra-estacao-2".
    const QString nome = QStringLiteral("outra-estacao-") + QString::number(++contador);
    m_thread = QThread::create([this, caminho, nome, op = std::move(op)] {
        Database outra(nome);
        QString e;
        if (!outra.open(ConnectionSettings::load(QString(), caminho), &e)) {
            m_erro = e;
            return;
        }
        try {
            op(outra);
        } catch (const SqlError& err) {
            m_erro = err.message();
        }
    });
    m_thread->start();
}

OutraEstacao::~OutraEstacao()
{
    // The lambda captures `this` and writes m_erro, so the thread is waited for before it is
    // deleted.
    terminar();
    delete m_thread;
}

bool OutraEstacao::rodando() const
{
    return m_thread->isRunning();
}

bool OutraEstacao::terminar(int ms)
{
    return m_thread->wait(ms);
}
