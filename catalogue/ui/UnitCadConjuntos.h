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
// user who may see ESTOQUE: Estoque::mostraGerencial), DBGProdutos / DBGCores / DBGEstofados with btnMais / btnMenos,
// btnMaisCor / btnMenosCor, btnMaisEstofado / btnMenosEstofado, JvXPButton4 ("Produtos",
// Ctrl+P), btnConfirmar (F10), btnCancelar (F12).

#include "Conjuntos.h"
#include "EditForm.h"
#include "RowModel.h"

#include <memory>

class DinheiroEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The list's row the editor opens on (alter, view).
struct LinhaConjunto {
    int id = 0;
    RegistroConjuntos::DadosConjunto dados;
};

class TFrmCadConjuntos : public EditForm {
    Q_OBJECT
public:
    // op: 'I' new, 'A' alter, 'V' view; linha: the set for 'A' and 'V'.
    TFrmCadConjuntos(const QString& op, const LinhaConjunto& linha, QWidget* parent = nullptr);
    ~TFrmCadConjuntos() override;

    // The set's key: its row's, or the one reserved for the new set now being entered
    // (0 when no key could be reserved).
    int chave() const;
    // The new set now being entered has been saved.
    bool Confirma() const;
    // Sets saved by this editor ("Cadastrar Outro" may save several) and the last one's key.
    int incluidos() const { return m_incluidos; }
    int ultimoIncluido() const { return m_ultimoIncluido; }

    // The three grids: the composition (ID_PRODUTO, DESCRICAO, DURACAO), the colours
    // (ID_COR, COR, SIGLA) and the fabric colours (ID_ESTOFADO, COR, SIGLA).
    RowModel* tProdutosConjunto() const { return m_produtos; }
    RowModel* tCorConjunto() const { return m_cores; }
    RowModel* tEstofadoConjunto() const { return m_estofados; }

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
    // Every way of leaving without confirming (Cancel, F12, Esc, the window's close) cancels.
    void reject() override;
    void done(int r) override;

private:
    struct Grade {
        RowModel* modelo = nullptr;
        QTableView* grade = nullptr;
        QPushButton* mais = nullptr;
        QPushButton* menos = nullptr;
        Vinculo vinculo;
        QString campoFilho;
    };
    void montarCampos();
    Grade& novaGrade(Grade& g, Vinculo v, const QString& campoFilho, const QList<ColunaGrade>& colunas,
                     const QString& nomeGrade, const QString& legenda, const QString& nomeMais, const QString& textoMais,
                     const QString& nomeMenos, const QString& textoMenos, class QBoxLayout* destino);
    void recarregar(Grade& g);
    void remover(Grade& g);
    bool podeAdicionar() const;
    void novaChave();
    void habilitarBotoes();

    LinhaConjunto m_linha;
    std::unique_ptr<EdicaoComVinculos> m_edicao;
    int m_incluidos = 0;
    int m_ultimoIncluido = 0;
    bool m_fechado = false;

    Grade m_gProdutos;
    Grade m_gCores;
    Grade m_gEstofados;
    RowModel* m_produtos = nullptr;
    RowModel* m_cores = nullptr;
    RowModel* m_estofados = nullptr;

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
