/*
 * Builds the queries over cell points in PONTOS_CELULA, all skipping rows whose order in OS is
 * marked EXCLUIDO = 'S', except the yearly sums, which read every points row: list queries with
 * optional text or month filters, a month total, a detailed period report and the twelve monthly
 * sums of a year. Every list filter starts from lista() and appends an AND condition with its own
 * bind step.
 */
#include "Desempenho.h"

#include "Anulacoes.h"
#include "PesquisaTexto.h"

namespace {

// The points row's order was not deleted.
const QString vivas = QStringLiteral("NOT EXISTS (SELECT 1 FROM OS O WHERE O.ID_OS = PC.ID_OS AND O.EXCLUIDO = 'S')");
// base already ends in a WHERE condition, so each caller adds more with AND.
const QString base = QStringLiteral("SELECT PC.ID_PONTOS_CELULA, PC.ID_CELULA, PC.DATA, PC.ID_OS, PC.PONTOS FROM PONTOS_CELULA PC WHERE ")
    + vivas;

} // namespace

namespace Desempenho {

ListQuery lista(Ordem ordem)
{
    ListQuery q;
    q.select = base;
    // Codigo orders by the points row alone; the other order groups by cell, then date, with the
    // row number breaking ties.
    q.order = ordem == Ordem::Codigo ? QStringLiteral("PC.ID_PONTOS_CELULA")
                                     : QStringLiteral("PC.ID_CELULA, PC.DATA, PC.ID_PONTOS_CELULA");
    return q;
}

ListQuery celulaContem(const QString& texto)
{
    ListQuery q = lista();
    // The cell number is cast to VARCHAR(11) so it can be searched as text; the condition is
    // copied into the bind lambda so its parameter T is set when the list runs.
    const CondicaoSql c = contemTexto(QStringLiteral("CAST(PC.ID_CELULA AS VARCHAR(11))"), texto, QStringLiteral("T"));
    q.select += QStringLiteral(" AND ") + c.texto;
    q.bind = [c](Sql& s) { c.aplicar(s); };
    return q;
}

ListQuery mes(int m, int ano)
{
    ListQuery q = lista();
    // The range is half-open, from the month's first day up to but excluding the next month's
    // first; with m = 12, D2 is the first day of month 1 of ano + 1.
    q.select += QStringLiteral(" AND PC.DATA >= :D1 AND PC.DATA < :D2");
    const QDate d1(ano, m, 1);
    q.bind = [d1](Sql& s) { s.bind(QStringLiteral("D1"), d1).bind(QStringLiteral("D2"), d1.addMonths(1)); };
    return q;
}

Money totalMes(int celula, int m, int ano, Database& db)
{
    const QDate d1(ano, m, 1);
    Sql q(QStringLiteral("SELECT COALESCE(SUM(PC.PONTOS), 0) AS T FROM PONTOS_CELULA PC WHERE PC.ID_CELULA = :C "
                         "AND PC.DATA >= :D1 AND PC.DATA < :D2 AND ")
              + vivas,
          db);
    q.bind(QStringLiteral("C"), celula).bind(QStringLiteral("D1"), d1).bind(QStringLiteral("D2"), d1.addMonths(1)).exec();
    q.next();
    // COALESCE returns 0 for a month without points instead of NULL.
    return q.money(QStringLiteral("T"));
}

QList<LinhaRelatorio> relatorio(const QDate& de, const QDate& ate, Database& db)
{
    // BETWEEN includes both end dates.
    Sql q(base + QStringLiteral(" AND PC.DATA BETWEEN :D1 AND :D2 ORDER BY PC.ID_CELULA, PC.DATA, PC.ID_OS, PC.ID_PONTOS_CELULA"), db);
    q.bind(QStringLiteral("D1"), de).bind(QStringLiteral("D2"), ate).exec();
    QList<LinhaRelatorio> out;
    while (q.next()) {
        LinhaRelatorio l;
        l.celula = q.integer(QStringLiteral("ID_CELULA"));
        l.data = q.date(QStringLiteral("DATA"));
        l.os = q.integer(QStringLiteral("ID_OS"));
        l.pontos = q.money(QStringLiteral("PONTOS"));
        out << l;
    }
    // Each row costs two more queries: the order's first item by ID_OS_ITEM for the detail text,
    // and the cell's first non-placeholder, non-annulled member by name; either text stays empty
    // when nothing is found.
    for (LinhaRelatorio& l : out) {
        Sql i(QStringLiteral("SELECT FIRST 1 I.QTD, P.REFERENCIA, P.DESCRICAO FROM OS_ITEM I "
                             "LEFT JOIN PRODUTO P ON P.ID_PRODUTO = I.ID_PRODUTO WHERE I.ID_OS = :OS ORDER BY I.ID_OS_ITEM"),
              db);
        i.bind(QStringLiteral("OS"), l.os).exec();
        if (i.next())
            l.detalhes = u'(' + QString::number(i.integer(QStringLiteral("QTD"))) + QStringLiteral(") - (R")
                + i.text(QStringLiteral("REFERENCIA")) + u' ' + i.text(QStringLiteral("DESCRICAO")) + u')';
        Sql m(QStringLiteral("SELECT FIRST 1 F.NOME FROM CELULA C JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = C.ID_FUNCIONARIO "
                             "WHERE C.ID_CELULA = :C AND C.ID_FUNCIONARIO <> '000.000.000-00' AND ")
                  + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" ORDER BY F.NOME"),
              db);
        m.bind(QStringLiteral("C"), l.celula).exec();
        if (m.next())
            l.membro = m.text(QStringLiteral("NOME"));
    }
    return out;
}

std::array<Money, 12> anual(int celula, int ano, Database& db)
{
    // Months with no points keep the default-constructed Money.
    std::array<Money, 12> meses{};
    Sql q(QStringLiteral("SELECT EXTRACT(MONTH FROM PC.DATA) AS M, SUM(PC.PONTOS) AS T FROM PONTOS_CELULA PC "
                         "WHERE PC.ID_CELULA = :C AND PC.DATA >= :D1 AND PC.DATA < :D2 GROUP BY 1"),
          db);
    q.bind(QStringLiteral("C"), celula).bind(QStringLiteral("D1"), QDate(ano, 1, 1)).bind(QStringLiteral("D2"), QDate(ano + 1, 1, 1)).exec();
    while (q.next()) {
        const int m = q.integer(QStringLiteral("M"));
        // A month number outside 1 to 12 is ignored, so indexing meses stays in range.
        if (m >= 1 && m <= 12)
            meses[size_t(m - 1)] = q.money(QStringLiteral("T"));
    }
    return meses;
}

} // namespace Desempenho
