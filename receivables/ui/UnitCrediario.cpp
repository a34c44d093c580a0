/*
 * Builds the store-credit desk's window and its shared plumbing: the search band, the customer
 * grid coloured by payment status, the customer panel and overlay panels laid over that grid, the
 * status legend, the clock and the keyboard shortcuts, all wired to the desk's slots. The
 * constructor records the instance in a file-level pointer that aberta() returns, and the
 * destructor clears it. Showing the dialog reads parameters that show or hide commands and starts
 * a one-second clock; closing stops it. Screens of other parts are created by registered name,
 * given the customer's id and extra properties, run modally, deleted, and followed by a reload of
 * the instalments.
 */
#include "UnitCrediario.h"

#include "ParametrosEdicao.h"
#include "Clientes.h"
#include "Clock.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "QuantidadeEdit.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TelaLeitura.h"
#include "Telas.h"
#include "TelasDedicadas.h"
#include "UnitBaixas.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"
#include "UnitCrediarioPecas.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Set by each constructor, so it names the most recently built desk; the destructor clears it only
// when it still points at itself, so destroying an older desk leaves a newer one recorded.
TFrmCrediario* g_aberta = nullptr;

namespace CoresSituacao {
// Row backgrounds by status, shared by the grids and the legend swatches so both show the same
// shades; "cancelado" has no swatch in the legend.
const QColor ok(0x9F, 0xFF, 0x9F);
const QColor vencer(0xF3, 0xFF, 0xA4);
const QColor atrasado(0xFF, 0x5B, 0x5B);
const QColor spc(0xFF, 0x22, 0x22);
const QColor cancelado(0xC0, 0xC0, 0xC0);
} // namespace CoresSituacao

// Paints each row in the colour its status gives (none: the grid's own), the selected row
// in white on `selecao`.
class CorDaLinha : public PintorGrade {
public:
    CorDaLinha(std::function<QColor(int)> cor, QColor selecao, QObject* pai)
        : PintorGrade(pai)
        , m_cor(std::move(cor))
        , m_selecao(selecao)
    {
    }
    // The background is filled by hand before the base delegate runs, and the option's brush and
    // palette are set too, so the base paint keeps the same fill: black text on a status colour or
    // white, white text on the selection colour.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool selecionada = o.state & QStyle::State_Selected;
        // The colour function gets only the row, so every cell of a row shares one background.
        const QColor cor = m_cor(index.row());
        const QColor fundo = selecionada ? m_selecao : (cor.isValid() ? cor : QColor(Qt::white));
        p->fillRect(o.rect, fundo);
        o.backgroundBrush = fundo;
        o.palette.setColor(QPalette::Text, selecionada ? Qt::white : Qt::black);
        o.palette.setColor(QPalette::HighlightedText, Qt::white);
        o.palette.setColor(QPalette::Highlight, m_selecao);
        QStyledItemDelegate::paint(p, o, index);
    }

private:
    std::function<QColor(int)> m_cor;
    QColor m_selecao;
};

// Accepts both the long status words and their short codes, e.g. "V" or "A Vencer" both give the
// yellow of CoresSituacao::vencer. Any other text gives an invalid QColor, which the delegate
// turns into white.
QColor corDoStatus(const QString& status)
{
    if (status == QLatin1String("Atraso") || status == QLatin1String("A"))
        return CoresSituacao::atrasado;
    if (status == QLatin1String("A Vencer") || status == QLatin1String("V"))
        return CoresSituacao::vencer;
    if (status == QLatin1String("OK") || status == QLatin1String("O"))
        return CoresSituacao::ok;
    if (status == QLatin1String("SPC"))
        return CoresSituacao::spc;
    if (status == QLatin1String("CANCELADO"))
        return CoresSituacao::cancelado;
    return QColor();
}

} // namespace

using namespace CrediarioTela;

// ===================================================================== construction

TFrmCrediario::TFrmCrediario(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCrediario"));
    setWindowTitle(QStringLiteral("Crediário"));
    resize(1024, 768);
    m_taxa = tParametros().money(QStringLiteral("TAXA_JUROS"));
    montar();
    g_aberta = this;
}

TFrmCrediario::~TFrmCrediario()
{
    if (g_aberta == this)
        g_aberta = nullptr;
}

TFrmCrediario* TFrmCrediario::aberta()
{
    return g_aberta;
}

// Everything goes into one vertical layout from top to bottom: title, search grid, side commands,
// the shared cell of grid and customer panel, legend. Then come the overlay panels, the
// quick-switch edit, the timer, the shortcuts and the signal wiring. The delegates and
// enterProprio come last and rely on DBGrid2, DBGrid3, m_parcelas, m_historico, edtParcela,
// edtValorAgregado and edtSenha being set by the panel builders called before them.
void TFrmCrediario::montar()
{
    auto* layout = new QVBoxLayout(this);

    // ---- search band
    Label1 = rotulo(this, QStringLiteral("Label1"), QStringLiteral("Crediário"));
    QFont grande = Label1->font();
    grande.setPointSize(grande.pointSize() + 8);
    grande.setBold(true);
    Label1->setFont(grande);
    layout->addWidget(Label1);

    auto* busca = new QGridLayout;
    Edit2 = edicao(this, QStringLiteral("Edit2"));
    Edit1 = edicao(this, QStringLiteral("Edit1"));
    Edit3 = edicao(this, QStringLiteral("Edit3"));
    busca->addWidget(new QLabel(QStringLiteral("Código do Cliente:"), this), 0, 0);
    busca->addWidget(Edit2, 1, 0);
    busca->addWidget(new QLabel(QStringLiteral("Nome do Cliente:"), this), 0, 1);
    busca->addWidget(Edit1, 1, 1);
    busca->addWidget(new QLabel(QStringLiteral("Código da Pré-Venda:"), this), 0, 2);
    busca->addWidget(Edit3, 1, 2);
    btnConfirmar = botaoTela(this, QStringLiteral("btnConfirmar"), QStringLiteral("Avançar"));
    busca->addWidget(btnConfirmar, 1, 3);
    auto* lado = new QHBoxLayout;
    JvXPButton13 = botaoTela(this, QStringLiteral("JvXPButton13"), QStringLiteral("Informações"));
    JvXPButton12 = botaoTela(this, QStringLiteral("JvXPButton12"), QStringLiteral("Marcação de Ponto"));
    JvXPButton5 = botaoTela(this, QStringLiteral("JvXPButton5"), QStringLiteral("Clientes"));
    JvXPButton18 = botaoTela(this, QStringLiteral("JvXPButton18"), QStringLiteral("LogOff..."));
    JvXPButton23 = botaoTela(this, QStringLiteral("JvXPButton23"), QStringLiteral("Comissão"));
    JvXPButton20 = botaoTela(this, QStringLiteral("JvXPButton20"), QStringLiteral("Estoque"));
    for (QPushButton* b : {JvXPButton13, JvXPButton12, JvXPButton5, JvXPButton18, JvXPButton23, JvXPButton20})
        lado->addWidget(b);
    lado->addStretch();
    // Stays hidden unless showEvent finds ESTOQUE_CREDIARIO set.
    JvXPButton20->hide();
    layout->addLayout(busca);
    layout->addLayout(lado);

    // ---- the customer grid, and the customer panel over it
    auto* meio = new QGridLayout;
    m_clientes = new RowModel(this);
    // Order matters: auxStatus is column 0, and EXCLUIDO, SPC and SITUACAO sit at indexes 7 to 9,
    // which are hidden by position below.
    m_clientes->setColunas({{QStringLiteral("auxStatus"), QStringLiteral("Situação"), ColunaGrade::Calculada, 80},
                            {QStringLiteral("COD_CLIENTE"), QStringLiteral("Código"), ColunaGrade::Texto, 60},
                            {QStringLiteral("ID_CLIENTE"), QStringLiteral("CPF / CNPJ"), ColunaGrade::Texto, 130},
                            {QStringLiteral("NOME"), QStringLiteral("Nome / Razão Social"), ColunaGrade::Texto, 300},
                            {QStringLiteral("CONTATO"), QStringLiteral("Contato"), ColunaGrade::Texto, 100},
                            {QStringLiteral("FONE_1"), QStringLiteral("Telefone (1)"), ColunaGrade::Texto, 100},
                            {QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), ColunaGrade::Texto, 225},
                            {QStringLiteral("EXCLUIDO"), QStringLiteral("EXCLUIDO"), ColunaGrade::Texto, 10},
                            {QStringLiteral("SPC"), QStringLiteral("SPC"), ColunaGrade::Texto, 10},
                            {QStringLiteral("SITUACAO"), QStringLiteral("SITUACAO"), ColunaGrade::Texto, 10}});
    // auxStatus is worked out per row from the three hidden columns; the grid's delegate then
    // turns that text into a row colour through corDoStatus.
    m_clientes->setCalculo(QStringLiteral("auxStatus"), [this](int r) {
        return Clientes::auxStatus(m_clientes->texto(r, QStringLiteral("EXCLUIDO")), m_clientes->texto(r, QStringLiteral("SPC")),
                                   m_clientes->texto(r, QStringLiteral("SITUACAO")));
    });
    DBGrid1 = gradeLeitura(this, m_clientes);
    // Hides columns 7, 8 and 9 by index, so a column inserted before them in setColunas would hide
    // the wrong ones.
    for (int c = 7; c < 10; ++c)
        DBGrid1->setColumnHidden(c, true);
    DBGrid1->setToolTip(QStringLiteral("     Botão Direito do Mouse -> Mais Opções\n---------------\n     Dois Cliques -> Ver Detalhes"));
    meio->addWidget(DBGrid1, 0, 0);
    // The customer panel shares cell (0,0) with the search grid and covers it when shown. It
    // starts hidden, and the shortcuts and Esc handling test Panel1->isHidden() to know whether a
    // customer is open.
    Panel1 = qobject_cast<QFrame*>(montarPainelCliente(this));
    meio->addWidget(Panel1, 0, 0);
    Panel1->hide();
    layout->addLayout(meio, 1);

    // ---- legend and the way out
    auto* legenda = new QHBoxLayout;
    // Each swatch is a fixed 28x16 rounded label filled with the status colour, followed by its
    // caption.
    auto forma = [&](const char* nome, const QColor& cor, const QString& texto) {
        auto* s = new QLabel(this);
        s->setObjectName(QLatin1String(nome));
        s->setFixedSize(28, 16);
        s->setStyleSheet(QStringLiteral("background:%1; border:1px solid gray; border-radius:6px;").arg(cor.name()));
        legenda->addWidget(s);
        legenda->addWidget(new QLabel(texto, this));
    };
    forma("shpOk", CoresSituacao::ok, QStringLiteral("Cliente OK"));
    forma("shpVencer", CoresSituacao::vencer, QStringLiteral("Cliente com Dívida(s) a Vencer"));
    forma("shpAtrasado", CoresSituacao::atrasado, QStringLiteral("Cliente com Dívida(s) Atrasada(s)"));
    forma("shpSPC", CoresSituacao::spc, QStringLiteral("SPC"));
    legenda->addStretch();
    btnFechar = botaoTela(this, QStringLiteral("btnFechar"), QStringLiteral("Fechar (Ctrl + X)"));
    btnFechar->setToolTip(QStringLiteral("     Voltar para a Tela Inicial"));
    legenda->addWidget(btnFechar);
    layout->addLayout(legenda);

    // ---- overlay panels
    PanelFormaPag = qobject_cast<QFrame*>(montarPainelSolicitacao(this));
    PanelHistorico = qobject_cast<QFrame*>(montarPainelHistorico(this));
    PanelAcessoEspecial = qobject_cast<QFrame*>(montarPainelAcesso(this));
    PanelParcelamento = qobject_cast<QFrame*>(montarPainelRefinanciamento(this));
    Panel6 = qobject_cast<QFrame*>(montarPainelCobranca(this));
    Panel7 = qobject_cast<QFrame*>(montarPainelExtrato(this));
    {
        QVBoxLayout* corpo = nullptr;
        // The stock panel is built inline: its close action only hides it, and its three buttons
        // open other screens through abrirExtensao, which reloads the instalments after each.
        Panel3 = painelSobreposto(this, QStringLiteral("Panel3"), QStringLiteral("Estoque"), &corpo, [this] { Panel3->hide(); });
        auto* ver = botaoTela(Panel3, QStringLiteral("btnVerEstoque"), QStringLiteral("Ver Estoque"));
        auto* compras = botaoTela(Panel3, QStringLiteral("btnComprasProdutos"), QStringLiteral("Compras de Produtos"));
        auto* rede = botaoTela(Panel3, QStringLiteral("btnConsultaEstoque"), QStringLiteral("Consulta de Estoque na Rede"));
        corpo->addWidget(ver);
        corpo->addWidget(compras);
        corpo->addWidget(rede);
        connect(ver, &QPushButton::clicked, this, [this] { abrirExtensao(QStringLiteral("TFrmProdutos"), QStringLiteral("A tela de Produtos")); });
        connect(compras, &QPushButton::clicked, this,
                [this] { abrirExtensao(QStringLiteral("TFrmCompraProduto"), QStringLiteral("A tela de Compras de Produtos")); });
        connect(rede, &QPushButton::clicked, this,
                [this] { abrirExtensao(QStringLiteral("TFrmConsultaEstoque"), QStringLiteral("A Consulta de Estoque na Rede")); });
    }
    // The hidden quick-switch edit: eventFilter shows it on a double click of a caption, hides it
    // when it loses focus and runs trocarCliente on Enter.
    edTNovoCliente = edicao(this, QStringLiteral("edTNovoCliente"));
    edTNovoCliente->hide();
    edTNovoCliente->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // One tick a second keeps the clock captions current.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrmCrediario::Timer1Timer);

    // ---- the hidden menu's shortcuts
    auto atalho = [this](const QString& nome, const QKeySequence& k, std::function<void()> f) {
        auto* a = new QAction(nome, this);
        a->setObjectName(nome);
        a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [f] { f(); });
        addAction(a);
    };
    // F2 clicks the button instead of calling its slot, so the button's enabled state gates it; F4
    // below calls its slot with no enabled check.
    atalho(QStringLiteral("IncluirNovasCompras"), Qt::Key_F2, [this] {
        if (!Panel1->isHidden() && btnAdicionar->isEnabled())
            btnAdicionar->click();
    });
    atalho(QStringLiteral("SolicitarBaixa"), Qt::Key_F4, [this] {
        if (!Panel1->isHidden())
            JvXPButton2Click();
    });
    atalho(QStringLiteral("Refinanciar"), Qt::Key_F5, [this] {
        if (!Panel1->isHidden() && JvXPButton3->isEnabled())
            JvXPButton3->click();
    });
    // Ctrl+X backs out of an open customer with "Voltar", and otherwise leaves the desk through
    // "Fechar".
    atalho(QStringLiteral("Voltar"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] {
        if (!Panel1->isHidden())
            JvXPButton1Click();
        else
            btnFecharClick();
    });

    // ---- search
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Typing in one search box clears the other two, so only one criterion is active at a
        // time; the flag keeps those clears from being taken as searches of their own.
        if (m_mudandoBusca)
            return;
        m_mudandoBusca = true;
        Edit2->clear();
        Edit3->clear();
        m_mudandoBusca = false;
        buscar(Crediario::Busca::Nome, t);
    });
    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (m_mudandoBusca)
            return;
        m_mudandoBusca = true;
        Edit1->clear();
        Edit3->clear();
        m_mudandoBusca = false;
        buscar(Crediario::Busca::Codigo, t);
    });
    // A pre-sale code runs no search; it is acted on by Enter in Edit3 or by "Avançar".
    connect(Edit3, &QLineEdit::textEdited, this, [this] {
        if (m_mudandoBusca)
            return;
        m_mudandoBusca = true;
        Edit1->clear();
        Edit2->clear();
        m_mudandoBusca = false;
        m_clientes->limpar();   // the grid empties: "Avançar" takes the pre-sale route
        // The model's "aberta" property is read by the "Clientes" command to decide whether to
        // repeat the search after that screen closes.
        m_clientes->setProperty("aberta", false);
    });
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCrediario::btnConfirmarClick);
    // A double click on a customer row does the same as "Avançar".
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmCrediario::btnConfirmarClick);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { clienteMudou(); });
    connect(btnFechar, &QPushButton::clicked, this, &TFrmCrediario::btnFecharClick);

    // ---- side commands
    connect(JvXPButton13, &QPushButton::clicked, this, [] { showMessage(ParametrosEdicao::informacoesDaLoja()); });
    connect(JvXPButton12, &QPushButton::clicked, this,
            [this] { abrirExtensao(QStringLiteral("TFrmPonto"), QStringLiteral("A tela de Marcação de Ponto")); });
    // After the customer screen closes, the last search is repeated if the grid came from one: by
    // code when Edit2 has text, e.g. "152" runs Busca::Codigo with "152", otherwise by name with
    // Edit1's text.
    connect(JvXPButton5, &QPushButton::clicked, this, [this] {
        abrirExtensao(QStringLiteral("TFrmClientes"), QStringLiteral("A tela de Clientes"));
        if (m_clientes->property("aberta").toBool())
            buscar(Edit2->text().isEmpty() ? Crediario::Busca::Nome : Crediario::Busca::Codigo,
                   Edit2->text().isEmpty() ? Edit1->text() : Edit2->text());
        Edit1->setFocus();
    });
    connect(JvXPButton18, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton18Click);
    connect(JvXPButton20, &QPushButton::clicked, this, [this] { mostrarSobre(Panel3); });
    // Built here instead of through abrirExtensao so its widgets can be locked and preset before
    // it opens; it passes no customer id.
    connect(JvXPButton23, &QPushButton::clicked, this, [this] {
        if (!telaRegistrada(QStringLiteral("TFrmRelPedidos"))) {
            showMessage(QStringLiteral("O Relatório de Vendas ainda não está disponível nesta versão do Orvalith 4."));
            return;
        }
        QDialog* rel = criarTela(QStringLiteral("TFrmRelPedidos"), this);
        if (!rel)
            return;
        // Only the by-salesman report of its preset period.
        for (const char* nome : {"edtData1", "edtData2", "rbGeral", "rbAnaliseLucros"})
            if (auto* w = rel->findChild<QWidget*>(QLatin1String(nome)))
                w->setEnabled(false);
        if (auto* rb = rel->findChild<QAbstractButton*>(QStringLiteral("rbVendasVendedor")))
            rb->setChecked(true);
        openModal(rel);
        delete rel;
    });

    // Enter moves on like Tab. The search boxes, the quick switch and the password keep their
    // own Enter (the screen's handlers), and so do the one-instalment amount (on to the
    // remaining balance's date) and the several-instalments amount (on to "Confirmar").
    for (QWidget* w : {static_cast<QWidget*>(edtParcela), static_cast<QWidget*>(edtValorAgregado), static_cast<QWidget*>(edtSenha)})
        enterProprio(w);
    aplicarHabitos(this, true);
    // Selection colours differ per grid: dark blue for customers, a lighter blue for instalments,
    // black for history.
    DBGrid1->setItemDelegate(new CorDaLinha(
        [this](int r) { return corDoStatus(m_clientes->texto(r, QStringLiteral("auxStatus"))); }, QColor(0x00, 0x40, 0x80), DBGrid1));
    DBGrid3->setItemDelegate(new CorDaLinha(
        [this](int r) { return corDoStatus(m_parcelas->texto(r, QStringLiteral("situacao"))); }, QColor(0x00, 0x69, 0x9B), DBGrid3));
    DBGrid2->setItemDelegate(new CorDaLinha(
        [this](int r) {
            const QString t = m_historico->texto(r, QStringLiteral("TIPO"));
            // History rows: "+" gets the OK green, "-" the to-fall-due yellow, and any other type
            // the default white.
            return t == QLatin1String("+") ? CoresSituacao::ok : t == QLatin1String("-") ? CoresSituacao::vencer : QColor();
        },
        QColor(Qt::black), DBGrid2));
}

// ===================================================================== show, clock, keys

void TFrmCrediario::showEvent(QShowEvent* e)
{
    // Parameters are read on every show, so the special-access command and the stock command
    // follow the current settings each time the desk appears.
    QDialog::showEvent(e);
    aplicarFundo(this);
    const Parametros& p = tParametros();
    m_portaoArmado = p.flag(QStringLiteral("USAR_ACESSO_ESPECIAL"));
    JvXPButton4->setVisible(m_portaoArmado);
    JvXPButton20->setVisible(p.flag(QStringLiteral("ESTOQUE_CREDIARIO")));
    // "Comissão" on the 15th and the 30th of the month.
    const int dia = Clock::today().day();
    // Exact day match: in a month with no 30th the command shows only on the 15th.
    JvXPButton23->setVisible(dia == 15 || dia == 30);
    // One direct call fills the captions at once instead of after the first one-second tick.
    Timer1Timer();
    Timer1->start();
    Edit1->setFocus();
}

void TFrmCrediario::closeEvent(QCloseEvent* e)
{
    // Stopped on close and started again by showEvent, so a hidden desk does not keep ticking.
    Timer1->stop();
    QDialog::closeEvent(e);
}

// Writes the user and the clock into the title as "Crediário - (user) - dd/MM/yyyy - HH:mm:ss",
// and the date and time alone into the customer panel's lblHora.
void TFrmCrediario::Timer1Timer()
{
    const QDateTime agora = Clock::now();
    const QString data = agora.date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString hora = agora.time().toString(QStringLiteral("HH:mm:ss"));
    Label1->setText(QStringLiteral("Crediário - (") + Sessao::atual().usuario + QStringLiteral(") - ") + data
                    + QStringLiteral(" - ") + hora);
    lblHora->setText(data + QStringLiteral(" - ") + hora);
}

void TFrmCrediario::keyPressEvent(QKeyEvent* e)
{
    // Esc does not leave the desk by itself (it runs "Fechar" from the search boxes only): it
    // closes the panel open over the desk, that one only, and the customer's instalments take
    // the keys again (not a search box, where the next Esc would leave the desk).
    if (e->key() == Qt::Key_Escape) {
        // The key is consumed in every case, so QDialog's own Esc handling, which would reject the
        // dialog, never runs here.
        if (fecharPainelDoTopo(this) && !Panel1->isHidden())
            DBGrid3->setFocus();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Routes keys from the search boxes, the password, the pre-sale box and the quick switch to the
// desk's own actions, and opens the quick switch on a double click of a filtered caption. Events
// it returns true for stop here; the rest go on to QDialog.
bool TFrmCrediario::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool esc = k->key() == Qt::Key_Escape;
        if (o == Edit1 || o == Edit2) {
            if (enter) {
                // canFetchMore must be false so the single row is the whole result and not the
                // first batch; then Enter opens that customer at once.
                if (m_clientes->rowCount() == 1 && !m_clientes->canFetchMore())
                    btnConfirmarClick();
                else if (o == Edit1)
                    DBGrid1->setFocus();
                else
                    Edit1->setFocus();
                return true;
            }
            if (esc) {
                btnFecharClick();
                return true;
            }
        } else if (o == edtSenha && esc) {
            PanelAcessoEspecial->hide();
            return true;
        } else if (o == Edit3 && enter) {
            btnConfirmarClick();
            return true;
        } else if (o == edTNovoCliente) {
            if (enter) {
                trocarCliente();
                return true;
            }
            if (esc) {
                JvXPButton1->setFocus();
                return true;
            }
        }
    } else if (e->type() == QEvent::FocusOut && o == edTNovoCliente) {
        edTNovoCliente->hide();
    } else if (e->type() == QEvent::MouseButtonDblClick && qobject_cast<QLabel*>(o)) {
        // The quick switch to another customer, from the "Histórico" captions.
        edTNovoCliente->clear();
        // Placed at a fixed spot near the dialog's top-left, over whatever is there, and raised so
        // it stays on top.
        edTNovoCliente->setGeometry(20, 20, 200, edTNovoCliente->sizeHint().height());
        edTNovoCliente->show();
        edTNovoCliente->raise();
        edTNovoCliente->setFocus();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// ===================================================================== other screens

bool TFrmCrediario::abrirExtensao(const QString& nome, const QString& tela, const QVariantHash& extras)
{
    if (!telaRegistrada(nome)) {
        showMessage(QStringLiteral("%1 ainda não está disponível nesta versão do Orvalith 4.").arg(tela));
        return false;
    }
    QDialog* d = criarTela(nome, this);
    if (!d)
        return false;
    // Property names come from the hash keys in Latin-1; "Cliente" is set first, so an extra with
    // that key replaces the customer's id.
    d->setProperty("Cliente", m_cliente.id);
    for (auto i = extras.cbegin(); i != extras.cend(); ++i)
        d->setProperty(i.key().toLatin1().constData(), i.value());
    const bool aceito = openModal(d) == QDialog::Accepted;
    // The screen is deleted right after its modal run, so nothing may keep a pointer to it.
    delete d;
    recarregarParcelas();
    return aceito;
}

// ===================================================================== leaving

void TFrmCrediario::btnFecharClick()
{
    // Only accepts the dialog when sairDaTelaDedicada agrees; otherwise the desk stays open.
    if (sairDaTelaDedicada(QStringLiteral("CREDI"), QStringLiteral("Crediário"), true))
        accept();
}

void TFrmCrediario::JvXPButton18Click()
{
    // The desk stays open if the log-off does not go through.
    if (logOffDaTela())
        accept();
}

// ===================================================================== registration

void registrarTelasCrediario()
{
    registrarTela(QStringLiteral("TFrmCrediario"), [](QWidget* p) { return new TFrmCrediario(p); });
    registrarTela(QStringLiteral("TFrmBaixas"), [](QWidget* p) { return new TFrmBaixas(p); });
    // The session's debt-balance hook: an SqlError is shown to the user instead of being thrown on
    // to the caller, while other exception types still pass through.
    TFrmQEV::telas().saldoDevedor = [](const QDate& hoje) {
        try {
            Crediario::saldoDevedorDaSessao(hoje);
        } catch (const SqlError& e) {
            showError(e.message());
        }
    };
}
