#pragma once
// A child process a test started: waited for until it has really ended, however slow the
// machine, before the test reads what it left (its database, its files, its output). The only
// bound on the wait is ctest's limit on the test, never a figure of the test's own, so a loaded
// machine makes the test slower, never wrong.

#include <QProcess>

// Until the child has ended (at once when it is not running).
inline void esperarFim(QProcess& p)
{
    while (p.state() != QProcess::NotRunning)
        p.waitForFinished(1000);
}

// SIGKILL, then waits for the end (a killed child still takes a moment to go, longer on a
// loaded machine).
inline void matarEEsperar(QProcess& p)
{
    if (p.state() == QProcess::NotRunning)
        return;
    p.kill();
    esperarFim(p);
}
