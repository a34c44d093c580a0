/*
 * Converts text to and from Windows-1252 and reads and writes files of CR LF lines in it. Encoding
 * turns each UTF-16 unit into one byte through a table built once from the decoder, with '?' for
 * what the code page lacks. Decoding falls back to Latin-1 when no windows-1252 codec is
 * available. Writing goes through QSaveFile, so the file is replaced only when the commit
 * succeeds.
 */
#include "TextFile1252.h"
#include "MotivoArquivo.h"

#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextFile1252 {

void appendEncoded(QByteArray& out, QStringView text)
{
    // The code page's table, built once from its decoder: every character it maps to a byte.
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        QStringDecoder dec("windows-1252", QStringConverter::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char c = char(b);
            // Without a windows-1252 decoder each byte stands for the same code point, so the
            // table holds plain Latin-1.
            const QString s = dec.isValid() ? dec.decode(QByteArrayView(&c, 1)) : QString(QChar(b));
            if (s.size() == 1 && s[0] != QChar::ReplacementCharacter)
                t.insert(s[0].unicode(), c);
        }
        return t;
    }();
    const qsizetype inicio = out.size();
    out.resize(inicio + text.size());
    char* d = out.data() + inicio;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        // Below 0x80 and from 0xA0 to 0xFF the code page is Latin-1.
        *d++ = (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) ? char(u) : table.value(u, '?');
    }
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    appendEncoded(out, text);
    return out;
}

QString decode(const QByteArray& bytes)
{
    QStringDecoder dec("windows-1252", QStringConverter::Flag::Stateless);
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

bool writeLines(const QString& path, const QStringList& lines, QString* error)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error) *error = MotivoArquivo::motivo(f);
        return false;
    }
    for (const QString& l : lines) {
        f.write(encode(l));
        f.write("\r\n", 2);
    }
    // Until the commit the file on disk stays as it was; a failed write of any line also makes the
    // commit fail.
    if (!f.commit()) {
        if (error) *error = MotivoArquivo::motivo(f);
        return false;
    }
    return true;
}

std::optional<QStringList> readLines(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = MotivoArquivo::motivo(f);
        return std::nullopt;
    }
    const QByteArray all = f.readAll();
    QStringList out;
    qsizetype start = 0;
    // An empty file gives an empty list, not one empty line.
    while (start < all.size()) {
        qsizetype nl = all.indexOf('\n', start);
        qsizetype end = nl < 0 ? all.size() : nl;
        qsizetype lineEnd = end;
        // Only the one CR right before the LF goes: "a\r\r\n" reads as "a\r".
        if (lineEnd > start && all[lineEnd - 1] == '\r')
            --lineEnd;
        out << decode(all.mid(start, lineEnd - start));
        if (nl < 0)
            break;
        start = nl + 1;
    }
    return out;
}

} // namespace TextFile1252
