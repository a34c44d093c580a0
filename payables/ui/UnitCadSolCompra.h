#pragma once
// A new purchase request ("Nova Solicitação de Compra"): the supplier, the items with their
// quantities (an item text the catalogue lacks may be registered on the spot) and the
// observations. Its key is reserved when it opens; Confirm writes the request, Cancel
// deletes the lines written meanwhile.

#include "EditForm.h"
#include "SolCompras.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmCadSolCompra : public EditForm {
    Q_OBJECT
public:
    explicit TFrmCadSolCompra(QWidget* parent = nullptr);
    int codigo() const { return m_id; }

public slots:
    void Confirmar() override;
    void reject() override;
    void Adicionar();
    void Remover();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void carregarItens();
    void mostrarLinhas();
    void limparLinha();

    int m_id = 0;
    QList<SolCompras::Linha> m_linhas;
    QComboBox* cbFornecedor = nullptr;
    QComboBox* cbItem = nullptr;
    QLineEdit* edtItem = nullptr;
    QLineEdit* edtQtd = nullptr;
    QLineEdit* edtObs = nullptr;
    QPushButton* btnAdic = nullptr;
    QPushButton* btnMenos = nullptr;
    QTableWidget* dbgItens = nullptr;
};
