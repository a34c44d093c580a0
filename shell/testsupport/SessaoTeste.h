#pragma once
// The logged-in user of a test's session. Lives with the shell, whose session it is; the
// common test support (databases, rows, modal screens) knows nothing of it.
//
// Header only.

#include "Sessao.h"

// ADMIN is logged in, with the register rights (include, alter, delete, consult, print)
// all given or all taken away. The rest of the session is left as it is.
inline void todosOsDireitos(bool sim = true)
{
    Sessao& s = Sessao::atual();
    s.usuario = "ADMIN";
    s.INCLUI = s.ALTERA = s.EXCLUI = s.CONSULTA = s.IMPRIME = sim;
}
