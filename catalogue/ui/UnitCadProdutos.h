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

#include "EditForm.h"
#include "Produtos.h"
#include "RowModel.h"
#include "Vinculos.h"

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class DinheiroEdit;

class TFrmCadProdutos : public EditForm {
    Q_OBJECT
public:
    // `linha` is the product being altered or viewed (ignored for 'I').
    TFrmCadProdutos(const QString& op, const LinhaProduto& linha = {}, QWidget* parent = nullptr);
    ~TFrmCadProdutos() override;

    // The product's key: its row's, or the one reserved for the new product being entered.
    int chave() const;
    // The new product now being entered has been saved.
    bool Confirma() const;
    // Products saved by this editor ("Cadastrar Outro" may save several), and the last one.
    int incluidos() const { return m_incluidos; }
    int ultimoIncluido() const { return m_ultimoIncluido; }

    RowModel* materias() const { return m_materias; }
    RowModel* cores() const { return m_cores; }
    RowModel* estofados() const { return m_estofados; }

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
    // Every way of leaving without confirming (Cancel, F12, Esc, the window's close) cancels.
    void reject() override;
    void done(int r) override;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montarCampos();
    void aplicarParametros();
    void preencher(const LinhaProduto& l);
    void prepararProximo();
    void atualizarBotoes();
    void normalizar(QObject* caixa);
    void recarregar(RowModel* modelo, QTableView* grade, Vinculo v, const QString& campoFilho);
    void remover(RowModel* modelo, QTableView* grade, Vinculo v, const QString& campoFilho);
    DadosProduto lerCampos() const;

    LinhaProduto m_linha;
    std::unique_ptr<EdicaoComVinculos> m_edicao;
    int m_incluidos = 0;
    int m_ultimoIncluido = 0;
    bool m_fechado = false;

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

    QFrame* pnlVinculos = nullptr;
    RowModel* m_materias = nullptr;
    RowModel* m_cores = nullptr;
    RowModel* m_estofados = nullptr;
    QTableView* DBGProdutos = nullptr;
    QTableView* DBGCores = nullptr;
    QTableView* DBGEstofados = nullptr;
    QPushButton* btnMais = nullptr;
    QPushButton* btnMenos = nullptr;
    QPushButton* btnMaisCor = nullptr;
    QPushButton* btnMenosCor = nullptr;
    QPushButton* btnMaisEstofado = nullptr;
    QPushButton* btnMenosEstofado = nullptr;
    QPushButton* JvXPButton4 = nullptr;
    QPushButton* JvXPButton1 = nullptr;
    class QAction* m_actMateria = nullptr;
};
