#pragma once
// Number boxes of the edit screens: while the box has the focus the thousands points go
// away; when it loses it the text is shown with its decimals ('#,##0.00' for money,
// '#,###0.000' for quantities), "0,00" / "0,000" when empty. A quantity box keeps a
// typed leading '-' and reads it; a money box takes no typed '-' (an amount typed is never
// negative); a negative the program puts in (a balance carried) is shown and read with its
// sign. Either way what the box shows is what is used.
//
// Each box knows the largest value its column holds (setColuna names the column; without
// it, what a NUMERIC(15,n) holds): the screens' confirmation refuses a value beyond it, or
// a text that is no number, with a message naming the box (conferirCaixas).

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

    // The column the value is written to: its declared size bounds the box.
    void setColuna(const QString& tabela, const QString& coluna);
    // A bound of one's own (in place of the column's).
    void setMaximo(const Money& maximo)
    {
        m_maximo = maximo;
        updateGeometry();
    }
    // The largest value the box's column holds (read from the database once per column).
    Money maximo() const;
    bool aceitaNegativo() const { return m_negativo; }
    int decimais() const { return m_decimais; }

    // Never narrower than the largest value the box holds: no digit of a value scrolls out.
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

    void aceitarNegativo(bool sim);

private:
    int m_decimais;
    bool m_negativo = true;
    QString m_tabela;
    QString m_coluna;
    std::optional<Money> m_maximo;
    bool m_selecionarAoSoltar = false;
};

// Money box: two decimals.
class DinheiroEdit : public QuantidadeEdit {
    Q_OBJECT
public:
    explicit DinheiroEdit(QWidget* parent = nullptr) : QuantidadeEdit(2, parent) { aceitarNegativo(false); }
};

// The shared entry of the boxes that hold a value (numbers, dates): the whole value selected on
// entering by any road; for a click, once the button is released (aoSoltar remembers it).
void selecionarAoEntrar(QLineEdit* caixa, QFocusEvent* e, bool& aoSoltar);
// Called as such a box loses the focus: whether it lost it only because another window took the
// keyboard (a message of another program, Alt+Tab). Coming back then, the box is as it was and
// typing goes on where it stopped (voltouAJanela); a screen opening on the box still selects.
void sairDaCaixa(QLineEdit* caixa, QFocusEvent* e);
bool voltouAJanela(const QLineEdit* caixa, const QFocusEvent* e);
void selecionarAoSoltar(QLineEdit* caixa, bool& aoSoltar);

// The width a line edit needs to show `modelo` whole (the number boxes use it for the largest
// value they hold; a plain box that shows money uses it the same way).
int larguraParaTexto(const QLineEdit* edit, const QString& modelo);
// A plain box that shows money: never narrower than the largest value of a NUMERIC(15,2).
void larguraDeDinheiro(QLineEdit* edit);

// Makes a plain line edit a box of a whole number of at most `algarismos` digits (a count, a
// number of days): it takes digits only, and what is typed after entering it is its new value.
void somenteAlgarismos(QLineEdit* edit, int algarismos);

// Makes a line edit turn what is typed into upper case.
void maiusculas(QLineEdit* edit);
