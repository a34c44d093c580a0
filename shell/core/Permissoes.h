#pragma once
// Rights gating of list screens: include by INCLUI; alter and delete by ALTERA and EXCLUI,
// and only when the list has rows.
//
// Commands that change the whole installation take their own right, checked where the
// screen opens and again when the command runs: the parameters editor PARAMETROS, backup
// and restore UTILITARIOS (a restore replaces the whole database).

#include "Sessao.h"

struct PermissoesTela {
    bool incluir = false;
    bool alterar = false;
    bool excluir = false;
};

PermissoesTela PermissaoTela(bool listaTemLinhas, const Sessao& s = Sessao::atual());

// The refusal of a command: "Usuário sem Permissão para " + acao + "!".
QString msgSemPermissao(const QString& acao);
// True when `direito` is held; otherwise the user is told msgSemPermissao(acao) and nothing else.
bool confereDireito(bool direito, const QString& acao);

// Every printout (reports, notes, receipts, letters, statements, sheets) needs the right to
// print reports, asked before anything is written or built: true when the user holds it;
// otherwise "Usuário sem Permissão para Imprimir Relatórios!" is told and false given.
bool podeImprimir(const Sessao& s = Sessao::atual());

// Whether the user may register a payment or a receipt of an account (payables and
// receivables alike): it is written through the account's entry form opened to alter it, a
// payment included, so both the right to include and the right to alter are asked; a missing
// one is named to the user and nothing is opened.
bool podeRegistrarPagamento(const Sessao& s = Sessao::atual());
