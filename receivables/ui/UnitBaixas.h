#pragma once
// "Baixa de Crediário", at the cash desk: the payment requests recorded at the credit desk,
// one row per customer and booklet above and their requests below; settles the selected
// request (F4, double click or Enter below) or all of the customer and booklet (F5, double
// click or Enter above) into the open register. The cash register screen opens it and reads
// its balances again when it closes.

#include "Crediario.h"

#include <QDialog>
#include <QList>

class QPushButton;
class QTableView;
class RowModel;

class TFrmBaixas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBaixas(QWidget* parent = nullptr);

    RowModel* modeloClientes() const { return m_grupos; }
    RowModel* modeloBaixas() const { return m_baixas; }

public slots:
    void BaixarSelecionada();   // "(F4) - Realizar Baixa (Apenas Selecionada)"
    void BaixarTodas();         // "(F5) - Realizar Baixa (Todas do Cliente e Talão Selecionado)"
    void Atualizar();           // "Atualizar Dados": reopens both grids, the upper one on its first row
    void Sair() { accept(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void clienteMudou();
    int linhaGrupo() const;
    // Settles the requests, tells the cashier what was not settled and why, and reopens.
    void baixar(const QList<Crediario::Pendente>& lista);

    QTableView* DBGrid1 = nullptr;   // customers and booklets
    QTableView* DBGrid2 = nullptr;   // their requests
    RowModel* m_grupos = nullptr;
    RowModel* m_baixas = nullptr;
    QPushButton* btnBaixarSelecionada = nullptr;
    QPushButton* btnBaixarTodas = nullptr;
    QPushButton* btnAtualizar = nullptr;
    QPushButton* btnSair = nullptr;
};
