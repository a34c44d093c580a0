// The receivable entry form's automatic instalment plan (F2): the amount still to cover spread
// over equal monthly instalments with simple interest, shown as it is typed and written whole.

#include "UnitCadReceber.h"

#include "CadReceberComum.h"
#include "ConferenciaCaixas.h"
#include "Clock.h"
#include "DataEdit.h"
#include "Dialogs.h"
#include "QuantidadeEdit.h"
#include "Sessao.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace CadReceber;
using namespace CadReceberTela;

void TFrmCadReceber::montarParcelamento(QVBoxLayout* raiz)
{
    PanelParcelamento = painel(this, "PanelParcelamento");
    {
        auto* p = new QGridLayout(PanelParcelamento);
        edtNumParcelas = campo<QLineEdit>(PanelParcelamento, "edtNumParcelas");
        // Two digits: a figure meant for the next box (a down payment of "250") never makes
        // hundreds of instalments.
        somenteAlgarismos(edtNumParcelas, 2);
        // Set before the textChanged connections below exist, so it starts no recalculation; the
        // box reads 0 until F2 puts 1 in it.
        edtNumParcelas->setText(QStringLiteral("0"));
        lblValorTotal = rotulo(PanelParcelamento, {}, "lblValorTotal");
        edtParcelaValor = campo<QLineEdit>(PanelParcelamento, "edtParcelaValor");
        // The instalment value is only ever the plan's result, written by recalcularPlano.
        edtParcelaValor->setReadOnly(true);
        edtData1Venc = campo<DataEdit>(PanelParcelamento, "edtData1Venc");
        edtTaxaJuros = campo<QLineEdit>(PanelParcelamento, "edtTaxaJuros");
        // The monthly rate is filled from the JUROS_VENDA parameter by ParcelamentoAutomatico and
        // is never typed, so no change signal is wired to it.
        edtTaxaJuros->setReadOnly(true);
        lblTotalParcelamento = rotulo(PanelParcelamento, {}, "lblTotalParcelamento");
        lblTotalJuros = rotulo(PanelParcelamento, {}, "lblTotalJuros");
        lblDataUltPrestacao = rotulo(PanelParcelamento, QStringLiteral("--"), "lblDataUltPrestação");
        int l = 0;
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Número de Parcelas:")), l, 0);
        p->addWidget(edtNumParcelas, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Valor a Parcelar: R$")), l, 0);
        p->addWidget(lblValorTotal, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Valor da Parcela: R$")), l, 0);
        p->addWidget(edtParcelaValor, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("1º Vencimento:")), l, 0);
        p->addWidget(edtData1Venc, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Taxa de Juros a.m. (%):")), l, 0);
        p->addWidget(edtTaxaJuros, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Valor Total do Parcelamento: R$")), l, 0);
        p->addWidget(lblTotalParcelamento, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Valor Total do Juros: R$")), l, 0);
        p->addWidget(lblTotalJuros, l++, 1);
        p->addWidget(rotulo(PanelParcelamento, QStringLiteral("Data da Última Prestação:")), l, 0);
        p->addWidget(lblDataUltPrestacao, l++, 1);
        auto* concluir = botao(PanelParcelamento, "Button2", QStringLiteral("Concluir Parcelamento"));
        auto* fechar = botao(PanelParcelamento, "Label6", QStringLiteral("x"));
        fechar->setToolTip(QStringLiteral("Fechar Consulta"));
        p->addWidget(concluir, l, 0);
        p->addWidget(fechar, l, 1);
        connect(concluir, &QPushButton::clicked, this, &TFrmCadReceber::ConcluirParcelamento);
        connect(fechar, &QPushButton::clicked, PanelParcelamento, &QWidget::hide);
        // The count and the first due date recompute the plan on every keystroke, so the plan kept
        // in m_plano follows each change to either box.
        connect(edtNumParcelas, &QLineEdit::textChanged, this, &TFrmCadReceber::recalcularPlano);
        connect(edtData1Venc, &QLineEdit::textChanged, this, &TFrmCadReceber::recalcularPlano);
    }
    raiz->addWidget(PanelParcelamento);
}


void TFrmCadReceber::ParcelamentoAutomatico()
{
    // With no entry, or when the form only views one, F2 does nothing.
    if (!m_lanc || m_op == ModoVer)
        return;
    // The amount still to cover: a total of 1000,00 less a 100,00 discount less 300,00 already in
    // lines leaves 600,00 to spread.
    m_aParcelar = total() - desconto() - m_somaLinhas;
    lblValorTotal->setText(m_aParcelar.format());
    edtTaxaJuros->setText(tParametros().money(QStringLiteral("JUROS_VENDA")).format());
    {
        // Blocked so that setting the date does not recalculate with the count left over from
        // before; the single recalculation comes after the count is set.
        const QSignalBlocker b(edtData1Venc);
        edtData1Venc->setData(primeiroVencimento(tParametros().flag(QStringLiteral("PADRAO_PARC_COM_ENTRADA")), Clock::today()));
    }
    PanelParcelamento->show();
    edtNumParcelas->setText(QStringLiteral("1"));
    // Called directly because setText emits textChanged only when the text changes: with the box
    // already at 1, no recalculation would run.
    recalcularPlano();
    edtNumParcelas->setFocus();
    // Selected so that the first digit typed replaces the 1.
    edtNumParcelas->selectAll();
}

void TFrmCadReceber::recalcularPlano()
{
    bool ok = false;
    const int n = edtNumParcelas->text().trimmed().toInt(&ok);
    const QDate primeiro = edtData1Venc->data();
    // An unreadable or zero count, or a bad date, drops the plan so that Concluir refuses it, and
    // the panel shows zeros.
    if (!ok || n < 1 || !primeiro.isValid()) {
        m_plano.reset();
        edtParcelaValor->setText(QStringLiteral("0,00"));
        lblTotalJuros->setText(QStringLiteral("0,00"));
        lblTotalParcelamento->setText(QStringLiteral("0,00"));
        lblDataUltPrestacao->setText(QStringLiteral("--"));
        return;
    }
    // An unreadable rate falls back to a default-constructed Money.
    const Money taxa = Money::parse(edtTaxaJuros->text()).value_or(Money());
    m_plano = calcularPlano(m_aParcelar, taxa, n, primeiro, Clock::today());
    edtParcelaValor->setText(m_plano->valorParcela.format());
    lblTotalJuros->setText(m_plano->jurosMostrado.format());
    lblTotalParcelamento->setText(m_plano->total.format());
    lblDataUltPrestacao->setText(m_plano->ultimoVencimento.toString(QStringLiteral("dd/MM/yyyy")));
}

void TFrmCadReceber::ConcluirParcelamento()
{
    if (!m_lanc)
        return;
    if (!conferirCaixas(edtData1Venc))
        return;
    bool ok = false;
    const int n = edtNumParcelas->text().trimmed().toInt(&ok);
    // An unreadable count reaches recusaPlano as 0, so recusaPlano judges it; its refusal message
    // takes priority.
    const QString recusa = recusaPlano(m_aParcelar, ok ? n : 0, edtData1Venc->data(), Clock::today());
    // With no refusal but no plan kept, the generic count message is shown.
    if (!recusa.isEmpty() || !m_plano) {
        showMessage(recusa.isEmpty() ? QStringLiteral("Número de Parcelas Inválido!") : recusa);
        edtNumParcelas->setFocus();
        return;
    }
    QList<NovaLinha> linhas;
    for (const Parcela& p : m_plano->parcelas) {
        // Each instalment becomes one line with its value and due date, and no cheque unless the
        // box below is ticked.
        NovaLinha l{p.valor, p.vencimento, std::nullopt};
        // The cheque fields serve a single line: with the box ticked the first instalment is
        // that cheque and the others have none, which the line check refuses.
        if (JvCheckBox3->isChecked())
            l.cheque = linhas.isEmpty() ? CadReceber::Cheque{edtNumCheque->text(), edtNumConta->text(), edtBanco->text(),
                                                              edtTitular->text()}
                                        : CadReceber::Cheque{};
        linhas << l;
    }
    // Stops here when executar reports failure, leaving the panel open.
    if (!executar([&] { m_lanc->adicionarLinhas(linhas, clienteEscolhido(), edtDescricao->text()); }))
        return;
    // On success the panel closes, abrirDetalhe is called and focus goes to the grid.
    PanelParcelamento->hide();
    abrirDetalhe();
    DBGrid1->setFocus();
}
