#include "ReportPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
ReportViewer g_viewer;
ReportViewer g_printer;
}

void mostrarRelatorio(const ReportContent& content)
{
    if (g_viewer) {
        g_viewer(content);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(ReportLayout::pageSize(content));
    QPrintPreviewDialog dlg(&printer);
    dlg.setWindowTitle(content.title);
    dlg.setWindowState(Qt::WindowMaximized);
    QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, &dlg,
                     [&content](QPrinter* p) { ReportLayout::render(content, *p); });
    dlg.exec();
}

void setReportViewer(ReportViewer viewer)
{
    g_viewer = std::move(viewer);
}

bool imprimirRelatorio(const ReportContent& content)
{
    if (g_printer) {
        g_printer(content);
        return true;
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        mostrarRelatorio(content);
        return false;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(content.title);
    printer.setPageSize(ReportLayout::pageSize(content));
    return ReportLayout::render(content, printer) > 0;
}

void setReportPrinter(ReportViewer printer)
{
    g_printer = std::move(printer);
}
