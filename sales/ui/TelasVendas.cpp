#include "TelasVendas.h"

#include "AberturaCaixa.h"
#include "Dialogs.h"
#include "Telas.h"
#include "UnitCadCaixa.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"

void registrarTelasVendas()
{
    registrarTela(QStringLiteral("TFrmCadCaixa"), [](QWidget* p) { return new TFrmCadCaixa(QStringLiteral("I"), {}, p); });

    TFrmQEV::telas().despacho.caixa = [] { return abrirCaixaDoDespacho(FrmQEV); };
}

bool abrirCaixaDoDespacho(QWidget* parent)
{
    if (telaRegistrada(QStringLiteral("TFrmCaixa")) && abrirTela(QStringLiteral("TFrmCaixa"), parent))
        return true;

    try {
        if (AberturaCaixa::haCaixaAberto()) {
            showMessage(QStringLiteral("A tela do Caixa ainda não está disponível nesta versão do Orvalith 4."));
            return false;
        }
    } catch (const SqlError& e) {
        showError(e.message());
        return false;
    }
    TFrmCadCaixa abertura(QStringLiteral("I"), {}, parent);
    openModal(&abertura);
    return abertura.caixaAberto() > 0;
}
