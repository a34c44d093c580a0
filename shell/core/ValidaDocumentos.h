// Check digits of Brazilian document numbers: CPF (persons), CNPJ (firms) and
// the state registration ("Inscrição Estadual") of each of the 27 states.
// Every routine answers only true or false; the messages are the callers'.
#pragma once

#include <QString>

namespace qev {

// CPF as exactly 11 digits, without '.', '-' and '/'. Anything else is
// invalid. Numbers made of one repeated digit are not refused: "00000000000"
// (the generic final consumer) is valid.
bool Valida_CPF(const QString& num);

// CNPJ as exactly 14 digits, without '.', '-' and '/'. Anything else is invalid.
bool Valida_CNPJ(const QString& num);

// State registration ie, as the user typed it, for the state uf (two-letter
// code, any case):
// - "." alone (blanks around it ignored) is invalid;
// - after trimming characters of code 32 or below and upper-casing, an empty
//   text or one beginning with "ISENT" (exempt) is valid;
// - otherwise the state's own routine below decides; an unknown state code
//   makes the registration invalid.
bool ChkInscEstadual(const QString& ie, const QString& uf);

// One routine per state. Each takes the registration already trimmed and
// upper-cased and checks it as typed: unless stated, only digits and exactly
// the state's length are accepted, so punctuation makes it invalid.
bool ChkIEAC(const QString& ie); // 13 digits
bool ChkIEAL(const QString& ie); // 9 digits, beginning "24"
bool ChkIEAM(const QString& ie); // 9 digits
bool ChkIEAP(const QString& ie); // 9 digits
bool ChkIEBA(const QString& ie); // 8 digits
bool ChkIECE(const QString& ie); // up to 9 digits, left-padded with '0' to 9
bool ChkIEDF(const QString& ie); // 13 digits
bool ChkIEES(const QString& ie); // 9 digits
bool ChkIEGO(const QString& ie); // 9 digits, beginning "10", "11" or "15"
bool ChkIEMA(const QString& ie); // 9 digits
bool ChkIEMG(const QString& ie); // 13 digits; anything beginning "PR" is valid
bool ChkIEMS(const QString& ie); // 9 digits, beginning "28"
bool ChkIEMT(const QString& ie); // 9 to 11 digits, left-padded with '0' to 11;
                                 // a longer text is cut to its first 11 characters
bool ChkIEPA(const QString& ie); // 9 digits, beginning "15"
bool ChkIEPB(const QString& ie); // 9 digits
bool ChkIEPE(const QString& ie); // 14 digits
bool ChkIEPI(const QString& ie); // 9 digits
bool ChkIEPR(const QString& ie); // 10 digits
bool ChkIERJ(const QString& ie); // 8 digits
bool ChkIERN(const QString& ie); // 9 digits
bool ChkIERO(const QString& ie); // any text: non-digits dropped, digits left-padded
                                 // with '0' to 14; more than 14 digits is invalid
bool ChkIERR(const QString& ie); // 9 digits, beginning "24"
bool ChkIERS(const QString& ie); // 10 digits, first three between 001 and 467
bool ChkIESC(const QString& ie); // 9 digits
bool ChkIESE(const QString& ie); // 9 digits
bool ChkIESP(const QString& ie); // industry and commerce: 12 or more digits, the
                                 // first 12 checked; rural producer: 'P' followed
                                 // by 9 digits, anything after them unchecked
bool ChkIETO(const QString& ie); // 11 digits, third and fourth "01", "02", "03" or "99"

} // namespace qev
