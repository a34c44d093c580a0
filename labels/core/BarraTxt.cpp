#include "BarraTxt.h"

#include "TextFile1252.h"

namespace {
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

std::optional<LabelFields> read(const QString& path, QString* error)
{
    const auto lines = TextFile1252::readLines(path, error);
    if (!lines)
        return std::nullopt;
    return fromLines(*lines);
}

} // namespace BarraTxt
