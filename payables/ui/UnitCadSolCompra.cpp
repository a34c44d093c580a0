/*
 * Runs the new purchase request form: a supplier combo, a combo of items used before, item and
 * quantity boxes with add and remove buttons, a grid of the request's lines and an observations
 * box. The constructor reserves the request key and fills the combos. Each add or remove writes to
 * the database at once through SolCompras and then re-reads the lines with mostrarLinhas. That
 * keeps m_linhas in the grid's row order, which is what Remover indexes by. Confirmar re-reads,
 * checks for lines and a supplier, and writes the request; reject discards the key's lines unless
 * it was confirmed.
 */
#include "UnitCadSolCompra.h"

#include "Dialogs.h"
#include "Fornecedores.h"
#include "QuantidadeEdit.h"
#include "TelaLeitura.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TFrmCadSolCompra::TFrmCadSolCompra(QWidget* parent)
    : EditForm(QStringLiteral("FrmCadSolCompra"), QStringLiteral("I"), parent)
{
    definirTitulos(QStringLiteral("Nova Solicitação de Compra"), QStringLiteral("Nova Solicitação de Compra"),
                   QStringLiteral("Nova Solicitação de Compra"));
    definirMenu(QStringLiteral("|| Finalizar Solicitação - (F10) ||"), QStringLiteral("|| Cancelar Solicitação - (F12) ||"));
    resize(820, 600);
    auto* raiz = new QVBoxLayout(painelCampos());
    auto* g = new QGridLayout;
    cbFornecedor = new QComboBox(painelCampos());
    cbFornecedor->setObjectName(QStringLiteral("cbFornecedor"));
    g->addWidget(new QLabel(QStringLiteral("Fornecedor:"), painelCampos()), 0, 0);
    g->addWidget(cbFornecedor, 0, 1, 1, 3);
    cbItem = new QComboBox(painelCampos());
    cbItem->setObjectName(QStringLiteral("cbItem"));
    g->addWidget(new QLabel(QStringLiteral("Itens já Utilizados:"), painelCampos()), 1, 0);
    g->addWidget(cbItem, 1, 1, 1, 3);
    edtItem = new QLineEdit(painelCampos());
    edtItem->setObjectName(QStringLiteral("edtItem"));
    edtItem->setMaxLength(250);
    maiusculas(edtItem);
    edtQtd = new QLineEdit(painelCampos());
    edtQtd->setObjectName(QStringLiteral("edtQtd"));
    edtQtd->setMaxLength(10);
    edtQtd->setText(QStringLiteral("0"));
    g->addWidget(new QLabel(QStringLiteral("Item:"), painelCampos()), 2, 0);
    g->addWidget(edtItem, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Qtd.:"), painelCampos()), 2, 2);
    g->addWidget(edtQtd, 2, 3);
    btnAdic = botaoTela(painelCampos(), QStringLiteral("btnAdic"), QStringLiteral("Adicionar Item a Solicitação"));
    btnMenos = botaoTela(painelCampos(), QStringLiteral("btnMenos"), QStringLiteral("Remover Item da Solicitação"));
    connect(btnAdic, &QPushButton::clicked, this, &TFrmCadSolCompra::Adicionar);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmCadSolCompra::Remover);
    g->addWidget(btnAdic, 3, 1);
    g->addWidget(btnMenos, 3, 3);
    raiz->addLayout(g);
    dbgItens = new QTableWidget(0, 2, painelCampos());
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->setHorizontalHeaderLabels({QStringLiteral("Descrição"), QStringLiteral("Qtd.")});
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->verticalHeader()->hide();
    dbgItens->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    raiz->addWidget(dbgItens, 1);
    edtObs = new QLineEdit(painelCampos());
    edtObs->setObjectName(QStringLiteral("edtObs"));
    edtObs->setMaxLength(130);
    maiusculas(edtObs);
    raiz->addWidget(new QLabel(QStringLiteral("Observações:"), painelCampos()));
    raiz->addWidget(edtObs);

    // Index 0 is the blank entry carregarItens puts first, so choosing it leaves the item box
    // alone; any other choice copies that item's text, upper-cased, into the item box.
    connect(cbItem, &QComboBox::activated, this, [this](int i) {
        if (i <= 0)
            return;
        edtItem->setText(cbItem->itemText(i).toUpper());
        edtItem->setFocus();
    });
    finalizar();
    // Enter in the item or quantity box adds the line (installed after the Enter-as-Tab habit,
    // so it is asked first).
    edtItem->installEventFilter(this);
    edtQtd->installEventFilter(this);

    // If reserving or loading throws, the form stays open with Confirm and Add disabled; when
    // reservarCodigo itself threw, m_id stays 0 and reject skips the discard.
    try {
        m_id = SolCompras::reservarCodigo();
        // The blank first entry carries empty data, which Confirmar reads as no supplier chosen.
        cbFornecedor->addItem(QString(), QString());
        for (const Fornecedores::Escolha& e : Fornecedores::escolhas())
            cbFornecedor->addItem(e.nome, e.chave);
        carregarItens();
        mostrarLinhas();
    } catch (const SqlError& e) {
        showError(e.message());
        botaoConfirmar()->setEnabled(false);
        btnAdic->setEnabled(false);
    }
}

// Returning true swallows Enter so EditForm does not also move focus; every other key, and every
// other object, goes on to the base filter.
bool TFrmCadSolCompra::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && (o == edtItem || o == edtQtd)) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Adicionar();
            return true;
        }
    }
    return EditForm::eventFilter(o, e);
}

// Called again after a new item is registered so it shows up; the blank entry with data 0 always
// stays at index 0.
void TFrmCadSolCompra::carregarItens()
{
    cbItem->clear();
    cbItem->addItem(QString(), 0);
    for (const SolCompras::Item& i : SolCompras::itens())
        cbItem->addItem(i.descricao, i.id);
}

// Re-reads from the database instead of patching the grid, so grid rows and m_linhas match one to
// one. The last row is made current so an immediate Remove takes the newest line, and Remove is
// disabled when there are no lines. A SqlError here is left to the caller.
void TFrmCadSolCompra::mostrarLinhas()
{
    m_linhas = SolCompras::linhas(m_id);
    dbgItens->setRowCount(m_linhas.size());
    for (int r = 0; r < m_linhas.size(); ++r) {
        dbgItens->setItem(r, 0, new QTableWidgetItem(m_linhas[r].descricao));
        dbgItens->setItem(r, 1, new QTableWidgetItem(QString::number(m_linhas[r].qtd)));
    }
    if (!m_linhas.isEmpty())
        dbgItens->setCurrentCell(m_linhas.size() - 1, 0);
    btnMenos->setEnabled(!m_linhas.isEmpty());
}

// Puts the quantity back to "0" and the item combo back on its blank entry, ready for the next
// line.
void TFrmCadSolCompra::limparLinha()
{
    edtItem->clear();
    edtQtd->setText(QStringLiteral("0"));
    cbItem->setCurrentIndex(0);
    edtItem->setFocus();
}

// An empty text or a quantity lerQuantidade rejects stops at the item box. A known description
// adds the existing item. An unknown one is registered only if the user agrees, and the item combo
// is then reloaded. Declining still re-reads and clears the boxes. On SqlError the typed text is
// kept for another try.
void TFrmCadSolCompra::Adicionar()
{
    const QString texto = edtItem->text().trimmed().toUpper();
    const std::optional<int> qtd = SolCompras::lerQuantidade(edtQtd->text());
    if (texto.isEmpty() || !qtd) {
        falha(edtItem, SolCompras::ItemQuantidade);
        return;
    }
    try {
        if (const std::optional<int> item = SolCompras::itemPorDescricao(texto)) {
            SolCompras::adicionar(m_id, *item, *qtd);
        } else if (askYesNo(SolCompras::PerguntaNovoItem)) {
            SolCompras::cadastrarEAdicionar(m_id, texto, *qtd);
            carregarItens();
        }
        mostrarLinhas();
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    limparLinha();
}

// With no selection currentRow is -1 and nothing happens; the line is deleted by its own codigo,
// not by its row number.
void TFrmCadSolCompra::Remover()
{
    const int r = dbgItens->currentRow();
    if (r < 0 || r >= m_linhas.size())
        return;
    try {
        SolCompras::remover(m_linhas[r].codigo);
        mostrarLinhas();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

// Re-reads the lines first so the empty check reflects the database, not a stale grid. Lines are
// checked before the supplier, and both before the question. concluir runs only after confirmar
// succeeds, so a failure leaves the form open.
void TFrmCadSolCompra::Confirmar()
{
    try {
        mostrarLinhas();
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (m_linhas.isEmpty()) {
        showMessage(SolCompras::SemItens);
        edtItem->setFocus();
        return;
    }
    const QString fornecedor = cbFornecedor->currentData().toString();
    if (fornecedor.isEmpty()) {
        showMessage(SolCompras::SemFornecedor);
        cbFornecedor->setFocus();
        return;
    }
    if (!askYesNo(QStringLiteral("Confirmar?")))
        return;
    try {
        SolCompras::confirmar(m_id, fornecedor, edtObs->text());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    concluir();
}

// A failed discard is shown, but the form still closes.
void TFrmCadSolCompra::reject()
{
    if (!confirmado() && m_id > 0) {
        try {
            SolCompras::descartar(m_id);
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::reject();
}
