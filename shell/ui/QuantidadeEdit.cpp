#include "QuantidadeEdit.h"

#include <QRegularExpressionValidator>

QuantidadeEdit::QuantidadeEdit(int decimais, QWidget* parent)
    : QLineEdit(parent)
    , m_decimais(decimais)
{
    setAlignment(Qt::AlignRight);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9.]{0,15}(,[0-9]{0,4})?")), this));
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

void QuantidadeEdit::focusInEvent(QFocusEvent* e)
{
    QString t = text();
    t.remove(u'.');
    t.remove(u'/');
    setText(t);
    QLineEdit::focusInEvent(e);
}

void QuantidadeEdit::focusOutEvent(QFocusEvent* e)
{
    const auto v = valor();
    if (text().trimmed().isEmpty())
        setText(Money().format(m_decimais));
    else if (v)
        setText(v->format(m_decimais));
    QLineEdit::focusOutEvent(e);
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
