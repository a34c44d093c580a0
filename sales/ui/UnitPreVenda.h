#pragma once
// The pre-sale dialog ("TFrmPreVenda") of a sales terminal: the order form hands it the sale
// (DadosPreVenda, see Pedidos.h) and shows it; the salesperson finishes the pre-sale as a
// cash sale for the cash desk (F1, with a discount within the limit) or a store-credit sale
// for the credit desk (F2). The number the customer takes to the desk is told and written
// back into the hand-off; F12 leaves without writing.

#include "Money.h"

#include <QDialog>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
struct DadosPreVenda;

class TFrmPreVenda : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPreVenda(QWidget* parent = nullptr);

public slots:
    void AVista();
    void Crediario();
    void AcessoEspecial();
    void ConfirmarSenha();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Money total() const;
    bool descontoLegivel() const;   // Edit1 holds an amount (empty is none)
    Money desconto() const;
    void atualizarSubtotal();
    bool registrar(QChar tipo, const Money& desconto, const QString& destino);

    QLabel* sLabelFX3 = nullptr;
    QLineEdit* edtPercDesconto = nullptr;
    QLineEdit* Edit1 = nullptr;
    QLabel* sLabelFX5 = nullptr;
    QPushButton* btnAVista = nullptr;
    QPushButton* btnCrediario = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnAcessoEspecial = nullptr;
    QFrame* PanelAcessoEspecial = nullptr;
    QLineEdit* edtSenha = nullptr;
    bool m_limite = false;   // the discount limit applies (USAR_ACESSO_ESPECIAL 'S' and no access granted)
};
