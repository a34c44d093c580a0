#pragma once
// The rows of a list screen: a table model fed by the screen's core queries. Sorting by a
// column follows the grids' habit (first choice ascending, again on the same column flips,
// returning to a column sorted before keeps the direction it had).
//
// Two ways to fill it:
// - carregar(Sql): every row of an executed statement, sorted here in memory. For short
//   lists (pickers, parameters, a product's links).
// - abrir(ListQuery): a list of a growing table (audit log, orders, receivables, customers,
//   cash movements). The model keeps the statement open and reads it a page at a time as
//   the grid scrolls (canFetchMore/fetchMore), so the list opens in the same time whatever
//   the table's size; sorting by a column reruns the statement with that column first in
//   its ORDER BY (the column's position in the select list, never a typed text), the list's
//   own order after it. linhaDaChave reads on until it finds the key, so keeping the row
//   across a reopen still lands on it. A core function gives the ListQuery:
//
//       ListQuery Pedidos::lista(const Filtro& f)
//       {
//           ListQuery q;
//           q.select = "SELECT P.ID_PEDIDO, P.DATA_PEDIDO, C.NOME FROM PEDIDO P ... WHERE P.DATA_PEDIDO >= :DESDE";
//           q.bind = [f](Sql& s) { s.bind("DESDE", f.desde); };
//           q.order = "P.DATA_PEDIDO, P.ID_PEDIDO";   // the list's own order, ending on the key
//           return q;
//       }
//
//   and the screen's carregarLista() calls modelo()->abrir(Pedidos::lista(filtro)). A
//   search is another ListQuery given to abrir(). Every column the grid names must be in
//   the select list (calculated columns aside).

#include "Money.h"
#include "Sql.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <optional>

struct ColunaGrade {
    enum Tipo { Texto, Inteiro, Dinheiro, Quantidade, Data, Hora, Calculada };
    QString campo;         // column of the query (or a name for a calculated column)
    QString titulo;        // header caption
    Tipo tipo = Texto;
    int largura = 100;     // pixels
};

class RowModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowModel(QObject* parent = nullptr);

    void setColunas(const QList<ColunaGrade>& colunas);
    const QList<ColunaGrade>& colunas() const { return m_colunas; }
    int colunaDoCampo(const QString& campo) const;

    // Replaces the rows with a query's result (every column the grid names must be in it).
    // Sorting is forgotten, as a reopened list returns to its own order.
    void carregar(const Sql& q);
    // The same in two steps, for a statement read on another thread: ler() makes its rows into
    // the grid's cells there (it reads only the columns, set once when the screen is built),
    // carregar() shows them on the window's thread. Throws SqlError as carregar(Sql).
    class Lidas;
    Lidas ler(const Sql& q) const;
    void carregar(Lidas lidas);
    // Streams a list (see above): the first page now, the rest as the grid asks. Sorting is
    // forgotten unless ordenarAoAbrir chose the column the list opens sorted by. Throws SqlError.
    void abrir(const ListQuery& consulta);
    // As abrir(), when the statement gives at least one row; else the list shown stays as
    // it was and false is returned (a search that finds nothing keeps the list). Throws SqlError.
    bool abrirSeHouver(const ListQuery& consulta);
    // The next abrir() opens sorted ascending by this grid column, in one statement (a list
    // whose saved order is another column than its own). carregar() ignores it.
    void ordenarAoAbrir(int coluna) { m_ordemAoAbrir = coluna; }
    bool transmitindo() const { return m_cursor != nullptr || m_consulta.has_value(); }
    void limpar();

    static constexpr int TamanhoPagina = 200;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Calculated columns get their text from the screen.
    using Calculo = std::function<QString(int row)>;
    void setCalculo(const QString& campo, Calculo f) { m_calculos[campo] = std::move(f); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation o, int role = Qt::DisplayRole) const override;

    QVariant valor(int row, const QString& campo) const;
    QString texto(int row, const QString& campo) const;   // as shown
    Money dinheiro(int row, const QString& campo) const;
    int inteiro(int row, const QString& campo) const;
    // The row whose key column equals the key exactly, or -1. A streamed list reads on
    // until the key is found or its rows end.
    int linhaDaChave(const QString& campo, const QString& chave) const;
    // The first row for which achou(row) holds, or -1; a streamed list reads on as linhaDaChave.
    int procurarLinha(const std::function<bool(int row)>& achou) const;

    // Sorts by a grid column; calculated columns are left alone. Returns false when nothing sorted.
    bool OrdenaDataSetGrid(int coluna);
    int colunaOrdenada() const { return m_colOrdem; }

    // How a Data and a Hora cell are shown: dd/MM/yyyy, HH:mm:ss (empty when there is none).
    static QString textoData(const QVariant& v);
    static QString textoHora(const QVariant& v);
    Qt::SortOrder direcao() const { return m_direcao; }

private:
    // Rows of cells in one block, a row after another: a page is one allocation, not one a row.
    struct Celulas {
        QVector<QVariant> valores;
        int largura = 0;   // cells a row
        int linhas = 0;
        const QVariant& at(int linha, int coluna) const { return valores[qsizetype(linha) * largura + coluna]; }
        // A new row of empty cells at the end.
        QVariant* novaLinha();
        void limpar(int cadaLinha);
    };

public:
    class Lidas {
        friend class RowModel;
        Celulas celulas;
    };

private:
    QString formatar(const QVariant& v, ColunaGrade::Tipo t) const;
    template <typename Fonte> void lerLinha(const Fonte& f, const QVector<int>& indices, Celulas& destino) const;
    template <typename Fonte> QVector<int> indicesDe(const Fonte& f) const;
    // A statement opened in a given order with its first page read, not yet shown.
    struct Abertura {
        std::unique_ptr<SqlCursor> cursor;
        QVector<int> indices;
        Celulas linhas;
    };
    Abertura abrirCursor(const ListQuery& consulta, int coluna, Qt::SortOrder direcao) const;
    void lerPagina(Abertura& a) const;
    void mostrar(Abertura& a);
    bool abrirLista(const ListQuery& consulta, bool manterSeVazia);
    QList<ColunaGrade> m_colunas;
    Celulas m_linhas;
    QHash<QString, Calculo> m_calculos;
    int m_colOrdem = -1;
    Qt::SortOrder m_direcao = Qt::AscendingOrder;
    QHash<int, Qt::SortOrder> m_direcoesAnteriores;
    // A streamed list: its statement, the open cursor and where each grid column is in it.
    std::optional<ListQuery> m_consulta;
    std::unique_ptr<SqlCursor> m_cursor;
    QVector<int> m_indicesCursor;
    int m_ordemAoAbrir = -1;
};
