// The financial movement report: entries and exits of each source, totals by payment kind,
// the previous balance (with and without a register opened on the first day), the type
// filter, card receipts only, and the period rights.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPapel.h"
#include "RelMovimentoFinanceiro.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QTest>

using namespace papel;

namespace {

// The report's "today"; the periods run from the 10th (or the 1st, or the 12th) up to this day.
const QDate kHoje(2026, 3, 14);
const QDate d10(2026, 3, 10), d12(2026, 3, 12), d13(2026, 3, 13);

// Inserts a register opened and closed on the same day with closing value `fecha`; the last
// closing before a period's start becomes its previous balance.
void caixa(const QDate& abertura, const char* fecha)
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, DATA_FECHA, VALOR_FECHA) "
             "VALUES (:D, '08:00:00', 1, 'ADMIN', 0, 0, :D, :F)",
             {{"D", abertura}, {"F", v(fecha)}});
}

// Builds the data behind every expected figure below. Cash in: 190 + 120 + 60 + 75 = 445,00;
// cheques in: 110 + 180 = 290,00; card: 100,00. With the 40,00 put back into the register, entries
// total 875,00, and exits are 20 + 30 + 50 = 100,00 in cash.
void fixture()
{
    vendedor("111.111.111-11", "0001", "CARLOS");
    cliente("222.222.222-22", "0002", "MARIA");
    // Registers closed on 01/03 (100,00) and 05/03 (250,00); a period from the 10th starts from
    // 250,00.
    caixa(QDate(2026, 3, 1), "100,00");
    caixa(QDate(2026, 3, 5), "250,00");

    // Sale talão 5 on the 12th, paid in cash, Visa and cheque, giving the three (V) lines.
    pedido(1, d12, "111.111.111-11", {}, "V", "N", {}, 5);
    const int r1 = receber(1, "222.222.222-22", "400,00");
    parcela(r1, d12, "190,00", "Dinheiro", d12);
    parcela(r1, d12, "100,00", "Cartão de Crédito - Visa", d12);
    parcela(r1, d12, "110,00", "Cheque", d12);

    // Store-credit sale talão 6; its instalments paid on the 13th appear as (P) lines, the 180,00
    // cheque among the cheque entries.
    pedido(2, d12, "111.111.111-11", {}, "V", "S", {}, 6);
    const int r2 = receber(2, "222.222.222-22", "300,00", "0", "S");
    parcela(r2, d13, "120,00", "Dinheiro", d13, "S", "S");
    parcela(r2, d13, "180,00", "Cheque", d13, "S", "S");

    // A receivable for order 0, shown with TV0 in its (P) line.
    const int r0 = receber(0, "222.222.222-22", "60,00", "0", "S");
    parcela(r0, d13, "60,00", "Dinheiro", d13, "S", "S");

    // A receivable with no sale, shown as a (CR) line rather than a sale payment.
    const int avulso = receber(-1, "222.222.222-22", "75,00");
    parcela(avulso, d13, "75,00", "Dinheiro", d13);

    // A deleted sale's payment is no entry.
    pedido(3, d12, "111.111.111-11");
    const int r3 = receber(3, "222.222.222-22", "999,00");
    parcela(r3, d12, "999,00", "Dinheiro", d12);
    anular(3);

    // Type 2 tags the 40,00 put back and the 30,00 lunch withdrawal, so the TROCO filter keeps
    // exactly those two lines.
    executar("INSERT INTO TIPO (ID_TIPO, DESCRICAO) VALUES (2, 'TROCO')", {});
    executar("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO, ID_TIPO) "
             "VALUES (:D, '09:00:00', 40, 'TROCO DO DIA', 'Dinheiro', 'ADMIN', 2)", {{"D", d13}});
    executar("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO, ID_TIPO) "
             "VALUES (:D, '10:00:00', 30, 'LANCHE', 'Dinheiro', 'ADMIN', 2)", {{"D", d13}});
    // Stored without a type; after printing no withdrawal may still have a null type.
    executar("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO) "
             "VALUES (:D, '11:00:00', 20, 'CORREIO', 'Dinheiro', 'ADMIN')", {{"D", d13}});

    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, TIPO_PESSOA) VALUES ('55.555.555/0001-55', 'ESPUMAS SA', 'J')", {});
    executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) VALUES (7, 'ESPUMA', 150, '55.555.555/0001-55', 'N')", {});
    executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, VALOR, ID_FORNECEDOR, EXCLUIDO) VALUES (8, 'APAGADA', 10, '55.555.555/0001-55', 'S')", {});
    // The only paid supplier line in the report: 50,00 in cash on the 13th.
    executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR_DETALHE, ID_PAGAR, VALOR, DATA_VENC, DATA_PAG, FORMA_PAG, USUARIO) "
             "VALUES (1, 7, 50, :D, :D, 'Dinheiro', 'ADMIN')", {{"D", d13}});
    // A supplier payment by cheque; the report shows neither a line for it nor anything under
    // "Saída em Cheque".
    executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR_DETALHE, ID_PAGAR, VALOR, DATA_VENC, DATA_PAG, FORMA_PAG, USUARIO, COD_GERAL_CHEQUE) "
             "VALUES (2, 7, 100, :D, :D, 'Cheque', 'ADMIN', 9)", {{"D", d13}});
    // Paid under supplier bill 8, which is marked deleted, so its 10,00 stays out of the exits.
    executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR_DETALHE, ID_PAGAR, VALOR, DATA_VENC, DATA_PAG, FORMA_PAG, USUARIO) "
             "VALUES (3, 8, 10, :D, :D, 'Dinheiro', 'ADMIN')", {{"D", d13}});
}

// Drives the report form by name. `vistos` holds each report shown on print and `d` the dialog
// texts.
struct Tela : TelaRelatorio {
    Tela() : TelaRelatorio("TFrmRelMovFinanceiro") {}
    void imprimir() { clicarImprimir(); }
};

// Reduces each report line to "history = value" from its first and third cells.
QStringList historicos(const ReportContent& r)
{
    QStringList out;
    for (const QStringList& l : linhas(r))
        out << l[0] + " = " + l[2];
    return out;
}

// The group footers carry the totals by payment kind.
QStringList rodapes(const ReportContent& r)
{
    return textos(r, ReportLine::GroupFooter);
}

} // namespace

class TstMovFinanceiro : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        inicioDoTeste(kHoje);
        // Grants the period right; periodoPeloDireito removes it to check the locked dates.
        Sessao::atual().MOVIMENTOS = true;
    }
    void cleanup() { Clock::reset(); }

    // A long period opens on the entries of its first whole days while the whole is read: the
    // first look is the report's first lines (the entries' heading and as many days' entries as
    // give n, the days from the first, one then four at a time), with no totals; the report built
    // with a first look is the one built without. A period those days would cover gives none.
    void primeiraVistaDoPeriodo()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        // Each case gives the start day, the card-only filter, the first-look size n and the entry
        // lines expected in that first look. From the 10th with n = 1, the empty 10th is read,
        // then four more days holding 3 + 5 = 8 entries.
        const struct {
            QDate de;
            bool cartoes;
            int primeiras;
            int entradas;   // of the first look; -1: none
        } casos[] = {
            {d10, false, 1, 8},    // nothing on the first day: the first four, 12/03 and 13/03 whole
            {d10, false, 8, 8},
            {d10, false, 9, -1},   // sixteen days would cover the period
            {d12, false, 3, 3},    // 12/03 alone
            {d12, false, 4, -1},
            {d12, true, 1, 1},     // the filter holds in the first look
        };
        for (const auto& c : casos) {
            // Labels failure messages with the case, since one slot runs every case.
            const QString caso = QString("%1 %2 %3").arg(c.de.toString("dd/MM")).arg(c.cartoes).arg(c.primeiras);
            RelMovimentoFinanceiro::Filtro f;
            f.de = c.de;
            f.ate = kHoje;
            f.apenasCartoes = c.cartoes;
            // Built without a first look, as the reference the other build must equal.
            ReportContent sem;
            RelMovimentoFinanceiro::montar(sem, f);
            // Flattens each line to its kind and cells, so whole reports and their prefixes
            // compare as lists.
            const auto todas = [](const ReportContent& r) {
                QStringList s;
                for (const ReportLine& l : r.lines)
                    s << QString::number(l.kind) + ':' + l.cells.join('|');
                return s;
            };
            QList<ReportContent> vistas;
            ReportContent r;
            // Set before building, so the first look is checked to carry the same title.
            r.title = "Relatório de Movimento Financeiro";
            // The callback collects each first look handed out while the whole report is still
            // being read.
            RelMovimentoFinanceiro::montar(r, f, Database::session(), [&](const ReportContent& v) { vistas << v; }, c.primeiras);
            // Asking for a first look must not change the finished report or its summary.
            QVERIFY2(todas(r) == todas(sem) && r.summary == sem.summary, qPrintable(caso));
            // A case with -1 expects no first look at all; any other case expects exactly one.
            QVERIFY2(vistas.size() == (c.entradas < 0 ? 0 : 1), qPrintable(caso));
            if (vistas.isEmpty())
                continue;
            // The first look is a prefix of the full report: the entries' heading line plus
            // c.entradas lines.
            QVERIFY2(todas(vistas[0]) == todas(sem).mid(0, 1 + c.entradas), qPrintable(caso + ": " + todas(vistas[0]).join(" / ")));
            // Totals only exist once the whole period is read.
            QVERIFY2(vistas[0].summary.isEmpty(), qPrintable(caso));
            QCOMPARE(vistas[0].title, r.title);
        }
    }

    void entradasSaidasESaldo()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        Tela s;
        s.periodo(d10, kHoje);
        s.imprimir();
        // One print shows one report.
        QCOMPARE(s.vistos.size(), 1);
        const ReportContent& r = s.vistos[0];
        QCOMPARE(r.title, QString("Relatório de Movimento Financeiro"));
        QCOMPARE(historicos(r), (QStringList{
                                    "(V) - (TV5) (C0002-MARIA) -> (Cartão de Crédito - Visa) = 100,00",
                                    "(V) - (TV5) (C0002-MARIA) -> (Cheque) = 110,00",
                                    "(V) - (TV5) (C0002-MARIA) -> (Dinheiro) = 190,00",
                                    "(R) -> (Dinheiro) - TROCO DO DIA = 40,00",
                                    "(P) - (TR0) (TV0) (C0002-MARIA) -> (Dinheiro) = 60,00",
                                    "(CR) - (CR4) (C0002-MARIA) -> (Dinheiro) = 75,00",
                                    "(P) - (TR0) (TV6) (C0002-MARIA) -> (Dinheiro) = 120,00",
                                    "(P) - (TR0) (TV6) (C0002-MARIA) -> (Cheque) = 180,00",
                                    "(S) - CORREIO - (Dinheiro) = 20,00",
                                    "(S) - LANCHE - (Dinheiro) = 30,00",
                                    "(S) - (CP7) (F55.555.555/0001-55-ESPUMAS SA) -> (Dinheiro) = 50,00"}));
        // Every card brand and the cheque appear even at 0,00; cash entries exclude the 40,00 put
        // back, which has a footer of its own.
        QCOMPARE(rodapes(r), (QStringList{"Entrada em Dinheiro: R$ 445,00", "Entrada em Cartão de Crédito - Visa: R$ 100,00",
                                          "Entrada em Cartão de Crédito - Mastercard: R$ 0,00",
                                          "Entrada em Cartão de Crédito - Hipercard: R$ 0,00", "Entrada em Cheque: R$ 290,00",
                                          "Reposições em Dinheiro: R$ 40,00", "Saída em Dinheiro: R$ 100,00",
                                          "Saída em Cartão de Crédito - Visa: R$ 0,00",
                                          "Saída em Cartão de Crédito - Mastercard: R$ 0,00",
                                          "Saída em Cartão de Crédito - Hipercard: R$ 0,00", "Saída em Cheque: R$ 0,00"}));
        // A store-credit cheque kept in the register counts, as in the register's own day.
        // No register was opened on the 10th: the balance is the last closing before it.
        // Each figure under its own heading.
        QCOMPARE(r.summary[0].split(u'\t'), (QStringList{"Saldo Anterior (R$)", "+", "Entradas (R$)", "-", "Saídas (R$)", "=",
                                                         "Saldo Atual (R$)"}));
        // 250,00 + 875,00 − 100,00 = 1.025,00; the blank cells sit under the sign headings.
        QCOMPARE(r.summary[1].split(u'\t'), (QStringList{"250,00", "", "875,00", "", "100,00", "", "1.025,00"}));
        // Each print writes one log entry.
        QCOMPARE(contaLog("Imprimiu Relatório de Movimento Financeiro"), 1);
        // A withdrawal stored without a type is under type 0 after printing.
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA WHERE ID_TIPO IS NULL"), 0);

        // The very first register's day starts from 0.
        s.periodo(QDate(2026, 3, 1), kHoje);
        s.imprimir();
        // Starting on the 1st, the previous balance is 0,00 while the entries stay 875,00, as
        // nothing moved before the 10th.
        QVERIFY(s.vistos[0].summary[1].startsWith("0,00\t\t875,00\t"));
    }

    void filtrosDeTipoECartoes()
    {
        TestDatabase t;
        tParametros().carregar();
        fixture();
        Tela s;
        s.periodo(d10, kHoje);
        auto* tipo = achar<QComboBox>(s.f.get(), "cbTipo");
        // Index 0 is the placeholder for "no type", so choosing it clears the filter.
        QCOMPARE(tipo->itemText(0), QString("N E N H U M     T I P O     S E L E C I O N A D O"));
        tipo->setCurrentIndex(tipo->findText("TROCO"));
        s.imprimir();
        QCOMPARE(historicos(s.vistos[0]),
                 (QStringList{"(R) -> (Dinheiro) - TROCO DO DIA = 40,00", "(S) - LANCHE - (Dinheiro) = 30,00"}));

        tipo->setCurrentIndex(0);
        // The card filter keeps only the Visa receipt; cash, cheques and exits drop out.
        achar<QCheckBox>(s.f.get(), "chkApenasCartoes")->setChecked(true);
        s.imprimir();
        QCOMPARE(historicos(s.vistos[0]), QStringList{"(V) - (TV5) (C0002-MARIA) -> (Cartão de Crédito - Visa) = 100,00"});

        achar<QCheckBox>(s.f.get(), "chkApenasCartoes")->setChecked(false);
        // A January period has no movement at all.
        s.periodo(QDate(2026, 1, 1), QDate(2026, 1, 31));
        s.imprimir();
        // With nothing found no report is shown, only the message.
        QVERIFY(s.vistos.isEmpty());
        QCOMPARE(s.d.last(), QString("Nenhum Registro Encontrado!"));
    }

    void periodoPeloDireito()
    {
        TestDatabase t;
        tParametros().carregar();
        {
            Tela s;
            s.f->show();
            // With the right, the dates default to the whole month of today and stay editable.
            QCOMPARE(achar<QDateEdit>(s.f.get(), "edtData1")->date(), QDate(2026, 3, 1));
            QCOMPARE(achar<QDateEdit>(s.f.get(), "edtData2")->date(), QDate(2026, 3, 31));
            QVERIFY(achar<QDateEdit>(s.f.get(), "edtData1")->isEnabled());
        }
        Sessao::atual().MOVIMENTOS = false;
        Tela s;
        s.f->show();
        // Without the right, the period is fixed to today and cannot be changed.
        QCOMPARE(achar<QDateEdit>(s.f.get(), "edtData1")->date(), kHoje);
        QVERIFY(!achar<QDateEdit>(s.f.get(), "edtData1")->isEnabled());
    }
};

QTEST_MAIN(TstMovFinanceiro)
#include "tst_movfinanceiro.moc"
