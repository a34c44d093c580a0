#pragma once
// The sales a crash left unfinished (VendasInacabadas), shown at the start of a session and
// when a register is opened, each to be finished into its sale or reversed.

#include "VendasInacabadas.h"

#include <QDialog>

class QListWidget;
class QPushButton;

class TFrmVendasInacabadas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmVendasInacabadas(QWidget* parent = nullptr);

    // Reloads the list; false when it is empty.
    bool carregar();
    int quantas() const { return int(m_vendas.size()); }

    void btnConcluirClick();
    void btnEstornarClick();

private:
    QListWidget* lstVendas = nullptr;
    QPushButton* btnConcluir = nullptr;
    QPushButton* btnEstornar = nullptr;
    QPushButton* btnFechar = nullptr;
    QList<VendasInacabadas::Venda> m_vendas;

    const VendasInacabadas::Venda* atual() const;
    void resolver(bool concluir);
};

// Shows the unfinished sales when there are any (on a cash desk, credit desk or normal
// workstation); nothing otherwise.
void mostrarVendasInacabadas(QWidget* parent);
