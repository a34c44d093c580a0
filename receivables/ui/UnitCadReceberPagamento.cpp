// The receivable entry form's payments: a line paid on the spot in one of the five kinds (F4),
// and the one-key cash sale with its change (F3).

#include "UnitCadReceber.h"

#include "CadReceberComum.h"
#include "ConferenciaCaixas.h"
#include "Clock.h"
#include "DataEdit.h"
#include "FlowLayout.h"
#include "Dialogs.h"
#include "Receber.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace CadReceber;
using namespace CadReceberTela;

// Lets a line be paid on the spot (F4) and the whole receivable be settled in cash with change
// shown (F3). RegistrarRecebimento opens the panel of five radio buttons, kept in m_formas in
// display order. ConfirmarFormaPag maps the checked button's index into Receber::formasPagamento()
// and pays the current line through m_lanc. VendaAVista opens Panel3 prefilled with the amount
// due. ConfirmarVendaAVista adds a cash line paid today for total minus discount, reloads the grid
// and then runs the form's Confirmar. Esc, Enter and the focus-out fill of the cash box come from
// the main file's event filter.
void TFrmCadReceber::montarFormaPag(QVBoxLayout* raiz)
{
    // Under the lines, the kinds side by side on as many rows as the width needs: the lines
    // keep their width, every column in view, while the panel is open.
    PanelFormaPag = painel(this, "PanelFormaPag");
    {
        auto* p = new QHBoxLayout(PanelFormaPag);
        auto* grupo = new QGroupBox(QStringLiteral("   Selecione a Forma de Pagamento   "), PanelFormaPag);
        grupo->setObjectName(QStringLiteral("RadioGroup1"));
        auto* gl = new FlowLayout(grupo);
        const QStringList itens{QStringLiteral("Dinheiro"), QStringLiteral("Cartão de Crédito  -  Visa"),
                                QStringLiteral("Cartão de Crédito  -  Mastercard"),
                                QStringLiteral("Cartão de Crédito  -  Hipercard"), QStringLiteral("Cheque")};
        for (int i = 0; i < itens.size(); ++i) {
            auto* rb = new QRadioButton(itens[i], grupo);
            rb->setObjectName(QStringLiteral("rbForma%1").arg(i));
            gl->addWidget(rb);
            // A button's place in m_formas is the index ConfirmarFormaPag looks up in
            // formasPagamento(), so reordering itens changes the kind recorded.
            m_formas << rb;
        }
        p->addWidget(grupo, 1);
        auto* b = new QVBoxLayout;
        const auto [ok, cancela] = doisBotoes(b, PanelFormaPag, "JvXPButton7", QStringLiteral("Confirmar"), "JvXPButton8",
                                              QStringLiteral("Cancelar"));
        b->addStretch();
        p->addLayout(b);
        connect(ok, &QPushButton::clicked, this, &TFrmCadReceber::ConfirmarFormaPag);
        connect(cancela, &QPushButton::clicked, PanelFormaPag, &QWidget::hide);
    }
    raiz->addWidget(PanelFormaPag);
}

void TFrmCadReceber::montarVendaAVista(QVBoxLayout* raiz)
{
    Panel3 = painel(this, "Panel3");
    {
        auto* p = new QHBoxLayout(Panel3);
        p->addWidget(rotulo(Panel3, QStringLiteral("Dinheiro: R$")));
        edtDinheiroTroco = campo<DinheiroEdit>(Panel3, "edtDinheiroTroco");
        p->addWidget(edtDinheiroTroco);
        lblTroco = rotulo(Panel3, QStringLiteral("TROCO: R$ 0,00"), "lblTroco");
        p->addWidget(lblTroco);
        const auto [ok, cancela] = doisBotoes(p, Panel3, "JvXPButton3", QStringLiteral("Confirmar"), "JvXPButton4",
                                              QStringLiteral("Cancelar"));
        // The change label follows every keystroke in the cash box.
        connect(edtDinheiroTroco, &QLineEdit::textChanged, this, &TFrmCadReceber::atualizarTroco);
        connect(ok, &QPushButton::clicked, this, &TFrmCadReceber::ConfirmarVendaAVista);
        connect(cancela, &QPushButton::clicked, this, [this] {
            Panel3->hide();
            edtValorParcela->setFocus();
        });
    }
    raiz->addWidget(Panel3);
}

void TFrmCadReceber::RegistrarRecebimento()
{
    // No current line, or a crediário, opens nothing.
    if (linhaAtual() == 0 || m_op == ModoCrediario)
        return;
    // Dinheiro is preselected each time the panel opens.
    m_formas.first()->setChecked(true);
    PanelFormaPag->show();
    m_formas.first()->setFocus();
}

void TFrmCadReceber::ConfirmarFormaPag()
{
    QString forma;
    // The buttons share one parent and so are mutually exclusive; an index past formasPagamento()
    // gives an empty kind, and nothing is paid.
    for (int i = 0; i < m_formas.size(); ++i)
        if (m_formas[i]->isChecked())
            forma = Receber::formasPagamento().value(i);
    const int id = linhaAtual();
    // The panel closes before the checks, so it shuts even when nothing gets paid.
    PanelFormaPag->hide();
    if (forma.isEmpty() || id == 0 || !m_lanc)
        return;
    executar([&] { m_lanc->pagarLinha(id, forma); });
    // The grid reloads even after a refusal, so it shows what the database holds, still on the
    // same line.
    abrirDetalhe(id);
}

// ---- cash sale

void TFrmCadReceber::VendaAVista()
{
    if (!m_lanc || m_op == ModoCrediario || m_op == ModoVer)
        return;
    // Prefilled with the amount due: total 100,00 and discount 10,00 give 90,00 and a change of
    // 0,00.
    edtDinheiroTroco->setValor(total() - desconto());
    Panel3->show();
    atualizarTroco();
    edtDinheiroTroco->setFocus();
}

void TFrmCadReceber::atualizarTroco()
{
    if (edtDinheiroTroco->text().trimmed().isEmpty()) {
        lblTroco->setText(QStringLiteral("TROCO: R$ 0,00"));
        return;
    }
    // The change is cash given minus (total − discount). With 90,00 due, 100,00 given shows 10,00,
    // and less than 90,00 shows a negative change.
    lblTroco->setText(QStringLiteral("TROCO: R$ ") + (valorDe(edtDinheiroTroco) - (total() - desconto())).format());
}

void TFrmCadReceber::ConfirmarVendaAVista()
{
    // Does nothing unless the cash panel is open.
    if (!m_lanc || Panel3->isHidden())
        return;
    // The line is due today; the header's boxes are checked before the line is written.
    edtDataVenc->setData(Clock::today());
    // The due date was set to today first, so a bad date left in that box cannot stop the check.
    if (!conferirCaixas(this))
        return;
    if (!descontoPermitido())
        return;
    JvCheckBox3->setChecked(false);
    const Money valor = total() - desconto();
    if (!executar([&] {
            // With no customer chosen, the final consumer is chosen before the line is written.
            if (clienteEscolhido().isEmpty())
                escolherCliente(ConsumidorFinal);
            // The line is the whole of total minus discount, whatever lines already exist, paid in
            // Dinheiro with no cheque.
            m_lanc->adicionarLinhaPaga({valor, Clock::today(), std::nullopt}, Receber::Dinheiro, clienteEscolhido(),
                                       edtDescricao->text());
        }))
        return;
    Panel3->hide();
    abrirDetalhe();
    // Confirmar runs its own checks. If it refuses, the paid line stays written and the form stays
    // open.
    Confirmar();
}
