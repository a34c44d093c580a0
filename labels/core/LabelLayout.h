#pragma once
// rvsCodigoBarras.rav: the label's layout, a small text file installed beside the label
// program. Sections in square brackets, "Key=Value" lines; lines that begin with ';' or
// '#' are comments.
// Sizes and positions in millimetres from the label's top-left corner (a decimal point or
// comma), font sizes in points. Keys are read without regard to case.
//
//   [Etiqueta]          the label: Largura, Altura, and Impressao = Dialogo (asks for the
//                       printer, the default), Direta (the default printer) or Visualizar
//                       (a preview to print from)
//   [any other name]    one item, drawn in file order:
//     Tipo=Texto        Texto, X, Y, Largura (0 or absent: to the label's right edge),
//                       Alinhamento = Esquerda | Centro | Direita, Fonte, Tamanho, Negrito = S | N
//     Tipo=CodigoBarras Dados, X, Y, Largura, Altura (the whole box, the legend included),
//                       Legenda = S | N (the barcode's text under the bars), Fonte, Tamanho
//
// Texto and Dados may name, between braces, the label's fields ({desc1}, {desc2},
// {valoratacado}, {valorvarejo}, {codigo}) and any column of PARAMETROS ({NOME_FANTASIA}).
// Barcodes are Code 128.

#include <QList>
#include <QSizeF>
#include <QString>
#include <optional>

enum class LabelPrintMode { Dialog, Direct, Preview };

struct LayoutItem {
    enum class Kind { Text, Barcode };
    Kind kind = Kind::Text;
    QString name;           // the section's name
    QString content;        // Texto or Dados, with its {names}
    double x = 0, y = 0;    // mm
    double width = 0;       // mm; 0 for a text: to the label's right edge
    double height = 0;      // mm; barcodes only
    Qt::Alignment alignment = Qt::AlignLeft;
    QString font = QStringLiteral("Arial");
    double pointSize = 9;
    bool bold = false;
    bool legend = true;     // barcodes only
};

struct LabelLayout {
    QSizeF sizeMm;
    LabelPrintMode mode = LabelPrintMode::Dialog;
    QList<LayoutItem> items;

    // nullopt with the reason ("linha 7: ...") when the text is not a valid layout.
    static std::optional<LabelLayout> parse(const QString& text, QString* error = nullptr);
    // Reads the file as UTF-8, or as Windows-1252 when it isn't valid UTF-8.
    static std::optional<LabelLayout> load(const QString& path, QString* error = nullptr);
};
