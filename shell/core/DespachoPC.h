#pragma once
// The PC-type dispatch, run explicitly after the session starts and again after a
// dedicated workstation's screen closes: the cash-register gate (CAIXA and NORMA
// workstations need exactly one open register; one left open on another day is closed
// automatically), the time-clock kiosk, and the screen that holds a CAIXA, VENDA or
// CREDI workstation.

#include "Sql.h"

#include <functional>

struct Sessao;

// The screens the dispatch opens. Each opens its screen modally and returns true when the
// screen was shown; an empty one (or false) means the screen isn't available.
struct TelasDespacho {
    std::function<bool()> caixa;      // TFrmCaixa, the cash register
    std::function<bool()> preVenda;   // TFrmCadPedidos as pre-sale entry (OP 'PREVENDA')
    std::function<bool()> crediario;  // TFrmCrediario, the store-credit desk
    std::function<bool()> ponto;      // TFrmCadPonto over a hidden TFrmPonto (OP 'AUTO')
    std::function<void()> alertas;    // the alerts summary (VERIF_AUTO)
};

class DespachoPC {
public:
    // State of the cash-register gate: 0 not checked yet, 1 the user was sent to open a
    // register, 2 an open register of today was found.
    int Abriu = 0;

    // One pass of the dispatch. True when a dedicated screen (cash register, pre-sale,
    // credit desk, time clock) was shown: the caller runs the dispatch again once the
    // session is still on, so the workstation stays in its screen. Throws SqlError.
    bool executar(const TelasDespacho& telas, Sessao& s);

    // The cash-register gate alone. Throws SqlError.
    void portaoCaixa(const TelasDespacho& telas, Sessao& s);

    // Closes the register idCaixa left open on an earlier day: closing date its opening date,
    // time 00:00:00, value the sum of its five balances, and the audit row. True when this
    // call closed it; false when it was closed already (another workstation starting at the
    // same moment closed it first: it is waited for, and the closing and its audit row are
    // written once). Throws SqlError.
    static bool fechaCaixaDeOutroDia(int idCaixa, Database& db = Database::session());
};
