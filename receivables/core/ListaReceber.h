#pragma once
// The receivables browser's data: which receivables it lists (normal list, the pop-up views,
// the filter panel's searches), whether one may be deleted, and the deletion itself, which
// takes back out of the open register exactly the money the receivable's lines brought in.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ListaReceber {

// What the grid shows.
enum class Visao {
    Normal,      // receivables that are not store-credit accounts
    Todas,       // every receivable, store-credit accounts included
    Recebidas,   // with at least one line paid
    AReceber,    // with at least one line unpaid
    Busca,       // the filter panel's search (see Busca)
};

// The filter panel's options, in the order of its radio buttons.
enum class Campo { Codigo, Descricao, Valor, Cliente };
struct CampoBusca {
    Campo campo;
    QString nome;     // objectName of its radio button
    QString titulo;   // caption, also in the audit row
};
const QList<CampoBusca>& camposBusca();
inline constexpr int TamanhoBusca = 20;

struct Selecao {
    Visao visao = Visao::Normal;
    Campo campo = Campo::Codigo;
    QString texto;    // Código, Descrição, Valor (as typed, '1.234,56'); the customer key for Cliente
};

// The list of a selection, ordered by ID_RECEBER, streamed by the grid: ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE,
// ID_PEDIDO, CONSUMIDOR, CREDIARIO, EXCLUIDO, SITUACAO, DESCONTO and CLIENTE (the customer's
// name, empty for a customer in the recycle bin). Receivables deleted by their flag are never
// listed, nor a receivable still being entered (its row holds only its number). A search with
// an empty text (or "0,00" for Valor) lists every receivable.
ListQuery lista(const Selecao& s);

// "Atraso", "A Vencer", "OK" for the status letters; empty otherwise.
QString auxStatus(const QString& situacao);

// The row rule of deletion: a receivable of a sale (idPedido not NULL) is never deleted here;
// another one only while none of its lines was settled on a day other than today (lines not
// settled don't count).
bool regraExclusao(bool temPedido, const QList<QDate>& baixas, const QDate& hoje);
// The same rule read from the database for one receivable; false for one not listed, and
// false when a line was settled in a register before the open one (a closed shift of today):
// that register's statement keeps its entry.
bool podeExcluir(int idReceber, Database& db = Database::session());
// Whether the receivable has a line still unpaid (DATA_PAG empty).
bool temLinhaAPagar(int idReceber, Database& db = Database::session());

enum class Exclusao {
    Excluida,
    NaoEncontrada,   // deleted meanwhile (or never listed)
    Recusada,        // the row rule refuses it (a sale's, or a line settled on an earlier day or register)
    CaixaRecusou,    // the open register could not give the money back; the user was told
    ChequeFora,      // a line's cheque was cleared, passed on, returned or deleted in the cheque register
};


// Deletes a receivable in one transaction: each line settled today gives its money back by
// its payment kind (cash through ControleCaixa; a card from its balance, or, with automatic
// withdrawal, by deleting that receipt's own "Retirada Automática" row; a cheque from the
// cheque balance), each line's cheque is deleted, the lines are deleted, the receivable is
// flagged EXCLUIDO = 'S', the customer's and the receivable's status are recomputed, and the
// audit row "Excluiu Conta a Receber de Código -> <n> (<descrição>)" is written. A receivable
// one of whose cheques is no longer in hand (ChequeFora) is not deleted. When any step is
// refused nothing at all changes.
Exclusao excluir(int idReceber, Database& db = Database::session());

} // namespace ListaReceber
