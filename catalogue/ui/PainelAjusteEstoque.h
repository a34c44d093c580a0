#pragma once
// The stock adjustment panel of the product and set lists ("Nova Qtd. no Estoque:"), hidden
// until a line is adjusted. It shows the line (lblProduto, lblCor1, lblCor2, lblEstoqueAtual)
// and two boxes: edtNovoReal for ESTOQUE and edtNovoEstoque for SALDO; Enter in either
// saves (signal salvar), Esc in either box and the "x" (btnFecharAjuste) hide it, and
// leaving edtNovoEstoque empty puts "0" in it. The screen writes with
// AjusteEstoque::gravar and then calls fechar().
//
//   product list: ConfiguracaoAjuste::produtos()  "Estoque:" = edtNovoReal (focused, its
//                 figure is "Estoque Atual:", every change copied into edtNovoEstoque),
//                 "Gerencial:" = edtNovoEstoque
//   set list:     ConfiguracaoAjuste::conjuntos() edtNovoEstoque focused, its figure is
//                 "Estoque Atual:", no copying; its labels lblConjuntoAjuste, lblCor1Ajuste,
//                 lblCor2Ajuste and its save button btnSalvarAjuste "Salvar"

#include "AjusteEstoque.h"

#include <QFrame>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

struct ConfiguracaoAjuste {
    QString tituloItem = QStringLiteral("Produto:");
    QString legendaReal = QStringLiteral("Estoque:");        // caption of edtNovoReal (ESTOQUE)
    QString legendaEstoque = QStringLiteral("Gerencial:");   // caption of edtNovoEstoque (SALDO)
    bool realPrincipal = true;         // edtNovoReal takes the focus and shows "Estoque Atual:"
    bool copiarRealParaEstoque = true; // every change of edtNovoReal is copied into edtNovoEstoque
    // Names of the line's labels and of the save button, and its caption.
    QString nomeItem = QStringLiteral("lblProduto");
    QString nomeCor1 = QStringLiteral("lblCor1");
    QString nomeCor2 = QStringLiteral("lblCor2");
    QString nomeGravar = QStringLiteral("btnGravarAjuste");
    QString textoGravar = QStringLiteral("Gravar");

    static ConfiguracaoAjuste produtos() { return {}; }
    static ConfiguracaoAjuste conjuntos()
    {
        ConfiguracaoAjuste c;
        c.legendaReal = QStringLiteral("----------");
        c.legendaEstoque = QStringLiteral("Estoque:");
        c.realPrincipal = false;
        c.copiarRealParaEstoque = false;
        c.nomeItem = QStringLiteral("lblConjuntoAjuste");
        c.nomeCor1 = QStringLiteral("lblCor1Ajuste");
        c.nomeCor2 = QStringLiteral("lblCor2Ajuste");
        c.nomeGravar = QStringLiteral("btnSalvarAjuste");
        c.textoGravar = QStringLiteral("Salvar");
        return c;
    }
};

class PainelAjusteEstoque : public QFrame {
    Q_OBJECT
public:
    explicit PainelAjusteEstoque(const ConfiguracaoAjuste& c, QWidget* parent = nullptr);

    // Shows the panel for the line; the boxes take its ESTOQUE and SALDO.
    void abrir(const AjusteEstoque::LinhaAjuste& linha);
    void fechar();
    bool aberto() const { return isVisible(); }
    const AjusteEstoque::LinhaAjuste& linha() const { return m_linha; }

    // Whether each box (with its caption) is shown; a hidden box still holds its figure.
    void mostrarReal(bool sim);
    void mostrarEstoque(bool sim);

    // The figures typed: empty is 0; nullopt when a box doesn't hold a whole number.
    std::optional<int> novoEstoque() const;   // edtNovoReal → ESTOQUE
    std::optional<int> novoSaldo() const;     // edtNovoEstoque → SALDO

    QLineEdit* edtNovoReal() const { return m_edtNovoReal; }
    QLineEdit* edtNovoEstoque() const { return m_edtNovoEstoque; }

signals:
    void salvar();
    void fechado();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    ConfiguracaoAjuste m_config;
    AjusteEstoque::LinhaAjuste m_linha;
    QLabel* m_lblProduto = nullptr;
    QLabel* m_lblCor1 = nullptr;
    QLabel* m_lblCor2 = nullptr;
    QLabel* m_lblEstoqueAtual = nullptr;
    QLabel* m_lblReal = nullptr;
    QLabel* m_lblEstoque = nullptr;
    QLineEdit* m_edtNovoReal = nullptr;
    QLineEdit* m_edtNovoEstoque = nullptr;
};
