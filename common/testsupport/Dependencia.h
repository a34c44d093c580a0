#pragma once
// A test that cannot run because something outside the program is missing (a Debian
// package, a helper program built beside the tests) says what: it is skipped with
// "missing dependency: …", which scripts/test.sh lists after the run. Where ORVALITH_NO_SKIP
// is set (CI installs every dependency) the test fails instead of skipping.
//
// Header only.

#include <QByteArray>
#include <QString>
#include <QTest>

namespace dependencia {

inline bool semPular()
{
    const QByteArray v = qgetenv("ORVALITH_NO_SKIP");
    return !v.isEmpty() && v != "0";
}

} // namespace dependencia

#define ORV_SKIP_MISSING(oque)                                                                                         \
    do {                                                                                                               \
        const QByteArray orvMotivo_ = "missing dependency: " + QString(oque).toUtf8();                                 \
        if (dependencia::semPular())                                                                                   \
            QFAIL(orvMotivo_.constData());                                                                             \
        QSKIP(orvMotivo_.constData());                                                                                 \
    } while (false)
