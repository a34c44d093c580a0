/*
 * Declares the cell dialog. The private helpers chain carregarCelulas, then celulaEscolhida, then
 * atualizarBotoes, and each reads the current cell through celula(), the combo's item data.
 */
#pragma once
// Production cells ("Células"): create and delete cells, move employees in and out of them.

#include "RowModel.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableView;

class TFrmCelulas : public QDialog {
    Q_OBJECT
public:
    explicit TFrmCelulas(QWidget* parent = nullptr);

    // Both models are created with the dialog as parent. The pointers stay valid for the dialog's
    // lifetime.
    RowModel* tMembros() const { return m_membros; }
    RowModel* tSemCelula() const { return m_semCelula; }

public slots:
    void IncluirCelula();
    void ExcluirCelula();
    void IncluirFuncionario();
    void RetirarFuncionario();

private:
    void carregarCelulas(int escolher);
    void celulaEscolhida();
    void atualizarBotoes();
    int celula() const;

    QComboBox* cbCelulas = nullptr;
    RowModel* m_membros = nullptr;
    RowModel* m_semCelula = nullptr;
    QTableView* dbgMembros = nullptr;
    QTableView* dbgSemCelula = nullptr;
    QPushButton* btnIncluirCelula = nullptr;
    QPushButton* btnExcluirCelula = nullptr;
    QPushButton* btnIncluirFuncionario = nullptr;
    QPushButton* btnRetirarFuncionario = nullptr;
};
