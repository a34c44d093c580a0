/*
 * Qt Test cases for the label core: reading barra.txt and its field widths, parsing the layout and
 * its line-numbered errors, templates, Code 128 bars, and prepare from end to end. Cases that call
 * prepare or SQL open a TestDatabase first and install ScriptedDialogs; the checks compare the
 * messages it records. Files go into a QTemporaryDir, so each case starts from an empty folder.
 * The parser test and the prepare tests share SmallLayout.
 */
#include "BarraTxt.h"
#include "Code128.h"
#include "Dialogs.h"
#include "LabelJob.h"
#include "LabelLayout.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// WriteOnly replaces any earlier file of the same name with these bytes.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Uses CR LF endings, a comment of each kind, a blank line, a lower-case key, a comma decimal and
// a text without Largura; each one exercises a parser rule.
const QByteArray SmallLayout =
    "; a label\r\n"
    "[Etiqueta]\r\n"
    "Largura = 50,5\r\n"
    "Altura=30\r\n"
    "impressao=Direta\r\n"
    "\r\n"
    "[Nome]\r\n"
    "Tipo=Texto\r\n"
    "Texto={NOME_FANTASIA} - {desc1}\r\n"
    "X=1\r\n"
    "Y=2.5\r\n"
    "Alinhamento=Centro\r\n"
    "Negrito=S\r\n"
    "Tamanho=8\r\n"
    "# the barcode\r\n"
    "[Barras]\r\n"
    "Tipo=CodigoBarras\r\n"
    "Dados={valoratacado}\r\n"
    "X=3\r\n"
    "Y=10\r\n"
    "Largura=44\r\n"
    "Altura=15\r\n"
    "Legenda=N\r\n";

} // namespace

class TstLabelCore : public QObject {
    Q_OBJECT
private slots:
    void barraLinesKeepTheirWidths_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("as the main program writes them")
            << QStringList{"POLTRONA RECLINAVEL", " COURO LEGITIMO MAR", "88520002.34567", "1.499,00", "P57"}
            << QStringList{"POLTRONA RECLINAVEL", " COURO LEGITIMO MAR", "88520002.34567", "1.499,00", "P57"};
        QTest::newRow("longer lines are cut to 19, 19, 20, 10 and 10")
            << QStringList{"POLTRONA RECLINAVEL COURO", "1234567890123456789XX", "88520001234567890123XX",
                           "12.345.678,90", "P1234567890123"}
            << QStringList{"POLTRONA RECLINAVEL", "1234567890123456789", "88520001234567890123", "12.345.678",
                           "P123456789"};
        // Lines missing after the second still give five fields, the rest empty.
        QTest::newRow("fewer lines leave the rest empty")
            << QStringList{"MESA", ""} << QStringList{"MESA", "", "", "", ""};
        QTest::newRow("a sixth line is ignored")
            << QStringList{"a", "b", "c", "d", "e", "f"} << QStringList{"a", "b", "c", "d", "e"};
    }
    void barraLinesKeepTheirWidths()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, fields);
        const LabelFields f = BarraTxt::fromLines(lines);
        QCOMPARE((QStringList{f.desc1, f.desc2, f.valoratacado, f.valorvarejo, f.codigo}), fields);
    }

    void barraTxtIsReadAsWindows1252()
    {
        QTemporaryDir dir;
        // The bytes are written in Windows-1252, not UTF-8; the expected fields show them decoded.
        writeFile(dir.filePath("barra.txt"), "SOF\xC1 RETR\xC1TIL 3 LUG\r\nARES A\xC7O ESCOVADO M\r\n88520002.34567\r\n1.499,00\r\nP57\r\n");
        const auto f = BarraTxt::read(dir.filePath("barra.txt"));
        QVERIFY(f.has_value());
        QCOMPARE(f->desc1, QString("SOFÁ RETRÁTIL 3 LUG"));
        QCOMPARE(f->desc2, QString("ARES AÇO ESCOVADO M"));
        QCOMPARE(f->codigo, QString("P57"));

        QString error;
        // A missing file gives nullopt and a non-empty reason.
        QVERIFY(!BarraTxt::read(dir.filePath("nada.txt"), &error).has_value());
        QVERIFY(!error.isEmpty());
    }

    void layoutIsParsed()
    {
        QString error;
        const auto l = LabelLayout::parse(QString::fromUtf8(SmallLayout), &error);
        QVERIFY2(l.has_value(), qPrintable(error));
        // "50,5" in the file reads as 50.5 mm, and the lower-case impressao key is still found.
        QCOMPARE(l->sizeMm, QSizeF(50.5, 30));
        QCOMPARE(l->mode, LabelPrintMode::Direct);
        QCOMPARE(l->items.size(), 2);
        const LayoutItem& t = l->items[0];
        QCOMPARE(t.kind, LayoutItem::Kind::Text);
        QCOMPARE(t.name, QString("Nome"));
        QCOMPARE(t.content, QString("{NOME_FANTASIA} - {desc1}"));
        QCOMPARE(t.x, 1.0);
        QCOMPARE(t.y, 2.5);
        // A text without Largura keeps width 0.
        QCOMPARE(t.width, 0.0);
        QCOMPARE(t.alignment, Qt::Alignment(Qt::AlignHCenter));
        QVERIFY(t.bold);
        QCOMPARE(t.pointSize, 8.0);
        const LayoutItem& b = l->items[1];
        QCOMPARE(b.kind, LayoutItem::Kind::Barcode);
        QCOMPARE(b.content, QString("{valoratacado}"));
        QCOMPARE(QRectF(b.x, b.y, b.width, b.height), QRectF(3, 10, 44, 15));
        QVERIFY(!b.legend);
    }

    void installedLayoutIsValid()
    {
        QString error;
        // Loads the layout installed beside the built program, under bin one folder up, and checks
        // that its texts and data use every field name between braces.
        const auto l = LabelLayout::load(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/rvsCodigoBarras.rav")), &error);
        QVERIFY2(l.has_value(), qPrintable(error));
        QStringList contents;
        for (const LayoutItem& i : l->items)
            contents << i.content;
        for (const QString& field : LabelFields::names())
            QVERIFY2(contents.join(' ').contains('{' + field + '}'), qPrintable(field));
    }

    void layoutFileInEitherEncoding()
    {
        QTemporaryDir dir;
        // The same text is saved two ways: the first file is valid UTF-8, the second is not and
        // falls back to Windows-1252. Both must give the same content.
        const QByteArray head = "[Etiqueta]\r\nLargura=60\r\nAltura=40\r\n[P]\r\nTipo=Texto\r\nX=1\r\nY=1\r\nTexto=";
        writeFile(dir.filePath("utf8.rav"), head + "Pre\xC3\xA7o \xE2\x82\xAC\r\n");
        writeFile(dir.filePath("ansi.rav"), head + "Pre\xE7o \x80\r\n");
        for (const char* name : {"utf8.rav", "ansi.rav"}) {
            const auto l = LabelLayout::load(dir.filePath(name));
            QVERIFY2(l.has_value(), name);
            QCOMPARE(l->items.value(0).content, QString("Preço €"));
        }
    }

    void layoutErrorsNameTheLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        const QString label = "[Etiqueta]\nLargura=60\nAltura=40\n";
        QTest::newRow("no label section") << "[A]\nTipo=Texto\nX=1\nY=1\n" << "falta a seção [Etiqueta]";
        // A missing key is reported at its section header's line, here 1.
        QTest::newRow("no label size") << "[Etiqueta]\nLargura=60\n" << "linha 1: falta Altura em [Etiqueta]";
        QTest::newRow("bad number") << label + "[A]\nTipo=Texto\nX=1cm\nY=1\n" << "linha 6: número inválido em X";
        QTest::newRow("negative position") << label + "[A]\nTipo=Texto\nX=-1\nY=1\n" << "linha 6: número inválido em X";
        QTest::newRow("unknown key") << label + "[A]\nTipo=Texto\nX=1\nY=1\nCor=azul\n" << "linha 8: chave desconhecida em [A]";
        // An unknown Tipo is reported at Tipo's line, before any other key is checked.
        QTest::newRow("unknown type") << label + "[A]\nTipo=Imagem\n" << "linha 5: Tipo de [A] deve ser Texto ou CodigoBarras";
        QTest::newRow("barcode without size") << label + "[B]\nTipo=CodigoBarras\nX=1\nY=1\nLargura=40\n"
                                              << "linha 4: falta Altura em [B]";
        QTest::newRow("bad alignment") << label + "[A]\nTipo=Texto\nX=1\nY=1\nAlinhamento=meio\n"
                                       << "linha 8: Alinhamento deve ser Esquerda, Centro ou Direita";
        QTest::newRow("bad flag") << label + "[A]\nTipo=Texto\nX=1\nY=1\nNegrito=sim\n" << "linha 8: Negrito deve ser S ou N";
        QTest::newRow("bad print mode") << "[Etiqueta]\nLargura=60\nAltura=40\nImpressao=Fax\n"
                                        << "linha 4: Impressao deve ser Dialogo, Direta ou Visualizar";
        QTest::newRow("value outside a section") << "Largura=60\n" << "linha 1: valor fora de uma seção";
        QTest::newRow("stray line") << label + "texto solto\n" << "linha 4: linha não reconhecida";
        // Sections clash without regard to case; the message keeps the name as written.
        QTest::newRow("repeated section") << label + "[etiqueta]\n" << "linha 4: seção [etiqueta] repetida";
        QTest::newRow("repeated key") << label + "Altura=30\n" << "linha 4: chave repetida";
    }
    void layoutErrorsNameTheLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QString got;
        // Each row must fail and give exactly its message.
        QVERIFY(!LabelLayout::parse(text, &got).has_value());
        QCOMPARE(got, error);
    }

    void templatesTakeFieldsAndParameters()
    {
        QHash<QString, QString> v{{"NOME_FANTASIA", "MÓVEIS BOA VISTA"}, {"EMPRESA", ""}};
        // addFields puts DESC1 through CODIGO from these five lines beside the parameter names.
        Labrovex::addFields(v, BarraTxt::fromLines({"SOFÁ", "", "88520008990", "99,90", "P3"}));
        QCOMPARE(Labrovex::fillTemplate("{nome_fantasia}: {desc1} R$ {valorvarejo} ({codigo})", v),
                 QString("MÓVEIS BOA VISTA: SOFÁ R$ 99,90 (P3)"));
        // EMPRESA is present but empty, so its braces vanish instead of staying.
        QCOMPARE(Labrovex::fillTemplate("[{EMPRESA}] {desc2}", v), QString("[] "));
        // A name that isn't a field or a column is left as written.
        QCOMPARE(Labrovex::fillTemplate("{{desc1}} {PRECO} {desc1", v), QString("{SOFÁ} {PRECO} {desc1"));
    }

    void code128Bars()
    {
        QString error;
        const auto b = encodeCode128("88520002.34567", &error);
        QVERIFY2(b.has_value(), qPrintable(error));
        QVERIFY(!b->isEmpty());
        // Quiet zones of ten units on either side, bars inside them.
        double first = b->width, last = 0;
        // Tracks the leftmost and rightmost bar edges, to measure the white on each side.
        for (const QRectF& r : b->bars) {
            first = std::min(first, r.left());
            last = std::max(last, r.right());
            // Code 128 bars are one to four modules wide, and at scale 0.5 a module is one unit.
            QVERIFY(r.width() >= 1 && r.width() <= 4);
        }
        QCOMPARE(first, 10.0);
        QCOMPARE(b->width - last, 10.0);
        // Start, stop and a check symbol: more data, more bars.
        QVERIFY(encodeCode128("8852000899012345")->width > encodeCode128("8852000")->width);

        // Empty data gives an empty set of bars, not nullopt.
        QVERIFY(encodeCode128("")->isEmpty());
        // 300 characters is more than zint encodes, so the result is nullopt with a reason.
        QVERIFY(!encodeCode128(QString(300, 'A'), &error).has_value());
        QVERIFY(!error.isEmpty());
    }

    // The symbol reads as Code 128: a start code, whole 11-module characters, and the stop
    // pattern; the barcode line's digits fill the characters two by two (set C).
    void code128Structure()
    {
        const QString texto = "88520002.34567";
        const auto b = encodeCode128(texto);
        QVERIFY(b.has_value());
        QList<QRectF> bars = b->bars;
        // Sorted by left edge, so the runs do not depend on the order of zint's list.
        std::sort(bars.begin(), bars.end(), [](const QRectF& x, const QRectF& y) { return x.left() < y.left(); });
        // Runs of bar, space, bar, space … in modules.
        QList<int> runs;
        for (int i = 0; i < bars.size(); ++i) {
            // The gap between a bar and the one before it is a space run; rounding turns units
            // into whole modules.
            if (i > 0)
                runs << qRound(bars[i].left() - bars[i - 1].right());
            runs << qRound(bars[i].width());
        }
        int total = 0;
        for (int r : runs)
            total += r;
        // Characters of 11 modules plus the 13-module stop.
        QCOMPARE((total - 13) % 11, 0);
        // The first six runs must match one of the three start patterns listed.
        const QList<int> inicio = runs.mid(0, 6);
        const QList<QList<int>> partidas = {{2, 1, 1, 4, 1, 2}, {2, 1, 1, 2, 1, 4}, {2, 1, 1, 2, 3, 2}};
        QVERIFY2(partidas.contains(inicio), "no Code 128 start code");
        // The last seven runs must be the stop pattern.
        QCOMPARE(runs.mid(runs.size() - 7), (QList<int>{2, 3, 3, 1, 1, 1, 2}));
        // Start, the characters, the check character and the stop: at least one character
        // per two digits and one for the point.
        const int caracteres = (total - 13) / 11 - 2; // without start and check
        // Lower bound: the point takes one character and the 13 digits pack two to a character, so
        // the 14-character text needs at least 7. Upper bound: one character per input character.
        QVERIFY(caracteres >= (texto.size() - 1) / 2 + 1);
        QVERIFY(caracteres <= texto.size());
    }

    void missingLayoutShowsTheMessageAndStops()
    {
        TestDatabase t;
        QTemporaryDir dir;
        // barra.txt is valid, so the missing layout is the only problem and exactly one message is
        // shown.
        writeFile(dir.filePath("barra.txt"), "MESA\r\n\r\n88520001000\r\n12,00\r\nP2\r\n");
        ScriptedDialogs dialogs;
        QVERIFY(!Labrovex::prepare(dir.path()).has_value());
        QCOMPARE(dialogs.messages(), QStringList{"Arquivo rvsCodigoBarras.rav não encontrado! Contate o Suporte!"});
    }

    void otherProblemsStopWithTheirMessage()
    {
        TestDatabase t;
        QTemporaryDir dir;
        ScriptedDialogs dialogs;

        // Each step fixes the previous problem and exposes the next: first a layout without
        // Altura,
        writeFile(dir.filePath("rvsCodigoBarras.rav"), "[Etiqueta]\nLargura=60\n");
        QVERIFY(!Labrovex::prepare(dir.path()).has_value());
        QCOMPARE(dialogs.last(), QString("Arquivo rvsCodigoBarras.rav inválido! Contate o Suporte!\n"
                                         "linha 1: falta Altura em [Etiqueta]"));

        // then a valid layout with no barra.txt yet,
        writeFile(dir.filePath("rvsCodigoBarras.rav"), SmallLayout);
        QVERIFY(!Labrovex::prepare(dir.path()).has_value());
        QVERIFY(dialogs.last().startsWith("Não foi possível ler o arquivo barra.txt!\n"));

        // then a barcode line that zint cannot encode; the message names the [Barras] section.
        writeFile(dir.filePath("barra.txt"), "MESA\r\n\r\n8852000\xE2\x82\xAC\r\n");
        QVERIFY(!Labrovex::prepare(dir.path()).has_value());
        QVERIFY2(dialogs.last().startsWith("Não foi possível gerar o código de barras!\n[Barras]"), qPrintable(dialogs.last()));
    }

    // A blank label is never printed: the program says why and stops.
    void blankLabelStopsWithAMessage_data()
    {
        QTest::addColumn<QByteArray>("barra");
        QTest::addColumn<QString>("message");
        const QString empty = "O arquivo barra.txt está vazio! Nenhuma etiqueta foi impressa.";
        const QString noBarcode =
            "O código de barras da etiqueta está vazio (linha 3 do arquivo barra.txt)! Nenhuma etiqueta foi impressa.";
        // An empty file and a file of only blanks give the empty-file message; text without a
        // barcode line gives the barcode message.
        QTest::newRow("empty file") << QByteArray() << empty;
        QTest::newRow("only line ends and blanks") << QByteArray("\r\n  \r\n\r\n \r\n\r\n") << empty;
        QTest::newRow("no barcode line") << QByteArray("MESA\r\n") << noBarcode;
        QTest::newRow("empty barcode") << QByteArray("MESA\r\n\r\n\r\n12,00\r\nP2\r\n") << noBarcode;
        QTest::newRow("blank barcode") << QByteArray("MESA\r\n\r\n    \r\n12,00\r\nP2\r\n") << noBarcode;
    }
    void blankLabelStopsWithAMessage()
    {
        QFETCH(QByteArray, barra);
        QFETCH(QString, message);
        TestDatabase t;
        QTemporaryDir dir;
        writeFile(dir.filePath("rvsCodigoBarras.rav"), SmallLayout);
        writeFile(dir.filePath("barra.txt"), barra);
        ScriptedDialogs dialogs;
        // Both checks come before any SQL in prepare, and exactly one message is shown.
        QVERIFY(!Labrovex::prepare(dir.path()).has_value());
        QCOMPARE(dialogs.messages(), QStringList{message});
    }

    // Only the start of a huge barra.txt is read: its five lines when they come first,
    // and never more than the limit when they don't.
    void hugeBarraTxtIsReadOnlyAsFarAsNeeded_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QStringList>("fields");
        // Five complete lines come first, so reading stops once five line ends have arrived.
        QTest::newRow("five lines, then 100 MB")
            << QByteArray("MESA\r\n\r\n88520001000\r\n12,00\r\nP2\r\n")
            << QStringList{"MESA", "", "88520001000", "12,00", "P2"};
        // There is no line end at all, so reading stops at MaxBytes and only the first 19
        // characters of the line survive.
        QTest::newRow("one line of 100 MB")
            << QByteArray("MESA DE CENTRO RETANGULAR") << QStringList{"MESA DE CENTRO RETA", "", "", "", ""};
    }
    void hugeBarraTxtIsReadOnlyAsFarAsNeeded()
    {
        QFETCH(QByteArray, start);
        QFETCH(QStringList, fields);
        QTemporaryDir dir;
        QFile f(dir.filePath("barra.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(start);
        QVERIFY(f.resize(100 * 1024 * 1024)); // the rest reads as zero bytes
        f.close();
        QVERIFY(f.open(QIODevice::ReadOnly));
        const auto read = BarraTxt::read(f);
        QVERIFY(read.has_value());
        // The device position shows how far reading went, which must never pass MaxBytes.
        QVERIFY(f.pos() <= BarraTxt::MaxBytes);
        QStringList got{read->desc1, read->desc2, read->valoratacado, read->valorvarejo, read->codigo};
        // Zero bytes from the resized tail could end up in a field; dropping them compares only
        // the text.
        for (QString& g : got)
            g.remove(QChar(0));
        QCOMPARE(got, fields);
    }

    void onePageFilledFromBarraTxtAndParameters()
    {
        TestDatabase t;
        // Sets NOME_FANTASIA on every PARAMETROS row, so the first text item has a known value.
        Sql("UPDATE PARAMETROS SET NOME_FANTASIA = :N").bind("N", QString("MÓVEIS BOA VISTA")).exec();
        QTemporaryDir dir;
        writeFile(dir.filePath("rvsCodigoBarras.rav"), SmallLayout);
        writeFile(dir.filePath("barra.txt"), "SOF\xC1 3 LUGARES\r\n\r\n885200025.34567\r\n1.499,00\r\nP57\r\n");
        ScriptedDialogs dialogs;
        const auto job = Labrovex::prepare(dir.path());
        QVERIFY(job.has_value());
        // Success shows no message at all.
        QCOMPARE(dialogs.texts(), QStringList());
        QCOMPARE(job->sizeMm, QSizeF(50.5, 30));
        QCOMPARE(job->mode, LabelPrintMode::Direct);
        QCOMPARE(job->pages.size(), 1);
        const LabelPage& page = job->pages[0];
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.items[0].text, QString("MÓVEIS BOA VISTA - SOFÁ 3 LUGARES"));
        // A text with no width runs to the label's right edge.
        QCOMPARE(page.items[0].boxMm, QRectF(1, 2.5, 49.5, 0));
        QCOMPARE(page.items[1].text, QString("885200025.34567"));
        QVERIFY(!page.items[1].bars.isEmpty());

        // barra.txt is only read.
        QFile f(dir.filePath("barra.txt"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("SOF\xC1 3 LUGARES\r\n\r\n885200025.34567\r\n1.499,00\r\nP57\r\n"));
    }

    void parametersAsALabelShowsThem()
    {
        TestDatabase t;
        // PERC_ROY gets a value with one decimal to test money formatting, and EMPRESA a NULL to
        // test the empty string.
        Sql("UPDATE PARAMETROS SET PERC_ROY = 1234.5, EMPRESA = NULL").exec();
        Sql q("SELECT * FROM PARAMETROS");
        q.exec();
        QVERIFY(q.next());
        const QSet<QString> decimals = Labrovex::decimalColumns("PARAMETROS");
        QVERIFY(decimals.contains("PERC_ROY"));
        QVERIFY(!decimals.contains("SCRIPT"));
        const auto v = Labrovex::rowValues(q, decimals);
        // 1234.5 shows as 1.234,50: a point for thousands, a comma for decimals, two places.
        QCOMPARE(v.value("PERC_ROY"), QString("1.234,50"));
        QCOMPARE(v.value("EMPRESA"), QString(""));
        // SCRIPT is not a decimal column, so its value comes through row.text as plain digits.
        QCOMPARE(v.value("SCRIPT"), QString("263"));
        QCOMPARE(v.value("ALIQUOTA_PADRAO"), QString("II"));
        // A time column shows as HH:mm:ss.
        QCOMPARE(v.value("TOLERANCIA_PONTO"), QString("00:05:00"));
    }
};

// Runs without a GUI application; these tests need only QCoreApplication.
QTEST_GUILESS_MAIN(TstLabelCore)
#include "tst_labelcore.moc"
