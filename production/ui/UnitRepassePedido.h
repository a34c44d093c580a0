#pragma once
// Batch item picker: adds whole orders, or products and sets with a quantity followed by their
// colour and fabric colour among those linked to them in the catalogue; each addition is
// written at once under the editor's batch key (and, when a batch is altered, in its undo
// journal). "Adicionar Vários Pedidos" adds every order of a key range or of a day.

#include "SeletorItens.h"

class DiarioAlteracao;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFrmRepassePedido : public SeletorItens {
    Q_OBJECT
public:
    // `repasse` the batch key; `diario` the alteration's journal or nullptr; `aoMudar` reloads
    // the editor's list.
    TFrmRepassePedido(int repasse, DiarioAlteracao* diario, std::function<void()> aoMudar, QWidget* parent = nullptr);

public slots:
    void AdicionarVarios();

protected:
    Sql listar() override;
    bool pedeQuantidade() const override;
    int gravar(int chave, int qtd) override;
    CodigoItem codigoDe(int chave) const override;
    void gravarCor(int item, int idCor) override;
    void gravarEstofado(int item, int idEstofado) override;
    int colunaDaOrdem(int indice) const override;
    QString textoDaBusca(int linha) const override;

private:
    enum class Tipo { Pedidos, Produtos, Conjuntos };
    Tipo tipo() const;
    void escolherModoVarios(bool faixa);

    int m_repasse = 0;
    DiarioAlteracao* m_diario = nullptr;

    QRadioButton* rbPedidos = nullptr;
    QRadioButton* rbProdutos = nullptr;
    QRadioButton* rbConjuntos = nullptr;
    QPushButton* btnVarios = nullptr;

    QFrame* pnlVarios = nullptr;
    QPushButton* btnFecharVarios = nullptr;
    QRadioButton* rbFaixa = nullptr;
    QRadioButton* rbData = nullptr;
    QLineEdit* edtDe = nullptr;
    QLineEdit* edtAte = nullptr;
    QDateEdit* edtData = nullptr;
    QPushButton* btnAdicionarVarios = nullptr;
};
