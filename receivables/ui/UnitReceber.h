#pragma once
// Receivables browser ("Contas a Receber"): the receivables that are not store-credit
// accounts, painted by status; pop-up views of all, received and still to receive; the
// filter panel by number, description, value or customer; view and alter through the
// receivable entry form (opened by its registered name "TFrmCadReceber", handed the mode in
// its "OP" property and the receivable in "idReceber"); "Registrar Recebimento"; the
// receivables report; and deletion, which gives back to the open register the money the
// receivable's lines brought in. The Delete, Insert, F2 and P keys follow the buttons:
// the same rights and the same row rules.

#include "ListForm.h"
#include "ListaReceber.h"

class ComboBusca;
class QComboBox;
class QPushButton;

class TFrmReceber : public ListForm {
    Q_OBJECT
public:
    explicit TFrmReceber(QWidget* parent = nullptr);

    const ListaReceber::Selecao& selecao() const { return m_selecao; }

public slots:
    // The pop-up menu's views.
    void mostrarVisao(ListaReceber::Visao v);
    void RegistrarRecebimento();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void imprimir() override;
    void aplicarPermissoes() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void montarTela();
    void linhaMudou();
    void carregar(const ListaReceber::Selecao& s);
    int idAtual() const;
    bool regraExcluir(int linha) const;
    bool regraRegistrar(int linha) const;
    void escolheuOpcaoFiltro();

    ListaReceber::Selecao m_selecao;
    QPushButton* btnRegistrar = nullptr;
    ComboBusca* cbClientes = nullptr;
};
