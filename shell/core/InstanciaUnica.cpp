/*
 * Keeps one running copy per program folder. adquirir takes the QLockFile InstanciaIniciada.lock
 * in that folder and then listens on a local socket whose name is derived from the folder path. A
 * second launch can call avisarPrimeira to connect to that socket and write a line, and the
 * running copy emits outraInstancia for it. liberar, which the destructor also calls, closes the
 * socket before it unlocks. m_adquirida makes a repeated adquirir return at once.
 */
#include "InstanciaUnica.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QtNetwork/QLocalServer>
#include <QtNetwork/QLocalSocket>

InstanciaUnica::InstanciaUnica(const QString& pastaPrograma, QObject* parent)
    : QObject(parent)
    , m_pasta(QDir(pastaPrograma).absolutePath())
{
}

InstanciaUnica::~InstanciaUnica()
{
    liberar();
}

QString InstanciaUnica::arquivoTrava() const
{
    return QDir(m_pasta).filePath(QStringLiteral("InstanciaIniciada.lock"));
}

QString InstanciaUnica::nomeServidor() const
{
    // One name per program folder, short enough for any platform's socket paths.
    const QByteArray h = QCryptographicHash::hash(QFileInfo(m_pasta).absoluteFilePath().toUtf8(), QCryptographicHash::Sha1).toHex();
    // A fixed prefix plus the first 16 hex digits of the SHA-1, so the name is always 26
    // characters long.
    return QStringLiteral("orvalith4-") + QString::fromLatin1(h.left(16));
}

bool InstanciaUnica::adquirir(int esperaMs)
{
    // Building a new QLockFile here would destroy the one already held, and that releases the
    // lock.
    if (m_adquirida)
        return true;
    m_trava = std::make_unique<QLockFile>(arquivoTrava());
    // A lock left by a copy that died is taken over (QLockFile checks its process); age alone never frees it.
    m_trava->setStaleLockTime(0);
    if (!m_trava->tryLock(esperaMs)) {
        // LockFailedError means another process holds the lock. Any other error means the file
        // can't be written at all, so the copy runs without a lock but still listens.
        if (m_trava->error() == QLockFile::LockFailedError)
            return false;
        qWarning("single-instance lock %s could not be written; going on without it", qPrintable(arquivoTrava()));
        m_trava.reset();
        m_adquirida = true;
        escutar();
        return true;
    }
    m_adquirida = true;
    escutar();
    return true;
}

void InstanciaUnica::escutar()
{
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock, any socket left under our name is a dead copy's.
    QLocalServer::removeServer(nomeServidor());
    if (!m_servidor->listen(nomeServidor())) {
        qWarning("single-instance socket: %s", qPrintable(m_servidor->errorString()));
        // The socket has failed, but adquirir still returns true: the lock is held and only the
        // notices from second launches are lost.
        return;
    }
    connect(m_servidor, &QLocalServer::newConnection, this, [this] {
        // One newConnection signal can cover several clients, so every pending connection is
        // taken.
        while (QLocalSocket* s = m_servidor->nextPendingConnection()) {
            connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
            connect(s, &QLocalSocket::readyRead, this, [this, s] {
                // The bytes are only drained; any data at all counts as a notice.
                s->readAll();
                emit outraInstancia();
            });
        }
    });
}

void InstanciaUnica::liberar()
{
    // The socket is closed before the lock is released, so the copy that takes the lock next finds
    // the name free.
    if (m_servidor) {
        m_servidor->close();
        delete m_servidor;
        m_servidor = nullptr;
    }
    if (m_trava) {
        m_trava->unlock();
        m_trava.reset();
    }
    // Cleared so that adquirir can take the lock again later.
    m_adquirida = false;
}

bool InstanciaUnica::avisarPrimeira(int esperaMs)
{
    QLocalSocket s;
    s.connectToServer(nomeServidor());
    if (!s.waitForConnected(esperaMs))
        return false;
    s.write("mostrar\n");
    // The result reports whether the line was sent; how the disconnect ends doesn't change it.
    const bool ok = s.waitForBytesWritten(esperaMs);
    s.disconnectFromServer();
    if (s.state() != QLocalSocket::UnconnectedState)
        s.waitForDisconnected(esperaMs);
    return ok;
}
