#pragma once
// The financial movement of a period ("TFrmMovimentoFinanceiro", "Movimento Financeiro"):
// the money that came in and went out between two days, the totals by payment kind and the
// statement previous balance + entries − exits = current balance; optionally only the
// withdrawals and additions of one category. "Calcular" works it out; changing a date
// clears it; "Imprimir" opens the financial movement report.

#include "Money.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableWidget;

class TFrmMovimentoFinanceiro : public QDialog {
    Q_OBJECT
public:
    explicit TFrmMovimentoFinanceiro(QWidget* parent = nullptr);

    // The last "Calcular".
    Money SaldoAnterior, TotalEntradas, TotalSaidas;
    Money TotalDin, TotalVisa, TotalMaster, TotalHiper, TotalCheque, TotalReposicao;
    Money TotalSaiDin, TotalSaiVisa, TotalSaiMaster, TotalSaiHiper, TotalSaiCheque;

public slots:
    void Calcular();
    void Imprimir();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void limpar();
    QList<QLabel*> rotulosEntradas() const;
    QList<QLabel*> rotulosSaidas() const;
    void carregarTipos();

    QDateEdit* edtData1 = nullptr;
    QDateEdit* edtData2 = nullptr;
    QComboBox* cbTipo = nullptr;
    QPushButton* btnCalcular = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnSair = nullptr;
    QTableWidget* dbgEntradas = nullptr;
    QTableWidget* dbgSaidas = nullptr;
    QLabel* lblDin = nullptr;
    QLabel* lblVisa = nullptr;
    QLabel* lblMaster = nullptr;
    QLabel* lblHiper = nullptr;
    QLabel* lblCheque = nullptr;
    QLabel* lblReposicao = nullptr;
    QLabel* lblSaiDin = nullptr;
    QLabel* lblSaiVisa = nullptr;
    QLabel* lblSaiMaster = nullptr;
    QLabel* lblSaiHiper = nullptr;
    QLabel* lblSaiCheque = nullptr;
    QLabel* lblSaldoAnterior = nullptr;
    QLabel* lblEntradas = nullptr;
    QLabel* lblSaidas = nullptr;
    QLabel* lblSaldoAtual = nullptr;
    QLabel* lblAbrangencia = nullptr; // what the period holds of a register that crossed midnight
    bool m_iniciada = false;
};
