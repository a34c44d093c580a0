/*
 * Parses the layout text in two passes. The first pass splits it into sections of lower-cased keys
 * and values, with each key's line number, and rejects malformed lines and repeated sections or
 * keys. The second pass reads each section through Reader: [Etiqueta] gives the size and print
 * mode, and every other section becomes a LayoutItem through readItem, in file order. Reader
 * reports bad values as "linha N: ..." at the key's line, or at the section header's line when the
 * key is absent. load decodes the file's bytes before parse.
 */
#include "LabelLayout.h"

#include "TextFile1252.h"
#include "MotivoArquivo.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

// One bracketed section; line is its header's line, used for errors about keys that are missing.
struct Section {
    QString name;
    int line = 0;
    QHash<QString, QString> values; // lower-case key -> value
    QHash<QString, int> lines;      // lower-case key -> line number
};

class Reader {
public:
    // Keeps a reference, so the Section must outlive the Reader.
    explicit Reader(const Section& s) : m_s(s) {}

    QString text(const char* key, const QString& fallback = {}) const
    {
        return m_s.values.value(QLatin1String(key).toString().toLower(), fallback);
    }
    bool has(const char* key) const { return m_s.values.contains(QLatin1String(key).toString().toLower()); }

    // A number in millimetres or points, with a decimal point or comma.
    bool number(const char* key, double& out, bool required, bool positive, QString* error) const
    {
        // Absent and not required leaves out unchanged, keeping the item's default. A comma
        // becomes a point, so "50,5" reads 50.5. A negative value always fails, and zero fails
        // only when positive is asked.
        const QString k = QLatin1String(key).toString().toLower();
        if (!m_s.values.contains(k)) {
            if (required)
                return fail(error, m_s.line, QStringLiteral("falta %1 em [%2]").arg(QLatin1String(key), m_s.name));
            return true;
        }
        bool ok = false;
        const double v = QString(m_s.values[k]).replace(u',', u'.').toDouble(&ok);
        if (!ok || v < 0 || (positive && v <= 0))
            return fail(error, m_s.lines[k], QStringLiteral("número inválido em %1").arg(QLatin1String(key)));
        out = v;
        return true;
    }

    bool flag(const char* key, bool& out, QString* error) const
    {
        const QString k = QLatin1String(key).toString().toLower();
        if (!m_s.values.contains(k))
            return true;
        // S or N in either case; any other text fails instead of falling back to a default.
        const QString v = m_s.values[k].toUpper();
        if (v != u"S" && v != u"N")
            return fail(error, m_s.lines[k], QStringLiteral("%1 deve ser S ou N").arg(QLatin1String(key)));
        out = v == u"S";
        return true;
    }

    // Every key of the section must be one the item knows.
    bool onlyKeys(const QStringList& known, QString* error) const
    {
        for (auto it = m_s.values.cbegin(); it != m_s.values.cend(); ++it) {
            bool found = false;
            // Each known name is lower-cased to match the lower-cased section keys.
            for (const QString& k : known)
                found = found || k.toLower() == it.key();
            if (!found)
                return fail(error, m_s.lines[it.key()], QStringLiteral("chave desconhecida em [%1]").arg(m_s.name));
        }
        return true;
    }

    static bool fail(QString* error, int line, const QString& why)
    {
        if (error)
            *error = QStringLiteral("linha %1: %2").arg(line).arg(why);
        return false;
    }

    // The key's own line, or the section header's line when the key is missing.
    int lineOf(const char* key) const { return m_s.lines.value(QLatin1String(key).toString().toLower(), m_s.line); }

private:
    const Section& m_s;
};

bool readItem(const Section& s, LayoutItem& item, QString* error)
{
    const Reader r(s);
    item.name = s.name;
    // Tipo decides which keys are allowed and which one holds the content; a missing Tipo reads as
    // empty and fails at the header's line.
    const QString tipo = r.text("Tipo").toLower();
    QStringList known{QStringLiteral("Tipo"), QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Largura"),
                      QStringLiteral("Fonte"), QStringLiteral("Tamanho")};
    if (tipo == u"texto") {
        item.kind = LayoutItem::Kind::Text;
        item.content = r.text("Texto");
        known << QStringLiteral("Texto") << QStringLiteral("Alinhamento") << QStringLiteral("Negrito");
    } else if (tipo == u"codigobarras") {
        item.kind = LayoutItem::Kind::Barcode;
        item.content = r.text("Dados");
        known << QStringLiteral("Dados") << QStringLiteral("Altura") << QStringLiteral("Legenda");
    } else {
        return Reader::fail(error, r.lineOf("Tipo"),
                            QStringLiteral("Tipo de [%1] deve ser Texto ou CodigoBarras").arg(s.name));
    }
    // Unknown keys are checked before any number, so a stray key is reported even when a number is
    // also bad.
    if (!r.onlyKeys(known, error))
        return false;

    const bool barcode = item.kind == LayoutItem::Kind::Barcode;
    // Largura is required and must be positive for barcodes, but is optional and may be 0 for
    // texts. Altura is read only for barcodes, and Tamanho, when given, must be positive.
    if (!r.number("X", item.x, true, false, error) || !r.number("Y", item.y, true, false, error)
        || !r.number("Largura", item.width, barcode, barcode, error)
        || (barcode && !r.number("Altura", item.height, true, true, error))
        || !r.number("Tamanho", item.pointSize, false, true, error))
        return false;
    // Without Fonte the item keeps its default font.
    item.font = r.text("Fonte", item.font);
    // Barcodes end here; onlyKeys has already refused Negrito and Alinhamento for them.
    if (barcode)
        return r.flag("Legenda", item.legend, error);

    if (!r.flag("Negrito", item.bold, error))
        return false;
    const QString align = r.text("Alinhamento", QStringLiteral("Esquerda")).toLower();
    if (align == u"esquerda")
        item.alignment = Qt::AlignLeft;
    else if (align == u"centro")
        item.alignment = Qt::AlignHCenter;
    else if (align == u"direita")
        item.alignment = Qt::AlignRight;
    else
        return Reader::fail(error, r.lineOf("Alinhamento"), QStringLiteral("Alinhamento deve ser Esquerda, Centro ou Direita"));
    return true;
}

} // namespace

std::optional<LabelLayout> LabelLayout::parse(const QString& text, QString* error)
{
    // Writes the error and yields nullopt, so each failure below is a single return.
    const auto bad = [error](int line, const QString& why) {
        Reader::fail(error, line, why);
        return std::nullopt;
    };
    QList<Section> sections;
    QSet<QString> names;
    // CR LF becomes LF before splitting, so line numbers count the same with either ending.
    const QStringList lines = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int n = i + 1;
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // There must be at least one character between the brackets: "[]" fails.
            if (!line.endsWith(u']') || line.size() < 3)
                return bad(n, QStringLiteral("seção mal formada"));
            Section s;
            s.name = line.mid(1, line.size() - 2).trimmed();
            s.line = n;
            // Names compare without regard to case, so [Etiqueta] and [etiqueta] clash.
            if (names.contains(s.name.toLower()))
                return bad(n, QStringLiteral("seção [%1] repetida").arg(s.name));
            names.insert(s.name.toLower());
            sections.append(s);
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // An '=' at position 0 means an empty key; a line with no '=' at all is unrecognised too.
        if (eq <= 0)
            return bad(n, QStringLiteral("linha não reconhecida"));
        if (sections.isEmpty())
            return bad(n, QStringLiteral("valor fora de uma seção"));
        const QString key = line.left(eq).trimmed().toLower();
        if (sections.last().values.contains(key))
            return bad(n, QStringLiteral("chave repetida"));
        // Only the first '=' splits the line, so the value may itself contain '='.
        sections.last().values.insert(key, line.mid(eq + 1).trimmed());
        sections.last().lines.insert(key, n);
    }

    LabelLayout layout;
    bool haveLabel = false;
    for (const Section& s : sections) {
        const Reader r(s);
        // The label section is matched by name in any case and may appear anywhere; it adds no
        // item.
        if (s.name.compare(QStringLiteral("Etiqueta"), Qt::CaseInsensitive) == 0) {
            haveLabel = true;
            double w = 0, h = 0;
            if (!r.onlyKeys({QStringLiteral("Largura"), QStringLiteral("Altura"), QStringLiteral("Impressao")}, error)
                || !r.number("Largura", w, true, true, error) || !r.number("Altura", h, true, true, error))
                return std::nullopt;
            layout.sizeMm = QSizeF(w, h);
            // Without Impressao the mode is Dialogo.
            const QString mode = r.text("Impressao", QStringLiteral("Dialogo")).toLower();
            if (mode == u"dialogo")
                layout.mode = LabelPrintMode::Dialog;
            else if (mode == u"direta")
                layout.mode = LabelPrintMode::Direct;
            else if (mode == u"visualizar")
                layout.mode = LabelPrintMode::Preview;
            else
                return bad(r.lineOf("Impressao"), QStringLiteral("Impressao deve ser Dialogo, Direta ou Visualizar"));
            continue;
        }
        LayoutItem item;
        if (!readItem(s, item, error))
            return std::nullopt;
        layout.items.append(item);
    }
    // A missing [Etiqueta] is reported only after every item section has been read without error.
    if (!haveLabel) {
        if (error)
            *error = QStringLiteral("falta a seção [Etiqueta]");
        return std::nullopt;
    }
    return layout;
}

std::optional<LabelLayout> LabelLayout::load(const QString& path, QString* error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = MotivoArquivo::motivo(f);
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    // UTF-8 comes first; if any byte sequence is invalid, the whole file is decoded again as
    // Windows-1252.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = TextFile1252::decode(bytes); // saved by an editor in the system's code page
    return parse(text, error);
}
