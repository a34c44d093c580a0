#pragma once
// A program asked to end (SIGTERM: the system shutting down, a task manager; SIGINT: Ctrl+C)
// ends, whenever the request comes: before, while or after it connects to the database, with
// the main thread busy or idle. The signal is taken by the program's own handler, which only
// writes to a pipe; a thread of its own then shuts the database library down (every
// connection closed, each unfinished transaction undone by the engine) and ends the process
// by the signal's default action.
//
// The database library puts its own handlers for these signals in place when it first
// connects: Database::open() puts this program's back after every connection.

namespace FimPedido {

// Takes SIGTERM and SIGINT (again: safe to call any number of times). Called first thing in
// main(), before any other thread starts.
void instalar();

} // namespace FimPedido
