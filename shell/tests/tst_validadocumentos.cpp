/*
 * Tests the document checks from ValidaDocumentos: Valida_CPF and Valida_CNPJ directly,
 * ChkInscEstadual through a state code, and each per-state ChkIE routine called on its own. Each
 * data-driven slot has a twin ending in _data that fills a table, and QtTest runs the slot once
 * per row, fetching the columns by name and type. The per-state rows are built by looping over
 * validos, so one entry there yields a valid row, an altered row and a punctuated row for that
 * state. The rotinas table pairs each state code with its routine for direct calls.
 */
#include "ValidaDocumentos.h"

#include <QObject>
#include <QString>
#include <QtTest>

using namespace qev;

namespace {

// One correctly check-digited registration per state, as typed without punctuation.
struct Registro {
    const char* uf;
    const char* ie;
};

// Feeds both inscricaoPorEstado_data and regrasGerais_data, giving three rows per state in the
// first and five in the second. AM and ES share a number, and so do CE and PB, so each row name
// carries the state to stay unique.
constexpr Registro validos[] = {
    {"AC", "0100482300112"},  {"AL", "240000048"},     {"AM", "999999990"},
    {"AP", "030123459"},      {"BA", "12345663"},      {"CE", "060000015"},
    {"DF", "0730000100109"},  {"ES", "999999990"},     {"GO", "109876547"},
    {"MA", "120000385"},      {"MG", "0623079040081"}, {"MS", "283123451"},
    {"MT", "00130000019"},    {"PA", "159999995"},     {"PB", "060000015"},
    {"PE", "18100100000049"}, {"PI", "012345679"},     {"PR", "1234567850"},
    {"RJ", "99999993"},       {"RN", "200400401"},     {"RO", "00000000625213"},
    {"RR", "240066281"},      {"RS", "2243658792"},    {"SC", "251040852"},
    {"SE", "271234563"},      {"SP", "110042490114"},  {"TO", "29010227836"},
};

using Rotina = bool (*)(const QString&);

// Used only by rotinasAceitamTextoCurto, so that every state routine meets the same short texts
// without going through ChkInscEstadual.
struct RotinaEstado {
    const char* uf;
    Rotina rotina;
};

// The Rotina pointer type only fits routines taking a const QString& and returning bool, so every
// ChkIE routine listed must have that signature.
constexpr RotinaEstado rotinas[] = {
    {"AC", ChkIEAC}, {"AL", ChkIEAL}, {"AM", ChkIEAM}, {"AP", ChkIEAP}, {"BA", ChkIEBA},
    {"CE", ChkIECE}, {"DF", ChkIEDF}, {"ES", ChkIEES}, {"GO", ChkIEGO}, {"MA", ChkIEMA},
    {"MG", ChkIEMG}, {"MS", ChkIEMS}, {"MT", ChkIEMT}, {"PA", ChkIEPA}, {"PB", ChkIEPB},
    {"PE", ChkIEPE}, {"PI", ChkIEPI}, {"PR", ChkIEPR}, {"RJ", ChkIERJ}, {"RN", ChkIERN},
    {"RO", ChkIERO}, {"RR", ChkIERR}, {"RS", ChkIERS}, {"SC", ChkIESC}, {"SE", ChkIESE},
    {"SP", ChkIESP}, {"TO", ChkIETO},
};

} // namespace

// QtTest calls each private slot in declaration order, and calls a slot's _data twin first to
// build its rows.
class TstValidaDocumentos : public QObject
{
    Q_OBJECT

private slots:
    void cpf_data();
    void cpf();
    void cnpj_data();
    void cnpj();
    void inscricaoPorEstado_data();
    void inscricaoPorEstado();
    void regrasGerais_data();
    void regrasGerais();
    void regrasDoEstado_data();
    void regrasDoEstado();
    void rotinasNaoAparamNemConvertem();
    void rotinasAceitamTextoCurto();
};

void TstValidaDocumentos::cpf_data()
{
    // The column names and types must match the QFETCH calls in cpf(), or the fetch fails at run
    // time.
    QTest::addColumn<QString>("num");
    QTest::addColumn<bool>("valido");
    QTest::newRow("valid") << "52998224725" << true;
    QTest::newRow("valid 2") << "11144477735" << true;
    // These two rows pin that Valida_CPF only checks the check digits: all zeros and a repeated
    // digit pass when their digits fit.
    QTest::newRow("final consumer zeros") << "00000000000" << true;
    QTest::newRow("repeated digit not refused") << "11111111111" << true;
    QTest::newRow("last digit changed") << "52998224724" << false;
    QTest::newRow("first check digit changed") << "52998224735" << false;
    // A masked number is refused, so any dots or hyphen must be stripped before Valida_CPF is
    // called.
    QTest::newRow("with mask") << "529.982.247-25" << false;
    QTest::newRow("10 digits") << "5299822472" << false;
    QTest::newRow("12 digits") << "529982247250" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("letter") << "5299822472A" << false;
    QTest::newRow("blank inside") << "52998224 25" << false;

    // Rule 11 at its edges, each check digit on its own: remainder 0 and 1 give 0,
    // remainder 10 gives 1 (the other check digit ordinary).
    QTest::newRow("123.456.789-09: DV1 remainder 1") << "12345678909" << true;
    QTest::newRow("DV1 remainder 0") << "47952574507" << true;
    QTest::newRow("DV1 remainder 0, written 1") << "47952574517" << false;
    QTest::newRow("DV1 remainder 1") << "48639953007" << true;
    QTest::newRow("DV1 remainder 10") << "90454924313" << true;
    QTest::newRow("DV1 remainder 10, written 0") << "90454924303" << false;
    QTest::newRow("DV2 remainder 0") << "68750798790" << true;
    QTest::newRow("DV2 remainder 0, written 1") << "68750798791" << false;
    QTest::newRow("DV2 remainder 1") << "53662733820" << true;
    QTest::newRow("DV2 remainder 10") << "73540306781" << true;
    QTest::newRow("DV2 remainder 10, written 0") << "73540306780" << false;
}

void TstValidaDocumentos::cpf()
{
    QFETCH(QString, num);
    QFETCH(bool, valido);
    // On a mismatch QCOMPARE reports both values under the row's name, for example "last digit
    // changed".
    QCOMPARE(Valida_CPF(num), valido);
}

void TstValidaDocumentos::cnpj_data()
{
    QTest::addColumn<QString>("num");
    QTest::addColumn<bool>("valido");
    QTest::newRow("valid") << "11222333000181" << true;
    QTest::newRow("zeros") << "00000000000000" << true;
    QTest::newRow("last digit changed") << "11222333000182" << false;
    QTest::newRow("first check digit changed") << "11222333000191" << false;
    QTest::newRow("with mask") << "11.222.333/0001-81" << false;
    QTest::newRow("13 digits") << "1122233300018" << false;
    QTest::newRow("15 digits") << "112223330001810" << false;
    // An eleven-digit CPF is refused here, so the length test comes before any digit check.
    QTest::newRow("a CPF") << "52998224725" << false;
    QTest::newRow("empty") << "" << false;

    // Rule 11 at its edges, as for the CPF.
    QTest::newRow("DV1 remainder 0") << "15637437000108" << true;
    QTest::newRow("DV1 remainder 0, written 1") << "15637437000118" << false;
    QTest::newRow("DV1 remainder 1") << "86145723000102" << true;
    QTest::newRow("DV1 remainder 10") << "59262721000112" << true;
    QTest::newRow("DV1 remainder 10, written 0") << "59262721000102" << false;
    QTest::newRow("DV2 remainder 0") << "34665427000120" << true;
    QTest::newRow("DV2 remainder 0, written 1") << "34665427000121" << false;
    QTest::newRow("DV2 remainder 1") << "60828562000150" << true;
    QTest::newRow("DV2 remainder 10") << "27377581000131" << true;
    QTest::newRow("DV2 remainder 10, written 0") << "27377581000130" << false;
}

void TstValidaDocumentos::cnpj()
{
    QFETCH(QString, num);
    QFETCH(bool, valido);
    QCOMPARE(Valida_CNPJ(num), valido);
}

// For every state: its valid registration, the same with the last digit
// changed, and (except RO, which drops punctuation) the same typed with a dot.
void TstValidaDocumentos::inscricaoPorEstado_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("ie");
    QTest::addColumn<bool>("valido");
    for (const Registro& r : validos) {
        const QString uf = QString::fromLatin1(r.uf);
        const QString ie = QString::fromLatin1(r.ie);
        QString trocado = ie;
        // Moves the last digit up by one and wraps at ten, so it always differs. For example
        // "240000048" becomes "240000049" and "999999990" becomes "999999991". A wrong check digit
        // is then expected to fail for every state.
        trocado[ie.size() - 1] = QChar('0' + (ie.back().digitValue() + 1) % 10);
        // For example "240000048" becomes "24.0000048". Only RO drops punctuation before checking,
        // so only its row expects true.
        const QString pontuado = ie.left(2) + QLatin1Char('.') + ie.mid(2);
        QTest::addRow("%s valid", r.uf) << uf << ie << true;
        QTest::addRow("%s last digit changed", r.uf) << uf << trocado << false;
        QTest::addRow("%s punctuated", r.uf) << uf << pontuado << (uf == QLatin1String("RO"));
    }
}

void TstValidaDocumentos::inscricaoPorEstado()
{
    QFETCH(QString, uf);
    QFETCH(QString, ie);
    QFETCH(bool, valido);
    QCOMPARE(ChkInscEstadual(ie, uf), valido);
}

// Empty, exempt and '.' registrations for every state, and unknown states.
void TstValidaDocumentos::regrasGerais_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("ie");
    QTest::addColumn<bool>("valido");
    for (const Registro& r : validos) {
        const QString uf = QString::fromLatin1(r.uf);
        // Empty, blank-only and lower-case exempt texts pass for every state, so the text is
        // trimmed and upper-cased before the state rules run. A lone dot fails even when
        // surrounded by blanks.
        QTest::addRow("%s empty", r.uf) << uf << "" << true;
        QTest::addRow("%s blanks only", r.uf) << uf << " \t " << true;
        QTest::addRow("%s isento lower case", r.uf) << uf << "isento" << true;
        QTest::addRow("%s dot", r.uf) << uf << "." << false;
        QTest::addRow("%s dot with blanks", r.uf) << uf << "  . " << false;
    }
    QTest::newRow("ISENTA") << "SP" << "ISENTA" << true;
    QTest::newRow("ISENT prefix with blanks") << "MG" << "  Isento de IE  " << true;
    QTest::newRow("ISEN is not enough") << "SP" << "ISEN" << false;
    // An unknown state refuses a real number, yet the next two rows show that empty and exempt
    // texts still pass. The general rules therefore come before the state is looked up.
    QTest::newRow("unknown state") << "XX" << "110042490114" << false;
    QTest::newRow("unknown state, empty") << "XX" << "" << true;
    QTest::newRow("unknown state, isento") << "XX" << "ISENTO" << true;
    QTest::newRow("empty state") << "" << "110042490114" << false;
    // The state code is matched without regard to case.
    QTest::newRow("state in lower case") << "sp" << "110042490114" << true;
    QTest::newRow("registration trimmed") << "SP" << " 110042490114\t\r\n" << true;
    // The lower-case p is accepted only because ChkInscEstadual upper-cases the text first.
    // rotinasNaoAparamNemConvertem shows that ChkIESP alone refuses it.
    QTest::newRow("registration upper-cased") << "sp" << " p011004243002 " << true;
}

void TstValidaDocumentos::regrasGerais()
{
    QFETCH(QString, uf);
    QFETCH(QString, ie);
    QFETCH(bool, valido);
    QCOMPARE(ChkInscEstadual(ie, uf), valido);
}

void TstValidaDocumentos::regrasDoEstado_data()
{
    QTest::addColumn<QString>("uf");
    QTest::addColumn<QString>("ie");
    QTest::addColumn<bool>("valido");

    // Fixed first digits.
    QTest::newRow("AL not 24") << "AL" << "250000040" << false;
    QTest::newRow("MS not 28") << "MS" << "273123459" << false;
    QTest::newRow("PA not 15") << "PA" << "169999998" << false;
    QTest::newRow("RR not 24") << "RR" << "250066283" << false;
    QTest::newRow("GO not 10/11/15") << "GO" << "123456789" << false;
    // These two rows differ only in the third and fourth digits, which shows that TO checks those
    // digits as a type and not only the check digit.
    QTest::newRow("TO type 99") << "TO" << "29990227836" << true;
    QTest::newRow("TO type 04") << "TO" << "29040227836" << false;
    QTest::newRow("RS office 467") << "RS" << "4670000003" << true;
    QTest::newRow("RS office 468") << "RS" << "4680000006" << false;
    // Office 000 is refused while 001 in the next row passes, so the lowest office accepted is
    // 001.
    QTest::newRow("RS office 000") << "RS" << "0000000000" << false;
    QTest::newRow("RS office 001") << "RS" << "0010000003" << true;

    // AM: a weighted sum below 11 asks for 11 - S, so all zeros fails there
    // while plain rule 11 (ES) accepts it.
    QTest::newRow("AM all zeros") << "AM" << "000000000" << false;
    // All zeros passes plain rule 11 here, which makes it the counterpart of the AM row above.
    QTest::newRow("ES all zeros") << "ES" << "000000000" << true;

    // AP: the two number ranges with their own constants.
    QTest::newRow("AP 03000000, below ranges") << "AP" << "030000009" << true;
    QTest::newRow("AP first range, r 0") << "AP" << "030000020" << true;
    QTest::newRow("AP 03017000, end of first range") << "AP" << "030170007" << true;
    QTest::newRow("AP 03017001, second range") << "AP" << "030170011" << true;
    QTest::newRow("AP 03019022, end of second range") << "AP" << "030190225" << true;
    QTest::newRow("AP second range") << "AP" << "030180009" << true;
    QTest::newRow("AP second range, r 0 gives 1") << "AP" << "030170071" << true;
    // In the second range a remainder of 0 gives check digit 1, so a written 0 fails.
    QTest::newRow("AP second range, r 0, 0 refused") << "AP" << "030170070" << false;

    // BA: modulus 10 or 11 by the first digit; the last digit found first.
    QTest::newRow("BA modulus 10") << "BA" << "81234534" << true;
    QTest::newRow("BA modulus 11 (6)") << "BA" << "61234557" << true;
    QTest::newRow("BA modulus 11 (9)") << "BA" << "91234518" << true;
    QTest::newRow("BA 7th digit wrong") << "BA" << "12345673" << false;
    // Eight valid digits with one more added fails, so BA takes no ninth digit.
    QTest::newRow("BA 9 digits") << "BA" << "123456630" << false;

    // CE: shorter numbers are read with leading zeros.
    QTest::newRow("CE 8 digits") << "CE" << "60000015" << true;
    QTest::newRow("CE 8 digits wrong") << "CE" << "60000016" << false;
    // CE pads shorter numbers but refuses longer ones, even when the extra digit is a leading
    // zero.
    QTest::newRow("CE 10 digits") << "CE" << "0060000015" << false;

    // GO: the registration with two valid endings and the r = 1 range.
    QTest::newRow("GO 11094402 ending 0") << "GO" << "110944020" << true;
    QTest::newRow("GO 11094402 ending 1") << "GO" << "110944021" << true;
    QTest::newRow("GO 11094402 ending 2") << "GO" << "110944022" << false;
    QTest::newRow("GO r 1 at range start gives 1") << "GO" << "101031051" << true;
    QTest::newRow("GO r 1 at range end gives 1") << "GO" << "101199971" << true;
    // At both ends of the r = 1 range the digit must be 1, and just outside it the rule falls back
    // to 0.
    QTest::newRow("GO r 1 at range end, 0 refused") << "GO" << "101199970" << false;
    QTest::newRow("GO r 1 at range start, 0 refused") << "GO" << "101031050" << false;
    QTest::newRow("GO r 1 outside range gives 0") << "GO" << "150000090" << true;
    QTest::newRow("GO r 1 outside range, 1 refused") << "GO" << "150000091" << false;

    // MG: a registration beginning PR is accepted as it stands.
    QTest::newRow("MG PR anything") << "MG" << "PR-123/x" << true;
    QTest::newRow("MG PR alone") << "MG" << "pr" << true;
    // A P followed by digits is not the PR form, and as a number it does not pass the MG check.
    QTest::newRow("MG P plus digits") << "MG" << "P0623079040081" << false;
    QTest::newRow("MG first check digit wrong") << "MG" << "0623079040091" << false;
    // The PR form is accepted only for MG; SP refuses it.
    QTest::newRow("PR prefix elsewhere") << "SP" << "PR12345" << false;

    // MT: 9 to 11 digits padded to 11; longer texts cut to 11 characters.
    QTest::newRow("MT 9 digits") << "MT" << "130000019" << true;
    QTest::newRow("MT 8 digits") << "MT" << "13000001" << false;
    // MT reads only the first 11 characters, so a trailing "XYZ" is ignored while a letter inside
    // those 11 fails.
    QTest::newRow("MT cut to 11") << "MT" << "00130000019XYZ" << true;
    QTest::newRow("MT letter in first 11") << "MT" << "0013000001X9" << false;

    // PE: r = 0 gives 1, r = 1 gives 0.
    QTest::newRow("PE r 0") << "PE" << "18100100000031" << true;
    QTest::newRow("PE r 1") << "PE" << "18100100000090" << true;
    QTest::newRow("PE r 0, 0 refused") << "PE" << "18100100000030" << false;

    // RO: any punctuation accepted, digits padded to 14.
    QTest::newRow("RO with hyphen") << "RO" << "0000000062521-3" << true;
    QTest::newRow("RO short") << "RO" << "62521-3" << true;
    QTest::newRow("RO short with dot") << "RO" << "1.016252-6" << true;
    // RO refuses 15 digits whether the first or the last 14 of them are valid.
    QTest::newRow("RO 15 digits, first 14 valid") << "RO" << "000000006252130" << false;
    QTest::newRow("RO 15 digits, last 14 valid") << "RO" << "100000000625213" << false;
    QTest::newRow("RO no digits") << "RO" << "ABC" << false;

    // SP industry and commerce: 12 or more digits, the first 12 checked.
    QTest::newRow("SP 13 digits") << "SP" << "1100424901145" << true;
    QTest::newRow("SP letter after 12") << "SP" << "110042490114X" << false;
    QTest::newRow("SP 11 digits") << "SP" << "11004249011" << false;
    QTest::newRow("SP 9th digit wrong") << "SP" << "110042491114" << false;
    // Unlike RO, SP does not drop punctuation, so a masked number fails.
    QTest::newRow("SP masked") << "SP" << "110.042.490.114" << false;
    // SP rural producer: P and the nine characters after it only.
    QTest::newRow("SP rural") << "SP" << "P011004243002" << true;
    QTest::newRow("SP rural, nothing after") << "SP" << "P0110042430" << true;
    // The slash after the tenth character is not read, because the rural form checks only P and
    // the nine characters after it.
    QTest::newRow("SP rural, suffix not checked") << "SP" << "P011004243/002" << true;
    QTest::newRow("SP rural wrong digit") << "SP" << "P011004244002" << false;
    QTest::newRow("SP rural masked") << "SP" << "P-01100424.3/002" << false;
    QTest::newRow("SP rural too short") << "SP" << "P01100424" << false;
    // A lone P, like the nine-character rural text above, is too short and fails without reading
    // past its end.
    QTest::newRow("SP P alone") << "SP" << "P" << false;
}

void TstValidaDocumentos::regrasDoEstado()
{
    QFETCH(QString, uf);
    QFETCH(QString, ie);
    QFETCH(bool, valido);
    QCOMPARE(ChkInscEstadual(ie, uf), valido);
}

// The state routines receive the registration already prepared; they do not
// trim or upper-case it themselves.
void TstValidaDocumentos::rotinasNaoAparamNemConvertem()
{
    // Calling ChkIESP and ChkIEMG directly skips the trimming and upper-casing that
    // ChkInscEstadual does, so callers of the routines must prepare the text themselves.
    QVERIFY(ChkIESP(QStringLiteral("110042490114")));
    QVERIFY(!ChkIESP(QStringLiteral(" 110042490114")));
    QVERIFY(ChkIESP(QStringLiteral("P011004243002")));
    QVERIFY(!ChkIESP(QStringLiteral("p011004243002")));
    QVERIFY(ChkIEMG(QStringLiteral("PR1")));
    QVERIFY(!ChkIEMG(QStringLiteral("pr1")));
}

// Short and odd texts give false from every routine and never read past the text.
void TstValidaDocumentos::rotinasAceitamTextoCurto()
{
    // Each of these texts is shorter than any valid registration. P and PX reach the branches for
    // a leading P in SP and MG, and "." is the text the general rules refuse.
    const QString textos[] = {QStringLiteral("P"), QStringLiteral("X"), QStringLiteral("."),
                              QStringLiteral("PX"), QStringLiteral("P12345")};
    // Each routine is called with each text; on failure the message names the state and the text.
    for (const RotinaEstado& r : rotinas) {
        for (const QString& t : textos)
            QVERIFY2(!r.rotina(t), qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(r.uf), t)));
    }
}

// The macro builds a core application with no GUI and runs every private slot. The .moc include is
// needed because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_GUILESS_MAIN(TstValidaDocumentos)
#include "tst_validadocumentos.moc"
