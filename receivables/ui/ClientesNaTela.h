#pragma once
// What the customer browser hands the customer report when it opens it by name: the current
// customer, to be chosen in the report, and the list on the browser's screen, which the
// report's "Imprimir Clientes Mostrados na TELA" prints. Set on the report as a property
// before it is shown; a report opened from anywhere else has none and hides that button.

#include "Clientes.h"

#include <QMetaType>
#include <QString>

struct ClientesNaTela {
    static constexpr const char* propriedade = "clientesNaTela";

    QString cliente;          // key of the browser's current customer, or empty
    bool listaMostrada = false;
    QString titulo;           // the list's title on the browser
    Clientes::Selecao selecao;
};
Q_DECLARE_METATYPE(ClientesNaTela)
