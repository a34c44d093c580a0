#pragma once
// What the statement (Sql.cpp) and the connection (Database.cpp) share inside the SQL layer;
// no other file includes it.

#include <QElapsedTimer>
#include <QString>

class QSqlError;

namespace SqlInterno {

// A call into the SQL layer: the time counts when no other call of it is running on the thread
// (a statement's own transaction is inside the statement's time).
class NoBanco {
public:
    NoBanco();
    ~NoBanco();
    NoBanco(const NoBanco&) = delete;
    NoBanco& operator=(const NoBanco&) = delete;

private:
    QElapsedTimer t;
};

// One more point of the operation for the test fault injection (see FalhaInjetada.h): a
// statement that ran, or a commit about to be made.
void pontoDeFalha();
// The database's own words of an error.
QString dbMessage(const QSqlError& e);
// A connection opened or closed (the statements' time watch starts again from it).
void contarAbertura();

} // namespace SqlInterno
