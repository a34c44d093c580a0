#pragma once
// Several workstations on one database.
//
// retryOnConflict: an operation that meets another workstation's change waits for it (the
// database holds the statement until that transaction ends) and, when the change was
// committed, is refused; the operation is then run again from its start, against what the
// other one left, after a short pause, until a time limit. The operation must open its own
// Transaction and keep no state outside it between runs (a key taken from a generator may
// simply be taken again). Inside a caller's Transaction it runs once and a conflict goes up
// to whoever opened that one, which retries the whole.
//
// serializeCheck: a check followed by a write that two workstations could both pass (is
// the login taken? then insert it) takes a named lock row first, in the same transaction.
// A second workstation waits there until the first one ends, is refused, and its retry
// then sees the first one's row.
//
//     const bool novo = writeIfFree(QStringLiteral("USUARIO.LOGIN"), QStringLiteral("O usuário não foi cadastrado"),
//                                   [&] { return existe(login); }, [&] { id = inserir(login); });

#include "Sql.h"

#include <QElapsedTimer>
#include <utility>

namespace Concurrency {

// How long an operation keeps trying (milliseconds); tests shorten it.
int retryTimeLimit();
void setRetryTimeLimit(int ms);

// After a failed run: true after a pause when another run is due, false when the time
// is up. attempt counts from 0.
bool pauseBeforeRetry(const QElapsedTimer& since, int attempt);

} // namespace Concurrency

template <class Op>
decltype(auto) retryOnConflict(const QString& naoFeito, Op&& op, Database& db = Database::session())
{
    if (db.inTransaction())
        return op();
    QElapsedTimer since;
    since.start();
    for (int attempt = 0;; ++attempt) {
        try {
            return op();
        } catch (const SqlError& e) {
            if (!e.isConflict())
                throw;
            if (!Concurrency::pauseBeforeRetry(since, attempt))
                throw SqlError::conflict(naoFeito);
        }
    }
}

// Takes the lock row called name (created on first use) inside the caller's Transaction,
// which must be open. Throws SqlError (a conflict when another workstation holds it).
void serializeCheck(const QString& name, Database& db = Database::session());

// The usual shape of the two above: in one transaction, under the lock row lockName, asks
// taken() whether the value is already used; when it isn't, runs write() (which may set the
// caller's results: it runs again on a retry). Returns false, having written nothing, when
// the value was taken.
template <class Taken, class Write>
bool writeIfFree(const QString& lockName, const QString& naoFeito, Taken&& taken, Write&& write,
                 Database& db = Database::session())
{
    return retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        serializeCheck(lockName, db);
        if (taken()) {
            tx.commit();
            return false;
        }
        write();
        tx.commit();
        return true;
    }, db);
}
