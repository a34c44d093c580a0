#pragma once
// Text files exported by earlier programs (comma-separated or fixed-width, one record per
// line), read whole before anything is written: a file holding NUL bytes or a line longer
// than any record is refused with the number of the line, and a refusal names the line and
// the field. Files are in the Windows code page (1252); lines end in CR LF or LF.

#include "Sql.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace ArquivoLegado {

// Why a file (or one of its lines) was refused. linha and campo count from 1; 0 when the
// refusal is about the whole file or the whole line.
struct Recusa {
    int linha = 0;
    int campo = 0;
    QString motivo;
    // "Linha 3, campo 5: <motivo>", "Linha 3: <motivo>" or the motivo alone.
    QString texto() const;
};

class Recusado : public std::runtime_error {
public:
    explicit Recusado(Recusa r);
    const Recusa& recusa() const { return m_recusa; }

private:
    Recusa m_recusa;
};

// The longest line any record of these files takes (characters); a longer one is refused.
inline constexpr int LinhaMaxima = 8192;

// Reads the file's lines. Throws Recusado: the file can't be read, holds a NUL byte, or a
// line longer than `maximo` (the line named). Blank lines after the last record (a final line
// break, a DOS end-of-file mark) are dropped.
QStringList lerLinhas(const QString& caminho, int maximo = LinhaMaxima);

// A date written 'YYYY-MM-DD'; nullopt when the text is not such a date (31/02 included).
std::optional<QDate> dataIso(const QString& texto);

// A money amount written with a decimal point and at most two decimals ("150.00", ".00",
// "-3.5", "12"); nullopt for anything else. The result is in cents.
std::optional<qint64> centavos(const QString& texto);

// A whole number ("12", "-3"); nullopt for anything else.
std::optional<int> inteiro(const QString& texto);

// The widths of a table's text columns (characters), by column name, read from the database
// itself, so a value is checked against the column it will go into.
QHash<QString, int> largurasTexto(const QString& tabela, Database& db = Database::session());

} // namespace ArquivoLegado
