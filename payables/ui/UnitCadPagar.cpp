/*
 * Edits one payable: a header with description, total and supplier, plus its instalments. The
 * instalments live in the `Pagar::Lancamento` held by `m_lanc`, which is either new or read back.
 * Instalments are added one at a time, or as an automatic plan from the panel that F2 opens. After
 * every change `mostrarParcelas` rebuilds the grid from `m_lanc`, and `atualizarPagamento` decides
 * whether the selected row can be paid. `Confirmar` writes everything in one transaction that is
 * retried on conflict. When a purchase delivery (`m_entrega`) is given, it fixes the description
 * and total and can write its own data in that same transaction.
 */
#include "UnitCadPagar.h"

#include "Cheques.h"
#include "Clock.h"
#include "Concurrency.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "Externos.h"
#include "Fornecedores.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "Telas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An invalid (null) date shows as an empty cell instead of text.
QString dataCurta(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The colours follow the footer legend: 'A' (Atrasada) is red, 'V' (A Vencer) is yellow, and any
// other code, such as 'O', is green.
QColor corSituacao(QChar s)
{
    if (s == u'A')
        return QColor(0xFF, 0x4A, 0x4A);
    if (s == u'V')
        return QColor(0xFF, 0xFF, 0x80);
    return QColor(0x80, 0xFF, 0x80);
}

// The supplier chooser's open list shows each supplier as key, name and trade name
// separated by "/" (trade name first when the parameter asks for it); the closed box shows
// the name (or the trade name) alone.
constexpr int PapelDetalhe = Qt::UserRole + 1;

// Rows of the open list show the `PapelDetalhe` text when they have one. The blank first item has
// none, so it keeps its empty display text.
class ItemFornecedor : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        const QString detalhe = index.data(PapelDetalhe).toString();
        if (!detalhe.isEmpty())
            option->text = detalhe;
    }
};

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // With auto-default off, a focused button does not become the dialog's default and take Enter
    // from the fields.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TFrmCadPagar::TFrmCadPagar(const QString& op, int idPagar, QWidget* parent, EntregaCompra* entrega)
    : EditForm(QStringLiteral("FrmCadPagar"), op, parent)
    , m_entrega(entrega)
    , m_idPagar(idPagar)
{
    definirTitulos(QStringLiteral("Nova Conta"), QStringLiteral("Alterar Conta"), QStringLiteral("Ver Conta"));
    definirMenu(QStringLiteral("|| Confirma Conta  - (F10) ||"), QStringLiteral("|| Cancelar Conta - (F12) ||"));
    resize(980, 680);
    montar();
    finalizar();
    // After the shared habits, which paint every list view of the screen.
    cbFornecedor->setItemDelegate(new ItemFornecedor(cbFornecedor));
    // Viewing: nothing can be typed or chosen, but the instalments can still be scrolled.
    verSoLeitura({edtDescricao, edtValorTotal, cbFornecedor, btnFornecedores, pnlDetalhe, pnlParcelamento});
    // Today is the starting due date for the next instalment typed.
    edtVencimento->setData(Clock::today());
    try {
        carregarFornecedores();
        if (op == QLatin1String("I")) {
            prepararNovo();
        } else {
            // Reading the payable can raise `Pagar::Recusa`, which is reported, and then the
            // confirm button is disabled.
            m_lanc = Pagar::Lancamento::existente(idPagar);
            const Pagar::Cabecalho& c = m_lanc->cabecalhoGuardado();
            lblCodigo->setText(QString::number(idPagar));
            edtDescricao->setText(c.descricao);
            edtValorTotal->setValor(c.total);
            const int i = cbFornecedor->findData(c.idFornecedor);
            if (i < 0 && !c.idFornecedor.isEmpty()) // a deleted supplier stays shown on its payable
                cbFornecedor->addItem(::Fornecedores::nome(c.idFornecedor), c.idFornecedor);
            cbFornecedor->setCurrentIndex(cbFornecedor->findData(c.idFornecedor));
        }
    } catch (const Pagar::Recusa& r) {
        recusa(r);
        botaoConfirmar()->setEnabled(false);
    } catch (const SqlError& e) {
        showError(e.message());
        botaoConfirmar()->setEnabled(false);
    }
    // A purchase delivery supplies the description and total, and both are locked. For a new
    // payable, both the cancel button and the cancel action are disabled, so the form has to be
    // confirmed.
    if (m_entrega) {
        edtDescricao->setText(m_entrega->descricao);
        edtDescricao->setEnabled(false);
        edtValorTotal->setValor(m_entrega->total);
        edtValorTotal->setEnabled(false);
        if (op == QLatin1String("I")) {
            findChild<QPushButton*>(QStringLiteral("btnCancelar"))->setEnabled(false);
            findChild<QAction*>(QStringLiteral("actCancelar"))->setEnabled(false);
        }
    }
    // The grid is drawn last, and it stays empty when loading left `m_lanc` unset.
    mostrarParcelas();
}

void TFrmCadPagar::montar()
{
    auto* raiz = new QVBoxLayout(painelCampos());
    auto* cab = new QGridLayout;
    lblCodigo = new QLabel(painelCampos());
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    cab->addWidget(new QLabel(QStringLiteral("Código:"), painelCampos()), 0, 0);
    cab->addWidget(lblCodigo, 0, 1);
    edtDescricao = new QLineEdit(painelCampos());
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(90);
    maiusculas(edtDescricao);
    cab->addWidget(new QLabel(QStringLiteral("Descrição da Despesa:"), painelCampos()), 1, 0);
    cab->addWidget(edtDescricao, 1, 1, 1, 3);
    edtValorTotal = new DinheiroEdit(painelCampos());
    edtValorTotal->setObjectName(QStringLiteral("edtValorTotal"));
    edtValorTotal->setText(QStringLiteral("0,00"));
    // Leaving the total box redraws the grid, because the footer total is written only while that
    // box has text.
    connect(edtValorTotal, &QLineEdit::editingFinished, this, &TFrmCadPagar::mostrarParcelas);
    cab->addWidget(new QLabel(QStringLiteral("Valor Total R$:"), painelCampos()), 2, 0);
    cab->addWidget(edtValorTotal, 2, 1);
    cbFornecedor = new QComboBox(painelCampos());
    cbFornecedor->setObjectName(QStringLiteral("cbFornecedor"));
    cab->addWidget(new QLabel(QStringLiteral("Fornecedor:"), painelCampos()), 3, 0);
    cab->addWidget(cbFornecedor, 3, 1, 1, 2);
    btnFornecedores = botao(painelCampos(), "btnFornecedores", QStringLiteral("Fornecedores"));
    connect(btnFornecedores, &QPushButton::clicked, this, &TFrmCadPagar::Fornecedores);
    puladoPeloEnter(btnFornecedores);
    cab->addWidget(btnFornecedores, 3, 3);
    raiz->addLayout(cab);

    // Instalment input.
    pnlDetalhe = new QFrame(painelCampos());
    pnlDetalhe->setObjectName(QStringLiteral("pnlDetalhe"));
    pnlDetalhe->setFrameShape(QFrame::StyledPanel);
    auto* dl = new QGridLayout(pnlDetalhe);
    edtVencimento = new DataEdit(pnlDetalhe);
    edtVencimento->setObjectName(QStringLiteral("edtVencimento"));
    edtValorParcela = new DinheiroEdit(pnlDetalhe);
    edtValorParcela->setObjectName(QStringLiteral("edtValorParcela"));
    chkEmitirCheque = new QCheckBox(QStringLiteral("Emitir Cheque"), pnlDetalhe);
    chkEmitirCheque->setObjectName(QStringLiteral("chkEmitirCheque"));
    connect(chkEmitirCheque, &QCheckBox::toggled, this, &TFrmCadPagar::emitirCheque);
    auto texto = [&](const char* nome, int tamanho) {
        auto* e = new QLineEdit(pnlDetalhe);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        maiusculas(e);
        return e;
    };
    edtConta = texto("edtConta", 10);
    edtNumCheque = texto("edtNumCheque", 10);
    edtBanco = texto("edtBanco", 50);
    edtTitular = texto("edtTitular", 90);
    // A blank holder name becomes the supplier's shown name, cut to 90 characters to fit the box.
    connect(edtTitular, &QLineEdit::editingFinished, this, [this] {
        if (edtTitular->text().trimmed().isEmpty())
            edtTitular->setText(cbFornecedor->currentText().left(90));
    });
    dl->addWidget(new QLabel(QStringLiteral("Vencimento:"), pnlDetalhe), 0, 0);
    dl->addWidget(edtVencimento, 0, 1);
    dl->addWidget(new QLabel(QStringLiteral("Valor da Parcela R$:"), pnlDetalhe), 0, 2);
    dl->addWidget(edtValorParcela, 0, 3);
    dl->addWidget(chkEmitirCheque, 0, 4);
    const QList<QPair<QString, QLineEdit*>> cheque = {{QStringLiteral("N.º Conta:"), edtConta},
                                                      {QStringLiteral("N.º Cheque:"), edtNumCheque},
                                                      {QStringLiteral("Banco:"), edtBanco},
                                                      {QStringLiteral("Titular:"), edtTitular}};
    // Each label is named from its box ("edtConta" gives "lblConta"), so `emitirCheque` can enable
    // both together. Two pairs share a row, filling rows 1 and 2.
    for (int i = 0; i < cheque.size(); ++i) {
        auto* l = new QLabel(cheque[i].first, pnlDetalhe);
        l->setObjectName(QStringLiteral("lbl") + cheque[i].second->objectName().mid(3));
        dl->addWidget(l, 1 + i / 2, (i % 2) * 2);
        dl->addWidget(cheque[i].second, 1 + i / 2, (i % 2) * 2 + 1);
    }
    btnAdicionar = botao(pnlDetalhe, "btnAdicionar", QStringLiteral("Adicionar ao Detalhe do Pagamento"));
    btnRemover = botao(pnlDetalhe, "btnRemover", QStringLiteral("Remover do Detalhe do Pagamento"));
    btnPagar = botao(pnlDetalhe, "btnPagar", QStringLiteral("(F4) - Registrar Pagamento"));
    btnParcelamento = botao(pnlDetalhe, "btnParcelamento", QStringLiteral("(F2) - Parcelamento Automático"));
    btnCalculadora = botao(pnlDetalhe, "btnCalculadora", QStringLiteral("Calculadora"));
    connect(btnAdicionar, &QPushButton::clicked, this, &TFrmCadPagar::Adicionar);
    connect(btnRemover, &QPushButton::clicked, this, &TFrmCadPagar::Remover);
    connect(btnPagar, &QPushButton::clicked, this, &TFrmCadPagar::RegistrarPagamento);
    connect(btnParcelamento, &QPushButton::clicked, this, &TFrmCadPagar::ParcelamentoAutomatico);
    connect(btnCalculadora, &QPushButton::clicked, this, &TFrmCadPagar::Calculadora);
    auto* bl = new QHBoxLayout;
    for (QPushButton* b : {btnAdicionar, btnRemover, btnPagar, btnParcelamento, btnCalculadora})
        bl->addWidget(b);
    dl->addLayout(bl, 3, 0, 1, 5);
    raiz->addWidget(pnlDetalhe);

    // Automatic instalments, hidden until asked for.
    pnlParcelamento = new QFrame(painelCampos());
    pnlParcelamento->setObjectName(QStringLiteral("pnlParcelamento"));
    pnlParcelamento->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QGridLayout(pnlParcelamento);
    edtValorParcelar = new QLineEdit(pnlParcelamento);
    edtValorParcelar->setObjectName(QStringLiteral("edtValorParcelar"));
    // Both boxes are filled by `ParcelamentoAutomatico` and are not typed into.
    edtValorParcelar->setReadOnly(true);
    edtTaxaJuros = new QLineEdit(pnlParcelamento);
    edtTaxaJuros->setObjectName(QStringLiteral("edtTaxaJuros"));
    edtTaxaJuros->setReadOnly(true);
    edtNumParcelas = new QLineEdit(pnlParcelamento);
    edtNumParcelas->setObjectName(QStringLiteral("edtNumParcelas"));
    // Two digits: a figure meant for the next box (a down payment of "250") never makes
    // hundreds of instalments.
    somenteAlgarismos(edtNumParcelas, 2);
    edtPrimeiroVenc = new DataEdit(pnlParcelamento);
    edtPrimeiroVenc->setObjectName(QStringLiteral("edtPrimeiroVenc"));
    auto rotulo = [&](const char* nome) {
        auto* l = new QLabel(pnlParcelamento);
        l->setObjectName(QString::fromLatin1(nome));
        return l;
    };
    lblValorParcela = rotulo("lblValorParcela");
    lblValorJuros = rotulo("lblValorJuros");
    lblValorTotalParcelamento = rotulo("lblValorTotalParcelamento");
    lblUltimaPrestacao = rotulo("lblUltimaPrestacao");
    const QList<QPair<QString, QWidget*>> linhas = {
        {QStringLiteral("Valor a Parcelar"), edtValorParcelar},
        {QStringLiteral("Taxa de Juros a.m. (%)"), edtTaxaJuros},
        {QStringLiteral("Número de Parcelas"), edtNumParcelas},
        {QStringLiteral("Data da 1ª Prestação"), edtPrimeiroVenc},
        {QStringLiteral("Valor da Parcela"), lblValorParcela},
        {QStringLiteral("Valor Total do Juros"), lblValorJuros},
        {QStringLiteral("Valor Total do Parcelamento"), lblValorTotalParcelamento},
        {QStringLiteral("Data da Última Prestação"), lblUltimaPrestacao}};
    for (int i = 0; i < linhas.size(); ++i) {
        pl->addWidget(new QLabel(linhas[i].first, pnlParcelamento), i / 2, (i % 2) * 2);
        pl->addWidget(linhas[i].second, i / 2, (i % 2) * 2 + 1);
    }
    // The preview labels are recomputed on every keystroke in the count or the first-date box.
    connect(edtNumParcelas, &QLineEdit::textChanged, this, &TFrmCadPagar::calcularParcelamento);
    connect(edtPrimeiroVenc, &QLineEdit::textChanged, this, &TFrmCadPagar::calcularParcelamento);
    auto* concluir = botao(pnlParcelamento, "btnConcluirParcelamento", QStringLiteral("Concluir Parcelamento"));
    connect(concluir, &QPushButton::clicked, this, &TFrmCadPagar::ConcluirParcelamento);
    auto* fechar = botao(pnlParcelamento, "btnFecharParcelamento", QStringLiteral("x"));
    // Closing the panel adds nothing; only `ConcluirParcelamento` puts the plan into the payable.
    connect(fechar, &QPushButton::clicked, pnlParcelamento, &QWidget::hide);
    pl->addWidget(concluir, 4, 2);
    pl->addWidget(fechar, 4, 3);
    pnlParcelamento->hide();
    raiz->addWidget(pnlParcelamento);

    // The eight columns match, in order, the cells that `mostrarParcelas` builds for each
    // instalment.
    dbgDetalhe = new QTableWidget(0, 8, painelCampos());
    dbgDetalhe->setObjectName(QStringLiteral("dbgDetalhe"));
    dbgDetalhe->setHorizontalHeaderLabels({QStringLiteral("Situação"), QStringLiteral("Vencimento"),
                                           QStringLiteral("N.º Conta"), QStringLiteral("N.º Cheque"),
                                           QStringLiteral("Valor"), QStringLiteral("Pagamento"),
                                           QStringLiteral("Forma de Pagamento"), QStringLiteral("Titular")});
    dbgDetalhe->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgDetalhe->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgDetalhe->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgDetalhe->verticalHeader()->hide();
    dbgDetalhe->horizontalHeader()->setStretchLastSection(true);
    dbgDetalhe->setStyleSheet(QStringLiteral("QTableWidget::item:selected { background: #000080; color: white; }"));
    // Moving to another row re-judges whether F4 or the pay button can act.
    connect(dbgDetalhe, &QTableWidget::currentCellChanged, this, &TFrmCadPagar::atualizarPagamento);
    raiz->addWidget(dbgDetalhe, 1);

    auto* rodape = new QHBoxLayout;
    for (const auto& [texto, s] : {std::pair{QStringLiteral("Atrasada"), u'A'}, std::pair{QStringLiteral("A Vencer"), u'V'},
                                   std::pair{QStringLiteral("OK"), u'O'}}) {
        auto* l = new QLabel(texto, painelCampos());
        l->setStyleSheet(QStringLiteral("background: %1; padding: 2px 8px;").arg(corSituacao(s).name()));
        rodape->addWidget(l);
    }
    rodape->addStretch();
    lblTotalDetalhe = new QLabel(painelCampos());
    lblTotalDetalhe->setObjectName(QStringLiteral("lblTotalDetalhe"));
    rodape->addWidget(lblTotalDetalhe);
    raiz->addLayout(rodape);

    // Menu items with the shortcuts.
    auto* menu = qobject_cast<QMenuBar*>(layoutPrincipal()->menuBar());
    // Every action works while the window has focus and is also added to the widget. It goes into
    // the menu bar only when one exists and `noMenu` is true.
    auto acao = [&](const char* nome, const QString& texto, const QKeySequence& tecla, auto slot, bool noMenu = true) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QString::fromLatin1(nome));
        a->setShortcut(tecla);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        if (menu && noMenu)
            menu->addAction(a);
        return a;
    };
    // Kept out of the menu rather than made invisible: an invisible action's key does nothing.
    actParcelamento = acao(
        "actParcelamento", QStringLiteral("Parcelamento Automático"), QKeySequence(Qt::Key_F2),
        [this] {
            if (btnParcelamento->isEnabled() && pnlDetalhe->isEnabled() && painelCampos()->isEnabled())
                ParcelamentoAutomatico();
        },
        false);
    // F4 relies on the button's enabled state, which `atualizarPagamento` keeps up to date.
    actPagar = acao("actPagar", QStringLiteral("Registrar Recebimento"), QKeySequence(Qt::Key_F4), [this] {
        if (btnPagar->isEnabled())
            RegistrarPagamento();
    });
    acao("actFornecedores", QStringLiteral("|| Fornecedores  - (Ctrl + F) ||"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
        if (btnFornecedores->isEnabled() && painelCampos()->isEnabled())
            Fornecedores();
    });
    // The cheque boxes and their labels start disabled to match the unchecked box.
    emitirCheque(false);
}

void TFrmCadPagar::carregarFornecedores()
{
    // With INVERTER_RAZAO_FANTASIA on, the closed box shows the trade name and the list detail
    // reads key/trade name/name; otherwise it shows the name and key/name/trade name.
    const bool inverter = tParametros().flag(QStringLiteral("INVERTER_RAZAO_FANTASIA"));
    const QString atual = cbFornecedor->currentData().toString();
    cbFornecedor->clear();
    cbFornecedor->addItem(QString(), QString());
    for (const ::Fornecedores::Escolha& e : ::Fornecedores::escolhas(inverter)) {
        cbFornecedor->addItem(inverter ? e.fantasia : e.nome, e.chave);
        const QString detalhe = inverter ? e.chave + u'/' + e.fantasia + u'/' + e.nome
                                         : e.chave + u'/' + e.nome + u'/' + e.fantasia;
        cbFornecedor->setItemData(cbFornecedor->count() - 1, detalhe, PapelDetalhe);
        cbFornecedor->setItemData(cbFornecedor->count() - 1, detalhe, Qt::ToolTipRole);
    }
    // The previous key is selected again when it is still listed; otherwise item 0 (blank) is
    // chosen.
    cbFornecedor->setCurrentIndex(qMax(0, cbFornecedor->findData(atual)));
}

void TFrmCadPagar::prepararNovo()
{
    // The new payable's number is shown right away from `m_lanc->id()`.
    m_lanc = Pagar::Lancamento::novo();
    lblCodigo->setText(QString::number(m_lanc->id()));
    // With a purchase delivery, the locked description and total are kept.
    if (!m_entrega) {
        edtDescricao->clear();
        edtValorTotal->setText(QStringLiteral("0,00"));
    }
    cbFornecedor->setCurrentIndex(0);
    chkEmitirCheque->setChecked(false);
    edtVencimento->setData(Clock::today());
    edtValorParcela->clear();
    for (QLineEdit* e : {edtConta, edtNumCheque, edtBanco, edtTitular})
        e->clear();
}

// Enables or disables each cheque box together with its label, found by the same "lbl" name that
// `montar` gave it.
void TFrmCadPagar::emitirCheque(bool marcado)
{
    for (QLineEdit* e : {edtConta, edtNumCheque, edtBanco, edtTitular}) {
        e->setEnabled(marcado);
        if (QLabel* l = findChild<QLabel*>(QStringLiteral("lbl") + e->objectName().mid(3)))
            l->setEnabled(marcado);
    }
}

// Remembers the selected row before clearing the grid and restores it clamped to the new size.
// With row 4 selected and one instalment removed, 4 rows remain and `qBound(0, 4, 3)` selects row
// 3; with no row selected (-1) it selects row 0.
void TFrmCadPagar::mostrarParcelas()
{
    const QDate hoje = Clock::today();
    const int atual = dbgDetalhe->currentRow();
    dbgDetalhe->setRowCount(0);
    if (m_lanc) {
        const QList<Pagar::Parcela>& l = m_lanc->parcelas();
        dbgDetalhe->setRowCount(l.size());
        for (int r = 0; r < l.size(); ++r) {
            const Pagar::Parcela& p = l[r];
            // Each instalment's state is judged from its due date, its payment date and today.
            const QChar s = Pagar::situacaoParcela(p.vencimento, p.pagamento, hoje);
            const QStringList celulas = {
                Pagar::textoSituacao(s), dataCurta(p.vencimento), p.cheque ? p.cheque->conta : QString(),
                p.cheque ? QString::number(p.cheque->numero) : QString(), p.valor.format(), dataCurta(p.pagamento), p.forma,
                p.cheque ? p.cheque->titular : QString()};
            for (int c = 0; c < celulas.size(); ++c) {
                auto* it = new QTableWidgetItem(celulas[c]);
                if (c == 4)
                    it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                if (c == 0)
                    it->setBackground(corSituacao(s));
                dbgDetalhe->setItem(r, c, it);
            }
        }
        if (!l.isEmpty())
            dbgDetalhe->setCurrentCell(qBound(0, atual, int(l.size()) - 1), 0);
    }
    // The footer keeps its previous text while the total box is empty.
    if (!edtValorTotal->text().trimmed().isEmpty())
        lblTotalDetalhe->setText(QStringLiteral("Total Incluso no Detalhe >> R$ ") + (m_lanc ? m_lanc->soma() : Money()).format());
    btnRemover->setEnabled(dbgDetalhe->rowCount() > 0);
    // Runs after the rows and the selection are rebuilt, so the pay button reflects the restored
    // row.
    atualizarPagamento();
}

void TFrmCadPagar::atualizarPagamento()
{
    const int r = dbgDetalhe->currentRow();
    // Paying needs a selected row within the list, an instalment not yet paid, both panels
    // enabled, and a mode other than viewing.
    const bool pode = m_lanc && r >= 0 && r < m_lanc->parcelas().size() && !m_lanc->parcelas()[r].paga()
        && pnlDetalhe->isEnabled() && painelCampos()->isEnabled() && OP() != QLatin1String("V");
    btnPagar->setEnabled(pode);
    actPagar->setEnabled(pode);
}

// Shows the refusal's message, if any, and focuses the widget it names. It always returns false,
// so callers can store the result as their "ok" flag.
bool TFrmCadPagar::recusa(const Pagar::Recusa& r)
{
    if (!r.mensagem.isEmpty())
        showMessage(r.mensagem);
    if (!r.campo.isEmpty())
        if (QWidget* w = findChild<QWidget*>(r.campo))
            w->setFocus();
    return false;
}

// Three outcomes: no cheque asked for gives `nullopt` with `ok` true; an unreadable or
// non-positive number gives `nullopt` with `ok` false after the refusal is shown; otherwise the
// cheque is built, with a blank holder filled from the supplier first.
std::optional<Pagar::Cheque> TFrmCadPagar::chequeDigitado(bool& ok)
{
    ok = true;
    if (!chkEmitirCheque->isChecked())
        return std::nullopt;
    const std::optional<int> numero = Cheques::numeroCheque(edtNumCheque->text());
    if (!numero || *numero <= 0) {
        ok = recusa({Pagar::NumeroChequeInvalido, QStringLiteral("edtNumCheque")});
        return std::nullopt;
    }
    if (edtTitular->text().trimmed().isEmpty())
        edtTitular->setText(cbFornecedor->currentText().left(90));
    return Pagar::Cheque{edtConta->text(), *numero, edtBanco->text(), edtTitular->text()};
}

void TFrmCadPagar::Adicionar()
{
    if (!m_lanc || OP() == QLatin1String("V"))
        return;
    const std::optional<Money> valor = edtValorParcela->valor();
    // A missing or zero value is refused before anything reaches `m_lanc`.
    if (!valor || *valor <= Money()) {
        recusa({Pagar::ValorParcelaInvalido, QStringLiteral("edtValorParcela")});
        return;
    }
    bool ok = true;
    const std::optional<Pagar::Cheque> cheque = chequeDigitado(ok);
    if (!ok)
        return;
    try {
        // On any refusal the typed fields stay as they were; they are cleared below only after a
        // successful add.
        m_lanc->adicionar({*valor, edtVencimento->data(), cheque});
    } catch (const Pagar::Recusa& r) {
        recusa(r);
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    mostrarParcelas();
    edtVencimento->setData(Clock::today());
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtValorParcela), edtNumCheque, edtConta, edtBanco, edtTitular})
        e->clear();
    edtVencimento->setFocus();
}

void TFrmCadPagar::Remover()
{
    const int r = dbgDetalhe->currentRow();
    if (!m_lanc || r < 0 || OP() == QLatin1String("V"))
        return;
    // The grid row index is used as the instalment index, because the grid is drawn from
    // `m_lanc->parcelas()` in order.
    m_lanc->remover(r);
    mostrarParcelas();
}

void TFrmCadPagar::RegistrarPagamento()
{
    const int r = dbgDetalhe->currentRow();
    // A false result from `pagar` leaves the grid as it is. After a payment, the selection returns
    // to the first row.
    if (!btnPagar->isEnabled() || !m_lanc || !m_lanc->pagar(r))
        return;
    mostrarParcelas();
    if (dbgDetalhe->rowCount() > 0)
        dbgDetalhe->setCurrentCell(0, 0);
}

void TFrmCadPagar::ParcelamentoAutomatico()
{
    if (!m_lanc || OP() == QLatin1String("V"))
        return;
    const Money total = edtValorTotal->valor().value_or(Money());
    // The amount to split is the total minus what the instalments already hold: a total of
    // 1.000,00 with 400,00 included gives 600,00.
    edtValorParcelar->setText((total - m_lanc->soma()).format());
    // The rate comes from the JUROS_VENDA parameter and cannot be edited here.
    edtTaxaJuros->setText(tParametros().money(QStringLiteral("JUROS_VENDA")).format());
    edtPrimeiroVenc->setData(Clock::today());
    pnlParcelamento->show();
    edtNumParcelas->setText(QStringLiteral("1"));
    // Recomputes the preview for the single instalment just set, and the count is selected so the
    // next figure replaces it.
    calcularParcelamento();
    edtNumParcelas->setFocus();
    edtNumParcelas->selectAll();
}

void TFrmCadPagar::calcularParcelamento()
{
    bool ok = false;
    const int n = edtNumParcelas->text().trimmed().toInt(&ok);
    const QDate d1 = edtPrimeiroVenc->data();
    // A count that is missing or below 1, or an invalid first date, shows zeros and "--" instead
    // of a plan.
    if (!ok || n < 1 || !d1.isValid()) {
        for (QLabel* l : {lblValorParcela, lblValorJuros, lblValorTotalParcelamento})
            l->setText(QStringLiteral("0,00"));
        lblUltimaPrestacao->setText(QStringLiteral("--"));
        return;
    }
    const Money v = Money::parse(edtValorParcelar->text()).value_or(Money());
    const Money taxa = Money::parse(edtTaxaJuros->text()).value_or(Money());
    const Pagar::Plano p = Pagar::calcularPlano(v, taxa, n, d1, Clock::today());
    lblValorParcela->setText(p.valorParcela.format());
    lblValorJuros->setText(p.juros.format());
    lblValorTotalParcelamento->setText(p.total.format());
    lblUltimaPrestacao->setText(dataCurta(p.ultimoVencimento));
}

void TFrmCadPagar::ConcluirParcelamento()
{
    if (!m_lanc)
        return;
    bool ok = false;
    const int n = edtNumParcelas->text().trimmed().toInt(&ok);
    const Money v = Money::parse(edtValorParcelar->text()).value_or(Money());
    // A count that is not a number is passed as 0, so `Pagar::recusaPlano` rejects it along with
    // its other cases.
    const QString motivo = Pagar::recusaPlano(v, ok ? n : 0, edtPrimeiroVenc->data(), Clock::today());
    if (!motivo.isEmpty()) {
        showMessage(motivo);
        edtNumParcelas->setFocus();
        return;
    }
    const Money taxa = Money::parse(edtTaxaJuros->text()).value_or(Money());
    // The plan is computed again from the boxes instead of being read from the preview labels.
    QList<Pagar::NovaParcela> l = Pagar::calcularPlano(v, taxa, n, edtPrimeiroVenc->data(), Clock::today()).parcelas;
    bool chequeOk = true;
    const std::optional<Pagar::Cheque> cheque = chequeDigitado(chequeOk);
    // An invalid cheque stops here, and the panel stays open for correction.
    if (!chequeOk)
        return;
    // A typed cheque is handed to `Pagar::comCheques` together with the plan's instalments.
    if (cheque)
        l = Pagar::comCheques(l, *cheque);
    try {
        m_lanc->adicionarPlano(l);
    } catch (const Pagar::Recusa& r) {
        recusa(r);
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    pnlParcelamento->hide();
    mostrarParcelas();
    // Only the cheque boxes are cleared; the "Emitir Cheque" box keeps its state.
    for (QLineEdit* e : {edtNumCheque, edtConta, edtBanco, edtTitular})
        e->clear();
}

void TFrmCadPagar::Fornecedores()
{
    // The suppliers are reloaded after `abrirTela` returns, and the current selection is kept when
    // it is still listed.
    abrirTela(QStringLiteral("TFrmFornecedores"), this);
    try {
        carregarFornecedores();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmCadPagar::Calculadora()
{
    QString erro;
    // A message appears only when the launcher gave an error text.
    if (!iniciarCalculadora(&erro) && !erro.isEmpty())
        showMessage(erro);
}

void TFrmCadPagar::Confirmar()
{
    if (!m_lanc || (OP() != QLatin1String("I") && OP() != QLatin1String("A")))
        return;
    const std::optional<Money> total = edtValorTotal->valor();
    Pagar::Cabecalho c{edtDescricao->text(), total.value_or(Money()), cbFornecedor->currentData().toString()};
    // The header is built before the check, but an unreadable total is refused before anything is
    // written.
    if (!total) {
        recusa({Pagar::TotalInvalido, QStringLiteral("edtValorTotal")});
        return;
    }
    int id = 0;
    try {
        // The lambda may run more than once. Each run opens its own `Transaction`, and commits
        // only after both the payable and the delivery's data are written.
        retryOnConflict(QStringLiteral("A conta a pagar não foi gravada"), [&] {
            Transaction tx;
            id = m_lanc->confirmar(c);
            if (m_entrega && m_entrega->gravarJunto)
                m_entrega->gravarJunto(id, Database::session());
            tx.commit();
        });
    } catch (const Pagar::Recusa& r) {
        recusa(r);
        return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The delivery gets the new payable's id, and the form closes without the "another" question.
    if (m_entrega) {
        m_entrega->idPagar = id;
        concluir();
        return;
    }
    if (OP() == QLatin1String("A")) {
        showMessage(QStringLiteral("Conta Alterada com Sucesso!"));
        concluir();
        return;
    }
    if (!askYesNo(QStringLiteral("Conta a Pagar Cadastrada com Sucesso! Deseja Cadastrar Outra Conta?"))) {
        concluir();
        return;
    }
    // For another payable the supplier list is reread and a new `Lancamento` is started. If either
    // fails, the form closes.
    try {
        carregarFornecedores();
        prepararNovo();
    } catch (const SqlError& e) {
        showError(e.message());
        concluir();
        return;
    }
    mostrarParcelas();
    lblTotalDetalhe->setText(QStringLiteral("Total Incluso no Detalhe >> R$ 0,00"));
    cbFornecedor->setFocus();
}

void TFrmCadPagar::reject()
{
    // Closing a new payable without confirming writes a log line. A failure to log is swallowed,
    // so it never stops the form from closing.
    if (!confirmado() && OP() == QLatin1String("I")) {
        try {
            RegistrarLog(QStringLiteral("Cancelou a Inclusão de Conta a Pagar!"));
        } catch (const SqlError&) {
        }
    }
    EditForm::reject();
}
