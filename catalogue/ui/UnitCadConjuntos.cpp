/*
 * Builds and runs the editor of one set. It covers the description, wholesale and retail prices,
 * minimum stock, reference and tax rate, plus the first stock figures of a new set. Three linked
 * grids for the set's products, colours and fabric colours are handled by the EditorVinculos base.
 * The constructor starts the edit, builds the fields and, when not inserting, fills them from the
 * given line, then loads the grids. Confirmar validates and normalises the boxes, then writes
 * through incluir or alterar inside gravar; a false result marks a duplicate description.
 */
#include "UnitCadConjuntos.h"

#include "Dialogs.h"
#include "Helpers.h"
#include "Produtos.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"
#include "Telas.h"
#include "UnitCorConjunto.h"
#include "UnitEstofadoConjunto.h"
#include "UnitProdutoConjunto.h"

#include <QAction>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace RegistroConjuntos;

namespace {

// A whole number typed into a box; empty (or a lone sign) is 0.
int inteiroDaCaixa(const QLineEdit* e)
{
    // Any text that toInt rejects also gives 0, for example "-" or "12a".
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

TFrmCadConjuntos::TFrmCadConjuntos(const QString& op, const LinhaConjunto& linha, QWidget* parent)
    : EditorVinculos(QStringLiteral("FrmCadConjuntos"), op, parent)
    , m_linha(linha)
{
    definirTitulos(tituloNovo, tituloAlterar, tituloVer);
    definirMenu(QStringLiteral("|| Confirmar Conjunto - (F10) ||"), QStringLiteral("|| Cancelar Conjunto - (F12) ||"));
    // Starts the edit with the link kinds, the set's id and a lambda that reserves a key;
    // Confirmar later writes under chave().
    iniciarEdicao(vinculosDoEditor(), linha.id, [] { return reservarChave(); });

    montarCampos();

    if (OP() == QLatin1String("I")) {
        // Inserting fills only the tax rate, from the normalised ALIQUOTA_PADRAO parameter; the
        // other boxes keep their build-time defaults.
        edtAliquota->setText(::Produtos::normalizarAliquota(tParametros().text(QStringLiteral("ALIQUOTA_PADRAO"))));
    } else {
        // The first stock row belongs to a new set only.
        lblSaldo->hide();
        edtSaldo->hide();
        // edtEstoque isn't hidden along with them, and setVisible below may show it, so it is made
        // read-only here.
        edtEstoque->setReadOnly(true);
        edtDescricao->setText(linha.dados.descricao);
        edtValor->setValor(linha.dados.valorVenda);
        edtValorVarejo->setValor(linha.dados.valorVarejo);
        edtAvisar->setText(QString::number(linha.dados.avisar));
        edtReferencia->setText(linha.dados.referencia);
        edtAliquota->setText(linha.dados.sitTribut);
    }
    // The second stock figure (ESTOQUE) is offered to a user with MOVIMENTOS; hidden, it
    // follows "Estoque:".
    edtEstoque->setVisible(Sessao::atual().MOVIMENTOS);

    // The grids are filled before finalizar and bloquearSemChave run.
    recarregarGrades();
    finalizar();
    bloquearSemChave();
    edtDescricao->setFocus();
}

void TFrmCadConjuntos::montarCampos()
{
    QWidget* p = painelCampos();
    auto* form = new QFormLayout(p);

    // A new set shows a notice until it is saved; an existing one shows its id.
    lblCodigo = new QLabel(OP() == QLatin1String("I") ? QStringLiteral("O Código será Atribuído Automáticamente")
                                                      : QString::number(m_linha.id),
                           p);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    form->addRow(QStringLiteral("Código:"), lblCodigo);

    edtDescricao = caixaEditor(p, QStringLiteral("edtDescricao"), 90);
    maiusculas(edtDescricao);
    // The same VerificaPolegada step runs again in Confirmar, so text never left by focus still
    // gets it.
    normalizarAoSair(edtDescricao, qev::VerificaPolegada);
    form->addRow(QStringLiteral("Descrição:"), edtDescricao);

    edtValor = dinheiroEditor(p, QStringLiteral("edtValor"));
    form->addRow(QStringLiteral("Valor do Atacado:  R$"), edtValor);

    edtValorVarejo = dinheiroEditor(p, QStringLiteral("edtValorVarejo"));
    form->addRow(QStringLiteral("Valor do Varejo:  R$"), edtValorVarejo);

    edtAvisar = caixaEditor(p, QStringLiteral("edtAvisar"), 10, QStringLiteral("0"));
    // Up to nine digits with no sign, so the value always fits an int; leaving the box empty puts
    // "0" back.
    edtAvisar->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtAvisar));
    normalizarAoSair(edtAvisar, [](const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("0") : t; });
    form->addRow(QStringLiteral("Estoque Mínimo:"), edtAvisar);

    edtReferencia = caixaEditor(p, QStringLiteral("edtReferencia"), 4, QStringLiteral("0000"));
    // Normalised on leaving, and again in Confirmar before writing.
    normalizarAoSair(edtReferencia, ::Produtos::normalizarReferencia);
    form->addRow(QStringLiteral("Referência:"), edtReferencia);

    edtAliquota = caixaEditor(p, QStringLiteral("edtAliquota"), 2, QStringLiteral("II"));
    maiusculas(edtAliquota);
    normalizarAoSair(edtAliquota, ::Produtos::normalizarAliquota);
    form->addRow(QStringLiteral("Alíquota Tributária:"), edtAliquota);

    // "Estoque:" (SALDO of the first stock row) and, beside it without a caption, the second
    // figure (ESTOQUE), which follows every change of the first.
    const QRegularExpression inteiro(QStringLiteral("-?[0-9]{0,9}"));
    edtSaldo = caixaEditor(p, QStringLiteral("edtSaldo"), 10, QStringLiteral("0"));
    edtSaldo->setValidator(new QRegularExpressionValidator(inteiro, edtSaldo));
    edtEstoque = caixaEditor(p, QStringLiteral("edtEstoque"), 10, QStringLiteral("0"));
    edtEstoque->setValidator(new QRegularExpressionValidator(inteiro, edtEstoque));
    // Each change of edtSaldo overwrites edtEstoque; typing in edtEstoque afterwards holds only
    // until edtSaldo changes again.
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
    // Each grid is tied to a link kind and its child id field; only the products grid sets
    // esticar, to 2.
    m_gProdutos = &novaGrade({.vinculo = Vinculo::ProdutoConjunto,
                              .campoFilho = QStringLiteral("ID_PRODUTO"),
                              .colunas = {{"ID_PRODUTO", "Código", ColunaGrade::Inteiro, 60},
                                          {"DESCRICAO", "Descrição", ColunaGrade::Texto, 240},
                                          {"DURACAO", "Uso", ColunaGrade::Inteiro, 50}},
                              .nomeGrade = QStringLiteral("DBGProdutos"),
                              .legenda = QStringLiteral("Produtos:"),
                              .nomeMais = QStringLiteral("btnMais"),
                              .textoMais = QStringLiteral("Adicionar Produto ao Conjunto"),
                              .nomeMenos = QStringLiteral("btnMenos"),
                              .textoMenos = QStringLiteral("Remover Produto do Conjunto"),
                              .abrirSeletor = seletor<TFrmProdutoConjunto>(),
                              .esticar = 2},
                             this, listas);
    m_gCores = &novaGrade({.vinculo = Vinculo::CorConjunto,
                           .campoFilho = QStringLiteral("ID_COR"),
                           .colunas = {{"ID_COR", "Código", ColunaGrade::Inteiro, 60},
                                       {"COR", "Cor", ColunaGrade::Texto, 150},
                                       {"SIGLA", "Sigla", ColunaGrade::Texto, 60}},
                           .nomeGrade = QStringLiteral("DBGCores"),
                           .legenda = QStringLiteral("Cor 1:"),
                           .nomeMais = QStringLiteral("btnMaisCor"),
                           .textoMais = QStringLiteral("Adicionar Cor ao Conjunto"),
                           .nomeMenos = QStringLiteral("btnMenosCor"),
                           .textoMenos = QStringLiteral("Remover Cor do Conjunto"),
                           .abrirSeletor = seletor<TFrmCorConjunto>()},
                          this, listas);
    m_gEstofados = &novaGrade({.vinculo = Vinculo::EstofadoConjunto,
                               .campoFilho = QStringLiteral("ID_ESTOFADO"),
                               .colunas = {{"ID_ESTOFADO", "Código", ColunaGrade::Inteiro, 60},
                                           {"COR", "Cor", ColunaGrade::Texto, 150},
                                           {"SIGLA", "Sigla", ColunaGrade::Texto, 60}},
                               .nomeGrade = QStringLiteral("DBGEstofados"),
                               .legenda = QStringLiteral("Cor 2:"),
                               .nomeMais = QStringLiteral("btnMaisEstofado"),
                               .textoMais = QStringLiteral("Adicionar Estofado ao Conjunto"),
                               .nomeMenos = QStringLiteral("btnMenosEstofado"),
                               .textoMenos = QStringLiteral("Remover Estofado do Conjunto"),
                               .abrirSeletor = seletor<TFrmEstofadoConjunto>()},
                              this, listas);
    // Between the panel of boxes and the Confirm / Cancel row.
    layoutPrincipal()->insertLayout(layoutPrincipal()->indexOf(painelCampos()) + 1, listas, 1);

    auto* consultas = new QHBoxLayout;
    JvXPButton4 = botaoEditor(this, QStringLiteral("JvXPButton4"), QStringLiteral("Produtos"));
    connect(JvXPButton4, &QPushButton::clicked, this, &TFrmCadConjuntos::Produtos);
    consultas->addWidget(JvXPButton4);
    consultas->addStretch();
    layoutPrincipal()->addLayout(consultas);

    // Ctrl+P runs the same Produtos slot as the button, and the action is added to MainMenu1 when
    // that menu bar exists.
    auto* acao = new QAction(QStringLiteral("|| Produtos - (Ctrl + P) ||"), this);
    acao->setObjectName(QStringLiteral("actProdutos"));
    acao->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(acao, &QAction::triggered, this, &TFrmCadConjuntos::Produtos);
    addAction(acao);
    if (auto* menu = findChild<QMenuBar*>(QStringLiteral("MainMenu1")))
        menu->addAction(acao);
    resize(900, 620);
}

// Each grid's slots forward to the base's recarregar, adicionar and remover for that grid.
void TFrmCadConjuntos::reabrirProdutos() { recarregar(*m_gProdutos); }
void TFrmCadConjuntos::reabrirCores() { recarregar(*m_gCores); }
void TFrmCadConjuntos::reabrirEstofados() { recarregar(*m_gEstofados); }
void TFrmCadConjuntos::AdicionarProduto() { adicionar(*m_gProdutos); }
void TFrmCadConjuntos::RemoverProduto() { remover(*m_gProdutos); }
void TFrmCadConjuntos::AdicionarCor() { adicionar(*m_gCores); }
void TFrmCadConjuntos::RemoverCor() { remover(*m_gCores); }
void TFrmCadConjuntos::AdicionarEstofado() { adicionar(*m_gEstofados); }
void TFrmCadConjuntos::RemoverEstofado() { remover(*m_gEstofados); }

void TFrmCadConjuntos::Produtos()
{
    // The composition grid is reloaded after the products screen, so product changes show in it.
    abrirTela(QStringLiteral("TFrmProdutos"), this);
    reabrirProdutos();
}

void TFrmCadConjuntos::novaChave()
{
    // Clears the boxes for another set; the stock boxes and the tax rate keep their last values.
    edtDescricao->clear();
    edtValor->setText(QStringLiteral("0,00"));
    edtValorVarejo->setText(QStringLiteral("0,00"));
    edtAvisar->setText(QStringLiteral("0"));
    edtReferencia->setText(QStringLiteral("0000"));
    edtDescricao->setFocus();
}

void TFrmCadConjuntos::Confirmar()
{
    // Uppercased and normalised before the empty check, so a description of blanks fails.
    const QString descricao = qev::VerificaPolegada(edtDescricao->text().trimmed().toUpper());
    if (descricao.isEmpty()) {
        falha(edtDescricao, descricaoInvalida);
        return;
    }
    // An empty box counts as invalid, not as zero.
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
    edtDescricao->setText(descricao);
    DadosConjunto d;
    d.descricao = descricao;
    // Prices are rounded to two decimals before writing.
    d.valorVenda = atacado->rounded(2);
    d.valorVarejo = varejo->rounded(2);
    d.avisar = inteiroDaCaixa(edtAvisar);
    // Reference and tax rate are normalised here too, since a box may change without losing focus.
    d.referencia = ::Produtos::normalizarReferencia(edtReferencia->text());
    d.sitTribut = ::Produtos::normalizarAliquota(edtAliquota->text());

    // The description is checked against the other sets in the same transaction as the write.
    bool livre = false;
    if (incluindo) {
        const int k = chave();
        // Insertion also passes the two stock boxes, edtSaldo as SALDO and edtEstoque as ESTOQUE.
        if (!gravar([&] { livre = incluir(k, d, inteiroDaCaixa(edtSaldo), inteiroDaCaixa(edtEstoque)); }))
            return;
        // False reports a description already used by another set; focus goes back to the
        // description.
        if (!livre) {
            falha(edtDescricao, duplicado);
            return;
        }
        // novaChave is passed as the step that resets the boxes for registering another set.
        cadastrarOutro(cadastrado, [this] { novaChave(); });
    } else {
        if (!gravar([&] { livre = alterar(chave(), d); }))
            return;
        if (!livre) {
            falha(edtDescricao, duplicado);
            return;
        }
        // The kept line takes the new data only after a successful write.
        m_linha.dados = d;
        showMessage(alterado);
        concluir();
    }
}
