// Purchases of products and raw materials: boxes and pieces, totals and unit costs, the
// refusals of a line, a new purchase confirmed with its payable (or abandoned with it), the
// alteration moving stock when it is confirmed, deletion kept apart per kind and the recycle bin.

#include "Anulacoes.h"
#include "Clock.h"
#include "Compras.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "FixturesPagar.h"
#include "Sessao.h"
#include "TestDatabase.h"
#include "Telas.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitAnulacoes.h"
#include "UnitCadCompraMateria.h"
#include "UnitCadCompraProduto.h"
#include "UnitCadPagar.h"
#include "UnitCompra.h"
#include "UnitCompraMateria.h"
#include "UnitCompraProduto.h"
#include "WidgetDialogs.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <memory>
#include <tuple>

using namespace fixtures;

namespace {

// Day the clock is fixed to in init; dates the forms write and the tests expect are this day or
// offsets of it.
const QDate Hoje(2025, 3, 10);

// Inserts a product with reference '0001' and sale value 10; porCaixa is units per box, 0 meaning
// no boxes, and custo is Money text such as "10,50". Returns the generated ID_PRODUTO.
int produto(const QString& descricao, int porCaixa, const char* custo)
{
    Sql q("INSERT INTO PRODUTO (DESCRICAO, REFERENCIA, VALOR_VENDA, UNIDADES_CAIXA, CUSTO, UN_MEDIDA) "
          "VALUES (:D, '0001', 10, :U, :C, 'PC') RETURNING ID_PRODUTO");
    q.bind("D", descricao).bind("U", porCaixa).bind("C", m(custo)).exec();
    q.next();
    return q.integer(0);
}

// Inserts a raw material with its stock parsed as Money text, so "2" is read back by qtdMateria as
// "2,000".
int materia(const QString& descricao, const QString& un, const char* estoque)
{
    Sql q("INSERT INTO MATERIA (DESCRICAO, QTD_ESTOQUE, UN_MEDIDA) VALUES (:D, :Q, :U) RETURNING ID_MATERIA");
    q.bind("D", descricao).bind("Q", m(estoque)).bind("U", un).exec();
    q.next();
    return q.integer(0);
}

void linhaEstoque(int prod, int cor, int estofado, int qtd)
{
    // Stock row for one colour and fabric, with ID_CONJUNTO and SALDO at 0; estoque() finds it by
    // product, colour and fabric.
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, :E, :Q, 0)",
             {{"P", prod}, {"C", cor}, {"E", estofado}, {"Q", qtd}});
}

// ESTOQUE of the product's colour and fabric row; -1 when there is no such row.
int estoque(int prod, int cor = 1, int estofado = 1)
{
    Sql q("SELECT ESTOQUE FROM ESTOQUE WHERE ID_PRODUTO = :P AND ID_COR = :C AND ID_ESTOFADO = :E");
    q.bind("P", prod).bind("C", cor).bind("E", estofado).exec();
    // -1 tells a missing row apart from zero stock, as for a product bought for the first time.
    return q.next() ? q.integer(0) : -1;
}

QString qtdMateria(int id)
{
    Sql q("SELECT QTD_ESTOQUE FROM MATERIA WHERE ID_MATERIA = :M");
    q.bind("M", id).exec();
    q.next();
    // Three decimals, so 2 + 12,5 reads "14,500".
    return q.money(0).format(3);
}

void escolher(QWidget* f, int id)
{
    auto* cb = achar<QComboBox>(f, "cbMateria");
    // Selects by the item key kept as item data; a key not in the list gives index -1 and leaves
    // nothing chosen.
    cb->setCurrentIndex(cb->findData(id));
}

// A line typed as a user would: the item, the quantity (typed, so boxes and pieces follow)
// and the value, then "Adicionar".
void linha(QWidget* f, int id, const QString& qtd, const QString& valor)
{
    escolher(f, id);
    QLineEdit* q = caixa(f, "edtQtd");
    // Cleared first, otherwise keyClicks would add to the formatted text already there.
    q->clear();
    QTest::keyClicks(q, qtd);
    caixa(f, "edtValor")->setText(valor);
    clicar(f, "btnAdic");
}

QStringList coluna(QWidget* f, int c)
{
    // Texts of grid column c, top to bottom: for products column 2 is the description, 3 complete
    // boxes, 4 loose pieces, 5 quantity and 8 unit cost; for raw materials column 5 holds the unit
    // cost.
    auto* g = achar<QTableWidget>(f, "dbgItens");
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        out << g->item(r, c)->text();
    return out;
}

// The payable entry form as a purchase opens it: what it showed, and confirmed with one
// instalment of the whole total (or closed).
struct Pagamento {
    QString descricao, total;
    bool totalTravado = false;
    bool confirmar = true;
    int abertas = 0;
    // Run by Roteiro when the payable form opens; it records what the form showed before touching
    // anything.
    void operator()(QDialog* d)
    {
        ++abertas;
        auto* f = static_cast<TFrmCadPagar*>(d);
        descricao = caixa(f, "edtDescricao")->text();
        total = caixa(f, "edtValorTotal")->text();
        // A disabled total field means the purchase fixed the total; only instalments are typed
        // there.
        totalTravado = !caixa(f, "edtValorTotal")->isEnabled();
        // Returning without Confirmar leaves the form unconfirmed, which the tests use as closing
        // it unconfirmed.
        if (!confirmar)
            return;
        auto* cb = achar<QComboBox>(f, "cbFornecedor");
        cb->setCurrentIndex(cb->findData(Forn));
        // The single instalment takes the whole total read above, so instalments and total agree.
        caixa(f, "edtValorParcela")->setText(total);
        f->Adicionar();
        f->Confirmar();
    }
};

// A product purchase typed with these lines (item, quantity, unit value) and confirmed with its
// payable, no further purchase asked for; its key. The payable form is answered only then (left
// unanswered afterwards).
int compraConfirmada(Roteiro& r, ScriptedDialogs& d, const QList<std::tuple<int, QString, QString>>& linhas)
{
    Pagamento pg;
    // std::ref puts pg itself in the route, so its fields can be read after the form closes;
    // without it the route would hold a copy.
    r.telas["FrmCadPagar"] = std::ref(pg);
    TFrmCadCompraProduto f("I", 0);
    const int id = f.codigo();
    for (const auto& [item, qtd, valor] : linhas)
        linha(&f, item, qtd, valor);
    // "No" to another purchase, so the form keeps its key and is not reset.
    d.answer(false);
    f.Confirmar();
    // Swapped for a no-op before pg, a local, goes out of scope, so later payable forms open
    // unanswered and reach no destroyed object.
    r.telas["FrmCadPagar"] = [](QDialog*) {};
    return id;
}

// The payable entry form as a purchase opens it, confirmed with the instalments typed
// (value and due date each), or closed unconfirmed.
struct Parcelas {
    QList<QPair<QString, QDate>> parcelas;
    bool confirmar = true;
    int abertas = 0;
    QString total;
    void operator()(QDialog* d)
    {
        ++abertas;
        auto* f = static_cast<TFrmCadPagar*>(d);
        // Total read first, so it is recorded even when the form is left unconfirmed.
        total = caixa(f, "edtValorTotal")->text();
        if (!confirmar)
            return;
        auto* cb = achar<QComboBox>(f, "cbFornecedor");
        cb->setCurrentIndex(cb->findData(Forn));
        // One Adicionar per pair, each with its own due date and value; making the values add up
        // to the total is the caller's part.
        for (const auto& [valor, venc] : parcelas) {
            achar<DataEdit>(f, "edtVencimento")->setData(venc);
            caixa(f, "edtValorParcela")->setText(valor);
            f->Adicionar();
        }
        f->Confirmar();
    }
};

// Row counts showing that an abandoned or refused purchase wrote no header or payable.
int contaCompras() { return contar("SELECT COUNT(*) FROM ENTRADA_PRODUTO"); }
int contaPagar() { return contar("SELECT COUNT(*) FROM PAGAR"); }

} // namespace

class TstCompras : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // Each test starts with every right granted and the clock fixed at Hoje 09:30, so dates
        // written by the forms equal Hoje.
        todosOsDireitos();
        Clock::setFixed(QDateTime(Hoje, QTime(9, 30)));
    }
    void cleanup()
    {
        // Clears modal routing and the fixed clock so neither carries over into the next test.
        setModalOpener({});
        Clock::reset();
    }

    void caixasEPecas()
    {
        // 2 boxes of 12 plus 5 pieces: 2 × 12 + 5 = 29.
        QCOMPARE(Compras::quantidadeDe(2, 5, 12), qint64(29));
        // 29 splits back as 29 / 12 = 2 boxes, remainder 5 pieces.
        QCOMPARE(Compras::caixasPecas(29, 12), (std::pair<qint64, qint64>{2, 5}));
        // A product without units per box splits into 0 boxes and 0 pieces.
        QCOMPARE(Compras::caixasPecas(29, 0), (std::pair<qint64, qint64>{0, 0}));

        TestDatabase t;
        ScriptedDialogs d;
        const int cx = produto("CADEIRA", 12, "10,50");
        const int solto = produto("MESA", 0, "80,00");
        TFrmCadCompraProduto f("I", 0);
        escolher(&f, cx);
        QTest::keyClicks(caixa(&f, "edtCaixas"), "2");
        QTest::keyClicks(caixa(&f, "edtPecas"), "5"); // "0" then "5": 05 pieces
        // Typing boxes and pieces fills the quantity, 29, and the value from the product's cost,
        // 29 × 10,50 = 304,50.
        QCOMPARE(caixa(&f, "edtQtd")->text(), QString("29"));
        QCOMPARE(caixa(&f, "edtValor")->text(), QString("304,50"));
        caixa(&f, "edtQtd")->clear();
        // Typing the quantity back splits it into 2 boxes and 5 pieces again.
        QTest::keyClicks(caixa(&f, "edtQtd"), "29");
        QCOMPARE(caixa(&f, "edtCaixas")->text(), QString("2"));
        QCOMPARE(caixa(&f, "edtPecas")->text(), QString("5"));
        clicar(&f, "btnAdic");
        // MESA has 0 per box, so its 3 pieces show as 0 boxes and 0 pieces with quantity "3,000".
        linha(&f, solto, "3", "240,00");
        QCOMPARE(coluna(&f, 3), (QStringList{"2", "0"}));  // Caixas Completas
        QCOMPARE(coluna(&f, 4), (QStringList{"5", "0"}));  // Peças Únicas
        QCOMPARE(coluna(&f, 5), (QStringList{"29,000", "3,000"}));
        // No message: neither line was refused.
        QCOMPARE(d.messages(), QStringList());
    }

    void totalECustoUnitario()
    {
        TestDatabase t;
        ScriptedDialogs d;
        const int a = produto("SOFA", 0, "0");
        const int b = produto("PUFF", 0, "0");
        TFrmCadCompraProduto f("I", 0);
        linha(&f, a, "10", "100,00");
        linha(&f, b, "5", "50,00");
        caixa(&f, "edtFrete")->setText("30,00");
        caixa(&f, "edtEncargos")->setText("10,00");
        // 100,00 + 50,00 + freight 30,00 + charges 10,00 = 190,00.
        QCOMPARE(achar<QLabel>(&f, "lblValorTotal")->text(), QString("190,00"));
        // Freight and charges, 40,00, are split evenly over the two lines, 20,00 each, then by
        // quantity: SOFA 10 + 20/10 = 12,00, PUFF 10 + 20/5 = 14,00.
        QCOMPARE(coluna(&f, 8), (QStringList{"12,00", "14,00"}));
    }

    void recusasDaLinha_data()
    {
        QTest::addColumn<bool>("comProduto");
        QTest::addColumn<QString>("qtd");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("sem produto") << false << "0" << "0,00" << "Produto Inválido" << "cbMateria";
        QTest::newRow("sem quantidade") << true << "0" << "0,00" << "Quantidade Inválida" << "edtQtd";
        // Products take whole quantities only, so "2,5" is refused like "1A".
        QTest::newRow("meia peça") << true << "2,5" << "10,00" << "Quantidade Inválida" << "edtQtd";
        QTest::newRow("letras") << true << "1A" << "10,00" << "Quantidade Inválida" << "edtQtd";
        QTest::newRow("sem valor") << true << "3" << "0,00" << "Valor Inválido" << "edtValor";
    }
    void recusasDaLinha()
    {
        QFETCH(bool, comProduto);
        QFETCH(QString, qtd);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        TestDatabase t;
        ScriptedDialogs d;
        const int p = produto("SOFA", 0, "0");
        TFrmCadCompraProduto f("I", 0);
        // Shown so focus can move and be checked below.
        mostrar(f);
        if (comProduto)
            escolher(&f, p);
        caixa(&f, "edtQtd")->setText(qtd);
        caixa(&f, "edtValor")->setText(valor);
        clicar(&f, "btnAdic");
        QCOMPARE(d.messages(), QStringList{mensagem});
        // Focus lands on the field at fault.
        QCOMPARE(QApplication::focusWidget()->objectName(), foco);
        // A refused line leaves no row in ITENS_ENTRADA_PRODUTO.
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_ENTRADA_PRODUTO"), 0);
    }

    void confirmarCriaEstoqueEPagar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int a = produto("SOFA", 0, "0");
        const int b = produto("PUFF", 0, "0");
        linhaEstoque(a, 1, 1, 3);
        linhaEstoque(a, 2, 1, 7); // another colour: untouched
        Roteiro r;
        Pagamento pg;
        r.telas["FrmCadPagar"] = std::ref(pg);
        TFrmCadCompraProduto f("I", 0);
        // Read before Confirmar; with no further purchase asked for, it stays the key of the
        // purchase written.
        const int codigo = f.codigo();
        linha(&f, a, "10", "100,00");
        linha(&f, b, "5", "50,00");
        caixa(&f, "edtFrete")->setText("30,00");
        caixa(&f, "edtEncargos")->setText("10,00");
        caixa(&f, "edtNota")->setText("1234");
        d.answer(false); // no other purchase
        f.Confirmar();
        QCOMPARE(pg.descricao, QString("(COMPRA DE PRODUTO)"));
        QCOMPARE(pg.total, QString("190,00"));
        // The purchase fixes the payable's total.
        QVERIFY(pg.totalTravado);
        QVERIFY(f.confirmado());
        QCOMPARE(d.messages(), QStringList{"Efetue Agora a Forma de Pagamento desta Compra!"});
        QCOMPARE(d.questions(), QStringList{"Produto Atualizado no Estoque! Deseja Efetuar Outra Compra?"});
        // Colour 1 row: 3 + 10 = 13.
        QCOMPARE(estoque(a), 13);
        QCOMPARE(estoque(a, 2), 7);
        QCOMPARE(estoque(b), 5); // a product without a row gets one
        // One ENTRADA_PRODUTO row under the form's key, dated Hoje, joined to a payable of 190
        // described "(COMPRA DE PRODUTO)".
        QCOMPARE(linhasDe("SELECT E.ID_ENTRADA_PRODUTO, E.DATA, E.FRETE, E.ENCARGOS, E.NOTA_FISCAL, P.VALOR, P.DESCRICAO "
                          "FROM ENTRADA_PRODUTO E JOIN PAGAR P ON P.ID_PAGAR = E.ID_PAGAR"),
                 QStringList{QString::number(codigo) + "|2025-03-10|30|10|1234|190|(COMPRA DE PRODUTO)"});
        QCOMPARE(contaLog("Incluiu Compra de Produto de Valor R$ -> 190,00"), 1);
        // Pagamento enters a single instalment.
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR_DETALHE"), 1);
    }

    // Closing the payable form unconfirmed writes nothing and leaves the purchase open.
    void pagarFechadoNaoGravaNada()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int a = produto("SOFA", 0, "0");
        linhaEstoque(a, 1, 1, 3);
        Roteiro r;
        Pagamento pg;
        pg.confirmar = false;
        r.telas["FrmCadPagar"] = std::ref(pg);
        TFrmCadCompraProduto f("I", 0);
        linha(&f, a, "10", "100,00");
        f.Confirmar();
        // The payable form was opened once and closed unconfirmed.
        QCOMPARE(pg.abertas, 1);
        QVERIFY(!f.confirmado());
        QCOMPARE(contaCompras(), 0);
        QCOMPARE(contaPagar(), 0);
        // Stock still 3: nothing moves before the payable is confirmed.
        QCOMPARE(estoque(a), 3);
        QCOMPARE(coluna(&f, 2), QStringList{"SOFA"}); // its lines stay for another try
        QCOMPARE(logs(), QStringList());
    }

    void notaInvalidaNaoGrava()
    {
        TestDatabase t;
        ScriptedDialogs d;
        const int a = produto("SOFA", 0, "0");
        Roteiro r;
        TFrmCadCompraProduto f("I", 0);
        linha(&f, a, "10", "100,00");
        // Eleven digits are refused as an invoice number before any payable form opens.
        caixa(&f, "edtNota")->setText("99999999999");
        f.Confirmar();
        QCOMPARE(d.messages(), QStringList{"Número da Nota Fiscal Inválido!"});
        // No screen was opened, and the -1 below shows no stock row was created for SOFA.
        QCOMPARE(r.abertas, QStringList());
        QCOMPARE(contaCompras(), 0);
        QCOMPARE(estoque(a), -1);
    }

    // "Outra Compra" and a second workstation entering a purchase meanwhile: each purchase
    // keeps its own key, lines and payable.
    void comprasSeguidasEAoMesmoTempo()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int a = produto("SOFA", 0, "0");
        const int b = produto("PUFF", 0, "0");
        Roteiro r;
        Pagamento pg;
        r.telas["FrmCadPagar"] = std::ref(pg);
        TFrmCadCompraProduto f("I", 0);
        TFrmCadCompraProduto outra("I", 0);
        // Each open form reserves its own key on opening.
        QVERIFY(f.codigo() != outra.codigo());
        const int primeira = f.codigo();
        linha(&f, a, "1", "10,00");
        linha(&outra, b, "2", "20,00");
        // "Yes" to another purchase: after writing, the form resets under a new key, fields back
        // to zero and the date to Hoje.
        d.answer(true);
        f.Confirmar();
        const int segunda = f.codigo();
        QVERIFY(segunda != primeira && segunda != outra.codigo());
        QCOMPARE(achar<QLabel>(&f, "lblCodCompra")->text(), QString::number(segunda));
        // The new purchase starts with an empty grid.
        QCOMPARE(coluna(&f, 2), QStringList());
        for (const auto& [nome, texto] : QList<QPair<const char*, QString>>{{"edtQtd", "0,000"},
                                                                           {"edtValor", "0,00"},
                                                                           {"edtFrete", "0,00"},
                                                                           {"edtEncargos", "0,00"},
                                                                           {"edtNota", "0000"}})
            QCOMPARE(caixa(&f, nome)->text(), texto);
        QCOMPARE(achar<QLabel>(&f, "lblValorTotal")->text(), QString("0,00"));
        QCOMPARE(achar<DataEdit>(&f, "edtData")->data(), Hoje);
        linha(&f, a, "3", "30,00");
        // "No" this time, so each form confirms once and stops.
        d.answer(false);
        f.Confirmar();
        d.answer(false);
        outra.Confirmar();
        // Each purchase keeps its own lines and payable: 1 unit for 10, 2 for 20, 3 for 30,
        // quantities summed per entry.
        QCOMPARE(linhasDe("SELECT E.ID_ENTRADA_PRODUTO, P.VALOR, (SELECT SUM(CAST(I.QTD AS INTEGER)) FROM ITENS_ENTRADA_PRODUTO I "
                          "WHERE I.ID_ENTRADA_PRODUTO = E.ID_ENTRADA_PRODUTO) FROM ENTRADA_PRODUTO E "
                          "JOIN PAGAR P ON P.ID_PAGAR = E.ID_PAGAR ORDER BY E.ID_ENTRADA_PRODUTO"),
                 (QStringList{QString::number(primeira) + "|10|1", QString::number(outra.codigo()) + "|20|2",
                              QString::number(segunda) + "|30|3"}));
        QCOMPARE(contar("SELECT COUNT(DISTINCT ID_PAGAR) FROM ENTRADA_PRODUTO"), 3);
        // SOFA 1 + 3 = 4; PUFF 2.
        QCOMPARE(estoque(a), 4);
        QCOMPARE(estoque(b), 2);
    }

    void cancelarNovaApagaLinhas()
    {
        TestDatabase t;
        ScriptedDialogs d;
        const int a = produto("SOFA", 0, "0");
        TFrmCadCompraProduto f("I", 0);
        linha(&f, a, "1", "10,00");
        linha(&f, a, "2", "20,00");
        clicar(&f, "btnCancelar");
        QCOMPARE(contar("SELECT COUNT(*) FROM ITENS_ENTRADA_PRODUTO"), 0);
    }

    // A purchase of SOFA 10 for 100,00 and PUFF 4 for 40,00 (stock 10 and 4, payable 140,00)
    // altered: the SOFA line removed, SOFA added again (5 for 50,00, or 12 for 100,00), and a
    // PUFF line added and removed again before Confirm. Nothing moves until Confirm; then
    // SOFA's stock is 10 - 10 + 5 (or + 12) in one go, the removed line leaves its audit row,
    // and the user is told the payable no longer holds the total. Cancel leaves it all.
    void alteracaoMoveEstoqueAoConfirmar_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<QString>("qtd");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<int>("estoqueDepois");
        QTest::addColumn<QString>("total");
        // Totals: PUFF 40,00 + SOFA 50,00 = 90,00, or 40,00 + 100,00 = 140,00, equal to the
        // payable. Stock after: 10 - 10 + 5 = 5, or 10 - 10 + 12 = 12; cancel keeps 10.
        QTest::newRow("confirmar, total menor") << true << "5" << "50,00" << 5 << "90,00";
        QTest::newRow("confirmar, mesmo total") << true << "12" << "100,00" << 12 << "140,00";
        QTest::newRow("cancelar") << false << "5" << "50,00" << 10 << "90,00";
    }
    void alteracaoMoveEstoqueAoConfirmar()
    {
        QFETCH(bool, confirmar);
        QFETCH(QString, qtd);
        QFETCH(QString, valor);
        QFETCH(int, estoqueDepois);
        QFETCH(QString, total);
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int a = produto("SOFA", 0, "0");
        const int b = produto("PUFF", 0, "0");
        Roteiro r;
        // Confirmed purchase of SOFA 10 for 100,00 and PUFF 4 for 40,00, payable 140,00; both
        // stocks start from no row.
        const int id = compraConfirmada(r, d, {{a, "10", "100,00"}, {b, "4", "40,00"}});
        QCOMPARE(estoque(a), 10);
        QCOMPARE(estoque(b), 4);
        const QStringList linhasAntes{"SOFA|10|100", "PUFF|4|40"};
        const QString consultaLinhas = "SELECT P.DESCRICAO, CAST(I.QTD AS INTEGER), I.VALOR FROM ITENS_ENTRADA_PRODUTO I "
                                       "JOIN PRODUTO P ON P.ID_PRODUTO = I.ID_PRODUTO ORDER BY I.COD_GERAL_I_E_P";
        QCOMPARE(linhasDe(consultaLinhas), linhasAntes);
        const QStringList logsAntes = logs();
        d.clear();
        int pagarAberto = 0;
        // Counts payable-form openings without answering, so the payable stays as written.
        r.telas["FrmCadPagar"] = [&](QDialog*) { ++pagarAberto; };

        TFrmCadCompraProduto f("A", id);
        auto* grade = achar<QTableWidget>(&f, "dbgItens");
        // Row 0 is the SOFA line; btnMenos removes the current row.
        grade->setCurrentCell(0, 0);
        clicar(&f, "btnMenos");
        linha(&f, a, qtd, valor);
        linha(&f, b, "1", "10,00");
        // Row 2 is the PUFF line just added, after PUFF 4 and the new SOFA; removing it again
        // keeps it from ever reaching the database.
        grade->setCurrentCell(2, 0);
        clicar(&f, "btnMenos");
        QCOMPARE(coluna(&f, 2), (QStringList{"PUFF", "SOFA"}));
        QCOMPARE(achar<QLabel>(&f, "lblValorTotal")->text(), total);
        // Nothing written yet.
        QCOMPARE(estoque(a), 10);
        QCOMPARE(estoque(b), 4);
        QCOMPARE(linhasDe(consultaLinhas), linhasAntes);
        QCOMPARE(logs(), logsAntes);

        if (confirmar) {
            f.Confirmar();
            QCOMPARE(pagarAberto, 1);
            QStringList avisos{"Atualize Agora a Forma de Pagamento desta Compra!"};
            // When the total no longer matches 140,00, the mismatch warning comes both before and
            // after the update reminder.
            if (total != "140,00") {
                const QString naoConfere =
                    "O Valor da Conta a Pagar desta Compra (R$ 140,00) Não Confere com o Total da Compra (R$ " + total + ")!";
                avisos = QStringList{naoConfere, avisos[0], naoConfere};
            }
            avisos << "Estoque de Produto Atualizado com Sucesso!";
            QCOMPARE(d.messages(), avisos);
            // valor.section(',', 0, 0) turns "50,00" into "50", as the VALOR column reads back.
            QCOMPARE(linhasDe(consultaLinhas), (QStringList{"PUFF|4|40", "SOFA|" + qtd + "|" + valor.section(',', 0, 0)}));
            // Only two new audit rows, the removed SOFA line and the update; the PUFF line added
            // and removed leaves none.
            QCOMPARE(logs().mid(logsAntes.size()),
                     (QStringList{"Removeu Item da Compra de Produto de Código -> " + QString::number(id)
                                      + " (SOFA, Qtd. 10,000, Valor R$ 100,00)",
                                  "Atualizou Compra de Produto de Valor R$ -> " + total + " ()"}));
        } else {
            clicar(&f, "btnCancelar");
            QCOMPARE(pagarAberto, 0);
            QCOMPARE(linhasDe(consultaLinhas), linhasAntes);
            QCOMPARE(logs(), logsAntes);
        }
        QCOMPARE(estoque(a), estoqueDepois);
        QCOMPARE(estoque(b), 4);
        // The payable is left to the user: never rewritten by the alteration.
        QCOMPARE(linhasDe("SELECT P.VALOR FROM PAGAR P JOIN ENTRADA_PRODUTO E ON E.ID_PAGAR = P.ID_PAGAR"),
                 QStringList{"140"});
        // The single instalment of 140 stays.
        QCOMPARE(linhasDe("SELECT VALOR FROM PAGAR_DETALHE"), QStringList{"140"});
    }

    // Two workstations altering the same purchase both remove its line: the stock comes
    // back once and one audit row tells of it.
    void alteracoesAoMesmoTempoDevolvemUmaVez()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int a = produto("SOFA", 0, "0");
        Roteiro r;
        // Two SOFA lines, 10 and 3: stock 13.
        const int id = compraConfirmada(r, d, {{a, "10", "100,00"}, {a, "3", "30,00"}});
        QCOMPARE(estoque(a), 13);
        r.telas["FrmCadPagar"] = [](QDialog*) {};
        TFrmCadCompraProduto um("A", id);
        TFrmCadCompraProduto outro("A", id);
        // Both forms remove row 0, the line of 10.
        for (TFrmCadCompraProduto* f : {&um, &outro}) {
            achar<QTableWidget>(f, "dbgItens")->setCurrentCell(0, 0);
            clicar(f, "btnMenos");
        }
        um.Confirmar();
        outro.Confirmar();
        // 13 - 10 applied once gives 3; the second confirmation moves nothing for the same line.
        QCOMPARE(estoque(a), 3);
        QCOMPARE(linhasDe("SELECT CAST(QTD AS INTEGER) FROM ITENS_ENTRADA_PRODUTO"), QStringList{"3"});
        QCOMPARE(contaLog("Removeu Item da Compra de Produto de Código -> " + QString::number(id)
                          + " (SOFA, Qtd. 10,000, Valor R$ 100,00)"),
                 1);
    }

    // A purchase another workstation deleted while this one altered it: nothing of the
    // alteration is written, and the user is told why.
    void alteracaoDeCompraExcluida()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int a = produto("SOFA", 0, "0");
        Roteiro r;
        const int id = compraConfirmada(r, d, {{a, "10", "100,00"}});
        QCOMPARE(estoque(a), 10);
        r.telas["FrmCadPagar"] = [](QDialog*) {};
        TFrmCadCompraProduto f("A", id);
        achar<QTableWidget>(&f, "dbgItens")->setCurrentCell(0, 0);
        clicar(&f, "btnMenos");
        linha(&f, a, "4", "100,00");
        // Deleted outside the form, as another workstation would, after the alteration was typed.
        QVERIFY(Compras::excluir(Compras::Tipo::Produto, id));
        // Counted after the deletion's own audit row, so only rows from the alteration could raise
        // it.
        const int logs = contar("SELECT COUNT(*) FROM LOG");
        d.clear();
        f.Confirmar();
        QCOMPARE(d.messages(), QStringList{Compras::ExcluidaEmOutraEstacao});
        // Neither the removal nor the new line of 4 was applied.
        QCOMPARE(estoque(a), 10);
        QCOMPARE(linhasDe("SELECT CAST(QTD AS INTEGER) FROM ITENS_ENTRADA_PRODUTO"), QStringList{"10"});
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG"), logs);
    }

    void alteracaoSemPagar()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int a = produto("SOFA", 0, "0");
        // Purchase 7 is linked to payable 40, which is later marked deleted; payable 41 is live
        // but not linked to it.
        executar("INSERT INTO ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, DATA, ID_PAGAR, FRETE, ENCARGOS, NOTA_FISCAL) "
                 "VALUES (7, '2025-03-01', 40, 0, 0, 0)",
                 {});
        executar("INSERT INTO ITENS_ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, ID_PRODUTO, QTD, VALOR) VALUES (7, :P, 1, 10)",
                 {{"P", a}});
        pagar(40, "(COMPRA DE PRODUTO)", {{"10", Hoje, {}}});
        pagar(41, "OUTRA", {{"10", Hoje, {}}});
        executar("UPDATE PAGAR SET EXCLUIDO = 'S' WHERE ID_PAGAR = 40", {});
        Roteiro r;
        TFrmCadCompraProduto f("A", 7);
        f.Confirmar();
        // With its payable deleted no payable form opens; the user is told, and the stock update
        // still reports success.
        QCOMPARE(r.abertas, QStringList());
        QCOMPARE(d.messages(), (QStringList{Compras::PagarInexistente, "Estoque de Produto Atualizado com Sucesso!"}));
    }

    void verNaoGrava()
    {
        TestDatabase t;
        ScriptedDialogs d;
        const int a = produto("SOFA", 0, "0");
        executar("INSERT INTO ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, DATA, ID_PAGAR, FRETE, ENCARGOS, NOTA_FISCAL) "
                 "VALUES (7, '2025-03-01', 40, 0, 0, 0)",
                 {});
        executar("INSERT INTO ITENS_ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, ID_PRODUTO, QTD, VALOR) VALUES (7, :P, 1, 10)",
                 {{"P", a}});
        Roteiro r;
        // Mode "V" opens purchase 7 for viewing only.
        TFrmCadCompraProduto f("V", 7);
        mostrar(f);
        // F10 and Ctrl+M open no screen and write no log in this mode.
        QTest::keyClick(&f, Qt::Key_F10);
        QTest::keyClick(&f, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(r.abertas, QStringList());
        QCOMPARE(logs(), QStringList());
        QVERIFY(!achar<QPushButton>(&f, "btnConfirmar")->isEnabled());
        // A long purchase can still be scrolled through; nothing can be typed or chosen.
        QVERIFY(achar<QTableWidget>(&f, "dbgItens")->isEnabled());
        for (const char* nome : {"edtData", "edtFrete", "edtEncargos", "edtNota", "edtCaixas", "edtPecas", "edtQtd", "edtValor"})
            QVERIFY2(!caixa(&f, nome)->isEnabled(), nome);
        QVERIFY(!achar<QComboBox>(&f, "cbMateria")->isEnabled());
        for (const char* nome : {"btnAdic", "btnMenos", "btnItens"})
            QVERIFY2(!achar<QPushButton>(&f, nome)->isEnabled(), nome);
        // The line is still shown.
        QCOMPARE(coluna(&f, 2), QStringList{"SOFA"});
    }

    // A purchase of each kind paid in two instalments: the payable closed unconfirmed first
    // writes nothing; confirmed, the stock grows by each line, the payable carries the total
    // with its two instalments. Deleting the purchase then undoes nothing (stock, lines and
    // payable stay) and restoring it from the bin moves nothing either.
    void compraEmDuasParcelasExcluidaERestaurada_data()
    {
        QTest::addColumn<bool>("produto");
        QTest::newRow("produto") << true;
        QTest::newRow("matéria-prima") << false;
    }
    void compraEmDuasParcelasExcluidaERestaurada()
    {
        QFETCH(bool, produto);
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const Compras::Tipo tipo = produto ? Compras::Tipo::Produto : Compras::Tipo::Materia;
        // Products: SOFA 3 in stock + 2 bought for 300,00; PUFF without a stock row + 3 for
        // 135,00. Materials: TECIDO 2 MT + 12,5 for 300,00; ESPUMA 0 + 3,25 for 135,00.
        // Freight 20,00 and charges 5,00: total 460,00, paid 260,00 on 10/04 and 200,00 on 10/05.
        int a = 0, b = 0;
        if (produto) {
            // :: reaches the helper function, since the local bool produto hides it here.
            a = ::produto("SOFA", 0, "0");
            b = ::produto("PUFF", 0, "0");
            linhaEstoque(a, 1, 1, 3);
        } else {
            a = materia("TECIDO", "MT", "2");
            b = materia("ESPUMA", "KG", "0");
        }
        auto estoques = [&] {
            return produto ? QStringList{QString::number(estoque(a)), QString::number(estoque(b))}
                           : QStringList{qtdMateria(a), qtdMateria(b)};
        };
        // Products: SOFA 3, PUFF no row (-1); materials: TECIDO 2,000, ESPUMA 0,000.
        const QStringList antes = produto ? QStringList{"3", "-1"} : QStringList{"2,000", "0,000"};
        // Products 3 + 2 = 5 and 3; materials 2 + 12,5 = 14,500 and 0 + 3,25 = 3,250.
        const QStringList depois = produto ? QStringList{"5", "3"} : QStringList{"14,500", "3,250"};
        Roteiro r;
        Parcelas pg;
        pg.parcelas = {{"260,00", QDate(2025, 4, 10)}, {"200,00", QDate(2025, 5, 10)}};
        // The first Confirmar closes the payable form unconfirmed.
        pg.confirmar = false;
        r.telas["FrmCadPagar"] = std::ref(pg);
        std::unique_ptr<QDialog> tela;
        if (produto)
            tela = std::make_unique<TFrmCadCompraProduto>("I", 0);
        else
            tela = std::make_unique<TFrmCadCompraMateria>("I", 0);
        auto* f = static_cast<TFrmCadCompra*>(tela.get());
        const int codigo = f->codigo();
        linha(f, a, produto ? "2" : "12,5", "300,00");
        linha(f, b, produto ? "3" : "3,25", "135,00");
        caixa(f, "edtFrete")->setText("20,00");
        caixa(f, "edtEncargos")->setText("5,00");
        // 300,00 + 135,00 + 20,00 + 5,00 = 460,00.
        QCOMPARE(achar<QLabel>(f, "lblValorTotal")->text(), QString("460,00"));
        // Unit costs: (300 + 10 + 2,50) / 2 and (135 + 10 + 2,50) / 3 for products.
        if (produto)
            QCOMPARE(coluna(f, 8), (QStringList{"156,25", "49,17"}));
        else
            QCOMPARE(coluna(f, 5), (QStringList{"25,00", "45,38"})); // 312,50 / 12,5 and 147,50 / 3,25

        f->Confirmar();
        QCOMPARE(pg.abertas, 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM PAGAR"), 0);
        QCOMPARE(contar(produto ? "SELECT COUNT(*) FROM ENTRADA_PRODUTO" : "SELECT COUNT(*) FROM ENTRADA_MATERIA"), 0);
        // The first try wrote nothing.
        QCOMPARE(estoques(), antes);

        pg.confirmar = true;
        d.answer(false);
        f->Confirmar();
        QVERIFY(f->confirmado());
        // 460,00 = 260,00 + 200,00 over the two instalments.
        QCOMPARE(pg.total, QString("460,00"));
        QCOMPARE(estoques(), depois);
        // The purchase's own payable: PAGAR (or PAGAR_DETALHE) X joined to the purchase E, the
        // purchase's key bound; the two kinds' statements written out whole.
        const QString pagarSql = produto
            ? QStringLiteral("SELECT X.DESCRICAO, X.VALOR, X.ID_FORNECEDOR, TRIM(X.EXCLUIDO) FROM PAGAR X JOIN ENTRADA_PRODUTO E "
                             "ON E.ID_PAGAR = X.ID_PAGAR WHERE E.ID_ENTRADA_PRODUTO = :C")
            : QStringLiteral("SELECT X.DESCRICAO, X.VALOR, X.ID_FORNECEDOR, TRIM(X.EXCLUIDO) FROM PAGAR X JOIN ENTRADA_MATERIA E "
                             "ON E.ID_PAGAR = X.ID_PAGAR WHERE E.ID_ENTRADA_MATERIA = :C");
        const QString parcelasSql = produto
            ? QStringLiteral("SELECT X.VALOR, X.DATA_VENC, COALESCE(CAST(X.DATA_PAG AS VARCHAR(10)), 'N') FROM PAGAR_DETALHE X "
                             "JOIN ENTRADA_PRODUTO E ON E.ID_PAGAR = X.ID_PAGAR WHERE E.ID_ENTRADA_PRODUTO = :C ORDER BY X.DATA_VENC")
            : QStringLiteral("SELECT X.VALOR, X.DATA_VENC, COALESCE(CAST(X.DATA_PAG AS VARCHAR(10)), 'N') FROM PAGAR_DETALHE X "
                             "JOIN ENTRADA_MATERIA E ON E.ID_PAGAR = X.ID_PAGAR WHERE E.ID_ENTRADA_MATERIA = :C ORDER BY X.DATA_VENC");
        const QStringList pagar = linhasDe(pagarSql, {{"C", codigo}});
        // One payable, EXCLUIDO 'N', for the fixture supplier.
        QCOMPARE(pagar, QStringList{Compras::descricaoPagar(tipo) + "|460|" + Forn + "|N"});
        const QStringList duas{"260|2025-04-10|N", "200|2025-05-10|N"};
        QCOMPARE(linhasDe(parcelasSql, {{"C", codigo}}), duas);
        // Unpaid instalments touch no register.
        QCOMPARE(contar("SELECT COUNT(*) FROM CAIXA"), 0);
        // Closes the entry form before the list opens.
        tela.reset();

        d.clear();
        {
            std::unique_ptr<TFrmCompra> lista;
            if (produto)
                lista = std::make_unique<TFrmCompraProduto>();
            else
                lista = std::make_unique<TFrmCompraMateria>();
            mostrar(*lista);
            QCOMPARE(lista->modelo()->rowCount(), 1);
            d.answer(true);
            // "Yes" to the delete question; the list drops the row.
            lista->Excluir();
            QCOMPARE(lista->modelo()->rowCount(), 0);
        }
        const QString itens = produto ? "SELECT COUNT(*) FROM ITENS_ENTRADA_PRODUTO" : "SELECT COUNT(*) FROM ITENS_ENTRADA_MATERIA";
        auto nadaDesfeito = [&] {
            QCOMPARE(estoques(), depois);
            QCOMPARE(contar(itens), 2);
            QCOMPARE(linhasDe("SELECT VALOR, TRIM(EXCLUIDO) FROM PAGAR"), QStringList{"460|N"});
            QCOMPARE(linhasDe(parcelasSql, {{"C", codigo}}), duas);
        };
        // Deletion only hides the purchase: stock, lines, payable and instalments all stay.
        nadaDesfeito();

        TFrmAnulacoes bin;
        mostrar(bin);
        // The bin's purchases view lists the deleted purchase once.
        achar<QRadioButton>(&bin, "rbCompras")->click();
        QCOMPARE(bin.modelo()->rowCount(), 1);
        auto* grade = bin.findChild<QTableView*>();
        grade->selectRow(0);
        // Both the selection and the current index point at row 0 before the double click restores
        // it.
        grade->setCurrentIndex(bin.modelo()->index(0, 0));
        d.answer(true);
        emit grade->doubleClicked(bin.modelo()->index(0, 0));
        QCOMPARE(bin.modelo()->rowCount(), 0);
        nadaDesfeito();
        // The entry row was never removed, so after restoring there is exactly one.
        QCOMPARE(contar(produto ? "SELECT COUNT(*) FROM ENTRADA_PRODUTO" : "SELECT COUNT(*) FROM ENTRADA_MATERIA"), 1);
    }

    // A raw-material purchase altered: the line added and the line removed move QTD_ESTOQUE
    // when the alteration is confirmed, decimals kept.
    void alteracaoDeMateriaMoveQtdEstoque()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int tecido = materia("TECIDO", "MT", "2");
        Roteiro r;
        Pagamento pg;
        r.telas["FrmCadPagar"] = std::ref(pg);
        int id = 0;
        {
            TFrmCadCompraMateria f("I", 0);
            id = f.codigo();
            linha(&f, tecido, "12,5", "125,00");
            d.answer(false);
            f.Confirmar();
        }
        // 2 + 12,5 = 14,500.
        QCOMPARE(qtdMateria(tecido), QString("14,500"));
        d.clear();
        r.telas["FrmCadPagar"] = [](QDialog*) {};
        TFrmCadCompraMateria f("A", id);
        linha(&f, tecido, "2,25", "22,50");
        achar<QTableWidget>(&f, "dbgItens")->setCurrentCell(0, 0);
        clicar(&f, "btnMenos");
        // Still 14,500: the added and removed lines wait for Confirmar.
        QCOMPARE(qtdMateria(tecido), QString("14,500"));
        f.Confirmar();
        // The altered total, 22,50, against the payable's 125,00.
        const QString naoConfere = "O Valor da Conta a Pagar desta Compra (R$ 125,00) Não Confere com o Total da Compra (R$ 22,50)!";
        QCOMPARE(d.messages(), (QStringList{naoConfere, "Atualize Agora a Forma de Pagamento desta Compra!", naoConfere,
                                            "Estoque de Matéria-Prima Atualizado com Sucesso!"}));
        // QTD read raw from the column, with a dot as decimal separator.
        QCOMPARE(linhasDe("SELECT QTD FROM ITENS_ENTRADA_MATERIA"), QStringList{"2.25"});
        QCOMPARE(qtdMateria(tecido), QString("4,250")); // 2 + 12,5 + 2,25 - 12,5
        QCOMPARE(contaLog("Removeu Item da Compra de Matéria-Prima de Código -> " + QString::number(id)
                          + " (TECIDO, Qtd. 12,500, Valor R$ 125,00)"),
                 1);
        QCOMPARE(contaLog("Atualizou Compra de Matéria-Prima de Valor R$ -> 22,50 ()"), 1);
    }

    // "Produtos" (Ctrl+M) opens the product list by its name and the chooser then offers
    // what was registered there.
    void listaDeProdutosRecarregaOEscolhedor()
    {
        TestDatabase t;
        ScriptedDialogs d;
        int novo = 0;
        // Factory for TFrmProdutos: it registers POLTRONA NOVA while the screen is built, so the
        // product exists only after Ctrl+M.
        registrarTela("TFrmProdutos", [&](QWidget* p) {
            novo = produto("POLTRONA NOVA", 0, "0");
            auto* tela = new QDialog(p);
            tela->setObjectName("FrmProdutos");
            return tela;
        });
        Roteiro r;
        TFrmCadCompraProduto f("I", 0);
        mostrar(f);
        QTest::keyClick(&f, Qt::Key_M, Qt::ControlModifier);
        QCOMPARE(r.abertas, QStringList{"FrmProdutos"});
        // The chooser is reloaded once the screen closes: the new product is listed, labelled
        // reference/description.
        QVERIFY(achar<QComboBox>(&f, "cbMateria")->findData(novo) > 0);
        QCOMPARE(achar<QComboBox>(&f, "cbMateria")->itemText(achar<QComboBox>(&f, "cbMateria")->findData(novo)),
                 QString("0001/POLTRONA NOVA"));
    }

    void materiaComUnidadeEDecimais()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int tecido = materia("TECIDO SUEDE", "MT", "2");
        Roteiro r;
        Pagamento pg;
        r.telas["FrmCadPagar"] = std::ref(pg);
        TFrmCadCompraMateria f("I", 0);
        mostrar(f);
        escolher(&f, tecido);
        // The quantity label shows the chosen material's unit.
        QCOMPARE(achar<QLabel>(&f, "lblQtd")->text(), QString("Qtd. (MT)"));
        QLineEdit* q = caixa(&f, "edtQtd");
        q->setFocus();
        q->setText("12,5");
        caixa(&f, "edtValor")->setFocus();
        // Leaving the field formats the quantity with three decimals.
        QCOMPARE(q->text(), QString("12,500"));
        caixa(&f, "edtValor")->setText("125,00");
        clicar(&f, "btnAdic");
        // After a line is added the quantity resets to 0,000 and no material stays chosen, so
        // adding again is refused.
        QCOMPARE(q->text(), QString("0,000"));
        clicar(&f, "btnAdic");
        QCOMPARE(d.messages(), QStringList{"Matéria-Prima Inválida"});
        linha(&f, tecido, "1,25", "12,50");
        d.clear();
        d.answer(false);
        f.Confirmar();
        QCOMPARE(pg.descricao, QString("(COMPRA DE MATÉRIA-PRIMA)"));
        // 125,00 + 12,50 = 137,50.
        QCOMPARE(pg.total, QString("137,50"));
        QCOMPARE(d.questions(), QStringList{"Matéria-Prima Atualizada no Estoque! Deseja Efetuar Outra Compra?"});
        QCOMPARE(qtdMateria(tecido), QString("15,750")); // 2 + 12,5 + 1,25
        // PAGAR carries the purchase's key in ID_ENTRADA_MATERIA.
        QCOMPARE(linhasDe("SELECT P.ID_ENTRADA_MATERIA FROM PAGAR P JOIN ENTRADA_MATERIA E ON E.ID_PAGAR = P.ID_PAGAR"),
                 QStringList{QString::number(f.codigo())});
        QCOMPARE(contaLog("Incluiu Compra de Matéria-Prima de Valor R$ -> 137,50"), 1);
    }

    // Deleting product purchase 7 leaves raw-material purchase 7 listed; the bin lists both
    // kinds and restores each alone.
    void exclusaoPorTipoELixeira()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        pagar(40, "(COMPRA DE PRODUTO)", {{"10", Hoje, {}}});
        pagar(41, "(COMPRA DE MATÉRIA-PRIMA)", {{"10", Hoje, {}}});
        // Product entry 7 and material entry 7 share a key in separate tables.
        executar("INSERT INTO ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, DATA, ID_PAGAR, FRETE, ENCARGOS, NOTA_FISCAL) "
                 "VALUES (7, '2025-03-01', 40, 0, 0, 0)",
                 {});
        executar("INSERT INTO ENTRADA_MATERIA (ID_ENTRADA_MATERIA, DATA, ID_PAGAR, FRETE, ENCARGOS, NOTA_FISCAL) "
                 "VALUES (7, '2025-03-02', 41, 0, 0, 0)",
                 {});
        {
            TFrmCompraProduto l;
            mostrar(l);
            QCOMPARE(l.modelo()->rowCount(), 1);
            QCOMPARE(l.modelo()->texto(0, "NOME"), QString("MADEIRAS SUL"));
            d.answer(true);
            l.Excluir();
            QCOMPARE(d.messages(), QStringList{"Compra de Produto Excluída com Sucesso!"});
            QCOMPARE(l.modelo()->rowCount(), 0);
        }
        // The deletion writes its audit row.
        QCOMPARE(contaLog("Excluiu Compra de Produto de Código -> 7"), 1);
        {
            TFrmCompraMateria l;
            mostrar(l);
            QCOMPARE(l.modelo()->rowCount(), 1);
            d.answer(true);
            l.Excluir();
            QCOMPARE(l.modelo()->rowCount(), 0);
        }
        d.clear();
        TFrmAnulacoes bin;
        mostrar(bin);
        achar<QRadioButton>(&bin, "rbCompras")->click();
        // Both kinds appear in the bin, the material purchase first.
        QCOMPARE(bin.modelo()->rowCount(), 2);
        QCOMPARE(bin.modelo()->texto(0, "TIPO"), Anulacoes::CompraMateria);
        QCOMPARE(bin.modelo()->texto(1, "TIPO"), Anulacoes::CompraProduto);
        auto* grade = bin.findChild<QTableView*>();
        grade->selectRow(1);
        grade->setCurrentIndex(bin.modelo()->index(1, 0));
        d.answer(true);
        // A double click on row 1, the product purchase, restores only it.
        emit grade->doubleClicked(bin.modelo()->index(1, 0));
        QCOMPARE(contaLog("Restaurou Informação -> (ID_ENTRADA_PRODUTO-7)"), 1);
        QCOMPARE(bin.modelo()->rowCount(), 1);
        QCOMPARE(bin.modelo()->texto(0, "TIPO"), Anulacoes::CompraMateria);
        TFrmCompraProduto p;
        mostrar(p);
        // Product 7 is listed again while material 7 stays deleted.
        QCOMPARE(p.modelo()->rowCount(), 1);
        TFrmCompraMateria mt;
        mostrar(mt);
        QCOMPARE(mt.modelo()->rowCount(), 0);
    }

    void filtros()
    {
        TestDatabase t;
        ScriptedDialogs d;
        fornecedor();
        const int a = produto("SOFA 100%", 0, "0");
        const int b = produto("PUFF", 0, "0");
        pagar(40, "X", {{"10", Hoje, {}}});
        // Entries 7 and 8 are dated Hoje - 1 and Hoje, from addDays(id - 8).
        for (int id : {7, 8})
            executar("INSERT INTO ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, DATA, ID_PAGAR, FRETE, ENCARGOS, NOTA_FISCAL) "
                     "VALUES (:E, :D, 40, 0, 0, 0)",
                     {{"E", id}, {"D", Hoje.addDays(id - 8)}});
        auto item = [](int e, int p, const char* q, const char* v) {
            executar("INSERT INTO ITENS_ENTRADA_PRODUTO (ID_ENTRADA_PRODUTO, ID_PRODUTO, QTD, VALOR) VALUES (:E, :P, :Q, :V)",
                     {{"E", e}, {"P", p}, {"Q", QVariant::fromValue(m(q))}, {"V", QVariant::fromValue(m(v))}});
        };
        item(7, a, "2", "10");
        item(7, b, "15", "99,90");
        item(8, b, "3", "20");
        auto achados = [](Compras::Filtro f, const QString& texto) {
            const std::optional<ListQuery> q = Compras::pesquisa(Compras::Tipo::Produto, f, texto);
            if (!q)
                return QStringList{"recusado"};
            Sql s(q->select + " ORDER BY " + q->order);
            q->bind(s);
            s.exec();
            QStringList out;
            while (s.next())
                out << s.text("ID_ENTRADA");
            return out;
        };
        using F = Compras::Filtro;
        QCOMPARE(achados(F::Item, "100%"), QStringList{"7"});
        // Matching on the item ignores case: "puff" finds both entries.
        QCOMPARE(achados(F::Item, "puff"), (QStringList{"7", "8"}));
        QCOMPARE(achados(F::CodigoItem, QString::number(a)), QStringList{"7"});
        // A code filter that is not a number is refused instead of run.
        QCOMPARE(achados(F::CodigoItem, "1 OR 1=1"), QStringList{"recusado"});
        QCOMPARE(achados(F::Quantidade, "15"), QStringList{"7"}); // found by its second line
        QCOMPARE(achados(F::Quantidade, "1"), QStringList());     // a number, not a part of one
        QCOMPARE(achados(F::Valor, "99,90"), QStringList{"7"});
        QCOMPARE(achados(F::Valor, "abc"), QStringList{"recusado"});
        // Only entry 8 is dated Hoje.
        QCOMPARE(achados(F::Data, Hoje.toString("dd/MM/yyyy")), QStringList{"8"});
        // An impossible day and month is refused.
        QCOMPARE(achados(F::Data, "32/13/2025"), QStringList{"recusado"});

        // On the screen: a number asked and text typed is told, and the list stays.
        TFrmCompraProduto l;
        mostrar(l);
        QCOMPARE(l.modelo()->rowCount(), 2);
        l.Filtros();
        achar<QRadioButton>(&l, "rbQuantidade")->setChecked(true);
        QTest::keyClicks(caixa(&l, "edtFiltro"), "DOZE");
        QTest::keyClick(caixa(&l, "edtFiltro"), Qt::Key_Return);
        // Text in a number filter is told, and the list keeps its 2 rows.
        QCOMPARE(d.messages(), QStringList{"Informe um Número Válido para a Pesquisa!"});
        QCOMPARE(l.modelo()->rowCount(), 2);
        l.Filtros();
        achar<QRadioButton>(&l, "rbItem")->setChecked(true);
        QTest::keyClicks(caixa(&l, "edtFiltro"), "SOFA");
        QTest::keyClick(caixa(&l, "edtFiltro"), Qt::Key_Return);
        // The item filter SOFA leaves entry 7 alone.
        QCOMPARE(l.modelo()->rowCount(), 1);
        QCOMPARE(l.modelo()->texto(0, "ID_ENTRADA"), QString("7"));
    }
};

QTEST_MAIN(TstCompras)
#include "tst_compras.moc"
