#pragma once
// Another workstation acting at the same moment as the test: `op` runs at once on its own
// thread, with its own connection to the database file. A test holds a transaction open on
// its own connection, starts the other workstation, sees it held (rodando()), ends its own
// transaction and waits for the other with terminar().
//
//   Transaction a;
//   OrdensServico::concluir(1, dia);
//   OutraEstacao b(t.path(), [&](Database& db) { resultado = OrdensServico::concluir(1, dia, db); });
//   QTest::qWait(500);
//   QVERIFY(b.rodando());
//   a.commit();
//   QVERIFY(b.terminar());
//   QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));

#include "Sql.h"

#include <QString>
#include <functional>

class QThread;

class OutraEstacao {
public:
    OutraEstacao(const QString& caminho, std::function<void(Database&)> op);
    ~OutraEstacao();
    OutraEstacao(const OutraEstacao&) = delete;
    OutraEstacao& operator=(const OutraEstacao&) = delete;

    bool rodando() const;
    // Waits for it to finish; false when it did not within `ms`.
    bool terminar(int ms = 30000);
    // Why it failed: the connection could not open, or the database's message.
    QString erro() const { return m_erro; }

private:
    QThread* m_thread = nullptr;
    QString m_erro;
};
