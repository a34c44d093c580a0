#include "ListForm.h"
#include "LogConsulta.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "WidgetDialogs.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {

constexpr int Linhas = 10000;

// 10 000 audit rows in one statement (I runs over the digits four times over): three
// logins, forty days, times that repeat across days (so sorting by time has ties the
// list's own order must settle), written out of date order.
void encherLog()
{
    const QString digitos = QStringLiteral(
        "(SELECT 0 AS X FROM RDB$DATABASE UNION ALL SELECT 1 FROM RDB$DATABASE UNION ALL SELECT 2 FROM RDB$DATABASE "
        "UNION ALL SELECT 3 FROM RDB$DATABASE UNION ALL SELECT 4 FROM RDB$DATABASE UNION ALL SELECT 5 FROM RDB$DATABASE "
        "UNION ALL SELECT 6 FROM RDB$DATABASE UNION ALL SELECT 7 FROM RDB$DATABASE UNION ALL SELECT 8 FROM RDB$DATABASE "
        "UNION ALL SELECT 9 FROM RDB$DATABASE)");
    Sql(QStringLiteral("INSERT INTO LOG (USUARIO, OPERACAO, DATA, HORA) "
                       "SELECT CASE MOD(I, 3) WHEN 0 THEN 'ANA' WHEN 1 THEN 'BIA' ELSE 'CAIO' END, "
                       "'OP ' || LPAD(I, 5, '0'), "
                       "DATEADD(MOD(I * 7, 40) DAY TO DATE '2024-01-01'), "
                       "DATEADD(MOD(I * 13, 600) MINUTE TO TIME '08:00:00') "
                       "FROM (SELECT A.X * 1000 + B.X * 100 + C.X * 10 + D.X AS I FROM ")
        + digitos + QStringLiteral(" A, ") + digitos + QStringLiteral(" B, ") + digitos + QStringLiteral(" C, ") + digitos
        + QStringLiteral(" D) N"))
        .exec();
    QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), Linhas);
}

QList<ColunaGrade> colunas()
{
    return {{"ID_LOG", "Código", ColunaGrade::Inteiro},
            {"DATA", "Data", ColunaGrade::Data},
            {"HORA", "Hora", ColunaGrade::Hora},
            {"USUARIO", "Usuário", ColunaGrade::Texto},
            {"OPERACAO", "Operação", ColunaGrade::Texto}};
}

QStringList chaves(RowModel& m)
{
    while (m.canFetchMore())
        m.fetchMore();
    QStringList out;
    out.reserve(m.rowCount());
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.valor(r, "ID_LOG").toString();
    return out;
}

// The same list read whole and sorted in memory: what the grid showed before it streamed.
QStringList chavesEmMemoria(const Sql& q, int coluna, int cliques)
{
    RowModel m;
    m.setColunas(colunas());
    m.carregar(q);
    for (int i = 0; i < cliques; ++i)
        m.OrdenaDataSetGrid(coluna);
    return chaves(m);
}

// A register list over the audit log, streamed, with the shared list behaviour.
class ListaLog : public ListForm {
public:
    ListaLog()
        : ListForm(QStringLiteral("FrmListaLog"), QStringLiteral("Lista"))
    {
        montar(colunas(), QStringLiteral("ID_LOG"), TextosLista{},
               {{QStringLiteral("Data"), QStringLiteral("DATA")}, {QStringLiteral("Usuário"), QStringLiteral("USUARIO")}}, {});
    }

protected:
    void carregarLista() override { modelo()->abrir(LogConsulta::lista()); }
    bool abrirEditor() override { return true; }
};

} // namespace

class TstListaCursor : public QObject {
    Q_OBJECT
private slots:
    void init() { todosOsDireitos(); }

    void opensWithItsFirstPageAndScrollingReadsTheRest()
    {
        TestDatabase t;
        encherLog();
        RowModel m;
        m.setColunas(colunas());
        m.abrir(LogConsulta::lista());
        QCOMPARE(m.rowCount(), RowModel::TamanhoPagina);
        QVERIFY(m.canFetchMore());

        // The grid reads on as it is scrolled to the end.
        QTableView v;
        v.resize(600, 400);
        v.setModel(&m);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        for (int i = 0; i < Linhas && m.canFetchMore(); ++i) {
            v.scrollToBottom();
            QCoreApplication::processEvents();
        }
        QVERIFY(!m.canFetchMore());
        QCOMPARE(m.rowCount(), Linhas);
        QCOMPARE(chaves(m), chavesEmMemoria(LogConsulta::todos(), -1, 0));
    }

    void sortingAndFilteringGiveTheRowsTheMemoryListGave_data()
    {
        QTest::addColumn<int>("coluna");
        QTest::addColumn<int>("cliques");
        QTest::newRow("own order") << -1 << 0;
        QTest::newRow("user, ascending") << 3 << 1;
        QTest::newRow("user, descending") << 3 << 2;
        QTest::newRow("time, ties across days") << 2 << 1;
        QTest::newRow("time, descending") << 2 << 2;
        QTest::newRow("operation, descending") << 4 << 2;
    }
    void sortingAndFilteringGiveTheRowsTheMemoryListGave()
    {
        QFETCH(int, coluna);
        QFETCH(int, cliques);
        TestDatabase t;
        encherLog();
        for (const auto& [lista, inteira] :
             {std::pair{LogConsulta::lista(), LogConsulta::todos()},
              std::pair{LogConsulta::listaPorUsuario("BIA"), LogConsulta::porUsuario("BIA")},
              std::pair{LogConsulta::listaPorData(QDate(2024, 1, 8)), LogConsulta::porData(QDate(2024, 1, 8))}}) {
            RowModel m;
            m.setColunas(colunas());
            m.abrir(lista);
            for (int i = 0; i < cliques; ++i)
                QVERIFY(m.OrdenaDataSetGrid(coluna));
            if (cliques)
                QCOMPARE(m.direcao(), cliques == 1 ? Qt::AscendingOrder : Qt::DescendingOrder);
            const QStringList esperadas = chavesEmMemoria(inteira, coluna, cliques);
            QVERIFY(!esperadas.isEmpty());
            QCOMPARE(chaves(m), esperadas);
        }
    }

    void theRowKeptAcrossAReopenLandsOnItsKey()
    {
        TestDatabase t;
        encherLog();
        ScriptedDialogs d;
        ListaLog l;
        mostrar(l);
        QCOMPARE(l.modelo()->rowCount(), RowModel::TamanhoPagina);

        // A row far past the first page: finding it reads on to it.
        const Sql todas = LogConsulta::todos();
        const QStringList ordem = chavesEmMemoria(todas, -1, 0);
        const QString longe = ordem.at(Linhas - 3);
        QVERIFY(l.selecionarChave(longe));
        QCOMPARE(l.chaveAtual(), longe);

        // Editing reopens the list on its first page and goes back to the row.
        l.Alterar();
        QCOMPARE(l.chaveAtual(), longe);
        QCOMPARE(l.linhaAtual(), Linhas - 3);

        // Deleting the last row loaded of a page lands on the row after it, which the
        // next page brings.
        l.MostrarTodos(true);
        l.grade()->setAutoScroll(false);   // the grid would read on when scrolled to it
        const int ultima = l.modelo()->rowCount() - 1;
        l.grade()->selectRow(ultima);
        QCOMPARE(l.modelo()->rowCount(), ultima + 1);
        l.ReapontarGrid("Exclusao");
        QCOMPARE(l.Aux, ordem.at(ultima + 1));
        l.Aux.clear();

        // Sorting by a header keeps the current row, read wherever the new order puts it.
        l.grade()->selectRow(0);
        const QString primeira = l.chaveAtual();
        l.grade()->horizontalHeader()->sectionClicked(3);
        QCOMPARE(l.chaveAtual(), primeira);
        QCOMPARE(l.modelo()->colunaOrdenada(), 3);
    }

    void aCursorOutlivesWritesAndEndsWithItsConnection()
    {
        TestDatabase t;
        encherLog();
        Sql q("SELECT ID_LOG FROM LOG ORDER BY ID_LOG");
        auto c = q.openCursor();
        QVERIFY(c->next());
        const int primeira = c->integer(0);
        // A write through a Transaction on the same connection, committed while the
        // cursor is half read, neither breaks it nor shows up in it.
        {
            Transaction tx;
            Sql("DELETE FROM LOG WHERE ID_LOG = :K").bind("K", primeira + 1).exec();
            Sql("INSERT INTO LOG (USUARIO, OPERACAO) VALUES ('ZE', 'NOVA')").exec();
            tx.commit();
        }
        int lidas = 1, anterior = primeira;
        while (c->next()) {
            QVERIFY(c->integer(0) > anterior);
            anterior = c->integer(0);
            ++lidas;
        }
        QCOMPARE(lidas, Linhas);
        QVERIFY(c->atEnd());

        // Opened inside a Transaction it reads its rows at once and survives the commit.
        std::unique_ptr<SqlCursor> dentro;
        {
            Transaction tx;
            Sql s("SELECT ID_LOG FROM LOG WHERE USUARIO = :U");
            s.bind("U", "ZE");
            dentro = s.openCursor();
            tx.commit();
        }
        QVERIFY(dentro->next());
        QVERIFY(!dentro->next());

        // Closing the connection closes what is still open.
        Sql r("SELECT ID_LOG FROM LOG");
        auto aberto = r.openCursor();
        QVERIFY(aberto->next());
        t.db().close();
        QVERIFY(aberto->atEnd());
        QVERIFY(!aberto->next());
    }
};

QTEST_MAIN(TstListaCursor)
#include "tst_listacursor.moc"
