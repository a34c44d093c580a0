#include "UnitCadProdutos.h"

#include "Dialogs.h"
#include "Estoque.h"
#include "EtiquetaCodigoBarras.h"
#include "Helpers.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "UnitCorProduto.h"
#include "UnitEstofadoProduto.h"
#include "UnitMateria.h"
#include "UnitMateriaProduto.h"
#include "WidgetDialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton* botao(QWidget* pai, const QString& nome, const QString& texto, const QString& dica = {})
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    b->setAutoDefault(false);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

QTableView* grade(QWidget* pai, const QString& nome, RowModel* modelo)
{
    auto* g = new QTableView(pai);
    g->setObjectName(nome);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    for (int c = 0; c < modelo->colunas().size(); ++c)
        g->setColumnWidth(c, modelo->colunas()[c].largura);
    return g;
}

QLineEdit* caixa(QWidget* pai, const QString& nome, int tamanho, const QString& padrao = {})
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (tamanho > 0)
        e->setMaxLength(tamanho);
    e->setText(padrao);
    return e;
}

void validador(QLineEdit* e, const QString& padrao)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
}

QString invalido(const QString& texto, const QString& campo)
{
    return QStringLiteral("'%1' não é um valor válido para %2!").arg(texto, campo);
}

} // namespace

TFrmCadProdutos::TFrmCadProdutos(const QString& op, const LinhaProduto& linha, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadProdutos"), op, parent)
    , m_linha(linha)
{
    definirTitulos(QStringLiteral("Novo Produto"), QStringLiteral("Alterar Produto"), QStringLiteral("Ver Produto"));
    definirMenu(QStringLiteral("|| Confirmar Produto - (F10) ||"), QStringLiteral("|| Cancelar Produto - (F12) ||"));

    const bool novo = op == QLatin1String("I");
    int chave = linha.id;
    if (novo) {
        try {
            chave = Produtos::reservarChave();
        } catch (const SqlError& e) {
            showError(e.message());
            chave = 0;
        }
    }
    m_edicao = std::make_unique<EdicaoComVinculos>(
        QList<Vinculo>{Vinculo::CorProduto, Vinculo::EstofadoProduto, Vinculo::MateriaProduto}, novo, chave);

    montarCampos();
    if (novo) {
        const QString aliquota = tParametros().text(QStringLiteral("ALIQUOTA_PADRAO")).trimmed();
        edtAliquota->setText(Produtos::normalizarAliquota(aliquota));
    } else {
        preencher(linha);
    }
    aplicarParametros();
    reabrirMaterias();
    reabrirCores();
    reabrirEstofados();
    finalizar();
    if (novo && chave == 0) {
        // Without a key nothing can be written.
        painelCampos()->setEnabled(false);
        botaoConfirmar()->setEnabled(false);
    }
    edtDescricao->setFocus();
}

TFrmCadProdutos::~TFrmCadProdutos()
{
    // Destroyed without being closed: given up, like a Cancel.
    if (!m_fechado && m_edicao) {
        try {
            m_edicao->cancelar();
            m_edicao->encerrar();
        } catch (...) {
        }
    }
}

void TFrmCadProdutos::montarCampos()
{
    QWidget* p = painelCampos();
    auto* vl = new QVBoxLayout(p);

    lblCodigo = new QLabel(OP() == QLatin1String("I") ? QStringLiteral("O Código será Atribuído Automáticamente")
                                                      : QStringLiteral("Código: ") + QString::number(m_linha.id),
                           p);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    vl->addWidget(lblCodigo);

    auto* g = new QGridLayout;
    auto rotulo = [&](const QString& texto, const QString& nome = {}) {
        auto* l = new QLabel(texto, p);
        if (!nome.isEmpty())
            l->setObjectName(nome);
        return l;
    };

    edtDescricao = caixa(p, QStringLiteral("edtDescricao"), 90);
    maiusculas(edtDescricao);
    g->addWidget(rotulo(QStringLiteral("Descrição:")), 0, 0);
    g->addWidget(edtDescricao, 0, 1, 1, 5);

    edtReferencia = caixa(p, QStringLiteral("edtReferencia"), 4, QStringLiteral("0000"));
    g->addWidget(rotulo(QStringLiteral("Referência:")), 1, 0);
    g->addWidget(edtReferencia, 1, 1);

    lblQtdCaixa = rotulo(QStringLiteral("Qtd. por Caixa:"), QStringLiteral("lblQtdCaixa"));
    edtQtdCaixa = caixa(p, QStringLiteral("edtQtdCaixa"), 4, QStringLiteral("0"));
    validador(edtQtdCaixa, QStringLiteral("[0-9]{0,4}"));
    g->addWidget(lblQtdCaixa, 1, 2);
    g->addWidget(edtQtdCaixa, 1, 3);

    edtAvisar = caixa(p, QStringLiteral("edtAvisar"), 8, QStringLiteral("0"));
    validador(edtAvisar, QStringLiteral("[0-9]{0,8}"));
    g->addWidget(rotulo(QStringLiteral("Estoque Mínimo:")), 1, 4);
    g->addWidget(edtAvisar, 1, 5);

    auto dinheiro = [&](const QString& nome) {
        auto* e = new DinheiroEdit(p);
        e->setObjectName(nome);
        e->setMaxLength(18);
        e->setText(QStringLiteral("0,00"));
        return e;
    };
    edtCusto = dinheiro(QStringLiteral("edtCusto"));
    g->addWidget(rotulo(QStringLiteral("Custo Un.:  R$")), 2, 0);
    g->addWidget(edtCusto, 2, 1);
    edtValor = dinheiro(QStringLiteral("edtValor"));
    g->addWidget(rotulo(QStringLiteral("Valor Venda 1:  R$")), 2, 2);
    g->addWidget(edtValor, 2, 3);
    edtValorVarejo = dinheiro(QStringLiteral("edtValorVarejo"));
    g->addWidget(rotulo(QStringLiteral("Valor Venda 2:  R$")), 2, 4);
    g->addWidget(edtValorVarejo, 2, 5);

    edtAliquota = caixa(p, QStringLiteral("edtAliquota"), 2, QStringLiteral("II"));
    maiusculas(edtAliquota);
    g->addWidget(rotulo(QStringLiteral("Alíq. Tributária:")), 3, 0);
    g->addWidget(edtAliquota, 3, 1);

    const QString numeroEstoque = QStringLiteral("[0-9.,/-]{0,12}");
    edtSaldo = caixa(p, QStringLiteral("edtSaldo"), 12, QStringLiteral("0"));
    validador(edtSaldo, numeroEstoque);
    edtSaldo->setAlignment(Qt::AlignRight);
    g->addWidget(rotulo(QStringLiteral("Estoque:"), QStringLiteral("lblSaldo")), 3, 2);
    g->addWidget(edtSaldo, 3, 3);

    edtUnMedida = caixa(p, QStringLiteral("edtUnMedida"), 10, QStringLiteral("UN"));
    maiusculas(edtUnMedida);
    g->addWidget(rotulo(QStringLiteral("Un. Medida:")), 3, 4);
    g->addWidget(edtUnMedida, 3, 5);

    lblEstoque = rotulo(QStringLiteral("Gerencial:"), QStringLiteral("lblEstoque"));
    edtEstoque = caixa(p, QStringLiteral("edtEstoque"), 12, QStringLiteral("0"));
    validador(edtEstoque, numeroEstoque);
    edtEstoque->setAlignment(Qt::AlignRight);
    g->addWidget(lblEstoque, 4, 2);
    g->addWidget(edtEstoque, 4, 3);

    chkMacarrao = new QCheckBox(QStringLiteral("Cadeira de Macarrão"), p);
    chkMacarrao->setObjectName(QStringLiteral("chkMacarrao"));
    g->addWidget(chkMacarrao, 4, 0, 1, 2);
    pnlRoy = new QFrame(p);
    pnlRoy->setObjectName(QStringLiteral("pnlRoy"));
    auto* rl = new QHBoxLayout(pnlRoy);
    rl->setContentsMargins(0, 0, 0, 0);
    chkRoy = new QCheckBox(QStringLiteral("Pagar Royalties"), pnlRoy);
    chkRoy->setObjectName(QStringLiteral("chkRoy"));
    rl->addWidget(chkRoy);
    g->addWidget(pnlRoy, 4, 4, 1, 2);
    vl->addLayout(g);

    // Every change of "Estoque:" goes at once into "Gerencial:".
    connect(edtSaldo, &QLineEdit::textEdited, edtEstoque, &QLineEdit::setText);
    for (QLineEdit* e : {edtDescricao, edtReferencia, edtAliquota, edtUnMedida, edtSaldo})
        e->installEventFilter(this);

    // The links: raw materials, colours ("Cor 1"), fabric colours ("Cor 2").
    pnlVinculos = new QFrame(p);
    pnlVinculos->setObjectName(QStringLiteral("pnlVinculos"));
    auto* hl = new QHBoxLayout(pnlVinculos);
    hl->setContentsMargins(0, 0, 0, 0);
    auto secao = [&](const QString& titulo, const QString& nomeRotulo, QTableView* gradeSecao, QPushButton* mais,
                     QPushButton* menos) {
        auto* col = new QVBoxLayout;
        auto* l = new QLabel(titulo, pnlVinculos);
        l->setObjectName(nomeRotulo);
        col->addWidget(l);
        col->addWidget(gradeSecao, 1);
        auto* b = new QHBoxLayout;
        b->addWidget(mais);
        b->addWidget(menos);
        b->addStretch();
        col->addLayout(b);
        hl->addLayout(col, 1);
    };

    m_materias = new RowModel(this);
    m_materias->setColunas({{"ID_MATERIA", "Código", ColunaGrade::Inteiro, 55},
                            {"DESCRICAO", "Descrição", ColunaGrade::Texto, 170},
                            {"DURACAO", "Uso Fab.", ColunaGrade::Quantidade, 70},
                            {"UN_MEDIDA", "UN. Medida", ColunaGrade::Texto, 70}});
    DBGProdutos = grade(pnlVinculos, QStringLiteral("DBGProdutos"), m_materias);
    btnMais = botao(pnlVinculos, QStringLiteral("btnMais"), QStringLiteral("+"), QStringLiteral("Adicionar Matéria-Prima"));
    btnMenos = botao(pnlVinculos, QStringLiteral("btnMenos"), QStringLiteral("-"), QStringLiteral("Remover Matéria-Prima"));
    secao(QStringLiteral("Matérias-Primas Utilizadas:"), QStringLiteral("lblMaterias"), DBGProdutos, btnMais, btnMenos);

    m_cores = new RowModel(this);
    m_cores->setColunas({{"ID_COR", "Código", ColunaGrade::Inteiro, 55},
                         {"COR", "Cor", ColunaGrade::Texto, 130},
                         {"SIGLA", "Sigla", ColunaGrade::Texto, 60}});
    DBGCores = grade(pnlVinculos, QStringLiteral("DBGCores"), m_cores);
    btnMaisCor = botao(pnlVinculos, QStringLiteral("btnMaisCor"), QStringLiteral("+"), QStringLiteral("Adicionar Cor"));
    btnMenosCor = botao(pnlVinculos, QStringLiteral("btnMenosCor"), QStringLiteral("-"), QStringLiteral("Remover Cor"));
    secao(QStringLiteral("Cores (Cor 1):"), QStringLiteral("lblCores"), DBGCores, btnMaisCor, btnMenosCor);

    m_estofados = new RowModel(this);
    m_estofados->setColunas({{"ID_ESTOFADO", "Código", ColunaGrade::Inteiro, 55},
                             {"COR", "Cor", ColunaGrade::Texto, 130},
                             {"SIGLA", "Sigla", ColunaGrade::Texto, 60}});
    DBGEstofados = grade(pnlVinculos, QStringLiteral("DBGEstofados"), m_estofados);
    btnMaisEstofado = botao(pnlVinculos, QStringLiteral("btnMaisEstofado"), QStringLiteral("+"), QStringLiteral("Adicionar Estofado"));
    btnMenosEstofado = botao(pnlVinculos, QStringLiteral("btnMenosEstofado"), QStringLiteral("-"), QStringLiteral("Remover Estofado"));
    secao(QStringLiteral("Estofados (Cor 2):"), QStringLiteral("lblEstofados"), DBGEstofados, btnMaisEstofado, btnMenosEstofado);
    vl->addWidget(pnlVinculos, 1);

    connect(btnMais, &QPushButton::clicked, this, &TFrmCadProdutos::AdicionarMateria);
    connect(btnMenos, &QPushButton::clicked, this, &TFrmCadProdutos::RemoverMateria);
    connect(btnMaisCor, &QPushButton::clicked, this, &TFrmCadProdutos::AdicionarCor);
    connect(btnMenosCor, &QPushButton::clicked, this, &TFrmCadProdutos::RemoverCor);
    connect(btnMaisEstofado, &QPushButton::clicked, this, &TFrmCadProdutos::AdicionarEstofado);
    connect(btnMenosEstofado, &QPushButton::clicked, this, &TFrmCadProdutos::RemoverEstofado);

    // Outside the fields panel: usable in every mode.
    auto* externos = new QHBoxLayout;
    JvXPButton4 = botao(this, QStringLiteral("JvXPButton4"), QStringLiteral("Matéria-Prima"));
    JvXPButton1 = botao(this, QStringLiteral("JvXPButton1"), QStringLiteral("Código de Barras"));
    connect(JvXPButton4, &QPushButton::clicked, this, &TFrmCadProdutos::MateriaPrima);
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmCadProdutos::CodigoBarras);
    externos->addWidget(JvXPButton4);
    externos->addWidget(JvXPButton1);
    externos->addStretch();
    layoutPrincipal()->insertLayout(2, externos);

    m_actMateria = new QAction(QStringLiteral("|| Matéria-Prima - (Ctrl + M) ||"), this);
    m_actMateria->setObjectName(QStringLiteral("actMateriaPrima"));
    m_actMateria->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(m_actMateria, &QAction::triggered, this, &TFrmCadProdutos::MateriaPrima);
    addAction(m_actMateria);
    if (auto* menu = findChild<QMenuBar*>(QStringLiteral("MainMenu1")))
        menu->addAction(m_actMateria);
    resize(860, 560);
}

void TFrmCadProdutos::aplicarParametros()
{
    const Parametros& par = tParametros();
    // A shop without production: the product's own boxes only.
    const bool producao = par.text(QStringLiteral("UTILIZAR_PRODUCAO")) != QLatin1String("N");
    pnlVinculos->setVisible(producao);
    JvXPButton4->setVisible(producao);
    m_actMateria->setVisible(producao);
    m_actMateria->setEnabled(producao);
    pnlRoy->setVisible(producao);
    if (!producao)
        resize(620, 257);

    const bool gerencial = Estoque::mostraGerencial();
    lblEstoque->setVisible(gerencial);
    edtEstoque->setVisible(gerencial);

    const bool caixas = par.text(QStringLiteral("UNIDADES_CAIXA")) != QLatin1String("N");
    lblQtdCaixa->setVisible(caixas);
    edtQtdCaixa->setVisible(caixas);

    // An existing product's stock is set by the list's adjustment, not here.
    if (OP() != QLatin1String("I")) {
        edtSaldo->setReadOnly(true);
        edtEstoque->setReadOnly(true);
    }
}

void TFrmCadProdutos::preencher(const LinhaProduto& l)
{
    const DadosProduto& d = l.dados;
    edtDescricao->setText(d.descricao);
    edtValor->setText(d.valorVenda.format());
    edtValorVarejo->setText(d.valorVarejo.format());
    edtCusto->setText(d.custo.format());
    edtAvisar->setText(QString::number(d.avisar));
    edtReferencia->setText(d.referencia);
    edtAliquota->setText(d.sitTribut);
    edtUnMedida->setText(d.unMedida);
    edtQtdCaixa->setText(QString::number(d.unidadesCaixa));
    edtSaldo->setText(QString::number(l.estoque));
    edtEstoque->setText(QString::number(l.saldo));
    chkMacarrao->setChecked(d.macarrao);
    chkRoy->setChecked(d.pagarRoy);
}

int TFrmCadProdutos::chave() const { return m_edicao->chave(); }

bool TFrmCadProdutos::Confirma() const { return m_edicao->novo() && m_edicao->salvo(); }

// ------------------------------------------------------------------ boxes

bool TFrmCadProdutos::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut)
        normalizar(o);
    return EditForm::eventFilter(o, e);
}

void TFrmCadProdutos::normalizar(QObject* caixaObj)
{
    if (caixaObj == edtDescricao) {
        edtDescricao->setText(qev::VerificaPolegada(edtDescricao->text()));
    } else if (caixaObj == edtReferencia) {
        edtReferencia->setText(Produtos::normalizarReferencia(edtReferencia->text()));
    } else if (caixaObj == edtAliquota) {
        edtAliquota->setText(Produtos::normalizarAliquota(edtAliquota->text()));
    } else if (caixaObj == edtUnMedida) {
        edtUnMedida->setText(Produtos::normalizarUnidade(edtUnMedida->text()));
    } else if (caixaObj == edtSaldo && !edtSaldo->isReadOnly()) {
        // Shown as a whole number; a text that isn't a number stays as typed.
        const std::optional<int> v = Produtos::lerEstoqueDigitado(edtSaldo->text());
        if (v && QString::number(*v) != edtSaldo->text()) {
            edtSaldo->setText(QString::number(*v));
            edtEstoque->setText(edtSaldo->text());
        }
    }
}

// ------------------------------------------------------------------ links

void TFrmCadProdutos::atualizarBotoes()
{
    btnMenos->setEnabled(m_materias->rowCount() > 0);
    btnMenosCor->setEnabled(m_cores->rowCount() > 0);
    btnMenosEstofado->setEnabled(m_estofados->rowCount() > 0);
}

void TFrmCadProdutos::recarregar(RowModel* modelo, QTableView* gradeLinks, Vinculo v, const QString& campoFilho)
{
    const QModelIndex atual = gradeLinks->currentIndex();
    const QString antes = atual.isValid() ? modelo->valor(atual.row(), campoFilho).toString() : QString();
    try {
        if (chave() > 0)
            modelo->carregar(Vinculos::listar(v, chave()));
        else
            modelo->limpar();
    } catch (const SqlError& e) {
        showError(e.message());
        modelo->limpar();
    }
    const int r = modelo->linhaDaChave(campoFilho, antes);
    if (modelo->rowCount() > 0)
        gradeLinks->selectRow(r >= 0 ? r : 0);
    atualizarBotoes();
}

void TFrmCadProdutos::reabrirMaterias()
{
    recarregar(m_materias, DBGProdutos, Vinculo::MateriaProduto, QStringLiteral("ID_MATERIA"));
}

void TFrmCadProdutos::reabrirCores()
{
    recarregar(m_cores, DBGCores, Vinculo::CorProduto, QStringLiteral("ID_COR"));
}

void TFrmCadProdutos::reabrirEstofados()
{
    recarregar(m_estofados, DBGEstofados, Vinculo::EstofadoProduto, QStringLiteral("ID_ESTOFADO"));
}

void TFrmCadProdutos::remover(RowModel* modelo, QTableView* gradeLinks, Vinculo v, const QString& campoFilho)
{
    const QModelIndex atual = gradeLinks->currentIndex();
    if (!atual.isValid() || chave() == 0 || OP() == QLatin1String("V"))
        return;
    const int filho = modelo->inteiro(atual.row(), campoFilho);
    // The row after the removed one keeps the grid's place.
    const int seguinte = atual.row() + 1 < modelo->rowCount() ? atual.row() + 1 : atual.row() - 1;
    const QString proximo = seguinte >= 0 ? modelo->valor(seguinte, campoFilho).toString() : QString();
    // At once, and not journalled: Cancel doesn't bring it back.
    try {
        Vinculos::remover(v, chave(), filho);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (!proximo.isEmpty()) {
        const int r = modelo->linhaDaChave(campoFilho, proximo);
        if (r >= 0)
            gradeLinks->selectRow(r);
    }
    recarregar(modelo, gradeLinks, v, campoFilho);
}

void TFrmCadProdutos::RemoverMateria() { remover(m_materias, DBGProdutos, Vinculo::MateriaProduto, QStringLiteral("ID_MATERIA")); }
void TFrmCadProdutos::RemoverCor() { remover(m_cores, DBGCores, Vinculo::CorProduto, QStringLiteral("ID_COR")); }
void TFrmCadProdutos::RemoverEstofado() { remover(m_estofados, DBGEstofados, Vinculo::EstofadoProduto, QStringLiteral("ID_ESTOFADO")); }

void TFrmCadProdutos::AdicionarMateria()
{
    if (chave() == 0 || OP() == QLatin1String("V"))
        return;
    TFrmMateriaProduto picker(m_edicao->dono([this] { reabrirMaterias(); }), this);
    openModal(&picker);
}

void TFrmCadProdutos::AdicionarCor()
{
    if (chave() == 0 || OP() == QLatin1String("V"))
        return;
    TFrmCorProduto picker(m_edicao->dono([this] { reabrirCores(); }), this);
    openModal(&picker);
}

void TFrmCadProdutos::AdicionarEstofado()
{
    if (chave() == 0 || OP() == QLatin1String("V"))
        return;
    TFrmEstofadoProduto picker(m_edicao->dono([this] { reabrirEstofados(); }), this);
    openModal(&picker);
}

// ------------------------------------------------------------------ other screens

void TFrmCadProdutos::MateriaPrima()
{
    if (tParametros().text(QStringLiteral("UTILIZAR_PRODUCAO")) == QLatin1String("N"))
        return;
    TFrmMateria materias(this);
    openModal(&materias);
    reabrirMaterias();
}

void TFrmCadProdutos::CodigoBarras()
{
    BarcodeLabelValues v;
    v.descricao = edtDescricao->text();
    v.valorVenda1 = edtValor->text();
    v.valorVenda2 = edtValorVarejo->text();
    v.idProduto = chave();
    const BarcodeLabelHandoff::Result r = BarcodeLabelHandoff::handOff(v);
    if (!r.started)
        showMessage(r.message);
}

// ------------------------------------------------------------------ confirm and cancel

DadosProduto TFrmCadProdutos::lerCampos() const
{
    DadosProduto d;
    d.descricao = qev::VerificaPolegada(edtDescricao->text().trimmed().toUpper());
    d.valorVenda = edtValor->valor().value_or(Money());
    d.valorVarejo = edtValorVarejo->valor().value_or(Money());
    d.custo = edtCusto->valor().value_or(Money());
    d.pagarRoy = chkRoy->isChecked();
    d.avisar = Produtos::lerInteiro(edtAvisar->text()).value_or(0);
    d.referencia = Produtos::normalizarReferencia(edtReferencia->text());
    d.sitTribut = Produtos::normalizarAliquota(edtAliquota->text());
    d.unMedida = Produtos::normalizarUnidade(edtUnMedida->text());
    d.unidadesCaixa = Produtos::lerInteiro(edtQtdCaixa->text()).value_or(0);
    d.macarrao = chkMacarrao->isChecked();
    return d;
}

void TFrmCadProdutos::Confirmar()
{
    if (!botaoConfirmar()->isEnabled())
        return;
    const bool incluindo = OP() == QLatin1String("I");
    // The boxes as they would read after being left.
    for (QObject* c : {static_cast<QObject*>(edtDescricao), static_cast<QObject*>(edtReferencia),
                       static_cast<QObject*>(edtAliquota), static_cast<QObject*>(edtUnMedida)})
        normalizar(c);

    const DadosProduto d = lerCampos();
    if (d.descricao.isEmpty()) {
        falha(edtDescricao, Produtos::descricaoInvalida);
        return;
    }
    if (edtValor->text().trimmed().isEmpty() || !edtValor->valor()) {
        falha(edtValor, Produtos::atacadoInvalido);
        return;
    }
    if (edtValorVarejo->text().trimmed().isEmpty() || !edtValorVarejo->valor()) {
        falha(edtValorVarejo, Produtos::varejoInvalido);
        return;
    }
    if (!edtCusto->valor()) {
        falha(edtCusto, invalido(edtCusto->text(), QStringLiteral("Custo Un.")));
        return;
    }
    if (!Produtos::lerInteiro(edtAvisar->text())) {
        falha(edtAvisar, invalido(edtAvisar->text(), QStringLiteral("Estoque Mínimo")));
        return;
    }
    if (!Produtos::lerInteiro(edtQtdCaixa->text())) {
        falha(edtQtdCaixa, invalido(edtQtdCaixa->text(), QStringLiteral("Qtd. por Caixa")));
        return;
    }
    const std::optional<int> estoque = Produtos::lerEstoqueDigitado(edtSaldo->text());
    const std::optional<int> saldo = Produtos::lerEstoqueDigitado(edtEstoque->text());
    if (incluindo && !estoque) {
        falha(edtSaldo, invalido(edtSaldo->text(), QStringLiteral("Estoque")));
        return;
    }
    if (incluindo && !saldo) {
        falha(edtEstoque->isVisible() ? edtEstoque : edtSaldo, invalido(edtEstoque->text(), QStringLiteral("Gerencial")));
        return;
    }
    try {
        if ((incluindo || d.descricao != m_linha.dados.descricao) && Produtos::descricaoExiste(d.descricao)) {
            falha(edtDescricao, Produtos::duplicado);
            return;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    edtDescricao->setText(d.descricao);

    if (incluindo) {
        const int k = chave();
        if (!gravar([&] { Produtos::incluir(k, d, *estoque, *saldo); }))
            return;
        m_edicao->marcarSalvo();
        ++m_incluidos;
        m_ultimoIncluido = k;
        if (askYesNo(Produtos::cadastrado)) {
            try {
                prepararProximo();
                return;
            } catch (const SqlError& e) {
                showError(e.message());
            }
        }
        concluir();
    } else {
        if (!gravar([&] { Produtos::alterar(m_linha.id, d); }))
            return;
        m_linha.dados = d;
        showMessage(Produtos::alterado);
        concluir();
    }
}

void TFrmCadProdutos::prepararProximo()
{
    m_edicao->proximoNovo(Produtos::reservarChave());
    reabrirMaterias();
    reabrirCores();
    reabrirEstofados();
    edtDescricao->clear();
    edtValor->setText(QStringLiteral("0,00"));
    edtValorVarejo->setText(QStringLiteral("0,00"));
    edtAvisar->setText(QStringLiteral("0"));
    edtReferencia->setText(QStringLiteral("0000"));
    edtUnMedida->setText(QStringLiteral("UN"));
    edtDescricao->setFocus();
}

void TFrmCadProdutos::reject()
{
    if (!m_fechado) {
        try {
            m_edicao->cancelar();
        } catch (const SqlError& e) {
            showError(e.message());
        }
    }
    EditForm::reject();
}

void TFrmCadProdutos::done(int r)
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
