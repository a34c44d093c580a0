/*
 * Builds and parses fixed-width records from one shared Layout. montarLinha turns values into
 * padded text through textoCampo. lerLinhas splits a whole file's bytes into decoded lines, and
 * lerRegistro slices each line by the same field positions into typed QVariants. A field's
 * position is either its explicit 1-based inicio or the end of the previous field, and largura and
 * both directions compute it the same way. Readers stop at the first bad line or field and fill
 * *erro when one is given. Money formatting and parsing are passed on to IntegracaoEstoque.
 */
#include "ArquivoFixo.h"

#include "ArquivoIntegracaoEstoque.h"
#include "Helpers.h"
#include "TextFile1252.h"

#include <QRegularExpression>

namespace ArquivoFixo {

namespace {

// The phrase that completes "… não é %4" in lerRegistro's refusal; Texto, which never fails to
// parse, falls through to the generic text.
QString nomeTipo(Tipo t)
{
    switch (t) {
    case Tipo::Inteiro: return QStringLiteral("um número inteiro");
    case Tipo::Dinheiro: return QStringLiteral("um valor");
    case Tipo::Data: return QStringLiteral("uma data (dd/mm/aaaa)");
    case Tipo::Texto: break;
    }
    return QStringLiteral("um texto");
}

} // namespace

int largura(const Layout& layout)
{
    // Fields are walked in order: a positive inicio moves the end to that 1-based position,
    // otherwise the field follows the last one. E.g. widths 5 and 3 with inicio 0 give 8; a third
    // field with inicio 20 and width 2 then gives 21.
    int fim = 0;
    for (const Campo& c : layout)
        fim = (c.inicio > 0 ? c.inicio - 1 : fim) + c.largura;
    return fim;
}

QString textoArquivo(const QString& s)
{
    return IntegracaoEstoque::textoArquivo(s);
}

QString textoDinheiro(const Money& valor)
{
    return IntegracaoEstoque::textoDinheiro(valor);
}

QString textoCampo(const Campo& campo, const QVariant& valor)
{
    // A null or invalid value gives an empty text, which montarLinha then pads into an all-blank
    // field.
    if (!valor.isValid() || valor.isNull())
        return QString();
    switch (campo.tipo) {
    case Tipo::Inteiro: return QString::number(valor.toLongLong());
    case Tipo::Dinheiro:
        // Money stored through QVariant::fromValue is used directly; any other value is parsed as
        // decimal text, and text that doesn't parse is written as a default Money.
        return textoDinheiro(valor.metaType() == QMetaType::fromType<Money>() ? valor.value<Money>()
                                                                              : Money::fromDecimalText(valor.toString()).value_or(Money()));
    // An invalid QDate formats to an empty string, so it is written as a blank field.
    case Tipo::Data: return valor.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case Tipo::Texto: break;
    }
    // Texto, and any kind not handled above, goes through textoArquivo, so control characters
    // become blanks and characters missing from the code page become '?'.
    return textoArquivo(valor.toString());
}

std::optional<QString> montarLinha(const Layout& layout, const QVector<QVariant>& valores, QString* erro, bool inteiros)
{
    QString linha;
    // Only a size hint: with inteiros an oversized value makes the line longer than this.
    linha.reserve(largura(layout));
    for (int i = 0; i < layout.size(); ++i) {
        const Campo& c = layout[i];
        // A gap before an explicitly placed field is filled with blanks. If an oversized value
        // written under inteiros has already passed this position, nothing is added and the field
        // is appended where the line ends.
        if (c.inicio > 0 && linha.size() < c.inicio - 1)
            linha += qev::PreencherBranco(c.inicio - 1 - linha.size());
        // Values missing at the end of the vector are treated as nulls, so their fields come out
        // blank.
        const QString v = textoCampo(c, i < valores.size() ? valores[i] : QVariant());
        if (v.size() > c.largura && !inteiros) {
            if (erro)
                *erro = QStringLiteral("O valor \"%1\" do campo %2 não cabe nas %3 posições do arquivo.")
                            .arg(v.left(60), c.coluna)
                            .arg(c.largura);
            return std::nullopt;
        }
        linha += v;
        // E.g. width 10 and "1234,50" (7 characters) get 3 trailing blanks; a value that exactly
        // fills its width gets none.
        if (v.size() < c.largura)
            linha += qev::PreencherBranco(c.largura - v.size());
    }
    return linha;
}

QString naLinha(int numeroLinha, const QString& texto)
{
    return QStringLiteral("Linha %1: %2").arg(numeroLinha).arg(texto);
}

std::optional<QStringList> lerLinhas(const QByteArray& bytes, int maxLargura, QString* erro)
{
    QStringList out;
    qsizetype inicio = 0;
    int numero = 0;
    // numero is the 1-based line number used in refusals. An empty array yields an empty list.
    while (inicio < bytes.size()) {
        ++numero;
        const qsizetype nl = bytes.indexOf('\n', inicio);
        qsizetype fim = nl < 0 ? bytes.size() : nl;
        // Only a CR directly before the LF, or at the very end of the file, is stripped; a CR
        // elsewhere stays in the line.
        if (fim > inicio && bytes[fim - 1] == '\r')
            --fim;
        const QByteArrayView linha(bytes.constData() + inicio, fim - inicio);
        // Checked on raw bytes before decoding; Windows-1252 is one byte a character, so this is
        // also the character count.
        if (linha.size() > maxLargura) {
            if (erro)
                *erro = naLinha(numero, QStringLiteral("a linha tem %1 caracteres, mais do que qualquer registro (%2).")
                                            .arg(linha.size())
                                            .arg(maxLargura));
            return std::nullopt;
        }
        if (linha.contains('\0')) {
            if (erro)
                *erro = naLinha(numero, QStringLiteral("a linha contém um caractere nulo; o arquivo está danificado."));
            return std::nullopt;
        }
        out << TextFile1252::decode(linha.toByteArray());
        // A file ending in LF leaves inicio equal to its size, so the loop ends without adding an
        // empty line.
        if (nl < 0)
            break;
        inicio = nl + 1;
    }
    return out;
}

std::optional<qint64> lerInteiro(const QString& t)
{
    // At most 18 digits, so every match fits in a qint64. No plus sign and no blanks are accepted;
    // lerRegistro trims before calling.
    static const QRegularExpression forma(QStringLiteral("^-?[0-9]{1,18}$"));
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

std::optional<Money> lerDinheiro(const QString& t)
{
    return IntegracaoEstoque::lerDinheiro(t);
}

std::optional<QDate> lerData(const QString& t)
{
    static const QRegularExpression forma(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!forma.match(t).hasMatch())
        return std::nullopt;
    // The text is dd/mm/yyyy, so the day is at 0, the month at 3 and the year at 6. "31/02/2024"
    // passes the pattern, but the QDate is invalid and gives nullopt.
    const QDate d(t.mid(6, 4).toInt(), t.mid(3, 2).toInt(), t.left(2).toInt());
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

std::optional<QVector<QVariant>> lerRegistro(const Layout& layout, const QString& linha, int numeroLinha, bool exato,
                                             QString* erro)
{
    const int total = largura(layout);
    // Without exato, a short or long line is accepted, and positions past its end read as blank.
    if (exato && linha.size() != total) {
        if (erro)
            *erro = naLinha(numeroLinha, QStringLiteral("o registro tem %1 caracteres; deveria ter %2.")
                                             .arg(linha.size())
                                             .arg(total));
        return std::nullopt;
    }
    QVector<QVariant> out;
    out.reserve(layout.size());
    int pos = 0;
    for (const Campo& c : layout) {
        // An explicit inicio resets the cursor; otherwise the field starts where the previous one
        // ended, matching largura and montarLinha.
        if (c.inicio > 0)
            pos = c.inicio - 1;
        // mid past the end of a short line returns an empty text, which becomes a null QVariant
        // below.
        const QString t = linha.mid(pos, c.largura).trimmed();
        pos += c.largura;
        if (t.isEmpty()) {
            out << QVariant();
            continue;
        }
        QVariant v;
        switch (c.tipo) {
        case Tipo::Texto: v = t; break;
        case Tipo::Inteiro:
            if (const auto i = lerInteiro(t))
                v = *i;
            break;
        case Tipo::Dinheiro:
            if (const auto m = lerDinheiro(t))
                v = QVariant::fromValue(*m);
            break;
        case Tipo::Data:
            if (const auto d = lerData(t))
                v = *d;
            break;
        }
        // v stays invalid only when the kind's parser returned nullopt; Texto always yields a
        // value.
        if (!v.isValid()) {
            if (erro)
                *erro = QStringLiteral("Linha %1, campo %2: \"%3\" não é %4.").arg(numeroLinha).arg(c.coluna, t, nomeTipo(c.tipo));
            return std::nullopt;
        }
        out << v;
    }
    return out;
}

} // namespace ArquivoFixo
