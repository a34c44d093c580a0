#pragma once
// TFrmCadReceber: a receivable's entry form — a new receivable ('I'), a sale's payment
// ('I' or 'CREDIARIO', handed over with definirPagamentoVenda), or an existing receivable
// changed ('A') or shown ('V'). Header, payment lines (paid now in cash, by card or by
// cheque, or left open), the automatic instalment plan, the discount and the limits.
// Its rules live in CadReceber (receivables/core); this screen gathers what is typed and
// shows what they did.
//
// The mode comes in through the properties "OP" and "idReceber" (CadReceber::definirModo),
// set before the form is opened; it reads them when it is first shown (or on iniciar()).

#include "CadReceber.h"

#include <QDialog>
#include <functional>
#include <optional>

class ComboBusca;
class DataEdit;
class DinheiroEdit;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QVBoxLayout;
struct PagamentoVenda;

class TFrmCadReceber : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString OP READ OP WRITE setOP)
    Q_PROPERTY(int idReceber READ idReceber WRITE setIdReceber)
    Q_PROPERTY(bool confirmado READ confirmado)
    Q_PROPERTY(bool Pedido READ Pedido)
public:
    explicit TFrmCadReceber(QWidget* parent = nullptr);
    ~TFrmCadReceber() override;

    QString OP() const { return m_op; }
    void setOP(const QString& op) { m_op = op; }
    int idReceber() const;
    void setIdReceber(int id) { m_idDado = id; }
    bool confirmado() const { return m_confirmado; }
    // The form is a sale's payment.
    bool Pedido() const { return m_venda != nullptr; }

    // Sets the form up for its mode (a new receivable's number is taken here). Runs once;
    // the first show calls it. False when the receivable could not be opened (the user was told).
    bool iniciar();

public slots:
    void Confirmar();
    void Cancelar();
    void AdicionarDetalhe();
    void RemoverDetalhe();
    void RegistrarRecebimento();  // F4: shows the payment-kind panel
    void ConfirmarFormaPag();
    void ParcelamentoAutomatico(); // F2
    void ConcluirParcelamento();
    void VendaAVista();            // F3
    void ConfirmarVendaAVista();
    void AcessoEspecial();
    void ConfirmarAcessoEspecial();
    void AlterarLimite();
    void ConfirmarNovoLimite();
    void Clientes();               // Ctrl+T

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The screen and its panels, in the order they stand (UnitCadReceberTela and each
    // panel's own file).
    void montar();
    void montarParcelamento(QVBoxLayout* raiz);
    void montarFormaPag(QVBoxLayout* raiz);
    void montarVendaAVista(QVBoxLayout* raiz);
    void montarAcessoEspecial(QVBoxLayout* raiz);
    void montarNovoLimite(QVBoxLayout* raiz);
    void carregarClientes(const QString& escolher);
    void abrirDetalhe(int manterLinha = 0);
    // "Receber Cheque": the cheque's boxes and their captions.
    void habilitarCheque(bool on);
    void linhaMudou();
    void recalcularPlano();
    void atualizarTroco();
    void percentualMudou();
    QString clienteEscolhido() const;
    void escolherCliente(const QString& id);
    Money total() const;
    Money desconto() const;
    bool descontoPermitido();
    bool tratar(const CadReceber::Recusa& r);
    // Runs one step of the form: a refusal (its box focused) or a database error is told, and
    // false returned.
    bool executar(const std::function<void()>& passo);
    CadReceber::Cabecalho cabecalho() const;
    int linhaAtual() const;
    void imprimirComprovante();

    QString m_op;
    int m_idDado = 0; // the receivable key given for 'A' and 'V'
    bool m_iniciado = false;
    bool m_confirmado = false;
    bool m_cancelado = false;
    bool m_limiteDesconto = false; // the discount limit applies (no special access yet)
    PagamentoVenda* m_venda = nullptr;
    std::optional<CadReceber::Lancamento> m_lanc;
    Money m_somaLinhas;

    QLabel* Label1 = nullptr;
    QLabel* lblCodReceber = nullptr;
    ComboBusca* cbCliente = nullptr;
    QLineEdit* edtDescricao = nullptr;
    DinheiroEdit* edtValorTotal = nullptr;
    QLabel* JvLabel14 = nullptr;
    DinheiroEdit* edtPercDesconto = nullptr;
    DinheiroEdit* edtDesconto = nullptr;
    QLabel* lblTotalIncluso = nullptr;
    QFrame* JvPanel1 = nullptr;
    DataEdit* edtDataVenc = nullptr;
    DinheiroEdit* edtValorParcela = nullptr;
    QCheckBox* JvCheckBox3 = nullptr;
    QLineEdit* edtNumCheque = nullptr;
    QLineEdit* edtNumConta = nullptr;
    QLineEdit* edtBanco = nullptr;
    QLineEdit* edtTitular = nullptr;
    QPushButton* btnAdicDetalhe = nullptr;
    QPushButton* btnRemDetalhe = nullptr;
    QPushButton* btnRegPag = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button3 = nullptr;
    QTableWidget* DBGrid1 = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* JvXPButton5 = nullptr;
    QPushButton* btnAcessoEspecial = nullptr;
    class QAction* actConfirmar = nullptr;
    class QAction* actCancelar = nullptr;

    // instalment plan
    QFrame* PanelParcelamento = nullptr;
    QLineEdit* edtNumParcelas = nullptr;
    QLabel* lblValorTotal = nullptr;
    QLineEdit* edtParcelaValor = nullptr;
    DataEdit* edtData1Venc = nullptr;
    QLineEdit* edtTaxaJuros = nullptr;
    QLabel* lblTotalParcelamento = nullptr;
    QLabel* lblTotalJuros = nullptr;
    QLabel* lblDataUltPrestacao = nullptr;
    Money m_aParcelar;
    std::optional<CadReceber::Plano> m_plano;

    // payment kind
    QFrame* PanelFormaPag = nullptr;
    QList<QRadioButton*> m_formas;

    // cash sale
    QFrame* Panel3 = nullptr;
    DinheiroEdit* edtDinheiroTroco = nullptr;
    QLabel* lblTroco = nullptr;

    // special access and credit limit
    QFrame* PanelAcessoEspecial = nullptr;
    QLineEdit* edtSenha = nullptr;
    QFrame* PanelNovoLimite = nullptr;
    QLabel* lblLimiteAtual = nullptr;
    DinheiroEdit* edtNovoLimite = nullptr;
};

// Registers the entry form under "TFrmCadReceber".
void registrarTelaCadReceber();
