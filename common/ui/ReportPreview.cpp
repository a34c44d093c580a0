#include "ReportPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
ReportViewer g_viewer;
ReportViewer g_printer;
ReportPrinterOutcome g_printerOutcome;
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

DestinoRelatorio imprimirOuVisualizar(const ReportContent& content)
{
    if (g_printerOutcome) {
        const DestinoRelatorio d = g_printerOutcome(content);
        if (d == DestinoRelatorio::Visualizacao)
            mostrarRelatorio(content);
        return d;
    }
    if (g_printer) {
        g_printer(content);
        return DestinoRelatorio::Impressora;
    }
    if (QPrinterInfo::defaultPrinter().isNull()) {
        mostrarRelatorio(content);
        return DestinoRelatorio::Visualizacao;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(content.title);
    printer.setPageSize(ReportLayout::pageSize(content));
    return ReportLayout::render(content, printer) > 0 ? DestinoRelatorio::Impressora : DestinoRelatorio::Falha;
}

bool imprimirRelatorio(const ReportContent& content)
{
    return imprimirOuVisualizar(content) == DestinoRelatorio::Impressora;
}

void setReportPrinter(ReportViewer printer)
{
    g_printer = std::move(printer);
}

void setReportPrinterOutcome(ReportPrinterOutcome printer)
{
    g_printerOutcome = std::move(printer);
}
