#pragma once
// The login: pick a login among the active users, type the password. Accepted when the
// user logged in (the session then holds the user and the rights); rejected when the login
// was cancelled, which ends the program.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class TFrmAcesso : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAcesso(QWidget* parent = nullptr);

    int FECHOU = 0;

    QLabel* JvImageTransform1 = nullptr;
    QFrame* JvPanel1 = nullptr;
    QComboBox* cbUsuario = nullptr;
    QLineEdit* JvEdit2 = nullptr;       // the password
    QPushButton* JvXPButton1 = nullptr; // "Acessar o sistema"
    QPushButton* JvXPButton2 = nullptr; // "Cancelar acesso"
    QFrame* Panel1 = nullptr;
    QCheckBox* chkPonto = nullptr;
    QFrame* Panel2 = nullptr;           // "TIPO DE PC NÃO CADASTRADO"
    QTimer* Timer1 = nullptr;

    // Reloads the users and lays the form out by the workstation's PC type.
    void FormShow();
    void JvXPButton1Click();
    void JvXPButton2Click();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    int m_figura = 0;
};
