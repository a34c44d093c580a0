#pragma once
// The label program's one window: shown while the label is prepared and printed.

#include <QString>
#include <QWidget>

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // When set, the label is written to this PDF file instead of a printer.
    QString pdfPath;

    // Prepares and prints the label from the label folder over the session's database.
    // 0 when it was printed (or written), 1 when it stopped or the printing was cancelled.
    int imprimir(const QString& folder);
};
