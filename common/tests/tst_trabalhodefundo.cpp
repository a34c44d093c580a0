// Work on a thread of its own: each work on a new connection, or every work on one kept
// connection that sees what was committed before it; a kept connection whose work the
// database refused is dropped and the next work opens another.

#include "TestDatabase.h"
#include "TestHelpers.h"
#include "TrabalhoDeFundo.h"

#include <QTest>

namespace {

struct Resultado {
    bool pronto = false;
    bool semConexao = false;
    QString erro;
    qint64 conexao = 0;
    int linhas = -1;
};

// Runs one work that reads the connection's number and counts FORNECEDOR (or runs `sql`
// instead), and waits for its hand-over.
Resultado rodar(TrabalhoDeFundo& fundo, QObject* contexto, const QString& sql = {})
{
    Resultado r;
    fundo.rodar(Database::session(), QStringLiteral("Teste"), contexto, [&r, sql](Database& db) {
        Sql c(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"), db);
        c.exec();
        c.next();
        r.conexao = c.int64(0);
        Sql q(sql.isEmpty() ? QStringLiteral("SELECT COUNT(*) FROM FORNECEDOR") : sql, db);
        q.exec();
        q.next();
        r.linhas = q.integer(0);
    }, [&r](bool semConexao, const QString& erro) {
        r.pronto = true;
        r.semConexao = semConexao;
        r.erro = erro;
    });
    for (int i = 0; i < 2000 && !r.pronto; ++i)
        QTest::qWait(10);
    if (!r.pronto)
        falharTeste(QStringLiteral("o trabalho não foi entregue"));
    return r;
}

void fornecedor(int id)
{
    Sql q("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME) VALUES (:K, 'F')");
    q.bind("K", id).exec();
}

} // namespace

class TstTrabalhoDeFundo : public QObject {
    Q_OBJECT
private slots:
    void conexaoPorTrabalhoOuMantida_data()
    {
        QTest::addColumn<bool>("mantida");
        QTest::newRow("por trabalho") << false;
        QTest::newRow("mantida") << true;
    }
    void conexaoPorTrabalhoOuMantida()
    {
        QFETCH(bool, mantida);
        TestDatabase t;
        QObject contexto;
        TrabalhoDeFundo fundo(mantida ? TrabalhoDeFundo::Conexao::Mantida : TrabalhoDeFundo::Conexao::PorTrabalho);
        const int antes = contar("SELECT COUNT(*) FROM FORNECEDOR");
        const Resultado a = rodar(fundo, &contexto);
        QVERIFY(!a.semConexao && a.erro.isEmpty());
        QCOMPARE(a.linhas, antes);
        fornecedor(9001);
        const Resultado b = rodar(fundo, &contexto);
        QCOMPARE(b.linhas, antes + 1);   // what was committed before the work
        QCOMPARE(b.conexao == a.conexao, mantida);
        QVERIFY(!fundo.emAndamento());

        const Resultado recusada = rodar(fundo, &contexto, QStringLiteral("SELECT COUNT(*) FROM TABELA_QUE_NAO_HA"));
        QVERIFY(!recusada.erro.isEmpty());
        fornecedor(9002);
        const Resultado depois = rodar(fundo, &contexto);
        QVERIFY(depois.erro.isEmpty());
        QCOMPARE(depois.linhas, antes + 2);
        QVERIFY(depois.conexao != recusada.conexao);
    }
};

QTEST_MAIN(TstTrabalhoDeFundo)
#include "tst_trabalhodefundo.moc"
