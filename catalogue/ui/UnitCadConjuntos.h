#pragma once
// Set editor ("Novo Conjunto", "Alterar Conjunto", "Ver Conjunto"): the set's own boxes,
// its composition (products and how many units of each), its colours and fabric colours,
// and for a new set the first stock row.
//
// A new set gets its key from the generator when the editor opens, so the composition,
// colour and fabric rows the pickers write before Confirm belong to it; giving it up
// (Cancel, Esc, closing the window, or the editor destroyed while open) deletes everything
// written under that key. "Cadastrar Outro" reserves the next key. While an existing set is
// altered, each addition is journalled for this editor alone and Cancel takes exactly those
// additions out again; a removal ("-") is done at once and stays.
//
// Controls: edtDescricao, edtValor, edtValorVarejo, edtAvisar, edtReferencia, edtAliquota,
// lblSaldo + edtSaldo ("Estoque:", new sets only), edtEstoque (the second stock figure, for a
// user with MOVIMENTOS), DBGProdutos / DBGCores / DBGEstofados with btnMais / btnMenos,
// btnMaisCor / btnMenosCor, btnMaisEstofado / btnMenosEstofado, JvXPButton4 ("Produtos",
// Ctrl+P), btnConfirmar (F10), btnCancelar (F12).

#include "Conjuntos.h"
#include "EditorVinculos.h"

class DinheiroEdit;
class QLabel;
class QLineEdit;
class QPushButton;

// The list's row the editor opens on (alter, view).
struct LinhaConjunto {
    int id = 0;
    RegistroConjuntos::DadosConjunto dados;
};

class TFrmCadConjuntos : public EditorVinculos {
    Q_OBJECT
public:
    // op: 'I' new, 'A' alter, 'V' view; linha: the set for 'A' and 'V'.
    TFrmCadConjuntos(const QString& op, const LinhaConjunto& linha, QWidget* parent = nullptr);

    // chave() (the set's key, reserved for a new set), Confirma(), incluidos() and
    // ultimoIncluido() come from EditorVinculos.

    // The three grids: the composition (ID_PRODUTO, DESCRICAO, DURACAO), the colours
    // (ID_COR, COR, SIGLA) and the fabric colours (ID_ESTOFADO, COR, SIGLA).
    RowModel* tProdutosConjunto() const { return m_gProdutos->modelo; }
    RowModel* tCorConjunto() const { return m_gCores->modelo; }
    RowModel* tEstofadoConjunto() const { return m_gEstofados->modelo; }

public slots:
    void Confirmar() override;
    void AdicionarProduto();
    void RemoverProduto();
    void AdicionarCor();
    void RemoverCor();
    void AdicionarEstofado();
    void RemoverEstofado();
    // Opens the product list for browsing, then reloads the composition.
    void Produtos();
    void reabrirProdutos();
    void reabrirCores();
    void reabrirEstofados();

private:
    void montarCampos();
    void novaChave();

    LinhaConjunto m_linha;
    GradeVinculos* m_gProdutos = nullptr;
    GradeVinculos* m_gCores = nullptr;
    GradeVinculos* m_gEstofados = nullptr;

    QLabel* lblCodigo = nullptr;
    QLineEdit* edtDescricao = nullptr;
    DinheiroEdit* edtValor = nullptr;
    DinheiroEdit* edtValorVarejo = nullptr;
    QLineEdit* edtAvisar = nullptr;
    QLineEdit* edtReferencia = nullptr;
    QLineEdit* edtAliquota = nullptr;
    QLabel* lblSaldo = nullptr;
    QLineEdit* edtSaldo = nullptr;
    QLineEdit* edtEstoque = nullptr;
    QPushButton* JvXPButton4 = nullptr;
};
