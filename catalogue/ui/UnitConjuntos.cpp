/*
 * Runs the set list: a list screen that shows the sets with their stock, searches them, opens the
 * set editor, deletes, and switches to a colour/fabric view where one stock row's counters are
 * adjusted. The constructor builds the grid and the search filters, and montarExtras adds the mode
 * checkbox, the colour combos and the adjustment panel. The first showEvent reads OP and the
 * user's rights before anything loads. carregarLista picks the rows from whichever of three states
 * is active: the colour/fabric view with its combo keys, a remembered search in m_busca, or the
 * plain list. The adjustment copies a row into the panel when it opens, writes it in SalvarAjuste,
 * reloads, and selects the same row again.
 */
#include "UnitConjuntos.h"

#include "Conjuntos.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Estoque.h"
#include "PainelAjusteEstoque.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCadConjuntos.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace RegistroConjuntos;

namespace {

// Object names of the filter radio buttons; the position of each name is the search option passed
// to pesquisar and restored by restaurarFiltro, which is why both clamp their index to 0..4.
const char* const nomesFiltros[] = {"rbCodigo", "rbReferencia", "rbDescricao", "rbValorAtacado", "rbValorVarejo"};

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Without this the button would become the dialog's default when focused, and Enter in the
    // grid or the filter box would press it.
    b->setAutoDefault(false);
    return b;
}

QLabel* rotulo(QWidget* pai, const QString& texto, const QString& nome = {})
{
    auto* l = new QLabel(texto, pai);
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

// Fills a look-up combo: the empty entry (0), then "key / name"; keeps the chosen key.
void preencherCombo(QComboBox* cb, const QString& vazio, Sql q, const QString& campoId, const QString& campoNome)
{
    // The key is read before clear(), since clearing loses the selection; an empty combo gives an
    // invalid QVariant, so the key is 0.
    const int antes = cb->currentData().toInt();
    // Blocking the signals keeps clear() and the refill from firing filtroCorMudou and reloading
    // the list once for each item added.
    const QSignalBlocker b(cb);
    cb->clear();
    cb->addItem(vazio, 0);
    while (q.next())
        cb->addItem(QString::number(q.integer(campoId)) + QStringLiteral(" / ") + q.text(campoNome), q.integer(campoId));
    const int i = cb->findData(antes);
    // The key chosen before is looked up among the new items; a key that is gone (for example a
    // deleted set 7) gives -1, and the combo falls back to the empty entry at index 0.
    cb->setCurrentIndex(i >= 0 ? i : 0);
}

} // namespace

TFrmConjuntos::TFrmConjuntos(QWidget* parent)
    : ListForm(QStringLiteral("FrmConjuntos"), QStringLiteral("Conjuntos"), parent)
{
    const LegendasEstoque legendas = Estoque::legendasConjuntos();
    TextosLista t;
    t.incluir = QStringLiteral("Novo Conjunto");
    t.alterar = QStringLiteral("Alterar Conjunto");
    t.excluir = QStringLiteral("Excluir Conjunto");
    t.menuIncluir = QStringLiteral("|| Novo Conjunto  - (F2) ||");
    t.menuAlterar = QStringLiteral("|| Alterar Conjunto - (Insert) ||");
    t.menuExcluir = QStringLiteral("|| Excluir Conjunto - (Delete) ||");
    // The sort combo's items name the column they sort by.
    montar({{"ID_CONJUNTO", "Código", ColunaGrade::Inteiro, 60},
            {"REFERENCIA", "Ref.", ColunaGrade::Texto, 50},
            {"DESCRICAO", "Descrição", ColunaGrade::Texto, 300},
            {"COR_CONJUNTO", "Cor 1", ColunaGrade::Texto, 110},
            {"COR_ESTOFADO", "Cor 2", ColunaGrade::Texto, 110},
            {"ESTOQUE", legendas.estoque, ColunaGrade::Inteiro, 80},
            {"SALDO", legendas.saldo, ColunaGrade::Inteiro, 70},
            {"VALOR_VENDA", "Valor Atacado", ColunaGrade::Dinheiro, 100},
            {"VALOR_VAREJO", "Valor Varejo", ColunaGrade::Dinheiro, 100},
            {"AVISAR", "Avisar Restando", ColunaGrade::Inteiro, 100},
            // Kept for the editor and the adjustment; not shown.
            {"ID_COR", "ID_COR", ColunaGrade::Inteiro, 0},
            {"ID_ESTOFADO", "ID_ESTOFADO", ColunaGrade::Inteiro, 0},
            {"SIT_TRIBUT", "SIT_TRIBUT", ColunaGrade::Texto, 0}},
           QStringLiteral("ID_CONJUNTO"), t,
           {{"Código", "ID_CONJUNTO"},
            {"Referência", "REFERENCIA"},
            {"Descrição", "DESCRICAO"},
            {"Cor", "COR_CONJUNTO"},
            {"Estofado", "COR_ESTOFADO"},
            {"Qtd. Acabada", "SALDO"},
            {"Valor Atacado", "VALOR_VENDA"},
            {"Valor Varejo", "VALOR_VAREJO"}},
           QStringLiteral("ORD_CONJUNTOS"),
           // In the order the arrow keys move through them.
           {{nomesFiltros[0], tituloBusca(RegistroConjuntos::Busca::Codigo)},
            {nomesFiltros[1], tituloBusca(RegistroConjuntos::Busca::Referencia)},
            {nomesFiltros[2], tituloBusca(RegistroConjuntos::Busca::Descricao)},
            {nomesFiltros[3], tituloBusca(RegistroConjuntos::Busca::ValorAtacado)},
            {nomesFiltros[4], tituloBusca(RegistroConjuntos::Busca::ValorVarejo)}},
           20, true);
    // These columns already have width 0, and they are also hidden explicitly so they stay hidden
    // and can't be dragged open.
    for (const char* c : {"ID_COR", "ID_ESTOFADO", "SIT_TRIBUT"})
        grade()->setColumnHidden(modelo()->colunaDoCampo(QString::fromLatin1(c)), true);
    edtFiltro()->setObjectName(QStringLiteral("Edit1"));
    // The box is filtered so that a price search can be shown as money (see eventFilter); the
    // panel is filtered so that its Hide records the chosen option.
    edtFiltro()->installEventFilter(this);
    painelFiltros()->installEventFilter(this);
    if (auto* r = painelFiltros()->findChild<QRadioButton*>(QString::fromLatin1(nomesFiltros[0])))
        r->setChecked(true);

    // Filters keep the choice of the last search ("Código" at first).
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnFiltros")))
        connect(b, &QPushButton::clicked, this, &TFrmConjuntos::restaurarFiltro);
    if (auto* a = findChild<QAction*>(QStringLiteral("actFiltros")))
        connect(a, &QAction::triggered, this, &TFrmConjuntos::restaurarFiltro);

    // A line is chosen (or viewed) by a double click or Enter.
    disconnect(grade(), &QTableView::doubleClicked, this, nullptr);
    // The disconnect drops every doubleClicked connection to this form, so EscolherLinha is the
    // only handler for a double click.
    connect(grade(), &QTableView::doubleClicked, this, &TFrmConjuntos::EscolherLinha);

    montarExtras();
}

void TFrmConjuntos::montarExtras()
{
    // "Ajustar Estoque", hidden until the colour/fabric view is on.
    auto* btnFiltros = findChild<QPushButton*>(QStringLiteral("btnFiltros"));
    // The button goes right after "Filtros" in the button bar and stays hidden until
    // modoEstoqueMudou shows it.
    btnAjustarEstoque = botao(this, QStringLiteral("btnAjustarEstoque"), QStringLiteral("Ajustar Estoque"));
    connect(btnAjustarEstoque, &QPushButton::clicked, this, &TFrmConjuntos::AjustarEstoque);
    barraBotoes()->insertWidget(barraBotoes()->indexOf(btnFiltros) + 1, btnAjustarEstoque);
    btnAjustarEstoque->hide();

    // The index is taken once. Inserting the checkbox there pushes the grid down, so +1 and +2
    // place the colour panel and the adjustment panel after the checkbox and still above the grid.
    const int antesDaGrade = layoutPrincipal()->indexOf(grade());

    chkModoEstoque = new QCheckBox(QStringLiteral("Trabalhar no Modelo (\"Controle de Estoque\")"), this);
    chkModoEstoque->setObjectName(QStringLiteral("chkModoEstoque"));
    connect(chkModoEstoque, &QCheckBox::toggled, this, &TFrmConjuntos::modoEstoqueMudou);
    layoutPrincipal()->insertWidget(antesDaGrade, chkModoEstoque);

    // Colour filters of the colour/fabric view.
    pnlCores = new QFrame(this);
    pnlCores->setObjectName(QStringLiteral("pnlCores"));
    pnlCores->setFrameShape(QFrame::StyledPanel);
    auto* cl = new QHBoxLayout(pnlCores);
    cbCor = new QComboBox(pnlCores);
    cbCor->setObjectName(QStringLiteral("cbCor"));
    cbEstofado = new QComboBox(pnlCores);
    cbEstofado->setObjectName(QStringLiteral("cbEstofado"));
    cbConjunto = new QComboBox(pnlCores);
    cbConjunto->setObjectName(QStringLiteral("cbConjunto"));
    cl->addWidget(rotulo(pnlCores, QStringLiteral("Cor 1:")));
    cl->addWidget(cbCor, 1);
    cl->addWidget(rotulo(pnlCores, QStringLiteral("Cor 2:")));
    cl->addWidget(cbEstofado, 1);
    cl->addWidget(rotulo(pnlCores, QStringLiteral("Conjunto:")));
    cl->addWidget(cbConjunto, 2);
    // Any of the three combos reloads the list; preencherCombo and modoEstoqueMudou block these
    // signals while they set the combos themselves.
    for (QComboBox* cb : {cbCor, cbEstofado, cbConjunto})
        connect(cb, &QComboBox::currentIndexChanged, this, &TFrmConjuntos::filtroCorMudou);
    pnlCores->hide();
    layoutPrincipal()->insertWidget(antesDaGrade + 1, pnlCores);

    // The adjustment of one stock row.
    m_painelAjuste = new PainelAjusteEstoque(ConfiguracaoAjuste::conjuntos(), this);
    connect(m_painelAjuste, &PainelAjusteEstoque::salvar, this, &TFrmConjuntos::SalvarAjuste);
    // Closing the panel without saving only returns focus to the grid.
    connect(m_painelAjuste, &PainelAjusteEstoque::fechado, this, [this] { grade()->setFocus(); });
    layoutPrincipal()->insertWidget(antesDaGrade + 2, m_painelAjuste);

    // The shared habits for the controls added here too.
    aplicarHabitos(this, false);
}

void TFrmConjuntos::showEvent(QShowEvent* e)
{
    // The setup runs on the first show only: OP is set by the caller after construction, so it can
    // only be read here.
    if (!m_aberta) {
        m_aberta = true;
        m_consulta = OP == QLatin1String("CONSULTA");
        const bool gerencial = Estoque::mostraGerencial();
        // Without the management right the ESTOQUE column is hidden, and the panel hides its
        // second box to match, so that counter is neither seen nor typed.
        grade()->setColumnHidden(modelo()->colunaDoCampo(QStringLiteral("ESTOQUE")), !gerencial);
        m_painelAjuste->mostrarReal(gerencial);
        try {
            carregarCombos();
        } catch (const SqlError& err) {
            // A failed combo load is reported but doesn't stop the form from opening; the combos
            // then hold only their empty entry.
            showError(err.message());
        }
    }
    ListForm::showEvent(e);
}

void TFrmConjuntos::carregarCombos()
{
    // Colours and fabrics are keyed by ID, sets by ID_CONJUNTO; each combo's entry 0 ("T O D A
    // S"/"T O D O S") stands for no filter.
    preencherCombo(cbCor, QStringLiteral("T O D A S"), cores(), QStringLiteral("ID"), QStringLiteral("COR"));
    preencherCombo(cbEstofado, QStringLiteral("T O D A S"), estofados(), QStringLiteral("ID"), QStringLiteral("COR"));
    preencherCombo(cbConjunto, QStringLiteral("T O D O S"), conjuntos(), QStringLiteral("ID_CONJUNTO"),
                   QStringLiteral("DESCRICAO"));
}

void TFrmConjuntos::carregarLista()
{
    // In the colour/fabric view the key of each combo goes into the filter; 0 comes from the empty
    // entry.
    if (m_modoEstoque) {
        FiltroCores f;
        f.cor = cbCor->currentData().toInt();
        f.estofado = cbEstofado->currentData().toInt();
        f.conjunto = cbConjunto->currentData().toInt();
        modelo()->abrir(listaPorCor(f));
        const bool vazia = modelo()->rowCount() == 0;
        // With no rows there is nothing to adjust, so the button is disabled and the user is told.
        btnAjustarEstoque->setEnabled(!vazia);
        if (vazia)
            showMessage(nenhumItem);
        return;
    }
    // A remembered search is run again when the list reopens. If busca no longer accepts the text,
    // the search is dropped and the full list is shown.
    if (m_busca) {
        const std::optional<ListQuery> l = RegistroConjuntos::busca(static_cast<RegistroConjuntos::Busca>(m_busca->opcao), m_busca->texto);
        if (l) {
            modelo()->abrir(*l);
            return;
        }
        m_busca.reset();
    }
    modelo()->abrir(RegistroConjuntos::lista());
}

void TFrmConjuntos::pesquisar(int opcao, const QString& texto)
{
    // The option is clamped to the five searches: for example 7 becomes 4 and -1 becomes 0.
    const int i = qBound(0, opcao, 4);
    const auto busca = static_cast<RegistroConjuntos::Busca>(i);
    const std::optional<ListQuery> l = RegistroConjuntos::busca(busca, texto);
    // An invalid text leaves the grid and the remembered search as they were.
    if (!l) {
        showMessage(QStringLiteral("'%1' não é um valor válido para %2!").arg(texto, tituloBusca(busca)));
        return;
    }
    modelo()->abrir(*l);
    // Reopening the list (after the editor, a delete) keeps the search.
    if (texto.trimmed().isEmpty())
        m_busca.reset();
    else
        m_busca = BuscaAtiva{i, texto};
    // Every accepted search is logged, including an empty one.
    RegistrarLog(logLocalizou + tituloBusca(busca) + QStringLiteral(" -> ") + texto);
}

bool TFrmConjuntos::opcaoDeValor() const
{
    const int i = filtroEscolhido();
    // Only the two price searches get the money formatting in eventFilter.
    return i == int(RegistroConjuntos::Busca::ValorAtacado) || i == int(RegistroConjuntos::Busca::ValorVarejo);
}

void TFrmConjuntos::restaurarFiltro()
{
    // qBound keeps the array index in range even if m_ultimoFiltro holds a bad value.
    auto* r = painelFiltros()->findChild<QRadioButton*>(QString::fromLatin1(nomesFiltros[qBound(0, m_ultimoFiltro, 4)]));
    if (r)
        r->setChecked(true);
    edtFiltro()->clear();
    edtFiltro()->setFocus();
}

bool TFrmConjuntos::eventFilter(QObject* o, QEvent* e)
{
    if (o == painelFiltros() && e->type() == QEvent::Hide) {
        // When the panel hides, the option then checked is kept for restaurarFiltro; with none
        // checked, -1 becomes 0 ("Código").
        m_ultimoFiltro = qMax(0, filtroEscolhido());
    } else if (o == edtFiltro() && opcaoDeValor()) {
        // A price is typed bare and shown '#,##0.00'.
        if (e->type() == QEvent::FocusIn) {
            QString t = edtFiltro()->text();
            t.remove(u'.');
            t.remove(u'-');
            t.remove(u'/');
            // Points, dashes and slashes are stripped for typing: "1.234,50" becomes "1234,50".
            edtFiltro()->setText(t);
        } else if (e->type() == QEvent::FocusOut) {
            const QString t = edtFiltro()->text().trimmed();
            // Leaving the box empty shows "0,00". A text that Money::parse rejects stays as typed
            // and is refused later by pesquisar.
            if (t.isEmpty())
                edtFiltro()->setText(QStringLiteral("0,00"));
            else if (const std::optional<Money> v = Money::parse(t))
                edtFiltro()->setText(v->format());
        }
    }
    // No event is consumed here; the list framework still gets each one.
    return ListForm::eventFilter(o, e);
}

void TFrmConjuntos::modoEstoqueMudou(bool ligado)
{
    // Every switch starts with all colours, fabrics and sets.
    for (QComboBox* cb : {cbCor, cbEstofado, cbConjunto}) {
        const QSignalBlocker b(cb);
        cb->setCurrentIndex(0);
    }
    m_modoEstoque = ligado;
    // A search from the other view doesn't carry over.
    m_busca.reset();
    btnAjustarEstoque->setVisible(ligado);
    pnlCores->setVisible(ligado);
    m_painelAjuste->hide();
    // The search filters don't apply in the colour/fabric view, so their panel, button and
    // shortcut are hidden or disabled while it is on.
    painelFiltros()->hide();
    if (auto* b = findChild<QPushButton*>(QStringLiteral("btnFiltros")))
        b->setVisible(!ligado);
    if (auto* a = findChild<QAction*>(QStringLiteral("actFiltros")))
        a->setEnabled(!ligado);
    reabrir();
}

void TFrmConjuntos::filtroCorMudou()
{
    // Changes made outside the view (the combos are hidden then) don't reload the list.
    if (!m_modoEstoque)
        return;
    // The open adjustment may belong to a row that the new filter removes, so it is closed before
    // the reload.
    m_painelAjuste->hide();
    reabrir();
}

void TFrmConjuntos::EscolherLinha()
{
    const int r = linhaAtual();
    // With no current row, the double click or Enter does nothing.
    if (r < 0)
        return;
    if (m_consulta) {
        // In 'CONSULTA' mode the chosen set's item code goes to CodProd, and accept() closes the
        // form so the caller can read it.
        CodProd = codigoItem(modelo()->inteiro(r, QStringLiteral("ID_CONJUNTO")));
        accept();
        return;
    }
    Ver();
}

bool TFrmConjuntos::abrirEditor()
{
    LinhaConjunto linha;
    const int r = linhaAtual();
    // In insert mode ("I") the editor starts from an empty LinhaConjunto; any other mode needs a
    // current row and returns false without one.
    if (OP != QLatin1String("I")) {
        if (r < 0)
            return false;
        linha.id = modelo()->inteiro(r, QStringLiteral("ID_CONJUNTO"));
        linha.dados.descricao = modelo()->texto(r, QStringLiteral("DESCRICAO"));
        linha.dados.valorVenda = modelo()->dinheiro(r, QStringLiteral("VALOR_VENDA"));
        linha.dados.valorVarejo = modelo()->dinheiro(r, QStringLiteral("VALOR_VAREJO"));
        linha.dados.avisar = modelo()->inteiro(r, QStringLiteral("AVISAR"));
        linha.dados.referencia = modelo()->texto(r, QStringLiteral("REFERENCIA"));
        linha.dados.sitTribut = modelo()->texto(r, QStringLiteral("SIT_TRIBUT"));
    }
    TFrmCadConjuntos editor(OP, linha, this);
    openModal(&editor);
    // The list goes to the last set entered; the set combo follows what was written.
    if (editor.incluidos() > 0)
        Aux = QString::number(editor.ultimoIncluido());
    // Descriptions or sets may have changed, so the set combo is rebuilt; preencherCombo keeps the
    // chosen key.
    if (editor.confirmado() || editor.incluidos() > 0) {
        try {
            carregarCombos();
        } catch (const SqlError& err) {
            showError(err.message());
        }
    }
    // Cancelling after entering sets still counts as a change, because those sets were written.
    return editor.confirmado() || editor.incluidos() > 0;
}

bool TFrmConjuntos::excluirRegistro(int linha)
{
    if (!askYesNo(perguntaExcluir))
        return false;
    // The key and description are read from the row and handed to excluir before the combos
    // reload, so the set combo no longer lists the deleted set.
    excluir(modelo()->inteiro(linha, QStringLiteral("ID_CONJUNTO")), modelo()->texto(linha, QStringLiteral("DESCRICAO")));
    try {
        carregarCombos();
    } catch (const SqlError& err) {
        showError(err.message());
    }
    showMessage(excluido);
    return true;
}

void TFrmConjuntos::AjustarEstoque()
{
    const int r = linhaAtual();
    // These checks also cover calls from outside the button, for example a shortcut while the
    // button is hidden or disabled.
    if (!m_modoEstoque || btnAjustarEstoque->isHidden() || !btnAjustarEstoque->isEnabled() || r < 0)
        return;
    // The row being adjusted is fixed now: whatever the grid does meanwhile, only it changes.
    AjusteEstoque::LinhaAjuste l;
    // Stock is kept per set, colour and fabric, so the row is identified by all three keys, read
    // from the hidden columns.
    l.item = ItemEstoque::conjunto(modelo()->inteiro(r, QStringLiteral("ID_CONJUNTO")),
                                   modelo()->inteiro(r, QStringLiteral("ID_COR")),
                                   modelo()->inteiro(r, QStringLiteral("ID_ESTOFADO")));
    l.descricao = modelo()->texto(r, QStringLiteral("DESCRICAO"));
    l.cor = modelo()->texto(r, QStringLiteral("COR_CONJUNTO"));
    l.estofado = modelo()->texto(r, QStringLiteral("COR_ESTOFADO"));
    l.estoque = modelo()->inteiro(r, QStringLiteral("ESTOQUE"));
    l.saldo = modelo()->inteiro(r, QStringLiteral("SALDO"));
    m_painelAjuste->abrir(l);
}

void TFrmConjuntos::SalvarAjuste()
{
    const ItemEstoque item = m_painelAjuste->linha().item;
    // A panel that is closed, or that never got a row (idConjunto 0), saves nothing.
    if (!m_painelAjuste->aberto() || item.idConjunto <= 0)
        return;
    // An empty box counts as 0; one that holds no whole number is refused, as on the product
    // list. ESTOQUE is written only by a user who may see it; otherwise it keeps its value
    // (another workstation may be selling).
    const std::optional<int> saldo = m_painelAjuste->novoSaldo();
    std::optional<int> segundo;
    if (Estoque::mostraGerencial())
        segundo = m_painelAjuste->novoEstoque();
    if (!saldo || (Estoque::mostraGerencial() && !segundo)) {
        // The message quotes the box that failed, and the saldo box is checked first: with "abc"
        // in edtNovoEstoque, that text is shown even if edtNovoReal is also bad.
        showMessage(QStringLiteral("'%1' não é um valor válido para Estoque!")
                        .arg(!saldo ? m_painelAjuste->edtNovoEstoque()->text() : m_painelAjuste->edtNovoReal()->text()));
        return;
    }
    try {
        ajustarEstoque(item.idConjunto, item.idCor, item.idEstofado, *saldo, segundo);
    } catch (const SqlError& err) {
        showError(err.message());
        return;
    }
    reabrir();
    // The reload rebuilds the grid, so the adjusted row is found again by its three keys and
    // selected.
    selecionarLinhaEstoque(item);
    showMessage(estoqueAtualizado);
    FecharAjuste();
}

void TFrmConjuntos::FecharAjuste()
{
    m_painelAjuste->fechar();
    grade()->setFocus();
}

void TFrmConjuntos::selecionarLinhaEstoque(const ItemEstoque& item)
{
    // Read on until the line comes.
    const int r = modelo()->procurarLinha([this, &item](int r) {
        // In this view a set appears once for each colour/fabric pair, so all three keys must
        // match; if no row matches, the selection is left as it is.
        return modelo()->inteiro(r, QStringLiteral("ID_CONJUNTO")) == item.idConjunto
               && modelo()->inteiro(r, QStringLiteral("ID_COR")) == item.idCor
               && modelo()->inteiro(r, QStringLiteral("ID_ESTOFADO")) == item.idEstofado;
    });
    if (r >= 0) {
        grade()->selectRow(r);
        grade()->scrollTo(modelo()->index(r, 0));
    }
}

void registrarTelasConjuntos()
{
    // Registers a factory under the class name that builds a new list with the given parent.
    registrarTela(QStringLiteral("TFrmConjuntos"), [](QWidget* p) { return new TFrmConjuntos(p); });
}
