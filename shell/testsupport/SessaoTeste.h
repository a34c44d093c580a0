#pragma once
// The logged-in user of a test's session. Lives with the shell, whose session it is; the
// common test support (databases, rows, modal screens) knows nothing of it.
//
// Header only.

#include "Sessao.h"
#include "TestHelpers.h"

// ADMIN is logged in, with the register rights (include, alter, delete, consult, print)
// all given or all taken away. The rest of the session is left as it is.
inline void todosOsDireitos(bool sim = true)
{
    Sessao& s = Sessao::atual();
    s.usuario = "ADMIN";
    s.INCLUI = s.ALTERA = s.EXCLUI = s.CONSULTA = s.IMPRIME = sim;
}

// ADMIN is logged in with every right, on a normal workstation named ESTACAO1, the session
// otherwise cleared and the parameters read: what a test that goes over every screen needs.
inline void entrarComTodosOsDireitos()
{
    Sessao& s = Sessao::atual();
    s.limpar();
    s.usuario = QStringLiteral("ADMIN");
    s.idUsuario = contar("SELECT ID_USUARIO FROM USUARIO WHERE LOGIN = 'ADMIN'");
    s.INCLUI = s.ALTERA = s.EXCLUI = s.CONSULTA = s.IMPRIME = s.UTILITARIOS = s.PARAMETROS = s.MOVIMENTOS =
        s.USUARIOS = s.ACESSO_TOTAL = s.RELATORIOS_PARTIC = true;
    s.auxTipoPC = QStringLiteral("NORMA");
    s.auxNomePC = QStringLiteral("ESTACAO1");
    tParametros().carregar();
}
