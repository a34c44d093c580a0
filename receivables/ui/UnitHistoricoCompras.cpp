/*
 * Shows one customer's sales history. A sales grid is coloured by each sale's status letter, a
 * legend carries the customer's totals, and below them sit the items and totals of the selected
 * sale. carregar reads every sale as of today plus the totals, keeps the customer in m_cliente and
 * selects the first row. Moving the current row runs vendaEscolhida, which reloads the item grid
 * and the per-sale totals for m_cliente. A double click goes through registrarRecebimento to the
 * receivable entry form in alter mode. The per-sale queries use m_cliente, so carregar must run
 * first.
 */
#include "UnitHistoricoCompras.h"

#include "CadReceber.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "HistoricoCompras.h"
#include "ItensPedido.h"
#include "Permissoes.h"
#include "Receber.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TelaLeitura.h"
#include "Telas.h"
#include "WidgetDialogs.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>
#include <tuple>

namespace {

// A read-only grid over the model, under the given name.
QTableView* gradeNomeada(QWidget* pai, const char* nome, RowModel* modelo)
{
    QTableView* g = gradeLeitura(pai, modelo);
    g->setObjectName(QLatin1String(nome));
    return g;
}

// The three status colours are shared by the row painter and the legend shapes, so a row and its
// caption always match.
const QColor Atrasado(0xFF, 0x22, 0x22);
const QColor Vencer(0xF3, 0xFF, 0xA4);
const QColor Ok(0x9F, 0xFF, 0x9F);

// Each sale's row on its status colour; a selected cell white on black.
class CoresVenda : public PintorGrade {
public:
    CoresVenda(RowModel* m, QObject* p)
        : PintorGrade(p)
        , m_modelo(m)
    {
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        // The letter is trimmed so padded values still match. "A" paints red, "V" yellow, and any
        // other letter, blank included, green.
        const QString s = m_modelo->texto(index.row(), QStringLiteral("AUX_STATUS")).trimmed();
        const QColor fundo = s == QLatin1String("A") ? Atrasado : s == QLatin1String("V") ? Vencer : Ok;
        // A selected cell is filled black, and the palette's highlight is set to white on black so
        // the base painting keeps those colours.
        if (o.state & QStyle::State_Selected) {
            painter->fillRect(o.rect, Qt::black);
            o.palette.setColor(QPalette::HighlightedText, Qt::white);
            o.palette.setColor(QPalette::Highlight, Qt::black);
        } else {
            painter->fillRect(o.rect, fundo);
        }
        // The base delegate draws the cell's text over the background filled above.
        QStyledItemDelegate::paint(painter, o, index);
    }

private:
    RowModel* m_modelo;
};

QLabel* rotulo(QWidget* pai, const char* nome, const QString& texto = {})
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(QLatin1String(nome));
    return l;
}


} // namespace

HistoricoComprasCliente::HistoricoComprasCliente(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("HistoricoCompras"));
    auto* raiz = new QVBoxLayout(this);
    // The count reads zero until carregar replaces it.
    lblListagemPedidos = rotulo(this, "lblListagemPedidos", QStringLiteral("Listagem de Vendas - (0 Venda(s))"));
    raiz->addWidget(lblListagemPedidos);
    tPedidos = new RowModel(this);
    tPedidos->setColunas({{QStringLiteral("SITUACAO"), QStringLiteral("Situação"), ColunaGrade::Calculada, 80},
                          {QStringLiteral("ID_PEDIDO"), QStringLiteral("Código"), ColunaGrade::Inteiro, 60},
                          {QStringLiteral("DATA_PEDIDO"), QStringLiteral("Data da Venda"), ColunaGrade::Data, 90},
                          {QStringLiteral("DATA_ENTREGA"), QStringLiteral("Previsão da Entrega"), ColunaGrade::Data, 90},
                          {QStringLiteral("ENTREGUE"), QStringLiteral("Entregue?"), ColunaGrade::Texto, 60},
                          {QStringLiteral("VALOR_TOTAL"), QStringLiteral("Valor Total"), ColunaGrade::Dinheiro, 90},
                          {QStringLiteral("REPRESENTANTE"), QStringLiteral("Vendedor"), ColunaGrade::Texto, 180},
                          {QStringLiteral("OBS"), QStringLiteral("Observações"), ColunaGrade::Texto, 250},
                          {QStringLiteral("AUX_STATUS"), QString(), ColunaGrade::Texto, 0}});
    // Situação is computed from the first character of the trimmed AUX_STATUS. An empty status
    // passes a null QChar.
    tPedidos->setCalculo(QStringLiteral("SITUACAO"), [this](int r) {
        const QString s = tPedidos->texto(r, QStringLiteral("AUX_STATUS")).trimmed();
        return Receber::textoSituacao(s.isEmpty() ? QChar() : s[0]);
    });
    DBGridListagemPedidos = gradeNomeada(this, "DBGridListagemPedidos", tPedidos);
    // Column 8 is AUX_STATUS, declared with no title and zero width. It is hidden here and read
    // only by the painter and the Situação calculation.
    DBGridListagemPedidos->setColumnHidden(8, true);
    // The painter is parented to the grid, which owns and deletes it.
    DBGridListagemPedidos->setItemDelegate(new CoresVenda(tPedidos, DBGridListagemPedidos));
    raiz->addWidget(DBGridListagemPedidos, 1);
    auto* legenda = new QGridLayout;
    // Each caption beside a shape in its rows' colour.
    int col = 0;
    // Each status puts a shape and its caption in row 0 of the legend, at columns 0, 1 and 2. The
    // three totals go in row 1 beneath them.
    for (const auto& [nome, cor, texto] : {std::tuple{"shpAtrasado", Atrasado, "Venda com Parcela(s) Vencida(s)"},
                                           std::tuple{"shpVencer", Vencer, "Venda com Parcela(s) a Vencer"},
                                           std::tuple{"shpOk", Ok, "Venda OK"}}) {
        auto* linha = new QHBoxLayout;
        auto* forma = new QFrame(this);
        forma->setObjectName(QLatin1String(nome));
        forma->setFixedSize(28, 16);
        // QColor::name gives the colour as "#rrggbb" for the style sheet.
        forma->setStyleSheet(QStringLiteral("background:%1; border:1px solid gray;").arg(cor.name()));
        linha->addWidget(forma);
        linha->addWidget(new QLabel(QString::fromUtf8(texto), this));
        linha->addStretch();
        legenda->addLayout(linha, 0, col++);
    }
    lblTotalPedidos = rotulo(this, "lblTotalPedidos");
    lblTotalPago = rotulo(this, "lblTotalPago");
    lblTotalPagar = rotulo(this, "lblTotalPagar");
    legenda->addWidget(lblTotalPedidos, 1, 0);
    legenda->addWidget(lblTotalPago, 1, 1);
    legenda->addWidget(lblTotalPagar, 1, 2);
    raiz->addLayout(legenda);
    lblPedidoSelecionado = rotulo(this, "lblPedidoSelecionado");
    raiz->addWidget(lblPedidoSelecionado);
    tProdutosPedidos = new RowModel(this);
    tProdutosPedidos->setColunas({{QStringLiteral("TIPO"), QStringLiteral("P / C"), ColunaGrade::Texto, 40},
                                  {QStringLiteral("CODIGO"), QStringLiteral("Código"), ColunaGrade::Inteiro, 60},
                                  {QStringLiteral("REFERENCIA"), QStringLiteral("Ref."), ColunaGrade::Texto, 50},
                                  {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 250},
                                  {QStringLiteral("SIGLA_COR"), QStringLiteral("Cor do Produto"), ColunaGrade::Texto, 90},
                                  {QStringLiteral("SIGLA_ESTOFADO"), QStringLiteral("Cor do Estofado"), ColunaGrade::Texto, 90},
                                  {QStringLiteral("VALOR"), QStringLiteral("Valor Unit. R$"), ColunaGrade::Dinheiro, 90},
                                  {QStringLiteral("QTD"), QStringLiteral("Qtd."), ColunaGrade::Inteiro, 50},
                                  {QStringLiteral("TOTAL"), QStringLiteral("Valor Final R$"), ColunaGrade::Dinheiro, 90}});
    DBGridDetalhesPedidos = gradeNomeada(this, "DBGridDetalhesPedidos", tProdutosPedidos);
    raiz->addWidget(DBGridDetalhesPedidos, 1);
    auto* sel = new QGridLayout;
    lblValorPedidoSelecionado = rotulo(this, "lblValorPedidoSelecionado");
    lblValorPagoSelecionado = rotulo(this, "lblValorPagoSelecionado");
    lblValorPagarSelecionado = rotulo(this, "lblValorPagarSelecionado");
    sel->addWidget(lblValorPedidoSelecionado, 0, 0);
    sel->addWidget(lblValorPagoSelecionado, 0, 1);
    sel->addWidget(lblValorPagarSelecionado, 0, 2);
    raiz->addLayout(sel);

    // Changing the current row reloads the detail part. A double click on any sale row offers to
    // register its payment.
    connect(DBGridListagemPedidos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { vendaEscolhida(); });
    connect(DBGridListagemPedidos, &QTableView::doubleClicked, this, [this] { registrarRecebimento(); });
}

void HistoricoComprasCliente::carregar(const QString& idCliente)
{
    m_cliente = idCliente;
    try {
        // Sales are read as of today, which is what their status letters are judged against.
        tPedidos->abrir(HistoricoCompras::vendas(idCliente, Clock::today()));
        // the count needs every row read
        while (tPedidos->canFetchMore())
            tPedidos->fetchMore();
        // The count shown is the model's row count, read only after every row has been fetched.
        lblListagemPedidos->setText(QStringLiteral("Listagem de Vendas - (%1 Venda(s))").arg(tPedidos->rowCount()));
        const HistoricoCompras::Totais t = HistoricoCompras::doCliente(idCliente);
        lblTotalPedidos->setText(QStringLiteral("Valor Total das Vendas: R$ ") + t.vendido.format());
        lblTotalPago->setText(QStringLiteral("Valor Total Pago: R$ ") + t.pago.format());
        lblTotalPagar->setText(QStringLiteral("Valor Total a Pagar: R$ ") + t.aPagar.format());
    } catch (const SqlError& e) {
        showError(e.message());
        // On a database error, nothing is selected and the detail part is left as it was.
        return;
    }
    // Making row 0, column 1, current fires currentRowChanged, which runs vendaEscolhida. With no
    // rows, no signal fires, so vendaEscolhida is called directly to clear the details.
    if (tPedidos->rowCount() > 0)
        DBGridListagemPedidos->setCurrentIndex(tPedidos->index(0, 1));
    else
        vendaEscolhida();
}

void HistoricoComprasCliente::vendaEscolhida()
{
    const QModelIndex i = DBGridListagemPedidos->currentIndex();
    // With no current sale, the item grid and every per-sale label are emptied.
    if (!i.isValid()) {
        tProdutosPedidos->limpar();
        lblPedidoSelecionado->clear();
        lblValorPedidoSelecionado->clear();
        lblValorPagoSelecionado->clear();
        lblValorPagarSelecionado->clear();
        return;
    }
    const int pedido = tPedidos->inteiro(i.row(), QStringLiteral("ID_PEDIDO"));
    // The heading is set before the queries, so it names the sale even if they fail.
    lblPedidoSelecionado->setText(QStringLiteral("Detalhes da Venda Selecionada - (Venda N.º %1)").arg(pedido));
    try {
        tProdutosPedidos->carregar(ItensPedido::consultar(pedido));
        // The per-sale totals are read for both the customer and the sale number.
        const HistoricoCompras::Totais t = HistoricoCompras::daVenda(m_cliente, pedido);
        lblValorPedidoSelecionado->setText(QStringLiteral("Valor da Venda Selecionada: R$ ") + t.vendido.format());
        lblValorPagoSelecionado->setText(QStringLiteral("Valor Pago da Venda Selecionada: R$ ") + t.pago.format());
        lblValorPagarSelecionado->setText(QStringLiteral("Valor a Pagar da Venda Selecionada: R$ ") + t.aPagar.format());
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void HistoricoComprasCliente::registrarRecebimento()
{
    const QModelIndex i = DBGridListagemPedidos->currentIndex();
    if (!i.isValid())
        return;
    // The receivable opens to take a payment, as from the receivables list's "Registrar
    // Recebimento": the same rights, to include the payment and to alter the receivable,
    // whatever mode the customer form is in.
    if (!podeRegistrarPagamento())
        return;
    // The question comes before any database read.
    if (!askYesNo(QStringLiteral("Deseja Registrar o Recebimento desta Conta?")))
        return;
    int receber = 0;
    try {
        receber = HistoricoCompras::receberDaVenda(m_cliente, tPedidos->inteiro(i.row(), QStringLiteral("ID_PEDIDO")));
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // Zero or less means the sale has no receivable to open, so the method stops without a
    // message.
    if (receber <= 0)
        return;
    // The unique_ptr deletes the form when the method returns, after the modal form has closed.
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmCadReceber"), this));
    if (!tela)
        return;
    // The form opens to alter the receivable found for this sale.
    CadReceber::definirModo(tela.get(), CadReceber::ModoAlterar, receber);
    openModal(tela.get());
}
