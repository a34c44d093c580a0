/*
 * Implements the qev text, number and time helpers as independent functions. isAsciiDigit and
 * digitsAt are the shared pieces that let HMStoSecs, IsNumero and GetVersaoArq accept 0-9 alone,
 * and CharToInt turns such a digit into its value.
 */
#include "Helpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QStringList>

#include <cmath>
#include <limits>

namespace qev {

namespace {

// Compares code points, so digits of other scripts, which QChar::isDigit accepts, are rejected.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Value of the digits at [pos, pos + len) of text, or nullopt when any of them
// is not 0-9. The caller guarantees the range lies inside the text.
std::optional<int> digitsAt(const QString& text, qsizetype pos, qsizetype len)
{
    int value = 0;
    for (qsizetype i = pos; i < pos + len; ++i) {
        const QChar c = text.at(i);
        if (!isAsciiDigit(c))
            return std::nullopt;
        value = value * 10 + CharToInt(c);
    }
    return value;
}

} // namespace

QString VerificaPolegada(const QString& texto)
{
    QString result = texto;
    result.replace(QStringLiteral("''"), QStringLiteral("\""));
    return result;
}

QString TiraPontoTracoBarra(const QString& original)
{
    QString result;
    result.reserve(original.size());
    for (const QChar c : original) {
        if (c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('/'))
            result.append(c);
    }
    return result;
}

QString ConverteDinheiro(const QString& money)
{
    QString result;
    result.reserve(money.size());
    for (const QChar c : money) {
        if (c == QLatin1Char('.'))
            continue;
        result.append(c == QLatin1Char(',') ? QLatin1Char('.') : c);
    }
    return result;
}

QString TiraVirgula(const QString& original)
{
    QString result = original;
    result.remove(QLatin1Char(','));
    return result;
}

QString TiraASPASeVIRGULA(const QString& original)
{
    if (original.size() < 2)
        return QString();
    return original.mid(1, original.size() - 2);
}

QString PreencherBranco(int qtd)
{
    if (qtd <= 0)
        return QString();
    return QString(qtd, QLatin1Char(' '));
}

QString AllTrim(const QString& s)
{
    qsizetype first = 0;
    qsizetype last = s.size() - 1;
    // Trace: "  ab\t" gives first 2, last 3 and "ab". For an all-blank or empty text the length
    // works out to 0, which gives the empty text.
    while (first <= last && s.at(first).unicode() <= 32)
        ++first;
    while (last >= first && s.at(last).unicode() <= 32)
        --last;
    return s.mid(first, last - first + 1);
}

bool Empty(const QString& s)
{
    return AllTrim(s).isEmpty();
}

bool IsNumero(const QString& s)
{
    for (const QChar c : s) {
        if (!isAsciiDigit(c))
            return false;
    }
    return true;
}

int CharToInt(QChar c)
{
    // '7' is code 55, giving 7. Any other character gives a value that is not a digit, so callers
    // check with isAsciiDigit first.
    return int(c.unicode()) - 48;
}

double SubtrairData(const QDateTime& data1, const QDateTime& data2)
{
    if (!data1.isValid() || !data2.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    constexpr double msecsPerDay = 86400000.0;
    // Days and milliseconds are subtracted separately from the calendar parts, with no time-zone
    // conversion. 2 Jan 18:00 minus 1 Jan 06:00 gives 1 day plus 43200000 ms, that is 1.5.
    const qint64 days = data1.date().toJulianDay() - data2.date().toJulianDay();
    const qint64 msecs = qint64(data1.time().msecsSinceStartOfDay())
                       - qint64(data2.time().msecsSinceStartOfDay());
    return double(days) + double(msecs) / msecsPerDay;
}

QString SecsToHMS(qint64 secs)
{
    // Magnitude as unsigned so that the most negative value does not overflow.
    const quint64 magnitude = secs < 0 ? quint64(0) - quint64(secs) : quint64(secs);
    const quint64 hours = magnitude / 3600;
    const quint64 minutes = (magnitude % 3600) / 60;
    const quint64 seconds = magnitude % 60;
    const QLatin1Char zero('0');
    QString result = QStringLiteral("%1:%2:%3")
                         .arg(hours, 2, 10, zero)
                         .arg(minutes, 2, 10, zero)
                         .arg(seconds, 2, 10, zero);
    if (secs < 0)
        result.prepend(QLatin1Char('-'));
    return result;
}

std::optional<int> HMStoSecs(const QString& tempo)
{
    const qsizetype len = tempo.size();
    if (len < 8)
        return std::nullopt;
    // Longer texts give 0 without being read, the same value "00:00:00" gives.
    if (len > 9)
        return 0;
    // 8 characters: hh:mm:ss; 9 characters: hhh:mm:ss.
    const qsizetype hourDigits = len - 6;
    const auto hours = digitsAt(tempo, 0, hourDigits);
    const auto minutes = digitsAt(tempo, hourDigits + 1, 2);
    const auto seconds = digitsAt(tempo, hourDigits + 4, 2);
    if (!hours || !minutes || !seconds)
        return std::nullopt;
    return *hours * 3600 + *minutes * 60 + *seconds;
}

QString GetVersaoArq()
{
    const QStringList parts = QCoreApplication::applicationVersion().split(QLatin1Char('.'));
    QStringList numbers;
    for (int i = 0; i < 4; ++i) {
        qint64 value = 0;
        if (i < parts.size()) {
            const QString part = parts.at(i).trimmed();
            for (const QChar c : part) {
                // The cap is tested before each digit, so a part keeps at most nine digits;
                // "12rc3" stops at the letter and gives 12.
                if (!isAsciiDigit(c) || value > 99999999)
                    break;
                value = value * 10 + CharToInt(c);
            }
        }
        numbers.append(QString::number(value));
    }
    return numbers.join(QLatin1Char('.'));
}

bool ConverteParaJpeg(const QString& caminhoFoto)
{
    const QString bmpPath = caminhoFoto + QStringLiteral(".bmp");
    const QString jpgPath = caminhoFoto + QStringLiteral(".jpg");
    QImage image;
    if (!image.load(bmpPath))
        return false;
    if (!image.save(jpgPath, "JPG"))
        return false;
    // The bitmap is deleted only after the JPEG was saved, so a failed save keeps the source.
    return QFile::remove(bmpPath);
}

} // namespace qev
