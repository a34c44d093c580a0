#include "UnitRelDescontos.h"

#include "Clock.h"
#include "Dialogs.h"
#include "PapelVendas.h"
#include "RelatoriosVendas.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <tuple>

TFrmRelDescontos::TFrmRelDescontos(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelDescontos"), QStringLiteral("Relatório - Descontos"), QStringLiteral("Pedidos"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    std::tie(edtData1, edtData2) = grupoPeriodo(painelOpcoes(), l, QStringLiteral("De"), QStringLiteral("Até"), Clock::today(),
                                                Clock::today());
    imprimirComEnter(edtData1);
    imprimirComEnter(edtData2);
    l->addStretch();
    finalizar();
}

bool TFrmRelDescontos::montar(ReportContent& r)
{
    prepararCabecalho(r, QStringLiteral("Relatório de Descontos no Crediário"), textoPeriodo(edtData1->date(), edtData2->date()));
    RelatoriosVendas::descontos(r, edtData1->date(), edtData2->date());
    return true;
}
