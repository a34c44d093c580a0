// Receivable rules shared by every writer: status letters, credit use, the receivable's
// number, the store-credit history balance and register withdrawals.

#include "Clock.h"
#include "Money.h"
#include "Receber.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

// The fixed day that init sets on the clock and that every due date is counted from.
const QDate Hoje(2026, 6, 15);

// Dereferences the parse result unchecked, so each literal must parse, with a comma as the decimal
// separator.
Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

void cliente(const QString& chave)
{
    // Customers start with status 'O'; tests that need to see a write preset a different letter.
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA) "
             "VALUES (:K, 'CLIENTE', '0001', 'N', 'N', 'O', 'F')",
             {{"K", chave}});
}

// Passing "S" marks the receivable as deleted by its flag.
void receber(int id, const QString& chave, const QString& excluido = "N")
{
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, DESCRICAO) VALUES (:R, :K, 'S', :E, 'X')",
             {{"R", id}, {"K", chave}, {"E", excluido}});
}

// The line is settled only when baixa is valid; otherwise a null QDate is bound. COMPUTAR "N"
// marks a line that is no longer counted.
void linha(int idReceber, const QDate& venc, const char* valor, const QDate& baixa = {}, const QString& computar = "S")
{
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_BAIXA, CREDIARIO, COMPUTAR) "
             "VALUES (:R, :V, :D, :B, 'S', :C)",
             {{"R", idReceber}, {"V", QVariant::fromValue(m(valor))}, {"D", venc},
              {"B", baixa.isValid() ? QVariant(baixa) : QVariant(QMetaType::fromType<QDate>())}, {"C", computar}});
}

// Binds :K as an int or as text to match the key column: customers are keyed by text, receivables
// by number. Returns an empty string when no row matches.
QString situacao(const QString& sql, const QVariant& chave)
{
    Sql q(sql);
    if (chave.typeId() == QMetaType::Int)
        q.bind("K", chave.toInt());
    else
        q.bind("K", chave.toString());
    q.exec();
    return q.next() ? q.text("SITUACAO") : QString();
}

} // namespace

class TstReceber : public QObject {
    Q_OBJECT
private slots:
    // The user MARIA and the time 10:30:15 are what historicoDoCrediario and retiradas expect to
    // find stored.
    void init()
    {
        Sessao::atual().usuario = "MARIA";
        Clock::setFixed(QDateTime(Hoje, QTime(10, 30, 15)));
    }
    void cleanup() { Clock::reset(); }

    void situacaoDaLinha_data()
    {
        QTest::addColumn<QDate>("venc");
        QTest::addColumn<QDate>("baixa");
        QTest::addColumn<QString>("esperado");
        // A line due yesterday is late. A line due today is still "A Vencer", so lateness starts
        // the day after the due date.
        QTest::newRow("vencida") << Hoje.addDays(-1) << QDate() << "Atraso";
        QTest::newRow("vence hoje") << Hoje << QDate() << "A Vencer";
        QTest::newRow("futura") << Hoje.addMonths(1) << QDate() << "A Vencer";
        // Settlement wins whatever the due date.
        QTest::newRow("baixada e vencida") << Hoje.addDays(-30) << Hoje.addDays(-2) << "OK";
    }
    void situacaoDaLinha()
    {
        QFETCH(QDate, venc);
        QFETCH(QDate, baixa);
        QFETCH(QString, esperado);
        QCOMPARE(Receber::textoSituacao(Receber::situacaoLinha(venc, baixa, Hoje)), esperado);
    }

    // The rule for customer and receivable, by what the lines hold.
    void regraDeSituacao_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("receber");
        QTest::newRow("nenhuma aberta") << 0 << "O" << "O";
        QTest::newRow("atrasada") << 1 << "A" << "A";
        QTest::newRow("vence hoje") << 2 << "V" << "V";
        QTest::newRow("aberta so em excluida") << 3 << "O" << "O";
        // The overdue line in receivable 2 makes the customer 'A', while receivable 1 has only a
        // line due in 3 days and stays 'V'.
        QTest::newRow("atraso so em outra conta") << 4 << "A" << "V";
        // A line with no due date counts as open but never as late.
        QTest::newRow("sem vencimento") << 5 << "V" << "V";
        // overdue instalments rolled into the debt balance: late while the balance is open
        QTest::newRow("saldo devedor") << 6 << "A" << "V";
    }
    void regraDeSituacao()
    {
        QFETCH(int, caso);
        QFETCH(QString, cliente);
        QFETCH(QString, receber);
        TestDatabase t;
        const QString k = "111.111.111-11";
        ::cliente(k);
        // Presets 'X' so that the stored letters compared below prove atualizarSituacao wrote
        // them.
        executar("UPDATE CLIENTE SET SITUACAO = 'X' WHERE ID_CLIENTE = :K", {{"K", k}});
        ::receber(1, k);
        switch (caso) {
        case 0:
            linha(1, Hoje.addDays(-5), "100,00", Hoje.addDays(-5));
            break;
        case 1:
            linha(1, Hoje.addDays(-1), "100,00");
            linha(1, Hoje.addMonths(1), "100,00");
            break;
        case 2:
            linha(1, Hoje, "100,00");
            break;
        case 3:
            ::receber(2, k, "S");
            linha(2, Hoje.addDays(-10), "100,00");
            break;
        case 4:
            ::receber(2, k);
            linha(1, Hoje.addDays(3), "100,00");
            linha(2, Hoje.addDays(-3), "100,00");
            break;
        case 5:
            linha(1, QDate(), "100,00");
            break;
        case 6:
            // The debt-balance line is settled, not counted and flagged SALDO_DEVEDOR, and
            // RESTANTE 100 has been owed for 20 days. The customer is therefore late, while
            // receivable 1's only open line is due in 10 days, giving 'V'.
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, COMPUTAR, "
                     "CREDIARIO, USUARIO, SALDO_DEVEDOR) VALUES (1, 100, :D, :D, :D, :F, 'N', 'S', 'SISTEMA', 'S')",
                     {{"D", Hoje.addDays(-20)}, {"F", Receber::DividaRestante}});
            executar("UPDATE CLIENTE SET RESTANTE = 100, DATA_SALDO = :D WHERE ID_CLIENTE = :K", {{"D", Hoje.addDays(-20)}, {"K", k}});
            linha(1, Hoje.addDays(10), "100,00");
            break;
        }
        // The letters written are those the rule reads for each.
        QCOMPARE(QString(Receber::situacaoCliente(k)), cliente);
        QCOMPARE(QString(Receber::situacaoReceber(1)), receber);
        Receber::atualizarSituacao(k, 1);
        QCOMPARE(situacao("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE = :K", k), cliente);
        QCOMPARE(situacao("SELECT SITUACAO FROM RECEBER WHERE ID_RECEBER = :K", 1), receber);
    }

    // The customer's letter read from their receivables not marked 'O' is the one the
    // statement over their whole history gives, whatever the writers did before: each step
    // below is followed by the status update its writer makes.
    void situacaoDoClienteIgualAHistoriaToda_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("sem contas") << 0 << "O";
        QTest::newRow("so pagas") << 1 << "O";
        QTest::newRow("aberta a vencer") << 2 << "V";
        QTest::newRow("aberta vencida") << 3 << "A";
        QTest::newRow("excluida com aberta") << 4 << "O";
        QTest::newRow("paga e reaberta") << 5 << "A";
        QTest::newRow("varias misturadas") << 6 << "V";
        QTest::newRow("letra antiga venceu") << 7 << "A";
        QTest::newRow("letra desconhecida") << 8 << "V";
        QTest::newRow("ultima aberta paga") << 9 << "O";
        QTest::newRow("sem letra") << 10 << "A";
        QTest::newRow("letra em branco") << 11 << "V";
    }
    void situacaoDoClienteIgualAHistoriaToda()
    {
        QFETCH(int, caso);
        QFETCH(QString, esperado);
        TestDatabase t;
        const QString k = "333.333.333-33";
        ::cliente(k);
        // Presets '?' so that every case must overwrite it, including the one with no receivables.
        executar("UPDATE CLIENTE SET SITUACAO = '?' WHERE ID_CLIENTE = :K", {{"K", k}});
        // Another customer's open lines never count.
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA) "
                 "VALUES ('444.444.444-44', 'OUTRO', '0002', 'N', 'N', 'O', 'F')",
                 {});
        ::receber(90, "444.444.444-44");
        // The other customer is 40 days overdue and written 'A'; the final check requires that
        // letter to be left untouched.
        linha(90, Hoje.addDays(-40), "10,00");
        Receber::atualizarSituacao("444.444.444-44", 90);

        // Each helper writes a receivable with one line, settled on its due date or left open, and
        // then runs the status update its writer would.
        const auto paga = [&](int id, int dias) {
            ::receber(id, k);
            linha(id, Hoje.addDays(dias), "10,00", Hoje.addDays(dias));
            Receber::atualizarSituacao(k, id);
        };
        const auto aberta = [&](int id, int dias) {
            ::receber(id, k);
            linha(id, Hoje.addDays(dias), "10,00");
            Receber::atualizarSituacao(k, id);
        };
        switch (caso) {
        case 0:
            // With no receivables, the update with receivable 0 must still write 'O' over '?'.
            Receber::atualizarSituacao(k, 0);
            break;
        case 1:
            for (int i = 1; i <= 3; ++i)
                paga(i, -30 * i);
            break;
        case 2:
            paga(1, -60);
            aberta(2, 10);
            break;
        case 3:
            aberta(1, -5);
            paga(2, -1);
            break;
        case 4:
            paga(1, -60);
            aberta(2, -5);
            executar("UPDATE RECEBER SET EXCLUIDO = 'S' WHERE ID_RECEBER = 2", {});
            Receber::atualizarSituacao(k, 2);
            break;
        case 5:
            paga(1, -60);
            paga(2, -3);
            // The paid receivable reads 'O' before its line is reopened 3 days overdue.
            QCOMPARE(situacao("SELECT SITUACAO FROM RECEBER WHERE ID_RECEBER = :K", 2), QString("O"));
            executar("UPDATE RECEBER_DETALHE SET DATA_BAIXA = NULL, DATA_PAG = NULL WHERE ID_RECEBER = 2", {});
            Receber::atualizarSituacao(k, 2);
            break;
        case 6:
            for (int i = 1; i <= 5; ++i)
                paga(i, -10 * i);
            aberta(6, -8);  // deleted below
            executar("UPDATE RECEBER SET EXCLUIDO = 'S' WHERE ID_RECEBER = 6", {});
            Receber::atualizarSituacao(k, 6);
            aberta(7, -20);  // rolled into the debt: closed, its letter left as it was
            // Receivable 7's lines are closed with no status update, so it keeps the 'A' written
            // by aberta. The expected 'V' requires that stale letter not to make the customer
            // late.
            executar("UPDATE RECEBER_DETALHE SET DATA_BAIXA = DATA_VENC, DATA_PAG = DATA_VENC, COMPUTAR = 'N' "
                     "WHERE ID_RECEBER = 7", {});
            aberta(8, 30);
            // A settled line is added to receivable 8 after its update. Its other line, due in 30
            // days, keeps the customer at 'V'.
            linha(8, Hoje.addDays(60), "10,00", Hoje);
            break;
        case 7:
            // Written 'V' a month ago; its instalment is overdue today.
            Clock::setFixed(QDateTime(Hoje.addMonths(-1), QTime(9, 0)));
            aberta(1, -5);
            Clock::setFixed(QDateTime(Hoje, QTime(10, 30, 15)));
            // This update runs at today's date and must find receivable 1's line overdue even
            // though its stored letter is still 'V'.
            paga(2, -1);
            QCOMPARE(situacao("SELECT SITUACAO FROM RECEBER WHERE ID_RECEBER = :K", 1), QString("V"));
            break;
        case 8:
        case 11:
            // A row brought from elsewhere with a letter of its own.
            paga(1, -60);
            ::receber(2, k);
            linha(2, Hoje.addDays(5), "10,00");
            // Case 8 writes the unknown letter 'X' and case 11 writes an empty one. The open line
            // due in 5 days must still count, giving 'V'.
            executar("UPDATE RECEBER SET SITUACAO = :S WHERE ID_RECEBER = 2", {{"S", caso == 8 ? "X" : ""}});
            paga(3, -2);
            break;
        case 10:
            // A row never given a letter (an import, a sale never confirmed).
            paga(1, -60);
            ::receber(2, k);
            linha(2, Hoje.addDays(-9), "10,00");
            paga(3, -2);
            break;
        case 9:
            paga(1, -60);
            aberta(2, -5);
            // Paying the last open line today leaves nothing open, giving 'O'.
            executar("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :H, DATA_PAG = :H WHERE ID_RECEBER = 2", {{"H", Hoje}});
            Receber::atualizarSituacao(k, 2);
            break;
        }
        // The letter is the one the last writer left.
        QCOMPARE(QString(Receber::situacaoCliente(k)), esperado);
        QCOMPARE(situacao("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE = :K", k), esperado);
        QCOMPARE(situacao("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE = :K", "444.444.444-44"), QString("A"));
    }

    // Only open, counted lines of receivables not deleted by their flag.
    void creditoUsado()
    {
        TestDatabase t;
        const QString k = "222.222.222-22";
        cliente(k);
        // A customer with no receivables has used zero credit.
        QCOMPARE(Receber::creditoUsado(k), Money());
        receber(1, k);
        linha(1, Hoje.addMonths(1), "100,00");
        linha(1, Hoje.addMonths(2), "50,00", Hoje);            // settled
        linha(1, Hoje.addMonths(3), "30,00", {}, "N");           // rolled up, no longer counted
        receber(2, k, "S");
        linha(2, Hoje.addMonths(1), "999,00");                  // deleted receivable
        // Of the four lines, only the 100,00 one is open, counted and in a receivable that is not
        // deleted. The settled 50,00, the uncounted 30,00 and the 999,00 in the deleted receivable
        // are all left out.
        QCOMPARE(Receber::creditoUsado(k), m("100,00"));
    }

    // Distinct numbers from 1, past rows a migration left above the generator, never the
    // same for two workstations; a receivable never confirmed is removed with its lines.
    void numeroDoReceber()
    {
        TestDatabase t;
        // An empty table gives 1. After a row is inserted directly with id 40, the next number is
        // 41.
        QCOMPARE(Receber::novoReceber(), 1);
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO) VALUES (40, 'MIGRADO')", {});
        QCOMPARE(Receber::novoReceber(), 41);
        auto outra = t.openAnother("estacao2");
        const int a = Receber::novoReceber();
        const int b = Receber::novoReceber(*outra);
        QVERIFY(a != b);
        // Both are above 41 because 41 was already handed out.
        QVERIFY(a > 41 && b > 41);

        // Gives the unconfirmed number a line, so discarding it must remove the line and leave no
        // RECEBER row.
        linha(a, Hoje, "10,00");
        QVERIFY(Receber::descartarNovo(a));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R", {{"R", a}}), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R", {{"R", a}}), 0);
        QVERIFY(!Receber::descartarNovo(40)); // a complete receivable stays
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = 40"), 1);
    }

    // The first debt stores minus its value; later rows build on the last balance.
    void historicoDoCrediario()
    {
        TestDatabase t;
        const QString k = "333.333.333-33";
        Receber::lancarHistorico(k, 7, '-', m("600,00"), "(CREDIÁRIO)", Hoje);
        // The first debt of 600,00 is stored as its negative.
        QCOMPARE(Receber::saldoCrediario(k), m("-600,00"));
        Receber::lancarHistorico(k, 7, '+', m("200,0050"), "PAGAMENTO", Hoje);
        Receber::lancarHistorico(k, 8, '-', m("100,00"), "(CREDIÁRIO)", Hoje);
        // The balance works out as -600 + 200,0050 - 100 = -499,995, so the fourth decimal place
        // of the payment is kept.
        QCOMPARE(Receber::saldoCrediario(k), m("-499,995"));
        // A customer with no history has a zero balance.
        QCOMPARE(Receber::saldoCrediario("444.444.444-44"), Money());
        // Each row records the order, the sign and the session user, in the order the rows were
        // written.
        QCOMPARE(linhasDe("SELECT ID_PEDIDO || ' ' || TIPO || ' ' || USUARIO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 (QStringList{"7 - MARIA", "7 + MARIA", "8 - MARIA"}));
    }

    void retiradas()
    {
        TestDatabase t;
        // Two identical withdrawals receive distinct ids.
        const int a = Receber::registrarRetirada(m("80,00"), Receber::RetiradaAutomatica, Receber::CartaoVisa);
        const int b = Receber::registrarRetirada(m("80,00"), Receber::RetiradaAutomatica, Receber::CartaoVisa);
        QVERIFY(Receber::removerRetirada(a));
        // A second removal of the same id reports failure.
        QVERIFY(!Receber::removerRetirada(a));
        // Only b remains, stamped with the fixed clock time as the database renders it and with
        // the session user.
        QCOMPARE(linhasDe("SELECT ID_RET_CAIXA || ' ' || HORA_RET || ' ' || USUARIO FROM RET_CAIXA"),
                 (QStringList{QString::number(b) + " 10:30:15.0000 MARIA"}));
    }
};

QTEST_MAIN(TstReceber)
#include "tst_receber.moc"
