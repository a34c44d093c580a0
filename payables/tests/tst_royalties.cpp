// Royalty payments: the month totals of the current row, the payment of a holder's month out
// of the register, the correction and deletion of paid entries (every movement with its row,
// the day statement equal to the cash), what the list shows, its filters and the right to pay.

#include "Caixa.h"
#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPagar.h"
#include "Royalties.h"
#include "Sessao.h"
#include "TelasPagar.h"
#include "Telas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadPagRoyalties.h"
#include "UnitPagRoyalties.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using namespace fixtures;

namespace {

const QDate Hoje(2025, 3, 10);
const QString Autor = QStringLiteral("111.444.777-35");
const QString Ok = QStringLiteral("Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!");

// An entry written straight into the table: {key, holder, due date, value, paid on, order}.
void entrada(int codigo, const QString& forn, const QDate& venc, const char* valor, const QDate& pago = {}, int pedido = 0)
{
    // Unpaid entries get a NULL payment date through a QVariant typed as QDate, so queries on
    // DATA_PAG IS NULL or on DATA_PAG = day see them as not yet paid; the type column is always
    // '+' and the description is fixed.
    executar("INSERT INTO ROYAULTS_PAGAMENTO (COD_GERAL_ROY_P, ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, DATA_PAG, ID_PEDIDO) "
             "VALUES (:K, :F, :D, '+', 'PAGAMENTO DE DIREITOS', :V, :P, :PE)",
             {{"K", codigo}, {"F", forn}, {"D", venc}, {"V", QVariant::fromValue(m(valor))},
              {"P", pago.isValid() ? QVariant(pago) : QVariant(QMetaType::fromType<QDate>())}, {"PE", pedido}});
}

// The holder of the payment tests: 100,00 and 50,00 unpaid in March, 30,00 paid in March,
// and what must not count with them (April, another holder).
void mesDeMarco()
{
    // Both holders are registered first, since every entry refers to one of them by ID_FORNECEDOR.
    fornecedor(Forn, "MADEIRAS SUL");
    fornecedor(Autor, "ANA D'ÁVILA");
    // For holder Forn in month 03, entries 1 and 2 are unpaid (100 + 50 = 150) and entry 3 is paid
    // (30). Entry 4 falls in month 04 and entry 5 belongs to the other holder, so neither enters
    // the month-03 totals of Forn.
    entrada(1, Forn, QDate(2025, 3, 5), "100");
    entrada(2, Forn, QDate(2025, 3, 20), "50");
    entrada(3, Forn, QDate(2025, 3, 1), "30", QDate(2025, 3, 2));
    entrada(4, Forn, QDate(2025, 4, 5), "70");
    entrada(5, Autor, QDate(2025, 3, 5), "11");
}

QString legenda(TFrmPagRoyalties& f, const char* nome)
{
    // Reads the caption of a named label on the list screen, such as the month totals.
    return achar<QLabel>(&f, nome)->text();
}

// Collects the keys of the rows in the order the list model holds them, so comparisons also check
// visibility and sort order.
QStringList codigos(TFrmPagRoyalties& f)
{
    QStringList out;
    for (int r = 0; r < f.modelo()->rowCount(); ++r)
        out << f.modelo()->texto(r, "COD_GERAL_ROY_P");
    return out;
}

void filtrar(TFrmPagRoyalties& f, const char* radio, const QString& texto)
{
    // Filtros() runs before the radio button is checked and the text is typed; clicking
    // btnLocalizar then applies the chosen filter.
    f.Filtros();
    achar<QRadioButton>(&f, radio)->setChecked(true);
    caixa(&f, "edtFiltro")->setText(texto);
    clicar(&f, "btnLocalizar");
}

QStringList pagasHoje()
{
    // Keys paid on the fixed day, sorted, so a row shows up here only if this run's payment wrote
    // its DATA_PAG.
    return linhasDe("SELECT COD_GERAL_ROY_P FROM ROYAULTS_PAGAMENTO WHERE DATA_PAG = :D ORDER BY 1", {{"D", Hoje}});
}

} // namespace

// Each slot builds its own TestDatabase and ScriptedDialogs, so the rows, the cash register and
// the dialog answers do not carry over from one slot to the next.
class TstRoyalties : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every slot starts with all rights, and the clock is pinned to the fixed day so that
        // payment dates, register dates and the editor's default due date are predictable.
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(9, 30)));
    }
    void cleanup()
    {
        // The modal opener and the clock are reset, so that a screen script or a fixed time does
        // not leak into the next slot.
        setModalOpener({});
        Clock::reset();
    }

    void pagamentoDoMes_data()
    {
        QTest::addColumn<QString>("dinheiro");
        QTest::addColumn<QString>("caixaDepois");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QStringList>("pagas");
        QTest::addColumn<QStringList>("retiradas");
        // With 500 in the register, the 150 owed for month 03 is withdrawn and 350 is left.
        // Entries 1 and 2 are paid, and one withdrawal of 150 is recorded in cash under the logged
        // user.
        QTest::newRow("500,00 no caixa") << "500,00" << "350,00" << QStringList{Ok} << QStringList{"1", "2"}
                                         << QStringList{"150|PAGAMENTO DE ROYALTIES DO MÊS 03 A MADEIRAS SUL|Dinheiro|ADMIN"};
        // With 100 in the register, which is below the 150 owed, the payment is refused: the cash
        // stays 100 and nothing is paid or withdrawn.
        QTest::newRow("100,00 no caixa") << "100,00" << "100,00" << QStringList{"Saldo Insuficiente no CAIXA!"}
                                         << QStringList{} << QStringList{};
    }
    void pagamentoDoMes()
    {
        QFETCH(QString, dinheiro);
        QFETCH(QString, caixaDepois);
        QFETCH(QStringList, mensagens);
        QFETCH(QStringList, pagas);
        QFETCH(QStringList, retiradas);
        TestDatabase t;
        ScriptedDialogs d;
        mesDeMarco();
        // The register is opened on the fixed day with the row's amount; the data column holds a
        // QString, so it is converted to UTF-8 for the helper.
        abrirCaixa(Hoje, dinheiro.toUtf8().constData());
        TFrmPagRoyalties f;
        mostrar(f);
        for (const char* chave : {"2", "1"}) { // either unpaid row of the month
            // The totals depend only on the holder and the month of the current row, not on which
            // entry is selected. Keys 2 and 1 both show 150 to pay (100 + 50) and 30 already paid.
            QVERIFY(f.selecionarChave(chave));
            QCOMPARE(legenda(f, "lblTotalAPagar"), QString("Total a Pagar no Mês 03: R$ 150,00"));
            QCOMPARE(legenda(f, "lblTotalPago"), QString("Total Pago no Mês 03: R$ 30,00"));
            QVERIFY(achar<QPushButton>(&f, "btnEfetuarPagamento")->isEnabled());
        }
        // The payment covers the whole month of the current row's holder, not only the selected
        // entry.
        f.EfetuarPagamento();
        QCOMPARE(d.messages(), mensagens);
        QCOMPARE(caixa(), caixaDepois);
        QCOMPARE(pagasHoje(), pagas);
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO, USUARIO FROM RET_CAIXA"), retiradas);
        // The day statement must equal the register balance both when the payment goes through and
        // when it is refused.
        QCOMPARE(extrato(Hoje), caixa());
        if (pagas.isEmpty()) {
            // A refused payment writes no log entry.
            QCOMPARE(contaLog("Registrou Pagamento de Royaltie de Código -> 1(MADEIRAS SUL)"), 0);
            return;
        }
        QCOMPARE(contaLog("Registrou Pagamento de Royaltie de Código -> 1(MADEIRAS SUL)"), 1);
        // After the refresh, the current row is back on key 1, and month 03 shows 0 to pay and 30
        // + 150 = 180 paid, so the button is disabled.
        QCOMPARE(f.chaveAtual(), QString("1"));
        QCOMPARE(legenda(f, "lblTotalAPagar"), QString("Total a Pagar no Mês 03: R$ 0,00"));
        QCOMPARE(legenda(f, "lblTotalPago"), QString("Total Pago no Mês 03: R$ 180,00"));
        QVERIFY(!achar<QPushButton>(&f, "btnEfetuarPagamento")->isEnabled());
        // Another month of the holder is still to pay.
        QVERIFY(f.selecionarChave("4"));
        // Paying March leaves April untouched: entry 4 still shows 70 to pay for month 04.
        QCOMPARE(legenda(f, "lblTotalAPagar"), QString("Total a Pagar no Mês 04: R$ 70,00"));
    }

    void pagaExatamenteOQueSoma()
    {
        TestDatabase t;
        ScriptedDialogs d;
        mesDeMarco();
        abrirCaixa(Hoje, "500");
        TFrmPagRoyalties f;
        mostrar(f);
        QVERIFY(f.selecionarChave("1"));
        QCOMPARE(legenda(f, "lblTotalAPagar"), QString("Total a Pagar no Mês 03: R$ 150,00"));
        // Another workstation adds 20,00 to the same holder and month meanwhile.
        {
            auto outra = t.openAnother("outra");
            Sql(QStringLiteral("INSERT INTO ROYAULTS_PAGAMENTO (COD_GERAL_ROY_P, ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                               "VALUES (99, :F, :D, '+', 'AVULSO', 20)"),
                *outra)
                .bind("F", Forn)
                .bind("D", QDate(2025, 3, 15))
                .exec();
        }
        f.EfetuarPagamento();
        // 500 − (100 + 50 + 20) = 330: the row added by the other connection is paid as well,
        // under a single withdrawal of 170.
        QCOMPARE(caixa(), QString("330,00"));
        // The sum of the entries paid today equals the sum withdrawn from cash, and no unpaid
        // month-03 entry of the holder remains.
        QCOMPARE(linhasDe("SELECT SUM(VALOR) FROM ROYAULTS_PAGAMENTO WHERE DATA_PAG = :D", {{"D", Hoje}}),
                 linhasDe("SELECT SUM(VALOR) FROM RET_CAIXA"));
        QCOMPARE(linhasDe("SELECT VALOR FROM RET_CAIXA"), QStringList{"170"});
        QCOMPARE(contar("SELECT COUNT(*) FROM ROYAULTS_PAGAMENTO WHERE DATA_PAG IS NULL AND ID_FORNECEDOR = :F "
                        "AND EXTRACT(MONTH FROM DATA_VENC) = 3",
                        {{"F", Forn}}),
                 0);
        QCOMPARE(extrato(Hoje), caixa());
        // Nothing left: a second payment moves nothing.
        QCOMPARE(Royalties::pagarMes(Forn, 3, 1), std::optional<Money>(Money()));
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 1);
    }

    void alterarEntradaPaga_data()
    {
        QTest::addColumn<QString>("dinheiro");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("caixaDepois");
        QTest::addColumn<QString>("valorGuardado");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QStringList>("retiradas");
        QTest::addColumn<QStringList>("adicoes");
        // Every cash movement of a correction carries this description, which names the entry's
        // key and the holder.
        const QString ret = "CORREÇÃO DE PAGAMENTO DE ROYALTIES N.º 3 A MADEIRAS SUL";
        // When a paid 100 is raised to 120, only the difference of 20 leaves the register (500 −
        // 20 = 480). Lowering it to 80 puts 20 back as an addition (520).
        QTest::newRow("100 para 120") << "500" << "120,00" << "480,00" << "120" << QStringList{Ok}
                                      << QStringList{"20|" + ret} << QStringList{};
        QTest::newRow("100 para 80") << "500" << "80,00" << "520,00" << "80" << QStringList{Ok} << QStringList{}
                                     << QStringList{"20|" + ret};
        // The same value moves no money and shows the plain "changed" message instead of the cash
        // message.
        QTest::newRow("mesmo valor") << "500" << "100,00" << "500,00" << "100"
                                     << QStringList{"Detalhe de Pagamento de Royalties Alterado com Sucesso!"} << QStringList{}
                                     << QStringList{};
        // A register holding 10 cannot cover a raise of 20. The change is refused, the stored
        // value stays 100 and the cash stays 10.
        QTest::newRow("caixa curto") << "10" << "120,00" << "10,00" << "100" << QStringList{"Saldo Insuficiente no CAIXA!"}
                                     << QStringList{} << QStringList{};
    }
    void alterarEntradaPaga()
    {
        QFETCH(QString, dinheiro);
        QFETCH(QString, novo);
        QFETCH(QString, caixaDepois);
        QFETCH(QString, valorGuardado);
        QFETCH(QStringList, mensagens);
        QFETCH(QStringList, retiradas);
        QFETCH(QStringList, adicoes);
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor(Forn, "MADEIRAS SUL");
        entrada(3, Forn, QDate(2025, 3, 1), "100", QDate(2025, 3, 2));
        abrirCaixa(Hoje, dinheiro.toUtf8().constData());
        // The editor opens in mode "A" on key 3 and loads the stored value formatted as 100,00.
        TFrmCadPagRoyalties f("A", 3);
        QCOMPARE(caixa(&f, "edtValor")->text(), QString("100,00"));
        caixa(&f, "edtValor")->setText(novo);
        f.Confirmar();
        QCOMPARE(d.messages(), mensagens);
        // The editor reports itself confirmed in every row except the short-cash one, where the
        // refusal keeps it open.
        QCOMPARE(f.confirmado(), valorGuardado != "100" || novo == "100,00");
        QCOMPARE(caixa(), caixaDepois);
        // The payment date stays the original one whatever happens to the value or the cash.
        QCOMPARE(linhasDe("SELECT VALOR, DATA_PAG FROM ROYAULTS_PAGAMENTO"), QStringList{valorGuardado + "|2025-03-02"});
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO FROM RET_CAIXA"), retiradas);
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO FROM ADIC_CAIXA"), adicoes);
        QCOMPARE(extrato(Hoje), caixa());
    }

    // Called directly, alterar returns the cash difference: positive when it is withdrawn,
    // negative when it is given back.
    void segundaAlteracaoPartedoGuardado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor(Forn, "MADEIRAS SUL");
        entrada(3, Forn, QDate(2025, 3, 1), "100", QDate(2025, 3, 2));
        abrirCaixa(Hoje, "500");
        const Royalties::Dados dados{Forn, QDate(2025, 3, 1), "PAGAMENTO DE DIREITOS", m("120")};
        // The second change is measured from the value the first one stored, 120, not from the
        // original 100. So 90 gives −30, and the cash ends at 500 − 20 + 30 = 510.
        QCOMPARE(Royalties::alterar(3, dados, true), std::optional<Money>(m("20")));
        QCOMPARE(Royalties::alterar(3, {Forn, QDate(2025, 3, 1), "PAGAMENTO DE DIREITOS", m("90")}, true),
                 std::optional<Money>(m("-30")));
        QCOMPARE(caixa(), QString("510,00"));
        QCOMPARE(extrato(Hoje), caixa());
        // An unpaid entry changes without money.
        entrada(6, Forn, QDate(2025, 3, 1), "40");
        // The false flag marks an unpaid entry: its value changes from 40 to 55 with a zero
        // difference and no cash movement.
        QCOMPARE(Royalties::alterar(6, {Forn, QDate(2025, 3, 1), "X", m("55")}, false), std::optional<Money>(Money()));
        QCOMPARE(caixa(), QString("510,00"));
    }

    void excluir()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor(Forn, "MADEIRAS SUL");
        entrada(1, Forn, QDate(2025, 3, 1), "40", QDate(2025, 3, 2));
        entrada(2, Forn, QDate(2025, 3, 5), "25");
        {
            // No open register: the paid entry stays.
            TFrmPagRoyalties f;
            mostrar(f);
            QVERIFY(f.selecionarChave("1"));
            // The confirmation question is answered yes, so the refusal below comes from the
            // closed register, not from the user.
            d.answer(true);
            f.Excluir();
            QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir esse Pagamento?"});
            // With no open register, the paid entry is neither deleted nor marked in ANULACAO, and
            // the list still shows both keys.
            QCOMPARE(d.messages(), QStringList{"Não há CAIXA aberto! Nenhuma movimentação foi feita."});
            QCOMPARE(codigos(f), (QStringList{"1", "2"}));
            QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE COD_GERAL_ROY_P <> 0"), 0);
        }
        abrirCaixa(Hoje, "100");
        ScriptedDialogs d2;
        TFrmPagRoyalties f;
        mostrar(f);
        QVERIFY(f.selecionarChave("1"));
        d2.answer(true);
        f.Excluir();
        QCOMPARE(d2.messages(), QStringList{Ok});
        // Deleting the paid 40 gives it back as a cash addition in money: 100 + 40 = 140. The
        // entry also leaves the list.
        QCOMPARE(caixa(), QString("140,00"));
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO FROM ADIC_CAIXA"),
                 QStringList{"40|DEVOLUÇÃO DE PAGAMENTO DE ROYALTIES N.º 1 (MADEIRAS SUL)|Dinheiro"});
        QCOMPARE(contaLog("Excluiu Pagamento de Royaltie de CPF -> 1 (MADEIRAS SUL)"), 1);
        QCOMPARE(codigos(f), QStringList{"2"});
        QCOMPARE(extrato(Hoje), caixa());
        // An unpaid entry moves no money.
        d2.answer(true);
        // Entry 2 is unpaid, so its deletion adds no cash and the addition count stays 1. The list
        // is then empty, the totals label is blank and paying is disabled.
        f.Excluir();
        QCOMPARE(caixa(), QString("140,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 1);
        QCOMPARE(codigos(f), QStringList{});
        QCOMPARE(legenda(f, "lblTotalAPagar"), QString());
        QVERIFY(!achar<QPushButton>(&f, "btnEfetuarPagamento")->isEnabled());
        // Deleting twice gives nothing back twice.
        QVERIFY_THROWS_EXCEPTION(RegistroJaExcluido, Royalties::excluir(1, true));
        QCOMPARE(caixa(), QString("140,00"));
    }

    // A month paid here leaves the register with a withdrawal the register itself can't remove,
    // nor the entry's money given back by a deletion here: each is undone only on this screen,
    // which undoes both sides. 500 − (100 + 50) = 350; deleting the 100 entry gives 450.
    void oCaixaNaoDesfazOPagamento()
    {
        TestDatabase t;
        ScriptedDialogs d;
        mesDeMarco();
        abrirCaixa(Hoje, "500");
        QCOMPARE(Royalties::pagarMes(Forn, 3, 1), std::optional<Money>(m("150")));
        QCOMPARE(caixa(), QString("350,00"));
        // The withdrawal carries ORIGEM ROYALTIES, which is how the register recognises a movement
        // it must refuse to undo.
        Sql r("SELECT ID_RET_CAIXA, ORIGEM FROM RET_CAIXA");
        r.exec();
        QVERIFY(r.next());
        QCOMPARE(r.text(1), QString("ROYALTIES"));
        const QString onde = "Esta Movimentação foi Lançada pelo Pagamento de Royalties! "
                             "Para Desfazê-la, Exclua o Pagamento na Tela \"Pagamento de Royalties\".";
        d.clear();
        // The refusal leaves the cash at 350 and both entries still paid today.
        QCOMPARE(Caixa::removerRetirada(r.integer(0)), Caixa::Estorno::Recusado);
        QCOMPARE(d.messages(), QStringList{onde});
        QCOMPARE(caixa(), QString("350,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ROYAULTS_PAGAMENTO WHERE DATA_PAG = :D", {{"D", Hoje}}), 2);

        QCOMPARE(Royalties::excluir(1, true), std::optional<Money>(m("100")));
        QCOMPARE(caixa(), QString("450,00"));
        // The money given back by the deletion is an addition with the same origin, and the
        // register refuses to reverse it too, keeping 450.
        Sql a("SELECT ID_ADIC_CAIXA, ORIGEM FROM ADIC_CAIXA");
        a.exec();
        QVERIFY(a.next());
        QCOMPARE(a.text(1), QString("ROYALTIES"));
        d.clear();
        QCOMPARE(Caixa::estornarEntrada("(R)", a.integer(0)), Caixa::Estorno::Recusado);
        QCOMPARE(d.messages(), QStringList{onde});
        QCOMPARE(caixa(), QString("450,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 1);
        QCOMPARE(extrato(Hoje), caixa());
    }

    void visibilidade()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor(Forn, "MADEIRAS SUL");
        // Entry 1 is hidden because its order 7 is marked in ANULACAO, and entry 4 because its own
        // key is marked. Entry 2 has no order, and entry 3 is a March of another year.
        entrada(1, Forn, QDate(2025, 3, 5), "100", {}, 7);   // its order is deleted
        entrada(2, Forn, QDate(2025, 3, 6), "10", {}, 0);    // typed by hand
        entrada(3, Forn, QDate(2023, 3, 9), "5", {}, 8);     // March of an earlier year
        entrada(4, Forn, QDate(2025, 3, 7), "1000");        // deleted entry
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (7)", {});
        executar("INSERT INTO ANULACAO (COD_GERAL_ROY_P) VALUES (4)", {});
        // A mark that names only a holder hides none of these entries, so the list shows keys 2
        // and 3.
        executar("INSERT INTO ANULACAO (ID_FORNECEDOR) VALUES ('X')", {}); // a mark of another kind
        TFrmPagRoyalties f;
        mostrar(f);
        QCOMPARE(codigos(f), (QStringList{"2", "3"}));
        // Every sort of the combo runs; by holder code and by due date as asked.
        auto* ordem = achar<QComboBox>(&f, "cbOrdem");
        // Going through every sort must raise no dialog at all.
        for (int i = 0; i < ordem->count(); ++i)
            ordem->setCurrentIndex(i);
        QCOMPARE(d.texts(), QStringList());
        // Sort index 3 puts entry 3, whose due date is the earlier one, before entry 2.
        ordem->setCurrentIndex(3);
        QCOMPARE(codigos(f), (QStringList{"3", "2"}));
        QVERIFY(f.selecionarChave("2"));
        // The month total matches month 03 regardless of year, and the hidden entries are left
        // out: 10 + 5 = 15, without the 100 or the 1000.
        QCOMPARE(legenda(f, "lblTotalAPagar"), QString("Total a Pagar no Mês 03: R$ 15,00"));
        abrirCaixa(Hoje, "500");
        // The register is opened only after the screen is shown, and the payment still finds it:
        // 500 − 15 = 485, with keys 2 and 3 paid.
        f.EfetuarPagamento();
        QCOMPARE(caixa(), QString("485,00"));
        QCOMPARE(pagasHoje(), (QStringList{"2", "3"}));
    }

    void filtros()
    {
        TestDatabase t;
        ScriptedDialogs d;
        mesDeMarco();
        // A sixth entry in May has a value with decimals, so the value filter can be tested with a
        // thousands separator.
        entrada(6, Forn, QDate(2025, 5, 1), "1234,56");
        TFrmPagRoyalties f;
        mostrar(f);
        // The month filter ignores the holder and the paid state: month 3 gives keys 1, 2, 3 and 5
        // but not 4 or 6, and the search is logged.
        filtrar(f, "rbMes", "3");
        QCOMPARE(codigos(f), (QStringList{"1", "2", "3", "5"}));
        QCOMPARE(contaLog("Tentou Localizar Pagamento de Royaltie de Mês -> 3"), 1);
        // An empty month clears the filter, so all six rows are back.
        filtrar(f, "rbMes", "");
        QCOMPARE(codigos(f).size(), 6);
        // Anything outside 1 to 12, or not a number, shows the month message and leaves the list
        // as it was.
        for (const char* errado : {"13", "abc", "0"}) {
            filtrar(f, "rbMes", errado);
            QCOMPARE(d.messages().last(), QString("Mês Inválido! Digite um número de 1 a 12."));
        }
        QCOMPARE(codigos(f).size(), 6);
        // The value filter parses the Brazilian format with a thousands separator, so 1.234,56
        // matches only entry 6.
        filtrar(f, "rbValor", "1.234,56");
        QCOMPARE(codigos(f), QStringList{"6"});
        filtrar(f, "rbValor", "12x");
        QCOMPARE(d.messages().last(), QString("Valor Inválido!"));
        // The holder filter matches part of the name, apostrophe included, and finds only the
        // other holder's entry.
        filtrar(f, "rbFornecedor", "D'ÁV");
        QCOMPARE(codigos(f), QStringList{"5"});
        QCOMPARE(contaLog("Tentou Localizar Pagamento de Royaltie de Fornecedor -> D'ÁV"), 1);
        // No description contains this text, so the list is left with no current row.
        filtrar(f, "rbDescricao", "100%");
        QCOMPARE(codigos(f), QStringList{});
        // With no current row nothing can be paid.
        QCOMPARE(legenda(f, "lblTotalAPagar"), QString());
        QVERIFY(!achar<QPushButton>(&f, "btnEfetuarPagamento")->isEnabled());
    }

    void semDireitoDeIncluir()
    {
        TestDatabase t;
        ScriptedDialogs d;
        mesDeMarco();
        abrirCaixa(Hoje, "500");
        // Without the INCLUI right, the totals still show, but paying and adding are disabled.
        Sessao::atual().INCLUI = false;
        TFrmPagRoyalties f;
        mostrar(f);
        QVERIFY(f.selecionarChave("1"));
        QCOMPARE(legenda(f, "lblTotalAPagar"), QString("Total a Pagar no Mês 03: R$ 150,00"));
        QVERIFY(!achar<QPushButton>(&f, "btnEfetuarPagamento")->isEnabled());
        QVERIFY(!achar<QPushButton>(&f, "btnIncluir")->isEnabled());
        // Calling the payment directly, bypassing the disabled button, still withdraws nothing and
        // pays nothing.
        f.EfetuarPagamento();
        QCOMPARE(caixa(), QString("500,00"));
        QVERIFY(pagasHoje().isEmpty());
    }

    void editor()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor(Forn, "MADEIRAS SUL");
        TFrmCadPagRoyalties f("I", 0);
        QCOMPARE(f.windowTitle(), QString("Novo Pagamento"));
        QCOMPARE(achar<QLabel>(&f, "lblCodigo")->text(), QString("O Código será Atribuído Automáticamente"));
        auto* cb = achar<QComboBox>(&f, "cbFornecedor");
        // The checks in their order.
        f.Confirmar();
        cb->setCurrentIndex(cb->findData(Forn));
        f.Confirmar();
        caixa(&f, "edtDescricao")->setText("direitos de março");
        f.Confirmar();
        caixa(&f, "edtValor")->setText("abc");
        f.Confirmar();
        QCOMPARE(d.messages(), (QStringList{"Fornecedor Inválido", "Descrição Inválida", "Valor Inválido!", "Valor Inválido!"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM ROYAULTS_PAGAMENTO"), 0);
        caixa(&f, "edtVencimento")->setText("15/03/2025");
        caixa(&f, "edtValor")->setText("45,50");
        d.answer(true);
        // With a valid holder, description, due date and value, the entry is saved and the dialog
        // asks whether to enter another. Answering yes keeps the editor open.
        f.Confirmar();
        QCOMPARE(d.questions(), QStringList{"Detalhe de Pagamento de Royalties Cadastrado com Sucesso! Deseja Cadastrar Outro?"});
        // The saved row has its description in upper case, the value 45.5, order 0 and no payment
        // date.
        QCOMPARE(linhasDe("SELECT ID_FORNECEDOR, DATA_VENC, TRIM(TIPO), DESCRICAO, VALOR, ID_PEDIDO, DATA_PAG FROM ROYAULTS_PAGAMENTO"),
                 QStringList{Forn + "|2025-03-15|+|DIREITOS DE MARÇO|45.5|0|null"});
        QCOMPARE(contaLog("Incluiu Detalhe de Pagamento de Royalties de Valor -> R$ 45,50 (DIREITOS DE MARÇO)"), 1);
        // Ready for the next one.
        QVERIFY(!f.confirmado());
        // After the yes, the form is cleared for the next entry and the due date goes back to the
        // fixed day.
        QCOMPARE(cb->currentData().toString(), QString());
        QCOMPARE(caixa(&f, "edtDescricao")->text(), QString());
        QCOMPARE(caixa(&f, "edtVencimento")->text(), QString("10/03/2025"));

        // View mode shows the payment date of a paid entry and writes nothing.
        executar("UPDATE ROYAULTS_PAGAMENTO SET DATA_PAG = '2025-03-20'", {});
        const int codigo = linhasDe("SELECT COD_GERAL_ROY_P FROM ROYAULTS_PAGAMENTO").value(0).toInt();
        // Mode "V" shows the payment date of a paid entry and disables confirming, while mode "A"
        // hides that label.
        TFrmCadPagRoyalties v("V", codigo);
        QCOMPARE(v.windowTitle(), QString("Ver Pagamento"));
        QVERIFY(!achar<QLabel>(&v, "lblPagamento")->isHidden());
        QCOMPARE(achar<QLabel>(&v, "lblPagamento")->text(), QString("20/03/2025"));
        QVERIFY(!achar<QPushButton>(&v, "btnConfirmar")->isEnabled());
        TFrmCadPagRoyalties a("A", codigo);
        QVERIFY(achar<QLabel>(&a, "lblPagamento")->isHidden());

        // "Fornecedores" opens the supplier list and reloads the chooser.
        Roteiro roteiro;
        // The scripted supplier screen adds the second holder while it is open, and clicking
        // btnFornecedores reloads the chooser, which then lists that holder after the first
        // position.
        roteiro.telas["FrmFornecedores"] = [](QDialog*) { fornecedor(Autor, "ANA D'ÁVILA"); };
        registrarTelasPagar();
        clicar(&f, "btnFornecedores");
        QCOMPARE(roteiro.abertas, QStringList{"FrmFornecedores"});
        QVERIFY(cb->findData(Autor) > 0);
    }

    void registradaPeloNome()
    {
        // The list screen must be reachable by its class name once the payables screens are
        // registered.
        registrarTelasPagar();
        QVERIFY(telaRegistrada("TFrmPagRoyalties"));
    }
};

QTEST_MAIN(TstRoyalties)
#include "tst_royalties.moc"
