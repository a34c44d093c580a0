#pragma once
// The text of a failed call of the database client's own interface (a status vector), for
// the few places that call it directly instead of going through the driver. It is the
// engine's own wording: for logs and for SqlError::fromDatabase, never a message of ours.

#include <QString>

#include <ibase.h>

QString textoDoStatusFirebird(const ISC_STATUS* status);
