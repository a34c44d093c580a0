#pragma once
// Rights gating of list screens: include by INCLUI; alter and delete by ALTERA and EXCLUI,
// and only when the list has rows.

#include "Sessao.h"

struct PermissoesTela {
    bool incluir = false;
    bool alterar = false;
    bool excluir = false;
};

PermissoesTela PermissaoTela(bool listaTemLinhas, const Sessao& s = Sessao::atual());
