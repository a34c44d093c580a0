// The road of a sale on screen: the order form from the first item to the next sale, with
// the payment step played by a stand-in registered as the receivable entry form; item codes,
// box mode, price tables, the pre-sale terminal, and the sales list's deletion.

#include "Clock.h"
#include "ControleCaixa.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "FixturesPapel.h"
#include "ItensPedido.h"
#include "PagamentoVenda.h"
#include "PasswordHash.h"
#include "Receber.h"
#include "Pedidos.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadPedidos.h"
#include "UnitPedidos.h"
#include "UnitPreVenda.h"
#include "UnitProdutoConjuntoPedido.h"
#include "RowModel.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QTableView>
#include <QApplication>
#include <QTest>

namespace {

// Each test builds its own rows through a TestDatabase and the insert helpers below, loads the
// parameters and overrides the ones it needs, then drives the sales forms through widgets found by
// object name and checks both what they show and what the database holds. ScriptedDialogs records
// the questions and messages shown, and a Roteiro holds handlers keyed by dialog object name.
// registrarRecebimento puts one there for the receivable entry form, which writes the receivable,
// runs the sale's completion and marks it paid. init fixes the clock on kHoje, so dates in written
// rows match the dates queried. tParametros().carregar() must run before parametro(), and the
// handler must be registered before a sale is confirmed.
const QDate kHoje(2026, 3, 14);

// Turns the comma-decimal literals used throughout, such as "1.000,00", into Money by
// dereferencing the parse result, so every literal passed here must be one the parser accepts.
Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }

// Inserts an active seller (REPRESENTANTE 'S', DEMITIDO 'N') whose COD_FUNCIONARIO is stored
// exactly as given; vendedorPorCodigoDigitado relies on codes such as "0007" keeping their leading
// zeros.
void vendedor(const QString& id, const QString& cod, const char* comissao)
{
    executar("INSERT INTO FUNCIONARIO (ID_FUNCIONARIO, NOME, REPRESENTANTE, COMISSAO, DEMITIDO, COD_FUNCIONARIO) "
             "VALUES (:I, :N, 'S', :C, 'N', :K)",
             {{"I", id}, {"N", "VENDEDOR " + cod}, {"C", QVariant::fromValue(m(comissao))}, {"K", cod}});
}

// Inserts one product and returns its generated ID_PRODUTO, read from RETURNING before the
// transaction commits. An empty ref stores NULL in REFERENCIA, so only products given a reference
// can be found by an "R" code; unidadesCaixa 0 leaves the product without a box size.
int produto(const QString& desc, const char* venda, const char* varejo, int unidadesCaixa = 0, const QString& ref = {})
{
    Sql q("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO, UNIDADES_CAIXA, REFERENCIA) VALUES (:D, :V, :R, :U, :F) "
          "RETURNING ID_PRODUTO");
    Transaction tx;
    q.bind("D", desc).bind("V", m(venda)).bind("R", m(varejo)).bind("U", unidadesCaixa);
    if (ref.isEmpty())
        q.bindNull("F");
    else
        q.bind("F", ref);
    q.exec();
    q.next();
    const int id = q.integer("ID_PRODUTO");
    tx.commit();
    return id;
}

// Adds one stock row for the whole product (ID_CONJUNTO 0) with ESTOQUE and SALDO both set to qtd;
// colour 1 and fabric 1 are the ids the tests use for the no-colour row, as the "1|1" item rows
// show.
void linhaEstoque(int p, int cor, int est, int qtd)
{
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, :E, :Q, :Q)",
             {{"P", p}, {"C", cor}, {"E", est}, {"Q", qtd}});
}

// Links one colour and one fabric to a product; these links are what the colour and fabric tables
// list for the sofa in vendaCompleta and estoqueMostrado.
void cores(int p, int cor, int est)
{
    executar("INSERT INTO COR_PRODUTO (ID_COR, ID_PRODUTO) VALUES (:C, :P)", {{"C", cor}, {"P", p}});
    executar("INSERT INTO COR_ESTOFADO (ID_ESTOFADO, ID_PRODUTO) VALUES (:E, :P)", {{"E", est}, {"P", p}});
}

// Sums ESTOQUE over every row of one product, colour and fabric; COALESCE makes a missing row
// count as 0 rather than null.
int estoque(int p, int cor, int est)
{
    return contar("SELECT COALESCE(SUM(ESTOQUE), 0) FROM ESTOQUE WHERE ID_PRODUTO = :P AND ID_COR = :C AND ID_ESTOFADO = :E",
                  {{"P", p}, {"C", cor}, {"E", est}});
}

// Reads the running total of the register whose DATA_FECHA is null, formatted like "360,00"; with
// no open register it returns an empty string, and with several it reads whichever row comes back
// first.
QString caixaAtual()
{
    Sql q("SELECT ATUAL FROM CAIXA WHERE DATA_FECHA IS NULL");
    q.exec();
    return q.next() ? q.money("ATUAL").format() : QString();
}

// Overrides one parameter column for the rest of the test; each test calls
// tParametros().carregar() first so the override lands on freshly loaded values.
void parametro(const char* coluna, const QVariant& v) { tParametros().set(QString::fromLatin1(coluna), v); }

// What the stand-in for the receivable entry form saw, and whether it pays.
struct Recebimento {
    // When false the handler records the call and returns before writing anything, leaving the
    // sale unpaid, as pagamentoAbandonado needs.
    bool pagar = true;
    // Counts how many times the entry form was shown; each confirmation of a still unpaid sale
    // raises it again.
    int vezes = 0;
    // Copy of the payment data from the latest call, so checks made after the form has closed can
    // still read it.
    PagamentoVenda visto;
};

// The receivable entry form played by the test: a cash payment of the whole total (or a
// store-credit instalment), written as that form writes it.
void registrarRecebimento(Roteiro& r, Recebimento& rec)
{
    // Registers a factory under the class name the sales code opens, building a plain QDialog
    // whose object name is the key the Roteiro handler below is stored under.
    registrarTela("TFrmCadReceber", [](QWidget* p) {
        auto* d = new QDialog(p);
        d->setObjectName("FrmCadReceber");
        return d;
    });
    // The handler captures rec by reference, so rec must outlive every confirmation in the test;
    // each test declares it beside its Roteiro.
    r.telas["FrmCadReceber"] = [&rec](QDialog* d) {
        PagamentoVenda* v = pagamentoVenda(d);
        QVERIFY(v);
        ++rec.vezes;
        rec.visto = *v;
        if (!rec.pagar)
            return;
        // One transaction, the sale's completion in it, as the real form confirms.
        Transaction tx;
        // Creates the receivable row first and fills it by UPDATE; a sale with no customer is
        // written under a fixed placeholder customer id.
        const int id = Receber::novoReceber();
        executar("UPDATE RECEBER SET DESCRICAO = '(VENDA)', VALOR = :V, ID_PEDIDO = :P, ID_CLIENTE = :C, CREDIARIO = :CR WHERE ID_RECEBER = :K",
                 {{"V", QVariant::fromValue(v->total)}, {"P", v->idPedido},
                  {"C", v->idCliente.isEmpty() ? QString("000.000.000-00") : v->idCliente}, {"CR", v->crediario ? "S" : "N"}, {"K", id}});
        // Store credit: one instalment due a month after kHoje plus a history entry with '-' for
        // the whole total, the two rows vendaCrediario counts; nothing goes into the register on
        // this branch.
        if (v->crediario) {
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR) VALUES (:K, :V, :D, 'S', 'S')",
                     {{"K", id}, {"V", QVariant::fromValue(v->total)}, {"D", kHoje.addMonths(1)}});
            Receber::lancarHistorico(v->idCliente, v->idPedido, u'-', v->total, "(VENDA)", kHoje);
        } else {
            // Cash: one detail paid and settled on kHoje, then ControleCaixa with '+' adds the
            // total to the open register, which is how vendaCompleta's register goes from 10,00 to
            // 360,00.
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, FORMA_PAG, DATA_VENC, DATA_PAG, DATA_BAIXA) "
                     "VALUES (:K, :V, 'Dinheiro', :D, :D, :D)",
                     {{"K", id}, {"V", QVariant::fromValue(v->total)}, {"D", kHoje}});
            ControleCaixa(u'+', v->total.format(), "N");
        }
        // The sale's completion runs inside the same transaction, before the commit, so completion
        // and receivable are written together.
        if (v->concluirVenda)
            v->concluirVenda();
        tx.commit();
        // pago and idReceber are set only after the commit has run, so the form sees the sale paid
        // only once everything is written.
        v->pago = true;
        v->idReceber = id;
    };
}

// Finds a table view under w by object name.
QTableView* tabela(QWidget* w, const char* nome) { return achar<QTableView>(w, nome); }

// Selects the row whose key column equals texto by making it the current index; the cast takes the
// view's model to be a RowModel. A missing row fails the check, naming the text sought.
void escolherLinha(QTableView* g, const QString& coluna, const QString& texto)
{
    auto* modelo = static_cast<RowModel*>(g->model());
    const int r = modelo->linhaDaChave(coluna, texto);
    QVERIFY2(r >= 0, qPrintable(texto));
    g->setCurrentIndex(modelo->index(r, 0));
}

// Types an item: code, quantity; adds it; chooses colour and fabric by name (or "Sem Cor").
void item(TFrmCadPedidos& f, const QString& codigo, const QString& qtd, const QString& cor = {}, const QString& est = {})
{
    // Code before quantity: setting the code resets the quantity box to 1, as vendaCompleta
    // checks, so writing the quantity first would lose it.
    caixa(&f, "edtCodProd")->setText(codigo);
    caixa(&f, "edtQtd")->setText(qtd);
    clicar(&f, "btnAdic");
    // When the add did not open the colour panel, as with UTILIZAR_PRODUCAO 'N', the item row is
    // already written and there is nothing to choose.
    if (!achar<QWidget>(&f, "pnlCor")->isVisible())
        return;
    // Colour first, then fabric: confirming the colour is what leads on to the fabric table, the
    // same sequence estoqueMostrado follows.
    if (cor.isEmpty()) {
        clicar(&f, "btnSemCor");
    } else {
        escolherLinha(tabela(&f, "dbgCores"), "COR", cor);
        clicar(&f, "btnConfirmarCor");
    }
    if (est.isEmpty()) {
        clicar(&f, "btnSemEstofado");
    } else {
        // The fabric table is searched by its "COR" column too, the column ESTOFADO rows keep
        // their name in.
        escolherLinha(tabela(&f, "dbgEstofados"), "COR", est);
        clicar(&f, "btnConfirmarEstofado");
    }
}

// Reads a QLabel's text by object name.
QString rotulo(QWidget* w, const char* nome) { return achar<QLabel>(w, nome)->text(); }

// Opens a register on kHoje at 08:00 with VALOR_ABERT 0 and ATUAL set to the given cash, leaving
// DATA_FECHA null so caixaAtual and the deletion checks treat it as the open one.
void abrirCaixa(const char* dinheiro)
{
    executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL) VALUES (:D, '08:00:00', 1, 'ADMIN', 0, :A)",
             {{"D", kHoje}, {"A", QVariant::fromValue(m(dinheiro))}});
}

} // namespace

// Qt Test class: every private slot is one test, run with init before it and cleanup after it, and
// a slot ending in _data supplies rows for the slot of the same name.
class TstVendasTela : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the screens registered by registrarTelasVendas are in
    // place for every test.
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        // Clears the session, grants the rights, then marks the workstation "NORMA";
        // preVendaNoTerminal switches it to "VENDA" and exclusaoRecusada takes rights away, so
        // every test starts again from this state.
        Sessao::atual().limpar();
        todosOsDireitos();
        Sessao::atual().auxTipoPC = "NORMA";
        // Fixing the clock at 10:00 on kHoje makes the dates the forms write equal kHoje, which
        // the queries compare against; exclusaoPeloCaixa moves it to 00:30.
        Clock::setFixed(QDateTime(kHoje, QTime(10, 0)));
    }
    void cleanup()
    {
        // Drops any modal opener a test set, so a test that stopped early does not leave later
        // ones with their dialogs intercepted.
        setModalOpener({});
        Clock::reset();
    }

    // A whole counter sale: items with colour and fabric, seller by code, the worked totals,
    // confirmation, cash payment, entries, stock of the right row, register, audit row, next sale.
    void vendaCompleta()
    {
        TestDatabase t;
        tParametros().carregar();
        // PERC_ROY 2.00 gives the 7,00 royalties on 350,00 checked below.
        parametro("PERC_ROY", "2.00");
        parametro("USAR_TALAO", "N");
        parametro("IMPRIMIR_NOTA_VENDA", "N");
        // TRAVAR_ESTOQUE 'S' checks stock as items are added; UTILIZAR_PRODUCAO 'S' makes the sofa
        // ask for colour and fabric.
        parametro("TRAVAR_ESTOQUE", "S");
        parametro("UTILIZAR_PRODUCAO", "S");
        // The register starts at 10,00 so the payment and the deletion can be traced: 10,00 +
        // 350,00 = 360,00, then back to 10,00.
        abrirCaixa("10,00");
        ScriptedDialogs dlg;
        Roteiro roteiro;
        Recebimento rec;
        registrarRecebimento(roteiro, rec);
        // Seller code "0007" with a 5% commission; typing "7" later finds this seller.
        vendedor("111.111.111-11", "0007", "5,00");
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, PAGAR_ROY) VALUES ('22.222.222/0001-22', 'DIREITOS', 'S')", {});
        // Only the sofa gets a reference, "5151", which the payment's first item line must carry.
        const int sofa = produto("SOFA", "100,00", "120,00", 0, "5151");
        const int pufe = produto("PUFE", "50,00", "60,00");
        const int azul = novaCor("AZUL");
        const int linho = novoEstofado("LINHO");
        // These abbreviations are what the payment's item lines show for colour and fabric,
        // checked as "AZ" and "LN".
        executar("UPDATE COR SET SIGLA = 'AZ' WHERE ID_COR = :C", {{"C", azul}});
        executar("UPDATE ESTOFADO SET SIGLA = 'LN' WHERE ID_ESTOFADO = :E", {{"E", linho}});
        cores(sofa, azul, linho);
        // Three stock rows: the sofa in blue and linen (5), the sofa's no-colour row (40) and the
        // footstool's (3); the sale must take only from the first and the third.
        linhaEstoque(sofa, azul, linho, 5);
        linhaEstoque(sofa, 1, 1, 40);
        linhaEstoque(pufe, 1, 1, 3);

        TFrmCadPedidos f;
        // OP "I" opens the form for a new sale; other tests use "A", "CREDIARIO" and "PREVENDA".
        f.OP = "I";
        mostrar(f);
        QCOMPARE(rotulo(&f, "Label1"), QString("Nova Venda"));
        // A fresh database gives order number 1, and the booklet box follows it with "1".
        QCOMPARE(f.auxCodigo, 1);
        QCOMPARE(caixa(&f, "edtTalao")->text(), QString("1"));
        caixa(&f, "edtCodVendedor")->setText("7");
        // Enter in the seller code box looks the seller up and fills the commission with that
        // seller's 5,00.
        QTest::keyClick(caixa(&f, "edtCodVendedor"), Qt::Key_Return);
        QCOMPARE(caixa(&f, "edtComissao")->text(), QString("5,00"));
        auto* cbRoy = achar<QComboBox>(&f, "cbRoyalties");
        cbRoy->setCurrentIndex(cbRoy->findData("22.222.222/0001-22"));
        // The change handler is called directly once the royalty holder has been chosen by its id.
        f.cbRoyaltiesChange();

        // Typing the code alone already shows the product: price 100,00, quantity 1 and stock 45,
        // the sum of the sofa's rows 5 + 40.
        caixa(&f, "edtCodProd")->setText("P" + QString::number(sofa));
        QCOMPARE(caixa(&f, "edtValorUnit")->text(), QString("100,00"));
        QCOMPARE(caixa(&f, "edtQtd")->text(), QString("1"));
        QCOMPARE(rotulo(&f, "lblEstoque"), QString("45"));
        // Three sofas in blue and linen at 100,00 and one footstool at 50,00, with no colour
        // chosen for the footstool.
        item(f, "P" + QString::number(sofa), "3", "AZUL", "LINHO");
        item(f, "P" + QString::number(pufe), "1");
        // Worked: total 3 × 100,00 + 50,00 = 350,00; commission 5% = 17,50; royalties 2% = 7,00;
        // real value 350,00 − 17,50 − 7,00 = 325,50.
        QCOMPARE(rotulo(&f, "lblValorTotal"), QString("R$ 350,00"));
        QCOMPARE(rotulo(&f, "lblComissao"), QString("17,50"));
        QCOMPARE(rotulo(&f, "lblRoyalties"), QString("7,00"));
        QCOMPARE(rotulo(&f, "lblValorReal"), QString("R$ 325,50"));
        // The items are already in PRODUTO_CONJUNTO_PEDIDO before any confirmation; the footstool
        // takes the 1|1 no-colour row.
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, QTD, ID_COR, ID_ESTOFADO FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 1 ORDER BY 1"),
                 (QStringList{QString("%1|3|%2|%3").arg(sofa).arg(azul).arg(linho), QString("%1|1|1|1").arg(pufe)}));

        // Clearing first makes the lists below hold only this confirmation: one question, one
        // message, then the entry form shown once with order 1 and the 350,00 total.
        dlg.clear();
        clicar(&f, "btnConfirmar");
        QCOMPARE(dlg.questions(), QStringList{"Confirmar Venda?"});
        QCOMPARE(dlg.messages(), QStringList{"Efetue Agora a Forma de Pagamento desta Venda!"});
        QCOMPARE(rec.vezes, 1);
        QCOMPARE(rec.visto.idPedido, 1);
        QCOMPARE(rec.visto.total.format(), QString("350,00"));
        QVERIFY(!rec.visto.crediario);
        QCOMPARE(rec.visto.itens.size(), 2);
        // the purchase receipt's lines: code, reference, description, colour and fabric apart
        {
            const ItemPagamentoVenda& l = rec.visto.itens[0];
            QCOMPARE(QStringList({l.codigo, l.referencia, l.descricao, l.cor, l.corEstofado}),
                     QStringList({"P" + QString::number(sofa), "5151", "SOFA", "AZ", "LN"}));
            QCOMPARE(rec.visto.itens[1].codigo, "P" + QString::number(pufe));
        }
        // Only the chosen row lost stock: blue and linen 5 − 3 = 2, the sofa's no-colour row keeps
        // 40, and the footstool goes 3 − 1 = 2.
        QCOMPARE(estoque(sofa, azul, linho), 2);
        QCOMPARE(estoque(sofa, 1, 1), 40);
        QCOMPARE(estoque(pufe, 1, 1), 2);
        QCOMPARE(caixaAtual(), QString("360,00"));
        // The SQL literals use a point decimal, 17.5 and 7, for the same 17,50 commission and 7,00
        // royalties the labels showed.
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO WHERE ID_PEDIDO = 1 AND VALOR = 17.5"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM ROYAULTS_PAGAMENTO WHERE ID_PEDIDO = 1 AND VALOR = 7"), 1);
        QCOMPARE(contaLog("Realizou Venda de Código -> 1"), 1);
        // the next sale in the same form
        QCOMPARE(f.auxCodigo, 2);
        // After payment the same form resets for the next sale: number 2, booklet 2, zero total,
        // no seller chosen and an empty item grid.
        QCOMPARE(caixa(&f, "edtTalao")->text(), QString("2"));
        QCOMPARE(rotulo(&f, "lblValorTotal"), QString("R$ 0,00"));
        QCOMPARE(achar<QComboBox>(&f, "cbRepresentante")->currentIndex(), 0);
        QCOMPARE(tabela(&f, "dbgItens")->model()->rowCount(), 0);
        // Rejecting the blank next sale leaves order 1's two item rows in place.
        f.reject();
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 1"), 2);

        // the sale is on the sales list, and its deletion puts everything back
        TFrmPedidos lista;
        mostrar(lista);
        // The paid sale is the list's only row.
        QCOMPARE(lista.modelo()->rowCount(), 1);
        TFrmPedidos outraLista; // another workstation's list, read before the deletion
        mostrar(outraLista);
        // A sale looked at, then "Alterar Venda": the order form opens for change.
        {
            QStringList modos;
            // The opener replaces the modal run: it records the OP property of each dialog and
            // rejects it at once, so the recorded "V" then "A" shows what Ver and Alterar opened,
            // in that order.
            setModalOpener([&](QDialog* d) {
                modos << d->property("OP").toString();
                return int(QDialog::Rejected);
            });
            lista.grade()->selectRow(0);
            lista.Ver();
            lista.Alterar();
            setModalOpener({});
            QCOMPARE(modos, (QStringList{"V", "A"}));
        }
        // Deleting puts back what the sale took: the register returns from 360,00 to 10,00, the
        // blue and linen row to 5, the list rereads to empty and one log line is written.
        dlg.clear();
        clicar(&lista, "btnExcluir");
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Excluir esta Venda?"});
        QCOMPARE(dlg.messages(), QStringList{"Venda Excluída com Sucesso!"});
        QCOMPARE(caixaAtual(), QString("10,00"));
        QCOMPARE(estoque(sofa, azul, linho), 5);
        QCOMPARE(lista.modelo()->rowCount(), 0);
        QCOMPARE(contaLog("Excluiu Venda de Código -> 1"), 1);
        // the stale list deletes it again: told so, nothing given back twice, the list read again
        QCOMPARE(outraLista.modelo()->rowCount(), 1);
        dlg.clear();
        // outraLista still shows the row it read earlier; its deletion must find the sale already
        // deleted.
        clicar(&outraLista, "btnExcluir");
        QCOMPARE(dlg.messages(), QStringList{"Esta Venda já foi Excluída! Nada foi Alterado."});
        QCOMPARE(caixaAtual(), QString("10,00"));
        QCOMPARE(estoque(sofa, azul, linho), 5);
        QCOMPARE(outraLista.modelo()->rowCount(), 0);
        // Still one log line: the second deletion wrote none.
        QCOMPARE(contaLog("Excluiu Venda de Código -> 1"), 1);
    }

    // Payment abandoned: the sale stays with its items; confirming again reuses its own
    // booklet; closing keeps the items and writes no entry. "No" and Cancel removes them.
    void pagamentoAbandonado()
    {
        TestDatabase t;
        tParametros().carregar();
        // USAR_TALAO 'S' makes the booklet number count, so it can be refused when repeated on the
        // same date; TRAVAR_ESTOQUE 'N' lets the product sell with no stock rows.
        parametro("USAR_TALAO", "S");
        parametro("TRAVAR_ESTOQUE", "N");
        ScriptedDialogs dlg;
        Roteiro roteiro;
        Recebimento rec;
        // The entry form is shown but writes nothing, so the sale stays unpaid.
        rec.pagar = false;
        registrarRecebimento(roteiro, rec);
        const int sofa = produto("SOFA", "100,00", "100,00");
        {
            TFrmCadPedidos f;
            f.OP = "I";
            mostrar(f);
            caixa(&f, "edtTalao")->setText("55");
            item(f, "P" + QString::number(sofa), "1");
            // Two confirmations of one unpaid order open the entry form twice; its own booklet 55
            // is not taken as already used, and the order number stays 1.
            clicar(&f, "btnConfirmar");
            clicar(&f, "btnConfirmar");
            QCOMPARE(rec.vezes, 2);
            QVERIFY(!dlg.contains("Esse talão já foi utilizado hoje!"));
            QCOMPARE(f.auxCodigo, 1);
            // Cancelling the unpaid sale keeps its one item row and writes no commission entry.
            clicar(&f, "btnCancelar");
        }
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 1"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO"), 0);
        // another sale with booklet 55 on that date is refused
        {
            dlg.clear();
            TFrmCadPedidos f;
            f.OP = "I";
            mostrar(f);
            caixa(&f, "edtTalao")->setText("55");
            item(f, "P" + QString::number(sofa), "1");
            // A second order with booklet 55 on the same date is refused by message.
            clicar(&f, "btnConfirmar");
            QCOMPARE(dlg.messages(), QStringList{"Esse talão já foi utilizado hoje!"});
            // With No queued as the answer, the Cancel below leaves order 2 with no items, as the
            // check after it shows.
            dlg.answer(false);
            caixa(&f, "edtTalao")->setText("56");
            clicar(&f, "btnConfirmar");
            clicar(&f, "btnCancelar");
            QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 2"), 0);
        }
        // Both order numbers stay in PEDIDO even though order 2 has lost its items.
        QCOMPARE(contar("SELECT COUNT(*) FROM PEDIDO"), 2); // placeholders stay
    }

    // Codes: R + reference, X empties, a deleted product gives nothing; box mode; Venda 2.
    void codigos()
    {
        TestDatabase t;
        tParametros().carregar();
        // UNIDADES_CAIXA 'N' hides the box and piece labels, checked just after opening.
        parametro("UNIDADES_CAIXA", "N");
        // MESA has 12 per box and reference "1234"; CADEIRA and BANCO share "7777", and CADEIRA is
        // then marked deleted through ANULACAO.
        const int a = produto("MESA", "10,00", "12,00", 12, "1234");
        const int b = produto("CADEIRA", "5,00", "6,00", 0, "7777");
        produto("BANCO", "5,00", "6,00", 0, "7777");
        executar("INSERT INTO ANULACAO (ID_PRODUTO) VALUES (:P)", {{"P", b}});
        TFrmCadPedidos f;
        f.OP = "I";
        mostrar(f);
        QVERIFY(!achar<QLabel>(&f, "lblCaixas")->isVisible());
        QVERIFY(!achar<QLabel>(&f, "lblPecas")->isVisible());
        auto* cod = caixa(&f, "edtCodProd");
        // "R123" matches no reference, so the text stays as typed.
        cod->setText("R123");
        QCOMPARE(cod->text(), QString("R123"));
        // "R1234" matches MESA's reference and is rewritten as its "P" code, with MESA chosen in
        // the combo.
        cod->setText("R1234");
        QCOMPARE(cod->text(), QString("P%1").arg(a));
        QCOMPARE(achar<QComboBox>(&f, "cbProduto")->currentText(), QString("MESA"));
        cod->setText("R7777"); // two products with it: nothing chosen
        QCOMPARE(achar<QComboBox>(&f, "cbProduto")->currentIndex(), -1);
        // An "X" code empties the box.
        cod->setText("X5");
        QCOMPARE(cod->text(), QString());
        // The deleted product gives nothing: the quantity stays empty instead of the default 1.
        cod->setText("P" + QString::number(b));
        QCOMPARE(caixa(&f, "edtQtd")->text(), QString());
        // With the retail radio checked the unit price comes from VALOR_VAREJO: 12,00, not 10,00.
        achar<QRadioButton>(&f, "rbVarejo")->setChecked(true);
        cod->setText("P" + QString::number(a));
        QCOMPARE(caixa(&f, "edtValorUnit")->text(), QString("12,00"));
        f.reject();

        // Box mode on, with the same MESA at 12 per box.
        parametro("UNIDADES_CAIXA", "S");
        TFrmCadPedidos g;
        g.OP = "I";
        mostrar(g);
        QVERIFY(achar<QLabel>(&g, "lblCaixas")->isVisible());
        caixa(&g, "edtCodProd")->setText("P" + QString::number(a));
        // Worked: 2 boxes × 12 + 5 pieces = 29 in the quantity box; keyClicks makes the boxes
        // react as they would to typing.
        QTest::keyClicks(caixa(&g, "edtCaixas"), "2");
        caixa(&g, "edtPecas")->clear();
        QTest::keyClicks(caixa(&g, "edtPecas"), "5");
        QCOMPARE(caixa(&g, "edtQtd")->text(), QString("29"));
        // And the other way: 29 typed as a quantity splits into 2 boxes of 12 with 5 pieces left
        // over.
        caixa(&g, "edtQtd")->clear();
        QTest::keyClicks(caixa(&g, "edtQtd"), "29");
        QCOMPARE(caixa(&g, "edtCaixas")->text(), QString("2"));
        QCOMPARE(caixa(&g, "edtPecas")->text(), QString("5"));
        g.reject();

        // The previous sale's number takes digits only.
        TFrmCadPedidos h;
        h.OP = "I";
        mostrar(h);
        auto* venda = caixa(&h, "edtCodVenda");
        venda->clear();
        // insert goes through the box's input check: the whole mixed text is refused and the box
        // stays empty, while "12" is taken.
        venda->insert("1'; DELETE2");
        QCOMPARE(venda->text(), QString());
        venda->insert("12");
        QCOMPARE(venda->text(), QString("12"));
        h.reject();
    }

    // Enter moves on like Tab: from a check box and a radio button too, without ticking them;
    // the item code keeps its own Enter (the item is added). Ctrl+C opens the customers even
    // from a text box.
    void enterSegueECtrlCAbreClientes()
    {
        TestDatabase t;
        tParametros().carregar();
        // UTILIZA_FISCAL 'S' shows the chkFiscal box the test presses Enter on.
        parametro("UTILIZA_FISCAL", "S");
        parametro("UNIDADES_CAIXA", "N");
        parametro("UTILIZAR_PRODUCAO", "N");
        const int a = produto("MESA", "10,00", "12,00", 12, "1234");
        // A plain dialog named TFrmClientes is registered so the opening of the customers screen
        // shows up in roteiro.abertas.
        registrarTela("TFrmClientes", [](QWidget* pai) {
            auto* d = new QDialog(pai);
            d->setObjectName("TFrmClientes");
            return d;
        });
        Roteiro roteiro;
        ScriptedDialogs dlg;
        TFrmCadPedidos f;
        f.OP = "I";
        mostrar(f);
        // The form is made the active window so QApplication::focusWidget reports where Enter
        // moved the focus.
        f.activateWindow();

        auto* fiscal = achar<QCheckBox>(&f, "chkFiscal");
        QVERIFY(fiscal->isVisible());
        // The box's state is kept to prove Enter did not toggle it.
        const bool marcado = fiscal->isChecked();
        fiscal->setFocus();
        QTest::keyClick(fiscal, Qt::Key_Return);
        QCOMPARE(fiscal->isChecked(), marcado);
        QVERIFY(QApplication::focusWidget() != fiscal);

        auto* varejo = achar<QRadioButton>(&f, "rbVarejo");
        auto* atacado = achar<QRadioButton>(&f, "rbAtacado");
        // Wholesale is checked and focus put on retail, so a keypad Enter that selected the
        // focused radio would show here.
        atacado->setChecked(true);
        varejo->setFocus();
        QTest::keyClick(varejo, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(atacado->isChecked());
        QVERIFY(QApplication::focusWidget() != varejo);

        auto* talao = caixa(&f, "edtTalao");
        talao->setFocus();
        QTest::keyClick(talao, Qt::Key_Return);
        QVERIFY(QApplication::focusWidget() != talao);

        // In the item code box Enter adds the item with the quantity already typed, 2, instead of
        // moving on.
        auto* cod = caixa(&f, "edtCodProd");
        cod->setFocus();
        cod->setText("P" + QString::number(a));
        caixa(&f, "edtQtd")->setText("2");
        QTest::keyClick(cod, Qt::Key_Return);
        QCOMPARE(linhasDe("SELECT ID_PRODUTO, QTD FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", f.auxCodigo}}),
                 QStringList{QString("%1|2").arg(a)});

        // Ctrl+C with text selected in a text box still opens the customers screen, recorded once
        // in roteiro.abertas.
        talao->setFocus();
        talao->selectAll();
        QTest::keyClick(talao, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(roteiro.abertas, QStringList{"TFrmClientes"});
        f.reject();
    }

    // UTILIZAR_PRODUCAO 'N': items carry the no-colour rows at once; stock beyond the row refused.
    void semProducaoEEstoque()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZAR_PRODUCAO", "N");
        parametro("TRAVAR_ESTOQUE", "S");
        ScriptedDialogs dlg;
        const int a = produto("MESA", "10,00", "12,00");
        // The product's no-colour row holds 2.
        linhaEstoque(a, 1, 1, 2);
        TFrmCadPedidos f;
        f.OP = "I";
        mostrar(f);
        // the royalty holder and the delivery date are hidden with their captions
        for (QLabel* l : f.findChildren<QLabel*>())
            QVERIFY2(!l->isVisible() || (l->text() != "Direitos:" && l->text() != "Previsão de Entrega:"
                                         && l->text() != "Valor dos Direitos: R$"),
                     qPrintable(l->text()));
        // No colour panel opens, and the item row carries colour 1 and fabric 1 straight away.
        item(f, "P" + QString::number(a), "2");
        QVERIFY(!achar<QWidget>(&f, "pnlCor")->isVisible());
        QCOMPARE(linhasDe("SELECT ID_COR, ID_ESTOFADO FROM PRODUTO_CONJUNTO_PEDIDO"), QStringList{"1|1"});
        QVERIFY(dlg.messages().isEmpty());
        item(f, "P" + QString::number(a), "1"); // the row has 2, both taken by the first item
        // TRAVAR_ESTOQUE 'S' refuses the second item with a message and writes no row for it.
        QCOMPARE(dlg.messages(), QStringList{"Saldo do Item Inexistente!"});
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO"), 1);
        // Rejecting the unconfirmed sale removes its item rows.
        f.reject();
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO"), 0);
    }

    // A store that doesn't manufacture still owes its default royalty holder: the holder is on
    // the order and its entry written; deleting the sale takes the entry out of what is owed.
    // A code that isn't a number empties the list.
    void direitosSemProducao()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZAR_PRODUCAO", "N");
        // PADRAO_DIREITOS names the default holder: the combo stays hidden, yet the order carries
        // the holder.
        parametro("PADRAO_DIREITOS", "22.222.222/0001-22");
        parametro("PERC_ROY", "2.00");
        parametro("TRAVAR_ESTOQUE", "N");
        parametro("IMPRIMIR_NOTA_VENDA", "N");
        abrirCaixa("0,00");
        ScriptedDialogs dlg;
        Roteiro roteiro;
        Recebimento rec;
        registrarRecebimento(roteiro, rec);
        executar("INSERT INTO FORNECEDOR (ID_FORNECEDOR, NOME, PAGAR_ROY) VALUES ('22.222.222/0001-22', 'DIREITOS', 'S')", {});
        const int mesa = produto("MESA", "100,00", "100,00");
        {
            TFrmCadPedidos f;
            f.OP = "I";
            mostrar(f);
            QVERIFY(!achar<QComboBox>(&f, "cbRoyalties")->isVisible());
            item(f, "P" + QString::number(mesa), "3");
            // Worked: 3 × 100,00 = 300,00; royalties 2% = 6,00; real value 300,00 − 6,00 = 294,00,
            // with no seller commission.
            QCOMPARE(rotulo(&f, "lblValorTotal"), QString("R$ 300,00"));
            QCOMPARE(rotulo(&f, "lblRoyalties"), QString("6,00"));
            QCOMPARE(rotulo(&f, "lblValorReal"), QString("R$ 294,00"));
            clicar(&f, "btnConfirmar");
            QCOMPARE(rec.vezes, 1);
            // the next sale starts with the holder again
            QCOMPARE(achar<QComboBox>(&f, "cbRoyalties")->currentData().toString(), QString("22.222.222/0001-22"));
            f.reject();
        }
        // The holder lands on the order row itself.
        QCOMPARE(linhasDe("SELECT ID_FORNECEDOR FROM PEDIDO WHERE ID_PEDIDO = 1"), QStringList{"22.222.222/0001-22"});
        // Royalties count as owed while their order has no ANULACAO row; deleting the sale adds
        // one and so empties this result.
        const char* devidas = "SELECT ID_FORNECEDOR, VALOR, ID_PEDIDO, DESCRICAO FROM ROYAULTS_PAGAMENTO RP "
                              "WHERE NOT EXISTS (SELECT 1 FROM ANULACAO A WHERE A.ID_PEDIDO = RP.ID_PEDIDO)";
        QCOMPARE(linhasDe(devidas), QStringList{"22.222.222/0001-22|6|1|PAGAMENTO DE DIREITOS"});

        TFrmPedidos lista;
        mostrar(lista);
        QCOMPARE(lista.modelo()->rowCount(), 1);
        lista.Filtros();
        // "1A" is not a number, so searching by code gives a message and an empty list; an empty
        // filter then reads every sale again.
        caixa(&lista, "edtFiltro")->setText("1A");
        dlg.clear();
        clicar(&lista, "btnLocalizar");
        QCOMPARE(dlg.messages(), QStringList{"'1A' não é um valor válido para Código!"});
        QCOMPARE(lista.modelo()->rowCount(), 0);
        caixa(&lista, "edtFiltro")->setText("");
        clicar(&lista, "btnLocalizar");
        QCOMPARE(lista.modelo()->rowCount(), 1);
        clicar(&lista, "btnExcluir");
        QCOMPARE(lista.modelo()->rowCount(), 0);
        // The deletion annulled order 1, so nothing is owed any more.
        QCOMPARE(linhasDe(devidas), QStringList{});
    }

    // A filter stays over the sales list when it is read again (a delivery registered), until
    // "Mostrar Todos".
    void filtroFicaAoRegistrarEntrega()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        papel::cliente("222.222.222-22", "0002", "MARIA");
        // Two orders on one date, each with a 100,00 receivable for the same customer, so both
        // show on the list.
        for (const int p : {1, 2}) {
            papel::pedido(p, QDate(2026, 3, 2), QString());
            papel::receber(p, "222.222.222-22", "100,00");
        }
        TFrmPedidos lista;
        mostrar(lista);
        QCOMPARE(lista.modelo()->rowCount(), 2);
        lista.Filtros();
        caixa(&lista, "edtFiltro")->setText("2");
        clicar(&lista, "btnLocalizar");
        QCOMPARE(lista.modelo()->rowCount(), 1);
        dlg.clear();
        clicar(&lista, "btnEntrega");
        QCOMPARE(dlg.messages(), QStringList{"Venda Registrada como Entregue!"});
        // Registering the delivery rereads the list but keeps the filter: still one row, order 2.
        QCOMPARE(lista.modelo()->rowCount(), 1);
        QCOMPARE(lista.modelo()->inteiro(0, "ID_PEDIDO"), 2);
        // Only MostrarTodos clears the filter and brings both rows back.
        lista.MostrarTodos(true);
        QCOMPARE(lista.modelo()->rowCount(), 2);
    }

    // The seller's code is looked up as typed: a fifth digit names nobody, never the seller of
    // its first four.
    void vendedorPorCodigoDigitado()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        vendedor("111.111.111-11", "1234", "5,00");
        vendedor("222.222.222-22", "0007", "3,00");
        TFrmCadPedidos f;
        f.OP = "I";
        mostrar(f);
        auto* cod = caixa(&f, "edtCodVendedor");
        auto* cb = achar<QComboBox>(&f, "cbRepresentante");
        // Each case: the code typed, the seller expected (empty when refused) and the commission
        // then shown.
        const struct {
            const char* digitado;
            const char* vendedor; // empty: refused
            const char* comissao;
        } casos[] = {{"1234", "111.111.111-11", "5,00"}, {"12345", "", "0,00"}, {"7", "222.222.222-22", "3,00"},
                     {"00007", "", "0,00"}, {"99", "", "0,00"}};
        // Traced: "1234" finds its seller at 5,00; "12345" finds nobody though its first four
        // digits are a code; "7" finds "0007" at 3,00; "00007" and "99" find nobody.
        for (const auto& c : casos) {
            dlg.clear();
            cod->setText(c.digitado);
            QTest::keyClick(cod, Qt::Key_Return);
            QCOMPARE(cb->currentData().toString(), QString(c.vendedor));
            QCOMPARE(caixa(&f, "edtComissao")->text(), QString(c.comissao));
            // A refusal shows one message, clears the code box and leaves commission 0,00 with no
            // seller chosen.
            QCOMPARE(dlg.messages(), *c.vendedor ? QStringList{} : QStringList{"Não Existe Vendedor com esse Código!"});
            if (!*c.vendedor)
                QCOMPARE(cod->text(), QString());
        }
        f.reject();
    }

    // F10 pressed while the cursor is still in the percentage box confirms the percentage on
    // screen: a new sale's entry and, in the change form, the sale's row and its entry.
    void comissaoConfirmadaNoCampo()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("TRAVAR_ESTOQUE", "N");
        // TRAVAR_COMISSAO 'N' lets the percentage be edited on the form.
        parametro("TRAVAR_COMISSAO", "N");
        parametro("IMPRIMIR_NOTA_VENDA", "N");
        abrirCaixa("0,00");
        ScriptedDialogs dlg;
        Roteiro roteiro;
        Recebimento rec;
        registrarRecebimento(roteiro, rec);
        vendedor("111.111.111-11", "0001", "5,00");
        // A 200,00 sale makes the percentages easy to trace.
        const int mesa = produto("MESA", "200,00", "200,00");
        const char* entrada = "SELECT VALOR, DESCRICAO FROM FUNCIONARIO_PAGAMENTO WHERE ID_PEDIDO = 1";
        {
            TFrmCadPedidos f;
            f.OP = "I";
            mostrar(f);
            caixa(&f, "edtCodVendedor")->setText("1");
            QTest::keyClick(caixa(&f, "edtCodVendedor"), Qt::Key_Return);
            item(f, "P" + QString::number(mesa), "1");
            auto* perc = caixa(&f, "edtComissao");
            perc->setFocus();
            // The percentage is typed without leaving the box, so F10 must take 4, not the
            // seller's 5: 200,00 × 4% = 8.
            perc->setText("4");
            QTest::keyClick(perc, Qt::Key_F10);
            QCOMPARE(rec.vezes, 1);
            f.reject();
        }
        QCOMPARE(linhasDe(entrada), QStringList{"8|COMISSÃO DE VENDA (4,00 %)"});
        {
            TFrmCadPedidos f;
            // OP "A" with pedido 1 reopens the paid sale for change, showing the saved 4,00.
            f.OP = "A";
            f.pedido = 1;
            mostrar(f);
            QCOMPARE(caixa(&f, "edtComissao")->text(), QString("4,00"));
            auto* perc = caixa(&f, "edtComissao");
            perc->setFocus();
            perc->setText("10");
            // F10 in the box again: 200,00 × 10% = 20, and the entry is rewritten rather than
            // added, since the query below expects a single row.
            QTest::keyClick(perc, Qt::Key_F10);
            QCOMPARE(dlg.messages().last(), QString("Venda Alterado com Sucesso!"));
        }
        QCOMPARE(linhasDe(entrada), QStringList{"20|COMISSÃO DE VENDA (10,00 %)"});
        // The order row keeps the new percentage, 10.
        QCOMPARE(linhasDe("SELECT COMISSAO FROM PEDIDO WHERE ID_PEDIDO = 1"), QStringList{"10"});
    }

    // Box mode: every product's description stands ready when the form opens and after each
    // item; a description chosen from it writes its own code.
    void modoCaixaDescricoes()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UNIDADES_CAIXA", "S");
        parametro("UTILIZAR_PRODUCAO", "N");
        parametro("TRAVAR_ESTOQUE", "N");
        const int mesa = produto("MESA", "10,00", "12,00", 12);
        produto("CADEIRA", "5,00", "6,00", 6);
        TFrmCadPedidos f;
        f.OP = "I";
        mostrar(f);
        auto* cb = achar<QComboBox>(&f, "cbProduto");
        const int produtos = int(ItensPedido::descricoes(TipoItem::Produto).size()); // the schema's quick-sale product too
        QCOMPARE(produtos, 3);
        QCOMPARE(cb->count(), produtos);
        // activated is emitted by hand because setCurrentIndex does not emit it, and choosing from
        // the list is what must write the code.
        cb->setCurrentIndex(cb->findText("MESA"));
        emit cb->activated(cb->currentIndex());
        QCOMPARE(caixa(&f, "edtCodProd")->text(), "P" + QString::number(mesa));
        // One box of 12 fills quantity 12.
        QTest::keyClicks(caixa(&f, "edtCaixas"), "1");
        QCOMPARE(caixa(&f, "edtQtd")->text(), QString("12"));
        clicar(&f, "btnAdic");
        QCOMPARE(tabela(&f, "dbgItens")->model()->rowCount(), 1);
        // After the add the code box empties, but the combo still lists every description.
        QCOMPARE(caixa(&f, "edtCodProd")->text(), QString());
        QCOMPARE(cb->count(), produtos);
        f.reject();
    }

    // Stock figures: the colour panel shows each colour's SALDO; with only general stock shown
    // the line shows the ESTOQUE sum, and ticking "Gerencial" switches it to the SALDO sum.
    void estoqueMostrado()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZAR_PRODUCAO", "S");
        parametro("UTILIZA_FISCAL", "S");
        // APENAS_ESTOQUE_GERAL 'S' shows only the general counter; UTILIZA_FISCAL 'S' shows the
        // chkFiscal box that switches the line to the management figure.
        parametro("APENAS_ESTOQUE_GERAL", "S");
        parametro("TRAVAR_ESTOQUE", "N");
        const int sofa = produto("SOFA", "100,00", "100,00");
        const int azul = novaCor("AZUL");
        const int linho = novoEstofado("LINHO");
        cores(sofa, azul, linho);
        // Blue and linen row: ESTOQUE 7, SALDO 3; no-colour row: ESTOQUE 10, SALDO 20.
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, :C, :E, 7, 3)",
                 {{"P", sofa}, {"C", azul}, {"E", linho}});
        executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 10, 20)",
                 {{"P", sofa}});
        TFrmCadPedidos f;
        f.OP = "I";
        mostrar(f);
        auto* fiscal = achar<QCheckBox>(&f, "chkFiscal");
        caixa(&f, "edtCodProd")->setText("P" + QString::number(sofa));
        // Worked: ESTOQUE 7 + 10 = 17; ticked, SALDO 3 + 20 = 23; unticked, back to 17.
        QCOMPARE(rotulo(&f, "lblEstoque"), QString("17"));
        fiscal->setChecked(true);
        QCOMPARE(rotulo(&f, "lblEstoque"), QString("23"));
        fiscal->setChecked(false);
        QCOMPARE(rotulo(&f, "lblEstoque"), QString("17"));
        caixa(&f, "edtQtd")->setText("1");
        clicar(&f, "btnAdic");
        QVERIFY(achar<QWidget>(&f, "pnlCor")->isVisible());
        auto* g = tabela(&f, "dbgCores");
        auto* modelo = static_cast<RowModel*>(g->model());
        const int r = modelo->linhaDaChave("COR", "AZUL");
        QVERIFY(r >= 0);
        // The colour and fabric choices show the counter "Estq. Geral" shows (the general one
        // here, which an ordinary sale lowers), never the management one alone.
        QCOMPARE(modelo->index(r, 2).data().toString(), QString("7"));
        clicar(&f, "btnConfirmarCor");
        auto* ge = tabela(&f, "dbgEstofados");
        // The fabric table, reached by confirming the colour, shows the same 7.
        QCOMPARE(ge->model()->index(0, 2).data().toString(), QString("7"));
        // entering the item grid puts the choice away
        QVERIFY(achar<QWidget>(&f, "pnlEstofado")->isVisible());
        tabela(&f, "dbgItens")->setFocus();
        QVERIFY(!achar<QWidget>(&f, "pnlEstofado")->isVisible());
        // With both counters shown and "Gerencial" ticked, the choices show the management one.
        parametro("APENAS_ESTOQUE_GERAL", "N");
        // The parameter was changed on the open form; with the box ticked the panel reopened by
        // btnCor1 is expected to show blue's SALDO, 3.
        fiscal->setChecked(true);
        clicar(&f, "btnCor1");
        QVERIFY(achar<QWidget>(&f, "pnlCor")->isVisible());
        QCOMPARE(modelo->index(modelo->linhaDaChave("COR", "AZUL"), 2).data().toString(), QString("3"));
        f.reject();
    }

    // A store-credit sale: the customer and the mode go to the entry form; CREDIARIO 'S',
    // instalment and history written.
    void vendaCrediario()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("TRAVAR_ESTOQUE", "N");
        parametro("IMPRIMIR_NOTA_VENDA", "N");
        ScriptedDialogs dlg;
        Roteiro roteiro;
        Recebimento rec;
        registrarRecebimento(roteiro, rec);
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO) VALUES ('123.456.789-09', 'JOANA', '0001', 'N')", {});
        const int a = produto("MESA", "80,00", "80,00");
        TFrmCadPedidos f;
        // OP "CREDIARIO" with the customer's id set before showing; the caption then carries the
        // customer's name.
        f.OP = "CREDIARIO";
        f.Cliente = "123.456.789-09";
        mostrar(f);
        QCOMPARE(rotulo(&f, "Label1"), QString("Crediário - JOANA"));
        item(f, "P" + QString::number(a), "2");
        clicar(&f, "btnConfirmar");
        QVERIFY(rec.visto.crediario);
        QCOMPARE(rec.visto.idCliente, QString("123.456.789-09"));
        // TRIM keeps the comparison independent of any padding the column returns.
        QCOMPARE(linhasDe("SELECT TRIM(CREDIARIO) FROM PEDIDO WHERE ID_PEDIDO = 1"), QStringList{"S"});
        // One store-credit instalment and one history row, both written by registrarRecebimento's
        // store-credit branch.
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE CREDIARIO = 'S'"), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO WHERE ID_PEDIDO = 1"), 1);
        f.reject();
    }

    // A pre-sale on a sales terminal: no payment, no stock change, the PREVENDA row with its
    // number; the form goes on with the next order.
    void preVendaNoTerminal()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("TRAVAR_ESTOQUE", "N");
        parametro("USAR_ACESSO_ESPECIAL", "N");
        // "VENDA" marks a sales terminal, where confirming opens the pre-sale dialog instead of
        // the entry form.
        Sessao::atual().auxTipoPC = "VENDA";
        ScriptedDialogs dlg;
        Roteiro roteiro;
        // The first handler shows the dialog and takes the cash route.
        roteiro.telas["FrmPreVenda"] = [](QDialog* d) {
            d->show();
            clicar(d, "btnAVista");
        };
        vendedor("111.111.111-11", "0001", "5,00");
        const int a = produto("MESA", "100,00", "100,00");
        linhaEstoque(a, 1, 1, 9);
        TFrmCadPedidos f;
        f.OP = "PREVENDA";
        mostrar(f);
        QCOMPARE(rotulo(&f, "Label1"), QString("Pré-Venda"));
        QVERIFY(!achar<QCheckBox>(&f, "chkFiscal")->isVisible());
        item(f, "P" + QString::number(a), "3");
        clicar(&f, "btnConfirmar");
        // With no customer chosen the confirmation is refused before any dialog opens.
        QCOMPARE(dlg.messages(), QStringList{"Selecione o Cliente!"});
        // ConsumidorFinal picks the walk-in customer; the next refusal then names the missing
        // seller.
        f.ConsumidorFinal();
        clicar(&f, "btnConfirmar");
        QCOMPARE(dlg.messages().last(), QString("Selecione o Vendedor!"));
        caixa(&f, "edtCodVendedor")->setText("1");
        QTest::keyClick(caixa(&f, "edtCodVendedor"), Qt::Key_Return);
        // F12 in the dialog: no row, the form keeps the same order with its items
        roteiro.telas["FrmPreVenda"] = [](QDialog* d) {
            d->show();
            clicar(d, "btnCancelar");
        };
        // Cancelled dialog: no PREVENDA row, and the same order 1 with its item.
        clicar(&f, "btnConfirmar");
        QCOMPARE(contar("SELECT COUNT(*) FROM PREVENDA"), 0);
        QCOMPARE(f.auxCodigo, 1);
        QCOMPARE(achar<QTableView>(&f, "dbgItens")->model()->rowCount(), 1);
        roteiro.telas["FrmPreVenda"] = [](QDialog* d) {
            d->show();
            clicar(d, "btnAVista");
        };
        dlg.clear();
        clicar(&f, "btnConfirmar");
        // Worked: 3 × 100,00 = 300 with no discount, type "A", pre-sale 1 for order 1.
        QCOMPARE(linhasDe("SELECT ID_PREVENDA, ID_VENDA, TRIM(TIPO), DESCONTO, VALOR FROM PREVENDA"), QStringList{"1|1|A|0|300"});
        QCOMPARE(dlg.messages(),
                 QStringList{"Pré-Venda Concluída com Sucesso!\n\nPRÉ-VENDA N.º: 1\n\nENCAMINHE O CLIENTE ATÉ O CAIXA!"});
        // Stock stays 9 and there is no commission entry: a pre-sale changes neither.
        QCOMPARE(estoque(a, 1, 1), 9);
        QCOMPARE(contar("SELECT COUNT(*) FROM FUNCIONARIO_PAGAMENTO"), 0);
        QCOMPARE(linhasDe("SELECT COD_CLIENTE FROM PEDIDO WHERE ID_PEDIDO = 1"), QStringList{"0000"});
        // The form moves on to order 2 while order 1 keeps its item.
        QCOMPARE(f.auxCodigo, 2);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = 1"), 1);
        // the next buyer is nobody yet: keyed without choosing the customer, the pre-sale is
        // refused rather than recorded under the previous one
        item(f, "P" + QString::number(a), "1");
        dlg.clear();
        clicar(&f, "btnConfirmar");
        QCOMPARE(dlg.messages(), QStringList{"Selecione o Cliente!"});
        QCOMPARE(contar("SELECT COUNT(*) FROM PREVENDA"), 1);
        dlg.clear();
        // Ultima reports pre-sale 1; the queued No then keeps the form open when leaving "Venda"
        // mode is asked about.
        f.Ultima();
        QVERIFY(dlg.last().startsWith("Última Pré-Venda Realizada\r\rCódigo: 1"));
        dlg.answer(false);
        clicar(&f, "btnCancelar");
        QCOMPARE(dlg.questions().last(), QString("Tem Certeza que deseja sair do modo \"Venda\"?! AVISO: O SISTEMA SERÁ FINALIZADO!"));
        QVERIFY(f.isVisible());
        f.reject();
    }

    // The pre-sale dialog: the discount limit, the special access, store credit refused to an
    // overdue customer and without a discount.
    void dialogoPreVenda()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("USAR_ACESSO_ESPECIAL", "S");
        // Limit 5,00%, so 50,00 on 1.000,00; the special-access password is stored through
        // PasswordHash.
        parametro("LIMITE_DESCONTO", "5.00");
        parametro("ACESSO_ESPECIAL", PasswordHash::make("CHEFE"));
        ScriptedDialogs dlg;
        // Reserves an order number with no items; the dialog only needs the data block.
        const int n = Pedidos::reservarNumero();
        DadosPreVenda dados;
        dados.idPedido = n;
        dados.total = m("1.000,00");
        dados.idCliente = "123.456.789-09";
        TFrmPreVenda d;
        // definirPreVenda hands the dialog the data block it reads and writes idPrevenda back
        // into.
        definirPreVenda(&d, &dados);
        mostrar(d);
        QCOMPARE(rotulo(&d, "sLabelFX3"), QString("1.000,00"));
        caixa(&d, "edtPercDesconto")->setText("");
        // Worked: 10% of 1.000,00 fills 100,00 and a subtotal of 900,00.
        QTest::keyClicks(caixa(&d, "edtPercDesconto"), "10");
        QCOMPARE(caixa(&d, "Edit1")->text(), QString("100,00"));
        QCOMPARE(rotulo(&d, "sLabelFX5"), QString("SUBTOTAL R$ 900,00"));
        // 50,01 is a cent over the 50,00 limit and is refused, the message naming 5,00%.
        caixa(&d, "Edit1")->setText("50,01");
        clicar(&d, "btnAVista");
        QCOMPARE(dlg.messages(), QStringList{"Operação Não Aprovada - Limite de Desconto Excedido! O Limite Máximo Permitido é de 5,00%"});
        caixa(&d, "Edit1")->setText("200,00");
        // Store credit with a discount is refused and the discount reset to 0,00.
        clicar(&d, "btnCrediario");
        QCOMPARE(dlg.messages().last(), QString("Desconto não Autorizado em Vendas no Crediário!"));
        QCOMPARE(caixa(&d, "Edit1")->text(), QString("0,00"));
        // A wrong password is refused; the right one authorizes, after which 200,00 (20%) passes
        // on cash and the row records 200 off 1000.
        clicar(&d, "btnAcessoEspecial");
        caixa(&d, "edtSenha")->setText("ERRADA");
        clicar(&d, "btnOkSenha");
        QCOMPARE(dlg.messages().last(), QString("Senha de Aceso Especial Incorreta!"));
        clicar(&d, "btnAcessoEspecial");
        caixa(&d, "edtSenha")->setText("CHEFE");
        clicar(&d, "btnOkSenha");
        QCOMPARE(dlg.messages().last(), QString("Acesso Autorizado!"));
        caixa(&d, "Edit1")->setText("200,00");
        clicar(&d, "btnAVista");
        QVERIFY(dados.idPrevenda > 0);
        QCOMPARE(linhasDe("SELECT DESCONTO, VALOR FROM PREVENDA"), QStringList{"200|1000"});

        // a password an older program kept in clear opens the limit too, typed as it is kept
        parametro("ACESSO_ESPECIAL", "CHEFE");
        // Only the exact text is accepted: "CHEF" is refused and "CHEFE" passes.
        for (const char* digitada : {"CHEF", "CHEFE"}) {
            DadosPreVenda antiga = dados;
            antiga.idPrevenda = 0;
            TFrmPreVenda a;
            definirPreVenda(&a, &antiga);
            mostrar(a);
            clicar(&a, "btnAcessoEspecial");
            caixa(&a, "edtSenha")->setText(digitada);
            clicar(&a, "btnOkSenha");
            QCOMPARE(dlg.messages().last(), QString(qstrcmp(digitada, "CHEFE") == 0 ? "Acesso Autorizado!" : "Senha de Aceso Especial Incorreta!"));
        }
        // Back to the hashed password for the rest of the test.
        parametro("ACESSO_ESPECIAL", PasswordHash::make("CHEFE"));

        // an overdue customer can't buy on store credit while the limit is in force
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, VALOR) VALUES (900, '123.456.789-09', 10)", {});
        // A receivable detail due three days before kHoje with COMPUTAR 'S' makes the customer
        // overdue.
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, COMPUTAR) VALUES (900, 10, :D, 'S')", {{"D", kHoje.addDays(-3)}});
        DadosPreVenda outra = dados;
        outra.idPrevenda = 0;
        TFrmPreVenda e;
        definirPreVenda(&e, &outra);
        mostrar(e);
        // Store credit is refused with the management message, and no pre-sale id is written back.
        clicar(&e, "btnCrediario");
        QCOMPARE(dlg.messages().last(), QString("Erro ao Realizar Venda - Encaminhe o Cliente a Gerência!"));
        QCOMPARE(outra.idPrevenda, 0);

        // a discount of exactly the limit passes while the limit is in force
        DadosPreVenda noLimite = dados;
        noLimite.idPrevenda = 0;
        TFrmPreVenda f;
        definirPreVenda(&f, &noLimite);
        mostrar(f);
        QVERIFY(!achar<QPushButton>(&f, "btnAcessoEspecial")->isHidden());
        dlg.clear();
        // Exactly 50,00, the 5% limit, passes without the limit message and gets a new, higher id.
        caixa(&f, "Edit1")->setText("50,00");
        clicar(&f, "btnAVista");
        QVERIFY(!dlg.messages().join(u' ').contains("Limite de Desconto Excedido"));
        QVERIFY(noLimite.idPrevenda > dados.idPrevenda);
        QCOMPARE(linhasDe("SELECT DESCONTO, VALOR FROM PREVENDA WHERE ID_PREVENDA = :K", {{"K", noLimite.idPrevenda}}),
                 QStringList{"50|1000"});
    }

    // The pre-sale dialog's money in cents: the limit's own percentage passes, a cent more does
    // not; an amount that can't be read is refused on both ways; without the limit any discount
    // passes and an overdue customer buys on store credit, written with no discount; F12 writes
    // nothing; pre-sales in a row get their own numbers.
    void preVendaValores()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("USAR_ACESSO_ESPECIAL", "S");
        // Limit 7,50%.
        parametro("LIMITE_DESCONTO", "7.50");
        ScriptedDialogs dlg;
        DadosPreVenda dados;
        dados.idPedido = Pedidos::reservarNumero();
        dados.total = m("333,33");
        dados.obs = "SEM PRESSA";
        dados.idCliente = "123.456.789-09";
        {
            // 333,33 x 7,5% = 24,99975: the box shows 25,00 and the limit is 25,00
            TFrmPreVenda d;
            definirPreVenda(&d, &dados);
            mostrar(d);
            caixa(&d, "edtPercDesconto")->setText("");
            QTest::keyClicks(caixa(&d, "edtPercDesconto"), "7,5");
            QCOMPARE(caixa(&d, "Edit1")->text(), QString("25,00"));
            QCOMPARE(rotulo(&d, "sLabelFX5"), QString("SUBTOTAL R$ 308,33"));
            // 25,01 and 25,005 are both over the 25,00 limit and refused; even half a cent over
            // counts.
            for (const char* lido : {"25,01", "25,005"}) {
                dlg.clear();
                caixa(&d, "Edit1")->setText(lido);
                QTest::keyClick(&d, Qt::Key_F1);
                QCOMPARE(dlg.messages(), QStringList{"Operação Não Aprovada - Limite de Desconto Excedido! O Limite Máximo Permitido é de 7,50%"});
            }
            // "2x" cannot be read: F1 (cash) calls the discount invalid, F2 (store credit) refuses
            // any discount; the box ends at 0,00 and no row is written.
            for (Qt::Key tecla : {Qt::Key_F1, Qt::Key_F2}) {
                dlg.clear();
                caixa(&d, "Edit1")->setText("2x");
                QTest::keyClick(&d, tecla);
                QCOMPARE(dlg.messages(), QStringList{tecla == Qt::Key_F1 ? "Desconto Inválido!" : "Desconto não Autorizado em Vendas no Crediário!"});
            }
            QCOMPARE(caixa(&d, "Edit1")->text(), QString("0,00"));
            QCOMPARE(contar("SELECT COUNT(*) FROM PREVENDA"), 0);
            dlg.clear();
            caixa(&d, "Edit1")->setText("25,00");
            // Exactly 25,00 passes: the row has the reserved order, type A, discount 25, value
            // 333.33 and the observation.
            QTest::keyClick(&d, Qt::Key_F1);
            QCOMPARE(dlg.messages(), QStringList{"Pré-Venda Concluída com Sucesso!\n\nPRÉ-VENDA N.º: " + QString::number(dados.idPrevenda)
                                                 + "\n\nENCAMINHE O CLIENTE ATÉ O CAIXA!"});
            QCOMPARE(linhasDe("SELECT ID_VENDA, TRIM(TIPO), DESCONTO, VALOR, OBS FROM PREVENDA"),
                     QStringList{QString::number(dados.idPedido) + "|A|25|333.33|SEM PRESSA"});
        }
        const int primeira = dados.idPrevenda;

        // no limit: no access button, 900,00 off 1.000,00 passes; an overdue customer buys on
        // store credit once the discount is taken away, and the row has none
        parametro("USAR_ACESSO_ESPECIAL", "N");
        // USAR_ACESSO_ESPECIAL was just set to 'N': no limit and no access button. This detail,
        // due three days before kHoje, makes the customer overdue.
        executar("INSERT INTO RECEBER (ID_RECEBER, ID_CLIENTE, VALOR) VALUES (900, '123.456.789-09', 10)", {});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, COMPUTAR) VALUES (900, 10, :D, 'S')", {{"D", kHoje.addDays(-3)}});
        DadosPreVenda grande = dados;
        grande.idPrevenda = 0;
        grande.total = m("1.000,00");
        {
            TFrmPreVenda d;
            definirPreVenda(&d, &grande);
            mostrar(d);
            QVERIFY(achar<QPushButton>(&d, "btnAcessoEspecial")->isHidden());
            // 900,00 off 1.000,00 leaves a subtotal of 100,00 and is accepted; the pre-sale takes
            // the next number, primeira + 1.
            caixa(&d, "Edit1")->setText("900,00");
            QCOMPARE(rotulo(&d, "sLabelFX5"), QString("SUBTOTAL R$ 100,00"));
            clicar(&d, "btnAVista");
        }
        QCOMPARE(grande.idPrevenda, primeira + 1);
        DadosPreVenda credito = grande;
        credito.idPrevenda = 0;
        {
            TFrmPreVenda d;
            definirPreVenda(&d, &credito);
            mostrar(d);
            caixa(&d, "Edit1")->setText("10,00");
            dlg.clear();
            // The first F2 refuses the 10,00 discount and resets it; the second, now
            // discount-free, goes through for the overdue customer because no limit is in force,
            // sending them to the credit counter.
            QTest::keyClick(&d, Qt::Key_F2);
            QCOMPARE(dlg.messages(), QStringList{"Desconto não Autorizado em Vendas no Crediário!"});
            QCOMPARE(credito.idPrevenda, 0);
            QTest::keyClick(&d, Qt::Key_F2);
            QCOMPARE(dlg.messages().last(), "Pré-Venda Concluída com Sucesso!\n\nPRÉ-VENDA N.º: " + QString::number(primeira + 2)
                                                + "\n\nENCAMINHE O CLIENTE ATÉ O CREDIÁRIO!");
        }
        QCOMPARE(credito.idPrevenda, primeira + 2);
        // Three rows in number order: cash with 25, cash with 900, store credit with 0.
        QCOMPARE(linhasDe("SELECT TRIM(TIPO), DESCONTO, VALOR FROM PREVENDA ORDER BY ID_PREVENDA"),
                 (QStringList{"A|25|333.33", "A|900|1000", "C|0|1000"}));

        // F12 leaves without a row
        DadosPreVenda cancelada = grande;
        cancelada.idPrevenda = 0;
        {
            TFrmPreVenda d;
            definirPreVenda(&d, &cancelada);
            mostrar(d);
            // F12 rejects the dialog, writes no row and leaves idPrevenda 0.
            QTest::keyClick(&d, Qt::Key_F12);
            QCOMPARE(d.result(), int(QDialog::Rejected));
        }
        QCOMPARE(cancelada.idPrevenda, 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM PREVENDA"), 3);
    }

    // Deleting from the list when the register can't give the cash back changes nothing.
    void exclusaoRecusada()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        // The register holds 20,00, less than the 100,00 the deletion would give back.
        abrirCaixa("20,00");
        const int n = Pedidos::reservarNumero();
        // A sale built directly through the order API: one item of product 1 at 100,00, confirmed,
        // then a receivable paid in cash.
        ItensPedido::adicionar(n, CodigoItem::produto(1), 1, m("100,00"));
        Pedidos::DadosPedido d;
        d.data = d.entrega = kHoje;
        Pedidos::confirmar(n, d, false);
        const int r = Receber::novoReceber();
        executar("UPDATE RECEBER SET DESCRICAO = '(VENDA)', VALOR = 100, ID_PEDIDO = :P WHERE ID_RECEBER = :K", {{"P", n}, {"K", r}});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, FORMA_PAG, DATA_PAG, DATA_BAIXA) VALUES (:K, 100, 'Dinheiro', :D, :D)",
                 {{"K", r}, {"D", kHoje}});
        TFrmPedidos lista;
        mostrar(lista);
        QVERIFY(achar<QPushButton>(&lista, "btnExcluir")->isEnabled());
        QVERIFY(achar<QPushButton>(&lista, "btnEntrega")->isEnabled());
        clicar(&lista, "btnExcluir");
        // Refused: the list, the register and the receivable detail stay as they were.
        QCOMPARE(dlg.messages(), QStringList{"Saldo Insuficiente no CAIXA!"});
        QCOMPARE(lista.modelo()->rowCount(), 1);
        QCOMPARE(caixaAtual(), QString("20,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
        // without the right the button never enables; delivery needs ALTERA
        Sessao::atual().EXCLUI = false;
        Sessao::atual().ALTERA = false;
        TFrmPedidos outra;
        mostrar(outra);
        QVERIFY(!achar<QPushButton>(&outra, "btnExcluir")->isEnabled());
        dlg.clear();
        clicar(&outra, "btnEntrega");
        QCOMPARE(dlg.messages(), QStringList{"Usuário sem Permissão para Registrar Entrega!"});
        QCOMPARE(linhasDe("SELECT ENTREGUE FROM PEDIDO WHERE ID_PEDIDO = :K", {{"K", n}}), QStringList{"null"});
    }

    // "Excluir Venda" follows the register the sale's money went into: a sale of the open
    // register stays deletable after midnight (the register of the day before still open);
    // one of a closed register of another day, or of no register on another day, is not;
    // one of an earlier shift of today is, its money leaving the open register with a row.
    void exclusaoPeloCaixa_data()
    {
        QTest::addColumn<int>("diaDoCaixa");     // days before kHoje the sale's register opened
        QTest::addColumn<bool>("caixaFechado");  // the sale's register closed, another one open today
        QTest::addColumn<int>("diaDaBaixa");     // days before kHoje the line was settled
        QTest::addColumn<bool>("semCaixa");      // the line names no register
        QTest::addColumn<bool>("habilitado");
        // Traced: at 00:30, yesterday's still-open register allows deletion; today's closed first
        // shift allows it with a RET_CAIXA row; yesterday's closed register, or no register with
        // yesterday's date, does not.
        QTest::newRow("caixa de ontem aberto, depois da meia-noite") << 1 << false << 1 << false << true;
        QTest::newRow("caixa de hoje aberto") << 0 << false << 0 << false << true;
        QTest::newRow("turno anterior de hoje") << 0 << true << 0 << false << true;
        QTest::newRow("caixa de ontem fechado") << 1 << true << 1 << false << false;
        QTest::newRow("sem caixa, de ontem") << 1 << false << 1 << true << false;
    }
    void exclusaoPeloCaixa()
    {
        QFETCH(int, diaDoCaixa);
        QFETCH(bool, caixaFechado);
        QFETCH(int, diaDaBaixa);
        QFETCH(bool, semCaixa);
        QFETCH(bool, habilitado);
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        // Half past midnight, so a register opened the day before and still open is a real case.
        Clock::setFixed(QDateTime(kHoje, QTime(0, 30)));
        const QDate dia = kHoje.addDays(-diaDoCaixa);
        // The sale's register holds 100,00, and its id is read back for the receivable detail.
        Sql abre("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL) "
                 "VALUES (:D, '08:00:00', 1, 'ADMIN', 0, 100) RETURNING ID_CAIXA");
        {
            Transaction tx;
            abre.bind("D", dia).exec();
            abre.next();
            tx.commit();
        }
        // The Sql object outlives the transaction block, so the id is read after the commit.
        const int caixaDaVenda = abre.integer(0);
        if (caixaFechado) {
            // The update has no WHERE and closes the one register present, at 00:10 today; the
            // second shift opens at 00:20 with the same 100,00.
            executar("UPDATE CAIXA SET DATA_FECHA = :D, HORA_FECHA = '00:10:00', VALOR_FECHA = 100", {{"D", kHoje}});
            executar("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL) "
                     "VALUES (:D, '00:20:00', 2, 'ADMIN', 100, 100)",
                     {{"D", kHoje}});
        }
        // The order and its settlement are both dated diaDaBaixa days before kHoje.
        const int n = Pedidos::reservarNumero();
        ItensPedido::adicionar(n, CodigoItem::produto(1), 1, m("100,00"));
        Pedidos::DadosPedido d;
        d.data = d.entrega = kHoje.addDays(-diaDaBaixa);
        Pedidos::confirmar(n, d, false);
        const int r = Receber::novoReceber();
        executar("UPDATE RECEBER SET DESCRICAO = '(VENDA)', VALOR = 100, ID_PEDIDO = :P, EXCLUIDO = 'N' WHERE ID_RECEBER = :K",
                 {{"P", n}, {"K", r}});
        // A null ID_CAIXA stands for a line settled with no register.
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, FORMA_PAG, DATA_PAG, DATA_BAIXA, ID_CAIXA) "
                 "VALUES (:K, 100, 'Dinheiro', :D, :D, :C)",
                 {{"K", r}, {"D", kHoje.addDays(-diaDaBaixa)}, {"C", semCaixa ? QVariant(QMetaType::fromType<int>()) : QVariant(caixaDaVenda)}});
        TFrmPedidos lista;
        mostrar(lista);
        QCOMPARE(lista.modelo()->rowCount(), 1);
        QCOMPARE(achar<QPushButton>(&lista, "btnExcluir")->isEnabled(), habilitado);
        // Yes is queued for the delete question; when the button is disabled the click must change
        // nothing.
        dlg.answer(true);
        clicar(&lista, "btnExcluir");
        if (!habilitado) {
            QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO"), 0);
            QCOMPARE(caixaAtual(), QString("100,00"));
            return;
        }
        QCOMPARE(dlg.messages(), QStringList{"Venda Excluída com Sucesso!"});
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", n}}), 1);
        // Either way the open register gives the 100,00 back: 100,00 − 100,00 = 0,00.
        QCOMPARE(caixaAtual(), QString("0,00"));
        // An earlier shift's entry stays in its register; the open one gives the money back.
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), caixaFechado ? 1 : 0);
    }

    // The order queries list the completed sales only (with a receivable, not deleted) and
    // filter them by customer; a double-click prints the sale's note with the queries
    // disabled meanwhile. The item list of an order shows "P" and "C" with the abbreviations.
    void consultasDePedidos()
    {
        TestDatabase t;
        ScriptedDialogs dlg;
        for (const char* c : {"111.111.111-11|ANA", "222.222.222-22|BETO", "333.333.333-33|CAIO"})
            executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, EXCLUIDO) VALUES (:K, :N, 'N')",
                     {{"K", QString(c).section('|', 0, 0)}, {"N", QString(c).section('|', 1)}});
        // Four numbers reserved; preVenda gets no receivable and excluido is annulled, so only
        // pago and outro count as completed sales.
        const int pago = Pedidos::reservarNumero(), outro = Pedidos::reservarNumero(), preVenda = Pedidos::reservarNumero(),
                  excluido = Pedidos::reservarNumero();
        int receber = 0;
        for (const auto& [pedido, cliente, valor] : {std::tuple{pago, "111.111.111-11", 100}, std::tuple{outro, "222.222.222-22", 50},
                                                   std::tuple{excluido, "111.111.111-11", 70}})
            executar("INSERT INTO RECEBER (ID_RECEBER, ID_PEDIDO, ID_CLIENTE, VALOR, EXCLUIDO) VALUES (:R, :P, :C, :V, 'N')",
                     {{"R", ++receber}, {"P", pedido}, {"C", cliente}, {"V", valor}});
        // Every order is dated kHoje.
        executar("UPDATE PEDIDO SET DATA_PEDIDO = :D", {{"D", kHoje}});
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (:P)", {{"P", excluido}});
        Q_UNUSED(preVenda);

        QStringList notas;
        bool consultasHabilitadas = true;
        TFrmConsultas f;
        // The opener records the note dialog's object name, order and print flag, and whether the
        // queries form was enabled at that moment, then rejects it.
        setModalOpener([&](QDialog* d) {
            notas << QString("%1 %2 %3").arg(d->objectName()).arg(d->property("pedido").toInt()).arg(d->property("imprimirAoMostrar").toBool());
            consultasHabilitadas = f.isEnabled();
            return int(QDialog::Rejected);
        });
        // The screen shows the main window's background picture.
        QImage fundo(8, 8, QImage::Format_RGB32);
        fundo.fill(QColor(0x12, 0x34, 0x56));
        definirFundoPadrao(fundo);
        mostrar(f);
        // The default is cleared right after showing; the form keeps the picture it took, checked
        // through the texture's first pixel.
        definirFundoPadrao({});
        QVERIFY(f.autoFillBackground());
        QCOMPARE(f.palette().window().textureImage().pixelColor(0, 0), QColor(0x12, 0x34, 0x56));
        auto* grade = tabela(&f, "dbgPedidos");
        // Lists each row as its order number and column 4's value.
        auto pedidos = [&] {
            QStringList l;
            for (int r = 0; r < grade->model()->rowCount(); ++r)
                l << grade->model()->index(r, 0).data().toString() + " " + grade->model()->index(r, 4).data().toString();
            return l;
        };
        // Only pago (100,00) and outro (50,00): the pre-sale has no receivable and the annulled
        // one is left out.
        QCOMPARE(pedidos(), (QStringList{QString("%1 100,00").arg(pago), QString("%1 50,00").arg(outro)}));
        auto* cb = achar<QComboBox>(&f, "cbCliente");
        QCOMPARE(cb->itemText(0), QString("TODOS OS CLIENTES"));
        for (const auto& [cliente, esperados] : {std::pair{QString("111.111.111-11"), QStringList{QString("%1 100,00").arg(pago)}},
                                                std::pair{QString("333.333.333-33"), QStringList{}},
                                                std::pair{QString(), QStringList{QString("%1 100,00").arg(pago), QString("%1 50,00").arg(outro)}}}) {
            const int i = cliente.isEmpty() ? 0 : cb->findData(cliente);
            QVERIFY(i >= 0);
            cb->setCurrentIndex(i);
            emit cb->activated(i);
            QCOMPARE(pedidos(), esperados);
        }
        // Double-clicking the first row prints pago's note (print flag 1) with the form disabled
        // meanwhile and enabled again afterwards.
        emit grade->doubleClicked(grade->model()->index(0, 0));
        QCOMPARE(notas, QStringList{QString("FrmRelNotaPedido %1 1").arg(pago)});
        QVERIFY(!consultasHabilitadas);
        QVERIFY(f.isEnabled());
        // An invalid index opens nothing.
        emit grade->doubleClicked(QModelIndex());
        QCOMPARE(notas.size(), 1);

        // the items of one order, read only
        const int azul = inserir("INSERT INTO COR (COR, SIGLA) VALUES (:D, 'AZ') RETURNING ID_COR", "AZUL");
        const int linho = inserir("INSERT INTO ESTOFADO (COR, SIGLA) VALUES (:D, 'LN') RETURNING ID_ESTOFADO", "LINHO");
        const int sofa = produto("SOFA", "100,00", "120,00");
        const int jogo = inserir("INSERT INTO CONJUNTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES (:D, 50, 60) RETURNING ID_CONJUNTO",
                                 "JOGO");
        // Sofa: 2 × 100,00 = 200,00 in AZ and LN; set: 1 × 50,00 with no abbreviations.
        ItensPedido::adicionar(pago, CodigoItem::produto(sofa), 2, m("100,00"), azul, linho);
        ItensPedido::adicionar(pago, CodigoItem::conjunto(jogo), 1, m("50,00"));
        TFrmConsultasItensPedidos itens;
        itens.setProperty("PEDIDO", pago);
        mostrar(itens);
        auto* g = tabela(&itens, "dbgItens");
        QStringList linhas;
        for (int r = 0; r < g->model()->rowCount(); ++r) {
            QStringList c;
            // Columns 0, 1 and 4 to 8: kind, id, colour and fabric abbreviations, price, quantity
            // and total.
            for (int k : {0, 1, 4, 5, 6, 7, 8})
                c << g->model()->index(r, k).data().toString();
            linhas << c.join('|');
        }
        QCOMPARE(linhas, (QStringList{QString("P|%1|AZ|LN|100,00|2|200,00").arg(sofa), QString("C|%1|||50,00|1|50,00").arg(jogo)}));
    }

    // The item picker of a long catalogue opens with its first page, in the saved order;
    // typing an initial reads on to the item, and read to the end it lists the catalogue.
    void seletorDeCatalogoLongo()
    {
        TestDatabase t;
        // Two full pages and ten more, so the catalogue spans three fetches.
        const int n = 2 * RowModel::TamanhoPagina + 10;
        int zebra = 0;
        {
            Transaction tx;
            // Zero-padded names keep the items in order; all of them are inserted under one
            // transaction.
            for (int i = 1; i <= n; ++i)
                produto(QString("ITEM %1").arg(i, 4, 10, QChar('0')), "10,00", "12,00");
            // ZEBRA gets the highest id and the only name starting with Z, beyond the first page.
            zebra = produto("ZEBRA", "1,00", "2,00");
            tx.commit();
        }
        TFrmProdutoConjuntoPedido f;
        auto* grade = achar<QTableView>(&f, "dbgProdutos");
        auto* modelo = qobject_cast<RowModel*>(grade->model());
        QVERIFY(modelo);
        // Only the first page is read on opening, with more still to fetch.
        QCOMPARE(modelo->rowCount(), RowModel::TamanhoPagina);
        QVERIFY(modelo->canFetchMore());
        // Typing 'z' must read further pages until it reaches ZEBRA and makes it current.
        QTest::keyClick(grade, 'z');
        QCOMPARE(modelo->inteiro(grade->currentIndex().row(), "ID"), zebra);
        // Adicionar writes the chosen item's "P" code to CodProd.
        f.Adicionar();
        QCOMPARE(f.CodProd, "P" + QString::number(zebra));

        // Reads every remaining page, passing an empty parent index.
        while (modelo->canFetchMore())
            modelo->fetchMore({});
        QList<int> naTela, catalogo;
        for (int r = 0; r < modelo->rowCount(); ++r)
            naTela << modelo->inteiro(r, "ID");
        for (Sql q = ItensPedido::catalogo(TipoItem::Produto); q.next();)
            catalogo << q.integer("ID");
        std::sort(catalogo.begin(), catalogo.end());   // "Cód.", the order saved by default
        // The ids on screen equal the catalogue's ids sorted ascending, row for row.
        QCOMPARE(naTela, catalogo);
    }
};

// QTEST_MAIN builds the QApplication and runs every slot; the moc include supplies the Q_OBJECT
// code for a class declared in a .cpp file.
QTEST_MAIN(TstVendasTela)
#include "tst_vendas_tela.moc"
