#include "SeletorItens.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "OrdemTela.h"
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

QPushButton* botaoSeletor(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

QTableView* gradeSeletor(QWidget* pai, const char* nome, RowModel* modelo, const QList<ColunaGrade>& colunas)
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
    edtQtd->setMaxLength(9);
    ql->addWidget(edtQtd);
    ql->addStretch();
    pnlQtd->hide();
    m_corpo->addWidget(pnlQtd);

    auto painel = [&](const char* nome, const QString& titulo, const char* nomeGrade, RowModel*& modelo, QTableView*& g,
                      const QString& campo, const char* nomeConfirmar, QPushButton*& confirmar, const char* nomeSem,
                      QPushButton*& sem) {
        auto* p = new QFrame(this);
        p->setObjectName(QString::fromLatin1(nome));
        p->setFrameShape(QFrame::StyledPanel);
        auto* pl = new QVBoxLayout(p);
        pl->addWidget(new QLabel(titulo, p));
        modelo = new RowModel(this);
        g = gradeSeletor(p, nomeGrade, modelo, {{campo, "Cód.", ColunaGrade::Inteiro, 60}, {"COR", titulo, ColunaGrade::Texto, 200},
                                                {"SIGLA", "Sigla", ColunaGrade::Texto, 70}});
        pl->addWidget(g, 1);
        auto* bl = new QHBoxLayout;
        confirmar = botaoSeletor(p, nomeConfirmar, QStringLiteral("Confirmar"));
        sem = botaoSeletor(p, nomeSem, QStringLiteral("Sem Cor"));
        bl->addWidget(confirmar);
        bl->addWidget(sem);
        pl->addLayout(bl);
        p->hide();
        m_corpo->addWidget(p);
        return p;
    };
    pnlCor = painel("pnlCor", QStringLiteral("Cor do Produto"), "dbgCor", m_cores, dbgCor, QStringLiteral("ID_COR"),
                    "btnConfirmarCor", btnConfirmarCor, "btnSemCor", btnSemCor);
    pnlEstofado = painel("pnlEstofado", QStringLiteral("Cor do Estofado"), "dbgEstofado", m_estofados, dbgEstofado,
                         QStringLiteral("ID_ESTOFADO"), "btnConfirmarEstofado", btnConfirmarEstofado, "btnSemEstofado",
                         btnSemEstofado);

    m_botoes = new QHBoxLayout;
    btnAdicionar = botaoSeletor(this, "btnAdicionar", QStringLiteral("Adicionar"));
    btnFechar = botaoSeletor(this, "btnFechar", QStringLiteral("Fechar"));
    m_botoes->addStretch();
    m_botoes->addWidget(btnAdicionar);
    m_botoes->addWidget(btnFechar);
    m_corpo->addLayout(m_botoes);

    connect(btnAdicionar, &QPushButton::clicked, this, &SeletorItens::Adicionar);
    connect(dbgItens, &QTableView::doubleClicked, this, &SeletorItens::Adicionar);
    connect(btnFechar, &QPushButton::clicked, this, &SeletorItens::Fechar);
    connect(btnConfirmarCor, &QPushButton::clicked, this, [this] { escolherCor(false); });
    connect(btnSemCor, &QPushButton::clicked, this, [this] { escolherCor(true); });
    connect(dbgCor, &QTableView::doubleClicked, this, [this] { escolherCor(false); });
    connect(btnConfirmarEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(false); });
    connect(btnSemEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(true); });
    connect(dbgEstofado, &QTableView::doubleClicked, this, [this] { escolherEstofado(false); });
    connect(cbOrdem, &QComboBox::activated, this, &SeletorItens::ordemEscolhida);
    connect(edtQtd, &QLineEdit::editingFinished, this, [this] {
        if (edtQtd->text().trimmed().isEmpty())
            edtQtd->setText(QStringLiteral("0"));
    });
}

void SeletorItens::iniciar(const QList<ColunaGrade>& colunas)
{
    m_itens->setColunas(colunas);
    dbgItens->setModel(m_itens);
    dbgItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgItens->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgItens->verticalHeader()->hide();
    for (int c = 0; c < colunas.size(); ++c)
        dbgItens->setColumnWidth(c, colunas[c].largura);
    dbgItens->horizontalHeader()->setStretchLastSection(true);

    resize(640, 560);
    aplicarHabitos(this, false);
    dbgItens->installEventFilter(this);
    edtQtd->installEventFilter(this);
    dbgCor->installEventFilter(this);
    dbgEstofado->installEventFilter(this);

    try {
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
    return indice == 1 ? qMax(0, m_itens->colunaDoCampo(QStringLiteral("DESCRICAO"))) : 0;
}

void SeletorItens::recarregar()
{
    const QModelIndex atual = dbgItens->currentIndex();
    const int linha = atual.isValid() ? atual.row() : 0;
    try {
        m_itens->carregar(listar());
    } catch (const SqlError& e) {
        m_itens->limpar();
        showError(e.message());
    }
    m_itens->OrdenaDataSetGrid(colunaDaOrdem(cbOrdem->currentIndex()));
    if (m_itens->rowCount() > 0)
        dbgItens->selectRow(qMin(linha, m_itens->rowCount() - 1));
}

void SeletorItens::reiniciar()
{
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
    if (indice < 0)
        return;
    m_itens->OrdenaDataSetGrid(colunaDaOrdem(indice));
    if (m_itens->rowCount() > 0)
        dbgItens->selectRow(0);
    try {
        SalvarOrdemTela(m_colunaOrdem, Sessao::atual().usuario, indice);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

void SeletorItens::esconderQtd()
{
    edtQtd->setText(QStringLiteral("0"));
    pnlQtd->hide();
}

void SeletorItens::fecharPaineis()
{
    pnlCor->hide();
    pnlEstofado->hide();
}

void SeletorItens::Adicionar()
{
    const QModelIndex i = dbgItens->currentIndex();
    if (!i.isValid() || m_itens->rowCount() == 0)
        return;
    const bool comQtd = pedeQuantidade();
    int qtd = 1;
    if (comQtd) {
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
    try {
        m_item = gravar(chave, qtd);
    } catch (const SqlError& e) {
        m_item = 0;
        showError(e.message());
        return;
    }
    esconderQtd();
    recarregar();
    avisarMudanca();
    if (!comQtd) {
        m_item = 0;
        dbgItens->setFocus();
        return;
    }
    m_alvo = codigoDe(chave);
    abrirCor();
}

void SeletorItens::abrirCor()
{
    try {
        m_cores->carregar(ItensPedido::cores(m_alvo));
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

void SeletorItens::escolherCor(bool semCor)
{
    if (pnlCor->isHidden() || m_item == 0)
        return;
    if (!semCor) {
        const QModelIndex i = dbgCor->currentIndex();
        if (!btnConfirmarCor->isEnabled() || !i.isValid())
            return;
        try {
            gravarCor(m_item, m_cores->inteiro(i.row(), QStringLiteral("ID_COR")));
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        avisarMudanca();
    }
    abrirEstofado();
}

void SeletorItens::abrirEstofado()
{
    try {
        m_estofados->carregar(ItensPedido::estofados(m_alvo));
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

void SeletorItens::escolherEstofado(bool semCor)
{
    if (pnlEstofado->isHidden() || m_item == 0)
        return;
    if (!semCor) {
        const QModelIndex i = dbgEstofado->currentIndex();
        if (!btnConfirmarEstofado->isEnabled() || !i.isValid())
            return;
        try {
            gravarEstofado(m_item, m_estofados->inteiro(i.row(), QStringLiteral("ID_ESTOFADO")));
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        avisarMudanca();
    }
    m_item = 0;
    dbgItens->setFocus();
    pnlEstofado->hide();
}

void SeletorItens::Fechar()
{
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
    if (o == dbgCor || o == dbgEstofado) {
        if (enter(e) || tecla(e) == Qt::Key_Escape) {
            const bool sem = tecla(e) == Qt::Key_Escape;
            o == dbgCor ? escolherCor(sem) : escolherEstofado(sem);
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
