#pragma once
// Raw-material list ("Matéria Prima"); the grid's "Mostrar Todos" menu lists the undeleted
// materials by key or by description.

#include "ListForm.h"

class TFrmMateria : public ListForm {
    Q_OBJECT
public:
    explicit TFrmMateria(QWidget* parent = nullptr);

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;

private:
    bool m_porCodigo = false;
};
