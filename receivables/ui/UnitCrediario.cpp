#include "UnitCrediario.h"

#include "Clientes.h"
#include "Clock.h"
#include "CrediarioOperacoes.h"
#include "CrediarioPapeis.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Helpers.h"
#include "QuantidadeEdit.h"
#include "Receber.h"
#include "ReportPreview.h"
#include "RowModel.h"
#include "Sessao.h"
#include "TelaLeitura.h"
#include "Telas.h"
#include "TelasDedicadas.h"
#include "UnitBaixas.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

TFrmCrediario* g_aberta = nullptr;

namespace CoresSituacao {
const QColor ok(0x9F, 0xFF, 0x9F);
const QColor vencer(0xF3, 0xFF, 0xA4);
const QColor atrasado(0xFF, 0x5B, 0x5B);
const QColor spc(0xFF, 0x22, 0x22);
const QColor cancelado(0xC0, 0xC0, 0xC0);
} // namespace CoresSituacao

// Paints each row in the colour its status gives (none: the grid's own), the selected row
// in white on `selecao`.
class CorDaLinha : public QStyledItemDelegate {
public:
    CorDaLinha(std::function<QColor(int)> cor, QColor selecao, QObject* pai)
        : QStyledItemDelegate(pai)
        , m_cor(std::move(cor))
        , m_selecao(selecao)
    {
    }
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool selecionada = o.state & QStyle::State_Selected;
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

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

QLineEdit* edicao(QWidget* pai, const QString& nome, bool maiuscula = true)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maiuscula)
        maiusculas(e);
    return e;
}

DinheiroEdit* dinheiro(QWidget* pai, const QString& nome)
{
    auto* e = new DinheiroEdit(pai);
    e->setObjectName(nome);
    e->setText(QStringLiteral("0,00"));
    return e;
}

// An overlay panel: floats over the desk, hidden until its command opens it, closed by its "x".
QFrame* painelSobreposto(QWidget* pai, const QString& nome, const QString& titulo, QVBoxLayout** corpo,
                         std::function<void()> fechar)
{
    auto* f = new QFrame(pai);
    f->setObjectName(nome);
    f->setFrameShape(QFrame::Box);
    f->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(f);
    auto* topo = new QHBoxLayout;
    auto* t = new QLabel(titulo, f);
    QFont fonte = t->font();
    fonte.setBold(true);
    t->setFont(fonte);
    topo->addWidget(t, 1);
    auto* x = new QPushButton(QStringLiteral("x"), f);
    x->setObjectName(nome + QStringLiteral("Fechar"));
    x->setToolTip(QStringLiteral("Fechar"));
    x->setFlat(true);
    x->setAutoDefault(false);
    x->setFixedWidth(24);
    QObject::connect(x, &QPushButton::clicked, f, [fechar] { fechar(); });
    topo->addWidget(x);
    v->addLayout(topo);
    *corpo = v;
    f->hide();
    return f;
}

void mostrarSobre(QWidget* painel)
{
    QWidget* pai = painel->parentWidget();
    painel->adjustSize();
    painel->move((pai->width() - painel->width()) / 2, qMax(0, (pai->height() - painel->height()) / 2));
    painel->show();
    painel->raise();
}

// A titled pair of options, the first one checked.
struct Opcao {
    const char* nome;
    QString texto;
};
QGroupBox* duasOpcoes(QWidget* pai, const QString& titulo, const Opcao& a, const Opcao& b, QRadioButton** ra,
                      QRadioButton** rb)
{
    auto* g = new QGroupBox(titulo, pai);
    auto* l = new QHBoxLayout(g);
    for (auto [o, r] : {std::pair{&a, ra}, std::pair{&b, rb}}) {
        *r = new QRadioButton(o->texto, g);
        (*r)->setObjectName(QLatin1String(o->nome));
        l->addWidget(*r);
    }
    (*ra)->setChecked(true);
    return g;
}

QString semPontos(const QString& t)
{
    return qev::TiraPontoTracoBarra(t);
}

} // namespace

// ===================================================================== construction

TFrmCrediario::TFrmCrediario(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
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
    JvXPButton20->hide();
    layout->addLayout(busca);
    layout->addLayout(lado);

    // ---- the customer grid, and the customer panel over it
    auto* meio = new QGridLayout;
    m_clientes = new RowModel(this);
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
    m_clientes->setCalculo(QStringLiteral("auxStatus"), [this](int r) {
        return Clientes::auxStatus(m_clientes->texto(r, QStringLiteral("EXCLUIDO")), m_clientes->texto(r, QStringLiteral("SPC")),
                                   m_clientes->texto(r, QStringLiteral("SITUACAO")));
    });
    DBGrid1 = gradeLeitura(this, m_clientes);
    for (int c = 7; c < 10; ++c)
        DBGrid1->setColumnHidden(c, true);
    DBGrid1->setToolTip(QStringLiteral("     Botão Direito do Mouse -> Mais Opções\n---------------\n     Dois Cliques -> Ver Detalhes"));
    meio->addWidget(DBGrid1, 0, 0);
    Panel1 = qobject_cast<QFrame*>(montarPainelCliente(this));
    meio->addWidget(Panel1, 0, 0);
    Panel1->hide();
    layout->addLayout(meio, 1);

    // ---- legend and the way out
    auto* legenda = new QHBoxLayout;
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
    edTNovoCliente = edicao(this, QStringLiteral("edTNovoCliente"));
    edTNovoCliente->hide();
    edTNovoCliente->installEventFilter(this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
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
    atalho(QStringLiteral("Voltar"), QKeySequence(Qt::CTRL | Qt::Key_X), [this] {
        if (!Panel1->isHidden())
            JvXPButton1Click();
        else
            btnFecharClick();
    });

    // ---- search
    connect(Edit1, &QLineEdit::textEdited, this, [this](const QString& t) {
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
    connect(Edit3, &QLineEdit::textEdited, this, [this] {
        if (m_mudandoBusca)
            return;
        m_mudandoBusca = true;
        Edit1->clear();
        Edit2->clear();
        m_mudandoBusca = false;
        m_clientes->limpar();   // the grid empties: "Avançar" takes the pre-sale route
        m_clientes->setProperty("aberta", false);
    });
    for (QLineEdit* e : {Edit1, Edit2, Edit3})
        e->installEventFilter(this);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCrediario::btnConfirmarClick);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TFrmCrediario::btnConfirmarClick);
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { clienteMudou(); });
    connect(btnFechar, &QPushButton::clicked, this, &TFrmCrediario::btnFecharClick);

    // ---- side commands
    connect(JvXPButton13, &QPushButton::clicked, this, [] { showMessage(tParametros().text(QStringLiteral("INFORMACOES"))); });
    connect(JvXPButton12, &QPushButton::clicked, this,
            [this] { abrirExtensao(QStringLiteral("TFrmPonto"), QStringLiteral("A tela de Marcação de Ponto")); });
    connect(JvXPButton5, &QPushButton::clicked, this, [this] {
        abrirExtensao(QStringLiteral("TFrmClientes"), QStringLiteral("A tela de Clientes"));
        if (m_clientes->property("aberta").toBool())
            buscar(Edit2->text().isEmpty() ? Crediario::Busca::Nome : Crediario::Busca::Codigo,
                   Edit2->text().isEmpty() ? Edit1->text() : Edit2->text());
        Edit1->setFocus();
    });
    connect(JvXPButton18, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton18Click);
    connect(JvXPButton20, &QPushButton::clicked, this, [this] { mostrarSobre(Panel3); });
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
    DBGrid1->setItemDelegate(new CorDaLinha(
        [this](int r) { return corDoStatus(m_clientes->texto(r, QStringLiteral("auxStatus"))); }, QColor(0x00, 0x40, 0x80), DBGrid1));
    DBGrid3->setItemDelegate(new CorDaLinha(
        [this](int r) { return corDoStatus(m_parcelas->texto(r, QStringLiteral("situacao"))); }, QColor(0x00, 0x69, 0x9B), DBGrid3));
    DBGrid2->setItemDelegate(new CorDaLinha(
        [this](int r) {
            const QString t = m_historico->texto(r, QStringLiteral("TIPO"));
            return t == QLatin1String("+") ? CoresSituacao::ok : t == QLatin1String("-") ? CoresSituacao::vencer : QColor();
        },
        QColor(Qt::black), DBGrid2));
}

QWidget* TFrmCrediario::montarPainelCliente(QWidget* pai)
{
    auto* p = new QFrame(pai);
    p->setObjectName(QStringLiteral("Panel1"));
    p->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(p);
    auto* topo = new QHBoxLayout;
    lblHistorico = rotulo(p, QStringLiteral("lblHistorico"), QString());
    QFont f = lblHistorico->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblHistorico->setFont(f);
    lblHistorico->installEventFilter(this);
    lblHora = rotulo(p, QStringLiteral("lblHora"), QString());
    topo->addWidget(lblHistorico, 1);
    topo->addWidget(lblHora);
    v->addLayout(topo);
    lblEndereco = rotulo(p, QStringLiteral("lblEndereco"), QString());
    v->addWidget(lblEndereco);
    v->addWidget(new QLabel(QStringLiteral("Pagamento Atual Agendado"), p));

    m_parcelas = new RowModel(this);
    m_parcelas->setColunas({{QStringLiteral("situacao"), QStringLiteral("Situação"), ColunaGrade::Calculada, 80},
                            {QStringLiteral("parcela"), QStringLiteral("Parcela"), ColunaGrade::Calculada, 60},
                            {QStringLiteral("DATA_VENC"), QStringLiteral("Vencimento"), ColunaGrade::Data, 85},
                            {QStringLiteral("VALOR"), QStringLiteral("Valor (R$)"), ColunaGrade::Dinheiro, 90},
                            {QStringLiteral("juros"), QStringLiteral("Juros (R$)"), ColunaGrade::Calculada, 80},
                            {QStringLiteral("total"), QStringLiteral("Total com Juros (R$)"), ColunaGrade::Calculada, 120},
                            {QStringLiteral("FORMA_PAG"), QStringLiteral("Forma de Pagamento"), ColunaGrade::Texto, 180},
                            {QStringLiteral("DATA_PAG"), QStringLiteral("Solicitação"), ColunaGrade::Data, 85},
                            {QStringLiteral("DATA_BAIXA"), QStringLiteral("Baixa"), ColunaGrade::Data, 85},
                            {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), ColunaGrade::Texto, 80},
                            {QStringLiteral("ID_RECEBER_DETALHE"), QStringLiteral("ID_RECEBER_DETALHE"), ColunaGrade::Inteiro, 10},
                            {QStringLiteral("ID_RECEBER"), QStringLiteral("ID_RECEBER"), ColunaGrade::Inteiro, 10},
                            {QStringLiteral("POSICAO"), QStringLiteral("POSICAO"), ColunaGrade::Inteiro, 10},
                            {QStringLiteral("QUANTAS"), QStringLiteral("QUANTAS"), ColunaGrade::Inteiro, 10}});
    auto jurosDe = [this](int r) {
        return Crediario::jurosParcela(m_parcelas->dinheiro(r, QStringLiteral("VALOR")), m_taxa,
                                       m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate(),
                                       m_parcelas->valor(r, QStringLiteral("DATA_PAG")).toDate(), Clock::today());
    };
    m_parcelas->setCalculo(QStringLiteral("situacao"), [this](int r) {
        return Receber::textoSituacao(Receber::situacaoLinha(m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate(),
                                                             m_parcelas->valor(r, QStringLiteral("DATA_BAIXA")).toDate(),
                                                             Clock::today()));
    });
    m_parcelas->setCalculo(QStringLiteral("parcela"), [this](int r) {
        return Crediario::textoParcela(m_parcelas->inteiro(r, QStringLiteral("POSICAO")), m_parcelas->inteiro(r, QStringLiteral("QUANTAS")));
    });
    m_parcelas->setCalculo(QStringLiteral("juros"), [jurosDe](int r) { return jurosDe(r).format(); });
    m_parcelas->setCalculo(QStringLiteral("total"),
                           [this, jurosDe](int r) { return (m_parcelas->dinheiro(r, QStringLiteral("VALOR")) + jurosDe(r)).format(); });
    DBGrid3 = gradeLeitura(p, m_parcelas);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    for (int c = 10; c < 14; ++c)
        DBGrid3->setColumnHidden(c, true);
    v->addWidget(DBGrid3, 1);
    connect(DBGrid3->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { parcelaMudou(); });
    connect(m_parcelas, &QAbstractItemModel::modelReset, this, [this] { parcelaMudou(); });

    auto* filtros = new QHBoxLayout;
    rbTodos = new QRadioButton(QStringLiteral("Mostrar Todos"), p);
    rbTodos->setObjectName(QStringLiteral("rbTodos"));
    rbPagos = new QRadioButton(QStringLiteral("Apenas Pagos"), p);
    rbPagos->setObjectName(QStringLiteral("rbPagos"));
    rbPagar = new QRadioButton(QStringLiteral("Apenas a Pagar"), p);
    rbPagar->setObjectName(QStringLiteral("rbPagar"));
    rbTodos->setChecked(true);
    for (QRadioButton* rb : {rbTodos, rbPagos, rbPagar}) {
        filtros->addWidget(rb);
        connect(rb, &QRadioButton::clicked, this, &TFrmCrediario::recarregarParcelas);
    }
    filtros->addStretch();
    v->addLayout(filtros);

    auto* baixo = new QHBoxLayout;
    auto* Panel4 = new QFrame(p);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    auto* f4 = new QFormLayout(Panel4);
    lblTotalAgendados = rotulo(Panel4, QStringLiteral("lblTotalAgendados"), QStringLiteral("0,00"));
    lblTotalAgendadosJuros = rotulo(Panel4, QStringLiteral("lblTotalAgendadosJuros"), QStringLiteral("0,00"));
    lblLimiteRestante = rotulo(Panel4, QStringLiteral("lblLimiteRestante"), QStringLiteral("0,00"));
    f4->addRow(QStringLiteral("Pagamentos Agendados sem Juros: R$"), lblTotalAgendados);
    f4->addRow(QStringLiteral("Pagamentos Agendados com Juros: R$"), lblTotalAgendadosJuros);
    f4->addRow(QStringLiteral("Limite de Compras Restante: R$"), lblLimiteRestante);
    baixo->addWidget(Panel4);
    Panel5 = new QFrame(p);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFrameShape(QFrame::StyledPanel);
    auto* f5 = new QFormLayout(Panel5);
    lblSaldoDevedor = rotulo(Panel5, QStringLiteral("lblSaldoDevedor"), QStringLiteral("0,00"));
    lblDiaSaldo = rotulo(Panel5, QStringLiteral("lblDiaSaldo"), QString());
    f5->addRow(QStringLiteral("Saldo Devedor Restante: R$"), lblSaldoDevedor);
    f5->addRow(QStringLiteral("Desde o dia: "), lblDiaSaldo);
    Panel5->hide();
    baixo->addWidget(Panel5);
    baixo->addStretch();
    v->addLayout(baixo);

    auto* cmds = new QGridLayout;
    JvXPButton1 = botaoTela(p, QStringLiteral("JvXPButton1"), QStringLiteral("Voltar (Ctrl + X)"));
    btnAdicionar = botaoTela(p, QStringLiteral("btnAdicionar"), QStringLiteral("(F2) - Incluir Novas Compras"));
    JvXPButton2 = botaoTela(p, QStringLiteral("JvXPButton2"), QStringLiteral("(F4) - Solicitar Baixa"));
    JvXPButton3 = botaoTela(p, QStringLiteral("JvXPButton3"), QStringLiteral("(F5) - Refinanciamento"));
    JvXPButton6 = botaoTela(p, QStringLiteral("JvXPButton6"), QStringLiteral("Corrigir Solicitação"));
    JvXPButton19 = botaoTela(p, QStringLiteral("JvXPButton19"), QStringLiteral("Ver Histórico"));
    JvXPButton25 = botaoTela(p, QStringLiteral("JvXPButton25"), QStringLiteral("Cancelar Parcela"));
    JvXPButton16 = botaoTela(p, QStringLiteral("JvXPButton16"), QStringLiteral("Cobranças"));
    JvXPButton16->setToolTip(QStringLiteral("Cobranças para este Cliente via Carta ou Telefone"));
    JvXPButton14 = botaoTela(p, QStringLiteral("JvXPButton14"), QStringLiteral("Extrato"));
    JvXPButton14->setToolTip(QStringLiteral("Imprimir Extrato de Conta"));
    JvXPButton4 = botaoTela(p, QStringLiteral("JvXPButton4"), QStringLiteral("Acesso Especial"));
    JvXPButton4->setToolTip(QStringLiteral("Acesso Especial"));
    JvXPButton3->setEnabled(false);
    JvXPButton25->hide();
    JvXPButton16->hide();
    const QList<QPushButton*> ordem{JvXPButton1, btnAdicionar, JvXPButton2, JvXPButton3, JvXPButton6,
                                    JvXPButton19, JvXPButton25, JvXPButton16, JvXPButton14, JvXPButton4};
    for (int i = 0; i < ordem.size(); ++i)
        cmds->addWidget(ordem[i], i / 5, i % 5);
    v->addLayout(cmds);

    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton2Click);
    connect(JvXPButton6, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton6Click);
    connect(JvXPButton19, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton19Click);
    connect(btnAdicionar, &QPushButton::clicked, this, &TFrmCrediario::btnAdicionarClick);
    connect(JvXPButton3, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton3Click);
    connect(JvXPButton16, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton16Click);
    connect(JvXPButton14, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton14Click);
    connect(JvXPButton25, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton25Click);
    connect(JvXPButton4, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton4Click);
    return p;
}

QWidget* TFrmCrediario::montarPainelSolicitacao(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("PanelFormaPag"), QStringLiteral("Solicitar Baixa"), &corpo,
                                      [this] { JvXPButton8Click(); });
    auto* Panel2 = new QFrame(painel);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* v = new QVBoxLayout(Panel2);
    RadioGroup1 = new QGroupBox(QStringLiteral("   Selecione a Forma de Pagamento   "), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* rg = new QVBoxLayout(RadioGroup1);
    const QStringList itens{QStringLiteral("Dinheiro"), QStringLiteral("Cartão de Crédito  -  Visa"),
                            QStringLiteral("Cartão de Crédito  -  Mastercard"), QStringLiteral("Cartão de Crédito  -  Hipercard"),
                            QStringLiteral("Cheque")};
    for (int i = 0; i < itens.size(); ++i) {
        auto* rb = new QRadioButton(itens[i], RadioGroup1);
        rb->setObjectName(QStringLiteral("rbForma%1").arg(i));
        rg->addWidget(rb);
        m_formas << rb;
    }
    v->addWidget(RadioGroup1);

    PanelValorSeparado = new QFrame(Panel2);
    PanelValorSeparado->setObjectName(QStringLiteral("PanelValorSeparado"));
    auto* fs = new QFormLayout(PanelValorSeparado);
    edtTalao = edicao(PanelValorSeparado, QStringLiteral("edtTalao"), false);
    edtValor = dinheiro(PanelValorSeparado, QStringLiteral("edtValor"));
    edtValor->setEnabled(false);
    edtDesconto = dinheiro(PanelValorSeparado, QStringLiteral("edtDesconto"));
    edtMulta = dinheiro(PanelValorSeparado, QStringLiteral("edtMulta"));
    edtParcela = dinheiro(PanelValorSeparado, QStringLiteral("edtParcela"));
    lblResta = rotulo(PanelValorSeparado, QStringLiteral("lblResta"), QStringLiteral("0,00"));
    edtDataResta = new QDateEdit(PanelValorSeparado);
    edtDataResta->setObjectName(QStringLiteral("edtDataResta"));
    edtDataResta->setCalendarPopup(true);
    edtDataResta->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fs->addRow(QStringLiteral("Talão:"), edtTalao);
    fs->addRow(QStringLiteral("Valor: R$"), edtValor);
    fs->addRow(QStringLiteral("(-) Desconto: R$"), edtDesconto);
    fs->addRow(QStringLiteral("(+) Multa: R$"), edtMulta);
    fs->addRow(QStringLiteral("Parcela: R$"), edtParcela);
    auto* resta = new QHBoxLayout;
    resta->addWidget(lblResta);
    resta->addWidget(new QLabel(QStringLiteral("para"), PanelValorSeparado));
    resta->addWidget(edtDataResta);
    fs->addRow(QStringLiteral("Resta"), resta);
    v->addWidget(PanelValorSeparado);

    PanelValorAgregado = new QFrame(Panel2);
    PanelValorAgregado->setObjectName(QStringLiteral("PanelValorAgregado"));
    auto* fa = new QFormLayout(PanelValorAgregado);
    edtValorAgregado = dinheiro(PanelValorAgregado, QStringLiteral("edtValorAgregado"));
    lblValorMaximo = rotulo(PanelValorAgregado, QStringLiteral("lblValorMaximo"), QStringLiteral("0,00"));
    edtTalao2 = edicao(PanelValorAgregado, QStringLiteral("edtTalao2"), false);
    JvXPButton11 = botaoTela(PanelValorAgregado, QStringLiteral("JvXPButton11"), QStringLiteral("Cancelar"));
    fa->addRow(QStringLiteral("Talão:"), edtTalao2);
    fa->addRow(QStringLiteral("Valor: R$"), edtValorAgregado);
    fa->addRow(QStringLiteral("Valor Máximo: R$"), lblValorMaximo);
    fa->addRow(JvXPButton11);
    PanelValorAgregado->hide();
    v->addWidget(PanelValorAgregado);

    auto* botoes = new QHBoxLayout;
    JvXPButton7 = botaoTela(Panel2, QStringLiteral("JvXPButton7"), QStringLiteral("Confirmar"));
    JvXPButton8 = botaoTela(Panel2, QStringLiteral("JvXPButton8"), QStringLiteral("Cancelar"));
    JvXPButton10 = botaoTela(Panel2, QStringLiteral("JvXPButton10"), QStringLiteral("Receber Várias Parcelas"));
    botoes->addWidget(JvXPButton7);
    botoes->addWidget(JvXPButton8);
    botoes->addWidget(JvXPButton10);
    v->addLayout(botoes);
    corpo->addWidget(Panel2);

    connect(JvXPButton7, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton7Click);
    connect(JvXPButton8, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton8Click);
    connect(JvXPButton10, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton10Click);
    connect(JvXPButton11, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton11Click);
    connect(edtDesconto, &QLineEdit::textChanged, this, [this] { atualizarMulta(); });
    connect(edtMulta, &QLineEdit::textChanged, this, [this] { atualizarMulta(); });
    connect(edtParcela, &QLineEdit::textChanged, this, [this] { atualizarResta(); });
    // Enter moves on inside the one-instalment form; in the several-instalments amount it
    // goes to "Confirmar".
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtTalao), static_cast<QLineEdit*>(edtDesconto),
                         static_cast<QLineEdit*>(edtMulta), static_cast<QLineEdit*>(edtTalao2)})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    connect(edtParcela, &QLineEdit::returnPressed, this, [this] { edtDataResta->setFocus(); });
    connect(edtValorAgregado, &QLineEdit::returnPressed, this, [this] { JvXPButton7->setFocus(); });
    connect(edtTalao, &QLineEdit::editingFinished, this, [this] {
        if (edtTalao->text().trimmed().isEmpty())
            edtTalao->setText(QStringLiteral("0"));
    });
    return painel;
}

QWidget* TFrmCrediario::montarPainelHistorico(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("PanelHistorico"), QStringLiteral("Histórico"), &corpo, [this] {
        m_historico->limpar();
        PanelHistorico->hide();
    });
    painel->findChild<QLabel*>()->installEventFilter(this);
    m_historico = new RowModel(this);
    m_historico->setColunas({{QStringLiteral("ID_PEDIDO"), QStringLiteral("Cód. Venda"), ColunaGrade::Inteiro, 80},
                             {QStringLiteral("DATA"), QStringLiteral("Data Movimentação"), ColunaGrade::Data, 110},
                             {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 320},
                             {QStringLiteral("TIPO"), QStringLiteral("Tipo"), ColunaGrade::Texto, 40},
                             {QStringLiteral("VALOR"), QStringLiteral("Valor R$"), ColunaGrade::Dinheiro, 90},
                             {QStringLiteral("SALDO"), QStringLiteral("Saldo R$"), ColunaGrade::Dinheiro, 90},
                             {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), ColunaGrade::Texto, 80}});
    DBGrid2 = gradeLeitura(painel, m_historico);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setMinimumSize(820, 360);
    corpo->addWidget(DBGrid2, 1);
    auto* botoes = new QHBoxLayout;
    JvXPButton9 = botaoTela(painel, QStringLiteral("JvXPButton9"), QStringLiteral("Cancelar Venda"));
    JvXPButton22 = botaoTela(painel, QStringLiteral("JvXPButton22"), QStringLiteral("Reimprimir Nota de Venda"));
    JvXPButton24 = botaoTela(painel, QStringLiteral("JvXPButton24"), QStringLiteral("Ver Itens da Venda"));
    botoes->addWidget(JvXPButton9);
    botoes->addWidget(JvXPButton22);
    botoes->addWidget(JvXPButton24);
    botoes->addStretch();
    corpo->addLayout(botoes);
    auto pedidoAtual = [this] {
        const QModelIndex i = DBGrid2->currentIndex();
        return i.isValid() ? m_historico->inteiro(i.row(), QStringLiteral("ID_PEDIDO")) : 0;
    };
    // Cancelling a sale takes full access, as cancelling an instalment does.
    auto mudou = [this, pedidoAtual] { JvXPButton9->setEnabled(pedidoAtual() != 0 && Sessao::atual().ACESSO_TOTAL); };
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this, mudou);
    connect(m_historico, &QAbstractItemModel::modelReset, this, mudou);
    connect(JvXPButton9, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton9Click);
    connect(JvXPButton22, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton22Click);
    connect(JvXPButton24, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton24Click);
    return painel;
}

// ===================================================================== show, clock, keys

void TFrmCrediario::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    const Parametros& p = tParametros();
    m_portaoArmado = p.flag(QStringLiteral("USAR_ACESSO_ESPECIAL"));
    JvXPButton4->setVisible(m_portaoArmado);
    JvXPButton20->setVisible(p.flag(QStringLiteral("ESTOQUE_CREDIARIO")));
    // "Comissão" on the 15th and the 30th of the month.
    const int dia = Clock::today().day();
    JvXPButton23->setVisible(dia == 15 || dia == 30);
    Timer1Timer();
    Timer1->start();
    Edit1->setFocus();
}

void TFrmCrediario::closeEvent(QCloseEvent* e)
{
    Timer1->stop();
    QDialog::closeEvent(e);
}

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
    // Esc does not leave the desk by itself (it runs "Fechar" from the search boxes only).
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TFrmCrediario::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        const bool esc = k->key() == Qt::Key_Escape;
        if (o == Edit1 || o == Edit2) {
            if (enter) {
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
        edTNovoCliente->setGeometry(20, 20, 200, edTNovoCliente->sizeHint().height());
        edTNovoCliente->show();
        edTNovoCliente->raise();
        edTNovoCliente->setFocus();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

void TFrmCrediario::trocarCliente()
{
    const QString codigo = edTNovoCliente->text();
    edTNovoCliente->hide();
    PanelHistorico->hide();
    m_mudandoBusca = true;
    Edit1->clear();
    Edit3->clear();
    Edit2->setText(codigo);
    m_mudandoBusca = false;
    buscar(Crediario::Busca::Codigo, codigo);
    btnConfirmarClick();
}

// ===================================================================== search and opening

void TFrmCrediario::buscar(Crediario::Busca busca, const QString& texto)
{
    try {
        m_clientes->abrir(Crediario::clientes(busca, texto));
        m_clientes->setProperty("aberta", true);
    } catch (const SqlError& e) {
        m_clientes->limpar();
        m_clientes->setProperty("aberta", false);
        showError(e.message());
        return;
    }
    if (m_clientes->rowCount() > 0)
        DBGrid1->selectRow(0);
    clienteMudou();
}

int TFrmCrediario::linhaCliente() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (i.isValid())
        return i.row();
    return m_clientes->rowCount() > 0 ? 0 : -1;
}

int TFrmCrediario::linhaParcela() const
{
    const QModelIndex i = DBGrid3->currentIndex();
    if (i.isValid() && i.row() < m_parcelas->rowCount())
        return i.row();
    return m_parcelas->rowCount() > 0 ? 0 : -1;
}

void TFrmCrediario::clienteMudou()
{
    const int r = linhaCliente();
    const bool cobranca = r >= 0
                          && (m_clientes->texto(r, QStringLiteral("SPC")) == QLatin1String("S")
                              || m_clientes->texto(r, QStringLiteral("SITUACAO")) == QLatin1String("A"));
    JvXPButton16->setVisible(cobranca);
}

void TFrmCrediario::btnConfirmarClick()
{
    const int r = linhaCliente();
    const bool lista = m_clientes->property("aberta").toBool() && r >= 0;
    const QString excluido = lista ? m_clientes->texto(r, QStringLiteral("EXCLUIDO")) : QString();
    if (lista && excluido == QLatin1String("N")) {
        clienteMudou();
        try {
            m_cliente = Crediario::lerCliente(m_clientes->texto(r, QStringLiteral("ID_CLIENTE")));
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (!m_cliente.valido) {
            showMessage(QStringLiteral("Cliente Não Encontrado!"));
            JvXPButton1Click();
            return;
        }
        lblHistorico->setText(QStringLiteral("Histórico - (C") + m_cliente.codigo + QStringLiteral(") ") + m_cliente.nome);
        lblEndereco->setText(QStringLiteral("Endereço: ") + m_cliente.endereco);
        atualizarSaldo();
        // The gate is armed again for every customer opened: an override lasts for one only.
        m_portaoArmado = tParametros().flag(QStringLiteral("USAR_ACESSO_ESPECIAL"));
        JvXPButton4->setVisible(m_portaoArmado);
        PanelAcessoEspecial->hide();
        Panel1->show();
        Panel1->raise();
        rbPagar->setChecked(true);
        recarregarParcelas();
        DBGrid3->setFocus();
        return;
    }
    if (lista && excluido == QLatin1String("S")) {
        QString motivo;
        try {
            motivo = Crediario::lerCliente(m_clientes->texto(r, QStringLiteral("ID_CLIENTE"))).motivoCancelamento;
        } catch (const SqlError& e) {
            showError(e.message());
        }
        showMessage(QStringLiteral(" --  ATENÇÃO  -- \n\nO CLIENTE (") + m_clientes->texto(r, QStringLiteral("COD_CLIENTE"))
                    + u'-' + m_clientes->texto(r, QStringLiteral("NOME")) + QStringLiteral(") FOI CANCELADO!\n\nMotivo: ")
                    + motivo);
        JvXPButton1Click();
        return;
    }
    if (!Edit3->text().trimmed().isEmpty()) {
        // The pre-sale route: the code is a number, handed over bound.
        const QString codigo = Edit3->text().trimmed();
        if (!qev::IsNumero(codigo) || codigo.size() > 9)
            showMessage(QStringLiteral("Pré-Venda do Tipo Crediário Não Encontrada!"));
        else
            atenderPreVenda(codigo.toInt());
        m_mudandoBusca = true;
        Edit3->clear();
        m_mudandoBusca = false;
        Edit3->setFocus();
        return;
    }
    showMessage(QStringLiteral("Cliente Não Encontrado!"));
    JvXPButton1Click();
}

void TFrmCrediario::JvXPButton1Click()
{
    PanelFormaPag->hide();
    PanelHistorico->hide();
    PanelAcessoEspecial->hide();
    PanelParcelamento->hide();
    Panel6->hide();
    Panel7->hide();
    Panel1->hide();
    m_cliente = Crediario::Cliente();
    m_parcelas->limpar();
    m_mudandoBusca = true;
    Edit1->clear();
    Edit2->clear();
    m_mudandoBusca = false;
    m_clientes->limpar();
    m_clientes->setProperty("aberta", false);
    Edit1->setFocus();
}

// ===================================================================== instalments

void TFrmCrediario::recarregarParcelas()
{
    if (!m_cliente.valido)
        return;
    const Crediario::Filtro f = rbPagos->isChecked()   ? Crediario::Filtro::Pagos
                                : rbPagar->isChecked() ? Crediario::Filtro::APagar
                                                       : Crediario::Filtro::Todos;
    const int antes = DBGrid3->currentIndex().isValid() ? DBGrid3->currentIndex().row() : 0;
    try {
        m_parcelas->carregar(Crediario::parcelas(m_cliente.id, f));
        m_totais = Crediario::totais(m_cliente.id, m_cliente.limite, m_taxa, Clock::today());
    } catch (const SqlError& e) {
        m_parcelas->limpar();
        showError(e.message());
    }
    if (m_parcelas->rowCount() > 0)
        DBGrid3->selectRow(qBound(0, antes, m_parcelas->rowCount() - 1));
    atualizarTotais();
    parcelaMudou();
}

void TFrmCrediario::atualizarTotais()
{
    lblTotalAgendados->setText(m_totais.agendados.format());
    lblTotalAgendadosJuros->setText(m_totais.agendadosJuros.format());
    lblLimiteRestante->setText(m_totais.semLimite ? QStringLiteral("Limite Total") : m_totais.limiteRestante.format());
}

void TFrmCrediario::parcelaMudou()
{
    const int r = linhaParcela();
    const bool tem = r >= 0;
    const QDate pag = tem ? m_parcelas->valor(r, QStringLiteral("DATA_PAG")).toDate() : QDate();
    const QDate baixa = tem ? m_parcelas->valor(r, QStringLiteral("DATA_BAIXA")).toDate() : QDate();
    const QDate venc = tem ? m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate() : QDate();
    JvXPButton2->setEnabled(tem && !pag.isValid());
    JvXPButton6->setEnabled(tem && pag.isValid() && !baixa.isValid());
    if (!tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO")) && tem
        && Receber::situacaoLinha(venc, baixa, Clock::today()) == QLatin1Char('A'))
        JvXPButton3->setEnabled(true);
    else
        JvXPButton3->setEnabled(!Panel5->isHidden());
    JvXPButton25->setVisible(tem && !pag.isValid() && Sessao::atual().ACESSO_TOTAL);
}

// ===================================================================== payment requests

Money TFrmCrediario::valorDe(const QLineEdit* e) const
{
    return Money::parse(semPontos(e->text())).value_or(Money());
}

void TFrmCrediario::JvXPButton2Click()
{
    if (!JvXPButton2->isEnabled() || Panel1->isHidden())
        return;
    const int r = linhaParcela();
    if (r < 0)
        return;
    m_idSolicitacao = m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE"));
    m_valorAtual = m_parcelas->dinheiro(r, QStringLiteral("VALOR"));
    m_vencimentoAtual = m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate();
    voltarParaUmaParcela();
    // The penalty starts as the late interest the list shows.
    if (Clock::today() > m_vencimentoAtual)
        edtMulta->setText(Crediario::juros(m_valorAtual, m_taxa, m_vencimentoAtual, Clock::today()).format());
    mostrarSobre(PanelFormaPag);
    edtTalao->setFocus();
    edtTalao->selectAll();
}

void TFrmCrediario::voltarParaUmaParcela()
{
    PanelValorAgregado->hide();
    edtValorAgregado->setText(QStringLiteral("0,00"));
    lblValorMaximo->setText(QStringLiteral("0,00"));
    edtTalao2->setText(QStringLiteral("0000"));
    PanelValorSeparado->show();
    m_calculando = true;
    edtTalao->setText(QStringLiteral("0000"));
    edtValor->setText(m_valorAtual.format());
    edtParcela->setText(m_valorAtual.format());
    edtDesconto->setText(QStringLiteral("0,00"));
    edtMulta->setText(QStringLiteral("0,00"));
    lblResta->setText(QStringLiteral("0,00"));
    m_calculando = false;
    edtDataResta->setDate(m_vencimentoAtual.isValid() ? m_vencimentoAtual : Clock::today());
    m_formas.value(0)->setChecked(true);
}

void TFrmCrediario::atualizarMulta()
{
    if (m_calculando || edtDesconto->text().isEmpty() || edtMulta->text().isEmpty())
        return;
    const Money p = valorDe(edtValor) - valorDe(edtDesconto) + valorDe(edtMulta);
    edtParcela->setText(p.format());
    atualizarResta();
}

void TFrmCrediario::atualizarResta()
{
    if (m_calculando || edtParcela->text().isEmpty())
        return;
    lblResta->setText(
        Crediario::restante(valorDe(edtValor), valorDe(edtDesconto), valorDe(edtMulta), valorDe(edtParcela)).format());
}

void TFrmCrediario::JvXPButton10Click()
{
    edtTalao->setText(QStringLiteral("0000"));
    edtTalao2->setText(QStringLiteral("0000"));
    try {
        lblValorMaximo->setText(Crediario::maximoVarias(m_cliente.id).format());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    edtValorAgregado->setText(QStringLiteral("0,00"));
    PanelValorSeparado->hide();
    PanelValorAgregado->show();
    mostrarSobre(PanelFormaPag);
    edtTalao2->setFocus();
}

void TFrmCrediario::JvXPButton11Click()
{
    voltarParaUmaParcela();
    mostrarSobre(PanelFormaPag);
}

void TFrmCrediario::JvXPButton8Click()
{
    for (QRadioButton* rb : m_formas)
        rb->setAutoExclusive(false), rb->setChecked(false), rb->setAutoExclusive(true);
    PanelFormaPag->hide();
}

void TFrmCrediario::JvXPButton7Click()
{
    int indice = -1;
    for (int i = 0; i < m_formas.size(); ++i)
        if (m_formas[i]->isChecked())
            indice = i;
    const QString forma = Crediario::formaDoIndice(indice);

    if (!PanelValorSeparado->isHidden()) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(edtDesconto), static_cast<QLineEdit*>(edtMulta),
                             static_cast<QLineEdit*>(edtParcela)}) {
            if (!Money::parse(semPontos(e->text())).has_value()) {
                showMessage(QStringLiteral("Valor Inválido!"));
                e->setFocus();
                return;
            }
        }
        const Money p = valorDe(edtParcela);
        if (!askYesNo(QStringLiteral("Confirmar a Solicitação do Recebimento desta conta?\nValor: R$ ") + p.format()))
            return;
        Crediario::PedidoUma pedido;
        pedido.idDetalhe = m_idSolicitacao;
        pedido.idCliente = m_cliente.id;
        pedido.talao = edtTalao->text();
        pedido.forma = forma;
        pedido.desconto = valorDe(edtDesconto);
        pedido.multa = valorDe(edtMulta);
        pedido.parcela = p;
        pedido.dataResta = edtDataResta->date();
        QString recusa;
        try {
            recusa = Crediario::solicitar(pedido);
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (!recusa.isEmpty()) {
            showMessage(recusa);
            if (recusa.contains(QStringLiteral("Talão")))
                edtTalao->setFocus();
            else if (recusa.contains(QStringLiteral("Negativo")))
                edtParcela->setFocus();
            else {
                JvXPButton8Click();
                recarregarParcelas();
            }
            return;
        }
    } else {
        const Money a = valorDe(edtValorAgregado);
        const Money maximo = Money::parse(semPontos(lblValorMaximo->text())).value_or(Money());
        if (a > maximo)
            return;
        if (!askYesNo(QStringLiteral("Confirmar a Solicitação do Recebimento deste Valor?\nValor: R$ ") + a.format()))
            return;
        Crediario::ResultadoVarias r;
        try {
            r = Crediario::solicitarVarias({m_cliente.id, a, edtTalao2->text(), forma});
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (!r.recusa.isEmpty()) {
            showMessage(r.recusa);
            edtTalao2->setFocus();
            return;
        }
    }
    recarregarParcelas();
    JvXPButton8Click();
}

void TFrmCrediario::JvXPButton6Click()
{
    if (!JvXPButton6->isEnabled())
        return;
    const int r = linhaParcela();
    if (r < 0)
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Corrigir a Solicitação do Recebimento desta conta?")))
        return;
    QString recusa;
    try {
        recusa = Crediario::corrigirSolicitacao(m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE")));
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    recarregarParcelas();
    showMessage(recusa.isEmpty() ? QStringLiteral("Limpeza Realizada com Sucesso!") : recusa);
}

// ===================================================================== history, other screens

void TFrmCrediario::JvXPButton19Click()
{
    if (!m_cliente.valido)
        return;
    try {
        m_historico->carregar(Crediario::historico(m_cliente.id));
    } catch (const SqlError& e) {
        m_historico->limpar();
        showError(e.message());
        return;
    }
    if (m_historico->rowCount() > 0)
        DBGrid2->selectRow(m_historico->rowCount() - 1);
    mostrarSobre(PanelHistorico);
}

bool TFrmCrediario::abrirExtensao(const QString& nome, const QString& tela, const QVariantHash& extras)
{
    if (!telaRegistrada(nome)) {
        showMessage(QStringLiteral("%1 ainda não está disponível nesta versão do Orvalith 4.").arg(tela));
        return false;
    }
    QDialog* d = criarTela(nome, this);
    if (!d)
        return false;
    d->setProperty("Cliente", m_cliente.id);
    for (auto i = extras.cbegin(); i != extras.cend(); ++i)
        d->setProperty(i.key().toLatin1().constData(), i.value());
    const bool aceito = openModal(d) == QDialog::Accepted;
    delete d;
    recarregarParcelas();
    return aceito;
}

// ===================================================================== leaving

void TFrmCrediario::btnFecharClick()
{
    if (sairDaTelaDedicada(QStringLiteral("CREDI"), QStringLiteral("Crediário"), true))
        accept();
}

void TFrmCrediario::JvXPButton18Click()
{
    if (logOffDaTela())
        accept();
}

// ===================================================================== debt balance

void TFrmCrediario::atualizarSaldo()
{
    lblSaldoDevedor->setText(m_cliente.restante.format());
    lblDiaSaldo->setText(m_cliente.dataSaldo.toString(QStringLiteral("dd/MM/yyyy")));
    if (m_cliente.restante > Money()) {
        JvXPButton3->setEnabled(true);
        // The balance with interest up to today, from the balance's date (or, without
        // the automatic balance, from the first open instalment's due date).
        QDate desde = m_cliente.dataSaldo;
        if (!tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO"))) {
            try {
                desde = Crediario::primeiroVencimentoAberto(m_cliente.id);
            } catch (const SqlError& e) {
                showError(e.message());
            }
        }
        lblSaldoDevedor->setText(Crediario::saldoComJuros(m_cliente.restante, m_taxa, desde, Clock::today()).format());
        Panel5->show();
    } else {
        JvXPButton3->setEnabled(false);
        lblDiaSaldo->setText(QStringLiteral("x"));
        Panel5->hide();
    }
}

Crediario::Filtro TFrmCrediario::filtroAtual() const
{
    return rbPagos->isChecked() ? Crediario::Filtro::Pagos : rbPagar->isChecked() ? Crediario::Filtro::APagar : Crediario::Filtro::Todos;
}

// ===================================================================== credit gate and credit sales

bool TFrmCrediario::passaPortao()
{
    if (!m_portaoArmado)
        return true;
    Crediario::Bloqueio b = Crediario::Bloqueio::Nenhum;
    try {
        b = Crediario::bloqueioCompra(m_cliente.id, Clock::today());
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
    if (b == Crediario::Bloqueio::Nenhum)
        return true;
    showError(Crediario::mensagemBloqueio(b));
    return false;
}

void TFrmCrediario::btnAdicionarClick()
{
    if (!m_cliente.valido || Panel1->isHidden())
        return;
    if (passaPortao())
        abrirVenda(0);
}

void TFrmCrediario::abrirVenda(int pedidoPreVenda)
{
    if (!telaRegistrada(QStringLiteral("TFrmCadPedidos"))) {
        showMessage(QStringLiteral("A tela de Vendas ainda não está disponível nesta versão do Orvalith 4."));
        return;
    }
    QDialog* d = criarTela(QStringLiteral("TFrmCadPedidos"), this);
    if (!d)
        return;
    d->setProperty("OP", QStringLiteral("CREDIARIO"));
    d->setProperty("Cliente", m_cliente.id);
    if (pedidoPreVenda > 0)
        d->setProperty("auxPedidoPreVenda", pedidoPreVenda);
    openModal(d);
    delete d;
    recarregarParcelas();
}

void TFrmCrediario::atenderPreVenda(int codigo)
{
    Crediario::PreVendaCrediario pv;
    try {
        pv = Crediario::preVendaCrediario(codigo);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (!pv.achada) {
        showMessage(QStringLiteral("Pré-Venda do Tipo Crediário Não Encontrada!"));
        return;
    }
    if (!askYesNo(Crediario::perguntaPreVenda(pv)))
        return;
    if (!abrirClientePorChave(pv.idCliente, pv.codCliente))
        return;
    if (passaPortao())
        abrirVenda(pv.idVenda);
}

bool TFrmCrediario::abrirClientePorChave(const QString& idCliente, const QString& codigo)
{
    m_mudandoBusca = true;
    Edit1->clear();
    Edit3->clear();
    Edit2->setText(codigo);
    m_mudandoBusca = false;
    buscar(Crediario::Busca::Codigo, codigo);
    int linha = -1;
    for (int r = 0; r < m_clientes->rowCount(); ++r)
        if (m_clientes->texto(r, QStringLiteral("ID_CLIENTE")) == idCliente)
            linha = r;
    if (linha < 0) {
        showMessage(QStringLiteral("Cliente Não Encontrado!"));
        JvXPButton1Click();
        return false;
    }
    DBGrid1->selectRow(linha);
    btnConfirmarClick();
    return m_cliente.valido && m_cliente.id == idCliente && !Panel1->isHidden();
}

QWidget* TFrmCrediario::montarPainelAcesso(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("PanelAcessoEspecial"), QStringLiteral("Acesso Especial"), &corpo,
                                      [this] { PanelAcessoEspecial->hide(); });
    painel->findChild<QPushButton*>(QStringLiteral("PanelAcessoEspecialFechar"))->setToolTip(QStringLiteral("Cancelar"));
    auto* linha = new QHBoxLayout;
    edtSenha = edicao(painel, QStringLiteral("edtSenha"));
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSenha->installEventFilter(this);
    JvXPButton15 = botaoTela(painel, QStringLiteral("JvXPButton15"), QStringLiteral("Ok"));
    JvXPButton15->setToolTip(QStringLiteral("Ok"));
    linha->addWidget(edtSenha);
    linha->addWidget(JvXPButton15);
    corpo->addLayout(linha);
    connect(JvXPButton15, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton15Click);
    connect(edtSenha, &QLineEdit::returnPressed, this, &TFrmCrediario::JvXPButton15Click);
    return painel;
}

void TFrmCrediario::JvXPButton4Click()
{
    if (!m_cliente.valido)
        return;
    edtSenha->clear();
    mostrarSobre(PanelAcessoEspecial);
    edtSenha->setFocus();
}

void TFrmCrediario::JvXPButton15Click()
{
    const QString senha = edtSenha->text();
    edtSenha->clear();
    PanelAcessoEspecial->hide();
    bool certa = false;
    try {
        certa = Crediario::acessoEspecial(senha, QStringLiteral("(C") + m_cliente.codigo + QStringLiteral(") ") + m_cliente.nome);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (certa) {
        showMessage(QStringLiteral("Acesso Autorizado!"));
        m_portaoArmado = false;
        JvXPButton4->hide();
    } else {
        showMessage(QStringLiteral("Senha de Aceso Especial Incorreta!"));
    }
}

// ===================================================================== refinancing

QWidget* TFrmCrediario::montarPainelRefinanciamento(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("PanelParcelamento"), QStringLiteral("Condições do Refinanciamento"),
                                      &corpo, [this] { PanelParcelamento->hide(); });
    painel->findChild<QPushButton*>(QStringLiteral("PanelParcelamentoFechar"))->setToolTip(QStringLiteral("Fechar Consulta"));
    auto* f = new QFormLayout;
    edtNumParcelas = edicao(painel, QStringLiteral("edtNumParcelas"), false);
    edtNumParcelas->setMaxLength(3);
    lblValorTotal = rotulo(painel, QStringLiteral("lblValorTotal"), QStringLiteral("0,00"));
    edtParcelaValor = edicao(painel, QStringLiteral("edtParcelaValor"), false);
    edtParcelaValor->setEnabled(false);
    edtData1Venc = new QDateEdit(painel);
    edtData1Venc->setObjectName(QStringLiteral("edtData1Venc"));
    edtData1Venc->setCalendarPopup(true);
    edtData1Venc->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtTaxaJuros = dinheiro(painel, QStringLiteral("edtTaxaJuros"));
    edtValorEntrada = dinheiro(painel, QStringLiteral("edtValorEntrada"));
    f->addRow(QStringLiteral("Número de Parcelas:"), edtNumParcelas);
    f->addRow(QStringLiteral("Valor a Refinanciar: R$"), lblValorTotal);
    f->addRow(QStringLiteral("Valor da Parcela: R$"), edtParcelaValor);
    f->addRow(QStringLiteral("1ª Parcela dia:"), edtData1Venc);
    f->addRow(QStringLiteral("Taxa de Juros a.m. (%):"), edtTaxaJuros);
    f->addRow(QStringLiteral("Valor da Entrada: R$"), edtValorEntrada);
    corpo->addLayout(f);
    auto* resumo = new QLabel(QStringLiteral("Resumo dos Cálculos"), painel);
    QFont negrito = resumo->font();
    negrito.setBold(true);
    resumo->setFont(negrito);
    corpo->addWidget(resumo);
    auto* r = new QFormLayout;
    lblTotalParcelamento = rotulo(painel, QStringLiteral("lblTotalParcelamento"), QStringLiteral("0,00"));
    lblTotalJuros = rotulo(painel, QStringLiteral("lblTotalJuros"), QStringLiteral("0,00"));
    lblUltimaPrestacao = rotulo(painel, QStringLiteral("lblUltimaPrestacao"), QStringLiteral("--"));
    r->addRow(QStringLiteral("Valor Total do Refinanciamento: R$"), lblTotalParcelamento);
    r->addRow(QStringLiteral("Valor Total do Juros: R$"), lblTotalJuros);
    r->addRow(QStringLiteral("Data da Última Prestação:"), lblUltimaPrestacao);
    corpo->addLayout(r);
    auto* botoes = new QHBoxLayout;
    Button1 = botaoTela(painel, QStringLiteral("Button1"), QStringLiteral("--> Sem Juros Até Hoje"));
    Button2 = botaoTela(painel, QStringLiteral("Button2"), QStringLiteral("Concluir Refinanciamento"));
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    corpo->addLayout(botoes);

    connect(edtNumParcelas, &QLineEdit::textChanged, this, [this] { recalcularRefinanciamento(); });
    connect(edtTaxaJuros, &QLineEdit::textChanged, this, [this] { recalcularRefinanciamento(); });
    connect(edtValorEntrada, &QLineEdit::textChanged, this, [this] { recalcularRefinanciamento(); });
    connect(edtData1Venc, &QDateEdit::dateChanged, this, [this] { recalcularRefinanciamento(); });
    connect(edtNumParcelas, &QLineEdit::editingFinished, this, [this] {
        if (edtNumParcelas->text().trimmed().isEmpty())
            edtNumParcelas->setText(QStringLiteral("1"));
    });
    connect(Button1, &QPushButton::clicked, this, &TFrmCrediario::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmCrediario::Button2Click);
    return painel;
}

void TFrmCrediario::JvXPButton3Click()
{
    if (!JvXPButton3->isEnabled() || !m_cliente.valido || Panel1->isHidden())
        return;
    Button1->setText(QStringLiteral("--> Sem Juros Até Hoje"));
    abrirRefinanciamento();
}

// The panel as F5 opens it: the debt with the interest up to today, one instalment a month
// from now, the store's rate and no down payment. The plan's interest is counted once, on the
// debt itself from its own date; what the panel shows as earned up to today is part of it.
void TFrmCrediario::abrirRefinanciamento()
{
    const QDate hoje = Clock::today();
    m_refSaldo = tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO"));
    if (m_refSaldo) {
        m_refDetalhe = 0;
        m_refValor = m_cliente.restante;
        m_refDataDivida = m_cliente.dataSaldo;
    } else {
        const int r = linhaParcela();
        if (r < 0)
            return;
        m_refDetalhe = m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE"));
        m_refValor = m_parcelas->dinheiro(r, QStringLiteral("VALOR"));
        m_refDataDivida = m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate();
    }
    m_refComJuros = true;
    m_refCalculando = true;
    lblValorTotal->setText(Crediario::saldoComJuros(m_refValor, m_taxa, m_refDataDivida, hoje).format());
    edtNumParcelas->setText(QStringLiteral("1"));
    edtTaxaJuros->setText(m_taxa.format());
    edtData1Venc->setDate(hoje.addMonths(1));
    edtValorEntrada->setText(QStringLiteral("0,00"));
    m_refCalculando = false;
    // The rate is the store's; only a user who may change the parameters changes it here.
    edtTaxaJuros->setEnabled(Crediario::podeAlterarTaxa());
    recalcularRefinanciamento();
    mostrarSobre(PanelParcelamento);
    edtValorEntrada->setFocus();
}

void TFrmCrediario::escreverRefinanciamento(const QString& parcela, const QString& juros, const QString& total,
                                            const QString& ultima)
{
    edtParcelaValor->setText(parcela);
    lblTotalJuros->setText(juros);
    lblTotalParcelamento->setText(total);
    lblUltimaPrestacao->setText(ultima);
}

Crediario::Refinanciamento TFrmCrediario::dadosRefinanciamento(bool* ok) const
{
    bool numero = false;
    const int n = edtNumParcelas->text().trimmed().toInt(&numero);
    const std::optional<Money> entrada = Money::parse(semPontos(edtValorEntrada->text()));
    const std::optional<Money> taxa = Money::parse(semPontos(edtTaxaJuros->text()));
    if (ok)
        *ok = numero && entrada && taxa;
    return {m_refValor, entrada.value_or(Money()), taxa.value_or(Money()), numero ? n : 0, edtData1Venc->date(),
            m_refDataDivida};
}

void TFrmCrediario::recalcularRefinanciamento()
{
    if (m_refCalculando)
        return;
    const QDate hoje = Clock::today();
    bool ok = false;
    const Crediario::Refinanciamento r = dadosRefinanciamento(&ok);
    const Crediario::Calculo c = Crediario::calcular(r, hoje);
    if (!ok || !c.valido) {
        escreverRefinanciamento(QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("--"));
        return;
    }
    // With the interest up to today the amount shows what the debt earned until now and the
    // interest what the plan adds from today; without it, the debt and the whole interest.
    // The total is the same.
    const Money ateHoje = m_refComJuros ? c.jurosAteHoje : Money();
    lblValorTotal->setText((r.valor + ateHoje).format());
    escreverRefinanciamento(c.parcela.format(), (c.juros - ateHoje).format(), c.total.format(),
                            c.ultima.toString(QStringLiteral("dd/MM/yyyy")));
}

void TFrmCrediario::Button1Click()
{
    if (m_refComJuros) {
        if (m_refSaldo) {
            // the balance as the customer's row holds it now
            try {
                const Crediario::Cliente c = Crediario::lerCliente(m_cliente.id);
                if (c.valido) {
                    m_refValor = c.restante;
                    m_refDataDivida = c.dataSaldo;
                }
            } catch (const SqlError& e) {
                showError(e.message());
                return;
            }
        }
        m_refComJuros = false;
        m_refCalculando = true;
        lblValorTotal->setText(m_refValor.format());
        edtValorEntrada->setText(QStringLiteral("0,00"));
        m_refCalculando = false;
        recalcularRefinanciamento();
        Button1->setText(QStringLiteral("--> Com Juros Até Hoje"));
        edtValorEntrada->setFocus();
        return;
    }
    Button1->setText(QStringLiteral("--> Sem Juros Até Hoje"));
    abrirRefinanciamento();
}

void TFrmCrediario::Button2Click()
{
    const QDate hoje = Clock::today();
    bool ok = false;
    const Crediario::Refinanciamento dados = dadosRefinanciamento(&ok);
    if (!ok || dados.parcelas <= 0 || dados.primeira < hoje) {
        showMessage(QStringLiteral("Dados do Refinanciamento Incorretos!"));
        return;
    }
    Crediario::ConclusaoRefinanciamento c;
    c.idCliente = m_cliente.id;
    c.dados = dados;
    c.saldoDevedor = m_refSaldo;
    c.restanteLido = m_refValor;
    c.idDetalhe = m_refDetalhe;
    Crediario::ResultadoRefinanciamento res;
    try {
        res = Crediario::concluirRefinanciamento(c, hoje);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (!res.recusa.isEmpty()) {
        showMessage(res.recusa);
        return;
    }
    PanelParcelamento->hide();
    try {
        const Crediario::Cliente lido = Crediario::lerCliente(m_cliente.id);
        if (lido.valido)
            m_cliente = lido;
    } catch (const SqlError& e) {
        showError(e.message());
    }
    atualizarSaldo();
    rbPagar->setChecked(true);
    recarregarParcelas();
    DBGrid3->setFocus();
}

// ===================================================================== collections

QWidget* TFrmCrediario::montarPainelCobranca(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("Panel6"), QStringLiteral("Cobranças"), &corpo, [this] { Panel6->hide(); });
    painel->findChild<QPushButton*>(QStringLiteral("Panel6Fechar"))->setToolTip(QStringLiteral("Fechar Consulta"));
    corpo->addWidget(duasOpcoes(painel, QStringLiteral("Tipo de Cobrança:"), {"rbCarta", QStringLiteral("Carta")},
                                {"rbFone", QStringLiteral("Telefone")}, &rbCarta, &rbFone));
    corpo->addWidget(duasOpcoes(painel, QStringLiteral("Mensagem:"), {"rbMsg1", QStringLiteral("Padrão 1")},
                                {"rbMsg2", QStringLiteral("Padrão 2")}, &rbMsg1, &rbMsg2));
    Memo2 = new QPlainTextEdit(painel);
    Memo2->setObjectName(QStringLiteral("Memo2"));
    Memo2->setPlainText(QStringLiteral("ATENÇÃO:"));
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setMinimumSize(480, 160);
    corpo->addWidget(Memo2);
    auto* botoes = new QHBoxLayout;
    JvXPButton17 = botaoTela(painel, QStringLiteral("JvXPButton17"), QStringLiteral("ENVIAR"));
    JvXPButton26 = botaoTela(painel, QStringLiteral("JvXPButton26"), QStringLiteral("Consultar Cobranças Realizadas"));
    botoes->addWidget(JvXPButton17);
    botoes->addWidget(JvXPButton26);
    corpo->addLayout(botoes);
    connect(rbMsg1, &QRadioButton::clicked, this,
            [this] { Memo2->setPlainText(tParametros().text(QStringLiteral("COBRANCA_PADRAO")).toUpper()); });
    connect(rbMsg2, &QRadioButton::clicked, this,
            [this] { Memo2->setPlainText(tParametros().text(QStringLiteral("COBRANCA_PADRAO_2")).toUpper()); });
    connect(JvXPButton17, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton17Click);
    connect(JvXPButton26, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton26Click);
    return painel;
}

void TFrmCrediario::JvXPButton16Click()
{
    if (!m_cliente.valido)
        return;
    rbMsg1->setChecked(true);
    Memo2->setPlainText(tParametros().text(QStringLiteral("COBRANCA_PADRAO")).toUpper());
    mostrarSobre(Panel6);
    Memo2->setFocus();
}

void TFrmCrediario::JvXPButton17Click()
{
    const QDate hoje = Clock::today();
    try {
        if (rbCarta->isChecked()) {
            ReportContent carta = Crediario::cartaCobranca(
                Crediario::clientePapel(m_cliente.id), Crediario::linhasPapel(m_cliente.id, filtroAtual(), m_taxa, hoje),
                Memo2->toPlainText().toUpper(), Clock::now());
            carta.logo = logoRelatorio();
            // The contact is on record only once its letter was printed.
            if (imprimirRelatorio(carta))
                Crediario::registrarCobranca(m_cliente.id, QStringLiteral("CARTA"), hoje);
            else
                showMessage(QStringLiteral("A Carta de Cobrança não foi Impressa! A Cobrança não foi Registrada."));
        } else {
            Crediario::registrarCobranca(m_cliente.id, QStringLiteral("TELEFONE"), hoje);
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    Panel6->hide();
}

void TFrmCrediario::JvXPButton26Click()
{
    try {
        showMessage(Crediario::cobrancasRealizadas(m_cliente.id));
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

// ===================================================================== statement

QWidget* TFrmCrediario::montarPainelExtrato(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("Panel7"), QStringLiteral("Extrato de Conta"), &corpo, [this] { Panel7->hide(); });
    painel->findChild<QPushButton*>(QStringLiteral("Panel7Fechar"))->setToolTip(QStringLiteral("Fechar Consulta"));
    rbVencerAtrasado = new QRadioButton(QStringLiteral("A Vencer e Atrasados"), painel);
    rbVencerAtrasado->setObjectName(QStringLiteral("rbVencerAtrasado"));
    rbVencer = new QRadioButton(QStringLiteral("Apenas a Vencer"), painel);
    rbVencer->setObjectName(QStringLiteral("rbVencer"));
    rbAtrasado = new QRadioButton(QStringLiteral("Apenas Atrasados"), painel);
    rbAtrasado->setObjectName(QStringLiteral("rbAtrasado"));
    rbVencerAtrasado->setChecked(true);
    Button3 = botaoTela(painel, QStringLiteral("Button3"), QStringLiteral("Imprimir"));
    for (QWidget* w : std::initializer_list<QWidget*>{rbVencerAtrasado, rbVencer, rbAtrasado, Button3})
        corpo->addWidget(w);
    connect(Button3, &QPushButton::clicked, this, &TFrmCrediario::Button3Click);
    return painel;
}

void TFrmCrediario::JvXPButton14Click()
{
    if (!m_cliente.valido)
        return;
    rbVencerAtrasado->setChecked(true);
    mostrarSobre(Panel7);
}

void TFrmCrediario::Button3Click()
{
    const Crediario::OpcaoExtrato opcao = rbVencer->isChecked()     ? Crediario::OpcaoExtrato::Vencer
                                          : rbAtrasado->isChecked() ? Crediario::OpcaoExtrato::Atrasados
                                                                    : Crediario::OpcaoExtrato::VencerEAtrasados;
    try {
        ReportContent extrato = Crediario::extratoConta(
            Crediario::clientePapel(m_cliente.id),
            Crediario::linhasPapel(m_cliente.id, filtroAtual(), m_taxa, Clock::today()), opcao, Clock::now(),
            Sessao::atual().usuario);
        extrato.logo = logoRelatorio();
        const int copias = tParametros().flag(QStringLiteral("IMPRIMIR_2COMPROVANTES")) ? 2 : 1;
        for (int i = 0; i < copias; ++i)
            imprimirRelatorio(extrato);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    Panel7->hide();
}

// ===================================================================== cancellation and the sale's papers

void TFrmCrediario::JvXPButton25Click()
{
    const int r = linhaParcela();
    if (r < 0 || JvXPButton25->isHidden())
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Cancelar a Parcela Selecionada?")))
        return;
    QString recusa;
    try {
        recusa = Crediario::cancelarParcela(m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE")), lblHistorico->text(),
                                            Clock::today());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    recarregarParcelas();
    showMessage(recusa.isEmpty() ? QStringLiteral("Parcela Cancelada com Sucesso!") : recusa);
}

int TFrmCrediario::pedidoHistorico() const
{
    const QModelIndex i = DBGrid2->currentIndex();
    return i.isValid() ? m_historico->inteiro(i.row(), QStringLiteral("ID_PEDIDO")) : 0;
}

void TFrmCrediario::JvXPButton9Click()
{
    const int pedido = pedidoHistorico();
    if (pedido == 0 || !JvXPButton9->isEnabled())
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Cancelar a Venda Selecionada?")))
        return;
    QString recusa;
    try {
        recusa = Crediario::cancelarVenda(m_cliente.id, pedido, Clock::today());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (!recusa.isEmpty()) {
        showMessage(recusa);
        return;
    }
    recarregarParcelas();
    JvXPButton19Click();
    showMessage(QStringLiteral("Venda Cancelada com Sucesso!"));
}

void TFrmCrediario::JvXPButton22Click()
{
    abrirTelaDaVenda(QStringLiteral("TFrmRelNotaPedido"), "pedido", QStringLiteral("A Nota de Venda"));
}

void TFrmCrediario::JvXPButton24Click()
{
    abrirTelaDaVenda(QStringLiteral("TFrmConsultasItensPedidos"), "PEDIDO", QStringLiteral("A tela de Itens da Venda"));
}

// A screen of the sales part on the history row's sale; nothing on a row of no sale.
void TFrmCrediario::abrirTelaDaVenda(const QString& nome, const char* propriedade, const QString& tela)
{
    const int pedido = pedidoHistorico();
    if (pedido == 0)
        return;
    if (!telaRegistrada(nome)) {
        showMessage(tela + QStringLiteral(" ainda não está disponível nesta versão do Orvalith 4."));
        return;
    }
    QDialog* d = criarTela(nome, this);
    if (!d)
        return;
    d->setProperty(propriedade, pedido);
    openModal(d);
    delete d;
}

// ===================================================================== registration

void registrarTelasCrediario()
{
    registrarTela(QStringLiteral("TFrmCrediario"), [](QWidget* p) { return new TFrmCrediario(p); });
    registrarTela(QStringLiteral("TFrmBaixas"), [](QWidget* p) { return new TFrmBaixas(p); });
    TFrmQEV::telas().saldoDevedor = [](const QDate& hoje) {
        try {
            Crediario::saldoDevedorDaSessao(hoje);
        } catch (const SqlError& e) {
            showError(e.message());
        }
    };
}
