/*
 * Product purchase list: the shared purchase list set to the product kind, whose new, alter and
 * view actions open the product purchase editor modally.
 */
#include "UnitCompraProduto.h"

#include "UnitCadCompraProduto.h"
#include "WidgetDialogs.h"

TFrmCompraProduto::TFrmCompraProduto(QWidget* parent)
    : TFrmCompra(Compras::Tipo::Produto, QStringLiteral("FrmCompraProduto"), QStringLiteral("Compra de Produto"), parent)
{
}

bool TFrmCompraProduto::abrirEditorDe(int idEntrada)
{
    TFrmCadCompraProduto editor(OP, idEntrada, this);
    openModal(&editor);
    return editor.confirmado();
}
