#include "UnitOSItems.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "ItensPedido.h"
#include "OrdemTela.h"
#include "OrdensServico.h"
#include "Sessao.h"
#include "WidgetDialogs.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString colunaOrdem = QStringLiteral("ORD_OS_ITENS");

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

int tecla(QEvent* e) { return e->type() == QEvent::KeyPress ? static_cast<QKeyEvent*>(e)->key() : 0; }
bool enter(QEvent* e) { return tecla(e) == Qt::Key_Return || tecla(e) == Qt::Key_Enter; }

} // namespace

TFrmOSItems::TFrmOSItems(int os, DiarioAlteracao* diario, std::function<void()> aoMudar, QWidget* parent)
    : QDialog(parent)
    , m_os(os)
    , m_diario(diario)
    , m_aoMudar(std::move(aoMudar))
{
    setObjectName(QStringLiteral("FrmOSItems"));
    setWindowTitle(QStringLiteral("Adicione os Itens a serem Fabricados:"));
    auto* l = new QVBoxLayout(this);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Adicione os Itens a serem Fabricados:"), this));
    topo->addStretch();
    topo->addWidget(new QLabel(QStringLiteral("Ordem de Dados"), this));
    cbOrdem = new QComboBox(this);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems({QStringLiteral("Código"), QStringLiteral("Descrição")});
    topo->addWidget(cbOrdem);
    l->addLayout(topo);

    m_itens = new RowModel(this);
    dbgItens = novaGrade(this, "dbgItens", m_itens,
                         {{"ID", "Código", ColunaGrade::Inteiro, 70},
                          {"REFERENCIA", "Ref.", ColunaGrade::Texto, 70},
                          {"DESCRICAO", "Descrição", ColunaGrade::Texto, 380}});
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

    auto* botoes = new QHBoxLayout;
    btnAdicionar = botao(this, "btnAdicionar", QStringLiteral("Adicionar"));
    btnFechar = botao(this, "btnFechar", QStringLiteral("Fechar"));
    botoes->addStretch();
    botoes->addWidget(btnAdicionar);
    botoes->addWidget(btnFechar);
    l->addLayout(botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, &TFrmOSItems::Adicionar);
    connect(dbgItens, &QTableView::doubleClicked, this, &TFrmOSItems::Adicionar);
    connect(btnFechar, &QPushButton::clicked, this, &TFrmOSItems::Fechar);
    connect(btnConfirmarCor, &QPushButton::clicked, this, [this] { escolherCor(false); });
    connect(btnSemCor, &QPushButton::clicked, this, [this] { escolherCor(true); });
    connect(dbgCor, &QTableView::doubleClicked, this, [this] { escolherCor(false); });
    connect(btnConfirmarEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(false); });
    connect(btnSemEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(true); });
    connect(dbgEstofado, &QTableView::doubleClicked, this, [this] { escolherEstofado(false); });
    connect(cbOrdem, &QComboBox::activated, this, &TFrmOSItems::ordemEscolhida);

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
    recarregar();
    dbgItens->setFocus();
}

void TFrmOSItems::recarregar()
{
    const QModelIndex atual = dbgItens->currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    try {
        m_itens->carregar(OrdensServico::produtos());
    } catch (const SqlError& e) {
        m_itens->limpar();
        showError(e.message());
    }
    // Saved order: 0 by key, 1 by description (the column after the reference).
    m_itens->OrdenaDataSetGrid(cbOrdem->currentIndex() == 1 ? 2 : 0);
    if (m_itens->rowCount() > 0)
        dbgItens->selectRow(qMin(linha, m_itens->rowCount() - 1));
}

void TFrmOSItems::ordemEscolhida(int indice)
{
    if (indice < 0)
        return;
    m_itens->OrdenaDataSetGrid(indice == 1 ? 2 : 0);
    if (m_itens->rowCount() > 0)
        dbgItens->selectRow(0);
    try {
        SalvarOrdemTela(colunaOrdem, Sessao::atual().usuario, indice);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void TFrmOSItems::esconderQtd()
{
    edtQtd->setText(QStringLiteral("0"));
    pnlQtd->hide();
}

void TFrmOSItems::fecharPaineis()
{
    pnlCor->hide();
    pnlEstofado->hide();
}

void TFrmOSItems::Adicionar()
{
    const QModelIndex i = dbgItens->currentIndex();
    if (!i.isValid() || m_itens->rowCount() == 0)
        return;
    if (pnlQtd->isHidden()) {
        fecharPaineis();
        pnlQtd->show();
        edtQtd->setFocus();
        edtQtd->selectAll();
        return;
    }
    bool ok = false;
    const int qtd = edtQtd->text().trimmed().toInt(&ok);
    if (!ok || qtd <= 0) {
        showMessage(QStringLiteral("Quantidade Inválida!"));
        edtQtd->setFocus();
        edtQtd->selectAll();
        return;
    }
    const int produto = m_itens->inteiro(i.row(), QStringLiteral("ID"));
    try {
        m_item = OrdensServico::adicionarItem(m_os, produto, qtd, m_diario);
    } catch (const SqlError& e) {
        m_item = 0;
        showError(e.message());
        return;
    }
    m_produto = produto;
    esconderQtd();
    recarregar();
    if (m_aoMudar)
        m_aoMudar();
    abrirCor();
}

void TFrmOSItems::abrirCor()
{
    try {
        m_cores->carregar(ItensPedido::cores(CodigoItem::produto(m_produto)));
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

void TFrmOSItems::escolherCor(bool semCor)
{
    if (pnlCor->isHidden() || m_item == 0)
        return;
    if (!semCor) {
        const QModelIndex i = dbgCor->currentIndex();
        if (!btnConfirmarCor->isEnabled() || !i.isValid())
            return;
        try {
            OrdensServico::definirCor(m_item, m_cores->inteiro(i.row(), QStringLiteral("ID_COR")));
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (m_aoMudar)
            m_aoMudar();
    }
    abrirEstofado();
}

void TFrmOSItems::abrirEstofado()
{
    try {
        m_estofados->carregar(ItensPedido::estofados(CodigoItem::produto(m_produto)));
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
    pnlCor->hide();
}

void TFrmOSItems::escolherEstofado(bool semCor)
{
    if (pnlEstofado->isHidden() || m_item == 0)
        return;
    if (!semCor) {
        const QModelIndex i = dbgEstofado->currentIndex();
        if (!btnConfirmarEstofado->isEnabled() || !i.isValid())
            return;
        try {
            OrdensServico::definirEstofado(m_item, m_estofados->inteiro(i.row(), QStringLiteral("ID_ESTOFADO")));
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

void TFrmOSItems::Fechar()
{
    if (m_aoMudar)
        m_aoMudar();
    accept();
}

void TFrmOSItems::reject()
{
    if (m_aoMudar)
        m_aoMudar();
    QDialog::reject();
}

bool TFrmOSItems::eventFilter(QObject* o, QEvent* e)
{
    if (o == dbgItens) {
        if (e->type() == QEvent::FocusIn) {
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
    if (o == dbgCor || o == dbgEstofado) {
        const bool cor = o == dbgCor;
        if (enter(e) || tecla(e) == Qt::Key_Escape) {
            const bool sem = tecla(e) == Qt::Key_Escape;
            cor ? escolherCor(sem) : escolherEstofado(sem);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
