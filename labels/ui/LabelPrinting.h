#pragma once
// Draws label pages on a printer or into a PDF file.

#include "LabelJob.h"

class QPainter;
class QPagedPaintDevice;
class QWidget;

namespace LabelPrinting {

// One page, at the given device resolution (dots per millimetre), from the device's
// top-left corner.
void paintPage(QPainter& painter, const LabelPage& page, double dotsPerMm);

// Every page of the job on the device, one label per sheet.
bool paintJob(QPagedPaintDevice& device, const LabelJob& job, QString* error = nullptr);

// The job as a PDF file of one page per label, the label's size.
bool writePdf(const LabelJob& job, const QString& path, QString* error = nullptr);

enum class Outcome { Printed, Cancelled, Failed };
// Prints as the layout asks: the print dialog, the default printer, or a preview.
Outcome print(const LabelJob& job, QWidget* parent, QString* error = nullptr);

} // namespace LabelPrinting
