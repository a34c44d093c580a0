// The store-credit desk: the customer panel with the instalments, their totals and the debt balance.
#include "UnitCrediario.h"
#include "UnitCrediarioPecas.h"

#include "Clock.h"
#include "Sessao.h"
#include "Dialogs.h"
#include "Receber.h"
#include "RowModel.h"
#include "TelaLeitura.h"
#include "UnitQEV.h"

#include <QFormLayout>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace CrediarioTela;

// Builds the customer panel, Panel1, and keeps its instalment grid, totals and debt-balance box
// current. The model m_parcelas holds columns loaded from the database plus four computed ones:
// situation, instalment text, interest, and total with interest. These are worked out from each
// row's dates, the member rate m_taxa and today's date. recarregarParcelas reloads the rows and
// totals for m_cliente under the radio filter, then refreshes the labels and the action buttons
// through atualizarTotais and parcelaMudou. atualizarSaldo fills the balance box from m_cliente.
// parcelaMudou falls back to Panel5's visibility, which is why btnConfirmarClick calls
// atualizarSaldo before recarregarParcelas.
QWidget* TFrmCrediario::montarPainelCliente(QWidget* pai)
{
    auto* p = new QFrame(pai);
    p->setObjectName(QStringLiteral("Panel1"));
    p->setAutoFillBackground(true);
    auto* v = new QVBoxLayout(p);
    auto* topo = new QHBoxLayout;
    lblHistorico = rotulo(p, QStringLiteral("lblHistorico"), QString());
    QFont f = lblHistorico->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblHistorico->setFont(f);
    lblHistorico->installEventFilter(this);
    lblHora = rotulo(p, QStringLiteral("lblHora"), QString());
    topo->addWidget(lblHistorico, 1);
    topo->addWidget(lblHora);
    v->addLayout(topo);
    lblEndereco = rotulo(p, QStringLiteral("lblEndereco"), QString());
    v->addWidget(lblEndereco);
    v->addWidget(new QLabel(QStringLiteral("Pagamento Atual Agendado"), p));

    // The model's parent is the form, not the panel.
    m_parcelas = new RowModel(this);
    // Each Calculada column gets a setCalculo function below. The order of this list fixes the
    // column indices, so ID_RECEBER_DETALHE, ID_RECEBER, POSICAO and QUANTAS sit at 10 to 13, the
    // range hidden once the grid exists.
    m_parcelas->setColunas({{QStringLiteral("situacao"), QStringLiteral("Situação"), ColunaGrade::Calculada, 80},
                            {QStringLiteral("parcela"), QStringLiteral("Parcela"), ColunaGrade::Calculada, 60},
                            {QStringLiteral("DATA_VENC"), QStringLiteral("Vencimento"), ColunaGrade::Data, 85},
                            {QStringLiteral("VALOR"), QStringLiteral("Valor (R$)"), ColunaGrade::Dinheiro, 90},
                            {QStringLiteral("juros"), QStringLiteral("Juros (R$)"), ColunaGrade::Calculada, 80},
                            {QStringLiteral("total"), QStringLiteral("Total com Juros (R$)"), ColunaGrade::Calculada, 120},
                            {QStringLiteral("FORMA_PAG"), QStringLiteral("Forma de Pagamento"), ColunaGrade::Texto, 180},
                            {QStringLiteral("DATA_PAG"), QStringLiteral("Solicitação"), ColunaGrade::Data, 85},
                            {QStringLiteral("DATA_BAIXA"), QStringLiteral("Baixa"), ColunaGrade::Data, 85},
                            {QStringLiteral("USUARIO"), QStringLiteral("Usuário"), ColunaGrade::Texto, 80},
                            {QStringLiteral("ID_RECEBER_DETALHE"), QStringLiteral("ID_RECEBER_DETALHE"), ColunaGrade::Inteiro, 10},
                            {QStringLiteral("ID_RECEBER"), QStringLiteral("ID_RECEBER"), ColunaGrade::Inteiro, 10},
                            {QStringLiteral("POSICAO"), QStringLiteral("POSICAO"), ColunaGrade::Inteiro, 10},
                            {QStringLiteral("QUANTAS"), QStringLiteral("QUANTAS"), ColunaGrade::Inteiro, 10}});
    // Interest for row r comes from VALOR, m_taxa, DATA_VENC, DATA_PAG and today. Because it
    // captures this, m_taxa and the date are read each time a cell is computed, not when the
    // lambda is set. Both the juros and total columns share it, so their figures always agree.
    auto jurosDe = [this](int r) {
        return Crediario::jurosParcela(m_parcelas->dinheiro(r, QStringLiteral("VALOR")), m_taxa,
                                       m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate(),
                                       m_parcelas->valor(r, QStringLiteral("DATA_PAG")).toDate(), Clock::today());
    };
    // The situation text comes from the due date, the write-off date and today. The same
    // situacaoLinha test decides the refinance button in parcelaMudou.
    m_parcelas->setCalculo(QStringLiteral("situacao"), [this](int r) {
        return Receber::textoSituacao(Receber::situacaoLinha(m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate(),
                                                             m_parcelas->valor(r, QStringLiteral("DATA_BAIXA")).toDate(),
                                                             Clock::today()));
    });
    m_parcelas->setCalculo(QStringLiteral("parcela"), [this](int r) {
        return Crediario::textoParcela(m_parcelas->inteiro(r, QStringLiteral("POSICAO")), m_parcelas->inteiro(r, QStringLiteral("QUANTAS")));
    });
    // Interest is shown as formatted text; the model holds no stored number for this column.
    m_parcelas->setCalculo(QStringLiteral("juros"), [jurosDe](int r) { return jurosDe(r).format(); });
    m_parcelas->setCalculo(QStringLiteral("total"),
                           [this, jurosDe](int r) { return (m_parcelas->dinheiro(r, QStringLiteral("VALOR")) + jurosDe(r)).format(); });
    DBGrid3 = gradeLeitura(p, m_parcelas);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    // Columns 10 to 13 stay in the model for lookups and for the parcela text, but are not shown.
    for (int c = 10; c < 14; ++c)
        DBGrid3->setColumnHidden(c, true);
    v->addWidget(DBGrid3, 1);
    // A new current row and a model reset both refresh the per-row buttons, so the buttons follow
    // a reload as well as the user's selection.
    connect(DBGrid3->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { parcelaMudou(); });
    connect(m_parcelas, &QAbstractItemModel::modelReset, this, [this] { parcelaMudou(); });

    auto* filtros = new QHBoxLayout;
    rbTodos = new QRadioButton(QStringLiteral("Mostrar Todos"), p);
    rbTodos->setObjectName(QStringLiteral("rbTodos"));
    rbPagos = new QRadioButton(QStringLiteral("Apenas Pagos"), p);
    rbPagos->setObjectName(QStringLiteral("rbPagos"));
    rbPagar = new QRadioButton(QStringLiteral("Apenas a Pagar"), p);
    rbPagar->setObjectName(QStringLiteral("rbPagar"));
    rbTodos->setChecked(true);
    for (QRadioButton* rb : {rbTodos, rbPagos, rbPagar}) {
        filtros->addWidget(rb);
        // clicked fires only on user interaction, not on setChecked. Code that changes the radios
        // has to call recarregarParcelas itself.
        connect(rb, &QRadioButton::clicked, this, &TFrmCrediario::recarregarParcelas);
    }
    filtros->addStretch();
    v->addLayout(filtros);

    auto* baixo = new QHBoxLayout;
    auto* Panel4 = new QFrame(p);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFrameShape(QFrame::StyledPanel);
    auto* f4 = new QFormLayout(Panel4);
    lblTotalAgendados = rotulo(Panel4, QStringLiteral("lblTotalAgendados"), QStringLiteral("0,00"));
    lblTotalAgendadosJuros = rotulo(Panel4, QStringLiteral("lblTotalAgendadosJuros"), QStringLiteral("0,00"));
    lblLimiteRestante = rotulo(Panel4, QStringLiteral("lblLimiteRestante"), QStringLiteral("0,00"));
    f4->addRow(QStringLiteral("Pagamentos Agendados sem Juros: R$"), lblTotalAgendados);
    f4->addRow(QStringLiteral("Pagamentos Agendados com Juros: R$"), lblTotalAgendadosJuros);
    f4->addRow(QStringLiteral("Limite de Compras Restante: R$"), lblLimiteRestante);
    baixo->addWidget(Panel4);
    Panel5 = new QFrame(p);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Panel5->setFrameShape(QFrame::StyledPanel);
    auto* f5 = new QFormLayout(Panel5);
    lblSaldoDevedor = rotulo(Panel5, QStringLiteral("lblSaldoDevedor"), QStringLiteral("0,00"));
    lblDiaSaldo = rotulo(Panel5, QStringLiteral("lblDiaSaldo"), QString());
    f5->addRow(QStringLiteral("Saldo Devedor Restante: R$"), lblSaldoDevedor);
    f5->addRow(QStringLiteral("Desde o dia: "), lblDiaSaldo);
    // The balance box starts hidden; atualizarSaldo shows it only when the customer still owes a
    // positive balance.
    Panel5->hide();
    baixo->addWidget(Panel5);
    baixo->addStretch();
    v->addLayout(baixo);

    auto* cmds = new QGridLayout;
    JvXPButton1 = botaoTela(p, QStringLiteral("JvXPButton1"), QStringLiteral("Voltar (Ctrl + X)"));
    btnAdicionar = botaoTela(p, QStringLiteral("btnAdicionar"), QStringLiteral("(F2) - Incluir Novas Compras"));
    JvXPButton2 = botaoTela(p, QStringLiteral("JvXPButton2"), QStringLiteral("(F4) - Solicitar Baixa"));
    JvXPButton3 = botaoTela(p, QStringLiteral("JvXPButton3"), QStringLiteral("(F5) - Refinanciamento"));
    JvXPButton6 = botaoTela(p, QStringLiteral("JvXPButton6"), QStringLiteral("Corrigir Solicitação"));
    JvXPButton19 = botaoTela(p, QStringLiteral("JvXPButton19"), QStringLiteral("Ver Histórico"));
    JvXPButton25 = botaoTela(p, QStringLiteral("JvXPButton25"), QStringLiteral("Cancelar Parcela"));
    JvXPButton16 = botaoTela(p, QStringLiteral("JvXPButton16"), QStringLiteral("Cobranças"));
    JvXPButton16->setToolTip(QStringLiteral("Cobranças para este Cliente via Carta ou Telefone"));
    JvXPButton14 = botaoTela(p, QStringLiteral("JvXPButton14"), QStringLiteral("Extrato"));
    JvXPButton14->setToolTip(QStringLiteral("Imprimir Extrato de Conta"));
    JvXPButton4 = botaoTela(p, QStringLiteral("JvXPButton4"), QStringLiteral("Acesso Especial"));
    JvXPButton4->setToolTip(QStringLiteral("Acesso Especial"));
    // Refinance starts disabled until atualizarSaldo or parcelaMudou enables it. The
    // cancel-instalment and collection buttons stay hidden until parcelaMudou and clienteMudou
    // show them.
    JvXPButton3->setEnabled(false);
    JvXPButton25->hide();
    JvXPButton16->hide();
    const QList<QPushButton*> ordem{JvXPButton1, btnAdicionar, JvXPButton2, JvXPButton3, JvXPButton6,
                                    JvXPButton19, JvXPButton25, JvXPButton16, JvXPButton14, JvXPButton4};
    // The ten buttons fill two rows of five. Index 7, JvXPButton16, lands at row 7/5 = 1, column
    // 7%5 = 2.
    for (int i = 0; i < ordem.size(); ++i)
        cmds->addWidget(ordem[i], i / 5, i % 5);
    v->addLayout(cmds);

    connect(JvXPButton1, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton1Click);
    connect(JvXPButton2, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton2Click);
    connect(JvXPButton6, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton6Click);
    connect(JvXPButton19, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton19Click);
    connect(btnAdicionar, &QPushButton::clicked, this, &TFrmCrediario::btnAdicionarClick);
    connect(JvXPButton3, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton3Click);
    connect(JvXPButton16, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton16Click);
    connect(JvXPButton14, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton14Click);
    connect(JvXPButton25, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton25Click);
    connect(JvXPButton4, &QPushButton::clicked, this, &TFrmCrediario::JvXPButton4Click);
    return p;
}

// ===================================================================== instalments

void TFrmCrediario::recarregarParcelas()
{
    // After the reset m_cliente is a default Cliente, so nothing loads until a customer has been
    // opened.
    if (!m_cliente.valido)
        return;
    // This picks the same filter as filtroAtual, so the grid lists what the letter and statement
    // print.
    const Crediario::Filtro f = rbPagos->isChecked()   ? Crediario::Filtro::Pagos
                                : rbPagar->isChecked() ? Crediario::Filtro::APagar
                                                       : Crediario::Filtro::Todos;
    // The row number is kept across the reload. If row 7 was current and the new filter leaves 4
    // rows, the qBound below selects row 3.
    const int antes = DBGrid3->currentIndex().isValid() ? DBGrid3->currentIndex().row() : 0;
    try {
        m_parcelas->carregar(Crediario::parcelas(m_cliente.id, f));
        // The totals ignore the grid filter; they use the customer's limit, the rate and today.
        // m_totais is replaced only when both queries succeed.
        m_totais = Crediario::totais(m_cliente.id, m_cliente.limite, m_taxa, Clock::today());
    } catch (const SqlError& e) {
        m_parcelas->limpar();
        showError(e.message());
    }
    // An empty result selects nothing, and parcelaMudou then sees -1 and disables the per-row
    // actions.
    if (m_parcelas->rowCount() > 0)
        DBGrid3->selectRow(qBound(0, antes, m_parcelas->rowCount() - 1));
    atualizarTotais();
    parcelaMudou();
}

void TFrmCrediario::atualizarTotais()
{
    lblTotalAgendados->setText(m_totais.agendados.format());
    lblTotalAgendadosJuros->setText(m_totais.agendadosJuros.format());
    // A customer without a limit shows "Limite Total" instead of an amount.
    lblLimiteRestante->setText(m_totais.semLimite ? QStringLiteral("Limite Total") : m_totais.limiteRestante.format());
}

void TFrmCrediario::parcelaMudou()
{
    const int r = linhaParcela();
    const bool tem = r >= 0;
    const QDate pag = tem ? m_parcelas->valor(r, QStringLiteral("DATA_PAG")).toDate() : QDate();
    const QDate baixa = tem ? m_parcelas->valor(r, QStringLiteral("DATA_BAIXA")).toDate() : QDate();
    const QDate venc = tem ? m_parcelas->valor(r, QStringLiteral("DATA_VENC")).toDate() : QDate();
    // Solicitar Baixa is allowed only while DATA_PAG is empty. Corrigir Solicitação is allowed
    // only once requested (DATA_PAG set) and not yet written off (DATA_BAIXA empty).
    JvXPButton2->setEnabled(tem && !pag.isValid());
    JvXPButton6->setEnabled(tem && pag.isValid() && !baixa.isValid());
    // Without the automatic balance, a selected row in situation 'A' enables refinancing.
    // Otherwise refinancing follows the balance box, which atualizarSaldo shows only for a
    // positive balance.
    if (!tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO")) && tem
        && Receber::situacaoLinha(venc, baixa, Clock::today()) == QLatin1Char('A'))
        JvXPButton3->setEnabled(true);
    else
        JvXPButton3->setEnabled(!Panel5->isHidden());
    // Cancelling is offered only for an instalment not yet requested, and only to sessions with
    // ACESSO_TOTAL.
    JvXPButton25->setVisible(tem && !pag.isValid() && Sessao::atual().ACESSO_TOTAL);
}

// ===================================================================== debt balance

void TFrmCrediario::atualizarSaldo()
{
    // The plain balance is shown first. When it is above a default Money, the figure with interest
    // below replaces it.
    lblSaldoDevedor->setText(m_cliente.restante.format());
    lblDiaSaldo->setText(m_cliente.dataSaldo.toString(QStringLiteral("dd/MM/yyyy")));
    if (m_cliente.restante > Money()) {
        JvXPButton3->setEnabled(true);
        // The balance with interest up to today, from the balance's date (or, without
        // the automatic balance, from the first open instalment's due date).
        QDate desde = m_cliente.dataSaldo;
        // If the query fails, the error is shown and dataSaldo stays as the starting date.
        if (!tParametros().flag(QStringLiteral("SALDO_DEVEDOR_AUTOMATICO"))) {
            try {
                desde = Crediario::primeiroVencimentoAberto(m_cliente.id);
            } catch (const SqlError& e) {
                showError(e.message());
            }
        }
        lblSaldoDevedor->setText(Crediario::saldoComJuros(m_cliente.restante, m_taxa, desde, Clock::today()).format());
        Panel5->show();
    } else {
        JvXPButton3->setEnabled(false);
        // "x" takes the place of the date when there is no balance.
        lblDiaSaldo->setText(QStringLiteral("x"));
        Panel5->hide();
    }
}

Crediario::Filtro TFrmCrediario::filtroAtual() const
{
    // This is the same radio-to-filter mapping that recarregarParcelas uses for the grid.
    return rbPagos->isChecked() ? Crediario::Filtro::Pagos : rbPagar->isChecked() ? Crediario::Filtro::APagar : Crediario::Filtro::Todos;
}
