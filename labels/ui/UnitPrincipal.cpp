/*
 * Shows a small captioned window while imprimir prepares the label job. imprimir then writes the
 * job to a PDF file or sends it to LabelPrinting::print. Each result is turned into the program's
 * exit code, 0 or 1.
 */
#include "UnitPrincipal.h"

#include "Dialogs.h"
#include "LabelJob.h"
#include "LabelPrinting.h"

#include <QLabel>
#include <QVBoxLayout>

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Impressão de Código de Barras"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Impressão de Código de Barras"), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    resize(320, 80);
}

int TForm1::imprimir(const QString& folder)
{
    const auto job = Labrovex::prepare(folder);
    if (!job)
        return 1;
    // A job with no pages prints nothing, but it still ends as success.
    if (job->pages.isEmpty())
        return 0;

    QString error;
    // A PDF path bypasses the printer and the layout's print mode entirely.
    if (!pdfPath.isEmpty()) {
        if (!LabelPrinting::writePdf(*job, pdfPath, &error)) {
            showError(error);
            return 1;
        }
        return 0;
    }
    switch (LabelPrinting::print(*job, this, &error)) {
    case LabelPrinting::Outcome::Printed:
        return 0;
    case LabelPrinting::Outcome::Cancelled:
        // A cancelled print is reported like a failure, with exit code 1 but no message.
        return 1;
    case LabelPrinting::Outcome::Failed:
        showError(QStringLiteral("Não foi possível imprimir a etiqueta!\n") + error);
        return 1;
    }
    return 1;
}
