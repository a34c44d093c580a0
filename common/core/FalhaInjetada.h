#pragma once
// Test fault injection: a process that kills itself in the middle of an operation, so that a
// test can show what a power cut or a killed program leaves in the database.
//
// Inert in normal use. The SQL layer counts its points (each statement just after it has run,
// and each transaction just before its commit); when ORVALITH_FALHA_NO_COMANDO=N (N >= 1) is
// set, the process ends itself with SIGKILL on reaching the N-th point. The count runs from
// the process start, or from the last recomecar().
//
// Only the SQL layer (Sql.cpp) and the fault tests include this header.

namespace FalhaInjetada {

// Zeroes the count and reads ORVALITH_FALHA_NO_COMANDO again (a test child sets it just
// before the operation under test, after preparing what the operation needs).
void recomecar();
// The points counted since the process start or the last recomecar().
int pontos();

} // namespace FalhaInjetada
