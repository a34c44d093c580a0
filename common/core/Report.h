#pragma once
// Reports: built as content first (title band, column headers, detail rows, group and
// summary bands, totals worked out before layout), then laid out on a page of the size
// the parameters give, for the preview, the printer or a PDF file. Tests read the content.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct ReportColumn {
    QString caption;
    double width = 1;                          // share of the page width
    Qt::Alignment align = Qt::AlignLeft;
    // Texts of the column's own (a fixed wording with its figures, as "QUITADA DIA 00/00/0000")
    // that a detail cell always shows whole: the column is at least as wide as the widest.
    QStringList whole;
};

// Detail rows that a long report keeps as its own figures, each row's texts written only
// when it is drawn or read: a year of sales holds its values, not a list of texts per sale.
class ReportRows {
public:
    virtual ~ReportRows() = default;
    virtual qsizetype count() const = 0;
    // One text per column, as a Detail line's cells.
    virtual QStringList cells(qsizetype row) const = 0;
};

struct ReportLine {
    enum Kind { Detail, GroupHeader, GroupFooter, Summary, Image, Rows } kind = Detail;
    // Detail: one per column. Others: cells[0] is the text; a group footer of more than one
    // cell is a row of totals (see ReportContent::totals).
    QStringList cells;
    QImage image;                              // Image: drawn at the left, its aspect kept
    int imageLines = 0;                        // Image: height in text lines
    std::shared_ptr<const ReportRows> rows;    // Rows: a block of detail rows, each drawn as a Detail
};
// Its members move as plain bytes: a long report's lines grow in one block.
Q_DECLARE_TYPEINFO(ReportLine, Q_RELOCATABLE_TYPE);

struct ReportContent {
    // Title band.
    QString company;                           // the store's trade name
    QImage logo;
    bool wideLogo = false;                     // white band with a wide logo; else silver and square
    std::optional<bool> whiteBands;            // set: the bands' colour apart from the logo's shape
    QString title;
    QString filter;                            // shown in parentheses under the title
    bool filterInParentheses = true;           // false: the filter line as written
    QString printedAt;                         // "Impresso em dd/mm/yyyy hh:mm:ss"
    bool titleOnFirstPageOnly = false;         // the title band heads the first page only

    QList<ReportColumn> columns;
    QList<ReportLine> lines;
    // Summary band lines ("TOTAL DE …: n"). A line of cells separated by '\t' (here or as a
    // group header or footer) is a row of columns, each cell centred; lines with as many cells
    // share the same columns, so a figure stands under its heading.
    QStringList summary;
    // Rows of totals at the top of the summary band, drawn in the report's own columns so each
    // figure stands under its heading: one cell per column, cells[0] the caption, which runs
    // over the empty cells after it.
    QList<QStringList> totals;
    QStringList pageFooter;                    // page footer band, at the bottom of every page

    QSizeF pageMillimetres;                    // width × length; 0 means A4 portrait
    bool landscape = false;

    int detailCount() const;
    // The filter line as the title band prints it: in parentheses, unless that would put
    // parentheses inside parentheses (a filter that already brackets its dates or itself is
    // printed as it is written).
    QString filterLine() const;
    // A block of detail rows in its own form (nothing when it has none).
    void addRows(std::shared_ptr<const ReportRows> rows)
    {
        if (rows && rows->count() > 0)
            lines.append({ReportLine::Rows, {}, {}, 0, std::move(rows)});
    }
    // The lines with every block of rows written out as Detail lines.
    QList<ReportLine> expandedLines() const;
    void addDetail(const QStringList& cells) { lines.append({ReportLine::Detail, cells}); }
    void addDetail(QStringList&& cells) { lines.emplaceBack(ReportLine{ReportLine::Detail, std::move(cells)}); }
    void addGroupHeader(const QString& text) { lines.append({ReportLine::GroupHeader, {text}}); }
    void addGroupFooter(const QString& text) { lines.append({ReportLine::GroupFooter, {text}}); }
    // A group's totals in the columns, as a row of `totals`.
    void addGroupTotals(const QStringList& cells) { lines.append({ReportLine::GroupFooter, cells}); }
    // A picture (a badge) as tall as `heightLines` text lines; counts as a detail.
    void addImage(const QImage& image, int heightLines) { lines.append({ReportLine::Image, {}, image, heightLines}); }
    bool isEmpty() const { return detailCount() == 0; }
};

namespace ReportLayout {

QColor bandColour(const ReportContent& r);     // white for a wide logo, silver otherwise
// Page size for the content: the parameters' millimetres, or A4 when they are 0 or absurd.
QPageSize pageSize(const ReportContent& r);
// Where the columns fall across the page, in the device's units. A column header is never
// cut: each column is at least as wide as its caption (and as its texts kept whole), the room
// taken from columns that have more than they need, in proportion to what they can spare. When the
// captions don't fit side by side, the longest ones break at a blank onto a second line;
// when that is still too wide, the header font gets smaller until they fit.
struct ColumnLayout {
    QList<double> edges;       // left edge of each column, then the right edge of the last
    double padding = 0;        // blank kept inside each side of a cell
    QFont headerFont;
    QStringList headers;       // each caption as drawn, its lines separated by '\n'
    int headerLines = 1;
    double width(int column) const { return edges[column + 1] - edges[column]; }
};
// Sets the device's page as render() does and lays the columns out on it.
ColumnLayout columnLayout(const ReportContent& r, QPagedPaintDevice& device);

// Where each cell of a row of totals is drawn: cells[0] from the first column to the last of
// the empty cells after it, every other non-empty cell in its own column. One pair (first
// column, last column) per non-empty cell, left to right.
QList<QPair<int, int>> totalSpans(const QStringList& cells, int columns);

// Sets the device's page for the content as render() does: its size, orientation and margins.
void preparePage(const ReportContent& r, QPagedPaintDevice& device);

// The content laid out on pages one at a time, for a preview: where each page starts is found
// without drawing anything (a block of rows is counted, not written), and a page is drawn only
// when it is asked for, exactly as render() draws it.
class Pages {
public:
    // `device` measures the text (a printer or PDF writer prepared by preparePage, or an image
    // of the same resolution); `page` is its page in its units.
    Pages(const ReportContent& r, const QPaintDevice* device, const QSizeF& page);
    ~Pages();
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;

    int pageCount() const;
    // Draws page `page` (from 1) with a painter whose units are the device's.
    void drawPage(int page, QPainter& p) const;

    struct Inicio;
    struct Layout;

private:
    std::unique_ptr<Layout> d;
    mutable std::vector<Inicio> m_inicios;
};

// Lays the content out on the device (a printer or a PDF writer), every page; returns the page
// count. `continuar`, when given, is asked before each page (its number, from 1) and stops the
// run when it answers false (a printer's job is aborted by whoever answers so), and 0 is returned.
int render(const ReportContent& r, QPagedPaintDevice& device, const std::function<bool(int page)>& continuar = {});
// Writes a PDF file; returns the page count (0 on failure).
int writePdf(const ReportContent& r, const QString& path);

} // namespace ReportLayout
