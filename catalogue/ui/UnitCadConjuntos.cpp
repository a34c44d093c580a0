#include "UnitCadConjuntos.h"

#include "Dialogs.h"
#include "Helpers.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCorConjunto.h"
#include "UnitEstofadoConjunto.h"
#include "UnitProdutoConjunto.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

using namespace RegistroConjuntos;

namespace {

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    return b;
}

QLineEdit* caixa(QWidget* pai, const QString& nome, int tamanho, const QString& inicial = {})
{
    auto* e = new QLineEdit(inicial, pai);
    e->setObjectName(nome);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    return e;
}

// A whole number typed into a box; empty (or a lone sign) is 0.
int inteiroDaCaixa(const QLineEdit* e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

TFrmCadConjuntos::TFrmCadConjuntos(const QString& op, const LinhaConjunto& linha, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadConjuntos"), op, parent)
    , m_linha(linha)
{
    definirTitulos(tituloNovo, tituloAlterar, tituloVer);
    definirMenu(QStringLiteral("|| Confirmar Conjunto - (F10) ||"), QStringLiteral("|| Cancelar Conjunto - (F12) ||"));

    const bool novo = op == QLatin1String("I");
    int chave = linha.id;
    if (novo) {
        try {
            chave = reservarChave();
        } catch (const SqlError& e) {
            showError(e.message());
            chave = 0;
        }
    }
    m_edicao = std::make_unique<EdicaoComVinculos>(vinculosDoEditor(), novo, chave);

    montarCampos();

    if (novo) {
        QString aliquota = tParametros().text(QStringLiteral("ALIQUOTA_PADRAO")).trimmed();
        edtAliquota->setText(aliquota.isEmpty() ? QStringLiteral("II") : aliquota);
    } else {
        // The first stock row belongs to a new set only.
        lblSaldo->hide();
        edtSaldo->hide();
        edtEstoque->setReadOnly(true);
        edtDescricao->setText(linha.dados.descricao);
        edtValor->setValor(linha.dados.valorVenda);
        edtValorVarejo->setValor(linha.dados.valorVarejo);
        edtAvisar->setText(QString::number(linha.dados.avisar));
        edtReferencia->setText(linha.dados.referencia);
        edtAliquota->setText(linha.dados.sitTribut);
    }
    // The second stock figure (ESTOQUE) is for a user who may see it, as on the set list.
    edtEstoque->setVisible(Estoque::mostraGerencial());

    reabrirProdutos();
    reabrirCores();
    reabrirEstofados();
    finalizar();
    if (novo && chave == 0) {
        // Without a key nothing can be written.
        painelCampos()->setEnabled(false);
        botaoConfirmar()->setEnabled(false);
    }
    habilitarBotoes();
    edtDescricao->setFocus();
}

TFrmCadConjuntos::~TFrmCadConjuntos()
{
    // Destroyed without being closed: given up, like a Cancel.
    if (!m_fechado && m_edicao && chave() > 0) {
        try {
            m_edicao->cancelar();
        } catch (...) {
        }
    }
}

void TFrmCadConjuntos::montarCampos()
{
    QWidget* p = painelCampos();
    auto* form = new QFormLayout(p);

    lblCodigo = new QLabel(OP() == QLatin1String("I") ? QStringLiteral("O Código será Atribuído Automáticamente")
                                                      : QString::number(m_linha.id),
                           p);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    form->addRow(QStringLiteral("Código:"), lblCodigo);

    edtDescricao = caixa(p, QStringLiteral("edtDescricao"), 90);
    maiusculas(edtDescricao);
    connect(edtDescricao, &QLineEdit::editingFinished, this,
            [this] { edtDescricao->setText(qev::VerificaPolegada(edtDescricao->text())); });
    form->addRow(QStringLiteral("Descrição:"), edtDescricao);

    edtValor = new DinheiroEdit(p);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setMaxLength(18);
    edtValor->setText(QStringLiteral("0,00"));
    form->addRow(QStringLiteral("Valor do Atacado:  R$"), edtValor);

    edtValorVarejo = new DinheiroEdit(p);
    edtValorVarejo->setObjectName(QStringLiteral("edtValorVarejo"));
    edtValorVarejo->setMaxLength(18);
    edtValorVarejo->setText(QStringLiteral("0,00"));
    form->addRow(QStringLiteral("Valor do Varejo:  R$"), edtValorVarejo);

    edtAvisar = caixa(p, QStringLiteral("edtAvisar"), 10, QStringLiteral("0"));
    edtAvisar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtAvisar));
    connect(edtAvisar, &QLineEdit::editingFinished, this, [this] {
        if (edtAvisar->text().trimmed().isEmpty())
            edtAvisar->setText(QStringLiteral("0"));
    });
    form->addRow(QStringLiteral("Estoque Mínimo:"), edtAvisar);

    edtReferencia = caixa(p, QStringLiteral("edtReferencia"), 4, QStringLiteral("0000"));
    connect(edtReferencia, &QLineEdit::editingFinished, this,
            [this] { edtReferencia->setText(referenciaPadrao(edtReferencia->text())); });
    form->addRow(QStringLiteral("Referência:"), edtReferencia);

    edtAliquota = caixa(p, QStringLiteral("edtAliquota"), 2, QStringLiteral("II"));
    maiusculas(edtAliquota);
    connect(edtAliquota, &QLineEdit::editingFinished, this, [this] {
        if (edtAliquota->text().trimmed().isEmpty())
            edtAliquota->setText(QStringLiteral("II"));
    });
    form->addRow(QStringLiteral("Alíquota Tributária:"), edtAliquota);

    // "Estoque:" (SALDO of the first stock row) and, beside it without a caption, the second
    // figure (ESTOQUE), which follows every change of the first.
    const QRegularExpression inteiro(QStringLiteral("-?[0-9]{0,9}"));
    edtSaldo = caixa(p, QStringLiteral("edtSaldo"), 10, QStringLiteral("0"));
    edtSaldo->setValidator(new QRegularExpressionValidator(inteiro, edtSaldo));
    edtEstoque = caixa(p, QStringLiteral("edtEstoque"), 10, QStringLiteral("0"));
    edtEstoque->setValidator(new QRegularExpressionValidator(inteiro, edtEstoque));
    connect(edtSaldo, &QLineEdit::textChanged, edtEstoque, &QLineEdit::setText);
    lblSaldo = new QLabel(QStringLiteral("Estoque:"), p);
    lblSaldo->setObjectName(QStringLiteral("lblSaldo"));
    auto* estoques = new QHBoxLayout;
    estoques->addWidget(edtSaldo);
    estoques->addWidget(edtEstoque);
    estoques->addStretch();
    form->addRow(lblSaldo, estoques);

    // The composition, colours and fabric colours: outside the panel of boxes, so a set
    // being viewed can still be browsed; their buttons follow the mode.
    auto* listas = new QHBoxLayout;
    m_produtos = novaGrade(m_gProdutos, Vinculo::ProdutoConjunto, QStringLiteral("ID_PRODUTO"),
                           {{"ID_PRODUTO", "Código", ColunaGrade::Inteiro, 60},
                            {"DESCRICAO", "Descrição", ColunaGrade::Texto, 240},
                            {"DURACAO", "Uso", ColunaGrade::Inteiro, 50}},
                           QStringLiteral("DBGProdutos"), QStringLiteral("Produtos:"), QStringLiteral("btnMais"),
                           QStringLiteral("Adicionar Produto ao Conjunto"), QStringLiteral("btnMenos"),
                           QStringLiteral("Remover Produto do Conjunto"), listas)
                     .modelo;
    m_cores = novaGrade(m_gCores, Vinculo::CorConjunto, QStringLiteral("ID_COR"),
                        {{"ID_COR", "Código", ColunaGrade::Inteiro, 60},
                         {"COR", "Cor", ColunaGrade::Texto, 150},
                         {"SIGLA", "Sigla", ColunaGrade::Texto, 60}},
                        QStringLiteral("DBGCores"), QStringLiteral("Cor 1:"), QStringLiteral("btnMaisCor"),
                        QStringLiteral("Adicionar Cor ao Conjunto"), QStringLiteral("btnMenosCor"),
                        QStringLiteral("Remover Cor do Conjunto"), listas)
                  .modelo;
    m_estofados = novaGrade(m_gEstofados, Vinculo::EstofadoConjunto, QStringLiteral("ID_ESTOFADO"),
                            {{"ID_ESTOFADO", "Código", ColunaGrade::Inteiro, 60},
                             {"COR", "Cor", ColunaGrade::Texto, 150},
                             {"SIGLA", "Sigla", ColunaGrade::Texto, 60}},
                            QStringLiteral("DBGEstofados"), QStringLiteral("Cor 2:"), QStringLiteral("btnMaisEstofado"),
                            QStringLiteral("Adicionar Estofado ao Conjunto"), QStringLiteral("btnMenosEstofado"),
                            QStringLiteral("Remover Estofado do Conjunto"), listas)
                      .modelo;
    connect(m_gProdutos.mais, &QPushButton::clicked, this, &TFrmCadConjuntos::AdicionarProduto);
    connect(m_gProdutos.menos, &QPushButton::clicked, this, &TFrmCadConjuntos::RemoverProduto);
    connect(m_gCores.mais, &QPushButton::clicked, this, &TFrmCadConjuntos::AdicionarCor);
    connect(m_gCores.menos, &QPushButton::clicked, this, &TFrmCadConjuntos::RemoverCor);
    connect(m_gEstofados.mais, &QPushButton::clicked, this, &TFrmCadConjuntos::AdicionarEstofado);
    connect(m_gEstofados.menos, &QPushButton::clicked, this, &TFrmCadConjuntos::RemoverEstofado);
    // Between the panel of boxes and the Confirm / Cancel row.
    layoutPrincipal()->insertLayout(layoutPrincipal()->indexOf(painelCampos()) + 1, listas, 1);

    auto* consultas = new QHBoxLayout;
    JvXPButton4 = botao(this, QStringLiteral("JvXPButton4"), QStringLiteral("Produtos"));
    connect(JvXPButton4, &QPushButton::clicked, this, &TFrmCadConjuntos::Produtos);
    consultas->addWidget(JvXPButton4);
    consultas->addStretch();
    layoutPrincipal()->addLayout(consultas);

    auto* acao = new QAction(QStringLiteral("|| Produtos - (Ctrl + P) ||"), this);
    acao->setObjectName(QStringLiteral("actProdutos"));
    acao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(acao, &QAction::triggered, this, &TFrmCadConjuntos::Produtos);
    addAction(acao);
    if (auto* menu = findChild<QMenuBar*>(QStringLiteral("MainMenu1")))
        menu->addAction(acao);
    resize(900, 620);
}

TFrmCadConjuntos::Grade& TFrmCadConjuntos::novaGrade(Grade& g, Vinculo v, const QString& campoFilho,
                                                     const QList<ColunaGrade>& colunas, const QString& nomeGrade,
                                                     const QString& legenda, const QString& nomeMais,
                                                     const QString& textoMais, const QString& nomeMenos,
                                                     const QString& textoMenos, QBoxLayout* destino)
{
    g.vinculo = v;
    g.campoFilho = campoFilho;
    auto* col = new QVBoxLayout;
    auto* lbl = new QLabel(legenda, this);
    col->addWidget(lbl);
    g.modelo = new RowModel(this);
    g.modelo->setColunas(colunas);
    g.grade = new QTableView(this);
    g.grade->setObjectName(nomeGrade);
    g.grade->setModel(g.modelo);
    g.grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    g.grade->setSelectionMode(QAbstractItemView::SingleSelection);
    g.grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g.grade->verticalHeader()->hide();
    g.grade->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < colunas.size(); ++c)
        g.grade->setColumnWidth(c, colunas[c].largura);
    col->addWidget(g.grade, 1);
    auto* botoes = new QHBoxLayout;
    g.mais = botao(this, nomeMais, textoMais);
    g.menos = botao(this, nomeMenos, textoMenos);
    botoes->addWidget(g.mais);
    botoes->addWidget(g.menos);
    col->addLayout(botoes);
    destino->addLayout(col, v == Vinculo::ProdutoConjunto ? 2 : 1);
    return g;
}

int TFrmCadConjuntos::chave() const { return m_edicao->chave(); }

bool TFrmCadConjuntos::Confirma() const { return m_edicao->salvo(); }

bool TFrmCadConjuntos::podeAdicionar() const
{
    return OP() != QLatin1String("V") && chave() > 0;
}

void TFrmCadConjuntos::habilitarBotoes()
{
    const bool editavel = podeAdicionar();
    for (Grade* g : {&m_gProdutos, &m_gCores, &m_gEstofados}) {
        if (!g->mais || !g->modelo)
            continue;
        g->mais->setEnabled(editavel);
        g->menos->setEnabled(editavel && g->modelo->rowCount() > 0);
    }
}

void TFrmCadConjuntos::recarregar(Grade& g)
{
    // The grid stays on the same record across the reload.
    const QModelIndex atual = g.grade->currentIndex();
    const QString antes = atual.isValid() ? g.modelo->valor(atual.row(), g.campoFilho).toString() : QString();
    try {
        g.modelo->carregar(Vinculos::listar(g.vinculo, chave()));
    } catch (const SqlError& e) {
        showError(e.message());
        g.modelo->limpar();
    }
    const int r = g.modelo->linhaDaChave(g.campoFilho, antes);
    if (g.modelo->rowCount() > 0)
        g.grade->selectRow(r >= 0 ? r : 0);
    habilitarBotoes();
}

void TFrmCadConjuntos::reabrirProdutos() { recarregar(m_gProdutos); }
void TFrmCadConjuntos::reabrirCores() { recarregar(m_gCores); }
void TFrmCadConjuntos::reabrirEstofados() { recarregar(m_gEstofados); }

void TFrmCadConjuntos::remover(Grade& g)
{
    if (!g.menos->isEnabled())
        return;
    const QModelIndex atual = g.grade->currentIndex();
    if (!atual.isValid())
        return;
    // At once, from this set's key (the reserved one for a new set), and not journalled:
    // Cancel doesn't bring it back.
    try {
        Vinculos::remover(g.vinculo, chave(), g.modelo->inteiro(atual.row(), g.campoFilho));
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    recarregar(g);
}

void TFrmCadConjuntos::AdicionarProduto()
{
    if (!m_gProdutos.mais->isEnabled() || !podeAdicionar())
        return;
    TFrmProdutoConjunto picker(m_edicao->dono([this] { reabrirProdutos(); }), this);
    openModal(&picker);
}

void TFrmCadConjuntos::RemoverProduto() { remover(m_gProdutos); }

void TFrmCadConjuntos::AdicionarCor()
{
    if (!m_gCores.mais->isEnabled() || !podeAdicionar())
        return;
    TFrmCorConjunto picker(m_edicao->dono([this] { reabrirCores(); }), this);
    openModal(&picker);
}

void TFrmCadConjuntos::RemoverCor() { remover(m_gCores); }

void TFrmCadConjuntos::AdicionarEstofado()
{
    if (!m_gEstofados.mais->isEnabled() || !podeAdicionar())
        return;
    TFrmEstofadoConjunto picker(m_edicao->dono([this] { reabrirEstofados(); }), this);
    openModal(&picker);
}

void TFrmCadConjuntos::RemoverEstofado() { remover(m_gEstofados); }

void TFrmCadConjuntos::Produtos()
{
    abrirTela(QStringLiteral("TFrmProdutos"), this);
    reabrirProdutos();
}

void TFrmCadConjuntos::novaChave()
{
    m_edicao->proximoNovo(reservarChave());
    reabrirProdutos();
    reabrirCores();
    reabrirEstofados();
    edtDescricao->clear();
    edtValor->setText(QStringLiteral("0,00"));
    edtValorVarejo->setText(QStringLiteral("0,00"));
    edtAvisar->setText(QStringLiteral("0"));
    edtReferencia->setText(QStringLiteral("0000"));
    edtDescricao->setFocus();
}

void TFrmCadConjuntos::Confirmar()
{
    const QString descricao = qev::VerificaPolegada(edtDescricao->text().trimmed().toUpper());
    if (descricao.isEmpty()) {
        falha(edtDescricao, descricaoInvalida);
        return;
    }
    const std::optional<Money> atacado = edtValor->text().trimmed().isEmpty() ? std::nullopt : edtValor->valor();
    if (!atacado) {
        falha(edtValor, atacadoInvalido);
        return;
    }
    const std::optional<Money> varejo = edtValorVarejo->text().trimmed().isEmpty() ? std::nullopt : edtValorVarejo->valor();
    if (!varejo) {
        falha(edtValorVarejo, varejoInvalido);
        return;
    }
    const bool incluindo = OP() == QLatin1String("I");
    try {
        if ((incluindo || descricao != m_linha.dados.descricao) && descricaoExiste(descricao)) {
            falha(edtDescricao, duplicado);
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    edtDescricao->setText(descricao);
    DadosConjunto d;
    d.descricao = descricao;
    d.valorVenda = atacado->rounded(2);
    d.valorVarejo = varejo->rounded(2);
    d.avisar = inteiroDaCaixa(edtAvisar);
    d.referencia = referenciaPadrao(edtReferencia->text());
    const QString aliquota = edtAliquota->text().trimmed().toUpper();
    d.sitTribut = aliquota.isEmpty() ? QStringLiteral("II") : aliquota;

    if (incluindo) {
        const int k = chave();
        if (!gravar([&] { incluir(k, d, inteiroDaCaixa(edtSaldo), inteiroDaCaixa(edtEstoque)); }))
            return;
        m_edicao->marcarSalvo();
        ++m_incluidos;
        m_ultimoIncluido = k;
        if (askYesNo(cadastrado)) {
            try {
                novaChave();
                return;
            } catch (const SqlError& e) {
                showError(e.message());
            }
        }
        concluir();
    } else {
        if (!gravar([&] { alterar(chave(), d); }))
            return;
        showMessage(alterado);
        concluir();
    }
}

void TFrmCadConjuntos::reject()
{
    // Without a key nothing was written (and nothing must be undone under key 0).
    if (!m_fechado && chave() > 0) {
        try {
            m_edicao->cancelar();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::reject();
}

void TFrmCadConjuntos::done(int r)
{
    if (!m_fechado) {
        m_fechado = true;
        try {
            m_edicao->encerrar();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::done(r);
}
