// Employee register rules: the running code, the CPF change carried to every row that names the
// employee, the duplicate check that counts dismissed employees, the time-clock password kept
// as a salted hash, dismissal, and the list's searches with their values bound.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPessoal.h"
#include "Funcionarios.h"
#include "PasswordHash.h"
#include "TestDatabase.h"

#include <QTest>

using namespace fixtures;

namespace {

// Starts from every register column as an empty string, so incluir and alterar get a complete set,
// then fills the required ones; null QDates stand for blank dates and SENHA_PONTO stays empty
// unless a test sets it.
Funcionarios::Dados dados(const QString& chave, const QString& nome)
{
    Funcionarios::Dados d;
    for (const QString& c : Funcionarios::colunasCadastro())
        d.insert(c, QString());
    d.insert("ID_FUNCIONARIO", chave);
    d.insert("NOME", nome);
    d.insert("RG", QStringLiteral("12345"));
    d.insert("SALARIO_BASE", QVariant::fromValue(m("1.500,00")));
    d.insert("INSS", QVariant::fromValue(m("11,00")));
    d.insert("COMISSAO", QVariant::fromValue(Money()));
    d.insert("REPRESENTANTE", QStringLiteral("N"));
    d.insert("SOLICITA_PONTO", QStringLiteral("N"));
    d.insert("SOLICITA_PONTO_SAB", QStringLiteral("N"));
    d.insert("SOLICITA_PONTO_DOM", QStringLiteral("N"));
    d.insert("DATA_ADMISSAO", QDate(2026, 1, 5));
    d.insert("ASS_CARTEIRA", QDate());
    d.insert("DATA_DEMISSAO", QDate());
    return d;
}

QString coluna(const QString& chave, const QString& col)
{
    Sql q(comNomes("SELECT %1 FROM FUNCIONARIO WHERE ID_FUNCIONARIO = :K", {col}));
    q.bind("K", chave).exec();
    // A NULL column reads as "null" and a missing row as an empty string, so a test can tell a
    // stored empty text from no value.
    return q.next() ? (q.isNull(0) ? QStringLiteral("null") : q.value(0).toString()) : QString();
}

// Runs the list query as the screen would, with its ORDER BY and its own bindings, so expected
// names are compared in that order.
QStringList nomesDaLista(const ListQuery& l)
{
    Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
    l.bind(q);
    q.exec();
    QStringList out;
    while (q.next())
        out << q.text(QStringLiteral("NOME"));
    return out;
}

} // namespace

class TstFuncionarios : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
    }
    void cleanup() { Clock::reset(); }

    void codigos()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Only the default employee ("0000"): the first code is 0001.
        QCOMPARE(Funcionarios::proximoCodigo(), QString("0001"));
        QCOMPARE(Funcionarios::incluir(dados(Ana, "ANA")), QString("0001"));
        // Codes follow the highest stored one, not the row count: after 0009 comes 0010 with only
        // two employees stored.
        executar("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '0009' WHERE ID_FUNCIONARIO = :K", {{"K", Ana}});
        QCOMPARE(Funcionarios::incluir(dados(Bruno, "BRUNO")), QString("0010"));
        // Another workstation takes the next code, not the same one.
        auto outra = t.openAnother("outra");
        // outra is a second connection; codes taken from it and from the session interleave
        // without repeating: 0011 then 0012.
        const QString a = Funcionarios::incluir(dados(Carla, "CARLA"), *outra);
        const QString b = Funcionarios::incluir(dados("987.654.321-00", "DANI"));
        QCOMPARE(a, QString("0011"));
        QCOMPARE(b, QString("0012"));
        // Past 9999 nothing is written.
        executar("UPDATE FUNCIONARIO SET COD_FUNCIONARIO = '9999' WHERE ID_FUNCIONARIO = :K", {{"K", Ana}});
        // With 9999 stored there is no next four-digit code; incluir throws and the count shows no
        // row was written.
        QVERIFY_THROWS_EXCEPTION(Funcionarios::CodigosEsgotados, Funcionarios::incluir(dados("222.333.444-05", "EVA")));
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO WHERE NOME = 'EVA'"), 0);
    }

    void codigoSobConcorrencia()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // A workstation whose transaction began before the other took a code is refused, and
        // its next try takes the code after that one.
        auto outra = t.openAnother("outra");
        {
            // The second connection's transaction begins before the session takes 0001, so its
            // insert is refused; once that block ends its retry takes 0002.
            Transaction segunda(*outra);
            QCOMPARE(Funcionarios::incluir(dados(Ana, "ANA")), QString("0001"));
            try {
                Funcionarios::incluir(dados(Bruno, "BRUNO"), *outra);
                QFAIL("the second workstation should be refused");
            } catch (const SqlError& e) {
                // isConflict tells this refusal from other SQL errors; the database's text is
                // printed if it fails.
                QVERIFY2(e.isConflict(), qPrintable(e.databaseText()));
            }
        }
        QCOMPARE(Funcionarios::incluir(dados(Bruno, "BRUNO"), *outra), QString("0002"));
    }

    void cpfDuplicadoContaDemitidos()
    {
        TestDatabase t;
        ScriptedDialogs d;
        // Ana is stored dismissed, and existe still finds her.
        funcionario({Ana, "ANA", "1.000,00", "0,00", false, true});
        funcionario({Bruno, "BRUNO"});
        QVERIFY(Funcionarios::existe(Ana));
        QVERIFY_THROWS_EXCEPTION(Funcionarios::ChaveDuplicada, Funcionarios::incluir(dados(Ana, "OUTRA ANA")));
        // Altering Bruno to Ana's CPF is refused the same way, and Bruno's row keeps its name.
        QVERIFY_THROWS_EXCEPTION(Funcionarios::ChaveDuplicada, Funcionarios::alterar(Bruno, dados(Ana, "BRUNO")));
        QCOMPARE(coluna(Bruno, "NOME"), QString("BRUNO"));
    }

    void trocaDeCpfLevaTudo()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA", "1.000,00"});
        // Each table that names the employee gets one row under Ana's key, so after the CPF change
        // each of them must have moved.
        linha(Ana, QDate(2026, 3, 5), "+", "VALE", "10,00");
        executar("INSERT INTO PONTO (ID_FUNCIONARIO, DATA_DEFINIDA, HORA_DEFINIDA, TIPO) VALUES (:K, '2026-03-10', '08:00:00', 'E')",
                 {{"K", Ana}});
        executar("INSERT INTO PEDIDO (ID_PEDIDO, ID_FUNCIONARIO) VALUES (77, :K)", {{"K", Ana}});
        executar("INSERT INTO NOVOPEDIDO (ID_NOVOPEDIDO, ID_FUNCIONARIO) VALUES (5, :K)", {{"K", Ana}});
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, TIPO_PESSOA, ID_FUNCIONARIO) VALUES ('11.222.333/0001-81', 'LOJA', 'J', :K)",
                 {{"K", Ana}});
        executar("INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (3, :K)", {{"K", Ana}});
        executar("INSERT INTO ANULACAO (ID_FUNCIONARIO) VALUES (:K)", {{"K", Ana}});

        Funcionarios::alterar(Ana, dados(Carla, "ANA"));
        const QStringList tabelas = {"FUNCIONARIO_PAGAMENTO.ID_FUNCIONARIO_PAGAMENTO", "PONTO.ID_FUNCIONARIO",
                                     "PEDIDO.ID_FUNCIONARIO", "NOVOPEDIDO.ID_FUNCIONARIO", "CLIENTE.ID_FUNCIONARIO",
                                     "CELULA.ID_FUNCIONARIO", "ANULACAO.ID_FUNCIONARIO", "FUNCIONARIO.ID_FUNCIONARIO"};
        for (const QString& tc : tabelas) {
            const QStringList p = tc.split('.');
            // Each table.column pair is split at the dot; the new key must be found once and the
            // old one nowhere.
            QCOMPARE(contar(comNomes("SELECT COUNT(*) FROM %1 WHERE %2 = :K", {p[0], p[1]}), {{"K", Carla}}), 1);
            QCOMPARE(contar(comNomes("SELECT COUNT(*) FROM %1 WHERE %2 = :K", {p[0], p[1]}), {{"K", Ana}}), 0);
        }
        QCOMPARE(contaLog("Alterou Funcionário de CPF -> 123.456.789-09 (ANA)"), 1);
    }

    void trocaRecusadaNaoMoveNada()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        linha(Ana, QDate(2026, 3, 5), "+", "VALE", "10,00");
        // A value the column can't hold makes the database refuse the update: nothing moves.
        Funcionarios::Dados x = dados(Carla, "ANA");
        // A state code longer than the column makes the update fail; the payment row still under
        // Ana shows no other table kept the new key.
        x.insert("ESTADO", QStringLiteral("SPX"));
        QVERIFY_THROWS_EXCEPTION(SqlError, Funcionarios::alterar(Ana, x));
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_FUNCIONARIO_PAGAMENTO = :K", {{"K", Ana}}), 1);
        QCOMPARE(coluna(Ana, "NOME"), QString("ANA"));
    }

    // The employee re-keyed at another workstation after this one read it: the alteration by
    // the old key changes no row, so it writes nothing (no audit row) and says so.
    void alteracaoDeChaveMudadaEmOutraEstacao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        // Writes straight to the table, as the other workstation's re-key would leave it.
        executar("UPDATE FUNCIONARIO SET ID_FUNCIONARIO = :N WHERE ID_FUNCIONARIO = :K", {{"N", Bruno}, {"K", Ana}});
        // No row matches the old key, so alterar throws RegistroAusente and the LOG stays empty.
        QVERIFY_THROWS_EXCEPTION(RegistroAusente, Funcionarios::alterar(Ana, dados(Ana, "ANA PAULA")));
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), 0);
        QCOMPARE(coluna(Bruno, "NOME"), QString("ANA"));
    }

    void senhaGuardadaComoHash()
    {
        TestDatabase t;
        ScriptedDialogs d;
        Funcionarios::Dados x = dados(Ana, "D'ÁVILA");
        x.insert("SENHA_PONTO", QStringLiteral("segredo"));
        Funcionarios::incluir(x);
        const QString guardada = coluna(Ana, "SENHA_PONTO");
        QVERIFY(PasswordHash::looksHashed(guardada));
        // The case-insensitive search makes sure no spelling of the plain text is in the stored
        // value.
        QVERIFY(!guardada.contains("segredo", Qt::CaseInsensitive));
        QVERIFY(Funcionarios::senhaConfere(Ana, "SEGREDO"));
        // Both cases match, so the check does not depend on how the password is typed.
        QVERIFY(Funcionarios::senhaConfere(Ana, "segredo"));
        QVERIFY(!Funcionarios::senhaConfere(Ana, "outra"));
        // ler leaves the hash out of the data it returns.
        QVERIFY(!Funcionarios::ler(Ana).contains("SENHA_PONTO"));
        QCOMPARE(coluna(Ana, "NOME"), QString("D'ÁVILA"));

        // An empty box on alteration keeps the password; a new one replaces it.
        Funcionarios::Dados y = dados(Ana, "D'ÁVILA");
        y.insert("SENHA_PONTO", QString());
        Funcionarios::alterar(Ana, y);
        // The same string, not just one that verifies: an empty box must not re-hash.
        QCOMPARE(coluna(Ana, "SENHA_PONTO"), guardada);
        y.insert("SENHA_PONTO", QStringLiteral("nova"));
        Funcionarios::alterar(Ana, y);
        QVERIFY(Funcionarios::senhaConfere(Ana, "NOVA"));
        QVERIFY(!Funcionarios::senhaConfere(Ana, "SEGREDO"));
    }

    void demissao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        funcionario({Ana, "ANA"});
        // The default employee is refused with false rather than an exception; a second dismissal
        // of Ana throws RegistroJaExcluido.
        QVERIFY(!Funcionarios::demitir(Funcionarios::Padrao, "FUNCIONÁRIO PADRÃO"));
        QVERIFY(Funcionarios::demitir(Ana, "ANA"));
        QVERIFY_THROWS_EXCEPTION(RegistroJaExcluido, Funcionarios::demitir(Ana, "ANA"));
        QCOMPARE(coluna(Ana, "DEMITIDO"), QString("S"));
        QCOMPARE(coluna(Funcionarios::Padrao, "DEMITIDO"), QString("N"));
        QCOMPARE(contaLog("Excluiu Funcionário de CPF -> 529.982.247-25 (ANA)"), 1);
    }

    void pesquisas_data()
    {
        QTest::addColumn<int>("campo");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QStringList>("nomes");
        // campo picks the column searched: 0 the name, 1 the CPF, 5 the salary, 6 the INSS.
        QTest::newRow("nome em qualquer parte") << 0 << "NA" << QStringList{"ANA", "JOANA"};
        // % must match a literal percent sign, not act as a wildcard: only 100% FIEL comes back.
        QTest::newRow("nome com %") << 0 << "%" << QStringList{"100% FIEL"};
        // Both money spellings find 1.234,56; ANAIR DEMITIDA, with the same salary, is dismissed
        // and left out.
        QTest::newRow("salário com milhar") << 5 << "1.234,56" << QStringList{"JOANA"};
        QTest::newRow("salário sem milhar") << 5 << "1234,56" << QStringList{"JOANA"};
        // ANAIR DEMITIDA also has 11,00 but is dismissed, so only Ana is found.
        QTest::newRow("INSS") << 6 << "11" << QStringList{"ANA"};
        QTest::newRow("CPF") << 1 << "111.444" << QStringList{"JOANA"};
    }
    void pesquisas()
    {
        QFETCH(int, campo);
        QFETCH(QString, texto);
        QFETCH(QStringList, nomes);
        TestDatabase t;
        funcionario({Ana, "ANA", "1.000,00", "11,00"});
        funcionario({Bruno, "JOANA", "1.234,56", "8,00"});
        funcionario({Carla, "100% FIEL", "900,00"});
        funcionario({"987.654.321-00", "ANAIR DEMITIDA", "1.234,56", "11,00", false, true});
        QCOMPARE(nomesDaLista(Funcionarios::lista(false, campo, texto)), nomes);
    }

    void pesquisaDeValorInvalido()
    {
        TestDatabase t;
        // A salary search whose text is not money throws before any query runs.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Funcionarios::lista(false, 5, "abc"));
        // Dismissed ones come with the same search.
        funcionario({Ana, "ANA", "1.000,00", "11,00", false, true});
        // The first argument brings dismissed employees in: with it "AN" finds the dismissed Ana,
        // without it nothing.
        QCOMPARE(nomesDaLista(Funcionarios::lista(true, 0, "AN")), QStringList{"ANA"});
        QCOMPARE(nomesDaLista(Funcionarios::lista(false, 0, "AN")), QStringList{});
    }
};

QTEST_MAIN(TstFuncionarios)
#include "tst_funcionarios.moc"
