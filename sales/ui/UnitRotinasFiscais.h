#pragma once
// The fiscal printer's routines ("TFrmRotinasFiscais"): X reading, Z reduction, the
// programmed tax rates, a new tax rate, cancelling the last coupon; and, when the order
// form hands it a sale, the coupon panel that prints that sale's fiscal coupon:
//
//   QDialog* f = criarTela("TFrmRotinasFiscais", this);
//   f->setProperty("pedido", 57);          // the sale to print
//   f->setProperty("subTotal", "250,00");  // its total as shown
//   bool pago = openModal(f) == QDialog::Accepted;   // accepted once the coupon printed
//
// The printer is the session's (impressoraFiscal()). Every routine works only while the
// parameter UTILIZA_FISCAL is 'S'.

#include <QDialog>

class QButtonGroup;
class ComboBusca;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TFrmRotinasFiscais : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int pedido READ pedidoAtual WRITE definirPedido)
    Q_PROPERTY(QString subTotal READ subTotalAtual WRITE definirSubTotal)
public:
    explicit TFrmRotinasFiscais(QWidget* parent = nullptr);

    // The order form's hand-off: the sale (its items and the panel) and its total.
    void definirPedido(int idPedido);
    void definirSubTotal(const QString& valor);
    int pedidoAtual() const { return pedido; }
    QString subTotalAtual() const { return subTotal; }
    int iRetorno = 1;   // the last call's return code

public slots:
    void LeituraX();
    void ReducaoZ();
    void ConsultarAliquotas();
    void NovaAliquota();
    void CancelarUltimoCupom();
    void Confirmar();
    void Cancelar();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void habilitarRotinas();
    void recalcular();
    void clienteEscolhido();
    bool fiscalEmUso() const;

    QPushButton* btnLeituraX = nullptr;
    QPushButton* btnReducaoZ = nullptr;
    QPushButton* btnConsultarAliquotas = nullptr;
    QPushButton* btnNovaAliquota = nullptr;
    QPushButton* btnCancelarCupom = nullptr;

    QFrame* pnlCupom = nullptr;
    QTableWidget* dbgItens = nullptr;
    ComboBusca* cbCliente = nullptr;
    QLineEdit* edtSubTotal = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QLineEdit* edtValorTotal = nullptr;
    QRadioButton* rbPercent = nullptr;
    QRadioButton* rbValor = nullptr;
    QButtonGroup* RadioGroup1 = nullptr;
    QLineEdit* edtEmNome = nullptr;
    QLineEdit* edtCpf = nullptr;
    QLineEdit* edtEndereco = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;
    int pedido = 0;
    QString subTotal;
};
