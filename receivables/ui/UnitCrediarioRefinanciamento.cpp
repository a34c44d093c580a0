// The store-credit desk: the refinancing panel.
#include "UnitCrediario.h"

#include "ConferenciaCaixas.h"
#include "UnitCrediarioPecas.h"

#include "Clock.h"
#include "Sessao.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "RowModel.h"
#include "TelaLeitura.h"
#include "UnitQEV.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace CrediarioTela;

// ===================================================================== refinancing

QWidget* TFrmCrediario::montarPainelRefinanciamento(QWidget* pai)
{
    // Builds the refinancing overlay. The panel keeps no state of its own: the debt, its date, the
    // ids and the interest switch live in the m_ref fields that abrirRefinanciamento and
    // Button1Click set. A change in any of the four input boxes recalculates from those fields.
    QVBoxLayout* corpo = nullptr;
    QFrame* painel = painelSobreposto(pai, QStringLiteral("PanelParcelamento"), QStringLiteral("Condições do Refinanciamento"),
                                      &corpo, [this] { PanelParcelamento->hide(); });
    // Looked up by the name painelSobreposto gives the "x": the panel's name plus "Fechar".
    painel->findChild<QPushButton*>(QStringLiteral("PanelParcelamentoFechar"))->setToolTip(QStringLiteral("Fechar Consulta"));
    auto* f = new QFormLayout;
    edtNumParcelas = edicao(painel, QStringLiteral("edtNumParcelas"), false);
    // Two digits: a figure meant for the next box (a down payment of "250") never makes
    // hundreds of instalments.
    somenteAlgarismos(edtNumParcelas, 2);
    // This is a display, not an input. abrirRefinanciamento, recalcularRefinanciamento and
    // Button1Click write to it.
    lblValorTotal = rotulo(painel, QStringLiteral("lblValorTotal"), QStringLiteral("0,00"));
    edtParcelaValor = edicao(painel, QStringLiteral("edtParcelaValor"), false);
    // Output only: escreverRefinanciamento writes the computed instalment here.
    edtParcelaValor->setEnabled(false);
    edtData1Venc = new QDateEdit(painel);
    edtData1Venc->setObjectName(QStringLiteral("edtData1Venc"));
    edtData1Venc->setCalendarPopup(true);
    edtData1Venc->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtTaxaJuros = dinheiro(painel, QStringLiteral("edtTaxaJuros"));
    edtValorEntrada = dinheiro(painel, QStringLiteral("edtValorEntrada"));
    f->addRow(QStringLiteral("Número de Parcelas:"), edtNumParcelas);
    f->addRow(QStringLiteral("Valor a Refinanciar: R$"), lblValorTotal);
    f->addRow(QStringLiteral("Valor da Parcela: R$"), edtParcelaValor);
    f->addRow(QStringLiteral("1ª Parcela dia:"), edtData1Venc);
    f->addRow(QStringLiteral("Taxa de Juros a.m. (%):"), edtTaxaJuros);
    f->addRow(QStringLiteral("Valor da Entrada: R$"), edtValorEntrada);
    corpo->addLayout(f);
    auto* resumo = new QLabel(QStringLiteral("Resumo dos Cálculos"), painel);
    QFont negrito = resumo->font();
    negrito.setBold(true);
    resumo->setFont(negrito);
    corpo->addWidget(resumo);
    auto* r = new QFormLayout;
    lblTotalParcelamento = rotulo(painel, QStringLiteral("lblTotalParcelamento"), QStringLiteral("0,00"));
    lblTotalJuros = rotulo(painel, QStringLiteral("lblTotalJuros"), QStringLiteral("0,00"));
    lblUltimaPrestacao = rotulo(painel, QStringLiteral("lblUltimaPrestacao"), QStringLiteral("--"));
    r->addRow(QStringLiteral("Valor Total do Refinanciamento: R$"), lblTotalParcelamento);
    r->addRow(QStringLiteral("Valor Total do Juros: R$"), lblTotalJuros);
    r->addRow(QStringLiteral("Data da Última Prestação:"), lblUltimaPrestacao);
    corpo->addLayout(r);
    auto* botoes = new QHBoxLayout;
    Button1 = botaoTela(painel, QStringLiteral("Button1"), QStringLiteral("--> Sem Juros Até Hoje"));
    Button2 = botaoTela(painel, QStringLiteral("Button2"), QStringLiteral("Concluir Refinanciamento"));
    botoes->addWidget(Button1);
    botoes->addWidget(Button2);
    corpo->addLayout(botoes);

    // While m_refCalculando is set these signals do nothing, so a caller can fill several boxes
    // and recalculate only once.
    connect(edtNumParcelas, &QLineEdit::textChanged, this, [this] { recalcularRefinanciamento(); });
    connect(edtTaxaJuros, &QLineEdit::textChanged, this, [this] { recalcularRefinanciamento(); });
    connect(edtValorEntrada, &QLineEdit::textChanged, this, [this] { recalcularRefinanciamento(); });
    connect(edtData1Venc, &QDateEdit::dateChanged, this, [this] { recalcularRefinanciamento(); });
    // While the count box is empty, toInt fails and the summary shows zeros. Leaving it empty puts
    // back 1, and that text change triggers a recalculation.
    connect(edtNumParcelas, &QLineEdit::editingFinished, this, [this] {
        if (edtNumParcelas->text().trimmed().isEmpty())
            edtNumParcelas->setText(QStringLiteral("1"));
    });
    connect(Button1, &QPushButton::clicked, this, &TFrmCrediario::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmCrediario::Button2Click);
    return painel;
}

// Needs a valid customer and Panel1 on screen. The button label is reset because
// abrirRefinanciamento always starts in the with-interest state.
void TFrmCrediario::JvXPButton3Click()
{
    if (!JvXPButton3->isEnabled() || !m_cliente.valido || Panel1->isHidden())
        return;
    Button1->setText(QStringLiteral("--> Sem Juros Até Hoje"));
    abrirRefinanciamento();
}

// The panel as F5 opens it: the debt with the interest up to today, one instalment a month
// from now, the store's rate and no down payment. The interest is counted once: on the whole
// debt from its own date up to today (the amount shown, which the down payment may take
// whole), then on what the down payment leaves of the debt up to the last instalment.
void TFrmCrediario::abrirRefinanciamento()
{
    const QDate hoje = Clock::today();
    m_refSaldo = tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO"));
    if (m_refSaldo) {
        m_refDetalhe = 0;
        m_refReceber = 0;
        m_refValor = m_cliente.restante;
        m_refDataDivida = m_cliente.dataSaldo;
    } else {
        const int r = linhaParcela();
        // When SALDO_DEVEDOR_AUTOMATICO is off and no instalment row is selected, the panel does
        // not open.
        if (r < 0)
            return;
        m_refDetalhe = m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER_DETALHE"));
        m_refReceber = m_parcelas->inteiro(r, QStringLiteral("ID_RECEBER"));
        m_refValor = m_parcelas->dinheiro(r, QStringLiteral("VALOR"));
        m_refDataDivida = m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate();
    }
    m_refComJuros = true;
    // The guard stays set while the four boxes are filled, so their change signals never
    // recalculate on half-filled data; the one recalculation comes at the end.
    m_refCalculando = true;
    // Shown at once; recalcularRefinanciamento replaces it with the debt plus c.jurosAteHoje when
    // the data is valid.
    lblValorTotal->setText(Crediario::saldoComJuros(m_refValor, m_taxa, m_refDataDivida, hoje).format());
    edtNumParcelas->setText(QStringLiteral("1"));
    edtTaxaJuros->setText(m_taxa.format());
    edtData1Venc->setDate(hoje.addMonths(1));
    edtValorEntrada->setText(QStringLiteral("0,00"));
    m_refCalculando = false;
    // The rate is the store's; only a user who may change the parameters changes it here.
    edtTaxaJuros->setEnabled(Crediario::podeAlterarTaxa());
    recalcularRefinanciamento();
    mostrarSobre(PanelParcelamento);
    edtValorEntrada->setFocus();
}

void TFrmCrediario::escreverRefinanciamento(const QString& parcela, const QString& juros, const QString& total,
                                            const QString& ultima)
{
    edtParcelaValor->setText(parcela);
    lblTotalJuros->setText(juros);
    lblTotalParcelamento->setText(total);
    lblUltimaPrestacao->setText(ultima);
}

// Reads the boxes into a Refinanciamento. ok turns false when the count is not an integer or
// either amount fails to parse; a failed field becomes zero, so the struct can still be used. The
// debt, its date and the interest switch come from the m_ref fields, not from the boxes.
Crediario::Refinanciamento TFrmCrediario::dadosRefinanciamento(bool* ok) const
{
    bool numero = false;
    const int n = edtNumParcelas->text().trimmed().toInt(&numero);
    const std::optional<Money> entrada = Money::parse(semPontos(edtValorEntrada->text()));
    const std::optional<Money> taxa = Money::parse(semPontos(edtTaxaJuros->text()));
    if (ok)
        *ok = numero && entrada && taxa;
    return {m_refValor, entrada.value_or(Money()), taxa.value_or(Money()), numero ? n : 0, edtData1Venc->date(),
            m_refDataDivida, m_refComJuros};
}

void TFrmCrediario::recalcularRefinanciamento()
{
    if (m_refCalculando)
        return;
    const QDate hoje = Clock::today();
    bool ok = false;
    const Crediario::Refinanciamento r = dadosRefinanciamento(&ok);
    // calcular runs even on bad input. Its result is used only when both the boxes and the
    // calculation are valid; otherwise every output shows zero and the date shows "--", while
    // lblValorTotal keeps its last text.
    const Crediario::Calculo c = Crediario::calcular(r, hoje);
    if (!ok || !c.valido) {
        escreverRefinanciamento(QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("--"));
        return;
    }
    // With the interest up to today the amount shows what the debt earned until now and the
    // interest what the plan adds from today; without it, the debt and the whole interest.
    const Money ateHoje = m_refComJuros ? c.jurosAteHoje : Money();
    // Example: a debt of 1.000,00 with c.jurosAteHoje 40,00 and c.juros 150,00 shows 1.040,00 as
    // the amount and 110,00 as the interest. Without the interest up to today it shows 1.000,00
    // and 150,00.
    lblValorTotal->setText((r.valor + ateHoje).format());
    escreverRefinanciamento(c.parcela.format(), (c.juros - ateHoje).format(), c.total.format(),
                            c.ultima.toString(QStringLiteral("dd/MM/yyyy")));
}

// Works as a toggle. In the with-interest state it switches to the plain debt. Otherwise
// abrirRefinanciamento reopens the panel from the start with interest, which resets every box.
void TFrmCrediario::Button1Click()
{
    if (m_refComJuros) {
        // In balance mode the balance is read again, so the plain amount is the one the customer's
        // row holds now. An invalid read keeps the values already held; a failed read stops with
        // the state unchanged.
        if (m_refSaldo) {
            // the balance as the customer's row holds it now
            try {
                const Crediario::Cliente c = Crediario::lerCliente(m_cliente.id);
                if (c.valido) {
                    m_refValor = c.restante;
                    m_refDataDivida = c.dataSaldo;
                }
            } catch (const SqlError& e) {
                showError(e.message());
                return;
            }
        }
        m_refComJuros = false;
        // The down payment is cleared under the guard, so the one recalculation runs with
        // m_refComJuros already false.
        m_refCalculando = true;
        lblValorTotal->setText(m_refValor.format());
        edtValorEntrada->setText(QStringLiteral("0,00"));
        m_refCalculando = false;
        recalcularRefinanciamento();
        Button1->setText(QStringLiteral("--> Com Juros Até Hoje"));
        edtValorEntrada->setFocus();
        return;
    }
    Button1->setText(QStringLiteral("--> Sem Juros Até Hoje"));
    abrirRefinanciamento();
}

void TFrmCrediario::Button2Click()
{
    // conferirCaixas checks the whole panel before anything is read, and a false result stops
    // here.
    if (!conferirCaixas(PanelParcelamento))
        return;
    const QDate hoje = Clock::today();
    bool ok = false;
    const Crediario::Refinanciamento dados = dadosRefinanciamento(&ok);
    // Refused when a box does not parse, the count is 0 or less, or the first due date is before
    // today. Example: a count of 0, or yesterday as the first date, shows the message.
    if (!ok || dados.parcelas <= 0 || dados.primeira < hoje) {
        showMessage(QStringLiteral("Dados do Refinanciamento Incorretos!"));
        return;
    }
    // The conclusion carries the mode and ids captured when the panel was opened, so moving the
    // selection afterwards does not change what is refinanced.
    Crediario::ConclusaoRefinanciamento c;
    c.idCliente = m_cliente.id;
    c.dados = dados;
    c.saldoDevedor = m_refSaldo;
    c.restanteLido = m_refValor;
    c.idDetalhe = m_refDetalhe;
    c.idReceber = m_refReceber;
    Crediario::ResultadoRefinanciamento res;
    try {
        res = Crediario::concluirRefinanciamento(c, hoje);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }
    // A refusal keeps the panel open with its data, so it can be corrected.
    if (!res.recusa.isEmpty()) {
        showMessage(res.recusa);
        return;
    }
    PanelParcelamento->hide();
    // The customer is read again for the new balance. A failed read is reported, but the screen is
    // still refreshed from the values already held.
    try {
        const Crediario::Cliente lido = Crediario::lerCliente(m_cliente.id);
        if (lido.valido)
            m_cliente = lido;
    } catch (const SqlError& e) {
        showError(e.message());
    }
    atualizarSaldo();
    rbPagar->setChecked(true);
    recarregarParcelas();
    DBGrid3->setFocus();
}
