/*
 * Paints label jobs, laid out in millimetres, onto a paged device, either a PDF file or a printer.
 * paintJob turns the device's resolution into dots per millimetre and hands each page to
 * paintPage. paintPage sends every item to the text painter or the barcode painter. Both writePdf
 * and print first size the page with setUpPage and then call paintJob. print also picks the
 * default printer, the print dialog or a preview from the job's mode.
 */
#include "LabelPrinting.h"

#include "WidgetDialogs.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>
#include <cmath>

namespace LabelPrinting {

namespace {

// The font is bound to the device so that its metrics and size follow the device's resolution, not
// the screen's.
QFont fontOf(const LabelItem& item, QPaintDevice* device)
{
    QFont f(item.font);
    f.setPointSizeF(item.pointSize);
    f.setBold(item.bold);
    return QFont(f, device);
}

void paintText(QPainter& p, const LabelItem& item, double d)
{
    p.setFont(fontOf(item, p.device()));
    const QFontMetricsF fm(p.font(), p.device());
    // The box is one line tall whatever the item's height in millimetres, and the text is drawn
    // single-line from its top.
    const QRectF box(item.boxMm.x() * d, item.boxMm.y() * d, item.boxMm.width() * d, fm.height());
    p.drawText(box, int(item.alignment | Qt::AlignTop | Qt::TextSingleLine), item.text);
}

void paintBarcode(QPainter& p, const LabelItem& item, double d)
{
    const QRectF box(item.boxMm.x() * d, item.boxMm.y() * d, item.boxMm.width() * d, item.boxMm.height() * d);
    double legendHeight = 0;
    if (item.legend && !item.text.isEmpty()) {
        p.setFont(fontOf(item, p.device()));
        legendHeight = QFontMetricsF(p.font(), p.device()).height();
        // A legend that would take the whole box is dropped, so the bars keep the full height.
        if (legendHeight >= box.height())
            legendHeight = 0;
    }
    const double barsHeight = box.height() - legendHeight;

    const BarcodeBars& b = item.bars;
    if (!b.isEmpty() && b.width > 0 && b.height > 0) {
        // Whole dots per bar unit where the device is coarse enough for it to matter
        // (a label printer), so that equal bars print equally wide.
        double unit = box.width() / b.width;
        // With 448 dots (56 mm at 8 dots/mm) and a code 150 units wide, the unit is 2.99 and
        // becomes 2. Below 2 the fraction is kept.
        if (unit >= 2)
            unit = std::floor(unit);
        // The bars are centred in the box. In that example they span 300 dots, so they start (448
        // - 300) / 2 = 74 dots in.
        const double left = box.x() + (box.width() - unit * b.width) / 2;
        // The height is scaled on its own to the space above the legend, apart from the whole-dot
        // width unit.
        const double yScale = barsHeight / b.height;
        for (const QRectF& r : b.bars)
            p.fillRect(QRectF(left + r.x() * unit, box.y() + r.y() * yScale, r.width() * unit, r.height() * yScale),
                       Qt::black);
    }
    if (legendHeight > 0)
        p.drawText(QRectF(box.x(), box.y() + barsHeight, box.width(), legendHeight),
                   int(Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine), item.text);
}

void setUpPage(QPagedPaintDevice& device, const LabelJob& job)
{
    // A page size is given upright; a label wider than tall is that size turned.
    const double w = job.sizeMm.width(), h = job.sizeMm.height();
    device.setPageSize(QPageSize(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Millimeter,
                                 QStringLiteral("Etiqueta"), QPageSize::ExactMatch));
    // A 60 x 40 mm label becomes a 40 x 60 mm page turned to landscape.
    device.setPageOrientation(w > h ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Zero margins put the painter's origin at the label's corner, which paintPage relies on.
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

void paintPage(QPainter& p, const LabelPage& page, double d)
{
    // Saving here and restoring at the end keeps the pen, font and hints of one page from leaking
    // to the caller or the next page.
    p.save();
    // Antialiasing is off so that bar edges land on whole dots instead of blurring grey.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::black);
    for (const LabelItem& item : page.items) {
        if (item.kind == LayoutItem::Kind::Barcode)
            paintBarcode(p, item, d);
        else
            paintText(p, item, d);
    }
    p.restore();
}

bool paintJob(QPagedPaintDevice& device, const LabelJob& job, QString* error)
{
    QPainter p;
    if (!p.begin(&device)) {
        if (error)
            *error = QStringLiteral("Não foi possível iniciar a impressão.");
        return false;
    }
    // The painter's origin is the top-left corner of the page's printable area; the
    // margins are zero, so it is the label's corner.
    const double d = device.logicalDpiX() / 25.4;
    for (qsizetype i = 0; i < job.pages.size(); ++i) {
        // The first page already exists once begin succeeds, so a new page is only started before
        // every later one.
        if (i > 0 && !device.newPage()) {
            if (error)
                *error = QStringLiteral("Não foi possível iniciar uma nova página.");
            return false;
        }
        paintPage(p, job.pages[i], d);
    }
    // The job only succeeds if ending the painter also succeeds.
    return p.end();
}

bool writePdf(const LabelJob& job, const QString& path, QString* error)
{
    QPdfWriter pdf(path);
    pdf.setResolution(600);
    pdf.setCreator(QStringLiteral("Labrovex"));
    pdf.setTitle(QStringLiteral("Etiqueta"));
    setUpPage(pdf, job);
    // A failure message from paintJob is replaced by one that names the file.
    if (!paintJob(pdf, job, error)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar o arquivo %1.").arg(path);
        return false;
    }
    return true;
}

Outcome print(const LabelJob& job, QWidget* parent, QString* error)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Etiqueta"));
    // The full page makes the printer's origin the paper's corner, matching the zero margins set
    // just after.
    printer.setFullPage(true);
    setUpPage(printer, job);

    switch (job.mode) {
    case LabelPrintMode::Direct:
        // Direct mode prints on the default printer with no dialog, and fails when none is
        // installed.
        if (QPrinterInfo::defaultPrinter().isNull()) {
            if (error)
                *error = QStringLiteral("Nenhuma impressora padrão está instalada.");
            return Outcome::Failed;
        }
        break;
    case LabelPrintMode::Dialog: {
        QPrintDialog dialog(&printer, parent);
        dialog.setWindowTitle(QStringLiteral("Imprimir Etiqueta"));
        if (openModal(&dialog) != QDialog::Accepted)
            return Outcome::Cancelled;
        break;
    }
    case LabelPrintMode::Preview: {
        QPrintPreviewDialog preview(&printer, parent);
        preview.setWindowTitle(QStringLiteral("Visualizar Etiqueta"));
        bool painted = false;
        QString why;
        // The preview paints through this request, and painted keeps the result of the latest
        // paint.
        QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&](QPrinter* target) {
            painted = paintJob(*target, job, &why);
        });
        if (openModal(&preview) != QDialog::Accepted)
            return Outcome::Cancelled;
        if (!painted && error)
            *error = why;
        return painted ? Outcome::Printed : Outcome::Failed;
    }
    }
    // The direct and dialog modes both end here with a single paint on the printer.
    return paintJob(printer, job, error) ? Outcome::Printed : Outcome::Failed;
}

} // namespace LabelPrinting
