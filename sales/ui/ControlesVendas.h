#pragma once
// Controls the sales screens build the same way.

#include "RowModel.h"
#include "TelaLeitura.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTableView>

namespace ControlesVendas {

// A read-only grid over the model, under the given name.
inline QTableView* grade(QWidget* pai, const char* nome, RowModel* modelo)
{
    QTableView* g = gradeLeitura(pai, modelo);
    g->setObjectName(QLatin1String(nome));
    return g;
}

// A button that Enter doesn't press, added to the layout.
inline QPushButton* botao(QWidget* pai, QLayout* l, const char* nome, const QString& texto)
{
    QPushButton* b = botaoTela(pai, QLatin1String(nome), texto);
    l->addWidget(b);
    return b;
}

// A grid whose first column takes the room the others leave: every column stays in view
// without scrolling sideways while the grid is at least as wide as the other columns.
inline void primeiraColunaElastica(QTableView* g)
{
    QHeaderView* h = g->horizontalHeader();
    h->setStretchLastSection(false);
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    h->setMinimumSectionSize(40);
}

// The statement line "Saldo Anterior (R$) + Entradas (R$) - Saídas (R$) = Saldo Atual (R$)":
// each heading in a column of its own with its figure centred under it, the signs between.
// The headings are named lblTituloSaldoAnterior, lblTituloEntradas, lblTituloSaidas and
// lblTituloSaldoAtual.
inline QGridLayout* linhaDoExtrato(QWidget* pai, QLabel* anterior, QLabel* entradas, QLabel* saidas, QLabel* atual)
{
    auto* g = new QGridLayout;
    const struct {
        const char* nome;
        const char* titulo;
        QLabel* figura;
    } colunas[] = {{"lblTituloSaldoAnterior", "Saldo Anterior (R$)", anterior},
                   {"lblTituloEntradas", "Entradas (R$)", entradas},
                   {"lblTituloSaidas", "Saídas (R$)", saidas},
                   {"lblTituloSaldoAtual", "Saldo Atual (R$)", atual}};
    const char* sinais[] = {"+", "-", "="};
    int c = 0;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* sinal = new QLabel(QString::fromLatin1(sinais[i - 1]), pai);
            sinal->setAlignment(Qt::AlignCenter);
            g->addWidget(sinal, 0, c, 2, 1);
            ++c;
        }
        auto* titulo = new QLabel(QString::fromUtf8(colunas[i].titulo), pai);
        titulo->setObjectName(QLatin1String(colunas[i].nome));
        titulo->setAlignment(Qt::AlignCenter);
        g->addWidget(titulo, 0, c);
        colunas[i].figura->setAlignment(Qt::AlignCenter);
        g->addWidget(colunas[i].figura, 1, c);
        g->setColumnStretch(c, 1);
        ++c;
    }
    return g;
}

} // namespace ControlesVendas
