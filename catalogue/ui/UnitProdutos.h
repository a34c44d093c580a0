#pragma once
// Product list ("Produtos"): the live products with their summed stock, the quick search
// by description, the filter panel, the colour/fabric view with its colour filters and the
// stock adjustment, and the product editor for new, altered and viewed products. Product 1,
// the system's default product, is never altered, viewed or deleted here.
//
// Opened plain it is a browser. The order form opens it as an item picker:
//
//   TFrmProdutos lista(this);
//   lista.OP = QStringLiteral("CONSULTA");
//   lista.gerencialDoPedido = chkFiscal->isChecked();   // the counter the order sells from
//   openModal(&lista);
//   if (!lista.codigoEscolhido.isEmpty())                // "P" + the product's key
//       edtCodProd->setText(lista.codigoEscolhido);      // then its own change handler, edtQtd
//
// Layout by the parameters and rights: "Gerencial" (SALDO) is shown with "Estoque" only to a
// user with MOVIMENTOS when APENAS_ESTOQUE_GERAL is 'N'; otherwise, while an order form is
// open, only the counter it sells from. UNIDADES_CAIXA 'S' shows "Caixas Completas" and
// "Peças Únicas" in place of the colours. SER_FILIAL 'S' hides new, alter, delete and the
// colour/fabric view; ESTOQUE_CREDIARIO 'S' keeps that view (and so the adjustment) to users
// with MOVIMENTOS.

#include "ComboBusca.h"
#include "ListForm.h"
#include "Produtos.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class PainelAjusteEstoque;

class TFrmProdutos : public ListForm {
    Q_OBJECT
public:
    explicit TFrmProdutos(QWidget* parent = nullptr);

    // Set by an order form before the list is shown: whether its "Gerencial" box is ticked
    // (the list then shows the counter the order sells from). Empty: no order form.
    std::optional<bool> gerencialDoPedido;
    // With OP 'CONSULTA': the line chosen, as an item code ("P" + key), for the caller to
    // read after the list closes; empty when the list was left without choosing.
    QString codigoEscolhido;

    // What the grid shows now: shape, search, colour filters.
    const Produtos::FiltroLista& filtro() const { return m_filtro; }
    PainelAjusteEstoque* painelAjuste() const { return m_painelAjuste; }

public slots:
    // "Ajustar Estoque (F5)": the adjustment panel for the current line.
    void AjustarEstoque();
    // The panel's save (Enter in its boxes, or its button).
    void GravarAjuste();
    // chkModoEstoque: the colour/fabric view on or off.
    void ModoEstoque(bool ligado);
    // Double click or Enter on the grid: the hand-off in 'CONSULTA', otherwise view.
    void Escolher();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;

private:
    void montarControles();
    void aplicarLayout();
    void carregarFiltros();
    void recarregar();
    // Shows the colour/fabric view or the summary view (combos on their empty entries),
    // without loading.
    void mudarForma(bool porCor);
    void mostrarLinhas(const ListQuery& q);
    void filtroCorEscolhido();
    void procurarInicial(const QString& letra);
    bool ehFilial() const;

    Produtos::FiltroLista m_filtro;
    bool m_consulta = false;
    bool m_montado = false;
    bool m_filtrosCarregados = false;

    QLineEdit* Edit2 = nullptr;
    QFrame* pnlModoEstoque = nullptr;
    QCheckBox* chkModoEstoque = nullptr;
    QFrame* PanelCores = nullptr;
    QComboBox* cbCor = nullptr;
    QComboBox* cbEstofado = nullptr;
    ComboBusca* cbProduto = nullptr;
    QPushButton* btnAjustarEstoque = nullptr;
    class QAction* m_actAjustar = nullptr;
    PainelAjusteEstoque* m_painelAjuste = nullptr;
};

// The "Produto:" filter's pick list: "T O D O S", then the products in description order,
// each shown as key and description ("12/SOFA"); typing finds the key an entry starts with.
ListaBusca listaFiltroProdutos();

// Registers "TFrmProdutos" with the main window.
void registrarTelasProdutos();
