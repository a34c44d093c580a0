/*
 * Reads files exported by earlier programs and parses their field formats. Problems surface as
 * Recusado exceptions carrying a Recusa whose texto names the line and the field. lerLinhas reads
 * the whole file at once, checks and decodes it line by line from Windows-1252, and then drops
 * trailing blank lines. dataIso, centavos and inteiro each turn one field's text into a value or
 * nullopt. largurasTexto asks the database catalog how wide each text column of a table is.
 */
#include "ArquivoLegado.h"

#include "TextFile1252.h"
#include "MotivoArquivo.h"

#include <QFile>
#include <QRegularExpression>

namespace ArquivoLegado {

QString Recusa::texto() const
{
    // A zero or negative linha means the refusal concerns the whole file, so no position is shown;
    // campo is shown only when positive.
    if (linha <= 0)
        return motivo;
    if (campo <= 0)
        return QStringLiteral("Linha %1: %2").arg(linha).arg(motivo);
    return QStringLiteral("Linha %1, campo %2: %3").arg(linha).arg(campo).arg(motivo);
}

// The text is built once for what(), while m_recusa keeps the structured line, field and reason
// for callers that need them.
Recusado::Recusado(Recusa r)
    : std::runtime_error(r.texto().toStdString())
    , m_recusa(std::move(r))
{
}

QStringList lerLinhas(const QString& caminho, int maximo)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Recusado({0, 0, QStringLiteral("Não foi possível abrir o arquivo %1 (%2).").arg(caminho, MotivoArquivo::motivo(f))});
    const QByteArray tudo = f.readAll();
    QStringList linhas;
    qsizetype inicio = 0;
    int numero = 0;
    while (inicio < tudo.size()) {
        ++numero;
        const qsizetype quebra = tudo.indexOf('\n', inicio);
        qsizetype fim = quebra < 0 ? tudo.size() : quebra;
        if (fim > inicio && tudo[fim - 1] == '\r')
            --fim;
        const QByteArrayView linha(tudo.constData() + inicio, fim - inicio);
        // Both checks run on the raw bytes before decoding, and the first offending line stops the
        // read.
        if (linha.size() > maximo)
            throw Recusado({numero, 0, QStringLiteral("a linha tem %1 caracteres, mais que qualquer registro.")
                                           .arg(linha.size())});
        if (linha.contains('\0'))
            throw Recusado({numero, 0, QStringLiteral("a linha contém caracteres nulos.")});
        linhas << TextFile1252::decode(linha.toByteArray());
        if (quebra < 0)
            break;
        inicio = quebra + 1;
    }
    // Blank lines after the last record (and the end-of-file mark of DOS programs) are no records.
    while (!linhas.isEmpty() && QString(linhas.last()).remove(QChar(0x1A)).trimmed().isEmpty())
        linhas.removeLast();
    return linhas;
}

std::optional<QDate> dataIso(const QString& texto)
{
    static const QRegularExpression forma(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})$"));
    const auto m = forma.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    // The pattern accepts "2023-02-31", but QDate rejects it, so impossible dates give nullopt.
    const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<qint64> centavos(const QString& texto)
{
    // Traces: "-3.5" gives sign "-", integer "3" and decimals "5", padded to "50", so 350 becomes
    // -350. ".00" gives 0 and "12" gives 1200. Thirteen integer digits keep the cent value within
    // qint64.
    static const QRegularExpression forma(QStringLiteral("^(-?)(\\d{0,13})(?:\\.(\\d{0,2}))?$"));
    const auto m = forma.match(texto);
    // Rejects texts with no digits at all, such as "", "." and "-", which the pattern alone would
    // accept.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return std::nullopt;
    const qint64 inteira = m.captured(2).isEmpty() ? 0 : m.captured(2).toLongLong();
    const QString dec = m.captured(3).leftJustified(2, u'0');
    const qint64 v = inteira * 100 + dec.toLongLong();
    return m.captured(1).isEmpty() ? v : -v;
}

std::optional<int> inteiro(const QString& texto)
{
    // Nine digits at most, so the value always fits in an int and toInt cannot overflow.
    static const QRegularExpression forma(QStringLiteral("^-?\\d{1,9}$"));
    if (!forma.match(texto).hasMatch())
        return std::nullopt;
    return texto.toInt();
}

QHash<QString, int> largurasTexto(const QString& tabela, Database& db)
{
    // Reads Firebird's system tables. Only text columns have a RDB$CHARACTER_LENGTH, so other
    // columns are left out. Names are trimmed because the catalog pads them with blanks.
    Sql q(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS COLUNA, F.RDB$CHARACTER_LENGTH AS LARGURA "
                         "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                         "WHERE RF.RDB$RELATION_NAME = :T AND F.RDB$CHARACTER_LENGTH IS NOT NULL"),
          db);
    // Unquoted table names are stored in uppercase in the catalog, so the name is uppercased to
    // match.
    q.bind(QStringLiteral("T"), tabela.toUpper()).exec();
    QHash<QString, int> out;
    while (q.next())
        out.insert(q.text(0), q.integer(1));
    return out;
}

} // namespace ArquivoLegado
