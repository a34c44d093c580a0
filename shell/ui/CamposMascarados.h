#pragma once
// The input masks of the register editors' document, phone and postcode boxes, and the value
// of such a box as the editors store it.

#include <QString>

class QLineEdit;

namespace CamposMascarados {

inline const QString Cpf = QStringLiteral("999.999.999-99; ");
inline const QString Cnpj = QStringLiteral("99.999.999/9999-99; ");
inline const QString Fone = QStringLiteral("(00)0000-0000; ");
inline const QString Cep = QStringLiteral("00000-000; ");

// Whether the text holds a digit (a masked box shows its literals even when nothing was typed).
bool temDigito(const QString& texto);

// A masked box's value: empty while no digit was typed, else the box as shown, trimmed.
QString valor(const QLineEdit* caixa);

} // namespace CamposMascarados
