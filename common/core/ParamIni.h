#pragma once
// Param.ini: three plain lines beside the program (not an ini file):
// 1 the database (a path, or host:path on a server), 2 the PC type, 3 the machine name.

#include <QString>

struct ParamIni {
    QString database;
    QString tipoPC;
    QString nomePC;

    // A missing file or line reads as empty text.
    static ParamIni read(const QString& path);
    bool write(const QString& path) const;
    // Rewrites line 1 only, keeping lines 2 and 3 as they are.
    static bool writeDatabase(const QString& path, const QString& database);
};

// The program's folder: ORVALITH_HOME when set, otherwise the folder of the program file.
QString programFolder();
