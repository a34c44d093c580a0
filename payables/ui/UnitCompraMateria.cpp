/*
 * Raw-material purchase list: the shared purchase list set to the material kind, whose new, alter
 * and view actions open the raw-material purchase editor modally.
 */
#include "UnitCompraMateria.h"

#include "UnitCadCompraMateria.h"
#include "WidgetDialogs.h"

TFrmCompraMateria::TFrmCompraMateria(QWidget* parent)
    : TFrmCompra(Compras::Tipo::Materia, QStringLiteral("FrmCompraMateria"), QStringLiteral("Compra de Matéria-Prima"), parent)
{
}

bool TFrmCompraMateria::abrirEditorDe(int idEntrada)
{
    TFrmCadCompraMateria editor(OP, idEntrada, this);
    openModal(&editor);
    return editor.confirmado();
}
