#pragma once
// A test that cannot run because something outside the program is missing (a Debian
// package, a helper program built beside the tests) says so: it is skipped with
// "missing dependency: …", and the line is added to the file ORVALITH_SKIP_LOG names, which
// scripts/test.sh prints after the run. Where ORVALITH_NO_SKIP is set (CI installs every
// dependency) the test fails instead of skipping.
//
// Header only.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTest>

namespace dependencia {

inline QByteArray ausente(const QString& oque)
{
    const QByteArray motivo = "missing dependency: " + oque.toUtf8();
    const QString arquivo = qEnvironmentVariable("ORVALITH_SKIP_LOG");
    if (!arquivo.isEmpty()) {
        QFile f(arquivo);
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            QByteArray linha = QByteArray(QTest::currentAppName()) + "::" + QTest::currentTestFunction();
            if (QTest::currentDataTag())
                linha += QByteArray("(") + QTest::currentDataTag() + ")";
            f.write(linha + ": " + motivo + '\n');
        }
    }
    return motivo;
}

inline bool semPular()
{
    const QByteArray v = qgetenv("ORVALITH_NO_SKIP");
    return !v.isEmpty() && v != "0";
}

} // namespace dependencia

// Skips the current test (or fails it where skipping is not allowed), naming what is missing.
#define ORV_SKIP_MISSING(oque)                                                                                         \
    do {                                                                                                               \
        const QByteArray orvMotivo_ = dependencia::ausente(oque);                                                      \
        if (dependencia::semPular())                                                                                   \
            QFAIL(orvMotivo_.constData());                                                                             \
        QSKIP(orvMotivo_.constData());                                                                                 \
    } while (false)
