// Rows no road of this program writes, but that the union of databases, the migration or an
// older version leave behind: a customer copied with a balance date and no balance, a
// receivable deleted by its flag with no recycle-bin row, rolled instalments marked by the
// upgrade. The rules that read them must hold all the same.

#include "AtualizacaoBanco.h"
#include "Cheques.h"
#include "Clock.h"
#include "Crediario.h"
#include "CrediarioOperacoes.h"
#include "Dialogs.h"
#include "HistoricoCompras.h"
#include "Receber.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"

#include <QSqlQuery>
#include <QTest>

namespace {

const QDate kHoje(2026, 6, 15);

void cliente(const QString& k, const QString& cod, const char* restante, const QDate& dataSaldo)
{
    executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SPC, SITUACAO, TIPO_PESSOA, RESTANTE, DATA_SALDO) "
             "VALUES (:K, 'ANA', :C, 'N', 'N', 'A', 'F', :R, :D)",
             {{"K", k}, {"C", cod}, {"R", QVariant::fromValue(*Money::parse(QString::fromLatin1(restante)))},
              {"D", dataSaldo.isValid() ? QVariant(dataSaldo) : QVariant(QMetaType(QMetaType::QDate))}});
}

// A store-credit receivable of sale `pedido` (its order row written), deleted by its flag or not.
void receber(int id, int pedido, const QString& k, const char* excluido = "N")
{
    executar("UPDATE OR INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, CREDIARIO) VALUES (:P, :D, 'S') MATCHING (ID_PEDIDO)",
             {{"P", pedido}, {"D", kHoje.addMonths(-4)}});
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO, SITUACAO) "
             "VALUES (:R, '(CREDIÁRIO)', 100, :K, :P, 'S', :E, 'A')",
             {{"R", id}, {"K", k}, {"P", pedido}, {"E", QString::fromLatin1(excluido)}});
}

// An instalment of 100,00 as the roll-up closes it ('Dívida Restante' on its due date), with
// the mark of a balance that holds it or none.
int rolada(int idReceber, const QDate& venc, bool marcada)
{
    Sql q("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, USUARIO, CREDIARIO, "
          "COMPUTAR, TALAO, SALDO_DEVEDOR) VALUES (:R, 100, :V, :V, :V, :F, 'SISTEMA', 'S', 'N', 0, :M) "
          "RETURNING ID_RECEBER_DETALHE");
    ligar(q, {{"R", idReceber}, {"V", venc}, {"F", Receber::DividaRestante},
              {"M", marcada ? QVariant(QStringLiteral("S")) : QVariant(QMetaType(QMetaType::QString))}})
        .exec();
    q.next();
    return q.integer(0);
}

int aberta(int idReceber, const QDate& venc)
{
    Sql q("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR, USUARIO) "
          "VALUES (:R, 100, :V, 'S', 'S', 'ANA') RETURNING ID_RECEBER_DETALHE");
    ligar(q, {{"R", idReceber}, {"V", venc}}).exec();
    q.next();
    return q.integer(0);
}

void ddl(Database& db, const QString& comando)
{
    QSqlDatabase h = db.handle();
    h.transaction();
    QSqlQuery q(h);
    QVERIFY2(q.exec(comando), qPrintable(comando));
    q.finish();
    QVERIFY(h.commit());
}

} // namespace

class TstLinhasCopiadas : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Sessao::atual().usuario = "MARIA";
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
    }
    void cleanup() { Clock::reset(); }

    // A customer copied by the union with a balance date and no balance, beside a rolled
    // instalment still carrying a balance's mark: no balance holds it, so the sale owes only
    // its open instalment, as the customer's own total says.
    void semSaldoNadaESegurado()
    {
        TestDatabase t;
        const QString k = "111.111.111-11";
        cliente(k, "0001", "0", QDate(2026, 3, 1));
        receber(1, 1, k);
        rolada(1, QDate(2026, 4, 1), true);
        aberta(1, QDate(2026, 7, 1));
        const HistoricoCompras::Totais v = HistoricoCompras::daVenda(k, 1);
        QCOMPARE(v.aPagar.format(), QString("100,00"));
        QCOMPARE(HistoricoCompras::doCliente(k).aPagar.format(), QString("100,00"));
        const ListQuery l = HistoricoCompras::vendas(k, kHoje);
        Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
        l.bind(q);
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.text(QStringLiteral("AUX_STATUS")), QString("V"));
    }

    // A receivable of another sale that carries this sale as its origin (a row copied with
    // its origin column filled): only the accounts of no sale (ID_PEDIDO 0) that a sale's
    // instalments left count with that sale; the copied row stays its own sale's, counted once.
    void origemCopiadaEmOutraVenda()
    {
        TestDatabase t;
        const QString k = "111.111.111-11";
        cliente(k, "0001", "0", {});
        receber(1, 1, k);
        aberta(1, kHoje.addMonths(1));
        receber(2, 2, k);
        aberta(2, kHoje.addMonths(1));
        executar("UPDATE RECEBER SET ID_PEDIDO_ORIGEM = 1 WHERE ID_RECEBER = 2", {});
        // A remainder of sale 1's instalment, an account of no sale naming it, does count.
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, ID_PEDIDO_ORIGEM, CREDIARIO, "
                 "EXCLUIDO) VALUES (3, 'Restante de Parcela', 100, :K, 0, 1, 'S', 'N')",
                 {{"K", k}});
        aberta(3, kHoje.addMonths(2));
        QCOMPARE(HistoricoCompras::daVenda(k, 1).aPagar.format(), QString("200,00"));
        QCOMPARE(HistoricoCompras::daVenda(k, 2).aPagar.format(), QString("100,00"));
        QCOMPARE(HistoricoCompras::doCliente(k).aPagar.format(), QString("300,00"));
        // The sales list of the customer: each sale's status reads its own lines only (sale 2's
        // instalment overdue makes sale 2 overdue, never sale 1).
        executar("UPDATE RECEBER_DETALHE SET DATA_VENC = :D WHERE ID_RECEBER = 2", {{"D", kHoje.addDays(-3)}});
        const ListQuery l = HistoricoCompras::vendas(k, kHoje);
        Sql q(l.select + QStringLiteral(" ORDER BY ") + l.order);
        l.bind(q);
        q.exec();
        QStringList estados;
        while (q.next())
            estados << q.text(QStringLiteral("ID_PEDIDO")) + u'|' + q.text(QStringLiteral("AUX_STATUS"));
        QCOMPARE(estados, (QStringList{"1|V", "2|A"}));
    }

    // The upgrade marks the rolled lines an older version wrote that the balance still holds:
    // all of a customer's when they add up to the balance (one rolled after the balance's
    // date was set included), else those due on or after its date; none of a customer
    // with no balance, whatever its date says. The column and its index come with it.
    void atualizacaoMarcaAsLinhasDoSaldo()
    {
        TestDatabase t;
        ddl(t.db(), "DROP INDEX IX_RECEBER_DETALHE_SALDO");
        ddl(t.db(), "ALTER TABLE RECEBER_DETALHE DROP SALDO_DEVEDOR");
        Sql("UPDATE PARAMETROS SET SCRIPT = 259").exec();
        const auto rolar = [](int idReceber, const QDate& venc) {
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, USUARIO, "
                     "CREDIARIO, COMPUTAR, TALAO) VALUES (:R, 100, :V, :V, :V, :F, 'SISTEMA', 'S', 'N', 0)",
                     {{"R", idReceber}, {"V", venc}, {"F", Receber::DividaRestante}});
        };
        // Both rolled lines make the balance: the older one rolled after the date was set.
        cliente("111.111.111-11", "0001", "200", QDate(2026, 5, 1));
        receber(1, 1, "111.111.111-11");
        rolar(1, QDate(2026, 4, 1));
        rolar(1, QDate(2026, 5, 1));
        // 100,00 of 200,00 rolled: the line before the date was refinanced.
        cliente("222.222.222-22", "0002", "100", QDate(2026, 5, 1));
        receber(2, 2, "222.222.222-22");
        rolar(2, QDate(2026, 3, 1));
        rolar(2, QDate(2026, 5, 1));
        // Copied with a date and no balance.
        cliente("333.333.333-33", "0003", "0", QDate(2026, 3, 1));
        receber(3, 3, "333.333.333-33");
        rolar(3, QDate(2026, 4, 1));
        const AtualizacaoBanco::Resultado r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(r.nivelDepois, AtualizacaoBanco::NivelScript);
        QVERIFY(r.criados.contains("IX_RECEBER_DETALHE_SALDO"));
        QCOMPARE(linhasDe("SELECT ID_RECEBER, DATA_VENC, TRIM(COALESCE(SALDO_DEVEDOR, '-')) FROM RECEBER_DETALHE "
                          "ORDER BY ID_RECEBER, DATA_VENC"),
                 (QStringList{"1|2026-04-01|S", "1|2026-05-01|S", "2|2026-03-01|-", "2|2026-05-01|S", "3|2026-04-01|-"}));
        for (const char* k : {"111.111.111-11", "222.222.222-22", "333.333.333-33"}) {
            const QString c = QString::fromLatin1(k);
            const Money restante = Crediario::lerCliente(c).restante;
            Sql s(QStringLiteral("SELECT SUM(D.VALOR) FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                                 "WHERE R.ID_CLIENTE = :C AND ")
                  + Receber::sqlEmSaldoDevedor(QStringLiteral("D"), QStringLiteral("R")));
            s.bind(QStringLiteral("C"), c).exec();
            s.next();
            QCOMPARE(s.money(0).format(), restante.format());
        }
        // Done once: a line the balance lets go of later is not marked again.
        executar("UPDATE RECEBER_DETALHE SET SALDO_DEVEDOR = NULL WHERE ID_RECEBER = 1", {});
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE ID_RECEBER = 1 AND SALDO_DEVEDOR = 'S'"), 0);
    }

    // A receivable the union copied deleted by its flag, with no recycle-bin row: its sale is
    // gone for every road that takes the sale first, and an instalment gone with it says so.
    void vendaExcluidaSemLixeira()
    {
        TestDatabase t;
        ScriptedDialogs dlg;
        Sessao::atual().ACESSO_TOTAL = true;
        const QString k = "111.111.111-11";
        cliente(k, "0001", "0", {});
        receber(7, 7, k, "S");
        const int linha = aberta(7, kHoje.addDays(10));
        const int logs = contar("SELECT COUNT(*) FROM LOG");
        QVERIFY(!Crediario::travarVendaDaConta(7));
        QCOMPARE(Crediario::cancelarParcela(linha, "TESTE", kHoje, 7), Crediario::VendaJaExcluida);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
        // The instalment already gone with its receivable.
        executar("DELETE FROM RECEBER_DETALHE", {});
        QCOMPARE(Crediario::recusaParcelaSumida(7, "OUTRA"), Crediario::VendaJaExcluida);
        QCOMPARE(Crediario::cancelarParcela(linha, "TESTE", kHoje, 7), Crediario::VendaJaExcluida);
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), logs);
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 0);
    }

    // A cheque that settled an instalment of a sale the union copied deleted (by its flag, no
    // recycle-bin row) comes back: the deleted sale's debt is not reopened.
    void chequeDevolvidoNaoReabreVendaExcluida()
    {
        TestDatabase t;
        ScriptedDialogs dlg;
        const QString k = "111.111.111-11";
        cliente(k, "0001", "0", {});
        executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
                 "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'MARIA', 0, 0, 0, 0, 0, 100)",
                 {{"D", kHoje}});
        executar("INSERT INTO CHEQUE (COD_GERAL_CHEQUE, ID_CONTA, ID_CHEQUE, BANCO, ID_FORNECEDOR_CLIENTE, VALOR, DATA_EMISSAO, "
                 "TIPO_CHEQUE, EXCLUIDO, SITUACAO, DEPOSITADO) VALUES (1, '4321', 777, 'BANCO X', :K, 100, :D, 'R', 'N', 'D', "
                 "'BANCO DO BRASIL')",
                 {{"K", k}, {"D", kHoje.addDays(-5)}});
        receber(9, 9, k, "S");
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG, USUARIO, "
                 "CREDIARIO, COMPUTAR, COD_GERAL_CHEQUE) VALUES (9, 100, :D, :D, :D, 'Cheque', 'ANA', 'S', 'S', 1)",
                 {{"D", kHoje.addDays(-5)}});
        QVERIFY2(Cheques::devolver(1), qPrintable(dlg.messages().join(" / ")));
        QCOMPARE(linhasDe("SELECT ID_RECEBER FROM RECEBER"), QStringList{"9"});
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO"), 0);
        QCOMPARE(HistoricoCompras::doCliente(k).aPagar.format(), QString("0,00"));
    }
};

QTEST_MAIN(TstLinhasCopiadas)
#include "tst_linhascopiadas.moc"
