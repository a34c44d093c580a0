#pragma once
// Product editor ("Novo Produto", "Alterar Produto", "Ver Produto"), opened by the product
// list with its mode: 'I' new, 'A' alter, 'V' view.
//
// A new product gets its key from the generator when the editor opens (and again when
// "Deseja Cadastrar Outro Produto?" is answered Yes), so the colours, fabric colours and
// raw materials the pickers add before Confirm, and the first stock row, belong to it.
// Giving a new product up (Cancel, Esc, closing the window) deletes every link written under
// its key; nothing else was written. While an existing product is altered, each link added
// is journalled for this editor alone and Cancel takes exactly those out again; a link
// removed with a "-" button is gone at once and stays gone.
//
// Layout by the parameters: UTILIZAR_PRODUCAO 'N' hides the material, colour and fabric
// sections, the "Matéria-Prima" button with its Ctrl+M and "Pagar Royalties";
// UNIDADES_CAIXA 'N' hides "Qtd. por Caixa:"; "Gerencial:" is shown only to a user with
// MOVIMENTOS when APENAS_ESTOQUE_GERAL is 'N'.

#include "EditorVinculos.h"
#include "Produtos.h"

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class DinheiroEdit;

class TFrmCadProdutos : public EditorVinculos {
    Q_OBJECT
public:
    // `linha` is the product being altered or viewed (ignored for 'I').
    TFrmCadProdutos(const QString& op, const LinhaProduto& linha = {}, QWidget* parent = nullptr);

    // chave(), Confirma(), incluidos() and ultimoIncluido() come from EditorVinculos.

    RowModel* materias() const { return m_gMaterias->modelo; }
    RowModel* cores() const { return m_gCores->modelo; }
    RowModel* estofados() const { return m_gEstofados->modelo; }

public slots:
    void Confirmar() override;
    void AdicionarMateria();   // btnMais
    void RemoverMateria();     // btnMenos
    void AdicionarCor();       // btnMaisCor
    void RemoverCor();         // btnMenosCor
    void AdicionarEstofado();  // btnMaisEstofado
    void RemoverEstofado();    // btnMenosEstofado
    void MateriaPrima();       // JvXPButton4, Ctrl+M
    void CodigoBarras();       // JvXPButton1
    void reabrirMaterias();
    void reabrirCores();
    void reabrirEstofados();

private:
    void montarCampos();
    void aplicarParametros();
    void preencher(const LinhaProduto& l);
    void prepararProximo();
    DadosProduto lerCampos() const;

    LinhaProduto m_linha;

    QLabel* lblCodigo = nullptr;
    QLineEdit* edtDescricao = nullptr;
    QLineEdit* edtReferencia = nullptr;
    QLabel* lblQtdCaixa = nullptr;
    QLineEdit* edtQtdCaixa = nullptr;
    QLineEdit* edtAvisar = nullptr;
    DinheiroEdit* edtCusto = nullptr;
    DinheiroEdit* edtValor = nullptr;
    DinheiroEdit* edtValorVarejo = nullptr;
    QLineEdit* edtAliquota = nullptr;
    QLineEdit* edtSaldo = nullptr;
    QLineEdit* edtUnMedida = nullptr;
    QLabel* lblEstoque = nullptr;
    QLineEdit* edtEstoque = nullptr;
    QCheckBox* chkMacarrao = nullptr;
    QFrame* pnlRoy = nullptr;
    QCheckBox* chkRoy = nullptr;

    // The links: DBGProdutos with btnMais / btnMenos, DBGCores with btnMaisCor / btnMenosCor,
    // DBGEstofados with btnMaisEstofado / btnMenosEstofado.
    QFrame* pnlVinculos = nullptr;
    GradeVinculos* m_gMaterias = nullptr;
    GradeVinculos* m_gCores = nullptr;
    GradeVinculos* m_gEstofados = nullptr;
    QPushButton* JvXPButton4 = nullptr;
    QPushButton* JvXPButton1 = nullptr;
    class QAction* m_actMateria = nullptr;
};
