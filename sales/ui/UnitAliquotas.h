#pragma once
// The tax-rate dialog ("TFrmAliquotas", "Alíquotas Tributárias"): programs one more rate on
// the fiscal printer, as ICMS or ISS, shows the printer's answer and closes.

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmAliquotas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmAliquotas(QWidget* parent = nullptr);

    int iRetorno = 1;   // the printer's last answer

public slots:
    void Confirmar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    QLineEdit* edtAliquota = nullptr;
    QRadioButton* rbICMS = nullptr;
    QRadioButton* rbISS = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;
};
