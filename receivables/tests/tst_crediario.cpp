// Store-credit rules: late interest, a customer's instalments and totals, payment requests
// and their withdrawal, settlement at the cash desk, and the overdue roll-up at session start.

#include "Clientes.h"
#include "Clock.h"
#include "Crediario.h"
#include "Dialogs.h"
#include "Money.h"
#include "PlanoConsulta.h"
#include "Receber.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

namespace {

const QDate Hoje(2026, 6, 15);
const QString K = QStringLiteral("111.111.111-11");

Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

void cliente(const QString& chave, const QString& cod = "0001", const char* limite = "0,00")
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, LIMITE, RESTANTE) "
             "VALUES (:K, :N, :C, 'N', 'N', 'V', 'F', :L, 0)",
             {{"K", chave}, {"N", "CLIENTE " + cod}, {"C", cod}, {"L", QVariant::fromValue(m(limite))}});
}

void receber(int id, const QString& chave, int pedido = 0, const QString& excluido = "N")
{
    executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, DESCRICAO, ID_PEDIDO, VALOR) "
             "VALUES (:R, :K, 'S', :E, '(CREDIÁRIO)', :P, 300)",
             {{"R", id}, {"K", chave}, {"E", excluido}, {"P", pedido}});
}

// An instalment; returns its key.
int parcela(int idReceber, const QDate& venc, const char* valor, const QString& computar = "S",
            const QString& crediario = "S")
{
    Sql q("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR, USUARIO) "
          "VALUES (:R, :V, :D, :CR, :C, 'ANA') RETURNING ID_RECEBER_DETALHE");
    ligar(q, {{"R", idReceber}, {"V", QVariant::fromValue(m(valor))}, {"D", venc}, {"CR", crediario}, {"C", computar}})
        .exec();
    q.next();
    return q.integer("ID_RECEBER_DETALHE");
}

void abrirCaixa()
{
    executar("INSERT INTO CAIXA (ID_CAIXA, DATA_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE) "
             "VALUES (1, :D, 0, 0, 0, 0, 0)",
             {{"D", Hoje}});
}

QString caixa()
{
    return linhasDe("SELECT ATUAL || ' ' || ATUAL_CARTAO || ' ' || ATUAL_CHEQUE FROM CAIXA").value(0);
}

// VALOR, TALAO, FORMA_PAG, DATA_PAG, DATA_BAIXA of an instalment.
QString linha(int id)
{
    return linhasDe("SELECT VALOR || '|' || COALESCE(TALAO, -1) || '|' || COALESCE(FORMA_PAG, '') || '|' || "
                    "COALESCE(CAST(DATA_PAG AS VARCHAR(10)), '') || '|' || COALESCE(CAST(DATA_BAIXA AS VARCHAR(10)), '') "
                    "FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K",
                    {{"K", id}})
        .value(0);
}

QStringList historico(const QString& chave = K)
{
    return linhasDe("SELECT TIPO || ' ' || VALOR || ' ' || DESCRICAO || ' ' || SALDO || ' ' || ID_PEDIDO "
                    "FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :K ORDER BY ID_HISTORICO",
                    {{"K", chave}});
}

QStringList restantes()
{
    return linhasDe("SELECT R.DESCRICAO || ' ' || R.VALOR || ' ' || R.ID_PEDIDO || ' ' || D.VALOR || ' ' || D.DATA_VENC "
                    "|| ' ' || D.COMPUTAR || D.CREDIARIO || ' ' || D.USUARIO FROM RECEBER R "
                    "JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                    "WHERE R.DESCRICAO = 'Restante de Parcela' ORDER BY R.ID_RECEBER");
}

Crediario::PedidoUma pedido(int id, const char* desconto, const char* multa, const char* parcela,
                            const QDate& resta = Hoje.addMonths(1))
{
    Crediario::PedidoUma p;
    p.idDetalhe = id;
    p.idCliente = K;
    p.talao = "0123";
    p.forma = Receber::Dinheiro;
    p.desconto = m(desconto);
    p.multa = m(multa);
    p.parcela = m(parcela);
    p.dataResta = resta;
    return p;
}

// The roll-up as it first ran: one conditional update per instalment, then one per customer.
// The set-based roll-up must leave the tables exactly as this does.
Crediario::ResultadoSaldo saldoLinhaALinha(const QDate& hoje)
{
    Crediario::ResultadoSaldo r;
    Transaction tx;
    Sql q("SELECT D.ID_RECEBER_DETALHE, D.VALOR, D.DATA_VENC, R.ID_CLIENTE "
          "FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
          "WHERE D.COMPUTAR = 'S' AND D.CREDIARIO = 'S' AND D.DATA_BAIXA IS NULL "
          "AND D.DATA_PAG IS NULL AND D.DATA_VENC < :HOJE AND R.EXCLUIDO = 'N' "
          "AND EXISTS (SELECT 1 FROM CLIENTE C WHERE C.ID_CLIENTE = R.ID_CLIENTE) "
          "ORDER BY R.ID_CLIENTE, D.DATA_VENC, D.ID_RECEBER_DETALHE");
    q.bind("HOJE", hoje).exec();
    struct Soma {
        Money total;
        QDate maisAntiga;
        int parcelas = 0;
    };
    QHash<QString, Soma> porCliente;
    QStringList ordem;
    while (q.next()) {
        Sql fecha("UPDATE RECEBER_DETALHE SET COMPUTAR = 'N', DATA_BAIXA = DATA_VENC, DATA_PAG = DATA_VENC, "
                  "USUARIO = 'SISTEMA', FORMA_PAG = :F, TALAO = 0, SALDO_DEVEDOR = 'S' WHERE ID_RECEBER_DETALHE = :K "
                  "AND COMPUTAR = 'S' AND DATA_BAIXA IS NULL AND DATA_PAG IS NULL");
        fecha.bind("F", Receber::DividaRestante).bind("K", q.integer("ID_RECEBER_DETALHE")).exec();
        if (fecha.rowsAffected() != 1)
            continue;
        const QString c = q.text("ID_CLIENTE");
        if (!porCliente.contains(c))
            ordem << c;
        Soma& s = porCliente[c];
        s.total += q.money("VALOR");
        if (!s.maisAntiga.isValid())
            s.maisAntiga = q.date("DATA_VENC");
        ++s.parcelas;
    }
    for (const QString& c : ordem) {
        const Soma& s = porCliente[c];
        // A customer left with a balance is late.
        Sql("UPDATE CLIENTE SET RESTANTE = COALESCE(RESTANTE, 0) + :V, DATA_SALDO = COALESCE(DATA_SALDO, :D), "
            "SITUACAO = CASE WHEN COALESCE(RESTANTE, 0) + :V > 0 THEN 'A' ELSE SITUACAO END WHERE ID_CLIENTE = :C")
            .bind("V", s.total)
            .bind("D", s.maisAntiga)
            .bind("C", c)
            .exec();
        ++r.clientes;
        r.parcelas += s.parcelas;
        r.total += s.total;
    }
    tx.commit();
    return r;
}

} // namespace

class TstCrediario : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Sessao::atual().usuario = "MARIA";
        Clock::setFixed(QDateTime(Hoje, QTime(10, 30, 15)));
    }
    void cleanup()
    {
        Clock::reset();
        tParametros().limpar();
    }

    // The monthly rate over 30 per day late, from the due date, rounded once to four places
    // with ties to the even digit; nothing once requested.
    void jurosDeAtraso_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<int>("dias");
        QTest::addColumn<bool>("solicitada");
        QTest::addColumn<QString>("juros");
        QTest::newRow("um dia") << "100,00" << "3,00" << 1 << false << "0.1000";
        QTest::newRow("31 dias") << "100,00" << "3,00" << 31 << false << "3.1000";
        QTest::newRow("10 dias") << "100,00" << "3,00" << 10 << false << "1.0000";
        QTest::newRow("vence hoje") << "100,00" << "3,00" << 0 << false << "0.0000";
        QTest::newRow("a vencer") << "100,00" << "3,00" << -5 << false << "0.0000";
        QTest::newRow("solicitada") << "100,00" << "3,00" << 31 << true << "0.0000";
        QTest::newRow("quatro casas") << "123,45" << "2,50" << 7 << false << "0.7201";
        // 0,05 x 3 % / 30 = 0,00005: the tie goes to the even digit (0), not away from zero.
        QTest::newRow("empate para o par") << "0,05" << "3,00" << 1 << false << "0.0000";
        QTest::newRow("empate para cima") << "0,15" << "3,00" << 1 << false << "0.0002";
    }
    void jurosDeAtraso()
    {
        QFETCH(QString, valor);
        QFETCH(QString, taxa);
        QFETCH(int, dias);
        QFETCH(bool, solicitada);
        QFETCH(QString, juros);
        const Money j = Crediario::jurosParcela(*Money::parse(valor), *Money::parse(taxa), Hoje.addDays(-dias),
                                                solicitada ? Hoje : QDate(), Hoje);
        QCOMPARE(j.toDecimalText(), juros);
    }

    // The list with its position texts and filters, the totals over every open instalment
    // whatever the list shows, and the remaining limit.
    void parcelasETotais()
    {
        TestDatabase t;
        cliente(K, "0001", "500,00");
        receber(1, K);
        const int a = parcela(1, Hoje.addDays(-10), "100,00");
        const int b = parcela(1, Hoje.addDays(20), "300,00");
        const int c = parcela(1, Hoje.addDays(50), "250,00");
        parcela(1, Hoje.addDays(80), "999,00", "N");            // no longer counted
        executar("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :H, DATA_PAG = :H WHERE ID_RECEBER_DETALHE = :K",
                 {{"H", Hoje}, {"K", c}});
        receber(2, K, 0, "S");
        parcela(2, Hoje.addDays(-30), "777,00");                // deleted receivable
        auto ids = [](Crediario::Filtro f) {
            Sql q = Crediario::parcelas(K, f);
            QStringList out;
            while (q.next())
                out << QString::number(q.integer("ID_RECEBER_DETALHE")) + " "
                           + Crediario::textoParcela(q.integer("POSICAO"), q.integer("QUANTAS"));
            return out;
        };
        QCOMPARE(ids(Crediario::Filtro::Todos),
                 (QStringList{QString("%1 1/4").arg(a), QString("%1 2/4").arg(b), QString("%1 3/4").arg(c)}));
        QCOMPARE(ids(Crediario::Filtro::APagar), (QStringList{QString("%1 1/4").arg(a), QString("%1 2/4").arg(b)}));
        QCOMPARE(ids(Crediario::Filtro::Pagos), QStringList{QString("%1 3/4").arg(c)});

        Crediario::Totais tt = Crediario::totais(K, m("500,00"), m("3,00"), Hoje);
        QCOMPARE(tt.agendados, m("400,00"));
        QCOMPARE(tt.agendadosJuros, m("401,00"));
        QVERIFY(!tt.semLimite);
        QCOMPARE(tt.limiteRestante, m("100,00"));
        parcela(1, Hoje.addDays(90), "250,00");
        tt = Crediario::totais(K, m("500,00"), m("3,00"), Hoje);
        QCOMPARE(tt.limiteRestante.format(), QString("-150,00"));
        QVERIFY(Crediario::totais(K, Money(), m("3,00"), Hoje).semLimite);
        QCOMPARE(Crediario::primeiroVencimentoAberto(K), Hoje.addDays(-10));

        // A requested instalment counts in both totals, without interest.
        QCOMPARE(Crediario::solicitar(pedido(a, "0,00", "0,00", "100,00")), QString());
        tt = Crediario::totais(K, m("500,00"), m("3,00"), Hoje);
        QCOMPARE(tt.agendadosJuros, tt.agendados);
        // The debt balance with interest counts from its date.
        QCOMPARE(Crediario::saldoComJuros(m("1.000,00"), m("3,00"), Hoje.addDays(-30), Hoje), m("1.030,00"));
    }

    void buscaDeClientes()
    {
        TestDatabase t;
        cliente(K, "0001");
        cliente("222.222.222-22", "0002");
        executar("UPDATE CLIENTE SET NOME = 'JOÃO D''ÁGUA 100%' WHERE ID_CLIENTE = :K", {{"K", K}});
        executar("INSERT INTO ANULACAO (ID_CLIENTE) VALUES ('222.222.222-22')", {});
        auto achar = [](Crediario::Busca b, const QString& texto) {
            const ListQuery lq = Crediario::clientes(b, texto);
            Sql q(lq.select + " ORDER BY " + lq.order);
            if (lq.bind)
                lq.bind(q);
            q.exec();
            QStringList out;
            while (q.next())
                out << q.text("COD_CLIENTE");
            return out;
        };
        QCOMPARE(achar(Crediario::Busca::Nome, "d'água 100%"), QStringList{"0001"});
        QCOMPARE(achar(Crediario::Busca::Nome, "%"), QStringList{"0001"});
        const QStringList todos = achar(Crediario::Busca::Nome, "");
        QVERIFY(todos.contains("0001"));
        QVERIFY(!todos.contains("0002"));                                        // the binned one never
        QCOMPARE(achar(Crediario::Busca::Codigo, "0001"), QStringList{"0001"});
        QCOMPARE(achar(Crediario::Busca::Codigo, "0002"), QStringList());
        QCOMPARE(achar(Crediario::Busca::Codigo, "0001' OR '1'='1"), QStringList());
        QCOMPARE(achar(Crediario::Busca::Codigo, "12345"), QStringList());
    }

    // The Part's examples of one-instalment requests: P = V - D + M and its remainder.
    void solicitacaoDeUmaParcela()
    {
        TestDatabase t;
        cliente(K);
        receber(1, K);
        Receber::lancarHistorico(K, 5, '-', m("300,00"), "(CREDIÁRIO)", Hoje.addMonths(-2));
        const int a = parcela(1, Hoje.addDays(-10), "100,00");
        const int b = parcela(1, Hoje.addDays(-10), "100,00");
        const int c = parcela(1, Hoje.addDays(5), "100,00");
        const int d = parcela(1, Hoje.addDays(6), "100,00");
        const QString hoje = Hoje.toString("yyyy-MM-dd");

        // Penalty = the late interest: the amount becomes the value plus it.
        QCOMPARE(Crediario::restante(m("100,00"), Money(), m("1,00"), m("101,00")), Money());
        QCOMPARE(Crediario::solicitar(pedido(a, "0,00", "1,00", "101,00")), QString());
        QCOMPARE(linha(a), "101.00|123|Dinheiro|" + hoje + "|");
        // Penalty set back to zero: only booklet, kind and date.
        QCOMPARE(Crediario::solicitar(pedido(b, "0,00", "0,00", "100,00")), QString());
        QCOMPARE(linha(b), "100.00|123|Dinheiro|" + hoje + "|");
        // Discount 10, amount 50: 40 left for a new receivable due on the chosen date.
        QCOMPARE(Crediario::restante(m("100,00"), m("10,00"), Money(), m("50,00")), m("40,00"));
        QCOMPARE(Crediario::solicitar(pedido(c, "10,00", "0,00", "50,00", QDate(2026, 9, 1))), QString());
        QCOMPARE(linha(c), "50.00|123|Dinheiro|" + hoje + "|");
        QCOMPARE(restantes(), QStringList{"Restante de Parcela 40.00 0 40.00 2026-09-01 SS MARIA"});
        // Discount and penalty of one size: the amount equals the value, no history row.
        QCOMPARE(Crediario::solicitar(pedido(d, "5,00", "5,00", "100,00")), QString());
        // One running balance: each row follows the previous one.
        QCOMPARE(historico(), (QStringList{"- 300.0000 (CREDIÁRIO) -300.0000 5",
                                           "- 1.0000 Multa Autorizada -301.0000 0",
                                           "+ 10.0000 Desconto Autorizado -291.0000 0"}));
    }

    void solicitacaoRecusada()
    {
        TestDatabase t;
        cliente(K);
        receber(1, K);
        const int a = parcela(1, Hoje, "100,00");
        // More paid than value - discount + penalty: the remainder would be negative.
        QCOMPARE(Crediario::solicitar(pedido(a, "10,00", "0,00", "95,00")),
                 QString("O Valor da Parcela é Maior que o Valor com Desconto e Multa! O Restante não pode ficar Negativo."));
        Crediario::PedidoUma p = pedido(a, "0,00", "0,00", "100,00");
        p.talao = "12A";
        QCOMPARE(Crediario::solicitar(p), QString("O Talão deve ser um Número!"));
        p.talao = "";
        QCOMPARE(Crediario::solicitar(p), QString());
        QCOMPARE(linha(a).section('|', 1, 1), QString("0"));
        // Requested already (here or at another workstation): refused, nothing changes.
        QCOMPARE(Crediario::solicitar(pedido(a, "0,00", "0,00", "80,00")),
                 QString("Esta Parcela já Possui Solicitação de Baixa ou já foi Baixada!"));
        QCOMPARE(linha(a).section('|', 0, 0), QString("100.00"));
        QCOMPARE(restantes(), QStringList());
    }

    // 250 over three instalments of 100: two whole, the third in part, its remainder due on
    // its own date; instalments already requested are left out; 0 and above the maximum do nothing.
    void solicitacaoDeVariasParcelas()
    {
        TestDatabase t;
        cliente(K);
        receber(1, K);
        const int ja = parcela(1, Hoje.addDays(-40), "70,00");
        const int a = parcela(1, Hoje.addDays(-10), "100,00");
        const int b = parcela(1, Hoje.addDays(20), "100,00");
        const int c = parcela(1, Hoje.addDays(50), "100,00");
        QCOMPARE(Crediario::solicitar(pedido(ja, "0,00", "0,00", "70,00")), QString());
        QCOMPARE(Crediario::maximoVarias(K), m("300,00"));

        Crediario::PedidoVarias p{K, Money(), "0077", Receber::CartaoVisa};
        QCOMPARE(Crediario::solicitarVarias(p).solicitadas, 0);
        p.valor = m("300,01");
        QCOMPARE(Crediario::solicitarVarias(p).solicitadas, 0);
        QCOMPARE(linha(a).section('|', 3, 3), QString());

        p.valor = m("250,00");
        const Crediario::ResultadoVarias r = Crediario::solicitarVarias(p);
        QVERIFY(r.recusa.isEmpty());
        QCOMPARE(r.solicitadas, 3);
        const QString hoje = Hoje.toString("yyyy-MM-dd");
        QCOMPARE(linha(ja), "70.00|123|Dinheiro|" + hoje + "|");
        QCOMPARE(linha(a), "100.00|77|Cartão de Crédito - Visa|" + hoje + "|");
        QCOMPARE(linha(b), "100.00|77|Cartão de Crédito - Visa|" + hoje + "|");
        QCOMPARE(linha(c), "50.00|77|Cartão de Crédito - Visa|" + hoje + "|");
        QCOMPARE(restantes(), QStringList{"Restante de Parcela 50.00 0 50.00 " + Hoje.addDays(50).toString("yyyy-MM-dd")
                                          + " SS MARIA"});
        QVERIFY(historico().isEmpty());
    }

    // A sale deleted in the sales list whose receivable was left unflagged (its order in the
    // recycle bin, as the union of databases or an older version leaves it): its instalment is
    // not asked for, and an amount only it could cover is refused with nothing written.
    void variasParcelasPulamVendaDesfeita()
    {
        TestDatabase t;
        cliente(K);
        receber(10, K, 31);
        receber(20, K, 32);
        const int desfeita = parcela(10, Hoje.addDays(-10), "100,00");
        const int viva = parcela(20, Hoje.addDays(20), "100,00");
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (31)", {});
        const QString aberta = "100.00|-1|||";
        Crediario::ResultadoVarias r = Crediario::solicitarVarias({K, m("150,00"), "0077", Receber::Dinheiro});
        QCOMPARE(r.recusa, Crediario::VendaJaExcluida);
        QCOMPARE(r.solicitadas, 0);
        QCOMPARE(linha(viva), aberta);
        QCOMPARE(restantes(), QStringList());
        r = Crediario::solicitarVarias({K, m("100,00"), "0077", Receber::Dinheiro});
        QCOMPARE(r.recusa, QString());
        QCOMPARE(r.solicitadas, 1);
        QCOMPARE(linha(desfeita), aberta);
        QCOMPARE(linha(viva), "100.00|77|Dinheiro|" + Hoje.toString("yyyy-MM-dd") + "|");
    }

    // The remainder of a request over several instalments belongs to the sale of the
    // instalment it was left from, whatever that instalment's own key: undoing another sale
    // of the customer leaves it, undoing its sale takes it.
    void restanteDeVariasParcelasDaSuaVenda()
    {
        TestDatabase t;
        cliente(K);
        receber(10, K, 31);
        receber(20, K, 32);
        receber(2, K, 33);   // a receivable whose key is the partly paid instalment's
        parcela(10, Hoje.addDays(-10), "100,00");
        const int b = parcela(20, Hoje.addDays(20), "100,00");
        QCOMPARE(b, 2);
        const Crediario::ResultadoVarias r = Crediario::solicitarVarias({K, m("150,00"), "0077", Receber::Dinheiro});
        QCOMPARE(r.solicitadas, 2);
        QVERIFY(r.idRestante > 0);
        QCOMPARE(linhasDe("SELECT ID_PEDIDO_ORIGEM FROM RECEBER WHERE ID_RECEBER = :R", {{"R", r.idRestante}}),
                 QStringList{"32"});
        const auto restante = [&] { return contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R", {{"R", r.idRestante}}); };
        {
            Transaction tx;
            QCOMPARE(Crediario::desfazerDaVenda(33, "Excluir"), QString());
            tx.commit();
        }
        QCOMPARE(restante(), 1);
        {
            Transaction tx;
            QCOMPARE(Crediario::desfazerDaVenda(32, "Excluir"), QString());
            tx.commit();
        }
        QCOMPARE(restante(), 0);
    }

    // The withdrawal puts the instalment back as it was and takes away what the request wrote.
    void corrigirSolicitacao()
    {
        TestDatabase t;
        cliente(K);
        receber(1, K);
        const int a = parcela(1, Hoje.addDays(-10), "100,00");
        const int b = parcela(1, Hoje.addDays(20), "100,00");
        executar("UPDATE RECEBER_DETALHE SET TALAO = 9 WHERE ID_RECEBER_DETALHE = :K", {{"K", a}});
        const QString antes = linha(a);
        QCOMPARE(Crediario::solicitar(pedido(a, "10,00", "3,00", "50,00")), QString());
        QCOMPARE(restantes().size(), 1);
        Receber::lancarHistorico(K, 8, '-', m("200,00"), "(CREDIÁRIO)", Hoje);
        QCOMPARE(historico(), (QStringList{"+ 10.0000 Desconto Autorizado 10.0000 0",
                                           "- 3.0000 Multa Autorizada 7.0000 0",
                                           "- 200.0000 (CREDIÁRIO) -193.0000 8"}));

        QCOMPARE(Crediario::corrigirSolicitacao(a), QString());
        QCOMPARE(linha(a), antes);
        QCOMPARE(restantes(), QStringList());
        QCOMPARE(historico(), QStringList{"- 200.0000 (CREDIÁRIO) -200.0000 8"});
        QCOMPARE(contar("SELECT COUNT(*) FROM SOLICITACAO_BAIXA"), 0);
        // Nothing to withdraw now.
        QCOMPARE(Crediario::corrigirSolicitacao(a),
                 QString("Esta Parcela não Possui Solicitação em Aberto! Nada foi Alterado."));

        // A remainder already requested in its turn keeps the request in place.
        QCOMPARE(Crediario::solicitar(pedido(b, "0,00", "0,00", "60,00")), QString());
        const int resto = contar("SELECT MAX(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE");
        QCOMPARE(Crediario::solicitar(pedido(resto, "0,00", "0,00", "40,00")), QString());
        QCOMPARE(Crediario::corrigirSolicitacao(b),
                 QString("O Restante desta Solicitação já foi Solicitado ou Baixado! A Correção não foi Realizada."));
        QCOMPARE(linha(b).section('|', 0, 0), QString("60.00"));
        QVERIFY(!linha(b).section('|', 3, 3).isEmpty());
    }

    // Requested at the desk, settled at the cash desk: states, register, history, audit.
    void solicitacaoEBaixaNoCaixa()
    {
        TestDatabase t;
        tParametros().set("RETIRADA_AUTO", "S");
        tParametros().set("CHEQUE_CREDIARIO", "N");
        cliente(K);
        receber(1, K);
        const int a = parcela(1, Hoje.addDays(-3), "100,00");
        const int b = parcela(1, Hoje.addDays(27), "50,00");
        executar("UPDATE CLIENTE SET SITUACAO = 'A' WHERE ID_CLIENTE = :K", {{"K", K}});
        const QString hoje = Hoje.toString("yyyy-MM-dd");

        QCOMPARE(linha(a), QString("100.00|-1|||"));                                  // open
        Crediario::PedidoUma p = pedido(a, "0,00", "0,00", "100,00");
        p.talao = "5";
        QCOMPARE(Crediario::solicitar(p), QString());
        p = pedido(b, "0,00", "0,00", "50,00");
        p.talao = "5";
        p.forma = Receber::CartaoVisa;
        QCOMPARE(Crediario::solicitar(p), QString());
        QCOMPARE(linha(a), "100.00|5|Dinheiro|" + hoje + "|");                       // requested

        Sql g = Crediario::gruposPendentes();
        QVERIFY(g.next());
        QCOMPARE(g.text("ID_CLIENTE"), K);
        QCOMPARE(g.text("NOME"), QString("CLIENTE 0001"));
        QCOMPARE(g.integer("TALAO"), 5);
        QCOMPARE(g.money("VALOR_PARC"), m("150,00"));
        QVERIFY(!g.next());
        const QList<Crediario::Pendente> ps = Crediario::pendentes(K, 5);
        QCOMPARE(ps.size(), 2);
        QCOMPARE(ps[0].forma, Receber::CartaoVisa);      // by payment kind
        QCOMPARE(ps[0].descricao, QString("(TR5) (TV0) (CREDIÁRIO)"));

        // No open register: nothing is settled.
        ScriptedDialogs dlg;
        QCOMPARE(Crediario::baixar(ps), Crediario::ResultadoBaixa::SemCaixaAberto);
        QCOMPARE(linha(a), "100.00|5|Dinheiro|" + hoje + "|");
        QVERIFY(historico().isEmpty());

        abrirCaixa();
        int feitas = 0;
        // A request corrected at the credit desk after this list was read (its kind changed) is
        // not settled at what the list shows: it waits for the next reading.
        QCOMPARE(ps[1].forma, Receber::Dinheiro);
        const QString caixaAntes = caixa();
        executar("UPDATE RECEBER_DETALHE SET FORMA_PAG = :F WHERE ID_RECEBER_DETALHE = :K",
                 {{"F", Receber::CartaoMastercard}, {"K", a}});
        QCOMPARE(Crediario::baixar({ps[1]}, &feitas), Crediario::ResultadoBaixa::Baixada);
        QCOMPARE(feitas, 0);
        QCOMPARE(caixa(), caixaAntes);
        QVERIFY(historico().isEmpty());
        executar("UPDATE RECEBER_DETALHE SET FORMA_PAG = :F WHERE ID_RECEBER_DETALHE = :K", {{"F", Receber::Dinheiro}, {"K", a}});
        QCOMPARE(Crediario::baixar(ps, &feitas), Crediario::ResultadoBaixa::Baixada);
        QCOMPARE(feitas, 2);
        QCOMPARE(linha(a), "100.00|5|Dinheiro|" + hoje + "|" + hoje);               // settled
        // Cash into ATUAL; the card received and withdrawn at once, exactly its amount.
        QCOMPARE(caixa(), QString("100.00 0.00 0.00"));
        QCOMPARE(linhasDe("SELECT VALOR || ' ' || DESCRICAO || ' ' || TIPO FROM RET_CAIXA"),
                 QStringList{"50.00 Retirada Automática Cartão de Crédito - Visa"});
        QCOMPARE(historico(), (QStringList{"+ 50.0000 (TR5) (TV0) (CREDIÁRIO) 50.0000 0",
                                           "+ 100.0000 (TR5) (TV0) (CREDIÁRIO) 150.0000 0"}));
        QCOMPARE(contaLog("Retirou Automáticamente50,00 do Caixa em Cartão de Crédito - Visa!"), 1);
        QCOMPARE(contaLog("Realizou Baixa de Crediário -> (TR5) (TV0) (CREDIÁRIO) - R$ 100,00 (Dinheiro)"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE WHERE SITUACAO = 'O' AND ID_CLIENTE = :K", {{"K", K}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE SITUACAO = 'O'"), 1);
        QVERIFY(!Crediario::gruposPendentes().next());
        // Settling the same list again (another cash desk did it) changes nothing.
        QCOMPARE(Crediario::baixar(ps, &feitas), Crediario::ResultadoBaixa::Baixada);
        QCOMPARE(feitas, 0);
        QCOMPARE(caixa(), QString("100.00 0.00 0.00"));
        QCOMPARE(historico().size(), 2);
        // A settled request can no longer be withdrawn.
        QVERIFY(!Crediario::corrigirSolicitacao(a).isEmpty());
    }

    // A cheque with CHEQUE_CREDIARIO 'S' stops counting and moves no money; with 'N' it goes
    // to ATUAL_CHEQUE; a card without the automatic withdrawal stays in its balance. An order
    // that no longer exists hides its requests; the sale's booklet shows in the description.
    // The cash desk's pending requests are read from the index of the requested and
    // unsettled instalments, never by reading every open instalment; the collections list
    // walks the customers and seeks each one's open lines by customer and due date, never
    // reading or sorting every overdue instalment before its first row.
    void planosDasListas()
    {
        TestDatabase t;
        const QString grupos = planoDaConsulta(Crediario::gruposPendentes().textOf());
        QVERIFY2(grupos.contains("IX_RECEBER_DETALHE_SOLICITADA"), qPrintable(grupos));
        QVERIFY2(!grupos.contains("D NATURAL"), qPrintable(grupos));
        Sql doCliente = Crediario::consultaPendentes(K, 0);
        QVERIFY2(planoDaConsulta(doCliente.textOf()).contains("IX_RECEBER_DETALHE_SOLICITADA"),
                 qPrintable(planoDaConsulta(doCliente.textOf())));
        Clientes::Selecao s;
        s.categoria = Clientes::Categoria::Cobranca;
        s.limite = Hoje.addDays(-30);
        const QString cobranca = planoDaConsulta(Clientes::lista(s).select);
        QVERIFY2(cobranca.contains("P INDEX (IX_PARCELA_ABERTA_CLI_VENC)"), qPrintable(cobranca));
        QVERIFY2(!cobranca.contains("SORT"), qPrintable(cobranca));
    }

    // Opening a customer seeks their receivables and then those receivables' lines, whatever
    // the statistics say. Here they favour the lines' own indexes (two customers, most lines
    // settled and paid on days of their own), which led the engine to start from every open
    // line of the store.
    void planosDoCliente()
    {
        TestDatabase t;
        cliente(K);
        cliente("222.222.222-22", "0002");
        // The test's own text, with variables of its blocks (which the wrapper would take for
        // parameters).
        QSqlQuery q(t.db().handle());
        QVERIFY2(q.exec("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 400) DO BEGIN "
                        "INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, VALOR) "
                        "VALUES (:I, IIF(MOD(:I, 2) = 0, '111.111.111-11', '222.222.222-22'), 'S', 'N', 10); "
                        "INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, CREDIARIO, COMPUTAR) "
                        "VALUES (:I, 10, DATEADD(:I DAY TO DATE '2025-01-01'), "
                        "IIF(:I > 8, DATEADD(:I DAY TO DATE '2025-01-01'), NULL), "
                        "IIF(:I > 8, DATEADD(:I DAY TO DATE '2025-01-01'), NULL), 'S', 'S'); "
                        "I = I + 1; END END"),
                 qPrintable(q.lastError().text()));
        QVERIFY2(q.exec("EXECUTE BLOCK AS DECLARE VARIABLE N VARCHAR(63); BEGIN "
                        "FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES "
                        "WHERE RDB$RELATION_NAME IN ('RECEBER', 'RECEBER_DETALHE') "
                        "INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || N; END"),
                 qPrintable(q.lastError().text()));
        q.finish();
        const QRegularExpression clienteDepoisLinhas(
            R"(JOIN \(R INDEX \(IX_RECEBER_(ID_CLIENTE|CLIENTE_SITUACAO)\), D INDEX \(IX_RECEBER_DETALHE_(ID_RECEBER|REC_BAIXA|REC_ID)\)\))");
        for (const QString& texto : Crediario::consultasDoCliente()) {
            const QString plano = planoDaConsulta(texto);
            QVERIFY2(clienteDepoisLinhas.match(plano).hasMatch(), qPrintable(plano + "\n" + texto));
        }
        // The same rows as before: the open ones of the customer, the settled under "Pagos".
        QCOMPARE(Crediario::parcelas(K, Crediario::Filtro::APagar).rowCount(), 4);
        QCOMPARE(Crediario::parcelas(K, Crediario::Filtro::Pagos).rowCount(), 196);
        QCOMPARE(Crediario::maximoVarias(K), m("40,00"));
        QCOMPARE(Crediario::primeiroVencimentoAberto(K), QDate(2025, 1, 3));
    }

    void baixaPorForma()
    {
        TestDatabase t;
        abrirCaixa();
        cliente(K);
        executar("INSERT INTO PEDIDO (ID_PEDIDO, TALAO) VALUES (31, 444)", {});
        receber(1, K, 31);
        receber(2, K, 99);          // its order is gone
        const int a = parcela(1, Hoje, "30,00");
        const int b = parcela(1, Hoje, "20,00");
        const int c = parcela(1, Hoje, "10,00");
        const int d = parcela(2, Hoje, "5,00");
        const std::initializer_list<std::pair<int, QString>> formas{
            {a, Receber::Cheque}, {b, Receber::Cheque}, {c, Receber::CartaoMastercard}, {d, Receber::Dinheiro}};
        for (const auto& [id, forma] : formas) {
            const QString valor = linha(id).section('|', 0, 0).replace('.', ',');
            Crediario::PedidoUma p = pedido(id, "0,00", "0,00", "0,00");
            p.parcela = *Money::parse(valor);
            p.talao = "1";
            p.forma = forma;
            QCOMPARE(Crediario::solicitar(p), QString());
        }
        QList<Crediario::Pendente> ps = Crediario::pendentes(K, 1);
        QCOMPARE(ps.size(), 3);
        QCOMPARE(ps[0].forma, Receber::CartaoMastercard);
        QCOMPARE(ps[0].descricao, QString("(TR1) (TV444) (CREDIÁRIO)"));
        const auto chequeA = std::find_if(ps.begin(), ps.end(), [&](const Crediario::Pendente& p) { return p.idDetalhe == a; });
        QVERIFY(chequeA != ps.end());
        tParametros().set("CHEQUE_CREDIARIO", "S");
        tParametros().set("RETIRADA_AUTO", "N");
        QCOMPARE(Crediario::baixar({*chequeA}), Crediario::ResultadoBaixa::Baixada);   // cheque 30
        tParametros().set("CHEQUE_CREDIARIO", "N");
        QCOMPARE(Crediario::baixar(Crediario::pendentes(K, 1)), Crediario::ResultadoBaixa::Baixada);
        QCOMPARE(linhasDe("SELECT ID_RECEBER_DETALHE || COMPUTAR FROM RECEBER_DETALHE WHERE ID_RECEBER = 1 "
                          "ORDER BY 1"),
                 (QStringList{QString("%1N").arg(a), QString("%1S").arg(b), QString("%1S").arg(c)}));
        QCOMPARE(linhasDe("SELECT ATUAL || ' ' || ATUAL_MASTER || ' ' || ATUAL_CHEQUE FROM CAIXA"),
                 QStringList{"0.00 10.00 20.00"});
        QCOMPARE(linha(d).section('|', 4, 4), QString());
    }

    // The Part's example: 5 Jan 100 and 5 Feb 150 roll into RESTANTE since 5 Jan.
    void saldoDevedorAutomatico()
    {
        TestDatabase t;
        const QDate dia(2026, 3, 10);
        cliente(K);
        cliente("222.222.222-22", "0002");
        receber(1, K);
        receber(2, "222.222.222-22");
        const int a = parcela(1, QDate(2026, 1, 5), "100,00");
        const int b = parcela(1, QDate(2026, 2, 5), "150,00");
        const int hoje = parcela(1, dia, "80,00");                       // due today: stays
        const int naoCred = parcela(1, QDate(2026, 1, 5), "70,00", "S", "N");
        const int naoComp = parcela(1, QDate(2026, 1, 5), "60,00", "N");
        const int pedida = parcela(1, QDate(2026, 1, 20), "40,00");     // requested: the cash desk's
        executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, TALAO = 3 WHERE ID_RECEBER_DETALHE = :K",
                 {{"D", QDate(2026, 3, 1)}, {"K", pedida}});
        const int outro = parcela(2, QDate(2026, 2, 1), "10,00");
        executar("UPDATE CLIENTE SET DATA_SALDO = :D, RESTANTE = 5 WHERE ID_CLIENTE = '222.222.222-22'",
                 {{"D", QDate(2025, 12, 1)}});
        receber(3, "999.999.999-99");                                    // no customer row to owe it
        const int semCliente = parcela(3, QDate(2026, 1, 7), "30,00");

        tParametros().set("SALDO_DEVEDOR_AUTOMATICO", "N");
        QCOMPARE(Crediario::saldoDevedorDaSessao(dia).parcelas, 0);
        QCOMPARE(linha(a), QString("100.00|-1|||"));

        tParametros().set("SALDO_DEVEDOR_AUTOMATICO", "S");
        const QStringList logsAntes = linhasDe("SELECT COUNT(*) FROM LOG");
        const Crediario::ResultadoSaldo r = Crediario::saldoDevedorDaSessao(dia);
        QCOMPARE(r.parcelas, 3);
        QCOMPARE(r.clientes, 2);
        QCOMPARE(linhasDe("SELECT RESTANTE || ' ' || DATA_SALDO || ' ' || SITUACAO FROM CLIENTE WHERE ID_CLIENTE <> '000.000.000-00' ORDER BY ID_CLIENTE"),
                 (QStringList{"250.00 2026-01-05 A", "15.00 2025-12-01 A"}));
        QCOMPARE(linha(a), QString("100.00|0|Dívida Restante|2026-01-05|2026-01-05"));
        QCOMPARE(linha(b), QString("150.00|0|Dívida Restante|2026-02-05|2026-02-05"));
        QCOMPARE(linhasDe("SELECT USUARIO || COMPUTAR || SALDO_DEVEDOR FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K", {{"K", a}}),
                 QStringList{"SISTEMANS"});
        for (int intocada : {hoje, naoCred, naoComp, semCliente})
            QCOMPARE(linha(intocada).section('|', 2), QString("||"));
        QCOMPARE(linha(pedida).section('|', 4), QString());
        QCOMPARE(linha(outro).section('|', 2, 2), QString("Dívida Restante"));
        QCOMPARE(linhasDe("SELECT COUNT(*) FROM LOG"), logsAntes);   // the roll-up writes no audit row

        // A second session start the same day rolls nothing more.
        QCOMPARE(Crediario::saldoDevedorDaSessao(dia).parcelas, 0);
        QCOMPARE(linhasDe("SELECT RESTANTE || '' FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}), QStringList{"250.00"});
    }

    // Edge cases of the roll-up, run once through the program and once through the row-by-row
    // rule above on the same fixture, over two days: every customer, instalment and audit row
    // must come out the same.
    void saldoDevedorComoLinhaALinha()
    {
        const QDate dia1(2026, 3, 10), dia2(2026, 3, 11);
        const auto montar = [&] {
            cliente(K);                                   // DATA_SALDO empty, RESTANTE 0
            cliente("222.222.222-22", "0002");            // DATA_SALDO set before, RESTANTE NULL
            executar("UPDATE CLIENTE SET DATA_SALDO = :D, RESTANTE = NULL WHERE ID_CLIENTE = '222.222.222-22'",
                     {{"D", QDate(2025, 12, 1)}});
            cliente("033.333.333-33", "0003");            // only instalments without a value
            cliente("444.444.444-44", "0004");            // a balance set after its instalments' dates
            executar("UPDATE CLIENTE SET DATA_SALDO = :D, RESTANTE = 12.34 WHERE ID_CLIENTE = '444.444.444-44'",
                     {{"D", QDate(2026, 3, 1)}});
            cliente("555.555.555-55", "0005");            // nothing overdue
            receber(1, K);
            receber(2, "222.222.222-22");
            receber(3, "033.333.333-33");
            receber(4, "444.444.444-44");
            receber(5, K, 0, "S");                        // deleted receivable: untouched
            receber(6, "999.999.999-99");                 // a key without a customer row: stays open
            receber(7, "555.555.555-55");
            receber(8, K);                                // a second account of the same customer
            executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, VALOR) VALUES (9, NULL, 'S', 'N', 1)", {});
            executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO, EXCLUIDO, VALOR) VALUES (10, :K, 'S', NULL, 1)",
                     {{"K", K}});                         // EXCLUIDO unset: not rolled
            parcela(1, QDate(2026, 2, 5), "150,00");
            parcela(1, QDate(2026, 1, 5), "100,00");
            parcela(8, QDate(2026, 1, 5), "0,01");        // same due date, another account
            parcela(8, QDate(2025, 11, 30), "1.234,56");
            parcela(1, dia1, "80,00");                    // due on day 1: rolled on day 2
            parcela(1, dia2, "81,00");                    // due on day 2: stays
            parcela(1, QDate(2026, 1, 5), "70,00", "S", "N");
            parcela(1, QDate(2026, 1, 5), "60,00", "N");
            const int pedida = parcela(1, QDate(2026, 1, 20), "40,00");
            executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, TALAO = 3 WHERE ID_RECEBER_DETALHE = :K",
                     {{"D", QDate(2026, 3, 1)}, {"K", pedida}});
            const int paga = parcela(1, QDate(2026, 1, 25), "45,00");
            executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, DATA_BAIXA = :D WHERE ID_RECEBER_DETALHE = :K",
                     {{"D", QDate(2026, 2, 1)}, {"K", paga}});
            parcela(2, QDate(2026, 2, 1), "10,00");
            parcela(2, QDate(2026, 2, 2), "-3,00");       // a credit line rolls with its sign
            const int semValor = parcela(3, QDate(2026, 2, 1), "1,00");
            executar("UPDATE RECEBER_DETALHE SET VALOR = NULL WHERE ID_RECEBER_DETALHE = :K", {{"K", semValor}});
            parcela(4, QDate(2026, 1, 15), "20,00");
            parcela(5, QDate(2026, 1, 5), "500,00");
            parcela(6, QDate(2026, 1, 7), "30,00");
            parcela(7, dia2.addDays(10), "99,00");
            parcela(9, QDate(2026, 1, 5), "700,00");
            parcela(10, QDate(2026, 1, 5), "800,00");
        };
        const auto estado = [] {
            return linhasDe("SELECT ID_CLIENTE, RESTANTE, DATA_SALDO, SITUACAO FROM CLIENTE ORDER BY ID_CLIENTE")
                   + linhasDe("SELECT ID_RECEBER_DETALHE, ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, USUARIO, "
                              "FORMA_PAG, TALAO, COMPUTAR, CREDIARIO FROM RECEBER_DETALHE ORDER BY ID_RECEBER_DETALHE")
                   + logs();
        };
        const auto resultado = [](const Crediario::ResultadoSaldo& r) {
            return QStringList{QString::number(r.parcelas), QString::number(r.clientes), r.total.format()};
        };

        QStringList antes;
        {
            TestDatabase t;
            montar();
            antes << resultado(saldoLinhaALinha(dia1)) << resultado(saldoLinhaALinha(dia2)) << estado();
        }
        TestDatabase t;
        montar();
        const QStringList agora = QStringList() << resultado(Crediario::saldoDevedorAutomatico(dia1))
                                                << resultado(Crediario::saldoDevedorAutomatico(dia2)) << estado();
        QCOMPARE(agora, antes);
        // The fixture does roll: day 1 takes eight instalments of four customers, day 2 one more.
        QCOMPARE(antes.mid(0, 6), (QStringList{"8", "4", "1.511,57", "1", "1", "80,00"}));
    }

    // Two workstations starting together: the second waits for the first and rolls nothing.
    void saldoDevedorConcorrente()
    {
        TestDatabase t;
        cliente(K);
        receber(1, K);
        parcela(1, Hoje.addDays(-20), "100,00");
        parcela(1, Hoje.addDays(-10), "100,00");
        const QString path = t.path();

        Transaction a;
        QCOMPARE(Crediario::saldoDevedorAutomatico(Hoje).parcelas, 2);
        Crediario::ResultadoSaldo rb;
        QString erroB;
        QThread* b = QThread::create([&] {
            Database outra("estacao-b");
            QString e;
            if (!outra.open(ConnectionSettings::load(QString(), path), &e)) {
                erroB = e;
                return;
            }
            try {
                rb = Crediario::saldoDevedorAutomatico(Hoje, outra);
            } catch (const SqlError& err) {
                erroB = err.message();
            }
        });
        b->start();
        QTest::qWait(500);
        a.commit();
        QVERIFY(b->wait(30000));
        delete b;
        QVERIFY2(erroB.isEmpty(), qPrintable(erroB));
        QCOMPARE(rb.parcelas, 0);
        QCOMPARE(linhasDe("SELECT RESTANTE || '' FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", K}}), QStringList{"200.00"});
    }
};

QTEST_MAIN(TstCrediario)
#include "tst_crediario.moc"
