/*
 * Attaches a sale to a form as a raw-pointer dynamic property and reads it back, so the form never
 * owns it.
 */
#include "PagamentoVenda.h"

#include <QObject>
#include <QVariant>

namespace {
const char* const Propriedade = "orvalith_pagamentoVenda";
}

void definirPagamentoVenda(QObject* formulario, PagamentoVenda* venda)
{
    formulario->setProperty(Propriedade, QVariant::fromValue(static_cast<void*>(venda)));
}

PagamentoVenda* pagamentoVenda(const QObject* formulario)
{
    // A form never given a sale has no such property, and the empty QVariant then yields nullptr.
    return static_cast<PagamentoVenda*>(formulario->property(Propriedade).value<void*>());
}
