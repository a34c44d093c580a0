/*
 * Builds and drives the production-cost calculation editor, with a code and quantity line, a list
 * grid backed by a RowModel, and an EscolhaCores pair of colour grids. Adicionar writes a scratch
 * line through CalculoCusto and appends its key to m_chaves, and recarregarLista reads back only
 * the keys not in m_removidas. After a single add the colour choice opens, and choosing the fabric
 * colour reloads the list and clears the entry line. Confirmar turns the listed lines into
 * LinhaCalculo rows for CalculoCusto::confirmar, and descartarRascunho runs once, from done() or
 * the destructor.
 */
#include "UnitCadCalculoCusto.h"

#include "CalculoCusto.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "UnitProdutoCustoProducao.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString textoItemInexistente = QStringLiteral("Item Inexistente!");

// Both the main Return key and the keypad Enter count; non-key events are rejected before the
// cast, so static_cast only ever sees a QKeyEvent.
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

// Only OP 'I' makes the editor active; in other modes the fields panel and the confirm button are
// disabled once the screen is built.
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
    // Only up to ten digits, with no sign, so the quantity can't be negative; an empty box still
    // fails toInt in Adicionar.
    edtQtd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,10}")), edtQtd));
    btnAdic = botaoSeletor(painelCampos(), "btnAdic", QStringLiteral("+"), QStringLiteral("Adicionar Produto ao Pedido"));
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
    // Holds only what recarregarLista reads back; the keys themselves live in m_chaves and
    // m_removidas.
    m_lista = new RowModel(this);
    m_grade = gradeSeletor(painelCampos(), "dbgProdutosPedidos", m_lista,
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
    btnProdutos = botaoSeletor(painelCampos(), "btnProdutos", QStringLiteral("..."), QStringLiteral("Adicionar Produto ao Pedido"));
    btnMenos = botaoSeletor(painelCampos(), "btnMenos", QStringLiteral("-"), QStringLiteral("Remover Seviço da Venda"));
    botoesLista->addWidget(btnProdutos);
    botoesLista->addWidget(btnMenos);
    botoesLista->addStretch();
    linhaLista->addLayout(botoesLista);
    l->addLayout(linhaLista, 1);

    auto* linhaCores = new QHBoxLayout;
    btnSelCor = botaoSeletor(painelCampos(), "btnSelCor", QStringLiteral("Selecionar Cor do Produto"));
    btnSelEstofado = botaoSeletor(painelCampos(), "btnSelEstofado", QStringLiteral("Selecionar Cor do Estofado"));
    linhaCores->addWidget(btnSelCor);
    linhaCores->addWidget(btnSelEstofado);
    linhaCores->addStretch();
    l->addLayout(linhaCores);

    // The colour and fabric-colour choices, shown one after the other for a line.
    m_escolha = new EscolhaCores(
        painelCampos(), l, false,
        [this](std::optional<int> cor) {
            try {
                // Writes to whichever line m_linhaEscolha names, so abrirCor or SelecionarEstofado
                // must set it before a grid opens; a database error reports and returns false.
                ItensPedido::definirCor(m_linhaEscolha, cor);
            } catch (const SqlError& e) {
                showError(e.message());
                return false;
            }
            return true;
        },
        [this](std::optional<int> estofado) { return estofadoEscolhido(estofado); });

    // Fires on every edit, including the setText calls that codigoMudou and itemEscolhido make
    // themselves.
    connect(edtCodProd, &QLineEdit::textChanged, this, [this] { codigoMudou(); });
    connect(cbProduto, &QComboBox::activated, this, &TFrmCadCalculoCustos::itemEscolhido);
    connect(btnAdic, &QPushButton::clicked, this, &TFrmCadCalculoCustos::Adicionar);
    connect(btnProdutos, &QPushButton::clicked, this, &TFrmCadCalculoCustos::AbrirProdutos);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmCadCalculoCustos::RemoverLinha);
    connect(btnSelCor, &QPushButton::clicked, this, &TFrmCadCalculoCustos::SelecionarCor);
    connect(btnSelEstofado, &QPushButton::clicked, this, &TFrmCadCalculoCustos::SelecionarEstofado);

    resize(820, 620);
    finalizar();
    // Installed after the shared habits, so Enter here adds instead of moving on.
    edtCodProd->installEventFilter(this);
    edtQtd->installEventFilter(this);
    m_escolha->gradeCor()->installEventFilter(this);
    m_escolha->gradeEstofado()->installEventFilter(this);
    // Focus entering the list closes any open colour grid (see eventFilter).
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
    // Also run from the destructor so the scratch lines are deleted even when done() is never
    // reached; m_descartado limits it to one attempt.
    descartarRascunho();
}

void TFrmCadCalculoCustos::done(int r)
{
    // Discards before the base closes the dialog, whether it is accepted or rejected.
    descartarRascunho();
    EditForm::done(r);
}

void TFrmCadCalculoCustos::descartarRascunho()
{
    if (m_descartado)
        return;
    // Set before the call, so a failed delete is not retried by the destructor.
    m_descartado = true;
    try {
        // Passes every key written, including those the user removed, since removal only hides a
        // line from the list.
        CalculoCusto::descartar(m_chaves);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmCadCalculoCustos::eventFilter(QObject* o, QEvent* e)
{
    // Returning true consumes the key, so the base filter never moves focus on.
    if ((o == edtCodProd || o == edtQtd) && teclaEnter(e)) {
        Adicionar();
        return true;
    }
    // Esc in either colour grid goes to EscolhaCores and is consumed, so it doesn't reach the base
    // filter.
    if (o == m_escolha->gradeCor() && teclaEsc(e)) {
        m_escolha->escolherCor(true);
        return true;
    }
    if (o == m_escolha->gradeEstofado() && teclaEsc(e)) {
        m_escolha->escolherEstofado(true);
        return true;
    }
    // Not consumed: the base filter still receives the focus event.
    if (o == m_grade && e->type() == QEvent::FocusIn)
        m_escolha->fechar();
    return EditForm::eventFilter(o, e);
}

QList<int> TFrmCadCalculoCustos::linhasNaLista() const
{
    QList<int> out;
    // Keeps m_chaves order; for example, keys 5, 7, 9 with 7 removed give 5, 9.
    for (int chave : m_chaves)
        if (!m_removidas.contains(chave))
            out << chave;
    return out;
}

int TFrmCadCalculoCustos::linhaAtual() const
{
    // Without a current index it falls back to the last row; -1 means an empty list.
    const QModelIndex i = m_grade->currentIndex();
    if (i.isValid())
        return i.row();
    return m_lista->rowCount() > 0 ? m_lista->rowCount() - 1 : -1;
}

void TFrmCadCalculoCustos::recarregarLista(int chave)
{
    try {
        // On a read error the old rows stay, and the selection step below still runs.
        m_lista->carregar(ItensPedido::consultar(ItensPedido::PedidoRascunho, linhasNaLista()));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // With 0, or a key no longer listed, it falls back to the last row; an empty list selects
    // nothing.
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
    return m_escolha->corAberta();
}

bool TFrmCadCalculoCustos::painelEstofadoAberto() const
{
    return m_escolha->estofadoAberto();
}

// The code field ----------------------------------------------------------------------------

void TFrmCadCalculoCustos::codigoMudou()
{
    // "R" plus four characters is a reference. The box is rewritten with the item's code, and that
    // setText re-enters this method, which then handles the new code.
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
        // The combo is refilled with the whole catalogue of that type on every change, each entry
        // carrying its ID as item data.
        if (codigo.startsWith(u'P') || codigo.startsWith(u'C')) {
            const TipoItem tipo = codigo.startsWith(u'C') ? TipoItem::Conjunto : TipoItem::Produto;
            cbProduto->clear();
            Sql q = ItensPedido::catalogo(tipo);
            while (q.next())
                cbProduto->addItem(q.text(QStringLiteral("DESCRICAO")), q.integer(QStringLiteral("ID")));
            m_tipoLookup = tipo;
            cbProduto->setCurrentIndex(-1);
            // An entry is selected only when something follows the prefix; an unreadable code or
            // an unknown key leaves the combo unselected (findData gives -1).
            if (codigo.size() > 1) {
                const std::optional<CodigoItem> c = ItensPedido::lerCodigo(codigo);
                cbProduto->setCurrentIndex(c ? cbProduto->findData(c->chave) : -1);
                edtQtd->setText(QStringLiteral("1"));
            }
            return;
        }
    } catch (const SqlError& e) {
        // After a database error it falls through and clears the combo, the lookup type and the
        // quantity.
        showError(e.message());
    }
    // Empty, "D" + order, an unresolved "R" code or any other first character.
    cbProduto->clear();
    m_tipoLookup.reset();
    edtQtd->clear();
}

void TFrmCadCalculoCustos::itemEscolhido(int indice)
{
    // Ignored unless the combo was filled by a P or C lookup.
    if (indice < 0 || !m_tipoLookup)
        return;
    const CodigoItem c{*m_tipoLookup, cbProduto->itemData(indice).toInt()};
    // The new text re-enters codigoMudou, which rebuilds the combo, reselects this entry from the
    // code and sets the quantity to 1.
    edtCodProd->setText(c.texto());
}

// Adding ------------------------------------------------------------------------------------

void TFrmCadCalculoCustos::Adicionar()
{
    if (!m_ativo)
        return;
    const QString codigo = edtCodProd->text().trimmed().toUpper();
    // For example, "D12" copies order 12's items as scratch lines and appends all their keys. "D",
    // "D0" or "DX" are refused.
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
        // With no key passed, the grid ends on the last row; no colour choice opens for copied
        // lines.
        recarregarLista();
        edtCodProd->clear();
        edtCodProd->setFocus();
        return;
    }
    // The combo selection, not the typed text, decides the item, and m_tipoLookup says whether
    // that is a product or a set.
    if (codigo.isEmpty() || cbProduto->currentIndex() < 0 || !m_tipoLookup) {
        showMessage(textoItemInexistente);
        edtCodProd->setFocus();
        return;
    }
    bool ok = false;
    // Ten digits can exceed int; "9999999999" fails toInt and asks for the quantity again. "0" is
    // accepted.
    const int qtd = edtQtd->text().trimmed().toInt(&ok);
    if (!ok) {
        showMessage(QStringLiteral("Informe a Quantidade!"));
        edtQtd->setFocus();
        return;
    }
    const CodigoItem item{*m_tipoLookup, cbProduto->currentData().toInt()};
    int chave = 0;
    try {
        // ItemRecusado is reported to the user as a missing item.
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
    // The colour grid for the new line opens straight away.
    abrirCor(chave);
}

void TFrmCadCalculoCustos::RemoverLinha()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    // The line is only hidden: its key joins m_removidas, and its scratch row is deleted with the
    // rest on close.
    m_removidas.insert(m_lista->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
    // Any open colour choice is closed before the list changes.
    m_escolha->fechar();
    recarregarLista();
    if (m_lista->rowCount() > 0)
        m_grade->selectRow(qMin(r, m_lista->rowCount() - 1));
    edtCodProd->setFocus();
}

void TFrmCadCalculoCustos::AbrirProdutos()
{
    // The picker receives the code box and a callback that reloads the list; focus returns to the
    // box only on acceptance.
    TFrmProdutoCustoProducao picker(edtCodProd, [this] { recarregarLista(); }, this);
    if (openModal(&picker) == QDialog::Accepted)
        edtCodProd->setFocus();
}

// Colour and fabric colour ------------------------------------------------------------------

void TFrmCadCalculoCustos::SelecionarCor()
{
    const int r = linhaAtual();
    // On an empty list nothing opens.
    if (r >= 0)
        abrirCor(m_lista->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
}

void TFrmCadCalculoCustos::SelecionarEstofado()
{
    const int r = linhaAtual();
    if (r < 0)
        return;
    // Set before opening, since the fabric-colour callback writes to this line.
    m_linhaEscolha = m_lista->inteiro(r, QStringLiteral("COD_GERAL_P_C_P"));
    m_escolha->abrirEstofado(codigoDaLinha(m_linhaEscolha));
}

CodigoItem TFrmCadCalculoCustos::codigoDaLinha(int chave)
{
    try {
        // An unreadable line or a database error yields a default CodigoItem, which callers still
        // hand to the colour grid.
        if (const std::optional<ItemPedido> linha = ItensPedido::item(chave))
            return linha->codigo;
    } catch (const SqlError& e) {
        showError(e.message());
    }
    return {};
}

void TFrmCadCalculoCustos::abrirCor(int chave)
{
    m_linhaEscolha = chave;
    m_escolha->abrirCor(codigoDaLinha(chave));
}

bool TFrmCadCalculoCustos::estofadoEscolhido(std::optional<int> estofado)
{
    try {
        ItensPedido::definirEstofado(m_linhaEscolha, estofado);
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
    // Reloads the list on the same line and clears the entry line for the next item.
    recarregarLista(m_linhaEscolha);
    edtCodProd->clear();
    edtQtd->clear();
    edtCodProd->setFocus();
    return true;
}

// Confirming --------------------------------------------------------------------------------

void TFrmCadCalculoCustos::Confirmar()
{
    if (!m_ativo)
        return;
    QList<ItemPedido> linhas;
    try {
        // Lines are read back from the database for the listed keys only, so removed rows are left
        // out.
        linhas = CalculoCusto::linhas(linhasNaLista());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // An empty list fails on the picker button.
    if (linhas.isEmpty()) {
        falha(btnProdutos, QStringLiteral("Informe os Produtos Solicitados!"));
        return;
    }
    if (!askYesNo(QStringLiteral("Confirmar?")))
        return;
    QList<LinhaCalculo> calculo;
    for (const ItemPedido& i : linhas)
        calculo << LinhaCalculo::de(i);
    // When gravar reports failure the editor stays open; concluir runs only after a successful
    // write.
    if (!gravar([&] { CalculoCusto::confirmar(calculo); }))
        return;
    concluir();
}
