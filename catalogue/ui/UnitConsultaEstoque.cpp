/*
 * Shows the stock of a partner store chosen in cbEmpresa, as read by RemoteStockQuery, in a
 * read-only grid. Choosing a store loads all its rows. Typing in the description box narrows them
 * on each change, and the filter panel runs a search on one field. Every result goes through
 * mostrar, which sorts it by the column of the sort combo, swaps the model's rows and keeps the
 * selected product selected. The sort choice is saved per user under ORD_PRODUTOS and restored on
 * the first show.
 */
#include "UnitConsultaEstoque.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "OrdemTela.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"

#include <QAbstractTableModel>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The key under which the user's sort choice is saved and read back.
const QString ColunaOrdem = QStringLiteral("ORD_PRODUTOS");

// Grid column positions; NColunas (8) also sizes the header titles and the width table in the
// constructor.
enum Coluna { Codigo, Descricao, Cor1, Cor2, Estoque, Gerencial, Venda1, Venda2, NColunas };

// The sort combo's items ("Código", "Descrição", "Cor", "Estofado", "Qtd. Acabada",
// "Valor Atacado", "Valor Varejo") and the grid column each sorts by: the two prices sort
// by the two price columns.
constexpr int ColunaDoItem[] = {Codigo, Descricao, Cor1, Cor2, Estoque, Venda1, Venda2};

} // namespace

// A read-only table model over a vector of EstoqueRemoto rows; the rows are replaced as a whole
// through definir.
class ModeloEstoqueRemoto : public QAbstractTableModel {
public:
    explicit ModeloEstoqueRemoto(QObject* parent)
        : QAbstractTableModel(parent)
    {
    }

    const QVector<EstoqueRemoto>& linhas() const { return m_linhas; }
    void definir(QVector<EstoqueRemoto> linhas)
    {
        // The reset tells the view to drop its indexes and selection before the vector is swapped.
        beginResetModel();
        m_linhas = std::move(linhas);
        endResetModel();
    }

    // The model is a flat table, so a valid parent has no rows or columns.
    int rowCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : m_linhas.size(); }
    int columnCount(const QModelIndex& p = {}) const override { return p.isValid() ? 0 : NColunas; }

    QVariant data(const QModelIndex& i, int role) const override
    {
        if (!i.isValid() || i.row() >= m_linhas.size())
            return {};
        const EstoqueRemoto& r = m_linhas[i.row()];
        if (role == Qt::TextAlignmentRole) {
            // The code and every column from Estoque on (counters and prices) are right-aligned.
            const bool numero = i.column() == Codigo || i.column() >= Estoque;
            return int((numero ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        }
        if (role != Qt::DisplayRole)
            return {};
        switch (i.column()) {
        case Codigo: return QString::number(r.idProduto);
        case Descricao: return r.descricao;
        case Cor1: return r.corProduto;
        case Cor2: return r.corEstofado;
        // Estoque shows the row's estoque and Gerencial shows its saldo.
        case Estoque: return QString::number(r.estoque);
        case Gerencial: return QString::number(r.saldo);
        case Venda1: return r.valorVenda.format();
        case Venda2: return r.valorVarejo.format();
        default: return {};
        }
    }

    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        static const char* titulos[] = {"Código", "Descrição", "Cor 1", "Cor 2", "Estoque", "Gerencial", "Venda1 R$", "Venda 2 R$"};
        if (o == Qt::Horizontal && role == Qt::DisplayRole && s >= 0 && s < NColunas)
            return QString::fromUtf8(titulos[s]);
        return QAbstractTableModel::headerData(s, o, role);
    }

private:
    QVector<EstoqueRemoto> m_linhas;
};

TFrmConsultaEstoque::TFrmConsultaEstoque(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmConsultaEstoque"));
    setWindowTitle(QStringLiteral("Consulta de Estoque na Rede"));
    resize(980, 600);

    auto* layout = new QVBoxLayout(this);

    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    menu->addAction(QStringLiteral("ATALHOS:"))->setEnabled(false);
    // Each action goes into the menu and onto the dialog itself; WindowShortcut makes its key work
    // from any control in this window.
    auto acao = [&](const QString& nome, const QString& texto, const QKeySequence& tecla, auto slot) {
        auto* a = new QAction(texto, this);
        a->setObjectName(nome);
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        menu->addAction(a);
        addAction(a);
    };
    acao(QStringLiteral("actFiltros"), QStringLiteral("|| Filtros - (F3) ||"), QKeySequence(Qt::Key_F3), &TFrmConsultaEstoque::Filtros);
    acao(QStringLiteral("actSair"), QStringLiteral("|| Sair - (Ctrl + X) ||"), QKeySequence(Qt::CTRL | Qt::Key_X), &TFrmConsultaEstoque::Sair);
    layout->setMenuBar(menu);

    // The store, its last update and the description box.
    auto* topo = new QHBoxLayout;
    auto* lblEmpresa = new QLabel(QStringLiteral("Empresa:"), this);
    cbEmpresa = new QComboBox(this);
    cbEmpresa->setObjectName(QStringLiteral("cbEmpresa"));
    cbEmpresa->setMinimumWidth(260);
    lblEmpresa->setBuddy(cbEmpresa);
    auto* colunaEmpresa = new QVBoxLayout;
    auto* linhaEmpresa = new QHBoxLayout;
    linhaEmpresa->addWidget(lblEmpresa);
    linhaEmpresa->addWidget(cbEmpresa, 1);
    colunaEmpresa->addLayout(linhaEmpresa);
    // A zeroed date that empresaMudou restores whenever no store is chosen.
    lblAtualizacao = new QLabel(QStringLiteral("Atualizado em: 00/00/0000 às 00:00:00"), this);
    lblAtualizacao->setObjectName(QStringLiteral("lblAtualizacao"));
    colunaEmpresa->addWidget(lblAtualizacao);
    topo->addLayout(colunaEmpresa);

    auto* lblDescricao = new QLabel(QStringLiteral("Descrição:"), this);
    edtDescricao = new QLineEdit(this);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(90);
    maiusculas(edtDescricao);
    lblDescricao->setBuddy(edtDescricao);
    topo->addWidget(lblDescricao);
    topo->addWidget(edtDescricao, 1);
    layout->addLayout(topo);

    // Buttons and the sort combo.
    auto* botoes = new QHBoxLayout;
    auto* btnFiltros = new QPushButton(QStringLiteral("Filtros"), this);
    btnFiltros->setObjectName(QStringLiteral("btnFiltros"));
    btnFiltros->setAutoDefault(false);
    connect(btnFiltros, &QPushButton::clicked, this, &TFrmConsultaEstoque::Filtros);
    botoes->addWidget(btnFiltros);
    botoes->addStretch();
    auto* lblOrdem = new QLabel(QStringLiteral("Ordem de Dados"), this);
    lblOrdem->setObjectName(QStringLiteral("lblOrdem"));
    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems(RemoteStockQuery::legendasOrdem());
    botoes->addWidget(lblOrdem);
    botoes->addWidget(cbOrdem);
    auto* btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    connect(btnSair, &QPushButton::clicked, this, &TFrmConsultaEstoque::Sair);
    botoes->addWidget(btnSair);
    layout->addLayout(botoes);

    // Filter panel, hidden until asked for.
    pnlFiltros = new QFrame(this);
    pnlFiltros->setObjectName(QStringLiteral("pnlFiltros"));
    pnlFiltros->setFrameShape(QFrame::StyledPanel);
    auto* fl = new QHBoxLayout(pnlFiltros);
    // Option i of RemoteStockQuery::Campo is radio i; nomes.value gives an empty name if there are
    // more captions than names.
    const QStringList nomes{QStringLiteral("rbCodigo"), QStringLiteral("rbReferencia"), QStringLiteral("rbDescricao"),
                            QStringLiteral("rbValorVenda1"), QStringLiteral("rbValorVenda2"), QStringLiteral("rbDataCadastro")};
    const QStringList legendas = RemoteStockQuery::legendasCampos();
    for (int i = 0; i < legendas.size(); ++i) {
        auto* rb = new QRadioButton(legendas[i], pnlFiltros);
        rb->setObjectName(nomes.value(i));
        // A click on a radio also clears the box and focuses it, as the arrow keys do.
        connect(rb, &QRadioButton::clicked, this, [this, i] { escolherFiltro(i); });
        m_radios << rb;
        fl->addWidget(rb);
    }
    edtFiltro = new QLineEdit(pnlFiltros);
    edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
    edtFiltro->setMaxLength(20);
    maiusculas(edtFiltro);
    edtFiltro->installEventFilter(this);
    fl->addWidget(edtFiltro, 1);
    auto* localizar = new QPushButton(QStringLiteral("Localizar"), pnlFiltros);
    localizar->setObjectName(QStringLiteral("btnLocalizar"));
    localizar->setAutoDefault(false);
    connect(localizar, &QPushButton::clicked, this, &TFrmConsultaEstoque::buscar);
    fl->addWidget(localizar);
    auto* fechar = new QPushButton(QStringLiteral("x"), pnlFiltros);
    fechar->setObjectName(QStringLiteral("btnFecharFiltros"));
    fechar->setAutoDefault(false);
    fechar->setToolTip(QStringLiteral("Cancelar"));
    // Closing the panel keeps the grid as it is.
    connect(fechar, &QPushButton::clicked, pnlFiltros, &QWidget::hide);
    fl->addWidget(fechar);
    pnlFiltros->hide();
    layout->addWidget(pnlFiltros);

    // The grid.
    m_modelo = new ModeloEstoqueRemoto(this);
    dbgPrin = new QTableView(this);
    dbgPrin->setObjectName(QStringLiteral("dbgPrin"));
    dbgPrin->setModel(m_modelo);
    dbgPrin->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgPrin->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgPrin->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgPrin->verticalHeader()->hide();
    // One width for each of the eight columns, in the order of the enum.
    const int larguras[] = {60, 330, 60, 60, 70, 75, 95, 95};
    for (int c = 0; c < NColunas; ++c)
        dbgPrin->setColumnWidth(c, larguras[c]);
    dbgPrin->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(dbgPrin, 1);

    // The signals are connected after the widgets are built, so filling them above triggers no
    // loads.
    connect(cbEmpresa, &QComboBox::currentIndexChanged, this, &TFrmConsultaEstoque::empresaMudou);
    connect(edtDescricao, &QLineEdit::textChanged, this, &TFrmConsultaEstoque::descricaoMudou);
    edtDescricao->installEventFilter(this);
    connect(cbOrdem, &QComboBox::currentIndexChanged, this, &TFrmConsultaEstoque::ordemEscolhida);

    aplicarHabitos(this, false);
}

int TFrmConsultaEstoque::colunaDaOrdem(int item)
{
    // An index out of range (for example -1 from an empty combo) gives -1; what ordenar does with
    // that is its own concern.
    if (item < 0 || item >= int(std::size(ColunaDoItem)))
        return -1;
    return ColunaDoItem[item];
}

const QVector<EstoqueRemoto>& TFrmConsultaEstoque::linhas() const
{
    return m_modelo->linhas();
}

int TFrmConsultaEstoque::empresaEscolhida() const
{
    const int i = cbEmpresa->currentIndex();
    // 0 means that no store is chosen, including while the combo sits at -1.
    return i >= 0 && i < m_empresas.size() ? m_empresas[i].idEmpresa : 0;
}

void TFrmConsultaEstoque::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The work runs once, after the base class has shown the dialog.
    if (m_aberta)
        return;
    m_aberta = true;
    aplicarFundo(this);
    abrir();
}

void TFrmConsultaEstoque::abrir()
{
    ajustarColunas();
    {
        // The signals are blocked so that restoring the saved order neither re-sorts nor saves it
        // again through ordemEscolhida.
        const QSignalBlocker b(cbOrdem);
        int salvo = 0;
        try {
            salvo = OrdenarTela(ColunaOrdem, Sessao::atual().usuario);
        } catch (const SqlError& err) {
            showError(err.message());
        }
        // A saved index the combo doesn't have (for example 9 with 7 items) falls back to 0.
        cbOrdem->setCurrentIndex(salvo >= 0 && salvo < cbOrdem->count() ? salvo : 0);
    }
    try {
        m_empresas = m_consulta.empresas();
    } catch (const SqlError& err) {
        showError(err.message());
        m_empresas.clear();
    }
    {
        const QSignalBlocker b(cbEmpresa);
        cbEmpresa->clear();
        for (const EmpresaRemota& e : m_empresas)
            cbEmpresa->addItem(e.nome, e.idEmpresa);
        // Index -1 leaves no store chosen; with signals blocked, this triggers no load.
        cbEmpresa->setCurrentIndex(-1);
    }
    // With one partner store there is nothing to choose.
    if (m_empresas.size() == 1)
        cbEmpresa->setCurrentIndex(0);
    else
        empresaMudou();
    edtDescricao->setFocus();
}

// Who sees what: the management counter ("Gerencial") only with the movements right and
// the stock kept per colour (APENAS_ESTOQUE_GERAL 'N'), as on the product list; the colour
// columns of this screen show no split, so the boxes-and-pieces layout does not apply.
void TFrmConsultaEstoque::ajustarColunas()
{
    const bool gerencial = Sessao::atual().MOVIMENTOS && !tParametros().flag(QStringLiteral("APENAS_ESTOQUE_GERAL"));
    dbgPrin->setColumnHidden(Gerencial, !gerencial);
}

void TFrmConsultaEstoque::mostrar(QVector<EstoqueRemoto> linhas)
{
    const QModelIndex atual = dbgPrin->currentIndex();
    const QVector<EstoqueRemoto>& antes = m_modelo->linhas();
    // The selected product's id is kept before the swap; with no selection it is -1.
    const int chave = atual.isValid() && atual.row() < antes.size() ? antes[atual.row()].idProduto : -1;
    RemoteStockQuery::ordenar(linhas, colunaDaOrdem(cbOrdem->currentIndex()));
    m_modelo->definir(std::move(linhas));
    const QVector<EstoqueRemoto>& agora = m_modelo->linhas();
    if (agora.isEmpty())
        return;
    // If the product is no longer there, the first row is selected.
    int linha = 0;
    for (int r = 0; r < agora.size(); ++r)
        if (agora[r].idProduto == chave) {
            linha = r;
            break;
        }
    dbgPrin->selectRow(linha);
    dbgPrin->scrollTo(m_modelo->index(linha, 0));
}

void TFrmConsultaEstoque::empresaMudou()
{
    const int i = cbEmpresa->currentIndex();
    // The empty-text check also catches a store with a blank name.
    if (i < 0 || i >= m_empresas.size() || cbEmpresa->currentText().isEmpty()) {
        lblAtualizacao->setText(QStringLiteral("Atualizado em: 00/00/0000 às 00:00:00"));
        // The grid is emptied so rows from the store chosen before aren't shown under the new one.
        mostrar({});
        return;
    }
    lblAtualizacao->setText(RemoteStockQuery::textoAtualizacao(m_empresas[i]));
    try {
        mostrar(m_consulta.porEmpresa(m_empresas[i].idEmpresa));
    } catch (const SqlError& err) {
        mostrar({});
        showError(err.message());
    }
}

void TFrmConsultaEstoque::descricaoMudou()
{
    const int empresa = empresaEscolhida();
    // Typing before a store is chosen clears the grid and makes no query.
    if (empresa == 0) {
        mostrar({});
        return;
    }
    try {
        mostrar(m_consulta.porDescricao(empresa, edtDescricao->text()));
    } catch (const SqlError& err) {
        mostrar({});
        showError(err.message());
    }
}

void TFrmConsultaEstoque::ordemEscolhida(int item)
{
    if (item < 0)
        return;
    // The current rows are sorted again; mostrar takes its argument by value, so the model's rows
    // are copied before the reset replaces them.
    mostrar(m_modelo->linhas());
    try {
        // Each change of the sort combo is saved for the user.
        SalvarOrdemTela(ColunaOrdem, Sessao::atual().usuario, item);
    } catch (const SqlError& err) {
        showError(err.message());
    }
}

void TFrmConsultaEstoque::Filtros()
{
    pnlFiltros->show();
    // The panel always opens on Descricao with an empty box.
    escolherFiltro(int(RemoteStockQuery::Campo::Descricao));
}

int TFrmConsultaEstoque::filtroEscolhido() const
{
    for (int i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->isChecked())
            return i;
    // -1 when no radio is checked.
    return -1;
}

bool TFrmConsultaEstoque::filtroDePreco() const
{
    const auto c = RemoteStockQuery::Campo(filtroEscolhido());
    // With no radio checked, the -1 cast matches neither price field, so no money formatting
    // applies.
    return c == RemoteStockQuery::Campo::ValorVenda1 || c == RemoteStockQuery::Campo::ValorVenda2;
}

void TFrmConsultaEstoque::escolherFiltro(int i)
{
    if (i < 0 || i >= m_radios.size())
        return;
    m_radios[i]->setChecked(true);
    // Switching the field clears the box, since a text typed for one field may not fit another.
    edtFiltro->clear();
    edtFiltro->setFocus();
}

void TFrmConsultaEstoque::buscar()
{
    const int escolha = filtroEscolhido();
    // With no field chosen, nothing is searched.
    if (escolha < 0)
        return;
    const QString texto = edtFiltro->text().trimmed();
    RemoteStockQuery::Busca b;
    try {
        b = m_consulta.buscar(empresaEscolhida(), RemoteStockQuery::Campo(escolha), texto);
    } catch (const SqlError& err) {
        mostrar({});
        showError(err.message());
        return;
    }
    if (!b.ok) {
        // The text can't be compared with the column: the list stays closed, the panel open
        // for a correction.
        mostrar({});
        showError(b.erro);
        edtFiltro->setFocus();
        return;
    }
    mostrar(b.linhas);
    // On success the panel closes and focus moves to the results.
    pnlFiltros->hide();
    dbgPrin->setFocus();
}

bool TFrmConsultaEstoque::eventFilter(QObject* obj, QEvent* e)
{
    if (obj == edtDescricao && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            dbgPrin->setFocus();
            // Enter in the description moves to the grid and is consumed, so it doesn't reach the
            // dialog.
            return true;
        }
        return false;
    }
    if (obj != edtFiltro)
        return QDialog::eventFilter(obj, e);
    switch (e->type()) {
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: buscar(); return true;
        // Escape is consumed, so it only hides the panel and doesn't close the dialog.
        case Qt::Key_Escape: pnlFiltros->hide(); return true;
        // The arrows move through the radios and stop at the ends: with 6 radios, Down on 5 stays
        // on 5. With none checked, both Down and Up go to 0.
        case Qt::Key_Down: escolherFiltro(qMin(filtroEscolhido() + 1, int(m_radios.size()) - 1)); return true;
        case Qt::Key_Up: escolherFiltro(qMax(filtroEscolhido() - 1, 0)); return true;
        default: return false;
        }
    case QEvent::FocusIn:
        // A price loses its points, dashes and slashes while it is typed...
        if (filtroDePreco()) {
            QString t = edtFiltro->text();
            // "1.234,50" becomes "1234,50" for typing; a text that Money::parse rejects on leaving
            // is left as typed.
            t.remove(u'.').remove(u'-').remove(u'/');
            edtFiltro->setText(t);
        }
        // Focus events are never consumed, so the box still gets and loses focus normally.
        return false;
    case QEvent::FocusOut:
        // ... and is shown as money when left ("0,00" when empty).
        if (filtroDePreco()) {
            const QString t = edtFiltro->text().trimmed();
            if (t.isEmpty())
                edtFiltro->setText(QStringLiteral("0,00"));
            else if (const auto m = Money::parse(t))
                edtFiltro->setText(m->format());
        }
        return false;
    default:
        return false;
    }
}
