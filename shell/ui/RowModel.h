#pragma once
// The rows of a list screen: a table model fed by the screen's core queries. Sorting by a
// column follows the grids' habit (first choice ascending, again on the same column flips,
// returning to a column sorted before keeps the direction it had).

#include "Money.h"
#include "Sql.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVariant>
#include <QVector>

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
    void limpar();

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
    // The row whose key column equals the key exactly, or -1.
    int linhaDaChave(const QString& campo, const QString& chave) const;

    // Sorts by a grid column; calculated columns are left alone. Returns false when nothing sorted.
    bool OrdenaDataSetGrid(int coluna);
    int colunaOrdenada() const { return m_colOrdem; }
    Qt::SortOrder direcao() const { return m_direcao; }

private:
    QString formatar(const QVariant& v, ColunaGrade::Tipo t) const;
    QList<ColunaGrade> m_colunas;
    QVector<QVector<QVariant>> m_linhas;
    QHash<QString, Calculo> m_calculos;
    int m_colOrdem = -1;
    Qt::SortOrder m_direcao = Qt::AscendingOrder;
    QHash<int, Qt::SortOrder> m_direcoesAnteriores;
};
