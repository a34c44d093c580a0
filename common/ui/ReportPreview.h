#pragma once
// The report preview (print, zoom, pages). Tests replace the viewer to read the content.

#include "Report.h"

#include <functional>

void mostrarRelatorio(const ReportContent& content);
using ReportViewer = std::function<void(const ReportContent&)>;
void setReportViewer(ReportViewer viewer); // empty: the real preview

// Prints straight to the default printer, without preview (receipts at the counter); with no
// printer installed the preview opens instead, so the user can still print or save it.
enum class DestinoRelatorio {
    Impressora,   // the printer took the report
    Visualizacao, // no printer: the preview was shown, from where the user prints it
    Falha,        // the printer failed: nothing came out
};
DestinoRelatorio imprimirOuVisualizar(const ReportContent& content);
// True when the printer took the report (false when the preview opened instead, or the
// printer failed).
bool imprimirRelatorio(const ReportContent& content);
void setReportPrinter(ReportViewer printer); // empty: the real printer
// Tests: what the printer does with a report (Visualizacao hands it to the viewer, as when no
// printer is installed). Set, it takes the place of setReportPrinter's printer; empty: none.
using ReportPrinterOutcome = std::function<DestinoRelatorio(const ReportContent&)>;
void setReportPrinterOutcome(ReportPrinterOutcome printer);
