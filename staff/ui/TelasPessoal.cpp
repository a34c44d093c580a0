/*
 * Registers each staff window under its class name, with a factory that builds it under the given
 * parent. It first calls PagFuncionarios::registrarNaLixeira. It then points the kiosk's
 * time-clock dispatch at a modal punch window in "AUTO" card mode, parented to FrmQEV.
 */
#include "TelasPessoal.h"

#include "PagFuncionarios.h"
#include "Telas.h"
#include "UnitCadPonto.h"
#include "UnitQEV.h"
#include "WidgetDialogs.h"
#include "UnitFuncionarios.h"
#include "UnitPagFuncionarios.h"
#include "UnitPonto.h"
#include "UnitRelFolhaPagamento.h"
#include "UnitRelFuncionarios.h"
#include "UnitRelPagarFuncionarios.h"
#include "UnitRelPonto.h"

void registrarTelasPessoal()
{
    PagFuncionarios::registrarNaLixeira();
    registrarTela(QStringLiteral("TFrmFuncionarios"), [](QWidget* p) { return new TFrmFuncionarios(p); });
    registrarTela(QStringLiteral("TFrmPagFuncionarios"), [](QWidget* p) { return new TFrmPagFuncionarios(p); });
    registrarTela(QStringLiteral("TFrmRelFolhaPagamento"), [](QWidget* p) { return new TFrmRelFolhaPagamento(p); });
    registrarTela(QStringLiteral("TFrmRelPagarFuncionarios"), [](QWidget* p) { return new TFrmRelPagarFuncionarios(p); });
    registrarTela(QStringLiteral("TFrmRelFuncionarios"), [](QWidget* p) { return new TFrmRelFuncionarios(p); });
    registrarTela(QStringLiteral("TFrmPonto"), [](QWidget* p) { return new TFrmPonto(p); });
    registrarTela(QStringLiteral("TFrmRelPonto"), [](QWidget* p) { return new TFrmRelPonto(p); });

    // The time-clock kiosk: card mode, open punch after punch.
    TFrmQEV::telas().despacho.ponto = [] {
        // The punch window lives on this stack frame and openModal blocks until it closes, so the
        // window is destroyed as soon as the kiosk user leaves it.
        TFrmCadPonto ponto(ModoCadPonto{QStringLiteral("AUTO"), true}, FrmQEV);
        openModal(&ponto);
        return true;
    };
}
