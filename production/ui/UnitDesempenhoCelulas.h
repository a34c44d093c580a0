#pragma once
// "Desempenho de Células": the points of concluded service orders, opening on the current
// month, with the items of the selected order and the month's total of its cell; filters by
// cell or month, the report of a period.

#include "ListForm.h"
#include "Sql.h"

class QLabel;
class QTableView;

class TFrmDesempenhoCelulas : public ListForm {
    Q_OBJECT
public:
    explicit TFrmDesempenhoCelulas(QWidget* parent = nullptr);

    QString textoPontosMes() const;

protected:
    void carregarLista() override;
    bool abrirEditor() override { return false; }
    void pesquisar(int opcao, const QString& texto) override;
    void imprimir() override;
    void aplicarPermissoes() override;

private:
    void linhaMudou();

    ListQuery m_consulta;
    RowModel* m_itens = nullptr;
    QTableView* dbgDetalhes = nullptr;
    QLabel* lblPontosMes = nullptr;
};
