/*
 * Set report form built on RelatorioCatalogoForm with the Conjunto type; its options panel holds
 * only a trailing stretch.
 */
#include "UnitRelConjuntos.h"

#include <QFrame>
#include <QLayout>
#include <QVBoxLayout>

TFrmRelConjuntos::TFrmRelConjuntos(QWidget* parent)
    : RelatorioCatalogoForm(RelatoriosCatalogo::Tipo::Conjunto, QStringLiteral("FrmRelConjuntos"),
                            QStringLiteral("Relatório - Conjuntos"), QStringLiteral("Conjuntos"), parent)
{
    static_cast<QVBoxLayout*>(painelOpcoes()->layout())->addStretch();
    finalizar();
}
