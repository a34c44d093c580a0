// The store-credit desk: payment requests of one instalment or of an amount over several, and
// their correction.
#include "UnitCrediario.h"

#include "ConferenciaCaixas.h"
#include "UnitCrediarioPecas.h"

#include "Clock.h"
#include "Sessao.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "RowModel.h"
#include "TelaLeitura.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace CrediarioTela;

// Builds the payment-request overlay with two alternative bodies: PanelValorSeparado for one
// instalment (value, discount, penalty, amount paid and remainder) and PanelValorAgregado for one
// amount spread over several, hidden at first. Whichever body is visible is the mode
// JvXPButton7Click acts on. The "x" runs JvXPButton8Click, which unchecks the payment form and
// hides the panel.
QWidget* TFrmCrediario::montarPainelSolicitacao(QWidget* pai)
{
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("PanelFormaPag"), QStringLiteral("Solicitar Baixa"), &corpo,
                                      [this] { JvXPButton8Click(); });
    auto* Panel2 = new QFrame(painel);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* v = new QVBoxLayout(Panel2);
    RadioGroup1 = new QGroupBox(QStringLiteral("   Selecione a Forma de Pagamento   "), Panel2);
    RadioGroup1->setObjectName(QStringLiteral("RadioGroup1"));
    auto* rg = new QVBoxLayout(RadioGroup1);
    // The order matters: the position of the checked button in m_formas is the index
    // JvXPButton7Click passes to Crediario::formaDoIndice.
    const QStringList itens{QStringLiteral("Dinheiro"), QStringLiteral("Cartão de Crédito  -  Visa"),
                            QStringLiteral("Cartão de Crédito  -  Mastercard"), QStringLiteral("Cartão de Crédito  -  Hipercard"),
                            QStringLiteral("Cheque")};
    for (int i = 0; i < itens.size(); ++i) {
        auto* rb = new QRadioButton(itens[i], RadioGroup1);
        rb->setObjectName(QStringLiteral("rbForma%1").arg(i));
        rg->addWidget(rb);
        m_formas << rb;
    }
    v->addWidget(RadioGroup1);

    PanelValorSeparado = new QFrame(Panel2);
    PanelValorSeparado->setObjectName(QStringLiteral("PanelValorSeparado"));
    auto* fs = new QFormLayout(PanelValorSeparado);
    edtTalao = edicao(PanelValorSeparado, QStringLiteral("edtTalao"), false);
    edtValor = dinheiro(PanelValorSeparado, QStringLiteral("edtValor"));
    // Holds the instalment's value, set from the selected row and not editable; the discount and
    // penalty adjust the amount paid from it.
    edtValor->setEnabled(false);
    edtDesconto = dinheiro(PanelValorSeparado, QStringLiteral("edtDesconto"));
    edtMulta = dinheiro(PanelValorSeparado, QStringLiteral("edtMulta"));
    edtParcela = dinheiro(PanelValorSeparado, QStringLiteral("edtParcela"));
    lblResta = rotulo(PanelValorSeparado, QStringLiteral("lblResta"), QStringLiteral("0,00"));
    edtDataResta = new QDateEdit(PanelValorSeparado);
    edtDataResta->setObjectName(QStringLiteral("edtDataResta"));
    edtDataResta->setCalendarPopup(true);
    edtDataResta->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fs->addRow(QStringLiteral("Talão:"), edtTalao);
    fs->addRow(QStringLiteral("Valor: R$"), edtValor);
    fs->addRow(QStringLiteral("(-) Desconto: R$"), edtDesconto);
    fs->addRow(QStringLiteral("(+) Multa: R$"), edtMulta);
    fs->addRow(QStringLiteral("Parcela: R$"), edtParcela);
    auto* resta = new QHBoxLayout;
    resta->addWidget(lblResta);
    resta->addWidget(new QLabel(QStringLiteral("para"), PanelValorSeparado));
    resta->addWidget(edtDataResta);
    fs->addRow(QStringLiteral("Resta"), resta);
    v->addWidget(PanelValorSeparado);

    PanelValorAgregado = new QFrame(Panel2);
    PanelValorAgregado->setObjectName(QStringLiteral("PanelValorAgregado"));
    auto* fa = new QFormLayout(PanelValorAgregado);
    edtValorAgregado = dinheiro(PanelValorAgregado, QStringLiteral("edtValorAgregado"));
    lblValorMaximo = rotulo(PanelValorAgregado, QStringLiteral("lblValorMaximo"), QStringLiteral("0,00"));
    edtTalao2 = edicao(PanelValorAgregado, QStringLiteral("edtTalao2"), false);
    // Goes back from the several-instalments form to the one-instalment form without closing the
    // panel.
    JvXPButton11 = botaoTela(PanelValorAgregado, QStringLiteral("JvXPButton11"), QStringLiteral("Cancelar"));
    fa->addRow(QStringLiteral("Talão:"), edtTalao2);
    fa->addRow(QStringLiteral("Valor: R$"), edtValorAgregado);
    fa->addRow(QStringLiteral("Valor Máximo: R$"), lblValorMaximo);
    fa->addRow(JvXPButton11);
    PanelValorAgregado->hide();
    v->addWidget(PanelValorAgregado);

    auto* botoes = new QHBoxLayout;
    JvXPButton7 = botaoTela(Panel2, QStringLiteral("JvXPButton7"), QStringLiteral("Confirmar"));
    JvXPButton8 = botaoTela(Panel2, QStringLiteral("JvXPButton8"), QStringLiteral("Cancelar"));
    JvXPButton10 = botaoTela(Panel2, QStringLiteral("JvXPButton10"), QStringLiteral("Receber Várias Parcelas"));
    botoes->addWidget(JvXPButton7);
    botoes->addWidget(JvXPButton8);
    botoes->addWidget(JvXPButton10);
    v->addLayout(botoes);
    corpo->addWidget(Panel2);

    connect(JvXPButton7, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton7Click);
    connect(JvXPButton8, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton8Click);
    connect(JvXPButton10, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton10Click);
    connect(JvXPButton11, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton11Click);
    // Discount and penalty rebuild the amount paid, which in turn sets the remainder; editing the
    // amount paid sets only the remainder.
    connect(edtDesconto, &QLineEdit::textChanged, this, [this] { atualizarMulta(); });
    connect(edtMulta, &QLineEdit::textChanged, this, [this] { atualizarMulta(); });
    connect(edtParcela, &QLineEdit::textChanged, this, [this] { atualizarResta(); });
    // Enter moves on inside the one-instalment form; in the several-instalments amount it
    // goes to "Confirmar".
    for (QLineEdit* e : {static_cast<QLineEdit*>(edtTalao), static_cast<QLineEdit*>(edtDesconto),
                         static_cast<QLineEdit*>(edtMulta), static_cast<QLineEdit*>(edtTalao2)})
        connect(e, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
    // From the amount paid, Enter goes straight to the remainder's date.
    connect(edtParcela, &QLineEdit::returnPressed, this, [this] { edtDataResta->setFocus(); });
    connect(edtValorAgregado, &QLineEdit::returnPressed, this, [this] { JvXPButton7->setFocus(); });
    // An emptied talão box becomes "0" when the user leaves it.
    connect(edtTalao, &QLineEdit::editingFinished, this, [this] {
        if (edtTalao->text().trimmed().isEmpty())
            edtTalao->setText(QStringLiteral("0"));
    });
    return painel;
}

// ===================================================================== payment requests

Money TFrmCrediario::valorDe(const QLineEdit* e) const
{
    // Returns the box's amount, or zero when the text does not parse. JvXPButton7Click checks the
    // parse separately before sending anything.
    return Money::parse(semPontos(e->text())).value_or(Money());
}

// Takes the selected instalment's ids, value and due date into the m_ fields that JvXPButton7Click
// and JvXPButton11Click use later. Example: for an overdue value of 100,00 where juros gives 3,00,
// setting the penalty fires atualizarMulta and the amount paid becomes 103,00.
void TFrmCrediario::JvXPButton2Click()
{
    if (!JvXPButton2->isEnabled() || Panel1->isHidden())
        return;
    const int r = linhaParcela();
    if (r < 0)
        return;
    m_idSolicitacao = m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE"));
    m_idReceberSolicitacao = m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER"));
    m_valorAtual = m_parcelas->dinheiro(r, QStringLiteral("VALOR"));
    m_vencimentoAtual = m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate();
    voltarParaUmaParcela();
    // The penalty starts as the late interest the list shows.
    if (Clock::today() > m_vencimentoAtual)
        edtMulta->setText(Crediario::juros(m_valorAtual, m_taxa, m_vencimentoAtual, Clock::today()).format());
    mostrarSobre(PanelFormaPag);
    edtTalao->setFocus();
    edtTalao->selectAll();
}

// Resets both bodies to the one-instalment state from m_valorAtual and m_vencimentoAtual and
// checks the first payment form.
void TFrmCrediario::voltarParaUmaParcela()
{
    PanelValorAgregado->hide();
    edtValorAgregado->setText(QStringLiteral("0,00"));
    lblValorMaximo->setText(QStringLiteral("0,00"));
    edtTalao2->setText(QStringLiteral("0000"));
    PanelValorSeparado->show();
    // The guard stops atualizarMulta and atualizarResta from firing on each box set here; the
    // values written already agree: amount paid equal to the value, nothing remaining.
    m_calculando = true;
    edtTalao->setText(QStringLiteral("0000"));
    edtValor->setText(m_valorAtual.format());
    edtParcela->setText(m_valorAtual.format());
    edtDesconto->setText(QStringLiteral("0,00"));
    edtMulta->setText(QStringLiteral("0,00"));
    lblResta->setText(QStringLiteral("0,00"));
    m_calculando = false;
    // A row without a valid due date gets today's date.
    edtDataResta->setDate(m_vencimentoAtual.isValid() ? m_vencimentoAtual : Clock::today());
    m_formas.value(0)->setChecked(true);
}

void TFrmCrediario::atualizarMulta()
{
    // An empty discount or penalty, as while the user is typing, leaves the amount paid as it is.
    // Example: value 100,00, discount 5,00 and penalty 2,00 give 97,00.
    if (m_calculando || edtDesconto->text().isEmpty() || edtMulta->text().isEmpty())
        return;
    const Money p = valorDe(edtValor) - valorDe(edtDesconto) + valorDe(edtMulta);
    edtParcela->setText(p.format());
    atualizarResta();
}

void TFrmCrediario::atualizarResta()
{
    if (m_calculando || edtParcela->text().isEmpty())
        return;
    // The remainder comes from Crediario::restante over the four amounts, and an unparsable amount
    // counts as zero.
    lblResta->setText(
        Crediario::restante(valorDe(edtValor), valorDe(edtDesconto), valorDe(edtMulta), valorDe(edtParcela)).format());
}

// Switches to the several-instalments form. The maximum comes from Crediario::maximoVarias; if
// that fails, the form stays as it was. mostrarSobre is called again because the panel changes
// size.
void TFrmCrediario::JvXPButton10Click()
{
    edtTalao->setText(QStringLiteral("0000"));
    edtTalao2->setText(QStringLiteral("0000"));
    try {
        lblValorMaximo->setText(Crediario::maximoVarias(m_cliente.id).format());
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    edtValorAgregado->setText(QStringLiteral("0,00"));
    PanelValorSeparado->hide();
    PanelValorAgregado->show();
    mostrarSobre(PanelFormaPag);
    edtTalao2->setFocus();
}

// Rebuilds the one-instalment form from the saved row values and re-centres the panel for its new
// size.
void TFrmCrediario::JvXPButton11Click()
{
    voltarParaUmaParcela();
    mostrarSobre(PanelFormaPag);
}

void TFrmCrediario::JvXPButton8Click()
{
    // An auto-exclusive radio button cannot be unchecked while it is exclusive, so exclusivity is
    // switched off around the uncheck.
    for (QRadioButton* rb : m_formas)
        rb->setAutoExclusive(false), rb->setChecked(false), rb->setAutoExclusive(true);
    PanelFormaPag->hide();
}

void TFrmCrediario::JvXPButton7Click()
{
    int indice = -1;
    // Exclusivity leaves at most one button checked. With none checked, indice stays -1 and is
    // passed to formaDoIndice as it is.
    for (int i = 0; i < m_formas.size(); ++i)
        if (m_formas[i]->isChecked())
            indice = i;
    const QString forma = Crediario::formaDoIndice(indice);

    // An amount beyond what its column holds is refused, naming its box, before anything else.
    if (!conferirCaixas(PanelValorSeparado->isHidden() ? static_cast<QWidget*>(edtValorAgregado) : PanelValorSeparado))
        return;
    // The visible body decides the mode: one instalment with its own amounts, or one amount spread
    // over several.
    if (!PanelValorSeparado->isHidden()) {
        for (QLineEdit* e : {static_cast<QLineEdit*>(edtDesconto), static_cast<QLineEdit*>(edtMulta),
                             static_cast<QLineEdit*>(edtParcela)}) {
            // Each of the three boxes must parse, and the first one that doesn't gets the focus.
            if (!Money::parse(semPontos(e->text())).has_value()) {
                showMessage(QStringLiteral("Valor Inválido!"));
                e->setFocus();
                return;
            }
        }
        const Money p = valorDe(edtParcela);
        if (!askYesNo(QStringLiteral("Confirmar a Solicitação do Recebimento desta conta?\nValor: R$ ") + p.format()))
            return;
        // The request carries the ids taken when the panel was opened, not the current selection.
        Crediario::PedidoUma pedido;
        pedido.idDetalhe = m_idSolicitacao;
        pedido.idCliente = m_cliente.id;
        pedido.talao = edtTalao->text();
        pedido.forma = forma;
        pedido.desconto = valorDe(edtDesconto);
        pedido.multa = valorDe(edtMulta);
        pedido.parcela = p;
        pedido.dataResta = edtDataResta->date();
        pedido.idReceber = m_idReceberSolicitacao;
        QString recusa;
        try {
            recusa = Crediario::solicitar(pedido);
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        if (!recusa.isEmpty()) {
            showMessage(recusa);
            // The refusal's text decides what follows: a text mentioning "Talão" or "Negativo"
            // keeps the panel open on the box to fix, and any other text closes the panel and
            // reloads the list.
            if (recusa.contains(QStringLiteral("Talão")))
                edtTalao->setFocus();
            else if (recusa.contains(QStringLiteral("Negativo")))
                edtParcela->setFocus();
            else {
                JvXPButton8Click();
                recarregarParcelas();
            }
            return;
        }
    } else {
        const Money a = valorDe(edtValorAgregado);
        // The maximum is read back from its label, where maximoVarias put it; a larger amount
        // stops here before any question is asked.
        const Money maximo = Money::parse(semPontos(lblValorMaximo->text())).value_or(Money());
        if (a > maximo)
            return;
        if (!askYesNo(QStringLiteral("Confirmar a Solicitação do Recebimento deste Valor?\nValor: R$ ") + a.format()))
            return;
        Crediario::ResultadoVarias r;
        try {
            r = Crediario::solicitarVarias({m_cliente.id, a, edtTalao2->text(), forma});
        } catch (const SqlError& e) {
            showError(e.message());
            return;
        }
        // A refusal keeps the panel open with the focus on the talão box.
        if (!r.recusa.isEmpty()) {
            showMessage(r.recusa);
            edtTalao2->setFocus();
            return;
        }
    }
    // On success from either form, the list is reloaded and the panel is cleared and closed.
    recarregarParcelas();
    JvXPButton8Click();
}

// Corrects the request on the selected instalment after a yes/no question. The list is reloaded
// whether or not the correction was refused, and an empty return counts as done.
void TFrmCrediario::JvXPButton6Click()
{
    if (!JvXPButton6->isEnabled())
        return;
    const int r = linhaParcela();
    if (r < 0)
        return;
    if (!askYesNo(QStringLiteral("Deseja Realmente Corrigir a Solicitação do Recebimento desta conta?")))
        return;
    QString recusa;
    try {
        recusa = Crediario::corrigirSolicitacao(m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE")));
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    recarregarParcelas();
    showMessage(recusa.isEmpty() ? QStringLiteral("Limpeza Realizada com Sucesso!") : recusa);
}
