#include "DataEdit.h"

DataEdit::DataEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99/99/9999; "));
    setMaximumWidth(110);
}

QDate DataEdit::data() const
{
    return QDate::fromString(displayText(), QStringLiteral("dd/MM/yyyy"));
}

void DataEdit::setData(const QDate& d)
{
    if (d.isValid())
        setText(d.toString(QStringLiteral("dd/MM/yyyy")));
    else
        clear();
}

bool DataEdit::vazia() const
{
    for (const QChar c : displayText())
        if (c.isDigit())
            return false;
    return true;
}
