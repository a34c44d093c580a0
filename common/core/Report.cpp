#include "Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPair>
#include <QPdfWriter>

#include <algorithm>

namespace {

// How deep the parentheses of t go; -1 when they don't pair up.
int profundidade(const QString& t)
{
    int nivel = 0, maior = 0;
    for (const QChar c : t) {
        if (c == u'(')
            maior = std::max(maior, ++nivel);
        else if (c == u')' && --nivel < 0)
            return -1;
    }
    return nivel == 0 ? maior : -1;
}

} // namespace

QString ReportContent::filterLine() const
{
    // A filter that already holds balanced brackets of its own is shown as it is.
    if (filter.isEmpty() || !filterInParentheses || profundidade(filter) > 0)
        return filter;
    return u'(' + filter + u')';
}

int ReportContent::detailCount() const
{
    qsizetype n = 0;
    for (const auto& l : lines)
        if (l.kind == ReportLine::Detail || l.kind == ReportLine::Image)
            ++n;
        else if (l.kind == ReportLine::Rows)
            n += l.rows->count();
    return int(n);
}

QList<ReportLine> ReportContent::expandedLines() const
{
    QList<ReportLine> todas;
    for (const auto& l : lines) {
        if (l.kind != ReportLine::Rows) {
            todas.append(l);
            continue;
        }
        for (qsizetype i = 0; i < l.rows->count(); ++i)
            todas.append({ReportLine::Detail, l.rows->cells(i)});
    }
    return todas;
}

namespace ReportLayout {

QColor bandColour(const ReportContent& r)
{
    return r.whiteBands.value_or(r.wideLogo) ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xC0);
}

QPageSize pageSize(const ReportContent& r)
{
    QSizeF mm = r.pageMillimetres;
    if (mm.width() < 50 || mm.height() < 50 || mm.width() > 2000 || mm.height() > 5000)
        return QPageSize(QPageSize::A4);
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

namespace {

QFont baseFont()
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8);
    return f;
}

double lineHeight(const QFont& f, const QPaintDevice* device)
{
    return QFontMetricsF(f, device).height() * 1.25;
}

// The widest line of a text.
double textWidth(const QFontMetricsF& fm, const QString& text)
{
    double w = 0;
    for (const QString& l : text.split(u'\n'))
        w = std::max(w, fm.horizontalAdvance(l));
    return w;
}

// A caption on two lines, broken at the blank that leaves the wider line narrowest; the
// caption as it is when no blank helps.
QString twoLines(const QFontMetricsF& fm, const QString& caption)
{
    QString best = caption;
    double bestWidth = fm.horizontalAdvance(caption);
    for (qsizetype i = caption.indexOf(u' '); i >= 0; i = caption.indexOf(u' ', i + 1)) {
        const QString first = caption.left(i).trimmed();
        const QString second = caption.mid(i + 1).trimmed();
        if (first.isEmpty() || second.isEmpty())
            continue;
        const double w = std::max(fm.horizontalAdvance(first), fm.horizontalAdvance(second));
        if (w < bestWidth) {
            bestWidth = w;
            best = first + u'\n' + second;
        }
    }
    return best;
}

// Widths in proportion to the shares, none below its need; the needs add up to no more
// than the total. A column that would fall short gets its need and the others share the rest.
QList<double> distribute(const QList<double>& shares, const QList<double>& needs, double total)
{
    const qsizetype n = shares.size();
    QList<double> w(n, 0);
    QList<bool> atNeed(n, false);
    for (;;) {
        double room = total;
        double shareSum = 0;
        for (qsizetype c = 0; c < n; ++c) {
            if (atNeed[c])
                room -= needs[c];
            else
                shareSum += shares[c];
        }
        if (shareSum <= 0) {
            // Every column is at its need: what is left goes by the shares.
            double all = 0;
            for (double s : shares)
                all += s;
            for (qsizetype c = 0; c < n; ++c)
                w[c] = needs[c] + (all > 0 ? room * shares[c] / all : 0);
            return w;
        }
        bool changed = false;
        for (qsizetype c = 0; c < n; ++c) {
            w[c] = atNeed[c] ? needs[c] : room * shares[c] / shareSum;
            if (!atNeed[c] && w[c] < needs[c]) {
                atNeed[c] = true;
                changed = true;
            }
        }
        if (!changed)
            return w;
    }
}

ColumnLayout layOut(const ReportContent& r, const QPaintDevice* device, double left, double pageWidth)
{
    ColumnLayout layout;
    const QFont base = baseFont();
    layout.padding = lineHeight(base, device) * 0.4;
    QList<double> shares;
    for (const auto& c : r.columns)
        shares.append(c.width > 0 ? c.width : 1);

    // What a column's own texts need in the detail font, whatever its header becomes.
    QList<double> floors;
    {
        const QFontMetricsF fm(base, device);
        for (const auto& c : r.columns) {
            double w = 0;
            for (const QString& t : c.whole)
                w = std::max(w, textWidth(fm, t) + 2 * layout.padding + 1);
            floors.append(w);
        }
    }

    QList<double> needs;
    for (double size = base.pointSizeF();; size -= 0.5) {
        QFont bold = base;
        bold.setBold(true);
        bold.setPointSizeF(size);
        const QFontMetricsF fm(bold, device);
        // One device unit over the text's width keeps rounding from clipping its last letter.
        const auto need = [&](const QString& text) { return textWidth(fm, text) + 2 * layout.padding + 1; };
        QStringList texts;
        needs.clear();
        double sum = 0;
        for (qsizetype c = 0; c < r.columns.size(); ++c) {
            texts.append(r.columns[c].caption);
            needs.append(std::max(need(texts.last()), floors[c]));
            sum += needs.last();
        }
        // Too wide side by side: break the captions that gain the most, one at a time.
        while (sum > pageWidth) {
            qsizetype best = -1;
            double gain = 0;
            QString broken;
            for (qsizetype c = 0; c < texts.size(); ++c) {
                if (texts[c].contains(u'\n'))
                    continue;
                const QString t = twoLines(fm, texts[c]);
                const double g = needs[c] - std::max(need(t), floors[c]);
                if (g > gain) {
                    gain = g;
                    best = c;
                    broken = t;
                }
            }
            if (best < 0)
                break;
            texts[best] = broken;
            needs[best] -= gain;
            sum -= gain;
        }
        if (sum <= pageWidth || size <= 4) {
            layout.headerFont = bold;
            layout.headers = texts;
            if (sum > pageWidth) {
                // Nothing makes them fit: widths in proportion to what each needs.
                for (double& n : needs)
                    n *= pageWidth / sum;
            }
            break;
        }
    }
    for (const QString& t : layout.headers)
        layout.headerLines = std::max(layout.headerLines, int(t.count(u'\n')) + 1);

    const QList<double> widths = distribute(shares, needs, pageWidth);
    layout.edges.append(left);
    for (double w : widths)
        layout.edges.append(layout.edges.last() + w);
    return layout;
}

} // namespace

QList<QPair<int, int>> totalSpans(const QStringList& cells, int columns)
{
    QList<QPair<int, int>> out;
    const int n = std::min(int(cells.size()), columns);
    for (int c = 0; c < n; ++c) {
        if (cells[c].isEmpty())
            continue;
        int last = c;
        if (c == 0)
            while (last + 1 < n && cells[last + 1].isEmpty())
                ++last;
        out.append({c, last});
    }
    return out;
}

// Where a page starts: the line of the content (its count: the summary band), the row within a
// block of rows, and whether the item there opened the page because it did not fit on the one
// before (it is then drawn whatever room it needs).
struct Pages::Inicio {
    int linha = 0;
    qsizetype fila = 0;
    bool forcar = false;
    bool fim = false;   // nothing left: no page starts here
};

struct Pages::Layout {
    ReportContent r;
    const QPaintDevice* device = nullptr;
    QRectF page;
    QFont f;
    QFont bold;
    double lineH = 0;
    ColumnLayout cols;
    double footerH = 0;
    double bottom = 0;
    // Lines of cells separated by '\t' (in the summary band, group headers and group footers):
    // each column as wide as its widest cell among the lines with as many cells, the room left
    // shared equally, so a figure stands under its heading wherever the two lines are.
    QHash<int, QList<double>> larguras;

    Layout(const ReportContent& content, const QPaintDevice* d, const QSizeF& size)
        : r(content)
        , device(d)
        , page(QPointF(0, 0), size)
        , f(baseFont())
    {
        bold = f;
        bold.setBold(true);
        lineH = lineHeight(f, device);
        cols = layOut(r, device, page.left(), page.width());
        // The page footer band keeps its room at the bottom of every page.
        footerH = r.pageFooter.isEmpty() ? 0 : lineH * (r.pageFooter.size() + 0.4);
        bottom = page.bottom() - footerH;
        const QFontMetricsF fm(bold, device);
        auto medir = [&](const QString& line) {
            const QStringList cells = line.split(u'\t');
            if (cells.size() < 2)
                return;
            QList<double>& w = larguras[cells.size()];
            w.resize(cells.size());
            for (int c = 0; c < cells.size(); ++c)
                w[c] = std::max(w[c], fm.horizontalAdvance(cells[c]) + fm.averageCharWidth() * 2);
        };
        for (const QString& line : r.summary)
            medir(line);
        for (const ReportLine& l : r.lines)
            if ((l.kind == ReportLine::GroupHeader || l.kind == ReportLine::GroupFooter) && l.cells.size() == 1)
                medir(l.cells[0]);
    }

    double titleBand(QPainter* p, int pageNo) const
    {
        const double bandH = lineH * 5;
        const QRectF band(page.left(), page.top(), page.width(), bandH);
        if (!p)
            return band.bottom() + lineH * 0.5;
        p->fillRect(band, bandColour(r));
        double textLeft = band.left() + lineH * 0.3;
        if (!r.logo.isNull()) {
            // Square logo at the left, or a wide one across most of the band.
            QRectF logo = r.wideLogo ? QRectF(band.left(), band.top(), band.width() * 0.55, bandH)
                                     : QRectF(band.left(), band.top(), bandH, bandH);
            p->drawImage(logo, r.logo);
            textLeft = logo.right() + lineH * 0.5;
        }
        p->setPen(Qt::black);
        p->setFont(bold);
        p->drawText(QRectF(textLeft, band.top(), band.right() - textLeft, lineH * 1.3), Qt::AlignLeft | Qt::AlignVCenter, r.company);
        p->drawText(QRectF(textLeft, band.top() + lineH * 1.4, band.right() - textLeft, lineH * 1.2), Qt::AlignLeft | Qt::AlignVCenter, r.title);
        p->setFont(f);
        if (!r.filter.isEmpty())
            p->drawText(QRectF(textLeft, band.top() + lineH * 2.6, band.right() - textLeft, lineH), Qt::AlignLeft | Qt::AlignVCenter,
                        r.filterLine());
        p->drawText(QRectF(band.left(), band.top() + lineH * 3.8, band.width() - lineH * 0.3, lineH), Qt::AlignRight | Qt::AlignVCenter,
                    r.printedAt + QStringLiteral("   Pág. ") + QString::number(pageNo));
        return band.bottom() + lineH * 0.5;
    }

    double headers(QPainter* p, double y) const
    {
        const double h = lineH * cols.headerLines;
        if (p) {
            p->setFont(cols.headerFont);
            for (int c = 0; c < r.columns.size(); ++c) {
                QRectF cell(cols.edges[c], y, cols.width(c), h);
                p->drawText(cell.adjusted(cols.padding, 0, -cols.padding, 0), int(r.columns[c].align | Qt::AlignVCenter),
                            cols.headers[c]);
            }
            p->setFont(f);
        }
        y += h;
        if (p)
            p->drawLine(QPointF(page.left(), y), QPointF(page.right(), y));
        return y + lineH * 0.2;
    }

    void footer(QPainter* p) const
    {
        if (!p || r.pageFooter.isEmpty())
            return;
        const QRectF band(page.left(), bottom, page.width(), footerH);
        p->fillRect(band, bandColour(r));
        double y = band.top() + lineH * 0.2;
        for (const QString& line : r.pageFooter) {
            p->drawText(QRectF(page.left() + 4, y, page.width() - 8, lineH), Qt::AlignLeft | Qt::AlignVCenter, line);
            y += lineH;
        }
    }

    // A row of totals in the columns, bold: the caption left-aligned over its span, each
    // figure aligned as its column's details and never cut.
    void totals(QPainter& p, const QStringList& cells, double y) const
    {
        p.setFont(bold);
        const QFontMetricsF fm(bold, device);
        for (const auto& [first, last] : totalSpans(cells, int(r.columns.size()))) {
            const QRectF cell = QRectF(cols.edges[first], y, cols.edges[last + 1] - cols.edges[first], lineH)
                                    .adjusted(cols.padding, 0, -cols.padding, 0);
            if (first == 0)
                p.drawText(cell, int(Qt::AlignLeft | Qt::AlignVCenter), fm.elidedText(cells[0], Qt::ElideRight, cell.width()));
            else
                p.drawText(cell, int(r.columns[first].align | Qt::AlignVCenter | Qt::TextDontClip), cells[first]);
        }
        p.setFont(f);
    }

    // Draws a line of cells in the current font, each cell centred in its column.
    void cellsLine(QPainter& p, const QString& line, const QRectF& linha) const
    {
        const QStringList cells = line.split(u'\t');
        const QList<double> w = larguras.value(int(cells.size()));
        double soma = 0;
        for (double x : w)
            soma += x;
        const double sobra = std::max(0.0, (linha.width() - soma) / cells.size());
        const double escala = soma > linha.width() ? linha.width() / soma : 1.0;
        double x = linha.left();
        for (int c = 0; c < cells.size(); ++c) {
            const double largura = w.value(c) * escala + sobra;
            p.drawText(QRectF(x, linha.top(), largura, linha.height()), Qt::AlignHCenter | Qt::AlignVCenter, cells[c]);
            x += largura;
        }
    }

    void detail(QPainter& p, const QStringList& cells, double y) const
    {
        const QFontMetricsF fm(f, device);
        for (int c = 0; c < r.columns.size() && c < cells.size(); ++c) {
            QRectF cell(cols.edges[c], y, cols.width(c), lineH);
            p.drawText(cell.adjusted(cols.padding, 0, -cols.padding, 0), int(r.columns[c].align | Qt::AlignVCenter),
                       fm.elidedText(cells[c], Qt::ElideRight, cell.width() - 2 * cols.padding));
        }
    }

    // Lays page `pageNo` out from `inicio`, drawing it when a painter is given; returns where
    // the next page starts. An item that does not fit in the room left goes to the next page.
    Inicio percorrer(Inicio inicio, int pageNo, QPainter* p) const
    {
        if (p)
            p->setFont(f);
        double y = pageNo == 1 || !r.titleOnFirstPageOnly ? titleBand(p, pageNo) : page.top();
        if (!r.columns.isEmpty())
            y = headers(p, y);
        bool forcar = inicio.forcar;
        // Whether an item of height h goes on the next page: never the one that opened this one.
        auto quebra = [&](double h) {
            if (forcar) {
                forcar = false;
                return false;
            }
            return y + h > bottom;
        };
        auto proxima = [&](int linha, qsizetype fila) {
            footer(p);
            return Inicio{linha, fila, true, false};
        };
        const int n = int(r.lines.size());
        for (int i = inicio.linha; i < n; ++i) {
            const ReportLine& l = r.lines[i];
            if (l.kind == ReportLine::Image) {
                const double h = lineH * qMax(1, l.imageLines);
                if (quebra(h))
                    return proxima(i, 0);
                if (p && !l.image.isNull()) {
                    const QSizeF tamanho = QSizeF(l.image.size()).scaled(QSizeF(page.width(), h), Qt::KeepAspectRatio);
                    p->drawImage(QRectF(QPointF(page.left(), y), tamanho), l.image);
                }
                y += h;
                continue;
            }
            if (l.kind == ReportLine::Rows) {
                const qsizetype linhas = l.rows->count();
                for (qsizetype k = i == inicio.linha ? inicio.fila : 0; k < linhas; ++k) {
                    if (quebra(lineH))
                        return proxima(i, k);
                    if (p)
                        detail(*p, l.rows->cells(k), y);
                    y += lineH;
                }
                continue;
            }
            if (quebra(lineH))
                return proxima(i, 0);
            if (!p) {
                y += lineH;
                continue;
            }
            if (l.kind == ReportLine::Detail) {
                detail(*p, l.cells, y);
            } else if (l.kind == ReportLine::GroupFooter && l.cells.size() > 1) {
                totals(*p, l.cells, y);
            } else {
                p->setFont(bold);
                const Qt::Alignment a = l.kind == ReportLine::GroupHeader ? Qt::AlignLeft : Qt::AlignRight;
                const QRectF linha(page.left(), y, page.width(), lineH);
                if (l.cells.value(0).contains(u'\t'))
                    cellsLine(*p, l.cells[0], linha.adjusted(4, 0, -4, 0));
                else
                    p->drawText(linha, int(a | Qt::AlignVCenter), l.cells.value(0));
                p->setFont(f);
            }
            y += lineH;
        }
        if (!r.summary.isEmpty() || !r.totals.isEmpty()) {
            const int linhas = int(r.summary.size() + r.totals.size());
            if (quebra(lineH * (linhas + 1)))
                return proxima(n, 0);
            y += lineH * 0.3;
            if (p) {
                QRectF band(page.left(), y, page.width(), lineH * linhas + lineH * 0.4);
                p->fillRect(band, bandColour(r));
                for (const QStringList& t : r.totals) {
                    totals(*p, t, y + lineH * 0.2);
                    y += lineH;
                }
                p->setFont(bold);
                for (const QString& line : r.summary) {
                    const QRectF linha(page.left() + 4, y + lineH * 0.2, page.width() - 8, lineH);
                    if (!line.contains(u'\t'))
                        p->drawText(linha, Qt::AlignLeft | Qt::AlignVCenter, line);
                    else
                        cellsLine(*p, line, linha);
                    y += lineH;
                }
                p->setFont(f);
            }
        }
        footer(p);
        Inicio fim;
        fim.fim = true;
        return fim;
    }
};

Pages::Pages(const ReportContent& r, const QPaintDevice* device, const QSizeF& page)
    : d(std::make_unique<Layout>(r, device, page))
{
}

Pages::~Pages() = default;

int Pages::pageCount() const
{
    if (m_inicios.empty()) {
        // Where each page starts, found without drawing: a block of rows is counted, not written.
        Inicio i;
        for (int k = 1; !i.fim; ++k) {
            m_inicios.push_back(i);
            i = d->percorrer(i, k, nullptr);
        }
    }
    return int(m_inicios.size());
}

void Pages::drawPage(int page, QPainter& p) const
{
    if (page < 1 || page > pageCount())
        return;
    d->percorrer(m_inicios[size_t(page - 1)], page, &p);
}

void preparePage(const ReportContent& r, QPagedPaintDevice& device)
{
    device.setPageSize(pageSize(r));
    device.setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
}

int render(const ReportContent& r, QPagedPaintDevice& device, const std::function<bool(int page)>& continuar)
{
    preparePage(r, device);
    QPainter p;
    if (!p.begin(&device))
        return 0;
    const Pages::Layout layout(r, &device, QSizeF(device.width(), device.height()));
    Pages::Inicio i;
    int k = 1;
    for (;; ++k) {
        if (continuar && !continuar(k)) {
            p.end();
            return 0;
        }
        i = layout.percorrer(i, k, &p);
        if (i.fim)
            break;
        device.newPage();
    }
    p.end();
    return k;
}

ColumnLayout columnLayout(const ReportContent& r, QPagedPaintDevice& device)
{
    preparePage(r, device);
    return layOut(r, &device, 0, device.width());
}

int writePdf(const ReportContent& r, const QString& path)
{
    QPdfWriter w(path);
    w.setResolution(300);
    w.setCreator(QStringLiteral("Orvalith 4"));
    w.setTitle(r.title);
    return render(r, w);
}

} // namespace ReportLayout
