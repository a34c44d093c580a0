/*
 * Builds the fabric-colour list on the shared colour-list base, ListaCores.
 */
#include "UnitEstofados.h"

TFrmEstofados::TFrmEstofados(QWidget* parent)
    : ListaCores(RegistroCores::Lado::Estofado, QStringLiteral("FrmEstofados"), parent)
{
}
