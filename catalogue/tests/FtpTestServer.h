/*
 * Starts pyftpdlib as a child process that serves a scratch folder on a free loopback port with
 * one writable account. start() looks for a python3 that can import pyftpdlib, takes a port from
 * freePort(), launches the server, then polls that port with connect() until it answers, the child
 * exits or about ten seconds pass. Each failure leaves its reason in why(). stop() is called by
 * the destructor and by a start() that gave up, so a child that was started is terminated, and
 * killed if it lingers, when the object goes away.
 */
#pragma once
// A throw-away FTP server for tests: pyftpdlib on 127.0.0.1, a free port, one account and a
// scratch folder as its root. Only loopback traffic.

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class FtpTestServer {
public:
    // The single account passed to pyftpdlib on its command line through -u and -P.
    static constexpr const char* User = "lojista";
    static constexpr const char* Password = "segredo-de-teste-42";

    FtpTestServer() = default;
    ~FtpTestServer() { stop(); }

    // False, with the reason in why(), when no server could be started.
    bool start()
    {
        // The QTemporaryDir is created with the object, so an invalid one leaves the server with
        // no root to serve.
        if (!m_root.isValid()) {
            m_why = QStringLiteral("no scratch folder");
            return false;
        }
        const QString python = findPython();
        if (python.isEmpty()) {
            m_why = QStringLiteral("no python3 with pyftpdlib (Debian package python3-pyftpdlib)");
            return false;
        }
        // Both -1 from a failed socket call and 0 count as failure here.
        m_port = freePort();
        if (m_port <= 0) {
            m_why = QStringLiteral("no free port on 127.0.0.1");
            return false;
        }
        m_proc.setProgram(python);
        // -p and -i bind the server to this port on loopback only, -w grants the account write
        // access and -d makes the scratch folder its root.
        m_proc.setArguments({QStringLiteral("-m"), QStringLiteral("pyftpdlib"), QStringLiteral("-p"), QString::number(m_port),
                             QStringLiteral("-i"), QStringLiteral("127.0.0.1"), QStringLiteral("-w"), QStringLiteral("-d"),
                             m_root.path(), QStringLiteral("-u"), QString::fromLatin1(User), QStringLiteral("-P"),
                             QString::fromLatin1(Password)});
        // Both streams go to the null device, so nothing piles up in pipes that this object never
        // reads.
        m_proc.setStandardOutputFile(QProcess::nullDevice());
        m_proc.setStandardErrorFile(QProcess::nullDevice());
        m_proc.start();
        if (!m_proc.waitForStarted(5000)) {
            m_why = QStringLiteral("pyftpdlib did not start");
            return false;
        }
        // Up to 100 tries 100 ms apart, about ten seconds; a child that has already exited ends
        // the wait at once instead of sleeping out the rest.
        for (int i = 0; i < 100; ++i) {
            if (answers(m_port))
                return true;
            if (m_proc.state() != QProcess::Running)
                break;
            QThread::msleep(100);
        }
        m_why = QStringLiteral("pyftpdlib did not answer on its port");
        // A child that is still running but never answered is stopped here, so it doesn't outlive
        // the failed start.
        stop();
        return false;
    }

    void stop()
    {
        // terminate() first, then kill() if the process hasn't gone after five seconds; a second
        // call finds it NotRunning and does nothing.
        if (m_proc.state() != QProcess::NotRunning) {
            m_proc.terminate();
            if (!m_proc.waitForFinished(5000)) {
                m_proc.kill();
                m_proc.waitForFinished(5000);
            }
        }
    }

    int port() const { return m_port; }
    QString root() const { return m_root.path(); }
    QString why() const { return m_why; }

    // A port on 127.0.0.1 where nothing listens (taken and let go at once).
    static int freePort()
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0)
            return -1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose any free port, and getsockname() reads back which one it
        // picked; -1 is returned if either call fails.
        a.sin_port = 0;
        int port = -1;
        socklen_t len = sizeof a;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
            && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

private:
    // True when a TCP connect to the port succeeds, meaning something listens there; the
    // connection is closed at once.
    static bool answers(int port)
    {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0)
            return false;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(quint16(port));
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    // Tries /usr/bin/python3 first, then python3 from PATH, which may be the same file and is then
    // probed twice. Returns the first one whose "import pyftpdlib" exits normally with code 0
    // within ten seconds; returns empty when none does.
    static QString findPython()
    {
        QStringList candidates{QStringLiteral("/usr/bin/python3")};
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty())
            candidates << onPath;
        for (const QString& p : candidates) {
            if (!QFileInfo::exists(p))
                continue;
            QProcess probe;
            probe.start(p, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
            if (probe.waitForFinished(10000) && probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0)
                return p;
        }
        return {};
    }

    // Created and removed with the object; its path is both the server's root and what root()
    // returns.
    QTemporaryDir m_root;
    QProcess m_proc;
    int m_port = 0;
    QString m_why;
};
