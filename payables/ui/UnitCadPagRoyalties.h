#pragma once
// Royalty entry editor ("Novo Pagamento" / "Alterar Pagamento" / "Ver Pagamento"): holder,
// due date, description and value of an entry typed by hand or written by a sale. Altering
// a paid entry moves only the difference through the open register.

#include "EditForm.h"
#include "Royalties.h"

class DataEdit;
class DinheiroEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TFrmCadPagRoyalties : public EditForm {
    Q_OBJECT
public:
    // op 'I' (a new entry), 'A' or 'V' (the entry codigo).
    TFrmCadPagRoyalties(const QString& op, int codigo, QWidget* parent = nullptr);

public slots:
    void Confirmar() override;
    void Fornecedores();

private:
    void montar();
    void carregarFornecedores();
    void escolher(const QString& idFornecedor, const QString& nome);

    int m_codigo = 0;
    bool m_pagaLida = false; // the entry was paid when the editor read it
    QLabel* lblCodigo = nullptr;
    QComboBox* cbFornecedor = nullptr;
    QPushButton* btnFornecedores = nullptr;
    DataEdit* edtVencimento = nullptr;
    QLineEdit* edtDescricao = nullptr;
    DinheiroEdit* edtValor = nullptr;
    QLabel* lblTituloPagamento = nullptr;
    QLabel* lblPagamento = nullptr;
};
