#pragma once
// The seven alert lists: what needs attention today. Payables and receivables due today or
// overdue, uncleared cheques, raw materials at or below their warning level, undelivered
// orders, employee payments due, and production batches not concluded.
//
// Each list has one default statement (today's date bound from the clock where it takes
// one) and the searches of its filter panel. The screens (TFrm<Topic>Consulta) show them;
// the main window's pending-items notice counts them through contarAlerta, which counts
// the rows of the very same statements in the database.

#include "Clock.h"
#include "Sql.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

enum class TipoAlerta {
    Pagar,            // TFrmPagarConsulta
    Receber,          // TFrmReceberConsulta
    Cheques,          // TFrmChequesConsulta
    FinalEstoque,     // TFrmFinalEstoqueConsulta
    EntregaPedido,    // TFrmEntregaPedidoConsulta
    PagFuncionarios,  // TFrmPagFuncionariosConsulta
    Producao,         // TFrmProducaoConsulta
};

namespace Alertas {

// How a filter choice searches its column.
enum class Busca {
    Texto,   // the typed text anywhere in the column
    Codigo,  // the typed digits anywhere in the key, read as text
    Valor,   // the typed amount ('1.234,56'), compared as a number
    Data,    // the picked date, compared as a date
};

struct FiltroAlerta {
    QString nome;    // objectName of its radio button
    QString titulo;  // caption (also in the search's audit row)
    Busca busca = Busca::Texto;
};

struct DefinicaoAlerta {
    TipoAlerta tipo;
    QString tela;              // class name, the name the screen is registered under
    QString titulo;            // window title and title label
    QString campoChave;        // first column: the row kept across a reopen
    QString campoData;         // the date the days column counts from; empty: no days column
    QString campoDias;         // name of the days column ("atraso", "inicio"); empty: none
    QList<FiltroAlerta> filtros;
    QString itemMostrarTodas;  // the grid's pop-up item that reloads the default list
    QString textoAcesso;       // audit row when the screen is shown
    QString textoBusca;        // audit row of a search: this + choice caption + " -> " + typed text
    QString finalAviso;        // ending of the pending-items line (begins with ")")
    bool usaData = false;      // the default statement takes today's date
    bool temFiltroData = false;
};

// The seven, in the order of the pending-items notice.
const QList<TipoAlerta>& todos();
const DefinicaoAlerta& definicao(TipoAlerta tipo);

// The default list, with today's date (Clock::today()) where the statement takes one.
// Throws SqlError.
Sql consultar(TipoAlerta tipo, Database& db = Database::session());

// A search of the filter panel: the default rows narrowed by the choice `filtro` (index into
// definicao(tipo).filtros), in the list's search order (a date search keeps the database's
// order). Text and key choices look for the typed text anywhere in the column (an empty
// text keeps every row); the value choice compares the typed amount as a number (an empty
// text keeps every row); the date choice compares with `data`. std::nullopt when the text
// of a value choice is not an amount. Throws SqlError.
std::optional<Sql> pesquisar(TipoAlerta tipo, int filtro, const QString& texto, const QDate& data = {},
                             Database& db = Database::session());

// Rows of the default list (what the screen shows when it opens), counted with COUNT.
// Throws SqlError.
int contarAlerta(TipoAlerta tipo, Database& db = Database::session());

// The days column of a row whose date is `data`: d = hoje - data in whole days;
// d > 0 "Atraso de d dia(s)", d = 0 "Prazo para Hoje", d < 0 "Resta(m) -d dia(s) de Prazo";
// the production list words the first two "Inciciada a d dia(s) atrás" and "Iniciada Hoje".
// A row without a date (or a list without the column) gives the empty text.
QString textoDias(TipoAlerta tipo, const QDate& data, const QDate& hoje = Clock::today());

// One line of the pending-items notice: "AVISO --> Existe(m) (" + quantidade + ending.
QString linhaAviso(TipoAlerta tipo, int quantidade);
// The pending-items notice ("Aviso de Pendências"): one line for each list with rows, in
// the order of todos(), separated by line breaks; empty when nothing is pending.
// Throws SqlError.
QString textoAvisoPendencias(Database& db = Database::session());
// Shows the notice in one message box when something is pending (nothing otherwise);
// a database failure is shown as an error. Writes no audit row.
void AlertasLembretes();
// Runs on the thread that counts the notice away from the window, before it reads anything
// (tests hold the count there).
std::function<void()>& antesDeContarAviso();

} // namespace Alertas
