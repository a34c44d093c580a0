#pragma once
// Text files exchanged with other installations and the label program: Windows-1252,
// lines ended by CR LF, written and read byte for byte.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace TextFile1252 {

QByteArray encode(const QString& text);   // characters outside the code page become '?'
void appendEncoded(QByteArray& out, QStringView text);   // the same, added to the end of out
QString decode(const QByteArray& bytes);

// Writes the lines, each followed by CR LF. False when the file can't be written.
bool writeLines(const QString& path, const QStringList& lines, QString* error = nullptr);
// Reads the lines; a final line without CR LF still counts; a trailing CR LF adds no empty line.
std::optional<QStringList> readLines(const QString& path, QString* error = nullptr);

} // namespace TextFile1252
