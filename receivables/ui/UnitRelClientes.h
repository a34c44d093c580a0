#pragma once
// Customer reports ("Relatório - Clientes"): the registration sheet, the summary, the list by
// city (each for one customer, one salesman and one city, or all), and the customers the
// browser shows with their overdue store-credit debt.

#include "ReportForm.h"

struct ClientesNaTela;
class QCheckBox;
class ComboBusca;
class QComboBox;
class QPushButton;

class TFrmRelClientes : public ReportForm {
    Q_OBJECT
public:
    explicit TFrmRelClientes(QWidget* parent = nullptr);

    static QString todosClientes() { return QStringLiteral("T O D O S   O S   C L I E N T E S"); }
    static QString todosVendedores() { return QStringLiteral("T O D O S   O S   V E N D E D O R E S"); }
    static QString todasCidades() { return QStringLiteral("T O D A S   A S   C I D A D E S"); }

    // Chooses the customer (the browser's current one).
    void escolherCliente(const QString& chave);

public slots:
    // "Imprimir Clientes Mostrados na TELA".
    void ImprimirTela();

protected:
    Montador montar() override;
    bool event(QEvent* e) override;

private:
    ComboBusca* cbCliente;
    QComboBox* cbRepresentante;
    ComboBusca* cbCidades;
    QCheckBox* chkResumido;
    QCheckBox* chkClientesPorCidade;
    QPushButton* JvXPButton1;
    // What the browser handed over when it opened this report (nothing when opened elsewhere).
    ClientesNaTela naTela() const;
};
