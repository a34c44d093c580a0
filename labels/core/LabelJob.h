#pragma once
// What the label program prints: the layout filled with barra.txt's fields and the
// columns of one PARAMETROS row, one page per row, ready to be drawn.

#include "BarraTxt.h"
#include "Code128.h"
#include "LabelLayout.h"
#include "Sql.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QRectF>
#include <QString>
#include <optional>

struct LabelItem {
    LayoutItem::Kind kind = LayoutItem::Kind::Text;
    QRectF boxMm;            // a text's height is 0: it takes the line it needs
    QString text;            // the text, or the barcode's data (its legend)
    QString font;
    double pointSize = 9;
    bool bold = false;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool legend = true;
    BarcodeBars bars;
};

struct LabelPage {
    QList<LabelItem> items;
};

struct LabelJob {
    QSizeF sizeMm;
    LabelPrintMode mode = LabelPrintMode::Dialog;
    QList<LabelPage> pages;
};

namespace Labrovex {

inline const QString LayoutFileName = QStringLiteral("rvsCodigoBarras.rav");

inline QString msgLayoutMissing() { return QStringLiteral("Arquivo rvsCodigoBarras.rav não encontrado! Contate o Suporte!"); }
inline QString msgLayoutInvalid() { return QStringLiteral("Arquivo rvsCodigoBarras.rav inválido! Contate o Suporte!"); }
inline QString msgBarraUnreadable() { return QStringLiteral("Não foi possível ler o arquivo barra.txt!"); }
inline QString msgBarraEmpty() { return QStringLiteral("O arquivo barra.txt está vazio! Nenhuma etiqueta foi impressa."); }
inline QString msgBarcodeEmpty()
{
    return QStringLiteral("O código de barras da etiqueta está vazio (linha 3 do arquivo barra.txt)! Nenhuma etiqueta foi impressa.");
}
inline QString msgBarcodeInvalid() { return QStringLiteral("Não foi possível gerar o código de barras!"); }

// The folder of barra.txt and the layout: ORVALITH_LABEL_DIR when set, else the program's own.
QString labelFolder();

// Opens the main program's database: Param.ini line 1 in the program's folder, with the
// same engine settings and connection settings as the main program.
bool openDatabase(Database& db, QString* error);

// Names between braces replaced by their values, looked up without regard to case; a name
// that has no value stays as it was written, braces included.
QString fillTemplate(const QString& text, const QHash<QString, QString>& values);

// The columns of a table that hold decimals (NUMERIC, DECIMAL with a scale).
QSet<QString> decimalColumns(const QString& table, Database& db = Database::session());

// A row's columns as a label shows them (upper-case names): NULL empty, the decimal
// columns as money is shown ("1.234,50"), dates dd/MM/yyyy, times HH:mm:ss.
QHash<QString, QString> rowValues(const Sql& row, const QSet<QString>& decimals);

// The barra.txt fields under their names, upper-cased for fillTemplate.
void addFields(QHash<QString, QString>& values, const LabelFields& fields);

std::optional<LabelPage> buildPage(const LabelLayout& layout, const QHash<QString, QString>& values,
                                   QString* error = nullptr);

// Everything before printing, as the program does it: the layout file (its absence shows
// the message and stops), barra.txt, and one page per PARAMETROS row. Every problem is
// shown through the dialogs, and nullopt means: stop, print nothing.
std::optional<LabelJob> prepare(const QString& folder, Database& db = Database::session());

} // namespace Labrovex
