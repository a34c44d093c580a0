#pragma once
// barra.txt: the five lines that the main program's product editor writes for one label,
// Windows-1252 with CR LF. Each line is kept up to the width of the field it fills.

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <optional>

struct LabelFields {
    QString desc1;        // line 1: characters 1-19 of the description
    QString desc2;        // line 2: characters 20-38 of the description
    QString valoratacado; // line 3: the barcode text, "8852000" + the first price without commas
    QString valorvarejo;  // line 4: the second price as shown
    QString codigo;       // line 5: "P" + the product's key

    // The field names as a layout names them, in file order, with their widths.
    static const QStringList& names();
    static int width(int line);          // 0-based line: 19, 19, 20, 10, 10
    QString value(int line) const;
};

namespace BarraTxt {

inline const QString FileName = QStringLiteral("barra.txt");

// Lines beyond the fifth are ignored; missing ones leave their fields empty.
LabelFields fromLines(const QStringList& lines);

// The most of the file that is read. The product editor's five lines are far shorter; of
// a longer file (a line without its end, a file of something else) nothing past this is
// read, and lines that start past it are missing.
constexpr qint64 MaxBytes = 64 * 1024;

// Reads the file up to the end of its fifth line (at most MaxBytes); nullopt (with the
// reason) when it is missing or unreadable.
std::optional<LabelFields> read(const QString& path, QString* error = nullptr);
std::optional<LabelFields> read(QIODevice& in, QString* error = nullptr);

} // namespace BarraTxt
