#include "Clock.h"

namespace {
QDateTime g_fixed;
}

QDateTime Clock::now()
{
    if (g_fixed.isValid())
        return g_fixed;
    QDateTime n = QDateTime::currentDateTime();
    // Whole seconds: the database's TIME columns hold no more, and the screens show no more.
    n.setTime(QTime(n.time().hour(), n.time().minute(), n.time().second()));
    return n;
}

void Clock::setFixed(const QDateTime& moment)
{
    g_fixed = moment;
}
