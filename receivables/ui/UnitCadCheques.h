#pragma once
// Cheque editor ("Novo Cheque", "Alterar Cheque", "Ver Cheque"): a stand-alone cheque,
// emitted to a supplier or received from a customer. A new received cheque enters the open
// register's cheque balance; altering follows the money its state moved (see Cheques.h).

#include "EditForm.h"

class ComboBusca;
class DinheiroEdit;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

class TFrmCadCheques : public EditForm {
    Q_OBJECT
public:
    // op 'I' new, 'A' alter, 'V' view; codigo: the cheque altered or viewed.
    TFrmCadCheques(const QString& op, int codigo, QWidget* parent = nullptr);

    // The key of the last cheque recorded (for the list to stand on it).
    int codigoGravado = 0;

public slots:
    void Confirmar() override;
    // The radio rule: the counterparty box of the checked kind enabled, the other emptied.
    void aplicarTipo();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carregar();
    void limparParaOutro();
    void preencherTitular();
    void escolher(QComboBox* cb, const QString& chave);
    QComboBox* contraparteAtiva() const;

    int m_codigo = 0;
    QString m_contraparteOriginal;

    QRadioButton* rbEmitido = nullptr;
    QRadioButton* rbRecebido = nullptr;
    QDateEdit* edtDataEmissao = nullptr;
    QDateEdit* edtPredatado = nullptr;
    QLineEdit* edtNumConta = nullptr;
    QLineEdit* edtNumCheque = nullptr;
    QLineEdit* edtBanco = nullptr;
    ComboBusca* cbCliente = nullptr;
    QComboBox* cbFornecedor = nullptr;
    QLineEdit* edtTitular = nullptr;
    DinheiroEdit* edtValor = nullptr;
    QLineEdit* edtHistorico = nullptr;
    QLabel* lblDataCompensacao = nullptr;
    QDateEdit* edtDataCompensacao = nullptr;
};
