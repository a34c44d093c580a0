#include "TrabalhoDeFundo.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QSqlDriver>
#include <QThread>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include <ibase.h>

// What the owner and its works share: a work hands over only while the owner still wants
// what it started (the same round of cancelar()), and the owner cancels the statements of the
// works that run.
struct TrabalhoDeFundo::Estado {
    std::mutex m;
    quint64 rodada = 0;              // moved on by cancelar(): the works of earlier rounds are dropped
    QList<isc_db_handle*> conexoes;  // the engine's handles of the works' connections, while open
    int pendentes = 0;               // on the asking thread only
    QPointer<QObject> vigiado;       // the last `contexto` whose end drops the works
};

namespace {

// Every work's thread still to be waited for, whatever became of its owner.
std::mutex g_threadsMutex;
QList<QThread*> g_threads;

void apagarTerminadas()
{
    const std::lock_guard<std::mutex> trava(g_threadsMutex);
    for (auto it = g_threads.begin(); it != g_threads.end();) {
        if ((*it)->isFinished()) {
            delete *it;
            it = g_threads.erase(it);
        } else {
            ++it;
        }
    }
}

isc_db_handle handleDoMotor(const Database& db)
{
    const QSqlDatabase h = db.handle();
    const QVariant v = h.driver() ? h.driver()->handle() : QVariant();
    return v.isValid() && v.metaType().sizeOf() == int(sizeof(isc_db_handle)) ? *static_cast<const isc_db_handle*>(v.constData())
                                                                               : 0;
}

void abandonar(TrabalhoDeFundo::Estado& e)
{
    const std::lock_guard<std::mutex> trava(e.m);
    ++e.rodada;
    e.pendentes = 0;
    // The engine ends the statement the attachment runs (fb_cancel_operation is meant to be
    // called from another thread); the work then fails and ends on its own.
    for (isc_db_handle* banco : std::as_const(e.conexoes)) {
        ISC_STATUS_ARRAY st{};
        fb_cancel_operation(st, banco, fb_cancel_raise);
    }
}

} // namespace

TrabalhoDeFundo::TrabalhoDeFundo()
    : m_estado(std::make_shared<Estado>())
{
}

TrabalhoDeFundo::~TrabalhoDeFundo()
{
    abandonar(*m_estado);
}

bool TrabalhoDeFundo::emAndamento() const
{
    return m_estado->pendentes > 0;
}

void TrabalhoDeFundo::cancelar()
{
    abandonar(*m_estado);
}

std::function<void(const QString&)>& TrabalhoDeFundo::antesDeTrabalhar()
{
    static std::function<void(const QString&)> f;
    return f;
}

void TrabalhoDeFundo::aguardarTodos()
{
    for (;;) {
        QThread* t = nullptr;
        {
            const std::lock_guard<std::mutex> trava(g_threadsMutex);
            if (g_threads.isEmpty())
                return;
            t = g_threads.takeFirst();
        }
        t->wait();
        delete t;
    }
}

namespace {

void registrarThread(QThread* t)
{
    apagarTerminadas();
    static std::once_flag noFim;
    std::call_once(noFim, [] { qAddPostRoutine(&TrabalhoDeFundo::aguardarTodos); });
    const std::lock_guard<std::mutex> trava(g_threadsMutex);
    g_threads << t;
}

// Starts a work of the owner's current round; returns the round.
quint64 comecar(const std::shared_ptr<TrabalhoDeFundo::Estado>& estado, QObject* contexto)
{
    if (estado->vigiado != contexto) {
        // The end of the object it hands over to drops its works: nothing is handed to it after.
        estado->vigiado = contexto;
        QObject::connect(contexto, &QObject::destroyed, [fraco = std::weak_ptr<TrabalhoDeFundo::Estado>(estado)] {
            if (const auto e = fraco.lock())
                abandonar(*e);
        });
    }
    const std::lock_guard<std::mutex> trava(estado->m);
    ++estado->pendentes;
    return estado->rodada;
}

// Runs the work on its connection, open, unless its round was dropped meanwhile; its statement
// may be cancelled while it runs. Returns the database's refusal, if any.
QString executar(TrabalhoDeFundo::Estado& estado, quint64 rodada, Database& propria, const QString& nome,
                 const std::function<void(Database&)>& trabalho)
{
    isc_db_handle banco = handleDoMotor(propria);
    {
        const std::lock_guard<std::mutex> trava(estado.m);
        if (estado.rodada != rodada)
            return {};
        if (banco)
            estado.conexoes.append(&banco);
    }
    QString erro;
    try {
        if (const auto& antes = TrabalhoDeFundo::antesDeTrabalhar())
            antes(nome);
        trabalho(propria);
    } catch (const SqlError& e) {
        erro = e.message();
    }
    const std::lock_guard<std::mutex> trava(estado.m);
    estado.conexoes.removeOne(&banco);
    return erro;
}

// Hands over to `pronta` on the thread of `contexto`, only while the owner and `contexto` still
// want it: both end on the asking thread, which moves the round on under the same lock first.
void entregar(const std::shared_ptr<TrabalhoDeFundo::Estado>& estado, quint64 rodada, QObject* contexto,
              const std::function<void(bool, const QString&)>& pronta, bool semConexao, const QString& erro)
{
    const std::lock_guard<std::mutex> trava(estado->m);
    if (estado->rodada != rodada)
        return;
    QMetaObject::invokeMethod(
        contexto,
        [estado, rodada, pronta, semConexao, erro] {
            if (estado->rodada != rodada)
                return;
            --estado->pendentes;
            pronta(semConexao, erro);
        },
        Qt::QueuedConnection);
}

} // namespace

void TrabalhoDeFundo::rodar(const Database& db, const QString& nome, QObject* contexto,
                            std::function<void(Database&)> trabalho,
                            std::function<void(bool semConexao, const QString& erro)> pronta)
{
    static std::atomic<int> conexoes{0};
    const QString conexao = nome + u'-' + QString::number(++conexoes);
    const std::shared_ptr<Estado> estado = m_estado;
    const quint64 rodada = comecar(estado, contexto);
    QThread* t = QThread::create([estado, rodada, configuracao = db.settings(), conexao, nome, contexto,
                                  trabalho = std::move(trabalho), pronta = std::move(pronta)] {
        bool semConexao = false;
        QString erro;
        {
            Database propria(conexao);
            if (!propria.open(configuracao))
                semConexao = true;
            else
                erro = executar(*estado, rodada, propria, nome, trabalho);
        }
        entregar(estado, rodada, contexto, pronta, semConexao, erro);
    });
    registrarThread(t);
    t->start();
}

// ---- one thread and connection for many works

struct FilaDeFundo::Fila {
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::function<void(Database*)>> trabalhos;   // nullptr: no connection
    bool fim = false;
    bool iniciada = false;   // on the asking thread only
};

FilaDeFundo::FilaDeFundo()
    : m_estado(std::make_shared<TrabalhoDeFundo::Estado>())
    , m_fila(std::make_shared<Fila>())
{
}

FilaDeFundo::~FilaDeFundo()
{
    abandonar(*m_estado);
    {
        const std::lock_guard<std::mutex> trava(m_fila->m);
        m_fila->fim = true;
    }
    m_fila->cv.notify_all();
}

bool FilaDeFundo::emAndamento() const
{
    return m_estado->pendentes > 0;
}

void FilaDeFundo::rodar(const Database& db, const QString& nome, QObject* contexto, std::function<void(Database&)> trabalho,
                        std::function<void(bool semConexao, const QString& erro)> pronta)
{
    const std::shared_ptr<TrabalhoDeFundo::Estado> estado = m_estado;
    const quint64 rodada = comecar(estado, contexto);
    {
        const std::lock_guard<std::mutex> trava(m_fila->m);
        m_fila->trabalhos.push_back([estado, rodada, contexto, nome, trabalho = std::move(trabalho),
                                     pronta = std::move(pronta)](Database* propria) {
            const QString erro = propria ? executar(*estado, rodada, *propria, nome, trabalho) : QString();
            entregar(estado, rodada, contexto, pronta, !propria, erro);
        });
    }
    if (!m_fila->iniciada) {
        m_fila->iniciada = true;
        static std::atomic<int> conexoes{0};
        QThread* t = QThread::create([fila = m_fila, configuracao = db.settings(), conexao = nome + u'-' + QString::number(++conexoes)] {
            Database propria(conexao);
            bool aberta = false, tentou = false;
            for (;;) {
                std::function<void(Database*)> t;
                {
                    std::unique_lock<std::mutex> trava(fila->m);
                    fila->cv.wait(trava, [&] { return fila->fim || !fila->trabalhos.empty(); });
                    if (fila->fim)
                        break;
                    t = std::move(fila->trabalhos.front());
                    fila->trabalhos.pop_front();
                }
                if (!tentou) {
                    tentou = true;
                    aberta = propria.open(configuracao);
                }
                t(aberta ? &propria : nullptr);
            }
        });
        registrarThread(t);
        t->start();
    }
    m_fila->cv.notify_all();
}
