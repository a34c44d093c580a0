// Work read on a thread and connection of its own: nobody waits for it on the asking thread.
// Its owner's end, the end of the object it hands over to, and cancelar() each drop it at once
// (its statement cancelled, its result never handed over), and the program goes on.

#include "TestDatabase.h"
#include "TrabalhoDeFundo.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>

namespace {

// Holds every work at its start until released (or until a minute has passed, which the test
// then sees as a wait it should never have made).
struct Retencao {
    std::atomic<bool> solta{false};
    std::atomic<bool> esgotada{false};
    std::atomic<int> chegadas{0};
    Retencao()
    {
        TrabalhoDeFundo::antesDeTrabalhar() = [this](const QString&) {
            ++chegadas;
            QElapsedTimer t;
            t.start();
            while (!solta && t.elapsed() < 60000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (!solta)
                esgotada = true;
        };
    }
    ~Retencao()
    {
        solta = true;
        TrabalhoDeFundo::aguardarTodos();
        TrabalhoDeFundo::antesDeTrabalhar() = nullptr;
    }
};

// A statement that would run for hours: only its cancellation ends it.
const char* const Interminavel = "SELECT COUNT(*) FROM RDB$TYPES A, RDB$TYPES B, RDB$TYPES C, RDB$TYPES D";

} // namespace

class TstTrabalhoDeFundo : public QObject {
    Q_OBJECT
private slots:
    // The owner, the object handed over to, or cancelar() drops a work held at its start: each
    // returns at once (the work is still held), the result is never handed over, and the work
    // ends on its own once let go.
    void abandonadoSemEsperar_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("o dono acaba") << 0;
        QTest::newRow("o contexto acaba") << 1;
        QTest::newRow("cancelar") << 2;
        QTest::newRow("fila: o dono acaba") << 3;
        QTest::newRow("fila: o contexto acaba") << 4;
    }
    void abandonadoSemEsperar()
    {
        QFETCH(int, como);
        TestDatabase t;
        Retencao retida;
        auto dono = std::make_unique<TrabalhoDeFundo>();
        auto fila = std::make_unique<FilaDeFundo>();
        auto contexto = std::make_unique<QObject>();
        auto entregue = std::make_shared<std::atomic<bool>>(false);
        auto lidos = std::make_shared<std::atomic<int>>(-1);
        auto trabalho = [lidos](Database& db) {
            Sql q("SELECT COUNT(*) AS N FROM RDB$DATABASE", db);
            q.exec();
            q.next();
            *lidos = q.integer("N");
        };
        auto pronta = [entregue](bool, const QString&) { *entregue = true; };
        if (como < 3)
            dono->rodar(t.db(), "teste", contexto.get(), trabalho, pronta);
        else
            fila->rodar(t.db(), "teste", contexto.get(), trabalho, pronta);
        QTRY_COMPARE(retida.chegadas.load(), 1);
        QVERIFY(como < 3 ? dono->emAndamento() : fila->emAndamento());
        switch (como) {
        case 0: dono.reset(); break;
        case 1: contexto.reset(); break;
        case 2: dono->cancelar(); QVERIFY(!dono->emAndamento()); break;
        case 3: fila.reset(); break;
        case 4: contexto.reset(); break;
        }
        // Returned while the work is still held.
        QVERIFY(!retida.esgotada);
        QCOMPARE(retida.chegadas.load(), 1);
        retida.solta = true;
        // Their threads end once their owners are gone too.
        dono.reset();
        fila.reset();
        TrabalhoDeFundo::aguardarTodos();
        QCoreApplication::processEvents();
        QTest::qWait(50);
        QVERIFY(!*entregue);
        QVERIFY(!retida.esgotada);
    }

    // A work that is not dropped is handed over, on the asking thread, with what it read; a
    // queue's works run one after the other on the one connection it keeps.
    void entregueNaThreadQuePediu()
    {
        TestDatabase t;
        TrabalhoDeFundo dono;
        FilaDeFundo fila;
        QObject contexto;
        QThread* onde = nullptr;
        QList<qint64> conexoes;
        for (int i = 0; i < 3; ++i) {
            auto lida = std::make_shared<qint64>(0);
            auto trabalho = [lida](Database& db) {
                Sql q("SELECT CURRENT_CONNECTION AS C FROM RDB$DATABASE", db);
                q.exec();
                q.next();
                *lida = q.int64("C");
            };
            bool pronto = false;
            fila.rodar(t.db(), "fila", &contexto, trabalho, [&, lida](bool semConexao, const QString& erro) {
                QVERIFY(!semConexao);
                QVERIFY(erro.isEmpty());
                onde = QThread::currentThread();
                conexoes << *lida;
                pronto = true;
            });
            QTRY_VERIFY(pronto);
            QCOMPARE(onde, QThread::currentThread());
        }
        QCOMPARE(conexoes.size(), 3);
        QCOMPARE(conexoes[1], conexoes[0]);
        QCOMPARE(conexoes[2], conexoes[0]);
        Sql q("SELECT CURRENT_CONNECTION AS C FROM RDB$DATABASE");
        q.exec();
        q.next();
        QVERIFY(q.int64("C") != conexoes[0]);

        bool pronto = false;
        QString erro;
        dono.rodar(t.db(), "erro", &contexto, [](Database& db) { Sql("SELECT X FROM TABELA_QUE_NAO_HA", db).exec(); },
                   [&](bool, const QString& e) {
                       erro = e;
                       pronto = true;
                   });
        QTRY_VERIFY(pronto);
        QVERIFY(!erro.isEmpty());
        QVERIFY(!dono.emAndamento());
    }

    // Dropping a work cancels the statement it runs: a read that would run for hours ends.
    void cancelaOComando()
    {
        TestDatabase t;
        QObject contexto;
        auto dono = std::make_unique<TrabalhoDeFundo>();
        auto comecou = std::make_shared<std::atomic<bool>>(false);
        auto falhou = std::make_shared<std::atomic<bool>>(false);
        dono->rodar(
            t.db(), "longo", &contexto,
            [comecou, falhou](Database& db) {
                *comecou = true;
                try {
                    Sql(Interminavel, db).exec();
                } catch (const SqlError&) {
                    *falhou = true;
                }
            },
            [](bool, const QString&) { QFAIL("a dropped work was handed over"); });
        QTRY_VERIFY(*comecou);
        QTest::qWait(300);   // the statement is running
        dono.reset();
        TrabalhoDeFundo::aguardarTodos();   // ends because the statement was cancelled
        QVERIFY(*falhou);
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TstTrabalhoDeFundo)
#include "tst_trabalhodefundo.moc"
