/*
 * Provides the cash-register opening dialog on top of EditForm. The constructor builds a date and
 * five read-only money boxes, then fills them from the previous register's amounts in mode "I", or
 * from the chosen register in any other mode. Confirmar either checks the date of a shown register
 * or opens a new one. Opening checks the inclusion right, requires today's date and asks
 * AberturaCaixa to open. It then shows the amounts that call returned, so the boxes end up holding
 * what was written, not what was read when the dialog was built.
 */
#include "UnitCadCaixa.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Permissoes.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"

#include <QDateEdit>
#include <QFormLayout>

namespace {

DinheiroEdit* caixaValor(QWidget* pai, const char* nome)
{
    auto* e = new DinheiroEdit(pai);
    e->setObjectName(QLatin1String(nome));
    // The opening amounts are carried over from the previous register, never typed.
    e->setReadOnly(true);
    // Each box starts at a default Money until mostrarValores overwrites it.
    e->setValor(Money());
    return e;
}

} // namespace

TFrmCadCaixa::TFrmCadCaixa(const QString& op, const RegistroCaixa& selecionado, QWidget* parent)
    : EditForm(QStringLiteral("FrmCadCaixa"), op, parent)
    , m_selecionado(selecionado)
{
    definirTitulos(QStringLiteral("Nova Abertura"), QStringLiteral("Alterar Caixa"), QStringLiteral("Alterar Caixa"));
    definirMenu(QStringLiteral("|| Confirmar Abertura  - (F10) ||"), QStringLiteral("|| Cancelar Abertura - (F12) ||"));

    auto* form = new QFormLayout(painelCampos());
    edtDataAbert = new QDateEdit(painelCampos());
    edtDataAbert->setObjectName(QStringLiteral("edtDataAbert"));
    edtDataAbert->setCalendarPopup(true);
    edtDataAbert->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    form->addRow(QStringLiteral("Data de Abertura:"), edtDataAbert);

    edtValorDinheiro = caixaValor(painelCampos(), "edtValorDinheiro");
    edtValorVisa = caixaValor(painelCampos(), "edtValorVisa");
    edtValorMaster = caixaValor(painelCampos(), "edtValorMaster");
    edtValorHiper = caixaValor(painelCampos(), "edtValorHiper");
    edtValorCheque = caixaValor(painelCampos(), "edtValorCheque");
    form->addRow(QStringLiteral("Dinheiro na Abertura: R$"), edtValorDinheiro);
    form->addRow(QStringLiteral("Cartão Visa na Abertura: R$"), edtValorVisa);
    form->addRow(QStringLiteral("Cartão Mastercard na Abertura: R$"), edtValorMaster);
    form->addRow(QStringLiteral("Cartão Hipercard na Abertura: R$"), edtValorHiper);
    form->addRow(QStringLiteral("Cheque na Abertura: R$"), edtValorCheque);

    if (OP() == QLatin1String("I")) {
        edtDataAbert->setDate(Clock::today());
        // If reading the previous amounts fails, the error is shown and the dialog still opens,
        // with the boxes at their default values.
        try {
            mostrarValores(AberturaCaixa::valoresAnteriores());
        } catch (const SqlError& e) {
            showError(e.message());
        }
    } else {
        edtDataAbert->setDate(selecionado.dataAbert);
        // The chosen register's current card and cheque balances are shown, but cash shows its
        // opening amount instead of its current one.
        ValoresCaixa v = selecionado.atual;
        v.dinheiro = selecionado.valorAbert;
        mostrarValores(v);
    }
    finalizar();
}

void TFrmCadCaixa::mostrarValores(const ValoresCaixa& v)
{
    edtValorDinheiro->setValor(v.dinheiro);
    edtValorVisa->setValor(v.visa);
    edtValorMaster->setValor(v.master);
    edtValorHiper->setValor(v.hiper);
    edtValorCheque->setValor(v.cheque);
}

void TFrmCadCaixa::showEvent(QShowEvent* e)
{
    EditForm::showEvent(e);
    // Focus moves to the cash box only on the first show and only in mode "A".
    if (m_primeiraVez && OP() == QLatin1String("A"))
        edtValorDinheiro->setFocus();
    // This is cleared on every show, so showing the dialog again after hiding it never moves the
    // focus.
    m_primeiraVez = false;
}

void TFrmCadCaixa::Confirmar()
{
    if (OP() != QLatin1String("I")) {
        // Showing a register: the date must still be its opening date; nothing is saved.
        if (edtDataAbert->date() != m_selecionado.dataAbert) {
            falha(edtDataAbert, QStringLiteral("Data de Abertura Inválida!"));
            return;
        }
        concluir();
        return;
    }

    // Opening a register is an inclusion, whoever opened this dialog.
    if (!confereDireito(Sessao::atual().INCLUI, QStringLiteral("Abrir Caixa")))
        return;
    // The date is checked against Clock::today() at the moment of confirming, so a dialog left
    // open past midnight fails here until the date is changed.
    const QDate data = edtDataAbert->date();
    if (data != Clock::today()) {
        falha(edtDataAbert, QStringLiteral("Data de Abertura Inválida!"));
        return;
    }
    try {
        // If this throws, m_aberto keeps its earlier value and the dialog stays open, so the user
        // can try again or cancel.
        m_aberto = AberturaCaixa::abrir(data);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    if (!m_aberto.aberto) {
        // Another workstation opened one while this dialog was on the screen.
        showMessage(QStringLiteral("Primeiro Finalize o Caixa que se Encontra Aberto em Outra Data!"));
        // Rejected, so the caller sees a cancel and does not reload its list.
        reject();
        return;
    }
    // The amounts written are the ones read under the opening's lock.
    mostrarValores(m_aberto.valores);
    showMessage(QStringLiteral("Caixa Aberto com Sucesso!"));
    concluir();
}
