/*
 * Defines the data-module pointer declared in the header, null until the program assigns it.
 */
#include "UnitDM.h"

TDM* DM = nullptr;
