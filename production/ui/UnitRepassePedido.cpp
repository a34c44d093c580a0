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

namespace {

const QString colunaOrdem = QStringLiteral("ORD_REPASSE_ITENS");

QPushButton* botao(QWidget* pai, const char* nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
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

TFrmRepassePedido::TFrmRepassePedido(int repasse, DiarioAlteracao* diario, std::function<void()> aoMudar, QWidget* parent)
    : QDialog(parent)
    , m_repasse(repasse)
    , m_diario(diario)
    , m_aoMudar(std::move(aoMudar))
{
    setObjectName(QStringLiteral("FrmRepassePedido"));
    setWindowTitle(QStringLiteral("Adicionar ao Repasse"));
    auto* l = new QVBoxLayout(this);

    auto* linhaTipo = new QHBoxLayout;
    auto* grupo = new QButtonGroup(this);
    auto radio = [&](const char* nome, const QString& texto) {
        auto* rb = new QRadioButton(texto, this);
        rb->setObjectName(QString::fromLatin1(nome));
        grupo->addButton(rb);
        linhaTipo->addWidget(rb);
        connect(rb, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado) {
                fecharPaineis();
                esconderQtd();
                recarregar();
            }
        });
        return rb;
    };
    rbPedidos = radio("rbPedidos", QStringLiteral("Pedidos"));
    rbProdutos = radio("rbProdutos", QStringLiteral("Produtos"));
    rbConjuntos = radio("rbConjuntos", QStringLiteral("Conjuntos"));
    linhaTipo->addStretch();
    linhaTipo->addWidget(new QLabel(QStringLiteral("Ordem de Dados"), this));
    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
    linhaTipo->addWidget(cbOrdem);
    l->addLayout(linhaTipo);

    m_itens = new RowModel(this);
    dbgItens = novaGrade(this, "dbgItens", m_itens, {{"ID", "Código", ColunaGrade::Inteiro, 80}, {"DESCRICAO", "Descrição", ColunaGrade::Texto, 400}});
    l->addWidget(dbgItens, 1);

    pnlQtd = new QFrame(this);
    pnlQtd->setObjectName(QStringLiteral("pnlQtd"));
    auto* ql = new QHBoxLayout(pnlQtd);
    ql->addWidget(new QLabel(QStringLiteral("Quantidade a ser Fabricada:"), pnlQtd));
    edtQtd = new QLineEdit(QStringLiteral("0"), pnlQtd);
    edtQtd->setObjectName(QStringLiteral("edtQtd"));
    edtQtd->setMaxLength(9);
    ql->addWidget(edtQtd);
    ql->addStretch();
    pnlQtd->hide();
    l->addWidget(pnlQtd);

    auto painel = [&](const char* nome, const QString& titulo, const char* nomeGrade, RowModel*& modelo, QTableView*& g,
                      const QString& campo, const char* nomeConfirmar, QPushButton*& confirmar, const char* nomeSem,
                      QPushButton*& sem) {
        auto* p = new QFrame(this);
        p->setObjectName(QString::fromLatin1(nome));
        p->setFrameShape(QFrame::StyledPanel);
        auto* pl = new QVBoxLayout(p);
        pl->addWidget(new QLabel(titulo, p));
        modelo = new RowModel(this);
        g = novaGrade(p, nomeGrade, modelo, {{campo, "Cód.", ColunaGrade::Inteiro, 60}, {"COR", titulo, ColunaGrade::Texto, 200},
                                             {"SIGLA", "Sigla", ColunaGrade::Texto, 70}});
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

    // Several orders at once.
    pnlVarios = new QFrame(this);
    pnlVarios->setObjectName(QStringLiteral("pnlVarios"));
    pnlVarios->setFrameShape(QFrame::StyledPanel);
    auto* vl = new QVBoxLayout(pnlVarios);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Adicionar Vários Pedidos"), pnlVarios));
    topo->addStretch();
    btnFecharVarios = botao(pnlVarios, "btnFecharVarios", QStringLiteral("x"));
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
    btnAdicionarVarios = botao(pnlVarios, "btnAdicionarVarios", QStringLiteral("Adicionar"));
    vl->addWidget(btnAdicionarVarios);
    pnlVarios->hide();
    l->addWidget(pnlVarios);

    auto* botoes = new QHBoxLayout;
    btnVarios = botao(this, "btnVariosPedidos", QStringLiteral("Adicionar Vários Pedidos"));
    btnAdicionar = botao(this, "btnAdicionar", QStringLiteral("Adicionar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    botoes->addWidget(btnVarios);
    botoes->addStretch();
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnFechar);
    l->addLayout(botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, &TFrmRepassePedido::Adicionar);
    connect(dbgItens, &QTableView::doubleClicked, this, &TFrmRepassePedido::Adicionar);
    connect(btnFechar, &QPushButton::clicked, this, &TFrmRepassePedido::Fechar);
    connect(btnConfirmarCor, &QPushButton::clicked, this, [this] { escolherCor(false); });
    connect(btnSemCor, &QPushButton::clicked, this, [this] { escolherCor(true); });
    connect(dbgCor, &QTableView::doubleClicked, this, [this] { escolherCor(false); });
    connect(btnConfirmarEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(false); });
    connect(btnSemEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(true); });
    connect(dbgEstofado, &QTableView::doubleClicked, this, [this] { escolherEstofado(false); });
    connect(btnVarios, &QPushButton::clicked, this, [this] {
        pnlVarios->show();
        rbFaixa->setChecked(true);
        escolherModoVarios(true);
    });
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
    connect(cbOrdem, &QComboBox::activated, this, &TFrmRepassePedido::ordemEscolhida);
    connect(edtQtd, &QLineEdit::editingFinished, this, [this] {
        if (edtQtd->text().trimmed().isEmpty())
            edtQtd->setText(QStringLiteral("0"));
    });

    resize(640, 560);
    aplicarHabitos(this, false);
    dbgItens->installEventFilter(this);
    edtQtd->installEventFilter(this);
    dbgCor->installEventFilter(this);
    dbgEstofado->installEventFilter(this);

    try {
        const int salvo = OrdenarTela(colunaOrdem, Sessao::atual().usuario);
        const QSignalBlocker b(cbOrdem);
        cbOrdem->setCurrentIndex(salvo == 1 ? 1 : 0);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    {
        const QSignalBlocker b(rbPedidos);
        rbPedidos->setChecked(true);
    }
    recarregar();
    dbgItens->setFocus();
}

TFrmRepassePedido::Tipo TFrmRepassePedido::tipo() const
{
    if (rbProdutos->isChecked())
        return Tipo::Produtos;
    if (rbConjuntos->isChecked())
        return Tipo::Conjuntos;
    return Tipo::Pedidos;
}

void TFrmRepassePedido::recarregar()
{
    const QModelIndex atual = dbgItens->currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    try {
        switch (tipo()) {
        case Tipo::Pedidos:
            m_itens->carregar(Repasses::pedidosDisponiveis(m_repasse));
            break;
        case Tipo::Produtos:
            m_itens->carregar(ItensPedido::catalogo(TipoItem::Produto));
            break;
        case Tipo::Conjuntos:
            m_itens->carregar(ItensPedido::catalogo(TipoItem::Conjunto));
            break;
        }
    } catch (const SqlError& e) {
        m_itens->limpar();
        showError(e.message());
    }
    m_itens->OrdenaDataSetGrid(cbOrdem->currentIndex() == 1 ? 1 : 0);
    if (m_itens->rowCount() > 0)
        dbgItens->selectRow(qMin(linha, m_itens->rowCount() - 1));
}

void TFrmRepassePedido::ordemEscolhida(int indice)
{
    if (indice < 0)
        return;
    m_itens->OrdenaDataSetGrid(indice);
    if (m_itens->rowCount() > 0)
        dbgItens->selectRow(0);
    try {
        SalvarOrdemTela(colunaOrdem, Sessao::atual().usuario, indice);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmRepassePedido::esconderQtd()
{
    edtQtd->setText(QStringLiteral("0"));
    pnlQtd->hide();
}

void TFrmRepassePedido::fecharPaineis()
{
    pnlCor->hide();
    pnlEstofado->hide();
}

bool TFrmRepassePedido::registrar(int chave, int qtd)
{
    const ItemAlvo alvo{tipo() == Tipo::Pedidos     ? TipoItemRepasse::Pedido
                        : tipo() == Tipo::Conjuntos ? TipoItemRepasse::Conjunto
                                                    : TipoItemRepasse::Produto,
                        chave};
    try {
        m_item = Repasses::adicionarItem(m_repasse, alvo, qtd, m_diario);
    } catch (const SqlError& e) {
        m_item = 0;
        showError(e.message());
        return false;
    }
    return true;
}

void TFrmRepassePedido::Adicionar()
{
    const QModelIndex i = dbgItens->currentIndex();
    if (!i.isValid() || m_itens->rowCount() == 0)
        return;
    const bool pedido = tipo() == Tipo::Pedidos;
    int qtd = 1;
    if (!pedido) {
        if (pnlQtd->isHidden()) {
            fecharPaineis();
            pnlQtd->show();
            edtQtd->setFocus();
            edtQtd->selectAll();
            return;
        }
        bool ok = false;
        qtd = edtQtd->text().trimmed().toInt(&ok);
        if (!ok || qtd <= 0) {
            showMessage(QStringLiteral("Quantidade Inválida!"));
            edtQtd->setFocus();
            edtQtd->selectAll();
            return;
        }
    }
    const int chave = m_itens->inteiro(i.row(), QStringLiteral("ID"));
    if (!registrar(chave, qtd))
        return;
    esconderQtd();
    recarregar();
    if (m_aoMudar)
        m_aoMudar();
    if (pedido) {
        dbgItens->setFocus();
        return;
    }
    m_alvo = chave;
    m_alvoConjunto = tipo() == Tipo::Conjuntos;
    abrirCor();
}

void TFrmRepassePedido::abrirCor()
{
    const CodigoItem codigo{m_alvoConjunto ? TipoItem::Conjunto : TipoItem::Produto, m_alvo};
    try {
        m_cores->carregar(ItensPedido::cores(codigo));
    } catch (const SqlError& e) {
        m_cores->limpar();
        showError(e.message());
    }
    pnlEstofado->hide();
    pnlCor->show();
    const bool tem = m_cores->rowCount() > 0;
    dbgCor->setEnabled(tem);
    btnConfirmarCor->setEnabled(tem);
    if (tem) {
        dbgCor->selectRow(0);
        dbgCor->setFocus();
    } else {
        btnSemCor->setFocus();
    }
}

void TFrmRepassePedido::escolherCor(bool semCor)
{
    if (pnlCor->isHidden() || m_item == 0)
        return;
    if (!semCor) {
        const QModelIndex i = dbgCor->currentIndex();
        if (!btnConfirmarCor->isEnabled() || !i.isValid())
            return;
        try {
            Repasses::definirCor(m_item, m_cores->inteiro(i.row(), QStringLiteral("ID_COR")));
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (m_aoMudar)
            m_aoMudar();
    }
    abrirEstofado();
}

void TFrmRepassePedido::abrirEstofado()
{
    const CodigoItem codigo{m_alvoConjunto ? TipoItem::Conjunto : TipoItem::Produto, m_alvo};
    try {
        m_estofados->carregar(ItensPedido::estofados(codigo));
    } catch (const SqlError& e) {
        m_estofados->limpar();
        showError(e.message());
    }
    pnlEstofado->show();
    const bool tem = m_estofados->rowCount() > 0;
    dbgEstofado->setEnabled(tem);
    btnConfirmarEstofado->setEnabled(tem);
    if (tem) {
        dbgEstofado->selectRow(0);
        dbgEstofado->setFocus();
    } else {
        btnSemEstofado->setFocus();
    }
    // Hidden once the focus has moved on, so it never falls on the list (which closes panels).
    pnlCor->hide();
}

void TFrmRepassePedido::escolherEstofado(bool semCor)
{
    if (pnlEstofado->isHidden() || m_item == 0)
        return;
    if (!semCor) {
        const QModelIndex i = dbgEstofado->currentIndex();
        if (!btnConfirmarEstofado->isEnabled() || !i.isValid())
            return;
        try {
            Repasses::definirEstofado(m_item, m_estofados->inteiro(i.row(), QStringLiteral("ID_ESTOFADO")));
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (m_aoMudar)
            m_aoMudar();
    }
    m_item = 0;
    dbgItens->setFocus();
    pnlEstofado->hide();
}

void TFrmRepassePedido::escolherModoVarios(bool faixa)
{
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
            if (!okDe || !okAte || ate < de)
                return;
            pedidos = Repasses::pedidosNaFaixa(m_repasse, de, ate);
        } else {
            pedidos = Repasses::pedidosDoDia(m_repasse, edtData->date());
        }
        for (int p : pedidos)
            Repasses::adicionarItem(m_repasse, ItemAlvo{TipoItemRepasse::Pedido, p}, 1, m_diario);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    pnlVarios->hide();
    recarregar();
    if (m_aoMudar)
        m_aoMudar();
    dbgItens->setFocus();
}

void TFrmRepassePedido::Fechar()
{
    if (m_aoMudar)
        m_aoMudar();
    accept();
}

void TFrmRepassePedido::reject()
{
    if (m_aoMudar)
        m_aoMudar();
    QDialog::reject();
}

bool TFrmRepassePedido::eventFilter(QObject* o, QEvent* e)
{
    if (o == dbgItens) {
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
            if (t.size() == 1 && t.at(0).isPrint() && !t.at(0).isSpace()) {
                const int r = m_itens->procurarLinha([&](int row) {
                    return m_itens->texto(row, QStringLiteral("DESCRICAO")).startsWith(t, Qt::CaseInsensitive);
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
            esconderQtd();
            dbgItens->setFocus();
            return true;
        }
    }
    if (o == dbgCor) {
        if (enter(e)) {
            escolherCor(false);
            return true;
        }
        if (tecla(e) == Qt::Key_Escape) {
            escolherCor(true);
            return true;
        }
    }
    if (o == dbgEstofado) {
        if (enter(e)) {
            escolherEstofado(false);
            return true;
        }
        if (tecla(e) == Qt::Key_Escape) {
            escolherEstofado(true);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
