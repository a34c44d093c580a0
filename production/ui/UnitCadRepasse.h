#pragma once
// Production batch editor ("Novo Repasse" / "Alterar Repasse" / "Ver Repasse"; "Nova Entrega" …
// in a shop without production): the batch's items (whole orders, or products and sets with a
// quantity, a colour and a fabric colour), added through the item picker, which writes them at
// once, and taken off the list with btnMenos.
//
// A new batch works under a key reserved when the editor opens (and again at each "Cadastrar
// Outro"); its items are this editor's alone, and whatever way the editor closes without
// confirming, nothing stays under that key. An existing batch keeps an undo journal of the
// items added while it is altered: Cancel removes exactly those. Confirm writes the list as
// shown, with its audit row, in one transaction.

#include "EditForm.h"
#include "RowModel.h"

#include <QList>
#include <memory>

class DiarioAlteracao;
class QPushButton;
class QTableView;

class TFrmCadRepasse : public EditForm {
    Q_OBJECT
public:
    // `op` 'I', 'A' or 'V'; `idRepasse` the batch altered or viewed (ignored for 'I').
    TFrmCadRepasse(const QString& op, int idRepasse, QWidget* parent = nullptr);
    ~TFrmCadRepasse() override;

    // The batch key the items go under: the reserved one of a new batch, or the batch's.
    int chave() const { return m_chave; }
    RowModel* tProdutosRepasse() const { return m_lista; }
    QTableView* grade() const { return m_grade; }
    // The journal of an alteration (nullptr for a new batch or a view).
    DiarioAlteracao* diario() const { return m_diario.get(); }
    // Reads the list again; stands on its last row.
    void recarregarLista();

public slots:
    void Confirmar() override;
    void Mais();
    void Menos();
    void AbrirPedidos();
    void AbrirProdutos();
    void AbrirConjuntos();

protected:
    void done(int r) override;

private:
    void armarNovo();
    void descartar();
    void atualizarBotoes();

    bool m_producao = true;
    int m_chave = 0;
    bool m_confirma = false;
    bool m_descartado = false;
    QList<int> m_ocultos;    // items taken off the list on screen
    std::unique_ptr<DiarioAlteracao> m_diario;
    RowModel* m_lista = nullptr;
    QTableView* m_grade = nullptr;
    QPushButton* btnMais = nullptr;
    QPushButton* btnMenos = nullptr;
};
