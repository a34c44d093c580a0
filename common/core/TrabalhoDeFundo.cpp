#include "TrabalhoDeFundo.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <atomic>

// The thread that runs every work of a kept connection, and that connection, made and closed
// on that thread.
struct TrabalhoDeFundo::Mantida {
    QThread thread;
    QObject no;   // lives on the thread: works are queued to it
    std::unique_ptr<Database> db;
};

namespace {

QString nomeDeConexao(const QString& nome)
{
    static std::atomic<int> conexoes{0};
    return nome + u'-' + QString::number(++conexoes);
}

// The work on a connection, the database's refusal kept for the user.
QString executar(const std::function<void(Database&)>& trabalho, Database& db)
{
    try {
        trabalho(db);
    } catch (const SqlError& e) {
        return e.message();
    }
    return {};
}

} // namespace

TrabalhoDeFundo::TrabalhoDeFundo(Conexao c)
{
    if (c != Conexao::Mantida)
        return;
    m_mantida = std::make_unique<Mantida>();
    m_mantida->no.moveToThread(&m_mantida->thread);
    m_mantida->thread.start();
}

TrabalhoDeFundo::~TrabalhoDeFundo()
{
    if (m_mantida) {
        // The connection closes on its own thread, after the works queued before.
        Mantida* m = m_mantida.get();
        QMetaObject::invokeMethod(&m->no, [m] { m->db.reset(); }, Qt::BlockingQueuedConnection);
        m->thread.quit();
        m->thread.wait();
    }
    for (QThread* t : std::as_const(m_threads)) {
        t->wait();
        delete t;
    }
}

void TrabalhoDeFundo::rodar(const Database& db, const QString& nome, QObject* contexto,
                            std::function<void(Database&)> trabalho,
                            std::function<void(bool semConexao, const QString& erro)> pronta)
{
    ++m_pendentes;
    const auto entregar = [this, contexto, pronta = std::move(pronta)](bool semConexao, const QString& erro) {
        QMetaObject::invokeMethod(
            contexto,
            [this, pronta, semConexao, erro] {
                --m_pendentes;
                pronta(semConexao, erro);
            },
            Qt::QueuedConnection);
    };
    if (m_mantida) {
        Mantida* m = m_mantida.get();
        QMetaObject::invokeMethod(
            &m->no,
            [m, configuracao = db.settings(), nome, trabalho = std::move(trabalho), entregar] {
                if (m->db && (m->db->settings().database != configuracao.database || m->db->settings().user != configuracao.user))
                    m->db.reset();
                if (!m->db) {
                    auto nova = std::make_unique<Database>(nomeDeConexao(nome));
                    if (!nova->open(configuracao)) {
                        entregar(true, {});
                        return;
                    }
                    m->db = std::move(nova);
                }
                const QString erro = executar(trabalho, *m->db);
                if (!erro.isEmpty())
                    m->db.reset();
                entregar(false, erro);
            },
            Qt::QueuedConnection);
        return;
    }
    // Work already handed over leaves its thread behind.
    for (auto it = m_threads.begin(); it != m_threads.end();) {
        if ((*it)->isFinished()) {
            delete *it;
            it = m_threads.erase(it);
        } else {
            ++it;
        }
    }
    QThread* t = QThread::create([configuracao = db.settings(), conexao = nomeDeConexao(nome), trabalho = std::move(trabalho),
                                  entregar] {
        bool semConexao = false;
        QString erro;
        {
            Database propria(conexao);
            if (!propria.open(configuracao))
                semConexao = true;
            else
                erro = executar(trabalho, propria);
        }
        entregar(semConexao, erro);
    });
    m_threads << t;
    t->start();
}
