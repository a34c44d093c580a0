/*
 * Builds and runs the product editor. The constructor reserves the editing context, then builds
 * the boxes and three link grids, and then fills the boxes. For a new product only the default tax
 * rate is filled; for an existing one the whole row is copied in. It then hides or locks parts by
 * the parameters and loads the grids. Confirmar tidies the text boxes, reads them into a
 * DadosProduto and checks them in a fixed order, stopping at the first failure. It then writes
 * through Produtos::incluir or Produtos::alterar inside gravar and treats a false result as a
 * duplicate description.
 */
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

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The validator is parented to the edit, so it is destroyed with it; QRegularExpressionValidator
// matches the whole text, so any keystroke that would leave a text outside the pattern is refused.
void validador(QLineEdit* e, const QString& padrao)
{
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(padrao), e));
}

// For example, invalido("abc", "Custo Un.") gives "'abc' não é um valor válido para Custo Un.!".
QString invalido(const QString& texto, const QString& campo)
{
    return QStringLiteral("'%1' não é um valor válido para %2!").arg(texto, campo);
}

} // namespace

// The widget pointers start as nullptr, so montarCampos must run before preencher and
// aplicarParametros, which dereference them.
TFrmCadProdutos::TFrmCadProdutos(const QString& op, const LinhaProduto& linha, QWidget* parent)
    : EditorVinculos(QStringLiteral("FrmCadProdutos"), op, parent)
    , m_linha(linha)
{
    definirTitulos(QStringLiteral("Novo Produto"), QStringLiteral("Alterar Produto"), QStringLiteral("Ver Produto"));
    definirMenu(QStringLiteral("|| Confirmar Produto - (F10) ||"), QStringLiteral("|| Cancelar Produto - (F12) ||"));
    // Registers the three link kinds this editor manages, the row's key and a callback that
    // reserves a fresh key through Produtos::reservarChave.
    iniciarEdicao({Vinculo::CorProduto, Vinculo::EstofadoProduto, Vinculo::MateriaProduto}, linha.id,
                  [] { return Produtos::reservarChave(); });

    montarCampos();
    // Only a new product takes its tax rate from the ALIQUOTA_PADRAO parameter, trimmed and
    // normalized; the 'A' and 'V' modes copy the row's values into the boxes instead.
    if (OP() == QLatin1String("I")) {
        const QString aliquota = tParametros().text(QStringLiteral("ALIQUOTA_PADRAO")).trimmed();
        edtAliquota->setText(Produtos::normalizarAliquota(aliquota));
    } else {
        preencher(linha);
    }
    // Runs after the boxes are filled, so an existing product's stock boxes show their loaded
    // values while being made read-only.
    aplicarParametros();
    recarregarGrades();
    finalizar();
    bloquearSemChave();
    edtDescricao->setFocus();
}

// Lays out a code label, a five-row, six-column grid of boxes and the three link grids side by
// side inside the fields panel, then adds two buttons and the Ctrl+M action outside it.
void TFrmCadProdutos::montarCampos()
{
    QWidget* p = painelCampos();
    auto* vl = new QVBoxLayout(p);

    // The 'A' and 'V' modes show the row's id here.
    lblCodigo = new QLabel(OP() == QLatin1String("I") ? QStringLiteral("O Código será Atribuído Automáticamente")
                                                      : QStringLiteral("Código: ") + QString::number(m_linha.id),
                           p);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    vl->addWidget(lblCodigo);

    auto* g = new QGridLayout;
    // Only the labels given a name (lblQtdCaixa, lblSaldo, lblEstoque) get an object name.
    auto rotulo = [&](const QString& texto, const QString& nome = {}) {
        auto* l = new QLabel(texto, p);
        if (!nome.isEmpty())
            l->setObjectName(nome);
        return l;
    };

    edtDescricao = caixaEditor(p, QStringLiteral("edtDescricao"), 90);
    maiusculas(edtDescricao);
    g->addWidget(rotulo(QStringLiteral("Descrição:")), 0, 0);
    g->addWidget(edtDescricao, 0, 1, 1, 5);

    edtReferencia = caixaEditor(p, QStringLiteral("edtReferencia"), 4, QStringLiteral("0000"));
    g->addWidget(rotulo(QStringLiteral("Referência:")), 1, 0);
    g->addWidget(edtReferencia, 1, 1);

    lblQtdCaixa = rotulo(QStringLiteral("Qtd. por Caixa:"), QStringLiteral("lblQtdCaixa"));
    edtQtdCaixa = caixaEditor(p, QStringLiteral("edtQtdCaixa"), 4, QStringLiteral("0"));
    // Up to four digits; the empty text also passes, so Confirmar's lerInteiro check decides
    // whether an empty box is accepted.
    validador(edtQtdCaixa, QStringLiteral("[0-9]{0,4}"));
    g->addWidget(lblQtdCaixa, 1, 2);
    g->addWidget(edtQtdCaixa, 1, 3);

    edtAvisar = caixaEditor(p, QStringLiteral("edtAvisar"), 8, QStringLiteral("0"));
    validador(edtAvisar, QStringLiteral("[0-9]{0,8}"));
    g->addWidget(rotulo(QStringLiteral("Estoque Mínimo:")), 1, 4);
    g->addWidget(edtAvisar, 1, 5);

    auto dinheiro = [&](const QString& nome) { return dinheiroEditor(p, nome); };
    edtCusto = dinheiro(QStringLiteral("edtCusto"));
    g->addWidget(rotulo(QStringLiteral("Custo Un.:  R$")), 2, 0);
    g->addWidget(edtCusto, 2, 1);
    edtValor = dinheiro(QStringLiteral("edtValor"));
    g->addWidget(rotulo(QStringLiteral("Valor Venda 1:  R$")), 2, 2);
    g->addWidget(edtValor, 2, 3);
    edtValorVarejo = dinheiro(QStringLiteral("edtValorVarejo"));
    g->addWidget(rotulo(QStringLiteral("Valor Venda 2:  R$")), 2, 4);
    g->addWidget(edtValorVarejo, 2, 5);

    edtAliquota = caixaEditor(p, QStringLiteral("edtAliquota"), 2, QStringLiteral("II"));
    maiusculas(edtAliquota);
    g->addWidget(rotulo(QStringLiteral("Alíq. Tributária:")), 3, 0);
    g->addWidget(edtAliquota, 3, 1);

    // Digits plus '.', ',', '/' and '-', at most 12 characters, shared by both stock boxes;
    // lerEstoqueDigitado later turns such a text into an int or nothing.
    const QString numeroEstoque = QStringLiteral("[0-9.,/-]{0,12}");
    edtSaldo = caixaEditor(p, QStringLiteral("edtSaldo"), 12, QStringLiteral("0"));
    validador(edtSaldo, numeroEstoque);
    edtSaldo->setAlignment(Qt::AlignRight);
    g->addWidget(rotulo(QStringLiteral("Estoque:"), QStringLiteral("lblSaldo")), 3, 2);
    g->addWidget(edtSaldo, 3, 3);

    edtUnMedida = caixaEditor(p, QStringLiteral("edtUnMedida"), 10, QStringLiteral("UN"));
    maiusculas(edtUnMedida);
    g->addWidget(rotulo(QStringLiteral("Un. Medida:")), 3, 4);
    g->addWidget(edtUnMedida, 3, 5);

    lblEstoque = rotulo(QStringLiteral("Gerencial:"), QStringLiteral("lblEstoque"));
    edtEstoque = caixaEditor(p, QStringLiteral("edtEstoque"), 12, QStringLiteral("0"));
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
    // The boxes tidied as they are left.
    normalizarAoSair(edtDescricao, qev::VerificaPolegada);
    // textEdited fires only on typing, never on setText, so preencher and these normalizers do not
    // feed "Estoque:" into "Gerencial:" through the connection above.
    normalizarAoSair(edtReferencia, Produtos::normalizarReferencia);
    normalizarAoSair(edtAliquota, Produtos::normalizarAliquota);
    normalizarAoSair(edtUnMedida, Produtos::normalizarUnidade);
    normalizarAoSair(edtSaldo, [this](const QString& texto) {
        // Shown as a whole number, and so into "Gerencial:"; a text that isn't a number stays
        // as typed. The stock of an existing product is not edited here.
        const std::optional<int> v = edtSaldo->isReadOnly() ? std::nullopt : Produtos::lerEstoqueDigitado(texto);
        // If lerEstoqueDigitado reads a text as 12 and the text is already "12", it is returned
        // unchanged; any other text it reads as 12 becomes "12". "Gerencial:" is then set
        // explicitly, because the connection above does not fire on setText.
        if (!v || QString::number(*v) == texto)
            return texto;
        edtEstoque->setText(QString::number(*v));
        return QString::number(*v);
    });

    // The links: raw materials, colours ("Cor 1"), fabric colours ("Cor 2").
    pnlVinculos = new QFrame(p);
    // aplicarParametros hides this whole frame, with all three grids, when production is off.
    pnlVinculos->setObjectName(QStringLiteral("pnlVinculos"));
    auto* hl = new QHBoxLayout(pnlVinculos);
    hl->setContentsMargins(0, 0, 0, 0);
    // novaGrade returns a reference whose address is kept for the forwarding slots and the model
    // accessors. Each grid's campoFilho is the same column as its first, code column. Only this
    // grid stretches, by 3, in the shared horizontal layout.
    m_gMaterias = &novaGrade({.vinculo = Vinculo::MateriaProduto,
                              .campoFilho = QStringLiteral("ID_MATERIA"),
                              .colunas = {{"ID_MATERIA", "Código", ColunaGrade::Inteiro, 55},
                                          {"DESCRICAO", "Descrição", ColunaGrade::Texto, 170},
                                          {"DURACAO", "Uso Fab.", ColunaGrade::Quantidade, 70},
                                          {"UN_MEDIDA", "UN. Medida", ColunaGrade::Texto, 70}},
                              .nomeGrade = QStringLiteral("DBGProdutos"),
                              .legenda = QStringLiteral("Matérias-Primas Utilizadas:"),
                              .nomeLegenda = QStringLiteral("lblMaterias"),
                              .nomeMais = QStringLiteral("btnMais"),
                              .textoMais = QStringLiteral("+"),
                              .dicaMais = QStringLiteral("Adicionar Matéria-Prima"),
                              .nomeMenos = QStringLiteral("btnMenos"),
                              .textoMenos = QStringLiteral("-"),
                              .dicaMenos = QStringLiteral("Remover Matéria-Prima"),
                              .abrirSeletor = seletor<TFrmMateriaProduto>(),
                              .esticar = 3,
                              .botoesAEsquerda = true},
                             pnlVinculos, hl);
    // Same shape as the materials grid, without a stretch, and listed second in the layout.
    m_gCores = &novaGrade({.vinculo = Vinculo::CorProduto,
                           .campoFilho = QStringLiteral("ID_COR"),
                           .colunas = {{"ID_COR", "Código", ColunaGrade::Inteiro, 55},
                                       {"COR", "Cor", ColunaGrade::Texto, 130},
                                       {"SIGLA", "Sigla", ColunaGrade::Texto, 60}},
                           .nomeGrade = QStringLiteral("DBGCores"),
                           .legenda = QStringLiteral("Cores (Cor 1):"),
                           .nomeLegenda = QStringLiteral("lblCores"),
                           .nomeMais = QStringLiteral("btnMaisCor"),
                           .textoMais = QStringLiteral("+"),
                           .dicaMais = QStringLiteral("Adicionar Cor"),
                           .nomeMenos = QStringLiteral("btnMenosCor"),
                           .textoMenos = QStringLiteral("-"),
                           .dicaMenos = QStringLiteral("Remover Cor"),
                           .abrirSeletor = seletor<TFrmCorProduto>(),
                           .botoesAEsquerda = true},
                          pnlVinculos, hl);
    // Listed third; its columns match the colours grid except that the key column is ID_ESTOFADO.
    m_gEstofados = &novaGrade({.vinculo = Vinculo::EstofadoProduto,
                               .campoFilho = QStringLiteral("ID_ESTOFADO"),
                               .colunas = {{"ID_ESTOFADO", "Código", ColunaGrade::Inteiro, 55},
                                           {"COR", "Cor", ColunaGrade::Texto, 130},
                                           {"SIGLA", "Sigla", ColunaGrade::Texto, 60}},
                               .nomeGrade = QStringLiteral("DBGEstofados"),
                               .legenda = QStringLiteral("Estofados (Cor 2):"),
                               .nomeLegenda = QStringLiteral("lblEstofados"),
                               .nomeMais = QStringLiteral("btnMaisEstofado"),
                               .textoMais = QStringLiteral("+"),
                               .dicaMais = QStringLiteral("Adicionar Estofado"),
                               .nomeMenos = QStringLiteral("btnMenosEstofado"),
                               .textoMenos = QStringLiteral("-"),
                               .dicaMenos = QStringLiteral("Remover Estofado"),
                               .abrirSeletor = seletor<TFrmEstofadoProduto>(),
                               .botoesAEsquerda = true},
                              pnlVinculos, hl);
    // Stretch factor 1 lets the link panel take the spare vertical space.
    vl->addWidget(pnlVinculos, 1);

    // Outside the fields panel: usable in every mode.
    auto* externos = new QHBoxLayout;
    // Both buttons are parented to the dialog itself, not to the fields panel.
    JvXPButton4 = botaoEditor(this, QStringLiteral("JvXPButton4"), QStringLiteral("Matéria-Prima"));
    JvXPButton1 = botaoEditor(this, QStringLiteral("JvXPButton1"), QStringLiteral("Código de Barras"));
    connect(JvXPButton4, &QPushButton::clicked, this, &TFrmCadProdutos::MateriaPrima);
    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmCadProdutos::CodigoBarras);
    externos->addWidget(JvXPButton4);
    externos->addWidget(JvXPButton1);
    externos->addStretch();
    // Inserted at index 2 of the main layout.
    layoutPrincipal()->insertLayout(2, externos);

    // Added to the dialog as well as to the menu bar, so Ctrl+M still works when no MainMenu1 menu
    // bar is found.
    m_actMateria = new QAction(QStringLiteral("|| Matéria-Prima - (Ctrl + M) ||"), this);
    m_actMateria->setObjectName(QStringLiteral("actMateriaPrima"));
    m_actMateria->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(m_actMateria, &QAction::triggered, this, &TFrmCadProdutos::MateriaPrima);
    addAction(m_actMateria);
    if (auto* menu = findChild<QMenuBar*>(QStringLiteral("MainMenu1")))
        menu->addAction(m_actMateria);
    // aplicarParametros shrinks this to 620×257 when production is off.
    resize(860, 560);
}

// Shows, hides and locks parts of the form; it must run after montarCampos.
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

    // The same rule: anything but "N" shows the per-box quantity.
    const bool caixas = par.text(QStringLiteral("UNIDADES_CAIXA")) != QLatin1String("N");
    lblQtdCaixa->setVisible(caixas);
    edtQtdCaixa->setVisible(caixas);

    // An existing product's stock is set by the list's adjustment, not here.
    if (OP() != QLatin1String("I")) {
        edtSaldo->setReadOnly(true);
        edtEstoque->setReadOnly(true);
    }
}

// "Estoque:" (edtSaldo) shows l.estoque and "Gerencial:" (edtEstoque) shows l.saldo. Confirmar
// passes them to incluir in that same pairing, as estoque then saldo. Hidden boxes, such as "Pagar
// Royalties", are still filled.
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

// ------------------------------------------------------------------ links

void TFrmCadProdutos::reabrirMaterias() { recarregar(*m_gMaterias); }
// Each of these slots forwards to the EditorVinculos helper with the grid it belongs to.
void TFrmCadProdutos::reabrirCores() { recarregar(*m_gCores); }
void TFrmCadProdutos::reabrirEstofados() { recarregar(*m_gEstofados); }
void TFrmCadProdutos::AdicionarMateria() { adicionar(*m_gMaterias); }
void TFrmCadProdutos::RemoverMateria() { remover(*m_gMaterias); }
void TFrmCadProdutos::AdicionarCor() { adicionar(*m_gCores); }
void TFrmCadProdutos::RemoverCor() { remover(*m_gCores); }
void TFrmCadProdutos::AdicionarEstofado() { adicionar(*m_gEstofados); }
void TFrmCadProdutos::RemoverEstofado() { remover(*m_gEstofados); }

// ------------------------------------------------------------------ other screens

void TFrmCadProdutos::MateriaPrima()
{
    // Checks the parameter again because the slot is public; the hidden button and the disabled
    // action are not the only way to call it.
    if (tParametros().text(QStringLiteral("UTILIZAR_PRODUCAO")) == QLatin1String("N"))
        return;
    TFrmMateria materias(this);
    // The materials grid is reloaded once the modal screen closes, so it shows what that screen
    // left in the database.
    openModal(&materias);
    reabrirMaterias();
}

// Hands over the boxes' current text, not saved values. For a new product chave() is the key
// reserved on opening, even before Confirm. A message is shown only when the handoff did not
// start.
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
    // A money box that does not parse becomes Money() and an integer box becomes 0. Confirmar
    // rejects those texts separately, so lerCampos itself never fails.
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

// Does nothing while the confirm button is disabled, however the slot is reached.
void TFrmCadProdutos::Confirmar()
{
    if (!botaoConfirmar()->isEnabled())
        return;
    const bool incluindo = OP() == QLatin1String("I");
    // The boxes as they would read after being left.
    for (QLineEdit* c : {edtDescricao, edtReferencia, edtAliquota, edtUnMedida})
        normalizarAgora(c);

    // The checks run in this order: description, sale values 1 and 2, cost, minimum stock, per-box
    // quantity, then, for new products only, both stock boxes. Each failure goes to falha with its
    // box and returns without writing.
    const DadosProduto d = lerCampos();
    if (d.descricao.isEmpty()) {
        falha(edtDescricao, Produtos::descricaoInvalida);
        return;
    }
    // Both sale values reject an empty box explicitly. Cost has no such check, so whether an empty
    // cost passes depends on valor() alone.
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
    // edtSaldo is not in the normalizing loop above, so both stock texts are parsed as they stand.
    const std::optional<int> estoque = Produtos::lerEstoqueDigitado(edtSaldo->text());
    const std::optional<int> saldo = Produtos::lerEstoqueDigitado(edtEstoque->text());
    if (incluindo && !estoque) {
        falha(edtSaldo, invalido(edtSaldo->text(), QStringLiteral("Estoque")));
        return;
    }
    if (incluindo && !saldo) {
        // The message is pointed at "Estoque:" when "Gerencial:" is hidden. The hidden box
        // normally mirrors "Estoque:" through the textEdited connection.
        falha(edtEstoque->isVisible() ? edtEstoque : edtSaldo, invalido(edtEstoque->text(), QStringLiteral("Gerencial")));
        return;
    }
    // Writes the trimmed, upper-cased and VerificaPolegada-normalized description back before
    // saving.
    edtDescricao->setText(d.descricao);

    // The description is checked against the others in the same transaction as the write.
    bool livre = false;
    // gravada starts as the reserved key, and incluir may report a different key through the
    // pointer; that reported key is passed to gravadoComChave. When gravar returns false this slot
    // stops with no message of its own. A false livre means another product already has the
    // description.
    if (incluindo) {
        const int k = chave();
        int gravada = k;
        if (!gravar([&] { livre = Produtos::incluir(k, d, *estoque, *saldo, &gravada, &edicao()); }))
            return;
        if (!livre) {
            falha(edtDescricao, Produtos::duplicado);
            return;
        }
        // cadastrarOutro receives prepararProximo as the callback that readies the boxes for the
        // next product.
        gravadoComChave(gravada);
        cadastrarOutro(Produtos::cadastrado, [this] { prepararProximo(); });
    } else {
        // m_linha.dados is replaced only after a successful, non-duplicate write.
        if (!gravar([&] { livre = Produtos::alterar(m_linha.id, d); }))
            return;
        if (!livre) {
            falha(edtDescricao, Produtos::duplicado);
            return;
        }
        m_linha.dados = d;
        showMessage(Produtos::alterado);
        concluir();
    }
}

// Resets only these boxes. Cost, tax rate, per-box quantity, both stock boxes and the two
// checkboxes keep the previous product's values.
void TFrmCadProdutos::prepararProximo()
{
    edtDescricao->clear();
    edtValor->setText(QStringLiteral("0,00"));
    edtValorVarejo->setText(QStringLiteral("0,00"));
    edtAvisar->setText(QStringLiteral("0"));
    edtReferencia->setText(QStringLiteral("0000"));
    edtUnMedida->setText(QStringLiteral("UN"));
    edtDescricao->setFocus();
}
