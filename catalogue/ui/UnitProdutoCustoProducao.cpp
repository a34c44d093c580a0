/*
 * Shows the product catalogue so the user can pick one item for the caller's code field. Adding,
 * by button or double-click, writes the chosen product's CodigoItem text into that QLineEdit and
 * accepts. Dismissing through reject first runs the caller's reload callback. A sort combo
 * reorders the model. Typing a printable character in the grid jumps to the first description
 * starting with it.
 */
#include "UnitProdutoCustoProducao.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "ItensPedido.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Both arguments are optional: a null field is not written, and an empty callback is not called.
TFrmProdutoCustoProducao::TFrmProdutoCustoProducao(QLineEdit* codigo, std::function<void()> recarregar, QWidget* parent)
    : QDialog(parent)
    , m_codigo(codigo)
    , m_recarregar(std::move(recarregar))
{
    setObjectName(QStringLiteral("FrmProdutoCustoProducao"));
    const QString titulo = QStringLiteral("Adicione os Items que Compõem este Pedido:");
    setWindowTitle(titulo);
    auto* layout = new QVBoxLayout(this);
    auto* lblTitulo = new QLabel(titulo, this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    layout->addWidget(lblTitulo);

    const QList<ColunaGrade> colunas = {{"ID", "Cód.", ColunaGrade::Inteiro, 60},
                                        {"DESCRICAO", "Descrição", ColunaGrade::Texto, 320},
                                        {"VALOR_VENDA", "Valor de Atacado", ColunaGrade::Dinheiro, 110},
                                        {"CARREGO", "Estoque", ColunaGrade::Inteiro, 70},
                                        {"VALOR_VAREJO", "Valor de Varejo", ColunaGrade::Dinheiro, 110}};
    // Column widths are read back from the model's own copy of the columns below.
    m_modelo = new RowModel(this);
    m_modelo->setColunas(colunas);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("dbgProdutos"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    for (int c = 0; c < colunas.size(); ++c)
        m_grade->setColumnWidth(c, m_modelo->colunas()[c].largura);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(m_grade, 1);

    auto* barra = new QHBoxLayout;
    barra->addWidget(new QLabel(QStringLiteral("Ordenar Por"), this));
    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    for (const ColunaGrade& c : colunas)
        cbOrdem->addItem(c.titulo == QLatin1String("Cód.") ? QStringLiteral("Código") : c.titulo);
    // No item is chosen at first; activated fires only on a user's choice, so the initial load
    // keeps the catalogue's order.
    cbOrdem->setCurrentIndex(-1);
    barra->addWidget(cbOrdem);
    barra->addStretch();
    auto* btnAdicionar = new QPushButton(QStringLiteral("Adicionar"), this);
    btnAdicionar->setObjectName(QStringLiteral("btnAdicionar"));
    btnAdicionar->setAutoDefault(false);
    auto* btnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    btnFechar->setAutoDefault(false);
    barra->addWidget(btnAdicionar);
    barra->addWidget(btnFechar);
    layout->addLayout(barra);

    connect(btnAdicionar, &QPushButton::clicked, this, &TFrmProdutoCustoProducao::Adicionar);
    connect(btnFechar, &QPushButton::clicked, this, &TFrmProdutoCustoProducao::Fechar);
    connect(m_grade, &QTableView::doubleClicked, this, &TFrmProdutoCustoProducao::Adicionar);
    // After a sort the selection goes back to the first row, because the old row number now points
    // at another product.
    connect(cbOrdem, &QComboBox::activated, this, [this](int i) {
        m_modelo->OrdenaDataSetGrid(i);
        if (m_modelo->rowCount() > 0)
            m_grade->selectRow(0);
    });

    // A query error is shown, and the dialog still opens with an empty grid.
    try {
        m_modelo->carregar(ItensPedido::catalogo(TipoItem::Produto));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (m_modelo->rowCount() > 0)
        m_grade->selectRow(0);

    resize(760, 480);
    aplicarHabitos(this, false);
    // The filter is installed on the grid for the type-to-jump keys below.
    m_grade->installEventFilter(this);
    m_grade->setFocus();
}

void TFrmProdutoCustoProducao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
}

void TFrmProdutoCustoProducao::Adicionar()
{
    const QModelIndex i = m_grade->currentIndex();
    // With no current cell, Adicionar does nothing and the dialog stays open.
    if (!i.isValid())
        return;
    // The ID column is turned into a product code; its text form is what the caller's field
    // receives.
    const CodigoItem c = CodigoItem::produto(m_modelo->inteiro(i.row(), QStringLiteral("ID")));
    if (m_codigo)
        m_codigo->setText(c.texto());
    // accept() does not pass through the overridden reject(), so m_recarregar runs only when the
    // dialog is dismissed without a choice.
    accept();
}

void TFrmProdutoCustoProducao::reject()
{
    // The callback runs before the dialog closes, while the caller's field is still reachable.
    if (m_recarregar)
        m_recarregar();
    QDialog::reject();
}

void TFrmProdutoCustoProducao::pularPara(const QString& letra)
{
    // Linear scan from the top, first match wins: typing "c" selects the first description
    // beginning with C or c. With no match, the selection stays put.
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        if (m_modelo->texto(r, QStringLiteral("DESCRICAO")).startsWith(letra, Qt::CaseInsensitive)) {
            m_grade->selectRow(r);
            m_grade->scrollTo(m_modelo->index(r, 0));
            return;
        }
    }
}

bool TFrmProdutoCustoProducao::eventFilter(QObject* o, QEvent* e)
{
    if (o == m_grade && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Only one printable character without Ctrl or Alt is taken; arrows, Enter and shortcuts
        // pass on to the grid. Consuming the key stops the view's own keyboard search from also
        // moving the selection.
        if (t.size() == 1 && t[0].isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            pularPara(t);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
