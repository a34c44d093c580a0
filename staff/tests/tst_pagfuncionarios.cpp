// Employee payment lines: the monthly payroll generation (due day, INSS, who gets lines,
// regeneration), the month's totals, paying a month from the register in one transaction,
// and the cash effect of deleting or altering a paid line, each with its register row.

#include "Anulacoes.h"
#include "Caixa.h"
#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPessoal.h"
#include "Funcionarios.h"
#include "PagFuncionarios.h"
#include "PlanoConsulta.h"
#include "TestDatabase.h"

#include <QTest>

#include <functional>

using namespace fixtures;
using PagFuncionarios::Geracao;

namespace {

// The fixed day of every test (March 2026); init freezes the clock at 09:00 on it, so "this month"
// is March.
const QDate Hoje(2026, 3, 10);

// One employee's lines in the order they were written (COD_GERAL_F_P), each as due date, trimmed
// type, description, raw value and order id joined by "|", e.g. "2026-03-31|+|FOLHA DE PAGAMENTO
// MENSAL|1500|0".
QStringList linhasDoFuncionario(const QString& func)
{
    return ::linhasDe("SELECT DATA_VENC, TRIM(TIPO), DESCRICAO, VALOR, ID_PEDIDO FROM FUNCIONARIO_PAGAMENTO "
                      "WHERE ID_FUNCIONARIO_PAGAMENTO = :F ORDER BY COD_GERAL_F_P",
                      {{"F", func}});
}

// The list's rows, every column, in its own order (what the grid shows, page after page),
// or in the order given.
QStringList linhasDaLista(const ListQuery& l, const QString& ordem = {})
{
    // The given order replaces the list's own, so nomeNaLinha can compare a search with an
    // explicit order.
    Sql q(l.select + QStringLiteral(" ORDER BY ") + (ordem.isEmpty() ? l.order : ordem));
    l.bind(q);
    q.exec();
    QStringList out;
    while (q.next()) {
        QStringList v;
        for (int i = 0; i < q.columns().size(); ++i)
            v << (q.isNull(i) ? QStringLiteral("null") : q.value(i).toString());
        out << v.join(u'|');
    }
    return out;
}

// Every line in the list's order told by the employees' own names, as the list read them
// before the name was kept beside each line: due date, name, code; or name, due date, code.
QStringList pelosNomes(PagFuncionarios::Ordem o)
{
    // The inner join leaves out lines whose key has no employee, and both conditions leave out
    // annulled lines and lines of an annulled order; the code breaks every tie, so the expected
    // order is total.
    return ::linhasDe(QStringLiteral("SELECT FP.COD_GERAL_F_P, FP.ID_FUNCIONARIO_PAGAMENTO, FP.DATA_VENC, FP.TIPO, "
                                     "FP.DESCRICAO, FP.VALOR, FP.DATA_PAG, FP.ID_PEDIDO, F.NOME, F.SALARIO_BASE, "
                                     "F.REPRESENTANTE, F.COMISSAO, F.INSS FROM FUNCIONARIO_PAGAMENTO FP "
                                     "JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO WHERE ")
                          + Anulacoes::naoAnulado("FP.COD_GERAL_F_P") + QStringLiteral(" AND ")
                          + Anulacoes::vinculoNaoAnulado("FP.ID_PEDIDO")
                          + (o == PagFuncionarios::Ordem::Alfabetica
                                 ? QStringLiteral(" ORDER BY F.NOME, FP.DATA_VENC, FP.COD_GERAL_F_P")
                                 : QStringLiteral(" ORDER BY FP.DATA_VENC, F.NOME, FP.COD_GERAL_F_P")),
                      {});
}

// The lines whose kept name is not their employee's (a line of no employee keeps none).
QStringList nomesDivergentes()
{
    // The LEFT JOIN with IS DISTINCT FROM makes NULL equal NULL: a line of no employee, or of an
    // employee whose name is NULL, must keep a NULL name to pass, and any other mismatch is
    // listed.
    return ::linhasDe("SELECT FP.COD_GERAL_F_P, FP.NOME_FUNCIONARIO, F.NOME FROM FUNCIONARIO_PAGAMENTO FP "
                      "LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = FP.ID_FUNCIONARIO_PAGAMENTO "
                      "WHERE FP.NOME_FUNCIONARIO IS DISTINCT FROM F.NOME");
}

// A named write run by nomeNaLinha on its fixed data, after which every line's kept name must
// still be its employee's.
struct Escrita {
    const char* nome;
    std::function<void()> fazer;
};

// Every kind of write that gives a line its employee or an employee his name or key.
const QList<Escrita>& escritas()
{
    // Static, so nomeNaLinha_data and nomeNaLinha see the same list and each row's index picks the
    // same write.
    static const QList<Escrita> e = {
        {"linha nova", [] { linha(Bruno, QDate(2026, 3, 5), "+", "EXTRA", "5,00"); }},
        {"linha pela tela", [] {
             PagFuncionarios::Linha l;
             l.funcionario = Carla;
             l.vencimento = QDate(2026, 3, 5);
             l.tipo = u'+';
             l.descricao = "BONUS";
             l.valor = m("1,00");
             PagFuncionarios::incluir(l);
         }},
        {"linha levada a outro funcionário", [] {
             // Moves every VALE line, the one of no employee's key included, to Bruno, whose name
             // the lines must then keep.
             executar("UPDATE FUNCIONARIO_PAGAMENTO SET ID_FUNCIONARIO_PAGAMENTO = :B WHERE DESCRICAO = 'VALE'", {{"B", Bruno}});
         }},
        {"linha alterada pela tela", [] {
             // linhasDe has no ORDER BY here, so this is one of the VALE lines, whichever comes
             // first.
             const int k = ::linhasDe("SELECT COD_GERAL_F_P FROM FUNCIONARIO_PAGAMENTO WHERE DESCRICAO = 'VALE'").first().toInt();
             const PagFuncionarios::Linha lida = *PagFuncionarios::ler(k);
             PagFuncionarios::Linha l = lida;
             l.funcionario = Carla;
             PagFuncionarios::alterar(k, l, lida);
         }},
        {"nome escrito à mão na linha", [] { executar("UPDATE FUNCIONARIO_PAGAMENTO SET NOME_FUNCIONARIO = 'ZZZ'", {}); }},
        {"funcionário renomeado", [] { executar("UPDATE FUNCIONARIO SET NOME = 'AAA ANA' WHERE ID_FUNCIONARIO = :A", {{"A", Ana}}); }},
        {"funcionário renomeado pela tela", [] {
             Funcionarios::Dados d = Funcionarios::ler(Carla);
             d.insert("NOME", "ABEL");
             Funcionarios::alterar(Carla, d);
         }},
        {"chave do funcionário mudada pela tela", [] {
             Funcionarios::Dados d = Funcionarios::ler(Ana);
             // The screen changes the key and the name together; the check expects the lines to
             // end with a kept name matching whatever employee their key then names.
             d.insert("ID_FUNCIONARIO", "222.333.444-05");
             d.insert("NOME", "ZULEICA");
             Funcionarios::alterar(Ana, d);
         }},
        {"chave do funcionário mudada à mão", [] {
             executar("UPDATE FUNCIONARIO SET ID_FUNCIONARIO = '222.333.444-05' WHERE ID_FUNCIONARIO = :A", {{"A", Ana}});
         }},
        {"funcionário apagado e cadastrado de novo", [] {
             executar("DELETE FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :A", {{"A", Ana}});
             // With Ana deleted her lines have no employee, so their kept names must already be
             // NULL; registering again as BEATRIZ must give them her new name.
             QCOMPARE(nomesDivergentes(), QStringList());
             funcionario({Ana, "BEATRIZ"});
         }},
        {"linhas antes do funcionário", [] {
             // The line is written before its key has an employee, so it keeps no name until the
             // employee is registered as ANA.
             linha("999.999.999-99", QDate(2026, 3, 5), "+", "ANTES", "3,00");
             QCOMPARE(nomesDivergentes(), QStringList());
             funcionario({"999.999.999-99", "ANA"});
         }},
        {"folha do mês", [] {
             funcionario({"444.444.444-44", "DANIEL", "2.000,00", "11,00"});
             // The generated lines of every salaried employee, DANIEL's among them, must come with
             // their names.
             QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false), Geracao::Gerada);
         }},
        {"tudo numa transação desfeita", [] {
             // Renames every employee and adds a line inside the one Transaction; the check after
             // the write expects the names to match however that transaction ends.
             Transaction tx;
             executar("UPDATE FUNCIONARIO SET NOME = 'XX'", {});
             linha(Bruno, QDate(2026, 3, 5), "+", "DESFEITA", "5,00");
         }},
    };
    return e;
}

// Only the descriptions of the list's rows, in the list's own order.
QStringList listados(const ListQuery& l)
{
    Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
    l.bind(q);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(QStringLiteral("DESCRICAO"));
    return out;
}

} // namespace

class TstPagFuncionarios : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every right granted and the clock fixed at 09:00 on Hoje, so generation, payment dates
        // and "today" are the same in every test.
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(9, 0)));
    }
    void cleanup() { Clock::reset(); }

    // A due day past the month's end falls on its last day: 31 in April gives the 30th. For
    // February the table expects the 28th, in 2024 too.
    void vencimento_data()
    {
        QTest::addColumn<int>("dia");
        QTest::addColumn<int>("mes");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QDate>("esperado");
        QTest::newRow("31 fevereiro") << 31 << 2 << 2026 << QDate(2026, 2, 28);
        QTest::newRow("31 abril") << 31 << 4 << 2026 << QDate(2026, 4, 30);
        QTest::newRow("31 maio") << 31 << 5 << 2026 << QDate(2026, 5, 31);
        QTest::newRow("29 fevereiro") << 29 << 2 << 2026 << QDate(2026, 2, 28);
        QTest::newRow("29 fevereiro bissexto") << 29 << 2 << 2024 << QDate(2024, 2, 28);
        QTest::newRow("29 março") << 29 << 3 << 2026 << QDate(2026, 3, 29);
        QTest::newRow("5 junho") << 5 << 6 << 2026 << QDate(2026, 6, 5);
    }
    void vencimento()
    {
        QFETCH(int, dia);
        QFETCH(int, mes);
        QFETCH(int, ano);
        QFETCH(QDate, esperado);
        QCOMPARE(PagFuncionarios::vencimentoFolha(dia, mes, ano), esperado);
    }

    // Half a cent rounds up: 7,50 % of 1.234,56 is 92,592, written 92,59; 8 % of 1.000,05 is
    // 80,004, written 80,00; 7,5 % of 1.000,06 is 75,0045, below half a cent, so 75,00.
    void inss_data()
    {
        QTest::addColumn<QString>("salario");
        QTest::addColumn<QString>("percentual");
        QTest::addColumn<QString>("desconto");
        QTest::newRow("11 % de 1.500,00") << "1.500,00" << "11,00" << "165,00";
        QTest::newRow("7,50 % de 1.234,56 (meio para cima)") << "1.234,56" << "7,50" << "92,59";
        QTest::newRow("8 % de 1.000,05") << "1.000,05" << "8,00" << "80,00";
        QTest::newRow("7,5 % de 1.000,06") << "1.000,06" << "7,50" << "75,00";
    }
    void inss()
    {
        QFETCH(QString, salario);
        QFETCH(QString, percentual);
        QFETCH(QString, desconto);
        // Both texts are parsed without a check and the discount is compared in its formatted
        // text.
        QCOMPARE(PagFuncionarios::descontoInss(*Money::parse(salario), *Money::parse(percentual)).format(), desconto);
    }

    // Five employees, two of them skipped by the generation: DORA through the last two fixture
    // flags, EDU through his ANULACAO row.
    void geracao()
    {
        TestDatabase t;
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        funcionario({Bruno, "BRUNO", "1.234,56", "7,50"});
        funcionario({Carla, "CARLA", "0,00", "0,00"});
        funcionario({"987.654.321-00", "DORA", "2.000,00", "11,00", false, true});
        funcionario({"222.333.444-05", "EDU", "2.000,00", "11,00"});
        executar("INSERT INTO ANULACAO (ID_FUNCIONARIO) VALUES ('222.333.444-05')", {});
        int n = 0;
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 31, false, &n), Geracao::Gerada);
        // n counts employees given lines, not lines: Ana 2, Bruno 2 and Carla 1 make five lines
        // for three employees.
        QCOMPARE(n, 3);
        // Due day 31 in March falls on 2026-03-31; Ana's 11 % of 1.500,00 is 165,00.
        QCOMPARE(linhasDoFuncionario(Ana), (QStringList{"2026-03-31|+|FOLHA DE PAGAMENTO MENSAL|1500|0",
                                             "2026-03-31|-|DESCONTO MENSAL INSS|165|0"}));
        QCOMPARE(linhasDoFuncionario(Bruno), (QStringList{"2026-03-31|+|FOLHA DE PAGAMENTO MENSAL|1234.56|0",
                                               "2026-03-31|-|DESCONTO MENSAL INSS|92.59|0"}));
        // No INSS: the salary line alone; no salary: a line of 0,00.
        QCOMPARE(linhasDoFuncionario(Carla), QStringList{"2026-03-31|+|FOLHA DE PAGAMENTO MENSAL|0|0"});
        // Dismissed, in the recycle bin, or the default employee: nothing.
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO IN "
                        "('987.654.321-00', '222.333.444-05', '000.000.000-00')"),
                 0);
        // Done for the month: asked before regenerating.
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 31, false), Geracao::JaGerada);
    }

    // The discount written by the generation is descontoInss of the salary and rate, also
    // where rounding to four decimals first moves the cent, and for a salary left blank.
    void geracaoDescontaComoOCalculo()
    {
        TestDatabase t;
        // Salaries from a cent to the largest value, negatives, zero, and rates as low as 0,01 %
        // and as high as 99,99 %.
        const QList<QPair<const char*, const char*>> casos = {
            {"1.234,56", "7,50"}, {"1.000,10", "7,50"}, {"1.000,06", "7,50"}, {"49,50", "0,01"},
            {"-49,50", "0,01"}, {"-1.000,10", "7,50"}, {"99.999.999,99", "99,99"}, {"0,00", "11,00"},
            {"3.333,33", "33,33"}, {"0,01", "50,00"}, {"0,03", "50,00"},
        };
        // Keys and names carry the index with two digits (F00 to F10), so the names sort in the
        // order the cases were written.
        for (int i = 0; i < casos.size(); ++i)
            funcionario({QString("100.000.000-%1").arg(i, 2, 10, QChar('0')), QString("F%1").arg(i, 2, 10, QChar('0')),
                         casos[i].first, casos[i].second});
        // An employee with a 10 % rate and no SALARIO_BASE at all.
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, RG, INSS, DEMITIDO, SOLICITA_PONTO) "
                 "VALUES ('100.000.000-99', 'SEM SALARIO', '1', 10, 'N', 'N')", {});
        int n = 0;
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false, &n), Geracao::Gerada);
        // Every case plus SEM SALARIO gets lines: twelve employees, each a salary line and a
        // discount line.
        QCOMPARE(n, int(casos.size()) + 1);
        for (int i = 0; i < casos.size(); ++i) {
            const QString chave = QString("100.000.000-%1").arg(i, 2, 10, QChar('0'));
            const Money salario = *Money::parse(casos[i].first);
            // The expected discount is descontoInss of the same salary and rate, so the generation
            // must compute as it does for each case, negatives included.
            const Money esperado = PagFuncionarios::descontoInss(salario, *Money::parse(casos[i].second));
            Sql q("SELECT TIPO, DESCRICAO, VALOR, DATA_VENC FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = :F "
                  "ORDER BY COD_GERAL_F_P");
            q.bind("F", chave).exec();
            QStringList lidas;
            while (q.next())
                lidas << q.text(0) + '|' + q.text(1) + '|' + q.money(2).format() + '|' + q.date(3).toString(Qt::ISODate);
            QCOMPARE(lidas, (QStringList{"+|FOLHA DE PAGAMENTO MENSAL|" + salario.format() + "|2026-03-05",
                                         "-|DESCONTO MENSAL INSS|" + esperado.format() + "|2026-03-05"}));
        }
        // The blank salary is written as 0 in both lines; unlike Carla in geracao, its rate isn't
        // 0, so the discount line is still written.
        QCOMPARE(linhasDoFuncionario("100.000.000-99"), (QStringList{"2026-03-05|+|FOLHA DE PAGAMENTO MENSAL|0|0",
                                                                     "2026-03-05|-|DESCONTO MENSAL INSS|0|0"}));
        // Lines come in the order of the names, each salary before its discount.
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO A JOIN FUNCIONARIO FA ON FA.ID_FUNCIONARIO = "
                        "A.ID_FUNCIONARIO_PAGAMENTO JOIN FUNCIONARIO_PAGAMENTO B ON B.COD_GERAL_F_P = A.COD_GERAL_F_P + 1 "
                        "JOIN FUNCIONARIO FB ON FB.ID_FUNCIONARIO = B.ID_FUNCIONARIO_PAGAMENTO "
                        "WHERE FA.NOME > FB.NOME OR (FA.NOME = FB.NOME AND A.TIPO = '-' AND B.TIPO = '+')"),
                 0);
    }

    void geracaoRecusada()
    {
        TestDatabase t;
        // With no employee the generation stops before any day check; with one, days 0 and 32 are
        // refused, and none of the three calls writes a line.
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false), Geracao::SemFuncionarios);
        funcionario({Ana, "ANA", "1.500,00"});
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 0, false), Geracao::DiaInvalido);
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 32, false), Geracao::DiaInvalido);
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO"), 0);
    }

    // Regenerating replaces only the open payroll lines of this March: paid lines, hand lines and
    // last year's March stay.
    void regeracaoMantemPagosEOutrasLinhas()
    {
        TestDatabase t;
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        funcionario({Bruno, "BRUNO", "1.000,00", "10,00"});
        PagFuncionarios::gerarFolha(Hoje, 5, false);
        // Ana's month was paid; a commission and a hand line came in; salaries changed.
        executar("UPDATE FUNCIONARIO_PAGAMENTO SET DATA_PAG = '2026-03-06' WHERE ID_FUNCIONARIO_PAGAMENTO = :F", {{"F", Ana}});
        linha(Bruno, QDate(2026, 3, 8), "+", "COMISSÃO DE VENDA (5,00 %)", "17,50", {}, 12);
        linha(Bruno, QDate(2026, 3, 9), "-", "VALE", "50,00");
        // Every salary becomes 2.000,00; Ana's month is paid, so her lines must keep 1.500,00.
        executar("UPDATE FUNCIONARIO SET SALARIO_BASE = 2000", {});
        // Last year's March line is no part of this March.
        linha(Bruno, QDate(2025, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "900,00");

        // With regeneration asked for, the March lines are written again instead of stopping with
        // JaGerada.
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, true), Geracao::Gerada);
        QCOMPARE(linhasDoFuncionario(Ana), (QStringList{"2026-03-05|+|FOLHA DE PAGAMENTO MENSAL|1500|0",
                                             "2026-03-05|-|DESCONTO MENSAL INSS|165|0"}));
        QCOMPARE(pagas(Ana), 2);
        // Bruno's old open payroll lines are gone and new ones, with later codes, come last:
        // 2.000,00 and its 10 %, 200,00.
        QCOMPARE(linhasDoFuncionario(Bruno), (QStringList{"2026-03-08|+|COMISSÃO DE VENDA (5,00 %)|17.5|12",
                                               "2026-03-09|-|VALE|50|0",
                                               "2025-03-05|+|FOLHA DE PAGAMENTO MENSAL|900|0",
                                               "2026-03-05|+|FOLHA DE PAGAMENTO MENSAL|2000|0",
                                               "2026-03-05|-|DESCONTO MENSAL INSS|200|0"}));
    }

    // Deleting one of the month's payroll lines and generating again gives back that line
    // alone: one salary and one INSS line per employee and month, whichever was deleted, paid
    // or not.
    void geracaoDepoisDeExcluirUmaLinha_data()
    {
        QTest::addColumn<QString>("excluida");
        QTest::addColumn<bool>("paga");
        QTest::addColumn<bool>("regerar");       // the deleted line's employee still has a salary line
        QTest::addColumn<QString>("aPagar");
        QTest::addColumn<QString>("recusaNaLixeira"); // why the deleted line can't be restored
        // Deleting the open salary line leaves Ana without one, so a plain generation writes her
        // salary alone (n 1); she owes 1.500,00 − 165,00 = 1.335,00.
        QTest::newRow("folha em aberto") << "+" << false << false << "1.335,00" << PagFuncionarios::TextoFolhaGeradaDeNovo;
        // Generating again removed the deleted open line itself: nothing left to double.
        QTest::newRow("inss em aberto") << "-" << false << true << "1.335,00" << QString();
        // Paid, the month took 1.335,00 out; the deleted salary gives its 1.500,00 back, and the
        // new open salary line owes 1.500,00 against the paid 165,00 discount.
        QTest::newRow("folha paga") << "+" << true << false << "1.500,00" << Anulacoes::TextoRestauracaoBloqueada;
    }
    void geracaoDepoisDeExcluirUmaLinha()
    {
        QFETCH(QString, excluida);
        QFETCH(bool, paga);
        QFETCH(bool, regerar);
        QFETCH(QString, aPagar);
        QFETCH(QString, recusaNaLixeira);
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        funcionario({Bruno, "BRUNO", "1.000,00", "10,00"});
        abrirCaixa(Hoje, "5.000,00");
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false), Geracao::Gerada);
        if (paga)
            QCOMPARE(PagFuncionarios::pagarMes(Ana, "ANA", 3).format(), QString("1.335,00"));
        // contar returns the first column of the first row: here the code of Ana's line of that
        // type.
        const int k = contar("SELECT COD_GERAL_F_P FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = :F "
                             "AND TIPO = :T",
                             {{"F", Ana}, {"T", excluida}});
        PagFuncionarios::excluir(k, paga);
        if (regerar) {
            QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false), Geracao::JaGerada);
            QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, true), Geracao::Gerada);
        } else {
            int n = 0;
            QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false, &n), Geracao::Gerada);
            QCOMPARE(n, 1);
        }
        // The lines not in the bin, '+' sorting before '-', each shown open or paid.
        const char* vivas = "SELECT TRIM(TIPO), DESCRICAO, VALOR, TRIM(IIF(DATA_PAG IS NULL, 'aberta', 'paga')) "
                            "FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = :F AND COD_GERAL_F_P NOT IN "
                            "(SELECT COD_GERAL_F_P FROM ANULACAO WHERE COD_GERAL_F_P IS NOT NULL) ORDER BY TIPO";
        const QString inss = paga ? "paga" : "aberta";
        QCOMPARE(::linhasDe(vivas, {{"F", Ana}}), (QStringList{"+|FOLHA DE PAGAMENTO MENSAL|1500|aberta",
                                                             "-|DESCONTO MENSAL INSS|165|" + inss}));
        QCOMPARE(::linhasDe(vivas, {{"F", Bruno}}), (QStringList{"+|FOLHA DE PAGAMENTO MENSAL|1000|aberta",
                                                               "-|DESCONTO MENSAL INSS|100|aberta"}));
        QCOMPARE(PagFuncionarios::totaisMes(Ana, 3).aPagar.format(), aPagar);
        // Deleting the paid salary gave its 1.500,00 back; the new one pays it again.
        QCOMPARE(caixa(), paga ? QString("5.165,00") : QString("5.000,00"));
        // The deleted line stays in the bin once its month has its line again: restored, the
        // month would hold two.
        PagFuncionarios::registrarNaLixeira();
        QCOMPARE(Anulacoes::recusaRestauracao(Anulacoes::Lista::PagamentoFuncionarios, QString::number(k)), recusaNaLixeira);
        // With a refusal, restoring fails and leaves the month's total as it was.
        if (!recusaNaLixeira.isEmpty()) {
            QVERIFY(!Anulacoes::restaurar(Anulacoes::Lista::PagamentoFuncionarios, QString::number(k)));
            QCOMPARE(PagFuncionarios::totaisMes(Ana, 3).aPagar.format(), aPagar);
        }
        if (paga) {
            // The deleted paid salary doesn't make the month paid: regenerating after a raise
            // replaces the open salary line; the paid INSS stays.
            executar("UPDATE FUNCIONARIO SET SALARIO_BASE = 1600 WHERE ID_FUNCIONARIO = :K", {{"K", Ana}});
            // Ana still has an open salary line, so a plain generation asks first; the
            // regeneration then rewrites only that open line at 1.600,00.
            QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false), Geracao::JaGerada);
            QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, true), Geracao::Gerada);
            QCOMPARE(::linhasDe(vivas, {{"F", Ana}}), (QStringList{"+|FOLHA DE PAGAMENTO MENSAL|1600|aberta",
                                                                 "-|DESCONTO MENSAL INSS|165|paga"}));
        }
    }

    // A month whose every salary line is paid has nothing to regenerate: nothing is written,
    // nothing removed.
    void regeracaoDeMesPagoNaoEscreve()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        funcionario({"987.654.321-00", "DORA", "2.000,00", "11,00"});
        abrirCaixa(Hoje, "5.000,00");
        PagFuncionarios::gerarFolha(Hoje, 5, false);
        PagFuncionarios::pagarMes(Ana, "ANA", 3);
        // Dora left after the payroll, her month unpaid.
        executar("UPDATE FUNCIONARIO SET DEMITIDO = 'S' WHERE ID_FUNCIONARIO = '987.654.321-00'", {});
        const QStringList antes = ::linhasDe("SELECT COD_GERAL_F_P, VALOR, DATA_PAG FROM FUNCIONARIO_PAGAMENTO ORDER BY 1");
        // Without the flag the month is reported as done; with it, JaPaga and n 0, and the
        // snapshot of codes, values and dates shows nothing written and nothing removed.
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false), Geracao::JaGerada);
        int n = -1;
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, true, &n), Geracao::JaPaga);
        QCOMPARE(n, 0);
        QCOMPARE(::linhasDe("SELECT COD_GERAL_F_P, VALOR, DATA_PAG FROM FUNCIONARIO_PAGAMENTO ORDER BY 1"), antes);
    }

    // March's four lines make 1.500,00 − 165,00 + 17,50 − 200,00 = 1.152,50; the April line stays
    // out.
    void pagamentoDoMes()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        abrirCaixa(Hoje, "2.000,00");
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.500,00");
        linha(Ana, QDate(2026, 3, 5), "-", "DESCONTO MENSAL INSS", "165,00");
        linha(Ana, QDate(2026, 3, 8), "+", "COMISSÃO DE VENDA (5,00 %)", "17,50", {}, 12);
        linha(Ana, QDate(2026, 3, 9), "-", "VALE", "200,00");
        linha(Ana, QDate(2026, 4, 5), "+", "ABRIL", "99,00");
        QCOMPARE(PagFuncionarios::totaisMes(Ana, 3).aPagar.format(), QString("1.152,50"));

        QCOMPARE(PagFuncionarios::pagarMes(Ana, "ANA", 3).format(), QString("1.152,50"));
        // One withdrawal of the net from the register: 2.000,00 − 1.152,50 = 847,50.
        QCOMPARE(caixa(), QString("847,50"));
        QCOMPARE(movimentos(), QStringList{"-1.152,50"});
        QCOMPARE(pagas(Ana), 4);
        // Every March line is dated with today's payment, credits and discounts alike.
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE DATA_PAG = :D", {{"D", Hoje}}), 4);
        const PagFuncionarios::TotaisMes depois = PagFuncionarios::totaisMes(Ana, 3);
        QVERIFY(depois.aPagar.isZero());
        QCOMPARE(depois.pago.format(), QString("1.152,50"));
        QCOMPARE(contaLog("Registrou Pagamento de Funcionário de Código -> 529.982.247-25(ANA)"), 1);
        // Nothing left: paying again moves nothing.
        QVERIFY(PagFuncionarios::pagarMes(Ana, "ANA", 3).isZero());
        QCOMPARE(movimentos().size(), 1);
    }

    // The month's withdrawal can't be removed at the register (the month would stay paid with
    // its cash back), nor the money a deleted paid line gave back be reversed there: only this
    // screen undoes them, both sides at once. 1.000 − 300 = 700; deleting the line gives 1.000.
    void oCaixaNaoDesfazOPagamento()
    {
        // The payment's withdrawal and the deletion's addition are both marked FUNCIONARIO; the
        // register refuses to undo either, with the same message.
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        abrirCaixa(Hoje, "1.000,00");
        const int l = linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "300,00");
        QCOMPARE(PagFuncionarios::pagarMes(Ana, "ANA", 3).format(), QString("300,00"));
        QCOMPARE(caixa(), QString("700,00"));
        const QString onde = "Esta Movimentação foi Lançada pelo Pagamento de Funcionários! "
                             "Para Desfazê-la, Exclua o Pagamento na Tela \"Pagamento de Funcionários\".";
        const int retirada = contar("SELECT ID_RET_CAIXA FROM RET_CAIXA WHERE ORIGEM = 'FUNCIONARIO'");
        QVERIFY(retirada > 0);
        // Cleared so the check sees only the register's refusal.
        d.clear();
        QCOMPARE(Caixa::removerRetirada(retirada), Caixa::Estorno::Recusado);
        QCOMPARE(d.messages(), QStringList{onde});
        QCOMPARE(caixa(), QString("700,00"));
        QCOMPARE(pagas(Ana), 1);
        // The refused removal leaves the cash, the paid line and the single withdrawal row.
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 1);

        PagFuncionarios::excluir(l, true);
        QCOMPARE(caixa(), QString("1.000,00"));
        const int adicao = contar("SELECT ID_ADIC_CAIXA FROM ADIC_CAIXA WHERE ORIGEM = 'FUNCIONARIO'");
        QVERIFY(adicao > 0);
        d.clear();
        QCOMPARE(Caixa::estornarEntrada("(R)", adicao), Caixa::Estorno::Recusado);
        QCOMPARE(d.messages(), QStringList{onde});
        QCOMPARE(caixa(), QString("1.000,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 1);
    }

    // Recusa is thrown with no register open, and again with 1.000,00 against 1.152,50 owed; only
    // the second refusal's message is checked.
    void pagamentoRecusado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "1.152,50");
        // No register open, then one with too little cash: nothing is paid.
        QVERIFY_THROWS_EXCEPTION(PagFuncionarios::Recusa, PagFuncionarios::pagarMes(Ana, "ANA", 3));
        abrirCaixa(Hoje, "1.000,00");
        QVERIFY_THROWS_EXCEPTION(PagFuncionarios::Recusa, PagFuncionarios::pagarMes(Ana, "ANA", 3));
        QCOMPARE(d.messages().last(), QString("Saldo Insuficiente no CAIXA!"));
        // Neither refusal moves cash, pays a line or writes the payment's audit row.
        QCOMPARE(caixa(), QString("1.000,00"));
        QCOMPARE(pagas(Ana), 0);
        QVERIFY(movimentos().isEmpty());
        QCOMPARE(contaLog("Registrou Pagamento de Funcionário de Código -> 529.982.247-25(ANA)"), 0);
    }

    // 100,00 − 150,00 = −50,00: paying the month takes 50,00 into the register, 10,00 becoming
    // 60,00, and still marks both lines paid.
    void mesNegativoEntraNoCaixa()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        abrirCaixa(Hoje, "10,00");
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "100,00");
        linha(Ana, QDate(2026, 3, 9), "-", "ADIANTAMENTO", "150,00");
        QCOMPARE(PagFuncionarios::totaisMes(Ana, 3).aPagar.format(), QString("-50,00"));
        QCOMPARE(PagFuncionarios::pagarMes(Ana, "ANA", 3).format(), QString("-50,00"));
        QCOMPARE(caixa(), QString("60,00"));
        QCOMPARE(movimentos(), QStringList{"+50,00"});
        QCOMPARE(pagas(Ana), 2);
    }

    // The month is its number, as the "Mês" filter lists it: last March's line still open is
    // paid with this March, and the paid total counts last March's paid lines too. Another
    // employee's March and this employee's April stay out.
    void mesContaLinhasDeOutroAno()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        funcionario({Bruno, "BRUNO"});
        abrirCaixa(Hoje, "1.000,00");
        linha(Ana, QDate(2025, 3, 5), "+", "FOLHA ESQUECIDA", "100,00");
        linha(Ana, QDate(2025, 3, 5), "+", "FOLHA PAGA", "40,00", QDate(2025, 3, 6));
        linha(Ana, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "300,00");
        linha(Ana, QDate(2026, 3, 9), "+", "JÁ PAGA", "7,00", QDate(2026, 3, 9));
        linha(Ana, QDate(2026, 4, 5), "+", "ABRIL", "99,00");
        linha(Bruno, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "900,00");
        const PagFuncionarios::TotaisMes antes = PagFuncionarios::totaisMes(Ana, 3);
        QCOMPARE(antes.aPagar.format(), QString("400,00"));
        QCOMPARE(antes.pago.format(), QString("47,00"));

        QCOMPARE(PagFuncionarios::pagarMes(Ana, "ANA", 3).format(), QString("400,00"));
        // 1.000,00 − 400,00 = 600,00; both open March lines, last year's included, are dated
        // today.
        QCOMPARE(caixa(), QString("600,00"));
        QCOMPARE(::linhasDe("SELECT DESCRICAO, DATA_PAG FROM FUNCIONARIO_PAGAMENTO WHERE DATA_PAG = :D ORDER BY 1",
                            {{"D", Hoje}}),
                 (QStringList{"FOLHA DE PAGAMENTO MENSAL|2026-03-10", "FOLHA ESQUECIDA|2026-03-10"}));
        const PagFuncionarios::TotaisMes depois = PagFuncionarios::totaisMes(Ana, 3);
        QVERIFY(depois.aPagar.isZero());
        // 47,00 already paid plus the 400,00 just paid: 447,00.
        QCOMPARE(depois.pago.format(), QString("447,00"));
        QCOMPARE(PagFuncionarios::totaisMes(Bruno, 3).aPagar.format(), QString("900,00"));
        QCOMPARE(PagFuncionarios::totaisMes(Ana, 4).aPagar.format(), QString("99,00"));
    }

    // Lines with order 0 and the one named PEDIDO NULO stay listed; a line of an annulled order
    // and a line in the bin leave the list, the month filter and the totals: 10,00 + 20,00 =
    // 30,00.
    void linhasSemPedidoFicamAoLadoDePedidoAnulado()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        linha(Ana, QDate(2026, 3, 5), "+", "PEDIDO ZERO", "10,00", {}, 0);
        linha(Ana, QDate(2026, 3, 6), "+", "PEDIDO NULO", "20,00", {}, -1);
        linha(Ana, QDate(2026, 3, 7), "+", "PEDIDO ANULADO", "40,00", {}, 55);
        const int anulada = linha(Ana, QDate(2026, 3, 8), "+", "LINHA ANULADA", "80,00");
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (55)", {});
        executar("INSERT INTO ANULACAO (COD_GERAL_F_P) VALUES (:K)", {{"K", anulada}});
        QCOMPARE(listados(PagFuncionarios::lista()), (QStringList{"PEDIDO ZERO", "PEDIDO NULO"}));
        QCOMPARE(listados(PagFuncionarios::lista(PagFuncionarios::Filtro::Mes, "3")), (QStringList{"PEDIDO ZERO", "PEDIDO NULO"}));
        QCOMPARE(PagFuncionarios::totaisMes(Ana, 3).aPagar.format(), QString("30,00"));
    }

    // The lines keep their employee's name beside them whatever writes a line or an
    // employee, and the list, in both of its orders, shows the rows it showed when it sorted
    // them by the employees' own names: same days, names repeated across employees, lines of
    // an employee with no name, of a key with no employee and of no due date.
    void nomeNaLinha_data()
    {
        // One row per write of escritas, named by it, carrying its index.
        QTest::addColumn<int>("escrita");
        for (int i = 0; i < escritas().size(); ++i)
            QTest::newRow(escritas()[i].nome) << i;
    }
    void nomeNaLinha()
    {
        QFETCH(int, escrita);
        TestDatabase t;
        // Two employees named MARIA, one with a NULL name, and a key with no employee
        // (000.000.000-01) give the ties and NULLs both orders must sort as the reference does.
        funcionario({Ana, "MARIA"});
        funcionario({Bruno, "MARIA"});
        funcionario({Carla, "CARLA", "1.000,00", "10,00"});
        funcionario({"555.555.555-55", ""});
        executar("UPDATE FUNCIONARIO SET NOME = NULL WHERE ID_FUNCIONARIO = '555.555.555-55'", {});
        for (const QString& f : {Carla, Bruno, Ana, QString("555.555.555-55"), QString("000.000.000-01")}) {
            linha(f, QDate(2026, 3, 5), "+", "FOLHA DE PAGAMENTO MENSAL", "100,00");
            // A paid February line for each key, so every key has lines on two due dates.
            linha(f, QDate(2026, 2, 5), "-", "VALE", "10,00", QDate(2026, 2, 5));
        }
        linha(Carla, QDate(2026, 3, 5), "+", "HORAS EXTRAS", "50,00");
        linha(Bruno, {}, "+", "SEM VENCIMENTO", "1,00");
        // Carla's VALE moves to Ana by hand before the first check, so the kept names must already
        // follow such a move.
        executar("UPDATE FUNCIONARIO_PAGAMENTO SET ID_FUNCIONARIO_PAGAMENTO = :A WHERE DESCRICAO = 'VALE' "
                 "AND ID_FUNCIONARIO_PAGAMENTO = :C",
                 {{"A", Ana}, {"C", Carla}});
        QCOMPARE(nomesDivergentes(), QStringList());

        escritas()[escrita].fazer();
        QCOMPARE(nomesDivergentes(), QStringList());
        for (PagFuncionarios::Ordem o : {PagFuncionarios::Ordem::Vencimento, PagFuncionarios::Ordem::Alfabetica}) {
            const QStringList lista = linhasDaLista(PagFuncionarios::lista(PagFuncionarios::Filtro::Todos, {}, o));
            // At least six rows, so two empty lists can't pass as equal.
            QVERIFY(lista.size() >= 6);
            QCOMPARE(lista, pelosNomes(o));
        }
        // A search keeps its rows and its order too.
        const ListQuery busca = PagFuncionarios::lista(PagFuncionarios::Filtro::Descricao, "A");
        // A search by description keeps the due date order, compared with the same rows in an
        // explicit order.
        QCOMPARE(linhasDaLista(busca), linhasDaLista(busca, "FP.DATA_VENC, F.NOME, FP.COD_GERAL_F_P"));
    }

    // Both orders of the list are read from the index of the lines by due date and name (or
    // name and due date): no sort of every line before the first page.
    void listaPeloIndice()
    {
        TestDatabase t;
        // The plan of the list's query in the given order, through planoDaConsulta.
        const auto plano = [](PagFuncionarios::Ordem o) {
            const ListQuery l = PagFuncionarios::lista(PagFuncionarios::Filtro::Todos, {}, o);
            return planoDaConsulta(l.select + " ORDER BY " + l.order);
        };
        const QString venc = plano(PagFuncionarios::Ordem::Vencimento);
        // "FP ORDER" with the index means the rows are read in index order; any SORT would mean
        // sorting every line first.
        QVERIFY2(venc.contains("FP ORDER IX_FUNC_PAGAMENTO_VENC_NOME") && !venc.contains("SORT"), qPrintable(venc));
        const QString nome = plano(PagFuncionarios::Ordem::Alfabetica);
        QVERIFY2(nome.contains("FP ORDER IX_FUNC_PAGAMENTO_NOME_VENC") && !nome.contains("SORT"), qPrintable(nome));
    }

    // Value filters match the whole amount, so "150" finds 150,00 but neither 150,50 nor 1.500,00;
    // the month filter takes March of every year, due date first.
    void filtros()
    {
        TestDatabase t;
        funcionario({Ana, "ANA"});
        linha(Ana, QDate(2026, 3, 5), "+", "SALARIO", "150,00");
        linha(Ana, QDate(2025, 3, 5), "+", "SALARIO VELHO", "1.500,00");
        linha(Ana, QDate(2026, 4, 5), "+", "ABRIL", "150,50");
        QCOMPARE(listados(PagFuncionarios::lista(PagFuncionarios::Filtro::Valor, "150")), QStringList{"SALARIO"});
        QCOMPARE(listados(PagFuncionarios::lista(PagFuncionarios::Filtro::Valor, "1.500,00")), QStringList{"SALARIO VELHO"});
        QCOMPARE(listados(PagFuncionarios::lista(PagFuncionarios::Filtro::Mes, "03")),
                 (QStringList{"SALARIO VELHO", "SALARIO"}));
        QCOMPARE(listados(PagFuncionarios::lista(PagFuncionarios::Filtro::Descricao, "VELHO")), QStringList{"SALARIO VELHO"});
        // A month outside 1 to 12, a name or a fraction throws invalid_argument, as does a value
        // that isn't a number.
        for (const char* mes : {"0", "13", "MARÇO", "3,5"})
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PagFuncionarios::lista(PagFuncionarios::Filtro::Mes, mes));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, PagFuncionarios::lista(PagFuncionarios::Filtro::Valor, "abc"));
    }

    // A paid line's deletion undoes what the payment did; its alteration moves the difference.
    void linhaPaga_data()
    {
        // novoValor empty means deletion; caixaDepois and movimentos are the register after it,
        // starting from 1.000,00.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("novoValor");   // empty: deleted
        QTest::addColumn<QString>("caixaDepois");
        QTest::addColumn<QStringList>("movimentos");
        // A paid credit had taken its value out, so deleting it puts 100,00 back: 1.100,00. A paid
        // discount had kept 165,00 in, so deleting it takes them out: 835,00.
        QTest::newRow("excluir crédito 100,00") << "+" << "100,00" << "" << "1.100,00" << QStringList{"+100,00"};
        QTest::newRow("excluir desconto 165,00") << "-" << "165,00" << "" << "835,00" << QStringList{"-165,00"};
        // Raising a paid credit by 100,00 pays the difference: 900,00. Raising a paid discount by
        // 35,00 takes it back in: 1.035,00. An unchanged value moves nothing.
        QTest::newRow("crédito 1.500,00 -> 1.600,00") << "+" << "1.500,00" << "1.600,00" << "900,00" << QStringList{"-100,00"};
        QTest::newRow("desconto 165,00 -> 200,00") << "-" << "165,00" << "200,00" << "1.035,00" << QStringList{"+35,00"};
        QTest::newRow("crédito sem mudar o valor") << "+" << "100,00" << "100,00" << "1.000,00" << QStringList{};
    }
    void linhaPaga()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, valor);
        QFETCH(QString, novoValor);
        QFETCH(QString, caixaDepois);
        QFETCH(QStringList, movimentos);
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        abrirCaixa(Hoje, "1.000,00");
        // The line is written already paid on 2026-03-06, with no payment withdrawal before it.
        const int k = linha(Ana, QDate(2026, 3, 5), tipo.toLatin1().constData(), "LINHA", valor.toUtf8().constData(),
                            QDate(2026, 3, 6));
        if (novoValor.isEmpty()) {
            PagFuncionarios::excluir(k, true);
            QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE COD_GERAL_F_P = :K", {{"K", k}}), 1);
            // The recycle bin keeps it: restoring it paid would leave the register wrong.
            QVERIFY(Anulacoes::restauracaoBloqueada(Anulacoes::Lista::PagamentoFuncionarios, QString::number(k)));
            QVERIFY(!Anulacoes::restaurar(Anulacoes::Lista::PagamentoFuncionarios, QString::number(k)));
        } else {
            // alterar takes the changed line and the line as read; the payment date must survive
            // the change.
            const PagFuncionarios::Linha lida = *PagFuncionarios::ler(k);
            PagFuncionarios::Linha l = lida;
            l.valor = *Money::parse(novoValor);
            PagFuncionarios::alterar(k, l, lida);
            QCOMPARE(PagFuncionarios::ler(k)->valor.format(), novoValor);
            QCOMPARE(PagFuncionarios::ler(k)->pagamento, QDate(2026, 3, 6));
        }
        QCOMPARE(caixa(), caixaDepois);
        QCOMPARE(fixtures::movimentos(), movimentos);
    }

    // Each change of a paid line needs the register: with none open the deletion throws Recusa and
    // puts nothing in the bin.
    void linhaPagaSemCaixaNaoMuda()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        const int k = linha(Ana, QDate(2026, 3, 5), "+", "LINHA", "100,00", QDate(2026, 3, 6));
        QVERIFY_THROWS_EXCEPTION(PagFuncionarios::Recusa, PagFuncionarios::excluir(k, true));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE COD_GERAL_F_P = :K", {{"K", k}}), 0);
        // Too little cash for a raised credit: the line keeps its value.
        abrirCaixa(Hoje, "10,00");
        const PagFuncionarios::Linha lida = *PagFuncionarios::ler(k);
        PagFuncionarios::Linha l = lida;
        l.valor = m("200,00");
        // Raising 100,00 to 200,00 needs 100,00 out of a register holding 10,00, so the change is
        // refused and the value stays.
        QVERIFY_THROWS_EXCEPTION(PagFuncionarios::Recusa, PagFuncionarios::alterar(k, l, lida));
        QCOMPARE(PagFuncionarios::ler(k)->valor.format(), QString("100,00"));
        QCOMPARE(caixa(), QString("10,00"));
        QVERIFY(movimentos().isEmpty());
    }

    void linhaAbertaExcluiSemCaixaEVolta()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        const int k = linha(Ana, QDate(2026, 3, 5), "+", "LINHA", "100,00");
        // An open line is deleted without any register; deleting it again throws
        // RegistroJaExcluido.
        PagFuncionarios::excluir(k, false);
        QVERIFY_THROWS_EXCEPTION(RegistroJaExcluido, PagFuncionarios::excluir(k, false));
        // The audit row carries the line's code after "CPF ->".
        QCOMPARE(contaLog(QStringLiteral("Excluiu Pagamento de Funcionário de CPF -> %1 (ANA)").arg(k)), 1);
        QVERIFY(movimentos().isEmpty());
        // A line of no payroll month comes back, whatever else the month holds.
        linha(Ana, QDate(2026, 3, 20), "+", "LINHA", "50,00");
        PagFuncionarios::registrarNaLixeira();
        QVERIFY(Anulacoes::recusaRestauracao(Anulacoes::Lista::PagamentoFuncionarios, QString::number(k)).isEmpty());
        QVERIFY(Anulacoes::restaurar(Anulacoes::Lista::PagamentoFuncionarios, QString::number(k)));
        QCOMPARE(listados(PagFuncionarios::lista()), (QStringList{"LINHA", "LINHA"}));
    }

    // A deleted payroll line is kept in the bin only by a line of its own month: the payroll
    // of another month, or of the same month another year, doesn't stand in its way.
    void folhaExcluidaVoltaComOutroMes_data()
    {
        // April 2026 or March 2027: a payroll whose lines aren't of March 2026.
        QTest::addColumn<QDate>("outra");
        QTest::newRow("outro mês do ano") << Hoje.addMonths(1);
        QTest::newRow("mesmo mês de outro ano") << Hoje.addYears(1);
    }
    void folhaExcluidaVoltaComOutroMes()
    {
        QFETCH(QDate, outra);
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA", "1.500,00", "11,00"});
        QCOMPARE(PagFuncionarios::gerarFolha(Hoje, 5, false), Geracao::Gerada);
        QCOMPARE(PagFuncionarios::gerarFolha(outra, 5, false), Geracao::Gerada);
        // Ana's March 2026 salary line, found by its type and due date.
        const int k = contar("SELECT COD_GERAL_F_P FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = :F "
                             "AND TIPO = '+' AND DATA_VENC = :D",
                             {{"F", Ana}, {"D", QDate(2026, 3, 5)}});
        PagFuncionarios::excluir(k, false);
        PagFuncionarios::registrarNaLixeira();
        QCOMPARE(Anulacoes::recusaRestauracao(Anulacoes::Lista::PagamentoFuncionarios, QString::number(k)), QString());
        QVERIFY(Anulacoes::restaurar(Anulacoes::Lista::PagamentoFuncionarios, QString::number(k)));
        // Restored, the 5 March 2026 salary stands beside its discount: two live lines, no
        // duplicate.
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = :F AND DATA_VENC = :D "
                        "AND COD_GERAL_F_P NOT IN (SELECT COD_GERAL_F_P FROM ANULACAO WHERE COD_GERAL_F_P IS NOT NULL)",
                        {{"F", Ana}, {"D", QDate(2026, 3, 5)}}),
                 2);
    }
};

QTEST_MAIN(TstPagFuncionarios)
#include "tst_pagfuncionarios.moc"
