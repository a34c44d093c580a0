#pragma once
// Service-order product picker ("Adicione os Itens a serem Fabricados:"): a product with a
// whole quantity above zero, then its colour and fabric colour among those linked to it in
// the catalogue; each addition is written at once under the editor's order key (and, when an
// order is altered, in its undo journal).

#include "RowModel.h"

#include <QDialog>
#include <functional>

class DiarioAlteracao;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTableView;

class TFrmOSItems : public QDialog {
    Q_OBJECT
public:
    TFrmOSItems(int os, DiarioAlteracao* diario, std::function<void()> aoMudar, QWidget* parent = nullptr);

    RowModel* tProdutos() const { return m_itens; }
    QTableView* grade() const { return dbgItens; }
    int itemEmEscolha() const { return m_item; }

public slots:
    void Adicionar();
    void Fechar();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    void recarregar();
    void esconderQtd();
    void abrirCor();
    void escolherCor(bool semCor);
    void abrirEstofado();
    void escolherEstofado(bool semCor);
    void fecharPaineis();
    void ordemEscolhida(int indice);

    int m_os = 0;
    DiarioAlteracao* m_diario = nullptr;
    std::function<void()> m_aoMudar;
    int m_item = 0;    // ID_OS_ITEM of the item just added
    int m_produto = 0; // its product

    QComboBox* cbOrdem = nullptr;
    QTableView* dbgItens = nullptr;
    RowModel* m_itens = nullptr;
    QFrame* pnlQtd = nullptr;
    QLineEdit* edtQtd = nullptr;
    QPushButton* btnAdicionar = nullptr;
    QPushButton* btnFechar = nullptr;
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
};
