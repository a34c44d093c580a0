/*
 * Builds and drives two hidden picking panels, one for an item's colour and one for its fabric
 * colour, both made by painel with a RowModel grid. abrirCor fills the colour panel for a target
 * item. A choice (Confirmar, double click or Sem Cor) goes to the screen's Gravar callback, and
 * only on success does the fabric panel open for the same item. A successful fabric choice hides
 * that panel. The target waits in m_alvo between the two steps, so abrirCor must come before
 * escolherCor.
 */
#include "EscolhaCores.h"

#include "Dialogs.h"
#include "Estilo.h"
#include "TelaLeitura.h"

#include <QBoxLayout>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

QPushButton* botaoSeletor(QWidget* pai, const char* nome, const QString& texto, const QString& dica)
{
    // botaoTela builds the button; only a non-empty hint sets a tooltip.
    QPushButton* b = botaoTela(pai, QString::fromLatin1(nome), texto);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

QTableView* gradeSeletor(QWidget* pai, const char* nome, RowModel* modelo, const QList<ColunaGrade>& colunas)
{
    // The columns are set on the model before the grid is attached. Widths are read back from
    // modelo->colunas() while the loop runs over `colunas`, so both must hold the same columns.
    modelo->setColunas(colunas);
    auto* g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    for (int c = 0; c < colunas.size(); ++c)
        g->setColumnWidth(c, modelo->colunas()[c].largura);
    g->horizontalHeader()->setStretchLastSection(true);
    // Titles in their plain font when a row is chosen (a bold title would be cut).
    g->horizontalHeader()->setHighlightSections(false);
    // Zebra rows and figures at the right, also where the screen's habits were set before it.
    g->setItemDelegate(new ColorirDBG(g));
    return g;
}

namespace {

// A bundle of one panel's widgets and model; copies refer to the same objects.
struct Painel {
    QFrame* quadro;
    QTableView* grade;
    RowModel* modelo;
    QPushButton* confirmar;
    QPushButton* sem;
};

Painel painel(QWidget* pai, QObject* dono, const char* nome, const QString& titulo, const char* nomeGrade,
              const QString& campo, const char* nomeConfirmar, const char* nomeSem, bool comSigla)
{
    Painel p;
    p.quadro = new QFrame(pai);
    p.quadro->setObjectName(QString::fromLatin1(nome));
    p.quadro->setFrameShape(QFrame::StyledPanel);
    auto* pl = new QVBoxLayout(p.quadro);
    pl->addWidget(new QLabel(titulo, p.quadro));
    p.modelo = new RowModel(dono);
    // `campo` is the key column; the name column is always COR with the panel's title as its
    // header, and comSigla adds a third column, SIGLA.
    QList<ColunaGrade> colunas{{campo, QStringLiteral("Cód."), ColunaGrade::Inteiro, 60},
                               {QStringLiteral("COR"), titulo, ColunaGrade::Texto, 200}};
    if (comSigla)
        colunas << ColunaGrade{QStringLiteral("SIGLA"), QStringLiteral("Sigla"), ColunaGrade::Texto, 70};
    p.grade = gradeSeletor(p.quadro, nomeGrade, p.modelo, colunas);
    pl->addWidget(p.grade, 1);
    auto* bl = new QHBoxLayout;
    p.confirmar = botaoSeletor(p.quadro, nomeConfirmar, QStringLiteral("Confirmar"));
    p.sem = botaoSeletor(p.quadro, nomeSem, QStringLiteral("Sem Cor"));
    bl->addWidget(p.confirmar);
    bl->addWidget(p.sem);
    pl->addLayout(bl);
    // Each panel starts hidden until abrirCor or abrirEstofado shows it.
    p.quadro->hide();
    return p;
}

// Fills a panel's list with what `ler` finds for `alvo` and gives the focus to its first row,
// or to "Sem Cor" when it is empty.
void mostrar(const Painel& p, Sql (*ler)(const CodigoItem&), const CodigoItem& alvo)
{
    try {
        // An invalid target lists nothing, the same as a target with no links.
        if (alvo.valido())
            p.modelo->carregar(ler(alvo));
        else
            p.modelo->limpar();
    } catch (const SqlError& e) {
        // A read error empties the list, and the panel still opens with Sem Cor focused.
        p.modelo->limpar();
        showError(e.message());
    }
    p.quadro->show();
    const bool tem = p.modelo->rowCount() > 0;
    // The grid and Confirmar follow the row count; Sem Cor stays enabled, so the step can always
    // be left.
    p.grade->setEnabled(tem);
    p.confirmar->setEnabled(tem);
    if (tem) {
        // Row 0 is selected so that Confirmar works at once without a click.
        p.grade->selectRow(0);
        p.grade->setFocus();
    } else {
        p.sem->setFocus();
    }
}

} // namespace

EscolhaCores::EscolhaCores(QWidget* pai, QBoxLayout* layout, bool comSigla, Gravar gravarCor, Gravar gravarEstofado)
    : QObject(pai)
    , m_gravarCor(std::move(gravarCor))
    , m_gravarEstofado(std::move(gravarEstofado))
{
    const Painel cor = painel(pai, this, "pnlCor", QStringLiteral("Cor do Produto"), "dbgCor", QStringLiteral("ID_COR"),
                              "btnConfirmarCor", "btnSemCor", comSigla);
    const Painel estofado = painel(pai, this, "pnlEstofado", QStringLiteral("Cor do Estofado"), "dbgEstofado",
                                   QStringLiteral("ID_ESTOFADO"), "btnConfirmarEstofado", "btnSemEstofado", comSigla);
    pnlCor = cor.quadro;
    dbgCor = cor.grade;
    m_cores = cor.modelo;
    btnConfirmarCor = cor.confirmar;
    btnSemCor = cor.sem;
    pnlEstofado = estofado.quadro;
    dbgEstofado = estofado.grade;
    m_estofados = estofado.modelo;
    btnConfirmarEstofado = estofado.confirmar;
    btnSemEstofado = estofado.sem;
    // The colour panel is added before the fabric panel, both in the same layout.
    layout->addWidget(pnlCor);
    layout->addWidget(pnlEstofado);

    connect(btnConfirmarCor, &QPushButton::clicked, this, [this] { escolherCor(false); });
    connect(btnSemCor, &QPushButton::clicked, this, [this] { escolherCor(true); });
    // A double click takes the same path as Confirmar, including its checks.
    connect(dbgCor, &QTableView::doubleClicked, this, [this] { escolherCor(false); });
    connect(btnConfirmarEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(false); });
    connect(btnSemEstofado, &QPushButton::clicked, this, [this] { escolherEstofado(true); });
    connect(dbgEstofado, &QTableView::doubleClicked, this, [this] { escolherEstofado(false); });
}

bool EscolhaCores::corAberta() const
{
    // isHidden, unlike isVisible, reports a panel as open even while its window isn't shown.
    return !pnlCor->isHidden();
}

bool EscolhaCores::estofadoAberto() const
{
    return !pnlEstofado->isHidden();
}

void EscolhaCores::fechar()
{
    pnlCor->hide();
    pnlEstofado->hide();
}

void EscolhaCores::abrirCor(const CodigoItem& alvo)
{
    m_alvo = alvo;
    // The fabric panel is hidden first, so only the colour step shows.
    pnlEstofado->hide();
    mostrar({pnlCor, dbgCor, m_cores, btnConfirmarCor, btnSemCor}, &ItensPedido::cores, alvo);
}

void EscolhaCores::abrirEstofado(const CodigoItem& alvo)
{
    m_alvo = alvo;
    mostrar({pnlEstofado, dbgEstofado, m_estofados, btnConfirmarEstofado, btnSemEstofado}, &ItensPedido::estofados,
            alvo);
    // Hidden once the focus has moved on, so it never falls on the screen's list (which may
    // close the panels).
    pnlCor->hide();
}

void EscolhaCores::escolherCor(bool semCor)
{
    if (pnlCor->isHidden())
        return;
    // An empty optional stands for Sem Cor.
    std::optional<int> cor;
    if (!semCor) {
        const QModelIndex i = dbgCor->currentIndex();
        // Confirmar is checked along with the row, so a double click on an empty, disabled list
        // does nothing.
        if (!btnConfirmarCor->isEnabled() || !i.isValid())
            return;
        cor = m_cores->inteiro(i.row(), QStringLiteral("ID_COR"));
    }
    // When the screen couldn't write the choice, the colour panel stays open for another try.
    if (!m_gravarCor(cor))
        return;
    // m_alvo carries the same item into the fabric step.
    abrirEstofado(m_alvo);
}

void EscolhaCores::escolherEstofado(bool semCor)
{
    if (pnlEstofado->isHidden())
        return;
    std::optional<int> estofado;
    if (!semCor) {
        const QModelIndex i = dbgEstofado->currentIndex();
        if (!btnConfirmarEstofado->isEnabled() || !i.isValid())
            return;
        estofado = m_estofados->inteiro(i.row(), QStringLiteral("ID_ESTOFADO"));
    }
    // As with the colour, a choice the screen couldn't write leaves the fabric panel open.
    if (!m_gravarEstofado(estofado))
        return;
    pnlEstofado->hide();
}
