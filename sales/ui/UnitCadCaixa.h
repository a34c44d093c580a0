#pragma once
// The cash-register opening dialog: "Nova Abertura" opens a new register with the amounts
// carried over from the previous one (read-only: they cannot be typed); "Alterar Caixa"
// shows a register chosen in the register list and changes nothing.
//
// The caller creates it with the mode ('I' new opening, 'A' the chosen register), opens it
// with openModal and, when it was confirmed, reloads its register list; on cancel it
// clears its own mode.

#include "AberturaCaixa.h"
#include "EditForm.h"

class DinheiroEdit;
class QDateEdit;

class TFrmCadCaixa : public EditForm {
    Q_OBJECT
public:
    // 'I': a new register. 'A': the register `selecionado` (its date, opening total and the
    // four current card and cheque balances are shown).
    explicit TFrmCadCaixa(const QString& op, const RegistroCaixa& selecionado = {}, QWidget* parent = nullptr);

    // The key of the register this dialog opened; 0 when it opened none.
    int caixaAberto() const { return m_aberto.idCaixa; }
    const AberturaCaixa::Abertura& abertura() const { return m_aberto; }

public slots:
    void Confirmar() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostrarValores(const ValoresCaixa& v);

    QDateEdit* edtDataAbert;
    DinheiroEdit* edtValorDinheiro;
    DinheiroEdit* edtValorVisa;
    DinheiroEdit* edtValorMaster;
    DinheiroEdit* edtValorHiper;
    DinheiroEdit* edtValorCheque;
    RegistroCaixa m_selecionado;
    AberturaCaixa::Abertura m_aberto;
    bool m_primeiraVez = true;
};
