#pragma once
// A date box that may stay blank: typed as dd/mm/yyyy; data() is a null QDate while it is
// blank. A box that holds digits but no calendar date (31/02/2026, 00/00/0000, a date half
// typed) is neither blank nor a date: valida() says so, and the screens' confirmation
// refuses it (conferirCaixas) before anything is written.
//
// Entered by any road the whole date is selected, so the first digit typed starts a new one;
// eight digits typed in a row are the whole date, wherever the cursor stood when they began.
// Eight that make no calendar date (31022026) are refused at once with a message, and the box
// keeps the date it held before them.

#include <QDate>
#include <QLineEdit>

class QKeyEvent;

// The digits typed in a row into a date box (`corrida`): a digit adds to the run, a slash keeps
// it, any other key ends it. The eighth digit in a row returns the run, ddMMyyyy, and starts a
// new one; any other key returns an empty text.
QString oitoDigitos(QString& corrida, const QKeyEvent* k);

class DataEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DataEdit(QWidget* parent = nullptr);
    // The date shown; a null QDate while the box is blank or holds no calendar date.
    QDate data() const;
    void setData(const QDate& d);
    // No digit typed.
    bool vazia() const;
    // Blank, or a calendar date.
    bool valida() const { return vazia() || data().isValid(); }

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The digits typed in a row since the box was entered, clicked or the cursor moved.
    QString m_digitos;
    // What the box held when the run began: kept when the run is no calendar date.
    QString m_antesDosDigitos;
    bool m_selecionarAoSoltar = false;
};
