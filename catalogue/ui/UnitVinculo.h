#pragma once
// The link picker every catalogue editor opens to add links to the record it edits: a grid
// of the records not linked yet, "Adicionar" (or Enter, or a double click) inserting one
// link under the editor's key, and "Fechar". Pickers with a quantity ask for it in a panel
// on the first "Adicionar". Each picker of the catalogue is a small class over this one:
//
//   TFrmCorProduto, TFrmEstofadoProduto, TFrmMateriaProduto    product editor
//   TFrmCorConjunto, TFrmEstofadoConjunto, TFrmProdutoConjunto set editor
//   TFrmMateriaCor, TFrmProdutoCor                              colour editor
//   TFrmMateriaEstofado, TFrmEstofadoCor                        fabric-colour editor
//
// Opened as:  TFrmCorProduto p(edicao.dono([this]{ recarregarCores(); }), this); openModal(&p);
// The editor hands over its key (reserved for a new record) and, while it alters an existing
// record, its session journal: each link added is then journalled in the same transaction.
// The editor's reload callback runs after each addition and when the picker closes.
//
// Controls: lblTitulo (the heading), rbProdutos / rbConjuntos (products or sets of a colour),
// dbgPrin (the candidates), cbOrdem (sort, saved per user), pnlQuantidade with Edit1 (units
// of a product in a set) or edtQuantidade and lblUnidade (a recipe's quantity), btnAdicionar,
// btnFechar; context menu actMostrarPorCodigo / actMostrarPorNome on the recipe and set pickers.

#include "RowModel.h"
#include "Vinculos.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;

enum class Seletor {
    CorProduto, EstofadoProduto, MateriaProduto,
    CorConjunto, EstofadoConjunto, ProdutoConjunto,
    MateriaCor, MateriaEstofado,
    ProdutoCor, EstofadoCor,
};

class TFrmVinculo : public QDialog {
    Q_OBJECT
public:
    const DonoVinculo& dono() const { return m_dono; }
    // The kind of link "Adicionar" writes now (products or sets by the radio buttons).
    Vinculo vinculo() const;
    RowModel* modelo() const { return m_modelo; }
    QTableView* grade() const { return m_grade; }
    // Links added since the picker opened.
    int adicionados() const { return m_adicionados; }
    bool painelQuantidadeAberto() const { return m_painelAberto; }

public slots:
    void Adicionar();
    void Fechar();
    // Every candidate again, by key or by description (context menu).
    void MostrarTodos(bool porCodigo);

protected:
    TFrmVinculo(Seletor seletor, DonoVinculo dono, QWidget* parent = nullptr);
    void showEvent(QShowEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montar();
    void recarregar();
    void aplicarOrdem();
    void ordemEscolhida(int indice);
    void abrirPainel();
    void fecharPainel(bool focarGrade);
    bool selecionarChave(int chave);
    int chaveDaLinha(int linha) const;
    void procurarInicial(const QString& letra);

    Seletor m_seletor;
    DonoVinculo m_dono;
    Vinculos::Ordem m_ordem = Vinculos::Ordem::Padrao;
    QString m_colunaOrdem;
    RowModel* m_modelo = nullptr;
    QTableView* m_grade = nullptr;
    QComboBox* m_cbOrdem = nullptr;
    QRadioButton* m_rbProdutos = nullptr;
    QRadioButton* m_rbConjuntos = nullptr;
    QFrame* m_pnlQuantidade = nullptr;
    QLineEdit* m_edtQuantidade = nullptr;
    QLabel* m_lblUnidade = nullptr;
    bool m_painelAberto = false;
    int m_adicionados = 0;
};
