#include "Code128.h"

#include <zint.h>

#include <memory>

std::optional<BarcodeBars> encodeCode128(const QString& data, QString* error)
{
    if (data.isEmpty())
        return BarcodeBars{};

    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol) {
        if (error)
            *error = QStringLiteral("sem memória");
        return std::nullopt;
    }
    symbol->symbology = BARCODE_CODE128;
    symbol->input_mode = UNICODE_MODE;
    symbol->show_hrt = 0;                          // the label draws its own legend
    symbol->output_options |= BARCODE_QUIET_ZONES; // ten units of white either side
    symbol->height = 50;
    // Vector output draws two units per module at scale 1: half scale gives one unit per
    // module, the narrowest bar.
    symbol->scale = 0.5f;

    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(utf8.constData()),
                                                     int(utf8.size()), 0);
    if (rc >= ZINT_ERROR || !symbol->vector) {
        if (error)
            *error = QString::fromUtf8(symbol->errtxt);
        return std::nullopt;
    }
    BarcodeBars out;
    out.width = symbol->vector->width;
    out.height = symbol->vector->height;
    for (const zint_vector_rect* r = symbol->vector->rectangles; r; r = r->next)
        out.bars.append(QRectF(r->x, r->y, r->width, r->height));
    return out;
}
