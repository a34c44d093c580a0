/*
 * Builds the monthly payment reports on a ReportForm for the month and year chosen: the payroll of
 * all employees, or the statement of one salesman or one royalty holder. The constructor lays out
 * the month and year fields, three radio choices and two person combos. escolher keeps only the
 * combo of the checked choice enabled and resets both combos to their prompt. montar checks the
 * choices on the window and returns a builder lambda that captures them by value and reads its
 * data through the Montagem's database connection, so the builder touches no widget. A missing
 * month or, for a statement, a missing person gives a message and an empty Montador instead.
 */
#include "UnitRelFolhaPagamento.h"

#include "Clock.h"
#include "Dialogs.h"
#include "Funcionarios.h"
#include "Sessao.h"
#include "RelatoriosPessoal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace {

// Index 0 is the prompt, so each month's index equals its number: "M A R Ç O" sits at 3. montar
// takes currentIndex as the month and rejects 0.
const QStringList Meses = {"S E L E C I O N E   O   M Ê S", "J A N E I R O", "F E V E R E I R O", "M A R Ç O", "A B R I L",
                           "M A I O", "J U N H O", "J U L H O", "A G O S T O", "S E T E M B R O", "O U T U B R O",
                           "N O V E M B R O", "D E Z E M B R O"};

// The money cells and totals of these reports go through here, so amounts share Money's own
// format.
QString fmt(const Money& m)
{
    return m.format();
}

} // namespace

TFrmRelFolhaPagamento::TFrmRelFolhaPagamento(QWidget* parent)
    : ReportForm(QStringLiteral("FrmRelFolhaPagamento"), QStringLiteral("Folha de Pagamento"),
                 QStringLiteral("Folha de Pagamento Mensal"), parent)
{
    auto* g = new QGridLayout(painelOpcoes());
    cbMes = new QComboBox(painelOpcoes());
    cbMes->setObjectName(QStringLiteral("cbMes"));
    cbMes->addItems(Meses);
    edtAno = new QSpinBox(painelOpcoes());
    edtAno->setObjectName(QStringLiteral("edtAno"));
    // The year defaults to the current one from Clock; the range only bounds the spin box.
    edtAno->setRange(1900, 9999);
    edtAno->setValue(Clock::today().year());
    g->addWidget(new QLabel(QStringLiteral("Mês:"), painelOpcoes()), 0, 0);
    g->addWidget(cbMes, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Ano:"), painelOpcoes()), 0, 2);
    g->addWidget(edtAno, 0, 3);
    rbFuncionarios = new QRadioButton(QStringLiteral("Funcionários"), painelOpcoes());
    rbFuncionarios->setObjectName(QStringLiteral("rbFuncionarios"));
    rbFuncionarios->setChecked(true);
    rbVendedores = new QRadioButton(QStringLiteral("Vendedores"), painelOpcoes());
    rbVendedores->setObjectName(QStringLiteral("rbVendedores"));
    rbDireitos = new QRadioButton(QStringLiteral("Direitos"), painelOpcoes());
    rbDireitos->setObjectName(QStringLiteral("rbDireitos"));
    cbRepresentante = new QComboBox(painelOpcoes());
    cbRepresentante->setObjectName(QStringLiteral("cbRepresentante"));
    cbDireito = new QComboBox(painelOpcoes());
    cbDireito->setObjectName(QStringLiteral("cbDireito"));
    g->addWidget(rbFuncionarios, 1, 0, 1, 4);
    g->addWidget(rbVendedores, 2, 0);
    g->addWidget(cbRepresentante, 2, 1, 1, 3);
    g->addWidget(rbDireitos, 3, 0);
    g->addWidget(cbDireito, 3, 1, 1, 3);
    // Checking an auto-exclusive radio button unchecks the previous one, which also emits
    // toggled(false); acting only on true runs escolher once per switch. rbFuncionarios was
    // checked before this connection, so that first check triggers nothing.
    for (QRadioButton* b : {rbFuncionarios, rbVendedores, rbDireitos})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                escolher();
        });
    try {
        // Each combo starts with a prompt whose data is an empty string, and montar reads empty
        // data as no choice. If a read throws, a combo keeps only what was added before it; an
        // empty combo also gives empty data.
        cbRepresentante->addItem(QStringLiteral("S E L E C I O N E   O   V E N D E D O R"), QString());
        for (const Funcionarios::Escolha& e : Funcionarios::vendedoresAtivos())
            cbRepresentante->addItem(e.nome, e.chave);
        cbDireito->addItem(QStringLiteral("S E L E C I O N E   O   D I R E I T O"), QString());
        for (const RelatoriosPessoal::Escolha& e : RelatoriosPessoal::detentoresDireitos())
            cbDireito->addItem(e.nome, e.chave);
    } catch (const SqlError& e) {
        showError(e.message());
    }
    // Sets the starting state: with Funcionários checked, both person combos are disabled.
    escolher();
    imprimirComEnter(cbMes);
    finalizar();
}

void TFrmRelFolhaPagamento::escolher()
{
    // Both combos return to their prompt on every switch, so a person picked under one choice
    // never carries over to a report of the other.
    cbRepresentante->setCurrentIndex(0);
    cbDireito->setCurrentIndex(0);
    cbRepresentante->setEnabled(rbVendedores->isChecked());
    cbDireito->setEnabled(rbDireitos->isChecked());
}

ReportForm::Montador TFrmRelFolhaPagamento::montar()
{
    // Widget values are read here, before the builder exists; the lambdas below capture copies
    // only.
    const int mes = cbMes->currentIndex();
    const int ano = edtAno->value();
    // Index 0 is the prompt; -1 on an empty combo is refused here too.
    if (mes < 1 || mes > 12) {
        showMessage(QStringLiteral("Selecione o Mês para Pagamento"));
        return {};
    }
    const QString mesTexto = cbMes->currentText();
    if (rbFuncionarios->isChecked()) {
        return [mes, ano, mesTexto](ReportContent& r, Montagem& m) {
            // Any result from semFolha stops the report with the not-yet-generated message before
            // the header is written. The payroll prints only when that query finds nothing for the
            // month.
            if (!RelatoriosPessoal::semFolha(mes, ano, m.db).isEmpty())
                return m.parar(QStringLiteral("A Folha de Pagamento Referente a ") + mesTexto
                               + QStringLiteral(" Ainda não se encontra Gerada!"));
            m.cabecalho(r, QStringLiteral("Folha de Pagamento Mensal"), mesTexto + QStringLiteral("   /   ") + QString::number(ano));
            // Widths are relative weights: 3.0 + 5 × 1.2 + 2.0 = 11.0, so the name takes 3/11 of
            // the line. The signature column holds only a blank line for signing.
            r.columns = {{QStringLiteral("FUNCIONÁRIO"), 3.0},
                         {QStringLiteral("VALOR BRUTO R$"), 1.2, Qt::AlignRight},
                         {QStringLiteral("EXTRAS R$"), 1.2, Qt::AlignRight},
                         {QStringLiteral("DESCONTOS R$"), 1.2, Qt::AlignRight},
                         {QStringLiteral("INSS R$"), 1.2, Qt::AlignRight},
                         {QStringLiteral("VALOR LÍQUIDO R$"), 1.2, Qt::AlignRight},
                         {QStringLiteral("ASSINATURA"), 2.0}};
            // t is used only as an accumulator for the five money fields; its name is never read.
            RelatoriosPessoal::LinhaFolha t;
            for (const RelatoriosPessoal::LinhaFolha& l : RelatoriosPessoal::folha(mes, ano, m.db)) {
                r.addDetail({l.nome, fmt(l.bruto), fmt(l.extras), fmt(l.descontos), fmt(l.inss), fmt(l.liquido),
                             QStringLiteral("______________________")});
                t.bruto += l.bruto;
                t.extras += l.extras;
                t.descontos += l.descontos;
                t.inss += l.inss;
                t.liquido += l.liquido;
            }
            // The totals are one text line joined by three spaces, not cells aligned under the
            // columns.
            r.summary = {QStringLiteral("T O T A L -->   ") + fmt(t.bruto) + QStringLiteral("   ") + fmt(t.extras)
                         + QStringLiteral("   ") + fmt(t.descontos) + QStringLiteral("   ") + fmt(t.inss)
                         + QStringLiteral("   ") + fmt(t.liquido)};
            return true;
        };
    }
    const bool vendedor = rbVendedores->isChecked();
    // Both statements share the rest of the flow; only the combo, the query and the titles depend
    // on vendedor.
    QComboBox* escolha = vendedor ? cbRepresentante : cbDireito;
    const QString chave = escolha->currentData().toString();
    if (chave.isEmpty()) {
        showMessage(vendedor ? QStringLiteral("Selecione o Vendedor para Impressão")
                             : QStringLiteral("Selecione o Direito para Impressão!"));
        return {};
    }
    const QString nome = escolha->currentText();
    // The royalty percentage is read once, here, as formatted text. It is shown on every royalty
    // row that has an order, while salesman rows show each credit's own percentage.
    const QString percRoy = tParametros().money(QStringLiteral("PERC_ROY")).format();
    return [mes, ano, mesTexto, vendedor, chave, nome, percRoy](ReportContent& r, Montagem& m) {
        const RelatoriosPessoal::Extrato e = vendedor ? RelatoriosPessoal::vendedor(chave, mes, ano, m.db)
                                                      : RelatoriosPessoal::direitos(chave, mes, ano, m.db);
        m.cabecalho(r, vendedor ? QStringLiteral("Relatório de Pagamentos de Vendedores")
                                : QStringLiteral("Relatório de Pagamentos de Direitos"),
                    mesTexto + u'/' + QString::number(ano) + QStringLiteral(" - ") + nome);
        // With an empty statement the report keeps only its header and still counts as built.
        if (e.vazio())
            return true;
        r.columns = {{QStringLiteral("N.º PEDIDO"), 1.0},
                     {QStringLiteral("CLIENTE"), 3.0},
                     {QStringLiteral("VALOR PEDIDO (R$)"), 1.3, Qt::AlignRight},
                     {QStringLiteral("(%)"), 0.8, Qt::AlignRight},
                     {QStringLiteral("COMISSÃO (R$)"), 1.3, Qt::AlignRight}};
        for (const RelatoriosPessoal::Credito& c : e.creditos) {
            // A credit with no order leaves the order number, order value and percentage cells
            // blank, showing only the client and the amount.
            const QString perc = !c.temPedido ? QString() : vendedor ? c.percentual.format() : percRoy;
            r.addDetail({c.temPedido ? QString::number(c.pedido) : QString(), c.cliente,
                         c.temPedido ? fmt(c.valorPedido) : QString(), perc, fmt(c.valor)});
        }
        r.addGroupFooter(QStringLiteral("Subtotal - Créditos -> R$ ") + fmt(e.totalPedidos) + QStringLiteral("   ")
                         + fmt(e.totalCreditos));
        // Debit rows reuse the five credit columns: the date goes under the order number, the
        // description under client, and the value under commission, with the middle two left
        // blank.
        if (!e.descontos.isEmpty()) {
            r.addGroupHeader(QStringLiteral("--- Descontos ---"));
            r.addGroupHeader(QStringLiteral("DATA  |  DESCRIÇÃO DO DESCONTO  |  VALOR (R$)"));
            for (const RelatoriosPessoal::Desconto& d : e.descontos)
                r.addDetail({d.data.toString(QStringLiteral("dd/MM/yyyy")), d.descricao, QString(), QString(), fmt(d.valor)});
            r.addGroupFooter(QStringLiteral("Subtotal - Débitos -> R$ ") + fmt(e.totalDescontos));
        }
        // e.total() gives the amount to receive; the name is appended so the summary names the
        // payee.
        r.summary = {QStringLiteral("VALOR TOTAL A RECEBER: R$ ") + fmt(e.total()) + QStringLiteral("   ") + nome};
        return true;
    };
}
