// Customer register rules: running code, keys, re-keying, soft delete, payment state, the
// browser's selections and the overdue debt of the reports.

#include "Clientes.h"
#include "Clock.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"

#include <QTest>

namespace {

// Builds the field map that Clientes::incluir and Clientes::alterar take. TIPO_PESSOA is "J" for
// an 18-character key and "F" otherwise, so "123.456.789-09" (14 characters) gives "F". The other
// fields are fixed values that every test shares.
Clientes::Dados dados(const QString& chave, const QString& nome)
{
    Clientes::Dados d;
    d.insert("ID_CLIENTE", chave);
    d.insert("NOME", nome);
    d.insert("TIPO_PESSOA", chave.size() == 18 ? "J" : "F");
    d.insert("SPC", "N");
    d.insert("RG_INSC_EST", "123");
    d.insert("USUARIO", "ADMIN");
    d.insert("DATA_CADASTRO", QDate(2026, 3, 1));
    d.insert("LIMITE", QVariant::fromValue(Money()));
    return d;
}

// Writes a customer row straight into CLIENTE without going through Clientes, so a test can set
// any code, deleted flag, SPC flag or SITUACAO. The defaults give an active customer, not in SPC,
// with SITUACAO "O".
void cliente(const QString& chave, const QString& nome, const QString& codigo, const QString& excluido = "N",
             const QString& spc = "N", const QString& situacao = "O")
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA) "
             "VALUES (:K, :N, :C, :E, :S, :T, 'F')",
             {{"K", chave}, {"N", nome}, {"C", codigo}, {"E", excluido}, {"S", spc}, {"T", situacao}});
}

// A store-credit instalment of a receivable of the customer.
void parcela(int idReceber, const QString& chave, const QDate& venc, const QString& valor, const QString& computar = "S",
             const QString& crediario = "S", const QDate& baixa = {})
{
    // The RECEBER header is created only for the first instalment of an idReceber, so later calls
    // with the same id add instalments to it. The header is always written with CREDIARIO 'S',
    // even when the instalment's own CREDIARIO is "N".
    if (contar("SELECT COUNT(*) FROM RECEBER WHERE ID_RECEBER = :R", {{"R", idReceber}}) == 0)
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, CREDIARIO) VALUES (:R, :K, 'S')", {{"R", idReceber}, {"K", chave}});
    // The instalment id is drawn from the GEN_ID_RECEBER_DETALHE generator. An invalid baixa date
    // is bound as a typed null DATA_BAIXA, which leaves the instalment open. Money::parse is
    // dereferenced, so valor must be a parsable amount such as "100,00".
    executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER_DETALHE, ID_RECEBER, VALOR, DATA_VENC, DATA_BAIXA, CREDIARIO, COMPUTAR) "
             "VALUES (GEN_ID(GEN_ID_RECEBER_DETALHE, 1), :R, :V, :D, :B, :CR, :CO)",
             {{"R", idReceber}, {"V", QVariant::fromValue(*Money::parse(valor))}, {"D", venc},
              {"B", baixa.isValid() ? QVariant(baixa) : QVariant(QMetaType::fromType<QDate>())}, {"CR", crediario},
              {"CO", computar}});
}

// Returns the ID_CLIENTE of every row of a result, in the order the result gives them. The
// parameter is const so a temporary from consultar can be passed, and the cast lets the cursor
// move.
QStringList chaves(const Sql& consulta)
{
    Sql& q = const_cast<Sql&>(consulta);
    QStringList out;
    // Rewinds to the first row and reads it before calling next(), so the first row is not
    // skipped. An empty result returns at once without reading a field.
    q.first();
    if (q.rowCount() == 0)
        return out;
    do
        out << q.text("ID_CLIENTE");
    while (q.next());
    return out;
}

} // namespace

class TstClientes : public QObject {
    Q_OBJECT
private slots:
    // Every test runs with all rights and the clock fixed at 15/06/2026 10:00, so "today",
    // "overdue" and "N days ago" give the same dates on each run; cleanup puts the real clock
    // back.
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    }
    void cleanup() { Clock::reset(); }

    void codigoCorrente_data()
    {
        QTest::addColumn<QStringList>("existentes");
        QTest::addColumn<QString>("esperado");
        // The final consumer holds "0000".
        QTest::newRow("vazio") << QStringList{} << "0001";
        // The next code is one past the highest numeric code, not one past the count or the last
        // row inserted: the highest of 0007, 0041 and 0012 is 41, which gives "0042", padded to
        // four digits.
        QTest::newRow("depois de 0041") << QStringList{"0007", "0041", "0012"} << "0042";
        // A code that is not a number is left out of the maximum: 3 is the highest numeric code,
        // so the next is "0004".
        QTest::newRow("codigo que nao e numero") << QStringList{"0003", "ABCD"} << "0004";
    }
    void codigoCorrente()
    {
        QFETCH(QStringList, existentes);
        QFETCH(QString, esperado);
        TestDatabase t;
        int n = 0;
        // Each existing code gets its own key, made by padding the counter to two digits:
        // "111.111.111-01", "111.111.111-02" and so on.
        for (const QString& c : existentes)
            cliente(QStringLiteral("111.111.111-%1").arg(++n, 2, 10, QChar('0')), "X", c);
        // proximoCodigo only predicts the code. The two checks after it require that incluir
        // returns that same code and stores it on the new row.
        QCOMPARE(Clientes::proximoCodigo(), esperado);
        QCOMPARE(Clientes::incluir(dados("123.456.789-09", "ANA")), esperado);
        // TRIM removes any padding the stored column carries, so the text compares equal to the
        // four-digit code.
        QCOMPARE(linhasDe("SELECT TRIM(COD_CLIENTE) FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'"), QStringList{esperado});
    }

    void codigosSaoUnicos()
    {
        TestDatabase t;
        cliente("111.111.111-11", "X", "0001");
        bool recusado = false;
        try {
            // The second row is written directly, so the refusal of the duplicate "0001" comes
            // from the database itself as an SqlError, not from Clientes.
            cliente("222.222.222-22", "Y", "0001");
        } catch (const SqlError&) {
            recusado = true;
        }
        QVERIFY(recusado);
        // No more four-digit codes: refused, nothing written.
        cliente("333.333.333-33", "Z", "9999");
        // With "9999" taken, the next code would be 10000, which has five digits, so incluir
        // throws CodigosEsgotados.
        QVERIFY_THROWS_EXCEPTION(Clientes::CodigosEsgotados, Clientes::incluir(dados("123.456.789-09", "ANA")));
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'"), 0);
    }

    void chaveExcluidaNaoVolta()
    {
        TestDatabase t;
        Clientes::incluir(dados("123.456.789-09", "ANA"));
        Clientes::excluir("123.456.789-09", "ANA", "MUDOU");
        // A soft-deleted customer still counts as existing. Both including the key again and
        // re-keying another customer onto it must throw ChaveDuplicada.
        QVERIFY(Clientes::existe("123.456.789-09"));
        QVERIFY_THROWS_EXCEPTION(Clientes::ChaveDuplicada, Clientes::incluir(dados("123.456.789-09", "OUTRA")));
        // Changing another customer's key to it is refused as well.
        Clientes::incluir(dados("111.444.777-35", "BIA"));
        QVERIFY_THROWS_EXCEPTION(Clientes::ChaveDuplicada, Clientes::alterar("111.444.777-35", dados("123.456.789-09", "BIA")));
        // After both refusals, ANA's row is still there (deleted, not removed) and BIA is
        // unchanged. "Consumidor Final" is the row the fresh test database already holds.
        QCOMPARE(linhasDe("SELECT NOME FROM CLIENTE ORDER BY NOME"), (QStringList{"ANA", "BIA", "Consumidor Final"}));
    }

    void gravacaoLigadaEDatasVazias()
    {
        TestDatabase t;
        // The name holds a quote and a semicolon. It must come back verbatim as one value, and the
        // single CLIENTE table must still be there.
        Clientes::Dados d = dados("123.456.789-09", "D'ÁVILA; DROP TABLE CLIENTE");
        // Invalid QDate values must be stored as NULL ("null" in linhasDe's output), not as some
        // placeholder date.
        d.insert("DATA_NASCIMENTO", QDate());
        d.insert("DATA_EXPED", QDate());
        // "1.234,56" uses a dot for thousands and a comma for decimals. It is stored as 1234.56,
        // as the expected row shows.
        d.insert("ALUGUEL", QVariant::fromValue(*Money::parse("1.234,56")));
        Clientes::incluir(d);
        // EXCLUIDO "N", SITUACAO "O" and RESTANTE 0 are not in the map, so they come from incluir
        // or the table's defaults.
        QCOMPARE(linhasDe("SELECT NOME, DATA_NASCIMENTO, DATA_EXPED, ALUGUEL, TRIM(EXCLUIDO), TRIM(SITUACAO), RESTANTE FROM CLIENTE "
                          "WHERE ID_CLIENTE = '123.456.789-09'"),
                 QStringList{"D'ÁVILA; DROP TABLE CLIENTE|null|null|1234.56|N|O|0"});
        QCOMPARE(logs(), QStringList{"Incluiu Cliente de CPF / CNPJ -> 123.456.789-09 (D'ÁVILA; DROP TABLE CLIENTE)"});
    }

    // alterar ignores the COD_CLIENTE and USUARIO of the map it gets. The row keeps the code
    // incluir gave and the user who created it (ADMIN); only NOME changes.
    void alterarMantemCodigoEUsuario()
    {
        TestDatabase t;
        const QString codigo = Clientes::incluir(dados("123.456.789-09", "ANA"));
        Clientes::Dados d = dados("123.456.789-09", "ANA MARIA");
        d.insert("USUARIO", "OUTRO");
        d.insert("COD_CLIENTE", "9000");
        Clientes::alterar("123.456.789-09", d);
        QCOMPARE(linhasDe("SELECT NOME, TRIM(COD_CLIENTE), USUARIO FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'"),
                 QStringList{"ANA MARIA|" + codigo + "|ADMIN"});
    }

    void reChaveLevaTudo()
    {
        TestDatabase t;
        const QString antiga = "123.456.789-09", nova = "529.982.247-25";
        Clientes::incluir(dados(antiga, "ANA"));
        Clientes::Dados aval = dados("111.444.777-35", "BIA");
        // BIA is ANA's guarantor. Her AVAL_CPF refers to ANA's old key, so re-keying ANA must
        // update another customer's row as well.
        aval.insert("AVAL_CLIENTE_LOJA", "S");
        aval.insert("AVAL_CPF", antiga);
        Clientes::incluir(aval);
        parcela(1, antiga, QDate(2026, 1, 5), "100,00");
        executar("INSERT INTO HISTORICO_CREDIARIO (ID_HISTORICO, ID_CLIENTE) VALUES (1, :K)", {{"K", antiga}});
        executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, TIPO_CHEQUE) "
                 "VALUES (1, '1', 1, 'B', :K, 'R')", {{"K", antiga}});
        // A cheque the store wrote to a supplier with the same number is the supplier's.
        executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, TIPO_CHEQUE) "
                 "VALUES (2, '1', 2, 'B', :K, 'E')", {{"K", antiga}});
        executar("INSERT INTO COBRANCA (ID_CLIENTE, MODO) VALUES (:K, 'CARTA')", {{"K", antiga}});
        executar("INSERT INTO PENDENCIA (ID_PENDENCIA, ID_CLIENTE) VALUES (1, :K)", {{"K", antiga}});
        executar("INSERT INTO ANULACAO (ID_ANULACAO, ID_CLIENTE) VALUES (1, :K)", {{"K", antiga}});

        Clientes::alterar(antiga, dados(nova, "ANA"));

        // Each table and column pair must hold exactly one row with the new key and none with the
        // old one. CLIENTE appears twice: once for ANA's own key and once for BIA's AVAL_CPF.
        static const char* const referencias[][2] = {
            {"RECEBER", "ID_CLIENTE"}, {"HISTORICO_CREDIARIO", "ID_CLIENTE"}, {"COBRANCA", "ID_CLIENTE"},
            {"PENDENCIA", "ID_CLIENTE"}, {"ANULACAO", "ID_CLIENTE"}, {"CLIENTE", "ID_CLIENTE"}, {"CLIENTE", "AVAL_CPF"}};
        for (const auto& r : referencias) {
            // comNomes fills %1 and %2 with the table and column names, since identifiers cannot
            // be bound like :K.
            const QString t1 = comNomes("SELECT COUNT(*) FROM %1 WHERE %2 = :K", {r[0], r[1]});
            QVERIFY2(contar(t1, {{"K", antiga}}) == 0, r[0]);
            QVERIFY2(contar(t1, {{"K", nova}}) == 1, r[0]);
        }
        // Only the received cheque ('R') follows the customer's new key; the one of type 'E' keeps
        // the old key.
        QCOMPARE(linhasDe("SELECT TRIM(TIPO_CHEQUE), ID_FORNECEDOR_CLIENTE FROM CHEQUE ORDER BY COD_GERAL_CHEQUE"),
                 (QStringList{"R|" + nova, "E|" + antiga}));
        // The audit line names the new key, not the old one.
        QCOMPARE(logs().last(), "Alterou Cliente de CPF / CNPJ -> " + nova + " (ANA)");
    }

    void reChaveTudoOuNada()
    {
        TestDatabase t;
        const QString antiga = "123.456.789-09";
        Clientes::incluir(dados(antiga, "ANA"));
        parcela(1, antiga, QDate(2026, 1, 5), "100,00");
        executar("INSERT INTO PENDENCIA (ID_PENDENCIA, ID_CLIENTE) VALUES (1, :K)", {{"K", antiga}});
        // The pending items refuse the new key, after the receivables took it: nothing stays.
        Sql("ALTER TABLE PENDENCIA ADD CONSTRAINT CK_TESTE CHECK (ID_CLIENTE <> '529.982.247-25')").exec();
        QVERIFY_THROWS_EXCEPTION(SqlError, Clientes::alterar(antiga, dados("529.982.247-25", "ANA")));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE ID_CLIENTE = :K", {{"K", antiga}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM CLIENTE WHERE ID_CLIENTE = :K", {{"K", antiga}}), 1);
    }

    void excluirERecuperarGuardaMotivo()
    {
        TestDatabase t;
        Clientes::incluir(dados("123.456.789-09", "ANA"));
        Clientes::excluir("123.456.789-09", "ANA", "NAO PAGOU");
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO), MOTIVO_CANCELAMENTO FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'"),
                 QStringList{"S|NAO PAGOU"});
        // recuperar clears EXCLUIDO but leaves MOTIVO_CANCELAMENTO as excluir wrote it.
        Clientes::recuperar("123.456.789-09", "ANA");
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO), MOTIVO_CANCELAMENTO FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'"),
                 QStringList{"N|NAO PAGOU"});
        // mid(1) skips the inclusion line that incluir logged first.
        QCOMPARE(logs().mid(1), (QStringList{"Excluiu Cliente de CPF / CNPJ -> 123.456.789-09 (ANA)",
                                             "Recuperou Cliente de CPF / CNPJ -> 123.456.789-09 (ANA)"}));
    }

    // The rows set out the precedence auxStatus keeps: a deleted customer is "CANCELADO" whatever
    // its other flags, then SPC beats SITUACAO, then "A", "V" and "O" map to their labels. Any
    // other SITUACAO gives an empty label.
    void situacao_data()
    {
        QTest::addColumn<QString>("excluido");
        QTest::addColumn<QString>("spc");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("cancelado vence tudo") << "S" << "S" << "A" << "CANCELADO";
        QTest::newRow("spc vence atraso") << "N" << "S" << "A" << "SPC";
        QTest::newRow("atraso") << "N" << "N" << "A" << "Atraso";
        QTest::newRow("a vencer") << "N" << "N" << "V" << "A Vencer";
        QTest::newRow("ok") << "N" << "N" << "O" << "OK";
        QTest::newRow("outro") << "N" << "N" << "" << "";
    }
    void situacao()
    {
        QFETCH(QString, excluido);
        QFETCH(QString, spc);
        QFETCH(QString, situacao);
        QFETCH(QString, esperado);
        // auxStatus works only on the three flags, so this test needs no database.
        QCOMPARE(Clientes::auxStatus(excluido, spc, situacao), esperado);
    }

    void categorias()
    {
        TestDatabase t;
        // With the final consumer the table holds four rows. INATIVO is deleted, so only three are
        // active.
        cliente("111.111.111-11", "ATRASADO", "0001", "N", "N", "A");
        cliente("222.222.222-22", "NO SPC", "0002", "N", "S", "V");
        cliente("333.333.333-33", "INATIVO", "0003", "S", "N", "O");
        executar("UPDATE CLIENTE SET INCLUSAO_SPC = :D WHERE ID_CLIENTE = '222.222.222-22'", {{"D", QDate(2026, 6, 1)}});
        using C = Clientes::Categoria;
        QCOMPARE(Clientes::contar(C::Todos), 3);
        QCOMPARE(Clientes::contar(C::EmAtraso), 1);
        QCOMPARE(Clientes::contar(C::EmDia), 2);
        QCOMPARE(Clientes::contar(C::SPC), 1);
        QCOMPARE(Clientes::contar(C::Inativos), 1);
        Clientes::Selecao s;
        // A default Selecao lists the active customers; the order ATRASADO, Consumidor Final, NO
        // SPC matches NOME order, not key or code order.
        QCOMPARE(chaves(Clientes::consultar(s)), (QStringList{"111.111.111-11", "000.000.000-00", "222.222.222-22"}));
        s.categoria = C::SPCPeriodo;
        // SPCPeriodo selects on INCLUSAO_SPC within de..ate. A one-day range on 01/06 finds the
        // customer, and one on 02/06 finds nobody.
        s.de = s.ate = QDate(2026, 6, 1);
        QCOMPARE(chaves(Clientes::consultar(s)), QStringList{"222.222.222-22"});
        s.de = s.ate = QDate(2026, 6, 2);
        QVERIFY(Clientes::consultar(s).isEmpty());
    }

    void cobrancaPorDias_data()
    {
        QTest::addColumn<int>("dias");
        QTest::addColumn<QStringList>("esperado");
        // Today is 15/06/2026.
        QTest::newRow("0 dias: vencidas ate hoje") << 0 << QStringList{"111.111.111-11", "222.222.222-22", "555.555.555-55"};
        // 30 days back gives a limit of 16/05/2026. A's instalment due exactly on 16/05 is still
        // taken, so the limit is inclusive; B's instalment, due on 15/06, is now too recent.
        QTest::newRow("30 dias") << 30 << QStringList{"111.111.111-11", "555.555.555-55"};
        // 200 days back is 27/11/2025. No open instalment and no debt balance is that old.
        QTest::newRow("200 dias") << 200 << QStringList{};
    }
    void cobrancaPorDias()
    {
        QFETCH(int, dias);
        QFETCH(QStringList, esperado);
        TestDatabase t;
        cliente("111.111.111-11", "A", "0001");
        cliente("222.222.222-22", "B", "0002");
        cliente("333.333.333-33", "C", "0003");
        cliente("444.444.444-44", "D", "0004", "S");
        parcela(1, "111.111.111-11", QDate(2026, 5, 16), "10,00");      // 30 days ago
        parcela(2, "222.222.222-22", QDate(2026, 6, 15), "10,00");      // today
        parcela(3, "333.333.333-33", QDate(2026, 6, 16), "10,00");      // tomorrow
        // C's only other instalment is settled, and its open one is due tomorrow, so C never
        // appears.
        parcela(3, "333.333.333-33", QDate(2026, 1, 1), "10,00", "S", "S", QDate(2026, 1, 1)); // settled
        // D's instalment is overdue, but D is deleted (EXCLUIDO "S"), so D is never listed.
        parcela(4, "444.444.444-44", QDate(2026, 1, 1), "10,00");       // deleted customer
        // owes a debt balance since 01/04 (what was overdue, rolled up), nothing open
        cliente("555.555.555-55", "E", "0005");
        executar("UPDATE CLIENTE SET RESTANTE = 50, DATA_SALDO = :D WHERE ID_CLIENTE = '555.555.555-55'", {{"D", QDate(2026, 4, 1)}});
        // E's instalment is settled and not computed (COMPUTAR "N"). E is listed only through
        // RESTANTE 50 with DATA_SALDO 01/04, which is on or before every limit except 200 days.
        parcela(5, "555.555.555-55", QDate(2026, 4, 1), "50,00", "N", "S", QDate(2026, 4, 1));
        // the balance refinanced: nothing owed
        cliente("666.666.666-66", "F", "0006");
        executar("UPDATE CLIENTE SET RESTANTE = 0, DATA_SALDO = NULL WHERE ID_CLIENTE = '666.666.666-66'", {});
        // F's balance is 0 with no DATA_SALDO, so F owes nothing and is never listed.
        parcela(6, "666.666.666-66", QDate(2026, 4, 1), "50,00", "N", "S", QDate(2026, 4, 1));
        Clientes::Selecao s;
        s.categoria = Clientes::Categoria::Cobranca;
        s.limite = Clock::today().addDays(-dias);
        QCOMPARE(chaves(Clientes::consultar(s, true)), esperado);
    }

    void buscaLiteralEInclusiveExcluidos()
    {
        TestDatabase t;
        cliente("111.111.111-11", "JOAO 100% SILVA", "0001", "S");
        cliente("222.222.222-22", "JOAO 1000 SILVA", "0002");
        cliente("333.333.333-33", "MARIA_X", "0003");
        cliente("444.444.444-44", "MARIAAX", "0004");
        Clientes::Selecao s;
        // In this file campo 1 searches NOME and campo 0 searches COD_CLIENTE. Busca includes
        // deleted customers: the only match for "100%" is deleted.
        s.categoria = Clientes::Categoria::Busca;
        s.campo = 1;
        // '%' is matched as a literal character, so "JOAO 1000 SILVA" is not found.
        s.texto = "100%";
        QCOMPARE(chaves(Clientes::consultar(s)), QStringList{"111.111.111-11"});
        s.texto = "a_x";   // lower case typed, upper case stored; '_' is itself
        QCOMPARE(chaves(Clientes::consultar(s)), QStringList{"333.333.333-33"});
        s.texto = QString(300, 'J');   // longer than the field: found nowhere, no error
        QVERIFY(Clientes::consultar(s).isEmpty());
        s.campo = 0;
        s.texto = "02";
        // "02" matches only code 0002.
        QCOMPARE(chaves(Clientes::consultar(s)), QStringList{"222.222.222-22"});
    }

    void dividaAtrasadaPorCliente()
    {
        TestDatabase t;
        cliente("111.111.111-11", "A", "0001");
        cliente("222.222.222-22", "B", "0002");
        parcela(1, "111.111.111-11", QDate(2026, 5, 1), "100,00");
        parcela(1, "111.111.111-11", QDate(2026, 6, 1), "50,25");
        parcela(1, "111.111.111-11", QDate(2026, 6, 15), "7,00");           // due today: not overdue
        parcela(1, "111.111.111-11", QDate(2026, 4, 1), "9,00", "S", "S", QDate(2026, 4, 2)); // settled
        parcela(2, "222.222.222-22", QDate(2026, 5, 1), "80,00", "N");       // rolled into the balance
        parcela(2, "222.222.222-22", QDate(2026, 5, 1), "30,00", "S", "N");  // not store credit
        // Customer A's overdue total is 100,00 + 50,25 = 150,25. The 7,00 due today is left out,
        // so only dates before the given day count, and the settled 9,00 is left out as well.
        const auto d = Clientes::dividaAtrasada(Clock::today());
        QCOMPARE(d.value("111.111.111-11").format(2), QString("150,25"));
        // B's instalments are either not computed or not store credit. B gets no entry at all, not
        // a zero entry.
        QVERIFY(!d.contains("222.222.222-22"));
        // What was rolled is owed through the debt balance, overdue, as long as the balance holds it.
        executar("UPDATE CLIENTE SET RESTANTE = 80, DATA_SALDO = :D WHERE ID_CLIENTE = '222.222.222-22'", {{"D", QDate(2026, 5, 1)}});
        // With RESTANTE 80 dated 01/05, before today, B's overdue debt is 80,00.
        QCOMPARE(Clientes::dividaAtrasada(Clock::today()).value("222.222.222-22").format(2), QString("80,00"));
    }

    // The customers' city and state pairs read one by one from the index come out as a
    // DISTINCT over every customer gives them: NULLs first, a city that begins another's name,
    // accents, one city in several states, many customers of one pair.
    void cidadesComoUmDistinct()
    {
        TestDatabase t;
        // Fifteen pairs, each given to three customers, make 45 rows. '#' becomes NULL through
        // NULLIF while "" stays an empty string, so NULL and empty are distinct pairs.
        const QList<QStringList> pares = {
            {"#", "#"},   {"#", "MG"},        {"#", ""},          {"", "#"},           {"", ""},
            {"SAO", "SP"}, {"SAO JOSE", "SC"}, {"SAO JOSE", "SP"}, {"SAO JOSE", "#"},   {"SÃO JOSÉ", "SC"},
            {"BETIM", "MG"}, {"BETIM", "#"},  {"BETIM", ""},      {"ZÉ DOCA", "MA"},   {"A", "Z"}};
        int n = 0;
        for (const QStringList& p : pares)
            for (int vezes = 0; vezes < 3; ++vezes) {
                const QString k = QString::number(++n);
                executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, CIDADE, ESTADO) VALUES (:K, :K, NULLIF(:C, '#'), NULLIF(:E, '#'))",
                         {{"K", k}, {"C", p[0]}, {"E", p[1]}});
            }
        // The expected result comes from the database's own DISTINCT over CIDADE and ESTADO. It
        // must have one row per pair before the procedure is compared with it.
        const QStringList esperado = linhasDe("SELECT DISTINCT CIDADE, ESTADO FROM CLIENTE ORDER BY CIDADE, ESTADO");
        QCOMPARE(esperado.size(), pares.size());
        // SP_CIDADES_CLIENTES must return the same rows, in the same order, as the DISTINCT query.
        QCOMPARE(linhasDe("SELECT CIDADE, ESTADO FROM SP_CIDADES_CLIENTES"), esperado);
        executar("DELETE FROM CLIENTE", {});
        // Once CLIENTE is emptied, the final consumer included, the procedure returns no rows.
        QCOMPARE(linhasDe("SELECT CIDADE, ESTADO FROM SP_CIDADES_CLIENTES"), QStringList());
    }
};

QTEST_MAIN(TstClientes)
#include "tst_clientes.moc"
