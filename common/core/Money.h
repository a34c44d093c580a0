#pragma once
// Money: a signed count of ten-thousandths of a real. No floating point anywhere.
// Shown with two decimals ('#,##0.00', decimal comma); computed with four.

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

enum class Rounding {
    HalfAwayFromZero, // 0,005 -> 0,01 ; -0,005 -> -0,01
    TowardZero,       // truncation
    HalfToEven,       // 0,00005 -> 0,0000 ; 0,00015 -> 0,0002 (ties to the even digit)
};

class Money {
public:
    static constexpr qint64 Scale = 10000; // units per real

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(qint64 cents) { return Money(cents * 100); }
    static constexpr Money fromReais(qint64 reais) { return Money(reais * Scale); }
    static constexpr Money zero() { return Money(); }

    // What a user types in a money box, pt_BR style: '1.234,56', '0,5', '12', '-3,00',
    // 'R$ 10,00'. Every '.' is a thousands separator. More than four decimals are
    // rounded half away from zero. Empty or blank text is zero. Anything else: nullopt.
    static std::optional<Money> parse(const QString& typed);

    // A decimal number with a point, as the database driver hands NUMERIC values over
    // ("1234.56", "0.12340000000000001", "-3", "1e-05"). Rounded to four decimals.
    static std::optional<Money> fromDecimalText(const QString& text, Rounding r = Rounding::HalfAwayFromZero);

    constexpr qint64 units() const { return m_units; }
    // Whole cents, rounded as asked.
    qint64 cents(Rounding r = Rounding::HalfAwayFromZero) const;

    // '#,##0.00' with a decimal comma: 1234.5 -> "1.234,50"; -0.5 -> "-0,50".
    QString format() const;
    // Same, with the decimals asked (0 to 4): used for quantities shown with three.
    QString format(int decimals) const;
    // Decimal text with a point and four decimals, for binding: "1234.5600".
    QString toDecimalText() const;

    Money rounded(int decimals, Rounding r = Rounding::HalfAwayFromZero) const;

    // This amount times a decimal factor held as Money (a rate, a quantity), rounded to four decimals.
    Money times(const Money& factor, Rounding r = Rounding::HalfAwayFromZero) const;
    Money times(qint64 n) const { return Money(m_units * n); }
    // This amount times num / den (den > 0) with one rounding to four decimals at the end:
    // a rate per period over a count of days, with nothing rounded on the way.
    Money scaledBy(qint64 num, qint64 den, Rounding r = Rounding::HalfAwayFromZero) const;
    // This amount divided by a whole number, rounded to four decimals.
    Money dividedBy(qint64 n, Rounding r = Rounding::HalfAwayFromZero) const;
    // Ratio of two amounts as a four-decimal number.
    Money dividedBy(const Money& d, Rounding r = Rounding::HalfAwayFromZero) const;

    constexpr bool isZero() const { return m_units == 0; }
    constexpr bool isNegative() const { return m_units < 0; }

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    Money& operator+=(Money o) { m_units += o.m_units; return *this; }
    Money& operator-=(Money o) { m_units -= o.m_units; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 u) : m_units(u) {}
    qint64 m_units = 0;
};

