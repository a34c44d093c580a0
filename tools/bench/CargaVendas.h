#pragma once
// The days of the fixture's sales side: its year of registers runs from diaInicialVendas() to
// diaDaCargaVendas(), the fixture's "today", whose register is still open.

#include <QDate>

QDate diaInicialVendas();
QDate diaDaCargaVendas();
