/*
 * Hands a product label over to an external label program. lines turns the editor's values into
 * the five lines of the handoff file. labelProgramPath and labelFolder locate the program and its
 * folder, from environment overrides or the executable's own folder. handOff checks the layout
 * file, rewrites the handoff file and starts the program without waiting. valuesOfProduct reads a
 * saved product from PRODUTO in the same shape the editor supplies.
 */
#include "EtiquetaCodigoBarras.h"

#include "Helpers.h"
#include "MotivoArquivo.h"
#include "TextFile1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The label program reads the file line by line: a line break held in a box (pasted into
// it) would move every later value into the wrong field, so it travels as a blank.
QString umaLinha(QString t)
{
    // "\r\n" is replaced first, so a Windows line break becomes one blank rather than two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(u'\r', u' ');
    t.replace(u'\n', u' ');
    return t;
}

} // namespace

QStringList BarcodeLabelHandoff::lines(const BarcodeLabelValues& v)
{
    const QString descricao = umaLinha(v.descricao);
    return {
        descricao.left(19),
        descricao.mid(19, 19),
        BarcodePrefix + umaLinha(qev::TiraVirgula(v.valorVenda1)).left(10),
        umaLinha(v.valorVenda2),
        QStringLiteral("P") + QString::number(v.idProduto),
    };
}

QString BarcodeLabelHandoff::labelProgramPath()
{
    if (qEnvironmentVariableIsSet("ORVALITH_LABEL_PROGRAM"))
        return qEnvironmentVariable("ORVALITH_LABEL_PROGRAM");
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("labrovex.exe");
#else
    const QString name = QStringLiteral("labrovex");
#endif
    return QDir(QCoreApplication::applicationDirPath()).filePath(name);
}

QString BarcodeLabelHandoff::labelFolder()
{
    if (qEnvironmentVariableIsSet("ORVALITH_LABEL_DIR"))
        return qEnvironmentVariable("ORVALITH_LABEL_DIR");
    // Without the folder variable, the folder is that of the program path, which may itself come
    // from its own variable.
    return QFileInfo(labelProgramPath()).absolutePath();
}

BarcodeLabelHandoff::Result BarcodeLabelHandoff::handOff(const BarcodeLabelValues& v)
{
    const QDir folder(labelFolder());
    if (!QFileInfo::exists(folder.filePath(LayoutFileName)))
        return {false, msgLayoutMissing()};

    // Each label replaces the previous one's file.
    const QString path = folder.filePath(HandoffFileName);
    QString error;
    QFile anterior(path);
    // When the old file can't be removed, the error comes from MotivoArquivo and nothing new is
    // written; otherwise writeLines reports through the same error string.
    if (anterior.exists() && !anterior.remove())
        error = MotivoArquivo::motivo(anterior);
    else
        TextFile1252::writeLines(path, lines(v), &error);
    if (!error.isEmpty())
        return {false, msgCannotWrite() + QStringLiteral("\n") + error};

    const QString program = labelProgramPath();
    // The program starts with the label folder as its working directory, and startDetached returns
    // without waiting for it to finish.
    if (!QProcess::startDetached(program, {}, folder.absolutePath()))
        return {false, msgCannotStart() + QStringLiteral("\n") + QDir::toNativeSeparators(program)};
    return {true, {}};
}

std::optional<BarcodeLabelValues> BarcodeLabelHandoff::valuesOfProduct(qint64 idProduto, Database& db)
{
    Sql q(QStringLiteral("SELECT DESCRICAO, VALOR_VENDA, VALOR_VAREJO FROM PRODUTO WHERE ID_PRODUTO = :ID"), db);
    q.bind(QStringLiteral("ID"), idProduto).exec();
    // No row with that key yields nullopt rather than empty values.
    if (!q.next())
        return std::nullopt;
    BarcodeLabelValues v;
    v.descricao = q.text(QStringLiteral("DESCRICAO"));
    v.valorVenda1 = q.money(QStringLiteral("VALOR_VENDA")).format();
    v.valorVenda2 = q.money(QStringLiteral("VALOR_VAREJO")).format();
    v.idProduto = idProduto;
    return v;
}
