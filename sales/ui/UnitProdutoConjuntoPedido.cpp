/*
 * Builds three dialogs used by the sales screens. TFrmProdutoConjuntoPedido lists the catalogue's
 * products or sets in an order the user picks, saves that order per user, and returns the chosen
 * row as CodProd: "P" or "C" followed by its ID. TFrmConsultasItensPedidos shows the items of
 * order PEDIDO, read again each time it is shown. TFrmConsultas lists the orders that have
 * receivables, either for one customer picked from a searchable list or for all, and opens a sale
 * note for the order that is double-clicked.
 */
#include "UnitProdutoConjuntoPedido.h"

#include "Anulacoes.h"
#include "ComboBusca.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "ItensPedido.h"
#include "OrdemTela.h"
#include "RowModel.h"
#include "Sessao.h"
#include "ControlesVendas.h"
#include "Telas.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>

namespace {

using ControlesVendas::botao;



// Columns of the order-items grid, built once on first use and returned by reference.
const QList<ColunaGrade>& colunasItens()
{
    static const QList<ColunaGrade> c{{QStringLiteral("TIPO"), QStringLiteral("P / C"), ColunaGrade::Texto, 40},
                                      {QStringLiteral("CODIGO"), QStringLiteral("Código"), ColunaGrade::Inteiro, 60},
                                      {QStringLiteral("REFERENCIA"), QStringLiteral("Ref."), ColunaGrade::Texto, 50},
                                      {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 300},
                                      {QStringLiteral("SIGLA_COR"), QStringLiteral("Cor do Produto"), ColunaGrade::Texto, 90},
                                      {QStringLiteral("SIGLA_ESTOFADO"), QStringLiteral("Cor do Estofado"), ColunaGrade::Texto, 90},
                                      {QStringLiteral("VALOR"), QStringLiteral("Valor Unit. R$"), ColunaGrade::Dinheiro, 90},
                                      {QStringLiteral("QTD"), QStringLiteral("Qtd."), ColunaGrade::Inteiro, 50},
                                      {QStringLiteral("TOTAL"), QStringLiteral("Valor Final R$"), ColunaGrade::Dinheiro, 90}};
    return c;
}

} // namespace

// ------------------------------------------------------------------ item picker

TFrmProdutoConjuntoPedido::TFrmProdutoConjuntoPedido(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmProdutoConjuntoPedido"));
    setWindowTitle(QStringLiteral("Adicione os Items que Compõem este Pedido:"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Adicione os Items que Compõem este Pedido:"), this));
    auto* topo = new QHBoxLayout;
    rbProdutos = new QRadioButton(QStringLiteral("Produtos"), this);
    rbProdutos->setObjectName(QStringLiteral("rbProdutos"));
    rbProdutos->setChecked(true);
    rbConjuntos = new QRadioButton(QStringLiteral("Conjuntos"), this);
    rbConjuntos->setObjectName(QStringLiteral("rbConjuntos"));
    topo->addWidget(rbProdutos);
    topo->addWidget(rbConjuntos);
    topo->addWidget(new QLabel(QStringLiteral("Ordem de Dados"), this));
    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    // The six entries line up with the six columns of tProdutos, so an entry's index is also the
    // column index ordenar sorts on.
    cbOrdem->addItems({QStringLiteral("Cód."), QStringLiteral("Ref."), QStringLiteral("Descrição"), QStringLiteral("Valor de Atacado"),
                       QStringLiteral("Estoque"), QStringLiteral("Valor de Varejo")});
    topo->addWidget(cbOrdem);
    raiz->addLayout(topo);
    tProdutos = new RowModel(this);
    tProdutos->setColunas({{QStringLiteral("ID"), QStringLiteral("Cód."), ColunaGrade::Inteiro, 60},
                           {QStringLiteral("REFERENCIA"), QStringLiteral("Ref."), ColunaGrade::Texto, 50},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 300},
                           {QStringLiteral("VALOR_VENDA"), QStringLiteral("Valor de Atacado"), ColunaGrade::Dinheiro, 100},
                           {QStringLiteral("CARREGO"), QStringLiteral("Estoque"), ColunaGrade::Inteiro, 60},
                           {QStringLiteral("VALOR_VAREJO"), QStringLiteral("Valor de Varejo"), ColunaGrade::Dinheiro, 100}});
    dbgProdutos = ControlesVendas::grade(this, "dbgProdutos", tProdutos);
    raiz->addWidget(dbgProdutos, 1);
    auto* botoes = new QHBoxLayout;
    auto* btnAdicionar = botao(this, botoes, "btnAdicionar", QStringLiteral("Adicionar"));
    auto* btnFechar = botao(this, botoes, "btnFechar", QStringLiteral("Fechar"));
    raiz->addLayout(botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, &TFrmProdutoConjuntoPedido::Adicionar);
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(dbgProdutos, &QTableView::doubleClicked, this, &TFrmProdutoConjuntoPedido::Adicionar);
    // toggled fires on rbProdutos both when it is checked and when it is unchecked. Because the
    // two radio buttons share a parent and exclude each other, each switch reloads exactly once.
    connect(rbProdutos, &QRadioButton::toggled, this, &TFrmProdutoConjuntoPedido::Recarregar);
    // activated comes only from the user, so the order is saved on a real choice and not when the
    // constructor sets the index. A failed save still leaves the grid sorted.
    connect(cbOrdem, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        ordenar(i);
        try {
            SalvarOrdemTela(QStringLiteral("ORD_PEDIDOS_ITENS"), Sessao::atual().usuario, i);
        } catch (const SqlError& e) {
            showError(e.message());
        }
    });
    dbgProdutos->installEventFilter(this);
    aplicarHabitos(this, false);

    try {
        // The saved index is clamped to 0..5, the six entries; for example, a stored 9 becomes 5.
        // If it cannot be read, the first entry is used.
        cbOrdem->setCurrentIndex(qBound(0, OrdenarTela(QStringLiteral("ORD_PEDIDOS_ITENS"), Sessao::atual().usuario), 5));
    } catch (const SqlError&) {
        cbOrdem->setCurrentIndex(0);
    }
    // Loaded only after the index is set, because Recarregar opens the rows in that order.
    Recarregar();
    dbgProdutos->setFocus();
}

void TFrmProdutoConjuntoPedido::ordenar(int indice)
{
    // Nothing is re-sorted when this column is already the sorted one and ascending. Otherwise
    // OrdenaDataSetGrid is called, and called a second time if the first call left the rows
    // descending, so the grid ends ascending.
    if (tProdutos->colunaOrdenada() != indice || tProdutos->direcao() != Qt::AscendingOrder) {
        tProdutos->OrdenaDataSetGrid(indice);
        if (tProdutos->direcao() != Qt::AscendingOrder)
            tProdutos->OrdenaDataSetGrid(indice);
    }
    // The first row becomes current after every sort; an empty list is left with no current row.
    if (tProdutos->rowCount() > 0)
        dbgProdutos->setCurrentIndex(tProdutos->index(0, 0));
}

void TFrmProdutoConjuntoPedido::Recarregar()
{
    try {
        // Streamed, opened already in the chosen order.
        tProdutos->ordenarAoAbrir(cbOrdem->currentIndex());
        tProdutos->abrir(ItensPedido::listaCatalogo(rbConjuntos->isChecked() ? TipoItem::Conjunto : TipoItem::Produto));
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Makes the first row current and, unless the model already reports this column as ascending,
    // sorts on it.
    ordenar(cbOrdem->currentIndex());
}

void TFrmProdutoConjuntoPedido::Adicionar()
{
    // With no current row nothing happens and the dialog stays open.
    const QModelIndex i = dbgProdutos->currentIndex();
    if (!i.isValid())
        return;
    // Example: set 12 with Conjuntos checked gives "C12"; product 7 gives "P7".
    CodProd = (rbConjuntos->isChecked() ? QStringLiteral("C") : QStringLiteral("P")) + QString::number(tProdutos->inteiro(i.row(), QStringLiteral("ID")));
    accept();
}

bool TFrmProdutoConjuntoPedido::eventFilter(QObject* o, QEvent* e)
{
    if (o == dbgProdutos && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter adds the current row instead of moving the selection down.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            Adicionar();
            return true;
        }
        const QString t = k->text();
        // A single printable, non-space character jumps to the first row whose DESCRICAO starts
        // with it, ignoring case; with no match the current row stays. The key is consumed either
        // way, while a space passes on to the grid.
        if (t.size() == 1 && t[0].isPrint() && !t[0].isSpace()) {
            const int r = tProdutos->procurarLinha([this, &t](int r) {
                return tProdutos->texto(r, QStringLiteral("DESCRICAO")).startsWith(t, Qt::CaseInsensitive);
            });
            if (r >= 0)
                dbgProdutos->setCurrentIndex(tProdutos->index(r, 0));
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

// ------------------------------------------------------------------ items of one order

TFrmConsultasItensPedidos::TFrmConsultasItensPedidos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConsultasItensPedidos"));
    setWindowTitle(QStringLiteral("Itens da Venda"));
    auto* raiz = new QVBoxLayout(this);
    tProdutosPedidos = new RowModel(this);
    tProdutosPedidos->setColunas(colunasItens());
    raiz->addWidget(ControlesVendas::grade(this, "dbgItens", tProdutosPedidos), 1);
    auto* b = new QHBoxLayout;
    connect(botao(this, b, "btnFechar", QStringLiteral("Fechar")), &QPushButton::clicked, this, &QDialog::reject);
    raiz->addLayout(b);
    aplicarHabitos(this, false);
}

// The three screens show the main window's background picture, as every screen does.
void TFrmProdutoConjuntoPedido::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
}

void TFrmConsultas::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
}

void TFrmConsultasItensPedidos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    try {
        // Read at each show, so PEDIDO must be set before the dialog is shown, and every new show
        // reloads the items.
        tProdutosPedidos->carregar(ItensPedido::consultar(PEDIDO));
    } catch (const SqlError& err) {
        showError(err.message());
    }
}

// ------------------------------------------------------------------ order queries

TFrmConsultas::TFrmConsultas(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConsultas"));
    setWindowTitle(QStringLiteral("Consultas"));
    auto* raiz = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    cbCliente = new ComboBusca(this);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    topo->addWidget(cbCliente, 1);
    auto* btnPedidosClientes = botao(this, topo, "btnPedidosClientes", QStringLiteral("Pedidos de Clientes"));
    raiz->addLayout(topo);
    tPedidos = new RowModel(this);
    tPedidos->setColunas({{QStringLiteral("ID_PEDIDO"), QStringLiteral("Código"), ColunaGrade::Inteiro, 60},
                          {QStringLiteral("DATA_PEDIDO"), QStringLiteral("Data do Pedido"), ColunaGrade::Data, 90},
                          {QStringLiteral("DATA_ENTREGA"), QStringLiteral("Previsão da Entrega"), ColunaGrade::Data, 90},
                          {QStringLiteral("ENTREGUE"), QStringLiteral("Entregue (S/N)"), ColunaGrade::Texto, 60},
                          {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"), ColunaGrade::Dinheiro, 90},
                          {QStringLiteral("REPRESENTANTE"), QStringLiteral("Representante"), ColunaGrade::Texto, 200},
                          {QStringLiteral("OBS"), QStringLiteral("Observações"), ColunaGrade::Texto, 300}});
    dbgPedidos = ControlesVendas::grade(this, "dbgPedidos", tPedidos);
    raiz->addWidget(dbgPedidos, 1);
    auto* b = new QHBoxLayout;
    connect(botao(this, b, "btnFechar", QStringLiteral("Fechar")), &QPushButton::clicked, this, &QDialog::reject);
    raiz->addLayout(b);
    connect(btnPedidosClientes, &QPushButton::clicked, this, [this] { showMaximized(); });
    // Picking any customer, including the empty first entry, reloads the orders.
    connect(cbCliente, qOverload<int>(&QComboBox::activated), this, [this] { carregar(); });
    connect(dbgPedidos, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (!i.isValid())
            return;
        // The note screen is created by name and may not exist; in that case the user is told and
        // nothing opens.
        std::unique_ptr<QDialog> nota(criarTela(QStringLiteral("TFrmRelNotaPedido"), this));
        if (!nota) {
            showMessage(QStringLiteral("A Nota de Venda ainda não está disponível nesta versão do Orvalith 4."));
            return;
        }
        // The note receives the order's key and is asked to print as soon as it is shown.
        nota->setProperty("pedido", tPedidos->inteiro(i.row(), QStringLiteral("ID_PEDIDO")));
        nota->setProperty("imprimirAoMostrar", true);
        // This dialog stays disabled while the note is open and is re-enabled afterwards. The note
        // is deleted when the lambda ends.
        setEnabled(false);
        openModal(nota.get());
        setEnabled(true);
    });
    aplicarHabitos(this, false);
    try {
        // The customers by name, read a page at a time as the list is scrolled or typed in;
        // each entry shows key and name, and typing finds the key it starts with.
        ListaBusca l;
        l.select = QStringLiteral("SELECT C.ID_CLIENTE AS CHAVE, C.NOME AS ORDEM FROM CLIENTE C WHERE ")
                   + Anulacoes::naoAnulado("C.ID_CLIENTE");
        l.texto = [](const Sql& c) {
            return c.text(QStringLiteral("CHAVE")) + QStringLiteral(" - ") + c.text(QStringLiteral("ORDEM"));
        };
        // carregar treats an empty key as all customers, which is what this first entry offers.
        l.linhaVazia = true;
        l.textoVazio = QStringLiteral("TODOS OS CLIENTES");
        l.buscaNaChave = true;
        cbCliente->abrir(l);
        // The first load runs here. Errors from opening the customer list land in this catch,
        // while carregar reports its own.
        carregar();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmConsultas::carregar()
{
    // An empty key means every customer: both the :C condition and its bind are left out, and the
    // two must stay paired.
    const QString cliente = cbCliente->currentData().toString();
    ListQuery q;
    // The inner join with RECEBER lists only orders that have receivables, and VALOR_TOTAL sums
    // them. Grouping by R.ID_CLIENTE splits an order whose receivables belong to two customers
    // into one row per customer. The LEFT JOIN keeps orders whose employee is not a
    // representative, leaving REPRESENTANTE without a name.
    q.select = QStringLiteral(
                   "SELECT P.ID_PEDIDO, P.DATA_PEDIDO, P.DATA_ENTREGA, P.ENTREGUE, SUM(R.VALOR) AS VALOR_TOTAL, F.NOME AS REPRESENTANTE, "
                   "P.OBS, R.ID_CLIENTE FROM PEDIDO P JOIN RECEBER R ON R.ID_PEDIDO = P.ID_PEDIDO "
                   "LEFT JOIN FUNCIONARIO F ON F.ID_FUNCIONARIO = P.ID_FUNCIONARIO AND F.REPRESENTANTE = 'S' WHERE ")
               + Anulacoes::naoAnulado("P.ID_PEDIDO") + (cliente.isEmpty() ? QString() : QStringLiteral(" AND R.ID_CLIENTE = :C"))
               + QStringLiteral(" GROUP BY P.ID_PEDIDO, P.DATA_PEDIDO, P.DATA_ENTREGA, P.ENTREGUE, F.NOME, P.OBS, R.ID_CLIENTE");
    q.bind = [cliente](Sql& s) {
        if (!cliente.isEmpty())
            s.bind(QStringLiteral("C"), cliente);
    };
    // Oldest orders first, with ties broken by key.
    q.order = QStringLiteral("P.DATA_PEDIDO, P.ID_PEDIDO");
    try {
        tPedidos->abrir(q);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}
