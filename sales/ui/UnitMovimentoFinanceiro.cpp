/*
 * Shows the money movement of a date range. Two date edits and a category combo filter it, one
 * grid lists the entries and another the exits, labels under each grid give the total per payment
 * kind, and a group box shows previous balance, entries, exits and current balance. Calcular reads
 * everything from RelMovimentoFinanceiro, keeps the figures in the public Money fields and fills
 * the grids and labels, while limpar empties them whenever a date changes. The label lists, the
 * Money pointer lists and RelMovimentoFinanceiro's caption lists are paired by index, so their
 * orders must agree. The categories are read only on the first show.
 */
#include "UnitMovimentoFinanceiro.h"

#include "Clock.h"
#include "ControlesVendas.h"
#include "Dialogs.h"
#include "Estilo.h"
#include "RelMovimentoFinanceiro.h"
#include "Telas.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Always the first combo entry; choosing it leaves the filter without a category.
const QString NenhumTipo = QStringLiteral("N E N H U M     T I P O     S E L E C I O N A D O");

// Creates an empty named label parented to the dialog and adds it to the layout in call order; its
// text comes later from limpar or Calcular.
QLabel* rotulo(QWidget* pai, QLayout* l, const char* nome)
{
    auto* r = new QLabel(pai);
    r->setObjectName(QLatin1String(nome));
    l->addWidget(r);
    return r;
}

// Builds a read-only four-column grid that selects whole rows and takes the given caption for its
// third column; the first column takes the spare width.
QTableWidget* grade(QWidget* pai, const char* nome, const QString& valor)
{
    auto* g = new QTableWidget(0, 4, pai);
    g->setObjectName(QLatin1String(nome));
    g->setHorizontalHeaderLabels({QStringLiteral("Histórico"), QStringLiteral("Data da Movimentação"), valor, QStringLiteral("Usuário")});
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    // The other columns are as wide as their captions (and their figures, which are shorter).
    for (int c = 1; c < g->columnCount(); ++c)
        g->setColumnWidth(c, std::max(g->columnWidth(c), g->horizontalHeader()->fontMetrics().horizontalAdvance(g->horizontalHeaderItem(c)->text()) + 12));
    g->setItemDelegate(new ColorirDBG(g));
    return g;
}

// Replaces the grid's rows with one per movement: history, date as dd/MM/yyyy, the formatted value
// right-aligned in the third column, and the user. An empty list leaves no rows.
void preencher(QTableWidget* g, const QList<RelMovimentoFinanceiro::Movimento>& l)
{
    g->setRowCount(l.size());
    for (int r = 0; r < l.size(); ++r) {
        const RelMovimentoFinanceiro::Movimento& m = l.at(r);
        const QStringList cel{m.historico, m.data.toString(QStringLiteral("dd/MM/yyyy")), m.valor.format(), m.usuario};
        for (int c = 0; c < cel.size(); ++c) {
            auto* it = new QTableWidgetItem(cel.at(c));
            if (c == 2)
                it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            g->setItem(r, c, it);
        }
    }
}

} // namespace

TFrmMovimentoFinanceiro::TFrmMovimentoFinanceiro(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmMovimentoFinanceiro"));
    setWindowTitle(QStringLiteral("Movimento Financeiro"));
    auto* raiz = new QVBoxLayout(this);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Período:"), this));
    filtro->addWidget(new QLabel(QStringLiteral("De"), this));
    edtData1 = new QDateEdit(this);
    edtData1->setObjectName(QStringLiteral("edtData1"));
    filtro->addWidget(edtData1);
    filtro->addWidget(new QLabel(QStringLiteral("Até"), this));
    edtData2 = new QDateEdit(this);
    edtData2->setObjectName(QStringLiteral("edtData2"));
    filtro->addWidget(edtData2);
    for (QDateEdit* d : {edtData1, edtData2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    filtro->addWidget(new QLabel(QStringLiteral("Tipo:"), this));
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    // Wide enough for its longest choice, the spaced-out "none".
    cbTipo->setMinimumContentsLength(int(NenhumTipo.size()));
    cbTipo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    filtro->addWidget(cbTipo, 1);
    btnCalcular = new QPushButton(QStringLiteral("Calcular"), this);
    btnCalcular->setObjectName(QStringLiteral("btnCalcular"));
    filtro->addWidget(btnCalcular);
    raiz->addLayout(filtro);

    dbgEntradas = grade(this, "dbgEntradas", QStringLiteral("Entrada - Valor  (R$)"));
    raiz->addWidget(dbgEntradas, 1);
    auto* ent = new QGridLayout;
    lblDin = rotulo(this, ent, "lblDin");
    lblVisa = rotulo(this, ent, "lblVisa");
    lblMaster = rotulo(this, ent, "lblMaster");
    lblHiper = rotulo(this, ent, "lblHiper");
    lblCheque = rotulo(this, ent, "lblCheque");
    lblReposicao = rotulo(this, ent, "lblReposicao");
    raiz->addLayout(ent);

    dbgSaidas = grade(this, "dbgSaidas", QStringLiteral("Saída - Valor  (R$)"));
    raiz->addWidget(dbgSaidas, 1);
    auto* sai = new QGridLayout;
    lblSaiDin = rotulo(this, sai, "lblSaiDin");
    lblSaiVisa = rotulo(this, sai, "lblSaiVisa");
    lblSaiMaster = rotulo(this, sai, "lblSaiMaster");
    lblSaiHiper = rotulo(this, sai, "lblSaiHiper");
    lblSaiCheque = rotulo(this, sai, "lblSaiCheque");
    raiz->addLayout(sai);

    auto* extrato = new QGroupBox(this);
    extrato->setObjectName(QStringLiteral("gbExtrato"));
    // The statement labels are parented to the group box, and linhaDoExtrato arranges them into
    // its layout.
    auto figura = [extrato](const char* nome) {
        auto* l = new QLabel(extrato);
        l->setObjectName(QLatin1String(nome));
        return l;
    };
    lblSaldoAnterior = figura("lblSaldoAnterior");
    lblEntradas = figura("lblEntradas");
    lblSaidas = figura("lblSaidas");
    lblSaldoAtual = figura("lblSaldoAtual");
    extrato->setLayout(ControlesVendas::linhaDoExtrato(extrato, lblSaldoAnterior, lblEntradas, lblSaidas, lblSaldoAtual));
    raiz->addWidget(extrato);
    lblAbrangencia = new QLabel(this);
    lblAbrangencia->setObjectName(QStringLiteral("lblAbrangencia"));
    lblAbrangencia->setWordWrap(true);
    // Stays hidden until a Calcular returns coverage lines.
    lblAbrangencia->hide();
    raiz->addWidget(lblAbrangencia);

    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    btnSair = new QPushButton(QStringLiteral("Sair"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setToolTip(QStringLiteral("|| Sair - (Ctrl + X) ||"));
    // No button becomes the dialog's Enter target, so Enter in a date edit fires none of Calcular,
    // Imprimir or Sair.
    for (QPushButton* b : {btnCalcular, btnImprimir, btnSair})
        b->setAutoDefault(false);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSair);
    raiz->addLayout(botoes);

    auto* sair = new QAction(QStringLiteral("|| Sair - (Ctrl + X) ||"), this);
    sair->setObjectName(QStringLiteral("Sair1"));
    // The action belongs to the dialog, so Ctrl+X works anywhere in it and closes it the way Sair
    // does.
    sair->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(sair, &QAction::triggered, this, &QDialog::reject);
    addAction(sair);

    connect(btnCalcular, &QPushButton::clicked, this, &TFrmMovimentoFinanceiro::Calcular);
    connect(btnImprimir, &QPushButton::clicked, this, &TFrmMovimentoFinanceiro::Imprimir);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
    // Any date change discards the shown result, so the figures never stay next to dates they
    // weren't computed for.
    connect(edtData1, &QDateEdit::dateChanged, this, [this] { limpar(); });
    connect(edtData2, &QDateEdit::dateChanged, this, [this] { limpar(); });
    aplicarHabitos(this, false);

    edtData1->setDate(Clock::today());
    edtData2->setDate(Clock::today());
    // Setting the dates may or may not emit dateChanged, so limpar runs once more to give every
    // label its caption and zero text.
    limpar();
}

void TFrmMovimentoFinanceiro::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    aplicarFundo(this);
    // Later shows keep the combo as it was loaded the first time.
    if (m_iniciada)
        return;
    m_iniciada = true;
    carregarTipos();
}

// Refills the combo. Entry 0 is the "none" choice with no data, followed by one entry per category
// as "id/description" carrying the id; id 3 with description Troco shows as "3/Troco". On a
// database error the message is shown and the combo keeps the entries added so far.
void TFrmMovimentoFinanceiro::carregarTipos()
{
    cbTipo->clear();
    cbTipo->addItem(NenhumTipo);
    try {
        for (const Caixa::Tipo& t : Caixa::tipos())
            cbTipo->addItem(QString::number(t.id) + u'/' + t.descricao, t.id);
    } catch (const SqlError& e) {
        showError(e.message());
    }
}

// The entry and exit labels, in the order of their captions (RelMovimentoFinanceiro::rotulos…).
QList<QLabel*> TFrmMovimentoFinanceiro::rotulosEntradas() const
{
    return {lblDin, lblVisa, lblMaster, lblHiper, lblCheque, lblReposicao};
}

QList<QLabel*> TFrmMovimentoFinanceiro::rotulosSaidas() const
{
    return {lblSaiDin, lblSaiVisa, lblSaiMaster, lblSaiHiper, lblSaiCheque};
}

// The lists closed and every total back to zero.
void TFrmMovimentoFinanceiro::limpar()
{
    dbgEntradas->setRowCount(0);
    dbgSaidas->setRowCount(0);
    const QString zero = Money().format();
    const QList<QLabel*> ent = rotulosEntradas(), sai = rotulosSaidas();
    // Each label gets the matching RelMovimentoFinanceiro caption plus the zero text. The loops
    // run over the label lists, so the caption lists must be at least as long.
    for (int i = 0; i < ent.size(); ++i)
        ent[i]->setText(RelMovimentoFinanceiro::rotulosEntradas().at(i).first + zero);
    for (int i = 0; i < sai.size(); ++i)
        sai[i]->setText(RelMovimentoFinanceiro::rotulosSaidas().at(i).first + zero);
    // The four statement figures show the zero text with no caption.
    for (QLabel* l : {lblSaldoAnterior, lblEntradas, lblSaidas, lblSaldoAtual})
        l->setText(zero);
    lblAbrangencia->clear();
    lblAbrangencia->hide();
}

void TFrmMovimentoFinanceiro::Calcular()
{
    RelMovimentoFinanceiro::Filtro f;
    f.de = edtData1->date();
    f.ate = edtData2->date();
    // Only a real category (index above 0) sets idTipo; the "none" entry leaves it unset.
    if (cbTipo->currentIndex() > 0)
        f.idTipo = cbTipo->currentData().toInt();
    QList<RelMovimentoFinanceiro::Movimento> entradas, saidas;
    Money anterior;
    QStringList abrangencia;
    try {
        // All five reads share one try, so an error in any of them, including corrigirTipos which
        // runs first, stops the calculation.
        RelMovimentoFinanceiro::corrigirTipos();
        anterior = RelMovimentoFinanceiro::saldoAnterior(f.de);
        abrangencia = RelMovimentoFinanceiro::abrangencia(f.de, f.ate);
        entradas = RelMovimentoFinanceiro::entradas(f);
        saidas = RelMovimentoFinanceiro::saidas(f);
    } catch (const SqlError& e) {
        showError(e.message());
        return;
    }

    // The public fields take the new figures only after every read has succeeded.
    SaldoAnterior = anterior;
    TotalEntradas = RelMovimentoFinanceiro::total(entradas);
    TotalSaidas = RelMovimentoFinanceiro::total(saidas);
    // The pointers let the loops write each kind's total into its field. Index i pairs one field,
    // one label and one (caption, payment kind) entry.
    const QList<Money*> totEnt{&TotalDin, &TotalVisa, &TotalMaster, &TotalHiper, &TotalCheque, &TotalReposicao};
    const QList<Money*> totSai{&TotalSaiDin, &TotalSaiVisa, &TotalSaiMaster, &TotalSaiHiper, &TotalSaiCheque};
    const QList<QLabel*> lblEnt = rotulosEntradas(), lblSai = rotulosSaidas();
    for (int i = 0; i < totEnt.size(); ++i) {
        // Each kind's total sums only the movements of that payment kind, and its label shows the
        // caption plus the formatted amount.
        const auto& [rotulo, forma] = RelMovimentoFinanceiro::rotulosEntradas().at(i);
        *totEnt[i] = RelMovimentoFinanceiro::total(entradas, forma);
        lblEnt[i]->setText(rotulo + totEnt[i]->format());
    }
    for (int i = 0; i < totSai.size(); ++i) {
        const auto& [rotulo, forma] = RelMovimentoFinanceiro::rotulosSaidas().at(i);
        *totSai[i] = RelMovimentoFinanceiro::total(saidas, forma);
        lblSai[i]->setText(rotulo + totSai[i]->format());
    }
    preencher(dbgEntradas, entradas);
    preencher(dbgSaidas, saidas);
    lblSaldoAnterior->setText(SaldoAnterior.format());
    lblEntradas->setText(TotalEntradas.format());
    lblSaidas->setText(TotalSaidas.format());
    // The current balance is derived here and not stored: a previous balance of 100 plus entries
    // of 50 minus exits of 30 shows 120.
    lblSaldoAtual->setText((SaldoAnterior + TotalEntradas - TotalSaidas).format());
    lblAbrangencia->setText(abrangencia.join(u'\n'));
    // The coverage label appears only when the period returned lines for it, shown one per line.
    lblAbrangencia->setVisible(!abrangencia.isEmpty());
}

// Opens the report screen as a child of this dialog when that screen is registered; otherwise only
// a notice is shown.
void TFrmMovimentoFinanceiro::Imprimir()
{
    if (telaRegistrada(QStringLiteral("TFrmRelMovFinanceiro")))
        abrirTela(QStringLiteral("TFrmRelMovFinanceiro"), this);
    else
        showMessage(QStringLiteral("O Relatório de Movimento Financeiro ainda não está disponível nesta versão do Orvalith 4."));
}
