#pragma once
// "Marcação de Ponto": an employee punches the time clock, by choosing his name and typing
// his password, or (card mode, the kiosk) by the card reader typing his card's code and
// Enter. The same screen shows a punch chosen in the book ("A") or views it with the
// employee's photo beside the one taken at the punch ("V").

#include "Ponto.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QTimer;

// What the opener hands over.
struct ModoCadPonto {
    QString OP;                        // "AUTO" card mode, "I" new punch, "A" show, "V" view with photos
    bool MarcacaoAutomatica = false;   // the screen stays open after each punch (kiosk)
    int idPonto = 0;                   // "A" / "V": the row shown
};

class TFrmCadPonto : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCadPonto(const ModoCadPonto& modo, QWidget* parent = nullptr);
    ~TFrmCadPonto() override;

    QString OP() const { return m_op; }
    bool modoCartao() const { return m_cartao; }
    // How many punches were recorded while the screen was open.
    int marcacoes() const { return m_marcacoes; }

    QComboBox* cbFunc = nullptr;
    QLineEdit* edtSenha = nullptr;
    QLineEdit* edtObs = nullptr;
    QCheckBox* chkAtualizarHora = nullptr;
    QDateEdit* edtDataSistema = nullptr;
    QTimeEdit* edtHoraSistema = nullptr;
    QLabel* lblCodPonto = nullptr;
    QLabel* Label1 = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* lblDetalhesPonto = nullptr;
    QLabel* Image2 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* PanelEntrada = nullptr;
    QFrame* PanelVerifica1 = nullptr;
    QFrame* PanelVerifica2 = nullptr;
    QFrame* PanelVerifica3 = nullptr;
    QLabel* ImageFuncionario = nullptr;
    QLabel* ImageCapturada = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QTimer* Timer1 = nullptr;
    QTimer* Timer2 = nullptr;

public slots:
    void btnConfirmarClick();
    void btnCancelarClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void cbFuncChange();
    void chkAtualizarHoraClick();
    void Timer2Timer();
    void Timer1Timer();
    void carregarFuncionarios();
    void mostrarRegistro();
    // The card reader's code, typed with Enter: the employee whose code it is exactly, punched.
    void cartaoLido();
    int funcionarioAtual() const;   // index into m_funcs, or -1
    void marcar(bool pelaSenha);
    QString tirarFoto();
    void mostrarConfirmacao(const QString& nome, const Ponto::Registro& r);
    void mostrarFoto(QLabel* l, const QString& arquivo);

    QString m_op;
    bool m_cartao = false;
    bool m_automatica = false;
    int m_id = 0;
    int m_marcacoes = 0;
    Ponto::Config m_cfg;
    QList<Ponto::Funcionario> m_funcs;
    QString m_tipo;
};
