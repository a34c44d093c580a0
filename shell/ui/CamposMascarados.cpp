#include "CamposMascarados.h"

#include <QLineEdit>

namespace CamposMascarados {

bool temDigito(const QString& texto)
{
    for (const QChar c : texto)
        if (c.isDigit())
            return true;
    return false;
}

QString valor(const QLineEdit* caixa)
{
    return temDigito(caixa->text()) ? caixa->displayText().trimmed() : QString();
}

} // namespace CamposMascarados
