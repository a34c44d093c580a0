/*
 * Tests the qev helpers one function at a time: text clean-up for inch marks, masks, money, commas
 * and quotes; blank padding and trimming; digit checks; day differences between date-times;
 * conversion between seconds and h:m:s text; the four-part file version; and BMP to JPEG
 * conversion on disk. Most tests are data-driven, with a _data slot giving input and expected
 * output rows. The version test changes the application's version and restores it before
 * comparing, and the image tests work inside a QTemporaryDir, so nothing is left behind between
 * tests.
 */
#include "Dependencia.h"
#include "Helpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QObject>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

#include <cmath>

using namespace qev;

class TstHelpers : public QObject
{
    Q_OBJECT

private slots:
    void verificaPolegada_data();
    void verificaPolegada();
    void tiraPontoTracoBarra_data();
    void tiraPontoTracoBarra();
    void converteDinheiro_data();
    void converteDinheiro();
    void tiraVirgula();
    void tiraASPASeVIRGULA_data();
    void tiraASPASeVIRGULA();
    void preencherBranco_data();
    void preencherBranco();
    void allTrimEEmpty_data();
    void allTrimEEmpty();
    void isNumero_data();
    void isNumero();
    void charToInt();
    void subtrairData_data();
    void subtrairData();
    void subtrairDataIgnoraHorarioDeVerao();
    void subtrairDataInvalida();
    void secsToHMS_data();
    void secsToHMS();
    void hmsToSecs_data();
    void hmsToSecs();
    void getVersaoArq_data();
    void getVersaoArq();
    void converteParaJpeg();
    void converteParaJpegSemBitmap();
    void converteParaJpegBitmapIlegivel();
};

// VerificaPolegada turns each pair of apostrophes, left to right, into one inch mark: three give
// "\"'", four give two inch marks, and a lone apostrophe stays.
void TstHelpers::verificaPolegada_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("inch mark") << "Tubo 3/4'' cromado" << "Tubo 3/4\" cromado";
    QTest::newRow("single apostrophe stays") << "Pau d'arco" << "Pau d'arco";
    QTest::newRow("two pairs") << "2''x4''" << "2\"x4\"";
    QTest::newRow("three in a row") << "a'''b" << "a\"'b";
    QTest::newRow("four in a row") << "''''" << "\"\"";
    QTest::newRow("empty") << "" << "";
}

void TstHelpers::verificaPolegada()
{
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(VerificaPolegada(texto), esperado);
}

// Only '.', '-' and '/' are removed; commas, letters and blanks pass through.
void TstHelpers::tiraPontoTracoBarra_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("CPF mask") << "529.982.247-25" << "52998224725";
    QTest::newRow("CNPJ mask") << "11.222.333/0001-81" << "11222333000181";
    QTest::newRow("date") << "25/12/2024" << "25122024";
    QTest::newRow("postal code") << "89.250-000" << "89250000";
    QTest::newRow("other characters kept") << "A,b 1" << "A,b 1";
    QTest::newRow("only separators") << "./-" << "";
}

void TstHelpers::tiraPontoTracoBarra()
{
    QFETCH(QString, original);
    QFETCH(QString, esperado);
    QCOMPARE(TiraPontoTracoBarra(original), esperado);
}

// Converts Brazilian-formatted money to point-decimal text: every dot is treated as a thousands
// separator and dropped, the comma becomes the decimal point, and a leading minus is kept, e.g.
// "-1.234,56" becomes "-1234.56".
void TstHelpers::converteDinheiro_data()
{
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("half") << "0,5" << "0.5";
    // "1.000" is read as one thousand, not one, so a lone dot is never a decimal point.
    QTest::newRow("thousand with point") << "1.000" << "1000";
    QTest::newRow("integer") << "12" << "12";
    QTest::newRow("thousands and cents") << "1.234,56" << "1234.56";
    QTest::newRow("millions") << "1.234.567,89" << "1234567.89";
    QTest::newRow("negative") << "-1.234,56" << "-1234.56";
    QTest::newRow("negative below one") << "-0,5" << "-0.5";
    QTest::newRow("negative integer") << "-12" << "-12";
    QTest::newRow("empty") << "" << "";
}

void TstHelpers::converteDinheiro()
{
    QFETCH(QString, money);
    QFETCH(QString, esperado);
    QCOMPARE(ConverteDinheiro(money), esperado);
}

void TstHelpers::tiraVirgula()
{
    // Only commas go; points stay, and an empty string stays empty.
    QCOMPARE(TiraVirgula(QStringLiteral("7,891,234")), QStringLiteral("7891234"));
    QCOMPARE(TiraVirgula(QStringLiteral("1.5")), QStringLiteral("1.5"));
    QCOMPARE(TiraVirgula(QString()), QString());
}

// The expected results drop the surrounding quotes; a single quote character alone also gives
// empty text.
void TstHelpers::tiraASPASeVIRGULA_data()
{
    QTest::addColumn<QString>("original");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("quoted field") << "\"Mesa de jantar\"" << "Mesa de jantar";
    QTest::newRow("empty quoted field") << "\"\"" << "";
    QTest::newRow("one character") << "\"" << "";
    QTest::newRow("empty") << "" << "";
}

void TstHelpers::tiraASPASeVIRGULA()
{
    QFETCH(QString, original);
    QFETCH(QString, esperado);
    QCOMPARE(TiraASPASeVIRGULA(original), esperado);
}

void TstHelpers::preencherBranco_data()
{
    QTest::addColumn<int>("qtd");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("three") << 3 << "   ";
    QTest::newRow("one") << 1 << " ";
    QTest::newRow("zero") << 0 << "";
    // A negative count gives an empty string rather than failing.
    QTest::newRow("negative") << -5 << "";
}

void TstHelpers::preencherBranco()
{
    QFETCH(int, qtd);
    QFETCH(QString, esperado);
    QCOMPARE(PreencherBranco(qtd), esperado);
}

void TstHelpers::allTrimEEmpty_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<QString>("aparado");
    // Control characters down to \x01 and up to \x1f are trimmed along with blanks and line ends.
    QTest::newRow("blanks and control characters")
        << QStringLiteral(" \t\r\n abc \x01\x1f") << QStringLiteral("abc");
    QTest::newRow("inner blanks kept") << "  a b  " << "a b";
    QTest::newRow("only blanks") << " \t \n" << "";
    QTest::newRow("empty") << "" << "";
    // U+00A0 is not treated as a blank, so it survives trimming and Empty is false.
    QTest::newRow("no-break space is not trimmed")
        << QStringLiteral("\u00a0x\u00a0") << QStringLiteral("\u00a0x\u00a0");
}

void TstHelpers::allTrimEEmpty()
{
    QFETCH(QString, s);
    QFETCH(QString, aparado);
    QCOMPARE(AllTrim(s), aparado);
    // Empty must agree with the trimmed text being empty, so " \t \n" counts as empty.
    QCOMPARE(Empty(s), aparado.isEmpty());
}

void TstHelpers::isNumero_data()
{
    QTest::addColumn<QString>("s");
    QTest::addColumn<bool>("numero");
    // An empty string counts as a number, since it has no non-digit character.
    QTest::newRow("empty") << "" << true;
    QTest::newRow("digits") << "0123456789" << true;
    QTest::newRow("trailing letter") << "12a" << false;
    QTest::newRow("sign") << "-1" << false;
    QTest::newRow("blank") << " 1" << false;
    QTest::newRow("decimal point") << "1.5" << false;
    // Only ASCII 0 to 9 count, so the Arabic-Indic digit makes the text not a number.
    QTest::newRow("non-ASCII digit") << QStringLiteral("1\u0661") << false;
}

void TstHelpers::isNumero()
{
    QFETCH(QString, s);
    QFETCH(bool, numero);
    QCOMPARE(IsNumero(s), numero);
}

void TstHelpers::charToInt()
{
    QCOMPARE(CharToInt(QLatin1Char('0')), 0);
    QCOMPARE(CharToInt(QLatin1Char('7')), 7);
    QCOMPARE(CharToInt(QLatin1Char('9')), 9);
    // 'A' gives 17, its code 65 minus the code of '0', 48, so letters are not mapped to
    // hexadecimal values.
    QCOMPARE(CharToInt(QLatin1Char('A')), 17);
}

// SubtrairData gives data1 minus data2 in days as a double: later first is positive, earlier first
// negative, and noon on the same day is 0.5.
void TstHelpers::subtrairData_data()
{
    QTest::addColumn<QDateTime>("data1");
    QTest::addColumn<QDateTime>("data2");
    QTest::addColumn<double>("dias");
    const QDate vencimento(2024, 2, 27);
    const QDateTime venc(vencimento, QTime(0, 0));
    QTest::newRow("days late") << QDateTime(QDate(2024, 3, 3), QTime(0, 0)) << venc << 5.0;
    QTest::newRow("due today") << venc << venc << 0.0;
    QTest::newRow("days left") << QDateTime(QDate(2024, 2, 20), QTime(0, 0)) << venc << -7.0;
    QTest::newRow("half a day") << QDateTime(vencimento, QTime(12, 0)) << venc << 0.5;
    // From the last day of 2023 to the first of 2025 is 1 day plus 366 for leap 2024, so 367.
    QTest::newRow("across years")
        << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << QDateTime(QDate(2023, 12, 31), QTime(0, 0))
        << 367.0;
}

void TstHelpers::subtrairData()
{
    QFETCH(QDateTime, data1);
    QFETCH(QDateTime, data2);
    QFETCH(double, dias);
    QCOMPARE(SubtrairData(data1, data2), dias);
}

// Whole calendar days count as whole days even when a daylight-saving change
// lies between them (Brazil kept daylight saving until 2019).
void TstHelpers::subtrairDataIgnoraHorarioDeVerao()
{
    const QTimeZone sp("America/Sao_Paulo");
    if (!sp.isValid())
        ORV_SKIP_MISSING("time zone data (Debian package tzdata)");
    // Both are local midnights in that zone with the clock change between them, so fewer than 48
    // real hours separate them, yet the result must still be exactly 2.
    const QDateTime antes(QDate(2018, 11, 3), QTime(0, 0), sp);
    const QDateTime depois(QDate(2018, 11, 5), QTime(0, 0), sp);
    QCOMPARE(SubtrairData(depois, antes), 2.0);
    QCOMPARE(SubtrairData(antes, depois), -2.0);
}

void TstHelpers::subtrairDataInvalida()
{
    const QDateTime valida(QDate(2024, 1, 1), QTime(0, 0));
    // An invalid date-time on either side yields NaN, which the caller must test with isnan since
    // it compares unequal to everything.
    QVERIFY(std::isnan(SubtrairData(QDateTime(), valida)));
    QVERIFY(std::isnan(SubtrairData(valida, QDateTime())));
}

void TstHelpers::secsToHMS_data()
{
    QTest::addColumn<qint64>("secs");
    QTest::addColumn<QString>("hms");
    QTest::newRow("zero") << qint64(0) << "00:00:00";
    QTest::newRow("seconds only") << qint64(59) << "00:00:59";
    // 93784 seconds is 26 hours (93600), 3 minutes (180) and 4 seconds; hours run past 24 rather
    // than wrapping into days.
    QTest::newRow("a day and more") << qint64(93784) << "26:03:04";
    QTest::newRow("100 hours") << qint64(360000) << "100:00:00";
    // Hours are not cut to 16 bits: 65536 hours still prints in full.
    QTest::newRow("65536 hours, no 16-bit wrap") << qint64(65536) * 3600 << "65536:00:00";
    QTest::newRow("100000 hours") << qint64(100000) * 3600 << "100000:00:00";
    // A negative count prints a leading '-' before the formatted magnitude, e.g. -3661 is
    // -01:01:01.
    QTest::newRow("negative") << qint64(-3661) << "-01:01:01";
    QTest::newRow("negative below a minute") << qint64(-5) << "-00:00:05";
}

void TstHelpers::secsToHMS()
{
    QFETCH(qint64, secs);
    QFETCH(QString, hms);
    QCOMPARE(SecsToHMS(secs), hms);
}

// HMStoSecs accepts eight- or nine-character text whose hour, minute and second positions are
// digits; the characters between them are never checked.
void TstHelpers::hmsToSecs_data()
{
    QTest::addColumn<QString>("tempo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<int>("secs");
    QTest::newRow("three-digit hours") << "100:00:00" << true << 360000;
    QTest::newRow("two-digit hours") << "08:30:00" << true << 30600;
    QTest::newRow("zero") << "00:00:00" << true << 0;
    // The largest nine-character value: 999 × 3600 + 59 × 60 + 59 = 3599999.
    QTest::newRow("largest") << "999:59:59" << true << 3599999;
    QTest::newRow("from SecsToHMS") << "26:03:04" << true << 93784;
    // "08h30m15" reads as 8 × 3600 + 30 × 60 + 15 = 30615, since only the digit positions matter.
    QTest::newRow("separators not looked at") << "08h30m15" << true << 30615;
    QTest::newRow("longer text gives 0") << "1000:00:00" << true << 0;
    QTest::newRow("7 characters") << "8:30:00" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "ab:cd:ef" << false << 0;
    QTest::newRow("letter in minutes") << "08:3x:00" << false << 0;
    QTest::newRow("blank in hours") << " 8:30:00" << false << 0;
    // A sign or blank in the hour digits is refused, as is a seven-character text.
    QTest::newRow("sign in hours") << "-1:00:00" << false << 0;
    QTest::newRow("9 characters with letter") << "10a:00:00" << false << 0;
}

void TstHelpers::hmsToSecs()
{
    QFETCH(QString, tempo);
    QFETCH(bool, valido);
    QFETCH(int, secs);
    const std::optional<int> r = HMStoSecs(tempo);
    QCOMPARE(r.has_value(), valido);
    if (valido)
        QCOMPARE(*r, secs);
}

// The version is always four dot-separated parts: missing parts are filled with 0, parts past the
// fourth are dropped, and a non-digit suffix such as "-beta" is cut from its part.
void TstHelpers::getVersaoArq_data()
{
    QTest::addColumn<QString>("versaoApp");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("four parts") << "4.1.2.17" << "4.1.2.17";
    QTest::newRow("three parts") << "4.1.2" << "4.1.2.0";
    QTest::newRow("one part") << "4" << "4.0.0.0";
    QTest::newRow("none") << "" << "0.0.0.0";
    QTest::newRow("more than four") << "4.1.2.3.9" << "4.1.2.3";
    QTest::newRow("suffix") << "4.0.1-beta" << "4.0.1.0";
}

void TstHelpers::getVersaoArq()
{
    QFETCH(QString, versaoApp);
    QFETCH(QString, esperado);
    const QString anterior = QCoreApplication::applicationVersion();
    QCoreApplication::setApplicationVersion(versaoApp);
    const QString versao = GetVersaoArq();
    // Restored before QCOMPARE because a failing QCOMPARE returns at once and would leave the
    // changed version for the tests that follow.
    QCoreApplication::setApplicationVersion(anterior);
    QCOMPARE(versao, esperado);
}

// ConverteParaJpeg takes a path without extension, reads base.bmp, writes base.jpg and removes the
// bitmap when it succeeds.
void TstHelpers::converteParaJpeg()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("foto"));
    QImage bitmap(32, 24, QImage::Format_RGB32);
    bitmap.fill(QColor(200, 30, 40));
    QVERIFY(bitmap.save(base + QStringLiteral(".bmp"), "BMP"));

    QVERIFY(ConverteParaJpeg(base));

    QVERIFY(!QFile::exists(base + QStringLiteral(".bmp")));
    QImage jpeg;
    QVERIFY(jpeg.load(base + QStringLiteral(".jpg"), "JPG"));
    QCOMPARE(jpeg.size(), bitmap.size());
    const QColor centro = jpeg.pixelColor(16, 12);
    // JPEG is lossy, so each channel at the centre only has to be within 16 of the solid colour
    // written.
    QVERIFY(qAbs(centro.red() - 200) < 16);
    QVERIFY(qAbs(centro.green() - 30) < 16);
    QVERIFY(qAbs(centro.blue() - 40) < 16);
}

void TstHelpers::converteParaJpegSemBitmap()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("nao_existe"));
    // With no bitmap it returns false and creates no JPEG.
    QVERIFY(!ConverteParaJpeg(base));
    QVERIFY(!QFile::exists(base + QStringLiteral(".jpg")));
}

void TstHelpers::converteParaJpegBitmapIlegivel()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString base = dir.filePath(QStringLiteral("corrompida"));
    QFile f(base + QStringLiteral(".bmp"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("isto nao e um bitmap");
    f.close();

    // A file that does not decode as a bitmap gives false; the bad .bmp is left in place and no
    // .jpg appears.
    QVERIFY(!ConverteParaJpeg(base));
    QVERIFY(QFile::exists(base + QStringLiteral(".bmp")));
    QVERIFY(!QFile::exists(base + QStringLiteral(".jpg")));
}

// QImage reads and writes BMP and JPEG without a GUI application, so the test
// needs no display and no platform plugin.
QTEST_GUILESS_MAIN(TstHelpers)
#include "tst_helpers.moc"
