#pragma once
// Files and counts for the tools' import and export tests.

#include "TestHelpers.h"
#include "TextFile1252.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

inline QByteArray lerBytes(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        falharTeste(QString::asprintf("can't read %s", qPrintable(caminho)));
    return f.readAll();
}

inline void gravarBytes(const QString& caminho, const QByteArray& b)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        falharTeste(QString::asprintf("can't write %s", qPrintable(caminho)));
    f.write(b);
}

// Lines as the store's text files hold them: Windows-1252, each ended by CR LF.
inline QByteArray juntar(const QStringList& linhas)
{
    QByteArray b;
    for (const QString& l : linhas)
        b += TextFile1252::encode(l) + "\r\n";
    return b;
}

inline int contagem(const char* tabela)
{
    return contar(comNomes(QStringLiteral("SELECT COUNT(*) FROM %1"), {QString::fromLatin1(tabela)})); // the test's own names
}

// The row counts of these tables, "12/0/3".
inline QString contagens(std::initializer_list<const char*> tabelas)
{
    QStringList n;
    for (const char* t : tabelas)
        n << QString::number(contagem(t));
    return n.join(u'/');
}
