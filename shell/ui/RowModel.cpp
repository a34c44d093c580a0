#include "RowModel.h"

#include <QLocale>
#include <algorithm>

RowModel::RowModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void RowModel::setColunas(const QList<ColunaGrade>& colunas)
{
    beginResetModel();
    m_colunas = colunas;
    m_linhas.clear();
    m_colOrdem = -1;
    m_direcoesAnteriores.clear();
    endResetModel();
}

int RowModel::colunaDoCampo(const QString& campo) const
{
    for (int i = 0; i < m_colunas.size(); ++i)
        if (m_colunas[i].campo.compare(campo, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void RowModel::carregar(const Sql& q)
{
    beginResetModel();
    m_linhas.clear();
    m_colOrdem = -1;
    m_direcoesAnteriores.clear();
    Sql& cursor = const_cast<Sql&>(q);
    const int posicao = cursor.row();
    cursor.first();
    if (cursor.rowCount() > 0) {
        do {
            QVector<QVariant> linha(m_colunas.size());
            for (int c = 0; c < m_colunas.size(); ++c) {
                const ColunaGrade& col = m_colunas[c];
                if (col.tipo == ColunaGrade::Calculada)
                    continue;
                if (col.tipo == ColunaGrade::Dinheiro || col.tipo == ColunaGrade::Quantidade)
                    linha[c] = cursor.isNull(col.campo) ? QVariant() : QVariant::fromValue<qlonglong>(cursor.money(col.campo).units());
                else if (col.tipo == ColunaGrade::Texto)
                    linha[c] = cursor.isNull(col.campo) ? QVariant() : QVariant(cursor.text(col.campo));
                else
                    linha[c] = cursor.value(col.campo);
            }
            m_linhas.append(linha);
        } while (cursor.next());
    }
    cursor.seek(posicao);
    endResetModel();
}

void RowModel::limpar()
{
    beginResetModel();
    m_linhas.clear();
    endResetModel();
}

int RowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_linhas.size();
}

int RowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colunas.size();
}

QString RowModel::formatar(const QVariant& v, ColunaGrade::Tipo t) const
{
    if (v.isNull())
        return {};
    switch (t) {
    case ColunaGrade::Dinheiro:
        return Money::fromUnits(v.toLongLong()).format();
    case ColunaGrade::Quantidade:
        return Money::fromUnits(v.toLongLong()).format(3);
    case ColunaGrade::Data:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case ColunaGrade::Hora:
        return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    default:
        return v.toString();
    }
}

QVariant RowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_linhas.size() || index.column() >= m_colunas.size())
        return {};
    const ColunaGrade& col = m_colunas[index.column()];
    if (role == Qt::DisplayRole) {
        if (col.tipo == ColunaGrade::Calculada) {
            auto it = m_calculos.find(col.campo);
            return it != m_calculos.end() ? QVariant((*it)(index.row())) : QVariant();
        }
        return formatar(m_linhas[index.row()][index.column()], col.tipo);
    }
    if (role == Qt::TextAlignmentRole) {
        switch (col.tipo) {
        case ColunaGrade::Inteiro:
        case ColunaGrade::Dinheiro:
        case ColunaGrade::Quantidade:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return {};
}

QVariant RowModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_colunas.size())
        return m_colunas[section].titulo;
    return QAbstractTableModel::headerData(section, o, role);
}

QVariant RowModel::valor(int row, const QString& campo) const
{
    const int c = colunaDoCampo(campo);
    if (row < 0 || row >= m_linhas.size() || c < 0)
        return {};
    return m_linhas[row][c];
}

QString RowModel::texto(int row, const QString& campo) const
{
    const int c = colunaDoCampo(campo);
    if (c < 0)
        return {};
    return data(index(row, c)).toString();
}

Money RowModel::dinheiro(int row, const QString& campo) const
{
    return Money::fromUnits(valor(row, campo).toLongLong());
}

int RowModel::inteiro(int row, const QString& campo) const
{
    return valor(row, campo).toInt();
}

int RowModel::linhaDaChave(const QString& campo, const QString& chave) const
{
    const int c = colunaDoCampo(campo);
    if (c < 0 || chave.isEmpty())
        return -1;
    for (int r = 0; r < m_linhas.size(); ++r)
        if (m_linhas[r][c].toString() == chave)
            return r;
    return -1;
}

bool RowModel::OrdenaDataSetGrid(int coluna)
{
    if (coluna < 0 || coluna >= m_colunas.size() || m_colunas[coluna].tipo == ColunaGrade::Calculada)
        return false;
    Qt::SortOrder dir = Qt::AscendingOrder;
    if (coluna == m_colOrdem)
        dir = m_direcao == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else if (m_direcoesAnteriores.contains(coluna))
        dir = m_direcoesAnteriores.value(coluna);
    const ColunaGrade::Tipo tipo = m_colunas[coluna].tipo;
    auto menor = [coluna, tipo](const QVector<QVariant>& a, const QVariant& bv) {
        const QVariant& av = a[coluna];
        if (av.isNull() != bv.isNull())
            return av.isNull();
        if (av.isNull())
            return false;
        switch (tipo) {
        case ColunaGrade::Inteiro:
        case ColunaGrade::Dinheiro:
        case ColunaGrade::Quantidade:
            return av.toLongLong() < bv.toLongLong();
        case ColunaGrade::Data:
            return av.toDate() < bv.toDate();
        case ColunaGrade::Hora:
            return av.toTime() < bv.toTime();
        default:
            return QString::localeAwareCompare(av.toString(), bv.toString()) < 0;
        }
    };
    beginResetModel();
    std::stable_sort(m_linhas.begin(), m_linhas.end(), [&](const QVector<QVariant>& a, const QVector<QVariant>& b) {
        return dir == Qt::AscendingOrder ? menor(a, b[coluna]) : menor(b, a[coluna]);
    });
    m_colOrdem = coluna;
    m_direcao = dir;
    m_direcoesAnteriores[coluna] = dir;
    endResetModel();
    return true;
}
