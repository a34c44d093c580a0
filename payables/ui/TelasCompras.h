#pragma once
// Registers the purchase and purchase-request screens by name.
void registrarTelasCompras();
