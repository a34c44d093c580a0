#include "TrabalhoDeFundo.h"

#include <QMetaObject>
#include <QThread>

#include <atomic>

TrabalhoDeFundo::~TrabalhoDeFundo()
{
    for (QThread* t : std::as_const(m_threads)) {
        t->wait();
        delete t;
    }
}

void TrabalhoDeFundo::rodar(const Database& db, const QString& nome, QObject* contexto,
                            std::function<void(Database&)> trabalho,
                            std::function<void(bool semConexao, const QString& erro)> pronta)
{
    // Work already handed over leaves its thread behind.
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if ((*it)->isFinished()) {
            delete *it;
            it = m_threads.erase(it);
        } else {
            ++it;
        }
    }
    static std::atomic<int> conexoes{0};
    const QString conexao = nome + u'-' + QString::number(++conexoes);
    ++m_pendentes;
    QThread* t = QThread::create([this, configuracao = db.settings(), conexao, contexto, trabalho = std::move(trabalho),
                                  pronta = std::move(pronta)] {
        bool semConexao = false;
        QString erro;
        {
            Database propria(conexao);
            if (!propria.open(configuracao)) {
                semConexao = true;
            } else {
                try {
                    trabalho(propria);
                } catch (const SqlError& e) {
                    erro = e.message();
                }
            }
        }
        QMetaObject::invokeMethod(
            contexto,
            [this, pronta, semConexao, erro] {
                --m_pendentes;
                pronta(semConexao, erro);
            },
            Qt::QueuedConnection);
    });
    m_threads << t;
    t->start();
}
