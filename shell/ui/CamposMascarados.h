#pragma once
// The input masks of the register editors' document, phone and postcode boxes, and the value
// of such a box as the editors store it.

#include <QLineEdit>
#include <QString>

namespace CamposMascarados {

inline const QString Cpf = QStringLiteral("999.999.999-99; ");
inline const QString Cnpj = QStringLiteral("99.999.999/9999-99; ");
// Not a mask of its own: a box made with it (novaCaixa) is a phone box (FoneEdit).
inline const QString Fone = QStringLiteral("fone");
inline const QString Cep = QStringLiteral("00000-000; ");

// What a phone column holds: a mobile's eleven digits as the phone box shows them.
constexpr int TamanhoFone = 14;

// A box of a register editor: a phone box for Fone, else a line edit with the mask (none when
// empty).
QLineEdit* novaCaixa(QWidget* pai, const QString& mascara);

// Whether the text holds a digit (a masked box shows its literals even when nothing was typed).
bool temDigito(const QString& texto);

// A masked box's value: empty while no digit was typed, else the box as shown, trimmed.
QString valor(const QLineEdit* caixa);

// Where the first blank of a masked box stands in its text (what its next typed character
// fills): its first place for an empty box, its length for a full one.
int primeiroVazio(const QLineEdit* caixa);

// A phone as the phone box shows it: ten digits "(31)3333-4444", eleven "(31)99999-8888".
// A text with other digit counts or other signs is returned as it is.
QString fone(const QString& texto);

} // namespace CamposMascarados

// A phone box: a landline's ten digits or a mobile's eleven, shown "(31)3333-4444" and
// "(31)99999-8888"; the brackets and the hyphen are put in as the digits are typed. A phone
// stored in another shape (digits only, as an older program or an import wrote it) is shown in
// the box's; one that is no phone of ten or eleven digits is shown and kept as it is until the
// user types in it. Its value is its text (CamposMascarados::valor).
class FoneEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit FoneEdit(QWidget* parent = nullptr);

private:
    void arrumar();
    bool m_arrumando = false;
};
