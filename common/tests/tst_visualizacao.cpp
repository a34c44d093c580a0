// The preview lays a report out page by page: it finds where every page starts without
// drawing, draws only the pages that come into view and keeps a few of them, while printing
// and PDF writing still lay out every page, the same pages.

#include "Report.h"
#include "ReportPreview.h"

#include <QApplication>
#include <QFile>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSemaphore>
#include <QTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

class Numeros : public ReportRows {
public:
    explicit Numeros(qsizetype n) : m_n(n) {}
    qsizetype count() const override { return m_n; }
    QStringList cells(qsizetype row) const override
    {
        ++lidas;
        return {QString::number(row + 1), QStringLiteral("linha %1").arg(row + 1)};
    }
    mutable qsizetype lidas = 0;

private:
    qsizetype m_n;
};

ReportContent relatorio(qsizetype linhas)
{
    ReportContent r;
    r.title = QStringLiteral("Relatório de Teste");
    r.company = QStringLiteral("Loja");
    r.columns = {{QStringLiteral("CÓDIGO"), 1}, {QStringLiteral("DESCRIÇÃO"), 4}};
    r.addRows(std::make_shared<Numeros>(linhas));
    r.summary = {QStringLiteral("TOTAL: %1").arg(linhas)};
    return r;
}

int paginasDoPdf(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    return int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
}

} // namespace

class TstVisualizacao : public QObject {
    Q_OBJECT
private slots:
    // Where the pages break, found without drawing, is where drawing breaks them: groups,
    // pictures taller than the room left, the summary band, a page footer and a title on the
    // first page only.
    void mesmasPaginasQueAImpressao_data()
    {
        QTest::addColumn<int>("caso");
        for (int i = 0; i < 5; ++i)
            QTest::newRow(qPrintable(QStringLiteral("caso %1").arg(i))) << i;
    }
    void mesmasPaginasQueAImpressao()
    {
        QFETCH(int, caso);
        ReportContent r = relatorio(caso == 0 ? 0 : 137 * caso);
        if (caso >= 1) {
            for (int g = 0; g < 40; ++g) {
                r.addGroupHeader(QStringLiteral("Grupo %1").arg(g));
                r.addDetail({QString::number(g), QStringLiteral("detalhe")});
                r.addGroupTotals({QStringLiteral("TOTAL"), QStringLiteral("1,00")});
                r.addGroupFooter(QStringLiteral("a\tb\tc"));
            }
        }
        if (caso >= 2) {
            QImage cracha(200, 300, QImage::Format_RGB32);
            cracha.fill(Qt::blue);
            for (int i = 0; i < 9; ++i)
                r.addImage(cracha, 14 + 30 * (i % 3));
        }
        if (caso >= 3)
            r.pageFooter = {QStringLiteral("rodapé 1"), QStringLiteral("rodapé 2")};
        if (caso >= 4) {
            r.titleOnFirstPageOnly = true;
            r.totals = {{QStringLiteral("TOTAL R$"), QStringLiteral("9,99")}};
            r.landscape = true;
        }
        QTemporaryDir dir;
        QPdfWriter pdf(dir.filePath("r.pdf"));
        pdf.setResolution(300);
        ReportLayout::preparePage(r, pdf);
        const ReportLayout::Pages paginas(r, &pdf, QSizeF(pdf.width(), pdf.height()));
        const int n = paginas.pageCount();
        QCOMPARE(ReportLayout::render(r, pdf), n);
        QCOMPARE(paginasDoPdf(dir.filePath("r.pdf")), n);
        if (caso > 0)
            QVERIFY(n > 2);
    }

    // A report of thousands of pages opens on its first page having drawn only what is in
    // view; moving through it draws the pages reached and keeps no more than a few, and
    // printing writes every page.
    void desenhaSoOQueSeVe()
    {
        auto linhas = std::make_shared<Numeros>(20000);
        ReportContent r = relatorio(0);
        r.addRows(linhas);
        VisualizacaoRelatorio v(r);
        v.resize(1000, 700);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QTRY_VERIFY(v.paginasDesenhadas() > 0);
        const int n = v.paginas();
        QVERIFY(n > 250);
        QCOMPARE(v.paginaAtual(), 1);
        QVERIFY2(v.paginasDesenhadas() <= 3, qPrintable(QString::number(v.paginasDesenhadas())));
        // Only the rows of the pages drawn were written out.
        QVERIFY2(linhas->lidas < 400, qPrintable(QString::number(linhas->lidas)));

        for (int p : {n, n / 2, 17, n - 1, 2}) {
            const int antes = v.paginasDesenhadas();
            v.irPara(p);
            QTRY_VERIFY(v.paginasDesenhadas() > antes);
            QCOMPARE(v.paginaAtual(), p);
            QVERIFY(v.paginasDesenhadas() - antes <= 3);
            QVERIFY(v.paginasGuardadas() <= 6);
        }
        QVERIFY(v.paginasDesenhadas() <= 20);

        QTemporaryDir dir;
        QPrinter impressora(QPrinter::HighResolution);
        impressora.setOutputFormat(QPrinter::PdfFormat);
        impressora.setOutputFileName(dir.filePath("tudo.pdf"));
        QCOMPARE(v.imprimir(impressora), n);
        QCOMPARE(paginasDoPdf(dir.filePath("tudo.pdf")), n);
    }

    // Printing lays the pages out on a thread of its own: the window goes on answering, after
    // a moment a bar says which page is being printed, and its "Cancelar" stops the job.
    void imprimeSemTravarAJanela()
    {
        const ReportContent r = relatorio(3000);
        VisualizacaoRelatorio v(r);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        const int n = v.paginas();
        QVERIFY(n > 10);
        for (const bool cancelar : {false, true}) {
            QSemaphore chegou, segurar;
            antesDeImprimirPagina() = [&](int pagina) {
                if (pagina == 3) {
                    chegou.release();
                    segurar.tryAcquire(1, 30000);   // bounded: a print on the window's thread fails, not hangs
                }
            };
            int tiques = 0;
            bool ignoradas = false;
            QString texto;
            QTimer espiar;
            espiar.setInterval(5);
            QObject::connect(&espiar, &QTimer::timeout, [&] {
                ++tiques;
                auto* barra = v.findChild<QProgressDialog*>(QStringLiteral("barraImpressao"));
                if (!texto.isEmpty() || !barra || !barra->isVisible() || chegou.available() == 0)
                    return;
                texto = barra->labelText();
                // Meanwhile the preview's own commands take no click nor key.
                const int pagina = v.paginaAtual();
                QTest::mouseClick(v.findChild<QPushButton*>(QStringLiteral("btnProxima")), Qt::LeftButton);
                QTest::keyClick(&v, Qt::Key_Escape);
                ignoradas = v.paginaAtual() == pagina && v.isVisible();
                if (cancelar)
                    barra->findChild<QPushButton*>()->click();
                segurar.release();
            });
            espiar.start();
            QTemporaryDir dir;
            QPrinter impressora(QPrinter::HighResolution);
            impressora.setOutputFormat(QPrinter::PdfFormat);
            impressora.setOutputFileName(dir.filePath("tudo.pdf"));
            const int impressas = v.imprimir(impressora);
            espiar.stop();
            antesDeImprimirPagina() = nullptr;
            // The window's thread went on while the page was held (the bar shows after 400 ms).
            QVERIFY2(tiques > 20, qPrintable(QString::number(tiques)));
            QCOMPARE(texto, QStringLiteral("Imprimindo a página 3 de %1...").arg(n));
            QVERIFY(ignoradas);
            if (cancelar) {
                QCOMPARE(impressas, 0);
                QVERIFY(!QFile::exists(dir.filePath("tudo.pdf")));   // no half-written file left
            } else {
                QCOMPARE(impressas, n);
                QCOMPARE(paginasDoPdf(dir.filePath("tudo.pdf")), n);
            }
        }
    }
};

QTEST_MAIN(TstVisualizacao)
#include "tst_visualizacao.moc"
