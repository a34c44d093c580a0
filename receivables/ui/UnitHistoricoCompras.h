#pragma once
// The customer form's page "Histórico de Compras": the customer's sales coloured by their
// payment state, the items of the sale selected, the totals sold, paid and owed; a double
// click offers the sale's receivable in the receivable entry form to register a payment.

#include <QString>
#include <QWidget>

class QLabel;
class QTableView;
class RowModel;

class HistoricoComprasCliente : public QWidget {
    Q_OBJECT
public:
    explicit HistoricoComprasCliente(QWidget* parent = nullptr);
    // Fills the page for the customer (the form's modes 'A' and 'V').
    void carregar(const QString& idCliente);

private:
    void vendaEscolhida();
    void registrarRecebimento();

    QString m_cliente;
    QLabel* lblListagemPedidos = nullptr;
    QLabel* lblTotalPedidos = nullptr;
    QLabel* lblTotalPago = nullptr;
    QLabel* lblTotalPagar = nullptr;
    QLabel* lblPedidoSelecionado = nullptr;
    QLabel* lblValorPedidoSelecionado = nullptr;
    QLabel* lblValorPagoSelecionado = nullptr;
    QLabel* lblValorPagarSelecionado = nullptr;
    QTableView* DBGridListagemPedidos = nullptr;
    QTableView* DBGridDetalhesPedidos = nullptr;
    RowModel* tPedidos = nullptr;
    RowModel* tProdutosPedidos = nullptr;
};
