#pragma once
// "Operações Financeiras": the cashier takes money out of the open register by payment kind,
// puts cash into it (an addition), or moves an amount from one kind to another; each
// withdrawal and addition may be given a category. One opening serves one operation: the
// screen closes (accepted) once it is done, and its caller reloads the register.
//
// Registered as "TFrmRetiraDinheiro"; opened by the cash register screen.

#include <QDialog>

class DinheiroEdit;
class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class TFrmRetiraDinheiro : public QDialog {
    Q_OBJECT
public:
    explicit TFrmRetiraDinheiro(QWidget* parent = nullptr);

    // The operation chosen in the list (-1 while none is).
    int operacao() const;

public slots:
    void RadioGroup1Click(int indice);
    void JvXPButton7Click();   // "Confirmar"
    void JvXPButton3Click();   // "Rotinas Fiscais"
    void btnMaisClick();       // "Cadastrar Novo Tipo"
    void carregarTipos();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void gravarTipo();

    QGroupBox* RadioGroup1 = nullptr;
    QButtonGroup* m_operacoes = nullptr;
    DinheiroEdit* edtValor = nullptr;
    QPlainTextEdit* MemoObs = nullptr;
    QComboBox* cbTipo = nullptr;
    QPushButton* btnMais = nullptr;
    QFrame* pnlTipo = nullptr;
    QLineEdit* edtTipo = nullptr;
    QPushButton* JvXPButton7 = nullptr;
    QPushButton* JvXPButton6 = nullptr;
    QPushButton* JvXPButton3 = nullptr;
};
