// A database made by an earlier schema is brought up to this one's at start: the indexes it
// lacks are created and its script level raised; a current one is left as it is, and one
// older than the program accepts is not touched.

#include "AtualizacaoBanco.h"
#include "Concurrency.h"
#include "Dialogs.h"
#include "PlanoConsulta.h"
#include "Sessao.h"
#include "StartUp.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "UnitDM.h"
#include "LogConsulta.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

int nivel(Database& db = Database::session())
{
    Sql q("SELECT SCRIPT FROM PARAMETROS", db);
    q.exec();
    q.next();
    return q.integer("SCRIPT");
}

// Makes the database look as an earlier version left it: these indexes gone, the level given.
void envelhecer(Database& db, const QStringList& indices, int nivelAntigo)
{
    QSqlDatabase h = db.handle();
    for (const QString& ix : indices) {
        h.transaction();
        QSqlQuery q(h);
        QVERIFY2(q.exec("DROP INDEX " + ix), qPrintable(ix));
        q.finish();
        QVERIFY(h.commit());
    }
    Sql("UPDATE PARAMETROS SET SCRIPT = :N", db).bind("N", nivelAntigo).exec();
}

QStringList todos()
{
    QStringList l;
    for (const AtualizacaoBanco::Indice& i : AtualizacaoBanco::indicesDoEsquema())
        l << i.nome;
    return l;
}

} // namespace

class TstAtualizacaoBanco : public QObject {
    Q_OBJECT

private slots:
    void bancoNovoJaEstaAtualizado()
    {
        TestDatabase t;
        QVERIFY(todos().contains("IX_ANULACAO_ID_PRODUTO"));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        QCOMPARE(AtualizacaoBanco::indicesFaltando(t.db()), QStringList());
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(r.criados, QStringList());
        QCOMPARE(r.nivelDepois, AtualizacaoBanco::NivelScript);
    }

    // Every index gone but the first (one already there counts as done), level 232.
    void bancoAntigoGanhaOsIndices()
    {
        TestDatabase t;
        const QStringList faltando = todos().mid(1);
        envelhecer(t.db(), faltando, 232);
        QCOMPARE(AtualizacaoBanco::indicesFaltando(t.db()), faltando);
        QVERIFY(!planoDaConsulta(LogConsulta::porUsuario("ADMIN").textOf()).contains("IX_LOG_USUARIO"));

        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(r.criados, faltando);
        QCOMPARE(r.nivelAntes, 232);
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        QCOMPARE(AtualizacaoBanco::indicesFaltando(t.db()), QStringList());
        QVERIFY(planoDaConsulta(LogConsulta::porUsuario("ADMIN").textOf()).contains("IX_LOG_USUARIO"));

        // A second start finds nothing to do.
        const auto outra = AtualizacaoBanco::atualizar(t.db());
        QVERIFY(outra.ok);
        QCOMPARE(outra.criados, QStringList());
    }

    // A database of level 233 has neither the lock table nor the payment requests' table: it
    // gets both, and the checks that take lock rows work.
    void bancoSemTabelaDeTravasGanhaA()
    {
        TestDatabase t;
        {
            QSqlDatabase h = t.db().handle();
            h.transaction();
            QSqlQuery q(h);
            QVERIFY(q.exec("DROP TABLE TRAVA"));
            QVERIFY(q.exec("DROP TABLE SOLICITACAO_BAIXA"));
            q.finish();
            QVERIFY(h.commit());
        }
        envelhecer(t.db(), {}, 233);
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        Transaction tx;
        serializeCheck("USUARIO.LOGIN");
        tx.commit();
        Sql("SELECT COUNT(*) FROM SOLICITACAO_BAIXA").exec();
    }

    // A database made before one of the lists' procedures, at the current level, gets it; a
    // second start leaves it as it is.
    void bancoSemProcedimentoGanhaO_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("leitura");
        QTest::newRow("estoque por cores") << "SP_ESTOQUE_CORES" << "SELECT COUNT(*) AS N FROM SP_ESTOQUE_CORES('P', 1)";
        QTest::newRow("cidades dos clientes") << "SP_CIDADES_CLIENTES" << "SELECT COUNT(*) AS N FROM SP_CIDADES_CLIENTES";
    }
    void bancoSemProcedimentoGanhaO()
    {
        QFETCH(QString, nome);
        QFETCH(QString, leitura);
        TestDatabase t;
        auto existe = [&] {
            Sql q("SELECT COUNT(*) AS N FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :P", t.db());
            q.bind("P", nome).exec();
            q.next();
            return q.integer("N") == 1;
        };
        QVERIFY(existe());
        {
            QSqlDatabase h = t.db().handle();
            h.transaction();
            QSqlQuery q(h);
            QVERIFY(q.exec(comNomes("DROP PROCEDURE %1", {nome})));
            q.finish();
            QVERIFY(h.commit());
        }
        QVERIFY(!existe());
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QVERIFY(existe());
        Sql q(leitura, t.db());
        q.exec();
        QVERIFY(q.next());
        const auto outra = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(outra.ok, qPrintable(outra.erro));
        QVERIFY(existe());
    }

    // A database of level 242 has no purchase kind in the recycle bin: a purchase mark made
    // then hid both kinds of that key, and after the upgrade it still does, one mark a kind.
    void bancoSemTipoDeCompraGanhaOTipo()
    {
        TestDatabase t;
        {
            QSqlDatabase h = t.db().handle();
            h.transaction();
            QSqlQuery q(h);
            QVERIFY(q.exec("ALTER TABLE ANULACAO DROP TIPO_ENTRADA"));
            q.finish();
            QVERIFY(h.commit());
        }
        Sql("INSERT INTO ANULACAO (ID_ENTRADA) VALUES (7)").exec();
        Sql("INSERT INTO ANULACAO (ID_COR) VALUES (3)").exec();
        envelhecer(t.db(), {}, 242);
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        Sql q("SELECT ID_ENTRADA, TIPO_ENTRADA FROM ANULACAO WHERE ID_ENTRADA <> 0 ORDER BY TIPO_ENTRADA");
        q.exec();
        QStringList marcas;
        while (q.next())
            marcas << q.text(0) + q.text(1);
        QCOMPARE(marcas, (QStringList{"7M", "7P"}));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        // A second start changes nothing.
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        Sql n("SELECT COUNT(*) FROM ANULACAO");
        n.exec();
        n.next();
        QCOMPARE(n.integer(0), 3);
    }

    // A database without the cheque of an addition row gets the column, its rows none.
    void adicaoGanhaOCheque()
    {
        TestDatabase t;
        {
            QSqlDatabase h = t.db().handle();
            h.transaction();
            QSqlQuery q(h);
            QVERIFY(q.exec("ALTER TABLE ADIC_CAIXA DROP COD_GERAL_CHEQUE"));
            q.finish();
            QVERIFY(h.commit());
        }
        Sql("INSERT INTO ADIC_CAIXA (VALOR, TIPO) VALUES (10, 'Dinheiro')").exec();
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        Sql q("SELECT COUNT(*) FROM ADIC_CAIXA WHERE COD_GERAL_CHEQUE IS NULL");
        q.exec();
        q.next();
        QCOMPARE(q.integer(0), 1);
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
    }

    // A database of level 252 has no origin on its register movements: they get one from the
    // fixed texts the other operations write; what was typed at the register stays the
    // register's own.
    void movimentosDoCaixaGanhamAOrigem()
    {
        TestDatabase t;
        {
            QSqlDatabase h = t.db().handle();
            h.transaction();
            QSqlQuery q(h);
            QVERIFY(q.exec("ALTER TABLE RET_CAIXA DROP ORIGEM"));
            QVERIFY(q.exec("ALTER TABLE ADIC_CAIXA DROP ORIGEM"));
            q.finish();
            QVERIFY(h.commit());
        }
        for (const char* d : {"PAGAMENTO DE FUNCIONÁRIO - ANA (1) - MÊS 03", "PAGAMENTO DE ROYALTIES DO MÊS 03 A X",
                              "REPASSE DE CHEQUE A JOSE", "FRETE", "Retirada Automática"})
            Sql("INSERT INTO RET_CAIXA (VALOR, DESCRICAO, TIPO) VALUES (1, :D, 'Dinheiro')").bind("D", d).exec();
        for (const char* d : {"DEVOLUÇÃO DE PAGAMENTO DA CONTA A PAGAR N.º 4 (X)", "CHEQUE N.º 5 (B) - ANA", "TROCO"})
            Sql("INSERT INTO ADIC_CAIXA (VALOR, DESCRICAO, TIPO) VALUES (1, :D, 'Dinheiro')").bind("D", d).exec();
        envelhecer(t.db(), {}, 252);
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        QCOMPARE(linhasDe("SELECT ORIGEM FROM RET_CAIXA ORDER BY ID_RET_CAIXA"),
                 (QStringList{"FUNCIONARIO", "ROYALTIES", "CHEQUE", "null", "null"}));
        QCOMPARE(linhasDe("SELECT ORIGEM FROM ADIC_CAIXA ORDER BY ID_ADIC_CAIXA"), (QStringList{"PAGAR", "CHEQUE", "null"}));
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
    }

    // A database of an earlier level may hold receivables that read 'O' with lines still
    // open: they get the letter of their lines; the rest keep theirs.
    void contasComLetraOAbertasGanhamASituacao()
    {
        TestDatabase t;
        const QDate hoje = QDate::currentDate();
        const auto conta = [&](int id, const char* excluido, const char* letra) {
            Sql q("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, EXCLUIDO, SITUACAO) VALUES (:R, '000.000.000-00', :E, :S)");
            q.bind("R", id).bind("E", QString::fromLatin1(excluido));
            letra ? void(q.bind("S", QString::fromLatin1(letra))) : void(q.bindNull("S"));
            q.exec();
        };
        const auto linha = [&](int id, const QDate& venc, const QDate& baixa) {
            Sql q("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_BAIXA) VALUES (:R, 10, :V, :B)");
            q.bind("R", id).bind("V", venc);
            baixa.isValid() ? void(q.bind("B", baixa)) : void(q.bindNull("B", QMetaType::QDate));
            q.exec();
        };
        conta(1, "N", "O");  // open and overdue
        linha(1, hoje.addDays(-3), {});
        linha(1, hoje.addDays(-40), hoje.addDays(-40));
        conta(2, "N", "O");  // open, not due yet
        linha(2, hoje.addDays(20), {});
        conta(3, "N", "O");  // nothing open
        linha(3, hoje.addDays(-3), hoje);
        conta(4, "S", "O");  // deleted by its flag
        linha(4, hoje.addDays(-3), {});
        conta(5, "N", "V");  // another letter stays
        linha(5, hoje.addDays(-3), hoje);
        conta(6, "N", nullptr);
        envelhecer(t.db(), {}, 250);
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        Sql q("SELECT ID_RECEBER, COALESCE(TRIM(SITUACAO), '-') FROM RECEBER WHERE ID_RECEBER <= 6 ORDER BY ID_RECEBER");
        q.exec();
        QStringList letras;
        while (q.next())
            letras << q.text(0) + q.text(1);
        QCOMPARE(letras, (QStringList{"1A", "2V", "3O", "4O", "5V", "6-"}));

        // Done once: the level now says so, and the next start reads no receivable again.
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        Sql("UPDATE RECEBER SET SITUACAO = 'O' WHERE ID_RECEBER = 1").exec();
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        Sql d("SELECT SITUACAO FROM RECEBER WHERE ID_RECEBER = 1");
        d.exec();
        QVERIFY(d.next());
        QCOMPARE(d.text(0), QString("O"));
    }

    // A database of level 254 has no sale on what the store-credit desk wrote beside an
    // instalment. A pending request kept its remainder and its rows: they get the sale of its
    // instalment, the remainder's own request the same sale. A settled request's discount or fine
    // gets the sale of the one instalment the customer had requested that day; with two, or
    // none, and a cancelled instalment's row, it stays without one.
    void lancamentosDaMesaGanhamAVenda()
    {
        TestDatabase t;
        {
            QSqlDatabase h = t.db().handle();
            h.transaction();
            QSqlQuery q(h);
            QVERIFY(q.exec("DROP INDEX IX_RECEBER_PEDIDO_ORIGEM"));
            QVERIFY(q.exec("ALTER TABLE RECEBER DROP ID_PEDIDO_ORIGEM"));
            QVERIFY(q.exec("ALTER TABLE HISTORICO_CREDIARIO DROP ID_PEDIDO_ORIGEM"));
            q.finish();
            QVERIFY(h.commit());
        }
        const QDate dia(2026, 5, 4);
        const auto conta = [](int id, int pedido, const char* descricao) {
            executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, ID_PEDIDO, DESCRICAO, CREDIARIO, EXCLUIDO) "
                     "VALUES (:R, '111.111.111-11', :P, :D, 'S', 'N')",
                     {{"R", id}, {"P", pedido}, {"D", QString::fromUtf8(descricao)}});
        };
        const auto linha = [](int id, int conta, const QDate& pedida) {
            Sql q("INSERT INTO RECEBER_DETALHE (ID_RECEBER_DETALHE, ID_RECEBER, VALOR, DATA_PAG, CREDIARIO, COMPUTAR) "
                  "VALUES (:K, :R, 10, :D, 'S', 'S')");
            q.bind("K", id).bind("R", conta);
            pedida.isValid() ? void(q.bind("D", pedida)) : void(q.bindNull("D", QMetaType::QDate));
            q.exec();
        };
        const auto historico = [](int id, const char* descricao, const QDate& d) {
            executar("INSERT INTO HISTORICO_CREDIARIO (ID_HISTORICO, ID_CLIENTE, ID_PEDIDO, TIPO, VALOR, DESCRICAO, DATA, SALDO) "
                     "VALUES (:K, '111.111.111-11', 0, '+', 5, :D, :DT, 0)",
                     {{"K", id}, {"D", QString::fromUtf8(descricao)}, {"DT", d}});
        };
        conta(1, 10, "VENDA A PRAZO");
        conta(2, 0, "Restante de Parcela");   // left by instalment 11, requested and pending
        conta(3, 0, "Restante de Parcela");   // left by instalment 21 of remainder 2, pending
        conta(4, 20, "VENDA A PRAZO");
        conta(5, 30, "VENDA A PRAZO");
        conta(6, 0, "Restante de Parcela");   // of a request settled long ago
        linha(11, 1, dia);
        linha(21, 2, dia.addDays(1));
        linha(41, 4, dia.addDays(2));         // the only instalment requested that day
        linha(51, 5, dia.addDays(3));         // two requested that day
        linha(52, 1, dia.addDays(3));
        linha(61, 6, QDate());
        historico(100, "Desconto Autorizado", dia);
        historico(101, "Multa Autorizada", dia);
        historico(102, "Desconto Autorizado", dia.addDays(1));
        historico(103, "Multa Autorizada", dia.addDays(2));
        historico(104, "Desconto Autorizado", dia.addDays(3));
        historico(105, "Parcela Cancelada", dia.addDays(2));
        historico(106, "Desconto Autorizado", dia.addDays(9));
        executar("INSERT INTO SOLICITACAO_BAIXA (ID_RECEBER_DETALHE, VALOR_ANTERIOR, ID_RECEBER_RESTANTE, "
                 "ID_HISTORICO_DESCONTO, ID_HISTORICO_MULTA) VALUES (21, 10, 3, 102, NULL)",
                 {});
        executar("INSERT INTO SOLICITACAO_BAIXA (ID_RECEBER_DETALHE, VALOR_ANTERIOR, ID_RECEBER_RESTANTE, "
                 "ID_HISTORICO_DESCONTO, ID_HISTORICO_MULTA) VALUES (11, 10, 2, 100, 101)",
                 {});
        envelhecer(t.db(), {}, 254);
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        // The column comes before the index that holds it.
        QVERIFY(r.criados.contains("IX_RECEBER_PEDIDO_ORIGEM"));
        QCOMPARE(linhasDe("SELECT ID_RECEBER, ID_PEDIDO_ORIGEM FROM RECEBER ORDER BY ID_RECEBER"),
                 (QStringList{"1|null", "2|10", "3|10", "4|null", "5|null", "6|null"}));
        QCOMPARE(linhasDe("SELECT ID_HISTORICO, ID_PEDIDO_ORIGEM FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 (QStringList{"100|10", "101|10", "102|10", "103|20", "104|null", "105|null", "106|null"}));
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
    }

    // A database of level 255 has neither the open lines' table nor its triggers: it gets both,
    // filled from the lines already there (open ones with a due date, with their receivable's
    // customer, if any), and the triggers keep it from then on.
    void linhasAbertasGanhamATabela()
    {
        TestDatabase t;
        {
            QSqlDatabase h = t.db().handle();
            for (const char* ddl : {"DROP TRIGGER RECEBER_DETALHE_ABERTA", "DROP TRIGGER RECEBER_PARCELA_ABERTA",
                                    "DROP TABLE PARCELA_ABERTA"}) {
                h.transaction();
                QSqlQuery q(h);
                QVERIFY2(q.exec(ddl), ddl);
                q.finish();
                QVERIFY(h.commit());
            }
        }
        const QDate hoje = QDate::currentDate();
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, EXCLUIDO) VALUES (1, '000.000.000-00', 'N')", {});
        executar("INSERT INTO RECEBER (ID_RECEBER, EXCLUIDO) VALUES (2, 'N')", {});
        const auto linha = [&](int conta, const QVariant& venc, const QVariant& baixa) {
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_BAIXA) VALUES (:R, 10, :V, :B)",
                     {{"R", conta}, {"V", venc}, {"B", baixa}});
        };
        const QVariant nada(QMetaType(QMetaType::QDate));
        linha(1, hoje.addDays(-3), nada);       // open
        linha(1, hoje.addDays(20), nada);       // open
        linha(1, hoje.addDays(-9), hoje);       // settled
        linha(1, nada, nada);                   // no due date
        linha(2, hoje.addDays(-1), nada);       // open, a receivable without customer
        linha(7, hoje.addDays(-1), nada);       // open, of no receivable
        envelhecer(t.db(), {}, 255);

        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        QCOMPARE(contar("SELECT COUNT(*) FROM PARCELA_ABERTA"), 4);
        QCOMPARE(parcelasAbertasDivergentes(), QStringList());
        executar("UPDATE RECEBER_DETALHE SET DATA_BAIXA = :D WHERE ID_RECEBER = 1", {{"D", hoje}});
        executar("UPDATE RECEBER SET ID_CLIENTE = '000.000.000-00' WHERE ID_RECEBER = 2", {});
        QCOMPARE(parcelasAbertasDivergentes(), QStringList());
        QCOMPARE(contar("SELECT COUNT(*) FROM PARCELA_ABERTA WHERE ID_CLIENTE = '000.000.000-00'"), 1);
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        QCOMPARE(contar("SELECT COUNT(*) FROM PARCELA_ABERTA"), 2);
    }

    // A database of level 256 lacks the table of receivables being entered on their own: it
    // gets it, empty (the key rows an older version left name no one and stay as they are).
    void receberEmLancamentoGanhaATabela()
    {
        TestDatabase t;
        {
            QSqlDatabase h = t.db().handle();
            h.transaction();
            QSqlQuery q(h);
            QVERIFY(q.exec("DROP TABLE RECEBER_EM_LANCAMENTO"));
            q.finish();
            QVERIFY(h.commit());
        }
        executar("INSERT INTO RECEBER (ID_RECEBER, EXCLUIDO) VALUES (4, 'N')", {});
        envelhecer(t.db(), {}, 256);
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_EM_LANCAMENTO"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER"), 1);
        executar("INSERT INTO RECEBER_EM_LANCAMENTO (ID_RECEBER, CONEXAO) VALUES (5, CURRENT_CONNECTION)", {});
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_EM_LANCAMENTO"), 1);
    }

    // A database of level 258 has payment lines without their employee's name beside them,
    // nor the triggers or indexes that keep and read it: it gets them all, the lines there
    // take their names, and the triggers keep them from then on.
    void pagamentosGanhamONome()
    {
        TestDatabase t;
        envelhecer(t.db(), {"IX_FUNC_PAGAMENTO_VENC_NOME", "IX_FUNC_PAGAMENTO_NOME_VENC"}, 258);
        {
            QSqlDatabase h = t.db().handle();
            for (const char* ddl : {"DROP TRIGGER FUNCIONARIO_PAGAMENTO_NOME", "DROP TRIGGER FUNCIONARIO_NOME_PAGAMENTOS",
                                    "ALTER TABLE FUNCIONARIO_PAGAMENTO DROP NOME_FUNCIONARIO"}) {
                h.transaction();
                QSqlQuery q(h);
                QVERIFY2(q.exec(ddl), ddl);
                q.finish();
                QVERIFY(h.commit());
            }
        }
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('111.111.111-11', 'ANA', 'N')", {});
        for (const char* f : {"111.111.111-11", "999.999.999-99"})
            executar("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR) "
                     "VALUES (:F, CURRENT_DATE, '+', 'FOLHA', 10)",
                     {{"F", QString::fromLatin1(f)}});

        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        QVERIFY(r.criados.contains("IX_FUNC_PAGAMENTO_VENC_NOME"));
        const QString nomes = "SELECT FP.ID_FUNCIONARIO_PAGAMENTO, FP.NOME_FUNCIONARIO FROM FUNCIONARIO_PAGAMENTO FP ORDER BY 1";
        QCOMPARE(linhasDe(nomes), (QStringList{"111.111.111-11|ANA", "999.999.999-99|null"}));
        executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, DEMITIDO) VALUES ('999.999.999-99', 'BIA', 'N')", {});
        executar("UPDATE FUNCIONARIO SET NOME = 'ANA MARIA' WHERE ID_FUNCIONARIO = '111.111.111-11'", {});
        QCOMPARE(linhasDe(nomes), (QStringList{"111.111.111-11|ANA MARIA", "999.999.999-99|BIA"}));
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
    }

    // Every phone column of a database made when they held ten digits is widened to a mobile's
    // eleven as the phone box shows them, "(31)99999-8888", keeping what it held; a new database
    // is made so.
    void fonesGuardamOCelular()
    {
        TestDatabase t;
        const QList<std::pair<QString, QString>> fones = {
            {"PARAMETROS", "FONE1"}, {"PARAMETROS", "FONE2"}, {"CLIENTE", "FONE_1"}, {"CLIENTE", "FONE_2"},
            {"CLIENTE", "FAX"}, {"CLIENTE", "REF_COM_1_FONE"}, {"CLIENTE", "REF_COM_2_FONE"}, {"CLIENTE", "REF_COM_3_FONE"},
            {"CLIENTE", "REF_BANC_1_FONE"}, {"CLIENTE", "REF_BANC_2_FONE"}, {"CLIENTE", "AVAL_FONE"},
            {"FORNECEDOR", "FONE_1"}, {"FORNECEDOR", "FONE_2"}, {"FORNECEDOR", "FAX"}, {"FUNCIONARIO", "FONE"},
            {"FUNCIONARIO", "FONE_2"}};
        const auto tamanhos = [&] {
            QStringList r;
            for (const auto& [tabela, coluna] : fones) {
                Sql q("SELECT F.RDB$CHARACTER_LENGTH AS N FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                      "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = :T AND R.RDB$FIELD_NAME = :C");
                q.bind("T", tabela).bind("C", coluna).exec();
                r << tabela + u'.' + coluna + u'=' + (q.next() ? QString::number(q.integer("N")) : QString("?"));
            }
            return r;
        };
        QStringList largos;
        for (const auto& [tabela, coluna] : fones)
            largos << tabela + u'.' + coluna + QStringLiteral("=14");
        QCOMPARE(tamanhos(), largos);

        envelhecer(t.db(), {}, 259);
        {
            QSqlDatabase h = t.db().handle();
            for (const auto& [tabela, coluna] : fones)
                for (const QString& ddl : {"ALTER TABLE " + tabela + " DROP " + coluna, "ALTER TABLE " + tabela + " ADD " + coluna + " VARCHAR(13)"}) {
                    h.transaction();
                    QSqlQuery q(h);
                    QVERIFY2(q.exec(ddl), qPrintable(ddl));
                    q.finish();
                    QVERIFY(h.commit());
                }
        }
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, FONE_1, FAX) VALUES ('123.456.789-09', 'ANA', '(31)3333-4444', '31999998888')", {});

        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(nivel(), AtualizacaoBanco::NivelScript);
        QCOMPARE(tamanhos(), largos);
        const QString ana = "SELECT FONE_1, FAX FROM CLIENTE WHERE ID_CLIENTE = '123.456.789-09'";
        QCOMPARE(linhasDe(ana), QStringList{"(31)3333-4444|31999998888"});
        executar("UPDATE CLIENTE SET FONE_1 = '(31)99999-8888' WHERE ID_CLIENTE = '123.456.789-09'", {});
        QCOMPARE(linhasDe(ana), QStringList{"(31)99999-8888|31999998888"});
        // Run again (another workstation starting), nothing left to do.
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        QCOMPARE(tamanhos(), largos);
    }

    // The program's own start does it, on the database Param.ini names.
    void inicioAtualizaOBanco()
    {
        QTemporaryDir d;
        const QString banco = d.filePath("QEV.GDB");
        {
            TestDatabase t;
            envelhecer(t.db(), {"IX_LOG_DATA", "IX_ANULACAO_ID_COR"}, 232);
            t.db().close();
            QVERIFY(QFile::copy(t.path(), banco));
        }
        QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
        QFile ini(d.filePath("Param.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(banco.toLocal8Bit() + "\r\nNORMA\r\n");
        ini.close();

        ScriptedDialogs dlg;
        StartUp s(d.path());
        s.carregaParamIni();
        TDM dm;
        QVERIFY(s.iniciaBancoDeDados(dm));
        QVERIFY(dlg.messages().isEmpty());
        QCOMPARE(AtualizacaoBanco::indicesFaltando(dm.Conexao), QStringList());
        QCOMPARE(nivel(dm.Conexao), AtualizacaoBanco::NivelScript);
        Database::setSession(nullptr);
    }

    // Below the lowest level the program accepts: not a schema this program can bring up.
    void bancoAnteriorAoAceitoNaoEMexido()
    {
        TestDatabase t;
        envelhecer(t.db(), {"IX_ANULACAO_ID_COR"}, Sessao::VersaoBDEXE - 1);
        const auto r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY(!r.ok);
        QCOMPARE(r.criados, QStringList());
        QCOMPARE(nivel(), Sessao::VersaoBDEXE - 1);
        QCOMPARE(AtualizacaoBanco::indicesFaltando(t.db()), QStringList{"IX_ANULACAO_ID_COR"});
    }
};

QTEST_MAIN(TstAtualizacaoBanco)
#include "tst_atualizacaobanco.moc"
