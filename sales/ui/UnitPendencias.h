#pragma once
// Customer pendencies ("Pendências com Clientes"): the list of what the store still owes its
// customers, with new, change, view, delete and "Registrar Conclusão".

#include "ListForm.h"

class QPushButton;

class TFrmPendencias : public ListForm {
    Q_OBJECT
public:
    explicit TFrmPendencias(QWidget* parent = nullptr);

public slots:
    void RegistrarConclusao();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void aplicarPermissoes() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QPushButton* btnRegistrarConclusao = nullptr;
};
