/*
 * Builds the sales reports form: a period preset to the current month, and three choices (general,
 * by salesman, profit analysis). The profit choice is visible only with RELATORIOS_PARTIC.
 * permitirImpressao falls back to the general report if that choice is checked without the right.
 * montar reads the choices and returns a builder that writes the matching header and body.
 */
#include "UnitRelPedidos.h"

#include "Clock.h"
#include "Dialogs.h"
#include "PapelVendas.h"
#include "RelatoriosVendas.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <tuple>

TFrmRelPedidos::TFrmRelPedidos(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelPedidos"), QStringLiteral("Relatório - Vendas"), QStringLiteral("Pedidos"), parent)
{
    auto* l = new QVBoxLayout(painelOpcoes());
    const QDate hoje = Clock::today();
    // The period runs from day 1 to daysInMonth of today's month, so 1 to 31 in a 31-day month.
    std::tie(edtData1, edtData2) = grupoPeriodo(painelOpcoes(), l, QStringLiteral("De:"), QStringLiteral("Até:"), QDate(hoje.year(), hoje.month(), 1),
                                                QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    imprimirComEnter(edtData1);
    imprimirComEnter(edtData2);
    auto* g = new QGroupBox(QStringLiteral("  Relatório:  "), painelOpcoes());
    auto* gl = new QVBoxLayout(g);
    auto* bg = new QButtonGroup(g);
    auto radio = [&](const char* nome, const QString& texto) {
        auto* rb = new QRadioButton(texto, g);
        rb->setObjectName(QLatin1String(nome));
        bg->addButton(rb);
        gl->addWidget(rb);
        return rb;
    };
    rbGeral = radio("rbGeral", QStringLiteral("Vendas - Geral"));
    rbVendasVendedor = radio("rbVendasVendedor", QStringLiteral("Vendas por Vendedor"));
    rbAnaliseLucros = radio("rbAnaliseLucros", QStringLiteral("Análise de Lucros"));
    rbGeral->setChecked(true);
    // Hiding only removes the button from view, so permitirImpressao still guards against it being
    // checked.
    rbAnaliseLucros->setVisible(Sessao::atual().RELATORIOS_PARTIC);
    l->addWidget(g);
    l->addStretch();
    finalizar();
}

bool TFrmRelPedidos::permitirImpressao()
{
    // The choice switches to general and printing is still allowed, so montar then sees neither
    // porVendedor nor lucros.
    if (rbAnaliseLucros->isChecked() && !Sessao::atual().RELATORIOS_PARTIC)
        rbGeral->setChecked(true);
    return true;
}

ReportForm::Montador TFrmRelPedidos::montar()
{
    const QDate de = edtData1->date(), ate = edtData2->date();
    const bool porVendedor = rbVendasVendedor->isChecked(), lucros = rbAnaliseLucros->isChecked();
    return [de, ate, porVendedor, lucros](ReportContent& r, Montagem& m) {
        // porVendedor is tested first; with neither flag set, the general report is built.
        if (porVendedor) {
            m.cabecalho(r, QStringLiteral("Relatório de Vendas por Vendedor"), textoPeriodo(de, ate));
            RelatoriosVendas::porVendedor(r, de, ate, m.db, m.primeiraVista);
        } else if (lucros) {
            m.cabecalho(r, QStringLiteral("Relatório de Análise de Lucros"), textoPeriodo(de, ate));
            RelatoriosVendas::analiseLucros(r, de, ate, m.db, m.primeiraVista);
        } else {
            m.cabecalho(r, QStringLiteral("Relatório de Vendas Geral"), textoPeriodo(de, ate));
            RelatoriosVendas::geral(r, de, ate, m.db, m.primeiraVista);
        }
        return true;
    };
}
