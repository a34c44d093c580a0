#pragma once
// The item grid of a service order as every production screen shows it: product, reference,
// description, colour and fabric colour initials, quantity, unit value at the current sale
// price and the line's total.

#include "RowModel.h"

class QTableView;
class QWidget;

QTableView* gradeItensOS(QWidget* pai, const char* nome, RowModel* modelo);
