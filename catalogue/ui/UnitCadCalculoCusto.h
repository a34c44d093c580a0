#pragma once
// Production-cost calculation editor ("Novo Cálculo de Custo"): the user lists products and
// sets by their codes ("P" + product, "C" + set, "R" + reference, "D" + order number: every
// item of that order), each with a quantity, a colour and a fabric colour; "Confirmar"
// replaces the installation's calculation (CALCULO_CUSTO) with the list.
//
// The lines are scratch items of order 0 written by this editor; it shows and confirms only
// its own, and deletes them however it closes. "Remover Seviço da Venda" takes a line off the
// list (its scratch row goes with the others when the editor closes).

#include "EditForm.h"
#include "EscolhaCores.h"
#include "ItensPedido.h"
#include "RowModel.h"

#include <QList>
#include <QSet>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

class TFrmCadCalculoCustos : public EditForm {
    Q_OBJECT
public:
    // Works only for OP 'I'; any other mode shows an empty, inert screen.
    explicit TFrmCadCalculoCustos(const QString& op, QWidget* parent = nullptr);
    ~TFrmCadCalculoCustos() override;

    // The list (tProdutosPedidos): the lines on screen, oldest first.
    RowModel* tProdutosPedidos() const { return m_lista; }
    QTableView* grade() const { return m_grade; }
    // The scratch keys shown, in order.
    QList<int> linhasNaLista() const;
    // Reads the lines again and keeps the grid on `chave` when given (else the last line).
    void recarregarLista(int chave = 0);

    bool painelCorAberto() const;
    bool painelEstofadoAberto() const;

public slots:
    void Confirmar() override;
    // The add button, or Enter in the code or the quantity.
    void Adicionar();
    // "Remover Seviço da Venda".
    void RemoverLinha();
    // "Selecionar Cor do Produto" / "Selecionar Cor do Estofado" for the current line.
    void SelecionarCor();
    void SelecionarEstofado();
    // The product picker beside the list.
    void AbrirProdutos();

protected:
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void codigoMudou();
    void itemEscolhido(int indice);
    // The line's product or set (none when it can't be read).
    CodigoItem codigoDaLinha(int chave);
    void abrirCor(int chave);
    bool estofadoEscolhido(std::optional<int> estofado);
    void atualizarBotoes();
    void descartarRascunho();
    int linhaAtual() const;

    QLineEdit* edtCodProd = nullptr;
    QComboBox* cbProduto = nullptr;
    QLineEdit* edtQtd = nullptr;
    QPushButton* btnAdic = nullptr;
    QPushButton* btnProdutos = nullptr;
    QPushButton* btnMenos = nullptr;
    QPushButton* btnSelCor = nullptr;
    QPushButton* btnSelEstofado = nullptr;
    QTableView* m_grade = nullptr;
    RowModel* m_lista = nullptr;

    EscolhaCores* m_escolha = nullptr;

    bool m_ativo = false;            // OP 'I'
    QList<int> m_chaves;             // scratch lines written by this editor, in order
    QSet<int> m_removidas;           // taken off the list by the user
    int m_linhaEscolha = 0;          // the line whose colour or fabric colour is being chosen
    std::optional<TipoItem> m_tipoLookup; // what cbProduto holds
    bool m_descartado = false;
};
