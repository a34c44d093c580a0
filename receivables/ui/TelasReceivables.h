#pragma once
// Registers the screens of customers, receivables and store credit with the main window, by
// name (see Telas.h).
//   "TFrmClientes"      the customer browser
//   "TFrmRelClientes"   the customer reports (property clientesNaTela: what the browser hands
//                       over, see ClientesNaTela.h)
//   and the receivable entry form, the store-credit desk, the cheques, the receivables browser
//   and its report, each registered by its own unit.

void registrarTelasReceivables();
