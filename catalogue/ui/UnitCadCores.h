#pragma once
// Colour editor ("Nova Cor", "Alterar Cor", "Ver Cor") and the base it shares with the
// fabric-colour editor (UnitCadEstofados.h): name and print abbreviation, the products and
// sets made in the colour, and the raw materials one unit in that colour uses.
//
// A new colour gets its key from the generator when the editor opens, so the links and
// recipe rows the pickers write before Confirm belong to it; giving it up (Cancel, or
// closing without saving) deletes everything written under that key. While an existing
// colour is altered, each addition is journalled for this editor alone, and Cancel takes
// exactly those additions out again.

#include "Cores.h"
#include "EditorVinculos.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

struct LinhaCor {
    int id = 0;
    RegistroCores::DadosCor dados;
};

class EditorCores : public EditorVinculos {
    Q_OBJECT
public:
    RegistroCores::Lado lado() const { return m_lado; }
    // chave() (the colour's key, reserved for a new colour) and Confirma() come from
    // EditorVinculos. Colours saved by this editor ("Cadastrar Outra" may save several).
    int incluidas() const { return incluidos(); }
    // The products and sets on screen ('P' / 'C'), and those taken out of it.
    const QList<RegistroCores::LinhaVinculoCor>& vinculosNaTela() const { return m_lista; }
    RowModel* materias() const { return m_gMaterias->modelo; }

public slots:
    void Confirmar() override;
    void AdicionarProduto();
    void RemoverProduto();
    void AdicionarMateria();
    void RemoverMateria();
    void Produtos();
    void Conjuntos();
    void reabrirVinculos();
    void reabrirMaterias();

protected:
    EditorCores(RegistroCores::Lado lado, const QString& nome, const QString& op, const LinhaCor& linha,
                QWidget* parent);

private:
    void montarCampos();
    void atualizarBotoes();
    void novaChave();
    void mostrarVinculos();

    RegistroCores::Lado m_lado;
    LinhaCor m_linha;
    QList<RegistroCores::LinhaVinculoCor> m_lista;
    QList<RegistroCores::LinhaVinculoCor> m_retiradas;

    QLineEdit* edtCor = nullptr;
    QLineEdit* edtSigla = nullptr;
    QTableView* dbgProdutos = nullptr;
    QStandardItemModel* m_modeloVinculos = nullptr;
    QPushButton* btnAdicionarProduto = nullptr;
    QPushButton* btnRemoverProduto = nullptr;
    // The recipe: dbgMaterias with btnAdicionarMateria / btnRemoverMateria.
    GradeVinculos* m_gMaterias = nullptr;
};

class TFrmCadCores : public EditorCores {
    Q_OBJECT
public:
    TFrmCadCores(const QString& op, const LinhaCor& linha, QWidget* parent = nullptr);
};
