/*
 * Checks the check digits of CPF, CNPJ and state registration numbers. Private helpers do the
 * arithmetic: weightedSum multiplies digits by a list of weights, and rule11, mod11TenAsZero and
 * timesTenMod11 turn that sum into a digit. The per-state routines combine these with length and
 * prefix tests. ChkInscEstadual trims and upper-cases the input, settles the empty and exempt
 * cases, then dispatches by state code through a static table. Every length test runs before any
 * digit is read.
 */
#include "ValidaDocumentos.h"

#include "Helpers.h"

#include <initializer_list>

namespace qev {

namespace {

using Weights = std::initializer_list<int>;

// Value of the digit at index i (0-based).
int dig(const QString& s, qsizetype i)
{
    return CharToInt(s.at(i));
}

// True when s is exactly len characters, all of them 0-9.
bool digitsOfLength(const QString& s, qsizetype len)
{
    return s.size() == len && IsNumero(s);
}

// Sum of the digits of s from index first on, each multiplied by its weight.
// The caller guarantees that s holds enough digits.
int weightedSum(const QString& s, Weights weights, qsizetype first = 0)
{
    int sum = 0;
    qsizetype i = first;
    // Only as many digits as there are weights are read. For example, weights {9, 8} over "57..."
    // give 5×9 + 7×8 = 101.
    for (const int w : weights)
        sum += dig(s, i++) * w;
    return sum;
}

// The usual modulus-11 check digit: 0 when the remainder is 0 or 1, else
// 11 minus the remainder.
int rule11(int sum)
{
    const int r = sum % 11;
    // For example, a sum of 162 leaves 8 and gives 3, while a sum of 23 leaves 1 and gives 0.
    return r < 2 ? 0 : 11 - r;
}

// Modulus 11 with a remainder of 10 read as 0.
int mod11TenAsZero(int sum)
{
    // For example, a sum of 21 leaves 10, which becomes 0, while a sum of 30 leaves 8, which is
    // kept.
    return (sum % 11) % 10;
}

// The first n digits of s as a number. The caller guarantees they are digits.
qint64 leadingNumber(const QString& s, qsizetype n)
{
    qint64 value = 0;
    for (qsizetype i = 0; i < n; ++i)
        value = value * 10 + dig(s, i);
    return value;
}

// The weights 9, 8, ..., 2 over the first eight digits and rule 11 on the
// ninth: the form shared by several states.
bool nineDigitsRule11(const QString& ie)
{
    if (!digitsOfLength(ie, 9))
        return false;
    return rule11(weightedSum(ie, {9, 8, 7, 6, 5, 4, 3, 2})) == dig(ie, 8);
}

// Thirteen digits with two modulus-11 check digits (AC and DF).
bool thirteenDigitsTwoChecks(const QString& ie)
{
    if (!digitsOfLength(ie, 13))
        return false;
    // The second sum weights the first twelve digits, so the first check digit takes part in it
    // with weight 2.
    const int dv1 = rule11(weightedSum(ie, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int dv2 = rule11(weightedSum(ie, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == dig(ie, 11) && dv2 == dig(ie, 12);
}

// S × 10 mod 11, with 10 read as 0 (AL and RN).
int timesTenMod11(int sum)
{
    // For example, a sum of 50 gives 500 % 11 = 5, and a sum of 100 gives 1000 % 11 = 10, read as
    // 0.
    return ((sum * 10) % 11) % 10;
}

} // namespace

// ---------------------------------------------------------------- CPF / CNPJ

bool Valida_CPF(const QString& num)
{
    if (!digitsOfLength(num, 11))
        return false;
    const int dv1 = rule11(weightedSum(num, {10, 9, 8, 7, 6, 5, 4, 3, 2}));
    // Adding 2 × dv1 is the same as weighting the tenth digit by 2 in a ten-digit sum, so the
    // second check digit covers the first.
    const int dv2 = rule11(weightedSum(num, {11, 10, 9, 8, 7, 6, 5, 4, 3}) + 2 * dv1);
    return dv1 == dig(num, 9) && dv2 == dig(num, 10);
}

bool Valida_CNPJ(const QString& num)
{
    if (!digitsOfLength(num, 14))
        return false;
    const int dv1 = rule11(weightedSum(num, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int dv2 = rule11(weightedSum(num, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3}) + 2 * dv1);
    return dv1 == dig(num, 12) && dv2 == dig(num, 13);
}

// ------------------------------------------------------- state registration

bool ChkInscEstadual(const QString& ie, const QString& uf)
{
    // Tested on the trimmed text before upper-casing, so a dot with blanks around it is refused
    // whatever the state.
    if (AllTrim(ie) == QLatin1String("."))
        return false;

    // The state code is upper-cased but not trimmed, so a code with blanks around it matches no
    // entry and the result is false.
    const QString estado = uf.toUpper();
    const QString insc = AllTrim(ie).toUpper();
    if (insc.isEmpty() || insc.startsWith(QLatin1String("ISENT")))
        return true;

    struct Routine {
        const char* uf;
        bool (*check)(const QString&);
    };
    static constexpr Routine routines[] = {
        {"AC", ChkIEAC}, {"AL", ChkIEAL}, {"AM", ChkIEAM}, {"AP", ChkIEAP},
        {"BA", ChkIEBA}, {"CE", ChkIECE}, {"DF", ChkIEDF}, {"ES", ChkIEES},
        {"GO", ChkIEGO}, {"MA", ChkIEMA}, {"MG", ChkIEMG}, {"MS", ChkIEMS},
        {"MT", ChkIEMT}, {"PA", ChkIEPA}, {"PB", ChkIEPB}, {"PE", ChkIEPE},
        {"PI", ChkIEPI}, {"PR", ChkIEPR}, {"RJ", ChkIERJ}, {"RN", ChkIERN},
        {"RO", ChkIERO}, {"RR", ChkIERR}, {"RS", ChkIERS}, {"SC", ChkIESC},
        {"SE", ChkIESE}, {"SP", ChkIESP}, {"TO", ChkIETO},
    };
    for (const Routine& r : routines) {
        if (estado == QLatin1String(r.uf))
            return r.check(insc);
    }
    return false;
}

bool ChkIEAC(const QString& ie)
{
    return thirteenDigitsTwoChecks(ie);
}

bool ChkIEAL(const QString& ie)
{
    if (!digitsOfLength(ie, 9) || !ie.startsWith(QLatin1String("24")))
        return false;
    return timesTenMod11(weightedSum(ie, {9, 8, 7, 6, 5, 4, 3, 2})) == dig(ie, 8);
}

bool ChkIEAM(const QString& ie)
{
    if (!digitsOfLength(ie, 9))
        return false;
    // For sums 2 to 10 the digit is 11 minus the sum, so a sum of 4 asks for 7; from 11 on the
    // usual rule applies.
    const int sum = weightedSum(ie, {9, 8, 7, 6, 5, 4, 3, 2});
    // A sum below 2 asks for 11 or 10, which no digit matches.
    const int dv = sum < 11 ? 11 - sum : rule11(sum);
    return dv == dig(ie, 8);
}

bool ChkIEAP(const QString& ie)
{
    if (!digitsOfLength(ie, 9))
        return false;
    const qint64 n = leadingNumber(ie, 8);
    int p = 0;
    int d = 0;
    // The first eight digits, read as a number, choose the extra term p and the digit used when
    // the remainder is 0; outside both ranges both stay 0.
    if (n > 3000000 && n <= 3017000) {
        p = 5;
        d = 0;
    } else if (n > 3017000 && n <= 3019022) {
        p = 9;
        d = 1;
    }
    const int r = (p + weightedSum(ie, {9, 8, 7, 6, 5, 4, 3, 2})) % 11;
    int dv;
    // For example, p = 5 and a weighted sum of 50 give 55 % 11 = 0, so the digit must be d, here
    // 0; a remainder of 4 would ask for 7.
    if (r == 1)
        dv = 0;
    else if (r == 0)
        dv = d;
    else
        dv = 11 - r;
    return dv == dig(ie, 8);
}

bool ChkIEBA(const QString& ie)
{
    if (!digitsOfLength(ie, 8))
        return false;
    const int first = dig(ie, 0);
    // Numbers beginning 6, 7 or 9 use modulus 11; all others use modulus 10, where a sum of 47
    // leaves 7 and asks for 3.
    const bool mod11 = first == 6 || first == 7 || first == 9;
    const auto checkDigit = [mod11](int sum) {
        if (mod11)
            return rule11(sum);
        const int r = sum % 10;
        return r == 0 ? 0 : 10 - r;
    };
    // The last digit is found first and takes part in the one before it.
    const int dv8 = checkDigit(weightedSum(ie, {7, 6, 5, 4, 3, 2}));
    const int dv7 = checkDigit(weightedSum(ie, {8, 7, 6, 5, 4, 3}) + 2 * dv8);
    return dv8 == dig(ie, 7) && dv7 == dig(ie, 6);
}

bool ChkIECE(const QString& ie)
{
    if (ie.size() > 9 || !IsNumero(ie))
        return false;
    const QString padded = ie.rightJustified(9, QLatin1Char('0'));
    return nineDigitsRule11(padded);
}

bool ChkIEDF(const QString& ie)
{
    return thirteenDigitsTwoChecks(ie);
}

bool ChkIEES(const QString& ie)
{
    return nineDigitsRule11(ie);
}

bool ChkIEGO(const QString& ie)
{
    if (!digitsOfLength(ie, 9))
        return false;
    if (!ie.startsWith(QLatin1String("10")) && !ie.startsWith(QLatin1String("11"))
        && !ie.startsWith(QLatin1String("15")))
        return false;
    const qint64 n = leadingNumber(ie, 8);
    const int last = dig(ie, 8);
    // This one eight-digit base accepts 0 or 1 as its last digit, without any sum.
    if (n == 11094402)
        return last == 0 || last == 1;
    const int r = weightedSum(ie, {9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    int dv;
    // A remainder of 1 asks for 1 only when the base lies between 10103105 and 10119997, otherwise
    // for 0; base 10110000 with remainder 1 must end in 1.
    if (r == 0)
        dv = 0;
    else if (r == 1)
        dv = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    else
        dv = 11 - r;
    return dv == last;
}

bool ChkIEMA(const QString& ie)
{
    return nineDigitsRule11(ie);
}

bool ChkIEMG(const QString& ie)
{
    if (ie.startsWith(QLatin1String("PR")))
        return true;
    if (!digitsOfLength(ie, 13))
        return false;
    // d1 d2 d3 0 d4 ... d11, multiplied from the left by 1, 2, 1, 2, ...;
    // the digits of each product are added.
    const QString twelve = ie.left(3) + QLatin1Char('0') + ie.mid(3, 8);
    int sum = 0;
    for (qsizetype i = 0; i < twelve.size(); ++i) {
        const int product = dig(twelve, i) * (i % 2 == 0 ? 1 : 2);
        // A product of at most 18, minus 9, equals the sum of its two digits, so 14 counts as 5.
        sum += product >= 10 ? product - 9 : product;
    }
    // For example, a sum of 37 gives (10 − 7) % 10 = 3, and a sum of 40 gives 0.
    const int dv1 = (10 - sum % 10) % 10;
    const int dv2 = rule11(weightedSum(ie, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == dig(ie, 11) && dv2 == dig(ie, 12);
}

bool ChkIEMS(const QString& ie)
{
    return ie.startsWith(QLatin1String("28")) && nineDigitsRule11(ie);
}

bool ChkIEMT(const QString& ie)
{
    if (ie.size() < 9)
        return false;
    // Only the first eleven characters are checked. A nine- or ten-digit number is padded on the
    // left, so "123456789" becomes "00123456789".
    const QString cut = ie.left(11);
    if (!IsNumero(cut))
        return false;
    const QString padded = cut.rightJustified(11, QLatin1Char('0'));
    return rule11(weightedSum(padded, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(padded, 10);
}

bool ChkIEPA(const QString& ie)
{
    return ie.startsWith(QLatin1String("15")) && nineDigitsRule11(ie);
}

bool ChkIEPB(const QString& ie)
{
    return nineDigitsRule11(ie);
}

bool ChkIEPE(const QString& ie)
{
    if (!digitsOfLength(ie, 14))
        return false;
    const int r = weightedSum(ie, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    // A remainder of 0 gives 11 and a remainder of 1 gives 10; subtracting 10 turns them into 1
    // and 0.
    int dv = 11 - r;
    if (dv >= 10)
        dv -= 10;
    return dv == dig(ie, 13);
}

bool ChkIEPI(const QString& ie)
{
    return nineDigitsRule11(ie);
}

bool ChkIEPR(const QString& ie)
{
    if (!digitsOfLength(ie, 10))
        return false;
    const int dv1 = rule11(weightedSum(ie, {3, 2, 7, 6, 5, 4, 3, 2}));
    const int dv2 = rule11(weightedSum(ie, {4, 3, 2, 7, 6, 5, 4, 3, 2}));
    return dv1 == dig(ie, 8) && dv2 == dig(ie, 9);
}

bool ChkIERJ(const QString& ie)
{
    if (!digitsOfLength(ie, 8))
        return false;
    return rule11(weightedSum(ie, {2, 7, 6, 5, 4, 3, 2})) == dig(ie, 7);
}

bool ChkIERN(const QString& ie)
{
    if (!digitsOfLength(ie, 9))
        return false;
    return timesTenMod11(weightedSum(ie, {9, 8, 7, 6, 5, 4, 3, 2})) == dig(ie, 8);
}

bool ChkIERO(const QString& ie)
{
    QString digits;
    for (const QChar c : ie) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    // The registration has 14 digits at most; more cannot be one.
    if (digits.size() > 14)
        return false;
    const QString padded = digits.rightJustified(14, QLatin1Char('0'));
    // The same reduction as PE is used here. An input with no digits pads to fourteen zeros, whose
    // sum of 0 asks for 1, so it fails.
    int dv = 11 - weightedSum(padded, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    if (dv >= 10)
        dv -= 10;
    return dv == dig(padded, 13);
}

bool ChkIERR(const QString& ie)
{
    if (!digitsOfLength(ie, 9) || !ie.startsWith(QLatin1String("24")))
        return false;
    // Weights 1 to 8 and modulus 9 are used, so a sum of 40 asks for 4.
    return weightedSum(ie, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == dig(ie, 8);
}

bool ChkIERS(const QString& ie)
{
    if (!digitsOfLength(ie, 10))
        return false;
    // The first three digits, read as a number, must lie between 1 and 467, so "468..." is refused
    // before any sum is taken.
    const qint64 municipio = leadingNumber(ie, 3);
    if (municipio < 1 || municipio > 467)
        return false;
    return rule11(weightedSum(ie, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(ie, 9);
}

bool ChkIESC(const QString& ie)
{
    return nineDigitsRule11(ie);
}

bool ChkIESE(const QString& ie)
{
    return nineDigitsRule11(ie);
}

bool ChkIESP(const QString& ie)
{
    if (ie.startsWith(QLatin1Char('P'))) {
        // Rural producer: P followed by eight digits and the check digit;
        // whatever follows them is not looked at.
        if (ie.size() < 10 || !IsNumero(ie.mid(1, 9)))
            return false;
        // Weighting starts at index 1, past the P, and covers eight digits; the digit compared
        // sits at index 9, the last one the length test guarantees.
        return mod11TenAsZero(weightedSum(ie, {1, 3, 4, 5, 6, 7, 8, 10}, 1)) == dig(ie, 9);
    }
    // Industry and commerce: all digits, twelve or more, the first twelve checked.
    if (ie.size() < 12 || !IsNumero(ie))
        return false;
    // The first check digit, at index 8, weights the eight digits before it; the second, at index
    // 11, weights the eleven before it, the first check digit included.
    const int dv1 = mod11TenAsZero(weightedSum(ie, {1, 3, 4, 5, 6, 7, 8, 10}));
    const int dv2 = mod11TenAsZero(weightedSum(ie, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == dig(ie, 8) && dv2 == dig(ie, 11);
}

bool ChkIETO(const QString& ie)
{
    if (!digitsOfLength(ie, 11))
        return false;
    // The type code at indices 2 and 3 is left out of the sum: the eight digits checked are the
    // first two and the six from index 4.
    const QString tipo = ie.mid(2, 2);
    if (tipo != QLatin1String("01") && tipo != QLatin1String("02")
        && tipo != QLatin1String("03") && tipo != QLatin1String("99"))
        return false;
    const QString checked = ie.left(2) + ie.mid(4, 6);
    return rule11(weightedSum(checked, {9, 8, 7, 6, 5, 4, 3, 2})) == dig(ie, 10);
}

} // namespace qev
