// Small text, number, date and time helpers shared by every screen.
// All of them are plain functions of their arguments: no database, no widgets.
#pragma once

#include <QChar>
#include <QDateTime>
#include <QString>

#include <optional>

namespace qev {

// Every pair of consecutive apostrophes becomes one double quote (the inch
// mark typed as '' in product and material descriptions). Pairs are taken
// from the left without overlapping, so ''' gives "' . A lone apostrophe stays.
QString VerificaPolegada(const QString& texto);

// The text with every '.', '-' and '/' removed (masked CPF, CNPJ, postal
// codes, dates, version numbers).
QString TiraPontoTracoBarra(const QString& original);

// Money as typed ("1.234,56") to a decimal number text for SQL ("1234.56"):
// every '.' is removed and every ',' becomes '.'. Everything else, a leading
// '-' included, is kept as it is: "-1.234,56" gives "-1234.56".
QString ConverteDinheiro(const QString& money);

// The text with every ',' removed.
QString TiraVirgula(const QString& original);

// The text without its first and its last character (the quotes round a field
// of an imported comma-separated file). A text of fewer than two characters
// gives the empty text.
QString TiraASPASeVIRGULA(const QString& original);

// qtd blanks; the empty text when qtd is 0 or less.
QString PreencherBranco(int qtd);

// The text without its leading and trailing characters of code 32 or below
// (blanks and control characters).
QString AllTrim(const QString& s);

// True when AllTrim leaves nothing.
bool Empty(const QString& s);

// True when every character is one of the digits 0 to 9. The empty text
// counts as a number.
bool IsNumero(const QString& s);

// The character's code minus 48: the value of a digit character.
int CharToInt(QChar c);

// data1 minus data2 in days, fractions of a day included. Both are read as
// wall-clock values (date and time as shown), so a daylight-saving change in
// between does not shift the result. Callers pass today and a due date: a
// positive result is days late, 0 is due today, a negative one is days left.
// When either argument is an invalid QDateTime the result is NaN.
double SubtrairData(const QDateTime& data1, const QDateTime& data2);

// secs as hours:minutes:seconds. The hours take two digits at least and as
// many as needed (360000 gives "100:00:00", 360000000 gives "100000:00:00");
// minutes and seconds take two digits each (93784 gives "26:03:04"). A
// negative count is formatted as its magnitude with a leading '-'
// (-3661 gives "-01:01:01").
QString SecsToHMS(qint64 secs);

// A time-clock duration to seconds:
// - 8 characters "hh:mm:ss": hours at positions 1-2, minutes 4-5, seconds 7-8;
// - 9 characters "hhh:mm:ss": hours at positions 1-3, minutes 5-6, seconds 8-9;
// - more than 9 characters: 0.
// The separator positions are not looked at. Returns std::nullopt when the
// text is shorter than 8 characters or when a position that must hold a digit
// holds anything but 0-9 (no sign, no blank).
std::optional<int> HMStoSecs(const QString& tempo);

// The program's version as major.minor.release.build, taken from
// QCoreApplication::applicationVersion() (set from the build's project
// version). Missing parts are 0 ("4.1" gives "4.1.0.0"); parts beyond the
// fourth are dropped; each part is read from its leading digits (0 when it
// has none).
QString GetVersaoArq();

// Loads caminhoFoto + ".bmp", writes it as caminhoFoto + ".jpg" (JPEG at the
// default quality) and deletes the bitmap. Returns true only when all three
// steps succeeded. Returns false, touching nothing, when the bitmap is missing
// or unreadable; false, keeping the bitmap, when the JPEG cannot be written;
// false, with the JPEG written, when the bitmap cannot be deleted.
bool ConverteParaJpeg(const QString& caminhoFoto);

} // namespace qev
