#pragma once
// The purchase editor shared by product purchases (TFrmCadCompraProduto) and raw-material
// purchases (TFrmCadCompraMateria): date, freight, charges, invoice, the lines with their
// unit cost, and the total. A new purchase's key is reserved when the editor opens and its
// lines are written under it as they are added; Confirm hands the total to the payable entry
// form, whose confirmation writes the stock, the purchase and the payable together. An
// alteration keeps the lines added and removed on screen until Confirm writes them with
// their stock in one transaction; Cancel leaves the purchase as it was.

#include "Compras.h"
#include "EditForm.h"

class DataEdit;
class DinheiroEdit;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

class TFrmCadCompra : public EditForm {
    Q_OBJECT
public:
    int codigo() const { return m_id; }

public slots:
    void Confirmar() override;
    void reject() override;
    void Adicionar();
    void Remover();
    // Opens the product or raw-material list and reloads the chooser.
    void AbrirItens();

protected:
    // op 'I', 'A' or 'V' (the purchase idEntrada).
    TFrmCadCompra(Compras::Tipo tipo, const QString& nome, const QString& op, int idEntrada, QWidget* parent);

private:
    void montar();
    void carregarEscolhas();
    void prepararNova(bool outra = false);
    void mostrarLinhas();
    void mostrarTotal();
    void itemEscolhido();
    void caixasDigitadas();
    void quantidadeDigitada();
    const Compras::Escolha* escolhaAtual() const;
    bool lerCabecalho(Compras::Cabecalho& c);
    void confirmarNova(const Compras::Cabecalho& c);
    void confirmarAlteracao(const Compras::Cabecalho& c);
    bool alteracao() const;
    // Tells the user when the purchase's payable no longer holds its total; true when it does.
    bool conferePagar(int idPagar, const Money& total);

    Compras::Tipo m_tipo;
    int m_id = 0;
    QList<Compras::Escolha> m_escolhas;
    QList<Compras::Linha> m_linhas;        // as shown: stored, less removed, plus added
    QList<Compras::Linha> m_adicionadas;   // an alteration's lines not yet written (codigo < 0)
    QList<Compras::Linha> m_removidas;     // an alteration's stored lines to delete
    int m_ultimaProvisoria = 0;

    QLabel* lblCodCompra = nullptr;
    DataEdit* edtData = nullptr;
    DinheiroEdit* edtFrete = nullptr;
    DinheiroEdit* edtEncargos = nullptr;
    QLineEdit* edtNota = nullptr;
    QLabel* lblValorTotal = nullptr;
    QComboBox* cbMateria = nullptr;
    QLineEdit* edtCaixas = nullptr;
    QLineEdit* edtPecas = nullptr;
    QLabel* lblQtd = nullptr;
    QLineEdit* edtQtd = nullptr;
    DinheiroEdit* edtValor = nullptr;
    QPushButton* btnAdic = nullptr;
    QPushButton* btnMenos = nullptr;
    QPushButton* btnItens = nullptr;
    QTableWidget* dbgItens = nullptr;
};
