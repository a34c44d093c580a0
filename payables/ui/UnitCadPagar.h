#pragma once
// Account payable entry ("Nova Conta" / "Alterar Conta" / "Ver Conta"): description, total and
// supplier; instalments typed or planned with interest, each optionally paid by an issued
// cheque; the payment of instalments (F4) out of the open register. Everything done in one
// opening is written by Confirm in one transaction (Pagar::Lancamento); Cancel leaves
// everything as it was.
//
// A purchase hands its payable over with EntregaCompra: the description and total it sets
// are locked, Cancel is off, the purchase's own rows are written in the payable's
// transaction and the key comes back:
//     EntregaCompra e{"(COMPRA DE PRODUTO)", total, [&](int idPagar, Database& db) { ... }};
//     TFrmCadPagar f("I", 0, this, &e);
//     openModal(&f);               // e.idPagar > 0 once confirmed

#include "EditForm.h"
#include "Pagar.h"

#include <functional>
#include <optional>

class DataEdit;
class DinheiroEdit;
class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

struct EntregaCompra {
    QString descricao;
    Money total;
    // The opener's rows, written inside the payable's transaction (may be empty).
    std::function<void(int idPagar, Database& db)> gravarJunto;
    int idPagar = 0; // the payable's key once confirmed
};

class TFrmCadPagar : public EditForm {
    Q_OBJECT
public:
    // op 'I' (a new payable), 'A' or 'V' (the payable idPagar).
    TFrmCadPagar(const QString& op, int idPagar, QWidget* parent = nullptr, EntregaCompra* entrega = nullptr);

    const Pagar::Lancamento* lancamento() const { return m_lanc ? &*m_lanc : nullptr; }

public slots:
    void Confirmar() override;
    void reject() override;
    void Adicionar();
    void Remover();
    void RegistrarPagamento();
    void ParcelamentoAutomatico();
    void ConcluirParcelamento();
    void Fornecedores();
    void Calculadora();

private:
    void montar();
    void prepararNovo();
    void carregarFornecedores();
    void mostrarParcelas();
    void atualizarPagamento();
    void calcularParcelamento();
    void emitirCheque(bool marcado);
    bool recusa(const Pagar::Recusa& r);
    std::optional<Pagar::Cheque> chequeDigitado(bool& ok);

    std::optional<Pagar::Lancamento> m_lanc;
    EntregaCompra* m_entrega = nullptr;
    int m_idPagar = 0;

    QLabel* lblCodigo = nullptr;
    QLineEdit* edtDescricao = nullptr;
    DinheiroEdit* edtValorTotal = nullptr;
    QComboBox* cbFornecedor = nullptr;
    QPushButton* btnFornecedores = nullptr;
    QFrame* pnlDetalhe = nullptr;
    DataEdit* edtVencimento = nullptr;
    DinheiroEdit* edtValorParcela = nullptr;
    QCheckBox* chkEmitirCheque = nullptr;
    QLineEdit* edtConta = nullptr;
    QLineEdit* edtNumCheque = nullptr;
    QLineEdit* edtBanco = nullptr;
    QLineEdit* edtTitular = nullptr;
    QPushButton* btnAdicionar = nullptr;
    QPushButton* btnRemover = nullptr;
    QPushButton* btnPagar = nullptr;
    QPushButton* btnParcelamento = nullptr;
    QPushButton* btnCalculadora = nullptr;
    QAction* actPagar = nullptr;
    QAction* actParcelamento = nullptr;
    QTableWidget* dbgDetalhe = nullptr;
    QLabel* lblTotalDetalhe = nullptr;

    QFrame* pnlParcelamento = nullptr;
    QLineEdit* edtValorParcelar = nullptr;
    QLineEdit* edtTaxaJuros = nullptr;
    QLineEdit* edtNumParcelas = nullptr;
    DataEdit* edtPrimeiroVenc = nullptr;
    QLabel* lblValorParcela = nullptr;
    QLabel* lblValorJuros = nullptr;
    QLabel* lblValorTotalParcelamento = nullptr;
    QLabel* lblUltimaPrestacao = nullptr;
};
