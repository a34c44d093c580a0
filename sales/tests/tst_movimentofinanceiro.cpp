// The financial movement of a period on screen: the entries and exits of every source, the
// totals by payment kind, the statement with the previous closing balance, the category
// filter (and the rows without one becoming 0), a date change clearing it all, and one
// register's day reading exactly as that register's own statement.

#include "Caixa.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitMovimentoFinanceiro.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QTableWidget>
#include <QTest>

namespace {

// The clock is fixed to d14 in init, so d14 is the day the form opens on; d10 and d12 carry the
// two registers, d12 and d13 the movements, and d14 the one payment that falls outside the
// 12th–13th period.
const QDate d10(2026, 3, 10), d12(2026, 3, 12), d13(2026, 3, 13), d14(2026, 3, 14);

// Parses a comma-decimal amount such as "50,00" and takes the result without checking it, so every
// literal passed here is a well-formed amount.
Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }
QVariant v(const char* t) { return QVariant::fromValue(m(t)); }

// Opening and closing fall on the same date with an opening value of 0, so the closing value alone
// is what a later day reads as its previous balance.
void caixa(int id, const QDate& abert, const char* fecha)
{
    executar("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, DATA_FECHA, VALOR_FECHA) "
             "VALUES (:K, :D, '08:00:00', 1, 'ADMIN', 0, :D, :F)",
             {{"K", id}, {"D", abert}, {"F", v(fecha)}});
}

// The due, paid and settled dates all take the same day. COMPUTAR defaults to N; on the
// store-credit receivable 2, an S cheque counts (33,00 in mesmoQueODiaDoCaixa) and an N cheque
// does not (44,00).
void baixa(int receber, const char* forma, const char* valor, const QDate& data, const char* computar = "N")
{
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, FORMA_PAG, DATA_VENC, DATA_PAG, DATA_BAIXA, USUARIO, COMPUTAR, TALAO) "
             "VALUES (:R, :V, :F, :D, :D, :D, 'ANA', :C, 7)",
             {{"R", receber}, {"V", v(valor)}, {"F", forma}, {"D", data}, {"C", computar}});
}

// Every addition is cash described as TROCO. A null int variant for tipo leaves ID_TIPO null,
// which is the case the form later turns into 0.
void adicao(const char* valor, const QDate& data, const QVariant& tipo)
{
    executar("INSERT INTO ADIC_CAIXA (DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO, ID_TIPO) "
             "VALUES (:D, '09:00:00', :V, 'TROCO', 'Dinheiro', 'ANA', :T)",
             {{"D", data}, {"V", v(valor)}, {"T", tipo}});
}

// Same shape as adicao, but the payment kind is free, so a withdrawal can land in a card or cheque
// exit label.
void retirada(const char* forma, const char* valor, const QDate& data, const QVariant& tipo)
{
    executar("INSERT INTO RET_CAIXA (DATA_RET, HORA_RET, VALOR, DESCRICAO, TIPO, USUARIO, ID_TIPO) "
             "VALUES (:D, '09:00:00', :V, 'LUZ', :F, 'ANA', :T)",
             {{"D", data}, {"V", v(valor)}, {"F", forma}, {"T", tipo}});
}

// Two closed registers (10th: 100,00; 12th: 300,00) and a movement of every source on the
// 12th and 13th, with one of each kind outside the period.
void fixture()
{
    // Register 1 closes on 100,00 before the period and gives the previous balance for the 12th.
    // Register 2 closes on 300,00 on the 12th and gives it for the 13th.
    caixa(1, d10, "100,00");
    caixa(2, d12, "300,00");
    executar("INSERT INTO TIPO (ID_TIPO, DESCRICAO) VALUES (1, 'DESPESAS')", {});
    executar("INSERT INTO TIPO (ID_TIPO, DESCRICAO) VALUES (2, 'TROCO')", {});
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO) VALUES ('111.111.111-11', 'JOAO', '0001', 'N')", {});
    // Receivable 1 is tied to order 1 (voucher 55), which yields the history text "(TV55)
    // (C0001-JOAO)". Receivable 2 has order 0 and is store credit, and receivable 3 has no order.
    executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, TALAO) VALUES (1, :D, 55)", {{"D", d12}});
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, ID_CLIENTE, CREDIARIO, EXCLUIDO) VALUES (1, 1, '111.111.111-11', 'N', 'N')", {});
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, ID_CLIENTE, CREDIARIO, EXCLUIDO) VALUES (2, 0, '111.111.111-11', 'S', 'N')", {});
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO) VALUES (3, '111.111.111-11', 'N', 'N')", {});
    // Within the 12th–13th the entries are cash 50, Visa 30, cheque 20, Mastercard 40 and
    // Hipercard 15, which sum to 155. The 999,00 on the 14th is outside.
    baixa(1, "Dinheiro", "50,00", d12);
    baixa(1, "Cartão de Crédito - Visa", "30,00", d13);
    baixa(1, "Cheque", "20,00", d13);
    baixa(1, "Dinheiro", "999,00", d14);
    baixa(2, "Cartão de Crédito - Mastercard", "40,00", d13, "S");
    baixa(3, "Cartão de Crédito - Hipercard", "15,00", d13);
    // The additions are 25 + 10 = 35, which is the "Reposições" figure. The first has no category,
    // the second is category 2.
    adicao("25,00", d12, QVariant(QMetaType::fromType<int>()));
    adicao("10,00", d13, 2);
    // The withdrawals in the period are cash 12 and Visa 8, while the 500,00 cash on the 10th is
    // used only by primeiroCaixa.
    retirada("Dinheiro", "12,00", d12, 1);
    retirada("Cartão de Crédito - Visa", "8,00", d13, QVariant(QMetaType::fromType<int>()));
    retirada("Dinheiro", "500,00", d10, 1);
    executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES ('22.222.222/0001-22', 'MADEIRAS')", {});
    executar("INSERT INTO PAGAR (ID_PAGAR, ID_FORNECEDOR, EXCLUIDO) VALUES (1, '22.222.222/0001-22', 'N')", {});
    // The cash bill paid for 7 adds to the cash exits: 12 + 7 = 19. The 70 cheque bill shows in no
    // exit label and no row, since cheque exits read 0,00 and the exit grid has 3 rows.
    executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR_DETALHE, ID_PAGAR, VALOR, DATA_VENC, DATA_PAG, FORMA_PAG, USUARIO) "
             "VALUES (1, 1, 7, :D, :D, 'Dinheiro', 'ANA')", {{"D", d13}});
    executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR_DETALHE, ID_PAGAR, VALOR, DATA_VENC, DATA_PAG, FORMA_PAG, USUARIO, COD_GERAL_CHEQUE) "
             "VALUES (2, 1, 70, :D, :D, 'Cheque', 'ANA', 5)", {{"D", d13}});
}

QString texto(QWidget* w, const char* nome) { return achar<QLabel>(w, nome)->text(); }

// Reads 15 labels in a fixed order: five entry kinds, additions, five exit kinds, then previous
// balance, entries, exits and current balance. So mid(11) gives the four balances and mid(4)
// starts at the cheque entry.
QStringList rotulos(QWidget* w)
{
    QStringList l;
    for (const char* n : {"lblDin", "lblVisa", "lblMaster", "lblHiper", "lblCheque", "lblReposicao", "lblSaiDin", "lblSaiVisa",
                          "lblSaiMaster", "lblSaiHiper", "lblSaiCheque", "lblSaldoAnterior", "lblEntradas", "lblSaidas",
                          "lblSaldoAtual"})
        l << texto(w, n);
    return l;
}

// Joins column 0 (history) and column 2 (value) of each row. It relies on both cells existing in
// every row.
QStringList historicos(QWidget* w, const char* grade)
{
    auto* g = achar<QTableWidget>(w, grade);
    QStringList l;
    for (int r = 0; r < g->rowCount(); ++r)
        l << g->item(r, 0)->text() + " | " + g->item(r, 2)->text();
    return l;
}

// Setting either date alone is enough to clear the figures, as the assertions after the second
// call in totaisPorForma show, so no Calcular is implied.
void periodo(QWidget* w, const QDate& de, const QDate& ate)
{
    achar<QDateEdit>(w, "edtData1")->setDate(de);
    achar<QDateEdit>(w, "edtData2")->setDate(ate);
}

} // namespace

class TstMovimentoFinanceiro : public QObject {
    Q_OBJECT

private slots:
    // Each test starts from an empty session holding every right, with "now" pinned to the 14th at
    // 10:00 so the date edits open on d14.
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Clock::setFixed(QDateTime(d14, QTime(10, 0)));
    }
    void cleanup() { Clock::reset(); }

    // Every source counted in its kind; the previous balance is the last closing before the
    // first day; outside the period nothing counts.
    void totaisPorForma()
    {
        TestDatabase t;
        fixture();
        // Collects any message the form raises; the test ends by asserting there were none.
        ScriptedDialogs dlg;
        TFrmMovimentoFinanceiro f;
        mostrar(f);
        QCOMPARE(achar<QDateEdit>(&f, "edtData1")->date(), d14);
        // Item 0 is the "no type" placeholder, and each category then shows as "id/DESCRICAO".
        QCOMPARE(achar<QComboBox>(&f, "cbTipo")->itemText(0), QString("N E N H U M     T I P O     S E L E C I O N A D O"));
        QCOMPARE(achar<QComboBox>(&f, "cbTipo")->itemText(1), QString("1/DESPESAS"));
        periodo(&f, d12, d13);
        clicar(&f, "btnCalcular");
        // Entries are 155 + 35 = 190 and exits are 19 + 8 = 27. With the 100,00 closed on the 10th
        // as the previous balance, the current balance is 100 + 190 − 27 = 263.
        QCOMPARE(rotulos(&f), (QStringList{
                                  "Entrada em Dinheiro: R$ 50,00",
                                  "Entrada em Cartão de Crédito - Visa: R$ 30,00",
                                  "Entrada em Cartão de Crédito - Mastercard: R$ 40,00",
                                  "Entrada em Cartão de Crédito - Hipercard: R$ 15,00",
                                  "Entrada em Cheque: R$ 20,00",
                                  "Reposições em Dinheiro: R$ 35,00",
                                  "Saída em Dinheiro: R$ 19,00",
                                  "Saída em Cartão de Crédito - Visa: R$ 8,00",
                                  "Saída em Cartão de Crédito - Mastercard: R$ 0,00",
                                  "Saída em Cartão de Crédito - Hipercard: R$ 0,00",
                                  "Saída em Cheque: R$ 0,00",
                                  "100,00", "190,00", "27,00", "263,00"}));
        QCOMPARE(f.TotalEntradas, m("190,00"));
        // The seven rows are the five payments and the two additions.
        QCOMPARE(achar<QTableWidget>(&f, "dbgEntradas")->rowCount(), 7);
        QVERIFY(historicos(&f, "dbgEntradas").contains("(V) - (TV55) (C0001-JOAO) -> (Dinheiro) | 50,00"));
        QVERIFY(historicos(&f, "dbgSaidas").contains("(S) - LUZ - (Dinheiro) | 12,00"));
        QCOMPARE(achar<QTableWidget>(&f, "dbgSaidas")->rowCount(), 3);
        // the rows without a category were given 0
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA WHERE ID_TIPO IS NULL"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA WHERE ID_TIPO = 0"), 1);

        // one day later: the previous balance is the 12th's register
        periodo(&f, d13, d13);
        QCOMPARE(texto(&f, "lblSaldoAnterior"), QString("0,00"));
        QCOMPARE(texto(&f, "lblDin"), QString("Entrada em Dinheiro: R$ 0,00"));
        QCOMPARE(achar<QTableWidget>(&f, "dbgEntradas")->rowCount(), 0);
        clicar(&f, "btnCalcular");
        // The last closing before the 13th is register 2's 300,00. Entries become 30 + 40 + 15 +
        // 20 + 10 = 115.
        QCOMPARE(texto(&f, "lblSaldoAnterior"), QString("300,00"));
        QCOMPARE(texto(&f, "lblEntradas"), QString("115,00"));
        QCOMPARE(dlg.messages(), QStringList());
    }

    // A category leaves only its additions and withdrawals; the previous balance stays.
    void filtroPorTipo()
    {
        TestDatabase t;
        fixture();
        TFrmMovimentoFinanceiro f;
        mostrar(f);
        periodo(&f, d12, d13);
        auto* cb = achar<QComboBox>(&f, "cbTipo");
        // With category 2, the category-1 cash withdrawal is left out and only the 10,00 TROCO
        // addition remains. The previous balance still comes from register 1.
        cb->setCurrentIndex(cb->findData(2));
        clicar(&f, "btnCalcular");
        QCOMPARE(historicos(&f, "dbgEntradas"), QStringList{"(R) -> (Dinheiro) - TROCO | 10,00"});
        QCOMPARE(historicos(&f, "dbgSaidas"), QStringList());
        QCOMPARE(texto(&f, "lblReposicao"), QString("Reposições em Dinheiro: R$ 10,00"));
        QCOMPARE(texto(&f, "lblSaldoAnterior"), QString("100,00"));
        // The current balance is 100 + 10 − 0 = 110.
        QCOMPARE(texto(&f, "lblSaldoAtual"), QString("110,00"));
        // Only Calcular applies a category, so switching the combo leaves the old figures in place
        // until then.
        cb->setCurrentIndex(cb->findData(1));
        QCOMPARE(texto(&f, "lblSaldoAtual"), QString("110,00"));   // a new category waits for Calcular
        clicar(&f, "btnCalcular");
        QCOMPARE(historicos(&f, "dbgEntradas"), QStringList());
        QCOMPARE(historicos(&f, "dbgSaidas"), QStringList{"(S) - LUZ - (Dinheiro) | 12,00"});
        // Category 1 yields only the 12,00 cash withdrawal, because the other category-1
        // withdrawal (500,00) is on the 10th.
        QCOMPARE(texto(&f, "lblSaiDin"), QString("Saída em Dinheiro: R$ 12,00"));
    }

    // One register's day, a store-credit cheque kept in the register included, reads as the
    // register's own statement at the desk.
    void mesmoQueODiaDoCaixa()
    {
        TestDatabase t;
        fixture();
        // Both cheques fall on register 2's day. The totals must match Caixa::extrato(2), which is
        // the register's own statement.
        baixa(2, "Cheque", "33,00", d12, "S");
        baixa(2, "Cheque", "44,00", d12, "N");   // a cheque sent on, not kept: no money in the register
        TFrmMovimentoFinanceiro f;
        mostrar(f);
        periodo(&f, d12, d12);
        clicar(&f, "btnCalcular");
        const std::optional<Caixa::Extrato> e = Caixa::extrato(2);
        QVERIFY(e);
        QCOMPARE(f.SaldoAnterior, e->saldoAnterior);
        QCOMPARE(f.TotalEntradas, e->totalEntradas);
        QCOMPARE(f.TotalSaidas, e->totalSaidas);
        QCOMPARE(achar<QTableWidget>(&f, "dbgEntradas")->rowCount(), e->listaEntradas.size());
        QCOMPARE(achar<QTableWidget>(&f, "dbgSaidas")->rowCount(), e->listaSaidas.size());
        // The entries are cash 50 + cheque 33 + additions 25 = 108, the exits are 12, and the
        // current balance is 100 + 108 − 12 = 196.
        QCOMPARE(rotulos(&f).mid(4), (QStringList{"Entrada em Cheque: R$ 33,00", "Reposições em Dinheiro: R$ 25,00",
                                                  "Saída em Dinheiro: R$ 12,00", "Saída em Cartão de Crédito - Visa: R$ 0,00",
                                                  "Saída em Cartão de Crédito - Mastercard: R$ 0,00",
                                                  "Saída em Cartão de Crédito - Hipercard: R$ 0,00", "Saída em Cheque: R$ 0,00",
                                                  "100,00", "108,00", "12,00", "196,00"}));
    }

    // A register opened on the 12th that took 30,00 at 00:30 of the 13th and closed then on
    // 130,00: the 13th starts from the 100,00 the drawer held at midnight and says it holds that
    // register's movements after midnight; the 12th says they are not its own. A date change
    // clears the sentence with the figures.
    void caixaQueAtravessouAMeiaNoite()
    {
        TestDatabase t;
        caixa(1, d10, "100,00");
        // Register 2 closes at 00:40 on the 13th with 130,00, while register 1's 100,00 is what
        // the drawer held at midnight.
        executar("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, DATA_FECHA, HORA_FECHA, "
                 "VALOR_FECHA) VALUES (2, :D, '08:00:00', 1, 'ADMIN', 0, :F, '00:40:00', 130)",
                 {{"D", d12}, {"F", d13}});
        adicao("30,00", d13, 0);
        // The 30,00 addition, the only ADIC_CAIXA row here, is bound to register 2 even though its
        // date is the 13th.
        executar("UPDATE ADIC_CAIXA SET ID_CAIXA = 2", {});
        TFrmMovimentoFinanceiro f;
        mostrar(f);
        auto* abrangencia = achar<QLabel>(&f, "lblAbrangencia");
        periodo(&f, d13, d13);
        clicar(&f, "btnCalcular");
        // The 13th reads 100 + 30 − 0 = 130, which is the closing figure of the register that
        // crossed midnight.
        QCOMPARE(rotulos(&f).mid(11), (QStringList{"100,00", "30,00", "0,00", "130,00"}));
        QVERIFY(abrangencia->isVisible());
        QCOMPARE(abrangencia->text(), QString("Saldo Anterior: o dinheiro à 00:00 de 13/03/2026. Entram no período as "
                                              "movimentações feitas após a meia-noite no caixa aberto em 12/03/2026."));
        periodo(&f, d12, d12);
        // Changing the dates hides the note at once, before any Calcular.
        QVERIFY(!abrangencia->isVisible());
        clicar(&f, "btnCalcular");
        // The 12th excludes the 30,00 made after midnight, leaving 100 + 0 − 0 = 100.
        QCOMPARE(rotulos(&f).mid(11), (QStringList{"100,00", "0,00", "0,00", "100,00"}));
        QCOMPARE(abrangencia->text(), QString("Ficam fora do período as movimentações feitas após a meia-noite de 12/03/2026 "
                                              "no caixa aberto em 12/03/2026."));
        periodo(&f, d12, d13);
        clicar(&f, "btnCalcular");
        // A period spanning both days contains the whole register, so no note is shown.
        QCOMPARE(rotulos(&f).mid(11), (QStringList{"100,00", "30,00", "0,00", "130,00"}));
        QVERIFY(!abrangencia->isVisible());
    }

    // The very first register's day: nothing before it.
    void primeiroCaixa()
    {
        TestDatabase t;
        fixture();
        TFrmMovimentoFinanceiro f;
        mostrar(f);
        periodo(&f, d10, d10);
        clicar(&f, "btnCalcular");
        // With no closing before the 10th the previous balance is 0, so the 500,00 withdrawal
        // alone gives a current balance of −500.
        QCOMPARE(texto(&f, "lblSaldoAnterior"), QString("0,00"));
        QCOMPARE(texto(&f, "lblSaidas"), QString("500,00"));
        QCOMPARE(texto(&f, "lblSaldoAtual"), QString("-500,00"));
    }
};

// The moc include supplies the meta-object code for the Q_OBJECT class declared in this .cpp file.
QTEST_MAIN(TstMovimentoFinanceiro)
#include "tst_movimentofinanceiro.moc"
