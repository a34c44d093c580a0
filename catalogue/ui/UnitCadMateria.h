/*
 * Declares the raw-material editor, an EditForm dialog built from a mode string and a LinhaMateria
 * row (a key plus its DadosMateria), which supplies its own Confirmar slot.
 */
#pragma once
// Raw-material editor: "Nova Matéria-Prima", "Alterar Matéria-Prima", "Ver Matéria-Prima".

#include "EditForm.h"
#include "Materia.h"

class QLabel;
class QLineEdit;

struct LinhaMateria {
    int id = 0;
    DadosMateria dados;
};

class TFrmCadMateria : public EditForm {
    Q_OBJECT
public:
    TFrmCadMateria(const QString& op, const LinhaMateria& linha, QWidget* parent = nullptr);

    // Returns m_ultimaChave, which starts at 0.
    int chaveIncluida() const { return m_ultimaChave; }

public slots:
    void Confirmar() override;

private:
    void limparCampos();
    QLineEdit* edtDescricao;
    class QuantidadeEdit* edtQtdEstoque;
    class QuantidadeEdit* edtAvisar;
    QLineEdit* edtUnMedida;
    QLabel* lblUn1;
    QLabel* lblUn2;
    LinhaMateria m_linha;
    int m_ultimaChave = 0;
};
