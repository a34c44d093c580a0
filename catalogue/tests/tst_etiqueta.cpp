/*
 * Tests the hand-off of a product's label to an external label program. The program gets a
 * barra.txt of five CRLF-ended lines built from a description, two shown prices and a product id.
 * It is then started with no arguments inside the label folder. LabelFolder builds a temporary
 * folder holding the layout file and an executable script, and points ORVALITH_LABEL_PROGRAM at
 * that script. The script records its argument count in iniciado.txt, so a test can tell whether
 * handOff wrote the file, started the program, or stopped first.
 */
#include "EtiquetaCodigoBarras.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns an empty array when the file can't be opened, so a missing file and an empty one read
// alike; waitStarted depends on that while the script has not yet written.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A label folder with the layout file and a stand-in label program that records how it
// was started (its number of arguments, in its working folder).
struct LabelFolder {
    QTemporaryDir dir;
    QString program;

    explicit LabelFolder(bool withLayout = true, bool withProgram = true)
    {
        program = dir.filePath("labrovex");
        if (withLayout)
            writeFile(dir.filePath("rvsCodigoBarras.rav"), "[Etiqueta]\nLargura=60\nAltura=40\n");
        if (withProgram) {
            // The script writes its argument count ($#) to a relative name, so iniciado.txt lands
            // in whatever working folder it was started in; without the owner execute bit it could
            // not be started at all.
            writeFile(program, "#!/bin/sh\necho \"$#\" > iniciado.txt\n");
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // handOff finds the program through this variable, and labelFolder takes the program's
        // directory as the label folder; the destructor clears it so later tests see the default
        // lookup.
        qputenv("ORVALITH_LABEL_PROGRAM", QFile::encodeName(program));
    }
    ~LabelFolder() { qunsetenv("ORVALITH_LABEL_PROGRAM"); }

    QString path(const QString& name) const { return dir.filePath(name); }

    bool waitStarted()
    {
        // Polls up to 100 times at 50 ms, about five seconds, because the program starts
        // asynchronously; the result is true only for "0\n", meaning it was started with no
        // arguments.
        for (int i = 0; i < 100 && readAll(path("iniciado.txt")).isEmpty(); ++i)
            QTest::qWait(50);
        return readAll(path("iniciado.txt")) == "0\n";
    }
};

} // namespace

class TstEtiqueta : public QObject {
    Q_OBJECT
private slots:
    // Each row traces lines(): the text becomes two 19-character lines, the third line is 8852000
    // plus the first price with its comma dropped and then cut to ten characters, the fourth is
    // the second price as given, and the fifth is P plus the id. For example, "1.234.567,89"
    // becomes "1.234.56789" and then "1.234.5678". Each \n, \r\n or lone \r turns into one space
    // before the text is split.
    void linesFromTheShownValues_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("valor1");
        QTest::addColumn<QString>("valor2");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("long description")
            << "POLTRONA RECLINAVEL COURO LEGITIMO MARROM" << "2.345,67" << "1.499,00" << qint64(57)
            << QStringList{"POLTRONA RECLINAVEL", " COURO LEGITIMO MAR", "88520002.34567", "1.499,00", "P57"};
        QTest::newRow("19 characters give an empty second line")
            << "CADEIRA DE JANTAR 1" << "89,90" << "99,90" << qint64(3)
            << QStringList{"CADEIRA DE JANTAR 1", "", "88520008990", "99,90", "P3"};
        QTest::newRow("thousands point stays")
            << "MESA" << "25.345,67" << "30.000,00" << qint64(1204)
            << QStringList{"MESA", "", "885200025.34567", "30.000,00", "P1204"};
        QTest::newRow("price cut to ten characters")
            << "MESA" << "1.234.567,89" << "0,00" << qint64(9)
            << QStringList{"MESA", "", "88520001.234.5678", "0,00", "P9"};
        QTest::newRow("a line break in a box stays on its own line")
            << "SOFA\nCAMA CASAL\r\nCOURO LEGITIMO" << "1.0\n00,00" << "99,9\r0" << qint64(8)
            << QStringList{"SOFA CAMA CASAL COU", "RO LEGITIMO", "88520001.0 0000", "99,9 0", "P8"};
        QTest::newRow("second price exactly as shown")
            << "" << "" << " 12,5 " << qint64(0)
            << QStringList{"", "", "8852000", " 12,5 ", "P0"};
    }
    void linesFromTheShownValues()
    {
        QFETCH(QString, descricao);
        QFETCH(QString, valor1);
        QFETCH(QString, valor2);
        QFETCH(qint64, id);
        QFETCH(QStringList, expected);
        QCOMPARE(BarcodeLabelHandoff::lines({descricao, valor1, valor2, id}), expected);
    }

    // barra.txt starts with seven old lines to show that handOff replaces the whole file, not just
    // its first lines; an empty message goes with a successful start.
    void productRowBecomesBarraTxtAndStartsTheLabelProgram()
    {
        TestDatabase t;
        // "1.499" parses with no decimals and comes back formatted as "1.499,00" on the fourth
        // line.
        Sql("INSERT INTO PRODUTO (ID_PRODUTO, DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES (57, :D, :V1, :V2)")
            .bind("D", QString("SOFÁ RETRÁTIL 3 LUGARES AÇO ESCOVADO MARROM"))
            .bind("V1", *Money::parse("2.345,67"))
            .bind("V2", *Money::parse("1.499"))
            .exec();
        const auto values = BarcodeLabelHandoff::valuesOfProduct(57);
        QVERIFY(values.has_value());
        QVERIFY(!BarcodeLabelHandoff::valuesOfProduct(4321).has_value());

        LabelFolder folder;
        writeFile(folder.path("barra.txt"), "RESTO DA ETIQUETA ANTERIOR\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n");
        const auto r = BarcodeLabelHandoff::handOff(*values);
        QVERIFY2(r.started, qPrintable(r.message));
        QCOMPARE(r.message, QString());
        // Accented letters are written one byte each (Á as 0xC1, Ç as 0xC7), and the 19-character
        // split counts them as single characters.
        QCOMPARE(readAll(folder.path("barra.txt")),
                 QByteArray("SOF\xC1 RETR\xC1TIL 3 LUG\r\n"
                            "ARES A\xC7O ESCOVADO M\r\n"
                            "88520002.34567\r\n"
                            "1.499,00\r\n"
                            "P57\r\n"));
        // Started without arguments, in the label folder.
        QVERIFY(folder.waitStarted());
    }

    // With no rvsCodigoBarras.rav, handOff stops before writing: barra.txt keeps its old content,
    // and after a 200 ms wait no iniciado.txt has appeared.
    void missingLayoutWritesAndStartsNothing()
    {
        LabelFolder folder(false);
        writeFile(folder.path("barra.txt"), "ANTERIOR\r\n");
        const auto r = BarcodeLabelHandoff::handOff({"MESA", "10,00", "12,00", 2});
        QVERIFY(!r.started);
        QCOMPARE(r.message, QString("Arquivo rvsCodigoBarras.rav não encontrado! Contate o Suporte!"));
        QCOMPARE(readAll(folder.path("barra.txt")), QByteArray("ANTERIOR\r\n"));
        QTest::qWait(200);
        QVERIFY(!QFile::exists(folder.path("iniciado.txt")));
    }

    void unstartableLabelProgramIsReported()
    {
        // No program file exists; the message must name its path in native separators.
        LabelFolder folder(true, false);
        const auto r = BarcodeLabelHandoff::handOff({"MESA", "10,00", "12,00", 2});
        QVERIFY(!r.started);
        QVERIFY2(r.message.startsWith("Não foi possível iniciar o programa de etiquetas!"), qPrintable(r.message));
        QVERIFY(r.message.contains(QDir::toNativeSeparators(folder.program)));
        // The file was written before the start was tried.
        QCOMPARE(readAll(folder.path("barra.txt")), QByteArray("MESA\r\n\r\n88520001000\r\n12,00\r\nP2\r\n"));

        // A file that can't be run is the same failure.
        writeFile(folder.program, "nada");
        // The file is now created by writeFile without the execute bit, so the start still fails.
        QVERIFY(!BarcodeLabelHandoff::handOff({"MESA", "10,00", "12,00", 2}).started);
    }

    void labelProgramLivesBesideTheMainProgram()
    {
        // With both variables cleared, the program is looked for beside the running executable,
        // and that directory is the label folder; ORVALITH_LABEL_DIR takes priority over the
        // program's directory.
        qunsetenv("ORVALITH_LABEL_PROGRAM");
        qunsetenv("ORVALITH_LABEL_DIR");
        const QString dir = QCoreApplication::applicationDirPath();
        QCOMPARE(BarcodeLabelHandoff::labelProgramPath(), QDir(dir).filePath("labrovex"));
        QCOMPARE(BarcodeLabelHandoff::labelFolder(), dir);

        qputenv("ORVALITH_LABEL_PROGRAM", "/opt/etiquetas/labrovex");
        QCOMPARE(BarcodeLabelHandoff::labelFolder(), QString("/opt/etiquetas"));
        qputenv("ORVALITH_LABEL_DIR", "/srv/etiquetas");
        QCOMPARE(BarcodeLabelHandoff::labelFolder(), QString("/srv/etiquetas"));
        qunsetenv("ORVALITH_LABEL_DIR");
        qunsetenv("ORVALITH_LABEL_PROGRAM");
    }
};

// QTEST_GUILESS_MAIN creates a QCoreApplication, which applicationDirPath needs.
QTEST_GUILESS_MAIN(TstEtiqueta)
#include "tst_etiqueta.moc"
