#pragma once
// Production-cost calculation, result screen ("Cálculo de Custos com Produção"): one line per
// raw material of the last confirmed calculation, "Novo Cálculo" (the editor
// TFrmCadCalculoCustos), "Limpar Cálculo", "Imprimir Cálculo" and "Sair".

#include "Report.h"
#include "RowModel.h"

#include <QDialog>

class QTableView;

// Registers the calculation's screens with the main window ("TFrmCalculoCustos").
void registrarTelasCalculoCusto();

class TFrmCalculoCustos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCalculoCustos(QWidget* parent = nullptr);

    // The mode handed to the editor: 'I' before it opens.
    QString OP;

    // The list (tCalculo): ID, DESCRICAO, VALOR (summed, three decimals), UN_MEDIDA.
    RowModel* tCalculo() const { return m_modelo; }
    QTableView* grade() const { return m_grade; }
    // Reads the result again; a database error is shown and the list is left empty.
    void carregar();
    // The last printed content (what the preview showed).
    const ReportContent& ultimoRelatorio() const { return m_ultimo; }

public slots:
    void NovoCalculo();
    void LimparCalculo();
    void ImprimirCalculo();
    void Sair() { reject(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    RowModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    ReportContent m_ultimo;
};
