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

const QDate Hoje(2026, 6, 15);

Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

void cliente(const QString& chave)
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA) "
             "VALUES (:K, 'CLIENTE', '0001', 'N', 'N', 'O', 'F')",
             {{"K", chave}});
}

void receber(int id, const QString& chave, const QString& excluido = "N")
{
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, DESCRICAO) VALUES (:R, :K, 'S', :E, 'X')",
             {{"R", id}, {"K", chave}, {"E", excluido}});
}

void linha(int idReceber, const QDate& venc, const char* valor, const QDate& baixa = {}, const QString& computar = "S")
{
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_BAIXA, CREDIARIO, COMPUTAR) "
             "VALUES (:R, :V, :D, :B, 'S', :C)",
             {{"R", idReceber}, {"V", QVariant::fromValue(m(valor))}, {"D", venc},
              {"B", baixa.isValid() ? QVariant(baixa) : QVariant(QMetaType::fromType<QDate>())}, {"C", computar}});
}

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
        QTest::newRow("vencida") << Hoje.addDays(-1) << QDate() << "Atraso";
        QTest::newRow("vence hoje") << Hoje << QDate() << "A Vencer";
        QTest::newRow("futura") << Hoje.addMonths(1) << QDate() << "A Vencer";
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
        QTest::newRow("atraso so em outra conta") << 4 << "A" << "V";
        QTest::newRow("sem vencimento") << 5 << "V" << "V";
    }
    void regraDeSituacao()
    {
        QFETCH(int, caso);
        QFETCH(QString, cliente);
        QFETCH(QString, receber);
        TestDatabase t;
        const QString k = "111.111.111-11";
        ::cliente(k);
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
        }
        // The letters written are those the rule reads for each.
        QCOMPARE(QString(Receber::situacaoCliente(k)), cliente);
        QCOMPARE(QString(Receber::situacaoReceber(1)), receber);
        Receber::atualizarSituacao(k, 1);
        QCOMPARE(situacao("SELECT SITUACAO FROM CLIENTE WHERE ID_CLIENTE = :K", k), cliente);
        QCOMPARE(situacao("SELECT SITUACAO FROM RECEBER WHERE ID_RECEBER = :K", 1), receber);
    }

    // Only open, counted lines of receivables not deleted by their flag.
    void creditoUsado()
    {
        TestDatabase t;
        const QString k = "222.222.222-22";
        cliente(k);
        QCOMPARE(Receber::creditoUsado(k), Money());
        receber(1, k);
        linha(1, Hoje.addMonths(1), "100,00");
        linha(1, Hoje.addMonths(2), "50,00", Hoje);            // settled
        linha(1, Hoje.addMonths(3), "30,00", {}, "N");           // rolled up, no longer counted
        receber(2, k, "S");
        linha(2, Hoje.addMonths(1), "999,00");                  // deleted receivable
        QCOMPARE(Receber::creditoUsado(k), m("100,00"));
    }

    // Distinct numbers from 1, past rows a migration left above the generator, never the
    // same for two workstations; a receivable never confirmed is removed with its lines.
    void numeroDoReceber()
    {
        TestDatabase t;
        QCOMPARE(Receber::novoReceber(), 1);
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO) VALUES (40, 'MIGRADO')", {});
        QCOMPARE(Receber::novoReceber(), 41);
        auto outra = t.openAnother("estacao2");
        const int a = Receber::novoReceber();
        const int b = Receber::novoReceber(*outra);
        QVERIFY(a != b);
        QVERIFY(a > 41 && b > 41);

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
        QCOMPARE(Receber::saldoCrediario(k), m("-600,00"));
        Receber::lancarHistorico(k, 7, '+', m("200,0050"), "PAGAMENTO", Hoje);
        Receber::lancarHistorico(k, 8, '-', m("100,00"), "(CREDIÁRIO)", Hoje);
        QCOMPARE(Receber::saldoCrediario(k), m("-499,995"));
        QCOMPARE(Receber::saldoCrediario("444.444.444-44"), Money());
        QCOMPARE(linhasDe("SELECT ID_PEDIDO || ' ' || TIPO || ' ' || USUARIO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 (QStringList{"7 - MARIA", "7 + MARIA", "8 - MARIA"}));
    }

    void retiradas()
    {
        TestDatabase t;
        const int a = Receber::registrarRetirada(m("80,00"), Receber::RetiradaAutomatica, Receber::CartaoVisa);
        const int b = Receber::registrarRetirada(m("80,00"), Receber::RetiradaAutomatica, Receber::CartaoVisa);
        QVERIFY(Receber::removerRetirada(a));
        QVERIFY(!Receber::removerRetirada(a));
        QCOMPARE(linhasDe("SELECT ID_RET_CAIXA || ' ' || HORA_RET || ' ' || USUARIO FROM RET_CAIXA"),
                 (QStringList{QString::number(b) + " 10:30:15.0000 MARIA"}));
    }
};

QTEST_MAIN(TstReceber)
#include "tst_receber.moc"
