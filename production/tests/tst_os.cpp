// Service orders: points on conclusion, the order editor and its product picker, the list.
#include "Clock.h"
#include "DiarioAlteracao.h"
#include "FixturesProducao.h"
#include "OrdensServico.h"
#include "OutraEstacao.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadOS.h"
#include "UnitDesempenhoCelulas.h"
#include "UnitOS.h"
#include "UnitOSItems.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <tuple>

namespace {

// Creates a product and stores the parsed money value as its VALOR_VENDA.
int produto(const char* descricao, const char* preco)
{
    const int p = fx::produto(descricao);
    Sql("UPDATE PRODUTO SET VALOR_VENDA = :V WHERE ID_PRODUTO = :P")
        .bind("V", Money::parse(QLatin1String(preco)).value())
        .bind("P", p)
        .exec();
    return p;
}

// Inserts a cell with the given key and employee id. The default id is used when none is given.
void celula(int c, const char* membro = "000.000.000-00")
{
    Sql("INSERT INTO CELULA (ID_CELULA, ID_FUNCIONARIO) VALUES (:C, :F)").bind("C", c).bind("F", membro).exec();
}

// An order written directly, with its items at the prices given.
void ordem(int id, const QDate& data, int cel, const QList<std::tuple<int, int, const char*>>& itens)
{
    // The order starts unconcluded, with the date and cell given.
    Sql("INSERT INTO OS (ID_OS, DATA, ID_CELULA, CONCLUIDO) VALUES (:I, :D, :C, 'N')").bind("I", id).bind("D", data).bind("C", cel).exec();
    // Each tuple is product, quantity and price text. The price goes through Money::parse like
    // product prices.
    for (const auto& [p, q, v] : itens)
        Sql("INSERT INTO OS_ITEM (ID_OS, ID_PRODUTO, QTD, VALOR) VALUES (:O, :P, :Q, :V)")
            .bind("O", id).bind("P", p).bind("Q", q).bind("V", Money::parse(QLatin1String(v)).value()).exec();
}

// Order 1 of today for cell 1: two tables at 50,00.
void duasMesas()
{
    const int p = produto("MESA", "50");
    celula(1);
    ordem(1, Clock::today(), 1, {{p, 2, "50"}});
}

// "order|cell|points|date" of every points row.
QStringList pontos()
{
    // Rows come in key order, so tests can compare whole lists. The third field is the points as
    // formatted money.
    Sql q("SELECT ID_OS, ID_CELULA, PONTOS, DATA FROM PONTOS_CELULA ORDER BY ID_PONTOS_CELULA");
    q.exec();
    QStringList out;
    while (q.next())
        out << QString::number(q.integer("ID_OS")) + u'|' + QString::number(q.integer("ID_CELULA")) + u'|'
                + q.money("PONTOS").format() + u'|' + q.date("DATA").toString("dd/MM/yyyy");
    return out;
}

// Drives an open FrmOSItems picker: it selects the product's row, enters a quantity and adds it.
// Then it presses btnSemCor and btnSemEstofado.
void adicionar(QDialog* p, int id, const QString& qtd)
{
    auto* g = achar<QTableView>(p, "dbgItens");
    // A result below zero means the picker grid does not list this product, and the test fails.
    const int r = static_cast<RowModel*>(g->model())->linhaDaChave("ID", QString::number(id));
    if (r < 0)
        falharTeste(QString::asprintf("product %d not offered", id));
    g->selectRow(r);
    // btnAdicionar is pressed once before edtQtd is filled and once after; the second press takes
    // the quantity.
    clicar(p, "btnAdicionar");
    caixa(p, "edtQtd")->setText(qtd);
    clicar(p, "btnAdicionar");
    clicar(p, "btnSemCor");
    clicar(p, "btnSemEstofado");
}

// Today as dd/MM/yyyy, the form the log texts use.
QString hoje() { return Clock::today().toString("dd/MM/yyyy"); }

} // namespace

// Tests of service orders across OrdensServico and the TFrmOS, TFrmCadOS, TFrmOSItems and
// TFrmDesempenhoCelulas screens.
class TstOS : public QObject {
    Q_OBJECT

private slots:
    // Before every test, grants all rights and empties the session's parameter table.
    void init()
    {
        todosOsDireitos();
        Sessao::atual().tParametros.limpar();
    }

    void pontosDaOrdem_data()
    {
        QTest::addColumn<QStringList>("valores"); // "qtd×valor"
        QTest::addColumn<QString>("soma");
        QTest::addColumn<QString>("esperado");
        // Points are a tenth of the item sum: 3 x 45,50 + 1 x 10,00 = 146,50 gives 14,65. A half
        // cent rounds up, so 123,45 gives 12,345 and then 12,35.
        QTest::newRow("dois itens") << QStringList{"3x45,50", "1x10,00"} << "146,50" << "14,65";
        QTest::newRow("sem itens") << QStringList{} << "0,00" << "0,00";
        QTest::newRow("meio centavo sobe") << QStringList{"1x123,45"} << "123,45" << "12,35";
    }
    void pontosDaOrdem()
    {
        QFETCH(QStringList, valores);
        QFETCH(QString, soma);
        QFETCH(QString, esperado);
        TestDatabase t;
        const int p = produto("MESA", "1");
        celula(1);
        // Keeps the price texts alive, because the tuples passed to ordem hold only const char*
        // pointers into them.
        QList<QByteArray> guarda;
        QList<std::tuple<int, int, const char*>> itens;
        for (const QString& v : valores) {
            // The text after "x" is the price; the text before it is the quantity.
            guarda << v.section('x', 1).toLatin1();
            itens.append({p, v.section('x', 0, 0).toInt(), guarda.last().constData()});
        }
        ordem(1, Clock::today(), 1, itens);
        QCOMPARE(OrdensServico::somaItens(1).format(), soma);
        // Even an order with no items concludes and gets one points row, of 0,00.
        QVERIFY(OrdensServico::concluir(1, Clock::today()) == OrdensServico::Conclusao::Feita);
        QCOMPARE(pontos().size(), 1);
        QCOMPARE(pontos().first().section('|', 2, 2), esperado);
    }

    // Conclude, cancel, conclude again with a date of the user's: one points row, that date.
    // Another workstation concluding the same order afterwards changes nothing.
    void concluirCancelarEDataManual()
    {
        TestDatabase t;
        duasMesas();
        ScriptedDialogs d;
        // Every confirmation the screens ask is answered yes.
        d.setDefaultAnswer(true);
        TFrmOS lista;
        mostrar(lista);
        QCOMPARE(lista.modelo()->rowCount(), 1);
        lista.grade()->selectRow(0);
        auto* concluir = achar<QPushButton>(&lista, "btnConcluir");
        auto* cancelar = achar<QPushButton>(&lista, "btnCancelarConclusao");
        // The two buttons follow the selected order's state: only one of them is enabled at a
        // time.
        QVERIFY(concluir->isEnabled() && !cancelar->isEnabled());
        concluir->click();
        QCOMPARE(d.last(), QStringLiteral("OS Registrada como Concluída!"));
        QVERIFY(!concluir->isEnabled() && cancelar->isEnabled());
        cancelar->click();
        QCOMPARE(d.last(), QStringLiteral("Cancelamento Realizado com Sucesso!"));
        // Cancelling removes the points row written by the first conclusion.
        QCOMPARE(contar("SELECT COUNT(*) FROM PONTOS_CELULA"), 0);
        achar<QCheckBox>(&lista, "ckDataManual")->setChecked(true);
        const QDate manual(2024, 3, 15);
        achar<QDateEdit>(&lista, "edtDataConclusao")->setDate(manual);
        concluir->click();
        // The points row carries the manual date, while both conclusion logs at 370 carry today's
        // date.
        QCOMPARE(pontos(), QStringList{"1|1|10,00|15/03/2024"});
        QCOMPARE(contaLog("Registrou Conclusão de OS de Código -> 1(" + hoje() + ")"), 2);
        QCOMPARE(contaLog("Registrou Cancelamento de Conclusão de OS de Código -> 1(" + hoje() + ")"), 1);

        // Without the right to alter, the cancellation is refused.
        todosOsDireitos(false);
        lista.reabrir();
        lista.grade()->selectRow(0);
        cancelar->click();
        QCOMPARE(contar("SELECT COUNT(*) FROM PONTOS_CELULA"), 1);
    }

    // Two workstations concluding the same order at once: the second waits for the first and
    // is left with nothing to do; one points row. The same for cancelling.
    void duasEstacoesAoMesmoTempo()
    {
        TestDatabase t;
        duasMesas();
        const QDate dia(2024, 3, 15);
        for (const bool cancelar : {false, true}) {
            // Workstation A concludes or cancels inside an open transaction that is not yet
            // committed.
            auto a = std::make_unique<Transaction>();
            const auto deA = cancelar ? OrdensServico::cancelarConclusao(1) : OrdensServico::concluir(1, dia);
            QVERIFY(deA == OrdensServico::Conclusao::Feita);
            // Starts as Feita, so the JaFeita check fails if B's operation never runs.
            auto deB = OrdensServico::Conclusao::Feita;
            // Runs the same operation on its own connection to the database file. After 500 ms it
            // must still be running, blocked by A's change.
            OutraEstacao b(t.path(), [&](Database& db) {
                deB = cancelar ? OrdensServico::cancelarConclusao(1, db) : OrdensServico::concluir(1, dia, db);
            });
            QTest::qWait(500);
            QVERIFY(b.rodando()); // held by the first one's change
            a->commit();
            QVERIFY(b.terminar());
            QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
            // Once A commits, B finds the order already in the target state and does nothing.
            QVERIFY(deB == OrdensServico::Conclusao::JaFeita);
            QCOMPARE(pontos(), cancelar ? QStringList{} : QStringList{"1|1|10,00|15/03/2024"});
            QCOMPARE(linhasDe("SELECT TRIM(CONCLUIDO) FROM OS"), QStringList{cancelar ? "N" : "S"});
        }
        // Over both rounds, only A's two operations are logged.
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Registrou Conclus'"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Registrou Cancelamento'"), 1);
    }

    // The list showed the order open (then concluded, then there) while another workstation
    // concluded it (cancelled it, deleted it): the button's press writes nothing and says so,
    // never a success, and the list catches up.
    void mudadaEmOutraEstacaoDesdeALista()
    {
        TestDatabase t;
        duasMesas();
        ScriptedDialogs d;
        d.setDefaultAnswer(true);
        TFrmOS lista;
        mostrar(lista);
        lista.grade()->selectRow(0);
        // Runs one operation on another connection, waits for it, and fails the test on any error.
        const auto laFora = [&](const std::function<void(Database&)>& op) {
            OutraEstacao b(t.path(), op);
            QVERIFY(b.terminar());
            QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        };
        laFora([](Database& db) { OrdensServico::concluir(1, QDate(2024, 3, 15), db); });
        // Snapshot of points and logs, to prove that the stale press writes neither.
        const QStringList antes = pontos() + logs();
        achar<QPushButton>(&lista, "btnConcluir")->click();
        QCOMPARE(d.last(), RegistroAusente::Texto);
        QCOMPARE(pontos() + logs(), antes);

        // After the refused press the list has caught up, so the order now shows as concluded and
        // cancel is enabled.
        lista.grade()->selectRow(0);
        QVERIFY(achar<QPushButton>(&lista, "btnCancelarConclusao")->isEnabled());
        laFora([](Database& db) { OrdensServico::cancelarConclusao(1, db); });
        const QStringList antes2 = pontos() + logs();
        achar<QPushButton>(&lista, "btnCancelarConclusao")->click();
        QCOMPARE(d.last(), RegistroAusente::Texto);
        QCOMPARE(pontos() + logs(), antes2);

        lista.grade()->selectRow(0);
        laFora([](Database& db) { OrdensServico::excluir(1, db); });
        const QStringList antes3 = pontos() + logs();
        achar<QPushButton>(&lista, "btnConcluir")->click();
        QCOMPARE(d.last(), RegistroAusente::Texto);
        QCOMPARE(pontos() + logs(), antes3);
        // The deleted order is gone from the list after the stale press.
        QCOMPARE(lista.modelo()->rowCount(), 0);
    }

    // A concluded order altered after a price change and moved to another cell: its one
    // points row follows the cell and the new value.
    void alterarConcluida()
    {
        TestDatabase t;
        const int p = produto("MESA", "50");
        celula(1);
        celula(2);
        ordem(1, Clock::today(), 1, {{p, 2, "50"}});
        OrdensServico::concluir(1, Clock::today());
        // 2 x 50,00 = 100,00 gives 10,00 points before the edit.
        QCOMPARE(pontos(), QStringList{"1|1|10,00|" + hoje()});
        Sql("UPDATE PRODUTO SET VALOR_VENDA = 60").exec();
        ScriptedDialogs d;
        // The editor opens with "A" on order 1.
        TFrmCadOS ed("A", 1);
        auto* cb = achar<QComboBox>(&ed, "cbCelula");
        QCOMPARE(cb->currentData().toInt(), 1);
        cb->setCurrentIndex(cb->findData(2));
        clicar(&ed, "btnConfirmar");
        QCOMPARE(d.last(), QStringLiteral("OS Alterada com Sucesso!"));
        // Confirming re-prices the items at the current 60,00: 2 x 60,00 = 120,00 gives 12,00
        // points, moved to cell 2.
        QCOMPARE(pontos(), QStringList{"1|2|12,00|" + hoje()});
        QCOMPARE(linhasDe("SELECT ID_CELULA FROM OS"), QStringList{"2"});
        QCOMPARE(linhasDe("SELECT QTD, CAST(VALOR AS VARCHAR(20)) FROM OS_ITEM"), QStringList{"2|60.00"});
        QCOMPARE(contaLog("Alterou OS -> (1)"), 1);
    }

    // Key 1 on a new database; two workstations' editors keep their own items; without a cell
    // the order is refused and nothing written; closing unconfirmed leaves nothing behind.
    void editorNovo()
    {
        TestDatabase t;
        const int a = produto("MESA", "10"), b = produto("CADEIRA", "20");
        celula(1);
        ScriptedDialogs d;
        Roteiro roteiro;
        int qual = a;
        // This script runs each time a FrmOSItems picker opens. The value of qual decides which
        // product it adds.
        roteiro.telas["FrmOSItems"] = [&](QDialog* p) { adicionar(p, qual, "2"); };
        TFrmCadOS ed1("I", 0), ed2("I", 0);
        // Each editor takes its key on creation: ed1 gets 1 here and ed2 gets 2, whatever order
        // they are confirmed in.
        QCOMPARE(ed1.chave(), 1);
        QCOMPARE(achar<QLabel>(&ed1, "lblCodigo")->text(), QStringLiteral("1"));
        // btnMenos is disabled while the editor has no items.
        QVERIFY(!achar<QPushButton>(&ed1, "btnMenos")->isEnabled());
        clicar(&ed1, "btnMais");
        qual = b;
        clicar(&ed2, "btnMais");
        QCOMPARE(ed1.tItens()->rowCount(), 1);
        // An item added without colour shows SIGLACOR as XXXXX and is stored with a null ID_COR.
        QCOMPARE(ed1.tItens()->texto(0, "SIGLACOR"), QStringLiteral("XXXXX"));

        clicar(&ed1, "btnConfirmar");
        QCOMPARE(d.last(), QStringLiteral("Selecione a Célula Desejada!"));
        QCOMPARE(contar("SELECT COUNT(*) FROM OS"), 0);

        // ed2 is confirmed first, yet the rows below keep order 1 with product a and order 2 with
        // product b.
        for (TFrmCadOS* ed : {&ed2, &ed1}) {
            auto* cb = achar<QComboBox>(ed, "cbCelula");
            QCOMPARE(cb->itemText(0), QStringLiteral("NENHUMA CÉLULA"));
            cb->setCurrentIndex(cb->findData(1));
            clicar(ed, "btnConfirmar");
            QCOMPARE(d.last(), QStringLiteral("OS Cadastrada com Sucesso!"));
        }
        QCOMPARE(linhasDe("SELECT ID_OS, ID_PRODUTO, QTD, CAST(VALOR AS VARCHAR(20)), ID_COR FROM OS_ITEM ORDER BY ID_OS"),
                 (QStringList{QStringLiteral("1|%1|2|10.00|null").arg(a), QStringLiteral("2|%1|2|20.00|null").arg(b)}));
        QCOMPARE(linhasDe("SELECT ID_OS, ID_CELULA, TRIM(CONCLUIDO), TRIM(EXCLUIDO) FROM OS ORDER BY 1"), (QStringList{"1|1|N|N", "2|1|N|N"}));
        QCOMPARE(contaLog("Incluiu OS na Data -> (" + hoje() + ")"), 2);

        {
            TFrmCadOS ed3("I", 0);
            qual = a;
            clicar(&ed3, "btnMais");
            // The item is written to OS_ITEM as soon as it is added, before confirmation.
            // btnCancelar must take it out again.
            QCOMPARE(contar("SELECT COUNT(*) FROM OS_ITEM WHERE ID_OS = 3"), 1);
            clicar(&ed3, "btnCancelar");
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM OS_ITEM WHERE ID_OS = 3"), 0);
    }

    // The road of points through the screens, worked by hand: 3 x 45,50 + 1 x 10,00 = 146,50
    // gives 14,65 points to cell 1, shown in the performance browse with the month's total.
    void daTelaAosPontos()
    {
        TestDatabase t;
        const int a = produto("MESA", "45,50"), b = produto("BANCO", "10,00");
        celula(1);
        ScriptedDialogs d;
        d.setDefaultAnswer(true);
        Roteiro roteiro;
        roteiro.telas["FrmOSItems"] = [&](QDialog* p) {
            adicionar(p, a, "3");
            adicionar(p, b, "1");
        };
        {
            TFrmCadOS ed("I", 0);
            clicar(&ed, "btnMais");
            QCOMPARE(ed.tItens()->rowCount(), 2);
            // The first row's total is 3 x 45,50 = 136,50.
            QCOMPARE(ed.tItens()->texto(0, "VALORTOTAL"), QStringLiteral("136,50"));
            auto* cb = achar<QComboBox>(&ed, "cbCelula");
            cb->setCurrentIndex(cb->findData(1));
            clicar(&ed, "btnConfirmar");
            QCOMPARE(d.last(), QStringLiteral("OS Cadastrada com Sucesso!"));
        }
        {
            TFrmOS lista;
            mostrar(lista);
            lista.selecionarChave("1");
            clicar(&lista, "btnConcluir");
            QCOMPARE(d.last(), QStringLiteral("OS Registrada como Concluída!"));
        }
        QCOMPARE(OrdensServico::somaItens(1).format(), QStringLiteral("146,50"));
        QCOMPARE(pontos(), QStringList{"1|1|14,65|" + hoje()});
        TFrmDesempenhoCelulas desempenho;
        mostrar(desempenho);
        QCOMPARE(desempenho.modelo()->rowCount(), 1);
        desempenho.grade()->selectRow(0);
        QCOMPARE(desempenho.textoPontosMes(),
                 QStringLiteral("Pontos Obtidos no Mês ") + Clock::today().toString("MM/yyyy") + QStringLiteral(": 14,65"));
    }

    // A confirmation the database refuses half-way leaves every item as it was.
    void recusaNoMeioNadaMuda()
    {
        TestDatabase t;
        const int a = produto("MESA", "10");
        celula(1);
        ScriptedDialogs d;
        Roteiro roteiro;
        roteiro.telas["FrmOSItems"] = [&](QDialog* p) { adicionar(p, a, "3"); };
        TFrmCadOS ed("I", 0);
        clicar(&ed, "btnMais");
        // Snapshot taken after the picker has already written the item.
        const QStringList antes = linhasDe("SELECT ID_OS_ITEM, ID_OS, QTD FROM OS_ITEM");
        // Another row took the key by hand: the order row can't be written.
        Sql("INSERT INTO OS (ID_OS, DATA, CONCLUIDO) VALUES (:I, CURRENT_DATE, 'N')").bind("I", ed.chave()).exec();
        Sql("UPDATE PRODUTO SET VALOR_VENDA = 99").exec();
        auto* cb = achar<QComboBox>(&ed, "cbCelula");
        cb->setCurrentIndex(cb->findData(1));
        clicar(&ed, "btnConfirmar");
        QVERIFY(!ed.confirmado());
        QCOMPARE(linhasDe("SELECT ID_OS_ITEM, ID_OS, QTD FROM OS_ITEM"), antes);
        // The price change to 99 would have re-priced the item. The item still showing 10.00
        // proves that the re-pricing was undone with the failure.
        QCOMPARE(linhasDe("SELECT CAST(VALOR AS VARCHAR(20)) FROM OS_ITEM"), QStringList{"10.00"});
        QCOMPARE(contaLog("Incluiu OS na Data -> (" + hoje() + ")"), 0);
    }

    // Cancel of an alteration takes out only what it added, not an older item of the same product.
    void cancelarAlteracaoGuardaItemAntigo()
    {
        TestDatabase t;
        const int a = produto("MESA", "10");
        celula(1);
        ordem(1, Clock::today(), 1, {{a, 1, "10"}});
        ScriptedDialogs d;
        Roteiro roteiro;
        // Adds 4 more of the product the order already holds once.
        roteiro.telas["FrmOSItems"] = [&](QDialog* p) { adicionar(p, a, "4"); };
        {
            TFrmCadOS ed("A", 1);
            clicar(&ed, "btnMais");
            QCOMPARE(ed.tItens()->rowCount(), 2);
            clicar(&ed, "btnCancelar");
        }
        QCOMPARE(linhasDe("SELECT QTD FROM OS_ITEM"), QStringList{"1"});
        // The alteration's helper rows in AUX_ALTERACAO are cleared too.
        QCOMPARE(contar("SELECT COUNT(*) FROM AUX_ALTERACAO"), 0);
    }

    void quantidadeInvalida_data()
    {
        QTest::addColumn<QString>("qtd");
        QTest::newRow("zero") << "0";
        QTest::newRow("vazia") << "";
        QTest::newRow("negativa") << "-2";
        QTest::newRow("fração") << "1,5";
    }
    void quantidadeInvalida()
    {
        QFETCH(QString, qtd);
        TestDatabase t;
        const int p = produto("SOFA", "10");
        ScriptedDialogs d;
        // The picker opens on a key from reservarChave, with no order editor.
        TFrmOSItems picker(OrdensServico::reservarChave(), nullptr, {});
        picker.grade()->selectRow(picker.tItens()->linhaDaChave("ID", QString::number(p)));
        clicar(&picker, "btnAdicionar");
        caixa(&picker, "edtQtd")->setText(qtd);
        clicar(&picker, "btnAdicionar");
        // Each bad quantity is refused with the same message and no item row.
        QCOMPARE(d.last(), QStringLiteral("Quantidade Inválida!"));
        QCOMPARE(contar("SELECT COUNT(*) FROM OS_ITEM"), 0);
    }

    // The list opens on the current month; filters by key and month; bad text is answered and
    // the list stays; the deleted order leaves the list and keeps its points.
    void listaFiltrosEExclusao()
    {
        TestDatabase t;
        const int p = produto("MESA", "10");
        celula(1);
        ordem(1, Clock::today(), 1, {{p, 1, "10"}});
        ordem(2, QDate(2024, 3, 10), 1, {{p, 1, "10"}});
        OrdensServico::concluir(1, Clock::today());
        ScriptedDialogs d;
        TFrmOS lista;
        mostrar(lista);
        // The list opens filtered to the current month, so only order 1 shows.
        QCOMPARE(lista.modelo()->rowCount(), 1);
        QCOMPARE(lista.modelo()->inteiro(0, "ID_OS"), 1);
        // A month of 13, a two-digit year and a month of 00 are all refused. The list keeps its
        // single row.
        for (const char* ruim : {"13/2024", "3/24", "00/2024"}) {
            lista.Filtros();
            achar<QRadioButton>(&lista, "rbMesAno")->setChecked(true);
            caixa(&lista, "edtFiltro")->setText(ruim);
            clicar(&lista, "btnLocalizar");
            QCOMPARE(d.last(), QStringLiteral("Informe o Mês/Ano no formato MM/AAAA!"));
            QCOMPARE(lista.modelo()->rowCount(), 1);
        }
        lista.Filtros();
        achar<QRadioButton>(&lista, "rbMesAno")->setChecked(true);
        caixa(&lista, "edtFiltro")->setText("03/2024");
        clicar(&lista, "btnLocalizar");
        QCOMPARE(lista.modelo()->rowCount(), 1);
        QCOMPARE(lista.modelo()->inteiro(0, "ID_OS"), 2);
        QCOMPARE(contaLog("Tentou Localizar OS de Mês/Ano (MM/AAAA) -> 03/2024"), 1);
        lista.Filtros();
        achar<QRadioButton>(&lista, "rbCodigo")->setChecked(true);
        caixa(&lista, "edtFiltro")->setText("X1");
        clicar(&lista, "btnLocalizar");
        QCOMPARE(d.last(), QStringLiteral("Informe um Código Numérico!"));
        // An empty code filter lists both orders.
        caixa(&lista, "edtFiltro")->setText("");
        clicar(&lista, "btnLocalizar");
        QCOMPARE(lista.modelo()->rowCount(), 2);

        // Queues a yes for the deletion's confirmation.
        d.answer(true);
        lista.selecionarChave("1");
        lista.Excluir();
        QCOMPARE(d.last(), QStringLiteral("OS Excluída com Sucesso!"));
        QCOMPARE(lista.modelo()->linhaDaChave("ID_OS", "1"), -1);
        // Deleting an order leaves its points row in PONTOS_CELULA.
        QCOMPARE(contar("SELECT COUNT(*) FROM PONTOS_CELULA WHERE ID_OS = 1"), 1);
        QCOMPARE(contaLog("Excluiu OS de Código -> 1 (" + hoje() + ")"), 1);
    }
};

// Widgets need a full application object, which this main creates.
QTEST_MAIN(TstOS)
#include "tst_os.moc"
