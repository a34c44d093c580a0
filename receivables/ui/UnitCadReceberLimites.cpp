// The receivable entry form's discount and limits: the discount by percentage, the store's
// discount limit and the special access that lifts it, and the customer's credit limit raised
// from the form.

#include "UnitCadReceber.h"

#include "CadReceberComum.h"
#include "ConferenciaCaixas.h"
#include "Dialogs.h"
#include "Sessao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace CadReceber;
using namespace CadReceberTela;

// Builds the special-access and new-limit panels and handles the discount and the two limits
// around them. m_limiteDesconto, set in iniciar from USAR_ACESSO_ESPECIAL, decides whether
// descontoPermitido checks anything. Confirmar and ConfirmarVendaAVista both call
// descontoPermitido before writing. A right password in the special-access panel clears that flag
// and hides its button for the rest of this form. AlterarLimite fills the current customer's limit
// and opens its panel, and ConfirmarNovoLimite writes the new one. Enter in edtSenha and
// edtNovoLimite reaches the two Confirm methods through the main file's event filter.
void TFrmCadReceber::montarAcessoEspecial(QVBoxLayout* raiz)
{
    PanelAcessoEspecial = painel(this, "PanelAcessoEspecial");
    {
        auto* p = new QHBoxLayout(PanelAcessoEspecial);
        p->addWidget(rotulo(PanelAcessoEspecial, QStringLiteral("Acesso Especial")));
        edtSenha = campo<QLineEdit>(PanelAcessoEspecial, "edtSenha");
        edtSenha->setEchoMode(QLineEdit::Password);
        maiusculas(edtSenha);
        p->addWidget(edtSenha);
        const auto [ok, fechar] = doisBotoes(p, PanelAcessoEspecial, "JvXPButton15", QStringLiteral("OK"), "Label16",
                                             QStringLiteral("x"));
        connect(ok, &QPushButton::clicked, this, &TFrmCadReceber::ConfirmarAcessoEspecial);
        connect(fechar, &QPushButton::clicked, PanelAcessoEspecial, &QWidget::hide);
    }
    raiz->addWidget(PanelAcessoEspecial);
}

void TFrmCadReceber::montarNovoLimite(QVBoxLayout* raiz)
{
    PanelNovoLimite = painel(this, "PanelNovoLimite");
    {
        auto* p = new QHBoxLayout(PanelNovoLimite);
        lblLimiteAtual = rotulo(PanelNovoLimite, {}, "lblLimiteAtual");
        p->addWidget(lblLimiteAtual);
        p->addWidget(rotulo(PanelNovoLimite, QStringLiteral("Novo Limite: R$")));
        edtNovoLimite = campo<DinheiroEdit>(PanelNovoLimite, "edtNovoLimite");
        edtNovoLimite->setColuna(QStringLiteral("CLIENTE"), QStringLiteral("LIMITE"));
        p->addWidget(edtNovoLimite);
        auto* ok = botao(PanelNovoLimite, "Button4", QStringLiteral("OK"));
        p->addWidget(ok);
        connect(ok, &QPushButton::clicked, this, &TFrmCadReceber::ConfirmarNovoLimite);
    }
    raiz->addWidget(PanelNovoLimite);
}

void TFrmCadReceber::percentualMudou()
{
    // An empty percentage box puts the discount back to zero. Otherwise the amount comes from
    // descontoPorPercentual on the current total, so this box drives the discount box and not the
    // other way round.
    if (edtPercDesconto->text().trimmed().isEmpty())
        edtDesconto->setValor(Money());
    else
        edtDesconto->setValor(descontoPorPercentual(total(), valorDe(edtPercDesconto)));
}


bool TFrmCadReceber::descontoPermitido()
{
    // Without USAR_ACESSO_ESPECIAL, or once special access was granted on this form, any discount
    // passes.
    if (!m_limiteDesconto)
        return true;
    // LIMITE_DESCONTO is fetched at each check rather than kept from iniciar.
    const Money limite = tParametros().money(QStringLiteral("LIMITE_DESCONTO"));
    if (!descontoExcedeLimite(total(), desconto(), limite))
        return true;
    // On a refusal the caller returns before writing anything, and the user lands on the discount
    // box to lower it.
    showError(msgLimiteDesconto(limite));
    edtDesconto->setFocus();
    return false;
}

void TFrmCadReceber::AcessoEspecial()
{
    edtSenha->clear();
    PanelAcessoEspecial->show();
    edtSenha->setFocus();
}

void TFrmCadReceber::ConfirmarAcessoEspecial()
{
    bool ok = false;
    try {
        // A database error leaves ok false, so after the error the user is also told the password
        // was wrong.
        ok = acessoEspecial(edtSenha->text(), tParametros().text(QStringLiteral("ACESSO_ESPECIAL")));
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // The box is emptied and the panel closed whatever the outcome, so a retry goes back through
    // AcessoEspecial.
    edtSenha->clear();
    PanelAcessoEspecial->hide();
    if (ok) {
        showMessage(QStringLiteral("Acesso Autorizado!"));
        btnAcessoEspecial->hide();
        // The lift lives only in this form's flag; a new form checks the limit again.
        m_limiteDesconto = false;
    } else {
        showMessage(QStringLiteral("Senha de Aceso Especial Incorreta!"));
    }
}

void TFrmCadReceber::AlterarLimite()
{
    const QString id = clienteEscolhido();
    // With no customer chosen the key does nothing and gives no message.
    if (id.isEmpty())
        return;
    // The current limit is read when the panel opens, not again on confirmation.
    lblLimiteAtual->setText(QStringLiteral("Limite Atual: R$ ") + limiteCliente(id).format());
    edtNovoLimite->clear();
    PanelNovoLimite->show();
    edtNovoLimite->setFocus();
}

void TFrmCadReceber::ConfirmarNovoLimite()
{
    // A limit its column can't hold is refused with the box named, before anything is written.
    if (!conferirCaixas(edtNovoLimite))
        return;
    const QString id = clienteEscolhido();
    const std::optional<Money> novo = edtNovoLimite->valor();
    // No customer, an empty box (no value) or a negative amount is refused; zero is accepted.
    if (id.isEmpty() || !novo || novo->isNegative()) {
        showMessage(QStringLiteral("Limite Inválido!"));
        edtNovoLimite->setFocus();
        return;
    }
    try {
        // When alterarLimite returns false the panel stays open and no success message is shown.
        if (!alterarLimite(id, *novo))
            return;
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    showMessage(QStringLiteral("Limite Alterado com Sucesso!"));
    PanelNovoLimite->hide();
    btnConfirmar->setFocus();
}
