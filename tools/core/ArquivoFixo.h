#pragma once
// Text files of fixed-width records exchanged with other installations and earlier programs:
// Windows-1252, one record a line, lines ended by CR LF (a bare LF is accepted when read).
//
// One layout — a list of (column, width, kind) — serves both the writer and the reader, so
// the two can't drift apart. Every field is left-aligned and padded with blanks to its width;
// a null is all blanks. Integers in plain decimal; money with a decimal comma, two decimals
// and no thousands separator ("1234,50", "-0,50"); dates dd/mm/yyyy.
//
// Readers check a whole file before anything is written from it: lerLinhas refuses NUL
// bytes and lines longer than any record, lerRegistro a record of the wrong length and any
// field that isn't what its kind says, each refusal naming the line and the field.

#include "Money.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <optional>

namespace ArquivoFixo {

enum class Tipo { Texto, Inteiro, Dinheiro, Data };

struct Campo {
    QString coluna;   // the table's column
    int largura = 0;
    Tipo tipo = Tipo::Texto;
    // 1-based position; 0 = right after the previous field (contiguous layouts).
    int inicio = 0;
};

using Layout = QVector<Campo>;

// The record's width: where its last field ends.
int largura(const Layout& layout);

// A text as it will stand in the file: control characters (a line break inside a note would
// cut its record) become blanks, what the code page lacks becomes '?'. Its length is then
// its width in bytes.
QString textoArquivo(const QString& s);

// Money as the files write it: "1234,50".
QString textoDinheiro(const Money& valor);

// One field's text for a value as read from the database (QString, an integer, Money through
// QVariant::fromValue, QDate; a null QVariant is blank), without padding.
QString textoCampo(const Campo& campo, const QVariant& valor);

// One record: each value in its field, padded to its width. A value wider than its field
// is refused (it would move every field after it), *erro naming the column and the value;
// with `inteiros`, it is written whole instead and the fields after it move right by the
// excess (for records no reader takes apart).
std::optional<QString> montarLinha(const Layout& layout, const QVector<QVariant>& valores, QString* erro = nullptr,
                                   bool inteiros = false);

// The lines of a whole file, decoded from Windows-1252, without their line ends (a final
// line without one still counts; a trailing line end adds no empty line). Refused, *erro
// naming the line, when the file holds a NUL byte or a line longer than maxLargura.
std::optional<QStringList> lerLinhas(const QByteArray& bytes, int maxLargura, QString* erro = nullptr);

// The fields of one record, typed: Texto a trimmed QString, Inteiro a qint64, Dinheiro a
// Money (QVariant::fromValue), Data a QDate; a blank field is a null QVariant. With
// exato, the line must be exactly the record's width; otherwise a shorter line reads its
// missing fields as blanks. Refused, *erro saying "Linha N, campo COLUNA: …", when a field
// isn't what its kind says (a date that doesn't exist, an amount like "1,2,3").
std::optional<QVector<QVariant>> lerRegistro(const Layout& layout, const QString& linha, int numeroLinha, bool exato,
                                             QString* erro = nullptr);

// Reading a typed field: an integer (sign allowed), an amount with a decimal comma (thousands
// dots allowed only in their places, any number of decimals, rounded to the nearest
// ten-thousandth; "5.00" is not one), a date
// dd/mm/yyyy. nullopt when the text isn't one.
std::optional<qint64> lerInteiro(const QString& t);
std::optional<Money> lerDinheiro(const QString& t);
std::optional<QDate> lerData(const QString& t);

// "Linha N: texto" — how a refusal names its line.
QString naLinha(int numeroLinha, const QString& texto);

} // namespace ArquivoFixo
