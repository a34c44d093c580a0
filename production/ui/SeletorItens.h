#pragma once
// The production pickers' common part (batch items, service-order items): a list of what can
// be added, sorted by key or description as the user last chose; "Adicionar" asks for a whole
// quantity above zero, writes the item at once, then offers its colour and its fabric colour
// among those linked to it in the catalogue ("Confirmar" or "Sem Cor" on each). Enter adds,
// Esc closes, a typed character finds a description; entering the list drops a step half
// done. Every change calls `aoMudar`, so the editor behind reloads its items.
//
// A picker states what it lists and how an item is written:
//
//   class TFrmOSItems : public SeletorItens {
//       Sql listar() override { return OrdensServico::produtos(); }
//       int gravar(int chave, int qtd) override { return OrdensServico::adicionarItem(m_os, chave, qtd, m_diario); }
//       void gravarCor(int item, int cor) override { OrdensServico::definirCor(item, cor); }
//       void gravarEstofado(int item, int est) override { OrdensServico::definirEstofado(item, est); }
//   };

#include "EscolhaCores.h"
#include "ItensPedido.h"
#include "RowModel.h"
#include "Sql.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QFrame;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

class SeletorItens : public QDialog {
    Q_OBJECT
public:
    RowModel* tItens() const { return m_itens; }
    QTableView* grade() const { return dbgItens; }
    // The item being given its colour and fabric colour (0 when none).
    int itemEmEscolha() const { return m_item; }

public slots:
    void Adicionar();
    void Fechar();

protected:
    // `nome` the objectName, `colunaOrdem` the user's saved sort column (USUARIO).
    SeletorItens(const QString& nome, const QString& titulo, const QString& colunaOrdem, std::function<void()> aoMudar,
                 QWidget* parent);

    // What the list offers: ID, DESCRICAO and whatever else `colunas` shows.
    virtual Sql listar() = 0;
    // Whether the chosen row takes a quantity and the colour steps (a whole sales order doesn't).
    virtual bool pedeQuantidade() const { return true; }
    // Writes the item and returns its key. Throws SqlError.
    virtual int gravar(int chave, int qtd) = 0;
    // The product or set whose colours are offered.
    virtual CodigoItem codigoDe(int chave) const { return CodigoItem::produto(chave); }
    virtual void gravarCor(int item, int idCor) = 0;
    virtual void gravarEstofado(int item, int idEstofado) = 0;

    // The grid column the list is sorted on for the sort choice `indice` ("Código" 0,
    // "Descrição" 1); -1 keeps the rows as the statement gives them.
    virtual int colunaDaOrdem(int indice) const;
    // The sort choice on screen.
    int ordemAtual() const;
    // The text a character typed on the list looks for at the start of a row: its description.
    virtual QString textoDaBusca(int linha) const;

    // Sets the list's columns and reads the saved order; call once, at the end of the
    // subclass's constructor.
    void iniciar(const QList<ColunaGrade>& colunas);
    // Drops a step half done and reloads the list (another kind of row chosen).
    void reiniciar();
    void recarregar();
    void avisarMudanca();

    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;

    // Room for a picker's own controls: the row above the list (before the sort combo), the
    // body (below the colour panels) and the button row (before "Adicionar").
    QHBoxLayout* linhaTopo() const { return m_topo; }
    QVBoxLayout* corpo() const { return m_corpo; }
    QHBoxLayout* linhaBotoes() const { return m_botoes; }

private:
    void esconderQtd();
    void fecharPaineis();
    bool corEscolhida(std::optional<int> cor);
    bool estofadoEscolhido(std::optional<int> estofado);
    void ordemEscolhida(int indice);

    QString m_colunaOrdem;
    std::function<void()> m_aoMudar;
    int m_item = 0;       // the item just added

    QHBoxLayout* m_topo = nullptr;
    QVBoxLayout* m_corpo = nullptr;
    QHBoxLayout* m_botoes = nullptr;
    QComboBox* cbOrdem = nullptr;
    QTableView* dbgItens = nullptr;
    RowModel* m_itens = nullptr;
    QFrame* pnlQtd = nullptr;
    QLineEdit* edtQtd = nullptr;
    QPushButton* btnAdicionar = nullptr;
    QPushButton* btnFechar = nullptr;
    EscolhaCores* m_escolha = nullptr;
};
