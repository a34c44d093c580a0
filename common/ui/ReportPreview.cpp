#include "ReportPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
ReportViewer g_viewer;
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
