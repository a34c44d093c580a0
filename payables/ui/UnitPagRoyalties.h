#pragma once
// Royalty payments ("Pagamento de Royalties"): the royalty entries that count, with what the
// current row's holder is owed and has been paid in the row's month, the payment of that
// month out of the open register, new / alter / view through the entry editor, delete into
// the recycle bin (a paid entry's money back into the register), the filter panel and the
// sort order kept per user.

#include "ListForm.h"
#include "Royalties.h"

class QLabel;
class QPushButton;

class TFrmPagRoyalties : public ListForm {
    Q_OBJECT
public:
    explicit TFrmPagRoyalties(QWidget* parent = nullptr);

    // A "Mostrar Todos" order of the pop-up menu, at once.
    void mostrar(Royalties::Ordem o);

public slots:
    void EfetuarPagamento();

protected:
    void carregarLista() override;
    bool abrirEditor() override;
    bool excluirRegistro(int linha) override;
    void pesquisar(int opcao, const QString& texto) override;
    void aplicarPermissoes() override;

private:
    void linhaMudou();

    Royalties::Ordem m_ordem = Royalties::Ordem::Vencimento;
    QLabel* lblTotalAPagar = nullptr;
    QLabel* lblTotalPago = nullptr;
    QPushButton* btnEfetuarPagamento = nullptr;
    // The holder and month the captions show (empty / 0: no current row).
    QString m_fornecedor;
    int m_mes = 0;
};
