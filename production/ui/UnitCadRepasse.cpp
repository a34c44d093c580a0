/*
 * Builds the batch editor window: a read-only grid of the batch's items fed by Repasses::itens,
 * with side buttons that add items through TFrmRepassePedido, take items off the list, or open the
 * order, product and set screens. The constructor either reserves a fresh key through armarNovo or
 * takes idRepasse as m_chave, and creates a DiarioAlteracao only when OP() is "A". Menos never
 * writes to the database: it appends the row's COD_GERAL_R_P to m_ocultos, and every reload passes
 * that list to Repasses::itens, so the grid and the later confirmarNovo or confirmarAlteracao call
 * get the same exclusions. Confirmar sets m_confirma, and descartar hands that flag, the key and
 * the journal to descartarEdicao; m_descartado makes it run once, whether from done or the
 * destructor.
 */
#include "UnitCadRepasse.h"

#include "DiarioAlteracao.h"
#include "Dialogs.h"
#include "EdicaoProducao.h"
#include "Repasses.h"
#include "SeletorItens.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitRepassePedido.h"
#include "WidgetDialogs.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFrmCadRepasse::TFrmCadRepasse(const QString& op, int idRepasse, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadRepasse"), op, parent)
    , m_producao(tParametros().text(QStringLiteral("UTILIZAR_PRODUCAO")) != QLatin1String("N"))
{
    if (m_producao)
        definirTitulos(QStringLiteral("Novo Repasse"), QStringLiteral("Alterar Repasse"), QStringLiteral("Ver Repasse"));
    else
        definirTitulos(QStringLiteral("Nova Entrega"), QStringLiteral("Alterar Entrega"), QStringLiteral("Ver Entrega"));
    definirMenu(QStringLiteral("|| Confirmar Repasse - (F10) ||"), QStringLiteral("|| Cancelar Repasse - (F12) ||"));

    auto* l = new QHBoxLayout(painelCampos());
    m_lista = new RowModel(this);
    // COD_GERAL_R_P is the per-item key that Menos collects into m_ocultos. It has width 0 and is
    // hidden below.
    m_lista->setColunas({{"TIPO", "V / P / C", ColunaGrade::Texto, 50},
                         {"CODIGO", "Código", ColunaGrade::Inteiro, 70},
                         {"DESCRICAO", "Descrição", ColunaGrade::Texto, 320},
                         {"SIGLACOR", "Cor Produto", ColunaGrade::Texto, 90},
                         {"SIGLAESTOFADO", "Cor Estofado", ColunaGrade::Texto, 90},
                         {"QTD", "Qtd.", ColunaGrade::Inteiro, 60},
                         {"COD_GERAL_R_P", "", ColunaGrade::Inteiro, 0}});
    m_grade = new QTableView(painelCampos());
    m_grade->setObjectName(QStringLiteral("dbgProdutosRepasse"));
    m_grade->setModel(m_lista);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    // The widths are copied from the column definitions, so the hidden key column gets 0.
    for (int c = 0; c < m_lista->colunas().size(); ++c)
        m_grade->setColumnWidth(c, m_lista->colunas()[c].largura);
    // The column index is looked up by field name, so reordering the columns in setColunas keeps
    // the right column hidden.
    m_grade->setColumnHidden(m_lista->colunaDoCampo(QStringLiteral("COD_GERAL_R_P")), true);
    l->addWidget(m_grade, 1);

    auto* lateral = new QVBoxLayout;
    btnMais = botaoSeletor(painelCampos(), "btnMais", QStringLiteral("+"), QStringLiteral("Adicionar Produto ao Repasse"));
    btnMenos = botaoSeletor(painelCampos(), "btnMenos", QStringLiteral("-"), QStringLiteral("Remover Produto do Repasse"));
    auto* btnPedidos = botaoSeletor(painelCampos(), "btnPedidos", QStringLiteral("Pedidos"));
    auto* btnProdutos = botaoSeletor(painelCampos(), "btnProdutos", QStringLiteral("Produtos"));
    auto* btnConjuntos = botaoSeletor(painelCampos(), "btnConjuntos", QStringLiteral("Conjuntos"));
    lateral->addWidget(btnMais);
    lateral->addWidget(btnMenos);
    lateral->addSpacing(12);
    lateral->addWidget(btnPedidos);
    lateral->addWidget(btnProdutos);
    lateral->addWidget(btnConjuntos);
    lateral->addStretch();
    l->addLayout(lateral);

    connect(btnMais, &QPushButton::clicked, this, &TFrmCadRepasse::Mais);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmCadRepasse::Menos);
    connect(btnPedidos, &QPushButton::clicked, this, &TFrmCadRepasse::AbrirPedidos);
    connect(btnProdutos, &QPushButton::clicked, this, &TFrmCadRepasse::AbrirProdutos);
    connect(btnConjuntos, &QPushButton::clicked, this, &TFrmCadRepasse::AbrirConjuntos);

    resize(820, 520);
    finalizar();

    // In "I" a key is reserved now, so the picker has somewhere to write items. Otherwise the
    // given idRepasse is used as the key.
    if (OP() == QLatin1String("I")) {
        armarNovo();
    } else {
        m_chave = idRepasse;
        // Only an alteration gets a journal. In "V" m_diario stays null, and Mais and descartar
        // receive nullptr.
        if (OP() == QLatin1String("A"))
            m_diario = std::make_unique<DiarioAlteracao>();
        recarregarLista();
        btnMais->setFocus();
    }
}

TFrmCadRepasse::~TFrmCadRepasse()
{
    // The destructor also runs when done has already discarded. The m_descartado flag makes this
    // second call do nothing.
    descartar();
}

void TFrmCadRepasse::armarNovo()
{
    // Resetting both fields before a new key matters. With m_confirma false, an unconfirmed close
    // discards the new batch, and emptying m_ocultos stops removals from the previous batch
    // filtering this one.
    m_confirma = false;
    m_ocultos.clear();
    try {
        m_chave = Repasses::reservarChave();
    } catch (const SqlError& e) {
        // A failed reservation leaves m_chave at 0. recarregarLista then clears the grid, and Mais
        // refuses to open the picker.
        m_chave = 0;
        showError(e.message());
    }
    recarregarLista();
}

void TFrmCadRepasse::recarregarLista()
{
    try {
        // A key of 0 or below has nothing to read, so the model is emptied instead of queried.
        if (m_chave > 0)
            m_lista->carregar(Repasses::itens(m_chave, m_ocultos));
        else
            m_lista->limpar();
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // This runs even after an error, so the selection and the minus button follow whatever the
    // model now holds.
    if (m_lista->rowCount() > 0)
        m_grade->selectRow(m_lista->rowCount() - 1);
    atualizarBotoes();
}

void TFrmCadRepasse::atualizarBotoes()
{
    btnMenos->setEnabled(m_lista->rowCount() > 0);
}

void TFrmCadRepasse::Mais()
{
    // A positive key is required. In "I" after a failed reservation, there is no batch for picked
    // items to go under.
    if (OP() == QLatin1String("V") || m_chave <= 0)
        return;
    // The picker receives the key, the journal (null outside "A") and a callback that reloads this
    // grid. The reload after openModal shows the list as it stands once the picker closes.
    TFrmRepassePedido picker(m_chave, m_diario.get(), [this] { recarregarLista(); }, this);
    openModal(&picker);
    recarregarLista();
}

void TFrmCadRepasse::Menos()
{
    if (OP() == QLatin1String("V"))
        return;
    const QModelIndex i = m_grade->currentIndex();
    // With no current cell, the last row is used. Example: 3 rows and no current index gives r =
    // 2. On an empty grid r becomes -1 and nothing happens.
    const int r = i.isValid() ? i.row() : m_lista->rowCount() - 1;
    if (r < 0)
        return;
    // Menos only hides the row: its key joins m_ocultos and the reload filters it out. Menos
    // itself writes nothing.
    m_ocultos << m_lista->inteiro(r, QStringLiteral("COD_GERAL_R_P"));
    recarregarLista();
    // This overrides recarregarLista's last-row selection to stay near the removed row. Example:
    // removing row 0 of 3 leaves 2 rows, and qMin(0, 1) selects row 0.
    if (m_lista->rowCount() > 0)
        m_grade->selectRow(qMin(r, m_lista->rowCount() - 1));
}

void TFrmCadRepasse::AbrirPedidos()
{
    abrirTela(QStringLiteral("TFrmPedidos"), this);
}

void TFrmCadRepasse::AbrirProdutos()
{
    abrirTela(QStringLiteral("TFrmProdutos"), this);
    // The list is read again after the products screen closes.
    recarregarLista();
}

void TFrmCadRepasse::AbrirConjuntos()
{
    abrirTela(QStringLiteral("TFrmConjuntos"), this);
    // The list is read again after the sets screen closes.
    recarregarLista();
}

void TFrmCadRepasse::Confirmar()
{
    // The empty check comes before the "V" check, so even a view of an empty batch shows this
    // message on btnMais.
    if (m_lista->rowCount() == 0) {
        falha(btnMais, QStringLiteral("Inclua os Produtos a Serem produzidos"));
        return;
    }
    if (OP() == QLatin1String("V"))
        return;
    if (OP() == QLatin1String("I")) {
        bool gravado = false;
        try {
            // m_ocultos goes along, so only the items still shown are confirmed. On false, the
            // list is reloaded and the empty-list message is shown.
            gravado = Repasses::confirmarNovo(m_chave, m_ocultos);
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (!gravado) {
            recarregarLista();
            falha(btnMais, QStringLiteral("Inclua os Produtos a Serem produzidos"));
            return;
        }
        // This must be true before concluir, so that descartar keeps this batch when the editor
        // closes. If another batch is started, armarNovo sets it back to false for the new key.
        m_confirma = true;
        if (askYesNo(QStringLiteral("Repasse Cadastrado com Sucesso! Deseja Cadastrar Outro?"))) {
            armarNovo();
            btnMais->setFocus();
            return;
        }
        concluir();
        return;
    }
    // 'A'
    bool gravado = false;
    try {
        gravado = Repasses::confirmarAlteracao(m_chave, m_ocultos);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (!gravado) {
        recarregarLista();
        falha(btnMais, QStringLiteral("Inclua os Produtos a Serem produzidos"));
        return;
    }
    m_confirma = true;
    // The journal is closed only after a successful write. Every earlier return leaves it to
    // descartar.
    encerrarDiario(m_diario.get());
    showMessage(QStringLiteral("Repasse Alterado com Sucesso!"));
    concluir();
}

void TFrmCadRepasse::done(int r)
{
    // Discarding happens before the base class closes the dialog. The flag then turns the
    // destructor's call into a no-op.
    descartar();
    EditForm::done(r);
}

// However the editor closes unconfirmed: a new batch leaves nothing under its key, an
// alteration takes out what it added; the journal rows of this session go.
void TFrmCadRepasse::descartar()
{
    if (m_descartado)
        return;
    m_descartado = true;
    // Passes whether OP() is "I", the confirm flag, the key and the journal (null outside "A"),
    // together with the two cleanup routines.
    descartarEdicao(OP() == QLatin1String("I"), m_confirma, m_chave, m_diario.get(),
                    [](int repasse) { Repasses::descartarItens(repasse); },
                    [](int repasse, const DiarioAlteracao& d) {
                        // Collects the id of every journal entry. Example: entries with ids 7 and
                        // 9 send the key and {7, 9} to removerItens.
                        QList<int> adicionados;
                        for (const EntradaDiario& e : d.entradas())
                            adicionados << e.id;
                        Repasses::removerItens(repasse, adicionados);
                    });
}
