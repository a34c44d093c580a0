#pragma once
// Code 128 bars for a label, encoded by zint. The bars come in zint's units (one unit is
// the narrowest bar), quiet zones included, for the printing side to scale into its box.

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

struct BarcodeBars {
    double width = 0;   // the symbol's width, quiet zones included
    double height = 0;  // the bars' height
    QList<QRectF> bars; // dark bars

    bool isEmpty() const { return bars.isEmpty(); }
};

// Empty data gives no bars. nullopt, with zint's reason, when the data can't be encoded
// (characters outside Latin-1, data too long).
std::optional<BarcodeBars> encodeCode128(const QString& data, QString* error = nullptr);
