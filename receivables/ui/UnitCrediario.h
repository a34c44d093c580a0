#pragma once
// The store-credit desk ("Crediário"): find a customer by name, code or pre-sale code; see the
// customer's instalments with their status and late interest, the totals, the remaining limit
// and the debt balance; request payments of one instalment or of an amount spread over
// several ("Solicitar Baixa"), withdraw a request ("Corrigir Solicitação"); new credit sales
// and credit pre-sales through the credit gate and the supervisor's special access;
// refinancing; collection letters and calls; the account statement; the history with the
// sale's note, its items and its cancellation; the cancellation of one instalment; the clock,
// the side commands, log-off and the way out. On a CREDI workstation it is a kiosk: the
// session's dispatch opens it again when it closes, and only "Fechar" ends the program.
//
// Screens of other parts of the system are opened by their registered names; a name not
// registered yet tells the user the screen is not available:
//   "TFrmCadPedidos"        the order form in mode CREDIARIO ("OP", "Cliente" the customer's
//                           ID_CLIENTE, "auxPedidoPreVenda" the order of a credit pre-sale)
//   "TFrmRelNotaPedido"     the sale note of a history row's sale ("pedido")
//   "TFrmConsultasItensPedidos"  the items of a history row's sale ("PEDIDO")
//   "TFrmClientes", "TFrmPonto", "TFrmProdutos", "TFrmCompraProduto", "TFrmConsultaEstoque",
//   "TFrmRelPedidos" (the by-salesman report of its preset period only)
// After each of them the desk reloads the customer's instalments.
//
// The desk's code lies in UnitCrediario*.cpp, one file per panel (search, customer, requests,
// history, credit sales, refinancing, collections and statement); the rules are in Crediario.

#include "Crediario.h"
#include "CrediarioOperacoes.h"

#include <QDialog>

class DinheiroEdit;
class QDateEdit;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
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
    void btnAdicionarClick();      // "(F2) - Incluir Novas Compras"
    void JvXPButton4Click();       // "Acesso Especial"
    void JvXPButton15Click();      // special access "Ok"
    void JvXPButton3Click();       // "(F5) - Refinanciamento"
    void Button1Click();           // "--> Sem Juros Até Hoje" / "--> Com Juros Até Hoje"
    void Button2Click();           // "Concluir Refinanciamento"
    void JvXPButton16Click();      // "Cobranças"
    void JvXPButton17Click();      // collection "ENVIAR"
    void JvXPButton26Click();      // "Consultar Cobranças Realizadas"
    void JvXPButton14Click();      // "Imprimir Extrato de Conta"
    void Button3Click();           // statement "Imprimir"
    void JvXPButton25Click();      // "Cancelar Parcela"
    void JvXPButton9Click();       // "Cancelar Venda"
    void JvXPButton22Click();      // "Reimprimir Nota de Venda"
    void JvXPButton24Click();      // "Ver Itens da Venda"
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
    void atualizarSaldo();
    Crediario::Filtro filtroAtual() const;
    // the credit gate and the hand-off to the order form
    bool passaPortao();
    void abrirVenda(int pedidoPreVenda);
    void atenderPreVenda(int codigo);
    bool abrirClientePorChave(const QString& idCliente, const QString& codigo);
    int pedidoHistorico() const;
    void abrirTelaDaVenda(const QString& nome, const char* propriedade, const QString& tela);
    QWidget* montarPainelAcesso(QWidget* pai);
    QWidget* montarPainelRefinanciamento(QWidget* pai);
    QWidget* montarPainelCobranca(QWidget* pai);
    QWidget* montarPainelExtrato(QWidget* pai);
    void abrirRefinanciamento();
    Crediario::Refinanciamento dadosRefinanciamento(bool* ok) const;
    void recalcularRefinanciamento();
    void escreverRefinanciamento(const QString& parcela, const QString& juros, const QString& total, const QString& ultima);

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
    int m_idReceberSolicitacao = 0;   // and its receivable

    // history panel
    QFrame* PanelHistorico = nullptr;
    QTableView* DBGrid2 = nullptr;
    RowModel* m_historico = nullptr;
    QPushButton* JvXPButton9 = nullptr;
    QPushButton* JvXPButton22 = nullptr;
    QPushButton* JvXPButton24 = nullptr;

    // stock commands
    QFrame* Panel3 = nullptr;

    // special access
    bool m_portaoArmado = false;    // the gate refuses until a supervisor lifts it
    QFrame* PanelAcessoEspecial = nullptr;
    QLineEdit* edtSenha = nullptr;
    QPushButton* JvXPButton15 = nullptr;

    // refinancing
    QFrame* PanelParcelamento = nullptr;
    QLineEdit* edtNumParcelas = nullptr;
    QLabel* lblValorTotal = nullptr;
    QLineEdit* edtParcelaValor = nullptr;
    QDateEdit* edtData1Venc = nullptr;
    DinheiroEdit* edtTaxaJuros = nullptr;
    DinheiroEdit* edtValorEntrada = nullptr;
    QLabel* lblTotalParcelamento = nullptr;
    QLabel* lblTotalJuros = nullptr;
    QLabel* lblUltimaPrestacao = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    bool m_refSaldo = true;         // the debt balance (automatic mode) or one instalment
    bool m_refComJuros = true;      // the amount holds the interest up to today
    int m_refDetalhe = 0;
    int m_refReceber = 0;
    Money m_refValor;               // the instalment's value or the balance, without interest
    QDate m_refDataDivida;          // the balance's date or the instalment's due date
    bool m_refCalculando = false;

    // collections
    QFrame* Panel6 = nullptr;
    QRadioButton* rbCarta = nullptr;
    QRadioButton* rbFone = nullptr;
    QRadioButton* rbMsg1 = nullptr;
    QRadioButton* rbMsg2 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QPushButton* JvXPButton17 = nullptr;
    QPushButton* JvXPButton26 = nullptr;

    // statement
    QFrame* Panel7 = nullptr;
    QRadioButton* rbVencerAtrasado = nullptr;
    QRadioButton* rbVencer = nullptr;
    QRadioButton* rbAtrasado = nullptr;
    QPushButton* Button3 = nullptr;

    QTimer* Timer1 = nullptr;
};

// Registers "TFrmCrediario" and "TFrmBaixas", and the session start's overdue roll-up.
void registrarTelasCrediario();
