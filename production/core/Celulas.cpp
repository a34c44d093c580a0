/*
 * Keeps the production cells in CELULA, where each row pairs a cell number with a member and the
 * value from placeholder() marks a cell with no real member. criar, incluirMembro and
 * retirarMembro each run their own transaction inside retryOnConflict, and the two member
 * operations call serializeCheck on CELULA first so concurrent membership changes are taken in
 * turn. membros and semCelula return queries already executed for the caller to step through;
 * lista collects the cell numbers.
 */
#include "Celulas.h"

#include "Concurrency.h"

namespace {

const QString naoFeito = QStringLiteral("A célula não foi alterada");

// A duplicate-key failure is recognised only by the text UNIQUE KEY, in any letter case, in the
// database's message.
bool chaveRepetida(const SqlError& e)
{
    return e.databaseText().contains(QLatin1String("UNIQUE KEY"), Qt::CaseInsensitive);
}

} // namespace

namespace Celulas {

QString placeholder() { return QStringLiteral("000.000.000-00"); }

QList<int> lista(Database& db)
{
    // DISTINCT folds the one row per member into one number per cell.
    Sql q(QStringLiteral("SELECT DISTINCT ID_CELULA FROM CELULA ORDER BY ID_CELULA"), db);
    q.exec();
    QList<int> out;
    while (q.next())
        out << q.integer(QStringLiteral("ID_CELULA"));
    return out;
}

int criar(Database& db)
{
    // A clash on the number is retried with a fresh MAX; tentativa runs from 0 to 20, so there are
    // at most 21 tries before the error reaches the caller.
    for (int tentativa = 0;; ++tentativa) {
        try {
            return retryOnConflict(naoFeito, [&] {
                Transaction tx(db);
                // COALESCE makes the first cell 1 on an empty table; with cells 1, 2 and 5 the new
                // one is 6.
                Sql q(QStringLiteral("SELECT COALESCE(MAX(ID_CELULA), 0) + 1 AS N FROM CELULA"), db);
                q.exec();
                q.next();
                const int n = q.integer(QStringLiteral("N"));
                // The unique (cell, member) key refuses a number another workstation took meanwhile.
                Sql(QStringLiteral("INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (:C, :F)"), db)
                    .bind(QStringLiteral("C"), n)
                    .bind(QStringLiteral("F"), placeholder())
                    .exec();
                tx.commit();
                return n;
            }, db);
        } catch (const SqlError& e) {
            // Any other error, or one raised while db is still inside an open transaction, is
            // rethrown at once rather than retried.
            if (!chaveRepetida(e) || tentativa >= 20 || db.inTransaction())
                throw;
        }
    }
}

void excluir(int celula, Database& db)
{
    Transaction tx(db);
    Sql(QStringLiteral("DELETE FROM CELULA WHERE ID_CELULA = :C"), db).bind(QStringLiteral("C"), celula).exec();
    tx.commit();
}

bool incluirMembro(int celula, const QString& idFuncionario, Database& db)
{
    return retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        // Members move one at a time: an employee joins one cell only, and a cell's last
        // member and its placeholder are never both gone.
        serializeCheck(QStringLiteral("CELULA"), db);
        Sql ja(QStringLiteral("SELECT COUNT(*) AS N FROM CELULA WHERE ID_FUNCIONARIO = :F"), db);
        ja.bind(QStringLiteral("F"), idFuncionario).exec();
        ja.next();
        // Committing before returning false ends the transaction, which has only read.
        if (ja.integer(QStringLiteral("N")) > 0) {
            tx.commit();
            return false;
        }
        // The placeholder is deleted before the member is inserted, inside the same transaction;
        // when the cell already had real members the delete removes nothing.
        Sql(QStringLiteral("DELETE FROM CELULA WHERE ID_CELULA = :C AND ID_FUNCIONARIO = :F"), db)
            .bind(QStringLiteral("C"), celula)
            .bind(QStringLiteral("F"), placeholder())
            .exec();
        Sql(QStringLiteral("INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (:C, :F)"), db)
            .bind(QStringLiteral("C"), celula)
            .bind(QStringLiteral("F"), idFuncionario)
            .exec();
        tx.commit();
        return true;
    }, db);
}

void retirarMembro(int celula, const QString& idFuncionario, Database& db)
{
    retryOnConflict(naoFeito, [&] {
        Transaction tx(db);
        serializeCheck(QStringLiteral("CELULA"), db);
        Sql(QStringLiteral("DELETE FROM CELULA WHERE ID_CELULA = :C AND ID_FUNCIONARIO = :F"), db)
            .bind(QStringLiteral("C"), celula)
            .bind(QStringLiteral("F"), idFuncionario)
            .exec();
        // The employees the cell's list shows (as membros below).
        Sql resta(QStringLiteral("SELECT COUNT(*) AS N FROM CELULA C JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = C.ID_FUNCIONARIO "
                                 "WHERE C.ID_CELULA = :C AND C.ID_FUNCIONARIO <> '000.000.000-00' "
                                 "AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_FUNCIONARIO = F.ID_FUNCIONARIO)"),
                  db);
        resta.bind(QStringLiteral("C"), celula).exec();
        resta.next();
        // Zero means only the placeholder or members listed in ANULACAO remain; UPDATE OR INSERT
        // MATCHING the pair then adds the placeholder without a second row when it is already
        // there.
        if (resta.integer(QStringLiteral("N")) == 0)
            Sql(QStringLiteral("UPDATE OR INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (:C, :F) "
                               "MATCHING (ID_CELULA, ID_FUNCIONARIO)"),
                db)
                .bind(QStringLiteral("C"), celula)
                .bind(QStringLiteral("F"), placeholder())
                .exec();
        tx.commit();
    }, db);
}

Sql membros(int celula, Database& db)
{
    // The query is executed here and returned for the caller to step through with next().
    Sql q(QStringLiteral("SELECT F.ID_FUNCIONARIO, F.NOME FROM CELULA C JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = C.ID_FUNCIONARIO "
                         "WHERE C.ID_CELULA = :C AND C.ID_FUNCIONARIO <> '000.000.000-00' "
                         "AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_FUNCIONARIO = F.ID_FUNCIONARIO) "
                         "ORDER BY F.NOME, F.ID_FUNCIONARIO"),
          db);
    q.bind(QStringLiteral("C"), celula).exec();
    return q;
}

Sql semCelula(Database& db)
{
    // COALESCE treats a NULL DEMITIDO as not dismissed, and any employee with a row in CELULA is
    // left out.
    Sql q(QStringLiteral("SELECT F.ID_FUNCIONARIO, F.NOME FROM FUNCIONARIO F "
                         "WHERE F.ID_FUNCIONARIO <> '000.000.000-00' AND COALESCE(F.DEMITIDO, 'N') <> 'S' "
                         "AND NOT EXISTS (SELECT 1 FROM ANULACAO ANL WHERE ANL.ID_FUNCIONARIO = F.ID_FUNCIONARIO) "
                         "AND NOT EXISTS (SELECT 1 FROM CELULA C WHERE C.ID_FUNCIONARIO = F.ID_FUNCIONARIO) "
                         "ORDER BY F.NOME, F.ID_FUNCIONARIO"),
          db);
    q.exec();
    return q;
}

} // namespace Celulas
