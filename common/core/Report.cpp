#include "Report.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>

int ReportContent::detailCount() const
{
    int n = 0;
    for (const auto& l : lines)
        if (l.kind == ReportLine::Detail)
            ++n;
    return n;
}

namespace ReportLayout {

QColor bandColour(const ReportContent& r)
{
    return r.wideLogo ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xC0, 0xC0, 0xC0);
}

QPageSize pageSize(const ReportContent& r)
{
    QSizeF mm = r.pageMillimetres;
    if (mm.width() < 50 || mm.height() < 50 || mm.width() > 2000 || mm.height() > 5000)
        return QPageSize(QPageSize::A4);
    return QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
}

namespace {

struct Painter {
    QPainter& p;
    QRectF page;
    double y = 0;
    double lineH = 0;
    int pageNo = 1;
};

void drawTitleBand(const ReportContent& r, Painter& s)
{
    const double bandH = s.lineH * 5;
    QRectF band(s.page.left(), s.page.top(), s.page.width(), bandH);
    s.p.fillRect(band, bandColour(r));
    double textLeft = band.left() + s.lineH * 0.3;
    if (!r.logo.isNull()) {
        // Square logo at the left, or a wide one across most of the band.
        QRectF logo = r.wideLogo ? QRectF(band.left(), band.top(), band.width() * 0.55, bandH)
                                 : QRectF(band.left(), band.top(), bandH, bandH);
        s.p.drawImage(logo, r.logo);
        textLeft = logo.right() + s.lineH * 0.5;
    }
    QFont f = s.p.font();
    QFont bold = f;
    bold.setBold(true);
    s.p.setPen(Qt::black);
    s.p.setFont(bold);
    s.p.drawText(QRectF(textLeft, band.top(), band.right() - textLeft, s.lineH * 1.3), Qt::AlignLeft | Qt::AlignVCenter, r.company);
    s.p.drawText(QRectF(textLeft, band.top() + s.lineH * 1.4, band.right() - textLeft, s.lineH * 1.2), Qt::AlignLeft | Qt::AlignVCenter, r.title);
    s.p.setFont(f);
    if (!r.filter.isEmpty())
        s.p.drawText(QRectF(textLeft, band.top() + s.lineH * 2.6, band.right() - textLeft, s.lineH), Qt::AlignLeft | Qt::AlignVCenter, u'(' + r.filter + u')');
    s.p.drawText(QRectF(band.left(), band.top() + s.lineH * 3.8, band.width() - s.lineH * 0.3, s.lineH), Qt::AlignRight | Qt::AlignVCenter,
                 r.printedAt + QStringLiteral("   Pág. ") + QString::number(s.pageNo));
    s.y = band.bottom() + s.lineH * 0.5;
}

void drawHeaders(const ReportContent& r, Painter& s, const QList<double>& xs)
{
    QFont f = s.p.font();
    QFont bold = f;
    bold.setBold(true);
    s.p.setFont(bold);
    for (int c = 0; c < r.columns.size(); ++c) {
        QRectF cell(xs[c], s.y, xs[c + 1] - xs[c], s.lineH);
        s.p.drawText(cell.adjusted(s.lineH * 0.4, 0, -s.lineH * 0.4, 0), int(r.columns[c].align | Qt::AlignVCenter), r.columns[c].caption);
    }
    s.p.setFont(f);
    s.y += s.lineH;
    s.p.drawLine(QPointF(s.page.left(), s.y), QPointF(s.page.right(), s.y));
    s.y += s.lineH * 0.2;
}

} // namespace

int render(const ReportContent& r, QPagedPaintDevice& device)
{
    device.setPageSize(pageSize(r));
    device.setPageOrientation(r.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    device.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    QPainter p;
    if (!p.begin(&device))
        return 0;
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(8);
    p.setFont(f);
    const QRectF page(QPointF(0, 0), QSizeF(device.width(), device.height()));
    Painter s{p, page};
    s.lineH = QFontMetricsF(f, &device).height() * 1.25;

    double total = 0;
    for (const auto& c : r.columns)
        total += c.width > 0 ? c.width : 1;
    QList<double> xs{page.left()};
    for (const auto& c : r.columns)
        xs.append(xs.last() + page.width() * (c.width > 0 ? c.width : 1) / (total > 0 ? total : 1));

    auto newPage = [&]() {
        drawTitleBand(r, s);
        if (!r.columns.isEmpty())
            drawHeaders(r, s, xs);
    };
    auto ensure = [&](double h) {
        if (s.y + h > page.bottom()) {
            device.newPage();
            ++s.pageNo;
            newPage();
        }
    };

    newPage();
    for (const ReportLine& l : r.lines) {
        ensure(s.lineH);
        if (l.kind == ReportLine::Detail) {
            for (int c = 0; c < r.columns.size() && c < l.cells.size(); ++c) {
                QRectF cell(xs[c], s.y, xs[c + 1] - xs[c], s.lineH);
                p.drawText(cell.adjusted(s.lineH * 0.4, 0, -s.lineH * 0.4, 0), int(r.columns[c].align | Qt::AlignVCenter),
                           QFontMetricsF(p.font(), &device).elidedText(l.cells[c], Qt::ElideRight, cell.width() - s.lineH * 0.8));
            }
        } else {
            QFont bold = f;
            bold.setBold(true);
            p.setFont(bold);
            const Qt::Alignment a = l.kind == ReportLine::GroupHeader ? Qt::AlignLeft : Qt::AlignRight;
            p.drawText(QRectF(page.left(), s.y, page.width(), s.lineH), int(a | Qt::AlignVCenter), l.cells.value(0));
            p.setFont(f);
        }
        s.y += s.lineH;
    }
    if (!r.summary.isEmpty()) {
        ensure(s.lineH * (r.summary.size() + 1));
        s.y += s.lineH * 0.3;
        QRectF band(page.left(), s.y, page.width(), s.lineH * r.summary.size() + s.lineH * 0.4);
        p.fillRect(band, bandColour(r));
        QFont bold = f;
        bold.setBold(true);
        p.setFont(bold);
        for (const QString& line : r.summary) {
            p.drawText(QRectF(page.left() + 4, s.y + s.lineH * 0.2, page.width() - 8, s.lineH), Qt::AlignLeft | Qt::AlignVCenter, line);
            s.y += s.lineH;
        }
        p.setFont(f);
    }
    p.end();
    return s.pageNo;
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
