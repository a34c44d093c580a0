/*
 * Lays out an editor tab as a grid with two caption and box pairs to a row. The count n decides
 * each pair's cell, and each text box is given a minimum width that fits what it holds.
 */
#include "PaginaCampos.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace {

// A long caption wraps instead of squeezing the boxes.
void rotuloQueQuebra(QWidget* rotulo)
{
    // Captions longer than 30 characters wrap.
    if (auto* l = qobject_cast<QLabel*>(rotulo); l && l->text().size() > 30)
        l->setWordWrap(true);
}

} // namespace

void PaginaCampos::larguraDoConteudo(QWidget* campo)
{
    auto* e = qobject_cast<QLineEdit*>(campo);
    if (!e)
        return;
    QString modelo;
    if (!e->inputMask().isEmpty()) {
        // Only the mask part before ";" counts. With the mask "99/99/9999;_" the width is measured
        // on "00/00/0000".
        modelo = e->inputMask().section(u';', 0, 0);
        modelo.remove(QRegularExpression(QStringLiteral("[<>!]|\\\\")));
        modelo.replace(QRegularExpression(QStringLiteral("[A-Za-z0-9#]")), QStringLiteral("0"));
    } else {
        // A box without a mask is measured on 1 to 12 letters "M"; a box with no length set still
        // gets only 12.
        modelo = QString(std::clamp(e->maxLength(), 1, 12), u'M');
    }
    const int largura = e->fontMetrics().horizontalAdvance(modelo) + 14;
    // The minimum width can only grow, so a width set earlier is kept.
    e->setMinimumWidth(std::max(e->minimumWidth(), largura));
}

PaginaCampos PaginaCampos::nova(QTabWidget* abas, const char* nome, const QString& titulo)
{
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(nome));
    auto* g = new QGridLayout(w);
    abas->addTab(w, titulo);
    return PaginaCampos{w, g};
}

void PaginaCampos::colocar(QWidget* rotulo, QWidget* campo)
{
    // With n = 0 the pair goes to row 0, columns 0 and 1; n = 1 to row 0, columns 2 and 3; n = 2
    // to row 1, columns 0 and 1.
    const int linha = n / 2, coluna = (n % 2) * 2;
    g->addWidget(rotulo, linha, coluna);
    g->addWidget(campo, linha, coluna + 1);
    rotuloQueQuebra(rotulo);
    larguraDoConteudo(campo);
    ++n;
}
