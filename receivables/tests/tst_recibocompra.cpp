// Purchase receipt: the items, up to five payment lines, the conditions in days, the total,
// the parameters that say whether, how many and on what page it prints.

#include "Clock.h"
#include "ImpressaoRecibo.h"
#include "Parametros.h"
#include "ReciboCompra.h"
#include "ReportPreview.h"
#include "Sessao.h"
#include "SessaoTeste.h"
#include "TestDatabase.h"
#include "TestHelpers.h"
#include "WidgetDialogs.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixed "today" for the whole file: init sets the clock to this date at 14:30:05, so the heading's
// "15/06/2026 - 14:30:05" and every due date below are counted from it.
const QDate Hoje(2026, 6, 15);

// A sale of two items whose line totals, 1.000,00 and 250,50, add up to the 1.250,50 the receipt's
// total lines expect; the second item's empty second code shows as an empty cell, "C5||…".
PagamentoVenda venda()
{
    PagamentoVenda v;
    v.idPedido = 77;
    v.idCliente = "111.111.111-11";
    v.vendedor = "JOAO VENDEDOR";
    v.talao = "123";
    v.itens = {{"P12", "R12", "SOFA 3 LUGARES", "MARROM", "LINHO BEGE", 2, Money::fromReais(500), Money::fromReais(1000)},
               {"C5", "", "CONJUNTO JANTAR", "XXXXX", "XXXXX", 1, Money::fromCents(25050), Money::fromCents(25050)}};
    return v;
}

// Writes one receivable header for order 77 with value 0, then one detail line per pair, due Hoje
// plus that many days; the receipt reads its instalments from these lines by the id it is given.
void receber(int id, const QList<QPair<int, Money>>& linhas)
{
    executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO) "
             "VALUES (:R, '(VENDA)', 0, '111.111.111-11', 77, 'N')",
             {{"R", id}});
    for (const auto& [dias, valor] : linhas)
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC) VALUES (:R, :V, :D)",
                 {{"R", id}, {"V", QVariant::fromValue(valor)}, {"D", Hoje.addDays(dias)}});
}

// Sets whether to print, whether to ask and whether to print two copies, plus the 80 × 200 mm page
// and the store name, then reloads the parameters so the receipt sees the new values.
void parametros(const QString& imprimir, const QString& perguntar, const QString& duas)
{
    executar("UPDATE PARAMETROS SET IMPRIMIR_COMPROVANTES = :I, PERGUNTAR_COMPROVANTES = :P, "
             "IMPRIMIR_2COMPROVANTES = :D, LARGURA2 = 80, COMPRIMENTO2 = 200, NOME_FANTASIA = 'LOJA DE MOVEIS'",
             {{"I", imprimir}, {"P", perguntar}, {"D", duas}});
    tParametros().carregar();
}

// Returns the first summary line with that prefix, or an empty string when none has it; the tests
// rely on that empty result to prove an instalment row was left out.
QString linhaQueComeca(const ReportContent& r, const QString& inicio)
{
    for (const QString& l : r.summary)
        if (l.startsWith(inicio))
            return l;
    return {};
}

} // namespace

class TstReciboCompra : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Every right is granted first; parametrosDeImpressao later takes the print right away to
        // check the refusal.
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(14, 30, 5)));
    }
    void cleanup()
    {
        // Drops the printer hook that parametrosDeImpressao installs and gives the clock back, so
        // later tests neither collect printouts nor see the fixed time.
        setReportPrinter({});
        Clock::reset();
    }

    // Expected texts as condicoes gives them: 31, 61, 92 read "30 | 60 | 92"; one line due today
    // or tomorrow reads "À Vista", but two lines due today give "0 | 0 dias"; of seven lines only
    // the first five are listed.
    void condicoesEmDias_data()
    {
        QTest::addColumn<QList<int>>("dias");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("a vista") << QList<int>{0} << "À Vista";
        QTest::newRow("31 61 92") << QList<int>{31, 61, 92} << "30 | 60 | 92 dias";
        QTest::newRow("hoje 30 61") << QList<int>{0, 30, 61} << "0 | 30 | 60 dias";
        QTest::newRow("amanha") << QList<int>{1} << "À Vista";
        QTest::newRow("duas a vista") << QList<int>{0, 0} << "0 | 0 dias";
        QTest::newRow("sete: cinco contadas") << QList<int>{30, 60, 90, 120, 150, 180, 210} << "30 | 60 | 90 | 120 | 150 dias";
    }
    void condicoesEmDias()
    {
        QFETCH(QList<int>, dias);
        QFETCH(QString, esperado);
        // Each day becomes an instalment of 10,00; the amount plays no part, only the due date
        // against Hoje.
        QList<ReciboCompra::Parcela> p;
        for (int d : dias)
            p.append({Hoje.addDays(d), Money::fromReais(10)});
        QCOMPARE(ReciboCompra::condicoes(p, Hoje), esperado);
    }

    // Items, the five-row table, the conditions and the total, on the receipt's own page.
    void conteudo()
    {
        TestDatabase t;
        executar("INSERT INTO CLIENTE (ID_CLIENTE, COD_CLIENTE, NOME, ENDERECO, CIDADE, ESTADO) "
                 "VALUES ('111.111.111-11', '0042', 'MARIA DA SILVA', 'RUA A, 10', 'PATOS', 'MG')",
                 {});
        parametros("S", "N", "N");
        QList<QPair<int, Money>> sete;
        // Seven instalments of 178,64 due at days 0, 31, 61, 91, 121, 151 and 181. The receipt
        // lists only the first five, and row 5 falls on 14/10/2026 (15/06 plus 121 days). The
        // total still reads 1.250,50, the items' sum, not the lines' 7 × 178,64 = 1.250,48.
        for (int i = 0; i < 7; ++i)
            sete.append({30 * i + (i ? 1 : 0), Money::fromCents(17864)});
        receber(5, sete);
        const PagamentoVenda v = venda();
        const ReportContent r = reciboCompra(v, 5);

        QCOMPARE(r.title, QString("Comprovante de Compra"));
        QCOMPARE(r.company, QString("LOJA DE MOVEIS"));
        QCOMPARE(r.pageMillimetres, QSizeF(80, 200));
        QCOMPARE(r.columns.size(), 8);
        QCOMPARE(r.columns[2].caption, QString("Descrição do Produto"));
        QCOMPARE(r.detailCount(), 2);
        QStringList detalhes;
        QStringList cabecalhos;
        // Detail rows are compared as their cells joined by '|', and group headers by their first
        // cell only.
        for (const ReportLine& l : r.lines) {
            if (l.kind == ReportLine::Detail)
                detalhes << l.cells.join('|');
            else if (l.kind == ReportLine::GroupHeader)
                cabecalhos << l.cells.value(0);
        }
        QCOMPARE(detalhes, (QStringList{"P12|R12|SOFA 3 LUGARES|MARROM|LINHO BEGE|2|500,00|1.000,00",
                                        "C5||CONJUNTO JANTAR|XXXXX|XXXXX|1|250,50|250,50"}));
        QCOMPARE(cabecalhos, (QStringList{"Data da Compra : 15/06/2026 - 14:30:05", "Vendedor: JOAO VENDEDOR",
                                          "Talão: 123", "Cliente...........: (0042) - MARIA DA SILVA"}));
        // No remarks on the order: the customer's address.
        QCOMPARE(linhaQueComeca(r, "OBSERVAÇÕES:"), QString("OBSERVAÇÕES: RUA A, 10 / PATOS-MG"));
        QCOMPARE(linhaQueComeca(r, "Condições de Pagamento:"),
                 QString("Condições de Pagamento: 0 | 30 | 60 | 90 | 120 dias"));
        QCOMPARE(linhaQueComeca(r, "VALOR TOTAL DA COMPRA R$"), QString("VALOR TOTAL DA COMPRA R$ 1.250,50"));
        QCOMPARE(linhaQueComeca(r, "Detalhes do Pagamento: R$"), QString("Detalhes do Pagamento: R$ 1.250,50"));
        // Five instalment rows, the sixth and seventh left out.
        QCOMPARE(linhaQueComeca(r, "1 "), QString("1     15/06/2026     178,64"));
        QCOMPARE(linhaQueComeca(r, "5 "), QString("5     14/10/2026     178,64"));
        QVERIFY(linhaQueComeca(r, "6 ").isEmpty());
        QVERIFY(r.summary.contains("(0042) - MARIA DA SILVA"));   // the customer signs
        QCOMPARE(r.summary.last(),
                 QString("***  CONFIRA AS MERCADORIAS NO ATO DA ENTREGA, NÃO ACEITAMOS RECLAMAÇÕES POSTERIORES  ***"));

        // The order's remarks when it has them; two lines, two rows.
        PagamentoVenda comObs = venda();
        comObs.observacao = "ENTREGAR NA PARTE DA TARDE";
        // Two lines due at day 0 and day 31, giving conditions "0 | 30" and row 2 on 16/07/2026;
        // no third row exists.
        receber(6, {{0, Money::fromReais(1000)}, {31, Money::fromCents(25050)}});
        const ReportContent r2 = reciboCompra(comObs, 6);
        QCOMPARE(linhaQueComeca(r2, "OBSERVAÇÕES:"), QString("OBSERVAÇÕES: ENTREGAR NA PARTE DA TARDE"));
        QCOMPARE(linhaQueComeca(r2, "Condições de Pagamento:"), QString("Condições de Pagamento: 0 | 30 dias"));
        QCOMPARE(linhaQueComeca(r2, "2 "), QString("2     16/07/2026     250,50"));
        QVERIFY(linhaQueComeca(r2, "3 ").isEmpty());

        // Customers listed by trade name: the receipt names the customer as the list did.
        executar("UPDATE CLIENTE SET NOME_FANTASIA = 'MOVEIS SILVA' WHERE ID_CLIENTE = '111.111.111-11'", {});
        // With the trade-name inversion on and the parameters reloaded, receivable 6 is printed
        // again and both the signature line and the single "Cliente" header must show the trade
        // name.
        executar("UPDATE PARAMETROS SET INVERTER_RAZAO_FANTASIA = 'S'", {});
        tParametros().carregar();
        const ReportContent r3 = reciboCompra(venda(), 6);
        QVERIFY(r3.summary.contains("(0042) - MOVEIS SILVA"));
        QStringList clientes;
        for (const ReportLine& l : r3.lines)
            if (l.kind == ReportLine::GroupHeader && l.cells.value(0).startsWith("Cliente"))
                clientes << l.cells.value(0);
        QCOMPARE(clientes, QStringList{"Cliente...........: (0042) - MOVEIS SILVA"});
    }

    // A receipt of many items: the store's heading on its first page only, so the pages after
    // it hold more items than they would under a repeated heading.
    void cabecalhoSoNaPrimeiraPagina()
    {
        TestDatabase t;
        parametros("S", "N", "N");
        receber(9, {{0, Money::fromReais(10)}});
        PagamentoVenda v = venda();
        // 602 items in all, enough for several pages.
        for (int i = 0; i < 600; ++i)
            v.itens.append(v.itens.first());
        const ReportContent r = reciboCompra(v, 9);
        QTemporaryDir dir;
        const int paginas = ReportLayout::writePdf(r, dir.filePath("recibo.pdf"));
        // The same content with the heading repeated on every page; the receipt must take more
        // than two pages yet fewer than this copy does.
        ReportContent repetido = r;
        repetido.titleOnFirstPageOnly = false;
        const int repetindo = ReportLayout::writePdf(repetido, dir.filePath("repetido.pdf"));
        QVERIFY2(paginas > 2 && paginas < repetindo, qPrintable(QString("%1 páginas; %2 repetindo o cabeçalho").arg(paginas).arg(repetindo)));
    }

    // Whether it prints, after the question, and how many copies, each the same.
    void parametrosDeImpressao()
    {
        TestDatabase t;
        ScriptedDialogs d;
        receber(8, {{0, Money::fromCents(125050)}});
        QList<ReportContent> impressos;
        // Every printed copy is collected here instead of going to a printer; imprimirReciboCompra
        // returns how many copies it printed.
        setReportPrinter([&](const ReportContent& c) { impressos << c; });
        const PagamentoVenda v = venda();

        // Printing is off, so nothing prints even though two copies are set.
        parametros("N", "N", "S");
        QCOMPARE(imprimirReciboCompra(v, 8), 0);
        QVERIFY(impressos.isEmpty());

        // Asking is on: the first answer, no, prints nothing and records the one question; the
        // second answer, yes, prints one copy.
        parametros("S", "S", "N");
        d.answer(false);
        QCOMPARE(imprimirReciboCompra(v, 8), 0);
        QCOMPARE(d.questions(), QStringList{"Deseja Imprimir o Comprovante de Compra?"});
        QVERIFY(impressos.isEmpty());
        d.answer(true);
        QCOMPARE(imprimirReciboCompra(v, 8), 1);
        QCOMPARE(impressos.size(), 1);
        // A single line due today reads "À Vista".
        QCOMPARE(linhaQueComeca(impressos[0], "Condições de Pagamento:"), QString("Condições de Pagamento: À Vista"));

        impressos.clear();
        // Two copies and no question: both copies must carry the same summary.
        parametros("S", "N", "S");
        QCOMPARE(imprimirReciboCompra(v, 8), 2);
        QCOMPARE(impressos.size(), 2);
        QCOMPARE(impressos[0].summary, impressos[1].summary);
        QCOMPARE(linhaQueComeca(impressos[1], "VALOR TOTAL DA COMPRA R$"), QString("VALOR TOTAL DA COMPRA R$ 1.250,50"));

        // The receipt is a printout: without the right to print reports, the user is told
        // which right is missing and nothing is printed.
        impressos.clear();
        // Clears the recorded dialogs so the permission message is the only text left to compare.
        d.clear();
        // Taking the print right off the session must stop printing before any question is asked
        // or any copy is made.
        Sessao::atual().IMPRIME = false;
        QCOMPARE(imprimirReciboCompra(v, 8), 0);
        QCOMPARE(d.texts(), QStringList{"Usuário sem Permissão para Imprimir Relatórios!"});
        QVERIFY(impressos.isEmpty());
    }
};

QTEST_MAIN(TstReciboCompra)
#include "tst_recibocompra.moc"
