/*
 * Builds a hidden panel for entering new stock figures for one line: the item, its two colours,
 * the current stock and two integer boxes. A ConfiguracaoAjuste sets the names and captions, which
 * box comes first, and whether the real box's text is copied into the stock box. abrir fills the
 * panel from a LinhaAjuste and shows it. Enter in either box or the Gravar button emits salvar,
 * and Esc or "x" hides the panel through fechar. The screen reads the figures through novoEstoque
 * and novoSaldo.
 */
#include "PainelAjusteEstoque.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto = {})
{
    auto* l = new QLabel(texto, pai);
    // An empty name leaves the label unnamed.
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

QLineEdit* caixa(QWidget* pai, const QString& nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(20);
    e->setAlignment(Qt::AlignRight);
    // The pattern allows an optional minus and up to nine digits, so any accepted text fits an
    // int; the pattern is stricter than the 20-character limit.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]{0,9}")), e));
    return e;
}

std::optional<int> inteiro(const QLineEdit* e)
{
    const QString t = e->text().trimmed();
    // An empty box counts as 0; text that doesn't parse, such as a lone "-", which the pattern
    // accepts, gives no value.
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const int v = t.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}

QString chaveNome(int chave, const QString& nome)
{
    // For example, 12 and "Azul" give "12 - Azul".
    return QString::number(chave) + QStringLiteral(" - ") + nome;
}

} // namespace

PainelAjusteEstoque::PainelAjusteEstoque(const ConfiguracaoAjuste& c, QWidget* parent)
    : QFrame(parent)
    , m_config(c)
{
    setObjectName(QStringLiteral("pnlAjuste"));
    setFrameShape(QFrame::StyledPanel);
    auto* grade = new QGridLayout(this);
    auto* titulo = rotulo(this, QStringLiteral("lblNovaQtd"), QStringLiteral("Nova Qtd. no Estoque:"));
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    grade->addWidget(titulo, 0, 0, 1, 4);

    grade->addWidget(rotulo(this, {}, c.tituloItem), 1, 0);
    m_lblProduto = rotulo(this, c.nomeItem);
    grade->addWidget(m_lblProduto, 1, 1, 1, 3);
    grade->addWidget(rotulo(this, {}, QStringLiteral("Cor 1:")), 2, 0);
    m_lblCor1 = rotulo(this, c.nomeCor1);
    grade->addWidget(m_lblCor1, 2, 1);
    grade->addWidget(rotulo(this, {}, QStringLiteral("Cor 2:")), 2, 2);
    m_lblCor2 = rotulo(this, c.nomeCor2);
    grade->addWidget(m_lblCor2, 2, 3);
    grade->addWidget(rotulo(this, {}, QStringLiteral("Estoque Atual:")), 3, 0);
    m_lblEstoqueAtual = rotulo(this, QStringLiteral("lblEstoqueAtual"));
    grade->addWidget(m_lblEstoqueAtual, 3, 1);

    // Both boxes are always built; realPrincipal only swaps their columns in row 4, and
    // mostrarReal or mostrarEstoque can hide either pair later.
    m_lblReal = rotulo(this, QStringLiteral("lblNovoReal"), c.legendaReal);
    m_edtNovoReal = caixa(this, QStringLiteral("edtNovoReal"));
    m_lblEstoque = rotulo(this, QStringLiteral("lblNovoEstoque"), c.legendaEstoque);
    m_edtNovoEstoque = caixa(this, QStringLiteral("edtNovoEstoque"));
    // The main box comes first.
    if (c.realPrincipal) {
        grade->addWidget(m_lblReal, 4, 0);
        grade->addWidget(m_edtNovoReal, 4, 1);
        grade->addWidget(m_lblEstoque, 4, 2);
        grade->addWidget(m_edtNovoEstoque, 4, 3);
    } else {
        grade->addWidget(m_lblEstoque, 4, 0);
        grade->addWidget(m_edtNovoEstoque, 4, 1);
        grade->addWidget(m_lblReal, 4, 2);
        grade->addWidget(m_edtNovoReal, 4, 3);
    }

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    auto* gravar = new QPushButton(c.textoGravar, this);
    gravar->setObjectName(c.nomeGravar);
    gravar->setAutoDefault(false);
    // The click is forwarded as the salvar signal; the panel itself writes nothing.
    connect(gravar, &QPushButton::clicked, this, &PainelAjusteEstoque::salvar);
    auto* fecharBtn = new QPushButton(QStringLiteral("x"), this);
    fecharBtn->setObjectName(QStringLiteral("btnFecharAjuste"));
    fecharBtn->setToolTip(QStringLiteral("Cancelar"));
    fecharBtn->setAutoDefault(false);
    connect(fecharBtn, &QPushButton::clicked, this, &PainelAjusteEstoque::fechar);
    botoes->addWidget(gravar);
    botoes->addWidget(fecharBtn);
    grade->addLayout(botoes, 5, 0, 1, 4);

    if (c.copiarRealParaEstoque)
        connect(m_edtNovoReal, &QLineEdit::textChanged, m_edtNovoEstoque, &QLineEdit::setText);
    // Both boxes are filtered for Enter and Esc, and the stock box also for leaving it empty.
    m_edtNovoReal->installEventFilter(this);
    m_edtNovoEstoque->installEventFilter(this);
    hide();
}

void PainelAjusteEstoque::abrir(const AjusteEstoque::LinhaAjuste& linha)
{
    m_linha = linha;
    // A positive idConjunto marks a set, whose key is shown instead of the product's.
    const bool conjunto = linha.item.idConjunto > 0;
    m_lblProduto->setText(chaveNome(conjunto ? linha.item.idConjunto : linha.item.idProduto, linha.descricao));
    m_lblCor1->setText(chaveNome(linha.item.idCor, linha.cor));
    m_lblCor2->setText(chaveNome(linha.item.idEstofado, linha.estofado));
    // Shows estoque when the real box is the main one, otherwise saldo.
    m_lblEstoqueAtual->setText(QString::number(m_config.realPrincipal ? linha.estoque : linha.saldo));
    {
        // The line's own figures, whatever the copying would make of them.
        const QSignalBlocker b(m_edtNovoReal);
        m_edtNovoReal->setText(QString::number(linha.estoque));
    }
    // This setText needs no blocker, since copying runs only from the real box into the stock box.
    m_edtNovoEstoque->setText(QString::number(linha.saldo));
    show();
    // The main box's text is selected, so typing replaces its figure at once.
    QLineEdit* foco = m_config.realPrincipal ? m_edtNovoReal : m_edtNovoEstoque;
    foco->setFocus();
    foco->selectAll();
}

void PainelAjusteEstoque::fechar()
{
    // Only a panel that was visible emits fechado, so a second Esc or "x" on a hidden panel stays
    // silent.
    const bool estava = isVisible();
    hide();
    if (estava)
        emit fechado();
}

void PainelAjusteEstoque::mostrarReal(bool sim)
{
    m_lblReal->setVisible(sim);
    m_edtNovoReal->setVisible(sim);
}

void PainelAjusteEstoque::mostrarEstoque(bool sim)
{
    m_lblEstoque->setVisible(sim);
    m_edtNovoEstoque->setVisible(sim);
}

// The real box holds estoque and the stock box saldo, as abrir fills them.
std::optional<int> PainelAjusteEstoque::novoEstoque() const { return inteiro(m_edtNovoReal); }

std::optional<int> PainelAjusteEstoque::novoSaldo() const { return inteiro(m_edtNovoEstoque); }

bool PainelAjusteEstoque::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Return and Enter are consumed, so the screen never sees them.
            emit salvar();
            return true;
        }
        // Esc hides the panel from either box (one of them may be hidden), never the screen.
        if (tecla == Qt::Key_Escape) {
            fechar();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && o == m_edtNovoEstoque) {
        // Only the stock box is refilled with 0 when left empty; an empty real box stays empty,
        // though inteiro reads it as 0.
        if (m_edtNovoEstoque->text().trimmed().isEmpty())
            m_edtNovoEstoque->setText(QStringLiteral("0"));
    }
    return QFrame::eventFilter(o, e);
}
