/*
 * Implements the purchase editor shared by product and raw-material purchases. The constructor
 * builds the widgets, fills the item chooser, and then either reserves a new code or loads the
 * stored header and lines. Added and removed lines go straight to storage in insert mode. In
 * alteration mode they wait in m_adicionadas and m_removidas, which mostrarLinhas lays over the
 * stored lines to form m_linhas, the list that the table, the total and the unit costs are drawn
 * from. Confirmar reloads the lines, checks the header, and then passes the total to the payable
 * form or writes the alteration. reject discards an unconfirmed reservation.
 */
#include "UnitCadCompra.h"

#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "TelaLeitura.h"
#include "Telas.h"
#include "UnitCadPagar.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using Compras::Tipo;

namespace {

// Builds a whole-number box for the product entry line: at most 9 characters, so any typed value
// fits a qint64, starting at "0".
QLineEdit* inteiro(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setMaxLength(9);
    e->setText(QStringLiteral("0"));
    return e;
}

// A whole number typed in a box; 0 when it isn't one.
qint64 numero(const QLineEdit* e)
{
    bool ok = false;
    // The text is trimmed before parsing, so " 12 " gives 12, while "", "1,5" or letters fail and
    // give 0.
    const qint64 n = e->text().trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

} // namespace

TFrmCadCompra::TFrmCadCompra(Tipo tipo, const QString& nome, const QString& op, int idEntrada, QWidget* parent)
    : EditForm(nome, op, parent)
    , m_tipo(tipo)
    , m_id(idEntrada)
{
    // The type's name completes all three titles, so one class serves both kinds of purchase.
    const QString n = Compras::nome(tipo);
    definirTitulos(QStringLiteral("Nova Compra de ") + n, QStringLiteral("Alterar Compra de ") + n,
                   QStringLiteral("Ver Compra de ") + n);
    resize(980, 640);
    // montar must run before the view-mode loop below, which disables the widgets it creates.
    montar();
    finalizar();
    if (op == QLatin1String("V")) {
        // Viewing: nothing can be typed or chosen, but a long purchase's lines can still be scrolled.
        painelCampos()->setEnabled(true);
        // edtCaixas and edtPecas are null for raw material, so the null check skips them.
        for (QWidget* w : std::initializer_list<QWidget*>{edtData, edtFrete, edtEncargos, edtNota, cbMateria, edtCaixas,
                                                          edtPecas, edtQtd, edtValor, btnAdic, btnMenos, btnItens})
            if (w)
                w->setEnabled(false);
    }
    // A database error while loading is shown and the Confirm button is disabled, but the form
    // stays open so the user can still read it.
    try {
        carregarEscolhas();
        if (op == QLatin1String("I")) {
            prepararNova();
        } else {
            // For 'A' and 'V' the code comes from the caller rather than from a reservation.
            lblCodCompra->setText(QString::number(m_id));
            // When no header is found, the header fields keep the values montar gave them, but the
            // lines are still loaded.
            if (const std::optional<Compras::Cabecalho> c = Compras::ler(tipo, m_id)) {
                edtData->setData(c->data);
                edtFrete->setValor(c->frete);
                edtEncargos->setValor(c->encargos);
                // The invoice number is shown padded to four digits: 7 becomes "0007", while 12345
                // is left as it is.
                edtNota->setText(QString::number(c->nota).rightJustified(4, u'0'));
            }
            mostrarLinhas();
            edtData->setFocus();
        }
    } catch (const SqlError& e) {
        showError(e.message());
        botaoConfirmar()->setEnabled(false);
    }
}

// Builds three parts: the header grid, the entry line (whose boxes depend on the type) and the
// lines table, and adds the Ctrl+M action.
void TFrmCadCompra::montar()
{
    const bool produto = m_tipo == Tipo::Produto;
    auto* raiz = new QVBoxLayout(painelCampos());
    auto* cab = new QGridLayout;
    lblCodCompra = new QLabel(painelCampos());
    lblCodCompra->setObjectName(QStringLiteral("lblCodCompra"));
    cab->addWidget(new QLabel(QStringLiteral("CÓDIGO DA COMPRA:"), painelCampos()), 0, 0);
    cab->addWidget(lblCodCompra, 0, 1);
    edtData = new DataEdit(painelCampos());
    edtData->setObjectName(QStringLiteral("edtData"));
    edtFrete = new DinheiroEdit(painelCampos());
    edtFrete->setObjectName(QStringLiteral("edtFrete"));
    edtEncargos = new DinheiroEdit(painelCampos());
    edtEncargos->setObjectName(QStringLiteral("edtEncargos"));
    edtNota = new QLineEdit(painelCampos());
    edtNota->setObjectName(QStringLiteral("edtNota"));
    edtNota->setMaxLength(11);
    // A cleared invoice box is refilled with "0000" so that lerNota always receives digits.
    connect(edtNota, &QLineEdit::editingFinished, this, [this] {
        if (edtNota->text().trimmed().isEmpty())
            edtNota->setText(QStringLiteral("0000"));
    });
    lblValorTotal = new QLabel(painelCampos());
    lblValorTotal->setObjectName(QStringLiteral("lblValorTotal"));
    const QList<QPair<QString, QWidget*>> campos = {{QStringLiteral("Data:"), edtData},
                                                    {QStringLiteral("Frete (R$):"), edtFrete},
                                                    {QStringLiteral("Encargos (R$):"), edtEncargos},
                                                    {QStringLiteral("Nota Fiscal:"), edtNota},
                                                    {QStringLiteral("Valor Total (R$)"), lblValorTotal}};
    // After the code on row 0, the fields go three to a row, each label in an even column with its
    // field just right of it. For example, i = 3 (Nota Fiscal) lands on row 2, columns 0 and 1,
    // and i = 4 (Valor Total) on row 2, columns 2 and 3.
    for (int i = 0; i < campos.size(); ++i) {
        cab->addWidget(new QLabel(campos[i].first, painelCampos()), 1 + i / 3, (i % 3) * 2);
        cab->addWidget(campos[i].second, 1 + i / 3, (i % 3) * 2 + 1);
    }
    // The total and the unit costs follow freight and charges as they are typed; blank text does
    // not trigger a recalculation.
    for (DinheiroEdit* e : {edtFrete, edtEncargos})
        connect(e, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (!t.trimmed().isEmpty())
                mostrarTotal();
        });
    raiz->addLayout(cab);

    // The line being entered.
    auto* linha = new QGridLayout;
    cbMateria = new QComboBox(painelCampos());
    cbMateria->setObjectName(QStringLiteral("cbMateria"));
    // activated fires only on a user's choice, so focus moves only then. currentIndexChanged also
    // follows changes made in code, which keeps the unit label in step.
    connect(cbMateria, &QComboBox::activated, this, &TFrmCadCompra::itemEscolhido);
    connect(cbMateria, &QComboBox::currentIndexChanged, this, [this] {
        // Only raw materials show their unit in the quantity label; with no item chosen, the label
        // falls back to "Qtd.".
        if (m_tipo == Tipo::Materia) {
            const Compras::Escolha* e = escolhaAtual();
            lblQtd->setText(e ? QStringLiteral("Qtd. (") + e->unidade + u')' : QStringLiteral("Qtd."));
        }
    });
    linha->addWidget(new QLabel(produto ? QStringLiteral("Produto") : QStringLiteral("Matéria-Prima"), painelCampos()), 0, 0);
    linha->addWidget(cbMateria, 1, 0);
    int col = 1;
    // In product purchases, boxes and pieces drive the quantity and the quantity drives boxes and
    // pieces. textEdited is not emitted by setText, so the two handlers never trigger each other.
    if (produto) {
        edtCaixas = inteiro(painelCampos(), "edtCaixas");
        edtPecas = inteiro(painelCampos(), "edtPecas");
        connect(edtCaixas, &QLineEdit::textEdited, this, &TFrmCadCompra::caixasDigitadas);
        connect(edtPecas, &QLineEdit::textEdited, this, &TFrmCadCompra::caixasDigitadas);
        linha->addWidget(new QLabel(QStringLiteral("Caixas"), painelCampos()), 0, col);
        linha->addWidget(edtCaixas, 1, col++);
        linha->addWidget(new QLabel(QStringLiteral("Peças"), painelCampos()), 0, col);
        linha->addWidget(edtPecas, 1, col++);
        edtQtd = inteiro(painelCampos(), "edtQtd");
        connect(edtQtd, &QLineEdit::textEdited, this, &TFrmCadCompra::quantidadeDigitada);
        // A product box left blank goes back to "0" when editing ends.
        for (QLineEdit* e : {edtCaixas, edtPecas, edtQtd})
            connect(e, &QLineEdit::editingFinished, this, [e] {
                if (e->text().trimmed().isEmpty())
                    e->setText(QStringLiteral("0"));
            });
    } else {
        // Raw-material quantities take three decimals and have no box or piece fields, so
        // edtCaixas and edtPecas stay null.
        auto* q = new QuantidadeEdit(3, painelCampos());
        q->setObjectName(QStringLiteral("edtQtd"));
        q->setText(QStringLiteral("0,000"));
        edtQtd = q;
    }
    lblQtd = new QLabel(produto ? QStringLiteral("Quantidade") : QStringLiteral("Qtd."), painelCampos());
    lblQtd->setObjectName(QStringLiteral("lblQtd"));
    linha->addWidget(lblQtd, 0, col);
    linha->addWidget(edtQtd, 1, col++);
    edtValor = new DinheiroEdit(painelCampos());
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setText(QStringLiteral("0,00"));
    linha->addWidget(new QLabel(QStringLiteral("Valor (R$)"), painelCampos()), 0, col);
    linha->addWidget(edtValor, 1, col++);
    btnAdic = botaoTela(painelCampos(), QStringLiteral("btnAdic"),
                    produto ? QStringLiteral("Adicionar Produto ao Pedido") : QStringLiteral("Adicionar Matéria-Prima ao Pedido"));
    btnMenos = botaoTela(painelCampos(), QStringLiteral("btnMenos"), QStringLiteral("Remover"));
    btnItens = botaoTela(painelCampos(), QStringLiteral("btnItens"), produto ? QStringLiteral("Produtos") : QStringLiteral("Matéria-Prima"));
    connect(btnAdic, &QPushButton::clicked, this, &TFrmCadCompra::Adicionar);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmCadCompra::Remover);
    connect(btnItens, &QPushButton::clicked, this, &TFrmCadCompra::AbrirItens);
    linha->addWidget(btnAdic, 1, col++);
    linha->addWidget(btnMenos, 1, col++);
    linha->addWidget(btnItens, 1, col++);
    linha->setColumnStretch(0, 3);
    raiz->addLayout(linha);

    // The unit cost is the last column in both layouts (9 columns for products, 6 for raw
    // material), and mostrarTotal depends on that.
    const QStringList titulos = produto
        ? QStringList{QStringLiteral("Cód. Produto"), QStringLiteral("Ref."), QStringLiteral("Produto"),
                      QStringLiteral("Caixas Completas"), QStringLiteral("Peças Únicas"), QStringLiteral("Qtd."),
                      QStringLiteral("Un. Medida"), QStringLiteral("Valor (R$)"), QStringLiteral("Custo Unitário (R$)")}
        : QStringList{QStringLiteral("Cód. Matéria"), QStringLiteral("Matéria-Prima"), QStringLiteral("Qtd."),
                      QStringLiteral("Un. Medida"), QStringLiteral("Valor (R$)"), QStringLiteral("Custo Unitário (R$)")};
    dbgItens = new QTableWidget(0, titulos.size(), painelCampos());
    dbgItens->setObjectName(QStringLiteral("dbgItens"));
    dbgItens->setHorizontalHeaderLabels(titulos);
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->verticalHeader()->hide();
    // Each column as wide as its title and figures; the item's name, on one line, takes what
    // the others leave.
    dbgItens->setWordWrap(false);
    dbgItens->horizontalHeader()->setStretchLastSection(false);
    dbgItens->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // The description column is 2 for products and 1 for raw material; it takes the width left
    // over.
    dbgItens->horizontalHeader()->setSectionResizeMode(produto ? 2 : 1, QHeaderView::Stretch);
    raiz->addWidget(dbgItens, 1);

    // The action is added to the form as well as to the menu, so Ctrl+M works even when there is
    // no menu bar.
    auto* menu = qobject_cast<QMenuBar*>(layoutPrincipal()->menuBar());
    auto* act = new QAction(QStringLiteral("|| Matéria-Prima - (Ctrl + M) ||"), this);
    act->setObjectName(QStringLiteral("actItens"));
    act->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(act, &QAction::triggered, this, [this] {
        // The shortcut obeys the same conditions as the button, so it does nothing in view mode or
        // while the panel is disabled.
        if (btnItens->isEnabled() && painelCampos()->isEnabled())
            AbrirItens();
    });
    addAction(act);
    if (menu)
        menu->addAction(act);
}

// Reloads the items and keeps the current choice by id. If that item is gone, findData returns -1
// and qMax falls back to the blank entry 0.
void TFrmCadCompra::carregarEscolhas()
{
    // This is read before m_escolhas is replaced, while the combo's indices still match the old
    // list.
    const int atual = escolhaAtual() ? escolhaAtual()->id : 0;
    m_escolhas = Compras::escolhas(m_tipo);
    // Signals are blocked so the unit-label handler does not run on each clear and add while the
    // list is being rebuilt.
    const QSignalBlocker b(cbMateria);
    cbMateria->clear();
    // The blank entry with id 0 comes first, which is why escolhaAtual subtracts one.
    cbMateria->addItem(QString(), 0);
    for (const Compras::Escolha& e : m_escolhas)
        cbMateria->addItem(e.texto, e.id);
    cbMateria->setCurrentIndex(qMax(0, cbMateria->findData(atual)));
}

const Compras::Escolha* TFrmCadCompra::escolhaAtual() const
{
    // Combo index 3 maps to m_escolhas[2]; index 0 (blank) or -1 (empty combo) gives null.
    const int i = cbMateria->currentIndex() - 1;
    return i >= 0 && i < m_escolhas.size() ? &m_escolhas[i] : nullptr;
}

void TFrmCadCompra::prepararNova(bool outra)
{
    // Each new purchase, including the "another" one after a confirmation, reserves its own code;
    // reject discards it if the purchase is cancelled.
    m_id = Compras::reservarCodigo(m_tipo);
    lblCodCompra->setText(QString::number(m_id));
    edtData->setData(Clock::today());
    edtNota->setText(QStringLiteral("0000"));
    cbMateria->setCurrentIndex(0);
    // The next purchase after one confirmed starts its quantity as "0,000", like a raw material's.
    edtQtd->setText(m_tipo == Tipo::Produto && !outra ? QStringLiteral("0") : QStringLiteral("0,000"));
    if (edtCaixas) {
        edtCaixas->setText(QStringLiteral("0"));
        edtPecas->setText(QStringLiteral("0"));
    }
    for (DinheiroEdit* e : {edtValor, edtFrete, edtEncargos})
        e->setText(QStringLiteral("0,00"));
    // Shows whatever lines are already stored under the new code and resets the total.
    mostrarLinhas();
    edtData->setFocus();
}

bool TFrmCadCompra::alteracao() const
{
    return OP() == QLatin1String("A");
}

// Rebuilds m_linhas and every table row from storage. Stored and provisional lines are matched by
// codigo: stored codes are removed against m_removidas, and provisional ones (negative) are
// appended.
void TFrmCadCompra::mostrarLinhas()
{
    m_linhas = Compras::linhas(m_tipo, m_id);
    if (alteracao()) {
        // What the alteration will write once confirmed.
        for (const Compras::Linha& r : std::as_const(m_removidas))
            m_linhas.removeIf([&](const Compras::Linha& l) { return l.codigo == r.codigo; });
        m_linhas.append(m_adicionadas);
    }
    const Money frete = edtFrete->valor().value_or(Money());
    const Money encargos = edtEncargos->valor().value_or(Money());
    const int n = m_linhas.size();
    dbgItens->setRowCount(n);
    for (int r = 0; r < n; ++r) {
        const Compras::Linha& l = m_linhas[r];
        // The unit cost receives the number of lines n, because freight and charges are spread
        // over all of them.
        const QString custo = Compras::custoUnitario(l, n, frete, encargos).format();
        QStringList celulas;
        if (m_tipo == Tipo::Produto) {
            // Boxes and pieces come from the whole part of the quantity; units() divided by
            // Money::Scale drops any fraction.
            const auto [caixas, pecas] = Compras::caixasPecas(l.qtd.units() / Money::Scale, l.unidadesCaixa);
            celulas = {QString::number(l.idItem), l.referencia, l.descricao, QString::number(caixas), QString::number(pecas),
                       l.qtd.format(3), l.unidade, l.valor.format(), custo};
        } else {
            celulas = {QString::number(l.idItem), l.descricao, l.qtd.format(3), l.unidade, l.valor.format(), custo};
        }
        for (int c = 0; c < celulas.size(); ++c)
            dbgItens->setItem(r, c, new QTableWidgetItem(celulas[c]));
    }
    // Selecting the last row makes Remover act on the newest line unless the user picks another.
    if (n > 0)
        dbgItens->setCurrentCell(n - 1, 0);
    // Remove is enabled only when there are lines and the form is not in view mode.
    btnMenos->setEnabled(n > 0 && OP() != QLatin1String("V"));
    mostrarTotal();
}

// Updates the total and the last column in place from m_linhas, without a database round trip. An
// invalid freight or charges value counts as zero.
void TFrmCadCompra::mostrarTotal()
{
    const Money frete = edtFrete->valor().value_or(Money());
    const Money encargos = edtEncargos->valor().value_or(Money());
    lblValorTotal->setText(Compras::total(m_linhas, frete, encargos).format());
    // The unit costs spread freight and charges as they are now.
    const int n = m_linhas.size();
    const int coluna = dbgItens->columnCount() - 1;
    // The loop is bounded by both m_linhas and the table's row count, so a mismatch never reads
    // past either list.
    for (int r = 0; r < n && r < dbgItens->rowCount(); ++r)
        if (QTableWidgetItem* it = dbgItens->item(r, coluna))
            it->setText(Compras::custoUnitario(m_linhas[r], n, frete, encargos).format());
}

void TFrmCadCompra::itemEscolhido()
{
    if (edtCaixas)
        edtCaixas->setFocus();
    else
        edtQtd->setFocus();
}

// sender() is the boxes or pieces box that was edited. The handler stops on blank text or when no
// item is chosen, so clearing a box does not reset the quantity. The value becomes the item's cost
// times the quantity.
void TFrmCadCompra::caixasDigitadas()
{
    auto* e = qobject_cast<QLineEdit*>(sender());
    const Compras::Escolha* item = escolhaAtual();
    if (!e || e->text().trimmed().isEmpty() || !item)
        return;
    const qint64 q = Compras::quantidadeDe(numero(edtCaixas), numero(edtPecas), item->unidadesCaixa);
    edtQtd->setText(QString::number(q));
    edtValor->setText(item->custo.times(q).format());
}

// Connected only for products, so edtCaixas and edtPecas exist here. For an item with no units per
// box, boxes and pieces are reset to 0 and the handler returns before caixasPecas, leaving the
// value as it was.
void TFrmCadCompra::quantidadeDigitada()
{
    const Compras::Escolha* item = escolhaAtual();
    if (edtQtd->text().trimmed().isEmpty() || !item)
        return;
    const qint64 q = numero(edtQtd);
    if (item->unidadesCaixa == 0) {
        edtCaixas->setText(QStringLiteral("0"));
        edtPecas->setText(QStringLiteral("0"));
        return;
    }
    const auto [caixas, pecas] = Compras::caixasPecas(q, item->unidadesCaixa);
    edtCaixas->setText(QString::number(caixas));
    edtPecas->setText(QString::number(pecas));
    edtValor->setText(item->custo.times(q).format());
}

// Checks the item, then the quantity (parsed by type), then the value, stopping at the first
// failure.
void TFrmCadCompra::Adicionar()
{
    if (OP() == QLatin1String("V"))
        return;
    const Compras::Escolha* item = escolhaAtual();
    if (!item) {
        falha(cbMateria, m_tipo == Tipo::Produto ? QStringLiteral("Produto Inválido") : QStringLiteral("Matéria-Prima Inválida"));
        return;
    }
    const std::optional<Money> qtd = Compras::lerQuantidade(m_tipo, edtQtd->text());
    if (!qtd) {
        falha(edtQtd, Compras::QuantidadeInvalida);
        return;
    }
    const std::optional<Money> valor = Compras::lerValor(edtValor->text());
    if (!valor) {
        falha(edtValor, Compras::ValorInvalido);
        return;
    }
    try {
        if (alteracao()) {
            Compras::Linha l;
            // Provisional codes count down: -1, -2 and so on. They never clash with each other,
            // and the negative sign is how Remover tells them apart from stored lines.
            l.codigo = --m_ultimaProvisoria;
            l.idItem = item->id;
            // The item's descriptive fields are copied so the table can show the line before it
            // exists in the database.
            l.referencia = item->referencia;
            l.descricao = item->descricao;
            l.unidade = item->unidade;
            l.unidadesCaixa = item->unidadesCaixa;
            l.qtd = *qtd;
            l.valor = *valor;
            m_adicionadas.append(l);
        } else {
            // In insert mode the line is written at once under the reserved code.
            Compras::adicionarLinha(m_tipo, m_id, item->id, *qtd, *valor);
        }
        mostrarLinhas();
    } catch (const SqlError& e) {
        showError(e.message());
        // On a database error the entry line is not cleared, so the user can retry with the same
        // values.
        return;
    }
    cbMateria->setCurrentIndex(0);
    edtQtd->setText(m_tipo == Tipo::Produto ? QStringLiteral("0") : QStringLiteral("0,000"));
    if (edtCaixas) {
        edtCaixas->setText(QStringLiteral("0"));
        edtPecas->setText(QStringLiteral("0"));
    }
    edtValor->setText(QStringLiteral("0,00"));
    cbMateria->setFocus();
}

void TFrmCadCompra::Remover()
{
    // Table rows are in m_linhas order, so the current row indexes it directly.
    const int r = dbgItens->currentRow();
    if (OP() == QLatin1String("V") || r < 0 || r >= m_linhas.size())
        return;
    try {
        // Copied rather than referenced, because mostrarLinhas below replaces m_linhas.
        const Compras::Linha l = m_linhas[r];
        if (!alteracao())
            Compras::removerLinha(m_tipo, l.codigo);
        else if (l.codigo < 0)
            m_adicionadas.removeIf([&](const Compras::Linha& a) { return a.codigo == l.codigo; });
        else
            m_removidas.append(l);
        mostrarLinhas();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmCadCompra::AbrirItens()
{
    // The list opens with this form as its parent. Once abrirTela returns, the chooser and lines
    // are reloaded to pick up any changes.
    abrirTela(m_tipo == Tipo::Produto ? QStringLiteral("TFrmProdutos") : QStringLiteral("TFrmMateria"), this);
    try {
        carregarEscolhas();
        mostrarLinhas(); // a description changed there shows here
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

// Fills c only when every check passes and otherwise returns false at the first bad field. Freight
// and charges must be present and not negative, and they are stored rounded to two decimals.
bool TFrmCadCompra::lerCabecalho(Compras::Cabecalho& c)
{
    // A purchase needs at least one line; this count comes from the reload that Confirmar does
    // just before.
    if (m_linhas.isEmpty()) {
        showMessage(Compras::SemItens);
        cbMateria->setFocus();
        return false;
    }
    c.data = edtData->data();
    if (!c.data.isValid())
        return falha(edtData, QStringLiteral("Data Inválida!"));
    const std::optional<Money> frete = edtFrete->valor();
    if (!frete || frete->isNegative())
        return falha(edtFrete, Compras::ValorInvalido);
    const std::optional<Money> encargos = edtEncargos->valor();
    if (!encargos || encargos->isNegative())
        return falha(edtEncargos, Compras::ValorInvalido);
    const std::optional<int> nota = Compras::lerNota(edtNota->text());
    if (!nota)
        return falha(edtNota, Compras::NotaInvalida);
    c.frete = frete->rounded(2);
    c.encargos = encargos->rounded(2);
    c.nota = *nota;
    return true;
}

void TFrmCadCompra::Confirmar()
{
    // Confirmar does nothing in view mode.
    if (OP() != QLatin1String("I") && OP() != QLatin1String("A"))
        return;
    try {
        // The reload must come before lerCabecalho, whose empty-purchase check and total read
        // m_linhas.
        mostrarLinhas(); // as stored: another workstation may not touch them, but the total must be exact
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    Compras::Cabecalho c;
    if (!lerCabecalho(c))
        return;
    if (OP() == QLatin1String("I"))
        confirmarNova(c);
    else
        confirmarAlteracao(c);
}

void TFrmCadCompra::confirmarNova(const Compras::Cabecalho& c)
{
    // The total uses the rounded freight and charges from c, so it matches what is stored.
    const Money total = Compras::total(m_linhas, c.frete, c.encargos);
    showMessage(Compras::EfetuePagamento);
    const int id = m_id;
    const Tipo tipo = m_tipo;
    // The callback captures copies of the code, type, header and total. The payable form calls it
    // with the new payable's id and its database handle, so the purchase is written along with the
    // payable.
    EntregaCompra entrega{Compras::descricaoPagar(m_tipo), total, [id, tipo, c, total](int idPagar, Database& db) {
                              Compras::gravarNova(tipo, id, c, idPagar, total, db);
                          }};
    {
        // The payable form lives in its own scope, so it is destroyed before entrega.idPagar is
        // read.
        TFrmCadPagar pagar(QStringLiteral("I"), 0, this, &entrega);
        openModal(&pagar);
    }
    if (entrega.idPagar <= 0)
        return; // the payable was not confirmed: nothing was written, the purchase stays open
    const QString pergunta = m_tipo == Tipo::Produto
        ? QStringLiteral("Produto Atualizado no Estoque! Deseja Efetuar Outra Compra?")
        : QStringLiteral("Matéria-Prima Atualizada no Estoque! Deseja Efetuar Outra Compra?");
    // Answering no closes the editor; answering yes reloads the chooser and starts another
    // purchase under a newly reserved code.
    if (!askYesNo(pergunta)) {
        concluir();
        return;
    }
    try {
        carregarEscolhas();
        prepararNova(true);
    } catch (const SqlError& e) {
        showError(e.message());
        // If the next purchase cannot be prepared, the editor is closed rather than left without a
        // code.
        concluir();
    }
}

void TFrmCadCompra::confirmarAlteracao(const Compras::Cabecalho& c)
{
    const Money total = Compras::total(m_linhas, c.frete, c.encargos);
    try {
        // The added lines, the removed lines and the header are handed over together, with a note
        // made of the total and the chooser's current text.
        Compras::alterar(m_tipo, m_id, c, m_adicionadas, m_removidas,
                         total.format() + QStringLiteral(" (") + cbMateria->currentText() + u')');
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // The pending lists are cleared only after a successful write, so a failed write keeps them
    // for another try.
    m_adicionadas.clear();
    m_removidas.clear();
    // If the payable lookup fails, idPagar stays 0 and the user is also told there is no payable.
    int idPagar = 0;
    try {
        idPagar = Compras::pagarDaCompra(m_tipo, m_id);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    if (idPagar > 0) {
        // The payable is corrected by hand (its instalments may be paid already): the user
        // is told before it opens, and again if it was left without the purchase's total.
        conferePagar(idPagar, total);
        showMessage(Compras::AtualizePagamento);
        {
            TFrmCadPagar pagar(QStringLiteral("A"), idPagar, this);
            openModal(&pagar);
        }
        conferePagar(idPagar, total);
    } else {
        showMessage(Compras::PagarInexistente);
    }
    showMessage(m_tipo == Tipo::Produto ? QStringLiteral("Estoque de Produto Atualizado com Sucesso!")
                                        : QStringLiteral("Estoque de Matéria-Prima Atualizado com Sucesso!"));
    concluir();
}

bool TFrmCadCompra::conferePagar(int idPagar, const Money& total)
{
    try {
        // A payable whose value cannot be read is reported with a value of zero.
        const std::optional<Money> valor = Compras::valorDoPagar(idPagar);
        if (valor && *valor == total)
            return true;
        showMessage(Compras::pagarNaoConfere(total, valor.value_or(Money())));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    return false;
}

void TFrmCadCompra::reject()
{
    // An unconfirmed new purchase has its reserved code, and any lines already written under it,
    // discarded. m_id > 0 means a reservation was made. The form closes even if discarding fails.
    if (!confirmado() && OP() == QLatin1String("I") && m_id > 0) {
        try {
            Compras::descartar(m_tipo, m_id);
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::reject();
}
