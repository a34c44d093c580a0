#include "Dependencia.h"
#include "Processos.h"
#include "Dialogs.h"
#include "LabelJob.h"
#include "LabelPrinting.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The layout as the build installs it beside the programs.
QString installedLayout()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/rvsCodigoBarras.rav"));
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

int pdfPages(const QString& path)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(readAll(path)).count(page));
}

// A label folder as installed: the layout and the main program's barra.txt.
struct LabelFolder {
    QTemporaryDir dir;
    explicit LabelFolder(bool withLayout = true)
    {
        if (withLayout)
            QFile::copy(installedLayout(), dir.filePath("rvsCodigoBarras.rav"));
        writeFile(dir.filePath("barra.txt"), "POLTRONA RECLINAVEL\r\n COURO LEGITIMO MAR\r\n88520002.34567\r\n1.499,00\r\nP57\r\n");
    }
    QString path(const QString& name = {}) const { return name.isEmpty() ? dir.path() : dir.filePath(name); }
};

// The label program as built: beside this test, or beside the main program.
QString labrovexPath()
{
    const QDir here(QCoreApplication::applicationDirPath());
    for (const QString& p : {here.filePath("../bin/labrovex"), here.filePath("labrovex")})
        if (QFile::exists(p))
            return p;
    return {};
}

bool labrovexBuilt()
{
    return !labrovexPath().isEmpty();
}

struct Run {
    int exitCode = -1;
    QString errors;
};

// Runs the label program built beside this test, as the main program would start it,
// over the test's database, writing a PDF file.
Run runLabrovex(const LabelFolder& folder, const QString& database, const QString& pdf)
{
    Run r;
    const QString program = labrovexPath();
    writeFile(folder.path("Param.ini"), (database + "\r\nNORMA\r\nESTACAO\r\n").toUtf8());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ORVALITH_HOME", folder.path());
    env.insert("ORVALITH_LABEL_DIR", folder.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", folder.path()); // private to the user, so Qt has nothing to say
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(folder.path());
    p.start(program, {"--pdf", pdf});
    if (!p.waitForFinished(120000)) {
        matarEEsperar(p);
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.errors = QString::fromUtf8(p.readAllStandardError());
    return r;
}


} // namespace

class TstLabrovex : public QObject {
    Q_OBJECT
private slots:
    void pdfHasOneLabelSizedPagePerParametersRow()
    {
        TestDatabase t;
        LabelFolder folder;
        ScriptedDialogs dialogs;
        auto job = Labrovex::prepare(folder.path());
        QVERIFY(job.has_value());
        QVERIFY(LabelPrinting::writePdf(*job, folder.path("um.pdf")));
        QCOMPARE(pdfPages(folder.path("um.pdf")), 1);
        // 60 x 40 mm, wider than tall, in whole points.
        static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 170(\\.0+)? 113(\\.0+)?\\]"));
        QVERIFY(QString::fromLatin1(readAll(folder.path("um.pdf"))).contains(box));

        // The settings are one row; a database holding two prints two labels.
        Sql("ALTER TABLE PARAMETROS DROP CONSTRAINT CK_PARAMETROS_LINHA_UNICA").exec();
        Sql("INSERT INTO PARAMETROS (ID_PARAMETROS, NOME_FANTASIA) VALUES (2, 'FILIAL')").exec();
        job = Labrovex::prepare(folder.path());
        QVERIFY(job.has_value());
        QVERIFY(LabelPrinting::writePdf(*job, folder.path("dois.pdf")));
        QCOMPARE(pdfPages(folder.path("dois.pdf")), 2);
        QCOMPARE(dialogs.texts(), QStringList());
    }

    void barsPrintInWholeDotsOnALabelPrinter()
    {
        // 8 dots a millimetre, as a 203 dpi label printer: every bar and space is a whole
        // number of the same unit, and the bars come out as zint encoded them.
        LabelItem item;
        item.kind = LayoutItem::Kind::Barcode;
        item.boxMm = QRectF(2, 2, 56, 12);
        item.text = "88520002.34567";
        item.legend = false;
        item.bars = *encodeCode128(item.text);
        LabelPage page;
        page.items << item;

        QImage image(60 * 8, 20 * 8, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            LabelPrinting::paintPage(p, page, 8);
        }
        const int y = 8 * 8;
        QList<int> runs;
        QList<bool> dark;
        for (int x = 0; x < image.width(); ++x) {
            const bool d = qGray(image.pixel(x, y)) < 128;
            if (!dark.isEmpty() && dark.last() == d) {
                ++runs.last();
            } else {
                runs << 1;
                dark << d;
            }
        }
        QVERIFY(runs.size() > 3);
        // Drop the white margins; what is left starts and ends with a bar.
        runs = runs.mid(1, runs.size() - 2);
        const int unit = *std::min_element(runs.begin(), runs.end());
        int modules = 0;
        for (int r : runs) {
            QCOMPARE(r % unit, 0);
            modules += r / unit;
        }
        double first = 1e9, last = 0;
        for (const QRectF& r : item.bars.bars) {
            first = std::min(first, r.left());
            last = std::max(last, r.right());
        }
        QCOMPARE(double(modules), last - first);
        QVERIFY(modules * unit <= 56 * 8);
    }

    void labrovexWritesThePdfFromTheMainProgramsFile()
    {
        if (!labrovexBuilt())
            ORV_SKIP_MISSING("labrovex is not built beside the tests");
        TestDatabase t;
        LabelFolder folder;
        const Run r = runLabrovex(folder, t.path(), folder.path("etiqueta.pdf"));
        QCOMPARE(r.errors, QString());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(pdfPages(folder.path("etiqueta.pdf")), 1);
        // It only reads barra.txt.
        QCOMPARE(readAll(folder.path("barra.txt")).left(19), QByteArray("POLTRONA RECLINAVEL"));
    }

    void labrovexStopsWithoutTheLayoutTheDatabaseOrALabel()
    {
        if (!labrovexBuilt())
            ORV_SKIP_MISSING("labrovex is not built beside the tests");
        TestDatabase t;
        {
            LabelFolder folder(false);
            const Run r = runLabrovex(folder, t.path(), folder.path("etiqueta.pdf"));
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.errors.trimmed(), QString("Arquivo rvsCodigoBarras.rav não encontrado! Contate o Suporte!"));
            QVERIFY(!QFile::exists(folder.path("etiqueta.pdf")));
        }
        {
            LabelFolder folder;
            const Run r = runLabrovex(folder, folder.path("nenhum.fdb"), folder.path("etiqueta.pdf"));
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(r.errors.startsWith("Não foi possível conectar ao banco de dados"), qPrintable(r.errors));
            QVERIFY(!QFile::exists(folder.path("etiqueta.pdf")));
        }
        {
            // An empty barra.txt: the message, no label, and no success.
            LabelFolder folder;
            writeFile(folder.path("barra.txt"), {});
            const Run r = runLabrovex(folder, t.path(), folder.path("etiqueta.pdf"));
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.errors.trimmed(), QString("O arquivo barra.txt está vazio! Nenhuma etiqueta foi impressa."));
            QVERIFY(!QFile::exists(folder.path("etiqueta.pdf")));
        }
    }
};

QTEST_MAIN(TstLabrovex)
#include "tst_labrovex.moc"
