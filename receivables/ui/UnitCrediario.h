#pragma once
// The store-credit desk ("Crediário"): find a customer by name, code or pre-sale code; see the
// customer's instalments with their status and late interest, the totals, the remaining limit
// and the debt balance; request payments of one instalment or of an amount spread over
// several ("Solicitar Baixa"), withdraw a request ("Corrigir Solicitação"); the history, the
// clock, the side commands, log-off and the way out. On a CREDI workstation it is a kiosk:
// the session's dispatch opens it again when it closes, and only "Fechar" ends the program.
//
// The desk opens the screens of other parts of the system by their registered names, with
// what they need as dynamic properties of the created screen ("Cliente" the customer's
// ID_CLIENTE, and the ones named below); a name not registered yet tells the user the
// screen is not available:
//   "TFrmCrediarioCompra"   (F2) the credit gate and a new credit sale; "AcessoEspecial" true
//                           when a supervisor lifted the gate for this customer
//   "TFrmCrediarioPreVenda" "Avançar" with a pre-sale code: "ID_PREVENDA"
//   "TFrmAcessoEspecial"    the special-access password; accepted lifts the gate
//   "TFrmRefinanciamento"   (F5) refinancing: "ID_RECEBER_DETALHE" the current instalment,
//                           "SaldoComJuros" the debt balance with interest (text '#,##0.00')
//   "TFrmCobrancas"         collection letter or call
//   "TFrmExtratoCrediario"  the account statement
//   "TFrmCancelarParcela"   cancel the current instalment: "ID_RECEBER_DETALHE"
//   "TFrmCancelarVenda", "TFrmNotaVenda", "TFrmItensVenda"  on the history row: "ID_PEDIDO"
//   "TFrmClientes", "TFrmPonto", "TFrmProdutos", "TFrmCompraProduto", "TFrmConsultaEstoque",
//   "TFrmRelPedidos" (the by-salesman report of its preset period only)
// After each of them the desk reloads the customer's instalments.

#include "Crediario.h"

#include <QDialog>

class DinheiroEdit;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QTimer;
class QToolButton;
class RowModel;

class TFrmCrediario : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCrediario(QWidget* parent = nullptr);
    ~TFrmCrediario() override;

    // The desk open now, if any (the order form offers the sale note only while it exists).
    static TFrmCrediario* aberta();
    // The open customer's name, for the order form's store-credit caption.
    QString tClientesNOME() const { return m_cliente.nome; }
    const Crediario::Cliente& cliente() const { return m_cliente; }

    RowModel* modeloClientes() const { return m_clientes; }
    RowModel* modeloParcelas() const { return m_parcelas; }
    RowModel* modeloHistorico() const { return m_historico; }

public slots:
    void btnConfirmarClick();      // "Avançar"
    void JvXPButton1Click();       // "Voltar (Ctrl + X)"
    void btnFecharClick();         // "Fechar (Ctrl + X)"
    void JvXPButton2Click();       // "(F4) - Solicitar Baixa"
    void JvXPButton6Click();       // "Corrigir Solicitação"
    void JvXPButton7Click();       // request "Confirmar"
    void JvXPButton8Click();       // request "Cancelar"
    void JvXPButton10Click();      // "Receber Várias Parcelas"
    void JvXPButton11Click();      // several-instalments "Cancelar"
    void JvXPButton19Click();      // "Ver Histórico"
    void JvXPButton18Click();      // "LogOff..."
    void Timer1Timer();
    // Reloads the instalments as the checked filter says, with totals and command states.
    void recarregarParcelas();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montar();
    QWidget* montarPainelCliente(QWidget* pai);
    QWidget* montarPainelSolicitacao(QWidget* pai);
    QWidget* montarPainelHistorico(QWidget* pai);
    void buscar(Crediario::Busca busca, const QString& texto);
    void clienteMudou();
    void parcelaMudou();
    int linhaCliente() const;
    int linhaParcela() const;
    void atualizarTotais();
    void atualizarMulta();
    void atualizarResta();
    void voltarParaUmaParcela();
    // Opens a screen of another part by name with the customer's context; reloads after.
    bool abrirExtensao(const QString& nome, const QString& tela, const QVariantHash& extras = {});
    Money valorDe(const QLineEdit* e) const;
    void trocarCliente();

    Crediario::Cliente m_cliente;
    Crediario::Totais m_totais;
    Money m_taxa;
    QDate m_vencimentoAtual;
    Money m_valorAtual;
    bool m_mudandoBusca = false;
    bool m_calculando = false;

    // search band
    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* JvXPButton13 = nullptr;
    QPushButton* JvXPButton12 = nullptr;
    QPushButton* JvXPButton5 = nullptr;
    QPushButton* JvXPButton18 = nullptr;
    QPushButton* JvXPButton23 = nullptr;
    QPushButton* JvXPButton20 = nullptr;
    QLabel* Label1 = nullptr;
    QTableView* DBGrid1 = nullptr;
    RowModel* m_clientes = nullptr;
    QPushButton* btnFechar = nullptr;
    QLineEdit* edTNovoCliente = nullptr;

    // customer panel
    QFrame* Panel1 = nullptr;
    QLabel* lblHistorico = nullptr;
    QLabel* lblEndereco = nullptr;
    QLabel* lblHora = nullptr;
    QTableView* DBGrid3 = nullptr;
    RowModel* m_parcelas = nullptr;
    QRadioButton* rbTodos = nullptr;
    QRadioButton* rbPagos = nullptr;
    QRadioButton* rbPagar = nullptr;
    QLabel* lblTotalAgendados = nullptr;
    QLabel* lblTotalAgendadosJuros = nullptr;
    QLabel* lblLimiteRestante = nullptr;
    QFrame* Panel5 = nullptr;
    QLabel* lblSaldoDevedor = nullptr;
    QLabel* lblDiaSaldo = nullptr;
    QPushButton* JvXPButton1 = nullptr;
    QPushButton* btnAdicionar = nullptr;
    QPushButton* JvXPButton2 = nullptr;
    QPushButton* JvXPButton3 = nullptr;
    QPushButton* JvXPButton6 = nullptr;
    QPushButton* JvXPButton19 = nullptr;
    QPushButton* JvXPButton25 = nullptr;
    QPushButton* JvXPButton16 = nullptr;
    QPushButton* JvXPButton14 = nullptr;
    QPushButton* JvXPButton4 = nullptr;

    // request panel
    QFrame* PanelFormaPag = nullptr;
    QGroupBox* RadioGroup1 = nullptr;
    QList<QRadioButton*> m_formas;
    QFrame* PanelValorSeparado = nullptr;
    QLineEdit* edtTalao = nullptr;
    DinheiroEdit* edtValor = nullptr;
    DinheiroEdit* edtDesconto = nullptr;
    DinheiroEdit* edtMulta = nullptr;
    DinheiroEdit* edtParcela = nullptr;
    QLabel* lblResta = nullptr;
    QDateEdit* edtDataResta = nullptr;
    QFrame* PanelValorAgregado = nullptr;
    DinheiroEdit* edtValorAgregado = nullptr;
    QLabel* lblValorMaximo = nullptr;
    QLineEdit* edtTalao2 = nullptr;
    QPushButton* JvXPButton11 = nullptr;
    QPushButton* JvXPButton7 = nullptr;
    QPushButton* JvXPButton8 = nullptr;
    QPushButton* JvXPButton10 = nullptr;
    int m_idSolicitacao = 0;    // the instalment the request panel is for

    // history panel
    QFrame* PanelHistorico = nullptr;
    QTableView* DBGrid2 = nullptr;
    RowModel* m_historico = nullptr;
    QPushButton* JvXPButton9 = nullptr;
    QPushButton* JvXPButton22 = nullptr;
    QPushButton* JvXPButton24 = nullptr;

    // stock commands
    QFrame* Panel3 = nullptr;

    QTimer* Timer1 = nullptr;
};

// Registers "TFrmCrediario" and "TFrmBaixas", and the session start's overdue roll-up.
void registrarTelasCrediario();
