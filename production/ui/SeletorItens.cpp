/*
 * A modal picker that lists what can be added, with a sort choice saved per user and an
 * "Adicionar" flow run in steps. On the first press it opens a quantity panel; on the second it
 * reads the quantity, writes the item through the subclass's `gravar` and keeps the new item's key
 * in `m_item`. It then opens the colour step of `EscolhaCores`, whose two callbacks write the
 * colour and then the fabric colour against that key. An event filter on the list, the quantity
 * box and both colour grids routes Enter, Esc and typed characters. Every write, and every way of
 * closing, calls `aoMudar`.
 */
#include "SeletorItens.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "OrdemTela.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Non-key events give 0, which matches no key code, so callers can test any event.
int tecla(QEvent* e)
{
    return e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e)->key() : 0;
}

bool enter(QEvent* e)
{
    const int k = tecla(e);
    return k == Qt::Key_Return || k == Qt::Key_Enter;
}

} // namespace

SeletorItens::SeletorItens(const QString& nome, const QString& titulo, const QString& colunaOrdem,
                           std::function<void()> aoMudar, QWidget* parent)
    : QDialog(parent)
    , m_colunaOrdem(colunaOrdem)
    , m_aoMudar(std::move(aoMudar))
{
    setObjectName(nome);
    setWindowTitle(titulo);
    m_corpo = new QVBoxLayout(this);

    m_topo = new QHBoxLayout;
    m_topo->addStretch();
    m_topo->addWidget(new QLabel(QStringLiteral("Ordem de Dados"), this));
    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
    m_topo->addWidget(cbOrdem);
    m_corpo->addLayout(m_topo);

    m_itens = new RowModel(this);
    dbgItens = new QTableView(this);
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    m_corpo->addWidget(dbgItens, 1);

    pnlQtd = new QFrame(this);
    pnlQtd->setObjectName(QStringLiteral("pnlQtd"));
    auto* ql = new QHBoxLayout(pnlQtd);
    ql->addWidget(new QLabel(QStringLiteral("Quantidade a ser Fabricada:"), pnlQtd));
    edtQtd = new QLineEdit(QStringLiteral("0"), pnlQtd);
    edtQtd->setObjectName(QStringLiteral("edtQtd"));
    somenteAlgarismos(edtQtd, 9);
    ql->addWidget(edtQtd);
    ql->addStretch();
    pnlQtd->hide();
    m_corpo->addWidget(pnlQtd);

    // The two callbacks answer the colour panels, and both act on `m_item`. The fabric step is the
    // one that ends the add.
    m_escolha = new EscolhaCores(this, m_corpo, true, [this](std::optional<int> c) { return corEscolhida(c); },
                                 [this](std::optional<int> e) { return estofadoEscolhido(e); });

    m_botoes = new QHBoxLayout;
    btnAdicionar = botaoSeletor(this, "btnAdicionar", QStringLiteral("Adicionar"));
    btnFechar = botaoSeletor(this, "btnFechar", QStringLiteral("Fechar"));
    m_botoes->addStretch();
    m_botoes->addWidget(btnAdicionar);
    m_botoes->addWidget(btnFechar);
    m_corpo->addLayout(m_botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, &SeletorItens::Adicionar);
    // A double-click goes through the same two-step add as the button, so on a row that takes a
    // quantity it first only opens the panel.
    connect(dbgItens, &QTableView::doubleClicked, this, &SeletorItens::Adicionar);
    connect(btnFechar, &QPushButton::clicked, this, &SeletorItens::Fechar);
    // `activated` fires only on a user's choice. The saved order is set in `iniciar` with signals
    // blocked, so loading it is not saved again.
    connect(cbOrdem, &QComboBox::activated, this, &SeletorItens::ordemEscolhida);
    // Left empty, the box reads "0" again; emptied as it hides (after an add or Esc), it stays so.
    connect(edtQtd, &QLineEdit::editingFinished, this, [this] {
        if (pnlQtd->isVisible() && edtQtd->text().trimmed().isEmpty())
            edtQtd->setText(QStringLiteral("0"));
    });
}

// The subclass's columns must exist before the widths are read back from the model, and before
// `listar()` runs in `recarregar`.
void SeletorItens::iniciar(const QList<ColunaGrade>& colunas)
{
    m_itens->setColunas(colunas);
    dbgItens->setModel(m_itens);
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->verticalHeader()->hide();
    for (int c = 0; c < colunas.size(); ++c)
        dbgItens->setColumnWidth(c, m_itens->colunas()[c].largura);
    dbgItens->horizontalHeader()->setStretchLastSection(true);

    resize(640, 560);
    aplicarHabitos(this, false);
    // The filter is installed here, not in the constructor, so the colour grids and the list exist
    // and have their final models.
    dbgItens->installEventFilter(this);
    edtQtd->installEventFilter(this);
    m_escolha->gradeCor()->installEventFilter(this);
    m_escolha->gradeEstofado()->installEventFilter(this);

    try {
        // Any saved value other than 1 falls back to "Código" (index 0).
        const int salvo = OrdenarTela(m_colunaOrdem, Sessao::atual().usuario);
        const QSignalBlocker b(cbOrdem);
        cbOrdem->setCurrentIndex(salvo == 1 ? 1 : 0);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    recarregar();
    dbgItens->setFocus();
}

int SeletorItens::colunaDaOrdem(int indice) const
{
    // If there is no DESCRICAO column, `colunaDoCampo` gives a negative index that is clamped to
    // 0, so "Descrição" then sorts on the first column. This base version never returns -1.
    return indice == 1 ? qMax(0, m_itens->colunaDoCampo(QStringLiteral("DESCRICAO"))) : 0;
}

int SeletorItens::ordemAtual() const
{
    return cbOrdem->currentIndex();
}

void SeletorItens::recarregar()
{
    // The selected row number is kept across the reload and clamped to the new size. For example,
    // row 7 before and 5 rows after selects row 4.
    const QModelIndex atual = dbgItens->currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    try {
        m_itens->carregar(listar());
    } catch (const SqlError& e) {
        // On a failed read the list is emptied rather than left with stale rows.
        m_itens->limpar();
        showError(e.message());
    }
    const int coluna = colunaDaOrdem(cbOrdem->currentIndex());
    if (coluna >= 0)
        m_itens->OrdenaDataSetGrid(coluna);
    if (m_itens->rowCount() > 0)
        dbgItens->selectRow(qMin(linha, m_itens->rowCount() - 1));
}

void SeletorItens::reiniciar()
{
    // Ends any quantity or colour step and forgets the pending item, so a colour can't be written
    // to an item from the earlier list.
    fecharPaineis();
    esconderQtd();
    m_item = 0;
    recarregar();
}

void SeletorItens::avisarMudanca()
{
    if (m_aoMudar)
        m_aoMudar();
}

void SeletorItens::ordemEscolhida(int indice)
{
    // A negative index means no choice is made, so neither sorting nor saving happens.
    if (indice < 0)
        return;
    const int coluna = colunaDaOrdem(indice);
    if (coluna < 0)
        recarregar(); // the statement itself sorts
    else
        m_itens->OrdenaDataSetGrid(coluna);
    // After a new sort the first row is selected, not the old position.
    if (m_itens->rowCount() > 0)
        dbgItens->selectRow(0);
    try {
        // The index, not the column, is saved, matching what `iniciar` reads back.
        SalvarOrdemTela(m_colunaOrdem, Sessao::atual().usuario, indice);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

QString SeletorItens::textoDaBusca(int linha) const
{
    return m_itens->texto(linha, QStringLiteral("DESCRICAO"));
}

void SeletorItens::esconderQtd()
{
    pnlQtd->hide();
    edtQtd->clear();
}

void SeletorItens::fecharPaineis()
{
    m_escolha->fechar();
}

void SeletorItens::Adicionar()
{
    const QModelIndex i = dbgItens->currentIndex();
    if (!i.isValid() || m_itens->rowCount() == 0)
        return;
    // Without a quantity the item is written once at quantity 1 and the colour steps are skipped.
    const bool comQtd = pedeQuantidade();
    int qtd = 1;
    if (comQtd) {
        // First press: the panel opens and the method returns. The next press (button, Enter or
        // double-click) reads the box.
        if (pnlQtd->isHidden()) {
            fecharPaineis();
            pnlQtd->show();
            edtQtd->setFocus();
            edtQtd->selectAll();
            return;
        }
        bool ok = false;
        // Only a whole number above zero passes. For example, "12" gives 12, while "0", "-3" or
        // "abc" show "Quantidade Inválida!" and keep the panel open.
        qtd = edtQtd->text().trimmed().toInt(&ok);
        if (!ok || qtd <= 0) {
            showMessage(QStringLiteral("Quantidade Inválida!"));
            edtQtd->setFocus();
            edtQtd->selectAll();
            return;
        }
    }
    // The row's ID is read before the reload below, which may reorder or change the rows.
    const int chave = m_itens->inteiro(i.row(), QStringLiteral("ID"));
    try {
        m_item = gravar(chave, qtd);
    } catch (const SqlError& e) {
        // After a failed write no item is pending, so the colour callbacks refuse to act.
        m_item = 0;
        showError(e.message());
        return;
    }
    // The panel is cleared and hidden before the reload, so the next add asks for a quantity
    // again. Then the editor is told to reload.
    esconderQtd();
    recarregar();
    avisarMudanca();
    if (!comQtd) {
        m_item = 0;
        dbgItens->setFocus();
        return;
    }
    // The colours offered come from `codigoDe`, which subclasses may map to something other than
    // the product key.
    m_escolha->abrirCor(codigoDe(chave));
}

bool SeletorItens::corEscolhida(std::optional<int> cor)
{
    // False when no item is pending or the write fails. An empty `cor` ("Sem Cor") writes nothing,
    // notifies nothing and still returns true.
    if (m_item == 0)
        return false;
    if (cor) {
        try {
            gravarCor(m_item, *cor);
        } catch (const SqlError& e) {
            showError(e.message());
            return false;
        }
        avisarMudanca();
    }
    return true;
}

bool SeletorItens::estofadoEscolhido(std::optional<int> estofado)
{
    if (m_item == 0)
        return false;
    if (estofado) {
        try {
            gravarEstofado(m_item, *estofado);
        } catch (const SqlError& e) {
            showError(e.message());
            return false;
        }
        avisarMudanca();
    }
    // The fabric colour is the last step, so only here is the pending item released and focus
    // returned to the list.
    m_item = 0;
    dbgItens->setFocus();
    return true;
}

void SeletorItens::Fechar()
{
    // Both ways out, the button and Esc or close, notify the editor, so it reloads even when
    // nothing was written since the last change.
    avisarMudanca();
    accept();
}

void SeletorItens::reject()
{
    avisarMudanca();
    QDialog::reject();
}

bool SeletorItens::eventFilter(QObject* o, QEvent* e)
{
    if (o == dbgItens) {
        // Focus coming back to the list drops a quantity or colour step left half done; `m_item`
        // set to 0 makes late colour callbacks refuse.
        if (e->type() == QEvent::FocusIn) {
            // Entering the list abandons the quantity and the colour steps.
            esconderQtd();
            fecharPaineis();
            m_item = 0;
        }
        if (enter(e)) {
            Adicionar();
            return true;
        }
        if (tecla(e) == Qt::Key_Escape) {
            Fechar();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            const QString t = static_cast<QKeyEvent*>(e)->text();
            // A single printable, non-space character selects the first row whose description
            // starts with it, ignoring case. The key is consumed even without a match, so the
            // table's own keyboard search never runs.
            if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isSpace()) {
                const int r = m_itens->procurarLinha([&](int row) {
                    return textoDaBusca(row).startsWith(t, Qt::CaseInsensitive);
                });
                if (r >= 0)
                    dbgItens->selectRow(r);
                return true;
            }
        }
    }
    if (o == edtQtd) {
        if (enter(e)) {
            Adicionar();
            return true;
        }
        if (tecla(e) == Qt::Key_Escape) {
            // Esc in the quantity box cancels only that step; the dialog stays open.
            esconderQtd();
            dbgItens->setFocus();
            return true;
        }
    }
    if (o == m_escolha->gradeCor() || o == m_escolha->gradeEstofado()) {
        if (enter(e) || tecla(e) == Qt::Key_Escape) {
            // Enter confirms the highlighted colour and Esc means "Sem Cor". Each is sent to the
            // grid that received the key.
            const bool sem = tecla(e) == Qt::Key_Escape;
            o == m_escolha->gradeCor() ? m_escolha->escolherCor(sem) : m_escolha->escolherEstofado(sem);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
