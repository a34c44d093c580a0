#pragma once
// "Consulta de Estoque na Rede": a partner store's products with their finished stock and
// prices, as the stock exchange last received them. Reads only; writes nothing but the audit
// rows of its searches and the user's sort order (shared with the product list, ORD_PRODUTOS).

#include "ConsultaEstoqueRede.h"

#include <QDialog>
#include <QList>
#include <QVector>

class QAbstractItemModel;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

class TFrmConsultaEstoque : public QDialog {
    Q_OBJECT
public:
    explicit TFrmConsultaEstoque(QWidget* parent = nullptr);

    // The chosen store's ID_EMPRESA, 0 when none is chosen.
    int empresaEscolhida() const;
    // The rows shown, in the grid's order.
    const QVector<EstoqueRemoto>& linhas() const;
    QTableView* grade() const { return dbgPrin; }
    // The grid column the sort combo's item sorts by.
    static int colunaDaOrdem(int item);

public slots:
    void Filtros();
    void Sair() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    void abrir();
    void empresaMudou();
    void descricaoMudou();
    void buscar();
    void escolherFiltro(int i);
    int filtroEscolhido() const;
    bool filtroDePreco() const;
    void ordemEscolhida(int item);
    // Shows the rows in the chosen order, keeping the grid on its product.
    void mostrar(QVector<EstoqueRemoto> linhas);
    void ajustarColunas();

    RemoteStockQuery m_consulta;
    QVector<EmpresaRemota> m_empresas;
    class ModeloEstoqueRemoto* m_modelo = nullptr;

    QComboBox* cbEmpresa = nullptr;
    QLabel* lblAtualizacao = nullptr;
    QLineEdit* edtDescricao = nullptr;
    QComboBox* cbOrdem = nullptr;
    QTableView* dbgPrin = nullptr;
    QFrame* pnlFiltros = nullptr;
    QLineEdit* edtFiltro = nullptr;
    QList<QRadioButton*> m_radios;
    bool m_aberta = false;
};
