/*
 * Keeps an amount as a signed 64-bit count of ten-thousandths and does each multiplication and
 * division in 128-bit integers, rounding once through divRound. Both text readers end in
 * parsePlain. parse takes typed text (optional R$, comma decimals, point thousands) and rounds
 * half away from zero. fromDecimalText takes dot-decimal text, first turning an exponent form into
 * plain digits. format writes the comma-and-points form; toDecimalText writes the four-decimal dot
 * form.
 */
#include "Money.h"

#include <iterator>

namespace {

__extension__ typedef __int128 Int128;

// Divides with the rounding asked; d > 0.
qint64 divRound(Int128 n, Int128 d, Rounding r)
{
    const bool neg = n < 0;
    const Int128 a = neg ? -n : n;
    Int128 q = a / d;
    const Int128 rem = a % d;
    // Rounds the magnitude and restores the sign, so halves are symmetric about zero: with d = 10,
    // n = 25 gives 3 half away from zero or 2 half to even, and -25 gives -3 or -2.
    if (r == Rounding::HalfAwayFromZero && rem * 2 >= d)
        ++q;
    else if (r == Rounding::HalfToEven && (rem * 2 > d || (rem * 2 == d && q % 2 != 0)))
        ++q;
    return static_cast<qint64>(neg ? -q : q);
}

// Parses "[-]digits[.digits]" with a given decimal separator and no thousands separators.
std::optional<Money> parsePlain(QStringView s, QChar decimalSep, Rounding r)
{
    if (s.isEmpty())
        return std::nullopt;
    bool neg = false;
    if (s.front() == u'-' || s.front() == u'+') {
        neg = s.front() == u'-';
        s = s.mid(1);
    }
    if (s.isEmpty())
        return std::nullopt;
    Int128 whole = 0;
    Int128 frac = 0; // scaled to 10^fracDigits
    int fracDigits = 0;
    bool seenSep = false, anyDigit = false;
    // Past the fourth decimal, digits only steer rounding, and any nonzero after the fifth means
    // above half: under HalfToEven "0.00005" stays 0, "0.000051" becomes 1 unit.
    int extraRoundDigit = -1; // fifth decimal, for rounding
    bool extraNonZero = false;
    for (QChar c : s) {
        if (c == decimalSep) {
            if (seenSep)
                return std::nullopt;
            seenSep = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        anyDigit = true;
        const int v = c.unicode() - u'0';
        if (!seenSep) {
            whole = whole * 10 + v;
            // Bounds whole * Scale near 2^62, leaving room for the fraction, the rounding step and
            // the sign in qint64.
            if (whole > (Int128(1) << 62) / Money::Scale)
                return std::nullopt;
        } else if (fracDigits < 4) {
            frac = frac * 10 + v;
            ++fracDigits;
        } else if (extraRoundDigit < 0) {
            extraRoundDigit = v;
        } else if (v != 0) {
            extraNonZero = true;
        }
    }
    if (!anyDigit)
        return std::nullopt;
    while (fracDigits < 4) {
        frac *= 10;
        ++fracDigits;
    }
    Int128 units = whole * Money::Scale + frac;
    if (extraRoundDigit >= 0 && r == Rounding::HalfAwayFromZero && extraRoundDigit >= 5)
        ++units;
    else if (extraRoundDigit >= 0 && r == Rounding::HalfToEven
             && (extraRoundDigit > 5 || (extraRoundDigit == 5 && (extraNonZero || units % 2 != 0))))
        ++units;
    return Money::fromUnits(static_cast<qint64>(neg ? -units : units));
}

} // namespace

std::optional<Money> Money::parse(const QString& typed)
{
    QString s = typed.trimmed();
    if (s.startsWith(QLatin1String("R$")))
        s = s.mid(2).trimmed();
    s.remove(u' ');
    if (s.isEmpty())
        return Money();
    // A sign may stand before or after the currency mark: "-R$ 3,00".
    if (s.startsWith(QLatin1String("-R$")))
        s = u'-' + s.mid(3);
    // A point is only ever a thousands separator here: "1.234,5" reads as 1234,5 and "1.5" as 15.
    s.remove(u'.');
    return parsePlain(s, u',', Rounding::HalfAwayFromZero);
}

std::optional<Money> Money::fromDecimalText(const QString& text, Rounding r)
{
    QString s = text.trimmed();
    const qsizetype e = s.indexOf(u'e', 0, Qt::CaseInsensitive);
    if (e < 0)
        return parsePlain(s, u'.', r);
    // Exponent form, as a driver may print very small or large values: shift the point.
    bool ok = false;
    const int exp = s.mid(e + 1).toInt(&ok);
    if (!ok || exp < -30 || exp > 18)
        return std::nullopt;
    QString mant = s.left(e);
    bool neg = false;
    if (mant.startsWith(u'-')) { neg = true; mant = mant.mid(1); }
    else if (mant.startsWith(u'+')) mant = mant.mid(1);
    qsizetype dot = mant.indexOf(u'.');
    QString digits = mant;
    if (dot >= 0) digits.remove(dot, 1); else dot = mant.size();
    // For "1.5e-3" the digits are "15" and the point moves from 1 to -2, so two zeros go in front
    // and the text becomes "0.0015".
    qsizetype newDot = dot + exp;
    if (newDot <= 0) { digits = QString(-newDot, u'0') + digits; newDot = 0; }
    if (newDot > digits.size()) { digits += QString(newDot - digits.size(), u'0'); }
    QString plain = digits.left(newDot) + u'.' + digits.mid(newDot);
    if (plain.startsWith(u'.')) plain.prepend(u'0');
    if (neg) plain.prepend(u'-');
    return parsePlain(plain, u'.', r);
}

qint64 Money::cents(Rounding r) const
{
    // A cent is 100 units: 12345 units give 123 cents in either mode.
    return divRound(m_units, 100, r);
}

QString Money::format() const
{
    return format(2);
}

QString Money::format(int decimals) const
{
    decimals = qBound(0, decimals, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    // Rounds to the places shown first: 12345678 units with two decimals give 123457, written
    // "1.234,57".
    const qint64 scaled = divRound(m_units, div, Rounding::HalfAwayFromZero);
    const bool neg = scaled < 0;
    const qint64 a = neg ? -scaled : scaled;
    qint64 base = 1;
    for (int i = 0; i < decimals; ++i)
        base *= 10;
    // Written from the right into one buffer: the decimals, the comma, the whole part in
    // groups of three separated by points, the sign. A long report formats many amounts.
    char16_t buf[40];
    int p = int(std::size(buf));
    qint64 fracao = a % base;
    for (int i = 0; i < decimals; ++i) {
        buf[--p] = char16_t(u'0' + fracao % 10);
        fracao /= 10;
    }
    if (decimals > 0)
        buf[--p] = u',';
    qint64 inteiro = a / base;
    int k = 0;
    do {
        if (k > 0 && k % 3 == 0)
            buf[--p] = u'.';
        buf[--p] = char16_t(u'0' + inteiro % 10);
        inteiro /= 10;
        ++k;
    } while (inteiro > 0);
    if (neg)
        buf[--p] = u'-';
    return QString(reinterpret_cast<const QChar*>(buf + p), int(std::size(buf)) - p);
}

QString Money::toDecimalText() const
{
    const bool neg = m_units < 0;
    const qint64 a = neg ? -m_units : m_units;
    // Always four decimals after a point, no grouping: -12345 units give "-1.2345".
    QString out = QString::number(a / Scale) + u'.' + QString::number(a % Scale).rightJustified(4, u'0');
    return neg ? u'-' + out : out;
}

Money Money::rounded(int decimals, Rounding r) const
{
    decimals = qBound(0, decimals, 4);
    qint64 div = 1;
    for (int i = decimals; i < 4; ++i)
        div *= 10;
    // Keeps the full scale with the dropped places zeroed: 12345 rounded to two decimals is 12300
    // units.
    return Money(divRound(m_units, div, r) * div);
}

Money Money::times(const Money& factor, Rounding r) const
{
    // Both operands carry the scale, so the product is divided by it once: 2,5 × 3 is 25000 ×
    // 30000 / 10000 = 75000.
    return Money(divRound(Int128(m_units) * factor.m_units, Scale, r));
}

Money Money::scaledBy(qint64 num, qint64 den, Rounding r) const
{
    Q_ASSERT(den > 0);
    return Money(divRound(Int128(m_units) * num, den, r));
}

Money Money::dividedBy(qint64 n, Rounding r) const
{
    Q_ASSERT(n != 0);
    // divRound needs a positive divisor; as its rounding is symmetric about zero, dividing by -n
    // and negating gives the same result.
    if (n < 0)
        return Money(-divRound(m_units, -Int128(n), r));
    return Money(divRound(m_units, n, r));
}

Money Money::dividedBy(const Money& d, Rounding r) const
{
    Q_ASSERT(!d.isZero());
    // The numerator is scaled so the quotient stays in units, and a negative divisor's sign moves
    // up: 10 / 4 is 100000 × 10000 / 40000 = 25000, that is 2,5.
    Int128 num = Int128(m_units) * Scale;
    Int128 den = d.m_units;
    if (den < 0) { num = -num; den = -den; }
    return Money(divRound(num, den, r));
}
