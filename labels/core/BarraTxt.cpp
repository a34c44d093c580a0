/*
 * Turns barra.txt into LabelFields. The file is read in chunks until five line ends have arrived
 * or MaxBytes is reached. It is then split at LF, with a trailing CR dropped, and each line is
 * decoded as Windows-1252. fromLines cuts each line to its width from Widths. LabelFields gives a
 * 0-based line's name, width and value in the same order.
 */
#include "BarraTxt.h"

#include "TextFile1252.h"
#include "MotivoArquivo.h"

#include <QFile>

namespace {
// Widths by 0-based line, in the order of names() and value(); both width() and fromLines index
// it.
constexpr int Widths[5] = {19, 19, 20, 10, 10};
}

const QStringList& LabelFields::names()
{
    static const QStringList n{QStringLiteral("desc1"), QStringLiteral("desc2"), QStringLiteral("valoratacado"),
                               QStringLiteral("valorvarejo"), QStringLiteral("codigo")};
    return n;
}

int LabelFields::width(int line)
{
    // Anything outside 0..4 gives 0 instead of indexing past the table.
    return line >= 0 && line < 5 ? Widths[line] : 0;
}

QString LabelFields::value(int line) const
{
    switch (line) {
    case 0: return desc1;
    case 1: return desc2;
    case 2: return valoratacado;
    case 3: return valorvarejo;
    case 4: return codigo;
    }
    return {};
}

namespace BarraTxt {

LabelFields fromLines(const QStringList& lines)
{
    QString v[5];
    for (int i = 0; i < 5 && i < lines.size(); ++i)
        v[i] = lines[i].left(Widths[i]);
    return {v[0], v[1], v[2], v[3], v[4]};
}

std::optional<LabelFields> read(QIODevice& in, QString*)
{
    QByteArray bytes;
    int ends = 0;
    // Stopping at five line ends keeps a long file from being read in full; ends past the fifth in
    // the last chunk are ignored by the split below.
    while (ends < 5 && bytes.size() < MaxBytes) {
        const QByteArray chunk = in.read(qMin<qint64>(4096, MaxBytes - bytes.size()));
        if (chunk.isEmpty())
            break;
        ends += int(chunk.count('\n'));
        bytes += chunk;
    }
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size() && lines.size() < 5) {
        const qsizetype nl = bytes.indexOf('\n', start);
        qsizetype end = nl < 0 ? bytes.size() : nl;
        // Only a CR right before the LF is dropped, so "P57\r\n" gives "P57".
        if (end > start && bytes[end - 1] == '\r')
            --end;
        lines << TextFile1252::decode(bytes.mid(start, end - start));
        if (nl < 0)
            break;
        start = nl + 1;
    }
    return fromLines(lines);
}

std::optional<LabelFields> read(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = MotivoArquivo::motivo(f);
        return std::nullopt;
    }
    auto fields = read(f, error);
    if (f.error() != QFileDevice::NoError) {
        if (error)
            *error = MotivoArquivo::motivo(f);
        return std::nullopt;
    }
    return fields;
}

} // namespace BarraTxt
