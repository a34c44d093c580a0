#include "PaginaCampos.h"

#include <QGridLayout>
#include <QTabWidget>
#include <QWidget>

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
    const int linha = n / 2, coluna = (n % 2) * 2;
    g->addWidget(rotulo, linha, coluna);
    g->addWidget(campo, linha, coluna + 1);
    ++n;
}
