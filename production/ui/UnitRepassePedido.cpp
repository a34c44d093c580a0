/*
 * A batch item picker built on SeletorItens: three exclusive radios choose orders, products or
 * sets, and tipo() derived from them drives listing, the quantity prompt, the item kind written
 * and the search text. Each addition goes through Repasses under m_repasse and m_diario. A hidden
 * panel adds many orders at once, by key range or by day, and afterwards reloads and notifies the
 * editor. rbPedidos is checked under a signal blocker before iniciar, so reiniciar never runs on a
 * picker without columns.
 */
#include "UnitRepassePedido.h"

#include "Clock.h"
#include "DiarioAlteracao.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "ItensPedido.h"
#include "OrdemTela.h"
#include "Repasses.h"
#include "Sessao.h"
#include "WidgetDialogs.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

TFrmRepassePedido::TFrmRepassePedido(int repasse, DiarioAlteracao* diario, std::function<void()> aoMudar, QWidget* parent)
    : SeletorItens(QStringLiteral("FrmRepassePedido"), QStringLiteral("Adicionar ao Repasse"), QStringLiteral("ORD_REPASSE_ITENS"),
                   std::move(aoMudar), parent)
    , m_repasse(repasse)
    , m_diario(diario)
{
    auto* grupo = new QButtonGroup(this);
    int posicao = 0;
    // posicao grows with each call, so the radios appear left to right at the front of the top
    // row.
    auto radio = [&](const char* nome, const QString& texto) {
        auto* rb = new QRadioButton(texto, this);
        rb->setObjectName(QString::fromLatin1(nome));
        grupo->addButton(rb);
        linhaTopo()->insertWidget(posicao++, rb);
        // Switching radios emits toggled(false) on the old one and toggled(true) on the new one;
        // only the second calls reiniciar, once per switch.
        connect(rb, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                reiniciar();
        });
        return rb;
    };
    rbPedidos = radio("rbPedidos", QStringLiteral("Pedidos"));
    rbProdutos = radio("rbProdutos", QStringLiteral("Produtos"));
    rbConjuntos = radio("rbConjuntos", QStringLiteral("Conjuntos"));

    // Several orders at once.
    pnlVarios = new QFrame(this);
    pnlVarios->setObjectName(QStringLiteral("pnlVarios"));
    pnlVarios->setFrameShape(QFrame::StyledPanel);
    auto* vl = new QVBoxLayout(pnlVarios);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Adicionar Vários Pedidos"), pnlVarios));
    topo->addStretch();
    btnFecharVarios = botaoSeletor(pnlVarios, "btnFecharVarios", QStringLiteral("x"));
    topo->addWidget(btnFecharVarios);
    vl->addLayout(topo);
    auto* grupoVarios = new QButtonGroup(pnlVarios);
    rbFaixa = new QRadioButton(QStringLiteral("Por Faixa de Código de Pedido"), pnlVarios);
    rbFaixa->setObjectName(QStringLiteral("rbFaixa"));
    rbData = new QRadioButton(QStringLiteral("Por Data de Pedido"), pnlVarios);
    rbData->setObjectName(QStringLiteral("rbData"));
    grupoVarios->addButton(rbFaixa);
    grupoVarios->addButton(rbData);
    auto* faixa = new QHBoxLayout;
    faixa->addWidget(rbFaixa);
    faixa->addWidget(new QLabel(QStringLiteral("De:"), pnlVarios));
    edtDe = new QLineEdit(pnlVarios);
    edtDe->setObjectName(QStringLiteral("edtDe"));
    // Up to nine digits, empty allowed: the largest value, 999999999, still fits in an int, so
    // toInt fails only on empty text.
    edtDe->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtDe));
    faixa->addWidget(edtDe);
    faixa->addWidget(new QLabel(QStringLiteral("Até:"), pnlVarios));
    edtAte = new QLineEdit(pnlVarios);
    edtAte->setObjectName(QStringLiteral("edtAte"));
    edtAte->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), edtAte));
    faixa->addWidget(edtAte);
    vl->addLayout(faixa);
    auto* dia = new QHBoxLayout;
    dia->addWidget(rbData);
    edtData = new QDateEdit(pnlVarios);
    edtData->setObjectName(QStringLiteral("edtData"));
    edtData->setCalendarPopup(true);
    edtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dia->addWidget(edtData);
    dia->addStretch();
    vl->addLayout(dia);
    btnAdicionarVarios = botaoSeletor(pnlVarios, "btnAdicionarVarios", QStringLiteral("Adicionar"));
    vl->addWidget(btnAdicionarVarios);
    pnlVarios->hide();
    // The panel goes just before the last item of the body layout.
    corpo()->insertWidget(corpo()->count() - 1, pnlVarios);

    btnVarios = botaoSeletor(this, "btnVariosPedidos", QStringLiteral("Adicionar Vários Pedidos"));
    linhaBotoes()->insertWidget(0, btnVarios);

    // setChecked emits nothing when rbFaixa is already checked, so escolherModoVarios is called
    // explicitly to clear the fields on every opening.
    connect(btnVarios, &QPushButton::clicked, this, [this] {
        pnlVarios->show();
        rbFaixa->setChecked(true);
        escolherModoVarios(true);
    });
    // Closing only hides the panel; its fields keep their values until the next opening clears
    // them.
    connect(btnFecharVarios, &QPushButton::clicked, pnlVarios, &QWidget::hide);
    connect(rbFaixa, &QRadioButton::toggled, this, [this](bool m) {
        if (m)
            escolherModoVarios(true);
    });
    connect(rbData, &QRadioButton::toggled, this, [this](bool m) {
        if (m)
            escolherModoVarios(false);
    });
    connect(btnAdicionarVarios, &QPushButton::clicked, this, &TFrmRepassePedido::AdicionarVarios);

    {
        const QSignalBlocker b(rbPedidos);
        rbPedidos->setChecked(true);
    }
    iniciar({{"ID", "Código", ColunaGrade::Inteiro, 80}, {"DESCRICAO", "Descrição", ColunaGrade::Texto, 400}});
}

TFrmRepassePedido::Tipo TFrmRepassePedido::tipo() const
{
    if (rbProdutos->isChecked())
        return Tipo::Produtos;
    if (rbConjuntos->isChecked())
        return Tipo::Conjuntos;
    // Also the result when neither of the other two radios is checked.
    return Tipo::Pedidos;
}

Sql TFrmRepassePedido::listar()
{
    switch (tipo()) {
    case Tipo::Produtos:
        return ItensPedido::catalogo(TipoItem::Produto);
    case Tipo::Conjuntos:
        return ItensPedido::catalogo(TipoItem::Conjunto);
    case Tipo::Pedidos:
        break;
    }
    // An order's description is its date: sorted by description, the orders come by date.
    return Repasses::pedidosDisponiveis(m_repasse, ordemAtual() == 1);
}

// Only index 1 in order mode is remapped; every other case uses the base column.
int TFrmRepassePedido::colunaDaOrdem(int indice) const
{
    if (indice == 1 && tipo() == Tipo::Pedidos)
        return -1; // by date, as listar() reads them
    return SeletorItens::colunaDaOrdem(indice);
}

// An order is found by its date as the database writes it (yyyy-mm-dd), not by the text shown
// ("PEDIDO REALIZADO DIA dd/mm/yyyy").
QString TFrmRepassePedido::textoDaBusca(int linha) const
{
    const QString mostrado = SeletorItens::textoDaBusca(linha);
    if (tipo() != Tipo::Pedidos)
        return mostrado;
    // The last ten characters are read as dd/MM/yyyy; text that does not parse gives an invalid
    // date, whose toString is an empty string.
    return QDate::fromString(mostrado.right(10), QStringLiteral("dd/MM/yyyy")).toString(QStringLiteral("yyyy-MM-dd"));
}

bool TFrmRepassePedido::pedeQuantidade() const
{
    // Orders are added whole and ask no quantity; products and sets do.
    return tipo() != Tipo::Pedidos;
}

int TFrmRepassePedido::gravar(int chave, int qtd)
{
    // Sets map to Conjunto, orders to Pedido and products to Produto; adicionarItem's result goes
    // back to the base unchanged.
    const ItemAlvo alvo{tipo() == Tipo::Pedidos     ? TipoItemRepasse::Pedido
                        : tipo() == Tipo::Conjuntos ? TipoItemRepasse::Conjunto
                                                    : TipoItemRepasse::Produto,
                        chave};
    return Repasses::adicionarItem(m_repasse, alvo, qtd, m_diario);
}

CodigoItem TFrmRepassePedido::codigoDe(int chave) const
{
    return {tipo() == Tipo::Conjuntos ? TipoItem::Conjunto : TipoItem::Produto, chave};
}

void TFrmRepassePedido::gravarCor(int item, int idCor)
{
    Repasses::definirCor(item, idCor);
}

void TFrmRepassePedido::gravarEstofado(int item, int idEstofado)
{
    Repasses::definirEstofado(item, idEstofado);
}

void TFrmRepassePedido::escolherModoVarios(bool faixa)
{
    // Both range fields are cleared on every switch of mode, and only the fields of the chosen
    // mode stay enabled.
    edtDe->clear();
    edtAte->clear();
    edtDe->setEnabled(faixa);
    edtAte->setEnabled(faixa);
    edtData->setEnabled(!faixa);
    if (faixa) {
        edtDe->setFocus();
    } else {
        edtData->setDate(Clock::today());
        edtData->setFocus();
    }
}

void TFrmRepassePedido::AdicionarVarios()
{
    QList<int> pedidos;
    try {
        if (rbFaixa->isChecked()) {
            bool okDe = false, okAte = false;
            const int de = edtDe->text().toInt(&okDe);
            const int ate = edtAte->text().toInt(&okAte);
            // Empty fields or a reversed range (de 10, ate 5) return at once: nothing is written,
            // and the panel stays open.
            if (!okDe || !okAte || ate < de)
                return;
            pedidos = Repasses::pedidosNaFaixa(m_repasse, de, ate);
        } else {
            pedidos = Repasses::pedidosDoDia(m_repasse, edtData->date());
        }
        // Each order is added on its own with quantity 1. An SqlError stops the loop and is shown,
        // and orders added before the failure are not undone here.
        for (int p : pedidos)
            Repasses::adicionarItem(m_repasse, ItemAlvo{TipoItemRepasse::Pedido, p}, 1, m_diario);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // The panel closes, the picker reloads and the editor is told of the change even after an
    // error.
    pnlVarios->hide();
    recarregar();
    avisarMudanca();
    grade()->setFocus();
}

