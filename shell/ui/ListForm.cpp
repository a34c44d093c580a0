/*
 * Builds a list dialog once through montar: a menu bar and a button bar wired to the same slots,
 * an optional filter panel laid out by FlowLayout, and a grid over a RowModel. On the first Polish
 * the button bar is split into rows when it is wider than the screen; on the first show the saved
 * sort choice is restored, the list is loaded and the rights are applied. Every action that
 * reloads the list brackets the load with ReapontarGrid, which stores a key in Aux before the load
 * and selects it after. Each load runs prepararOrdem, then carregarLista or pesquisar, then
 * aplicarOrdem, and a SqlError is shown rather than passed on.
 */
#include "ListForm.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "FlowLayout.h"
#include "OrdemTela.h"
#include "Permissoes.h"
#include "Sessao.h"

#include <QAction>
#include <QScreen>
#include <QGuiApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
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

// Keys of the filter edit: Enter searches, Esc closes the panel, Up and Down move between
// the choices without wrapping.
class TeclasFiltro : public QObject {
public:
    TeclasFiltro(QObject* parent, std::function<void()> buscar, std::function<void()> fechar, std::function<void(int)> mover)
        : QObject(parent), m_buscar(std::move(buscar)), m_fechar(std::move(fechar)), m_mover(std::move(mover))
    {
    }
    // Returning true consumes the key, so the line edit and the dialog never see it: Enter does
    // not also press a default button and Esc does not reject the whole dialog. Every other key
    // and event goes on as usual.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter: m_buscar(); return true;
        case Qt::Key_Escape: m_fechar(); return true;
        // Only a step is passed here; moverFiltro decides whether that step lands on a choice.
        case Qt::Key_Down: m_mover(+1); return true;
        case Qt::Key_Up: m_mover(-1); return true;
        default: return false;
        }
    }

private:
    std::function<void()> m_buscar, m_fechar;
    std::function<void(int)> m_mover;
};

// With autoDefault off, a button never becomes the dialog's default button when it takes focus, so
// Enter in the filter box reaches TeclasFiltro and no button fires by accident.
QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

} // namespace

// With ActionsContextMenu the grid's own action list becomes its right-click menu. The actions and
// their connections belong to the grid and go with it, and each lambda holds its own copy of
// mostrar.
void menuMostrarTodos(QAbstractItemView* grade, std::function<void(bool porCodigo)> mostrar)
{
    grade->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* porCodigo = new QAction(QStringLiteral("Mostrar Todos  - Organizar Por Código"), grade);
    porCodigo->setObjectName(QStringLiteral("actMostrarPorCodigo"));
    QObject::connect(porCodigo, &QAction::triggered, grade, [mostrar] { mostrar(true); });
    auto* porNome = new QAction(QStringLiteral("Mostrar Todos  - Organizar Por Ordem Alfabética"), grade);
    porNome->setObjectName(QStringLiteral("actMostrarPorNome"));
    QObject::connect(porNome, &QAction::triggered, grade, [mostrar] { mostrar(false); });
    grade->addAction(porCodigo);
    grade->addAction(porNome);
}

ListForm::ListForm(const QString& nome, const QString& titulo, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(nome);
    setWindowTitle(titulo);
    // Closing only hides the dialog, so whoever opened it still owns it and can show it again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(900, 600);
}

void ListForm::montar(const QList<ColunaGrade>& colunas, const QString& campoChave, const TextosLista& textos,
                      const QList<OpcaoOrdem>& ordens, const QString& colunaOrdem,
                      const QList<OpcaoFiltro>& filtros, int tamanhoFiltro, bool filtroMaiusculas)
{
    m_campoChave = campoChave;
    m_ordens = ordens;
    m_colunaOrdem = colunaOrdem;

    m_layout = new QVBoxLayout(this);

    // Menu: the first item is inert, the others carry the keys.
    auto* menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    auto* atalhos = menu->addAction(QStringLiteral("ATALHOS:"));
    atalhos->setEnabled(false);
    // Each action is added to the dialog as well as to the menu, so its key works from any control
    // in the window.
    auto acao = [&](const QString& nome, const QString& texto, const QKeySequence& tecla, auto slot) {
        auto* a = new QAction(texto, this);
        a->setObjectName(nome);
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        menu->addAction(a);
        addAction(a);
        return a;
    };
    // The buttons and the keys call the same slots. The slots check whether their button is
    // enabled, and aplicarPermissoes disables the button and its action together, so a denied
    // right blocks both ways in.
    m_actIncluir = acao(QStringLiteral("actIncluir"), textos.menuIncluir, QKeySequence(Qt::Key_F2), &ListForm::Incluir);
    m_actAlterar = acao(QStringLiteral("actAlterar"), textos.menuAlterar, QKeySequence(Qt::Key_Insert), &ListForm::Alterar);
    m_actExcluir = acao(QStringLiteral("actExcluir"), textos.menuExcluir, QKeySequence(Qt::Key_Delete), &ListForm::Excluir);
    if (!filtros.isEmpty())
        acao(QStringLiteral("actFiltros"), textos.menuFiltros, QKeySequence(Qt::Key_F3), &ListForm::Filtros);
    if (!textos.imprimir.isEmpty())
        acao(QStringLiteral("actImprimir"), textos.menuImprimir, QKeySequence(Qt::CTRL | Qt::Key_I), &ListForm::Imprimir);
    acao(QStringLiteral("actSair"), textos.menuSair, QKeySequence(Qt::CTRL | Qt::Key_X), &ListForm::Sair);
    m_layout->setMenuBar(menu);

    m_botoes = new QHBoxLayout;
    m_btnIncluir = botao(this, QStringLiteral("btnIncluir"), textos.incluir);
    m_btnAlterar = botao(this, QStringLiteral("btnAlterar"), textos.alterar);
    m_btnExcluir = botao(this, QStringLiteral("btnExcluir"), textos.excluir);
    connect(m_btnIncluir, &QPushButton::clicked, this, &ListForm::Incluir);
    connect(m_btnAlterar, &QPushButton::clicked, this, &ListForm::Alterar);
    connect(m_btnExcluir, &QPushButton::clicked, this, &ListForm::Excluir);
    m_botoes->addWidget(m_btnIncluir);
    m_botoes->addWidget(m_btnAlterar);
    m_botoes->addWidget(m_btnExcluir);
    if (!filtros.isEmpty()) {
        auto* b = botao(this, QStringLiteral("btnFiltros"), textos.filtros);
        connect(b, &QPushButton::clicked, this, &ListForm::Filtros);
        m_botoes->addWidget(b);
    }
    if (!textos.imprimir.isEmpty()) {
        auto* b = botao(this, QStringLiteral("btnImprimir"), textos.imprimir);
        connect(b, &QPushButton::clicked, this, &ListForm::Imprimir);
        m_botoes->addWidget(b);
    }
    // The stretch pushes the sort choice and Sair to the right end of the bar.
    m_botoes->addStretch();
    if (!ordens.isEmpty()) {
        auto* lbl = new QLabel(QStringLiteral("Ordem de Dados"), this);
        lbl->setObjectName(QStringLiteral("lblOrdem"));
        m_cbOrdem = new QComboBox(this);
        m_cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
        for (const OpcaoOrdem& o : ordens)
            m_cbOrdem->addItem(o.titulo);
        // Connected after the items are added: adding the first item to an empty combo makes it
        // current, which would otherwise sort the list and save the order before anything is
        // loaded.
        connect(m_cbOrdem, &QComboBox::currentIndexChanged, this, &ListForm::ordemEscolhida);
        m_botoes->addWidget(lbl);
        m_botoes->addWidget(m_cbOrdem);
    }
    auto* sair = botao(this, QStringLiteral("btnSair"), textos.sair);
    connect(sair, &QPushButton::clicked, this, &ListForm::Sair);
    m_botoes->addWidget(sair);
    m_layout->addLayout(m_botoes);

    // Filter panel, hidden until asked for: the choices go on to as many lines as the
    // window's width needs, the search box after them taking the rest of its line.
    if (!filtros.isEmpty()) {
        m_pnlFiltros = new QFrame(this);
        m_pnlFiltros->setObjectName(QStringLiteral("pnlFiltros"));
        m_pnlFiltros->setFrameShape(QFrame::StyledPanel);
        auto* fl = new FlowLayout(m_pnlFiltros);
        fl->setUltimoAteOFim(true);
        auto* titulo = new QLabel(QStringLiteral("Filtros:"), m_pnlFiltros);
        titulo->setObjectName(QStringLiteral("lblFiltros"));
        fl->addWidget(titulo);
        for (int i = 0; i < filtros.size(); ++i) {
            auto* rb = new QRadioButton(filtros[i].titulo, m_pnlFiltros);
            rb->setObjectName(filtros[i].nome);
            // i is captured by value, so each radio button selects its own choice. m_radios keeps
            // the same order as filtros, which is what filtroEscolhido and moverFiltro count on.
            connect(rb, &QRadioButton::clicked, this, [this, i] { escolherFiltro(i); });
            m_radios << rb;
            fl->addWidget(rb);
        }
        auto* busca = new QWidget(m_pnlFiltros);
        busca->setObjectName(QStringLiteral("pnlBusca"));
        m_linhaBusca = new QHBoxLayout(busca);
        m_linhaBusca->setContentsMargins(0, 0, 0, 0);
        m_edtFiltro = new QLineEdit(busca);
        m_edtFiltro->setObjectName(QStringLiteral("edtFiltro"));
        m_edtFiltro->setMaxLength(tamanhoFiltro);
        // Sixteen widths of "M" keep the box usable when the search row shares a line with the
        // choices.
        m_edtFiltro->setMinimumWidth(m_edtFiltro->fontMetrics().horizontalAdvance(QLatin1Char('M')) * 16);
        if (filtroMaiusculas)
            connect(m_edtFiltro, &QLineEdit::textEdited, this, [this](const QString& t) {
                const int pos = m_edtFiltro->cursorPosition();
                m_edtFiltro->setText(t.toUpper());
                m_edtFiltro->setCursorPosition(pos);
            });
        m_linhaBusca->addWidget(m_edtFiltro, 1);
        auto* localizar = botao(busca, QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"));
        connect(localizar, &QPushButton::clicked, this, &ListForm::buscar);
        m_linhaBusca->addWidget(localizar);
        auto* fechar = botao(busca, QStringLiteral("btnFecharFiltros"), QStringLiteral("x"));
        fechar->setToolTip(QStringLiteral("Cancelar"));
        // This closes the panel without searching and keeps the current list.
        connect(fechar, &QPushButton::clicked, m_pnlFiltros, &QWidget::hide);
        m_linhaBusca->addWidget(fechar);
        fl->addWidget(busca);
        // The filter object is a child of the form, so it is deleted with the form.
        m_edtFiltro->installEventFilter(new TeclasFiltro(
            this, [this] { buscar(); }, [this] { m_pnlFiltros->hide(); },
            [this](int passo) { moverFiltro(passo); }));
        m_pnlFiltros->hide();
        m_layout->addWidget(m_pnlFiltros);
    }

    m_modelo = new RowModel(this);
    m_modelo->setColunas(colunas);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("dbgPrin"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setSectionsClickable(true);
    // Titles in their plain font when a row is chosen (a bold title would be cut).
    m_grade->horizontalHeader()->setHighlightSections(false);
    // Widths come from the model's column list, in the same order the model exposes its columns.
    for (int c = 0; c < colunas.size(); ++c)
        m_grade->setColumnWidth(c, m_modelo->colunas()[c].largura);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // The key is read before sorting because the row under the cursor changes with the order. It
    // is selected again only when OrdenaDataSetGrid reports that it sorted.
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        const QString chave = chaveAtual();
        if (m_modelo->OrdenaDataSetGrid(c))
            selecionarChave(chave);
    });
    connect(m_grade, &QTableView::doubleClicked, this, [this] { Ver(); });
    m_layout->addWidget(m_grade, 1);

    aplicarHabitos(this, false);
}

bool ListForm::event(QEvent* e)
{
    // Before the form is laid out for the first time (the opener polishes it before it fits
    // it to the screen).
    if (e->type() == QEvent::Polish && !m_barraRepartida) {
        m_barraRepartida = true;
        repartirBarra();
    }
    return QDialog::event(e);
}

void ListForm::repartirBarra()
{
    // A form not yet placed on a screen measures against the primary screen, and without any
    // screen the bar stays as built.
    QScreen* tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela || !m_botoes)
        return;
    const QMargins margens = m_layout->contentsMargins();
    // Room for the bar: the screen less the window's frame and the form's margins.
    const int cabe = tela->availableGeometry().width() - 16 - margens.left() - margens.right();
    if (m_botoes->sizeHint().width() <= cabe)
        return;
    // The bar's pieces in order, a caption kept with the box it names; stretches dropped.
    QList<QList<QLayoutItem*>> pecas;
    bool juntarAoSeguinte = false;
    while (m_botoes->count() > 0) {
        QLayoutItem* it = m_botoes->takeAt(0);
        if (it->spacerItem()) {
            delete it;
            continue;
        }
        if (juntarAoSeguinte && !pecas.isEmpty())
            pecas.last().append(it);
        else
            pecas.append({it});
        QWidget* w = it->widget();
        // A label or check box is joined with the item that follows it, so a caption never ends
        // one row while its box starts the next.
        juntarAoSeguinte = w && (qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w));
    }
    const int espaco = std::max(0, m_botoes->spacing());
    const int indice = m_layout->indexOf(m_botoes);
    QHBoxLayout* linha = m_botoes;
    int largura = 0;
    int novas = 0;
    // Pieces are placed greedily. With 500 of room and pieces 200, 200 and 150, the first row
    // takes 400, and the third piece would make 550, so it opens a new row. A piece wider than the
    // room still goes on an empty row, so no row is ever left empty.
    for (const QList<QLayoutItem*>& peca : pecas) {
        int w = 0;
        for (QLayoutItem* it : peca)
            w += it->sizeHint().width() + espaco;
        if (largura > 0 && largura + w > cabe) {
            linha->addStretch();
            linha = new QHBoxLayout;
            // New rows go straight after the bar in the form's layout (indice + 1, indice + 2 and
            // so on), above the filter panel and the grid.
            m_layout->insertLayout(indice + ++novas, linha);
            largura = 0;
        }
        for (QLayoutItem* it : peca)
            linha->addItem(it);
        largura += w;
    }
    // The closing stretch of each row keeps its buttons packed to the left.
    linha->addStretch();
}

void ListForm::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The property is set and never cleared, so the load runs only on the first show. m_iniciando
    // also stops a show that comes while the load is running; any later show only runs the base
    // handler.
    if (m_iniciando || property("orvAberta").toBool())
        return;
    setProperty("orvAberta", true);
    m_iniciando = true;
    aplicarFundo(this);
    try {
        if (m_cbOrdem && !m_colunaOrdem.isEmpty()) {
            const int salvo = OrdenarTela(m_colunaOrdem, Sessao::atual().usuario);
            // The blocker keeps the restored choice from running ordemEscolhida, which would sort
            // the list and save the same order again. A saved index that is out of range falls
            // back to the first order.
            const QSignalBlocker b(m_cbOrdem);
            m_cbOrdem->setCurrentIndex(salvo >= 0 && salvo < m_cbOrdem->count() ? salvo : 0);
        }
        prepararOrdem();
        carregarLista();
        aplicarOrdem();
        if (m_modelo->rowCount() > 0)
            m_grade->selectRow(0);
    } catch (const SqlError& err) {
        showError(err.message());
    }
    // This runs even when the load failed, so the buttons still match an empty list.
    aplicarPermissoes();
    m_iniciando = false;
    m_grade->setFocus();
    // Asked for as the list comes up (the system gives it once the window is on screen), so
    // the first key typed goes to the list and its shortcuts.
    activateWindow();
}

void ListForm::prepararOrdem()
{
    if (!m_cbOrdem)
        return;
    const int i = m_cbOrdem->currentIndex();
    if (i < 0 || i >= m_ordens.size())
        return;
    // A field the grid does not show gives -1, and then the list opens in its own order.
    const int col = m_modelo->colunaDoCampo(m_ordens[i].campo);
    if (col >= 0)
        m_modelo->ordenarAoAbrir(col);
}

void ListForm::aplicarOrdem()
{
    if (!m_cbOrdem)
        return;
    const int i = m_cbOrdem->currentIndex();
    if (i < 0 || i >= m_ordens.size())
        return;
    const int col = m_modelo->colunaDoCampo(m_ordens[i].campo);
    // OrdenaDataSetGrid is skipped when the model reports it is already sorted by that column,
    // which is the case after prepararOrdem opened it that way.
    if (col >= 0 && m_modelo->colunaOrdenada() != col)
        m_modelo->OrdenaDataSetGrid(col);
}

void ListForm::ordemEscolhida(int indice)
{
    if (indice < 0 || indice >= m_ordens.size())
        return;
    // The key is read before sorting so the same record stays selected afterwards; if the field is
    // not in the grid, the order is left alone but the choice is still saved.
    const QString chave = chaveAtual();
    const int col = m_modelo->colunaDoCampo(m_ordens[indice].campo);
    if (col >= 0)
        m_modelo->OrdenaDataSetGrid(col);
    selecionarChave(chave);
    if (!m_colunaOrdem.isEmpty()) {
        try {
            // The choice is saved per user under m_colunaOrdem. That is the same pair showEvent
            // reads back with OrdenarTela.
            SalvarOrdemTela(m_colunaOrdem, Sessao::atual().usuario, indice);
        } catch (const SqlError& err) {
            showError(err.message());
        }
    }
}

void ListForm::aplicarPermissoes()
{
    // Whether the list has rows goes to PermissaoTela, so the rights can differ on an empty list.
    const PermissoesTela p = PermissaoTela(m_modelo->rowCount() > 0);
    m_btnIncluir->setEnabled(p.incluir);
    m_actIncluir->setEnabled(p.incluir);
    m_btnAlterar->setEnabled(p.alterar);
    m_actAlterar->setEnabled(p.alterar);
    m_btnExcluir->setEnabled(p.excluir);
    m_actExcluir->setEnabled(p.excluir);
}

int ListForm::linhaAtual() const
{
    const QModelIndex i = m_grade->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QString ListForm::chaveAtual() const
{
    const int r = linhaAtual();
    return r < 0 ? QString() : m_modelo->valor(r, m_campoChave).toString();
}

bool ListForm::selecionarChave(const QString& chave)
{
    const int r = m_modelo->linhaDaChave(m_campoChave, chave);
    if (r < 0) {
        if (m_modelo->rowCount() > 0)
            m_grade->selectRow(0);
        return false;
    }
    m_grade->selectRow(r);
    m_grade->scrollTo(m_modelo->index(r, 0));
    return true;
}

void ListForm::ReapontarGrid(const QString& param)
{
    if (param == QLatin1String("AntesAbrir")) {
        // An empty Aux is required, so a key already chosen by "Exclusao" is not replaced by the
        // row about to be deleted.
        if (Aux.isEmpty())
            Aux = chaveAtual();
    } else if (param == QLatin1String("DepoisAbrir")) {
        // Aux is cleared once it has been used, so the next AntesAbrir stores a fresh key.
        selecionarChave(Aux);
        Aux.clear();
    } else if (param == QLatin1String("Exclusao")) {
        const int r = linhaAtual();
        // On the last row read of a streamed list, the next one is still to be read.
        if (r >= 0 && r + 1 >= m_modelo->rowCount() && m_modelo->canFetchMore())
            m_modelo->fetchMore();
        // With rows 0 to 9 and row 4 current, Aux takes the key of row 5. On row 9, a streamed
        // list first reads more rows, and row 10 is used if it arrived. Otherwise Aux keeps the
        // row's own key; once that row is deleted it is not found, and selecionarChave falls back
        // to the first row.
        if (r >= 0 && r + 1 < m_modelo->rowCount())
            Aux = m_modelo->valor(r + 1, m_campoChave).toString();
        else
            Aux = chaveAtual();
    }
}

void ListForm::reabrir()
{
    ReapontarGrid(QStringLiteral("AntesAbrir"));
    recarregarNaChaveLembrada();
}

void ListForm::ativarMostrarTodos(std::function<void(bool porCodigo)> ordenar)
{
    m_ordenarTodos = std::move(ordenar);
    menuMostrarTodos(m_grade, [this](bool porCodigo) { MostrarTodos(porCodigo); });
}

void ListForm::MostrarTodos(bool porCodigo)
{
    if (m_ordenarTodos)
        m_ordenarTodos(porCodigo);
    try {
        carregarLista();
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (m_modelo->rowCount() > 0)
        m_grade->selectRow(0);
    aplicarPermissoes();
}

void ListForm::recarregarNaChaveLembrada()
{
    try {
        prepararOrdem();
        carregarLista();
        aplicarOrdem();
    } catch (const SqlError& err) {
        showError(err.message());
    }
    ReapontarGrid(QStringLiteral("DepoisAbrir"));
    aplicarPermissoes();
}

void ListForm::Incluir()
{
    if (!m_btnIncluir->isEnabled())
        return;
    // OP is cleared when the editor is cancelled, but the list is reopened either way, on the row
    // that was current.
    OP = QStringLiteral("I");
    if (!abrirEditor())
        OP.clear();
    reabrir();
}

void ListForm::Alterar()
{
    if (!m_btnAlterar->isEnabled() || linhaAtual() < 0)
        return;
    // A confirmed editor leaves OP set, so after a confirmed Ver an Alterar still passes "V" to
    // the editor.
    if (OP != QLatin1String("V"))
        OP = QStringLiteral("A");
    if (!abrirEditor())
        OP.clear();
    reabrir();
}

void ListForm::Ver()
{
    if (linhaAtual() < 0)
        return;
    OP = QStringLiteral("V");
    if (!abrirEditor())
        OP.clear();
    reabrir();
}

void ListForm::Excluir()
{
    const int r = linhaAtual();
    if (!m_btnExcluir->isEnabled() || r < 0)
        return;
    // The next row's key is stored before the delete, while the row to delete is still in the
    // list.
    ReapontarGrid(QStringLiteral("Exclusao"));
    bool excluido = false;
    try {
        excluido = excluirRegistro(r);
    } catch (const RegistroAusente& err) {
        // Changed or deleted at another workstation: nothing was deleted; the list catches up.
        showError(err.message());
        // Aux is cleared so that reabrir's AntesAbrir stores the current key instead of the next
        // row's.
        Aux.clear();
        reabrir();
        return;
    } catch (const SqlError& err) {
        showError(err.message());
    }
    // Nothing was deleted, either because it was refused or because of a SqlError. The stored key
    // is dropped so it cannot steer a later reopen, and the list is not reloaded.
    if (!excluido) {
        Aux.clear();
        return;
    }
    recarregarNaChaveLembrada();
}

void ListForm::Filtros()
{
    if (!m_pnlFiltros)
        return;
    m_pnlFiltros->show();
    // Each opening of the panel starts over on the initial choice with an empty box.
    escolherFiltro(m_filtroInicial);
}

void ListForm::Imprimir()
{
    imprimir();
}

int ListForm::filtroEscolhido() const
{
    for (int i = 0; i < m_radios.size(); ++i)
        if (m_radios[i]->isChecked())
            return i;
    return -1;
}

void ListForm::moverFiltro(int passo)
{
    // With no choice checked, -1 + 1 selects the first choice, and -1 - 1 = -2 does nothing.
    const int i = filtroEscolhido() + passo;
    if (i >= 0 && i < m_radios.size())
        escolherFiltro(i);
}

void ListForm::escolherFiltro(int i)
{
    if (i < 0 || i >= m_radios.size())
        return;
    m_radios[i]->setChecked(true);
    // A new choice always starts with an empty box.
    m_edtFiltro->clear();
    m_edtFiltro->setFocus();
}

void ListForm::buscar()
{
    const int opcao = filtroEscolhido();
    // The choice and the text are read before anything reloads, and surrounding spaces are
    // dropped.
    const QString texto = m_edtFiltro->text().trimmed();
    ReapontarGrid(QStringLiteral("AntesAbrir"));
    try {
        prepararOrdem();
        pesquisar(opcao, texto);
        aplicarOrdem();
    } catch (const SqlError& err) {
        showError(err.message());
    }
    // The panel closes even when the search failed.
    m_pnlFiltros->hide();
    // On the same record when the search still lists it, else on the first row.
    ReapontarGrid(QStringLiteral("DepoisAbrir"));
    aplicarPermissoes();
    m_grade->setFocus();
}
