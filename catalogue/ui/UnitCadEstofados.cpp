/*
 * Builds the fabric-colour editor: the shared colour editor on the Estofado side.
 */
#include "UnitCadEstofados.h"

TFrmCadEstofados::TFrmCadEstofados(const QString& op, const LinhaCor& linha, QWidget* parent)
    : EditorCores(RegistroCores::Lado::Estofado, QStringLiteral("FrmCadEstofados"), op, linha, parent)
{
}
