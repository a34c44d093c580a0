#include "UnitCadPedidos.h"

#include "ComboBusca.h"

#include "Anulacoes.h"
#include "Clock.h"
#include "ComboBusca.h"
#include "CupomFiscal.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "PagamentoVenda.h"
#include "Parametros.h"
#include "RowModel.h"
#include "Sessao.h"
#include "ControlesVendas.h"
#include "Telas.h"
#include "UnitConjuntos.h"
#include "UnitProdutos.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

#include <QAbstractListModel>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace {

// The description box's rows, read from the form's list of the current letter: a box of
// twenty thousand products fills in one step instead of item by item.
class ModeloDescricoes : public QAbstractListModel {
public:
    ModeloDescricoes(const QList<ItemCatalogo>& itens, QObject* pai) : QAbstractListModel(pai), m_itens(itens) {}
    int rowCount(const QModelIndex& pai = {}) const override { return pai.isValid() ? 0 : int(m_itens.size()); }
    QVariant data(const QModelIndex& i, int papel) const override
    {
        if (!i.isValid() || i.row() >= m_itens.size())
            return {};
        if (papel == Qt::DisplayRole || papel == Qt::EditRole)
            return m_itens[i.row()].descricao;
        if (papel == Qt::UserRole)
            return m_itens[i.row()].codigo.chave;
        return {};
    }
    void recarregar()
    {
        beginResetModel();
        endResetModel();
    }

private:
    const QList<ItemCatalogo>& m_itens;
};

using ControlesVendas::botao;

const QString SemVendedorTexto = QStringLiteral("N E N H U M     V E N D E D O R     S E L E C I O N A D O");
const QString SemDireitoTexto = QStringLiteral("N E N H U M     D I R E I T O     S E L E C I O N A D O");


QLineEdit* edit(QWidget* pai, const char* nome, int max = 0)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QLatin1String(nome));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}


int linhaAtual(QTableView* g)
{
    const QModelIndex i = g->currentIndex();
    return i.isValid() ? i.row() : -1;
}

QString semPontos(QString t)
{
    t.remove(u'.').remove(u'-').remove(u'/');
    return t;
}

// Shows or hides a box together with its caption (the caption of its row, or its own label).
void mostrarCampo(QWidget* tela, QWidget* campo, bool visivel, const char* rotulo = nullptr)
{
    campo->setVisible(visivel);
    if (rotulo) {
        if (auto* l = tela->findChild<QLabel*>(QLatin1String(rotulo)))
            l->setVisible(visivel);
        return;
    }
    for (QFormLayout* f : tela->findChildren<QFormLayout*>())
        if (QWidget* l = f->labelForField(campo))
            l->setVisible(visivel);
}

} // namespace

TFrmCadPedidos::TFrmCadPedidos(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCadPedidos"));
    // The form fills the screen: every sale of the store is entered on it.
    setWindowState(windowState() | Qt::WindowMaximized);
    montar();
}

void TFrmCadPedidos::montar()
{
    auto* raiz = new QVBoxLayout(this);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    raiz->addWidget(Label1);

    // ---- header
    auto* cab = new QFormLayout;
    raiz->addLayout(cab);
    edtTalao = edit(this, "edtTalao", 9);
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
    rbAtacado = new QRadioButton(QStringLiteral("Venda 1"), this);
    rbAtacado->setObjectName(QStringLiteral("rbAtacado"));
    rbAtacado->setChecked(true);
    rbVarejo = new QRadioButton(QStringLiteral("Venda 2"), this);
    rbVarejo->setObjectName(QStringLiteral("rbVarejo"));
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
    cbCliente->setToolTip(QStringLiteral("(F3) - Consumidor Final"));
    cab->addRow(lblCliente, cbCliente);
    auto* vend = new QHBoxLayout;
    edtCodVendedor = edit(this, "edtCodVendedor", 12);
    cbRepresentante = new QComboBox(this);
    cbRepresentante->setObjectName(QStringLiteral("cbRepresentante"));
    edtComissao = edit(this, "edtComissao");
    edtComissao->setText(QStringLiteral("0,00"));
    vend->addWidget(edtCodVendedor);
    vend->addWidget(cbRepresentante, 1);
    vend->addWidget(edtComissao);
    cab->addRow(QStringLiteral("Vendedor:"), vend);
    cbRoyalties = new QComboBox(this);
    cbRoyalties->setObjectName(QStringLiteral("cbRoyalties"));
    cab->addRow(QStringLiteral("Direitos:"), cbRoyalties);

    // ---- item line
    pnlItem = new QFrame(this);
    pnlItem->setObjectName(QStringLiteral("pnlItem"));
    auto* li = new QHBoxLayout(pnlItem);
    lblCodigo = new QLabel(pnlItem);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    li->addWidget(lblCodigo);
    edtCodProd = edit(pnlItem, "edtCodProd", 11);
    li->addWidget(edtCodProd);
    cbProduto = new QComboBox(pnlItem);
    cbProduto->setObjectName(QStringLiteral("cbProduto"));
    m_modeloDescricoes = new ModeloDescricoes(m_descricoes, cbProduto);
    cbProduto->setModel(m_modeloDescricoes);
    if (auto* v = qobject_cast<QListView*>(cbProduto->view()))
        v->setUniformItemSizes(true);
    li->addWidget(cbProduto, 1);
    edtCaixas = edit(pnlItem, "edtCaixas");
    edtPecas = edit(pnlItem, "edtPecas");
    auto* lblCaixas = new QLabel(QStringLiteral("Caixas"), pnlItem);
    lblCaixas->setObjectName(QStringLiteral("lblCaixas"));
    li->addWidget(lblCaixas);
    li->addWidget(edtCaixas);
    auto* lblPecas = new QLabel(QStringLiteral("Peças"), pnlItem);
    lblPecas->setObjectName(QStringLiteral("lblPecas"));
    li->addWidget(lblPecas);
    li->addWidget(edtPecas);
    edtQtd = edit(pnlItem, "edtQtd");
    edtQtd->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), edtQtd));
    li->addWidget(new QLabel(QStringLiteral("Qtd."), pnlItem));
    li->addWidget(edtQtd);
    edtValorUnit = edit(pnlItem, "edtValorUnit");
    li->addWidget(new QLabel(QStringLiteral("Valor Unit."), pnlItem));
    li->addWidget(edtValorUnit);
    li->addWidget(new QLabel(QStringLiteral("Estq. Geral"), pnlItem));
    lblEstoque = new QLabel(pnlItem);
    lblEstoque->setObjectName(QStringLiteral("lblEstoque"));
    li->addWidget(lblEstoque);
    btnAdic = botao(pnlItem, li, "btnAdic", QStringLiteral("Adicionar Produto ao Pedido"));
    raiz->addWidget(pnlItem);

    auto* acoes = new QHBoxLayout;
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
    edtCodVenda->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtCodVenda));
    lva->addWidget(edtCodVenda);
    auto* btnCopiar = botao(pnlVendaAnterior, lva, "btnCopiarVenda", QStringLiteral("OK"));
    raiz->addWidget(pnlVendaAnterior);
    pnlVendaAnterior->hide();

    // ---- items
    tProdutosPedidos = new RowModel(this);
    dbgItens = ControlesVendas::grade(this, "dbgItens", tProdutosPedidos);
    raiz->addWidget(dbgItens, 1);

    auto painelEscolha = [&](QFrame*& painel, const char* nome, QTableView*& g, const char* nomeGrade, RowModel*& modelo,
                             QPushButton*& confirmar, const char* nomeConfirmar, QPushButton*& sem, const char* nomeSem,
                             const QString& textoSem) {
        painel = new QFrame(this);
        painel->setObjectName(QLatin1String(nome));
        auto* l = new QVBoxLayout(painel);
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
                  QStringLiteral("Sem Cor"));
    painelEscolha(pnlEstofado, "pnlEstofado", dbgEstofados, "dbgEstofados", tEstofados, btnConfirmarEstofado,
                  "btnConfirmarEstofado", btnSemEstofado, "btnSemEstofado", QStringLiteral("Sem Cor"));
    const QList<ColunaGrade> colunasCor{{QStringLiteral("COR"), QStringLiteral("Cor"), ColunaGrade::Texto, 200},
                                        {QStringLiteral("SIGLA"), QStringLiteral("Sigla"), ColunaGrade::Texto, 80},
                                        {QStringLiteral("ESTOQUE"), QStringLiteral("Estoque"), ColunaGrade::Calculada, 80}};
    tCores->setColunas(colunasCor + QList<ColunaGrade>{{QStringLiteral("ID_COR"), QString(), ColunaGrade::Inteiro, 0}});
    tEstofados->setColunas(colunasCor + QList<ColunaGrade>{{QStringLiteral("ID_ESTOFADO"), QString(), ColunaGrade::Inteiro, 0}});
    dbgCores->setColumnHidden(3, true);
    dbgEstofados->setColumnHidden(3, true);

    // ---- totals
    auto* tot = new QFormLayout;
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
        if (!k.isEmpty())
            a->setShortcut(k);
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, slot, dono] {
            if (dono && (!dono->isVisible() || !dono->isEnabled()))
                return;
            (this->*slot)();
        });
        addAction(a);
        return a;
    };
    acao("actFinalizar", QStringLiteral("|| Finalizar Venda - (F10) ||"), Qt::Key_F10, &TFrmCadPedidos::Confirmar, btnConfirmar);
    acao("actCancelar", QStringLiteral("|| Cancelar Venda - (F12) ||"), Qt::Key_F12, &TFrmCadPedidos::Cancelar);
    acao("actVendaRapida", QStringLiteral("Venda Rápida"), Qt::Key_F2, &TFrmCadPedidos::VendaRapida, btnAdic);
    acao("actConsumidorFinal", QStringLiteral("Consumidor Final"), Qt::Key_F3, &TFrmCadPedidos::ConsumidorFinal);
    acao("actLimpar", QStringLiteral("Limpar"), Qt::Key_F5, &TFrmCadPedidos::Limpar, btnLimpar);
    acao("actUltima", QStringLiteral("Ultima"), Qt::Key_F8, &TFrmCadPedidos::Ultima, btnUltima);
    acao("actProdutos", QStringLiteral("|| Produtos - (Ctrl + P) ||"), QKeySequence(Qt::CTRL | Qt::Key_P), &TFrmCadPedidos::AbrirProdutos,
         btnProdutos);
    acao("actConjuntos", QStringLiteral("|| Conjuntos - (Ctrl + J) ||"), QKeySequence(), &TFrmCadPedidos::AbrirConjuntos, btnConjuntos);

    // ---- signals
    connect(edtCodProd, &QLineEdit::textChanged, this, [this] {
        const QString up = edtCodProd->text().toUpper();
        if (up != edtCodProd->text()) {
            edtCodProd->setText(up);
            return;
        }
        edtCodProdChange();
    });
    connect(cbProduto, qOverload<int>(&QComboBox::activated), this, [this](int i) {
        if (i < 0 || i >= m_descricoes.size())
            return;
        // the letter of the list the description was chosen from
        edtCodProd->setText(m_descricoes[i].codigo.texto());
    });
    connect(cbRepresentante, qOverload<int>(&QComboBox::activated), this, [this] { cbRepresentanteChange(); });
    connect(cbRoyalties, qOverload<int>(&QComboBox::activated), this, [this] { cbRoyaltiesChange(); });
    connect(chkFiscal, &QCheckBox::toggled, this, [this] { mostrarEstoque(true); });
    connect(rbVarejo, &QRadioButton::toggled, this, [this] {
        // the price of a line already on screen follows the table chosen
        const int i = cbProduto->currentIndex();
        if (i >= 0 && i < m_descricoes.size() && !m_modoCaixa)
            edtValorUnit->setText((rbVarejo->isChecked() ? m_descricoes[i].valorVarejo : m_descricoes[i].valorVenda).format());
    });
    connect(edtQtd, &QLineEdit::textEdited, this, [this] {
        const int i = cbProduto->currentIndex();
        const int un = (i >= 0 && i < m_descricoes.size()) ? m_descricoes[i].unidadesCaixa : 0;
        const int q = edtQtd->text().toInt();
        edtCaixas->setText(QString::number(un > 0 ? q / un : 0));
        edtPecas->setText(QString::number(un > 0 ? q % un : 0));
    });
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
    connect(dbgItens->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        pnlCor->hide();
        pnlEstofado->hide();
    });

    for (QWidget* w : {static_cast<QWidget*>(edtCodProd), static_cast<QWidget*>(edtQtd), static_cast<QWidget*>(edtValorUnit),
                       static_cast<QWidget*>(edtCodVendedor), static_cast<QWidget*>(cbCliente), static_cast<QWidget*>(edtComissao),
                       static_cast<QWidget*>(edtCodVenda), static_cast<QWidget*>(dbgCores), static_cast<QWidget*>(dbgEstofados),
                       static_cast<QWidget*>(edtTalao), static_cast<QWidget*>(edtCaixas), static_cast<QWidget*>(edtPecas),
                       static_cast<QWidget*>(dbgItens)})
        w->installEventFilter(this);
    aplicarHabitos(this, false);
}

bool TFrmCadPedidos::novoModo() const
{
    return OP == QLatin1String("I") || OP == QLatin1String("CREDIARIO") || OP == QLatin1String("PREVENDA");
}

int TFrmCadPedidos::pedidoAtual() const { return novoModo() ? auxCodigo : pedido; }

bool TFrmCadPedidos::gerencial() const { return chkFiscal->isVisible() && chkFiscal->isChecked(); }

void TFrmCadPedidos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_aberto)
        return;
    m_aberto = true;
    aplicarFundo(this);
    try {
        abrir();
    } catch (const SqlError& err) {
        showError(err.message());
    }
}

void TFrmCadPedidos::carregarListas()
{
    cbRepresentante->clear();
    cbRepresentante->addItem(SemVendedorTexto, QString());
    Sql v(QStringLiteral("SELECT ID_FUNCIONARIO, NOME, COMISSAO FROM FUNCIONARIO F WHERE REPRESENTANTE = 'S' AND DEMITIDO = 'N' AND ")
          + Anulacoes::naoAnulado("F.ID_FUNCIONARIO") + QStringLiteral(" ORDER BY NOME"));
    v.exec();
    while (v.next()) {
        cbRepresentante->addItem(v.text(QStringLiteral("ID_FUNCIONARIO")) + QStringLiteral(" - ") + v.text(QStringLiteral("NOME")),
                                 v.text(QStringLiteral("ID_FUNCIONARIO")));
        cbRepresentante->setItemData(cbRepresentante->count() - 1, QVariant::fromValue(v.money(QStringLiteral("COMISSAO"))), Qt::UserRole + 1);
    }
    cbRoyalties->clear();
    cbRoyalties->addItem(SemDireitoTexto, QString());
    Sql r(QStringLiteral("SELECT ID_FORNECEDOR, NOME FROM FORNECEDOR F WHERE PAGAR_ROY = 'S' AND ")
          + Anulacoes::naoAnulado("F.ID_FORNECEDOR") + QStringLiteral(" ORDER BY NOME"));
    r.exec();
    while (r.next())
        cbRoyalties->addItem(r.text(QStringLiteral("NOME")), r.text(QStringLiteral("ID_FORNECEDOR")));
}

void TFrmCadPedidos::selecionarChave(QComboBox* cb, const QString& chave)
{
    const int i = cb->findData(chave);
    cb->setCurrentIndex(i >= 0 ? i : 0);
}

void TFrmCadPedidos::abrir()
{
    const Parametros& p = tParametros();
    const bool preVenda = OP == QLatin1String("PREVENDA");
    const bool fiscal = p.text(QStringLiteral("UTILIZA_FISCAL")) != QLatin1String("N");
    chkFiscal->setVisible(fiscal && !preVenda);
    JvXPButton7->setVisible(fiscal && !preVenda);
    edtValorUnit->setReadOnly(p.text(QStringLiteral("ALTERAR_PRECOS")) == QLatin1String("N"));
    m_modoCaixa = p.flag(QStringLiteral("UNIDADES_CAIXA"));
    lblCodigo->setText(m_modoCaixa ? QStringLiteral("(R) + Cód. Referência")
                                   : QStringLiteral("(P) + Cód. Produto / (C) + Cód. Conjunto / (R) + Cód. Referência"));
    mostrarCampo(this, edtCaixas, m_modoCaixa, "lblCaixas");
    mostrarCampo(this, edtPecas, m_modoCaixa, "lblPecas");
    edtComissao->setEnabled(!p.flag(QStringLiteral("TRAVAR_COMISSAO")));

    QList<ColunaGrade> colunas{{QStringLiteral("TIPO"), QStringLiteral("P / C"), ColunaGrade::Texto, 40},
                               {QStringLiteral("CODIGO"), QStringLiteral("Código"), ColunaGrade::Inteiro, 60},
                               {QStringLiteral("REFERENCIA"), QStringLiteral("Ref."), ColunaGrade::Texto, 50},
                               {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), ColunaGrade::Texto, 300},
                               {QStringLiteral("SIGLA_COR"), QStringLiteral("Cor 1"), ColunaGrade::Texto, 60},
                               {QStringLiteral("SIGLA_ESTOFADO"), QStringLiteral("Cor 2"), ColunaGrade::Texto, 60},
                               {QStringLiteral("QTD"), QStringLiteral("Qtd."), ColunaGrade::Inteiro, 60},
                               {QStringLiteral("VALOR"), QStringLiteral("Valor Unit. R$"), ColunaGrade::Dinheiro, 90},
                               {QStringLiteral("TOTAL"), QStringLiteral("Valor Final R$"), ColunaGrade::Dinheiro, 90},
                               {QStringLiteral("COD_GERAL_P_C_P"), QString(), ColunaGrade::Inteiro, 0},
                               {QStringLiteral("UNIDADES_CAIXA"), QString(), ColunaGrade::Inteiro, 0}};
    if (m_modoCaixa) {
        colunas[4] = {QStringLiteral("CAIXAS"), QStringLiteral("Caixas Completas"), ColunaGrade::Calculada, 90};
        colunas[5] = {QStringLiteral("PECAS"), QStringLiteral("Peças Únicas"), ColunaGrade::Calculada, 90};
        colunas[6].titulo = QStringLiteral("Quantidade");
        auto div = [this](int row, bool caixas) {
            const int un = tProdutosPedidos->inteiro(row, QStringLiteral("UNIDADES_CAIXA"));
            const int q = tProdutosPedidos->inteiro(row, QStringLiteral("QTD"));
            return QString::number(un > 0 ? (caixas ? q / un : q % un) : 0);
        };
        tProdutosPedidos->setCalculo(QStringLiteral("CAIXAS"), [div](int r) { return div(r, true); });
        tProdutosPedidos->setCalculo(QStringLiteral("PECAS"), [div](int r) { return div(r, false); });
    }
    tProdutosPedidos->setColunas(colunas);
    dbgItens->setColumnHidden(9, true);
    dbgItens->setColumnHidden(10, true);

    carregarListas();

    lblCliente->setVisible(preVenda);
    cbCliente->setVisible(preVenda);
    if (preVenda) {
        // The customers in name order, read a page at a time as the list is scrolled or a
        // name is typed; each entry keeps the customer's code for the sale.
        ListaBusca l;
        l.select = QStringLiteral("SELECT ID_CLIENTE AS CHAVE, NOME AS ORDEM, ENDERECO, COD_CLIENTE "
                                  "FROM CLIENTE WHERE EXCLUIDO = 'N'");
        l.texto = [](const Sql& c) { return c.text(QStringLiteral("ORDEM")) + QStringLiteral(" - ") + c.text(QStringLiteral("ENDERECO")); };
        l.papeis = [](const Sql& c, QMap<int, QVariant>& p) { p[Qt::UserRole + 1] = c.text(QStringLiteral("COD_CLIENTE")); };
        l.linhaVazia = true;
        cbCliente->abrir(l);
    }
    for (QPushButton* b : {btnProdutos, btnClientes, btnConjuntos, btnPendencias, btnConsultas})
        b->setVisible(!preVenda);
    for (QPushButton* b : {btnLimpar, btnUltima, btnPonto})
        b->setVisible(preVenda);
    edtComissao->setVisible(!preVenda);
    mostrarCampo(this, lblComissao, !preVenda);
    mostrarCampo(this, lblValorReal, !preVenda);
    btnClientes->setEnabled(telaRegistrada(QStringLiteral("TFrmClientes")));
    btnPendencias->setEnabled(telaRegistrada(QStringLiteral("TFrmPendencias")));
    btnConsultas->setEnabled(telaRegistrada(QStringLiteral("TFrmConsultas")));
    btnPonto->setEnabled(telaRegistrada(QStringLiteral("TFrmPonto")));
    Confirma = false;

    const bool producao = p.text(QStringLiteral("UTILIZAR_PRODUCAO")) != QLatin1String("N");
    mostrarCampo(this, edtDataEntrega, producao);
    mostrarCampo(this, cbRoyalties, producao);
    mostrarCampo(this, lblRoyalties, producao);
    btnCor1->setVisible(producao);
    btnCor2->setVisible(producao);

    if (novoModo()) {
        QString titulo = QStringLiteral("Nova Venda");
        if (OP == QLatin1String("CREDIARIO")) {
            Sql c(QStringLiteral("SELECT NOME FROM CLIENTE WHERE ID_CLIENTE = :K"));
            c.bind(QStringLiteral("K"), Cliente).exec();
            titulo = QStringLiteral("Crediário - ") + (c.next() ? c.text(QStringLiteral("NOME")) : QString());
        } else if (preVenda) {
            titulo = QStringLiteral("Pré-Venda");
            edtDataPedido->setEnabled(false);
            edtComissao->setEnabled(false);
        }
        Label1->setText(titulo);
        setWindowTitle(titulo);
        novaVenda();
        if (preVenda)
            cbCliente->setFocus();
    } else if (OP == QLatin1String("A") || OP == QLatin1String("V")) {
        const QString titulo = OP == QLatin1String("A") ? QStringLiteral("Alterar Venda") : QStringLiteral("Ver Venda");
        Label1->setText(titulo);
        setWindowTitle(titulo);
        const std::optional<Pedidos::LinhaVenda> l = Pedidos::linha(pedido);
        if (l) {
            edtTalao->setText(QString::number(l->talao).rightJustified(4, u'0'));
            edtDataPedido->setDate(l->data);
            edtDataEntrega->setDate(l->entrega);
            edtObs->setText(l->obs);
            (l->formaPag == u'V' ? rbVarejo : rbAtacado)->setChecked(true);
            if (Pedidos::temVendedor(l->idFuncionario) && cbRepresentante->findData(l->idFuncionario) < 0)
                cbRepresentante->addItem(l->idFuncionario, l->idFuncionario); // a seller dismissed since
            selecionarChave(cbRepresentante, Pedidos::temVendedor(l->idFuncionario) ? l->idFuncionario : QString());
            selecionarChave(cbRoyalties, l->idFornecedor);
            edtComissao->setText(l->comissao.format());
            m_valorTotalExistente = QStringLiteral("R$ ") + l->valorTotal.format();
        }
        recarregarItens();
        // The items of a paid sale stay as they were paid: its receivable and stock follow them.
        pnlItem->setEnabled(false);
        for (QPushButton* b : {btnMais, btnMenos, btnCor1, btnCor2, JvXPButton7, btnProdutos, btnConjuntos})
            b->setEnabled(false);
        if (OP == QLatin1String("V")) {
            for (QWidget* w : std::initializer_list<QWidget*>{edtTalao, edtDataPedido, edtDataEntrega, rbAtacado, rbVarejo, chkFiscal,
                                                               edtCodVendedor, cbRepresentante, edtComissao, cbRoyalties, edtObs,
                                                               btnConfirmar})
                w->setEnabled(false);
        }
    }
}

void TFrmCadPedidos::novaVenda()
{
    // A picked-up pre-sale is the first sale's alone: nothing of it (its number, so its
    // discount, nor its items) passes to the sales that follow.
    if (!m_primeiraVenda) {
        auxPrevenda = QStringLiteral("0");
        auxPedidoPreVenda = 0;
    }
    m_primeiraVenda = false;
    m_preVendaTrazida = 0;
    auxCodigo = Pedidos::reservarNumero();
    Confirma = false;
    FormaPag = false;
    cbRepresentante->setCurrentIndex(0);
    cbRoyalties->setCurrentIndex(0);
    const QString padrao = tParametros().text(QStringLiteral("PADRAO_DIREITOS"));
    if (!padrao.isEmpty() && padrao != QLatin1String("0"))
        selecionarChave(cbRoyalties, padrao);
    edtDataPedido->setDate(Clock::today());
    edtDataEntrega->setDate(Clock::today());
    edtTalao->setText(tParametros().text(QStringLiteral("USAR_TALAO")) == QLatin1String("N") ? QString::number(auxCodigo)
                                                                                           : QStringLiteral("0000"));
    edtObs->clear();
    edtComissao->setText(QStringLiteral("0,00"));
    edtCodVendedor->clear();
    limparLinha(false);
    recarregarItens();
    pnlCor->hide();
    pnlEstofado->hide();
    if (auxPedidoPreVenda > 0)
        trazerPreVenda();
    if (OP == QLatin1String("PREVENDA"))
        cbCliente->setFocus();
    else
        edtTalao->setFocus();
}

// A pre-sale picked up at the cash desk or the credit desk: its items move to the number this
// sale has just reserved (taken atomically, so no other workstation's sale can get it), with the
// dates, notes, salesman and royalty holder the sales terminal recorded.
void TFrmCadPedidos::trazerPreVenda()
{
    Sql q(QStringLiteral("SELECT DATA_PEDIDO, DATA_ENTREGA, ID_FUNCIONARIO, ID_FORNECEDOR, OBS FROM PEDIDO WHERE ID_PEDIDO = :K"));
    q.bind(QStringLiteral("K"), auxPedidoPreVenda).exec();
    if (!q.next())
        return;
    // A pre-sale already served has no items left: this sale then starts empty, and what is
    // keyed into it is its own (left unsold it goes, as in any sale).
    if (ItensPedido::transferir(auxPedidoPreVenda, auxCodigo) > 0)
        m_preVendaTrazida = auxPedidoPreVenda;
    const QDate data = q.date(QStringLiteral("DATA_PEDIDO"));
    if (data.isValid())
        edtDataPedido->setDate(data);
    const QDate entrega = q.date(QStringLiteral("DATA_ENTREGA"));
    if (entrega.isValid())
        edtDataEntrega->setDate(entrega);
    edtObs->setText(q.text(QStringLiteral("OBS")));
    const QString vendedor = q.text(QStringLiteral("ID_FUNCIONARIO"));
    if (Pedidos::temVendedor(vendedor) && cbRepresentante->findData(vendedor) >= 0) {
        selecionarChave(cbRepresentante, vendedor);
        cbRepresentanteChange();
    }
    const QString fornecedor = q.text(QStringLiteral("ID_FORNECEDOR"));
    if (!fornecedor.isEmpty() && cbRoyalties->findData(fornecedor) >= 0) {
        selecionarChave(cbRoyalties, fornecedor);
        cbRoyaltiesChange();
    }
    recarregarItens();
}

// ---------------------------------------------------------------- items

void TFrmCadPedidos::limparLinha(bool manterCodigo)
{
    if (!manterCodigo) {
        m_mudandoCodigo = true;
        edtCodProd->clear();
        m_mudandoCodigo = false;
    }
    cbProduto->setCurrentIndex(-1);
    if (!manterCodigo) {
        // In box mode the products are chosen by description: the whole list stands ready.
        trocarDescricoes(m_modoCaixa ? ItensPedido::descricoes(TipoItem::Produto) : QList<ItemCatalogo>());
    }
    edtCaixas->setText(QStringLiteral("0"));
    edtPecas->setText(QStringLiteral("0"));
    edtQtd->clear();
    edtValorUnit->clear();
    lblEstoque->clear();
    m_estoque.reset();
}

void TFrmCadPedidos::trocarDescricoes(QList<ItemCatalogo> novas)
{
    cbProduto->setCurrentIndex(-1);
    m_descricoes = std::move(novas);
    static_cast<ModeloDescricoes*>(m_modeloDescricoes)->recarregar();
    cbProduto->setCurrentIndex(-1);
}

void TFrmCadPedidos::edtCodProdChange()
{
    if (m_mudandoCodigo)
        return;
    const QString t = edtCodProd->text();
    if (t.isEmpty()) {
        limparLinha(false);
        return;
    }
    const QChar letra = t[0];
    if (letra == u'R') {
        if (t.size() == 5) {
            if (const std::optional<CodigoItem> c = ItensPedido::porReferencia(t.mid(1))) {
                edtCodProd->setText(c->texto());
                edtCodProd->selectAll();
                return;
            }
        }
        limparLinha(true);
        trocarDescricoes({});
        return;
    }
    if (letra != u'P' && letra != u'C') {
        edtCodProd->clear();
        edtCodProd->setFocus();
        return;
    }
    const TipoItem tipo = letra == u'C' ? TipoItem::Conjunto : TipoItem::Produto;
    // the description list of the letter, read once for it
    if (m_descricoes.isEmpty() || m_descricoes.first().codigo.tipo != tipo || m_modoCaixa) {
        trocarDescricoes(ItensPedido::descricoes(tipo));
        cbProduto->setCurrentIndex(-1);
    }
    if (t.size() < 2) {
        limparLinha(true);
        return;
    }
    bool ok = false;
    const int chave = t.mid(1).toInt(&ok);
    const int i = ok ? cbProduto->findData(chave) : -1;
    if (i < 0) {
        limparLinha(true);
        return;
    }
    cbProduto->setCurrentIndex(i);
    if (m_modoCaixa) {
        edtCaixas->setText(QStringLiteral("0"));
        edtPecas->setText(QStringLiteral("0"));
        edtQtd->setText(QStringLiteral("0"));
    } else {
        edtQtd->setText(QStringLiteral("1"));
    }
    edtValorUnit->setText((rbVarejo->isChecked() ? m_descricoes[i].valorVarejo : m_descricoes[i].valorVenda).format());
    m_estoque = Pedidos::estoqueTotal(m_descricoes[i].codigo);
    mostrarEstoque(false);
}

// The item's stock: the ESTOQUE sum when only general stock is shown, else the sum of the
// counter "Gerencial" names. Ticking or unticking the box switches between the two sums
// whatever is shown by default.
void TFrmCadPedidos::mostrarEstoque(bool pelaCaixa)
{
    if (!m_estoque) {
        lblEstoque->clear();
        return;
    }
    const bool geral = !pelaCaixa && tParametros().flag(QStringLiteral("APENAS_ESTOQUE_GERAL"));
    lblEstoque->setText(QString::number(!geral && chkFiscal->isChecked() ? m_estoque->saldo : m_estoque->estoque));
}

void TFrmCadPedidos::Adicionar()
{
    if (!novoModo() || !pnlItem->isEnabled())
        return;
    const int i = cbProduto->currentIndex();
    const std::optional<CodigoItem> codigo = ItensPedido::lerCodigo(edtCodProd->text());
    const int qtd = edtQtd->text().toInt();
    const std::optional<Money> preco = Money::parse(edtValorUnit->text());
    if (!codigo || i < 0 || i >= m_descricoes.size() || !(m_descricoes[i].codigo == *codigo) || qtd <= 0 || !preco) {
        showMessage(QStringLiteral("Item Inexistente!"));
        return;
    }
    if (tParametros().text(QStringLiteral("TRAVAR_ESTOQUE")) != QLatin1String("N")) {
        const int mostrado = lblEstoque->text().toInt(); // an item without any stock row has none
        if (mostrado - qtd < 0) {
            showMessage(QStringLiteral("Saldo do Item Inexistente!"));
            return;
        }
    }
    int item = 0;
    try {
        item = ItensPedido::adicionar(auxCodigo, *codigo, qtd, *preco);
    } catch (const ItemRecusado&) {
        showMessage(QStringLiteral("Item Inexistente!"));
        return;
    } catch (const SqlError&) {
        showMessage(QStringLiteral("Item Inexistente!"));
        return;
    }
    recarregarItens();
    abrirPainelCor(item);
}

void TFrmCadPedidos::recarregarItens()
{
    const int p = pedidoAtual();
    // One read of the items feeds both the grid and the totals.
    QList<ItemPedido> itens;
    if (p > 0) {
        Sql q = ItensPedido::consultar(p);
        itens = ItensPedido::listar(q);
        tProdutosPedidos->carregar(q);
    } else {
        tProdutosPedidos->limpar();
    }
    const int manter = tProdutosPedidos->rowCount() - 1;
    if (manter >= 0)
        dbgItens->setCurrentIndex(tProdutosPedidos->index(manter, 0));
    recalcular(itens);
}

std::optional<Money> TFrmCadPedidos::percComissao() const
{
    if (!Pedidos::temVendedor(cbRepresentante->currentData().toString()))
        return std::nullopt;
    return Money::parse(semPontos(edtComissao->text())).value_or(Money());
}

std::optional<Money> TFrmCadPedidos::percRoyalty() const
{
    // A store that doesn't manufacture doesn't see the holder's box, but its default holder
    // (PADRAO_DIREITOS) is still owed its share of every sale.
    if (cbRoyalties->currentData().toString().isEmpty())
        return std::nullopt;
    return tParametros().money(QStringLiteral("PERC_ROY"));
}

void TFrmCadPedidos::recalcular()
{
    const int p = pedidoAtual();
    recalcular(p > 0 ? ItensPedido::listar(p) : QList<ItemPedido>());
}

void TFrmCadPedidos::recalcular(const QList<ItemPedido>& itens)
{
    m_totais = Pedidos::calcular(itens, percComissao(), percRoyalty());
    lblValorTotal->setText(QStringLiteral("R$ ") + m_totais.total.format());
    lblComissao->setText(m_totais.comissao.format());
    lblRoyalties->setText(m_totais.royalty.format());
    lblValorReal->setText(QStringLiteral("R$ ") + m_totais.valorReal().format());
    if (!novoModo() && !m_valorTotalExistente.isEmpty())
        lblValorTotal->setText(m_valorTotalExistente);
    const bool temItens = !itens.isEmpty();
    const bool editavel = novoModo();
    btnMenos->setEnabled(temItens && editavel);
    btnCor1->setEnabled(temItens && editavel);
    btnCor2->setEnabled(temItens && editavel);
}

void TFrmCadPedidos::Remover()
{
    const int r = linhaAtual(dbgItens);
    if (r < 0 || !novoModo())
        return;
    ItensPedido::remover(tProdutosPedidos->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
    recarregarItens();
    edtCodProd->setFocus();
}

// ---------------------------------------------------------------- colour and fabric

void TFrmCadPedidos::abrirPainelCor(int codGeral)
{
    m_itemCor = codGeral;
    pnlEstofado->hide();
    if (tParametros().text(QStringLiteral("UTILIZAR_PRODUCAO")) == QLatin1String("N")) {
        ItensPedido::definirCor(codGeral, ItensPedido::semCor());
        ItensPedido::definirEstofado(codGeral, ItensPedido::semEstofado());
        concluirItem();
        return;
    }
    const std::optional<ItemPedido> item = ItensPedido::item(codGeral);
    if (!item)
        return;
    const CodigoItem codigo = item->codigo;
    // each colour with its SALDO
    tCores->setCalculo(QStringLiteral("ESTOQUE"), [this, codigo](int r) {
        return QString::number(Pedidos::estoqueCor(codigo, tCores->inteiro(r, QStringLiteral("ID_COR")), std::nullopt, true));
    });
    tCores->carregar(ItensPedido::cores(codigo));
    mostrarPainel(pnlCor, dbgCores, btnConfirmarCor, btnSemCor);
}

// A choice panel with its list: an empty list leaves only "Sem Cor".
void TFrmCadPedidos::mostrarPainel(QFrame* painel, QTableView* g, QPushButton* confirmar, QPushButton* sem)
{
    painel->show();
    const bool vazio = g->model()->rowCount() == 0;
    g->setEnabled(!vazio);
    confirmar->setEnabled(!vazio);
    if (vazio) {
        sem->setFocus();
    } else {
        g->setCurrentIndex(g->model()->index(0, 0));
        g->setFocus();
    }
}

void TFrmCadPedidos::SelecionarCor()
{
    const int r = linhaAtual(dbgItens);
    if (r >= 0 && novoModo())
        abrirPainelCor(tProdutosPedidos->inteiro(r, QStringLiteral("COD_GERAL_P_C_P")));
}

void TFrmCadPedidos::SelecionarEstofado()
{
    const int r = linhaAtual(dbgItens);
    if (r < 0 || !novoModo())
        return;
    m_itemCor = tProdutosPedidos->inteiro(r, QStringLiteral("COD_GERAL_P_C_P"));
    pnlCor->hide();
    const std::optional<ItemPedido> item = ItensPedido::item(m_itemCor);
    if (!item)
        return;
    const CodigoItem codigo = item->codigo;
    const int cor = item->idCor.value_or(ItensPedido::semCor().value_or(1));
    tEstofados->setCalculo(QStringLiteral("ESTOQUE"), [this, codigo, cor](int r) {
        return QString::number(Pedidos::estoqueCor(codigo, cor, tEstofados->inteiro(r, QStringLiteral("ID_ESTOFADO")), true));
    });
    tEstofados->carregar(ItensPedido::estofados(codigo));
    mostrarPainel(pnlEstofado, dbgEstofados, btnConfirmarEstofado, btnSemEstofado);
}

void TFrmCadPedidos::ConfirmarCor()
{
    const int r = linhaAtual(dbgCores);
    if (r >= 0)
        gravarCor(tCores->inteiro(r, QStringLiteral("ID_COR")));
}

void TFrmCadPedidos::SemCor() { gravarCor(ItensPedido::semCor()); }

// The item's colour, then its fabric choice (on the item's own row of the list).
void TFrmCadPedidos::gravarCor(std::optional<int> idCor)
{
    if (m_itemCor <= 0)
        return;
    ItensPedido::definirCor(m_itemCor, idCor);
    const int item = m_itemCor;
    recarregarItens();
    const int linha = tProdutosPedidos->linhaDaChave(QStringLiteral("COD_GERAL_P_C_P"), QString::number(item));
    if (linha >= 0)
        dbgItens->setCurrentIndex(tProdutosPedidos->index(linha, 0));
    SelecionarEstofado();
}

void TFrmCadPedidos::ConfirmarEstofado()
{
    const int r = linhaAtual(dbgEstofados);
    if (r < 0 || m_itemCor <= 0)
        return;
    ItensPedido::definirEstofado(m_itemCor, tEstofados->inteiro(r, QStringLiteral("ID_ESTOFADO")));
    concluirItem();
}

void TFrmCadPedidos::SemEstofado()
{
    if (m_itemCor <= 0)
        return;
    ItensPedido::definirEstofado(m_itemCor, ItensPedido::semEstofado());
    concluirItem();
}

// The item has its colour and fabric: the stock the sale will lower is that row's.
void TFrmCadPedidos::concluirItem()
{
    if (tParametros().text(QStringLiteral("TRAVAR_ESTOQUE")) != QLatin1String("N")) {
        const std::optional<ItemPedido> item = ItensPedido::item(m_itemCor);
        const std::optional<int> livre = Pedidos::estoqueLivre(m_itemCor, chkFiscal->isChecked());
        if (item && livre && *livre - item->qtd < 0) {
            ItensPedido::remover(m_itemCor);
            showMessage(QStringLiteral("Saldo do Item Inexistente!"));
        }
    }
    m_itemCor = 0;
    recarregarItens();
    pnlCor->hide();
    pnlEstofado->hide();
    limparLinha(false);
    edtCodProd->setFocus();
}

// ---------------------------------------------------------------- seller, holder, totals

void TFrmCadPedidos::cbRepresentanteChange()
{
    const QVariant c = cbRepresentante->currentData(Qt::UserRole + 1);
    edtComissao->setText(Pedidos::temVendedor(cbRepresentante->currentData().toString()) && c.isValid() ? c.value<Money>().format()
                                                                                                        : QStringLiteral("0,00"));
    recarregarItens();
}

void TFrmCadPedidos::cbRoyaltiesChange() { recarregarItens(); }

// The percentage as typed, shown "#,##0.00" ("0,00" when it reads as nothing), and the totals
// made again from it.
void TFrmCadPedidos::tomarComissao()
{
    const std::optional<Money> v = Money::parse(semPontos(edtComissao->text()));
    edtComissao->setText(v ? v->format() : QStringLiteral("0,00"));
    recalcular();
}

void TFrmCadPedidos::VendedorPorCodigo()
{
    const QString texto = edtCodVendedor->text().trimmed();
    if (texto.isEmpty()) {
        cbRepresentante->setFocus();
        return;
    }
    // The code as typed: one longer than the column's four characters names nobody (cutting
    // it would pick whichever seller its first four digits belong to).
    const QString codigo = texto.rightJustified(4, u'0');
    std::optional<QString> achado;
    if (codigo.size() == 4) {
        Sql q(QStringLiteral("SELECT ID_FUNCIONARIO FROM FUNCIONARIO WHERE COD_FUNCIONARIO = :C AND REPRESENTANTE = 'S' AND DEMITIDO = 'N'"));
        q.bind(QStringLiteral("C"), codigo).exec();
        if (q.rowCount() == 1 && q.next())
            achado = q.text(QStringLiteral("ID_FUNCIONARIO"));
    }
    if (achado && cbRepresentante->findData(*achado) >= 0) {
        selecionarChave(cbRepresentante, *achado);
        cbRepresentanteChange();
        if (edtComissao->isVisible() && edtComissao->isEnabled())
            edtComissao->setFocus();
        else
            edtCodProd->setFocus();
        return;
    }
    showMessage(QStringLiteral("Não Existe Vendedor com esse Código!"));
    cbRepresentante->setCurrentIndex(0);
    cbRepresentanteChange();
    edtCodVendedor->clear();
    edtCodVendedor->setFocus();
}

// ---------------------------------------------------------------- keys

bool TFrmCadPedidos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusIn && o == dbgItens) {
        pnlCor->hide();
        pnlEstofado->hide();
    } else if (e->type() == QEvent::FocusIn && o == edtComissao) {
        edtComissao->setText(semPontos(edtComissao->text()));
    } else if (e->type() == QEvent::FocusOut && o == edtComissao) {
        tomarComissao();
    } else if (e->type() == QEvent::FocusOut && (o == edtQtd || o == edtCaixas || o == edtPecas)) {
        auto* le = static_cast<QLineEdit*>(o);
        if (le->text().isEmpty())
            le->setText(QStringLiteral("0"));
    } else if (e->type() == QEvent::FocusOut && o == edtTalao) {
        if (edtTalao->text().isEmpty())
            edtTalao->setText(QStringLiteral("0000"));
    } else if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        if (enter && (o == edtCodProd || o == edtQtd || o == edtValorUnit)) {
            Adicionar();
            return true;
        }
        if (enter && o == edtCodVendedor) {
            VendedorPorCodigo();
            return true;
        }
        if (enter && o == cbCliente && cbCliente->currentIndex() > 0) {
            edtCodVendedor->setFocus();
            return true;
        }
        if (enter && o == edtCodVenda) {
            CopiarVendaAnterior();
            return true;
        }
        if (k == Qt::Key_Escape && o == edtCodVenda) {
            pnlVendaAnterior->hide();
            return true;
        }
        if (o == dbgCores && (enter || k == Qt::Key_Escape)) {
            enter ? ConfirmarCor() : SemCor();
            return true;
        }
        if (o == dbgEstofados && (enter || k == Qt::Key_Escape)) {
            enter ? ConfirmarEstofado() : SemEstofado();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TFrmCadPedidos::VendaRapida()
{
    edtCodProd->setText(QStringLiteral("P1"));
    edtValorUnit->setFocus();
}

void TFrmCadPedidos::ConsumidorFinal()
{
    if (!cbCliente->isVisible())
        return;
    try {
        cbCliente->escolherChave(QStringLiteral("000.000.000-00"));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    edtCodVendedor->setFocus();
}

void TFrmCadPedidos::Limpar()
{
    if (askYesNo(QStringLiteral("Deseja Realmente Limpar a Venda?")))
        reject();
}

void TFrmCadPedidos::Ultima()
{
    const std::optional<PreVendas::Ultima> u = PreVendas::ultima();
    showMessage(u ? PreVendas::textoUltima(*u) : QStringLiteral("Nenhuma Pré-Venda Realizada!"));
}

void TFrmCadPedidos::ItensVendaAnterior()
{
    edtCodVenda->setText(QString::number(qMax(0, auxCodigo - 1)));
    pnlVendaAnterior->show();
    edtCodVenda->setFocus();
    edtCodVenda->selectAll();
}

void TFrmCadPedidos::CopiarVendaAnterior()
{
    bool ok = false;
    const int origem = edtCodVenda->text().trimmed().toInt(&ok);
    pnlVendaAnterior->hide();
    if (!ok || origem <= 0 || !novoModo() || origem == auxCodigo)
        return;
    try {
        ItensPedido::copiar(origem, auxCodigo);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    recarregarItens();
    chkFiscal->setChecked(true);
    chkFiscal->setEnabled(false);
}

void TFrmCadPedidos::AbrirProdutos()
{
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmProdutos"), this));
    auto* lista = qobject_cast<TFrmProdutos*>(tela.get());
    if (!lista)
        return;
    lista->OP = QStringLiteral("CONSULTA");
    lista->gerencialDoPedido = chkFiscal->isChecked();
    openModal(lista);
    if (!lista->codigoEscolhido.isEmpty()) {
        edtCodProd->setText(lista->codigoEscolhido);
        edtQtd->setFocus();
    }
}

void TFrmCadPedidos::AbrirConjuntos()
{
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmConjuntos"), this));
    auto* lista = qobject_cast<TFrmConjuntos*>(tela.get());
    if (!lista)
        return;
    lista->OP = QStringLiteral("CONSULTA");
    if (openModal(lista) == QDialog::Accepted && !lista->CodProd.isEmpty()) {
        edtCodProd->setText(lista->CodProd);
        edtQtd->setFocus();
    }
}

void TFrmCadPedidos::AbrirItens()
{
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmProdutoConjuntoPedido"), this));
    if (!tela)
        return;
    openModal(tela.get());
    const QString escolhido = tela->property("CodProd").toString();
    if (!escolhido.isEmpty()) {
        edtCodProd->setText(escolhido);
        edtCodProd->setFocus();
    } else {
        recarregarItens();
    }
}

// ---------------------------------------------------------------- confirmation

Pedidos::DadosPedido TFrmCadPedidos::dadosDaTela() const
{
    Pedidos::DadosPedido d;
    d.talao = edtTalao->text().toInt();
    d.data = edtDataPedido->date();
    d.entrega = edtDataEntrega->date();
    d.formaPag = rbVarejo->isChecked() ? u'V' : u'A';
    d.idFuncionario = cbRepresentante->currentData().toString();
    d.idFornecedor = percRoyalty() ? cbRoyalties->currentData().toString() : QString();
    d.obs = edtObs->text().toUpper();
    d.comissao = percComissao().value_or(Money());
    d.crediario = OP == QLatin1String("CREDIARIO");
    if (cbCliente->isVisibleTo(const_cast<TFrmCadPedidos*>(this)) && cbCliente->currentIndex() > 0)
        d.codCliente = cbCliente->currentData(Qt::UserRole + 1).toString();
    d.entregue = tParametros().flag(QStringLiteral("ENTREGA_AUTO"));
    return d;
}

void TFrmCadPedidos::Confirmar()
{
    if (!btnConfirmar->isEnabled())
        return;
    FormaPag = false;
    // The percentage box may still hold the cursor (F10 pressed inside it): its text, not the
    // figure of the last time it was left, is what the sale's commission is made of.
    tomarComissao();
    const Pedidos::DadosPedido d = dadosDaTela();
    const bool checarTalao = tParametros().flag(QStringLiteral("USAR_TALAO"));
    try {
        if (checarTalao && Pedidos::talaoUsado(d.talao, d.data, pedidoAtual())) {
            showError(QStringLiteral("Esse talão já foi utilizado hoje!"));
            edtTalao->setFocus();
            return;
        }
        if (tProdutosPedidos->rowCount() == 0) {
            showError(QStringLiteral("Informe os produtos vendidos!"));
            btnMais->setFocus();
            return;
        }
        if (cbCliente->isVisibleTo(this)) {
            if (cbCliente->currentIndex() <= 0) {
                showMessage(QStringLiteral("Selecione o Cliente!"));
                cbCliente->setFocus();
                return;
            }
            if (!Pedidos::temVendedor(d.idFuncionario)) {
                showMessage(QStringLiteral("Selecione o Vendedor!"));
                edtCodVendedor->setFocus();
                return;
            }
        }
        if (!askYesNo(QStringLiteral("Confirmar Venda?")))
            return;
        Confirma = true;

        if (OP == QLatin1String("A")) {
            if (Pedidos::alterar(pedido, d, m_totais.comissao, checarTalao) == Pedidos::Confirmacao::TalaoUsado) {
                showError(QStringLiteral("Esse talão já foi utilizado hoje!"));
                edtTalao->setFocus();
                return;
            }
            showMessage(QStringLiteral("Venda Alterado com Sucesso!"));
            accept();
            return;
        }
        if (!novoModo())
            return;
        if (Pedidos::confirmar(auxCodigo, d, checarTalao) == Pedidos::Confirmacao::TalaoUsado) {
            showError(QStringLiteral("Esse talão já foi utilizado hoje!"));
            edtTalao->setFocus();
            return;
        }
        FormaPag = pagar(d);
        if (!FormaPag)
            return; // payment abandoned: the sale stays on screen
        // The sale was completed in the transaction that recorded its payment (or its coupon).
        ++m_concluidas;
        m_preVendaTrazida = 0; // the picked-up items are sold
        if (tProdutosPedidos->rowCount() > 0)
            dbgItens->setCurrentIndex(tProdutosPedidos->index(0, 0));
        oferecerNota();
        if (Caixa == QLatin1String("Sim"))
            accept();
        else
            novaVenda();
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

bool TFrmCadPedidos::pagar(const Pedidos::DadosPedido& d)
{
    const QString tipo = Sessao::atual().auxTipoPC;
    if (tipo == QLatin1String("VENDA")) {
        std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmPreVenda"), this));
        if (!tela)
            return false;
        DadosPreVenda dados;
        dados.idPedido = auxCodigo;
        dados.total = m_totais.total;
        dados.obs = edtObs->text().toUpper();
        dados.idCliente = cbCliente->currentData().toString();
        definirPreVenda(tela.get(), &dados);
        openModal(tela.get());
        if (dados.idPrevenda > 0) {
            // the pre-sale keeps its items for the desk that completes it; the terminal goes on
            ++m_concluidas;
            novaVenda();
        }
        return false;
    }
    if (gerencial()) {
        // The coupon is the sale's record: paid only once it was printed to the end.
        std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmRotinasFiscais"), this));
        if (!tela) {
            showError(QStringLiteral("A tela de Rotinas Fiscais ainda não está disponível nesta versão do Orvalith 4."));
            return false;
        }
        tela->setProperty("pedido", auxCodigo);
        tela->setProperty("subTotal", m_totais.total.format());
        const Pedidos::Totais totais = m_totais;
        const int pedido = auxCodigo;
        const std::function<void()> concluir = [pedido, d, totais] { Pedidos::concluirVendaPaga(pedido, d, totais, true); };
        CupomFiscal::definirConclusaoVenda(tela.get(), &concluir);
        return openModal(tela.get()) == QDialog::Accepted;
    }
    showMessage(QStringLiteral("Efetue Agora a Forma de Pagamento desta Venda!"));
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmCadReceber"), this));
    if (!tela) {
        showError(QStringLiteral("A tela de Contas a Receber ainda não está disponível nesta versão do Orvalith 4."));
        return false;
    }
    PagamentoVenda venda;
    venda.idPedido = auxCodigo;
    venda.idPrevenda = auxPrevenda.toInt();
    venda.maiorPedidoAntes = auxCodigo - 1;
    venda.idCliente = OP == QLatin1String("CREDIARIO") ? Cliente : QString();
    venda.total = m_totais.total;
    venda.crediario = OP == QLatin1String("CREDIARIO");
    venda.titulo = Label1->text();
    venda.observacao = edtObs->text().toUpper();
    venda.talao = edtTalao->text();
    if (Pedidos::temVendedor(cbRepresentante->currentData().toString()))
        venda.vendedor = cbRepresentante->currentText().section(QStringLiteral(" - "), 1);
    for (const ItemPedido& i : ItensPedido::listar(auxCodigo)) {
        ItemPagamentoVenda it;
        it.codigo = i.codigo.valido() ? i.codigo.texto() : QString();
        it.referencia = i.referencia;
        it.descricao = i.descricao;
        it.cor = i.siglaCor;
        it.corEstofado = i.siglaEstofado;
        it.quantidade = i.qtd;
        it.unitario = i.valor.value_or(Money());
        it.total = i.total();
        venda.itens << it;
    }
    const Pedidos::Totais totais = m_totais;
    const int pedido = auxCodigo;
    venda.concluirVenda = [pedido, d, totais] { Pedidos::concluirVendaPaga(pedido, d, totais, false); };
    definirPagamentoVenda(tela.get(), &venda);
    openModal(tela.get());
    return venda.pago;
}

void TFrmCadPedidos::oferecerNota()
{
    const bool oferecer = Caixa == QLatin1String("Sim") ? tParametros().flag(QStringLiteral("OPCAO_IMPRIMIR_CAIXA"))
                                                        : tParametros().flag(QStringLiteral("IMPRIMIR_NOTA_VENDA"));
    if (!oferecer || !askYesNo(QStringLiteral("Deseja Imprimir a Nota de Venda?")))
        return;
    std::unique_ptr<QDialog> tela(criarTela(QStringLiteral("TFrmRelNotaPedido"), this));
    if (!tela) {
        showMessage(QStringLiteral("A Nota de Venda ainda não está disponível nesta versão do Orvalith 4."));
        return;
    }
    tela->setProperty("pedido", auxCodigo);
    openModal(tela.get());
}

void TFrmCadPedidos::Cancelar()
{
    if (Sessao::atual().auxTipoPC == QLatin1String("VENDA")) {
        if (!askYesNo(QStringLiteral("Tem Certeza que deseja sair do modo \"Venda\"?! AVISO: O SISTEMA SERÁ FINALIZADO!")))
            return;
        showMessage(QStringLiteral("Modo \"Venda\" Encerrado! O Sistema será Finalizado!"));
        reject();
        if (FrmQEV)
            FrmQEV->EncerrarSessao();
        return;
    }
    reject();
}

void TFrmCadPedidos::done(int r)
{
    // A picked-up pre-sale left unpaid (confirmed or not) gives its items back to the pre-sale;
    // any other sale left before it was confirmed takes its items with it. The number stays taken.
    if (novoModo() && auxCodigo > 0 && (m_preVendaTrazida > 0 || !Confirma)) {
        try {
            if (m_preVendaTrazida > 0)
                ItensPedido::transferir(auxCodigo, std::exchange(m_preVendaTrazida, 0));
            else
                ItensPedido::removerDoPedido(auxCodigo);
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    QDialog::done(r);
}
