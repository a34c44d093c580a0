#include "CamposMascarados.h"

#include <QSignalBlocker>

namespace CamposMascarados {

namespace {

// Only what a typed phone holds: digits, brackets, a hyphen, spaces, dots.
bool soSinaisDeFone(const QString& texto)
{
    for (const QChar c : texto)
        if (!c.isDigit() && !QStringView(u"()- .").contains(c))
            return false;
    return true;
}

QString digitos(const QString& texto)
{
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
    return d;
}

// The digits of a phone being typed, in the box's shape so far: "(3", "(31)3333", "(31)3333-4",
// "(31)99999-8888" once the eleventh is there.
QString formaParcial(const QString& d)
{
    if (d.isEmpty())
        return {};
    if (d.size() <= 2)
        return u'(' + d;
    const QString corpo = d.mid(2);
    const int antesDoHifen = d.size() == 11 ? 5 : 4;
    QString r = u'(' + d.left(2) + u')' + corpo.left(antesDoHifen);
    if (corpo.size() > antesDoHifen)
        r += u'-' + corpo.mid(antesDoHifen);
    return r;
}

} // namespace

QLineEdit* novaCaixa(QWidget* pai, const QString& mascara)
{
    if (mascara == Fone)
        return new FoneEdit(pai);
    auto* e = new QLineEdit(pai);
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    return e;
}

bool temDigito(const QString& texto)
{
    for (const QChar c : texto)
        if (c.isDigit())
            return true;
    return false;
}

QString valor(const QLineEdit* caixa)
{
    return temDigito(caixa->text()) ? caixa->displayText().trimmed() : QString();
}

int primeiroVazio(const QLineEdit* caixa)
{
    const QString mascara = caixa->inputMask();
    const QString texto = caixa->displayText();
    if (mascara.isEmpty())
        return int(texto.size());
    const int separador = int(mascara.lastIndexOf(u';'));
    const QString modelo = separador < 0 ? mascara : mascara.left(separador);
    const QChar branco = separador >= 0 && separador + 1 < mascara.size() ? mascara.at(separador + 1) : QChar(u' ');
    // The places of the model that take a character; case marks (<, >, !) take none, and a
    // character after a backslash is a literal.
    int pos = 0;
    bool literal = false;
    for (const QChar c : modelo) {
        if (literal) {
            literal = false;
            ++pos;
            continue;
        }
        if (c == u'\\') {
            literal = true;
            continue;
        }
        if (c == u'<' || c == u'>' || c == u'!')
            continue;
        if (QStringView(u"AaNnXx90DdHhBb#").contains(c) && (pos >= texto.size() || texto.at(pos) == branco))
            return pos;
        ++pos;
    }
    return int(texto.size());
}

QString fone(const QString& texto)
{
    const QString d = digitos(texto);
    if ((d.size() != 10 && d.size() != 11) || !soSinaisDeFone(texto))
        return texto;
    return formaParcial(d);
}

} // namespace CamposMascarados

FoneEdit::FoneEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setMaxLength(CamposMascarados::TamanhoFone);
    connect(this, &QLineEdit::textChanged, this, &FoneEdit::arrumar);
}

void FoneEdit::arrumar()
{
    if (m_arrumando)
        return;
    const QString t = text();
    QString novo;
    int cursor = -1;
    if (!isModified()) {
        // Put in by the program: a phone of ten or eleven digits in the box's shape, anything
        // else as it was stored.
        novo = CamposMascarados::fone(t);
    } else {
        // Typed: the digits in the box's shape, the cursor after the same digits as before. A
        // text that is no phone (letters, more digits than a phone has) is left as typed.
        const QString d = CamposMascarados::digitos(t);
        if (!CamposMascarados::soSinaisDeFone(t) || d.size() > 11)
            return;
        novo = CamposMascarados::formaParcial(d);
        const int antes = CamposMascarados::digitos(t.left(cursorPosition())).size();
        cursor = 0;
        for (int vistos = 0; cursor < novo.size() && vistos < antes; ++cursor)
            if (novo.at(cursor).isDigit())
                ++vistos;
        // Past the signs that follow the digit, as typing goes on after them.
        while (antes > 0 && cursor < novo.size() && !novo.at(cursor).isDigit())
            ++cursor;
    }
    if (novo == t)
        return;
    const bool tocado = isModified();
    m_arrumando = true;
    setText(novo);
    setModified(tocado);
    if (cursor >= 0)
        setCursorPosition(cursor);
    m_arrumando = false;
}
