// Purchase requests: items from the growing catalogue, the quantity rule, cancel, two
// requests entered at once, deletion with its right and the printed request with the
// observations on every page.

#include "Clock.h"
#include "Dialogs.h"
#include "FixturesPagar.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "SolCompras.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadSolCompra.h"
#include "UnitSolCompra.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QPaintEngine>
#include <QPdfWriter>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace fixtures;

namespace {

const QDate Hoje(2025, 3, 10);

// What a report draws, page by page: a paint engine that keeps the texts.
class MotorTextos : public QPaintEngine {
public:
    // Records the text of every drawTextItem call under the current page index. Every other
    // drawing call is accepted and discarded, so reports can be checked page by page.
    MotorTextos() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPath(const QPainterPath&) override {}
    void drawTextItem(const QPointF&, const QTextItem& t) override { paginas[pagina] << t.text(); }
    Type type() const override { return QPaintEngine::User; }
    int pagina = 0;
    // The list starts with one empty page, because the first page has no newPage call before it.
    QList<QStringList> paginas{QStringList()};
};

class PaginasGravadas : public QPdfWriter {
public:
    explicit PaginasGravadas(const QString& arquivo) : QPdfWriter(arquivo) {}
    // Each page break opens a new list and moves the index forward; it returns true without
    // passing the break on to the PDF writer.
    bool newPage() override
    {
        motor.paginas.append(QStringList());
        ++motor.pagina;
        return true;
    }
    // It is mutable because paintEngine() is const and must hand out a non-const engine.
    mutable MotorTextos motor;

protected:
    // Replaces the PDF engine, so the layout draws into the recorder instead.
    QPaintEngine* paintEngine() const override { return &motor; }
};

void item(QWidget* f, const QString& texto, const QString& qtd)
{
    // Types the item and its quantity, then adds the line with btnAdic.
    caixa(f, "edtItem")->setText(texto);
    caixa(f, "edtQtd")->setText(qtd);
    clicar(f, "btnAdic");
}

QStringList linhasTela(QWidget* f)
{
    // Reads each grid row as "description|quantity" from columns 0 and 1.
    auto* g = achar<QTableWidget>(f, "dbgItens");
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, 0)->text() + "|" + g->item(r, 1)->text();
    return out;
}

void escolherFornecedor(QWidget* f)
{
    auto* cb = achar<QComboBox>(f, "cbFornecedor");
    // Selects the holder Forn by its item data, not by its display text.
    cb->setCurrentIndex(cb->findData(Forn));
}

} // namespace

class TstSolCompra : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(9, 30)));
    }
    void cleanup()
    {
        setModalOpener({});
        setReportViewer({});
        Clock::reset();
    }

    void itensDoCatalogo()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        executar("INSERT INTO ITENS_FORNECEDORES (DESCRICAO) VALUES ('PREGO 10MM')", {});
        TFrmCadSolCompra f;
        // The catalogue match ignores case, so no question is asked, and the line shows the
        // catalogue's spelling.
        item(&f, "prego 10mm", "3"); // typed in lower case, it matches
        QCOMPARE(d.questions(), QStringList());
        // For an unknown item, the new-item question is declined: the catalogue keeps one row, the
        // item box is cleared and the quantity resets to 0.
        d.answer(false);
        item(&f, "COLA", "2");
        QCOMPARE(d.questions(), QStringList{SolCompras::PerguntaNovoItem});
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_FORNECEDORES"), 1);
        QCOMPARE(caixa(&f, "edtItem")->text(), QString());
        QCOMPARE(caixa(&f, "edtQtd")->text(), QString("0"));
        // Accepting the question adds COLA to the catalogue and to the grid, and the item chooser
        // then holds a blank entry plus the two items.
        d.answer(true);
        item(&f, "COLA", "2");
        QCOMPARE(linhasTela(&f), (QStringList{"PREGO 10MM|3", "COLA|2"}));
        QCOMPARE(achar<QComboBox>(&f, "cbItem")->count(), 3); // blank + both items
        d.clear();
        // An answer is queued before confirming; the saved request gets the fixed day, the chosen
        // holder and the observation in upper case.
        d.answer(true);
        escolherFornecedor(&f);
        caixa(&f, "edtObs")->setText("entregar pela manha");
        f.Confirmar();
        QVERIFY(f.confirmado());
        QCOMPARE(linhasDe("SELECT ID_SOL_COMPRA, DATA_SOL, ID_FORNECEDOR, OBS FROM SOL_COMPRA"),
                 QStringList{QString::number(f.codigo()) + "|2025-03-10|" + Forn + "|ENTREGAR PELA MANHA"});
        QCOMPARE(contaLog("Realizou Solicitação de Compra!"), 1);
    }

    void quantidadeRecusada_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("qtd");
        // Every row must be refused with the same message: no item, a zero, empty or non-numeric
        // quantity, a decimal, or a number too large.
        QTest::newRow("sem item") << "" << "3";
        QTest::newRow("zero") << "COLA" << "0";
        QTest::newRow("vazia") << "COLA" << "";
        QTest::newRow("letras") << "COLA" << "2X";
        QTest::newRow("decimal") << "COLA" << "2,5";
        QTest::newRow("grande demais") << "COLA" << "9999999999";
    }
    void quantidadeRecusada()
    {
        QFETCH(QString, texto);
        QFETCH(QString, qtd);
        TestDatabase t;
        ScriptedDialogs d;
        TFrmCadSolCompra f;
        mostrar(f);
        item(&f, texto, qtd);
        // The only dialog is the quantity message, so an unknown item is not offered to the
        // catalogue when the quantity is bad. Focus returns to the item box.
        QCOMPARE(d.texts(), QStringList{SolCompras::ItemQuantidade});
        QCOMPARE(QApplication::focusWidget()->objectName(), QString("edtItem"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_SOL_COMPRA"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_FORNECEDORES"), 0);
    }

    void recusasDaConfirmacaoECancelar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        TFrmCadSolCompra f;
        // Confirming with no lines gives SemItens, and confirming with three lines but no holder
        // gives SemFornecedor.
        f.Confirmar();
        d.answer(true);
        item(&f, "COLA", "1");
        d.answer(true);
        item(&f, "PREGO", "2");
        d.answer(true);
        item(&f, "LIXA", "3");
        f.Confirmar();
        QCOMPARE(d.messages(), (QStringList{SolCompras::SemItens, SolCompras::SemFornecedor}));
        // Lines are written to ITENS_SOL_COMPRA as they are added, before the request is
        // confirmed.
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_SOL_COMPRA"), 3);
        // Cancel removes those lines and leaves no request header, but the three items stay in the
        // catalogue.
        clicar(&f, "btnCancelar");
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_SOL_COMPRA"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM SOL_COMPRA"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_FORNECEDORES"), 3); // the catalogue keeps them
    }

    // Two workstations entering requests at once: each keeps its own lines.
    void duasAoMesmoTempo()
    {
        TestDatabase t;
        ScriptedDialogs d;
        d.setDefaultAnswer(true);
        fornecedor();
        TFrmCadSolCompra a;
        TFrmCadSolCompra b;
        // Each editor gets its own code as soon as it is built, and their lines are kept apart by
        // that code.
        QVERIFY(a.codigo() != b.codigo());
        item(&a, "COLA", "1");
        item(&b, "PREGO", "2");
        item(&a, "LIXA", "3");
        escolherFornecedor(&b);
        // The requests are confirmed in the opposite order to their creation, and each still has
        // only its own lines: two for a, one for b.
        b.Confirmar();
        escolherFornecedor(&a);
        a.Confirmar();
        QCOMPARE(SolCompras::linhas(a.codigo()).size(), 2);
        QCOMPARE(SolCompras::linhas(b.codigo()).size(), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM SOL_COMPRA"), 2);
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_FORNECEDORES"), 3);
    }

    void excluirPedeODireito()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        executar("INSERT INTO ITENS_FORNECEDORES (ID_ITEM, DESCRICAO) VALUES (1, 'COLA')", {});
        executar("INSERT INTO SOL_COMPRA (ID_SOL_COMPRA, DATA_SOL, ID_FORNECEDOR, OBS) VALUES (5, '2025-03-01', :F, '')",
                 {{"F", Forn}});
        executar("INSERT INTO ITENS_SOL_COMPRA (ID_SOL_COMPRA, ID_ITEM, QTD) VALUES (5, 1, 4)", {});
        // Without the EXCLUI right, the delete button is disabled, and a direct call deletes
        // neither the header nor its lines.
        Sessao::atual().EXCLUI = false;
        TFrmSolCompra l;
        mostrar(l);
        // The list shows the holder's name through the NOME column.
        QCOMPARE(l.modelo()->texto(0, "NOME"), QString("MADEIRAS SUL"));
        QVERIFY(!achar<QPushButton>(&l, "btnExcluir")->isEnabled());
        d.setDefaultAnswer(true);
        l.Excluir();
        QCOMPARE(contar("SELECT COUNT(*) FROM SOL_COMPRA"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_SOL_COMPRA"), 1);

        Sessao::atual().EXCLUI = true;
        // After the right is given back, reabrir re-evaluates the button, which becomes enabled.
        l.reabrir();
        QVERIFY(achar<QPushButton>(&l, "btnExcluir")->isEnabled());
        // Deletion removes the header and its item lines, logs the code, leaves no ANULACAO mark
        // and empties the list.
        l.Excluir();
        QCOMPARE(d.questions(), QStringList{"Deseja Realmente Excluir Essa Solicitação de Compra?"});
        QCOMPARE(contar("SELECT COUNT(*) FROM SOL_COMPRA"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_SOL_COMPRA"), 0);
        QCOMPARE(logs(), QStringList{"Excluiu Solicitação de Compra de Código -> 5"});
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
        QCOMPARE(l.modelo()->rowCount(), 0);
    }

    // The printed request: the supplier under the title, the store's data once, and the
    // observations at the foot of every page.
    void impressaoComRodapeEmCadaPagina()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        executar("UPDATE PARAMETROS SET EMPRESA = 'MOVEIS BOM LAR LTDA', ENDERECO = 'RUA A, 10', MUNICIPIO = 'LAGES', "
                 "ESTADO = 'SC', FONE1 = '3222-1111', FONE2 = '3222-2222', EMAIL = 'loja@bomlar.com.br'",
                 {});
        // The parameters are reloaded after the update, so the report header reads the new store
        // data.
        tParametros().carregar();
        executar("INSERT INTO SOL_COMPRA (ID_SOL_COMPRA, DATA_SOL, ID_FORNECEDOR, OBS) VALUES (5, '2025-03-01', :F, 'URGENTE')",
                 {{"F", Forn}});
        // 120 items make the request longer than one page, which exercises the per-page footer.
        for (int i = 1; i <= 120; ++i) {
            executar("INSERT INTO ITENS_FORNECEDORES (ID_ITEM, DESCRICAO) VALUES (:I, :D)",
                     {{"I", i}, {"D", QString("ITEM %1").arg(i)}});
            executar("INSERT INTO ITENS_SOL_COMPRA (ID_SOL_COMPRA, ID_ITEM, QTD) VALUES (5, :I, :I)", {{"I", i}});
        }
        ReportContent r;
        // The report viewer hook captures the report content instead of showing it.
        setReportViewer([&](const ReportContent& c) { r = c; });
        TFrmSolCompra l;
        mostrar(l);
        l.Imprimir();
        QCOMPARE(contaLog("Imprimiu Relatório de Solicitação de Compra"), 1);
        QCOMPARE(r.title, QString("Solicitação de Compra"));
        QCOMPARE(r.filter, QString("MADEIRAS SUL"));
        QCOMPARE(r.detailCount(), 120);
        // The first four lines are the store's name, its address with town and state, its phones
        // with e-mail, and the request date.
        QCOMPARE(r.lines.first().cells, QStringList{"MOVEIS BOM LAR LTDA"});
        QCOMPARE(r.lines[1].cells, QStringList{"RUA A, 10   LAGES-SC"});
        QCOMPARE(r.lines[2].cells, QStringList{"3222-1111 / 3222-2222     -     Email: loja@bomlar.com.br"});
        QCOMPARE(r.lines[3].cells, QStringList{"Data da Solicitação: 01/03/2025"});
        QCOMPARE(r.pageFooter, QStringList{"OBSERVAÇÕES: URGENTE"});

        QTemporaryDir dir;
        PaginasGravadas pdf(dir.filePath("sol.pdf"));
        // The captured content is rendered into the recorder. The number of pages render returns
        // must match the number of page lists it recorded.
        const int paginas = ReportLayout::render(r, pdf);
        QVERIFY2(paginas >= 2, qPrintable(QString::number(paginas)));
        QCOMPARE(pdf.motor.paginas.size(), paginas);
        for (int p = 0; p < paginas; ++p) {
            const QStringList& textos = pdf.motor.paginas[p];
            // Every page carries the observation footer and the holder in parentheses. The store's
            // name appears only on the first page.
            QVERIFY2(textos.contains("OBSERVAÇÕES: URGENTE"), qPrintable(QString("page %1").arg(p + 1)));
            QVERIFY(textos.contains("(MADEIRAS SUL)"));
            QCOMPARE(textos.contains("MOVEIS BOM LAR LTDA"), p == 0); // the store's data once
        }
    }
};

QTEST_MAIN(TstSolCompra)
#include "tst_sol_compra.moc"
