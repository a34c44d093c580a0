/*
 * Turns the session's rights into what a list screen may do, and into yes-or-no checks for
 * printing and payments that name each refusal to the user before returning false.
 */
#include "Permissoes.h"

#include "Dialogs.h"

PermissoesTela PermissaoTela(bool listaTemLinhas, const Sessao& s)
{
    PermissoesTela p;
    p.incluir = s.INCLUI;
    p.alterar = s.ALTERA && listaTemLinhas;
    p.excluir = s.EXCLUI && listaTemLinhas;
    return p;
}

QString msgSemPermissao(const QString& acao)
{
    return QStringLiteral("Usuário sem Permissão para ") + acao + u'!';
}

bool podeImprimir(const Sessao& s)
{
    return confereDireito(s.IMPRIME, QStringLiteral("Imprimir Relatórios"));
}

bool podeRegistrarPagamento(const Sessao& s)
{
    // && stops at the first missing right, so at most one refusal is shown.
    return confereDireito(s.INCLUI, QStringLiteral("Incluir")) && confereDireito(s.ALTERA, QStringLiteral("Alterar"));
}

bool confereDireito(bool direito, const QString& acao)
{
    if (direito)
        return true;
    showMessage(msgSemPermissao(acao));
    return false;
}
