#pragma once
// First run: asks where the database is and writes Param.ini with that one line. The
// program ends whatever the user does here (after "Confirmar" it must be started again).

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class QToolButton;

class TFrmLocalizaBD : public QDialog {
    Q_OBJECT
public:
    explicit TFrmLocalizaBD(const QString& pastaPrograma, QWidget* parent = nullptr);

    int FECHOU = 0;

    QLineEdit* JvFilenameEdit1 = nullptr;
    QToolButton* btnProcurar = nullptr;
    QPushButton* JvXPButton1 = nullptr; // "Confirmar"
    QPushButton* JvXPButton2 = nullptr; // "Cancelar"

    // Whether Param.ini was written.
    bool registrado() const { return m_registrado; }

    void JvFilenameEdit1Exit();
    void JvXPButton1Click();
    void JvXPButton2Click();

private:
    void procurar();

    QString m_pasta;
    bool m_registrado = false;
};
