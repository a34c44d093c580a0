#pragma once
// Raw-material list ("Matéria Prima").

#include "ListForm.h"

class TFrmMateria : public ListForm {
    Q_OBJECT
public:
    explicit TFrmMateria(QWidget* parent = nullptr);

    // Reloads the undeleted materials by key or by description (context menu).
    void MostrarTodos(bool porCodigo);

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;

private:
    bool m_porCodigo = false;
};
