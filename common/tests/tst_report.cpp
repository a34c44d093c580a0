// Report layout: column headers are never cut, whatever the page and the columns' shares;
// a row of totals puts each figure under its own column.

#include "Report.h"

#include <QFontMetricsF>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

namespace {

using Vaos = QList<QPair<int, int>>;

ReportContent relatorio(const QList<ReportColumn>& colunas, const QSizeF& pagina)
{
    ReportContent r;
    r.title = "Relatório";
    r.columns = colunas;
    r.pageMillimetres = pagina;
    QStringList linha;
    for (int c = 0; c < colunas.size(); ++c)
        linha << QString(40, QChar(u'X'));
    r.addDetail(linha);
    return r;
}

// Rows kept as numbers, their texts written when asked for.
class Numeros final : public ReportRows {
public:
    explicit Numeros(int n) : m_n(n) {}
    qsizetype count() const override { return m_n; }
    QStringList cells(qsizetype row) const override { return {QString::number(row + 1), QString("linha %1").arg(row + 1)}; }

private:
    int m_n;
};

} // namespace

class TstReport : public QObject {
    Q_OBJECT
private slots:
    void cabecalhosNuncaCortados_data()
    {
        QTest::addColumn<QList<ReportColumn>>("colunas");
        QTest::addColumn<QSizeF>("pagina");
        QTest::addColumn<int>("linhas"); // header lines expected
        const QList<ReportColumn> produtos{{"CÓDIGO", 1, Qt::AlignLeft},          {"DESCRIÇÃO", 5, Qt::AlignLeft},
                                           {"VALOR VENDA 1 R$", 1.8, Qt::AlignRight}, {"VALOR VENDA 2 R$", 1.8, Qt::AlignRight},
                                           {"COR 1", 1.7, Qt::AlignLeft},          {"COR 2", 1.7, Qt::AlignLeft}};
        QTest::newRow("produtos em A4") << produtos << QSizeF(210, 297) << 1;
        QTest::newRow("produtos em página estreita") << produtos << QSizeF(120, 200) << 2;
        QTest::newRow("matérias em A4")
            << QList<ReportColumn>{{"CÓDIGO", 1, Qt::AlignRight},          {"DESCRIÇÃO", 5, Qt::AlignLeft},
                                   {"QTD. NO ESTOQUE", 2, Qt::AlignRight}, {"ESTOQUE MÍNIMO", 2, Qt::AlignRight},
                                   {"UN. MEDIDA", 1.6, Qt::AlignLeft}}
            << QSizeF(210, 297) << 1;
        // A tiny share beside a huge one still gets its caption's width.
        QTest::newRow("parte mínima") << QList<ReportColumn>{{"CÓDIGO DO PRODUTO", 0.01}, {"DESCRIÇÃO", 100}}
                                      << QSizeF(210, 297) << 1;
        // Long captions on a receipt-sized page: broken in two and in a smaller font.
        QList<ReportColumn> muitas;
        for (int i = 1; i <= 4; ++i)
            muitas.append({QString("VALOR VENDA %1 R$").arg(i), 1, Qt::AlignRight});
        QTest::newRow("quatro valores em 80 mm") << muitas << QSizeF(80, 200) << 2;
    }
    void cabecalhosNuncaCortados()
    {
        QFETCH(QList<ReportColumn>, colunas);
        QFETCH(QSizeF, pagina);
        QFETCH(int, linhas);
        const ReportContent r = relatorio(colunas, pagina);
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("r.pdf"));
        pdf.setResolution(300);
        const ReportLayout::ColumnLayout l = ReportLayout::columnLayout(r, pdf);

        QCOMPARE(l.edges.size(), colunas.size() + 1);
        QCOMPARE(l.headers.size(), colunas.size());
        QCOMPARE(l.headerLines, linhas);
        // The columns fill the page exactly, left to right.
        QCOMPARE(l.edges.first(), 0.0);
        QVERIFY(qAbs(l.edges.last() - pdf.width()) < 0.5);
        const QFontMetricsF fm(l.headerFont, &pdf);
        for (int c = 0; c < colunas.size(); ++c) {
            // Every word of the caption is there, in order.
            QCOMPARE(QString(l.headers[c]).replace('\n', ' '), colunas[c].caption);
            for (const QString& linha : l.headers[c].split('\n')) {
                const double texto = fm.horizontalAdvance(linha);
                const double espaco = l.width(c) - 2 * l.padding;
                QVERIFY2(texto <= espaco, qPrintable(QString("%1: %2 > %3").arg(linha).arg(texto).arg(espaco)));
            }
        }
        QVERIFY(l.headerFont.bold());
        // The page is printed with that layout.
        QCOMPARE(ReportLayout::render(r, pdf), 1);
    }

    // Where the captions fit, the columns keep their shares: the description stays the widest,
    // and a column that needed room took it from the wider ones only.
    // The title band puts the filter in parentheses once, never inside another pair.
    void filtroEntreParentesesUmaVez_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("linha");
        QTest::newRow("plain") << "MARIA" << "(MARIA)";
        QTest::newRow("dates of its own") << "TODOS (De: 01/06/2026   Até: 30/06/2026)" << "TODOS (De: 01/06/2026   Até: 30/06/2026)";
        QTest::newRow("already bracketed") << "(JOSE)" << "(JOSE)";
        QTest::newRow("two groups, the band closes them") << "ANA)   (De: 09/03/2026   Até: 09/03/2026"
                                                         << "(ANA)   (De: 09/03/2026   Até: 09/03/2026)";
        QTest::newRow("unpaired") << "A (B" << "(A (B)";
        QTest::newRow("empty") << "" << "";
    }
    void filtroEntreParentesesUmaVez()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, linha);
        ReportContent r;
        r.filter = filtro;
        QCOMPARE(r.filterLine(), linha);
        r.filterInParentheses = false;
        QCOMPARE(r.filterLine(), filtro);
    }

    void partesMantidasQuandoCabem()
    {
        const ReportContent r = relatorio({{"A", 1}, {"B", 3}}, QSizeF(210, 297));
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("r.pdf"));
        const ReportLayout::ColumnLayout l = ReportLayout::columnLayout(r, pdf);
        QVERIFY(qAbs(l.width(1) - 3 * l.width(0)) < 1);
        QCOMPARE(l.headerFont.pointSizeF(), 8.0);
        QCOMPARE(l.headerLines, 1);
    }

    // A row of totals: the caption runs over the empty cells after it, every figure stays in
    // its own column (never spread over the empty ones after it).
    void totaisSobAsColunas_data()
    {
        QTest::addColumn<QStringList>("celulas");
        QTest::addColumn<int>("colunas");
        QTest::addColumn<Vaos>("vaos");
        QTest::newRow("valor e a pagar") << QStringList{"TOTAL R$", "", "1.140,00", "", "", "", "500,00"} << 7
                                         << Vaos{{0, 1}, {2, 2}, {6, 6}};
        QTest::newRow("último valor") << QStringList{"TOTAL DO VENDEDOR: R$", "", "", "190,00"} << 4
                                      << Vaos{{0, 2}, {3, 3}};
        QTest::newRow("só a legenda") << QStringList{"TOTAL", "", ""} << 3 << Vaos{{0, 2}};
        QTest::newRow("sem legenda") << QStringList{"", "", "4", "350,00"} << 4 << Vaos{{2, 2}, {3, 3}};
        QTest::newRow("mais células que colunas") << QStringList{"TOTAL", "", "9", "10"} << 3
                                                  << Vaos{{0, 1}, {2, 2}};
    }
    void totaisSobAsColunas()
    {
        QFETCH(QStringList, celulas);
        QFETCH(int, colunas);
        QFETCH(Vaos, vaos);
        QCOMPARE(ReportLayout::totalSpans(celulas, colunas), vaos);

        // Printed in a group footer and in the summary band.
        QList<ReportColumn> cols;
        for (int c = 0; c < colunas; ++c)
            cols.append({QString("COLUNA %1").arg(c), 1, c == 0 ? Qt::AlignLeft : Qt::AlignRight});
        ReportContent r = relatorio(cols, QSizeF(210, 297));
        r.addGroupTotals(celulas);
        r.totals = {celulas};
        r.summary = {"Legenda"};
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("r.pdf"));
        QCOMPARE(ReportLayout::render(r, pdf), 1);
    }

    // A block of rows kept in its own form prints and reads as the same Detail lines would,
    // in its place between the lines around it, and an empty block adds nothing.
    void blocoDeLinhasComoLinhasDeDetalhe()
    {
        const QList<ReportColumn> cols{{"NÚMERO", 1}, {"TEXTO", 3}};
        ReportContent bloco;
        bloco.columns = cols;
        bloco.addGroupHeader("Grupo");
        bloco.addRows(std::make_shared<Numeros>(0));
        bloco.addRows(std::make_shared<Numeros>(150));
        bloco.addGroupFooter("Fim");
        ReportContent linhas;
        linhas.columns = cols;
        linhas.addGroupHeader("Grupo");
        for (int i = 1; i <= 150; ++i)
            linhas.addDetail({QString::number(i), QString("linha %1").arg(i)});
        linhas.addGroupFooter("Fim");

        QCOMPARE(bloco.lines.size(), 3);
        QCOMPARE(bloco.detailCount(), 150);
        QVERIFY(!bloco.isEmpty());
        const QList<ReportLine> lidas = bloco.expandedLines();
        QCOMPARE(lidas.size(), linhas.lines.size());
        for (int i = 0; i < lidas.size(); ++i) {
            QCOMPARE(lidas[i].kind, linhas.lines[i].kind);
            QCOMPARE(lidas[i].cells, linhas.lines[i].cells);
        }
        QTemporaryDir dir;
        QPdfWriter a(dir.filePath("a.pdf")), b(dir.filePath("b.pdf"));
        const int paginas = ReportLayout::render(bloco, a);
        QVERIFY(paginas > 1);
        QCOMPARE(ReportLayout::render(linhas, b), paginas);

        ReportContent vazio;
        vazio.addRows(std::make_shared<Numeros>(0));
        QVERIFY(vazio.lines.isEmpty());
        QVERIFY(vazio.isEmpty());
    }
};

QTEST_MAIN(TstReport)
#include "tst_report.moc"
