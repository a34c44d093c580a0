#pragma once
// The main window's alerts tree: what needs attention today, in ten sections under a
// heading with the date. Receivable and payable instalments due, customers who haven't
// bought for PARAMETROS.AVISO_CLIENTES days, orders whose delivery is due (only when sales
// are not delivered automatically), raw materials at their warning level, overdue cheques,
// service orders and production batches not concluded (these three only in a shop that
// manufactures), and employee and royalty payments due.
//
// Deleted records (ANULACAO marks and EXCLUIDO flags) never alert. Every section with rows
// sets the alerts flag, which shows the alerts icon.
//
// Building the tree only counts each section's rows (or, for the customers without purchases,
// whose node shows no count, asks whether there is one); a section's lines are read when its
// node is opened (linhas), so the tree stays quick however many instalments are overdue.

#include "Clock.h"
#include "Sql.h"
#include "TrabalhoDeFundo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Parametros;
class QObject;

namespace ArvoreAlertas {

struct Consulta; // a section's statement and how its rows become lines

struct Secao {
    QString titulo;     // the section's node ("Contas a Receber (3)")
    int quantidade = 0; // its rows; a section whose node shows no count: 1 when it has any
    std::shared_ptr<const Consulta> consulta;
};

struct Arvore {
    QString raiz;           // "------------------------- Alertas para Hoje (dd/mm/yyyy) -------------------------"
    QList<Secao> secoes;    // in the order of the tree, only those the parameters show
    bool alertas = false;   // something to see: the alerts icon is shown
};

// Counts every section for the day `hoje`, following the parameters (AVISO_CLIENTES,
// ENTREGA_AUTO, UTILIZAR_PRODUCAO). Throws SqlError.
Arvore montar(const Parametros& p, const QDate& hoje = Clock::today(), Database& db = Database::session());

// The section's lines, one per row, in the tree's order, read now. Throws SqlError.
QStringList linhas(const Secao& secao, Database& db = Database::session());

// The tree counted on a thread of its own, on a connection of its own to the database the
// session's connection is open on, so that the window that asks for it goes on answering the
// user meanwhile: the counts of a big store take a good part of a second. Each montar() starts
// one count; its result reaches `pronta` on the thread of `contexto` (through its event loop,
// while `contexto` lives). Destroying the object waits for the counts still running.
class Montador {
public:
    struct Resultado {
        Arvore arvore;
        QString erro;             // the database's refusal, for the user
        bool semConexao = false;  // no second connection could be opened: nothing was counted
    };
    void montar(const Parametros& p, const QDate& hoje, const Database& db, QObject* contexto,
                std::function<void(const Resultado&)> pronta);
    // Counts started and not yet handed over to their `pronta`.
    bool emAndamento() const { return m_fundo.emAndamento(); }

    // Runs on the counting thread before it reads anything (tests hold the count there).
    static std::function<void()>& antesDeContar();

private:
    TrabalhoDeFundo m_fundo;
};

} // namespace ArvoreAlertas
