/*
 * Registers the catalogue screens with the main window's screen registry: two directly, the rest
 * through each unit's own registration function. It then wires the main window's send and receive
 * data actions to the stock exchange, whose progress drives the window's gauge.
 */
#include "TelasCatalogo.h"

#include "Telas.h"
#include "UnitQEV.h"
#include "UnitCalculoCusto.h"
#include "UnitConjuntos.h"
#include "UnitCores.h"
#include "UnitEmpresas.h"
#include "UnitProdutos.h"
#include "UnitMateria.h"
#include "UnitRelMateria.h"
#include "UnitRelProdutos.h"

void registrarTelasCatalogo()
{
    registrarTela(QStringLiteral("TFrmMateria"), [](QWidget* p) { return new TFrmMateria(p); });
    registrarTela(QStringLiteral("TFrmRelMateria"), [](QWidget* p) { return new TFrmRelMateria(p); });
    registrarTelasRelCatalogo();
    registrarTelasCores();
    registrarTelasCalculoCusto();
    registrarTelasEmpresas();
    registrarTelasConjuntos();
    registrarTelasProdutos();

    // The main window's "Enviar Dados" / "Receber Dados" run the stock exchange and show its
    // progress on the window's gauge.
    TFrmEmpresas::definirIndicadorProgresso([](EtapaTroca, qint64 feito, qint64 total) {
        // A zero `feito` starts the gauge with the total, and every later call advances it; the
        // exchange stage is ignored.
        if (feito == 0)
            ProgressoFTPInicio(total);
        else
            ProgressoFTP(feito);
    });
    TFrmQEV::telas().enviarDados = [] {
        EnviarDadosEstoque();
        ProgressoFTPFim();
    };
    TFrmQEV::telas().receberDados = [] {
        ReceberDadosEstoque();
        ProgressoFTPFim();
    };
}
