/*
 * Lists employee payment lines on a ReportForm, filtered by a combo offering all payments, paid
 * only or unpaid only. montar maps the combo's index to a RelatoriosPessoal::Situacao. It then
 * returns a builder that fetches the lines through the Montagem's database, prints one row per
 * line and totals that same list.
 */
#include "UnitRelPagarFuncionarios.h"

#include "RelatoriosPessoal.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

TFrmRelPagarFuncionarios::TFrmRelPagarFuncionarios(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelPagarFuncionarios"), QStringLiteral("Pagamento de Funcionários"),
                 QStringLiteral("Pagamentos de Funcionários"), parent)
{
    auto* l = new QHBoxLayout(painelOpcoes());
    cbPag = new QComboBox(painelOpcoes());
    cbPag->setObjectName(QStringLiteral("cbPag"));
    cbPag->addItems({QStringLiteral("T O D O S   O S   P A G A M E N T O S"), QStringLiteral("A P E N A S   P A G O S"),
                     QStringLiteral("A P E N A S   A   P A G A R")});
    l->addWidget(new QLabel(QStringLiteral("Pagamentos:"), painelOpcoes()));
    l->addWidget(cbPag, 1);
    imprimirComEnter(cbPag);
    finalizar();
}

ReportForm::Montador TFrmRelPagarFuncionarios::montar()
{
    // qMax turns -1 (no current item) into 0, so the report falls back to all payments. Index 1
    // means paid and 2 means unpaid, in the order the items were added.
    const int i = qMax(0, cbPag->currentIndex());
    const RelatoriosPessoal::Situacao s = i == 1   ? RelatoriosPessoal::Situacao::Pagos
                                          : i == 2 ? RelatoriosPessoal::Situacao::APagar
                                                   : RelatoriosPessoal::Situacao::Todos;
    // The chosen item's text becomes the report subtitle.
    const QString filtro = cbPag->itemText(i);
    return [s, filtro](ReportContent& r, Montagem& m) {
        m.cabecalho(r, QStringLiteral("Relatório de Pagamentos de Funcionários"), filtro);
        r.columns = {{QStringLiteral("FUNCIONÁRIO"), 3.0},
                     {QStringLiteral("VENCIMENTO"), 1.1},
                     {QStringLiteral("PAGAMENTO"), 1.1},
                     {QStringLiteral("TIPO (+/-)"), 0.7},
                     {QStringLiteral("DESCRIÇÃO"), 3.0},
                     {QStringLiteral("VALOR R$"), 1.2, Qt::AlignRight}};
        const QList<RelatoriosPessoal::LinhaPagamento> linhas = RelatoriosPessoal::pagamentos(s, m.db);
        for (const RelatoriosPessoal::LinhaPagamento& l : linhas)
            r.addDetail({l.nome, l.vencimento.toString(QStringLiteral("dd/MM/yyyy")), l.pagamento.toString(QStringLiteral("dd/MM/yyyy")),
                         QString(l.tipo), l.descricao, l.valor.format()});
        // The total is computed from the list the rows came from, not by a second query.
        r.summary = {QStringLiteral("VALOR TOTAL DOS PAGAMENTOS R$ ") + RelatoriosPessoal::totalPagamentos(linhas).format()};
        return true;
    };
}
