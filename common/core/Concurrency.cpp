#include "Concurrency.h"

#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <atomic>

namespace Concurrency {

namespace {
std::atomic<int> g_limit{10000};
}

int retryTimeLimit() { return g_limit.load(); }
void setRetryTimeLimit(int ms) { g_limit.store(ms); }

bool pauseBeforeRetry(const QElapsedTimer& since, int attempt)
{
    const qint64 left = retryTimeLimit() - since.elapsed();
    if (left <= 0)
        return false;
    // 20 then 40 ms, with a random part so that two workstations that met once don't meet
    // again at the same instant. The pause stays short: the workstations refused together
    // when a busy row (the open register) is freed draw again as equals, so the one that has
    // waited longest is not left behind by newcomers with shorter pauses. An attempt that is
    // refused at once costs little; a change still in progress is waited on by the database.
    const int base = std::min(40, 20 << std::min(attempt, 1));
    const int pause = base / 2 + int(QRandomGenerator::global()->bounded(base));
    QThread::msleep(ulong(std::min<qint64>(pause, left)));
    return true;
}

} // namespace Concurrency

void serializeCheck(const QString& name, Database& db)
{
    if (!db.inTransaction())
        throw SqlError(QStringLiteral("Trava \"%1\" pedida fora de uma transação.").arg(name));
    try {
        // A write, not a SELECT … WITH LOCK: a workstation whose transaction began before the
        // holder committed must be refused even when it arrives after that commit.
        Sql(QStringLiteral("UPDATE OR INSERT INTO TRAVA (NOME) VALUES (:N) MATCHING (NOME)"), db)
            .bind(QStringLiteral("N"), name)
            .exec();
    } catch (const SqlError& e) {
        // Two first uses at once: the second insert of the row meets the first one's key.
        if (!e.isConflict() && e.databaseText().contains(QLatin1String("PK_TRAVA")))
            throw SqlError::conflict();
        throw;
    }
}
