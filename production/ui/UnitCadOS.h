#pragma once
// Service-order editor ("Nova Ordem de Serviço" / "Alterar Ordem de Serviço" / "Ver Ordem de
// Serviço"): date, cell and the products to make, added through the product picker, which
// writes them at once, and taken off the list with btnMenos.
//
// A new order works under a key reserved when the editor opens; whatever way the editor
// closes without confirming, nothing stays under that key. An existing order keeps an undo
// journal of the items added while it is altered: Cancel removes exactly those. Confirm
// writes everything in one transaction.

#include "EditForm.h"
#include "RowModel.h"

#include <QList>
#include <memory>

class DiarioAlteracao;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

class TFrmCadOS : public EditForm {
    Q_OBJECT
public:
    // `op` 'I', 'A' or 'V'; `idOS` the order altered or viewed (ignored for 'I').
    TFrmCadOS(const QString& op, int idOS, QWidget* parent = nullptr);
    ~TFrmCadOS() override;

    int chave() const { return m_chave; }
    RowModel* tItens() const { return m_lista; }
    DiarioAlteracao* diario() const { return m_diario.get(); }
    void recarregarLista();

public slots:
    void Confirmar() override;
    void Mais();
    void Menos();
    void AbrirProdutos();

protected:
    void done(int r) override;

private:
    void descartar();
    void celulaEscolhida();

    int m_chave = 0;
    bool m_confirma = false;
    bool m_descartado = false;
    QList<int> m_ocultos;
    std::unique_ptr<DiarioAlteracao> m_diario;
    RowModel* m_lista = nullptr;
    RowModel* m_membros = nullptr;
    QTableView* m_grade = nullptr;
    QLabel* lblCodigo = nullptr;
    QDateEdit* edtData = nullptr;
    QComboBox* cbCelula = nullptr;
    QPushButton* btnMais = nullptr;
    QPushButton* btnMenos = nullptr;
};
