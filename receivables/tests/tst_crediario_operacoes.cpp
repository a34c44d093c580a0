// The store-credit desk's operations on the database: the credit gate, refinancing of the debt
// balance or of one instalment, collection contacts, the letter and the statement, and the
// cancellation of a credit sale or of one instalment.

#include "Clock.h"
#include "Crediario.h"
#include "CrediarioOperacoes.h"
#include "CrediarioPapeis.h"
#include "FixturesCrediario.h"
#include "Money.h"
#include "PasswordHash.h"
#include "Receber.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

using namespace crediario;


void cliente(const char* restante = "0,00", const QDate& desde = QDate(), const QString& spc = "N")
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE, RESTANTE, "
             "DATA_SALDO, FONE_1, CIDADE, ESTADO) VALUES (:K, 'MARIA', '0001', 'N', :S, 'V', 'F', 0, :R, :D, '3333-4444', "
             "'CURITIBA', 'PR')",
             {{"K", K}, {"S", spc}, {"R", QVariant::fromValue(m(restante))}, {"D", desde.isValid() ? QVariant(desde) : QVariant(QMetaType(QMetaType::QDate))}});
}

void receber(int id, int pedido = 0, const char* valor = "300,00")
{
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, DESCRICAO, ID_PEDIDO, VALOR, SITUACAO) "
             "VALUES (:R, :K, 'S', 'N', '(CREDIÁRIO)', :P, :V, 'V')",
             {{"R", id}, {"K", K}, {"P", pedido}, {"V", QVariant::fromValue(m(valor))}});
}


void solicitada(int id, const QString& forma = "Dinheiro", int talao = 0)
{
    executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, FORMA_PAG = :F, TALAO = :T WHERE ID_RECEBER_DETALHE = :K",
             {{"D", Hoje}, {"F", forma}, {"T", talao}, {"K", id}});
}

void baixada(int id)
{
    executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, DATA_BAIXA = :D, FORMA_PAG = 'Dinheiro' WHERE ID_RECEBER_DETALHE = :K",
             {{"D", Hoje.addDays(-30)}, {"K", id}});
}

void parametros(const QString& coluna, const QVariant& valor)
{
    executar(comNomes("UPDATE PARAMETROS SET %1 = :V", {coluna}), {{"V", valor}});
    tParametros().carregar();
}

bool tem(const ReportContent& r, ReportLine::Kind tipo, const QStringList& celulas)
{
    for (const ReportLine& l : r.lines)
        if (l.kind == tipo && l.cells == celulas)
            return true;
    return false;
}

QString situacaoCliente() { return linhasDe("SELECT TRIM(SITUACAO) FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}).value(0); }

} // namespace

class TstCrediarioOperacoes : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Sessao::atual().usuario = "ANA";
        Sessao::atual().ACESSO_TOTAL = true;
        Sessao::atual().PARAMETROS = false;
        Clock::setFixed(QDateTime(Hoje, QTime(10, 0)));
    }
    void cleanup()
    {
        Clock::reset();
        tParametros().limpar();
    }

    // The rules refuse in their order: overdue first, then the credit bureau, then the debt
    // balance; a request without settlement still counts as overdue, a line due today does not.
    void portao_data()
    {
        QTest::addColumn<int>("vencimento");      // days from today; 99 = no instalment
        QTest::addColumn<QString>("estado");      // "", "solicitada", "baixada"
        QTest::addColumn<QString>("spc");
        QTest::addColumn<QString>("restante");
        QTest::addColumn<int>("esperado");
        QTest::newRow("atraso antes do SPC e do saldo") << -1 << "" << "S" << "50,00" << int(Crediario::Bloqueio::Atraso);
        QTest::newRow("solicitada e não baixada") << -1 << "solicitada" << "N" << "0,00" << int(Crediario::Bloqueio::Atraso);
        QTest::newRow("baixada não conta") << -1 << "baixada" << "N" << "0,00" << int(Crediario::Bloqueio::Nenhum);
        QTest::newRow("vence hoje") << 0 << "" << "N" << "0,00" << int(Crediario::Bloqueio::Nenhum);
        QTest::newRow("SPC antes do saldo") << 99 << "" << "S" << "50,00" << int(Crediario::Bloqueio::Spc);
        QTest::newRow("saldo devedor") << 99 << "" << "N" << "50,00" << int(Crediario::Bloqueio::Restante);
    }
    void portao()
    {
        QFETCH(int, vencimento);
        QFETCH(QString, estado);
        QFETCH(QString, spc);
        QFETCH(QString, restante);
        QFETCH(int, esperado);
        TestDatabase t;
        cliente(restante.toLatin1().constData(), Hoje.addDays(-5), spc);
        if (vencimento != 99) {
            receber(1);
            const int p = parcela(1, Hoje.addDays(vencimento), "100,00");
            if (estado == "solicitada")
                solicitada(p);
            else if (estado == "baixada")
                baixada(p);
        }
        const Crediario::Bloqueio b = Crediario::bloqueioCompra(K, Hoje);
        QCOMPARE(int(b), esperado);
        if (b == Crediario::Bloqueio::Atraso)
            QCOMPARE(Crediario::mensagemBloqueio(b),
                     QString("Não está permitido Incluir Novas Contas para Este Cliente! Existem Dívidas em Atraso!"));
    }

    // The supervisor's password is checked against its hash, and every attempt is audited.
    void acessoEspecialAuditado()
    {
        TestDatabase t;
        parametros("ACESSO_ESPECIAL", PasswordHash::make("CHEFE"));
        QVERIFY(!Crediario::acessoEspecial("CHEF", "(C0001) MARIA"));
        QVERIFY(Crediario::acessoEspecial("CHEFE", "(C0001) MARIA"));
        QCOMPARE(logs(), (QStringList{"Senha de Acesso Especial Incorreta no Crediário -> (C0001) MARIA",
                                      "Liberou Acesso Especial no Crediário -> (C0001) MARIA"}));
        parametros("ACESSO_ESPECIAL", QString());
        QVERIFY(!Crediario::acessoEspecial("", "(C0001) MARIA"));
        // A password an older database keeps in clear: matched as typed (the box types capitals).
        parametros("ACESSO_ESPECIAL", "CHEFE");
        QVERIFY(Crediario::acessoEspecial("CHEFE", "(C0001) MARIA"));
        QVERIFY(!Crediario::acessoEspecial("CHEF", "(C0001) MARIA"));
        parametros("ACESSO_ESPECIAL", "chefe");
        QVERIFY(!Crediario::acessoEspecial("CHEFE", "(C0001) MARIA"));
    }

    // 1.000,00 rolled up 30 days ago at 3 % a month: the balance with interest up to today is
    // 1.030,00. The plan's interest is counted once, on the 1.000,00 from the balance's date to
    // the last instalment; what was earned up to today is part of it. The instalments add up to
    // the total, the last one taking the rounding.
    void refinanciaSaldoDevedor()
    {
        TestDatabase t;
        parametros("TAXA_JUROS", QVariant::fromValue(m("3,00")));
        parametros("SALDO_DEVEDOR_AUTOMATICO", "S");
        cliente("1.000,00", Hoje.addDays(-30));
        QCOMPARE(Crediario::saldoComJuros(m("1.000,00"), m("3,00"), Hoje.addDays(-30), Hoje).format(), QString("1.030,00"));

        // Three instalments from a month ahead: 122 days (16/05 to 15/09) on 1.000,00, of which
        // 30 up to today.
        Crediario::Refinanciamento r{m("1.000,00"), Money(), m("3,00"), 3, Hoje.addMonths(1), Hoje.addDays(-30)};
        Crediario::Calculo c = Crediario::calcular(r, Hoje);
        QVERIFY(c.valido);
        QCOMPARE(c.ultima, QDate(2026, 9, 15));
        QCOMPARE(c.juros.format(), QString("122,00"));
        QCOMPARE(c.jurosAteHoje.format(), QString("30,00"));
        QCOMPARE(c.total.format(), QString("1.122,00"));
        QCOMPARE(c.novaDivida.format(), QString("122,00"));
        QCOMPARE(c.parcela.format(), QString("374,00"));
        // A down payment of 400,00: the 30,00 up to today on the whole debt, then 600,00 x 3 %
        // / 30 x 92 days = 55,20 from today.
        r.entrada = m("400,00");
        c = Crediario::calcular(r, Hoje);
        QCOMPARE(c.juros.format(), QString("85,20"));
        QCOMPARE(c.total.format(), QString("1.085,20"));
        QCOMPARE(c.parcela.format(), QString("228,40"));
        // A down payment up to the amount owed today, not above; a first date in the past or
        // no instalments: nothing.
        r.entrada = m("1.030,00");
        QVERIFY(Crediario::calcular(r, Hoje).valido);
        r.entrada = m("1.030,01");
        QVERIFY(!Crediario::calcular(r, Hoje).valido);
        r.entrada = Money();
        r.primeira = Hoje.addDays(-1);
        QVERIFY(!Crediario::calcular(r, Hoje).valido);

        // Five days later a month ahead: 127 days, 1.127,00 in three of 375,67 / 375,67 / 375,66.
        Crediario::ConclusaoRefinanciamento conc;
        conc.idCliente = K;
        conc.dados = {m("1.000,00"), Money(), m("3,00"), 3, QDate(2026, 7, 20), Hoje.addDays(-30)};
        conc.saldoDevedor = true;
        conc.restanteLido = m("999,00");   // the desk read another balance: refused, nothing written
        QCOMPARE(Crediario::concluirRefinanciamento(conc, Hoje).recusa,
                 QString("O Saldo Devedor deste Cliente foi Alterado! Abra o Cliente Novamente."));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);

        conc.restanteLido = m("1.000,00");
        const Crediario::ResultadoRefinanciamento res = Crediario::concluirRefinanciamento(conc, Hoje);
        QVERIFY(res.recusa.isEmpty());
        QCOMPARE(linhasDe("SELECT DESCRICAO, CAST(VALOR AS VARCHAR(20)), ID_PEDIDO, TRIM(CREDIARIO), TRIM(SITUACAO) FROM RECEBER WHERE ID_RECEBER = :R", {{"R", res.idReceber}}),
                 QStringList{"Refinanciamento de Saldo Devedor|1127.00|0|S|V"});
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)), DATA_VENC, TRIM(COMPUTAR), USUARIO FROM RECEBER_DETALHE WHERE ID_RECEBER = :R ORDER BY ID_RECEBER_DETALHE",
                          {{"R", res.idReceber}}),
                 (QStringList{"375.67|2026-07-20|S|ANA", "375.67|2026-08-20|S|ANA", "375.66|2026-09-20|S|ANA"}));
        QCOMPARE(linhasDe("SELECT CAST(RESTANTE AS VARCHAR(20)), DATA_SALDO, TRIM(SITUACAO) FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}), QStringList{"0.00|null|V"});
        // The balance was debt already: the history adds only the plan's interest.
        QCOMPARE(linhasDe("SELECT TRIM(TIPO), CAST(VALOR AS VARCHAR(20)), DESCRICAO, ID_PEDIDO, CAST(SALDO AS VARCHAR(20)) FROM HISTORICO_CREDIARIO"),
                 QStringList{"-|127.0000|Refinanciamento de Saldo Devedor|0|-1127.0000"});
    }

    // 2.000,00 owed since 10/03 at 2 % a month, refinanced on 09/04 in one instalment due
    // 09/05 with no down payment: 60 days of interest on the 2.000,00, 80,00, once.
    void jurosContadosUmaVez()
    {
        const QDate hoje(2026, 4, 9);
        const Crediario::Calculo c = Crediario::calcular({m("2.000,00"), Money(), m("2,00"), 1, QDate(2026, 5, 9), QDate(2026, 3, 10)}, hoje);
        QVERIFY(c.valido);
        QCOMPARE(c.juros.format(), QString("80,00"));
        QCOMPARE(c.jurosAteHoje.format(), QString("40,00"));
        QCOMPARE(c.total.format(), QString("2.080,00"));
        QCOMPARE(c.parcela.format(), QString("2.080,00"));
        // With no date for the debt the interest runs from today.
        const Crediario::Calculo semData = Crediario::calcular({m("2.000,00"), Money(), m("2,00"), 1, QDate(2026, 5, 9), QDate()}, hoje);
        QCOMPARE(semData.total.format(), QString("2.040,00"));
    }

    // A debt balance of 2.000,00 since 10/03/2026 at 2 % a month, refinanced on 09/05/2026
    // (60 days: 80,00, the desk shows 2.080,00) in one instalment due 09/06: up to today the
    // whole debt earns, from today on only what the down payment leaves of it, for 31 days;
    // the down payment may take all the desk shows. Without the interest up to today the down
    // payment counts from the debt's date, as before. The history adds what the plan adds and
    // ends at minus what is owed.
    void refinanciamentoComEntrada_data()
    {
        QTest::addColumn<QString>("entrada");
        QTest::addColumn<bool>("comJuros");
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("recusa");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QStringList>("parcelas");
        QTest::addColumn<QString>("historico");
        QTest::newRow("sem entrada") << "0,00" << true << 1 << "" << "2121.33" << QStringList{"2121.33|2026-06-09"}
                                     << "-|121.3300|-2121.3300";
        // 80,00 + 1.000,00 x 2 % / 30 x 31 = 20,6667
        QTest::newRow("entrada de 1.000,00") << "1.000,00" << true << 1 << "" << "2100.67"
                                             << QStringList{"1000.00|2026-05-09", "1100.67|2026-06-09"}
                                             << "-|100.6700|-2100.6700";
        QTest::newRow("entrada de 2.000,00") << "2.000,00" << true << 1 << "" << "2080.00"
                                             << QStringList{"2000.00|2026-05-09", "80.00|2026-06-09"}
                                             << "-|80.0000|-2080.0000";
        QTest::newRow("entrada do valor mostrado") << "2.080,00" << true << 1 << "" << "2080.00"
                                                   << QStringList{"2080.00|2026-05-09"} << "-|80.0000|-2080.0000";
        // A cent left in three instalments: the two of nothing are not written.
        QTest::newRow("entrada de 2.079,99 em três") << "2.079,99" << true << 3 << "" << "2080.00"
                                                     << QStringList{"2079.99|2026-05-09", "0.01|2026-08-09"}
                                                     << "-|80.0000|-2080.0000";
        QTest::newRow("entrada acima do mostrado") << "2.080,01" << true << 1 << "Dados do Refinanciamento Incorretos!" << ""
                                                   << QStringList{} << "";
        // Without the interest up to today: 1.000,00 x 2 % / 30 x 91 = 60,6667.
        QTest::newRow("sem juros até hoje") << "1.000,00" << false << 1 << "" << "2060.67"
                                            << QStringList{"1000.00|2026-05-09", "1060.67|2026-06-09"}
                                            << "-|60.6700|-2060.6700";
        QTest::newRow("sem juros até hoje: entrada acima da dívida")
            << "2.000,01" << false << 1 << "Dados do Refinanciamento Incorretos!" << "" << QStringList{} << "";
    }
    void refinanciamentoComEntrada()
    {
        QFETCH(QString, entrada);
        QFETCH(bool, comJuros);
        QFETCH(int, n);
        QFETCH(QString, recusa);
        QFETCH(QString, total);
        QFETCH(QStringList, parcelas);
        QFETCH(QString, historico);
        TestDatabase t;
        const QDate hoje(2026, 5, 9), desde(2026, 3, 10);
        Clock::setFixed(QDateTime(hoje, QTime(10, 0)));
        parametros("TAXA_JUROS", QVariant::fromValue(m("2,00")));
        parametros("SALDO_DEVEDOR_AUTOMATICO", "S");
        cliente("2.000,00", desde);
        QCOMPARE(Crediario::saldoComJuros(m("2.000,00"), m("2,00"), desde, hoje).format(), QString("2.080,00"));
        Crediario::ConclusaoRefinanciamento c;
        c.idCliente = K;
        c.dados = {m("2.000,00"), *Money::parse(entrada), m("2,00"), n, QDate(2026, 6, 9), desde, comJuros};
        c.restanteLido = m("2.000,00");
        if (comJuros) // the amount the panel shows whatever the down payment
            QCOMPARE((c.dados.valor + Crediario::calcular(c.dados, hoje).jurosAteHoje).format(), QString("2.080,00"));
        const Crediario::ResultadoRefinanciamento r = Crediario::concluirRefinanciamento(c, hoje);
        QCOMPARE(r.recusa, recusa);
        if (!recusa.isEmpty()) {
            QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
            QCOMPARE(linhasDe("SELECT CAST(RESTANTE AS VARCHAR(20)) FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}), QStringList{"2000.00"});
            return;
        }
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)) FROM RECEBER WHERE ID_RECEBER = :R", {{"R", r.idReceber}}),
                 QStringList{total});
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)), DATA_VENC FROM RECEBER_DETALHE WHERE ID_RECEBER = :R "
                          "ORDER BY DATA_VENC",
                          {{"R", r.idReceber}}),
                 parcelas);
        QCOMPARE(linhasDe("SELECT TRIM(TIPO), CAST(VALOR AS VARCHAR(20)), CAST(SALDO AS VARCHAR(20)) FROM HISTORICO_CREDIARIO"),
                 QStringList{historico});
        QCOMPARE(linhasDe("SELECT CAST(RESTANTE AS VARCHAR(20)) FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}), QStringList{"0.00"});
    }

    // A credit sale of 900,00 in 500,00 and 400,00; the 500,00 falls due unpaid and rolls into
    // the debt balance at a session start; refinanced in three at 0 %, the customer still owes
    // 900,00 and the history says so. Refinancing the one instalment (mode 'N') likewise. At
    // 2 % in one instalment due 14/08: 500,00 x 2 % / 30 x 80 days (from 26/05) = 26,6667, a
    // plan of 526,67, and only those 26,67 are new debt.
    void historicoDoRefinanciamento_data()
    {
        QTest::addColumn<bool>("saldoDevedor");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<int>("parcelas");
        QTest::addColumn<QDate>("primeira");
        QTest::addColumn<QStringList>("plano");
        QTest::addColumn<QString>("devido");
        QTest::addColumn<QString>("historico");
        const QStringList tres{"166.67", "166.67", "166.66"};
        QTest::newRow("saldo devedor a 0 %") << true << "0,00" << 3 << Hoje.addMonths(1) << tres << "900.00" << "-|0.0000|-900.0000";
        QTest::newRow("uma parcela a 0 %") << false << "0,00" << 3 << Hoje.addMonths(1) << tres << "900.00" << "-|0.0000|-900.0000";
        QTest::newRow("saldo devedor a 2 %") << true << "2,00" << 1 << QDate(2026, 8, 14) << QStringList{"526.67"} << "926.67"
                                             << "-|26.6700|-926.6700";
        QTest::newRow("uma parcela a 2 %") << false << "2,00" << 1 << QDate(2026, 8, 14) << QStringList{"526.67"} << "926.67"
                                           << "-|26.6700|-926.6700";
    }
    void historicoDoRefinanciamento()
    {
        QFETCH(bool, saldoDevedor);
        QFETCH(QString, taxa);
        QFETCH(int, parcelas);
        QFETCH(QDate, primeira);
        QFETCH(QStringList, plano);
        QFETCH(QString, devido);
        QFETCH(QString, historico);
        TestDatabase t;
        const Money t0 = *Money::parse(taxa);
        parametros("TAXA_JUROS", QVariant::fromValue(t0));
        parametros("SALDO_DEVEDOR_AUTOMATICO", saldoDevedor ? "S" : "N");
        cliente();
        receber(1, 0, "900,00");
        const int vencida = parcela(1, Hoje.addDays(-20), "500,00");
        parcela(1, Hoje.addDays(10), "400,00");
        Receber::lancarHistorico(K, 0, u'-', m("900,00"), "(CREDIÁRIO)", Hoje.addDays(-50));
        Crediario::ConclusaoRefinanciamento c;
        c.idCliente = K;
        c.saldoDevedor = saldoDevedor;
        if (saldoDevedor) {
            QCOMPARE(Crediario::saldoDevedorAutomatico(Hoje).total.format(), QString("500,00"));
            c.restanteLido = m("500,00");
        } else {
            c.idDetalhe = vencida;
        }
        c.dados = {m("500,00"), Money(), t0, parcelas, primeira, Hoje.addDays(-20)};
        const Crediario::ResultadoRefinanciamento r = Crediario::concluirRefinanciamento(c, Hoje);
        QVERIFY(r.recusa.isEmpty());
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R ORDER BY ID_RECEBER_DETALHE", {{"R", r.idReceber}}),
                 plano);
        QCOMPARE(linhasDe("SELECT CAST(SUM(D.VALOR) AS VARCHAR(20)) FROM RECEBER_DETALHE D WHERE D.DATA_BAIXA IS NULL"), QStringList{devido});
        QCOMPARE(linhasDe("SELECT TRIM(TIPO), CAST(VALOR AS VARCHAR(20)), CAST(SALDO AS VARCHAR(20)) FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 (QStringList{"-|900.0000|-900.0000", historico}));
    }

    // A down payment is due today and bears no interest; with it equal to the amount only the
    // down payment is written.
    void entradaSemJuros()
    {
        TestDatabase t;
        parametros("TAXA_JUROS", QVariant::fromValue(m("3,00")));
        cliente("500,00", Hoje);
        Crediario::ConclusaoRefinanciamento c;
        c.idCliente = K;
        c.dados = {m("500,00"), m("500,00"), m("3,00"), 4, Hoje.addMonths(1), Hoje};
        c.restanteLido = m("500,00");
        const Crediario::ResultadoRefinanciamento r = Crediario::concluirRefinanciamento(c, Hoje);
        QVERIFY(r.recusa.isEmpty());
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)), DATA_VENC FROM RECEBER_DETALHE"), QStringList{"500.00|2026-06-15"});
    }

    // One overdue instalment refinanced: it is closed as refinanced, the new plan carries it
    // with its interest, and the customer's rolled-up balance stays as it was.
    void refinanciaUmaParcela()
    {
        TestDatabase t;
        parametros("TAXA_JUROS", QVariant::fromValue(m("3,00")));
        parametros("SALDO_DEVEDOR_AUTOMATICO", "N");
        cliente("200,00", Hoje.addDays(-40));
        receber(1);
        const int atrasada = parcela(1, Hoje.addDays(-10), "100,00");
        parcela(1, Hoje.addDays(20), "100,00");
        Crediario::ConclusaoRefinanciamento c;
        c.idCliente = K;
        c.saldoDevedor = false;
        c.idDetalhe = atrasada;
        // 100,00 from its due date ten days ago to the last instalment: 71 days, 7,10.
        c.dados = {m("100,00"), Money(), m("3,00"), 2, Hoje.addMonths(1), Hoje.addDays(-10)};
        const Crediario::ResultadoRefinanciamento r = Crediario::concluirRefinanciamento(c, Hoje);
        QVERIFY(r.recusa.isEmpty());
        QCOMPARE(linhasDe("SELECT TRIM(COMPUTAR), DATA_PAG, DATA_BAIXA, USUARIO, FORMA_PAG, TALAO FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K",
                          {{"K", atrasada}}),
                 QStringList{"N|2026-06-05|2026-06-05|SISTEMA|Refinanciamento de Parcela|0"});
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R ORDER BY ID_RECEBER_DETALHE", {{"R", r.idReceber}}),
                 (QStringList{"53.55", "53.55"}));
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)) FROM RECEBER WHERE ID_RECEBER = :R", {{"R", r.idReceber}}), QStringList{"107.10"});
        QCOMPARE(linhasDe("SELECT CAST(RESTANTE AS VARCHAR(20)), DATA_SALDO, TRIM(SITUACAO) FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}), QStringList{"200.00|2026-05-06|A"});   // the balance it still owes is overdue
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO) FROM RECEBER WHERE ID_RECEBER = 1"), QStringList{"V"});
        // The same instalment cannot be refinanced twice.
        QCOMPARE(Crediario::concluirRefinanciamento(c, Hoje).recusa,
                 QString("Esta Parcela já Possui Solicitação de Baixa ou já foi Baixada!"));
    }

    // Only a user who may change the parameters refinances at another rate.
    void taxaPedeDireito()
    {
        TestDatabase t;
        parametros("TAXA_JUROS", QVariant::fromValue(m("3,00")));
        cliente("100,00", Hoje);
        Sessao::atual().ACESSO_TOTAL = false;
        Crediario::ConclusaoRefinanciamento c;
        c.idCliente = K;
        c.restanteLido = m("100,00");
        c.dados = {m("100,00"), Money(), m("1,50"), 1, Hoje.addMonths(1), Hoje};
        QVERIFY(!Crediario::podeAlterarTaxa());
        QCOMPARE(Crediario::concluirRefinanciamento(c, Hoje).recusa,
                 QString("Usuário sem Permissão para Alterar a Taxa de Juros do Refinanciamento!"));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
        Sessao::atual().PARAMETROS = true;
        QVERIFY(Crediario::concluirRefinanciamento(c, Hoje).recusa.isEmpty());
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)) FROM RECEBER"), QStringList{"101.50"});
    }

    // A credit sale of a product (1) and a set (2), three open instalments, its history row,
    // a commission already paid, an unpaid royalty and one already paid.
    void cancelaVenda()
    {
        TestDatabase t;
        cliente();
        const int produto = novoProduto("SOFA");
        executar("INSERT INTO CONJUNTO (ID_CONJUNTO, DESCRICAO) VALUES (7, 'JOGO')", {});
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 5, 5)",
                 {{"P", produto}});
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (0, 7, 1, 1, 3, 3)", {});
        executar("INSERT INTO PEDIDO (ID_PEDIDO, COD_CLIENTE, CREDIARIO, DATA_PEDIDO) VALUES (10, '0001', 'S', :D)", {{"D", Hoje}});
        executar("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
                 "VALUES (10, :P, 0, 1, 100, 1, 1)",
                 {{"P", produto}});
        executar("INSERT INTO PRODUTO_CONJUNTO_PEDIDO (ID_PEDIDO, ID_PRODUTO, ID_CONJUNTO, QTD, VALOR, ID_COR, ID_ESTOFADO) "
                 "VALUES (10, 0, 7, 2, 100, 1, 1)",
                 {});
        receber(5, 10);
        QList<int> linhas;
        for (int i = 1; i <= 3; ++i)
            linhas << parcela(5, Hoje.addMonths(i), "100,00");
        Receber::lancarHistorico(K, 10, u'-', m("300,00"), "(CREDIÁRIO)", Hoje);
        // A discount granted on an account of no sale stays.
        const int outroDesconto = Receber::lancarHistorico(K, 0, u'+', m("50,00"), "Desconto Autorizado", Hoje);
        executar("UPDATE HISTORICO_CREDIARIO SET ID_PEDIDO_ORIGEM = 0 WHERE ID_HISTORICO = :K", {{"K", outroDesconto}});
        executar("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO, DATA_PAG) "
                 "VALUES ('123.456.789-09', :D, '+', 'COMISSÃO', 15, 10, :D)",
                 {{"D", Hoje}});
        executar("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO) "
                 "VALUES ('11.111.111/0001-11', :D, '+', 'PAGAMENTO DE DIREITOS', 6, 10)",
                 {{"D", Hoje}});
        executar("INSERT INTO ROYAULTS_PAGAMENTO (ID_FORNECEDOR, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO, DATA_PAG) "
                 "VALUES ('11.111.111/0001-11', :D, '+', 'PAGAMENTO DE DIREITOS', 4, 10, :D)",
                 {{"D", Hoje}});
        auto estoque = [produto] {
            return linhasDe("SELECT ESTOQUE FROM ESTOQUE WHERE ID_PRODUTO = :P OR ID_CONJUNTO = 7 ORDER BY ID_CONJUNTO", {{"P", produto}});
        };

        // Refused: without full access; with a pending request; with a settled instalment.
        Sessao::atual().ACESSO_TOTAL = false;
        QCOMPARE(Crediario::cancelarVenda(K, 10, Hoje), QString("Usuário sem Permissão para Cancelar Vendas!"));
        Sessao::atual().ACESSO_TOTAL = true;
        solicitada(linhas[0]);
        QCOMPARE(Crediario::cancelarVenda(K, 10, Hoje),
                 QString("Impossível Cancelar, Existem Solicitações de Baixa Pendentes desta Venda!"));
        baixada(linhas[0]);
        QCOMPARE(Crediario::cancelarVenda(K, 10, Hoje), QString("Impossível Cancelar, Já existem parcelas pagas desta Venda!"));
        QCOMPARE(estoque(), (QStringList{"5", "3"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 3);
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 2);

        executar("UPDATE RECEBER_DETALHE SET DATA_PAG = NULL, DATA_BAIXA = NULL, FORMA_PAG = NULL", {});
        QCOMPARE(Crediario::cancelarVenda(K, 10, Hoje), QString());
        QCOMPARE(estoque(), (QStringList{"6", "5"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO WHERE ID_PEDIDO = 10"), 0);
        // The sale's history row goes and the later balance no longer counts it.
        QCOMPARE(linhasDe("SELECT TRIM(TIPO), CAST(VALOR AS VARCHAR(20)), CAST(SALDO AS VARCHAR(20)) FROM HISTORICO_CREDIARIO"), QStringList{"+|50.0000|50.0000"});
        // The paid commission comes back off the seller's next pay; the unpaid royalty is gone,
        // the one paid out stays.
        QCOMPARE(linhasDe("SELECT TRIM(TIPO), CAST(VALOR AS VARCHAR(20)), ID_PEDIDO, DESCRICAO FROM FUNCIONARIO_PAGAMENTO ORDER BY TIPO"),
                 (QStringList{"+|15.00|10|COMISSÃO", "-|15.00|0|ESTORNO DE COMISSÃO - VENDA CANCELADA N.º 10"}));
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)), DATA_PAG FROM ROYAULTS_PAGAMENTO"), QStringList{"4.00|2026-06-15"});
        QCOMPARE(situacaoCliente(), QString("O"));
        QCOMPARE(contaLog("Cancelou Venda!"), 1);
    }

    // 80,00 of 300,00 cancelled: the history row, the audit row; the receivable keeps the
    // 300,00 sold.
    void cancelaParcela()
    {
        TestDatabase t;
        cliente();
        receber(1);
        const int p80 = parcela(1, Hoje.addDays(10), "80,00");
        const int p120 = parcela(1, Hoje.addDays(40), "120,00");
        parcela(1, Hoje.addDays(70), "100,00");
        solicitada(p120);
        QCOMPARE(Crediario::cancelarParcela(p120, "Histórico - (C0001) MARIA", Hoje),
                 QString("Esta Parcela já Possui Solicitação de Baixa ou já foi Baixada!"));
        Sessao::atual().ACESSO_TOTAL = false;
        QCOMPARE(Crediario::cancelarParcela(p80, "Histórico - (C0001) MARIA", Hoje),
                 QString("Usuário sem Permissão para Cancelar Parcelas!"));
        Sessao::atual().ACESSO_TOTAL = true;
        QCOMPARE(Crediario::cancelarParcela(p80, "Histórico - (C0001) MARIA", Hoje), QString());
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K", {{"K", p80}}), 0);
        QCOMPARE(linhasDe("SELECT TRIM(TIPO), CAST(VALOR AS VARCHAR(20)), DESCRICAO, ID_PEDIDO, DATA FROM HISTORICO_CREDIARIO"),
                 QStringList{"+|80.0000|Parcela Cancelada|0|2026-06-15"});
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)), TRIM(SITUACAO) FROM RECEBER"), QStringList{"300.00|V"});
        QVERIFY(logs().contains("Excluiu Parcela a Receber Valor -> R$ 80,00 (Histórico - (C0001) MARIA)"));
    }

    // A sale of 300,00 = 80,00 + 120,00 + 100,00: "Cancelar Parcela" on the 80,00, then
    // "Cancelar Venda". The cancelled instalment's row goes with the sale, and the history ends
    // at minus what is owed: the debt balance of 50,00 the customer had before.
    void cancelaVendaDepoisDeParcelaCancelada()
    {
        TestDatabase t;
        cliente("50,00", Hoje.addDays(-60));
        Receber::lancarHistorico(K, 0, u'-', m("50,00"), "Dívida Anterior", Hoje.addDays(-60));
        executar("INSERT INTO PEDIDO (ID_PEDIDO, COD_CLIENTE, CREDIARIO, DATA_PEDIDO) VALUES (10, '0001', 'S', :D)",
                 {{"D", Hoje.addDays(-40)}});
        receber(5, 10);
        const int p80 = parcela(5, Hoje.addDays(-10), "80,00");
        parcela(5, Hoje.addDays(20), "120,00");
        parcela(5, Hoje.addDays(50), "100,00");
        Receber::lancarHistorico(K, 10, u'-', m("300,00"), "(CREDIÁRIO)", Hoje.addDays(-40));

        QCOMPARE(Crediario::cancelarParcela(p80, "Histórico - (C0001) MARIA", Hoje), QString());
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)) FROM RECEBER"), QStringList{"300.00"});
        QCOMPARE(Receber::saldoCrediario(K).format(), QString("-270,00"));

        QCOMPARE(Crediario::cancelarVenda(K, 10, Hoje), QString());
        QCOMPARE(linhasDe("SELECT DESCRICAO, CAST(SALDO AS VARCHAR(20)) FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 QStringList{"Dívida Anterior|-50.0000"});
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
    }

    // What an older version wrote beside an instalment without its sale, from the sale's date
    // on, may be that sale's: the cancellation is refused and nothing changes. Written before
    // the sale, or tied to another sale, it is not this sale's.
    void cancelaVendaComLancamentoAntigo_data()
    {
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<int>("dias");       // the row's day against the sale's
        QTest::addColumn<QVariant>("venda");  // the row's ID_PEDIDO_ORIGEM
        QTest::addColumn<bool>("recusada");
        QTest::newRow("parcela cancelada depois") << "Parcela Cancelada" << 5 << QVariant() << true;
        QTest::newRow("desconto no dia") << "Desconto Autorizado" << 0 << QVariant() << true;
        QTest::newRow("multa antes") << "Multa Autorizada" << -1 << QVariant() << false;
        QTest::newRow("de outra venda") << "Parcela Cancelada" << 5 << QVariant(9) << false;
        QTest::newRow("restante antigo") << "" << 5 << QVariant() << true;
    }
    void cancelaVendaComLancamentoAntigo()
    {
        QFETCH(QString, descricao);
        QFETCH(int, dias);
        QFETCH(QVariant, venda);
        QFETCH(bool, recusada);
        TestDatabase t;
        cliente();
        const QDate dia = Hoje.addDays(-40);
        executar("INSERT INTO PEDIDO (ID_PEDIDO, COD_CLIENTE, CREDIARIO, DATA_PEDIDO) VALUES (10, '0001', 'S', :D)", {{"D", dia}});
        receber(5, 10);
        parcela(5, Hoje.addDays(20), "300,00");
        Receber::lancarHistorico(K, 10, u'-', m("300,00"), "(CREDIÁRIO)", dia);
        if (descricao.isEmpty()) {
            executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, DESCRICAO, ID_PEDIDO, VALOR) "
                     "VALUES (6, :K, 'S', 'N', 'Restante de Parcela', 0, 35)",
                     {{"K", K}});
            parcela(6, Hoje.addDays(20), "35,00");
        } else {
            const int h = Receber::lancarHistorico(K, 0, descricao.startsWith("Multa") ? u'-' : u'+', m("10,00"), descricao,
                                                   dia.addDays(dias));
            executar("UPDATE HISTORICO_CREDIARIO SET ID_PEDIDO_ORIGEM = :V WHERE ID_HISTORICO = :K",
                     {{"V", venda.isNull() ? QVariant(QMetaType(QMetaType::Int)) : venda}, {"K", h}});
        }
        const QString r = Crediario::cancelarVenda(K, 10, Hoje);
        if (recusada) {
            QCOMPARE(r, QString("Impossível Cancelar, o Crediário deste Cliente tem Desconto, Multa, Parcela Cancelada ou "
                                "Restante de Parcela Lançado por uma Versão Anterior sem a Venda a que Pertence! "
                                "Nada foi Alterado."));
            QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO WHERE ID_PEDIDO = 10"), 1);
            QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO WHERE ID_PEDIDO = 10"), 1);
        } else {
            QCOMPARE(r, QString());
            QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 1);
        }
    }

    void cobrancasRegistradas()
    {
        TestDatabase t;
        cliente();
        Crediario::registrarCobranca(K, "TELEFONE", Hoje.addDays(-2));
        Crediario::registrarCobranca(K, "CARTA", Hoje);
        QCOMPARE(Crediario::cobrancasRealizadas(K),
                 QString("Cobranças já Realizadas:\n\n13/06/2026 -> ANA, TELEFONE\n15/06/2026 -> ANA, CARTA\n"));
    }

    // One instalment due yesterday, one requested by card on booklet 42, one settled long ago.
    void cartaEExtrato()
    {
        TestDatabase t;
        parametros("TAXA_JUROS", QVariant::fromValue(m("3,00")));
        parametros("NOME_FANTASIA", "LOJA BOA");
        cliente();
        receber(1);
        parcela(1, Hoje.addDays(-1), "100,00");
        solicitada(parcela(1, Hoje.addDays(30), "100,00"), "Cartão de Crédito - Visa", 42);
        baixada(parcela(1, Hoje.addDays(-40), "100,00"));
        const Crediario::ClientePapel c = Crediario::clientePapel(K);
        const QDateTime agora(Hoje, QTime(10, 0));

        // "Mostrar Todos" lists the settled one; the letter leaves it out.
        const QList<Crediario::LinhaPapel> todas = Crediario::linhasPapel(K, Crediario::Filtro::Todos, m("3,00"), Hoje);
        QCOMPARE(todas.size(), 3);
        const ReportContent carta = Crediario::cartaCobranca(c, todas, "ATENÇÃO:\nPROCURE A LOJA", agora);
        QCOMPARE(carta.title, QString("Carta de Cobrança"));
        QCOMPARE(carta.filterLine(), QString("(MARIA)"));
        QCOMPARE(carta.detailCount(), 2);
        QCOMPARE(carta.lines.last().cells, (QStringList{"2/3", "15/07/2026", "100,00", "0,00", "100,00"}));
        QVERIFY(tem(carta, ReportLine::GroupHeader, {"Cliente..............: 0001 - MARIA"}));
        QCOMPARE(carta.summary.mid(0, 4), (QStringList{"TOTAIS R$   200,00   0,10   200,10", "", "ATENÇÃO:", "PROCURE A LOJA"}));
        QCOMPARE(carta.summary.last(), QString("LOJA BOA"));

        const QList<Crediario::LinhaPapel> abertas = Crediario::linhasPapel(K, Crediario::Filtro::APagar, m("3,00"), Hoje);
        const ReportContent atrasados = Crediario::extratoConta(c, abertas, Crediario::OpcaoExtrato::Atrasados, agora, "ANA");
        QCOMPARE(atrasados.filterLine(), QString("Apenas Parcelas Atrasadas"));
        QCOMPARE(atrasados.detailCount(), 1);
        QCOMPARE(atrasados.lines.last().cells, (QStringList{"14/06/2026", "100,00", "", "0,10", "100,10"}));
        QVERIFY(atrasados.summary.contains("Valor Total Restante Agendado com Juros: R$ 100,10"));
        QVERIFY(atrasados.summary.contains("VALOR TOTAL R$ 0,00"));

        // The request's kind and booklet are the instalment's own.
        const ReportContent tudo = Crediario::extratoConta(c, abertas, Crediario::OpcaoExtrato::VencerEAtrasados, agora, "ANA");
        QCOMPARE(tudo.detailCount(), 2);
        QVERIFY(tem(tudo, ReportLine::GroupHeader, {"Talão: 0042"}));
        QVERIFY(tem(tudo, ReportLine::Detail, {"15/07/2026", "100,00", "15/06/2026", "0,00", "100,00"}));
        QCOMPARE(tudo.summary.mid(0, 4), (QStringList{"FORMA DE PAGAMENTO: VISA", "VALOR TOTAL R$ 100,00",
                                                      "Valor Total Restante Agendado: R$ 100,00",
                                                      "Valor Total Restante Agendado com Juros: R$ 100,10"}));
    }
};

QTEST_MAIN(TstCrediarioOperacoes)
#include "tst_crediario_operacoes.moc"
