// The receivable entry form's rules without the screen: instalment plans, discount and credit
// limits, special access, and the lines paid into and out of the open register.

#include "CadReceber.h"
#include "Cheques.h"
#include "Clock.h"
#include "FixturesReceber.h"
#include "Dialogs.h"
#include "Money.h"
#include "PagamentoVenda.h"
#include "PasswordHash.h"
#include "Receber.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QTest>

using namespace CadReceber;
using namespace fixtures;

// Each private slot is a test that QtTest runs. A slot ending in _data supplies the rows for the
// slot of the same name. init runs before every test and every data row, and cleanup runs after
// each one.
class TstCadReceber : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Sessao::atual().usuario = "MARIA";
        todosOsDireitos(true);
        Sessao::atual().usuario = "MARIA";
        Clock::setFixed(QDateTime(Hoje, QTime(10, 30, 15)));
    }
    // Resetting the clock after each test stops a test that moves it, such as the one that jumps a
    // day ahead, from carrying that day into the next test.
    void cleanup() { Clock::reset(); }

    // ---- instalment plans

    void plano_data()
    {
        // Each row gives the value and the monthly rate as text that Money::parse reads. Then come
        // the count, the day the plan is made, the first due date, the expected interest, the
        // expected instalments and the last due date.
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("taxa");
        QTest::addColumn<int>("n");
        QTest::addColumn<QDate>("hoje");
        QTest::addColumn<QDate>("primeiro");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("parcelas"); // "due=value" joined by " "
        QTest::addColumn<QDate>("ultimo");
        // 1.000,00 at 3 % a month, first due in a month: interest to four months ahead, 122 days.
        QTest::newRow("3% em 3x") << "1.000,00" << "3,00" << 3 << QDate(2026, 6, 1) << QDate(2026, 7, 1) << "122,00"
                                   << "2026-07-01=374,00 2026-08-01=374,00 2026-09-01=374,00" << QDate(2026, 9, 1);
        // With no interest, 1.000,00 splits into 333,33 twice, and the last instalment takes the
        // remaining cent as 333,34. The parts then add back to exactly 1.000,00.
        QTest::newRow("0% em 3x: a última leva a diferença")
            << "1.000,00" << "0,00" << 3 << Hoje << Hoje.addMonths(1) << "0,00"
            << "2026-07-15=333,33 2026-08-15=333,33 2026-09-15=333,34" << QDate(2026, 9, 15);
        // Each due date is counted from the first one, which keeps the 31st. January 31 gives
        // February 28, the month's end, and then March 31. Counting from the previous due date
        // would give March 28.
        QTest::newRow("dia 31: cada vencimento contado do primeiro")
            << "300,00" << "0,00" << 3 << QDate(2027, 1, 10) << QDate(2027, 1, 31) << "0,00"
            << "2027-01-31=100,00 2027-02-28=100,00 2027-03-31=100,00" << QDate(2027, 3, 31);
        // In a leap year the same rule lands on February 29, as the month's end.
        QTest::newRow("ano bissexto") << "200,00" << "0,00" << 2 << QDate(2028, 1, 10) << QDate(2028, 1, 31) << "0,00"
                                      << "2028-01-31=100,00 2028-02-29=100,00" << QDate(2028, 2, 29);
        // With a down payment a single instalment carries one month's interest (30 days in June).
        QTest::newRow("entrada, 1x") << "100,00" << "3,00" << 1 << Hoje << Hoje << "3,00" << "2026-06-15=103,00" << Hoje;
        // 100,00 at 1 % runs 122 days, from Hoje to a month after the third due date: 100 × 0,01 ×
        // 122 / 30 = 4,0667, kept to four places. The total 104,0667 divided by 3 is 34,6889,
        // shown as 34,69.
        QTest::newRow("juros com centavos") << "100,00" << "1,00" << 3 << Hoje << Hoje.addMonths(1) << "4,0667"
                                            << "2026-07-15=34,69 2026-08-15=34,69 2026-09-15=34,69" << QDate(2026, 9, 15);
    }
    void plano()
    {
        QFETCH(QString, valor);
        QFETCH(QString, taxa);
        QFETCH(int, n);
        QFETCH(QDate, hoje);
        QFETCH(QDate, primeiro);
        QFETCH(QString, juros);
        QFETCH(QString, parcelas);
        QFETCH(QDate, ultimo);
        // The arguments are value, rate, count, first due date and then the plan's day. The data
        // columns list hoje before primeiro, so the two dates appear here in the opposite order.
        const Plano p = calcularPlano(*Money::parse(valor), *Money::parse(taxa), n, primeiro, hoje);
        QCOMPARE(p.juros, *Money::parse(juros));
        QStringList l;
        Money soma;
        // Each instalment is rendered as its ISO due date, "=", and its formatted value. One
        // string comparison then checks dates, values and order together, while soma adds the
        // values.
        for (const Parcela& x : p.parcelas) {
            l << x.vencimento.toString(Qt::ISODate) + "=" + x.valor.format();
            soma += x.valor;
        }
        QCOMPARE(l.join(' '), parcelas);
        // The instalments add up to the total rounded to cents, not to the raw total. In "juros
        // com centavos", 104,0667 rounds to 104,07, which is 3 × 34,69.
        QCOMPARE(soma, p.total.rounded(2));
        QCOMPARE(p.ultimoVencimento, ultimo);
    }

    // The interest shown comes from the unrounded value: 0,99 at 0,50 % for the 30 days to a
    // month after the only instalment is 0,00495, kept as 0,0050 and shown as 0,00.
    void jurosMostradosSemArredondarDuasVezes()
    {
        const Plano p = calcularPlano(m("0,99"), m("0,50"), 1, Hoje, Hoje);
        QCOMPARE(p.juros, Money::fromUnits(50));
        QCOMPARE(p.jurosMostrado.format(), "0,00");
        QCOMPARE(p.total.format(), "1,00");
        // This is the same plan as the "3% em 3x" row. When the interest comes out in whole cents,
        // the shown value equals the kept one, 122,00.
        const Plano q = calcularPlano(m("1.000,00"), m("3,00"), 3, QDate(2026, 7, 1), QDate(2026, 6, 1));
        QCOMPARE(q.jurosMostrado, m("122,00"));
    }

    void planoRecusado()
    {
        // A valid plan gives an empty string. Each refusal returns the exact text meant for the
        // user.
        QVERIFY(recusaPlano(m("100,00"), 2, Hoje, Hoje).isEmpty());
        QCOMPARE(recusaPlano(m("-100,00"), 2, Hoje, Hoje), "Valor a Parcelar Inválido!");
        // A zero value, the default Money, is refused just like a negative one.
        QCOMPARE(recusaPlano(Money(), 1, Hoje, Hoje), "Valor a Parcelar Inválido!");
        // A first due date one day before the plan's day is refused. The same day, as in the first
        // check, is accepted.
        QCOMPARE(recusaPlano(m("100,00"), 2, Hoje.addDays(-1), Hoje), "Data do 1º Vencimento Inválida!");
        QCOMPARE(recusaPlano(m("100,00"), 0, Hoje, Hoje), "Número de Parcelas Inválido!");
        // With a down payment the first due date is the day itself. Without one it is a month
        // later, clamped to the month's end, so January 31 gives February 28.
        QCOMPARE(primeiroVencimento(true, Hoje), Hoje);
        QCOMPARE(primeiroVencimento(false, QDate(2026, 1, 31)), QDate(2026, 2, 28));
    }

    // ---- discount and limits

    void limites()
    {
        // The discount is that percentage of the value: 10 % of 110,00 is 11,00. 5 % of 33,33 is
        // 1,6665, which rounds to 1,67.
        QCOMPARE(descontoPorPercentual(m("110,00"), m("10")), m("11,00"));
        QCOMPARE(descontoPorPercentual(m("33,33"), m("5")), m("1,67"));
        // 10 % of 1.000,00: the limit itself passes, a cent more is refused.
        QVERIFY(!descontoExcedeLimite(m("1.000,00"), m("100,00"), m("10")));
        QVERIFY(descontoExcedeLimite(m("1.000,00"), m("100,01"), m("10")));
        // The message shows the percentage with two decimals, so a limit of 10 reads 10,00%.
        QCOMPARE(msgLimiteDesconto(m("10")),
                 "Operação Não Aprovada - Limite de Desconto Excedido! O Limite Máximo Permitido é de 10,00%");
        // Limit 1.000,00 and no other debt: a sale of 600,00 passes, counted once.
        QVERIFY(!excedeLimiteCredito(m("1.000,00"), Money(), m("600,00")));
        // The arguments are the customer's limit, the debt already owed and the new sale. 400,00 +
        // 600,00 equals the 1.000,00 limit and passes; the check below, one cent higher, exceeds
        // it.
        QVERIFY(!excedeLimiteCredito(m("1.000,00"), m("400,00"), m("600,00")));
        QVERIFY(excedeLimiteCredito(m("1.000,00"), m("400,01"), m("600,00")));
        // A zero limit means no limit is applied: even 99.999,00 already owed does not stop the
        // sale.
        QVERIFY(!excedeLimiteCredito(Money(), m("99.999,00"), m("600,00")));
    }

    void acessoEspecialHashAuditado()
    {
        TestDatabase t;
        // The stored hash is made from the upper-case word, yet the lower-case "chefe" is
        // accepted. The typed word is therefore matched without regard to case.
        const QString guardada = PasswordHash::make("CHEFE");
        QVERIFY(acessoEspecial("chefe", guardada));
        QVERIFY(!acessoEspecial("outra", guardada));
        QVERIFY(!acessoEspecial("", ""));      // an empty stored password matches nothing
        QVERIFY(!acessoEspecial("x", ""));
        // Every attempt is logged: one success, and three refusals that include both attempts
        // against an empty stored password.
        QCOMPARE(contaLog("Acesso Especial Autorizado (Limite de Desconto)"), 1);
        QCOMPARE(contaLog("Acesso Especial Recusado: Senha Incorreta"), 3);
    }

    void alterarLimitePedeDireito()
    {
        TestDatabase t;
        ScriptedDialogs d;
        cliente(Cli, "500,00");
        // Without the ALTERA right the change is refused, a dialog gives the reason, and the
        // stored limit stays at 500,00.
        Sessao::atual().ALTERA = false;
        QVERIFY(!alterarLimite(Cli, m("900,00")));
        QCOMPARE(d.last(), "Usuário sem Permissão para Alterar o Limite de Compras do Cliente!");
        QCOMPARE(limiteCliente(Cli), m("500,00"));
        Sessao::atual().ALTERA = true;
        // With the right, the new limit is stored. The log line records the customer and the old
        // and new values, each formatted as R$.
        QVERIFY(alterarLimite(Cli, m("900,00")));
        QCOMPARE(limiteCliente(Cli), m("900,00"));
        QCOMPARE(contaLog("Alterou Limite de Compras de Cliente (123.456.789-09: R$ 500,00 -> R$ 900,00)"), 1);
    }

    // ---- store-credit sale: limit counted once, one history row under the order's number

    void crediarioConfirmado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        cliente(Cli, "1.000,00");
        PagamentoVenda venda;
        venda.idPedido = 77;
        venda.maiorPedidoAntes = 70;
        venda.crediario = true;
        // Passing &venda ties the entry to the sale. Confirming it sets venda.pago and
        // venda.idReceber, and the RECEBER row takes order number 77.
        Lancamento l = Lancamento::novo(ModoCrediario, &venda);
        // 600,00 with no interest, in 3 instalments starting a month ahead, gives three lines of
        // 200,00.
        const Plano p = calcularPlano(m("600,00"), Money(), 3, Hoje.addMonths(1), Hoje);
        for (const Parcela& x : p.parcelas)
            l.adicionarLinha({x.valor, x.vencimento, std::nullopt}, Cli, "(CREDIÁRIO)");
        // The confirmation carries the description, total, discount and customer. The three lines
        // are already written, yet 600,00 against the 1.000,00 limit passes. The sale's own lines
        // are therefore not counted as existing debt.
        l.confirmarNovo({"(crediário)", m("600,00"), Money(), Cli});
        QVERIFY(venda.pago);
        QCOMPARE(venda.idReceber, l.idReceber());
        // The description is stored in upper case, the row is flagged CREDIARIO 'S', and SITUACAO
        // is 'V'.
        QCOMPARE(linhasDe("SELECT DESCRICAO, ID_PEDIDO, TRIM(CREDIARIO), TRIM(SITUACAO) FROM RECEBER WHERE ID_RECEBER = :R",
                          {{"R", l.idReceber()}}),
                 QStringList{"(CREDIÁRIO)|77|S|V"});
        // All three instalments are open, counted (COMPUTAR 'S') and flagged as store credit.
        QCOMPARE(linhasDe("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R AND COMPUTAR = 'S' "
                          "AND CREDIARIO = 'S' AND DATA_PAG IS NULL",
                          {{"R", l.idReceber()}}),
                 QStringList{"3"});
        // Exactly one history row is written under the order's number. It has type '-' and 600,00,
        // and leaves the balance at -600,00.
        Sql h("SELECT ID_PEDIDO, TIPO, VALOR, SALDO FROM HISTORICO_CREDIARIO WHERE ID_CLIENTE = :C");
        h.bind("C", Cli).exec();
        QVERIFY(h.next());
        QCOMPARE(h.integer("ID_PEDIDO"), 77);
        QCOMPARE(h.text("TIPO"), "-");
        QCOMPARE(h.money("VALOR"), m("600,00"));
        QCOMPARE(h.money("SALDO"), m("-600,00"));
        QVERIFY(!h.next());
        // The customer's row takes the same letter as the receivable.
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO) FROM CLIENTE WHERE ID_CLIENTE = :C", {{"C", Cli}}), QStringList{"V"});

        // A second sale of 500,00 now goes over: 600,00 are used of 1.000,00.
        Lancamento l2 = Lancamento::novo(ModoCrediario);
        // l2 has no sale attached. Its 500,00 line is written before the confirmation is tried.
        l2.adicionarLinha({m("500,00"), Hoje.addMonths(1), std::nullopt}, Cli, "X");
        try {
            // 600,00 already owed plus 500,00 goes past the 1.000,00 limit, so confirmarNovo
            // throws a Recusa with erro set.
            l2.confirmarNovo({"X", m("500,00"), Money(), Cli});
            QFAIL("limit not checked");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, MsgLimiteCredito);
            QVERIFY(r.erro);
        }
        // The refusal writes no history row. l2's RECEBER row keeps a null description, the same
        // as an entry never confirmed.
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 1);
        QVERIFY(linhasDe("SELECT DESCRICAO FROM RECEBER WHERE ID_RECEBER = :R", {{"R", l2.idReceber()}})
                == QStringList{"null"});
    }

    // A store-credit sale's instalments changed through this form keep the customer's history
    // in step with what they owe: one received here is a payment, one removed while open is
    // cancelled, one received and taken back the same day leaves the history as it was, and
    // one with a payment request is left to the credit desk.
    void crediarioAlteradoAcompanhaOHistorico()
    {
        TestDatabase t;
        ScriptedDialogs d;
        tParametros().carregar();
        // A register is opened because one instalment is received in cash later in the test.
        abrirCaixa();
        cliente(Cli);
        PagamentoVenda venda;
        venda.idPedido = 40;
        venda.crediario = true;
        Lancamento nova = Lancamento::novo(ModoCrediario, &venda);
        QList<int> linhas;
        for (int i = 1; i <= 4; ++i)
            linhas << nova.adicionarLinha({m("100,00"), Hoje.addMonths(i), std::nullopt}, Cli, "(CREDIÁRIO)");
        // Four open instalments of 100,00, once confirmed, leave the customer owing 400,00.
        nova.confirmarNovo({"(CREDIÁRIO)", m("400,00"), Money(), Cli});
        QCOMPARE(Receber::saldoCrediario(Cli), m("-400,00"));

        // The confirmed receivable is reopened for a change. The line keys kept from
        // adicionarLinha still address its instalments.
        Lancamento l = Lancamento::existente(ModoAlterar, nova.idReceber());
        l.pagarLinha(linhas[0], Receber::Dinheiro); // 100,00 received: 300,00 owed
        QCOMPARE(caixa(), "100,00|0,00|0,00|0,00|0,00");
        QCOMPARE(Receber::saldoCrediario(Cli), m("-300,00"));
        l.removerLinha(linhas[1], "X"); // removed while open: 200,00 owed
        QCOMPARE(Receber::saldoCrediario(Cli), m("-200,00"));
        l.removerLinha(linhas[0], "X"); // received today and taken back: its money leaves with it
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
        QCOMPARE(Receber::saldoCrediario(Cli), m("-200,00"));

        // This writes a payment date, a booklet number and a form straight onto the third
        // instalment, but no DATA_BAIXA. The form treats that state as a payment request and
        // refuses to remove the line.
        executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, TALAO = 9, FORMA_PAG = 'Dinheiro' WHERE ID_RECEBER_DETALHE = :K",
                 {{"D", Hoje}, {"K", linhas[2]}});
        try {
            l.removerLinha(linhas[2], "X");
            QFAIL("removed a requested instalment");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, "Esta Parcela Possui Solicitação de Baixa! Para Removê-la, Desfaça a Solicitação na Tela "
                                 "de Crediário.");
        }
        // The history has three rows: the sale, the receipt and the cancellation. Removing the
        // line received today added no row, and the balance stayed at -200,00.
        QCOMPARE(linhasDe("SELECT TRIM(TIPO), VALOR, SALDO, DESCRICAO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 (QStringList{"-|400|-400|(CREDIÁRIO)", "+|100|-300|RECEBIMENTO DE PARCELA - (CREDIÁRIO)",
                              "+|100|-200|Parcela Cancelada"}));
        // What the history says is owed is what stays open.
        QCOMPARE(linhasDe("SELECT SUM(VALOR) FROM RECEBER_DETALHE WHERE DATA_BAIXA IS NULL"), QStringList{"200"});
        // An ordinary sale's line moves no history.
        Lancamento avulsa = Lancamento::novo(ModoNovo);
        // This is an ordinary entry (ModoNovo) for the same customer. Paying its line later must
        // leave the history at three rows.
        const int linha = avulsa.adicionarLinha({m("50,00"), Hoje, std::nullopt}, Cli, "X");
        avulsa.confirmarNovo({"X", m("50,00"), Money(), Cli});
        Lancamento a = Lancamento::existente(ModoAlterar, avulsa.idReceber());
        a.pagarLinha(linha, Receber::Dinheiro);
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 3);
    }

    void confirmacaoRecusada_data()
    {
        QTest::addColumn<QString>("cliente");
        QTest::addColumn<QString>("descricao");
        QTest::addColumn<QString>("total");
        QTest::addColumn<bool>("comLinha");
        QTest::addColumn<QString>("mensagem");
        // Each row breaks exactly one field. When a line is added, it names the row's customer, so
        // an empty customer reaches both the line and the confirmation.
        QTest::newRow("cliente") << "" << "X" << "10,00" << true << "Cliente Inválido!";
        // A description made of one space counts as empty.
        QTest::newRow("descrição") << Cli << " " << "10,00" << true << "Descrição da Receita à Receber Inválida!";
        QTest::newRow("total") << Cli << "X" << "0,00" << true << "Valor Total da Receita Inválido!";
        // Every field is valid, but no line was added.
        QTest::newRow("sem linhas") << Cli << "X" << "10,00" << false << "Adicione a Forma de Pagamento no Detalhe";
    }
    void confirmacaoRecusada()
    {
        QFETCH(QString, cliente);
        QFETCH(QString, descricao);
        QFETCH(QString, total);
        QFETCH(bool, comLinha);
        QFETCH(QString, mensagem);
        TestDatabase t;
        Lancamento l = Lancamento::novo(ModoNovo);
        if (comLinha)
            l.adicionarLinha({m("10,00"), Hoje, std::nullopt}, cliente, "X");
        try {
            // The total is parsed from the row and the discount is zero.
            l.confirmarNovo({descricao, *Money::parse(total), Money(), cliente});
            QFAIL("accepted");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, mensagem);
        }
        // Lancamento::novo already wrote a RECEBER row, but no refusal ever gives it a
        // description.
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE DESCRICAO IS NOT NULL"), 0);
    }

    // ---- lines paid into the register and removed

    void pagamentoPorForma_data()
    {
        // caixaDepois lists the five balances that caixa() joins with '|'. Cash comes first,
        // cheque last, and each card has its own field, as the rows show.
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("retirada");
        QTest::addColumn<QString>("caixaDepois");
        QTest::addColumn<int>("retiradas");
        QTest::newRow("dinheiro") << Receber::Dinheiro << false << "150,00|0,00|0,00|0,00|0,00" << 0;
        QTest::newRow("visa") << Receber::CartaoVisa << false << "0,00|150,00|0,00|0,00|0,00" << 0;
        QTest::newRow("master") << Receber::CartaoMastercard << false << "0,00|0,00|150,00|0,00|0,00" << 0;
        QTest::newRow("hiper") << Receber::CartaoHipercard << false << "0,00|0,00|0,00|150,00|0,00" << 0;
        QTest::newRow("cheque") << Receber::Cheque << false << "0,00|0,00|0,00|0,00|150,00" << 0;
        // The automatic withdrawal takes exactly the receipt: what the card balance held stays.
        QTest::newRow("visa com retirada") << Receber::CartaoVisa << true << "0,00|40,00|0,00|0,00|0,00" << 1;
    }
    void pagamentoPorForma()
    {
        QFETCH(QString, forma);
        QFETCH(bool, retirada);
        QFETCH(QString, caixaDepois);
        QFETCH(int, retiradas);
        TestDatabase t;
        ScriptedDialogs d;
        // RETIRADA_AUTO is set for each row. With 'S', a card receipt leaves the register at once
        // through a RET_CAIXA row.
        parametros({{"RETIRADA_AUTO", retirada ? "S" : "N"}});
        abrirCaixa();
        // The card balance starts at 40,00. That shows the withdrawal taking exactly the 150,00
        // received and nothing of what was already there.
        if (retirada)
            executar("UPDATE CAIXA SET ATUAL_CARTAO = 40", {});
        // antes is the register as it was before the payment, which the removal must restore
        // exactly.
        const QString antes = caixa();
        Lancamento l = Lancamento::novo(ModoNovo);
        const int linha = l.adicionarLinha({m("150,00"), Hoje, std::nullopt}, Cli, "(VENDA)");
        l.pagarLinha(linha, forma);
        QCOMPARE(caixa(), caixaDepois);
        // The line reads value, due date, payment date and form: paid today, with the row's form.
        QCOMPARE(linhasDoReceber(l.idReceber()), "150|2026-06-15|2026-06-15|" + forma);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), retiradas);
        if (retirada) {
            QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO, USUARIO FROM RET_CAIXA"),
                     QStringList{"150|Retirada Automática|Cartão de Crédito - Visa|MARIA"});
            // The log line writes the amount with a dot as the decimal separator, unlike the
            // messages shown to the user.
            QCOMPARE(contaLog("Retirou Automáticamente150.00 do Caixa em Cartão de Crédito - Visa!"), 1);
        }
        // Removed the same day: exactly its money goes back, and the withdrawal row it wrote.
        l.removerLinha(linha, "(VENDA)");
        QCOMPARE(caixa(), antes);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
        QCOMPARE(contaLog("Excluiu Detalhe de Pagamento de Conta a Receber de Valor -> R$ 150,00 ((VENDA))"), 1);
    }

    // The money of a store-credit instalment settled at the cash desk goes back only where it
    // went: settled by cheque while such cheques stay out of the store credit (COMPUTAR 'N'),
    // it never entered the cheque balance.
    void estornoDoChequeDoCrediario_data()
    {
        QTest::addColumn<QString>("computar");
        QTest::addColumn<QString>("caixaDepois");
        // The line's 30,00 was settled by cheque in a register holding 50,00 in cheques. With
        // COMPUTAR 'N' the reversal leaves 50,00; with 'S' it takes 30,00 out, leaving 20,00.
        QTest::newRow("cheque fora do crediário") << "N" << "0,00|0,00|0,00|0,00|50,00";
        QTest::newRow("cheque no caixa") << "S" << "0,00|0,00|0,00|0,00|20,00";
    }
    void estornoDoChequeDoCrediario()
    {
        QFETCH(QString, computar);
        QFETCH(QString, caixaDepois);
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        executar("UPDATE CAIXA SET ATUAL_CHEQUE = 50", {});
        // The test writes a store-credit receivable straight into the tables, with one line
        // already paid, settled, done by cheque and given booklet 4.
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, CREDIARIO, EXCLUIDO) "
                 "VALUES (9, '(CREDIÁRIO)', 30, :C, 'S', 'N')",
                 {{"C", Cli}});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, CREDIARIO, "
                 "COMPUTAR, TALAO) VALUES (9, 30, :D, :D, :D, 'Cheque', 'S', :F, 4)",
                 {{"D", Hoje}, {"F", computar}});
        // contar returns the first column of the first row as a number. With one detail row, that
        // is the row's key, which estornarPagamento then reverses.
        estornarPagamento(contar("SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE"));
        QCOMPARE(caixa(), caixaDepois);
    }

    // Whether a card receipt was withdrawn at once is what happened when it was paid, not
    // today's setting: removed after the setting changed, exactly its money goes back.
    void retiradaConformeOPagamento_data()
    {
        QTest::addColumn<bool>("retiradaNoPagamento");
        QTest::newRow("retirada, depois desligada") << true;
        QTest::newRow("sem retirada, depois ligada") << false;
    }
    void retiradaConformeOPagamento()
    {
        QFETCH(bool, retiradaNoPagamento);
        TestDatabase t;
        ScriptedDialogs d;
        // The setting in force when the line is paid decides whether a withdrawal row is written,
        // as the count below confirms.
        parametros({{"RETIRADA_AUTO", retiradaNoPagamento ? "S" : "N"}});
        abrirCaixa();
        executar("UPDATE CAIXA SET ATUAL_CARTAO = 40", {});
        const QString antes = caixa();
        Lancamento l = Lancamento::novo(ModoNovo);
        const int linha = l.adicionarLinha({m("150,00"), Hoje, std::nullopt}, Cli, "(VENDA)");
        l.pagarLinha(linha, Receber::CartaoVisa);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), retiradaNoPagamento ? 1 : 0);
        // The setting is flipped before the removal, so a removal that read today's setting would
        // move the wrong amount.
        parametros({{"RETIRADA_AUTO", retiradaNoPagamento ? "N" : "S"}});
        // In both rows the removal restores antes and leaves no RET_CAIXA row, following what the
        // payment did.
        l.removerLinha(linha, "(VENDA)");
        QCOMPARE(caixa(), antes);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
    }

    void retiradaRemovidaEhADaLinha()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros({{"RETIRADA_AUTO", "S"}});
        abrirCaixa();
        Lancamento l = Lancamento::novo(ModoNovo);
        // Two card lines of 80,00 each. Both are withdrawn at once because RETIRADA_AUTO is 'S'.
        const int visa = l.adicionarLinha({m("80,00"), Hoje, std::nullopt}, Cli, "X");
        const int master = l.adicionarLinha({m("80,00"), Hoje, std::nullopt}, Cli, "X");
        l.pagarLinha(visa, Receber::CartaoVisa);
        l.pagarLinha(master, Receber::CartaoMastercard);
        // Removing the Mastercard line deletes only its own withdrawal row; the Visa row stays.
        l.removerLinha(master, "X");
        QCOMPARE(linhasDe("SELECT VALOR, TIPO FROM RET_CAIXA"), QStringList{"80|Cartão de Crédito - Visa"});
        // Every balance is zero: Visa's receipt left through its withdrawal, and Mastercard's went
        // out with its removed line.
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
    }

    void semCaixaNadaFicaPago()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // No abrirCaixa is called here, so no register is open.
        Lancamento l = Lancamento::novo(ModoNovo);
        const int linha = l.adicionarLinha({m("50,00"), Hoje, std::nullopt}, Cli, "X");
        try {
            l.pagarLinha(linha, Receber::Dinheiro);
            QFAIL("paid without a register");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, "Não há CAIXA aberto! Nenhuma movimentação foi feita.");
        }
        // The refused payment leaves the line open, with no payment date and no form.
        QCOMPARE(linhasDoReceber(l.idReceber()), "50|2026-06-15|null|null");
        // A cheque line is paid as it is added: without a register neither cheque nor line is written.
        try {
            l.adicionarLinha({m("20,00"), Hoje, Cheque{"123", "9-1", "BB", ""}}, Cli, "X");
            QFAIL("cheque without a register");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, "Não há CAIXA aberto! Nenhuma movimentação foi feita.");
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);
        // Only the first, unpaid line is in RECEBER_DETALHE; the refused cheque line was never
        // written.
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
    }

    void linhaPagaNaoSaiQuandoOCaixaRecusa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        Lancamento l = Lancamento::novo(ModoNovo);
        const int linha = l.adicionarLinha({m("50,00"), Hoje, std::nullopt}, Cli, "X");
        l.pagarLinha(linha, Receber::Dinheiro);
        executar("UPDATE CAIXA SET ATUAL = 20", {}); // the cash was taken out meanwhile
        try {
            l.removerLinha(linha, "X");
            QFAIL("removed");
        } catch (const Recusa& r) {
            // The Recusa carries an empty message because the reason goes through the dialog,
            // which is checked next.
            QVERIFY(r.mensagem.isEmpty());
        }
        QCOMPARE(d.last(), "Saldo Insuficiente no CAIXA!");
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
        // Both the line and the reduced cash of 20,00 stay as they were.
        QCOMPARE(caixa(), "20,00|0,00|0,00|0,00|0,00");
        // A line paid on an earlier day stays.
        executar("UPDATE CAIXA SET ATUAL = 100", {});
        // The clock moves to the next day and enough cash is put back. Only the same-day rule is
        // left to refuse the removal.
        Clock::setFixed(QDateTime(Hoje.addDays(1), QTime(9, 0)));
        try {
            l.removerLinha(linha, "X");
            QFAIL("removed a line paid yesterday");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, "Só é possível remover um recebimento registrado hoje!");
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
    }

    void chequeDaLinha()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        Lancamento l = Lancamento::novo(ModoNovo);
        // A cheque due 30 days ahead. The line is paid today with the form Cheque, and the cheque
        // row is written at once.
        const int linha = l.adicionarLinha({m("200,00"), Hoje.addDays(30), Cheque{"123", "4567-8", "banco x", ""}}, Cli, "(VENDA)");
        // The bank is stored in upper case, and the cheque is tied to the customer, with
        // TIPO_CHEQUE 'R'. PREDATADO is the line's due date, not today.
        QCOMPARE(linhasDe("SELECT ID_CHEQUE, ID_CONTA, BANCO, VALOR, ID_FORNECEDOR_CLIENTE, TRIM(TIPO_CHEQUE), PREDATADO, HISTORICO "
                          "FROM CHEQUE"),
                 QStringList{"123|4567-8|BANCO X|200|123.456.789-09|R|2026-07-15|CHEQUE"});
        QCOMPARE(linhasDe("SELECT D.FORMA_PAG, D.DATA_PAG FROM RECEBER_DETALHE D JOIN CHEQUE C ON C.COD_GERAL_CHEQUE = "
                          "D.COD_GERAL_CHEQUE"),
                 QStringList{"Cheque|2026-06-15"});
        // The cheque's 200,00 goes into the cheque balance, the last field.
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|200,00");
        QCOMPARE(contaLog("Incluiu Detalhe de Pagamento de Conta a Receber (CHEQUE) de Valor -> R$ 200,00 ((VENDA))"), 1);
        // The same number and account again: refused, nothing written.
        try {
            // The same number and account with a different bank is still a duplicate. campo names
            // the input field the refusal points to.
            l.adicionarLinha({m("10,00"), Hoje, Cheque{"123", "4567-8", "OUTRO", ""}}, Cli, "(VENDA)");
            QFAIL("duplicate cheque");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, "Este Cheque Já Existe!");
            QCOMPARE(r.campo, "edtNumConta");
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
        // Removal lowers the cheque balance and deletes the uncleared cheque.
        l.removerLinha(linha, "(VENDA)");
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);

        // A cheque passed on in the cheque list left the cheque balance there: its line stays,
        // and the balance is not lowered a second time.
        const int outra = l.adicionarLinha({m("60,00"), Hoje, Cheque{"124", "4567-8", "BANCO X", ""}}, Cli, "(VENDA)");
        // COD_GERAL_CHEQUE is the cheque's own key. It is read back here so the cheque list can
        // pass it on.
        const int cod = linhasDe("SELECT COD_GERAL_CHEQUE FROM CHEQUE").value(0).toInt();
        // Passing the cheque on takes its 60,00 out of the cheque balance, which returns to zero.
        QVERIFY(Cheques::repassar(cod, "FORNECEDOR Y"));
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
        try {
            l.removerLinha(outra, "(VENDA)");
            QFAIL("removed a line whose cheque was passed on");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, Cheques::ForaDoCaixa);
        }
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
        // The line and the cheque both stay after the refused removal.
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
    }

    void planoInteiroOuNada()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        Lancamento l = Lancamento::novo(ModoNovo);
        // The cheque fields serve one line: a plan whose later instalments carry none is refused whole.
        try {
            // The first instalment has a full cheque, but the second's Cheque{} has no number. The
            // whole batch is refused before any line, cheque or balance is written.
            l.adicionarLinhas({{m("10,00"), Hoje, Cheque{"5", "1", "B", ""}}, {m("10,00"), Hoje.addMonths(1), Cheque{}}},
                              Cli, "X");
            QFAIL("accepted");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, "Número do Cheque Inválido!");
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
        // The entry's own list of added lines stays empty as well.
        QVERIFY(l.linhasAdicionadas().isEmpty());
    }

    void crediarioNaoMoveDinheiro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        // In ModoCrediario, lines are instalments owed rather than receipts.
        Lancamento l = Lancamento::novo(ModoCrediario);
        // Its cheque fields write no cheque, and the line stays unpaid.
        const int linha = l.adicionarLinha({m("70,00"), Hoje.addMonths(1), Cheque{"3", "1", "B", ""}}, Cli, "X");
        l.pagarLinha(linha, Receber::Dinheiro); // never paid here
        QCOMPARE(linhasDoReceber(l.idReceber()), "70|2026-07-15|null|null");
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
        l.removerLinha(linha, "X");
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);
    }

    void alteracaoAcertaSituacaoNaHora()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        cliente(Cli);
        // A receivable with letter 'A' and one line due three days ago.
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, EXCLUIDO, SITUACAO) VALUES (9, 'X', 100, :C, 'N', 'A')",
                 {{"C", Cli}});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC) VALUES (9, 100, :D)", {{"D", Hoje.addDays(-3)}});
        Lancamento l = Lancamento::existente(ModoAlterar, 9);
        // contar again yields the key of the single line.
        l.pagarLinha(contar("SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE"), Receber::Dinheiro);
        // Paying that line sets both the receivable and its customer to 'O' during the change
        // itself, before any confirmation.
        QCOMPARE(linhasDe("SELECT TRIM(R.SITUACAO), TRIM(C.SITUACAO) FROM RECEBER R JOIN CLIENTE C ON C.ID_CLIENTE = R.ID_CLIENTE"),
                 QStringList{"O|O"});
    }

    // A receivable without a description (brought by a union of databases, its letter 'O')
    // opened for a change: a line added open gives it its letter at once.
    void alteracaoSemDescricaoAcertaASituacaoDaConta()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        cliente(Cli);
        executar("INSERT INTO RECEBER (ID_RECEBER, VALOR, ID_CLIENTE, CREDIARIO, EXCLUIDO, SITUACAO) "
                 "VALUES (9, 100, :C, 'N', 'N', 'O')",
                 {{"C", Cli}});
        Lancamento l = Lancamento::existente(ModoAlterar, 9);
        // The added line is open and three days overdue. Adding it alone moves the receivable from
        // 'O' to 'A', with no confirmation.
        l.adicionarLinha({m("100,00"), Hoje.addDays(-3), std::nullopt}, Cli, "X");
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO) FROM RECEBER WHERE ID_RECEBER = 9"), QStringList{"A"});
    }

    void chequeCompensadoFica()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        Lancamento l = Lancamento::novo(ModoNovo);
        const int linha = l.adicionarLinha({m("200,00"), Hoje, Cheque{"9", "1", "B", "T"}}, Cli, "X");
        // Deposited and cleared in the cheque list: its 200,00 went from the cheque balance to cash.
        const int cod = linhasDe("SELECT COD_GERAL_CHEQUE FROM CHEQUE").value(0).toInt();
        // Depositing and then clearing must both succeed for the cheque to reach cash.
        QVERIFY(Cheques::depositar(cod, "BANCO B"));
        QVERIFY(Cheques::compensar(cod));
        QCOMPARE(caixa(), "200,00|0,00|0,00|0,00|0,00");
        // The line can't take it out of the cheque balance a second time: nothing moves.
        try {
            l.removerLinha(linha, "X");
            QFAIL("removed a line whose cheque was cleared");
        } catch (const Recusa& r) {
            QCOMPARE(r.mensagem, Cheques::ForaDoCaixa);
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
        // Cash keeps the 200,00 the clearing moved there.
        QCOMPARE(caixa(), "200,00|0,00|0,00|0,00|0,00");
    }

    void cancelarDesfazTudo()
    {
        TestDatabase t;
        ScriptedDialogs d;
        parametros({{"RETIRADA_AUTO", "S"}});
        // The register opens with 10,00 in cash, so antes is not all zeros and the cancel must
        // restore it exactly.
        abrirCaixa("10,00");
        // Order 5 has booklet 33, which shows whether a cancel clears it.
        executar("INSERT INTO PEDIDO (ID_PEDIDO, TALAO) VALUES (5, 33)", {});
        const QString antes = caixa();
        PagamentoVenda venda;
        venda.idPedido = 5;
        Lancamento l = Lancamento::novo(ModoNovo, &venda);
        // Four lines cover every movement the cancel must undo: cash paid, a card withdrawn at
        // once, a cheque paid on adding, and one line left open.
        const int a = l.adicionarLinha({m("30,00"), Hoje, std::nullopt}, Cli, "X");
        const int b = l.adicionarLinha({m("40,00"), Hoje, std::nullopt}, Cli, "X");
        l.adicionarLinha({m("50,00"), Hoje, Cheque{"77", "1", "B", ""}}, Cli, "X");
        l.adicionarLinha({m("60,00"), Hoje.addMonths(1), std::nullopt}, Cli, "X");
        l.pagarLinha(a, Receber::Dinheiro);
        l.pagarLinha(b, Receber::CartaoHipercard);
        // cancelar removes the receivable, its lines, the cheque and the withdrawal, and returns
        // every balance to antes.
        l.cancelar();
        QCOMPARE(caixa(), antes);
        for (const char* tabela : {"RECEBER", "RECEBER_DETALHE", "CHEQUE", "RET_CAIXA"})
            QCOMPARE(contar(comNomes("SELECT COUNT(*) FROM %1", {tabela})), 0);
        QCOMPARE(contaLog("Cancelou a Inclusão de Conta a Receber!"), 1);
        QVERIFY(!venda.pago);
        // Only a store-credit sale's cancel clears the order's booklet.
        QCOMPARE(linhasDe("SELECT TALAO FROM PEDIDO"), QStringList{"33"});
        // The same sale is now marked as store credit for the second entry.
        venda.crediario = true;
        Lancamento c = Lancamento::novo(ModoCrediario, &venda);
        c.adicionarLinha({m("60,00"), Hoje.addMonths(1), std::nullopt}, Cli, "X");
        // Cancelling a store-credit entry clears PEDIDO.TALAO and also removes its receivable.
        c.cancelar();
        QCOMPARE(linhasDe("SELECT TALAO FROM PEDIDO"), QStringList{"null"});
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 0);
    }

    // A receivable entered on its own names the connection filling it until its form ends.
    // Another workstation's check leaves it while that connection lives; once the connection
    // is gone (its program killed) the row still empty goes, one holding a line stays, and so
    // does a key row an older version left (named by nobody). Confirmed or cancelled, the
    // form leaves nothing to check.
    void avulsaAbandonadaVaziaSai()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        // A key-only row with no description, which no connection names.
        executar("INSERT INTO RECEBER (ID_RECEBER, EXCLUIDO) VALUES (900, 'N')", {});
        Lancamento confirmada = Lancamento::novo(ModoNovo);
        confirmada.adicionarLinha({m("10,00"), Hoje, std::nullopt}, Cli, "X");
        confirmada.confirmarNovo({"X", m("10,00"), Money(), Cli});
        Lancamento cancelada = Lancamento::novo(ModoNovo);
        cancelada.cancelar();
        // A confirmed entry and a cancelled one both leave no RECEBER_EM_LANCAMENTO row.
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_EM_LANCAMENTO"), 0);

        // The temporary Lancamento ends at this statement without cancelar. Its empty row stays
        // named by this connection, as if its program had died.
        const int vazia = Lancamento::novo(ModoNovo).idReceber();
        Lancamento comLinha = Lancamento::novo(ModoNovo);
        // adicionarLinhaPaga writes a line already paid, 20,00 in cash, so this entry holds a
        // line.
        comLinha.adicionarLinhaPaga({m("20,00"), Hoje, std::nullopt}, Receber::Dinheiro, Cli, "X");
        const QStringList todas = linhasDe("SELECT ID_RECEBER FROM RECEBER ORDER BY 1");
        // Four rows remain: 900, the confirmed entry, the empty one and the one with a line. The
        // cancelled entry's row is already gone.
        QCOMPARE(todas.size(), 4);
        // A second connection, named CAIXA2, runs the check the way another workstation would.
        std::unique_ptr<Database> outra = t.openAnother("CAIXA2");
        // While the first connection is still open, nothing is discarded.
        QCOMPARE(Receber::descartarAbandonadas(*outra), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER", *outra), 4);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :K", {{"K", vazia}}, *outra), 1);

        // Closing the first connection ends the session that named the entries.
        t.db().close();
        // setSession makes the helpers that take no database argument use the second connection.
        Database::setSession(outra.get());
        // Only the empty row goes. comLinha holds a paid line, and 900 is named by nobody.
        QCOMPARE(Receber::descartarAbandonadas(*outra), 1);
        QStringList ficam = todas;
        ficam.removeAll(QString::number(vazia));
        QCOMPARE(linhasDe("SELECT ID_RECEBER FROM RECEBER ORDER BY 1"), ficam);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_EM_LANCAMENTO WHERE ID_RECEBER = :K", {{"K", vazia}}), 0);
        // The paid line's 20,00 stays in cash, since its row was kept.
        QCOMPARE(caixa(), "20,00|0,00|0,00|0,00|0,00");
        // A second run finds nothing left to discard.
        QCOMPARE(Receber::descartarAbandonadas(*outra), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM TRAVA"), 0);
    }

    void cancelarAlteracaoSoLevaOQueAdicionou()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa();
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, EXCLUIDO) VALUES (9, 'X', 100, :C, 'N')",
                 {{"C", Cli}});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC) VALUES (9, 100, :D)", {{"D", Hoje}});
        // The receivable is reopened with its original line. Only the new line is added and paid.
        Lancamento l = Lancamento::existente(ModoAlterar, 9);
        const int nova = l.adicionarLinha({m("25,00"), Hoje, std::nullopt}, Cli, "X");
        l.pagarLinha(nova, Receber::Dinheiro);
        QCOMPARE(caixa(), "25,00|0,00|0,00|0,00|0,00");
        // Cancelling a change takes back the added line and its 25,00, but keeps the receivable
        // and its original open line.
        l.cancelar();
        QCOMPARE(caixa(), "0,00|0,00|0,00|0,00|0,00");
        QCOMPARE(linhasDoReceber(9), "100|2026-06-15|null|null");
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 1);
    }

    void alteracaoAcertaComissao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Three orders with a 5 % commission. Each gets one payment row of 1,00 tied to it in the
        // loop.
        executar("INSERT INTO PEDIDO (ID_PEDIDO, ID_FUNCIONARIO, COMISSAO) VALUES (3, '111.222.333-44', 5)", {});
        executar("INSERT INTO PEDIDO (ID_PEDIDO, ID_FUNCIONARIO, COMISSAO) VALUES (4, '000.000.000-00', 5)", {});
        executar("INSERT INTO PEDIDO (ID_PEDIDO, ID_FUNCIONARIO, COMISSAO) VALUES (5, '111.222.333-44', 5)", {});
        for (int p : {3, 4, 5}) {
            executar("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, VALOR, ID_PEDIDO) VALUES ('X', 1, :P)",
                     {{"P", p}});
            // Only order 5's commission is marked as paid, ten days ago.
            if (p == 5)
                executar("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = :D WHERE ID_PEDIDO = 5", {{"D", Hoje.addDays(-10)}});
            executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_PEDIDO, EXCLUIDO) VALUES (:P, 'X', 100, :P, 'N')",
                     {{"P", p}});
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC) VALUES (:P, 100, :D)",
                     {{"P", p}, {"D", Hoje.addDays(-1)}});
            Lancamento l = Lancamento::existente(ModoAlterar, p);
            // Each receivable is changed to the description "nova", a total of 300,00, a discount
            // of 5,00 and the customer Cli.
            l.confirmarAlteracao({"nova", m("300,00"), m("5,00"), Cli});
        }
        // 5 % of 300,00 is 15,00; the commission of order 5 was paid (1,00) and stays as paid.
        QCOMPARE(linhasDe("SELECT ID_PEDIDO, VALOR FROM FUNCIONARIO_PAGAMENTO ORDER BY ID_PEDIDO"),
                 (QStringList{"3|15", "4|1", "5|1"}));
        // The description is stored in upper case, the customer and discount are set, and the
        // letter comes out 'A'.
        QCOMPARE(linhasDe("SELECT DESCRICAO, VALOR, DESCONTO, ID_CLIENTE, TRIM(SITUACAO) FROM RECEBER WHERE ID_RECEBER = 3"),
                 QStringList{"NOVA|300|5|123.456.789-09|A"});
        // One log line is written per changed receivable, three in all.
        QCOMPARE(contaLog("Alterou Conta a Receber de Valor -> R$ 300,00 (NOVA)"), 3);
    }
};

// QTEST_MAIN generates a main that runs every private slot, once for each data row.
QTEST_MAIN(TstCadReceber)
#include "tst_cadreceber.moc"
