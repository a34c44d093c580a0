#pragma once
// Small screens around the order form:
//   "TFrmProdutoConjuntoPedido"  the item picker: the live products or sets; the line chosen
//                                ("Adicionar", double click, Enter) closes it with its code
//                                ("P" + key or "C" + key) in the property CodProd, which the
//                                order form puts into its code box.
//   "TFrmConsultasItensPedidos"  the read-only items of one order (property PEDIDO).
//   "TFrmConsultas"              the completed sales, filtered by customer.

#include <QDialog>

class ComboBusca;
class QComboBox;
class QRadioButton;
class QTableView;
class RowModel;

class TFrmProdutoConjuntoPedido : public QDialog {
    Q_OBJECT
    Q_PROPERTY(QString CodProd MEMBER CodProd)
public:
    explicit TFrmProdutoConjuntoPedido(QWidget* parent = nullptr);
    QString CodProd;

public slots:
    void Adicionar();
    void Recarregar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void ordenar(int indice);
    QRadioButton* rbProdutos = nullptr;
    QRadioButton* rbConjuntos = nullptr;
    QComboBox* cbOrdem = nullptr;
    QTableView* dbgProdutos = nullptr;
    RowModel* tProdutos = nullptr;
};

class TFrmConsultasItensPedidos : public QDialog {
    Q_OBJECT
    Q_PROPERTY(int PEDIDO MEMBER PEDIDO)
public:
    explicit TFrmConsultasItensPedidos(QWidget* parent = nullptr);
    int PEDIDO = 0;

protected:
    void showEvent(QShowEvent* e) override;

private:
    RowModel* tProdutosPedidos = nullptr;
};

class TFrmConsultas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsultas(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carregar();
    ComboBusca* cbCliente = nullptr;
    QTableView* dbgPedidos = nullptr;
    RowModel* tPedidos = nullptr;
};
