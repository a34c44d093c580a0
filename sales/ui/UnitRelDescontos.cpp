/*
 * Builds the discounts report form: a period box whose two date fields start at today and print on
 * Enter, and a builder that writes the header with the period text and passes the dates to
 * RelatoriosVendas::descontos.
 */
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

ReportForm::Montador TFrmRelDescontos::montar()
{
    const QDate de = edtData1->date(), ate = edtData2->date();
    // The builder captures both dates by value, so it keeps the period read at this call even if
    // the fields change afterwards.
    return [de, ate](ReportContent& r, Montagem& m) {
        m.cabecalho(r, QStringLiteral("Relatório de Descontos no Crediário"), textoPeriodo(de, ate));
        RelatoriosVendas::descontos(r, de, ate, m.db);
        return true;
    };
}
