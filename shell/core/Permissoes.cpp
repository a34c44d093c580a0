#include "Permissoes.h"

PermissoesTela PermissaoTela(bool listaTemLinhas, const Sessao& s)
{
    PermissoesTela p;
    p.incluir = s.INCLUI;
    p.alterar = s.ALTERA && listaTemLinhas;
    p.excluir = s.EXCLUI && listaTemLinhas;
    return p;
}
