#pragma once
// The production desk ("Repasse para Produção"; "Entrega de Produtos" in a shop without
// production): the batches with their state, new / alter / view through the batch editor,
// soft delete, search by key or date, the production sheets of the current batch
// ("Relatório") and "Concluir Produção", which takes the batch into stock.

#include "ListForm.h"

class QDateEdit;
class QPushButton;

class TFrmRepasse : public ListForm {
    Q_OBJECT
public:
    explicit TFrmRepasse(QWidget* parent = nullptr);

public slots:
    void ConcluirProducao();
    void Relatorio();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void aplicarPermissoes() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void linhaMudou();
    void escolherFiltro(int opcao);

    bool m_producao = true;
    bool m_porData = false;
    QPushButton* btnConcluir = nullptr;
    QPushButton* btnRelatorio = nullptr;
    QDateEdit* edtDataFiltro = nullptr;
};
