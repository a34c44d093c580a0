/*
 * Builds the product and set report screens on one shared form. The constructor lays out the
 * filter group and the stock-mode colour panel, taking texts and object names per Tipo from a
 * static table, and the checkbox slots keep the two filters exclusive and switch between filter
 * mode and colour mode. montarLista reads the widgets once and returns a lambda that holds only
 * copied values; that lambda later queries m.db and fills the report. TFrmRelProdutos adds the
 * stock valuation report and hides colour mode when products are counted in boxes.
 */
#include "UnitRelProdutos.h"

#include "Dialogs.h"
#include "Telas.h"
#include "UnitRelConjuntos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace RelatoriosCatalogo;

namespace {

// The texts that differ between the product and the set screen.
struct Textos {
    // Field order follows the brace lists in textos(); the last three are object names for the
    // combos and the line edit, not visible text.
    QString predefinidos, palavras, todos, item, semFiltro, titulo, valor1, valor2, total;
    QString cbItem, edtFiltro, cbItemCor;
};

// Both tables are function-local statics built on the first call, so the returned reference
// outlives the call and can be used inside the report lambda; any Tipo other than Produto gets the
// set texts.
const Textos& textos(Tipo tipo)
{
    static const Textos produto{
        QStringLiteral("Produtos Pré-definidos"),
        QStringLiteral("Produtos com a(s) Palavra(s) (Separe com \" / \")"),
        QStringLiteral("T O D O S   O S   P R O D U T O S"),
        QStringLiteral("Produto:"),
        QStringLiteral("Nenhuma Opção de Filtragem Selecionada, Será Impresso o Relatório de Todos os Produtos!"),
        QStringLiteral("Relatório de Produtos"),
        QStringLiteral("VALOR VENDA 1 R$"),
        QStringLiteral("VALOR VENDA 2 R$"),
        QStringLiteral("TOTAL DE PRODUTOS: "),
        QStringLiteral("cbProduto"),
        QStringLiteral("edtProdutosFiltro"),
        QStringLiteral("cbProd")};
    static const Textos conjunto{
        QStringLiteral("Conjuntos Pré-definidos"),
        QStringLiteral("Conjuntos com a(s) Palavra(s) (Separe com \" / \")"),
        QStringLiteral("T O D O S   O S   C O N J U N T O S"),
        QStringLiteral("Conjunto:"),
        QStringLiteral("Nenhuma Opção de Filtragem Selecionada, Será Impresso o Relatório de Todos os Conjuntos!"),
        QStringLiteral("Relatório de Conjuntos"),
        QStringLiteral("VALOR ATACADO R$"),
        QStringLiteral("VALOR VAREJO R$"),
        QStringLiteral("TOTAL DE CONJUNTOS: "),
        QStringLiteral("cbConjuntos"),
        QStringLiteral("edtConjuntosFiltro"),
        QStringLiteral("cbConj")};
    return tipo == Tipo::Produto ? produto : conjunto;
}

// A look-up combo: its empty entry first (no key), then the options.
void preencher(QComboBox* cb, const QString& vazio, const QList<Opcao>& opcoes)
{
    // Clearing first lets this be called again: the result is always the empty entry at index 0
    // with a null key, then one entry per option with its id; an empty list leaves only the empty
    // entry.
    cb->clear();
    cb->addItem(vazio, QVariant());
    for (const Opcao& o : opcoes)
        cb->addItem(o.texto, o.id);
}

std::optional<int> escolhido(const QComboBox* cb)
{
    // Index 0 is the empty entry and -1 means nothing is selected, so both give no key; index 2
    // gives the id of the second option.
    if (cb->currentIndex() <= 0)
        return std::nullopt;
    return cb->currentData().toInt();
}

const QString todas = QStringLiteral("T O D A S");
const QString todosCurto = QStringLiteral("T O D O S");

} // namespace

// ---------------------------------------------------------------------------------------
// The shared screen

RelatorioCatalogoForm::RelatorioCatalogoForm(Tipo tipo, const QString& nome, const QString& titulo, const QString& topico,
                                             QWidget* parent)
    : ReportForm(nome, titulo, topico, parent)
    , m_tipo(tipo)
{
    const Textos& t = textos(tipo);
    // This must stay a QVBoxLayout: TFrmRelProdutos casts painelOpcoes()->layout() back to it to
    // append its own checkbox.
    auto* l = new QVBoxLayout(painelOpcoes());

    gbFiltros = new QGroupBox(QStringLiteral("Filtros"), painelOpcoes());
    gbFiltros->setObjectName(QStringLiteral("gbFiltros"));
    auto* lf = new QVBoxLayout(gbFiltros);
    chkFiltro1 = new QCheckBox(t.predefinidos, gbFiltros);
    chkFiltro1->setObjectName(QStringLiteral("chkFiltro1"));
    cbItem = new QComboBox(gbFiltros);
    cbItem->setObjectName(t.cbItem);
    cbItem->setEnabled(false);
    chkFiltro2 = new QCheckBox(t.palavras, gbFiltros);
    chkFiltro2->setObjectName(QStringLiteral("chkFiltro2"));
    edtFiltro = new QLineEdit(gbFiltros);
    edtFiltro->setObjectName(t.edtFiltro);
    edtFiltro->setEnabled(false);
    lf->addWidget(chkFiltro1);
    lf->addWidget(cbItem);
    lf->addWidget(chkFiltro2);
    lf->addWidget(edtFiltro);
    l->addWidget(gbFiltros);

    chkModoEstoque = new QCheckBox(QStringLiteral("Trabalhar no Modelo (\"Controle de Estoque\")"), painelOpcoes());
    chkModoEstoque->setObjectName(QStringLiteral("chkModoEstoque"));
    l->addWidget(chkModoEstoque);

    PanelCores = new QFrame(painelOpcoes());
    PanelCores->setObjectName(QStringLiteral("PanelCores"));
    PanelCores->setFrameShape(QFrame::StyledPanel);
    PanelCores->setEnabled(false);
    auto* lc = new QGridLayout(PanelCores);
    cbCor = new QComboBox(PanelCores);
    cbCor->setObjectName(QStringLiteral("cbCor"));
    cbEstofado = new QComboBox(PanelCores);
    cbEstofado->setObjectName(QStringLiteral("cbEstofado"));
    cbItemCor = new QComboBox(PanelCores);
    cbItemCor->setObjectName(t.cbItemCor);
    // Closed look-ups show only their empty entries.
    cbCor->addItem(todas, QVariant());
    cbEstofado->addItem(todas, QVariant());
    cbItemCor->addItem(todosCurto, QVariant());
    lc->addWidget(new QLabel(QStringLiteral("Cor 1:"), PanelCores), 0, 0);
    lc->addWidget(cbCor, 0, 1);
    lc->addWidget(new QLabel(QStringLiteral("Cor 2:"), PanelCores), 1, 0);
    lc->addWidget(cbEstofado, 1, 1);
    lc->addWidget(new QLabel(t.item, PanelCores), 2, 0);
    lc->addWidget(cbItemCor, 2, 1);
    lc->setColumnStretch(1, 1);
    l->addWidget(PanelCores);

    // toggled also fires on setChecked, so when filtro1 unticks chkFiltro2 it runs filtro2(false),
    // which disables the words box.
    connect(chkFiltro1, &QCheckBox::toggled, this, &RelatorioCatalogoForm::filtro1);
    connect(chkFiltro2, &QCheckBox::toggled, this, &RelatorioCatalogoForm::filtro2);
    connect(chkModoEstoque, &QCheckBox::toggled, this, &RelatorioCatalogoForm::modoEstoque);
    for (QWidget* w : {static_cast<QWidget*>(cbItem), static_cast<QWidget*>(edtFiltro), static_cast<QWidget*>(cbCor),
                       static_cast<QWidget*>(cbEstofado), static_cast<QWidget*>(cbItemCor)})
        imprimirComEnter(w);
}

// Serves both as the item combo's empty entry and as the words-box text that montarLista reads as
// no filter.
QString RelatorioCatalogoForm::todos() const
{
    return textos(m_tipo).todos;
}

void RelatorioCatalogoForm::showEvent(QShowEvent* e)
{
    ReportForm::showEvent(e);
    // Items load on the first show, not in the constructor; a count of zero means not loaded yet,
    // and because abrirItens clears the combo on a database error, the next show tries again.
    if (cbItem->count() == 0)
        abrirItens();
}

void RelatorioCatalogoForm::abrirItens()
{
    try {
        preencher(cbItem, todos(), itens(m_tipo));
    } catch (const SqlError& err) {
        cbItem->clear();
        showError(err.message());
    }
}

void RelatorioCatalogoForm::filtro1(bool marcado)
{
    // Unticking leaves the other box alone, so both can be clear at once; montarLista then shows a
    // message and prints everything.
    if (marcado)
        chkFiltro2->setChecked(false);
    cbItem->setEnabled(marcado);
    if (marcado)
        cbItem->setFocus();
}

void RelatorioCatalogoForm::filtro2(bool marcado)
{
    if (marcado)
        chkFiltro1->setChecked(false);
    edtFiltro->setEnabled(marcado);
    if (marcado)
        edtFiltro->setFocus();
}

void RelatorioCatalogoForm::modoEstoque(bool marcado)
{
    // Entering stock mode disables the plain filters and fills the three look-ups from the
    // database. Leaving it empties them back to their single empty entries and re-ticks
    // chkFiltro1, which through filtro1 unticks the words filter and enables the item combo.
    if (marcado) {
        PanelCores->setEnabled(true);
        gbFiltros->setEnabled(false);
        try {
            preencher(cbCor, todas, cores());
            preencher(cbEstofado, todas, estofados());
            preencher(cbItemCor, todosCurto, itens(m_tipo));
        } catch (const SqlError& err) {
            showError(err.message());
        }
        cbCor->setCurrentIndex(0);
        cbEstofado->setCurrentIndex(0);
        cbItemCor->setCurrentIndex(0);
        cbItemCor->setFocus();
    } else {
        preencher(cbCor, todas, {});
        preencher(cbEstofado, todas, {});
        preencher(cbItemCor, todosCurto, {});
        PanelCores->setEnabled(false);
        gbFiltros->setEnabled(true);
        chkFiltro1->setChecked(true);
    }
}

// All screen state is read here and copied into the lambda's captures; the lambda runs later
// against m.db without touching the widgets.
ReportForm::Montador RelatorioCatalogoForm::montarLista()
{
    const Tipo tipo = m_tipo;
    QString filtro = todos();
    std::optional<FiltroCores> cores;
    std::optional<int> id;
    CondicaoSql palavras;
    // Stock mode wins over the filter boxes: each of the three look-ups adds an optional key, and
    // the item look-up's text becomes the heading filter. For example, index 0 gives no item key
    // and the heading "T O D O S".
    if (chkModoEstoque->isChecked()) {
        FiltroCores f;
        f.item = escolhido(cbItemCor);
        f.cor = escolhido(cbCor);
        f.estofado = escolhido(cbEstofado);
        filtro = cbItemCor->currentText();
        cores = f;
    } else {
        if (chkFiltro1->isChecked()) {
            id = escolhido(cbItem);
            filtro = cbItem->currentText();
        } else if (chkFiltro2->isChecked()) {
            // An empty box is given the "everything" text, which then reads as no filter
            // on the next printing too.
            if (edtFiltro->text().trimmed().isEmpty())
                edtFiltro->setText(todos());
            // Only words other than the everything-text become a condition on DESCRICAO; otherwise
            // palavras stays default-constructed.
            if (edtFiltro->text() != todos())
                palavras = FormataConsultaMutipla(edtFiltro->text(), QStringLiteral("DESCRICAO"));
            filtro = edtFiltro->text();
        } else {
            // With neither filter ticked, the message is shown, yet the report is still built with
            // no filter.
            showMessage(textos(m_tipo).semFiltro);
        }
    }
    return [tipo, filtro, cores, id, palavras](ReportContent& r, Montagem& m) {
        const Textos& t = textos(tipo);
        // A set cores marks stock mode and goes to listaPorCores; otherwise listaSimples gets the
        // id and the word condition, either of which may be empty.
        const QList<LinhaCatalogo> linhas = cores ? listaPorCores(tipo, *cores, m.db) : listaSimples(tipo, id, palavras, m.db);
        m.cabecalho(r, t.titulo, QStringLiteral("Filtro: ") + filtro);
        r.columns = {{QStringLiteral("CÓDIGO"), 1, Qt::AlignLeft},
                     {QStringLiteral("DESCRIÇÃO"), 5, Qt::AlignLeft},
                     {t.valor1, 1.8, Qt::AlignRight},
                     {t.valor2, 1.8, Qt::AlignRight},
                     {QStringLiteral("COR 1"), 1.7, Qt::AlignLeft},
                     {QStringLiteral("COR 2"), 1.7, Qt::AlignLeft}};
        for (const LinhaCatalogo& l : linhas)
            r.addDetail({l.codigo(tipo), l.descricao, l.valor1.format(), l.valor2.format(), l.cor1, l.cor2});
        // The total is the detail count after the loop. True is returned even with no lines, which
        // gives a header and a zero total.
        r.summary = {t.total + QString::number(r.detailCount())};
        return true;
    };
}

// ---------------------------------------------------------------------------------------
// Products

TFrmRelProdutos::TFrmRelProdutos(QWidget* parent)
    : RelatorioCatalogoForm(Tipo::Produto, QStringLiteral("FrmRelProdutos"), QStringLiteral("Relatório - Produtos"),
                            QStringLiteral("Produtos"), parent)
{
    // Added after the shared widgets, then a stretch pushes the options to the top; finalizar is
    // called only once every option widget exists.
    chkValoracao = new QCheckBox(QStringLiteral("Valoração do Estoque"), painelOpcoes());
    chkValoracao->setObjectName(QStringLiteral("chkValoracao"));
    static_cast<QVBoxLayout*>(painelOpcoes()->layout())->addWidget(chkValoracao);
    static_cast<QVBoxLayout*>(painelOpcoes()->layout())->addStretch();
    finalizar();
}

void TFrmRelProdutos::showEvent(QShowEvent* e)
{
    RelatorioCatalogoForm::showEvent(e);
    // The box-unit check runs on the first show only; the flag is set before the query, so a
    // failed query is not retried.
    if (m_ajustada)
        return;
    m_ajustada = true;
    try {
        // Products counted in boxes: no colour/fabric form, and the screen is narrowed so
        // that the colour panel is out of view.
        if (unidadesCaixa()) {
            chkModoEstoque->hide();
            PanelCores->hide();
            painelOpcoes()->setFixedWidth(390);
            setFixedWidth(420);
        }
    } catch (const SqlError& err) {
        showError(err.message());
    }
}

ReportForm::Montador TFrmRelProdutos::montar()
{
    // Valuation reads no screen state, so the static function itself is the Montador.
    if (chkValoracao->isChecked())
        return montarValoracao;
    return montarLista();
}

bool TFrmRelProdutos::montarValoracao(ReportContent& r, Montagem& m)
{
    // Groups and totals come ready from valoracao, and this only lays them out: per product a
    // group header, its lines and three footers, then the grand totals as the summary.
    const Valoracao v = valoracao(m.db);
    m.cabecalho(r, QStringLiteral("Relatório de Valoração de Estoque"), QString());
    r.columns = {{QStringLiteral("Un. Medida"), 1, Qt::AlignLeft},
                 {QStringLiteral("Estoque"), 1, Qt::AlignRight},
                 {QStringLiteral("Gerencial"), 1, Qt::AlignRight},
                 {QStringLiteral("Valor Custo"), 1.4, Qt::AlignRight},
                 {QStringLiteral("Valor Venda 1"), 1.4, Qt::AlignRight},
                 {QStringLiteral("Valor Venda 2"), 1.4, Qt::AlignRight}};
    for (const GrupoValoracao& g : v.grupos) {
        r.addGroupHeader(QStringLiteral("Produto: ") + g.produto());
        for (const LinhaValoracao& l : g.linhas)
            r.addDetail({l.unMedida, QString::number(l.estoque), QString::number(l.saldo), l.custo.format(),
                         l.valorVenda.format(), l.valorVarejo.format()});
        r.addGroupFooter(QStringLiteral("TOTAL EM CUSTO: ") + g.totalCusto.format());
        r.addGroupFooter(QStringLiteral("PREVISÃO VALOR VENDA 1: ") + g.totalVenda1.format());
        r.addGroupFooter(QStringLiteral("PREVISÃO VALOR VENDA 2: ") + g.totalVenda2.format());
    }
    r.summary = {QStringLiteral("TOTAL GERAL"),
                 QStringLiteral("TOTAL EM CUSTO: ") + v.totalCusto.format(),
                 QStringLiteral("PREVISÃO VALOR VENDA 1: ") + v.totalVenda1.format(),
                 QStringLiteral("PREVISÃO VALOR VENDA 2: ") + v.totalVenda2.format()};
    return true;
}

void registrarTelasRelCatalogo()
{
    // Each name maps to a factory that creates a new screen under the given parent.
    registrarTela(QStringLiteral("TFrmRelProdutos"), [](QWidget* p) { return new TFrmRelProdutos(p); });
    registrarTela(QStringLiteral("TFrmRelConjuntos"), [](QWidget* p) { return new TFrmRelConjuntos(p); });
}
