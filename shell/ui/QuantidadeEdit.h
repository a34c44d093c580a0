#pragma once
// Number boxes of the edit screens: while the box has the focus the thousands points go
// away; when it loses it the text is shown with its decimals ('#,##0.00' for money,
// '#,###0.000' for quantities), "0,00" / "0,000" when empty. A leading '-' is kept.

#include "Money.h"

#include <QLineEdit>
#include <optional>

class QuantidadeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit QuantidadeEdit(int decimais = 2, QWidget* parent = nullptr);

    // The value shown, or nullopt when the text isn't a number.
    std::optional<Money> valor() const;
    void setValor(const Money& m);

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    int m_decimais;
};

// Money box: two decimals.
class DinheiroEdit : public QuantidadeEdit {
    Q_OBJECT
public:
    explicit DinheiroEdit(QWidget* parent = nullptr) : QuantidadeEdit(2, parent) {}
};

// Makes a line edit turn what is typed into upper case.
void maiusculas(QLineEdit* edit);
