/*
 * Runs one dialog for attaching items to an owner, configured per Seletor. A Configuracao, built
 * once and cached, supplies the object name, title, grid columns, sort options and whether a
 * quantity is asked, and montar builds the widgets from it. The grid lists Vinculos::candidatos
 * for m_dono.chave under the current link kind. Adicionar links the selected row, opening a
 * quantity panel first when configured, then reloads and selects a neighbouring row. The chosen
 * sort index is saved per user under colunaOrdem, and the owner's callbacks hear of each addition
 * and of every close.
 */
#include "UnitVinculo.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "ListForm.h"
#include "OrdemTela.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Nenhuma shows no quantity panel; Fabricacao uses a QuantidadeEdit and Conjunto a plain line edit
// that starts at 0, each with its own error message.
enum class TipoQuantidade { Nenhuma, Fabricacao, Conjunto };

struct Configuracao {
    QString nome;
    QString titulo;
    Vinculo vinculo;
    std::optional<Vinculo> vinculoConjuntos;  // radio buttons "Produtos" / "Conjuntos"
    QList<ColunaGrade> colunas;
    QList<OpcaoOrdem> ordens;
    // Key under which the user's sort choice is read and saved, not a grid column.
    QString colunaOrdem;
    TipoQuantidade quantidade = TipoQuantidade::Nenhuma;
    bool mostrarTodos = false;                // context menu "Mostrar Todos …"
};

const QString msgFabricacao = QStringLiteral("Quantidade Utilizada na Fabricação Inválida!");
const QString msgConjunto = QStringLiteral("Quantidade Utilizada no Conjunto Inválida!");

Configuracao cores(const QString& nome, const QString& chave, Vinculo v, const QString& titulo, const QString& ordem)
{
    Configuracao c;
    c.nome = nome;
    c.titulo = titulo;
    c.vinculo = v;
    c.colunas = {{chave, "Código", ColunaGrade::Inteiro, 70}, {"COR", "Cor", ColunaGrade::Texto, 260},
                 {"SIGLA", "Sigla", ColunaGrade::Texto, 90}};
    // Sort options list the columns in grid order, so a combo index is also a column index, which
    // aplicarOrdem relies on.
    c.ordens = {{"Código", chave}, {"Cor", "COR"}, {"Sigla", "SIGLA"}};
    c.colunaOrdem = ordem;
    return c;
}

Configuracao materias(const QString& nome, Vinculo v)
{
    Configuracao c;
    c.nome = nome;
    c.titulo = QStringLiteral("Adicione as Matérias-Primas que serão utilizadas para Fabricar este Produto:");
    c.vinculo = v;
    c.colunas = {{"ID_MATERIA", "Código", ColunaGrade::Inteiro, 70},
                 {"DESCRICAO", "Descrição", ColunaGrade::Texto, 320},
                 {"QTD_ESTOQUE", "Qtd. no Estoque", ColunaGrade::Quantidade, 110},
                 {"UN_MEDIDA", "UN. Medida", ColunaGrade::Texto, 80}};
    // Only the first three columns are offered, still in grid order, so indices keep matching
    // columns; UN_MEDIDA is not offered for sorting.
    c.ordens = {{"Código", "ID_MATERIA"}, {"Descrição", "DESCRICAO"}, {"Qtd. no Estoque", "QTD_ESTOQUE"}};
    c.colunaOrdem = QStringLiteral("ORD_PRODUTOS_MATERIAS");
    c.quantidade = TipoQuantidade::Fabricacao;
    c.mostrarTodos = true;
    return c;
}

Configuracao produtosDaCor(const QString& nome, Vinculo produtos, Vinculo conjuntos, const QString& titulo,
                           const QString& ordem)
{
    Configuracao c;
    c.nome = nome;
    c.titulo = titulo;
    c.vinculo = produtos;
    c.vinculoConjuntos = conjuntos;
    c.colunas = {{"CODIGO", "Cód.", ColunaGrade::Inteiro, 60},
                 {"DESCRICAO", "Descrição", ColunaGrade::Texto, 300},
                 {"VALOR_VENDA", "Valor de Atacado", ColunaGrade::Dinheiro, 110},
                 {"CARREGO", "Estoque", ColunaGrade::Inteiro, 70},
                 {"VALOR_VAREJO", "Valor de Varejo", ColunaGrade::Dinheiro, 110}};
    for (const ColunaGrade& col : c.colunas)
        c.ordens << OpcaoOrdem{col.titulo, col.campo};
    c.colunaOrdem = ordem;
    return c;
}

// Builds a fresh configuration; a Seletor not listed reaches the empty default, which has no
// columns and no sort options.
Configuracao configuracao(Seletor s)
{
    const QString cores1 = QStringLiteral("Adicione as Cores que este Conjunto pode Assumir:");
    const QString cores2 = QStringLiteral("Adicione os Estofados que este Conjunto pode Assumir:");
    switch (s) {
    case Seletor::CorProduto:
        return cores("FrmCorProduto", "ID_COR", Vinculo::CorProduto, cores1, "ORD_PRODUTOS_COR1");
    case Seletor::EstofadoProduto:
        return cores("FrmEstofadoProduto", "ID_ESTOFADO", Vinculo::EstofadoProduto, cores2, "ORD_PRODUTOS_COR2");
    case Seletor::MateriaProduto:
        return materias("FrmMateriaProduto", Vinculo::MateriaProduto);
    case Seletor::CorConjunto:
        return cores("FrmCorConjunto", "ID_COR", Vinculo::CorConjunto, cores1, "ORD_CONJUNTOS_COR1");
    case Seletor::EstofadoConjunto:
        return cores("FrmEstofadoConjunto", "ID_ESTOFADO", Vinculo::EstofadoConjunto, cores2, "ORD_CONJUNTOS_COR2");
    case Seletor::ProdutoConjunto: {
        Configuracao c;
        c.nome = QStringLiteral("FrmProdutoConjunto");
        c.titulo = QStringLiteral("Adicione os Produtos que Compõem este Conjunto:");
        c.vinculo = Vinculo::ProdutoConjunto;
        c.colunas = {{"ID_PRODUTO", "Código", ColunaGrade::Inteiro, 70},
                     {"DESCRICAO", "Descrição", ColunaGrade::Texto, 320},
                     {"ESTOQUE", "Qtd. no Estoque", ColunaGrade::Inteiro, 110},
                     {"CUSTO", "Valor de Custo", ColunaGrade::Dinheiro, 110}};
        for (const ColunaGrade& col : c.colunas)
            c.ordens << OpcaoOrdem{col.titulo, col.campo};
        c.colunaOrdem = QStringLiteral("ORD_CONJUNTOS_PRODUTOS");
        c.quantidade = TipoQuantidade::Conjunto;
        c.mostrarTodos = true;
        return c;
    }
    case Seletor::MateriaCor:
        return materias("FrmMateriaCor", Vinculo::MateriaCor);
    case Seletor::MateriaEstofado:
        return materias("FrmMateriaEstofado", Vinculo::MateriaEstofado);
    case Seletor::ProdutoCor:
        return produtosDaCor("FrmProdutoCor", Vinculo::ProdutoCor, Vinculo::ConjuntoCor,
                             "Adicione os Produtos / Conjuntos que podem ser Fabricados com essa Cor:",
                             "ORD_COR1_PRODUTOS");
    case Seletor::EstofadoCor:
        return produtosDaCor("FrmEstofadoCor", Vinculo::ProdutoEstofado, Vinculo::ConjuntoEstofado,
                             "Adicione os Produtos / Conjuntos que podem ser Fabricados com essa Cor de Estofado:",
                             "ORD_COR2_PRODUTOS");
    }
    return {};
}

const Configuracao& config(Seletor s)
{
    // Each configuration is built on its Seletor's first use and served from this function-local
    // hash afterwards.
    static QHash<int, Configuracao> cache;
    auto it = cache.find(int(s));
    if (it == cache.end())
        it = cache.insert(int(s), configuracao(s));
    return *it;
}

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // With autoDefault off, a focused button does not become the default, so Enter in the grid or
    // in the quantity box is not taken as a click.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmVinculo::TFrmVinculo(Seletor seletor, DonoVinculo dono, QWidget* parent)
    : QDialog(parent)
    , m_seletor(seletor)
    , m_dono(std::move(dono))
{
    montar();
    // The user's saved sort column, then the candidates.
    if (m_cbOrdem) {
        try {
            const int salvo = OrdenarTela(m_colunaOrdem, Sessao::atual().usuario);
            const QSignalBlocker b(m_cbOrdem);
            m_cbOrdem->setCurrentIndex(salvo >= 0 && salvo < m_cbOrdem->count() ? salvo : 0);
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    recarregar();
    if (m_modelo->rowCount() > 0)
        m_grade->selectRow(0);
}

void TFrmVinculo::montar()
{
    const Configuracao& c = config(m_seletor);
    setObjectName(c.nome);
    setWindowTitle(c.titulo);
    m_colunaOrdem = c.colunaOrdem;
    resize(760, 520);

    auto* layout = new QVBoxLayout(this);
    auto* titulo = new QLabel(c.titulo, this);
    titulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    layout->addWidget(titulo);

    if (c.vinculoConjuntos) {
        auto* linha = new QHBoxLayout;
        m_rbProdutos = new QRadioButton(QStringLiteral("Produtos"), this);
        m_rbProdutos->setObjectName(QStringLiteral("rbProdutos"));
        m_rbConjuntos = new QRadioButton(QStringLiteral("Conjuntos"), this);
        m_rbConjuntos->setObjectName(QStringLiteral("rbConjuntos"));
        // Checked before the handler is connected, so the handler, which uses m_modelo, does not
        // run before the model exists.
        m_rbProdutos->setChecked(true);
        // Only this radio is connected: switching either way toggles it, so one handler covers
        // both directions. It drops the quantity panel and reloads candidates for the other link
        // kind.
        connect(m_rbProdutos, &QRadioButton::toggled, this, [this](bool marcado) {
            Q_UNUSED(marcado);
            fecharPainel(false);
            recarregar();
            if (m_modelo->rowCount() > 0)
                m_grade->selectRow(0);
        });
        linha->addWidget(m_rbProdutos);
        linha->addWidget(m_rbConjuntos);
        linha->addStretch();
        layout->addLayout(linha);
    }

    m_modelo = new RowModel(this);
    m_modelo->setColunas(c.colunas);
    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("dbgPrin"));
    m_grade->setModel(m_modelo);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    for (int i = 0; i < c.colunas.size(); ++i)
        m_grade->setColumnWidth(i, m_modelo->colunas()[i].largura);
    m_grade->horizontalHeader()->setStretchLastSection(true);
    // Double-click acts like the Adicionar button, including opening the quantity panel first.
    connect(m_grade, &QTableView::doubleClicked, this, [this] { Adicionar(); });
    layout->addWidget(m_grade, 1);

    if (c.mostrarTodos)
        menuMostrarTodos(m_grade, [this](bool porCodigo) { MostrarTodos(porCodigo); });

    // Quantity panel, hidden until the first "Adicionar".
    if (c.quantidade != TipoQuantidade::Nenhuma) {
        m_pnlQuantidade = new QFrame(this);
        m_pnlQuantidade->setObjectName(QStringLiteral("pnlQuantidade"));
        m_pnlQuantidade->setFrameShape(QFrame::StyledPanel);
        auto* pl = new QHBoxLayout(m_pnlQuantidade);
        auto* legenda = new QLabel(c.quantidade == TipoQuantidade::Conjunto
                                       ? QStringLiteral("Quantidade Utilizada no Conjunto:")
                                       : QStringLiteral("Quantidade Utilizada na Fabricação"),
                                   m_pnlQuantidade);
        legenda->setObjectName(QStringLiteral("lblQuantidade"));
        pl->addWidget(legenda);
        if (c.quantidade == TipoQuantidade::Conjunto) {
            // The set quantity is a plain edit of up to 6 characters, put back to 0 when left
            // empty; manufacturing uses a QuantidadeEdit of up to 18.
            m_edtQuantidade = new QLineEdit(QStringLiteral("0"), m_pnlQuantidade);
            m_edtQuantidade->setObjectName(QStringLiteral("Edit1"));
            m_edtQuantidade->setMaxLength(6);
            connect(m_edtQuantidade, &QLineEdit::editingFinished, this, [this] {
                if (m_edtQuantidade->text().trimmed().isEmpty())
                    m_edtQuantidade->setText(QStringLiteral("0"));
            });
        } else {
            m_edtQuantidade = new QuantidadeEdit(3, m_pnlQuantidade);
            m_edtQuantidade->setObjectName(QStringLiteral("edtQuantidade"));
            m_edtQuantidade->setMaxLength(18);
        }
        pl->addWidget(m_edtQuantidade);
        m_lblUnidade = new QLabel(m_pnlQuantidade);
        m_lblUnidade->setObjectName(QStringLiteral("lblUnidade"));
        pl->addWidget(m_lblUnidade);
        pl->addStretch();
        // Enter here calls Adicionar again, which now finds the panel open and validates the
        // quantity.
        connect(m_edtQuantidade, &QLineEdit::returnPressed, this, &TFrmVinculo::Adicionar);
        m_pnlQuantidade->hide();
        layout->addWidget(m_pnlQuantidade);
    }

    auto* botoes = new QHBoxLayout;
    auto* adicionar = botao(this, QStringLiteral("btnAdicionar"), QStringLiteral("Adicionar"));
    connect(adicionar, &QPushButton::clicked, this, &TFrmVinculo::Adicionar);
    botoes->addWidget(adicionar);
    botoes->addStretch();
    if (!c.ordens.isEmpty()) {
        auto* lbl = new QLabel(QStringLiteral("Ordem de Dados"), this);
        m_cbOrdem = new QComboBox(this);
        m_cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
        for (const OpcaoOrdem& o : c.ordens)
            m_cbOrdem->addItem(o.titulo);
        connect(m_cbOrdem, &QComboBox::currentIndexChanged, this, &TFrmVinculo::ordemEscolhida);
        botoes->addWidget(lbl);
        botoes->addWidget(m_cbOrdem);
    }
    auto* fechar = botao(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    connect(fechar, &QPushButton::clicked, this, &TFrmVinculo::Fechar);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);

    aplicarHabitos(this, false);
    // Installed last, so it sees the keys before the shared habits do.
    m_grade->installEventFilter(this);
    if (m_edtQuantidade)
        m_edtQuantidade->installEventFilter(this);
}

// The set link applies only while Conjuntos is ticked; selectors without the pair have no radio
// buttons, and the && keeps m_rbConjuntos from being read in that case.
Vinculo TFrmVinculo::vinculo() const
{
    const Configuracao& c = config(m_seletor);
    return c.vinculoConjuntos && m_rbConjuntos->isChecked() ? *c.vinculoConjuntos : c.vinculo;
}

void TFrmVinculo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    m_grade->setFocus();
}

// accept, reject and closing the window all end here, so the owner's reabrir callback runs at
// every close, before the result is set.
void TFrmVinculo::done(int r)
{
    if (m_dono.reabrir)
        m_dono.reabrir();
    QDialog::done(r);
}

void TFrmVinculo::Fechar()
{
    reject();
}

int TFrmVinculo::chaveDaLinha(int linha) const
{
    // The key column comes from the current link's definition, so after a Produtos/Conjuntos
    // switch the same row reads a different column.
    return m_modelo->valor(linha, Vinculos::definicao(vinculo()).chaveCandidato).toInt();
}

bool TFrmVinculo::selecionarChave(int chave)
{
    // Returns whether the key was found; if not, row 0 is selected when there are rows, so the
    // grid keeps a current row.
    const int r = m_modelo->linhaDaChave(Vinculos::definicao(vinculo()).chaveCandidato, QString::number(chave));
    if (r < 0) {
        if (m_modelo->rowCount() > 0)
            m_grade->selectRow(0);
        return false;
    }
    m_grade->selectRow(r);
    m_grade->scrollTo(m_modelo->index(r, 0));
    return true;
}

void TFrmVinculo::recarregar()
{
    // On a database error the grid is emptied rather than left with stale candidates; the combo
    // sort is applied either way.
    try {
        m_modelo->carregar(Vinculos::candidatos(vinculo(), m_dono.chave, m_ordem));
    } catch (const SqlError& e) {
        m_modelo->limpar();
        showError(e.message());
    }
    aplicarOrdem();
}

void TFrmVinculo::aplicarOrdem()
{
    if (!m_cbOrdem)
        return;
    const int col = m_cbOrdem->currentIndex();
    // Skips the sort when the model already reports this column as sorted.
    if (col >= 0 && col < m_modelo->columnCount() && m_modelo->colunaOrdenada() != col)
        m_modelo->OrdenaDataSetGrid(col);
}

void TFrmVinculo::ordemEscolhida(int indice)
{
    if (indice < 0)
        return;
    // The current row's key is taken before sorting and looked up after, so the same record stays
    // selected. With no current row the key is 0, and a missing key falls back to row 0. The index
    // is then saved for the user.
    const int linha = m_grade->currentIndex().row();
    const int chave = linha >= 0 ? chaveDaLinha(linha) : 0;
    m_modelo->OrdenaDataSetGrid(indice);
    selecionarChave(chave);
    try {
        SalvarOrdemTela(m_colunaOrdem, Sessao::atual().usuario, indice);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmVinculo::MostrarTodos(bool porCodigo)
{
    // m_ordem also governs every later reload; unlike recarregar, this does not reapply the
    // combo's sort, so rows keep the order the query returned.
    m_ordem = porCodigo ? Vinculos::Ordem::Codigo : Vinculos::Ordem::Descricao;
    fecharPainel(false);
    try {
        m_modelo->carregar(Vinculos::candidatos(vinculo(), m_dono.chave, m_ordem));
    } catch (const SqlError& e) {
        m_modelo->limpar();
        showError(e.message());
    }
    if (m_modelo->rowCount() > 0)
        m_grade->selectRow(0);
}

void TFrmVinculo::abrirPainel()
{
    const int linha = m_grade->currentIndex().row();
    // m_lblUnidade exists whenever the panel does; its text comes from the UN_MEDIDA cell of the
    // current row.
    if (m_lblUnidade)
        m_lblUnidade->setText(linha >= 0 ? m_modelo->texto(linha, QStringLiteral("UN_MEDIDA")) : QString());
    // The set quantity starts at 0 and the manufacturing one blank; selectAll below makes typing
    // replace it.
    m_edtQuantidade->setText(config(m_seletor).quantidade == TipoQuantidade::Conjunto ? QStringLiteral("0") : QString());
    m_pnlQuantidade->show();
    m_painelAberto = true;
    m_edtQuantidade->setFocus();
    m_edtQuantidade->selectAll();
}

void TFrmVinculo::fecharPainel(bool focarGrade)
{
    if (!m_pnlQuantidade)
        return;
    // The flag is cleared before the grid takes focus, so the grid's FocusIn filter sees the panel
    // closed and does not call this again.
    m_painelAberto = false;
    if (focarGrade)
        m_grade->setFocus();
    m_pnlQuantidade->hide();
    m_edtQuantidade->clear();
}

void TFrmVinculo::Adicionar()
{
    const Configuracao& c = config(m_seletor);
    const int linha = m_grade->currentIndex().row();
    if (m_modelo->rowCount() == 0 || linha < 0) {
        // Nothing to add: no link and no journal row.
        fecharPainel(false);
        recarregar();
        m_grade->setFocus();
        return;
    }

    std::optional<Money> quantidade;
    // Quantity selectors take two calls: the first only opens the panel and returns; the next,
    // with the panel open, validates and links.
    if (c.quantidade != TipoQuantidade::Nenhuma) {
        if (!m_painelAberto) {
            abrirPainel();
            return;
        }
        const QString texto = m_edtQuantidade->text().trimmed();
        // A blank or unparsable text gives no quantity, and quantidadeValida judges the rest per
        // link kind. Either failure keeps the panel open with the box refocused.
        quantidade = texto.isEmpty() ? std::nullopt : Money::parse(texto);
        if (!quantidade || !Vinculos::quantidadeValida(vinculo(), *quantidade)) {
            showMessage(c.quantidade == TipoQuantidade::Conjunto ? msgConjunto : msgFabricacao);
            m_edtQuantidade->setFocus();
            return;
        }
    }

    // The cursor goes to the row after the one added (the one before when it was the last).
    const int seguinte = linha + 1 < m_modelo->rowCount() ? chaveDaLinha(linha + 1)
                                                           : (linha > 0 ? chaveDaLinha(linha - 1) : 0);
    const int filho = chaveDaLinha(linha);
    try {
        // On error nothing more happens: the panel stays as it was, no callback runs and
        // m_adicionados is not raised.
        Vinculos::adicionar(vinculo(), m_dono.chave, filho, m_dono.diario, quantidade);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The owner hears of the link and its child key first; reabrir runs after the list is
    // reloaded.
    if (m_dono.adicionado)
        m_dono.adicionado(vinculo(), filho);
    ++m_adicionados;
    fecharPainel(false);
    recarregar();
    selecionarChave(seguinte);
    if (m_dono.reabrir)
        m_dono.reabrir();
    m_grade->setFocus();
}

void TFrmVinculo::procurarInicial(const QString& letra)
{
    // Case-insensitive prefix match on the link's name column; the first match from the top wins,
    // and no match leaves the selection unchanged.
    const QString campo = Vinculos::definicao(vinculo()).nomeCandidato;
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        if (m_modelo->texto(r, campo).startsWith(letra, Qt::CaseInsensitive)) {
            m_grade->selectRow(r);
            m_grade->scrollTo(m_modelo->index(r, 0));
            return;
        }
    }
}

bool TFrmVinculo::eventFilter(QObject* o, QEvent* e)
{
    // Grid: focus-in closes an open panel, and Escape closes the dialog. A printable key without
    // Ctrl or Alt jumps to the first name starting with its first character and is consumed before
    // the view sees it.
    if (o == m_grade) {
        if (e->type() == QEvent::FocusIn && m_painelAberto)
            fecharPainel(false);
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Escape) {
                Fechar();
                return true;
            }
            const QString t = k->text();
            if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                procurarInicial(t.left(1));
                return true;
            }
        }
    } else if (o == m_edtQuantidade && e->type() == QEvent::KeyPress) {
        // Escape in the quantity box closes only the panel and returns focus to the grid.
        if (static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            fecharPainel(true);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
