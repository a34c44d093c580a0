#pragma once
// Store editor: "Nova Empresa", "Alterar Empresa", "Ver Empresa".

#include "EditForm.h"
#include "Empresas.h"

class QCheckBox;
class QLineEdit;

struct LinhaEmpresa {
    int id = 0;
    DadosEmpresa dados;
};

class TFrmCadEmpresas : public EditForm {
    Q_OBJECT
public:
    TFrmCadEmpresas(const QString& op, const LinhaEmpresa& linha, QWidget* parent = nullptr);

    // The key of the last store included (0 when none).
    int chaveIncluida() const { return m_ultimaChave; }

public slots:
    void Confirmar() override;

private:
    void limparCampos();
    QLineEdit* edtNome;
    QLineEdit* edtIdentificacao;
    QCheckBox* chkMatriz;
    QCheckBox* chkPropria;
    LinhaEmpresa m_linha;
    int m_ultimaChave = 0;
};
