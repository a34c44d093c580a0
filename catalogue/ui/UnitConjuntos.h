#pragma once
// Set list ("Conjuntos"): the sets with their summed stock, searches, the set editor, delete
// into the recycle bin, and the colour/fabric view where one stock row's counters are set.
//
// Opened plain it is a browser. Opened with OP = "CONSULTA" (the order form picking an item)
// choosing a line (double click or Enter) closes it as accepted with the set's item code in
// CodProd ("C" + key), which the caller reads after it closes:
//
//   TFrmConjuntos lista(this);
//   lista.OP = QStringLiteral("CONSULTA");
//   if (openModal(&lista) == QDialog::Accepted && !lista.CodProd.isEmpty())
//       edtCodProd->setText(lista.CodProd);
//
// Controls besides the list framework's (btnIncluir "Novo Conjunto", btnAlterar, btnExcluir,
// btnFiltros, btnSair, cbOrdem, dbgPrin, pnlFiltros with rbCodigo, rbReferencia,
// rbDescricao, rbValorAtacado, rbValorVarejo and the box Edit1): btnAjustarEstoque,
// chkModoEstoque, pnlCores with cbCor, cbEstofado, cbConjunto, and the adjustment panel
// pnlAjuste (PainelAjusteEstoque, ConfiguracaoAjuste::conjuntos()) with lblConjuntoAjuste,
// lblCor1Ajuste, lblCor2Ajuste, lblEstoqueAtual, edtNovoEstoque, edtNovoReal,
// btnSalvarAjuste and btnFecharAjuste.
//
// The counters: "Estoque" is SALDO; ESTOQUE is the column "----------" and the box
// edtNovoReal, shown (and written by the adjustment) only for a user who may see it.

#include "ListForm.h"

#include <optional>

class QCheckBox;
class QComboBox;
class QFrame;
class QPushButton;
class PainelAjusteEstoque;
struct ItemEstoque;

class TFrmConjuntos : public ListForm {
    Q_OBJECT
public:
    explicit TFrmConjuntos(QWidget* parent = nullptr);

    // The item chosen in 'CONSULTA' mode: "C" + the set's key; empty until a line is chosen.
    QString CodProd;

    // The list was opened to pick an item (OP = 'CONSULTA' when it was shown).
    bool consulta() const { return m_consulta; }
    // The colour/fabric view is on.
    bool modoEstoque() const { return m_modoEstoque; }
    PainelAjusteEstoque* painelAjuste() const { return m_painelAjuste; }

public slots:
    // Double click or Enter on the grid: the hand-off in 'CONSULTA' mode, else view.
    void EscolherLinha();
    // "Ajustar Estoque": the adjustment panel on the current line of the colour/fabric view.
    void AjustarEstoque();
    void SalvarAjuste();
    void FecharAjuste();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    struct BuscaAtiva {
        int opcao = 0;
        QString texto;
    };
    void montarExtras();
    void carregarCombos();
    void modoEstoqueMudou(bool ligado);
    void filtroCorMudou();
    void restaurarFiltro();
    bool opcaoDeValor() const;
    void selecionarLinhaEstoque(const ItemEstoque& item);

    bool m_consulta = false;
    bool m_modoEstoque = false;
    bool m_aberta = false;
    int m_ultimoFiltro = 0;
    std::optional<BuscaAtiva> m_busca;

    QPushButton* btnAjustarEstoque = nullptr;
    QCheckBox* chkModoEstoque = nullptr;
    QFrame* pnlCores = nullptr;
    QComboBox* cbCor = nullptr;
    QComboBox* cbEstofado = nullptr;
    QComboBox* cbConjunto = nullptr;
    PainelAjusteEstoque* m_painelAjuste = nullptr;
};

// Registers "TFrmConjuntos" with the main window.
void registrarTelasConjuntos();
