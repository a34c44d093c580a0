/*
 * Holds a grid's cells as one flat block of QVariants, filled either all at once from an executed
 * Sql statement or page by page from a cursor kept open on a ListQuery. indicesDe maps each grid
 * column to its position in the result, and lerLinha turns one result row into a row of cells.
 * carregar and abrirLista swap a new block in inside a model reset, while fetchMore appends later
 * pages as row insertions. Sorting either reruns the ListQuery ordered by the column's position in
 * its select list, learned through a process-wide cache of result columns, or reorders the block
 * in memory. setColunas must come first: later loads take their row width from it.
 */
#include "RowModel.h"

#include "Estilo.h"

#include <QApplication>
#include <QRegularExpression>
#include <QFontMetrics>
#include <algorithm>

#include <QLocale>
#include <QMutex>
#include <algorithm>
#include <numeric>

RowModel::RowModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

QVariant* RowModel::Celulas::novaLinha()
{
    valores.resize(valores.size() + largura);
    ++linhas;
    // Resizing appends null cells. With largura 4 and two rows, the size goes from 8 to 12 and the
    // pointer is data() + 8, valid until the block is resized again.
    return valores.data() + valores.size() - largura;
}

void RowModel::Celulas::limpar(int cadaLinha)
{
    valores.clear();
    largura = cadaLinha;
    linhas = 0;
}

void RowModel::setColunas(const QList<ColunaGrade>& colunas)
{
    beginResetModel();
    m_colunas = colunas;
    // A column is never narrower than its caption: the widths were drawn for a narrower font
    // than this machine's, and a cut caption ("ata de Abertu") tells the user nothing.
    const QFontMetrics fm(QApplication::font("QHeaderView"));
    // A phone column shows a mobile's number whole, "(31)99999-8888", whatever width it was
    // drawn with.
    static const QRegularExpression fone(QStringLiteral("^(FONE(_[0-9])?|FAX|CELULAR|TELEFONE|.+_FONE)$"));
    const QFontMetrics celula(QApplication::font("QTableView"));
    for (ColunaGrade& c : m_colunas) {
        if (c.largura <= 0)
            continue;
        // The 12 pixels are a margin around the caption: a column drawn at 80 whose caption
        // measures 90 becomes 102. Columns with width 0 or less are left as they are.
        c.largura = std::max(c.largura, fm.horizontalAdvance(c.titulo) + 12);
        // The pattern accepts FONE, FONE_ and one digit, FAX, CELULAR, TELEFONE, or any name
        // ending in _FONE, and only for Texto columns.
        if (c.tipo == ColunaGrade::Texto && fone.match(c.campo).hasMatch())
            c.largura = std::max(c.largura, celula.horizontalAdvance(QStringLiteral("(00)00000-0000")) + 12);
    }
    // New columns make the old cells and sort state meaningless, so both are dropped; the row
    // width becomes the new column count.
    m_linhas.limpar(m_colunas.size());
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

template <typename Fonte>
QVector<int> RowModel::indicesDe(const Fonte& f) const
{
    QVector<int> indices(m_colunas.size(), -1);
    for (int c = 0; c < m_colunas.size(); ++c) {
        // Calculated columns keep index -1, which lerLinha skips, so their cells stay null.
        if (m_colunas[c].tipo == ColunaGrade::Calculada)
            continue;
        indices[c] = f.indexOf(m_colunas[c].campo);
        if (indices[c] < 0)
            throw SqlError(QStringLiteral("Coluna desconhecida: %1").arg(m_colunas[c].campo));
    }
    return indices;
}

template <typename Fonte>
void RowModel::lerLinha(const Fonte& f, const QVector<int>& indices, Celulas& destino) const
{
    // Cells start null, so a NULL value or a skipped column stays null and formatar shows it
    // empty.
    QVariant* linha = destino.novaLinha();
    for (int c = 0; c < m_colunas.size(); ++c) {
        const int i = indices[c];
        if (i < 0)
            continue;
        switch (m_colunas[c].tipo) {
        case ColunaGrade::Dinheiro:
        case ColunaGrade::Quantidade:
            if (!f.isNull(i))
                linha[c] = QVariant::fromValue<qlonglong>(f.money(i).units());
            break;
        case ColunaGrade::Texto:
            if (!f.isNull(i))
                linha[c] = f.text(i);
            break;
        default:
            linha[c] = f.value(i);
            break;
        }
    }
}

void RowModel::carregar(const Sql& q) { carregar(ler(q)); }

RowModel::Lidas RowModel::ler(const Sql& q) const
{
    Lidas l;
    l.celulas.limpar(m_colunas.size());
    // The cursor is moved while reading and sought back to its row at the end, so the caller's
    // statement ends where it was.
    Sql& cursor = const_cast<Sql&>(q);
    const int posicao = cursor.row();
    if (cursor.first()) {
        l.celulas.valores.reserve(qsizetype(cursor.rowCount()) * m_colunas.size());
        // Looked up only when there is a first row, so an empty result never throws for an unknown
        // column.
        const QVector<int> indices = indicesDe(cursor);
        do {
            lerLinha(cursor, indices, l.celulas);
        } while (cursor.next());
    }
    cursor.seek(posicao);
    return l;
}

void RowModel::carregar(Lidas lidas)
{
    beginResetModel();
    m_cursor.reset();
    // Any streamed statement is dropped, so canFetchMore turns false and a later sort works in
    // memory.
    m_consulta.reset();
    m_ordemAoAbrir = -1;
    // Rows read under a different column count than the current one are thrown away and the list
    // is emptied.
    if (lidas.celulas.largura == m_colunas.size())
        m_linhas = std::move(lidas.celulas);
    else
        m_linhas.limpar(m_colunas.size());
    m_colOrdem = -1;
    m_direcoesAnteriores.clear();
    endResetModel();
}

namespace {

// The result columns of each list statement opened, so that sorting names a column by its
// position in the select list: only the statement's own text and numbers reach ORDER BY.
QMutex mutexColunas;
// Cache keyed by the select text without ORDER BY, guarded by mutexColunas.
QHash<QString, QStringList> colunasDosSelects;

void guardarColunas(const QString& select, const QStringList& colunas)
{
    if (colunas.isEmpty())
        return;
    QMutexLocker trava(&mutexColunas);
    // At 512 statements the whole cache is dropped rather than one entry evicted.
    if (colunasDosSelects.size() >= 512)
        colunasDosSelects.clear();
    colunasDosSelects.insert(select, colunas);
}

std::optional<QStringList> colunasGuardadas(const QString& select)
{
    QMutexLocker trava(&mutexColunas);
    auto it = colunasDosSelects.constFind(select);
    if (it == colunasDosSelects.constEnd())
        return std::nullopt;
    return *it;
}

QString comOrdem(const ListQuery& consulta)
{
    return consulta.order.isEmpty() ? consulta.select
                                    : consulta.select + QStringLiteral(" ORDER BY ") + consulta.order;
}

// 1-based position of the column in the statement's result, or 0.
int posicaoNoSelect(const ListQuery& consulta, const QString& campo)
{
    std::optional<QStringList> colunas = colunasGuardadas(consulta.select);
    if (!colunas) {
        // Not opened before: open it in its own order to learn its columns.
        Sql q(comOrdem(consulta));
        if (consulta.bind)
            consulta.bind(q);
        const std::unique_ptr<SqlCursor> c = q.openCursor();
        colunas = c->columns();
        guardarColunas(consulta.select, *colunas);
    }
    for (int i = 0; i < colunas->size(); ++i)
        if (colunas->at(i).compare(campo, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

} // namespace

RowModel::Abertura RowModel::abrirCursor(const ListQuery& consulta, int coluna, Qt::SortOrder direcao) const
{
    QString texto = comOrdem(consulta);
    if (coluna >= 0) {
        const int posicao = posicaoNoSelect(consulta, m_colunas[coluna].campo);
        if (posicao <= 0)
            throw SqlError(QStringLiteral("Coluna desconhecida: %1").arg(m_colunas[coluna].campo));
        // Position 2 descending with order "P.DATA_PEDIDO, P.ID_PEDIDO" and no tieBreak gives the
        // select followed by " ORDER BY 2 DESC, P.DATA_PEDIDO, P.ID_PEDIDO".
        texto = consulta.select + QStringLiteral(" ORDER BY ") + QString::number(posicao)
            + (direcao == Qt::DescendingOrder ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        const QString& desempate = consulta.tieBreak.isEmpty() ? consulta.order : consulta.tieBreak;
        if (!desempate.isEmpty())
            texto += QStringLiteral(", ") + desempate;
    }
    Sql q(texto);
    if (consulta.bind)
        consulta.bind(q);
    Abertura a;
    a.cursor = q.openCursor();
    // Recording the columns here spares the next sort of this statement the extra opening in
    // posicaoNoSelect.
    guardarColunas(consulta.select, a.cursor->columns());
    a.indices = indicesDe(*a.cursor);
    a.linhas.limpar(m_colunas.size());
    lerPagina(a);
    return a;
}

void RowModel::lerPagina(Abertura& a) const
{
    a.linhas.valores.reserve(qsizetype(TamanhoPagina) * a.linhas.largura);
    // Reads up to TamanhoPagina (200) rows into the new page.
    while (a.cursor && a.linhas.linhas < TamanhoPagina && a.cursor->next())
        lerLinha(*a.cursor, a.indices, a.linhas);
    if (a.cursor && a.cursor->atEnd())
        a.cursor.reset();   // ends its read transaction
}

// Inside a model reset: the opened statement becomes the list.
void RowModel::mostrar(Abertura& a)
{
    m_cursor = std::move(a.cursor);
    m_indicesCursor = a.indices;
    m_linhas = std::move(a.linhas);
}

bool RowModel::abrirLista(const ListQuery& consulta, bool manterSeVazia)
{
    int coluna = -1;
    if (m_ordemAoAbrir >= 0 && m_ordemAoAbrir < m_colunas.size() && m_colunas[m_ordemAoAbrir].tipo != ColunaGrade::Calculada)
        coluna = m_ordemAoAbrir;
    m_ordemAoAbrir = -1;
    // Read before the list shown changes. A failure empties the list (abrir) or leaves it
    // as it was (abrirSeHouver), as does an empty result for abrirSeHouver.
    Abertura a;
    try {
        // The statement is opened and read before any reset, so the rows shown stay untouched
        // while it runs.
        a = abrirCursor(consulta, coluna, Qt::AscendingOrder);
    } catch (...) {
        if (!manterSeVazia)
            limpar();
        throw;
    }
    if (a.linhas.linhas == 0 && manterSeVazia)
        return false;
    beginResetModel();
    m_consulta = consulta;
    m_colOrdem = coluna;
    m_direcao = Qt::AscendingOrder;
    m_direcoesAnteriores.clear();
    if (coluna >= 0)
        m_direcoesAnteriores[coluna] = m_direcao;
    mostrar(a);
    endResetModel();
    return true;
}

void RowModel::abrir(const ListQuery& consulta)
{
    abrirLista(consulta, false);
}

bool RowModel::abrirSeHouver(const ListQuery& consulta)
{
    return abrirLista(consulta, true);
}

bool RowModel::canFetchMore(const QModelIndex& parent) const
{
    // The model is flat: only the root can fetch, and only while a cursor is open.
    return !parent.isValid() && m_cursor != nullptr;
}

void RowModel::fetchMore(const QModelIndex& parent)
{
    if (parent.isValid() || !m_cursor)
        return;
    // Read first, then announce: the view only hears of rows that exist.
    Celulas novas;
    novas.limpar(m_colunas.size());
    novas.valores.reserve(qsizetype(TamanhoPagina) * novas.largura);
    try {
        while (m_cursor && novas.linhas < TamanhoPagina && m_cursor->next())
            lerLinha(*m_cursor, m_indicesCursor, novas);
    } catch (const SqlError& e) {
        qWarning("RowModel: %s", qPrintable(e.message()));
        m_cursor.reset();
    }
    if (m_cursor && m_cursor->atEnd())
        m_cursor.reset();
    // Nothing read means no insertion signals at all.
    if (novas.linhas == 0)
        return;
    // With 200 rows shown and 150 read, rows 200 to 349 are announced.
    beginInsertRows({}, m_linhas.linhas, m_linhas.linhas + novas.linhas - 1);
    m_linhas.valores.append(std::move(novas.valores));
    m_linhas.linhas += novas.linhas;
    endInsertRows();
}

void RowModel::limpar()
{
    beginResetModel();
    m_cursor.reset();
    m_consulta.reset();
    // Columns and sort state are kept; only rows, cursor and statement go.
    m_linhas.limpar(m_colunas.size());
    endResetModel();
}

int RowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_linhas.linhas;
}

int RowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_colunas.size();
}

namespace {

// dd/MM/yyyy and HH:mm:ss written digit by digit: a grid formats a date or a time for every
// cell it shows, and the format-string path parses its pattern on each call.
void doisDigitos(QChar*& p, int n)
{
    *p++ = QChar(u'0' + n / 10);
    *p++ = QChar(u'0' + n % 10);
}

QString textoData(const QDate& d)
{
    const int ano = d.year();
    // Years that do not have four digits take the format-string path.
    if (ano < 1000 || ano > 9999)
        return d.toString(QStringLiteral("dd/MM/yyyy"));
    QString s(10, Qt::Uninitialized);
    QChar* p = s.data();
    doisDigitos(p, d.day());
    *p++ = u'/';
    doisDigitos(p, d.month());
    *p++ = u'/';
    doisDigitos(p, ano / 100);
    // The year is written as two halves: 1987 gives "19" then "87".
    doisDigitos(p, ano % 100);
    return s;
}

QString textoHora(const QTime& t)
{
    if (!t.isValid())
        return {};
    QString s(8, Qt::Uninitialized);
    QChar* p = s.data();
    doisDigitos(p, t.hour());
    *p++ = u':';
    doisDigitos(p, t.minute());
    *p++ = u':';
    doisDigitos(p, t.second());
    return s;
}

} // namespace

QString RowModel::textoData(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDate) {
        const QDate& d = *static_cast<const QDate*>(v.constData());
        // The QDate is read in place, without a converting copy; an invalid date shows empty.
        return d.isValid() ? ::textoData(d) : QString();
    }
    // Other types are converted; one that gives no valid date formats to an empty string.
    return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QString RowModel::textoHora(const QVariant& v)
{
    if (v.typeId() == QMetaType::QTime)
        return ::textoHora(*static_cast<const QTime*>(v.constData()));
    return v.toTime().toString(QStringLiteral("HH:mm:ss"));
}

QString RowModel::formatar(const QVariant& v, ColunaGrade::Tipo t) const
{
    // Null cells, whether NULL in the result or never read, show empty in every column type.
    if (v.isNull())
        return {};
    switch (t) {
    case ColunaGrade::Dinheiro:
        return Money::fromUnits(v.toLongLong()).format();
    case ColunaGrade::Quantidade:
        // Quantidade is formatted with 3 passed to Money::format.
        return Money::fromUnits(v.toLongLong()).format(3);
    case ColunaGrade::Data:
        return textoData(v);
    case ColunaGrade::Hora:
        return textoHora(v);
    default:
        return v.toString();
    }
}

QVariant RowModel::data(const QModelIndex& index, int role) const
{
    // Indexes outside the loaded rows or the columns give an empty QVariant for every role.
    if (!index.isValid() || index.row() >= m_linhas.linhas || index.column() >= m_colunas.size())
        return {};
    const ColunaGrade& col = m_colunas[index.column()];
    if (role == Qt::DisplayRole) {
        if (col.tipo == ColunaGrade::Calculada) {
            auto it = m_calculos.find(col.campo);
            // A calculated column's text comes from the Calculo set for its field; without one the
            // cell is empty.
            return it != m_calculos.end() ? QVariant((*it)(index.row())) : QVariant();
        }
        return formatar(m_linhas.at(index.row(), index.column()), col.tipo);
    }
    if (role == Qt::TextAlignmentRole) {
        switch (col.tipo) {
        case ColunaGrade::Inteiro:
        case ColunaGrade::Dinheiro:
        case ColunaGrade::Quantidade:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        case ColunaGrade::Calculada:
            // A worked-out figure (interest, a total) at the right like the money it comes from.
            return int((textoDeValor(data(index, Qt::DisplayRole).toString()) ? Qt::AlignRight : Qt::AlignLeft)
                       | Qt::AlignVCenter);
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
    if (row < 0 || row >= m_linhas.linhas || c < 0)
        return {};
    // The raw cell, so money and quantity come back as integer units.
    return m_linhas.at(row, c);
}

QString RowModel::texto(int row, const QString& campo) const
{
    const int c = colunaDoCampo(campo);
    if (c < 0)
        return {};
    // Goes through data(), so it gives the shown text, including calculated columns; a row out of
    // range gives an invalid index and an empty string.
    return data(index(row, c)).toString();
}

Money RowModel::dinheiro(int row, const QString& campo) const
{
    // A missing or null cell converts to 0 units.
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
    // The key is compared with the cell's string form, exactly and case-sensitively.
    return procurarLinha([this, c, &chave](int r) { return m_linhas.at(r, c).toString() == chave; });
}

int RowModel::procurarLinha(const std::function<bool(int row)>& achou) const
{
    for (int r = 0; r < m_linhas.linhas; ++r)
        if (achou(r))
            return r;
    // A streamed list reads on until the row comes.
    auto* eu = const_cast<RowModel*>(this);
    while (eu->canFetchMore()) {
        const int antes = m_linhas.linhas;
        eu->fetchMore();
        for (int r = antes; r < m_linhas.linhas; ++r)
            if (achou(r))
                return r;
        // Stops if a fetch adds no rows, so the loop cannot spin on a cursor that gives nothing.
        if (m_linhas.linhas == antes)
            break;
    }
    return -1;
}

bool RowModel::OrdenaDataSetGrid(int coluna)
{
    if (coluna < 0 || coluna >= m_colunas.size() || m_colunas[coluna].tipo == ColunaGrade::Calculada)
        return false;
    Qt::SortOrder dir = Qt::AscendingOrder;
    // Sorting column 2 then clicking it again gives descending; sorting column 4 and returning to
    // column 2 restores whatever direction column 2 last had.
    if (coluna == m_colOrdem)
        dir = m_direcao == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else if (m_direcoesAnteriores.contains(coluna))
        dir = m_direcoesAnteriores.value(coluna);
    if (m_consulta) {
        // The statement sorts: rerun it with this column first. A failure keeps the rows shown.
        Abertura a;
        try {
            // A streamed list is sorted by the database and shows only the first page of the new
            // order; a failure leaves everything as it was and returns false.
            a = abrirCursor(*m_consulta, coluna, dir);
        } catch (const SqlError& e) {
            qWarning("RowModel: %s", qPrintable(e.message()));
            return false;
        }
        beginResetModel();
        m_colOrdem = coluna;
        m_direcao = dir;
        m_direcoesAnteriores[coluna] = dir;
        mostrar(a);
        endResetModel();
        return true;
    }
    const ColunaGrade::Tipo tipo = m_colunas[coluna].tipo;
    auto menor = [tipo](const QVariant& av, const QVariant& bv) {
        // Nulls sort before values in ascending order, and two nulls compare equal.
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
    auto antes = [&](int a, int b) {
        const QVariant& av = m_linhas.at(a, coluna);
        const QVariant& bv = m_linhas.at(b, coluna);
        // Descending swaps the arguments rather than negating, keeping a strict ordering in which
        // equal cells keep their places.
        return dir == Qt::AscendingOrder ? menor(av, bv) : menor(bv, av);
    };
    QVector<int> ordem(m_linhas.linhas);
    std::iota(ordem.begin(), ordem.end(), 0);
    m_colOrdem = coluna;
    m_direcao = dir;
    m_direcoesAnteriores[coluna] = dir;
    // Rows the statement already gave in this order stay as they are (a stable sort would
    // not move them either), and the view is not reset.
    if (std::is_sorted(ordem.cbegin(), ordem.cend(), antes)) {
        // Only the header is told, since no row moved.
        emit headerDataChanged(Qt::Horizontal, 0, m_colunas.size() - 1);
        return true;
    }
    beginResetModel();
    // A stable sort keeps rows with equal cells in their current relative order.
    std::stable_sort(ordem.begin(), ordem.end(), antes);
    Celulas ordenadas;
    ordenadas.limpar(m_linhas.largura);
    ordenadas.valores.reserve(m_linhas.valores.size());
    for (int r : ordem) {
        QVariant* linha = ordenadas.novaLinha();
        for (int c = 0; c < m_linhas.largura; ++c)
            linha[c] = std::move(m_linhas.valores[qsizetype(r) * m_linhas.largura + c]);
    }
    m_linhas = std::move(ordenadas);
    endResetModel();
    return true;
}
