#include "UnitCadCalculoCusto.h"

#include "CalculoCusto.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "UnitProdutoCustoProducao.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString textoItemInexistente = QStringLiteral("Item Inexistente!");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto, const QString& dica = {})
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

QTableView* novaGrade(QWidget* pai, const char* nome, RowModel* modelo, const QList<ColunaGrade>& colunas)
{
    modelo->setColunas(colunas);
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    for (int c = 0; c < colunas.size(); ++c)
        g->setColumnWidth(c, colunas[c].largura);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

bool teclaEnter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    const int k = static_cast<QKeyEvent*>(e)->key();
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

bool teclaEsc(QEvent* e)
{
    return e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape;
}

} // namespace

TFrmCadCalculoCustos::TFrmCadCalculoCustos(const QString& op, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadCalculoCustos"), op, parent)
    , m_ativo(op == QLatin1String("I"))
{
    if (m_ativo)
        definirTitulos(QStringLiteral("Novo Cálculo de Custo"), QString(), QString());
    definirMenu(QStringLiteral("|| Finalizar Cálculo - (F10) ||"), QStringLiteral("|| Cancelar Cálculo - (F12) ||"));

    auto* l = new QVBoxLayout(painelCampos());

    // The item line: code, item lookup, quantity, add button.
    const QString dicaCodigo =
        QStringLiteral("(P) + Cód. Produto / (C) + Cód. Conjunto / (R) + Cód. Referência / (D) + Cód. Pedido");
    auto* lblCodigo = new QLabel(dicaCodigo, painelCampos());
    lblCodigo->setObjectName(QStringLiteral("lblCodProd"));
    l->addWidget(lblCodigo);
    auto* linhaItem = new QHBoxLayout;
    edtCodProd = new QLineEdit(painelCampos());
    edtCodProd->setObjectName(QStringLiteral("edtCodProd"));
    edtCodProd->setMaxLength(11);
    edtCodProd->setToolTip(dicaCodigo);
    edtCodProd->setMaximumWidth(110);
    maiusculas(edtCodProd);
    cbProduto = new QComboBox(painelCampos());
    cbProduto->setObjectName(QStringLiteral("cbProduto"));
    cbProduto->setMinimumWidth(320);
    auto* lblQtd = new QLabel(QStringLiteral("Qtd.:"), painelCampos());
    edtQtd = new QLineEdit(painelCampos());
    edtQtd->setObjectName(QStringLiteral("edtQtd"));
    edtQtd->setMaxLength(10);
    edtQtd->setMaximumWidth(90);
    edtQtd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), edtQtd));
    btnAdic = botao(painelCampos(), "btnAdic", QStringLiteral("+"), QStringLiteral("Adicionar Produto ao Pedido"));
    linhaItem->addWidget(edtCodProd);
    linhaItem->addWidget(cbProduto, 1);
    linhaItem->addWidget(lblQtd);
    linhaItem->addWidget(edtQtd);
    linhaItem->addWidget(btnAdic);
    l->addLayout(linhaItem);

    // The list with its two buttons: the picker above, the removal below.
    auto* lblItems = new QLabel(QStringLiteral("Items"), painelCampos());
    auto* lblSolicitados = new QLabel(QStringLiteral("Solicitados:"), painelCampos());
    l->addWidget(lblItems);
    l->addWidget(lblSolicitados);
    auto* linhaLista = new QHBoxLayout;
    m_lista = new RowModel(this);
    m_grade = novaGrade(painelCampos(), "dbgProdutosPedidos", m_lista,
                    {{"TIPO", "P / C", ColunaGrade::Texto, 45},
                     {"CODIGO", "Código", ColunaGrade::Inteiro, 70},
                     {"DESCRICAO", "Descrição", ColunaGrade::Texto, 300},
                     {"SIGLA_COR", "Cor do Produto", ColunaGrade::Texto, 100},
                     {"SIGLA_ESTOFADO", "Cor do Estofado", ColunaGrade::Texto, 100},
                     {"QTD", "Qtd.", ColunaGrade::Inteiro, 60},
                     {"COD_GERAL_P_C_P", "", ColunaGrade::Inteiro, 0}});
    // The line's key, kept out of sight.
    m_grade->setColumnHidden(m_lista->colunaDoCampo(QStringLiteral("COD_GERAL_P_C_P")), true);
    linhaLista->addWidget(m_grade, 1);
    auto* botoesLista = new QVBoxLayout;
    btnProdutos = botao(painelCampos(), "btnProdutos", QStringLiteral("..."), QStringLiteral("Adicionar Produto ao Pedido"));
    btnMenos = botao(painelCampos(), "btnMenos", QStringLiteral("-"), QStringLiteral("Remover Seviço da Venda"));
    botoesLista->addWidget(btnProdutos);
    botoesLista->addWidget(btnMenos);
    botoesLista->addStretch();
    linhaLista->addLayout(botoesLista);
    l->addLayout(linhaLista, 1);

    auto* linhaCores = new QHBoxLayout;
    btnSelCor = botao(painelCampos(), "btnSelCor", QStringLiteral("Selecionar Cor do Produto"));
    btnSelEstofado = botao(painelCampos(), "btnSelEstofado", QStringLiteral("Selecionar Cor do Estofado"));
    linhaCores->addWidget(btnSelCor);
    linhaCores->addWidget(btnSelEstofado);
    linhaCores->addStretch();
    l->addLayout(linhaCores);

    // The colour and fabric-colour choices, shown one after the other for a line.
    auto painel = [&](const char* nome, const QString& titulo, const char* nomeGrade, RowModel*& modelo, QTableView*& g,
                      const QString& campo, const char* nomeConfirmar, QPushButton*& confirmar, const char* nomeSem,
                      QPushButton*& sem) {
        auto* p = new QFrame(painelCampos());
        p->setObjectName(QString::fromLatin1(nome));
        p->setFrameShape(QFrame::StyledPanel);
        auto* pl = new QVBoxLayout(p);
        pl->addWidget(new QLabel(titulo, p));
        modelo = new RowModel(this);
        g = novaGrade(p, nomeGrade, modelo, {{campo, "Cód.", ColunaGrade::Inteiro, 60}, {"COR", titulo, ColunaGrade::Texto, 200}});
        pl->addWidget(g, 1);
        auto* bl = new QHBoxLayout;
        confirmar = botao(p, nomeConfirmar, QStringLiteral("Confirmar"));
        sem = botao(p, nomeSem, QStringLiteral("Sem Cor"));
        bl->addWidget(confirmar);
        bl->addWidget(sem);
        pl->addLayout(bl);
        p->hide();
        l->addWidget(p);
        return p;
    };
    pnlCor = painel("pnlCor", QStringLiteral("Cor do Produto"), "dbgCor", m_cores, dbgCor, QStringLiteral("ID_COR"),
                    "btnConfirmarCor", btnConfirmarCor, "btnSemCor", btnSemCor);
    pnlEstofado = painel("pnlEstofado", QStringLiteral("Cor do Estofado"), "dbgEstofado", m_estofados, dbgEstofado,
                         QStringLiteral("ID_ESTOFADO"), "btnConfirmarEstofado", btnConfirmarEstofado, "btnSemEstofado",
                         btnSemEstofado);

    connect(edtCodProd, &QLineEdit::textChanged, this, [this] { codigoMudou(); });
    connect(cbProduto, &QComboBox::activated, this, &TFrmCadCalculoCustos::itemEscolhido);
    connect(btnAdic, &QPushButton::clicked, this, &TFrmCadCalculoCustos::Adicionar);
    connect(btnProdutos, &QPushButton::clicked, this, &TFrmCadCalculoCustos::AbrirProdutos);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmCadCalculoCustos::RemoverLinha);
    connect(btnSelCor, &QPushButton::clicked, this, &TFrmCadCalculoCustos::SelecionarCor);
    connect(btnSelEstofado, &QPushButton::clicked, this, &TFrmCadCalculoCustos::SelecionarEstofado);
    connect(btnConfirmarCor, &QPushButton::clicked, this, [this] { escolherCor(false); });
    connect(btnSemCor, &QPushButton::clicked, this, [this] { escolherCor(true); });
    connect(dbgCor, &QTableView::doubleClicked, this, [this] { escolherCor(false); });
    connect(btnConfirmarEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(false); });
    connect(btnSemEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(true); });
    connect(dbgEstofado, &QTableView::doubleClicked, this, [this] { escolherEstofado(false); });

    resize(820, 620);
    finalizar();
    // Installed after the shared habits, so Enter here adds instead of moving on.
    edtCodProd->installEventFilter(this);
    edtQtd->installEventFilter(this);
    dbgCor->installEventFilter(this);
    dbgEstofado->installEventFilter(this);
    m_grade->installEventFilter(this);

    if (!m_ativo) {
        painelCampos()->setEnabled(false);
        botaoConfirmar()->setEnabled(false);
    }
    atualizarBotoes();
    edtCodProd->setFocus();
}

TFrmCadCalculoCustos::~TFrmCadCalculoCustos()
{
    descartarRascunho();
}

void TFrmCadCalculoCustos::done(int r)
{
    descartarRascunho();
    EditForm::done(r);
}

void TFrmCadCalculoCustos::descartarRascunho()
{
    if (m_descartado)
        return;
    m_descartado = true;
    try {
        CalculoCusto::descartar(m_chaves);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmCadCalculoCustos::eventFilter(QObject* o, QEvent* e)
{
    if ((o == edtCodProd || o == edtQtd) && teclaEnter(e)) {
        Adicionar();
        return true;
    }
    if (o == dbgCor && teclaEsc(e)) {
        escolherCor(true);
        return true;
    }
    if (o == dbgEstofado && teclaEsc(e)) {
        escolherEstofado(true);
        return true;
    }
    if (o == m_grade && e->type() == QEvent::FocusIn)
        fecharPaineis();
    return EditForm::eventFilter(o, e);
}

QList<int> TFrmCadCalculoCustos::linhasNaLista() const
{
    QList<int> out;
    for (int chave : m_chaves)
        if (!m_removidas.contains(chave))
            out << chave;
    return out;
}

int TFrmCadCalculoCustos::linhaAtual() const
{
    const QModelIndex i = m_grade->currentIndex();
    if (i.isValid())
        return i.row();
    return m_lista->rowCount() > 0 ? m_lista->rowCount() - 1 : -1;
}

void TFrmCadCalculoCustos::recarregarLista(int chave)
{
    try {
        m_lista->carregar(ItensPedido::consultar(ItensPedido::PedidoRascunho, linhasNaLista()));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    int r = chave ? m_lista->linhaDaChave(QStringLiteral("COD_GERAL_P_C_P"), QString::number(chave)) : -1;
    if (r < 0)
        r = m_lista->rowCount() - 1;
    if (r >= 0)
        m_grade->selectRow(r);
    atualizarBotoes();
}

void TFrmCadCalculoCustos::atualizarBotoes()
{
    const bool linhas = m_lista->rowCount() > 0;
    btnMenos->setEnabled(linhas);
    btnSelCor->setEnabled(linhas);
    btnSelEstofado->setEnabled(linhas);
}

bool TFrmCadCalculoCustos::painelCorAberto() const
{
    return !pnlCor->isHidden();
}

bool TFrmCadCalculoCustos::painelEstofadoAberto() const
{
    return !pnlEstofado->isHidden();
}

// The code field ----------------------------------------------------------------------------

void TFrmCadCalculoCustos::codigoMudou()
{
    const QString codigo = edtCodProd->text().toUpper();
    try {
        if (codigo.size() == 5 && codigo.startsWith(u'R')) {
            if (const std::optional<CodigoItem> c = ItensPedido::porReferencia(codigo.mid(1))) {
                // The rewritten code is looked up by the change it causes.
                edtCodProd->setText(c->texto());
                edtCodProd->selectAll();
                return;
            }
        }
        if (codigo.startsWith(u'P') || codigo.startsWith(u'C')) {
            const TipoItem tipo = codigo.startsWith(u'C') ? TipoItem::Conjunto : TipoItem::Produto;
            cbProduto->clear();
            Sql q = ItensPedido::catalogo(tipo);
            while (q.next())
                cbProduto->addItem(q.text(QStringLiteral("DESCRICAO")), q.integer(QStringLiteral("ID")));
            m_tipoLookup = tipo;
            cbProduto->setCurrentIndex(-1);
            if (codigo.size() > 1) {
                const std::optional<CodigoItem> c = ItensPedido::lerCodigo(codigo);
                cbProduto->setCurrentIndex(c ? cbProduto->findData(c->chave) : -1);
                edtQtd->setText(QStringLiteral("1"));
            }
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Empty, "D" + order, an unresolved "R" code or any other first character.
    cbProduto->clear();
    m_tipoLookup.reset();
    edtQtd->clear();
}

void TFrmCadCalculoCustos::itemEscolhido(int indice)
{
    if (indice < 0 || !m_tipoLookup)
        return;
    const CodigoItem c{*m_tipoLookup, cbProduto->itemData(indice).toInt()};
    edtCodProd->setText(c.texto());
}

// Adding ------------------------------------------------------------------------------------

void TFrmCadCalculoCustos::Adicionar()
{
    if (!m_ativo)
        return;
    const QString codigo = edtCodProd->text().trimmed().toUpper();
    if (codigo.startsWith(u'D')) {
        // Every item of that order; order 0 (the scratch lines) is no order.
        bool ok = false;
        const int pedido = codigo.mid(1).toInt(&ok);
        if (!ok || pedido <= 0) {
            showMessage(textoItemInexistente);
            edtCodProd->setFocus();
            return;
        }
        try {
            m_chaves += CalculoCusto::copiarPedido(pedido);
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        recarregarLista();
        edtCodProd->clear();
        edtCodProd->setFocus();
        return;
    }
    if (codigo.isEmpty() || cbProduto->currentIndex() < 0 || !m_tipoLookup) {
        showMessage(textoItemInexistente);
        edtCodProd->setFocus();
        return;
    }
    bool ok = false;
    const int qtd = edtQtd->text().trimmed().toInt(&ok);
    if (!ok) {
        showMessage(QStringLiteral("Informe a Quantidade!"));
        edtQtd->setFocus();
        return;
    }
    const CodigoItem item{*m_tipoLookup, cbProduto->currentData().toInt()};
    int chave = 0;
    try {
        chave = CalculoCusto::adicionarLinha(item, qtd);
    } catch (const ItemRecusado&) {
        showMessage(textoItemInexistente);
        edtCodProd->setFocus();
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    m_chaves << chave;
    recarregarLista(chave);
    abrirCor(chave);
}

void TFrmCadCalculoCustos::RemoverLinha()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    m_removidas.insert(m_lista->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
    fecharPaineis();
    recarregarLista();
    if (m_lista->rowCount() > 0)
        m_grade->selectRow(qMin(r, m_lista->rowCount() - 1));
    edtCodProd->setFocus();
}

void TFrmCadCalculoCustos::AbrirProdutos()
{
    TFrmProdutoCustoProducao picker(edtCodProd, [this] { recarregarLista(); }, this);
    if (openModal(&picker) == QDialog::Accepted)
        edtCodProd->setFocus();
}

// Colour and fabric colour ------------------------------------------------------------------

void TFrmCadCalculoCustos::SelecionarCor()
{
    const int r = linhaAtual();
    if (r >= 0)
        abrirCor(m_lista->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
}

void TFrmCadCalculoCustos::SelecionarEstofado()
{
    const int r = linhaAtual();
    if (r >= 0)
        abrirEstofado(m_lista->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
}

void TFrmCadCalculoCustos::fecharPaineis()
{
    pnlCor->hide();
    pnlEstofado->hide();
}

void TFrmCadCalculoCustos::abrirCor(int chave)
{
    m_linhaEscolha = chave;
    pnlEstofado->hide();
    try {
        const std::optional<ItemPedido> linha = ItensPedido::item(chave);
        if (linha && linha->codigo.valido())
            m_cores->carregar(ItensPedido::cores(linha->codigo));
        else
            m_cores->limpar();
    } catch (const SqlError& e) {
        m_cores->limpar();
        showError(e.message());
    }
    pnlCor->show();
    const bool temCores = m_cores->rowCount() > 0;
    dbgCor->setEnabled(temCores);
    btnConfirmarCor->setEnabled(temCores);
    if (temCores) {
        dbgCor->selectRow(0);
        dbgCor->setFocus();
    } else {
        btnSemCor->setFocus();
    }
}

void TFrmCadCalculoCustos::escolherCor(bool semCor)
{
    if (pnlCor->isHidden())
        return;
    std::optional<int> cor;
    if (!semCor) {
        const QModelIndex i = dbgCor->currentIndex();
        if (!btnConfirmarCor->isEnabled() || !i.isValid())
            return;
        cor = m_cores->inteiro(i.row(), QStringLiteral("ID_COR"));
    }
    try {
        ItensPedido::definirCor(m_linhaEscolha, cor);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    abrirEstofado(m_linhaEscolha);
}

void TFrmCadCalculoCustos::abrirEstofado(int chave)
{
    m_linhaEscolha = chave;
    try {
        const std::optional<ItemPedido> linha = ItensPedido::item(chave);
        if (linha && linha->codigo.valido())
            m_estofados->carregar(ItensPedido::estofados(linha->codigo));
        else
            m_estofados->limpar();
    } catch (const SqlError& e) {
        m_estofados->limpar();
        showError(e.message());
    }
    pnlEstofado->show();
    const bool temEstofados = m_estofados->rowCount() > 0;
    dbgEstofado->setEnabled(temEstofados);
    btnConfirmarEstofado->setEnabled(temEstofados);
    if (temEstofados) {
        dbgEstofado->selectRow(0);
        dbgEstofado->setFocus();
    } else {
        btnSemEstofado->setFocus();
    }
    // Hidden once the focus has moved on, so it never falls on the list (which closes panels).
    pnlCor->hide();
}

void TFrmCadCalculoCustos::escolherEstofado(bool semCor)
{
    if (pnlEstofado->isHidden())
        return;
    std::optional<int> estofado;
    if (!semCor) {
        const QModelIndex i = dbgEstofado->currentIndex();
        if (!btnConfirmarEstofado->isEnabled() || !i.isValid())
            return;
        estofado = m_estofados->inteiro(i.row(), QStringLiteral("ID_ESTOFADO"));
    }
    try {
        ItensPedido::definirEstofado(m_linhaEscolha, estofado);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    pnlEstofado->hide();
    recarregarLista(m_linhaEscolha);
    edtCodProd->clear();
    edtQtd->clear();
    edtCodProd->setFocus();
}

// Confirming --------------------------------------------------------------------------------

void TFrmCadCalculoCustos::Confirmar()
{
    if (!m_ativo)
        return;
    QList<ItemPedido> linhas;
    try {
        linhas = CalculoCusto::linhas(linhasNaLista());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (linhas.isEmpty()) {
        falha(btnProdutos, QStringLiteral("Informe os Produtos Solicitados!"));
        return;
    }
    if (!askYesNo(QStringLiteral("Confirmar?")))
        return;
    QList<LinhaCalculo> calculo;
    for (const ItemPedido& i : linhas)
        calculo << LinhaCalculo::de(i);
    if (!gravar([&] { CalculoCusto::confirmar(calculo); }))
        return;
    concluir();
}
