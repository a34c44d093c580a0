// The cash desk: a whole day at the register screen (opening, sales, withdrawals, an
// addition, a conversion, a reversal, closing) balancing to the cent; the financial
// operations' limits and messages; the statement's previous balance; reversals of one
// payment line and refused reversals; deleting registers; the pick-up of a cash pre-sale.

#include "AberturaCaixa.h"
#include "AtualizacaoBanco.h"
#include "CadReceber.h"
#include "Caixa.h"
#include "Cheques.h"
#include "Clock.h"
#include "ControleCaixa.h"
#include "CupomFiscal.h"
#include "ImpressoraFiscal.h"
#include "Crediario.h"
#include "CrediarioOperacoes.h"
#include "Dialogs.h"
#include "DespachoPC.h"
#include "ItensPedido.h"
#include "ListaReceber.h"
#include "PagamentoVenda.h"
#include "OutraEstacao.h"
#include "Pedidos.h"
#include "QuantidadeEdit.h"
#include "Receber.h"
#include "RelMovimentoFinanceiro.h"
#include "RowModel.h"
#include "Sessao.h"
#include "Telas.h"
#include "TelasVendas.h"
#include "TestDatabase.h"
#include "SessaoTeste.h"
#include "TestHelpers.h"
#include "UnitCadPedidos.h"
#include "TrabalhoDeFundo.h"
#include "UnitCaixa.h"
#include "UnitQEV.h"
#include "UnitRetiraDinheiro.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

#include <functional>
#include <optional>

namespace {

const QDate kHoje(2026, 3, 10);

Money m(const char* t) { return *Money::parse(QString::fromUtf8(t)); }
void parametro(const char* coluna, const QVariant& v) { tParametros().set(QString::fromLatin1(coluna), v); }

int caixaFechado(const QDate& dia, int turno, const char* fecha, const char* visa = "0", const char* cheque = "0")
{
    Sql q("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
          "ATUAL_HIPER, ATUAL_CHEQUE, DATA_FECHA, HORA_FECHA, VALOR_FECHA) "
          "VALUES (:D, '08:00:00', :T, 'MARIA', 0, 0, :V, 0, 0, :C, :D, '18:00:00', :F) RETURNING ID_CAIXA");
    Transaction tx;
    q.bind("D", dia).bind("T", turno).bind("V", m(visa)).bind("C", m(cheque)).bind("F", m(fecha)).exec();
    q.next();
    const int id = q.integer("ID_CAIXA");
    tx.commit();
    return id;
}

int caixaAberto(const char* dinheiro, const char* visa = "0", const char* cheque = "0")
{
    Sql q("INSERT INTO CAIXA (DATA_ABERT, HORA_ABERT, TURNO, USUARIO, VALOR_ABERT, ATUAL, ATUAL_CARTAO, ATUAL_MASTER, "
          "ATUAL_HIPER, ATUAL_CHEQUE) VALUES (:D, '08:00:00', 1, 'ADMIN', 0, :A, :V, 0, 0, :C) RETURNING ID_CAIXA");
    Transaction tx;
    q.bind("D", kHoje).bind("A", m(dinheiro)).bind("V", m(visa)).bind("C", m(cheque)).exec();
    q.next();
    const int id = q.integer("ID_CAIXA");
    tx.commit();
    return id;
}

// The open register's five balances as shown.
QStringList saldos()
{
    Sql q("SELECT ATUAL, ATUAL_CARTAO, ATUAL_MASTER, ATUAL_HIPER, ATUAL_CHEQUE FROM CAIXA WHERE DATA_FECHA IS NULL");
    q.exec();
    QStringList out;
    if (q.next())
        for (int i = 0; i < 5; ++i)
            out << q.money(i).format();
    return out;
}

int produto(const char* desc)
{
    Sql q("INSERT INTO PRODUTO (DESCRICAO, VALOR_VENDA, VALOR_VAREJO) VALUES (:D, 10, 10) RETURNING ID_PRODUTO");
    Transaction tx;
    q.bind("D", desc).exec();
    q.next();
    const int id = q.integer("ID_PRODUTO");
    tx.commit();
    executar("INSERT INTO ESTOQUE (ID_PRODUTO, ID_CONJUNTO, ID_COR, ID_ESTOFADO, ESTOQUE, SALDO) VALUES (:P, 0, 1, 1, 10, 10)",
             {{"P", id}});
    return id;
}

int estoque(int p) { return contar("SELECT ESTOQUE FROM ESTOQUE WHERE ID_PRODUTO = :P", {{"P", p}}); }

// A store-credit sale of one unit of the product to the customer, made on `dia`: `parcelas`
// instalments of `parcela` each, the first due on `vencimento` and the others a month apart,
// with the customer's history row. Fills the receivable's key and its first instalment's.
struct VendaAPrazo {
    int pedido = 0;
    int receber = 0;
    int primeira = 0;
};
VendaAPrazo vendaAPrazo(const QString& cliente, int prod, const char* parcela, int parcelas, const QDate& dia,
                        const QDate& vencimento, bool crediario = false)
{
    Money total;
    for (int i = 0; i < parcelas; ++i)
        total += m(parcela);
    VendaAPrazo v;
    v.pedido = Pedidos::reservarNumero();
    ItensPedido::adicionar(v.pedido, CodigoItem{TipoItem::Produto, prod}, 1, total, 1, 1);
    Pedidos::DadosPedido d;
    d.talao = v.pedido;
    d.data = dia;
    d.entrega = dia;
    d.crediario = crediario;
    Pedidos::confirmar(v.pedido, d, false);
    v.receber = Receber::novoReceber();
    executar("UPDATE RECEBER SET ID_PEDIDO = :P, CREDIARIO = 'S', ID_CLIENTE = :C, DESCRICAO = 'VENDA A PRAZO', "
             "VALOR = :V, EXCLUIDO = 'N' WHERE ID_RECEBER = :R",
             {{"P", v.pedido}, {"C", cliente}, {"V", QVariant::fromValue(total)}, {"R", v.receber}});
    for (int i = 0; i < parcelas; ++i)
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, CREDIARIO, COMPUTAR) "
                 "VALUES (:R, :V, :D, 'S', 'S')",
                 {{"R", v.receber}, {"V", QVariant::fromValue(m(parcela))}, {"D", vencimento.addMonths(i)}});
    v.primeira = contar("SELECT MIN(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE WHERE ID_RECEBER = :R", {{"R", v.receber}});
    Receber::lancarHistorico(cliente, v.pedido, u'-', total, "VENDA A PRAZO", dia);
    return v;
}

// A counter sale of `qtd` units of the product, paid now by the receivables' own rules in
// the lines given (kind, amount). Returns the order and fills the lines' keys.
int vender(int prod, int qtd, const QList<QPair<QString, const char*>>& linhas, QList<int>* chaves = nullptr,
           const std::optional<CadReceber::Cheque>& cheque = std::nullopt)
{
    const int n = Pedidos::reservarNumero();
    Money total;
    for (const auto& l : linhas)
        total = total + m(l.second);
    ItensPedido::adicionar(n, CodigoItem{TipoItem::Produto, prod}, qtd, Money::fromReais(0), 1, 1);
    executar("UPDATE PRODUTO_CONJUNTO_PEDIDO SET VALOR = :V WHERE ID_PEDIDO = :P", {{"V", QVariant::fromValue(total)}, {"P", n}});
    Pedidos::DadosPedido d;
    d.talao = n;
    d.data = kHoje;
    d.entrega = kHoje;
    Pedidos::confirmar(n, d, false);
    PagamentoVenda venda;
    venda.idPedido = n;
    venda.total = total;
    CadReceber::Lancamento lanc = CadReceber::Lancamento::novo(CadReceber::ModoNovo, &venda);
    for (const auto& l : linhas) {
        // a cheque written with its line is paid into the register with it
        const int id = l.first == Receber::Cheque && cheque
                           ? lanc.adicionarLinha({m(l.second), Clock::today(), cheque}, "000.000.000-00", "(VENDA)")
                           : lanc.adicionarLinhaPaga({m(l.second), Clock::today(), std::nullopt}, l.first, "000.000.000-00", "(VENDA)");
        if (chaves)
            *chaves << id;
    }
    lanc.confirmarNovo({"(VENDA)", total, Money(), "000.000.000-00"});
    Pedidos::Totais t;
    t.total = total;
    Pedidos::concluirVendaPaga(n, d, t, false);
    return n;
}

// The financial movement of a period: previous balance, entries, exits, current balance.
QStringList movimento(const QDate& de, const QDate& ate)
{
    RelMovimentoFinanceiro::Filtro f;
    f.de = de;
    f.ate = ate;
    const Money a = RelMovimentoFinanceiro::saldoAnterior(de);
    const Money e = RelMovimentoFinanceiro::total(RelMovimentoFinanceiro::entradas(f));
    const Money s = RelMovimentoFinanceiro::total(RelMovimentoFinanceiro::saidas(f));
    return QStringList{a.format(), e.format(), s.format(), (a + e - s).format()};
}

QString rotulo(QWidget* w, const char* nome) { return achar<QLabel>(w, nome)->text(); }
QStringList extratoMostrado(QWidget* w)
{
    return {rotulo(w, "lblSaldoAnterior"), rotulo(w, "lblEntradas"), rotulo(w, "lblSaidas"), rotulo(w, "lblSaldoFinal")};
}

// Runs one financial operation on the operations screen as the cashier types it.
void operar(QDialog* d, int operacao, const QString& valor, const QString& obs, const QString& tipo = {})
{
    achar<QRadioButton>(d, QStringLiteral("rbOperacao%1").arg(operacao))->click();
    caixa(d, "edtValor")->setText(valor);
    achar<QPlainTextEdit>(d, "MemoObs")->setPlainText(obs);
    if (!tipo.isEmpty()) {
        clicar(d, "btnMais");
        caixa(d, "edtTipo")->setText(tipo);
        QTest::keyClick(caixa(d, "edtTipo"), Qt::Key_Return);
    }
    clicar(d, "JvXPButton7");
}

// Selects the row of a grid whose history line starts with `inicio`.
void escolherMovimento(QWidget* w, const char* grade, const QString& inicio)
{
    auto* g = achar<QTableView>(w, grade);
    auto* modelo = static_cast<RowModel*>(g->model());
    const int r = modelo->procurarLinha([&](int row) { return modelo->texto(row, "TIPO").startsWith(inicio); });
    QVERIFY2(r >= 0, qPrintable(inicio));
    g->setCurrentIndex(modelo->index(r, 0));
}

// The database as the level before the statement marks had it (level 253, no
// RECEBER.FORA_DO_EXTRATO), then upgraded as a store's would be: empty when all went through,
// else what failed.
QString atualizarDoNivel253(TestDatabase& t)
{
    QSqlDatabase h = t.db().handle();
    h.transaction();
    QSqlQuery q(h);
    if (!q.exec(QStringLiteral("ALTER TABLE RECEBER DROP FORA_DO_EXTRATO")))
        return q.lastError().text();
    q.finish();
    if (!h.commit())
        return h.lastError().text();
    executar("UPDATE PARAMETROS SET SCRIPT = 253", {});
    const auto r = AtualizacaoBanco::atualizar(t.db());
    return r.ok ? QString() : r.erro;
}

// One register's statement as "previous|entries|exits|current|rows".
QString extratoDe(int idCaixa)
{
    const std::optional<Caixa::Extrato> e = Caixa::extrato(idCaixa);
    if (!e)
        return "sem caixa";
    return QStringList{e->saldoAnterior.format(), e->totalEntradas.format(), e->totalSaidas.format(), e->saldoAtual().format(),
                       QString::number(e->listaEntradas.size() + e->listaSaidas.size())}
        .join('|');
}

Money valorFecha(int idCaixa)
{
    Sql q("SELECT VALOR_FECHA FROM CAIXA WHERE ID_CAIXA = :K");
    q.bind("K", idCaixa).exec();
    return q.next() ? q.money(0) : Money();
}

} // namespace

class TstCaixa : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { registrarTelasVendas(); }
    void init()
    {
        Sessao::atual().limpar();
        todosOsDireitos();
        Sessao::atual().MOVIMENTOS = true;
        Sessao::atual().auxTipoPC = "NORMA";
        Clock::setFixed(QDateTime(kHoje, QTime(9, 0)));
    }
    void cleanup()
    {
        setModalOpener({});
        Clock::reset();
    }

    // A whole day at the desk: the register opens with yesterday's balances, a cash sale and
    // a Visa sale withdrawn at once, a withdrawal with a new category, an addition, a
    // conversion and the reversal of the cash sale; the statement and the balances agree at
    // every step, the closing writes the statement's balance and tomorrow opens with it.
    void umDiaNoCaixa()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "S");
        parametro("CAIXA_COM_CREDIARIO", "N");
        caixaFechado(kHoje.addDays(-1), 1, "500,00", "100,00", "50,00");
        const int sofa = produto("SOFA");
        ScriptedDialogs dlg;
        Roteiro roteiro;
        roteiro.telas["FrmCadCaixa"] = [](QDialog* d) { clicar(d, "btnConfirmar"); };
        int vendaDinheiro = 0;
        roteiro.telas["FrmCadPedidos"] = [&](QDialog* d) {
            QCOMPARE(d->property("OP").toString(), QString("I"));
            QCOMPARE(d->property("Caixa").toString(), QString("Sim"));
            if (vendaDinheiro == 0)
                vendaDinheiro = vender(sofa, 2, {{"Dinheiro", "200,00"}});
            else
                vender(sofa, 1, {{"Cartão de Crédito - Visa", "300,00"}});
        };

        TFrmCaixa c;
        mostrar(c);
        QCOMPARE(rotulo(&c, "lblCaption"), QString("Caixa - (ADMIN) - 10/03/2026 - 09:00:00"));
        QVERIFY(achar<QPushButton>(&c, "btnFechar")->isHidden()); // yesterday's register is closed

        clicar(&c, "btnAbrir");
        QCOMPARE(dlg.messages(), QStringList{"Caixa Aberto com Sucesso!"});
        QCOMPARE(saldos(), (QStringList{"350,00", "100,00", "0,00", "0,00", "50,00"}));
        QVERIFY(!achar<QPushButton>(&c, "btnFechar")->isHidden());
        QCOMPARE(rotulo(&c, "lblMovimentacoes"), QString("Movimentações do dia 10/03/2026"));
        QCOMPARE(extratoMostrado(&c), (QStringList{"500,00", "0,00", "0,00", "500,00"}));
        QCOMPARE(rotulo(&c, "lblSaldoAtual"), QString("Saldo Atual do Caixa  -  R$ 500,00"));

        QTest::keyClick(&c, Qt::Key_F1);
        clicar(&c, "btnVenda");
        QCOMPARE(roteiro.abertas.count("FrmCadPedidos"), 2);
        QCOMPARE(saldos(), (QStringList{"550,00", "100,00", "0,00", "0,00", "50,00"}));
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO FROM RET_CAIXA"),
                 QStringList{"300|Retirada Automática|Cartão de Crédito - Visa"});
        QCOMPARE(estoque(sofa), 7);
        QCOMPARE(extratoMostrado(&c), (QStringList{"500,00", "500,00", "300,00", "700,00"}));

        // withdrawal, addition and conversion on the operations screen
        roteiro.telas["FrmRetiraDinheiro"] = [](QDialog* d) { operar(d, 0, "80,00", "frete", "Fretes"); };
        clicar(&c, "btnOperacoes");
        roteiro.telas["FrmRetiraDinheiro"] = [](QDialog* d) { operar(d, 13, "30,00", "troco"); };
        clicar(&c, "btnOperacoes");
        roteiro.telas["FrmRetiraDinheiro"] = [](QDialog* d) { operar(d, 5, "40,00", {}); };
        dlg.clear();
        clicar(&c, "btnOperacoes");
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Converter ::: 40,00 ::: de Cartão de Crédito - Visa para Dinheiro?"});
        QCOMPARE(dlg.messages(), QStringList{"Valores Atualizados com Sucesso!"});
        QCOMPARE(saldos(), (QStringList{"540,00", "60,00", "0,00", "0,00", "50,00"}));
        QCOMPARE(linhasDe("SELECT R.VALOR, R.DESCRICAO, R.TIPO, T.DESCRICAO FROM RET_CAIXA R JOIN TIPO T ON T.ID_TIPO = R.ID_TIPO"),
                 QStringList{"80|FRETE|Dinheiro|Fretes"});
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO, ID_TIPO FROM ADIC_CAIXA"), QStringList{"30|TROCO|Dinheiro|null"});
        // the conversion leaves no movement: 500 + 530 − 380
        QCOMPARE(extratoMostrado(&c), (QStringList{"500,00", "530,00", "380,00", "650,00"}));
        QCOMPARE(rotulo(&c, "lblSaldoAtual"), QString("Saldo Atual do Caixa  -  R$ 650,00"));

        // the cash sale is reversed: its money, its stock, its order
        escolherMovimento(&c, "dbgMov", "(V) - (TV" + QString::number(vendaDinheiro) + ")");
        QVERIFY(!achar<QPushButton>(&c, "btnEstornar")->isHidden());
        dlg.clear();
        clicar(&c, "btnEstornar");
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Estornar esta Venda?"});
        QCOMPARE(dlg.messages(), QStringList{"Operação Realizada com Sucesso!"});
        QCOMPARE(saldos(), (QStringList{"340,00", "60,00", "0,00", "0,00", "50,00"}));
        QCOMPARE(estoque(sofa), 9);
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", vendaDinheiro}}), 1);
        QCOMPARE(contaLog("Estornou Venda A Vista!"), 1);
        QCOMPARE(extratoMostrado(&c), (QStringList{"500,00", "330,00", "380,00", "450,00"}));

        dlg.clear();
        clicar(&c, "btnFechar");
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Fechar Este Turno de Caixa?"});
        QCOMPARE(dlg.messages(), QStringList{"Operações Concluídas com Sucesso! O Sistema será agora Finalizado!"});
        QCOMPARE(linhasDe("SELECT DATA_FECHA, VALOR_FECHA FROM CAIXA WHERE ID_CAIXA = 2"), QStringList{"2026-03-10|450"});
        QCOMPARE(contaLog("Registrou Fechamento do Caixa"), 1);
        QCOMPARE(contaLog("Saiu do Sistema"), 1);
        QCOMPARE(c.result(), int(QDialog::Accepted));

        // tomorrow: the balances carried agree with what the register held
        Clock::setFixed(QDateTime(kHoje.addDays(1), QTime(8, 0)));
        const AberturaCaixa::Abertura a = AberturaCaixa::abrir(kHoje.addDays(1));
        QVERIFY(a.aberto);
        QCOMPARE(saldos(), (QStringList{"340,00", "60,00", "0,00", "0,00", "50,00"}));
        QCOMPARE(Caixa::saldoAnterior(a.idCaixa).format(), QString("450,00"));
    }

    // The operations screen: its checks and messages, the balance limits (the whole Visa
    // balance may go, one cent more may not), cash refused by the register, and the rows.
    void limitesDasOperacoes()
    {
        struct Caso {
            const char* nome;
            int operacao;
            const char* valor;
            const char* obs;
            QStringList mensagens;
            QStringList saldos; // after
            int retiradas;
        };
        const QStringList inicio{"100,00", "250,00", "0,00", "0,00", "40,00"};
        const std::string cabe = std::string(248, 'x') + "\xc3\xa3o";  // 250 characters, 251 bytes in UTF-8
        const std::string longo = std::string(251, 'x');
        const QList<Caso> casos{
            {"zero", 1, "0,00", "x", {"Valor Inválido!"}, inicio, 0},
            {"sem motivo", 1, "10,00", "", {"Informe o Motivo da Retirada para Controle!"}, inicio, 0},
            {"reposição sem histórico", 13, "10,00", "", {"Informe o Histórico da Reposição para Controle!"}, inicio, 0},
            {"visa inteiro", 1, "250,00", "banco", {"Retirada Realizada com Sucesso!"}, {"100,00", "0,00", "0,00", "0,00", "40,00"}, 1},
            {"visa um centavo a mais", 1, "250,01", "banco", {"Valor Inexistente em Cartão de Crédito - Visa!"}, inicio, 0},
            {"mastercard vazio", 2, "1,00", "banco", {"Valor Inexistente em Cartão de Crédito - Mastercard!"}, inicio, 0},
            {"cheque", 4, "40,00", "depósito", {"Retirada Realizada com Sucesso!"}, {"100,00", "250,00", "0,00", "0,00", "0,00"}, 1},
            {"dinheiro curto", 0, "100,01", "x", {"Saldo Insuficiente no CAIXA!"}, inicio, 0},
            {"cheque para dinheiro curto", 11, "40,01", "", {"Valor Inexistente em Cheque!"}, inicio, 0},
            {"dinheiro para hipercard", 10, "60,00", "", {"Valores Atualizados com Sucesso!"}, {"40,00", "250,00", "0,00", "60,00", "40,00"}, 0},
            {"dinheiro para cheque curto", 12, "100,01", "", {"Saldo Insuficiente no CAIXA!"}, inicio, 0},
            {"motivo de 250 caracteres", 4, "40,00", cabe.c_str(), {"Retirada Realizada com Sucesso!"}, {"100,00", "250,00", "0,00", "0,00", "0,00"}, 1},
            {"motivo longo demais", 4, "40,00", longo.c_str(), {"As Observações podem ter no máximo 250 caracteres!"}, inicio, 0},
        };
        for (const Caso& k : casos) {
            TestDatabase t;
            tParametros().carregar();
            caixaAberto("100,00", "250,00", "40,00");
            ScriptedDialogs dlg;
            TFrmRetiraDinheiro f;
            mostrar(f);
            QVERIFY(!achar<QPushButton>(&f, "JvXPButton7")->isEnabled());
            operar(&f, k.operacao, QString::fromUtf8(k.valor), QString::fromUtf8(k.obs));
            QCOMPARE(dlg.messages(), k.mensagens);
            // the notes are shown as they are kept, in upper case
            QCOMPARE(achar<QPlainTextEdit>(&f, "MemoObs")->toPlainText(), QString::fromUtf8(k.obs).toUpper());
            QCOMPARE(saldos(), k.saldos);
            QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), k.retiradas);
            QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 0);
            QCOMPARE(f.result() == QDialog::Accepted, k.saldos != inicio);
            if (k.retiradas)
                QCOMPARE(linhasDe("SELECT ID_TIPO, USUARIO FROM RET_CAIXA"), QStringList{"null|ADMIN"});
            if (k.obs == cabe.c_str())
                QCOMPARE(linhasDe("SELECT DESCRICAO FROM RET_CAIXA"), QStringList{QString::fromUtf8(k.obs).toUpper()});
        }
    }

    // Every payment kind through every operation, below the screens: each balance starts
    // different (and each card's is more than the one before it), so an operation that reads
    // or moves the wrong kind shows; the whole balance of a kind may go, one cent more may not.
    // Every withdrawal is then removed and its money returns to its own kind.
    void cadaFormaEmCadaOperacao()
    {
        using Op = Caixa::Operacao;
        struct Caso {
            Op op;
            const char* valor;
            QStringList saldos; // cash, Visa, Mastercard, Hipercard, cheque after; empty: refused, unchanged
            const char* retirada; // RET_CAIXA.TIPO written, or nullptr
        };
        const QStringList inicio{"100,00", "210,00", "320,00", "430,00", "540,00"};
        const QList<Caso> casos{
            {Op::RetirarDinheiro, "100,00", {"0,00", "210,00", "320,00", "430,00", "540,00"}, "Dinheiro"},
            {Op::RetirarDinheiro, "100,01", {}, nullptr},
            {Op::RetirarVisa, "210,00", {"100,00", "0,00", "320,00", "430,00", "540,00"}, "Cartão de Crédito - Visa"},
            {Op::RetirarVisa, "210,01", {}, nullptr},
            {Op::RetirarMaster, "320,00", {"100,00", "210,00", "0,00", "430,00", "540,00"}, "Cartão de Crédito - Mastercard"},
            {Op::RetirarMaster, "320,01", {}, nullptr},
            {Op::RetirarHiper, "430,00", {"100,00", "210,00", "320,00", "0,00", "540,00"}, "Cartão de Crédito - Hipercard"},
            {Op::RetirarHiper, "430,01", {}, nullptr},
            {Op::RetirarCheque, "540,00", {"100,00", "210,00", "320,00", "430,00", "0,00"}, "Cheque"},
            {Op::RetirarCheque, "540,01", {}, nullptr},
            {Op::VisaParaDinheiro, "210,00", {"310,00", "0,00", "320,00", "430,00", "540,00"}, nullptr},
            {Op::VisaParaDinheiro, "210,01", {}, nullptr},
            {Op::MasterParaDinheiro, "320,00", {"420,00", "210,00", "0,00", "430,00", "540,00"}, nullptr},
            {Op::MasterParaDinheiro, "320,01", {}, nullptr},
            {Op::HiperParaDinheiro, "430,00", {"530,00", "210,00", "320,00", "0,00", "540,00"}, nullptr},
            {Op::HiperParaDinheiro, "430,01", {}, nullptr},
            {Op::ChequeParaDinheiro, "540,00", {"640,00", "210,00", "320,00", "430,00", "0,00"}, nullptr},
            {Op::ChequeParaDinheiro, "540,01", {}, nullptr},
            {Op::DinheiroParaVisa, "100,00", {"0,00", "310,00", "320,00", "430,00", "540,00"}, nullptr},
            {Op::DinheiroParaVisa, "100,01", {}, nullptr},
            {Op::DinheiroParaMaster, "100,00", {"0,00", "210,00", "420,00", "430,00", "540,00"}, nullptr},
            {Op::DinheiroParaMaster, "100,01", {}, nullptr},
            {Op::DinheiroParaHiper, "100,00", {"0,00", "210,00", "320,00", "530,00", "540,00"}, nullptr},
            {Op::DinheiroParaHiper, "100,01", {}, nullptr},
            {Op::DinheiroParaCheque, "100,00", {"0,00", "210,00", "320,00", "430,00", "640,00"}, nullptr},
            {Op::DinheiroParaCheque, "100,01", {}, nullptr},
            {Op::Adicionar, "25,00", {"125,00", "210,00", "320,00", "430,00", "540,00"}, nullptr},
        };
        TestDatabase t;
        tParametros().carregar();
        const int id = caixaAberto("0,00");
        for (const Caso& k : casos) {
            const QString nome = Caixa::textosOperacoes().value(int(k.op)) + " " + k.valor;
            executar("UPDATE CAIXA SET ATUAL = 100, ATUAL_CARTAO = 210, ATUAL_MASTER = 320, ATUAL_HIPER = 430, "
                     "ATUAL_CHEQUE = 540 WHERE ID_CAIXA = :K",
                     {{"K", id}});
            executar("DELETE FROM RET_CAIXA", {});
            executar("DELETE FROM ADIC_CAIXA", {});
            ScriptedDialogs dlg;
            const Caixa::Resultado r = Caixa::executar(k.op, m(k.valor), "MOTIVO", std::nullopt);
            QVERIFY2(r.feita == !k.saldos.isEmpty(), qPrintable(nome));
            QVERIFY2(saldos() == (k.saldos.isEmpty() ? inicio : k.saldos), qPrintable(nome + ": " + saldos().join(' ')));
            QCOMPARE(linhasDe("SELECT TIPO FROM RET_CAIXA"), k.retirada ? QStringList{QString::fromUtf8(k.retirada)} : QStringList{});
            QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), k.op == Op::Adicionar ? 1 : 0);
            if (!r.feita) {
                // a card or cheque short is told by the operation, cash by the register
                const QString forma = Caixa::textosOperacoes().value(int(k.op));
                const QString dito = r.mensagem.isEmpty() ? dlg.messages().join(' ') : r.mensagem;
                if (dito.startsWith("Valor Inexistente em "))
                    QVERIFY2(forma.contains(dito.mid(21).chopped(1)), qPrintable(nome + ": " + dito));
                else
                    QVERIFY2(dito == "Saldo Insuficiente no CAIXA!", qPrintable(nome + ": " + dito));
            }
            if (k.retirada) {
                Sql q("SELECT ID_RET_CAIXA FROM RET_CAIXA");
                q.exec();
                QVERIFY(q.next());
                QCOMPARE(Caixa::removerRetirada(q.integer(0)), Caixa::Estorno::Feito);
                QVERIFY2(saldos() == inicio, qPrintable(nome + " removida: " + saldos().join(' ')));
            }
        }
    }

    // A sale paid in each kind puts its money in that kind's balance; with the automatic card
    // withdrawal on a card payment leaves again at once with its withdrawal row of that card.
    // The reversal of the line takes it back out of that same kind.
    void cadaFormaNaVendaEEstorno()
    {
        const QStringList formas{"Dinheiro", "Cartão de Crédito - Visa", "Cartão de Crédito - Mastercard",
                                 "Cartão de Crédito - Hipercard", "Cheque"};
        for (const bool automatica : {false, true}) {
            for (int f = 0; f < formas.size(); ++f) {
                const QString nome = formas[f] + (automatica ? " com retirada automática" : "");
                TestDatabase t;
                tParametros().carregar();
                parametro("RETIRADA_AUTO", automatica ? "S" : "N");
                caixaAberto("0,00");
                executar("UPDATE CAIXA SET ATUAL = 100, ATUAL_CARTAO = 210, ATUAL_MASTER = 320, ATUAL_HIPER = 430, "
                         "ATUAL_CHEQUE = 540", {});
                const QStringList inicio = saldos();
                const int sofa = produto("SOFA");
                QList<int> linhas;
                vender(sofa, 1, {{formas[f], "77,00"}}, &linhas);
                const bool cartao = f >= 1 && f <= 3;
                QStringList esperado = inicio;
                if (!(cartao && automatica))
                    esperado[f] = (m(inicio[f].toUtf8().constData()) + m("77,00")).format();
                QVERIFY2(saldos() == esperado, qPrintable(nome + ": " + saldos().join(' ')));
                QCOMPARE(linhasDe("SELECT TIPO, VALOR, DESCRICAO FROM RET_CAIXA"),
                         cartao && automatica ? QStringList{formas[f] + "|77|Retirada Automática"} : QStringList{});
                QCOMPARE(linhasDe("SELECT FORMA_PAG FROM RECEBER_DETALHE"), QStringList{formas[f]});

                QCOMPARE(Caixa::estornarEntrada("(V)", linhas.value(0)), Caixa::Estorno::Feito);
                QVERIFY2(saldos() == inicio, qPrintable(nome + " estornada: " + saldos().join(' ')));
                QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
                QCOMPARE(estoque(sofa), 10);
            }
        }
    }

    // Two days of money, worked by hand: the financial movement of any period ends on what
    // the registers hold. A sale deleted from the sales list leaves neither a row nor its
    // money; a fiscal coupon moves stock only.
    void periodoFechaComOsSaldos()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        caixaFechado(kHoje.addDays(-1), 1, "500,00", "100,00", "50,00");
        const int sofa = produto("SOFA");
        ScriptedDialogs dlg;
        auto extrato = [](const QDate& de, const QDate& ate) {
            RelMovimentoFinanceiro::Filtro f;
            f.de = de;
            f.ate = ate;
            const Money a = RelMovimentoFinanceiro::saldoAnterior(de);
            const Money e = RelMovimentoFinanceiro::total(RelMovimentoFinanceiro::entradas(f));
            const Money s = RelMovimentoFinanceiro::total(RelMovimentoFinanceiro::saidas(f));
            return QStringList{a.format(), e.format(), s.format(), (a + e - s).format()};
        };
        auto somaDosSaldos = [] {
            Money soma;
            for (const QString& v : saldos())
                soma += *Money::parse(v);
            return soma.format();
        };

        // day 1: opens with 350 cash (500 − 100 − 50), 100 Visa, 50 cheques
        QVERIFY(AberturaCaixa::abrir(kHoje).aberto);
        vender(sofa, 1, {{"Dinheiro", "200,00"}});
        const int b = vender(sofa, 2, {{"Cartão de Crédito - Visa", "300,00"}, {"Cartão de Crédito - Hipercard", "45,50"}});
        QCOMPARE(saldos(), (QStringList{"550,00", "400,00", "0,00", "45,50", "50,00"}));   // 1.045,50
        QCOMPARE(extrato(kHoje, kHoje), (QStringList{"500,00", "545,50", "0,00", "1.045,50"}));
        QCOMPARE(Pedidos::excluir(b), Pedidos::Exclusao::Feita);
        QCOMPARE(saldos(), (QStringList{"550,00", "100,00", "0,00", "0,00", "50,00"}));
        QCOMPARE(extrato(kHoje, kHoje), (QStringList{"500,00", "200,00", "0,00", "700,00"}));
        QCOMPARE(estoque(sofa), 9);
        const Caixa::Fechamento f = Caixa::fechar();
        QVERIFY(f.feito);
        QCOMPARE(f.valorFecha.format(), QString("700,00"));

        // day 2: carried as held; a Mastercard sale and a fiscal coupon
        Clock::setFixed(QDateTime(kHoje.addDays(1), QTime(9, 0)));
        QVERIFY(AberturaCaixa::abrir(kHoje.addDays(1)).aberto);
        QCOMPARE(saldos(), (QStringList{"550,00", "100,00", "0,00", "0,00", "50,00"}));
        const int c = vender(sofa, 1, {{"Cartão de Crédito - Mastercard", "80,00"}});
        QTemporaryDir pasta;
        definirImpressoraFiscal(std::make_unique<ImpressoraSimulada>(pasta.filePath("fiscal")));
        CupomFiscal::Dados cupom;
        cupom.idPedido = Pedidos::reservarNumero();
        ItensPedido::adicionar(cupom.idPedido, CodigoItem::produto(sofa), 3, m("10,00"), 1, 1);
        cupom.total = m("30,00");
        cupom.totalTexto = "30,00";
        const bool emitido = CupomFiscal::emitir(impressoraFiscal(), cupom, [](int) {}).emitido;
        definirImpressoraFiscal(nullptr);
        QVERIFY(emitido);
        QCOMPARE(contar("SELECT SALDO FROM ESTOQUE WHERE ID_PRODUTO = :P", {{"P", sofa}}), 7);
        QCOMPARE(saldos(), (QStringList{"550,00", "100,00", "80,00", "0,00", "50,00"}));
        QCOMPARE(extrato(kHoje.addDays(1), kHoje.addDays(1)), (QStringList{"700,00", "80,00", "0,00", "780,00"}));
        QCOMPARE(extrato(kHoje, kHoje.addDays(1)), (QStringList{"500,00", "280,00", "0,00", "780,00"}));
        QCOMPARE(somaDosSaldos(), QString("780,00"));
        QCOMPARE(Pedidos::excluir(c), Pedidos::Exclusao::Feita);
        QCOMPARE(extrato(kHoje, kHoje.addDays(1)), (QStringList{"500,00", "200,00", "0,00", "700,00"}));
        QCOMPARE(somaDosSaldos(), QString("700,00"));
    }

    // A sale of 120,00 paid on day 1 and undone on day 2, in each kind, deleted from the sales
    // list or reversed at the register: day 1's statement keeps its entry, day 2's register gives
    // the money back with a withdrawal row of its own, which the register does not remove, and
    // each period ends on the balances held. A card withdrawn at once on day 1 moves nothing on
    // day 2. The kept entry can't be reversed again.
    void vendaDeOutroDiaDesfeita()
    {
        const QDate dia2 = kHoje.addDays(1);
        const QString visa = "Cartão de Crédito - Visa";
        struct Caso {
            QString forma;
            bool automatica;
        };
        const QList<Caso> casos{{"Dinheiro", false}, {visa, false}, {visa, true}, {"Cheque", false}};
        for (const bool pelaLista : {true, false}) {
            for (const Caso& c : casos) {
                const QString nome = c.forma + (c.automatica ? " com retirada automática" : "") + (pelaLista ? " (lista)" : " (caixa)");
                TestDatabase t;
                tParametros().carregar();
                parametro("RETIRADA_AUTO", c.automatica ? "S" : "N");
                Clock::setFixed(QDateTime(kHoje, QTime(9, 0)));
                caixaFechado(kHoje.addDays(-1), 1, "500,00", "100,00", "50,00");
                const int sofa = produto("SOFA");
                ScriptedDialogs dlg;
                QVERIFY(AberturaCaixa::abrir(kHoje).aberto);   // 350 cash, 100 Visa, 50 cheques
                QList<int> linhas;
                const int venda = vender(sofa, 1, {{c.forma, "120,00"}}, &linhas);
                const QStringList dia1 = c.automatica ? QStringList{"500,00", "120,00", "120,00", "500,00"}
                                                      : QStringList{"500,00", "120,00", "0,00", "620,00"};
                QCOMPARE(movimento(kHoje, kHoje), dia1);
                QVERIFY(Caixa::fechar().feito);

                Clock::setFixed(QDateTime(dia2, QTime(9, 0)));
                QVERIFY(AberturaCaixa::abrir(dia2).aberto);
                if (pelaLista)
                    QCOMPARE(Pedidos::excluir(venda), Pedidos::Exclusao::Feita);
                else
                    QCOMPARE(Caixa::estornarEntrada("(V)", linhas.value(0)), Caixa::Estorno::Feito);
                QVERIFY2(saldos() == (QStringList{"350,00", "100,00", "0,00", "0,00", "50,00"}), qPrintable(nome + ": " + saldos().join(' ')));
                QVERIFY2(movimento(kHoje, kHoje) == dia1, qPrintable(nome));
                QVERIFY2(movimento(dia2, dia2)
                             == (c.automatica ? QStringList{"500,00", "0,00", "0,00", "500,00"}
                                              : QStringList{"620,00", "0,00", "120,00", "500,00"}),
                         qPrintable(nome + ": " + movimento(dia2, dia2).join(' ')));
                QCOMPARE(movimento(kHoje, dia2), (QStringList{"500,00", "120,00", "120,00", "500,00"}));
                QCOMPARE(estoque(sofa), 10);
                QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", venda}}), 1);
                const QString historico = (pelaLista ? "EXCLUSÃO" : "ESTORNO") + QString(" DA VENDA DE CÓDIGO %1 (RECEBIDO EM 10/03/2026)").arg(venda);
                QCOMPARE(linhasDe("SELECT DATA_RET, TIPO, VALOR, DESCRICAO, ORIGEM FROM RET_CAIXA WHERE DATA_RET = :D", {{"D", dia2}}),
                         c.automatica ? QStringList{}
                                      : QStringList{"2026-03-11|" + c.forma + "|120|" + historico + "|VENDA"});

                dlg.clear();
                QCOMPARE(Caixa::estornarEntrada("(V)", linhas.value(0)), Caixa::Estorno::Recusado);
                QCOMPARE(dlg.messages(), QStringList{"Esta Venda já foi Excluída! Nada foi Alterado."});
                if (!c.automatica) {
                    dlg.clear();
                    const int ret = contar("SELECT ID_RET_CAIXA FROM RET_CAIXA WHERE ORIGEM = 'VENDA'");
                    QCOMPARE(Caixa::removerRetirada(ret), Caixa::Estorno::Recusado);
                    QCOMPARE(dlg.messages(), QStringList{"Esta Movimentação foi Lançada pela Exclusão ou Estorno de uma Venda "
                                                         "Recebida em Outro Dia e não pode ser Removida!"});
                }
                QCOMPARE(Pedidos::excluir(venda), Pedidos::Exclusao::JaExcluida);
                QVERIFY2(saldos() == (QStringList{"350,00", "100,00", "0,00", "0,00", "50,00"}), qPrintable(nome));
                QCOMPARE(movimento(kHoje, dia2), (QStringList{"500,00", "120,00", "120,00", "500,00"}));
            }
        }
    }

    // A database upgraded from an older program: that program reversed a sale at the register
    // and kept its other settled line under the deleted sale, and closed the day without it.
    // After the upgrade every closed register's statement still ends at its closing, while a
    // sale this program deleted the next day stays an entry of its own day.
    void vendaExcluidaAntesDaAtualizacao()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        const QDate dia2 = kHoje.addDays(1);
        const int c0 = caixaFechado(kHoje.addDays(-1), 1, "0,00");
        const int sofa = produto("SOFA");
        ScriptedDialogs dlg;
        QVERIFY(AberturaCaixa::abrir(kHoje).aberto);
        vender(sofa, 1, {{"Dinheiro", "100,00"}});
        const int depois = vender(sofa, 1, {{"Dinheiro", "30,00"}});
        QVERIFY(Caixa::fechar().feito);
        const int c1 = contar("SELECT MAX(ID_CAIXA) FROM CAIXA");
        // what the older program left of the sale it reversed that day
        const int antes = 900;
        executar("INSERT INTO PEDIDO (ID_PEDIDO, DATA_PEDIDO, TALAO) VALUES (:P, :D, :P)", {{"P", antes}, {"D", kHoje}});
        executar("INSERT INTO RECEBER (ID_RECEBER, DESCRICAO, VALOR, ID_CLIENTE, ID_PEDIDO, CREDIARIO, EXCLUIDO, SITUACAO) "
                 "VALUES (:P, '(VENDA)', 80, '000.000.000-00', :P, 'N', 'S', 'O')",
                 {{"P", antes}});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, DATA_PAG, DATA_BAIXA, FORMA_PAG) "
                 "VALUES (:P, 50, :D, :D, :D, 'Dinheiro')",
                 {{"P", antes}, {"D", kHoje}});
        executar("INSERT INTO ANULACAO (ID_PEDIDO) VALUES (:P)", {{"P", antes}});

        Clock::setFixed(QDateTime(dia2, QTime(9, 0)));
        QVERIFY(AberturaCaixa::abrir(dia2).aberto);
        QCOMPARE(Pedidos::excluir(depois), Pedidos::Exclusao::Feita);
        QVERIFY(Caixa::fechar().feito);
        const int c2 = contar("SELECT MAX(ID_CAIXA) FROM CAIXA");
        QCOMPARE(linhasDe("SELECT ID_CAIXA, VALOR_FECHA FROM CAIXA ORDER BY ID_CAIXA"),
                 (QStringList{QString("%1|0").arg(c0), QString("%1|130").arg(c1), QString("%1|100").arg(c2)}));

        const QString atualizacao = atualizarDoNivel253(t);
        QVERIFY2(atualizacao.isEmpty(), qPrintable(atualizacao));
        for (const int id : {c0, c1, c2}) {
            const auto e = Caixa::extrato(id);
            QVERIFY(e);
            Sql f("SELECT VALOR_FECHA FROM CAIXA WHERE ID_CAIXA = :K");
            f.bind("K", id).exec();
            QVERIFY(f.next());
            QCOMPARE(e->saldoAtual().format(), f.money(0).format());
        }
        QCOMPARE(Caixa::entradas(kHoje, kHoje).size(), 2);
        QCOMPARE(linhasDe("SELECT ID_PEDIDO, TRIM(FORA_DO_EXTRATO) FROM RECEBER WHERE EXCLUIDO = 'S' ORDER BY ID_PEDIDO"),
                 (QStringList{QString("%1|null").arg(depois), QString("%1|S").arg(antes)}));

        // a database that took the marks with an earlier version keeps the older program's
        executar("UPDATE PARAMETROS SET SCRIPT = 257", {});
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        QCOMPARE(linhasDe("SELECT ID_PEDIDO FROM RECEBER WHERE FORA_DO_EXTRATO = 'S'"), QStringList{QString::number(antes)});

        // decided once: a later start leaves the marks as they are
        executar("UPDATE RECEBER SET FORA_DO_EXTRATO = NULL", {});
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE FORA_DO_EXTRATO IS NOT NULL"), 0);
    }

    // Every road by which this program undoes a sale of 120,00 (cash, a card with and without
    // the automatic withdrawal, a cheque, a store-credit instalment paid at the cash desk;
    // deleted in the sales list or reversed at the register; on the sale's own day or the next),
    // with every register closed, then the database taken back to the level before the
    // statement marks and upgraded: nothing is marked, and each register's statement still ends
    // at its recorded closing.
    void vendaDesfeitaAntesDaAtualizacao_data()
    {
        QTest::addColumn<QString>("forma");
        QTest::addColumn<bool>("automatica");
        QTest::addColumn<bool>("crediario");
        QTest::addColumn<QString>("como");   // "lista" or "caixa"
        QTest::addColumn<bool>("outroDia");
        const QString visa = "Cartão de Crédito - Visa";
        struct Forma {
            const char* nome;
            QString forma;
            bool automatica;
            bool crediario;
        };
        const QList<Forma> formas{{"dinheiro", "Dinheiro", false, false},
                                  {"visa", visa, false, false},
                                  {"visa com retirada automática", visa, true, false},
                                  {"cheque", "Cheque", false, false},
                                  {"crediário em dinheiro", "Dinheiro", false, true},
                                  {"crediário no visa com retirada automática", visa, true, true}};
        for (const Forma& f : formas)
            for (const QString como : {"lista", "caixa"})
                for (const bool outroDia : {false, true}) {
                    // The register reverses a store-credit instalment only on its own day.
                    if (f.crediario && como == "caixa" && outroDia)
                        continue;
                    QTest::addRow("%s, %s, %s", f.nome, qPrintable(como), outroDia ? "no dia seguinte" : "no mesmo dia")
                        << f.forma << f.automatica << f.crediario << como << outroDia;
                }
    }
    void vendaDesfeitaAntesDaAtualizacao()
    {
        QFETCH(QString, forma);
        QFETCH(bool, automatica);
        QFETCH(bool, crediario);
        QFETCH(QString, como);
        QFETCH(bool, outroDia);
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", automatica ? "S" : "N");
        Clock::setFixed(QDateTime(kHoje, QTime(9, 0)));
        const int c0 = caixaFechado(kHoje.addDays(-1), 1, "500,00", "100,00", "50,00");
        const int sofa = produto("SOFA");
        ScriptedDialogs dlg;
        Sessao::atual().ACESSO_TOTAL = true;
        QVERIFY(AberturaCaixa::abrir(kHoje).aberto);
        // another sale of the day that stays, so that no day is empty
        vender(sofa, 1, {{"Dinheiro", "30,00"}});

        int venda = 0;
        int linha = 0;
        if (crediario) {
            const QString cliente = "111.111.111-11";
            executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, RESTANTE, SITUACAO) "
                     "VALUES (:C, 'FULANO', '0001', 'N', 0, 'V')",
                     {{"C", cliente}});
            const VendaAPrazo v = vendaAPrazo(cliente, sofa, "120,00", 3, kHoje, kHoje);
            venda = v.pedido;
            linha = v.primeira;
            Crediario::PedidoUma p;
            p.idDetalhe = linha;
            p.idCliente = cliente;
            p.talao = "7";
            p.forma = forma;
            p.parcela = m("120,00");
            QCOMPARE(Crediario::solicitar(p), QString());
            QCOMPARE(Crediario::baixar(Crediario::pendentes(cliente, 7)), Crediario::ResultadoBaixa::Baixada);
        } else {
            QList<int> linhas;
            venda = vender(sofa, 1, {{forma, "120,00"}}, &linhas);
            linha = linhas.value(0);
        }
        if (outroDia) {
            QVERIFY(Caixa::fechar().feito);
            Clock::setFixed(QDateTime(kHoje.addDays(1), QTime(9, 0)));
            QVERIFY(AberturaCaixa::abrir(kHoje.addDays(1)).aberto);
        }
        if (como == "lista")
            QCOMPARE(Pedidos::excluir(venda), Pedidos::Exclusao::Feita);
        else
            QCOMPARE(Caixa::estornarEntrada(crediario ? "(P)" : "(V)", linha), Caixa::Estorno::Feito);
        QVERIFY(Caixa::fechar().feito);

        const QString atualizacao = atualizarDoNivel253(t);
        QVERIFY2(atualizacao.isEmpty(), qPrintable(atualizacao));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE FORA_DO_EXTRATO IS NOT NULL"), 0);
        const QStringList caixas =
            linhasDe("SELECT ID_CAIXA, VALOR_FECHA FROM CAIXA WHERE ID_CAIXA <> :C ORDER BY ID_CAIXA", {{"C", c0}});
        QCOMPARE(caixas.size(), outroDia ? 2 : 1);
        for (const QString& c : caixas) {
            const auto e = Caixa::extrato(c.section('|', 0, 0).toInt());
            QVERIFY(e);
            QVERIFY2(e->saldoAtual() == *Money::parse(c.section('|', 1, 1).replace('.', ',')),
                     qPrintable(c + " -> " + e->saldoAtual().format()));
        }

        // a database an earlier version of the step marked gets the mark taken back
        executar("UPDATE RECEBER SET FORA_DO_EXTRATO = 'S' WHERE EXCLUIDO = 'S'", {});
        executar("UPDATE PARAMETROS SET SCRIPT = 257", {});
        QVERIFY(AtualizacaoBanco::atualizar(t.db()).ok);
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER WHERE FORA_DO_EXTRATO IS NOT NULL"), 0);
    }

    // One line of a sale paid in two kinds in a closed register can't be reopened in the open
    // one (its register would lose the entry): refused, the cashier told what can be done
    // instead, nothing moves. From a later shift of the same day the sale can still be deleted
    // whole in the sales list, its money leaving the open register with rows; from a later day
    // only a withdrawal gives money back (the sales list refuses the sale).
    void linhaDeCaixaFechadoNaoReabre()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        const int sofa = produto("SOFA");
        ScriptedDialogs dlg;
        Clock::setFixed(QDateTime(kHoje, QTime(9, 0)));
        QVERIFY(AberturaCaixa::abrir(kHoje).aberto);
        QList<int> linhas;
        const int venda = vender(sofa, 1, {{"Dinheiro", "100,00"}, {"Cartão de Crédito - Visa", "50,00"}}, &linhas);
        Clock::setFixed(QDateTime(kHoje, QTime(14, 0)));
        QVERIFY(Caixa::fechar().feito);
        QVERIFY(AberturaCaixa::abrir(kHoje).aberto);
        QCOMPARE(saldos(), (QStringList{"100,00", "50,00", "0,00", "0,00", "0,00"}));
        dlg.clear();
        QCOMPARE(Caixa::estornarEntrada("(V)", linhas.value(1)), Caixa::Estorno::Recusado);
        QCOMPARE(dlg.messages(),
                 QStringList{"Este Recebimento foi Feito em um Caixa já Fechado e não pode ser Estornado Sozinho! "
                             "Para Desfazer a Venda, Exclua-a na Tela de Vendas (\"Excluir Venda\"); "
                             "Para Devolver só este Valor ao Cliente, Faça uma Retirada em \"Operações Financeiras\"."});
        QCOMPARE(saldos(), (QStringList{"100,00", "50,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
        // The road the message names.
        QVERIFY(Pedidos::podeExcluir(venda, kHoje));
        QCOMPARE(Pedidos::excluir(venda), Pedidos::Exclusao::Feita);
        QCOMPARE(saldos(), QStringList(5, "0,00"));
        QCOMPARE(linhasDe("SELECT TIPO, VALOR FROM RET_CAIXA ORDER BY ID_RET_CAIXA"),
                 (QStringList{"Dinheiro|100", "Cartão de Crédito - Visa|50"}));
    }

    // One line of a sale paid in two kinds on day 1 can't be reopened at the register on day 2
    // (its day would lose the entry): refused, nothing moves.
    void linhaDeOutroDiaNaoReabre()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        const int sofa = produto("SOFA");
        ScriptedDialogs dlg;
        QVERIFY(AberturaCaixa::abrir(kHoje).aberto);
        QList<int> linhas;
        const int venda = vender(sofa, 1, {{"Dinheiro", "100,00"}, {"Cartão de Crédito - Visa", "50,00"}}, &linhas);
        QVERIFY(Caixa::fechar().feito);
        Clock::setFixed(QDateTime(kHoje.addDays(1), QTime(9, 0)));
        QVERIFY(AberturaCaixa::abrir(kHoje.addDays(1)).aberto);
        QCOMPARE(saldos(), (QStringList{"100,00", "50,00", "0,00", "0,00", "0,00"}));
        dlg.clear();
        QCOMPARE(Caixa::estornarEntrada("(V)", linhas.value(1)), Caixa::Estorno::Recusado);
        QCOMPARE(dlg.messages(),
                 QStringList{"Este Recebimento foi Feito em 10/03/2026, em um Caixa já Fechado, e não pode mais ser Estornado! "
                             "Para Devolver o Valor ao Cliente, Faça uma Retirada em \"Operações Financeiras\"."});
        QVERIFY(!Pedidos::podeExcluir(venda, kHoje.addDays(1)));
        QCOMPARE(saldos(), (QStringList{"100,00", "50,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
        QCOMPARE(linhasDe("SELECT FORMA_PAG, DATA_BAIXA FROM RECEBER_DETALHE ORDER BY ID_RECEBER_DETALHE"),
                 (QStringList{"Dinheiro|2026-03-10", "Cartão de Crédito - Visa|2026-03-10"}));
    }

    // A cheque sale whose cheque the cheque register passed on, cleared or returned (after its
    // deposit) is neither
    // deleted from the sales list nor reversed at the register: the cheque is named, the cheque
    // and its line stay, the balances don't move. A cheque still in hand goes with the sale.
    void vendaComChequeForaDoCaixa()
    {
        const QList<QPair<QString, std::function<bool(int)>>> destinos{
            {"repassado", [](int c) { return Cheques::repassar(c, "JOSE"); }},
            {"compensado", [](int c) { return Cheques::depositar(c, "BANCO Y") && Cheques::compensar(c); }},
            {"devolvido", [](int c) { return Cheques::depositar(c, "BANCO Y") && Cheques::devolver(c); }},
            {"em mãos", [](int) { return true; }},
        };
        for (const auto& d : destinos) {
            for (const bool pelaLista : {true, false}) {
                TestDatabase t;
                tParametros().carregar();
                parametro("RETIRADA_AUTO", "N");
                caixaAberto("100,00");
                const int sofa = produto("SOFA");
                ScriptedDialogs dlg;
                QList<int> linhas;
                const int venda = vender(sofa, 1, {{"Cheque", "80,00"}}, &linhas, CadReceber::Cheque{"55", "123", "BANCO X", "FULANO"});
                const int cheque = contar("SELECT COD_GERAL_CHEQUE FROM CHEQUE");
                QVERIFY(cheque > 0);
                QVERIFY(d.second(cheque));
                const QStringList antes = saldos();
                const QStringList chequeAntes = linhasDe("SELECT SITUACAO, EXCLUIDO FROM CHEQUE");
                dlg.clear();
                const bool emMaos = d.first == "em mãos";
                if (pelaLista)
                    QCOMPARE(Pedidos::excluir(venda), emMaos ? Pedidos::Exclusao::Feita : Pedidos::Exclusao::Recusada);
                else
                    QCOMPARE(Caixa::estornarEntrada("(V)", linhas.value(0)), emMaos ? Caixa::Estorno::Feito : Caixa::Estorno::Recusado);
                if (emMaos) {
                    QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "0,00", "0,00", "0,00"}));
                    QCOMPARE(contar("SELECT COUNT(*) FROM CHEQUE"), 0);
                    continue;
                }
                QCOMPARE(dlg.messages(),
                         QStringList{QString("O Cheque N.º 55 (Conta 123, Banco BANCO X) desta Venda já foi Compensado, Repassado, "
                                             "Devolvido ou Excluído no Controle de Cheques! ")
                                     + (pelaLista ? "A Venda não foi Excluída." : "Nada foi Alterado.")});
                QVERIFY2(saldos() == antes, qPrintable(d.first));
                QCOMPARE(linhasDe("SELECT SITUACAO, EXCLUIDO FROM CHEQUE"), chequeAntes);
                QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE"), 1);
                QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", venda}}), 0);
                QCOMPARE(estoque(sofa), 9);
            }
        }
    }

    // A store-credit sale of 300,00 in three instalments, the first settled at the cash desk
    // today, then deleted: the customer's history loses the sale's debt and that payment, the
    // later row's balance follows, and the balance is minus what the customer still owes (50,00
    // from before the sale, 30,00 bought after it). The register gives the 100,00 back.
    void historicoDaVendaExcluida()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        caixaAberto("0,00");
        ScriptedDialogs dlg;
        const QString cliente = "111.111.111-11";
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO) VALUES (:C, 'FULANO', '0001', 'N')", {{"C", cliente}});
        Receber::lancarHistorico(cliente, 0, u'-', m("50,00"), "DÍVIDA ANTERIOR", kHoje);
        const int sofa = produto("SOFA");
        const int n = Pedidos::reservarNumero();
        ItensPedido::adicionar(n, CodigoItem{TipoItem::Produto, sofa}, 1, m("300,00"), 1, 1);
        Pedidos::DadosPedido d;
        d.talao = n;
        d.data = kHoje;
        d.entrega = kHoje;
        Pedidos::confirmar(n, d, false);
        const int rec = Receber::novoReceber();
        executar("UPDATE RECEBER SET ID_PEDIDO = :P, CREDIARIO = 'S', ID_CLIENTE = :C, DESCRICAO = 'VENDA A PRAZO', "
                 "VALOR = 300, EXCLUIDO = 'N' WHERE ID_RECEBER = :R",
                 {{"P", n}, {"C", cliente}, {"R", rec}});
        for (int i = 1; i <= 3; ++i)
            executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, DATA_VENC, TALAO, CREDIARIO, COMPUTAR) "
                     "VALUES (:R, 100, :D, 7, 'S', 'S')",
                     {{"R", rec}, {"D", kHoje.addMonths(i)}});
        Receber::lancarHistorico(cliente, n, u'-', m("300,00"), "VENDA A PRAZO", kHoje);
        executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, FORMA_PAG = 'Dinheiro' WHERE ID_RECEBER_DETALHE = "
                 "(SELECT MIN(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE)",
                 {{"D", kHoje}});
        const QList<Crediario::Pendente> pendentes = Crediario::pendentes(cliente, 7);
        QCOMPARE(pendentes.size(), 1);
        QCOMPARE(Crediario::baixar(pendentes), Crediario::ResultadoBaixa::Baixada);
        Receber::lancarHistorico(cliente, 0, u'-', m("30,00"), "OUTRA COMPRA", kHoje);
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(Receber::saldoCrediario(cliente).format(), QString("-280,00"));

        QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::Feita);
        QCOMPARE(linhasDe("SELECT DESCRICAO, TRIM(TIPO), VALOR, SALDO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 (QStringList{"DÍVIDA ANTERIOR|-|50|-50", "OUTRA COMPRA|-|30|-80"}));
        QCOMPARE(Receber::saldoCrediario(cliente).format(), QString("-80,00"));
        QCOMPARE(saldos(), QStringList(5, "0,00"));
    }

    // A store-credit sale of 300,00 in 3 × 100,00 dated 40 days ago, its first instalment 10
    // days overdue, of a customer who owed a debt balance of 50,00 before it. The credit desk
    // works on the first instalment (a request with a discount of 20,00 and a fine of 5,00,
    // paying 85,00 or 50,00 with a "Restante de Parcela" of 35,00, settled at the cash desk or
    // not; or "Cancelar Parcela"), then the sale is deleted in the sales list: what the desk
    // wrote goes with it, the cash comes back out, and the history ends at minus what the
    // customer owes (the 50,00), with no open line of the sale left. A remainder already
    // requested refuses the deletion and nothing changes.
    void vendaDoCrediarioExcluidaDepoisDaMesa_data()
    {
        QTest::addColumn<QString>("mesa");    // "solicitar" or "cancelar"
        QTest::addColumn<QString>("parcela"); // paid now on the request
        QTest::addColumn<bool>("baixada");    // settled at the cash desk
        QTest::addColumn<bool>("restanteSolicitado");
        QTest::addColumn<QString>("recusa"); // the refusal shown, empty when the sale is deleted
        const QString movida = "Impossível Excluir, uma Parcela desta Venda foi Refinanciada ou Passada para o Saldo "
                               "Devedor no Crediário! Nada foi Alterado.";
        QTest::newRow("desconto e multa, baixada") << "solicitar" << "85,00" << true << false << "";
        QTest::newRow("restante, baixada") << "solicitar" << "50,00" << true << false << "";
        QTest::newRow("restante, sem baixa") << "solicitar" << "50,00" << false << false << "";
        QTest::newRow("parcela cancelada") << "cancelar" << "" << false << false << "";
        QTest::newRow("restante já solicitado")
            << "solicitar" << "50,00" << false << true
            << "Impossível Excluir, o Restante de Parcela desta Venda já foi Solicitado ou Baixado no Crediário! "
               "Nada foi Alterado.";
        // The first instalment removed in the receivable's own form: its "Parcela Cancelada" is
        // the sale's and goes with it.
        QTest::newRow("restante cancelado, baixada") << "cancelar restante" << "50,00" << true << false << "";
        QTest::newRow("restante pedido enquanto a venda é excluída") << "ao mesmo tempo" << "50,00" << false << false << "";
        QTest::newRow("parcela removida na conta a receber") << "remover" << "" << false << false << "";
        // The instalment's debt moved to another account (a refinancing, the debt balance) that
        // the sale's deletion can't take back.
        QTest::newRow("parcela refinanciada") << "refinanciar" << "" << false << false << movida;
        QTest::newRow("parcela no saldo devedor") << "saldo" << "" << false << false << movida;
    }
    void vendaDoCrediarioExcluidaDepoisDaMesa()
    {
        QFETCH(QString, mesa);
        QFETCH(QString, parcela);
        QFETCH(bool, baixada);
        QFETCH(bool, restanteSolicitado);
        QFETCH(QString, recusa);
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        caixaAberto("0,00");
        ScriptedDialogs dlg;
        Sessao::atual().ACESSO_TOTAL = true;
        const QString cliente = "111.111.111-11";
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, RESTANTE, DATA_SALDO, SITUACAO) "
                 "VALUES (:C, 'FULANO', '0001', 'N', 50, :D, 'A')",
                 {{"C", cliente}, {"D", kHoje.addDays(-60)}});
        Receber::lancarHistorico(cliente, 0, u'-', m("50,00"), "DÍVIDA ANTERIOR", kHoje.addDays(-60));
        const VendaAPrazo v = vendaAPrazo(cliente, produto("SOFA"), "100,00", 3, kHoje.addDays(-40), kHoje.addDays(-10));
        const int n = v.pedido;
        const int rec = v.receber;
        const int primeira = v.primeira;

        // Minus what the customer owes: the open instalments that count and the debt balance.
        const auto deve = [&] {
            Sql q("SELECT COALESCE((SELECT SUM(D.VALOR) FROM RECEBER_DETALHE D JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER "
                  "WHERE R.ID_CLIENTE = :C AND D.CREDIARIO = 'S' AND D.COMPUTAR = 'S' AND D.DATA_BAIXA IS NULL "
                  "AND R.EXCLUIDO = 'N'), 0) + RESTANTE FROM CLIENTE WHERE ID_CLIENTE = :C");
            q.bind("C", cliente).exec();
            q.next();
            return (Money() - q.money(0)).format();
        };

        if (mesa == "cancelar") {
            QCOMPARE(Crediario::cancelarParcela(primeira, "Histórico - (C0001) FULANO", kHoje), QString());
            QCOMPARE(Pedidos::linha(n)->valorTotal.format(), QString("300,00"));
        } else if (mesa == "remover") {
            CadReceber::Lancamento::existente(CadReceber::ModoAlterar, rec).removerLinha(primeira, "VENDA A PRAZO");
        } else if (mesa == "refinanciar") {
            Crediario::ConclusaoRefinanciamento c;
            c.idCliente = cliente;
            c.saldoDevedor = false;
            c.idDetalhe = primeira;
            c.dados.valor = m("100,00");
            c.dados.taxa = m("2,00");
            c.dados.parcelas = 2;
            c.dados.primeira = kHoje.addMonths(1);
            c.dados.desde = kHoje.addDays(-10);
            QCOMPARE(Crediario::concluirRefinanciamento(c, kHoje).recusa, QString());
        } else if (mesa == "saldo") {
            QCOMPARE(Crediario::saldoDevedorAutomatico(kHoje).parcelas, 1);
        } else {
            Crediario::PedidoUma p;
            p.idDetalhe = primeira;
            p.idCliente = cliente;
            p.talao = "7";
            p.forma = "Dinheiro";
            p.desconto = m("20,00");
            p.multa = m("5,00");
            p.parcela = m(parcela.toUtf8().constData());
            p.dataResta = kHoje.addDays(20);
            if (mesa == "ao mesmo tempo") {
                // The sale is being deleted while another workstation's desk writes a request
                // on its instalment: the request waits for the deletion and, started again,
                // finds the instalment gone and writes nothing.
                QString daOutra;
                {
                    Transaction a;
                    QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::Feita);
                    OutraEstacao b(t.path(), [&](Database& db) { daOutra = Crediario::solicitar(p, db); });
                    QTest::qWait(500);
                    QVERIFY(b.rodando());
                    a.commit();
                    QVERIFY(b.terminar());
                    QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
                }
                QVERIFY(!daOutra.isEmpty());
                QCOMPARE(linhasDe("SELECT DESCRICAO, SALDO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                         QStringList{"DÍVIDA ANTERIOR|-50"});
                QCOMPARE(deve(), QString("-50,00"));
                QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                                "WHERE R.ID_CLIENTE = :C AND R.EXCLUIDO = 'N' AND D.DATA_BAIXA IS NULL",
                                {{"C", cliente}}),
                         0);
                return;
            }
            QCOMPARE(Crediario::solicitar(p), QString());
            if (baixada)
                QCOMPARE(Crediario::baixar(Crediario::pendentes(cliente, 7)), Crediario::ResultadoBaixa::Baixada);
            if (mesa == "cancelar restante") {
                const int resto = contar("SELECT D.ID_RECEBER_DETALHE FROM RECEBER_DETALHE D JOIN RECEBER R "
                                         "ON R.ID_RECEBER = D.ID_RECEBER WHERE R.DESCRICAO = 'Restante de Parcela'");
                QCOMPARE(Crediario::cancelarParcela(resto, "Histórico - (C0001) FULANO", kHoje), QString());
            }
            if (restanteSolicitado) {
                const int resto = contar("SELECT D.ID_RECEBER_DETALHE FROM RECEBER_DETALHE D JOIN RECEBER R "
                                         "ON R.ID_RECEBER = D.ID_RECEBER WHERE R.DESCRICAO = 'Restante de Parcela'");
                executar("UPDATE RECEBER_DETALHE SET DATA_PAG = :D, FORMA_PAG = 'Dinheiro' WHERE ID_RECEBER_DETALHE = :K",
                         {{"D", kHoje}, {"K", resto}});
            }
        }
        QCOMPARE(Receber::saldoCrediario(cliente).format(), deve());
        const QStringList historico = linhasDe("SELECT DESCRICAO, SALDO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO");
        const QStringList caixa = saldos();

        if (!recusa.isEmpty()) {
            const QString devia = deve();
            QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::Recusada);
            QCOMPARE(dlg.last(), recusa);
            QCOMPARE(linhasDe("SELECT DESCRICAO, SALDO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"), historico);
            QCOMPARE(deve(), devia);
            QCOMPARE(saldos(), caixa);
            QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", n}}), 0);
            return;
        }
        QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::Feita);
        QCOMPARE(saldos(), QStringList(5, "0,00"));
        QCOMPARE(linhasDe("SELECT DESCRICAO, SALDO FROM HISTORICO_CREDIARIO ORDER BY ID_HISTORICO"),
                 QStringList{"DÍVIDA ANTERIOR|-50"});
        QCOMPARE(deve(), QString("-50,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER R JOIN RECEBER_DETALHE D ON D.ID_RECEBER = R.ID_RECEBER "
                        "WHERE R.ID_CLIENTE = :C AND R.EXCLUIDO = 'N' AND D.DATA_BAIXA IS NULL",
                        {{"C", cliente}}),
                 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM SOLICITACAO_BAIXA"), 0);
        // nothing of the sale is open; the debt balance still owed keeps the customer late
        QCOMPARE(linhasDe("SELECT TRIM(SITUACAO) FROM CLIENTE WHERE ID_CLIENTE = :C", {{"C", cliente}}), QStringList{"A"});
    }

    // A store-credit sale of 300,00 in 3 × 100,00 (stock 10 -> 9, its seller's commission
    // already paid) stands open on a desk while another workstation undoes it first: deleted in
    // the sales list, or cancelled at another desk. Each road of the stale desk that would undo
    // it again ("Cancelar Venda", "Cancelar Parcela", the refinancing of an instalment) is told
    // the sale was deleted and writes nothing: stock, recycle bin, order, commission, history
    // and audit log stay as the first undo left them. So is a request of its instalment at the
    // stale desk, and the cash desk's settlement of a request its list read before the sale's
    // deletion (a sale with a pending request is not cancelled at a desk).
    // The cash desk settles a request while another road holds the request's sale (the sales
    // list's deletion has taken it and goes on): the settlement waits for the sale, finds it
    // deleted, says so and writes nothing; the deletion is whole. Settled past the held sale, the
    // deletion would have met the settled instalment and the cashier been told it was done.
    void baixaEsperaAVendaTomada()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        caixaAberto("0,00");
        ScriptedDialogs dlg;
        Sessao::atual().ACESSO_TOTAL = true;
        const QString cliente = "111.111.111-11";
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, SITUACAO) VALUES (:C, 'FULANO', '0001', 'N', 'V')",
                 {{"C", cliente}});
        const VendaAPrazo v = vendaAPrazo(cliente, produto("SOFA"), "100,00", 2, kHoje, kHoje.addMonths(1));
        QCOMPARE(Crediario::solicitar({v.primeira, cliente, "1", Receber::Dinheiro, Money(), Money(), m("100,00"), kHoje}),
                 QString());
        const QList<Crediario::Pendente> lidas = Crediario::pendentes(cliente, 1);
        QCOMPARE(lidas.size(), 1);

        int baixadas = -1;
        QString aviso;
        Crediario::ResultadoBaixa r = Crediario::ResultadoBaixa::SemCaixaAberto;
        bool esperou = false;
        {
            std::optional<Transaction> a;
            a.emplace();
            QVERIFY(Crediario::travarVenda(v.pedido));
            OutraEstacao b(t.path(), [&](Database& db) { r = Crediario::baixar(lidas, &baixadas, &aviso, db); });
            QTest::qWait(500);
            esperou = b.rodando();
            bool excluida = false;
            try {
                excluida = Pedidos::excluir(v.pedido) == Pedidos::Exclusao::Feita;
            } catch (const SqlError& e) {
                QWARN(qPrintable(e.message()));
            }
            if (excluida)
                a->commit();
            a.reset();
            QVERIFY(b.terminar());
            QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
            QVERIFY2(excluida, "a exclusão encontrou a parcela baixada pela outra estação");
        }
        QCOMPARE(r, Crediario::ResultadoBaixa::Baixada);
        QCOMPARE(baixadas, 0);
        QVERIFY2(aviso.contains(Crediario::VendaJaExcluida), qPrintable(aviso));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE DATA_BAIXA IS NOT NULL"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM HISTORICO_CREDIARIO WHERE TIPO = '+'"), 0);
        QCOMPARE(saldos().value(0), QString("0,00"));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", v.pedido}}), 1);
        QVERIFY2(esperou, "a baixa não esperou pela venda tomada");
    }

    void vendaJaDesfeitaNaoSeDesfazDeNovo_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("mesa");
        for (const char* antes : {"lista", "outra mesa"})
            for (const char* mesa : {"cancelar venda", "cancelar parcela", "refinanciar", "solicitar baixa"})
                QTest::newRow(qPrintable(QString("%1, %2").arg(antes, mesa))) << QString(antes) << QString(mesa);
        QTest::newRow("lista, baixa no caixa") << "lista" << "baixa no caixa";
    }
    void vendaJaDesfeitaNaoSeDesfazDeNovo()
    {
        QFETCH(QString, antes);
        QFETCH(QString, mesa);
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        Sessao::atual().ACESSO_TOTAL = true;
        const QString cliente = "111.111.111-11";
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO, RESTANTE, SITUACAO) "
                 "VALUES (:C, 'FULANO', '0001', 'N', 0, 'V')",
                 {{"C", cliente}});
        const int sofa = produto("SOFA");
        const VendaAPrazo v = vendaAPrazo(cliente, sofa, "100,00", 3, kHoje, kHoje.addMonths(1), true);
        const int n = v.pedido;
        const int rec = v.receber;
        const int primeira = v.primeira;
        executar("UPDATE ESTOQUE SET ESTOQUE = ESTOQUE - 1 WHERE ID_PRODUTO = :P", {{"P", sofa}});
        executar("INSERT INTO FUNCIONARIO_PAGAMENTO (ID_FUNCIONARIO_PAGAMENTO, DATA_VENC, TIPO, DESCRICAO, VALOR, ID_PEDIDO, "
                 "DATA_PAG) VALUES ('123.456.789-09', :D, '+', 'COMISSÃO', 15, :P, :D)",
                 {{"D", kHoje}, {"P", n}});

        QList<Crediario::Pendente> lidas;
        if (mesa == "baixa no caixa") {
            caixaAberto("0,00");
            QCOMPARE(Crediario::solicitar({primeira, cliente, "7", Receber::Dinheiro, Money(), Money(), m("100,00"), kHoje}),
                     QString());
            lidas = Crediario::pendentes(cliente, 7);
            QCOMPARE(lidas.size(), 1);
        }
        if (antes == "lista")
            QCOMPARE(Pedidos::excluir(n), Pedidos::Exclusao::Feita);
        else
            QCOMPARE(Crediario::cancelarVenda(cliente, n, kHoje), QString());
        QCOMPARE(estoque(sofa), 10);
        const auto retrato = [&] {
            QStringList r;
            for (const char* sql : {"SELECT ESTOQUE FROM ESTOQUE", "SELECT ID_PEDIDO FROM PEDIDO", "SELECT ID_PEDIDO FROM ANULACAO",
                                    "SELECT ID_RECEBER, EXCLUIDO FROM RECEBER", "SELECT ID_RECEBER_DETALHE FROM RECEBER_DETALHE",
                                    "SELECT DESCRICAO, VALOR, SALDO FROM HISTORICO_CREDIARIO",
                                    "SELECT TIPO, VALOR, ID_PEDIDO FROM FUNCIONARIO_PAGAMENTO", "SELECT SITUACAO FROM CLIENTE",
                                    "SELECT COUNT(*) FROM LOG"})
                r << linhasDe(sql).join(' ');
            return r;
        };
        const QStringList depois = retrato();

        dlg.clear();
        QString recusa;
        if (mesa == "cancelar venda") {
            recusa = Crediario::cancelarVenda(cliente, n, kHoje);
        } else if (mesa == "cancelar parcela") {
            recusa = Crediario::cancelarParcela(primeira, "Histórico - (C0001) FULANO", kHoje, rec);
        } else if (mesa == "solicitar baixa") {
            Crediario::PedidoUma p{primeira, cliente, "8", Receber::Dinheiro, Money(), Money(), m("100,00"), kHoje};
            p.idReceber = rec;   // as the desk's list read it
            recusa = Crediario::solicitar(p);
        } else if (mesa == "baixa no caixa") {
            int baixadas = -1;
            QCOMPARE(Crediario::baixar(lidas, &baixadas, &recusa), Crediario::ResultadoBaixa::Baixada);
            QCOMPARE(baixadas, 0);
        } else {
            Crediario::ConclusaoRefinanciamento c;
            c.idCliente = cliente;
            c.saldoDevedor = false;
            c.idDetalhe = primeira;
            c.idReceber = rec;
            c.dados.valor = m("100,00");
            c.dados.taxa = tParametros().money("TAXA_JUROS");
            c.dados.parcelas = 2;
            c.dados.primeira = kHoje.addMonths(1);
            c.dados.desde = kHoje.addMonths(1);
            recusa = Crediario::concluirRefinanciamento(c, kHoje).recusa;
        }
        QCOMPARE(recusa, QString("Esta Venda já foi Excluída! Nada foi Alterado."));
        QCOMPARE(retrato(), depois);
        QCOMPARE(estoque(sofa), 10);
    }

    // The previous balance is the last closing before the day's first register, whatever
    // keys were deleted; a later shift's statement covers the whole day.
    // A register open past midnight: opened on the 10th with 50,00, a cash sale of 60,00 at
    // 09:00, a movement at 00:30 on the 11th, closed by hand at 00:40 or left open until the
    // start-up gate closes it at 08:00. The next register opens on the 11th with what the first
    // closed on, takes an addition of 20,00 and closes; the one after opens with that. Each
    // movement is in one statement: the first register's statement ends on its closing however
    // often it is read again, the second's on its balances.
    void caixaAtravessaAMeiaNoite_data()
    {
        QTest::addColumn<QString>("movimento");   // what happens at 00:30
        QTest::addColumn<bool>("peloPortao");      // the first register closed by the start-up gate
        QTest::addColumn<QString>("primeiro");     // its statement: previous|entries|exits|current|rows
        QTest::addColumn<QString>("segundo");
        for (const bool portao : {false, true}) {
            const char* como = portao ? "fechado pelo portão" : "fechado às 00:40";
            QTest::addRow("venda em dinheiro, %s", como) << "venda" << portao << "50,00|100,00|0,00|150,00|2"
                                                         << "150,00|20,00|0,00|170,00|1";
            QTest::addRow("reposição, %s", como) << "reposicao" << portao << "50,00|100,00|0,00|150,00|2"
                                                 << "150,00|20,00|0,00|170,00|1";
            QTest::addRow("retirada, %s", como) << "retirada" << portao << "50,00|60,00|10,00|100,00|2"
                                                << "100,00|20,00|0,00|120,00|1";
        }
    }
    void caixaAtravessaAMeiaNoite()
    {
        QFETCH(QString, movimento);
        QFETCH(bool, peloPortao);
        QFETCH(QString, primeiro);
        QFETCH(QString, segundo);
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        const QDate dia2 = kHoje.addDays(1);
        caixaFechado(kHoje.addDays(-1), 1, "50,00");
        const int sofa = produto("SOFA");

        Clock::setFixed(QDateTime(kHoje, QTime(8, 0)));
        const AberturaCaixa::Abertura a = AberturaCaixa::abrir(kHoje);
        QVERIFY(a.aberto);
        Clock::setFixed(QDateTime(kHoje, QTime(9, 0)));
        vender(sofa, 1, {{"Dinheiro", "60,00"}});
        Clock::setFixed(QDateTime(dia2, QTime(0, 30)));
        int idMovimento = 0;
        if (movimento == "venda") {
            vender(sofa, 1, {{"Dinheiro", "40,00"}});
        } else if (movimento == "reposicao") {
            const Caixa::Resultado r = Caixa::executar(Caixa::Operacao::Adicionar, m("40,00"), "TROCO", std::nullopt);
            QVERIFY(r.feita);
            idMovimento = r.idMovimento;
        } else {
            const Caixa::Resultado r = Caixa::executar(Caixa::Operacao::RetirarDinheiro, m("10,00"), "LANCHE", std::nullopt);
            QVERIFY(r.feita);
            idMovimento = r.idMovimento;
        }
        const QString fechamento = primeiro.section('|', 3, 3);
        if (peloPortao) {
            Clock::setFixed(QDateTime(dia2, QTime(8, 0)));
            QVERIFY(DespachoPC::fechaCaixaDeOutroDia(a.idCaixa));
        } else {
            Clock::setFixed(QDateTime(dia2, QTime(0, 40)));
            const Caixa::Fechamento f = Caixa::fechar();
            QVERIFY(f.feito);
            QCOMPARE(f.valorFecha.format(), fechamento);
        }
        QCOMPARE(valorFecha(a.idCaixa).format(), fechamento);
        QCOMPARE(extratoDe(a.idCaixa), primeiro);

        Clock::setFixed(QDateTime(dia2, QTime(8, 5)));
        const AberturaCaixa::Abertura b = AberturaCaixa::abrir(dia2);
        QVERIFY(b.aberto);
        QCOMPARE(b.valores.dinheiro.format(), fechamento);
        QCOMPARE(extratoDe(b.idCaixa), fechamento + "|0,00|0,00|" + fechamento + "|0");
        if (idMovimento > 0) {
            // the first register's own addition or withdrawal stays in it
            dlg.clear();
            QCOMPARE(movimento == "retirada" ? Caixa::removerRetirada(idMovimento) : Caixa::estornarEntrada("(R)", idMovimento),
                     Caixa::Estorno::Recusado);
            QCOMPARE(dlg.messages(), QStringList{"Esta Movimentação é de um Caixa já Fechado e não pode ser Desfeita!"});
            QCOMPARE(saldos().value(0), fechamento);
        }
        Clock::setFixed(QDateTime(dia2, QTime(10, 0)));
        QVERIFY(Caixa::executar(Caixa::Operacao::Adicionar, m("20,00"), "TROCO", std::nullopt).feita);
        QCOMPARE(extratoDe(b.idCaixa), segundo);
        QCOMPARE(saldos().value(0), segundo.section('|', 3, 3));
        QCOMPARE(extratoDe(a.idCaixa), primeiro);   // the first register's statement stays

        Clock::setFixed(QDateTime(dia2, QTime(18, 0)));
        const Caixa::Fechamento fb = Caixa::fechar();
        QVERIFY(fb.feito);
        QCOMPARE(fb.valorFecha.format(), segundo.section('|', 3, 3));
        Clock::setFixed(QDateTime(dia2.addDays(1), QTime(8, 0)));
        const AberturaCaixa::Abertura c = AberturaCaixa::abrir(dia2.addDays(1));
        QVERIFY(c.aberto);
        QCOMPARE(c.valores.dinheiro.format(), segundo.section('|', 3, 3));
        QCOMPARE(extratoDe(a.idCaixa), primeiro);
        QCOMPARE(extratoDe(b.idCaixa), segundo);
    }

    // A period by dates against registers by instants. Register A opens on the 10th from 100,00
    // (the 9th's closing), takes 100,00 at 15:00, gives 50,00 at 00:20 and takes 20,00 at 00:30
    // of the 11th, and closes on 170,00 (by hand at 00:40, or by the start-up gate at 08:00);
    // B of the 11th takes 20,00 (190,00); the 12th has two shifts: C takes 10,00 (200,00), D
    // gives 40,00 (160,00). A period's previous balance is the money at its first instant, so
    // it ends on the drawer at its last; the mirror of the register screen (today's period)
    // reads as A's own statement before and after midnight; a day A crossed into or out of
    // says so.
    void periodoPeloInstante_data()
    {
        QTest::addColumn<bool>("peloPortao");
        QTest::newRow("fechado às 00:40") << false;
        QTest::newRow("fechado pelo portão") << true;
    }
    void periodoPeloInstante()
    {
        QFETCH(bool, peloPortao);
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        const QDate d10 = kHoje, d11 = kHoje.addDays(1), d12 = kHoje.addDays(2);
        caixaFechado(kHoje.addDays(-1), 1, "100,00");
        auto operar = [](const QDateTime& quando, Caixa::Operacao op, const char* valor) {
            Clock::setFixed(quando);
            QVERIFY(Caixa::executar(op, m(valor), "CAIXA", std::nullopt).feita);
        };
        auto espelho = [](const QDate& hoje) {
            QStringList l = movimento(hoje, hoje);
            l << RelMovimentoFinanceiro::abrangencia(hoje, hoje);
            return l;
        };
        const QString entra = "Saldo Anterior: o dinheiro à 00:00 de 11/03/2026. Entram no período as movimentações feitas "
                              "após a meia-noite no caixa aberto em 10/03/2026.";
        const QString sai = "Ficam fora do período as movimentações feitas após a meia-noite de 10/03/2026 no caixa aberto "
                            "em 10/03/2026.";

        Clock::setFixed(QDateTime(d10, QTime(8, 0)));
        const int a = AberturaCaixa::abrir(d10).idCaixa;
        operar(QDateTime(d10, QTime(15, 0)), Caixa::Operacao::Adicionar, "100,00");
        Clock::setFixed(QDateTime(d10, QTime(23, 50)));
        QCOMPARE(espelho(d10), (QStringList{"100,00", "100,00", "0,00", "200,00"}));
        QCOMPARE(extratoDe(a), QString("100,00|100,00|0,00|200,00|1"));

        operar(QDateTime(d11, QTime(0, 20)), Caixa::Operacao::RetirarDinheiro, "50,00");
        operar(QDateTime(d11, QTime(0, 30)), Caixa::Operacao::Adicionar, "20,00");
        Clock::setFixed(QDateTime(d11, QTime(0, 35)));
        QCOMPARE(espelho(d11), (QStringList{"200,00", "20,00", "50,00", "170,00", entra}));
        QCOMPARE(extratoDe(a), QString("100,00|120,00|50,00|170,00|3"));

        if (peloPortao) {
            Clock::setFixed(QDateTime(d11, QTime(8, 0)));
            QVERIFY(DespachoPC::fechaCaixaDeOutroDia(a));
        } else {
            Clock::setFixed(QDateTime(d11, QTime(0, 40)));
            QVERIFY(Caixa::fechar().feito);
        }
        QCOMPARE(valorFecha(a).format(), QString("170,00"));
        QCOMPARE(Caixa::extrato(a)->titulo(), QString("Movimentações do dia 10/03/2026 até o dia 11/03/2026"));
        Clock::setFixed(QDateTime(d11, QTime(8, 5)));
        const int b = AberturaCaixa::abrir(d11).idCaixa;
        operar(QDateTime(d11, QTime(9, 0)), Caixa::Operacao::Adicionar, "20,00");
        Clock::setFixed(QDateTime(d11, QTime(18, 0)));
        QVERIFY(Caixa::fechar().feito);

        Clock::setFixed(QDateTime(d12, QTime(8, 0)));
        const AberturaCaixa::Abertura c = AberturaCaixa::abrir(d12);
        operar(QDateTime(d12, QTime(9, 0)), Caixa::Operacao::Adicionar, "10,00");
        Clock::setFixed(QDateTime(d12, QTime(12, 0)));
        QVERIFY(Caixa::fechar().feito);
        Clock::setFixed(QDateTime(d12, QTime(13, 0)));
        const AberturaCaixa::Abertura d = AberturaCaixa::abrir(d12);
        QCOMPARE(d.turno, 2);
        operar(QDateTime(d12, QTime(14, 0)), Caixa::Operacao::RetirarDinheiro, "40,00");

        QCOMPARE(extratoDe(a), QString("100,00|120,00|50,00|170,00|3"));
        QCOMPARE(extratoDe(b), QString("170,00|20,00|0,00|190,00|1"));
        QCOMPARE(extratoDe(c.idCaixa), QString("190,00|10,00|0,00|200,00|1"));
        QCOMPARE(extratoDe(d.idCaixa), QString("190,00|10,00|40,00|160,00|2"));
        QCOMPARE(saldos().value(0), QString("160,00"));
        const struct {
            QDate de, ate;
            QStringList movimento;   // previous balance, entries, exits, current balance
            QStringList abrangencia;
        } periodos[] = {
            {d10, d10, {"100,00", "100,00", "0,00", "200,00"}, {sai}},
            {d11, d11, {"200,00", "40,00", "50,00", "190,00"}, {entra}},
            {d10, d11, {"100,00", "140,00", "50,00", "190,00"}, {}},
            {d12, d12, {"190,00", "10,00", "40,00", "160,00"}, {}},
            {d11, d12, {"200,00", "50,00", "90,00", "160,00"}, {entra}},
        };
        for (const auto& p : periodos) {
            const QString nome = p.de.toString("dd/MM") + "-" + p.ate.toString("dd/MM");
            QVERIFY2(movimento(p.de, p.ate) == p.movimento, qPrintable(nome + ": " + movimento(p.de, p.ate).join('|')));
            QVERIFY2(RelMovimentoFinanceiro::abrangencia(p.de, p.ate) == p.abrangencia, qPrintable(nome));
        }
        // the report prints the same
        ReportContent r;
        RelMovimentoFinanceiro::Filtro f;
        f.de = f.ate = d11;
        RelMovimentoFinanceiro::montar(r, f);
        QCOMPARE(r.summary.value(1), QString("200,00\t\t40,00\t\t50,00\t\t190,00"));
        QCOMPARE(r.summary.mid(2), QStringList{entra});
    }

    // A receivable of its own (a repair of 40,00 in cash) settled in the first shift, closed on
    // 140,00: in the second shift of the same day neither the receivables list's deletion nor
    // the entry form's removal of the line takes the entry out of the first shift's statement
    // (the rule by date alone let both through); nothing changes.
    void recebimentoDeTurnoFechado()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        caixaFechado(kHoje.addDays(-1), 1, "100,00");
        Clock::setFixed(QDateTime(kHoje, QTime(8, 0)));
        const int turno1 = AberturaCaixa::abrir(kHoje).idCaixa;
        CadReceber::Lancamento l = CadReceber::Lancamento::novo(CadReceber::ModoNovo);
        const int linha = l.adicionarLinhaPaga({m("40,00"), kHoje, std::nullopt}, Receber::Dinheiro, "000.000.000-00", "CONSERTO");
        l.confirmarNovo({"CONSERTO", m("40,00"), Money(), "000.000.000-00"});
        const int receber = l.idReceber();
        Clock::setFixed(QDateTime(kHoje, QTime(12, 0)));
        QVERIFY(Caixa::fechar().feito);
        QCOMPARE(valorFecha(turno1).format(), QString("140,00"));
        Clock::setFixed(QDateTime(kHoje, QTime(13, 0)));
        QCOMPARE(AberturaCaixa::abrir(kHoje).turno, 2);

        QVERIFY(!ListaReceber::podeExcluir(receber));
        QCOMPARE(ListaReceber::excluir(receber), ListaReceber::Exclusao::Recusada);
        CadReceber::Lancamento x = CadReceber::Lancamento::existente(CadReceber::ModoAlterar, receber);
        QString recusa;
        try {
            x.removerLinha(linha, "CONSERTO");
        } catch (const CadReceber::Recusa& r) {
            recusa = r.mensagem;
        }
        QCOMPARE(recusa, QString("Este Recebimento foi Feito em um Caixa já Fechado e não pode ser Removido!"));
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO), (SELECT COUNT(*) FROM RECEBER_DETALHE D WHERE D.ID_RECEBER = R.ID_RECEBER) "
                          "FROM RECEBER R WHERE R.ID_RECEBER = :R",
                          {{"R", receber}}),
                 QStringList{"N|1"});
        QCOMPARE(saldos().value(0), QString("140,00"));
        QCOMPARE(extratoDe(turno1), QString("100,00|40,00|0,00|140,00|1"));
        QCOMPARE(movimento(kHoje, kHoje), (QStringList{"100,00", "40,00", "0,00", "140,00"}));
    }

    // A database whose movements name no register (written before they did) gets them by the
    // registers' instants: a register left open past midnight, closed by the start-up gate,
    // keeps its addition at 00:30; the next register its own withdrawal; a date-only sale of
    // the day the next register opened goes to it. Each statement ends on its closing.
    void movimentosSemCaixaAtribuidosNaAtualizacao()
    {
        TestDatabase t;
        tParametros().carregar();
        ScriptedDialogs dlg;
        const QDate dia2 = kHoje.addDays(1);
        caixaFechado(kHoje.addDays(-1), 1, "50,00");
        const int sofa = produto("SOFA");
        Clock::setFixed(QDateTime(kHoje, QTime(8, 0)));
        const int a = AberturaCaixa::abrir(kHoje).idCaixa;
        Clock::setFixed(QDateTime(kHoje, QTime(9, 0)));
        vender(sofa, 1, {{"Dinheiro", "60,00"}});
        Clock::setFixed(QDateTime(dia2, QTime(0, 30)));
        QVERIFY(Caixa::executar(Caixa::Operacao::Adicionar, m("40,00"), "TROCO", std::nullopt).feita);
        Clock::setFixed(QDateTime(dia2, QTime(8, 0)));
        QVERIFY(DespachoPC::fechaCaixaDeOutroDia(a));
        const int b = AberturaCaixa::abrir(dia2).idCaixa;
        Clock::setFixed(QDateTime(dia2, QTime(11, 0)));
        vender(sofa, 1, {{"Dinheiro", "35,00"}});
        QVERIFY(Caixa::executar(Caixa::Operacao::RetirarDinheiro, m("5,00"), "LANCHE", std::nullopt).feita);
        QVERIFY(Caixa::fechar().feito);
        QCOMPARE(extratoDe(a), QString("50,00|100,00|0,00|150,00|2"));
        QCOMPARE(extratoDe(b), QString("150,00|35,00|5,00|180,00|2"));

        for (const char* limpar : {"UPDATE RECEBER_DETALHE SET ID_CAIXA = NULL", "UPDATE ADIC_CAIXA SET ID_CAIXA = NULL",
                                   "UPDATE RET_CAIXA SET ID_CAIXA = NULL", "UPDATE PAGAR_DETALHE SET ID_CAIXA = NULL"})
            executar(limpar, {});
        executar("UPDATE PARAMETROS SET SCRIPT = 260", {});
        const AtualizacaoBanco::Resultado r = AtualizacaoBanco::atualizar(t.db());
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(linhasDe("SELECT ID_CAIXA, DATA_ADIC FROM ADIC_CAIXA ORDER BY ID_ADIC_CAIXA"),
                 QStringList{QString("%1|%2").arg(a).arg(dia2.toString(Qt::ISODate))});
        QCOMPARE(extratoDe(a), QString("50,00|100,00|0,00|150,00|2"));
        QCOMPARE(extratoDe(b), QString("150,00|35,00|5,00|180,00|2"));
        QCOMPARE(valorFecha(a).format(), QString("150,00"));
        QCOMPARE(valorFecha(b).format(), QString("180,00"));
    }

    // The screen opens at once and reads the balances and the statement on a thread of its
    // own. Until they are shown no movement of another register is on screen and nothing can
    // be undone; the same register read again keeps its rows meanwhile.
    void extratoLidoForaDaJanela()
    {
        TestDatabase t;
        tParametros().carregar();
        caixaFechado(kHoje.addDays(-1), 1, "500,00");
        caixaAberto("500,00");
        QVERIFY(Caixa::executar(Caixa::Operacao::Adicionar, m("30,00"), "TROCO", std::nullopt).feita);
        TFrmCaixa c;
        c.show();
        auto* caixas = c.findChild<QTableView*>("dbgCaixa");
        auto* mov = c.findChild<QTableView*>("dbgMov");
        auto* saldo = c.findChild<QLabel*>("lblSaldoAtual");
        auto* estornar = c.findChild<QPushButton*>("btnEstornar");
        QVERIFY(c.lendo());
        QCOMPARE(mov->model()->rowCount(), 0);
        QCOMPARE(saldo->text(), QString());
        QTRY_VERIFY(!c.lendo());
        QCOMPARE(mov->model()->rowCount(), 1);
        QCOMPARE(saldo->text(), QString("Saldo Atual do Caixa  -  R$ 530,00"));
        QVERIFY(!estornar->isHidden());

        c.abrirCaixas();
        QVERIFY(c.lendo());
        QCOMPARE(mov->model()->rowCount(), 1);
        QVERIFY(estornar->isHidden());
        QTRY_VERIFY(!c.lendo());
        QVERIFY(!estornar->isHidden());

        caixas->setCurrentIndex(caixas->model()->index(0, 0));   // yesterday's
        QVERIFY(c.lendo());
        QCOMPARE(mov->model()->rowCount(), 0);
        QCOMPARE(saldo->text(), QString());
        QTRY_VERIFY(!c.lendo());
        QCOMPARE(saldo->text(), QString("Saldo Atual do Caixa  -  R$ 500,00"));
        QCOMPARE(rotulo(&c, "lblMovimentacoes"), QString("Movimentações do dia 09/03/2026"));
    }

    // Closed while it reads, the screen goes at once: the read, held meanwhile, ends on its own
    // connection later and what it read is dropped.
    void fechadaDuranteALeitura()
    {
        TestDatabase t;
        tParametros().carregar();
        caixaAberto("500,00");
        std::atomic<bool> solta{false}, esgotada{false};
        std::atomic<int> lendo{0};
        TrabalhoDeFundo::antesDeTrabalhar() = [&](const QString& nome) {
            if (nome != QLatin1String("Caixa"))
                return;
            ++lendo;
            QElapsedTimer espera;
            espera.start();
            while (!solta && espera.elapsed() < 60000)
                QThread::msleep(5);
            esgotada = !solta;
        };
        auto c = std::make_unique<TFrmCaixa>();
        c->show();
        QVERIFY(c->lendo());
        QTRY_COMPARE(lendo.load(), 1);
        c.reset();   // returns with the read still held
        QVERIFY(!esgotada);
        solta = true;
        TrabalhoDeFundo::aguardarTodos();
        QTest::qWait(50);   // nothing handed to the screen that is gone
        QVERIFY(!esgotada);
        TrabalhoDeFundo::antesDeTrabalhar() = nullptr;
    }

    void saldoAnterior()
    {
        TestDatabase t;
        QCOMPARE(Caixa::saldoAnterior(caixaFechado(kHoje.addDays(-3), 1, "10,00")).format(), QString("0,00"));
        const int apagado = caixaFechado(kHoje.addDays(-2), 1, "20,00");
        caixaFechado(kHoje.addDays(-1), 1, "70,00");
        executar("DELETE FROM CAIXA WHERE ID_CAIXA = :K", {{"K", apagado}});
        const int turno1 = caixaFechado(kHoje, 1, "75,00");
        const int turno2 = caixaFechado(kHoje, 2, "90,00");
        QCOMPARE(Caixa::saldoAnterior(turno1).format(), QString("70,00"));
        QCOMPARE(Caixa::saldoAnterior(turno2).format(), QString("70,00"));
        executar("DELETE FROM CAIXA WHERE ID_CAIXA = :K", {{"K", turno1}});
        QCOMPARE(Caixa::saldoAnterior(turno2).format(), QString("70,00"));
        const std::optional<Caixa::Extrato> e = Caixa::extrato(turno2);
        QVERIFY(e);
        QCOMPARE(e->titulo(), QString("Movimentações do dia 10/03/2026"));
    }

    // Reversing one payment line of a sale paid in two kinds takes that line's money out and
    // leaves it owed: the line is open again, of its value, and the sale's lines still add up
    // to 150,00; paid another way it is an entry again. A reversal whose cash the register
    // lacks changes nothing; removing a withdrawal puts its money back; both need the delete
    // right. Reversing the last paid line undoes the whole sale.
    void estornos()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        caixaAberto("0,00");
        const int sofa = produto("SOFA");
        QList<int> linhas;
        const int pedido = vender(sofa, 1, {{"Dinheiro", "100,00"}, {"Cartão de Crédito - Visa", "50,00"}}, &linhas);
        QCOMPARE(saldos(), (QStringList{"100,00", "50,00", "0,00", "0,00", "0,00"}));

        QCOMPARE(Caixa::estornarEntrada("(V)", linhas[1]), Caixa::Estorno::Feito);
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", pedido}}), 0);
        const QString linhasDaVenda = "SELECT D.VALOR, D.FORMA_PAG, D.DATA_BAIXA, TRIM(R.EXCLUIDO) FROM RECEBER_DETALHE D "
                                      "JOIN RECEBER R ON R.ID_RECEBER = D.ID_RECEBER ORDER BY D.ID_RECEBER_DETALHE";
        QCOMPARE(linhasDe(linhasDaVenda), (QStringList{"100|Dinheiro|2026-03-10|N", "50|null|null|N"}));
        QCOMPARE(linhasDe("SELECT SUM(VALOR) FROM RECEBER_DETALHE"), QStringList{"150"});
        QCOMPARE(estoque(sofa), 9);
        QCOMPARE(contaLog(QString("Estornou Pagamento de Venda A Vista de Código -> %1 (Cartão de Crédito - Visa)").arg(pedido)), 1);
        QCOMPARE(Caixa::entradas(kHoje, kHoje).size(), 1);

        // the 50,00 owed is paid another way: Mastercard
        const int receber = contar("SELECT ID_RECEBER FROM RECEBER_DETALHE WHERE ID_RECEBER_DETALHE = :K", {{"K", linhas[1]}});
        CadReceber::Lancamento::existente(CadReceber::ModoAlterar, receber).pagarLinha(linhas[1], "Cartão de Crédito - Mastercard");
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "50,00", "0,00", "0,00"}));
        QCOMPARE(Caixa::entradas(kHoje, kHoje).size(), 2);

        // the cash has gone: the last line's reversal is refused and nothing moves
        ScriptedDialogs dlg;
        QVERIFY(Caixa::executar(Caixa::Operacao::RetirarDinheiro, m("60,00"), "BANCO", std::nullopt).feita);
        QCOMPARE(Caixa::estornarEntrada("(V)", linhas[0]), Caixa::Estorno::Recusado);
        QCOMPARE(dlg.messages(), QStringList{"Saldo Insuficiente no CAIXA!"});
        QCOMPARE(saldos(), (QStringList{"40,00", "0,00", "50,00", "0,00", "0,00"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE DATA_BAIXA IS NOT NULL"), 2);
        QCOMPARE(estoque(sofa), 9);

        // the screen: without the delete right nothing is reversed or removed
        Sessao::atual().EXCLUI = false;
        TFrmCaixa c;
        mostrar(c);
        escolherMovimento(&c, "dbgSaidas", "(R) - BANCO");
        dlg.clear();
        clicar(&c, "btnRemoverRetirada");
        QCOMPARE(dlg.texts(), QStringList{"Usuário sem Permissão para Remover Retiradas do Caixa!"});
        QTest::keyClick(&c, Qt::Key_Delete);
        QCOMPARE(contar("SELECT COUNT(*) FROM CAIXA"), 1);
        Sessao::atual().EXCLUI = true;
        dlg.clear();
        clicar(&c, "btnRemoverRetirada");
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Excluir Essa Retirada?"});
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "50,00", "0,00", "0,00"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
        QCOMPARE(contaLog("Excluiu Retirada de Caixa!"), 1);

        // an addition whose cash has left can't be reversed
        QVERIFY(Caixa::executar(Caixa::Operacao::Adicionar, m("30,00"), "TROCO", std::nullopt).feita);
        QVERIFY(Caixa::executar(Caixa::Operacao::DinheiroParaCheque, m("130,00"), {}, std::nullopt).feita);
        c.abrirCaixas();
        escolherMovimento(&c, "dbgMov", "(R) -> (Dinheiro) - TROCO");
        dlg.clear();
        clicar(&c, "btnEstornar");
        QCOMPARE(dlg.messages(), (QStringList{"Saldo Insuficiente no CAIXA!", "Saldo em Dinheiro Inexistente!"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 1);
        QCOMPARE(saldos(), (QStringList{"0,00", "0,00", "50,00", "0,00", "130,00"}));

        // the Mastercard line reversed (owed again), then the cash line, the last one paid:
        // the whole sale goes, 100,00 out of 130,00, the sofa back in stock
        QCOMPARE(Caixa::estornarEntrada("(V)", linhas[1]), Caixa::Estorno::Feito);
        QCOMPARE(saldos(), (QStringList{"0,00", "0,00", "0,00", "0,00", "130,00"}));
        QCOMPARE(linhasDe(linhasDaVenda), (QStringList{"100|Dinheiro|2026-03-10|N", "50|null|null|N"}));
        QVERIFY(Caixa::executar(Caixa::Operacao::ChequeParaDinheiro, m("130,00"), {}, std::nullopt).feita);
        QCOMPARE(Caixa::estornarEntrada("(V)", linhas[0]), Caixa::Estorno::Feito);
        QCOMPARE(saldos(), (QStringList{"30,00", "0,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM ANULACAO WHERE ID_PEDIDO = :P", {{"P", pedido}}), 1);
        QCOMPARE(estoque(sofa), 10);
        QCOMPARE(linhasDe(linhasDaVenda), QStringList{"50|null|null|S"});
        QCOMPARE(contaLog("Estornou Venda A Vista!"), 1);
    }

    // Two workstations reversing the same payment line: the one that comes second finds the
    // line open again (the sale stands on its other lines) and is told so, with no reversal of
    // its own, whether it reads the line after the first committed or waits for it meanwhile.
    void mesmoEstornoEmDuasEstacoes()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "N");
        caixaAberto("0,00");
        const int sofa = produto("SOFA");
        QList<int> linhas;
        vender(sofa, 1, {{"Dinheiro", "100,00"}, {"Cartão de Crédito - Visa", "50,00"}, {"Cartão de Crédito - Mastercard", "30,00"}},
               &linhas);
        QCOMPARE(saldos(), (QStringList{"100,00", "50,00", "30,00", "0,00", "0,00"}));
        auto outra = t.openAnother("estacao-2");
        ScriptedDialogs dlg;

        // this screen still lists the Visa line the other workstation reverses now
        TFrmCaixa c;
        mostrar(c);
        auto* grade = achar<QTableView>(&c, "dbgMov");
        auto* modelo = static_cast<RowModel*>(grade->model());
        const int r = modelo->procurarLinha([&](int row) { return modelo->texto(row, "IDENTIFICADOR").toInt() == linhas[1]; });
        QVERIFY(r >= 0);
        grade->setCurrentIndex(modelo->index(r, 0));
        QCOMPARE(Caixa::estornarEntrada("(V)", linhas[1], *outra), Caixa::Estorno::Feito);
        dlg.clear();
        clicar(&c, "btnEstornar");
        QCOMPARE(dlg.messages(), QStringList{"Movimentação não encontrada! Ela pode ter sido alterada em outra estação."});
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "30,00", "0,00", "0,00"}));

        // both at once on the Mastercard line: the other waits for this one and changes nothing
        Caixa::Estorno daOutra = Caixa::Estorno::Feito;
        {
            Transaction a;
            QCOMPARE(Caixa::estornarEntrada("(V)", linhas[2]), Caixa::Estorno::Feito);
            OutraEstacao b(t.path(), [&](Database& db) { daOutra = Caixa::estornarEntrada("(V)", linhas[2], db); });
            QTest::qWait(500);
            QVERIFY(b.rodando());
            a.commit();
            QVERIFY(b.terminar());
            QVERIFY2(b.erro().isEmpty(), qPrintable(b.erro()));
        }
        QCOMPARE(daOutra, Caixa::Estorno::NaoEncontrado);
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RECEBER_DETALHE WHERE DATA_BAIXA IS NULL"), 2);
        QCOMPARE(contar("SELECT COUNT(*) FROM LOG WHERE OPERACAO STARTING WITH 'Estornou'"), 2);
        for (const QString& m : dlg.messages())
            QVERIFY2(!m.startsWith("Este Recebimento foi Feito em"), qPrintable(m));
    }

    // A stand-alone received cheque of 300,00 enters the register; its value changed to 350,00
    // shows as an addition of 50,00; reversing its entry takes the whole 350,00 out (the 50,00
    // as a withdrawal, the entry row gone) and the cheque out of the cheques in hand, so a later
    // clearing can't count it again. The statement equals the balances at every step. A cheque
    // already cleared is not reversed from the register.
    void chequeAvulsoNoCaixa()
    {
        TestDatabase t;
        ScriptedDialogs dlg;
        tParametros().carregar();
        const int caixa = caixaAberto("0,00");
        auto confere = [&](const char* total) {
            QCOMPARE(Caixa::saldos(caixa).total.format(), QString::fromLatin1(total));
            QCOMPARE(Caixa::extrato(caixa)->saldoAtual().format(), QString::fromLatin1(total));
        };
        Cheques::Cheque c;
        c.conta = "77";
        c.numero = 5;
        c.banco = "ITAU";
        c.valor = m("300,00");
        c.emissao = kHoje;
        c.predatado = kHoje.addDays(10);
        const int k = Cheques::incluirAvulso(c, "FULANO");
        QVERIFY(k > 0);
        QCOMPARE(saldos(), (QStringList{"0,00", "0,00", "0,00", "0,00", "300,00"}));
        confere("300,00");
        c.valor = m("350,00");
        QVERIFY(Cheques::alterar(k, c));
        QCOMPARE(saldos(), (QStringList{"0,00", "0,00", "0,00", "0,00", "350,00"}));
        confere("350,00");
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO FROM ADIC_CAIXA ORDER BY ID_ADIC_CAIXA"),
                 (QStringList{"300|CHEQUE N.º 5 (ITAU) - FULANO|Cheque",
                              "50|ALTERAÇÃO DO CHEQUE N.º 5 (ITAU) - R$ 300,00 PARA R$ 350,00|Cheque"}));

        const int entrada = contar("SELECT MIN(ID_ADIC_CAIXA) FROM ADIC_CAIXA");
        QCOMPARE(Caixa::estornarEntrada("(R)", entrada), Caixa::Estorno::Feito);
        QCOMPARE(saldos(), QStringList(5, "0,00"));
        confere("0,00");
        QCOMPARE(linhasDe("SELECT VALOR, DESCRICAO, TIPO FROM RET_CAIXA"), QStringList{"50|ESTORNO DO CHEQUE N.º 5 (ITAU) - |Cheque"});
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO) FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K", {{"K", k}}), QStringList{"S"});
        QCOMPARE(contaLog("Excluiu Reposição de Caixa!"), 1);
        dlg.clear();
        QVERIFY(!Cheques::compensar(k));
        QCOMPARE(dlg.messages(), QStringList{Cheques::SituacaoNaoPermite});
        QCOMPARE(saldos(), QStringList(5, "0,00"));

        // Cleared: its money is cash now; the register does not take it out of the cheques.
        c.numero = 6;
        c.valor = m("100,00");
        const int outro = Cheques::incluirAvulso(c, "FULANO");
        QVERIFY(Cheques::depositar(outro, "ITAU"));
        QVERIFY(Cheques::compensar(outro));
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "0,00", "0,00", "0,00"}));
        dlg.clear();
        QCOMPARE(Caixa::estornarEntrada("(R)", contar("SELECT MAX(ID_ADIC_CAIXA) FROM ADIC_CAIXA")), Caixa::Estorno::Recusado);
        QCOMPARE(dlg.messages(),
                 QStringList{"Este Cheque já foi Compensado, Repassado, Devolvido ou Excluído: Verifique no Controle de Cheques!"});
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "0,00", "0,00", "0,00"}));
        confere("100,00");

        // An addition row written before rows named their cheque is found by its description.
        c.numero = 7;
        c.valor = m("40,00");
        const int antigo = Cheques::incluirAvulso(c, "FULANO");
        executar("UPDATE ADIC_CAIXA SET COD_GERAL_CHEQUE = NULL WHERE COD_GERAL_CHEQUE = :K", {{"K", antigo}});
        QCOMPARE(Caixa::estornarEntrada("(R)", contar("SELECT MAX(ID_ADIC_CAIXA) FROM ADIC_CAIXA")), Caixa::Estorno::Feito);
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO) FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K", {{"K", antigo}}), QStringList{"S"});
        confere("100,00");

        // Received in a shift closed since: the second shift's statement lists it with the day,
        // but it stays the first shift's entry.
        c.numero = 8;
        c.valor = m("60,00");
        const int doTurno1 = Cheques::incluirAvulso(c, "FULANO");
        const int entradaDoTurno1 = contar("SELECT MAX(ID_ADIC_CAIXA) FROM ADIC_CAIXA");
        Clock::setFixed(QDateTime(kHoje, QTime(12, 0)));
        QCOMPARE(Caixa::fechar().valorFecha.format(), QString("160,00"));
        Clock::setFixed(QDateTime(kHoje, QTime(13, 0)));
        QCOMPARE(AberturaCaixa::abrir(kHoje).turno, 2);
        dlg.clear();
        QCOMPARE(Caixa::estornarEntrada("(R)", entradaDoTurno1), Caixa::Estorno::Recusado);
        QCOMPARE(dlg.messages(), QStringList{"Esta Movimentação é de um Caixa já Fechado e não pode ser Desfeita!"});
        QCOMPARE(linhasDe("SELECT TRIM(EXCLUIDO) FROM CHEQUE WHERE COD_GERAL_CHEQUE = :K", {{"K", doTurno1}}), QStringList{"N"});
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "0,00", "0,00", "60,00"}));
        QCOMPARE(Caixa::extrato(caixa)->saldoAtual().format(), QString("160,00"));
    }

    // A received cheque typed in the cheque editor and then passed on: its pass-on withdrawal
    // belongs to the cheque list, which the register names instead of undoing one side; a
    // payables movement and a royalty payment the same, at once, before asking anything. The
    // register's own withdrawal is still removed.
    void movimentosDeOutrasOperacoes()
    {
        TestDatabase t;
        tParametros().carregar();
        caixaAberto("100,00");
        ScriptedDialogs dlg;
        Cheques::Cheque ch;
        ch.conta = "123";
        ch.numero = 55;
        ch.banco = "BANCO X";
        ch.valor = m("80,00");
        ch.emissao = kHoje;
        ch.predatado = kHoje;
        const int cheque = Cheques::incluirAvulso(ch, "FULANO");
        QVERIFY(cheque > 0);
        QVERIFY(Cheques::repassar(cheque, "JOSE"));
        QCOMPARE(saldos(), (QStringList{"100,00", "0,00", "0,00", "0,00", "0,00"}));
        const int pagar = Receber::registrarAdicao(m("20,00"), "DEVOLUÇÃO DE PAGAMENTO DA CONTA A PAGAR N.º 1 (X)",
                                                   Receber::Dinheiro, Database::session(), Receber::Origem::Pagar);
        ControleCaixa(u'+', "20,00", "N");
        const QString cheques = "Esta Movimentação foi Lançada pelo Controle de Cheques! "
                                "Ela só pode ser Tratada na Tela \"Controle de Cheques\".";
        const int adicao = contar("SELECT ID_ADIC_CAIXA FROM ADIC_CAIXA WHERE ORIGEM = 'CHEQUE'");
        const int retirada = contar("SELECT ID_RET_CAIXA FROM RET_CAIXA WHERE ORIGEM = 'CHEQUE'");
        QVERIFY(adicao > 0 && retirada > 0);

        // a royalty month paid out of the register
        ControleCaixa(u'-', "15,00", "N");
        Receber::registrarRetirada(m("15,00"), "PAGAMENTO DE ROYALTIES DO MÊS 03 A MADEIRAS SUL", Receber::Dinheiro,
                                   Database::session(), Receber::Origem::Royalties);

        // each refused at once, before any question, saying where it is undone
        TFrmCaixa c;
        mostrar(c);
        escolherMovimento(&c, "dbgSaidas", "(R) - REPASSE DE CHEQUE A JOSE");
        dlg.clear();
        clicar(&c, "btnRemoverRetirada");
        QCOMPARE(dlg.texts(), QStringList{cheques});
        escolherMovimento(&c, "dbgSaidas", "(R) - PAGAMENTO DE ROYALTIES DO MÊS 03");
        dlg.clear();
        clicar(&c, "btnRemoverRetirada");
        QCOMPARE(dlg.texts(), QStringList{"Esta Movimentação foi Lançada pelo Pagamento de Royalties! "
                                          "Para Desfazê-la, Exclua o Pagamento na Tela \"Pagamento de Royalties\"."});
        escolherMovimento(&c, "dbgMov", "(R) -> (Dinheiro) - DEVOLUÇÃO DE PAGAMENTO DA CONTA A PAGAR");
        dlg.clear();
        clicar(&c, "btnEstornar");
        QCOMPARE(dlg.texts(), QStringList{"Esta Movimentação foi Lançada pelas Contas a Pagar! "
                                          "Para Desfazê-la, Use a Tela \"Contas a Pagar\"."});
        QCOMPARE(saldos(), (QStringList{"105,00", "0,00", "0,00", "0,00", "0,00"}));
        // the cheque's own entry: the cheque list's rule, for a cheque no longer in hand
        escolherMovimento(&c, "dbgMov", "(R) -> (Cheque) - CHEQUE N.º 55");
        dlg.clear();
        clicar(&c, "btnEstornar");
        QCOMPARE(dlg.messages(),
                 QStringList{"Este Cheque já foi Compensado, Repassado, Devolvido ou Excluído: Verifique no Controle de Cheques!"});
        dlg.clear();
        QCOMPARE(Caixa::estornarEntrada("(R)", pagar), Caixa::Estorno::Recusado);
        QCOMPARE(dlg.messages(), QStringList{"Esta Movimentação foi Lançada pelas Contas a Pagar! "
                                             "Para Desfazê-la, Use a Tela \"Contas a Pagar\"."});
        QCOMPARE(saldos(), (QStringList{"105,00", "0,00", "0,00", "0,00", "0,00"}));
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 2);
        QCOMPARE(contar("SELECT COUNT(*) FROM ADIC_CAIXA"), 2);

        // the register's own withdrawal goes as before, after its question
        QVERIFY(Caixa::executar(Caixa::Operacao::RetirarDinheiro, m("30,00"), "FRETE", std::nullopt).feita);
        c.abrirCaixas();
        escolherMovimento(&c, "dbgSaidas", "(R) - FRETE");
        dlg.clear();
        clicar(&c, "btnRemoverRetirada");
        QCOMPARE(dlg.texts(), (QStringList{"Deseja Realmente Excluir Essa Retirada?", "Operação Realizada com Sucesso!"}));
        QCOMPARE(saldos(), (QStringList{"105,00", "0,00", "0,00", "0,00", "0,00"}));
    }

    // A store-credit instalment requested yesterday and settled today by Visa, withdrawn at
    // once: its reversal removes today's automatic withdrawal (the card balance stays), reopens
    // the instalment and takes the payment back out of the customer's history.
    // No balance by kind ever goes below zero. A sale of 100,00 cash + 150,00 in a card or a
    // cheque (or a receivable of 150,00 paid so), whose 150,00 the cashier then took out of
    // the register (withdrawn, or converted into cash): every road that would take the 150,00
    // out again is refused, the kind named with what to do, and nothing at all changes. Doing
    // what the message says (cash converted back into the kind) lets the same road through.
    // Cash is refused as it always was.
    void saldoPorFormaNuncaNegativo()
    {
        struct Forma {
            QString nome;
            Caixa::Operacao retirar, converter, devolver;
            int coluna; // in saldos()
        };
        const QList<Forma> formas{
            {"Cartão de Crédito - Visa", Caixa::Operacao::RetirarVisa, Caixa::Operacao::VisaParaDinheiro,
             Caixa::Operacao::DinheiroParaVisa, 1},
            {"Cartão de Crédito - Mastercard", Caixa::Operacao::RetirarMaster, Caixa::Operacao::MasterParaDinheiro,
             Caixa::Operacao::DinheiroParaMaster, 2},
            {"Cheque", Caixa::Operacao::RetirarCheque, Caixa::Operacao::ChequeParaDinheiro,
             Caixa::Operacao::DinheiroParaCheque, 4},
            {"Dinheiro", Caixa::Operacao::RetirarDinheiro, Caixa::Operacao::RetirarDinheiro,
             Caixa::Operacao::Adicionar, 0},
        };
        // Each road: whether it starts from a sale, and the road itself (true when done). The
        // line's key is the paid line of the kind; `conta` the receivable; `venda` the order.
        struct Porta {
            QString nome;
            bool venda;
            std::function<bool(int venda, int conta, int linha)> fazer;
        };
        // The entry form still open on a new receivable: its Cancel takes back what it paid.
        std::optional<CadReceber::Lancamento> aberto;
        const QList<Porta> portas{
            {"lista de vendas", true, [](int v, int, int) { return Pedidos::excluir(v) == Pedidos::Exclusao::Feita; }},
            {"estorno no caixa", true,
             [](int, int, int l) { return Caixa::estornarEntrada("(V)", l) == Caixa::Estorno::Feito; }},
            {"remoção na conta", false,
             [](int, int c, int l) {
                 try {
                     CadReceber::Lancamento::existente(CadReceber::ModoAlterar, c).removerLinha(l, "CONTA");
                     return true;
                 } catch (const CadReceber::Recusa& r) {
                     CadReceber::mostrar(r);
                     return false;
                 }
             }},
            {"cancelar no lançamento", false,
             [&aberto](int, int, int) {
                 try {
                     aberto->cancelar();
                     return true;
                 } catch (const CadReceber::Recusa& r) {
                     CadReceber::mostrar(r);
                     return false;
                 }
             }},
            {"lista de contas", false,
             [](int, int c, int) { return ListaReceber::excluir(c) == ListaReceber::Exclusao::Excluida; }},
            {"controle de cheques", false,
             [](int, int, int) { return Cheques::repassar(contar("SELECT MAX(COD_GERAL_CHEQUE) FROM CHEQUE"), "JOSE"); }},
        };
        const CadReceber::Cheque cheque{"55", "123", "BANCO X", "FULANO"};
        for (const Forma& f : formas) {
            for (const bool convertida : {false, true}) {
                if (f.nome == "Dinheiro" && convertida)
                    continue;
                for (const Porta& porta : portas) {
                    const bool ehCheque = f.nome == "Cheque";
                    if (porta.nome == "controle de cheques" && !ehCheque)
                        continue;
                    const QString caso = f.nome + (convertida ? ", convertida, " : ", retirada, ") + porta.nome;
                    TestDatabase t;
                    tParametros().carregar();
                    parametro("RETIRADA_AUTO", "N");
                    // Cash enough to convert the kind back and still give the sale's cash back.
                    caixaAberto("300,00");
                    const int sofa = produto("SOFA");
                    ScriptedDialogs dlg;
                    int venda = 0, conta = 0, linha = 0;
                    if (porta.venda) {
                        QList<int> linhas;
                        venda = vender(sofa, 1, {{"Dinheiro", "100,00"}, {f.nome, "150,00"}}, &linhas,
                                       ehCheque ? std::optional(cheque) : std::nullopt);
                        linha = linhas.value(1);
                    } else {
                        CadReceber::Lancamento l = CadReceber::Lancamento::novo(CadReceber::ModoNovo);
                        linha = ehCheque ? l.adicionarLinha({m("150,00"), kHoje, cheque}, "000.000.000-00", "CONTA")
                                         : l.adicionarLinhaPaga({m("150,00"), kHoje, std::nullopt}, f.nome, "000.000.000-00",
                                                                "CONTA");
                        conta = l.idReceber();
                        if (porta.nome == "cancelar no lançamento")
                            aberto = l;
                        else
                            l.confirmarNovo({"CONTA", m("150,00"), Money(), "000.000.000-00"});
                    }
                    // The 150,00 leave the register; in cash, all it holds but 100,00.
                    const bool dinheiro = f.nome == "Dinheiro";
                    const Money sai = !dinheiro ? m("150,00") : porta.venda ? m("450,00") : m("350,00");
                    const Caixa::Resultado saida =
                        Caixa::executar(convertida ? f.converter : f.retirar, sai, "LEVADO AO BANCO", std::nullopt);
                    QVERIFY2(saida.feita, qPrintable(caso + ": " + saida.mensagem));
                    QVERIFY2(saldos().value(f.coluna) == (dinheiro ? "100,00" : "0,00"), qPrintable(caso + ": " + saldos().join(' ')));

                    const QStringList antes = saldos();
                    const QStringList tabelas{"SELECT COUNT(*) FROM RECEBER_DETALHE WHERE DATA_BAIXA IS NOT NULL",
                                              "SELECT COUNT(*) FROM RET_CAIXA", "SELECT COUNT(*) FROM CHEQUE WHERE REPASSADO IS NULL",
                                              "SELECT COUNT(*) FROM ANULACAO",
                                              "SELECT COUNT(*) FROM RECEBER WHERE EXCLUIDO = 'S'",
                                              "SELECT SUM(ESTOQUE) FROM ESTOQUE", "SELECT COUNT(*) FROM LOG"};
                    QStringList contagens;
                    for (const QString& q : tabelas)
                        contagens << QString::number(contar(q));
                    dlg.clear();
                    QVERIFY2(!porta.fazer(venda, conta, linha), qPrintable(caso));
                    const QString esperado =
                        f.nome == "Dinheiro"
                            ? QString("Saldo Insuficiente no CAIXA!")
                            : "Saldo Insuficiente em " + f.nome
                                  + " no CAIXA! Esse Valor já foi Retirado ou Convertido em Dinheiro.\n"
                                    "Devolva-o ao CAIXA em \"Operações Financeiras\" (Converter Dinheiro -> "
                                  + f.nome + ") ou Exclua a Retirada na Tela do CAIXA, e Tente Novamente. Nada foi Alterado.";
                    QVERIFY2(dlg.messages() == QStringList{esperado}, qPrintable(caso + ": " + dlg.messages().join(" / ")));
                    QVERIFY2(saldos() == antes, qPrintable(caso + ": " + saldos().join(' ')));
                    QStringList depois;
                    for (const QString& q : tabelas)
                        depois << QString::number(contar(q));
                    QVERIFY2(depois == contagens, qPrintable(caso + ": " + depois.join(' ') + " <> " + contagens.join(' ')));

                    // The money brought back as the message says: the same road goes through,
                    // and the kind's balance ends on zero again.
                    QVERIFY(Caixa::executar(dinheiro ? Caixa::Operacao::Adicionar : f.devolver, sai, "TROCO", std::nullopt).feita);
                    dlg.clear();
                    QVERIFY2(porta.fazer(venda, conta, linha), qPrintable(caso + " depois: " + dlg.messages().join(" / ")));
                    if (!dinheiro)
                        QVERIFY2(saldos().value(f.coluna) == "0,00", qPrintable(caso + " depois: " + saldos().join(' ')));
                    for (const QString& v : saldos())
                        QVERIFY2(!v.startsWith('-'), qPrintable(caso + " depois: " + saldos().join(' ')));
                }
            }
        }
    }

    void estornoDeParcela()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("RETIRADA_AUTO", "S");
        caixaAberto("0,00");
        const QString cliente = "111.111.111-11";
        executar("INSERT INTO CLIENTE (ID_CLIENTE, NOME, COD_CLIENTE, EXCLUIDO) VALUES (:C, 'FULANO', '0001', 'N')", {{"C", cliente}});
        const int rec = Receber::novoReceber();
        executar("UPDATE RECEBER SET ID_PEDIDO = 0, CREDIARIO = 'S', ID_CLIENTE = :C, DESCRICAO = 'CARNÊ', VALOR = 50, "
                 "EXCLUIDO = 'N' WHERE ID_RECEBER = :R",
                 {{"C", cliente}, {"R", rec}});
        executar("INSERT INTO RECEBER_DETALHE (ID_RECEBER, VALOR, FORMA_PAG, DATA_VENC, DATA_PAG, TALAO, CREDIARIO, COMPUTAR) "
                 "VALUES (:R, 50, 'Cartão de Crédito - Visa', :D, :D, 7, 'S', 'S')",
                 {{"R", rec}, {"D", kHoje.addDays(-1)}});
        const int linha = contar("SELECT MAX(ID_RECEBER_DETALHE) FROM RECEBER_DETALHE");
        Crediario::Pendente p;
        p.idDetalhe = linha;
        p.idReceber = rec;
        p.idCliente = cliente;
        p.descricao = "(TR7) (TV0) CARNÊ";
        p.valorTotal = p.valor = m("50,00");
        p.forma = "Cartão de Crédito - Visa";
        p.dataPagamento = kHoje.addDays(-1);
        QCOMPARE(Crediario::baixar({p}), Crediario::ResultadoBaixa::Baixada);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 1);
        const QList<Caixa::Movimento> e = Caixa::entradas(kHoje, kHoje);
        QCOMPARE(e.size(), 1);
        QCOMPARE(e[0].historico, QString("(P) - (TR7) (TV0) (C0001-FULANO) -> (Cartão de Crédito - Visa)"));

        QCOMPARE(Caixa::estornarEntrada("(P)", linha), Caixa::Estorno::Feito);
        QCOMPARE(contar("SELECT COUNT(*) FROM RET_CAIXA"), 0);
        QCOMPARE(saldos(), QStringList(5, "0,00"));
        QCOMPARE(linhasDe("SELECT FORMA_PAG, DATA_PAG, DATA_BAIXA FROM RECEBER_DETALHE"), QStringList{"null|null|null"});
        QCOMPARE(Receber::saldoCrediario(cliente).format(), QString("0,00"));
        QCOMPARE(contaLog("Estornou Recebimento de Parcela de Crediário -> R$ 50,00 (Cartão de Crédito - Visa)"), 1);
        QVERIFY(Caixa::entradas(kHoje, kHoje).isEmpty());
    }

    // Registers: the open one and a day with pending sales can't be deleted; a deletion
    // needs the right and is audited; F1 and F3 do nothing on a closed register.
    void exclusaoDeCaixas()
    {
        TestDatabase t;
        tParametros().carregar();
        const int velho = caixaFechado(kHoje.addDays(-2), 1, "10,00");
        const int pendente = caixaFechado(kHoje.addDays(-1), 1, "10,00");
        executar("INSERT INTO VENDA (ID_VENDA, DATA_VENDA) VALUES (1, :D)", {{"D", kHoje.addDays(-1)}});
        const int aberto = caixaAberto("10,00");
        QCOMPARE(Caixa::excluir(aberto), Caixa::Exclusao::CaixaAberto);
        QCOMPARE(Caixa::excluir(pendente), Caixa::Exclusao::Pendencias);

        ScriptedDialogs dlg;
        Roteiro roteiro;
        TFrmCaixa c;
        mostrar(c);
        auto* g = achar<QTableView>(&c, "dbgCaixa");
        g->setCurrentIndex(g->model()->index(0, 0));
        QVERIFY(achar<QPushButton>(&c, "btnVenda")->isHidden());
        QTest::keyClick(&c, Qt::Key_F1);
        QTest::keyClick(&c, Qt::Key_F3);
        QVERIFY(roteiro.abertas.isEmpty());
        QTest::keyClick(&c, Qt::Key_Delete);
        QCOMPARE(dlg.questions(), QStringList{"Deseja Realmente Excluir essa Movimentação?"});
        QCOMPARE(dlg.messages(), QStringList{"Movimentação Excluída com Sucesso!"});
        QCOMPARE(contar("SELECT COUNT(*) FROM CAIXA WHERE ID_CAIXA = :K", {{"K", velho}}), 0);
        QCOMPARE(contaLog("Excluiu Caixa de 08/03/2026 (Turno 1)"), 1);
        // the list lands on the open register again
        QCOMPARE(c.caixaSelecionado(), aberto);

        // without the financial right the list holds the most recent register alone, also
        // after "Mostrar Todos"
        Sessao::atual().MOVIMENTOS = false;
        TFrmCaixa semDireito;
        mostrar(semDireito);
        QCOMPARE(achar<QTableView>(&semDireito, "dbgCaixa")->model()->rowCount(), 1);
        QCOMPARE(semDireito.caixaSelecionado(), aberto);
        QVERIFY(!achar<QTableView>(&semDireito, "dbgCaixa")->isEnabled());
        semDireito.MostrarTodos();
        QCOMPARE(achar<QTableView>(&semDireito, "dbgCaixa")->model()->rowCount(), 1);
        QCOMPARE(c.caixaSelecionado(), aberto);
    }

    // A cash pre-sale picked up at the desk: a new number is reserved and takes its items,
    // with its delivery date; left unpaid (confirmed or not) the items go back; an unknown
    // number is refused.
    void retiradaDePreVenda()
    {
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZAR_PRODUCAO", "S");
        parametro("USAR_TALAO", "N");
        parametro("IMPRIMIR_NOTA_VENDA", "N");
        caixaAberto("0,00");
        const int sofa = produto("SOFA");
        const int pre = Pedidos::reservarNumero();
        ItensPedido::adicionar(pre, CodigoItem{TipoItem::Produto, sofa}, 2, m("100,00"), 1, 1);
        executar("UPDATE PEDIDO SET DATA_PEDIDO = :D, DATA_ENTREGA = :E, OBS = 'ENTREGAR À TARDE' WHERE ID_PEDIDO = :P",
                 {{"D", kHoje}, {"E", kHoje.addDays(7)}, {"P", pre}});
        const int numero = PreVendas::registrar(pre, u'A', m("20,00"), m("200,00"), "");
        const int credito = PreVendas::registrar(Pedidos::reservarNumero(), u'C', Money(), Money(), "");

        ScriptedDialogs dlg;
        Roteiro roteiro;
        int novo = 0;
        roteiro.telas["FrmCadPedidos"] = [&](QDialog* d) {
            mostrar(*d);
            auto* f = static_cast<TFrmCadPedidos*>(d);
            novo = f->auxCodigo;
            QVERIFY(novo > pre);
            QCOMPARE(f->auxPrevenda, QString::number(numero));
            QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", novo}}), 1);
            QCOMPARE(achar<QDateEdit>(d, "edtDataEntrega")->date(), kHoje.addDays(7));
            QCOMPARE(caixa(d, "edtObs")->text(), QString("ENTREGAR À TARDE"));
            d->reject();
        };
        TFrmCaixa c;
        mostrar(c);
        auto* box = caixa(&c, "edtPreVenda");
        for (const QString& n : {QString::number(credito), QString("abc"), QString("' OR 1=1 --")}) {
            dlg.clear();
            box->setText(n);
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(dlg.messages(), QStringList{"Pré-Venda do Tipo À Vista Não Encontrada!"});
        }
        QVERIFY(roteiro.abertas.isEmpty());
        QTest::keyClick(&c, Qt::Key_F5);
        QVERIFY(box->text().isEmpty());
        box->setText(QString::number(numero));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(roteiro.abertas, QStringList{"FrmCadPedidos"});
        QVERIFY(box->text().isEmpty());
        // abandoned: the items are the pre-sale's again
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", pre}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", novo}}), 0);

        registrarTela("TFrmCadReceber", [](QWidget* p) {
            auto* d = new QDialog(p);
            d->setObjectName("FrmCadReceber");
            return d;
        });
        int preVendaPaga = -1;
        bool pagar = false;
        roteiro.telas["FrmCadReceber"] = [&](QDialog* d) {
            PagamentoVenda* v = pagamentoVenda(d);
            QVERIFY(v);
            preVendaPaga = v->idPrevenda;
            v->pago = pagar;
            if (pagar && v->concluirVenda)
                v->concluirVenda();   // the real form completes the sale as it confirms the payment
        };

        // confirmed, its payment abandoned, then left: the items go back all the same
        roteiro.telas["FrmCadPedidos"] = [&](QDialog* d) {
            mostrar(*d);
            novo = static_cast<TFrmCadPedidos*>(d)->auxCodigo;
            clicar(d, "btnConfirmar");
            QCOMPARE(static_cast<TFrmCadPedidos*>(d)->auxCodigo, novo);
            d->reject();
        };
        box->setText(QString::number(numero));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(preVendaPaga, numero);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", pre}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", novo}}), 0);

        // picked up again and paid: the payment sees the pre-sale; the next sale starts clean
        pagar = true;
        preVendaPaga = -1;
        roteiro.telas["FrmCadPedidos"] = [&](QDialog* d) {
            mostrar(*d);
            auto* f = static_cast<TFrmCadPedidos*>(d);
            novo = f->auxCodigo;
            clicar(d, "btnConfirmar");
            QVERIFY(f->auxCodigo > novo);
            QCOMPARE(f->auxPrevenda, QString("0"));
            QCOMPARE(f->auxPedidoPreVenda, 0);
            QCOMPARE(achar<QDateEdit>(d, "edtDataEntrega")->date(), kHoje);
            QVERIFY(caixa(d, "edtObs")->text().isEmpty());
            QCOMPARE(achar<QTableView>(d, "dbgItens")->model()->rowCount(), 0);
            d->reject();
        };
        box->setText(QString::number(numero));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(preVendaPaga, numero);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", novo}}), 1);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", pre}}), 0);
        QCOMPARE(estoque(sofa), 8);

        // picked up once more: nothing is left to take, and what is keyed and then left does
        // not land on the served pre-sale
        roteiro.telas["FrmCadPedidos"] = [&](QDialog* d) {
            mostrar(*d);
            novo = static_cast<TFrmCadPedidos*>(d)->auxCodigo;
            QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", novo}}), 0);
            ItensPedido::adicionar(novo, CodigoItem{TipoItem::Produto, sofa}, 1, m("100,00"), 1, 1);
            d->reject();
        };
        box->setText(QString::number(numero));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", pre}}), 0);
        QCOMPARE(contar("SELECT COUNT(*) FROM PRODUTO_CONJUNTO_PEDIDO WHERE ID_PEDIDO = :P", {{"P", novo}}), 0);
    }

    // A sale made at the register, its own (F1) or a cash pre-sale picked up there, offers the
    // sale note by the register's option; a sale made away from the register by the other one.
    void notaDaVendaPelaOrigem_data()
    {
        QTest::addColumn<QString>("origem");
        QTest::addColumn<QString>("opcaoCaixa");
        QTest::addColumn<QString>("notaVenda");
        QTest::addColumn<bool>("oferecida");
        for (const char* origem : {"F1", "pré-venda", "fora do caixa"}) {
            const bool caixa = qstrcmp(origem, "fora do caixa") != 0;
            QTest::addRow("%s, opção do caixa", origem) << origem << "S" << "N" << caixa;
            QTest::addRow("%s, nota de venda", origem) << origem << "N" << "S" << !caixa;
        }
    }
    void notaDaVendaPelaOrigem()
    {
        QFETCH(QString, origem);
        QFETCH(QString, opcaoCaixa);
        QFETCH(QString, notaVenda);
        QFETCH(bool, oferecida);
        TestDatabase t;
        tParametros().carregar();
        parametro("UTILIZAR_PRODUCAO", "N");
        parametro("USAR_TALAO", "N");
        parametro("OPCAO_IMPRIMIR_CAIXA", opcaoCaixa);
        parametro("IMPRIMIR_NOTA_VENDA", notaVenda);
        caixaAberto("0,00");
        const int sofa = produto("SOFA");
        registrarTela("TFrmCadReceber", [](QWidget* p) {
            auto* d = new QDialog(p);
            d->setObjectName("FrmCadReceber");
            return d;
        });

        ScriptedDialogs dlg;
        Roteiro roteiro;
        roteiro.telas["FrmCadReceber"] = [&](QDialog* d) {
            PagamentoVenda* v = pagamentoVenda(d);
            QVERIFY(v && v->concluirVenda);
            v->pago = true;
            v->concluirVenda();
        };
        bool paga = false;
        roteiro.telas["FrmCadPedidos"] = [&](QDialog* d) {
            mostrar(*d);
            auto* f = static_cast<TFrmCadPedidos*>(d);
            if (f->auxPedidoPreVenda == 0) {
                caixa(d, "edtCodProd")->setText("P" + QString::number(sofa));
                caixa(d, "edtQtd")->setText("1");
                clicar(d, "btnAdic");
            }
            clicar(d, "btnConfirmar");
            paga = estoque(sofa) == 9;
            if (d->isVisible())
                d->reject();
        };
        if (origem == "fora do caixa") {
            std::unique_ptr<QDialog> f(criarTela("TFrmCadPedidos", nullptr));
            f->setProperty("OP", QStringLiteral("I"));
            openModal(f.get());
        } else {
            TFrmCaixa c;
            mostrar(c);
            if (origem == "F1") {
                clicar(&c, "btnVenda");
            } else {
                const int pre = Pedidos::reservarNumero();
                ItensPedido::adicionar(pre, CodigoItem{TipoItem::Produto, sofa}, 1, m("100,00"), 1, 1);
                const int numero = PreVendas::registrar(pre, u'A', Money(), m("100,00"), "");
                caixa(&c, "edtPreVenda")->setText(QString::number(numero));
                QTest::keyClick(caixa(&c, "edtPreVenda"), Qt::Key_Return);
            }
        }
        QVERIFY(paga);
        QCOMPARE(dlg.questions().contains("Deseja Imprimir a Nota de Venda?"), oferecida);
        QCOMPARE(roteiro.abertas.contains("FrmRelNotaPedido"), oferecida);
    }
};

QTEST_MAIN(TstCaixa)
#include "tst_caixa.moc"
