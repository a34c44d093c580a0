#include "Clock.h"

#include <QMutex>

namespace {
// Read by the threads that read the database for a screen too.
QMutex g_mutex;
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    {
        QMutexLocker trava(&g_mutex);
        if (g_fixed.isValid())
            return g_fixed;
    }
    QDateTime n = QDateTime::currentDateTime();
    // Whole seconds: the database's TIME columns hold no more, and the screens show no more.
    n.setTime(QTime(n.time().hour(), n.time().minute(), n.time().second()));
    return n;
}

void Clock::setFixed(const QDateTime& moment)
{
    QMutexLocker trava(&g_mutex);
    g_fixed = moment;
}
