#pragma once
// Product report ("Relatório de Produtos"): the product list, plain or one line per colour
// and fabric colour with a stock row, and the stock valuation ("Relatório de Valoração de
// Estoque"). Its twin for sets is TFrmRelConjuntos; both are built on RelatorioCatalogoForm.

#include "RelatoriosCatalogo.h"
#include "ReportForm.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLineEdit;

// What the product and set screens share: the filter options (one item chosen, or the
// words of the description), the colour/fabric form with its three look-ups, and the
// list report with its count.
class RelatorioCatalogoForm : public ReportForm {
    Q_OBJECT
public:
    RelatoriosCatalogo::Tipo tipo() const { return m_tipo; }
    // The empty entry of the item combo and the filter text that means "everything".
    QString todos() const;

protected:
    RelatorioCatalogoForm(RelatoriosCatalogo::Tipo tipo, const QString& nome, const QString& titulo,
                          const QString& topico, QWidget* parent);

    void showEvent(QShowEvent* e) override;
    // The list report (plain or per colour/fabric), by the options on screen.
    Montador montarLista();

    QGroupBox* gbFiltros;
    QCheckBox* chkFiltro1;
    QComboBox* cbItem;          // cbProduto / cbConjuntos
    QCheckBox* chkFiltro2;
    QLineEdit* edtFiltro;       // edtProdutosFiltro / edtConjuntosFiltro
    QCheckBox* chkModoEstoque;
    QFrame* PanelCores;
    QComboBox* cbCor;
    QComboBox* cbEstofado;
    QComboBox* cbItemCor;       // cbProd / cbConj

private:
    void filtro1(bool marcado);
    void filtro2(bool marcado);
    void modoEstoque(bool marcado);
    void abrirItens();

    RelatoriosCatalogo::Tipo m_tipo;
};

class TFrmRelProdutos : public RelatorioCatalogoForm {
    Q_OBJECT
public:
    explicit TFrmRelProdutos(QWidget* parent = nullptr);

protected:
    Montador montar() override;
    void showEvent(QShowEvent* e) override;

private:
    static bool montarValoracao(ReportContent& r, Montagem& m);

    QCheckBox* chkValoracao;
    bool m_ajustada = false;
};

// Registers TFrmRelProdutos and TFrmRelConjuntos by name with the main window.
void registrarTelasRelCatalogo();
