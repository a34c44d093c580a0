// Cheques: the insert every cheque screen shares (atomic key, duplicates refused even
// between two workstations) and the register's cheque balance.

#include "Cheques.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Money.h"
#include "RelatorioCheques.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

const QDate Hoje(2026, 6, 15);

Money m(const char* t) { return *Money::parse(QString::fromLatin1(t)); }

Cheques::Cheque cheque(const QString& conta, int numero, const char* valor, QChar tipo = 'R')
{
    Cheques::Cheque c;
    c.conta = conta;
    c.numero = numero;
    c.banco = "BANCO DO BRASIL";
    c.valor = m(valor);
    c.emissao = Hoje;
    c.predatado = Hoje.addDays(30);
    c.historico = "CHEQUE";
    c.titular = "JOSE DA SILVA";
    c.tipo = tipo;
    return c;
}

void abrirCaixa(const char* dinheiro, const char* cheques)
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
             "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 'MARIA', 0, :A, 0, 0, 0, :C)",
             {{"D", Hoje}, {"A", QVariant::fromValue(m(dinheiro))}, {"C", QVariant::fromValue(m(cheques))}});
}

// Cash and cheque balances of the open register: "ATUAL|ATUAL_CHEQUE".
QString saldos()
{
    const QStringList l = linhasDe("SELECT ATUAL, ATUAL_CHEQUE FROM CAIXA WHERE DATA_FECHA IS NULL");
    return l.isEmpty() ? QString() : l.first();
}

// The cheque's state: "SITUACAO|DATA_COMPENSACAO|DEVOLVIDO|DEPOSITADO|REPASSADO|EXCLUIDO".
QString estado(int codigo)
{
    return linhasDe("SELECT TRIM(SITUACAO), DATA_COMPENSACAO, DEVOLVIDO, DEPOSITADO, REPASSADO, TRIM(EXCLUIDO) FROM CHEQUE "
                    "WHERE COD_GERAL_CHEQUE = :K",
                    {{"K", codigo}})
        .value(0);
}

QStringList retiradas() { return linhasDe("SELECT VALOR, DESCRICAO, TIPO, USUARIO FROM RET_CAIXA ORDER BY ID_RET_CAIXA"); }

// Moves the cheque to a state as the list would have left it.
void situar(int codigo, const char* conjunto)
{
    executar(QStringLiteral("UPDATE CHEQUE SET ") + QString::fromLatin1(conjunto)
                 + QStringLiteral(" WHERE COD_GERAL_CHEQUE = :K"),
             {{"K", codigo}});
}

void clienteJose()
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA) "
             "VALUES ('111.111.111-11', 'JOSE DA SILVA', '0001', 'N', 'N', 'O', 'F')",
             {});
}

const QString HojeTexto = QStringLiteral("2026-06-15");

} // namespace

class TstCheques : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        Sessao::atual().usuario = "MARIA";
        Clock::setFixed(QDateTime(Hoje, QTime(10, 30, 15)));
    }
    void cleanup() { Clock::reset(); }

    void numeroDoCheque_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("esperado"); // -1: refused
        QTest::newRow("digitos") << "000123" << 123;
        QTest::newRow("brancos em volta") << " 55 " << 55;
        QTest::newRow("maior que cabe") << "2147483647" << 2147483647;
        QTest::newRow("passa da coluna") << "2147483648" << -1;
        QTest::newRow("letras") << "12A4" << -1;
        QTest::newRow("sinal") << "-12" << -1;
        QTest::newRow("vazio") << "" << -1;
        QTest::newRow("onze digitos") << "00000000001" << -1;
    }
    void numeroDoCheque()
    {
        QFETCH(QString, texto);
        QFETCH(int, esperado);
        const std::optional<int> n = Cheques::numeroCheque(texto);
        QCOMPARE(n ? *n : -1, esperado);
    }

    void textosDaSituacao()
    {
        QCOMPARE(Cheques::textoSituacao('V'), "A Compensar");
        QCOMPARE(Cheques::textoSituacao('A'), "Atrasado");
        QCOMPARE(Cheques::textoSituacao('O'), "Compensado");
        QCOMPARE(Cheques::textoSituacao('S'), "Devolvido");
        QCOMPARE(Cheques::textoSituacao('D'), "Depositado");
        QCOMPARE(Cheques::textoSituacao('R'), "Repassado");
        QCOMPARE(Cheques::textoSituacao('X'), QString());
    }

    // The report's split of each cheque, first rule that holds: cleared and not returned;
    // deposited (not returned, or returned); then by the presentation date, a cheque without
    // one being payable at sight and so already due.
    void baldeDoRelatorio_data()
    {
        using B = RelatorioCheques::Balde;
        QTest::addColumn<QDate>("compensacao");
        QTest::addColumn<QDate>("devolvido");
        QTest::addColumn<QString>("depositado");
        QTest::addColumn<QDate>("predatado");
        QTest::addColumn<int>("balde");
        const QDate ontem = Hoje.addDays(-1);
        QTest::newRow("compensado") << ontem << QDate() << "" << Hoje.addDays(9) << int(B::Compensados);
        QTest::newRow("repassado") << ontem << QDate() << "" << ontem << int(B::Compensados);
        QTest::newRow("depositado") << QDate() << QDate() << "BANCO" << ontem << int(B::Depositados);
        QTest::newRow("depositado e compensado") << ontem << QDate() << "BANCO" << ontem << int(B::Compensados);
        QTest::newRow("depositado e devolvido") << ontem << ontem << "BANCO" << Hoje << int(B::Devolvidos);
        QTest::newRow("repassado e devolvido, vencido") << ontem << ontem << "" << ontem << int(B::Atrasados);
        QTest::newRow("repassado e devolvido, a vencer") << ontem << ontem << "" << Hoje << int(B::Agendados);
        QTest::newRow("vence hoje") << QDate() << QDate() << "" << Hoje << int(B::Agendados);
        QTest::newRow("venceu ontem") << QDate() << QDate() << "" << ontem << int(B::Atrasados);
        QTest::newRow("sem data de apresentação") << QDate() << QDate() << "" << QDate() << int(B::Atrasados);
    }
    void baldeDoRelatorio()
    {
        QFETCH(QDate, compensacao);
        QFETCH(QDate, devolvido);
        QFETCH(QString, depositado);
        QFETCH(QDate, predatado);
        QFETCH(int, balde);
        QCOMPARE(int(RelatorioCheques::balde(compensacao, devolvido, depositado, predatado, Hoje)), balde);
    }

    // The key comes from the generator through the insert itself; the database gives the
    // status and flag; the same account and number again (even of a deleted cheque) is refused
    // with nothing written, another number or account is a new cheque.
    void incluirRefusaDuplicado()
    {
        TestDatabase t;
        Sql("SET GENERATOR GEN_COD_GERAL_CHEQUE TO 40").exec();
        const int a = Cheques::incluir(cheque("1234-5", 100, "150,00"));
        QCOMPARE(a, 41);
        QCOMPARE(linhasDe("SELECT COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, VALOR, TRIM(TIPO_CHEQUE), TRIM(SITUACAO), TRIM(EXCLUIDO), "
                          "ID_FORNECEDOR_CLIENTE, DATA_COMPENSACAO FROM CHEQUE"),
                 (QStringList{"41|1234-5|100|150|R|V|N|null|null"}));
        QCOMPARE(Cheques::incluir(cheque("1234-5", 100, "99,00", 'E')), 0);
        executar("UPDATE CHEQUE SET EXCLUIDO = 'S'", {});
        QCOMPARE(Cheques::incluir(cheque("1234-5", 100, "99,00")), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
        QCOMPARE(Cheques::incluir(cheque("1234-5", 101, "10,00")), 42);
        QCOMPARE(Cheques::incluir(cheque("9999-0", 100, "10,00")), 43);
    }

    // Inside the caller's transaction the insert stands or falls with it.
    void incluirJuntaSeATransacao()
    {
        TestDatabase t;
        {
            Transaction tx;
            QVERIFY(Cheques::incluir(cheque("1", 1, "10,00")) > 0);
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);
        QVERIFY(Cheques::incluir(cheque("1", 1, "10,00")) > 0);
    }

    // Two workstations typing the same cheque at the same second: the second one, whose
    // transaction began before the first committed, is refused by the serialisation, and its
    // new try sees the first one's cheque. Only one row is written.
    void duasEstacoesNaoGravamOMesmoCheque()
    {
        TestDatabase t;
        auto outra = t.openAnother("estacao2");
        {
            Transaction segunda(*outra);
            QVERIFY(!Cheques::existe("777", 5, *outra)); // its check passed before the first insert
            QVERIFY(Cheques::incluir(cheque("777", 5, "80,00")) > 0);
            bool recusada = false;
            try {
                Cheques::incluir(cheque("777", 5, "80,00"), *outra);
            } catch (const SqlError& e) {
                recusada = e.isConflict();
            }
            QVERIFY2(recusada, "the second workstation must not insert the same cheque");
        }
        // Its operation is run again from the start, in a new transaction.
        QCOMPARE(Cheques::incluir(cheque("777", 5, "80,00"), *outra), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 1);
    }

    // The cheque balance moves only in the one open register.
    void saldoDeCheques()
    {
        TestDatabase t;
        QCOMPARE(Cheques::moverSaldoCheque('+', m("10,00")), ResultadoCaixa::SemCaixaAberto);
        executar("INSERT INTO CAIXA (DATA_ABERT, DATA_FECHA, ATUAL_CHEQUE) VALUES (:D, :D, 5)", {{"D", Hoje.addDays(-1)}});
        abrirCaixa("0,00", "100,00");
        QCOMPARE(Cheques::moverSaldoCheque('+', m("1.234,56")), ResultadoCaixa::Sucesso);
        QCOMPARE(Cheques::moverSaldoCheque('-', m("34,56")), ResultadoCaixa::Sucesso);
        QCOMPARE(linhasDe("SELECT ATUAL_CHEQUE FROM CAIXA ORDER BY ID_CAIXA"), (QStringList{"5", "1300"}));
        abrirCaixa("0,00", "0,00");
        QCOMPARE(Cheques::moverSaldoCheque('+', m("10,00")), ResultadoCaixa::MaisDeUmCaixaAberto);
        QCOMPARE(linhasDe("SELECT ATUAL_CHEQUE FROM CAIXA ORDER BY ID_CAIXA"), (QStringList{"5", "1300", "0"}));
    }

    // ---- the stand-alone cheque

    // A received cheque enters the cheque balance with its addition row and two audit rows;
    // an emitted one moves nothing; a duplicate is refused with nothing written.
    void avulso()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("500,00", "100,00");
        clienteJose();
        Cheques::Cheque c = cheque("1234", 10, "1.234,56");
        c.contraparte = "111.111.111-11";
        const int k = Cheques::incluirAvulso(c, "JOSE DA SILVA");
        QVERIFY(k > 0);
        QCOMPARE(saldos(), "500|1334.56");
        QCOMPARE(linhasDe("SELECT DATA_ADIC, HORA_ADIC, VALOR, DESCRICAO, TIPO, USUARIO, ID_TIPO FROM ADIC_CAIXA"),
                 (QStringList{HojeTexto + "|10:30:15.000|1234.56|CHEQUE N.º 10 (BANCO DO BRASIL) - JOSE DA SILVA|Cheque|MARIA|null"}));
        QCOMPARE(logs(), (QStringList{"Realizou Reposição de 1.234,56 ao Caixa em Cheque!",
                                      "Incluiu Cheque de N.º -> 10 de Conta N.º -> 1234 (Recebido) de Valor -> R$ 1.234,56 (CHEQUE)"}));

        QVERIFY(Cheques::incluirAvulso(cheque("1234", 11, "50,00", 'E'), {}) > 0);
        QCOMPARE(saldos(), "500|1334.56");
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 1);

        d.clear();
        QCOMPARE(Cheques::incluirAvulso(cheque("1234", 10, "9,00"), {}), 0);
        QCOMPARE(d.messages(), (QStringList{"Este Cheque Já Existe!"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 2);
        QCOMPARE(saldos(), "500|1334.56");
        QCOMPARE(logs().size(), 3);
    }

    // Without an open register a received cheque is refused and nothing is written; an
    // emitted one, which moves no money, is recorded.
    void avulsoSemCaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        QCOMPARE(Cheques::incluirAvulso(cheque("1", 1, "10,00"), {}), 0);
        QCOMPARE(d.messages(), (QStringList{"Não há CAIXA aberto! Nenhuma movimentação foi feita."}));
        QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE") + contar("SELECT COUNT(*) FROM ADIC_CAIXA") + contar("SELECT COUNT(*) FROM LOG"), 0);
        QVERIFY(Cheques::incluirAvulso(cheque("1", 1, "10,00", 'E'), {}) > 0);
    }

    // ---- the operations of the list, each with its money

    void compensarEmitido()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("500,00", "100,00");
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES ('22.222.222/0001-22', 'ESPUMAS LTDA')", {});
        Cheques::Cheque c = cheque("77", 5, "300,00", 'E');
        c.contraparte = "22.222.222/0001-22";
        const int k = Cheques::incluir(c);
        // The payable it pays: one other instalment open and overdue.
        executar("INSERT INTO PAGAR (ID_PAGAR, DESCRICAO, SITUACAO) VALUES (9, 'ESPUMA', 'V')", {});
        executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR_DETALHE, ID_PAGAR, VALOR, DATA_VENC, COD_GERAL_CHEQUE) "
                 "VALUES (1, 9, 300, :D, :K)", {{"D", Hoje}, {"K", k}});
        executar("INSERT INTO PAGAR_DETALHE (ID_PAGAR_DETALHE, ID_PAGAR, VALOR, DATA_VENC) VALUES (2, 9, 50, :D)",
                 {{"D", Hoje.addDays(-3)}});

        QVERIFY(Cheques::compensar(k));
        QCOMPARE(d.messages(), (QStringList{"Compensação Realizada com Sucesso! Valor Retirado de Dinheiro!"}));
        QCOMPARE(saldos(), "200|100");
        QCOMPARE(estado(k), "O|" + HojeTexto + "|null|null|null|N");
        QCOMPARE(retiradas(), (QStringList{"300|PAGAMENTO DE CHEQUE N.º 5 (BANCO DO BRASIL) A ESPUMAS LTDA|Dinheiro|MARIA"}));
        QCOMPARE(linhasDe("SELECT DATA_PAG, FORMA_PAG FROM PAGAR_DETALHE ORDER BY ID_PAGAR_DETALHE"),
                 (QStringList{HojeTexto + "|Dinheiro", "null|null"}));
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO) FROM PAGAR"), (QStringList{"A"}));
        QCOMPARE(logs(), (QStringList{QString("Registrou Compensação de Cheque Emitido de Código -> %1(BANCO DO BRASIL)").arg(k)}));

        // Compensated once: a second time (a shortcut key, another workstation) is refused.
        d.clear();
        QVERIFY(!Cheques::compensar(k));
        QCOMPARE(d.messages(), (QStringList{Cheques::SituacaoNaoPermite}));
        QCOMPARE(saldos(), "200|100");
        QCOMPARE(retiradas().size(), 1);
    }

    // Too little cash: ControleCaixa's refusal and nothing written.
    void compensarEmitidoSemDinheiro()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("299,99", "0,00");
        const int k = Cheques::incluir(cheque("77", 5, "300,00", 'E'));
        QVERIFY(!Cheques::compensar(k));
        QCOMPARE(d.messages(), (QStringList{"Saldo Insuficiente no CAIXA!"}));
        QCOMPARE(saldos(), "299.99|0");
        QCOMPARE(estado(k), "V|null|null|null|null|N");
        QCOMPARE(retiradas().size() + logs().size(), 0);
    }

    // A received cheque, deposited or still in hand: compensation sends its value from cheques
    // to cash, once.
    void compensarRecebido()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("10,00", "500,00");
        const int k = Cheques::incluir(cheque("88", 1, "200,00"));
        const int emMaos = Cheques::incluir(cheque("88", 2, "50,00"));
        QCOMPARE(saldos(), "10|500");

        QVERIFY(Cheques::depositar(k, "  BANCO ITAU AG 10 "));
        QCOMPARE(d.messages(), (QStringList{"Deposito Realizado com Sucesso!"}));
        QCOMPARE(estado(k), "D|null|null|BANCO ITAU AG 10 em 15/06/2026|null|N");
        QCOMPARE(saldos(), "10|500");

        d.clear();
        QVERIFY(Cheques::compensar(k));
        QCOMPARE(d.messages(), (QStringList{"Compensação Realizada com Sucesso! Valor em Cheque enviado para Dinheiro!"}));
        QCOMPARE(saldos(), "210|300");
        QCOMPARE(estado(k), "O|" + HojeTexto + "|null|BANCO ITAU AG 10 em 15/06/2026|null|N");
        QCOMPARE(retiradas().size(), 0);
        QCOMPARE(logs(), (QStringList{QString("Registrou Compensação de Cheque Recebido de Código -> %1(BANCO DO BRASIL)").arg(k)}));
        QVERIFY(!Cheques::compensar(k));
        QCOMPARE(saldos(), "210|300");

        // Never deposited: the same move, by the key.
        d.clear();
        QVERIFY(Cheques::compensar(emMaos));
        QCOMPARE(saldos(), "260|250");
        QCOMPARE(estado(emMaos), "O|" + HojeTexto + "|null|null|null|N");
        QVERIFY(!Cheques::compensar(emMaos));
        QCOMPARE(saldos(), "260|250");
    }

    // With nothing typed a deposit and a pass-on still keep their day; the money moves as
    // with a text.
    void depositoERepasseSemTexto()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("0,00", "500,00");
        const int k = Cheques::incluir(cheque("88", 1, "200,00"));
        const int r = Cheques::incluir(cheque("89", 2, "100,00"));
        QVERIFY(Cheques::depositar(k, "   "));
        QVERIFY(Cheques::repassar(r, ""));
        QCOMPARE(d.messages().size(), 2);
        QCOMPARE(d.messages().first(), QString("Deposito Realizado com Sucesso!"));
        const QString dia = QStringLiteral(" em ") + Clock::today().toString("dd/MM/yyyy");
        QCOMPARE(linhasDe("SELECT COALESCE(DEPOSITADO, '') || '|' || COALESCE(REPASSADO, '') FROM CHEQUE WHERE COD_GERAL_CHEQUE IN (:K, :R) "
                          "ORDER BY COD_GERAL_CHEQUE",
                          {{"K", k}, {"R", r}}),
                 (QStringList{dia + "|", "|" + dia}));
    }

    // The commands the list offers, for every state a cheque goes through.
    void acoesPorSituacao()
    {
        struct Caso {
            const char* nome;
            QChar tipo, situacao;
            bool compensado, devolvido;
            const char* depositado;
            const char* repassado;
            bool excluido;
            const char* acoes; // compensar devolver depositar repassar excluir regularizar
        };
        const QList<Caso> casos{
            {"emitido a compensar", 'E', 'V', false, false, "", "", false, "C...E."},
            {"emitido atrasado", 'E', 'A', false, false, "", "", false, "C...E."},
            {"emitido compensado", 'E', 'O', true, false, "", "", false, "......"},
            {"recebido em mãos", 'R', 'V', false, false, "", "", false, "..DRE."},
            {"recebido atrasado", 'R', 'A', false, false, "", "", false, "..DRE."},
            {"depositado", 'R', 'D', false, false, "ITAU em 01/06/2026", "", false, "CD...."},
            {"depositado e compensado", 'R', 'O', true, false, "ITAU em 01/06/2026", "", false, "......"},
            {"depositado e devolvido", 'R', 'S', false, true, "ITAU em 01/06/2026", "", false, ".....G"},
            {"devolvido e regularizado", 'R', 'O', false, true, "ITAU em 01/06/2026", "", false, "......"},
            {"repassado", 'R', 'R', true, false, "", "FULANO em 01/06/2026", false, ".D...."},
            {"repassado e devolvido", 'R', 'S', true, true, "", "FULANO em 01/06/2026", false, ".....G"},
            {"excluído", 'R', 'V', false, false, "", "", true, "......"},
        };
        for (const Caso& k : casos) {
            Cheques::Registro r;
            r.tipo = k.tipo;
            r.situacao = k.situacao;
            if (k.compensado)
                r.compensacao = Hoje.addDays(-1);
            if (k.devolvido)
                r.devolvido = Hoje;
            r.depositado = QString::fromUtf8(k.depositado);
            r.repassado = QString::fromUtf8(k.repassado);
            r.excluido = k.excluido;
            const Cheques::Acoes a = Cheques::acoes(r);
            const QString obtido = QString(a.compensar ? "C" : ".") + (a.devolver ? "D" : ".") + (a.depositar ? "D" : ".")
                                   + (a.repassar ? "R" : ".") + (a.excluir ? "E" : ".") + (a.regularizar ? "G" : ".");
            QVERIFY2(obtido == QString::fromLatin1(k.acoes), qPrintable(QString("%1: %2").arg(QString::fromUtf8(k.nome), obtido)));
        }
    }

    // Returning a deposited cheque lowers the cheque balance with its withdrawal row;
    // regularising it then moves nothing.
    void devolverDepositadoERegularizar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("0,00", "500,00");
        clienteJose();
        Cheques::Cheque c = cheque("88", 1, "200,00");
        c.contraparte = "111.111.111-11";
        const int k = Cheques::incluir(c);
        QVERIFY(!Cheques::regularizar(k));
        situar(k, "DEPOSITADO = 'ITAU em 01/06/2026', SITUACAO = 'D'");
        d.clear();
        QVERIFY(Cheques::devolver(k));
        QCOMPARE(d.messages(), (QStringList{"Devolução Realizada com Sucesso! Valor retirado de Cheques!"}));
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(estado(k), "S|null|" + HojeTexto + "|ITAU em 01/06/2026|null|N");
        QCOMPARE(retiradas(), (QStringList{"200|DEVOLUÇÃO DE CHEQUE JOSE DA SILVA|Cheque|MARIA"}));
        QVERIFY(!Cheques::devolver(k));
        // a returned cheque never clears: its value is not sent to the cash
        d.clear();
        QVERIFY(!Cheques::compensar(k));
        QCOMPARE(d.messages(), (QStringList{Cheques::SituacaoNaoPermite}));
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(estado(k), "S|null|" + HojeTexto + "|ITAU em 01/06/2026|null|N");

        d.clear();
        QVERIFY(Cheques::regularizar(k));
        QCOMPARE(d.messages(), (QStringList{"Regularização Realizada com Sucesso!"}));
        QCOMPARE(estado(k), "O|null|" + HojeTexto + "|ITAU em 01/06/2026|null|N");
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(retiradas().size(), 1);
        // nor once regularised
        QVERIFY(!Cheques::compensar(k));
        QVERIFY(!Cheques::devolver(k));
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(estado(k), "O|null|" + HojeTexto + "|ITAU em 01/06/2026|null|N");
        QCOMPARE(logs(), (QStringList{QString("Registrou Devolução de Cheque Recebido de Código -> %1(BANCO DO BRASIL)").arg(k),
                                      QString("Registrou Regularização de Cheque de Código -> %1(BANCO DO BRASIL)").arg(k)}));
    }

    // Passing on takes the cheque out of the cheque balance with its withdrawal row; the
    // same cheque returned later does not take it out again.
    void repassarEDevolver()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("0,00", "500,00");
        const int k = Cheques::incluir(cheque("88", 1, "200,00"));
        QVERIFY(Cheques::repassar(k, "MADEIREIRA SAO JOSE"));
        QCOMPARE(d.messages(), (QStringList{"Repasse Realizado com Sucesso! Valores Atualizados no CAIXA!"}));
        QCOMPARE(estado(k), "R|" + HojeTexto + "|null|null|MADEIREIRA SAO JOSE em 15/06/2026|N");
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(retiradas(), (QStringList{"200|REPASSE DE CHEQUE A MADEIREIRA SAO JOSE|Cheque|MARIA"}));
        QVERIFY(!Cheques::depositar(k, "ITAU"));

        QVERIFY(Cheques::devolver(k));
        QCOMPARE(estado(k), "S|" + HojeTexto + "|" + HojeTexto + "|null|MADEIREIRA SAO JOSE em 15/06/2026|N");
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(retiradas().size(), 1);
        QVERIFY(!Cheques::compensar(k));
        QVERIFY(!Cheques::devolver(k));
        QCOMPARE(saldos(), "0|300");
    }

    // Deleting moves the cheque balance only for a cheque still in it; a deleted cheque is
    // not deleted again, nor operated on.
    void excluir()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("0,00", "500,00");
        const int recebido = Cheques::incluir(cheque("88", 1, "200,00"));
        const int emitido = Cheques::incluir(cheque("88", 2, "70,00", 'E'));
        QVERIFY(Cheques::excluir(recebido));
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(retiradas(), QStringList{"200|EXCLUSÃO DE CHEQUE N.º 1 (BANCO DO BRASIL) - |Cheque|MARIA"});
        QCOMPARE(estado(recebido), "V|null|null|null|null|S");
        QVERIFY(Cheques::excluir(emitido));
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(retiradas().size(), 1);
        QCOMPARE(logs(), (QStringList{QString("Excluiu Cheque de Código -> %1 (CHEQUE)").arg(recebido),
                                      QString("Excluiu Cheque de Código -> %1 (CHEQUE)").arg(emitido)}));
        QVERIFY(d.messages().isEmpty());

        QVERIFY(!Cheques::excluir(recebido));
        QVERIFY(!Cheques::depositar(recebido, "ITAU"));
        QVERIFY(!Cheques::compensar(emitido));
        QCOMPARE(saldos(), "0|300");
        QCOMPARE(logs().size(), 2);
    }

    // With no register open, an operation that moves money writes nothing and says so.
    void semCaixaNadaSeGrava()
    {
        TestDatabase t;
        ScriptedDialogs d;
        const int recebido = Cheques::incluir(cheque("88", 1, "200,00"));
        const int depositado = Cheques::incluir(cheque("88", 2, "200,00"));
        situar(depositado, "DEPOSITADO = 'ITAU em 01/06/2026', SITUACAO = 'D'");
        const int emitido = Cheques::incluir(cheque("88", 3, "200,00", 'E'));
        QVERIFY(!Cheques::repassar(recebido, "FULANO"));
        QVERIFY(!Cheques::excluir(recebido));
        QVERIFY(!Cheques::compensar(depositado));
        QVERIFY(!Cheques::devolver(depositado));
        QVERIFY(!Cheques::compensar(emitido));
        QCOMPARE(d.messages(), QStringList(5, "Não há CAIXA aberto! Nenhuma movimentação foi feita."));
        QCOMPARE(estado(recebido), "V|null|null|null|null|N");
        QCOMPARE(estado(depositado), "D|null|null|ITAU em 01/06/2026|null|N");
        QCOMPARE(estado(emitido), "V|null|null|null|null|N");
        QCOMPARE(retiradas().size() + logs().size(), 0);
    }

    // ---- alteration from the editor

    void alterar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("50,00", "500,00");
        // A cheque of a receivable's payment line is not altered here.
        const int daConta = Cheques::incluir(cheque("99", 1, "100,00"));
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, COD_GERAL_CHEQUE) VALUES (1, 100, :K)", {{"K", daConta}});
        QVERIFY(!Cheques::alterar(daConta, cheque("99", 1, "150,00")));
        QCOMPARE(d.messages(), (QStringList{Cheques::NaoAvulso}));
        QCOMPARE(linhasDe("SELECT VALOR FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K", {{"K", daConta}}), (QStringList{"100"}));

        // Uncleared received: the cheque balance follows the difference.
        const int k = Cheques::incluir(cheque("99", 2, "100,00"));
        d.clear();
        QVERIFY(Cheques::alterar(k, cheque("99", 2, "150,00")));
        QCOMPARE(d.messages(), (QStringList{"Operação Realizada com Sucesso!"}));
        QCOMPARE(saldos(), "50|550");
        QCOMPARE(logs().last(), "Alterou Cheque de N.º -> 2 de Conta N.º -> 99 (Recebido) de Valor -> R$ 150,00 (CHEQUE)");
        // The day's statement shows the change: an addition of the difference, of this cheque.
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO, COD_GERAL_CHEQUE FROM ADIC_CAIXA"),
                 QStringList{QString("50|ALTERAÇÃO DO CHEQUE N.º 2 (BANCO DO BRASIL) - R$ 100,00 PARA R$ 150,00|Cheque|%1").arg(k)});
        // … and leaves it when it becomes an emitted one, with its withdrawal.
        QVERIFY(Cheques::alterar(k, cheque("99", 2, "150,00", 'E')));
        QCOMPARE(saldos(), "50|400");
        QCOMPARE(retiradas(), QStringList{"150|ALTERAÇÃO DO CHEQUE N.º 2 (BANCO DO BRASIL) - RECEBIDO PARA EMITIDO|Cheque|MARIA"});
        // … and comes back into it when it is made a received one again.
        QVERIFY(Cheques::alterar(k, cheque("99", 2, "150,00")));
        QCOMPARE(saldos(), "50|550");
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA WHERE VALOR = 150 AND TIPO = 'Cheque'"), 1);
        // Another cheque's account and number are refused.
        d.clear();
        QVERIFY(!Cheques::alterar(k, cheque("99", 1, "150,00", 'E')));
        QCOMPARE(d.messages(), (QStringList{"Este Cheque Já Existe!"}));
    }

    // A cleared received cheque from 100,00 to 150,00: +150 and −100 in cash; with too little
    // cash for the withdrawal after the addition nothing changes. Only that cheque changes, not another one with
    // the same number and account.
    void alterarCompensado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        abrirCaixa("0,00", "0,00");
        const int k = Cheques::incluir(cheque("99", 2, "100,00"));
        situar(k, "DEPOSITADO = 'X em 01/06/2026', DATA_COMPENSACAO = '2026-06-10', SITUACAO = 'O'");
        executar("INSERT INTO CHEQUE (ID_CONTA, ID_CHEQUE, BANCO, VALOR, TIPO_CHEQUE) VALUES ('99', 2, 'MIGRADO', 100, 'R')", {});
        // Lowered to 50,00 with no cash: 0 + 50 does not cover the 100 its clearing added.
        QVERIFY(!Cheques::alterar(k, cheque("99", 2, "50,00")));
        QCOMPARE(d.messages(), (QStringList{"Saldo Insuficiente no CAIXA!"}));
        QCOMPARE(saldos(), "0|0");
        QCOMPARE(linhasDe("SELECT VALOR FROM CHEQUE ORDER BY COD_GERAL_CHEQUE"), (QStringList{"100", "100"}));

        executar("UPDATE CAIXA SET ATUAL = 100", {});
        d.clear();
        QVERIFY(Cheques::alterar(k, cheque("99", 2, "150,00")));
        QCOMPARE(d.messages(), (QStringList{"Operação Realizada com Sucesso, Saldo do CAIXA Atualizado!"}));
        QCOMPARE(saldos(), "150|0");
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO, COD_GERAL_CHEQUE FROM ADIC_CAIXA"),
                 QStringList{"50|ALTERAÇÃO DO CHEQUE N.º 2 (BANCO DO BRASIL) - R$ 100,00 PARA R$ 150,00|Dinheiro|null"});
        QCOMPARE(linhasDe("SELECT VALOR FROM CHEQUE ORDER BY COD_GERAL_CHEQUE"), (QStringList{"150", "100"}));

        // A passed-on cheque moved no cash: altering it moves none.
        situar(k, "REPASSADO = 'Y em 02/06/2026', SITUACAO = 'R'");
        QVERIFY(Cheques::alterar(k, cheque("99", 2, "180,00")));
        QCOMPARE(saldos(), "150|0");
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA") + contar("SELECT COUNT(*) FROM RET_CAIXA"), 1);
    }
};

QTEST_MAIN(TstCheques)
#include "tst_cheques.moc"
