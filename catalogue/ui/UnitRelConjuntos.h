#pragma once
// Set report ("Relatório de Conjuntos"): the set list, plain or one line per colour and
// fabric colour with a stock row. Registered by name with registrarTelasRelCatalogo().

#include "UnitRelProdutos.h"

class TFrmRelConjuntos : public RelatorioCatalogoForm {
    Q_OBJECT
public:
    explicit TFrmRelConjuntos(QWidget* parent = nullptr);

protected:
    Montador montar() override { return montarLista(); }
};
