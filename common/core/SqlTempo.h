#pragma once
// The time this process has spent in its SQL layer: preparing, running and reading statements
// (with what a caller does with each row read as it arrives) and beginning and ending
// transactions. Comparing it before and after opening a screen tells its reads apart from
// building and showing its widgets.

#include <QtGlobal>

namespace SqlTempo {
qint64 nanossegundos();
}
