/*
 * Registers every sales screen by name with a factory that builds it under the given parent, then
 * registers the fiscal screens and wires the session dispatch's cash-register, pre-sale and
 * unfinished-sales hooks to the functions below. The opening dialog's factory passes mode "I" and
 * an empty selected register, so that name always starts a new opening. The pre-sale hook does not
 * go through the name table: it builds the order form itself, sets its mode and shows it modally.
 */
#include "TelasVendas.h"

#include "AberturaCaixa.h"
#include "Dialogs.h"
#include "Pedidos.h"
#include "Telas.h"
#include "TelasFiscais.h"
#include "UnitCadCaixa.h"
#include "UnitCaixa.h"
#include "UnitCadPedidos.h"
#include "UnitNovoPedidos.h"
#include "UnitPedidos.h"
#include "UnitPendencias.h"
#include "UnitPreVenda.h"
#include "UnitProdutoConjuntoPedido.h"
#include "UnitQEV.h"
#include "UnitGrafVendas.h"
#include "UnitRelDescontos.h"
#include "UnitRelMovFinanceiro.h"
#include "UnitRelNotaPedido.h"
#include "UnitRelOsMaisMais.h"
#include "UnitRelPedidos.h"
#include "UnitVendasInacabadas.h"
#include "WidgetDialogs.h"

void registrarTelasVendas()
{
    Pedidos::registrarNaLixeira();
    registrarTela(QStringLiteral("TFrmCadCaixa"), [](QWidget* p) { return new TFrmCadCaixa(QStringLiteral("I"), {}, p); });
    registrarTelaCaixa();

    registrarTela(QStringLiteral("TFrmPedidos"), [](QWidget* p) { return new TFrmPedidos(p); });
    registrarTela(QStringLiteral("TFrmCadPedidos"), [](QWidget* p) { return new TFrmCadPedidos(p); });
    registrarTela(QStringLiteral("TFrmPreVenda"), [](QWidget* p) { return new TFrmPreVenda(p); });
    registrarTela(QStringLiteral("TFrmProdutoConjuntoPedido"), [](QWidget* p) { return new TFrmProdutoConjuntoPedido(p); });
    registrarTela(QStringLiteral("TFrmConsultas"), [](QWidget* p) { return new TFrmConsultas(p); });
    registrarTela(QStringLiteral("TFrmConsultasItensPedidos"), [](QWidget* p) { return new TFrmConsultasItensPedidos(p); });
    registrarTela(QStringLiteral("TFrmRelNotaPedido"), [](QWidget* p) { return new TFrmRelNotaPedido(p); });
    registrarTela(QStringLiteral("TFrmRelPedidos"), [](QWidget* p) { return new TFrmRelPedidos(p); });
    registrarTela(QStringLiteral("TFrmRelMovFinanceiro"), [](QWidget* p) { return new TFrmRelMovFinanceiro(p); });
    registrarTela(QStringLiteral("TFrmGrafVendas"), [](QWidget* p) { return new TFrmGrafVendas(p); });
    registrarTela(QStringLiteral("TFrmRelOsMaisMais"), [](QWidget* p) { return new TFrmRelOsMaisMais(p); });
    registrarTela(QStringLiteral("TFrmRelDescontos"), [](QWidget* p) { return new TFrmRelDescontos(p); });
    registrarTela(QStringLiteral("TFrmPendencias"), [](QWidget* p) { return new TFrmPendencias(p); });
    registrarTela(QStringLiteral("TFrmNovoPedidos"), [](QWidget* p) { return new TFrmNovoPedidos(p); });

    registrarTelasFiscais();

    // The hooks capture nothing and read FrmQEV each time they run, so they use whatever that
    // window is when the dispatch calls them, not when they were set.
    TFrmQEV::telas().despacho.caixa = [] { return abrirCaixaDoDespacho(FrmQEV); };
    TFrmQEV::telas().despacho.preVenda = [] { return abrirPreVendaDoDespacho(FrmQEV); };
    TFrmQEV::telas().vendasInacabadas = [] { mostrarVendasInacabadas(FrmQEV); };
}

bool abrirPreVendaDoDespacho(QWidget* parent)
{
    // The form lives on this stack frame, and OP must be set before openModal shows it, because
    // its first show reads OP to choose the pre-sale layout; the function returns true whatever
    // happened in the form.
    TFrmCadPedidos pedido(parent);
    pedido.OP = QStringLiteral("PREVENDA");
    openModal(&pedido);
    return true;
}

bool abrirCaixaDoDespacho(QWidget* parent)
{
    // The result is whatever abrirTela reports for the "TFrmCaixa" name.
    return abrirTela(QStringLiteral("TFrmCaixa"), parent);
}
