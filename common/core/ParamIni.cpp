/*
 * Reads and writes the three-line Param.ini in the local 8-bit encoding, and finds the program's
 * folder.
 */
#include "ParamIni.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

ParamIni ParamIni::read(const QString& path)
{
    ParamIni p;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return p;
    const QString all = QString::fromLocal8Bit(f.readAll());
    // Chopping a trailing '\r' after splitting on '\n' reads both CRLF and LF files; lines after
    // the third are ignored.
    QStringList lines = all.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (lines.size() > 0) p.database = lines[0];
    if (lines.size() > 1) p.tipoPC = lines[1];
    if (lines.size() > 2) p.nomePC = lines[2];
    return p;
}

bool ParamIni::write(const QString& path) const
{
    // QSaveFile keeps the old file unless commit succeeds, so a failed write returns false without
    // leaving a half-written file.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write((database + QStringLiteral("\r\n") + tipoPC + QStringLiteral("\r\n") + nomePC + QStringLiteral("\r\n")).toLocal8Bit());
    return f.commit();
}

bool ParamIni::writeDatabase(const QString& path, const QString& database)
{
    ParamIni p = read(path);
    p.database = database;
    return p.write(path);
}

QString programFolder()
{
    if (qEnvironmentVariableIsSet("ORVALITH_HOME"))
        return qEnvironmentVariable("ORVALITH_HOME");
    return QCoreApplication::applicationDirPath();
}
