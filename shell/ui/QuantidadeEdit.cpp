#include "QuantidadeEdit.h"

#include "Sql.h"

#include <QFocusEvent>
#include <QHash>
#include <QMouseEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

#include <algorithm>

namespace {

// What a NUMERIC(15, decimais) holds: the bound of a box whose column isn't named.
Money maximoPadrao(int decimais)
{
    qint64 u = 1;
    for (int i = 0; i < 15 - decimais; ++i)
        u *= 10;
    u *= Money::Scale;
    qint64 passo = Money::Scale;
    for (int i = 0; i < decimais; ++i)
        passo /= 10;
    return Money::fromUnits(u - passo);
}

// The largest value a column holds, from the database's own description of it.
std::optional<Money> maximoDaColuna(const QString& tabela, const QString& coluna)
{
    static QHash<QString, std::optional<Money>> conhecidos;
    const QString chave = Database::session().databaseName() + u'|' + tabela + u'.' + coluna;
    const auto it = conhecidos.constFind(chave);
    if (it != conhecidos.constEnd())
        return *it;
    std::optional<Money> r;
    try {
        Sql q(QStringLiteral("SELECT F.RDB$FIELD_TYPE AS TIPO, F.RDB$FIELD_PRECISION AS PRECISAO, F.RDB$FIELD_SCALE AS ESCALA "
                             "FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                             "WHERE R.RDB$RELATION_NAME = :TABELA AND R.RDB$FIELD_NAME = :COLUNA"));
        q.bind(QStringLiteral("TABELA"), tabela.toUpper()).bind(QStringLiteral("COLUNA"), coluna.toUpper()).exec();
        if (q.next()) {
            const int tipo = q.integer(0);
            const int precisao = q.integer(1);
            const int escala = -q.integer(2);
            constexpr qint64 teto = std::numeric_limits<qint64>::max();
            if (tipo == 7 && precisao == 0) {          // SMALLINT
                r = Money::fromReais(32767);
            } else if (tipo == 8 && precisao == 0) {   // INTEGER
                r = Money::fromReais(2147483647);
            } else if (precisao > 0 && escala >= 0 && escala <= 4) {
                // 10^precisao - 1 in the column's last decimal, in ten-thousandths (beyond
                // what Money holds, Money's own bound).
                qint64 u = 1;
                bool estourou = false;
                for (int i = 0; i < precisao + 4 - escala; ++i) {
                    if (u > teto / 10) {
                        estourou = true;
                        break;
                    }
                    u *= 10;
                }
                qint64 passo = 1;
                for (int i = escala; i < 4; ++i)
                    passo *= 10;
                r = Money::fromUnits(estourou ? teto : u - passo);
            }
        }
    } catch (const SqlError&) {
        return std::nullopt; // not known now: the default bound stands, asked again next time
    }
    conhecidos.insert(chave, r);
    return r;
}

} // namespace

QuantidadeEdit::QuantidadeEdit(int decimais, QWidget* parent)
    : QLineEdit(parent)
    , m_decimais(decimais)
{
    setAlignment(Qt::AlignRight);
    aceitarNegativo(true);
}

void QuantidadeEdit::aceitarNegativo(bool sim)
{
    m_negativo = sim;
    const QString sinal = sim ? QStringLiteral("-?") : QString();
    setValidator(new QRegularExpressionValidator(QRegularExpression(sinal + QStringLiteral("[0-9.]{0,15}(,[0-9]{0,%1})?").arg(m_decimais)), this));
}

std::optional<Money> QuantidadeEdit::valor() const
{
    QString t = text();
    t.remove(u'/');
    return Money::parse(t);
}

void QuantidadeEdit::setValor(const Money& m)
{
    setText(m.format(m_decimais));
}

void QuantidadeEdit::setColuna(const QString& tabela, const QString& coluna)
{
    m_tabela = tabela;
    m_coluna = coluna;
    updateGeometry();
}

QSize QuantidadeEdit::minimumSizeHint() const
{
    QSize s = QLineEdit::minimumSizeHint();
    QString modelo = maximo().format(m_decimais);
    if (m_negativo)
        modelo.prepend(u'-');
    s.setWidth(std::max(s.width(), larguraParaTexto(this, modelo)));
    return s;
}

QSize QuantidadeEdit::sizeHint() const
{
    return QLineEdit::sizeHint().expandedTo(minimumSizeHint());
}

Money QuantidadeEdit::maximo() const
{
    if (m_maximo)
        return *m_maximo;
    if (!m_coluna.isEmpty() && Database::hasSession()) {
        if (const std::optional<Money> m = maximoDaColuna(m_tabela, m_coluna))
            return *m;
    }
    return maximoPadrao(m_decimais);
}

namespace {
const char* const SaiuComAJanela = "orvSaiuComAJanela";
} // namespace

void QuantidadeEdit::focusInEvent(QFocusEvent* e)
{
    // Back to the window from another one: the box was never left, its text stands as typed.
    if (!voltouAJanela(this, e)) {
        QString t = text();
        t.remove(u'.');
        t.remove(u'/');
        setText(t);
    }
    QLineEdit::focusInEvent(e);
    selecionarAoEntrar(this, e, m_selecionarAoSoltar);
}

void QuantidadeEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    // A click into the empty part before the figure (the box is aligned right) would leave
    // the cursor before the digits, and what is typed would be put in front of them: the
    // value is selected, as on entering.
    if (!m_selecionarAoSoltar && e->button() == Qt::LeftButton && !hasSelectedText() && cursorPosition() == 0)
        m_selecionarAoSoltar = true;
    selecionarAoSoltar(this, m_selecionarAoSoltar);
}

void QuantidadeEdit::focusOutEvent(QFocusEvent* e)
{
    m_selecionarAoSoltar = false;
    sairDaCaixa(this, e);
    // Another window taking the keyboard (a message of another program, Alt+Tab) does not leave
    // the box: what is half typed is not formatted under the cashier.
    if (e->reason() != Qt::ActiveWindowFocusReason) {
        const auto v = valor();
        if (text().trimmed().isEmpty())
            setText(Money().format(m_decimais));
        else if (v)
            setText(v->format(m_decimais));
    }
    QLineEdit::focusOutEvent(e);
}

void sairDaCaixa(QLineEdit* caixa, QFocusEvent* e)
{
    caixa->setProperty(SaiuComAJanela, e->reason() == Qt::ActiveWindowFocusReason ? QVariant(true) : QVariant());
}

bool voltouAJanela(const QLineEdit* caixa, const QFocusEvent* e)
{
    return e->reason() == Qt::ActiveWindowFocusReason && caixa->property(SaiuComAJanela).toBool();
}

void selecionarAoEntrar(QLineEdit* caixa, QFocusEvent* e, bool& aoSoltar)
{
    const bool voltou = voltouAJanela(caixa, e);
    caixa->setProperty(SaiuComAJanela, QVariant());
    if (voltou)
        return;   // back to the window from another one: as it was, typing goes on
    switch (e->reason()) {
    case Qt::MouseFocusReason:
        // The click that gave the focus goes on to place the cursor: the value is selected
        // once the button is released.
        aoSoltar = true;
        break;
    case Qt::PopupFocusReason:
        // Back from a menu of the box itself: as it was.
        break;
    default:
        caixa->selectAll();
        break;
    }
}

void selecionarAoSoltar(QLineEdit* caixa, bool& aoSoltar)
{
    if (!aoSoltar)
        return;
    aoSoltar = false;
    // A part chosen by dragging stays chosen.
    if (!caixa->hasSelectedText())
        caixa->selectAll();
}

int larguraParaTexto(const QLineEdit* edit, const QString& modelo)
{
    const QMargins m = edit->textMargins();
    return edit->fontMetrics().horizontalAdvance(modelo) + 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit)
           + 4 + m.left() + m.right() + 2;
}

void larguraDeDinheiro(QLineEdit* edit)
{
    edit->setMinimumWidth(larguraParaTexto(edit, maximoPadrao(2).format(2)));
}

void somenteAlgarismos(QLineEdit* edit, int algarismos)
{
    edit->setMaxLength(algarismos);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(algarismos)), edit));
}

void maiusculas(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& t) {
        const QString up = t.toUpper();
        if (up != t) {
            const int pos = edit->cursorPosition();
            edit->setText(up);
            edit->setCursorPosition(pos);
        }
    });
}
