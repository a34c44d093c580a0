#pragma once
// The report preview (print, zoom, pages). Tests replace the viewer to read the content.

#include "Report.h"

#include <functional>

void mostrarRelatorio(const ReportContent& content);
using ReportViewer = std::function<void(const ReportContent&)>;
void setReportViewer(ReportViewer viewer); // empty: the real preview

// Prints straight to the default printer, without preview (receipts at the counter); with no
// printer installed the preview opens instead, so the user can still print or save it.
// True when the printer took the report (false when the preview opened instead, or the
// printer failed).
bool imprimirRelatorio(const ReportContent& content);
void setReportPrinter(ReportViewer printer); // empty: the real printer
