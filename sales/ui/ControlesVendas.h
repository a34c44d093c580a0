#pragma once
// Controls the sales screens build the same way.

#include "RowModel.h"
#include "TelaLeitura.h"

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

} // namespace ControlesVendas
