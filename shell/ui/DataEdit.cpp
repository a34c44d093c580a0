#include "DataEdit.h"

#include "ConferenciaCaixas.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include <utility>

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

void DataEdit::focusInEvent(QFocusEvent* e)
{
    m_digitos.clear();
    QLineEdit::focusInEvent(e);
    selecionarAoEntrar(this, e, m_selecionarAoSoltar);
}

void DataEdit::focusOutEvent(QFocusEvent* e)
{
    m_selecionarAoSoltar = false;
    m_digitos.clear();
    QLineEdit::focusOutEvent(e);
}

void DataEdit::mousePressEvent(QMouseEvent* e)
{
    m_digitos.clear();
    QLineEdit::mousePressEvent(e);
}

void DataEdit::mouseReleaseEvent(QMouseEvent* e)
{
    QLineEdit::mouseReleaseEvent(e);
    selecionarAoSoltar(this, m_selecionarAoSoltar);
}

QString oitoDigitos(QString& corrida, const QKeyEvent* k)
{
    const QString t = k->text();
    const bool digito = t.size() == 1 && t.at(0).isDigit() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (!digito) {
        // The slashes typed between the parts keep the run; any other key ends it.
        if (t != QLatin1String("/"))
            corrida.clear();
        return {};
    }
    corrida += t;
    if (corrida.size() < 8)
        return {};
    return std::exchange(corrida, QString());
}

void DataEdit::keyPressEvent(QKeyEvent* e)
{
    if (m_digitos.isEmpty())
        m_antesDosDigitos = text();
    const QString d = isReadOnly() ? QString() : oitoDigitos(m_digitos, e);
    if (d.isEmpty()) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    e->accept();
    // The eighth digit in a row: the run is the whole date, day, month and year. One that is not
    // on the calendar is refused, and the box keeps the date it held before the run.
    if (!QDate::fromString(d, QStringLiteral("ddMMyyyy")).isValid()) {
        setText(m_antesDosDigitos);
        selectAll();
        emit textEdited(text());
        showMessage(dataInexistente(this));
        return;
    }
    setText(d.left(2) + u'/' + d.mid(2, 2) + u'/' + d.mid(4));
    setCursorPosition(text().size());
    emit textEdited(text());
}
