/*
 * Pins down Money's behaviour through data-driven Qt tests. Amounts are kept as whole units of one
 * ten-thousandth, so "0,5" is 5000 units and "12" is 120000. Typed text uses the Brazilian form
 * (point for thousands, comma for decimals, optional "R$"), driver text uses a point, and format()
 * shows two decimals unless told otherwise. Arithmetic keeps four decimals and rounds half away
 * from zero by default; Rounding::TowardZero and Rounding::HalfToEven change only that final
 * rounding.
 */
#include "Money.h"

#include <QTest>

class TstMoney : public QObject {
    Q_OBJECT
private slots:
    // A point is always read as a thousands separator, so "1.000" is one thousand (10000000
    // units), not one. Empty or blank text parses as zero and succeeds, while a stray letter, a
    // second comma, or a lone sign or comma gives no value.
    void parse_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("units");
        QTest::newRow("thousands and cents") << "1.234,56" << true << qint64(12345600);
        QTest::newRow("half") << "0,5" << true << qint64(5000);
        QTest::newRow("whole") << "12" << true << qint64(120000);
        QTest::newRow("thousand with point") << "1.000" << true << qint64(10000000);
        QTest::newRow("negative") << "-1.234,56" << true << qint64(-12345600);
        QTest::newRow("negative small") << "-0,01" << true << qint64(-100);
        QTest::newRow("currency mark") << "R$ 1.000,00" << true << qint64(10000000);
        QTest::newRow("negative currency") << "-R$ 3,00" << true << qint64(-30000);
        QTest::newRow("empty is zero") << "" << true << qint64(0);
        QTest::newRow("blank is zero") << "   " << true << qint64(0);
        QTest::newRow("four decimals") << "0,1234" << true << qint64(1234);
        // A fifth decimal is rounded, not rejected: 0,00005 is half a unit and goes up to 1, while
        // 0,00004 drops to 0.
        QTest::newRow("fifth decimal rounds up") << "0,00005" << true << qint64(1);
        QTest::newRow("fifth decimal rounds down") << "0,00004" << true << qint64(0);
        QTest::newRow("millions") << "12.345.678,90" << true << qint64(123456789000);
        QTest::newRow("letters") << "12a" << false << qint64(0);
        QTest::newRow("two commas") << "1,2,3" << false << qint64(0);
        QTest::newRow("sign alone") << "-" << false << qint64(0);
        QTest::newRow("comma alone") << "," << false << qint64(0);
    }
    void parse()
    {
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(qint64, units);
        const auto m = Money::parse(typed);
        QCOMPARE(m.has_value(), ok);
        if (ok)
            QCOMPARE(m->units(), units);
    }

    // Formatting rounds the four stored decimals to two, half away from zero for both signs: 50
    // units (0,005) shows 0,01 and -50 shows -0,01, while 49 shows 0,00.
    void format_data()
    {
        QTest::addColumn<qint64>("units");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << qint64(0) << "0,00";
        QTest::newRow("cents") << qint64(500) << "0,05";
        QTest::newRow("thousands") << qint64(12345600) << "1.234,56";
        QTest::newRow("millions") << qint64(123456789000) << "12.345.678,90";
        QTest::newRow("negative") << qint64(-12345600) << "-1.234,56";
        QTest::newRow("negative under one") << qint64(-5000) << "-0,50";
        QTest::newRow("half cent rounds away") << qint64(50) << "0,01";
        QTest::newRow("negative half cent") << qint64(-50) << "-0,01";
        QTest::newRow("below half cent") << qint64(49) << "0,00";
        QTest::newRow("exact hundred") << qint64(1000000) << "100,00";
        QTest::newRow("exact thousand") << qint64(10000000) << "1.000,00";
    }
    void format()
    {
        QFETCH(qint64, units);
        QFETCH(QString, shown);
        QCOMPARE(Money::fromUnits(units).format(), shown);
    }

    // The decimal count is held between 0 and 4, so 9 shows the four stored decimals and -1 shows
    // none. A value that rounds to zero loses its sign: -4999 at zero decimals shows 0 and -4 at
    // three shows 0,000, while -5000 and -5 reach the half and show -1 and -0,001. Values at the
    // qint64 limits still group and round.
    void formatOtherDecimals()
    {
        struct Caso {
            qint64 units;
            int decimais;
            QString shown;
        };
        const QList<Caso> casos = {
            {0, 0, "0"},          {-4999, 0, "0"},        {-5000, 0, "-1"},       {9999999, 0, "1.000"},
            {12345678, 3, "1.234,568"}, {-5, 3, "-0,001"}, {-4, 3, "0,000"},      {10000, 3, "1,000"},
            {-1, 4, "-0,0001"},   {123456789012345678LL, 4, "12.345.678.901.234,5678"},
            {Q_INT64_C(9223372036854775807), 2, "922.337.203.685.477,58"},
            {-Q_INT64_C(9223372036854775807), 4, "-922.337.203.685.477,5807"},
            {100, 9, "0,0100"},   {100, -1, "0"},
        };
        for (const Caso& c : casos)
            QCOMPARE(Money::fromUnits(c.units).format(c.decimais), c.shown);
    }

    // Each cent count must come back unchanged from format() then parse(), negatives included, so
    // the two-decimal text loses nothing for whole cents.
    void formatThenParseIsIdentity()
    {
        for (qint64 c : {0LL, 1LL, 99LL, 100LL, 123456LL, -987654321LL, 100000000LL})
            QCOMPARE(Money::parse(Money::fromCents(c).format())->cents(), c);
    }

    // Driver text carries binary float noise such as 0.12340000000000001, and rounding to four
    // decimals removes it. Exponent forms are accepted: 1e-05 is a tenth of a unit and rounds to
    // 0.
    void decimalText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        // What the database driver hands over for NUMERIC columns.
        QTest::newRow("drifted up") << "0.12340000000000001" << qint64(1234);
        QTest::newRow("drifted product") << "3703.6800000000003" << qint64(37036800);
        QTest::newRow("drifted down") << "1234.5599999999999" << qint64(12345600);
        QTest::newRow("negative") << "-2.5" << qint64(-25000);
        QTest::newRow("integer") << "42" << qint64(420000);
        QTest::newRow("exponent") << "1e-05" << qint64(0);
        QTest::newRow("exponent up") << "1.5e+03" << qint64(15000000);
    }
    void decimalText()
    {
        QFETCH(QString, text);
        QFETCH(qint64, units);
        const auto m = Money::fromDecimalText(text);
        QVERIFY(m.has_value());
        QCOMPARE(m->units(), units);
    }

    // An amount times a rate or a quantity, kept to the ten-thousandth; the half rounds away
    // from zero unless truncation is asked.
    void timesMoney_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("fator");
        QTest::addColumn<bool>("truncar");
        QTest::addColumn<qint64>("unidades");
        // 1,2345 × 0,5 = 0,61725, which is 6172,5 units. Half away from zero gives 6173 for either
        // sign; the truncated rows below give 6172.
        QTest::newRow("half rounds up") << "1,2345" << "0,5" << false << qint64(6173);
        QTest::newRow("half rounds away, negative") << "-1,2345" << "0,5" << false << qint64(-6173);
        QTest::newRow("negative factor") << "1,2345" << "-0,5" << false << qint64(-6173);
        // 0,0003 × 0,5 = 0,00015, one and a half units, rounds away to 2; 1,2345 × 0,0001 is
        // 1,2345 units and rounds to 1.
        QTest::newRow("one and a half units") << "0,0003" << "0,5" << false << qint64(2);
        QTest::newRow("a fraction of a unit") << "1,2345" << "0,0001" << false << qint64(1);
        QTest::newRow("smallest half") << "0,0001" << "0,5" << false << qint64(1);
        QTest::newRow("less than half a unit") << "0,0001" << "0,4999" << false << qint64(0);
        QTest::newRow("exact") << "1.234,56" << "0,25" << false << qint64(3086400);
        QTest::newRow("truncated when asked") << "1,2345" << "0,5" << true << qint64(6172);
        QTest::newRow("truncated negative") << "-1,2345" << "0,5" << true << qint64(-6172);
    }
    void timesMoney()
    {
        QFETCH(QString, valor);
        QFETCH(QString, fator);
        QFETCH(bool, truncar);
        QFETCH(qint64, unidades);
        const Money v = *Money::parse(valor);
        const Money f = *Money::parse(fator);
        const Money r = truncar ? v.times(f, Rounding::TowardZero) : v.times(f);
        QCOMPARE(r.units(), unidades);
    }

    void arithmeticKeepsFourDecimals()
    {
        const Money v = *Money::parse("1.234,56");
        // Sums stay exact (3 × 1234,56 = 3703,68), and toDecimalText writes the point form with
        // all four decimals.
        QCOMPARE((v + v + v).format(), QString("3.703,68"));
        QCOMPARE(v.times(3).toDecimalText(), QString("3703.6800"));
        // 100,00 at 2,5% a month, one day late: 100 * 0,025 / 30 = 0,0833 (four decimals).
        const Money rate = *Money::parse("0,025");
        // Each step rounds on its own: 100 × 0,025 is exactly 2,5 (25000 units), and 25000 / 30 =
        // 833,33 rounds to 833.
        QCOMPARE(Money::fromReais(100).times(rate).dividedBy(30).units(), qint64(833));
        // Thirds keep four decimals and round half away from zero.
        QCOMPARE(Money::fromReais(10).dividedBy(3).units(), qint64(33333));
        QCOMPARE(Money::fromReais(-10).dividedBy(3).units(), qint64(-33333));
        // 2 / 3 is 6666,67 units and rounds to 6667. rounded(2) then takes 6667 to 6700 (0,67) by
        // default, or to 6600 toward zero.
        QCOMPARE(Money::fromReais(2).dividedBy(3).units(), qint64(6667));
        QCOMPARE(Money::fromUnits(6667).rounded(2).format(), QString("0,67"));
        QCOMPARE(Money::fromUnits(6667).rounded(2, Rounding::TowardZero).units(), qint64(6600));
        // Ratio of two amounts.
        QCOMPARE(Money::fromReais(25).dividedBy(Money::fromReais(100)).toDecimalText(), QString("0.2500"));
        // Large amounts don't overflow when multiplied.
        const Money big = Money::fromReais(900'000'000'000LL);
        // 900 billion reais is 9e15 units and 0,5 is 5000 units, so their raw product of 4.5e19 is
        // past qint64's limit of about 9.2e18. This check passes only if times carries a wider
        // intermediate.
        QCOMPARE(big.times(*Money::parse("0,5")).format(), QString("450.000.000.000,00"));
    }

    // A product and a quotient with one rounding at the end; ties go to the even digit when asked.
    void scaledHalfToEven_data()
    {
        QTest::addColumn<qint64>("unidades");
        QTest::addColumn<qint64>("num");
        QTest::addColumn<qint64>("den");
        QTest::addColumn<qint64>("par");
        QTest::addColumn<qint64>("longe");
        // Each row is units × num / den, rounded both ways. 1/2 = 0,5 goes to even 0 or away to 1;
        // 3/2 = 1,5 goes to 2 either way; -5/2 = -2,5 goes to -2 or -3. 1001/2000 and 999/2000 sit
        // just off the tie, so both modes agree.
        QTest::newRow("tie to even down") << qint64(1) << qint64(1) << qint64(2) << qint64(0) << qint64(1);
        QTest::newRow("tie to even up") << qint64(3) << qint64(1) << qint64(2) << qint64(2) << qint64(2);
        QTest::newRow("negative tie") << qint64(-5) << qint64(1) << qint64(2) << qint64(-2) << qint64(-3);
        QTest::newRow("above the tie") << qint64(1001) << qint64(1) << qint64(2000) << qint64(1) << qint64(1);
        QTest::newRow("below the tie") << qint64(999) << qint64(1) << qint64(2000) << qint64(0) << qint64(0);
        // 100,00 at 3 % a month, 1 and 31 days: 100 * 30000 * days / (10000 * 3000).
        QTest::newRow("interest one day") << qint64(1000000) << qint64(30000) << qint64(30000000) << qint64(1000) << qint64(1000);
        // 1000000 × 930000 / 30000000 = 31000 units, that is 3,10, with no tie to settle.
        QTest::newRow("interest 31 days") << qint64(1000000) << qint64(30000 * 31) << qint64(30000000) << qint64(31000) << qint64(31000);
    }
    void scaledHalfToEven()
    {
        QFETCH(qint64, unidades);
        QFETCH(qint64, num);
        QFETCH(qint64, den);
        QFETCH(qint64, par);
        QFETCH(qint64, longe);
        const Money v = Money::fromUnits(unidades);
        QCOMPARE(v.scaledBy(num, den, Rounding::HalfToEven).units(), par);
        QCOMPARE(v.scaledBy(num, den).units(), longe);
    }

    // fromDecimalText rounds a fifth decimal the same way. 0.00005 is half a unit, going to even 0
    // or, by default, away to 1; 0.00015 is 1,5 units and goes to 2; 0.000051 is past the tie and
    // gives 1.
    void parseHalfToEven()
    {
        QCOMPARE(Money::fromDecimalText("0.00005", Rounding::HalfToEven)->units(), qint64(0));
        QCOMPARE(Money::fromDecimalText("0.00015", Rounding::HalfToEven)->units(), qint64(2));
        QCOMPARE(Money::fromDecimalText("0.000051", Rounding::HalfToEven)->units(), qint64(1));
        QCOMPARE(Money::fromDecimalText("0.00005")->units(), qint64(1));
    }
};

QTEST_GUILESS_MAIN(TstMoney)
#include "tst_money.moc"
