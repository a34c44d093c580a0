/*
 * Joins with spaces each message fb_interpret draws from the status vector, in order.
 */
#include "FirebirdStatus.h"

#include <QStringList>

QString textoDoStatusFirebird(const ISC_STATUS* status)
{
    char buf[512];
    QStringList partes;
    const ISC_STATUS* p = status;
    while (fb_interpret(buf, sizeof buf, &p))
        partes << QString::fromUtf8(buf);
    return partes.join(u' ');
}
