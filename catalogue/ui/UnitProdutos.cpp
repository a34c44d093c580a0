/*
 * Builds the product list on ListForm: the constructor gives it its columns, sort items and search
 * radios, and montarControles then adds the quick search, the colour/fabric view check box, the
 * colour filter combos and the stock adjustment button and panel. m_filtro holds what the grid
 * shows: the view shape, the search field and text, and the colour, fabric and product ids. Each
 * way of changing the list edits m_filtro and then reloads through recarregar or mostrarLinhas.
 * The layout is applied once, on the first show, so a caller can set OP and gerencialDoPedido
 * after construction. In 'CONSULTA' a chosen line is handed back as codigoEscolhido and the dialog
 * is accepted.
 */
#include "UnitProdutos.h"

#include "ComboBusca.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Estoque.h"
#include "PainelAjusteEstoque.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadProdutos.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

using Produtos::Campo;
using Produtos::Forma;

namespace {

// Key column, used to read a row's product id and to turn a chosen row into its item code.
const QString kId = QStringLiteral("ID_PRODUTO");
const QString kDescricao = QStringLiteral("DESCRICAO");

// Read from the parameters on every call, so the column titles and the layout each see the value
// current when they run.
bool caixasPorParametro() { return tParametros().flag(QStringLiteral("UNIDADES_CAIXA")); }

QList<ColunaGrade> colunas()
{
    // The "caixas" and "pecas" columns have no database field behind them; the constructor fills
    // them. With the flag on, ESTOQUE is titled "Estoque Geral" and is 100 wide; with it off, it
    // is titled "Estoque" and is 80 wide.
    const bool caixas = caixasPorParametro();
    return {{"ID_PRODUTO", "Código", ColunaGrade::Inteiro, 60},
            {"REFERENCIA", "Ref.", ColunaGrade::Texto, 50},
            {"DESCRICAO", "Descrição", ColunaGrade::Texto, 300},
            {"COR_PRODUTO", "Cor 1", ColunaGrade::Texto, 100},
            {"COR_ESTOFADO", "Cor 2", ColunaGrade::Texto, 100},
            {"caixas", "Caixas Completas", ColunaGrade::Calculada, 110},
            {"pecas", "Peças Únicas", ColunaGrade::Calculada, 90},
            {"ESTOQUE", caixas ? "Estoque Geral" : "Estoque", ColunaGrade::Inteiro, caixas ? 100 : 80},
            {"SALDO", "Gerencial", ColunaGrade::Inteiro, 80},
            {"VALOR_VENDA", "Venda1 R$", ColunaGrade::Dinheiro, 90},
            {"VALOR_VAREJO", "Venda 2 R$", ColunaGrade::Dinheiro, 90},
            {"AVISAR", "Avisar Restando", ColunaGrade::Inteiro, 110},
            {"ID_COR", "Cor", ColunaGrade::Inteiro, 40},
            {"ID_ESTOFADO", "Estofado", ColunaGrade::Inteiro, 40},
            {"UNIDADES_CAIXA", "Un. Caixa", ColunaGrade::Inteiro, 40}};
}

// Defaults to a plain QComboBox, and given ComboBusca it builds the paged combo instead; the combo
// is owned by its parent widget.
template <class Combo = QComboBox>
Combo* comboFiltro(QWidget* pai, const QString& nome)
{
    auto* c = new Combo(pai);
    c->setObjectName(nome);
    c->setMinimumWidth(180);
    return c;
}

// Fills a filter combo; the entry chosen before stays chosen while it is still offered.
void encherCombo(QComboBox* c, const QString& vazio, Sql q, const QString& chave, const QString& nome)
{
    // Without the blocker, clearing and refilling would fire currentIndexChanged, which reloads
    // the list through filtroCorEscolhido once for each change.
    const QSignalBlocker b(c);
    // Read before clear(). It is invalid on the first fill, when the combo is still empty, and the
    // combo then starts on the empty entry.
    const QVariant antes = c->currentData();
    c->clear();
    // Key 0 on the empty entry means "all"; mudarForma resets the filter ids to this same 0.
    c->addItem(vazio, 0);
    while (q.next())
        c->addItem(QString::number(q.integer(chave)) + u'/' + q.text(nome), q.integer(chave));
    // A key that is no longer offered gives findData -1, and qMax makes that 0. For example, if
    // colour 7 was chosen and is no longer in the query, the combo falls back to the empty entry.
    c->setCurrentIndex(antes.isValid() ? qMax(0, c->findData(antes)) : 0);
}

} // namespace

// The empty line's key 0 matches the empty entries of the colour combos, so filtroCorEscolhido
// reads 0 ("all") from any of the three combos in the same way.
ListaBusca listaFiltroProdutos()
{
    ListaBusca l;
    l.select = Produtos::produtosFiltro();
    l.texto = [](const Sql& q) { return QString::number(q.integer(QStringLiteral("CHAVE"))) + u'/' + q.text(QStringLiteral("ORDEM")); };
    l.linhaVazia = true;
    l.textoVazio = QStringLiteral("T O D O S");
    l.chaveVazia = 0;
    l.buscaNaChave = true;
    return l;
}

// Only the grid, sort combo, radios and buttons that montar creates exist after it returns;
// montarControles looks those children up by name, so it has to run last.
TFrmProdutos::TFrmProdutos(QWidget* parent)
    : ListForm(QStringLiteral("FrmProdutos"), QStringLiteral("Produtos"), parent)
{
    TextosLista t;
    t.incluir = QStringLiteral("Novo Produto");
    t.alterar = QStringLiteral("Alterar Produto");
    t.excluir = QStringLiteral("Excluir Produto");
    t.menuIncluir = QStringLiteral("|| Novo Produto  - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Produto - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Produto - (Delete) ||");
    // The sort combo's items each sort by the column they name.
    montar(colunas(), kId, t,
           {{"Código", "ID_PRODUTO"},
            {"Referência", "REFERENCIA"},
            {"Descrição", "DESCRICAO"},
            {"Cor", "COR_PRODUTO"},
            {"Estofado", "COR_ESTOFADO"},
            {"Qtd. Acabada", "ESTOQUE"},
            {"Valor Atacado", "VALOR_VENDA"},
            {"Valor Varejo", "VALOR_VAREJO"},
            {"Avisar Restando", "AVISAR"}},
           QStringLiteral("ORD_PRODUTOS"),
           // In the order the arrow keys move through them.
           {{"rbCodigo", Produtos::tituloCampo(Campo::Codigo)},
            {"rbReferencia", Produtos::tituloCampo(Campo::Referencia)},
            {"rbDescricao", Produtos::tituloCampo(Campo::Descricao)},
            {"rbValorVenda1", Produtos::tituloCampo(Campo::ValorVenda)},
            {"rbValorVenda2", Produtos::tituloCampo(Campo::ValorVarejo)},
            {"rbDataCadastro", Produtos::tituloCampo(Campo::DataCadastro)}},
           20, true);

    // Both lambdas call Produtos::caixas on the row's ESTOQUE and UNIDADES_CAIXA and keep one part
    // of the result each: caixas for the "caixas" column, pecas for the "pecas" column.
    modelo()->setCalculo(QStringLiteral("caixas"), [this](int r) {
        return QString::number(Produtos::caixas(modelo()->inteiro(r, "ESTOQUE"), modelo()->inteiro(r, "UNIDADES_CAIXA")).caixas);
    });
    modelo()->setCalculo(QStringLiteral("pecas"), [this](int r) {
        return QString::number(Produtos::caixas(modelo()->inteiro(r, "ESTOQUE"), modelo()->inteiro(r, "UNIDADES_CAIXA")).pecas);
    });
    montarControles();
}

void TFrmProdutos::montarControles()
{
    // The grid's double click (and Enter) chooses the line in 'CONSULTA'.
    disconnect(grade(), &QTableView::doubleClicked, this, nullptr);
    // The disconnect drops every handler that connects the grid's double click to this form,
    // including any that ListForm installed, so Escolher is the only one that runs.
    connect(grade(), &QTableView::doubleClicked, this, [this] { Escolher(); });
    // The filter handles the letter jump on the grid (see eventFilter).
    grade()->installEventFilter(this);
    // After a new sort is picked, keyboard focus goes back to the grid.
    connect(comboOrdem(), &QComboBox::currentIndexChanged, this, [this] { grade()->setFocus(); });

    // "Filtros" (F3) opens the panel on "Descrição".
    findChild<QRadioButton*>(QStringLiteral("rbCodigo"))->setChecked(true);
    // click() is used rather than setChecked, so that the radio's own clicked handlers run as they
    // would for a mouse click.
    auto porDescricao = [this] { findChild<QRadioButton*>(QStringLiteral("rbDescricao"))->click(); };
    connect(findChild<QPushButton*>(QStringLiteral("btnFiltros")), &QPushButton::clicked, this, porDescricao);
    connect(findChild<QAction*>(QStringLiteral("actFiltros")), &QAction::triggered, this, porDescricao);
    edtFiltro()->installEventFilter(this);

    // "Ajustar Estoque (F5)", beside "Filtros"; hidden until the colour/fabric view.
    btnAjustarEstoque = new QPushButton(QStringLiteral("Ajustar Estoque (F5)"), this);
    btnAjustarEstoque->setObjectName(QStringLiteral("btnAjustarEstoque"));
    btnAjustarEstoque->setAutoDefault(false);
    btnAjustarEstoque->hide();
    connect(btnAjustarEstoque, &QPushButton::clicked, this, &TFrmProdutos::AjustarEstoque);
    // The button is placed right after btnFiltros in the button bar.
    const int posFiltros = barraBotoes()->indexOf(findChild<QPushButton*>(QStringLiteral("btnFiltros")));
    barraBotoes()->insertWidget(posFiltros + 1, btnAjustarEstoque);
    // The hidden menu item: its key only.
    m_actAjustar = new QAction(QStringLiteral("Ajustar Estoque"), this);
    m_actAjustar->setObjectName(QStringLiteral("actAjustarEstoque"));
    m_actAjustar->setShortcut(QKeySequence(Qt::Key_F5));
    // The action belongs to the form and fires in either view, so it checks the button: the button
    // is hidden in the summary view and disabled when the colour view lists nothing.
    connect(m_actAjustar, &QAction::triggered, this, [this] {
        if (btnAjustarEstoque->isVisible() && btnAjustarEstoque->isEnabled())
            AjustarEstoque();
    });
    // Adding the action to the form makes its F5 shortcut work with no menu entry.
    addAction(m_actAjustar);

    // Quick search and the colour/fabric view check box.
    auto* linha = new QHBoxLayout;
    auto* lblBusca = new QLabel(QStringLiteral("Descrição do Produto:"), this);
    lblBusca->setObjectName(QStringLiteral("lblEdit2"));
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setMaxLength(90);
    Edit2->installEventFilter(this);
    // Every character typed reloads the list.
    connect(Edit2, &QLineEdit::textChanged, this, [this](const QString& texto) {
        // The quick search is a search by description in the summary view; it replaces any
        // other search.
        mudarForma(false);
        m_filtro.campo = Campo::Descricao;
        m_filtro.texto = texto;
        recarregar();
    });
    linha->addWidget(lblBusca);
    linha->addWidget(Edit2, 1);
    pnlModoEstoque = new QFrame(this);
    pnlModoEstoque->setObjectName(QStringLiteral("pnlModoEstoque"));
    auto* ml = new QHBoxLayout(pnlModoEstoque);
    ml->setContentsMargins(4, 0, 4, 0);
    chkModoEstoque = new QCheckBox(QStringLiteral("Trabalhar no Modelo (\"Controle de Estoque\")"), pnlModoEstoque);
    chkModoEstoque->setObjectName(QStringLiteral("chkModoEstoque"));
    // clicked, unlike toggled, is emitted only for the user's action. The setChecked calls in
    // mudarForma and ModoEstoque therefore never call ModoEstoque again.
    connect(chkModoEstoque, &QCheckBox::clicked, this, &TFrmProdutos::ModoEstoque);
    ml->addWidget(chkModoEstoque);
    linha->addWidget(pnlModoEstoque);

    // Colour filters of the colour/fabric view.
    PanelCores = new QFrame(this);
    PanelCores->setObjectName(QStringLiteral("PanelCores"));
    PanelCores->setFrameShape(QFrame::StyledPanel);
    auto* cl = new QHBoxLayout(PanelCores);
    cbCor = comboFiltro(PanelCores, QStringLiteral("cbCor"));
    cbEstofado = comboFiltro(PanelCores, QStringLiteral("cbEstofado"));
    // The catalogue may be big: its filter reads the products a page at a time.
    cbProduto = comboFiltro<ComboBusca>(PanelCores, QStringLiteral("cbProduto"));
    cl->addWidget(new QLabel(QStringLiteral("Cor 1:"), PanelCores));
    cl->addWidget(cbCor);
    cl->addWidget(new QLabel(QStringLiteral("Cor 2:"), PanelCores));
    cl->addWidget(cbEstofado);
    cl->addWidget(new QLabel(QStringLiteral("Produto:"), PanelCores));
    cl->addWidget(cbProduto, 1);
    for (QComboBox* c : std::initializer_list<QComboBox*>{cbCor, cbEstofado, cbProduto}) {
        // Each combo's handler reads all three combos (see filtroCorEscolhido). The event filter
        // colours each combo when it gains and loses focus.
        connect(c, &QComboBox::currentIndexChanged, this, [this] { filtroCorEscolhido(); });
        c->installEventFilter(this);
    }
    PanelCores->hide();

    // Saving from the panel goes to GravarAjuste, and closing the panel returns focus to the grid.
    // The panel's two boxes also get the focus colouring.
    m_painelAjuste = new PainelAjusteEstoque(ConfiguracaoAjuste::produtos(), this);
    connect(m_painelAjuste, &PainelAjusteEstoque::salvar, this, &TFrmProdutos::GravarAjuste);
    connect(m_painelAjuste, &PainelAjusteEstoque::fechado, this, [this] { grade()->setFocus(); });
    m_painelAjuste->edtNovoReal()->installEventFilter(this);
    m_painelAjuste->edtNovoEstoque()->installEventFilter(this);

    // Above the grid, which is the last item.
    QVBoxLayout* l = layoutPrincipal();
    // Each insert at the grid's index pushes the grid down one place. With the grid at n, the
    // quick search row goes to n, PanelCores to n+1 and the adjustment panel to n+2, and the grid
    // ends at n+3.
    const int posGrade = l->indexOf(grade());
    l->insertLayout(posGrade, linha);
    l->insertWidget(posGrade + 1, PanelCores);
    l->insertWidget(posGrade + 2, m_painelAjuste);
    resize(1000, 620);
}

bool TFrmProdutos::ehFilial() const { return tParametros().flag(QStringLiteral("SER_FILIAL")); }

void TFrmProdutos::aplicarLayout()
{
    // The counters shown.
    const bool gerencial = Estoque::mostraGerencial();
    // There are three cases. With gerencial on, both counters are shown. With it off and no order
    // form, only Estoque is shown. With it off and an order form open, only the counter that order
    // sells from is shown: a ticked "Gerencial" shows SALDO alone, an unticked one shows ESTOQUE
    // alone.
    bool mostraEstoque = true;
    bool mostraSaldo = gerencial;
    if (!gerencial && gerencialDoPedido) {
        mostraSaldo = *gerencialDoPedido;
        mostraEstoque = !*gerencialDoPedido;
    }
    grade()->setColumnHidden(modelo()->colunaDoCampo("ESTOQUE"), !mostraEstoque);
    grade()->setColumnHidden(modelo()->colunaDoCampo("SALDO"), !mostraSaldo);
    m_painelAjuste->mostrarEstoque(gerencial);

    // Boxes and pieces in place of the colours.
    const bool caixas = caixasPorParametro();
    grade()->setColumnHidden(modelo()->colunaDoCampo("COR_PRODUTO"), caixas);
    grade()->setColumnHidden(modelo()->colunaDoCampo("COR_ESTOFADO"), caixas);
    grade()->setColumnHidden(modelo()->colunaDoCampo("caixas"), !caixas);
    grade()->setColumnHidden(modelo()->colunaDoCampo("pecas"), !caixas);
    // These id columns are never shown; AjustarEstoque and the box and piece columns read them
    // from the model.
    for (const char* oculta : {"ID_COR", "ID_ESTOFADO", "UNIDADES_CAIXA"})
        grade()->setColumnHidden(modelo()->colunaDoCampo(QString::fromLatin1(oculta)), true);

    // A branch store takes its products from the head office.
    const bool filial = ehFilial();
    // findChild is given names it expects ListForm to have created.
    for (const char* nome : {"btnIncluir", "btnAlterar", "btnExcluir"})
        findChild<QPushButton*>(QString::fromLatin1(nome))->setVisible(!filial);
    for (const char* nome : {"actIncluir", "actAlterar", "actExcluir"})
        findChild<QAction*>(QString::fromLatin1(nome))->setVisible(!filial);
    // Only a user allowed to adjust stock sees the colour/fabric view check box.
    pnlModoEstoque->setVisible(Produtos::podeAjustarEstoque());
}

void TFrmProdutos::carregarFiltros()
{
    try {
        encherCombo(cbCor, QStringLiteral("T O D A S"), Produtos::coresFiltro(), QStringLiteral("ID"), QStringLiteral("COR"));
        encherCombo(cbEstofado, QStringLiteral("T O D A S"), Produtos::estofadosFiltro(), QStringLiteral("ID"),
                    QStringLiteral("COR"));
        // The product chosen before stays chosen while it is offered.
        const int antes = cbProduto->currentData().toInt();
        // Reopening would otherwise fire filtroCorEscolhido and reload the list.
        const QSignalBlocker b(cbProduto);
        cbProduto->abrir(listaFiltroProdutos(), antes > 0 ? QString::number(antes) : QString());
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmProdutos::showEvent(QShowEvent* e)
{
    if (!m_montado) {
        m_montado = true;
        // OP is read here rather than in the constructor because the caller sets it after
        // construction.
        m_consulta = OP == QLatin1String("CONSULTA");
        aplicarLayout();
    }
    ListForm::showEvent(e);
    Edit2->setFocus();
}

// ------------------------------------------------------------------ loading

void TFrmProdutos::carregarLista()
{
    if (const std::optional<ListQuery> q = Produtos::lista(m_filtro)) {
        mostrarLinhas(*q);
        return;
    }
    // A search that can't be read is never kept; back to the whole list.
    m_filtro.texto.clear();
    mostrarLinhas(*Produtos::lista(m_filtro));
}

void TFrmProdutos::mostrarLinhas(const ListQuery& q)
{
    modelo()->abrir(q);
    // Only the colour view disables the adjust button and reports an empty result; in the summary
    // view that button is hidden.
    if (m_filtro.forma == Forma::PorCor) {
        const bool vazio = modelo()->rowCount() == 0;
        btnAjustarEstoque->setEnabled(!vazio);
        if (vazio)
            showMessage(Produtos::nenhumItem);
    }
}

void TFrmProdutos::recarregar()
{
    // Back on the same product when it is still listed, else on the first line.
    ReapontarGrid(QStringLiteral("AntesAbrir"));
    try {
        carregarLista();
        aplicarOrdem();
    } catch (const SqlError& e) {
        // When loading fails, the model is emptied rather than left with the earlier rows.
        showError(e.message());
        modelo()->limpar();
    }
    ReapontarGrid(QStringLiteral("DepoisAbrir"));
    // Permissions are applied after the reload, because they depend on the rows now listed.
    aplicarPermissoes();
}

void TFrmProdutos::pesquisar(int opcao, const QString& texto)
{
    // opcao is clamped into the Campo range: below 0 it becomes 0, and above DataCadastro it
    // becomes DataCadastro.
    const Campo campo = static_cast<Campo>(qBound(0, opcao, int(Campo::DataCadastro)));
    // The panel's search is within the summary view (F3 reaches it from the other view too).
    Produtos::FiltroLista f;
    f.campo = campo;
    f.texto = texto;
    // The query is built on a local filter, so a value that can't be read leaves m_filtro and the
    // grid as they were.
    const std::optional<ListQuery> q = Produtos::lista(f);
    if (!q) {
        showMessage(QStringLiteral("'%1' não é um valor válido para %2!").arg(texto, Produtos::tituloCampo(campo)));
        return;
    }
    // mudarForma still has to hide the colour widgets and close the adjustment panel. Its changes
    // to m_filtro are then replaced as a whole by f.
    mudarForma(false);
    m_filtro = f;
    {
        // The panel's search replaces the quick search.
        const QSignalBlocker b(Edit2);
        Edit2->clear();
    }
    mostrarLinhas(*q);
    // A search is logged only when Produtos::textoAuditoriaPesquisa returns a text for it.
    if (const std::optional<QString> log = Produtos::textoAuditoriaPesquisa(campo, texto))
        RegistrarLog(*log);
}

// ------------------------------------------------------------------ colour/fabric view

void TFrmProdutos::ModoEstoque(bool ligado)
{
    // Without the right, the box is unticked and nothing else changes.
    if (ligado && !Produtos::podeAjustarEstoque()) {
        const QSignalBlocker b(chkModoEstoque);
        chkModoEstoque->setChecked(false);
        return;
    }
    // Either view opens whole: a search typed before is dropped, also from the box.
    mudarForma(ligado);
    m_filtro.texto.clear();
    {
        const QSignalBlocker b(Edit2);
        Edit2->clear();
    }
    recarregar();
}

void TFrmProdutos::mudarForma(bool porCor)
{
    {
        // The blockers stop the three combos from each reloading the list while they are reset to
        // "all".
        const QSignalBlocker b1(cbCor), b2(cbEstofado), b3(cbProduto), b4(chkModoEstoque);
        cbCor->setCurrentIndex(0);
        cbEstofado->setCurrentIndex(0);
        cbProduto->setCurrentIndex(0);
        chkModoEstoque->setChecked(porCor);
    }
    // The colour view's combos are filled the first time it is shown.
    if (porCor && !m_filtrosCarregados) {
        m_filtrosCarregados = true;
        carregarFiltros();
    }
    // An id of 0 on each of the three filters means "all".
    m_filtro.idCor = m_filtro.idEstofado = m_filtro.idProduto = 0;
    m_filtro.forma = porCor ? Forma::PorCor : Forma::Resumo;
    btnAjustarEstoque->setVisible(porCor);
    PanelCores->setVisible(porCor);
    findChild<QPushButton*>(QStringLiteral("btnFiltros"))->setVisible(!porCor);
    // Leaving the colour view also closes any adjustment that was still open.
    if (!porCor)
        m_painelAjuste->fechar();
}

void TFrmProdutos::filtroCorEscolhido()
{
    // All three combos are read together, so a change to one of them reloads with the current
    // choice of each.
    m_filtro.idCor = cbCor->currentData().toInt();
    m_filtro.idEstofado = cbEstofado->currentData().toInt();
    m_filtro.idProduto = cbProduto->currentData().toInt();
    recarregar();
}

void TFrmProdutos::AjustarEstoque()
{
    const int r = linhaAtual();
    // The F5 action checks the same things, but the button's own click passes through here as
    // well. A result below 0 from linhaAtual means no line is current.
    if (m_filtro.forma != Forma::PorCor || r < 0 || !btnAjustarEstoque->isVisible() || !btnAjustarEstoque->isEnabled())
        return;
    if (!Produtos::podeAjustarEstoque()) {
        showMessage(Produtos::semDireitoAjuste);
        return;
    }
    AjusteEstoque::LinhaAjuste l;
    // The item is keyed by product, colour and fabric ids; an item that isn't valid opens no panel
    // and shows no message.
    l.item = ItemEstoque::produto(modelo()->inteiro(r, kId), modelo()->inteiro(r, "ID_COR"),
                                  modelo()->inteiro(r, "ID_ESTOFADO"));
    if (!l.item.valido())
        return;
    l.descricao = modelo()->texto(r, kDescricao);
    l.cor = modelo()->texto(r, "COR_PRODUTO");
    l.estofado = modelo()->texto(r, "COR_ESTOFADO");
    l.estoque = modelo()->inteiro(r, "ESTOQUE");
    l.saldo = modelo()->inteiro(r, "SALDO");
    m_painelAjuste->abrir(l);
}

void TFrmProdutos::GravarAjuste()
{
    if (!m_painelAjuste->aberto())
        return;
    const AjusteEstoque::LinhaAjuste l = m_painelAjuste->linha();
    const std::optional<int> estoque = m_painelAjuste->novoEstoque();
    const std::optional<int> saldo = m_painelAjuste->novoSaldo();
    // The message quotes the first box that could not be read, checking the "real" box before the
    // other one.
    if (!estoque || !saldo) {
        showMessage(QStringLiteral("'%1' não é um valor válido para Estoque!")
                        .arg(!estoque ? m_painelAjuste->edtNovoReal()->text() : m_painelAjuste->edtNovoEstoque()->text()));
        return;
    }
    // On either failure the method returns with the panel still open, so the values can be
    // corrected and saved again.
    try {
        Produtos::ajustarEstoque(l.item.idProduto, l.item.idCor, l.item.idEstofado, *estoque, *saldo, l.descricao);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    } catch (const std::runtime_error&) {
        showMessage(Produtos::semDireitoAjuste);
        return;
    }
    // The list is reloaded without ReapontarGrid; the line to return to is found below by its
    // three ids instead.
    try {
        carregarLista();
        aplicarOrdem();
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Back on the line adjusted.
    const int ajustada = modelo()->procurarLinha([this, &l](int r) {
        return modelo()->inteiro(r, kId) == l.item.idProduto && modelo()->inteiro(r, "ID_COR") == l.item.idCor
               && modelo()->inteiro(r, "ID_ESTOFADO") == l.item.idEstofado;
    });
    // If the adjusted line is no longer listed, the selection is left where the reload put it.
    if (ajustada >= 0)
        grade()->selectRow(ajustada);
    aplicarPermissoes();
    showMessage(Produtos::estoqueAtualizado);
    m_painelAjuste->fechar();
    grade()->setFocus();
}

// ------------------------------------------------------------------ new, alter, view, delete

void TFrmProdutos::Escolher()
{
    const int r = linhaAtual();
    // With no current line, a double click or Enter does nothing.
    if (r < 0)
        return;
    if (m_consulta) {
        // The code is "P" followed by the key: key 12 gives "P12".
        codigoEscolhido = QStringLiteral("P") + QString::number(modelo()->inteiro(r, kId));
        accept();
        return;
    }
    Ver();
}

bool TFrmProdutos::abrirEditor()
{
    // A branch store neither adds nor alters products.
    if (ehFilial() && OP != QLatin1String("V"))
        return false;
    LinhaProduto linha;
    // Insert ("I") starts from an empty LinhaProduto; the other modes load the current row's
    // product from the database.
    if (OP != QLatin1String("I")) {
        const int r = linhaAtual();
        if (r < 0)
            return false;
        const int id = modelo()->inteiro(r, kId);
        if (Produtos::ehPadrao(id)) {
            showMessage(Produtos::impossivelAlterar);
            return false;
        }
        try {
            const std::optional<LinhaProduto> l = Produtos::ler(id);
            // A product that can't be read opens no editor and shows no message.
            if (!l)
                return false;
            linha = *l;
        } catch (const SqlError& e) {
            showError(e.message());
            return false;
        }
    }
    TFrmCadProdutos editor(OP, linha, this);
    // A new product joins the "Produto:" filter at once.
    connect(&editor, &EditorVinculos::incluido, this, [this] {
        // The filter is refreshed only if it was already filled; otherwise it is filled fresh when
        // the colour view is first opened.
        if (m_filtrosCarregados)
            carregarFiltros();
    });
    openModal(&editor);
    // "No" after a new product: the list stands on it.
    if (editor.incluidos() > 0)
        Aux = QString::number(editor.ultimoIncluido());
    // Returns true when the editor was confirmed or added at least one product, even if it was
    // then left with "No".
    return editor.confirmado() || editor.incluidos() > 0;
}

bool TFrmProdutos::excluirRegistro(int linha)
{
    if (ehFilial())
        return false;
    const int id = modelo()->inteiro(linha, kId);
    if (Produtos::ehPadrao(id)) {
        showMessage(Produtos::impossivelExcluir);
        return false;
    }
    // Nothing is deleted unless the user answers yes.
    if (!askYesNo(Produtos::perguntaExcluir))
        return false;
    Produtos::excluir(id, modelo()->texto(linha, kDescricao));
    showMessage(Produtos::excluido);
    return true;
}

// ------------------------------------------------------------------ keys

void TFrmProdutos::procurarInicial(const QString& letra)
{
    // The first row, in the grid's current order, whose description starts with the letter,
    // ignoring case: "s" finds "SOFA". When no row matches, the selection stays.
    const int r = modelo()->procurarLinha(
        [this, &letra](int r) { return modelo()->texto(r, kDescricao).startsWith(letra, Qt::CaseInsensitive); });
    if (r >= 0) {
        grade()->selectRow(r);
        grade()->scrollTo(modelo()->index(r, 0));
    }
}

bool TFrmProdutos::eventFilter(QObject* o, QEvent* e)
{
    auto* w = qobject_cast<QWidget*>(o);
    const bool minhaCaixa = o == Edit2 || o == cbCor || o == cbEstofado || o == cbProduto
        || (m_painelAjuste && (o == m_painelAjuste->edtNovoReal() || o == m_painelAjuste->edtNovoEstoque()));
    // 'E' colours a box when it gains focus and 'S' when it loses focus.
    if (minhaCaixa && e->type() == QEvent::FocusIn)
        ColorirEdit(w, u'E');
    else if (minhaCaixa && e->type() == QEvent::FocusOut)
        ColorirEdit(w, u'S');

    if (o == edtFiltro()) {
        // The price radios: no thousands points while typing, '#,##0.00' when left.
        const int opcao = filtroEscolhido();
        const bool valor = opcao == int(Campo::ValorVenda) || opcao == int(Campo::ValorVarejo);
        // On entering, "1.234,50" becomes "1234,50". On leaving, a value Money::parse can't read
        // is left as typed.
        if (valor && e->type() == QEvent::FocusIn) {
            QString t = edtFiltro()->text();
            t.remove(u'.');
            t.remove(u'-');
            t.remove(u'/');
            edtFiltro()->setText(t);
        } else if (valor && e->type() == QEvent::FocusOut) {
            const std::optional<Money> m = Money::parse(edtFiltro()->text());
            if (m)
                edtFiltro()->setText(m->format());
        }
        // Events for the search box always go on to ListForm, after any reformatting.
        return ListForm::eventFilter(o, e);
    }

    if (e->type() != QEvent::KeyPress)
        return ListForm::eventFilter(o, e);
    auto* k = static_cast<QKeyEvent*>(e);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    // Enter in the quick search is consumed and moves the focus to the grid.
    if (o == Edit2 && enter) {
        grade()->setFocus();
        return true;
    }
    // Only Shift is allowed as a modifier, so Shift+A reaches the jump as "A". Keys with no single
    // printable text, such as the arrows, go on to ListForm.
    if (o == grade() && !enter && k->key() != Qt::Key_Escape && (k->modifiers() & ~Qt::ShiftModifier) == Qt::NoModifier) {
        const QString letra = k->text();
        if (letra.size() == 1 && letra.at(0).isPrint() && !letra.at(0).isSpace()) {
            procurarInicial(letra);
            // The key is consumed, so the grid's own key handling does not also act on it.
            return true;
        }
    }
    return ListForm::eventFilter(o, e);
}

void registrarTelasProdutos()
{
    // Each window is created with the widget it is given as its parent.
    registrarTela(QStringLiteral("TFrmProdutos"), [](QWidget* p) { return new TFrmProdutos(p); });
}
