#pragma once
// The benchmark's measuring (main.cpp), shared by the files that add loads. Each load is run
// --runs times through the program's own path and as its SQL alone; the median, the ratio
// and the peak memory are printed as one line of the table.

#include "Sql.h"

#include <QDate>
#include <QElapsedTimer>
#include <QList>
#include <QPair>
#include <QString>
#include <QTextStream>
#include <QTimer>
#include <QVariant>

#include <functional>
#include <utility>

struct ConnectionSettings;
class ReportForm;

extern QTextStream saida;

using Valores = QList<QPair<QString, QVariant>>;

// Whether --only lets this load run.
bool medirCarga(const QString& nome);

// The SQL alone: prepared, bound, every value of every row read (or of the first `limite`
// rows), forward only. Returns the rows read.
qint64 sqlPuro(Database& db, const QString& texto, const Valores& valores, qint64 limite = -1);

// A list whose program path is a core function returning its query (the grid's model loads
// it whole), compared with its SQL bound with `valores`.
void lista(const QString& nome, const std::function<Sql()>& programa, const Valores& valores = {});
// A statement written by hand for the same rows as a load, in another way: its first page
// is measured with the load's and the program's time is compared with it on a line of its own.
struct Mao {
    QString rotulo;
    QString texto;
};

// A list that streams: its first page and first screen against its SQL's first page (and
// against each statement written by hand, when given).
void lista(const QString& nome, const std::function<ListQuery()>& programa, const Valores& valores = {},
           const QList<Mao>& maos = {});

// The window's thread as its user feels it, from now on: a timer of 1 ms notes each pass of
// this thread through its event loop, and the longest gap between two (or since the start) is
// the window's longest block.
class VigiaDaJanela {
public:
    VigiaDaJanela();
    double maiorBloqueio() const;   // seconds, up to now

private:
    QElapsedTimer m_relogio;
    qint64 m_ultimo = 0;
    qint64 m_maior = 0;
    QTimer m_tique;
};

// A program side that times itself (a form's reads within its opening, say) gives its time
// here in each run; otherwise the run's whole time counts.
void tempoDaExecucao(double segundos);

// Any other load: its bare side as a function (or none), or as SQL text run bare.
void carga(const QString& nome, const std::function<qint64()>& programa, const std::function<qint64()>& puro,
           const QString& plano = {});
void carga(const QString& nome, const std::function<qint64()>& programa, const QString& texto = {},
           const Valores& valores = {});

// The sales side's loads (BenchVendas.cpp); the overdue marks and the login are also measured
// on `diaDoPrograma`, a day after the fixture's last.
void medirVendas(const ConnectionSettings& s, const QDate& diaDoPrograma);
// A register's statement read bare: the best hand statements for what the register shows.
qint64 extratoBare(int idCaixa);

// "Imprimir" on a report screen shown with its options set, until the first page is drawn in
// the program's preview (or, `inteira`, until the whole report is there): its pages and seconds
// (BenchRelatorios.cpp).
std::pair<qint64, double> primeiraPaginaNaVisualizacao(ReportForm& f, bool inteira);
// The other long reports: their builders alone and their first page from "Imprimir"
// (BenchRelatorios.cpp), over the fixture's year from `inicio` to `hoje`.
void medirRelatorios(const QDate& inicio, const QDate& hoje);

// The back office's loads: payables, purchases, production, staff and time clock (BenchFabrica.cpp).
void medirFabrica(Database& db);

// Opening the forms that offer the customers in a pick list (BenchFormularios.cpp).
void medirFormularios(Database& db);
