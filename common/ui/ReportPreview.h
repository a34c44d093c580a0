#pragma once
// The report preview (print, zoom, pages). Tests replace the viewer to read the content.

#include "Report.h"

#include <functional>

void mostrarRelatorio(const ReportContent& content);
using ReportViewer = std::function<void(const ReportContent&)>;
void setReportViewer(ReportViewer viewer); // empty: the real preview
