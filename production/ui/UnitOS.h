#pragma once
// Service orders ("Ordem de Serviço"): the orders with their cell and state, opening on the
// current month; the selected order's items and its cell's members; new / alter / view
// through the order editor; soft delete; conclusion (with today's or a chosen date), which
// credits the cell with points, and its cancellation.

#include "ListForm.h"
#include "Sql.h"

class QCheckBox;
class QDateEdit;
class QPushButton;
class QTableView;

class TFrmOS : public ListForm {
    Q_OBJECT
public:
    explicit TFrmOS(QWidget* parent = nullptr);

public slots:
    void ConcluirOS();
    void CancelarConclusao();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void aplicarPermissoes() override;

private:
    void linhaMudou();

    ListQuery m_consulta;
    RowModel* m_itens = nullptr;
    RowModel* m_membros = nullptr;
    QTableView* dbgDetalhes = nullptr;
    QTableView* dbgComponentes = nullptr;
    QPushButton* btnConcluir = nullptr;
    QPushButton* btnCancelarConclusao = nullptr;
    QCheckBox* ckDataManual = nullptr;
    QDateEdit* edtDataConclusao = nullptr;
};
