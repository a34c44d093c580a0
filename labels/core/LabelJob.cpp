/*
 * Builds the label job. prepare loads the layout and barra.txt from a folder and refuses a blank
 * label or an empty barcode line. For each PARAMETROS row it turns the row into upper-case
 * name/value strings and adds the five barra.txt fields. buildPage then fills each layout item
 * with fillTemplate and encodes the barcode items. Every failure is shown through showError or
 * showMessage and ends in nullopt. openDatabase and labelFolder are separate steps, run by the
 * caller before prepare.
 */
#include "LabelJob.h"

#include "Dialogs.h"
#include "FirebirdEnv.h"
#include "Money.h"
#include "ParamIni.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Labrovex {

QString labelFolder()
{
    if (qEnvironmentVariableIsSet("ORVALITH_LABEL_DIR"))
        return qEnvironmentVariable("ORVALITH_LABEL_DIR");
    return QCoreApplication::applicationDirPath();
}

bool openDatabase(Database& db, QString* error)
{
    // The engine is prepared from the program's folder before any connection is tried; if that
    // fails, prepare's own reason is left in error.
    const QString folder = programFolder();
    if (!FirebirdEnv::prepare(folder, error))
        return false;
    const QString iniPath = QDir(folder).filePath(QStringLiteral("Param.ini"));
    const ParamIni ini = ParamIni::read(iniPath);
    if (ini.database.isEmpty()) {
        if (error)
            *error = QStringLiteral("Banco de dados não informado em %1.").arg(QDir::toNativeSeparators(iniPath));
        return false;
    }
    QString why;
    if (!db.open(ConnectionSettings::load(folder, ini.database), &why)) {
        if (error)
            *error = QStringLiteral("Não foi possível conectar ao banco de dados %1.\n%2").arg(ini.database, why);
        return false;
    }
    return true;
}

QString fillTemplate(const QString& text, const QHash<QString, QString>& values)
{
    QString out;
    qsizetype i = 0;
    while (i < text.size()) {
        const qsizetype open = text.indexOf(u'{', i);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        // The name is trimmed and upper-cased, so "{ desc1 }" and "{DESC1}" both look up DESC1;
        // the keys must already be upper-case, as rowValues and addFields make them.
        const QString name = text.mid(open + 1, close - open - 1).trimmed().toUpper();
        out += text.mid(i, open - i);
        const auto it = values.constFind(name);
        // Example: in "{{desc1}}" the first brace pairs with the first '}', giving the unknown
        // name "{DESC1", so one '{' is kept. Next, {desc1} is filled, and the last '}' is copied,
        // giving "{SOFÁ}" when desc1 is SOFÁ.
        if (it != values.cend()) {
            out += *it;
            i = close + 1;
        } else {
            // Not a name we know: keep the brace and look again after it.
            out += u'{';
            i = open + 1;
        }
    }
    out += text.mid(i);
    return out;
}

QSet<QString> decimalColumns(const QString& table, Database& db)
{
    // A negative RDB$FIELD_SCALE marks a column with decimal places; TRIM removes the padding of
    // Firebird's system name columns.
    Sql q(QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) AS NOME FROM RDB$RELATION_FIELDS RF "
                         "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                         "WHERE RF.RDB$RELATION_NAME = :TABELA AND F.RDB$FIELD_SCALE < 0"),
          db);
    q.bind(QStringLiteral("TABELA"), table.toUpper()).exec();
    QSet<QString> names;
    while (q.next())
        names.insert(q.text(QStringLiteral("NOME")).toUpper());
    return names;
}

QHash<QString, QString> rowValues(const Sql& row, const QSet<QString>& decimals)
{
    QHash<QString, QString> values;
    for (const QString& column : row.columns()) {
        const QVariant v = row.value(column);
        QString shown;
        // NULL is tested first, then decimal columns by name, so these show through Money whatever
        // their variant type. Dates and times are chosen by variant type, and everything else is
        // shown as row.text gives it.
        if (v.isNull())
            shown.clear();
        else if (decimals.contains(column.toUpper()))
            shown = row.money(column).format();
        else if (v.metaType().id() == QMetaType::QDate)
            shown = v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (v.metaType().id() == QMetaType::QTime)
            shown = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        else if (v.metaType().id() == QMetaType::QDateTime)
            shown = v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
        else
            shown = row.text(column);
        values.insert(column.toUpper(), shown);
    }
    return values;
}

void addFields(QHash<QString, QString>& values, const LabelFields& fields)
{
    for (int i = 0; i < LabelFields::names().size(); ++i)
        values.insert(LabelFields::names()[i].toUpper(), fields.value(i));
}

std::optional<LabelPage> buildPage(const LabelLayout& layout, const QHash<QString, QString>& values, QString* error)
{
    LabelPage page;
    for (const LayoutItem& it : layout.items) {
        LabelItem item;
        item.kind = it.kind;
        item.text = fillTemplate(it.content, values);
        item.font = it.font;
        item.pointSize = it.pointSize;
        item.bold = it.bold;
        item.alignment = it.alignment;
        item.legend = it.legend;
        // Zero or negative width means up to the label's right edge, never below 0: a 50.5 mm
        // label with x 1 gives 49.5.
        const double width = it.width > 0 ? it.width : std::max(0.0, layout.sizeMm.width() - it.x);
        item.boxMm = QRectF(it.x, it.y, width, it.height);
        // Barcodes are encoded per page because their data may come from the row; on failure the
        // message names the section and the filled data.
        if (it.kind == LayoutItem::Kind::Barcode) {
            QString why;
            const auto bars = encodeCode128(item.text, &why);
            if (!bars) {
                if (error)
                    *error = QStringLiteral("[%1] \"%2\": %3").arg(it.name, item.text, why);
                return std::nullopt;
            }
            item.bars = *bars;
        }
        page.items.append(item);
    }
    return page;
}

std::optional<LabelJob> prepare(const QString& folder, Database& db)
{
    const QDir dir(folder);
    const QString layoutPath = dir.filePath(LayoutFileName);
    if (!QFileInfo::exists(layoutPath)) {
        showMessage(msgLayoutMissing());
        return std::nullopt;
    }
    QString error;
    const auto layout = LabelLayout::load(layoutPath, &error);
    if (!layout) {
        showError(msgLayoutInvalid() + QStringLiteral("\n") + error);
        return std::nullopt;
    }
    const auto fields = BarraTxt::read(dir.filePath(BarraTxt::FileName), &error);
    if (!fields) {
        showError(msgBarraUnreadable() + QStringLiteral("\n") + error);
        return std::nullopt;
    }
    // A blank label is no label: nothing is printed, and the program says so.
    bool blank = true;
    // All five fields are trimmed before the test, so a file of spaces and line ends counts as
    // blank.
    for (int i = 0; i < LabelFields::names().size(); ++i)
        blank = blank && fields->value(i).trimmed().isEmpty();
    if (blank) {
        showError(msgBarraEmpty());
        return std::nullopt;
    }
    if (fields->valoratacado.trimmed().isEmpty()) {
        showError(msgBarcodeEmpty());
        return std::nullopt;
    }

    LabelJob job;
    job.sizeMm = layout->sizeMm;
    job.mode = layout->mode;
    try {
        // The decimal column names are read once, before the row loop; a SqlError from either
        // query ends prepare with its message.
        const QSet<QString> decimals = decimalColumns(QStringLiteral("PARAMETROS"), db);
        Sql q(QStringLiteral("SELECT * FROM PARAMETROS"), db);
        q.exec();
        // One page per row; a table with no rows gives a job with no pages, not nullopt.
        while (q.next()) {
            QHash<QString, QString> values = rowValues(q, decimals);
            addFields(values, *fields);
            const auto page = buildPage(*layout, values, &error);
            if (!page) {
                showError(msgBarcodeInvalid() + QStringLiteral("\n") + error);
                return std::nullopt;
            }
            job.pages.append(*page);
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return std::nullopt;
    }
    return job;
}

} // namespace Labrovex
