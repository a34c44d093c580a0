// The order form's controls, its menu keys and the signals that tie them together.

#include "UnitCadPedidos.h"

#include "CadPedidosComum.h"
#include "ComboBusca.h"
#include "Estilo.h"
#include "QuantidadeEdit.h"
#include "RowModel.h"
#include "Telas.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

using namespace CadPedidos;

using ControlesVendas::botao;

// Builds every control in montar before anything can read them, and opens maximized by adding the
// flag to the current window state rather than replacing it.
TFrmCadPedidos::TFrmCadPedidos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCadPedidos"));
    // The form fills the screen: every sale of the store is entered on it.
    setWindowState(windowState() | Qt::WindowMaximized);
    montar();
}

// Stacks the form top to bottom in one vertical layout: the title, the header fields, the item
// panel, the action buttons, the hidden previous-sale panel, the item grid (the only part given
// stretch), the two hidden colour panels, the totals and Confirm/Cancel. It then adds the menu
// keys, wires the signals and installs the event filters. Every member the other methods use is
// created here, so it runs once, from the constructor.
void TFrmCadPedidos::montar()
{
    auto* raiz = new QVBoxLayout(this);
    // Besides heading the form, its text goes to the receivable form as the payment's title when
    // the sale is paid.
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    raiz->addWidget(Label1);

    // ---- header
    auto* cab = new QFormLayout;
    raiz->addLayout(cab);
    edtTalao = edit(this, "edtTalao", 9);
    // Accepts digits only, empty included; an empty box reads as 0 when dadosDaTela converts it
    // with toInt.
    edtTalao->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edtTalao));
    cab->addRow(QStringLiteral("Talão:"), edtTalao);
    edtDataPedido = new QDateEdit(this);
    edtDataPedido->setObjectName(QStringLiteral("edtDataPedido"));
    edtDataPedido->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataPedido->setCalendarPopup(true);
    cab->addRow(QStringLiteral("Data da Venda:"), edtDataPedido);
    edtDataEntrega = new QDateEdit(this);
    edtDataEntrega->setObjectName(QStringLiteral("edtDataEntrega"));
    edtDataEntrega->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataEntrega->setCalendarPopup(true);
    cab->addRow(QStringLiteral("Previsão de Entrega:"), edtDataEntrega);
    auto* precos = new QHBoxLayout;
    // Wholesale starts checked. The two radio buttons share a parent and so exclude each other,
    // and dadosDaTela records 'V' only when rbVarejo is checked, otherwise 'A'.
    rbAtacado = new QRadioButton(QStringLiteral("Venda 1"), this);
    rbAtacado->setObjectName(QStringLiteral("rbAtacado"));
    rbAtacado->setChecked(true);
    rbVarejo = new QRadioButton(QStringLiteral("Venda 2"), this);
    rbVarejo->setObjectName(QStringLiteral("rbVarejo"));
    // Toggling it refreshes the stock shown (see the toggled connection below).
    chkFiscal = new QCheckBox(QStringLiteral("Gerencial"), this);
    chkFiscal->setObjectName(QStringLiteral("chkFiscal"));
    precos->addWidget(rbAtacado);
    precos->addWidget(rbVarejo);
    precos->addWidget(chkFiscal);
    cab->addRow(QString(), precos);
    lblCliente = new QLabel(QStringLiteral("Cliente:"), this);
    lblCliente->setObjectName(QStringLiteral("lblCliente"));
    cbCliente = new ComboBusca(this);
    cbCliente->setObjectName(QStringLiteral("cbCliente"));
    // F3 is bound below to ConsumidorFinal. While this box is visible, Confirmar refuses the sale
    // until an entry past index 0 is chosen.
    cbCliente->setToolTip(QStringLiteral("(F3) - Consumidor Final"));
    cab->addRow(lblCliente, cbCliente);
    auto* vend = new QHBoxLayout;
    edtCodVendedor = edit(this, "edtCodVendedor", 12);
    cbRepresentante = new QComboBox(this);
    cbRepresentante->setObjectName(QStringLiteral("cbRepresentante"));
    edtComissao = edit(this, "edtComissao");
    // Starts at a zero figure written with a decimal comma.
    edtComissao->setText(QStringLiteral("0,00"));
    vend->addWidget(edtCodVendedor);
    vend->addWidget(cbRepresentante, 1);
    vend->addWidget(edtComissao);
    cab->addRow(QStringLiteral("Vendedor:"), vend);
    // dadosDaTela reads its choice only when percRoyalty() gives a value, and otherwise leaves the
    // supplier id empty.
    cbRoyalties = new QComboBox(this);
    cbRoyalties->setObjectName(QStringLiteral("cbRoyalties"));
    cab->addRow(QStringLiteral("Direitos:"), cbRoyalties);

    // ---- item line: the item and its description on one row, its figures on the next, so
    // that the description and the price show whole on a 1024-pixel screen.
    pnlItem = new QFrame(this);
    pnlItem->setObjectName(QStringLiteral("pnlItem"));
    auto* linhas = new QVBoxLayout(pnlItem);
    linhas->setContentsMargins(0, 0, 0, 0);
    auto* li = new QHBoxLayout;
    auto* li2 = new QHBoxLayout;
    linhas->addLayout(li);
    linhas->addLayout(li2);
    lblCodigo = new QLabel(pnlItem);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    li->addWidget(lblCodigo);
    edtCodProd = edit(pnlItem, "edtCodProd", 11);
    li->addWidget(edtCodProd);
    cbProduto = new QComboBox(pnlItem);
    cbProduto->setObjectName(QStringLiteral("cbProduto"));
    // The combo's rows are the entries of m_descricoes, so a combo index is used directly as an
    // index into that vector. This is why each handler below checks it against m_descricoes.size()
    // before using it.
    m_modeloDescricoes = new ModeloDescricoes(m_descricoes, cbProduto);
    cbProduto->setModel(m_modeloDescricoes);
    // Uniform item sizes let the list view skip measuring each row of what can be a long
    // description list.
    if (auto* v = qobject_cast<QListView*>(cbProduto->view()))
        v->setUniformItemSizes(true);
    // As wide as a long description; the row gives it the rest of the screen.
    cbProduto->setMinimumContentsLength(60);
    cbProduto->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    li->addWidget(cbProduto, 1);
    edtCaixas = edit(pnlItem, "edtCaixas");
    // Boxes and loose pieces are the quantity split by the product's units per box; the handlers
    // below keep them and edtQtd in step.
    edtPecas = edit(pnlItem, "edtPecas");
    auto* lblCaixas = new QLabel(QStringLiteral("Caixas"), pnlItem);
    lblCaixas->setObjectName(QStringLiteral("lblCaixas"));
    li2->addWidget(lblCaixas);
    li2->addWidget(edtCaixas);
    auto* lblPecas = new QLabel(QStringLiteral("Peças"), pnlItem);
    lblPecas->setObjectName(QStringLiteral("lblPecas"));
    li2->addWidget(lblPecas);
    li2->addWidget(edtPecas);
    edtQtd = edit(pnlItem, "edtQtd");
    // At most six digits, so boxes times units plus pieces and the division below stay small
    // integers.
    edtQtd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edtQtd));
    li2->addWidget(new QLabel(QStringLiteral("Qtd."), pnlItem));
    li2->addWidget(edtQtd);
    edtValorUnit = edit(pnlItem, "edtValorUnit");
    larguraDeDinheiro(edtValorUnit);
    li2->addWidget(new QLabel(QStringLiteral("Valor Unit."), pnlItem));
    li2->addWidget(edtValorUnit);
    li2->addWidget(new QLabel(QStringLiteral("Estq. Geral"), pnlItem));
    lblEstoque = new QLabel(pnlItem);
    lblEstoque->setObjectName(QStringLiteral("lblEstoque"));
    // Reserves the width of eleven characters (a minus sign and ten digits), so the row does not
    // reflow as stock figures of different lengths are shown.
    lblEstoque->setMinimumWidth(lblEstoque->fontMetrics().horizontalAdvance(QStringLiteral("-0000000000")));
    li2->addWidget(lblEstoque);
    li2->addStretch();
    // Besides adding the line, this button gates F2: the quick-sale key does nothing while it is
    // hidden or disabled.
    btnAdic = botao(pnlItem, li2, "btnAdic", QStringLiteral("Adicionar Produto ao Pedido"));
    raiz->addWidget(pnlItem);

    auto* acoes = new QHBoxLayout;
    // Confirmar puts the focus here when the sale has no items.
    btnMais = botao(this, acoes, "btnMais", QStringLiteral("+"));
    btnMais->setToolTip(QStringLiteral("Adicionar Produto ao Pedido"));
    btnMenos = botao(this, acoes, "btnMenos", QStringLiteral("-"));
    btnMenos->setToolTip(QStringLiteral("Remover Seviço da Venda"));
    btnCor1 = botao(this, acoes, "btnCor1", QStringLiteral("Selecionar Cor 1"));
    btnCor2 = botao(this, acoes, "btnCor2", QStringLiteral("Selecionar Cor 2"));
    btnProdutos = botao(this, acoes, "btnProdutos", QStringLiteral("Produtos"));
    btnConjuntos = botao(this, acoes, "btnConjuntos", QStringLiteral("Conjuntos"));
    btnClientes = botao(this, acoes, "btnClientes", QStringLiteral("Clientes"));
    btnPendencias = botao(this, acoes, "btnPendencias", QStringLiteral("Pendências"));
    btnConsultas = botao(this, acoes, "btnConsultas", QStringLiteral("Consultas"));
    JvXPButton7 = botao(this, acoes, "JvXPButton7", QStringLiteral("Itens de Venda\nAnterior\n(Gerencial)"));
    btnLimpar = botao(this, acoes, "btnLimpar", QStringLiteral("(F5) Limpar"));
    btnUltima = botao(this, acoes, "btnUltima", QStringLiteral("(F8) Última"));
    btnPonto = botao(this, acoes, "btnPonto", QStringLiteral("Marcação de Ponto"));
    raiz->addLayout(acoes);

    pnlVendaAnterior = new QFrame(this);
    pnlVendaAnterior->setObjectName(QStringLiteral("pnlVendaAnterior"));
    auto* lva = new QHBoxLayout(pnlVendaAnterior);
    lva->addWidget(new QLabel(QStringLiteral("Cód. Venda:"), pnlVendaAnterior));
    edtCodVenda = edit(pnlVendaAnterior, "edtCodVenda", 9);
    // Up to nine digits; the OK button beside it runs CopiarVendaAnterior with this number.
    edtCodVenda->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtCodVenda));
    lva->addWidget(edtCodVenda);
    auto* btnCopiar = botao(pnlVendaAnterior, lva, "btnCopiarVenda", QStringLiteral("OK"));
    raiz->addWidget(pnlVendaAnterior);
    pnlVendaAnterior->hide();

    // ---- items
    tProdutosPedidos = new RowModel(this);
    dbgItens = ControlesVendas::grade(this, "dbgItens", tProdutosPedidos);
    raiz->addWidget(dbgItens, 1);

    // Builds one colour-choice panel: a framed, hidden box with a bold title, a grid over its own
    // RowModel, a Confirm button and a no-colour button. Its results go back through the reference
    // parameters so the caller's members are set. It captures by reference (raiz, this) and is
    // called only here, inside montar.
    auto painelEscolha = [&](QFrame*& painel, const char* nome, QTableView*& g, const char* nomeGrade, RowModel*& modelo,
                             QPushButton*& confirmar, const char* nomeConfirmar, QPushButton*& sem, const char* nomeSem,
                             const QString& textoSem, const char* nomeTitulo, const QString& titulo) {
        painel = new QFrame(this);
        painel->setObjectName(QLatin1String(nome));
        painel->setFrameShape(QFrame::StyledPanel);
        auto* l = new QVBoxLayout(painel);
        // Which of the two choices is open.
        auto* legenda = new QLabel(titulo, painel);
        legenda->setObjectName(QLatin1String(nomeTitulo));
        QFont fl = legenda->font();
        fl.setBold(true);
        legenda->setFont(fl);
        l->addWidget(legenda);
        // Parented to the panel, so the model is deleted along with it.
        modelo = new RowModel(painel);
        g = ControlesVendas::grade(painel, nomeGrade, modelo);
        l->addWidget(g);
        auto* b = new QHBoxLayout;
        confirmar = botao(painel, b, nomeConfirmar, QStringLiteral("Confirmar"));
        sem = botao(painel, b, nomeSem, textoSem);
        l->addLayout(b);
        raiz->addWidget(painel);
        painel->hide();
    };
    painelEscolha(pnlCor, "pnlCor", dbgCores, "dbgCores", tCores, btnConfirmarCor, "btnConfirmarCor", btnSemCor, "btnSemCor",
                  QStringLiteral("Sem Cor"), "lblTituloCor", QStringLiteral("Cor 1 - Cor do Produto"));
    painelEscolha(pnlEstofado, "pnlEstofado", dbgEstofados, "dbgEstofados", tEstofados, btnConfirmarEstofado,
                  "btnConfirmarEstofado", btnSemEstofado, "btnSemEstofado", QStringLiteral("Sem Cor"), "lblTituloEstofado",
                  QStringLiteral("Cor 2 - Cor do Estofado"));
    // Both grids show the same three columns. Each model then gets a fourth, zero-width id column
    // (ID_COR or ID_ESTOFADO) that is hidden by index 3 below, so adding or removing a shared
    // column shifts which column those calls hide.
    const QList<ColunaGrade> colunasCor{{QStringLiteral("COR"), QStringLiteral("Cor"), ColunaGrade::Texto, 200},
                                        {QStringLiteral("SIGLA"), QStringLiteral("Sigla"), ColunaGrade::Texto, 80},
                                        {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), ColunaGrade::Calculada, 80}};
    tCores->setColunas(colunasCor + QList<ColunaGrade>{{QStringLiteral("ID_COR"), QString(), ColunaGrade::Inteiro, 0}});
    tEstofados->setColunas(colunasCor + QList<ColunaGrade>{{QStringLiteral("ID_ESTOFADO"), QString(), ColunaGrade::Inteiro, 0}});
    dbgCores->setColumnHidden(3, true);
    dbgEstofados->setColumnHidden(3, true);

    // ---- totals
    auto* tot = new QFormLayout;
    // The totals start as zero text until the items are summed.
    lblValorTotal = new QLabel(QStringLiteral("R$ 0,00"), this);
    lblValorTotal->setObjectName(QStringLiteral("lblValorTotal"));
    lblComissao = new QLabel(QStringLiteral("0,00"), this);
    lblComissao->setObjectName(QStringLiteral("lblComissao"));
    lblRoyalties = new QLabel(QStringLiteral("0,00"), this);
    lblRoyalties->setObjectName(QStringLiteral("lblRoyalties"));
    lblValorReal = new QLabel(QStringLiteral("R$ 0,00"), this);
    lblValorReal->setObjectName(QStringLiteral("lblValorReal"));
    tot->addRow(QStringLiteral("Valor Total:"), lblValorTotal);
    tot->addRow(QStringLiteral("Comissão do Vendedor: R$"), lblComissao);
    tot->addRow(QStringLiteral("Valor dos Direitos: R$"), lblRoyalties);
    tot->addRow(QStringLiteral("Valor Real"), lblValorReal);
    // dadosDaTela and the payment both read the observation upper-cased, whatever case is typed
    // here.
    edtObs = edit(this, "edtObs", 200);
    tot->addRow(QStringLiteral("Observações:"), edtObs);
    raiz->addLayout(tot);

    auto* fim = new QHBoxLayout;
    btnConfirmar = botao(this, fim, "btnConfirmar", QStringLiteral("Confirmar"));
    btnCancelar = botao(this, fim, "btnCancelar", QStringLiteral("Cancelar"));
    raiz->addLayout(fim);

    // ---- menu keys
    auto acao = [this](const char* nome, const QString& texto, const QKeySequence& k, auto slot, QPushButton* dono = nullptr) {
        auto* a = new QAction(texto, this);
        a->setObjectName(QLatin1String(nome));
        // An empty key sequence leaves the action without a key (actConjuntos below), though it is
        // still added to the form's actions.
        if (!k.isEmpty())
            a->setShortcut(k);
        // The key fires anywhere in this window, including while a child box has the focus.
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, slot, dono] {
            // When an owning button is given, the key does nothing while that button is hidden or
            // disabled. A key therefore cannot reach a command the screen has withdrawn, and
            // Confirmar still checks btnConfirmar's state itself.
            if (dono && (!dono->isVisible() || !dono->isEnabled()))
                return;
            (this->*slot)();
        });
        addAction(a);
        return a;
    };
    acao("actFinalizar", QStringLiteral("|| Finalizar Venda - (F10) ||"), Qt::Key_F10, &TFrmCadPedidos::Confirmar, btnConfirmar);
    // No owning button, so F12 always reaches Cancelar.
    acao("actCancelar", QStringLiteral("|| Cancelar Venda - (F12) ||"), Qt::Key_F12, &TFrmCadPedidos::Cancelar);
    acao("actVendaRapida", QStringLiteral("Venda Rápida"), Qt::Key_F2, &TFrmCadPedidos::VendaRapida, btnAdic);
    // No owning button: F3 reaches ConsumidorFinal even when the customer box is hidden.
    acao("actConsumidorFinal", QStringLiteral("Consumidor Final"), Qt::Key_F3, &TFrmCadPedidos::ConsumidorFinal);
    acao("actLimpar", QStringLiteral("Limpar"), Qt::Key_F5, &TFrmCadPedidos::Limpar, btnLimpar);
    acao("actUltima", QStringLiteral("Ultima"), Qt::Key_F8, &TFrmCadPedidos::Ultima, btnUltima);
    acao("actProdutos", QStringLiteral("|| Produtos - (Ctrl + P) ||"), QKeySequence(Qt::CTRL | Qt::Key_P), &TFrmCadPedidos::AbrirProdutos,
         btnProdutos);
    acao("actConjuntos", QStringLiteral("|| Conjuntos - (Ctrl + J) ||"), QKeySequence(), &TFrmCadPedidos::AbrirConjuntos, btnConjuntos);
    {
        // Ctrl+C opens the customers even from a text box, as the menu key it is.
        auto* a = new QAction(QStringLiteral("|| Clientes - (Ctrl + C) ||"), this);
        a->setObjectName(QStringLiteral("actClientes"));
        a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this] {
            // Goes through click() so that the button's own clicked handler (opening TFrmClientes)
            // is the single path, with the same visible-and-enabled check as the other keys.
            if (btnClientes->isVisible() && btnClientes->isEnabled())
                btnClientes->click();
        });
        addAction(a);
        atalhoPrevalece(a);
    }

    // ---- signals
    connect(edtCodProd, &QLineEdit::textChanged, this, [this] {
        const QString up = edtCodProd->text().toUpper();
        // setText emits textChanged again. The first pass only rewrites the text, and the second
        // pass (already upper-case) calls edtCodProdChange, so it runs once per change on
        // upper-case text: typing "ab1" becomes "AB1" and then is handled.
        if (up != edtCodProd->text()) {
            edtCodProd->setText(up);
            return;
        }
        edtCodProdChange();
    });
    // activated comes only from the user's choice. Setting the code text goes through the
    // textChanged handler above, so choosing a description looks the product up exactly as typing
    // its code would.
    connect(cbProduto, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i < 0 || i >= m_descricoes.size())
            return;
        // the letter of the list the description was chosen from
        edtCodProd->setText(m_descricoes[i].codigo.texto());
    });
    // activated fires only on a choice made by the user, not on setCurrentIndex from code, so
    // loading the combos does not run these change handlers.
    connect(cbRepresentante, qOverload<int>(&QComboBox::activated), this, [this] { cbRepresentanteChange(); });
    connect(cbRoyalties, qOverload<int>(&QComboBox::activated), this, [this] { cbRoyaltiesChange(); });
    connect(chkFiscal, &QCheckBox::toggled, this, [this] { mostrarEstoque(true); });
    // toggled fires when rbVarejo is checked and when it is unchecked, so picking either button
    // reprices the current line. In cash-register mode (m_modoCaixa) the price typed on screen is
    // left alone.
    connect(rbVarejo, &QRadioButton::toggled, this, [this] {
        // the price of a line already on screen follows the table chosen
        const int i = cbProduto->currentIndex();
        if (i >= 0 && i < m_descricoes.size() && !m_modoCaixa)
            edtValorUnit->setText((rbVarejo->isChecked() ? m_descricoes[i].valorVarejo : m_descricoes[i].valorVenda).format());
    });
    // textEdited fires only on typing, not on setText, so this handler and porCaixas never set
    // each other off. With 12 units per box, a quantity of 30 shows 2 boxes and 6 pieces. Without
    // units per box, both show 0.
    connect(edtQtd, &QLineEdit::textEdited, this, [this] {
        const int i = cbProduto->currentIndex();
        const int un = (i >= 0 && i < m_descricoes.size()) ? m_descricoes[i].unidadesCaixa : 0;
        const int q = edtQtd->text().toInt();
        edtCaixas->setText(QString::number(un > 0 ? q / un : 0));
        edtPecas->setText(QString::number(un > 0 ? q % un : 0));
    });
    // The reverse of the split above: boxes times units plus pieces, with pieces not limited to a
    // box. With 12 units, 2 boxes and 15 pieces give 39; with no units per box, only the pieces
    // count.
    auto porCaixas = [this] {
        const int i = cbProduto->currentIndex();
        const int un = (i >= 0 && i < m_descricoes.size()) ? m_descricoes[i].unidadesCaixa : 0;
        edtQtd->setText(QString::number(edtCaixas->text().toInt() * un + edtPecas->text().toInt()));
    };
    connect(edtCaixas, &QLineEdit::textEdited, this, porCaixas);
    connect(edtPecas, &QLineEdit::textEdited, this, porCaixas);
    connect(btnAdic, &QPushButton::clicked, this, &TFrmCadPedidos::Adicionar);
    connect(btnMais, &QPushButton::clicked, this, &TFrmCadPedidos::AbrirItens);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmCadPedidos::Remover);
    connect(btnCor1, &QPushButton::clicked, this, &TFrmCadPedidos::SelecionarCor);
    connect(btnCor2, &QPushButton::clicked, this, &TFrmCadPedidos::SelecionarEstofado);
    connect(btnConfirmarCor, &QPushButton::clicked, this, &TFrmCadPedidos::ConfirmarCor);
    connect(btnSemCor, &QPushButton::clicked, this, &TFrmCadPedidos::SemCor);
    connect(btnConfirmarEstofado, &QPushButton::clicked, this, &TFrmCadPedidos::ConfirmarEstofado);
    connect(btnSemEstofado, &QPushButton::clicked, this, &TFrmCadPedidos::SemEstofado);
    connect(dbgCores, &QTableView::doubleClicked, this, &TFrmCadPedidos::ConfirmarCor);
    connect(dbgEstofados, &QTableView::doubleClicked, this, &TFrmCadPedidos::ConfirmarEstofado);
    connect(btnConfirmar, &QPushButton::clicked, this, &TFrmCadPedidos::Confirmar);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmCadPedidos::Cancelar);
    connect(btnProdutos, &QPushButton::clicked, this, &TFrmCadPedidos::AbrirProdutos);
    connect(btnConjuntos, &QPushButton::clicked, this, &TFrmCadPedidos::AbrirConjuntos);
    connect(btnClientes, &QPushButton::clicked, this, [this] { abrirTela(QStringLiteral("TFrmClientes"), this); });
    connect(btnPendencias, &QPushButton::clicked, this, [this] { abrirTela(QStringLiteral("TFrmPendencias"), this); });
    connect(btnConsultas, &QPushButton::clicked, this, [this] { abrirTela(QStringLiteral("TFrmConsultas"), this); });
    connect(btnPonto, &QPushButton::clicked, this, [this] { abrirTela(QStringLiteral("TFrmPonto"), this); });
    connect(btnLimpar, &QPushButton::clicked, this, &TFrmCadPedidos::Limpar);
    connect(btnUltima, &QPushButton::clicked, this, &TFrmCadPedidos::Ultima);
    connect(JvXPButton7, &QPushButton::clicked, this, &TFrmCadPedidos::ItensVendaAnterior);
    connect(btnCopiar, &QPushButton::clicked, this, &TFrmCadPedidos::CopiarVendaAnterior);
    // Moving to another item line closes any open colour or upholstery choice; btnCor1 and btnCor2
    // open them again.
    connect(dbgItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        pnlCor->hide();
        pnlEstofado->hide();
    });

    // Key and focus events of these boxes and grids pass first through this form's own
    // eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(edtCodProd), static_cast<QWidget*>(edtQtd), static_cast<QWidget*>(edtValorUnit),
                       static_cast<QWidget*>(edtCodVendedor), static_cast<QWidget*>(cbCliente), static_cast<QWidget*>(edtComissao),
                       static_cast<QWidget*>(edtCodVenda), static_cast<QWidget*>(dbgCores), static_cast<QWidget*>(dbgEstofados),
                       static_cast<QWidget*>(edtTalao), static_cast<QWidget*>(edtCaixas), static_cast<QWidget*>(edtPecas),
                       static_cast<QWidget*>(dbgItens)})
        w->installEventFilter(this);
    // Enter moves on like Tab; the boxes above with an Enter of their own (item code,
    // quantity, price, seller code, the customer once chosen, the previous sale's number)
    // keep it, and buttons and grids are left to themselves by the habit.
    aplicarHabitos(this, true);
}
