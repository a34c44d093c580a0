#pragma once
// The one source of "today" and "now". The program reads the machine's clock;
// tests fix it to a moment of their choosing.

#include <QDate>
#include <QDateTime>
#include <QTime>

class Clock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static QTime time() { return now().time(); }

    // Tests: freeze the clock at a moment (an invalid moment thaws it).
    static void setFixed(const QDateTime& moment);
    static void reset() { setFixed(QDateTime()); }
};
