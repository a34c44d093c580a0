#pragma once
// Sales a crash left unfinished, and how each is finished or undone.
//
// A sale is in the journal VENDA_EM_PAGAMENTO from the transaction that confirms it until the
// transaction that records its payment (or its pre-sale) completes it; the journal row names
// the database attachment that confirmed it and, once the payment form took it, the
// receivable whose key row holds its payment lines (each line's money moves into the register
// as it is paid). While that attachment lives (it holds its mark, Database::marcarViva, which
// every workstation sees alike whatever its database login) the sale is being worked on; once
// it is gone (the program was killed, the machine switched off, or the form closed without
// paying and the program ended) the sale is unfinished:
//   - confirmed and unpaid: no receivable, or a key row without lines;
//   - payment interrupted: a key row (never confirmed) holding lines, some perhaps paid into
//     the register.
// listar() gives exactly these. Each is resolved by one call, in one transaction:
//   - concluir(): the sale is completed as a paid sale is: its receivable becomes the sale's
//     (the final consumer's, "(VENDA)", the order total); what was paid stays paid, what was
//     not is owed as one open line, so the lines add up to the sale's value; the commission
//     and royalty entries are written and the items leave ESTOQUE. A store-credit sale can't
//     be completed here (its customer and plan were never recorded), nor one without items
//     (a picked-up pre-sale that got them back): they are only reversed.
//   - estornar(): every paid line's money leaves the register by its kind, the lines, their
//     uncleared cheques and the key row go, and the order is annulled (ANULACAO). Refused
//     (PagoEmCaixaFechado) when a line was paid into a register closed since.
// Either removes the journal row; a sale another workstation resolved meanwhile, or whose
// attachment is alive again, is NaoEncontrada and nothing changes.
//
// Until then the day's statement shows the paid lines of an unfinished sale as entries of
// their sale ("(V) - (TV<booklet>) (C-VENDA NÃO CONCLUÍDA) -> (<kind>)"), never as a
// receivable without description; the register refuses to reverse them there.

#include "Money.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

namespace VendasInacabadas {

struct Linha {
    int id = 0;
    Money valor;
    QString forma;      // the kind it was paid in; empty while open
    QDate baixa;        // settled (its money in the register); invalid while open
    bool paga() const { return baixa.isValid(); }
};

struct Venda {
    int idPedido = 0;
    int idReceber = 0;      // the key row holding its payment lines; 0 when the payment never began
    QDate data;             // of the confirmation
    QTime hora;
    QString usuario;
    QString nomePC;
    int talao = 0;
    bool crediario = false;
    Money total;            // the order's items
    Money pago;             // its lines settled into the register
    QList<Linha> linhas;
    bool pagamentoIniciado() const { return !linhas.isEmpty(); }
    // One line for the list: "Venda 12 (Talão 12) de 10/03/2026 09:00:00 - ADMIN (CAIXA1): Total R$ 150,00 -
    // Pago no Caixa R$ 100,00".
    QString descricao() const;
};

// The unfinished sales, oldest first.
QList<Venda> listar(Database& db = Database::session());

enum class Resultado {
    Feito,
    NaoEncontrada,   // resolved elsewhere meanwhile, or being worked on again: nothing changed
    Recusada,        // the register refused to give cash back (the user was told): nothing changed
    SoEstorno,       // a store-credit sale, or one left without items: it can only be reversed
    PagoEmCaixaFechado, // estornar: a line was paid into a register closed since (its entry there
                        // stays): nothing changed; the sale is concluded, then deleted from the sales list
};
Resultado concluir(int idPedido, Database& db = Database::session());
Resultado estornar(int idPedido, Database& db = Database::session());
// What to tell the user after a call.
QString mensagem(Resultado r);

} // namespace VendasInacabadas
