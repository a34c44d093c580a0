#pragma once
// Batch item picker: adds whole orders, or products and sets with a quantity followed by their
// colour and fabric colour among those linked to them in the catalogue; each addition is
// written at once under the editor's batch key (and, when a batch is altered, in its undo
// journal). "Adicionar Vários Pedidos" adds every order of a key range or of a day.

#include "RowModel.h"

#include <QDialog>
#include <functional>

class DiarioAlteracao;
class QComboBox;
class QDateEdit;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class TFrmRepassePedido : public QDialog {
    Q_OBJECT
public:
    // `repasse` the batch key; `diario` the alteration's journal or nullptr; `aoMudar` reloads
    // the editor's list.
    TFrmRepassePedido(int repasse, DiarioAlteracao* diario, std::function<void()> aoMudar, QWidget* parent = nullptr);

    RowModel* tItens() const { return m_itens; }
    QTableView* grade() const { return dbgItens; }
    // The item being given its colour and fabric colour (0 when none).
    int itemEmEscolha() const { return m_item; }

public slots:
    void Adicionar();
    void AdicionarVarios();
    void Fechar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    enum class Tipo { Pedidos, Produtos, Conjuntos };
    Tipo tipo() const;
    void recarregar();
    void esconderQtd();
    void abrirCor();
    void escolherCor(bool semCor);
    void abrirEstofado();
    void escolherEstofado(bool semCor);
    void fecharPaineis();
    void escolherModoVarios(bool faixa);
    void ordemEscolhida(int indice);
    bool registrar(int chave, int qtd);

    int m_repasse = 0;
    DiarioAlteracao* m_diario = nullptr;
    std::function<void()> m_aoMudar;
    int m_item = 0;          // COD_GERAL_R_P of the item just added
    int m_alvo = 0;          // its product or set
    bool m_alvoConjunto = false;

    QRadioButton* rbPedidos = nullptr;
    QRadioButton* rbProdutos = nullptr;
    QRadioButton* rbConjuntos = nullptr;
    QComboBox* cbOrdem = nullptr;
    QTableView* dbgItens = nullptr;
    RowModel* m_itens = nullptr;
    QFrame* pnlQtd = nullptr;
    QLineEdit* edtQtd = nullptr;
    QPushButton* btnAdicionar = nullptr;
    QPushButton* btnFechar = nullptr;
    QPushButton* btnVarios = nullptr;

    QFrame* pnlCor = nullptr;
    QTableView* dbgCor = nullptr;
    RowModel* m_cores = nullptr;
    QPushButton* btnConfirmarCor = nullptr;
    QPushButton* btnSemCor = nullptr;
    QFrame* pnlEstofado = nullptr;
    QTableView* dbgEstofado = nullptr;
    RowModel* m_estofados = nullptr;
    QPushButton* btnConfirmarEstofado = nullptr;
    QPushButton* btnSemEstofado = nullptr;

    QFrame* pnlVarios = nullptr;
    QRadioButton* rbFaixa = nullptr;
    QRadioButton* rbData = nullptr;
    QLineEdit* edtDe = nullptr;
    QLineEdit* edtAte = nullptr;
    QDateEdit* edtData = nullptr;
    QPushButton* btnAdicionarVarios = nullptr;
    QPushButton* btnFecharVarios = nullptr;
};
