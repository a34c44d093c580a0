#pragma once
// The order form ("TFrmCadPedidos"): every sale of the store is entered here. Its openers
// create it by name and set its mode and fields as properties before showing it:
//
//   QDialog* f = criarTela("TFrmCadPedidos", this);
//   f->setProperty("OP", "I");            // I, CREDIARIO, PREVENDA, A (change), V (view)
//   f->setProperty("pedido", 57);         // A and V: the sale
//   f->setProperty("Cliente", chave);     // CREDIARIO: the customer
//   f->setProperty("Caixa", "Sim");       // started at the cash register: closes after the sale
//   f->setProperty("auxPrevenda", "12");  // the pre-sale being completed at the cash desk
//   f->setProperty("auxPedidoPreVenda", 40); // a pre-sale picked up at the cash desk or the credit
//                                           // desk: its order, whose items move to the new sale
//   openModal(f); delete f;
//
// New-sale modes reserve the order number at once (a placeholder row) and write each item as
// it is entered; confirming completes the row and hands the payment to the receivable entry
// form ("TFrmCadReceber"), the pre-sale dialog ("TFrmPreVenda") on a sales terminal, or the
// fiscal coupon ("TFrmRotinasFiscais") when "Gerencial" is ticked. A paid sale writes its
// commission and royalty entries and takes its items off stock; the form then starts the
// next sale. Closing before a confirmation removes the items of the number it reserved.
//
// The change mode changes the sale's header (booklet, dates, price table, seller, holder,
// remarks, commission); its items, receivable and stock stay as they were paid.

#include "ItensPedido.h"
#include "Money.h"
#include "Pedidos.h"

#include <QDialog>
#include <QList>
#include <optional>

class ComboBusca;
class QCheckBox;
class QAbstractListModel;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class RowModel;

class TFrmCadPedidos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString OP MEMBER OP)
    Q_PROPERTY(int pedido MEMBER pedido)
    Q_PROPERTY(QString Cliente MEMBER Cliente)
    Q_PROPERTY(QString Caixa MEMBER Caixa)
    Q_PROPERTY(QString auxPrevenda MEMBER auxPrevenda)
    Q_PROPERTY(int auxPedidoPreVenda MEMBER auxPedidoPreVenda)
    Q_PROPERTY(QString auxCodigo READ codigo)
    Q_PROPERTY(bool FormaPag MEMBER FormaPag)
public:
    explicit TFrmCadPedidos(QWidget* parent = nullptr);

    QString OP;
    int pedido = 0;
    QString Cliente;
    QString Caixa;
    QString auxPrevenda = QStringLiteral("0");
    // A pre-sale picked up at the cash desk or the credit desk: its order, whose items the form's
    // first sale takes under the number it reserved (with its dates, notes, seller and royalty
    // holder). A pick-up left unpaid gives the items back to the pre-sale; the sales that follow
    // start clean (no pre-sale number, discount or items of it).
    int auxPedidoPreVenda = 0;
    bool Confirma = false;
    bool FormaPag = false;
    int auxCodigo = 0;   // the order being entered in a new-sale mode
    QString codigo() const { return auxCodigo > 0 ? QString::number(auxCodigo) : QString(); }

    // The order the form works on: auxCodigo, or the sale being changed or viewed.
    int pedidoAtual() const;
    const Pedidos::Totais& totais() const { return m_totais; }
    // How many sales this form completed (paid or recorded as pre-sales).
    int vendasConcluidas() const { return m_concluidas; }

public slots:
    void edtCodProdChange();
    void cbRepresentanteChange();
    void cbRoyaltiesChange();
    void Adicionar();
    void Remover();
    void SelecionarCor();
    void SelecionarEstofado();
    void ConfirmarCor();
    void SemCor();
    void ConfirmarEstofado();
    void SemEstofado();
    void Confirmar();
    void Cancelar();
    void VendaRapida();
    void ConsumidorFinal();
    void Limpar();
    void Ultima();
    void ItensVendaAnterior();
    void CopiarVendaAnterior();
    void AbrirProdutos();
    void AbrirConjuntos();
    void AbrirItens();
    void VendedorPorCodigo();

protected:
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montar();
    void abrir();
    void carregarListas();
    void recarregarItens();
    void recalcular();
    void recalcular(const QList<ItemPedido>& itens);
    void tomarComissao();
    void limparLinha(bool manterCodigo);
    void mostrarEstoque(bool pelaCaixa);
    // Whether the stock shown is the management counter (SALDO) rather than the general one
    // (ESTOQUE): the same rule for "Estq. Geral" and the colour and fabric choices.
    bool estoqueGerencialMostrado() const;
    void abrirPainelCor(int codGeral);
    void mostrarPainel(QFrame* painel, QTableView* g, QPushButton* confirmar, QPushButton* sem);
    void gravarCor(std::optional<int> idCor);
    void concluirItem();
    void novaVenda();
    void trazerPreVenda();
    bool novoModo() const;
    bool gerencial() const;
    std::optional<Money> percComissao() const;
    std::optional<Money> percRoyalty() const;
    Pedidos::DadosPedido dadosDaTela() const;
    bool pagar(const Pedidos::DadosPedido& d);
    void oferecerNota();
    void selecionarChave(QComboBox* cb, const QString& chave);

    // controls
    QLabel* Label1 = nullptr;
    QLineEdit* edtTalao = nullptr;
    QDateEdit* edtDataPedido = nullptr;
    QDateEdit* edtDataEntrega = nullptr;
    QRadioButton* rbAtacado = nullptr;
    QRadioButton* rbVarejo = nullptr;
    QCheckBox* chkFiscal = nullptr;
    QLabel* lblCliente = nullptr;
    ComboBusca* cbCliente = nullptr;
    QLineEdit* edtCodVendedor = nullptr;
    QComboBox* cbRepresentante = nullptr;
    QLineEdit* edtComissao = nullptr;
    QComboBox* cbRoyalties = nullptr;
    QFrame* pnlItem = nullptr;
    QLabel* lblCodigo = nullptr;
    QLineEdit* edtCodProd = nullptr;
    QComboBox* cbProduto = nullptr;
    QLineEdit* edtCaixas = nullptr;
    QLineEdit* edtPecas = nullptr;
    QLineEdit* edtQtd = nullptr;
    QLineEdit* edtValorUnit = nullptr;
    QLabel* lblEstoque = nullptr;
    QPushButton* btnAdic = nullptr;
    QPushButton* btnMais = nullptr;
    QPushButton* btnMenos = nullptr;
    QPushButton* btnCor1 = nullptr;
    QPushButton* btnCor2 = nullptr;
    QTableView* dbgItens = nullptr;
    RowModel* tProdutosPedidos = nullptr;
    QFrame* pnlCor = nullptr;
    QTableView* dbgCores = nullptr;
    RowModel* tCores = nullptr;
    QPushButton* btnConfirmarCor = nullptr;
    QPushButton* btnSemCor = nullptr;
    QFrame* pnlEstofado = nullptr;
    QTableView* dbgEstofados = nullptr;
    RowModel* tEstofados = nullptr;
    QPushButton* btnConfirmarEstofado = nullptr;
    QPushButton* btnSemEstofado = nullptr;
    QLabel* lblValorTotal = nullptr;
    QLabel* lblComissao = nullptr;
    QLabel* lblRoyalties = nullptr;
    QLabel* lblValorReal = nullptr;
    QLineEdit* edtObs = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnProdutos = nullptr;
    QPushButton* btnConjuntos = nullptr;
    QPushButton* btnClientes = nullptr;
    QPushButton* btnPendencias = nullptr;
    QPushButton* btnConsultas = nullptr;
    QPushButton* btnLimpar = nullptr;
    QPushButton* btnUltima = nullptr;
    QPushButton* btnPonto = nullptr;
    QPushButton* JvXPButton7 = nullptr;
    QFrame* pnlVendaAnterior = nullptr;
    QLineEdit* edtCodVenda = nullptr;

    // state
    bool m_aberto = false;
    bool m_modoCaixa = false;              // box mode (UNIDADES_CAIXA 'S')
    QList<ItemCatalogo> m_descricoes;      // the description list of the current letter
    QAbstractListModel* m_modeloDescricoes = nullptr;   // cbProduto's rows, over m_descricoes
    void trocarDescricoes(QList<ItemCatalogo> novas);
    std::optional<Pedidos::EstoqueItem> m_estoque; // stock of the item on the line
    int m_itemCor = 0;                     // the item whose colour and fabric are chosen
    Pedidos::Totais m_totais;
    QString m_valorTotalExistente;         // the receivable's value in the existing-sale modes
    int m_concluidas = 0;
    bool m_mudandoCodigo = false;
    int m_preVendaTrazida = 0;             // the pre-sale order whose items are under auxCodigo
    bool m_primeiraVenda = true;           // only the first sale serves the pre-sale handed in
};
